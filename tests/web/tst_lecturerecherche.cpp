// Pages found, read on both engines against the local web server: a profile shown as a CV
// on the card (place, photo, text, similar candidate by bound name, loading error), the web
// CV imported (new candidate with shortcut, photo and origin; known candidate; empty
// address; too small a photo), and a job offer opened in a fresh card or refused.
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QtTest>

#include "arbrefaux.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "offers/formao.h"
#include "sitesweb.h"
#include "support/environnement.h"
#include "support/serveurs.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "web/lecturerecherche.h"

using namespace ModCVWeb;
using Support::BaseDeTest;

namespace {

// The line end of the CV text and of the shortcut files.
const QString CRLF = QStringLiteral("\r\n");

// Each part of the page feeds a check of the display: the lower-case heading must become "Jean
// DUPONT", the region gives the place, the image gives the photo address, and the "Contacter Jean"
// block must not reach the text.
QByteArray pageProfil(const QString &photo) {
  return (QStringLiteral("<html><head><title>Jean Dupont</title></head><body>"
                         "<h1>jean dupont</h1><p>Chef de projet informatique</p>"
                         "<!-- http://fr.reseau4.test --><img class=\"profile-picture\" src=\"") +
          photo +
          QStringLiteral(
              "\"><span class=\"region\">Rhône-Alpes</span>"
              "<h2>Expérience professionnelle</h2><p>2015 - 2024 Chef de projet chez Acme à "
              "Lyon, pilotage des équipes de développement</p>"
              "<h2>Formation</h2><p>2010 Diplôme d'ingénieur en informatique</p>"
              "<p>jean.dupont@exemple.fr</p>"
              "<div class=\"profile-contact\">Contacter Jean</div></body></html>"))
      .toUtf8();
}

// A picture of at least `taille` bytes (noise does not compress).
QByteArray photo(int taille) {
  // BMP data is written without compression, so 80 x 80 = 6,400 pixels give a file well over the
  // 3,000 bytes a photo needs.
  QImage image(80, 80, QImage::Format_RGB32);
  // A fixed seed: each call gives the same bytes, so a test can compare a stored file with a fresh
  // photo(0).
  quint32 graine = 7;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) {
      // The product is meant to overflow: unsigned arithmetic wraps modulo 2^32, which keeps the
      // sequence the same everywhere.
      graine = graine * 1103515245u + 12345u;
      image.setPixel(x, y, graine);
    }
  QByteArray octets;
  QBuffer b(&octets);
  b.open(QIODevice::WriteOnly);
  image.save(&b, "BMP");
  // 0 gives the whole picture. A positive size keeps only that many bytes from the start, so the
  // result is a picture cut short and never longer than the full file.
  return taille > 0 ? octets.left(qMax(taille, 0)) : octets;
}

// The text as a finished reading would leave it, for the import test that loads no page. Its
// e-mail matters: a second import is recognised by it.
const QString kTexteCV = QStringLiteral(
    "Jean DUPONT\r\nChef de projet informatique\r\n\r\nExpérience professionnelle\r\n2015 - 2024 "
    "Chef de projet chez Acme à Lyon, pilotage des équipes de développement\r\n\r\n"
    "Formation\r\n2010 Diplôme d'ingénieur en informatique\r\n\r\njean.dupont@exemple.fr\r\n");

}  // namespace

