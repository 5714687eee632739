/*
 * Turns a MySQL connection text into page fields and back, tries it on a connection of its own,
 * and moves this computer onto the server. LireTexte and ConstruireTexte share the SSL variables
 * of principale(), so a text must be read before one is built from its fields. Tester yields a
 * Test holding the exact text tried; AppliquerTest and Basculer take that text, not the fields.
 * Basculer copies the first rows through CopierPremiereConnexion while the old base is still in
 * use, and only then writes the connection file, replaces ODBCconnexion and reopens the shared
 * base, so a failed copy leaves the old connection settings in place.
 */
#include "settings/reglesmysql.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QUuid>

#include "common/avis.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/droits.h"
#include "data/ouverturebase.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/schema.h"
#include "data/secrets.h"
#include "data/sql.h"
#include "data/utilisateurs.h"

namespace ReglesMySQL {

namespace {

const QString kMySQLProc = QStringLiteral("Formparametres");
// SeparerServeur falls back to this when the server field has no port, or one that does not read
// as a number above zero.
constexpr int kMySQLPortDefaut = 3306;
// In milliseconds: the longest Tester lets the TCP probe hold its thread.
constexpr int kMySQLDelaiPing = 1500;

// Ties a key of the connection text to the member of Principale that keeps its value, so one loop
// in LireTexte serves all the SSL items.
struct MySQLCleSSL {
  const char *cle;
  QString Principale::*variable;
};
// The "=" belongs to the key: LireTexte looks for it with contains(), and without the sign "SSLCA"
// would also match an "SSLCAPATH=" item.
const MySQLCleSSL kMySQLCles[] = {{"DSN=", &Principale::vMySQLSSLDSN},
                                  {"SSLCA=", &Principale::vMySQLSSLCA},
                                  {"SSLCAPATH=", &Principale::vMySQLSSLCAPath},
                                  {"SSLCERT=", &Principale::vMySQLSSLCert},
                                  {"SSLCIPHER=", &Principale::vMySQLSSLCipher},
                                  {"SSLKEY=", &Principale::vMySQLSSLKey},
                                  {"RSAKEY=", &Principale::vMySQLSSLRSAKey},
                                  {"SSLMODE=", &Principale::vMySQLSSLMode},
                                  {"SSLVERIFY=", &Principale::vMySQLSSLVerif},
                                  {"NO_TLS_1_0=", &Principale::vMySQLSSLNoTLS0},
                                  {"NO_TLS_1_1=", &Principale::vMySQLSSLNoTLS1},
                                  {"NO_TLS_1_2=", &Principale::vMySQLSSLNoTLS2}};

// What follows the first "=" of an item (the whole item when it has none).
QString mysql_valeurItem(const QString &item) {
  // With no "=" indexOf gives -1, so mid starts at 0. Later signs stay in the value: "PWD=a=b"
  // gives "a=b".
  return item.mid(item.indexOf(QLatin1Char('=')) + 1);
}

// The Secrets key of the password of a server.
QString mysql_cleSecret(const QString &texte) {
  // The key is made of user, host, port and base but not of the password, so a changed password
  // overwrites the same entry. User paul on srv, port 3306, base orvelle gives
  // "mysql:paul@srv:3306/orvelle|MotDePasseMySQL".
  const Systeme::ParametresMySQL m = Systeme::LireParametresMySQL(texte);
  return QStringLiteral("mysql:%1@%2:%3/%4|MotDePasseMySQL")
      .arg(m.utilisateur, m.hote, QString::number(m.port), m.base);
}

// Only an item already starting with PWD= is rewritten; a text without one comes back unchanged,
// as nothing is appended.
QString mysql_remplacerMotDePasse(const QString &texte, const QString &motDePasse) {
  QStringList items = texte.split(QLatin1Char(';'));
  for (QString &it : items)
    if (it.trimmed().startsWith(QLatin1String("PWD="))) it = QStringLiteral("PWD=") + motDePasse;
  return items.join(QLatin1Char(';'));
}

// A name of the schema quoted for the engine of `db`.
QString mysql_nom(const QSqlDatabase &db, const QString &nom) {
  // The pattern admits no quote, blank or dot, so the quoted name cannot be closed early inside a
  // statement. A name that does not fit gives an empty string.
  static const QRegularExpression simple(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!simple.match(nom).hasMatch()) return QString();
  return Schema::moteurDe(db) == Schema::Moteur::MySQL ? QLatin1Char('`') + nom + QLatin1Char('`')
                                                      : QLatin1Char('"') + nom + QLatin1Char('"');
}

// A connection of its own on the server of a connection text, removed when it dies.
QString mysql_nouvelleConnexion(const QString &texte) {
  // Qt files connections by name and replaces one added under a name already taken; the random
  // part lets a test and a switch hold separate connections.
  const QString nom = QStringLiteral("tamsrow_mysql_") + QUuid::createUuid().toString(QUuid::Id128);
  const Systeme::ParametresMySQL p = Systeme::LireParametresMySQL(texte);
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nom);
  Systeme::AppliquerParametresMySQL(db, p);
  // Only the name goes out: the local handle ends here, since Qt expects no live QSqlDatabase copy
  // when a connection is removed.
  return nom;
}

// Registers the connection first and hands its name to the base class; it is configured but not
// open, and the users of this class open it themselves after checking the server.
class MySQLConnexionPropre : public Fonctionnel::ConnexionSeparee {
 public:
  explicit MySQLConnexionPropre(const QString &texte)
      : ConnexionSeparee(mysql_nouvelleConnexion(texte)) {}
};

// One table to copy, as CopierPremiereConnexion describes it to its copying lambda.
struct MySQLTableCopiee {
  const char *nom;
  bool sansCompteur;           // the counter key is left to the server
  const char *libelle;         // column shown in the progress text ("" none)
};

}  // namespace

