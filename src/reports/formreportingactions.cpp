// FormReporting: the run of a report and the actions on its result, and the changes of the
// library (save, delete, reset).
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QToolButton>
#include <QTreeWidget>
#include <atomic>

#include "common/ecrans.h"
#include "common/ecranscomposeur.h"
#include "common/ecransfiches.h"
#include "common/encodage.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "common/remise.h"
#include "data/droits.h"
#include "data/exportcsv.h"
#include "events/vuesevenements.h"
#include "reports/formreporting.h"
#include "reports/requetesbibliotheque.h"
#include "reports/requetetelechargement.h"
#include "reports/requetetraduction.h"
#include "ui/pageweb.h"
#include "ui/selectionfocus.h"

using namespace Reporting;

namespace {

// Jobs handed to the thread pool whose callback has not yet run on the main thread. executer adds
// one before the start, and the callback takes one off before it looks at the window, so a run
// that was stopped or whose window closed still counts down.
std::atomic_int formReportingActions_travaux{0};

// The wait cursor for the time of a step.
class formReportingActions_Sablier {
 public:
  // Qt stacks override cursors, so this push needs exactly one pop. Tying the pop to the
  // destructor restores the cursor on an early return as well.
  formReportingActions_Sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~formReportingActions_Sablier() { QApplication::restoreOverrideCursor(); }
};

// The level is tested here, not by the callers: their arguments are built even when tracing is
// off, including the joined text of the whole library in valider.
void formReportingActions_trace(const QString &etape, const QString &valeur) {
  if (principale().ModeDebug == 1)
    Systeme::LogDebug(QStringLiteral("FormReporting"), etape, valeur);
}

QString formReportingActions_booleen(bool b) {
  return b ? QStringLiteral("Vrai") : QStringLiteral("Faux");
}

}  // namespace

// Shows the refusal itself, so a caller has nothing to add on false and just returns.
bool FormReporting::droitExport() {
  if (Fonctionnel::Droit(kDroitExport)) return true;
  Systeme::AfficherMessage(kMessageHabilitations);
  return false;
}

// --- the run -------------------------------------------------------------------------------

QString FormReporting::runDemandee(bool essayer) const {
  // Identity of a run: its mode, the statement and the parameter. The 0x1F separator keeps the
  // fields apart, so statement "ab" with parameter "c" differs from "a" with "bc". The leading
  // digit keeps a plain run from passing for a submission of the same text.
  return (essayer ? QStringLiteral("1") : QStringLiteral("0")) + QChar(0x1F) +
         Requete->toPlainText() + QChar(0x1F) + Param->text();
}

void FormReporting::ecrireParametre(const QString &texte) {
  Param->setText(texte);
  // A value the program puts in the box is replaced by typing, as a value is when the box
  // takes the focus: the box usually holds the focus already, so no focus selects it.
  if (SelectionAuFocus::EstValeur(texte)) Param->selectAll();
}

// Runs the statement on screen with the parameter on screen, without a trial. The preparation is
// done here, the read in executer's worker, and the result comes back to montrerResultat.
void FormReporting::LancerRapport() {
  if (!m_executionAutorisee) return;
  // The same report asked again while it runs (a second click): that run goes on alone.
  if (m_enCours && m_runLancee == runDemandee(false)) return;
  PreparationRapport p;
  {
    // The preparation reads the shared handle (categories, the user's service): short steps.
    formReportingActions_Sablier sablier;
    // The default goes into the box before executer records the run, so a second click compares
    // the filled box with the same filled box and is recognised as the same request.
    if (Param->text().isEmpty())
      ecrireParametre(
          ParametreParDefaut(LParam->text(), CategoriesSocietes(), Horloge::aujourdhui()));
    p = PreparerRapport(Requete->toPlainText(), Param->text());
  }
  if (!p.ok) {
    // Nothing to read: a run under way is dropped, the refusal or the error shown at once.
    ++m_generation;
    // The dropped run cannot clear this flag itself: its callback sees another generation number
    // and returns first. Left set, it would keep the progress bar visible.
    m_enCours = false;
    afficherExecution();
    montrerResultat(std::move(p.echec));
    return;
  }
  // The bare this is acceptable because executer calls the continuation only after checking that
  // the window still exists.
  executer(false, {}, p, [this](Issue &issue) { montrerResultat(std::move(issue.resultat)); });
}

