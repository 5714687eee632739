// Rules of the CV editing window: fields, texts, load, analysis and layout. The two saves
// are in reglesmodifcvsauver.cpp.
#include "candidates/reglesmodifcv.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QVariantMap>
#include <cmath>

#include "common/chaines.h"
#include "common/dates.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/lecturenombres.h"
#include "common/telephone.h"
#include "cvanalysis/cvhtml.h"
#include "cvanalysis/fonctionnelcv.h"
#include "cvanalysis/identite.h"
#include "cvanalysis/modtamsrow.h"
#include "data/controlesaisie.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ModifCV {

namespace {

// Dropping the CR first lets CR LF and bare LF split alike. A text that ends with a line break
// yields one empty last item, which both callers remove.
QStringList lignesDeReglesModif(const QString &texte) {
  QString t = texte;
  t.remove(u'\r');
  return t.split(u'\n');
}

// Three line breaks in a row become two, `passes` times over.
QString reduireLignesVides(QString t, int passes) {
  // One pass does not look again at what it has just replaced: six breaks become four, then three,
  // then two. The number of passes thus sets how long a run can be brought down to two.
  const QString trois = kFinLigne + kFinLigne + kFinLigne, deux = kFinLigne + kFinLigne;
  for (int i = 0; i < passes; ++i) t.replace(trois, deux);
  return t;
}

QString texteColonne(const QVariant &v, bool date) {
  // A null column becomes an empty text, the form in which the card holds an empty field.
  if (v.isNull() || !v.isValid()) return QString();
  if (date) return Systeme::TexteDate(v);
  return v.toString();
}

}  // namespace

const QStringList &NomsChamps() {
  static const QStringList noms{u"Num"_qs,
                                u"NumSoc"_qs,
                                u"Nom"_qs,
                                u"Prenom"_qs,
                                u"Adresse1"_qs,
                                u"Adresse2"_qs,
                                u"CP"_qs,
                                u"Ville"_qs,
                                u"CPays"_qs,
                                u"Telephone"_qs,
                                u"Mobile"_qs,
                                u"Email"_qs,
                                u"DateNaissance"_qs,
                                u"Age"_qs,
                                u"LieuNaissance"_qs,
                                u"Nationalite"_qs,
                                u"Situation"_qs,
                                u"LSituation"_qs,
                                u"NbEnfants"_qs,
                                u"Sexe"_qs,
                                u"Fonction"_qs,
                                u"NbExp"_qs,
                                u"NiveauBac"_qs,
                                u"OrigineCV"_qs,
                                u"DateIntegration"_qs,
                                u"DateModification"_qs,
                                u"NomFichier"_qs,
                                u"ContenuCV"_qs};
  return noms;
}

// Writes a field, then the fields that follow from it. The derived ones go straight into `champs`,
// so one write never sets off another chain. When nothing can be derived, the dependent field
// keeps its value. Code that sets `champs` directly skips all this.
void Fiche::ecrire(const QString &champ, const QString &texte) {
  QString t = texte;
  if (champ == u"CPays" || champ == u"Situation") t = t.toUpper();
  champs[champ] = t;
  if (champ == u"CP") {
    // A recognised postal code replaces whatever country was there, so a caller with a country of
    // its own must write it after the postal code.
    if (!PaysSelonCP(t).isEmpty()) champs[u"CPays"_qs] = u"FR"_qs;
  } else if (champ == u"Situation") {
    const QString l = LibelleSituation(t);
    if (!l.isEmpty()) champs[u"LSituation"_qs] = l;
  } else if (champ == u"DateNaissance") {
    if (const auto a = Age(t, Horloge::aujourdhui())) champs[u"Age"_qs] = QString::number(*a);
  } else if (champ == u"NomFichier") {
    // Only the first name that is not empty is kept as the initial one; later writes leave it
    // alone.
    if (NomFichierInitial.isEmpty()) NomFichierInitial = t;
  }
}