// --- text and fields ---------------------------------------------------------------------------

void LireTexte(const QString &texte, Champs &c) {
  Principale &p = principale();
  // An empty text skips the parsing only; the flag defaults and the data-source files further down
  // are still handled.
  if (!texte.isEmpty()) {
    const QStringList items = texte.split(QLatin1Char(';'));
    // A text with too few items leaves the remaining fields as they were instead of blanking them.
    auto valeur = [&items](int i, QString *champ) {
      if (i < items.size()) *champ = mysql_valeurItem(items.at(i));
    };
    // Index of the first item searched for SSL keys. A PORT item pushes all that follow it by one,
    // hence 8 with it and 7 without. Item 0 is not read in either layout.
    int premiere = 7;
    if (texte.contains(QLatin1String("PORT="))) {
      valeur(1, &c.pilote);
      // The page has a single server field, so host and port are joined: SERVER=srv and PORT=3307
      // become "srv:3307", which SeparerServeur takes apart again.
      if (items.size() > 3)
        c.serveur = mysql_valeurItem(items.at(2)) + QLatin1Char(':') + mysql_valeurItem(items.at(3));
      valeur(4, &c.base);
      valeur(5, &c.identifiant);
      valeur(6, &c.motDePasse);
      valeur(7, &c.option);
      premiere = 8;
    } else {
      valeur(1, &c.pilote);
      valeur(2, &c.serveur);
      valeur(3, &c.base);
      valeur(4, &c.identifiant);
      valeur(5, &c.motDePasse);
      valeur(6, &c.option);
    }
    // SSL items are recognised by key, not by position, so they may come in any order or be
    // missing.
    for (int i = premiere; i < items.size(); ++i)
      for (const MySQLCleSSL &k : kMySQLCles)
        if (items.at(i).contains(QLatin1String(k.cle))) p.*(k.variable) = mysql_valeurItem(items.at(i));
  }
  for (QString *drapeau : {&p.vMySQLSSLVerif, &p.vMySQLSSLNoTLS0, &p.vMySQLSSLNoTLS1, &p.vMySQLSSLNoTLS2})
    if (drapeau->isEmpty()) *drapeau = QStringLiteral("0");
  // The files are written from the rebuilt text, so this has to come after the fields, the SSL
  // variables and the flag defaults are set.
  Systeme::EcrireFichiersDSN(ConstruireTexte(c));
}

QString ConstruireTexte(const Champs &c) {
  // The SSL settings are not among the arguments: they come from the variables of principale(),
  // which makes the result depend on the last LireTexte.
  return Systeme::ConstruireConnexionODBC(c.pilote, c.serveur, c.base, c.identifiant, c.motDePasse,
                                          c.option);
}

