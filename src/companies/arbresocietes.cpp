#include "companies/arbresocietes.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStringBuilder>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "companies/categoriessocietes.h"
#include "data/base.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/lecteurrangs.h"
#include "data/parametres.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ArbreSocietes {

namespace {

const QString kLieuArbreSoc = QStringLiteral("FormProspect - initliste");
// Candidates' private companies are left out; a null category counts as an empty one.
const QString kNonCandidatsArbreSoc =
    QStringLiteral("(Categorie IS NULL OR Categorie <> 'CANDIDATS')");
// The index of the regions mode, of those companies alone.
const QString kIndexRegionsArbreSoc = QStringLiteral("IX_Societes_Regions_Societes");
// A count query that takes longer than this (5/100,000 of a day) ticks the fast mode.
constexpr qint64 kDureeModeRapide = 4320;

// The rows whose `expression` (of `colonne`) is none of `valeurs`, compared exactly; a null
// value among them stands for the rows where `colonne` is null.
Filtre exclusion(const QString &colonne, const QString &expression, const QVariantList &valeurs) {
  bool nul = false;
  QVariantList liees;
  QStringList marques;
  for (const QVariant &v : valeurs) {
    if (v.isNull()) {
      nul = true;
    } else {
      liees << v.toString();
      marques << QStringLiteral("?");
    }
  }
  const QString dans = marques.isEmpty()
                           ? QString()
                           : Sql::binaire(expression) + QStringLiteral(" NOT IN (") +
                                 marques.join(QStringLiteral(", ")) + QLatin1Char(')');
  if (nul) {
    if (dans.isEmpty()) return Filtre(colonne + QStringLiteral(" IS NOT NULL"));
    return Filtre(
        QLatin1Char('(') + colonne + QStringLiteral(" IS NOT NULL AND ") + dans + QLatin1Char(')'),
        liees);
  }
  if (dans.isEmpty()) return Filtre();
  return Filtre(
      QLatin1Char('(') + colonne + QStringLiteral(" IS NULL OR ") + dans + QLatin1Char(')'), liees);
}

// "s" and the company's number, as QLatin1Char('s') + QString::number(num) writes it, in one
// allocation.
QString cleSocieteArbre(qint64 num) {
  char16_t chiffres[24];
  int i = 24;
  const bool negatif = num < 0;
  quint64 reste = negatif ? quint64(0) - quint64(num) : quint64(num);
  do {
    chiffres[--i] = char16_t(u'0' + reste % 10);
    reste /= 10;
  } while (reste);
  if (negatif) chiffres[--i] = u'-';
  chiffres[--i] = u's';
  return QString(reinterpret_cast<const QChar *>(chiffres + i), 24 - i);
}

struct Groupe {
  QString cle;
  qint64 nb = 0;
  QVariantList valeurs;  // the stored values (or initials) that make it, exactly
};

// One build's state.
class ConstructionArbreSoc {
 public:
  ConstructionArbreSoc(const Entrees &e, Resultat &r)
      : m_e(e), m_r(r), m_visibilite(Visibilite::Regle::courante()), m_mode(ModeValide(e.mode)) {
    m_filtre = e.filtre;
  }

  void executer();
  // The end of the build: the dump and the category list, the trash, the nodes.
  void terminer();

 private:
  bool passeComptage(QVariantList *valeursLourdes);
  // Index of the group node (made now, or the one already keyed so), -1 when none.
  int creerGroupe(const QString &cle, bool regles, const QString &pays = {});
  void passeRangs(Sql::LecteurRangs &q);
  QString colonnesSocietes() const;
  // The companies the user may see, on the columns of `table` (none: bare names).
  Filtre service(const QString &table = QString()) const { return m_visibilite.societes(table); }