// Writes one of the nine boxes; an index outside 0 to 8 is ignored. Box 0 is also the job title,
// so it is copied into Fonction, but writing Fonction does not change box 0. Apart from box 0,
// statuses are left to the caller.
void Fiche::ecrireContenu(int i, const QString &texte) {
  if (i < 0 || i > 8) return;
  Contenu[size_t(i)] = texte;
  if (i == 0) champs[u"Fonction"_qs] = texte;
  if (!Contenu[0].isEmpty()) Statuts[0] = Statut::Rempli;
}

// --- field rules ------------------------------------------------------------------------

QString PaysSelonCP(const QString &cp) {
  // "75001" has five characters and reads as 75001, hence FR. An empty answer tells Fiche::ecrire
  // to leave the country as it is.
  if (cp.size() == 5 && TraitementChaines::NombreEnTete(cp) > 10000) return u"FR"_qs;
  return QString();
}

// Upper or lower case is accepted. An unknown letter gives an empty text, on which Fiche::ecrire
// keeps the former label.
QString LibelleSituation(const QString &situation) {
  const QString s = situation.toUpper();
  if (s == u"C") return u"Célibataire"_qs;
  if (s == u"M") return u"Marié(e)"_qs;
  if (s == u"D") return u"Divorcé(e)"_qs;
  if (s == u"V") return u"Veuf/Veuve"_qs;
  if (s == u"P") return u"Pacsé(e)"_qs;
  return QString();
}

// Reads a date as typed, for a birth date above all. The first form that matches the whole text
// wins, and an invalid date means that none did.
QDate DateSaisie(const QString &texte) {
  if (!TraitementChaines::EstDate(texte)) return {};
  const QString t = texte.trimmed();
  const QLocale &fr = Horloge::localeFr();
  static const char *const formats[] = {"d/M/yyyy", "d-M-yyyy",    "d.M.yyyy",   "yyyy-M-d",
                                        "yyyy/M/d", "d MMMM yyyy", "d MMM yyyy", "d/M/yy",
                                        "d-M-yy",   "d.M.yy"};
  for (const char *f : formats) {
    QDate d = fr.toDate(t, QLatin1String(f));
    if (!d.isValid()) continue;
    // Two-digit years: a birth date lies in the past.
    if (QByteArray(f).endsWith("/yy") || QByteArray(f).endsWith("-yy") ||
        QByteArray(f).endsWith(".yy")) {
      while (d > Horloge::aujourdhui()) d = d.addYears(-100);
      // In 2024, a year read as 1910 is below 1924 and becomes 2010, while one read as 2030 has
      // already gone back to 1930 in the loop.
      if (d.year() < Horloge::aujourdhui().year() - 100) d = d.addYears(100);
    }
    return d;
  }
  // What no form above matches goes to the shared date reader, and any time it finds is dropped.
  const QDateTime dt = Systeme::LireTexteDate(t);
  return dt.isValid() ? dt.date() : QDate();
}

std::optional<int> Age(const QString &dateNaissance, const QDate &aujourdhui) {
  const QDate d = DateSaisie(dateNaissance);
  if (!d.isValid()) return std::nullopt;
  // Counts whole spans of 365 days: from 1 January 2000 to 1 January 2024 there are 8766 days,
  // which divided by 365 is 24.02, hence 24.
  return int(std::floor(double(d.daysTo(aujourdhui)) / 365.0));
}

QString Verrouiller(const QString &contenu7) {
  // A text already locked comes back unchanged, so locking twice does not double the mark.
  if (contenu7.contains(kVerrou)) return contenu7;
  return contenu7 + kFinLigne + kVerrou;
}

QString Deverrouiller(const QString &contenu7) {
  QString t = contenu7;
  // The mark goes, but the line break that Verrouiller put before it stays; AssemblerSansVerrou
  // removes that one too.
  return t.remove(kVerrou);
}

