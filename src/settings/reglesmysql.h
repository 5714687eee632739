#pragma once
// The MySQL connection page without its widgets: the connection text and its fields, the test
// of the parameters (driver, server reachable, open) on a connection of its own, and the switch
// of this computer to the MySQL base with the first-connection copy of the users, templates,
// links and common referential terms.
//
// The test never touches the shared handle and writes nothing into the tested server; the
// switch copies into the server before the settings file of the connection is written, so a
// failed copy leaves this computer on its base.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "common/avis.h"

namespace ReglesMySQL {

// The fields of the page.
struct Champs {
  QString pilote = QStringLiteral("MySQL ODBC 5.1 Driver");
  QString serveur;  // "host" or "host:port"
  QString base = QStringLiteral("orvelle");
  QString identifiant;
  QString motDePasse;
  QString option = QStringLiteral("18451");
};

// The connection text into the fields: item positions as the text is laid out (with or
// without a PORT item); the SSL items go to the variables of principale() (a variable whose
// item is absent keeps its value; the four flags become "0" when empty); then the data-source
// files are written again. An empty text leaves the fields as they were.
void LireTexte(const QString &texte, Champs &c);
// The fields into a connection text, SSL items from the variables.
QString ConstruireTexte(const Champs &c);
// A connection text without password gets the one the Secrets store holds for its server.
QString AvecMotDePasse(const QString &texte);
// The text the page starts from: the one in use, else the last one this user saved (its
// password from the Secrets store).
QString TexteInitial();

// Host and port of the server field (3306 when none is written).
void SeparerServeur(const QString &serveur, QString *hote, int *port);

// --- the test ------------------------------------------------------------------------------
enum class Etat { Attente, Croix, Valide };
struct Test {
  // Driver, server reachable, database, user, password.
  std::array<Etat, 5> indic{Etat::Attente, Etat::Attente, Etat::Attente, Etat::Attente,
                            Etat::Attente};
  QString message;  // for MessageODBC
  bool ok = false;
  QString texte;    // the connection text tested
};
// The first empty required field and its message ("ODBCserveur, Information obligatoire"...),
// or an empty name when all are filled.
QString ChampManquant(const Champs &c, QString *message);
// Whether the MySQL driver is installed.
bool PiloteDisponible();
// A TCP connection to host:port within `delaiMs`.
bool Joignable(const QString &hote, int port, int delaiMs);
// Runs the test on a connection of its own (may run in a worker thread: it reads principale()
// only for the SSL variables, writes nothing).
Test Tester(const Champs &c);
// What a passed test changes: principale().ODBCconnexion and the password in the Secrets
// store. The debug line shows the text with its password masked.
void AppliquerTest(const Test &t);

// --- first-connection copy -------------------------------------------------------------------
struct Copie {
  bool structureManquante = false;  // the server lacks the program's tables
  int utilisateurs = -1, modeles = -1, liens = -1, referentiel = -1;  // -1: not copied
  int refuses = 0;         // rows the server refused (logged, skipped)
  bool ok = true;          // false: a table's transaction failed (nothing of that table kept)
  bool sansDroit = false;  // refused without right 11: nothing copied
};
// Copies an empty server's first rows from `source` (right 11 asked first: without it nothing,
// `sansDroit`): users when it has none; templates, links
// and the terms of the activity "INFORMATIONS COMMUNES" when it has no template. Columns are
// matched by name through the schema, the counter keys left to the server; one transaction
// per table. `progression` receives the texts of MessageODBC.
Copie CopierPremiereConnexion(QSqlDatabase source, QSqlDatabase cible,
                              const std::function<void(const QString &)> &progression = {});

// Copies the secrets filed under base `ancienne` to base `nouvelle` when it holds none.
int CopierSecrets(const QString &ancienne, const QString &nouvelle);

// --- the switch ------------------------------------------------------------------------------
// What the switch asks of the screens; each may be left empty.
struct Ecrans {
  std::function<void(const QString &)> progression;  // MessageODBC
  std::function<void()> decharger;   // the screens of the old base unloaded
  std::function<void()> recharger;   // the company screen and FormCV loaded on the new base
  // What the opening of the server's base asks and tells (as at start-up), and the structure
  // message, told before the last one.
  Systeme::Question question;
  Systeme::Annonce annonce;
};
enum class IssueBascule {
  Basculee,            // this computer works on the server
  StructureManquante,  // switched all the same, the structure message told
  Echec                // the copy failed: this computer stays on its base (its message)
};
// "Se connecter à cette base de données" after a passed test: the copy (from a local base
// only, right 11 asked first: without it nothing changes and the refusal comes back), the secrets,
// the settings file of the connection and the data-source files, the shared handle on the server,
// the user's settings from the new base. Its last message comes back with the outcome.
Systeme::AvisValeur<IssueBascule> Basculer(const Test &test, const Ecrans &e,
                                           Copie *copie = nullptr);

}  // namespace ReglesMySQL
