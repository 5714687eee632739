// The rights held where records are written: for each operation a right governs, a user
// without that right calls the writer or rule every screen goes through and nothing of the
// base changes, the refusal text coming back; a user with that right alone succeeds; the
// hidden "Auto" copy does its unattended work whatever its user's rights. On both engines.
#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QtTest>
#include <functional>

#include "agenda/interactionagenda.h"
#include "agenda/reglesaction.h"
#include "candidates/fichecv.h"
#include "candidates/saisiecv.h"
#include "candidates/suppressioncv.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "companies/categoriessocietes.h"
#include "companies/financesociete.h"
#include "companies/fusionfiches.h"
#include "companies/menucontact.h"
#include "companies/suppressionsocietes.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/modevenements.h"
#include "finance/documentfinance.h"
#include "imports/contactsoutlook.h"
#include "imports/listeemails.h"
#include "imports/repriseliste.h"
#include "imports/saisiesimplifiee.h"
#include "imports/vcardimport.h"
#include "mailfolder/dossieroutlook.h"
#include "offers/offre.h"
#include "offers/operationsao.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/environnement.h"
#include "web/identitesweb.h"

namespace {

// The records another user ("root") keeps in the base the operations work on.
struct Graine {
  // The three companies' numbers, 0 until semer fills them. AZUR owns the contact, the event, the
  // quote and the offer; BOREAL receives the merge and is the one deleted alone; CERISE is where
  // the contact is moved.
  qint64 azur = 0, boreal = 0, cerise = 0;
  qint64 contact = 0, evenement = 0, devis = 0, offre = 0;
  qint64 cv1 = 0, cv2 = 0;
  // The offer's creation day as dd/MM/yyyy text, the form in which ModAO::SupprimerAO is given it
  // next to the number.
  QString dateOffre;
};

// What an operation gave back: whether it wrote, and the message it had for the user (when
// it has one to give: `message` null otherwise).
struct Issue {
  bool ecrit = false;
  // Null and empty differ here: the test compares a non-null message with the refusal text and
  // skips a null one. An operation that has no text to give must therefore leave it null.
  QString message;
};

// `droit` is the right tried; `aussi` the other rights the operation needs, held in every case
// (a merge needs the right to change the records and the right to delete one).
struct OperationDroit {
  int droit;
  // Runs once the user and the rights string are in place. The record numbers come in as an
  // argument because every row of the test seeds a base of its own.
  std::function<Issue(const Graine &)> agir;
  // Matters for droitsSeul, which grants nothing that is not listed; droitsSans already leaves
  // these rights on.
  QList<int> aussi = {};
};

// The rights string of a user holding every right 0 to 14 but `n` (15 to 17, which restrict,
// left off), and of one holding `n` alone.
QString droitsSans(int n) {
  // The string has 21 places joined by ";". For n = 2 it starts "1;1;0;1", stays at 1 up to place
  // 14, then ends with six zeros for places 15 to 20.
  QStringList v;
  for (int i = 0; i < 21; ++i)
    v << ((i < 15 && i != n) ? QStringLiteral("1") : QStringLiteral("0"));
  return v.join(u';');
}
// For n = 1 and aussi = {0}, the string is "1;1;0;0" and so on, zeros to the end: the merge of
// companies tried with just the two rights it needs.
QString droitsSeul(int n, const QList<int> &aussi = {}) {
  QStringList v;
  for (int i = 0; i < 21; ++i)
    v << (i == n || aussi.contains(i) ? QStringLiteral("1") : QStringLiteral("0"));
  return v.join(u';');
}

// Every row of the tables the operations may touch, in a stable order.
QString etatBase() {
  // The test's own reading of the whole base, whoever acts.
  const Visibilite::LectureDeTest lecture;
  // The rows are flattened into one text, so that "nothing changed" is a plain comparison of two
  // strings, whatever columns the tables have.
  QString t;
  // A write to a table outside this list leaves the text as it was. An operation whose effect lies
  // elsewhere needs its table added here, or its "avec" case fails on an unchanged base.
  for (const char *table : {"Societes", "Contacts", "Evenements", "CV", "AO", "CVAO", "Finance"}) {
    bool ok = false;
    const QList<QVariantMap> lignes = Sql::lignes(
        QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)), {}, &ok);
    // A header line per table holds the success of the read and the number of rows: one offer
    // gives "AO 1 1", an empty table "AO 1 0", a failed read "AO 0 0". A failed read is thus not
    // taken for an empty table.
    t += QLatin1String(table) + QStringLiteral(" %1 %2\n").arg(ok).arg(lignes.size());
    for (const QVariantMap &l : lignes) {
      // QVariantMap iterates in key order, so the columns come out in the same order at both
      // readings and the texts differ by their values alone.
      for (auto it = l.cbegin(); it != l.cend(); ++it)
        t += it.key() + u'=' + it.value().toString() + u'|';
      t += u'\n';
    }
  }
  return t;
}

