/*
 * Changes the status that places candidates in groups, and builds the filters and lists the groups
 * need. Numeros turns a text into candidate numbers, ParmiNumeros turns those into a condition,
 * and Donner or DonnerSelon writes the status through it. A group exists only as the text held in
 * StatutCV, so renaming one means updating its candidates. Each write returns a Bilan, holding
 * either the count of rows or the common error text, whose detail goes to the log.
 */
#include "candidates/statutscv.h"

#include <QSet>

#include "candidates/groupescv.h"
#include "common/chaines.h"
#include "common/journal.h"
#include "common/message.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace StatutsCV {

namespace {

// Bounds the number of placeholders in one statement of DonnerSelon: 1,200 candidates take three
// updates, of 500, 500 and 200.
constexpr qsizetype kStatutsParLot = 500;

const QString kErreurStatut = QStringLiteral("Le statut n'a pas pu être modifié");

// Starts from a fresh Bilan, so rows counted before a failure are not reported.
Bilan echec(const QString &place, const QString &detail) {
  Systeme::LogError(place, 0, detail);
  Bilan b;
  b.ok = false;
  b.erreur = kErreurStatut;
  return b;
}

}  // namespace

// Less strict than NouveauNomGroupeRefuse: a negative leading number passes here and is refused
// there, while 0 passes both.
bool NomRefuse(const QString &nom) {
  return TraitementChaines::NombreEnTete(nom) > 0;
}

bool NouveauNomGroupeRefuse(const QString &nom) {
  return TraitementChaines::NombreEnTete(nom) != 0;
}

// "CHEF,projet" becomes "Chef projet"; capitals after the first letter are lost.
QString NomNouveauStatut(const QString &saisie) {
  QString nom = saisie;
  nom.replace(QLatin1Char(','), QLatin1Char(' '));
  if (nom.isEmpty()) return nom;
  return nom.left(1).toUpper() + nom.mid(1).toLower();
}

QStringList InsererDansMenu(const QStringList &menu, const QString &nom) {
  QStringList m = menu;
  if (m.isEmpty()) {
    m << nom;
    return m;
  }
  // The last entry of the menu stays last. An empty menu is handled above, since this position
  // would be -1.
  m.insert(m.size() - 1, nom);
  return m;
}

// The right is looked up only for a deletion status. The refusal is already shown to the user
// here, so the caller only has to stop.
bool StatutPermis(const QString &statut) {
  if (!ArbreCV::EstStatutSupprime(statut) || Fonctionnel::Droit(1)) return true;
  Systeme::AfficherMessage(
      QStringLiteral("Vous n'avez pas les habilitations pour supprimer des candidats"));
  return false;
}

// Keeps the order of first appearance: "12, 7 12 x -3" gives 12 and 7. A number too large for 64
// bits is dropped like any other unreadable word.
QList<qint64> Numeros(const QString &texte) {
  QList<qint64> nums;
  QSet<qint64> vus;
  QString t = texte;
  t.replace(QLatin1Char(','), QLatin1Char(' '));
  for (const QString &m : t.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 n = m.toLongLong(&ok);
    if (ok && n > 0 && !vus.contains(n)) {
      vus.insert(n);
      nums << n;
    }
  }
  return nums;
}

