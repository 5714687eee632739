// Analysis of a list file: its preview, separator, header line and columns, then the
// classification of every column and the mapping shown to the user.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <utility>

#include "common/chaines.h"
#include "common/conversions.h"
#include "common/encodage.h"
#include "common/journal.h"
#include "data/exportcsv.h"
#include "data/schema.h"
#include "imports/classeur.h"
#include "imports/repriseliste.h"
#include "imports/repriselistecsv.h"
#include "imports/repriselisteinterne.h"

namespace RepriseListe {

using namespace Interne;
using TraitementChaines::NormaliserChaine;

namespace {

const int kLignesApercu = 28;
const int kCaracteresApercu = 20000;
const int kLigneTropLongue = 5000;
// The data table reads 28 records, however long, up to this many characters in all.
const qsizetype kMaxCaracteresDonnees = 1000000;

// Words of a header line; the search in it is case-sensitive.
const QString &motsEntete() {
  static const QString t = QStringLiteral(
      " NOM PRENOM ADRESSE CP VILLE COURRIEL FONCTION CONTACT EMAIL TELEPHONE PHONE MAIL SOCIETE "
      "AGENCE ENTREPRISE MOBILE RAISON SOCIALE ADRESSE1 SIRET SIREN APE Num NAM ADDRESS");
  return t;
}

const QStringList &champsFixes() {
  static const QStringList l = {u"RAISONSOCIALE"_qs,
                                u"STATUTJURIDIQUE"_qs,
                                u"ADRESSE1"_qs,
                                u"ADRESSE2"_qs,
                                u"CP"_qs,
                                u"VILLE"_qs,
                                u"PAYS"_qs,
                                u"APE"_qs,
                                u"SIRET"_qs,
                                u"MAISONMERE"_qs,
                                u"EMAIL"_qs,
                                u"TELEPHONE"_qs,
                                u"FAX"_qs,
                                u"SITEWEB"_qs,
                                u"CA"_qs,
                                u"CATEGORIE"_qs,
                                u"DATECREATION"_qs,
                                u"DATECLIENT"_qs,
                                u"DATE EVENEMENT"_qs,
                                u"NOMCONTACT"_qs,
                                u"NOM"_qs,
                                u"PRENOM"_qs,
                                u"MOBILE"_qs,
                                u"FONCTION"_qs,
                                u"TITRE"_qs,
                                u"FREE1"_qs,
                                u"FREE2"_qs,
                                u"FREE3"_qs,
                                u"FREE4"_qs,
                                u"FREE5"_qs,
                                u"FREE6"_qs,
                                u"REMARQUES"_qs,
                                u"EFFECTIF"_qs,
                                u"CA"_qs,
                                u"SITEWEB"_qs,
                                u"MAISONMERE"_qs,
                                u"IP"_qs,
                                u"PROPRIETAIRE"_qs,
                                u"DATENAISSANCE"_qs,
                                u"LIEUNAISSANCE"_qs,
                                u"CPAYS"_qs,
                                u"NATIONALITE"_qs,
                                u"SITUATION"_qs,
                                u"NBENFANTS"_qs,
                                u"SEXE"_qs,
                                u"NIVEAUBAC"_qs,
                                u"DATEINTEGRATION"_qs,
                                u"DATEMODIFICATION"_qs,
                                u"MOBILITE"_qs,
                                u"DISPONIBILITE"_qs,
                                u"PRETENTIONS"_qs,
                                u"STATUTJURIDIQUE"_qs,
                                u"NBEXP"_qs,
                                u"STATUTCV"_qs,
                                u"ORIGINECV"_qs,
                                u"CONTENUCV"_qs,
                                u"NUMSOC"_qs};
  return l;
}

void ajouterSiAbsent(EtatReprise &e, const QString &nom) {
  if (!ChampPresent(e, nom)) e.ListeChamps << nom;
}

void reinitialiserAnalyse(EtatReprise &e) {
  e.ChampColonne = QStringList(kMaxColonnes, QString());
  e.ColRaisonSociale = e.ColEmail = e.ColEmailContact = e.ColNom = e.ColPrenom = e.ColCP =
      e.ColCategorie = e.ColVille = e.ColNomContact = e.ColAdresse1 = -1;
  e.LigneEnteteExcel = 0;
  e.SeparateurFichier.clear();
  e.CategorieTrouvee.clear();
  e.Interruption = false;
  e.Message.clear();
}

// The copy of a file with over-long lines, beside it, with CR LF ends. Its name is the
// chosen name in lower case with "-crlf" before ".csv"; never the chosen file itself.
QString cheminCopieCrLf(const QString &fic) {
  const QFileInfo fi(fic);
  QString nom = fi.fileName().toLower();
  if (nom.endsWith(QLatin1String(".csv")))
    nom.insert(nom.size() - 4, QLatin1String("-crlf"));
  else
    nom += QLatin1String("-crlf.csv");
  return fi.dir().filePath(nom);
}

// The copy of a file with an over-long line, with CR LF line ends: a line end inside a
// quoted value (an odd count of quotes before it) stays as it is, so that no cell changes.
// Returns the copy's first characters (the preview), empty when it cannot be written.
QString ecrireCopieCrLf(const QString &source, const QString &chemin) {
  TexteListe texte;
  if (!texte.ouvrir(source)) return {};
  QFile::remove(chemin);
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) return {};
  FluxTexte flux(texte);
  QString apercu, tampon;
  bool guillemets = false, ok = true;
  const auto ecrire = [&](bool toutes) {
    if (apercu.size() < kCaracteresApercu) apercu += tampon.left(kCaracteresApercu - apercu.size());
    if (toutes || tampon.size() >= 65536) {
      ok = ok && f.write(tampon.toUtf8()) >= 0;
      tampon.clear();
    }
  };
  QChar c;
  int longueur = 0;
  bool finLigne = true;  // nothing written yet, or a line end last
  while (flux.voir(0, &c)) {
    if (!guillemets && flux.finDeLigne(0, &longueur)) {
      tampon += crlf();
      flux.avancer(longueur);
      finLigne = true;
    } else {
      if (c == QLatin1Char('"')) guillemets = !guillemets;
      tampon += c;
      flux.avancer();
      finLigne = c == QLatin1Char('\n') || c == QLatin1Char('\r');
    }
    if (tampon.size() >= 65536) ecrire(false);
  }
  // The last line ends with CR LF too.
  if (!finLigne) tampon += crlf();
  ecrire(true);
  ok = ok && f.flush();
  if (!ok) {
    f.remove();
    return {};
  }
  return apercu;
}

// Preview of a text file (step 5): at most 27 logical lines or 20,000 characters; a quoted
// value that holds a line break joins the physical lines. An over-long line makes the CR LF
// copy, which the run then reads. The preview serves the count of separators and the header
// words; the cells are read by the list reader once the separator is known.
void apercuTexte(EtatReprise &e) {
  TexteListe texte;
  if (!texte.ouvrir(e.Fic)) {
    Systeme::LogError(QStringLiteral("RepriseListe - AnalyserFichier"), 0, texte.erreur());
    e.Message = texte.erreur();
    return;
  }
  FluxTexte lignes(texte);
  int nombre = 1, guillemets = 0;
  bool tropLongue = false;
  QString l;
  bool premiere = true;
  while (nombre < kLignesApercu && e.Previsu.size() < kCaracteresApercu &&
         lignes.lireLigne(l, kLigneTropLongue)) {
    if (l.size() > kLigneTropLongue) {
      tropLongue = true;
      break;
    }
    // Excel's "sep=;" names the separator; the list reader passes it over too.
    if (std::exchange(premiere, false) && !(e.SeparateurFichier = SeparateurIndique(l)).isEmpty())
      continue;
    e.Previsu += l;
    guillemets += int(l.count(QLatin1Char('"')));
    if (guillemets % 2 == 0 || guillemets > 10) {
      e.Previsu += crlf();
      guillemets = 0;
      ++nombre;
    }
  }
  if (!tropLongue) return;
  const QString chemin = cheminCopieCrLf(e.Fic);
  if (QFileInfo(chemin).canonicalFilePath() == QFileInfo(e.Fic).canonicalFilePath()) return;
  const QString apercu = ecrireCopieCrLf(e.Fic, chemin);
  if (apercu.isEmpty()) {
    Systeme::LogError(QStringLiteral("RepriseListe - AnalyserFichier"), 0,
                      QStringLiteral("Copie impossible : ") + chemin);
    return;
  }
  e.Previsu = apercu;
  e.Fic = chemin;
}

// The first records of a text file, read with the separator in force: the header cells and
// the lines the classification and the data table show. A quote left open, or a record
// too long to read, is told to the user now rather than at the end of a run.
void lireApercu(EtatReprise &e, QList<QStringList> &lignes) {
  TexteListe texte;
  if (!texte.ouvrir(e.Fic)) return;
  LecteurCsv lecteur(texte, e.Separateur);
  Enregistrement r;
  qsizetype lus = 0;
  while (lignes.size() < kLignesApercu && lus < kMaxCaracteresDonnees && lecteur.suivant(r)) {
    if (lignes.isEmpty()) {
      e.LigneEntete = r.brut;
      e.EntetesColonnes = r.valeurs;
    }
    lus += r.brut.size();
    lignes << r.valeurs;
    if (r.guillemetOuvert) e.Message = MessageGuillemetOuvert(r.ligne);
  }
  if (!lecteur.erreur().isEmpty()) e.Message = lecteur.erreur();
}

// Preview of a workbook: the rows from its header row (or row 1) to row 28, cells joined
// by ";", and in `lignes` the same rows' cells as they are. An unreadable workbook leaves the
// message and empties Fic.
void apercuClasseur(EtatReprise &e, QList<QStringList> &lignes) {
  QString erreur;
  const std::shared_ptr<const Classeur::Feuille> lue = FeuilleDuFichier(e, &erreur);
  if (!lue) {
    Systeme::LogError(QStringLiteral("RepriseListe - ApercuExcel"), 0,
                      e.Fic + QStringLiteral(" : ") + erreur);
    e.Message = MessageClasseurIllisible();
    e.Fic.clear();
    return;
  }
  const Classeur::Feuille &f = *lue;
  // The columns are those up to the last one holding something in the first rows: a sheet's
  // empty columns on the right (a wider range a program saved, cells emptied) are none, an
  // empty heading between two filled ones is one.
  int nb = 0;
  for (int r = 1; r <= kLignesApercu; ++r)
    for (int c = std::min(kMaxColonnes, Classeur::kColonnesMax); c > nb; --c)
      if (!TraitementChaines::CouperBlancs(f.cellule(r, c)).isEmpty()) {
        nb = c;
        break;
      }
  if (nb < 1) nb = 1;
  e.NbCols = QString::number(nb - 1);
  // The header row: the first of rows 1 to 26 with two keyword cells or more.
  int ligne = 1, entete = 0;
  for (; ligne < kLignesApercu; ++ligne) {
    int mots = 0;
    for (int c = 1; c <= nb; ++c)
      if (motsEntete().contains(QLatin1Char(' ') + NormaliserChaine(f.cellule(ligne, c)) +
                                QLatin1Char(' ')))
        ++mots;
    if (mots >= 2) break;
  }
  if (ligne <= 26) entete = ligne;
  e.LigneEnteteExcel = entete;
  for (int r = entete > 0 ? entete : 1; r <= kLignesApercu; ++r) {
    QStringList cellules;
    for (int c = 1; c <= nb; ++c) {
      cellules << TraitementChaines::CouperBlancs(f.cellule(r, c));
      // The shown line: a ";" inside a cell would look like two columns.
      e.Previsu += SurUneLigne(cellules.last()).replace(QLatin1Char(';'), QLatin1Char(',')) +
                   QLatin1Char(';');
    }
    e.Previsu += crlf();
    lignes << cellules;
  }
  e.Separateur = QStringLiteral(";");
}

// Step 7: the separator typed, or the most frequent of ";", ",", tab and CR.
void determinerSeparateur(EtatReprise &e, int &guillemets) {
  guillemets = 0;
  if (e.SepaCols.isEmpty() && !e.SeparateurFichier.isEmpty()) {
    // The separator the file names itself.
    e.Separateur = e.SeparateurFichier;
    e.SepCols = e.Separateur == QLatin1String(";")    ? QStringLiteral("Point-Virgule")
                : e.Separateur == QLatin1String(",")  ? QStringLiteral("Virgule")
                : e.Separateur == QLatin1String("\t") ? QStringLiteral("Tabulation")
                                                      : e.Separateur;
    for (const QChar ch : std::as_const(e.Previsu))
      if (ch == QLatin1Char('"')) ++guillemets;
    e.SepaCols = e.Separateur;
    e.ValideSepaVisible = false;
    return;
  }
  if (!e.SepaCols.isEmpty()) {
    const QString s = e.SepaCols.toUpper();
    if (s == QLatin1String("TAB"))
      e.Separateur = QStringLiteral("\t");
    else if (s == QLatin1String("RC"))
      e.Separateur = crlf();
    else
      e.Separateur = e.SepaCols;
    return;
  }
  int s = 0, c = 0, t = 0, r = 0;
  for (const QChar ch : std::as_const(e.Previsu)) {
    switch (ch.unicode()) {
      case ';':
        ++s;
        break;
      case ',':
        ++c;
        break;
      case '\t':
        ++t;
        break;
      case '\r':
        ++r;
        break;
      case '"':
        ++guillemets;
        break;
      default:
        break;
    }
  }
  if (s > c && s > t && s >= r) {
    e.SepCols = QStringLiteral("Point-Virgule");
    e.Separateur = QStringLiteral(";");
  } else if (c > s && c > t && c > r) {
    e.SepCols = QStringLiteral("Virgule");
    e.Separateur = QStringLiteral(",");
  } else if (t > c && t > s && t > r) {
    e.SepCols = QStringLiteral("Tabulation");
    e.Separateur = QStringLiteral("\t");
  } else if (r > c && r > t && r > s) {
    e.SepCols = QStringLiteral("RC");
    e.Separateur = crlf();
  }
  e.SepaCols = e.Separateur;
  e.ValideSepaVisible = false;
}

// The header cells as the mapping shows them.
QStringList cellulesEntete(const EtatReprise &e) {
  QStringList l;
  for (const QString &c : e.EntetesColonnes) l << Systeme::DecoderTexte(SurUneLigne(c));
  return l;
}

// Step 13: each column's target from its cells over the preview lines, and the key columns.
void classerColonnes(EtatReprise &e, const QList<QStringList> &cellules) {
  const QStringList entetes = cellulesEntete(e);
  e.Previsu.clear();
  const int n = e.derniereColonne();
  for (int i = 0; i <= n; ++i) {
    // The classifier reads ";" between cells: a ";" or a line break of a cell is a blank.
    QString colonne;
    for (const QStringList &c : cellules)
      if (i < c.size())
        colonne +=
            SurUneLigne(c.at(i)).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(';');
    QString &champ = e.ChampColonne[i];
    champ = ClasserColonne(colonne);
    const QString entete = entetes.value(i);
    e.Previsu += LibelleChamp(e, champ) + QStringLiteral(" = ") + entete + crlf();
    const QString maj = champ.toUpper();
    if (maj == QLatin1String("RAISONSOCIALE")) {
      if (e.ColRaisonSociale == -1)
        e.ColRaisonSociale = i;
      else
        champ.clear();
    }
    if (champ == QLatin1String("EMAIL") && e.ColEmail == -1) e.ColEmail = i;
    if (champ == QLatin1String("NOMCONTACT")) e.ColNomContact = i;
    if (champ == QLatin1String("NOM")) e.ColNom = i;
    if (champ == QLatin1String("PRENOM")) e.ColPrenom = i;
    if (champ == QLatin1String("CP")) e.ColCP = i;
    if (champ == QLatin1String("EMAIL CONTACT")) e.ColEmailContact = i;
    if (champ == QLatin1String("ADRESSE1")) e.ColAdresse1 = i;
    if (champ == QLatin1String("VILLE")) e.ColVille = i;
    if (maj == QLatin1String("CATEGORIE") && e.CategorieTrouvee.isEmpty()) {
      e.ColCategorie = i;
      e.CategorieTrouvee = entete;
      e.Categorie.clear();
    }
  }
}

// Corrections of a column by its neighbours (text files).
void reglesVoisines(EtatReprise &e) {
  const int n = e.derniereColonne();
  QStringList &c = e.ChampColonne;
  auto champ = [&](int i) { return i >= 0 && i < kMaxColonnes ? c.at(i) : QString(); };
  auto fixer = [&](int i, const QString &v) {
    if (i >= 0 && i < kMaxColonnes) c[i] = v;
  };
  for (int i = 0; i <= n; ++i) {
    if (champ(i) == QLatin1String("NOMCONTACT") && e.ColNom == -1) e.ColNom = i;
    if ((champ(i + 1) == QLatin1String("ADRESSE0") || champ(i + 1) == QLatin1String("ADRESSE1")) &&
        e.ColRaisonSociale == -1 && champ(i).isEmpty()) {
      fixer(i, QStringLiteral("RaisonSociale"));
      e.ColRaisonSociale = i;
    }
    if (champ(i + 1) == QLatin1String("PRENOM") && e.ColNom == -1 && champ(i).isEmpty()) {
      fixer(i, QStringLiteral("NOM"));
      e.ColNom = i;
    }
    if (i > 0 && champ(i - 1) == QLatin1String("PRENOM") && e.ColNom == -1 && champ(i).isEmpty()) {
      fixer(i, QStringLiteral("NOM"));
      e.ColNom = i;
    }
    if (champ(i) == QLatin1String("CP") && champ(i + 1).isEmpty())
      fixer(i + 1, QStringLiteral("VILLE"));
    if (i > 0 && i < n && champ(i) == QLatin1String("PRENOM")) {
      if (champ(i - 1) != QLatin1String("NOM") && !champ(i - 1).isEmpty() &&
          champ(i + 1).isEmpty()) {
        fixer(i + 1, QStringLiteral("NOM"));
        e.ColNom = i + 1;
      }
      if (champ(i + 1) != QLatin1String("NOM") && !champ(i + 1).isEmpty() &&
          champ(i - 1).isEmpty()) {
        fixer(i - 1, QStringLiteral("NOM"));
        e.ColNom = i - 1;
      }
    }
    if (champ(i) == QLatin1String("TELEPHONE") && champ(i + 1) == QLatin1String("TELEPHONE"))
      fixer(i + 1, QStringLiteral("FAX"));
  }
  if (e.ColNom >= 0 && e.ColNomContact == -1) e.ColNomContact = e.ColNom;
}

// The table of the first records of the file under the targets, 12 characters a cell.
void apercuDonnees(EtatReprise &e, const QList<QStringList> &lignes) {
  const int n = e.derniereColonne();
  QString p;
  for (int i = 0; i <= n; ++i)
    p += Cadrer(LibelleChamp(e, e.ChampColonne.at(i)), 12) + QLatin1Char('|');
  p += crlf();
  for (const QStringList &v : lignes) {
    for (int i = 0; i <= n && i < v.size(); ++i)
      p += Cadrer(SurUneLigne(v.at(i)), 12) + QLatin1Char('|');
    p += crlf();
  }
  e.Previsu = p;
}

}  // namespace

