// The mailbox list driven through the window on a seeded base of each engine: the list at
// load, a folder label clicked, the search box with Enter, "Tout décocher", the users list
// once the user has released the mouse on it, the one-line layout, the address check, and a
// row's click and right click reaching the window as markers. The page is read from the file
// ListeMails.html and from the browser. With TAMSROW_TEST_SHOTS set, pictures.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include "bancmessagerie.h"
#include "common/fichiers.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "data/droits.h"
#include "data/utilisateurs.h"
#include "mailbox/listemessagerie.h"
#include "support/data/instantane.h"
#include "support/data/photo.h"
#include "ui/pageweb.h"

namespace {

void cliquer(QWidget *w) {
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

QString fichierListe() {
  return QDir(Plateforme::DossierTemp()).filePath(QStringLiteral("ListeMails.html"));
}

// The text the list shows once it holds `attendu` (the last text read after 15 s otherwise).
// A read the page answers late (or only when it goes away) writes into its own shared box.
QString texteListe(PageWeb *p, const QString &attendu) {
  auto texte = std::make_shared<QString>();
  auto recus = std::make_shared<int>(0);
  const bool vu = QTest::qWaitFor(
      [&] {
        const int avant = *recus;
        p->LireTexte([texte, recus](const QString &t) {
          *texte = t;
          ++*recus;
        });
        if (!QTest::qWaitFor([&] { return *recus > avant; }, 2000)) return false;
        return !p->enChargement() && texte->contains(attendu);
      },
      15000);
  Q_UNUSED(vu);  // the caller checks the text
  return *texte;
}

// The middle of row `i` of the list page, where a user clicks it (an answer that comes late
// writes into its own shared box).
QPoint centreLigne(PageWeb *page, int i) {
  auto centre = std::make_shared<QPoint>(-1, -1);
  page->vue()->page()->runJavaScript(
      QStringLiteral("(function(){var r=document.querySelectorAll('tr[onclick]')[%1]"
                     ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height "
                     "/ 2];})()")
          .arg(i),
      [centre](const QVariant &v) {
        const QVariantList l = v.toList();
        *centre = l.size() == 2 ? QPoint(int(l.at(0).toDouble()), int(l.at(1).toDouble()))
                                : QPoint(-2, -2);
      });
  if (!QTest::qWaitFor([&] { return centre->x() != -1; }, 10000)) return {-1, -1};
  return *centre;
}

qint64 mail(const QDateTime &date, const QString &sujet, const QString &destinataire,
            const QString &contenu = QStringLiteral("Bonjour Paul")) {
  return Sql::inserer(QStringLiteral("Messages"),
                      {{QStringLiteral("DateHeure"), date},
                       {QStringLiteral("nomExpediteur"), QStringLiteral("Jean <jean@client.fr>")},
                       {QStringLiteral("emaildestinataire"), destinataire},
                       {QStringLiteral("Sujet"), sujet},
                       {QStringLiteral("Type"), QString()},
                       {QStringLiteral("Contenu"), contenu},
                       {QStringLiteral("ResultatMAJ"), QStringLiteral("Evènement créé")}});
}

qint64 evenement(qint64 numSoc, const QDateTime &date, const QString &detail,
                 const QString &utilisateur) {
  return Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("NumSoc"), numSoc},
                                                     {QStringLiteral("DateEvenement"), date},
                                                     {QStringLiteral("DateCreationEvt"), date},
                                                     {QStringLiteral("Detail"), detail},
                                                     {QStringLiteral("Utilisateur"), utilisateur}});
}

}  // namespace

class TstListeMessagerieFenetre : public QObject {
  Q_OBJECT

