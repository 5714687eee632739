#pragma once
// The build of the candidate tree (FormCV.InitListeCV), apart from any widget: the screen,
// the hidden "Auto" copy and the tests run it alike.
//
// The condition handed by the other screens (FormCV.Filtre) is a Filtre: a bare condition on
// table CV with its bound values, which each query of the build composes with its own.
//
// Every statement of a build keeps to the candidates the user may see (Visibilite::Candidats);
// a user whose candidates are restricted neither reads nor writes the shared cache file.
//
// Without a condition or a search, the build counts the candidates of every group, loads the
// groups whose count fits their share of 1,000 nodes and leaves the larger ones behind a
// placeholder ("s" + label, " 412 Contacts") until a click on it asks for that group
// (GroupeAOuvrir). That tree is kept in the cache file of its mode, which the next such build
// reads instead of the base. Under a condition, the groups and the number of candidates come
// from a count, the first 1,000 candidates are read in the tree's order and the rest of each
// group is read a page at a time when the user opens or scrolls to it (ChargerSuite).
#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <functional>

#include "candidates/arbrecv.h"
#include "candidates/groupescv.h"
#include "candidates/noeudscv.h"
#include "common/filtre.h"

namespace ArbreCV {

// The display options of the candidate menu (ticked or not); they start as at the screen's
// load each time the screen is loaded.
struct Affichage {
  bool cvSupprimes = false;   // "Afficher les CV supprimés"
  bool score = true;          // "Afficher les étoiles de Score"
  bool obsolescence = false;  // "Afficher l'obsolescence"
  bool majRecentes = false;   // "Surbrillance CV avec MAJ récentes"
};

// What the build reads and writes besides the tree: the form-level state of the candidate
// screen and the captions the build sets. The screen shows it after each build.
struct Etat {
  // --- read by the build
  int ModeTri = TriStatut;
  QString LegendeTri0 = QStringLiteral("Date");  // caption of option 0: the column
  Filtre filtre;                                 // FormCV.Filtre; empty: no condition
  QString RechercheCV;                           // quick-search text
  QString MotsEnGras;                            // words to score, separated by blanks
  QString Affectations;                          // " 12 45 " assigned to an offer
  QString AffectationsPressenties;               // " 7 12 " pre-selected for an offer
  Affichage affichage;
  QString GroupeAOuvrir;            // label of a deferred group to load; emptied by the build
  bool EcranVisible = false;        // the candidate screen is shown
  bool RechercheCVVisible = false;  // the CV search window is shown
  QString Competences;              // its keyword criterion

  // --- kept by the build
  QStringList GroupesDifferes;  // values of the groups left behind a placeholder
  QString SelectionCV;          // multiple selection: numbers each followed by a blank
  QStringList InfobullesCV = QStringList(201);          // hover cards by node index (0 to 200)
  QString listStatutscv;                                // statuses joined by CRLF
  QStringList MenuStatut{QStringLiteral("Brouillon")};  // captions of the status menu

  // --- captions
  QString NbContacts;                       // "412 CV", " 412 CV", "> 300 CV"
  QString NbTotalCV = QStringLiteral("0");  // the count of the first build
  qint64 CouleurLPage2 = 0x404040;          // 0x808080: no next page
  QString ToutAfficher = QStringLiteral("Candidats");
  bool ToutAfficherSouligne = false;
  QString CouleurRecherche;  // colour of the searched words on the CV page
  bool ListeVisible = true;
  int NoeudAMontrer = 0;  // index of the node to scroll into view, 0 for none
};

// "Erreur dans le filtre": the base refused the query of the candidates.
QString MessageErreurFiltre();

class Constructeur {
 public:
  enum class Issue {
    Construit,     // built from the base
    LuEnCache,     // read from the cache file
    SansDroit,     // the user may not consult candidates: nothing changed
    ErreurFiltre,  // the condition was refused: "Erreur dans le filtre", empty tree
    ErreurBase,    // a statement failed: the tree keeps what it holds
    Relancee,      // asked for again while running: the running build starts over
  };

  static constexpr int PremierePage = 1000;  // candidates read at once under a condition
  static constexpr int TaillePage = 500;     // then a page at a time
  // Other page sizes (tests).
  void definirPages(int premiere, int suite) {
    m_premierePage = premiere;
    m_taillePage = suite;
  }

  Constructeur(Etat &etat, Arbre &arbre);

  // What the window does at the build's fixed points (nothing without a window).
  struct Crochets {
    std::function<void()> laisserEvenements;  // pending window events run once (step 4)
    std::function<void()> masquerOutils;      // hide the term list and the refine panel
    std::function<void(bool)> sablier;        // hourglass pointer on / off
  };
  void definirCrochets(Crochets c) { m_crochets = std::move(c); }

