// The commands of the settings window on the base (sections 8, 12 and 19) and the maintenance
// commands (sections 11, 16 and 18): the window side of settings/reglesbase.h,
// settings/reglesmysql.h and settings/reglesmaintenance.h.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTreeWidget>
#include <QUrl>
#include <memory>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/formodbcssl.h"
#include "data/parametres.h"
#include "maintenance/modmaintenance.h"
#include "settings/formparametres.h"
#include "settings/reglesbase.h"
#include "settings/reglesmaintenance.h"
#include "settings/reglesmysql.h"

namespace {

// The screens that a change of base unloads. FormParametres is left out on purpose of the list's
// users: its own methods are still running during the switch, and Label22_Click keeps it open
// afterwards.
const QStringList &formBase_ecransDeBase() {
  static const QStringList l = {QStringLiteral("FormListeActions"), QStringLiteral("FormNewCal"),
                                QStringLiteral("FormStats"),        QStringLiteral("FormMailing"),
                                FormParametres::EcranSocietes(),    QStringLiteral("FormCV"),
                                QStringLiteral("FormAccueil")};
  return l;
}

// A progress window for a long operation; its "Annuler" stops the operation.
ReglesMaintenance::Progression formBase_progression(QWidget *parent, const QString &titre) {
  // The pointer sits in shared storage because std::function copies its lambda: all copies must
  // see the same dialog. The inner QPointer turns null when the dialog deletes itself after
  // closing.
  auto dialogue = std::make_shared<QPointer<QProgressDialog>>();
  return [parent, titre, dialogue](qint64 fait, qint64 total, const QString &texte) {
    // The window is made at the first progress report, so an operation that ends before reporting
    // anything shows none.
    if (!*dialogue) {
      auto *d = new QProgressDialog(titre, QStringLiteral("Annuler"), 0, 1000, parent);
      d->setObjectName(QStringLiteral("Progression"));
      d->setWindowTitle(QStringLiteral("Tamsrow"));
      d->setWindowModality(Qt::WindowModal);
      d->setMinimumDuration(300);
      d->setAttribute(Qt::WA_DeleteOnClose);
      *dialogue = d;
    }
    QProgressDialog *d = *dialogue;
    if (d->wasCanceled()) return false;
    d->setLabelText(titre + QStringLiteral("\n") + texte);
    // Counts are scaled to thousandths, so 30 of 120 gives 250 and large 64-bit totals still fit
    // the dialog's int. A total of 0 gives 0 instead of a division by zero.
    d->setValue(total > 0 ? int(fait * 1000 / total) : 0);
    // The operation runs on the interface thread, so events must be pumped for the dialog to
    // repaint and for "Annuler" to be noticed. That is why cancellation is tested again right
    // after.
    QApplication::processEvents();
    if (d->wasCanceled()) return false;
    // Closing also deletes the dialog through WA_DeleteOnClose. With a total of 0 this happens at
    // the first report.
    if (fait >= total) d->close();
    return true;
  };
}

}  // namespace

// --- the screens of a switch -------------------------------------------------------------------

void FormParametres::dechargerEcrans() {
  for (const QString &nom : formBase_ecransDeBase())
    if (Ecrans::EstCharge(nom)) Ecrans::Decharger(nom);
  // Hidden, not unloaded: the switch is still running in a method of this window. The callers
  // unload it through DechargerPlusTard once the switch has succeeded.
  hide();
}

void FormParametres::chargerEcrans(bool baseAvecCV) {
  QWidget *societes = Ecrans::Devant(EcranSocietes());
  if (baseAvecCV) Ecrans::Obtenir(QStringLiteral("FormCV"));
  // A base without companies: the home screen tells what to do first.
  auto *arbre = societes ? societes->findChild<QTreeWidget *>(QStringLiteral("liste")) : nullptr;
  // Only a list that was found and is empty leads to the home screen; when the screen or its tree
  // is missing, nothing more opens.
  if (arbre && arbre->topLevelItemCount() == 0) Ecrans::Devant(QStringLiteral("FormAccueil"));
}

// --- sections 8 and 12 ---------------------------------------------------------------------------

