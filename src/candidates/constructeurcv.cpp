/*
 * Builds the tree of candidates, grouped by status, sector, department or another column, and
 * keeps it up to date afterwards. InitListeCV runs construire, which copies the state into members
 * and then fills the tree either from the cache file or from the database: counts per group first,
 * then candidate rows. Large groups stay behind a placeholder or are read page by page through
 * ChargerSuite. Later calls rely on the filter, grouping and group table left by the last build.
 * Tree changes in a build sit between debutLot and finLot, so an exit taken after debutLot has to
 * pass through one finLot.
 */
#include "candidates/constructeurcv.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <algorithm>

#include "candidates/cachecv.h"
#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "cvanalysis/modtamsrow.h"
#include "data/base.h"
#include "data/droits.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ArbreCV {

QString MessageErreurFiltre() {
  return QStringLiteral("Erreur dans le filtre");
}

namespace {

// A number as Basic's Str writes it: a blank before a number that is not negative.
QString Str(qint64 n) {
  // 12 gives " 12" and -3 gives "-3". The blank ends up in the placeholder texts, which is why
  // depuisCache trims them before reading their number.
  return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

// Counts are read back from captions such as NbContacts, so a change to how those captions begin
// also changes the tests that compare them with 500 or 300.
qint64 nombreDebut(const QString &legende) {
  return qint64(TraitementChaines::NombreEnTete(legende));
}

}  // namespace

Constructeur::Constructeur(Etat &etat, Arbre &arbre) : m_etat(etat), m_arbre(arbre) {}

void Constructeur::trace(const QString &etape, const QString &valeur) const {
  Systeme::LogDebug(QStringLiteral("InitListeCV"), etape, valeur);
}

// Counts the queries of the current build; InitListeCV sets the counter back to 0. A failed query
// comes back inactive, so callers test isActive before reading rows.
QSqlQuery Constructeur::executer(const Filtre &requete) {
  ++m_requetes;
  return Sql::executer(requete);
}

// --- the build ------------------------------------------------------------------------------

Constructeur::Issue Constructeur::InitListeCV() {
  // A call that arrives while a build runs, as the laisserEvenements hook can let happen, starts
  // no second build on the same tree. It leaves a request, and the outer call runs the build again
  // with the state as it then stands.
  if (m_enCours) {
    m_relancer = true;
    return Issue::Relancee;
  }
  Issue issue;
  do {
    // Cleared before each pass, so a request made during this pass is the one the loop condition
    // sees. Clearing it after construire would lose that request.
    m_relancer = false;
    m_enCours = true;
    m_requetes = 0;
    m_cacheEcrit = false;
    issue = construire();
    m_enCours = false;
    // Done here rather than in construire, so the wait cursor is taken off whatever way the build
    // ended, early returns included.
    if (m_crochets.sablier) m_crochets.sablier(false);
  } while (m_relancer);
  return issue;
}

Constructeur::Issue Constructeur::construire() {
  // 1. Right.
  m_etat.listStatutscv.clear();
  // The status list is already emptied at this point, but the tree and the selection are left as
  // they were.
  if (!Fonctionnel::Droit(13)) return Issue::SansDroit;

  // 4. Reset.
  m_etat.SelectionCV.clear();
  if (m_crochets.sablier) m_crochets.sablier(true);
  m_etat.RechercheCV.replace(QLatin1Char('\''), QLatin1Char('?'));
  if (m_crochets.masquerOutils) m_crochets.masquerOutils();
  if (m_crochets.laisserEvenements) {
    // Events run before the state is copied and before the tree is touched, so a build dropped
    // here leaves no half-made tree behind.
    m_crochets.laisserEvenements();
    if (m_relancer) return Issue::Relancee;  // started over with the new inputs
  }
  // Slots 0 to 200, indexed by the position a node takes in the tree. Positions start at 1, so
  // slot 0 stays empty; marquesCandidat checks the upper bound before writing.
  m_etat.InfobullesCV = QStringList(201);

  // The context of this build, kept for the pages read later.
  m_filtre = m_etat.filtre;
  // ChargerSuite, PlacerCandidat and ConditionGroupe work from these copies. Reading m_etat there
  // instead would mix a filter or grouping changed since the build with groups counted under the
  // old one.
  m_filtreActif = !m_filtre.estVide();
  m_visibles = Visibilite::Candidats();
  m_regroupement = Regroupement(m_etat.ModeTri, m_filtreActif, m_etat.LegendeTri0);
  m_affichage = m_etat.affichage;
  m_aujourdhui = Horloge::aujourdhui();
  m_mots = m_etat.MotsEnGras.split(QLatin1Char(' '));
  m_score = !m_etat.MotsEnGras.isEmpty() && m_affichage.score;
  // The image table depends on these two lists alone, so it is made again only when one of them
  // has changed since the last build.
  if (m_affectes != m_etat.Affectations || m_pressentis != m_etat.AffectationsPressenties) {
    m_affectes = m_etat.Affectations;
    m_pressentis = m_etat.AffectationsPressenties;
    m_images = ImagesAffectation(m_affectes, m_pressentis);
  }
  m_groupes.clear();
  m_parLibelle.clear();
  // Keys here are addresses of nodes of the previous tree. They must go before that tree is
  // emptied, or a new node given the same address could match an old group.
  m_parNoeud.clear();
  m_fonctions.clear();
  m_compte = 0;
  m_lignesRequete = 0;

  // 6. Cache.
  const QString chemin = CheminCache(m_etat.ModeTri);
  trace(QStringLiteral("Debut"), QStringLiteral("Start"));
  // The file, shared by every user, holds the tree with deleted candidates hidden and every
  // candidate seen: one who shows them, or whose candidates are restricted, builds his own.
  if (m_etat.RechercheCV.isEmpty() && !m_filtreActif && m_etat.ModeTri != TriChamp &&
      !m_affichage.cvSupprimes && m_visibles.estVide() && QFileInfo::exists(chemin))
    return depuisCache(chemin);
  trace(QStringLiteral("Après chargement cache, trie"), QStringLiteral("Start"));
  return depuisBase();
}

// Four exits besides fin: an unknown grouping column, failed counts, a refused filter and failed
// candidate queries. Each closes the batch opened here, the refused filter doing so inside
// candidatsSousCondition.
Constructeur::Issue Constructeur::depuisBase() {
  // 7. Clear.
  m_arbre.debutLot();
  m_etat.ListeVisible = false;
  m_arbre.vider();
  m_etat.GroupesDifferes.clear();
  // 8. Caption.
  const bool filtreOuRecherche = !m_etat.RechercheCV.isEmpty() || m_filtreActif;
  m_etat.ToutAfficher =
      filtreOuRecherche ? QStringLiteral("Tout afficher") : QStringLiteral("Candidats");
  m_etat.ToutAfficherSouligne = filtreOuRecherche;
  trace(QStringLiteral("Ouverture Base"));
  // Tested once the old tree is gone, so an unknown column leaves an empty, hidden list instead of
  // rows sorted under another grouping.
  if (!m_regroupement.valide()) {
    Systeme::LogError(QStringLiteral("InitListeCV"), 0,
                      QStringLiteral("Colonne de regroupement inconnue : ") + m_etat.LegendeTri0);
    m_arbre.finLot();
    return Issue::ErreurBase;
  }

  // A base made before the sector and department groupings had their indexes gets them.
  if (m_regroupement.mode() == TriSecteur)
    Schema::assurerIndexUneFois(QStringLiteral("CV"),
                                {QStringLiteral("Secteur1"), QStringLiteral("Nom")},
                                QStringLiteral("InitListeCV"));
  if (m_regroupement.mode() == TriDepartement)
    Schema::assurerIndexUneFois(QStringLiteral("CV"), {QStringLiteral("CP"), QStringLiteral("Nom")},
                                QStringLiteral("InitListeCV"));
  // 10. Groups, when neither a condition nor a search is set.
  if (!filtreOuRecherche) {
    if (!phaseComptes()) {  // the groups made so far stay, hidden
      m_arbre.finLot();
      return Issue::ErreurBase;
    }
    trace(QStringLiteral("FinDebut"));
  }
  trace(QStringLiteral("SuiteCat"));

  // 11-12. Candidates.
  if (m_filtreActif) {
    const Issue i = candidatsSousCondition();
    // A refused filter has already closed the batch and shown its message, so fin must not run
    // after it.
    if (i != Issue::Construit) return i;
  } else if (!candidatsDesGroupes()) {
    m_etat.ListeVisible = true;
    m_arbre.finLot();
    return Issue::ErreurBase;
  }
  return fin(false);
}

// --- the counts ------------------------------------------------------------------------------

bool Constructeur::lireComptes(const Filtre &condition, bool caches) {
  // Hidden deleted candidates are neither counted nor promised by a placeholder: by status,
  // theirs is a group of its own; otherwise each group's share comes with the counts.
  caches = caches && !m_affichage.cvSupprimes;
  // By status no third column is asked for, since the label itself tells which group is the
  // deleted one. Under the other groupings column 2 marks the rows that give the hidden share.
  const bool parStatut = m_regroupement.mode() == TriStatut;
  const Filtre requete =
      m_regroupement.requeteComptes(condition.et(m_visibles), caches && !parStatut);
  trace(QStringLiteral("sqlQuery"), requete.sql());
  QSqlQuery q = executer(requete);
  if (!q.isActive()) {
    erreurBase(q);
    return false;
  }
  int lignes = 0;
  // Held back until the loop ends because the query may return a hidden share before the row that
  // creates its group.
  QList<std::pair<QString, qint64>> supprimes;  // after the groups they belong to
  while (q.next()) {
    ++lignes;
    const QVariant tri = q.value(0);
    const qint64 nombre = q.value(1).toLongLong();
    const ValeurGroupe v = m_regroupement.valeurComptes(tri);
    QString libelle;
    if (m_regroupement.mode() == TriChamp &&
        m_regroupement.colonne() == QLatin1String("Fonction")) {
      // Labels of this column are kept by raw text and shared with libelleDeLigne, so a value met
      // in both the counts and the rows is worked out once per build.
      auto it = m_fonctions.constFind(v.texte);
      if (it == m_fonctions.constEnd()) it = m_fonctions.insert(v.texte, m_regroupement.libelle(v));
      libelle = it.value();
    } else {
      libelle = m_regroupement.libelle(v);
    }
    if (caches && !parStatut && q.value(2).toInt() == 1) {
      supprimes.append({libelle, nombre});
      continue;
    }
    // Raw values whose labels fold to the same text share one group: two values counted 3 and 4
    // under one label make a group of 7 holding both values.
    Groupe *g = groupeDeLibelle(libelle);
    if (!g) {
      Groupe n;
      n.libelle = libelle;
      m_groupes.append(n);
      m_parLibelle.insert(Replier(libelle), int(m_groupes.size()) - 1);
      g = &m_groupes.last();
    }
    // The raw value is kept beside the label because conditionValeurs builds the SQL condition
    // from it; the label alone could not select the rows again.
    g->valeurs.append(tri);
    g->nombre += nombre;
    // By status the whole group is hidden, so nombre - caches comes to 0 and the group adds
    // nothing to the total.
    if (caches && parStatut && EstStatutSupprime(libelle)) g->caches = g->nombre;
  }
  // A group of 10 with shares of 3 and 1 gets caches = 4 and shows 6. The cap at nombre keeps the
  // difference from going below zero, and a share whose label has no group is dropped.
  for (const auto &[libelle, nombre] : std::as_const(supprimes))
    if (Groupe *g = groupeDeLibelle(libelle)) g->caches = qMin(g->nombre, g->caches + nombre);
  trace(QStringLiteral("sqlQuery result"), QString::number(lignes));
  return true;
}

// The pointer goes into m_groupes and is good only until the next append. Code that may add groups
// in between keeps the index instead.
Constructeur::Groupe *Constructeur::groupeDeLibelle(const QString &libelle) {
  const auto it = m_parLibelle.constFind(Replier(libelle));
  return it == m_parLibelle.constEnd() ? nullptr : &m_groupes[it.value()];
}

// Writes over the menu entry at the index or appends past the end, then moves the index on.
// Starting at 0 with a one-entry menu, the first status replaces that entry and the next ones are
// appended.
void Constructeur::noterStatut(const QString &libelle, int *indexMenu) {
  if (*indexMenu >= m_etat.MenuStatut.size())
    m_etat.MenuStatut.append(libelle);
  else
    m_etat.MenuStatut[*indexMenu] = libelle;
  ++*indexMenu;
  if (!m_etat.listStatutscv.isEmpty()) m_etat.listStatutscv += QStringLiteral("\r\n");
  m_etat.listStatutscv += libelle;
}

// Makes a node for each counted group and decides which groups are read now and which wait behind
// a placeholder. No candidate is read here.
bool Constructeur::phaseComptes() {
  if (!lireComptes(Filtre(), true)) return false;
  trace(QStringLiteral("sqlQuery debut boucle"));
  // The share allowed to a group depends on how many groups there are, so the counts must be
  // complete before it is worked out.
  const int budget = Budget(int(m_groupes.size()));
  const QString &ouvrir = m_etat.GroupeAOuvrir;
  // 99 switches noterStatut off: the statuses are noted only when the menu holds its single
  // starting entry, and for 99 labels at most.
  int indexMenu = m_etat.MenuStatut.size() == 1 ? 0 : 99;
  for (Groupe &g : m_groupes) {
    Noeud *n = creerNoeudGroupe(&g, true);
    // GroupeAOuvrir may hold either the group's label or the text of one of its raw values, since
    // GroupesDifferes hands out the latter. Both forms are compared, here and in
    // candidatsDesGroupes.
    bool demande = !ouvrir.isEmpty() && g.libelle == ouvrir;
    for (const QVariant &v : g.valeurs)
      if (!ouvrir.isEmpty() && !v.isNull() && TexteValeur(v) == ouvrir) demande = true;
    // The test uses the full count, while the text leaves the hidden candidates out. With a budget
    // of 100, a group of 125 with 5 hidden is put off and reads " 120 Contacts". The key, "s" and
    // the label, is what ouvrirGroupe removes and PlacerCandidat looks for.
    if (g.nombre > budget && !demande) {
      g.differe = true;
      for (const QVariant &v : g.valeurs) m_etat.GroupesDifferes << TexteValeur(v);
      if (n)
        m_arbre.ajouter(n, QLatin1Char('s') + g.libelle,
                        Str(g.nombre - g.caches) + QStringLiteral(" Contacts"));
    }
    m_compte += g.nombre - g.caches;
    if (m_regroupement.mode() == TriStatut && indexMenu < 99 && !EstStatutSupprime(g.libelle))
      noterStatut(g.libelle, &indexMenu);
  }
  trace(QStringLiteral("sqlQuery fin boucle"));
  return true;
}

// g must point into m_groupes, because its index is taken from its address at the end. comptes is
// true for groups made from the counts, which stay folded and get their status colours, and false
// for groups made while rows are read, which open at once.
Noeud *Constructeur::creerNoeudGroupe(Groupe *g, bool comptes) {
  Noeud *parent = nullptr;
  QString racine;
  // Some status labels hang under a common root node. The first of them creates the root and the
  // next ones find it by its key; other groups keep a null parent and sit at the top level.
  if (m_regroupement.mode() == TriStatut && RacineBrouillon(g->libelle, &racine)) {
    parent = m_arbre.noeud(racine);
    if (!parent) {
      parent = m_arbre.ajouter(nullptr, racine, racine, ImageGroupe);
      if (parent) {
        parent->couleur = CouleurGroupe;
        if (!comptes) parent->deplie = true;
      }
    }
  }
  // The label is the node's key, so a node that already exists is reused with its colours and
  // folding untouched.
  Noeud *n = m_arbre.noeud(g->libelle);
  if (!n) {
    n = m_arbre.ajouter(parent, g->libelle, g->libelle, ImageGroupe);
    if (n) {
      if (comptes) {
        n->couleur = EstStatutSupprime(g->libelle) ? CouleurSupprime : CouleurGroupe;
        // Comes after the general colour so that it wins over it.
        if (g->libelle.toUpper().contains(QLatin1String("SALARI"))) {
          n->couleur = CouleurSalarie;
          n->image = ImageSalarie;
        }
      } else {
        n->couleur = CouleurGroupe;
        n->deplie = true;
      }
    }
  }
  g->noeud = n;
  if (n) m_parNoeud.insert(n, int(g - m_groupes.data()));
  return n;
}

// --- the candidates ------------------------------------------------------------------------

Filtre Constructeur::requeteCandidats(const Filtre &condition, int limite, qint64 decalage) const {
  // Both the reading by groups and the reading by number go through here, so rows have the same
  // columns and LecteurLignes can read any of them.
  const QString debut = QStringLiteral("SELECT ") + ColonnesCandidats(m_regroupement, m_score) +
                        QStringLiteral(" FROM CV");
  QString finRequete = QStringLiteral("ORDER BY ") + m_regroupement.ordreCandidats();
  // A negative limit means no limit, and the offset is then ignored.
  if (limite >= 0) finRequete += Sql::limite(limite, int(decalage));
  // The visibility condition is added here, so callers pass just their own condition and cannot
  // forget it.
  return Sql::avecCondition(debut, condition.et(m_visibles), finRequete);
}

// Brings one candidate's node in line with the database without a new build: the node is changed
// in place, moved, added or removed. False means nothing was tried or the query failed; true
// covers the case where the candidate no longer belongs in the tree.
bool Constructeur::PlacerCandidat(qint64 num) {
  if (m_enCours || m_arbre.nombre() == 0 || num <= 0) return false;
  const QString cle = QLatin1Char('s') + QString::number(num);
  Filtre condition(QStringLiteral("CV.Num = ?"), {num});
  // A candidate that no longer meets the filter gives no row, so groupe stays null and the node is
  // removed below.
  if (m_filtreActif) condition = condition.et(m_filtre);
  QSqlQuery q = executer(requeteCandidats(condition));
  if (!q.isActive()) return false;
  const LecteurLignes lecteur(q);
  NouveauNoeud n;
  Noeud *groupe = nullptr;
  if (q.next()) {
    const LigneCV l = lecteur.lire(q);
    // Only a group whose candidates the tree holds takes one more.
    if (!m_groupes.isEmpty()) {
      // This may create a group the counts did not know. It has no node yet, so the candidate is
      // not shown under it.
      const Groupe *g = groupeDeLigne(l);
      if (g->noeud && !g->differe) groupe = g->noeud;
    } else {
      // A tree read from the cache file: its groups are known by their nodes, a group left
      // behind a placeholder ("s" + its label) holds none of its candidates.
      const QString libelle = libelleDeLigne(l);
      Noeud *g = m_arbre.noeud(libelle);
      if (g && !m_arbre.existe(QLatin1Char('s') + libelle)) groupe = g;
    }
    if (groupe && !marquesCandidat(l, m_arbre.nombre() + 1, &n)) groupe = nullptr;
  }
  q.finish();
  Noeud *noeud = m_arbre.noeud(cle);
  // Under the same parent the node is updated where it stands and keeps its place among its
  // siblings. Under another parent it is removed first, because the new node carries the same key.
  if (noeud && groupe && noeud->parent == groupe) {
    m_arbre.definirTexte(noeud, n.texte);
    m_arbre.definirImage(noeud, n.image);
    m_arbre.definirCouleur(noeud, n.couleur);
    m_arbre.definirGras(noeud, n.gras);
    return true;
  }
  if (noeud) m_arbre.retirer(cle);
  if (groupe)
    if (Noeud *x = m_arbre.ajouter(groupe, n.cle, n.texte, n.image)) {
      m_arbre.definirCouleur(x, n.couleur);
      m_arbre.definirGras(x, n.gras);
    }
  return true;
}

// Has to give the same label as lireComptes gives for the same value; otherwise the row would open
// a second group beside the counted one.
QString Constructeur::libelleDeLigne(const LigneCV &l) {
  const ValeurGroupe v = m_regroupement.valeurCandidat(l.valeurGroupe);
  if (m_regroupement.mode() == TriChamp && m_regroupement.colonne() == QLatin1String("Fonction")) {
    auto it = m_fonctions.constFind(v.texte);
    if (it == m_fonctions.constEnd()) it = m_fonctions.insert(v.texte, m_regroupement.libelle(v));
    return it.value();
  }
  return m_regroupement.libelle(v);
}

// Never returns null. A group created here has a count of 0 and holds just this row's value.
Constructeur::Groupe *Constructeur::groupeDeLigne(const LigneCV &l) {
  const QString libelle = libelleDeLigne(l);
  if (Groupe *g = groupeDeLibelle(libelle)) return g;
  // A value the count did not see (a candidate saved meanwhile): a group of its own.
  Groupe n;
  n.libelle = libelle;
  n.valeurs.append(l.valeurGroupe);
  m_groupes.append(n);
  m_parLibelle.insert(Replier(libelle), int(m_groupes.size()) - 1);
  // The table may have moved: the node table keeps indexes, not addresses.
  return &m_groupes.last();
}

Noeud *Constructeur::creerGroupeLigne(Groupe *g) {
  if (g->noeud) return g->noeud;
  return creerNoeudGroupe(g, false);
}

// Fills the text, image, colour and boldness of a node still to be added. indexPrevu is the
// position the node will take, starting at 1, and the hover card is stored under it. On false the
// candidate must not be shown, and n is only partly filled.
bool Constructeur::marquesCandidat(const LigneCV &l, int indexPrevu, NouveauNoeud *n) {
  n->cle = QLatin1Char('s') + QString::number(l.num);
  // A job title is shortened once: the lists of one tree, and of the trees after it, meet
  // the same titles again and again (the shortening depends on the title alone).
  auto abrege = m_abreges.constFind(l.fonction);
  if (abrege == m_abreges.constEnd()) {
    // Emptied as a whole when full, and before the insertion, because the iterator used below has
    // to outlive the clearing.
    if (m_abreges.size() >= kAbregesMax) m_abreges.clear();
    abrege = m_abreges.insert(l.fonction, ModTamsrow::AbregerFonction(l.fonction, 0));
  }
  n->texte = TexteCandidat(l, abrege.value());
  n->image = m_images.image(l.num);
  // Deleted by the user: shown grey, or not at all.
  if (EstStatutSupprime(l.statut)) {
    if (!m_affichage.cvSupprimes) return false;
    n->couleur = CouleurSupprime;
  }
  // Colours are set in rising order of weight: grey for deleted, then age under a filter, then a
  // recent update. A later one replaces an earlier one unless it is the default colour.
  if (m_filtreActif && m_affichage.obsolescence) {
    const qint64 c = CouleurObsolescence(l.dateModification, m_aujourdhui);
    if (c != CouleurDefaut) n->couleur = c;
  }
  if (EstNouveau(l.dateIntegration, m_aujourdhui)) n->gras = true;
  if (m_avecMisesAJour) {
    bool trouve = false;
    const qint64 c = m_misesAJour.couleur(l.numSoc, &trouve);
    if (trouve) {
      n->gras = true;
      if (c != CouleurDefaut) n->couleur = c;
    }
  }
  // Score stars and the hover card, while the tree is small.
  if (m_score && indexPrevu - 1 < 100) {
    n->image = ImageScore(ScoreCV(l.debutCV, m_mots), n->image);
    if (indexPrevu <= 200) m_etat.InfobullesCV[indexPrevu] = InfobulleCandidat(l);
  }
  return true;
}

// Adds the rows of a running query under their groups, creating group nodes as they are met. False
// means reading broke off on an error; the nodes added before it stay, and the caller decides what
// becomes of them.
bool Constructeur::ajouterLignes(QSqlQuery &q) {
  trace(QStringLiteral("SuiteCat2"));
  const LecteurLignes lecteur(q);
  bool premiere = true;
  while (q.next()) {
    if (premiere) {
      trace(QStringLiteral("SuiteCat2.1"));
      premiere = false;
    }
    ++m_lignesRequete;
    const LigneCV l = lecteur.lire(q);
    Groupe *g = groupeDeLigne(l);
    const int ig = int(g - m_groupes.data());
    // Counted before the row can be skipped. lus is the offset of the next page in the sorted
    // query, so hidden rows count too; leaving them out would make ChargerSuite read some rows
    // twice.
    ++g->lus;
    Noeud *parent = creerGroupeLigne(g);
    g = &m_groupes[ig];
    if (!parent) continue;
    NouveauNoeud n;
    if (!marquesCandidat(l, m_arbre.nombre() + 1, &n)) continue;
    if (Noeud *x = m_arbre.ajouter(parent, n.cle, n.texte, n.image)) {
      x->couleur = n.couleur;
      x->gras = n.gras;
    }
  }
  trace(QStringLiteral("SuiteCat2 cvRS.RecordCount"), QString::number(m_lignesRequete));
  // next() returns false both at the end of the rows and on a failure, and lastError tells the two
  // apart.
  if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError) {
    erreurBase(q);
    return false;
  }
  return true;
}