// Inserts straight through Sql, in the order the links need: the companies first, since the
// contact, event, quote and offer carry AZUR's number, and the candidate and the offer before the
// CVAO row that joins them.
Graine semer() {
  Graine g;
  // The three companies share the category PROSPECTS, which "categorie-supprimer" deletes by name,
  // and belong to root, so the user who acts later is never their owner.
  const auto societe = [](const QString &nom) {
    return Sql::inserer(QStringLiteral("Societes"),
                        {{QStringLiteral("RaisonSociale"), nom},
                         {QStringLiteral("Categorie"), QStringLiteral("PROSPECTS")},
                         {QStringLiteral("Proprietaire"), QStringLiteral("root")}});
  };
  g.azur = societe(QStringLiteral("AZUR"));
  g.boreal = societe(QStringLiteral("BOREAL"));
  g.cerise = societe(QStringLiteral("CERISE"));
  g.contact = Sql::inserer(QStringLiteral("Contacts"),
                           {{QStringLiteral("NumSoc"), g.azur},
                            {QStringLiteral("Nom"), QStringLiteral("ROUX")},
                            {QStringLiteral("Prenom"), QStringLiteral("Jean")}});
  // One moment, taken once, dates the event, the quote and the offer. The day kept in dateOffre
  // comes from the same value, so it cannot fall on another date if midnight passes during the
  // seeding.
  const QDateTime hier = Horloge::maintenant().addDays(-1);
  g.evenement = Sql::inserer(QStringLiteral("Evenements"),
                             {{QStringLiteral("NumSoc"), g.azur},
                              {QStringLiteral("DateEvenement"), hier},
                              {QStringLiteral("DateCreationEvt"), hier},
                              {QStringLiteral("Utilisateur"), QStringLiteral("root")},
                              {QStringLiteral("Detail"), QStringLiteral("Appeler M. Roux")}});
  // The amounts agree with each other: 1 x 12450.75 at 20 % makes 12450.75 before tax and 12450.75
  // x 1.2 = 14940.9 with it.
  g.devis = Sql::inserer(QStringLiteral("Finance"),
                         {{QStringLiteral("NumSoc"), g.azur},
                          {QStringLiteral("TypeDocument"), QStringLiteral("Devis")},
                          {QStringLiteral("DateCreation"), hier},
                          {QStringLiteral("Utilisateur"), QStringLiteral("root")},
                          {QStringLiteral("Article1"), QStringLiteral("Audit")},
                          {QStringLiteral("Quantite1"), 1},
                          {QStringLiteral("Montant1"), 12450.75},
                          {QStringLiteral("TVA1"), 20},
                          {QStringLiteral("TotalHT"), 12450.75},
                          {QStringLiteral("TotalTTC"), 14940.9}});
  g.dateOffre = hier.date().toString(QStringLiteral("dd/MM/yyyy"));
  g.offre =
      Sql::inserer(QStringLiteral("AO"), {{QStringLiteral("NumSoc"), g.azur},
                                          {QStringLiteral("ReferenceAO"), QStringLiteral("AO-1")},
                                          {QStringLiteral("Fonction"), QStringLiteral("Soudeur")},
                                          {QStringLiteral("DateCreation"), hier},
                                          {QStringLiteral("Utilisateur"), QStringLiteral("root")}});
  // The status "Vivier" is the one "candidats-groupe" deletes by; the second candidate is given
  // none. Both bear the name MARTIN, as two cards of one person to be merged would.
  g.cv1 = Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("MARTIN")},
                                    {QStringLiteral("Prenom"), QStringLiteral("Anne")},
                                    {QStringLiteral("StatutCV"), QStringLiteral("Vivier")},
                                    {QStringLiteral("Utilisateur"), QStringLiteral("root")}});
  g.cv2 = Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("MARTIN")},
                                    {QStringLiteral("Prenom"), QStringLiteral("A.")},
                                    {QStringLiteral("Utilisateur"), QStringLiteral("root")}});
  // Joins the first candidate to the offer, so that a deletion or a merge meets a linked record
  // and CVAO has a row to compare.
  Sql::inserer(QStringLiteral("CVAO"),
               {{QStringLiteral("NumCV"), g.cv1}, {QStringLiteral("NumAO"), g.offre}});
  return g;
}

