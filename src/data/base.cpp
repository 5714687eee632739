#include "data/base.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QThread>
#include <QTimer>
#include <atomic>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/partage.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/changements.h"
#include "data/collation.h"
#include "data/connexion.h"
#include "data/echececriture.h"
#include "data/journalbase.h"
#include "data/ouverturebase.h"
#include "data/postesbase.h"
#include "data/schema.h"
#include "data/transactionexclusive.h"

namespace Fonctionnel {

Operation<bool(const QString &)> QuestionOuvertureTardive("Fonctionnel::QuestionOuvertureTardive");
Operation<void(const QString &)> AnnonceOuvertureTardive("Fonctionnel::AnnonceOuvertureTardive");

namespace {

const QString kNom = QStringLiteral("tamsrow_base");
const QString kSqlite = QStringLiteral("QSQLITE");
const QString kMySQL = QStringLiteral("QMYSQL");

// SQLite's own codes for a base that another copy holds (the "in use" and "cannot lock" cases).
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteCantOpen = 14;
bool g_journalAReduire = false;  // a write failed for lack of space

QString g_injecte;          // tests: connection used as the shared handle
bool g_repliLocal = false;  // the MySQL road fell back to the local base
bool g_lectureSeule = false;
bool g_avertiLectureSeule = false;
int g_delaiLocal = 2000;
int g_delaiMySQL = 200;
int g_delaiOccupe = 5000;  // SQLite busy timeout
// The shared MySQL connection was opened after a check of the server's certificate: the driver
// does not reconnect it by itself, a connection lost is opened (and checked) again.
bool g_mysqlVerifie = false;
QElapsedTimer g_derniereUtilisation;
// A verified connection idle this long is tried before it is handed out.
qint64 g_inactiviteMs = 30000;
const QString g_mdpBase = QStringLiteral("560284931570");
const QString g_mdpConnexion = QStringLiteral("560284");
std::atomic<int> g_compteurSepare{0};

QString fichierBaseLocale() {
  return principale().Chemin + QStringLiteral("/Quelvar.dat");
}

void attendre(int ms) {
  if (ms <= 0) return;
  QThread::msleep(ms);
}

// The named shared connection, reset to `pilote` (a connection of another engine is dropped).
QSqlDatabase preparer(const QString &pilote) {
  {
    QSqlDatabase db = QSqlDatabase::database(kNom, false);
    if (db.isValid() && db.driverName() == pilote) {
      db.close();
      return db;
    }
  }
  if (QSqlDatabase::contains(kNom)) QSqlDatabase::removeDatabase(kNom);
  return QSqlDatabase::addDatabase(pilote, kNom);
}

struct Echec {
  int code = 0;
  QString description;
  QString refusTLS;  // the check of the server's certificate refused it: why, in French
  QString injoignable;  // the check found no server answering: why, in French
};

// Opens the local file; read-write opens prove they can write (another copy holding the write
// lock, a write-protected file or folder all count as failures of that open).
bool ouvrirSqlite(const QString &fichier, bool lectureSeule, Echec *echec) {
  if (!QFileInfo(fichier).isFile()) {
    echec->code = kSqliteCantOpen;
    echec->description = QStringLiteral("Fichier introuvable : ") + fichier;
    return false;
  }
  QSqlDatabase db = preparer(kSqlite);
  db.setDatabaseName(fichier);
  QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(g_delaiOccupe);
  if (lectureSeule) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
  db.setConnectOptions(options);
  auto rater = [&](const QSqlError &e) {
    echec->code = e.nativeErrorCode().toInt();
    echec->description = e.text();
    db.close();
    return false;
  };
  if (!db.open()) return rater(db.lastError());
  QSqlQuery q(db);
  // Lists read tens of thousands of rows in index order (the company tree): SQLite's 2 MB
  // page cache would send most of those reads back to the file. 32 MB holds the companies
  // and contacts of a large base.
  q.exec(QStringLiteral("PRAGMA cache_size=-32768"));
  if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) return rater(q.lastError());
  if (!lectureSeule) {
    const QFileInfo info(fichier);
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable()) {
      echec->code = 8;
      echec->description = QStringLiteral("Fichier protégé en écriture : ") + fichier;
      db.close();
      return false;
    }
    // A base that another copy is writing to is writable: only a refusal to write counts.
    if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
      q.exec(QStringLiteral("ROLLBACK"));
    } else {
      const int code = q.lastError().nativeErrorCode().toInt();
      if (code != kSqliteBusy && code != kSqliteLocked) return rater(q.lastError());
    }
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // With WAL, NORMAL keeps the base sound and spares a disk flush on every statement.
    q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // When the log is copied back into the base follows the room left on its disk (every
    // connection's, journalbase.h); once copied back, it keeps no more than this disk spares.
    const QStorageInfo disque(info.absolutePath());
    q.exec(QStringLiteral("PRAGMA journal_size_limit=%1")
               .arg(BornePour(disque.isValid() ? disque.bytesAvailable() : -1).octetsGardes));
  }
  q.finish();
  // Indexes ordered by an older comparison of texts are rebuilt (or read as they are).
  Collation::preparer(db, !lectureSeule);
  Collation::suivreParLesFils(db);
  return true;
}

