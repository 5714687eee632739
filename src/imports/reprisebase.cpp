/*
 * Takes over the data of an installation of the previous version: its Jet base, settings file,
 * attachments, history and mail templates. RepriseZel drives the run: it checks the rights, opens
 * the old base, reads the settings, then runs the steps chosen in the options, with a shared
 * Execution carrying the old base and the status labels from step to step. That order matters,
 * because the checks that can refuse the run come before the steps that write records. The other
 * functions serve those steps: value conversions in Interne, a search for old files that ignores
 * case, and the readers of each kind of old file.
 */
#include "imports/reprisebase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/dates.h"
#include "common/encodage.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/portail.h"
#include "data/schema.h"
#include "data/sql.h"
#include "imports/reprisebaseinterne.h"

namespace RepriseBase {

using namespace Interne;

namespace {

const QString kCleParametres = QStringLiteral("CleParamV4");
const QString kSysteme = QStringLiteral("System");

// The old text files' lines, as 8-bit bytes (CR LF or LF ends).
QList<QByteArray> lignesOctets(const QByteArray &octets) {
  // A final line end leaves one empty piece, dropped here: "a\r\nb\r\n" gives "a" and "b". Empty
  // lines elsewhere stay in the list.
  QList<QByteArray> l = octets.split('\n');
  if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  for (QByteArray &x : l)
    if (x.endsWith('\r')) x.chop(1);
  return l;
}

// The index of a settings line: its leading number, rounded half to even as the old
// program's conversion did.
int indexArrondi(const QString &t) {
  // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. The bounds are tested before the
  // cast, since converting a double too large for an int is undefined; the -1 returned then fails
  // the range tests of RepriseParamGeneraux.
  const double x = TraitementChaines::NombreEnTete(t);
  if (x > 1e6 || x < -1e6) return -1;
  return int(std::nearbyint(x));
}

}  // namespace

// --- values ---------------------------------------------------------------------------------
namespace Interne {

// Null and invalid values become an empty text. A date at midnight is written as the day alone, so
// a true midnight time cannot be told from a date without time.
QString texte(const QVariant &v) {
  if (!v.isValid() || v.isNull()) return QString(u""_qs);
  switch (v.typeId()) {
    case QMetaType::QDateTime: {
      const QDateTime d = v.toDateTime();
      return d.time() == QTime(0, 0) ? d.date().toString(u"dd/MM/yyyy"_qs)
                                     : d.toString(u"dd/MM/yyyy HH:mm:ss"_qs);
    }
    case QMetaType::Double: {
      const double x = v.toDouble();
      // Whole numbers are written without exponent or decimals, so 3.0 gives "3"; the bound keeps
      // the cast to qint64 in range. Other values get up to 15 significant digits, such as "2.5".
      if (x == std::floor(x) && std::abs(x) < 1e15) return QString::number(qint64(x));
      return QString::number(x, 'g', 15);
    }
    case QMetaType::Bool:
      return v.toBool() ? u"Vrai"_qs : u"Faux"_qs;
    default:
      return v.toString();
  }
}

double nombre(const QVariant &v) {
  if (!v.isValid() || v.isNull()) return 0;
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
      return v.toDouble();
    case QMetaType::Bool:
      // True counts as -1, the value Access gives it, so sums and comparisons on old yes/no
      // columns keep their sign.
      return v.toBool() ? -1 : 0;
    default:
      return TraitementChaines::NombreEnTete(v.toString());
  }
}

QDateTime date(const QVariant &v) {
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  const QString t = v.toString().trimmed();
  if (t.isEmpty()) return {};
  return Systeme::LireTexteDate(t);
}

// A null stays null instead of becoming an empty text; other values are converted by texte first,
// so n counts characters of the text form.
QVariant couper(const QVariant &v, int n) {
  if (!v.isValid() || v.isNull()) return QVariant();
  return texte(v).left(n);
}

// Takes the first of `noms` that the table has. When it has none, colonne gives -1 and valeur
// turns that into an invalid QVariant, so callers need no test of their own.
QVariant champ(const Mdb::Table &t, int i, const QStringList &noms) {
  return t.valeur(i, t.colonne(noms));
}

QVariant champ(const Mdb::Table &t, int i, const QString &nom) {
  return t.valeur(i, t.colonne(nom));
}

QVariantMap ligneVide(const QString &table, const QVariantMap &valeurs) {
  QVariantMap r;
  if (const Schema::Table *t = Schema::table(table)) {
    for (const Schema::Colonne &c : t->colonnes) {
      switch (c.genre) {
        case Schema::Genre::Texte:
        case Schema::Genre::TexteLong:
          r.insert(c.nom, QString(u""_qs));
          break;
        case Schema::Genre::Long:
        case Schema::Genre::Entier16:
        case Schema::Genre::Nombre:
        case Schema::Genre::Montant:
        case Schema::Genre::OuiNon:
          r.insert(c.nom, 0);
          break;
        default:  // key, dates (left empty, not the zero date), blobs
          break;
      }
    }
  }
  // Inserted last so that the given values replace the defaults. Keys that the schema lacks are
  // kept too, and for an unknown table the result is just `valeurs`.
  for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it) r.insert(it.key(), it.value());
  return r;
}

