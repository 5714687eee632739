// The company card's lower panels driven on the company screen over a seeded base: each tab
// without a company, the finance list in its two layouts and the quick entry (rows, event,
// journal, processes, refusals, a refused second write), the finance window handed a
// document, the links listed and opened for each placeholder, the value list of the first
// custom field (activity list and a custom file), and the processes panel (explanations,
// double clicks, manual run). With TAMSROW_TEST_SHOTS set, the panels are saved as pictures.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QtTest>

#include "common/ecrans.h"
#include "common/encodage.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/documentssociete.h"
#include "companies/fichesociete.h"
#include "companies/financesociete.h"
#include "companies/formsocietes.h"
#include "companies/liensfiche.h"
#include "companies/panneaudocuments.h"
#include "companies/panneaufinance.h"
#include "companies/panneauliens.h"
#include "companies/panneauopportunites.h"
#include "companies/processussociete.h"
#include "companies/suivisociete.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/processus.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "ui/controles.h"
#include "ui/pageweb.h"

namespace {

// The company screen.
using Ecran = FormProspect;
// The name under which the company screen is asked for, both when ecran() obtains it and when a
// test calls one of its methods by name through Ecrans::AppelerEcran. It has to match the name the
// application registers, or Obtenir yields nothing usable and ecran() returns null.
const QString kEcran = QStringLiteral("FormProspect");

// Engine of the running test row, set first thing by ouvrir(). It sits outside the test class
// because photoPanneau() is a free function and needs it for the picture's suffix.
Support::Moteur g_moteurPanneaux = Support::Moteur::SQLite;

// Puts the engine's suffix on the name, so the pictures of the same panel taken under SQLite and
// under MariaDB do not overwrite each other.
void photoPanneau(QWidget *w, const QString &nom) {
  Support::photo(w, QStringLiteral("panneaux-") + nom + Support::suffixe(g_moteurPanneaux));
}

// The event card and the offer window: what they were asked to show.
class ActionPanneaux : public QWidget {
  Q_OBJECT
 public:
  // Static, so a test can read what was asked without holding the widget, which the screen
  // registry creates through the factory given in ouvrir(). The list outlives each instance, which
  // is why ouvrir() empties it. Each pair is the event's number, then the company's.
  static inline QList<QPair<qint64, qint64>> affiches;
  Q_INVOKABLE void AfficherItem(qint64 num, qint64 numSoc) { affiches << qMakePair(num, numSoc); }
};

// Same device as ActionPanneaux for the offer window: the method is invokable so that it can be
// reached by name through Qt's meta-object system, and it records the number instead of showing
// anything.
class OffrePanneaux : public QWidget {
  Q_OBJECT
 public:
  static inline QList<qint64> affiches;
  Q_INVOKABLE void AfficherAO(qint64 num) { affiches << num; }
};

// One recorded call to the process launcher, its fields in the order of the launcher's arguments;
// the hook in ouvrir() fills it by position, so reordering the fields would mix up the two
// numbers.
struct Lancement {
  int declencheur;
  qint64 numSoc, numContact;
  QString valeur;
};

// Inserts a company and returns what Sql::inserer gives back, which the tests use as the row's
// Num. The name and the category are put in last, so they win over the same keys in autres: a test
// cannot choose another category through that map.
qint64 societe(const QString &nom, const QVariantMap &autres = {}) {
  QVariantMap c = autres;
  c.insert(QStringLiteral("RaisonSociale"), nom);
  c.insert(QStringLiteral("Categorie"), QStringLiteral("Clients"));
  return Sql::inserer(QStringLiteral("Societes"), c);
}

// Reads the items from top to bottom, so a comparison with the result checks the order of the list
// as well as its contents.
QStringList textes(QListWidget *l) {
  QStringList t;
  for (int i = 0; i < l->count(); ++i) t << l->item(i)->text();
  return t;
}

}  // namespace

