// The list import window driven on a seeded base of both engines: choose a file, change a
// column's field through the hover frame and its list, type a category, "Intégrer"; then a
// run stopped by "Interrompre" while "Intégrer" stays disabled; a big workbook read on a
// worker while the window goes on, stopped, or left by closing the window. With
// TAMSROW_TEST_SHOTS set, the window is saved there as a picture.
#include <zip.h>

#include <QCheckBox>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "companies/formreprisecsv.h"
#include "companies/formsocietes.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "ui/controles.h"

namespace {

void photo(QWidget *w, const QString &nom) {
  Support::photo(w, nom + Support::suffixe());
}

void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

int compter(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toInt();
}

// A workbook of one sheet: a heading row, then `lignes` rows of a company, a name and an
// address (inline texts).
bool ecrireClasseur(const QString &chemin, int lignes) {
  const QByteArray ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  auto feuille = std::make_shared<QByteArray>("<worksheet xmlns=\"" + ns + "\"><sheetData>");
  const auto ligne = [&](const QByteArray &a, const QByteArray &b, const QByteArray &c) {
    *feuille += "<row>";
    for (const QByteArray &t : {a, b, c})
      *feuille += "<c t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
    *feuille += "</row>";
  };
  ligne("Soci\xC3\xA9t\xC3\xA9", "Nom", "Email");
  for (int i = 1; i <= lignes; ++i) {
    const QByteArray n = QByteArray::number(i);
    ligne("Soci\xC3\xA9t\xC3\xA9 " + n, "Nom" + n, "n" + n + "@societe" + n + ".fr");
  }
  *feuille += "</sheetData></worksheet>";
  const auto classeur =
      std::make_shared<QByteArray>("<workbook xmlns=\"" + ns + "\"><sheets/></workbook>");
  int rc = 0;
  zip_t *z = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &rc);
  if (!z) return false;
  bool ok = true;
  for (const auto &[nom, octets] :
       {std::pair("xl/workbook.xml", classeur), std::pair("xl/worksheets/sheet1.xml", feuille)}) {
    zip_source_t *src = zip_source_buffer(z, octets->constData(), zip_uint64_t(octets->size()), 0);
    ok = ok && src && zip_file_add(z, nom, src, ZIP_FL_OVERWRITE) >= 0;
  }
  if (!ok) {
    zip_discard(z);
    return false;
  }
  return zip_close(z) == 0;  // the buffers are read here
}

// Waits for the end of the workbook's reading the window started, however long it takes on a
// loaded machine: the window's own signal ends the wait, no clock does.
void attendreLecture(FormRepriseCSV *w) {
  if (!w->LectureEnCours()) return;
  QEventLoop boucle;
  QObject::connect(w, &FormRepriseCSV::LectureTerminee, &boucle, &QEventLoop::quit);
  boucle.exec();
}

}  // namespace

