// The company import assistant driven as a user on a base of each engine: the pasted list
// run from its page to the result page and back, a manual entry prepared as the icon bar
// does, analysed from a pasted signature, saved and shown on the company screen, vCards
// chosen in the dialog, and the Outlook sources through recording stand-ins of the Outlook
// layer (folder written back, progress, "Interrompre", the day count, the mailbox shown).
// With TAMSROW_TEST_SHOTS set, pictures of the window.
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/editions.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/assistimportsoc.h"
#include "imports/formassistimportsoc.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/photo.h"
#include "support/data/restreint.h"
#include "support/environnement.h"
#include "ui/controles.h"

namespace {

qint64 compte(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toLongLong();
}

using Support::photo;

void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

}  // namespace

// The company screen as the assistant sees it: its list, its count label, its categories.
class EcranSocietesTest : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QStringList ListeCategories MEMBER m_categories)

 public:
  EcranSocietesTest() {
    auto *nb = new QLabel(u"12 occurrences"_qs, this);
    nb->setObjectName(u"NbContacts"_qs);
  }
  Q_INVOKABLE void AfficherItem(qint64 num) { affiches << num; }
  Q_INVOKABLE void InitListe() { ++listes; }

  QList<qint64> affiches;
  int listes = 0;

 private:
  QStringList m_categories{u"CLIENTS"_qs, u"FOURNISSEURS"_qs};
};

class TstFormAssistImportSoc : public QObject {
  Q_OBJECT