// QtTest runs the test functions and their data rows on a single instance, so the members carry
// over from one run to the next: ouvrir() resets them and cleanup() unbinds the hooks that point
// at them. m_base is declared after m_env and is therefore destroyed before it, the same order as
// in ouvrir() and cleanup().
class TstPanneauxFiche : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  QList<Lancement> m_lancements;
  QStringList m_log;
  QList<QUrl> m_ouvertes;

  // Starts a test from nothing: a new environment, a new base on the given engine, the default
  // settings, the user "paul" and recording hooks in place of the real launcher, log and link
  // opener. It returns whether the base opened, so callers wrap it in QVERIFY2 with the base's
  // error text. It must come before ecran(), since the screens registered here have to be in place
  // when the panels ask for them.
  bool ouvrir(Support::Moteur moteur) {
    g_moteurPanneaux = moteur;
    // The old base goes before the old environment, and the new ones are built in the opposite
    // order. Assigning a new environment straight away would destroy the old one while the old
    // base still exists.
    m_base.reset();
    m_env.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(moteur);
    Parametres::InitialiserDefauts();
    principale().Utilisateur = QStringLiteral("paul");
    // An empty rights string lets the actions of these tests through. Otherwise it is a list
    // separated by semicolons and counted from 0: "1;1;0" has a 0 at position 2 and blocks the
    // finance entry.
    principale().Droits.clear();
    principale().NbProcessus = QStringLiteral("0");
    // Whatever an earlier row recorded must go, or counts such as "one launch" or "one address
    // opened" would include it.
    m_lancements.clear();
    m_log.clear();
    m_ouvertes.clear();
    ActionPanneaux::affiches.clear();
    OffrePanneaux::affiches.clear();
    // The hooks below capture this and write into the members, so they are valid for as long as
    // the test object lives; cleanup() unbinds them after each row.
    ModProcessus::LancerProcessus.Lier([this](int d, qint64 s, qint64 c, const QString &v) {
      m_lancements.append({d, s, c, v});
    });
    ReglesFiche::EcrireLog.Lier([this](const QString &t) { m_log << t; });
    // Stands in for the finance folder's sequences.
    FinanceSociete::ProchainNumero.Lier([](QSqlDatabase, bool avoir) { return avoir ? 7 : 42; });
    // Answers true, as if the address had been opened, so the panels follow their normal path
    // without a browser starting during the tests.
    LiensFiche::DefinirOuvreur([this](const QUrl &u) {
      m_ouvertes << u;
      return true;
    });
    // Takes over the names of the event card and the offer window. A panel that opens either one
    // gets a recorder, and the test then reads the numbers from its static list.
    Ecrans::Enregistrer(QStringLiteral("FormAction"), [] { return new ActionPanneaux; });
    Ecrans::Enregistrer(QStringLiteral("FormAO"), [] { return new OffrePanneaux; });
    return m_base->ouverte();
  }

  // Obtains the company screen at a given width in pixels. The width matters to several tests:
  // 1350 gives the wide finance list, 1100 the narrow one. The size is set before the first show
  // so that the panels are laid out once at the wanted width. Returns null if the registered
  // screen is not of the expected class. ouvrir() has to run first.
  static Ecran *ecran(int largeur = 1350) {
    Societes::EnregistrerEcrans();
    auto *f = qobject_cast<Ecran *>(Ecrans::Obtenir(kEcran));
    if (!f) return nullptr;
    f->resize(largeur, 700);
    f->show();
    // Stopped so that the card's timer cannot fire in the middle of a test and change what is
    // being checked.
    f->Carte->Timer1->stop();
    return f;
  }

  // Shows a company and ends the card's animation at once, so that visibility, positions and
  // pictures are read in their final state rather than partway through.
  static void montrer(Ecran *f, qint64 num) {
    f->AfficherItem(num);
    f->Carte->FinirAnimation();
  }

  // Clicks at the centre of the widget. It does not suit the lists: their items receive the mouse
  // through the viewport, so those clicks are sent to viewport() at the item's rectangle.
  static void clic(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

  // Reads the row back from the base, so the checks bear on what was stored and not on what the
  // list shows.
  static QVariantMap ligneFinance(qint64 num) {
    return Sql::ligne(QStringLiteral("SELECT * FROM Finance WHERE Num = ?"), {num});
  }

 private slots:
  // Called by QtTest after each data row, including one that failed halfway. The screens are
  // unloaded first, while the hooks and the base they may use still exist. The hooks then go
  // because some of them refer to locals of the finished test: the launchers set in documents()
  // and the input set in processus() capture variables that no longer exist by now. The base and
  // the environment come last.
  void cleanup() {
    Ecrans::DechargerTout();
    ModProcessus::LancerProcessus.Delier();
    ReglesFiche::EcrireLog.Delier();
    LiensFiche::DefinirOuvreur(nullptr);
    DocumentsSociete::LanceursParDefaut();
    Ecran::DefinirSaisie(nullptr);
    m_base.reset();
    m_env.reset();
  }

  // --- tabs without a company -------------------------------------------------------------

  // An empty base: the home screen comes to the front with its message; a base with
  // companies but none shown: "Veuillez sélectionner un contact". No panel opens.
  void sansSociete_data() { Support::moteurs_data(); }
  // Works in two stages on one screen: first with no company in the base, then with one in the
  // list but none shown. The tabs are driven by emitting their Click signal, and the four of them
  // must give the same answer at each stage.
  void sansSociete() {
    QVERIFY2(ouvrir(Support::moteurCourant()), m_base->erreur());
    Ecran *f = ecran();
    f->InitListe();
    Systeme::RepondeurEnregistreur messages;
    FicheSociete *c = f->Carte;
    for (BoutonZel *b : {c->BoutonZel1, c->BoutonFinance, c->BoutonAutre, c->Opportunites}) {
      // The home screen is unloaded and the recorded messages dropped before each tab. Otherwise
      // the first tab's result would still be there and the checks would pass for the three others
      // even if they did nothing.
      Ecrans::Decharger(QStringLiteral("FormAccueil"));
      messages.vider();
      emit b->Click();
      QCOMPARE(messages.textes(),
               QStringList{QStringLiteral(
                   "Votre base est vide. Les liens présents dans l'assistant vous permettent de "
                   "lancer les fonctions d'alimentation de la base.")});
      QVERIFY(Ecrans::EstCharge(QStringLiteral("FormAccueil")));
      // The panel of custom fields is the one shown by default; its staying visible proves that
      // the refused tab did not replace it.
      QVERIFY(c->CadreAutres->isVisible());
    }
    // One company is enough to leave the empty-base case. It is inserted behind the screen's back,
    // so InitListe must run again for the list to see it. AfficherItem is not called, which leaves
    // no company selected.
    societe(QStringLiteral("Azur"));
    f->InitListe();
    QVERIFY(f->liste->topLevelItemCount() > 0);
    for (BoutonZel *b : {c->BoutonZel1, c->BoutonFinance, c->BoutonAutre, c->Opportunites}) {
      messages.vider();
      emit b->Click();
      QCOMPARE(messages.textes(), QStringList{QStringLiteral("Veuillez sélectionner un contact")});
      QVERIFY(c->CadreAutres->isVisible());
    }
    // The new document and the value list have their own messages.
    messages.vider();
    // The messages of both clicks pile up in the same recorder, so the comparison also fixes their
    // order: the finance message first, then the value list's.
    clic(f->Finance->NouvelElementFinancier);
    clic(c->Image15);
    QCOMPARE(messages.textes(),
             (QStringList{QStringLiteral("Veuillez sélectionner une société"),
                          QStringLiteral("Veuillez d'abord sélectionner une société")}));
  }

  // --- documents ---------------------------------------------------------------------------

  // Add, open and delete through the panel and its page: folder mode on both engines, blob
  // mode on MariaDB.
  void documents_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("blob");
    QTest::newRow("sqlite dossier") << Support::Moteur::SQLite << false;
    QTest::newRow("mariadb dossier") << Support::Moteur::MariaDB << false;
    QTest::newRow("mariadb blob") << Support::Moteur::MariaDB << true;
  }
  // Follows one set of files through the panel's ways in (dialog, drop, page link, paste, main
  // window's menu) and out (open, delete), with the same expectations in folder and blob mode. The
  // steps depend on each other: each count or list assumes what the earlier steps added or
  // removed.
  void documents() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, blob);
    QVERIFY2(ouvrir(moteur), m_base->erreur());
    // A path holding "(MySQL)" is what puts the documents in blob mode here, as the next check
    // confirms. The row "mariadb dossier" leaves the path alone and expects folder mode, so the
    // engine by itself does not decide.
    if (blob) principale().ODBCcheminPJ = m_base->dossier() + QStringLiteral("/pj(MySQL)");
    QCOMPARE(ModFicODBC::EstModeMySQL(), blob);
    const qint64 azur = societe(QStringLiteral("Azur"));
    const qint64 bleu = societe(QStringLiteral("Bleu"));
    const QString source = m_env->nouveauDossier(QStringLiteral("depot"));
    // Writes a file whose content is its own name, so that reading an opened document back tells
    // which one it was. An empty path comes back if the write fails.
    const auto fichier = [&source](const QString &nom) {
      const QString f = source + QLatin1Char('/') + nom;
      return Systeme::EcrireTexte(f, nom) ? f : QString();
    };
    const QString lettre = fichier(QStringLiteral("lettre.doc"));
    const QString devis = fichier(QStringLiteral("devis été.pdf"));
    const QString note = fichier(QStringLiteral("<b>note.txt"));
    const QString photo = fichier(QStringLiteral("photo.jpg"));
    QStringList choix, ouverts, dossiers;
    DocumentsSociete::Lanceurs &l = DocumentsSociete::lanceurs();
    // Hands over the chosen files once and leaves the list empty. A dialog opened without a fresh
    // choice thus behaves like a cancelled one instead of adding the previous files again.
    l.choisirFichiers = [&choix](const QString &, bool) { return std::exchange(choix, {}); };
    l.ouvrir = [&ouverts](const QString &c) {
      ouverts << c;
      return true;
    };
    l.ouvrirDossier = [&dossiers](const QString &d) {
      dossiers << d;
      return true;
    };
    // Names of Azur's documents, from the folder or from the Documents table according to the
    // mode. It reads them again at each call and stays tied to Azur whichever company is on
    // screen, which the last steps rely on.
    const auto noms = [blob, azur]() {
      if (!blob) return PiecesJointes::DocumentsDuDossier(PiecesJointes::DossierSociete(azur));
      QStringList n;
      for (const QVariantMap &r :
           Sql::lignes(QStringLiteral("SELECT NomDocument FROM Documents WHERE NumSoc = ? "
                                      "ORDER BY NomDocument"),
                       {azur}))
        n << r.value(QStringLiteral("NomDocument")).toString();
      return n;
    };
    const QString pagePJ = ModFicODBC::FichierPagePJ(ModFicODBC::PagePJ::Societe);
    // Reads the page file from disk at each call, since the panel rewrites it after an addition, a
    // deletion or a change of company.
    const auto page = [&pagePJ] { return Systeme::LireTexte(pagePJ); };

    Ecran *f = ecran();
    montrer(f, azur);
    PanneauDocuments *d = f->Documents;
    QVERIFY(!d->Navigateur);  // no browser before the tab is used
    emit f->Carte->BoutonZel1->Click();
    QVERIFY(d->Navigateur);
    for (QWidget *p : {f->Carte->CadreAutres, f->Carte->CadreFinance, f->Carte->CadreLiens,
                       f->Carte->CadreOpportunites})
      QVERIFY(!p->isVisible());
    QVERIFY(d->AjoutPJ->isVisible());
    // The button that opens the folder has no meaning when the documents are rows of a table, so
    // it shows in folder mode alone.
    QCOMPARE(d->OuvrirDossier->isVisible(), !blob);
    QVERIFY(page().contains(QStringLiteral("Documents joints à la société")));
    QVERIFY(page().contains(QLatin1String("#pjAdd")));
    if (!blob) QVERIFY(QFileInfo(PiecesJointes::DossierSociete(azur)).isDir());

    // The label's dialog: three files; a drop: a fourth; the names escaped on the page.
    choix = {lettre, devis, note};
    clic(d->AjoutPJ);
    // Qt's drag and drop events do not take ownership of their mime data. It must outlive both
    // events and is deleted by hand after the second.
    auto *mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(photo)});
    // As in a real drag, the enter event comes first and has to be accepted before a drop can
    // follow. sendEvent delivers at once and takes no ownership, so the events can live on the
    // stack.
    QDragEnterEvent entree(QPoint(5, 5), Qt::CopyAction, mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(d->Cadre, &entree);
    QVERIFY(entree.isAccepted());
    QDropEvent depot(QPointF(5, 5), Qt::CopyAction, mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(d->Cadre, &depot);
    delete mime;
    // A folder keeps a cleaned file name; a row keeps the name, escaped on the page.
    const QString nomNote = blob ? QStringLiteral("<b>note.txt") : QStringLiteral("_b_note.txt");
    QCOMPARE(noms(), (QStringList{nomNote, QStringLiteral("devis été.pdf"),
                                  QStringLiteral("lettre.doc"), QStringLiteral("photo.jpg")}));
    QVERIFY2(page().contains(blob ? QStringLiteral("&lt;b&gt;note.txt") : nomNote),
             qPrintable(page()));
    QVERIFY(!page().contains(QLatin1String("<b>note")));
    // The name in the link is percent-encoded from Windows-1252: "devis été.pdf" becomes
    // devis+%E9t%E9%2Epdf, with the space as +, é as the single byte E9 and the point as 2E. A
    // UTF-8 encoding would give %C3%A9 instead and fail here.
    QVERIFY2(page().contains(QStringLiteral(";devis+%E9t%E9%2Epdf'")), qPrintable(page()));
    // The browser loads in the background; the picture waits for it, or it could show a blank
    // page.
    QTRY_VERIFY(!d->Navigateur->enChargement());
    photoPanneau(f, QStringLiteral("documents") + (blob ? QStringLiteral("-blob") : QString()));

    // Open by the page's link, its name decoded.
    const auto numero = [blob, azur](const QString &nom) -> qint64 {
      // A file in a folder has no number, so the links carry 1 there and the name alone designates
      // the document. In blob mode the number is the row's Num.
      if (!blob) return 1;
      return Sql::valeur(
                 QStringLiteral("SELECT Num FROM Documents WHERE NumSoc = ? AND NomDocument = ?"),
                 {azur, nom})
          .toLongLong();
    };
    // Plays a click on the page: the browser reports the link's text, made of a command, the
    // document's number, a semicolon and the name. Here the name is encoded as on the page, so the
    // handler must decode it to find the file.
    emit d->Navigateur->Marqueur(
        QStringLiteral("pj%1;devis+%E9t%E9%2Epdf").arg(numero(QStringLiteral("devis été.pdf"))));
    QCOMPARE(ouverts.size(), 1);
    QVERIFY(ouverts.first().endsWith(QStringLiteral("/devis été.pdf")));
    QCOMPARE(Systeme::LireTexte(ouverts.first()), QStringLiteral("devis été.pdf"));
    // Delete: "Annuler" keeps it, "Ok" removes it; without right 0, refused.
    Systeme::RepondeurEnregistreur messages;
    // Built once, before anything is deleted, because in blob mode the number is looked up in a
    // row that will be gone after the third attempt.
    const QString suppr =
        QStringLiteral("pjDel%1;lettre.doc").arg(numero(QStringLiteral("lettre.doc")));
    // The recorder answers the next question with this value: 2 stands for "Annuler" and 1 for
    // "Ok".
    messages.repondre({2});
    emit d->Navigateur->Marqueur(suppr);
    QCOMPARE(messages.dernier(), QStringLiteral("Confirmez-vous la suppression de ce document ?"));
    QVERIFY(noms().contains(QStringLiteral("lettre.doc")));
    principale().Droits = QStringLiteral("0;1;1");
    // No answer is prepared for this attempt: the last message is the refusal of rights, and the
    // later deletion with the rights restored shows that the document was still there.
    emit d->Navigateur->Marqueur(suppr);
    QCOMPARE(messages.dernier(), Fonctionnel::TexteSansDroits());
    principale().Droits.clear();
    messages.repondre({1});
    emit d->Navigateur->Marqueur(suppr);
    QVERIFY(!noms().contains(QStringLiteral("lettre.doc")));
    QVERIFY(!page().contains(QLatin1String("lettre.doc")));
    // The page's add link, then a paste.
    choix = {lettre};
    // Adds lettre.doc again after its deletion, so its presence in both the store and the page is
    // the work of this link.
    emit d->Navigateur->Marqueur(QStringLiteral("pjAdd"));
    QVERIFY(noms().contains(QStringLiteral("lettre.doc")));
    QVERIFY(page().contains(QLatin1String("lettre.doc")));
    const QString paste = fichier(QStringLiteral("collé.txt"));
    auto *presse = new QMimeData;
    presse->setUrls({QUrl::fromLocalFile(paste)});
    // Unlike the drop's mime data, this one becomes the clipboard's property and must not be
    // deleted here.
    QGuiApplication::clipboard()->setMimeData(presse);
    d->Coller();
    QVERIFY(noms().contains(QStringLiteral("collé.txt")));
    // Four files at first, less lettre.doc deleted, plus lettre.doc added again, plus the pasted
    // one: 4 - 1 + 1 + 1 = 5.
    QCOMPARE(noms().size(), 5);
    // The folder in the file manager (folder mode only).
    if (!blob) {
      clic(d->OuvrirDossier);
      QCOMPARE(dossiers, QStringList{PiecesJointes::DossierSociete(azur)});
    }

    // The main window's document menu on the company of the last page.
    QCOMPARE(principale().NumSoc, QString::number(azur));
    // Emptied so that the counts below concern the menu alone.
    ouverts.clear();
    DocumentsSociete::MenuPJItem_Click(2, QStringLiteral("photo.jpg"));
    QCOMPARE(ouverts.size(), 1);
    QVERIFY(ouverts.first().endsWith(QStringLiteral("/photo.jpg")));
    // A name with no document behind it gives a message naming it and opens nothing: the number of
    // opened files is still 1 at the end of this block.
    DocumentsSociete::MenuPJItem_Click(3, QStringLiteral("../absent.txt"));
    QCOMPARE(messages.dernier(), QStringLiteral("Fichier introuvable:\r\n../absent.txt"));
    DocumentsSociete::MenuPJItem_Click(1, QString());
    choix = {fichier(QStringLiteral("menu.odt"))};
    // Entry 0 adds documents through the same dialog hook, hence the choice prepared just before.
    // The document's name is empty because no existing document is concerned.
    DocumentsSociete::MenuPJItem_Click(0, QString());
    QVERIFY(noms().contains(QStringLiteral("menu.odt")));
    QCOMPARE(ouverts.size(), 1);

    // Another company: the browser empties; its own page lists none of these.
    montrer(f, bleu);
    QVERIFY(!d->AjoutPJ->isVisible());
    // Retried until it holds, because the browser changes page asynchronously.
    QTRY_COMPARE(d->Navigateur->Adresse(), QUrl(QStringLiteral("about:blank")));
    emit f->Carte->BoutonZel1->Click();
    QVERIFY(!page().contains(QLatin1String("photo.jpg")));
    // A link of Azur's page followed while Bleu shows deletes nothing of Azur's.
    messages.repondre({1});
    // The confirmation is answered "Ok" in advance, so a question, if asked, would not be what
    // protects the file: Azur's photo must survive because Bleu is the company shown. In blob mode
    // the link carries the Num of Azur's own row.
    emit d->Navigateur->Marqueur(
        QStringLiteral("pjDel%1;photo.jpg").arg(numero(QStringLiteral("photo.jpg"))));
    QVERIFY(noms().contains(QStringLiteral("photo.jpg")));
  }

  // --- finance ------------------------------------------------------------------------------

  // The columns of a company's list are as wide as what it holds: its types (15 at most), its
  // amounts ("Total HT" at least); the header's words stand over them.
  void colonnesFinance() {
    // A plain quote whose HT amount is short; its TTC must not influence the narrow layout tested
    // first.
    const QVariantMap devis{{QStringLiteral("DateCreation"), QDate(2026, 3, 16)},
                            {QStringLiteral("TypeDocument"), QStringLiteral("Devis")},
                            {QStringLiteral("TotalHT"), 3999.0},
                            {QStringLiteral("TotalTTC"), 4798.8},
                            {QStringLiteral("Etat"), QStringLiteral("Accepté")}};
    // The same quote with a type of 24 characters and a TTC in the millions, to push both widths:
    // the type against its limit, the amount beyond its heading.
    QVariantMap proposition = devis;
    proposition.insert(QStringLiteral("TypeDocument"), QStringLiteral("Proposition commerciale"));
    proposition.insert(QStringLiteral("TotalTTC"), 1234567.5);
    FinanceSociete::Colonnes c = FinanceSociete::ColonnesDe({devis}, false);
    // "Devis" has 5 letters, one more than the heading "Type". The amount "3 999,00" has 8
    // characters and takes one blank in front, which makes 9. The header is padded with the same
    // widths, hence the three blanks between "Type" and "Total HT".
    QCOMPARE(c.type, 5);
    QCOMPARE(c.montant, 9);  // " 3 999,00"
    QCOMPARE(FinanceSociete::Ligne(devis, false, c),
             QStringLiteral("16/03/2026 Devis  3 999,00 Accepté "));
    QCOMPARE(FinanceSociete::EnTete(false, c), QStringLiteral("Date       Type   Total HT Etat"));
    // The TTC counts in the wide layout only; a long type stops at 15.
    c = FinanceSociete::ColonnesDe({devis, proposition}, true);
    QCOMPARE(c.type, 15);
    QCOMPARE(c.montant, 13);  // " 1 234 567,50"
    const QString ligne = FinanceSociete::Ligne(proposition, true, c);
    const QString entete = FinanceSociete::EnTete(true, c);
    // Amounts are aligned on the right, so it is the ends that are compared: "1 234 567,50" is 12
    // characters long and "TTC" is 3.
    QCOMPARE(ligne.indexOf(QStringLiteral("1 234 567,50")) + 12,
             entete.indexOf(QStringLiteral("TTC")) + 3);
    QCOMPARE(ligne.indexOf(QStringLiteral("Accepté")), entete.indexOf(QStringLiteral("Etat")));
    // Nothing to list: the header alone, as narrow as its words.
    c = FinanceSociete::ColonnesDe({}, false);
    QCOMPARE(FinanceSociete::EnTete(false, c), QStringLiteral("Date       Type Total HT Etat"));
  }

  // Lines in the narrow layout up to 6,000 twips, the wide one above.
  void lignesFinance_data() {
    QTest::addColumn<QVariantMap>("ligne");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<QString>("attendu");
    // With the fixed widths, a line is the date (10), a blank, the type on 15, a blank, then the
    // amount on 12: "Devis" is followed by 10 blanks of padding, 1 separator and 6 blanks before
    // "100,00". The wide layout adds the TTC on 12 and the payment columns, left blank here
    // because nothing was paid.
    const QVariantMap devis{{QStringLiteral("DateCreation"), QDate(2026, 3, 2)},
                            {QStringLiteral("TypeDocument"), QStringLiteral("Devis")},
                            {QStringLiteral("TotalHT"), 100.0},
                            {QStringLiteral("TotalTTC"), 119.6},
                            {QStringLiteral("Etat"), QStringLiteral("Non réglé")},
                            {QStringLiteral("MontantRegle"), QVariant()},
                            {QStringLiteral("DateReglement"), QVariant()}};
    QTest::newRow("6000 étroite") << devis << 6000
                                  << QStringLiteral(
                                         "02/03/2026 Devis                 100,00 Non réglé");
    QTest::newRow("6001 large")
        << devis << 6001
        << QStringLiteral(
               "02/03/2026 Devis                 100,00       119,60 Non réglé                 ");
    // Saved from an older finance window: its empty paid box stored as 0, read as nothing paid.
    QVariantMap fenetre = devis;
    fenetre.insert(QStringLiteral("MontantRegle"), 0.0);
    QTest::newRow("rien de réglé, 0 de la fenêtre")
        << fenetre << 6001
        << QStringLiteral(
               "02/03/2026 Devis                 100,00       119,60 Non réglé                 ");
    // Stretches the fixed columns. A creation date with a time is written with it and pushes the
    // rest of the line to the right; the type is cut at 15 characters, "Proposition com"; the TTC
    // "12 345 678 901,50" needs 17 characters where the column has 12, and is not cut.
    QVariantMap facture{
        {QStringLiteral("DateCreation"), QDateTime(QDate(2026, 1, 5), QTime(9, 30))},
        {QStringLiteral("TypeDocument"), QStringLiteral("Proposition commerciale")},
        {QStringLiteral("TotalHT"), -12.25},
        {QStringLiteral("TotalTTC"), 12345678901.5},
        {QStringLiteral("Etat"), QStringLiteral("Réglé")},
        {QStringLiteral("MontantRegle"), 1234.5},
        {QStringLiteral("DateReglement"), QDate(2026, 2, 1)}};
    // French amounts; one longer than its column is shown whole.
    QTest::newRow("longs et négatif")
        << facture << 9000
        << QStringLiteral(
               "05/01/2026 09:30:00 Proposition com       -12,25  12 345 678 901,50 Réglé "
               "           1 234,50 01/02/2026");
    facture.insert(QStringLiteral("DateReglement"), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    // An empty type still takes its 15 blanks: after the date come 1 + 15 + 1 characters, then
    // "-12,25" right-aligned on 12, so the amount stays in its column.
    facture.insert(QStringLiteral("TypeDocument"), QString());
    QTest::newRow("date zéro, type vide")
        << facture << 5000
        << QStringLiteral("05/01/2026 09:30:00                       -12,25 Réglé   ");
  }
  // Uses Ligne and EnTete without explicit columns, that is, with the fixed default widths;
  // colonnesFinance covers the widths computed from the content.
  void lignesFinance() {
    QFETCH(QVariantMap, ligne);
    QFETCH(int, largeur);
    QFETCH(QString, attendu);
    const bool large = FinanceSociete::Large(largeur);
    QCOMPARE(FinanceSociete::Ligne(ligne, large), attendu);
    // The header's words stand over their columns.
    const QString entete = FinanceSociete::EnTete(large);
    // Ten characters of date and one blank put "Type" at 11. With an amount width of 12, "Total
    // HT" ends at 11 + 15 + 1 + 12 = 39, and "Etat" starts at 40 in the narrow layout and at 53 in
    // the wide one, after the extra TTC column.
    QCOMPARE(entete.indexOf(QLatin1String("Type")), 11);
    const int m = FinanceSociete::LargeurMontant;
    QCOMPARE(entete.indexOf(QLatin1String("Total HT")) + 8, 11 + 15 + 1 + m);
    QCOMPARE(entete.indexOf(QLatin1String("Etat")),
             large ? 11 + 16 + 2 * (m + 1) : 11 + 16 + m + 1);
    QCOMPARE(entete.contains(QStringLiteral("Règlement")), large);
  }

  // The quick entry's checks and completion, without a window.
  void preparer_data() {
    // Each row gives the boxes as typed, the rights, the expected state, and the boxes as Preparer
    // must leave them. The VAT rate is 19.6 throughout: an HT is multiplied by 1.196 to complete
    // the TTC, and a TTC divided by it to complete the HT. The final texts matter as much as the
    // state, since a refused entry must keep what the user typed.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("ht");
    QTest::addColumn<QString>("ttc");
    QTest::addColumn<QString>("droits");
    QTest::addColumn<int>("etat");
    QTest::addColumn<QString>("htFinal");
    QTest::addColumn<QString>("ttcFinal");
    using E = FinanceSociete::Etat;
    const QString d = QStringLiteral("Devis");
    QTest::newRow("HT seul") << d << "100"
                             << ""
                             << "" << int(E::Prete) << "100"
                             << "119,6";
    QTest::newRow("TTC seul") << d << ""
                              << "119,6"
                              << "" << int(E::Prete) << "100"
                              << "119,6";
    // 33.33 × 1.196 = 39.86268 is kept with its five decimals; rounding is left to the display.
    QTest::newRow("non arrondi") << d << "33,33"
                                 << ""
                                 << "" << int(E::Prete) << "33,33"
                                 << "39,86268";
    QTest::newRow("virgule décimale") << d << "0,5"
                                      << ""
                                      << "" << int(E::Prete) << "0,5"
                                      << "0,598";
    // Amounts as users type them, read by the one number reader and written back in the
    // stored form.
    QTest::newRow("point et milliers") << d << "1 000.5"
                                       << ""
                                       << "" << int(E::Prete) << "1000,5"
                                       << "1196,598";
    // Point and comma together: the point is read as the thousands separator and the comma as the
    // decimal one, so 1.234,56 is 1234.56 and its TTC is 1234.56 × 1.196 = 1476.53376.
    QTest::newRow("milliers à l'allemande") << d << "1.234,56"
                                            << ""
                                            << "" << int(E::Prete) << "1234,56"
                                            << "1476,53376";
    QTest::newRow("code de la devise") << d << "1 200 EUR"
                                       << ""
                                       << "" << int(E::Prete) << "1200"
                                       << "1435,2";
    // A credit note is deducted, typed with or without its minus sign.
    QTest::newRow("avoir tapé positif") << QStringLiteral("Avoir") << "100"
                                        << ""
                                        << "" << int(E::Prete) << "-100"
                                        << "-119,6";
    // The sign is not flipped a second time: an amount already negative stays so, and the
    // completed HT takes the same sign.
    QTest::newRow("avoir tapé négatif") << QStringLiteral("Avoir") << ""
                                        << "-119,6"
                                        << "" << int(E::Prete) << "-100"
                                        << "-119,6";
    // Completion fills an empty box and does not correct a full one: 50 is kept although 10 at
    // 19.6 would give 11.96.
    QTest::newRow("les deux, gardés") << d << "10"
                                      << "50"
                                      << "" << int(E::Prete) << "10"
                                      << "50";
    QTest::newRow("rien") << d << ""
                          << ""
                          << "" << int(E::SansMontant) << ""
                          << "";
    // Text without a number counts as no amount, whereas "12abc" further down, which begins like
    // one, is an incorrect amount. The two states must stay apart because they are distinct
    // answers to the user.
    QTest::newRow("lettres") << d << "abc"
                             << ""
                             << "" << int(E::SansMontant) << "abc"
                             << "";
    // Two zeros are treated like two empty boxes, so an entry worth nothing is not recorded.
    QTest::newRow("zéros") << d << "0"
                           << "0,0"
                           << "" << int(E::SansMontant) << "0"
                           << "0,0";
    QTest::newRow("chiffres puis lettres") << d << "12abc"
                                           << ""
                                           << "" << int(E::MontantIncorrect) << "12abc"
                                           << "";
    // Both boxes are checked even though the HT alone would be enough: an unreadable TTC stops the
    // entry instead of being replaced by a computed one.
    QTest::newRow("TTC illisible") << d << "100"
                                   << "1x0"
                                   << "" << int(E::MontantIncorrect) << "100"
                                   << "1x0";
    // Without a document type the entry is ignored, even with a valid amount, and the TTC is not
    // completed.
    QTest::newRow("sans type") << ""
                               << "100"
                               << ""
                               << "" << int(E::Ignoree) << "100"
                               << "";
    // The third field of the rights is 0. The check comes before the completion, as the TTC box
    // stays empty.
    QTest::newRow("sans droit 2") << d << "100"
                                  << ""
                                  << "1;1;0;1" << int(E::SansDroit) << "100"
                                  << "";
  }
  // Preparer works on the entry in place: it returns the state and rewrites the two amounts, so
  // both are checked on the same object. No base is needed, hence a bare local environment instead
  // of ouvrir(); it is created before the rights are set on the shared main window object.
  void preparer() {
    QFETCH(QString, type);
    QFETCH(QString, ht);
    QFETCH(QString, ttc);
    QFETCH(QString, droits);
    QFETCH(int, etat);
    QFETCH(QString, htFinal);
    QFETCH(QString, ttcFinal);
    Support::Environnement env;
    principale().Droits = droits;
    FinanceSociete::Saisie s;
    s.numSoc = 7;
    s.typeDocument = type;
    s.totalHT = ht;
    s.totalTTC = ttc;
    // The rate is written with a decimal point, as the TVA setting is, while the amounts come out
    // with a comma.
    s.tva = QStringLiteral("19.6");
    QCOMPARE(int(FinanceSociete::Preparer(s)), etat);
    QCOMPARE(s.totalHT, htFinal);
    QCOMPARE(s.totalTTC, ttcFinal);
  }

  // HT 100 at 19.6 then Enter: the Finance row, its event, the list line, the journal, the
  // log line and the processes of trigger 5; the boxes empty. A credit note posts no line.
  void saisieRapide_data() { Support::moteurs_data(); }
  // Four entries follow each other on one screen: a quote, a credit note, an invoice refused for
  // its amount, then the same invoice corrected. The list counts 1, 2, 2 and 3 lines in turn, and
  // each later item index relies on that order.
  void saisieRapide() {
    QVERIFY2(ouvrir(Support::moteurCourant()), m_base->erreur());
    // Stored before the screen is created, so that the quick entry finds this rate; the expected
    // TTC of 119.6 depends on it.
    QVERIFY(Parametres::FixerValeur(QStringLiteral("TVA"), QStringLiteral("19.6")));
    const qint64 azur = societe(QStringLiteral("Azur"));
    // Synchronisation mode is on so that the writes are journaled in MajClient.txt, which is read
    // further down.
    principale().ModeSynchro = true;
    Ecran *f = ecran();
    montrer(f, azur);
    PanneauFinance *p = f->Finance;
    emit f->Carte->BoutonFinance->Click();
    QVERIFY(p->CadreFinance->isVisible());
    QVERIFY(!f->Carte->CadreAutres->isVisible());
    QCOMPARE(p->ListeFinance->count(), 0);
    clic(p->Image7);
    QVERIFY(p->ListeTypeDoc->isVisible());
    QCOMPARE(textes(p->ListeTypeDoc), FinanceSociete::TypesDocument());
    // The click goes to the viewport at the first item, "Devis"; choosing it must both fill the
    // type box and close the list.
    QTest::mouseClick(p->ListeTypeDoc->viewport(), Qt::LeftButton, {},
                      p->ListeTypeDoc->visualItemRect(p->ListeTypeDoc->item(0)).center());
    QCOMPARE(p->TypeDocument->text(), QStringLiteral("Devis"));
    QVERIFY(!p->ListeTypeDoc->isVisible());
    p->TotalHT->setFocus();
    QTest::keyClicks(p->TotalHT, QStringLiteral("100"));
    // Installed before Enter is pressed, so that a message shown by the entry is recorded and the
    // count of 0 means something.
    Systeme::RepondeurEnregistreur messages;
    QTest::keyClick(p->TotalHT, Qt::Key_Return);
    QCOMPARE(messages.nombre(), 0);

    const QList<QVariantMap> lignes =
        Sql::lignes(QStringLiteral("SELECT * FROM Finance WHERE NumSoc = ?"), {azur});
    QCOMPARE(lignes.size(), 1);
    const QVariantMap l = lignes.first();
    QCOMPARE(l.value(QStringLiteral("TypeDocument")).toString(), QStringLiteral("Devis"));
    QCOMPARE(l.value(QStringLiteral("TotalHT")).toDouble(), 100.0);
    QCOMPARE(l.value(QStringLiteral("TotalTTC")).toDouble(), 119.6);
    // A quick entry becomes a document with a single line: one unit at the HT amount with the
    // current rate. The document therefore has a line that adds up to its totals, 1 × 100 and
    // 119.6 with VAT.
    QCOMPARE(l.value(QStringLiteral("Montant1")).toDouble(), 100.0);
    QCOMPARE(l.value(QStringLiteral("TVA1")).toDouble(), 19.6);
    QCOMPARE(l.value(QStringLiteral("Quantite1")).toDouble(), 1.0);
    QCOMPARE(l.value(QStringLiteral("Article1")).toString(), QStringLiteral("Saisie rapide"));
    QCOMPARE(l.value(QStringLiteral("Conditions")).toString(), QStringLiteral("A réception"));
    // A quote awaits no payment.
    QCOMPARE(l.value(QStringLiteral("Etat")).toString(), QString());
    // The currency's code as the finance window stores it, whatever the setting's case.
    QCOMPARE(l.value(QStringLiteral("Devise")).toString(), QStringLiteral("EUR"));
    QCOMPARE(l.value(QStringLiteral("Utilisateur")).toString(), QStringLiteral("paul"));
    // The document is dated with the day alone, at midnight, whereas its event further down
    // carries the time as well.
    QCOMPARE(Sql::lireDateHeure(l.value(QStringLiteral("DateCreation"))),
             QDateTime(Horloge::aujourdhui(), QTime(0, 0)));
    QVERIFY(l.value(QStringLiteral("DateReglement")).isNull());
    const qint64 numFinance = l.value(QStringLiteral("Num")).toLongLong();

    const QList<QVariantMap> evts =
        Sql::lignes(QStringLiteral("SELECT * FROM Evenements WHERE NumSoc = ?"), {azur});
    QCOMPARE(evts.size(), 1);
    QCOMPARE(evts.first().value(QStringLiteral("Detail")).toString(),
             QStringLiteral("Saisie élément financier :\r\nDevis 119,60 € TTC"));
    // An exact comparison of times: it relies on the test clock not moving between the write and
    // this line.
    QCOMPARE(Sql::lireDateHeure(evts.first().value(QStringLiteral("DateEvenement"))),
             Horloge::maintenant());
    const qint64 numEvt = evts.first().value(QStringLiteral("Num")).toLongLong();
    // Journal, log line, processes, the boxes, the list and the follow-up.
    QCOMPARE(Systeme::LireFichier(principale().Chemin + QStringLiteral("/PJ/MajClient.txt"))
                 .split(QStringLiteral("\r\n"))
                 .size(),
             2);
    // The document is journaled before its event, in the order of the writes. Each entry names the
    // table, the row's number and C, and the pieces are separated by a carriage return and line
    // feed; the count of 2 above shows that nothing else was written.
    QVERIFY(Systeme::LireFichier(principale().Chemin + QStringLiteral("/PJ/MajClient.txt"))
                .startsWith(QStringLiteral("Finance;%1;C;").arg(numFinance)));
    QVERIFY(Systeme::LireFichier(principale().Chemin + QStringLiteral("/PJ/MajClient.txt"))
                .contains(QStringLiteral("\r\nEvenements;%1;C;").arg(numEvt)));
    QCOMPARE(m_log, QStringList{QStringLiteral("Nouvelle proposition commerciale (Azur)")});
    QCOMPARE(m_lancements.size(), 1);
    // The launcher receives the trigger, the company, 0 for the contact since none is concerned,
    // and the document's type as the value the processes compare with their parameter.
    QCOMPARE(m_lancements.first().declencheur, 5);
    QCOMPARE(m_lancements.first().numSoc, azur);
    QCOMPARE(m_lancements.first().numContact, 0);
    QCOMPARE(m_lancements.first().valeur, QStringLiteral("Devis"));
    QVERIFY(p->TotalHT->text().isEmpty());
    QVERIFY(p->TotalTTC->text().isEmpty());
    QVERIFY(p->TypeDocument->text().isEmpty());
    QCOMPARE(p->ListeFinance->count(), 1);
    // Each line of the list carries the number of its Finance row in Qt::UserRole. The text cannot
    // identify a document, so this is what the test uses to find the row again.
    QCOMPARE(p->ListeFinance->item(0)->data(Qt::UserRole).toLongLong(), numFinance);
    // The columns as wide as what they hold.
    QVERIFY2(p->ListeFinance->item(0)->text().startsWith(
                 Horloge::aujourdhui().toString(QStringLiteral("dd/MM/yyyy")) +
                 QStringLiteral(" Devis   100,00")),
             qPrintable(p->ListeFinance->item(0)->text()));
    // The follow-up shows the new event without the company being displayed again; its node is
    // keyed by "s" and the event's number.
    QVERIFY(f->Suivi->Noeud(QStringLiteral("s%1").arg(numEvt)));
    photoPanneau(f, QStringLiteral("finance"));

    // A credit note typed with its TTC, positive as the box offers it: deducted (stored
    // negative), HT completed, no log line; Enter in TTC.
    m_log.clear();
    p->TypeDocument->setText(QStringLiteral("Avoir"));
    p->TotalTTC->setFocus();
    QTest::keyClicks(p->TotalTTC, QStringLiteral("59,8"));
    // The keypad's Enter in the TTC box, where the quote used Return in the HT box: both keys must
    // validate. 59.8 / 1.196 = 50, stored as -50 for a credit note.
    QTest::keyClick(p->TotalTTC, Qt::Key_Enter);
    QCOMPARE(p->ListeFinance->count(), 2);
    QCOMPARE(ligneFinance(p->ListeFinance->item(1)->data(Qt::UserRole).toLongLong())
                 .value(QStringLiteral("TotalHT"))
                 .toDouble(),
             -50.0);
    // Numbered in the credit notes' sequence; the quote before took no number.
    QCOMPARE(ligneFinance(p->ListeFinance->item(1)->data(Qt::UserRole).toLongLong())
                 .value(QStringLiteral("Numero"))
                 .toLongLong(),
             7);
    // A quote gets no number of its own, so the column must stay null rather than hold 0.
    QVERIFY(ligneFinance(numFinance).value(QStringLiteral("Numero")).isNull());
    QVERIFY(m_log.isEmpty());
    // Any other key does nothing; a refusal keeps the boxes.
    p->TypeDocument->setText(QStringLiteral("Facture"));
    QTest::keyClicks(p->TotalHT, QStringLiteral("12abc"));
    // Typing by itself writes nothing: the list still has two lines before the click on the
    // validation button.
    QCOMPARE(p->ListeFinance->count(), 2);
    clic(p->ValiderFinance);
    QCOMPARE(messages.dernier(), QStringLiteral("Montant saisi incorrect"));
    QCOMPARE(p->TotalHT->text(), QStringLiteral("12abc"));
    QCOMPARE(p->TypeDocument->text(), QStringLiteral("Facture"));
    // An invoice typed with thousands grouped by points, read as everywhere else; the company's
    // first invoice makes it a client today, as the finance window's does, and the card is saved.
    QVERIFY(f->Carte->Texte(QStringLiteral("DateClient")).isEmpty());
    // Replaces the refused text; the type "Facture" is still in its box, kept from the refusal,
    // and is used as it stands.
    p->TotalHT->setText(QStringLiteral("1.234,56"));
    clic(p->ValiderFinance);
    QCOMPARE(p->ListeFinance->count(), 3);
    const QVariantMap facture =
        ligneFinance(p->ListeFinance->item(2)->data(Qt::UserRole).toLongLong());
    QCOMPARE(facture.value(QStringLiteral("TotalHT")).toDouble(), 1234.56);
    QCOMPARE(facture.value(QStringLiteral("Devise")).toString(), QStringLiteral("EUR"));
    const QString aujourdhui = Horloge::aujourdhui().toString(QStringLiteral("dd/MM/yyyy"));
    // The date is checked on the card and then in the base: the first proves that the screen
    // follows, the second that the card was really saved.
    QCOMPARE(f->Carte->Texte(QStringLiteral("DateClient")), aujourdhui);
    QCOMPARE(Sql::lireDateHeure(Sql::valeur(QStringLiteral("SELECT DateClient FROM Societes WHERE "
                                                           "Num = ?"),
                                            {azur}))
                 .date(),
             Horloge::aujourdhui());

    // The wide layout on a wide screen; the header follows.
    QVERIFY(FinanceSociete::Large(Systeme::PixelsEnTwips(p->CadreFinance->width())));
    QVERIFY(p->Label5_24->text().contains(QStringLiteral("Règlement")));
    QVERIFY(p->ListeFinance->item(0)->text().contains(QStringLiteral("119,60")));
    // Each amount ends under the end of its heading.
    const QString entete = p->Label5_24->text(), ligne = p->ListeFinance->item(0)->text();
    // The two texts start at the same left edge, so equal character positions mean aligned
    // columns. "100,00" has 6 characters and "Total HT" 8, and the ends are compared because
    // amounts are right-aligned.
    QCOMPARE(ligne.indexOf(QStringLiteral("100,00")) + 6,
             entete.indexOf(QStringLiteral("Total HT")) + 8);
    QCOMPARE(ligne.indexOf(QStringLiteral("119,60")) + 6,
             entete.indexOf(QStringLiteral("TTC")) + 3);
    // The header stands whole over the list: nothing of it is cut.
    QVERIFY(p->Label5_24->width() <= p->ListeFinance->viewport()->width());
  }

  // The second write refused: neither row stays, the user is told, the boxes keep the
  // completed amounts, nothing is journaled nor fired.
  void saisieRapideEchec_data() { Support::moteurs_data(); }
  // Makes the base refuse the event, which is written after the Finance row. The first insertion
  // has then already succeeded and has to be undone, which shows that the two writes share one
  // transaction.
  void saisieRapideEchec() {
    QVERIFY2(ouvrir(Support::moteurCourant()), m_base->erreur());
    QVERIFY(Parametres::FixerValeur(QStringLiteral("TVA"), QStringLiteral("19.6")));
    const qint64 azur = societe(QStringLiteral("Azur"));
    principale().ModeSynchro = true;
    // The same refusal in each engine's dialect: SIGNAL with the general state 45000 for MariaDB,
    // RAISE(ABORT) for SQLite. Both carry the text "refus", which must come back in the message
    // shown to the user.
    const QString refus =
        m_base->estMariaDB()
            ? QStringLiteral(
                  "CREATE TRIGGER refus BEFORE INSERT ON Evenements FOR EACH ROW BEGIN "
                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'; END")
            : QStringLiteral(
                  "CREATE TRIGGER refus BEFORE INSERT ON Evenements BEGIN SELECT RAISE(ABORT, "
                  "'refus'); END");
    QVERIFY(Sql::executer(refus).isActive());
    Ecran *f = ecran();
    montrer(f, azur);
    PanneauFinance *p = f->Finance;
    emit f->Carte->BoutonFinance->Click();
    p->TypeDocument->setText(QStringLiteral("Facture"));
    p->TotalHT->setText(QStringLiteral("100"));
    Systeme::RepondeurEnregistreur messages;
    clic(p->ValiderFinance);
    // The base's refusal is named after the message.
    QCOMPARE(messages.textes(),
             QStringList{QStringLiteral("Problème lors de l'enregistrement de l'élément "
                                        "financier : erreur de la base de données (refus).")});
    // The Finance table is the telling one: its row was accepted before the event failed, so a
    // count of 0 means it was rolled back.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Finance")).toInt(), 0);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 0);
    // The journal and the processes act outside the transaction and could not be undone with it.
    // They must therefore wait until both rows are safely written, and neither may show a trace
    // here.
    QVERIFY(!QFileInfo::exists(principale().Chemin + QStringLiteral("/PJ/MajClient.txt")));
    QVERIFY(m_lancements.isEmpty());
    // Only the HT was typed, so this text comes from the completion, which took place before the
    // writes. The user can validate again without typing anything.
    QCOMPARE(p->TotalTTC->text(), QStringLiteral("119,6"));
    QCOMPARE(p->ListeFinance->count(), 0);
  }

  // Narrow lines on a narrow screen; a double click hands the document to the finance
  // window; a new document gets the company's block, the user and today.
  void documentFinance_data() { Support::moteurs_data(); }
  void documentFinance() {
    QVERIFY2(ouvrir(Support::moteurCourant()), m_base->erreur());
    const qint64 azur = societe(QStringLiteral("Azur"),
                                {{QStringLiteral("Adresse1"), QStringLiteral("3 rue Haute")},
                                 {QStringLiteral("CP"), QStringLiteral("75002")},
                                 {QStringLiteral("Ville"), QStringLiteral("Paris")}});
    const qint64 ancien = Sql::inserer(QStringLiteral("Finance"),
                                       {{QStringLiteral("NumSoc"), azur},
                                        {QStringLiteral("TypeDocument"), QStringLiteral("Facture")},
                                        {QStringLiteral("DateCreation"), QDate(2025, 11, 3)},
                                        {QStringLiteral("TotalHT"), 1234.5},
                                        {QStringLiteral("TotalTTC"), 1476.46},
                                        {QStringLiteral("Etat"), QStringLiteral("Réglé")},
                                        {QStringLiteral("MontantRegle"), 1476.46},
                                        {QStringLiteral("DateReglement"), QDate(2025, 12, 1)}});
    // This row has no state, TTC or payment: its line must still be padded so that the columns
    // hold.
    const qint64 recent = Sql::inserer(QStringLiteral("Finance"),
                                       {{QStringLiteral("NumSoc"), azur},
                                        {QStringLiteral("TypeDocument"), QStringLiteral("Devis")},
                                        {QStringLiteral("DateCreation"), QDate(2026, 2, 3)},
                                        {QStringLiteral("TotalHT"), 80.0}});
    // Narrow enough for the finance frame to fall below the limit of the wide layout, as the check
    // further down makes sure before the lines are compared.
    Ecran *f = ecran(1100);
    montrer(f, azur);
    PanneauFinance *p = f->Finance;
    emit f->Carte->BoutonFinance->Click();
    QVERIFY(!FinanceSociete::Large(Systeme::PixelsEnTwips(p->CadreFinance->width())));
    // "Facture" sets the type at 7 characters and " 1 234,50" the amount at 9, so "80,00" is
    // preceded by 2 + 1 + 4 blanks. The state takes 8 characters, blank for the second document.
    // The older document comes first.
    QCOMPARE(textes(p->ListeFinance),
             (QStringList{QStringLiteral("03/11/2025 Facture  1 234,50 Réglé   "),
                          QStringLiteral("03/02/2026 Devis       80,00         ")}));
    QCOMPARE(p->Label5_24->text(), QStringLiteral("Date       Type     Total HT Etat"));
    photoPanneau(f, QStringLiteral("finance-etroite"));

    QListWidget *l = p->ListeFinance;
    const QPoint centre = l->visualItemRect(l->item(1)).center();
    // A first click selects the line, as a user's would, before the double click opens it.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, centre);
    QWidget *fenetre = Ecrans::SiCharge(QStringLiteral("FormDetailFinance"));
    QVERIFY(fenetre);
    // The window is read through its Qt properties, so this test needs no knowledge of its class.
    // The number must be that of the second line, which proves that the double click used the line
    // under the pointer.
    QCOMPARE(fenetre->property("Num").toLongLong(), recent);
    Q_UNUSED(ancien);

    clic(p->NouvelElementFinancier);
    QWidget *nouveau = Ecrans::SiCharge(QStringLiteral("FormDetailFinance"));
    QVERIFY(nouveau);
    // No document number for a new one (its own behaviour from the card is driven in
    // tests/finance).
    QCOMPARE(nouveau->property("Num").toLongLong(), 0);
    // The company's block is its name followed by the address text taken from the card itself. The
    // next check makes sure that this text holds the town, since an empty one would satisfy the
    // comparison too.
    QCOMPARE(nouveau->property("Soc").toString(),
             QStringLiteral("Azur\r\n") + f->Carte->Resume[2]->text());
    QVERIFY(f->Carte->Resume[2]->text().contains(QStringLiteral("Paris")));
    QCOMPARE(nouveau->property("Utilisateur").toString(), QStringLiteral("paul"));
    QCOMPARE(nouveau->property("DateCreation").toString(), QStringLiteral("16/03/2026"));
    // Without right 2 the window does not open.
    Ecrans::Decharger(QStringLiteral("FormDetailFinance"));
    // The window was unloaded just before, so finding it absent after the click shows that the
    // refusal prevented its opening.
    principale().Droits = QStringLiteral("1;1;0");
    Systeme::RepondeurEnregistreur messages;
    clic(p->NouvelElementFinancier);
    QCOMPARE(messages.dernier(),
             QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action"));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormDetailFinance")));
    // The finance window's InitFinance after a deletion reads the base again.
    {
      Support::SemisDeTest autreCopie;  // deleted from another copy
      QVERIFY(Sql::supprimer(QStringLiteral("Finance"),
                             Filtre(QStringLiteral("Num = ?"), {recent})) == 1);
    }
    // Called by name, as another window would. The row was deleted without the panel knowing, so a
    // list rebuilt from a kept copy would still show two lines.
    QVERIFY(Ecrans::AppelerEcran(kEcran, "InitFinance"));
    QCOMPARE(p->ListeFinance->count(), 1);
  }

  // --- links ---------------------------------------------------------------------------------

  void adresseLien_data() {
    QTest::addColumn<QString>("lien");
    QTest::addColumn<QString>("adresse");
    // The name is trimmed, put in lower case and percent-encoded in Windows-1252. Its & and # must
    // be encoded: left bare, they would start a new parameter or a fragment in the middle of the
    // search.
    QTest::newRow("raison sociale") << "https://annuaire.example/q=#raisonsociale#&x=1"
                                    << "https://annuaire.example/q=caf%E9+%26+th%E9+%231%3F&x=1";
    QTest::newRow("domaine") << "http://#domaine#/contact"
                             << "http://cafe-the.fr/contact";
    QTest::newRow("siteweb") << "https://whois.example/#siteweb#"
                             << "https://whois.example/www.cafe-the.fr";
    QTest::newRow("IP majuscules") << "http://geo.example/#IP#"
                                   << "http://geo.example/10.0.0.7";
    // Placeholders are sensitive to case: the IP is substituted for its upper-case form alone, and
    // the lower-case one stays as written in the link.
    QTest::newRow("ip minuscules gardé") << "http://geo.example/#ip#"
                                         << "http://geo.example/#ip#";
    // The address fields are simplified more than the company's name: comma, apostrophe and hyphen
    // turn into spaces and the accent is dropped, so "3, rue de l'École" gives 3+rue+de+l+ecole.
    // The name above keeps its é as %E9. The blanks of the link itself also become +.
    QTest::newRow("rue, cp, ville")
        << "https://carte.example/?a=#rue# #cp# #ville#"
        << "https://carte.example/?a=3+rue+de+l+ecole+75+001+saint+denis";
  }
  void adresseLien() {
    QFETCH(QString, lien);
    QFETCH(QString, adresse);
    const ReglesFiche::Champs s{
        {QStringLiteral("RaisonSociale"), QStringLiteral(" Café & Thé #1? ")},
        {QStringLiteral("SiteWeb"), QStringLiteral("http://www.cafe-the.fr")},
        {QStringLiteral("IP"), QStringLiteral("10.0.0.7")},
        {QStringLiteral("Adresse1"), QStringLiteral("3, rue de l'École")},
        {QStringLiteral("CP"), QStringLiteral("75 001")},
        {QStringLiteral("Ville"), QStringLiteral("Saint-Denis")}};
    QCOMPARE(LiensFiche::AdresseLien(lien, s), adresse);
  }

  // The links listed for a company and opened, each with its fields; the web address.
  void liens_data() { Support::moteurs_data(); }
  // The company has a site, a postcode and a town, but no IP, and no contact is selected. What the
  // list shows therefore depends on which placeholders each link uses.
  void liens() {
    QVERIFY2(ouvrir(Support::moteurCourant()), m_base->erreur());
    const qint64 azur = societe(QStringLiteral("Café Thé"),
                                {{QStringLiteral("SiteWeb"), QStringLiteral("www.cafe-the.fr")},
                                 {QStringLiteral("CP"), QStringLiteral("69001")},
                                 {QStringLiteral("Ville"), QStringLiteral("Lyon")}});
    // Takes UTF-8 literals, so titles such as "Géo" arrive with their accent.
    const auto lien = [](const char *titre, const char *adresse) {
      Sql::inserer(QStringLiteral("Liens"),
                   {{QStringLiteral("TitreLien"), QString::fromUtf8(titre)},
                    {QStringLiteral("Lien"), QString::fromUtf8(adresse)}});
    };
    lien("Annuaire", "https://annuaire.example/?q=#raisonsociale#");
    lien("Contact", "https://annuaire.example/?n=#nom#&s=#raisonsociale#");
    lien("Ville seule", "https://meteo.example/#ville#");
    lien("Code postal", "https://carte.example/#cp#");
    lien("Géo", "https://geo.example/#ip#");
    lien("Domaine", "http://#domaine#/mentions");
    lien("Script", "javascript:alert('#raisonsociale#')");
    Ecran *f = ecran();
    montrer(f, azur);
    PanneauLiens *p = f->Liens;
    emit f->Carte->BoutonAutre->Click();
    QVERIFY(p->CadreLiens->isVisible());
    // Left out are "Contact", which needs a contact's name, "Géo", which needs the IP, and "Ville
    // seule", although the town is filled: the town alone does not get a link listed, while the
    // postcode alone does. "Script" is listed, and its refusal comes at the click.
    QCOMPARE(textes(p->ListeLiens),
             (QStringList{QStringLiteral("Annuaire"), QStringLiteral("Code postal"),
                          QStringLiteral("Domaine"), QStringLiteral("Script")}));
    photoPanneau(f, QStringLiteral("liens"));
    Systeme::RepondeurEnregistreur messages;
    // The four links are clicked from top to bottom; three reach the opener, in that order, and
    // the javascript one produces the single message.
    for (int i = 0; i < p->ListeLiens->count(); ++i)
      QTest::mouseClick(p->ListeLiens->viewport(), Qt::LeftButton, {},
                        p->ListeLiens->visualItemRect(p->ListeLiens->item(i)).center());
    QCOMPARE(m_ouvertes,
             (QList<QUrl>{QUrl(QStringLiteral("https://annuaire.example/?q=caf%E9+th%E9")),
                          QUrl(QStringLiteral("https://carte.example/69001")),
                          QUrl(QStringLiteral("http://cafe-the.fr/mentions"))}));
    // The message quotes the address once its placeholders are filled, which is why the company's
    // name appears there in its encoded form.
    QCOMPARE(messages.textes(),
             QStringList{QStringLiteral("Ce lien n'est pas une adresse Internet : "
                                        "javascript:alert('caf%E9+th%E9')")});
    // The IP filled: its lower-case link is listed.
    f->Carte->IP = QStringLiteral("10.1.2.3");
    // The list is rebuilt when the tab is opened, so the tab is clicked again for the new IP to
    // count.
    emit f->Carte->BoutonAutre->Click();
    QVERIFY(textes(p->ListeLiens).contains(QStringLiteral("Géo")));
    // The settings: the links' section, and the custom fields' from any of their labels.
    clic(p->GererLiens);
    QWidget *parametres = Ecrans::SiCharge(QStringLiteral("FormParametres"));
    QVERIFY(parametres);
    QCOMPARE(parametres->property("PageAffichee").toInt(), 17);
    // Brings the custom fields back to the front, since their labels cannot be clicked while the
    // links cover them. The settings window is already loaded, and the same pointer must show
    // another page afterwards.
    emit f->Carte->BoutonZel2->Click();
    clic(f->Carte->LabelFree[4]);
    QCOMPARE(parametres->property("PageAffichee").toInt(), 3);
    // The web address under the map.
    m_ouvertes.clear();
    clic(f->Carte->Resume3);
    QCOMPARE(m_ouvertes, QList<QUrl>{QUrl(QStringLiteral("http://www.cafe-the.fr"))});
  }

  // --- the value list of the first custom field -----------------------------------------

  // The custom-fields panel at the screen's widths: two columns when it is as wide as
  // designed, one under the other when narrower; each caption shown whole, each field and
  // caption inside the panel and clear of the others, the dates readable; the tab marker under
  // "Général" from the first show.
  void champsPersonnalises_data() {
    QTest::addColumn<int>("largeur");
    QTest::addColumn<bool>("colonnes");
    QTest::newRow("1366") << 1350 << true;
    QTest::newRow("fenetre la plus petite") << 1020 << false;
    QTest::newRow("entre les deux") << 1150 << false;
  }
  // Runs on SQLite alone: it checks positions and widths, which do not depend on the engine.
  void champsPersonnalises() {
    QFETCH(int, largeur);
    QFETCH(bool, colonnes);
    QVERIFY2(ouvrir(Support::Moteur::SQLite), m_base->erreur());
    // The values are chosen for their width: two full dates and an amount with decimals, whose
    // text is later measured against its field.
    const qint64 azur =
        societe(QStringLiteral("Azur"),
                {{QStringLiteral("DateCreation"), QDateTime(QDate(2024, 11, 28), {})},
                 {QStringLiteral("DateClient"), QDateTime(QDate(2025, 12, 31), {})},
                 {QStringLiteral("Free5"), 123456.75},
                 {QStringLiteral("Proprietaire"), QStringLiteral("paul")}});
    Ecran *f = ecran(largeur);
    montrer(f, azur);
    FicheSociete *c = f->Carte;
    QWidget *panneau = c->CadreAutres;
    QVERIFY(panneau->isVisible());
    photoPanneau(f, QStringLiteral("champs-") + QString::number(largeur));
    QCOMPARE(c->CadreO->x(), c->BoutonZel2->x());

    // Collects the visible captions and fields placed directly on the panel. Nested children are
    // left out because their positions are relative to another parent and could not be compared.
    QList<QWidget *> controles;
    for (QWidget *w : panneau->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
      if (w->isVisible() && (qobject_cast<QLineEdit *>(w) || qobject_cast<QLabel *>(w)))
        controles << w;
    QVERIFY(controles.size() >= 20);  // 9 captions, 9 fields, the title and its link
    for (QWidget *w : std::as_const(controles)) {
      QVERIFY2(
          panneau->rect().contains(w->geometry()),
          qPrintable(w->objectName() + QLatin1Char(' ') + QString::number(w->geometry().right()) +
                     QLatin1Char('>') + QString::number(panneau->width())));
      // Each pair of controls is compared, except those in the top 20 pixels, where the title and
      // its link stand.
      for (QWidget *autre : std::as_const(controles))
        if (autre != w && autre->y() > 20 && w->y() > 20)  // rows below the title
          QVERIFY2(!w->geometry().intersects(autre->geometry()),
                   qPrintable(w->objectName() + QStringLiteral(" / ") + autre->objectName()));
    }
    // Captions whole (the link to the settings may be shortened: its tooltip holds it).
    for (QLabel *l : panneau->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
      if (!l->isVisible() || l == c->Label1 || l->text().isEmpty()) continue;
      QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(),
               qPrintable(l->text()));
      // A caption shortened with an ellipsis (U+2026) would pass the width check above, so its
      // presence is refused separately.
      QVERIFY2(!l->text().contains(QChar(0x2026)), qPrintable(l->text()));
    }
    for (const char *nom : {"DateCreation", "DateClient", "Free5"}) {
      QLineEdit *e = c->Champ(QString::fromLatin1(nom));
      QVERIFY(!e->text().isEmpty());
      // The 8 pixels leave room for the frame and margins of the field, which the width of the
      // text alone does not count.
      QVERIFY2(e->fontMetrics().horizontalAdvance(e->text()) + 8 <= e->width(), nom);
    }
    const QLineEdit *free5 = c->Champ(QStringLiteral("Free5"));
    const QLineEdit *free6 = c->Champ(QStringLiteral("Free6"));
    QCOMPARE(free5->y() == free6->y(), colonnes);  // side by side, or one under the other
    QCOMPARE(c->Champ(QStringLiteral("DateClient"))->y() ==
                 c->Champ(QStringLiteral("DateCreation"))->y(),
             colonnes);
  }

  void listeActivites_data() { Support::moteurs_data(); }
  // Follows the first custom field and the activity code it sets, first with the built-in list of
  // 99 activities, then with a custom file. Azur starts with a short code, "7", and Bleu with a
  // long one, "6201Z", because a choice replaces the first kind and leaves the second alone.
  void listeActivites() {
    QVERIFY2(ouvrir(Support::moteurCourant()), m_base->erreur());
    const qint64 azur =
        societe(QStringLiteral("Azur"), {{QStringLiteral("APE"), QStringLiteral("7")}});
    const qint64 bleu =
        societe(QStringLiteral("Bleu"), {{QStringLiteral("APE"), QStringLiteral("6201Z")}});
    Ecran *f = ecran();
    montrer(f, azur);
    PanneauLiens *p = f->Liens;
    QListWidget *l = p->ListeActivites;
    QCOMPARE(l->count(), 99);
    QCOMPARE(l->item(0)->text(),
             QStringLiteral("1\tCulture et production animale, chasse et services annexes"));
    QCOMPARE(l->item(89)->text(),
             QStringLiteral("90\tActivités créatives, artistiques et de spectacle"));
    // Codes run from 1 to 99 without gaps, so the line of a code is its value minus 1. These
    // unused codes must keep a line: without them the following ones would shift and a choice
    // would give the wrong code.
    for (int code : {4, 34, 40, 44, 48, 54, 57, 67, 76, 83, 89})
      QCOMPARE(l->item(code - 1)->text(), QStringLiteral("%1\tRéservé").arg(code));
    clic(f->Carte->Image15);
    QVERIFY(l->isVisible());
    photoPanneau(f, QStringLiteral("activites"));
    // Index 61 is code 62. The choice closes the list and writes straight to the base, without a
    // separate save.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(61)).center());
    QVERIFY(!l->isVisible());
    const QVariantMap a =
        Sql::ligne(QStringLiteral("SELECT Free1, APE FROM Societes WHERE Num = ?"), {azur});
    // The label has 56 characters and Free1 keeps the first 50. The number in front of the tab
    // goes to APE instead, where 62 replaces 7.
    QCOMPARE(a.value(QStringLiteral("Free1")).toString(),
             QStringLiteral("Programmation, conseil et autres activités informatiques").left(50));
    QCOMPARE(a.value(QStringLiteral("APE")).toString(), QStringLiteral("62"));

    // A custom file of 12 lines (Windows-1252) replaces the list at the next opening; a long
    // code stays.
    QStringList valeurs;
    // Builds "Métier A" to "Métier L". The accent matters: it is a single byte in Windows-1252, so
    // reading the file as UTF-8 would spoil the comparison.
    for (int i = 1; i <= 12; ++i) valeurs << QStringLiteral("Métier %1").arg(QChar(u'A' + i - 1));
    QFile fichier(LiensFiche::FichierListePerso());
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write(
        Systeme::VersCp1252(valeurs.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    // Closed before the list is opened again, so that the content has left the buffer when the
    // screen reads the file.
    fichier.close();
    montrer(f, bleu);
    clic(f->Carte->Image15);
    QCOMPARE(textes(l), valeurs);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(2)).center());
    const QVariantMap b =
        Sql::ligne(QStringLiteral("SELECT Free1, APE FROM Societes WHERE Num = ?"), {bleu});
    QCOMPARE(b.value(QStringLiteral("Free1")).toString(), QStringLiteral("Métier C"));
    QCOMPARE(b.value(QStringLiteral("APE")).toString(), QStringLiteral("6201Z"));
    // A short code becomes 00 for a value without a number.
    montrer(f, azur);
    clic(f->Carte->Image15);
    // Azur's code was 62 since the first choice. "Métier A" has no number in front, so a short
    // code cannot be deduced and 00 is written in its place.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(0)).center());
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT APE FROM Societes WHERE Num = ?"), {azur}).toString(),
        QStringLiteral("00"));
    // The settings read the entries and empty the list; a second click closes it.
    QVariant entrees;
    // Called by name, the way another screen reaches this one; the last argument receives the
    // method's return value.
    QVERIFY(Ecrans::AppelerEcran(kEcran, "ElementsListeActivites", {}, &entrees));
    QCOMPARE(entrees.toStringList(), valeurs);
    QVERIFY(Ecrans::AppelerEcran(kEcran, "ViderListeActivites"));
    QCOMPARE(l->count(), 0);
    // The emptied list is read from the file again at this opening, which gives back its 12 lines.
    clic(f->Carte->Image15);
    QCOMPARE(l->count(), 12);
    clic(f->Carte->Image15);
    QVERIFY(!l->isVisible());
  }

  // --- processes ----------------------------------------------------------------------------

  void processus_data() { Support::moteurs_data(); }
  // The panel shows either an explanation or the list of coming events. The test goes through its
  // three states: no process at all, processes but no event line, then event lines.
  void processus() {
    QVERIFY2(ouvrir(Support::moteurCourant()), m_base->erreur());
    const qint64 azur = societe(QStringLiteral("Azur"));
    Ecran *f = ecran();
    montrer(f, azur);
    PanneauOpportunites *p = f->Processus;
    emit f->Carte->Opportunites->Click();
    QVERIFY(p->CadreOpportunites->isVisible());
    QVERIFY(p->InfoProcess->isVisible());
    QCOMPARE(p->InfoProcess->text(), QStringLiteral("Qu'est-ce qu'un processus automatisé ?"));
    QCOMPARE(p->InfoProcess->font().pointSize(), 12);

    const auto proc = [](int declencheur, const char *param) {
      Sql::inserer(QStringLiteral("Processus"),
                   {{QStringLiteral("Description"), QStringLiteral("p")},
                    {QStringLiteral("Actif"), true},
                    {QStringLiteral("Declencheur"), declencheur},
                    {QStringLiteral("Param"), QString::fromUtf8(param)}});
    };
    // One process per wording: type of a financial document, category of company, subject of an
    // e-mail. Their order here is also the order of the explanation's lines.
    proc(5, "Devis");
    proc(3, "Clients");
    proc(0, "Commande");
    // The rows were inserted directly, so the number of processes kept by the main window has to
    // be set by hand, and as text. Left at "0", it would not reflect them.
    principale().NbProcessus = QStringLiteral("3");
    emit f->Carte->Opportunites->Click();
    const QString explication =
        QStringLiteral(
            "Un processus automatique sera généré à partir des actions suivantes :"
            "\r\n\r\n- Création d'un élément financier de type ... Devis\r\n- ") +
        ModProcessus::LibelleDeclencheur(3) +
        QStringLiteral(" Clients\r\n- Réception d'un E-mail dont le sujet contient ... Commande");
    QCOMPARE(ProcessusSociete::ExpliquerProcessus(3).texte, explication);
    // The label shows plain line feeds where the text built by ExpliquerProcessus has carriage
    // returns as well. The font drops from 12 to 8 points, as this text is much longer than the
    // question it replaces.
    QCOMPARE(p->InfoProcess->text(), QString(explication).replace(QStringLiteral("\r\n"), "\n"));
    QCOMPARE(p->InfoProcess->font().pointSize(), 8);
    photoPanneau(f, QStringLiteral("processus"));

    // Lines of the follow-up build: an event line opens the event card; an offer line only
    // while the candidate screen is shown.
    p->ListeOpportunites->addItems(
        {QStringLiteral("000042N 16/03/2026 Relance devis"),
         QStringLiteral("000043N 16/03/2026 Appel d'offre : REF-1 - Développeur")});
    emit f->Carte->Opportunites->Click();
    QVERIFY(!p->InfoProcess->isVisible());
    QVERIFY(p->ListeOpportunites->isVisible());
    QListWidget *l = p->ListeOpportunites;
    // Sends a click and then a double click to the same line, as in the finance list; the position
    // is computed at the time of the call, once the list is visible.
    const auto doubleClic = [l](int ligne) {
      const QPoint centre = l->visualItemRect(l->item(ligne)).center();
      QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, centre);
      QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, centre);
    };
    doubleClic(0);
    // The number is read from the start of the line: "000042N" gives 42, without its zeros or its
    // letter. The company is the one on screen.
    QCOMPARE(ActionPanneaux::affiches, (QList<QPair<qint64, qint64>>{qMakePair(42, azur)}));
    Systeme::RepondeurEnregistreur messages;
    doubleClic(1);
    // The candidate screen is not shown, so the offer line does nothing and says nothing.
    QVERIFY(OffrePanneaux::affiches.isEmpty());
    QCOMPARE(messages.nombre(), 0);
    // The reference is what stands between "Appel d'offre : " and the " - " before the title.
    QCOMPARE(ProcessusSociete::ReferenceOffre(l->item(1)->text()), QStringLiteral("REF-1"));

    // Manual run: a trigger of the list runs for the company; anything else is refused.
    QStringList reponses{QStringLiteral(" 5 "), QStringLiteral("abc"), QStringLiteral("12"),
                         QString()};
    // Replaces the input box and gives one prepared answer per click. It refers to a local list,
    // so cleanup() has to remove it. The list holds four answers for exactly four clicks, as
    // taking from an empty list is not allowed.
    Ecran::DefinirSaisie([&reponses](const QString &invite, const QString &titre, const QString &) {
      Q_ASSERT(titre == QStringLiteral("Exécution manuelle"));
      Q_ASSERT(invite == QStringLiteral("Numéro de processus à exécuter ?"));
      return reponses.takeFirst();
    });
    for (int i = 0; i < 4; ++i) clic(p->ExecProcessManuel);
    // " 5 " is accepted once trimmed and starts the single launch, with an empty value. "abc" and
    // "12" each get the message. The empty answer is a cancelled box: no launch and no message,
    // hence 2 messages for 4 clicks.
    QCOMPARE(m_lancements.size(), 1);
    QCOMPARE(m_lancements.first().declencheur, 5);
    QCOMPARE(m_lancements.first().numSoc, azur);
    QCOMPARE(m_lancements.first().valeur, QString());
    QCOMPARE(messages.nombre(), 2);
    QVERIFY(messages.dernier().startsWith(
        QStringLiteral("Ce numéro ne correspond à aucun déclencheur de processus")));
  }

  // The offer named by a line, looked up with its reference bound (a quote in it).
  void offreParReference_data() { Support::moteurs_data(); }
  void offreParReference() {
    QVERIFY2(ouvrir(Support::moteurCourant()), m_base->erreur());
    const qint64 ao = Sql::inserer(QStringLiteral("AO"),
                                   {{QStringLiteral("ReferenceAO"), QStringLiteral("L'AO 7")}});
    QVERIFY(ao > 0);
    bool ok = false;
    QCOMPARE(ProcessusSociete::OffreParReference(QStringLiteral("L'AO 7"), &ok), ao);
    QVERIFY(ok);
    // Joined to the SQL text, this reference would close the quotes and match each row; bound as a
    // value, it is a reference that nobody has. The result is then 0 with ok still true, which
    // tells "not found" from a failed query.
    QCOMPARE(ProcessusSociete::OffreParReference(QStringLiteral("X' OR '1'='1"), &ok), 0);
    QVERIFY(ok);
  }
};

// Provides main() with an application object and runs the private slots as tests. The moc file is
// included below because the classes with Q_OBJECT are defined in this source and not in a header.
QTEST_MAIN(TstPanneauxFiche)
#include "tst_panneauxfiche.moc"
