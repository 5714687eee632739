#include "data/echececriture.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QStorageInfo>
#include <atomic>
#include <initializer_list>

#include "common/journal.h"
#include "data/droits.h"
#include "data/journalbase.h"

namespace Sql {

namespace {

thread_local QSqlError t_derniereErreur;

// The native code of a gate's refusal: no engine gives it.
constexpr char kCodeSansDroits[] = "tamsrow-sans-droits";

// The outage under way, whether it was told, and how many began (any thread may note them).
std::atomic<bool> g_perte{false};
std::atomic<bool> g_perteDite{false};
std::atomic<int> g_pertes{0};

// SQLite primary result codes (an extended code keeps its primary one in its low byte).
constexpr int kSqliteBusy = 5, kSqliteLocked = 6, kSqliteReadOnly = 8, kSqliteIoErr = 10,
              kSqliteFull = 13;

bool contientUn(const QString &texte, std::initializer_list<const char *> morceaux) {
  for (const char *m : morceaux)
    if (texte.contains(QLatin1String(m), Qt::CaseInsensitive)) return true;
  return false;
}

// Whether the disk of an open local base has no room left: SQLite names an I/O error where the
// system refused to write for want of space (its log growing at a commit), and the full disk
// is the cause to tell.
bool disqueLocalPlein() {
  for (const QString &nom : QSqlDatabase::connectionNames()) {
    const QSqlDatabase db = QSqlDatabase::database(nom, false);
    if (!db.isValid() || !db.isOpen() || db.driverName() != QLatin1String("QSQLITE")) continue;
    if (DisquePlein(db.databaseName())) return true;
  }
  return false;
}

CauseEchec causeMySQL(int code, const QString &texte) {
  switch (code) {
    case 1205:  // lock wait timeout
    case 1213:  // deadlock
    case 1099:  // table locked for reading
    case 1100:  // table not locked
      return CauseEchec::Occupee;
    case 1021:  // disk full
    case 1114:  // the table is full
      return CauseEchec::DisquePlein;
    case 2002:
    case 2003:  // cannot connect
    case 2006:  // server has gone away
    case 2013:  // lost connection during query
    case 2055:  // lost connection (system error)
    case 1053:  // server shutdown in progress
    case 1152:  // aborted connection
    case 1927:  // connection was killed
      return CauseEchec::Connexion;
    case 1290:  // --read-only
    case 1792:  // read-only transaction
    case 1036:  // table opened read-only
    case 1044:
    case 1045:
    case 1142:
    case 1143:  // access denied
      return CauseEchec::LectureSeule;
    default:
      break;
  }
  // "Error writing file ... (Errcode: 28 "No space left on device")" and its siblings.
  if (contientUn(texte, {"No space left", "Errcode: 28", "errno: 28", "error 28"}))
    return CauseEchec::DisquePlein;
  return CauseEchec::Autre;
}

CauseEchec causeSQLite(int code) {
  switch (code & 0xff) {
    case kSqliteBusy:
    case kSqliteLocked:
      return CauseEchec::Occupee;
    case kSqliteFull:
      return CauseEchec::DisquePlein;
    case kSqliteIoErr:
      return disqueLocalPlein() ? CauseEchec::DisquePlein : CauseEchec::EntreeSortie;
    case kSqliteReadOnly:
      return CauseEchec::LectureSeule;
    default:
      return CauseEchec::Autre;
  }
}

// Errors that carry no number (a commit's, the driver's own) are read from their text.
CauseEchec causeTexte(const QString &texte) {
  if (contientUn(texte, {"database is locked", "database table is locked", "lock wait timeout",
                         "deadlock"}))
    return CauseEchec::Occupee;
  if (contientUn(texte, {"database or disk is full", "disk full", "No space left", "table is full",
                         "Errcode: 28"}))
    return CauseEchec::DisquePlein;
  // Over TLS a connection whose server went away ends in an error of the TLS layer.
  if (contientUn(texte, {"server has gone away", "Lost connection", "connection was killed",
                         "Can't connect", "server shutdown", "unexpected eof",
                         "Connection reset by peer", "Broken pipe"}))
    return CauseEchec::Connexion;
  if (contientUn(texte, {"Driver not loaded", "Pas de base ouverte", "Database not open"}))
    return CauseEchec::Fermee;
  if (contientUn(texte, {"disk I/O error"}))
    return disqueLocalPlein() ? CauseEchec::DisquePlein : CauseEchec::EntreeSortie;
  if (contientUn(texte, {"readonly database", "read-only", "read only"}))
    return CauseEchec::LectureSeule;
  return CauseEchec::Autre;
}

}  // namespace

CauseEchec Cause(const QSqlError &erreur) {
  if (!erreur.isValid()) return CauseEchec::Aucune;
  if (erreur.nativeErrorCode() == QLatin1String(kCodeSansDroits)) return CauseEchec::SansDroits;
  const QString texte = erreur.databaseText() + QLatin1Char(' ') + erreur.driverText();
  bool numero = false;
  const int code = erreur.nativeErrorCode().toInt(&numero);
  CauseEchec c = CauseEchec::Autre;
  if (numero && code != 0) {
    // The MySQL driver names itself at the head of its texts ("QMYSQL: ", "QMYSQL3: ").
    if (erreur.driverText().startsWith(QLatin1String("QMYSQL")))
      c = causeMySQL(code, texte);
    else
      c = causeSQLite(code);
  }
  return c == CauseEchec::Autre ? causeTexte(texte) : c;
}

namespace {

QString raisonDe(CauseEchec cause, const QSqlError &erreur) {
  switch (cause) {
    case CauseEchec::Aucune:
      return QString();
    case CauseEchec::Occupee:
      return QStringLiteral("la base est occupée par un autre poste, réessayez");
    case CauseEchec::DisquePlein:
      return QStringLiteral("le disque est plein : rien n'a été enregistré");
    case CauseEchec::Connexion:
      return QStringLiteral("la connexion au serveur est perdue");
    case CauseEchec::Fermee:
      return QStringLiteral("la base n'est pas ouverte");
    case CauseEchec::EntreeSortie:
      return QStringLiteral("le disque n'a pas pu être lu ou écrit : rien n'a été enregistré");
    case CauseEchec::LectureSeule:
      return QStringLiteral(
          "la base n'accepte pas d'écriture de ce poste (lecture seule ou droits du compte) : "
          "rien n'a été enregistré");
    case CauseEchec::SansDroits:
      return Fonctionnel::TexteSansDroits();
    case CauseEchec::Autre:
      break;
  }
  const QString detail = erreur.databaseText().trimmed().isEmpty()
                             ? erreur.text().trimmed()
                             : erreur.databaseText().trimmed();
  return detail.isEmpty() ? QStringLiteral("erreur de la base de données")
                          : QStringLiteral("erreur de la base de données (%1)").arg(detail);
}

}  // namespace

QString RaisonEchec(const QSqlError &erreur) {
  return raisonDe(Cause(erreur), erreur);
}

bool DisquePlein(const QString &chemin) {
  constexpr qint64 kPlaceMinimale = 1 << 20;
  // The nearest folder that exists stands on the same disk as what is not made yet.
  QFileInfo f(chemin);
  while (!f.exists() && !f.isRoot() && f.absolutePath() != f.absoluteFilePath())
    f = QFileInfo(f.absolutePath());
  const QStorageInfo disque(f.isDir() ? f.absoluteFilePath() : f.absolutePath());
  return disque.isValid() && disque.isReady() && disque.bytesAvailable() < kPlaceMinimale;
}

QString RaisonEchecFichier(const QSqlError &erreur, const QString &dossier) {
  const CauseEchec cause = Cause(erreur);
  return raisonDe(
      cause != CauseEchec::DisquePlein && DisquePlein(dossier) ? CauseEchec::DisquePlein : cause,
      erreur);
}

QSqlError ErreurBaseFermee() {
  return QSqlError(QStringLiteral("Pas de base ouverte"), QString(), QSqlError::ConnectionError);
}

QSqlError ErreurSansDroits() {
  return QSqlError(QString(), Fonctionnel::TexteSansDroits(), QSqlError::UnknownError,
                   QLatin1String(kCodeSansDroits));
}

QSqlError DerniereErreur() {
  return t_derniereErreur;
}

void NoterErreur(const QSqlError &erreur) {
  t_derniereErreur = erreur;
  if (erreur.type() == QSqlError::NoError) return;
  const CauseEchec c = Cause(erreur);
  if (c == CauseEchec::Connexion) NoterPerte();
  // The local base's log may be what fills the disk: emptied, a later write finds room.
  if (c == CauseEchec::DisquePlein) Fonctionnel::ReduireJournalApresDisquePlein();
}

void JournaliserEchec(const QString &lieu, const QSqlError &erreur, const QString &sql) {
  NoterErreur(erreur);
  Systeme::LogError(lieu, erreur.nativeErrorCode().toInt(),
                    erreur.text() + QStringLiteral(" [") + sql.simplified() + QLatin1Char(']'));
}

QString MessageEchec(const QString &debut) {
  return MessageEchec(debut, t_derniereErreur);
}

QString MessageEchec(const QString &debut, const QSqlError &erreur) {
  if (Cause(erreur) == CauseEchec::SansDroits) return Fonctionnel::TexteSansDroits();
  const QString raison = RaisonEchec(erreur);
  return raison.isEmpty() ? debut + QLatin1Char('.')
                          : debut + QStringLiteral(" : ") + raison + QLatin1Char('.');
}

bool ServeurPerdu() {
  return g_perte.load();
}

void NoterPerte() {
  if (g_perte.exchange(true)) return;
  g_perteDite = false;
  ++g_pertes;
  Systeme::LogError(QStringLiteral("Sql.ServeurPerdu"), 0,
                    QStringLiteral("Connexion au serveur perdue"));
}

void ServeurRepond() {
  if (!g_perte.exchange(false)) return;
  Systeme::LogError(QStringLiteral("Sql.ServeurPerdu"), 0,
                    QStringLiteral("Le serveur répond de nouveau"));
}

int Pertes() {
  return g_pertes.load();
}

bool ADire(const QSqlError &erreur) {
  const CauseEchec c = Cause(erreur);
  if (c == CauseEchec::Connexion) {
    NoterPerte();
    return DirePerte();
  }
  if (c == CauseEchec::Fermee && g_perte.load()) return DirePerte();
  return true;
}

bool DirePerte() {
  if (!g_perte.load()) return true;
  return !g_perteDite.exchange(true);
}

QString MessageADire(const QString &debut, const QSqlError &erreur) {
  return ADire(erreur) ? MessageEchec(debut, erreur) : QString();
}

QString MessageADire(const QString &debut) {
  const QSqlError erreur = t_derniereErreur;
  return MessageADire(debut, erreur);
}

}  // namespace Sql