void Constructeur::chargerMisesAJour() {
  // Set on every build that reads candidates: an earlier build's marks never carry over.
  m_avecMisesAJour = m_affichage.majRecentes && m_misesAJour.charger(m_aujourdhui);
}

// Puts the values of the groups that fit into one query instead of one query per group, then opens
// the requested large group by itself.
bool Constructeur::candidatsDesGroupes() {
  chargerMisesAJour();
  // The groups that fit their share, in one query.
  QList<QVariant> valeurs;
  Groupe *ouvert = nullptr;
  for (Groupe &g : m_groupes) {
    if (g.differe) continue;
    const bool demande = !m_etat.GroupeAOuvrir.isEmpty() &&
                         (g.libelle == m_etat.GroupeAOuvrir ||
                          std::any_of(g.valeurs.begin(), g.valeurs.end(), [&](const QVariant &v) {
                            return !v.isNull() && TexteValeur(v) == m_etat.GroupeAOuvrir;
                          }));
    // A requested group within its share goes into the common query like the others; above it, the
    // group is kept for ouvrirGroupe and read by page.
    if (demande && g.nombre > Budget(int(m_groupes.size()))) {
      ouvert = &g;
      continue;
    }
    valeurs += g.valeurs;
  }
  // Kept as an index because ajouterLignes may append a group and move the table, which would
  // leave the pointer dangling.
  const int iOuvert = ouvert ? int(ouvert - m_groupes.data()) : -1;
  if (!valeurs.isEmpty()) {
    const Filtre r = requeteCandidats(m_regroupement.conditionValeurs(valeurs));
    trace(m_regroupement.mode() == TriStatut ? QStringLiteral("sqlQuery-1")
                                             : QStringLiteral("sqlQuery-2"),
          r.sql());
    QSqlQuery q = executer(r);
    if (!q.isActive()) {
      erreurBase(q);
      return false;
    }
    if (m_regroupement.mode() == TriStatut) trace(QStringLiteral("FinSuiteCat"));
    if (!ajouterLignes(q)) return false;
  }
  // The group asked for by its placeholder: its first page, the rest as the user scrolls.
  if (iOuvert >= 0 && !ouvrirGroupe(&m_groupes[iOuvert])) return false;
  return true;
}

