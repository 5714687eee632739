/*
 * Writes and reads the links between candidates and offers in CVAO, and keeps a readable trace of
 * them in Evenements. The two are separate steps: the link operations do not touch the journal, so
 * a caller that wants both calls both. The journal functions recognise an event by text inside its
 * Detail, mostly the line built by MarqueurLien, so the wording written and the wording searched
 * must stay the same. Category groups are parsed from one setting string, and the sets of linked
 * candidates are plain strings of numbers between blanks.
 */
#include "offers/liens.h"

#include <QSet>
#include <QSqlQuery>

#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/sql.h"

namespace ModLiensAO {

namespace {

const QString kCRLFLiens = QStringLiteral("\r\n");

// LIKE value and clause that find a text holding `texte`.
QString contenant(const QString &texte) {
  // The text's own LIKE wildcards are escaped, which works only if the statement also carries
  // Sql::clauseEchappement(), as the queries here do.
  return QLatin1Char('%') + Sql::echapperLike(texte) + QLatin1Char('%');
}

// "Detail" followed by a bound text; a null detail reads as empty.
QString detailPlus() {
  // Without COALESCE, joining a line to a null Detail would give null and lose the line. The text
  // holds one placeholder, so the caller binds exactly one value.
  return Sql::concat({QStringLiteral("COALESCE(Detail, '')"), QStringLiteral("?")});
}

// The first link event of the candidate for the offer, 0 when none, -1 when the read failed.
qint64 trouverEvenement(qint64 numSoc, qint64 numAO) {
  // The event the journal line is written into; its number only is read.
  const Visibilite::Exemption e(Visibilite::LectureExempte::Ecrivain);
  QSqlQuery q = Sql::executer(QStringLiteral("SELECT Num FROM Evenements WHERE NumSoc = ? AND "
                                             "Detail LIKE ?") +
                                  Sql::clauseEchappement() + QStringLiteral(" ORDER BY Num"),
                              {numSoc, contenant(MarqueurLien(numAO) + kCRLFLiens)});
  // A failed read is kept apart from "no event": callers give up on -1, whereas taking it for 0
  // would add a second event beside an existing one.
  if (!q.isActive()) return -1;
  return q.next() ? q.value(0).toLongLong() : 0;
}

// Puts the line break in front itself, so callers pass the bare line. Success means the update
// ran, even if it changed no row.
bool ajouterLigne(qint64 numEvenement, const QString &ligne) {
  return Fiches::Evenements().calculerTous(
             Filtre(QStringLiteral("Detail = ") + detailPlus(), {kCRLFLiens + ligne}),
             Filtre(QStringLiteral("Num = ?"), {numEvenement})) >= 0;
}

bool nouvelEvenement(qint64 numSoc, const QString &detail) {
  // Read once so that both date columns hold the same instant.
  const QDateTime maintenant = Horloge::maintenant();
  return Fiches::Evenements()
             .inserer({{QStringLiteral("NumSoc"), numSoc},
                       {QStringLiteral("DateEvenement"), maintenant},
                       {QStringLiteral("DateCreationEvt"), maintenant},
                       {QStringLiteral("Utilisateur"), principale().Utilisateur},
                       {QStringLiteral("Detail"), detail}})
             .num > 0;
}

bool insererLien(qint64 numCV, qint64 numAO, const QString &categorie, const QVariant &date,
                 const QVariant &utilisateur) {
  QVariantMap m{{QStringLiteral("NumCV"), numCV},
                {QStringLiteral("NumAO"), numAO},
                {QStringLiteral("Categorie"), categorie}};
  // An invalid QVariant leaves the column out of the insert; CopierLiens relies on this to write
  // links with no date and no user.
  if (date.isValid()) m.insert(QStringLiteral("DateLien"), date);
  if (utilisateur.isValid()) m.insert(QStringLiteral("Utilisateur"), utilisateur);
  // The candidate and the offer must still exist, and stay until the link is written.
  Sql::Transaction t;
  // Both rows are held inside the transaction, so neither can disappear between this check and the
  // insert. If the candidate is refused, the offer is not tried.
  if (!Fiches::Candidats().retenir(numCV).ecrit() || !Fiches::Offres().retenir(numAO).ecrit())
    return false;
  return Sql::inserer(QStringLiteral("CVAO"), m) >= 0 && t.valider();
}

}  // namespace

Filtre LiensVisibles(const Visibilite::Regle &regle, const QString &liens, const QString &cv) {
  // With a joined CV row the rule is applied to that row; without one it goes through the link's
  // NumCV. The offer side uses the link's NumAO in both cases.
  const Filtre candidats =
      cv.isEmpty() ? regle.parCandidat(liens + QStringLiteral(".NumCV")) : regle.candidats(cv);
  return candidats.et(regle.parOffre(liens + QStringLiteral(".NumAO")));
}

QString ListeGroupes() {
  return Parametres::Valeur(QStringLiteral("ListeGroupes"));
}

QList<QPair<int, QString>> EntreesMenuCategories(const QString &liste) {
  QList<QPair<int, QString>> e;
  const QStringList cases = liste.split(QLatin1Char('|'));
  for (int i = 0; i < cases.size(); ++i) {
    const qsizetype p = cases[i].indexOf(QLatin1Char(';'));
    // Skips a slot without ";" (-1) as well as one with an empty category (0). The index still
    // counts skipped slots: "Pressentis;a||Placés;b" gives 0 and 2, not 0 and 1.
    if (p <= 0) continue;
    e << qMakePair(i, cases[i].left(p));
  }
  return e;
}

QList<Groupe> CategoriesCarte(const QString &liste) {
  QList<Groupe> g;
  for (const QString &slot : liste.split(QLatin1Char('|'))) {
    // "a;b" has 3 characters and is dropped, "ab;c" has 4 and is kept.
    if (slot.size() <= 3) continue;
    const qsizetype p = slot.indexOf(QLatin1Char(';'));
    if (p < 0) continue;
    QString cat = slot.left(p);
    cat.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    cat = cat.trimmed();
    if (cat.isEmpty()) continue;
    // Cut at the first ";" only, so later ones belong to the template. Blanks around the template
    // are kept, unlike those around the category.
    QString modele = slot.mid(p + 1);
    modele.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    g << Groupe{cat, modele};
  }
  return g;
}

QString ModeleCategorie(const QString &liste, const QString &categorie) {
  for (const QString &slot : liste.split(QLatin1Char('|'))) {
    if (slot.size() <= 3) continue;
    const qsizetype p = slot.indexOf(QLatin1Char(';'));
    if (p < 0 || slot.left(p) != categorie) continue;
    QString modele = slot.mid(p + 1);
    modele.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // A matching slot with an empty template does not end the search: with "Placés;|Placés;m" the
    // answer is "m".
    if (!modele.isEmpty()) return modele;
  }
  return {};
}

bool EstCategoriePlacement(const QString &categorie, bool avecRecrutes) {
  const QString c = categorie.toLower();
  // Looks for the word anywhere in the name, so "Candidats Placés" qualifies too.
  return c.contains(QStringLiteral("placés")) ||
         (avecRecrutes && c.contains(QStringLiteral("recrutés")));
}

bool LierCategorie(qint64 numCV, qint64 numAO, const QString &categorie, Forme forme) {
  Sql::Transaction tr;
  // Deleting no row is fine, as the candidate may not be linked yet; only a negative result is a
  // failure. Leaving before tr.valider() gives up the deletion along with the insert.
  if (Sql::supprimer(QStringLiteral("CVAO"),
                     Filtre(QStringLiteral("NumCV = ? AND NumAO = ?"), {numCV, numAO})) < 0)
    return false;
  // Midnight makes a menu link sort behind links made later the same day when ChargerAffectations
  // reads the newest first.
  const QVariant date = forme == Forme::MenuCandidat
                            ? QVariant(QDateTime(Horloge::aujourdhui(), QTime(0, 0)))
                            : QVariant(Horloge::maintenant());
  if (!insererLien(numCV, numAO, categorie, date, principale().Utilisateur)) return false;
  return tr.valider();
}

QString MessageLienRefuse(int nombre) {
  // Zero or a negative count also gets the singular text.
  if (nombre <= 1)
    return QStringLiteral(
        "Le candidat n'a pas été rattaché à cette offre (le candidat ou l'offre "
        "a peut-être été supprimé entre-temps).");
  return QString::number(nombre) +
         QStringLiteral(
             " candidats n'ont pas été rattachés à cette offre (ils ont peut-être été "
             "supprimés entre-temps, ou l'offre).");
}

bool AjouterPressenti(qint64 numCV, qint64 numAO) {
  // Nothing is deleted first, so a pair already linked ends up with several rows; Detacher and
  // LierCategorie remove them all.
  return insererLien(numCV, numAO, QStringLiteral("Pressentis"), Horloge::maintenant(),
                     principale().Utilisateur);
}

bool Detacher(qint64 numCV, qint64 numAO) {
  // True also when there was no link to remove; only a database failure gives false.
  return Sql::supprimer(QStringLiteral("CVAO"),
                        Filtre(QStringLiteral("NumCV = ? AND NumAO = ?"), {numCV, numAO})) >= 0;
}

bool DetacherCategorie(qint64 numAO, const QString &categorie) {
  return Sql::supprimer(
             QStringLiteral("CVAO"),
             Filtre(QStringLiteral("NumAO = ? AND Categorie = ?"), {numAO, categorie})) >= 0;
}

bool SupprimerLiensOffre(qint64 numAO) {
  return Sql::supprimer(QStringLiteral("CVAO"), Filtre(QStringLiteral("NumAO = ?"), {numAO})) >= 0;
}

int CopierLiens(qint64 ancienAO, qint64 nouveauAO) {
  // The links of candidates that still exist (a link left by a deleted candidate is not
  // copied: no new row may name it), of those the user may see: the copy is his.
  QSqlQuery q = Sql::executer(Sql::avecCondition(
      QStringLiteral("SELECT DISTINCT l.NumCV FROM CVAO l INNER JOIN CV c ON c.Num = l.NumCV"),
      Filtre(QStringLiteral("l.NumAO = ?"), {ancienAO})
          .et(LiensVisibles(Visibilite::Regle::courante(), QStringLiteral("l"),
                            QStringLiteral("c"))),
      QStringLiteral("ORDER BY l.NumCV")));
  if (!q.isActive()) return -1;
  // The numbers are all read before the first write. DISTINCT keeps a candidate linked under two
  // categories from being copied twice.
  QList<qint64> cvs;
  while (q.next()) cvs << q.value(0).toLongLong();
  Sql::Transaction tr;
  for (qint64 cv : cvs)
    if (!insererLien(cv, nouveauAO, QStringLiteral("Pressentis"), QVariant(), QVariant()))
      return -1;
  return tr.valider() ? int(cvs.size()) : -1;
}

QString MarqueurLien(qint64 numAO) {
  // Events already stored hold this exact text: changing it would stop them from being found, and
  // new events would be created beside them.
  return QStringLiteral("Référence interne : ") + QString::number(numAO);
}

QString Aujourdhui() {
  return Horloge::aujourdhui().toString(QStringLiteral("dd/MM/yyyy"));
}

bool JournaliserLien(qint64 numSoc, qint64 numAO, const QString &categorie, const QString &libelle,
                     bool sansRetours) {
  QString cat = categorie;
  // Each CR LF pair becomes a single blank, which keeps the entry on one line.
  if (sansRetours) cat.replace(kCRLFLiens, QStringLiteral(" "));
  const QString ligne = QStringLiteral("Ajouté aux ") + cat + QStringLiteral(" de la mission ") +
                        libelle + QStringLiteral(" par ") + principale().Utilisateur;
  const qint64 ev = trouverEvenement(numSoc, numAO);
  if (ev < 0) return false;
  if (ev > 0) return ajouterLigne(ev, ligne + QStringLiteral(" le ") + Aujourdhui());
  // The marker must come first and be followed by CR LF, or the next call would not find this
  // event. The text carries no date here, as nouvelEvenement stores it in the event's own columns.
  return nouvelEvenement(numSoc, MarqueurLien(numAO) + kCRLFLiens + ligne);
}

namespace {

// A line appended to the link events of candidate `numCV` whose text holds `marque`.
int ajouterAuxEvenementsDuCandidat(qint64 numCV, const QString &marque, const QString &ligne) {
  // Changes every matching event of the candidate's company, not just the first. The line is
  // appended as given, so callers supply the leading CR LF that ajouterLigne would add. An unknown
  // candidate gives a null company, which matches nothing.
  return Fiches::Evenements().calculerTous(
      Filtre(QStringLiteral("Detail = ") + detailPlus(), {ligne}),
      Filtre(QStringLiteral("NumSoc = (SELECT NumSoc FROM CV WHERE Num = ?) AND Detail LIKE ?") +
                 Sql::clauseEchappement(),
             {numCV, contenant(marque)}));
}

}  // namespace

int JournaliserChangementCategorie(qint64 numCV, qint64 numAO, const QString &categorie) {
  // Only appends: a candidate with no link event gets none, and the result is then 0.
  return ajouterAuxEvenementsDuCandidat(numCV, MarqueurLien(numAO) + kCRLFLiens,
                                        kCRLFLiens + QStringLiteral(" Ajouté aux ") + categorie +
                                            QStringLiteral(" par ") + principale().Utilisateur +
                                            QStringLiteral(" le ") + Aujourdhui());
}

int JournaliserChangementCategorieCarte(qint64 numCV, const QString &referenceAO,
                                        const QString &categorie, const QString &proprietaire) {
  // Searches the reference between brackets instead of the marker, so any event of that company
  // quoting "(reference)" receives the line. The name written is the caller's, not the current
  // user's.
  return ajouterAuxEvenementsDuCandidat(numCV, QLatin1Char('(') + referenceAO + QLatin1Char(')'),
                                        kCRLFLiens + Aujourdhui() + QStringLiteral(" Ajouté aux ") +
                                            categorie + QStringLiteral(" par ") + proprietaire);
}

bool JournaliserAssociation(qint64 numSoc, qint64 numAO, const QString &libelle) {
  // Creates an event without looking for an earlier one. When a pair has several, trouverEvenement
  // picks the one with the lowest Num.
  return nouvelEvenement(
      numSoc, MarqueurLien(numAO) + kCRLFLiens + QStringLiteral("Associé à la mission ") + libelle);
}

bool JournaliserDetachement(qint64 numSoc, qint64 numAO) {
  const qint64 ev = trouverEvenement(numSoc, numAO);
  if (ev < 0) return false;
  if (ev > 0)
    return ajouterLigne(ev, QStringLiteral("Détaché(e) de la mission par ") +
                                principale().Utilisateur + QStringLiteral(" le ") + Aujourdhui());
  return nouvelEvenement(
      numSoc, MarqueurLien(numAO) + kCRLFLiens + QStringLiteral("Détaché de la mission"));
}

int EffacerJournalOffre(qint64 numAO, const QDate &dateCreation) {
  // Starts at midnight of the day before: an offer created on 10 March takes events from 9 March
  // 00:00. With no condition on NumSoc, the events of all candidates for the offer are covered.
  const QDateTime depuis = QDateTime(dateCreation, QTime(0, 0)).addDays(-1);
  return Fiches::Evenements().supprimerTous(
      Filtre(QStringLiteral("DateCreationEvt >= ? AND Detail LIKE ?") + Sql::clauseEchappement(),
             {depuis, contenant(MarqueurLien(numAO) + kCRLFLiens)}));
}

Affectations ChargerAffectations() {
  Affectations a;
  // The marks of the candidate list: links the user may see only.
  QSqlQuery q = Sql::executer(
      Sql::avecCondition(QStringLiteral("SELECT NumCV, Categorie FROM CVAO"),
                         LiensVisibles(Visibilite::Regle::courante(), QStringLiteral("CVAO")),
                         QStringLiteral("ORDER BY DateLien DESC") + Sql::limite(5000)));
  if (!q.isActive()) {
    // Lets the caller tell a failed read from a base without links, since both leave the sets
    // holding just a blank.
    a.ok = false;
    Systeme::LogError(QStringLiteral("Charger affectations"), 0,
                      QStringLiteral("Lecture des liens impossible"));
    return a;
  }
  // Each number once, in the order first read: a set says what each text already holds (a
  // search of the growing text for each of 5,000 links took most of the load).
  QSet<qint64> pressenties, affectations;
  // Builds the form Contient expects: 7 then 12 gives " 7 12 ". Each set has its own record of
  // numbers seen, so a candidate with links in both groups appears in both.
  const auto ajouter = [](QString &ensemble, QSet<qint64> &vus, qint64 cv) {
    if (vus.contains(cv)) return;
    vus.insert(cv);
    if (ensemble.isEmpty()) ensemble = QStringLiteral(" ");
    ensemble += QString::number(cv) + QLatin1Char(' ');
  };
  while (q.next()) {
    if (q.value(1).isNull()) continue;
    const QString cat = q.value(1).toString();
    const qint64 cv = q.value(0).toLongLong();
    // Accented names need QStringLiteral: QLatin1String would read each byte of a UTF-8 "ç" as a
    // separate character and never match.
    if (cat == QLatin1String("Pressentis") || cat == QStringLiteral("Candidatures reçues"))
      ajouter(a.pressenties, pressenties, cv);
    else if (!cat.isEmpty() && cat != QStringLiteral("Rejetés"))
      ajouter(a.affectations, affectations, cv);
  }
  return a;
}

bool Contient(const QString &ensemble, qint64 numero) {
  // The blanks on both sides prevent partial matches: 2 is not found in " 7 12 ".
  return ensemble.contains(QLatin1Char(' ') + QString::number(numero) + QLatin1Char(' '));
}

void Ajouter(QString &ensemble, qint64 numero) {
  // Without the opening blank, the first number added could not be found again.
  if (ensemble.isEmpty()) ensemble = QStringLiteral(" ");
  if (!Contient(ensemble, numero)) ensemble += QString::number(numero) + QLatin1Char(' ');
}

}  // namespace ModLiensAO