// Two tests of emptiness: by the search key after an analysis, by length on load, where fewer than
// three characters count as nothing. Sections 1, 4 and 6, which Assembler stores as Competences,
// Langues and Divers, may stay empty and are then marked optional.
Statut StatutSection(int i, const QString &texte, bool selonCle) {
  const bool vide =
      selonCle ? TraitementChaines::NormaliserChaine(texte).isEmpty() : texte.size() < 3;
  if (!vide) return Statut::Rempli;
  return (i == 1 || i == 4 || i == 6) ? Statut::Facultatif : Statut::Vide;
}

// A found value may fill an empty field or refine one that already contains it: "Dupont" replaces
// "DUPONT Jean" but not "Martin". An empty find never erases anything.
bool PrendreGarde(const QString &actuel, const QString &trouve) {
  if (trouve.isEmpty()) return false;
  return actuel.isEmpty() || actuel.contains(trouve, Qt::CaseInsensitive);
}

// --- reading mode -------------------------------------------------------------------------

ModeLecture ModeSelonFichier(const QString &nomFichier, bool brut, int analMode) {
  ModeLecture m;
  m.brut = brut;
  m.analMode = analMode;
  // Only a name containing ".pdf", in either case, gets the button and a mode drawn from `brut`.
  // Other files keep the mode they were given.
  if (!nomFichier.toUpper().contains(u".PDF")) return m;
  m.bouton = true;
  m.analMode = brut ? 0 : 1;
  m.libelle = brut ? u"Ré-analyser CV (brut)"_qs : u"Ré-analyser CV (smart)"_qs;
  return m;
}

ModeLecture BasculerMode(int analMode, bool brut) {
  ModeLecture m;
  m.bouton = true;
  // From mode 1 without `brut`, the first press gives mode 1 with `brut`, the next mode 0 without
  // it, and the presses then alternate between these two. The caption names the reading that the
  // following press brings.
  if (analMode == 0 || (analMode == 1 && !brut)) {
    m.analMode = 1;
    m.brut = true;
    m.libelle = u"Ré-analyser CV (smart)"_qs;
  } else {
    m.analMode = 0;
    m.brut = false;
    m.libelle = u"Ré-analyser CV (brut)"_qs;
  }
  return m;
}

// --- geometry ------------------------------------------------------------------------------

QRect TailleFenetre(const QRect &p) {
  // Leaves a margin around the window up to a fixed largest size, then centres it. For a parent of
  // 30000 by 15000 at the origin, the size is 20000 by 13000, placed at 5000 and 1000.
  const int largeur = p.width() - 2000 > 20000 ? 20000 : p.width() - 2000;
  // The absolute value keeps the height from going negative under a parent lower than 1000: 600
  // gives 400.
  const int hauteur = p.height() - 1000 > 13000 ? 13000 : std::abs(p.height() - 1000);
  return QRect(p.width() / 2 - largeur / 2 + p.left(), p.height() / 2 - hauteur / 2 + p.top(),
               largeur, hauteur);
}

// Stacks boxes 1 to 7, each starting 300 below the end of the one before, so a taller box pushes
// down those after it. Boxes 0 and 8 are not placed here.
Disposition DisposerSections(const std::array<QString, 9> &contenu) {
  Disposition d;
  int haut = 4020;
  for (int i = 1; i <= 7; ++i) {
    const int n = int(contenu[size_t(i)].count(kFinLigne));
    int h = 800;
    // Up to three line breaks the box keeps 800; four give 4 * 250 + 300 = 1300, and from 23 on
    // the cap of 6000 applies.
    if (n > 3) h = std::min(n * 250 + 300, 6000);
    d.haut[size_t(i)] = haut;
    d.hauteur[size_t(i)] = h;
    haut += h + 300;
  }
  // With seven boxes of the smallest height, the last starts at 10620 and the panel measures
  // 11470.
  d.hauteurPanneau = d.haut[7] + d.hauteur[7] + 50;
  return d;
}