// Takes over the result and shows its first page. The page index goes back to 0 because the one
// from the previous report may lie beyond the end of this one.
void FormReporting::montrerResultat(Reporting::ResultatRapport resultat) {
  m_resultat = std::move(resultat);
  m_page = 0;
  // A refused result has no page to write: the view is emptied and the links are recoloured, since
  // m_resultat has already been replaced.
  if (m_resultat.refuse) {
    WebBrowser1->Vider();
    BarrePages->hide();
    colorerLiens();
    Systeme::AfficherMessage(m_resultat.erreur);
    return;
  }
  afficherPage();
}

int FormReporting::TravauxEnCours() {
  return formReportingActions_travaux.load();
}

// Starts one numbered read in the thread pool and brings its outcome back to the main thread. With
// essayer the trial query runs first, and a failed trial prevents the read. Starting run 5 while
// run 4 is still reading makes run 4's result useless: its callback compares 4 with 5 and leaves.
void FormReporting::executer(bool essayer, const PreparationControle &controle,
                             const PreparationRapport &preparation,
                             std::function<void(Issue &)> suite) {
  const quint64 numero = ++m_generation;
  m_enCours = true;
  // Recorded from the boxes as they stand now, which is what the next click will be compared with.
  m_runLancee = runDemandee(essayer);
  afficherExecution();
  ++formReportingActions_travaux;
  // The window may be deleted while the worker reads. The pointer then becomes null, and it is
  // tested back on the main thread, where widgets are deleted.
  const QPointer<FormReporting> garde(this);
  // Everything the shared handle gives (the rule, the account) was taken on this thread; the
  // worker reads on its own connection only.
  QThreadPool::globalInstance()->start(
      [garde, numero, essayer, essai = controle.essai, contexteEssai = controle.contexte,
       preparation, suite = std::move(suite)]() mutable {
        // The read opens its own read-only connection in this thread.
        Issue issue;
        if (essayer) issue.essai = EssayerRequete(essai, contexteEssai);
        // A plain run skips the trial, so essai keeps its initial value and the read depends on
        // that value being ok. A preparation that failed carries its own result, which is passed
        // on without reading.
        if (issue.essai.ok)
          issue.resultat = preparation.ok ? LireRapport(preparation.requete, preparation.contexte)
                                          : preparation.echec;
        // The callback is posted to the application object, not to the window: with the window as
        // context, closing it would discard the callback and the job count would stay one too
        // high.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [garde, numero, issue = std::move(issue), suite = std::move(suite)]() mutable {
              --formReportingActions_travaux;
              // A closed window, a stop or a newer run: the result is dropped.
              if (!garde || garde->m_generation != numero) return;
              // Cleared before the message and the continuation, so both find the run finished and
              // the same request can be launched again.
              garde->m_enCours = false;
              garde->afficherExecution();
              // After a failed trial the continuation is not called: the label, the parameter and
              // the report already shown stay as they were.
              if (!issue.essai.ok) {
                Systeme::AfficherMessage(issue.essai.message);
                return;
              }
              suite(issue);
            },
            Qt::QueuedConnection);
      });
}

// Does not interrupt the worker. Its read goes on to the end, and the new generation number makes
// the callback ignore what it brings.
void FormReporting::ArreterRapport() {
  if (!m_enCours) return;
  ++m_generation;
  m_enCours = false;
  afficherExecution();
}

// Empties the view and reads the report again. The stop comes first for two reasons: a late result
// would refill the view, and LancerRapport would take the relaunch for the run already under way
// and return.
void FormReporting::SuivreVisibilite() {
  ArreterRapport();
  m_resultat = {};
  m_page = 0;
  WebBrowser1->Vider();
  BarrePages->hide();
  if (!Requete->toPlainText().trimmed().isEmpty()) LancerRapport();
}

void FormReporting::afficherExecution() {
  BarreExecution->setVisible(m_enCours);
}

// Writes the current page of m_resultat to the page file and loads that file in the browser.
// Label9_Click and the e-mail take the same file, so they work on the page last written, not on
// the whole result.
void FormReporting::afficherPage() {
  const QString html = PageRapport(TitreReq->text(), m_resultat, m_page);
  // Nothing on screen has been touched yet, so a failed write leaves the previous page and its bar
  // in place.
  if (!ModImpression::EcrirePage(html)) {
    Systeme::AfficherMessage(ModImpression::kMessageFichier);
    return;
  }
  WebBrowser1->AfficherFichier(ModImpression::CheminPage());
  WebBrowser1->show();
  const int pages = m_resultat.pages();
  BarrePages->setVisible(pages > 1);
  if (pages > 1) {
    // The page index starts at 0 and the displayed rows at 1. If a page held 100 rows and the
    // report 250, m_page 2 would give debut 200 and fin min(300, 250) = 250, shown as "Lignes 201
    // à 250 sur 250". The cast widens the product before it is computed.
    const qsizetype debut = qsizetype(m_page) * kLignesParPage;
    const qsizetype fin =
        std::min<qsizetype>(debut + kLignesParPage, m_resultat.tableau.lignes.size());
    InfoPages->setText(QStringLiteral("Lignes %1 à %2 sur %3")
                           .arg(debut + 1)
                           .arg(fin)
                           .arg(m_resultat.tableau.lignes.size()));
    Precedentes->setEnabled(m_page > 0);
    Suivantes->setEnabled(m_page + 1 < pages);
  }
  colorerLiens();
}

