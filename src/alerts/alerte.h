#pragma once
// What the alert window shows, apart from the window: the kinds of alert, one typed record
// per alert (its own heading, body and keys), the queue of waiting alerts, and which buttons
// a heading shows.
//
// The queue holds records rather than ";"-joined texts: an item is never read by the kind of
// the alert on display, so a reminder queued behind an e-mail keeps its company key and no
// ";" of a subject cuts a body.
#include <QDateTime>
#include <QList>
#include <QString>

namespace Alertes {

enum class Genre {
  Email,         // a new message (the alert scan)
  Rappel,        // a planned action falling due (the alert scan)
  Processus,     // an automatic process that starts
  Confirmation,  // an automatic process asking for confirmation
  Telephone,     // an incoming call
  Autre          // a heading written by hand
};

struct Alerte {
  Genre genre = Genre::Autre;
  QString De;          // heading
  QString Contenu;     // body, shown as plain text
  qint64 CleMail = 0;  // Messages.Num of an e-mail alert, 0 for the other kinds
  qint64 CleSoc = 0;   // Societes.Num the alert concerns (e-mail and reminder), else 0
  bool operator==(const Alerte &) const = default;
};

// --- headings -----------------------------------------------------------------------------
QString EnteteEmail(const QString &nomExpediteur);  // "E-mail de : " + name
QString EnteteRappel();                             // "Rappel : Action programmée"
QString EnteteTelephone();                          // "Téléphone : Appel externe"
// The kind a heading written by hand stands for.
Genre GenreDe(const QString &entete);

// --- the records the writers raise ----------------------------------------------------------
// Body: the subject, CR LF, then the text (the content before any Outlook mark).
Alerte AlerteEmail(qint64 num, qint64 numSoc, const QString &nomExpediteur, const QString &sujet,
                   const QString &texte);
// Body: the window word (" Dans 15 minutes" or " Immédiat"), two line breaks, the company
// name, two line breaks, "Le <creation> vous avez écrit :", a line break and the text.
Alerte AlerteRappel(const QString &motFenetre, qint64 numSoc, const QString &societe,
                    const QDateTime &creation, const QString &texte);
Alerte AlerteProcessus(bool confirmation, const QString &corps);
Alerte AlerteTelephone(const QString &contenu);

// A text up to, not including, its first "(OTL" (case counts): what an alert shows of a mail
// body or an event text; the whole text without one.
QString TexteAvantMarqueOutlook(const QString &texte);

// --- buttons ---------------------------------------------------------------------------------
struct Boutons {
  bool Valider = false, Annuler = false, Repondre = false, Detail = false;
  bool operator==(const Boutons &) const = default;
};
// The buttons besides "Fermer" for a heading: "Valider"/"Annuler" for a process heading
// holding "soumis"; "Répondre" for an e-mail heading whose search key lacks "TELEPHON";
// "Détail" with "Répondre" or for a reminder. The "Auto" run shows neither "Répondre" nor
// "Détail" (nobody is there to use them).
Boutons BoutonsSelonEntete(const QString &entete, bool modeAuto);

// --- the queue -------------------------------------------------------------------------------
// Waiting alerts; the most recently queued is shown first.
class FileAlertes {
 public:
  void Ajouter(const Alerte &alerte) { m_elements.append(alerte); }
  bool EstVide() const { return m_elements.isEmpty(); }
  int Taille() const { return int(m_elements.size()); }
  // Takes the most recently queued alert (the queue must not be empty).
  Alerte Prendre() { return m_elements.takeLast(); }
  void Vider() { m_elements.clear(); }
  const QList<Alerte> &Elements() const { return m_elements; }

 private:
  QList<Alerte> m_elements;
};

}  // namespace Alertes
