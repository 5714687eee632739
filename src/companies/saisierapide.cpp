/*
 * Registers a contact to a collective event and computes the width used for side-by-side display.
 * InscrireCollectif() checks the right, reads the event and the contact through the user's
 * visibility rule, then in one transaction appends a participant line to the collective event and
 * inserts an event for the company. TexteCollectifCourt() shortens the collective text that the
 * second row carries. Refusals are shown or logged here, so a caller only has to act on the
 * returned Inscription value.
 */
#include "companies/saisierapide.h"

#include <QDateTime>

#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/reglesfiche.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/evenement.h"
#include "events/recurrents.h"

namespace SaisieRapide {

QString TexteCollectifCourt(const QString &texte) {
  QString t = texte;
  const qsizetype ecrit = t.indexOf(QStringLiteral("vous avez écrit"));
  // The 18 covers the 15 characters of the phrase and the 3 that follow it; a text that ends
  // sooner gives an empty string.
  if (ecrit >= 0) t = t.mid(ecrit + 18);
  const qsizetype fin = t.indexOf(QLatin1String("\r\n"));
  // A CR LF at index 10 or later cuts the text there. One found earlier leaves the whole text,
  // later lines included, because only the first CR LF is looked up.
  if (fin >= 10) t.truncate(fin);
  return t;
}

Inscription InscrireCollectif(qint64 numContact, qint64 numEvt, qint64 numSoc,
                              const QString &raisonSociale) {
  if (!Fonctionnel::ExigerDroit(2)) {
    Systeme::AfficherMessage(Fonctionnel::TexteSansDroits());
    return Inscription::SansDroit;
  }
  // The event and the contact as the user may see them: one of a hidden company reads as none.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  const Filtre evenement = Sql::avecCondition(
      QStringLiteral("SELECT Num, DateEvenement, Detail FROM Evenements"),
      Filtre(QStringLiteral("Num = ?"), {numEvt}).et(regle.parSociete(QStringLiteral("NumSoc"))));
  const QVariantMap collectif = Sql::ligne(evenement.sql(), evenement.valeurs());
  // An empty row stands for a deleted event as well as a hidden one, so both get the same message
  // and a reload of the collective events.
  if (collectif.isEmpty()) {
    Systeme::AfficherMessage(QStringLiteral("Cet évènement a été supprimé"));
    Fonctionnel::ChargerEvtCollectifs();
    return Inscription::EvenementSupprime;
  }
  const Filtre personne =
      Sql::avecCondition(QStringLiteral("SELECT Num, Nom, Prenom, Email FROM Contacts"),
                         Filtre(QStringLiteral("Num = ?"), {numContact})
                             .et(regle.parSociete(QStringLiteral("NumSoc"))));
  const QVariantMap c = Sql::ligne(personne.sql(), personne.valeurs());
  if (c.isEmpty()) {
    Systeme::LogError(QStringLiteral("FormProspect - InscrireCollectif"), 0,
                      QStringLiteral("contact %1 introuvable").arg(numContact));
    return Inscription::SansContact;
  }
  ReglesFiche::Contact contact;
  contact.num = numContact;
  contact.nom = c.value(QStringLiteral("Nom")).toString();
  contact.prenom = c.value(QStringLiteral("Prenom")).toString();
  contact.email = c.value(QStringLiteral("Email")).toString();
  const QString nom = ReglesFiche::NomCarte(contact);

  const QString texte = collectif.value(QStringLiteral("Detail")).toString();
  const QDate jour = Sql::lireDate(collectif.value(QStringLiteral("DateEvenement")));
  const QString crlf = Evenement::FinDeLigne();
  QDateTime maintenant = Horloge::maintenant();
  // Rebuilding the time from hours, minutes and seconds drops the milliseconds from the stored
  // creation date.
  maintenant.setTime(
      QTime(maintenant.time().hour(), maintenant.time().minute(), maintenant.time().second()));

  // The participant is appended to the text the base holds at that moment: two users
  // registering at once both stay on the list.
  Sql::Transaction t;
  // The first filter is the assignment and the second picks the row. COALESCE keeps a null Detail
  // from turning the joined text into null.
  const int modifiees = Fiches::Evenements().calculerTous(
      Filtre(
          QStringLiteral("Detail = ") +
              Sql::concat({QStringLiteral("COALESCE(Detail, '')"), QStringLiteral("?")}),
          {crlf + QStringLiteral("Participant : ") + nom + QStringLiteral(" - ") + raisonSociale}),
      Filtre(QStringLiteral("Num = ?"), {numEvt}));
  // The event was read before the transaction began, so it can have gone since; no row changed
  // means there is nothing to register to.
  if (modifiees == 0) {
    t.annuler();
    Systeme::AfficherMessage(QStringLiteral("Cet évènement a été supprimé"));
    Fonctionnel::ChargerEvtCollectifs();
    return Inscription::EvenementSupprime;
  }
  // The registration names the company: one deleted meanwhile refuses it.
  const Fiches::Resultat inscription =
      modifiees == 1 ? Fiches::Evenements().inserer(
                           {{QStringLiteral("NumSoc"), numSoc},
                            {QStringLiteral("DateCreationEvt"), maintenant},
                            {QStringLiteral("DateEvenement"), QDateTime(jour, QTime(0, 0))},
                            {QStringLiteral("Utilisateur"), principale().Utilisateur},
                            {QStringLiteral("Detail"), QStringLiteral("Inscription de ") + nom +
                                                           QStringLiteral(" à :") + crlf +
                                                           TexteCollectifCourt(texte)}})
                     : Fiches::Resultat{};
  // valider() runs only once the insert has been written. If either one fails, annuler() takes
  // back the participant line too, so the list never names someone without a registration.
  if (!inscription.ecrit() || !t.valider()) {
    t.annuler();
    Systeme::AfficherMessage(inscription.issue == Fiches::Issue::Supprime
                                 ? inscription.message(QString())
                                 : QStringLiteral("Cette inscription n'a pas pu être enregistrée"));
    return Inscription::Echec;
  }
  return Inscription::Faite;
}

int LargeurCoteACote(int largeurPrincipale, int largeurListe) {
  // With 15000 and 5000 twips the result is 9800. It goes negative when the list is nearly as wide
  // as the main window, so the caller has to set a minimum.
  return largeurPrincipale - largeurListe - 200;
}

}  // namespace SaisieRapide
