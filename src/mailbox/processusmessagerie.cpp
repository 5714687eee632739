#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <csignal>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "common/programmecopies.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/candidaturesemail.h"
#include "mail/recupmails.h"
#include "mailbox/formmessagerie.h"
#include "mailbox/reglesmessagerie.h"
#include "mailfolder/boitereception.h"

namespace {

const QString processusMessagerie_titre = QStringLiteral("Tamsrow V5");
const QString processusMessagerie_titreQuelvar = QStringLiteral("Quelvar");

QString processusMessagerie_fichierSuivi() {
  return Plateforme::DossierTemp() + QStringLiteral("/SuiviProcessVyn.txt");
}

// Whether process `pid` still runs (a process that has ended but is not reaped yet counts as
// ended).
bool processusMessagerie_vivant(qint64 pid) {
  if (pid <= 0 || ::kill(pid_t(pid), 0) != 0) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray texte = stat.readAll();
  const int fin = texte.lastIndexOf(')');
  return fin < 0 || fin + 2 >= texte.size() || texte.at(fin + 2) != 'Z';
}

}  // namespace

bool FormMessagerie::CopieAutoEnCours() {
  if (Systeme::NbFenetres(processusMessagerie_titre) >= 2) {
    if (m_pidAuto > 0) m_autoInscrit = true;
    return true;
  }
  // The copy just started holds no window yet: it runs until it has registered or ended.
  if (m_pidAuto > 0 && !m_autoInscrit && processusMessagerie_vivant(m_pidAuto)) return true;
  m_pidAuto = 0;
  m_autoInscrit = false;
  return false;
}

void FormMessagerie::LancerProcessus() {
  if (AdresseManquante()) return;
  if (Parametres::Coche(QStringLiteral("ModeRapide"))) {
    if (CopieAutoEnCours() || Systeme::NbFenetres(processusMessagerie_titreQuelvar) >= 2) {
      Systeme::AfficherMessage(ReglesMessagerie::MessageProcessusEnCours());
      return;
    }
    LiensFenetre::AfficherInfo(QStringLiteral("Exécution des processus"));
    qint64 pid = 0;
    if (!Plateforme::LancerProgramme(Plateforme::ProgrammeCopies(), {QStringLiteral("Auto")},
                                     &pid)) {
      Systeme::LogError(QStringLiteral("FormMessagerie.MenuM_Click"), 5,
                        QStringLiteral("Lancement de Auto impossible"));
      LiensFenetre::AfficherInfo(QString());
      Systeme::AfficherMessage(
          QStringLiteral("Impossible de lancer l'exécution des processus en arrière-plan"));
      return;
    }
    m_pidAuto = pid;
    m_autoInscrit = false;
    LiensFenetre::AfficherInfo(QStringLiteral("En cours..."));
    m_timer1->start(300);
    return;
  }

  // The run in this copy: one at a time.
  if (m_processusEnCours) {
    Systeme::AfficherMessage(ReglesMessagerie::MessageProcessusEnCours());
    return;
  }
  m_processusEnCours = true;
  QPointer<FormMessagerie> moi(this);
  if (Parametres::Coche(QStringLiteral("InterroMSO")) &&
      !Parametres::Coche(QStringLiteral("InterroPOP3"))) {
    const QDateTime m = Horloge::maintenant();
    Systeme::EcrireFichier(processusMessagerie_fichierSuivi(),
                           m.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                               m.toString(QStringLiteral("HH:mm:ss")) +
                               QStringLiteral(" : Récupération des Emails Outlook"),
                           1);
    Outlook::SuiviBoite suivi;
    suivi.Statut = [](const QString &t) { LiensFenetre::AfficherInfo(t); };
    // The missing mail folder's box offers "Annuler" too, as it always did; the answer changes
    // nothing.
    const Systeme::Avis avis = Outlook::LireMailsOutlook(3, QStringLiteral("Défaut"), suivi);
    if (!avis.message.isEmpty()) Systeme::AfficherMessage(avis.message, true);
  } else {
    Systeme::Afficher(RecupMails::LireMails(Systeme::AnnonceParMessage()).avis);
    RecupMails::MAJbaseCourrier();
    if (QWidget *assistant = Ecrans::SiCharge(QStringLiteral("FormAssistImport")))
      assistant->hide();
    if (Parametres::Coche(QStringLiteral("RecupPJ"))) {
      if (ModFicODBC::EstModeMySQL())
        AssistImport::IntegrationCVparEmailAdo(Systeme::AnnonceParMessage());
      else
        AssistImport::IntegrationCVparEmail(Systeme::AnnonceParMessage());
    }
  }
  if (!moi) return;  // the window was closed while the run let events through
  m_processusEnCours = false;
  AfficherVue(m_etat.DossierCourant);
}

void FormMessagerie::Timer1_Timer() {
  m_etat.RafraichissementAuto = false;
  if (m_etat.DossierCourant != 1) return;
  if (!CopieAutoEnCours() && Systeme::NbFenetres(processusMessagerie_titreQuelvar) < 2) {
    m_timer1->stop();
    LiensFenetre::InfoSysteme(QStringLiteral("Fin d'exécution des processus"));
    return;
  }
  if (principale().Argument.isEmpty()) {
    const QString etape =
        ReglesMessagerie::EtapeSuivi(Systeme::LireFichier(processusMessagerie_fichierSuivi()));
    if (!etape.isNull()) LiensFenetre::InfoSysteme(etape);
  }
  bool ok = false;
  QList<QVariantMap> l;
  {
    // Whether any mail came in since the last look: the list then reads what it shows
    // through the rule; the figure itself is never shown.
    const Visibilite::Exemption e(Visibilite::LectureExempte::Interne);
    l = Sql::lignes(QStringLiteral("SELECT COUNT(*) AS nb FROM Messages"), {}, &ok);
  }
  if (!ok || l.isEmpty()) return;
  const qint64 nb = l.first().value(QStringLiteral("nb")).toLongLong();
  if (nb != m_etat.NbMessages) {
    // The timer's own reload leaves the mail being read on the view; a later reload by the
    // user blanks it again.
    m_etat.RafraichissementAuto = true;
    m_etat.NbMessages = nb;
    ChargerListe(1);
    m_etat.RafraichissementAuto = false;
  }
}
