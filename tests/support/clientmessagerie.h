#pragma once
// A stand-in for the desktop's mail client: an executable `xdg-email` in `dossier`, put first on
// PATH while the stand-in lives, that appends each call's arguments (one call a line) to a file
// of the same folder. PATH is put back when it goes.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include "common/fichiers.h"

namespace Support {

class ClientMessagerieTemoin {
 public:
  explicit ClientMessagerieTemoin(const QString &dossier)
      : m_appels(dossier + QStringLiteral("/appels")), m_chemin(qgetenv("PATH")) {
    QFile script(dossier + QStringLiteral("/xdg-email"));
    m_pret = script.open(QIODevice::WriteOnly) &&
             script.write("#!/bin/sh\necho \"$@\" >> '" + QFile::encodeName(m_appels) + "'\n") > 0;
    script.close();
    m_pret = m_pret && QFile::setPermissions(script.fileName(), QFileDevice::ReadOwner |
                                                                    QFileDevice::WriteOwner |
                                                                    QFileDevice::ExeOwner);
    qputenv("PATH", QFile::encodeName(dossier) + ':' + m_chemin);
  }
  ~ClientMessagerieTemoin() { retirer(); }
  ClientMessagerieTemoin(const ClientMessagerieTemoin &) = delete;
  ClientMessagerieTemoin &operator=(const ClientMessagerieTemoin &) = delete;

  // Whether the stand-in could be written.
  bool pret() const { return m_pret; }
  // PATH as it was (the stand-in no longer answers).
  void retirer() { qputenv("PATH", m_chemin); }
  // Whether it was called, and the arguments of its calls.
  bool appele() const { return QFile::exists(m_appels); }
  QString appels() const { return appele() ? Systeme::LireFichier(m_appels) : QString(); }

 private:
  QString m_appels;
  QByteArray m_chemin;
  bool m_pret = false;
};

}  // namespace Support
