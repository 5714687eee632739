// A file protected from writing for the time of a test: read-only rights for an ordinary
// account, the immutable flag for root (whom rights do not stop). Header only.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>
#include <QString>

namespace Support {

class Protection {
 public:
  explicit Protection(const QString &fichier) : m_fichier(fichier) {
    if (::geteuid() != 0) {
      m_actif = QFile::setPermissions(fichier, QFileDevice::ReadOwner);
      return;
    }
    m_actif = immuable(true);
  }
  ~Protection() {
    if (!m_actif) return;
    if (::geteuid() != 0)
      QFile::setPermissions(m_fichier, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    else
      immuable(false);
  }
  bool active() const { return m_actif; }

 private:
  bool immuable(bool oui) {
    const int fd = ::open(QFile::encodeName(m_fichier).constData(), O_RDONLY);
    if (fd < 0) return false;
    int drapeaux = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &drapeaux) == 0;
    if (ok) {
      drapeaux = oui ? (drapeaux | FS_IMMUTABLE_FL) : (drapeaux & ~FS_IMMUTABLE_FL);
      ok = ::ioctl(fd, FS_IOC_SETFLAGS, &drapeaux) == 0;
    }
    ::close(fd);
    return ok;
  }
  QString m_fichier;
  bool m_actif = false;
};

}  // namespace Support
