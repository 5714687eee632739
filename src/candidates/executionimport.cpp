/*
 * Holds the text, listing and queue helpers of the import, then the run that takes documents one
 * at a time. demarrer sets the index and suivant moves it on: in synchronised mode it copies the
 * file to the queue, otherwise it starts a worker whose text goes to analyser. Both ways come back
 * to suivant through a queued call, and finir closes the run. The members are changed on the
 * window thread alone; the worker touches nothing but the shared text.
 */
#include "candidates/executionimport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <memory>

#include "common/avis.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "cvimport/lecturefic.h"

namespace AssistantImport {

// Cuts first, then pads, so both cases give the same width: at width 5, "abcdefg" gives "abcde"
// and "ab" gives "ab" with three blanks.
QString Cadrer(const QString &texte, int largeur) {
  return texte.left(largeur).leftJustified(largeur, u' ');
}

QString LigneResultat(const QString &chemin, const QString &nom, const QString &prenom,
                      const QString &statut, bool blancApresFichier) {
  // The status starts after 56 characters with the extra blank (30 + 1 + 25) and after 55 without
  // it.
  QString l = Cadrer(QFileInfo(chemin).fileName(), 30);
  if (blancApresFichier) l += u' ';
  return l + Cadrer(nom + u' ' + prenom, 25) + statut;
}

QString StatutAffiche(const AssistImport::Resultat &r) {
  if (r.Refus.isEmpty()) return r.Statut;
  return r.Statut + u", "_qs + r.Refus.join(u", "_qs);
}

QString FiltreDialogue() {
  return u"Fichier de type CV (*.doc *.docx *.pdf *.rtf *.odt *.sxw *.txt *.png *.jpg *.jpeg "
         "*.tif)"_qs;
}

const QStringList &MotifsDossier() {
  return AssistImport::MotifsDocumentsCV();
}

QStringList ListerArbre(QStringList &dossiers, const QString &racine) {
  // The list grows while it is walked: each folder's sub-folders join its end.
  dossiers << QDir::cleanPath(racine);
  // Starts at the root just appended, so folders left by an earlier choice are not walked again;
  // the second loop still lists their files.
  for (qsizetype i = dossiers.size() - 1; i < dossiers.size(); ++i) {
    const QDir d(dossiers.at(i));
    const QStringList sous =
        d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &s : sous) dossiers << d.filePath(s);
  }
  QStringList fichiers;
  for (const QString &dossier : std::as_const(dossiers)) {
    const QDir d(dossier);
    const QStringList noms =
        d.entryList(MotifsDossier(), QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &n : noms) fichiers << d.filePath(n);
  }
  return fichiers;
}

bool DeposerEnDiffere(const QString &chemin, QString *erreur) {
  const QString dossier = AssistImport::DossierCVaIntegrer();
  auto echec = [&](const QString &raison) {
    // The caller may pass no place for the reason; it is logged in either case.
    if (erreur) *erreur = raison;
    Systeme::LogError(u"DeposerEnDiffere"_qs, 0, raison);
    return false;
  };
  if (!QDir().mkpath(dossier)) return echec(u"Dossier inaccessible : "_qs + dossier);
  const QString cible = Plateforme::CheminDansDossier(dossier, QFileInfo(chemin).fileName());
  // The queue lists only document extensions: ".partiel" keeps a half-written copy out.
  const QString partiel = cible + u".partiel"_qs;
  // QFile::copy refuses to overwrite, so a partial file left by an interrupted copy would block
  // this one.
  QFile::remove(partiel);
  if (!QFile::copy(chemin, partiel)) return echec(u"Copie impossible : "_qs + chemin);
  // QFile::rename does not overwrite either. The old document is removed only once the new copy is
  // whole, so a failed copy leaves it in place.
  QFile::remove(cible);
  if (!QFile::rename(partiel, cible)) {
    QFile::remove(partiel);
    return echec(u"Renommage impossible : "_qs + cible);
  }
  return true;
}

QString FichierSignalImport() {
  return Plateforme::DossierTemp() + u"/integrationZel5.txt"_qs;
}

