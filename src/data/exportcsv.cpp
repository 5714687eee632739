#include "data/exportcsv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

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

const QString kLieuExportCsv = QStringLiteral("Fonctionnel.ExporterCSV");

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

QString SansFormule(const QString &texte, bool nombre) {
  static const QRegularExpression nombreSimple(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
  if (nombre || texte.isEmpty() || !QStringView(u"=+-@\t\r").contains(texte.front()) ||
      nombreSimple.match(texte).hasMatch())
    return texte;
  return QLatin1Char('\'') + texte;
}

QString ChampCSV(const QString &texte, bool nombre) {
  QString t = SansFormule(texte, nombre);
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

namespace {

bool refuse() {
  if (Droit(5)) return false;
  Systeme::AfficherMessage(
      QStringLiteral("Vous n'avez pas les habilitations pour exporter ce contenu"));
  return true;
}

void erreurRequete(QString e) {
  e = e.trimmed();
  if (e.isEmpty()) e = QStringLiteral("base de données inaccessible");
  Systeme::AfficherMessage(QStringLiteral("Erreur dans l'exécution de la requête (") + e +
                           QLatin1Char(')'));
}

// Writes the header and the rows (the first one already at hand: `ligne` is called with each
// row's values and asked for the next; it answers false at the end) into the first usable
// file name, then opens the file. Empty when nothing was opened.
QString ecrireEtOuvrir(const QStringList &colonnes,
                       const std::function<bool(QVariantList *, bool *erreur)> &suivante) {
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

  QString entete;
  for (const QString &c : colonnes)
    entete += ChampCSV(TraitementChaines::NomPropre(c)) + QLatin1Char(';');
  bool ok =
      f.write("\xEF\xBB\xBF") == 3 && f.write((entete + QStringLiteral("\r\n")).toUtf8()) >= 0;
  QVariantList valeurs;
  bool erreur = false;
  while (ok && suivante(&valeurs, &erreur)) {
    QString ligne;
    for (int i = 0; i < colonnes.size(); ++i)
      ligne += ValeurCSV(valeurs.value(i), colonnes.at(i)) + QLatin1Char(';');
    ok = f.write((ligne + QStringLiteral("\r\n")).toUtf8()) >= 0;
    LiensFenetre::AfficherInfo(ligne.left(15));
  }
  f.close();
  // Rows that could not all be read or written: the file is incomplete and is not shown.
  if (!ok || erreur || f.error() != QFileDevice::NoError) {
    Systeme::LogError(kLieuExportCsv, 0, QStringLiteral("Export incomplet : ") + chemin);
    return QString();
  }
  if (!LiensFenetre::OuvrirFichier(chemin))
    Systeme::LogError(kLieuExportCsv, 0, QStringLiteral("Ouverture impossible : ") + chemin);
  return chemin;
}

}  // namespace

QString ExporterCSV(const QString &requete, const QVariantList &valeurs) {
  if (refuse()) return QString();
  QSqlQuery q = Sql::executer(requete, valeurs);
  if (!q.isActive()) {
    erreurRequete(q.lastError().text());
    return QString();
  }
  if (!q.next()) {
    Systeme::AfficherMessage(QStringLiteral("Aucune occurrence à extraire"));
    return QString();
  }
  const QSqlRecord r = q.record();
  QStringList colonnes;
  for (int i = 0; i < r.count(); ++i) colonnes << r.fieldName(i);
  bool premiere = true;
  return ecrireEtOuvrir(colonnes, [&](QVariantList *v, bool *erreur) {
    if (!premiere && !q.next()) {
      if (q.lastError().isValid()) {
        Systeme::LogError(kLieuExportCsv, 0, q.lastError().text());
        *erreur = true;
      }
      return false;
    }
    premiere = false;
    v->clear();
    for (int i = 0; i < r.count(); ++i) v->append(q.value(i));
    return true;
  });
}

QString ExporterCSVRequeteUtilisateur(const QString &requete) {
  return ExporterCSVRequeteUtilisateur(Filtre(requete));
}

QString ExporterCSVRequeteUtilisateur(const Filtre &requete) {
  if (refuse()) return QString();
  const Sql::ResultatLecture res = Sql::lireRequeteUtilisateur(requete);
  if (!res.ok) {
    erreurRequete(res.erreur);
    return QString();
  }
  if (res.lignes.isEmpty()) {
    Systeme::AfficherMessage(QStringLiteral("Aucune occurrence à extraire"));
    return QString();
  }
  if (res.tronque)
    Systeme::LogError(kLieuExportCsv, 0, QStringLiteral("Export limité aux premières lignes"));
  int n = 0;
  return ecrireEtOuvrir(res.colonnes, [&](QVariantList *v, bool *) {
    if (n >= res.lignes.size()) return false;
    *v = res.lignes.at(n++);
    return true;
  });
}

}  // namespace Fonctionnel
