#pragma once
// What the steps of the takeover share. Private to imports/.
#include <QDateTime>
#include <QVariant>
#include <QVariantMap>

#include "imports/mdblecture.h"
#include "imports/reprisebase.h"

namespace RepriseBase::Interne {

// One run: the open previous base, the assistant's controls and the run's counts.
struct Execution {
  const Parametres &p;
  const Suivi &s;
  const Mdb::Base &ancienne;
  QStringList statuts;
  int depuisPurge = 0;  // candidates since the last word-index purge
  int faits = 0;        // old candidate rows done

  void libelle(const QString &t) const {
    if (s.Libelle) s.Libelle(t);
  }
  void ligne(const QString &t) const {
    if (s.AjouterLigne) s.AjouterLigne(t);
  }
  int lignes() const { return s.NombreLignes ? s.NombreLignes() : 0; }
  void premiere(int n) const {
    if (s.PremiereLigne) s.PremiereLigne(std::max(0, n));
  }
  void evenements() const {
    if (s.Evenements) s.Evenements();
  }
  bool arret() const { return s.Arret && s.Arret(); }
};

// The steps, in the order of the run.
void RepriseCandidats(Execution &e);
void RepriseOffres(Execution &e);
// False when moving through the contracts failed (the run ends).
bool RepriseContrats(Execution &e);

// --- values of the old rows -----------------------------------------------------------------
// A value as text: null counts as empty; dates as "dd/MM/yyyy[ HH:mm:ss]" (the time only
// when not midnight); whole numbers without decimals.
QString texte(const QVariant &v);
// The numeric value: a number as it is, a text's leading number, 0 for null.
double nombre(const QVariant &v);
// A date: a date value, or a French/stored date text; invalid otherwise.
QDateTime date(const QVariant &v);
// The first `n` characters, a null staying null.
QVariant couper(const QVariant &v, int n);

// A value of the old table `t`, row `i`, under the first of `noms` the table has (case
// ignored); null when none.
QVariant champ(const Mdb::Table &t, int i, const QStringList &noms);
QVariant champ(const Mdb::Table &t, int i, const QString &nom);

// A new row's values for every column of `table` but its key: texts "", numbers 0, dates
// left empty; then `valeurs` over them.
QVariantMap ligneVide(const QString &table, const QVariantMap &valeurs);

// "dd/MM/yyyy" French day-first text to a date (EstDate rules); invalid when none.
QDate jourDeTexte(const QString &t);

// Whether a file name taken from the old data names an entry of one folder: not empty, no
// separator, not "." or "..".
bool nomSimple(const QString &nom);

}  // namespace RepriseBase::Interne