namespace Interne {

QString Cadrer(const QString &texte, int n) {
  return texte.left(n).leftJustified(n);
}

std::shared_ptr<const Classeur::Feuille> FeuilleDuFichier(EtatReprise &e, QString *erreur) {
  if (!e.classeurLu()) e.Lu = std::make_shared<const ClasseurLu>(LireClasseur(e.Fic));
  if (erreur) *erreur = e.Lu->erreur;
  return e.Lu->feuille;
}

}  // namespace Interne

bool ClasseurLu::vaPour(const QString &fic) const {
  const QFileInfo info(fic);
  return !interrompu && info.absoluteFilePath() == chemin && info.size() == taille &&
         info.lastModified() == modifie;
}

ClasseurLu LireClasseur(const QString &chemin, const Classeur::Avancement &avancement) {
  ClasseurLu l;
  // What tells the file is taken before it is read: a file changed during the reading is read
  // again next time.
  const QFileInfo info(chemin);
  l.chemin = info.absoluteFilePath();
  l.taille = info.size();
  l.modifie = info.lastModified();
  auto feuille = std::make_shared<Classeur::Feuille>();
  bool stoppe = false;
  const Classeur::Avancement suivi = [&](int pourcent) {
    stoppe = avancement && !avancement(pourcent);
    return !stoppe;
  };
  if (Classeur::LirePremiereFeuille(chemin, *feuille, &l.erreur, suivi))
    l.feuille = std::move(feuille);
  l.interrompu = stoppe;
  return l;
}

