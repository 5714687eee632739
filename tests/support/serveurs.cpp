/*
 * Gives each test its own corner of the SMTP, POP3, FTP and HTTP servers by reading and writing
 * files in their control folders; no socket is opened here. The base constructor finds the server
 * from the environment, then the derived constructor creates an account, a box or a prefix there.
 * Test calls drop further files or read back what the server stored. The first failure is kept in
 * m_erreur and turns disponible() false for the rest of the object's life. Clean-up depends on
 * present() instead, so a helper that failed halfway still removes what it made.
 */
#include "support/serveurs.h"

#include <sys/types.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>
#include <atomic>

namespace Support {

namespace {

// Id128 gives 32 lowercase hexadecimal digits without dashes, so `longueur` counts up to 32. The
// 13th digit is the UUID version and does not vary: 12 digits are all random, 16 hold 15 random
// ones at most.
QString texteAleatoire(int longueur) {
  return QUuid::createUuid().toString(QUuid::Id128).left(longueur);
}

// Control files appear whole: the servers never read a half-written one.
bool ecrireFichier(const QString &chemin, const QByteArray &donnees) {
  // QSaveFile does not create folders, so the parents come first. A failure here shows up as a
  // failed open just below.
  QDir().mkpath(QFileInfo(chemin).absolutePath());
  QSaveFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) return false;
  // The result of write() needs no test: QSaveFile remembers a write error, and commit() then
  // returns false and leaves the target as it was.
  f.write(donnees);
  return f.commit();
}

// A file that cannot be opened reads as empty, the same as an empty file. The port readers rely on
// this: an empty text converts to 0.
QByteArray lireFichier(const QString &chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A missing or malformed file gives an empty object, whose fields then read as empty strings and
// arrays.
QJsonObject lireJson(const QString &chemin) {
  return QJsonDocument::fromJson(lireFichier(chemin)).object();
}

// The finished records of a folder (*.json), in name order, which is arrival order.
QStringList enregistrements(const QString &dossier) {
  return QDir(dossier).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
}

// A relative path that stays inside its folder.
bool cheminSur(const QString &chemin) {
  // The tests need the cleaned form: "a/../b" becomes "b" and is accepted, while "a/../../b"
  // becomes "../b" and is refused. A name such as "..b" is an ordinary one and passes.
  const QString propre = QDir::cleanPath(chemin);
  return !propre.isEmpty() && !QDir::isAbsolutePath(propre) && propre != QLatin1String("..") &&
         !propre.startsWith(QLatin1String("../"));
}

// Writes an array of [name, value] pairs rather than an object, which would lose the order of the
// headers and keep one value for a repeated name.
QJsonArray versJson(const EntetesHttp &entetes) {
  QJsonArray tableau;
  for (const auto &[nom, valeur] : entetes)
    tableau.append(QJsonArray{QString::fromLatin1(nom), QString::fromLatin1(valeur)});
  return tableau;
}

// The HTTP server hands headers over as Latin-1 text, byte for byte.
EntetesHttp depuisJson(const QJsonArray &tableau) {
  EntetesHttp entetes;
  for (const QJsonValue &v : tableau) {
    // An entry that is not a pair does not stop the reading: its absent parts become empty byte
    // arrays.
    const QJsonArray paire = v.toArray();
    entetes.append({paire.at(0).toString().toLatin1(), paire.at(1).toString().toLatin1()});
  }
  return entetes;
}

}  // namespace

// --- ServeurDeTest ---

ServeurDeTest::ServeurDeTest(const char *variable, const char *nom) {
  // With `variable` "SMTP" the names read are TAMSROW_TEST_SMTP_HOST, _PORT and _DIR.
  const QString base = QStringLiteral("TAMSROW_TEST_") + QLatin1String(variable);
  m_hote = qEnvironmentVariable(qPrintable(base + QStringLiteral("_HOST")));
  // An unset or non-numeric port gives 0, which the test below treats as a missing server.
  m_port = qEnvironmentVariableIntValue(qPrintable(base + QStringLiteral("_PORT")));
  m_dossier = qEnvironmentVariable(qPrintable(base + QStringLiteral("_DIR")));
  if (m_hote.isEmpty() || m_port <= 0 || m_dossier.isEmpty())
    echouer(QStringLiteral("Serveur %1 de test absent : lancer les tests par ./test "
                           "(%2_HOST/PORT/DIR non définis)")
                .arg(QLatin1String(nom), base));
  else if (!QFileInfo(m_dossier).isDir())
    echouer(QStringLiteral("Serveur %1 de test arrêté : dossier %2 absent")
                .arg(QLatin1String(nom), m_dossier));
  else
    m_present = true;
}

// Kept as UTF-8 bytes so that erreur() can return a plain pointer into the object for QVERIFY2.
void ServeurDeTest::echouer(const QString &message) {
  if (m_erreur.isEmpty()) m_erreur = message.toUtf8();
}

// Letters and digits alone, so the result fits unescaped in a domain, a file name and a URL path.
QString ServeurDeTest::identifiantUnique() {
  return QLatin1Char('t') + texteAleatoire(12);
}

// --- ServeurSmtp ---

ServeurSmtp::ServeurSmtp() : ServeurDeTest("SMTP", "SMTP") {
  // One identifier serves as both account and domain: "t0123456789ab" gives the domain
  // "t0123456789ab.test".
  const QString id = identifiantUnique();
  m_domaine = id + QStringLiteral(".test");
  m_compte = id;
  m_motDePasse = texteAleatoire(16);
  // The names are set before this return, so the accessors have values even without a server, but
  // nothing is written.
  if (!disponible()) return;
  if (!ecrireFichier(dossierControle() + QStringLiteral("/comptes/") + m_compte,
                     m_motDePasse.toUtf8()))
    echouer(
        QStringLiteral("Compte SMTP de test impossible à créer dans %1").arg(dossierControle()));
}

ServeurSmtp::~ServeurSmtp() {
  // Tests present(), not disponible(): an error recorded later must not leave the account and its
  // boxes behind.
  if (!present()) return;
  QFile::remove(dossierControle() + QStringLiteral("/comptes/") + m_compte);
  QDir(dossierControle() + QStringLiteral("/boites/d_") + m_domaine).removeRecursively();
  QDir(dossierControle() + QStringLiteral("/boites/c_") + m_compte).removeRecursively();
}

QString ServeurSmtp::url() const {
  return QStringLiteral("smtp://%1:%2").arg(m_hote).arg(m_port);
}

// The file is read again at each call; trimmed() drops the line end, and an absent file gives 0.
int ServeurSmtp::portTls() const {
  return lireFichier(dossierControle() + QStringLiteral("/port_tls")).trimmed().toInt();
}

int ServeurSmtp::portStartTls() const {
  return lireFichier(dossierControle() + QStringLiteral("/port_starttls")).trimmed().toInt();
}

QString ServeurSmtp::certificat() const {
  return dossierControle() + QStringLiteral("/tls/certificat.pem");
}

QString ServeurSmtp::adresse(const QString &nom) const {
  return nom + QLatin1Char('@') + m_domaine;
}

QString ServeurSmtp::adresseRefusee() const {
  return adresse(QStringLiteral("refuse"));
}

QList<MessageRecu> ServeurSmtp::messagesRecus() const {
  // A message both addressed to the domain and sent with the account is in both boxes
  // under one name: keep it once.
  QMap<QString, QString> fichiers;
  // Both boxes feed one map keyed by file name, so a name found twice ends with its c_ path, and
  // the two lists merge into a single name order.
  for (const QString &boite : {QStringLiteral("d_") + m_domaine, QStringLiteral("c_") + m_compte}) {
    const QString dossier = dossierControle() + QStringLiteral("/boites/") + boite;
    for (const QString &nom : enregistrements(dossier))
      fichiers.insert(nom, dossier + QLatin1Char('/') + nom);
  }
  QList<MessageRecu> messages;
  // Iterating a QMap yields its values in key order, here the paths sorted by file name.
  for (const QString &chemin : fichiers) {
    const QJsonObject enveloppe = lireJson(chemin);
    MessageRecu m;
    m.expediteur = enveloppe.value(QStringLiteral("de")).toString();
    for (const QJsonValue &a : enveloppe.value(QStringLiteral("a")).toArray())
      m.destinataires.append(a.toString());
    m.compte = enveloppe.value(QStringLiteral("compte")).toString();
    // The envelope names its data file, which lies in the same box. A file that cannot be read
    // leaves `donnees` empty without an error.
    m.donnees = lireFichier(QFileInfo(chemin).absolutePath() + QLatin1Char('/') +
                            enveloppe.value(QStringLiteral("eml")).toString());
    messages.append(m);
  }
  return messages;
}

// --- BoitePop3 ---

BoitePop3::BoitePop3() : ServeurDeTest("POP3", "POP3") {
  m_utilisateur = identifiantUnique();
  m_motDePasse = texteAleatoire(16);
  if (!disponible()) return;
  m_uid = qEnvironmentVariableIntValue("TAMSROW_TEST_POP3_UID");
  m_gid = qEnvironmentVariableIntValue("TAMSROW_TEST_POP3_GID");
  // The mail processes run as TAMSROW_TEST_POP3_UID: the box must be theirs.
  const QString home = dossierControle() + QStringLiteral("/boites/") + m_utilisateur;
  // Each level is listed, parents first, although mkpath could make them in one go: the folders it
  // created on the way would not get the chown below.
  for (const QString &dossier :
       {home, maildir(), maildir() + QStringLiteral("/new"), maildir() + QStringLiteral("/cur"),
        maildir() + QStringLiteral("/tmp")}) {
    // Only root can give files away, so chown is tried for root alone; for another user the
    // folders keep the owner of the test process.
    if (!QDir().mkpath(dossier) ||
        (::geteuid() == 0 && ::chown(QFile::encodeName(dossier).constData(), m_uid, m_gid) != 0)) {
      echouer(QStringLiteral("Boîte POP3 de test impossible à créer : %1").arg(dossier));
      // Leaves before the account file is written, so no login exists for an incomplete box.
      return;
    }
  }
  // One "user:{PLAIN}password" line. Both parts are letters and digits, so neither can hold the
  // ':' that separates the fields.
  const QByteArray ligne = m_utilisateur.toUtf8() + ":{PLAIN}" + m_motDePasse.toUtf8() + '\n';
  if (!ecrireFichier(dossierControle() + QStringLiteral("/comptes/") + m_utilisateur, ligne))
    echouer(
        QStringLiteral("Compte POP3 de test impossible à créer dans %1").arg(dossierControle()));
}

BoitePop3::~BoitePop3() {
  if (!present()) return;
  QFile::remove(dossierControle() + QStringLiteral("/comptes/") + m_utilisateur);
  QDir(dossierControle() + QStringLiteral("/boites/") + m_utilisateur).removeRecursively();
}

QString BoitePop3::url() const {
  return QStringLiteral("pop3://%1:%2").arg(m_hote).arg(m_port);
}

int BoitePop3::portTls() const {
  return lireFichier(dossierControle() + QStringLiteral("/port_tls")).trimmed().toInt();
}

QString BoitePop3::certificat() const {
  return dossierControle() + QStringLiteral("/tls/certificat.pem");
}

QString BoitePop3::maildir() const {
  return dossierControle() + QStringLiteral("/boites/") + m_utilisateur +
         QStringLiteral("/Maildir");
}

bool BoitePop3::deposer(const QByteArray &eml) {
  if (!disponible()) return false;
  // Maildir names start with the delivery time, which orders the messages: keep it
  // strictly increasing within this process.
  static std::atomic<qint64> dernier{0};
  // Milliseconds scaled to microseconds, which leaves 1000 values for deliveries within one
  // millisecond. 1700000000123 ms becomes 1700000000123000, then 1700000000123001 for the next
  // one.
  qint64 maintenant = QDateTime::currentMSecsSinceEpoch() * 1000;
  qint64 precedent = dernier.load();
  // When another thread changes `dernier` first, the exchange fails and reloads `precedent`, and
  // the loop moves `maintenant` past it if needed.
  do {
    if (maintenant <= precedent) maintenant = precedent + 1;
  } while (!dernier.compare_exchange_weak(precedent, maintenant));
  // 1700000000123000 gives "1700000000.M123000P...". The padding to six digits makes text order
  // match time order: unpadded, "M42" would sort after "M123000". The counter grows even when a
  // delivery fails, so no name is used twice by this box.
  const QString nom = QStringLiteral("%1.M%2P%3Q%4.tamsrow")
                          .arg(maintenant / 1000000)
                          .arg(maintenant % 1000000, 6, 10, QLatin1Char('0'))
                          .arg(::getpid())
                          .arg(++m_deposes);
  // Written in tmp/, then moved to new/ whole, as Maildir delivery goes.
  const QString provisoire = maildir() + QStringLiteral("/tmp/") + nom;
  QFile f(provisoire);
  // A short write counts as a failure, and write() is not reached when the open fails.
  bool ok = f.open(QIODevice::WriteOnly) && f.write(eml) == eml.size();
  f.close();
  // The owner changes while the file is still in tmp/, so it already belongs to the mail user when
  // it appears in new/.
  if (ok && ::geteuid() == 0)
    ok = ::chown(QFile::encodeName(provisoire).constData(), m_uid, m_gid) == 0;
  if (ok) ok = QFile::rename(provisoire, maildir() + QStringLiteral("/new/") + nom);
  // Besides removing the partial file, a failure marks the whole box unavailable: later calls to
  // deposer() return false at once.
  if (!ok) {
    QFile::remove(provisoire);
    echouer(
        QStringLiteral("Message impossible à déposer dans la boîte POP3 %1").arg(m_utilisateur));
  }
  return ok;
}

QList<QByteArray> BoitePop3::messagesRestants() const {
  // The server moves what it has seen from new/ to cur/ and adds flags after ':'.
  QMap<QString, QString> fichiers;
  // The key is the name up to ':', so "x.tamsrow" and "x.tamsrow:2,S" are one message. Reading
  // cur/ second matters: if a message moves between the two listings, its newer path replaces the
  // one in new/.
  for (const QString &sous : {QStringLiteral("/new"), QStringLiteral("/cur")}) {
    const QString dossier = maildir() + sous;
    for (const QString &nom : QDir(dossier).entryList(QDir::Files))
      fichiers.insert(nom.section(QLatin1Char(':'), 0, 0), dossier + QLatin1Char('/') + nom);
  }
  QList<QByteArray> messages;
  // Key order is delivery order, since names start with the time. A file removed since the listing
  // gives an empty entry.
  for (const QString &chemin : fichiers) messages.append(lireFichier(chemin));
  return messages;
}

// --- CompteFtp ---

CompteFtp::CompteFtp() : ServeurDeTest("FTP", "FTP") {
  m_utilisateur = identifiantUnique();
  m_motDePasse = texteAleatoire(16);
  if (!disponible()) return;
  // The home folder comes before the account file, and a failure there skips the account, so no
  // login points to a missing home.
  if (!QDir().mkpath(dossier()) ||
      !ecrireFichier(dossierControle() + QStringLiteral("/comptes/") + m_utilisateur,
                     m_motDePasse.toUtf8()))
    echouer(QStringLiteral("Compte FTP de test impossible à créer dans %1").arg(dossierControle()));
}

CompteFtp::~CompteFtp() {
  if (!present()) return;
  QFile::remove(dossierControle() + QStringLiteral("/comptes/") + m_utilisateur);
  QDir(dossier()).removeRecursively();
}

int CompteFtp::portSansTls() const {
  return lireFichier(dossierControle() + QStringLiteral("/port_sans_tls")).trimmed().toInt();
}

QString CompteFtp::certificat() const {
  return dossierControle() + QStringLiteral("/tls/certificat.pem");
}

QString CompteFtp::url(const QString &chemin) const {
  QString relatif = chemin;
  while (relatif.startsWith(QLatin1Char('/'))) relatif.remove(0, 1);
  // The encoded path goes in last: inserted earlier, its "%20" would be taken by arg() for a place
  // marker. "/a b/c.txt" ends as "a%20b/c.txt", the slashes being left as separators.
  return QStringLiteral("ftp://%1:%2/%3")
      .arg(m_hote)
      .arg(m_port)
      .arg(QString::fromLatin1(QUrl::toPercentEncoding(relatif, "/")));
}

QString CompteFtp::dossier() const {
  return dossierControle() + QStringLiteral("/racines/") + m_utilisateur;
}

QStringList CompteFtp::fichiers() const {
  QStringList liste;
  const QDir racine(dossier());
  // Hidden adds dot files, which a listing would otherwise leave out.
  QDirIterator it(dossier(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) liste.append(racine.relativeFilePath(it.next()));
  // QDirIterator promises no order; sorting lets tests compare the list directly.
  liste.sort();
  return liste;
}

QByteArray CompteFtp::contenu(const QString &chemin) const {
  // A path that leaves the home folder reads as empty, just like an absent file.
  if (!cheminSur(chemin)) return QByteArray();
  return lireFichier(dossier() + QLatin1Char('/') + QDir::cleanPath(chemin));
}

bool CompteFtp::deposer(const QString &chemin, const QByteArray &donnees) {
  if (!disponible()) return false;
  // A path outside the home folder is an error here, unlike in contenu(), and makes the account
  // unavailable from then on.
  if (!cheminSur(chemin) ||
      !ecrireFichier(dossier() + QLatin1Char('/') + QDir::cleanPath(chemin), donnees)) {
    echouer(QStringLiteral("Fichier FTP de test impossible à déposer : %1").arg(chemin));
    return false;
  }
  return true;
}

// --- ServeurWeb ---

QByteArray RequeteRecue::entete(const QByteArray &nom) const {
  // The first match wins; further values of a repeated header are found in `entetes` only.
  for (const auto &[n, valeur] : entetes)
    if (n.compare(nom, Qt::CaseInsensitive) == 0) return valeur;
  return QByteArray();
}

ServeurWeb::ServeurWeb() : ServeurDeTest("HTTP", "HTTP") {
  m_prefixe = identifiantUnique();
  if (!disponible()) return;
  if (!QDir().mkpath(dossierPrefixe() + QStringLiteral("/reponses")))
    echouer(
        QStringLiteral("Préfixe HTTP de test impossible à créer dans %1").arg(dossierControle()));
}

ServeurWeb::~ServeurWeb() {
  if (present()) QDir(dossierPrefixe()).removeRecursively();
}

QString ServeurWeb::dossierPrefixe() const {
  return dossierControle() + QStringLiteral("/prefixes/") + m_prefixe;
}

QString ServeurWeb::url(const QString &chemin) const {
  QString suite = chemin;
  // "page" becomes "/page", while "?a=b" stays attached to the prefix and an empty path gives the
  // bare prefix.
  if (!suite.isEmpty() && !suite.startsWith(QLatin1Char('/')) &&
      !suite.startsWith(QLatin1Char('?')))
    suite.prepend(QLatin1Char('/'));
  // The last two values go in through one arg() call, so a '%' sequence within `suite` is not
  // replaced in turn.
  return QStringLiteral("http://%1:%2/%3%4").arg(m_hote).arg(m_port).arg(m_prefixe, suite);
}

bool ServeurWeb::repondre(const QString &chemin, const ReponseWeb &reponse) {
  if (!disponible()) return false;
  EntetesHttp entetes;
  // `type` comes first and does not replace a Content-Type given in `entetes`: with both set, both
  // are written.
  if (!reponse.type.isEmpty()) entetes.append({"Content-Type", reponse.type});
  entetes += reponse.entetes;
  // The body travels in base64 because a JSON string holds text, not arbitrary bytes. The path
  // gets its leading slash here, so "page" and "/page" register the same one.
  const QJsonObject objet{
      {QStringLiteral("chemin"),
       chemin.startsWith(QLatin1Char('/')) ? chemin : QLatin1Char('/') + chemin},
      {QStringLiteral("methode"), QString::fromLatin1(reponse.methode)},
      {QStringLiteral("statut"), reponse.statut},
      {QStringLiteral("entetes"), versJson(entetes)},
      {QStringLiteral("corps"), QString::fromLatin1(reponse.corps.toBase64())},
  };
  // Numbers are padded, 000001.json first, so name order is the order of registration. A failed
  // write still uses up its number.
  const QString fichier =
      dossierPrefixe() +
      QStringLiteral("/reponses/%1.json").arg(++m_reponses, 6, 10, QLatin1Char('0'));
  if (!ecrireFichier(fichier, QJsonDocument(objet).toJson(QJsonDocument::Compact))) {
    echouer(QStringLiteral("Réponse HTTP de test impossible à écrire : %1").arg(fichier));
    return false;
  }
  return true;
}

// Keeps the defaults of ReponseWeb for the rest: the HTML content type and no method.
bool ServeurWeb::repondrePage(const QString &chemin, const QByteArray &html, int statut) {
  ReponseWeb r;
  r.statut = statut;
  r.corps = html;
  return repondre(chemin, r);
}

bool ServeurWeb::repondreJson(const QString &chemin, const QByteArray &json, int statut,
                              const QByteArray &methode) {
  ReponseWeb r;
  r.statut = statut;
  r.type = "application/json; charset=utf-8";
  r.corps = json;
  r.methode = methode;
  return repondre(chemin, r);
}

// Reads the whole folder again at each call and removes nothing, so earlier requests come back
// too. Before the folder exists, the list is empty.
QList<RequeteRecue> ServeurWeb::requetes() const {
  QList<RequeteRecue> liste;
  const QString dossier = dossierPrefixe() + QStringLiteral("/requetes");
  for (const QString &nom : enregistrements(dossier)) {
    const QJsonObject o = lireJson(dossier + QLatin1Char('/') + nom);
    RequeteRecue r;
    r.methode = o.value(QStringLiteral("methode")).toString().toLatin1();
    r.chemin = o.value(QStringLiteral("chemin")).toString();
    r.entetes = depuisJson(o.value(QStringLiteral("entetes")).toArray());
    r.corps = QByteArray::fromBase64(o.value(QStringLiteral("corps")).toString().toLatin1());
    liste.append(r);
  }
  return liste;
}

}  // namespace Support
