#include "shell/minuterie.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStorageInfo>
#include <QVariant>
#include <QWidget>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/editions.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "common/programmecopies.h"
#include "data/base.h"
#include "data/changements.h"
#include "data/connexion.h"
#include "data/portail.h"
#include "data/utilisateurs.h"
#include "shell/modem.h"
#include "shell/modes.h"

namespace {

const QString kAssistant = QStringLiteral("FormAssistImport");
const QString kBasDePage = QStringLiteral("FormBasDePage");
const QString kSynchro = QStringLiteral("FormSynchronisation");
const QString kSplash = QStringLiteral("Accueil");

// A screen is shown when the registry or the top-level windows hold it shown, or when a
// widget of that name is shown inside another window (the status strip is docked).
bool ecranVisible(const QString &nom) {
  if (Systeme::FeuilleVisible(nom)) return true;
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return false;
  const auto widgets = QApplication::allWidgets();
  for (const QWidget *w : widgets)
    if (w->objectName() == nom && w->isVisible()) return true;
  return false;
}

QWidget *trouverWidget(const QString &nom) {
  if (QWidget *w = Systeme::FeuilleChargee(nom)) return w;
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return nullptr;
  const auto widgets = QApplication::allWidgets();
  for (QWidget *w : widgets)
    if (w->objectName() == nom && !Ecrans::EnDestruction(w)) return w;
  return nullptr;
}

// The status line of the status strip, read and written by name.
QObject *ligneInfo() {
  QWidget *bas = trouverWidget(kBasDePage);
  if (!bas) return nullptr;
  return bas->findChild<QObject *>(QStringLiteral("InfoSysteme"));
}

void fermerEcran(const QString &nom) {
  if (Ecrans::EstCharge(nom)) {
    Ecrans::Decharger(nom);
    return;
  }
  if (QWidget *w = Systeme::FeuilleChargee(nom)) w->close();
}

}  // namespace

// --- the tick ----------------------------------------------------------------------------------

Minuterie::Minuterie(Actions actions) : m_a(std::move(actions)) {}

int Minuterie::Seuil(int nombreUtilisateurs) {
  // The period grows with the base's users; kept within a sane bound for huge lists.
  return qMin(nombreUtilisateurs, 300) * 100 + 500;
}

bool Minuterie::SignalRecent(const QDateTime &ecrit, const QDateTime &maintenant) {
  if (!ecrit.isValid() || !maintenant.isValid()) return false;
  const qint64 age = ecrit.secsTo(maintenant);
  // A clock a little ahead on the writer's side still counts.
  return age >= -60 && age < 600;
}

bool Minuterie::SystemeFichiersReseau(const QString &type) {
  static const QStringList reseau = {
      QStringLiteral("nfs"),   QStringLiteral("nfs4"),        QStringLiteral("cifs"),
      QStringLiteral("smb3"),  QStringLiteral("smbfs"),       QStringLiteral("fuse.sshfs"),
      QStringLiteral("afs"),   QStringLiteral("ncpfs"),       QStringLiteral("9p"),
      QStringLiteral("davfs"), QStringLiteral("fuse.davfs2"), QStringLiteral("fuse.rclone")};
  return reseau.contains(type.toLower());
}

bool Minuterie::visible(const QString &nom) const {
  return m_a.feuilleVisible ? m_a.feuilleVisible(nom) : false;
}

