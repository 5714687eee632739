#include "processes/planificateur.h"

#include <QDateTime>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/alerteprocessus.h"
#include "data/ecriture.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "processes/definitionsprocessus.h"
#include "processes/executiontaches.h"
#include "processes/servicesprocessus.h"

namespace ModProcessus {

namespace {

const QString kLieuPlanificateur = QStringLiteral("ModProcessus.LancerProcessus");
const QString kCrLf = QStringLiteral("\r\n");

struct AppelPlanificateur {
  int declencheur;
  qint64 numSoc, numContact;
  QString valeur;
  Systeme::Question poursuivre;
};

bool &planificateur_enCours() {
  static bool b = false;
  return b;
}

QList<AppelPlanificateur> &planificateur_file() {
  static QList<AppelPlanificateur> f;
  return f;
}

// "Samedi et dimanche chômés", read as the settings window and the action text analysis read it.
bool planificateur_weekEnd() {
  return Parametres::Coche(QStringLiteral("WE"));
}

// The task row's text: "Processus (PRCn) (TRCk)", the task label, ":" and parameter 1, then
// parameter 2 as the task kind wants it.
QString planificateur_texteTache(qint64 entete, int k, const Tache &t) {
  QString d = QStringLiteral("Processus (PRC") + QString::number(entete) +
              QStringLiteral(") (TRC") + QString::number(k) + QLatin1Char(')') + kCrLf +
              LibelleTache(k) + QLatin1Char(':') + t.param1;
  if ((k == 2 || k == 3) && t.quatreChamps) d += kCrLf + t.param2;
  if (k == 4 && !t.param2.isEmpty()) d += kCrLf + QStringLiteral("dest:") + t.param2;
  return d;
}

// Whether the process of that description was planned for the company in the last 48 hours.
bool planificateur_dejaPlanifie(qint64 numSoc, const QString &description) {
  return Sql::existe(
      QStringLiteral("SELECT Num FROM Evenements WHERE NumSoc = ? AND DateEvenement >= ? AND "
                     "Detail LIKE ?") +
          Sql::clauseEchappement(),
      {numSoc, Horloge::maintenant().addDays(-2),
       QStringLiteral("%) ") + Sql::echapperLike(description) + kCrLf + QLatin1Char('%')});
}

struct Ecriture {
  bool ok = false;
  qint64 entete = 0;
  QStringList messages;   // alerts for the users' message log
  bool executer = false;  // a task 4, 5 or 6 due today
};

// Writes the header and the task rows of one process, in one transaction.
Ecriture planificateur_ecrire(const Definition &d, int declencheur, qint64 numSoc,
                              qint64 numContact, const QString &valeur) {
  Ecriture e;
  // The task rows' mandate lines are written here only (data/processus.h).
  const EcritureDuPlanificateur planificateur;
  const Principale &p = principale();
  const QDateTime maintenant = Horloge::maintenant();
  const QDate aujourdhui = maintenant.date();
  const QString libelle = LibelleDeclencheur(declencheur);

  Sql::Transaction tr;
  e.entete = Fiches::Evenements()
                 .inserer({{QStringLiteral("NumSoc"), numSoc},
                           {QStringLiteral("DateEvenement"), maintenant},
                           {QStringLiteral("DateCreationEvt"), maintenant},
                           {QStringLiteral("Utilisateur"), QStringLiteral("Systeme")},
                           {QStringLiteral("Detail"), QStringLiteral("Processus automatique")}})
                 .num;
  if (e.entete <= 0) return e;
  const QString texte = TexteEntete(e.entete, d.description, declencheur, valeur,
                                    JoursMaximum(d.subordonne), p.Utilisateur, numContact);
  if (Fiches::Evenements().modifierTous({{QStringLiteral("Detail"), texte}},
                                        Filtre(QStringLiteral("Num = ?"), {e.entete})) != 1)
    return e;

  const bool weekEnd = planificateur_weekEnd();
  const QString valeurLigne = QString(valeur).replace(kCrLf, QStringLiteral(" "));
  for (const Tache &t : LireTaches(d.subordonne)) {
    int y = t.jours();
    const int k = t.tache();
    if ((k == 2 || k == 3) && weekEnd) {
      if (aujourdhui.addDays(y).dayOfWeek() == Qt::Sunday) y += 1;
      if (aujourdhui.addDays(y).dayOfWeek() == Qt::Saturday) y += 2;
    }
    if (declencheur == DateAnniversaireClient) y = 365 - NombreEnTete(d.param) + t.jours();
    // An alert says the message typed in the process (parameter 2), with what fired it.
    const QString alerte = k == 0 || k == 1 ? TexteAlerte(t, libelle, valeurLigne) : QString();
    if (y == 0 && !alerte.isEmpty()) e.messages << alerte;
    // An alert, at once or on a later day, is a task row of its own: the interactive copy of
    // the user it names (of every user, for task 1) shows it in front when it falls due, or at
    // that user's next start, whichever copy runs the process.
    const bool alerteStockee = !alerte.isEmpty();
    if ((k < 2 || k > 6) && !alerteStockee) continue;
    const QString utilisateur = k == 0 || k == 2 ? t.param1
                                : k == 3         ? p.Utilisateur
                                                 : QStringLiteral("Systeme");
    const QDateTime date(aujourdhui.addDays(y), maintenant.time());
    QString detail = planificateur_texteTache(e.entete, k, t);
    if (alerteStockee) detail += kCrLf + MarqueMessageAlerte() + alerte;
    // A process's own texts never read as the mandate line: the row's first one is this.
    detail = SansMandat(detail);
    if (k >= 4 && !d.utilisateur.trimmed().isEmpty())
      detail += kCrLf + DebutMandant() + d.utilisateur.trimmed();
    if (Fiches::Evenements()
            .inserer({{QStringLiteral("NumSoc"), numSoc},
                      {QStringLiteral("DateEvenement"), date},
                      {QStringLiteral("DateCreationEvt"), maintenant},
                      {QStringLiteral("Utilisateur"), utilisateur},
                      {QStringLiteral("Detail"), detail}})
            .num <= 0)
      return e;
    if (k >= 4 && y == 0) e.executer = true;
  }
  e.ok = tr.valider();
  return e;
}

BilanPlanification planificateur_un(const AppelPlanificateur &a) {
  BilanPlanification bilan;
  const Principale &p = principale();
  if (p.Argument == QLatin1String("Auto"))
    Systeme::EcrireFichier(Plateforme::DossierTemp() + QStringLiteral("/SuiviProcessVyn.txt"),
                           Horloge::maintenant().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                               QStringLiteral(" : processus MAJ BASE"),
                           1);
  const QList<Definition> definitions = DefinitionsActives(a.declencheur);
  if (definitions.isEmpty()) return bilan;

  bool executer = false;
  for (const Definition &d : definitions) {
    if (!Correspond(a.declencheur, d.param, a.valeur)) continue;
    if (d.confirmation && !p.Visible) {
      // Nobody can answer in a copy without its window: the process waits for a person.
      Systeme::LogError(kLieuPlanificateur, 0,
                        QStringLiteral("Processus « %1 » soumis à confirmation non planifié "
                                       "pour la société %2 : aucune fenêtre pour confirmer")
                            .arg(d.description)
                            .arg(a.numSoc));
      continue;
    }
    QStringList lignes;
    const QList<Tache> taches = LireTaches(d.subordonne);
    for (const Tache &t : taches)
      if (!t.jPlus.isEmpty()) lignes << LigneAlerte(t);
    OuvrirAlerteProcessus(EnteteAlerteProcessus(d.confirmation), d.description, lignes);
    if (d.confirmation && AttendreReponseProcess() == QLatin1String("N")) {
      bilan.refuse = true;
      return bilan;
    }

    // The first four day offsets must not add up below zero (triggers 0 and 4 aside).
    int somme = 0;
    const QStringList pieces = d.subordonne.split(QLatin1Char('|'));
    for (int i = 0; i < 4 && i < pieces.size(); ++i) somme += NombreEnTete(pieces.at(i));
    if (a.declencheur != ReceptionEmail && a.declencheur != DateAnniversaireClient && somme <= -1)
      continue;

    if (planificateur_dejaPlanifie(a.numSoc, d.description)) {
      FermerAlerteProcessus();
      continue;
    }
    const Ecriture e = planificateur_ecrire(d, a.declencheur, a.numSoc, a.numContact, a.valeur);
    if (!e.ok) {
      Systeme::LogError(kLieuPlanificateur, 0,
                        QStringLiteral("Processus « %1 » non planifié pour la société %2")
                            .arg(d.description)
                            .arg(a.numSoc));
      FermerAlerteProcessus();
      return bilan;
    }
    bilan.entetes << e.entete;
    for (const QString &m : e.messages) EcrireLogUtilisateurs(m);
    executer = executer || e.executer;
    TerminerAlerteProcessus();
  }
  if (p.Argument.isEmpty())
    LiensFenetre::AfficherInfo(QStringLiteral("Fin d'exécution des processus"));
  if (executer) {
    ExecuterTachesProcessus(a.poursuivre);
    bilan.tachesLancees = true;
  }
  return bilan;
}

}  // namespace

QString TexteAlerte(const Tache &t, const QString &libelleDeclencheur, const QString &valeur) {
  const int k = t.tache();
  if (k != 0 && k != 1) return QString();
  QString texte = (libelleDeclencheur + QLatin1Char(' ') + valeur).trimmed();
  QString message = t.param2;
  message.replace(kCrLf, QStringLiteral(" "));
  message = message.simplified();
  if (!message.isEmpty()) texte = message + QStringLiteral(" (") + texte + QLatin1Char(')');
  // The log line of an alert to one user begins with his initials.
  if (k == 0) texte = TraitementChaines::Initiales(t.param1) + QStringLiteral(", ") + texte;
  return texte;
}

bool Correspond(int declencheur, const QString &param, const QString &valeur) {
  using TraitementChaines::NormaliserChaine;
  switch (declencheur) {
    case ReceptionEmail: {
      // A subject without a search key matches nothing, not even an empty parameter.
      const QString sujet = NormaliserChaine(valeur);
      return !sujet.isEmpty() && sujet.contains(NormaliserChaine(param));
    }
    case EmissionEmailModele:
    case CreationElementFinancier:
      return NormaliserChaine(param) == NormaliserChaine(valeur);
    case AppelIdentifie:
    case DateAnniversaireClient:
      return true;
    case PassageCategorie:
    case PassageStatutCandidat:
      return param == valeur;
    case SaisieRapide:
      return valeur.toUpper().contains(param.toUpper());
    default:
      return false;
  }
}

QString TexteEntete(qint64 numEntete, const QString &description, int declencheur,
                    const QString &valeur, int joursMaximum, const QString &utilisateur,
                    qint64 numContact) {
  QString t = QStringLiteral("Processus automatique (PRC") + QString::number(numEntete) +
              QStringLiteral(") ") + description + kCrLf;
  t += QStringLiteral("Déclencheur : ") + LibelleDeclencheur(declencheur) + QLatin1Char(' ') +
       QString(valeur).replace(kCrLf, QStringLiteral(" ")) + kCrLf;
  const int jours = 1 + joursMaximum;
  t += QStringLiteral("Durée de ") + QString::number(jours) +
       (jours > 1 ? QStringLiteral(" jours") : QStringLiteral(" jour")) + kCrLf;
  // A process planned by an unattended copy has no user behind it.
  t += QStringLiteral("Initiateur  : ") +
       (utilisateur.trimmed().isEmpty() ? QStringLiteral("traitement automatique") : utilisateur) +
       kCrLf;
  if (numContact > 0) t += QStringLiteral("Destinataire :  ") + QString::number(numContact);
  return t;
}

bool PlanificationEnCours() {
  return planificateur_enCours();
}

BilanPlanification PlanifierProcessus(int declencheur, qint64 numSoc, qint64 numContact,
                                      const QString &valeur, const Systeme::Question &poursuivre) {
  const AppelPlanificateur appel{declencheur, numSoc, numContact, valeur, poursuivre};
  if (planificateur_enCours()) {
    // A trigger fired while a call waits (a confirmation lets events run): planned after it.
    planificateur_file().append(appel);
    return {};
  }
  planificateur_enCours() = true;
  struct Fin {
    ~Fin() { planificateur_enCours() = false; }
  } fin;
  BilanPlanification bilan = planificateur_un(appel);
  while (!planificateur_file().isEmpty()) {
    const BilanPlanification suivant = planificateur_un(planificateur_file().takeFirst());
    bilan.entetes += suivant.entetes;
    bilan.tachesLancees = bilan.tachesLancees || suivant.tachesLancees;
  }
  return bilan;
}

}  // namespace ModProcessus
