// The recipient entry of a mail to a contact, as the candidate-group mail, the offer card's
// "Contacter par Email" and the mission proposal write it.
#include <QtTest>

#include "data/destinataires.h"
#include "mail/adresses.h"
#include "support/environnement.h"

// Builds recipient entries of the form name<address> and checks their text, then checks that
// awkward names still parse back to one address. Qt Test runs each slot once per row of the table
// filled by the matching _data slot, and QFETCH finds the columns by name. The first table fixes
// the exact text and is run through both builders, so they must agree. The second passes the built
// entry to ModEmails::LireAdresses and fixes what is read back, not how the entry is written.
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
    // A missing part leaves no stray blank: the entry starts at "Bernard", not with the space that
    // would join the two names.
    QTest::newRow("sans prénom") << ""
                                 << "Bernard"
                                 << "b@x.fr"
                                 << "Bernard<b@x.fr>";
    QTest::newRow("sans nom") << "Luc"
                              << ""
                              << "b@x.fr"
                              << "Luc<b@x.fr>";
    // An empty address keeps its angle brackets, so the text still has the shape of an entry.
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

  // Whatever a name holds (a name taken from a received mail's sender is anybody's), the entry
  // reads back, as the send path reads a recipient list, as one recipient: the contact's
  // address, under the whole name.
  void uneSeuleAdresse_data() {
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("nomLu");
    QTest::newRow("virgule") << "Jean"
                             << "Dupont, Martin"
                             << "Jean Dupont, Martin";
    QTest::newRow("adresse et point-virgule") << "pirate@exemple.fr;Luc"
                                              << "Bernard"
                                              << "pirate@exemple.fr;Luc Bernard";
    QTest::newRow("adresse et virgule") << "Luc"
                                        << "x@exemple.fr, Bernard"
                                        << "Luc x@exemple.fr, Bernard";
    // Angle brackets are dropped from the name while the address inside them stays as plain text,
    // so only the final pair can mark an address.
    QTest::newRow("chevrons") << "Luc <pirate@exemple.fr>"
                              << "Bernard"
                              << "Luc pirate@exemple.fr Bernard";
    QTest::newRow("guillemets") << "Luc \"le grand\""
                                << "Bernard;a@b.fr"
                                << "Luc le grand Bernard;a@b.fr";
    // CR and LF together come back as one blank, which keeps "Bcc:" from starting a line of its
    // own.
    QTest::newRow("retour à la ligne") << "Luc\r\nBcc: a@b.fr"
                                       << "Bernard"
                                       << "Luc Bcc: a@b.fr Bernard";
    QTest::newRow("accents") << "Éloïse"
                             << "Müller-Ñúñez"
                             << "Éloïse Müller-Ñúñez";
    QTest::newRow("initiale") << "J."
                              << "Durand"
                              << "J. Durand";
  }
  void uneSeuleAdresse() {
    Support::Environnement env;
    QFETCH(QString, prenom);
    QFETCH(QString, nom);
    QFETCH(QString, nomLu);
    const QString entree = Destinataires::Entree(prenom, nom, QStringLiteral("luc@client.fr"));
    const QList<ModEmails::Adresse> lues = ModEmails::LireAdresses(entree);
    // A failed QCOMPARE returns from the slot, so first() is not reached on an empty list.
    QCOMPARE(lues.size(), 1);
    QCOMPARE(lues.first().adresse, QStringLiteral("luc@client.fr"));
    QCOMPARE(lues.first().nom, nomLu);
    // Checked on the entry itself, since reading it back could hide a line break that was written.
    QVERIFY(!entree.contains(QLatin1Char('\n')) && !entree.contains(QLatin1Char('\r')));
  }
};

QTEST_MAIN(TstDestinataires)
#include "tst_destinataires.moc"
