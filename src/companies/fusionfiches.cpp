/*
 * Merges two company or candidate rows into one inside a database transaction, and prepares the
 * texts that present the choice. Lire fetches a row within the user's visibility, and
 * TextesDialogue turns two such rows into labels. Fusionner obtains the grants listed by Octrois,
 * locks both rows, moves what depends on the one that goes, deletes it, then commits. Its steps
 * share one error text: the first failure turns the later ones into no-ops and prevents the
 * commit. In folder mode DeplacerDocuments runs last, because file moves cannot be rolled back
 * with the database.
 */
#include "companies/fusionfiches.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>
#include <vector>

#include "common/dates.h"
#include "common/fichiers.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/piecesjointes.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace FusionFiches {

namespace {

// The result is one of two fixed names, which lets Lire join it to the SQL text: a table name
// cannot be a bound value.
QString table(const QString &tableOri) {
  return EstCV(tableOri) ? QStringLiteral("CV") : QStringLiteral("Societes");
}

// A column missing from the row gives an empty text, so an empty row still produces a label, with
// its separators and no values.
QString champFusion(const QVariantMap &l, const char *nom) {
  return l.value(QString::fromLatin1(nom)).toString();
}

// A null or unreadable date gives an empty text. Midnight is taken to mean "no time stored": 14:30
// on 5 March 2021 gives "05/03/2021 14:30:00", while 00:00 gives the date alone.
QString dateFusion(const QVariantMap &l, const char *nom) {
  const QVariant v = l.value(QString::fromLatin1(nom));
  const QDateTime dt = Sql::lireDateHeure(v);
  if (!dt.isValid() || Systeme::EstDateNulle(v)) return QString();
  return dt.time() == QTime(0, 0) ? Systeme::TexteDate(dt)
                                  : Systeme::TexteDate(dt, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString ligneSociete(const QString &entete, const QVariantMap &l) {
  return entete + champFusion(l, "RaisonSociale") + QStringLiteral(" ; ") + champFusion(l, "CP") +
         QLatin1Char(' ') + champFusion(l, "Ville") + QStringLiteral(" ; Créée le : ") +
         dateFusion(l, "DateCreation");
}

QString ligneCandidat(const QString &entete, const QVariantMap &l) {
  return entete + champFusion(l, "Nom") + QLatin1Char(' ') + champFusion(l, "Prenom") +
         QStringLiteral(" ; ") + champFusion(l, "Fonction") + QStringLiteral(" ; Créé le : ") +
         dateFusion(l, "DateIntegration");
}

}  // namespace

// The comparison is exact and case-sensitive: "cv" or an empty text selects companies.
bool EstCV(const QString &tableOri) {
  return tableOri == QLatin1String("CV");
}

QVariantMap Lire(const QString &tableOri, qint64 num) {
  // Zero and negative numbers return an empty row without a query.
  if (num <= 0) return {};
  // A record the user may not see reads as none.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  // The visibility condition is joined to the number's condition in the same query, so a hidden
  // record and a missing one both come back as an empty map.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT * FROM ") + table(tableOri),
      Filtre(QStringLiteral("Num = ?"), {num})
          .et(EstCV(tableOri) ? regle.candidats(QString()) : regle.societes(QString())));
  return Sql::ligne(f.sql(), f.valeurs());
}

// The order of the rows matters: l1 and l2 must be the records passed to Fusionner as num1 and
// num2. The text option1 then describes a call with option2 false (the second record survives),
// and the text option2 a call with option2 true.
Textes TextesDialogue(const QString &tableOri, const QVariantMap &l1, const QVariantMap &l2) {
  Textes t;
  if (EstCV(tableOri)) {
    t.titre = QStringLiteral("Fusion de Candidats");
    t.label1 = QStringLiteral("Candidats sélectionnés : ");
    t.label2 = ligneCandidat(QStringLiteral("Candidat1 : "), l1);
    t.label3 = ligneCandidat(QStringLiteral("Candidat2 : "), l2);
    t.option1 = QStringLiteral(
        "Fusionner les événements et documents du candidat1 vers le candidat2 (conserver les "
        "informations identitaires du candidat2)");
    t.option2 = QStringLiteral(
        "Fusionner les événements et documents du candidat2 vers le candidat1 (conserver les "
        "informations identitaires du candidat1)");
  } else {
    t.titre = QStringLiteral("Fusion de sociétés");
    t.label1 = QStringLiteral("Sociétés sélectionnées : ");
    t.label2 = ligneSociete(QStringLiteral("Société1 : "), l1);
    t.label3 = ligneSociete(QStringLiteral("Société2 : "), l2);
    t.option1 = QStringLiteral(
        "Fusionner les événements et documents de la société1 vers la société2 (conserver les "
        "informations identitaires de la société2)");
    t.option2 = QStringLiteral(
        "Fusionner les événements et documents de la société2 vers la société1 (conserver les "
        "informations identitaires de la société1)");
  }
  return t;
}

QStringList DeplacerDocuments(const QString &depuis, const QString &vers) {
  QDir a(depuis);
  if (!a.exists()) return {};
  QStringList restes;
  // Hidden and system entries are listed too: the final removeRecursively would otherwise delete
  // files that were neither moved nor reported.
  const QFileInfoList entrees =
      a.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  // The target folder is created only when there is something to move. If that fails, each name is
  // returned and the source folder stays as it was.
  if (!entrees.isEmpty() && !PiecesJointes::CreerDossier(vers)) {
    for (const QFileInfo &e : entrees) restes << e.fileName();
    return restes;
  }
  for (const QFileInfo &e : entrees) {
    const QString cible = vers + QLatin1Char('/') + e.fileName();
    if (!QFileInfo::exists(cible)) {
      // The rename handles files and subfolders alike. The copy fallback works on files only, so a
      // subfolder that cannot be renamed is reported. A file that was copied but not removed is
      // reported too, and then exists on both sides.
      if (!QDir().rename(e.absoluteFilePath(), cible)) {
        // Another file system: copy, then remove the original.
        if (!e.isFile() || !QFile::copy(e.absoluteFilePath(), cible) ||
            !QFile::remove(e.absoluteFilePath()))
          restes << e.fileName();
      }
      continue;
    }
    // When either side of a name clash is not a file, nothing is merged or renamed: the entry
    // stays in the source and is reported.
    if (!e.isFile() || !QFileInfo(cible).isFile()) {
      restes << e.fileName();
      continue;
    }
    // With the same content on both sides, the target's copy is enough and the incoming one is
    // deleted.
    if (Systeme::FichiersIdentiques(e.absoluteFilePath(), cible, 1)) {
      if (!QFile::remove(e.absoluteFilePath())) restes << e.fileName();
      continue;
    }
    // The incoming file takes the free name and the survivor's own file keeps its name, so
    // "devis.pdf" already in the target is never overwritten.
    const QString libre = vers + QLatin1Char('/') + Plateforme::NomLibre(vers, e.fileName());
    if (!QDir().rename(e.absoluteFilePath(), libre) &&
        !(QFile::copy(e.absoluteFilePath(), libre) && QFile::remove(e.absoluteFilePath())))
      restes << e.fileName();
  }
  // A single leftover keeps the whole source folder, since the recursive removal would destroy it.
  if (restes.isEmpty()) a.removeRecursively();
  return restes;
}

// These table lists must follow the writes made by Fusionner. Contacts shows the difference: a
// company's contacts are moved to the survivor, so they fall under the change grant, while a
// candidate's are deleted with his company, so they fall under the delete grant.
QList<Octroi> Octrois(bool cv) {
  // What hangs on the record that goes moves to the one kept: a change of both records.
  const QStringList deplaces =
      cv ? QStringList{QStringLiteral("Evenements"), QStringLiteral("Finance"),
                       QStringLiteral("Documents")}
         : QStringList{QStringLiteral("Evenements"), QStringLiteral("Finance"),
                       QStringLiteral("Documents"), QStringLiteral("AO"),
                       QStringLiteral("Contacts")};
  // The record that goes (a candidate with his own company and contact).
  const QStringList effaces =
      cv ? QStringList{QStringLiteral("CV"), QStringLiteral("Contacts"), QStringLiteral("Societes")}
         : QStringList{QStringLiteral("Societes")};
  return {{cv ? 13 : 0, deplaces, Portail::BitNature(Portail::Nature::Modification)},
          {1, effaces, Portail::BitNature(Portail::Nature::Suppression)}};
}

Resultat Fusionner(qint64 num1, qint64 num2, const QString &tableOri, bool option2) {
  Resultat r;
  const bool cv = EstCV(tableOri);
  // Each grant asked of the one who acts, each for its own writes only.
  std::vector<std::unique_ptr<Portail::Operation>> operations;
  // The operations stay in the vector until the function returns, so they span the whole merge.
  // The first refusal ends it before any row is locked or written.
  for (const Octroi &o : Octrois(cv)) {
    operations.push_back(std::make_unique<Portail::Operation>(o.droit, o.tables, o.natures));
    if (!operations.back()->ok()) {
      r.message = operations.back()->erreur();
      return r;
    }
  }
  // Only zero counts as "not selected" here. A negative number passes this test and is turned into
  // an empty row by verrouiller below.
  if (!num1 || !num2) {
    r.message = QStringLiteral("Il faut deux entités de sélectionnées pour réaliser une fusion");
    return r;
  }
  // Without this test the same row would be both survivor and deleted record, and the merge would
  // erase it.
  if (num1 == num2) {
    r.message = QStringLiteral(
        "Les deux fiches sélectionnées sont la même fiche : la fusion n'a pas été faite");
    return r;
  }
  Sql::Transaction t;
  // Both records locked: nothing can be added to the one that goes while the merge runs.
  const Fiches::Ecrivain &ecrivain = cv ? Fiches::Candidats() : Fiches::Societes();
  const auto verrouiller = [&ecrivain](qint64 n) {
    return n > 0 ? ecrivain.verrouiller(n).ligne : QVariantMap();
  };
  // The rows come from the locking read, not from what the dialog showed earlier, so a record
  // deleted in the meantime is noticed here.
  const QVariantMap l1 = verrouiller(num1), l2 = verrouiller(num2);
  if (l1.isEmpty() || l2.isEmpty()) {
    r.message =
        QStringLiteral("Une des fiches à fusionner n'existe plus : la fusion n'a pas été faite");
    return r;
  }
  // With num1 = 5 and num2 = 9, option2 false keeps 9 and deletes 5; option2 true does the
  // reverse.
  const QVariantMap &survivant = option2 ? l1 : l2;
  const QVariantMap &supprime = option2 ? l2 : l1;
  const auto num = [](const QVariantMap &l, const char *c) {
    return l.value(QString::fromLatin1(c)).toLongLong();
  };
  // S and R are the company numbers that dependent rows carry in NumSoc; CS and CR are the
  // records' own numbers. For companies the two pairs are equal. Merging candidate 7 (NumSoc 40)
  // into candidate 8 (NumSoc 41) gives R = 40, S = 41, CR = 7 and CS = 8.
  const qint64 S = cv ? num(survivant, "NumSoc") : num(survivant, "Num");
  const qint64 R = cv ? num(supprime, "NumSoc") : num(supprime, "Num");
  const qint64 CS = num(survivant, "Num"), CR = num(supprime, "Num");
  r.survivant = CS;
  r.societeSurvivante = S;
  r.societeSupprimee = R;
  QString erreur;
  const auto executer = [&](const QString &sql, const QVariantList &v) {
    if (!erreur.isEmpty()) return;
    const QSqlQuery q = Sql::executer(sql, v);
    if (!q.isActive()) erreur = q.lastError().text();
  };
  // A step of the writers: its failure stops the merge.
  const auto ecrit = [&erreur](int n, const QSqlError &e) {
    // Only a negative count is a failure: zero rows is normal for a record with nothing attached.
    // The fallback text matters because an empty erreur would read as success and let the commit
    // go ahead.
    if (erreur.isEmpty() && n < 0)
      erreur =
          e.text().trimmed().isEmpty() ? QStringLiteral("la base a refusé l'écriture") : e.text();
  };
  // One error object serves all writer calls. The helper ecrit receives it by reference, so it
  // reads what the call has just stored, whatever the order in which the arguments are evaluated.
  QSqlError e;
  const auto deplacer = [&](const Fiches::Ecrivain &w) {
    if (erreur.isEmpty())
      ecrit(w.modifierTous({{QStringLiteral("NumSoc"), S}},
                           Filtre(QStringLiteral("NumSoc = ?"), {R}), &e),
            e);
  };
  // The rows of a table without a record writer (finance documents, stored documents) move
  // through the query layer's writer.
  const auto deplacerTable = [&](const QString &table) {
    if (erreur.isEmpty() && Sql::modifier(table, {{QStringLiteral("NumSoc"), S}},
                                          Filtre(QStringLiteral("NumSoc = ?"), {R})) < 0)
      erreur = Sql::RaisonEchec(Sql::DerniereErreur());
  };
  const auto effacer = [&](const Fiches::Ecrivain &w, const QString &colonne, qint64 n) {
    if (erreur.isEmpty())
      ecrit(w.supprimerTous(Filtre(colonne + QStringLiteral(" = ?"), {n}), &e), e);
  };
  // Two candidates sharing one private company keep it.
  const bool memeSociete = S == R;
  // A candidate's company that goes is locked too.
  if (cv && !memeSociete && R > 0) Fiches::Societes().verrouiller(R);
  // Moves come before deletions, while the rows still carry R. With a shared company, S equals R
  // and there is nothing to move.
  if (!memeSociete) {
    deplacer(Fiches::Evenements());
    deplacerTable(QStringLiteral("Finance"));
  }
  if (!cv) {
    deplacer(Fiches::Offres());
    deplacer(Fiches::Contacts());
    effacer(Fiches::Societes(), QStringLiteral("Num"), R);
  } else {
    // Offer links hang on the candidate's number, not on his company, so they move even when both
    // candidates share a company.
    executer(QStringLiteral("UPDATE CVAO SET NumCV = ? WHERE NumCV = ?"), {CS, CR});
    // Both company-level deletions are skipped for a shared company: if candidates 7 and 8 both
    // have NumSoc 40, deleting by 40 would take the survivor's own contacts and company.
    if (!memeSociete) effacer(Fiches::Contacts(), QStringLiteral("NumSoc"), R);
    effacer(Fiches::Candidats(), QStringLiteral("Num"), CR);
    if (!memeSociete && R > 0) effacer(Fiches::Societes(), QStringLiteral("Num"), R);
  }
  const bool blobs = ModFicODBC::EstModeMySQL();
  // In this mode the documents are table rows, so they move inside the transaction with the rest.
  if (blobs && !memeSociete) deplacerTable(QStringLiteral("Documents"));
  // The order of the test counts: with an error recorded, valider is not called.
  if (!erreur.isEmpty() || !t.valider()) {
    r.message = QStringLiteral("La fusion n'a pas pu être faite : ") +
                (erreur.isEmpty() ? QStringLiteral("la base a refusé de l'enregistrer") : erreur);
    return r;
  }
  // The merge is already committed here, so a file that cannot be moved is listed in restes and
  // does not turn ok back to false.
  r.ok = true;
  if (!blobs && !memeSociete && R > 0 && S > 0)
    r.restes =
        DeplacerDocuments(PiecesJointes::DossierSociete(R), PiecesJointes::DossierSociete(S));
  return r;
}

}  // namespace FusionFiches
