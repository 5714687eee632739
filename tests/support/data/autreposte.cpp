/*
 * Clones a test's connection under a random name and lends that clone out as the shared handle for
 * one step at a time, so two connections can work on one base in turn.
 */
#include "support/data/autreposte.h"

#include <QSqlError>
#include <QUuid>

#include "data/base.h"

namespace Support {

AutrePoste::AutrePoste(const BaseDeTest &base) : m_nomBase(base.nomConnexion()) {
  ouvrir(base.connexion());
}

AutrePoste::AutrePoste(const QSqlDatabase &base) {
  ouvrir(base);
}

void AutrePoste::ouvrir(const QSqlDatabase &modele) {
  m_nom = QStringLiteral("autre_poste_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
  QSqlDatabase db = QSqlDatabase::cloneDatabase(modele, m_nom);
  if (!db.open()) {
    m_erreur = ("Second poste impossible : " + db.lastError().text()).toUtf8();
    return;
  }
  m_ouvert = true;
}

AutrePoste::~AutrePoste() {
  // The temporary handle is gone before the next line, since Qt wants no copy in use when a
  // connection is removed.
  QSqlDatabase::database(m_nom, false).close();
  QSqlDatabase::removeDatabase(m_nom);
}

QSqlDatabase AutrePoste::connexion() const {
  return QSqlDatabase::database(m_nom, false);
}

AutrePoste::Bascule::Bascule(const AutrePoste &p) : m_retour(p.m_nomBase) {
  Fonctionnel::UtiliserConnexion(p.m_nom);
}

AutrePoste::Bascule::~Bascule() {
  Fonctionnel::UtiliserConnexion(m_retour);
}

}  // namespace Support
