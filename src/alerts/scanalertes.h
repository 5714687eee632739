#pragma once
// The rules of the alert scan, apart from the window: which received messages alert the user
// (and the mark that says so in Messages.vu), and which planned actions are reminded now.
// Each pass raises what it finds through the `lever` routine it is given; the scan that
// runs them against the alert window is Fonctionnel::AfficherAlerte (affichagealertes.h).
#include <QDateTime>
#include <QSet>
#include <QString>
#include <array>
#include <functional>

#include "alerts/alerte.h"

namespace Alertes {

// What the scan reads of the settings, the user and the mode.
struct ReglagesScan {
  QString Utilisateur;
  bool AlerteTousMails = false;  // the e-mail pass runs
  bool AlerteActions = false;    // the reminder pass runs
  QString MonEmail, EmailSociete;
  std::array<QString, 4> EmailConnu;  // known senders...
  std::array<bool, 4> Alerte{};       // ...each watched when its box is ticked
  bool Droit12 = false;               // "Consultation informations d'autrui"
  bool ModeAuto = false;              // the unattended "Auto" run
  // The program's settings, current user, right 12 and mode.
  static ReglagesScan DuProgramme();
};

using Lever = std::function<void(const Alerte &)>;

// --- e-mail ----------------------------------------------------------------------------------
// The mark appended to Messages.vu for a user: "(" + user + ")".
QString MarqueVu(const QString &utilisateur);
// Whether a message goes to the user: its recipient equals the user's address or the
// company's, case ignored; an empty setting matches nothing.
bool EstAdresse(const ReglagesScan &r, const QString &destinataire);
// Whether a message alerts the user: addressed to the user, and either the user may see
// others' information (right 12) or it was sent to the user's own address and retrieved by him
// (`retirePar`, Visibilite::MailPersonnel: an address typed in his settings proves nothing), or
// its sender is a watched known sender; and its content is not blank.
bool MessageAlerte(const ReglagesScan &r, const QString &destinataire, const QString &retirePar,
                   const QString &expediteur, const QString &contenu);

struct ResultatEmails {
  bool ok = true;  // false when a query failed (what was raised and marked stays)
  int lignes = 0;  // messages read (whether they alerted or not)
  int alertes = 0;
};
// The e-mail pass: ordinary messages of the 48 hours before `maintenant` whose vu lacks the
// user's mark; each one that alerts is marked, then raised, in the order of arrival. The mark
// is written only where it is still missing, so that two copies never raise one message twice.
ResultatEmails PasseEmails(const ReglagesScan &r, const QDateTime &maintenant, const Lever &lever);

// --- reminders -------------------------------------------------------------------------------
enum class FenetreRappel { Aucune, Quinze, Immediat };
// The minutes from the event's time of day to now's (dates do not count); negative while the
// event is ahead.
double EcartMinutes(const QTime &maintenant, const QTime &evenement);
// Fifteen-minute window: -15 < gap < -1; immediate window: -1 < gap < 30.
FenetreRappel FenetreDe(double ecartMinutes);
QString MotFenetre(FenetreRappel f);  // " Dans 15 minutes", " Immédiat"

// The events already reminded in each window, for as long as the program runs.
class MarquesRappel {
 public:
  bool Contient(FenetreRappel f, qint64 numEvt) const;
  void Ajouter(FenetreRappel f, qint64 numEvt);
  void Vider();

 private:
  QSet<qint64> m_quinze, m_immediat;
};
// The program's marks.
MarquesRappel &Marques();

struct ResultatRappels {
  bool ok = true;
  int alertes = 0;
};
// --- alerts of the automatic processes ------------------------------------------------------
struct ResultatAlertesProcessus {
  bool ok = true;
  int alertes = 0;
};
// The process alerts due for the user and not yet shown to him (data/processus.h:
// AlertesEnAttente), each marked shown for him first (so that two of his copies never show it
// twice), then raised in front: the heading "Processus automatique", the company's name and the
// process's message. The interactive copy only: the hidden "Auto" copy has nobody to show them
// to, and leaves them for the user's own copy.
ResultatAlertesProcessus PasseAlertesProcessus(const ReglagesScan &r, const QDateTime &maintenant,
                                               const Lever &lever);
// The alert raised for one of them.
Alerte AlerteDeProcessus(const QString &societe, const QString &message);

// The reminder pass: the user's planned actions of the 24 hours before `maintenant` up to the
// end of today, not done, whose time of day falls in a window not yet reminded for that event
// (a row at midnight counts as due now). Raised in date order. A process's alert row is left to
// PasseAlertesProcessus.
ResultatRappels PasseRappels(const ReglagesScan &r, const QDateTime &maintenant,
                             MarquesRappel &marques, const Lever &lever);

}  // namespace Alertes