// --- texts -----------------------------------------------------------------------------

QString MiseEnPageChargement(const QString &texte) {
  QStringList lignes = lignesDeReglesModif(texte);
  if (texte.endsWith(u'\n')) lignes.removeLast();  // the last line break ends the last line
  const qsizetype n = lignes.size();
  QString sortie, precedente;
  for (qsizetype i = 0; i < n; ++i) {
    QString l = lignes.at(i).trimmed();
    // Compared before any change of case or tab. A repeated line is dropped, and so are blank
    // lines at the start, since `precedente` begins empty.
    if (l == precedente) continue;
    precedente = l;
    // Beyond the first 150 lines the text is only trimmed and copied, with no search for titles,
    // periods or bullets.
    if (i < 150) {
      if (ModTamsrow::EstLignePeriode(l)) sortie += kFinLigne;
      // One line alone stands at the start of its text.
      const double position = n > 1 ? double(i) / double(n - 1) : 0.0;
      if (ModTamsrow::EstTitreSection(l, position)) {
        sortie += kFinLigne;
        l = l.toUpper();
      }
      // The trim above has taken off any tab from an earlier load, so a bullet line carries one
      // tab however often the text is reloaded.
      if (ModTamsrow::EstLignePuce(l)) sortie += u'\t';
    }
    sortie += l + kFinLigne;
  }
  return reduireLignesVides(sortie, 2);
}

QString MiseEnPageCollage(const QString &avant, const QString &colle) {
  QString sortie = avant;
  // An empty paste returns before the final reduction, which would otherwise touch the text
  // already there.
  if (colle.isEmpty()) return sortie;
  QStringList lignes = lignesDeReglesModif(colle);
  if (colle.endsWith(u'\n')) lignes.removeLast();  // the last line break ends the last line
  for (QString l : lignes) {
    if (ModTamsrow::EstLignePeriode(l)) sortie += kFinLigne;
    // A pasted line has no known place in the whole, so each is tested as if it stood at the
    // start. Unlike on load, lines are neither trimmed nor compared with the one before.
    if (ModTamsrow::EstTitreSection(l, 0.0)) {
      sortie += kFinLigne;
      l = l.toUpper();
    }
    if (ModTamsrow::EstLignePuce(l)) sortie += u'\t';
    sortie += l + kFinLigne;
  }
  // The reduction runs over the earlier text as well as the pasted one.
  return reduireLignesVides(sortie, 3);
}

QString TexteAAnalyser(const QString &texte) {
  QString t = texte;
  // Two blanks in a row are read as a column gap: "2010  Paris" becomes two lines, which the
  // line-by-line readers can then tell apart.
  return t.replace(u"  "_qs, kFinLigne);
}

// --- load ------------------------------------------------------------------------------------

namespace {

// The identity fields a text gives, by the fields they fill.
QMap<QString, QString> identiteDuTexte(const ModTamsrow::IdentiteCV &id) {
  // Each key is present even when the text gives nothing for it. This lets prendreDuTexte tell a
  // text never read from one that gave an empty value.
  return {
      {u"Nom"_qs, id.Nom},
      {u"Prenom"_qs, id.Prenom},
      {u"Adresse1"_qs, id.Adresse1},
      {u"Adresse2"_qs, id.Adresse2},
      {u"CP"_qs, id.CP},
      {u"Ville"_qs, id.Ville},
      {u"CPays"_qs, id.Pays},
      {u"Nationalite"_qs, id.Nationalite},
      {u"Telephone"_qs, id.Telephone},
      {u"Mobile"_qs, id.Mobile},
      {u"Email"_qs, id.Email},
      {u"Sexe"_qs, id.Sexe},
      {u"Situation"_qs, id.Situation},
      {u"NbEnfants"_qs, id.NbEnfants},
      // A birth date the calendar does not have is shown as the CV writes it: the save
      // refuses it aloud until it is mended.
      {u"DateNaissance"_qs, id.DateNaissance.isEmpty() ? id.NaissanceEcartee : id.DateNaissance},
      {u"LieuNaissance"_qs, id.LieuNaissance}};
}

}  // namespace