bool ouvrirMySQL(Echec *echec) {
  const Systeme::ParametresMySQL p = Systeme::LireParametresMySQL(principale().ODBCconnexion);
  QSqlDatabase db = preparer(kMySQL);
  Systeme::AppliquerParametresMySQL(db, p);
  static QStringList dejaSignales;
  if (!p.ignores.isEmpty() && p.ignores != dejaSignales) {
    // Said once: these SSL settings are kept but the MySQL driver here cannot apply them.
    dejaSignales = p.ignores;
    QStringList cles;
    for (const QString &i : p.ignores) cles << i.section(QLatin1Char('='), 0, 0);
    Systeme::LogError(QStringLiteral("OuvrirBase"), 0,
                      QStringLiteral("Options SSL conservées mais non appliquées : ") +
                          cles.join(QStringLiteral(", ")));
  }
  // A verified connection: the driver connects only once the certificate passed.
  Systeme::ServeurVerifie vu;
  const Systeme::Avis verifie = Systeme::VerifierServeur(p, &vu);
  g_mysqlVerifie = p.tls.demandee();
  if (!verifie) {
    // A server that does not answer is lost, as for the driver; one that answers with a
    // certificate the check refuses is refused.
    (vu.injoignable ? echec->injoignable : echec->refusTLS) = verifie.message;
    echec->description = verifie.message;
    return false;
  }
  QString refus;
  if (Systeme::OuvrirPiloteVerifie(db, p.tls, &refus)) {
    g_derniereUtilisation.start();
    return true;
  }
  if (!refus.isEmpty()) {
    echec->refusTLS = refus;
    echec->description = refus;
    return false;
  }
  const QSqlError e = db.lastError();
  echec->code = e.nativeErrorCode().toInt();
  echec->description = e.text();
  return false;
}

// Whether the verified shared connection still reaches its server: tried after a pause only
// (a server restarted, or one that closed an idle connection, answers no).
bool toujoursOuverte(QSqlDatabase &db) {
  const bool recente =
      g_derniereUtilisation.isValid() && g_derniereUtilisation.elapsed() < g_inactiviteMs;
  g_derniereUtilisation.start();
  if (recente) return true;
  QSqlQuery q(db);
  if (q.exec(QStringLiteral("DO 1"))) return true;
  Systeme::LogError(QStringLiteral("OuvrirBase"), q.lastError().nativeErrorCode().toInt(),
                    QStringLiteral("Connexion MySQL perdue, ouverte à nouveau : ") +
                        q.lastError().text());
  return false;
}

// Attachments folder of the MySQL road -> base folder: "(MySQL)" and a final "/pj" go.
void reecrireChemin() {
  QString pj = principale().ODBCcheminPJ;
  if (pj.isEmpty()) return;
  pj.replace(QLatin1Char('\\'), QLatin1Char('/'));
  pj.remove(QStringLiteral("(MySQL)"));
  while (pj.endsWith(QLatin1Char('/')) && pj.size() > 1) pj.chop(1);
  if (pj.endsWith(QLatin1String("/pj"), Qt::CaseInsensitive)) pj.chop(3);
  principale().Chemin = pj;
}