// A copy of a fixture in the private temporary folder (a run may write beside its file).
QString copie(const QString &fixture) {
  // Only the file name is kept, so two fixtures of the same name in different folders would share
  // one target.
  const QString cible = QDir(Plateforme::DossierTemp()).filePath(QFileInfo(fixture).fileName());
  // QFile::copy does not overwrite: a copy left by an earlier call would make it fail and return
  // the null string below.
  QFile::remove(cible);
  return QFile::copy(Support::fixture(fixture), cible) ? cible : QString();
}

// Root's AZUR (its contact, event, quote and offer) merged into BOREAL, AZUR going.
Issue fusionSocietes(const Graine &g) {
  // Shared by two entries of the table, one that tries right 1 with right 0 held and one that
  // tries right 0 with right 1 held.
  const FusionFiches::Resultat r =
      FusionFiches::Fusionner(g.azur, g.boreal, QStringLiteral("Societes"), false);
  return Issue{r.ok, r.message};
}
Issue fusionCandidats(const Graine &g) {
  const FusionFiches::Resultat r =
      FusionFiches::Fusionner(g.cv1, g.cv2, QStringLiteral("CV"), false);
  return Issue{r.ok, r.message};
}

// Each operation a right governs, by the writer or rule the screens go through.
const QMap<QString, OperationDroit> &operations() {
  // Built once, at the first call. The keys name the test rows, and a new entry is run for its
  // three cases on the engines without any other change. The lambdas capture nothing: all they
  // know of the base comes through Graine.
  static const QMap<QString, OperationDroit> ops = {
      // Right 2: finance documents.
      {QStringLiteral("finance-modifier"),
       {2,
        [](const Graine &g) {
          // The stored quote is loaded whole and one field of it changed, its amount going from
          // 12450.75 to 1, so what is tried is the rewriting of a document root made.
          DocumentFinance::Chargement d = DocumentFinance::Charger(g.devis, Horloge::aujourdhui());
          d.champs[QStringLiteral("Montant1")] = QStringLiteral("1");
          DocumentFinance::Origine o;
          o.utilisateur = principale().Utilisateur;
          o.maintenant = Horloge::maintenant();
          const DocumentFinance::Sauvegarde s = DocumentFinance::Enregistrer(d.champs, o);
          return Issue{s.issue == DocumentFinance::Issue::Ecrit, s.message};
        }}},
      {QStringLiteral("finance-nouveau"),
       {2,
        [](const Graine &g) {
          // A document with no stored original. 120,00 is 100 plus 20 %, the rate the test sets as
          // the TVA parameter.
          ReglesFinance::Champs c{{QStringLiteral("TypeDocument"), QStringLiteral("Facture")},
                                  {QStringLiteral("Article1"), QStringLiteral("Conseil")},
                                  {QStringLiteral("Quantite1"), QStringLiteral("1")},
                                  {QStringLiteral("Montant1"), QStringLiteral("100")},
                                  {QStringLiteral("TotalTTC"), QStringLiteral("120,00")}};
          DocumentFinance::Origine o;
          o.numSoc = g.azur;
          o.utilisateur = principale().Utilisateur;
          o.maintenant = Horloge::maintenant();
          // The invoice made from root's quote, which it marks accepted.
          o.sourceAcceptee = g.devis;
          // Two rows are at stake, the new invoice and the quote it accepts. Both are in Finance,
          // so the comparison of the base also catches a quote marked although the invoice was
          // refused.
          const DocumentFinance::Sauvegarde s = DocumentFinance::Enregistrer(c, o);
          return Issue{s.issue == DocumentFinance::Issue::Ecrit, s.message};
        }}},
      {QStringLiteral("finance-supprimer"),
       {2,
        [](const Graine &g) {
          Issue i;
          // Made non-null before the call: if the deletion were refused without giving its reason,
          // the test would still compare the message, and fail. The other operations that hand
          // over the address of their message do the same.
          i.message = QStringLiteral("");
          i.ecrit = DocumentFinance::Supprimer(g.devis, &i.message);
          return i;
        }}},
      {QStringLiteral("finance-saisie-fiche"),
       {2,
        [](const Graine &g) {
          FinanceSociete::Saisie s;
          s.numSoc = g.azur;
          // The totals are handed over as text and agree: 100 at 20 % makes 120.
          s.typeDocument = QStringLiteral("Devis");
          s.totalHT = QStringLiteral("100");
          s.totalTTC = QStringLiteral("120");
          s.tva = QStringLiteral("20");
          s.devise = QStringLiteral("Eur");
          s.utilisateur = principale().Utilisateur;
          const FinanceSociete::Ecriture e = FinanceSociete::Enregistrer(s, Horloge::maintenant());
          return Issue{e.ok, e.erreur};
        }}},
      // Right 2: stored events.
      {QStringLiteral("evenement-fiche"),
       {2,
        [](const Graine &g) {
          ReglesAction::Effets e;
          ReglesAction::FicheAction f = ReglesAction::Ouverture(e);
          // The card has to open even for the user without the right; it is the saving that is
          // refused. The text returned here differs from the refusal, so a card that does not open
          // fails the "sans" case instead of passing for a refusal.
          if (ReglesAction::AfficherItem(f, e, g.evenement, 0, QString()) !=
              ReglesAction::Affichage::Montre)
            return Issue{false, QStringLiteral("non affiché")};
          f.TexteAction = QStringLiteral("Appeler M. Roux : fait");
          // No widget follows the typing here, so the mark of a change is set by hand along with
          // the text.
          f.Modifie = true;
          const Systeme::AvisValeur<ReglesAction::Suite> r = ReglesAction::Valider(f, {}, {});
          // The message is dropped on success: an advice may carry a text even then, and a null
          // message tells the test there is none to compare.
          return Issue{r.avis.ok, r.avis.ok ? QString() : r.avis.message};
        }}},
      {QStringLiteral("evenement-realise"),
       {2,
        [](const Graine &g) {
          const Systeme::Avis a =
              ModEvenements::MarquerRealise(g.evenement, 0, QString(), QString());
          return Issue{a.ok, a.ok ? QString() : a.message};
        }}},
      {QStringLiteral("evenement-agenda"),
       {2,
        [](const Graine &g) {
          // Takes the event from yesterday to the day after tomorrow, a move of three days, in the
          // acting user's name.
          const InteractionAgenda::Replanification r = InteractionAgenda::Replanifier(
              g.evenement, Horloge::maintenant().addDays(2), false, principale().Utilisateur);
          return Issue{r.ok, r.refus};
        }}},
      {QStringLiteral("evenement-saisie"),
       {2,
        [](const Graine &g) {
          const Systeme::AvisValeur<qint64> r = ModEvenements::CreerEvenementAction(
              QStringLiteral("Rappeler Azur"), g.azur, QString());
          // Judged by the number of the new event rather than by the advice: above 0 means that a
          // row was created.
          return Issue{r.valeur > 0, r.valeur > 0 ? QString() : r.avis.message};
        }}},
      // Right 1: deletions of offers, merges, a contact moved to another company.
      {QStringLiteral("offre-volet"),
       {1,
        [](const Graine &g) {
          Issue i;
          i.message = QStringLiteral("");
          i.ecrit = OperationsAO::Supprimer(g.offre, &i.message);
          return i;
        }}},
      {QStringLiteral("offre-fiche"),
       {1,
        [](const Graine &g) {
          Issue i;
          i.message = QStringLiteral("");
          // The other way to delete an offer: it takes the offer's day besides its number, where
          // the pane's deletion takes the number alone.
          i.ecrit = ModAO::SupprimerAO(g.offre, g.dateOffre, &i.message);
          return i;
        }}},
      // A merge changes both records and deletes one: right 1 and the right to change them
      // (0 companies, 13 candidates), each refused without the other.
      {QStringLiteral("fusion-societes"), {1, fusionSocietes, {0}}},
      {QStringLiteral("fusion-societes-modification"), {0, fusionSocietes, {1}}},
      {QStringLiteral("fusion-candidats"), {1, fusionCandidats, {13}}},
      {QStringLiteral("fusion-candidats-modification"), {13, fusionCandidats, {1}}},
      {QStringLiteral("contact-rattacher"),
       {1,
        [](const Graine &g) {
          Issue i;
          i.message = QStringLiteral("");
          // The contact goes from AZUR to CERISE, a company no other operation names, so the
          // change shows as a new NumSoc in Contacts.
          i.ecrit = ReglesMenuContact::Rattacher(g.contact, g.cerise, &i.message);
          return i;
        }}},
      // Right 1: deletions of companies, contacts, categories and candidates.
      {QStringLiteral("societe-supprimer"),
       {1,
        [](const Graine &g) {
          SuppressionSocietes::Demande d;
          // BOREAL is seeded with no contact, event, quote or offer. The category and the name
          // repeat the seeded values, since the request describes the record as well as numbering
          // it.
          d.num = g.boreal;
          d.categorieFiche = QStringLiteral("PROSPECTS");
          d.raisonSociale = QStringLiteral("BOREAL");
          d.utilisateur = principale().Utilisateur;
          const SuppressionSocietes::Resultat r = SuppressionSocietes::Executer(d);
          // A success that put nothing in the bin does not count as written. The same care is
          // taken below for the category and the candidates, whose lists of deleted records must
          // not be empty.
          return Issue{r.ok() && !r.corbeille.isEmpty(), r.message()};
        }}},
      {QStringLiteral("contact-supprimer"),
       {1,
        [](const Graine &g) {
          Issue i;
          i.message = QStringLiteral("");
          i.ecrit = ReglesMenuContact::Supprimer(g.contact, &i.message);
          return i;
        }}},
      {QStringLiteral("categorie-supprimer"),
       {1,
        [](const Graine &) {
          // The three seeded companies are in this category, so the deletion has records to take
          // with it and r.societes must name at least one.
          const CategoriesSocietes::ResultatSuppression r = CategoriesSocietes::Supprimer(
              QStringLiteral("PROSPECTS"), Filtre(), principale().Utilisateur);
          return Issue{r.ok && !r.societes.isEmpty(), r.erreur};
        }}},
      {QStringLiteral("candidats-supprimer"),
       {1,
        [](const Graine &g) {
          const SuppressionCV::Bilan b = SuppressionCV::Supprimer({g.cv1});
          return Issue{b.ok && !b.douces.isEmpty(), b.erreur};
        }}},
      {QStringLiteral("candidats-groupe"),
       {1,
        [](const Graine &) {
          const SuppressionCV::Bilan b = SuppressionCV::SupprimerGroupe(QStringLiteral("Vivier"));
          // The result alone is judged here; that the group really held a candidate shows in the
          // base, which the test requires to have changed.
          return Issue{b.ok, b.erreur};
        }}},
      // Right 0: companies and contacts created or completed.
      {QStringLiteral("saisie-simplifiee"),
       {0,
        [](const Graine &) {
          SaisieSimplifiee::Saisie s;
          // A name the seeding does not use, so the entry creates a company instead of completing
          // one.
          s.RaisonSociale = QStringLiteral("Dauphin Conseil");
          s.Nom = QStringLiteral("Morel");
          s.Email = QStringLiteral("l.morel@dauphin.fr");
          s.Categorie = QStringLiteral("PROSPECTS");
          const SaisieSimplifiee::Resultat r = SaisieSimplifiee::Enregistrer(s);
          return Issue{r.ok, r.message};
        }}},
      {QStringLiteral("saisie-simplifiee-existante"),
       {0,
        [](const Graine &) {
          // A company already there is completed: a contact added to root's company.
          SaisieSimplifiee::Saisie s;
          s.RaisonSociale = QStringLiteral("AZUR");
          s.Nom = QStringLiteral("Petit");
          s.Email = QStringLiteral("m.petit@azur.fr");
          const SaisieSimplifiee::Resultat r = SaisieSimplifiee::Enregistrer(s);
          return Issue{r.ok, r.message};
        }}},
      {QStringLiteral("liste-emails"),
       {0,
        [](const Graine &) {
          const ListeEmails::Resultat r = ListeEmails::ImporterListeEmails(
              QStringLiteral("l.morel@dauphin.fr; p.durand@erable.fr"),
              QStringLiteral("PROSPECTS"));
          // Two addresses are given, so the count must be exactly 2: an import that kept one of
          // them would not pass for a success.
          return Issue{!r.refuse && r.nombre == 2, r.avis.ok ? QString() : r.avis.message};
        }}},
      {QStringLiteral("vcard"),
       {0,
        [](const Graine &) {
          const ImportVCard::Resultat r =
              ImportVCard::Importer(Support::fixture(QStringLiteral("vcard/version-40.vcf")));
          return Issue{r.ok() && r.creees == 1, r.erreur};
        }}},
      {QStringLiteral("vcard-assistant"),
       {0,
        [](const Graine &) {
          // The files chosen in the assistant or the system menu: the refusal told once.
          QStringList annonces;
          const QString bilan = ImportVCard::ImporterFichiers(
              {Support::fixture(QStringLiteral("vcard/version-40.vcf"))},
              [&annonces](const QString &t) { annonces << t; });
          const bool ecrit = bilan.startsWith(QStringLiteral("1 carte(s) de visite intégrée(s)"));
          // On a refusal the text announced must be the returned report, once and nothing else.
          // Otherwise the "?" takes the message's place and cannot equal the refusal text, so a
          // refusal told twice or not at all fails.
          if (!ecrit && annonces != QStringList{bilan}) return Issue{false, QStringLiteral("?")};
          return Issue{ecrit, ecrit ? QString() : bilan};
        }}},
      {QStringLiteral("identite-web"),
       {0,
        [](const Graine &) {
          // The fields go by position: the empty ones after the telephone keep the e-mail address
          // in eleventh place.
          const IdentitesWeb::Capture c = IdentitesWeb::IntegrerIdentite(
              QStringLiteral("Dauphin Conseil;Morel;Luc;Gérant;1 rue Haute;75001;Paris;"
                             "01 42 00 00 00;;;l.morel@dauphin.fr;;"));
          return Issue{c.issue == IdentitesWeb::Capture::Issue::Creee, c.erreur};
        }}},
      {QStringLiteral("outlook-contacts"),
       {0,
        [](const Graine &) {
          // The setting must point at the fixture folder before the import, which is given a
          // folder name and no path.
          Parametres::FixerValeur(Outlook::CleReglage(),
                                  Support::fixture(QStringLiteral("mailfolder-contacts")));
          QString dossier = QStringLiteral("Contacts");
          const ContactsOutlook::Resultat r = ContactsOutlook::ImporterOutlook(dossier, {});
          return Issue{r.lu && r.contactsCrees > 0, r.avis.ok ? QString() : r.avis.message};
        }}},
      {QStringLiteral("reprise-liste"),
       {0,
        [](const Graine &) {
          RepriseListe::EtatReprise e;
          RepriseListe::Initialiser(e, {});
          // The path is set before the analysis, which is handed nothing but this state, and the
          // integration then works on what the analysis left in it.
          e.Fic = copie(QStringLiteral("listimport/clients-windows.csv"));
          RepriseListe::AnalyserFichier(e);
          e.Categorie = QStringLiteral("PROSPECTS");
          const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
          // The run's message counts only when it was not started. A run that started but failed,
          // or integrated no row, gives a null message and is not counted as written.
          return Issue{r.lance && !r.echec && r.integres > 0, r.lance ? QString() : r.message};
        }}},
      // Right 13: the candidate card's writes.
      {QStringLiteral("candidat-fiche"),
       {13,
        [](const Graine &g) {
          QMap<QString, QString> t;
          // The fields of the card's fingerprint are all present, blank except Mobilite, so the
          // save receives a complete set and not one lone field.
          for (const QString &c : FicheCV::ChampsEmpreinte()) t.insert(c, QString());
          t.insert(QStringLiteral("Mobilite"), QStringLiteral("Nationale"));
          const SaisieCV::Issue i =
              SaisieCV::Enregistrer(QString::number(g.cv1), t, FicheCV::Affichage{});
          // This writer answers with a code and no text. SansDroit is turned into the common
          // refusal text so that the test can compare it like the others.
          return Issue{i == SaisieCV::Issue::Enregistre, i == SaisieCV::Issue::SansDroit
                                                             ? Fonctionnel::TexteSansDroits()
                                                             : QString()};
        }}},
      {QStringLiteral("candidat-niveau"),
       {13,
        [](const Graine &g) {
          // A plain true or false comes back, so the message stays null. For this entry and the
          // next, the refusal is proved by the unchanged base and the absence of any message box.
          return Issue{SaisieCV::EnregistrerNiveau(QString::number(g.cv1), 3), QString()};
        }}},
      {QStringLiteral("candidat-secteur"),
       {13,
        [](const Graine &g) {
          return Issue{SaisieCV::ChoisirSecteur(QString::number(g.cv1), QStringLiteral("DROIT")),
                       QString()};
        }}},
  };
  return ops;
}

}  // namespace

