// The help viewer: unpacking of the help archive, the window's layout, and browsing
// the shipped archive with its back and forward arrows.
#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "archiveaide.h"
#include "kestrine.h"
#include "traductions.h"

namespace {

// Milliseconds, as an upper bound and not a delay: the waits that use it end as soon as their
// condition holds.
constexpr int kAttente = 30000;

// Follows the loads of a viewer: the page shown and whether a load is running.
class Suivi : public QObject {
 public:
  // Must be built before the load it is to follow, since a loadStarted emitted earlier is lost.
  // The view is only borrowed. Using this as the context object ends the connections with
  // whichever of the two objects goes first.
  explicit Suivi(QWebEngineView *vue) : m_vue(vue) {
    connect(vue, &QWebEngineView::loadStarted, this, [this] { m_enCours = true; });
    connect(vue, &QWebEngineView::loadFinished, this, [this](bool ok) {
      m_enCours = false;
      m_dernierOk = ok;
    });
  }
  // The page shown, once loaded: "about:blank" or the file name of a help page.
  QString page() const {
    // The view's address can change before the page has finished loading. This text equals no
    // expected name, so a polling comparison keeps waiting until loadFinished instead of passing
    // too early.
    if (m_enCours) return QStringLiteral("(chargement)");
    const QUrl url = m_vue->url();
    // Only the last path segment is kept for a local page: a file address ending in
    // sous/page2.htm#haut gives "page2.htm", without folder or fragment.
    return url.isLocalFile() ? url.fileName() : url.toString();
  }
  bool dernierOk() const { return m_dernierOk; }

 private:
  QWebEngineView *m_vue;
  bool m_enCours = false;
  bool m_dernierOk = false;
};

// Makes the asynchronous runJavaScript look synchronous: the callback fills the locals while qWait
// runs the event loop that delivers it. ApplicationWorld sees the page's DOM but keeps its
// variables apart from those of the page's own scripts.
QVariant executer(QWebEngineView *vue, const QString &script) {
  QVariant resultat;
  bool fini = false;
  vue->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant &r) {
    resultat = r;
    fini = true;
  });
  QDeadlineTimer limite(kAttente);
  while (!fini && !limite.hasExpired()) QTest::qWait(20);
  // Running out of time only warns here. The caller gets an invalid QVariant, which reads as 0, an
  // empty string or an empty list, so its own comparison has to catch the failure.
  if (!fini) qWarning("script sans réponse: %s", qPrintable(script));
  return resultat;
}

// A file that cannot be opened reads as empty, just like an empty file, so a missing page shows up
// as a failed content check in the caller.
QByteArray lire(const QString &chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when every byte was accepted; empty content counts as success because 0 equals 0,
// which the "vide" row relies on. The file closes on return, so the archive reader finds the
// content complete.
bool ecrire(const QString &chemin, const QByteArray &contenu) {
  QFile f(chemin);
  return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
}

// An archive as other tools write them: the page to show named by "start" and not
// first, absolute addresses, a picture reached by Content-ID, and addresses that try
// to leave the folder.
const QByteArray kArchiveEtrangere =
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/related; boundary=\"B\"; type=\"text/html\"; start=\"<page@x>\"\r\n"
    "\r\n"
    "--B\r\n"
    "Content-Type: image/png\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "Content-ID: <img1@x>\r\n"
    "\r\n"
    "iVBORw0KGgo=\r\n"
    "--B\r\n"
    "Content-Type: text/html; charset=utf-8\r\n"
    "Content-Location: http://exemple.invalid/aide/index.htm\r\n"
    "Content-ID: <page@x>\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n"
    "\r\n"
    "<p>Premi=C3=A8re</p><a href=3D\"http://exemple.invalid/aide/sous/page2.htm#haut\">2</a>\r\n"
    "<img src=3D\"cid:img1@x\"><a href=3D\"http://exemple.invalid/aide/index.html5\">x</a>\r\n"
    "--B\r\n"
    "Content-Type: text/html; charset=utf-8\r\n"
    "Content-Location: http://exemple.invalid/aide/sous/page2.htm\r\n"
    "\r\n"
    "<a href=\"http://exemple.invalid/aide/index.htm\">1</a>\r\n"
    "--B\r\n"
    "Content-Type: text/plain\r\n"
    "Content-Location: http://exemple.invalid/aide/../../../../evil.txt\r\n"
    "\r\n"
    "mal\r\n"
    "--B\r\n"
    "Content-Type: text/plain\r\n"
    "Content-Location: http://exemple.invalid/aide/a%2F..%2F..%2Fevil2.txt\r\n"
    "\r\n"
    "mal\r\n"
    "--B--\r\n";

}  // namespace

