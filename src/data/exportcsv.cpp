#include "data/exportcsv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/telephone.h"
#include "data/droits.h"
#include "data/liensfenetre.h"
#include "data/sql.h"

namespace Fonctionnel {

namespace {

const QString kLieu = QStringLiteral("Fonctionnel.ExporterCSV");

QString texteDate(const QDateTime &d) {
  const QString jour = d.date().toString(QStringLiteral("dd/MM/yyyy"));
  if (d.time() == QTime(0, 0)) return jour;
  return jour + QLatin1Char(' ') + d.time().toString(QStringLiteral("HH:mm:ss"));
}

bool estNombre(const QVariant &v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return true;
    default:
      return false;
  }
}

// A value's plain text form under the French settings.
QString texteValeur(const QVariant &v) {
  switch (v.typeId()) {
    case QMetaType::QDateTime:
      return texteDate(v.toDateTime());
    case QMetaType::QDate:
      return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
      return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float: {
      QLocale l = Horloge::localeFr();
      l.setNumberOptions(QLocale::OmitGroupSeparator);
      return l.toString(v.toDouble(), 'g', 15);
    }
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray:
      return QString();  // a blob has no text form
    default:
      break;
  }
  const QString s = v.toString();
  // Dates of the local base are stored as text.
  static const QRegularExpression date(
      QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2})?$"));
  if (date.match(s).hasMatch()) {
    const QDateTime d = Sql::lireDateHeure(s);
    if (d.isValid()) return texteDate(d);
  }
  return s;
}

}  // namespace

QString ChampCSV(const QString &texte, bool nombre) {
  QString t = texte;
  static const QRegularExpression nombreSimple(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
  if (!nombre && !t.isEmpty() &&
      (t.front() == QLatin1Char('=') || t.front() == QLatin1Char('+') ||
       t.front() == QLatin1Char('-') || t.front() == QLatin1Char('@')) &&
      !nombreSimple.match(t).hasMatch())
    t.prepend(QLatin1Char('\''));
  if (t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')) ||
      t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n'))) {
    t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    t = QLatin1Char('"') + t + QLatin1Char('"');
  }
  return t;
}

QString ValeurCSV(const QVariant &valeur, const QString &colonne) {
  if (!valeur.isValid() || valeur.isNull()) return QString();
  const QString nom = colonne.toLower();
  if (nom.contains(QLatin1String("phone")) || nom.contains(QLatin1String("fax")))
    return ChampCSV(
        ModTelephone::NormaliserTelephone(texteValeur(valeur), ModTelephone::Export, QString()));
  return ChampCSV(texteValeur(valeur), estNombre(valeur));
}

QString ExporterCSV(const QString &requete, const QVariantList &valeurs) {
  if (!Droit(5)) {
    Systeme::AfficherMessage(
        QStringLiteral("Vous n'avez pas les habilitations pour exporter ce contenu"));
    return QString();
  }
  QSqlQuery q = Sql::executer(requete, valeurs);
  if (!q.isActive()) {
    QString e = q.lastError().text().trimmed();
    if (e.isEmpty()) e = QStringLiteral("base de données inaccessible");
    Systeme::AfficherMessage(QStringLiteral("Erreur dans l'exécution de la requête (") + e +
                             QLatin1Char(')'));
    return QString();
  }
  if (!q.next()) {
    Systeme::AfficherMessage(QStringLiteral("Aucune occurrence à extraire"));
    return QString();
  }

  // The first name that can be replaced; a file another program holds is left alone.
  const QString dossier = Plateforme::DossierTemp();
  const QStringList noms = {QStringLiteral("Quelvar.csv"), QStringLiteral("Quelvar2.csv"),
                            QStringLiteral("Quelvar3.csv"), QStringLiteral("Quelvar4.csv")};
  QFile f;
  for (const QString &nom : noms) {
    const QString chemin = QDir(dossier).filePath(nom);
    if (QFile::exists(chemin) && !QFile::remove(chemin)) continue;
    f.setFileName(chemin);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) break;
  }
  if (!f.isOpen()) {
    Systeme::AfficherMessage(QStringLiteral("Le fichier d'export ne peut être écrit dans ") +
                             QDir::toNativeSeparators(dossier));
    return QString();
  }
  const QString chemin = f.fileName();

  const QSqlRecord r = q.record();
  QString entete;
  for (int i = 0; i < r.count(); ++i)
    entete += ChampCSV(TraitementChaines::NomPropre(r.fieldName(i))) + QLatin1Char(';');
  bool ok =
      f.write("\xEF\xBB\xBF") == 3 && f.write((entete + QStringLiteral("\r\n")).toUtf8()) >= 0;
  do {
    QString ligne;
    for (int i = 0; i < r.count(); ++i)
      ligne += ValeurCSV(q.value(i), r.fieldName(i)) + QLatin1Char(';');
    ok = ok && f.write((ligne + QStringLiteral("\r\n")).toUtf8()) >= 0;
    LiensFenetre::AfficherInfo(ligne.left(15));
  } while (ok && q.next());
  // Rows that could not all be read: the file is incomplete and is not shown.
  if (q.lastError().isValid()) {
    Systeme::LogError(kLieu, 0, q.lastError().text());
    ok = false;
  }
  f.close();
  if (!ok || f.error() != QFileDevice::NoError) {
    Systeme::LogError(kLieu, 0, QStringLiteral("Export incomplet : ") + chemin);
    return QString();
  }
  if (!LiensFenetre::OuvrirFichier(chemin))
    Systeme::LogError(kLieu, 0, QStringLiteral("Ouverture impossible : ") + chemin);
  return chemin;
}

}  // namespace Fonctionnel
