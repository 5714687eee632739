/*
 * Gives the document readers a thin layer over the shared file, text and logging helpers. Both
 * refusal messages go through one function, so they share a label and wording. Window lookup and
 * event processing depend on the same thread test, so a worker skips both.
 */
#include "cvimport/lectureoutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QWidget>
#include <utility>

#include "common/chaines.h"
#include "common/conversions.h"
#include "common/encodage.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/journal.h"

namespace ModLectureFic::Outils {

std::optional<QString> lireFichierBinaire(const QString &chemin) {
  QFile f(chemin);
  // This engaged but empty result lets callers tell a missing file from one that cannot be opened.
  if (!f.exists()) return QString();
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return Systeme::DepuisCp1252(f.read(200000));
}

QString lireFichier(const QString &chemin) {
  return Systeme::LireFichier(chemin);
}

QString decoderTexte(const QString &texte) {
  return Systeme::DecoderTexte(texte);
}

QString htmlVersTexte(const QString &texte) {
  return Systeme::HtmlVersTexte(texte);
}

QString nomPropre(const QString &texte) {
  return TraitementChaines::NomPropre(texte);
}

void logErreur(const QString &proc, int numero, const QString &description) {
  Systeme::LogError(proc, numero, description);
}

void logRefus(const QString &nom, const QString &raison) {
  Systeme::LogError(kProcLecture, 0, u"Document "_qs + nom + u" refusé : "_qs + raison);
}

void logTexteTropLong(const QString &nom) {
  // With the current limit the logged reason reads "plus de 1000000 caractères de texte".
  logRefus(nom,
           u"plus de "_qs + QString::number(Limites::kLongueurTexte) + u" caractères de texte"_qs);
}

void logDebug(const QString &ou, const QString &etape, const QString &valeur) {
  Systeme::LogDebug(ou, etape, valeur);
}

static bool surFilFenetre() {
  // The instance is tested first because without an application object there is no thread to
  // compare.
  return QCoreApplication::instance() &&
         QThread::currentThread() == QCoreApplication::instance()->thread();
}

QWidget *feuilleVisible(const QString &nom) {
  // Windows live on the window thread; a reading in a worker sees none.
  if (!surFilFenetre() || !Systeme::FeuilleVisible(nom)) return nullptr;
  return Systeme::FeuilleChargee(nom);
}

void traiterEvenements() {
  // Handlers run before this returns, so they can start another reading inside the current one.
  if (surFilFenetre()) QCoreApplication::processEvents();
}

}  // namespace ModLectureFic::Outils