// Reads the first page of a group and leaves lus at the number of rows met, from where
// ChargerSuite goes on.
bool Constructeur::ouvrirGroupe(Groupe *g) {
  const int ig = int(g - m_groupes.data());
  if (g->noeud) m_arbre.retirer(QLatin1Char('s') + g->libelle);  // its placeholder
  const Filtre r = requeteCandidats(m_regroupement.conditionValeurs(g->valeurs), m_premierePage);
  trace(QStringLiteral("sqlQuery-2"), r.sql());
  QSqlQuery q = executer(r);
  if (!q.isActive()) {
    erreurBase(q);
    return false;
  }
  if (!ajouterLignes(q)) return false;
  g = &m_groupes[ig];
  // Cleared once the page has been read; until then PeutChargerSuite and PlacerCandidat leave the
  // group alone.
  g->differe = false;
  return true;
}

Constructeur::Issue Constructeur::candidatsSousCondition() {
  chargerMisesAJour();
  // Shared by the counts, the row query and the reading of rows, since a bad condition may show up
  // at any of the three. The group tables are emptied with the tree because they point to its
  // nodes.
  auto refus = [&] {
    // The base refused the condition: an empty, hidden tree and the message.
    m_arbre.vider();
    m_groupes.clear();
    m_parLibelle.clear();
    m_parNoeud.clear();
    m_etat.ListeVisible = false;
    m_arbre.finLot();
    Systeme::AfficherMessage(MessageErreurFiltre());
    return Issue::ErreurFiltre;
  };
  if (!lireComptes(m_filtre, true)) return refus();
  for (const Groupe &g : m_groupes) m_compte += g.nombre - g.caches;
  // One page over the whole filtered list, not one per group. Groups it reaches partly keep lus <
  // nombre and are completed by ChargerSuite.
  const Filtre r = requeteCandidats(m_filtre, m_premierePage);
  trace(m_regroupement.mode() == TriStatut ? QStringLiteral("sqlQuery-1")
                                           : QStringLiteral("sqlQuery-2"),
        r.sql());
  QSqlQuery q = executer(r);
  if (!q.isActive()) return refus();
  if (!ajouterLignes(q)) return refus();
  // Groups not reached by the first page, in their order, their candidates to come.
  for (int i = 0; i < m_groupes.size(); ++i)
    if (!m_groupes[i].noeud) creerGroupeLigne(&m_groupes[i]);
  // The counter must show the whole result and not the page: with 250 counted and a first page of
  // 100 rows, fin writes "250 CV".
  m_lignesRequete = m_compte;
  return Issue::Construit;
}