QString AvecMotDePasse(const QString &texte) {
  // A password already in the text wins over the stored one.
  if (texte.isEmpty() || !Systeme::ValeurConnexion(texte, QStringLiteral("PWD")).isEmpty())
    return texte;
  const QString mdp = Secrets::Lire(mysql_cleSecret(texte));
  return mdp.isEmpty() ? texte : mysql_remplacerMotDePasse(texte, mdp);
}

QString TexteInitial() {
  // The connection in use comes first; the user's last saved text is read only when there is none.
  if (!principale().ODBCconnexion.isEmpty()) return AvecMotDePasse(principale().ODBCconnexion);
  const QString texte =
      Parametres::EnTable(Fonctionnel::DernierTextePerso()).value(QStringLiteral("ODBCconnexion"));
  return AvecMotDePasse(texte);
}

void SeparerServeur(const QString &serveur, QString *hote, int *port) {
  // As the connection text reads it: an address holding several ":" (IPv6) has no port.
  const int i = serveur.count(QLatin1Char(':')) == 1 ? int(serveur.indexOf(QLatin1Char(':'))) : -1;
  bool ok = false;
  // "srv:3307" gives srv and 3307; "srv:abc" and "srv:0" give srv and the default port; "::1" has
  // two colons and stays whole, with the default port.
  const int n = i >= 0 ? serveur.mid(i + 1).toInt(&ok) : 0;
  *hote = i >= 0 ? serveur.left(i) : serveur;
  *port = ok && n > 0 ? n : kMySQLPortDefaut;
}

// --- the test ----------------------------------------------------------------------------------

QString ChampManquant(const Champs &c, QString *message) {
  // Tested in the order server, driver, option, and the first empty one is named. Database, user
  // and password may be empty here; Tester marks those after a failed open.
  QString nom;
  if (c.serveur.isEmpty())
    nom = QStringLiteral("ODBCserveur");
  else if (c.pilote.isEmpty())
    nom = QStringLiteral("ODBCdriver");
  else if (c.option.isEmpty())
    nom = QStringLiteral("ODBCoption");
  if (message) *message = nom.isEmpty() ? QString() : nom + QStringLiteral(", Information obligatoire");
  return nom;
}

bool PiloteDisponible() {
  // What counts is Qt's own MySQL plugin; the driver name typed in the page only goes into the
  // connection text.
  return QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL"));
}

bool Joignable(const QString &hote, int port, int delaiMs) {
  // The range is checked before the cast to quint16, which would turn 65537 into port 1.
  if (hote.isEmpty() || port <= 0 || port > 65535) return false;
  QTcpSocket s;
  s.connectToHost(hote, quint16(port));
  // Blocks the calling thread until connected, refused or out of time, and needs no event loop.
  const bool ok = s.waitForConnected(delaiMs);
  s.abort();
  return ok;
}

