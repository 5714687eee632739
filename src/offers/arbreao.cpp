/*
 * Prepares the tree of job offers as plain data: query, rows, then a flat list of nodes linked by
 * parent keys. Requete builds the SQL and its values, LireOffres runs it, and Construire filters
 * and groups the rows without touching the base; LiensOffre separately reads the candidates linked
 * to one offer. The Cle functions encode a node's kind and number in its key, and GenreNoeud and
 * NumeroCle decode them, so both sides must change together. Visibility rules are applied in the
 * queries, not when nodes are built.
 */
#include "offers/arbreao.h"

#include <QSet>
#include <QSqlQuery>

#include "common/chaines.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "cvanalysis/modtamsrow.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "offers/liens.h"

namespace ArbreAO {

namespace {

const QString kCRLFArbreAO = QStringLiteral("\r\n");

// One job board. The last character of `cle` is reused by Construire to form the key of the
// board's launcher node.
struct Tableau {
  const char *cle;
  const char *legende;
};
// The job boards under the web root, in their order.
constexpr Tableau kTableaux[] = {
    {"AOroot6", "Tous réseaux via InDeed"}, {"AOroot3", "Réseau Apec"},
    {"AOroot2", "Réseau Monster"},          {"AOroot4", "Réseau RegionsJob IDF"},
    {"AOroot5", "Réseau Cadre Emploi"},     {"AOroot1", "Réseau LeBonCoin"},
    {"AOroot7", "Réseau LesJeudis"},        {"AOroot8", "Réseau CadresOnLine"},
    {"AOroot9", "Réseau MeteoJob"}};

// NULL and an empty text both come back as an empty string; `nul` is how a caller tells them
// apart.
QString texteArbreAO(const QSqlQuery &q, const char *colonne, bool *nul = nullptr) {
  const QVariant v = q.value(QString::fromLatin1(colonne));
  if (nul) *nul = v.isNull();
  return v.toString();
}

// A group's text is also its key and the parent key of its offers, so an empty value needs a name
// of its own.
QString groupeVide() {
  return QStringLiteral("(non renseigné)");
}

}  // namespace

// Offer 42 gives "s42". The single leading letter matters, since NumeroCle starts reading at the
// second character.
QString CleOffre(qint64 numAO) {
  return QLatin1Char('s') + QString::number(numAO);
}

// Starts with the offer's key, so NumeroCle still finds the offer: "s42Placés Cat" gives 42.
QString CleCategorie(qint64 numAO, const QString &categorie) {
  return CleOffre(numAO) + categorie + QStringLiteral(" Cat");
}

// Candidates share the "s" and number form with offers; the "Det" ending is what tells candidate
// 42 from offer 42.
QString CleCandidat(qint64 numCV) {
  return QLatin1Char('s') + QString::number(numCV) + QStringLiteral("Det");
}

// Reads the digits after the first character and stops at the first other one: "s42Det" gives 42.
// A key without digits there gives 0, which GenreNoeud takes as no number. The first character
// itself is not checked.
qint64 NumeroCle(const QString &cle) {
  qint64 n = 0;
  for (qsizetype i = 1; i < cle.size() && cle.at(i).isDigit(); ++i) {
    // Stops while n * 10 + 9 still fits in 64 bits, so an overlong run of digits returns its
    // leading part instead of overflowing.
    if (n > (std::numeric_limits<qint64>::max() - 9) / 10) break;
    n = n * 10 + cle.at(i).digitValue();
  }
  return n;
}

// Cuts at the first " (", so "Paris (12)" gives "Paris", and a text with a bracket of its own is
// cut there as well.
QString SansCompte(const QString &texte) {
  const qsizetype i = texte.indexOf(QStringLiteral(" ("));
  return i >= 0 ? texte.left(i) : texte;
}

// The order of the tests decides. The text comes first, so the web root, whose key is AOroot0 but
// whose text begins with "Offres", is a Racine and not a Tableau.
Genre GenreNoeud(const QString &cle, const QString &texte) {
  if (texte.startsWith(QLatin1String("Offres"))) return Genre::Racine;
  if (cle.contains(QLatin1String("http:")) || cle.contains(QLatin1String("https:")))
    return Genre::ResultatWeb;
  if (cle.startsWith(QLatin1String("AOdet"))) return Genre::LanceurWeb;
  if (cle.startsWith(QLatin1String("AOroot"))) return Genre::Tableau;
  // Group keys are free text and may also start with "s"; requiring a positive number sends
  // "services" on to Groupe.
  if (cle.startsWith(QLatin1Char('s')) && NumeroCle(cle) > 0) {
    if (cle.endsWith(QLatin1String("Det"))) return Genre::Candidat;
    if (cle.endsWith(QLatin1String(" Cat"))) return Genre::Categorie;
    // Rebuilding the key demands an exact match, so a group named "s3 nord" is not taken for offer
    // 3.
    if (cle == CleOffre(NumeroCle(cle))) return Genre::Offre;
  }
  return Genre::Groupe;
}

QColor CouleurGroupe() {
  return QColor(85, 119, 221);
}
QColor CouleurPlacement() {
  return QColor(192, 64, 0);
}
QColor CouleurWeb() {
  return QColor(153, 0, 119);
}
QColor CouleurClos() {
  return QColor(160, 160, 160);
}
QColor CouleurEcheance() {
  return QColor(255, 0, 0);
}
QColor CouleurDepassee() {
  return QColor(128, 16, 16);
}

// Reads slots closed by "|", with the name before the first ";". For example
// "Présélection;x|Placés;y|" gives two categories, the second marked as a placement. Slots without
// ";" or with a blank name are dropped.
QList<Categorie> CategoriesOffre(const QString &listeGroupes) {
  QList<Categorie> l;
  const QStringList cases = listeGroupes.split(QLatin1Char('|'));
  // The part after the last "|" is not read, so a list without any "|" gives no category.
  for (qsizetype i = 0; i + 1 < cases.size(); ++i) {
    QString slot = cases.at(i);
    if (slot == QLatin1String(";")) continue;
    // Done before the name is cut out, so words separated by a line end stay apart; stray CR or LF
    // characters are simply removed afterwards.
    slot.replace(kCRLFArbreAO, QStringLiteral(" "));
    const qsizetype pv = slot.indexOf(QLatin1Char(';'));
    if (pv < 0) continue;
    QString nom = slot.left(pv).trimmed();
    nom.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (nom.isEmpty()) continue;
    // Looks at the whole slot, not just the name. "Placés" must match in case, "embauch" need not.
    l.append({nom, slot.contains(QStringLiteral("Placés")) ||
                       slot.toLower().contains(QLatin1String("embauch"))});
  }
  return l;
}

// The values must be appended in the order in which their conditions enter the SQL, since they are
// bound by position. A search ignores the user's filter but not the visibility rules.
Filtre Requete(Tri tri, bool recherche, const Filtre &filtreAO) {
  QString sql = QStringLiteral(
      "SELECT AO.ReferenceAO, AO.DomaineAO, AO.Lieu, AO.NumSoc, AO.Num, AO.EtatAO, "
      "Societes.RaisonSociale, AO.Fonction, AO.Utilisateur, AO.DateLimite, AO.DateCreation");
  if (recherche) sql += QStringLiteral(", AO.TexteOriginal");
  // An inner join: an offer whose NumSoc matches no company does not appear.
  sql += QStringLiteral(" FROM AO, Societes WHERE Societes.Num = AO.NumSoc");
  QVariantList valeurs;
  if (!recherche && !filtreAO.estVide()) {
    // The brackets keep an OR inside the filter from escaping the join condition.
    sql += QStringLiteral(" AND (") + filtreAO.sql() + QLatin1Char(')');
    valeurs = filtreAO.valeurs();
  }
  // The offers the user may see, searched or not, of the companies he may see (the tree
  // shows each offer's company name).
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  const Filtre vues =
      regle.offres(QStringLiteral("AO")).et(regle.societes(QStringLiteral("Societes")));
  if (!vues.estVide()) {
    sql += QStringLiteral(" AND ") + vues.sql();
    valeurs += vues.valeurs();
  }
  // The grouping column comes first so that offers of a group arrive together; the number settles
  // ties between equal dates.
  switch (tri) {
    case Tri::Societe:
      sql += QStringLiteral(" ORDER BY Societes.RaisonSociale, AO.DateCreation, AO.Num");
      break;
    case Tri::Etat:
      sql += QStringLiteral(" ORDER BY AO.EtatAO, AO.DateCreation, AO.Num");
      break;
    case Tri::Utilisateur:
      sql += QStringLiteral(" ORDER BY AO.Utilisateur, AO.DateCreation, AO.Num");
      break;
  }
  return Filtre(sql, valeurs);
}

QList<LigneAO> LireOffres(const Filtre &requete, bool *ok) {
  // The query of each rebuild is kept for support (values apart, never inside the text).
  QStringList valeurs;
  for (const QVariant &v : requete.valeurs()) valeurs << v.toString();
  Systeme::EcrireFichier(Plateforme::DossierTemp() + QStringLiteral("/squery.txt"),
                         requete.sql() + QStringLiteral(" -- [") +
                             valeurs.join(QStringLiteral(", ")) + QLatin1Char(']'),
                         1);
  if (principale().ModeDebug == 1)
    Systeme::LogDebug(QStringLiteral("initlisteAO"), QStringLiteral("sqlQuery"), requete.sql());
  QSqlQuery q = Sql::executer(requete);
  QList<LigneAO> l;
  // `ok` separates a failed read from a successful one without rows, as both return an empty list.
  if (!q.isActive()) {
    if (ok) *ok = false;
    return l;
  }
  // The advertisement text is selected just for searches, so it is read only when the query names
  // it.
  const bool avecTexte = requete.sql().contains(QLatin1String("TexteOriginal"));
  while (q.next()) {
    LigneAO a;
    a.num = q.value(QStringLiteral("Num")).toLongLong();
    a.reference = texteArbreAO(q, "ReferenceAO");
    a.fonction = texteArbreAO(q, "Fonction", &a.sansFonction);
    // A NULL title and an empty one count alike, whereas the state and user flags stand for NULL
    // alone.
    a.sansFonction = a.sansFonction || a.fonction.isEmpty();
    a.etat = texteArbreAO(q, "EtatAO", &a.sansEtat);
    a.societe = texteArbreAO(q, "RaisonSociale");
    a.utilisateur = texteArbreAO(q, "Utilisateur", &a.sansUtilisateur);
    a.lieu = texteArbreAO(q, "Lieu");
    if (avecTexte) a.texte = texteArbreAO(q, "TexteOriginal");
    a.dateCreation = Sql::lireDateHeure(q.value(QStringLiteral("DateCreation")));
    a.dateLimite = Sql::lireDateHeure(q.value(QStringLiteral("DateLimite")));
    l.append(a);
  }
  if (ok) *ok = true;
  return l;
}

QString LibelleOffre(const QString &fonction, const QString &reference, bool sansFonction) {
  const QString titre = sansFonction ? QStringLiteral("Fonction trop longue")
                                     : ModTamsrow::AbregerFonction(fonction, 0);
  return titre + QStringLiteral(" (") + reference + QLatin1Char(')');
}

// Gives the full title only when it differs from the text shown, that is when the label was
// shortened; an empty result means no tooltip.
QString InfobulleOffre(const QString &fonction, const QString &reference, const QString &texte) {
  const QString entier =
      fonction.simplified() + QStringLiteral(" (") + reference + QLatin1Char(')');
  return fonction.trimmed().isEmpty() || entier == texte ? QString() : entier;
}

QString InfobulleCandidat(const QString &nom, const QString &prenom, const QString &fonction,
                          const QString &texte) {
  // Built in the same "name first-name - title" form as TexteCandidat; if the two forms diverged,
  // the comparison below would no longer recognise an unshortened label.
  const QString entier = nom + QLatin1Char(' ') + prenom + QStringLiteral(" - ") +
                         ModTamsrow::AbregerFonction(fonction, 1);
  return fonction.trimmed().isEmpty() || entier == texte ? QString() : entier;
}

// One pass over the rows, appending a group before its first offer and an offer before its
// categories, so a parent precedes its children in the list.
Construction Construire(const Entrees &e, const QList<LigneAO> &lignes) {
  Construction c;
  const QString recherche = e.recherche;
  bool racinesWeb = !recherche.isEmpty();
  // True as soon as one setting leaves the state where open, answered and unanswered offers are
  // on, with no search and no filter. The closed-offers setting has no part in it.
  c.reinitialiser =
      !recherche.isEmpty() || !e.ouverts || !e.nonRepondus || !e.repondus || e.filtreActif;
  const QStringList mots =
      TraitementChaines::NormaliserChaine(recherche).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const QList<Categorie> categories = CategoriesOffre(e.listeGroupes);
  QSet<QString> groupes;
  QString groupePrecedent;
  bool premier = true;

  for (const LigneAO &a : lignes) {
    int trouves = 0;
    // A search that normalises to no word filters nothing, yet still counts as a search for the
    // web roots below.
    if (!mots.isEmpty()) {
      const QString forme = TraitementChaines::NormaliserChaine(
          a.reference + QLatin1Char(' ') + a.fonction + QLatin1Char(' ') + a.societe +
          QLatin1Char(' ') + a.texte + QLatin1Char(' ') + a.lieu);
      // One word found anywhere in the joined fields is enough to keep the offer; the count then
      // chooses its image.
      for (const QString &m : mots)
        if (forme.contains(m)) ++trouves;
      if (trouves == 0) continue;
    }
    const QString etat =
        a.sansEtat ? QStringLiteral("Ouvert") : TraitementChaines::NomPropre(a.etat);
    const bool estClos = etat.contains(QLatin1String("Clos"));
    if (!((!estClos && e.ouverts) || (estClos && e.clos))) continue;
    const QString proprietaire = a.sansUtilisateur ? e.utilisateur : a.utilisateur;
    // The state group uses the stored value, so an offer with a NULL state is treated as open but
    // listed under "(non renseigné)". An offer with a NULL user goes to the current entry's user.
    QString groupe = e.tri == Tri::Societe ? a.societe : e.tri == Tri::Etat ? a.etat : proprietaire;
    if (groupe.isEmpty()) groupe = groupeVide();
    // The set matters when rows of one group are not adjacent: the group is not added twice, and
    // its later offers attach to the first node through the shared key.
    if ((premier || groupe != groupePrecedent) && !groupes.contains(groupe)) {
      c.noeuds.append({groupe, groupe, QString(), CouleurGroupe(), 6, true});
      groupes.insert(groupe);
    }
    premier = false;
    groupePrecedent = groupe;
    // Finding an offer with exactly the searched reference, case aside, makes the web roots
    // unnecessary.
    if (recherche.toLower() == a.reference.toLower()) racinesWeb = false;

    Noeud o{CleOffre(a.num),
            LibelleOffre(a.fonction, a.reference, a.sansFonction),
            groupe,
            QColor(),
            2,
            false};
    if (const QString b =
            a.sansFonction ? QString() : InfobulleOffre(a.fonction, a.reference, o.texte);
        !b.isEmpty())
      c.infobulles.insert(o.cle, b);
    if (!a.sansFonction && !etat.contains(QLatin1String("Clos"))) {
      // The cap limits the missions list; the tree itself goes on receiving offers.
      if (c.missions.size() < 200)
        c.missions.append({a.num, a.dateCreation.date().toString(QStringLiteral("dd/MM/yyyy")) +
                                      QLatin1Char(' ') + o.texte});
      if (a.dateLimite.isValid()) {
        const QDate limite = a.dateLimite.date();
        // The second test overrides the first. On 10 June, a limit before 15 June gets the due
        // colour, and one before 11 May the overdue colour.
        if (limite < e.aujourdhui.addDays(5)) o.couleur = CouleurEcheance();
        if (limite < e.aujourdhui.addDays(-30)) o.couleur = CouleurDepassee();
      }
    }
    // Set last, so the closed colour prevails over the date colours.
    if (etat.toLower().contains(QLatin1String("clos"))) o.couleur = CouleurClos();
    // Four words or more give image 12, two or three give 11; one word looks the same as no
    // search.
    o.image = trouves > 3 ? 12 : trouves > 1 ? 11 : 2;
    c.noeuds.append(o);
    for (const Categorie &cat : categories)
      c.noeuds.append({CleCategorie(a.num, cat.nom), cat.nom, o.cle,
                       cat.placement ? CouleurPlacement() : QColor(), cat.placement ? 16 : 6,
                       true});
    ++c.nbAO;
  }

  if (!recherche.isEmpty() && racinesWeb) {
    // With no local result, a root with one child says so, and the web roots follow.
    if (c.noeuds.isEmpty()) {
      c.noeuds.append({QStringLiteral("AO"), QStringLiteral("Offres base proprétaire"), QString(),
                       CouleurGroupe(), 6, true});
      c.noeuds.append({QStringLiteral("AOdet"), QStringLiteral("Pas de correspondance"),
                       QStringLiteral("AO"), QColor(), 2, false});
    }
    c.noeuds.append({QStringLiteral("AOroot0"), QStringLiteral("Offres sur Internet (BETA)"),
                     QString(), CouleurWeb(), 18, false});
    for (const Tableau &t : kTableaux) {
      const QString cle = QString::fromLatin1(t.cle);
      c.noeuds.append(
          {cle, QString::fromUtf8(t.legende), QStringLiteral("AOroot0"), CouleurWeb(), 18, true});
      // "AOroot6" gives "AOdet6". Taking one character keeps the launcher keys distinct as long as
      // board numbers have a single digit.
      c.noeuds.append({QStringLiteral("AOdet") + cle.right(1),
                       QStringLiteral("Lancer la recherche..."), cle, QColor(), 2, false});
    }
  }
  return c;
}

// One entry per visible link, so a candidate linked twice appears twice, the latest link first
// among equal names. On failure the list is empty and `ok` is false.
QList<Lien> LiensOffre(qint64 numAO, bool *ok) {
  // The links the user may see.
  QSqlQuery q = Sql::executer(Sql::avecCondition(
      QStringLiteral("SELECT CVAO.Categorie, CV.Num, CV.Nom, CV.Prenom, CV.Fonction FROM CV, CVAO"),
      Filtre(QStringLiteral("CV.Num = CVAO.NumCV AND CVAO.NumAO = ?"), {numAO})
          .et(ModLiensAO::LiensVisibles(Visibilite::Regle::courante(), QStringLiteral("CVAO"),
                                        QStringLiteral("CV"))),
      QStringLiteral("ORDER BY CV.Nom, CVAO.DateLien DESC")));
  QList<Lien> l;
  if (ok) *ok = q.isActive();
  while (q.next()) {
    Lien x;
    // Cleaned before the empty test, so a category made of blanks or line ends also falls under
    // "(sans catégorie)".
    x.categorie =
        q.value(0).toString().remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).trimmed();
    if (x.categorie.isEmpty()) x.categorie = QStringLiteral("(sans catégorie)");
    x.numCV = q.value(1).toLongLong();
    x.nom = q.value(2).toString();
    x.prenom = q.value(3).toString();
    x.fonction = q.value(4).toString();
    l.append(x);
  }
  return l;
}

// With `abreger` false the title is kept whole.
QString TexteCandidat(const QString &nom, const QString &prenom, const QString &fonction,
                      bool abreger) {
  return nom + QLatin1Char(' ') + prenom + QStringLiteral(" - ") +
         (abreger ? ModTamsrow::AbregerFonction(fonction, 0) : fonction);
}

}  // namespace ArbreAO
