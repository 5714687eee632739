// The event card's save: a new event through the quick entry, a stored one written back.
#include <QWidget>

#include "agenda/reglesaction.h"
#include "common/chaines.h"
#include "common/dates.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/conflit.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "events/analysetexte.h"
#include "events/controlejour.h"
#include "events/evenement.h"
#include "events/modevenements.h"
#include "events/recurrents.h"
#include "events/vuesevenements.h"

namespace ReglesAction {

namespace {

qint64 nombreSauver(const QString &texte, qint64 defaut) {
  bool ok = false;
  const qint64 n = texte.trimmed().toLongLong(&ok);
  return ok ? n : defaut;
}

void tracerSauver(const QString &etape) {
  if (principale().ModeDebug == 1)
    Systeme::LogDebug(QStringLiteral("FormAction - valider"), etape, QString());
}

}  // namespace

QString LibelleColonne(const QString &colonne) {
  if (colonne == QLatin1String("Detail")) return QStringLiteral("Texte");
  if (colonne == QLatin1String("DateEvenement")) return QStringLiteral("Date");
  if (colonne == QLatin1String("NumSoc")) return QStringLiteral("Société");
  return colonne;
}

namespace {

// The loaded screen `nom` when it is shown.
QWidget *montre(const QString &nom) {
  QWidget *w = Systeme::FeuilleChargee(nom);
  return w && w->isVisible() ? w : nullptr;
}

// The views that show the saved event.
void actualiserVues(const FicheAction &f, qint64 num, qint64 numSoc, const QDate &jour,
                    bool programme) {
  const QDate aujourdhui = Horloge::aujourdhui();
  if (f.Societe.isEmpty()) {
    if (QWidget *agenda = montre(QStringLiteral("FormNewCal")))
      Ecrans::Appeler(agenda, "ChargerCalendrier");
  } else if (QWidget *societes = Systeme::FeuilleChargee(ModEvenements::Vues::ecranSocietes())) {
    const qint64 numFiche = societes->property("Num").toLongLong();
    if ((numFiche != 0 && numFiche == numSoc) ||
        societes->property("RaisonSociale").toString() == f.SocieteInitiale)
      ModEvenements::Vues::initSuivi();
  }
  if (Evenement::ContientRecurrenceCle(TraitementChaines::NormaliserChaine(f.TexteAction)) &&
      jour > aujourdhui)
    Fonctionnel::ChargerRecurrents();
  ModEvenements::Vues::jourCalendrier(QString());
  if (QWidget *liste = montre(QStringLiteral("FormListeActions")); liste && programme) {
    Ecrans::Appeler(liste, "ActualiserJour", QVariantList{jour});
    // The cards of the day the event had before are shown again.
    const QString avant =
        f.DateInitiale.isValid() ? Evenement::TexteDate(f.DateInitiale.date()) : QString();
    if (liste->property("DateEnCours").toString() == avant)
      Ecrans::Appeler(liste, "ActualiserListe");
  }
  ModEvenements::Vues::agenda(num);
  ModEvenements::Vues::candidat(numSoc);
}

}  // namespace

QVariantMap ColonnesEvenement(const FicheAction &f, QString *erreur) {
  if (erreur) erreur->clear();
  const bool information = f.NatureEvenement == Information;
  const QString heureTexte = NormaliserHeure(f.Heure);
  const QString jourTexte =
      f.JourJ.trimmed().isEmpty() ? Evenement::TexteDate(Horloge::aujourdhui()) : f.JourJ;
  QString texte = f.TexteAction;
  texte.replace(QLatin1Char('"'), QLatin1Char('\''));
  // The date and hour written (an empty hour is midnight); one that cannot be read is told.
  const QDate jour = ModEvenements::LireDate(jourTexte);
  const QTime heure =
      heureTexte.trimmed().isEmpty() ? QTime(0, 0) : ModEvenements::LireHeure(heureTexte);
  if (!information && !jour.isValid()) {
    if (erreur) *erreur = QStringLiteral("La date de l'évènement n'est pas valide : ") + jourTexte;
    return {};
  }
  if (!information && !heure.isValid()) {
    if (erreur) *erreur = QStringLiteral("L'heure de l'évènement n'est pas valide : ") + heureTexte;
    return {};
  }
  const QString detail =
      f.MarqueOutlook.isEmpty() ? texte : texte + Evenement::FinDeLigne() + f.MarqueOutlook;
  // An information is dated the moment it was entered.
  const QVariant date = information ? f.LigneLue.value(QStringLiteral("DateCreationEvt"))
                                    : QVariant(QDateTime(jour, heure));
  return {{QStringLiteral("NumSoc"), nombreSauver(f.NumSoc, -1)},
          {QStringLiteral("Detail"), detail},
          {QStringLiteral("DateEvenement"), date},
          {QStringLiteral("Utilisateur"), f.Utilisateur}};
}

QString NormaliserHeure(const QString &heure) {
  QString h = heure;
  h.replace(QLatin1Char('h'), QLatin1Char(':'));
  h.replace(QLatin1Char('H'), QLatin1Char(':'));
  h.remove(QLatin1Char(' '));
  if (TraitementChaines::NombreEnTete(h) > 0) {
    if (h.endsWith(QLatin1Char(':'))) h += QStringLiteral("00");
    if (h.size() == 1 || h.size() == 2) h += QStringLiteral(":00");
  }
  return h;
}

Systeme::AvisValeur<Suite> Valider(FicheAction &f, const Fiches::QuestionConflit &question,
                                   const std::function<void()> &masquer) {
  tracerSauver(QStringLiteral("start"));
  // 1. Nothing to save.
  if (f.Num.isEmpty() && f.TexteAction.isEmpty()) return Suite::Fermer;
  if (!f.Num.isEmpty() && !f.Modifie) return Suite::Fermer;

  // 2. A new event: the quick entry stores it and refreshes the views. A company number that
  // is not a number names no company.
  if (f.Num.isEmpty()) {
    tracerSauver(QStringLiteral("ouverture base creation"));
    const qint64 numSoc = nombreSauver(f.NumSoc, -1);
    // The quick entry says why it could not store the event: the text stays.
    const Systeme::AvisValeur<qint64> cree =
        ModEvenements::CreerEvenementAction(f.TexteAction, numSoc, f.JourJ);
    if (cree.valeur <= 0) return {Suite::ResteOuverte, cree.avis};
    if (masquer) masquer();
    tracerSauver(QStringLiteral("End"));
    return {Suite::Fermer, cree.avis};
  }

  // 3. A stored event: the columns the user changed since the card read it. Every way out of
  // the card (Valider, its context menu, the close question) saves here: without the right to
  // change events nothing is written and the card keeps its text.
  if (QString refus; !ModEvenements::ExigerDroitEvenements(&refus))
    return {Suite::ResteOuverte, Systeme::Avis::Echec(refus)};
  const qint64 num = nombreSauver(f.Num, 0);
  const qint64 numSoc = nombreSauver(f.NumSoc, -1);
  const QDate aujourdhui = Horloge::aujourdhui();
  const bool information = f.NatureEvenement == Information;
  f.Heure = NormaliserHeure(f.Heure);
  if (f.JourJ.trimmed().isEmpty()) f.JourJ = Evenement::TexteDate(aujourdhui);
  tracerSauver(QStringLiteral("chargement date"));
  QString erreur;
  const QVariantMap colonnes = ColonnesEvenement(f, &erreur);
  if (!erreur.isEmpty()) return {Suite::ResteOuverte, Systeme::Avis::Echec(erreur)};
  // A text changed to name a day that does not exist is refused, as a new event's is.
  if (f.AnalyseActive &&
      colonnes.value(QStringLiteral("Detail")) != f.LigneLue.value(QStringLiteral("Detail")))
    if (const QString refus = ModEvenements::RefusJourInexistant(f.TexteAction, aujourdhui);
        !refus.isEmpty())
      return {Suite::ResteOuverte, Systeme::Avis::Echec(refus)};
  QString texte = f.TexteAction;
  texte.replace(QLatin1Char('"'), QLatin1Char('\''));
  const QDate jour = ModEvenements::LireDate(f.JourJ);
  const QTime heure = f.Heure.trimmed().isEmpty() ? QTime(0, 0) : ModEvenements::LireHeure(f.Heure);
  // Another user's change to the same field is asked about; one to another field is kept; an
  // event deleted meanwhile, or moved to a company deleted meanwhile, is told.
  Fiches::Changements changements =
      Fiches::Difference(QStringLiteral("Evenements"), f.LigneLue, f.ColonnesLues, colonnes);
  Fiches::Choix choix = Fiches::Choix::Aucun;
  const Fiches::Resultat r =
      Fiches::EnregistrerAvecQuestion(Fiches::Evenements(), num, changements, &choix, question);
  if (r.issue == Fiches::Issue::Conflit)
    return choix == Fiches::Choix::Rouvrir ? Suite::Rouvrir : Suite::ResteOuverte;
  if (!r.ecrit()) {
    // The deleted record's sentence, or the base's reason (a server outage told once).
    return {Suite::ResteOuverte, Systeme::Avis::Echec(r.messageADire(
                                     QStringLiteral("Cet évènement n'a pas pu être enregistré")))};
  }
  f.TexteAction = texte;
  f.Modifie = false;
  if (masquer) masquer();

  const QDateTime creation = Systeme::LireTexteDate(f.CreeLe);
  if (information && creation.isValid()) f.JourJ = Evenement::TexteDate(creation.date());
  const QDate jourCarte = information && creation.isValid() ? creation.date() : jour;

  // The company list's pictures.
  const ModEvenements::ListeSocietesVue liste = ModEvenements::ListeSocietesAffichee();
  if (jourCarte <= aujourdhui)
    ModEvenements::ImagesSocietes::RetirerAction(liste, numSoc, false);
  else
    ModEvenements::ImagesSocietes::MarquerAction(liste, numSoc);

  // Planned: the card's day and hour come after the moment the event was entered.
  const bool programme =
      creation.isValid() &&
      (creation.date() < jourCarte || (creation.date() == jourCarte && creation.time() < heure));

  const QString p = principale().Utilisateur;
  const QString i = f.UtilisateurInitial;
  const QString u = f.Utilisateur;
  if (programme && Parametres::Coche(QStringLiteral("MAJOutlook"))) {
    tracerSauver(QStringLiteral("Majoutlook"));
    if (p == i && u != i) {
      // Handed to someone else: out of the user's Outlook, and the row loses its link.
      ModOutlook::MajEvtOutlook(num, true, false);
      if (Fiches::Evenements().modifierTous({{QStringLiteral("Detail"), texte}},
                                            Filtre(QStringLiteral("Num = ?"), {num})) >= 0)
        f.MarqueOutlook.clear();
    } else if (p == i || u == p || u == Evenement::UtilisateurTous()) {
      ModOutlook::MajEvtOutlook(num, false, false);
    }
    tracerSauver(QStringLiteral("Maj outlook"));
  }
  if (programme && Parametres::Coche(QStringLiteral("UseGoogleAccount"))) {
    tracerSauver(QStringLiteral("MAJ GCAL"));
    GCalModule::SupprEvtGoogle(num);
    tracerSauver(QStringLiteral("MAJ GCal"));
  }
  f.UtilisateurInitial = u;

  tracerSauver(QStringLiteral("fin chargement"));
  actualiserVues(f, num, numSoc, jourCarte, programme);
  tracerSauver(QStringLiteral("End"));
  return Suite::Fermer;
}

}  // namespace ReglesAction