void FormParametres::ChoisirBase() {
  // An absent hook counts as a cancelled picker: both give an empty path and end the command.
  const QString fichier = dialogues().fichierBase ? dialogues().fichierBase() : QString();
  if (fichier.isEmpty()) return;
  // Brings the window back above the others after the picker and paints it at once, since the
  // check that follows holds the interface thread.
  raise();
  repaint();
  if (!Systeme::Afficher(ReglesBase::VerifierBase(fichier))) return;
  // Written only once the file has been accepted, so a refused choice leaves the earlier
  // NouvelleBase in place.
  NouvelleBase = QFileInfo(fichier).absoluteFilePath();
  BasculerBase();
}

// Packs the screen work as callbacks, so that the rules decide when to unload and load while the
// window decides how. Two of them capture this, so the result must not be kept beyond the window's
// life.
ReglesBase::Ecrans FormParametres::ecransBascule() {
  ReglesBase::Ecrans e;
  e.decharger = [this] { dechargerEcrans(); };
  e.reinitAlertes = [] { Ecrans::RafraichirAlertesSociete(); };
  e.charger = [this](bool cv) { chargerEcrans(cv); };
  e.question = Systeme::QuestionParMessage();
  e.annonce = Systeme::AnnonceParMessage();
  return e;
}

void FormParametres::BasculerBase() {
  const ReglesBase::Ecrans e = ecransBascule();
  // NouvelleBase must be set beforehand, as ChoisirBase and Label5_Click do. The window goes away
  // only after a successful switch.
  if (ReglesBase::Basculer(NouvelleBase, e)) Ecrans::DechargerPlusTard(QStringLiteral("FormParametres"), this);
}

void FormParametres::Label5_Click(int index) {
  const ReglesBase::Ecrans e = ecransBascule();
  // Shared ending of the commands that may switch base: the window is unloaded if the switch took
  // place and stays otherwise.
  auto fin = [this](bool bascule) {
    if (bascule) Ecrans::DechargerPlusTard(QStringLiteral("FormParametres"), this);
  };
  switch (index) {
    case 48:
      fin(Systeme::Afficher(ReglesBase::BasculerBaseLocale(e)));
      break;
    case 50:
      // Override cursors form a stack, so each one set needs exactly one restore; an early return
      // added between the two would leave the wait cursor on for the whole program.
      QApplication::setOverrideCursor(Qt::WaitCursor);
      Systeme::Afficher(ReglesBase::Sauvegarder(Systeme::QuestionParMessage()));
      QApplication::restoreOverrideCursor();
      break;
    case 72:
    case 73:
      OuvrirEmplacement_Click();
      break;
    case 77:
      AfficherParam(12);
      break;
    case 87: {
      // infobulleBase is used as a file path, which holds only when the base on the diagram is a
      // file. In ODBC mode the command goes to the MySQL switch instead. If the text is empty or
      // mentions ODBC, or the label mentions MySQL, there is no path to use and the user is asked
      // for a file. Otherwise the path is checked, then switched to.
      const QString base = m_page.infobulleBase;
      if (Fonctionnel::ModeODBC() || base.isEmpty() || base.contains(QLatin1String("ODBC")) ||
          m_page.libelleBase.contains(QLatin1String("MYSQL"), Qt::CaseInsensitive)) {
        if (Fonctionnel::ModeODBC()) Label22_Click();
        else ChoisirBase();
        break;
      }
      NouvelleBase = base;
      if (Systeme::Afficher(ReglesBase::VerifierBase(base))) BasculerBase();
      break;
    }
    case 88:
      ChoisirBase();
      break;
    case 101:
      AfficherParam(19);
      break;
    default:
      break;
  }
}

void FormParametres::ListeBases_DblClick(const QString &base) {
  const ReglesBase::Ecrans e = ecransBascule();
  // The base from the history is passed straight to the rules; NouvelleBase plays no part and is
  // not changed here.
  if (Systeme::Afficher(ReglesBase::BasculerHistorique(base, e, Systeme::QuestionParMessage())))
    Ecrans::DechargerPlusTard(QStringLiteral("FormParametres"), this);
}