// The text must pass EstDate before it is parsed; failure at either step gives an invalid QDate,
// which callers have to test.
QDate jourDeTexte(const QString &t) {
  if (!TraitementChaines::EstDate(t)) return {};
  QDate d;
  if (Systeme::LireDateTexte(t, &d) && d.isValid()) return d;
  return {};
}

// Accepts a single path component. With a separator in it, a name such as "a/b" would be split by
// TrouverSansCasse and looked for in a subfolder.
bool nomSimple(const QString &nom) {
  return !nom.isEmpty() && !nom.contains(QLatin1Char('/')) && !nom.contains(QLatin1Char('\\')) &&
         nom != u"."_qs && nom != u".."_qs;
}

}  // namespace Interne

// --- folders --------------------------------------------------------------------------------
QString DossierAncienneVersion(const QString &cheminZel) {
  // The path may name the old base file or its folder: "/old/base.mde" gives "/old" and an
  // existing folder gives itself. A path that does not exist is treated as a file, so its parent
  // is returned.
  const QString c = Plateforme::CheminLocal(cheminZel.trimmed());
  if (c.isEmpty()) return {};
  const QFileInfo fi(c);
  if (fi.isDir()) return fi.absoluteFilePath();
  return fi.absolutePath();
}

namespace {

// `parties` under `dossier`; every entry whose name matches ignoring case is tried, the
// exact name first (a copied tree may hold "Param" and "PARAM" side by side).
QString trouverParties(const QString &dossier, const QStringList &parties) {
  // All parts have been matched, so `dossier` is now the full path found. Each call consumes one
  // part and passes the rest down.
  if (parties.isEmpty()) return dossier;
  const QString &partie = parties.first();
  // Dot parts are refused, as ".." would lead the search out of the starting folder.
  if (partie == u"."_qs || partie == u".."_qs) return {};
  const QStringList reste = parties.mid(1);
  QStringList candidats;
  if (QFileInfo::exists(dossier + QLatin1Char('/') + partie)) candidats << partie;
  const QStringList entrees = QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot);
  for (const QString &e : entrees)
    if (e != partie && (e.compare(partie, Qt::CaseInsensitive) == 0 ||
                        TraitementChaines::Majuscules(e) == TraitementChaines::Majuscules(partie)))
      candidats << e;
  // A candidate may match here and still lack the rest of the path: if "Param" does not hold the
  // file, the search comes back and tries "PARAM". Stopping at the first match would miss it.
  for (const QString &c : std::as_const(candidats)) {
    const QString r = trouverParties(dossier + QLatin1Char('/') + c, reste);
    if (!r.isEmpty()) return r;
  }
  return {};
}

}  // namespace

QString TrouverSansCasse(const QString &dossier, const QString &relatif) {
  if (dossier.isEmpty()) return {};
  static const QRegularExpression separateurs(u"[/\\\\]"_qs);
  // Both separators are accepted, and empty parts are dropped, so a leading or doubled slash
  // changes nothing.
  return trouverParties(dossier, relatif.split(separateurs, Qt::SkipEmptyParts));
}

