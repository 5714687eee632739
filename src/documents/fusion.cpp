// The merge's frame and its first phases: the sender, the long date, the contact, the CV page
// and the event.
#include "documents/fusion.h"

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/sql.h"
#include "documents/fusioninterne.h"
#include "events/analysetexte.h"

namespace Fusion::Interne {

void PhaseExpediteur(Travail &w) {
  const Expediteur &e = w.ctx.expediteur;
  w.remplacer(QStringLiteral("#monnom#"), w.v(e.utilisateur));
  // No separate first name is used, so the tag is emptied rather than left showing in the text.
  w.remplacer(QStringLiteral("#monprenom#"), QString());
  // The signature is the user's own HTML: it goes in as written.
  w.remplacer(QStringLiteral("#masignature#"), AvecBr(e.signature));
  w.remplacer(QStringLiteral("#masociete#"), w.v(e.raisonSociale));
  w.remplacer(QStringLiteral("#monadresse1#"), w.v(e.adresse1));
  w.remplacer(QStringLiteral("#monadresse2#"), w.v(e.adresse2));
  w.remplacer(QStringLiteral("#moncp#"), w.v(e.cp));
  w.remplacer(QStringLiteral("#maville#"), w.v(e.ville));
  w.remplacer(QStringLiteral("#monemail#"), w.v(e.email));
  w.remplacer(QStringLiteral("#monsiret#"), w.v(e.siret));
  // A SIREN is the first nine of the fourteen digits of a SIRET, so this counts on a number stored
  // without spaces. A shorter text goes in whole.
  w.remplacer(QStringLiteral("#monsiren#"), w.v(e.siret.left(9)));
  w.remplacer(QStringLiteral("#monnaf#"), w.v(e.naf));
  w.remplacer(QStringLiteral("#montelephone#"), w.v(e.telephone));
  w.remplacer(QStringLiteral("#monfax#"), w.v(e.fax));
  w.remplacer(QStringLiteral("#Detail#"), w.v(e.detail));
  w.remplacer(QStringLiteral("#rib#"), w.v(e.rib));
  w.remplacer(QStringLiteral("#monsiteweb#"), w.v(e.siteWeb));
  // The long date.
  w.remplacer(QStringLiteral("#datelong#"), DateLongue(Horloge::aujourdhui()));
}

namespace {

// Decides whether the contact is read at all. A text with #titre# or #mailto# but none of these
// three name tags does not get past PhaseContact's first test.
bool testContact(const Travail &w) {
  return w.contient(QStringLiteral("#nom#")) || w.contientExact(QStringLiteral("#prenom#")) ||
         w.contientExact(QStringLiteral("#nommaj#"));
}

}  // namespace

// Reads the contact, fills the tags from its row, then those that have to be worked out: civility,
// mail link and capitals. When a test or the lookup fails it returns before any replacement, and
// w.numSoc keeps its value. A contact whose NumSoc is null also leaves w.numSoc unchanged.
void PhaseContact(Travail &w) {
  if (!testContact(w) || w.numContact < 0) return;
  // The contact number goes in first because its "?" is the first in the query. w.et receives the
  // same list along with the viewing rule, and its text is added at the end, so values and
  // placeholders must stay in the same order.
  QVariantList v{w.numContact};
  const QString vus = w.et(w.regle().parSociete(QStringLiteral("Contacts.NumSoc")), &v);
  const Ligne c = LireLigne(QStringLiteral("Contacts"),
                            QStringLiteral("SELECT * FROM Contacts WHERE Num = ?") + vus, v);
  if (!c.existe()) return;
  w.remplacerParLigne(c);
  QString civilite = CiviliteContact(c, true, true);
  // A candidate's own contact: his civility is the one of his candidate card.
  if (c.texte(QStringLiteral("Titre")).isEmpty() &&
      !c.texte(QStringLiteral("Remarques")).contains(u';')) {
    // The second query has its own "?" and its own rule, the one for candidates, so it needs a
    // fresh list.
    QVariantList vc{w.numContact};
    const QString vusCV = w.et(w.regle().candidats(QStringLiteral("CV")), &vc);
    const QString sexe = Sql::valeur(QStringLiteral("SELECT Sexe FROM CV WHERE NumContact = ?") +
                                         vusCV + QStringLiteral(" ORDER BY Num"),
                                     vc)
                             .toString()
                             .trimmed()
                             .toUpper();
    // The value was trimmed and put in capitals, so " f" counts as F. Anything else, including no
    // card at all, keeps the civility found by CiviliteContact.
    if (sexe == u"F")
      civilite = QStringLiteral("Mme");
    else if (sexe == u"M" || sexe == u"H")
      civilite = QStringLiteral("M.");
  }
  // Worked out after the candidate's correction, so that the long and short forms agree.
  const QString longue = TraitementChaines::CiviliteLongue(civilite);
  w.remplacer(QStringLiteral("#mailto#"), LienMailto(w, c.texte(QStringLiteral("Email"))));
  w.remplacer(QStringLiteral("#titre#"), w.v(longue));
  w.remplacer(QStringLiteral("#titrecourt#"), w.v(civilite));
  w.remplacer(QStringLiteral("#nommaj#"),
              w.v(TraitementChaines::Majuscules(c.texte(QStringLiteral("Nom")))));
  w.remplacer(QStringLiteral("#titrelong#"), w.v(longue));
  // From here on the company phases work on the contact's company.
  if (!c.nul(QStringLiteral("NumSoc"))) w.numSoc = c.valeur(QStringLiteral("NumSoc")).toInt();
}

// Takes the CV page from the candidate window when the context has one, otherwise from the merged
// candidate's data. The two are not combined: a window that offers no page leaves the tag in place
// without trying the data.
void PhaseContenuCV(Travail &w) {
  if (!w.contient(QStringLiteral("#contenucv#"))) return;
  QString page;
  if (w.ctx.candidat) {
    if (!w.ctx.candidat->page) return;
    // Called once and kept, so the text that is checked is the very text that goes into the
    // message. The notice below does not stop the merge.
    page = w.ctx.candidat->page();
    if (page.contains(QLatin1String("borderColor=#ee7722")) ||
        page.contains(QLatin1String("SUIVI DU CANDIDAT")))
      Systeme::Annoncer(
          w.ctx.annoncer,
          QStringLiteral("Le CV associé à ce message correspond au contenu affiché dans la "
                         "fenêtre candidat. Veuillez vérifier avant envoi"));
  } else {
    // Without the candidate window: the merged candidate's own CV, drawn as its card draws it.
    const Ligne cv = w.candidatDesDonnees();
    // A null CV leaves the tag in the text; an empty one that is not null still goes through
    // PageCV.
    if (!cv.existe() || cv.nul(QStringLiteral("ContenuCV"))) return;
    page = PageCV(w, cv.texte(QStringLiteral("ContenuCV")));
  }
  w.remplacer(QStringLiteral("#contenucv#"), page);
}

// Fills the event tags from the first source that applies: the action in the context, then an
// event of the company, then the present moment. The phase opens on the date or day tag alone, so
// a text with just #Heure# is not touched here.
void PhaseEvenement(Travail &w) {
  if (!w.contient(QStringLiteral("#dateevenement#")) && !w.contient(QStringLiteral("#jourj#")))
    return;
  if (const auto &a = w.ctx.action) {
    // A day that cannot be read leaves #JourJ# as it is, while the other tags are still filled.
    const QDate jour = ModEvenements::LireDate(a->jourJ);
    if (jour.isValid()) w.remplacer(QStringLiteral("#JourJ#"), DateLongue(jour));
    w.remplacer(QStringLiteral("#Heure#"), w.v(a->heure));
    // Only the hour is shortened: "14:30:00" gives "14:30" here, whereas #Heure# above takes it in
    // full. The day goes in as the action holds it, not through DateLongue.
    w.remplacer(QStringLiteral("#DateEvenement#"),
                w.v(a->jourJ + QStringLiteral(" à ") + a->heure.left(5)));
    w.remplacer(QStringLiteral("#TypedAction#"), w.v(a->typedAction));
    w.remplacer(QStringLiteral("#TexteAction#"), w.v(a->texteAction));
    return;
  }
  const qint32 societe = w.societeEffective();
  // Without a company there is no event to look for, and the present-moment values are not used
  // either.
  if (societe <= 0) return;
  QVariantList v{societe};
  const QString vus = w.et(w.regle().parSociete(QStringLiteral("Evenements.NumSoc")), &v);
  // The query keeps events set for later than their own creation, with the highest number first.
  const Ligne e = LireLigne(QStringLiteral("Evenements"),
                            QStringLiteral("SELECT * FROM Evenements WHERE NumSoc = ? AND "
                                           "DateCreationEvt < DateEvenement") +
                                vus + QStringLiteral(" ORDER BY Num DESC"),
                            v);
  if (e.existe()) {
    w.remplacerParLigne(e);
    const QDateTime date = Sql::lireDateHeure(e.valeur(QStringLiteral("DateEvenement")));
    if (date.isValid()) w.remplacer(QStringLiteral("#JourJ#"), DateLongue(date.date()));
    // Cuts the hour out of a text such as "2024-05-12 14:30:00": ten characters of date and one
    // separator, then "14:30" from position 11. A date without a time gives an empty text.
    w.remplacer(QStringLiteral("#Heure#"),
                w.v(e.texte(QStringLiteral("DateEvenement")).mid(11, 5)));
    w.remplacer(QStringLiteral("#TypedAction#"),
                w.v(ModEvenements::DeterminerTypeAction(e.texte(QStringLiteral("Detail")))));
  } else {
    // The clock is read once for both tags, so the day and the hour cannot fall on either side of
    // midnight. The day is written in figures here, unlike the long date of the other two cases.
    const QDateTime maintenant = Horloge::maintenant();
    w.remplacer(QStringLiteral("#JourJ#"),
                Horloge::localeFr().toString(maintenant.date(), QStringLiteral("dd/MM/yyyy")));
    w.remplacer(QStringLiteral("#Heure#"),
                Horloge::localeFr().toString(maintenant.time(), QStringLiteral("HH:mm")));
    w.remplacer(QStringLiteral("#TypedAction#"), QString());
  }
}

}  // namespace Fusion::Interne

