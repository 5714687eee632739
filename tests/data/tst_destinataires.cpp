// The recipient entry of a mail to a contact, as the candidate-group mail, the offer card's
// "Contacter par Email" and the mission proposal write it.
#include <QtTest>

#include "data/destinataires.h"
#include "support/environnement.h"

class TstDestinataires : public QObject {
  Q_OBJECT

 private slots:
  void entree_data() {
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("complet") << "Luc"
                             << "Bernard"
                             << "b@x.fr"
                             << "Luc Bernard<b@x.fr>";
    QTest::newRow("accents et blancs") << " Léa "
                                       << "Durand  "
                                       << " l@x.fr"
                                       << "Léa Durand<l@x.fr>";
    QTest::newRow("sans prénom") << ""
                                 << "Bernard"
                                 << "b@x.fr"
                                 << "Bernard<b@x.fr>";
    QTest::newRow("sans nom") << "Luc"
                              << ""
                              << "b@x.fr"
                              << "Luc<b@x.fr>";
    QTest::newRow("sans adresse") << "Luc"
                                  << "Bernard"
                                  << ""
                                  << "Luc Bernard<>";
  }
  void entree() {
    Support::Environnement env;
    QFETCH(QString, prenom);
    QFETCH(QString, nom);
    QFETCH(QString, email);
    QFETCH(QString, attendu);
    QCOMPARE(Destinataires::Entree(prenom, nom, email), attendu);
    QCOMPARE(Destinataires::DuContact({{QStringLiteral("Prenom"), prenom},
                                       {QStringLiteral("Nom"), nom},
                                       {QStringLiteral("Email"), email}}),
             attendu);
  }
};

QTEST_MAIN(TstDestinataires)
#include "tst_destinataires.moc"
