// Secrets stay in one owner-only file, round-trip any character, and are removed on demand.
#include <QtTest>

#include "data/secrets.h"
#include "support/environnement.h"

// Writes two secrets into a fresh data folder, reads them back, inspects the file on disk, then
// removes one and checks that the other is untouched.
class TstSecrets : public QObject {
  Q_OBJECT
 private slots:
  void allerRetour() {
    Support::Environnement env;
    QVERIFY(Secrets::Fichier().startsWith(env.dossierDonnees()));
    QCOMPARE(Secrets::Lire(QStringLiteral("smtp")), QString());
    const QString difficile = QStringLiteral("p@ss;wo=rd\n\t\"é€'\\");
    QVERIFY(Secrets::Ecrire(QStringLiteral("smtp"), difficile));
    QVERIFY(Secrets::Ecrire(QStringLiteral("ftp"), QStringLiteral("x")));
    QCOMPARE(Secrets::Lire(QStringLiteral("smtp")), difficile);
    // The keys come back sorted, not in writing order: smtp was written first.
    QCOMPARE(Secrets::Cles(), QStringList({"ftp", "smtp"}));
    QFile f(Secrets::Fichier());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The value is not stored as plain text, so even its first characters must not appear in the
    // raw bytes.
    QVERIFY(!f.readAll().contains("p@ss"));
    QCOMPARE(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                QFileDevice::WriteGroup | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    QVERIFY(Secrets::Supprimer(QStringLiteral("smtp")));
    QCOMPARE(Secrets::Lire(QStringLiteral("smtp")), QString());
    QCOMPARE(Secrets::Lire(QStringLiteral("ftp")), QStringLiteral("x"));
  }
};

QTEST_GUILESS_MAIN(TstSecrets)
#include "tst_secrets.moc"
