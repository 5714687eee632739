// Quick entry of an event from a typed sentence.
#include "events/modevenements.h"

#include <QWidget>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "events/analysetexte.h"
#include "events/controlejour.h"
#include "events/evenement.h"
#include "events/recurrents.h"
#include "events/vuesevenements.h"

Operation<void(qint64, bool, bool)> ModOutlook::MajEvtOutlook("ModOutlook::MajEvtOutlook");
Operation<void(qint64)> GCalModule::SupprEvtGoogle("GCalModule::SupprEvtGoogle");
Operation<void(qint64)> ModEvenements::ImprimerEvenement("ModEvenements::ImprimerEvenement");

namespace ModEvenements {

namespace {

// The day and time of a date text "dd/MM/yyyy[ H:MM[:SS]]"; midnight when it has no time.
QDateTime lireJourHeure(const QString &d, const QDate &defaut) {
  QDate jour = LireDate(d);
  if (!jour.isValid()) jour = defaut;
  QTime heure;
  const qsizetype blanc = d.indexOf(QLatin1Char(' '));
  if (blanc >= 0) heure = LireHeure(d.mid(blanc + 1));
  if (!heure.isValid()) heure = QTime(0, 0);
  return QDateTime(jour, heure);
}

// The owner of an entry that does not name one: the owner chosen on the event card while
// the card is shown (it saves a new event through here), else the current user.
QString proprietaireCourant() {
  if (const QWidget *fiche = Vues::chargee(QStringLiteral("FormAction"));
      fiche && fiche->isVisible()) {
    const QString u = fiche->property("Utilisateur").toString().trimmed();
    if (!u.isEmpty()) return u;
  }
  return principale().Utilisateur;
}

}  // namespace

QString ProprietaireSaisie(const QString &texte) {
  if (!texte.startsWith(QLatin1Char('@'))) return QString();
  // The key drops the "@": its first blank, less one, is the length of the name after it.
  const qsizetype blanc = TraitementChaines::NormaliserChaine(texte).indexOf(QLatin1Char(' '));
  if (blanc < 0) return TraitementChaines::NomPropre(texte.mid(1).trimmed());
  return TraitementChaines::NomPropre(texte.mid(1, blanc));
}

QString NoteFree4(const QString &libelle, const QString &free4, const QString &texte,
                  const QDate &aujourdhui) {
  const QString l = libelle.toLower();
  if (!l.contains(QStringLiteral("commentaire")) && !l.contains(QStringLiteral("notes")) &&
      !l.contains(QStringLiteral("remarque")))
    return QString();
  if (!(TraitementChaines::NombreEnTete(free4) > 0)) return QString();
  return Evenement::TexteDate(aujourdhui) + QStringLiteral(" : ") + texte;
}

bool ExigerDroitEvenements(QString *erreur) {
  return Fonctionnel::ExigerDroit(2, erreur);
}

Systeme::AvisValeur<qint64> CreerEvenementAction(const QString &texte, qint64 numSoc,
                                                 const QString &dateTexte) {
  if (QString refus; !ExigerDroitEvenements(&refus)) return {0, Systeme::Avis::Echec(refus)};
  if (numSoc == 0) numSoc = TrouverSocieteTexte(texte);

  // The moment of entry, to the second as the base keeps it.
  QDateTime maintenant = Horloge::maintenant();
  maintenant.setTime(
      QTime(maintenant.time().hour(), maintenant.time().minute(), maintenant.time().second()));
  const QDate aujourdhui = maintenant.date();

  // The date text D. Whether the sentence names an hour is asked of the hour analysis itself:
  // an hour written that is the current minute ("réunion à 10h" typed at ten) is an hour.
  const QString heure = AnalyserHeure(texte);
  QString d;
  QDate chome;  // a weekend day the text names, moved to the Monday
  const bool jourDonne = TraitementChaines::EstDate(dateTexte) && LireDate(dateTexte).isValid();
  if (!HeureNommee(texte)) {
    d = jourDonne ? dateTexte : AnalyserDate(texte, nullptr, &chome);
    const QDate jour = LireDate(d);
    if (Parametres::Coche(QStringLiteral("UseGoogleAccount")) && jour.isValid() &&
        jour > aujourdhui)
      d += QLatin1Char(' ') + ProchainCreneauLibre(jour);
  } else {
    d = AnalyserDate(texte, nullptr, &chome) + QLatin1Char(' ') + heure;
  }

  // A day the sentence names that does not exist ("31 novembre", "31/02") is refused before
  // anything is written: the analysis reads no day in it, and the action would land today,
  // or on the day the event card shows, unsaid.
  if (const QString refus = RefusJourInexistant(texte, aujourdhui); !refus.isEmpty())
    return {0, Systeme::Avis::Echec(refus)};

  // A sentence about today without an hour is a note of the moment.
  QDateTime dateEvenement = lireJourHeure(d, aujourdhui);
  if (dateEvenement == QDateTime(aujourdhui, QTime(0, 0))) dateEvenement = maintenant;

  QString utilisateur =
      texte.startsWith(QLatin1Char('@')) ? ProprietaireSaisie(texte) : proprietaireCourant();
  const bool programme =
      d != Evenement::TexteTacheNonDatee() && dateEvenement > maintenant.addSecs(864);
  const QString detail = programme ? Evenement::EnteteSaisie(aujourdhui) + texte : texte;
  if (AnalyserDuree(texte) > Evenement::DureeMinPlanning)
    utilisateur = Evenement::UtilisateurPlanning();

  // The company must still exist: another user may have deleted it under the open card.
  const Fiches::Resultat r =
      Fiches::Evenements().inserer({{QStringLiteral("NumSoc"), numSoc},
                                    {QStringLiteral("DateEvenement"), dateEvenement},
                                    {QStringLiteral("DateCreationEvt"), maintenant},
                                    {QStringLiteral("Detail"), detail},
                                    {QStringLiteral("Utilisateur"), utilisateur}});
  const qint64 num = r.num;
  if (num <= 0) {
    // The caller keeps the sentence; nothing else runs on an event that does not exist.
    // The deleted company's sentence, or the base's reason (a server outage told once).
    if (r.issue == Fiches::Issue::Echec && !Sql::ADire(r.erreur))
      return {0, Systeme::Avis::Echec()};
    return {0, Systeme::Avis::Echec(
                   r.message(QStringLiteral("Cet évènement n'a pas pu être enregistré")))};
  }

  // A new recurrence is drawn by the views refreshed below.
  const QString haut = texte.toUpper();
  const bool recurrent =
      haut.contains(QStringLiteral("TOUS LES")) || haut.contains(QStringLiteral("CHAQUE"));
  if (programme && recurrent) Fonctionnel::ChargerRecurrents();

  if (Vues::ficheSociete(numSoc)) Vues::initSuivi();
  Vues::jourCalendrier(QString());
  const QString type = DeterminerTypeAction(texte);
  if (EstTypeCollectif(type)) AjouterCollectif(num, dateEvenement, type);
  if (d == Evenement::TexteTacheNonDatee()) Vues::listeTaches2030();
  if (programme) {
    if (Parametres::Coche(QStringLiteral("MAJOutlook")))
      ModOutlook::MajEvtOutlook(num, false, false);
    if (recurrent)
      Vues::listeTout();
    else
      Vues::listeJour(dateEvenement.date());
    ImagesSocietes::MarquerAction(ListeSocietesAffichee(), numSoc);
  }
  Vues::agenda(num);
  Vues::candidat(numSoc, texte);
  ModProcessus::LancerProcessus(ModProcessus::SaisieRapide, numSoc, 0, texte);
  // The remark the event card shows for the same text (a weekend day moved to the Monday, an
  // action placed on a Sunday): the card, which gives its day, said it already.
  if (!jourDonne && d != Evenement::TexteTacheNonDatee()) {
    const QString remarque = RemarqueJour(texte, chome, dateEvenement.date());
    if (!remarque.isEmpty()) return {num, Systeme::Avis::Reussite(remarque)};
  }
  return num;
}

}  // namespace ModEvenements
