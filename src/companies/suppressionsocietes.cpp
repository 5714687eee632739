/*
 * Removes companies in two stages: a move to the trash, then a definitive deletion for those
 * already in it. Choisir picks the way from the card, Question words the confirmation for that
 * way, and Executer picks it again before acting. The trash way moves the whole list in one
 * transaction, while the definitive way runs traiter company by company, each with a transaction
 * of its own. Both fill the same Resultat, whose message() turns the failures into text for the
 * user.
 */
#include "companies/suppressionsocietes.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "common/journal.h"
#include "companies/arbresocietes.h"
#include "companies/categoriessocietes.h"
#include "companies/commandessocietes.h"
#include "companies/journalsuppression.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/liensfenetre.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace SuppressionSocietes {

namespace {

// Separates the lines of the user's message as well as those of the journal block.
const QString kFinLigneSuppression = QStringLiteral("\r\n");
const QString kCandidats = QStringLiteral("CANDIDATS");
// At most this many failures are listed in the message; the rest are counted.
constexpr int kEchecsMontres = 8;

// Spaces around the category and its letter case don't count: " candidats " is recognised too.
bool estCandidats(const QString &categorie) {
  return categorie.trimmed().compare(kCandidats, Qt::CaseInsensitive) == 0;
}

bool dansCorbeille(const QString &categorie) {
  return CategoriesSocietes::EstCorbeille(categorie.trimmed());
}

// Copies the row out of the query, so that it can still be used once the query is finished and the
// row itself deleted.
QVariantMap enregistrementSuppression(const QSqlQuery &q) {
  QVariantMap l;
  const QSqlRecord r = q.record();
  for (int i = 0; i < r.count(); ++i) l.insert(r.fieldName(i), q.value(i));
  return l;
}

// Column names are compared without regard to case, hence the walk through the map instead of a
// direct lookup. A null value and a missing column both give an empty string.
QString valeurSuppression(const QVariantMap &ligne, const char *colonne) {
  for (auto it = ligne.cbegin(); it != ligne.cend(); ++it)
    if (it.key().compare(QLatin1String(colonne), Qt::CaseInsensitive) == 0)
      return it.value().isNull() ? QString() : it.value().toString();
  return QString();
}

QString nomEtNumero(const QString &nom, qint64 num) {
  return nom + QStringLiteral(" (") + QString::number(num) + QLatin1Char(')');
}

// The move of `numeros` to the trash in one statement, their categories read first in the
// same transaction so that the result says which were left alone or missing.
void versCorbeille(const QList<qint64> &numeros, Resultat &r) {
  const QString liste = Filtre::ListeEntiers(numeros);
  Sql::Transaction t;
  // A company the user may not see is missing for him: left alone.
  QSqlQuery q =
      Sql::executer(Sql::avecCondition(QStringLiteral("SELECT Num, Categorie FROM Societes"),
                                       Filtre(QStringLiteral("Num IN (") + liste + QLatin1Char(')'))
                                           .et(Visibilite::Societes(QString()))));
  // A failed read ends the move before anything is written; the batch gets a single failure line,
  // without company numbers.
  if (!q.isActive()) {
    r.echecs << QStringLiteral("Mise à la corbeille : ") + q.lastError().text();
    return;
  }
  QHash<qint64, QString> categories;
  while (q.next()) categories.insert(q.value(0).toLongLong(), q.value(1).toString());
  // The SELECT is released before the UPDATE runs in the same transaction.
  q.finish();
  // In the selection's order.
  QList<qint64> deplacees;
  // Sorts each number by what was read. For 12, 15, 18 where 15 is in CANDIDATS and 18 gave no
  // row: 12 is to be moved, 15 goes to ignorees, 18 to absentes.
  for (qint64 n : numeros) {
    if (!categories.contains(n))
      r.absentes << n;
    else if (estCandidats(categories.value(n)))
      r.ignorees << n;
    else
      deplacees << n;
  }
  if (deplacees.isEmpty()) return;
  QSqlError e;
  // The condition excludes CANDIDATS again in the statement itself, for a category changed since
  // the read. The IS NULL test is needed because NULL <> 'CANDIDATS' is not true in SQL: without
  // it a company with no category would stay where it is. Only a negative result is a failure;
  // zero rows is not.
  if (Fiches::Societes().modifierTous(
          {{QStringLiteral("Categorie"), CategoriesSocietes::Corbeille()}},
          Filtre(QStringLiteral("Num IN (") + Filtre::ListeEntiers(deplacees) +
                     QStringLiteral(") AND (Categorie IS NULL OR Categorie <> ?)"),
                 {kCandidats}),
          &e) < 0) {
    r.echecs << QStringLiteral("Mise à la corbeille : ") + e.text();
    return;
  }
  if (!t.valider()) {
    r.echecs << QStringLiteral("Mise à la corbeille : validation refusée par la base");
    return;
  }
  // Filled only after the commit, so Executer can take a non-empty list as proof that the move
  // took place.
  r.corbeille += deplacees;
}

// One company of the definitive way, in its own transaction. `multiple`: part of a selection.
void traiter(qint64 n, bool multiple, const Demande &d, Resultat &r) {
  // Until the row is read the number stands in for the name, so an early failure on company 12
  // reads "12 (12) : ...". The echec lambda holds nom by reference and shows the real name once it
  // is assigned below.
  QString nom = QString::number(n);
  const auto echec = [&](const QString &raison) {
    r.echecs << nomEtNumero(nom, n) + QStringLiteral(" : ") + raison;
  };
  // Declared outside the block because the status line and the journals are written after the
  // transaction object is gone.
  QString bloc;
  bool supprimee = false;
  {
    Sql::Transaction t;
    // The row is locked first: nothing can be added to the company while it goes.
    const Fiches::Resultat verrou = Fiches::Societes().verrouiller(n);
    if (verrou.issue == Fiches::Issue::Supprime) {
      r.absentes << n;  // deleted meanwhile: nothing to delete, nothing to journal
      return;
    }
    if (!verrou.ecrit()) return echec(verrou.erreur.text());
    const QVariantMap societe = verrou.ligne;
    // The category of the locked row decides what follows, not the one on the card, which may be
    // out of date. A company taken out of the trash in the meantime is therefore not deleted for
    // good.
    const QString categorie = valeurSuppression(societe, "Categorie");
    // A company the user may not see is missing for him: left alone, and not named.
    if (!Visibilite::Regle::courante().societe(valeurSuppression(societe, "Proprietaire"),
                                               categorie)) {
      r.absentes << n;
      return;
    }
    // Assigned only after the visibility test, which keeps the name of a hidden company out of the
    // messages.
    nom = valeurSuppression(societe, "RaisonSociale");
    if (estCandidats(categorie)) {
      r.ignorees << n;
      return;
    }
    if (!dansCorbeille(categorie)) {
      // Never deleted for good from outside the trash: it goes to the trash.
      if (!Fiches::Societes()
               .ecrire(n, {{QStringLiteral("Categorie"), CategoriesSocietes::Corbeille()}})
               .ecrit())
        return echec(QStringLiteral("la mise à la corbeille a été refusée par la base"));
      if (!t.valider()) return echec(QStringLiteral("validation refusée par la base"));
      // Recorded after the commit. The return also skips the deletion journal, since the company
      // still exists.
      r.corbeille << n;
      Systeme::Journaliser(QStringLiteral("Suppression société dans Corbeille-Trash: ") +
                           nomEtNumero(nom, n));
      return;
    }
    // Its contacts, about to be deleted with it: read for the deletion journal.
    QSqlQuery c;
    {
      // The exemption lasts for this inner block only, so it covers the Contacts query and none of
      // the writes below. The query variable is declared outside because its rows are read
      // afterwards.
      const Visibilite::Exemption ecrivain(Visibilite::LectureExempte::Ecrivain);
      c = Sql::executer(QStringLiteral("SELECT * FROM Contacts WHERE NumSoc = ? ORDER BY Num"),
                        {n});
    }
    if (!c.isActive()) return echec(c.lastError().text());
    QList<QVariantMap> contacts;
    while (c.next()) contacts << enregistrementSuppression(c);
    c.finish();
    const Filtre parSociete(QStringLiteral("NumSoc = ?"), {n});
    QSqlError e;
    // The rows attached to the company go before the company itself. The || stops at the first
    // failure, so e describes the deletion that failed; returning here leaves the transaction
    // without its commit.
    if (Fiches::Contacts().supprimerTous(parSociete, &e) < 0 ||
        Fiches::Evenements().supprimerTous(parSociete, &e) < 0)
      return echec(e.text());
    if (Fiches::ElementsFinanciers().supprimerTous(parSociete, &e) < 0)
      return echec(Sql::RaisonEchec(e));
    // This d hides the Demande only until the end of the if statement; the d.utilisateur passed to
    // Bloc below is the Demande's again.
    if (const Fiches::Resultat d = Fiches::Societes().supprimer(n); !d.ecrit())
      return echec(d.message(QStringLiteral("suppression refusée par la base")));
    if (!t.valider()) return echec(QStringLiteral("validation refusée par la base"));
    supprimee = true;
    // Built from the rows read before the deletion, as nothing is left in the database to read.
    bloc = Bloc(societe, contacts, d.utilisateur);
  }
  if (!supprimee) return;
  r.supprimees << n;
  if (multiple) {
    LiensFenetre::AfficherInfo(QStringLiteral("Suppression ") + QString::number(n));
    Systeme::Journaliser(QStringLiteral("Suppression multiple sociétés : ") + QString::number(n));
  } else {
    Systeme::Journaliser(QStringLiteral("Suppression société ") + nomEtNumero(nom, n));
  }
  // Only after the commit: the journal tells what is really gone.
  QString erreur;
  // A journal that can't be written doesn't undo the deletion: the company stays in supprimees and
  // the error is reported apart, in journalEchecs.
  if (!JournalSuppression::Ajouter(bloc, &erreur)) r.journalEchecs << erreur;
}

}  // namespace