// True when the node stands for a group that is open and has rows left to read. Refused during a
// build, when the tables are being remade.
bool Constructeur::PeutChargerSuite(const Noeud *groupe) const {
  if (m_enCours || !groupe) return false;
  const auto it = m_parNoeud.constFind(groupe);
  if (it == m_parNoeud.constEnd()) return false;
  const Groupe &g = m_groupes.at(it.value());
  return g.noeud == groupe && !g.differe && g.lus < g.nombre;
}

// Gives the condition that selects the group's candidates as the tree shows them: its values, the
// filter of the build and the visibility. condition may be null when the caller only wants to know
// whether the node is a group.
bool Constructeur::ConditionGroupe(const Noeud *groupe, Filtre *condition) const {
  const auto it = m_parNoeud.constFind(groupe);
  if (!groupe || it == m_parNoeud.constEnd()) return false;
  const Groupe &g = m_groupes.at(it.value());
  if (g.noeud != groupe) return false;
  Filtre c = m_regroupement.conditionValeurs(g.valeurs);
  if (m_filtreActif) c = c.et(m_filtre);
  if (condition) *condition = c.et(m_visibles);
  return true;
}

// Adds the next page under a group. Zero or a negative maximum means the usual page size, and 0
// comes back when the group has nothing to read or a query fails.
int Constructeur::ChargerSuite(Noeud *groupe, int maximum) {
  if (maximum <= 0) maximum = m_taillePage;
  if (!PeutChargerSuite(groupe)) return 0;
  const int ig = m_parNoeud.value(groupe);
  // The condition and the order must match those of the first page. The offset is a plain count of
  // rows, so under another order it would skip the wrong ones.
  Filtre condition = m_regroupement.conditionValeurs(m_groupes.at(ig).valeurs);
  if (m_filtreActif) condition = condition.et(m_filtre);
  condition = condition.et(m_visibles);
  // The numbers of the page first: skipping the rows already read walks the sort keys only
  // (the index alone in the status and sector groupings), then the page's rows by number.
  QSqlQuery q =
      executer(Sql::avecCondition(QStringLiteral("SELECT Num FROM CV"), condition,
                                  QStringLiteral("ORDER BY ") + m_regroupement.ordreCandidats() +
                                      Sql::limite(maximum, int(m_groupes.at(ig).lus))));
  QList<qint64> nums;
  while (q.isActive() && q.next()) nums << q.value(0).toLongLong();
  // The rows are looked up by number so that the nodes follow the order of the first query.
  QHash<qint64, LigneCV> lignes;
  if (q.isActive() && !nums.isEmpty()) {
    QVariantList v;
    for (const qint64 n : nums) v << n;
    const QString marques = QStringList(nums.size(), QStringLiteral("?")).join(u',');
    q = executer(requeteCandidats(Filtre(QStringLiteral("Num IN (") + marques + u')', v)));
    if (q.isActive()) {
      const LecteurLignes lecteur(q);
      while (q.next()) {
        const LigneCV l = lecteur.lire(q);
        lignes.insert(l.num, l);
      }
    }
  }
  // Tests whichever query ran last: the numbers alone when that one failed or found nothing,
  // otherwise the rows.
  if (!q.isActive()) {
    erreurBase(q);
    m_groupes[ig].lus = m_groupes[ig].nombre;  // not again
    return 0;
  }
  QList<NouveauNoeud> nouveaux;
  for (const qint64 n : nums) {
    const auto it = lignes.constFind(n);
    if (it == lignes.constEnd()) continue;  // deleted in between
    NouveauNoeud nn;
    // The new nodes are not in the tree yet, so those already prepared are added to its count to
    // foresee each position.
    if (marquesCandidat(it.value(), m_arbre.nombre() + int(nouveaux.size()) + 1, &nn))
      nouveaux << nn;
  }
  // Numbers read, not nodes made: rows deleted in between or hidden still take up a place in the
  // sorted query.
  const int lues = int(nums.size());
  Groupe &g = m_groupes[ig];
  g.lus += lues;
  // With nombre 130, lus 100 and maximum 50, a page of 20 gives 120, raised to 130. Without this,
  // a count made before some deletions would have the same empty page asked for again and again.
  if (lues < maximum) g.lus = qMax(g.lus, g.nombre);  // the group has no more
  return m_arbre.ajouterEnfants(groupe, nouveaux);
}

