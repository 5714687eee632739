#include "ui/formvide.h"

#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

#include "common/fenetres.h"
#include "common/plateforme.h"

using Systeme::PixelsEnTwips;
using Systeme::TwipsEnPixels;

namespace {

QPointer<FormVide> &instanceCouranteVide() {
  static QPointer<FormVide> instance;
  return instance;
}

// Fades run only at the local console; a remote session shows and closes at once.
bool aLaConsole() {
  return Plateforme::NomSession() == QLatin1String("Console");
}

QRect enPixels(const QRect &twips) {
  return QRect(TwipsEnPixels(twips.left()), TwipsEnPixels(twips.top()),
               TwipsEnPixels(twips.width()), TwipsEnPixels(twips.height()));
}

}  // namespace

FormVide::FormVide(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FormVide"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xE0, 0xEA, 0xFF));
  setPalette(pal);
  setAttribute(Qt::WA_ShowWithoutActivating);
}

QRect FormVide::Placement(const QRect &principale, int hauteurInterieure, int hauteurBarreOutils,
                          int hauteurBasDePage, bool themes) {
  const int gauche = principale.left() + 100;
  const int largeur = principale.width() - 100;
  const int haut =
      principale.top() + (principale.height() - hauteurInterieure) - (themes ? 100 : 0);
  const int hauteur = principale.height() - hauteurBarreOutils - hauteurBasDePage - 450;
  return QRect(gauche, haut, largeur, hauteur);
}

void FormVide::placer() {
  QWidget *principale = Systeme::FenetrePrincipale();
  if (!principale) return;  // keeps the design size
  const QRect exterieur = principale->frameGeometry();
  int barre = 0, basDePage = 0;
  if (auto *mw = qobject_cast<QMainWindow *>(principale)) {
    if (const auto *outils = mw->findChild<QToolBar *>(); outils && outils->isVisibleTo(mw))
      barre = outils->height();
    if (const auto *statut = mw->findChild<QStatusBar *>(); statut && statut->isVisibleTo(mw))
      basDePage = statut->height();
  }
  if (const QWidget *strip = principale->findChild<QWidget *>(QStringLiteral("FormBasDePage")))
    basDePage = strip->height();
  const QRect twips = Placement(
      QRect(PixelsEnTwips(exterieur.left()), PixelsEnTwips(exterieur.top()),
            PixelsEnTwips(exterieur.width()), PixelsEnTwips(exterieur.height())),
      PixelsEnTwips(principale->height()), PixelsEnTwips(barre), PixelsEnTwips(basDePage));
  if (twips.width() > 0 && twips.height() > 0) setGeometry(enPixels(twips));
}

void FormVide::opacite(int alpha) {
  m_etapes << alpha;
  Systeme::RendreTransparent(this, alpha);
}

void FormVide::fondreEntree() {
  if (aLaConsole()) {
    for (int alpha = 5; alpha <= 255 && !m_sortie; alpha += 50) {
      opacite(alpha);
      Systeme::Patienter(50);
      if (m_sortie) return;  // removed while it faded in
      repaint();
    }
  }
  if (!m_sortie) opacite(255);
}

void FormVide::fondreSortie() {
  if (!aLaConsole()) return;
  for (int alpha = 255; alpha >= 5; alpha -= 50) {
    opacite(alpha);
    Systeme::Patienter(50);
    repaint();
  }
}

FormVide *FormVide::Instance() {
  FormVide *f = instanceCouranteVide();
  return f && !f->m_sortie ? f : nullptr;
}

FormVide *FormVide::Charger() {
  if (FormVide *f = Instance()) return f;
  QPointer<FormVide> f = new FormVide;
  instanceCouranteVide() = f;
  f->placer();
  f->hide();
  f->opacite(0);
  f->show();
  f->fondreEntree();
  return f ? f.data() : nullptr;
}

void FormVide::Decharger() {
  QPointer<FormVide> f = Instance();
  if (!f) return;
  f->m_sortie = true;
  f->fondreSortie();
  if (!f) return;
  f->hide();
  f->deleteLater();
}

void FormVide::mousePressEvent(QMouseEvent *) {
  Decharger();
}