class TstFormRepriseCSV : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  QStringList m_messages;

  bool ouvrir() {
    m_base.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    Parametres::InitialiserDefauts();
    principale().Utilisateur = u"Paul"_qs;
    m_messages.clear();
    Systeme::DefinirRepondeur([this](const QString &texte, bool) {
      m_messages << texte;
      return 1;
    });
    return m_base->ouverte();
  }

  FormRepriseCSV *fenetre(const QString &fichier) {
    Societes::EnregistrerRepriseListe();
    auto *w = Ecrans::Ecran<FormRepriseCSV>(u"FormRepriseCSV"_qs);
    if (!w) return nullptr;
    w->choisirFichier = [fichier] { return fichier; };
    w->show();
    return w;
  }

  QString ecrire(const QString &nom, const QByteArray &octets) {
    const QString chemin = m_env->nouveauDossier(u"fichiers"_qs) + QLatin1Char('/') + nom;
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly)) f.write(octets);
    return chemin;
  }

 private slots:
  void cleanup() {
    Systeme::DefinirRepondeur({});
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
  }

  // Centred on a main window filling a screen of 1366 x 768 or 1024 x 768, the window and a
  // usual frame (a title bar, borders) stand whole within the main window's inside.
  void tientALEcran_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QSize>("ecran");
    QTest::newRow("1366x768") << Support::Moteur::SQLite << QSize(1366, 768);
    QTest::newRow("1024x768") << Support::Moteur::SQLite << QSize(1024, 768);
  }
  void tientALEcran() {
    QFETCH(QSize, ecran);
    QVERIFY2(ouvrir(), m_base->erreur());
    QMainWindow principale;
    principale.setGeometry(QRect(QPoint(0, 0), ecran));
    principale.show();
    FormRepriseCSV *w =
        fenetre(ecrire(u"liste.csv"_qs, "Soci\xC3\xA9t\xC3\xA9;Nom\r\nAlpha;Martin\r\n"));
    QVERIFY(w);
    cliquer(w->BoutonZel1);
    // Its frame's corner, and the window with a title bar and borders.
    const QRect cadre(w->pos(), w->size() + QSize(8, 36));
    QVERIFY(principale.geometry().size() == ecran);
    QVERIFY2(principale.geometry().contains(cadre), qPrintable(u"%1,%2 %3x%4"_qs.arg(cadre.x())
                                                                   .arg(cadre.y())
                                                                   .arg(cadre.width())
                                                                   .arg(cadre.height())));
    photo(w, u"formreprisecsv-%1x%2"_qs.arg(ecran.width()).arg(ecran.height()));
    w->close();
  }

  void choisirCorrigerIntegrer_data() { Support::moteurs_data(); }
  void choisirCorrigerIntegrer() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Sql::inserer(u"Societes"_qs,
                 {{u"RaisonSociale"_qs, u"DEJA LA"_qs}, {u"Categorie"_qs, u"CLIENTS"_qs}});
    const QString fichier = ecrire(u"Salon Lyon.csv"_qs,
                                   "Soci\xC3\xA9t\xC3\xA9;Nom;Pr\xC3\xA9nom;Groupe;Email\r\n"
                                   "Alpha;Martin;Paul;Acheteur;paul@alpha.fr\r\n"
                                   "Beta;Durand;Sophie;Directrice;sophie@beta.fr\r\n"
                                   "Gamma;Petit;Luc;Comptable;luc@gamma.fr\r\n");
    FormRepriseCSV *w = fenetre(fichier);
    QVERIFY(w);
    QVERIFY(w->width() <= 1366 && w->height() <= 768);
    cliquer(w->BoutonZel1);
    QCOMPARE(w->Fic->text(), fichier);
    QCOMPARE(w->NbCols->text(), u"5"_qs);  // five columns, the last at index 4
    QCOMPARE(w->Etat().NbCols, u"4"_qs);
    QCOMPARE(w->EnteteCols->text(), u"Oui"_qs);
    QCOMPARE(w->Categorie->text(), u"SALON LYON"_qs);
    QCOMPARE(w->Mappage->count(), 5);
    QCOMPARE(w->Mappage->item(3)->text(), u"Groupe"_qs.leftJustified(28));
    QVERIFY(w->Previsu->toPlainText().contains(u"Martin"_qs));

    // The hover frame over line 3, its list, and the field chosen in it.
    const QRect ligne = w->Mappage->visualItemRect(w->Mappage->item(3));
    // From elsewhere first: a move to where the pointer already is sends nothing.
    QTest::mouseMove(w->Mappage->viewport(), QPoint(2, 2));
    QTest::mouseMove(w->Mappage->viewport(), ligne.center());
    QVERIFY(w->Frame1->isVisible());
    QTest::mouseClick(w->Image1, Qt::LeftButton);
    QVERIFY(w->ListeChamps->isVisible());
    // The fields are offered by their French captions, none by a column name of the base.
    for (int i = 0; i < w->ListeChamps->count(); ++i) {
      const QString texte = w->ListeChamps->item(i)->text();
      QVERIFY2(texte.isEmpty() || texte != texte.toUpper() || texte == u"SIRET"_qs,
               qPrintable(texte));
    }
    for (const QString &legende : {u"Raison sociale"_qs, u"Complément d'adresse"_qs,
                                   u"E-mail du contact"_qs, u"Champ libre 2"_qs})
      QVERIFY2(!w->ListeChamps->findItems(legende, Qt::MatchStartsWith).isEmpty(),
               qPrintable(legende));
    const QList<QListWidgetItem *> fonction =
        w->ListeChamps->findItems(u"Fonction"_qs, Qt::MatchExactly);
    QCOMPARE(fonction.size(), 1);
    w->ListeChamps->scrollToItem(fonction.first());
    photo(w, u"formreprisecsv-liste"_qs);
    QTest::mouseClick(w->ListeChamps->viewport(), Qt::LeftButton, {},
                      w->ListeChamps->visualItemRect(fonction.first()).center());
    QVERIFY(!w->ListeChamps->isVisible());
    QCOMPARE(w->Mappage->item(3)->text(), u"Groupe"_qs.leftJustified(28) + u"Fonction"_qs);
    QCOMPARE(w->Etat().ChampColonne.at(3), u"FONCTION"_qs);  // the run's name underneath

    // The categories of the base, then a category typed by the user.
    QTest::mouseClick(w->Image2, Qt::LeftButton);
    QVERIFY(w->ListeCategories->isVisible());
    QVERIFY(!w->ListeCategories->findItems(u"CLIENTS"_qs, Qt::MatchExactly).isEmpty());
    w->Categorie->clear();
    QTest::keyClicks(w->Categorie, u"Salon d'automne"_qs);
    QVERIFY(!w->ListeCategories->isVisible());
    photo(w, u"formreprisecsv"_qs);

    cliquer(w->Integrer);
    QCOMPARE(
        m_messages,
        QStringList{u"Traitement terminé.\r\n3 occurrences lues, 3 créations ou mises à jour"_qs});
    QCOMPARE(
        compter(u"SELECT COUNT(*) FROM Societes WHERE Categorie = ?"_qs, {u"SALON D AUTOMNE"_qs}),
        3);
    QCOMPARE(
        Sql::valeur(u"SELECT Fonction FROM Contacts WHERE Nom = ?"_qs, {u"Durand"_qs}).toString(),
        u"Directrice"_qs);
    // The "Prénom" column gives the first names.
    QCOMPARE(
        Sql::valeur(u"SELECT Prenom FROM Contacts WHERE Nom = ?"_qs, {u"Durand"_qs}).toString(),
        u"Sophie"_qs);
    QVERIFY(!w->Integrer->isVisible());
    QVERIFY(!w->Interrompre->isVisible());
    QVERIFY(w->Fic->text().isEmpty());
    photo(w, u"formreprisecsv-fin"_qs);

    // A second file in the same window: "Intégrer" again, nothing to interrupt, and it runs.
    const QString second =
        ecrire(u"Salon Nantes.csv"_qs,
               "Soci\xC3\xA9t\xC3\xA9;Nom;Email;Effectif\r\nDelta;Roux;roux@delta.fr;\r\n");
    w->choisirFichier = [second] { return second; };
    cliquer(w->BoutonZel1);
    QCOMPARE(w->Fic->text(), second);
    QVERIFY(w->Integrer->isVisible());
    QVERIFY(!w->Interrompre->isVisible());
    m_messages.clear();
    cliquer(w->Integrer);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().startsWith(u"Traitement terminé."_qs),
             qPrintable(m_messages.first()));
    QCOMPARE(compter(u"SELECT COUNT(*) FROM Societes WHERE RaisonSociale = ?"_qs, {u"DELTA"_qs}),
             1);
    // The numeric custom fields it has no cell for stay empty, not 0.
    const QVariantMap delta =
        Sql::ligne(u"SELECT Free5, Free6 FROM Societes WHERE RaisonSociale = ?"_qs, {u"DELTA"_qs});
    QVERIFY(delta.value(u"Free5"_qs).isNull() && delta.value(u"Free6"_qs).isNull());
  }

  // The path typed in "Fichier à intégrer": Entrée reads that file as "Parcourir..." does; a
  // path typed after an analysis is read before anything is imported (its columns are not
  // those the fields were set for); a file that is not there is said; a dialog closed
  // without a choice keeps the file and its analysis.
  void cheminSaisi_data() { Support::moteurs_data(); }
  void cheminSaisi() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const QString premier = ecrire(u"Premier.csv"_qs,
                                   "Soci\xC3\xA9t\xC3\xA9;Nom;Email\r\n"
                                   "Alpha;Martin;paul@alpha.fr\r\n");
    const QString second = ecrire(u"Second.csv"_qs,
                                  "Nom;Pr\xC3\xA9nom;Soci\xC3\xA9t\xC3\xA9;Ville\r\n"
                                  "Durand;Sophie;Beta;Lyon\r\n");
    FormRepriseCSV *w = fenetre(QString());
    QVERIFY(w);

    // Typed, then Entrée.
    QTest::keyClicks(w->Fic, premier);
    QTest::keyClick(w->Fic, Qt::Key_Return);
    QCOMPARE(w->Mappage->count(), 3);
    QVERIFY(w->Previsu->toPlainText().contains(u"Alpha"_qs));
    QVERIFY(m_messages.isEmpty());

    // The file dialog opens in that file's folder; closed without a choice, the typed file
    // stays, with its analysis.
    QCOMPARE(w->DossierDeDepart(), QFileInfo(premier).absolutePath());
    cliquer(w->BoutonZel1);
    QCOMPARE(w->Fic->text(), premier);
    QCOMPARE(w->Mappage->count(), 3);

    // Another path typed, then "Intégrer" at once: the file is read, nothing is written.
    w->Fic->clear();
    QTest::keyClicks(w->Fic, second);
    cliquer(w->Integrer);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains(u"« Second.csv » n'était pas encore analysé"_qs),
             qPrintable(m_messages.first()));
    QCOMPARE(compter(u"SELECT COUNT(*) FROM Societes"_qs), 0);
    QCOMPARE(w->Mappage->count(), 4);
    QVERIFY(w->Previsu->toPlainText().contains(u"Durand"_qs));
    // Clicked again: the second file goes in by its own columns.
    m_messages.clear();
    cliquer(w->Integrer);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().startsWith(u"Traitement terminé."_qs),
             qPrintable(m_messages.first()));
    QCOMPARE(compter(u"SELECT COUNT(*) FROM Societes WHERE RaisonSociale = ?"_qs, {u"BETA"_qs}), 1);
    QCOMPARE(compter(u"SELECT COUNT(*) FROM Contacts WHERE Nom = ? AND Prenom = ?"_qs,
                     {u"Durand"_qs, u"Sophie"_qs}),
             1);

    // A path to no file: said, nothing read; the dialog opens in its folder when that folder is
    // there, else in the home folder.
    m_messages.clear();
    w->Fic->clear();
    QTest::keyClicks(w->Fic, premier + u".absent"_qs);
    QTest::keyClick(w->Fic, Qt::Key_Return);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains(u"Premier.csv.absent"_qs), qPrintable(m_messages.first()));
    QVERIFY(w->Previsu->toPlainText().isEmpty());
    QCOMPARE(w->DossierDeDepart(), QFileInfo(premier).absolutePath());
    w->Fic->setText(QFileInfo(premier).absolutePath() + u"/absent/liste.csv"_qs);
    QCOMPARE(w->DossierDeDepart(), QDir::homePath());
  }

  // A list of French, Swiss and German prospects imported while the company card shows a
  // German company: each number takes its own row's country (its "Pays" column, else its
  // postcode, else France), never the card's; "1,5 M€" is read by the one reader of typed
  // numbers (1 500 k€); a turnover it cannot read is not stored as 0 and the end message
  // names its line.
  void valeursDeChaqueLigne_data() { Support::moteurs_data(); }
  void valeursDeChaqueLigne() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 krause = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"KRAUSE GMBH"_qs},
                                                        {u"CP"_qs, u"10115"_qs},
                                                        {u"Ville"_qs, u"Berlin"_qs},
                                                        {u"Pays"_qs, u"ALLEMAGNE"_qs}});
    Societes::EnregistrerEcrans();
    QWidget *ecran = Ecrans::Obtenir(u"FormProspect"_qs);
    QVERIFY(ecran);
    ecran->show();
    Ecrans::Appeler(ecran, "AfficherItem", QVariant(krause));
    QCOMPARE(ModTelephone::PaysCourant(), u"DE"_qs);  // the card in front is German
    const QString fichier =
        ecrire(u"Salon Genève.csv"_qs,
               "Soci\xC3\xA9t\xC3\xA9;Nom;T\xC3\xA9l\xC3\xA9phone;CP;Pays;CA\r\n"
               "Lut\xC3\xA8"
               "ce;Martin;01 45 22 33 44;75011;;1,5 M\xE2\x82\xAC\r\n"
               "L\xC3\xA9man SA;Favre;022 123 45 67;CH1204;;\r\n"
               "Spree GmbH;Weber;030 1234567;10115;Allemagne;\r\n"
               "Sans Chiffre;Petit;01 02 03 04 05;;;beaucoup\r\n");
    FormRepriseCSV *w = fenetre(fichier);
    QVERIFY(w);
    cliquer(w->BoutonZel1);
    QCOMPARE(w->Etat().ChampColonne.mid(0, 6),
             (QStringList{u"RAISONSOCIALE"_qs, u"NOM"_qs, u"TELEPHONE"_qs, u"CP"_qs, u"PAYS"_qs,
                          u"CA"_qs}));
    cliquer(w->Integrer);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().endsWith(
                 u"\r\nLa ligne 5 contient un nombre illisible : il n'a pas été repris (voir le "
                 "journal des erreurs)."_qs),
             qPrintable(m_messages.first()));
    const auto telephone = [](const QString &raison) {
      return Sql::valeur(u"SELECT Telephone FROM Societes WHERE RaisonSociale = ?"_qs, {raison})
          .toString();
    };
    QCOMPARE(telephone(u"LUTECE"_qs), u"0033145223344"_qs);
    QCOMPARE(telephone(u"LEMAN SA"_qs), u"0041221234567"_qs);
    QCOMPARE(telephone(u"SPREE GMBH"_qs), u"0049301234567"_qs);
    QCOMPARE(telephone(u"SANS CHIFFRE"_qs), u"0033102030405"_qs);
    // The contact's number too.
    QCOMPARE(
        Sql::valeur(u"SELECT Telephone FROM Contacts WHERE Nom = ?"_qs, {u"Martin"_qs}).toString(),
        u"0033145223344"_qs);
    QCOMPARE(Sql::valeur(u"SELECT CA FROM Societes WHERE RaisonSociale = ?"_qs, {u"LUTECE"_qs})
                 .toDouble(),
             1500.0);
    QVERIFY(Sql::valeur(u"SELECT CA FROM Societes WHERE RaisonSociale = ?"_qs, {u"SANS CHIFFRE"_qs})
                .isNull());
    // The card in front kept its own country.
    QCOMPARE(ModTelephone::PaysCourant(), u"DE"_qs);
  }

  // A spreadsheet's "Unicode text" (UTF-16 with its mark, tabs, line breaks and quotes in
  // cells): the user types "tab" and confirms; the mapping shows the headings as written and
  // the run keeps every character of the cells.
  // A campaign being sent keeps its screen through a list import; an idle one is made again.
  void campagneEnCours_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("enCours");
    QTest::newRow("campagne en cours") << Support::Moteur::SQLite << true;
    QTest::newRow("campagne arrêtée") << Support::Moteur::SQLite << false;
  }
  void campagneEnCours() {
    QFETCH(bool, enCours);
    QVERIFY2(ouvrir(), m_base->erreur());
    Ecrans::Enregistrer(u"FormMailing"_qs, [enCours] {
      auto *w = new QWidget;
      w->setProperty("EnExecution", enCours);
      return w;
    });
    QPointer<QWidget> campagnes = Ecrans::Obtenir(u"FormMailing"_qs);
    const QString fichier =
        ecrire(u"Salon.csv"_qs, "Soci\xC3\xA9t\xC3\xA9;Nom\r\nAlpha;Martin\r\n");
    FormRepriseCSV *w = fenetre(fichier);
    QVERIFY(w);
    cliquer(w->BoutonZel1);
    cliquer(w->Integrer);
    QCOMPARE(compter(u"SELECT COUNT(*) FROM Societes WHERE RaisonSociale = ?"_qs, {u"ALPHA"_qs}),
             1);
    QCOMPARE(!campagnes.isNull(), enCours);
    if (enCours) QCOMPARE(Ecrans::SiCharge(u"FormMailing"_qs), campagnes.data());
  }

  void texteUnicode_data() { Support::moteurs_data(); }
  void texteUnicode() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const QString fichier = m_env->nouveauDossier(u"unicode"_qs) + u"/Prospects.txt"_qs;
    QVERIFY(
        QFile::copy(Support::fixture(u"listimport/corpus/tableur-texte-unicode.txt"_qs), fichier));
    FormRepriseCSV *w = fenetre(fichier);
    QVERIFY(w);
    cliquer(w->BoutonZel1);
    w->SepaCols->clear();
    QTest::keyClicks(w->SepaCols, u"tab"_qs);
    QVERIFY(w->ValideSepa->isVisible());
    cliquer(w->ValideSepa);
    QCOMPARE(w->NbCols->text(), u"6"_qs);
    QCOMPARE(w->EnteteCols->text(), u"Oui"_qs);
    QCOMPARE(w->Mappage->item(0)->text(), u"Société"_qs.leftJustified(28) + u"Raison sociale"_qs);
    QCOMPARE(w->Mappage->item(2)->text(), u"Prénom"_qs.leftJustified(28) + u"Prénom"_qs);
    QCOMPARE(w->Etat().ChampColonne.at(0), u"RAISONSOCIALE"_qs);
    QCOMPARE(w->Etat().ChampColonne.at(2), u"PRENOM"_qs);
    QVERIFY(w->Previsu->toPlainText().contains(u"Nguyễn"_qs));
    photo(w, u"formreprisecsv-unicode"_qs);
    cliquer(w->Integrer);
    QCOMPARE(
        m_messages,
        QStringList{u"Traitement terminé.\r\n4 occurrences lues, 4 créations ou mises à jour"_qs});
    QCOMPARE(compter(u"SELECT COUNT(*) FROM Societes WHERE Categorie = ?"_qs, {u"PROSPECTS"_qs}),
             4);
    QCOMPARE(
        Sql::valeur(u"SELECT Prenom FROM Contacts WHERE Nom = ?"_qs, {u"Nguyễn"_qs}).toString(),
        u"Thị Mai"_qs);
    QCOMPARE(
        Sql::valeur(u"SELECT Telephone FROM Contacts WHERE Nom = ?"_qs, {u"Øster"_qs}).toString(),
        u"0033611223344"_qs);
  }

  // A workbook of 200,000 rows is read on a worker: the window's timer ticks meanwhile, the
  // progress shows, "Intégrer" waits; the analysis is the one the file gives without a window.
  // Then a reading stopped by "Interrompre", and one left by closing the window: the window
  // is as it was, the base untouched. A small workbook read the same way then runs.
  void classeurLu_data() { Support::moteurs_data(); }
  void classeurLu() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Sql::inserer(u"Societes"_qs,
                 {{u"RaisonSociale"_qs, u"DEJA LA"_qs}, {u"Categorie"_qs, u"CLIENTS"_qs}});
    const QString dossier = m_env->nouveauDossier(u"classeurs"_qs);
    const QString gros = dossier + u"/Salon Lille.xlsx"_qs;
    const QString autre = dossier + u"/Salon Metz.xlsx"_qs;
    const QString petit = dossier + u"/Salon Brest.xlsx"_qs;
    QVERIFY(ecrireClasseur(gros, 200'000));
    QVERIFY(QFile::copy(gros, autre));
    QVERIFY(ecrireClasseur(petit, 3));
    FormRepriseCSV *w = fenetre(gros);
    QVERIFY(w);

    int battements = 0;
    bool integrerActif = false, interrompreVisible = false;
    QString progres;
    QTimer battement;
    battement.setInterval(10);
    connect(&battement, &QTimer::timeout, this, [&] {
      if (!w->LectureEnCours()) return;
      ++battements;
      integrerActif = integrerActif || w->Integrer->isEnabled();
      interrompreVisible = w->Interrompre->isVisible();
      progres = w->Label1->text();
    });
    battement.start();
    cliquer(w->BoutonZel1);
    QVERIFY(w->LectureEnCours());
    attendreLecture(w);
    QVERIFY(!w->LectureEnCours());
    qInfo("%d battements du fil de la fenêtre pendant la lecture", battements);
    QVERIFY2(battements >= 3, qPrintable(QString::number(battements)));
    QVERIFY(!integrerActif);
    QVERIFY(interrompreVisible);
    QVERIFY2(progres.startsWith(u"Lecture du classeur : "_qs), qPrintable(progres));
    QVERIFY(w->Integrer->isEnabled());
    QVERIFY(!w->Interrompre->isVisible());
    RepriseListe::EtatReprise attendu;
    RepriseListe::Initialiser(attendu, QStringList(6, QString()));
    attendu.Fic = gros;
    RepriseListe::AnalyserFichier(attendu);
    QVERIFY2(w->Previsu->toPlainText().contains(u"Raison sociale = Société"_qs),
             qPrintable(w->Previsu->toPlainText()));
    QCOMPARE(w->Etat().Previsu, attendu.Previsu);
    QCOMPARE(w->Etat().Mappage, attendu.Mappage);
    QCOMPARE(w->Etat().ChampColonne, attendu.ChampColonne);
    QCOMPARE(w->Etat().NbCols, attendu.NbCols);
    QCOMPARE(w->NbCols->text(), QString::number(attendu.NbCols.toInt() + 1));
    QCOMPARE(w->Categorie->text(), u"SALON LILLE"_qs);
    const QString previsu = w->Previsu->toPlainText();

    // "Interrompre" during the reading of another file: the window shows again the file it
    // analysed and its analysis.
    w->choisirFichier = [autre] { return autre; };
    cliquer(w->BoutonZel1);
    QVERIFY(w->LectureEnCours());
    QVERIFY(w->Interrompre->isVisible());
    photo(w, u"formreprisecsv-lecture"_qs);
    cliquer(w->Interrompre);
    attendreLecture(w);
    QVERIFY(!w->LectureEnCours());
    QCOMPARE(w->Label1->text(), u"Lecture du classeur interrompue"_qs);
    QCOMPARE(w->Fic->text(), gros);
    QCOMPARE(w->Previsu->toPlainText(), previsu);
    QVERIFY(w->Integrer->isEnabled() && w->BoutonZel1->isEnabled());
    QVERIFY(m_messages.isEmpty());

    // The window closed during a reading: it closes at once, the late result is dropped.
    cliquer(w->BoutonZel1);
    QVERIFY(w->LectureEnCours());
    QVERIFY(w->close());
    QVERIFY(!w->isVisible());
    attendreLecture(w);
    QVERIFY(!w->LectureEnCours());
    QCOMPARE(w->Previsu->toPlainText(), previsu);
    QCOMPARE(compter(u"SELECT COUNT(*) FROM Societes"_qs), 1);
    // Unloaded during a reading: nothing reaches the destroyed window.
    w->show();
    cliquer(w->BoutonZel1);
    QVERIFY(w->LectureEnCours());
    Ecrans::Decharger(u"FormRepriseCSV"_qs);

    // A small workbook read the same way, then integrated from the sheet read.
    w = fenetre(petit);
    QVERIFY(w);
    cliquer(w->BoutonZel1);
    attendreLecture(w);
    QVERIFY(!w->LectureEnCours());
    QCOMPARE(w->Categorie->text(), u"SALON BREST"_qs);
    cliquer(w->Integrer);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().startsWith(u"Traitement terminé."_qs),
             qPrintable(m_messages.first()));
    QCOMPARE(compter(u"SELECT COUNT(*) FROM Societes WHERE Categorie = ?"_qs, {u"SALON BREST"_qs}),
             3);
    QCOMPARE(compter(u"SELECT COUNT(*) FROM Societes"_qs), 4);
  }

  // A click on "Interrompre" between rows stops the run; "Intégrer" is disabled meanwhile and
  // a second click starts nothing.
  void interrompre_data() { Support::moteurs_data(); }
  void interrompre() {
    QVERIFY2(ouvrir(), m_base->erreur());
    QByteArray contenu = "Soci\xC3\xA9t\xC3\xA9;Nom;Email\r\n";
    for (int i = 1; i <= 40; ++i)
      contenu += QStringLiteral("Societe %1;Nom%1;n%1@societe%1.fr\r\n").arg(i).toUtf8();
    FormRepriseCSV *w = fenetre(ecrire(u"long.csv"_qs, contenu));
    QVERIFY(w);
    cliquer(w->BoutonZel1);
    int tours = 0;
    bool desactive = false;
    QTimer minuterie;
    minuterie.setInterval(0);
    connect(&minuterie, &QTimer::timeout, this, [&] {
      if (++tours == 1) {
        desactive = !w->Integrer->isEnabled() && w->RunEnCours();
        w->Integrer_Click();  // refused: the run goes on
      }
      if (tours == 5) {
        cliquer(w->Interrompre);
        minuterie.stop();
      }
    });
    minuterie.start();
    cliquer(w->Integrer);
    QVERIFY(desactive);
    QCOMPARE(m_messages.size(), 1);
    const int societes = compter(u"SELECT COUNT(*) FROM Societes"_qs);
    QVERIFY(societes > 0 && societes < 40);
    QCOMPARE(m_messages.first(),
             societes == 1 ? u"Traitement interrompu.\r\nLa première occurrence a été intégrée (1 "
                             u"création ou mise à jour)."_qs
                           : u"Traitement interrompu.\r\nLes %1 premières occurrences ont été "
                             u"intégrées (%1 créations ou mises à jour)."_qs.arg(societes));
    // The counter shows the rows saved, not the row read when the stop came.
    QCOMPARE(w->Label1->text(), QString::number(societes));
    QVERIFY(w->Integrer->isEnabled());
    QVERIFY(!w->Interrompre->isVisible());  // nothing left to interrupt
    QCOMPARE(w->Fic->text().isEmpty(), false);
  }
};

QTEST_MAIN(TstFormRepriseCSV)
#include "tst_formreprisecsv.moc"