bool EcrireSignalImport() {
  return Systeme::EcrireFichier(FichierSignalImport(), u"Integration"_qs, 0);
}

QStringList LignesInterruptionManuelle() {
  return {u" "_qs, u" ------- Interruption manuelle ---------"_qs, u" "_qs};
}

QStringList LignesInterruptionDemandee() {
  return {u" "_qs, u" ------- Interruption demandée ---------"_qs,
          u"  Tamsrow termine l'intégration du CV"_qs,
          u" ---------------------------------------"_qs};
}

// --- the file run ----------------------------------------------------------------------------

ExecutionFichiers::ExecutionFichiers(const QStringList &chemins, bool synchro, QObject *parent)
    : QObject(parent), m_chemins(chemins), m_synchro(synchro) {}

void ExecutionFichiers::demarrer() {
  if (m_enCours) return;
  m_enCours = true;
  // One before the first document, because suivant advances the index before reading it.
  m_index = -1;
  if (m_synchro) QDir().mkpath(AssistImport::DossierCVaIntegrer());
  suivant();
}

void ExecutionFichiers::suivant() {
  // Tested before the end of the list, so a stop requested during the last document still ends the
  // run as interrupted.
  if (m_arret) return finir(true);
  ++m_index;
  if (m_index >= m_chemins.size()) return finir(false);
  const QString chemin = m_chemins.at(m_index);
  emit documentCommence(m_index, chemin);
  if (m_synchro) {
    DeposerEnDiffere(chemin);  // a failed copy still shows the queued status
    ++m_traites;
    emit documentTermine(m_index, LigneResultat(chemin, {}, {}, QString::fromUtf8(kStatutDiffere)));
    // Let the window's events run between two documents.
    QMetaObject::invokeMethod(this, &ExecutionFichiers::suivant, Qt::QueuedConnection);
    return;
  }
  emit libelle(u"Lecture fichier"_qs);
  // Owned by both lambdas: the worker can still write its text if this run is destroyed before the
  // reading ends.
  auto texte = std::make_shared<QString>();
  QThread *lecteur =
      QThread::create([chemin, texte] { *texte = ModLectureFic::LireDocument(chemin); });
  const int index = m_index;
  // The text comes back on the window thread; a run destroyed meanwhile receives nothing.
  connect(lecteur, &QThread::finished, this, [this, index, texte] { analyser(index, *texte); });
  // Not tied to this run, so the thread object is freed even when the run no longer exists.
  connect(lecteur, &QThread::finished, lecteur, &QObject::deleteLater);
  lecteur->start();
}

void ExecutionFichiers::analyser(int index, const QString &texte) {
  const QString chemin = m_chemins.at(index);
  AssistImport::Contexte ctx;
  ctx.FichierCourant = chemin;
  const QFileInfo info(chemin);
  // Left empty when the file has disappeared since it was chosen.
  ctx.NomFichierCourant = info.exists() ? info.fileName() : QString();
  ctx.SourceChoisie = SourceChoisie;
  ctx.Libelle = [this](const QString &t) { emit libelle(t); };
  ctx.Message = Systeme::AnnonceParMessage();
  m_dernier = AssistImport::AnalyseCV(texte, false, ctx);
  // Stays true once one document has created a CV, whereas m_dernier is replaced by each document.
  if (m_dernier.CVCree) m_cvCree = true;
  ++m_traites;
  emit documentTermine(index, LigneResultat(chemin, m_dernier.Fiche.valeur(u"Nom"_qs),
                                            m_dernier.Fiche.valeur(u"Prenom"_qs),
                                            StatutAffiche(m_dernier)));
  QMetaObject::invokeMethod(this, &ExecutionFichiers::suivant, Qt::QueuedConnection);
}

void ExecutionFichiers::finir(bool interrompue) {
  // The state is settled before the signal, so a slot that asks enCours() or interrompue() gets
  // the final answer.
  m_enCours = false;
  m_interrompue = interrompue;
  emit termine(interrompue);
}

}  // namespace AssistantImport
