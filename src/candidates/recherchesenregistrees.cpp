/*
 * Turns the candidate filter window's values into a text of "key:value" lines, reads such a text
 * back, and stores it as a job offer row under a dedicated holder company. Ecrire produces the
 * text and Enregistrer files it in TexteOriginal. The way back has two steps: Lire parses and
 * checks the lines into a Lecture without touching the window's values, then Appliquer copies that
 * Lecture onto them. Writer and reader share the key tables below, so a key renamed or dropped
 * there is no longer recognised in texts already saved. Enregistrer works in one transaction and
 * reports success only after its commit.
 */
#include "candidates/recherchesenregistrees.h"

#include <QSqlQuery>
#include <algorithm>

#include "common/horloge.h"
#include "common/journal.h"
#include "data/ecriture.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace RecherchesEnregistrees {

namespace {

const QString kCrLfEnregistrees = QStringLiteral("\r\n");
// The platform's text of a true flag; readers go by the key alone.
const QString kVrai = QStringLiteral("Vrai");

// The keys whose value goes to the window's field of the same name, in the order written.
const char *const kAvantStrict[] = {"Competences", "Nom",     "Departements", "Pays",
                                    "Evenement",   "DateDeb", "DateFin"};
// The tables are split where Ecrire slips in its flag lines: Strict and EstNestPas come before
// this one, CondAvancee after it.
const char *const kApresEstNestPas[] = {"Utilisateur", "Champ",  "Condition",
                                        "Valeur",      "Champ2", "Condition2"};
const char *const kApresCondAvancee[] = {"Valeur2",  "AgeMin",    "CP",      "AgeMax",
                                         "NbExpMin", "Categorie", "Societe", "NbExpMax"};
// Keys read back as plain fields: those written, but "Utilisateur".
bool estCleLue(const QString &cle) {
  // Generic because the three arrays differ in length; taken by reference, each keeps its array
  // type, which std::begin and std::end need.
  const auto dans = [&cle](const auto &cles) {
    return std::any_of(std::begin(cles), std::end(cles),
                       [&cle](const char *c) { return cle == QLatin1String(c); });
  };
  return cle != QLatin1String("Utilisateur") &&
         (dans(kAvantStrict) || dans(kApresEstNestPas) || dans(kApresCondAvancee));
}

// A value on one line: its line breaks become blanks.
QString surUneLigne(QString t) {
  // The pair goes first so that one line break gives one blank: "a\r\nb" becomes "a b", where the
  // single replacements alone would leave two.
  t.replace(kCrLfEnregistrees, QStringLiteral(" "));
  t.replace(u'\r', u' ');
  t.replace(u'\n', u' ');
  return t;
}

// Appends a line for each key of the range that has a text field in v and a non-empty value. An
// empty field leaves no line, so Appliquer later leaves that field as it finds it.
void ecrireCles(QString &texte, const ReglesFiltreCV::Valeurs &v, const char *const *debut,
                const char *const *fin) {
  for (const char *const *c = debut; c != fin; ++c) {
    const QString cle = QString::fromLatin1(*c);
    const QString *valeur = ReglesFiltreCV::ChampTexte(v, cle);
    if (valeur && !valeur->isEmpty())
      texte += cle + u':' + surUneLigne(*valeur) + kCrLfEnregistrees;
  }
}

// Appends one line per chosen entry in ascending order, such as "Statuts:12 (Informatique)". Lire
// uses the number alone; the label is there for a human reader. A position outside the list is
// skipped, since it has no label to fetch.
void ecrirePositions(QString &texte, const QString &cle, const QStringList &lignes,
                     const QList<int> &choisis) {
  QList<int> ordre = choisis;
  std::sort(ordre.begin(), ordre.end());
  for (int i : ordre)
    if (i >= 0 && i < lignes.size())
      texte += cle + u':' + QString::number(i) + QStringLiteral(" (") + lignes.at(i) +
               QStringLiteral(")") + kCrLfEnregistrees;
}

// "12 (Informatique)": the position before the blank, whole; -1 when there is none.
int position(const QString &valeur) {
  qsizetype n = 0;
  while (n < valeur.size() && valeur.at(n).isDigit()) ++n;
  // Six digits at most, so the number fits an int. "12 (x)" and "12" give 12; "12x", "(x)" and
  // "1234567" give -1.
  if (n == 0 || n > 6 || (n < valeur.size() && valeur.at(n) != u' ')) return -1;
  return valeur.left(n).toInt();
}

// The list's own spelling of a column or an operator, empty when it is not one of them.
QString dansListeEnregistrees(const QStringList &liste, const QString &valeur) {
  // Returns the list's string, not the caller's, so what was typed in the saved text goes no
  // further even when it matches but for case or outer blanks.
  for (const QString &l : liste)
    if (l.compare(valeur.trimmed(), Qt::CaseInsensitive) == 0) return l;
  return {};
}

}  // namespace

