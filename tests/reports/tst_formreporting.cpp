// The reporting window driven through its controls on a seeded base, on both engines: a saved
// report chosen in the tree and run with a typed value, a report built from two tables,
// submitted, saved, run again from the tree and deleted; the refusals (a statement that is not
// one SELECT, a user without the export right); a company name of the result and the company
// list; the result sent to the mail composer; the reset from a local web server. With
// TAMSROW_TEST_SHOTS set, the window is saved there as a PNG.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "bancrequetes.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/remise.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "documents/impression.h"
#include "events/vuesevenements.h"
#include "reports/formreporting.h"
#include "reports/requetesbibliotheque.h"
#include "reports/requetetraduction.h"
#include "support/data/photo.h"
#include "support/serveurs.h"
#include "support/textepage.h"
#include "ui/controles.h"
#include "ui/pageweb.h"

using namespace Reporting;

// The company screen as the reporting window reaches it through the registry: what it was
// asked to show.
class FausseFicheSocietes : public QWidget {
  Q_OBJECT
 public:
  Q_INVOKABLE void AfficherItem(qint64 num) { montrees << num; }
  Q_INVOKABLE void InitListe() { ++listes; }
  QList<qint64> montrees;
  int listes = 0;
};

// The mail composer as the reporting window fills it.
class FauxComposeur : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Sujet MEMBER sujet)
 public:
  FauxComposeur() {
    destinataire = new QLineEdit(this);
    destinataire->setObjectName(QStringLiteral("Destinataire"));
  }
  Q_INVOKABLE void AfficherCorps(const QString &html) { corps = html; }
  QString sujet, corps;
  QLineEdit *destinataire = nullptr;
};

// The run goes to a worker: waits until its result (or its refusal) has reached the window.
// Generous bounds: the slow statement below takes a few seconds alone, far more on a busy machine.
#define ATTENDRE_RAPPORT(f) QTRY_VERIFY_WITH_TIMEOUT(!(f)->RapportEnCours(), 180000)

namespace {

void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

bool choisir(QListWidget *liste, const QString &texte) {
  const QList<QListWidgetItem *> l = liste->findItems(texte, Qt::MatchExactly);
  if (l.isEmpty() || !liste->isVisible()) return false;
  liste->scrollToItem(l.first());
  QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                    liste->visualItemRect(l.first()).center());
  return true;
}

// Ticks the entry `texte` of a column list by a click on its check box.
bool cocher(QListWidget *liste, const QString &texte) {
  const QList<QListWidgetItem *> l = liste->findItems(texte, Qt::MatchExactly);
  if (l.isEmpty()) return false;
  liste->scrollToItem(l.first());
  const QRect r = liste->visualItemRect(l.first());
  QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 10, r.center().y()));
  return l.first()->checkState() == Qt::Checked;
}

QTreeWidgetItem *noeud(QTreeWidget *arbre, const QString &texte) {
  const QList<QTreeWidgetItem *> l = arbre->findItems(texte, Qt::MatchExactly | Qt::MatchRecursive);
  return l.isEmpty() ? nullptr : l.first();
}

bool cliquerNoeud(QTreeWidget *arbre, const QString &texte) {
  QTreeWidgetItem *n = noeud(arbre, texte);
  if (!n) return false;
  arbre->scrollToItem(n);
  QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(n).center());
  return true;
}

void saisir(QLineEdit *champ, const QString &texte) {
  champ->setFocus();
  champ->clear();
  bool ascii = true;
  for (QChar c : texte) ascii = ascii && c.unicode() < 128;
  if (ascii)
    QTest::keyClicks(champ, texte);
  else
    champ->insert(texte);
}

QStringList premiereColonne(const FormReporting &f) {
  QStringList l;
  for (const QVariantList &ligne : f.Resultat().tableau.lignes) l << ligne.value(0).toString();
  return l;
}

QString pageEcrite() {
  QFile f(ModImpression::CheminPage());
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

void ecrireBibliotheque(const QStringList &lignes) {
  QString erreur;
  QVERIFY2(EcrireBibliotheque(lignes, &erreur), qPrintable(erreur));
}

}  // namespace

