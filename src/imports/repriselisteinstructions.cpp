// The statements a list import repeats for every row, prepared once and run again with the
// row's values.
#include <QSqlError>

#include "common/journal.h"
#include "data/base.h"
#include "data/schema.h"
#include "imports/repriselisteinterne.h"

namespace RepriseListe::Interne {

namespace {

// Prepared statements kept per run; a run that meets more shapes of rows starts over.
constexpr int kMaxInstructions = 256;
// Cut values told one by one in the log; beyond, only their number at the end.
constexpr int kMaxCoupuresSignalees = 20;

}  // namespace

Instructions::Instructions() : m_db(Fonctionnel::OuvrirBase()) {}

Instructions::~Instructions() {
  if (m_coupees > kMaxCoupuresSignalees)
    Systeme::LogError(
        QStringLiteral("RepriseListe - Integrer"), 0,
        QStringLiteral("%1 valeurs en tout coupées à la largeur de leur colonne").arg(m_coupees));
}

QVariant Instructions::lier(const QVariant &v) {
  switch (v.typeId()) {
    case QMetaType::QDate: {
      // Formatting a date is slow and a run writes the same few days again and again.
      const QDate d = v.toDate();
      auto it = m_dates.constFind(d.toJulianDay());
      if (it == m_dates.cend()) it = m_dates.insert(d.toJulianDay(), Sql::valeurDate(d));
      return *it;
    }
    case QMetaType::QDateTime:
      return Sql::valeurDate(v.toDateTime());
    case QMetaType::QString:
      return v.toString().isNull() ? QVariant(QString(QLatin1String(""))) : v;
    default:
      return v;
  }
}

QSqlQuery *Instructions::preparer(const QString &cle, const QString &sql) {
  auto it = m_requetes.find(cle);
  if (it != m_requetes.end()) return &*it;
  if (m_requetes.size() >= kMaxInstructions) m_requetes.clear();
  QSqlQuery q(m_db);
  q.setForwardOnly(true);
  if (!q.prepare(sql)) {
    Systeme::LogError(QStringLiteral("RepriseListe - Instructions"),
                      q.lastError().nativeErrorCode().toInt(),
                      q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
    return nullptr;
  }
  return &*m_requetes.insert(cle, q);
}

QSqlQuery *Instructions::executer(const QString &sql, const QVariantList &valeurs) {
  if (!m_db.isOpen()) return nullptr;
  QSqlQuery *q = preparer(sql, sql);
  if (!q) return nullptr;
  for (int i = 0; i < valeurs.size(); ++i) q->bindValue(i, lier(valeurs.at(i)));
  if (!q->exec()) {
    Systeme::LogError(QStringLiteral("RepriseListe - Instructions"),
                      q->lastError().nativeErrorCode().toInt(),
                      q->lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
    return nullptr;
  }
  return q;
}

QVariant Instructions::valeur(const QString &sql, const QVariantList &valeurs) {
  QSqlQuery *q = executer(sql, valeurs);
  if (!q) return {};
  QVariant v;
  if (q->next()) v = q->value(0);
  q->finish();
  return v;
}

bool Instructions::existe(const QString &sql, const QVariantList &valeurs) {
  QSqlQuery *q = executer(sql, valeurs);
  if (!q) return false;
  const bool trouve = q->next();
  q->finish();
  return trouve;
}

QVariant Instructions::tenir(const Schema::Table &t, const Schema::Colonne &c, const QVariant &v) {
  if (v.typeId() != QMetaType::QString || c.genre != Schema::Genre::Texte || c.taille <= 0 ||
      v.toString().size() <= c.taille)
    return v;
  // The base cannot hold more: the value is cut, and the log says where.
  if (++m_coupees <= kMaxCoupuresSignalees)
    Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0,
                      QStringLiteral("Valeur de %1 caractères coupée à %2 pour %3.%4")
                          .arg(v.toString().size())
                          .arg(c.taille)
                          .arg(t.nom, c.nom));
  return QVariant(v.toString().left(c.taille));
}

void Instructions::couper(const QString &table, QVariantMap &colonnes) {
  const Schema::Table *t = Schema::table(table);
  if (!t) return;
  // Each row of a run gives the same names: each looked up in the schema once.
  QHash<QString, const Schema::Colonne *> &connues = m_colonnes[t];
  for (auto it = colonnes.begin(); it != colonnes.end(); ++it) {
    auto connue = connues.constFind(it.key());
    if (connue == connues.cend()) connue = connues.insert(it.key(), t->colonne(it.key()));
    const Schema::Colonne *c = *connue;
    // Only a text longer than its column changes (and detaches the row).
    if (c && c->deborde(it.value())) it.value() = tenir(*t, *c, it.value());
  }
}

}  // namespace RepriseListe::Interne
