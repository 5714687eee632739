// The mailbox window's rules without a window: the folder table and panel rows, the folders
// each icon acts in, the layout arithmetic in both arrangements and below the smallest size,
// the placement over the main window, the users list as the rights fill it, the reply, forward
// and print pages (escaped), and the last step of the progress file.
#include <QtTest>

#include "imports/candidaturesemail.h"
#include "mailbox/reglesmessagerie.h"

using namespace ReglesMessagerie;

namespace {

QStringList textes(const QList<EntreeUtilisateur> &l) {
  QStringList t;
  for (const EntreeUtilisateur &e : l) t << e.texte + (e.coche ? QStringLiteral("*") : QString());
  return t;
}

}  // namespace

class TstReglesMessagerie : public QObject {
  Q_OBJECT

 private slots:
  void dossiers() {
    QSet<int> vus;
    int precedent = 0;
    for (const Dossier &d : Dossiers()) {
      QVERIFY(d.index >= 0 && d.index <= 18);
      QVERIFY(!vus.contains(d.index));
      vus.insert(d.index);
      // Top to bottom, without overlap, above the users panel (6210).
      const PlaceDossier p = PlaceLibelle(d.index);
      QVERIFY2(p.haut >= precedent + HauteurLibelle, qPrintable(d.libelle));
      QVERIFY(p.haut + HauteurLibelle <= 6210);
      precedent = p.haut;
    }
    QCOMPARE(vus.size(), 19);
    QCOMPARE(PlaceLibelle(1).haut, 1380);
    QCOMPARE(PlaceLibelle(1).gauche, 660);
    QCOMPARE(PlaceLibelle(4).gauche, 480);
    QCOMPARE(PlaceLibelle(14).gauche, 420);
    QCOMPARE(LibelleDossier(12), QStringLiteral("Accusés de réception"));
    QCOMPARE(LibelleDossier(11), QStringLiteral("Texto reçus (Par Email)"));
    for (int titre : {0, 4, 9, 10, 14}) QVERIFY(EstTitre(titre));
    QVERIFY(!EstTitre(1));
    QCOMPARE(QList<int>({1, 3, 5, 12}), [] {
      QList<int> l;
      for (int i = 0; i <= 18; ++i)
        if (EstDossierMail(i)) l << i;
      return l;
    }());
  }

  void icones_data() {
    QTest::addColumn<int>("icone");
    QTest::addColumn<QList<int>>("dossiers");
    const QList<int> tous = {1, 2, 3, 5, 6, 7, 8, 11, 12, 13, 15, 16, 17, 18};
    QTest::newRow("1 répondre") << 1 << QList<int>{1, 3, 12};
    QTest::newRow("2 transférer") << 2 << QList<int>{1, 2, 3, 12};
    QTest::newRow("3 imprimer") << 3 << tous;
    QTest::newRow("4 supprimer") << 4 << QList<int>{1, 3, 5, 12};
    QTest::newRow("5 relever") << 5 << tous;
    QTest::newRow("8 importer") << 8 << tous;
  }
  void icones() {
    QFETCH(int, icone);
    QFETCH(QList<int>, dossiers);
    for (const Dossier &d : Dossiers()) {
      if (d.titre) continue;
      QCOMPARE(IconeAgit(icone, d.index), dossiers.contains(d.index));
    }
    QCOMPARE(FichierIcone(icone, false), QStringLiteral("MenuMail%1B.bmp").arg(icone));
    QCOMPARE(FichierIcone(icone, true), QStringLiteral("MenuMail%1.bmp").arg(icone));
  }

