#include "support/data/photo.h"

#include <QDir>
#include <QWidget>
#include <QtTest>

namespace Support {

QString suffixe(Moteur moteur) {
  return moteur == Moteur::MariaDB ? QStringLiteral("-mariadb") : QString();
}

void photo(QWidget *w, const QString &nom) {
  const QString dossier = qEnvironmentVariable("TAMSROW_TEST_SHOTS");
  if (dossier.isEmpty()) return;
  QDir().mkpath(dossier);
  const QString fichier = dossier + QLatin1Char('/') + nom + QStringLiteral(".png");
  QVERIFY2(w->grab().save(fichier), qPrintable(fichier));
}

}  // namespace Support
