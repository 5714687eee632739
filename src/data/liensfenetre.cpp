#include "data/liensfenetre.h"

#include <QDesktopServices>
#include <QUrl>

#include "common/principale.h"

namespace LiensFenetre {

Liens &liens() {
  static Liens l;
  return l;
}

void Lier(const Liens &l) {
  liens() = l;
}

void Delier() {
  liens() = Liens();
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
  return QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
}

}  // namespace LiensFenetre