// --- the cache ---------------------------------------------------------------------------------

Constructeur::Issue Constructeur::depuisCache(const QString &chemin) {
  trace(QStringLiteral("Lire fichier Cache"), chemin);
  const QList<LigneCache> lignes = LignesCache(LireCache(chemin));
  m_arbre.debutLot();
  m_etat.ListeVisible = false;
  m_arbre.vider();
  m_etat.GroupesDifferes.clear();
  m_etat.ToutAfficher = QStringLiteral("Candidats");
  m_etat.ToutAfficherSouligne = false;
  qint64 compte = 0;
  int indexMenu = 0;
  const bool statuts = m_etat.ModeTri == TriStatut;
  for (const LigneCache &l : lignes) {
    Noeud *n = nullptr;
    // Lines with children are groups, placed at the top or under their status root, which is made
    // on first need. The others go under the parent named in the file.
    if (l.enfants > 0) {
      QString racine;
      if (statuts && RacineBrouillon(l.cle, &racine)) {
        Noeud *r = m_arbre.noeud(racine);
        if (!r) {
          r = m_arbre.ajouter(nullptr, racine, racine, l.image);
          if (r) r->couleur = CouleurGroupe;
        }
        if (r) n = m_arbre.ajouter(r, l.cle, l.texte, l.image);
      } else {
        n = m_arbre.ajouter(nullptr, l.cle, l.texte, l.image);
      }
      if (statuts) noterStatut(l.cle, &indexMenu);
    } else {
      n = m_arbre.ajouter(l.parent, l.cle, l.texte, l.image);
      const qint64 attente = nombreDebut(l.texte.trimmed());
      bool candidat = false;
      // "s123" is a candidate, while "s" followed by a label that is no number is not. A
      // placeholder of 120 contacts and 30 candidates thus count as 150.
      if (l.cle.startsWith(QLatin1Char('s'))) l.cle.mid(1).toLongLong(&candidat);
      if (l.texte.contains(QLatin1String("Contacts")) && attente > 0)
        compte += attente;
      else if (candidat)  // a group left empty (its candidates all hidden) is no candidate
        compte += 1;
    }
    if (n) {
      // The file is shared and may carry update colours, so they are taken off for a user who does
      // not show them.
      n->couleur = !m_affichage.majRecentes && EstCouleurMiseAJour(l.couleur) ? 0 : l.couleur;
      n->gras = l.gras;
    }
  }
  m_compte = compte;
  m_etat.NbContacts = Str(compte) + QStringLiteral(" CV");
  if (m_etat.NbTotalCV == QLatin1String("0"))
    m_etat.NbTotalCV = QString::number(nombreDebut(m_etat.NbContacts));
  if (nombreDebut(m_etat.NbContacts) < 500)
    for (int i = 1; i <= 5; ++i)
      if (Noeud *x = m_arbre.parIndex(i)) x->deplie = true;
  m_etat.ListeVisible = true;
  m_etat.CouleurLPage2 = 0x808080;

  // Without a group to open the tree is complete, and no count or candidate query is run.
  // m_groupes stays empty, which is how PlacerCandidat recognises this case.
  if (m_etat.GroupeAOuvrir.isEmpty()) {
    m_etat.NoeudAMontrer = 1;
    if (!m_affichage.cvSupprimes) m_arbre.retirer(StatutSupprime());
    m_arbre.finLot();
    trace(QStringLiteral("Fin sortie"));
    return Issue::LuEnCache;
  }
  // A group asked for by its placeholder: its values from the count, then its candidates.
  if (!lireComptes(Filtre(), false)) {
    m_arbre.finLot();
    return Issue::ErreurBase;
  }
  // The nodes come from the file and not from creerNoeudGroupe, so the links between groups and
  // nodes are made anew below.
  for (Groupe &g : m_groupes) g.noeud = nullptr;
  m_parNoeud.clear();
  Groupe *ouvert = groupeDeLibelle(m_etat.GroupeAOuvrir);
  if (!ouvert)
    for (Groupe &g : m_groupes)
      for (const QVariant &v : g.valeurs)
        if (!v.isNull() && TexteValeur(v) == m_etat.GroupeAOuvrir) ouvert = &g;
  chargerMisesAJour();
  if (ouvert) {
    // The groups of the file are complete; only the opened one reads pages.
    for (Groupe &g : m_groupes) {
      g.noeud = m_arbre.noeud(g.libelle);
      // With lus equal to nombre, PeutChargerSuite refuses the group, so no page is added to what
      // the file already holds.
      g.lus = g.nombre;
      if (g.noeud) m_parNoeud.insert(g.noeud, int(&g - m_groupes.data()));
    }
    // Back to 0 so that ajouterLignes counts this group's rows from the start and the next page
    // has the right offset.
    ouvert->lus = 0;
    if (!ouvrirGroupe(ouvert)) {
      m_arbre.finLot();
      return Issue::ErreurBase;
    }
  }
  // true keeps fin from writing the file again. The result is still reported as read from the
  // cache, although queries were run.
  const Issue i = fin(true);
  return i == Issue::Construit ? Issue::LuEnCache : i;
}