Test Tester(const Champs &c) {
  Test t;
  // Without the driver nothing else can be tried, so the other four marks stay at Attente and the
  // text stays empty.
  if (!PiloteDisponible()) {
    t.indic[0] = Etat::Croix;
    t.message = QStringLiteral("Driver ODBC non trouvé");
    return t;
  }
  t.indic[0] = Etat::Valide;
  QString hote;
  int port = 0;
  SeparerServeur(c.serveur, &hote, &port);
  // A failed probe does not end the test: the open is still tried, and its success clears the
  // message set here.
  if (Joignable(hote, port, kMySQLDelaiPing)) {
    t.indic[1] = Etat::Valide;
  } else {
    t.indic[1] = Etat::Croix;
    t.message = QStringLiteral("Adresse du serveur non accessible (ping)");
  }
  t.texte = ConstruireTexte(c);
  // The server's certificate, when its check is asked, before the account is sent.
  const Systeme::Avis verifie = Systeme::VerifierServeur(Systeme::LireParametresMySQL(t.texte));
  // Stops before the connection exists, so the account and password have not been sent; the last
  // three marks stay at Attente.
  if (!verifie) {
    t.message = verifie.message;
    return t;
  }
  // Declared before db so that the handle is destroyed first and the connection after it.
  MySQLConnexionPropre connexion(t.texte);
  QSqlDatabase db = connexion.base();
  QString refus;
  // Three outcomes: open; refused with a reason in refus; or a plain failure with refus empty,
  // whose text comes from the driver's lastError.
  if (Systeme::OuvrirPiloteVerifie(db, Systeme::LireParametresMySQL(t.texte).tls, &refus)) {
    t.ok = true;
    t.message.clear();
    // One successful open settles database, user and password together.
    t.indic[2] = t.indic[3] = t.indic[4] = Etat::Valide;
    return t;
  }
  if (!refus.isEmpty()) {
    t.message = refus;
    return t;
  }
  const QSqlError e = db.lastError();
  t.message = e.nativeErrorCode() + QLatin1Char(' ') + e.text();
  // The crosses mark empty fields only. A filled but wrong value cannot be told apart here, so its
  // mark stays at Attente and the message alone explains.
  if (c.base.isEmpty()) t.indic[2] = Etat::Croix;
  if (c.identifiant.isEmpty()) t.indic[3] = Etat::Croix;
  if (c.motDePasse.isEmpty()) t.indic[4] = Etat::Croix;
  return t;
}

void AppliquerTest(const Test &t) {
  // Logged for a failed test as well, since this comes before the check of t.ok.
  if (principale().ModeDebug == 1)
    Systeme::LogDebug(QStringLiteral("formparametres label21 click"), QStringLiteral("ODBCconnexion"),
                      Systeme::MasquerMotDePasse(t.texte));
  if (!t.ok) return;
  principale().ODBCconnexion = t.texte;
  // Stored under a key built from the same text, which is how AvecMotDePasse finds it again for
  // this server.
  const QString mdp = Systeme::ValeurConnexion(t.texte, QStringLiteral("PWD"));
  Secrets::Ecrire(mysql_cleSecret(t.texte), mdp);
}

// --- first-connection copy ---------------------------------------------------------------------

