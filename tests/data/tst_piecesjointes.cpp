// Attachments as files and as MariaDB blobs: the mode test, company documents with their
// digest check and numbered names, the size limit, saved queries, offer documents and mail
// parts with replacement, fetching into a folder that a stored name cannot leave, the raw mail,
// the column copies, folder mode and the bulk first copy.
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QWidget>
#include <QtTest>

#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/liensfenetre.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

using namespace ModFicODBC;

namespace {

// The stores and fetches as a window calls them: the returned message shown in the message box,
// the replace question asked in it.
qint64 ajoutFic(int numSoc, const QString &chemin, bool silencieux = false) {
  // AfficherValeur hands back the bare number, so the tests compare it directly: a row number
  // above 0 when a row is written, 0 when nothing was to be stored, -1 when the store failed or
  // was refused.
  return Systeme::AfficherValeur(AjoutFicODBC(numSoc, chemin, silencieux));
}
// By default this one is neither silent nor replacing, so a name already stored for the same offer
// raises the replace question, and a test must queue an answer first.
qint64 ajoutFicAo(int numAO, const QString &chemin, bool silencieux = false,
                  bool remplacer = false) {
  return Systeme::AfficherValeur(
      AjoutFicAoODBC(numAO, chemin, silencieux, remplacer, Systeme::QuestionParMessage()));
}
// The defaults are the reverse of the offer helper's: silent and replacing. A successful store
// also deletes the source file, so a test that stores the same path again has to write it again
// first.
qint64 ajoutPjMail(int numMsg, const QString &chemin, bool silencieux = true,
                   bool remplacer = true) {
  return Systeme::AfficherValeur(
      AjoutPjMailODBC(numMsg, chemin, silencieux, remplacer, Systeme::QuestionParMessage()));
}
QString recupFicDocument(int numero, const QString &nom) {
  return Systeme::AfficherValeur(RecupFicDocument(numero, nom));
}
QString recupFicSociete(int numSoc, const QString &nom) {
  return Systeme::AfficherValeur(RecupFicSociete(numSoc, nom));
}
QString recupPjMail(int numero, const QString &nom, const QString &dossier) {
  return Systeme::AfficherValeur(RecupPjMail(numero, nom, dossier));
}
QVariant lireEml(int numMsg, const QString &nom) {
  return Systeme::AfficherValeur(LireEmlODBC(numMsg, nom));
}

// WriteOnly truncates, so a test may write the same name again with other contents. QFile closes
// when the function returns, so the bytes are on disk before the caller passes the path on. A
// failed open gives an empty path, which the company store answers with 0 and so fails a "> 0"
// check.
QString ecrire(const QString &dossier, const QString &nom, const QByteArray &contenu) {
  QDir().mkpath(dossier);
  const QString chemin = dossier + QLatin1Char('/') + nom;
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) return QString();
  f.write(contenu);
  return chemin;
}

// The marker keeps a file that cannot be opened apart from one that is empty, which a plain
// QByteArray() would not.
QByteArray lire(const QString &chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Table and column names cannot be bound as parameters, so they are put into the text; the owner's
// number is bound. The order by Num lets the tests compare the list with the order in which rows
// were stored.
QStringList noms(const QString &table, const QString &proprietaire, int numero) {
  QStringList r;
  QSqlQuery q = Sql::executer(QStringLiteral("SELECT NomDocument FROM %1 WHERE %2 = ? ORDER BY Num")
                                  .arg(table, proprietaire),
                              {numero});
  while (q.next()) r << q.value(0).toString();
  return r;
}

// Reads the column straight from the table, without the fetch functions, so a fault in those
// cannot hide a wrong store.
QByteArray contenuDe(const QString &table, qint64 num) {
  return Sql::valeur(QStringLiteral("SELECT Contenu FROM %1 WHERE Num = ?").arg(table), {num})
      .toByteArray();
}

// Blob mode on a fresh MariaDB base, by default with companies 1 to 9 for the documents to
// belong to (a document never names a company that does not exist).
struct ModeBlob {
  // As a member, the base is opened before the constructor's body runs, and the body needs it for
  // the folder and the inserts. The tests declare Environnement ahead of this object, so the base
  // is closed before the environment goes.
  Support::BaseDeTest base{Support::Moteur::MariaDB};
  explicit ModeBlob(bool societes = true) {
    // The "(MySQL)" ending, in this exact case, is half of what EstModeMySQL asks for; the MariaDB
    // engine is the other half. Without it the base would not be in blob mode.
    principale().ODBCcheminPJ = base.dossier() + QStringLiteral("/pj(MySQL)");
    principale().Utilisateur = QStringLiteral("Martin");
    // Num is given rather than generated, so that a test can name company 7 or 8 outright. With
    // societes false the condition fails at once and the table stays empty, as repriseMySQL needs
    // to expect status lines for its own two companies only.
    for (int n = 1; societes && n <= 9; ++n)
      Sql::inserer(QStringLiteral("Societes"),
                   {{QStringLiteral("Num"), n},
                    {QStringLiteral("RaisonSociale"), QStringLiteral("Société %1").arg(n)}});
  }
};

}  // namespace