int EtatReprise::derniereColonne() const {
  const int n = int(TraitementChaines::NombreEnTete(NbCols));
  return qBound(-1, n, kMaxColonnes - 1);
}

void Initialiser(EtatReprise &e, const QStringList &libellesLibres) {
  e = EtatReprise();
  e.LibellesLibres = libellesLibres;
  e.ListeChamps = QStringList{QString()} + champsFixes();
  for (QString &item : e.ListeChamps) {
    for (int k = 0; k < 6; ++k) {
      const QString libre = QStringLiteral("FREE%1").arg(k + 1);
      if (item.compare(libre, Qt::CaseInsensitive) == 0 && !libellesLibres.value(k).isEmpty())
        item = libre + QStringLiteral(" (") + libellesLibres.value(k) + QLatin1Char(')');
    }
  }
  if (const Schema::Table *t = Schema::table(QStringLiteral("Contacts"))) {
    for (const Schema::Colonne &c : t->colonnes) {
      if (c.nom == QLatin1String("Telephone"))
        ajouterSiAbsent(e, QStringLiteral("LIGNE DIRECTE"));
      else if (c.nom == QLatin1String("Email"))
        ajouterSiAbsent(e, QStringLiteral("EMAIL CONTACT"));
      else if (c.nom != QLatin1String("Num") && c.nom != QLatin1String("NumSoc"))
        ajouterSiAbsent(e, c.nom.toUpper());
    }
  }
  ajouterSiAbsent(e, QStringLiteral("DATEEVENEMENT"));
  ajouterSiAbsent(e, QStringLiteral("DETAIL"));
  e.ListeChamps << QString();
}