Copie CopierPremiereConnexion(QSqlDatabase source, QSqlDatabase cible,
                              const std::function<void(const QString &)> &progression) {
  Copie c;
  // The users' rows, the templates and the referential of the firm go to another server: an
  // administrator's act.
  if (!Portail::DroitActeur(11)) {
    Systeme::LogError(kMySQLProc, 0, QStringLiteral("Recopie vers le serveur refusée : droit 11"));
    c.ok = false;
    c.sansDroit = true;
    return c;
  }
  // Calling an empty std::function throws, hence the test; progression is optional.
  auto dire = [&progression](const QString &t) {
    if (progression) progression(t);
  };
  // ok separates a table with no rows (0, true) from one that cannot be read (0, false); the two
  // lead to opposite decisions below.
  auto compter = [&cible](const char *table, bool *ok) {
    QSqlQuery q(cible);
    *ok = q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + mysql_nom(cible, QString::fromLatin1(table))) &&
          q.next();
    return *ok ? q.value(0).toInt() : 0;
  };
  // The switch's trace, kept only when the debug setting is on.
  auto tracer = [](const char *etape, const QString &valeur) {
    if (principale().ModeDebug == 1)
      Systeme::LogDebug(kMySQLProc, QString::fromUtf8(etape), valeur);
  };
  bool lu = false;
  const int utilisateurs = compter("Utilisateurs", &lu);
  if (!lu) {
    // The query inside compter is already gone with its error, so it is run again to have
    // something to log.
    QSqlQuery q(cible);
    q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + mysql_nom(cible, QStringLiteral("Utilisateurs")));
    tracer("label22_click , utilisateurs0 err",
           q.lastError().nativeErrorCode() + QStringLiteral(" : ") + q.lastError().text());
    // c.ok stays true: missing tables do not stop Basculer, which switches and then tells the user
    // to load the structure.
    c.structureManquante = true;
    return c;
  }
  tracer("label22_click , utilisateurs0", QString::number(utilisateurs));
  const QString prefixe = QStringLiteral("Preparation à la première connexion");
  // Copies `t` (rows selected by `condition`, bound to `valeurs`); the number copied, -1 when
  // its transaction failed.
  auto copier = [&](const MySQLTableCopiee &t, const QString &condition,
                    const QVariantList &valeurs) -> int {
    const Schema::Table *schema = Schema::table(QString::fromLatin1(t.nom));
    if (!schema) return -1;
    // The columns really present in the source. One that the schema knows but an older base lacks
    // is left out of the INSERT.
    const QSqlRecord enregistrement = source.record(schema->nom);
    QStringList colonnes;
    QList<Schema::Genre> genres;
    for (const Schema::Colonne &col : schema->colonnes) {
      if (col.genre == Schema::Genre::Compteur && t.sansCompteur) continue;
      if (enregistrement.indexOf(col.nom) < 0) continue;
      colonnes << col.nom;
      genres << col.genre;
    }
    // The three lists follow the order of colonnes and genres, so index i means the same column in
    // the SELECT, the INSERT and the conversion. Names are quoted twice because the two engines
    // may quote differently.
    QStringList lus, ecrits, marques;
    for (const QString &col : std::as_const(colonnes)) {
      lus << mysql_nom(source, col);
      ecrits << mysql_nom(cible, col);
      marques << QStringLiteral("?");
    }
    QSqlQuery lecture(source);
    // Rows are read once in order, which lets the driver avoid caching the whole result.
    lecture.setForwardOnly(true);
    lecture.prepare(QStringLiteral("SELECT ") + lus.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                    mysql_nom(source, schema->nom) + condition);
    for (const QVariant &v : valeurs) lecture.addBindValue(v);
    if (!lecture.exec()) {
      Systeme::LogError(kMySQLProc, lecture.lastError().nativeErrorCode().toInt(),
                        lecture.lastError().text());
      return -1;
    }
    // Opened only once the source has been read without error. A failure from here on clears c.ok,
    // which stops the following tables and makes Basculer give up.
    if (!cible.transaction()) {
      c.ok = false;
      return -1;
    }
    QSqlQuery ecriture(cible);
    ecriture.prepare(QStringLiteral("INSERT INTO ") + mysql_nom(cible, schema->nom) + QStringLiteral(" (") +
                     ecrits.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                     marques.join(QStringLiteral(", ")) + QLatin1Char(')'));
    // Position of the caption column among the copied ones; -1 when none is named, and also when
    // that column was not copied.
    const int libelle = t.libelle[0] ? int(colonnes.indexOf(QString::fromLatin1(t.libelle))) : -1;
    int n = 0;
    while (lecture.next()) {
      for (int i = 0; i < colonnes.size(); ++i) {
        QVariant v = lecture.value(i);
        const Schema::Genre g = genres.at(i);
        // What SQLite holds as an empty text is no date or number for the server.
        if (g == Schema::Genre::Date || g == Schema::Genre::DateHeure) {
          // An unreadable date is bound as a null that still has the date-time type.
          const QDateTime d = Sql::lireDateHeure(v);
          v = d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDateTime));
        } else if (g != Schema::Genre::Texte && g != Schema::Genre::TexteLong &&
                   v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) {
          // A blank text in a column that is neither text nor date becomes null.
          v = QVariant();
        }
        ecriture.bindValue(i, v);
      }
      // compare() returns 0 for equal names, hence the negation. The 500 is fixed text, not a
      // count of the rows to copy.
      if (!QString::fromLatin1(t.nom).compare(QLatin1String("Referentiel")))
        dire(prefixe + QStringLiteral(" (%1/500)").arg(n + 1));
      else if (libelle >= 0)
        dire(prefixe + QStringLiteral(" (") + lecture.value(libelle).toString() + QLatin1Char(')'));
      // A refused row is logged and skipped, and the transaction goes on: of 10 rows with 2
      // refused, 8 are committed, n is 8 and refuses grows by 2.
      if (ecriture.exec()) {
        ++n;
      } else {
        ++c.refuses;
        Systeme::LogError(kMySQLProc, ecriture.lastError().nativeErrorCode().toInt(),
                          QString::fromLatin1(t.nom) + QStringLiteral(" : ") + ecriture.lastError().text());
      }
    }
    if (!cible.commit()) {
      cible.rollback();
      c.ok = false;
      return -1;
    }
    return n;
  };
  // Only an empty table is filled, so a second computer joining the same server does not add the
  // users again.
  if (utilisateurs == 0) {
    dire(prefixe);
    c.utilisateurs = copier({"Utilisateurs", true, ""}, QString(), {});
  }
  const int modeles = compter("Modeles", &lu);
  if (lu) tracer("label22_click , modèles", QString::number(modeles));
  // The number of templates decides for all three tables below; the count of links is only traced.
  // After a failed users' transaction nothing more is tried.
  if (lu && modeles == 0 && c.ok) {
    c.modeles = copier({"Modeles", true, "NomModele"}, QString(), {});
    if (c.ok) {
      bool liensLus = false;
      const int liens = compter("Liens", &liensLus);
      if (liensLus) tracer("label22_click , liens", QString::number(liens));
      c.liens = copier({"Liens", true, "TitreLien"}, QString(), {});
    }
    if (c.ok)
      c.referentiel = copier({"Referentiel", false, ""},
                             QStringLiteral(" WHERE ") + mysql_nom(source, QStringLiteral("Activite")) +
                                 QStringLiteral(" = ?"),
                             {QStringLiteral("INFORMATIONS COMMUNES")});
  }
  return c;
}