// Fills the card from the candidate, his contact and his company. The card is reset first, so a
// refusal leaves it empty and not with the previous candidate. False means the number does not
// read or the row is missing or hidden from the user.
bool Charger(Fiche &f, const QString &num) {
  f = Fiche{};
  bool ok = false;
  const qint64 n = num.trimmed().toLongLong(&ok);
  if (!ok) return false;
  // The candidate, his contact and his own company as the user may see them.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  // The visibility condition is part of the query, so a hidden row looks the same as a missing
  // one. The table name is joined as text and must stay a literal.
  const auto lire = [](const QString &table, qint64 num, const Filtre &vue) {
    const Filtre f =
        Sql::avecCondition(u"SELECT * FROM "_qs + table, Filtre(u"Num = ?"_qs, {num}).et(vue));
    return Sql::ligne(f.sql(), f.valeurs());
  };
  const QVariantMap cv = lire(u"CV"_qs, n, regle.candidats(u"CV"_qs));
  if (cv.isEmpty()) return false;

  // The order counts, because each value goes through Fiche::ecrire: CP comes before CPays so that
  // the stored country overrides the one derived from the postal code.
  static const struct {
    const char *nom;
    bool date;
  } colonnes[] = {{"Num", false},
                  {"NumSoc", false},
                  {"Nom", false},
                  {"Prenom", false},
                  {"Sexe", false},
                  {"DateNaissance", true},
                  {"LieuNaissance", false},
                  {"CP", false},
                  {"CPays", false},
                  {"Nationalite", false},
                  {"Situation", false},
                  {"NbEnfants", false},
                  {"Fonction", false},
                  {"NbExp", false},
                  {"NiveauBac", false},
                  {"OrigineCV", false},
                  {"DateIntegration", true},
                  {"DateModification", true},
                  {"NomFichier", false},
                  {"ContenuCV", false}};
  for (const auto &c : colonnes) {
    const QString nom = QString::fromLatin1(c.nom);
    f.ecrire(nom, texteColonne(cv.value(nom), c.date));
  }
  f.NumContactCV = cv.value(u"NumContact"_qs).toLongLong();
  f.SexeInitial = f.valeur(u"Sexe"_qs);
  // A record whose nine fields are each followed by "|" reads as the nine fields.
  QString contenu = f.valeur(u"ContenuCV"_qs);
  if (contenu.count(u'|') == 9 && contenu.endsWith(u'|')) contenu.chop(1);
  const QStringList sections = ModTamsrow::SectionsCV::depuisTexte(contenu).champs();
  // The title box comes from the Fonction column, not from the first section of the stored text,
  // which is why the loop below starts at 1.
  f.ecrireContenu(0, f.valeur(u"Fonction"_qs));
  for (int i = 1; i <= 8; ++i) f.ecrireContenu(i, sections.value(i));
  for (int i = 0; i <= 8; ++i) f.Statuts[size_t(i)] = StatutSection(i, f.Contenu[size_t(i)], false);

  // The mobile the card shows: the contact row's.
  f.LigneCV = cv;
  f.LigneContact = lire(u"Contacts"_qs, f.NumContactCV, regle.parSociete(u"Contacts.NumSoc"_qs));
  const QString mobile = f.LigneContact.value(u"Mobile"_qs).toString();
  if (!mobile.isEmpty()) f.ecrire(u"Mobile"_qs, ModTelephone::NormaliserTelephone(mobile, 0));

  f.LigneSociete =
      lire(u"Societes"_qs, cv.value(u"NumSoc"_qs).toLongLong(), regle.societes(u"Societes"_qs));
  const QVariantMap &soc = f.LigneSociete;
  // The company comes after the contact, so its numbers and address have the last word. Without a
  // visible company these fields stay as they are.
  if (!soc.isEmpty()) {
    f.ecrire(u"Adresse1"_qs, soc.value(u"Adresse1"_qs).toString());
    f.ecrire(u"Adresse2"_qs, soc.value(u"Adresse2"_qs).toString());
    const QString tel = soc.value(u"Telephone"_qs).toString();
    // A company number that looks like a mobile, such as "0612345678", "+33(0)612345678" or
    // "+33612345678", goes to Mobile and replaces the contact's; any other goes to Telephone.
    if (tel.startsWith(u"06") || tel.contains(u")6") || tel.contains(u"336"))
      f.ecrire(u"Mobile"_qs, ModTelephone::NormaliserTelephone(tel, 0));
    else
      f.ecrire(u"Telephone"_qs, ModTelephone::NormaliserTelephone(tel, 0));
    f.ecrire(u"Ville"_qs, soc.value(u"Ville"_qs).toString());
    f.ecrire(u"Email"_qs, soc.value(u"Email"_qs).toString());
  }

  // Language and kind are judged on the stored text, before the layout below changes it. When both
  // tests answer yes, the letter wins.
  const QString stocke = sections.value(8);
  f.LangueDoc = ModTamsrow::DetecterLangue(stocke);
  const bool lettre = ModTamsrow::EstLettreMotivation(stocke, QString());
  if (ModTamsrow::EstCV(stocke, QString()) && !lettre)
    f.TypeDoc = u"CV"_qs;
  else if (lettre)
    f.TypeDoc = u"LM"_qs;
  f.NbCar = QString::number(stocke.size());

  f.Contenu[8] = MiseEnPageChargement(f.Contenu[8]);
  // Both reference texts are taken after the layout, so they match what the card now holds.
  f.TexteInitial = f.DernierTexte = f.Contenu[8];
  // These copies must come after every write above: they record the card as loaded, and a field
  // filled later would differ from them from the start.
  const ColonnesFiche lues = ColonnesMiseAJour(f);
  f.ColonnesCV = lues.cv;
  f.ColonnesSociete = lues.societe;
  f.ColonnesContact = lues.contact;
  f.TexteSansVerrouLu = AssemblerSansVerrou(f);
  // What the stored text says of the candidate: a later analysis takes from the text only what
  // it changes.
  if (!f.Contenu[8].trimmed().isEmpty())
    f.IdentiteLue = identiteDuTexte(ModTamsrow::AnalyserIdentite(TexteAAnalyser(f.Contenu[8])));
  return true;
}

