/*
 * Deletes candidates in two stages, chosen by the status each one holds in the base. Both entry
 * points check the right, read the visible targets with lireCibles, then pass them to
 * changerStatut (soft) or detruire (hard), and report the numbers in a Bilan. Supprimer sorts a
 * mixed selection candidate by candidate, while SupprimerGroupe takes one path for the whole
 * group. In a hard deletion the log text is composed before the rows go, and folders and log file
 * are touched only after the commit.
 */
#include "candidates/suppressioncv.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QLocale>
#include <QSet>

#include "common/fichiers.h"
#include "common/filtre.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "cvanalysis/modtamsrow.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/piecesjointes.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace SuppressionCV {

namespace {

// What a deletion needs to know of a candidate: its own number, the company row that goes with it,
// and the status that decides between soft and hard.
struct Cible {
  qint64 num = 0;
  qint64 numSoc = 0;
  QString statut;
};

// Gives n placeholders for an IN list: 3 gives "?,?,?". With 0 the list would be empty, which is
// not valid in standard SQL, so the callers stop on an empty list before building their condition.
QString marquesSuppressionCV(int n) {
  QStringList l;
  for (int i = 0; i < n; ++i) l << QStringLiteral("?");
  return l.join(u',');
}

QVariantList valeurs(const QList<qint64> &nums) {
  QVariantList v;
  for (qint64 n : nums) v << n;
  return v;
}

QString texte(const QVariant &v) {
  return v.isNull() ? QString() : v.toString();
}

// The rows of `table` whose `cle` is one of `nums`, by that key (the first row read for a
// key shared by several), read a few hundred keys at a time.
QHash<qint64, QVariantMap> lignesPar(const QString &colonnes, const QString &table,
                                     const QString &cle, const QList<qint64> &nums) {
  // Limits the values bound to one statement: 1200 keys are read as 500, 500 and 200.
  constexpr qsizetype kParLecture = 500;
  QHash<qint64, QVariantMap> r;
  for (qsizetype i = 0; i < nums.size(); i += kParLecture) {
    const QList<qint64> lot = nums.mid(i, kParLecture);
    const QList<QVariantMap> rows =
        Sql::lignes(u"SELECT "_qs + colonnes + u" FROM "_qs + table + u" WHERE "_qs + cle +
                        u" IN ("_qs + marquesSuppressionCV(int(lot.size())) + u") ORDER BY Num"_qs,
                    valeurs(lot));
    for (const QVariantMap &row : rows) {
      // `colonnes` must include `cle`, otherwise each row would be filed under key 0.
      const qint64 k = row.value(cle).toLongLong();
      // Rows arrive in ascending Num, so a company with contacts 8 and 3 keeps contact 3.
      if (!r.contains(k)) r.insert(k, row);
    }
  }
  return r;
}

// The twelve values of each candidate for the deletion log (empty for one whose company or
// contact is gone): the company, the candidate and the company's first contact.
QStringList lignesJournal(const QList<Cible> &cibles) {
  QList<qint64> nums, socs;
  QSet<qint64> vues;
  for (const Cible &c : cibles) {
    nums << c.num;
    // Candidates sharing a company ask for its row once; `nums` needs no such test for the log to
    // be right.
    if (!vues.contains(c.numSoc)) {
      vues.insert(c.numSoc);
      socs << c.numSoc;
    }
  }
  const auto societes = lignesPar(u"Num, RaisonSociale, Adresse1, Adresse2, CP, Ville, Pays"_qs,
                                  u"Societes"_qs, u"Num"_qs, socs);
  const auto candidats = lignesPar(u"Num, Nom, Prenom"_qs, u"CV"_qs, u"Num"_qs, nums);
  const auto contacts = lignesPar(u"Num, NumSoc, Telephone, Mobile, Email, Fonction"_qs,
                                  u"Contacts"_qs, u"NumSoc"_qs, socs);
  QStringList lignes;
  for (const Cible &c : cibles) {
    const QVariantMap soc = societes.value(c.numSoc), con = contacts.value(c.numSoc),
                      cv = candidats.value(c.num);
    // The empty entry keeps one line per target, in the order of `cibles`; blocJournal deals with
    // those at the start.
    if (soc.isEmpty() || con.isEmpty()) {
      lignes << QString();
      continue;
    }
    lignes << QStringList{texte(soc.value(u"RaisonSociale"_qs)), texte(cv.value(u"Nom"_qs)),
                          texte(cv.value(u"Prenom"_qs)),         texte(soc.value(u"Adresse1"_qs)),
                          texte(soc.value(u"Adresse2"_qs)),      texte(soc.value(u"CP"_qs)),
                          texte(soc.value(u"Ville"_qs)),         texte(soc.value(u"Pays"_qs)),
                          texte(con.value(u"Telephone"_qs)),     texte(con.value(u"Mobile"_qs)),
                          texte(con.value(u"Email"_qs)),         texte(con.value(u"Fonction"_qs))}
                  .join(u';');
  }
  return lignes;
}

QString blocJournal(const QList<Cible> &cibles) {
  // Leading empty lines are dropped so that the date and user land on a candidate with values. The
  // entries "", "A", "", "B" become the heading followed by A, then a blank line, then B.
  QStringList lignes = lignesJournal(cibles);
  while (!lignes.isEmpty() && lignes.first().isEmpty()) lignes.removeFirst();
  // With no line left, an empty one is put back so that the heading is still written and first()
  // has an element to work on.
  if (lignes.isEmpty()) lignes << QString();
  const QLocale &loc = Horloge::localeFr();
  const QDateTime maintenant = Horloge::maintenant();
  lignes.first() = loc.toString(maintenant.date(), QLocale::ShortFormat) + u' ' +
                   loc.toString(maintenant.time(), QLocale::ShortFormat) +
                   u" - Suppression Candidat par "_qs + principale().Utilisateur + u" : "_qs +
                   lignes.first();
  return lignes.join(u"\r\n"_qs);
}

// Of the candidates `condition` names, those the user may see: a group's deletion never
// reaches another service's candidates.
QList<Cible> lireCibles(const QString &condition, const QVariantList &v, bool *ok) {
  QList<Cible> cibles;
  const Filtre lu = Sql::avecCondition(u"SELECT Num, NumSoc, StatutCV FROM CV"_qs,
                                       Filtre(condition, v).et(Visibilite::Candidats()));
  // `ok` tells a failed read from one that matched nobody, since both give an empty list.
  const auto rows = Sql::lignes(lu.sql(), lu.valeurs(), ok);
  for (const QVariantMap &r : rows)
    cibles.append({r.value(u"Num"_qs).toLongLong(), r.value(u"NumSoc"_qs).toLongLong(),
                   texte(r.value(u"StatutCV"_qs))});
  return cibles;
}

// Removes the rows of `cibles` in one transaction, then their folders and the log block.
bool detruire(const QList<Cible> &cibles, bool finance, QString *erreur) {
  if (cibles.isEmpty()) return true;
  QList<qint64> nums, socs;
  for (const Cible &c : cibles) {
    nums << c.num;
    // A candidate without a company has 0 here; keeping it would delete every event, contact and
    // other row whose NumSoc is 0.
    if (c.numSoc > 0) socs << c.numSoc;
  }
  // Composed now because the names and addresses it reads are gone once the rows are deleted.
  const QString bloc = blocJournal(cibles);
  // Chooses where attachments are removed: rows of Documents in MySQL mode, folders on disk
  // otherwise.
  const bool blob = ModFicODBC::EstModeMySQL();
  Sql::Transaction t;
  bool ok = t.active();
  // The shared records go through their writers (the candidates' leave the word index).
  auto sur = [&](const QString &table, const QString &colonne, const QList<qint64> &liste) {
    // After the first failure, or when the transaction did not start, the remaining steps do
    // nothing and `ok` stays false.
    if (!ok || liste.isEmpty()) return;
    const Filtre condition(colonne + u" IN ("_qs + marquesSuppressionCV(liste.size()) + u')',
                           valeurs(liste));
    const Fiches::Ecrivain *e = Fiches::Pour(table);
    // Only a negative result is a failure; deleting 0 rows is normal, for example for a company
    // without events.
    ok = (e ? e->supprimerTous(condition) : Sql::supprimer(table, condition)) >= 0;
  };
  sur(u"Evenements"_qs, u"NumSoc"_qs, socs);
  // Finance rows go only with a whole group; Supprimer passes false and leaves them in place.
  if (finance) sur(u"Finance"_qs, u"NumSoc"_qs, socs);
  sur(u"Contacts"_qs, u"NumSoc"_qs, socs);
  sur(u"Societes"_qs, u"Num"_qs, socs);
  if (blob) sur(u"Documents"_qs, u"NumSoc"_qs, socs);
  sur(u"CVAO"_qs, u"NumCV"_qs, nums);
  sur(u"CV"_qs, u"Num"_qs, nums);
  if (!ok || !t.valider()) {
    if (erreur) *erreur = u"La suppression n'a pas pu être faite : aucun CV n'a été supprimé"_qs;
    return false;
  }
  // A removed folder cannot be rolled back, so this waits until the commit has succeeded.
  if (!blob)
    for (qint64 s : socs) {
      QDir d(PiecesJointes::DossierSociete(s));
      if (d.exists()) d.removeRecursively();
    }
  // Written last, so a deletion that was refused or rolled back leaves no entry.
  Systeme::EcrireFichier(FichierJournal(), bloc, 1);
  return true;
}

// The soft stage: one update for all the numbers. A candidate given this status here takes the
// hard path the next time Supprimer receives it.
bool changerStatut(const QList<qint64> &nums, QString *erreur) {
  if (nums.isEmpty()) return true;
  if (Fiches::Candidats().modifierTous(
          {{u"StatutCV"_qs, StatutSupprime}},
          Filtre(u"Num IN ("_qs + marquesSuppressionCV(nums.size()) + u')', valeurs(nums))) < 0) {
    if (erreur) *erreur = u"La suppression n'a pas pu être faite"_qs;
    return false;
  }
  return true;
}

}  // namespace

