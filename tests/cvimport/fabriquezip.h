#pragma once
// Zip archives made for the reader tests.
#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QString>

// A zip archive of the given entries; a comment pads it to `taille` bytes when asked.
inline bool fabriquerZip(const QString &chemin, const QList<QPair<QString, QByteArray>> &entrees,
                         qint64 taille = 0, const QByteArray &commentaire = {}) {
  QFile::remove(chemin);
  int err = 0;
  zip_t *z = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return false;
  for (const auto &[nom, octets] : entrees) {
    zip_source_t *s = zip_source_buffer(z, octets.constData(), octets.size(), 0);
    if (zip_file_add(z, nom.toUtf8().constData(), s, ZIP_FL_OVERWRITE) < 0) return false;
  }
  if (!commentaire.isEmpty())
    zip_set_archive_comment(z, commentaire.constData(), commentaire.size());
  if (zip_close(z) != 0) return false;
  if (taille > 0) {
    const qint64 actuelle = QFileInfo(chemin).size();
    if (actuelle > taille) return false;
    if (actuelle < taille)
      return fabriquerZip(chemin, entrees, 0, commentaire + QByteArray(taille - actuelle, 'x'));
  }
  return true;
}