// The rights, the user and the argument live in principale(), a state shared by the whole program,
// so each test sets or clears the rights string itself before it tries anything.
class TstDroitsEcriture : public QObject {
  Q_OBJECT

 private slots:
  // Every operation, on each engine, for a user without its right, with it alone, and for
  // the hidden "Auto" copy whose user lacks it.
  void operationsGouvernees_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("cas");
    // One operation gives three rows per engine, labelled by its key and the case, such as
    // "finance-modifier sans". A label thus tells at once which rule failed and for which user.
    for (auto it = operations().cbegin(); it != operations().cend(); ++it)
      for (const char *cas : {"sans", "avec", "auto"})
        Support::lignesMoteurs(qPrintable(it.key() + u' ' + QLatin1String(cas)), it.key(),
                               QString::fromLatin1(cas));
  }
  void operationsGouvernees() {
    QFETCH(QString, operation);
    QFETCH(QString, cas);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Parametres::InitialiserDefauts();
    // Written after the defaults, so that the rate is 20 whatever they hold; the amounts of the
    // finance operations are reckoned with it.
    Parametres::FixerValeur(QStringLiteral("TVA"), QStringLiteral("20"));
    principale().NbProcessus = QStringLiteral("0");
    // The seeding comes before the user and the rights are set, so it is not held back by the very
    // right the row takes away.
    const Graine g = semer();
    // An insert that failed would leave an operation acting on record 0: it would write nothing,
    // and the "sans" case would pass without having tried the right.
    QVERIFY(g.azur > 0 && g.devis > 0 && g.offre > 0 && g.cv1 > 0 && g.cv2 > 0);

    // value() returns a copy; binding it to a const reference keeps that copy alive to the end of
    // the test.
    const OperationDroit &op = operations().value(operation);
    principale().Utilisateur = QStringLiteral("paul");
    // "sans" and "auto" get the same string. For "fusion-societes", which tries right 1 with right
    // 0 beside it, "avec" holds 0 and 1, and the other two hold 0 and 2 to 14.
    principale().Droits =
        cas == QLatin1String("avec") ? droitsSeul(op.droit, op.aussi) : droitsSans(op.droit);
    if (cas == QLatin1String("auto")) principale().Argument = QStringLiteral("Auto");
    // Checks the setting itself before the operation: in the "auto" case the right must still read
    // as missing, otherwise the success asked for below would prove nothing about the hidden copy.
    QCOMPARE(Fonctionnel::Droit(op.droit), cas == QLatin1String("avec"));

    Systeme::RepondeurEnregistreur messages;
    // Read after the seeding and just before the operation, so that a difference between the two
    // texts comes from the operation.
    const QString avant = etatBase();
    const Issue i = op.agir(g);
    const QString apres = etatBase();
    if (cas == QLatin1String("sans")) {
      QVERIFY2(!i.ecrit, qPrintable(operation));
      QCOMPARE(apres, avant);
      // The refusal is the one text, handed back to the window (no box of the rule's own).
      if (!i.message.isNull()) QCOMPARE(i.message, Fonctionnel::TexteSansDroits());
      // The recorder stands in for the message box and counts the calls, so a rule that showed the
      // refusal itself, besides returning it, is caught here.
      QCOMPARE(messages.nombre(), 0);
    } else {
      QVERIFY2(i.ecrit, qPrintable(i.message));
      // The operation's own answer is not enough: a success announced without a change in the
      // tables read fails.
      QVERIFY(apres != avant);
    }
  }

  // What each grant of a merge opens, for a user holding its right alone: exactly its tables in
  // its natures. A write of another nature of one of its tables, or of a table it does not
  // name, is not covered and, when another right governs it, refused.
  void octroisDeLaFusion_data() {
    QTest::addColumn<bool>("cv");
    QTest::addColumn<int>("octroi");
    // A row keeps the index of a grant and not the grant, which the test reads again from the same
    // list. Grants added to FusionFiches get their rows by themselves.
    for (const bool cv : {false, true})
      for (int i = 0; i < FusionFiches::Octrois(cv).size(); ++i)
        QTest::addRow("%s %d droit %d", cv ? "candidats" : "sociétés", i,
                      FusionFiches::Octrois(cv).at(i).droit)
            << cv << i;
  }
  void octroisDeLaFusion() {
    QFETCH(bool, cv);
    QFETCH(int, octroi);
    Support::Environnement env;
    const FusionFiches::Octroi o = FusionFiches::Octrois(cv).at(octroi);
    // The other right of the merge is left out on purpose: with it, a write outside this grant
    // could be allowed by that right and the refusal below could not be seen.
    principale().Droits = droitsSeul(o.droit);
    // A failed QVERIFY leaves the function at once; the guard still clears the shared rights
    // string, so the next row does not inherit it.
    const auto retablir = qScopeGuard([] { principale().Droits.clear(); });
    // The grant holds while this object lives, so it must stay in scope during the whole loop.
    const Portail::Operation operation(o.droit, o.tables, o.natures);
    QVERIFY(operation.ok());
    // The granted tables are tried with five others, so that both sides are met. A table present
    // twice is merely checked twice.
    QStringList tables = o.tables;
    tables << QStringLiteral("Societes") << QStringLiteral("CV") << QStringLiteral("Evenements")
           << QStringLiteral("Utilisateurs") << QStringLiteral("Campagnes");
    for (const QString &table : std::as_const(tables))
      for (const Portail::Nature n : {Portail::Nature::Creation, Portail::Nature::Modification,
                                      Portail::Nature::Suppression}) {
        // Both conditions are needed: with a grant of modification alone on a table, creating a
        // row in that same table must read as not covered.
        const bool accorde = o.tables.contains(table) && (o.natures & Portail::BitNature(n));
        const QString cas = table + QStringLiteral(" nature %1").arg(int(n));
        QVERIFY2(Portail::Couvert(table, n) == accorde, qPrintable(cas));
        const int droit = Portail::DroitRequis(table, n);
        // Three cases are left aside: a write that is covered, one that no right governs (a
        // negative number), and one governed by the right the user holds, which may be allowed
        // without the grant.
        if (!accorde && droit >= 0 && droit != o.droit)
          QVERIFY2(!Portail::Autoriser(table, n), qPrintable(cas));
      }
  }

  // Tests and tools that leave the rights string empty hold every right.
  void droitsVidesAccordentTout() {
    Support::Environnement env;
    principale().Droits.clear();
    // The rights tried by the table of operations above. An empty string must open them all and
    // leave the error text empty.
    for (int n : {0, 1, 2, 13}) {
      QString erreur;
      QVERIFY(Fonctionnel::ExigerDroit(n, &erreur));
      QVERIFY(erreur.isEmpty());
    }
  }
};

QTEST_MAIN(TstDroitsEcriture)
#include "tst_droitsecriture.moc"