// Readings run in the background: a test starts one, then waits with QTRY_VERIFY, which keeps the
// event loop turning, until the matching "EnCours" function returns false. The card, the tree and
// etatCVWeb() are shared by the whole module, so they are set anew before each row.
class TstLectureRecherche : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::ServeurWeb> m_web;
  // Both pointers only observe: the module owns the card and the tree, and they are valid from
  // init until cleanup replaces them by null.
  CarteFausse *m_carte = nullptr;
  ArbreFaux *m_arbre = nullptr;

 private slots:
  // Once for all the tests: the offer test needs the FormAO screen to be known before a reading
  // opens it.
  void initTestCase() { Offres::EnregistrerEcrans(); }
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_web = std::make_unique<Support::ServeurWeb>();
    QVERIFY2(m_web->disponible(), m_web->erreur());
    // Puts the description of the sites under this environment's root; cleanup withdraws the path,
    // as the folder goes away with the environment.
    QVERIFY(!SitesWeb::Installer(m_env->racine()).isEmpty());
    auto carte = std::make_unique<CarteFausse>();
    auto arbre = std::make_unique<ArbreFaux>();
    // Taken before the move, after which the unique_ptr is empty.
    m_carte = carte.get();
    m_arbre = arbre.get();
    DefinirCarte(std::move(carte));
    DefinirArbreCV(std::move(arbre));
    principale().Utilisateur = QStringLiteral("testeur");
    // Clears addresses and text left by the previous row, which an import would otherwise take for
    // its own.
    etatCVWeb() = EtatCVWeb();
  }
  void cleanup() {
    // An answer arriving later would find the card, the tree or the server already destroyed, so
    // all three kinds of work must end before anything is released.
    QTRY_VERIFY(!AffichageCVEnCours() && !PhotoEnCours() && !LectureOffreEnCours());
    Ecrans::DechargerTout();
    DefinirCarte(nullptr);
    DefinirArbreCV(nullptr);
    DefinirFichierSites(QString());
    m_web.reset();
    m_env.reset();
  }

  // The profile shown: place, photo, name line, banner green for a namesake of the base
  // (found through bound values, apostrophe included), card in its web state.
  void afficher_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("cpBase");
    QTest::addColumn<bool>("similaire");
    // The engine is a column here because each of the three cases runs on both engines, giving six
    // rows.
    for (const auto m : {Support::Moteur::SQLite, Support::Moteur::MariaDB}) {
      const char *e = m == Support::Moteur::SQLite ? "sqlite" : "mariadb";
      // A candidate without a postcode still counts as a namesake: an empty value does not
      // contradict the 69001 of the card.
      QTest::addRow("%s-homonyme sans CP", e) << m << "DUPONT"
                                              << "" << true;
      QTest::addRow("%s-apostrophe", e) << m << "D'ARC"
                                        << "" << true;
      // Same name, but 75001 against 69001: two known postcodes that differ rule the candidate
      // out.
      QTest::addRow("%s-autre CP", e) << m << "DUPONT"
                                      << "75001" << false;
    }
  }
  void afficher() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, nom);
    QFETCH(QString, cpBase);
    QFETCH(bool, similaire);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 num = Support::AjouterCandidat({{QStringLiteral("Nom"), nom},
                                                 {QStringLiteral("Prenom"), QStringLiteral("Jean")},
                                                 {QStringLiteral("CP"), cpBase}});
    QVERIFY(num > 0);
    QVERIFY(m_web->repondre(QStringLiteral("/photo.bmp"),
                            Support::ReponseWeb{200, "image/bmp", photo(0), {}, {}}));
    QVERIFY(
        m_web->repondrePage(QStringLiteral("/profil/jean"), pageProfil(m_web->url("/photo.bmp"))));
    // The search for a namesake uses the card and not the page, whose heading says "jean dupont"
    // in all rows, including the one for D'ARC.
    m_carte->champs[QStringLiteral("Nom")] = nom;
    m_carte->champs[QStringLiteral("Prenom")] = QStringLiteral("Jean");
    m_carte->champs[QStringLiteral("CP")] = QStringLiteral("69001");

    // The address received keeps its "cv/contact/" in the banner, not in the request.
    const QString adresse = m_web->url(QStringLiteral("/cv/contact/profil/jean"));
    AfficherCVWeb(adresse);
    // Checked at once, before the event loop has run: the waiting text must be there as soon as
    // the call returns.
    QVERIFY(m_carte->html.contains(QStringLiteral("Chargement en cours...")));
    QTRY_VERIFY(!AffichageCVEnCours());
    // Only the profile is asked for. The photo is merely referred to by the page built, and is not
    // fetched while the CV is shown.
    QCOMPARE(int(m_web->requetes().size()), 1);
    QCOMPARE(m_web->requetes().at(0).chemin, QStringLiteral("/profil/jean"));
    // From here on the shortened address counts, the one really asked, without "cv/contact/".
    QCOMPARE(etatCVWeb().AdresseCVWeb, m_web->url(QStringLiteral("/profil/jean")));
    QCOMPARE(etatCVWeb().AdressePhoto, m_web->url(QStringLiteral("/photo.bmp")));
    // "Rhône-Alpes" is shown in capitals, without accent, the hyphen turned into a blank. Only the
    // start is compared.
    QVERIFY2(m_carte->identites[2].startsWith(QStringLiteral("RHONE ALPES")),
             qPrintable(m_carte->identites[2]));
    QVERIFY2(etatCVWeb().TexteCVWeb.startsWith(QStringLiteral("Jean DUPONT") + CRLF),
             qPrintable(etatCVWeb().TexteCVWeb));
    // The contact block of the site is not part of the CV.
    QVERIFY(!etatCVWeb().TexteCVWeb.contains(QStringLiteral("Contacter Jean")));
    QCOMPARE(m_carte->page, FichierPageCV());
    QCOMPARE(m_carte->texteCV, etatCVWeb().TexteCVWeb);
    QVERIFY(m_carte->web);
    QVERIFY(m_carte->indicateurs.niveau >= 0);
    const QString page = Systeme::LireFichier(FichierPageCV());
    QVERIFY(page.contains(QStringLiteral("href='") + adresse + QLatin1Char('\'')));
    QVERIFY(page.contains(QStringLiteral("src=\"") + m_web->url(QStringLiteral("/photo.bmp"))));
    // The link to the namesake carries its number in the base: "#CE" followed by num.
    QCOMPARE(page.contains(QStringLiteral("#CE") + QString::number(num)), similaire);
    // The import is offered exactly when no similar candidate was found.
    QCOMPARE(page.contains(QStringLiteral("Importer ce CV dans la base")), !similaire);
  }

  // A page that cannot be read shows the error page and changes nothing else.
  void erreurChargement() {
    BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    // A mark on the card, to see that a failed reading leaves its fields alone.
    m_carte->champs[QStringLiteral("Utilisateur")] = QStringLiteral("Paul");
    // No answer was set up for this path, so the reading fails.
    AfficherCVWeb(m_web->url(QStringLiteral("/absente")));
    QTRY_VERIFY(!AffichageCVEnCours());
    QVERIFY(m_carte->html.contains(QStringLiteral("Erreur de chargement du CV")));
    QVERIFY(m_carte->page.isEmpty());
    QVERIFY(!m_carte->web);
    QCOMPARE(m_carte->champs.value(QStringLiteral("Utilisateur")), QStringLiteral("Paul"));
    // The page file must not be written either: a leftover would look like a CV that was read.
    QVERIFY(!QFile::exists(FichierPageCV()));
  }

  // A new candidate: shortcut, photo, origin, node under "Brouillon" lit up; the same CV
  // again is known (0, nothing more); an empty address writes "URL=" alone.
  void importer_data() { Support::moteurs_data(); }
  // Sets by hand the card and the state a display would have left, since the import works from
  // these and reads no profile itself. The candidate is created during the call; the photo arrives
  // afterwards.
  void importer() {
    QFETCH(Support::Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(m_web->repondre(QStringLiteral("/p.bmp"),
                            Support::ReponseWeb{200, "image/bmp", photo(0), {}, {}}));
    m_carte->champs[QStringLiteral("Prenom")] = QStringLiteral("Jean");
    m_carte->champs[QStringLiteral("Nom")] = QStringLiteral("DUPONT");
    m_carte->identites[1] = QStringLiteral("Chef de projet informatique");
    // The origin is drawn from the host: fr.reseau4.test gives "reseau4".
    etatCVWeb().AdresseCVWeb = QStringLiteral("http://fr.reseau4.test/in/jean-dupont");
    // The address is written as in HTML. Its "&amp;" must become a plain "&" before the request,
    // which the server's record confirms below.
    etatCVWeb().AdressePhoto = m_web->url(QStringLiteral("/p.bmp?a=1&amp;b=2"));
    etatCVWeb().TexteCVWeb = kTexteCV;

    const qint64 num = ImporterCVWeb();
    QVERIFY(num > 0);
    const QVariantMap cv =
        Sql::ligne(QStringLiteral("SELECT NumSoc, OrigineCV FROM CV WHERE Num = ?"), {num});
    QCOMPARE(cv.value(QStringLiteral("OrigineCV")).toString(), QStringLiteral("reseau4"));
    // The folder of documents hangs on the company number of the CV row, not on the CV number
    // returned.
    const QString dossier =
        PiecesJointes::DossierSociete(cv.value(QStringLiteral("NumSoc")).toLongLong());
    // The file is named first name, hyphen, surname, as on the card. No line end follows the
    // address.
    QCOMPARE(Systeme::LireFichier(dossier + QStringLiteral("/Jean-DUPONT.url")),
             QStringLiteral("[InternetShortcut]") + CRLF +
                 QStringLiteral("URL=http://fr.reseau4.test/in/jean-dupont"));
    // Until the download ends the file may not exist yet.
    QTRY_VERIFY(!PhotoEnCours());
    QCOMPARE(m_web->requetes().last().chemin, QStringLiteral("/p.bmp?a=1&b=2"));
    // The size is that of the BMP served, although the file is named .jpg.
    QCOMPARE(qint64(QFileInfo(dossier + QStringLiteral("/image1.jpg")).size()),
             qint64(photo(0).size()));

    QVERIFY(m_arbre->existe(QStringLiteral("Brouillon")));
    const ArbreFaux::Entree groupe = m_arbre->entrees.value(QStringLiteral("Brouillon"));
    QCOMPARE(groupe.image, 6);
    QCOMPARE(groupe.couleur, qint64(0xDD7755));
    QVERIFY(groupe.deplie);
    // The key of a candidate's node: "s" and the CV number.
    const QString cle = QStringLiteral("s") + QString::number(num);
    const ArbreFaux::Entree noeud = m_arbre->entrees.value(cle);
    QCOMPARE(noeud.parent, QStringLiteral("Brouillon"));
    QVERIFY2(noeud.texte.startsWith(QStringLiteral("DUPONT Jean - ")), qPrintable(noeud.texte));
    QVERIFY(noeud.gras);
    QCOMPARE(noeud.image, 2);
    // The highlight ends almost white (red 255, green 252, blue 255) without holding the window.
    QVERIFY(m_arbre->entrees.value(cle).fond != 0xFFFCFF);
    // The entry is looked up again at each try because `noeud` is a copy and would keep its first
    // colour. Waiting this way also lets the event loop run, which the fading needs.
    QTRY_COMPARE(m_arbre->entrees.value(cle).fond, qint64(0xFFFCFF));

    // The same CV again: known by its e-mail, nothing created.
    const int noeuds = m_arbre->nombreTotal();
    // 0 is the answer for a CV already known, not an error code.
    QCOMPARE(ImporterCVWeb(), qint64(0));
    QCOMPARE(m_arbre->nombreTotal(), noeuds);

    // Another candidate from an empty address: "URL=" alone, the origin left as analysed.
    m_carte->champs[QStringLiteral("Prenom")] = QStringLiteral("Anne");
    m_carte->champs[QStringLiteral("Nom")] = QStringLiteral("ROY");
    etatCVWeb().AdresseCVWeb.clear();
    etatCVWeb().AdressePhoto.clear();
    // Name and e-mail are both changed, as the old e-mail alone would make this CV a known one.
    // The text is copied first because replace() works in place and the constant must stay intact.
    etatCVWeb().TexteCVWeb =
        QString(kTexteCV)
            .replace(QStringLiteral("Jean DUPONT"), QStringLiteral("Anne ROY"))
            .replace(QStringLiteral("jean.dupont@"), QStringLiteral("anne.roy@"));
    const qint64 autre = ImporterCVWeb();
    QVERIFY(autre > 0 && autre != num);
    const QVariantMap cv2 =
        Sql::ligne(QStringLiteral("SELECT NumSoc, OrigineCV FROM CV WHERE Num = ?"), {autre});
    QVERIFY(cv2.value(QStringLiteral("OrigineCV")).toString() != QStringLiteral("reseau4"));
    const QString dossier2 =
        PiecesJointes::DossierSociete(cv2.value(QStringLiteral("NumSoc")).toLongLong());
    QCOMPARE(Systeme::LireFichier(dossier2 + QStringLiteral("/Anne-ROY.url")),
             QStringLiteral("[InternetShortcut]") + CRLF + QStringLiteral("URL="));
    // Without a photo address no picture file may appear.
    QVERIFY(!QFile::exists(dossier2 + QStringLiteral("/image1.jpg")));
  }

  // The photo is kept from 3,000 bytes of a real picture; under it, or not a picture, no file.
  void photoTaille_data() {
    QTest::addColumn<int>("taille");
    QTest::addColumn<bool>("image");
    QTest::addColumn<bool>("gardee");
    // One byte under the limit, cut from a real picture, so the start of the data is still that of
    // a BMP.
    QTest::newRow("2999") << 2999 << true << false;
    // A size of 0 asks photo() for the whole picture.
    QTest::newRow("image entière") << 0 << true << true;
    // Long enough but made of the letter x only: size alone does not make a photo.
    QTest::newRow("pas une image") << 5000 << false << false;
  }
  void photoTaille() {
    QFETCH(int, taille);
    QFETCH(bool, image);
    QFETCH(bool, gardee);
    QByteArray octets = image ? photo(taille) : QByteArray(taille, 'x');
    // Makes sure that the cut gave the size wanted; a shorter picture would be refused for another
    // reason than the one tested.
    if (image && taille > 0) QCOMPARE(int(octets.size()), taille);
    // Without this the "image entière" row could not show that a large enough picture is kept.
    QVERIFY(photo(0).size() >= 3000);
    QCOMPARE(PhotoValable(octets), gardee);
  }

  // Offers: expired, unreadable, and read into a fresh card (the card open before is closed).
  void offre() {
    BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    // Set up before the first reading, so that each message can be read back by the test.
    Systeme::RepondeurEnregistreur messages(1);
    QVERIFY(m_web->repondrePage(
        QStringLiteral("/offre/expiree"),
        "<html><body><h1>Commercial H/F</h1><p>Cette annonce est désactivée</p></body></html>"));
    AfficherOffreWeb(m_web->url(QStringLiteral("/offre/expiree")));
    QTRY_VERIFY(!LectureOffreEnCours());
    QCOMPARE(messages.textes(), QStringList{QStringLiteral("Offre expirée")});
    // A refused offer must not leave an empty card open.
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormAO")));

    // Nothing is served at this address: a failed load gives another message than an expired
    // offer.
    AfficherOffreWeb(m_web->url(QStringLiteral("/offre/absente")));
    QTRY_VERIFY(!LectureOffreEnCours());
    QCOMPARE(messages.dernier(), QStringLiteral("Problème de lecture de l'offre"));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormAO")));

    // The page tries three changes to the text: the heading goes into capitals, the label
    // "Salaire" and the amount in the next paragraph are joined by " : ", and the "Postuler" line
    // is left out.
    QVERIFY(m_web->repondrePage(
        QStringLiteral("/offre/bonne"),
        "<html><body><h1>Ingénieur commercial H/F</h1><p>Salaire</p><p>40 000 € brut annuel</p>"
        "<p>Postuler à cette offre</p><p>Contrat en CDI, poste basé à Lyon, déplacements "
        "réguliers</p></body></html>"));
    const QString adresse = m_web->url(QStringLiteral("/offre/bonne"));
    // Forgets the two messages above, so the later check for an empty list covers only the two
    // readings that follow.
    messages.vider();
    // A second reading started before the first ends replaces it.
    AfficherOffreWeb(m_web->url(QStringLiteral("/offre/expiree")));
    // Started without waiting for the first. That one asks for the expired page, so if its answer
    // were still handled, "Offre expirée" would be among the messages.
    AfficherOffreWeb(adresse);
    QTRY_VERIFY(!LectureOffreEnCours());
    QVERIFY(messages.textes().isEmpty());
    // The cast gives null if no card is loaded or if it is of another type, hence the check before
    // its fields are read.
    auto *ao = qobject_cast<FormAO *>(Ecrans::SiCharge(QStringLiteral("FormAO")));
    QVERIFY(ao);
    const QString texte = ao->LireChamp(QStringLiteral("TexteOriginal"));
    QVERIFY2(texte.contains(QStringLiteral("INGÉNIEUR COMMERCIAL H/F")), qPrintable(texte));
    QVERIFY2(texte.contains(QStringLiteral("Salaire : 40 000 € brut annuel")), qPrintable(texte));
    QVERIFY(!texte.contains(QStringLiteral("Postuler")));
    // The address of the offer is kept in the remarks, so its source can be found again.
    QCOMPARE(ao->LireChamp(QStringLiteral("Remarques")), adresse);
    // No number: the card holds a new offer and not one taken from the base.
    QVERIFY(ao->LireChamp(QStringLiteral("Num")).isEmpty());
  }
};

// Supplies main(); the moc file follows because the Q_OBJECT class is declared in this source
// file.
QTEST_MAIN(TstLectureRecherche)
#include "tst_lecturerecherche.moc"
