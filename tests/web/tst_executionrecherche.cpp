// The two web searches run against the local web server standing in for the search engines
// and board 6: the pages asked for and in which order, the results under the root, paging,
// the wait pointer, a second click refused, a server that fails.
#include <QTcpServer>
#include <QtTest>

#include "arbrefaux.h"
#include "data/parametres.h"
#include "sitesweb.h"
#include "support/environnement.h"
#include "support/serveurs.h"
#include "web/executionrecherche.h"
#include "web/telechargementrecherche.h"

using namespace ModCVWeb;

namespace {

// An answer page listing CV links (address without "http://", title).
QByteArray pageCV(const QList<QPair<QString, QString>> &liens) {
  QString p = QStringLiteral(
      "<html><body><a href=\"http://moteur/1\">1</a><a href=\"http://moteur/2\">2</a>"
      "<a href=\"http://moteur/3\">3</a>");
  for (const auto &l : liens)
    p += QStringLiteral("<li><a href=\"http://") + l.first + QStringLiteral("\">") + l.second +
         QStringLiteral("</a></li>");
  return (p + QStringLiteral("</body></html>")).toUtf8();
}

QByteArray pageOffres(int debut, int nombre) {
  QString p = QStringLiteral(
      "<html><body><a href=\"http://moteur/1\">1</a><a href=\"http://moteur/2\">2</a>"
      "<a href=\"http://moteur/3\">3</a>");
  for (int i = debut; i < debut + nombre; ++i)
    p += QStringLiteral(
             "<a href=\"http://www.tableau4.test/offre/%1\">Technicien de maintenance "
             "%1</a>")
             .arg(i);
  return (p + QStringLiteral("</body></html>")).toUtf8();
}

QStringList chemins(const Support::ServeurWeb &w) {
  QStringList l;
  for (const Support::RequeteRecue &r : w.requetes()) l << r.chemin;
  return l;
}

}  // namespace

