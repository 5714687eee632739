// The heavy clean-up of the base, its progress texts and the settings window's commands.
#include <QCursor>
#include <QGuiApplication>
#include <QSqlQuery>
#include <functional>

#include "common/chaines.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "data/base.h"
#include "data/ecriture.h"
#include "data/liensfenetre.h"
#include "data/schema.h"
#include "data/sql.h"
#include "maintenance/modmaintenance.h"

namespace ModMaintenance {

namespace {

// The date that marks an undated task.
QDateTime dateSansEcheance() {
  return QDateTime(QDate(2030, 1, 1), QTime(0, 0));
}

QString texteMaintenance(const QVariant &v) {
  return v.isNull() ? QString() : v.toString();
}

bool executer(const QString &sql, const QVariantList &valeurs = {}) {
  return Sql::executer(sql, valeurs).isActive();
}

// Reads the rows, then applies `faire` to each in one transaction, stopping at the first
// failure; what was changed before a failure stays.
bool PourChaqueLigne(const QString &sql, const QVariantList &valeurs,
                     const std::function<bool(const QVariantMap &)> &faire) {
  bool ok = false;
  const QList<QVariantMap> lignes = Sql::lignes(sql, valeurs, &ok);
  if (!ok) return false;
  Sql::Transaction t;
  for (const QVariantMap &l : lignes) {
    if (!faire(l)) {
      ok = false;
      break;
    }
  }
  t.valider();
  return ok;
}

bool ModifierSiteWeb(const QVariant &num, const QString &site) {
  return Fiches::Societes().modifierTous({{QStringLiteral("SiteWeb"), site}},
                                         Filtre(QStringLiteral("Num = ?"), {num})) >= 0;
}

// A contact made from a company's own name, phone and address fields.
bool InsererContactSociete(const QVariantMap &s, const QString &fonction,
                           const QString &remarques) {
  return Fiches::Contacts()
             .inserer(
                 {{QStringLiteral("NumSoc"), s.value(QStringLiteral("Num"))},
                  {QStringLiteral("Nom"), texteMaintenance(s.value(QStringLiteral("NomContact")))},
                  {QStringLiteral("Prenom"), QString()},
                  {QStringLiteral("Fonction"), fonction},
                  {QStringLiteral("Telephone"),
                   texteMaintenance(s.value(QStringLiteral("Telephone")))},
                  {QStringLiteral("Mobile"), QString()},
                  {QStringLiteral("Email"), texteMaintenance(s.value(QStringLiteral("Email")))},
                  {QStringLiteral("Remarques"), remarques}})
             .num >= 0;
}

}  // namespace

// --- progress ------------------------------------------------------------------------------

void Annoncer(const QString &t) {
  if (Systeme::FeuilleVisible(QStringLiteral("Accueil")))
    LiensFenetre::InfoAccueil(t);
  else
    LiensFenetre::AfficherInfo(t);
}

void AnnoncerFin(const QString &accueil, const QString &statut) {
  if (Systeme::FeuilleVisible(QStringLiteral("Accueil")))
    LiensFenetre::InfoAccueil(accueil);
  else
    LiensFenetre::AfficherInfo(statut);
}

// --- the eight steps ------------------------------------------------------------------------

bool SupprimerHTTP() {
  return PourChaqueLigne(
      QStringLiteral("SELECT Num, SiteWeb FROM Societes WHERE SiteWeb LIKE ?") +
          Sql::clauseEchappement(),
      {Sql::echapperLike(QStringLiteral("http://")) + QLatin1Char('%')}, [](const QVariantMap &s) {
        QString site = texteMaintenance(s.value(QStringLiteral("SiteWeb"))).toLower();
        site.remove(QStringLiteral("http://"));
        return ModifierSiteWeb(s.value(QStringLiteral("Num")), site);
      });
}

bool CreerContactsSoc() {
  return PourChaqueLigne(
      QStringLiteral("SELECT s.Num, s.NomContact, s.Telephone, s.Email FROM Societes s "
                     "WHERE s.NomContact <> '' AND NOT EXISTS "
                     "(SELECT 1 FROM Contacts c WHERE c.NumSoc = s.Num)"),
      {}, [](const QVariantMap &s) { return InsererContactSociete(s, QString(), QString()); });
}

bool SupprimerLiensInutiles() {
  return executer(QStringLiteral("DELETE FROM CVAO WHERE Categorie IS NULL"));
}

bool CreerURL() {
  return PourChaqueLigne(
      QStringLiteral("SELECT Num, Email FROM Societes WHERE SiteWeb = '' AND Email <> ''"), {},
      [](const QVariantMap &s) {
        const QString email = texteMaintenance(s.value(QStringLiteral("Email")));
        if (TraitementChaines::SocieteDepuisEmail(email).isEmpty()) return true;
        return ModifierSiteWeb(
            s.value(QStringLiteral("Num")),
            QStringLiteral("www.") + email.mid(email.indexOf(QLatin1Char('@')) + 1));
      });
}

bool DaterTachesAnciennes() {
  return Fiches::Evenements().calculerTous(
             Filtre(QStringLiteral("DateEvenement = DateCreationEvt")),
             Filtre(QStringLiteral("DateCreationEvt < ? AND DateEvenement = ?"),
                    {Horloge::maintenant().addDays(-90), dateSansEcheance()})) >= 0;
}

bool SupprimerEspacesNom() {
  const QString like = QStringLiteral(" LIKE ?") + Sql::clauseEchappement();
  const QVariant blanc = QStringLiteral(" %");
  for (const char *table : {"Contacts", "CV"}) {
    for (const char *colonne : {"Nom", "Prenom"}) {
      const QString t = QString::fromLatin1(table), c = QString::fromLatin1(colonne);
      if (Fiches::Pour(t)->calculerTous(Filtre(QStringLiteral("%1 = SUBSTR(%1, 2)").arg(c)),
                                        Filtre(c + like, {blanc})) < 0)
        return false;
    }
  }
  return Fiches::Candidats().calculerTous(
             Filtre(QStringLiteral("DateModification = DateIntegration")),
             Filtre(QStringLiteral("DateModification > ?"), {Horloge::maintenant().addDays(60)})) >=
         0;
}

bool CreerContactsManquants() {
  bool ok = false;
  // The candidates whose contact or company row is missing (the others have nothing to do).
  const QList<QVariantMap> candidats =
      Sql::lignes(QStringLiteral("SELECT cv.Num, cv.NumSoc, cv.Nom, cv.Prenom, cv.Fonction, "
                                 "c.Num AS NumC, s.Num AS NumS FROM CV cv "
                                 "LEFT JOIN Contacts c ON c.Num = cv.NumContact "
                                 "LEFT JOIN Societes s ON s.Num = cv.NumSoc "
                                 "WHERE c.Num IS NULL OR s.Num IS NULL ORDER BY cv.Num"),
                  {}, &ok);
  if (!ok) return false;
  const Schema::Table *tableSocietes = Schema::table(QStringLiteral("Societes"));
  bool toutOk = true;
  for (const QVariantMap &cv : candidats) {
    const QVariant numCV = cv.value(QStringLiteral("Num"));
    const QString nom = texteMaintenance(cv.value(QStringLiteral("Nom")));
    const QString prenom = texteMaintenance(cv.value(QStringLiteral("Prenom")));
    const Filtre ceCV(QStringLiteral("Num = ?"), {numCV});
    // The contact, the company and the candidate's links to them stand or fall together.
    Sql::Transaction t;
    bool reussi = true;
    qint64 contact = -1;
    if (cv.value(QStringLiteral("NumC")).isNull()) {
      // A company that is missing too is named once it is created, below.
      const QVariant numSoc = cv.value(QStringLiteral("NumS")).isNull()
                                  ? QVariant(0)
                                  : cv.value(QStringLiteral("NumSoc"));
      contact = Fiches::Contacts()
                    .inserer({{QStringLiteral("NumSoc"), numSoc},
                              {QStringLiteral("Nom"), nom},
                              {QStringLiteral("Prenom"), prenom},
                              {QStringLiteral("Fonction"),
                               texteMaintenance(cv.value(QStringLiteral("Fonction")))},
                              {QStringLiteral("Remarques"), QStringLiteral("Rattrapage")}})
                    .num;
      reussi = contact > 0 && Fiches::Candidats().modifierTous(
                                  {{QStringLiteral("NumContact"), contact}}, ceCV) >= 0;
    }
    if (reussi && cv.value(QStringLiteral("NumS")).isNull()) {
      QVariantMap societe;
      for (const Schema::Colonne &c : tableSocietes->colonnes)
        if (c.genre == Schema::Genre::Texte || c.genre == Schema::Genre::TexteLong)
          societe.insert(c.nom, QString());
      societe.insert(QStringLiteral("RaisonSociale"),
                     QStringLiteral("PARTICULIER ") + prenom + QLatin1Char(' ') + nom);
      societe.insert(QStringLiteral("NomContact"), prenom + QLatin1Char(' ') + nom);
      societe.insert(QStringLiteral("Categorie"), QStringLiteral("CANDIDATS"));
      const qint64 soc = Fiches::Societes().inserer(societe).num;
      reussi =
          soc > 0 && Fiches::Candidats().modifierTous({{QStringLiteral("NumSoc"), soc}}, ceCV) >= 0;
      if (reussi && contact > 0)
        reussi = Fiches::Contacts().modifierTous({{QStringLiteral("NumSoc"), soc}},
                                                 Filtre(QStringLiteral("Num = ?"), {contact})) >= 0;
    }
    // A candidate whose rows could not all be written is left as it was; the next goes on.
    if (!reussi || !t.valider()) {
      t.annuler();
      toutOk = false;
    }
  }
  AnnoncerFin(QStringLiteral("Maintenance : Contacts"), QStringLiteral("Traitement terminé"));
  return toutOk;
}

bool CreerContactsPrincipaux() {
  return PourChaqueLigne(
      QStringLiteral("SELECT s.Num, s.Email, s.NomContact, s.Telephone FROM Societes s "
                     "WHERE s.Email <> '' AND NOT EXISTS (SELECT 1 FROM Contacts c "
                     "WHERE c.NumSoc = s.Num AND c.Email = s.Email) ORDER BY s.Num"),
      {}, [](const QVariantMap &s) {
        const QString email = texteMaintenance(s.value(QStringLiteral("Email")));
        // Shared addresses, as written (case counts).
        if (email.contains(QLatin1String("info@")) || email.contains(QLatin1String("infos@")) ||
            email.contains(QLatin1String("contact@")))
          return true;
        return InsererContactSociete(s, QStringLiteral("Contact principal"),
                                     QStringLiteral("Rattrapage contact principal"));
      });
}

void MaintenanceLourde() {
  struct Etape {
    const char *texte;
    bool (*faire)();
  };
  static const Etape etapes[] = {
      {"Maintenance : Suppression HTTP", &SupprimerHTTP},
      {"Maintenance : Creation Contact Soc", &CreerContactsSoc},
      {"Maintenance : Suppression liens inutiles", &SupprimerLiensInutiles},
      {"Maintenance : Creation URL", &CreerURL},
      {"Maintenance : Suppression tâche anciennes", &DaterTachesAnciennes},
      {"Maintenance : Suppression Espaces Nom", &SupprimerEspacesNom},
      {"Maintenance : Création Contacts manquants", &CreerContactsManquants},
      {"Maintenance : Création Contacts principaux", &CreerContactsPrincipaux},
  };
  for (const Etape &e : etapes) {
    const QString t = QString::fromUtf8(e.texte);
    Annoncer(t);
    // A step that fails ends there; the next one starts all the same.
    if (!e.faire()) Systeme::LogError(QStringLiteral("ModMaintenance.MaintenanceLourde"), 0, t);
  }
  Annoncer(QString());
}

// --- the settings window's commands ----------------------------------------------------------

namespace {

// The hourglass while a long command runs.
class Sablier {
 public:
  Sablier() {
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~Sablier() {
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
      QGuiApplication::restoreOverrideCursor();
  }
};

}  // namespace

void CommandeMaintenance() {
  if (Systeme::AfficherMessage(
          QStringLiteral("Cette opération effectue des opérations de maintenance sur la base de "
                         "données, elle peut prendre plusieurs minutes. Confirmez-vous ?"),
          true) != 1)
    return;
  {
    Sablier s;
    MaintenanceLourde();
  }
  Systeme::AfficherMessage(QStringLiteral("Opérations de maintenance terminées"));
}

void CommandeMaintenanceDirecte() {
  Sablier s;
  MaintenanceLourde();
}

void CommandeRattrapagePJ(bool boutonDroit) {
  const QString question = boutonDroit
                               ? QStringLiteral(
                                     "Cette opération effectue un réafectation des documents aux "
                                     "candidats (Mode rapide)")
                               : QStringLiteral(
                                     "Cette opération effectue un réafectation des documents aux "
                                     "candidats");
  if (Systeme::AfficherMessage(question, true) != 1) return;
  Sablier s;
  RattrapagePJ(!boutonDroit);
}

void CommandeDoublons() {
  if (Systeme::AfficherMessage(
          QStringLiteral("Cette opération supprime tous les évènements présents en double dans "
                         "le suivi des sociétés. Confirmez-vous son lancement ?"),
          true) != 1)
    return;
  Systeme::AfficherMessage(SupprimerDoublons(true));
}

}  // namespace ModMaintenance