// --- analysis ------------------------------------------------------------------------------

namespace {

// Sections of the text into the boxes: a section found empty leaves its box.
QStringList ecrireSections(Fiche &f, const QString &texte) {
  const QStringList s = ModTamsrow::DecouperSections(texte).champs();
  f.NbCar = QString::number(texte.size());
  // Box 8 is left out: it holds the text being cut up, and must not be replaced by one of its own
  // sections.
  for (int i = 0; i <= 7; ++i) {
    if (!s.value(i).isEmpty()) f.ecrireContenu(i, s.value(i));
    f.Statuts[size_t(i)] = StatutSection(i, f.Contenu[size_t(i)], true);
  }
  if (PrendreGarde(f.valeur(u"Fonction"_qs), s.value(0))) f.ecrire(u"Fonction"_qs, s.value(0));
  return s;
}

// A field the text gives: taken only where the text gives another value than at its last
// reading (`lue`) or the field is empty, under the guarded rule or whenever a value is found.
enum class Regle { Garde, SiPresent };
void prendreDuTexte(Fiche &f, const QMap<QString, QString> &lue, const QString &champ,
                    const QString &trouve, Regle regle) {
  // Protects a correction made by hand: if the text still gives "Dupont" and the user typed
  // "Dupond", nothing changes. An emptied field is filled again. If the text now gives "Durand",
  // the guarded rule still keeps "Dupond", while the other rule would replace it.
  if (lue.contains(champ) && lue.value(champ) == trouve && !f.valeur(champ).isEmpty()) return;
  if (regle == Regle::Garde) {
    if (PrendreGarde(f.valeur(champ), trouve)) f.ecrire(champ, trouve);
  } else if (!trouve.isEmpty()) {
    f.ecrire(champ, trouve);
  }
}

}  // namespace