  const Entrees &m_e;
  Resultat &m_r;
  Visibilite::Regle m_visibilite;  // read once per build
  int m_mode;
  Filtre m_filtre;
  Arbre m_arbre;
  bool m_illisible = false;  // a count, search or mode-4 query failed: empty tree
};

QString ConstructionArbreSoc::colonnesSocietes() const {
  QString c = QStringLiteral("Num, RaisonSociale, NomContact, Categorie, Proprietaire");
  if (m_mode == 4) c += QStringLiteral(", CP, Pays");
  return c;
}

int ConstructionArbreSoc::creerGroupe(const QString &cle, bool regles, const QString &pays) {
  const int index = m_arbre.ajouterRacine(cle, cle, ImageGroupe);
  if (index < 0) {
    // The existing node keeps its look; a leaf of that key takes no rows (two levels only).
    const int existant = m_arbre.chercher(cle);
    return existant >= 0 && m_arbre.noeud(existant).parent < 0 ? existant : -1;
  }
  if (!FaconnerGroupe(m_arbre.noeud(index), m_mode, regles, m_e.afficherCorbeille, pays)) {
    m_arbre.supprimer(cle);
    return -1;
  }
  return index;
}

// The count pass: a root per group, large groups with their placeholder. False when the
// count could not be read.
bool ConstructionArbreSoc::passeComptage(QVariantList *valeursLourdes) {
  const Filtre svc = service();
  Filtre condition;
  const Filtre conditionCategories = Filtre(kNonCandidatsArbreSoc).et(svc);
  if (m_mode == 1) {
    // Grouped as the column compares, in the order of its index (no sort); the stored values
    // of a group are told apart below, where it holds several.
    const QString bin = Sql::binaire(QStringLiteral("Categorie"));
    condition = Sql::avecCondition(
        QStringLiteral("SELECT Categorie AS rc, COUNT(*) AS nb, MIN(%1) AS bas, MAX(%1) AS haut "
                       "FROM Societes")
            .arg(bin),
        conditionCategories, QStringLiteral("GROUP BY Categorie"));
  } else if (m_mode == 2) {
    const QString rc = Sql::binaire(Sql::gauche(QStringLiteral("RaisonSociale"), 1));
    condition =
        Sql::avecCondition(QStringLiteral("SELECT %1 AS rc, COUNT(*) AS nb FROM Societes").arg(rc),
                           Filtre(kNonCandidatsArbreSoc).et(svc), QStringLiteral("GROUP BY ") + rc);
  } else if (svc.estVide()) {
    const QString rc = Sql::binaire(Sql::gauche(QStringLiteral("Nom"), 1));
    condition =
        Filtre(QStringLiteral("SELECT %1 AS rc, COUNT(*) AS nb FROM Contacts GROUP BY %1").arg(rc));
  } else {
    // The contacts of the companies the user may see (and those of no company).
    const QString rc = Sql::binaire(Sql::gauche(QStringLiteral("C.Nom"), 1));
    condition = Sql::avecCondition(QStringLiteral("SELECT %1 AS rc, COUNT(*) AS nb FROM Contacts C "
                                                  "LEFT JOIN Societes S ON S.Num = C.NumSoc")
                                       .arg(rc),
                                   service(QStringLiteral("S")), QStringLiteral("GROUP BY ") + rc);
  }

  QElapsedTimer chrono;
  chrono.start();
  QSqlQuery q = Sql::executer(condition);
  if (m_mode == 1 && chrono.elapsed() > kDureeModeRapide) m_r.modeRapide = true;
  if (!q.isActive()) return false;

  // Rows grouped by the stored values exactly; merged here by the key the tree compares.
  struct Ligne {
    QVariant valeur;
    qint64 nb;
  };
  QList<Ligne> lignes;
  QVariantList melanges;  // categories stored in several ways that the base compares alike
  while (q.next()) {
    if (m_mode == 1 && !q.value(2).isNull() && q.value(2).toString() != q.value(3).toString()) {
      melanges << q.value(2);
      continue;
    }
    lignes << Ligne{m_mode == 1 ? q.value(2) : q.value(0), q.value(1).toLongLong()};
  }
  q.finish();
  for (const QVariant &v : std::as_const(melanges)) {
    // One count per stored value of that group.
    const QString bin = Sql::binaire(QStringLiteral("Categorie"));
    QSqlQuery d = Sql::executer(
        Sql::avecCondition(QStringLiteral("SELECT %1 AS rc, COUNT(*) AS nb FROM Societes").arg(bin),
                           Filtre(QStringLiteral("Categorie = ?"), {v}).et(conditionCategories),
                           QStringLiteral("GROUP BY ") + bin));
    if (!d.isActive()) return false;
    while (d.next()) lignes << Ligne{d.value(0), d.value(1).toLongLong()};
  }
  if (m_mode == 1 && !lignes.isEmpty()) Tracer(QStringLiteral("initliste prospect 4"));

  QList<Groupe> groupes;
  QHash<QString, int> parCle;
  for (Ligne &l : lignes) {
    QString cle = CleGroupeCompte(m_mode, l.valeur);
    if (cle.isEmpty()) continue;
    if (m_mode == 1 && EstNumerique(cle)) {
      // A category made of digits would read as a number: it becomes "N" and its digits.
      const QString nouveau = QLatin1Char('N') + cle;
      Fiches::Societes().modifierTous({{QStringLiteral("Categorie"), nouveau}},
                                      Filtre(QStringLiteral("Categorie = ?"), {cle}));
      cle = nouveau;
      l.valeur = nouveau;
    }
    const QString comparee = CleComparee(cle);
    auto it = parCle.constFind(comparee);
    if (it == parCle.cend()) {
      parCle.insert(comparee, int(groupes.size()));
      groupes << Groupe{cle, l.nb, {l.valeur}};
    } else {
      Groupe &g = groupes[*it];
      g.nb += l.nb;
      g.valeurs << l.valeur;
      if (GroupeAvant(cle, g.cle)) g.cle = cle;  // the same text on both engines
    }
  }
  std::sort(groupes.begin(), groupes.end(),
            [](const Groupe &a, const Groupe &b) { return GroupeAvant(a.cle, b.cle); });

  QStringList lourdes;
  const std::optional<QString> ouvert =
      m_e.groupeOuvert.isEmpty() ? std::nullopt : std::optional(CleComparee(m_e.groupeOuvert));
  for (const Groupe &g : std::as_const(groupes)) {
    // The hidden trash is neither shown nor counted.
    if (m_mode == 1 && !m_e.afficherCorbeille && CategoriesSocietes::EstCorbeille(g.cle)) continue;
    // Made here even when open: the row pass's key is in capitals, the caption stays this one.
    creerGroupe(g.cle, m_mode == 1);
    // Read in full by the row pass. Compared as groups are: the caption may have taken
    // another spelling of the category since the user opened it.
    if (ouvert && CleComparee(g.cle) == *ouvert) continue;
    if (g.nb > SeuilGrosGroupe) {
      QString cite = g.cle;
      cite.replace(QLatin1Char('\''), QStringLiteral("''"));
      lourdes << QLatin1Char('\'') + cite + QLatin1Char('\'');
      m_arbre.ajouterEnfant(g.cle, QLatin1Char('s') + g.cle,
                            QLatin1Char(' ') + QString::number(g.nb) + QStringLiteral(" Contacts"),
                            0);
      m_r.nbOccurrences += int(g.nb);
      *valeursLourdes += g.valeurs;
    }
  }
  m_r.categoriesLourdes = lourdes.join(QLatin1Char(','));
  return true;
}

void ConstructionArbreSoc::passeRangs(Sql::LecteurRangs &q) {
  if (!q.suivant()) return;
  Systeme::LogDebug(kLieuArbreSoc, QStringLiteral("restitution liste"), QStringLiteral("Start"));
  const bool contacts = m_mode == 3;
  const int cCategorie = contacts ? 6 : 3;
  // Column of the group value: category, name, surname, postcode.
  const int cGroupe = m_mode == 1 ? 3 : m_mode == 2 ? 1 : m_mode == 3 ? 2 : 5;
  // Compared by their search keys: case and accents fold on both sides.
  const QString fonction = TraitementChaines::NormaliserChaine(m_e.fonction);
  const bool filtreFonction = contacts && !fonction.isEmpty();
  // Rows come sorted by group: the key of the last value read serves the next rows.
  QString valeurPrecedente, paysPrecedent, precedente;
  // The texts of the row before: a cell that repeats them shares them (no copy per row).
  QString categorieLue, valeurLue, paysLu;
  bool dejaVu = false;
  int groupe = -1;
  do {
    if (q.estNul(0)) {
      m_r.interrompu = true;
      return;
    }
    bool montre =
        !filtreFonction || TraitementChaines::NormaliserChaine(q.texte(4)).contains(fonction);
    const QString categorie = q.texte(cCategorie, categorieLue);
    categorieLue = categorie;
    // With the trash hidden, its companies and their contacts are nowhere, not even counted.
    if (!m_e.afficherCorbeille && CategoriesSocietes::EstCorbeille(categorie)) continue;
    if (montre) {
      const QString valeur = m_mode == 1   ? categorie
                             : m_mode == 4 ? q.texte(cGroupe, valeurLue)
                                           : q.texte(cGroupe);
      const QString pays = m_mode == 4 ? q.texte(6, paysLu) : QString();
      valeurLue = valeur;
      paysLu = pays;
      // In the region mode two postcodes of one department give one key.
      const bool meme = dejaVu && pays == paysPrecedent &&
                        (m_mode == 4 && valeur.size() == 5 && valeurPrecedente.size() == 5
                             ? QStringView(valeur).left(2) == QStringView(valeurPrecedente).left(2)
                             : valeur == valeurPrecedente);
      if (!meme) {
        const QString cle = CleGroupeRang(m_mode, valeur, pays);
        valeurPrecedente = valeur;
        paysPrecedent = pays;
        dejaVu = true;
        if (cle != precedente) {
          groupe = creerGroupe(cle, true, pays);
          precedente = cle;
        }
      }
      int feuille;
      if (contacts) {
        const QString numSoc = q.texte(1);
        const qint64 nSoc = numSoc.toLongLong();
        feuille =
            m_arbre.ajouterEnfant(groupe, QLatin1Char('s') + numSoc + QLatin1Char(' ') + q.texte(0),
                                  TexteContact(q.texte(2), q.texte(3), q.texte(4)), ImageSociete);
        // The contacts of the company on the card.
        if (feuille >= 0 && m_e.num > 0 && nSoc == m_e.num) m_arbre.noeud(feuille).surligne = true;
      } else {
        qint64 num = 0;
        const QString cle =
            q.entier(0, &num) ? cleSocieteArbre(num) : QLatin1Char('s') + q.texte(0);
        feuille = m_arbre.ajouterEnfant(groupe, cle, TexteSociete(m_mode, q.texte(1), q.texte(2)),
                                        ImageSociete);
        if (feuille >= 0 && m_e.num > 0 && num == m_e.num) m_arbre.noeud(feuille).surligne = true;
      }
    }
    ++m_r.nbOccurrences;
    if (m_r.nbOccurrences % 1000 == 0 && m_e.progression) m_e.progression(m_r.nbOccurrences);
  } while (q.suivant());
  Systeme::LogDebug(kLieuArbreSoc, QStringLiteral("restitution liste"), QStringLiteral("End"));
}

void ConstructionArbreSoc::executer() {
  // A base made before the list's own indexes gets them; its narrower category index, which
  // the tree's index begins with, goes.
  Schema::remplacerIndexUneFois(QStringLiteral("Societes"),
                                QStringLiteral("IX_Societes_Categorie_RaisonSociale"),
                                QStringLiteral("IX_Societes_Categorie_Arbre"), kLieuArbreSoc);
  // The regions index holds only the companies a tree shows, and the tree's query names its
  // condition; a base made before it has the index of every company, which goes. Where it
  // cannot be made, the query keeps the same rows by their category.
  QString nonCandidats = kNonCandidatsArbreSoc;
  if (m_mode == 4 && Schema::remplacerIndexUneFois(QStringLiteral("Societes"),
                                                   QStringLiteral("IX_Societes_Regions"),
                                                   kIndexRegionsArbreSoc, kLieuArbreSoc))
    nonCandidats = Schema::conditionIndex(Fonctionnel::OuvrirBase(), QStringLiteral("Societes"),
                                          kIndexRegionsArbreSoc);
  const Filtre svc = service();
  Tracer(QStringLiteral("initliste prospect start"));
  Tracer(QStringLiteral("initliste prospect condservice : ") + svc.sql());
  Tracer(QStringLiteral("initliste prospect FicCache : "));

  // A candidate condition left by the candidate screens for a campaign is no company filter.
  if (FiltreDeCandidats(m_filtre)) {
    m_filtre = Filtre();
    m_r.filtreEfface = true;
  }
  Tracer(QStringLiteral("initliste prospect 1, 1"), 0);

  const bool recherche = !m_e.recherche.isEmpty();
  m_r.recherche = m_e.recherche;
  if (recherche) {
    const ResultatRecherche trouve = Rechercher(m_e.recherche);
    m_r.recherche = trouve.motif;
    m_r.listeNumRecherche = trouve.numeros;
  }
  Tracer(QStringLiteral("initliste prospect 2"));
  m_r.toutAfficher = !m_filtre.estVide() || !m_r.recherche.isEmpty();
  Tracer(QStringLiteral("initliste prospect principale.filtre : ") + m_filtre.sql());
  Systeme::LogDebug(kLieuArbreSoc, QStringLiteral("filtrage"), m_filtre.sql());
  Tracer(QStringLiteral("initliste prospect 3"));
  Systeme::LogDebug(kLieuArbreSoc, QStringLiteral("recherchesoc2 - base"), QStringLiteral("Start"));

  const QString ordreSocietes =
      QStringLiteral("ORDER BY ") + ColonnesTri(m_mode).join(QStringLiteral(", "));
  const QString selectSocietes =
      QStringLiteral("SELECT ") + colonnesSocietes() + QStringLiteral(" FROM Societes");
  const QString selectContacts = QStringLiteral(
      "SELECT C.Num, C.NumSoc, C.Nom, C.Prenom, C.Fonction, S.Proprietaire, S.Categorie "
      "FROM Contacts C %1 Societes S ON S.Num = C.NumSoc");
  const QString ordreContacts =
      QStringLiteral("ORDER BY C.") + ColonnesTri(3).join(QStringLiteral(", C."));

  Filtre requete;
  bool critique = false;  // a failure of this query is the filter's fault, told to the user
  if (recherche) {
    const QString liste = Filtre::ListeEntiers(m_r.listeNumRecherche);
    if (m_mode == 3)
      requete =
          Sql::avecCondition(selectContacts.arg(QStringLiteral("JOIN")),
                             Filtre(QStringLiteral("C.NumSoc IN (") + liste + QLatin1Char(')'))
                                 .et(service(QStringLiteral("S"))),
                             ordreContacts);
    else
      requete = Sql::avecCondition(selectSocietes,
                                   Filtre(QStringLiteral("Num IN (") + liste + QLatin1Char(')'))
                                       .et(Filtre(kNonCandidatsArbreSoc))
                                       .et(svc),
                                   ordreSocietes);
  } else {
    if (m_e.etape) m_e.etape(Etape::Donnees);
    if (m_mode == 4) {
      requete = Sql::avecCondition(selectSocietes,
                                   (m_filtre.estVide() ? Filtre(nonCandidats) : m_filtre).et(svc),
                                   ordreSocietes);
    } else {
      QVariantList lourdes;
      if (m_filtre.estVide() && !passeComptage(&lourdes)) {
        // No count, no tree: an empty tree and no occurrence; the server lost, the tree kept.
        m_r.serveurPerdu = Sql::ServeurPerdu();
        m_r.nbOccurrences = 0;
        m_r.categoriesLourdes.clear();
        m_arbre = Arbre();
        m_illisible = true;
        return;
      }
      critique = true;
      QString etapeDebug;
      if (m_filtre.estVide() && !lourdes.isEmpty()) {
        if (m_mode == 1) {
          requete = Sql::avecCondition(
              selectSocietes,
              Filtre(kNonCandidatsArbreSoc)
                  .et(exclusion(QStringLiteral("Categorie"), QStringLiteral("Categorie"), lourdes))
                  .et(svc),
              ordreSocietes);
          etapeDebug = QStringLiteral("req1");
        } else if (m_mode == 2) {
          requete = Sql::avecCondition(
              selectSocietes,
              Filtre(kNonCandidatsArbreSoc)
                  .et(exclusion(QStringLiteral("RaisonSociale"),
                                Sql::gauche(QStringLiteral("RaisonSociale"), 1), lourdes))
                  .et(svc),
              ordreSocietes);
          etapeDebug = QStringLiteral("req3");
        } else {
          requete = Sql::avecCondition(
              selectContacts.arg(QStringLiteral("LEFT JOIN")),
              exclusion(QStringLiteral("C.Nom"), Sql::gauche(QStringLiteral("C.Nom"), 1), lourdes)
                  .et(service(QStringLiteral("S"))),
              ordreContacts);
          etapeDebug = QStringLiteral("req5");
        }
      } else if (m_mode == 3) {
        // The filter is a condition on Societes: it stays inside this sub-select, where a
        // column Societes lacks (fonction) reaches the contact's row.
        const Filtre societes =
            Sql::avecCondition(QStringLiteral("SELECT Num FROM Societes"), m_filtre);
        requete = Sql::avecCondition(
            selectContacts.arg(QStringLiteral("LEFT JOIN")),
            Filtre(QStringLiteral("C.NumSoc IN (") + societes.sql() + QLatin1Char(')'),
                   societes.valeurs())
                .et(service(QStringLiteral("S"))),
            ordreContacts);
        etapeDebug = QStringLiteral("req6");
      } else {
        requete = Sql::avecCondition(
            selectSocietes, (m_filtre.estVide() ? Filtre(kNonCandidatsArbreSoc) : m_filtre).et(svc),
            ordreSocietes);
        etapeDebug = m_mode == 1 ? QStringLiteral("req2") : QStringLiteral("req4");
      }
      Systeme::LogDebug(kLieuArbreSoc, etapeDebug, requete.sql());
    }
  }

  // Tens of thousands of rows: read cell by cell, not through a QVariant per cell.
  Sql::LecteurRangs q(requete);
  if (!q.actif()) {
    if (Sql::ServeurPerdu()) {
      m_r.serveurPerdu = true;
      m_arbre = Arbre();
      m_illisible = true;
    } else if (critique) {
      m_r.echec = QStringLiteral("Combinaison de recherche trop complexe");
    } else {
      m_r.nbOccurrences = 0;
      m_arbre = Arbre();
      m_illisible = true;
    }
    return;
  }
  Systeme::LogDebug(kLieuArbreSoc, QStringLiteral("recherchesoc2 - "), QStringLiteral("end"));
  Systeme::LogDebug(kLieuArbreSoc, QStringLiteral("recherchesoc2 - base"), QStringLiteral("end"));
  if (m_e.etape) m_e.etape(Etape::Rangs);
  passeRangs(q);
}

void ConstructionArbreSoc::terminer() {
  if (m_r.echec.isEmpty() && !m_r.interrompu) {
    if (m_r.recherche.isEmpty() && m_filtre.estVide() && m_e.groupeOuvert.isEmpty() &&
        m_mode != 4 && !m_illisible) {
      // Only categories make the pick list: initials would be offered as categories.
      QStringList racines;
      m_r.vidage = Vidage(m_arbre.noeuds(), m_mode, &racines);
      if (m_mode == 1) m_r.listeCategories = racines;
    }
    if (!m_e.afficherCorbeille) m_arbre.supprimer(QStringLiteral("CORBEILLE TRASH"));
  }
  m_r.noeuds = m_arbre.noeuds();
}

}  // namespace

