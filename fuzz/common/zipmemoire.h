#pragma once
// A zip archive built in memory from named parts (stored, not compressed), for the fuzz
// targets that feed a reader XML parts in an archive of its kind.
#include <zip.h>

#include <QByteArray>
#include <QList>
#include <QPair>

inline QByteArray zipEnMemoire(const QList<QPair<const char *, QByteArray>> &parties) {
  QByteArray resultat;
  zip_error_t erreur;
  zip_error_init(&erreur);
  zip_source_t *source = zip_source_buffer_create(nullptr, 0, 0, &erreur);
  if (!source) return resultat;
  zip_source_keep(source);
  if (zip_t *z = zip_open_from_source(source, ZIP_TRUNCATE, &erreur)) {
    for (const auto &[nom, octets] : parties) {
      zip_source_t *s = zip_source_buffer(z, octets.constData(), octets.size(), 0);
      const zip_int64_t i = s ? zip_file_add(z, nom, s, ZIP_FL_OVERWRITE) : -1;
      if (i < 0) {
        zip_source_free(s);
        continue;
      }
      zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
    }
    if (zip_close(z) != 0) zip_discard(z);
  }
  zip_stat_t st;
  if (zip_source_open(source) == 0) {
    if (zip_source_stat(source, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
      resultat.resize(static_cast<qsizetype>(st.size));
      const zip_int64_t lus = zip_source_read(source, resultat.data(), st.size);
      resultat.resize(lus < 0 ? 0 : static_cast<qsizetype>(lus));
    }
    zip_source_close(source);
  }
  zip_source_free(source);
  zip_error_fini(&erreur);
  return resultat;
}