// Reads the current text again: sections first, then identity fields, each compared with the
// previous reading.
void Analyser(Fiche &f) {
  f.DernierTexte = f.Contenu[8];
  const QString texte = TexteAAnalyser(f.Contenu[8]);
  ecrireSections(f, texte);
  const QMap<QString, QString> trouve = identiteDuTexte(ModTamsrow::AnalyserIdentite(texte));
  const QMap<QString, QString> lue = f.IdentiteLue;
  // Name and address follow the guarded rule, so a different value already in the card stays.
  for (const QString &c : {u"Nom"_qs, u"Prenom"_qs, u"Adresse1"_qs, u"Adresse2"_qs})
    prendreDuTexte(f, lue, c, trouve.value(c), Regle::Garde);
  // CP again comes before CPays, so a country found in the text prevails over the one derived from
  // the postal code.
  for (const QString &c : {u"CP"_qs, u"Ville"_qs, u"CPays"_qs, u"Nationalite"_qs, u"Telephone"_qs,
                           u"Mobile"_qs, u"Email"_qs, u"Sexe"_qs, u"Situation"_qs, u"NbEnfants"_qs,
                           u"DateNaissance"_qs, u"LieuNaissance"_qs})
    prendreDuTexte(f, lue, c, trouve.value(c), Regle::SiPresent);
  // Replaced only once all fields are done: set any sooner, each value would look unchanged and be
  // skipped.
  f.IdentiteLue = trouve;
  // An origin already present is kept. The trim removes the blank left at the end when no source
  // is recognised.
  if (f.valeur(u"OrigineCV"_qs).isEmpty())
    f.ecrire(u"OrigineCV"_qs,
             (u"Copier/Coller "_qs + ModTamsrow::DetecterSourceCV(texte)).trimmed());
}

// A lighter pass than Analyser: sections, address lines and town only. It updates neither
// IdentiteLue nor DernierTexte, so the next full analysis still compares with the reading before
// this one.
void Redecouper(Fiche &f) {
  const QString texte = TexteAAnalyser(f.Contenu[8]);
  ecrireSections(f, texte);
  const QMap<QString, QString> trouve = identiteDuTexte(ModTamsrow::AnalyserIdentite(texte));
  prendreDuTexte(f, f.IdentiteLue, u"Adresse1"_qs, trouve.value(u"Adresse1"_qs), Regle::Garde);
  prendreDuTexte(f, f.IdentiteLue, u"Adresse2"_qs, trouve.value(u"Adresse2"_qs), Regle::Garde);
  prendreDuTexte(f, f.IdentiteLue, u"Ville"_qs, trouve.value(u"Ville"_qs), Regle::SiPresent);
}

// --- checks before a save -------------------------------------------------------------------