bool ChampPresent(const EtatReprise &e, const QString &nom) {
  const QString n = nom.toUpper();
  for (const QString &item : e.ListeChamps)
    if (item.toUpper() == n) return true;
  return false;
}

QString LibelleChamp(const EtatReprise &e, const QString &champ) {
  // The target without the caption a free field's item carries ("FREE1 (Domaine d'activité)").
  QString cible = champ.trimmed();
  const qsizetype parenthese = cible.indexOf(QLatin1Char('('));
  if (parenthese > 0) cible = cible.left(parenthese).trimmed();
  if (cible.isEmpty()) return {};
  const QString maj = cible.toUpper();
  static const QRegularExpression libre(QStringLiteral("^FREE([1-6])$"));
  if (const QRegularExpressionMatch m = libre.match(maj); m.hasMatch()) {
    const int n = m.captured(1).toInt();
    const QString legende = e.LibellesLibres.value(n - 1).trimmed();
    const QString nom = QStringLiteral("Champ libre %1").arg(n);
    return legende.isEmpty() ? nom : nom + QStringLiteral(" (") + legende + QLatin1Char(')');
  }
  // The import's own targets, and the columns whose caption here says more than the base's
  // column name (TITRE is the contact's civility, NOMCONTACT the main contact's name...).
  static const QHash<QString, QString> propres = [] {
    const char *const paires[][2] = {
        {"RAISONSOCIALE", "Raison sociale"},
        {"STATUTJURIDIQUE", "Statut juridique"},
        {"ADRESSE0", "Adresse (zone, immeuble)"},
        {"ADRESSE1", "Adresse"},
        {"ADRESSE2", "Complément d'adresse"},
        {"CP", "Code postal"},
        {"CP VILLE", "Code postal et ville"},
        {"APE", "Code APE"},
        {"SIRET", "SIRET"},
        {"MAISONMERE", "Maison mère"},
        {"EMAIL", "E-mail de la société"},
        {"EMAIL CONTACT", "E-mail du contact"},
        {"LIGNE DIRECTE", "Ligne directe du contact"},
        {"SITEWEB", "Site web"},
        {"CA", "Chiffre d'affaires (k€)"},  // the unit the card says
        {"DATECLIENT", "Client depuis"},
        {"DATE EVENEMENT", "Date de l'évènement"},
        {"DATEEVENEMENT", "Date de l'évènement"},
        {"DETAIL", "Détail de l'évènement"},
        {"NOMCONTACT", "Nom du contact"},
        {"MOBILE", "Téléphone mobile"},
        {"TITRE", "Civilité"},
        {"IP", "Adresse IP"},
        {"DATENAISSANCE", "Date de naissance"},
        {"LIEUNAISSANCE", "Lieu de naissance"},
        {"SITUATION", "Situation familiale"},
        {"NBENFANTS", "Nombre d'enfants"},
        {"STATUTCV", "Statut du candidat"},
        {"ORIGINECV", "Origine du CV"},
        {"CONTENUCV", "Contenu du CV"},
        {"NUMSOC", "Numéro de la société"},
        {"DATEFINANCE", "Date du document"},
    };
    QHash<QString, QString> h;
    for (const auto &p : paires) h.insert(QString::fromUtf8(p[0]), QString::fromUtf8(p[1]));
    return h;
  }();
  if (const auto it = propres.constFind(maj); it != propres.constEnd()) return *it;
  // A column of the base: its name as the base spells it, captioned as the reports head it.
  for (const char *table : {"Societes", "Contacts", "CV", "Finance"})
    if (const Schema::Table *t = Schema::table(QString::fromLatin1(table)))
      if (const Schema::Colonne *c = t->colonne(cible)) return Fonctionnel::EnteteColonne(c->nom);
  return Fonctionnel::EnteteColonne(cible);
}