// QTest runs the private slots in declaration order in a full run, and a slot ending in _data
// fills the table for the test of the same name, which then runs once per row.
class TstKestrine : public QObject {
  Q_OBJECT

 private slots:
  void archiveLivree();
  void cheminRelatif_data();
  void cheminRelatif();
  void archiveEtrangere();
  void archiveIllisible_data();
  void archiveIllisible();
  void adressesPermises();
  void disposition();
  void archiveManquante();
  void navigation();
  void chargementsLimites();
  // Declared last so that, in a full run, the translations it installs on the application instance
  // come after the other tests.
  void enFrancais();
};

// With the start-up's translations, the viewer's page menu and Qt's dialogs speak French.
void TstKestrine::enFrancais() {
  // Comes before the window is built, so that the texts looked up from then on already go through
  // the translators.
  QVERIFY(Traductions::Installer(*QCoreApplication::instance()));
  Kestrine k;
  // The ampersand marks the keyboard mnemonic and is stripped so that its position in the label
  // does not matter.
  QCOMPARE(k.WebBrowser1->page()->action(QWebEnginePage::Back)->text().remove(u'&'),
           QStringLiteral("Précédent"));
  QCOMPARE(k.WebBrowser1->page()->action(QWebEnginePage::SavePage)->text().remove(u'&'),
           QStringLiteral("Enregistrer la page"));
  QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Ouvrir"));
}

// The shipped archive unpacks into a private folder, every page's links and pictures
// name a file that is there, and the folder goes with the archive object.
void TstKestrine::archiveLivree() {
  // Declared outside the block so that the path outlives the archive object and can still be
  // tested after its destruction.
  QString dossier;
  {
    ArchiveAide archive;
    QVERIFY2(archive.ouvrir(Kestrine::cheminArchive()), qPrintable(archive.erreur()));
    dossier = archive.dossier();
    QCOMPARE(QFileInfo(archive.pagePrincipale()).fileName(), QStringLiteral("accueil.html"));
    // Only the group and other read bits are kept by the mask, and both must be clear.
    QCOMPARE(QFileInfo(dossier).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());

    const QStringList pages = archive.fichiers().filter(QRegularExpression("\\.html$"));
    // A lower bound on the pages also keeps the loops below from passing on an empty list.
    QVERIFY2(pages.size() >= 8, qPrintable(pages.join(u',')));
    for (const char *attendu : {"societes.html", "fiche-societe.html", "agenda.html",
                                "candidats.html", "offres.html", "parametres.html"})
      QVERIFY2(pages.contains(QString::fromLatin1(attendu)), attendu);
    // Captures the target up to the closing quote or the fragment: "agenda.html#haut" gives
    // "agenda.html". A value with a colon before that point, such as an http: address, does not
    // match, nor does a bare "#haut", because at least one character is required.
    const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"#:]+)[\"#]"));
    int liens = 0;
    for (const QString &page : pages) {
      const QString texte = QString::fromUtf8(lire(dossier + u'/' + page));
      QVERIFY2(texte.contains(QStringLiteral("charset=\"utf-8\"")) ||
                   texte.contains(QStringLiteral("charset=utf-8")),
               qPrintable(page));
      for (const auto &m : reference.globalMatch(texte)) {
        ++liens;
        QVERIFY2(QFile::exists(dossier + u'/' + m.captured(1)),
                 qPrintable(page + " -> " + m.captured(1)));
      }
    }
    // Shows that the pattern really matched: with 8 pages, at least 41 references are needed.
    QVERIFY(liens > pages.size() * 5);
    QVERIFY(QString::fromUtf8(lire(dossier + "/accueil.html")).contains("Société"));
    // The icon bar is at the top of the main window, and the help says so.
    const QString accueil = QString::fromUtf8(lire(dossier + "/accueil.html"));
    QVERIFY(accueil.contains(QStringLiteral("barre d'icônes, en haut de la fenêtre")));
    // The pattern allows any run of white space, so the phrase is found even when the HTML source
    // breaks the line inside it, and with or without the comma.
    for (const QString &page : pages)
      QVERIFY2(!QString::fromUtf8(lire(dossier + u'/' + page))
                    .contains(QRegularExpression(QStringLiteral("barre d'icônes,?\\s+à gauche"))),
               qPrintable(page));
  }
  // The block's end has destroyed the archive object, and the folder must have gone with it.
  QVERIFY(!QFileInfo::exists(dossier));
}

