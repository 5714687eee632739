#pragma once
// Small read-only view of a zip archive (the parts of .docx, .odt and .sxw documents).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct zip;

namespace ModLectureFic::Outils {

class ArchiveZip {
 public:
  explicit ArchiveZip(const QString &chemin);
  ~ArchiveZip();
  ArchiveZip(const ArchiveZip &) = delete;
  ArchiveZip &operator=(const ArchiveZip &) = delete;

  bool ouverte() const { return m_zip != nullptr; }
  // The bytes of entry `nom` (letter case ignored); nullopt when missing, unreadable or
  // larger than the safety limit.
  std::optional<QByteArray> lire(const QString &nom) const;
  // Writes every file entry under `prefixe` into `dossier` under its own base name
  // (cleaned), and returns how many were written.
  int extraire(const QString &prefixe, const QString &dossier) const;

 private:
  zip *m_zip = nullptr;
};

// Deletes the files directly in `dossier` (subfolders stay) and creates it when missing.
void viderDossier(const QString &dossier);

}  // namespace ModLectureFic::Outils