QString SocieteTitulaire() {
  return QStringLiteral("FILTRES PERSONNALISES");
}

QString PrefixeReference() {
  return QStringLiteral("FLT-");
}

// Compares exactly four characters, the length of the prefix: a longer or shorter prefix would
// need this number changed too. The test is case-sensitive, and a shorter reference gives false.
bool EstRechercheEnregistree(const QString &referenceAO) {
  return referenceAO.left(4) == PrefixeReference();
}

QString NomPropose(const QString &competences) {
  return competences.left(30);
}

// Builds the saved text. Strict is written in both states, while EstNestPas and CondAvancee are
// written only when they apply: for these two, the absence of the line is the other state.
// EstNestPas is the inverse of EstRattache, and Appliquer inverts it back.
QString Ecrire(const ReglesFiltreCV::Valeurs &v) {
  QString t;
  ecrireCles(t, v, std::begin(kAvantStrict), std::end(kAvantStrict));
  t += QStringLiteral("Strict:") + (v.Strict ? u'1' : u'0') + kCrLfEnregistrees;
  if (!v.EstRattache) t += QStringLiteral("EstNestPas:") + kVrai + kCrLfEnregistrees;
  ecrireCles(t, v, std::begin(kApresEstNestPas), std::end(kApresEstNestPas));
  if (v.CondEt) t += QStringLiteral("CondAvancee:") + kVrai + kCrLfEnregistrees;
  ecrireCles(t, v, std::begin(kApresCondAvancee), std::end(kApresCondAvancee));
  // Levels run from 1 to 5 and index the array directly; slot 0 is not saved.
  for (int n = 1; n <= 5; ++n)
    if (v.NiveauEtude[size_t(n)])
      t += QStringLiteral("NiveauEtude:") + QString::number(n) + kCrLfEnregistrees;
  ecrirePositions(t, QStringLiteral("Statuts"), v.ListeStatuts, v.StatutsChoisis);
  ecrirePositions(t, QStringLiteral("ListeSecteurs"), v.ListeSecteurs, v.SecteursChoisis);
  // Lines appear only when one or two entries are ticked; all three, like none, give no line.
  if (!(v.Juridique[0] && v.Juridique[1] && v.Juridique[2])) {
    const QString noms[] = {QStringLiteral("Juridique:0 (Salarié)"),
                            QStringLiteral("Juridique:1 (Indépendant)"),
                            QStringLiteral("Juridique:2 (Stagiaire)")};
    for (int i = 0; i < 3; ++i)
      if (v.Juridique[size_t(i)]) t += noms[i] + kCrLfEnregistrees;
  }
  return t;
}

// Parses line by line and tolerates what it does not know: an unknown key is passed over, a
// missing one leaves the Lecture at its initial state. A plain field given twice is kept twice,
// and the later one wins in Appliquer.
Lecture Lire(const QString &texte) {
  Lecture l;
  for (const QString &ligne : texte.split(kCrLfEnregistrees)) {
    const qsizetype dp = ligne.indexOf(u':');
    // Skips lines with no colon or no key, including the empty piece after the final line break.
    // Only the first colon separates, so "Valeur:a:b" reads as the value "a:b".
    if (dp <= 0) continue;
    const QString cle = ligne.left(dp);
    const QString valeur = ligne.mid(dp + 1);
    if (cle == QLatin1String("Strict")) {
      l.strict = valeur.startsWith(u'1');
    } else if (cle == QLatin1String("EstNestPas")) {
      l.nEstPas = true;
    } else if (cle == QLatin1String("CondAvancee")) {
      l.condEt = true;
    } else if (cle == QLatin1String("NiveauEtude")) {
      bool ok = false;
      const int n = valeur.trimmed().toInt(&ok);
      // The range must hold here, because Appliquer uses n as an array index without testing it
      // again.
      if (ok && n >= 1 && n <= 5 && !l.niveaux.contains(n)) l.niveaux << n;
    } else if (cle == QLatin1String("Statuts") || cle == QLatin1String("ListeSecteurs")) {
      // Only the form is checked at this point; the upper bound depends on the window's lists,
      // which Appliquer has at hand.
      const int p = position(valeur);
      QList<int> &cible = cle == QLatin1String("Statuts") ? l.statuts : l.secteurs;
      if (p >= 0 && !cible.contains(p)) cible << p;
    } else if (estCleLue(cle)) {
      QString lue = valeur;
      // Shared data any user may write: a free condition names a listed column and operator.
      if (cle.startsWith(QLatin1String("Champ")) && !valeur.isEmpty()) {
        // The prefix covers both Champ and Champ2, as the next one covers Condition and
        // Condition2.
        lue = dansListeEnregistrees(CriteresRechercheCV::ListeChamps(), valeur);
      } else if (cle.startsWith(QLatin1String("Condition")) && !valeur.isEmpty()) {
        lue = dansListeEnregistrees(CriteresRechercheCV::ListeConditions(), valeur);
      }
      // A value that was given but came back empty matched no list entry: the whole line is set
      // aside for the log and the field is not applied. An empty value is no refusal and passes.
      if (lue.isEmpty() && !valeur.isEmpty()) {
        l.refuses << ligne;
        continue;
      }
      l.champs.append({cle, lue});
    }
  }
  if (!l.refuses.isEmpty())
    Systeme::LogError(QStringLiteral("RecherchesEnregistrees::Lire"), 0,
                      QStringLiteral("Conditions libres ignorées : ") + l.refuses.join(u' '));
  return l;
}