int CopierSecrets(const QString &ancienne, const QString &nouvelle) {
  if (ancienne == nouvelle) return 0;
  // The bar closes the base name, so the keys of "base1" do not take in those of "base10".
  const QString de = ancienne + QLatin1Char('|'), vers = nouvelle + QLatin1Char('|');
  const QStringList cles = Secrets::Cles();
  for (const QString &k : cles)
    if (k.startsWith(vers)) return 0;  // the new base has its own
  // Counts the entries really written. "A|Cle" is copied to "B|Cle", and the old entry stays where
  // it was.
  int n = 0;
  for (const QString &k : cles)
    if (k.startsWith(de) && Secrets::Ecrire(vers + k.mid(de.size()), Secrets::Lire(k))) ++n;
  return n;
}

// --- the switch --------------------------------------------------------------------------------

Systeme::AvisValeur<IssueBascule> Basculer(const Test &test, const Ecrans &e, Copie *copie) {
  Principale &p = principale();
  auto dire = [&e](const QString &t) {
    if (e.progression) e.progression(t);
  };
  // Noted before anything changes, as it decides both the right asked and whether rows are copied.
  const bool depuisLocal = !Fonctionnel::ModeODBC();
  // From a local base the switch copies the firm's users, templates and referential there.
  if (depuisLocal && !Portail::DroitActeur(11)) {
    if (copie) {
      *copie = Copie();
      copie->ok = false;
      copie->sansDroit = true;
    }
    return {IssueBascule::Echec, Systeme::Avis::Echec(Fonctionnel::TexteSansDroits())};
  }
  // Must be read while the old base is still the one in use; CopierSecrets needs it after the
  // switch.
  const QString ancienne = Parametres::IdentiteBase();
  Systeme::PurgerCache();
  for (const char *f : {"listecv.txt", "listeao.txt", "listesoc.txt"})
    QFile::remove(Plateforme::DossierTemp() + QLatin1Char('/') + QLatin1String(f));

  // The copy goes into the server before anything of this computer changes.
  Copie c;
  {
    // The braces end this separate connection before the shared base is reopened on the server.
    MySQLConnexionPropre connexion(test.texte);
    QSqlDatabase cible = connexion.base();
    // The server is checked and opened anew rather than relying on the earlier test; on any
    // failure in this block the connection settings have not been touched.
    const Systeme::Avis verifie =
        Systeme::VerifierServeur(Systeme::LireParametresMySQL(test.texte));
    if (!verifie) {
      if (copie) *copie = c;
      return {IssueBascule::Echec, verifie};
    }
    QString refus;
    const bool ouverte =
        Systeme::OuvrirPiloteVerifie(cible, Systeme::LireParametresMySQL(test.texte).tls, &refus);
    if (!refus.isEmpty()) {
      if (copie) *copie = c;
      return {IssueBascule::Echec, Systeme::Avis::Echec(refus)};
    }
    if (!ouverte) {
      // Reached by the test a moment ago, gone now: this computer stays on its base.
      Systeme::LogError(kMySQLProc, cible.lastError().nativeErrorCode().toInt(), cible.lastError().text());
      if (copie) *copie = c;
      return {IssueBascule::Echec, Systeme::Avis::Echec(QStringLiteral("Erreur de connexion"))};
    }
    if (depuisLocal) {
      // The shared base is still the local one at this point, which makes it the source.
      QSqlDatabase source = Fonctionnel::OuvrirBase();
      c = CopierPremiereConnexion(source, cible, dire);
    } else {
      // Coming from another server, nothing is copied; the query only finds out whether the tables
      // exist.
      QSqlQuery q(cible);
      c.structureManquante = !q.exec(QStringLiteral("SELECT COUNT(*) FROM Utilisateurs"));
    }
  }
  if (copie) *copie = c;
  if (c.sansDroit) {
    dire(QString());
    return {IssueBascule::Echec, Systeme::Avis::Echec(Fonctionnel::TexteSansDroits())};
  }
  // Tables committed before the failing one stay on the server. If the users went through and the
  // templates failed, a new attempt finds users there and goes on to the templates.
  if (!c.ok) {
    dire(QString());
    return {IssueBascule::Echec,
            Systeme::Avis::Echec(QStringLiteral(
                "La recopie des données vers la base MySQL a échoué : la base actuelle reste "
                "celle de ce poste."))};
  }
  dire(QString());

  // From here this computer works on the server.
  if (!Systeme::EcrireConnexionODBC(test.texte))
    Systeme::LogError(kMySQLProc, 0, QStringLiteral("ConnexionODBC.txt non écrit"));
  // A connection file that could not be written is only logged; the running program moves to the
  // server all the same.
  p.ODBCconnexion = test.texte;
  Systeme::EcrireFichiersDSN(test.texte);
  if (p.ModeDebug == 1)
    Systeme::LogDebug(kMySQLProc, QStringLiteral("label22_CLixk , ODBCconnexion"),
                      Systeme::MasquerMotDePasse(test.texte) + QStringLiteral(" DSN =") + p.vMySQLSSLDSN);
  // The old handle is closed after ODBCconnexion has changed, so that the next opening follows the
  // new text. IdentiteBase now names the new base, which gives CopierSecrets its target.
  Fonctionnel::FermerBase();
  CopierSecrets(ancienne, Parametres::IdentiteBase());
  // Read once, so the traces of the steps below appear all together or not at all.
  const bool trace = p.ModeDebug == 1;
  auto tracer = [trace](const char *etape, const char *valeur) {
    if (trace)
      Systeme::LogDebug(kMySQLProc, QString::fromUtf8(etape), QString::fromUtf8(valeur));
  };
  tracer("label22_click , SupprimeCache", "SupprimeCache");
  Systeme::PurgerCache();
  tracer("label22_click , SupprimeCacheCV", "SupprimeCacheCV");
  Systeme::PurgerCacheCV();
  tracer("label22_click , Unloads", "Unloads");
  // Screens drop the old base's data before the new base is started, and are loaded again only
  // once the user's settings have been read from it.
  if (e.decharger) e.decharger();
  tracer("label22_click , OuvrirUtilisateur", "OuvrirUtilisateur");
  // What the opening of the new base says goes to the window.
  Systeme::Annoncer(e.annonce, Fonctionnel::DemarrerBase(e.question, e.annonce).avis);
  Systeme::Annoncer(e.annonce, Fonctionnel::OuvrirUtilisateur());
  if (e.recharger) e.recharger();
  tracer("label22_click , loads", "loads");
  if (c.structureManquante)
    Systeme::Annoncer(
        e.annonce,
        QStringLiteral(
            "Vous devez soumettre le fichier de structure de base de données dans votre "
            "interface MySQL. Le fichier de structure est fourni dans le Kit de migration"));
  Fonctionnel::FermerBase();
  // Missing tables do not undo the switch: the outcome differs, but the closing message is the one
  // for success.
  return {c.structureManquante ? IssueBascule::StructureManquante : IssueBascule::Basculee,
          Systeme::Avis::Reussite(
              QStringLiteral("La base MySQL Orvelle est désignée comme base par défaut"))};
}

}  // namespace ReglesMySQL