// Qt Test runs each private slot as a test and pairs a slot with the one of the same name ending
// in _data. Each test builds its own environment, and its own base where it needs one, so no test
// relies on rows left by another.
class TstPiecesJointes : public QObject {
  Q_OBJECT

 private slots:
  // Each of the last three rows breaks one condition of the first: the case of the ending, its
  // presence, then the engine. Blob mode needs all of them together.
  void modeMySQL_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("cheminPJ");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("mariadb blob") << Support::Moteur::MariaDB << "/srv/pj(MySQL)" << true;
    QTest::newRow("mariadb casse") << Support::Moteur::MariaDB << "/srv/pj(mysql)" << false;
    QTest::newRow("mariadb dossier") << Support::Moteur::MariaDB << "/srv/pj" << false;
    QTest::newRow("sqlite") << Support::Moteur::SQLite << "/srv/pj(MySQL)" << false;
  }
  void modeMySQL() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, cheminPJ);
    QFETCH(bool, attendu);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().ODBCcheminPJ = cheminPJ;
    QCOMPARE(EstModeMySQL(), attendu);
  }

  // Same file twice: one row. Same name, other contents: numbered names; a numbered name
  // holding the same content is not stored again. "(NCV)" goes; apostrophes are kept.
  void documentsSociete() {
    Support::Environnement env;
    ModeBlob m;
    QVERIFY2(m.base.ouverte(), m.base.erreur());
    Systeme::RepondeurEnregistreur rep;
    // Three folders, because files with the same name and different contents must come from
    // different places.
    const QString d1 = env.nouveauDossier(QStringLiteral("a")),
                  d2 = env.nouveauDossier(QStringLiteral("b")),
                  d3 = env.nouveauDossier(QStringLiteral("c"));
    const QString a = ecrire(d1, QStringLiteral("cv.pdf"), "premier");
    const qint64 n1 = ajoutFic(7, a);
    QVERIFY(n1 > 0);
    // 0 here means "already stored", which is not a failure: those give -1.
    QCOMPARE(ajoutFic(7, a), 0);
    QCOMPARE(ajoutFic(7, ecrire(d2, QStringLiteral("cv.pdf"), "second")) > 0, true);
    QCOMPARE(ajoutFic(7, ecrire(d3, QStringLiteral("cv.pdf"), "troisième")) > 0, true);
    // "second" is held under cv(1).pdf, not under cv.pdf, so the comparison has to go through the
    // numbered names too. Stopping at the first name would have added a cv(3).pdf.
    QCOMPARE(ajoutFic(7, ecrire(d3, QStringLiteral("cv.pdf"), "second")), 0);
    // "premier" took the plain name, "second" (1) and "troisième" (2); the two repeated stores
    // added no row. The number goes before the extension.
    QCOMPARE(noms(QStringLiteral("Documents"), QStringLiteral("NumSoc"), 7),
             QStringList({"cv.pdf", "cv(1).pdf", "cv(2).pdf"}));
    QCOMPARE(contenuDe(QStringLiteral("Documents"), n1), QByteArray("premier"));
    // The same name in another company is free.
    QVERIFY(ajoutFic(8, a) > 0);
    // The prefix is removed before names are compared: this is stored as l'offre, so the next
    // file, with other contents, becomes l'offre(1). Without an extension the number goes at the
    // end.
    QVERIFY(ajoutFic(8, ecrire(d1, QStringLiteral("(NCV)l'offre"), "x")) > 0);
    QVERIFY(ajoutFic(8, ecrire(d2, QStringLiteral("l'offre"), "y")) > 0);
    QCOMPARE(noms(QStringLiteral("Documents"), QStringLiteral("NumSoc"), 8),
             QStringList({"cv.pdf", "l'offre", "l'offre(1)"}));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Utilisateur FROM Documents WHERE Num = ?"), {n1})
                 .toString(),
             QStringLiteral("Martin"));
    // The boundary row of the double-byte repair was written before the first document.
    const QVariant marqueur =
        Sql::valeur(QStringLiteral("SELECT Num FROM Documents WHERE NumSoc = -2"));
    // The marker is filed under company number -2, so it does not show up in the lists read above
    // for companies 7 and 8.
    QVERIFY(marqueur.isValid());
    QVERIFY(marqueur.toLongLong() < n1);
    // Missing file, empty path: nothing, silently.
    QCOMPARE(ajoutFic(7, d1 + QStringLiteral("/absent.txt")), 0);
    QCOMPARE(ajoutFic(7, QString()), 0);
    QCOMPARE(rep.nombre(), 0);
  }

  // Saved queries are filed as a document of the reserved number NumSocRequetes and follow another
  // rule than company documents: each store succeeds with a number above 0, and a single row is
  // left under the one name.
  void requetesSauvegardees() {
    Support::Environnement env;
    ModeBlob m;
    QVERIFY2(m.base.ouverte(), m.base.erreur());
    const QString d1 = env.nouveauDossier(QStringLiteral("a")),
                  d2 = env.nouveauDossier(QStringLiteral("b"));
    QVERIFY(ajoutFic(NumSocRequetes, ecrire(d1, QStringLiteral("listerequetes.txt"), "v1")) > 0);
    const qint64 n =
        ajoutFic(NumSocRequetes, ecrire(d2, QStringLiteral("listerequetes.txt"), "v2"));
    QVERIFY(n > 0);
    // Even the same content is written again, never under a numbered name.
    QVERIFY(ajoutFic(NumSocRequetes, d2 + QStringLiteral("/listerequetes.txt")) > 0);
    QCOMPARE(noms(QStringLiteral("Documents"), QStringLiteral("NumSoc"), NumSocRequetes),
             QStringList({"listerequetes.txt"}));
  }

  void limiteDeTaille() {
    Support::Environnement env;
    ModeBlob m;
    QVERIFY2(m.base.ouverte(), m.base.erreur());
    // The server must take a packet of the limit's size (a setting of the server).
    QVERIFY(QSqlQuery(m.base.connexion())
                .exec(QStringLiteral("SET GLOBAL max_allowed_packet = 134217728")));
    Systeme::RepondeurEnregistreur rep;
    const QString d = env.nouveauDossier(QStringLiteral("gros"));
    const QString juste = d + QStringLiteral("/juste.bin"), trop = d + QStringLiteral("/trop.bin");
    {
      // resize gives the file its length without the test having to build that much data in
      // memory. The inner block closes both files before a store opens them.
      QFile f(juste);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QVERIFY(f.resize(TailleMaxDocument));
      QFile g(trop);
      QVERIFY(g.open(QIODevice::WriteOnly));
      // One byte over is refused while the exact size is accepted further down, so the limit
      // itself is still allowed.
      QVERIFY(g.resize(TailleMaxDocument + 1));
    }
    // Silent mode hides the message but not the outcome: the caller still gets -1.
    QCOMPARE(ajoutFic(3, trop, true), -1);
    QCOMPARE(rep.nombre(), 0);
    QCOMPARE(ajoutFic(3, trop, false), -1);
    QCOMPARE(rep.textes(),
             QStringList{QStringLiteral("La taille de ce fichier est trop importante")});
    QCOMPARE(ajoutFicAo(3, trop, false, false), -1);
    QCOMPARE(rep.nombre(), 2);
    {
      // While the settings window is shown (its bulk copy), big files are skipped quietly.
      QWidget parametres;
      // The stores find the settings window by this object name and by its being shown, so both
      // are set here. The widget dies with the block, and the later store runs without it. The
      // count stays at 2 although silencieux is false.
      parametres.setObjectName(QStringLiteral("FormParametres"));
      parametres.show();
      QCOMPARE(ajoutFic(3, trop, false), -1);
      QCOMPARE(ajoutFicAo(3, trop, false, false), -1);
      QCOMPARE(rep.nombre(), 2);
    }
    const qint64 n = ajoutFic(3, juste, false);
    QVERIFY2(n > 0, qPrintable(rep.textes().join(QLatin1Char('|'))));
    // LENGTH is worked out by the server, so the stored size is checked apart from the fetch that
    // follows.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT LENGTH(Contenu) FROM Documents WHERE Num = ?"), {n})
                 .toLongLong(),
             TailleMaxDocument);
    const QString copie = recupFicDocument(int(n), QStringLiteral("juste.bin"));
    QCOMPARE(QFileInfo(copie).size(), TailleMaxDocument);
  }

  // Long names, replacement in place, command-line copies that never ask.
  void documentsOffre() {
    Support::Environnement env;
    ModeBlob m;
    QVERIFY2(m.base.ouverte(), m.base.erreur());
    Systeme::RepondeurEnregistreur rep;
    const QString d1 = env.nouveauDossier(QStringLiteral("a")),
                  d2 = env.nouveauDossier(QStringLiteral("b"));
    // 47 letters and the 4 characters of ".pdf" make 51, long enough for the store to shorten the
    // name. It keeps the last 30 characters, 26 letters and the extension, behind "PJ ", which
    // makes 33.
    const QString long51 = QString(47, QLatin1Char('n')) + QStringLiteral(".pdf");
    QCOMPARE(long51.size(), 51);
    QVERIFY(ajoutFicAo(4, ecrire(d1, long51, "l")) > 0);
    QVERIFY(ajoutFicAo(4, d1 + QLatin1Char('/') + long51) > 0);
    // Both stores added a row, under equal short names: no question was asked and no row was
    // replaced.
    QCOMPARE(noms(QStringLiteral("DocumentsAo"), QStringLiteral("NumAo"), 4),
             QStringList({QStringLiteral("PJ ") + long51.right(30),
                          QStringLiteral("PJ ") + long51.right(30)}));

    const qint64 n = ajoutFicAo(5, ecrire(d1, QStringLiteral("fiche.doc"), "v1"));
    QVERIFY(n > 0);
    // Answers are queued before the call that asks. 2 declines: the result is 0 and the contents
    // stay "v1".
    rep.repondre({2});
    QCOMPARE(ajoutFicAo(5, ecrire(d2, QStringLiteral("fiche.doc"), "v2")), 0);
    QVERIFY(rep.dernier().startsWith(QStringLiteral("Un fichier du même nom existe déjà")));
    QCOMPARE(contenuDe(QStringLiteral("DocumentsAo"), n), QByteArray("v1"));
    // 1 accepts. The result is the number of the first row, so the replacement rewrites that row
    // and does not delete it and insert another.
    rep.repondre({1});
    QCOMPARE(ajoutFicAo(5, d2 + QStringLiteral("/fiche.doc")), n);
    QCOMPARE(contenuDe(QStringLiteral("DocumentsAo"), n), QByteArray("v2"));
    // Silent: replaced only when asked to.
    rep.vider();
    // With silencieux true nobody can be asked, so remplacer decides alone: false leaves "v2" and
    // gives 0, true on the next line writes "v3" into the same row.
    QCOMPARE(ajoutFicAo(5, ecrire(d1, QStringLiteral("fiche.doc"), "v3"), true, false), 0);
    QCOMPARE(ajoutFicAo(5, d1 + QStringLiteral("/fiche.doc"), true, true), n);
    QCOMPARE(contenuDe(QStringLiteral("DocumentsAo"), n), QByteArray("v3"));
    // The hidden copy keeps the stored one without a question.
    principale().Argument = QStringLiteral("Auto");
    // The "Auto" argument outranks remplacer, which is true here: the result is 0 and "v3"
    // remains.
    QCOMPARE(ajoutFicAo(5, ecrire(d2, QStringLiteral("fiche.doc"), "v4"), false, true), 0);
    QCOMPARE(contenuDe(QStringLiteral("DocumentsAo"), n), QByteArray("v3"));
    QCOMPARE(rep.nombre(), 0);
    QVERIFY(QFileInfo::exists(FichierTempsRequetes()));
    // Stores are timed in this file. Only the fixed middle of the line is looked for, since what
    // surrounds it changes from run to run.
    QVERIFY(lire(FichierTempsRequetes()).contains(" : Ajout fichier fiche.doc sur MySQL : "));
  }

  // A mail part's file goes once its row is written, and only then.
  void partiesDeMail() {
    Support::Environnement env;
    ModeBlob m;
    QVERIFY2(m.base.ouverte(), m.base.erreur());
    Systeme::RepondeurEnregistreur rep;
    const QString d = env.nouveauDossier(QStringLiteral("m"));
    const QString p1 = ecrire(d, QStringLiteral("piece.txt"), "un");
    const qint64 n = ajoutPjMail(9, p1);
    QVERIFY(n > 0);
    QVERIFY(!QFileInfo::exists(p1));
    // The path is the same as p1, but the first store deleted that file, so it has to be written
    // afresh.
    const QString p2 = ecrire(d, QStringLiteral("piece.txt"), "deux");
    // Not replacing gives 0 and no row is written, so the file must survive; the next store uses
    // it again, this time with replacement.
    QCOMPARE(ajoutPjMail(9, p2, true, false), 0);
    QVERIFY(QFileInfo::exists(p2));
    QCOMPARE(ajoutPjMail(9, p2, true, true), n);
    QVERIFY(!QFileInfo::exists(p2));
    QCOMPARE(contenuDe(QStringLiteral("PjMails"), n), QByteArray("deux"));
    // The raw mail read back as bytes.
    QVERIFY(ajoutPjMail(9, ecrire(d, QStringLiteral("<cle@x>.eml"), "From: a\r\n\r\ncorps")) > 0);
    // The mail was stored as "<cle@x>.eml" and is asked for without the extension.
    QCOMPARE(lireEml(9, QStringLiteral("<cle@x>")).toByteArray(),
             QByteArray("From: a\r\n\r\ncorps"));
    // A mail that is not there gives a valid value holding no bytes, so a caller has to test for
    // emptiness and not for validity.
    const QVariant rien = lireEml(9, QStringLiteral("autre"));
    QVERIFY(rien.isValid());
    QVERIFY(rien.toByteArray().isEmpty());
    QCOMPARE(rep.nombre(), 0);
    // Fetching a part into the caller's folder.
    const QString dest = env.nouveauDossier(QStringLiteral("dest"));
    // The row is found by its number, and the name given is only that of the copy: piece.txt comes
    // out as copie.txt.
    QCOMPARE(recupPjMail(int(n), QStringLiteral("copie.txt"), dest),
             dest + QStringLiteral("/copie.txt"));
    QCOMPARE(lire(dest + QStringLiteral("/copie.txt")), QByteArray("deux"));
  }

  // Without the blob tables (SQLite) nothing is written and no source file is lost.
  void echecsSansPerte() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur rep;
    const QString d = env.nouveauDossier(QStringLiteral("m"));
    const QString p = ecrire(d, QStringLiteral("piece.txt"), "un");
    // silencieux and remplacer are both false here, the loudest case, and the file must still be
    // there afterwards.
    QCOMPARE(ajoutPjMail(9, p, false, false), -1);
    QVERIFY(QFileInfo::exists(p));
    QCOMPARE(ajoutFic(9, p), -1);
    // The company store and the offer store word this failure differently, "chargement" and
    // "remontée", so each text is checked in full.
    QCOMPARE(rep.dernier(),
             QStringLiteral("Erreur de chargement du fichier depuis la base de données..."));
    QCOMPARE(ajoutFicAo(9, p), -1);
    QCOMPARE(rep.dernier(),
             QStringLiteral("Erreur de remontée du fichier depuis la base de données..."));
    // A failed read gives an empty path and a message, whereas a row that is merely absent gives
    // an empty path in silence. The offer store's different text came in between, so the message
    // checked next has to be a new one.
    QCOMPARE(recupFicDocument(1, QStringLiteral("piece.txt")), QString());
    QCOMPARE(rep.dernier(),
             QStringLiteral("Erreur de chargement du fichier depuis la base de données..."));
    QVERIFY(QFileInfo::exists(p));
  }

  // A write the server refuses: told (except in the hidden copy), and a mail part's file kept.
  void ecritureRefusee() {
    Support::Environnement env;
    ModeBlob m;
    QVERIFY2(m.base.ouverte(), m.base.erreur());
    // Narrowing the column makes the server itself refuse the write, after the checks made by the
    // store functions have passed.
    for (const char *table : {"Documents", "DocumentsAo", "PjMails"})
      QVERIFY(QSqlQuery(m.base.connexion())
                  .exec(QStringLiteral("ALTER TABLE %1 MODIFY NomDocument VARCHAR(40) NOT NULL")
                            .arg(QLatin1String(table))));
    Systeme::RepondeurEnregistreur rep;
    const QString d = env.nouveauDossier(QStringLiteral("m"));
    // 45 letters and ".txt" make 49 characters: too many for the 40 of the column, yet the offer
    // store does not shorten them, or its 33-character form would have fitted.
    const QString nom = QString(45, QLatin1Char('n')) + QStringLiteral(".txt");
    const QString p = ecrire(d, nom, "x");
    const QString refus = QStringLiteral("Problème lors de la remontée de ce fichier.");
    // Company 1 exists in this base, so the refusal comes from the column and not from a deleted
    // company.
    QCOMPARE(ajoutFic(1, p), -1);
    QCOMPARE(rep.textes(), QStringList{refus});
    QCOMPARE(ajoutFicAo(1, p), -1);
    QCOMPARE(rep.nombre(), 2);
    QCOMPARE(ajoutPjMail(1, p, false, false), -1);
    QCOMPARE(rep.textes(), QStringList({refus, refus, refus}));
    QVERIFY(QFileInfo::exists(p));
    // Silent: the count stays at 3, but the result is still -1 and the file is kept.
    QCOMPARE(ajoutPjMail(1, p, true, true), -1);
    QCOMPARE(rep.nombre(), 3);
    QVERIFY(QFileInfo::exists(p));
    // From here the messages stop even though silencieux is false; the -1 remains the only sign of
    // the failure.
    principale().Argument = QStringLiteral("Auto");
    QCOMPARE(ajoutFic(1, p), -1);
    QCOMPARE(ajoutFicAo(1, p), -1);
    QCOMPARE(rep.nombre(), 3);
    // The refused writes left no partial row behind.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Documents WHERE NumSoc = 1")).toInt(),
             0);
  }

  // Copies stay in their folder whatever the stored name; a missing row deletes an old copy.
  void recuperation() {
    Support::Environnement env;
    ModeBlob m;
    QVERIFY2(m.base.ouverte(), m.base.erreur());
    Systeme::RepondeurEnregistreur rep;
    const QString temp = Plateforme::DossierTemp();
    // A number of 0 or an empty name designates no document, and both give an empty path.
    QCOMPARE(recupFicDocument(0, QStringLiteral("x")), QString());
    QCOMPARE(recupFicDocument(3, QString()), QString());
    const QString nomHostile = QStringLiteral("../../evasion.txt");
    // The row is inserted directly, because a store takes the name from a real file and could not
    // plant one containing "../".
    const qint64 n = Sql::inserer(QStringLiteral("Documents"),
                                  {{"NumSoc", 5},
                                   {"DateCreation", QDateTime(QDate(2026, 3, 1), QTime(9, 0))},
                                   {"NomDocument", nomHostile},
                                   {"Contenu", QByteArray("secret")},
                                   {"Utilisateur", "x"}});
    QVERIFY(n > 0);
    const QString copie = recupFicDocument(int(n), nomHostile);
    QVERIFY(!copie.isEmpty());
    QCOMPARE(QFileInfo(copie).absolutePath(), QFileInfo(temp).absoluteFilePath());
    QCOMPARE(lire(copie), QByteArray("secret"));
    // With a temporary folder /x/y/tmp, absolutePath gives /x/y and the path tested is
    // /x/evasion.txt, exactly where the stored name would lead from that folder.
    QVERIFY(!QFileInfo::exists(QFileInfo(temp).absolutePath() + QStringLiteral("/../evasion.txt")));
    // Looking up by company and name has to turn the stored name into the same local one as
    // looking up by number.
    QCOMPARE(recupFicSociete(5, nomHostile), copie);
    // An apostrophe in the name is found.
    const QString d = env.nouveauDossier(QStringLiteral("a"));
    const qint64 n2 = ajoutFic(5, ecrire(d, QStringLiteral("l'été.odt"), "été"));
    QCOMPARE(lire(recupFicDocument(int(n2), QStringLiteral("l'été.odt"))), QByteArray("été"));
    // A company another station deleted takes no document: told with a company's words.
    Sql::supprimer(QStringLiteral("Societes"), Filtre(QStringLiteral("Num = 6")));
    // ModeBlob created company 6, so only the deletion just above can explain the refusal.
    QCOMPARE(ajoutFic(6, ecrire(d, QStringLiteral("tard.odt"), "x")), -1);
    QCOMPARE(rep.dernier(),
             QStringLiteral("Cette société a été supprimée par un autre utilisateur"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Documents WHERE NumSoc = 6")).toInt(),
             0);
    rep.vider();
    // No row: empty, no message, the earlier copy of that name gone.
    const QString ancienne = ecrire(temp, QStringLiteral("vieux.txt"), "ancien");
    QCOMPARE(recupFicDocument(999, QStringLiteral("vieux.txt")), QString());
    QVERIFY(!QFileInfo::exists(ancienne));
    QCOMPARE(rep.nombre(), 0);
    QVERIFY(lire(FichierTempsRequetes()).contains(" : Chargement fichier à ouvrir l'été.odt : "));
  }

  void colonnes() {
    Support::Environnement env;
    const QString f = Plateforme::DossierTemp() + QStringLiteral("/col.bin");
    // The single 'b' stands at index 16384, the first byte of the second half of 32768, so a copy
    // that loses, repeats or swaps a half does not compare equal.
    QByteArray octets(32768, 'a');
    octets[16384] = 'b';
    QVERIFY(BlobModule::BlobVersFichier(BlobModule::ColonneDe(octets), f));
    QCOMPARE(lire(f), octets);
    // A given size above the threshold: exactly that many bytes.
    QVERIFY(BlobModule::BlobVersFichier(BlobModule::ColonneDe(octets), f, 20000, 100));
    // 20000 is above the threshold of 100, so the copy stops there and drops the last 12768 bytes.
    // The 'b' at 16384 is still within the part kept.
    QCOMPARE(lire(f), octets.left(20000));
    // Long text: one byte per character in the Western code page.
    QVERIFY(BlobModule::BlobVersFichier(BlobModule::ColonneDe(QStringLiteral("été €")), f));
    // Five characters give five bytes: é is E9 and € is 80. The escape \xE9 ends at the t because
    // t is not a hexadecimal digit; a letter from a to f there would be read as part of it.
    QCOMPARE(lire(f), QByteArray("\xE9t\xE9 \x80"));
    int erreur = 0;
    QString description;
    // A whole number is neither bytes nor long text, so the result is a null array and the reason
    // comes back through the two pointers.
    QVERIFY(BlobModule::BlobVersOctets(BlobModule::ColonneDe(QVariant(12)), &erreur, &description)
                .isNull());
    QCOMPARE(erreur, 1001);
    QCOMPARE(description, QStringLiteral("Field doesn't support GetChunk method."));
    QCOMPARE(BlobModule::BlobVersOctets(BlobModule::ColonneDe(octets), &erreur), octets);
    // erreur still held 1001 from the call before, so this shows that a success sets it back to 0.
    QCOMPARE(erreur, 0);
  }

  // The same checks run once for each engine in the shared list; moteurCourant gives the one of
  // the current row.
  void modeDossier_data() { Support::moteurs_data(); }
  void modeDossier() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // Folders are named by a letter prefix and the number, S12 for a company and AO3 for an offer,
    // so equal numbers of the two kinds do not meet.
    QCOMPARE(PiecesJointes::DossierSociete(12), base.dossier() + QStringLiteral("/PJ/S12"));
    QCOMPARE(PiecesJointes::DossierAO(3), base.dossier() + QStringLiteral("/PJ/AO3"));
    QCOMPARE(PiecesJointes::FichierEMail(44),
             base.dossier() + QStringLiteral("/PJ/Emails/EMail44.eml"));
    const QString src = env.nouveauDossier(QStringLiteral("src"));
    const QString dossier = PiecesJointes::DossierSociete(12);
    const QString copie =
        PiecesJointes::CopierDansDossier(ecrire(src, QStringLiteral("devis.pdf"), "v1"), dossier);
    QCOMPARE(copie, dossier + QStringLiteral("/devis.pdf"));
    // In a folder a second file of the same name overwrites the first, where the base would have
    // given it a numbered name.
    PiecesJointes::CopierDansDossier(ecrire(src, QStringLiteral("devis.pdf"), "v2"), dossier);
    QCOMPARE(lire(copie), QByteArray("v2"));
    // Names starting with a dot are not listed, which is why the folder counts as empty at the end
    // although this file was never removed.
    ecrire(dossier, QStringLiteral(".cache"), "h");
    QCOMPARE(PiecesJointes::DocumentsDuDossier(dossier), QStringList{QStringLiteral("devis.pdf")});
    // A name cannot reach outside the folder.
    const QString voisin =
        ecrire(base.dossier() + QStringLiteral("/PJ"), QStringLiteral("Log.txt"), "j");
    // The neighbouring file does exist, so the false comes from the name being rejected and not
    // from there being nothing to delete.
    QVERIFY(!PiecesJointes::SupprimerDuDossier(dossier, QStringLiteral("../Log.txt")));
    QVERIFY(QFileInfo::exists(voisin));
    QVERIFY(PiecesJointes::SupprimerDuDossier(dossier, QStringLiteral("devis.pdf")));
    QVERIFY(PiecesJointes::DocumentsDuDossier(dossier).isEmpty());
  }

  // Without a window: the outcome comes back with its message and nothing is shown; the
  // replace question goes to the caller's callback, and without one the stored row stays.
  void sansFenetre() {
    Support::Environnement env;
    ModeBlob m;
    QVERIFY2(m.base.ouverte(), m.base.erreur());
    Systeme::RepondeurEnregistreur rep;
    const QString d1 = env.nouveauDossier(QStringLiteral("a")),
                  d2 = env.nouveauDossier(QStringLiteral("b"));
    // The functions are called here without the helpers above, so the message stays in the
    // returned avis, and the recorder has to be at 0 at the end.
    const qint64 n = AjoutFicAoODBC(5, ecrire(d1, QStringLiteral("fiche.doc"), "v1")).valeur;
    QVERIFY(n > 0);
    const QString v2 = ecrire(d2, QStringLiteral("fiche.doc"), "v2");
    // No callback is passed, so the question has nobody to go to; the answer is taken as no and
    // the result is 0.
    QCOMPARE(AjoutFicAoODBC(5, v2).valeur, 0);
    QCOMPARE(contenuDe(QStringLiteral("DocumentsAo"), n), QByteArray("v1"));
    QStringList demandes;
    // Returning true accepts the replacement. The question is collected as it passes, and the list
    // compared below shows that it was asked once.
    const Systeme::AvisValeur<qint64> r =
        AjoutFicAoODBC(5, v2, false, false, [&demandes](const QString &t) {
          demandes << t;
          return true;
        });
    QCOMPARE(r.valeur, n);
    QVERIFY(r.avis.ok);
    QCOMPARE(demandes,
             QStringList{QStringLiteral("Un fichier du même nom existe déjà dans la "
                                        "destination. Confirmez-vous son remplacement ?")});
    QCOMPARE(contenuDe(QStringLiteral("DocumentsAo"), n), QByteArray("v2"));
    // A refusal: -1 and the sentence for the window; the hidden copy has nothing to tell.
    Sql::supprimer(QStringLiteral("Societes"), Filtre(QStringLiteral("Num = 6")));
    const QString tard = ecrire(d1, QStringLiteral("tard.odt"), "x");
    Systeme::AvisValeur<qint64> refus = AjoutFicODBC(6, tard);
    QCOMPARE(refus.valeur, qint64(-1));
    QVERIFY(!refus.avis.ok);
    QCOMPARE(refus.avis.message,
             QStringLiteral("Cette société a été supprimée par un autre utilisateur"));
    principale().Argument = QStringLiteral("Auto");
    // The value is -1 as before, but the message is empty: a caller has to judge by the value,
    // since an empty message does not mean success.
    refus = AjoutFicODBC(6, tard);
    QCOMPARE(refus.valeur, qint64(-1));
    QVERIFY(refus.avis.message.isEmpty());
    QCOMPARE(rep.nombre(), 0);
  }

  void repriseLocale() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    QStringList statut;
    // The callback holds a reference to the local list, so it has to be unlinked before the slot
    // returns.
    LiensFenetre::liens().afficherInfo = [&statut](const QString &t) { statut << t; };
    RepriseFichiersODBC();
    LiensFenetre::Delier();
    // On SQLite the first copy has nothing to move: there is no line per company, just the closing
    // one.
    QCOMPARE(statut, QStringList{QStringLiteral("Reprise fichiers Terminée")});
  }

  void repriseMySQL() {
    Support::Environnement env;
    ModeBlob m(false);
    QVERIFY2(m.base.ouverte(), m.base.erreur());
    Systeme::RepondeurEnregistreur rep;
    // Here the base chooses the numbers, and inserer returns them for the folders and the expected
    // status lines.
    const qint64 s1 = Sql::inserer(QStringLiteral("Societes"), {{"RaisonSociale", "Alpha"}});
    const qint64 s2 = Sql::inserer(QStringLiteral("Societes"), {{"RaisonSociale", "Beta"}});
    ecrire(PiecesJointes::DossierSociete(s1), QStringLiteral("contrat.pdf"), "c");
    // This file is not copied: the list expected below holds contrat.pdf alone.
    ecrire(PiecesJointes::DossierSociete(s1), QStringLiteral("a.txt"), "court");
    QStringList statut;
    LiensFenetre::liens().afficherInfo = [&statut](const QString &t) { statut << t; };
    RepriseFichiersODBC();
    QCOMPARE(noms(QStringLiteral("Documents"), QStringLiteral("NumSoc"), int(s1)),
             QStringList{QStringLiteral("contrat.pdf")});
    // Each company has its line, in order of number, even Beta, for which no file was written.
    QCOMPARE(statut, QStringList({QStringLiteral("Enreg No %1").arg(s1),
                                  QStringLiteral("Enreg No %1").arg(s2),
                                  QStringLiteral("Reprise fichiers Terminée")}));
    // Again: nothing new.
    RepriseFichiersODBC();
    LiensFenetre::Delier();
    // The second pass found the same contents under the same name and added nothing, so the copy
    // can be run again.
    QCOMPARE(noms(QStringLiteral("Documents"), QStringLiteral("NumSoc"), int(s1)).size(), 1);
    QCOMPARE(rep.nombre(), 0);
  }
};

// QTEST_MAIN creates a full QApplication, which the QWidget shown in limiteDeTaille needs; the
// guiless variant would not do.
QTEST_MAIN(TstPiecesJointes)
#include "tst_piecesjointes.moc"
