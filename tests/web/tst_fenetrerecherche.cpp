// The web searches driven in the candidate screen as a recruiter does, the program's own
// bindings in place and the local web server standing in for the engines and sites: a click
// on a CV site's search entry lists the profiles found, a click on one shows it on the card,
// the card's import link makes the candidate; in the offer pane a board's search lists the
// offers and a click on one opens it in a fresh offer card. Pictures of each step with
// TAMSROW_TEST_SHOTS.
#include <memory>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include "arbrefaux.h"
#include "candidates/actionscv.h"
#include "candidates/cartecv.h"
#include "candidates/formcv.h"
#include "candidates/modelelistecv.h"
#include "candidates/testcv.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/sql.h"
#include "offers/cadreao.h"
#include "offers/formao.h"
#include "shell/liaisons.h"
#include "sitesweb.h"
#include "support/environnement.h"
#include "support/serveurs.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/data/photo.h"
#include "web/executionrecherche.h"
#include "web/lecturerecherche.h"

using namespace ModCVWeb;

namespace {

// The first result points at the caller's address, which the local server can answer when it is
// clicked. The second, Anne Roy, is only looked up in the tree and never opened.
QByteArray pageCV(const QString &profil) {
  return (QStringLiteral("<html><body><a href=\"http://m/1\">1</a><a href=\"http://m/2\">2</a><a "
                         "href=\"http://m/3\">3</a><ol><li><a href=\"") +
          profil +
          QStringLiteral("\">Jean Dupont - Chef de projet informatique</a></li>"
                         "<li><a href=\"http://fr.reseau4.test/in/anne-roy\">Anne Roy - "
                         "Directrice administrative</a></li></ol></body></html>"))
      .toUtf8();
}

// Accents are written as UTF-8 bytes because this is a raw byte literal. A hex escape swallows any
// hex digit that follows it, so an accent before a letter from a to f needs the literal split
// there. Several of these values come back in altered form in rechercheCV, so the two must change
// together.
QByteArray pageProfil() {
  return QByteArrayLiteral(
      "<html><head><title>Jean Dupont</title></head><body><h1>jean dupont</h1>"
      "<p>Chef de projet informatique</p><!-- reseau4 -->"
      "<span class=\"region\">Rh\xc3\xb4ne-Alpes</span>"
      "<h2>Exp\xc3\xa9rience professionnelle</h2><p>2015 - 2024 Chef de projet chez Acme "
      "\xc3\xa0 Lyon, pilotage des \xc3\xa9quipes de d\xc3\xa9veloppement logiciel</p>"
      "<h2>Formation</h2><p>2010 Dipl\xc3\xb4me d'ing\xc3\xa9nieur en informatique</p>"
      "<h2>Langues</h2><p>Anglais courant</p>"
      "<p>jean.dupont@exemple.fr</p><div class=\"profile-contact\">x</div></body></html>");
}

// The three numbered links at the top must not be taken for offers: rechercheOffres counts 4
// entries, the caller's offer plus the three from the loop. The caller's offer comes first because
// the test reads child 0.
QByteArray pageOffres(const QString &offre) {
  QString p = QStringLiteral(
      "<html><body><a href=\"http://m/1\">1</a><a href=\"http://m/2\">2</a>"
      "<a href=\"http://m/3\">3</a>");
  p += QStringLiteral("<a href=\"") + offre +
       QStringLiteral("\">Technicien de maintenance H/F, Lyon</a>");
  for (int i = 1; i <= 3; ++i)
    p += QStringLiteral(
             "<a href=\"http://www.tableau4.test/offre/%1\">Électricien industriel %1</a>")
             .arg(i);
  return (p + QStringLiteral("</body></html>")).toUtf8();
}

QTreeWidgetItem *itemAO(CadreAO *c, const QString &cle) {
  return c->noeud(cle);
}

// The middle of the page's link number `i`, where a user clicks it.
bool centreLien(PageWeb *page, int i, QPoint &centre) {
  // Two separate signals: `fini` says the script has answered, `centre` says it found the link.
  // With no link number `i` the script throws, the answer holds no pair and the centre stays at
  // (-1, -1), which the return value reports as false.
  bool fini = false;
  centre = QPoint(-1, -1);
  // The rectangle is relative to the visible part of the page, so the result can serve directly as
  // a click position in the view. A link at left 10, top 20, 80 wide and 16 high gives (50, 28).
  page->vue()->page()->runJavaScript(
      QStringLiteral("(function(){var r=document.querySelectorAll('a')[%1].getBoundingClientRect();"
                     "return [r.left + r.width / 2, r.top + r.height / 2];})()")
          .arg(i),
      [&](const QVariant &v) {
        const QVariantList l = v.toList();
        if (l.size() == 2) centre = QPoint(int(l.at(0).toDouble()), int(l.at(1).toDouble()));
        fini = true;
      });
  // The script's answer arrives through the event loop, so the wait has to keep that loop running;
  // it gives up after 10 seconds.
  QElapsedTimer t;
  t.start();
  while (!fini && t.elapsed() < 10000) QTest::qWait(20);
  return centre.x() >= 0;
}

// Scrolling comes first: the item's rectangle is in viewport coordinates, and a row out of view
// would give a point that no click can reach. The events go to the viewport, the widget that
// receives the mouse in an item view.
void cliquerItem(QTreeWidget *t, QTreeWidgetItem *i) {
  t->scrollToItem(i);
  const QPoint p = t->visualItemRect(i).center();
  QTest::mousePress(t->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, p);
  QCoreApplication::processEvents();
}

}  // namespace