QString LigneMappageAffichee(const EtatReprise &e, int ligne) {
  const QString l = e.Mappage.value(ligne);
  return l.left(28) + LibelleChamp(e, l.mid(28));
}

void AnalyserFichier(EtatReprise &e) {
  if (e.Fic.isEmpty()) return;
  reinitialiserAnalyse(e);
  e.Previsu.clear();
  // The first records: a workbook's rows, a text file's records as the run reads them
  // (quoted separators and line breaks stay in their cells).
  QList<QStringList> lignes;
  if (e.estClasseur())
    apercuClasseur(e, lignes);
  else
    apercuTexte(e);
  if (e.Previsu.isEmpty()) return;
  int guillemets = 0;
  determinerSeparateur(e, guillemets);
  const qsizetype fin = e.Previsu.indexOf(crlf());
  if (fin >= 0) {
    const QString premiere = NormaliserChaine(e.Previsu.left(fin));
    int trouves = 0;
    for (const QString &mot : motsEntete().split(QLatin1Char(' '), Qt::SkipEmptyParts))
      if (premiere.contains(mot)) ++trouves;
    e.EnteteCols = trouves > 2 ? QStringLiteral("Oui") : QStringLiteral("Non");
  }
  if (e.estClasseur()) {
    e.LigneEntete = fin >= 0 ? e.Previsu.left(fin) : e.Previsu;
    e.EntetesColonnes = lignes.value(0);
  } else {
    lireApercu(e, lignes);
  }
  e.NbCols = QString::number(e.EntetesColonnes.size() - 1);
  e.FormatCols = guillemets > 20 ? QStringLiteral("Dos") : QStringLiteral("Windows");
  const QString entete = NormaliserChaine(e.LigneEntete);
  e.ModeFinance = entete.contains(QLatin1String("TTC")) && entete.contains(QLatin1String("DATE"));
  if (e.ModeFinance)
    for (const QString &nom :
         {u"Article"_qs, u"TypeDocument"_qs, u"TotalTTC"_qs, u"DateFinance"_qs})
      ajouterSiAbsent(e, nom);
  classerColonnes(e, lignes.mid(0, kLignesApercu - 1));
  if (e.CategorieTrouvee.isEmpty()) {
    const QString nom = QFileInfo(e.Fic).fileName();
    e.Categorie = NormaliserChaine(nom.left(nom.size() - 4));
  }
  if (e.estClasseur()) {
    RemplirMappage(e);
    return;
  }
  e.Previsu.clear();
  reglesVoisines(e);
  apercuDonnees(e, lignes);
  if (e.ColRaisonSociale == -1 && e.ColEmail == -1) e.ColRaisonSociale = e.ColNomContact;
  RemplirMappage(e);
}

