/*
 * Builds the lists of merge codes that can be put into a template, and filters them for display.
 * Titled sections of label and code pairs are flattened by lignes into plain text rows: a heading
 * starts with a tab, a blank row separates, and the remaining rows hold a label, tabs and a code
 * between # signs. Filtrer and CodeAInserer know nothing of the sections and work from that row
 * format alone, so a change to the layout has to be made in all of them. Both lists are built once
 * and then shared.
 */
#include "documents/variablesmodele.h"

#include <utility>
#include <vector>

namespace VariablesModele {

namespace {

using Code = std::pair<const char *, const char *>;  // label, code
// Titles, labels and codes are kept as bare pointers, so only texts that last as long as the
// program, such as string literals, may go in.
struct Section {
  const char *titre;
  std::vector<std::vector<Code>> groupes;  // groups of one section are split by a blank row
};

// Enough tabs to bring the codes to one column (tabs of eight characters), one to five.
QString ligneCode(const QString &libelle, const QString &code) {
  // Rounds up the number of tab stops left before column 40. "Nom en MAJ" has 10 characters: (40 -
  // 10 + 7) / 8 gives 4 tabs, which pass columns 16, 24 and 32 and stop at 40. A label of 40
  // characters or more still gets one tab, so its code lands further right. The size is taken from
  // the QString, where an accented letter counts once; its UTF-8 bytes would count twice.
  const int tabs = qBound(1, (40 - int(libelle.size()) + 7) / 8, 5);
  return libelle + QString(tabs, QLatin1Char('\t')) + code;
}

// Each section gives its heading, a blank row, then its rows, and a blank row comes before every
// section but the first. A heading whose rows are all filtered out is therefore followed by two
// blank rows, the sign Filtrer looks for.
QStringList lignes(const std::vector<Section> &sections) {
  QStringList l;
  for (const Section &s : sections) {
    if (!l.isEmpty()) l << QString();
    // The leading tab is the only mark of a heading, so no label may start with one.
    l << QLatin1Char('\t') + QString::fromUtf8(s.titre) << QString();
    bool premier = true;
    for (const auto &groupe : s.groupes) {
      if (!premier) l << QString();
      premier = false;
      for (const Code &c : groupe)
        l << ligneCode(QString::fromUtf8(c.first), QString::fromUtf8(c.second));
    }
  }
  return l;
}

// Common to both lists. The complete one adds the company rows to a copy, in the same group; the
// short one puts its own company rows in a second group.
const std::vector<Code> kDestinataire = {{"Titre destinataire", "#titre#"},
                                         {"Titre long destinataire", "#titrelong#"},
                                         {"Nom destinataire", "#nom#"},
                                         {"Nom en MAJ", "#nommaj#"},
                                         {"Prénom destinataire", "#prenom#"},
                                         {"Fonction destinataire", "#fonction#"},
                                         {"Adresse 1 destinataire", "#adresse1#"},
                                         {"Adresse 2 destinataire", "#adresse2#"},
                                         {"Code postal destinataire", "#cp#"},
                                         {"Ville destinataire", "#ville#"},
                                         {"Pays destinataire", "#pays#"},
                                         {"Email destinataire", "#email#"},
                                         {"Email en hypertexte", "#mailto#"},
                                         {"Téléphone destinataire", "#telephone#"},
                                         {"Mobile destinataire", "#mobile#"}};

// Used as it stands by the short list; the complete one adds a row to a copy, so a row added here
// shows in both.
const std::vector<Code> kMesCoordonnees = {{"Mon nom", "#monnom#"},
                                           {"Mon prénom", "#monprenom#"},
                                           {"Ma société", "#masociete#"},
                                           {"Mon adresse 1", "#monadresse1#"},
                                           {"Mon adresse 2", "#monadresse2#"},
                                           {"Mon code postal", "#moncp#"},
                                           {"Ma ville", "#maville#"},
                                           {"Mon email", "#monemail#"},
                                           {"Ma signature", "#masignature#"},
                                           {"Mon siret", "#monsiret#"},
                                           {"Mon code Naf", "#monnaf#"},
                                           {"Mon téléphone", "#montelephone#"},
                                           {"Mon fax", "#monfax#"}};

// Goes unchanged into both lists. The label is for reading and searching, while the code is the
// part that CodeAInserer returns.
const std::vector<Code> kEvenements = {{"Date de l'évènement", "#JourJ#"},
                                       {"Heure de l'évènement", "#Heure#"},
                                       {"Type d'évènement", "#TypedAction#"},
                                       {"Detail texte evènement", "#TexteAction#"}};

// Also shared unchanged by both lists, so an edit here changes the two of them.
const std::vector<Code> kFinance = {{"Total HT élément financier", "#TotalHT#"},
                                    {"Total TTC élément financier", "#TotalTTC#"},
                                    {"Pourcentage élément financier", "#Pourcentage#"},
                                    {"Conditions de règlement", "#Conditions#"},
                                    {"Montant déjà réglé", "#MontantRegle#"},
                                    {"Mode de règlement", "#ModeReglement#"},
                                    {"Date de règlement", "#DateReglement#"},
                                    {"Date de création élément financier", "#DateCreation#"},
                                    {"Référence élément financier", "#Reference#"},
                                    {"Référence courte", "#Ref#"},
                                    {"Numéro incrémentiel de facture", "#Numero#"},
                                    {"Objet élément financier", "#Objet#"}};

// Referential families: the code is the name without its blanks.
const char *const kFamilles[] = {"Certifications",
                                 "Compétences bases de données",
                                 "Compétences juridiques",
                                 "Compétences langages",
                                 "Compétences management",
                                 "Compétences méthodes",
                                 "Compétences Outils",
                                 "Compétences réseau",
                                 "Compétences système",
                                 "Comptes divers",
                                 "Comptes Média",
                                 "Comptes Publics",
                                 "Diplômes et brevets",
                                 "Dispositions diverses",
                                 "Domaines de compétences",
                                 "Domaines fonctionnels",
                                 "Domaines sectoriels",
                                 "Écoles et universités",
                                 "Fiabilité d'intégration",
                                 "Fonctions",
                                 "Formations complémentaires",
                                 "Intégration des CV",
                                 "Langues",
                                 "Loisirs",
                                 "Métiers",
                                 "Niveau anglais",
                                 "Niveau langue",
                                 "Obsolescence des CV",
                                 "Origine de la candidature",
                                 "Outils",
                                 "Qualités humaines",
                                 "Secteur",
                                 "Situation familiale",
                                 "Sociétés",
                                 "Sociétés assurances",
                                 "Sociétés banque",
                                 "Sociétés de l'énergie",
                                 "Sociétés de service informatique",
                                 "Sociétés de télécommunication",
                                 "Sociétés distribution",
                                 "Sociétés et orgnismes publiques",
                                 "Sociétés immobilier, construction",
                                 "Sociétés industrie alimentaire",
                                 "Sociétés industrielles",
                                 "Sociétés média",
                                 "Sociétés mutuelles",
                                 "Sociétés transports"};

QStringList construireComplete() {
  // Copied because the shared constant also feeds the short list and must not gain these rows.
  std::vector<Code> destinataire = kDestinataire;
  destinataire.insert(destinataire.end(), {{"Société destinataire", "#raisonsociale#"},
                                           {"Siret destinataire", "#siret#"},
                                           {"Siren destinataire", "#siren#"},
                                           {"code Naf", "#ape#"},
                                           {"Site Internet ", "#siteweb#"}});
  std::vector<Code> coordonnees = kMesCoordonnees;
  coordonnees.push_back({"Mon site Internet", "#monsiteweb#"});
  // After a title, the outer braces hold the groups and the next ones the rows of a group, so
  // {destinataire} is a single group. Some codes differ by letter case alone, such as
  // #RaisonSocialeAO# and #raisonsocialeAO#, so keep the case when editing them.
  const std::vector<Section> sections = {
      {"MISE EN PAGE",
       {{{"Saut de page (à l'édition)", "#-SautDePage-#"},
         {"Date du jour", "#date#"},
         {"Date du jour longue", "#datelong#"}}}},
      {"DESTINATAIRE ET CONTACT", {destinataire}},
      {"MES COORDONNEES", {coordonnees}},
      {"CANDIDAT",
       {{{"Nom du CV", "#NomCV#"},
         {"Prenom du CV", "#PrenomCV#"},
         {"Initiales", "#InitialesCV#"},
         {"CP du CV", "#CPCV#"},
         {"Departement du CV", "#DepartementCV#"},
         {"CPays du CV", "#CPaysCV#"},
         {"DateNaissance du CV", "#DateNaissanceCV#"},
         {"LieuNaissance du CV", "#LieuNaissanceCV#"},
         {"Age", "#Age#"},
         {"Photographie du candidat", "#Photographie#"},
         {"Etudes et formations", "#Etudes#"},
         {"Parcours professionnel", "#Experience#"},
         {"Compétences", "#Competences#"},
         {"Langues", "#Langues#"},
         {"Divers et autres", "#Divers#"},
         {"Souhaits et objectifs", "#Objectifs#"},
         {"Nationalite du CV", "#NationaliteCV#"},
         {"Situation du CV", "#SituationCV#"},
         {"NbEnfants du CV", "#NbEnfantsCV#"},
         {"Fonction du CV", "#FonctionCV#"},
         {"Fonction du CV en MAJ", "#FonctionCapsCV#"},
         {"Sexe du CV", "#SexeCV#"},
         {"NiveauBac du CV", "#NiveauBacCV#"},
         {"DateIntegration du CV", "#DateIntegrationCV#"},
         {"DateModification du CV", "#DateModificationCV#"},
         {"Secteur1 du CV", "#Secteur1CV#"},
         {"Secteur2 du CV", "#Secteur2CV#"},
         {"Pourcent1 du CV", "#Pourcent1CV#"},
         {"Pourcent2 du CV", "#Pourcent2CV#"},
         {"Mobilite du candidat", "#MobiliteCV#"},
         {"Disponibilite du candidat", "#DisponibiliteCV#"},
         {"Pretentions du candidat", "#PretentionsCV#"},
         {"SocieteActuelle du CV", "#SocieteActuelleCV#"},
         {"StatutJuridique du CV", "#StatutJuridiqueCV#"},
         {"NbExp du CV", "#NbExpCV#"},
         {"Statut du CV", "#StatutCV#"},
         {"Origine du CV", "#OrigineCV#"},
         {"Utilisateur du CV", "#UtilisateurCV#"},
         {"Free1 du CV", "#Free1CV#"},
         {"Free2 du CV", "#Free2CV#"},
         {"Free3 du CV", "#Free3CV#"},
         {"Free4 du CV", "#Free4CV#"},
         {"Contenu du CV", "#ContenuCV#"},
         {"NomFichier du CV", "#NomFichierCV#"},
         {"Email Candidat", "#emailCV#"},
         {"Téléphone Candidat", "#telephoneCV#"},
         {"Mobile Candidat", "#mobileCV#"}}}},
      {"EVENEMENTS - RDV", {kEvenements}},
      {"AFFECTATIONS CANDIDATS - MISSIONS",
       {{{"date de début de contrat", "#DateDeb#"},
         {"Date de fin de contrat", "#DateFin#"},
         {"Durée en mois", "#Duree#"},
         {"Type de contrat", "#TypeContrat#"},
         {"Nature des travaux", "#Nature#"},
         {"Lieu d'exécution des travaux", "#Lieu#"},
         {"Conditions financières", "#Cout#"}}}},
      {"ELEMENTS FINANCIERS", {kFinance}},
      {"POSTE A POURVOIR",
       {{{"Reference du poste ", "#ReferenceAO#"},
         {"Raison sociale", "#RaisonSocialeAO#"},
         {"Fonction du poste ", "#FonctionAO#"},
         {"TypeContrat du poste ", "#TypeContratAO#"},
         {"Type du poste ", "#TypeAO#"},
         {"Etat du poste ", "#EtatAO#"},
         {"DateCreation du poste ", "#DateCreationAO#"},
         {"DateLimite du poste ", "#DateLimiteAO#"},
         {"tarif du poste ", "#tarifAO#"},
         {"Lieu du poste ", "#LieuAO#"},
         {"Datedebut du poste ", "#DatedebutAO#"},
         {"Duree du poste ", "#DureeAO#"},
         {"Horaires du poste ", "#HorairesAO#"},
         {"NiveauEtude du poste ", "#NiveauEtudeAO#"},
         {"Diplome du poste ", "#DiplomeAO#"},
         {"Domaine du poste ", "#DomaineAO#"},
         {"Competences du poste ", "#CompetencesAO#"},
         {"TexteOriginal du poste ", "#TexteOriginalAO#"},
         {"Candidats du poste ", "#CandidatsAO#"},
         {"Remarques du poste ", "#RemarquesAO#"},
         {"Utilisateur du poste ", "#UtilisateurAO#"},
         {"Société destinataire", "#raisonsocialeAO#"},
         {"Site Internet Soc AO", "#sitewebAO#"},
         {"Contract principal Soc AO", "#NomContactAO#"},
         {"Adresse 1 Soc AO", "#adresse1AO#"},
         {"Adresse 2 Soc AO", "#adresse2AO#"},
         {"Code postal Soc AO", "#cpAO#"},
         {"Ville Soc AO", "#villeAO#"},
         {"Pays Soc AO", "#paysAO#"},
         {"Email Soc AO", "#emailAO#"},
         {"Téléphone Soc AO", "#telephoneAO#"},
         {"Siret Soc AO", "#siretAO#"},
         {"Siren Soc AO", "#sirenAO#"},
         {"code Naf\tSoc AO", "#nafAO#"},
         {"Nom correspondant AO", "#NomCAO#"},
         {"Prénom correspondant AO", "#PrenomCAO#"},
         {"Titre correspondant AO", "#TitreCAO#"},
         {"Téléphone correspondant AO", "#TelephoneCAO#"},
         {"Mobile correspondant AO", "#MobileCAO#"},
         {"Email correspondant AO", "#EmailCAO#"},
         {"Fonction correspondant AO", "#FonctionCAO#"},
         {"Service Rattachement Corr. AO", "#ServiceCAO#"}}}},
  };
  // The families are added by hand afterwards because their codes are computed, and a Section
  // can't hold pointers to temporary texts. The blank row, heading and blank row that follow
  // repeat the layout of lignes, which Filtrer depends on.
  QStringList l = lignes(sections);
  // The referential families, each coded by its name without blanks.
  l << QString() << QStringLiteral("\tDONNEES CROISEES") << QString();
  for (const char *f : kFamilles) {
    const QString nom = QString::fromUtf8(f);
    // "Niveau anglais" gives #Niveauanglais#. Accents, apostrophes and commas stay in the code, so
    // renaming a family also changes its code.
    QString code = nom;
    code.remove(QLatin1Char(' '));
    l << ligneCode(nom, QLatin1Char('#') + code + QLatin1Char('#'));
  }
  return l;
}

QStringList construireCourte() {
  // A separate group, so a blank row sets it off from the recipient's rows. The "code Naf" row
  // carries #naf# here and #ape# in the complete list.
  std::vector<Code> societe = {
      {"Société destinataire", "#raisonsociale#"}, {"siret", "#siret#"}, {"code Naf", "#naf#"}};
  // Read with the same index as kLibFree, so the two arrays must keep the same order and the loop
  // bound must follow their length.
  static const char *const kFree[] = {"#free1#", "#free2#", "#free3#",
                                      "#free4#", "#free5#", "#free6#"};
  static const char *const kLibFree[] = {"Champ personnalisable 1", "Champ personnalisable 2",
                                         "Champ personnalisable 3", "Champ personnalisable 4",
                                         "Champ personnalisable 5", "Champ personnalisable 6"};
  for (int i = 0; i < 6; ++i) societe.push_back({kLibFree[i], kFree[i]});
  const std::vector<Section> sections = {
      {"MISE EN PAGE",
       {{{"Saut de page (à l'édition)", "#-SautDePage-#"}, {"Date du jour", "#date#"}}}},
      {"DESTINATAIRE ET CONTACT", {kDestinataire, societe}},
      {"MES COORDONNEES", {kMesCoordonnees}},
      {"EVENEMENTS - RDV", {kEvenements}},
      {"ELEMENTS FINANCIERS", {kFinance}},
      {"ORGANIGRAMME",
       {{{"Direction", "#Direction#"},
         {"Secretariat", "#Secretariat#"},
         {"Comptabilité", "#Comptabilite#"},
         {"Informatique", "#Informatique#"},
         {"Ressources humaines", "#Ressourceshumaines#"},
         {"Commercial", "#Commercial#"},
         {"Juridique", "#Juridique#"},
         {"Exploitation", "#Exploitation#"},
         {"Approvisionnement", "#Approvisionnement#"}}}}};
  return lignes(sections);
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid and later
// calls cost nothing. C++ makes this first construction thread-safe. Since it waits for a call,
// the constants above are ready once main has started.
const QStringList &ListeComplete() {
  static const QStringList l = construireComplete();
  return l;
}

// Built and kept in the same way as the complete list, independently of it.
const QStringList &ListeCourte() {
  static const QStringList l = construireCourte();
  return l;
}

bool EstRecrutement(const QString &ligne) {
  // Capitals matter: "Mobilite du candidat" is not caught by its label but by its code,
  // #MobiliteCV#. The whole row is searched, so a new label or code containing "AO" or "CV" in
  // capitals is hidden too when recruitment is off.
  for (const char *mot : {"CV", "CANDIDAT", "POURVOIR", "CROISEES", "AO"})
    if (ligne.contains(QLatin1String(mot), Qt::CaseSensitive)) return true;
  return false;
}

QStringList Filtrer(const QStringList &complete, const QString &recherche, bool recrutementActif) {
  // Both sides are put in lower case, so the search ignores case. An empty search is contained in
  // every row and keeps all the permitted ones.
  const QString cherche = recherche.toLower();
  QStringList l;
  // One row read past the end: the list closes with a blank row.
  for (qsizetype i = 0; i <= complete.size(); ++i) {
    const QString ligne = i < complete.size() ? complete.at(i) : QString();
    // Headings and blank rows skip both tests, as it is not yet known whether a row below them
    // will be kept.
    if (ligne.isEmpty() || ligne.startsWith(QLatin1Char('\t'))) {
      l << ligne;
      continue;
    }
    const bool permise = recrutementActif || !EstRecrutement(ligne);
    // The code is searched along with the label, so typing "#cp" finds the postal code row.
    if (permise && ligne.toLower().contains(cherche)) l << ligne;
  }
  // A heading followed by two blank rows kept nothing: it goes with them.
  for (qsizetype i = l.size() - 2; i >= 1; --i) {
    // Here i is the first of two blank rows and i - 1 the heading. Take heading A, blank, row,
    // blank, heading B, blank, blank: at i = 5 the last three go, leaving A, blank, row, blank.
    // Going backwards, a removal shifts only rows already examined. An empty input gives a single
    // blank row and the loop does not run.
    if (i + 1 < l.size() && l.at(i).isEmpty() && l.at(i + 1).isEmpty()) {
      l.remove(i - 1, 3);
      // With the loop's own step this moves i back by three, to the row just before the blank that
      // preceded the removed heading, so an emptied section above is caught in turn.
      i -= 2;
    }
  }
  return l;
}

QString CodeAInserer(const QString &ligne) {
  // No label contains a #, so the first one starts the code. The "Mon nom" row gives "#monnom# ",
  // with a blank so that text typed next does not touch the code. Headings and blank rows have no
  // # and give an empty text, which means nothing to insert.
  const qsizetype p = ligne.indexOf(QLatin1Char('#'));
  if (p < 0) return QString();
  return ligne.mid(p) + QLatin1Char(' ');
}

}  // namespace VariablesModele
