// tamsrow-grandebase: writes the seeded big base (support/grandebase.h) into a data folder,
// so that the program can be started on it:
//   build/bin/tamsrow-grandebase /tmp/grande        (then TAMSROW_DATA=/tmp/grande
//   build/bin/tamsrow)
// Options: --echelle F (size, 1.0 by default), --graine N, --jour yyyy-MM-dd (the day the base
// is made for; today by default). The account that runs the command becomes the user of the
// largest agenda.
// A shared base instead: --mariadb NOM writes the base into database NOM (made anew) of the
// private MariaDB server of the test services (TAMSROW_TEST_MYSQL_*), and names it in the data
// folder's connection file, with --port P the port the program reaches it by (a delaying relay,
// tamsrow-proxy; the server's own by default).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

#include "common/plateforme.h"
#include "data/connexion.h"
#include "data/schema.h"
#include "data/utilisateurs.h"
#include "support/environnement.h"
#include "support/grandebase.h"

namespace {

int echec(const QString &texte) {
  std::fprintf(stderr, "tamsrow-grandebase : %s\n", qPrintable(texte));
  return 1;
}

// The running account takes the row of the main user, so the program opens as that user.
bool adopterUtilisateur(QSqlDatabase db, QString *erreur) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral(
      "UPDATE Utilisateurs SET UserName = ?, ComputerName = ? WHERE Utilisateur = ?"));
  q.addBindValue(Fonctionnel::CleUtilisateur());
  q.addBindValue(Fonctionnel::CleOrdinateur());
  q.addBindValue(GrandeBase::UtilisateurPrincipal());
  bool ok = q.exec();
  if (ok && q.numRowsAffected() != 1) {
    // MariaDB counts a row left as it was as unchanged: a kept base adopted by the same
    // account again.
    q.prepare(
        QStringLiteral("SELECT COUNT(*) FROM Utilisateurs WHERE Utilisateur = ? AND "
                       "UserName = ? AND ComputerName = ?"));
    q.addBindValue(GrandeBase::UtilisateurPrincipal());
    q.addBindValue(Fonctionnel::CleUtilisateur());
    q.addBindValue(Fonctionnel::CleOrdinateur());
    ok = q.exec() && q.next() && q.value(0).toInt() == 1;
    if (ok) return true;
    if (q.lastError().text().isEmpty()) {
      *erreur = QStringLiteral("utilisateur principal absent de la base");
      return false;
    }
  }
  if (!ok) *erreur = q.lastError().text();
  return ok;
}

bool adopterUtilisateur(const QString &fichier, QString *erreur) {
  const QString nom = QStringLiteral("grandebase_compte");
  bool ok = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
    db.setDatabaseName(fichier);
    if (db.open()) {
      ok = adopterUtilisateur(db, erreur);
      db.close();
    } else {
      *erreur = db.lastError().text();
    }
  }
  QSqlDatabase::removeDatabase(nom);
  return ok;
}

