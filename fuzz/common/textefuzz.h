#pragma once
// What the fuzz targets of the text analyses share: the input bytes read as text and, for
// a target built with TAMSROW_PARTAGE_SOURCE defined, the word lists of the source tree.
// Included by one source file of each target (it defines the fuzzer's start-up hook).
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

// The input bytes read as UTF-8 text.
inline QString texteFuzz(const uint8_t *donnees, size_t taille) {
  return QString::fromUtf8(reinterpret_cast<const char *>(donnees), static_cast<qsizetype>(taille));
}

#ifdef TAMSROW_PARTAGE_SOURCE
// The analyses stand on the word lists of share/: taken from the source tree unless the
// environment names another folder.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  if (qEnvironmentVariableIsEmpty("TAMSROW_SHARE"))
    qputenv("TAMSROW_SHARE", TAMSROW_PARTAGE_SOURCE);
  return 0;
}
#endif
