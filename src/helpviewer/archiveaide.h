#pragma once
// The help archive (an MHTML file) unpacked into a private temporary folder.
// The web engine shows an MHTML archive's first page, but a link between two
// pages of the archive leaves it; the unpacked pages link to each other as files.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class ArchiveAide {
 public:
  ArchiveAide() = default;
  ArchiveAide(const ArchiveAide &) = delete;
  ArchiveAide &operator=(const ArchiveAide &) = delete;

  // Unpacks the archive at `chemin` into a new private folder under `dossierParent`
  // (empty: $TAMSROW_TEMP when set, else the system temporary folder). Any earlier
  // unpacked folder is removed first. False with erreur() set when the file is missing
  // or is not an MHTML archive.
  bool ouvrir(const QString &chemin, const QString &dossierParent = QString());

  // Absolute path of the archive's first page (the page to show), empty if not open.
  QString pagePrincipale() const { return m_pagePrincipale; }
  // The private folder holding the unpacked pages; removed with this object.
  QString dossier() const;
  // Relative paths of the files written, in archive order.
  QStringList fichiers() const { return m_fichiers; }
  QString erreur() const { return m_erreur; }

  // Relative path under which a part is written: the part's address taken relative to
  // the folder of the first page's address when it lies below it, each segment cleaned;
  // empty when the address gives no usable relative path.
  static QString cheminRelatif(const QString &adresse, const QString &adresseBase);

 private:
  std::unique_ptr<QTemporaryDir> m_dossier;
  QString m_pagePrincipale;
  QStringList m_fichiers;
  QString m_erreur;
};