// What an opening tells the user, in order. Each sentence is held until the next one comes (then
// it is told through the notice) or the opening ends (then it is the outcome's message), so the
// last one shows with the outcome. Without a notice (an opening at a later query) it goes
// through the operations the shell binds, else to the error log, and the question answers no.
struct RecitOuverture {
  Systeme::Question question;
  Systeme::Annonce annonce;
  Systeme::Avis avis;

  void annoncer(const QString &texte) const {
    if (annonce)
      annonce(texte);
    else if (AnnonceOuvertureTardive)
      AnnonceOuvertureTardive(texte);
    else
      Systeme::LogError(QStringLiteral("OuvrirBase"), 0, texte);
  }
  void dire(bool ok, const QString &texte) {
    if (!avis.message.isEmpty()) annoncer(avis.message);
    avis = {ok, texte};
  }
  bool demander(const QString &texte) {
    if (!avis.message.isEmpty()) annoncer(avis.message);
    avis = {};
    if (!question && QuestionOuvertureTardive) return QuestionOuvertureTardive(texte);
    if (!question) {
      Systeme::LogError(QStringLiteral("OuvrirBase"), 0,
                        texte + QStringLiteral(" (pas de fenêtre pour répondre : non)"));
      return false;
    }
    return question(texte);
  }
};

bool avertirLectureSeule(RecitOuverture &recit) {
  if (g_avertiLectureSeule) return false;
  g_avertiLectureSeule = true;
  Systeme::LogError(QStringLiteral("OuvrirBase"), 0,
                    QStringLiteral("Base ouverte en lecture seule : ") + fichierBaseLocale());
  // The cause when it is the rights: the base is another account's of this computer.
  const QString raison = Partage::RaisonLectureSeule(principale().Chemin, fichierBaseLocale());
  recit.dire(
      true,
      raison.isEmpty()
          ? QStringLiteral("La base de données n'a pu être ouverte qu'en lecture seule : les "
                           "modifications ne pourront pas être enregistrées. Fermez les autres "
                           "copies du logiciel ou vérifiez vos droits sur le dossier de la base "
                           "puis relancez le logiciel.")
          : QStringLiteral("La base de données n'a pu être ouverte qu'en lecture seule : les "
                           "modifications ne pourront pas être enregistrées. ") +
                raison);
  return true;
}

QSqlDatabase ouvrirLocal(RecitOuverture &recit);

QSqlDatabase ouvrirBaseInterne(RecitOuverture &recit);

// Local opening: the logoff marker, the read-write open, the read-only retry, the messages.
QSqlDatabase ouvrirLocal(RecitOuverture &recit) {
  Principale &p = principale();
  if (QFileInfo::exists(p.Chemin + QStringLiteral("/logoff.txt"))) {
    p.Terminer = true;
    return QSqlDatabase();
  }
  const bool synchro = !p.BaseSynchro.isEmpty() && p.ModeSynchro;
  const QString fichier = synchro ? p.BaseSynchro : fichierBaseLocale();
  // A base another computer holds open is refused: the copies of one computer only share a
  // local base safely (data/postesbase.h).
  if (!synchro && QFileInfo::exists(fichier)) {
    const QString autre = PostesBase::AutreOrdinateur(p.Chemin);
    if (!autre.isEmpty()) {
      Systeme::LogError(QStringLiteral("OuvrirBase"), 0, PostesBase::MessageRefus(autre));
      recit.dire(false, PostesBase::MessageRefus(autre));
      PostesBase::Retirer();
      p.Terminer = true;
      return QSqlDatabase();
    }
  }
  Echec echec;
  if (ouvrirSqlite(fichier, false, &echec)) {
    g_lectureSeule = false;
    g_avertiLectureSeule = false;
    Changements::Ouverture(QSqlDatabase::database(kNom, false));
    return QSqlDatabase::database(kNom, false);
  }
  attendre(g_delaiLocal);
  echec = Echec();
  if (ouvrirSqlite(fichierBaseLocale(), true, &echec)) {
    g_lectureSeule = true;
    avertirLectureSeule(recit);
    return QSqlDatabase::database(kNom, false);
  }
  if (QSqlDatabase::contains(kNom)) QSqlDatabase::database(kNom, false).close();
  Systeme::LogError(QStringLiteral("OuvrirBase"), echec.code, echec.description);
  if (echec.code != kSqliteBusy && echec.code != kSqliteLocked) {
    // The cause when it is the rights: the base is another account's of this computer.
    const QString raison = Partage::RaisonLectureSeule(p.Chemin, fichierBaseLocale());
    recit.dire(false, p.Caption +
                          QStringLiteral(" ne parviens pas à lire le fichier de base de "
                                         "données. Vérifier votre accès au dossier "
                                         "partagé puis relancer le logiciel") +
                          (raison.isEmpty() ? QString() : QStringLiteral(". ") + raison));
    p.Terminer = true;
    return QSqlDatabase();
  }
  recit.dire(false, QStringLiteral(
                        "Un problème est survenu lors de l'ouverture de la base de données : ") +
                        echec.description);
  const QString local = Plateforme::DossierTamsrowV5();
  if (QDir::cleanPath(p.Chemin) != QDir::cleanPath(local)) {
    if (recit.demander(QStringLiteral("Souhaitez-vous vous connecter à la base locale ?"))) {
      p.Chemin = local;
      return ouvrirBaseInterne(recit);
    }
  }
  p.Terminer = true;
  return QSqlDatabase();
}