  FormAssistImportSoc *ouvrir() {
    AssistImportSoc::EnregistrerEcrans();
    auto *f = qobject_cast<FormAssistImportSoc *>(Ecrans::Devant(u"FormAssistImportSoc"_qs));
    if (f && !QTest::qWaitForWindowExposed(f)) return nullptr;
    return f;
  }
  EcranSocietesTest *societes() {
    return qobject_cast<EcranSocietesTest *>(Ecrans::Obtenir(AssistImportSoc::EcranSocietes()));
  }
  QString suffixe() const {
    return m_base && m_base->estMariaDB() ? u"-mariadb"_qs : u"-sqlite"_qs;
  }

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    principale().Utilisateur = u"Claire Testeur"_qs;
    Parametres::InitialiserDefauts();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    Ecrans::Enregistrer(AssistImportSoc::EcranSocietes(), [] { return new EcranSocietesTest; });
    societes()->show();
  }
  void cleanup() {
    AssistImportSoc::ImporterOutlook.Delier();
    AssistImportSoc::LireMailsOutlook.Delier();
    AssistImportSoc::MAJbaseCourrier.Delier();
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
  }

  void collage_data() { Support::moteurs_data(); }
  void collage() {
    FormAssistImportSoc *f = ouvrir();
    QVERIFY(f);
    QVERIFY(f->width() <= 1366 && f->height() <= 768);
    QCOMPARE(f->windowTitle(), u"Assistant d'importation"_qs);
    QCOMPARE(f->SourceCV(), 0);
    photo(f, u"assistimportsoc-sources"_qs + suffixe());
    // The CSV source brings the list import window and leaves the assistant as it was.
    cliquer(f->BoutonZel2);
    QVERIFY(Ecrans::EstCharge(u"FormRepriseCSV"_qs));
    QCOMPARE(f->SourceCV(), 0);

    QTest::mouseClick(f->bouton(7), Qt::LeftButton, {}, QPoint(8, f->bouton(7)->height() / 2));
    QCOMPARE(f->SourceCV(), 7);
    cliquer(f->BoutonZel2);
    QCOMPARE(FormAssistImportSoc::Gauche(f->Frame1), 750);
    QCOMPARE(f->CadreOuvert(), 1);
    // The pick list shows the categories known at the opening; a second click hides it.
    QTest::mouseClick(f->Image2, Qt::LeftButton);
    QVERIFY(f->ListeCategories->isVisible());
    QCOMPARE(f->ListeCategories->count(), 2);
    QTest::mouseClick(f->Image2, Qt::LeftButton);
    QVERIFY(!f->ListeCategories->isVisible());
    QTest::mouseClick(f->Image2, Qt::LeftButton);
    f->ListeCategories_Click(1);
    QCOMPARE(f->CategorieBox->text(), u"FOURNISSEURS"_qs);
    f->CategorieBox->setText(u"Salon d'été"_qs);
    QTest::keyClicks(f->Receptacle, u"Jean Dupont <jean.dupont@acme.fr>; paul@acme.fr"_qs);
    photo(f, u"assistimportsoc-collage"_qs + suffixe());
    // While the addresses are looked up and written, the busy pointer shows; a second click
    // starts nothing.
    bool vu = false;
    Qt::CursorShape pointeur = Qt::ArrowCursor;
    QTimer::singleShot(0, f, [&] {
      vu = true;
      if (const QCursor *c = QGuiApplication::overrideCursor()) pointeur = c->shape();
      cliquer(f->BoutonZel2);
    });
    cliquer(f->BoutonZel2);
    QVERIFY(vu);
    QCOMPARE(pointeur, Qt::WaitCursor);
    QVERIFY(!QGuiApplication::overrideCursor());

    const qint64 acme =
        compte(u"SELECT Num FROM Societes WHERE RaisonSociale = ?"_qs, {u"ACME"_qs});
    QVERIFY(acme > 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {acme}), 2);
    QCOMPARE(Sql::valeur(u"SELECT Categorie FROM Societes WHERE Num = ?"_qs, {acme}).toString(),
             u"SALON D ETE"_qs);
    QCOMPARE(f->Resultat->text(), u"traitement terminé 2 Contacts intégrés"_qs);
    QCOMPARE(f->Info->text(), u"Traitement terminé"_qs);
    QCOMPARE(f->CategorieBox->text(), u"SALON D ETE"_qs);
    QVERIFY(f->Receptacle->toPlainText().isEmpty());
    QCOMPARE(f->NumSocSaisie(), acme);
    QCOMPARE(FormAssistImportSoc::Gauche(f->Frame4), 860);
    QVERIFY(f->BoutonZel2->isHidden());
    QVERIFY(societes()->listes > 0);
    photo(f, u"assistimportsoc-collage-resultat"_qs + suffixe());

    // Back to the paste page, then to the sources; two clicks are needed to run again.
    cliquer(f->BoutonZel3);
    QCOMPARE(FormAssistImportSoc::Gauche(f->Frame4), 9150);
    QCOMPARE(FormAssistImportSoc::Gauche(f->Frame1), 750);
    QVERIFY(f->BoutonZel2->isVisible());
    QCOMPARE(f->CadreOuvert(), 0);
    Systeme::RepondeurEnregistreur messages;
    cliquer(f->BoutonZel2);
    QCOMPARE(messages.nombre(), 0);
    cliquer(f->BoutonZel2);
    QCOMPARE(messages.dernier(),
             u"Veuillez d'abord coller les adresses E-mails dans le réceptacle ci-dessus"_qs);
    cliquer(f->BoutonZel3);
    QCOMPARE(FormAssistImportSoc::Gauche(f->Frame1), 9150);
  }

  // Prepared as the icon bar's "Créer une société" does, then analysed, saved and shown.
  void saisie_data() { Support::moteurs_data(); }
  void saisie() {
    FormAssistImportSoc *f = ouvrir();
    QVERIFY(f);
    QPointer<FormAssistImportSoc> fenetre(f);
    f->setProperty("SourceCV", 1);
    f->setProperty("Nom", QString());
    f->setProperty("Categorie", u"CREATION MANUELLE"_qs);
    f->setProperty("GaucheSaisieManuelle", 560);
    QCOMPARE(FormAssistImportSoc::Gauche(f->Frame3), 560);
    QCOMPARE(f->CadreOuvert(), 0);
    Systeme::RepondeurEnregistreur messages;
    // Nothing written in the company box: the first click prepares the page again.
    cliquer(f->BoutonZel2);
    QCOMPARE(f->CadreOuvert(), 1);
    QCOMPARE(messages.nombre(), 0);
    cliquer(f->BoutonZel2);
    QCOMPARE(messages.dernier(), u"Contenu insuffisant"_qs);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 0);

    // A pasted signature fills the boxes and marks the page as filled.
    f->setProperty("SourceCV", 0);
    f->boite(u"Naf"_qs)->setText(u"1623Z"_qs);
    f->setProperty("TexteAction",
                   u"Jean Martin\r\nDirecteur commercial\r\nSARL Dupont et Fils\r\n"
                   u"12 rue des Lilas\r\n75011 Paris\r\nTél : 01 43 55 66 77\r\n"
                   u"jean.martin@dupont-fils.fr"_qs);
    QVERIFY(!f->property("RaisonSociale").toString().isEmpty());
    QCOMPARE(f->property("CP").toString(), u"75011"_qs);
    QCOMPARE(f->SourceCV(), 1);
    QCOMPARE(f->CadreOuvert(), 1);
    QCOMPARE(f->boite(u"Naf"_qs)->text(), u"1623Z"_qs);
    photo(f, u"assistimportsoc-saisie"_qs + suffixe());

    f->boite(u"RaisonSociale"_qs)->clear();
    QTest::keyClicks(f->boite(u"RaisonSociale"_qs), u"Menuiserie Nantaise"_qs);
    f->boite(u"Nom"_qs)->setText(u"leroy"_qs);
    f->boite(u"Prenom"_qs)->setText(u"anne"_qs);
    principale().EcranEnCours = u"2"_qs;
    cliquer(f->BoutonZel2);
    const QVariantMap soc = Sql::ligne(u"SELECT * FROM Societes WHERE RaisonSociale = ?"_qs,
                                       {u"MENUISERIE NANTAISE"_qs});
    QVERIFY(!soc.isEmpty());
    const qint64 num = soc.value(u"Num"_qs).toLongLong();
    QCOMPARE(soc.value(u"CP"_qs).toString(), u"75011"_qs);
    QCOMPARE(soc.value(u"Pays"_qs).toString(), u"FRANCE"_qs);
    QCOMPARE(soc.value(u"APE"_qs).toString(), u"1623Z"_qs);
    QCOMPARE(soc.value(u"Categorie"_qs).toString(), u"CREATION MANUELLE"_qs);
    const QVariantMap k = Sql::ligne(u"SELECT * FROM Contacts WHERE NumSoc = ?"_qs, {num});
    QCOMPARE(k.value(u"Nom"_qs).toString(), u"LEROY"_qs);
    QCOMPARE(k.value(u"Prenom"_qs).toString(), u"Anne"_qs);
    QCOMPARE(f->NumContactProcessus(), k.value(u"Num"_qs).toLongLong());
    QCOMPARE(f->NumSocSaisie(), num);
    QCOMPARE(f->Resultat->text(), u"Création effectuée"_qs);
    QCOMPARE(FormAssistImportSoc::Gauche(f->Frame4), 260);
    QVERIFY(f->boite(u"Naf"_qs)->text().isEmpty());
    QCOMPARE(principale().EcranEnCours, u"0"_qs);
    QCOMPARE(societes()->affiches, QList<qint64>{num});
    QCOMPARE(societes()->listes, 1);
    // Saved, the assistant hides; its timer unloads it.
    QVERIFY(!f->isVisible());
    f->Timer1_Timer();
    QCoreApplication::processEvents();
    QVERIFY(!fenetre);
    QVERIFY(!Ecrans::EstCharge(u"FormAssistImportSoc"_qs));
  }

  // A user restricted to his service types the name of a company of another service, which he
  // may not see: the box gives the refusal its card gives, the page claims no update and keeps
  // what was typed, nothing is written (the company, its contacts), no card is shown; whether
  // the contact typed is one the base holds or a new one.
  void saisieSocieteCachee_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("nom");
    Support::lignesMoteurs("contact connu", u"Roche"_qs);
    Support::lignesMoteurs("contact nouveau", u"Lenoir"_qs);
  }
  void saisieSocieteCachee() {
    QFETCH(QString, nom);
    {
      Support::SemisDeTest semis;
      Support::UtilisateurRestreint::SemerServices();
      const qint64 institut =
          Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"INSTITUT MARTIN"_qs},
                                        {u"Proprietaire"_qs, u"Marc"_qs},
                                        {u"Adresse1"_qs, u"3 rue Haute"_qs},
                                        {u"CP"_qs, u"97410"_qs},
                                        {u"Ville"_qs, u"Saint-Pierre"_qs},
                                        {u"Telephone"_qs, u"0258723597"_qs}});
      Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, institut},
                                    {u"Nom"_qs, u"ROCHE"_qs},
                                    {u"Prenom"_qs, u"Nathalie"_qs},
                                    {u"Fonction"_qs, u"DRH"_qs}});
    }
    const Support::UtilisateurRestreint jean;
    const auto fiches = [] {
      const Visibilite::LectureDeTest lectureDeTest;
      return Sql::lignes(u"SELECT * FROM Societes ORDER BY Num"_qs) +
             Sql::lignes(u"SELECT * FROM Contacts ORDER BY Num"_qs) +
             Sql::lignes(u"SELECT * FROM Evenements ORDER BY Num"_qs);
    };
    const QList<QVariantMap> avant = fiches();
    FormAssistImportSoc *f = ouvrir();
    QVERIFY(f);
    f->setProperty("SourceCV", 1);
    cliquer(f->BoutonZel2);
    QCOMPARE(f->CadreOuvert(), 1);
    const QString texteAvant = f->Resultat->text();
    QTest::keyClicks(f->boite(u"RaisonSociale"_qs), u"Institut Martin"_qs);
    QTest::keyClicks(f->boite(u"CP"_qs), u"97410"_qs);
    QTest::keyClicks(f->boite(u"Nom"_qs), nom);
    QTest::keyClicks(f->boite(u"Fonction"_qs), u"Directrice"_qs);
    Systeme::RepondeurEnregistreur messages;
    cliquer(f->BoutonZel2);
    QCOMPARE(messages.textes(),
             QStringList{u"Vous ne pouvez consulter/créer ou modifier cette société car elle ne "
                         u"fait pas partie de votre direction/service"_qs});
    QCOMPARE(f->Resultat->text(), texteAvant);
    QVERIFY(f->isVisible());
    QCOMPARE(f->boite(u"RaisonSociale"_qs)->text(), u"Institut Martin"_qs);
    QCOMPARE(f->NumSocSaisie(), 0);
    QVERIFY(societes()->affiches.isEmpty());
    QCOMPARE(fiches(), avant);
  }

  // The pick list of categories follows what the user may see: once an administrator narrows
  // it (rights 15 to 17 with a service, told by Portail::SuiviDroits), the list holds the
  // categories of the companies he sees now, none only another service's companies bear.
  void categoriesSuiventLesDroits_data() { Support::moteurs_data(); }
  void categoriesSuiventLesDroits() {
    {
      Support::SemisDeTest semis;
      Support::UtilisateurRestreint::SemerServices();
      Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"GROUPE ROUX"_qs},
                                    {u"Categorie"_qs, u"Clients"_qs},
                                    {u"Proprietaire"_qs, u"Jean"_qs}});
      Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"INSTITUT MARTIN"_qs},
                                    {u"Categorie"_qs, u"Partenaires Achats"_qs},
                                    {u"Proprietaire"_qs, u"Marc"_qs}});
    }
    FormAssistImportSoc *f = ouvrir();
    QVERIFY(f);
    const auto liste = [f] {
      QStringList l;
      for (int i = 0; i < f->ListeCategories->count(); ++i)
        l << f->ListeCategories->item(i)->text();
      return l;
    };
    QCOMPARE(liste(), QStringList({u"CLIENTS"_qs, u"FOURNISSEURS"_qs}));
    const Support::UtilisateurRestreint jean;
    principale().Droits = QStringList(18, u"1"_qs).join(u';') + u';';
    emit Portail::SuiviDroits::instance().VisibiliteChangee();
    QTRY_COMPARE(liste(), QStringList{u"Clients"_qs});
  }

  // An address typed for a new person that another contact holds (of another company, or a
  // colleague in the company typed) is asked about before anything is written, naming that
  // contact and his company: "Oui" writes it as typed, "Non" writes the person (and the company
  // made with him) without it, a box closed without an answer writes nothing.
  void saisieAdresseDAutrui_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("societe");
    QTest::addColumn<QString>("email");
    QTest::addColumn<int>("reponse");
    QTest::addColumn<QString>("question");
    const QString thomas = u"laurent.thomas@kappa.fr"_qs, joly = u"amandine.joly@marchand.fr"_qs;
    const QString deThomas =
        u"Cette adresse e-mail est celle de THOMAS Laurent (Kappa "
        u"Automatismes). L'enregistrer aussi pour ce contact ?"_qs;
    const QString deJoly =
        u"Cette adresse e-mail est celle de JOLY Amandine (Carrosserie "
        u"Marchand). L'enregistrer aussi pour ce contact ?"_qs;
    Support::lignesMoteurs("autre societe oui", u"Carte Nouvelle"_qs, thomas, 1, deThomas);
    Support::lignesMoteurs("autre societe non", u"Carte Nouvelle"_qs, thomas, 2, deThomas);
    Support::lignesMoteurs("autre societe fermee", u"Carte Nouvelle"_qs, thomas, 0, deThomas);
    Support::lignesMoteurs("collegue oui", u"Carrosserie Marchand"_qs, joly, 1, deJoly);
    Support::lignesMoteurs("collegue non", u"Carrosserie Marchand"_qs, joly, 2, deJoly);
  }
  void saisieAdresseDAutrui() {
    QFETCH(QString, societe);
    QFETCH(QString, email);
    QFETCH(int, reponse);
    QFETCH(QString, question);
    {
      Support::SemisDeTest semis;
      for (const auto &[raison, nom, prenom, adresse] :
           {std::tuple{u"Kappa Automatismes"_qs, u"THOMAS"_qs, u"Laurent"_qs,
                       u"laurent.thomas@kappa.fr"_qs},
            std::tuple{u"Carrosserie Marchand"_qs, u"JOLY"_qs, u"Amandine"_qs,
                       u"amandine.joly@marchand.fr"_qs}}) {
        const qint64 num = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, raison}});
        Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, num},
                                      {u"Nom"_qs, nom},
                                      {u"Prenom"_qs, prenom},
                                      {u"Email"_qs, adresse}});
      }
    }
    const auto fiches = [] {
      return Sql::lignes(u"SELECT * FROM Societes ORDER BY Num"_qs) +
             Sql::lignes(u"SELECT * FROM Contacts ORDER BY Num"_qs) +
             Sql::lignes(u"SELECT * FROM Evenements ORDER BY Num"_qs);
    };
    const QList<QVariantMap> avant = fiches();
    FormAssistImportSoc *f = ouvrir();
    QVERIFY(f);
    f->setProperty("SourceCV", 1);
    cliquer(f->BoutonZel2);
    QCOMPARE(f->CadreOuvert(), 1);
    QTest::keyClicks(f->boite(u"RaisonSociale"_qs), societe);
    QTest::keyClicks(f->boite(u"Nom"_qs), u"Dupont"_qs);
    QTest::keyClicks(f->boite(u"Prenom"_qs), u"Marc"_qs);
    QTest::keyClicks(f->boite(u"Email"_qs), email);
    // The base as the question finds it: nothing written before the answer.
    QStringList textes;
    QList<QList<QVariantMap>> vues;
    Systeme::DefinirRepondeur([&](const QString &texte, bool) {
      textes << texte;
      vues << fiches();
      return reponse;
    });
    const auto remettre = qScopeGuard([] { Systeme::DefinirRepondeur({}); });
    cliquer(f->BoutonZel2);
    QCOMPARE(textes, QStringList{question});
    QCOMPARE(vues.value(0), avant);
    if (reponse == 0) {
      QCOMPARE(fiches(), avant);
      QVERIFY(f->isVisible());
      QCOMPARE(f->boite(u"Email"_qs)->text(), email);
      return;
    }
    const QVariantMap k = Sql::ligne(
        u"SELECT c.Email, c.Prenom, s.RaisonSociale, s.Email AS EmailSociete FROM Contacts c "
        u"JOIN Societes s ON s.Num = c.NumSoc WHERE c.Nom = ?"_qs,
        {u"DUPONT"_qs});
    QCOMPARE(k.value(u"Prenom"_qs).toString(), u"Marc"_qs);
    QCOMPARE(k.value(u"RaisonSociale"_qs).toString().toUpper(), societe.toUpper());
    QCOMPARE(k.value(u"Email"_qs).toString(), reponse == 1 ? email : QString());
    // The contacts there were keep their addresses.
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE Email = ?"_qs, {email}),
             reponse == 1 ? 2 : 1);
    // A company made with the person takes the address only with "Oui"; a known one keeps its
    // own (none here).
    const bool faite = compte(u"SELECT COUNT(*) FROM Societes"_qs) > 2;
    QCOMPARE(faite, societe == u"Carte Nouvelle"_qs);
    QCOMPARE(k.value(u"EmailSociete"_qs).toString(), faite && reponse == 1 ? email : QString());
  }

  // A user restricted to his service types for a new person the address of a contact of a
  // company he may not see (answering "Oui" to any question): that contact and his company are
  // named nowhere, a box says the address is not recorded, the person (and a company made with
  // him) is written without it, the hidden contact is left as he was; for a company made as for
  // one of his own.
  void saisieAdresseCachee_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("societe");
    Support::lignesMoteurs("societe nouvelle", u"Restreinte Saisie"_qs);
    Support::lignesMoteurs("societe de son service", u"Agence David"_qs);
  }
  void saisieAdresseCachee() {
    QFETCH(QString, societe);
    const QString roche = u"nathalie.roche@institut.fr"_qs;
    {
      Support::SemisDeTest semis;
      Support::UtilisateurRestreint::SemerServices();
      const qint64 institut =
          Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"Institut Martin Sécurité"_qs},
                                        {u"Proprietaire"_qs, u"Marc"_qs}});
      Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, institut},
                                    {u"Nom"_qs, u"ROCHE"_qs},
                                    {u"Prenom"_qs, u"Nathalie"_qs},
                                    {u"Email"_qs, roche}});
      Sql::inserer(u"Societes"_qs,
                   {{u"RaisonSociale"_qs, u"AGENCE DAVID"_qs}, {u"Proprietaire"_qs, u"Jean"_qs}});
    }
    const Support::UtilisateurRestreint jean;
    const auto cachee = [] {
      const Visibilite::LectureDeTest lectureDeTest;
      return Sql::lignes(u"SELECT * FROM Contacts WHERE Nom = ?"_qs, {u"ROCHE"_qs}) +
             Sql::lignes(u"SELECT * FROM Societes WHERE Proprietaire = ?"_qs, {u"Marc"_qs});
    };
    const QList<QVariantMap> avant = cachee();
    FormAssistImportSoc *f = ouvrir();
    QVERIFY(f);
    f->setProperty("SourceCV", 1);
    cliquer(f->BoutonZel2);
    QCOMPARE(f->CadreOuvert(), 1);
    QTest::keyClicks(f->boite(u"RaisonSociale"_qs), societe);
    QTest::keyClicks(f->boite(u"Nom"_qs), u"Faure"_qs);
    QTest::keyClicks(f->boite(u"Prenom"_qs), u"Julie"_qs);
    QTest::keyClicks(f->boite(u"Email"_qs), roche);
    Systeme::RepondeurEnregistreur messages(1);
    cliquer(f->BoutonZel2);
    QCOMPARE(messages.textes(),
             QStringList{u"Cette adresse e-mail est celle d'un contact que vous ne pouvez pas "
                         u"modifier : elle n'est pas enregistrée pour ce contact."_qs});
    // The test's own reads of what the entry left.
    const Visibilite::LectureDeTest lectureDeTest;
    const QVariantMap k = Sql::ligne(
        u"SELECT c.Email, s.RaisonSociale, s.Email AS EmailSociete FROM Contacts c "
        u"JOIN Societes s ON s.Num = c.NumSoc WHERE c.Nom = ?"_qs,
        {u"FAURE"_qs});
    QCOMPARE(k.value(u"RaisonSociale"_qs).toString().toUpper(), societe.toUpper());
    QCOMPARE(k.value(u"Email"_qs).toString(), QString());
    QCOMPARE(k.value(u"EmailSociete"_qs).toString(), QString());
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE Email = ?"_qs, {roche}), 1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes WHERE Email = ?"_qs, {roche}), 0);
    QCOMPARE(cachee(), avant);
  }

  // Names typed by hand are stored as every other path stores them: the company name folded
  // with no letter lost, the surname's particle and the first name's "É" kept, the job title
  // as typed; a country typed keeps a foreign postal code from being read as French; the
  // turnover is read in the unit its box says.
  void saisieNomsEtPays_data() { Support::moteurs_data(); }
  void saisieNomsEtPays() {
    FormAssistImportSoc *f = ouvrir();
    QVERIFY(f);
    f->setProperty("SourceCV", 1);
    cliquer(f->BoutonZel2);
    QCOMPARE(f->CadreOuvert(), 1);
    QLineEdit *pays = f->boite(u"Pays"_qs);
    QVERIFY(pays && pays->isVisible());
    // Letters beyond ASCII are put as an input method would put them.
    f->boite(u"RaisonSociale"_qs)->setText(u"Müller Straßenbau GmbH"_qs);
    QTest::keyClicks(f->boite(u"CP"_qs), u"80331"_qs);
    f->boite(u"Ville"_qs)->setText(u"München"_qs);
    QTest::keyClicks(pays, u"Allemagne"_qs);
    QTest::keyClicks(f->boite(u"Nom"_qs), u"d'Arvieux"_qs);
    f->boite(u"Prenom"_qs)->setText(u"Élodie"_qs);
    QTest::keyClicks(f->boite(u"Fonction"_qs), u"Directrice des ressources humaines"_qs);
    QTest::keyClicks(f->boite(u"CA"_qs), u"1 250,75"_qs);
    photo(f, u"assistimportsoc-saisie-pays"_qs + suffixe());
    Systeme::RepondeurEnregistreur messages;
    cliquer(f->BoutonZel2);
    QCOMPARE(messages.nombre(), 0);
    const QVariantMap soc = Sql::ligne(u"SELECT * FROM Societes"_qs);
    QCOMPARE(soc.value(u"RaisonSociale"_qs).toString(), u"MULLER STRASSENBAU GMBH"_qs);
    QCOMPARE(soc.value(u"CP"_qs).toString(), u"DE80331"_qs);
    QCOMPARE(soc.value(u"Pays"_qs).toString(), u"ALLEMAGNE"_qs);
    QCOMPARE(soc.value(u"CA"_qs).toDouble(), 1250.75);
    const QVariantMap k = Sql::ligne(u"SELECT * FROM Contacts"_qs);
    QCOMPARE(k.value(u"Nom"_qs).toString(), u"d'ARVIEUX"_qs);
    QCOMPARE(k.value(u"Prenom"_qs).toString(), u"Élodie"_qs);
    QCOMPARE(k.value(u"Fonction"_qs).toString(), u"Directrice des ressources humaines"_qs);
  }

  // A company name of blanks typed beside a contact creates nothing ("Contenu insuffisant");
  // closing then asks about the contact typed, "Non" empties the page.
  void nomDeBlancs_data() { Support::moteurs_data(); }
  void nomDeBlancs() {
    FormAssistImportSoc *f = ouvrir();
    QVERIFY(f);
    f->setProperty("SourceCV", 1);
    cliquer(f->BoutonZel2);
    QCOMPARE(f->CadreOuvert(), 1);
    QTest::keyClicks(f->boite(u"RaisonSociale"_qs), u"    "_qs);
    QTest::keyClicks(f->boite(u"Nom"_qs), u"martin"_qs);
    QTest::keyClicks(f->boite(u"Prenom"_qs), u"paul"_qs);
    Systeme::RepondeurEnregistreur messages;
    cliquer(f->BoutonZel2);
    QCOMPARE(messages.textes(), QStringList{u"Contenu insuffisant"_qs});
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 0);
    messages.vider();
    messages.repondre({2});
    cliquer(f->BoutonZel1);
    QCOMPARE(messages.textes(), QStringList{u"Enregistrer les modifications ?"_qs});
    QTRY_VERIFY(!Ecrans::EstCharge(u"FormAssistImportSoc"_qs));
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 0);
  }

  // A company typed and not saved is asked about on the other ways out too: the title bar
  // ("Annuler" keeps the window and what was typed) and the main window's closing, which
  // walks the loaded screens ("Oui" writes the company).
  void fermetureAvecSaisie_data() { Support::moteurs_data(); }
  void fermetureAvecSaisie() {
    FormAssistImportSoc *f = ouvrir();
    QVERIFY(f);
    f->setProperty("SourceCV", 1);
    cliquer(f->BoutonZel2);
    QCOMPARE(f->CadreOuvert(), 1);
    QTest::keyClicks(f->boite(u"RaisonSociale"_qs), u"Dupont et Fils"_qs);
    Systeme::RepondeurEnregistreur messages;
    messages.repondre({3});
    QVERIFY(!f->close());
    QCOMPARE(messages.textes(), QStringList{u"Enregistrer les modifications ?"_qs});
    QVERIFY(Ecrans::EstCharge(u"FormAssistImportSoc"_qs));
    QCOMPARE(f->boite(u"RaisonSociale"_qs)->text(), u"Dupont et Fils"_qs);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 0);

    messages.vider();
    messages.repondre({1});
    QVERIFY(Editions::ConclureToutes());
    QCOMPARE(messages.textes().value(0), u"Enregistrer les modifications ?"_qs);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 1);
  }

  void vcard_data() { Support::moteurs_data(); }
  void vcard() {
    const QString d = m_env->nouveauDossier(u"cartes"_qs);
    QStringList chemins;
    for (const QString &n : {u"carnet-30.vcf"_qs, u"telephone-21.vcf"_qs}) {
      chemins << d + u'/' + n;
      QVERIFY(QFile::copy(Support::fixture(u"vcard/"_qs + n), chemins.last()));
    }
    FormAssistImportSoc::ChoisirVCards = [] { return QStringList(); };
    FormAssistImportSoc *f = ouvrir();
    QVERIFY(f);
    f->setSourceCV(5);
    // A cancelled dialog changes nothing.
    cliquer(f->BoutonZel2);
    QCOMPARE(FormAssistImportSoc::Gauche(f->Frame4), 9150);
    FormAssistImportSoc::ChoisirVCards = [chemins] { return chemins; };
    cliquer(f->BoutonZel2);
    QTRY_VERIFY_WITH_TIMEOUT(!f->runEnCours(), 10000);  // the files are read on a worker
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 3);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes WHERE Categorie = 'DRAG AND DROP VCARD'"_qs),
             4);
    QCOMPARE(f->Resultat->text(), u"4 carte(s) de visite intégrée(s), 0 déjà connue(s)"_qs);
    QCOMPARE(FormAssistImportSoc::Gauche(f->Frame4), 860);
    QVERIFY(f->BoutonZel2->isHidden());
    const qint64 martin = compte(u"SELECT NumSoc FROM Contacts WHERE Nom = ?"_qs, {u"Martin"_qs});
    QCOMPARE(societes()->affiches.value(0), martin);
    photo(f, u"assistimportsoc-vcard"_qs + suffixe());
    cliquer(f->BoutonZel3);
    QVERIFY(f->BoutonZel2->isVisible());
    cliquer(f->BoutonZel2);
    QTRY_VERIFY_WITH_TIMEOUT(!f->runEnCours(), 10000);
    QCOMPARE(f->Resultat->text(), u"0 carte(s) de visite intégrée(s), 4 déjà connue(s)"_qs);
    FormAssistImportSoc::ChoisirVCards = [] { return QStringList(); };
  }

  // An address book of 2,000 cards, one carrying a photo of 80 MB, is read on a worker: the
  // window's timer ticks meanwhile and its progress shows; "Interrompre" during the reading,
  // or "Fermer", writes nothing; read in full, every card is written as without a window.
  void vcardLourde_data() { Support::moteurs_data(); }
  void vcardLourde() {
    const QString chemin = m_env->nouveauDossier(u"cartes"_qs) + u"/carnet.vcf"_qs;
    {
      QFile f(chemin);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(
          "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Photo;Anne;;;\r\nORG:Studio\r\n"
          "EMAIL:anne@studio.fr\r\nPHOTO;ENCODING=b;TYPE=JPEG:");
      const QByteArray morceau = QByteArray(1 << 20, 'A');
      for (int i = 0; i < 80; ++i) f.write(morceau);
      f.write("\r\nEND:VCARD\r\n");
      for (int i = 1; i < 2000; ++i)
        f.write(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nom%1;Prénom;;;\r\n"
                               "ORG:Société %1\r\nEMAIL:c%1@societe%1.fr\r\nEND:VCARD\r\n")
                    .arg(i)
                    .toUtf8());
    }
    FormAssistImportSoc::ChoisirVCards = [chemin] { return QStringList{chemin}; };
    QPointer<FormAssistImportSoc> f = ouvrir();
    QVERIFY(f);
    f->setSourceCV(5);
    int battements = 0;
    QString info;
    QTimer battement;
    battement.setInterval(10);
    connect(&battement, &QTimer::timeout, this, [&] {
      if (!f || !f->runEnCours()) return;
      ++battements;
      info = f->Info->text();
    });
    battement.start();

    // Stopped: nothing written.
    cliquer(f->BoutonZel2);
    QVERIFY(f->runEnCours());
    cliquer(f->BoutonZel4);
    QTRY_VERIFY_WITH_TIMEOUT(!f->runEnCours(), 10000);
    QCOMPARE(f->Info->text(), u"Lecture des cartes de visite interrompue"_qs);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 0);

    // Read in full, then written.
    battements = 0;
    cliquer(f->BoutonZel2);
    QVERIFY(f->runEnCours());
    photo(f, u"assistimportsoc-vcard-lecture"_qs + suffixe());
    QTRY_VERIFY_WITH_TIMEOUT(!f->runEnCours(), 60000);
    qInfo("%d battements du fil de la fenêtre pendant la lecture", battements);
    QVERIFY2(battements >= 3, qPrintable(QString::number(battements)));
    QVERIFY2(info.startsWith(u"Lecture des cartes de visite : "_qs), qPrintable(info));
    QCOMPARE(f->Resultat->text(), u"2000 carte(s) de visite intégrée(s), 0 déjà connue(s)"_qs);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 2000);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE Email = ?"_qs, {u"anne@studio.fr"_qs}),
             1);

    // "Fermer" during the reading: the window goes, nothing more is written.
    Support::semer(u"DELETE FROM Contacts"_qs);
    Support::semer(u"DELETE FROM Societes"_qs);
    cliquer(f->BoutonZel3);
    cliquer(f->BoutonZel2);
    QVERIFY(f->runEnCours());
    cliquer(f->BoutonZel1);
    QVERIFY(!f->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(f.isNull(), 10000);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 0);
    FormAssistImportSoc::ChoisirVCards = [] { return QStringList(); };
  }

  void outlook_data() { Support::moteurs_data(); }
  void outlook() {
    FormAssistImportSoc *f = ouvrir();
    QVERIFY(f);
    QStringList dossiers;
    bool arretVu = false;
    AssistImportSoc::ImporterOutlook.Lier(
        [&](QString &dossier, const AssistImportSoc::SuiviOutlook &suivi) {
          dossiers << dossier;
          if (dossier.isEmpty()) dossier = u"Contacts clients"_qs;
          suivi.Info(u"Contact 1"_qs);
          suivi.Progression(50);
          cliquer(f->BoutonZel4);  // the user stops the import between two contacts
          arretVu = suivi.Arret();
          suivi.Progression(100);
          return Systeme::Avis::Reussite();
        });
    f->setSourceCV(3);
    cliquer(f->BoutonZel2);
    QCOMPARE(FormAssistImportSoc::Gauche(f->Frame2), 360);
    cliquer(f->BoutonZel2);
    QVERIFY(dossiers.isEmpty());
    cliquer(f->BoutonZel6);
    QCOMPARE(dossiers, QStringList{QString()});
    QCOMPARE(f->DossierContacts->text(), u"Contacts clients"_qs);
    QCOMPARE(f->ProgressBar1->value(), 100);
    QCOMPARE(f->Info->text(), u"Contact 1"_qs);
    QVERIFY(arretVu);
    photo(f, u"assistimportsoc-outlook"_qs + suffixe());
    cliquer(f->BoutonZel5);
    QCOMPARE(dossiers.last(), u"Contacts clients"_qs);

    // The mail analysis: a day count that is no whole number runs nothing.
    QStringList appels;
    QString creation;
    AssistImportSoc::LireMailsOutlook.Lier(
        [&](int jours, const QString &dossier, const AssistImportSoc::SuiviOutlook &) {
          appels << u"%1 %2"_qs.arg(jours).arg(dossier);
          creation = Parametres::Valeur(AssistImportSoc::CleCreationAuto());
        });
    AssistImportSoc::MAJbaseCourrier.Lier([&] { appels << u"MAJ"_qs; });
    QVERIFY(Parametres::FixerValeur(AssistImportSoc::CleCreationAuto(), u"0"_qs));
    QVERIFY(Parametres::FixerValeur(u"RecupPJ"_qs, u"0"_qs));
    cliquer(f->BoutonZel3);
    f->setSourceCV(2);
    cliquer(f->BoutonZel2);
    QCOMPARE(FormAssistImportSoc::Gauche(f->Frame5), 840);
    QVERIFY(appels.isEmpty());
    Systeme::RepondeurEnregistreur messages;
    f->NbJours->setText(u"2,5"_qs);
    cliquer(f->BoutonZel2);
    QVERIFY(messages.dernier().contains(u"nombre entier"_qs));
    QVERIFY(appels.isEmpty());
    f->NbJours->setText(u"3"_qs);
    photo(f, u"assistimportsoc-analyse"_qs + suffixe());
    cliquer(f->BoutonZel2);
    QCOMPARE(appels, (QStringList{u"3 Boîte de réception"_qs, u"MAJ"_qs}));
    QCOMPARE(creation, u"1"_qs);
    QCOMPARE(Parametres::Valeur(AssistImportSoc::CleCreationAuto()), u"0"_qs);
    QCOMPARE(f->Info->text(), u"Intégration terminée"_qs);
    QCOMPARE(FormAssistImportSoc::Gauche(f->Frame4), 860);
    QVERIFY(f->BoutonZel2->isHidden());

    // "Choisir un autre dossier": the folder emptied, the analysis runs at once.
    cliquer(f->BoutonZel3);
    appels.clear();
    cliquer(f->BoutonZel7);
    QCOMPARE(appels, (QStringList{u"3 "_qs, u"MAJ"_qs}));

    // With the mailbox shown, the assistant steps aside after reading and stays closed.
    QPointer<FormAssistImportSoc> fenetre(f);
    Ecrans::Obtenir(u"FormMessagerie"_qs)->show();
    cliquer(f->BoutonZel3);
    cliquer(f->BoutonZel2);
    QCOMPARE(creation, u"0"_qs);
    QVERIFY(fenetre && !fenetre->isVisible());
    fenetre->Timer1_Timer();
    QCoreApplication::processEvents();
    QVERIFY(!fenetre);
  }

 private:
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
};

QTEST_MAIN(TstFormAssistImportSoc)
#include "tst_formassistimportsoc.moc"
