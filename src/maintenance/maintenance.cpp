// The heavy clean-up of the base, its progress texts and the settings window's commands.
#include <QCursor>
#include <QGuiApplication>
#include <QSqlQuery>
#include <algorithm>
#include <functional>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/compterendu.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "data/base.h"
#include "data/ecriture.h"
#include "data/liensfenetre.h"
#include "data/portail.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "maintenance/commandesbase.h"
#include "maintenance/modmaintenance.h"

namespace ModMaintenance {

namespace {

// The date that marks an undated task.
QDateTime dateSansEcheance() {
  // DaterTachesAnciennes compares with this value by equality, time included: a task truly set for
  // 1 January 2030 at 09:00 is not taken for an undated one.
  return QDateTime(QDate(2030, 1, 1), QTime(0, 0));
}

// Null reads as empty text. A key absent from the row's map gives a null value too, so a column
// left out of a SELECT passes silently as empty.
QString texteMaintenance(const QVariant &v) {
  return v.isNull() ? QString() : v.toString();
}

// Runs a statement; the rows it changed are added to `*n` when given.
bool executer(const QString &sql, const QVariantList &valeurs = {}, int *n = nullptr) {
  // For a statement run directly, without a Fiches writer. It opens no transaction of its own.
  const QSqlQuery q = Sql::executer(sql, valeurs);
  if (!q.isActive()) return false;
  // A negative row count is taken as 0, so that it cannot lower what the caller has already
  // counted.
  if (n) *n += std::max(0, Sql::lignesModifiees(q));
  return true;
}

// A writer's row count (-1 when the base refused) added to `*n` when given.
bool compter(int lignes, int *n) {
  // Zero is a success: no row matched, so there was nothing to change. Only a negative count makes
  // the step fail, and `*n` is then left as it was.
  if (lignes < 0) return false;
  if (n) *n += lignes;
  return true;
}

// What `faire` did with a row.
enum class Fait { Rien, Modifie, Echec };

// Reads the rows, then applies `faire` to each in one transaction, stopping at the first
// failure; what was changed before a failure stays. The rows changed are added to `*n`.
bool PourChaqueLigne(const QString &sql, const QVariantList &valeurs,
                     const std::function<Fait(const QVariantMap &)> &faire, int *n) {
  // Say ten rows are read and `faire` fails on the fourth: the loop stops, the first three are
  // committed, `*n` grows by 3 and the result is false. A caller must therefore expect changes
  // even from a failed step.
  bool ok = false;
  // Upkeep of the whole base (right 11, or the "Auto" copy): the rows it reads are shown to
  // no one, only the number changed.
  const QList<QVariantMap> lignes = [&] {
    // The exemption lives as long as this lambda: it covers the reading and has ended by the time
    // `faire` writes.
    const Visibilite::Exemption e(Visibilite::LectureExempte::Maintenance);
    // All the rows are held in memory before the first write, so the changes cannot disturb the
    // reading, even when they make a row stop matching the statement.
    return Sql::lignes(sql, valeurs, &ok);
  }();
  if (!ok) return false;
  Sql::Transaction t;
  if (!t.active()) return false;  // nothing is written outside it
  int modifies = 0;
  for (const QVariantMap &l : lignes) {
    const Fait f = faire(l);
    // Leaving the loop does not undo the rows already done: the commit below still runs and keeps
    // them, while `ok` carries the failure to the caller.
    if (f == Fait::Echec) {
      ok = false;
      break;
    }
    if (f == Fait::Modifie) ++modifies;
  }
  // A refused commit kept nothing: the step failed, whatever its rows said.
  if (!t.valider()) return false;
  // Counted after the commit, so that a refused one adds nothing. Rows answered with Fait::Rien
  // are not in the count.
  if (n) *n += modifies;
  return ok;
}

// For a row where a write was tried; a row to leave alone must return Fait::Rien itself, before
// any write.
Fait faitSi(bool ok) {
  return ok ? Fait::Modifie : Fait::Echec;
}

// Succeeds unless the writer returns a negative count, so a company that has vanished since the
// reading (0 rows) does not stop the step.
bool ModifierSiteWeb(const QVariant &num, const QString &site) {
  return Fiches::Societes().modifierTous({{QStringLiteral("SiteWeb"), site}},
                                         Filtre(QStringLiteral("Num = ?"), {num})) >= 0;
}

// A contact made from a company's own name, phone and address fields.
bool InsererContactSociete(const QVariantMap &s, const QString &fonction,
                           const QString &remarques) {
  // `s` must come from a SELECT that names Num, NomContact, Telephone and Email. The company's
  // contact name goes whole into Nom, with Prenom left empty: "Jean Durand" is not split.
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
  // The test is made at each call, so the texts follow the user if the Accueil form is opened or
  // closed during a long run.
  if (Systeme::FeuilleVisible(QStringLiteral("Accueil")))
    LiensFenetre::InfoAccueil(t);
  else
    LiensFenetre::AfficherInfo(t);
}

void AnnoncerFin(const QString &accueil, const QString &statut) {
  // Same choice of place as Annoncer, but with a text for each: the step's title on Accueil, a
  // closing word elsewhere.
  if (Systeme::FeuilleVisible(QStringLiteral("Accueil")))
    LiensFenetre::InfoAccueil(accueil);
  else
    LiensFenetre::AfficherInfo(statut);
}

// --- the eight steps ------------------------------------------------------------------------

bool SupprimerHTTP(int *n) {
  return PourChaqueLigne(
      QStringLiteral("SELECT Num, SiteWeb FROM Societes WHERE SiteWeb LIKE ?") +
          Sql::clauseEchappement(),
      {Sql::echapperLike(QStringLiteral("http://")) + QLatin1Char('%')},
      [](const QVariantMap &s) {
        QString site = texteMaintenance(s.value(QStringLiteral("SiteWeb"))).toLower();
        site.remove(QStringLiteral("http://"));
        return faitSi(ModifierSiteWeb(s.value(QStringLiteral("Num")), site));
      },
      n);
}

bool CreerContactsSoc(int *n) {
  // A company with any contact at all is left out, so a second run creates no second one. The
  // contact made here carries the company's e-mail, which also keeps CreerContactsPrincipaux, run
  // later, from adding another for the same address.
  return PourChaqueLigne(
      QStringLiteral("SELECT s.Num, s.NomContact, s.Telephone, s.Email FROM Societes s "
                     "WHERE s.NomContact <> '' AND NOT EXISTS "
                     "(SELECT 1 FROM Contacts c WHERE c.NumSoc = s.Num)"),
      {},
      [](const QVariantMap &s) { return faitSi(InsererContactSociete(s, QString(), QString())); },
      n);
}

bool SupprimerLiensInutiles(int *n) {
  // One direct DELETE instead of a reading and a write per row; an empty but non-null Categorie is
  // kept.
  return executer(QStringLiteral("DELETE FROM CVAO WHERE Categorie IS NULL"), {}, n);
}

bool CreerURL(int *n) {
  return PourChaqueLigne(
      QStringLiteral("SELECT Num, Email FROM Societes WHERE SiteWeb = '' AND Email <> ''"), {},
      [](const QVariantMap &s) {
        const QString email = texteMaintenance(s.value(QStringLiteral("Email")));
        // An address from which SocieteDepuisEmail draws no company gives no site, and the row is
        // not counted.
        if (TraitementChaines::SocieteDepuisEmail(email).isEmpty()) return Fait::Rien;
        return faitSi(ModifierSiteWeb(
            s.value(QStringLiteral("Num")),
            QStringLiteral("www.") + email.mid(email.indexOf(QLatin1Char('@')) + 1)));
      },
      n);
}

bool DaterTachesAnciennes(int *n) {
  // A task must be both undated and more than 90 days old. Created on 10 January and still undated
  // on 1 May, it is given 10 January as its date; created on 1 March, it waits. Once dated it no
  // longer matches, so it is changed once.
  return compter(Fiches::Evenements().calculerTous(
                     Filtre(QStringLiteral("DateEvenement = DateCreationEvt")),
                     Filtre(QStringLiteral("DateCreationEvt < ? AND DateEvenement = ?"),
                            {Horloge::maintenant().addDays(-90), dateSansEcheance()})),
                 n);
}

bool SupprimerEspacesNom(int *n) {
  // The column name is put in front of this later; the escape clause must follow the LIKE it
  // applies to.
  const QString like = QStringLiteral(" LIKE ?") + Sql::clauseEchappement();
  // Not passed through echapperLike: its % has to stay a wildcard, for "a space, then anything".
  const QVariant blanc = QStringLiteral(" %");
  for (const char *table : {"Contacts", "CV"}) {
    // Each pass removes one leading space: "  Durand" becomes " Durand", and the next run takes
    // the other. A row with a space before both name and first name is counted twice.
    for (const char *colonne : {"Nom", "Prenom"}) {
      const QString t = QString::fromLatin1(table), c = QString::fromLatin1(colonne);
      // The first refusal ends the step: the remaining columns and the date correction below are
      // not tried, but what the earlier passes counted stays in `*n`.
      if (!compter(
              Fiches::Pour(t)->calculerTous(Filtre(QStringLiteral("%1 = SUBSTR(%1, 2)").arg(c)),
                                            Filtre(c + like, {blanc})),
              n))
        return false;
    }
  }
  // A modification date more than 60 days ahead is replaced by the integration date. These rows
  // join the same count as the names, which is why the step's text speaks of names or dates.
  return compter(
      Fiches::Candidats().calculerTous(
          Filtre(QStringLiteral("DateModification = DateIntegration")),
          Filtre(QStringLiteral("DateModification > ?"), {Horloge::maintenant().addDays(60)})),
      n);
}

// Unlike the steps built on PourChaqueLigne, this one opens a transaction per candidate: a failure
// undoes that candidate alone and the loop goes on. It can thus return false with a large `*n`.
bool CreerContactsManquants(int *n) {
  bool ok = false;
  // The candidates whose contact or company row is missing (the others have nothing to do):
  // upkeep of the whole base, shown to no one.
  const Visibilite::Exemption e(Visibilite::LectureExempte::Maintenance);
  // The joins test whether the rows exist, not whether the candidate holds a number: a NumContact
  // that points to a deleted contact gives a null NumC, and the candidate is taken.
  const QList<QVariantMap> candidats =
      Sql::lignes(QStringLiteral("SELECT cv.Num, cv.NumSoc, cv.Nom, cv.Prenom, cv.Fonction, "
                                 "cv.Utilisateur, c.Num AS NumC, s.Num AS NumS FROM CV cv "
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
    // Stays at -1 when the candidate already has its contact; the company part relies on this to
    // know whether there is a new contact to attach.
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
      // The candidate is linked at once to the new contact; if either write fails, the company
      // part is skipped and the whole candidate is rolled back.
      reussi = contact > 0 && Fiches::Candidats().modifierTous(
                                  {{QStringLiteral("NumContact"), contact}}, ceCV) >= 0;
    }
    if (reussi && cv.value(QStringLiteral("NumS")).isNull()) {
      // Every text column starts as empty text rather than null, since searches such as CreerURL's
      // compare with '' and would pass over a null. The named fields below then replace some of
      // these values, so they must be set after the loop.
      QVariantMap societe;
      for (const Schema::Colonne &c : tableSocietes->colonnes)
        if (c.genre == Schema::Genre::Texte || c.genre == Schema::Genre::TexteLong)
          societe.insert(c.nom, QString());
      // For Jean Durand, the company is "PARTICULIER Jean Durand" and its contact name "Jean
      // Durand".
      societe.insert(QStringLiteral("RaisonSociale"),
                     QStringLiteral("PARTICULIER ") + prenom + QLatin1Char(' ') + nom);
      societe.insert(QStringLiteral("NomContact"), prenom + QLatin1Char(' ') + nom);
      societe.insert(QStringLiteral("Categorie"), QStringLiteral("CANDIDATS"));
      // Owned as the candidate is: seen by whoever sees him.
      societe.insert(QStringLiteral("Proprietaire"),
                     texteMaintenance(cv.value(QStringLiteral("Utilisateur"))));
      const qint64 soc = Fiches::Societes().inserer(societe).num;
      reussi =
          soc > 0 && Fiches::Candidats().modifierTous({{QStringLiteral("NumSoc"), soc}}, ceCV) >= 0;
      // Replaces the 0 given to the contact above, now that the company has its number. A contact
      // that existed before is not touched.
      if (reussi && contact > 0)
        reussi = Fiches::Contacts().modifierTous({{QStringLiteral("NumSoc"), soc}},
                                                 Filtre(QStringLiteral("Num = ?"), {contact})) >= 0;
    }
    // A candidate whose rows could not all be written is left as it was; the next goes on.
    if (!reussi || !t.valider()) {
      // Reached either by a failed write, in which case the commit was not even tried, or by a
      // refused commit.
      t.annuler();
      toutOk = false;
    } else if (n) {
      ++*n;
    }
  }
  AnnoncerFin(QStringLiteral("Maintenance : Contacts"), QStringLiteral("Traitement terminé"));
  return toutOk;
}

bool ProprietairesSocietesCandidats(int *n) {
  // The candidate's (the first of its candidates that has an owner).
  const QString proprietaire =
      QStringLiteral(
          "(SELECT cv.Utilisateur FROM CV cv WHERE cv.NumSoc = s.Num AND "
          "cv.Utilisateur IS NOT NULL AND cv.Utilisateur <> '' ORDER BY cv.Num") +
      Sql::limite(1) + QLatin1Char(')');
  // Only companies without an owner are read, so an existing owner is not overwritten. With
  // candidates 12 (no owner), 15 (ANNE) and 18 (PAUL), the company goes to ANNE.
  return PourChaqueLigne(
      QStringLiteral("SELECT s.Num, %1 AS Utilisateur FROM Societes s WHERE s.Categorie = ? AND "
                     "(s.Proprietaire IS NULL OR s.Proprietaire = '') ORDER BY s.Num")
          .arg(proprietaire),
      {QStringLiteral("CANDIDATS")},
      [](const QVariantMap &s) {
        const QString u = texteMaintenance(s.value(QStringLiteral("Utilisateur")));
        // The subquery gives null when none of the company's candidates has an owner; the company
        // is left and will be read again at the next run.
        if (u.isEmpty()) return Fait::Rien;
        return faitSi(Fiches::Societes().modifierTous(
                          {{QStringLiteral("Proprietaire"), u}},
                          Filtre(QStringLiteral("Num = ?"), {s.value(QStringLiteral("Num"))})) >=
                      0);
      },
      n);
}

bool CreerContactsPrincipaux(int *n) {
  // The test is on the address, not on having a contact: a company with three contacts still gets
  // a fourth if none of them bears its e-mail.
  return PourChaqueLigne(
      QStringLiteral("SELECT s.Num, s.Email, s.NomContact, s.Telephone FROM Societes s "
                     "WHERE s.Email <> '' AND NOT EXISTS (SELECT 1 FROM Contacts c "
                     "WHERE c.NumSoc = s.Num AND c.Email = s.Email) ORDER BY s.Num"),
      {},
      [](const QVariantMap &s) {
        const QString email = texteMaintenance(s.value(QStringLiteral("Email")));
        // Shared addresses, as written (case counts).
        if (email.contains(QLatin1String("info@")) || email.contains(QLatin1String("infos@")) ||
            email.contains(QLatin1String("contact@")))
          return Fait::Rien;
        return faitSi(InsererContactSociete(s, QStringLiteral("Contact principal"),
                                            QStringLiteral("Rattrapage contact principal")));
      },
      n);
}

QList<Changement> MaintenanceLourde() {
  // `faire` adds its changed rows to the int it is given and returns false on failure; the two are
  // independent. `changement` must keep its "%1".
  struct Etape {
    const char *texte;
    bool (*faire)(int *);
    const char *changement;  // what a changed row is, "%1" its count
  };
  // Run in this order, which counts: sites are cleaned before the empty ones are filled, missing
  // companies are created before owners are given, and contacts drawn from the contact name come
  // before those drawn from the e-mail.
  static const Etape etapes[] = {
      {"Maintenance : Suppression HTTP", &SupprimerHTTP, "%1 site(s) web sans « http:// »"},
      {"Maintenance : Création Contact Soc", &CreerContactsSoc,
       "%1 contact(s) créé(s) d'après le nom de contact de sa société"},
      {"Maintenance : Suppression liens inutiles", &SupprimerLiensInutiles,
       "%1 lien(s) candidat – poste sans catégorie supprimé(s)"},
      {"Maintenance : Création URL", &CreerURL,
       "%1 site(s) web déduit(s) de l'adresse e-mail de la société"},
      {"Maintenance : Suppression tâches anciennes", &DaterTachesAnciennes,
       "%1 tâche(s) sans échéance datée(s) de leur création"},
      {"Maintenance : Suppression espaces noms", &SupprimerEspacesNom,
       "%1 nom(s) ou date(s) de mise à jour corrigé(s)"},
      {"Maintenance : Création contacts manquants", &CreerContactsManquants,
       "%1 candidat(s) complété(s) d'un contact ou d'une fiche « PARTICULIER »"},
      {"Maintenance : Propriétaire des fiches candidats", &ProprietairesSocietesCandidats,
       "%1 fiche(s) « PARTICULIER » sans propriétaire données au propriétaire de leur candidat"},
      {"Maintenance : Création contacts principaux", &CreerContactsPrincipaux,
       "%1 contact(s) « Contact principal » créé(s) pour l'adresse e-mail de sa société"},
  };
  QList<Changement> changements;
  for (const Etape &e : etapes) {
    const QString t = QString::fromUtf8(e.texte);
    Annoncer(t);
    // Fresh for each step, as the steps add to it rather than set it.
    int n = 0;
    // A step that fails ends there; the next one starts all the same.
    const bool ok = e.faire(&n);
    if (!ok) Systeme::LogError(QStringLiteral("ModMaintenance.MaintenanceLourde"), 0, t);
    // A step that neither changed anything nor failed leaves no entry. One that failed without a
    // change is kept with a count of 0: the texts below skip its line, but its failure is still
    // reported.
    if (n > 0 || !ok) changements.append({QString::fromUtf8(e.changement).arg(n), n, !ok});
  }
  Annoncer(QString());
  // An unattended run tells what it changed.
  CompteRendu::Noter(LigneChangements(changements));
  for (const Changement &c : changements)
    if (c.echec)
      CompteRendu::Echec(QStringLiteral("étape de maintenance interrompue : ") + c.texte);
  return changements;
}

// On one line, for the journal and the run's report. Failures are not told here: a run whose only
// step of note failed with no change reads as nothing to modify.
QString LigneChangements(const QList<Changement> &changements) {
  QStringList faits;
  for (const Changement &c : changements)
    if (c.nombre > 0) faits << c.texte;
  return faits.isEmpty()
             ? QStringLiteral("aucune donnée n'avait besoin d'être modifiée")
             : QStringLiteral("données modifiées : ") + faits.join(QStringLiteral(" ; "));
}

// The same facts for a message box, one per line, with a closing sentence if a step failed,
// whether or not it had changed rows.
QString TexteChangements(const QList<Changement> &changements) {
  QStringList lignes;
  for (const Changement &c : changements)
    if (c.nombre > 0) lignes << QStringLiteral("- ") + c.texte;
  QString t = lignes.isEmpty()
                  ? QStringLiteral("Aucune donnée n'avait besoin d'être modifiée.")
                  : QStringLiteral("Données modifiées :\r\n") + lignes.join(QStringLiteral("\r\n"));
  if (std::any_of(changements.cbegin(), changements.cend(),
                  [](const Changement &c) { return c.echec; }))
    t += QStringLiteral(
        "\r\nUne étape n'a pas pu aller à son terme (voir le journal des "
        "erreurs).");
  return t;
}

// --- the settings window's commands ----------------------------------------------------------

namespace {

// The hourglass while a long command runs.
class Sablier {
 public:
  // Override cursors are stacked by Qt, so each one set needs its own restore; the destructor
  // gives it on every way out of the block. The test serves a run without a graphical application,
  // which has no cursor, and must stay the same in both places.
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

namespace {

// Adds up rows of different kinds: 3 sites and 2 contacts make 5. A row changed by two steps
// counts twice.
int totalChangements(const QList<Changement> &changements) {
  int n = 0;
  for (const Changement &c : changements) n += c.nombre;
  return n;
}

// The clean-up run for a user, under the hourglass, and its journal line. A whole-base
// command: what its steps write asks right 11, no other right of the user.
QList<Changement> maintenanceCommandee() {
  QList<Changement> changements;
  {
    // Must stay alive for the whole clean-up, hence the block. The tables named are those the
    // steps write through the Fiches writers; a step writing to another one that way has to add it
    // here.
    const Portail::Operation operation(11,
                                       {QStringLiteral("Societes"), QStringLiteral("Contacts"),
                                        QStringLiteral("Evenements"), QStringLiteral("CV")},
                                       Portail::ToutesNatures);
    if (!operation.ok()) return changements;
    Sablier s;
    changements = MaintenanceLourde();
  }
  // Outside the block: the hourglass is gone and the operation closed before the journal line is
  // written.
  CommandesBase::Journaliser(
      QStringLiteral("Maintenance sur les données de la base"),
      CommandesBase::Lignes(totalChangements(changements), QStringLiteral("modifiée")) +
          QStringLiteral(" ; ") + LigneChangements(changements));
  return changements;
}

}  // namespace

Systeme::Avis CommandeMaintenance(const Systeme::Question &confirmer) {
  if (!CommandesBase::Permises()) return CommandesBase::Refus();
  // Asked after the rights, so that a user who may not run the command is refused without a
  // question. Declining returns a failure with no text.
  if (!Systeme::Demander(
          confirmer,
          QStringLiteral("Cette opération effectue des opérations de maintenance sur la base de "
                         "données, elle peut prendre plusieurs minutes. Confirmez-vous ?")))
    return Systeme::Avis::Echec();
  const QList<Changement> changements = maintenanceCommandee();
  return Systeme::Avis::Reussite(QStringLiteral("Opérations de maintenance terminées.\r\n") +
                                 TexteChangements(changements));
}

// Asks nothing and shows no result: the journal line written by maintenanceCommandee is what
// remains of the run.
Systeme::Avis CommandeMaintenanceDirecte() {
  if (!CommandesBase::Permises()) return CommandesBase::Refus();
  maintenanceCommandee();
  return {};
}

Systeme::Avis CommandeRattrapagePJ(bool boutonDroit, const Systeme::Question &confirmer) {
  if (!CommandesBase::Permises()) return CommandesBase::Refus();
  const QString question = boutonDroit
                               ? QStringLiteral(
                                     "Cette opération effectue un réafectation des documents aux "
                                     "candidats (Mode rapide)")
                               : QStringLiteral(
                                     "Cette opération effectue un réafectation des documents aux "
                                     "candidats");
  if (!Systeme::Demander(confirmer, question)) return Systeme::Avis::Echec();
  int n = 0;
  {
    Sablier s;
    // The right button asks for the quick mode, and RattrapagePJ takes the opposite: true for the
    // full treatment.
    n = RattrapagePJ(!boutonDroit);
  }
  const QString commande =
      boutonDroit ? QStringLiteral("Rattrapage PJ (mode rapide)") : QStringLiteral("Rattrapage PJ");
  // A negative result means the base could not be read; 0 is a normal run with no document to
  // move.
  if (n < 0) {
    CommandesBase::Journaliser(commande, QStringLiteral("échec (lecture de la base impossible)"));
    return Systeme::Avis::Echec(
        QStringLiteral("Le rattrapage des documents n'a pas pu être mené : la base n'a pas pu "
                       "être lue."));
  }
  CommandesBase::Journaliser(commande,
                             QString::number(n) + QStringLiteral(" document(s) réaffecté(s)"));
  return Systeme::Avis::Reussite(QStringLiteral("Rattrapage des documents terminé : ") +
                                 QString::number(n) +
                                 QStringLiteral(" document(s) réaffecté(s) à leur candidat."));
}

Systeme::Avis CommandeDoublons(const Systeme::Question &confirmer) {
  if (!CommandesBase::Permises()) return CommandesBase::Refus();
  if (!Systeme::Demander(
          confirmer,
          QStringLiteral("Cette opération supprime tous les évènements présents en double dans "
                         "le suivi des sociétés. Confirmez-vous son lancement ?")))
    return Systeme::Avis::Echec();
  qint64 supprimes = 0;
  // `confirmer` serves twice: SupprimerDoublons puts its own question through it, on extending the
  // search to all events, when the last 30 days hold no duplicate.
  Systeme::Avis a = SupprimerDoublons(confirmer, &supprimes);
  const QString commande = QStringLiteral("Dédoublonner les évènements");
  if (!a) {
    // Contacts are deleted in a transaction of their own before the events are read, so a failure
    // on the events does not bring them back.
    CommandesBase::Journaliser(commande, QStringLiteral("échec : ") + a.message);
    return a;
  }
  // The count covers contacts as well as events: 3 of the first and 5 of the second are journaled
  // as 8.
  CommandesBase::Journaliser(commande,
                             CommandesBase::Lignes(supprimes, QStringLiteral("supprimée")));
  // A run that found nothing says so rather than an empty box.
  if (a.message.isEmpty())
    a.message = QStringLiteral("Aucun doublon trouvé : rien n'a été supprimé.");
  return a;
}

}  // namespace ModMaintenance
