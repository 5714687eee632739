#include "support/data/basedemesure.h"

#include <QFile>

#include "common/principale.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/schema.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

namespace Support {

BaseDeMesure::BaseDeMesure(const Environnement &env) {
  if (qEnvironmentVariableIsEmpty("TAMSROW_SHARE"))
    qputenv("TAMSROW_SHARE", QFile::encodeName(dossierSources() + QStringLiteral("/share")));
  Fonctionnel::DefinirDelais(2000, 200);
  if (qEnvironmentVariableIntValue("TAMSROW_BENCH_MARIADB") == 1) {
    m_maria = std::make_unique<BaseDeTest>(Moteur::MariaDB);
    m_ouverte = m_maria->ouverte();
    if (!m_ouverte) m_erreur = m_maria->erreur();
    return;
  }
  principale().Chemin = env.nouveauDossier(QStringLiteral("base"));
  Systeme::CreerDossiersPJ(principale().Chemin);
  QString erreur;
  m_ouverte =
      Schema::creerFichierBase(principale().Chemin + QStringLiteral("/Quelvar.dat"), &erreur) &&
      Fonctionnel::OuvrirBase().isOpen();
  if (!m_ouverte)
    m_erreur = (erreur.isEmpty() ? QStringLiteral("base locale impossible à ouvrir") : erreur)
                   .toLocal8Bit();
}

BaseDeMesure::BaseDeMesure(const Environnement &env, const GrandeBase::Options &grande) {
  if (qEnvironmentVariableIsEmpty("TAMSROW_SHARE"))
    qputenv("TAMSROW_SHARE", QFile::encodeName(dossierSources() + QStringLiteral("/share")));
  Fonctionnel::DefinirDelais(2000, 200);
  QString erreur;
  if (qEnvironmentVariableIntValue("TAMSROW_BENCH_MARIADB") == 1) {
    m_maria = std::make_unique<BaseDeTest>(Moteur::MariaDB);
    m_ouverte = m_maria->ouverte() && GrandeBase::Ecrire(m_maria->connexion(), grande, &erreur);
    if (!m_ouverte) m_erreur = m_maria->ouverte() ? erreur.toLocal8Bit() : m_maria->erreur();
  } else {
    principale().Chemin = env.nouveauDossier(QStringLiteral("base"));
    m_ouverte = GrandeBase::Installer(grande, principale().Chemin, &erreur) &&
                Fonctionnel::OuvrirBase().isOpen();
    if (!m_ouverte)
      m_erreur = (erreur.isEmpty() ? QStringLiteral("base locale impossible à ouvrir") : erreur)
                     .toLocal8Bit();
  }
  if (m_ouverte) m_comptes = GrandeBase::ComptesPour(grande);
}

BaseDeMesure::~BaseDeMesure() {
  m_maria.reset();
  Fonctionnel::FermerBase();
}

}  // namespace Support
