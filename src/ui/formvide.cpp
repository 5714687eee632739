#include "ui/formvide.h"

#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include "common/fenetres.h"
#include "common/plateforme.h"
#include "ui/premierplan.h"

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
  // A box asks something: the cover, which stays over every window, has no use left.
  PremierPlan::ReculerDevantLesBoites(this, [] { FormVide::Decharger(); });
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

// The fade-in's steps: 5, 55, ... 255, each followed by 50 ms and a repaint, then 255.
constexpr int kPasEntreeVide = 7;
constexpr int kIntervalleEntreeVide = 50;
static int alphaEntreeVide(int pas) {
  return pas < kPasEntreeVide - 1 ? 5 + 50 * pas : 255;
}

void FormVide::fondreEntree() {
  if (aLaConsole()) {
    for (int pas = 0; pas < kPasEntreeVide - 1 && !m_sortie; ++pas) {
      opacite(alphaEntreeVide(pas));
      Systeme::Patienter(kIntervalleEntreeVide);
      if (m_sortie) return;  // removed while it faded in
      repaint();
    }
  }
  if (!m_sortie) opacite(alphaEntreeVide(kPasEntreeVide - 1));
}

void FormVide::fondreEntreeEnFond() {
  if (!aLaConsole()) {
    opacite(255);
    return;
  }
  m_pasEntree = 0;
  m_debutEntree.start();
  m_minuterieEntree = new QTimer(this);
  m_minuterieEntree->setInterval(kIntervalleEntreeVide);
  connect(m_minuterieEntree, &QTimer::timeout, this, &FormVide::avancerEntree);
  m_minuterieEntree->start();
  avancerEntree();
}

void FormVide::avancerEntree() {
  const int dues =
      int(std::min<qint64>(kPasEntreeVide, 1 + m_debutEntree.elapsed() / kIntervalleEntreeVide));
  while (m_pasEntree < dues) {
    // Each step after the first draws the one before, as fondreEntree does.
    if (m_pasEntree > 0) repaint();
    opacite(alphaEntreeVide(m_pasEntree++));
  }
  if (m_pasEntree >= kPasEntreeVide) m_minuterieEntree->stop();
}

void FormVide::terminerEntree() {
  if (!m_minuterieEntree || !m_minuterieEntree->isActive()) return;
  m_minuterieEntree->stop();
  while (m_pasEntree < kPasEntreeVide) opacite(alphaEntreeVide(m_pasEntree++));
}

void FormVide::fondreSortie() {
  if (!aLaConsole()) {
    fermer();
    return;
  }
  // The window beneath takes the pointer while the cover fades; where the window system
  // still hands the pointer to the cover, the cover goes at once (event()).
  if (QWindow *w = windowHandle()) w->setFlag(Qt::WindowTransparentForInput, true);
  setMouseTracking(true);
  m_alphaSortie = 255;
  opacite(m_alphaSortie);
  m_minuterieSortie = new QTimer(this);
  m_minuterieSortie->setInterval(50);
  connect(m_minuterieSortie, &QTimer::timeout, this, &FormVide::etapeSortie);
  m_minuterieSortie->start();
}

void FormVide::etapeSortie() {
  // 255, 205, 155, 105, 55, 5: each followed by 50 ms and a repaint, then the close.
  repaint();
  m_alphaSortie -= 50;
  if (m_alphaSortie < 5) {
    m_minuterieSortie->stop();
    fermer();
    return;
  }
  opacite(m_alphaSortie);
}

void FormVide::fermer() {
  hide();
  deleteLater();
}

FormVide *FormVide::Instance() {
  FormVide *f = instanceCouranteVide();
  return f && !f->m_sortie ? f : nullptr;
}

FormVide *FormVide::nouvelle() {
  auto *f = new FormVide;
  instanceCouranteVide() = f;
  f->placer();
  f->hide();
  f->opacite(0);
  f->show();
  return f;
}

FormVide *FormVide::ChargerSansAttendre() {
  if (FormVide *f = Instance()) return f;
  FormVide *f = nouvelle();
  f->fondreEntreeEnFond();
  return f;
}

FormVide *FormVide::Charger() {
  if (FormVide *f = Instance()) return f;
  QPointer<FormVide> f = nouvelle();
  f->fondreEntree();
  return f ? f.data() : nullptr;
}

void FormVide::Decharger() {
  FormVide *f = Instance();
  if (!f) return;
  f->m_sortie = true;
  // A fade-in under way on its timer ends first: the same steps as a cover loaded and waited.
  f->terminerEntree();
  // No longer the loaded cover for those who look windows up by name.
  f->setObjectName(QStringLiteral("FormVideRetiree"));
  f->fondreSortie();
}

bool FormVide::event(QEvent *e) {
  if (m_sortie && m_minuterieSortie && m_minuterieSortie->isActive()) {
    switch (e->type()) {
      case QEvent::Enter:
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
        m_minuterieSortie->stop();
        fermer();
        return true;
      default:
        break;
    }
  }
  return QWidget::event(e);
}

void FormVide::mousePressEvent(QMouseEvent *) {
  Decharger();
}
