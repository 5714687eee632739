// A typed or stored text read as a web address: the company card's links and the browsing
// window open the same page for the same text, and nothing but http or https.
#include <QtTest>

#include "common/adresseweb.h"

class TstAdresseWeb : public QObject {
  Q_OBJECT

 private slots:
  void adresseWeb_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("url");  // empty: nothing opens
    QTest::newRow("sans schéma") << "www.azur.fr"
                                 << "http://www.azur.fr";
    QTest::newRow("sans schéma, chemin") << "www.exemple.fr/annuaire"
                                         << "http://www.exemple.fr/annuaire";
    QTest::newRow("blancs autour") << "  www.azur.fr  "
                                   << "http://www.azur.fr";
    QTest::newRow("hôte et port") << "intranet:8080/x"
                                  << "http://intranet:8080/x";
    QTest::newRow("localhost et port") << "localhost:8080/x"
                                       << "http://localhost:8080/x";
    QTest::newRow("domaine et port") << "www.exemple.fr:8080"
                                     << "http://www.exemple.fr:8080";
    QTest::newRow("https, majuscules, blanc") << "HTTPS://Azur.fr/a b"
                                              << "https://azur.fr/a%20b";
    QTest::newRow("https et requête") << "https://exemple.fr/a?b=c"
                                      << "https://exemple.fr/a?b=c";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "";
    QTest::newRow("fichier") << "file:///etc/passwd"
                             << "";
    QTest::newRow("ftp") << "ftp://exemple.fr/"
                         << "";
    // An other scheme is refused, never read as a user name in front of a host.
    QTest::newRow("mailto") << "mailto:a@b.fr"
                            << "";
    QTest::newRow("schéma et arobase") << "skype:joe@exemple.fr"
                                       << "";
    QTest::newRow("http sans hôte") << "http:exemple.fr"
                                    << "";
    QTest::newRow("vide") << "  "
                          << "";
  }
  void adresseWeb() {
    QFETCH(QString, texte);
    QFETCH(QString, url);
    const QUrl u = AdressesWeb::AdresseWeb(texte);
    QCOMPARE(u.isValid() ? u.toString(QUrl::FullyEncoded) : QString(), url);
  }
};

QTEST_GUILESS_MAIN(TstAdresseWeb)
#include "tst_adresseweb.moc"