QString FichierJournal() {
  return QDir(Plateforme::DossierTemp()).filePath(u"Zel_log_suppression.txt"_qs);
}

QList<qint64> NumerosSelection(const QString &selection) {
  QList<qint64> nums;
  QSet<qint64> vus;
  for (const QString &m : selection.split(u' ', Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 n = m.toLongLong(&ok);
    // Zero and negative numbers are dropped too: "12 abc 0 12 7" gives 12 and 7.
    if (ok && n > 0 && !vus.contains(n)) {
      vus.insert(n);
      nums << n;
    }
  }
  return nums;
}

namespace {

// Every deletion of candidates needs the right to delete (the hidden "Auto" copy may).
bool suppressionCV_permise(Bilan &b) {
  // The refusal text goes straight into the Bilan, so a caller only has to return it.
  if (Fonctionnel::ExigerDroit(1, &b.erreur)) return true;
  b.ok = false;
  return false;
}

}  // namespace

Bilan Supprimer(const QList<qint64> &nums) {
  Bilan b;
  // A named local, so it lasts until the function returns, through the right check, the read and
  // the writes.
  const Portail::Operation operationDroit(1, Portail::TablesSuppression(), Portail::ToutesNatures);
  if (nums.isEmpty() || !suppressionCV_permise(b)) return b;
  bool lu = false;
  // Numbers that do not exist or that the user may not see are missing from `cibles`, and so end
  // up in neither list of the result.
  const QList<Cible> cibles =
      lireCibles(u"Num IN ("_qs + marquesSuppressionCV(nums.size()) + u')', valeurs(nums), &lu);
  if (!lu) {
    b.ok = false;
    b.erreur = u"Erreur sur ce candidat"_qs;
    return b;
  }
  QList<Cible> durs;
  for (const Cible &c : cibles) {
    // With 5 already in "CV supprimés" and 6 active, 5 goes to `durs` and `definitives`, 6 to
    // `douces`.
    if (c.statut == StatutSupprime) {
      durs << c;
      b.definitives << c.num;
    } else {
      b.douces << c.num;
    }
  }
  // The rows go first, then the soft ones: a refused removal leaves everything as it was.
  if (!detruire(durs, false, &b.erreur)) {
    b.ok = false;
    // Both lists were filled as plans, so they are emptied to report nothing as done.
    b.douces.clear();
    b.definitives.clear();
    return b;
  }
  if (!changerStatut(b.douces, &b.erreur)) {
    b.ok = false;
    // The hard removals are already committed here, so `definitives` stays filled.
    b.douces.clear();
  }
  return b;
}

Bilan SupprimerGroupe(const QString &statut) {
  Bilan b;
  const Portail::Operation operationDroit(1, Portail::TablesSuppression(), Portail::ToutesNatures);
  if (!suppressionCV_permise(b)) return b;
  bool lu = false;
  const QList<Cible> cibles = lireCibles(u"StatutCV = ?"_qs, {statut}, &lu);
  if (!lu) {
    b.ok = false;
    b.erreur = u"La suppression n'a pas pu être faite"_qs;
    return b;
  }
  QList<qint64> nums;
  for (const Cible &c : cibles) nums << c.num;
  // The rows were selected by this status, so one test settles the path for the whole group.
  if (statut == StatutSupprime) {
    if (!detruire(cibles, true, &b.erreur)) {
      b.ok = false;
      return b;
    }
    // Filled only after success, so the failure paths have no list to empty.
    b.definitives = nums;
  } else {
    if (!changerStatut(nums, &b.erreur)) {
      b.ok = false;
      return b;
    }
    b.douces = nums;
  }
  return b;
}

}  // namespace SuppressionCV