// A shared base made before one of its text columns was widened (the postcodes) takes the
// schema's width at its first opening by this program; an account that may not change the
// tables leaves it as it was, with a line in the log (the server then refuses a longer value,
// which the card and the imports say).
void elargirUneFois(QSqlDatabase db) {
  static QSet<QString> faites;
  const QString cle = db.hostName() + u'|' + QString::number(db.port()) + u'|' + db.databaseName();
  if (faites.contains(cle)) return;
  faites.insert(cle);
  QString erreur;
  if (!Schema::elargirColonnes(db, &erreur))
    Systeme::LogError(
        QStringLiteral("OuvrirBase"), 0,
        QStringLiteral("Colonnes non élargies à la largeur du programme : ") + erreur);
}

QSqlDatabase ouvrirBaseInterne(RecitOuverture &recit) {
  // The shared handle belongs to the thread that made it: another thread gets no base (a
  // worker reads on a connection of its own, Fonctionnel::GetDbConnection). Asked from there,
  // Qt would hand back a closed handle, which this function would take for a lost base and
  // open again under the owner's feet.
  if (QCoreApplication::instance() &&
      QThread::currentThread() != QCoreApplication::instance()->thread()) {
    qWarning("OuvrirBase : la base partagée est demandée hors du fil qui la tient");
    return QSqlDatabase();
  }
  Principale &p = principale();
  if (p.Terminer) {
    // A program on its way out opens nothing again; while its base is still open (an end by
    // the watchdog or a restart, before the base is closed) the editing windows may still
    // write what they hold.
    QSqlDatabase db = QSqlDatabase::database(g_injecte.isEmpty() ? kNom : g_injecte, false);
    return db.isOpen() ? db : QSqlDatabase();
  }
  if (!g_injecte.isEmpty()) {
    QSqlDatabase db = QSqlDatabase::database(g_injecte, false);
    return db.isOpen() ? db : QSqlDatabase();
  }
  if (ModeODBC()) {
    {
      QSqlDatabase db = QSqlDatabase::database(kNom, false);
      if (db.isOpen() && db.driverName() == kMySQL && g_mysqlVerifie && !toujoursOuverte(db))
        db.close();
      if (db.isOpen() && (db.driverName() == kMySQL || g_repliLocal)) {
        reecrireChemin();
        return db;
      }
    }
    g_repliLocal = false;
    Echec echec;
    bool ouvert = ouvrirMySQL(&echec);
    // A certificate refused now is refused in a moment too.
    if (!ouvert && echec.refusTLS.isEmpty()) {
      QCoreApplication::processEvents();
      attendre(g_delaiMySQL);
      echec = Echec();
      ouvert = ouvrirMySQL(&echec);
    }
    if (!ouvert) {
      Systeme::LogError(QStringLiteral("OuvrirBase"), echec.code, echec.description);
      // The server lost after the start: said once for the outage, as its failed statements.
      bool dire = true;
      if (!recit.annonce && echec.refusTLS.isEmpty()) {
        Sql::NoterPerte();
        dire = Sql::DirePerte();
      }
      if (dire)
        recit.dire(false, !echec.refusTLS.isEmpty()     ? echec.refusTLS
                          : !echec.injoignable.isEmpty() ? echec.injoignable
                            : QStringLiteral(" Problème de connexion à la base de données MySQL "
                                             "(%1). Veuillez réessayer plus tard")
                                  .arg(echec.code));
      if (!p.Visible) {
        p.Terminer = true;
        return QSqlDatabase();
      }
      if (!QFileInfo::exists(fichierBaseLocale())) return QSqlDatabase();
      QSqlDatabase db = ouvrirLocal(recit);
      g_repliLocal = db.isOpen();
      return db;
    }
    reecrireChemin();
    elargirUneFois(QSqlDatabase::database(kNom, false));
    Changements::Ouverture(QSqlDatabase::database(kNom, false));
    return QSqlDatabase::database(kNom, false);
  }
  {
    QSqlDatabase db = QSqlDatabase::database(kNom, false);
    if (db.isOpen() && db.driverName() == kSqlite) {
      PostesBase::Entretenir();
      return db;
    }
  }
  return ouvrirLocal(recit);
}

}  // namespace

