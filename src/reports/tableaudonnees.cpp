/*
 * Runs database reads on pool threads and brings their results back to the application's thread.
 * Lancer copies the access data of the shared connection; the worker opens its own connection from
 * them and gives the work a Lecteur on it. The Suite that the work returns is queued by
 * tableauDonnees_rendre. When no second connection can be made, the work runs in the caller on the
 * shared handle. The counter tableauDonnees_enCours links all this to EnCours and AttendreTout.
 */
#include "reports/tableaudonnees.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QThreadPool>

#include "common/principale.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/sql.h"

namespace DonneesTableau {

namespace {

std::atomic_int tableauDonnees_enCours{0};
std::atomic_int tableauDonnees_compteur{0};

// What a worker needs to open its own connection to the base in use.
struct tableauDonnees_Acces {
  QString pilote, base, hote, utilisateur, motDePasse, options;
  int port = -1;
  bool valide = false;
  Systeme::VerificationTLS tls;  // the check of a MySQL server that the shared handle passed
};

// Must run on the thread that owns the shared handle, as Qt allows a connection to be used only
// there; the worker gets plain values.
tableauDonnees_Acces tableauDonnees_acces() {
  tableauDonnees_Acces a;
  const QSqlDatabase db = Fonctionnel::OuvrirBase();
  if (!db.isValid() || !db.isOpen()) return a;
  a.pilote = db.driverName();
  a.base = db.databaseName();
  a.hote = db.hostName();
  a.utilisateur = db.userName();
  a.motDePasse = db.password();
  a.options = db.connectOptions();
  a.port = db.port();
  if (a.pilote == QLatin1String("QMYSQL"))
    a.tls = Systeme::LireParametresMySQL(principale().ODBCconnexion).tls;
  // An SQLite base held in memory cannot be shared with another connection.
  a.valide = !(a.pilote == QLatin1String("QSQLITE") &&
               (a.base.isEmpty() || a.base == QLatin1String(":memory:")));
  return a;
}

Resultat tableauDonnees_lire(QSqlDatabase db, const Filtre &requete, const Arret &arret) {
  Resultat r;
  if (arret && arret->load()) return r;
  QSqlQuery q = Sql::executerSur(db, requete.sql(), requete.valeurs());
  if (!q.isActive()) return r;
  const int n = q.record().count();
  while (q.next()) {
    // A stop in the middle leaves ok false with the rows read so far in lignes, so callers must
    // test ok before using them.
    if (arret && arret->load()) return r;
    QVariantList l;
    l.reserve(n);
    for (int i = 0; i < n; ++i) l << q.value(i);
    r.lignes << l;
  }
  r.ok = true;
  return r;
}

void tableauDonnees_rendre(const QPointer<QObject> &garde, const Arret &arret, Suite suite) {
  // The count goes down in the queued call, before suite runs, and not on the worker. garde and
  // arret are tested there too, so a stop or a destroyed contexte still counts once the work has
  // ended.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [garde, arret, suite = std::move(suite)] {
        --tableauDonnees_enCours;
        if (garde && !(arret && arret->load()) && suite) suite();
      },
      Qt::QueuedConnection);
}

}  // namespace

Lecteur LecteurCommun() {
  return [](const Filtre &requete) {
    return tableauDonnees_lire(Fonctionnel::OuvrirBase(), requete, nullptr);
  };
}

Arret NouvelArret() {
  return std::make_shared<std::atomic_bool>(false);
}

void Lancer(QObject *contexte, const Arret &arret,
            std::function<Suite(const Lecteur &lecteur)> travail) {
  ++tableauDonnees_enCours;
  const QPointer<QObject> garde(contexte);
  const tableauDonnees_Acces acces = tableauDonnees_acces();
  if (!acces.valide) {
    // No connection of its own: the work runs here, on the shared handle.
    const Lecteur commun = [arret](const Filtre &requete) {
      return tableauDonnees_lire(Fonctionnel::OuvrirBase(), requete, arret);
    };
    // The work is done before Lancer returns, but its suite is still queued, so the caller gets it
    // later as in the threaded case.
    tableauDonnees_rendre(garde, arret, travail(commun));
    return;
  }
  // The name must be unique: addDatabase with a name already in use replaces that connection.
  const QString nom =
      QStringLiteral("tamsrow_tableau_%1").arg(tableauDonnees_compteur.fetch_add(1) + 1);
  QThreadPool::globalInstance()->start([acces, nom, garde, arret, travail] {
    Suite suite;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(acces.pilote, nom);
      db.setDatabaseName(acces.base);
      db.setHostName(acces.hote);
      db.setUserName(acces.utilisateur);
      db.setPassword(acces.motDePasse);
      db.setConnectOptions(acces.options);
      if (acces.port > 0) db.setPort(acces.port);
      // The refusal of the check is in the log; the work gets no rows.
      QString refus;
      // When the check or the opening fails, travail still runs and gets ok false for each
      // statement, so its suite is returned and the count goes down.
      const bool ouverte = Systeme::VerifierServeurMySQL(acces.hote, acces.port, acces.tls).ok &&
                           Systeme::OuvrirPiloteVerifie(db, acces.tls, &refus);
      const Lecteur lecteur = [db, ouverte, arret](const Filtre &requete) {
        if (!ouverte) return Resultat{};
        return tableauDonnees_lire(db, requete, arret);
      };
      suite = travail(lecteur);
      db.close();
    }
    // db and the lecteur holding a copy of it end with the block above, because Qt requires that
    // no handle remains when a connection is removed. For the same reason the suite must not keep
    // the lecteur.
    QSqlDatabase::removeDatabase(nom);
    tableauDonnees_rendre(garde, arret, std::move(suite));
  });
}

int EnCours() {
  return tableauDonnees_enCours.load();
}

bool AttendreTout(int ms) {
  QElapsedTimer t;
  t.start();
  while (tableauDonnees_enCours.load() > 0 && t.elapsed() < ms) {
    // The events must be processed while waiting, since the count goes down only in calls queued
    // to the application's thread; sleeping alone would last until the time limit.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  QCoreApplication::processEvents();
  return tableauDonnees_enCours.load() == 0;
}

}  // namespace DonneesTableau
