#include "support/data/photo.h"

#include <QDir>
#include <QWidget>
#include <QtTest>

namespace Support {

QString suffixe(Moteur moteur) {
  QString s = moteur == Moteur::MariaDB ? QStringLiteral("-mariadb") : QString();
  // A test run once more on another screen size keeps its pictures apart.
  const QString ecran = qEnvironmentVariable("TAMSROW_TEST_ECRAN");
  if (!ecran.isEmpty()) s += QLatin1Char('-') + ecran;
  return s;
}

void photo(QWidget *w, const QString &nom) {
  const QString dossier = qEnvironmentVariable("TAMSROW_TEST_SHOTS");
  if (dossier.isEmpty()) return;
  QDir().mkpath(dossier);
  const QString fichier = dossier + QLatin1Char('/') + nom + QStringLiteral(".png");
  QVERIFY2(w->grab().save(fichier), qPrintable(fichier));
}

}  // namespace Support
