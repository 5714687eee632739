// Whole-file reading and writing, copies, folders, caches, outside programs, the folder
// picker and the clipboard, on real files in the test's own folders.
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

#include "common/encodage.h"
#include "common/fichiers.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "support/environnement.h"

namespace {

// An unreadable file gives "<absent>" rather than empty bytes, so a comparison against an empty
// file cannot pass just because the file is missing.
QByteArray octets(const QString &chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Returns void because QVERIFY leaves by a bare return. A failed open therefore ends this helper
// only: the failure is recorded, but the calling test runs on. WriteOnly empties an existing file
// first, and the destructor closes the file, so the bytes are on disk before the code under test
// looks at them.
void ecrireOctets(const QString &chemin, const QByteArray &contenu) {
  QFile f(chemin);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(contenu);
}

// Byte i is (i * 31 + graine) modulo 256: with graine 7 the bytes start 7, 38, 69. The result
// depends on the arguments alone, so tests can rebuild it for comparison instead of keeping it,
// and two different seeds differ at every position. The loop fills every byte, which the
// uninitialized buffer needs.
QByteArray motif(qint64 taille, char graine) {
  QByteArray b(taille, Qt::Uninitialized);
  for (qint64 i = 0; i < taille; ++i) b[i] = char((i * 31 + graine) & 0xFF);
  return b;
}

// A small program of our own standing in for an outside one: it writes its arguments,
// one per line, to <dossier>/<nom>.args.
QString fauxProgramme(const QString &dossier, const QString &nom, const QString &sortie = {}) {
  const QString chemin = dossier + QLatin1Char('/') + nom;
  QFile f(chemin);
  f.open(QIODevice::WriteOnly);
  // The arguments go to a temporary name that is then renamed, so a test waiting for the .args
  // file to exist can read it at once and never sees half of it.
  f.write(
      "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
      "mv \"$0.args.tmp\" \"$0.args\"\n");
  // Printed on standard output for callers that read the program's answer. The text sits between
  // single quotes in the script, so it must not hold one itself.
  if (!sortie.isEmpty()) f.write(("printf '%s\\n' '" + sortie + "'\n").toUtf8());
  // The script must be closed before it is run: closing flushes it, and Linux refuses to execute a
  // file that is still open for writing.
  f.close();
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return chemin;
}

// Names only, without subfolders or hidden files. The order is case-sensitive, so "Cache-5.txt"
// comes before "autre.txt", and expected lists must be written that way.
QStringList fichiers(const QString &dossier) {
  return QDir(dossier).entryList(QDir::Files, QDir::Name);
}

// Puts a folder at the head of PATH for as long as the object lives, so the fake programs there
// win over installed ones. The old value stays behind the colon because the fake scripts still
// need the system's mv. It must be a named local: a temporary would restore PATH before anything
// was launched.
class CheminAvant {
 public:
  explicit CheminAvant(const QString &dossier) : m_avant(qgetenv("PATH")) {
    qputenv("PATH", QFile::encodeName(dossier) + ':' + m_avant);
  }
  ~CheminAvant() { qputenv("PATH", m_avant); }

 private:
  QByteArray m_avant;
};

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test: it fills the rows for the slot of the same name, which then runs once per row.
class TstFichiers : public QObject {
  Q_OBJECT
 private slots:
  void ecrireAjouterRemplacer() {
    Support::Environnement env;
    const QString f = env.racine() + QStringLiteral("/a.txt");
    // The last argument chooses the mode: 1 adds to the end, 0 replaces the file. Both create a
    // missing file, and both put CR LF after the text.
    QVERIFY(Systeme::EcrireFichier(f, QStringLiteral("a"), 1));
    QVERIFY(Systeme::EcrireFichier(f, QStringLiteral("a"), 1));
    QCOMPARE(octets(f), QByteArray("a\r\na\r\n"));
    QVERIFY(Systeme::EcrireFichier(f, QStringLiteral("b"), 0));
    QCOMPARE(octets(f), QByteArray("b\r\n"));
    // The line end is added even when the text already has one, so this write finishes with two.
    // Accented letters go out as UTF-8, without a byte order mark.
    QVERIFY(Systeme::EcrireFichier(f, QStringLiteral("été\r\n"), 0));
    QCOMPARE(octets(f), QByteArray("\xc3\xa9t\xc3\xa9\r\n\r\n"));
    QString erreur;
    // A missing parent folder is not created: the write fails in both modes. The message is
    // optional, as the append call below shows by leaving it out.
    QVERIFY(!Systeme::EcrireFichier(env.racine() + QStringLiteral("/absent/x.txt"),
                                    QStringLiteral("x"), 0, &erreur));
    QVERIFY(!erreur.isEmpty());
    QVERIFY(!Systeme::EcrireFichier(env.racine() + QStringLiteral("/absent/x.txt"),
                                    QStringLiteral("x"), 1));
  }

  // The rows fix two rules for LireFichier: LF, CR and CR LF all become CR LF, and exactly one
  // final line end is dropped. So "x\r\n\r\n" keeps its empty line and gives "x\r\n", not "x".
  void lire_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("crlf") << QByteArray("x\r\ny\r\n") << QStringLiteral("x\r\ny");
    QTest::newRow("sans fin") << QByteArray("x\r\ny") << QStringLiteral("x\r\ny");
    QTest::newRow("lf") << QByteArray("x\ny\n") << QStringLiteral("x\r\ny");
    QTest::newRow("cr") << QByteArray("x\ry") << QStringLiteral("x\r\ny");
    QTest::newRow("ligne vide") << QByteArray("x\r\n\r\n") << QStringLiteral("x\r\n");
    QTest::newRow("vide") << QByteArray() << QString();
    QTest::newRow("utf8") << QByteArray("caf\xc3\xa9") << QStringLiteral("café");
    // The literal is cut in two because a hex escape takes in every hex digit that follows: in one
    // piece, the c, a and f of "café" would be read as part of \xbf.
    QTest::newRow("bom") << QByteArray(
                                "\xef\xbb\xbf"
                                "caf\xc3\xa9")
                         << QStringLiteral("café");
    // Byte E9 followed by a blank is not valid UTF-8, so the whole content is read as Windows-1252
    // instead, where 80 is the euro sign and 93 an opening quote.
    QTest::newRow("cp1252") << QByteArray("caf\xe9 \x80\x93") << QStringLiteral("café €“");
  }
  void lire() {
    QFETCH(QByteArray, contenu);
    QFETCH(QString, attendu);
    Support::Environnement env;
    const QString f = env.racine() + QStringLiteral("/l.txt");
    ecrireOctets(f, contenu);
    QCOMPARE(Systeme::LireFichier(f), attendu);
  }

  void lireAbsentOuDossier() {
    Support::Environnement env;
    // A missing file and a folder both read as an empty string. The result alone does not tell
    // them from an empty file, and callers that care must check first.
    QCOMPARE(Systeme::LireFichier(env.racine() + QStringLiteral("/absent.txt")), QString());
    QCOMPARE(Systeme::LireFichier(env.racine()), QString());
  }

  void ecrireLirePareil() {
    Support::Environnement env;
    const QString f = env.racine() + QStringLiteral("/r.txt");
    // The text survives because its inner line end is already CR LF and it has none at the end:
    // the one EcrireFichier adds is the one LireFichier takes off. A lone LF would come back as CR
    // LF.
    const QString texte = QStringLiteral("Ligne 1 é€\r\nLigne 2 Œ");
    QVERIFY(Systeme::EcrireFichier(f, texte, 0));
    QCOMPARE(Systeme::LireFichier(f), texte);
  }

  void texteExact() {
    Support::Environnement env;
    const QString f = env.racine() + QStringLiteral("/carte.vcf");
    // A lone LF among CR LF pairs and a final line end are what the line-based pair would change.
    // EcrireTexte and LireTexte must keep both as they are.
    const QString vcard = QStringLiteral("BEGIN:VCARD\r\nFN:Zoé\r\nNOTE:a\nb\r\nEND:VCARD\r\n");
    QVERIFY(Systeme::EcrireTexte(f, vcard));
    QCOMPARE(Systeme::LireTexte(f), vcard);
    // The fallback to Windows-1252 applies here too, and the LF is still left alone.
    ecrireOctets(f, "Zo\xe9\n");
    QCOMPARE(Systeme::LireTexte(f), QStringLiteral("Zoé\n"));
    QCOMPARE(Systeme::LireTexte(env.racine() + QStringLiteral("/absent")), QString());
    QString erreur;
    QVERIFY(!Systeme::EcrireTexte(env.racine() + QStringLiteral("/absent/x"), vcard, &erreur));
    QVERIFY(!erreur.isEmpty());
  }

  void lireBinaire() {
    Support::Environnement env;
    const QString gros = env.racine() + QStringLiteral("/gros.bin");
    // Longer than the 200,000 bytes LireFichierBinaire returns, so the cut is exercised.
    QByteArray contenu = motif(300000, 7);
    // Byte 80 tells Windows-1252 from Latin-1: it must come out as U+20AC, not as a control
    // character. The size check above that one also shows that each byte gives one character.
    contenu[0] = '\x80';
    ecrireOctets(gros, contenu);
    const QString t = Systeme::LireFichierBinaire(gros);
    QCOMPARE(t.size(), 200000);
    QCOMPARE(t.at(0), QChar(0x20AC));
    QCOMPARE(t, Systeme::DepuisCp1252(contenu.left(200000)));
    const QString absent = env.racine() + QStringLiteral("/absent.bin");
    // Starts false so that the call has to set it. A missing file counts as success: it is created
    // empty and reads as an empty string, a side effect callers must expect.
    bool ok = false;
    QCOMPARE(Systeme::LireFichierBinaire(absent, &ok), QString());
    QVERIFY(ok);
    QVERIFY(QFileInfo(absent).isFile());
    QCOMPARE(QFileInfo(absent).size(), 0);
    // Here the parent folder is missing too, so the file cannot be created, and ok is the only
    // sign of failure.
    Systeme::LireFichierBinaire(env.racine() + QStringLiteral("/x/y.bin"), &ok);
    QVERIFY(!ok);
  }

  void copie_data() {
    QTest::addColumn<qint64>("taille");
    QTest::addColumn<Systeme::Synchro>("synchro");
    // Each of the five sizes runs in both modes, ten rows in all. The suffix keeps the row names
    // distinct, so a failure says which mode broke.
    for (const auto synchro : {Systeme::Synchro::Immediate, Systeme::Synchro::Differee}) {
      const char *suffixe = synchro == Systeme::Synchro::Immediate ? "" : " différée";
      // two blocks and 3,616 bytes; two blocks exactly; more than a read of the delayed copy
      QTest::addRow("20000%s", suffixe) << qint64(20000) << synchro;
      QTest::addRow("16384%s", suffixe) << qint64(16384) << synchro;
      QTest::addRow("200000%s", suffixe) << qint64(200000) << synchro;
      QTest::addRow("vide%s", suffixe) << qint64(0) << synchro;
      QTest::addRow("100%s", suffixe) << qint64(100) << synchro;
    }
  }
  void copie() {
    QFETCH(qint64, taille);
    QFETCH(Systeme::Synchro, synchro);
    Support::Environnement env;
    const QString source = env.racine() + QStringLiteral("/source.bin");
    const QString destination = env.racine() + QStringLiteral("/dest.bin");
    const QString neuve = env.racine() + QStringLiteral("/neuve.bin");
    // Seed 3 here and seed 9 for the old destination differ at every byte, so anything left over
    // from the old file shows in the comparison.
    ecrireOctets(source, motif(taille, 3));
    // An older, longer file in the way must end exactly as long as the source.
    ecrireOctets(destination, motif(taille + 50000, 9));
    QVERIFY(Systeme::CopierGrosFichier(source, destination, nullptr, synchro));
    QCOMPARE(octets(destination), octets(source));
    QVERIFY(Systeme::CopierGrosFichier(source, neuve, nullptr, synchro));
    QCOMPARE(octets(neuve), octets(source));
    // Readable by the others sharing the folder as any new file (the umask decides), and no
    // piece of the copy left beside it.
    const mode_t masque = ::umask(0);
    ::umask(masque);
    // The mask can only be read by setting it, hence the swap to 0 and straight back just above.
    // With a mask of 022 the new file must be readable by others; with 077 it must not.
    QCOMPARE(bool(QFile::permissions(neuve) & QFileDevice::ReadOther), !(masque & S_IROTH));
    // Hidden files are counted so that a leftover temporary file with a leading dot would show.
    // The three expected are source.bin, dest.bin and neuve.bin.
    QCOMPARE(QDir(env.racine()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    QVERIFY(Systeme::SynchroniserDisque(env.racine()));
  }

  void copieEchoueeSignaleeEtDestinationIntacte_data() {
    QTest::addColumn<Systeme::Synchro>("synchro");
    QTest::newRow("immédiate") << Systeme::Synchro::Immediate;
    QTest::newRow("différée") << Systeme::Synchro::Differee;
  }
  void copieEchoueeSignaleeEtDestinationIntacte() {
    QFETCH(Systeme::Synchro, synchro);
    Support::Environnement env;
    QString erreur;
    const QString destination = env.racine() + QStringLiteral("/dest.bin");
    // Known content in the destination lets the test prove that a failed copy neither empties nor
    // replaces it.
    ecrireOctets(destination, "ancien");
    QVERIFY(!Systeme::CopierGrosFichier(env.racine() + QStringLiteral("/absent.bin"), destination,
                                        &erreur, synchro));
    QVERIFY(erreur.contains(QStringLiteral("absent.bin")));
    QCOMPARE(octets(destination), QByteArray("ancien"));
    const QString source = env.racine() + QStringLiteral("/source.bin");
    ecrireOctets(source, motif(20000, 1));
    // Cleared between calls so that the next check cannot pass on the message of the previous
    // failure.
    erreur.clear();
    // dest.bin is a plain file, so no path can exist below it and the destination cannot be
    // opened, even though the source is good.
    QVERIFY(!Systeme::CopierGrosFichier(source, destination + QStringLiteral("/sous/x.bin"),
                                        &erreur, synchro));
    QVERIFY(!erreur.isEmpty());
    // A source that cannot be read whole (a folder) fails too, leaving nothing beside.
    QVERIFY(!Systeme::CopierGrosFichier(env.racine(), destination, nullptr, synchro));
    QCOMPARE(octets(destination), QByteArray("ancien"));
    // Only source.bin and dest.bin may remain after the three failures.
    QCOMPARE(QDir(env.racine()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // A folder that does not exist cannot be synced, and says why.
    erreur.clear();
    QVERIFY(!Systeme::SynchroniserDisque(env.racine() + QStringLiteral("/absent"), &erreur));
    QVERIFY(erreur.contains(QStringLiteral("absent")));
  }

  void copieProgressionSurAccueil() {
    Support::Environnement env;
    QWidget accueil;
    // The copy is given no widget. The object names "Accueil" and "Info" are all that ties it to
    // this window and its label, so renaming either breaks the progress display.
    accueil.setObjectName(QStringLiteral("Accueil"));
    auto *info = new QLabel(QStringLiteral("Chargement"), &accueil);
    info->setObjectName(QStringLiteral("Info"));
    const QString source = env.racine() + QStringLiteral("/s.bin");
    const QString destination = env.racine() + QStringLiteral("/d.bin");
    ecrireOctets(source, motif(100000, 2));
    // Hidden splash screen: nothing shown.
    QVERIFY(Systeme::CopierGrosFichier(source, destination));
    QCOMPARE(info->text(), QStringLiteral("Chargement"));
    accueil.show();
    QVERIFY(Systeme::CopierGrosFichier(source, destination));
    // 100,000 bytes is less than one Mo, and sizes are cut to whole numbers, so both figures read
    // 0.
    QCOMPARE(info->text(), QStringLiteral("Initialisation en cours ( 0 Mo / 0 Mo )"));
    // Chosen so the two figures differ. One Mo is a million bytes here: 3,000,000 gives 3, and
    // 2,949,120 gives 2 once cut. Counting in units of 1,048,576 would give 2 for both.
    ecrireOctets(source, motif(3000000, 2));
    QVERIFY(Systeme::CopierGrosFichier(source, destination));
    // Last update after block 360: 2,949,120 bytes.
    QCOMPARE(info->text(), QStringLiteral("Initialisation en cours ( 2 Mo / 3 Mo )"));
    QCOMPARE(octets(destination), octets(source));
  }

  void identiques() {
    Support::Environnement env;
    const QString a = env.racine() + QStringLiteral("/a"), b = env.racine() + QStringLiteral("/b"),
                  c = env.racine() + QStringLiteral("/c"),
                  v1 = env.racine() + QStringLiteral("/v1"),
                  v2 = env.racine() + QStringLiteral("/v2");
    ecrireOctets(a, "abcdef");
    ecrireOctets(b, "abcdeX");
    ecrireOctets(c, "abcdefg");
    ecrireOctets(v1, "");
    ecrireOctets(v2, "");
    // With 0 as the last argument only the sizes are compared, so six bytes against six others
    // pass as identical. With 1 the contents are read as well, and the last letter makes the
    // difference.
    QVERIFY(Systeme::FichiersIdentiques(a, b, 0));
    QVERIFY(!Systeme::FichiersIdentiques(a, b, 1));
    QVERIFY(Systeme::FichiersIdentiques(a, a, 1));
    QVERIFY(!Systeme::FichiersIdentiques(a, c, 0));
    // Two empty files are identical, but a missing file is identical to nothing, even in the mode
    // that compares sizes alone.
    QVERIFY(Systeme::FichiersIdentiques(v1, v2, 1));
    QVERIFY(!Systeme::FichiersIdentiques(a, env.racine() + QStringLiteral("/absent"), 0));
    const QByteArray gros = motif(200000, 4);
    QByteArray gros2 = gros;
    // Flips a single bit far into the file, keeping the size, so a comparison that stopped after
    // its first blocks would miss it. Writing to gros2 detaches it from gros, which stays
    // unchanged.
    gros2[150000] = char(gros2[150000] ^ 1);
    ecrireOctets(a, gros);
    ecrireOctets(b, gros2);
    QVERIFY(!Systeme::FichiersIdentiques(a, b, 1));
  }

  void dossierAccessible() {
    Support::Environnement env;
    const QString d = env.nouveauDossier(QStringLiteral("partage"));
    // The check must leave the folder as it found it: this file keeps its content, and no other
    // appears beside it.
    ecrireOctets(d + QStringLiteral("/test.txt"), "à garder");
    QVERIFY(Systeme::DossierAccessible(d));
    QCOMPARE(QDir(d).entryList(QDir::Files), QStringList{QStringLiteral("test.txt")});
    QCOMPARE(octets(d + QStringLiteral("/test.txt")), QByteArray("à garder"));
    QVERIFY(!Systeme::DossierAccessible(env.racine() + QStringLiteral("/absent")));
  }

  void nomFichierTemp() {
    Support::Environnement env;
    // With numbers 0 and 1 taken for doc, the next name is tmp2.doc. Each extension is counted on
    // its own, so txt starts again at tmp0.txt.
    ecrireOctets(env.dossierTemp() + QStringLiteral("/tmp0.doc"), "");
    ecrireOctets(env.dossierTemp() + QStringLiteral("/tmp1.doc"), "");
    QString dossier, nom;
    QVERIFY(Systeme::NomFichierTemp(QStringLiteral("doc"), dossier, nom));
    QCOMPARE(nom, QStringLiteral("tmp2.doc"));
    // The folder comes back with a final slash and the name without a path, so a caller can join
    // the two directly. The extension is accepted with or without its dot.
    QCOMPARE(dossier, QDir::cleanPath(env.dossierTemp()) + QLatin1Char('/'));
    QVERIFY(Systeme::NomFichierTemp(QStringLiteral(".txt"), dossier, nom));
    QCOMPARE(nom, QStringLiteral("tmp0.txt"));
    QCOMPARE(Systeme::DossierDonneesCommunes(), QDir::cleanPath(env.dossierDonnees()));
  }

  void purgerCache() {
    Support::Environnement env;
    const QString base = env.nouveauDossier(QStringLiteral("base"));
    QDir().mkpath(base + QStringLiteral("/PJ"));
    // The purge works on the PJ folder under principale().Chemin, so this must be set before any
    // call.
    principale().Chemin = base;
    const QStringList noms = {QStringLiteral("Cache-1.txt"), QStringLiteral("Cache-4.txt"),
                              QStringLiteral("Cache-5.txt"), QStringLiteral("Cache-Ventes2.txt"),
                              QStringLiteral("autre.txt")};
    for (const QString &n : noms) ecrireOctets(base + QStringLiteral("/PJ/") + n, "x");
    // Mode 0 removes Cache-1 and Cache-4, keeps Cache-5, and leaves files carrying a service name
    // alone.
    Systeme::PurgerCache(0);
    QCOMPARE(fichiers(base + QStringLiteral("/PJ")),
             (QStringList{QStringLiteral("Cache-5.txt"), QStringLiteral("Cache-Ventes2.txt"),
                          QStringLiteral("autre.txt")}));
    // The first purge removed some files, so all five are written again to give the second the
    // same start. Mode 1 also takes the file of the service in MonService: "Ventes" removes
    // Cache-Ventes2.txt.
    for (const QString &n : noms) ecrireOctets(base + QStringLiteral("/PJ/") + n, "x");
    principale().Perso[QStringLiteral("MonService")] = QStringLiteral("Ventes");
    Systeme::PurgerCache(1);
    QCOMPARE(fichiers(base + QStringLiteral("/PJ")),
             (QStringList{QStringLiteral("Cache-5.txt"), QStringLiteral("autre.txt")}));
    // A service holding separators stays inside PJ.
    principale().Perso[QStringLiteral("MonService")] = QStringLiteral("../../x");
    QVERIFY(Systeme::FichierCacheSocietes(QStringLiteral("../../x"), 1)
                .startsWith(base + QStringLiteral("/PJ/Cache-")));
    // Skipping the base and the four characters of "/PJ/" leaves the file name alone. A slash in
    // it would mean the service name had added a folder level.
    QVERIFY(!Systeme::FichierCacheSocietes(QStringLiteral("../../x"), 1)
                 .mid(base.size() + 4)
                 .contains(QLatin1Char('/')));
  }

  void purgerCacheCV() {
    Support::Environnement env;
    const QString base = env.nouveauDossier(QStringLiteral("base"));
    QDir().mkpath(base + QStringLiteral("/PJ"));
    principale().Chemin = base;
    // One call has to purge both folders. The blank before 17 must not hide that file from the
    // purge, while number 18 stays.
    for (const QString &d : {base + QStringLiteral("/PJ"), env.dossierTemp()}) {
      ecrireOctets(d + QStringLiteral("/CacheCV-1.txt"), "x");
      ecrireOctets(d + QStringLiteral("/CacheCV- 17.txt"), "x");
      ecrireOctets(d + QStringLiteral("/CacheCV-18.txt"), "x");
    }
    Systeme::PurgerCacheCV();
    QCOMPARE(fichiers(base + QStringLiteral("/PJ")), QStringList{QStringLiteral("CacheCV-18.txt")});
    QCOMPARE(fichiers(env.dossierTemp()), QStringList{QStringLiteral("CacheCV-18.txt")});
  }

  void nettoyerNom_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("simple") << QStringLiteral("CV Dupont.pdf") << QStringLiteral("CV Dupont.pdf");
    // Each slash becomes an underscore, a pair of dots shrinks to one, and leading dots go:
    // "../../etc/passwd" ends as "_._etc_passwd". Backslashes count as separators too, even on
    // Linux.
    QTest::newRow("remonte") << QStringLiteral("../../etc/passwd")
                             << QStringLiteral("_._etc_passwd");
    QTest::newRow("windows") << QStringLiteral("..\\..\\a.doc") << QStringLiteral("_._a.doc");
    QTest::newRow("absolu") << QStringLiteral("/etc/passwd") << QStringLiteral("_etc_passwd");
    // When nothing usable is left the name becomes "fichier", as it does for an empty name, so the
    // result is never empty.
    QTest::newRow("point point") << QStringLiteral("..") << QStringLiteral("fichier");
    QTest::newRow("cache") << QStringLiteral(".bashrc") << QStringLiteral("bashrc");
    // Control characters are dropped, whereas reserved ones such as the colon are replaced by an
    // underscore.
    QTest::newRow("controle") << QStringLiteral("a\nb\tc\x01.txt") << QStringLiteral("abc.txt");
    QTest::newRow("reserve") << QStringLiteral("a:b*c?.txt") << QStringLiteral("a_b_c_.txt");
    QTest::newRow("vide") << QString() << QStringLiteral("fichier");
    QTest::newRow("accents") << QStringLiteral("Évaluation été.odt")
                             << QStringLiteral("Évaluation été.odt");
    // Names are cut to 200 characters at the expense of the stem: 196 letters plus the four of
    // ".pdf", so the file keeps its type.
    QTest::newRow("long") << QString(300, QLatin1Char('a')) + QStringLiteral(".pdf")
                          << QString(196, QLatin1Char('a')) + QStringLiteral(".pdf");
    // Names Windows keeps for its devices, which a share seen from Windows cannot open.
    QTest::newRow("CON") << QStringLiteral("CON") << QStringLiteral("_CON");
    QTest::newRow("NUL.txt") << QStringLiteral("NUL.txt") << QStringLiteral("_NUL.txt");
    QTest::newRow("aux.pdf") << QStringLiteral("aux.pdf") << QStringLiteral("_aux.pdf");
    QTest::newRow("COM1") << QStringLiteral("COM1") << QStringLiteral("_COM1");
    QTest::newRow("LPT9.doc") << QStringLiteral("LPT9.doc") << QStringLiteral("_LPT9.doc");
    // The device name is what stands before the first dot, whatever the case and ignoring blanks
    // at its end. "prn.tar.gz" is therefore caught by "prn", not by "prn.tar".
    QTest::newRow("deux extensions")
        << QStringLiteral("prn.tar.gz") << QStringLiteral("_prn.tar.gz");
    QTest::newRow("blanc avant le point")
        << QStringLiteral("Con .txt") << QStringLiteral("_Con .txt");
    QTest::newRow("chiffre en exposant")
        << QStringLiteral(u"COM¹.log") << QStringLiteral(u"_COM¹.log");
    QTest::newRow("console") << QStringLiteral("CONOUT$") << QStringLiteral("_CONOUT$");
    // Only a whole stem counts: CONTRAT merely starts with CON, and COM10 has one digit too many,
    // so both stay as they are.
    QTest::newRow("mot plus long")
        << QStringLiteral("CONTRAT.pdf") << QStringLiteral("CONTRAT.pdf");
    QTest::newRow("COM10") << QStringLiteral("COM10.txt") << QStringLiteral("COM10.txt");
    QTest::newRow("dans le nom") << QStringLiteral("rapport-nul.txt")
                                 << QStringLiteral("rapport-nul.txt");
  }
  void nettoyerNom() {
    QFETCH(QString, nom);
    QFETCH(QString, attendu);
    QCOMPARE(Plateforme::NettoyerNomFichier(nom), attendu);
    // A folder given with its final slash must not end up with two.
    QCOMPARE(Plateforme::CheminDansDossier(QStringLiteral("/srv/pj/"), nom),
             QStringLiteral("/srv/pj/") + attendu);
  }

  // A file a folder already holds under a device name (written before such names were
  // renamed) is still found; a new one gets the safe name.
  void nomReserveExistant() {
    Support::Environnement env;
    const QString dossier = env.nouveauDossier(QStringLiteral("pj"));
    QCOMPARE(Plateforme::CheminDansDossier(dossier, QStringLiteral("aux.pdf")),
             dossier + QStringLiteral("/_aux.pdf"));
    ecrireOctets(dossier + QStringLiteral("/aux.pdf"), "ancien");
    QCOMPARE(Plateforme::CheminDansDossier(dossier, QStringLiteral("aux.pdf")),
             dossier + QStringLiteral("/aux.pdf"));
    // A name that was "_aux.pdf" itself stays its own.
    QCOMPARE(Plateforme::CheminDansDossier(dossier, QStringLiteral("_aux.pdf")),
             dossier + QStringLiteral("/_aux.pdf"));
  }

  // Files set aside under one name never replace one another: each gets a free name, a
  // counter before its extension; the same bytes set aside again are the copy already there.
  void mettreDeCote_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QStringList>("noms");  // after three different files and one again
    QTest::addColumn<QString>("suivant");   // the next free name
    // The fourth column continues the series: once three files are there, the next free name
    // carries (3). The first file has no counter.
    QTest::newRow("extension") << u"(ILL)cv-casse.pdf"_qs
                               << QStringList{u"(ILL)cv-casse.pdf"_qs, u"(ILL)cv-casse(1).pdf"_qs,
                                              u"(ILL)cv-casse(2).pdf"_qs}
                               << u"(ILL)cv-casse(3).pdf"_qs;
    QTest::newRow("sans extension")
        << u"(NCV)LISEZMOI"_qs
        << QStringList{u"(NCV)LISEZMOI"_qs, u"(NCV)LISEZMOI(1)"_qs, u"(NCV)LISEZMOI(2)"_qs}
        << u"(NCV)LISEZMOI(3)"_qs;
    QTest::newRow("nom à nettoyer")
        << u"a/b.txt"_qs << QStringList{u"a_b.txt"_qs, u"a_b(1).txt"_qs, u"a_b(2).txt"_qs}
        << u"a_b(3).txt"_qs;
  }
  void mettreDeCote() {
    QFETCH(QString, nom);
    QFETCH(QStringList, noms);
    QFETCH(QString, suivant);
    Support::Environnement env;
    const QString source = env.nouveauDossier(QStringLiteral("file"));
    // The test does not create this folder itself, so MettreDeCote has to succeed without being
    // handed a ready one.
    const QString dossier = env.dossierTemp() + QStringLiteral("/PJ/Illisibles");
    QStringList copies;
    // The last seed repeats the first, so its bytes are already set aside: the call must succeed
    // and give the existing copy's name, not a fourth file.
    for (const char graine : {'a', 'b', 'c', 'a'}) {
      const QString chemin = source + QStringLiteral("/doc");
      // Written anew on each turn under one fixed name, so the loop works whether the source is
      // moved or copied, and the names obtained can only come from nom.
      ecrireOctets(chemin, motif(3000, graine));
      QString copie, erreur;
      QVERIFY2(Plateforme::MettreDeCote(chemin, dossier, nom, &copie, &erreur), qPrintable(erreur));
      QCOMPARE(octets(copie), motif(3000, graine));
      copies << QFileInfo(copie).fileName();
    }
    // In the order they were set aside; the fourth, the first's bytes, is the first's copy.
    QCOMPARE(copies, (noms + QStringList{noms.first()}));
    QStringList presents = fichiers(dossier);
    // Both lists are sorted the same way because the order of creation is not alphabetical:
    // "(ILL)cv-casse(1).pdf" sorts before "(ILL)cv-casse.pdf", the parenthesis coming before the
    // dot.
    presents.sort();
    QStringList attendus = noms;
    attendus.sort();
    QCOMPARE(presents, attendus);
    QCOMPARE(Plateforme::NomLibre(dossier, nom), suivant);
  }

  void cheminLocal() {
    QCOMPARE(Plateforme::CheminLocal(QStringLiteral("PJ\\12\\cv.doc")),
             QStringLiteral("PJ/12/cv.doc"));
  }

  void typesExecutables() {
    Support::Environnement env;
    const QString script = env.racine() + QStringLiteral("/notes.txt");
    // The content decides here: a script's first line makes the file executable in spite of its
    // .txt name. The next two paths are judged by extension alone, whatever its case.
    ecrireOctets(script, "#!/bin/sh\necho bonjour\n");
    QVERIFY(Plateforme::EstTypeExecutable(script));
    QVERIFY(Plateforme::EstTypeExecutable(QStringLiteral("/tmp/setup.EXE")));
    QVERIFY(Plateforme::EstTypeExecutable(QStringLiteral("/tmp/x.desktop")));
    const QString texte = env.racine() + QStringLiteral("/lettre.txt");
    ecrireOctets(texte, "Bonjour Madame,\n");
    QVERIFY(!Plateforme::EstTypeExecutable(texte));
    QVERIFY(!Plateforme::EstTypeExecutable(QStringLiteral("/tmp/cv.pdf")));
  }

  void ouvrirAvecLesProgrammesDuBureau() {
    Support::Environnement env;
    const QString bin = env.nouveauDossier(QStringLiteral("bin"));
    CheminAvant chemin(bin);
    const QString doc = env.racine() + QStringLiteral("/lettre avec blancs.doc");
    ecrireOctets(doc, "x");
    // No word processor: the desktop opens it.
    const QString xdgOpen = fauxProgramme(bin, QStringLiteral("xdg-open"));
    // An installed office suite would be found on the rest of PATH and take the document, so the
    // fallback to the desktop can only be tested on a machine without one.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() &&
        QStandardPaths::findExecutable(QStringLiteral("libreoffice")).isEmpty()) {
      QVERIFY(Systeme::OuvrirWord(doc));
      // The program runs on its own after the call returns, so its trace is waited for, not read
      // at once.
      QTRY_VERIFY(QFileInfo::exists(xdgOpen + QStringLiteral(".args")));
      QCOMPARE(octets(xdgOpen + QStringLiteral(".args")), (doc + QLatin1Char('\n')).toUtf8());
      // Removed so that the later wait for this file proves a new launch rather than finding the
      // old trace.
      QFile::remove(xdgOpen + QStringLiteral(".args"));
    }
    // Added only now, since the step above needs it absent. Being first on PATH, it also replaces
    // a real one.
    const QString soffice = fauxProgramme(bin, QStringLiteral("soffice"));
    QVERIFY(Systeme::OuvrirExcel(doc));
    QTRY_VERIFY(QFileInfo::exists(soffice + QStringLiteral(".args")));
    QCOMPARE(octets(soffice + QStringLiteral(".args")), ("--calc\n" + doc + '\n').toUtf8());
    // An executable type is never handed to the desktop.
    const QString script = env.racine() + QStringLiteral("/facture.sh");
    ecrireOctets(script, "#!/bin/sh\n");
    QVERIFY(!Systeme::OuvrirDocument(script));
    QVERIFY(Systeme::OuvrirDocument(doc));
    QTRY_VERIFY(QFileInfo::exists(xdgOpen + QStringLiteral(".args")));
    QVERIFY(!Plateforme::LancerProgramme(QStringLiteral("programme-qui-n-existe-pas"), {}));
    // A relative name that looks like an option reaches the program as an absolute path.
    QFile::remove(xdgOpen + QStringLiteral(".args"));
    // The relative name below is resolved against the current folder, which belongs to the whole
    // process, hence the change back at the end.
    QVERIFY(QDir::setCurrent(env.racine()));
    ecrireOctets(env.racine() + QStringLiteral("/--help.odt"), "x");
    QVERIFY(Systeme::OuvrirDocument(QStringLiteral("--help.odt")));
    QTRY_VERIFY(QFileInfo::exists(xdgOpen + QStringLiteral(".args")));
    QCOMPARE(octets(xdgOpen + QStringLiteral(".args")),
             (env.racine() + QStringLiteral("/--help.odt\n")).toUtf8());
    QDir::setCurrent(QCoreApplication::applicationDirPath());
  }

  void programmeAssocie() {
    Support::Environnement env;
    const QString bin = env.nouveauDossier(QStringLiteral("bin"));
    CheminAvant chemin(bin);
    const QString lecteur = fauxProgramme(bin, QStringLiteral("lecteurpdf"));
    // The answer is found in steps: xdg-mime prints lecteur.desktop, that file is looked up under
    // XDG_DATA_HOME, and the first word of its Exec line is resolved through PATH. The option and
    // %U are left out of the result.
    fauxProgramme(bin, QStringLiteral("xdg-mime"), QStringLiteral("lecteur.desktop"));
    const QString donnees = env.nouveauDossier(QStringLiteral("xdg"));
    QDir().mkpath(donnees + QStringLiteral("/applications"));
    ecrireOctets(donnees + QStringLiteral("/applications/lecteur.desktop"),
                 "[Desktop Entry]\nName=Lecteur\nExec=lecteurpdf --nouveau %U\n");
    const QByteArray avant = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(donnees));
    const QString trouve = Systeme::ProgrammeAssocie(QStringLiteral(".pdf"));
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the variable changed for the tests that follow.
    qputenv("XDG_DATA_HOME", avant);
    QCOMPARE(trouve, lecteur);
    QTRY_VERIFY(QFileInfo::exists(bin + QStringLiteral("/xdg-mime.args")));
    QCOMPARE(octets(bin + QStringLiteral("/xdg-mime.args")),
             QByteArray("query\ndefault\napplication/pdf\n"));
    QCOMPARE(Systeme::ProgrammeAssocie(QStringLiteral("extensioninconnue")), QString());
  }

  void pressePapier() {
    Support::Environnement env;
    auto *donnees = new QMimeData;
    donnees->setUrls({QUrl::fromLocalFile(QStringLiteral("/srv/a b.jpg")),
                      QUrl::fromLocalFile(QStringLiteral("/srv/c.pdf"))});
    // The clipboard takes ownership of the object, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(donnees);
    // Without a count the separator precedes every path, the first one included. With a count it
    // only stands between paths, and a count above the number of files, 5 for 2, simply gives them
    // all.
    QCOMPARE(ClipBoardFiles::FichiersPressePapier(QStringLiteral(";")),
             QStringLiteral(";/srv/a b.jpg;/srv/c.pdf"));
    QCOMPARE(ClipBoardFiles::FichiersPressePapier(QString(), 1), QStringLiteral("/srv/a b.jpg"));
    QCOMPARE(ClipBoardFiles::FichiersPressePapier(QStringLiteral(" "), 5),
             QStringLiteral("/srv/a b.jpg /srv/c.pdf"));
    // Replaces the file list with plain text: with no files on the clipboard, the result is empty
    // even though a separator was given.
    QGuiApplication::clipboard()->setText(QStringLiteral("du texte"));
    QCOMPARE(ClipBoardFiles::FichiersPressePapier(QStringLiteral(";")), QString());
  }
};

// The tests use widgets and the clipboard, so the main function must create a graphical
// application object. The moc file is included below because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(TstFichiers)
#include "tst_fichiers.moc"