// An empty selection is passed to Cibles, so the selected companies have no say in the way: the
// card's number and category decide it for the whole command.
Voie Choisir(const Demande &d) {
  if (CommandesSocietes::Cibles(QString(), d.num).isEmpty()) return Voie::Aucune;
  return dansCorbeille(d.categorieFiche) ? Voie::Definitive : Voie::Corbeille;
}

QString Question(const Demande &d) {
  // A selection holding a single number already counts as a selection and gets the plural wording.
  const bool selection = !CommandesSocietes::Numeros(d.selection).isEmpty();
  switch (Choisir(d)) {
    case Voie::Aucune:
      return QString();
    case Voie::Corbeille:
      return selection
                 ? QStringLiteral("Confirmez-vous la suppression des sociétés sélectionnées ?")
                 : QStringLiteral("Confirmez-vous la suppression de cette société ?");
    case Voie::Definitive:
      return selection
                 ? QStringLiteral(
                       "Confirmez-vous la suppression définitive de TOUTES ces "
                       "sociétés ? (cette opération est irréversible)")
                 : QStringLiteral("Confirmez-vous la suppression définitive de ") +
                       d.raisonSociale + QStringLiteral(" ? (Cette opération est irréversible)");
  }
  // Reached by no enumerator of Voie; it gives the function a result after the switch.
  return QString();
}

