#pragma once
// What the steps of one integration share (engine, duplicate search and update, creation,
// documents). Private to imports/.
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlError>
#include <QVariantMap>

#include "imports/assistimport.h"

namespace AssistImport::Interne {

struct Integration {
  Integration(const Contexte &c, Resultat &r) : ctx(c), res(r), fiche(r.Fiche) {}
  const Contexte &ctx;
  Resultat &res;
  FicheCV &fiche;
  QString texte;       // the document's text as given
  QString analyse;     // the analysis text ("|" and the reader's bullet mark replaced)
  QString chemin;      // the document's full path, "" for a text without file
  QString nomFichier;  // the file's own name, "" when there is no such file
  // A birth date the CV writes that the calendar does not have: not kept, said.
  QString naissanceEcartee;
  bool nouveau = true;  // no candidate matched
  QVariantMap ligne;    // the matched CV row
  QElapsedTimer chrono;

  void libelle(const QString &texte);
  // Tells the user `avis`'s message through the caller's Message (the error log when the
  // caller gave none) and hands back its value.
  template <class T>
  T annoncer(const Systeme::AvisValeur<T> &r) const {
    annoncer(r.avis);
    return r.valeur;
  }
  void annoncer(const Systeme::Avis &avis) const;
  // The journal's "(path)" part.
  QString entreParentheses() const { return QLatin1Char('(') + chemin + QLatin1Char(')'); }
};

// The program runs without command-line argument (an interactive copy).
bool SansArgument();

// Duplicate search (the matched row in ligne, nouveau false when found), then the update of
// the matched candidate; both end in the engine's common end.
void RechercherCandidat(Integration &in);
void TraiterCandidatExistant(Integration &in);
// Creation of the candidate, rolled back as a whole on failure.
void CreerCandidat(Integration &in);

// Documents of the candidate (file mode: PJ/S<n>; blob mode: rows of Documents).
// After an update: true when a new file was stored (NomFichier then names it).
bool StockerApresMiseAJour(Integration &in);
// After a creation: false when the document could not be stored among the candidate's files.
bool StockerApresCreation(Integration &in);
// Copies the document into a reject folder of the temporary folder (created when missing)
// under `prefixe` + its name (an earlier copy of that name is replaced). Nothing is copied
// when there is no file. Whether the copy is there.
bool CopierRejet(const Integration &in, const QString &dossier, const QString &prefixe);
// The French first cause of the write the base just refused (data/echececriture.h).
QString CauseRefus(const QSqlError &erreur);

// The values a buffer gives the columns of `table`, converted by the columns' kinds: leading
// number for numbers, text as it stands (Sql::inserer and Sql::modifier cut it to the
// column's width), date value for dates. A value that does not convert is left out; so are
// empty ones unless `vides` (then numbers get 0 and texts ""). `exclues` names columns never
// written.
QVariantMap ValeursColonnes(const QString &table, const FicheCV &fiche, bool vides,
                            const QStringList &exclues);
// The date (and time, when the text has one) of a French date text; invalid when none.
QDateTime DateDeTexte(const QString &texte);
// The dates of `fiche` that the row of `table` cannot hold ("31/02/1990"): each said in French
// ("date de naissance refusée : « 31/02/1990 »"). The row is written without them.
QStringList DatesRefusees(const QString &table, const FicheCV &fiche);
// What of the CV the candidate's row was written without, each said in French: the dates of
// the record it could not hold, and a birth date the CV writes that the calendar does not
// have (the identity reader passes over it).
QStringList RefusDuCV(const Integration &in);

// Country rules of a new company (its CP, Ville and Pays): without a country, the one its
// postcode shows (ModTelephone::PaysDuCodePostal: five digits France, four digits with a
// Swiss, Luxembourg or Belgian town that country's prefix, "CH1204", "SUISSE").
void ReglesPays(QVariantMap &societe);

// Inserts a journal event; false when the insert failed (the error is logged).
bool InsererEvenement(qint64 numSoc, const QDateTime &date, const QString &utilisateur,
                      const QString &detail);

}  // namespace AssistImport::Interne