void RemplirMappage(EtatReprise &e) {
  e.Mappage.clear();
  const QStringList entetes = cellulesEntete(e);
  const bool avecEntete = e.EnteteCols == QLatin1String("Oui");
  for (int i = 0; i <= e.derniereColonne(); ++i) {
    const QString libelle =
        avecEntete ? entetes.value(i) : QStringLiteral("Colonne") + QString::number(i);
    e.Mappage << Cadrer(libelle, 28) + e.ChampColonne.at(i);
  }
}

void ChoisirChamp(EtatReprise &e, int ligne, const QString &item) {
  if (ligne < 0 || ligne >= kMaxColonnes) return;
  QString champ = item.toUpper();
  const qsizetype parenthese = champ.indexOf(QLatin1Char('('));
  if (parenthese >= 0) {
    const qsizetype blanc = champ.lastIndexOf(QLatin1Char(' '), parenthese);
    champ = champ.left(blanc >= 0 ? blanc : parenthese);
  }
  e.ChampColonne[ligne] = champ;
  if (champ == QLatin1String("EMAIL CONTACT")) e.ColEmailContact = ligne;
  if (champ == QLatin1String("CATEGORIE")) {
    e.CategorieTrouvee = LibelleChamp(e, champ);
    e.Categorie.clear();
  }
  if (champ == QLatin1String("RAISONSOCIALE")) e.ColRaisonSociale = ligne;
  RemplirMappage(e);
}

}  // namespace RepriseListe
