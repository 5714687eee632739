/*
 * Chooses the folder of the base, and reads, writes and converts the settings of the server
 * connection. ChoisirDossierBase settles the folder, then LireConnexionODBC unscrambles the
 * connection file into the shared Principale object: the connection text in one field, the source
 * name and SSL items in others. The functions that build connection texts, data source files and
 * driver parameters read those fields back, so they must be filled first. LireParametresMySQL
 * merges text and fields into the parameters that AppliquerParametresMySQL puts on a database
 * connection.
 */
#include "data/connexion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>

#include "common/avis.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/partage.h"
#include "common/plateforme.h"
#include "common/principale.h"

namespace Systeme {

namespace {

// Scrambling moves each code inside [0x20, 0xD800) so that printable text stays printable
// and no code lands on a surrogate, which a UTF-8 file could not carry.
constexpr char16_t kBas = 0x20;
constexpr int kEtendue = 0xD800 - 0x20;
// The shift of each position, starting again every ten characters. Files already written depend on
// these values and on their order: after a change here they would no longer unscramble.
constexpr int kDecalages[] = {7, 3, 11, 5, 2, 13, 1, 9, 4, 6};

// Shifts each character by the amount of its index, forwards when sens is 1 and back when it is
// -1. "AB" becomes "HE" (A + 7, B + 3), and "HE" comes back as "AB".
QString deplacer(const QString &texte, int sens) {
  QString r = texte;
  for (qsizetype i = 0; i < r.size(); ++i) {
    const char16_t c = r.at(i).unicode();
    // Line ends lie below kBas and pass unchanged, so a scrambled text keeps its lines. A skipped
    // character still uses up its index, which keeps both directions in step.
    if (c < kBas || c >= 0xD800) continue;
    const int k = kDecalages[i % (sizeof(kDecalages) / sizeof(int))] * sens;
    // A C++ remainder can be negative, hence the added kEtendue. Unscrambling a blank at index 0
    // gives -7, then 55257, near the top of the range; scrambling that gives 55264, which wraps to
    // 0, the blank again.
    const int v = ((int(c) - kBas + k) % kEtendue + kEtendue) % kEtendue;
    r[i] = QChar(char16_t(kBas + v));
  }
  return r;
}

// Ties a key of the connection text to the Principale field that holds its value. When drapeau is
// set, only "1" counts as on, and ElementsSSL leaves out any other value.
struct CleSSL {
  const char *cle;
  QString Principale::*variable;
  bool drapeau;
};

// The equals sign belongs to the key: LireConnexionODBC searches for it inside an item, and a bare
// SSLCA would also be found in an SSLCAPATH item. ElementsSSL writes the items in this order.
const CleSSL kCles[] = {{"SSLCA=", &Principale::vMySQLSSLCA, false},
                        {"SSLCAPATH=", &Principale::vMySQLSSLCAPath, false},
                        {"SSLCERT=", &Principale::vMySQLSSLCert, false},
                        {"SSLCIPHER=", &Principale::vMySQLSSLCipher, false},
                        {"SSLKEY=", &Principale::vMySQLSSLKey, false},
                        {"RSAKEY=", &Principale::vMySQLSSLRSAKey, false},
                        {"SSLMODE=", &Principale::vMySQLSSLMode, false},
                        {"SSLVERIFY=", &Principale::vMySQLSSLVerif, true},
                        {"NO_TLS_1_0=", &Principale::vMySQLSSLNoTLS0, true},
                        {"NO_TLS_1_1=", &Principale::vMySQLSSLNoTLS1, true},
                        {"NO_TLS_1_2=", &Principale::vMySQLSSLNoTLS2, true}};

bool ecrirePrive(const QString &chemin, const QString &texte) {
  QDir().mkpath(QFileInfo(chemin).absolutePath());
  QFile::remove(chemin);
  QSaveFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) {
    LogError(QStringLiteral("EcrireFichier"), 0, QStringLiteral("Écriture impossible : ") + chemin);
    return false;
  }
  // Set before the text goes in, so that the file being written is already the owner's alone.
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  f.write(texte.toUtf8());
  // QSaveFile remembers a failed write and then refuses to commit, so the result of write() needs
  // no test of its own.
  if (!f.commit()) return false;
  QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return true;
}

QString sansFinDeLigne(QString t) {
  while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r'))) t.chop(1);
  return t;
}

// Splits "host:port" at the last ":" (an IPv6 address in brackets keeps its own colons).
void separerServeur(const QString serveur, QString *hote, QString *port) {
  // The parameter `serveur` is a copy: LireParametresMySQL passes one variable as both input and
  // `hote`, and a reference would already be cut when the port is taken. "db:3307" gives "db" and
  // "3307"; a text with several colons stays whole, with an empty port.
  const int i = serveur.lastIndexOf(QLatin1Char(':'));
  if (i > 0 && !serveur.endsWith(QLatin1Char(']')) && serveur.count(QLatin1Char(':')) == 1) {
    *hote = serveur.left(i);
    *port = serveur.mid(i + 1);
  } else {
    *hote = serveur;
    port->clear();
  }
}

}  // namespace