int ModeValide(int mode) {
  return mode < 1 || mode > 4 ? 1 : mode;
}

Filtre NonCandidats() {
  return Filtre(kNonCandidatsArbreSoc);
}

bool FiltreDeCandidats(const Filtre &filtre) {
  return filtre.sql().startsWith(QLatin1String(" NumSoc"));
}

QStringList ColonnesTri(int mode) {
  switch (ModeValide(mode)) {
    case 1:
      return {QStringLiteral("Categorie"), QStringLiteral("RaisonSociale")};
    case 3:
      return {QStringLiteral("Nom"), QStringLiteral("Prenom")};
    case 4:
      return {QStringLiteral("Pays"), QStringLiteral("CP"), QStringLiteral("RaisonSociale")};
    default:
      return {QStringLiteral("RaisonSociale")};
  }
}

bool GroupeAvant(const QString &a, const QString &b) {
  if (a == b) return false;
  if (a == NonClasse()) return true;
  if (b == NonClasse()) return false;
  const QString pa = TraitementChaines::SansAccents(a).toUpper();
  const QString pb = TraitementChaines::SansAccents(b).toUpper();
  if (pa != pb) return pa < pb;
  return a < b;
}

bool FaconnerGroupe(Noeud &n, int mode, bool regles, bool afficherCorbeille, const QString &pays) {
  n.image = ImageGroupe;
  n.couleur = CouleurGroupe;
  if (regles) {
    // Accents aside: "Clients privés" is a private group.
    const QString haut = TraitementChaines::Majuscules(TraitementChaines::SansAccents(n.cle));
    if (haut.contains(QLatin1String("CLIENT"))) n.couleur = CouleurClients;
    if (haut.contains(QLatin1String("PRIVE"))) n.couleur = CouleurPrives;
    if (haut.contains(QLatin1String("CORBEILLE TRASH"))) {
      if (!afficherCorbeille) return false;
      n.couleur = CouleurCorbeille;
    }
  }
  if (mode == 4 && !pays.isEmpty() &&
      TraitementChaines::Majuscules(pays) != QLatin1String("FRANCE"))
    n.gras = true;
  return true;
}

