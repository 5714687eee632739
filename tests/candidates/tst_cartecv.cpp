// The candidate card driven through the candidate screen on a seeded base of both engines:
// a click on a candidate in the tree shows his fields, labels, bars, flags, buttons and CV
// page; a refused candidate, a missing one and one without CV text; the display templates
// chosen from the card's menu. With TAMSROW_TEST_SHOTS set, pictures of the screen are
// saved there.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QtTest>

#include "candidates/cartecv.h"
#include "candidates/formcv.h"
#include "candidates/modelelistecv.h"
#include "candidates/pagecv.h"
#include "candidates/testcv.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/environnement.h"
#include "ui/pageweb.h"

using TestsCV::cliquerCandidat;
using TestsCV::photo;
using TestsCV::suffixe;

namespace {

QString lirePage() {
  QFile f(PageCV::FichierPage());
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

const QString kContenu = QStringLiteral(
    "Comptable confirmée|Comptabilité générale, paie|2015-2025 Cabinet Martin : comptable\r\n"
    "2010-2015 Société Durand : aide-comptable|Formation\r\nBTS Comptabilité. Lycée Jean "
    "Moulin\r\nObtenu en 2009|Langues : anglais courant, lu écrit parlé. Espagnol : notions "
    "scolaires de base.|Poste de chef comptable|Permis B|Références sur demande|"
    "Léa DURAND\r\nComptable confirmée\r\n\r\nEXPÉRIENCE\r\n2015-2025 Cabinet Martin : "
    "comptable unique, bilans, paie de 40 salariés.\r\n2010-2015 Société Durand : "
    "aide-comptable.\r\n\r\nFORMATION\r\nBTS Comptabilité. Lycée Jean Moulin\r\n\r\nLANGUES\r\n"
    "Anglais courant. Espagnol : notions.\r\n<script>alert('cv')</script>");

}  // namespace

class TstCarteCV : public TestsCV::Banc {
  Q_OBJECT
  QList<QMenu *> m_menus;

 private slots:
  void init() {
    preparer(QStringLiteral("Jeanne"));
    Horloge::fixer(QDateTime(QDate(2026, 3, 3), QTime(10, 30)));
    CarteCV::LierVolets();
    m_menus.clear();
    CarteCV::DefinirAfficheurMenu([this](QMenu *menu, const QPoint &) { m_menus << menu; });
  }
  void cleanup() {
    Ecrans::DechargerTout();
    CarteCV::DefinirAfficheurMenu({});
    CarteCV::DelierVolets();
    liberer();
  }

  void carte_data() { Support::moteurs_data(); }
  void carte() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QCOMPARE(Support::SemerCandidats({80, 3, {}}), 80);
    principale().Chemin = m_env->dossierDonnees() + QStringLiteral("/base");
    Parametres::FixerValeur(QStringLiteral("LibelleFree"),
                            QStringLiteral("Permis|Véhicule|Langues|Commentaire"));
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    QVERIFY(Sql::inserer(QStringLiteral("Utilisateurs"),
                         {{QStringLiteral("Utilisateur"), QStringLiteral("Paul")},
                          {QStringLiteral("Parametres"), QStringLiteral("MonService=RH\r\n")}}) >
            0);
    QStringList droits(21, QStringLiteral("1"));
    principale().Droits = droits.join(u';');