QString Brouiller(const QString &texte) {
  return deplacer(texte, 1);
}
QString Debrouiller(const QString &texte) {
  return deplacer(texte, -1);
}

QString FichierRedirection() {
  return Plateforme::DossierTamsrowV5() + QStringLiteral("/redirection.txt");
}
QString FichierConnexionODBC() {
  return Plateforme::DossierTamsrowV5() + QStringLiteral("/ConnexionODBC.txt");
}

void LireConnexionODBC() {
  const QString fichier = FichierConnexionODBC();
  if (!QFileInfo::exists(fichier)) return;
  const QString texte = sansFinDeLigne(Debrouiller(sansFinDeLigne(LireTexte(fichier))));
  Principale &p = principale();
  // Without a data source the text is kept whole, SSL items included; LireParametresMySQL finds
  // them there when the matching variables are empty.
  if (!texte.contains(QLatin1String("DSN="))) {
    p.ODBCconnexion = texte;
    p.vMySQLSSLDSN.clear();
    return;
  }
  // The items are shared out: "ODBC;SERVER=db;DSN=tam;SSLCA=/ca.pem" leaves "ODBC;SERVER=db" as
  // the connection text, "tam" as the source name and "/ca.pem" in the authority variable. The
  // first item is kept whatever it holds.
  const QStringList items = texte.split(QLatin1Char(';'));
  QString c = items.first().trimmed();
  // PORT is kept too: here no system data source carries it for the SSL road.
  static const char *const gardees[] = {
      "DRIVER=", "SERVER=", "PORT=", "DATABASE=", "UID=", "PWD=", "OPTION="};
  for (int i = 1; i < items.size(); ++i) {
    const QString &it = items.at(i);
    for (const char *g : gardees)
      if (it.contains(QLatin1String(g))) c += QLatin1Char(';') + it.trimmed();
    if (it.contains(QLatin1String("DSN=")))
      p.vMySQLSSLDSN = it.mid(it.indexOf(QLatin1String("DSN=")) + 4);
    // A key that the file does not name leaves its variable as it was: nothing is reset here.
    for (const CleSSL &k : kCles) {
      const int pos = it.indexOf(QLatin1String(k.cle));
      if (pos >= 0) p.*(k.variable) = it.mid(pos + int(qstrlen(k.cle)));
    }
  }
  p.ODBCconnexion = c;
}

bool EcrireConnexionODBC(const QString &texte) {
  // The line end is added after scrambling, and LireConnexionODBC strips it before unscrambling.
  return ecrirePrive(FichierConnexionODBC(), Brouiller(texte) + QStringLiteral("\r\n"));
}

QStringList ElementsSSL() {
  const Principale &p = principale();
  QStringList r;
  for (const CleSSL &k : kCles) {
    const QString v = p.*(k.variable);
    if (k.drapeau ? v == QLatin1String("1") : !v.isEmpty()) r << QLatin1String(k.cle) + v;
  }
  return r;
}