// --- settings file --------------------------------------------------------------------------
QString CleParametresParDefaut() {
  return QStringLiteral("1357");
}

QString CleParametres() {
  const QString v = principale().Perso.value(kCleParametres).toString().trimmed();
  static const QRegularExpression quatreChiffres(u"^[0-9]{4}$"_qs);
  // DecalerCaracteres takes the digit value of each key character, which is -1 for anything but a
  // digit; any other form of the stored key therefore falls back to the default.
  return quatreChiffres.match(v).hasMatch() ? v : CleParametresParDefaut();
}

// Adds to each byte the key digit at the same position, the key repeating along the line: with key
// "1234", "AAAAA" becomes "BCDEB". It works on the raw bytes, so decoding from cp1252 has to come
// afterwards.
QByteArray DecalerCaracteres(const QByteArray &ligne, const QString &cle) {
  if (cle.isEmpty()) return ligne;
  QByteArray r = ligne;
  for (int i = 0; i < r.size(); ++i) {
    const int code = static_cast<unsigned char>(r[i]) + cle.at(i % cle.size()).digitValue();
    // One sum beyond a byte gives up the whole line: the original is returned, never a
    // half-shifted one.
    if (code > 255) return ligne;
    r[i] = char(code);
  }
  return r;
}

// The position is the status index: the "Statut" lines of the settings file overwrite entries of
// this list by number, so the order must not change.
QStringList StatutsParDefaut() {
  return {u"Brouillon"_qs, u"Suivi"_qs,   u"Validé"_qs,  u"Attente"_qs,
          u"Rejet"_qs,     u"Statut6"_qs, u"Statut7"_qs, u"Statut8"_qs};
}

LectureParametres RepriseParamGeneraux(const QString &cheminZel, QString &fichier,
                                       QStringList &statuts, bool interactif) {
  const QString dossier = DossierAncienneVersion(cheminZel);
  // Set to the expected path before the search, so the caller has a name to show even when the
  // file is absent; replaced by the real spelling once found.
  fichier = dossier + u"/Param/ParamGeneraux.txt"_qs;
  const QString trouve = TrouverSansCasse(dossier, u"Param/ParamGeneraux.txt"_qs);
  if (trouve.isEmpty()) return LectureParametres::Absent;
  if (!QFileInfo(trouve).isFile()) return LectureParametres::Illisible;
  fichier = trouve;
  QFile f(trouve);
  if (!f.open(QIODevice::ReadOnly)) return LectureParametres::Illisible;
  const QByteArray octets = f.readAll();
  if (f.error() != QFileDevice::NoError) return LectureParametres::Illisible;
  while (statuts.size() < 8) statuts << QString();

  // Starts from the labels in use, so those the file does not mention are kept when the list is
  // written back.
  QStringList libres = ::Parametres::Valeur(u"LibelleFree"_qs).split(QLatin1Char('|'));
  while (libres.size() < 4) libres << QString();
  const QString cle = CleParametres();
  // The key starts again at its first digit on each line. Status numbers count from 0 and free
  // labels from 1: "Statut;2;X" sets statuts[2], while "LibelleFree;1;Y" sets libres[0]. Lines
  // with fewer than three fields or a number out of range are ignored.
  for (const QByteArray &brute : lignesOctets(octets)) {
    const QString l = Systeme::DepuisCp1252(DecalerCaracteres(brute, cle));
    if (l.isEmpty()) continue;
    const QStringList champs = l.split(QLatin1Char(';'));
    if (champs.size() < 3) continue;
    const int index = indexArrondi(champs.at(1));
    if (champs.at(0) == u"Statut"_qs) {
      if (index >= 0 && index < 8) statuts[index] = champs.at(2);
    } else if (interactif && champs.at(0) == u"LibelleFree"_qs) {
      if (index >= 1 && index <= 4) libres[index - 1] = champs.at(2);
    }
  }
  if (interactif)
    ::Parametres::FixerValeur(u"LibelleFree"_qs, libres.mid(0, 4).join(QLatin1Char('|')));
  return LectureParametres::Lu;
}

