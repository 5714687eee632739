/*
 * Prepares the base a benchmark runs on, either a local file or a MariaDB database, and takes it
 * down again. The constructors report failure through m_ouverte and m_erreur. On MariaDB,
 * relayer() then puts a delaying proxy in front of the server when a latency is set, and makes the
 * connection through it the shared handle. The destructor undoes these layers in reverse, from the
 * relay connection down to the base.
 */
#include "support/data/basedemesure.h"

#include <unistd.h>

#include <QFile>

#include "common/principale.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/schema.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "support/proxylent.h"

namespace Support {

namespace {

BaseDeMesure *g_courante = nullptr;
const QString kConnexionRelais = QStringLiteral("mesure_relais");

}  // namespace

BaseDeMesure *BaseDeMesure::courante() {
  return g_courante;
}

qint64 BaseDeMesure::tempsServeur() const {
  if (!m_maria) return -1;
  // The server writes its pid where the test services start it (scripts/test-services), once
  // for the whole run.
  static const QString chemin = [] {
    // The path is worked out on the first call and kept: a pid file that cannot be read then gives
    // -1 for the rest of the run.
    QFile pid(qEnvironmentVariable("TAMSROW_TEST_SERVICES_DIR") +
              QStringLiteral("/mariadb/mysqld.pid"));
    if (!pid.open(QIODevice::ReadOnly)) return QString();
    return QStringLiteral("/proc/%1/stat").arg(pid.readAll().trimmed().toLongLong());
  }();
  QFile stat(chemin);
  if (chemin.isEmpty() || !stat.open(QIODevice::ReadOnly)) return -1;
  // The process's name, in parentheses, may hold spaces: the fields are counted after it;
  // utime and stime are the 14th and 15th, in clock ticks.
  const QByteArray ligne = stat.readAll();
  // Skipping ") " makes field 3 of the line index 0, so fields 14 and 15 are at 11 and 12, and 13
  // entries are enough.
  const QList<QByteArray> champs = ligne.mid(ligne.lastIndexOf(')') + 2).split(' ');
  if (champs.size() < 13) return -1;
  const long parSeconde = sysconf(_SC_CLK_TCK);
  if (parSeconde <= 0) return -1;
  // Multiplying before dividing keeps the fractions of a second: 250 + 55 ticks at 100 per second
  // give 3050 ms.
  return (champs.at(11).toLongLong() + champs.at(12).toLongLong()) * 1000 / parSeconde;
}

void BaseDeMesure::relayer() {
  g_courante = this;
  if (!m_ouverte || !m_maria || qEnvironmentVariableIsEmpty("TAMSROW_BENCH_LATENCE")) return;
  const ServeurMariaDB s = serveurMariaDB();
  m_proxy = std::make_unique<ProxyLent>(s.hote, s.port,
                                        qEnvironmentVariableIntValue("TAMSROW_BENCH_LATENCE"));
  if (!m_proxy->ecoute()) {
    m_ouverte = false;
    m_erreur = ("relais impossible : " + m_proxy->erreur()).toLocal8Bit();
    return;
  }
  // The relay connection names the same database as m_maria but goes to the proxy's port. On
  // failure m_ouverte is turned back to false, although the direct connection did open.
  if (!ouvrirBaseDesignee(m_maria->designation(), kConnexionRelais, 0, m_proxy->port()).isOpen()) {
    m_ouverte = false;
    m_erreur = "connexion par le relais impossible";
    return;
  }
  Fonctionnel::UtiliserConnexion(kConnexionRelais);
}

BaseDeMesure::BaseDeMesure(const Environnement &env) {
  // A value already set in the environment wins over the source tree.
  if (qEnvironmentVariableIsEmpty("TAMSROW_SHARE"))
    qputenv("TAMSROW_SHARE", QFile::encodeName(dossierSources() + QStringLiteral("/share")));
  Fonctionnel::DefinirDelais(2000, 200);
  if (qEnvironmentVariableIntValue("TAMSROW_BENCH_MARIADB") == 1) {
    m_maria = std::make_unique<BaseDeTest>(Moteur::MariaDB);
    m_ouverte = m_maria->ouverte();
    if (!m_ouverte) m_erreur = m_maria->erreur();
    relayer();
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
    // The filling runs only on an open database, so the error comes from `erreur` if the filling
    // failed and from m_maria if the opening did.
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
  // On the local base this only records the object as the current one.
  relayer();
}

BaseDeMesure::~BaseDeMesure() {
  g_courante = nullptr;
  // m_proxy exists only when m_maria does. The shared handle returns to the direct connection
  // before the relay's is removed, and the proxy outlives both.
  if (m_proxy) {
    Fonctionnel::UtiliserConnexion(m_maria->nomConnexion());
    QSqlDatabase::database(kConnexionRelais, false).close();
    QSqlDatabase::removeDatabase(kConnexionRelais);
  }
  m_maria.reset();
  m_proxy.reset();
  Fonctionnel::FermerBase();
}

}  // namespace Support