QString ConstruireConnexionODBC(const QString &pilote, const QString &serveur, const QString &base,
                                const QString &utilisateur, const QString &motDePasse,
                                const QString &options) {
  QString hote, port;
  separerServeur(serveur, &hote, &port);
  // The leading word is what ChoisirDossierBase looks for to tell a connection text from a folder
  // in the redirection file.
  QStringList items{QStringLiteral("ODBC"), QStringLiteral("DRIVER=") + pilote,
                    QStringLiteral("SERVER=") + hote};
  if (!port.isEmpty()) items << QStringLiteral("PORT=") + port;
  items << QStringLiteral("DATABASE=") + base << QStringLiteral("UID=") + utilisateur
        << QStringLiteral("PWD=") + motDePasse << QStringLiteral("OPTION=") + options;
  // This item decides how LireConnexionODBC reads the text back: taken apart when it is there,
  // kept whole otherwise.
  if (!principale().vMySQLSSLDSN.isEmpty())
    items << QStringLiteral("DSN=") + principale().vMySQLSSLDSN;
  items += ElementsSSL();
  return items.join(QLatin1Char(';'));
}

// Keys are case-sensitive and must start the item, blanks aside. The last of repeated keys wins:
// "PORT=1;PORT=2" gives "2". A missing key and an empty value both give an empty text.
QString ValeurConnexion(const QString &texte, const QString &cle) {
  QString r;
  const QString prefixe = cle + QLatin1Char('=');
  for (const QString &it : texte.split(QLatin1Char(';'))) {
    const QString t = it.trimmed();
    if (t.startsWith(prefixe)) r = t.mid(prefixe.size());
  }
  return r;
}

// Unlike ValeurConnexion, this ignores the case of the key, and the number of stars does not
// follow the password's length: "UID=x;pwd=abc" becomes "UID=x;pwd=****".
QString MasquerMotDePasse(const QString &texte) {
  QStringList items = texte.split(QLatin1Char(';'));
  for (QString &it : items) {
    const QString t = it.trimmed();
    if (t.startsWith(QLatin1String("PWD="), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("PASSWORD="), Qt::CaseInsensitive))
      it = t.left(t.indexOf(QLatin1Char('=')) + 1) + QStringLiteral("****");
  }
  return items.join(QLatin1Char(';'));
}