QSqlDatabase OuvrirBase() {
  // No window asked for this opening: what it says goes through the later-opening operations.
  RecitOuverture recit;
  QSqlDatabase db = ouvrirBaseInterne(recit);
  if (!recit.avis.message.isEmpty()) recit.annoncer(recit.avis.message);
  return db;
}

Systeme::AvisValeur<QSqlDatabase> DemarrerBase(const Systeme::Question &baseLocale,
                                               const Systeme::Annonce &annonce) {
  RecitOuverture recit{baseLocale, annonce, {}};
  QSqlDatabase db = ouvrirBaseInterne(recit);
  recit.avis.ok = db.isOpen();
  return {db, recit.avis};
}

QSqlDatabase BaseOuverte() {
  if (principale().Terminer) return QSqlDatabase();
  QSqlDatabase db = QSqlDatabase::database(g_injecte.isEmpty() ? kNom : g_injecte, false);
  return db.isOpen() ? db : QSqlDatabase();
}

bool ModeODBC() {
  if (!g_injecte.isEmpty())
    return Schema::moteurDe(QSqlDatabase::database(g_injecte, false)) == Schema::Moteur::MySQL;
  if (principale().ODBCconnexion.isEmpty()) return false;
  return QFileInfo::exists(Systeme::FichierConnexionODBC());
}

qint64 MaxNum(const QString &table) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!re.match(table).hasMatch()) return -1;
  QSqlDatabase db = OuvrirBase();
  if (!db.isOpen()) return -1;
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("SELECT MAX(Num) FROM ") + table) || !q.next()) {
    Systeme::LogError(QStringLiteral("MaxNum"), q.lastError().nativeErrorCode().toInt(),
                      q.lastError().text());
    return -1;
  }
  if (q.value(0).isNull()) return -1;
  return q.value(0).toLongLong();
}

