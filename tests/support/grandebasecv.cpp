// The candidates' trades and CV texts of the big base.
#include <numeric>

#include "support/grandebasetextes.h"

namespace GrandeBase::Textes {

namespace {

// A trade: its job titles, sectors, skills (each "word:percent of the trade's CVs that name
// it"), the sentences of its jobs, its diplomas and the range of study levels.
struct Famille {
  // A relative weight, not a percentage: tirerFamille adds the column up itself, so a trade can be
  // added or reweighted without touching the others. The weights here sum to 104, so the first
  // trade, with 22, covers 22 of the 104 values that can be drawn.
  int poids;
  // The text fields from here to the diplomas are UTF-8 strings whose entries are parted by
  // semicolons, cut up by liste. An entry therefore can't hold a semicolon, and one left at the
  // end would add an empty entry that could be drawn.
  const char *fonctions;
  const char *secteurs;
  // The percentages are independent chances, so they need not sum to 100. A trade needs at least
  // two different skills here, because tirerCompetences keeps drawing until it has two.
  const char *competences;
  const char *taches;
  const char *diplomes;
  // The level is also used as a number of years: TirerProfil takes it off the age to get the
  // experience, and off the diploma year to get the year of the baccalaureate.
  int niveauMin, niveauMax;
};

// The position in this table is what TirerProfil stores in ProfilCV::famille, so inserting or
// moving a trade changes the index stored for those after it.
const Famille kFamilles[] = {
    {22,
     "Développeur Java;Développeur Java J2EE;Développeur web;Développeur .NET;Ingénieur d'études "
     "et développement;Chef de projet informatique;Administrateur systèmes et réseaux;Technicien "
     "support;Data scientist;Architecte logiciel;Testeur QA;Développeur PHP;Ingénieur DevOps",
     "Informatique;Télécoms;Banque;Conseil;Assurance",
     "Java:45;SQL:55;JavaScript:35;Python:25;C++:12;PHP:15;Linux:35;Git:40;Spring:20;Docker:15;"
     "Oracle:15;SAP:6;.NET:12;C#:12;HTML:30;CSS:25;méthodes agiles:30;Scrum:20;UML:15;Excel:15;"
     "Jenkins:10;Angular:12;React:10;PostgreSQL:12;Kubernetes:6",
     "développement de nouvelles fonctionnalités;maintenance corrective et évolutive;rédaction "
     "des spécifications techniques;tests unitaires et d'intégration;mise en production et suivi "
     "des incidents;participation aux cérémonies agiles;optimisation des performances de la base "
     "de données;encadrement d'une équipe de trois développeurs;support aux utilisateurs",
     "Master Informatique;Diplôme d'ingénieur en informatique;BTS SIO;DUT Informatique;Licence "
     "professionnelle Développement web;Master MIAGE",
     2, 5},
    {12,
     "Comptable;Assistante comptable;Contrôleur de gestion;Chef comptable;Directeur administratif "
     "et financier;Trésorier;Auditeur financier;Comptable fournisseurs",
     "Banque;Audit;Industrie;Commerce;Assurance",
     "Excel:80;SAP:20;Sage:40;Cegid:15;comptabilité générale:70;fiscalité:30;paie:20;"
     "consolidation:15;IFRS:10;rapprochements bancaires:40;clôtures mensuelles:35;SQL:4;"
     "contrôle de gestion:25",
     "tenue de la comptabilité générale;saisie des factures fournisseurs;rapprochements "
     "bancaires;préparation des déclarations de TVA;clôtures mensuelles et annuelles;élaboration "
     "du budget et suivi des écarts;relations avec les commissaires aux comptes;reporting "
     "mensuel à la direction",
     "DCG;DSCG;BTS Comptabilité et gestion;Master CCA;DUT GEA;Master Finance", 2, 5},
    {16,
     "Commercial;Ingénieur commercial;Chargé d'affaires;Attaché commercial;Responsable grands "
     "comptes;Technico-commercial;Vendeuse;Chef de rayon;Directeur de magasin;Commerciale "
     "sédentaire",
     "Commerce;Distribution;Industrie;Informatique;Immobilier",
     "prospection:70;négociation:70;Excel:40;CRM:30;Salesforce:10;B2B:40;fidélisation:30;"
     "gestion de portefeuille:35;management:20;merchandising:10;SAP:5;anglais commercial:15",
     "prospection de nouveaux clients;développement d'un portefeuille de 150 comptes;"
     "négociation des contrats annuels;suivi du chiffre d'affaires et des marges;animation "
     "d'une équipe de vente;participation aux salons professionnels;réponse aux appels "
     "d'offres;fidélisation de la clientèle",
     "BTS NDRC;BTS MUC;Bachelor commerce;Master Marketing et vente;DUT Techniques de "
     "commercialisation;École de commerce",
     1, 5},
    {6,
     "Chargée de recrutement;Responsable des ressources humaines;Gestionnaire paie;Assistante "
     "RH;Responsable formation",
     "Ressources humaines;Conseil;Industrie;Distribution",
     "recrutement:70;paie:40;droit social:40;Excel:50;SIRH:20;entretiens annuels:30;gestion des "
     "compétences:25;formation:30;relations sociales:20",
     "pilotage des recrutements;sourcing sur les jobboards;conduite des entretiens;gestion "
     "de la paie de 300 salariés;préparation du plan de formation;relations avec les "
     "représentants du personnel;administration du personnel",
     "Master RH;Licence professionnelle RH;BTS Assistant de gestion;Master Droit social", 2, 5},
    {10,
     "Cariste;Magasinier;Responsable logistique;Préparateur de commandes;Chauffeur poids lourd;"
     "Approvisionneur;Agent de quai",
     "Logistique;Transport;Distribution;Industrie",
     "CACES:50;gestion des stocks:60;WMS:20;SAP:15;Excel:30;inventaires:40;permis C:20;"
     "supply chain:15;lean:8",
     "réception et contrôle des marchandises;préparation des commandes;gestion des stocks et "
     "inventaires;chargement des camions;organisation des tournées;suivi des indicateurs de "
     "performance;encadrement de l'équipe de nuit",
     "CAP Logistique;Bac pro Logistique;BTS Transport;Master Supply chain;Titre professionnel "
     "cariste",
     0, 4},
    {8,
     "Conducteur de travaux;Chef de chantier;Électricien;Plombier chauffagiste;Maçon;Dessinateur "
     "projeteur;Technicien bureau d'études",
     "BTP;Immobilier;Industrie;Energie",
     "AutoCAD:30;lecture de plans:60;habilitation électrique:30;métrés:30;gestion de chantier:40;"
     "Revit:10;sécurité:40;Excel:20",
     "suivi des chantiers de gros œuvre;encadrement des équipes et des sous-traitants;"
     "établissement des devis et métrés;contrôle de la qualité des ouvrages;installation "
     "électrique tertiaire;réalisation des plans d'exécution",
     "CAP Électricien;BTS Bâtiment;DUT Génie civil;Diplôme d'ingénieur BTP;Bac pro "
     "Technicien du bâtiment",
     0, 5},
    {6, "Infirmière;Aide-soignante;Pharmacien;Secrétaire médicale;Préparatrice en pharmacie",
     "Santé;Pharmacie",
     "soins:60;accueil des patients:50;Excel:10;gestion des dossiers médicaux:40;hygiène:50",
     "prise en charge des patients;préparation et distribution des traitements;tenue des "
     "dossiers de soins;accueil et orientation des patients;gestion des rendez-vous",
     "Diplôme d'État d'infirmier;Diplôme d'État d'aide-soignant;Doctorat en pharmacie;BP "
     "Préparateur en pharmacie",
     0, 5},
    {6, "Cuisinier;Serveur;Réceptionniste;Chef de partie;Commis de cuisine;Gouvernante",
     "Hôtellerie;Restauration;Tourisme",
     "HACCP:50;service en salle:40;anglais:30;Opera:10;gestion des réservations:30",
     "préparation des plats du jour;service du midi et du soir;accueil des clients de "
     "l'hôtel;gestion des réservations;respect des normes d'hygiène",
     "CAP Cuisine;Bac pro Hôtellerie;BTS Tourisme;BTS Hôtellerie-restauration", 0, 3},
    {8,
     "Technicien de maintenance;Opérateur de production;Responsable qualité;Ingénieur méthodes;"
     "Soudeur;Mécanicien;Technicien qualité",
     "Industrie;Automobile;Aéronautique;Agroalimentaire;Chimie",
     "ISO 9001:30;lean:25;AutoCAD:15;SolidWorks:15;automatisme:25;maintenance préventive:40;"
     "soudure:15;Excel:30;SAP:10;AMDEC:15",
     "maintenance préventive et curative des lignes;amélioration continue et chantiers lean;"
     "rédaction des gammes de fabrication;suivi des non-conformités;audits qualité internes;"
     "réglage des machines",
     "Bac pro MEI;BTS Maintenance des systèmes;DUT GMP;Diplôme d'ingénieur Mécanique;Master "
     "Qualité",
     0, 5},
    {6,
     "Assistante de direction;Secrétaire;Agent d'accueil;Standardiste;Assistante "
     "administrative",
     "Administration;Commerce;Juridique;Conseil",
     "Word:70;Excel:60;PowerPoint:40;Outlook:30;accueil:40;gestion d'agenda:40;classement:30",
     "gestion de l'agenda du directeur;organisation des déplacements;accueil téléphonique et "
     "physique;rédaction des comptes rendus;suivi des dossiers administratifs",
     "BTS Assistant de manager;Bac pro Gestion-administration;Licence AES;BTS Support à "
     "l'action managériale",
     1, 3},
    {4, "Chargé de communication;Chef de produit;Graphiste;Community manager;Webdesigner",
     "Communication;Marketing;Commerce",
     "Photoshop:40;InDesign:30;réseaux sociaux:50;SEO:25;Illustrator:30;WordPress:20;"
     "Excel:20;Google Analytics:20",
     "conception des supports de communication;animation des réseaux sociaux;suivi des "
     "campagnes de publicité;rédaction des contenus du site;organisation des événements",
     "Master Communication;BTS Communication;Licence Information-communication;Diplôme "
     "d'école de graphisme",
     2, 5}};

// Schools are drawn without looking at the trade or the diploma, so any of them can appear beside
// any diploma.
const char *const kEcoles[] = {"Université de Lyon",
                               "Université Paris-Saclay",
                               "Université de Bordeaux",
                               "Université de Lille",
                               "IUT de Nantes",
                               "Lycée Jean Moulin",
                               "Université de Toulouse",
                               "INSA Lyon",
                               "CNAM",
                               "Université de Strasbourg",
                               "AFPA",
                               "IUT de Grenoble"};
const char *const kLangues[] = {"Espagnol", "Allemand", "Italien", "Arabe", "Portugais", "Chinois"};
// One scale serves both English and the second foreign language, so an entry must read well after
// any language name and a colon.
const char *const kNiveauxLangue[] = {
    "courant",  "lu, écrit, parlé",   "notions",    "bilingue", "professionnel",
    "scolaire", "intermédiaire (B1)", "avancé (C1)"};
const char *const kLoisirs[] = {
    "course à pied",       "lecture", "voyages",      "football", "musique",
    "randonnée",           "cuisine", "photographie", "natation", "théâtre",
    "bénévolat associatif"};

// Cuts a table string into its entries. The cut happens again at every call, which is why
// TirerProfil keeps the lists it uses several times in local variables.
QStringList liste(const char *t) {
  return QString::fromUtf8(t).split(u';');
}

// Returns a reference into the list, not a copy. When the list is a temporary, as in
// TirerFonctionOffre, the text has to be copied or cut within the same expression, since the
// reference dies with the list. The list must not be empty, as there would be no valid index to
// draw.
template <class T>
const QString &element(Hasard &h, const T &l) {
  return l.at(qsizetype(h.sous(quint32(l.size()))));
}

// Draws a number below the sum of the weights and walks the table, taking off each weight until
// the rest falls inside one. With 30 drawn, the first trade (22) leaves 8, which is below the 12
// of the second, so index 1 is returned. The reference points into the static table and stays
// valid.
const Famille &tirerFamille(Hasard &h, int *indice) {
  int total = 0;
  for (const Famille &f : kFamilles) total += f.poids;
  int x = int(h.sous(quint32(total)));
  for (int i = 0; i < int(std::size(kFamilles)); ++i) {
    if (x < kFamilles[i].poids) {
      *indice = i;
      return kFamilles[i];
    }
    x -= kFamilles[i].poids;
  }
  *indice = 0;
  // Reached only if the number drawn were not below the total; the index is set as well, so the
  // caller never reads an unset one.
  return kFamilles[0];
}

// The skills a CV of this trade names, each by its frequency; at least two.
QStringList tirerCompetences(Hasard &h, const Famille &f) {
  // Two lists are built in one pass: the skills kept by their own chance, and the complete list,
  // which serves as the reserve for topping up a CV that got too few.
  QStringList res, toutes;
  for (const QString &c : liste(f.competences)) {
    // The last colon is the separator, so a skill whose own name held a colon would still be split
    // in the right place.
    const qsizetype deux = c.lastIndexOf(u':');
    const QString mot = c.left(deux);
    toutes << mot;
    // A draw from 0 to 99 is compared with the percentage: for "Java:45" the values 0 to 44 keep
    // the skill and 45 to 99 drop it.
    if (h.sous(100u) < quint32(c.mid(deux + 1).toInt())) res << mot;
  }
  // Tops up with random skills from the whole list, passing over those already kept. The skills
  // kept in the first pass stay in table order and the added ones come after them. TirerProfil
  // relies on the minimum of two to name a pair of different skills under a job.
  while (res.size() < 2) {
    const QString &m = element(h, toutes);
    if (!res.contains(m)) res << m;
  }
  return res;
}

}  // namespace

// Builds the sections in a fixed order because later ones depend on earlier draws: the trade gives
// the lists, the level and age give the experience, and the experience gives the title, the
// diploma year and the months to fill with jobs. The length is a target in characters that only
// the job section adapts to; the other sections are written whatever it is. Adding, removing or
// moving a draw shifts the values taken from the generator by those after it.
ProfilCV TirerProfil(Hasard &h, const QDate &aujourdhui, int age, int longueur) {
  ProfilCV p;
  const Famille &f = tirerFamille(h, &p.famille);
  const QStringList fonctions = liste(f.fonctions), secteurs = liste(f.secteurs),
                    taches = liste(f.taches), diplomes = liste(f.diplomes);
  p.fonction = element(h, fonctions);
  p.secteur = element(h, secteurs);
  // The second sector is drawn from the same list as the first and can come out equal to it; it is
  // then cleared, so a CV never names one sector twice.
  if (h.chance(0.3)) p.secteur2 = element(h, secteurs);
  if (p.secteur2 == p.secteur) p.secteur2.clear();
  p.niveau = h.entre(f.niveauMin, f.niveauMax);
  // Counts the working years after the age of 20, the years of study and a gap of 0 to 3 years. At
  // 35, with level 5 and a gap of 2, that gives 8 years. At 22 with level 5 the result is negative
  // and becomes 0, which yields the beginner's title below.
  p.experienceAns = qBound(0, age - 20 - p.niveau - h.entre(0, 3), 40);
  const QStringList comp = tirerCompetences(h, f);
  p.titre = p.fonction + (p.experienceAns > 0
                              ? QStringLiteral(" - %1 ans d'expérience").arg(p.experienceAns)
                              : QStringLiteral(" - débutant"));
  p.competences = QStringLiteral("Compétences techniques : ") + comp.join(QStringLiteral(", ")) +
                  QStringLiteral(
                      ".\r\nSavoir-être : rigueur, autonomie, sens du travail en "
                      "équipe, esprit d'initiative.");

  const QString diplome = element(h, diplomes);
  // The diploma lies 0 to 2 years before the start of the experience. With today in 2020, 8 years
  // of experience and a draw of 1, it is dated 2011.
  const int anneeDiplome = aujourdhui.year() - p.experienceAns - h.entre(0, 2);
  p.formation = QStringLiteral("%1 : %2 - %3\r\n")
                    .arg(anneeDiplome)
                    .arg(diplome, QString::fromUtf8(h.parmi(kEcoles)));
  // The second chance is drawn only when the first fails, so the shares are one half, one quarter
  // and one quarter.
  const QString bac = h.chance(0.5)   ? QStringLiteral("S")
                      : h.chance(0.5) ? QStringLiteral("ES")
                                      : QStringLiteral("STG");
  // The baccalaureate comes one year more than the level before the diploma, so it is always the
  // earlier of the two: a diploma of 2011 at level 5 gives 2005.
  p.formation +=
      QStringLiteral("%1 : Baccalauréat %2\r\n").arg(anneeDiplome - qMax(0, p.niveau) - 1).arg(bac);

  QStringList langues;
  if (h.chance(0.72))
    langues << QStringLiteral("Anglais : ") + QString::fromUtf8(h.parmi(kNiveauxLangue));
  if (h.chance(0.35)) {
    // The language is drawn in a statement of its own, before its level, so that the order of the
    // two draws is fixed.
    const QString langue = QString::fromUtf8(h.parmi(kLangues));
    langues << langue + QStringLiteral(" : ") + QString::fromUtf8(h.parmi(kNiveauxLangue));
  }
  // Added without a draw, so the section is never empty, even when both foreign languages are left
  // out.
  langues << QStringLiteral("Français : langue maternelle");
  p.langues = langues.join(QStringLiteral("\r\n"));

  p.objectifs = QStringLiteral("Recherche un poste de ") + p.fonction +
                (h.chance(0.7) ? QStringLiteral(" en CDI") : QStringLiteral(" en mission")) +
                QStringLiteral(", avec des responsabilités dans le secteur ") + p.secteur +
                QLatin1Char('.');
  p.divers = h.chance(0.6) ? QStringLiteral("Permis B, véhiculé. ") : QString();
  const int loisir = int(h.sous(quint32(std::size(kLoisirs))));
  // Steps 1 to 10 places on from the first hobby and wraps round the 11 entries, so the second can
  // never be the same one. From index 8 with a draw of 4, 8 + 1 + 4 = 13 wraps to 2.
  const int autre =
      (loisir + 1 + int(h.sous(quint32(std::size(kLoisirs) - 1)))) % int(std::size(kLoisirs));
  p.divers += QStringLiteral("Centres d'intérêt : ") + QString::fromUtf8(kLoisirs[loisir]) +
              QStringLiteral(", ") + QString::fromUtf8(kLoisirs[autre]) + QLatin1Char('.');
  p.references = h.chance(0.7) ? QStringLiteral("Références sur demande.") : QString();

  // Jobs from the newest back, until the sections reach the length asked: the years of
  // experience split between them, then internships before.
  const qsizetype fixe = p.titre.size() + p.competences.size() + p.formation.size() +
                         p.langues.size() + p.objectifs.size() + p.divers.size() +
                         p.references.size();
  QString exp;
  // Starting on the first of the month keeps the month arithmetic exact: moving back from a 31st
  // could land on a shorter month and change the day.
  QDate fin(aujourdhui.year(), aujourdhui.month(), 1);
  int mois = p.experienceAns * 12;
  // The length is tested before a job is added, so the last one may go past the target. If the
  // other sections already reach it, no job is written at all, and after 12 entries the loop stops
  // even when the text is still short.
  for (int k = 0; k < 12 && fixe + exp.size() < longueur; ++k) {
    const bool stage = mois <= 0;
    // The last real job takes whatever months are left. With 96 months and draws of 50 and 60, the
    // jobs last 50 and 46 months; the entries after that are internships of 2 to 6 months.
    const int duree = stage ? h.entre(2, 6) : qMin(mois, h.entre(6, 60));
    mois -= duree;
    const QDate debut = fin.addMonths(-duree);
    const NomSociete employeur = TirerSociete(h);
    // The newest job carries the function named in the title, so that the two agree; older jobs
    // and internships draw theirs from the same trade.
    const QString poste = stage    ? QStringLiteral("Stage ") + element(h, fonctions)
                          : k == 0 ? p.fonction
                                   : element(h, fonctions);
    // Only the newest entry can be a job still held, and never an internship. The chance is tested
    // last, so no number is drawn for the other entries.
    const QString periode =
        k == 0 && !stage && h.chance(0.6)
            ? QStringLiteral("Depuis ") + debut.toString(u"MM/yyyy")
            : debut.toString(u"MM/yyyy") + QStringLiteral(" - ") + fin.toString(u"MM/yyyy");
    exp += periode + QStringLiteral(" : ") + poste + QStringLiteral(" chez ") + employeur.raison +
           QStringLiteral("\r\n");
    // Two to four different tasks.
    QList<int> ordre(taches.size());
    std::iota(ordre.begin(), ordre.end(), 0);
    const int n = qMin(int(taches.size()), h.entre(2, 4));
    for (int t = 0; t < n; ++t) {
      // A partial shuffle: place t is swapped with a place from t to the end, so the tasks already
      // written can't be drawn again. Stopping after n places is enough, since the rest of the
      // order is never read.
      std::swap(ordre[t], ordre[t + int(h.sous(quint32(taches.size() - t)))]);
      exp += QStringLiteral("- ") + taches.at(ordre.at(t)) + QStringLiteral("\r\n");
    }
    if (comp.size() > 1 && h.chance(0.5)) {
      // The second skill is the neighbour of the first, wrapping at the end: with five skills and
      // index 4, the pair is the last and the first. With two skills or more they always differ.
      const int c = int(h.sous(quint32(comp.size())));
      exp += QStringLiteral("Environnement : ") + comp.at(c) + QStringLiteral(", ") +
             comp.at((c + 1) % comp.size()) + QStringLiteral("\r\n");
    }
    // The next, older job ends in the month this one began, so the career has no gaps and no
    // overlaps.
    fin = debut;
  }
  p.experience = exp;
  return p;
}

// Draws a job offer from a single trade, so that title, sector, skills and diploma belong
// together. The four pointers are written without a test and must be valid. At most four skills
// are kept, and the cut to 100 characters comes after joining, so it may fall inside a word.
QString TirerFonctionOffre(Hasard &h, QString *secteur, QString *competences, QString *langues,
                           QString *diplome) {
  int indice = 0;
  const Famille &f = tirerFamille(h, &indice);
  *secteur = element(h, liste(f.secteurs));
  *competences = tirerCompetences(h, f).mid(0, 4).join(QStringLiteral(", ")).left(100);
  *langues = h.chance(0.6) ? QStringLiteral("Anglais") : QString();
  *diplome = element(h, liste(f.diplomes)).left(50);
  return element(h, liste(f.fonctions)).left(50);
}

QString TirerStatutCV(Hasard &h) {
  static const struct {
    const char *texte;
    int poids;
  } t[] = {{"Brouillon", 380},
           {"Brouillon - réponse annonce", 150},
           {"Brouillon - Cand. spontanées", 100},
           {"A contacter", 80},
           {"Contacté", 60},
           {"Entretien", 50},
           {"Présenté client", 30},
           {"Placé", 20},
           {"Salarié", 20},
           {"Vivier", 40},
           {"CV supprimés", 30},
           {"", 10},
           {nullptr, 10}};
  // The weights sum to 980, not 1000, so they are shares of that total: "Brouillon" with 380 takes
  // about 39 percent. A change to one row shifts the share of the others.
  int total = 0;
  for (const auto &p : t) total += p.poids;
  int x = int(h.sous(quint32(total)));
  for (const auto &p : t) {
    // The row without a text gives a null QString, a CV with no status at all.
    if (x < p.poids) return p.texte ? QString::fromUtf8(p.texte) : QString();
    x -= p.poids;
  }
  return QStringLiteral("Brouillon");
}

QString TirerOrigineCV(Hasard &h) {
  // "Local" stands twice in the list and so takes two of the nine places, a simple way to weight
  // it.
  static const char *const t[] = {"Local",           "E-mail Indeed", "E-mail Monster",
                                  "E-mail Apec",     "Copier/coller", "E-mail",
                                  "E-mail LinkedIn", "Local",         "E-mail Cadremploi"};
  return QString::fromUtf8(h.parmi(t));
}

QString TirerDisponibilite(Hasard &h) {
  static const char *const t[] = {"Immédiate", "1 mois", "2 mois", "3 mois", "A négocier", ""};
  return QString::fromUtf8(h.parmi(t));
}

QString TirerMobilite(Hasard &h) {
  static const char *const t[] = {"Régionale",      "Nationale", "Département",
                                  "Internationale", "Aucune",    ""};
  return QString::fromUtf8(h.parmi(t));
}

QString TirerNationalite(Hasard &h) {
  // Values below 0.85 give the French nationality without another draw; only the remaining 15
  // percent make a second one from the list.
  const double p = h.reel();
  if (p < 0.85) return QStringLiteral("Française");
  static const char *const t[] = {"Belge",       "Marocaine", "Portugaise", "Italienne",
                                  "Espagnole",   "Allemande", "Tunisienne", "Algérienne",
                                  "Sénégalaise", ""};
  return QString::fromUtf8(h.parmi(t));
}

}  // namespace GrandeBase::Textes
