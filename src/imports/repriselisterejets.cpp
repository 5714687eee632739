// The rows a list import left, or took only in part, written with their line and reason to a
// text file the user opens in his spreadsheet, mends and imports again.
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/journal.h"
#include "data/exportcsv.h"
#include "imports/repriseliste.h"
#include "imports/repriselisteinterne.h"

namespace RepriseListe::Interne {

namespace {

// The first free name of `dossier` for the rows left of `source` ("clients.xlsx" gives
// "clients - lignes non intégrées.csv", then "… (2).csv"): a file of the user is never
// written over.
QString nomLibre(const QString &dossier, const QString &source) {
  const QString base = QFileInfo(source).completeBaseName();
  const QString racine = QDir(dossier).filePath((base.isEmpty() ? QStringLiteral("import") : base) +
                                                QStringLiteral(" - lignes non intégrées"));
  QString chemin = racine + QStringLiteral(".csv");
  for (int n = 2; QFileInfo::exists(chemin) && n < 1000; ++n)
    chemin = racine + QStringLiteral(" (%1).csv").arg(n);
  return chemin;
}

QString ligneCsv(const QStringList &cellules) {
  QString l;
  for (const QString &c : cellules) l += Fonctionnel::ChampCSV(c) + QLatin1Char(';');
  return l + QStringLiteral("\r\n");
}

}  // namespace

LignesLaissees::LignesLaissees(const EtatReprise &e) : m_source(e.Fic) {
  const int n = e.derniereColonne() + 1;
  const bool entete = e.EnteteCols == QLatin1String("Oui");
  for (int i = 0; i < n; ++i)
    m_entete << (entete && i < e.EntetesColonnes.size() ? e.EntetesColonnes.at(i).trimmed()
                                                        : QStringLiteral("Colonne %1").arg(i + 1));
  m_colonnes = n;
  m_entete << QStringLiteral("Ligne du fichier") << QStringLiteral("Motif");
}

LignesLaissees::~LignesLaissees() = default;

bool LignesLaissees::ouvrir() {
  if (m_fichier.isOpen()) return true;
  if (m_echec) return false;
  // Beside the file imported, else in the user's documents.
  QStringList dossiers{QFileInfo(m_source).absolutePath(),
                       QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                       QDir::homePath()};
  for (const QString &dossier : std::as_const(dossiers)) {
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir()) continue;
    m_fichier.setFileName(nomLibre(dossier, m_source));
    if (!m_fichier.open(QIODevice::WriteOnly | QIODevice::NewOnly)) continue;
    // A byte-order mark: spreadsheets then read the accents.
    if (m_fichier.write("\xEF\xBB\xBF") == 3 && m_fichier.write(ligneCsv(m_entete).toUtf8()) > 0)
      return true;
    m_fichier.close();
    m_fichier.remove();
  }
  m_echec = true;
  Systeme::LogError(
      QStringLiteral("RepriseListe - Integrer"), 0,
      QStringLiteral("Fichier des lignes non intégrées impossible à écrire près de ") + m_source);
  return false;
}

void LignesLaissees::ecrire(qint64 ligne, const QStringList &valeurs, const QString &motif) {
  if (!ouvrir()) return;
  QStringList cellules = valeurs.mid(0, m_colonnes);
  while (cellules.size() < m_colonnes) cellules << QString();
  cellules << QString::number(ligne) << motif;
  if (m_fichier.write(ligneCsv(cellules).toUtf8()) < 0) {
    Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0,
                      QStringLiteral("Écriture impossible : ") + m_fichier.fileName());
    m_fichier.close();
    m_echec = true;
    return;
  }
  m_fichier.flush();
  ++m_lignes;
}

QString LignesLaissees::chemin() const {
  return m_lignes > 0 ? QDir::toNativeSeparators(m_fichier.fileName()) : QString();
}

QString MessageLignesLaissees(const QString &chemin) {
  if (chemin.isEmpty()) return QString();
  return crlf() + QStringLiteral(
                      "Les lignes non intégrées ou reprises en partie sont écrites, avec leur "
                      "motif, dans le fichier %1")
                      .arg(chemin);
}

}  // namespace RepriseListe::Interne