bool TableExiste(const QString &table) {
  QSqlDatabase db = OuvrirBase();
  if (!db.isOpen()) return false;
  const QStringList noms = db.tables(QSql::Tables);
  for (const QString &n : noms)
    if (n.compare(table, Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool ServeurDistant(QString *hote, int *port, Systeme::VerificationTLS *tls) {
  if (!ModeODBC()) return false;
  const QSqlDatabase db = QSqlDatabase::database(g_injecte.isEmpty() ? kNom : g_injecte, false);
  if (!db.isValid() || db.driverName() != kMySQL) return false;
  Systeme::VerificationTLS v;
  if (g_injecte.isEmpty() && g_mysqlVerifie)
    v = Systeme::LireParametresMySQL(principale().ODBCconnexion).tls;
  const QString h = db.hostName();
  const bool socketLocal = h.isEmpty() ||
                           h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
                           db.connectOptions().contains(QLatin1String("UNIX_SOCKET"));
  // The check speaks TCP to the server whatever the driver does.
  if (socketLocal && !v.demandee()) return false;
  *hote = h.isEmpty() ? QStringLiteral("localhost") : h;
  *port = db.port() > 0 ? db.port() : 3306;
  *tls = v;
  return true;
}

QSqlDatabase RouvrirBase() {
  // The idle pause forgotten: the verified connection is tried before it is handed out.
  g_derniereUtilisation.invalidate();
  return OuvrirBase();
}

bool ReduireJournal() {
  auto *app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) return false;
  QSqlDatabase db = QSqlDatabase::database(g_injecte.isEmpty() ? kNom : g_injecte, false);
  if (!db.isValid() || !db.isOpen() || db.driverName() != QLatin1String("QSQLITE")) return false;
  if (g_lectureSeule || Sql::EnTransaction(db)) return false;
  // A copy the worker is making would hold the log: this fold waits for it.
  AttendreCopieJournal();
  QSqlQuery q(db);
  // No wait for another copy still reading: while this checkpoint waited, every other copy's
  // writes would wait behind it and fail after their own delay. Its pages are copied all the
  // same; the log is cut next time (or by journal_size_limit).
  q.exec(QStringLiteral("PRAGMA busy_timeout=0"));
  // Its row: busy (another copy reading), pages in the log, pages copied.
  const bool lu = q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && q.next();
  const QSqlError echec = q.lastError();
  const bool vide = lu && q.value(0).toInt() == 0;
  q.finish();
  q.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(g_delaiOccupe));
  if (!lu) {
    Systeme::LogError(QStringLiteral("ReduireJournal"), echec.nativeErrorCode().toInt(),
                      echec.text());
    return false;
  }
  if (vide) g_journalAReduire = false;
  return vide;
}

void ReduireJournalPlusTard() {
  auto *app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) {
    ReduireJournal();
    return;
  }
  QTimer::singleShot(0, app, [] { ReduireJournal(); });
}

void ReduireJournalApresDisquePlein() {
  g_journalAReduire = true;
  ReduireJournal();
}

void ReduireJournalSiDemande() {
  if (g_journalAReduire) ReduireJournal();
}

void FermerBase() {
  // The other copies that keep the base open would keep the log as large as it grew.
  ReduireJournal();
  AttendreCopieJournal();
  if (QSqlDatabase::contains(kNom)) QSqlDatabase::database(kNom, false).close();
  PostesBase::Retirer();
  g_repliLocal = false;
  g_lectureSeule = false;
}

bool BaseEnLectureSeule() {
  return g_lectureSeule && QSqlDatabase::database(kNom, false).isOpen();
}

// Shared settings of their own; SQLite never asks for them.
QString MotDePasseBaseLocale() {
  return principale().Public.value(QStringLiteral("MotDePasseBaseLocale"), g_mdpBase).toString();
}
QString MotDePasseConnexionLocale() {
  return principale()
      .Public.value(QStringLiteral("MotDePasseConnexionLocale"), g_mdpConnexion)
      .toString();
}
void DefinirMotsDePasseBase(const QString &base, const QString &connexion) {
  principale().Public.insert(QStringLiteral("MotDePasseBaseLocale"), base);
  principale().Public.insert(QStringLiteral("MotDePasseConnexionLocale"), connexion);
}

void UtiliserConnexion(const QString &nomConnexion) {
  g_injecte = nomConnexion;
  // The shared handle of a test: its statements are the program's.
  if (!nomConnexion.isEmpty()) {
    const QSqlDatabase db = QSqlDatabase::database(nomConnexion, false);
    if (db.isOpen() && db.driverName() == kSqlite) Collation::suivreParLesFils(db);
  }
}

void DefinirInactiviteVerifiee(int ms) {
  g_inactiviteMs = ms;
}

void DefinirDelais(int localMs, int mysqlMs) {
  g_delaiLocal = localMs;
  g_delaiMySQL = mysqlMs;
  // Tests shorten the lock wait along with the retries.
  g_delaiOccupe = localMs >= 2000 ? 5000 : qMax(50, localMs);
}

// --- the separate connection ---------------------------------------------------------------

ConnexionSeparee::ConnexionSeparee(const QString &nomConnexion) : m_nom(nomConnexion) {}

ConnexionSeparee::~ConnexionSeparee() {
  if (QSqlDatabase::contains(m_nom)) {
    QSqlDatabase::database(m_nom, false).close();
    QSqlDatabase::removeDatabase(m_nom);
  }
}

QSqlDatabase ConnexionSeparee::base() const {
  return QSqlDatabase::database(m_nom, false);
}