void FormParametres::Label13_Click() {
  // The list on the page is emptied only if the stored history was really erased, so the two stay
  // in agreement.
  if (ReglesBase::OublierHistorique()) {
    m_page.ListeBases.clear();
    Rafraichir();
  }
}

void FormParametres::Label17_Click() {
  // A base reached through ODBC has no folder to open, so the connection section is shown instead.
  if (Fonctionnel::ModeODBC()) {
    AfficherParam(19);
    return;
  }
  OuvrirEmplacement_Click();
}

void FormParametres::OuvrirEmplacement_Click() {
  if (dialogues().ouvrir) dialogues().ouvrir(principale().Chemin);
}

void FormParametres::Label7_Click() {
  Systeme::Afficher(ReglesMaintenance::DeverrouillageSimple());
  // The page holds its own copy of the settings, so the lock date is read again after the unlock.
  m_page.valeurs.insert(QStringLiteral("DateVerrou"), Parametres::Valeur(QStringLiteral("DateVerrou")));
}

// --- maintenance ----------------------------------------------------------------------------------

void FormParametres::ToutPurger_Click() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The function passed along refreshes the screens that show purged data. Candidates and
  // companies are reloaded only if their screen is loaded, so the purge does not open screens by
  // itself.
  Systeme::Afficher(ReglesMaintenance::Purger(Systeme::QuestionParMessage(), [] {
    if (Ecrans::EstCharge(QStringLiteral("FormCV"))) Ecrans::RechargerCandidats();
    Ecrans::Appeler(Ecrans::SiCharge(QStringLiteral("FormCV")), "InitListeAO");
    if (Ecrans::EstCharge(EcranSocietes())) Ecrans::RechargerSocietes();
  }));
  QApplication::restoreOverrideCursor();
}

void FormParametres::Label15_Click() {
  qint64 lus = 0;
  // Reindexer fills lus through the pointer, so the text has to be composed afterwards, from both
  // the outcome and the count. An empty text means there is nothing to tell the user.
  const ReglesMaintenance::IssueIndex issue = ReglesMaintenance::Reindexer(
      formBase_progression(this, QStringLiteral("Recalcul de l'index des CV")),
      Systeme::QuestionParMessage(), &lus);
  const QString texte = ReglesMaintenance::TexteIndex(issue, lus);
  if (!texte.isEmpty()) Systeme::AfficherMessage(texte);
}

void FormParametres::Label26_Click() {
  Systeme::Afficher(ReglesMaintenance::NettoyerCV(
                        formBase_progression(this, QStringLiteral("CV : Remplacement caractères")),
                        Systeme::QuestionParMessage())
                        .avis);
}

void FormParametres::Label12_Click() {
  const Systeme::Avis a = ModMaintenance::CommandeDoublons(Systeme::QuestionParMessage());
  // Its result, shown even when empty; a failure with its cause (declined: nothing to say).
  if (a.ok || !a.message.isEmpty()) Systeme::AfficherMessage(a.message);
}

void FormParametres::Label8_Click() {
  Systeme::Afficher(ModMaintenance::CommandeMaintenance(Systeme::QuestionParMessage()));
}

void FormParametres::Label10_MouseDown(bool boutonDroit) {
  Systeme::Afficher(
      ModMaintenance::CommandeRattrapagePJ(boutonDroit, Systeme::QuestionParMessage()));
}

void FormParametres::Label23_Click() {
  Systeme::Afficher(ReglesMaintenance::RecopiePJMySQL(Systeme::QuestionParMessage(),
                                                      Systeme::AnnonceParMessage()));
}

void FormParametres::Label14_Click() {
  Systeme::Afficher(ReglesMaintenance::OuvrirJournal(dialogues().ouvrir));
}

void FormParametres::Compacter_Click() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Systeme::Afficher(ReglesMaintenance::Compacter());
  QApplication::restoreOverrideCursor();
}

void FormParametres::Label16_Click() {
  Systeme::Afficher(
      ReglesMaintenance::MettreAJour(Systeme::QuestionParMessage(), dialogues().adresse));
}

