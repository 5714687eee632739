// tamsrow-grandebase: writes the seeded big base (support/grandebase.h) into a data folder,
// so that the program can be started on it:
//   build/bin/tamsrow-grandebase /tmp/grande        (then TAMSROW_DATA=/tmp/grande
//   build/bin/tamsrow)
// Options: --echelle F (size, 1.0 by default), --graine N, --jour yyyy-MM-dd (the day the base
// is made for; today by default). The account that runs the command becomes the user of the
// largest agenda.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

#include "common/plateforme.h"
#include "data/utilisateurs.h"
#include "support/grandebase.h"

namespace {

int echec(const QString &texte) {
  std::fprintf(stderr, "tamsrow-grandebase : %s\n", qPrintable(texte));
  return 1;
}

// The running account takes the row of the main user, so the program opens as that user.
bool adopterUtilisateur(const QString &fichier, QString *erreur) {
  const QString nom = QStringLiteral("grandebase_compte");
  bool ok = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
    db.setDatabaseName(fichier);
    if (db.open()) {
      QSqlQuery q(db);
      q.prepare(QStringLiteral(
          "UPDATE Utilisateurs SET UserName = ?, ComputerName = ? WHERE Utilisateur = ?"));
      q.addBindValue(Fonctionnel::CleUtilisateur());
      q.addBindValue(Fonctionnel::CleOrdinateur());
      q.addBindValue(GrandeBase::UtilisateurPrincipal());
      ok = q.exec() && q.numRowsAffected() == 1;
      if (!ok) *erreur = q.lastError().text();
      q.finish();
      db.close();
    } else {
      *erreur = db.lastError().text();
    }
  }
  QSqlDatabase::removeDatabase(nom);
  return ok;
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
  ligne.addOptions({echelle, graine, jour});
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
  if (!GrandeBase::Installer(o, dossier, &erreur)) return echec(erreur);
  if (!adopterUtilisateur(dossier + QStringLiteral("/Quelvar.dat"), &erreur))
    return echec(QStringLiteral("utilisateur non attribué : ") + erreur);
  const GrandeBase::Comptes c = GrandeBase::ComptesPour(o);
  std::printf(
      "%s : %d sociétés, %d contacts, %d événements, %d candidats, %d offres (%lld ms)\n"
      "Lancer : TAMSROW_DATA=%s build/bin/tamsrow\n",
      qPrintable(dossier), c.societes, c.contacts, c.evenements, c.candidats, c.offres,
      static_cast<long long>(chrono.elapsed()), qPrintable(qEnvironmentVariable("TAMSROW_DATA")));
  return 0;
}