// --- attachments ----------------------------------------------------------------------------
QString ReprisePiecesJointes(const QString &cheminZel, const QString &origine, qint64 numSoc,
                             const QString &photo, QStringList *copies,
                             const Systeme::Annonce &message) {
  // `origine` lists entries as name|flag separated by ";": "cv.doc|1;lettre.doc|0" looks for both
  // files and returns the cleaned form of "cv.doc". If several entries end in 1, the last one is
  // returned, whether or not its file was found.
  QString resultat;
  const QString dossier = DossierAncienneVersion(cheminZel);
  const QString destination = principale().Chemin + u"/PJ/S"_qs + QString::number(numSoc);
  const QStringList entrees = origine.isEmpty() ? QStringList() : origine.split(QLatin1Char(';'));
  if (!entrees.isEmpty()) QDir().mkpath(destination);
  static const QStringList sources{u"Pieces Jointes"_qs, u"Originaux"_qs, u"PJmails"_qs};
  const bool blob = ModFicODBC::EstModeMySQL();
  for (const QString &entree : entrees) {
    const int barre = entree.indexOf(QLatin1Char('|'));
    if (barre <= 0) continue;
    const QString nom = entree.left(barre);
    const QString nomPropre = Plateforme::NettoyerNomFichier(nom);
    // A name holding a separator names no file of the old folders.
    if (nomSimple(nom)) {
      // In MySQL mode the first folder holding the file is enough and the loop stops there.
      // Otherwise all three are visited and write to the same target, so a copy from a later
      // folder replaces one from an earlier folder.
      for (const QString &source : sources) {
        const QString fichier = TrouverSansCasse(dossier, source + QLatin1Char('/') + nom);
        if (fichier.isEmpty() || !QFileInfo(fichier).isFile()) continue;
        if (blob) {
          Systeme::AnnoncerOuJournaliser(
              message, u"RepriseZel"_qs,
              ModFicODBC::AjoutFicODBC(int(numSoc), fichier, false).avis);
          break;
        }
        const QString cible = Plateforme::CheminDansDossier(destination, nomPropre);
        // QFile::copy refuses to overwrite, so the earlier file has to go first.
        QFile::remove(cible);
        // The same target can be written from several folders; the contains test lists it once.
        if (QFile::copy(fichier, cible) && copies && !copies->contains(cible)) *copies << cible;
      }
    }
    if (entree.endsWith(QLatin1Char('1'))) resultat = nomPropre;
  }
  if (nomSimple(photo)) {
    const QString fichier = TrouverSansCasse(dossier, u"photos/"_qs + photo);
    if (!fichier.isEmpty() && QFileInfo(fichier).isFile()) {
      // Needed again here: the folder was created above only if there were entries. The photo is
      // copied as a file in MySQL mode as well, under a fixed name.
      QDir().mkpath(destination);
      const QString cible = destination + u"/PhotoIdentite.bmp"_qs;
      QFile::remove(cible);
      if (QFile::copy(fichier, cible) && copies) *copies << cible;
    }
  }
  return resultat;
}

// --- history --------------------------------------------------------------------------------
int RepriseHistoriqueCandidat(const QString &remarques, const QString &debordement, qint64 numSoc) {
  // The journal is first stored whole as one event dated 01/01/1970, then cut at "<N>" into one
  // event per entry. The result counts the events really inserted, the whole one included.
  const QString journal = remarques + u"<N>"_qs + debordement;
  const QDate aujourdhui = Horloge::aujourdhui();
  const QDate an1970(1970, 1, 1);
  int n = 0;
  auto inserer = [&](const QString &detail, const QDate &jour, const QString &utilisateur) {
    const qint64 num = Fiches::Evenements()
                           .inserer({{u"NumSoc"_qs, numSoc},
                                     {u"Detail"_qs, detail},
                                     {u"DateEvenement"_qs, QDateTime(jour, QTime(0, 0))},
                                     {u"DateCreationEvt"_qs, QDateTime(aujourdhui, QTime(0, 0))},
                                     {u"Utilisateur"_qs, utilisateur}})
                           .num;
    if (num >= 0) ++n;
  };
  inserer(journal, an1970, kSysteme);
  for (QString entree : journal.split(u"<N>"_qs)) {
    // Measured before the leading blanks are removed; entries this short get no event of their own
    // but remain in the whole journal stored above.
    if (entree.size() <= 15) continue;
    // Removes at most four leading spaces or control characters, so that the date falls in the
    // first ten characters.
    for (int i = 0; i < 4 && !entree.isEmpty() && entree.at(0).unicode() <= 32; ++i)
      entree.remove(0, 1);
    // For "12/03/2015 (Admin) Appel" the first ten characters give the day, the first pair of
    // brackets gives the author "Admin", and the stored detail is " (Admin) Appel". Without a
    // readable date the event goes to 01/01/1970, and without an author to kSysteme.
    const QDate jour = jourDeTexte(entree.left(10));
    QString auteur;
    const int ouvre = entree.indexOf(QLatin1Char('('));
    if (ouvre >= 0) {
      const int ferme = entree.indexOf(QLatin1Char(')'), ouvre + 1);
      if (ferme > ouvre) auteur = entree.mid(ouvre + 1, ferme - ouvre - 1).left(20);
    }
    inserer(entree.mid(10), jour.isValid() ? jour : an1970, auteur.isEmpty() ? kSysteme : auteur);
  }
  return n;
}

