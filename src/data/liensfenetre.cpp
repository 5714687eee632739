/*
 * Passes messages and file requests on to the functions set in one shared Liens. With none set,
 * messages are dropped, a file is opened through Remise and the name to save under comes back
 * empty. LigneEtat uses the same path to show a status text while a piece of work lasts.
 */
#include "data/liensfenetre.h"

#include <QUrl>

#include "common/principale.h"
#include "common/remise.h"
#include "data/journalbase.h"

namespace LiensFenetre {

// Built at the first call, so static initialisers elsewhere may use it whatever their order.
Liens &liens() {
  static Liens l;
  return l;
}

namespace {
// Built at static initialisation, so that the registry of operations lists them.
[[maybe_unused]] const Liens &g_liensDeclares = liens();
}  // namespace

void Delier() {
  RegistreOperations::DelierEspace("LiensFenetre::");
}

void AfficherInfo(const QString &texte) {
  if (principale().Argument == QLatin1String("Auto")) return;
  if (liens().afficherInfo) liens().afficherInfo(texte);
}

void InfoSysteme(const QString &texte) {
  if (liens().infoSysteme) liens().infoSysteme(texte);
}

void InfoAccueil(const QString &texte) {
  if (liens().infoAccueil) liens().infoAccueil(texte);
}

bool OuvrirFichier(const QString &chemin) {
  if (liens().ouvrirFichier) return liens().ouvrirFichier(chemin);
  return Remise::OuvrirFichierBureau
             ? Remise::OuvrirFichierBureau(chemin, Remise::Programme::Bureau)
             : Remise::OuvrirAvecLeBureau(chemin, Remise::Programme::Bureau);
}

QString EnregistrerSous(const QString &nomPropose) {
  // The unattended copies never ask.
  if (!principale().Argument.isEmpty()) return QString();
  return liens().enregistrerSous ? liens().enregistrerSous(nomPropose) : QString();
}

LigneEtat::LigneEtat(const QString &texte) {
  if (!texte.isEmpty()) AfficherInfo(texte);
}

// The line is cleared unless finir() left a closing text on it. The journal's fold is asked for in
// both cases.
LigneEtat::~LigneEtat() {
  if (!m_finie) AfficherInfo(QString());
  Fonctionnel::ReduireJournalPlusTard();
}

void LigneEtat::changer(const QString &texte) {
  AfficherInfo(texte);
}

void LigneEtat::finir(const QString &texte) {
  m_finie = true;
  AfficherInfo(texte);
}

}  // namespace LiensFenetre