void FormReporting::PagePrecedente() {
  if (m_page <= 0) return;
  --m_page;
  afficherPage();
}

// With no page or a single one the test already holds at index 0, so the page file is not
// rewritten.
void FormReporting::PageSuivante() {
  if (m_page + 1 >= m_resultat.pages()) return;
  ++m_page;
  afficherPage();
}

// Changes the colour and nothing else: the grey links stay enabled and a click on them is still
// handled.
void FormReporting::colorerLiens() {
  const bool actifs = m_resultat.listeSocietes();
  const QString couleur = actifs ? QStringLiteral("#3355cc") : QStringLiteral("#c0c0c0");
  for (QToolButton *b : {Label5, Label10})
    b->setStyleSheet(QStringLiteral("QToolButton { color: %1; text-align: left; border: none; "
                                    "padding: 1px 4px; }")
                         .arg(couleur));
}

// The namespace must stay on the call inside: unqualified, the name would find this method, which
// hides the free function. On success the parameter's label is rebuilt from the two condition
// fields, so a save that is refused later has already changed it.
bool FormReporting::ControlerRequete(const QString &requete) {
  const Controle c = Reporting::ControlerRequete(requete, Horloge::aujourdhui());
  if (!c.ok) {
    Systeme::AfficherMessage(c.message);
    return false;
  }
  LParam->setText(ChampCond1->text() + QLatin1Char(' ') + ChampCond2->text());
  return true;
}

// Submits an edited statement: check, preparation, trial, then the read. Until the trial passes,
// the label and the parameter box are left alone.
void FormReporting::Soumettre_Click() {
  // The words, the right and the translation here; the trial run and the run itself in the
  // worker. The parameter's label and default are those the check gives, kept only when the
  // trial passes.
  const QString requete = Requete->toPlainText();
  const PreparationControle c = PreparerControle(requete, Horloge::aujourdhui());
  if (!c.controle.ok) {
    Systeme::AfficherMessage(c.controle.message);
    return;
  }
  if (!m_executionAutorisee) return;
  // The key is taken in trial mode, so a plain run of the same text does not block a submission.
  if (m_enCours && m_runLancee == runDemandee(true)) return;
  const QString libelle = ChampCond1->text() + QLatin1Char(' ') + ChampCond2->text();
  PreparationRapport p;
  QString parametre = Param->text();
  {
    formReportingActions_Sablier sablier;
    // The default is worked out from the new label, because LParam still shows the one of the last
    // accepted statement.
    if (parametre.isEmpty())
      parametre = ParametreParDefaut(libelle, CategoriesSocietes(), Horloge::aujourdhui());
    // A failure here is not shown at once. It travels in p and is displayed only if the trial
    // passes; a failed trial shows its own message instead.
    p = PreparerRapport(requete, parametre);
  }
  // The label and the parameter are captured by value, so those that go with this run are shown
  // even if the fields were edited meanwhile.
  executer(true, c, p, [this, libelle, parametre](Issue &issue) {
    LParam->setText(libelle);
    // An equal text is not written again, since ecrireParametre would also change the selection in
    // the box.
    if (Param->text() != parametre) ecrireParametre(parametre);
    montrerResultat(std::move(issue.resultat));
  });
}

// The title stands for the choice in the list: with an empty title the run is refused even if the
// statement box holds text.
void FormReporting::ValiderSaisie_Click() {
  if (TitreReq->text().isEmpty()) {
    Systeme::AfficherMessage(
        QStringLiteral("Veuillez d'abord sélectionner une requête dans la liste."));
    return;
  }
  LancerRapport();
}

// --- the actions on the result -------------------------------------------------------------

void FormReporting::ImprimerRapport() {
  if (!droitExport()) return;
  Apercu()(*WebBrowser1);
}