// --- templates ------------------------------------------------------------------------------
int RepriseModeles(const QString &cheminZel) {
  const QString dossier = TrouverSansCasse(DossierAncienneVersion(cheminZel), u"ModèlesMails"_qs);
  if (dossier.isEmpty()) return 0;
  QStringList fichiers = QDir(dossier).entryList(QDir::Files, QDir::Name);
  int ajoutes = 0;
  for (const QString &nomFichier : std::as_const(fichiers)) {
    QFile f(dossier + QLatin1Char('/') + nomFichier);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QList<QByteArray> lignes = lignesOctets(f.readAll());
    QString ligne = lignes.isEmpty() ? QString() : Systeme::DepuisCp1252(lignes.first());
    // Line breaks are set aside as CR LF while the remaining "<" and ">" become "#", then
    // restored; otherwise "<br>" would end up as "#br#". "Sujet#x#Cher <Nom><br>Merci" gives the
    // subject "Sujet" and the body "Cher #Nom#<br>Merci". The split on "#" must come before that
    // replacement, which adds new ones.
    ligne.replace(u"<br>"_qs, u"\r\n"_qs);
    const QStringList champs = ligne.split(QLatin1Char('#'));
    const QString sujet = champs.value(0);
    QString corps = champs.value(2);
    QString nom = nomFichier;
    nom.remove(u".mes"_qs);
    // A template already present under this name is left as it is, so a second run does not add it
    // twice.
    if (Sql::existe(u"SELECT Num FROM Modeles WHERE NomModele = ?"_qs, {nom})) continue;
    corps.replace(QLatin1Char('<'), QLatin1Char('#'));
    corps.replace(QLatin1Char('>'), QLatin1Char('#'));
    corps.replace(u"\r\n"_qs, u"<br>"_qs);
    if (Sql::inserer(u"Modeles"_qs, {{u"NomModele"_qs, nom},
                                     {u"TypeModele"_qs, u"0"_qs},
                                     {u"Sujet"_qs, sujet},
                                     {u"Contenu"_qs, corps},
                                     {u"Utilisateur"_qs, kSysteme}}) >= 0)
      ++ajoutes;
  }
  return ajoutes;
}