Filtre ParmiNumeros(const QList<qint64> &nums, const QString &colonne) {
  // SQL accepts no empty IN list, so no numbers gives a condition meant to match no row. Otherwise
  // three numbers give "Num IN (?,?,?)" for column Num. The column name enters the SQL as it
  // stands; only the numbers are bound.
  if (nums.isEmpty()) return Filtre(colonne + QStringLiteral(" = -1"));
  QVariantList v;
  for (qint64 n : nums) v << n;
  return Filtre(colonne + QStringLiteral(" IN (") +
                    QStringList(nums.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                    QLatin1Char(')'),
                v);
}

Bilan Donner(const QList<qint64> &nums, const QString &statut) {
  Bilan b;
  if (nums.isEmpty()) return b;
  const int n =
      Fiches::Candidats().modifierTous({{QStringLiteral("StatutCV"), statut}}, ParmiNumeros(nums));
  if (n < 0) return echec(QStringLiteral("MenuStatut"), QStringLiteral("Update CV refusé"));
  b.modifies = n;
  return b;
}

// If the new name is already in use, the two groups merge, and renaming back would not separate
// them.
Bilan Renommer(const QString &ancien, const QString &nouveau) {
  Bilan b;
  const int n = Fiches::Candidats().modifierTous({{QStringLiteral("StatutCV"), nouveau}},
                                                 Filtre(QStringLiteral("StatutCV = ?"), {ancien}));
  if (n < 0) return echec(QStringLiteral("MenuRenommer"), QStringLiteral("Update CV refusé"));
  b.modifies = n;
  return b;
}

Bilan DonnerSelon(const Filtre &condition, const QString &statut) {
  // The numbers first: a condition may read table CV itself, which MariaDB refuses inside
  // an update of that table.
  bool lu = false;
  const QList<QVariantMap> rows =
      Sql::lignes(Sql::avecCondition(QStringLiteral("SELECT Num FROM CV"), condition).sql(),
                  condition.valeurs(), &lu);
  if (!lu) return echec(QStringLiteral("MenuPnChangerCat"), QStringLiteral("Filtre refusé"));
  QList<qint64> nums;
  for (const QVariantMap &r : rows) nums << r.value(QStringLiteral("Num")).toLongLong();
  Bilan b;
  Sql::Transaction t;
  bool ok = t.active();
  for (qsizetype i = 0; ok && i < nums.size(); i += kStatutsParLot) {
    const int n = Fiches::Candidats().modifierTous({{QStringLiteral("StatutCV"), statut}},
                                                   ParmiNumeros(nums.mid(i, kStatutsParLot)));
    ok = n >= 0;
    // A refused batch returns a negative value, which must not lower the total.
    b.modifies += qMax(n, 0);
  }
  // valider is called only once every batch has succeeded; a transaction that did not open fails
  // here too.
  if (!ok || !t.valider())
    return echec(QStringLiteral("MenuPnChangerCat"), QStringLiteral("Update CV refusé"));
  return b;
}

qint64 NumSocCandidat(qint64 num) {
  // 0 for a candidate the user may not see.
  const Filtre lu =
      Sql::avecCondition(QStringLiteral("SELECT NumSoc FROM CV"),
                         Filtre(QStringLiteral("Num = ?"), {num}).et(Visibilite::Candidats()));
  // A visible candidate without a NumSoc also gives 0, so the result does not tell the two cases
  // apart.
  return Sql::valeur(lu.sql(), lu.valeurs()).toLongLong();
}

QString ListeStatuts() {
  bool ok = false;
  // The groups of the candidates the user may see.
  const Filtre lu = Sql::avecCondition(QStringLiteral("SELECT DISTINCT StatutCV FROM CV"),
                                       Visibilite::Candidats(), QStringLiteral("ORDER BY 1"));
  const QList<QVariantMap> rows = Sql::lignes(lu.sql(), lu.valeurs(), &ok);
  QStringList l;
  for (const QVariantMap &r : rows) {
    const QVariant v = r.value(QStringLiteral("StatutCV"));
    // A null status gives an empty line, so candidates without a status still appear as a group.
    l << (v.isNull() ? QString() : v.toString());
  }
  return l.join(QStringLiteral("\r\n"));
}

Filtre RequeteExtraire(const Filtre &condition) {
  // Only the candidates the user may see, whatever the group's condition holds.
  return Sql::avecCondition(
      QStringLiteral("SELECT StatutCV, Nom, Prenom, Fonction, CP, CPays, NiveauBac, Secteur1 "
                     "FROM CV"),
      condition.et(Visibilite::Candidats()), QStringLiteral("ORDER BY Nom, Prenom, Num"));
}

// Chosen numbers win over the status. With neither, the result matches nobody, where an empty
// filter would take in the whole table.
Filtre ConditionGroupe(const QList<qint64> &nums, const QString &statut, bool groupeStatut) {
  if (!nums.isEmpty()) return ParmiNumeros(nums);
  if (groupeStatut && !statut.isEmpty()) return Filtre(QStringLiteral("StatutCV = ?"), {statut});
  return ParmiNumeros({});
}

}  // namespace StatutsCV
