// Deleting events and marking them done, and the event card's two buttons over them.
#include <QWidget>

#include "common/horloge.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "events/analysetexte.h"
#include "events/evenement.h"
#include "events/modevenements.h"
#include "events/recurrents.h"
#include "events/vuesevenements.h"

namespace ModEvenements {

namespace {

QString refusDroits() {
  return Fonctionnel::TexteSansDroits();
}

// The whole text must be a number: " 12 " gives 12, while "" or "12a" gives `defaut`. The card's
// functions pass 0 for an event and -1 for a company, values that the tests on `num` and `numSoc`
// further on take as none.
qint64 nombre(const QString &texte, qint64 defaut) {
  bool ok = false;
  const qint64 n = texte.trimmed().toLongLong(&ok);
  return ok ? n : defaut;
}

// The company card after a change of `numSoc`'s events; 0 stands for any company shown.
void suiviSociete(qint64 numSoc) {
  // ficheSociete(0) is false even when no card is loaded, so an event without a company needs the
  // second test to refresh the card shown.
  if (Vues::ficheSociete(numSoc) || (numSoc == 0 && Vues::numFicheSociete() != 0))
    Vues::initSuivi();
}

// The alert of a company shown on the card goes when no pending action of it remains.
void alerteSociete(qint64 numSoc, bool groupe) {
  // ActionEnAttente reads the base, so this must run after the deletion or the mark is written;
  // before it, the event itself would still count as pending.
  if (!Vues::ficheSociete(numSoc) || ActionEnAttente(numSoc)) return;
  Vues::supprAlerte(numSoc);
  ImagesSocietes::RetirerAction(ListeSocietesAffichee(), numSoc, groupe);
}

// A deleted event is drawn no more, whatever its text said.
void oublierRecurrences(qint64 num, const QString &detail) {
  QList<Principale::Recurrent> &r = principale().Recurrents;
  if (!r.isEmpty() && Evenement::ContientRecurrenceMajuscules(detail))
    Fonctionnel::ChargerRecurrents();
  // The reload may leave the list as it was (setting not ticked, fast mode), and it is skipped
  // when the text shows no recurrence, as when the card passes an empty one. Removing by number
  // covers these cases.
  r.removeIf([num](const Principale::Recurrent &e) { return e.Num == num; });
}

}  // namespace

// Refusals come first, then the question, the deletion and last the views, which must read the
// base without the row. A question answered no also returns Reussite: success means that no error
// occurred, not that the row is gone.
Systeme::Avis SupprimerEvenement(qint64 num, qint64 numSoc, const QString &dateTexte,
                                 const QString &detail, const Systeme::Question &confirmer) {
  if (num == 0)
    return Systeme::Avis::Echec(
        QStringLiteral("Cet évènement n'est pas valide, il ne peut être supprimé"));
  if (!Fonctionnel::Droit(3)) return Systeme::Avis::Echec(refusDroits());
  if (!Systeme::Demander(confirmer,
                         QStringLiteral("Confirmez-vous la suppression de cet évènement ?")))
    return Systeme::Avis::Reussite();

  if (QWidget *fiche = Vues::chargee(QStringLiteral("FormAction")); fiche && fiche->isVisible())
    fiche->hide();
  // The Outlook copy is found through the row's mark: before the row goes.
  if (Parametres::Coche(QStringLiteral("MAJOutlook"))) ModOutlook::MajEvtOutlook(num, true, false);
  // The first ten characters hold the day: "30/06/2025 14:00" gives "30/06/2025". jourCalendrier
  // compares them with the first ten of the day view's own date, so the time must be cut off here.
  const QString jour = dateTexte.left(10);
  // Only a negative count is a failure. A row already gone counts 0 and still goes on to the
  // refreshes, which clear it from the screens.
  if (Fiches::Evenements().supprimerTous(Filtre(QStringLiteral("Num = ?"), {num})) < 0)
    return Systeme::Avis::Echec(MessageNonSupprime());

  suiviSociete(numSoc);
  oublierRecurrences(num, detail);
  Vues::jourCalendrier(jour);
  Vues::listeJour(LireDate(jour));
  Vues::agenda(num);
  alerteSociete(numSoc, true);
  return Systeme::Avis::Reussite();
}

// Writes the mark in one of two ways: with a text and a company, the given text plus the mark
// replaces Detail; otherwise the mark is appended to the stored text. The re-dating of an undated
// task shares the transaction, and the views are refreshed only once it is committed.
Systeme::Avis MarquerRealise(qint64 num, qint64 numSoc, const QString &dateTexte,
                             const QString &texte, const QString &marqueOutlook) {
  if (QString refus; !ExigerDroitEvenements(&refus)) return Systeme::Avis::Echec(refus);
  const QString jour = dateTexte.left(10);
  const QDateTime maintenant = Horloge::maintenant();
  const QString ligne = Evenement::MarqueRealise(maintenant.date(), principale().Utilisateur);

  Sql::Transaction transaction;
  bool ok = false;
  if (!texte.isEmpty() && numSoc >= 1) {
    QString detail = texte + Evenement::FinDeLigne() + ligne;
    // Detail is replaced whole, so the Outlook mark, which the card holds apart from its text, is
    // put back at the end; MajEvtOutlook needs it to find the copy.
    if (!marqueOutlook.isEmpty()) detail += Evenement::FinDeLigne() + marqueOutlook;
    ok = Fiches::Evenements().modifierTous(
             {{QStringLiteral("Detail"), detail}},
             Filtre(QStringLiteral("Num = ? AND NumSoc = ?"), {num, numSoc})) >= 0;
  } else {
    // The mark appended to the text the base holds at that moment.
    QString condition = QStringLiteral("Num = ?");
    // Each condition added brings its value in the same order, since the placeholders are bound by
    // position. Event 12 without a company but with a valid day is sought by number and day; with
    // neither, by number alone.
    QVariantList valeurs{num};
    const QDate date = LireDate(jour);
    if (numSoc >= 1) {
      condition += QStringLiteral(" AND NumSoc = ?");
      valeurs << numSoc;
    } else if (date.isValid()) {
      condition += QStringLiteral(" AND ") + Sql::partieDate(QStringLiteral("DateEvenement")) +
                   QStringLiteral(" = ?");
      valeurs << Sql::valeurDate(date);
    }
    // COALESCE is needed because joining a NULL Detail to the mark would give NULL and lose the
    // mark.
    ok = Fiches::Evenements().calculerTous(
             Filtre(QStringLiteral("Detail = ") +
                        Sql::concat({QStringLiteral("COALESCE(Detail, '')"), QStringLiteral("?")}),
                    {QLatin1Char(' ') + Evenement::FinDeLigne() + ligne}),
             Filtre(condition, valeurs)) >= 0;
  }
  // An undated task done is dated to the moment it was marked.
  if (ok && jour == Evenement::TexteTacheNonDatee() && num > 0)
    ok = Fiches::Evenements().modifierTous({{QStringLiteral("DateEvenement"), maintenant}},
                                           Filtre(QStringLiteral("Num = ?"), {num})) >= 0;
  // If the re-dating fails, the mark is undone too, so an undated task is never left marked but
  // undated. After a rollback, valider is not called.
  if (!ok) transaction.annuler();
  if (!ok || !transaction.valider())
    return Systeme::Avis::Echec(
        QStringLiteral("Cet évènement n'a pas pu être marqué comme réalisé"));

  suiviSociete(numSoc);
  // `jour` is still the day given by the caller, before any re-dating, so the refresh reaches the
  // views where the event was shown.
  Vues::jourCalendrier(jour);
  Vues::listeJour(LireDate(jour));
  alerteSociete(numSoc, false);
  return Systeme::Avis::Reussite();
}

// The result tells the card what to do next. An ordinary event goes through SupprimerEvenement
// with its question; the header of a process run is deleted here, with every event of the company
// that carries the same run mark.
Systeme::AvisValeur<SuiteFiche> SupprimerDepuisFiche(const FicheEvenement &fiche) {
  if (fiche.Num.trimmed().isEmpty()) return SuiteFiche::ResteOuverte;
  // Checked here as well because the process branch deletes without passing through
  // SupprimerEvenement.
  if (!Fonctionnel::Droit(3)) return {SuiteFiche::Fermer, Systeme::Avis::Echec(refusDroits())};
  const qint64 num = nombre(fiche.Num, 0);
  const qint64 numSoc = nombre(fiche.NumSoc, -1);
  const qsizetype entete = fiche.TexteAction.indexOf(QStringLiteral("automatique (PRC"));
  Systeme::Avis avis;
  if (entete < 0) {
    avis = SupprimerEvenement(num, numSoc, fiche.JourJ, QString(), fiche.confirmer);
  } else {
    // The header of a process run: the whole run goes, without a question.
    const qsizetype debut = fiche.TexteAction.indexOf(QStringLiteral("(PRC"), entete);
    // In "Relance automatique (PRC12) faite", `entete` is 8, `debut` 20 and `fin` 26, so the mark
    // is the 7 characters "(PRC12)". Without a closing bracket, the rest of the text serves as the
    // mark.
    const qsizetype fin = fiche.TexteAction.indexOf(QLatin1Char(')'), debut);
    const QString marque =
        fin < 0 ? fiche.TexteAction.mid(debut) : fiche.TexteAction.mid(debut, fin - debut + 1);
    if (fiche.masquer) fiche.masquer();
    // The closing bracket in the mark keeps "(PRC12)" from matching "(PRC123)". Escaping makes any
    // % or _ in it count as a plain character.
    const int n = Fiches::Evenements().supprimerTous(
        Filtre(QStringLiteral("NumSoc = ? AND Detail LIKE ?") + Sql::clauseEchappement(),
               {numSoc, QLatin1Char('%') + Sql::echapperLike(marque) + QLatin1Char('%')}));
    if (n < 0) return {SuiteFiche::Fermer, Systeme::Avis::Echec(MessageNonSupprime())};
    if (numSoc == -1) return SuiteFiche::ResteMasquee;
    if (Vues::ficheSociete(numSoc)) Vues::initSuivi();
    Fonctionnel::ChargerRecurrents();
    // The run's events may fall on several days, so the empty text refreshes the day view whatever
    // day it shows.
    Vues::jourCalendrier(QString());
    Vues::listeJour(LireDate(fiche.JourJ));
    Vues::agenda(num);
  }
  Vues::candidat(numSoc);
  return {SuiteFiche::Fermer, avis};
}

// A card without a valid event number has nothing to mark and is simply closed.
Systeme::AvisValeur<SuiteFiche> RealiserDepuisFiche(const FicheEvenement &fiche) {
  const qint64 num = nombre(fiche.Num, 0);
  if (num > 0) {
    // A failed update leaves the card open with its text.
    const Systeme::Avis avis = MarquerRealise(num, nombre(fiche.NumSoc, -1), fiche.JourJ,
                                              fiche.TexteAction, fiche.MarqueOutlook);
    if (!avis) return {SuiteFiche::ResteOuverte, avis};
    Vues::candidat(nombre(fiche.NumSoc, -1));
  }
  return SuiteFiche::Fermer;
}

}  // namespace ModEvenements