// Overwrites the three flags and the text fields present in l, but adds levels, statuses and
// sectors to those already chosen. To get the saved search alone, v must be reset first.
void Appliquer(const Lecture &l, ReglesFiltreCV::Valeurs &v) {
  for (const auto &[cle, valeur] : l.champs) {
    // This key goes through its own rule; the plain assignment below would bypass it.
    if (cle == QLatin1String("CP")) {
      ReglesFiltreCV::ChangerCP(v, valeur);
    } else if (QString *champ = ReglesFiltreCV::ChampTexte(v, cle)) {
      *champ = valeur;
    }
  }
  v.Strict = l.strict;
  v.EstRattache = !l.nEstPas;
  v.CondEt = l.condEt;
  for (int n : l.niveaux) v.NiveauEtude[size_t(n)] = true;
  // A position beyond the present list is dropped, as the list may be shorter than when the search
  // was saved. position() has already ruled out negatives.
  for (int p : l.statuts)
    if (p < v.ListeStatuts.size() && !v.StatutsChoisis.contains(p)) v.StatutsChoisis << p;
  for (int p : l.secteurs)
    if (p < v.ListeSecteurs.size() && !v.SecteursChoisis.contains(p)) v.SecteursChoisis << p;
  std::sort(v.StatutsChoisis.begin(), v.StatutsChoisis.end());
  std::sort(v.SecteursChoisis.begin(), v.SecteursChoisis.end());
}

// --- the save ------------------------------------------------------------------------------

namespace {

// The holder company's columns: 0 for numbers, "" for texts, the three it is known by.
QVariantMap colonnesTitulaire() {
  // Filled from the schema, so a text or number column added to the table gets its blank value
  // without a change here. Other kinds of column are left out of the insert.
  QVariantMap c;
  if (const Schema::Table *t = Schema::table(QStringLiteral("Societes"))) {
    for (const Schema::Colonne &col : t->colonnes) {
      switch (col.genre) {
        case Schema::Genre::Texte:
        case Schema::Genre::TexteLong:
          c.insert(col.nom, QString());
          break;
        case Schema::Genre::Long:
        case Schema::Genre::Nombre:
        case Schema::Genre::Montant:
          c.insert(col.nom, 0);
          break;
        default:
          break;
      }
    }
  }
  // Must follow the loop: insert replaces the value already stored under a key, so the blanks
  // would otherwise overwrite these three.
  c.insert(QStringLiteral("Categorie"), QStringLiteral("CREEE PAR DEFINITION DE POSTE"));
  c.insert(QStringLiteral("RaisonSociale"), SocieteTitulaire());
  c.insert(QStringLiteral("DateCreation"), Horloge::aujourdhui());
  return c;
}

}  // namespace