// Each row is an address as written in an archive and the path expected inside the folder. An
// empty result means the address is refused.
void TstKestrine::cheminRelatif_data() {
  QTest::addColumn<QString>("adresse");
  QTest::addColumn<QString>("attendu");
  QTest::newRow("page soeur") << "file:///aidezel5/societes.html"
                              << "societes.html";
  QTest::newRow("sous-dossier") << "file:///aidezel5/images/logo.svg"
                                << "images/logo.svg";
  QTest::newRow("relative") << "agenda.html"
                            << "agenda.html";
  // Neither the query nor the fragment is part of a file name, so both are dropped.
  QTest::newRow("ancre et requete") << "file:///aidezel5/a.html?x=1#haut"
                                    << "a.html";
  QTest::newRow("espaces encodes") << "file:///aidezel5/mon%20fichier.html"
                                   << "mon fichier.html";
  // %0A decodes to a line feed, which is removed from the name rather than making the address
  // invalid.
  QTest::newRow("caractere de controle") << "file:///aidezel5/a%0Ab.html"
                                         << "ab.html";
  QTest::newRow("remontee") << "file:///aidezel5/../etc/passwd"
                            << "";
  QTest::newRow("remontee relative") << "../../etc/passwd"
                                     << "";
  // Once decoded this is a/../../x: one level down, back to the folder, then above it. The check
  // therefore has to follow the decoding of %2F.
  QTest::newRow("remontee encodee") << "file:///aidezel5/a%2F..%2F..%2Fx"
                                    << "";
  QTest::newRow("autre dossier") << "file:///etc/passwd"
                                 << "";
  // The path alone would fit the folder; the scheme and host are what make it foreign.
  QTest::newRow("autre hote") << "http://ailleurs.invalid/aidezel5/a.html"
                              << "";
  QTest::newRow("dossier seul") << "file:///aidezel5/"
                                << "";
}

void TstKestrine::cheminRelatif() {
  QFETCH(QString, adresse);
  QFETCH(QString, attendu);
  // The second argument is the address of the main page; its folder, /aidezel5/, is the root
  // against which every row is judged.
  QCOMPARE(ArchiveAide::cheminRelatif(adresse, QStringLiteral("file:///aidezel5/accueil.html")),
           attendu);
}