  void disposition() {
    // Side by side on the design size.
    Mesures m;
    m.largeur = 16410;
    m.hauteur = 8355;
    Disposition d = Disposer(m);
    QCOMPARE(d.largeurBandeau, 16410);
    QCOMPARE(d.hauteurUtilisateurs, 8355 - 6450 - 600);
    QCOMPARE(d.listeMails, QRect(2800, 1365, 16410 - 8205 - 3100, 8355 - 1365 - 620));
    QCOMPARE(d.cadreBlanc, QRect(16410 - 8205 - 300, 1000, 8205, 8355 - 1000 - 550));
    QCOMPARE(d.vue,
             QRect(d.cadreBlanc.left() + 100, 1120, 8205 - 220, d.cadreBlanc.height() - 220));
    QCOMPARE(d.gaucheModeHTML, 16410 - m.largeurModeHTML - 200);
    QCOMPARE(d.largeurRecherche, d.listeMails.width() - 300 - 30);
    QCOMPARE(d.gaucheLoupe, 2800 + d.listeMails.width() - 15 - 300);
    // The list on the left of the view, never under it.
    QVERIFY(d.listeMails.right() < d.cadreBlanc.left());

    // The list above the view.
    m.vueEnLigne = 1;
    d = Disposer(m);
    QCOMPARE(d.listeMails, QRect(2800, 1365, 16410 - 3200, 8355 / 3));
    QCOMPARE(d.cadreBlanc.topLeft(), QPoint(2800, 1365 + 8355 / 3));
    QCOMPARE(d.cadreBlanc.width(), 16410 - 2800 - 300);
    QCOMPARE(d.cadreBlanc.height(), 8355 - d.cadreBlanc.top() - 550);

    // Below 5000 x 5000: the band and the users list follow the real size, the rest 5000.
    m = Mesures();
    m.largeur = 3000;
    m.hauteur = 4000;
    d = Disposer(m);
    QCOMPARE(d.largeurBandeau, 3000);
    QCOMPARE(d.listeMails.topLeft(), QPoint(2800, 1365));
    QCOMPARE(d.cadreBlanc.width(), 2500);
    QCOMPARE(d.listeMails.height(), 5000 - 1365 - 620);
    QCOMPARE(d.hauteurUtilisateurs, 0);
  }

  // The candidate buttons and the consultation links: the buttons at the right edge while the
  // links keep 4000 twips before them; on a narrower window (1024 x 768) a row over the view's
  // frame, at its right, the frame lower while they show, the links to the window's edge.
  void boutonsCandidat_data() {
    QTest::addColumn<int>("largeur");
    QTest::addColumn<bool>("montres");
    QTest::addColumn<bool>("auDessusDeLaVue");
    QTest::newRow("1366") << 20070 << true << false;
    QTest::newRow("conception") << 16410 << true << false;
    QTest::newRow("1024") << 14940 << true << true;
    QTest::newRow("1024 sans mail de candidat") << 14940 << false << true;
  }
  void boutonsCandidat() {
    QFETCH(int, largeur);
    QFETCH(bool, montres);
    QFETCH(bool, auDessusDeLaVue);
    Mesures m;
    m.largeur = largeur;
    m.hauteur = 10000;
    m.boutonsCandidat = montres;
    const Disposition d = Disposer(m);
    QCOMPARE(d.bouton1.size(), QSize(2535, 300));
    QCOMPARE(d.bouton2.size(), QSize(2535, 300));
    QVERIFY(!d.bouton1.intersects(d.bouton2));
    QVERIFY(d.bouton1.right() < largeur && d.bouton2.right() < largeur);
    const QRect liens(9615, 240, d.largeurLiens, 570 + 240 - 240);
    QVERIFY2(!liens.intersects(d.bouton1) && !liens.intersects(d.bouton2),
             qPrintable(QString::number(d.largeurLiens)));
    if (!auDessusDeLaVue) {
      QCOMPARE(d.bouton1.left(), largeur - 2535 - 60);
      QCOMPARE(d.bouton2.top(), 360);
      QVERIFY(d.largeurLiens >= 4000);
      QCOMPARE(d.cadreBlanc.top(), 1000);
      return;
    }
    // Links to the edge: a name of 50 letters is whole on a 1024 x 768 screen.
    QCOMPARE(d.largeurLiens, largeur - 60 - 9615);
    QCOMPARE(d.bouton2.right(), d.cadreBlanc.right());
    QCOMPARE(d.bouton1.top(), 1000);
    QCOMPARE(d.cadreBlanc.top(), montres ? 1360 : 1000);
    if (montres) QVERIFY(d.bouton1.bottom() < d.cadreBlanc.top());
    QVERIFY(d.bouton1.left() > d.listeMails.right());
  }