namespace TraitementChaines {

using namespace Fusion::Interne;

// Runs the phases in a fixed order on one Travail, which carries the text and the numbers from
// phase to phase. PhaseContact has to come before the company phases because it may change
// w.numSoc.
QString RemplacerTout(const QString &texte, const Fusion::Contexte &contexte) {
  Travail w(texte, contexte);
  const QString ici = QStringLiteral("TraitementChaines");
  const QString proc = QStringLiteral("RemplacerTout");
  // The finance phase starts the merge again, on the text as merged so far, when the user
  // has just created the document the template needs.
  for (;;) {
    Systeme::LogDebug(ici, proc, QStringLiteral("Start"));
    // Done before the phases so that they meet a single spelling of the tag.
    w.remplacer(QStringLiteral("#Prénom#"), QStringLiteral("#Prenom#"));
    PhaseExpediteur(w);
    PhaseContact(w);
    PhaseContenuCV(w);
    PhaseEvenement(w);
    // A restart keeps the same `w`, so both the merged text and a company number set by
    // PhaseContact carry over. The loop ends only once PhaseFinance answers false.
    if (PhaseFinance(w)) continue;
    PhaseSociete(w);
    PhaseOffre(w);
    PhaseContactParSociete(w);
    PhaseAffectation(w);
    PhaseSuivi(w);
    PhaseCandidat(w);
    PhaseOrganigramme(w);
    PhaseFin(w);
    break;
  }
  Systeme::LogDebug(ici, proc, QStringLiteral("End"));
  return w.t;
}

// Builds the context from the company, contact and CV numbers. The two unnamed parameters have no
// effect on the result.
QString RemplacerTout(const QString &texte, qint32 numSoc, qint32 numContact, qint32, qint32 numCV,
                      qint32) {
  return RemplacerTout(texte, Fusion::ContexteDonnees(numSoc, numContact, numCV));
}

}  // namespace TraitementChaines

namespace Fusion {

// Merges body and subject separately, each with a Travail of its own, so the subject does not
// depend on what the body's merge changed in its working numbers. The CV number is 0, as a mail
// merged here is given no candidate.
MailFusionne FusionnerMail(const QString &sujet, const QString &corps, qint32 numSoc,
                           qint32 numContact) {
  Contexte c = ContexteDonnees(numSoc, numContact, 0);
  MailFusionne m;
  m.corps = TraitementChaines::RemplacerTout(corps, c);
  // Both merges share `c`, so the body must be done before this switch; the subject is then merged
  // with HTML off.
  c.html = false;
  m.sujet = TraitementChaines::RemplacerTout(sujet, c);
  return m;
}

}  // namespace Fusion