// Pages are rewritten so that absolute and cid: references resolve in the folder,
// and no part is written outside it.
void TstKestrine::archiveEtrangere() {
  // The archive lies in one folder and is unpacked under another, so whatever appears in parent
  // was written by ouvrir.
  QTemporaryDir source, parent;
  const QString chemin = source.filePath(QStringLiteral("etrangere.mht"));
  QVERIFY(ecrire(chemin, kArchiveEtrangere));
  ArchiveAide archive;
  QVERIFY2(archive.ouvrir(chemin, parent.path()), qPrintable(archive.erreur()));
  // The picture is the first part, so this name can only come from following "start" to the part
  // with that Content-ID.
  QCOMPARE(QFileInfo(archive.pagePrincipale()).fileName(), QStringLiteral("index.htm"));
  // The main page comes first, then the other parts in archive order. A part without a usable
  // location gets a numbered name with an extension from its type; the two whose addresses climb
  // out of the folder are thus kept as ressource-2.txt and ressource-3.txt.
  QCOMPARE(archive.fichiers(), QStringList({"index.htm", "ressource-1.png", "sous/page2.htm",
                                            "ressource-2.txt", "ressource-3.txt"}));

  const QString index = QString::fromUtf8(lire(archive.pagePrincipale()));
  // Checks the quoted-printable decoding together with the charset: the bytes =C3=A8 are one UTF-8
  // letter, è.
  QVERIFY2(index.contains(QStringLiteral("<p>Première</p>")), qPrintable(index));
  QVERIFY2(index.contains(QStringLiteral("href=\"sous/page2.htm#haut\"")), qPrintable(index));
  QVERIFY2(index.contains(QStringLiteral("src=\"ressource-1.png\"")), qPrintable(index));
  // This address begins with that of index.htm but names no part. Replacing by prefix would
  // shorten it to "index.html5", so the whole address must match.
  QVERIFY2(index.contains(QStringLiteral("href=\"http://exemple.invalid/aide/index.html5\"")),
           qPrintable(index));
  // The link is relative to the page holding it: page2.htm sits in sous, so it needs one step up
  // to reach index.htm.
  const QString page2 = QString::fromUtf8(lire(archive.dossier() + "/sous/page2.htm"));
  QVERIFY2(page2.contains(QStringLiteral("href=\"../index.htm\"")), qPrintable(page2));
  QCOMPARE(lire(archive.dossier() + "/ressource-1.png"), QByteArray::fromBase64("iVBORw0KGgo="));

  // Only the unpacked folder was made in the parent; nothing named evil anywhere.
  QCOMPARE(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
  // The search starts one level above parent, so it also covers files written beside it. cleanPath
  // resolves the ".." into a plain path first.
  QDirIterator it(QDir::cleanPath(parent.path() + "/.."), {"evil*"}, QDir::Files,
                  QDirIterator::Subdirectories);
  QVERIFY(!it.hasNext());
}

void TstKestrine::archiveIllisible_data() {
  // The bytes are given as QByteArray and the message as a plain literal, which QTest stores as a
  // QString; the column types have to match exactly.
  QTest::addColumn<QByteArray>("contenu");
  QTest::addColumn<QString>("message");
  QTest::newRow("vide") << QByteArray() << "n'est pas une archive de pages web";
  QTest::newRow("texte") << QByteArray("Ceci n'est pas une archive.\n")
                         << "n'est pas une archive de pages web";
  // A well-formed multipart whose only part is a picture: with no HTML part to show, it is refused
  // with the same message as plain text.
  QTest::newRow("sans page") << QByteArray(
                                    "MIME-Version: 1.0\r\nContent-Type: multipart/related; "
                                    "boundary=\"B\"\r\n\r\n--B\r\nContent-Type: image/png\r\n\r\n"
                                    "x\r\n--B--\r\n")
                             << "n'est pas une archive de pages web";
}

void TstKestrine::archiveIllisible() {
  QFETCH(QByteArray, contenu);
  QFETCH(QString, message);
  QTemporaryDir source, parent;
  const QString chemin = source.filePath(QStringLiteral("aidezel5.mht"));
  QVERIFY(ecrire(chemin, contenu));
  ArchiveAide archive;
  QVERIFY(!archive.ouvrir(chemin, parent.path()));
  QVERIFY2(archive.erreur().contains(message), qPrintable(archive.erreur()));
  QVERIFY(archive.pagePrincipale().isEmpty());
  // A refused archive leaves no folder behind, not even an empty one.
  QVERIFY(QDir(parent.path()).isEmpty());
}

void TstKestrine::adressesPermises() {
  QTemporaryDir parent;
  Kestrine k;
  PageAide *page = k.page();
  QVERIFY(page->adressePermise(QUrl("about:blank")));
  // Until a folder has been set, no local file is allowed.
  QVERIFY(!page->adressePermise(QUrl::fromLocalFile(parent.path() + "/aide/a.html")));
  // This folder is never created on disk, so the answers below depend on the addresses alone and
  // not on existing files.
  page->definirDossierPermis(parent.path() + "/aide");
  QVERIFY(page->adressePermise(QUrl::fromLocalFile(parent.path() + "/aide/a.html")));
  QVERIFY(page->adressePermise(QUrl::fromLocalFile(parent.path() + "/aide/sous/b.html")));
  // As text this path starts with the allowed folder; it falls outside only once the ".." is
  // resolved.
  QVERIFY(!page->adressePermise(QUrl::fromLocalFile(parent.path() + "/aide/../x.html")));
  // "aide2" shares the prefix "aide", so the comparison has to stop at a path separator.
  QVERIFY(!page->adressePermise(QUrl::fromLocalFile(parent.path() + "/aide2/a.html")));
  QVERIFY(!page->adressePermise(QUrl::fromLocalFile("/etc/passwd")));
  QVERIFY(!page->adressePermise(QUrl("http://127.0.0.1/")));
  QVERIFY(!page->adressePermise(QUrl("about:config")));
}

// The banner keeps to the right edge, the browser stays 170 twips narrower than the
// window and 230 twips above its bottom, and a tiny window breaks nothing.
void TstKestrine::disposition() {
  Kestrine k;
  k.show();
  QCOMPARE(k.windowTitle(), QStringLiteral("Orvelle - Solutions logicielles"));
  QCOMPARE(k.Label1->text(), QStringLiteral("Tamsrow"));
  QCOMPARE(k.Label2->text(), QStringLiteral("Manuel d'utilisation en ligne"));
  // The sizes go up and then down, so the layout has to follow both growth and shrinking.
  for (const QSize taille : {QSize(667, 600), QSize(1200, 900), QSize(500, 300)}) {
    k.resize(taille);
    QCOMPARE(k.size(), taille);
    // QRect::right() is left + width - 1, hence the + 1 to obtain the edge; bottom() below works
    // the same way.
    QCOMPARE(k.Image1->geometry().right() + 1, taille.width());
    QCOMPARE(k.WebBrowser1->width(), taille.width() - Kestrine::twips(170));
    QCOMPARE(k.WebBrowser1->geometry().bottom() + 1, taille.height() - Kestrine::twips(230));
    QCOMPARE(k.WebBrowser1->y(), Kestrine::twips(1095));
  }
  // The margins are now larger than the window, so the subtractions would go negative; the
  // browser's size has to stop at 0. The banner keeps its width and may start left of the window.
  k.resize(5, 40);
  QCOMPARE(k.WebBrowser1->width(), 0);
  QCOMPARE(k.WebBrowser1->height(), 0);
  QCOMPARE(k.Image1->x(), 5 - k.Image1->width());
}

// Without its archive the viewer says so in place of the pages.
void TstKestrine::archiveManquante() {
  QTemporaryDir parent;
  Kestrine k;
  k.Form_Load(parent.filePath(QStringLiteral("absente/aidezel5.mht")));
  // Nothing here calls show(), so Form_Load itself must open the window even when the archive
  // fails.
  QVERIFY(k.isVisible());
  QVERIFY(k.WebBrowser1->isHidden());
  QVERIFY(k.Label3->isVisible());
  QVERIFY(k.Label3->text().startsWith(QStringLiteral(
      "Impossible d'afficher l'aide. Vérifier que vous êtes bien connecté à Internet")));
  QVERIFY(k.Label3->text().contains(QStringLiteral("introuvable")));
  // No page was ever loaded; the arrows only have to return without harm.
  k.Image2_Click();
  k.Image3_Click();
}

// Opens the shipped archive after the blank page, follows a link, and walks the
// history with the arrows, back to the blank page and past its ends.
void TstKestrine::navigation() {
  Kestrine k;
  // The follower and the spy are set up before Form_Load so that its first signals are not missed.
  Suivi suivi(k.WebBrowser1);
  QSignalSpy demandes(&k, &Kestrine::archiveDemandee);
  k.Form_Load();
  QCOMPARE(k.pos(), QPoint(Kestrine::twips(500), Kestrine::twips(500)));
  QCOMPARE(k.width(), Kestrine::twips(10000));
  QTRY_COMPARE_WITH_TIMEOUT(demandes.count(), 1, kAttente);
  QTRY_COMPARE_WITH_TIMEOUT(suivi.page(), QStringLiteral("accueil.html"), kAttente);
  QVERIFY(suivi.dernierOk());
  QCOMPARE(k.WebBrowser1->title(), QStringLiteral("Bienvenue dans Tamsrow - Aide de Tamsrow"));
  // The blank page and accueil.html: the blank page stays in the history as the target of the last
  // step back.
  QCOMPARE(k.WebBrowser1->history()->count(), 2);
  QVERIFY(!k.WebBrowser1->isHidden());

  // The picture of the first page came out of the archive.
  QTRY_COMPARE_WITH_TIMEOUT(
      executer(k.WebBrowser1, "document.querySelector('#contenu img').naturalWidth").toInt(), 520,
      kAttente);

  // A real click on the link to the company list.
  const QVariantList centre =
      executer(k.WebBrowser1,
               "(function(){var a=document.querySelector('#contenu a[href=\"societes.html\"]');"
               "a.scrollIntoView();var r=a.getBoundingClientRect();"
               "return [r.left+r.width/2, r.top+r.height/2];})()")
          .toList();
  // Guards the indexing below: a script that timed out gives an empty list.
  QCOMPARE(centre.size(), 2);
  // The view draws its page in a child widget, which is also the one that takes mouse input; a
  // click sent to the view itself would not reach the link.
  QWidget *surface = k.WebBrowser1->focusProxy();
  QVERIFY(surface);
  // getBoundingClientRect is relative to the visible area, so the script scrolls first and
  // measures afterwards; its numbers then serve as positions in the widget.
  QTest::mouseClick(surface, Qt::LeftButton, {},
                    QPoint(qRound(centre[0].toDouble()), qRound(centre[1].toDouble())));
  QTRY_COMPARE_WITH_TIMEOUT(suivi.page(), QStringLiteral("societes.html"), kAttente);
  QCOMPARE(k.WebBrowser1->title(), QStringLiteral("La liste des sociétés - Aide de Tamsrow"));

  QTest::mouseClick(k.Image2, Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(suivi.page(), QStringLiteral("accueil.html"), kAttente);
  QTest::mouseClick(k.Image3, Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(suivi.page(), QStringLiteral("societes.html"), kAttente);
  // Forward from the last page is ignored.
  k.Image3_Click();
  // When nothing should happen there is no condition to poll, so a short pause gives an unwanted
  // load time to start and show up in page().
  QTest::qWait(200);
  QCOMPARE(suivi.page(), QStringLiteral("societes.html"));

  // The history is now blank, accueil.html, societes.html with the last one current, so two steps
  // back reach its beginning.
  k.Image2_Click();
  QTRY_COMPARE_WITH_TIMEOUT(suivi.page(), QStringLiteral("accueil.html"), kAttente);
  k.Image2_Click();
  QTRY_COMPARE_WITH_TIMEOUT(suivi.page(), QStringLiteral("about:blank"), kAttente);
  // Back from the blank page is ignored.
  k.Image2_Click();
  QTest::qWait(200);
  QCOMPARE(suivi.page(), QStringLiteral("about:blank"));
  // Going back discarded nothing: the forward entries are still there from the blank page.
  QTest::mouseClick(k.Image3, Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(suivi.page(), QStringLiteral("accueil.html"), kAttente);
}

// A page may show the archive's own pictures but nothing from elsewhere on disk or on
// the network, and a link out of the archive is not followed in the viewer.
void TstKestrine::chargementsLimites() {
  QTemporaryDir dehors;
  // The width of 3 is what the script later reads as proof of a real load. A new QImage holds
  // undefined pixels, hence the fill.
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray png;
  QBuffer tampon(&png);
  tampon.open(QIODevice::WriteOnly);
  QVERIFY(image.save(&tampon, "PNG"));
  const QString fichierDehors = dehors.filePath(QStringLiteral("dehors.png"));
  QVERIFY(ecrire(fichierDehors, png));
  // The picture on disk has the same bytes as the one in the archive, so if it fails to show, its
  // location is the reason and not its content.
  const QByteArray page =
      "<html><head><title>Limites</title></head><body>"
      "<img id=\"dedans\" src=\"cid:img@x\"><img id=\"fichier\" src=\"" +
      QUrl::fromLocalFile(fichierDehors).toEncoded() +
      "\"><img id=\"reseau\" src=\"http://127.0.0.1:9/x.png\">"
      "<a id=\"sortie\" href=\"" +
      QUrl::fromLocalFile(fichierDehors).toEncoded() +
      "\" style=\"display:block;width:300px;height:100px\">sortie</a></body></html>\r\n";
  // There is no "start" here, so the page is found as the HTML part, and its file name comes from
  // Content-Location.
  const QByteArray archive =
      "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"B\"\r\n\r\n"
      "--B\r\nContent-Type: text/html; charset=utf-8\r\n"
      "Content-Location: file:///limites/page.html\r\n\r\n" +
      page +
      "--B\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n"
      "Content-ID: <img@x>\r\n\r\n" +
      png.toBase64() + "\r\n--B--\r\n";
  const QString chemin = dehors.filePath(QStringLiteral("limites.mht"));
  QVERIFY(ecrire(chemin, archive));

  Kestrine k;
  Suivi suivi(k.WebBrowser1);
  k.Form_Load(chemin);
  QTRY_COMPARE_WITH_TIMEOUT(suivi.page(), QStringLiteral("page.html"), kAttente);
  // A picture still loading gives -1, so it cannot be mistaken for a refused one, which is
  // complete with a width of 0. The expected "3,0,0" is thus reached only when all three have
  // settled.
  const QString largeurs = QStringLiteral(
      "['dedans','fichier','reseau'].map(function(i){"
      "var e=document.getElementById(i);return e.complete?e.naturalWidth:-1;}).join(',')");
  QTRY_COMPARE_WITH_TIMEOUT(executer(k.WebBrowser1, largeurs).toString(), QStringLiteral("3,0,0"),
                            kAttente);

  const QVariantList centre =
      executer(k.WebBrowser1,
               "(function(){var r=document.getElementById('sortie').getBoundingClientRect();"
               "return [r.left+r.width/2, r.top+r.height/2];})()")
          .toList();
  QCOMPARE(centre.size(), 2);
  QTest::mouseClick(k.WebBrowser1->focusProxy(), Qt::LeftButton, {},
                    QPoint(qRound(centre[0].toDouble()), qRound(centre[1].toDouble())));
  // The page must not change, so there is nothing to poll for; the pause leaves time for a load
  // that should not come.
  QTest::qWait(500);
  QCOMPARE(suivi.page(), QStringLiteral("page.html"));
}

// Written out instead of using QTEST_MAIN because Qt WebEngine needs shared OpenGL contexts, and
// that attribute must be set before the application object exists. The exit code is the number of
// failed tests.
int main(int argc, char *argv[]) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  TstKestrine tests;
  return QTest::qExec(&tests, argc, argv);
}

#include "tst_kestrine.moc"