  void placement_data() {
    QTest::addColumn<QRect>("principale");
    QTest::addColumn<QRect>("attendu");
    QTest::newRow("large") << QRect(0, 0, 30000, 16000) << QRect(5000, 500, 20000, 13000);
    QTest::newRow("1366x738") << QRect(0, 0, 20490, 11070) << QRect(1000, 500, 18490, 10070);
    // Under the design width and its margin: the main window's width less a border.
    QTest::newRow("petit décalé") << QRect(1500, 300, 9000, 6000) << QRect(1650, 500, 8700, 5000);
    QTest::newRow("1024x735") << QRect(0, 0, 15360, 11025) << QRect(150, 500, 15060, 10025);
    QTest::newRow("juste assez large")
        << QRect(0, 0, 18290, 11025) << QRect(1000, 500, 16290, 10025);
  }
  void placement() {
    QFETCH(QRect, principale);
    QFETCH(QRect, attendu);
    QCOMPARE(PlacementInitial(principale), attendu);
  }

  void utilisateurs_data() {
    QTest::addColumn<QStringList>("liste");
    QTest::addColumn<QString>("firme");
    QTest::addColumn<bool>("droit12");
    QTest::addColumn<QStringList>("attendu");
    const QStringList base = {u"Anne"_qs, u"Paul"_qs, u"Société Test"_qs, u"Systeme"_qs};
    QTest::newRow("sans droit 12") << base << u"Société Test"_qs << false
                                   << QStringList{u"Paul*"_qs, u"Société Test*"_qs, u"Systeme"_qs};
    QTest::newRow("avec droit 12")
        << base << u"Société Test"_qs << true
        << QStringList{u"Anne"_qs, u"Paul*"_qs, u"Société Test*"_qs, u"Systeme"_qs};
    QTest::newRow("firme absente ajoutée") << QStringList{u"Anne"_qs, u"Paul"_qs} << u"ACME"_qs
                                           << false << QStringList{u"Paul*"_qs, u"ACME*"_qs};
    QTest::newRow("firme vide") << QStringList{u"Paul"_qs, u" "_qs} << QString() << true
                                << QStringList{u"Paul*"_qs, u"*"_qs};
    QTest::newRow("firme d'une autre casse")
        << QStringList{u"Paul"_qs, u"société test"_qs} << u"Société Test"_qs << true
        << QStringList{u"Paul*"_qs, u"société test*"_qs};
    QTest::newRow("doublons voisins")
        << QStringList{u"Paul"_qs, u"Paul"_qs, u"Anne"_qs, u"Anne"_qs, u"Paul"_qs} << u"F"_qs
        << true << QStringList{u"Paul*"_qs, u"Anne"_qs, u"Paul*"_qs, u"F*"_qs};
  }
  void utilisateurs() {
    QFETCH(QStringList, liste);
    QFETCH(QString, firme);
    QFETCH(bool, droit12);
    QFETCH(QStringList, attendu);
    QCOMPARE(textes(ListeUtilisateurs(liste, u"Paul"_qs, firme, droit12)), attendu);
  }

