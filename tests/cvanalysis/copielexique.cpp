// A second copy of the program indexing CVs into the same base, for the test of two copies
// indexing at once. Arguments: the base (Support::ouvrirBaseDesignee: an SQLite file or
// "mariadb:<database>"), first CV number, count, seed.
#include <QCoreApplication>
#include <QSqlDatabase>

#include "corpuscv.h"
#include "cvanalysis/modtamsrow.h"
#include "data/base.h"
#include "support/environnement.h"

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 5) return 2;
  {
    QSqlDatabase db = Support::ouvrirBaseDesignee(args.at(1), QStringLiteral("copie"));
    if (!db.isOpen()) return 3;
    Fonctionnel::UtiliserConnexion(QStringLiteral("copie"));
    const qint64 premier = args.at(2).toLongLong();
    const QStringList textes = CorpusCV::generer(args.at(3).toInt(), args.at(4).toUInt());
    for (int i = 0; i < textes.size(); ++i)
      ModTamsrow::MAJLexiqueCV(textes.at(i), premier + i, QString());
    Fonctionnel::UtiliserConnexion(QString());
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("copie"));
  return 0;
}