Refus RefusSaisie(const Fiche &f) {
  // The labels the window shows beside the checked fields.
  static const QMap<QString, QString> libelles = {{u"DateNaissance"_qs, u"Né(e) le"_qs},
                                                  {u"NbEnfants"_qs, u"Nb enfants"_qs},
                                                  {u"NbExp"_qs, u"Nb années d'expé pro"_qs},
                                                  {u"NiveauBac"_qs, u"Niveau BAC"_qs}};
  QMap<QString, QString> textes;
  // The labels also serve as the list of fields to check: adding an entry above is enough to have
  // its field controlled.
  for (auto it = libelles.cbegin(); it != libelles.cend(); ++it)
    textes.insert(it.key(), f.valeur(it.key()));
  // The forms the window has always read: its date test, and counts written with their unit
  // ("3 enfants") taken from their leading number.
  ControleSaisie::Lecteurs lecteurs;
  lecteurs.date = [](const QString &t) -> std::optional<QDateTime> {
    const QDate d = DateSaisie(t);
    return d.isValid() ? std::optional<QDateTime>(d.startOfDay()) : std::nullopt;
  };
  // Only the leading number is read, so a count typed with its unit is not refused for the words
  // after it.
  lecteurs.nombre = [](const QString &t) { return Systeme::LireNombreEnTete(t); };
  const ControleSaisie::Resultat r = ControleSaisie::Verifier(u"CV"_qs, textes, libelles, lecteurs);
  return {r.message, r.champ};
}

// Clears a birth date the date test rejects and brings the country to its code. Since the typed
// date is lost here, a check that must report it, such as RefusSaisie, has to run before.
void Verifier(Fiche &f) {
  const QString date = f.valeur(u"DateNaissance"_qs);
  if (!date.isEmpty() && !TraitementChaines::EstDate(date)) f.ecrire(u"DateNaissance"_qs, {});
  const QString pays = f.valeur(u"CPays"_qs);
  // A country longer than two letters is taken as a name to convert. "UK" has the length of a code
  // but is not the ISO one, so it is converted too.
  if (pays.size() > 2 || pays.compare(u"UK"_qs, Qt::CaseInsensitive) == 0)
    f.ecrire(u"CPays"_qs, Fonctionnel::CodePays(pays));
}

QString AssemblerSansVerrou(const Fiche &f) {
  // Works on a copy, so the card itself keeps its lock.
  Fiche sans = f;
  QString references = Deverrouiller(f.Contenu[7]);
  while (references.endsWith(u'\n') || references.endsWith(u'\r')) references.chop(1);
  // With the line breaks at the end gone as well, references locked and then unlocked give the
  // same text as before, provided they did not themselves end in a break.
  sans.Contenu[7] = references;
  return Assembler(sans);
}

QString Assembler(const Fiche &f) {
  ModTamsrow::SectionsCV s;
  // This order is the place of each section in the stored record and matches the box numbers.
  // Changing it would put sections into the wrong boxes on the next load.
  QString *champs[] = {&s.TitreCV,   &s.Competences, &s.Experience, &s.Formation, &s.Langues,
                       &s.Objectifs, &s.Divers,      &s.References, &s.TexteCV};
  for (int i = 0; i <= 8; ++i) *champs[i] = f.Contenu[size_t(i)];
  // The stored record form the other readers split (no "|" after the last field).
  return s.enTexte();
}

AssistImport::Contexte ContexteRemise(const Fiche &f) {
  AssistImport::Contexte c;
  c.SourceChoisie = 3;
  c.ModifCVVisible = true;
  c.ModifNom = f.valeur(u"Nom"_qs);
  c.ModifPrenom = f.valeur(u"Prenom"_qs);
  c.ModifEmail = f.valeur(u"Email"_qs);
  c.ModifCP = f.valeur(u"CP"_qs);
  return c;
}

QString CheminDocument(const QString &numSocie, const QString &nomFichier) {
  bool ok = false;
  const qint64 n = numSocie.trimmed().toLongLong(&ok);
  // An empty path is the answer for a company number that is not a positive whole number or for a
  // blank file name, so callers must test for it before opening anything.
  if (!ok || n <= 0 || nomFichier.trimmed().isEmpty()) return QString();
  return Plateforme::CheminDansDossier(PiecesJointes::DossierSociete(n), nomFichier);
}

}  // namespace ModifCV