// --- end of the build ----------------------------------------------------------------------

Constructeur::Issue Constructeur::fin(bool depuisCacheAvecGroupe) {
  // Last step of a build from the database, and of one from the cache file when a group was asked
  // for. It settles folding and captions, writes the cache file where allowed, adds the extra
  // roots and closes the batch.
  trace(QStringLiteral("FinSuiteCat2"));
  trace(QStringLiteral("sortie"));
  // 13. Counter of a filtered tree.
  if (m_filtreActif && (m_arbre.nombre() > 100 || m_arbre.nombre() < 40)) {
    m_etat.CouleurLPage2 = 0x808080;
    m_etat.NbContacts = QString::number(m_lignesRequete) + QStringLiteral(" CV");
  }
  // 15.
  const QString ouvrir = m_etat.GroupeAOuvrir;
  if (!ouvrir.isEmpty())
    if (Noeud *g = m_arbre.noeud(ouvrir)) g->deplie = true;
  if (Noeud *nc = m_arbre.noeud(QStringLiteral("N.C."))) nc->deplie = false;
  m_etat.CouleurRecherche = QStringLiteral("#FFD0A0");
  m_etat.ListeVisible = true;
  // Has to come before the cache file is written, so that the group of deleted candidates is not
  // saved in it.
  if (!m_affichage.cvSupprimes) m_arbre.retirer(StatutSupprime());
  // 16.
  if (nombreDebut(m_etat.NbContacts) < 500)
    for (int i = 1; i <= 5; ++i)
      if (Noeud *x = m_arbre.parIndex(i)) x->deplie = true;
  // 17.
  if (ouvrir.isEmpty() && m_etat.RechercheCV.isEmpty() && !m_filtreActif &&
      !depuisCacheAvecGroupe) {
    // The same limits as for reading the file in construire. If they were looser here, one user's
    // restricted tree, or one showing deleted candidates, would be given to the others.
    if (m_etat.ModeTri != TriChamp && !m_affichage.cvSupprimes && m_visibles.estVide()) {
      QString erreur;
      m_cacheEcrit = EcrireCache(CheminCache(m_etat.ModeTri), m_arbre, &erreur);
      if (!m_cacheEcrit && !erreur.isEmpty())
        Systeme::LogError(QStringLiteral("InitListeCV"), 0, erreur);
    }
    m_etat.NbContacts = QString::number(m_compte) + QStringLiteral(" CV");
  } else {
    racinesFichiers();
  }
  // 18.
  racinesInternet();
  // 19.
  m_etat.GroupeAOuvrir.clear();
  if (m_etat.NbTotalCV == QLatin1String("0"))
    m_etat.NbTotalCV = QString::number(nombreDebut(m_etat.NbContacts));
  // Exactly 300 is shown as "> 300 CV". The total above is taken first, while the caption still
  // begins with its number.
  if (nombreDebut(m_etat.NbContacts) == 300) m_etat.NbContacts = QStringLiteral("> 300 CV");
  m_etat.NoeudAMontrer = 1;
  // 20.
  if (!m_affichage.cvSupprimes) m_arbre.retirer(StatutSupprime());
  m_arbre.finLot();
  trace(QStringLiteral("Fin sortie"));
  return Issue::Construit;
}

