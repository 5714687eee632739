/*
 * Fills the database with a fixed set of French recruitment data and builds the in-memory values
 * that go with it. The main routine opens one transaction, inserts a long list of table and
 * column-map pairs, then the finance documents and the referential terms, and validates at the
 * end. Rows point to each other by literal numbers, so the order of insertion is part of the data.
 * Small helpers build the event and finance maps and the section texts of two candidates. Two
 * further functions touch no table: one returns a merge context with a fixed sender, the other a
 * company card whose values differ from the stored row.
 */
#include "semis.h"

#include <QDateTime>
#include <QVariantMap>

#include "common/principale.h"
#include "data/sql.h"

namespace Semis {

namespace {

// Joins the lines of the multi-line event details; the other texts here write the same two
// characters inside their literals.
const QString CRLF = QStringLiteral("\r\n");

// The arguments go year, month, day, so dh(2026, 3, 18, 14, 30) is 18 March 2026 at 14:30. Leaving
// the time out gives midnight, which many rows below rely on.
QDateTime dh(int a, int m, int j, int h = 0, int mi = 0) {
  return QDateTime(QDate(a, m, j), QTime(h, mi));
}

// `erreur` is written through without a test, so it must point to a string. It is touched only on
// failure and then names the table, not the row.
bool ecrire(const QString &table, const QVariantMap &colonnes, QString *erreur) {
  // Zero counts as success here; only a negative result means that the row was refused.
  if (Sql::inserer(table, colonnes) >= 0) return true;
  *erreur = QStringLiteral("insertion impossible dans ") + table;
  return false;
}

QVariantMap finance(qint64 numSoc, const QString &type, const QDateTime &date) {
  QVariantMap f{
      {"NumSoc", numSoc}, {"TypeDocument", type}, {"DateCreation", date}, {"Utilisateur", "Paul"}};
  // The finance window saves 0 in the numbers of its empty lines.
  for (int i = 2; i <= 7; ++i) {
    f[QStringLiteral("Article%1").arg(i)] = QString();
    f[QStringLiteral("Quantite%1").arg(i)] = 0;
    f[QStringLiteral("Montant%1").arg(i)] = 0;
    f[QStringLiteral("TVA%1").arg(i)] = 0;
  }
  return f;
}

}  // namespace

// `quand` is when the event takes place and `creation` when it was recorded. Both have the same
// type, so swapping them compiles and silently changes the case: "Appel passé" is dated 9 March
// and recorded on the 10th, hence past, while "Relance devis" is dated 20 March and recorded on
// the 11th, hence planned.
QVariantMap evenement(qint64 numSoc, const QDateTime &quand, const QDateTime &creation,
                      const QString &detail, const QString &utilisateur) {
  return {{"NumSoc", numSoc},
          {"DateEvenement", quand},
          {"DateCreationEvt", creation},
          {"Detail", detail},
          {"Utilisateur", utilisateur}};
}

// Nine sections joined by eight bars. A section may hold line breaks but no bar, since that would
// shift every section after it. The ninth is one string split over two literals, so no comma may
// come between them. It puts "Excel" next to "EXCELLENT" and holds "C++" where the referential has
// the term "C", which gives near matches as well as exact ones.
QString contenuA() {
  return QStringList{"Développeuse web",
                     "Excel, Word, Python\r\nLangage C++",
                     "2019-2024 : Société X, développeuse",
                     "2018 : Master informatique, Université Sorbonne",
                     "Anglais courant",
                     "Devenir lead",
                     "Permis B\r\nVoyages",
                     "Références sur demande",
                     "Alice Martin\r\nDéveloppeuse web\r\nExcel Word EXCELLENT C++\r\n"
                     "Master informatique Sorbonne"}
      .join(u'|');
}

// Keeps the nine positions of contenuA in the same order: the fifth is the language in both,
// "Anglais courant" there and "Espagnol" here. "Néant" fills the eighth so that the text after it
// stays ninth.
QString contenuB() {
  return QStringList{"Comptable",
                     "Sage, Excel",
                     "2010-2020 : Cabinet Y",
                     "BTS comptabilité",
                     "Espagnol",
                     "Stabilité",
                     "Sport",
                     "Néant",
                     "Bruno Lefort\r\nComptable\r\nSage Excel"}
      .join(u'|');
}

// Needs tables whose numbering starts at 1, because the links are literals: Alice Martin is the
// sixth contact inserted, and her CV row says NumContact 6. Add a row at the end of its table's
// group, or correct the numbers that point past it. Returns false at the first failure, with the
// reason in `erreur`.
bool semer(QString *erreur) {
  // Opened before the first insertion so that it covers all of them; each early return below
  // leaves without calling valider.
  Sql::Transaction tr;
  // A list, not a map keyed by table, because the order of the rows decides their numbers. Even
  // the two identical "Relance prévue" events count: they are 6 and 7, and dropping one would turn
  // candidate B's placements from 10 and 11 into 9 and 10. Some rows give a column an empty string
  // where others leave it out; these are distinct cases, so keep them apart.
  const QList<QPair<QString, QVariantMap>> lignes = {
      // --- companies
      {"Societes",
       {{"RaisonSociale", "Pelmatic"},
        {"StatutJuridique", "SARL"},
        {"Adresse1", "12 rue des Lilas"},
        {"Adresse2", ""},
        {"CP", "75011"},
        {"Ville", "Paris"},
        {"Siret", "12345678900011"},
        {"Telephone", "0145678901"},
        {"SiteWeb", "www.pelmatic.example"},
        {"Email", "contact@pelmatic.example"},
        {"Categorie", "CLIENT"},
        {"Free1", "Mécanique & outillage"},
        {"Remarques", "Client fidèle\r\nDepuis 2010"}}},
      {"Societes",
       {{"RaisonSociale", "Azurine <SA>"},
        {"Adresse1", "3 av. Foch"},
        {"CP", "69002"},
        {"Ville", "Lyon"},
        {"Siret", "987654321"}}},
      {"Societes", {{"RaisonSociale", "Privé Alice Martin"}, {"Categorie", "Contacts PRIVES"}}},
      {"Societes", {{"RaisonSociale", "Privé Bruno Lefort"}, {"Categorie", "Contacts PRIVES"}}},
      {"Societes", {{"RaisonSociale", "Orgatec"}, {"CP", "33000"}}},
      {"Societes", {{"RaisonSociale", "Sans contact"}, {"CP", "44000"}}},
      // --- contacts of company 1 (civilities)
      {"Contacts",
       {{"NumSoc", 1},
        {"Nom", "Durand"},
        {"Prenom", "Claire"},
        {"Email", "claire.durand@example.com"},
        {"Telephone", "01 11 11 11 11"},
        {"Mobile", "06 11 11 11 11"},
        {"Fonction", "Directrice"}}},
      {"Contacts",
       {{"NumSoc", 1},
        {"Nom", "Martin"},
        {"Prenom", "Paul"},
        {"Titre", "M."},
        {"Remarques", "Mme;client depuis 2010"}}},
      {"Contacts",
       {{"NumSoc", 1},
        {"Nom", "Leroy"},
        {"Prenom", "Marie"},
        {"Titre", "M."},
        {"Remarques", "à rappeler"},
        {"Email", "m.leroy@example.com"}}},
      {"Contacts", {{"NumSoc", 1}, {"Nom", "Petit"}, {"Prenom", ""}}},
      {"Contacts",
       {{"NumSoc", 1}, {"Nom", "Bernard"}, {"Prenom", "Luc"}, {"Remarques", "Madame;x"}}},
      // --- the candidates' own contacts, the offer's contact
      {"Contacts",
       {{"NumSoc", 3},
        {"Nom", "Martin"},
        {"Prenom", "Alice"},
        {"Mobile", "06 22 22 22 22"},
        {"Telephone", "01 22 22 22 22"},
        {"Email", "alice@example.com"}}},
      {"Contacts",
       {{"NumSoc", 4},
        {"Nom", "Lefort"},
        {"Prenom", "Bruno"},
        {"Mobile", "07 33 33 33 33"},
        {"Email", "bruno@example.com"}}},
      {"Contacts",
       {{"NumSoc", 2},
        {"Nom", "Girard"},
        {"Prenom", "Hélène"},
        {"Fonction", "DRH"},
        {"Remarques", "Mme;"},
        {"Mobile", "06 44 44 44 44"}}},
      // --- organisation chart of company 5 (contacts 9 to 18)
      {"Contacts",
       {{"NumSoc", 5},
        {"Nom", "Vidal"},
        {"Prenom", "Jeanne"},
        {"Service", "Direction Générale"},
        {"Fonction", ""}}},
      {"Contacts",
       {{"NumSoc", 5},
        {"Nom", "Morel"},
        {"Prenom", "Henri"},
        {"Service", ""},
        {"Fonction", "Contrôleur budgétaire"}}},
      {"Contacts",
       {{"NumSoc", 5},
        {"Nom", "Lucas"},
        {"Prenom", "Pierre"},
        {"Fonction", "Directeur commercial"}}},
      {"Contacts", {{"NumSoc", 5}, {"Nom", "Garnier"}, {"Prenom", "Sophie"}, {"Fonction", "DRH"}}},
      {"Contacts", {{"NumSoc", 5}, {"Nom", "Chevalier"}, {"Prenom", "Marc"}, {"Fonction", "DSI"}}},
      {"Contacts",
       {{"NumSoc", 5}, {"Nom", "Robin"}, {"Prenom", "Anne"}, {"Service", ""}, {"Fonction", ""}}},
      {"Contacts", {{"NumSoc", 5}, {"Nom", "Masson"}, {"Prenom", "Nina"}}},
      {"Contacts", {{"NumSoc", 5}, {"Nom", "Fabre"}, {"Prenom", "Jo"}, {"Fonction", "Assistante"}}},
      {"Contacts",
       {{"NumSoc", 5},
        {"Nom", "Perrin"},
        {"Prenom", "Louise"},
        {"Service", "Juridique"},
        {"Fonction", ""}}},
      {"Contacts",
       {{"NumSoc", 5},
        {"Nom", "Dupuis"},
        {"Prenom", "Emma"},
        {"Fonction", "Assistante de direction"}}},
      // --- candidates
      {"CV",
       {{"NumSoc", 3},
        {"NumContact", 6},
        {"Nom", "Martin"},
        {"Prenom", "Alice"},
        {"Sexe", "F"},
        {"DateNaissance", dh(1990, 12, 31)},
        {"CP", "75015"},
        {"Nationalite", "Française"},
        {"Situation", "M"},
        {"NbEnfants", 3},
        {"Fonction", "Développeuse web"},
        {"StatutCV", "Actif"},
        {"Free1", "<b>gras</b>"},
        {"ContenuCV", contenuA()}}},
      {"CV",
       {{"NumSoc", 4},
        {"NumContact", 7},
        {"Nom", "Lefort"},
        {"Prenom", "Bruno"},
        {"Sexe", "M"},
        {"DateNaissance", dh(1985, 1, 1)},
        {"CP", "13008"},
        {"Situation", "c"},
        {"NbEnfants", 1},
        {"Fonction", "Comptable"},
        {"ContenuCV", contenuB()}}},
      {"CV",
       {{"NumContact", 0},
        {"Nom", "Ng"},
        {"Prenom", "Al"},
        {"Sexe", "M"},
        {"Situation", "V"},
        {"NbEnfants", 0}}},
      // --- offers and their candidates
      {"AO",
       {{"NumSoc", 2},
        {"NumContact", 8},
        {"ReferenceAO", "AO-1"},
        {"Fonction", "Comptable\r\nconfirmé"},
        {"TypeContrat", "CDI"},
        {"Lieu", "Lyon"},
        {"DateDebut", dh(2026, 4, 1)}}},
      {"AO",
       {{"NumSoc", 1},
        {"NumContact", -1},
        {"ReferenceAO", "AO-2"},
        {"Fonction", "Chef de projet"}}},
      {"CVAO",
       {{"NumCV", 1}, {"NumAO", 1}, {"Categorie", "Pressentis"}, {"DateLien", dh(2026, 3, 1)}}},
      {"CVAO",
       {{"NumCV", 2}, {"NumAO", 1}, {"Categorie", "Retenus"}, {"DateLien", dh(2026, 3, 2)}}},
      // --- events of company 1: two planned (3 is the latest recorded), one recorded
      {"Evenements", evenement(1, dh(2026, 3, 20), dh(2026, 3, 11), "Relance devis", "Marc")},
      {"Evenements", evenement(1, dh(2026, 3, 9, 11), dh(2026, 3, 10), "Appel passé", "Marc")},
      {"Evenements", evenement(1, dh(2026, 3, 18, 14, 30), dh(2026, 3, 10, 10),
                               "Rendez-vous avec Claire\r\nprésentation")},
      // --- follow-up of candidate A (company 3), events 4 to 9
      {"Evenements", evenement(3, dh(2026, 3, 1), dh(2026, 3, 1),
                               "Entretien passé avec Alice, très <bonne> impression")},
      {"Evenements", evenement(3, dh(2026, 3, 5, 14, 30), dh(2026, 3, 5),
                               "Positionnement\r\nRéférence interne : 57\r\nsuite")},
      {"Evenements",
       evenement(3, dh(2026, 3, 20, 10), dh(2026, 3, 6), "Relance prévue (OTL123456)")},
      {"Evenements",
       evenement(3, dh(2026, 3, 20, 10), dh(2026, 3, 6), "Relance prévue (OTL123456)")},
      {"Evenements", evenement(3, dh(2030, 1, 1), dh(2026, 3, 6), "Tâche sans date")},
      {"Evenements", evenement(3, dh(2026, 3, 25, 9), dh(2026, 3, 6),
                               QStringList{"Compte rendu", "l1", "l2", "l3", "l4", "l5", "l6", "l7",
                                           "l8", "poste=développeuse web", "avis=très bon <profil>",
                                           "#x=abcdef", "a=bc", "OK=Valider", "fin"}
                                   .join(CRLF))},
      // --- placements of candidate B (company 4), events 10 and 11
      {"Evenements",
       evenement(
           4, dh(2026, 2, 1), dh(2026, 2, 1),
           QStringList{"AFFECTATION du 01/02/2024 au 31/07/2024", "Concernant : Bruno Lefort", "",
                       "", "Type de contrat : CDD", "Nature des travaux : Comptable",
                       "Lieu d'affectation : Azurine <SA>", "Lieu d'exécution : Lyon",
                       "Référence de la mission : AO-12", "", "Conditions financières : 3000 €"}
               .join(CRLF))},
      {"Evenements",
       evenement(
           4, dh(2026, 3, 1), dh(2026, 3, 1),
           QStringList{"AFFECTATION du 01/03/2026 au 31/12/2099", "Concernant : Bruno Lefort", "",
                       "", "Type de contrat : Intérim", "Nature des travaux : Comptable",
                       "Lieu d'affectation : Pelmatic", "Lieu d'exécution : Paris",
                       "Référence de la mission : AO-123", "", "Conditions financières : 2500 €"}
               .join(CRLF))},
  };
  // Goes through the list in the written order and stops at the first refused row, so the message
  // names the table where it happened.
  for (const auto &[table, colonnes] : lignes)
    if (!ecrire(table, colonnes, erreur)) return false;

  // --- finance documents: 1 quote and 2 invoice of company 1, 3 invoice of company 2
  QVariantMap f1 = finance(1, "Devis", dh(2026, 3, 1));
  f1.insert({{"Article1", "Audit"},
             {"Quantite1", 2},
             {"Montant1", 500},
             {"TVA1", 20},
             {"TotalHT", 1000},
             {"TotalTTC", 1200},
             {"Remise", 0},
             {"Reference", "D-1"},
             {"Numero", 1},
             {"Objet", "Audit réseau"}});
  QVariantMap f2 = finance(1, "Facture", dh(2026, 2, 1));
  // Unlike the quote, this invoice has a fractional amount and a discount other than 0, and it
  // leaves out Numero and Objet.
  f2.insert({{"Article1", "Conseil"},
             {"Quantite1", 1},
             {"Montant1", 1234.5},
             {"TVA1", 20},
             {"TotalHT", 1234.5},
             {"TotalTTC", 200},
             {"Remise", 10},
             {"Reference", "F-1"}});
  QVariantMap f3 = finance(2, "Facture", dh(2026, 1, 15));
  f3.insert({{"Article1", "Formation"},
             {"Montant1", 100},
             {"TVA1", 20},
             {"TotalHT", 0},
             {"TotalTTC", 0},
             {"Remise", 0},
             {"MontantRegle", 0}});
  // The order gives the documents numbers 1, 2 and 3. Their dates run the other way, 1 March, 1
  // February and 15 January, so sorting by number and sorting by date give opposite results.
  for (const QVariantMap &f : {f1, f2, f3})
    if (!ecrire("Finance", f, erreur)) return false;

  // --- referential terms
  const QList<QStringList> termes = {{"Compétences Outils", "Excel"},
                                     {"Compétences Outils", "Word"},
                                     {"Compétences Outils", "PowerPoint"},
                                     {"Compétences Outils", "C.A.P."},
                                     {"Compétences Langages", "C"},
                                     {"Domaines d'activité", "Informatique"},
                                     {"Domaines d'activité", "Banque"},
                                     {"Écoles et universités", "Sorbonne"},
                                     {"Métiers IT", "Développeur"},
                                     {"Métiers IT", "Chef de projet"},
                                     {"Métiers IT", "Comptable"},
                                     {"Diplômes", "Master"},
                                     {"Diplômes", "BTS"},
                                     {"Sociétés immobilier, construction", "Bouygues"},
                                     {"Certifications", "ITIL"}};
  // Each entry must hold exactly a family and then a term, as at(1) needs a second element.
  for (const QStringList &t : termes)
    if (!ecrire("Referentiel", {{"Famille", t.at(0)}, {"Terme", t.at(1)}, {"Actif", true}}, erreur))
      return false;
  // The only inactive term. "Python" also stands in the skills section of contenuA, so a search
  // that ignored Actif would find it there.
  if (!ecrire("Referentiel",
              {{"Famille", "Compétences Outils"}, {"Terme", "Python"}, {"Actif", false}}, erreur))
    return false;
  // Has to come after the last insertion. A refusal here gets its own message, as no single table
  // is to blame.
  if (!tr.valider()) {
    *erreur = QStringLiteral("transaction refusée");
    return false;
  }
  return true;
}

// The three numbers choose the company, contact and candidate; everything else is the same for
// each call, so two contexts differ only by what the test passes or changes afterwards.
Fusion::Contexte contexteDeBase(qint32 numSoc, qint32 numContact, qint32 numCV) {
  Fusion::Contexte c;
  c.numSoc = numSoc;
  c.numContact = numContact;
  c.numCV = numCV;
  // A reference, so the assignments below fill the context that is returned; with a copy, the
  // sender in `c` would stay as constructed.
  Fusion::Expediteur &e = c.expediteur;
  e.utilisateur = QStringLiteral("Paul Dubois");
  // Holds markup and a line break, and the company name below an ampersand, the characters that
  // matter when text is placed into HTML.
  e.signature = QStringLiteral("<b>Paul</b>\r\nCommercial");
  e.raisonSociale = QStringLiteral("Quelvar & Associés");
  e.adresse1 = QStringLiteral("5 rue Haute");
  e.adresse2 = QStringLiteral("BP 12");
  e.cp = QStringLiteral("35000");
  e.ville = QStringLiteral("Rennes");
  e.email = QStringLiteral("paul@quelvar.example");
  e.siret = QStringLiteral("55566677700088");
  e.naf = QStringLiteral("7022Z");
  e.telephone = QStringLiteral("01 00 00 00 00");
  e.fax = QStringLiteral("01 00 00 00 01");
  e.detail = QStringLiteral("Capital 10 000 €");
  e.rib = QStringLiteral("FR76 1234");
  e.siteWeb = QStringLiteral("www.quelvar.example");
  // The settings are held as text, the numeric ones included.
  c.reglages.choixMEF = QStringLiteral("0");
  c.reglages.couleurCV = QStringLiteral("8421504");
  // Read at the time of the call, so the application's path has to be set before the context is
  // built.
  c.reglages.chemin = principale().Chemin;
  c.reglages.dossierImages = QStringLiteral("/opt/tamsrow/images");
  return c;
}

// Describes company 1 with values unlike those semer stores, so the result shows which source was
// used: postcode 75012 comes from this card, 75011 from the table. The number appears twice, as
// the first member and under "Num", and the two must agree. Town and telephone are the same in
// both sources, so they cannot tell them apart.
Fusion::FicheSociete ficheModifiee() {
  return {QStringLiteral("1"),
          {{"Num", "1"},
           {"RaisonSociale", "Pelmatic (modifiée)"},
           {"Adresse1", "1 place Neuve\r\nBât. B"},
           {"Adresse2", ""},
           {"CP", "75012"},
           {"Ville", "Paris"},
           {"Telephone", "0145678901"},
           {"Siret", "11122233300044"},
           {"NumContact", "2"}}};
}

}  // namespace Semis