void FormParametres::Label18_Click() {
  Systeme::Afficher(ReglesMaintenance::ReinitialiserCache(
      m_page.coche(QStringLiteral("ModeSynchro")), Systeme::QuestionParMessage(),
      Systeme::AnnonceParMessage(), [](const QString &programme, const QStringList &arguments) {
        // Started by the platform's own launcher; the one bound through DefinirLanceur is used by
        // contexte() alone.
        return Plateforme::LancerProgramme(programme, arguments);
      }));
}

void FormParametres::Label20_Click() {
  Systeme::Afficher(ReglesMaintenance::DeverrouillerBase());
}

// --- section 19 ------------------------------------------------------------------------------------

void FormParametres::ChangerConnexion(const QString &champ, const QString &valeur) {
  // The connection fields live in m_page.mysql, apart from the values that Changer handles, so
  // each name is matched by hand here. An unknown name changes nothing. The refresh lets whatever
  // is derived from the fields follow the typing.
  ReglesMySQL::Champs &c = m_page.mysql;
  if (champ == QLatin1String("ODBCdriver")) c.pilote = valeur;
  else if (champ == QLatin1String("ODBCserveur")) c.serveur = valeur;
  else if (champ == QLatin1String("ODBCdatabase")) c.base = valeur;
  else if (champ == QLatin1String("ODBCid")) c.identifiant = valeur;
  else if (champ == QLatin1String("ODBCpws")) c.motDePasse = valeur;
  else if (champ == QLatin1String("ODBCoption")) c.option = valeur;
  Rafraichir();
}

void FormParametres::testerConnexion(const std::function<void(bool ok)> &suite) {
  // One test at a time: a request made while another is running is dropped, and its suite is never
  // called.
  if (m_testEnCours) return;
  m_testEnCours = true;
  // The waiting state is shown before the worker starts, so results of an earlier test do not
  // remain on screen meanwhile.
  m_page.Indic.fill(ReglesMySQL::Etat::Attente);
  m_page.MessageODBC.clear();
  Rafraichir();
  // The test waits on the network: it runs on a connection of its own in a worker, and its
  // result comes back here.
  auto resultat = std::make_shared<ReglesMySQL::Test>();
  // A copy, because the user can go on editing m_page on this thread while the worker reads. The
  // result is shared by both lambdas, so it outlives whichever ends first.
  const ReglesMySQL::Champs champs = m_page.mysql;
  QThread *travail = QThread::create([resultat, champs] { *resultat = ReglesMySQL::Tester(champs); });
  QPointer<FormParametres> moi(this);
  // The thread has no parent and deletes itself when finished, so closing the window during a test
  // does not destroy a running thread.
  connect(travail, &QThread::finished, travail, &QObject::deleteLater);
  // With this as context, the lambda runs on the window's thread and is dropped if the window is
  // gone. finished comes after the worker's last write, so the result can be read without a lock.
  connect(travail, &QThread::finished, this, [this, moi, resultat, suite] {
    if (!moi) return;
    m_testEnCours = false;
    m_page.Indic = resultat->indic;
    m_page.MessageODBC = resultat->message;
    ReglesMySQL::AppliquerTest(*resultat);
    if (resultat->ok) {
      // Written to both valeurs and lus so that the two agree on the connection text.
      m_page.valeurs.insert(QStringLiteral("ODBCconnexion"), resultat->texte);
      m_page.lus.insert(QStringLiteral("ODBCconnexion"), resultat->texte);
    }
    Rafraichir();
    // Stored before suite runs, because the continuation in Label22_Click reads it to make the
    // switch.
    m_dernierTest = *resultat;
    if (suite) suite(resultat->ok);
  });
  travail->start();
}

void FormParametres::Label21_Click() {
  QString message;
  const QString manque = ReglesMySQL::ChampManquant(m_page.mysql, &message);
  if (!manque.isEmpty()) {
    // The rules answer with a name, used here as an object name: the editor of each connection
    // field must bear the name ChampManquant returns for it, or the focus does not move.
    if (QWidget *champ = findChild<QWidget *>(manque)) champ->setFocus();
    Systeme::AfficherMessage(message);
    return;
  }
  testerConnexion([](bool ok) {
    Systeme::AfficherMessage(ok ? QStringLiteral("Connexion réussie") : QStringLiteral("Erreur de connexion"));
  });
}

