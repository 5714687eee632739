#pragma once
// Alert marks of the company tree: the companies with a due planned action and those with a
// recently received e-mail, read from Evenements, and the pictures they give the tree's nodes.
//
// The two sets are state of the running copy of the program, not of a window: the mail
// integration marks a company (AjoutAlerte) even while the company screen is not loaded, and a
// completed action is unmarked (SupprAlerte) through the loaded screen, which offers the same
// operations by name. The hidden "Auto" copy is another process with sets of its own that no
// tree shows: what it files reaches the user's tree through Evenements, when the screen reads
// the sets again (ARelire: both empty, or fewer than SeuilRelecture listed entries; the
// display menus and another base empty them).
//
// Pictures (the tree's image list): 2 company or contact, 5 due action, 6 group, 7 group
// holding a due action, 8 received mail, 9 group holding a received mail, 10 both.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

class ListeSocietes;

namespace AlertesSocietes {

constexpr int ImageNoeud = 2;
constexpr int ImageAction = 5;
constexpr int ImageGroupe = 6;
constexpr int ImageGroupeAction = 7;
constexpr int ImageMail = 8;
constexpr int ImageGroupeMail = 9;
constexpr int ImageMailEtAction = 10;
// With this many listed entries or more, the sets are read from the base only when empty.
constexpr int SeuilRelecture = 200;

struct Ensembles {
  QSet<qint64> alerte;  // FormProspect.SocietesAlerte
  QSet<qint64> mail;    // FormProspect.SocietesMail
};
// The program's sets (empty at start).
Ensembles &ensembles();

// A received mail filed to company n (nothing when already there).
void AjoutAlerte(qint64 n);
// Company n has no open action left.
void SupprAlerte(qint64 n);
// Both sets emptied (a display menu changed, another base).
void ReinitAlertes();

// The settings as numbers: JoursAlertes (default 5) and JoursMails (default 0). In fast mode
// a due-action window above 5 days is brought back to 5 and stored so.
int JoursAlertes();
int JoursMails();
void AppliquerModeRapide();

// The events read: from the earlier of 24 hours back and the start of the day JoursMails days
// back (a mail of the day before yesterday must be found for "Depuis 5 jours"), to
// JoursAlertes + 1 days ahead.
struct Fenetre {
  QDateTime debut, fin;
  QDate premierJourMails;    // a mail on or after this day is marked
  QDate dernierJourAlertes;  // an action on or before this day is due
};
Fenetre FenetreEvenements(const QDateTime &maintenant, int joursAlertes, int joursMails);

// A stored date and time as the marks compare it (no time zone involved).
struct Instant {
  QDate jour;
  QTime heure;
  Instant() = default;
  Instant(const QDate &j, const QTime &h) : jour(j), heure(h) {}
  explicit Instant(const QDateTime &dt) : jour(dt.date()), heure(dt.time()) {}
  bool valide() const { return jour.isValid(); }
  bool operator>(const Instant &o) const {
    return jour != o.jour ? jour > o.jour : heure > o.heure;
  }
};
// A date column's value, read by the query layer without a time zone.
Instant LireInstant(const QVariant &v);

// One row of Evenements as the marks read it.
struct Evenement {
  qint64 numSoc = -1;
  Instant date, creation;
  QString detail;
};
enum class Marque { Aucune, Mail, Action };
Marque Classer(const Evenement &e, const Fenetre &f);

// Whether the sets are to be read again: both empty, or fewer than 200 entries listed.
bool ARelire(const Ensembles &e, int nbListes);
// Reads the window's events into `e` (adds only). False with the base's description of the
// error when the query fails.
bool Relire(Ensembles &e, const Fenetre &f, QString *erreur = nullptr);

// The pictures of a tree, apart from any widget: nodes in tree order (a root before its
// children), each with the index of its parent (-1 for a root) and the company number of its
// key (0 for a group or a placeholder). The parent of a marked node shows the mark of its
// last marked child; in the "Sociétés" sort mode (2) a due action marks the letter group and
// leaves the company with its ordinary picture.
struct NoeudPeint {
  int parent = -1;
  qint64 num = 0;
};
QList<int> Images(const QList<NoeudPeint> &noeuds, int mode, const Ensembles &e);

// The company number of a node key: the digits after its first character, up to the first
// blank ("s12" and "s12 40" give 12); 0 when that is not a number.
qint64 NumeroCle(const QString &cle);

// Paints the tree's nodes (only those whose picture changes are touched).
void Peindre(ListeSocietes *liste, int mode, const Ensembles &e);

}  // namespace AlertesSocietes
