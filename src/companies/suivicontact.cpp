/*
 * Turns a company's events into the flat node list of one contact's follow-up, and reads
 * information back from those nodes. Lire() loads the visible events in date order; Construire()
 * keeps those that concern the contact and emits an event node followed by its text lines, cut to
 * the tree's width. The node keys carry the event number, which NumeroEvenement() extracts after a
 * click, while ReferenceMission() and NumeroReference() read the offer named in a line. Nothing
 * here keeps state between calls.
 */
#include "companies/suivicontact.h"

#include <QRegularExpression>

#include "common/chaines.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/analysetexte.h"
#include "events/evenement.h"

namespace SuiviContact {

namespace {

const QString kScFait = QStringLiteral("Tâche exécutée");
const QString kScReference = QStringLiteral("Référence interne : ");

// An invalid day gives an empty text. Midnight counts as no time: 5 March 2024 at 14:30 gives
// "05/03/2024 14:30", at 00:00 only "05/03/2024".
QString scDateTexte(const Sql::JourHeure &jh) {
  if (!jh.jour.isValid()) return QString();
  const QString jour = jh.jour.toString(QStringLiteral("dd/MM/yyyy"));
  if (!jh.heure.isValid() || jh.heure == QTime(0, 0)) return jour;
  return jour + QLatin1Char(' ') + jh.heure.toString(QStringLiteral("HH:mm"));
}

// Picks out the lines that name an offer, by its internal number or by its reference; Construire()
// paints them blue.
bool scLigneBleue(const QString &t) {
  return t.contains(kScReference) ||
         (t.contains(QLatin1String("de la mission")) && t.contains(QStringLiteral("Ajouté aux")));
}

}  // namespace

QList<Evenement> Lire(qint64 numSoc) {
  QList<Evenement> r;
  if (numSoc <= 0) return r;
  // Nothing of a company the user may not see.
  QSqlQuery q = Sql::executer(Sql::avecCondition(
      QStringLiteral("SELECT Num, DateEvenement, DateCreationEvt, Detail, Utilisateur FROM "
                     "Evenements"),
      Filtre(QStringLiteral("NumSoc = ?"), {numSoc})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"))),
      QStringLiteral("ORDER BY DateEvenement, Num")));
  while (q.next()) {
    Evenement e;
    e.num = q.value(0).toLongLong();
    const Sql::JourHeure date = Sql::lireJourHeure(q.value(1));
    const Sql::JourHeure creation = Sql::lireJourHeure(q.value(2));
    // A date stored without a time becomes midnight, so the QDateTime stays valid and Construire()
    // can compare days.
    e.date = QDateTime(date.jour, date.heure.isValid() ? date.heure : QTime(0, 0));
    e.creation = QDateTime(creation.jour, creation.heure.isValid() ? creation.heure : QTime(0, 0));
    e.dateTexte = scDateTexte(date);
    // An undated task shows the day it was entered.
    if (e.dateTexte.startsWith(::Evenement::TexteTacheNonDatee()))
      e.dateTexte = scDateTexte(creation);
    e.detail = q.value(3).isNull() ? QString() : q.value(3).toString();
    e.utilisateur = q.value(4).toString();
    r << e;
  }
  return r;
}

namespace {

// The contact's keys, computed once for a whole walk.
bool scConcerne(const QString &detail, const QString &n, const QString &p, bool nomLong) {
  // The text is normalised like the two keys, so the comparison is between like forms. A name of 3
  // characters or fewer turns up inside other words too easily, so the first name must be found as
  // well.
  const QString d = TraitementChaines::NormaliserChaine(detail);
  return d.contains(n) && (nomLong || d.contains(p));
}

}  // namespace

bool Concerne(const QString &detail, const QString &nom, const QString &prenom) {
  // The length test uses the name as given, not its normalised key; Construire() applies the same
  // rule.
  return scConcerne(detail, TraitementChaines::NormaliserChaine(nom),
                    TraitementChaines::NormaliserChaine(prenom), nom.size() > 3);
}

// The type must match exactly; one not listed is black. With red in the low byte, 49152 is 192 ×
// 256: green 192, no red and no blue.
int CouleurType(const QString &type) {
  if (type == QStringLiteral("Contact téléphonique") || type == QLatin1String("Contact E-mail") ||
      type == QLatin1String("Bon de commande / Devis"))
    return 13391155;
  if (type == QLatin1String("Contact SMS")) return 6541505;
  if (type == QStringLiteral("Facturation / Règlement") || type == QStringLiteral("Avis négatif"))
    return 16576;
  if (type == QLatin1String("Rendez-vous / Entretien") || type == QLatin1String("Avis positif"))
    return 49152;
  return Noir;
}

QList<Noeud> Construire(const QList<Evenement> &evenements, const Options &o) {
  QList<Noeud> noeuds;
  const qsizetype n = evenements.size();
  // CR LF comes first in the alternatives so that the pair counts as one line end; otherwise it
  // would split twice and shift the line numbers used in the keys.
  static const QRegularExpression finLigne(QStringLiteral("\r\n|\r|\n"));
  const QString cleNom = TraitementChaines::NormaliserChaine(o.nom);
  const QString clePrenom = TraitementChaines::NormaliserChaine(o.prenom);
  const bool nomLong = o.nom.size() > 3;
  for (qsizetype k = 0; k < n; ++k) {
    // Reverse order reads the same list from its end: with 3 events, k = 0 takes index 2.
    const Evenement &e = evenements.at(o.anteChrono ? n - 1 - k : k);
    if (o.ecranCandidat || scConcerne(e.detail, cleNom, clePrenom, nomLong)) {
      // Event 42 has the key "s42", its whole lines "s42 L0", "s42 L1" and so on, and the pieces
      // of a cut line "s42L0 3". The digits must directly follow the first letter for
      // NumeroEvenement() to find them.
      const QString cle = QStringLiteral("s") + QString::number(e.num);
      Noeud evt;
      evt.cle = cle;
      const QString type = ModEvenements::DeterminerTypeAction(e.detail);
      evt.texte = e.dateTexte + QLatin1Char(' ') + type + QStringLiteral(" [") +
                  ::Evenement::AuteurAffiche(e.utilisateur) + QLatin1Char(']');
      evt.couleur = CouleurType(type);
      // Bold marks a task still to do: its text lacks the executed mark and its day is not before
      // the day it was entered. The stored date counts here, even where dateTexte shows the entry
      // day.
      evt.gras = !e.detail.contains(kScFait) && e.date.date() >= e.creation.date();
      noeuds << evt;
      const QStringList lignes = e.detail.isEmpty() ? QStringList() : e.detail.split(finLigne);
      for (qsizetype i = 0; i < lignes.size(); ++i) {
        const QString &ligne = lignes.at(i);
        if (ligne.trimmed().isEmpty()) continue;
        // Each character is reckoned at 90 twips: at a width of 5000, 55 characters (4950) stay on
        // one node and 56 (5040) are cut.
        if (90 * ligne.size() <= o.largeur) {
          noeuds << Noeud{cle + QStringLiteral(" L") + QString::number(i), cle, ligne, NonDefinie,
                          false};
        } else {
          const QStringList mots = ligne.split(QLatin1Char(' '));
          QString morceau;
          for (qsizetype j = 0; j < mots.size(); ++j) {
            // Every piece starts with a blank, the first one included, and that blank counts in
            // its width. A piece is closed after the word that passes the limit, so it can run
            // over by that word.
            morceau += QLatin1Char(' ') + mots.at(j);
            if (90 * morceau.size() > o.largeur) {
              noeuds << Noeud{cle + QStringLiteral("L") + QString::number(i) + QLatin1Char(' ') +
                                  QString::number(j),
                              cle, morceau, NonDefinie, false};
              morceau.clear();
            }
          }
          // What remains after the last word takes mots.size() as its index, a value the loop
          // never reaches, so its key cannot equal that of an earlier piece.
          if (!morceau.isEmpty())
            noeuds << Noeud{cle + QStringLiteral("L") + QString::number(i) + QLatin1Char(' ') +
                                QString::number(mots.size()),
                            cle, morceau, NonDefinie, false};
        }
        // Any line that is not blank has added at least one node, so this is never the event node.
        // For a cut line it is the last piece; the earlier ones keep NonDefinie.
        Noeud &dernier = noeuds.last();
        dernier.gras = false;
        dernier.couleur = scLigneBleue(dernier.texte) ? Bleu : Noir;
      }
    }
    // Tested between events, so an event is never left half built, and the end node is still added
    // after the break.
    if (noeuds.size() > 1000) break;
  }
  noeuds << Noeud{QStringLiteral("Vide"), QString(), QStringLiteral(" "), NonDefinie, false};
  return noeuds;
}

// Skips the first character and stops at the first non-digit: "s42L0 3" gives 42, and "Vide" gives
// 0 because its second character is a letter.
qint64 NumeroEvenement(const QString &cle) {
  qint64 n = 0;
  for (qsizetype i = 1; i < cle.size() && cle.at(i).isDigit(); ++i)
    n = n * 10 + cle.at(i).digitValue();
  return n;
}

QString ReferenceMission(const QString &texte) {
  const qsizetype p = texte.indexOf(QLatin1String("de la mission"));
  if (p < 0) return QString();
  // The 14 is the 13 characters of the phrase plus the blank after it: "de la mission AB12 par X"
  // gives "AB12".
  QString ref = texte.mid(p + 14);
  const qsizetype par = ref.indexOf(QLatin1String(" par "));
  if (par >= 0) ref = ref.left(par);
  return ref.trimmed();
}

qint64 NumeroReference(const QString &texte) {
  const qsizetype p = texte.indexOf(kScReference);
  if (p < 0) return 0;
  qint64 n = 0;
  // The digits must follow the label at once; anything else in between gives 0.
  for (qsizetype i = p + kScReference.size(); i < texte.size() && texte.at(i).isDigit(); ++i)
    n = n * 10 + texte.at(i).digitValue();
  return n;
}

QString TexteSaisie(const QString &note, const QString &prenom, const QString &nom) {
  if (note.size() <= 2) return QString();
  QString prefixe;
  // Only an "@" word ended by a blank is a prefix, and it has to stay in front of "Concernant".
  // "@abc rappeler" becomes "@abc Concernant", the two names, a comma and "rappeler".
  if (note.startsWith(QLatin1Char('@')) && note.contains(QLatin1Char(' ')))
    prefixe = note.left(note.indexOf(QLatin1Char(' ')) + 1);
  QString reste = note;
  if (!prefixe.isEmpty()) reste.remove(prefixe);
  return prefixe + QStringLiteral("Concernant ") + prenom + QLatin1Char(' ') + nom +
         QStringLiteral(", ") + reste;
}

}  // namespace SuiviContact