class TstExecutionRecherche : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::ServeurWeb> m_web;
  ArbreFaux *m_cv = nullptr;
  ArbreFaux *m_ao = nullptr;

  void attendreCV() { QTRY_VERIFY_WITH_TIMEOUT(!RechercheCVEnCours(), 15000); }
  void attendreAO() { QTRY_VERIFY_WITH_TIMEOUT(!RechercheOffresEnCours(), 15000); }

  // The web branch of the candidate tree as the candidate list builds it.
  void brancheCV() {
    m_cv->racine(QStringLiteral("CVroot0"));
    for (int n = 2; n <= 5; ++n) {
      m_cv->ajouter(QStringLiteral("CVroot0"), QStringLiteral("CVroot%1").arg(n),
                    QStringLiteral("Site %1").arg(n), 18);
      m_cv->ajouter(QStringLiteral("CVroot%1").arg(n), QStringLiteral("CVdet%1").arg(n),
                    QStringLiteral("Lancer la recherche..."), 2);
    }
  }
  void brancheAO() {
    m_ao->racine(QStringLiteral("AOroot0"));
    for (int n = 1; n <= 9; ++n) {
      m_ao->ajouter(QStringLiteral("AOroot0"), QStringLiteral("AOroot%1").arg(n),
                    QStringLiteral("Tableau %1").arg(n), 18);
      m_ao->ajouter(QStringLiteral("AOroot%1").arg(n), QStringLiteral("AOdet%1").arg(n),
                    QStringLiteral("Lancer la recherche..."), 2);
    }
  }

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_web = std::make_unique<Support::ServeurWeb>();
    QVERIFY2(m_web->disponible(), m_web->erreur());
    QVERIFY(!SitesWeb::Installer(m_env->racine(), m_web->url().mid(7)).isEmpty());
    auto cv = std::make_unique<ArbreFaux>();
    auto ao = std::make_unique<ArbreFaux>();
    m_cv = cv.get();
    m_ao = ao.get();
    DefinirArbreCV(std::move(cv));
    DefinirArbreAO(std::move(ao));
    brancheCV();
    brancheAO();
    Parametres::FixerValeur(QStringLiteral("StrategieWeb"), QStringLiteral("0"));
  }
  void cleanup() {
    ArreterRecherches();
    DefinirArbreCV(nullptr);
    DefinirArbreAO(nullptr);
    DefinirFichierSites(QString());
    m_web.reset();
    m_env.reset();
  }

  // First click on a root: four pages at ranks 1, 11, 21, 31; an address found twice is
  // listed once; the last page empty: no paging entry.
  void premiereRecherche() {
    QVERIFY(m_web->repondrePage(
        QStringLiteral("/search"),
        pageCV({{"fr.reseau4.test/in/jean-dupont", "Jean Dupont - Chef de projet"},
                {"fr.reseau4.test/in/anne-roy", "Anne Roy - Chef de projet senior"}})));
    QVERIFY(m_web->repondrePage(
        QStringLiteral("/search"),
        pageCV({{"fr.reseau4.test/in/jean-dupont", "Jean Dupont - Chef de projet (bis)"},
                {"fr.reseau4.test/in/luc-petit", "Luc Petit - Chef de projet IT"}})));
    QVERIFY(m_web->repondrePage(QStringLiteral("/search"),
                                pageCV({{"fr.reseau4.test/in/eve-blanc", "Eve Blanc - PMO"}})));
    QVERIFY(m_web->repondrePage(QStringLiteral("/search"), pageCV({})));

    QVERIFY(RechercherCVWeb(QStringLiteral("chef de projet"), QStringLiteral("Lyon"),
                            QStringLiteral("CVroot4")));
    QVERIFY(m_cv->attenteVue);
    // A second click while the search runs is refused.
    QVERIFY(!RechercherCVWeb(QStringLiteral("autre"), QString(), QStringLiteral("CVroot2")));
    attendreCV();
    QCOMPARE(m_cv->attentes, 0);
    const QString q =
        QStringLiteral("/search?q=chef+de+projet+Lyon+site%3Afr.reseau4.test/in/&first=");
    QCOMPARE(chemins(*m_web), (QStringList{q + "1", q + "11", q + "21", q + "31"}));
    QCOMPARE(m_cv->enfants(QStringLiteral("CVroot4")),
             (QStringList{
                 "http://fr.reseau4.test/in/jean-dupont", "http://fr.reseau4.test/in/anne-roy",
                 "http://fr.reseau4.test/in/luc-petit", "http://fr.reseau4.test/in/eve-blanc"}));
    const ArbreFaux::Entree e =
        m_cv->entrees.value(QStringLiteral("http://fr.reseau4.test/in/anne-roy"));
    QCOMPARE(e.texte, QStringLiteral("Anne Roy - Chef de projet senior"));
    QCOMPARE(e.image, 19);
    QVERIFY(!m_cv->existe(QStringLiteral("CVdet4")));
    QCOMPARE(m_cv->compte, QString::number(m_cv->nombreTotal()) + QStringLiteral(" CV"));
  }

  // Four pages of results: the paging entry comes back; a click on it with 2 to 24 results
  // under the root removes it and fetches nothing.
  void pagination() {
    for (int p = 0; p < 4; ++p)
      QVERIFY(m_web->repondrePage(QStringLiteral("/search"),
                                  pageCV({{QStringLiteral("moncv.test/cv/%1").arg(p),
                                           QStringLiteral("Candidat numéro %1").arg(p)}})));
    QVERIFY(RechercherCVWeb(QStringLiteral("soudeur"), QString(), QStringLiteral("CVroot5")));
    attendreCV();
    QStringList enfants = m_cv->enfants(QStringLiteral("CVroot5"));
    QCOMPARE(int(enfants.size()), 5);
    QCOMPARE(enfants.last(), QStringLiteral("CVdet5"));
    QCOMPARE(m_cv->entrees.value(QStringLiteral("CVdet5")).texte,
             QStringLiteral("Afficher la suite ..."));
    const int demandes = int(m_web->requetes().size());
    QVERIFY(RechercherCVWeb(QStringLiteral("soudeur"), QString(), QStringLiteral("CVroot5")));
    attendreCV();
    QCOMPARE(int(m_web->requetes().size()), demandes);
    QCOMPARE(int(m_cv->enfants(QStringLiteral("CVroot5")).size()), 4);
  }

  // With 25 results the next batch starts at rank 31; the secondary strategy asks the other
  // engine.
  void suiteEtStrategie() {
    for (int i = 0; i < 25; ++i)
      m_cv->ajouter(QStringLiteral("CVroot2"), QStringLiteral("http://www.cvsite.test/%1").arg(i),
                    QStringLiteral("Candidat %1").arg(i), 19);
    m_cv->retirer(QStringLiteral("CVdet2"));
    Parametres::FixerValeur(QStringLiteral("StrategieWeb"), QStringLiteral("1"));
    QVERIFY(m_web->repondrePage(QStringLiteral("/second/search/web/results/"), pageCV({})));
    QVERIFY(RechercherCVWeb(QStringLiteral("chef d'équipe"), QString(), QStringLiteral("CVroot2")));
    attendreCV();
    const QString q = QStringLiteral(
        "/second/search/web/results/"
        "?q=chef+d%27%C3%A9quipe+site%3Acvsite.test&elements_per_page=10&"
        "start_index=");
    QCOMPARE(chemins(*m_web), (QStringList{q + "31", q + "41", q + "51", q + "61"}));
    QCOMPARE(DernierDebutPage(), 31);
  }

  // A root outside the site table fetches nothing, adds nothing, refreshes the count.
  void racineInconnue() {
    m_cv->ajouter(QString(), QStringLiteral("Brouillon"), QStringLiteral("Brouillon"), 6);
    m_cv->compte = QStringLiteral("ancien");
    QVERIFY(RechercherCVWeb(QStringLiteral("x"), QString(), QStringLiteral("Brouillon")));
    attendreCV();
    QVERIFY(m_web->requetes().isEmpty());
    QCOMPARE(m_cv->nombreEnfants(QStringLiteral("Brouillon")), 0);
    QCOMPARE(m_cv->compte, QString::number(m_cv->nombreTotal()) + QStringLiteral(" CV"));
  }

  // The engine answers an error: nothing is added, the root keeps no search entry.
  void serveurEnErreur() {
    QVERIFY(m_web->repondrePage(QStringLiteral("/search"), "<html>erreur</html>", 500));
    QVERIFY(RechercherCVWeb(QStringLiteral("x"), QString(), QStringLiteral("CVroot3")));
    attendreCV();
    QCOMPARE(int(m_web->requetes().size()), 4);
    QCOMPARE(m_cv->nombreEnfants(QStringLiteral("CVroot3")), 0);
  }

  // An engine that takes the connection and never answers ends at the time-out; the window
  // was never held meanwhile (the test's own loop ran the whole time).
  void delaiDepasse() {
    QTcpServer muet;
    QVERIFY(muet.listen(QHostAddress::LocalHost));
    SitesWeb::Installer(m_env->racine(), QStringLiteral("127.0.0.1:%1").arg(muet.serverPort()));
    Telechargeur::DefinirDelai(300);
    QVERIFY(RechercherCVWeb(QStringLiteral("x"), QString(), QStringLiteral("CVroot3")));
    // The call returned at once: the search goes on from the event loop.
    QVERIFY(RechercheCVEnCours());
    attendreCV();
    Telechargeur::DefinirDelai(DelaiTelechargement);
    QCOMPARE(m_cv->nombreEnfants(QStringLiteral("CVroot3")), 0);
    QVERIFY(muet.hasPendingConnections());
  }

  // The transfer itself: redirects followed, a body cut at the cap, only web addresses.
  void telechargement() {
    QVERIFY(m_web->repondre(
        QStringLiteral("/ancienne"),
        Support::ReponseWeb{
            301, "text/html", "", {{"Location", m_web->url("/nouvelle").toUtf8()}}, {}}));
    QVERIFY(m_web->repondrePage(QStringLiteral("/nouvelle"), "<html>arrivée</html>"));
    QVERIFY(m_web->repondrePage(QStringLiteral("/grande"),
                                QByteArray(int(TailleMaxPage) + 100000, 'a')));
    Telechargeur t;
    QList<Telechargement> fins;
    const auto noter = [&fins](const Telechargement &r) { fins << r; };
    t.Telecharger(m_web->url(QStringLiteral("/ancienne")), noter);
    QTRY_COMPARE(int(fins.size()), 1);
    QVERIFY(fins.at(0).ok);
    QCOMPARE(fins.at(0).texte(), QStringLiteral("<html>arrivée</html>"));
    t.Telecharger(m_web->url(QStringLiteral("/grande")), noter);
    QTRY_COMPARE_WITH_TIMEOUT(int(fins.size()), 2, 15000);
    QVERIFY(fins.at(1).ok);
    QCOMPARE(qint64(fins.at(1).octets.size()), TailleMaxPage);
    for (const char *a : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)"}) {
      t.Telecharger(QString::fromLatin1(a), noter);
      QTRY_COMPARE(int(fins.size()), 3);
      QVERIFY(!fins.at(2).ok);
      fins.removeLast();
    }
    // A transfer replaced by another never reports.
    t.Telecharger(m_web->url(QStringLiteral("/nouvelle")), noter);
    t.Telecharger(m_web->url(QStringLiteral("/nouvelle")), noter);
    QTRY_COMPARE(int(fins.size()), 3);
    QTest::qWait(100);
    QCOMPARE(int(fins.size()), 3);
  }

  // A first page of 3 offers: one page only, no continuation, the search entry gone.
  void offresUnePage() {
    QVERIFY(m_web->repondrePage(QStringLiteral("/search"), pageOffres(1, 3)));
    QVERIFY(
        RechercherOffresWeb(QStringLiteral("technicien"), QString(), QStringLiteral("AOroot4")));
    QVERIFY(!RechercherOffresWeb(QStringLiteral("x"), QString(), QStringLiteral("AOroot5")));
    attendreAO();
    QCOMPARE(chemins(*m_web),
             QStringList{"/search?q=technicien+site%3Awww.tableau4.test%2Fclients&qs=n&first=1"});
    const QStringList enfants = m_ao->enfants(QStringLiteral("AOroot4"));
    QCOMPARE(int(enfants.size()), 3);
    QCOMPARE(m_ao->entrees.value(enfants.at(0)).texte,
             QStringLiteral("Technicien de maintenance 1"));
    QVERIFY(!m_ao->existe(QStringLiteral("AOdet4")));
    QCOMPARE(m_ao->attentes, 0);
  }

  // Three full pages: 30 offers and the continuation entry last; its click reads from 31.
  void offresTroisPages() {
    QVERIFY(m_web->repondrePage(QStringLiteral("/search"), pageOffres(1, 10)));
    QVERIFY(m_web->repondrePage(QStringLiteral("/search"), pageOffres(11, 10)));
    QVERIFY(m_web->repondrePage(QStringLiteral("/search"), pageOffres(21, 10)));
    QVERIFY(m_web->repondrePage(QStringLiteral("/search"), pageOffres(31, 2)));
    QVERIFY(
        RechercherOffresWeb(QStringLiteral("technicien"), QString(), QStringLiteral("AOroot4")));
    attendreAO();
    QStringList enfants = m_ao->enfants(QStringLiteral("AOroot4"));
    QCOMPARE(int(enfants.size()), 31);
    QCOMPARE(enfants.last(), QStringLiteral("AOdet4"));
    QVERIFY(
        RechercherOffresWeb(QStringLiteral("technicien"), QString(), QStringLiteral("AOroot4")));
    attendreAO();
    const QStringList c = chemins(*m_web);
    QCOMPARE(int(c.size()), 4);
    QVERIFY(c.last().endsWith(QStringLiteral("&first=31")));
    QCOMPARE(int(m_ao->enfants(QStringLiteral("AOroot4")).size()), 32);
    QVERIFY(!m_ao->existe(QStringLiteral("AOdet4")));
  }

  // Board 6 asks its own search page, with the place after the comma.
  void tableau6() {
    QVERIFY(m_web->repondrePage(QStringLiteral("/emplois"), pageOffres(1, 0)));
    QVERIFY(RechercherOffresWeb(QStringLiteral("chef de projet, Lyon"), QString(),
                                QStringLiteral("AOroot6")));
    attendreAO();
    QCOMPARE(chemins(*m_web), QStringList{"/emplois?q=chef+de+projet&l=Lyon&start=1"});
  }
};

QTEST_GUILESS_MAIN(TstExecutionRecherche)
#include "tst_executionrecherche.moc"