Minuterie::Resultat Minuterie::Tick() {
  Principale &p = principale();
  if (p.Terminer) {
    // A start-up that ends on a box (the refusal of the base) lets the user read it: the
    // program ends at the first tick after the answer. Later (the main window's close, the
    // session's end, a stop signal) nobody is waited for.
    if (p.AvantFenetre && m_a.questionOuverte && m_a.questionOuverte()) return Resultat::Attente;
    if (m_a.masquerFenetre) m_a.masquerFenetre();
    if (m_a.quitter) m_a.quitter();
    return Resultat::Fin;
  }
  if (m_a.copieCommande && m_a.copieCommande()) {
    if (m_a.masquerFenetre) m_a.masquerFenetre();
    return Resultat::Commande;
  }
  Resultat r = Resultat::Normal;
  // A start-up still under way (its splash up) or a box waiting for the user's answer: the
  // start-up has not opened the base yet, or the user has not decided.
  const bool enAttente = visible(kSplash) || (m_a.questionOuverte && m_a.questionOuverte());
  if (m_compteur > Seuil(int(p.ListeUtilisateurs.size()))) {
    scan();
    r = Resultat::Scan;
  } else {
    ++m_compteur;
    if (Modes::ReglageCoche(QStringLiteral("PresentationNumero")) && m_a.lireAppelEntrant) {
      try {
        m_a.lireAppelEntrant();
      } catch (...) {
      }
    }
    // Watchdog: a copy whose status strip stays down for 15 ticks (the strip closed, a
    // start-up that ended without showing it) ends. A copy still starting (its splash up) or
    // waiting for the user's answer to a box is not ended: the ticks are counted again from
    // the answer, so that a question answered "Ok" goes on with the start-up.
    if (enAttente || visible(kAssistant) || visible(kBasDePage) || visible(kSynchro)) {
      m_ticksSansBande = 0;
    } else if (++m_ticksSansBande >= 15) {
      m_ticksSansBande = 0;
      if (m_a.fermerMessage) m_a.fermerMessage();
      p.Terminer = true;
    }
  }
  rafraichirCV();
  // Other users' changes are looked at once the start-up has opened the base, between
  // questions: a look during the start-up's question would open the base behind it, and what
  // the opening refuses would go to the log only.
  if (!enAttente && ++m_ticksChangements >= Changements::kPeriodeTicks) {
    m_ticksChangements = 0;
    if (m_a.releverChangements) m_a.releverChangements();
  }
  return r;
}

void Minuterie::scan() {
  m_compteur = 0;
  if (visible(kAssistant) || !visible(kBasDePage) || visible(kSynchro)) return;
  const QString info = m_a.infoSysteme ? m_a.infoSysteme() : QString();
  if (info.contains(QLatin1Char('/'))) return;
  // The mail scan stays off a network file system; what the processes owe the user does not.
  if (m_a.cheminLocal && m_a.cheminLocal()) {
    if (m_a.afficherAlerte) m_a.afficherAlerte();
  } else if (m_a.alertesProcessus) {
    m_a.alertesProcessus();
  }
  const int copies = m_a.nbCopies ? m_a.nbCopies() : 0;
  if (copies < 2) {
    if (m_a.afficherInfo) m_a.afficherInfo(QStringLiteral("Exécution des processus"));
    if (m_a.lancerAuto) m_a.lancerAuto();
    if (m_a.afficherInfo) m_a.afficherInfo(QString());
  }
}

void Minuterie::rafraichirCV() {
  if (!m_a.fichierSignal) return;
  const QString fichier = m_a.fichierSignal();
  const QFileInfo info(fichier);
  if (!info.exists()) return;
  const QDateTime ecrit = info.lastModified();
  QFile::remove(fichier);
  if (!SignalRecent(ecrit, Horloge::maintenant())) return;
  const Principale &p = principale();
  const Filtre filtre =
      Modes::FiltreCVDuJour(Modes::Reglage(QStringLiteral("MonService")), p.Utilisateur);
  Systeme::PurgerCacheCV();
  if (m_a.rechargerListeCV) m_a.rechargerListeCV(filtre);
}

