#pragma once
// The contact window's follow-up: the events of the contact's company whose text names the
// contact, built as a list of nodes without a window (the window fills its tree from it), and
// the texts of its quick entry and of its clicks.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace SuiviContact {

// One event as the tree reads it.
struct Evenement {
  qint64 num = 0;
  QDateTime date, creation;
  QString dateTexte;  // the stored date as dd/MM/yyyy[ HH:mm] (undated tasks: 01/01/2030)
  QString detail;
  QString utilisateur;
};

// The company's events in date order (a failing query or no company gives none).
QList<Evenement> Lire(qint64 numSoc);

// Colours in the tree's own value (red in the low byte, then green, then blue); -1: not set.
constexpr int NonDefinie = -1;
constexpr int Noir = 0;
constexpr int Bleu = 14483456;

struct Noeud {
  QString cle, parent;  // parent "" for a root node
  QString texte;
  int couleur = NonDefinie;
  bool gras = false;
};

struct Options {
  QString nom, prenom;  // the contact's fields as shown
  int largeur = 5000;   // the tree's width in twips
  bool anteChrono = false;
  bool ecranCandidat = false;  // the candidate screen is in front: every event shows
};

// The nodes, in the order they are added, the end node last. The walk stops once more than
// 1,000 nodes are held (the event being added is complete).
QList<Noeud> Construire(const QList<Evenement> &evenements, const Options &options);

// Whether an event belongs to the contact.
bool Concerne(const QString &detail, const QString &nom, const QString &prenom);
// The colour of an event node for its type.
int CouleurType(const QString &type);
// The event number a node key names (0 for the end node).
qint64 NumeroEvenement(const QString &cle);
// The offer reference of an "Ajouté aux … de la mission <ref> par <user>" line: the text after
// "de la mission ", up to " par " when there is one.
QString ReferenceMission(const QString &texte);
// The offer number of a "Référence interne : <n>" line, 0 when none.
qint64 NumeroReference(const QString &texte);

// The quick entry's text for the company card: the "@user " prefix, "Concernant", the contact's
// names and the note (its prefix removed). Empty for a note of 2 characters or fewer.
QString TexteSaisie(const QString &note, const QString &prenom, const QString &nom);

}  // namespace SuiviContact