// --- the run --------------------------------------------------------------------------------
Fin RepriseZel(const Parametres &p, const Suivi &s) {
  // Sends the closing label before handing back the result. The exits for missing rights,
  // unreadable settings and failed contracts return directly and do not send it.
  auto terminer = [&s](Fin f) {
    if (s.Libelle) s.Libelle(u"Reprise terminée "_qs);
    return f;
  };
  if (p.CheminZel.trimmed().isEmpty()) return terminer(Fin::Vide);

  // The takeover writes companies and contacts (right 0) and candidates with their offers
  // and events (right 13), whichever screen starts it; its templates ask right 8 at their
  // writer. Refused before anything is read.
  const Portail::Operation operation(
      13, {u"CV"_qs, u"Societes"_qs, u"Contacts"_qs, u"Evenements"_qs, u"AO"_qs, u"Documents"_qs});
  if (!operation.ok() || !Portail::DroitActeur(0)) {
    Systeme::Annoncer(s.Message, Fonctionnel::TexteSansDroits());
    return Fin::SansDroits;
  }

  // The previous base is tested first: an unreadable one writes nothing.
  Mdb::Base ancienne;
  if (!ancienne.ouvrir(Plateforme::CheminLocal(p.CheminZel.trimmed()))) {
    Systeme::Annoncer(s.Message, u"Problème d'accès à la base"_qs);
    return terminer(Fin::BaseIllisible);
  }

  Execution e{p, s, ancienne, StatutsParDefaut()};
  bool contratsEchoues = false;
  QString fichier;
  // Only an unreadable file stops the run; when it is absent, the default statuses stand. An empty
  // Argument counts as interactive, which also lets the file replace the free labels.
  if (RepriseParamGeneraux(p.CheminZel, fichier, e.statuts, principale().Argument.isEmpty()) ==
      LectureParametres::Illisible) {
    // The old program ended here; this one only ends the takeover.
    Systeme::Annoncer(s.Message, u"Problème d'accès au fichier des paramètres."_qs);
    return Fin::ParametresIllisibles;
  }

  QDir().mkpath(principale().Chemin + u"/PJ"_qs);
  Fonctionnel::OuvrirBase();

  if (p.Options[OptionCandidats]) RepriseCandidats(e);
  // A lambda, so that a return skips the remaining steps yet still reaches the closing code below.
  // A failed contract step is noted in contratsEchoues, declared outside for that reason.
  [&] {
    if (e.arret()) return;
    if (p.Options[OptionOffres]) RepriseOffres(e);
    if (e.arret()) return;
    if (p.Options[OptionAffectations] && !RepriseContrats(e)) {
      contratsEchoues = true;
      return;
    }
    e.libelle(u"Recalcul affectations "_qs);
    e.evenements();
    if (p.Options[OptionRecalcul] && !e.arret()) RecalculAffectations(p.CheminZel, s);
    // No stop test before the templates: they follow an interruption of the contracts or
    // of the recalculation.
    if (p.Options[OptionModeles]) RepriseModeles(p.CheminZel);
  }();
  if (contratsEchoues) return Fin::ArretContrats;
  // Asked again because a stop may have come during any of the steps; it adds its lines to the log
  // but still returns Terminee.
  if (e.arret()) {
    e.ligne(u" "_qs);
    e.ligne(u" ------- Interruption manuelle ---------"_qs);
    e.ligne(u" "_qs);
    if (e.lignes() > 50) e.premiere(e.lignes() - 19);
  }
  return terminer(Fin::Terminee);
}

}  // namespace RepriseBase

namespace Fonctionnel {

RacinesAncienneVersion RacinesParDefaut() {
  RacinesAncienneVersion r;
  r.AppData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  r.ProgramData = Plateforme::DossierDonnees();
  r.ProgramFiles = Plateforme::DossierProgramme();
  return r;
}

QString CheminAncienneVersion() {
  return CheminAncienneVersion(RacinesParDefaut());
}

QString CheminAncienneVersion(const RacinesAncienneVersion &r) {
  // AccesReseau.txt is looked for in all the roots first and its content is returned, not its own
  // path. Only when no root has it is Tamsrow.mde searched for, and then the path of that file is
  // the result.
  for (const QString &racine : {r.AppData, r.ProgramData, r.ProgramFiles}) {
    const QString f = RepriseBase::TrouverSansCasse(racine, u"TamsrowV4/AccesReseau.txt"_qs);
    if (!f.isEmpty() && QFileInfo(f).isFile()) return Systeme::LireFichier(f);
  }
  // Here ProgramData comes before AppData, the reverse of the first search, and ProgramFiles is
  // not tried.
  for (const QString &racine : {r.ProgramData, r.AppData}) {
    const QString f = RepriseBase::TrouverSansCasse(racine, u"TamsrowV4/Tamsrow.mde"_qs);
    if (!f.isEmpty() && QFileInfo(f).isFile()) return f;
  }
  return {};
}

}  // namespace Fonctionnel