// The base written into database `base` of the private server (or kept, with `garder`, when it
// holds the base of these options already), named in the connection file.
bool installerMariaDB(const GrandeBase::Options &o, const QString &base, int port, bool garder,
                      QString *erreur) {
  const Support::ServeurMariaDB s = Support::serveurMariaDB();
  if (!s.disponible()) {
    *erreur = QStringLiteral("serveur MariaDB des tests absent (scripts/test-services start)");
    return false;
  }
  static const QRegularExpression nomSimple(QStringLiteral("^[A-Za-z0-9_]{1,60}$"));
  if (!nomSimple.match(base).hasMatch()) {
    *erreur = QStringLiteral("nom de base refusé : ") + base;
    return false;
  }
  bool ok = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("gb"));
    db.setHostName(s.hote);
    db.setPort(s.port);
    db.setUserName(s.utilisateur);
    db.setPassword(s.motDePasse);
    if (!db.open()) {
      *erreur = db.lastError().text();
    } else {
      QSqlQuery q(db);
      const int societes = GrandeBase::ComptesPour(o).societes;
      bool deja = false;
      if (garder &&
          q.prepare(
              QStringLiteral("SELECT COUNT(*) FROM `%1`.Societes WHERE Num <= ?").arg(base))) {
        q.addBindValue(societes);
        deja = q.exec() && q.next() && q.value(0).toInt() == societes;
      }
      q.finish();
      if (deja) {
        ok = q.exec(QStringLiteral("USE `%1`").arg(base)) && adopterUtilisateur(db, erreur);
      } else {
        ok = q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base)) &&
             q.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE "
                                   "utf8mb4_unicode_ci")
                        .arg(base)) &&
             q.exec(QStringLiteral("USE `%1`").arg(base));
        if (!ok) *erreur = q.lastError().text();
        ok = ok && Schema::creerTables(db, erreur) && GrandeBase::Ecrire(db, o, erreur) &&
             adopterUtilisateur(db, erreur);
      }
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(QStringLiteral("gb"));
  if (!ok) return false;
  const QString dossier = Plateforme::DossierTamsrowV5();
  QDir().mkpath(dossier);
  Systeme::CreerDossiersPJ(dossier);
  if (!Systeme::EcrireConnexionODBC(
          QStringLiteral("ODBC;DRIVER=MySQL ODBC 5.1 Driver;SERVER=127.0.0.1;PORT=%1;DATABASE=%2;"
                         "UID=%3;PWD=%4;OPTION=18451")
              .arg(port > 0 ? port : s.port)
              .arg(base, s.utilisateur, s.motDePasse))) {
    *erreur = QStringLiteral("fichier de connexion impossible à écrire");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser ligne;
  ligne.setApplicationDescription(QStringLiteral("Écrit une grande base de démonstration."));
  ligne.addHelpOption();
  const QCommandLineOption echelle(QStringLiteral("echelle"),
                                   QStringLiteral("Taille (1.0 : 50 000 sociétés)."),
                                   QStringLiteral("facteur"), QStringLiteral("1.0"));
  const QCommandLineOption graine(QStringLiteral("graine"), QStringLiteral("Graine du tirage."),
                                  QStringLiteral("n"));
  const QCommandLineOption jour(QStringLiteral("jour"),
                                QStringLiteral("Jour de référence (aaaa-mm-jj), aujourd'hui par "
                                               "défaut."),
                                QStringLiteral("jour"));
  const QCommandLineOption mariadb(QStringLiteral("mariadb"),
                                   QStringLiteral("Base partagée : nom de la base sur le serveur "
                                                  "MariaDB des tests."),
                                   QStringLiteral("nom"));
  const QCommandLineOption garder(QStringLiteral("garder"),
                                  QStringLiteral("Garder la base partagée déjà écrite."));
  const QCommandLineOption port(QStringLiteral("port"),
                                QStringLiteral("Port par lequel le programme atteint le serveur."),
                                QStringLiteral("port"), QStringLiteral("0"));
  ligne.addOptions({echelle, graine, jour, mariadb, port, garder});
  ligne.addPositionalArgument(QStringLiteral("dossier"),
                              QStringLiteral("Dossier de données (TAMSROW_DATA par défaut)."));
  ligne.process(app);

  GrandeBase::Options o;
  bool ok = false;
  o.echelle = ligne.value(echelle).toDouble(&ok);
  if (!ok || o.echelle <= 0) return echec(QStringLiteral("taille invalide"));
  if (ligne.isSet(graine)) {
    o.graine = ligne.value(graine).toUInt(&ok);
    if (!ok) return echec(QStringLiteral("graine invalide"));
  }
  o.aujourdhui = QDate::currentDate();
  if (ligne.isSet(jour)) {
    o.aujourdhui = QDate::fromString(ligne.value(jour), Qt::ISODate);
    if (!o.aujourdhui.isValid()) return echec(QStringLiteral("jour invalide"));
  }
  const QStringList args = ligne.positionalArguments();
  if (!args.isEmpty())
    qputenv("TAMSROW_DATA", QFile::encodeName(QDir(args.first()).absolutePath()));
  if (qEnvironmentVariableIsEmpty("TAMSROW_DATA"))
    return echec(QStringLiteral("donnez le dossier de données (ou TAMSROW_DATA)"));

  const QString dossier = Plateforme::DossierTamsrowV5();
  QElapsedTimer chrono;
  chrono.start();
  QString erreur;
  if (ligne.isSet(mariadb)) {
    if (!installerMariaDB(o, ligne.value(mariadb), ligne.value(port).toInt(), ligne.isSet(garder),
                          &erreur))
      return echec(erreur);
  } else {
    if (!GrandeBase::Installer(o, dossier, &erreur)) return echec(erreur);
    if (!adopterUtilisateur(dossier + QStringLiteral("/Quelvar.dat"), &erreur))
      return echec(QStringLiteral("utilisateur non attribué : ") + erreur);
  }
  const GrandeBase::Comptes c = GrandeBase::ComptesPour(o);
  std::printf(
      "%s : %d sociétés, %d contacts, %d événements, %d candidats, %d offres (%lld ms)\n"
      "Lancer : TAMSROW_DATA=%s build/bin/tamsrow\n",
      qPrintable(dossier), c.societes, c.contacts, c.evenements, c.candidats, c.offres,
      static_cast<long long>(chrono.elapsed()), qPrintable(qEnvironmentVariable("TAMSROW_DATA")));
  return 0;
}