Minuterie::Actions Minuterie::ActionsProgramme(QWidget *fenetre) {
  QPointer<QWidget> f(fenetre);
  Actions a;
  a.copieCommande = [] { return Modes::EstCopieCommande(); };
  a.masquerFenetre = [f] {
    if (f) f->hide();
    principale().Visible = false;
  };
  a.quitter = [] {
    // An end that did not come through the main window's close (a restart after a settings
    // change, the watchdog) still writes what the editing windows hold.
    Editions::ConclureToutes(Editions::Facon::SansQuestion);
    QCoreApplication::exit(Modes::CodeSortie());
  };
  a.feuilleVisible = ecranVisible;
  a.infoSysteme = [] {
    QObject *l = ligneInfo();
    return l ? l->property("text").toString() : QString();
  };
  a.afficherInfo = [](const QString &texte) {
    if (QObject *l = ligneInfo()) l->setProperty("text", texte);
  };
  a.cheminLocal = [] {
    const QStorageInfo s(principale().Chemin);
    return s.isValid() && !SystemeFichiersReseau(QString::fromUtf8(s.fileSystemType()));
  };
  a.afficherAlerte = [] {
    const auto &f = Modes::operations().AfficherAlerte;
    if (f) f();
  };
  a.alertesProcessus = [] {
    const auto &f = Modes::operations().AlertesProcessus;
    if (f) f();
  };
  a.nbCopies = [] { return Systeme::NbFenetres(QStringLiteral("Tamsrow")); };
  a.lancerAuto = [] {
    const bool ok =
        Plateforme::LancerProgramme(Plateforme::ProgrammeCopies(), {QStringLiteral("Auto")});
    if (!ok) Systeme::LogError(QStringLiteral("Timer1"), 0, QStringLiteral("Lancement de Auto"));
    return ok;
  };
  a.lireAppelEntrant = [] { ModTelephone::LireAppelEntrant(); };
  a.fermerMessage = [] {
    if (QWidget *w = Systeme::FeuilleChargee(QStringLiteral("FormMsgBox"))) w->close();
  };
  a.questionOuverte = [] {
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return false;
    if (QApplication::activeModalWidget()) return true;
    const QWidget *box = Systeme::FeuilleChargee(QStringLiteral("FormMsgBox"));
    return box && box->isVisible();
  };
  a.releverChangements = [] {
    Changements::Relever();
    // The user's row read now: a service or a restriction changed by an administrator shows
    // in the lists at once (Portail::SuiviDroits, whoever reads the row first), as the rights
    // do in the commands.
    Portail::ActualiserDroits();
  };
  a.fichierSignal = [] {
    return Plateforme::DossierTemp() + QStringLiteral("/integrationZel5.txt");
  };
  a.rechargerListeCV = [](const Filtre &filtre) {
    const auto &r = Modes::operations().RechargerListeCV;
    if (r) r(filtre);
  };
  return a;
}

// --- exit ----------------------------------------------------------------------------------------

namespace Sortie {

Actions ActionsProgramme(QWidget *fenetre) {
  QPointer<QWidget> f(fenetre);
  Actions a;
  a.copieCommande = [] { return Modes::EstCopieCommande(); };
  a.conclureEditions = [] {
    // A copy without a shown window has nobody to ask: its edits are written.
    return Editions::ConclureToutes(Modes::EstCopieCommande() ? Editions::Facon::SansQuestion
                                                              : Editions::Facon::Utilisateur);
  };
  a.sauverParametres = [] { return Systeme::Afficher(Fonctionnel::SauverParametres()); };
  a.fermerEcran = fermerEcran;
  a.masquerFenetre = [f] {
    if (f) f->hide();
    principale().Visible = false;
  };
  a.fermerBase = [] { Fonctionnel::FermerBase(); };
  a.supprimerFichierDSN = [] { Systeme::SupprimerFichierDSNTemporaire(); };
  return a;
}

namespace {
template <typename F, typename... A>
void tenter(const F &f, A &&...args) {
  if (!f) return;
  try {
    f(std::forward<A>(args)...);
  } catch (...) {
  }
}
}  // namespace

bool Fermer(const Actions &a) {
  Principale &p = principale();
  if (!p.Terminer) {
    // The editing windows write or ask while the base is open; "Annuler" keeps the program.
    if (a.conclureEditions && !a.conclureEditions()) return false;
    // The save declines once the flag is ticked: it comes first.
    if (!(a.copieCommande && a.copieCommande())) tenter(a.sauverParametres);
    p.Terminer = true;
    tenter(a.fermerEcran, QStringLiteral("FormAccueil"));
    tenter(a.masquerFenetre);
    tenter(a.fermerBase);
    tenter(a.fermerEcran, QStringLiteral("FormPopMenu"));
    tenter(a.supprimerFichierDSN);
    return false;
  }
  for (const char *nom : {"FormFiltre", "FormFiltreCV", "Accueil", "FormProspect", "FormRecupMails",
                          "FormJourCalendrier", "FormContact", "FormModifCV", "FormBasDePage"})
    tenter(a.fermerEcran, QString::fromLatin1(nom));
  tenter(a.supprimerFichierDSN);
  return true;
}

void Fermer(QCloseEvent *evenement, QWidget *fenetre) {
  if (Fermer(ActionsProgramme(fenetre)))
    evenement->accept();
  else
    evenement->ignore();
}

void Terminer(const Actions &a) {
  for (const char *nom :
       {"FormRecupMails", "FormJourCalendrier", "FormModifCV", "FormBasDePage", "FormPopMenu"})
    tenter(a.fermerEcran, QString::fromLatin1(nom));
  tenter(a.fermerBase);
}

}  // namespace Sortie