// An empty parameter is replaced by the export default, which comes from another function than the
// default of a run. The value stays in the box, so the next run uses it too.
void FormReporting::Label6_Click() {
  if (Param->text().isEmpty())
    ecrireParametre(ParametreParDefautExport(LParam->text(), CategoriesSocietes()));
  Systeme::Afficher(ExporterRapport(Requete->toPlainText(), Param->text(), TitreReq->text()).avis);
}

void FormReporting::Label3_Click() {
  // The rows the report shows: the value typed for its parameter; without one, the statement
  // as it stands, its placeholders keeping their trial values.
  const QString parametre = Param->text();
  // A parameter made of spaces is passed unchanged but counts as absent for the last argument.
  Systeme::Afficher(ExporterRapport(Requete->toPlainText(), parametre, TitreReq->text(),
                                    parametre.trimmed().isEmpty())
                        .avis);
}

void FormReporting::Label9_Click() {
  // The page lies in the private temporary folder: kept where the user chooses when nothing
  // opens it.
  Remise::RemettreFichier(ModImpression::CheminPage(), Remise::Programme::Tableur,
                          Remise::SiRienNeLOuvre::ProposerCopie);
}

void FormReporting::MenuReportingEmail_Click() {
  // The page carries the report's rows: handed on like an export.
  if (!droitExport()) return;
  // This is the file afficherPage wrote, so the message carries the rows of the displayed page.
  const QString html = Systeme::LireTexte(ModImpression::CheminPage());
  QWidget *composeur = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
  if (!composeur) return;
  composeur->setProperty("Sujet", TitreReq->text());
  Ecrans::ComposerCorps(html);
  if (auto *d = composeur->findChild<QWidget *>(QStringLiteral("Destinataire"))) d->setFocus();
}

void FormReporting::SocieteCliquee(const QString &nom) {
  // A name that gives no positive number ends here, before another window is brought forward.
  const qint64 num = SocieteParNom(nom);
  if (num <= 0) return;
  QWidget *fiche = Ecrans::Devant(ModEvenements::Vues::ecranSocietes());
  principale().EcranEnCours = QStringLiteral("0");
  if (Systeme::FeuilleVisible(QStringLiteral("FormListeActions"))) {
    Ecrans::Devant(QStringLiteral("FormListeActions"));
    QApplication::processEvents();
  }
  if (fiche) Ecrans::AfficherSociete(num);
}

void FormReporting::AfficherSocietes() {
  QList<qint64> numeros;
  {
    // The inner block ends the wait cursor before the message below or the company window appears.
    formReportingActions_Sablier sablier;
    numeros = SocietesDuResultat(m_resultat);
  }
  if (numeros.isEmpty()) {
    Systeme::AfficherMessage(QStringLiteral("Pas de correspondance pouvant être affichée"));
    return;
  }
  // Set before the list window is raised and reloaded, so the filter is in place when the
  // companies are read again.
  principale().FiltreCourant = FiltreSocietes(numeros);
  QWidget *liste = Ecrans::Devant(ModEvenements::Vues::ecranSocietes());
  principale().EcranEnCours = QStringLiteral("0");
  if (liste) Ecrans::RechargerSocietes();
}

// --- changes of the library ----------------------------------------------------------------

void FormReporting::Valider_Click() {
  valider();
}