namespace {
// One line of the switch's trace, when the debug setting is on.
void formBase_tracerBascule(const char *etape, const char *valeur) {
  if (principale().ModeDebug == 1)
    Systeme::LogDebug(QStringLiteral("Formparametres"), QString::fromUtf8(etape),
                      QString::fromUtf8(valeur));
}
}  // namespace

void FormParametres::Label22_Click() {
  // The switch runs only after a successful test, and works from m_dernierTest, not from the
  // fields, which may have been edited since the test began.
  testerConnexion([this](bool ok) {
    if (!ok) {
      Systeme::AfficherMessage(QStringLiteral("Erreur de connexion"));
      return;
    }
    ReglesMySQL::Ecrans e;
    e.progression = [this](const QString &texte) {
      m_page.MessageODBC = texte;
      Rafraichir();
      // Lets the progress text repaint in the middle of the switch but holds back clicks and keys,
      // so no other command can start while the screens are unloaded.
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Unloads the same screens as dechargerEcrans but does not hide this window, which goes on
    // showing the progress.
    e.decharger = [] {
      for (const QString &nom : formBase_ecransDeBase())
        if (Ecrans::EstCharge(nom)) Ecrans::Decharger(nom);
    };
    e.recharger = [this] {
      formBase_tracerBascule("label22_click , load form cv", "load form cv depart");
      chargerEcrans(true);
      formBase_tracerBascule("label22_click , loads form cv", "load form cv fini");
    };
    e.question = Systeme::QuestionParMessage();
    e.annonce = Systeme::AnnonceParMessage();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Systeme::Afficher(ReglesMySQL::Basculer(m_dernierTest, e).avis);
    QApplication::restoreOverrideCursor();
    // The window stays open, its pages read again from the new base.
    const int section = m_page.section;
    formBase_tracerBascule("label22_click , LoadParam", "start");
    // Replaces the whole record, which is why the section number was saved just before. Edits not
    // yet applied are lost with the old record, and this happens whatever the switch answered,
    // since only its message is looked at.
    m_page = ReglesParametres::Charger();
    formBase_tracerBascule("label22_click , LoadParam", "end");
    ReglesParametres::OuvrirSection(m_page, section);
    Rafraichir();
  });
}

void FormParametres::BoutonZel4_Click() {
  const ReglesMySQL::Champs &c = m_page.mysql;
  // The SSL window needs an option, a driver and a server to work with; if one is empty, the
  // button does nothing.
  if (c.option.isEmpty() || c.pilote.isEmpty() || c.serveur.isEmpty()) return;
  // The dialog is made once and found again as a child on later clicks, so its accepted signal is
  // connected a single time and validating gives one refresh.
  auto *ssl = findChild<FormODBCSSL *>();
  if (!ssl) {
    ssl = new FormODBCSSL(this);
    ssl->setWindowFlag(Qt::Window);
    // The connection text shows the new SSL values as soon as they are validated.
    connect(ssl, &QDialog::accepted, this, [this] { Rafraichir(); });
  }
  // Called at each opening, because the reused dialog would otherwise still show what was typed
  // last time.
  ssl->charger();
  ssl->show();
  ssl->raise();
  ssl->activateWindow();
}

void FormParametres::ParcourirPJ_Click() {
  const QString dossier = dialogues().dossier
                              ? dialogues().dossier(QStringLiteral("Veuillez sélectionner le dossier contenant les CVs"))
                              : QString();
  if (dossier.isEmpty()) return;
  // Goes through Changer like a typed value, so the reactions and the refresh run. Option1_Click
  // edits the same value, working out the new path from the current one and the chosen option.
  Changer(QStringLiteral("ODBCcheminPJ"), ReglesBase::CheminPJChoisi(dossier));
}

void FormParametres::Option1_Click(int index) {
  Changer(QStringLiteral("ODBCcheminPJ"), ReglesBase::OptionPJ(m_page.valeur(QStringLiteral("ODBCcheminPJ")), index));
}

void FormParametres::Label27_Click() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The result is kept aside so that the wait cursor is gone before the message opens.
  const Systeme::Avis avis = ReglesMaintenance::CorrigerPJMySQL();
  QApplication::restoreOverrideCursor();
  Systeme::Afficher(avis);
}