  // The build. A call made while a build runs (from the events it lets run) makes the
  // running build start over with the inputs as they then are; it never interleaves.
  Issue InitListeCV();
  bool enCours() const { return m_enCours; }

  // Paging of a group whose candidates are not all in the tree (under a condition, or the
  // group opened from its placeholder): more can be read, in the tree's order.
  bool PeutChargerSuite(const Noeud *groupe) const;
  // Reads the next page of the group (`maximum` rows, a page by default) and adds it; the
  // number of nodes added.
  int ChargerSuite(Noeud *groupe, int maximum = 0);
  // Every candidate of group node `groupe` in the base (loaded or not), under the build's
  // condition; false when the node is no group the last build counted.
  bool ConditionGroupe(const Noeud *groupe, Filtre *condition) const;

  // A candidate another user wrote (data/changements.h) placed in the tree built: his node
  // recaptioned where it stands, or moved to the end of the group he now belongs to, or taken
  // away (deleted, out of the build's condition, or now in a group whose candidates the tree
  // does not hold); a new candidate joins his group the same way. False when no tree is built
  // (or a build runs: it reads him).
  bool PlacerCandidat(qint64 num);

  // Statements the last build ran (the cache read runs none).
  int requetes() const { return m_requetes; }
  bool cacheEcrit() const { return m_cacheEcrit; }

 private:
  struct Groupe {
    QString libelle;
    QList<QVariant> valeurs;  // grouped values as the count gave them
    qint64 nombre = 0;        // candidates counted
    qint64 caches = 0;        // of them, deleted ones the tree does not show
    qint64 lus = 0;           // rows read so far, in the tree's order
    Noeud *noeud = nullptr;
    bool differe = false;
  };

  Issue construire();
  Issue depuisCache(const QString &chemin);
  Issue depuisBase();
  bool phaseComptes();
  Issue candidatsSousCondition();
  bool candidatsDesGroupes();
  bool ouvrirGroupe(Groupe *g);
  // The recent-update marks of this build (read when their display is on).
  void chargerMisesAJour();
  Issue fin(bool depuisCacheSansGroupe);
  void racinesFichiers();
  void racinesInternet();
  void erreurBase(const QSqlQuery &q);

  // The groups and their counts under `condition`; with deleted candidates hidden and
  // `caches`, how many of each group are deleted (in the same statement).
  bool lireComptes(const Filtre &condition, bool caches);
  Groupe *groupeDeLibelle(const QString &libelle);
  Groupe *groupeDeLigne(const LigneCV &l);
  QString libelleDeLigne(const LigneCV &l);
  Noeud *creerNoeudGroupe(Groupe *g, bool phaseComptes);
  Noeud *creerGroupeLigne(Groupe *g);
  // Adds the candidates of a query; false when reading it failed.
  bool ajouterLignes(QSqlQuery &q);
  bool marquesCandidat(const LigneCV &l, int indexPrevu, NouveauNoeud *n);
  void noterStatut(const QString &libelle, int *indexMenu);
  QSqlQuery executer(const Filtre &requete);
  Filtre requeteCandidats(const Filtre &condition, int limite = -1, qint64 decalage = 0) const;
  void trace(const QString &etape, const QString &valeur = QString()) const;

  Etat &m_etat;
  Arbre &m_arbre;
  Crochets m_crochets;
  bool m_enCours = false;
  bool m_relancer = false;
  int m_requetes = 0;
  bool m_cacheEcrit = false;
  int m_premierePage = PremierePage;
  int m_taillePage = TaillePage;

  // One build's context, kept for the pages read after it.
  Regroupement m_regroupement{TriStatut, false, QString()};
  Filtre m_filtre;
  bool m_filtreActif = false;
  Filtre m_visibles;  // the candidates the user may see (Visibilite), taken by every statement
  Affichage m_affichage;
  QDate m_aujourdhui;
  QStringList m_mots;
  bool m_score = false;
  QString m_affectes, m_pressentis;
  ImagesAffectation m_images;  // read from the two lists above when they change
  MisesAJour m_misesAJour;
  bool m_avecMisesAJour = false;
  QList<Groupe> m_groupes;
  QHash<QString, int> m_parLibelle;  // folded label -> group
  QHash<const Noeud *, int> m_parNoeud;
  qint64 m_compte = 0;                  // candidates the tree stands for
  qint64 m_lignesRequete = 0;           // rows of the candidate query
  QHash<QString, QString> m_fonctions;  // job title -> its group label (mode 0, Fonction)
  // Job title -> its shortened form in a candidate's line, kept from one build to the next.
  static constexpr qsizetype kAbregesMax = 20000;
  QHash<QString, QString> m_abreges;
};

}  // namespace ArbreCV