// Each test gets its own environment, database and server, but the screens, site table and
// launchers are global to the program. That is why cleanup has to put them back before the next
// test.
class TstFenetreRecherche : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  std::unique_ptr<Support::ServeurWeb> m_web;

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::Moteur::SQLite);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    m_web = std::make_unique<Support::ServeurWeb>();
    QVERIFY2(m_web->disponible(), m_web->erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    QVERIFY(!SitesWeb::Installer(m_env->racine(), m_web->url().mid(7), true).isEmpty());
    // Neither test calls a search function itself; the clicks in the trees reach the searches
    // through these bindings.
    Shell::LierOperations();
  }
  void cleanup() {
    // rechercheCV installs a launcher that captures one of its local variables by reference.
    // Cleanup also runs after a failed check, so the launcher cannot outlive that variable into
    // another test.
    ActionsCV::LanceursParDefaut();
    ArreterRecherches();
    // Card, photo and offer reads finish from the event loop, so they are waited for while the
    // screens, the server and the database still exist. What follows undoes init: screens first,
    // then server, database and environment.
    QTRY_VERIFY(!AffichageCVEnCours() && !PhotoEnCours() && !LectureOffreEnCours());
    Ecrans::DechargerTout();
    DefinirFichierSites(QString());
    m_web.reset();
    m_base.reset();
    m_env.reset();
  }

  // Follows one profile from search result to stored candidate. Its address links the steps: it is
  // the link in the results page, the key of the tree node and the page served for the card.
  void rechercheCV() {
    Systeme::RepondeurEnregistreur messages(1);
    const QString profil = m_web->url(QStringLiteral("/profil/jean-dupont"));
    // Two answers are queued for the same path and served in order: the first results page lists
    // the profiles, the next one is empty.
    QVERIFY(m_web->repondrePage(QStringLiteral("/search"), pageCV(profil)));
    QVERIFY(m_web->repondrePage(QStringLiteral("/search"), "<html></html>"));
    QVERIFY(m_web->repondrePage(QStringLiteral("/profil/jean-dupont"), pageProfil()));

    // A stored candidate is put on the card first, so that the test can later prove that showing a
    // web profile leaves his row alone.
    const qint64 martin =
        Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("MARTIN")},
                                  {QStringLiteral("Prenom"), QStringLiteral("Paul")},
                                  {QStringLiteral("StatutCV"), QStringLiteral("Suivi")}});
    QVERIFY(martin > 0);
    auto *f = qobject_cast<FormCV *>(Ecrans::Obtenir(QStringLiteral("FormCV")));
    QVERIFY(f);
    f->resize(1366, 740);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    // A window cannot be resized below its minimum size, so this fails when the layout has grown
    // too large for a 1366 x 768 screen.
    QVERIFY(f->width() <= 1366 && f->height() <= 768);
    f->AfficherItem(martin);
    QTest::keyClicks(f->RechercheCV, QStringLiteral("chef de projet"));
    QTest::keyClick(f->RechercheCV, Qt::Key_Return);
    QTRY_VERIFY(f->arbre().existe(QStringLiteral("CVdet4")));
    // A row under a closed parent has an empty rectangle, so the web branch must be open before
    // the click position is computed.
    f->ListeCV->expand(f->modele()->indexDe(f->arbre().noeud(QStringLiteral("CVroot0"))));
    ArbreCV::Noeud *lanceur = f->arbre().noeud(QStringLiteral("CVdet4"));
    TestsCV::cliquerArbre(*f, f->ListeCV->visualRect(f->modele()->indexDe(lanceur)));
    // The click returns while the search is still running, which is what lets the wait pointer be
    // observed here and its removal checked after the end.
    QVERIFY(RechercheCVEnCours());
    QCOMPARE(f->ListeCV->viewport()->cursor().shape(), Qt::WaitCursor);
    QTRY_VERIFY_WITH_TIMEOUT(!RechercheCVEnCours(), 15000);
    QVERIFY(f->ListeCV->viewport()->cursor().shape() != Qt::WaitCursor);
    QCOMPARE(m_web->requetes().at(0).chemin,
             QStringLiteral("/search?q=chef+de+projet+site%3Afr.reseau4.test/in/&first=1"));
    ArbreCV::Noeud *resultat = f->arbre().noeud(profil);
    QVERIFY(resultat);
    QCOMPARE(resultat->texte, QStringLiteral("Jean Dupont - Chef de projet informatique"));
    QVERIFY(f->arbre().existe(QStringLiteral("http://fr.reseau4.test/in/anne-roy")));
    QVERIFY(f->NbContacts->text().endsWith(QStringLiteral(" CV")));
    Support::photo(f, QStringLiteral("web_resultats") + Support::suffixe(Support::Moteur::SQLite));

    // The result shown on the card.
    TestsCV::cliquerArbre(*f, f->ListeCV->visualRect(f->modele()->indexDe(resultat)));
    QTRY_VERIFY_WITH_TIMEOUT(!AffichageCVEnCours(), 15000);
    auto *carte = qobject_cast<CarteCV *>(f->carte());
    QVERIFY(carte);
    // The page's heading reads "jean dupont": the card must split it and set the case of each
    // part. In the same way "Rhône-Alpes" is expected below as "RHONE ALPES", without accent or
    // hyphen.
    QCOMPARE(carte->Champ(QStringLiteral("Prenom")), QStringLiteral("Jean"));
    QCOMPARE(carte->Champ(QStringLiteral("Nom")), QStringLiteral("DUPONT"));
    QCOMPARE(carte->Identite[1]->text(), QStringLiteral("Chef de projet informatique"));
    // -1 marks a card with no row in the database; the import further down replaces it with the
    // new candidate's number.
    QCOMPARE(carte->Num(), -1);
    QCOMPARE(carte->Champ(QStringLiteral("Utilisateur")), QStringLiteral("CV sur Internet"));
    QVERIFY(carte->Identite[2]->text().startsWith(QStringLiteral("RHONE ALPES")));
    // The candidate shown before keeps his row whatever the card saves now.
    carte->EnregistrerSiModifiee();
    // Read from the table rather than from the card, which now shows somebody else.
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT Prenom FROM CV WHERE Num = ?"), {martin}).toString(),
        QStringLiteral("Paul"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Nom FROM CV WHERE Num = ?"), {martin}).toString(),
             QStringLiteral("MARTIN"));
    QTRY_VERIFY_WITH_TIMEOUT(!carte->WebBrowser1->enChargement(), 15000);
    // Answers of earlier tries may come after the test has moved on: they write into a text
    // that outlives this function.
    const auto texte = std::make_shared<QString>();
    // The text is delivered through a callback, so a call may return what an earlier try obtained,
    // or nothing at first. It is meant to be polled, as the next check does.
    const auto lire = [&] {
      carte->WebBrowser1->LireTexte([texte](const QString &t) { *texte = t; });
      return *texte;
    };
    // The served profile does not contain these words, so finding them proves that the banner was
    // added to the page.
    QTRY_VERIFY_WITH_TIMEOUT(lire().contains(QStringLiteral("Importer ce CV")), 15000);
    QTest::qWait(300);
    Support::photo(f, QStringLiteral("web_cv") + Support::suffixe(Support::Moteur::SQLite));

    // "Consulter la page Internet" goes to the desktop's browser, never into the card.
    QUrl ouverte;
    // Replaces the desktop's browser with a recorder, so no real browser opens and the address can
    // be compared.
    ActionsCV::lanceurs().ouvrirAdresse = [&ouverte](const QUrl &u) {
      ouverte = u;
      return true;
    };
    QPoint lien;
    // The profile page has no links of its own, so both belong to the banner: number 0 imports,
    // number 1 opens the page.
    QVERIFY(centreLien(carte->WebBrowser1, 1, lien));
    // The web view hands its input to an inner widget, its focus proxy; a click sent to the view
    // itself would not reach the page.
    QTest::mouseClick(carte->WebBrowser1->vue()->focusProxy(), Qt::LeftButton, {}, lien);
    QTRY_COMPARE_WITH_TIMEOUT(ouverte.toString(), profil, 10000);

    // The banner's import link, followed in the page, makes the candidate.
    QVERIFY(centreLien(carte->WebBrowser1, 0, lien));
    QTest::mouseClick(carte->WebBrowser1->vue()->focusProxy(), Qt::LeftButton, {}, lien);
    // Two rows: the candidate added at the start and the imported one, whose number is then the
    // highest.
    QTRY_VERIFY_WITH_TIMEOUT(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toInt() == 2,
                             10000);
    const qint64 num = Sql::valeur(QStringLiteral("SELECT MAX(Num) FROM CV")).toLongLong();
    QTRY_COMPARE(carte->Num(), num);
    QVERIFY(f->arbre().existe(QStringLiteral("s") + QString::number(num)));
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT OrigineCV FROM CV WHERE Num = ?"), {num}).toString(),
        QStringLiteral("0"));
    Support::photo(f, QStringLiteral("web_importe") + Support::suffixe(Support::Moteur::SQLite));
  }

  // Follows one offer from the board's results to the offer card. As with profiles, its address is
  // the key of its tree entry, and the card keeps it in its remarks.
  void rechercheOffres() {
    Systeme::RepondeurEnregistreur messages(1);
    const QString offre = m_web->url(QStringLiteral("/annonce"));
    QVERIFY(m_web->repondrePage(QStringLiteral("/search"), pageOffres(offre)));
    QVERIFY(m_web->repondrePage(
        QStringLiteral("/annonce"),
        "<html><body><h1>Technicien de maintenance H/F</h1><p>Salaire</p><p>30 000 euros</p>"
        "<p>Contrat en CDI au sein d'une usine agroalimentaire de la région lyonnaise</p>"
        "</body></html>"));
    auto *f = qobject_cast<FormCV *>(Ecrans::Obtenir(QStringLiteral("FormCV")));
    QVERIFY(f);
    f->resize(1366, 740);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    CadreAO *c = CadreAO::instance();
    QVERIFY(c);
    QTest::keyClicks(c->RechercheAO, QStringLiteral("technicien"));
    QTest::keyClick(c->RechercheAO, Qt::Key_Return);
    QTRY_VERIFY(itemAO(c, QStringLiteral("AOroot0")));
    QTreeWidgetItem *racine = itemAO(c, QStringLiteral("AOroot0"));
    racine->setExpanded(true);
    QTreeWidgetItem *lanceur = itemAO(c, QStringLiteral("AOdet4"));
    QVERIFY(lanceur);
    cliquerItem(c->ListeAO, lanceur);
    QTRY_VERIFY_WITH_TIMEOUT(!RechercheOffresEnCours(), 15000);
    QVERIFY(m_web->requetes().at(0).chemin.startsWith(QStringLiteral("/search?q=technicien+site")));
    QTreeWidgetItem *tableau = itemAO(c, QStringLiteral("AOroot4"));
    // Four offers and nothing else: the search entry is gone and this short page brings no
    // continuation entry.
    QCOMPARE(tableau->childCount(), 4);
    // The link reads "Technicien de maintenance H/F, Lyon": the "H/F" is dropped and the place
    // follows a dash.
    QCOMPARE(tableau->child(0)->text(0), QStringLiteral("Technicien de maintenance - Lyon"));
    Support::photo(f, QStringLiteral("web_offres") + Support::suffixe(Support::Moteur::SQLite));

    // The offer read into a fresh card: its key is its address.
    messages.vider();
    QCOMPARE(c->cle(tableau->child(0)), offre);
    cliquerItem(c->ListeAO, tableau->child(0));
    // The entry turns grey as soon as it is clicked, without waiting for the offer to be read.
    QCOMPARE(tableau->child(0)->foreground(0).color(), QColor(128, 128, 128));
    QTRY_VERIFY_WITH_TIMEOUT(!LectureOffreEnCours(), 15000);
    auto *ao = qobject_cast<FormAO *>(Ecrans::SiCharge(QStringLiteral("FormAO")));
    QVERIFY(ao);
    // The page holds the label and the amount in two separate paragraphs; the reading must join
    // them with a colon.
    QVERIFY(ao->LireChamp(QStringLiteral("TexteOriginal"))
                .contains(QStringLiteral("Salaire : 30 000 euros")));
    QCOMPARE(ao->LireChamp(QStringLiteral("Remarques")), offre);
    QVERIFY(messages.textes().isEmpty());
    Support::photo(ao, QStringLiteral("web_offre_lue") + Support::suffixe(Support::Moteur::SQLite));
  }
};

QTEST_MAIN(TstFenetreRecherche)
#include "tst_fenetrerecherche.moc"