QString TexteFichierDSN(const QString &texte) {
  QStringList lignes{QStringLiteral("[ODBC]")};
  for (const char *cle : {"DRIVER", "SERVER", "PORT", "DATABASE", "UID", "PWD", "OPTION"}) {
    const QString c = QLatin1String(cle);
    const QString v = ValeurConnexion(texte, c);
    // PORT alone is left out when empty; the other keys get their line even without a value.
    if (c == QLatin1String("PORT") && v.isEmpty()) continue;
    lignes << c + QLatin1Char('=') + v;
  }
  // The SSL lines come from the Principale variables, not from `texte`.
  lignes += ElementsSSL();
  return lignes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

namespace {
// The data-source name becomes a file name: no folder part may slip in.
bool nomDSNValide(const QString &dsn) {
  return !dsn.isEmpty() && !dsn.contains(QLatin1Char('/')) && !dsn.contains(QLatin1Char('\\')) &&
         !dsn.contains(QLatin1String(".."));
}
}  // namespace

QString FichierDSNTemporaire() {
  const QString dsn = principale().vMySQLSSLDSN;
  // The empty path tells SupprimerFichierDSNTemporaire that there is nothing to delete.
  if (!nomDSNValide(dsn)) return QString();
  return Plateforme::DossierTemp() + QLatin1Char('/') + dsn + QStringLiteral(".dsn");
}

bool EcrireFichiersDSN(const QString &texte) {
  const QString dsn = principale().vMySQLSSLDSN;
  // Having no data source is a normal case, with nothing to write, and counts as success.
  if (dsn.isEmpty()) return true;
  if (!nomDSNValide(dsn)) {
    LogError(QStringLiteral("EcrireFichiersDSN"), 0, QStringLiteral("Nom de source refusé"));
    return false;
  }
  const QString t = TexteFichierDSN(texte);
  // The lasting copy is scrambled, the temporary one is plain. Both results are stored before
  // being combined, so the second file is written even when the first fails.
  const bool a =
      ecrirePrive(Plateforme::DossierTamsrowV5() + QLatin1Char('/') + dsn + QStringLiteral(".dsn"),
                  Brouiller(t));
  const bool b = ecrirePrive(FichierDSNTemporaire(), t);
  return a && b;
}

void SupprimerFichierDSNTemporaire() {
  const QString f = FichierDSNTemporaire();
  if (!f.isEmpty()) QFile::remove(f);
}

QStringList OptionsSSLNonPrisesEnCharge() {
  return {QStringLiteral("RSAKEY"), QStringLiteral("SSLMODE"), QStringLiteral("NO_TLS_1_0"),
          QStringLiteral("NO_TLS_1_1"), QStringLiteral("NO_TLS_1_2")};
}

// To be called before the connection is opened, since Qt uses these values at that moment.
void AppliquerParametresMySQL(QSqlDatabase &db, const ParametresMySQL &p) {
  db.setHostName(p.hote);
  // Port 0, which toInt() gives for a missing or unreadable number, is not set: the driver keeps
  // its default.
  if (p.port > 0) db.setPort(p.port);
  db.setDatabaseName(p.base);
  db.setUserName(p.utilisateur);
  db.setPassword(p.motDePasse);
  db.setConnectOptions(p.options);
}

Avis VerifierServeur(const ParametresMySQL &p, ServeurVerifie *vu) {
  return VerifierServeurMySQL(p.hote, p.port, p.tls, vu);
}

QString DescriptionSSL(const ParametresMySQL &p) {
  QStringList lignes;
  if (p.tls.demandee()) {
    QString l = p.tls.niveau == VerificationTLS::Niveau::Identite
                    ? QStringLiteral("Certificat du serveur vérifié avant chaque connexion "
                                     "(autorité de certification et nom du serveur)")
                    : QStringLiteral("Certificat du serveur vérifié avant chaque connexion "
                                     "(autorité de certification)");
    if (p.tls.refusTLS12) l += QStringLiteral(", en TLS 1.3");
    lignes << l + QLatin1Char('.');
  }
  if (!p.ignores.isEmpty()) {
    QStringList cles;
    for (const QString &i : p.ignores) {
      const QString cle = i.section(QLatin1Char('='), 0, 0);
      // SSLMODE is shown with its value, the other options by their key alone.
      cles << (cle == QLatin1String("SSLMODE") ? i : cle);
    }
    lignes << QStringLiteral("Options SSL conservées mais non appliquées : ") +
                  cles.join(QStringLiteral(", "));
  }
  return lignes.join(QLatin1Char('\n'));
}

ParametresMySQL LireParametresMySQL(const QString &texte) {
  ParametresMySQL p;
  QString port = ValeurConnexion(texte, QStringLiteral("PORT"));
  QString hote = ValeurConnexion(texte, QStringLiteral("SERVER"));
  // A PORT item wins; only without one is the port looked for in SERVER, so "SERVER=db:3307" gives
  // host "db" and port 3307.
  if (port.isEmpty()) separerServeur(hote, &hote, &port);
  p.hote = hote;
  p.port = port.toInt();
  p.base = ValeurConnexion(texte, QStringLiteral("DATABASE"));
  p.utilisateur = ValeurConnexion(texte, QStringLiteral("UID"));
  p.motDePasse = ValeurConnexion(texte, QStringLiteral("PWD"));
  // SSL items of the text, then the variables (the data-source form keeps them there).
  const Principale &pr = principale();
  // A variable that is not empty wins over the item of the text. chopped(1) takes the equals sign
  // off the key, because ValeurConnexion adds its own.
  auto valeur = [&](const char *cle, const QString &variable) {
    const QString v = ValeurConnexion(texte, QString::fromLatin1(cle).chopped(1));
    return variable.isEmpty() ? v : variable;
  };
  auto drapeau = [&](const char *cle, const QString &variable) {
    return valeur(cle, variable) == QLatin1String("1");
  };
  // The check asked for: SSLVERIFY=1 is the older name of VERIFY_IDENTITY.
  const QString modeDonne = valeur("SSLMODE=", pr.vMySQLSSLMode);
  const QString mode = modeDonne.trimmed().toUpper();
  VerificationTLS &tls = p.tls;
  // The stricter check is tested first: SSLVERIFY=1 together with VERIFY_CA asks for the server's
  // name to be checked too.
  if (mode == QLatin1String("VERIFY_IDENTITY") || drapeau("SSLVERIFY=", pr.vMySQLSSLVerif))
    tls.niveau = VerificationTLS::Niveau::Identite;
  else if (mode == QLatin1String("VERIFY_CA"))
    tls.niveau = VerificationTLS::Niveau::Autorite;
  const bool verifie = tls.demandee();

  QStringList options{QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10")};
  // A reconnection made inside the driver would not go through VerifierServeur again, so it is
  // asked for only when no check is wanted.
  if (!verifie) options << QStringLiteral("MYSQL_OPT_RECONNECT=1");
  // One row per item that the driver takes. A null `champ` marks the cipher, which goes to the
  // driver but not to the check.
  const struct {
    const char *cle;
    const char *option;
    const QString &variable;
    QString VerificationTLS::*champ;
  } pris[] = {{"SSLKEY=", "SSL_KEY", pr.vMySQLSSLKey, &VerificationTLS::cle},
              {"SSLCERT=", "SSL_CERT", pr.vMySQLSSLCert, &VerificationTLS::certificat},
              {"SSLCA=", "SSL_CA", pr.vMySQLSSLCA, &VerificationTLS::autorite},
              {"SSLCAPATH=", "SSL_CAPATH", pr.vMySQLSSLCAPath, &VerificationTLS::dossierAutorites},
              {"SSLCIPHER=", "SSL_CIPHER", pr.vMySQLSSLCipher, nullptr}};
  for (const auto &o : pris) {
    QString v = valeur(o.cle, o.variable);
    if (v.isEmpty()) continue;
    v.replace(QLatin1Char('\\'), QLatin1Char('/'));
    options << QLatin1String(o.option) + QLatin1Char('=') + v;
    // The check gets the same paths as the driver, so both judge the server with the same files.
    if (verifie && o.champ) tls.*(o.champ) = v;
  }
  // Any SSL file makes the driver speak TLS with a server that offers it (and, with an
  // authority, refuse a certificate it did not issue); with no authority named, the check takes
  // the system's, and so does the driver. A server that offers no TLS to the driver gets it in
  // clear: ControlerChiffrement closes such a connection.
  if (verifie && tls.autorite.isEmpty() && tls.dossierAutorites.isEmpty())
    options << QStringLiteral("SSL_CAPATH=/etc/ssl/certs");
  if (verifie) {
    tls.refusTLS10 = drapeau("NO_TLS_1_0=", pr.vMySQLSSLNoTLS0);
    tls.refusTLS11 = drapeau("NO_TLS_1_1=", pr.vMySQLSSLNoTLS1);
    tls.refusTLS12 = drapeau("NO_TLS_1_2=", pr.vMySQLSSLNoTLS2);
  }
  const QString rsa = valeur("RSAKEY=", pr.vMySQLSSLRSAKey);
  // The key goes to `ignores` only, where DescriptionSSL finds it; the driver does not receive it.
  if (!rsa.isEmpty()) p.ignores << QStringLiteral("RSAKEY=") + rsa;
  // A mode that asks for no check is reported as the user wrote it, before trimming and capitals.
  if (!modeDonne.isEmpty() && !verifie) p.ignores << QStringLiteral("SSLMODE=") + modeDonne;
  // With a check these refusals were handed to it above; without one nothing applies them, so
  // those set are listed as ignored.
  if (!verifie) {
    const struct {
      const char *cle;
      const QString &variable;
    } versions[] = {{"NO_TLS_1_0=", pr.vMySQLSSLNoTLS0},
                    {"NO_TLS_1_1=", pr.vMySQLSSLNoTLS1},
                    {"NO_TLS_1_2=", pr.vMySQLSSLNoTLS2}};
    for (const auto &o : versions)
      if (drapeau(o.cle, o.variable)) p.ignores << QLatin1String(o.cle) + QLatin1Char('1');
  }
  p.options = options.join(QLatin1Char(';'));
  return p;
}

// mkpath accepts a folder that already exists, so this can be run again on the same base.
void CreerDossiersPJ(const QString &chemin) {
  for (const char *d : {"PJ", "PJ/Photos", "PJ/Emails", "PJ/CVaIntegrer"})
    QDir().mkpath(chemin + QLatin1Char('/') + QLatin1String(d));
}

// Starts from the default folder, then lets the redirection file name another. A connection file
// outranks a redirected folder: Chemin then stays at the default. The failures returned here also
// set Terminer.
Avis ChoisirDossierBase(const Annonce &annonce) {
  Principale &p = principale();
  const QString defaut = Plateforme::DossierTamsrowV5();
  // The folder is not made the process's current folder: every path the program uses is full.
  QDir().mkpath(defaut);
  p.Chemin = defaut;
  const bool avecArgument = !p.Argument.isEmpty();
  const bool connexionODBC = QFileInfo::exists(FichierConnexionODBC());
  if (QFileInfo::exists(FichierRedirection())) {
    QString texte = sansFinDeLigne(LireTexte(FichierRedirection()));
    if (texte.contains(QLatin1String("ODBC"))) {
      // Taken as it stands, not unscrambled. If a connection file exists too, LireConnexionODBC
      // replaces this text at the end.
      p.ODBCconnexion = texte;
    } else {
      // Windows spellings are accepted: "\\srv\base\" becomes "//srv/base". A lone "/" is kept.
      QString dossier = texte.trimmed();
      dossier.replace(QLatin1Char('\\'), QLatin1Char('/'));
      while (dossier.size() > 1 && dossier.endsWith(QLatin1Char('/'))) dossier.chop(1);
      const bool baseLa =
          !dossier.isEmpty() && QFileInfo(dossier + QStringLiteral("/Quelvar.dat")).isFile();
      if (baseLa && !connexionODBC) {
        p.Chemin = dossier;
      } else if (!connexionODBC) {
        // With a command argument, an unreachable folder ends the program without a message;
        // otherwise the user is told and the default folder serves.
        if (avecArgument) {
          p.Terminer = true;
          return Avis::Echec();
        }
        Annoncer(annonce, QStringLiteral("Connexion à la base ") + texte +
                              QStringLiteral(" impossible, la connexion va s'effectuer en local"));
      }
    }
  }
  // Required even when a connection file exists: the default folder must then hold Quelvar.dat.
  if (!QFileInfo(p.Chemin + QStringLiteral("/Quelvar.dat")).isFile()) {
    p.Terminer = true;
    // Both paths are cleaned so that a mere difference of spelling, such as a doubled slash, does
    // not bring up the network message for the local folder.
    if (QDir::cleanPath(p.Chemin) != QDir::cleanPath(defaut))
      return Avis::Echec(QStringLiteral("La base de données est introuvable, vérifier que le "
                                        "chemin d'accès au réseau est actif (") +
                         p.Chemin + QLatin1Char(')'));
    return Avis::Echec(
        QStringLiteral("La base de données est introuvable, problème d'installation"));
  }
  // A base folder the accounts of this computer share: what this copy writes there is the
  // group's too (the attachment folders made just below included).
  Partage::Regler(p.Chemin);
  CreerDossiersPJ(p.Chemin);
  // Read last, so a failure above leaves the connection file unread.
  if (connexionODBC) LireConnexionODBC();
  return Avis::Reussite();
}

}  // namespace Systeme
