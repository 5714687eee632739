/*
 * Tells whether another computer holds a local base, by keeping one small mark file per running
 * copy beside it and comparing file times. AutreOrdinateur writes this copy's mark first, then
 * looks for a fresh one from elsewhere; Entretenir rewrites the mark so that it stays fresh, and
 * Retirer deletes it. All three share one process-wide mark, so Entretenir does nothing until
 * AutreOrdinateur has managed to write.
 */
#include "data/postesbase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/plateforme.h"

namespace PostesBase {

namespace {

struct Marque {
  QString fichier;  // this copy's mark; empty when it has none
  QElapsedTimer depuis;
};

Marque &marque() {
  static Marque m;
  return m;
}

// A computer's name as a file name keeps it: letters, digits, "-" and "." only.
QString ordinateur() {
  static const QRegularExpression autres(QStringLiteral("[^A-Za-z0-9.-]"));
  QString n = Plateforme::NomOrdinateur();
  n.replace(autres, QStringLiteral("_"));
  return n.isEmpty() ? QStringLiteral("ordinateur") : n;
}

bool ecrire(const QString &fichier) {
  QFile f(fichier);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  f.write(Plateforme::NomOrdinateur().toUtf8() + '\n' +
          QByteArray::number(QCoreApplication::applicationPid()) + '\n');
  return true;
}

}  // namespace

QString DossierMarques(const QString &dossier) {
  return dossier + QStringLiteral("/Quelvar.postes");
}

QString NomMarque() {
  return ordinateur() + QLatin1Char('@') + QString::number(QCoreApplication::applicationPid());
}

QString AutreOrdinateur(const QString &dossier) {
  const QString rep = DossierMarques(dossier);
  QDir().mkpath(rep);
  Marque &m = marque();
  // A copy that moves to another base folder takes its mark out of the previous one, which would
  // otherwise look in use until the mark grew too old.
  if (!m.fichier.isEmpty() &&
      QFileInfo(m.fichier).absolutePath() != QFileInfo(rep).absoluteFilePath())
    QFile::remove(m.fichier);
  m.fichier = rep + QLatin1Char('/') + NomMarque();
  // Without a mark of its own (a folder it may not write), this copy has nothing to compare
  // with: it goes on as before.
  if (!ecrire(m.fichier)) {
    m.fichier.clear();
    return {};
  }
  m.depuis.start();
  const QDateTime maintenant = QFileInfo(m.fichier).lastModified();
  const QString moi = ordinateur();
  QString autre;
  QDateTime plusRecente;
  const QFileInfoList marques = QDir(rep).entryInfoList(QDir::Files);
  for (const QFileInfo &f : marques) {
    // ordinateur() turns any "@" into "_", so the part before the first "@" is the whole computer
    // name.
    const QString poste = f.fileName().section(QLatin1Char('@'), 0, 0);
    if (poste == moi || f.fileName() == NomMarque()) continue;
    const QDateTime t = f.lastModified();
    // A mark 180 seconds older than ours still counts, one 181 seconds older does not. A mark
    // newer than ours gives a negative difference and counts.
    if (t.secsTo(maintenant) > kFraicheurSecondes) continue;
    if (!plusRecente.isValid() || t > plusRecente) {
      plusRecente = t;
      // The computer's name as it wrote it, else as its file names it.
      QFile lu(f.absoluteFilePath());
      const QString nom =
          lu.open(QIODevice::ReadOnly) ? QString::fromUtf8(lu.readLine()).trimmed() : QString();
      autre = nom.isEmpty() ? poste : nom;
    }
  }
  return autre;
}

void Entretenir() {
  Marque &m = marque();
  if (m.fichier.isEmpty() || (m.depuis.isValid() && m.depuis.elapsed() < 60000)) return;
  ecrire(m.fichier);
  // The minute starts again even if the write failed, so the next attempt waits for the next
  // minute.
  m.depuis.start();
}

void Retirer() {
  Marque &m = marque();
  if (!m.fichier.isEmpty()) QFile::remove(m.fichier);
  m.fichier.clear();
}

QString MessageRefus(const QString &ordinateurAutre) {
  return QStringLiteral(
             "La base de données locale est déjà ouverte par le logiciel sur l'ordinateur "
             "« %1 ». Une base locale ne se partage qu'entre les copies du logiciel d'un même "
             "ordinateur : pour travailler à plusieurs postes, passez à une base MariaDB "
             "partagée (Paramètres). Fermez le logiciel sur l'autre ordinateur puis relancez-le.")
      .arg(ordinateurAutre);
}

}  // namespace PostesBase