  void reponses() {
    QCOMPARE(SujetReponse(u"RE: devis"_qs, false), QStringLiteral("RE:RE: devis"));
    QCOMPARE(SujetReponse(u"devis"_qs, true), QStringLiteral("FW:devis"));
    QCOMPARE(SujetReponse(QString(), true), QStringLiteral("FW:"));
    // Every value escaped: an address in angle brackets stays visible, markup stays text.
    const QString corps = CorpsReponse(u"Jean <jean@client.fr>"_qs, u"paul@societe.fr"_qs,
                                       u"Devis & <b>urgent</b>"_qs,
                                       u"Bonjour,\r\n<script>alert(1)</script>\r\nJean"_qs);
    QVERIFY(corps.startsWith(u"<html><font size=2 face='arial'><br><br><hr><b>De : </b>"_qs));
    QVERIFY(corps.contains(u"Jean &lt;jean@client.fr&gt;<br><b>A : </b>paul@societe.fr"_qs));
    QVERIFY(corps.contains(u"<b>Objet : </b>Devis &amp; &lt;b&gt;urgent&lt;/b&gt;<br><br>"_qs));
    QVERIFY(corps.contains(u"Bonjour,<br>&lt;script&gt;alert(1)&lt;/script&gt;<br>Jean"_qs));
    QVERIFY(!corps.contains(u"<script"_qs));
    QVERIFY(corps.endsWith(u"</font></html>"_qs));
    // A candidate's mail marked by the CV integration: the program's own lines stay out of the
    // quoted text that would be sent to her.
    const QString candidate = u"Madame,\r\nVoici mon CV.\r\nLéa"_qs;
    const QString marque =
        candidate + u"\r\n"_qs +
        AssistImport::LigneTraitement(u"Créé"_qs, u"cv.doc"_qs, u"root"_qs) +
        AssistImport::LigneTraitement(u"Ni CV ni Lettre"_qs, u"photo.pdf"_qs, u"root"_qs);
    const QString reponse =
        CorpsReponse(u"lea@exemple.fr"_qs, u"rh@societe.fr"_qs, u"Candidature"_qs, marque);
    QVERIFY2(reponse.contains(u"Madame,<br>Voici mon CV.<br>Léa</font></html>"_qs),
             qPrintable(reponse));
    QVERIFY(!reponse.contains(u"CANDIDATURE"_qs));
    QVERIFY(!reponse.contains(u"(root)"_qs));
    QCOMPARE(CorpsReponse(u"lea@exemple.fr"_qs, u"rh@societe.fr"_qs, u"Candidature"_qs, marque),
             CorpsReponse(u"lea@exemple.fr"_qs, u"rh@societe.fr"_qs, u"Candidature"_qs, candidate));
    const QString evt = CorpsTransfertEvenement(u"Paul"_qs, u"Divers"_qs, u"Envoi <x>\nligne 2"_qs);
    QVERIFY(
        evt.contains(u"<b>Affectation : </b>Paul<br><b>Type action : </b>Divers<br><br>"
                     u"Envoi &lt;x&gt;<br>ligne 2"_qs));
    // The program's own work, stored "Systeme" or "System", is forwarded in French.
    for (const QString &stocke : {u"Systeme"_qs, u"System"_qs})
      QVERIFY(CorpsTransfertEvenement(stocke, u"Divers"_qs, u"x"_qs)
                  .contains(u"<b>Affectation : </b>Système<br>"_qs));
    MailImprime m;
    m.nomExpediteur = u"Jean"_qs;
    m.emailExpediteur = u"<jean@client.fr>"_qs;
    m.sujet = u"a<b"_qs;
    m.contenu = u"l1\r\nl2"_qs;
    const QString page = PageImpression(m);
    QVERIFY(page.contains(u"<B>De : </B>Jean - &lt;jean@client.fr&gt;<br>\r\n"_qs));
    QVERIFY(page.contains(u"<B>Objet  : </B>a&lt;b<hr><br>\r\nl1<br>l2\r\n</FONT></HTML>"_qs));
  }

  void etapeSuivi_data() {
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("ligne datée") << u"Process lancé depuis le poste de Paul\r\n\r\n"
                                    u"16/03/2026 10:00:01 : Lancement du processus\r\n"
                                    u"16/03/2026 10:00:02 : Traitement des Emails\r\n"_qs
                                 << u"10:00:02 : Traitement des Emails"_qs;
    QTest::newRow("ligne de la relève") << u"16/03/2026 10:00:01 : Lancement\r\n"
                                           u"10:00:05 : Connexion au serveur pop"_qs
                                        << u"Connexion au serveur pop"_qs;
    QTest::newRow("lignes courtes") << u"abc\r\n\r\n123456789012345"_qs << QString();
    QTest::newRow("vide") << QString() << QString();
  }
  void etapeSuivi() {
    QFETCH(QString, fichier);
    QFETCH(QString, attendu);
    const QString etape = EtapeSuivi(fichier);
    QCOMPARE(etape, attendu);
    QCOMPARE(etape.isNull(), attendu.isNull());
  }
};

QTEST_MAIN(TstReglesMessagerie)
#include "tst_reglesmessagerie.moc"