 private slots:
  void fenetre_data() { Support::moteurs_data(); }
  void fenetre() {
    QFETCH(Support::Moteur, moteur);
    BancMessagerie banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    const QDateTime m = Horloge::maintenant();
    // The firm's address is empty: mails stored without a recipient are Paul's too.
    const qint64 devis =
        mail(m.addSecs(-3600), QStringLiteral("Devis <signé>"), QStringLiteral("paul@societe.fr"));
    const qint64 relance = mail(m.addSecs(-7200), QStringLiteral("Relance"),
                                QStringLiteral("Paul@Societe.FR"), QStringLiteral("Le DEVIS"));
    const qint64 sansAdresse = mail(m.addDays(-1), QStringLiteral("Sans adresse"), QString());
    // A mail of the same second as the one without address: both are listed.
    const qint64 memeSeconde =
        mail(m.addDays(-1), QStringLiteral("Même seconde, 3 % [bis]"), QString());
    mail(m.addDays(-2), QStringLiteral("Pour Anne"), QStringLiteral("anne@societe.fr"));
    const qint64 acme = BancMessagerie::societe(QStringLiteral("ACME & Fils"));
    const qint64 candidat = BancMessagerie::societe(QStringLiteral("PARTICULIER Marc Petit"));
    const qint64 e1 =
        evenement(acme, m.addSecs(-600), QStringLiteral("Appel vers 0601"), QStringLiteral("Paul"));
    const qint64 e2 = evenement(candidat, m.addDays(-1), QStringLiteral("Appel vers 0602"),
                                QStringLiteral("Paul"));
    evenement(acme, m.addDays(-1), QStringLiteral("Appel vers 0603"), QStringLiteral("Anne"));
    evenement(acme, m.addDays(-2), QStringLiteral("Appel vers 0604"), QStringLiteral("Systeme"));
    const qint64 e5 = evenement(-1, m.addDays(-3), QStringLiteral("Appel vers 0605"), QString());

    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    auto *liste = f->findChild<PageWeb *>(QStringLiteral("ListeMails"));
    auto *recherche = f->findChild<QLineEdit *>(QStringLiteral("Recherche"));
    auto *utilisateurs = f->findChild<QListWidget *>(QStringLiteral("ListeUtilisateurs"));
    QVERIFY(liste && recherche && utilisateurs);
    auto numero = [](qint64 n) { return QStringLiteral("replace('#%1')").arg(n); };

    // At load: folder 1, Paul's mails and the mail without address, newest first, escaped.
    QCOMPARE(f->etat().DossierAffiche, 1);
    QCOMPARE(f->etat().CheminFichier, fichierListe());
    QString page = Systeme::LireTexte(fichierListe());
    QVERIFY(page.indexOf(numero(devis)) > 0);
    QVERIFY(page.indexOf(numero(relance)) > page.indexOf(numero(devis)));
    QVERIFY(page.indexOf(numero(sansAdresse)) > page.indexOf(numero(relance)));
    QVERIFY(page.indexOf(numero(memeSeconde)) > page.indexOf(numero(relance)));
    QVERIFY(page.indexOf(numero(sansAdresse)) > page.indexOf(numero(memeSeconde)));
    QVERIFY(page.contains(QStringLiteral("Même seconde, 3 % [bis]")));
    QVERIFY(!page.contains(QStringLiteral("Pour Anne")));
    QVERIFY(page.contains(QStringLiteral("Devis &lt;signé&gt;")));
    QVERIFY(page.contains(QStringLiteral("Jean &lt;jean@client.fr&gt;<br>")));
    QString texte = texteListe(liste, QStringLiteral("Devis <signé>"));
    QVERIFY2(texte.contains(QStringLiteral("Jean <jean@client.fr>")), qPrintable(texte));
    QVERIFY(texte.contains(QStringLiteral("Evènement créé")));
    Support::photo(f, "listemessagerie-recus" + Support::suffixe());

    // A row's click and right click reach the window as markers, the same row twice too.
    QSignalSpy marqueurs(liste, &PageWeb::Marqueur);
    liste->ExecuterScript(QStringLiteral("document.querySelector('tr[onclick]').click();"));
    QTRY_COMPARE_WITH_TIMEOUT(marqueurs.size(), 1, 10000);
    QCOMPARE(marqueurs.at(0).at(0).toString(), QString::number(devis));
    liste->ExecuterScript(QStringLiteral("document.querySelector('tr[onclick]').click();"));
    QTRY_COMPARE_WITH_TIMEOUT(marqueurs.size(), 2, 10000);
    QCOMPARE(marqueurs.at(1).at(0).toString(), QString::number(devis));
    liste->ExecuterScript(
        QStringLiteral("document.querySelectorAll('tr[onclick]')[1].dispatchEvent(new MouseEvent("
                       "'contextmenu', {bubbles: true, cancelable: true}));"));
    QTRY_COMPARE_WITH_TIMEOUT(marqueurs.size(), 3, 10000);
    QCOMPARE(marqueurs.at(2).at(0).toString(), QString::number(relance) + "contextmenu");

    // The same with the mouse, as a user clicks: the second row, then a right click on the
    // first one.
    const QPoint ligne2 = centreLigne(liste, 1), ligne1 = centreLigne(liste, 0);
    QVERIFY(ligne2.x() >= 0 && ligne1.x() >= 0);
    QTest::mouseClick(liste->vue()->focusProxy(), Qt::LeftButton, {}, ligne2);
    QTRY_COMPARE_WITH_TIMEOUT(marqueurs.size(), 4, 10000);
    QCOMPARE(marqueurs.at(3).at(0).toString(), QString::number(relance));
    QTest::mouseClick(liste->vue()->focusProxy(), Qt::RightButton, {}, ligne1);
    QTRY_COMPARE_WITH_TIMEOUT(marqueurs.size(), 5, 10000);
    QCOMPARE(marqueurs.at(4).at(0).toString(), QString::number(devis) + "contextmenu");

    // The search box: Enter lists the mails whose content or subject holds the text.
    QTest::keyClicks(recherche, QStringLiteral("devis"));
    QVERIFY(QFile::remove(fichierListe()));  // a key other than Enter rebuilds nothing
    QVERIFY(!QFile::exists(fichierListe()));
    QTest::keyClick(recherche, Qt::Key_Return);
    page = Systeme::LireTexte(fichierListe());
    QVERIFY(page.contains(numero(devis)));
    QVERIFY(page.contains(numero(relance)));
    QVERIFY(!page.contains(numero(sansAdresse)));

    // A folder label: the search box is emptied, the events of Paul's with their companies.
    cliquer(f->findChild<QLabel *>(QStringLiteral("LibDossiers6")));
    QCOMPARE(recherche->text(), QString());
    QCOMPARE(f->etat().DossierCourant, 6);
    QCOMPARE(f->etat().DossierAffiche, 6);
    page = Systeme::LireTexte(fichierListe());
    QVERIFY(page.contains(numero(e1)));
    QVERIFY(page.contains(numero(e2)));
    QVERIFY(page.contains(numero(e5)));                   // no user: listed whatever the choice
    QCOMPARE(page.count(QStringLiteral("onclick=")), 3);  // not Anne's, never Systeme's
    QVERIFY(page.contains(QStringLiteral("<BR>ACME &amp; Fils</B>")));
    QVERIFY(page.contains(QStringLiteral("<BR> Marc Petit</B>")));
    texte = texteListe(liste, QStringLiteral("ACME & Fils"));
    QVERIFY2(texte.contains(QStringLiteral("Contact téléphonique")), qPrintable(texte));
    Support::photo(f, "listemessagerie-appels" + Support::suffixe());

    // "Tout décocher": the events of no user only; the mail folders as before, since the
    // user has not released the mouse on the list.
    cliquer(f->findChild<QLabel *>(QStringLiteral("Label5")));
    cliquer(f->findChild<QLabel *>(QStringLiteral("LoupeCV")));
    page = Systeme::LireTexte(fichierListe());
    QCOMPARE(page.count(QStringLiteral("onclick=")), 1);
    QVERIFY(page.contains(numero(e5)));
    cliquer(f->findChild<QLabel *>(QStringLiteral("LibDossiers1")));
    page = Systeme::LireTexte(fichierListe());
    QVERIFY(page.contains(numero(devis)) && page.contains(numero(sansAdresse)));

    // Once the mouse is released on the list, its ticks choose: none ticked leaves the mail
    // without address; Paul ticked brings his mails back.
    QVERIFY(!f->etat().ChoixUtilisateurs);
    utilisateurs->setEnabled(true);
    QListWidgetItem *anne =
        utilisateurs->findItems(QStringLiteral("Anne"), Qt::MatchExactly).value(0);
    QListWidgetItem *paul =
        utilisateurs->findItems(QStringLiteral("Paul"), Qt::MatchExactly).value(0);
    QVERIFY(anne && paul);
    QTest::mouseClick(utilisateurs->viewport(), Qt::LeftButton, {},
                      utilisateurs->visualItemRect(anne).center() + QPoint(30, 0));
    // The click reloads before the release is seen: the list changes from the next load on.
    QVERIFY(f->etat().ChoixUtilisateurs);
    page = Systeme::LireTexte(fichierListe());
    QCOMPARE(page.count(QStringLiteral("onclick=")), 4);
    cliquer(f->findChild<QLabel *>(QStringLiteral("LoupeCV")));
    page = Systeme::LireTexte(fichierListe());
    QCOMPARE(page.count(QStringLiteral("onclick=")), 2);
    QVERIFY(page.contains(numero(sansAdresse)) && page.contains(numero(memeSeconde)));
    QVERIFY(f->UtilisateurSelectionne(QString()));
    QVERIFY(!f->UtilisateurSelectionne(QStringLiteral("Paul")));
    paul->setCheckState(Qt::Checked);
    QTest::mouseClick(utilisateurs->viewport(), Qt::LeftButton, {},
                      utilisateurs->visualItemRect(paul).center() + QPoint(30, 0));
    page = Systeme::LireTexte(fichierListe());
    QCOMPARE(page.count(QStringLiteral("onclick=")), 4);
    QVERIFY(f->UtilisateurSelectionne(QStringLiteral("PAUL@societe.fr")));

    // Icon 6: the list above the view, the mail rows on one line, the event rows unchanged.
    cliquer(f->findChild<QLabel *>(QStringLiteral("MenuM6")));
    QCOMPARE(f->etat().VueEnLigne, 1);
    page = Systeme::LireTexte(fichierListe());
    QVERIFY(page.contains(QStringLiteral("Devis &lt;signé&gt;&nbsp;</B><FONT COLOR=#A0A0A0>")));
    texteListe(liste, QStringLiteral("Devis <signé>"));
    Support::photo(f, "listemessagerie-enligne" + Support::suffixe());
    cliquer(f->findChild<QLabel *>(QStringLiteral("LibDossiers6")));
    page = Systeme::LireTexte(fichierListe());
    QVERIFY(page.contains(QStringLiteral("EVNT</FONT><FONT SIZE=1 FACE='ARIAL'><br>")));

    // A folder without rows shows "- aucun élément -".
    cliquer(f->findChild<QLabel *>(QStringLiteral("LibDossiers12")));
    texte = texteListe(liste, QStringLiteral("- aucun élément -"));
    QVERIFY2(texte.contains(QStringLiteral("- aucun élément -")), qPrintable(texte));

    // Without the user's nor the firm's address: the question, and "Annuler" leaves the
    // list as it was.
    cliquer(f->findChild<QLabel *>(QStringLiteral("LibDossiers1")));
    const QString avant = Systeme::LireTexte(fichierListe());
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QString());
    {
      Systeme::RepondeurEnregistreur repondeur(2);
      f->AfficherVue(5);
      QCOMPARE(repondeur.nombre(), 1);
      QVERIFY(repondeur.dernier().startsWith(
          QStringLiteral("Pour visualiser vos emails vous devez renseigner")));
      QVERIFY(repondeur.questions().value(0));
    }
    QCOMPARE(Systeme::LireTexte(fichierListe()), avant);
    QCOMPARE(f->etat().DossierAffiche, 1);
  }

  // No firm name set: the users list ends with an empty entry, ticked, which stands for the
  // firm. It lists the firm's mail and the rows without user, never the other users' events,
  // even for a user holding every right (a new base's first user).
  void entreeFirmeSansNom_data() { Support::moteurs_data(); }
  void entreeFirmeSansNom() {
    QFETCH(Support::Moteur, moteur);
    BancMessagerie banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Parametres::FixerValeur(QStringLiteral("RaisonSociale"), QString());
    Parametres::FixerValeur(QStringLiteral("EmailSociete"), QStringLiteral("contact@societe.fr"));
    // No user bears the firm's name either.
    Support::semer(QStringLiteral("DELETE FROM Utilisateurs WHERE Utilisateur = ?"),
                   {QStringLiteral("Société Test")});
    QCOMPARE(
        Fonctionnel::RelireUtilisateurs(),
        (QStringList{QStringLiteral("Anne"), QStringLiteral("Paul"), QStringLiteral("Systeme")}));
    QVERIFY(Fonctionnel::Droit(11) && Fonctionnel::Droit(12));
    const QDateTime m = Horloge::maintenant();
    const qint64 aPaul =
        mail(m.addSecs(-3600), QStringLiteral("Pour Paul"), QStringLiteral("paul@societe.fr"));
    const qint64 aLaFirme = mail(m.addSecs(-7200), QStringLiteral("Pour la firme"),
                                 QStringLiteral("contact@societe.fr"));
    const qint64 acme = BancMessagerie::societe(QStringLiteral("ACME"));
    const qint64 dePaul =
        evenement(acme, m.addSecs(-600), QStringLiteral("Appel vers 0601"), QStringLiteral("Paul"));
    const qint64 dAnne =
        evenement(acme, m.addDays(-1), QStringLiteral("Appel vers 0603"), QStringLiteral("Anne"));
    const qint64 sansUtilisateur =
        evenement(acme, m.addDays(-3), QStringLiteral("Appel vers 0605"), QString());
    auto numero = [](qint64 n) { return QStringLiteral("replace('#%1')").arg(n); };

    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    auto *utilisateurs = f->findChild<QListWidget *>(QStringLiteral("ListeUtilisateurs"));
    QVERIFY(utilisateurs);
    const QList<QListWidgetItem *> vides = utilisateurs->findItems(QString(), Qt::MatchExactly);
    QCOMPARE(vides.size(), 1);
    QListWidgetItem *firme = vides.first();
    QCOMPARE(utilisateurs->row(firme), utilisateurs->count() - 1);
    QCOMPARE(firme->checkState(), Qt::Checked);
    QListWidgetItem *paul =
        utilisateurs->findItems(QStringLiteral("Paul"), Qt::MatchExactly).value(0);
    QVERIFY(paul);
    QCOMPARE(paul->checkState(), Qt::Checked);

    // As loaded (Paul and the firm ticked): Paul's events and those without user, not Anne's.
    cliquer(f->findChild<QLabel *>(QStringLiteral("LibDossiers6")));
    QString page = Systeme::LireTexte(fichierListe());
    QVERIFY(page.contains(numero(dePaul)));
    QVERIFY(page.contains(numero(sansUtilisateur)));
    QVERIFY2(!page.contains(numero(dAnne)), qPrintable(page));
    QVERIFY(!f->UtilisateurSelectionne(QStringLiteral("Anne")));

    // The firm's entry alone, once the mouse is released on the list: the events without
    // user, and in the mail folder the firm's mail only.
    utilisateurs->setEnabled(true);
    paul->setCheckState(Qt::Unchecked);
    QTest::mouseClick(utilisateurs->viewport(), Qt::LeftButton, {},
                      utilisateurs->visualItemRect(firme).center() + QPoint(30, 0));
    QVERIFY(f->etat().ChoixUtilisateurs);
    QCOMPARE(firme->checkState(), Qt::Checked);
    cliquer(f->findChild<QLabel *>(QStringLiteral("LoupeCV")));
    page = Systeme::LireTexte(fichierListe());
    QCOMPARE(page.count(QStringLiteral("onclick=")), 1);
    QVERIFY(page.contains(numero(sansUtilisateur)));
    cliquer(f->findChild<QLabel *>(QStringLiteral("LibDossiers1")));
    page = Systeme::LireTexte(fichierListe());
    QVERIFY(page.contains(numero(aLaFirme)));
    QVERIFY2(!page.contains(numero(aPaul)), qPrintable(page));
    texteListe(f->findChild<PageWeb *>(QStringLiteral("ListeMails")),
               QStringLiteral("Pour la firme"));
    Support::photo(f, "listemessagerie-firmesansnom" + Support::suffixe());
  }

  // The program's own account reads "Système" in the users list and in the rows, while its
  // tick still chooses the events stored under "Systeme".
  void utilisateurSysteme_data() { Support::moteurs_data(); }
  void utilisateurSysteme() {
    QFETCH(Support::Moteur, moteur);
    BancMessagerie banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    const qint64 acme = BancMessagerie::societe(QStringLiteral("ACME"));
    const qint64 lettre = evenement(acme, Horloge::maintenant().addDays(-1),
                                    QStringLiteral("Courrier imprimé"), QStringLiteral("Systeme"));
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    auto *utilisateurs = f->findChild<QListWidget *>(QStringLiteral("ListeUtilisateurs"));
    QVERIFY(utilisateurs);
    QVERIFY(utilisateurs->findItems(QStringLiteral("Systeme"), Qt::MatchExactly).isEmpty());
    QListWidgetItem *systeme =
        utilisateurs->findItems(QStringLiteral("Système"), Qt::MatchExactly).value(0);
    QVERIFY(systeme);
    QCOMPARE(systeme->checkState(), Qt::Unchecked);
    const QString numero = QStringLiteral("replace('#%1')").arg(lettre);
    utilisateurs->setEnabled(true);
    systeme->setCheckState(Qt::Checked);
    QTest::mouseClick(utilisateurs->viewport(), Qt::LeftButton, {},
                      utilisateurs->visualItemRect(systeme).center() + QPoint(30, 0));
    QVERIFY(f->etat().ChoixUtilisateurs);
    cliquer(f->findChild<QLabel *>(QStringLiteral("LibDossiers8")));
    QString page = Systeme::LireTexte(fichierListe());
    QVERIFY2(page.contains(numero), qPrintable(page));
    QVERIFY(page.contains(QStringLiteral("<FONT COLOR=#A0A0A0>Système</FONT>")));
    QVERIFY(!page.contains(QStringLiteral("Systeme")));
    Support::photo(f, "listemessagerie-systeme" + Support::suffixe());
    systeme->setCheckState(Qt::Unchecked);
    cliquer(f->findChild<QLabel *>(QStringLiteral("LoupeCV")));
    page = Systeme::LireTexte(fichierListe());
    QVERIFY(!page.contains(numero));
  }
};

QTEST_MAIN(TstListeMessagerieFenetre)
#include "tst_listemessageriefenetre.moc"