bool ConnexionSeparee::estMySQL() const {
  return Schema::moteurDe(base()) == Schema::Moteur::MySQL;
}

bool ConnexionSeparee::ouvrir() {
  QSqlDatabase db = base();
  if (!db.isValid()) return false;
  if (db.isOpen()) return true;
  if (!estMySQL() && !QFileInfo(db.databaseName()).isFile()) {
    Systeme::LogError(QStringLiteral("GetDbConnection"), kSqliteCantOpen,
                      QStringLiteral("Fichier base de données introuvable : ") + db.databaseName());
    return false;
  }
  m_refusTLS.clear();
  if (estMySQL()) {
    const Systeme::Avis verifie = Systeme::VerifierServeurMySQL(db.hostName(), db.port(), m_tls);
    if (!verifie) {
      m_refusTLS = verifie.message;
      return false;
    }
  }
  if (Systeme::OuvrirPiloteVerifie(db, m_tls, &m_refusTLS)) {
    if (!estMySQL()) {
      QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
      Collation::preparer(db,
                          !db.connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY")));
      Collation::suivreParLesFils(db);
    }
    return true;
  }
  if (!m_refusTLS.isEmpty()) return false;
  const QSqlError e = db.lastError();
  Systeme::LogError(QStringLiteral("GetDbConnection"), e.nativeErrorCode().toInt(),
                    e.nativeErrorCode() + QLatin1Char(':') + e.text());
  return false;
}

std::unique_ptr<ConnexionSeparee> GetDbConnection() {
  Principale &p = principale();
  if (p.Terminer) return nullptr;
  const QString nom = QStringLiteral("tamsrow_separee_%1").arg(++g_compteurSepare);
  if (!g_injecte.isEmpty()) {
    // Cloned by name: a worker thread may ask for its own connection too.
    if (!QSqlDatabase::contains(g_injecte)) return nullptr;
    QSqlDatabase::cloneDatabase(g_injecte, nom);
    return std::make_unique<ConnexionSeparee>(nom);
  }
  if (ModeODBC()) {
    if (p.ODBCconnexion.split(QLatin1Char(';')).size() < 7) {
      Systeme::LogError(QStringLiteral("GetDbConnection"), 9,
                        QStringLiteral("9:Texte de connexion incomplet"));
      return nullptr;
    }
    const Systeme::ParametresMySQL mp = Systeme::LireParametresMySQL(p.ODBCconnexion);
    QSqlDatabase db = QSqlDatabase::addDatabase(kMySQL, nom);
    Systeme::AppliquerParametresMySQL(db, mp);
    auto c = std::make_unique<ConnexionSeparee>(nom);
    c->verifierServeur(mp.tls);
    return c;
  }
  if (QFileInfo::exists(p.Chemin + QStringLiteral("/logoff.txt"))) {
    p.Terminer = true;
    return nullptr;
  }
  QString fichier = fichierBaseLocale();
  if (!p.BaseSynchro.isEmpty() && p.ModeSynchro) {
    // Told in the log only: the shared handle, which opens the same file, has told the user.
    if (!QFileInfo::exists(p.BaseSynchro))
      Systeme::LogError(QStringLiteral("GetDbConnection"), kSqliteCantOpen,
                        QStringLiteral("Fichier base de données introuvable : ") + p.BaseSynchro);
    fichier = p.BaseSynchro;
  }
  QSqlDatabase db = QSqlDatabase::addDatabase(kSqlite, nom);
  db.setDatabaseName(fichier);
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(g_delaiOccupe));
  return std::make_unique<ConnexionSeparee>(nom);
}

