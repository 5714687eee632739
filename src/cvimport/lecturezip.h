#pragma once
// Small read-only view of a zip archive (the parts of .docx, .odt and .sxw documents), with
// the limits that keep a crafted archive from filling memory or the disk.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

struct zip;

namespace ModLectureFic::Outils {

class ArchiveZip {
 public:
  // The archive file at `chemin`. An archive over the size or entry-count limit is not
  // opened (a French line goes to the error log).
  explicit ArchiveZip(const QString &chemin);
  // An archive held in memory (`nom` names it in the log lines).
  ArchiveZip(const QByteArray &octets, const QString &nom);
  ~ArchiveZip();
  ArchiveZip(const ArchiveZip &) = delete;
  ArchiveZip &operator=(const ArchiveZip &) = delete;

  bool ouverte() const { return m_zip != nullptr; }
  // Whether the archive was refused by a limit (rather than not being an archive at all).
  bool refusee() const { return m_refusee; }
  const QString &nom() const { return m_nom; }
  // Whether entry `nom` exists (letter case ignored).
  bool contient(const QString &nom) const;
  // The bytes of entry `nom` (letter case ignored); nullopt when missing, unreadable or
  // over the limit of one part; a part over the limit, or one that would bring the parts
  // read from this archive over their total, also marks the archive refused.
  std::optional<QByteArray> lire(const QString &nom) const;
  // Writes every file entry under `prefixe` into `dossier` under its own base name
  // (cleaned), and returns how many were written. When those entries together pass the
  // limit, none is written.
  int extraire(const QString &prefixe, const QString &dossier) const;

 private:
  void verifier();
  // The index of entry `nom` (letter case ignored, the first of that name); -1 when missing.
  qint64 index(const QString &nom) const;

  zip *m_zip = nullptr;
  // Entry names in lower case, to their index: a crafted document names parts by the
  // hundred thousand, and the library finds a name regardless of case only by a walk over
  // every entry.
  QHash<QByteArray, quint64> m_index;
  QByteArray m_octets;
  QString m_nom;
  mutable qint64 m_lus = 0;
  mutable bool m_refusee = false;
};

// Leave the document's pictures in the folder of its kind (DossierImagesDocx or
// DossierImagesOdt), which they replace, and record whose they are.
void deposerImagesDocx(const ArchiveZip &archive, const QString &chemin);
void deposerImagesOdt(const ArchiveZip &archive, const QString &chemin);

// Deletes the files directly in `dossier` (subfolders stay) and creates it when missing.
void viderDossier(const QString &dossier);

}  // namespace ModLectureFic::Outils
