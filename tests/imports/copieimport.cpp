// A second copy of the program importing a list or a vCard file into the same base, for the
// tests of two imports at once. Arguments: the base (Support::ouvrirBaseDesignee: an SQLite
// file or "mariadb:<database>"), the file (a .vcf file goes through the vCard import), and a
// file whose appearance starts the run (both copies start together). Writes the end message
// on its output; exit code 1 when the run failed.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QThread>
#include <cstdio>

#include "common/principale.h"
#include "data/base.h"
#include "imports/repriseliste.h"
#include "imports/vcardimport.h"
#include "support/environnement.h"

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4) return 2;
  int code = 0;
  {
    QSqlDatabase db = Support::ouvrirBaseDesignee(args.at(1), QStringLiteral("copie"));
    if (!db.isOpen()) return 3;
    Fonctionnel::UtiliserConnexion(QStringLiteral("copie"));
    principale().Utilisateur = QStringLiteral("Copie");
    const auto attendreDepart = [&] {
      QElapsedTimer attente;
      attente.start();
      while (!QFileInfo::exists(args.at(3)) && attente.elapsed() < 30000) QThread::msleep(2);
    };
    if (args.at(2).endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive)) {
      attendreDepart();
      const ImportVCard::Resultat r = ImportVCard::Importer(args.at(2));
      std::printf("%d créées, %d connues %s\n", r.creees, r.connues, qPrintable(r.erreur));
      code = r.ok() ? 0 : 1;
    } else {
      RepriseListe::EtatReprise e;
      RepriseListe::Initialiser(e, {});
      e.Fic = args.at(2);
      RepriseListe::AnalyserFichier(e);
      attendreDepart();
      const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
      std::printf("%s\n", qPrintable(r.message));
      code = r.echec || !r.lance ? 1 : 0;
    }
    Fonctionnel::UtiliserConnexion(QString());
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("copie"));
  return code;
}