// Finds or creates the holder company, then the offer of that name, and writes the criteria into
// it. Each early return leaves before the commit, and e may by then hold numbers, so a caller must
// test ok before using them.
Enregistrement Enregistrer(const QString &nom, const QString &texteCriteres,
                           const QString &utilisateur) {
  Enregistrement e;
  // The name as the column keeps it, so that a second save finds the same row.
  const QString fonction = Sql::couper(QStringLiteral("AO"), QStringLiteral("Fonction"), nom);
  if (fonction.trimmed().isEmpty()) return e;
  Sql::Transaction t;
  if (!t.active()) return e;

  bool ok = true;
  // The holder company and the search of that name the user may see: another service's are
  // neither named nor written over.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  // The lowest number wins if several rows match, so repeated saves settle on the same company.
  const Filtre titulaire =
      Sql::avecCondition(QStringLiteral("SELECT Num FROM Societes"),
                         Filtre(QStringLiteral("RaisonSociale = ?"), {SocieteTitulaire()})
                             .et(regle.societes(QStringLiteral("Societes"))),
                         QStringLiteral("ORDER BY Num") + Sql::limite(1));
  const QList<QVariantMap> titulaires = Sql::lignes(titulaire.sql(), titulaire.valeurs(), &ok);
  // A failed read also gives an empty list; without this test it would pass for "no company yet"
  // and create another one.
  if (!ok) return e;
  if (!titulaires.isEmpty()) {
    e.numSociete = titulaires.first().value(QStringLiteral("Num")).toLongLong();
  } else {
    e.numSociete = Fiches::Societes().inserer(colonnesTitulaire()).num;
    if (e.numSociete <= 0) return e;
    e.societeCreee = true;
    const QDateTime maintenant = Horloge::maintenant();
    const qint64 contact =
        Fiches::Contacts()
            .inserer({{QStringLiteral("NumSoc"), e.numSociete},
                      {QStringLiteral("Nom"), QStringLiteral("Contact")},
                      {QStringLiteral("Prenom"), QString()},
                      {QStringLiteral("Telephone"), QString()},
                      {QStringLiteral("Mobile"), QString()},
                      {QStringLiteral("Email"), QString()},
                      {QStringLiteral("Fonction"), QStringLiteral("Ressources Humaines")},
                      {QStringLiteral("Remarques"), QStringLiteral("Contact appel d offre")},
                      {QStringLiteral("Service"), QString()}})
            .num;
    const qint64 evenement =
        Fiches::Evenements()
            .inserer({{QStringLiteral("NumSoc"), e.numSociete},
                      {QStringLiteral("DateEvenement"), maintenant},
                      {QStringLiteral("DateCreationEvt"), maintenant},
                      {QStringLiteral("Utilisateur"), QStringLiteral("Systeme")},
                      {QStringLiteral("Detail"),
                       QStringLiteral("Création société par enregistrement  filtre")}})
            .num;
    if (contact <= 0 || evenement <= 0) return e;
  }

  const Filtre existante = Sql::avecCondition(
      QStringLiteral("SELECT Num FROM AO"),
      Filtre(QStringLiteral("NumSoc = ? AND Fonction = ?"), {e.numSociete, fonction})
          .et(regle.offres(QStringLiteral("AO"))),
      QStringLiteral("ORDER BY Num") + Sql::limite(1));
  const QList<QVariantMap> existantes = Sql::lignes(existante.sql(), existante.valeurs(), &ok);
  if (!ok) return e;
  // The same full set serves the insert and the update, so saving over an existing search resets
  // its other columns too, and Utilisateur becomes the one who saved last.
  QVariantMap colonnes{{QStringLiteral("NumSoc"), e.numSociete},
                       {QStringLiteral("NumContact"), -1},
                       {QStringLiteral("Fonction"), fonction},
                       {QStringLiteral("TypeContrat"), QString()},
                       {QStringLiteral("TypeAO"), QStringLiteral("Récurrent")},
                       {QStringLiteral("EtatAO"), QStringLiteral("Ouvert")},
                       {QStringLiteral("DateCreation"), Horloge::aujourdhui()},
                       {QStringLiteral("DateLimite"), QDate(2030, 1, 1)},
                       {QStringLiteral("Tarif"), 0},
                       {QStringLiteral("Lieu"), QString()},
                       {QStringLiteral("DateDebut"), Horloge::maintenant()},
                       {QStringLiteral("Duree"), 0},
                       {QStringLiteral("Horaires"), QString()},
                       {QStringLiteral("NiveauEtude"), 5},
                       {QStringLiteral("Diplome"), QString()},
                       {QStringLiteral("DomaineAO"), QString()},
                       {QStringLiteral("Competences"), QString()},
                       {QStringLiteral("TexteOriginal"), texteCriteres},
                       {QStringLiteral("Remarques"), QString()},
                       {QStringLiteral("Utilisateur"), utilisateur},
                       {QStringLiteral("Langues"), QString()}};
  if (!existantes.isEmpty()) {
    e.numAO = existantes.first().value(QStringLiteral("Num")).toLongLong();
  } else {
    e.numAO = Fiches::Offres().inserer(colonnes).num;
    if (e.numAO <= 0) return e;
  }
  // The reference contains the row's own number, known only once the row exists: offer 57 becomes
  // "FLT-57". A new offer is therefore written twice, while for an existing one this update is the
  // only write.
  colonnes.insert(QStringLiteral("ReferenceAO"), PrefixeReference() + QString::number(e.numAO));
  // Only a negative result counts as failure; zero rows changed goes on to the commit.
  if (Fiches::Offres().modifierTous(colonnes, Filtre(QStringLiteral("Num = ?"), {e.numAO})) < 0)
    return e;
  e.ok = t.valider();
  return e;
}

}  // namespace RecherchesEnregistrees
