// The tests' build of the program (bin/tamsrow-essai): the program itself (shell/programme.h),
// started with the tripwires of writes and reads armed, each ring reported to the test that
// started it (support/copiesprogramme.h), and whose own copies (the hidden "Auto" copy, a new
// window) are this build too. Built with the tests only: the shipped program file arms nothing.
//
// For the tripwires' own test (tests/shell/tst_filscopies.cpp), a statement the interactive copy
// runs once its base is open, around every writer, before it ends at once:
// TAMSROW_ESSAI_INSTRUCTION, through the query layer, or on the base's own connection when
// TAMSROW_ESSAI_BRUTE is set; inside the delegation to the user TAMSROW_ESSAI_AU_NOM_DE when
// set. Nothing here is in the shipped program.
#include <unistd.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "common/plateforme.h"
#include "common/principale.h"
#include "common/programmecopies.h"
#include "data/base.h"
#include "data/portail.h"
#include "data/sql.h"
#include "shell/programme.h"
#include "support/copiesprogramme.h"

namespace {

QString quiAgit() {
  if (const Portail::Delegation *d = Portail::DelegationEnCours())
    return QStringLiteral("%1 (au nom de qui la copie agit, service « %2 »)")
        .arg(d->utilisateur, d->service);
  const Principale &p = principale();
  return p.Argument == QLatin1String("Auto") ? QStringLiteral("la copie « Auto »") : p.Utilisateur;
}

void injecter() {
  const QString sql = qEnvironmentVariable("TAMSROW_ESSAI_INSTRUCTION");
  if (sql.isEmpty()) return;
  auto *regard = new QTimer(QCoreApplication::instance());
  regard->setInterval(10);
  QObject::connect(regard, &QTimer::timeout, regard, [regard, sql] {
    QSqlDatabase db = Fonctionnel::BaseOuverte();
    if (!db.isValid() || !db.isOpen()) return;
    regard->stop();
    regard->deleteLater();
    std::optional<Portail::ActeurDelegue> acteur;
    if (const QString nom = qEnvironmentVariable("TAMSROW_ESSAI_AU_NOM_DE"); !nom.isEmpty())
      acteur.emplace(nom);
    bool ok = false;
    if (qEnvironmentVariableIsSet("TAMSROW_ESSAI_BRUTE"))
      ok = QSqlQuery(db).exec(sql);
    else
      ok = Sql::executer(sql).isActive();
    // On the error output itself: the program takes Qt's messages to its logs.
    std::fprintf(stderr, "tamsrow-essai : instruction %s\n",
                 ok ? "exécutée" : "refusée par la base");
    // Done: the copy ends there (its rings are written already; whatever its start-up still
    // shows waits for nobody).
    QTimer::singleShot(100, [] {
      std::fflush(nullptr);
      ::_exit(0);
    });
  });
  regard->start();
}

}  // namespace

int main(int argc, char *argv[]) {
  Support::armerFilsDeCopie(quiAgit);
  char fichier[4096];
  const ssize_t n = ::readlink("/proc/self/exe", fichier, sizeof fichier - 1);
  if (n > 0) Plateforme::FixerProgrammeCopies(QString::fromLocal8Bit(fichier, int(n)));
  qAddPreRoutine(injecter);
  return tamsrow_programme(argc, argv);
}