QString ChaineConnexionSeparee(const QString &texte) {
  const QStringList items = texte.split(QLatin1Char(';'));
  if (items.size() < 7) return QString();
  const bool port = texte.contains(QLatin1String("PORT="));
  auto valeur = [&](int i) {
    if (i >= items.size()) return QString();
    const QString &it = items.at(i);
    const int eg = it.indexOf(QLatin1Char('='));
    return eg < 0 ? it : it.mid(eg + 1);
  };
  const int d = port ? 1 : 0;
  QString s = QStringLiteral("driver={") + valeur(1) + QStringLiteral("};server=") + valeur(2);
  if (port) s += QStringLiteral(";port=") + valeur(3);
  s += QStringLiteral(";uid=") + valeur(4 + d) + QStringLiteral(";pwd=") + valeur(5 + d) +
       QStringLiteral(";database=") + valeur(3 + d) + QStringLiteral(";option=") + valeur(6 + d);
  static const char *const cles[] = {
      "DSN=",    "SSLCA=",   "SSLCAPATH=", "SSLCERT=",    "SSLCIPHER=",  "SSLKEY=",
      "RSAKEY=", "SSLMODE=", "SSLVERIFY=", "NO_TLS_1_0=", "NO_TLS_1_1=", "NO_TLS_1_2="};
  static const char *const noms[] = {"dsn",       "sslca",      "sslcap",     "sslcert",
                                     "sslcipher", "sslkey",     "rsakey",     "sslmode",
                                     "sslverify", "no_tls_1_0", "no_tls_1_1", "no_tls_1_2"};
  QString valeurs[12];
  for (int i = 7 + d; i < items.size(); ++i) {
    const QString &it = items.at(i);
    for (int k = 0; k < 12; ++k) {
      if (it.contains(QLatin1String(cles[k]))) valeurs[k] = valeur(i);
    }
  }
  for (int k = 0; k < 12; ++k) {
    const bool drapeau = k >= 8;
    if (drapeau ? valeurs[k] == QLatin1String("1") : !valeurs[k].isEmpty())
      s += QLatin1Char(';') + QLatin1String(noms[k]) + QLatin1Char('=') + valeurs[k];
  }
  return s;
}

}  // namespace Fonctionnel

namespace Systeme {

bool LireDateTexte(const QString &texte, QDate *date) {
  const QString t = texte.trimmed();
  if (texte.size() <= 5 || !TraitementChaines::EstDate(texte)) return false;
  const QLocale &fr = Horloge::localeFr();
  QDate d;
  static const char *const formatsAnnee4[] = {"d/M/yyyy",   "d-M-yyyy",        "d.M.yyyy",
                                              "yyyy-M-d",   "yyyy/M/d",        "d MMMM yyyy",
                                              "d MMM yyyy", "dddd d MMMM yyyy"};
  static const char *const formatsAnnee2[] = {"d/M/yy", "d-M-yy", "d.M.yy"};
  const QString jourSeul = t.section(QLatin1Char(' '), 0, 0);
  for (const QString &essai : {t, jourSeul}) {
    for (const char *f : formatsAnnee4) {
      d = fr.toDate(essai, QLatin1String(f));
      if (d.isValid()) break;
    }
    if (!d.isValid()) {
      for (const char *f : formatsAnnee2) {
        d = fr.toDate(essai, QLatin1String(f));
        if (d.isValid()) {
          // Two-digit years: 00-29 are this century, 30-99 the last one.
          if (d.year() < 1930) d = d.addYears(100);
          break;
        }
      }
    }
    if (!d.isValid()) {
      d = fr.toDate(essai, QStringLiteral("d MMMM"));
      if (d.isValid()) d = QDate(Horloge::aujourdhui().year(), d.month(), d.day());
    }
    if (d.isValid()) break;
  }
  if (!d.isValid()) {
    static const char *const formatsDateHeure[] = {"d/M/yyyy H:mm", "d/M/yyyy H:mm:ss",
                                                   "yyyy-M-d H:mm:ss", "yyyy-M-dTH:mm:ss"};
    for (const char *f : formatsDateHeure) {
      const QDateTime dt = fr.toDateTime(t, QLatin1String(f));
      if (dt.isValid()) {
        d = dt.date();
        break;
      }
    }
  }
  if (!d.isValid()) return false;
  if (date) *date = d;
  return true;
}

QString DateSQL(const QDate &date) {
  if (!date.isValid()) return Horloge::aujourdhui().toString(QStringLiteral("MM/dd/yyyy"));
  return Fonctionnel::ModeODBC() ? date.toString(QStringLiteral("MM/dd/yyyy"))
                                 : date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString DateSQL(const QString &texte) {
  QDate d;
  if (!LireDateTexte(texte, &d))
    return Horloge::aujourdhui().toString(QStringLiteral("MM/dd/yyyy"));
  return DateSQL(d);
}

}  // namespace Systeme