QString TexteSociete(int mode, const QString &raison, const QVariant &nomContact) {
  return TexteSociete(mode, raison, nomContact.toString());
}

QString TexteSociete(int, const QString &raison, const QString &contact) {
  // No contact name: the company's name alone, never a dangling " - ".
  if (contact.trimmed().isEmpty()) return raison;
  return raison % QStringLiteral(" - ") % contact;  // one allocation
}

QString TexteContact(const QString &nom, const QString &prenom, const QString &fonction) {
  // The parts the contact has: no double blank nor " - " before nothing.
  if (fonction.trimmed().isEmpty()) return prenom.isEmpty() ? nom : nom % QLatin1Char(' ') % prenom;
  if (prenom.isEmpty()) return nom % QStringLiteral(" - ") % fonction;
  return nom % QLatin1Char(' ') % prenom % QStringLiteral(" - ") % fonction;
}

void Tracer(const QString &ligne, int mode) {
  // Nothing reads this file; a failure to write it is ignored.
  Systeme::EcrireFichier(
      Plateforme::CheminDansDossier(Plateforme::DossierTemp(), QStringLiteral("squery.txt")), ligne,
      mode);
}

QString FonctionFiltre() {
  if (!Systeme::FeuilleVisible(QStringLiteral("FormFiltre"))) return QString();
  QWidget *filtre = Ecrans::SiCharge(QStringLiteral("FormFiltre"));
  if (!filtre) return QString();
  const QVariant v = filtre->property("Fonction");
  if (v.isValid()) return v.toString();
  if (auto *champ = filtre->findChild<QLineEdit *>(QStringLiteral("Fonction")))
    return champ->text();
  return QString();
}

Resultat Construire(const Entrees &entrees) {
  Resultat r;
  Systeme::LogDebug(kLieuArbreSoc, QStringLiteral("start"), QString());
  ConstructionArbreSoc c(entrees, r);
  c.executer();
  c.terminer();
  return r;
}

}  // namespace ArbreSocietes