    const qint64 lea = Support::AjouterCandidat(
        {{QStringLiteral("Nom"), QStringLiteral("DURAND")},
         {QStringLiteral("Prenom"), QStringLiteral("Léa")},
         {QStringLiteral("StatutCV"), QStringLiteral("Vivier")},
         {QStringLiteral("Fonction"), QStringLiteral("Comptable confirmée")},
         {QStringLiteral("CP"), QStringLiteral("35000")},
         {QStringLiteral("DateNaissance"), QDate(1981, 1, 1)},
         {QStringLiteral("NiveauBac"), 2},
         {QStringLiteral("NbExp"), 15},
         {QStringLiteral("Secteur1"), QStringLiteral("Comptabilité")},
         {QStringLiteral("Pourcent1"), 60},
         {QStringLiteral("Secteur2"), QStringLiteral("Paie")},
         {QStringLiteral("Pourcent2"), 25},
         {QStringLiteral("Pretentions"), 35000},
         {QStringLiteral("Mobilite"), QStringLiteral("Bretagne")},
         {QStringLiteral("Disponibilite"), QStringLiteral("1 mois")},
         {QStringLiteral("Utilisateur"), QStringLiteral("Jeanne")},
         {QStringLiteral("NomFichier"), QStringLiteral("cv lea.pdf")},
         {QStringLiteral("DateIntegration"), QDate(2026, 1, 15)},
         {QStringLiteral("ContenuCV"), kContenu}});
    const QVariantMap l = [lea] {
      const Visibilite::LectureDeTest lecture;
      return Sql::ligne(QStringLiteral("SELECT NumSoc, NumContact FROM CV WHERE Num = ?"), {lea});
    }();
    const qint64 soc = l.value(QStringLiteral("NumSoc")).toLongLong();
    QVERIFY(Sql::modifier(
                QStringLiteral("Contacts"),
                {{QStringLiteral("Email"), QStringLiteral("lea.durand@exemple.fr")},
                 {QStringLiteral("Mobile"), QStringLiteral("06 12 34 56 78")}},
                Filtre(QStringLiteral("Num = ?"), {l.value(QStringLiteral("NumContact"))})) == 1);
    QVERIFY(
        Sql::inserer(QStringLiteral("Evenements"),
                     {{QStringLiteral("NumSoc"), soc},
                      {QStringLiteral("DateEvenement"), QDateTime(QDate(2026, 2, 20), QTime(9, 0))},
                      {QStringLiteral("Detail"), QStringLiteral("Entretien téléphonique")}}) > 0);
    const qint64 refuse =
        Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("CACHE")},
                                  {QStringLiteral("Prenom"), QStringLiteral("Paul")},
                                  {QStringLiteral("StatutCV"), QStringLiteral("Vivier")},
                                  {QStringLiteral("Utilisateur"), QStringLiteral("Paul")},
                                  {QStringLiteral("ContenuCV"), kContenu}});
    const qint64 vide =
        Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("VIDE")},
                                  {QStringLiteral("Prenom"), QStringLiteral("Max")},
                                  {QStringLiteral("StatutCV"), QStringLiteral("Vivier")},
                                  {QStringLiteral("Pretentions"), 450}});
    const qint64 parti =
        Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("PARTI")},
                                  {QStringLiteral("StatutCV"), QStringLiteral("Vivier")}});

    Candidats::EnregistrerEcrans();
    auto *f = qobject_cast<FormCV *>(Ecrans::Obtenir(QStringLiteral("FormCV")));
    QVERIFY(f);
    auto *c = qobject_cast<CarteCV *>(f->carte());
    QVERIFY(c);
    f->resize(1366, 700);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QTRY_VERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(parti)));

    // The full candidate.
    QVERIFY(cliquerCandidat(*f, lea));
    QCOMPARE(c->Num(), lea);
    QCOMPARE(c->Champ(QStringLiteral("Nom")), QStringLiteral("DURAND"));
    QCOMPARE(c->Champ(QStringLiteral("Prenom")), QStringLiteral("Léa"));
    QCOMPARE(c->Champ(QStringLiteral("Pretentions")), QStringLiteral("35 K€"));
    QCOMPARE(c->Champ(QStringLiteral("DateNaissance")), QStringLiteral("01/01/1981"));
    QCOMPARE(c->Champ(QStringLiteral("Email")), QStringLiteral("lea.durand@exemple.fr"));
    QCOMPARE(c->Champ(QStringLiteral("Free4")),
             QStringLiteral("2026-02-20 : Entretien téléphonique"));
    QVERIFY(c->Identite[2]->text().contains(QLatin1String("35000")));
    QVERIFY(!c->Identite[1]->text().isEmpty());
    QCOMPARE(c->LibSecteur[0]->text(), QStringLiteral("Comptabilité"));
    QCOMPARE(c->BarreSecteur[0]->width(), 60 * 20 / 15);
    QCOMPARE(c->CadreEtude->width(), 2 * 105 / 15);
    QVERIFY(c->Label2->isVisible());
    QVERIFY(c->LibDiplome[0]->text().contains(QLatin1String("BTS")));
    QCOMPARE(c->LibLangue[0]->text(), QStringLiteral("Anglais courant"));
    QVERIFY(c->LibLangue[1]->text().startsWith(QLatin1String("Espagnol")));
    QVERIFY(!c->Drapeau[0]->pixmap().isNull());
    // Captions clear of their bar and flag, their text whole.
    const std::pair<QLabel *, QWidget *> voisins[] = {{c->LibSecteur[0], c->BarreSecteur[0]},
                                                      {c->LibLangue[0], c->Drapeau[0]}};
    for (const auto &[libelle, voisin] : voisins) {
      const QRect r = libelle->geometry(), v = voisin->geometry();
      QVERIFY2(r.right() + 3 < v.left() || v.right() + 3 < r.left(),
               qPrintable(libelle->objectName()));
      QVERIFY2(libelle->fontMetrics().horizontalAdvance(libelle->text()) <= r.width(),
               qPrintable(libelle->objectName()));
    }
    for (int i = 0; i < 7; ++i)
      QVERIFY2(c->Bouton[size_t(i)]->isVisible(), qPrintable(QString::number(i)));
    // The event shown in the comment field is not a change of the card.
    QVERIFY(!c->FicheModifiee());
    QCOMPARE(c->ValeursFiche().value(QStringLiteral("Free4")).toString(), QString());
    QCOMPARE(c->ValeursFiche().value(QStringLiteral("Pretentions")).toDouble(), 35000.0);
    QVERIFY(f->property("DerniersCV").toString().contains(QString::number(lea) + u','));
    QCOMPARE(principale().NumSoc, QString::number(soc));
    // The page: the CV text escaped, the hook, UTF-8.
    const QString page = lirePage();
    QVERIFY(page.contains(QLatin1String("charset=utf-8")));
    QVERIFY(page.contains(QLatin1String("#contextmenu")));
    QVERIFY(!page.contains(QLatin1String("<script>")));
    QVERIFY(page.contains(QLatin1String("&lt;script&gt;")));
    QVERIFY(c->WebBrowser1->isVisible());
    QTRY_VERIFY(!c->WebBrowser1->enChargement());
    // The page as the reader sees it, once loaded (answers still on their way when the test
    // ends write into a text they share, not into this frame).
    auto lu = std::make_shared<QString>();
    const auto lire = [lu, c] {
      c->WebBrowser1->LireTexte([lu](const QString &t) { *lu = t; });
      return lu->contains(QLatin1String("Cabinet Martin"));
    };
    QTRY_VERIFY_WITH_TIMEOUT(lire(), 15000);
    QVERIFY(lu->contains(QLatin1String("<script>")));  // shown as text
    photo(f, QStringLiteral("cartecv-candidat") + suffixe());

    // A flag clicked highlights its language in orange.
    QTest::mouseClick(c->LibLangue[0], Qt::LeftButton);
    QCOMPARE(f->etat().CouleurRecherche, QStringLiteral("#FFAA22"));
    QCOMPARE(f->MotsEnGras(), QStringLiteral("ANGLAIS COURANT"));
    QVERIFY(lirePage().contains(QLatin1String("#FFAA22"), Qt::CaseInsensitive));
    // The panel of other information raised and lowered.
    if (c->EcranHaut()) {
      // The whole panel, no handle.
      QVERIFY(!c->Image1->isVisible());
      QVERIFY(!c->Image12->isVisible());
      const int h = c->Frame2->height();
      c->Image1_Click();
      QCOMPARE(c->Frame2->height(), h);
      QVERIFY(c->Champs.value(QStringLiteral("Free4"))->visibleRegion().boundingRect().height() >
              10);
    } else {
      // Folded: its first two rows whole and nothing of the third; the arrow points the way
      // it unfolds (down), then the way it folds back.
      const auto hauteurVue = [c](const char *champ) {
        return c->Champs.value(QLatin1String(champ))->visibleRegion().boundingRect().height();
      };
      for (const char *champ : {"SocieteActuelle", "Mobilite", "Disponibilite", "Pretentions"})
        QCOMPARE(hauteurVue(champ), c->Champs.value(QLatin1String(champ))->height());
      QCOMPARE(hauteurVue("StatutJuridique"), 0);
      QCOMPARE(c->Image1->text(), QStringLiteral("▼"));
      const int bas = c->Frame2->height();
      QTest::mouseClick(c->Image1, Qt::LeftButton);
      QVERIFY(c->PanneauLeve());
      QTRY_VERIFY(c->Frame2->height() > bas + 20);
      // Unfolded, every row whole.
      QTRY_COMPARE(hauteurVue("Free4"), c->Champs.value(QStringLiteral("Free4"))->height());
      QVERIFY(c->Image12->isVisible());
      QCOMPARE(c->Image12->text(), QStringLiteral("▲"));
      photo(f, QStringLiteral("cartecv-panneau") + suffixe());
      QTest::mouseClick(c->Image12, Qt::LeftButton);
      QTRY_COMPARE(c->Frame2->height(), bas);
    }

    // Refused: not in the list, and opened from elsewhere (a follow-up line, another screen)
    // the message, the previous candidate's fields stay, page hidden.
    Systeme::RepondeurEnregistreur r;
    const QString derniers = f->property("DerniersCV").toString();
    QVERIFY(!cliquerCandidat(*f, refuse));
    f->AfficherItem(refuse);
    QCOMPARE(r.dernier(), QStringLiteral("Vous ne pouvez pas consulter ce CV géré par Paul"));
    QCOMPARE(c->Champ(QStringLiteral("Nom")), QStringLiteral("DURAND"));
    QVERIFY(!c->WebBrowser1->isVisible());
    QVERIFY(!c->Bouton[0]->isVisible());
    QCOMPARE(f->property("DerniersCV").toString(), derniers);

    // Without CV text: the fields, no flag, no page.
    QVERIFY(cliquerCandidat(*f, vide));
    QCOMPARE(c->Champ(QStringLiteral("Nom")), QStringLiteral("VIDE"));
    QCOMPARE(c->Champ(QStringLiteral("Pretentions")), QStringLiteral("450 €/J"));
    QCOMPARE(c->LibDiplome[0]->text(), QString());
    QVERIFY(!c->WebBrowser1->isVisible());
    QVERIFY(!c->Bouton[0]->isVisible());
    photo(f, QStringLiteral("cartecv-vide") + suffixe());

    // A read that fails (the base out of reach a moment) is no deletion: the card stays.
    {
      QSqlDatabase db = m_base->connexion();
      db.close();
      c->Actualiser();
      QVERIFY(db.open());
    }
    QCOMPARE(c->Champ(QStringLiteral("Nom")), QStringLiteral("VIDE"));
    QVERIFY(!c->Identite[0]->text().contains(QStringLiteral("supprimé")));

    // Missing: the lists are rebuilt, nothing remembered.
    QVERIFY(Sql::supprimer(QStringLiteral("CV"), Filtre(QStringLiteral("Num = ?"), {parti})) == 1);
    const QString avant = f->property("DerniersCV").toString();
    f->AfficherItem(parti);
    QCOMPARE(f->property("DerniersCV").toString(), avant);
    QTRY_VERIFY(!f->arbre().noeud(QStringLiteral("s%1").arg(parti)));

    // Display templates: the menu lists the current ones; a choice draws the candidate
    // through it, and stays for the next candidate; "Aucun" goes back to the CV.
    QVERIFY(Sql::inserer(QStringLiteral("Modeles"),
                         {{QStringLiteral("NomModele"), QStringLiteral("Fiche courte")},
                          {QStringLiteral("TypeModele"), QStringLiteral("2")},
                          {QStringLiteral("Contenu"),
                           QStringLiteral("<HTML><H2>Profil</H2>#Etudes#</HTML>")}}) > 0);
    QVERIFY(cliquerCandidat(*f, lea));
    QTest::mouseClick(c->BoutonVisuel, Qt::LeftButton);
    QCOMPARE(m_menus.size(), 1);
    QCOMPARE(c->MenuModele.size(), 1);
    QCOMPARE(c->MenuModele.first()->text(), QStringLiteral("Fiche courte"));
    QVERIFY(c->MenuAucunModele->isChecked());
    c->MenuModele.first()->trigger();
    QVERIFY(lirePage().contains(QLatin1String("<H2>Profil")));
    QVERIFY(!lirePage().contains(QLatin1String("#Etudes#")));
    QVERIFY(lirePage().contains(QLatin1String("BTS")));
    QTRY_VERIFY(!c->WebBrowser1->enChargement());
    photo(f, QStringLiteral("cartecv-modele") + suffixe());
    c->MenuAucunModele->trigger();
    QVERIFY(!lirePage().contains(QLatin1String("<H2>Profil")));
    // A right click on the page reaches the card as its marker: the menu pops up.
    emit c->WebBrowser1->Marqueur(QStringLiteral("contextmenu"));
    QCOMPARE(m_menus.size(), 2);
  }
  // A candidate shown to a user without right 13 (whichever screen asked: the offer pane, an
  // offer's list, a company's "Consulter son CV", the planning): its fields take no typing, and
  // a save reached anyway writes nothing and says the refusal text. With the right, typed.
  void carteSansDroitEnLecture_data() { Support::moteurs_data(); }
  void carteSansDroitEnLecture() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 num =
        Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("DURAND")},
                                  {QStringLiteral("Prenom"), QStringLiteral("Léa")},
                                  {QStringLiteral("Mobilite"), QStringLiteral("Bretagne")},
                                  {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}});
    QVERIFY(num > 0);
    principale().Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;0;1;0;0;0;0;0;0");
    Candidats::EnregistrerEcrans();
    auto *f = qobject_cast<FormCV *>(Ecrans::Obtenir(QStringLiteral("FormCV")));
    QVERIFY(f);
    auto *c = qobject_cast<CarteCV *>(f->carte());
    QVERIFY(c);
    QVERIFY(c->AfficherItem(num));
    QCOMPARE(c->Champ(QStringLiteral("Mobilite")), QStringLiteral("Bretagne"));
    for (const char *nom :
         {"Nom", "Prenom", "Fonction", "Mobilite", "Pretentions", "Free1", "Free4"})
      QVERIFY2(c->Champs.value(QString::fromLatin1(nom))->isReadOnly(), nom);

    const auto ligne = [num] {
      const Visibilite::LectureDeTest lecture;
      return Sql::ligne(QStringLiteral("SELECT * FROM CV WHERE Num = ?"), {num});
    };
    const QVariantMap avant = ligne();
    Systeme::RepondeurEnregistreur messages;
    c->definirChamp(QStringLiteral("Mobilite"), QStringLiteral("Nationale"));
    c->EnregistrerFicheCV();
    QCOMPARE(messages.dernier(), Fonctionnel::TexteSansDroits());
    QCOMPARE(ligne(), avant);
    // Told once: the next trigger does not ask again.
    c->EnregistrerSiModifiee();
    QCOMPARE(messages.nombre(), 1);

    principale().Droits.clear();
    QVERIFY(c->AfficherItem(num));
    QVERIFY(!c->Champs.value(QStringLiteral("Mobilite"))->isReadOnly());
    QVERIFY(c->Champs.value(QStringLiteral("Nom"))->isReadOnly() ==
            c->Champs.value(QStringLiteral("Nom"))->property("lectureSeuleCarte").toBool());
  }
  // The sector pick and the study-level knob write at once. On a candidate shown to a user
  // without right 13 the list does not open and the knob does not move; a pick reached anyway
  // is refused, said, and the card keeps the stored sector. With the right both are written.
  void secteurEtNiveauSansDroit_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("droit");
    for (bool droit : {false, true})
      Support::lignesMoteurs(droit ? "avec droit" : "sans droit", droit);
  }
  void secteurEtNiveauSansDroit() {
    QFETCH(bool, droit);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 num =
        Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("DURAND")},
                                  {QStringLiteral("Prenom"), QStringLiteral("Léa")},
                                  {QStringLiteral("Secteur1"), QStringLiteral("Comptabilité")},
                                  {QStringLiteral("Pourcent1"), 60},
                                  {QStringLiteral("NiveauBac"), 2}});
    QVERIFY(num > 0);
    principale().Droits =
        droit ? QString() : QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;0;1;0;0;0;0;0;0");
    Candidats::EnregistrerEcrans();
    auto *f = qobject_cast<FormCV *>(Ecrans::Obtenir(QStringLiteral("FormCV")));
    QVERIFY(f);
    auto *c = qobject_cast<CarteCV *>(f->carte());
    QVERIFY(c);
    f->resize(1366, 700);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QVERIFY(c->AfficherItem(num));
    const auto ligne = [num] {
      const Visibilite::LectureDeTest lecture;
      return Sql::ligne(QStringLiteral("SELECT * FROM CV WHERE Num = ?"), {num});
    };
    const QVariantMap avant = ligne();
    const auto souris = [](QWidget *w, QEvent::Type type, int y, Qt::MouseButtons boutons) {
      QMouseEvent e(type, QPointF(3, y), w->mapToGlobal(QPointF(3, y)), Qt::LeftButton, boutons,
                    Qt::NoModifier);
      QCoreApplication::sendEvent(w, &e);
    };
    Systeme::RepondeurEnregistreur messages;

    // The knob pulled down two levels' worth and let go.
    const QPoint bouton = c->Image6->pos();
    souris(c->Image6, QEvent::MouseButtonPress, 2, Qt::LeftButton);
    souris(c->Image6, QEvent::MouseMove, 40, Qt::LeftButton);
    souris(c->Image6, QEvent::MouseButtonRelease, 40, Qt::NoButton);
    QCOMPARE(c->Image6->pos() == bouton, !droit);
    QCOMPARE(ligne().value(QStringLiteral("NiveauBac")) == avant.value(QStringLiteral("NiveauBac")),
             !droit);

    // The sector caption clicked: the list opens only for a user who may update.
    souris(c->LibSecteur[0], QEvent::MouseButtonRelease, 2, Qt::NoButton);
    QCOMPARE(c->ListeSecteurs->isVisible(), droit);
    QListWidgetItem *pris = c->ListeSecteurs->item(0);
    QVERIFY(pris);
    const QString attendu = droit ? pris->text() : QStringLiteral("Comptabilité");
    c->ListeSecteurs_Click(pris);
    QCOMPARE(c->LibSecteur[0]->text(), attendu);
    QCOMPARE(ligne().value(QStringLiteral("Secteur1")).toString(), attendu);
    if (droit) {
      QCOMPARE(messages.nombre(), 0);
    } else {
      QCOMPARE(messages.nombre(), 1);
      QCOMPARE(messages.dernier(), Fonctionnel::TexteSansDroits());
      QCOMPARE(ligne(), avant);
    }
    principale().Droits.clear();
  }
};

QTEST_MAIN(TstCarteCV)
#include "tst_cartecv.moc"