void Constructeur::racinesFichiers() {
  auto racine = [&](const QString &dossier, const QString &cle, const QString &texte,
                    qint64 couleur, const QString &prefixe) {
    // The folders the integration sets documents aside in (beside the queue, under PJ).
    const QStringList fichiers =
        QDir(Plateforme::DossierCVMisDeCote(dossier)).entryList(QDir::Files, QDir::Name);
    // An empty or absent folder gives no files and so no root.
    if (fichiers.isEmpty()) return;
    Noeud *r = m_arbre.ajouter(nullptr, cle, texte, ImageDossier);
    if (!r) return;
    r->couleur = couleur;
    r->deplie = true;
    for (const QString &f : fichiers)
      if (Noeud *n =
              m_arbre.ajouter(r, prefixe + QString::number(m_arbre.nombre()), f, ImageCandidat))
        n->couleur = couleur;
  };
  // Documents set aside as unreadable are listed only when the filter's SQL mentions the
  // integration date. The other folder is listed whatever the filter.
  if (m_filtre.sql().toLower().contains(QLatin1String("dateintegration")))
    racine(QStringLiteral("Illisibles"), QStringLiteral("CVKO"), QStringLiteral("Non intégrés"),
           CouleurRouge, QStringLiteral("ko"));
  racine(QStringLiteral("ErreurInt"), QStringLiteral("CVKOO"),
         QStringLiteral("Problème integration"), CouleurEchec, QStringLiteral("kp"));
}

