#include "autrebase.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "data/portail.h"
#include "data/schema.h"

namespace Support {

namespace {
int g_numero = 0;

QVariant adapter(const QVariant &v) {
  if (v.typeId() == QMetaType::QDateTime)
    return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (v.typeId() == QMetaType::QDate)
    return v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
  return v;
}
}  // namespace

AutreBase::AutreBase(const QString &dossier) : m_dossier(dossier) {
  QDir().mkpath(dossier + QStringLiteral("/PJ"));
  m_fichier = dossier + QStringLiteral("/Quelvar.dat");
  if (!QFile::exists(m_fichier) && !Schema::creerFichierBase(m_fichier, &m_erreur)) return;
  m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                   QStringLiteral("autrebase_%1").arg(++g_numero));
  m_db.setDatabaseName(m_fichier);
  if (!m_db.open()) m_erreur = m_db.lastError().text();
}

AutreBase::~AutreBase() {
  const QString nom = m_db.connectionName();
  m_db.close();
  m_db = QSqlDatabase();
  if (!nom.isEmpty()) QSqlDatabase::removeDatabase(nom);
}

qint64 AutreBase::inserer(const QString &table, const QVariantMap &colonnes) {
  // The fixture's own rows of the other base: past the tripwire.
  const Portail::Semis semis;
  QStringList noms, marques;
  for (auto it = colonnes.cbegin(); it != colonnes.cend(); ++it) {
    noms << it.key();
    marques << QStringLiteral("?");
  }
  QSqlQuery q(m_db);
  q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, noms.join(QLatin1Char(',')), marques.join(QLatin1Char(','))));
  for (const QVariant &v : colonnes) q.addBindValue(adapter(v));
  if (!q.exec()) {
    m_erreur = q.lastError().text();
    return -1;
  }
  return q.lastInsertId().toLongLong();
}

QVariant AutreBase::valeur(const QString &sql, const QVariantList &valeurs) {
  QSqlQuery q(m_db);
  q.prepare(sql);
  for (const QVariant &v : valeurs) q.addBindValue(adapter(v));
  if (!q.exec() || !q.next()) return QVariant();
  return q.value(0);
}

int AutreBase::compter(const QString &sql, const QVariantList &valeurs) {
  return valeur(sql, valeurs).toInt();
}

QString AutreBase::dossierSociete(qint64 num) const {
  return m_dossier + QStringLiteral("/PJ/S") + QString::number(num);
}

bool AutreBase::ecrireFichier(qint64 numSoc, const QString &nom, const QByteArray &octets) {
  QDir().mkpath(dossierSociete(numSoc));
  QFile f(dossierSociete(numSoc) + QLatin1Char('/') + nom);
  return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

}  // namespace Support