// Saves the statement on screen into the library and returns true only once the library is
// written. Every refusal comes before the write, so a false result other than a write error means
// the library was not touched.
bool FormReporting::valider() {
  formReportingActions_trace(QStringLiteral("Valider_Click"), QStringLiteral("Start"));
  if (!ControlerRequete(Requete->toPlainText())) return false;
  if (TitreReq->text().isEmpty()) {
    Systeme::AfficherMessage(QStringLiteral("Vous devez renseigner le titre de votre requete"));
    TitreReq->setFocus();
    formReportingActions_trace(QStringLiteral("Valider_Click"), QStringLiteral("End"));
    return false;
  }
  const bool enBase = BibliothequeEnBase();
  formReportingActions_trace(
      QStringLiteral("Valider_Click"),
      QStringLiteral("SurMySQL = ") +
          formReportingActions_booleen(!principale().ODBCconnexion.isEmpty()) +
          QStringLiteral("; FicDansMySQL = ") + formReportingActions_booleen(enBase));
  if (enBase)
    formReportingActions_trace(QStringLiteral("Valider_Click"), QStringLiteral("tout sur MySQL"));
  formReportingActions_trace(QStringLiteral("Valider_Click nomFic"), FichierBibliotheque());

  const EtatConstructeur e = Etat();
  SaisieRequete s;
  s.titre = e.titre;
  s.libCond = m_libCond;
  s.requete = Requete->toPlainText();
  s.champRupture = e.champRupture;
  s.table1 = e.table1;
  s.table2 = e.table2;
  s.champCond1 = e.champCond1;
  s.champCond2 = e.champCond2;
  const QString refus = ChampRefuse(s);
  if (!refus.isEmpty()) {
    Systeme::AfficherMessage(refus);
    return false;
  }
  // The library is loaded again rather than taken from the screen because the whole list is
  // written back. Going on after a failed load would replace it with a list built from nothing.
  const Chargement c = ChargerBibliotheque();
  if (!c.ok) {
    Systeme::AfficherMessage(c.erreur);
    return false;
  }
  formReportingActions_trace(QStringLiteral("Valider_Click res"),
                             c.lignes.join(QStringLiteral("\r\n")));
  bool remplace = false;
  const QStringList lignes = AppliquerEnregistrement(c.lignes, s, &remplace);
  QString erreur;
  if (!EcrireBibliotheque(lignes, &erreur)) {
    Systeme::AfficherMessage(erreur);
    return false;
  }
  formReportingActions_trace(QStringLiteral("Valider_Click cree"),
                             formReportingActions_booleen(remplace));
  if (enBase) formReportingActions_trace(QStringLiteral("Valider_Click ajout FicODBC"), QString());
  // Reached only after a successful write: a refused save does not mark the entry as read.
  InitListReq();
  marquerLu();
  formReportingActions_trace(QStringLiteral("Valider_Click"), QStringLiteral("End"));
  return true;
}

void FormReporting::ImageActions_Click(int index) {
  switch (index) {
    case 0:
      // A false answer cancels the new entry, and the fields keep what they hold.
      if (!Editions::Conclure(this)) break;
      NouvelleRequete();
      decouvrirConstructeur(true);
      TitreReq->setFocus();
      break;
    case 1:
      if (Requete->toPlainText().isEmpty())
        Systeme::AfficherMessage(QStringLiteral("Veuillez d'abord sélectionner une requête"));
      else
        decouvrirConstructeur(true);
      break;
    case 2:
      supprimer();
      break;
    case 3:
      reinitialiser();
      break;
    default:
      break;
  }
}

// The guard looks at the statement, but the entry is removed by the title standing in the title
// box.
void FormReporting::supprimer() {
  if (Requete->toPlainText().isEmpty()) {
    Systeme::AfficherMessage(QStringLiteral("Veuillez d'abord sélectionner une requête"));
    return;
  }
  if (Systeme::AfficherMessage(QStringLiteral("Confirmez-vous la suppression de cette requête ?"),
                               true) != 1)
    return;
  const Chargement c = ChargerBibliotheque();
  if (!c.ok) {
    Systeme::AfficherMessage(c.erreur);
    return;
  }
  QString erreur;
  if (!EcrireBibliotheque(AppliquerSuppression(c.lignes, TitreReq->text()), &erreur)) {
    Systeme::AfficherMessage(erreur);
    return;
  }
  InitListReq();
}

// Replaces the whole library with the published list. The download ends in a callback, so the flag
// and the disabled button hold off a second request until then.
void FormReporting::reinitialiser() {
  if (m_telechargement) return;
  if (Systeme::AfficherMessage(
          QStringLiteral("Cette opération effectue une réinitalisation de toutes les requêtes par "
                         "téléchargement des dernières mises à dispositions. Confirmez-vous ?"),
          true) != 1)
    return;
  m_telechargement = true;
  ImageActions[3]->setEnabled(false);
  // The scoped cursor class would restore the cursor as soon as this method returns, while the
  // download is still going on. The callback restores it instead, before its outcome tests, so
  // failure and success both do so.
  QApplication::setOverrideCursor(Qt::BusyCursor);
  TelechargerListe(this, AdresseListePubliee(),
                   [this](bool ok, const QStringList &lignes, const QString &raison) {
                     QApplication::restoreOverrideCursor();
                     m_telechargement = false;
                     ImageActions[3]->setEnabled(true);
                     if (!ok) {
                       Systeme::AfficherMessage(
                           QStringLiteral("La liste des requêtes n'a pu être téléchargée (") +
                           raison + QStringLiteral(") : la liste actuelle est conservée."));
                       return;
                     }
                     QString erreur;
                     // The downloaded lines are written as the complete library, so entries absent
                     // from them disappear. A failed download returned earlier and kept the
                     // current one.
                     if (!EcrireBibliotheque(lignes, &erreur)) {
                       Systeme::AfficherMessage(erreur);
                       return;
                     }
                     InitListReq();
                   });
}