void Constructeur::racinesInternet() {
  // The words serve here only to decide whether the roots are added; they go into no node.
  const QString mots =
      m_etat.RechercheCV + (m_etat.RechercheCVVisible ? m_etat.Competences : QString());
  if ((m_etat.RechercheCV.isEmpty() && !m_etat.RechercheCVVisible) || mots.isEmpty()) return;
  // When the tree is still empty, a root with a single line says that no candidate matched, so the
  // web roots do not stand alone.
  if (m_arbre.nombre() == 0) {
    if (Noeud *r = m_arbre.ajouter(nullptr, QStringLiteral("CV"),
                                   QStringLiteral("Candidats base proprétaire"), ImageGroupe)) {
      r->couleur = CouleurGroupe;
      r->deplie = true;
      m_arbre.ajouter(r, QStringLiteral("CVdet"), QStringLiteral("Pas de correspondance"),
                      ImageCandidat);
    }
  }
  Noeud *web = m_arbre.ajouter(nullptr, QStringLiteral("CVroot0"),
                               QStringLiteral("Candidats sur Internet"), ImageInternet);
  if (!web) return;
  web->couleur = CouleurInternet;
  const char *reseaux[] = {"Réseau DoYouBuzz", "Réseau Viadeo", "Réseau LinkedIn", "Réseau MonCV"};
  for (int i = 0; i < 4; ++i) {
    // i runs from 0 to 3, giving CVroot2 to CVroot5, each with its CVdet line of the same number.
    // The common parent is CVroot0.
    Noeud *r = m_arbre.ajouter(web, QStringLiteral("CVroot%1").arg(i + 2),
                               QString::fromUtf8(reseaux[i]), ImageInternet);
    if (!r) continue;
    r->couleur = CouleurInternet;
    r->deplie = true;
    m_arbre.ajouter(r, QStringLiteral("CVdet%1").arg(i + 2),
                    QStringLiteral("Lancer la recherche..."), ImageCandidat);
  }
}

void Constructeur::erreurBase(const QSqlQuery &q) {
  const QSqlError e = q.lastError();
  // Drivers may give no code, hence "0". A code that is not a number is logged as 0 by toInt, but
  // the trace keeps its text.
  const QString code = e.nativeErrorCode().isEmpty() ? QStringLiteral("0") : e.nativeErrorCode();
  trace(code, e.text());
  Systeme::LogError(QStringLiteral("InitListeCV"), code.toInt(), e.text());
}

}  // namespace ArbreCV
