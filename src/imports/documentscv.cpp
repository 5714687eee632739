// The integrated document among the candidate's files (folder PJ/S<n>, or rows of Documents
// when attachments are stored in the base), the photo of a Word or OpenDocument CV, and the
// reject folders of the temporary folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/fichiers.h"
#include "common/journal.h"
#include "cvimport/lecturefic.h"
#include "data/echececriture.h"
#include "data/piecesjointes.h"
#include "imports/integration.h"

namespace AssistImport::Interne {

namespace {

// Copies `source` to `cible`; a failure is journaled and the integration goes on.
bool Copier(const Integration &in, const QString &source, const QString &cible) {
  QString erreur;
  const auto synchro =
      in.ctx.GarderEnFile ? Systeme::Synchro::Differee : Systeme::Synchro::Immediate;
  if (Systeme::CopierGrosFichier(source, cible, &erreur, synchro)) return true;
  Systeme::Journaliser(u"Err copie fic. "_qs + in.chemin + u" Err = "_qs + erreur);
  return false;
}

// The first picture this document left: a .docx's "image1.*", an OpenDocument file's first
// picture. Only pictures extracted from this very document count.
QString PhotoDuDocument(const QString &chemin, bool *odt) {
  const QString e = QFileInfo(chemin).suffix().toLower();
  *odt = e == u"odt" || e == u"sxw";
  if (e != u"docx" && !*odt) return QString();
  const QString source = QFileInfo(chemin).absoluteFilePath();
  const QString deja =
      *odt ? ModLectureFic::DocumentImagesOdt() : ModLectureFic::DocumentImagesDocx();
  if (deja != source && !ModLectureFic::ExtraireImages(chemin)) return QString();
  const QDir dossier(*odt ? ModLectureFic::DossierImagesOdt() : ModLectureFic::DossierImagesDocx());
  QStringList motifs;
  if (!*odt) motifs << u"image1.*"_qs;
  const QStringList images = dossier.entryList(motifs, QDir::Files, QDir::Name | QDir::IgnoreCase);
  return images.isEmpty() ? QString() : dossier.filePath(images.first());
}

void Photo(const Integration &in, const QString &dossier, qint64 numSoc, bool blob) {
  bool odt = false;
  const QString image = PhotoDuDocument(in.chemin, &odt);
  if (image.isEmpty()) return;
  const QFileInfo info(image);
  // The candidate card looks for image1.jpg, image1.jpeg or image1.png: the picture keeps its
  // own extension, dot included.
  const QString nom = odt ? u"image1."_qs + info.suffix() : info.fileName();
  if (QFileInfo(dossier).isDir()) Copier(in, image, Plateforme::CheminDansDossier(dossier, nom));
  if (blob) in.annoncer(ModFicODBC::AjoutFicODBC(int(numSoc), image, false));
}

// A free name in the folder: name(1).ext, then name(1)(2).ext, as the documents page has
// always numbered them.
QString NomLibre(const QString &dossier, const QString &nom) {
  const qsizetype point = nom.lastIndexOf(u'.');
  QString racine = point > 0 ? nom.left(point) : nom;
  const QString extension = point > 0 ? nom.mid(point) : QString();
  int compteur = 0;
  while (QFileInfo::exists(Plateforme::CheminDansDossier(dossier, racine + extension))) {
    ++compteur;
    racine += u'(' + QString::number(compteur) + u')';
  }
  return racine + extension;
}

}  // namespace

bool CopierRejet(const Integration &in, const QString &dossier, const QString &prefixe) {
  QDir().mkpath(dossier);
  if (in.nomFichier.isEmpty()) return false;
  // Never over a document set aside before under the same name: it gets a free one.
  QString erreur;
  if (Plateforme::MettreDeCote(in.chemin, dossier, prefixe + in.nomFichier, nullptr, &erreur))
    return true;
  Systeme::LogError(u"AnalyseCV"_qs, 0, u"Copie de rejet impossible : "_qs + erreur);
  return false;
}

QString CauseRefus(const QSqlError &erreur) {
  const QString raison = Sql::RaisonEchec(erreur);
  return raison.isEmpty() ? u"erreur de la base de données"_qs : raison;
}

bool StockerApresMiseAJour(Integration &in) {
  FicheCV &f = in.fiche;
  const qint64 numSoc = f.valeur(u"NumSoc"_qs).toLongLong();
  const bool blob = ModFicODBC::EstModeMySQL();
  const QString dossier = PiecesJointes::DossierSociete(numSoc);
  if (!blob) {
    if (QFileInfo(dossier).isDir())
      Systeme::LogDebug(u"AnalyseCV"_qs, u"mkdir-maj-exists"_qs, u"VRAI"_qs);
    Systeme::LogDebug(u"AnalyseCV"_qs, u"mkdir-maj"_qs, dossier);
    PiecesJointes::CreerDossier(dossier);
  }
  if (in.nomFichier.isEmpty() || in.ctx.ModifCVVisible || numSoc <= 0) return false;
  if (blob) return in.annoncer(ModFicODBC::AjoutFicODBC(int(numSoc), in.chemin, false)) > 0;

  Systeme::LogDebug(u"AnalyseCV"_qs, u"XCopy-source-maj"_qs, in.chemin);
  QString nom = Plateforme::NettoyerNomFichier(in.nomFichier);
  QString cible = Plateforme::CheminDansDossier(dossier, nom);
  if (QFileInfo::exists(cible)) {
    Systeme::LogDebug(u"AnalyseCV"_qs, u"Fichier identique dans destination"_qs, QString());
    const bool identiques = Systeme::FichiersIdentiques(in.chemin, cible, -1);
    Systeme::LogDebug(u"AnalyseCV"_qs, u"Identiques"_qs, identiques ? u"Vrai"_qs : u"Faux"_qs);
    if (identiques) {
      Systeme::LogDebug(u"AnalyseCV"_qs, u"Contenus identiques - Skip"_qs, QString());
      return false;
    }
    nom = NomLibre(dossier, nom);
    cible = Plateforme::CheminDansDossier(dossier, nom);
  } else {
    Systeme::LogDebug(u"AnalyseCV"_qs, u"Copie fichier dans destination"_qs, QString());
  }
  Systeme::LogDebug(u"AnalyseCV"_qs, u"XCopy-DEST-maj"_qs, cible);
  // A copy that failed stores nothing, so no update is announced for a missing file.
  if (!Copier(in, in.chemin, cible)) return false;
  f[u"NomFichier"_qs] = nom;
  return true;
}

bool StockerApresCreation(Integration &in) {
  FicheCV &f = in.fiche;
  bool stocke = true;
  const qint64 numSoc = f.valeur(u"NumSoc"_qs).toLongLong();
  const QString dossier = PiecesJointes::DossierSociete(numSoc);
  const bool blob = ModFicODBC::EstModeMySQL();
  if (blob) {
    if (numSoc > 0 && !in.nomFichier.isEmpty())
      stocke = in.annoncer(ModFicODBC::AjoutFicODBC(int(numSoc), in.chemin, false)) >= 0;
  } else {
    if (QFileInfo(dossier).isDir())
      Systeme::LogDebug(u"AnalyseCV"_qs, u"mkdirexists"_qs, u"VRAI"_qs);
    Systeme::LogDebug(u"AnalyseCV"_qs, u"mkdir"_qs, dossier);
    if (!PiecesJointes::CreerDossier(dossier))
      Systeme::Journaliser(u"Err Création rep. "_qs + dossier + u" Err = "_qs +
                           u"création impossible"_qs);
    if (numSoc > 0 && !in.nomFichier.isEmpty()) {
      const QString nom = Plateforme::NettoyerNomFichier(in.nomFichier);
      const QString cible = Plateforme::CheminDansDossier(dossier, nom);
      Systeme::LogDebug(u"AnalyseCV"_qs, u"XCopy-source"_qs, in.chemin);
      Systeme::LogDebug(u"AnalyseCV"_qs, u"XCopy-DEST"_qs, cible);
      if (Copier(in, in.chemin, cible))
        f[u"NomFichier"_qs] = nom;
      else
        stocke = false;
    }
  }
  if (numSoc > 0 && !in.nomFichier.isEmpty()) Photo(in, dossier, numSoc, blob);
  return stocke;
}

}  // namespace AssistImport::Interne