Resultat Executer(const Demande &d) {
  Resultat r;
  const Voie voie = Choisir(d);
  if (voie == Voie::Aucune) return r;
  // A deletion (to the trash, then for good) with the company's rows: one operation of right 1.
  const Portail::Operation operation(
      1, {QStringLiteral("Societes"), QStringLiteral("Contacts"), QStringLiteral("Evenements"),
          QStringLiteral("Finance"), QStringLiteral("Documents")},
      Portail::ToutesNatures);
  if (!operation.ok()) {
    r.refus = operation.erreur();
    return r;
  }
  const QList<qint64> selection = CommandesSocietes::Numeros(d.selection);
  const QList<qint64> cibles = CommandesSocietes::Cibles(d.selection, d.num);
  if (voie == Voie::Corbeille) {
    versCorbeille(cibles, r);
    // Nothing was moved, whether by failure or because all were ignored or missing: no line in the
    // activity journal.
    if (r.corbeille.isEmpty()) return r;
    // The figure logged is an estimate drawn from the length of the selection's text, not a count:
    // 30 characters give 5, and 17 give 2 by integer division.
    if (!selection.isEmpty())
      Systeme::Journaliser(
          QStringLiteral("Suppression multiple sociétés dans Corbeille-Trash (env. ") +
          QString::number(d.selection.size() / 6) + QLatin1Char(')'));
    else
      Systeme::Journaliser(QStringLiteral("Suppression société dans Corbeille-Trash: ") +
                           nomEtNumero(d.raisonSociale, cibles.value(0)));
    return r;
  }
  // A failure on one company doesn't stop the next ones, and those already committed stay deleted.
  for (qint64 n : cibles) traiter(n, !selection.isEmpty(), d, r);
  return r;
}

// A refusal is shown alone, since nothing was attempted. Ignored and missing companies are not
// mentioned: they are not failures.
QString Resultat::message() const {
  if (!refus.isEmpty()) return refus;
  QStringList parties;
  if (!echecs.isEmpty()) {
    // With 11 failures, 8 are listed, followed by "et 3 autre(s)"; with exactly 8 there is no such
    // line.
    QStringList lignes = echecs.mid(0, kEchecsMontres);
    if (echecs.size() > kEchecsMontres)
      lignes << QStringLiteral("et %1 autre(s)").arg(echecs.size() - kEchecsMontres);
    parties << QStringLiteral("La suppression a échoué pour :") + kFinLigneSuppression +
                   lignes.join(kFinLigneSuppression);
  }
  if (!journalEchecs.isEmpty())
    parties << QStringLiteral(
                   "Les sociétés ont été supprimées, mais le journal des suppressions n'a pas pu "
                   "être écrit : ") +
                   journalEchecs.first();
  return parties.join(kFinLigneSuppression);
}

// Without contacts the block stops after the first line end, so the line end still to come after
// the block makes the empty line.
QString Bloc(const QVariantMap &societe, const QList<QVariantMap> &contacts,
             const QString &utilisateur) {
  QString b = JournalSuppression::LigneSociete(societe, utilisateur) + kFinLigneSuppression;
  if (contacts.isEmpty()) return b;
  b += kFinLigneSuppression + QStringLiteral("Contacts supprimés :");
  for (const QVariantMap &c : contacts) {
    // Empty values keep their place, so each contact line has seven fields: "M;Durand;;;01;;" has
    // no first name, function, mobile or remarks.
    QStringList v;
    for (const char *col :
         {"Titre", "Nom", "Prenom", "Fonction", "Telephone", "Mobile", "Remarques"})
      v << valeurSuppression(c, col);
    b += kFinLigneSuppression + v.join(QLatin1Char(';'));
  }
  return b;
}

}  // namespace SuppressionSocietes
