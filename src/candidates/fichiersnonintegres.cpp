/*
 * Lets a user look at, delete or force in the files that the import left in its two failure
 * folders. CibleDuNoeud turns a tree node into a folder and a path, and the other functions work
 * on the paths they are given. ForcerCreation runs the engine first, then stores the file with the
 * candidate, and deletes the source last, so a failure at an earlier step leaves the file in
 * place.
 */
#include "candidates/fichiersnonintegres.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/avis.h"
#include "common/journal.h"
#include "cvimport/lecturefic.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/assistimport.h"

namespace FichiersNonIntegres {

namespace {

// Types the card's page shows as they are; any other document is shown as its text.
bool pageAffichable(const QString &chemin) {
  static const QStringList types = {
      QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("xhtml"),
      QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
      QStringLiteral("gif"), QStringLiteral("bmp"),  QStringLiteral("webp")};
  return types.contains(QFileInfo(chemin).suffix().toLower());
}

// An empty result means the file could not be read: even an empty file has a 32-byte digest.
QByteArray empreinteFichier(const QString &chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash h(QCryptographicHash::Sha256);
  if (!h.addData(&f)) return {};
  return h.result();
}

// The file copied into the candidate's folder under its own name; a different document of
// that name already there is kept and the copy takes "name(1).ext", "name(2).ext"...
bool copierChezCandidat(const QString &source, qint64 numSoc) {
  const QString dossier = PiecesJointes::DossierSociete(numSoc);
  if (!PiecesJointes::CreerDossier(dossier)) return false;
  const QFileInfo fi(source);
  QString cible = QDir(dossier).filePath(fi.fileName());
  const QByteArray empreinte = empreinteFichier(source);
  // Must come before the loop: an unreadable source and an unreadable target would both give an
  // empty digest, compare as equal and report a copy that was never made.
  if (empreinte.isEmpty()) return false;
  for (int i = 1; QFileInfo::exists(cible); ++i) {
    // The same content is already there, so a repeated run succeeds without adding a copy.
    if (empreinteFichier(cible) == empreinte) return true;
    const QString suffixe = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    // Each try starts again from the source name: "cv.2024.pdf" gives "cv.2024(1).pdf", then
    // "cv.2024(2).pdf".
    cible = QDir(dossier).filePath(fi.completeBaseName() + QStringLiteral("(%1)").arg(i) + suffixe);
  }
  // QFile::copy does not overwrite: a target that has appeared since the test makes it return
  // false.
  return QFile::copy(source, cible);
}

}  // namespace

QString CheminDans(const QString &dossier, const QString &nom) {
  if (nom.isEmpty() || nom == QLatin1String(".") || nom == QLatin1String("..") ||
      nom.contains(QLatin1Char('/')) || nom.contains(QLatin1Char('\\')) || nom.contains(QChar(0)))
    return {};
  const QString chemin = QDir(dossier).filePath(nom);
  // Checks the built path as well as the name: its parent must be exactly the folder asked for.
  if (QFileInfo(chemin).absolutePath() != QFileInfo(dossier).absoluteFilePath()) return {};
  return chemin;
}

// The topmost ancestor's key picks the folder, and the node's own text is the file name. Callers
// must test `valide` first, as a rejected name returns with `dossier` already filled.
Cible CibleDuNoeud(const ArbreCV::Noeud *noeud) {
  Cible c;
  if (!noeud) return c;
  const ArbreCV::Noeud *racine = noeud;
  while (racine->parent) racine = racine->parent;
  if (racine->cle == QLatin1String("CVKO"))
    c.dossier = AssistImport::DossierIllisibles();
  else if (racine->cle == QLatin1String("CVKOO"))
    c.dossier = AssistImport::DossierErreurInt();
  else
    return c;
  c.racine = racine == noeud;
  if (!c.racine) {
    c.chemin = CheminDans(c.dossier, noeud->texte);
    if (c.chemin.isEmpty()) return c;
  }
  c.valide = true;
  return c;
}

// Fills exactly one of the two fields, `fichier` or `html`.
Consultation Consulter(const QString &chemin) {
  Consultation c;
  if (pageAffichable(chemin)) {
    c.fichier = chemin;
    return c;
  }
  const QString texte = ModLectureFic::LireDocument(chemin);
  // Blank text gets a notice in place of an empty page. Escaping keeps "<" or "&" in the document
  // from being read as markup, and pre-wrap keeps its line breaks while folding long lines.
  const QString corps =
      texte.trimmed().isEmpty()
          ? QStringLiteral("<p><i>Le contenu de ce fichier ne peut pas être affiché.</i></p>")
          : QStringLiteral(
                "<pre style=\"white-space: pre-wrap; font-family: Arial; "
                "font-size: 10pt;\">") +
                texte.toHtmlEscaped() + QStringLiteral("</pre>");
  c.html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") +
           QFileInfo(chemin).fileName().toHtmlEscaped() + QStringLiteral("</title></head><body>") +
           corps + QStringLiteral("</body></html>");
  return c;
}

bool SupprimerDossier(const QString &dossier) {
  QDir d(dossier);
  // A folder that does not exist counts as deleted.
  if (!d.exists()) return true;
  // Files go one by one because removeRecursively carries on past a failure; this loop stops at
  // the first one and logs its name. Hidden and system files have to be asked for, or the list
  // would omit them.
  for (const QString &nom : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    const QString chemin = d.filePath(nom);
    if (!QFile::remove(chemin)) {
      Systeme::LogError(QStringLiteral("MenuKoSupprimer"), 0,
                        QStringLiteral("Suppression impossible : ") + chemin);
      return false;
    }
  }
  // Takes what the loop did not list, such as subfolders, and then the folder itself.
  if (!d.removeRecursively()) {
    Systeme::LogError(QStringLiteral("MenuKoSupprimer"), 0,
                      QStringLiteral("Suppression impossible : ") + dossier);
    return false;
  }
  return true;
}

Creation ForcerCreation(const QString &chemin) {
  Creation c;
  const QFileInfo fi(chemin);
  // The file name is the identity reader's hint and the candidate's CV file name; the engine
  // itself stores no file (no current file): the file is stored here, once.
  AssistImport::Contexte ctx;
  ctx.NomFichierCourant = fi.fileName();
  const bool blob = ModFicODBC::EstModeMySQL();
  if (blob) ctx.NomFichierCourant.remove(QStringLiteral("(NCV)"));
  ctx.Message = Systeme::AnnonceParMessage();
  const AssistImport::Resultat r =
      AssistImport::AnalyseCV(ModLectureFic::LireDocument(chemin), true, ctx);
  // Copied before the first return, so the caller has the engine's text however the run ends.
  c.statut = r.Statut;
  // An ignored file leaves `num` at 0 even when the engine names a candidate.
  if (r.NumCandidat <= 0 || r.Statut.contains(QStringLiteral("ignoré"), Qt::CaseInsensitive))
    return c;
  c.num = r.NumCandidat;
  // The file goes to a candidate the user may see only.
  const Filtre lu =
      Sql::avecCondition(QStringLiteral("SELECT NumSoc FROM CV"),
                         Filtre(QStringLiteral("Num = ?"), {c.num}).et(Visibilite::Candidats()));
  // The query runs only when the engine gives no company number; no row then reads as 0, and the
  // file stays where it is with `num` already set.
  c.numSoc =
      r.NumSocCandidat > 0 ? r.NumSocCandidat : Sql::valeur(lu.sql(), lu.valeurs()).toLongLong();
  if (c.numSoc <= 0) return c;
  // In blob mode a negative return counts as a failure; otherwise the file is copied into the
  // candidate's folder.
  c.stocke =
      blob ? Systeme::AfficherValeur(ModFicODBC::AjoutFicODBC(int(c.numSoc), chemin, false)) >= 0
           : copierChezCandidat(chemin, c.numSoc);
  if (!c.stocke) {
    Systeme::LogError(QStringLiteral("MenuKoForcer"), 0,
                      QStringLiteral("Fichier non enregistré avec le candidat : ") + chemin);
    return c;
  }
  // Reached only once the file is stored. If the deletion fails, `stocke` stays true and
  // `supprime` false, so the caller can tell the two cases apart.
  c.supprime = QFile::remove(chemin);
  return c;
}

}  // namespace FichiersNonIntegres
