// Candidates' CV documents put back where they belong when they were filed under the wrong
// private company.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include "common/fichiers.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/ecriture.h"
#include "data/piecesjointes.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "maintenance/modmaintenance.h"

namespace ModMaintenance {

namespace {

const QString kProgres = QStringLiteral("Maintenance : PJ");

void progres(const QVariant &num) {
  AnnoncerFin(kProgres, kProgres + QStringLiteral(" (") + num.toString() + QLatin1Char(')'));
}

// Documents kept in the base: a MySQL base whose attachments setting is empty or names it.
bool modeBase() {
  const QString pj = principale().ODBCcheminPJ;
  return Fonctionnel::ModeODBC() && (pj.isEmpty() || pj.contains(QLatin1String("(MySQL)")));
}

QByteArray empreinte(const QString &chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  QCryptographicHash h(QCryptographicHash::Sha256);
  if (!h.addData(&f)) return QByteArray();
  return h.result();
}

// Whether two files hold the same bytes.
bool memesOctetsRattrapage(const QString &a, const QString &b) {
  const QFileInfo fa(a), fb(b);
  if (!fa.isFile() || !fb.isFile() || fa.size() != fb.size()) return false;
  const QByteArray ea = empreinte(a);
  return !ea.isEmpty() && ea == empreinte(b);
}

int rattrapageBase() {
  bool ok = true;
  QList<QVariantMap> documents;
  {
    // Contenu is not read: only names and owners matter here.
    QSqlQuery q = Sql::executer(QStringLiteral("SELECT Num, NumSoc, NomDocument FROM Documents "
                                               "WHERE ") +
                                Sql::longueur(QStringLiteral("NomDocument")) +
                                QStringLiteral(" > 10 ORDER BY NumSoc"));
    ok = q.isActive();
    while (ok && q.next())
      documents << QVariantMap{{QStringLiteral("Num"), q.value(0)},
                               {QStringLiteral("NumSoc"), q.value(1)},
                               {QStringLiteral("NomDocument"), q.value(2)}};
  }
  if (!ok) {
    AnnoncerFin(kProgres, QStringLiteral("Traitement terminé"));
    return -1;
  }
  // The marking and the deletion stand or fall together.
  Sql::Transaction t;
  for (const QVariantMap &d : documents) {
    const QVariant numSoc = d.value(QStringLiteral("NumSoc"));
    const QString nom = d.value(QStringLiteral("NomDocument")).toString();
    // Rows of negative owners are the program's own (repair marker, saved queries).
    if (numSoc.toLongLong() > 0) {
      QSqlQuery autres = Sql::executer(
          QStringLiteral("SELECT Num FROM CV WHERE NomFichier = ? AND NumSoc <> ?"), {nom, numSoc});
      // A document that a candidate of its own company names as his CV stays his.
      QSqlQuery siens = Sql::executer(
          QStringLiteral("SELECT Num FROM CV WHERE NomFichier = ? AND NumSoc = ?"), {nom, numSoc});
      if (autres.isActive() && siens.isActive() && autres.next() && !siens.next())
        Fiches::DocumentsJoints().modifierTous(
            {{QStringLiteral("NomDocument"), QStringLiteral("DELETED")}},
            Filtre(QStringLiteral("Num = ?"), {d.value(QStringLiteral("Num"))}));
    }
    progres(numSoc);
  }
  const int supprimes = Fiches::DocumentsJoints().supprimerTous(
      Filtre(QStringLiteral("NomDocument = ?"), {QStringLiteral("DELETED")}));
  const bool valide = supprimes >= 0 && t.valider();
  AnnoncerFin(kProgres, QStringLiteral("Traitement terminé"));
  return valide ? supprimes : -1;
}

int rattrapageDossiers(bool normal) {
  bool ok = false;
  QList<QVariantMap> societes;
  {
    QSqlQuery q = Sql::executer(QStringLiteral("SELECT Num, NomContact FROM Societes "
                                               "WHERE Categorie = ? ORDER BY Num"),
                                {QStringLiteral("CANDIDATS")});
    ok = q.isActive();
    while (ok && q.next())
      societes << QVariantMap{{QStringLiteral("Num"), q.value(0)},
                              {QStringLiteral("NomContact"), q.value(1)}};
  }
  if (!ok) {
    AnnoncerFin(kProgres, QStringLiteral("Traitement terminé"));
    return -1;
  }
  int recopies = 0;
  for (const QVariantMap &s : societes) {
    const qint64 num = s.value(QStringLiteral("Num")).toLongLong();
    const QString dossier = PiecesJointes::DossierSociete(num);
    if (!QFileInfo(dossier).isDir()) {
      progres(num);
      continue;
    }
    const QStringList fichiers =
        QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // Counted when listed: the deletions below do not change it.
    const qsizetype nombre = fichiers.size();
    const bool supprimer = nombre >= 2;
    if (supprimer || normal) {
      for (const QString &fichier : fichiers) {
        if (fichier.size() <= 10) continue;
        // A file that a candidate of this company names as his CV is not misfiled.
        QSqlQuery siens =
            Sql::executer(QStringLiteral("SELECT Num FROM CV WHERE NomFichier = ? AND NumSoc = ?"),
                          {fichier, num});
        if (!siens.isActive() || siens.next()) continue;
        QSqlQuery q = Sql::executer(
            QStringLiteral("SELECT Num, NumSoc, Nom, Prenom FROM CV WHERE NomFichier LIKE ?") +
                Sql::clauseEchappement() + QStringLiteral(" AND NumSoc <> ?"),
            {Sql::echapperLike(fichier.left(35)) + QLatin1Char('%'), num});
        if (!q.isActive()) continue;
        int trouves = 0;
        QVariantMap dernier;
        while (q.next()) {
          ++trouves;
          dernier = {{QStringLiteral("NumSoc"), q.value(1)},
                     {QStringLiteral("Nom"), q.value(2)},
                     {QStringLiteral("Prenom"), q.value(3)}};
        }
        if (trouves == 0 || trouves >= 3) continue;
        const QString source = dossier + QLatin1Char('/') + fichier;
        const QString cible =
            PiecesJointes::DossierSociete(dernier.value(QStringLiteral("NumSoc")).toLongLong());
        const QString destination = Plateforme::CheminDansDossier(cible, fichier);
        bool enPlace = false;
        if (QFileInfo::exists(destination)) {
          // Same name: the source may go only when the bytes are the same; a different file
          // of that name keeps both.
          enPlace = memesOctetsRattrapage(source, destination);
        } else {
          const QString copie = PiecesJointes::CopierDansDossier(source, cible);
          enPlace = !copie.isEmpty() && memesOctetsRattrapage(source, copie);
          if (enPlace) ++recopies;
          if (enPlace)
            Systeme::Journaliser(
                QStringLiteral("Recopie PJ ") + fichier + QStringLiteral("(vers ") +
                dernier.value(QStringLiteral("Nom")).toString() + QLatin1Char(' ') +
                dernier.value(QStringLiteral("Prenom")).toString() + QLatin1Char(')'));
        }
        if (supprimer && enPlace) {
          if (QFile::remove(source))
            Systeme::Journaliser(QStringLiteral("Suppression PJ ") + fichier + QLatin1Char('(') +
                                 s.value(QStringLiteral("NomContact")).toString() +
                                 QLatin1Char(')'));
        }
      }
    }
    progres(num);
  }
  AnnoncerFin(kProgres, QStringLiteral("Traitement terminé"));
  return recopies;
}

}  // namespace

int RattrapagePJ(bool normal) {
  // The re-linking of documents is a whole-base command (right 11; the hidden copy passes).
  const Portail::Operation operation(11, {QStringLiteral("Documents"), QStringLiteral("CV")},
                                     Portail::ToutesNatures);
  if (!operation.ok()) return -1;
  // Upkeep of the whole base: its reads show no record, only the number of documents put back.
  const Visibilite::Exemption e(Visibilite::LectureExempte::Maintenance);
  return modeBase() ? rattrapageBase() : rattrapageDossiers(normal);
}

}  // namespace ModMaintenance