class TstFormReporting : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Ecrans::Enregistrer(ModEvenements::Vues::ecranSocietes(),
                        [] { return new FausseFicheSocietes; });
    Ecrans::Enregistrer(QStringLiteral("FormEnvoiMail"), [] { return new FauxComposeur; });
    Reporting::EnregistrerEcrans();
  }
  void cleanup() {
    // No worker may outlive the base of its test.
    QTRY_COMPARE_WITH_TIMEOUT(FormReporting::TravauxEnCours(), 0, 180000);
    Ecrans::DechargerTout();
  }

  void rapports_data() { Support::moteurs_data(); }
  void rapports() {
    BancRequetes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const auto g = BancRequetes::semer();
    ecrireBibliotheque(
        {QStringLiteral("Liste des sociétés par responsable;propriétaire;Select * from societes "
                        "where proprietaire like '*parametre*' order by raisonsociale"),
         QStringLiteral("Sociétés d'une ville;Ville;Select RaisonSociale, Ville from societes "
                        "where Ville = 'parametre' order by RaisonSociale"),
         QStringLiteral("Actions depuis le;Depuis le;Select NumSoc, Detail from evenements where "
                        "DateEvenement >= #parametre# order by DateEvenement"),
         QStringLiteral("Gros montants;Montant;Select Societes.RaisonSociale, Finance.TotalHT "
                        "from Societes,Finance where (Societes.num = Finance.NumSoc)  and "
                        "Finance.TotalHT > parametre order by Finance.TotalHT")});
    Systeme::RepondeurEnregistreur repondeur(1);
    auto *f = Ecrans::Ecran<FormReporting>(FormReporting::Nom());
    QVERIFY(f);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QCOMPARE(f->windowTitle(), QStringLiteral("Exportation et édition"));
    QVERIFY(f->width() <= 1366 && f->height() <= 768);
    QVERIFY(!f->ConstructeurVisible());
    // No result yet: the page is not made; its place is kept, the white panel shows there.
    QVERIFY(!f->WebBrowser1->isVisible());
    const QRect place = f->WebBrowser1->geometry();
    QVERIFY(!place.isEmpty());
    QVERIFY(f->CadreBlanc1->isVisible() && f->CadreBlanc1->geometry().contains(place));
    for (const QWidget *w : f->WebBrowser1->findChildren<QWidget *>())
      QVERIFY2(!w->inherits("QWebEngineView"), w->metaObject()->className());
    // The tree: one group for the companies, one for the events.
    QCOMPARE(f->TreeView1->topLevelItemCount(), 3);
    QCOMPARE(f->TreeView1->topLevelItem(0)->text(0), QStringLiteral("SOCIÉTÉS"));
    QCOMPARE(f->TreeView1->topLevelItem(0)->childCount(), 2);
    QCOMPARE(f->TreeView1->topLevelItem(1)->text(0), QStringLiteral("ÉVÉNEMENTS"));

    // A saved report chosen: it loads into the builder and runs with an empty value.
    QVERIFY(cliquerNoeud(f->TreeView1, QStringLiteral("Sociétés d'une ville")));
    ATTENDRE_RAPPORT(f);
    QCOMPARE(f->TitreReq->text(), QStringLiteral("Sociétés d'une ville"));
    // Shown by its caption, the table keeps its name for the statement.
    QCOMPARE(f->Table1->text(), QStringLiteral("Sociétés"));
    QCOMPARE(f->Etat().table1, QStringLiteral("Societes"));
    QCOMPARE(f->ChampCond1->text(), QStringLiteral("Ville"));
    QCOMPARE(f->LParam->text(), QStringLiteral("Ville"));
    QVERIFY(f->Resultat().erreur.isEmpty());
    QVERIFY(f->Resultat().tableau.lignes.isEmpty());
    // The first result shows the page, in the place kept for it.
    QVERIFY(f->WebBrowser1->isVisible());
    QCOMPARE(f->WebBrowser1->geometry(), place);
    // The value typed, Enter: the rows of that town, the page written with its names escaped.
    saisir(f->Param, QStringLiteral("Lyon"));
    QTest::keyClick(f->Param, Qt::Key_Return);
    ATTENDRE_RAPPORT(f);
    QCOMPARE(premiereColonne(*f), QStringList({QStringLiteral("L'Atelier <Bleu> & Co"),
                                               QStringLiteral("Lyonnaise des Bois")}));
    QString page = pageEcrite();
    QVERIFY(page.contains(QStringLiteral("Reporting. Sociétés d&#39;une ville")));
    QVERIFY(page.contains(QStringLiteral(">L&#39;Atelier &lt;Bleu&gt; &amp; Co</A>")));
    // The window's browser shows that page (the text asked for again until it has come).
    const QString montre =
        Support::attendreTextePage(f->WebBrowser1, QStringLiteral("Lyonnaise des Bois"), 15000);
    QVERIFY2(montre.contains(QStringLiteral("Lyonnaise des Bois")), qPrintable(montre));
    Support::photo(f, QStringLiteral("formreporting-resultat") + Support::suffixe());

    // A text with an apostrophe, through "Ok".
    QVERIFY(cliquerNoeud(f->TreeView1, QStringLiteral("Liste des sociétés par responsable")));
    ATTENDRE_RAPPORT(f);
    QCOMPARE(f->ChampCond1->text(), QStringLiteral("Propriétaire"));
    QCOMPARE(f->Etat().champCond1, QStringLiteral("Proprietaire"));
    saisir(f->Param, QStringLiteral("Cla"));
    cliquer(f->ValiderSaisie);
    ATTENDRE_RAPPORT(f);
    QCOMPARE(f->Resultat().tableau.lignes.size(), 1);
    // A date, pre-filled five days back by the prompt, then typed.
    QVERIFY(cliquerNoeud(f->TreeView1, QStringLiteral("Actions depuis le")));
    ATTENDRE_RAPPORT(f);
    QCOMPARE(f->Param->text(), QStringLiteral("11/03/2026"));
    QCOMPARE(f->Resultat().tableau.lignes.size(), 0);
    // Typed over at once (the box keeps the focus the click gave it): the date replaces the
    // pre-filled one, not appended to it.
    QTest::keyClicks(f->Param, QStringLiteral("01/03/2026"));
    QCOMPARE(f->Param->text(), QStringLiteral("01/03/2026"));
    saisir(f->Param, QStringLiteral("01/03/2026"));
    cliquer(f->ValiderSaisie);
    ATTENDRE_RAPPORT(f);
    QCOMPARE(f->Resultat().tableau.lignes.size(), 2);
    QCOMPARE(f->Resultat().numSoc, QList<qint64>({g.atelier, g.lyon}));
    // A number; a value that is not one is told on the page.
    QVERIFY(cliquerNoeud(f->TreeView1, QStringLiteral("Gros montants")));
    ATTENDRE_RAPPORT(f);
    saisir(f->Param, QStringLiteral("1000"));
    cliquer(f->ValiderSaisie);
    ATTENDRE_RAPPORT(f);
    QCOMPARE(premiereColonne(*f), QStringList({QStringLiteral("L'Atelier <Bleu> & Co"),
                                               QStringLiteral("Nord Transports")}));
    // Exported with the value bound: only those rows in the file.
    f->Label6->click();
    const QString csv =
        Systeme::LireTexte(QDir(Plateforme::DossierTemp()).filePath(QStringLiteral("Quelvar.csv")));
    QVERIFY(csv.contains(QStringLiteral("Nord Transports;")));
    QVERIFY(!csv.contains(QStringLiteral("Lyonnaise des Bois")));
    // "Export vers un tableur" exports the same rows, the value typed bound: never the rows
    // of a trial value while the report shows others.
    QFile::remove(QDir(Plateforme::DossierTemp()).filePath(QStringLiteral("Quelvar.csv")));
    f->Label3->click();
    const QString tableur =
        Systeme::LireTexte(QDir(Plateforme::DossierTemp()).filePath(QStringLiteral("Quelvar.csv")));
    QVERIFY2(tableur.contains(QStringLiteral("Nord Transports;")), qPrintable(tableur));
    QVERIFY(!tableur.contains(QStringLiteral("Lyonnaise des Bois")));
    // Without a value, the statement as it stands: its placeholder takes the trial value 1.
    saisir(f->Param, QString());
    f->Label3->click();
    QVERIFY(
        Systeme::LireTexte(QDir(Plateforme::DossierTemp()).filePath(QStringLiteral("Quelvar.csv")))
            .contains(QStringLiteral("Lyonnaise des Bois;")));
    saisir(f->Param, QStringLiteral("mille"));
    cliquer(f->ValiderSaisie);
    ATTENDRE_RAPPORT(f);
    QVERIFY(f->Resultat().erreur.contains(QStringLiteral("n'est pas un nombre")));
    QVERIFY(pageEcrite().contains(QStringLiteral("n&#39;est pas un nombre")));

    // A company name clicked in the page: its card; the result's companies in the list.
    saisir(f->Param, QStringLiteral("1000"));
    cliquer(f->ValiderSaisie);
    ATTENDRE_RAPPORT(f);
    emit f->WebBrowser1->Marqueur(QStringLiteral("L'Atelier <Bleu> & Co"));
    auto *societes =
        qobject_cast<FausseFicheSocietes *>(Ecrans::SiCharge(ModEvenements::Vues::ecranSocietes()));
    QVERIFY(societes);
    QCOMPARE(societes->montrees, QList<qint64>{g.atelier});
    QCOMPARE(principale().EcranEnCours, QStringLiteral("0"));
    emit f->WebBrowser1->Marqueur(QStringLiteral("Personne"));
    QCOMPARE(societes->montrees.size(), 1);
    f->Label5->click();
    QCOMPARE(societes->listes, 1);
    QCOMPARE(principale().FiltreCourant.sql(), QStringLiteral("Societes.Num IN (?,?)"));
    QCOMPARE(principale().FiltreCourant.valeurs(), QVariantList({g.atelier, g.nord}));

    // The result sent by mail: subject and body handed to the composer.
    f->LabelEmail->click();
    auto *composeur =
        qobject_cast<FauxComposeur *>(Ecrans::SiCharge(QStringLiteral("FormEnvoiMail")));
    QVERIFY(composeur);
    QCOMPARE(composeur->sujet, QStringLiteral("Gros montants"));
    QVERIFY(composeur->corps.contains(QStringLiteral("Nord Transports")));

    // A statement that is not one SELECT, submitted: refused, nothing written.
    repondeur.vider();
    ImageActionsCliquer(f, 1);
    QVERIFY(f->ConstructeurVisible());
    f->Requete->setPlainText(QStringLiteral("select * from Societes; drop table Finance"));
    cliquer(f->Soumettre);
    ATTENDRE_RAPPORT(f);
    QCOMPARE(repondeur.dernier(), kMessageSelectSeul);
    f->Requete->setPlainText(QStringLiteral("delete from Finance"));
    cliquer(f->Soumettre);
    ATTENDRE_RAPPORT(f);
    QCOMPARE(repondeur.dernier(), QStringLiteral("Requête non autorisée"));
    QCOMPARE(BancRequetes::nombre("Finance"), 3);
    // A column the base does not know: the trial run, made by the worker, tells it.
    f->Requete->setPlainText(QStringLiteral("select Inconnue from Societes"));
    cliquer(f->Soumettre);
    ATTENDRE_RAPPORT(f);
    QVERIFY2(repondeur.dernier().startsWith(QStringLiteral("Erreur de syntaxe dans la requête : ")),
             qPrintable(repondeur.dernier()));
    QVERIFY(repondeur.dernier().contains(QStringLiteral("Inconnue")));

    // Without the export right: no run, no print. The query typed above is not the library's:
    // choosing another one asks first ("Non": it is dropped).
    BancRequetes::droitExport(false);
    repondeur.vider();
    repondeur.repondre({2});
    QVERIFY(cliquerNoeud(f->TreeView1, QStringLiteral("Gros montants")));
    ATTENDRE_RAPPORT(f);
    QCOMPARE(repondeur.textes().first(), QStringLiteral("Enregistrer les modifications ?"));
    QCOMPARE(repondeur.dernier(), kMessageHabilitations);
    QVERIFY(f->Resultat().tableau.lignes.isEmpty());
    repondeur.vider();
    bool apercu = false;
    FormReporting::Apercu() = [&apercu](PageWeb &) { return apercu = true; };
    f->LabelImprimer->click();
    QCOMPARE(repondeur.dernier(), kMessageHabilitations);
    QVERIFY(!apercu);
    BancRequetes::droitExport(true);
    f->LabelImprimer->click();
    QVERIFY(apercu);
    FormReporting::Apercu() = [](PageWeb &p) { return p.ApercuAvantImpression(); };
  }

  // A user of a service sees on screen only the companies of his service; "Exporter" and
  // "Export vers un tableur" write those same rows, never the others'.
  void exportRestreint_data() { Support::moteurs_data(); }
  void exportRestreint() {
    BancRequetes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    BancRequetes::semer();  // Claire owns "Dupont SA", the user Paul the others
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    const auto retablir =
        qScopeGuard([] { Parametres::FixerValeur(QStringLiteral("MonService"), QString()); });
    ecrireBibliotheque(
        {QStringLiteral("Sociétés d'une ville;Ville;Select RaisonSociale, Ville "
                        "from societes where Ville <> 'parametre' order by "
                        "RaisonSociale")});
    Systeme::RepondeurEnregistreur repondeur(1);
    auto *f = Ecrans::Ecran<FormReporting>(FormReporting::Nom());
    QVERIFY(f);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QVERIFY(cliquerNoeud(f->TreeView1, QStringLiteral("Sociétés d'une ville")));
    ATTENDRE_RAPPORT(f);
    saisir(f->Param, QStringLiteral("Nulle part"));
    cliquer(f->ValiderSaisie);
    ATTENDRE_RAPPORT(f);
    const QStringList ecran = premiereColonne(*f);
    QCOMPARE(ecran, QStringList({QStringLiteral("L'Atelier <Bleu> & Co"),
                                 QStringLiteral("Lyonnaise des Bois"),
                                 QStringLiteral("Nord Transports")}));
    const QString fichier = QDir(Plateforme::DossierTemp()).filePath(QStringLiteral("Quelvar.csv"));
    for (QToolButton *l : {f->Label6, f->Label3}) {
      QFile::remove(fichier);
      l->click();
      const QString csv = Systeme::LireTexte(fichier);
      for (const QString &nom : ecran)
        QVERIFY2(csv.contains(nom + QLatin1Char(';')), qPrintable(csv));
      QVERIFY2(!csv.contains(QStringLiteral("Dupont SA")), qPrintable(csv));
    }
    // The administrator lifts the restriction: the report shown runs again and names all.
    principale().Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;0;0;0;");
    emit Portail::SuiviDroits::instance().VisibiliteChangee();
    QTRY_VERIFY(premiereColonne(*f).contains(QStringLiteral("Dupont SA")));
    ATTENDRE_RAPPORT(f);
    QCOMPARE(premiereColonne(*f).size(), 4);
  }

  // Many statements in a row by a restricted user, typed and submitted, then run: each reads
  // on a connection of the worker's own; nothing of the shared handle is asked from there (Qt
  // says so when it is, and the handle was once opened again under its owner's feet). A
  // refused statement is said as refused, no syntax error.
  void requetesEnSerie_data() { Support::moteurs_data(); }
  void requetesEnSerie() {
    BancRequetes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    BancRequetes::semer();  // Claire owns "Dupont SA", the user Paul the others
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    const auto retablir =
        qScopeGuard([] { Parametres::FixerValeur(QStringLiteral("MonService"), QString()); });
    static QStringList horsDuFil;
    static QtMessageHandler precedent = nullptr;
    horsDuFil.clear();
    precedent = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &contexte, const QString &message) {
          if (message.contains(QLatin1String("does not belong to the calling thread")) ||
              message.contains(QLatin1String("hors du fil")) ||
              message.contains(QLatin1String("is still in use")))
            horsDuFil << message;
          if (precedent) precedent(type, contexte, message);
        });
    const auto remettre = qScopeGuard([] { qInstallMessageHandler(precedent); });
    ecrireBibliotheque(
        {QStringLiteral("Villes;Ville;select RaisonSociale from Societes where "
                        "Ville <> 'parametre' order by RaisonSociale")});
    Systeme::RepondeurEnregistreur repondeur(1);
    auto *f = Ecrans::Ecran<FormReporting>(FormReporting::Nom());
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QVERIFY(cliquerNoeud(f->TreeView1, QStringLiteral("Villes")));
    ATTENDRE_RAPPORT(f);
    ImageActionsCliquer(f, 1);
    const QStringList visibles{QStringLiteral("L'Atelier <Bleu> & Co"),
                               QStringLiteral("Lyonnaise des Bois"),
                               QStringLiteral("Nord Transports")};
    for (int i = 0; i < 30; ++i) {
      repondeur.vider();
      const bool soumise = i % 2 == 0;
      f->Requete->setPlainText(
          QStringLiteral("select RaisonSociale from Societes where Num > %1 order by "
                         "RaisonSociale")
              .arg(-i));
      cliquer(soumise ? f->Soumettre : f->ValiderSaisie);
      ATTENDRE_RAPPORT(f);
      QVERIFY2(repondeur.nombre() == 0, qPrintable(repondeur.textes().join(u'|')));
      QVERIFY2(f->Resultat().erreur.isEmpty(), qPrintable(f->Resultat().erreur));
      QCOMPARE(premiereColonne(*f), visibles);
    }
    // Refused by the reader of its tokens, submitted then run: the refusal alone.
    f->Requete->setPlainText(QStringLiteral("select load_file('/etc/passwd') as x"));
    repondeur.vider();
    cliquer(f->Soumettre);
    ATTENDRE_RAPPORT(f);
    QVERIFY2(repondeur.dernier().startsWith(QStringLiteral("Requête non autorisée : ")),
             qPrintable(repondeur.dernier()));
    cliquer(f->ValiderSaisie);
    ATTENDRE_RAPPORT(f);
    QVERIFY2(f->Resultat().erreur.startsWith(QStringLiteral("Requête non autorisée : ")),
             qPrintable(f->Resultat().erreur));
    QTRY_COMPARE_WITH_TIMEOUT(FormReporting::TravauxEnCours(), 0, 180000);
    QVERIFY2(horsDuFil.isEmpty(), qPrintable(horsDuFil.join(u'\n')));
  }

  // "Ouvrir dans Excel" when the spreadsheet ends at once with an error (and the desktop has
  // no other program for the page): the page is not counted as opened; the user is offered to
  // keep it and told where it went.
  void ouvrirDansExcel_data() { Support::moteurs_data(); }
  void ouvrirDansExcel() {
    BancRequetes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    BancRequetes::semer();
    ecrireBibliotheque(
        {QStringLiteral("Sociétés d'une ville;Ville;Select RaisonSociale, Ville "
                        "from societes where Ville = 'parametre' order by "
                        "RaisonSociale")});
    Systeme::RepondeurEnregistreur repondeur;
    auto *f = Ecrans::Ecran<FormReporting>(FormReporting::Nom());
    QVERIFY(f);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QVERIFY(cliquerNoeud(f->TreeView1, QStringLiteral("Sociétés d'une ville")));
    ATTENDRE_RAPPORT(f);
    saisir(f->Param, QStringLiteral("Lyon"));
    cliquer(f->ValiderSaisie);
    ATTENDRE_RAPPORT(f);
    QVERIFY(pageEcrite().contains(QStringLiteral("Lyonnaise des Bois")));

    // A spreadsheet that refuses the file at once, a desktop opener that finds nothing else.
    const QString bin = QDir(Plateforme::DossierTemp()).filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    const QByteArray scripts[][2] = {
        {"soffice", "#!/bin/sh\necho \"Error: source file could not be loaded\" >&2\nexit 1\n"},
        {"xdg-open", "#!/bin/sh\nexit 3\n"}};
    for (const auto &[nom, corps] : scripts) {
      QFile script(bin + u'/' + QString::fromLatin1(nom));
      QVERIFY(script.open(QIODevice::WriteOnly) && script.write(corps) == corps.size());
      script.close();
      QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner));
    }
    const QByteArray ancien = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin));
    const QString choisi = QDir(Plateforme::DossierTemp()).filePath(QStringLiteral("rapport.html"));
    QStringList titres;
    Remise::EmplacementCopie.Lier([&](const QString &titre, const QString &) {
      titres << titre;
      return choisi;
    });
    f->Label9->click();
    qputenv("PATH", ancien);
    Remise::EmplacementCopie.Delier();
    QCOMPARE(titres, QStringList{Remise::kTitreCopie});
    QCOMPARE(repondeur.textes(),
             QStringList{Remise::TexteCopieEnregistree(ModImpression::CheminPage(), choisi)});
    QVERIFY(Systeme::LireTexte(choisi).contains(QStringLiteral("Lyonnaise des Bois")));
  }

  void construction_data() { Support::moteurs_data(); }
  void construction() {
    BancRequetes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    BancRequetes::semer();
    ecrireBibliotheque({QStringLiteral("Sociétés;;select RaisonSociale from Societes")});
    Systeme::RepondeurEnregistreur repondeur(1);
    auto *f = Ecrans::Ecran<FormReporting>(FormReporting::Nom());
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));

    // "Nouveau rapport": the builder uncovered and empty.
    f->ImageActions[0]->click();
    QVERIFY(f->ConstructeurVisible());
    QVERIFY(f->Requete->toPlainText().isEmpty());
    saisir(f->TitreReq, QStringLiteral("Contacts par ville"));
    // Two tables from the drop-down, a column of each.
    f->ImageLD[1]->click();
    QVERIFY(f->ListeTables->isVisible());
    QCOMPARE(f->ListeTables->count(), TablesConstructeur().size());
    // The tables by their French names, none by its name in the base.
    QStringList tables;
    for (int i = 0; i < f->ListeTables->count(); ++i) tables << f->ListeTables->item(i)->text();
    QCOMPARE(tables,
             QStringList({QStringLiteral("Sociétés"), QStringLiteral("Contacts"),
                          QStringLiteral("Événements"), QStringLiteral("Éléments financiers"),
                          QStringLiteral("Messages"), QStringLiteral("Campagnes"),
                          QStringLiteral("Utilisateurs"), QStringLiteral("Offres"),
                          QStringLiteral("Candidats"), QStringLiteral("Candidats des offres")}));
    QVERIFY(choisir(f->ListeTables, QStringLiteral("Sociétés")));
    QVERIFY(f->ListeTables->isHidden());
    QCOMPARE(f->Table1->text(), QStringLiteral("Sociétés"));
    QVERIFY(f->ListeChampsT1->count() > 20);
    f->ImageLD[2]->click();
    QVERIFY(choisir(f->ListeTables, QStringLiteral("Contacts")));
    QCOMPARE(f->Table2->text(), QStringLiteral("Contacts"));
    // The columns by their captions too.
    QVERIFY(!f->ListeChampsT2->findItems(QStringLiteral("Prénom"), Qt::MatchExactly).isEmpty());
    QVERIFY(f->ListeChampsT2->findItems(QStringLiteral("Prenom"), Qt::MatchExactly).isEmpty());
    QVERIFY(
        f->ListeChampsT1->findItems(QStringLiteral("RaisonSociale"), Qt::MatchExactly).isEmpty());
    QVERIFY(cocher(f->ListeChampsT1, QStringLiteral("Raison sociale")));
    QVERIFY(cocher(f->ListeChampsT2, QStringLiteral("Nom")));
    // The condition field from its drop-down, "Contient".
    f->ImageLD[3]->click();
    QVERIFY(f->ListeChamps->isVisible());
    QVERIFY(choisir(f->ListeChamps, QStringLiteral("Ville")));
    QCOMPARE(f->ChampCond1->text(), QStringLiteral("Ville"));
    QCOMPARE(f->LParam->text(), QStringLiteral("Ville"));
    QTest::mouseClick(f->Condition[3], Qt::LeftButton, {},
                      QPoint(6, f->Condition[3]->height() / 2));
    QCOMPARE(f->Requete->toPlainText(),
             QStringLiteral("Select Societes.RaisonSociale, Contacts.Nom from Societes,Contacts "
                            "where (Societes.num = Contacts.NumSoc)  and Societes.Ville like "
                            "'*parametre*'"));
    Support::photo(f, QStringLiteral("formreporting-constructeur") + Support::suffixe());

    // "Soumettre": checked, then run with the typed value.
    saisir(f->Param, QStringLiteral("Lyo"));
    cliquer(f->Soumettre);
    ATTENDRE_RAPPORT(f);
    QVERIFY2(repondeur.nombre() == 0, qPrintable(repondeur.dernier()));
    QStringList trouvees;
    for (const QVariantList &l : f->Resultat().tableau.lignes)
      trouvees << l.value(0).toString() + QStringLiteral(" / ") + l.value(1).toString();
    trouvees.sort();
    QCOMPARE(trouvees, QStringList({QStringLiteral("L'Atelier <Bleu> & Co / Martin"),
                                    QStringLiteral("Lyonnaise des Bois / Bernard")}));

    // "Enregistrer": a new title appends its three fields to the library.
    cliquer(f->Valider);
    QVERIFY2(repondeur.nombre() == 0, qPrintable(repondeur.dernier()));
    QStringList lignes = ChargerBibliotheque().lignes;
    QCOMPARE(lignes.size(), 2);
    QCOMPARE(lignes.at(1), QStringLiteral("Contacts par ville;Ville;") + f->Requete->toPlainText());
    QVERIFY(noeud(f->TreeView1, QStringLiteral("Contacts par ville")));
    // Saved again under the same title: the line rewritten in place with its nine fields.
    cliquer(f->Valider);
    lignes = ChargerBibliotheque().lignes;
    QCOMPARE(lignes.size(), 2);
    QCOMPARE(lignes.at(1).split(QLatin1Char(';')).size(), 9);
    QCOMPARE(lignes.at(1).section(QLatin1Char(';'), 4, 7),
             QStringLiteral("Societes;Contacts;Ville;"));
    // A title holding ";" is refused; an empty one too.
    saisir(f->TitreReq, QStringLiteral("A;B"));
    cliquer(f->Valider);
    QVERIFY(repondeur.dernier().startsWith(QStringLiteral("Le caractère « ; »")));
    f->TitreReq->clear();
    cliquer(f->Valider);
    QCOMPARE(repondeur.dernier(),
             QStringLiteral("Vous devez renseigner le titre de votre requete"));
    QCOMPARE(ChargerBibliotheque().lignes, lignes);

    // Chosen in the tree: read back into the builder, run; then deleted after confirmation. The
    // empty title left above is no saved query: "Non" drops it.
    repondeur.vider();
    repondeur.repondre({2});
    QVERIFY(cliquerNoeud(f->TreeView1, QStringLiteral("Contacts par ville")));
    ATTENDRE_RAPPORT(f);
    QCOMPARE(f->Table2->text(), QStringLiteral("Contacts"));
    QCOMPARE(
        f->ListeChampsT2->findItems(QStringLiteral("Nom"), Qt::MatchExactly).first()->checkState(),
        Qt::Checked);
    // Read back from the captions shown, the builder writes the statement with the base's names.
    QCOMPARE(f->Table1->text(), QStringLiteral("Sociétés"));
    QCOMPARE(f->Etat().champCond1, QStringLiteral("Ville"));
    {
      const QString sauvee = f->Requete->toPlainText();
      f->ConstruireRequete();
      QVERIFY2(f->Requete->toPlainText().startsWith(
                   QStringLiteral("Select Societes.RaisonSociale, Contacts.Nom from "
                                  "Societes,Contacts where (Societes.num = Contacts.NumSoc)  and "
                                  "Societes.Ville ")),
               qPrintable(f->Requete->toPlainText()));
      f->Requete->setPlainText(sauvee);
    }
    QCOMPARE(f->Resultat().tableau.lignes.size(), 3);  // every town: "**" matches them all
    repondeur.repondre({2});
    f->ImageActions[2]->click();
    QCOMPARE(repondeur.dernier(),
             QStringLiteral("Confirmez-vous la suppression de cette requête ?"));
    QCOMPARE(ChargerBibliotheque().lignes.size(), 2);
    f->ImageActions[2]->click();
    QCOMPARE(ChargerBibliotheque().lignes,
             QStringList{QStringLiteral("Sociétés;;select RaisonSociale from Societes")});
    QVERIFY(!noeud(f->TreeView1, QStringLiteral("Contacts par ville")));
    // Nothing chosen: modify and delete ask for a query first.
    f->ImageActions[0]->click();
    cliquer(f->ValiderSaisie);
    ATTENDRE_RAPPORT(f);
    QCOMPARE(repondeur.dernier(),
             QStringLiteral("Veuillez d'abord sélectionner une requête dans la liste."));
    f->ImageActions[2]->click();
    QCOMPARE(repondeur.dernier(), QStringLiteral("Veuillez d'abord sélectionner une requête"));
  }

  // A long result in pages; the report menu of a right click.
  void pages_data() { Support::moteurs_data(); }
  void pages() {
    BancRequetes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    {
      Sql::Transaction t;
      for (int i = 1; i <= kLignesParPage + 5; ++i)
        BancRequetes::societe(QStringLiteral("Société %1").arg(i, 5, 10, QLatin1Char('0')),
                              QStringLiteral("Nantes"), QStringLiteral("Pistes"));
      QVERIFY(t.valider());
    }
    ecrireBibliotheque(
        {QStringLiteral("Toutes;;select Num, RaisonSociale from Societes order by "
                        "RaisonSociale")});
    Systeme::RepondeurEnregistreur repondeur(1);
    auto *f = Ecrans::Ecran<FormReporting>(FormReporting::Nom());
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QTreeWidgetItem *n = noeud(f->TreeView1, QStringLiteral("Toutes"));
    QVERIFY(n);
    emit f->TreeView1->customContextMenuRequested(f->TreeView1->visualItemRect(n).center());
    ATTENDRE_RAPPORT(f);
    QCOMPARE(f->Resultat().tableau.lignes.size(), kLignesParPage + 5);
    QVERIFY(f->BarrePages->isVisible());
    QVERIFY(!f->Precedentes->isEnabled());
    QVERIFY(f->WebBrowser1->isEnabled());
    QCOMPARE(f->InfoPages->text(), QStringLiteral("Lignes 1 à 1000 sur 1005"));
    QVERIFY(!pageEcrite().contains(QStringLiteral("Société 01005")));
    Support::photo(f, QStringLiteral("formreporting-pages") + Support::suffixe());
    QTRY_VERIFY(f->MenuReporting->isVisible());
    f->MenuReporting->findChild<QAction *>(QStringLiteral("MenuReportingModif"))->trigger();
    f->MenuReporting->hide();
    QVERIFY(f->ConstructeurVisible());
    f->Suivantes->click();
    QCOMPARE(f->PageCourante(), 1);
    QVERIFY(pageEcrite().contains(QStringLiteral("Société 01005")));
    QVERIFY(pageEcrite().contains(QStringLiteral("Nombre d'occurrences : 5")));
    QVERIFY(!f->Suivantes->isEnabled());
    f->Precedentes->click();
    QCOMPARE(f->PageCourante(), 0);
    QCOMPARE(repondeur.nombre(), 0);
  }

  // A slow statement runs in a worker: the window stays live and shows the run; "Arrêter"
  // drops its result, and a newer run wins over an older one still under way.
  void executionAsynchrone_data() { Support::moteurs_data(); }
  void executionAsynchrone() {
    BancRequetes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const bool maria = Support::moteurCourant() == Support::Moteur::MariaDB;
    if (!maria) {
      // SQLite: a cross join of three copies of a few hundred companies is counted slowly.
      Sql::Transaction t;
      for (int i = 1; i <= 400; ++i)
        BancRequetes::societe(QStringLiteral("Lente %1").arg(i), QStringLiteral("Brest"),
                              QStringLiteral("Pistes"));
      QVERIFY(t.valider());
    }
    BancRequetes::semer();
    const QString lente = maria ? QStringLiteral("select sleep(3) as Attente")
                                : QStringLiteral(
                                      "select count(*) as Attente from Societes a, Societes b, "
                                      "Societes c where a.Num + b.Num <> c.Num");
    ecrireBibliotheque(
        {QStringLiteral("Villes;Ville;select RaisonSociale from Societes where "
                        "Ville = 'parametre' order by RaisonSociale")});
    Systeme::RepondeurEnregistreur repondeur(1);
    auto *f = Ecrans::Ecran<FormReporting>(FormReporting::Nom());
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QVERIFY(cliquerNoeud(f->TreeView1, QStringLiteral("Villes")));
    saisir(f->Param, QStringLiteral("Lille"));
    cliquer(f->ValiderSaisie);
    ATTENDRE_RAPPORT(f);
    QCOMPARE(premiereColonne(*f), QStringList{QStringLiteral("Nord Transports")});
    QVERIFY(pageEcrite().contains(QStringLiteral("Nord Transports")));
    const QString villes = f->Requete->toPlainText();
    // The first run's worker ends just after its rows are shown.
    QTRY_COMPARE(FormReporting::TravauxEnCours(), 0);

    // A slow statement run: the click returns at once, the run is shown and can be stopped.
    f->Requete->setPlainText(lente);
    cliquer(f->ValiderSaisie);
    QVERIFY(f->RapportEnCours());
    QVERIFY(f->BarreExecution->isVisible());
    QVERIFY(f->Arreter->isVisible());
    QCOMPARE(FormReporting::TravauxEnCours(), 1);
    // A second click on the same run starts no second one.
    cliquer(f->ValiderSaisie);
    QVERIFY(f->RapportEnCours());
    QCOMPARE(FormReporting::TravauxEnCours(), 1);
    // The window answers meanwhile: typing reaches it, timers fire.
    saisir(f->TitreReq, QStringLiteral("Villes lentes"));
    QCOMPARE(f->TitreReq->text(), QStringLiteral("Villes lentes"));
    QTest::qWait(200);
    QVERIFY(f->RapportEnCours());
    Support::photo(f, QStringLiteral("formreporting-execution") + Support::suffixe());
    QTest::mouseClick(f->Arreter, Qt::LeftButton);
    QVERIFY(!f->RapportEnCours());
    QVERIFY(!f->BarreExecution->isVisible());
    // The worker ends later: its result is dropped, the former one kept with its page.
    QTRY_COMPARE_WITH_TIMEOUT(FormReporting::TravauxEnCours(), 0, 180000);
    QCoreApplication::processEvents();
    QCOMPARE(premiereColonne(*f), QStringList{QStringLiteral("Nord Transports")});
    QVERIFY(pageEcrite().contains(QStringLiteral("Nord Transports")));
    QVERIFY(!pageEcrite().contains(QStringLiteral("Attente")));

    // A newer run while the slow one is under way: only the newer result is shown.
    cliquer(f->ValiderSaisie);
    QVERIFY(f->RapportEnCours());
    f->Requete->setPlainText(villes);
    saisir(f->Param, QStringLiteral("Lyon"));
    cliquer(f->ValiderSaisie);
    ATTENDRE_RAPPORT(f);
    QTRY_COMPARE_WITH_TIMEOUT(FormReporting::TravauxEnCours(), 0, 180000);
    QCoreApplication::processEvents();
    QCOMPARE(premiereColonne(*f), QStringList({QStringLiteral("L'Atelier <Bleu> & Co"),
                                               QStringLiteral("Lyonnaise des Bois")}));
    QVERIFY(!pageEcrite().contains(QStringLiteral("Attente")));

    // Left to end, the slow run gives its row.
    f->Requete->setPlainText(lente);
    cliquer(f->ValiderSaisie);
    ATTENDRE_RAPPORT(f);
    QVERIFY2(f->Resultat().erreur.isEmpty(), qPrintable(f->Resultat().erreur));
    QCOMPARE(f->Resultat().tableau.lignes.size(), 1);
    QVERIFY(pageEcrite().contains(QStringLiteral("Attente")));
    QCOMPARE(repondeur.nombre(), 0);
  }

  void reinitialisation_data() { Support::moteurs_data(); }
  void reinitialisation() {
    BancRequetes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    ecrireBibliotheque({QStringLiteral("Ancienne;;select 1 from Societes")});
    Support::ServeurWeb web;
    QVERIFY(web.repondre(QStringLiteral("/listerequetes.txt"),
                         {200,
                          "text/plain; charset=utf-8",
                          QByteArray("Nouvelle;;select Nom from CV\r\nAutre;;select 1 from AO\r\n"),
                          {},
                          {}}));
    QVERIFY(web.repondre(QStringLiteral("/absente.txt"), {404, "text/plain", "non", {}, {}}));
    Systeme::RepondeurEnregistreur repondeur(1);
    auto *f = Ecrans::Ecran<FormReporting>(FormReporting::Nom());
    f->show();
    // A failed download keeps the library and says so.
    Parametres::FixerValeur(QStringLiteral("AdresseRequetes"),
                            web.url(QStringLiteral("/absente.txt")));
    f->ImageActions[3]->click();
    QTRY_VERIFY(repondeur.nombre() == 2);
    QVERIFY(repondeur.textes().first().startsWith(QStringLiteral("Cette opération effectue")));
    QVERIFY(
        repondeur.dernier().startsWith(QStringLiteral("La liste des requêtes n'a pu être "
                                                      "téléchargée (le serveur a répondu 404)")));
    QCOMPARE(ChargerBibliotheque().lignes,
             QStringList{QStringLiteral("Ancienne;;select 1 from Societes")});
    // Not confirmed: nothing asked of the server.
    const int demandes = int(web.requetes().size());
    repondeur.repondre({2});
    f->ImageActions[3]->click();
    QTest::qWait(50);
    QCOMPARE(int(web.requetes().size()), demandes);
    // The published list replaces the library.
    Parametres::FixerValeur(QStringLiteral("AdresseRequetes"),
                            web.url(QStringLiteral("/listerequetes.txt")));
    repondeur.vider();
    f->ImageActions[3]->click();
    QTRY_COMPARE(f->Lignes().size(), 2);
    QCOMPARE(ChargerBibliotheque().lignes,
             QStringList({QStringLiteral("Nouvelle;;select Nom from CV"),
                          QStringLiteral("Autre;;select 1 from AO")}));
    QVERIFY(noeud(f->TreeView1, QStringLiteral("CANDIDATS")));
    QVERIFY(noeud(f->TreeView1, QStringLiteral("POSTES À POURVOIR")));
    QCOMPARE(repondeur.nombre(), 1);
  }

 private:
  static void ImageActionsCliquer(FormReporting *f, int i) { f->ImageActions[size_t(i)]->click(); }
};

QTEST_MAIN(TstFormReporting)
#include "tst_formreporting.moc"
