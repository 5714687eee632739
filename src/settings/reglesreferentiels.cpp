/*
 * Reads and edits the terms held in Referentiel and rebuilds single words of the index Lexique
 * from the CV texts. Charger flattens the sorted rows into a list of nodes linked by keys, which
 * CleFamille and CleTerme build from normalised texts. Enregistrer looks for the row first, then
 * inserts or updates it, while the deletions and Activer address rows by their stored values.
 * ReconstruireMot works as a switch: a word already indexed is only deleted, so rebuilding it
 * takes a second call. Nothing is cached between calls, so a tree loaded before a write has to be
 * loaded again to show it.
 */
#include "settings/reglesreferentiels.h"

#include <QSet>
#include <QSqlQuery>

#include "common/chaines.h"
#include "common/journal.h"
#include "cvanalysis/modtamsrow.h"
#include "data/base.h"
#include "data/sql.h"
#include "data/transactionexclusive.h"
#include "data/visibilite.h"
#include "maintenance/commandesbase.h"

namespace ReglesReferentiels {

namespace {

const QString kRefValeur = QStringLiteral("Valeur ");
const QString kRefTable = QStringLiteral("Referentiel");
// A list of CV numbers becomes a row of the index once it passes this length.
constexpr int kRefLongueurLigne = 250;
// The paging loop in ReconstruireMot takes a page shorter than this for the last one, so the SQL
// limit and that test must use the same constant.
constexpr int kRefPageCV = 200;

// The conversion follows the C locale whatever the system's language: "12.5" is a number, "12,5"
// is not.
bool refEstNombre(const QString &texte) {
  const QString t = texte.trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  t.toDouble(&ok);
  return ok;
}

// An update of the first row matching family, term and activity (rows have no key).
QString refPremiereLigne(const QString &affectation) {
  // MySQL accepts LIMIT in an UPDATE; the other form picks the row by its rowid. Both bind the
  // values of the assignment first, then family, term and activity. The assignment goes into the
  // SQL as it is, so values belong in its "?" marks.
  if (Sql::estMySQL())
    return QStringLiteral("UPDATE Referentiel SET ") + affectation +
           QStringLiteral(" WHERE Famille = ? AND Terme = ? AND Activite = ? LIMIT 1");
  return QStringLiteral("UPDATE Referentiel SET ") + affectation +
         QStringLiteral(" WHERE rowid = (SELECT rowid FROM Referentiel WHERE Famille = ? AND "
                        "Terme = ? AND Activite = ? LIMIT 1)");
}

}  // namespace

QString TexteTerme(const QString &terme) {
  // "12" becomes "Valeur 12", while "Java" stays as it is.
  return refEstNombre(terme) ? kRefValeur + terme : terme;
}

QString TermeDuTexte(const QString &texte) {
  QString t = texte;
  // Case counts here: "Valeur 12" gives back "12", but "valeur 12" is left alone.
  return t.remove(kRefValeur);
}

QString CleFamille(const QString &famille, const QString &activite) {
  // Normalised texts make the key, so two spellings of a family that normalise alike within one
  // activity share a node in Charger.
  return TraitementChaines::NormaliserChaine(famille) + TraitementChaines::NormaliserChaine(activite);
}

QString CleTerme(const QString &cleFamille, const QString &texteAffiche) {
  return cleFamille + TraitementChaines::NormaliserChaine(texteAffiche);
}

Arbre Charger() {
  Arbre a;
  bool ok = false;
  // The sort is needed by the loop below, which finds a new activity or family by comparing each
  // row with the one before.
  const QList<QVariantMap> lignes = Sql::lignes(
      QStringLiteral("SELECT Famille, Terme, Activite, Actif FROM Referentiel "
                     "ORDER BY Activite, Famille, Terme"),
      {}, &ok);
  // Lets the caller tell an empty table from a failed read, since both can give an empty tree.
  a.ok = ok;
  QHash<QString, int> index;  // key -> position in a.noeuds
  auto ajouter = [&a, &index](Niveau n, const QString &cle, const QString &texte,
                              const QString &parent) {
    // A key already in the tree is not added again; what follows goes under the first.
    if (index.contains(cle)) return;
    // The size before the append is the position the new node takes. Positions stay valid when the
    // list grows, which pointers to its nodes would not.
    index.insert(cle, int(a.noeuds.size()));
    a.noeuds << Noeud{n, cle, texte, parent, false};
  };
  auto cocher = [&a, &index](const QString &cle) {
    const auto it = index.constFind(cle);
    if (it != index.cend()) a.noeuds[*it].coche = true;
  };
  QString offertes;  // each family offered, followed by ";"
  bool premiere = true, familleConnue = false;
  QString activitePrecedente, famillePrecedente;
  for (const QVariantMap &r : lignes) {
    const QString famille = r.value(QStringLiteral("Famille")).toString();
    const QString terme = r.value(QStringLiteral("Terme")).toString();
    const QString activite = r.value(QStringLiteral("Activite")).toString();
    // Skipped before anything is added, so an activity that has only the hidden family gets no
    // node and does not enter the activity list.
    if (famille == FamilleCachee()) continue;
    const QString texte = TexteTerme(terme);
    // The flag covers a first row whose activity is empty: it equals the initial empty text and
    // would otherwise get no activity node.
    if (premiere || activite != activitePrecedente) {
      ajouter(Niveau::Activite, activite, activite, QString());
      a.activites << activite;
      // The next activity may begin with the family that ended this one; without the reset that
      // family would get no node under it.
      familleConnue = false;
    }
    const QString cleFamille = CleFamille(famille, activite);
    if (!familleConnue || famille != famillePrecedente) {
      if (!offertes.contains(famille + QLatin1Char(';'))) {
        a.familles << famille;
        offertes += famille + QLatin1Char(';');
      }
      ajouter(Niveau::Famille, cleFamille, famille, activite);
    }
    const QString cleTerme = CleTerme(cleFamille, texte);
    ajouter(Niveau::Terme, cleTerme, texte, cleFamille);
    // Ticks climb from the terms: with one term active and another not, the family and the
    // activity are both ticked. The nodes must exist by now, because cocher ignores an unknown
    // key.
    if (r.value(QStringLiteral("Actif")).toBool()) {
      cocher(cleTerme);
      cocher(cleFamille);
      cocher(activite);
    }
    premiere = false;
    familleConnue = true;
    activitePrecedente = activite;
    famillePrecedente = famille;
  }
  return a;
}

bool ChampDeFamille(const QString &famille, QString *champ) {
  const QVariantMap r = Sql::ligne(
      QStringLiteral("SELECT Champ FROM Referentiel WHERE Famille = ?") + Sql::limite(1), {famille});
  // Without a row the output keeps its former value, so the caller must look at the result first.
  if (r.isEmpty()) return false;
  if (champ) *champ = r.value(QStringLiteral("Champ")).toString();
  return true;
}

bool Visuel(const QString &famille, QString *zone, QString *metier) {
  const QVariantMap r = Sql::ligne(
      QStringLiteral("SELECT Zone, Métier FROM Visuel WHERE FamilleDonnées = ?") + Sql::limite(1),
      {famille});
  // As in ChampDeFamille, the outputs are untouched when there is no row.
  if (r.isEmpty()) return false;
  if (zone) *zone = r.value(QStringLiteral("Zone")).toString();
  if (metier) *metier = r.value(QStringLiteral("Métier")).toString();
  return true;
}

bool LireTerme(const QString &famille, const QString &terme, QString *champ,
               QStringList *synonymes) {
  const QVariantMap r = Sql::ligne(
      QStringLiteral("SELECT Champ, synonymes FROM Referentiel WHERE Famille = ? AND Terme = ?") +
          Sql::limite(1),
      {famille, terme});
  if (r.isEmpty()) return false;
  if (champ) *champ = r.value(QStringLiteral("Champ")).toString();
  if (synonymes) {
    synonymes->clear();
    const QString s = r.value(QStringLiteral("synonymes")).toString();
    // Splitting an empty text would give one empty synonym. Inside a text, empty pieces keep their
    // place: "a,,b" gives three entries.
    if (!s.isEmpty())
      for (const QString &m : s.split(QLatin1Char(','))) {
        if (synonymes->size() == NbSynonymes) break;
        *synonymes << m.trimmed();
      }
  }
  return true;
}

QString JoindreSynonymes(const QStringList &lignes) {
  QStringList l;
  // The limit counts rows, not filled ones: of twelve rows with the second empty, nine are joined
  // and the last two are ignored.
  for (int i = 0; i < NbSynonymes && i < lignes.size(); ++i)
    if (!lignes.at(i).isEmpty()) l << lignes.at(i);
  return l.join(QLatin1Char(','));
}

Systeme::AvisValeur<Issue> Enregistrer(const Fiche &f) {
  // Gives an empty text when the list has no row at all, where at(0) would be out of range.
  const QString premiere = f.synonymes.value(0);
  // Zone and activity are not looked at: a form holding only these closes as an empty one does.
  if (f.entite.isEmpty() && premiere.isEmpty() && f.famille.isEmpty()) return Issue::Fermer;
  const char *manque = nullptr;
  if (f.entite.isEmpty() || premiere.isEmpty())
    manque = "Veuillez renseigner la zone 'Entité'";
  else if (f.zone.isEmpty())
    manque = "Veuillez indiquer la zone de recherche du CV";
  else if (f.famille.isEmpty())
    manque = "Veuillez sélectionner ou saisir la famille de données";
  else if (f.activite.isEmpty())
    manque = "Veuillez sélectionner ou saisir l'activité";
  if (manque) return {Issue::Incomplete, Systeme::Avis::Echec(QString::fromUtf8(manque))};
  bool lu = false;
  const QList<QVariantMap> existe =
      Sql::lignes(QStringLiteral("SELECT Famille, synonymes FROM Referentiel WHERE Famille = ? AND "
                                 "Terme = ? AND Activite = ?") +
                      Sql::limite(1),
                  {f.famille, f.entite, f.activite}, &lu);
  // A failed read must stop here, or it would pass for a missing row and lead to an insert.
  if (!lu) return Issue::Echec;
  // The window shows the first NbSynonymes synonyms of a term: those stored after them are
  // kept, not dropped by a save.
  QStringList tous{JoindreSynonymes(f.synonymes)};
  if (!existe.isEmpty()) {
    const QStringList stockes =
        existe.first().value(QStringLiteral("synonymes")).toString().split(QLatin1Char(','));
    // Counts pieces as LireTerme does, empty ones included, so this starts right after the last
    // one shown: of twelve stored, those at positions 10 and 11 are added back.
    for (qsizetype i = NbSynonymes; i < stockes.size(); ++i)
      if (!stockes.at(i).trimmed().isEmpty()) tous << stockes.at(i).trimmed();
  }
  tous.removeAll(QString());
  const QString synonymes =
      Sql::couper(kRefTable, QStringLiteral("synonymes"), tous.join(QLatin1Char(',')));
  // The term is a parameter so that the second try can write another one; whether to insert or
  // update was settled by the lookup above.
  auto ecrire = [&](const QString &terme) {
    if (existe.isEmpty())
      return Sql::inserer(kRefTable, {{QStringLiteral("Famille"), f.famille},
                                      {QStringLiteral("Terme"), terme},
                                      {QStringLiteral("Activite"), f.activite.toUpper()},
                                      {QStringLiteral("Actif"), true},
                                      {QStringLiteral("synonymes"), synonymes},
                                      {QStringLiteral("Champ"), f.zone}}) >= 0;
    // The new term is set while the row is still sought under f.entite, so a second try renames
    // the existing row to "Java (2)" instead of adding one. Its activity and Actif stay as they
    // were.
    return Sql::lignesModifiees(Sql::executer(
               refPremiereLigne(QStringLiteral("Terme = ?, synonymes = ?, Champ = ?")),
               {terme, synonymes, f.zone, f.famille, f.entite, f.activite})) >= 0;
  };
  if (ecrire(f.entite)) return Issue::Enregistree;
  return ecrire(f.entite + QStringLiteral(" (2)")) ? Issue::Enregistree : Issue::Echec;
}

int SupprimerFamille(const QString &famille, const QString &activite) {
  // The activity is part of the condition, so the same family under another activity keeps its
  // rows.
  return Sql::supprimer(kRefTable,
                        Filtre(QStringLiteral("Famille = ? AND Activite = ?"), {famille, activite}));
}

int SupprimerTerme(const QString &famille, const QString &terme, const QString &activite) {
  return Sql::supprimer(kRefTable, Filtre(QStringLiteral("Famille = ? AND Terme = ? AND Activite = ?"),
                                          {famille, terme, activite}));
}

bool Activer(const QString &activite, const QString &famille, const QString &terme, bool actif) {
  // Expects the stored term, not the shown one: "Valeur 12" has to go through TermeDuTexte first.
  // Only terms carry the flag; Charger derives the ticks of families and activities from it.
  return Sql::modifier(kRefTable, {{QStringLiteral("Actif"), actif}},
                       Filtre(QStringLiteral("Activite = ? AND Famille = ? AND Terme = ?"),
                              {activite, famille, terme})) >= 0;
}

// --- one-word rebuild ------------------------------------------------------------------------

QString FormeIndex(const QString &saisie) {
  QString f = ModTamsrow::NormaliserTexte(saisie, false);
  // Blanks go before the cut, so they use up none of the twenty characters: a normalised "CHEF DE
  // PROJET" gives "CHEFDEPROJET".
  f.remove(QLatin1Char(' '));
  return f.left(20);
}

Systeme::AvisValeur<IssueMot> ReconstruireMot(const QString &saisie,
                                              const std::function<bool()> &confirmerEffacement, int *lignes) {
  // Set first so that every early return reports no row written; the real count comes only after
  // the commit.
  if (lignes) *lignes = 0;
  if (saisie.isEmpty()) return IssueMot::Vide;
  // A word of the whole base's index is rebuilt from every CV (whether one holds it is said),
  // as the full rebuild is: a whole-base command. What it reads is shown to no one.
  if (!CommandesBase::Permises()) return {IssueMot::Refusee, CommandesBase::Refus()};
  const Visibilite::Exemption e(Visibilite::LectureExempte::Maintenance);
  const QString mot = FormeIndex(saisie);
  bool lu = false;
  // The search uses the index form, so two typed texts with the same form are one word here.
  const QList<QVariantMap> indexe =
      Sql::lignes(QStringLiteral("SELECT Mot FROM Lexique WHERE Mot = ?") + Sql::limite(1), {mot}, &lu);
  if (!lu) return IssueMot::Echec;
  if (!indexe.isEmpty()) {
    // A missing callback counts as a refusal, so nothing is deleted without an explicit yes.
    if (!confirmerEffacement || !confirmerEffacement()) return IssueMot::Conserve;
    // As every writer of the index, after a rebuild running meanwhile (which, on a server
    // base, puts a new table in the old one's place).
    Sql::TransactionExclusive t(QStringLiteral("lexique"));
    if (!t.active() ||
        Sql::supprimer(QStringLiteral("Lexique"), Filtre(QStringLiteral("Mot = ?"), {mot})) < 0)
      return IssueMot::Echec;
    return t.valider() ? IssueMot::Efface : IssueMot::Echec;
  }
  // The CVs whose text holds what was typed, read by pages of their numbers; a CV counts when
  // the typed text stands there as whole words.
  const QString motif = QLatin1Char('%') + Sql::echapperLike(saisie) + QLatin1Char('%');
  // The blanks at both ends let a word match at the very start or end of a text, and keep " java "
  // from matching inside " javascript ".
  const QString cherche = QLatin1Char(' ') + TraitementChaines::NormaliserChaine(saisie) + QLatin1Char(' ');
  QStringList rangees;
  QString liste;
  bool trouve = false;
  // Lies below zero so that the first page, with Num > -1, can include a CV numbered 0.
  qint64 dernier = -1;
  for (;;) {
    // Each page resumes after the last number read, not at an offset, so CVs added or removed
    // meanwhile do not shift the pages. This relies on the order by Num.
    QSqlQuery q = Sql::executer(QStringLiteral("SELECT Num, ContenuCV FROM CV WHERE ContenuCV LIKE ?") +
                                    Sql::clauseEchappement() +
                                    QStringLiteral(" AND Num > ? ORDER BY Num") + Sql::limite(kRefPageCV),
                                {motif, dernier});
    if (!q.isActive()) return IssueMot::Echec;
    int n = 0;
    while (q.next()) {
      ++n;
      trouve = true;
      // Must move forward before the whole-word test: a full page without any whole word would
      // otherwise be read again without end.
      dernier = q.value(0).toLongLong();
      const QString texte =
          QLatin1Char(' ') + TraitementChaines::NormaliserChaine(q.value(1).toString()) + QLatin1Char(' ');
      if (!texte.contains(cherche)) continue;
      liste += QLatin1Char(' ') + QString::number(dernier);
      // Tested after the number is added, so a number is never split between rows, but a row can
      // exceed the limit: 250 characters plus " 12345" make 256, stored as 255 without the leading
      // blank.
      if (liste.size() > kRefLongueurLigne) {
        rangees << liste.mid(1);
        liste.clear();
      }
    }
    // When the matches fill the last page exactly, one more query returns nothing and ends the
    // loop.
    if (n < kRefPageCV) break;
  }
  if (!liste.isEmpty()) rangees << liste.mid(1);
  // Tested before the rows: here not even the LIKE search matched, whereas an empty list below
  // means it matched only inside longer words.
  if (!trouve)
    return {IssueMot::AucunCV,
            Systeme::Avis::Echec(QStringLiteral("Aucun CV ne contient ce mot (") + saisie +
                                 QLatin1Char(')'))};
  if (rangees.isEmpty()) return IssueMot::SansMotEntier;
  // The rows of the word stand or fall together, written as every writer of the index writes.
  Sql::TransactionExclusive t(QStringLiteral("lexique"));
  // Opened only after the scan, so the exclusive transaction does not last through the reading of
  // the CVs.
  if (!t.active()) return IssueMot::Echec;
  for (const QString &r : std::as_const(rangees))
    if (Sql::inserer(QStringLiteral("Lexique"), {{QStringLiteral("Mot"), mot},
                                                 {QStringLiteral("NumCV"), r}}) < 0)
      return IssueMot::Echec;
  if (!t.valider()) return IssueMot::Echec;
  if (lignes) *lignes = int(rangees.size());
  return IssueMot::Construit;
}

}  // namespace ReglesReferentiels
