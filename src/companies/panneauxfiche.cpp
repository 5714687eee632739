/*
 * Small helpers without state of their own, called when a lower tab opens. The tabs first ask
 * SocieteMontree, and leave if it refuses; they then close the home screen and switch panels with
 * Montrer, while Marquer moves the marker. The order counts, since a refusal may itself bring the
 * home screen forward.
 */
#include "companies/panneauxfiche.h"

#include <QLabel>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"

namespace PanneauxFiche {

bool SocieteMontree(FormProspect *ecran) {
  if (ecran->Num() != 0) return true;
  // The tree pointer may be null; that case is treated like an empty tree.
  if (ecran->liste && ecran->liste->topLevelItemCount() > 0) {
    Systeme::AfficherMessage(QStringLiteral("Veuillez sélectionner un contact"));
    return false;
  }
  Ecrans::Devant(QStringLiteral("FormAccueil"));
  Systeme::AfficherMessage(
      QStringLiteral("Votre base est vide. Les liens présents dans l'assistant vous permettent de "
                     "lancer les fonctions d'alimentation de la base."));
  return false;
}

void FermerAccueil() {
  if (Ecrans::EstCharge(QStringLiteral("FormAccueil")))
    Ecrans::Decharger(QStringLiteral("FormAccueil"));
}

void Montrer(FicheSociete *carte, QWidget *panneau) {
  // A further panel sharing this place must join this list, or it would stay visible beside the
  // one opened.
  for (QWidget *p :
       {carte->CadreAutres, carte->CadreFinance, carte->CadreLiens, carte->CadreOpportunites})
    if (p != panneau) p->hide();
  if (panneau) {
    panneau->show();
    panneau->raise();
  }
}

void Marquer(FicheSociete *carte, QWidget *bouton) {
  QWidget *marque = carte->CadreO;
  // Only the horizontal place and the width follow the button; the marker keeps its own height and
  // vertical position.
  marque->setGeometry(bouton->x() - Systeme::TwipsEnPixels(15), marque->y(), bouton->width(),
                      marque->height());
}

QFont PoliceFixe() {
  QFont f(QStringLiteral("Liberation Mono"));
  // If the named font is absent, the hint makes Qt look for another monospaced one, which keeps
  // the columns aligned.
  f.setStyleHint(QFont::Monospace);
  f.setPointSizeF(8.25);
  return f;
}

QLabel *Titre(QWidget *parent, const QString &texte) {
  auto *l = new QLabel(texte, parent);
  l->setStyleSheet(
      QStringLiteral("color: #1F3A78; font-weight: bold; background: #EAF0FA; "
                     "border: 1px solid #C5D2EA; padding-left: 4px;"));
  return l;
}

EtiquetteFiche *Lien(QWidget *parent, const char *nom, const QString &texte) {
  auto *l = new EtiquetteFiche(parent);
  l->setText(texte);
  l->setObjectName(QString::fromLatin1(nom));
  l->setStyleSheet(
      QStringLiteral("color: #3344BB; text-decoration: underline; background: transparent;"));
  l->setCursor(Qt::PointingHandCursor);
  return l;
}

}  // namespace PanneauxFiche
