#include "agenda/formnewcal.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>

#include "agenda/cadreevt.h"
#include "agenda/calendrierregles.h"
#include "agenda/formlisteactions.h"
#include "agenda/grillesemainepanneau.h"
#include "agenda/impressionagenda.h"
#include "agenda/interactionagenda.h"
#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/utilisateurs.h"
#include "events/evenement.h"
#include "events/vuesevenements.h"
#include "ui/controles.h"

namespace VuesAgenda {
Operation<void()> SynchroAgendaOutlook("VuesAgenda::SynchroAgendaOutlook");
Operation<void()> SynchroAgendaGoogle("VuesAgenda::SynchroAgendaGoogle");
}  // namespace VuesAgenda

using Systeme::PixelsEnTwips;
using Systeme::TwipsEnPixels;

namespace {

QRect ncPx(const QRect &twips) {
  return QRect(TwipsEnPixels(twips.x()), TwipsEnPixels(twips.y()), TwipsEnPixels(twips.width()),
               TwipsEnPixels(twips.height()));
}

QPixmap ncDessin(const QSize &taille, const std::function<void(QPainter &, qreal, qreal)> &f) {
  QPixmap p(taille);
  p.fill(Qt::transparent);
  QPainter peintre(&p);
  peintre.setRenderHint(QPainter::Antialiasing);
  f(peintre, taille.width(), taille.height());
  return p;
}

const QColor ncBleu(51, 85, 204);

// The pictures of the three view selectors: a week of columns, a month of cells, the bars of
// a planning.
QPixmap ncImageVue(int vue, const QSize &taille) {
  return ncDessin(taille, [vue](QPainter &p, qreal w, qreal h) {
    const QRectF page(w * 0.08, h * 0.12, w * 0.84, h * 0.78);
    p.setPen(QPen(ncBleu, 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(page, 3, 3);
    p.fillRect(QRectF(page.x(), page.y(), page.width(), page.height() * 0.2), ncBleu);
    const QRectF corps = page.adjusted(3, page.height() * 0.2 + 3, -3, -3);
    if (vue == 0) {
      for (int i = 1; i < 7; ++i) {
        const qreal x = corps.x() + corps.width() * i / 7;
        p.drawLine(QPointF(x, corps.top()), QPointF(x, corps.bottom()));
      }
      p.fillRect(QRectF(corps.x() + corps.width() * 2 / 7, corps.y() + corps.height() * 0.3,
                        corps.width() / 7, corps.height() * 0.35),
                 QColor(255, 153, 17));
    } else if (vue == 1) {
      p.setPen(QPen(QColor(150, 165, 215), 1));
      for (int i = 1; i < 5; ++i) {
        const qreal y = corps.y() + corps.height() * i / 5;
        p.drawLine(QPointF(corps.left(), y), QPointF(corps.right(), y));
      }
      for (int i = 1; i < 7; ++i) {
        const qreal x = corps.x() + corps.width() * i / 7;
        p.drawLine(QPointF(x, corps.top()), QPointF(x, corps.bottom()));
      }
    } else {
      const QColor couleurs[] = {QColor(90, 140, 230), QColor(90, 190, 110), QColor(240, 200, 60)};
      for (int i = 0; i < 3; ++i)
        p.fillRect(QRectF(corps.x() + corps.width() * (0.1 + 0.2 * i),
                          corps.y() + corps.height() * (0.1 + 0.3 * i), corps.width() * 0.5,
                          corps.height() * 0.22),
                   couleurs[i]);
    }
  });
}

QPixmap ncImageImprimer(const QSize &taille) {
  return ncDessin(taille, [](QPainter &p, qreal w, qreal h) {
    p.setPen(QPen(ncBleu, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(w * 0.28, h * 0.1, w * 0.44, h * 0.3));
    p.setBrush(QColor(200, 212, 245));
    p.drawRoundedRect(QRectF(w * 0.1, h * 0.38, w * 0.8, h * 0.32), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(w * 0.28, h * 0.6, w * 0.44, h * 0.3));
  });
}

QPixmap ncImageSynchro(const QSize &taille) {
  return ncDessin(taille, [](QPainter &p, qreal w, qreal h) {
    p.setPen(QPen(ncBleu, 2));
    const QRectF r(w * 0.18, h * 0.18, w * 0.64, h * 0.64);
    p.drawArc(r, 30 * 16, 150 * 16);
    p.drawArc(r, 210 * 16, 150 * 16);
    p.setBrush(ncBleu);
    p.drawPolygon(QPolygonF(
        {QPointF(w * 0.82, h * 0.2), QPointF(w * 0.84, h * 0.45), QPointF(w * 0.62, h * 0.38)}));
    p.drawPolygon(QPolygonF(
        {QPointF(w * 0.18, h * 0.8), QPointF(w * 0.16, h * 0.55), QPointF(w * 0.38, h * 0.62)}));
  });
}

QPixmap ncImageReglages(const QSize &taille) {
  return ncDessin(taille, [](QPainter &p, qreal w, qreal h) {
    p.translate(w / 2, h / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 120, 150));
    for (int i = 0; i < 8; ++i) {
      p.drawRect(QRectF(-w * 0.07, -h * 0.42, w * 0.14, h * 0.2));
      p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), w * 0.28, h * 0.28);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), w * 0.12, h * 0.12);
  });
}

// A user's icon: 1 a man, 2 a woman, 3 a service account.
QIcon ncIconeUtilisateur(int icone) {
  return QIcon(ncDessin(QSize(16, 16), [icone](QPainter &p, qreal w, qreal h) {
    if (icone == 3) {
      p.setPen(QPen(QColor(110, 120, 150), 1));
      p.setBrush(QColor(210, 215, 230));
      p.drawRoundedRect(QRectF(1.5, 2.5, w - 3, h - 5), 2, 2);
      p.drawLine(QPointF(4, h / 2), QPointF(w - 4, h / 2));
      return;
    }
    const QColor c = icone == 2 ? QColor(214, 90, 150) : QColor(60, 100, 200);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(w / 2, h * 0.3), w * 0.2, h * 0.2);
    QPainterPath corps;
    corps.moveTo(w * 0.15, h);
    corps.quadTo(w * 0.5, h * 0.35, w * 0.85, h);
    p.drawPath(corps);
  }));
}

QLabel *ncEtiquette(QWidget *parent, const QString &nom, const QString &texte) {
  auto *l = new QLabel(texte, parent);
  l->setObjectName(nom);
  return l;
}

// The day numbers over the chart, each in its day's column.
class NcBandeJours : public QWidget {
 public:
  using QWidget::QWidget;
  void definir(const QString &texte, int pas) {
    m_texte = texte;
    m_pas = pas;
    update();
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(std::max(8, height() - 3));
    p.setFont(f);
    p.setPen(QColor(0x24, 0x34, 0x5c));
    const int pas = m_pas;
    for (int i = 0; 3 * i < m_texte.size(); ++i) {
      const QString n = m_texte.mid(3 * i, 3).trimmed();
      // The three characters stand 60 twips left of the day's column: the number ends on it.
      const QRect r(TwipsEnPixels(60) + pas * i, 0, pas, height());
      // The text holds more days than the chart shows: a number the strip's edge would cut
      // is left out, as its column is.
      const QRect trace = p.boundingRect(r, Qt::AlignCenter, n);
      if (trace.right() + 1 >= width()) break;
      p.drawText(r, Qt::AlignCenter, n);
    }
  }

 private:
  QString m_texte;
  int m_pas = TwipsEnPixels(Planning::LargeurJour);
};

// The chart's grid over its picture: a column per day (the weekends tinted, Mondays marked)
// and a line per row of the company list.
class NcGrilleJours : public QWidget {
 public:
  explicit NcGrilleJours(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void definir(const QDate &debut, int pas) {
    m_debut = debut;
    m_pas = pas;
    update();
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    if (!m_debut.isValid()) return;
    QPainter p(this);
    const int pas = m_pas;
    const int ligne = TwipsEnPixels(Planning::HauteurLigne);
    for (int i = 0; pas * i < width(); ++i) {
      const int jour = m_debut.addDays(i).dayOfWeek();
      const QRect colonne(pas * i, 0, pas, height());
      if (jour >= 6) p.fillRect(colonne, QColor(60, 90, 180, 22));
      p.setPen(jour == 1 ? QColor(140, 160, 215) : QColor(215, 223, 242));
      p.drawLine(colonne.topLeft(), colonne.bottomLeft());
    }
    p.setPen(QColor(228, 233, 246));
    for (int y = ligne; y < height(); y += ligne) p.drawLine(0, y, width(), y);
  }

 private:
  QDate m_debut;
  int m_pas = TwipsEnPixels(Planning::LargeurJour);
};

struct ncSablier {
  ncSablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~ncSablier() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void ncDefinirGrille(QWidget *grille, const QDate &debut, int pas) {
  if (auto *g = dynamic_cast<NcGrilleJours *>(grille)) g->definir(debut, std::max(1, pas));
}

void ncDefinirJours(QWidget *bande, const QString &texte, int pas) {
  if (auto *b = dynamic_cast<NcBandeJours *>(bande)) b->definir(texte, std::max(1, pas));
}

FormNewCal::FormNewCal(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormNewCal"));
  setWindowTitle(QStringLiteral(" "));
  construire();
  // Opening: the state, the fit to the main window, the users, then the week of today.
  m_premiereLigneVue = 0;
  EtatCalendrier &e = etat();
  e.ModeVue = EtatCalendrier::Semaine;
  e.PeriodeChargee = ReglesCalendrier::PeriodeForcee();
  e.UtilisateurAffiche = principale().Utilisateur;

  adapter(nullptr);

  if (Ecrans::EstCharge(QStringLiteral("FormStats")))
    Ecrans::Decharger(QStringLiteral("FormStats"));
  LibSynchro->show();
  ImageSynchro->show();
  chargerUtilisateurs();
  // A user deleted or renamed in this copy (the users page) leaves the list at once.
  connect(&Fonctionnel::SuiviUtilisateurs::instance(),
          &Fonctionnel::SuiviUtilisateurs::ListeChangee, this, [this] { chargerUtilisateurs(); });
  // An administrator changed what this user may see: the users and the period read again.
  connect(
      &Portail::SuiviDroits::instance(), &Portail::SuiviDroits::VisibiliteChangee, this,
      [this] {
        chargerUtilisateurs();
        etat().PeriodeChargee = ReglesCalendrier::PeriodeForcee();
        if (etat().ModeVue == EtatCalendrier::Planning)
          ChargerPlanning();
        else
          ChargerCalendrier();
      },
      Qt::QueuedConnection);

  // The company tree does not repaint while the first view is drawn.
  QWidget *arbre = nullptr;
  if (QWidget *societes = Ecrans::SiCharge(ModEvenements::Vues::ecranSocietes()))
    arbre = societes->findChild<QWidget *>(QStringLiteral("liste"));
  const bool arbreVisible = arbre && arbre->isVisible();
  if (arbre) arbre->hide();
  e.JourConsulte = Horloge::aujourdhui();
  e.NbCadres = 1;
  m_cal->ChargerCalendrier();
  if (arbre && arbreVisible) arbre->show();
  placerPlanning();
  ListeUtilisateurs->setEnabled(Fonctionnel::Droit(12));
}

FormNewCal::~FormNewCal() = default;

// --- construction -----------------------------------------------------------------------------

void FormNewCal::poser(QWidget *w, const QRect &dessin) {
  w->setGeometry(ncPx(dessin));
  m_dessin.append({w, dessin});
}

void FormNewCal::construire() {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(224, 234, 255));
  setPalette(pal);
  setMouseTracking(true);
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(8);
  setFont(police);

  // The views (their state is the window's).
  m_cal = new Calendrier(this);
  m_cal->setGeometry(ncPx(QRect(2880, 0, 11700, 8700)));
  connect(m_cal, &Calendrier::CadreCharge, this, &FormNewCal::connecterCadre);
  m_cal->ChargerPlanning = [this] { majPlanning(); };

  // The three view selectors.
  struct Selecteur {
    CadreBleu **cadre;
    const char *nom;
    int haut;
    int vue;
    QLabel **image;
    const char *nomImage;
    int grand, petit;
    const char *legende, *lien;
  };
  const Selecteur selecteurs[] = {
      {&CadreBleu1, "CadreBleu1", 120, 0, &Image10, "Image10", 6, 3, "Hebdomadaire",
       "Suivi d'activité"},
      {&CadreBleu2, "CadreBleu2", 1170, 1, &Image9, "Image9", 7, 5, "Mensuel", "Suivi d'activité"},
      {&CadreBleu3, "CadreBleu3", 2220, 2, &Image11, "Image11", 9, 8, "Planning", "Affectations"},
  };
  for (const Selecteur &s : selecteurs) {
    auto *cadre = new CadreBleu(this);
    cadre->setObjectName(QString::fromLatin1(s.nom));
    poser(cadre, QRect(120, s.haut, 2640, 960));
    *s.cadre = cadre;
    auto *image = ncEtiquette(cadre, QString::fromLatin1(s.nomImage), QString());
    poser(image, QRect(150, 180, 660, 660));
    image->setScaledContents(true);
    image->setPixmap(ncImageVue(s.vue, QSize(44, 44)));
    image->setCursor(Qt::PointingHandCursor);
    image->installEventFilter(this);
    *s.image = image;
    auto *grand = ncEtiquette(cadre, QStringLiteral("LabelFree%1").arg(s.grand),
                              QString::fromUtf8(s.legende));
    poser(grand, QRect(900, 180, 1680, 390));
    grand->setStyleSheet(QStringLiteral("QLabel { color: #24345c; font-weight: bold; }"));
    auto *petit =
        ncEtiquette(cadre, QStringLiteral("LabelFree%1").arg(s.petit), QString::fromUtf8(s.lien));
    poser(petit, QRect(900, 570, 1680, 270));
    petit->setStyleSheet(QStringLiteral("QLabel { color: #1f3f99; text-decoration: underline; }"));
    for (QLabel *l : {grand, petit}) {
      l->setCursor(Qt::PointingHandCursor);
      l->installEventFilter(this);
    }
    LabelFree[size_t(s.grand)] = grand;
    LabelFree[size_t(s.petit)] = petit;
  }

  // The type filters.
  NouveauCadre2 = new NouveauCadre(this);
  NouveauCadre2->setObjectName(QStringLiteral("NouveauCadre2"));
  poser(NouveauCadre2, QRect(120, 3300, 2640, 2640));
  Shape6 = ncEtiquette(NouveauCadre2, QStringLiteral("Shape6"), QString());
  poser(Shape6, QRect(60, 330, 2520, 2640 - 370));
  Shape6->setStyleSheet(QStringLiteral("QLabel { background: #f3f6fd; border-radius: 3px; }"));
  LabelFree[0] =
      ncEtiquette(NouveauCadre2, QStringLiteral("LabelFree0"), QStringLiteral("Types d'actions"));
  poser(LabelFree[0], QRect(120, 15, 2400, 240));
  LabelFree[0]->setStyleSheet(QStringLiteral("QLabel { color: #24345c; font-weight: bold; }"));
  LabelFree[1] = ncEtiquette(NouveauCadre2, QStringLiteral("LabelFree1"),
                             QStringLiteral("Tâches programmées"));
  poser(LabelFree[1], QRect(150, 390, 2400, 240));
  LabelFree[2] =
      ncEtiquette(NouveauCadre2, QStringLiteral("LabelFree2"), QStringLiteral("Suivi d'activité"));
  poser(LabelFree[2], QRect(150, 1230, 2400, 240));
  for (int i : {1, 2})
    LabelFree[size_t(i)]->setStyleSheet(
        QStringLiteral("QLabel { color: #24345c; font-weight: bold; }"));
  const char *const types[] = {"Tâches réalisées", "Tâches à faire", "Echanges tel.",
                               "Echanges Email",   "Autre",          "Processus"};
  const int hauts[] = {630, 900, 1470, 1740, 2010, 2310};
  for (int i = 0; i < 6; ++i) {
    auto *c = new QCheckBox(QString::fromUtf8(types[i]), NouveauCadre2);
    c->setObjectName(QStringLiteral("TypesActions%1").arg(i));
    poser(c, QRect(240, hauts[i], 2280, 255));
    c->setChecked(etat().TypesActions[size_t(i)]);
    connect(c, &QCheckBox::clicked, this, [this, i] { TypesActions_Click(i); });
    TypesActions[size_t(i)] = c;
  }
  TypesActions[5]->setEnabled(false);

  // The users.
  NouveauCadre1 = new NouveauCadre(this);
  NouveauCadre1->setObjectName(QStringLiteral("NouveauCadre1"));
  poser(NouveauCadre1, QRect(120, 6060, 2640, 2100));
  LabelFree[4] =
      ncEtiquette(NouveauCadre1, QStringLiteral("LabelFree4"), QStringLiteral("Utilisateurs"));
  poser(LabelFree[4], QRect(120, 15, 2400, 240));
  LabelFree[4]->setStyleSheet(QStringLiteral("QLabel { color: #24345c; font-weight: bold; }"));
  ListeUtilisateurs = new QListWidget(NouveauCadre1);
  ListeUtilisateurs->setObjectName(QStringLiteral("ListeUtilisateurs"));
  poser(ListeUtilisateurs, QRect(60, 330, 2520, 2100 - 370));
  ListeUtilisateurs->setIconSize(QSize(16, 16));
  ListeUtilisateurs->setFrameShape(QFrame::NoFrame);
  connect(ListeUtilisateurs, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
    ListeUtilisateurs_ItemClick(ListeUtilisateurs->row(item));
  });

  // The commands.
  ImageImprimer = ncEtiquette(this, QStringLiteral("ImageImprimer"), QString());
  poser(ImageImprimer, QRect(120, 8340, 300, 300));
  ImageImprimer->setPixmap(ncImageImprimer(QSize(20, 20)));
  LibImprimer = ncEtiquette(this, QStringLiteral("LibImprimer"), QStringLiteral("Imprimer"));
  poser(LibImprimer, QRect(450, 8370, 870, 255));
  ImageSynchro = ncEtiquette(this, QStringLiteral("ImageSynchro"), QString());
  poser(ImageSynchro, QRect(1320, 8340, 300, 300));
  ImageSynchro->setPixmap(ncImageSynchro(QSize(20, 20)));
  LibSynchro = ncEtiquette(this, QStringLiteral("LibSynchro"), QStringLiteral("Synchroniser"));
  poser(LibSynchro, QRect(1650, 8370, 1000, 255));
  Image12 = ncEtiquette(this, QStringLiteral("Image12"), QString());
  poser(Image12, QRect(2460, 8340, 300, 300));
  Image12->setPixmap(ncImageReglages(QSize(20, 20)));
  Image12->setToolTip(QStringLiteral("Mise à jour autres agendas"));
  for (QLabel *l : {ImageImprimer, LibImprimer, ImageSynchro, LibSynchro, Image12}) {
    l->setCursor(Qt::PointingHandCursor);
    l->setMouseTracking(true);
    l->installEventFilter(this);
  }
  LibSynchro->hide();
  ImageSynchro->hide();

  // The views.
  Precedent = ncEtiquette(m_cal, QStringLiteral("Precedent"), QStringLiteral("◀"));
  Suivant = ncEtiquette(m_cal, QStringLiteral("Suivant"), QStringLiteral("▶"));
  Precedent->setGeometry(ncPx(QRect(5400, 120, 270, 330)));
  Suivant->setGeometry(ncPx(QRect(5700, 120, 270, 330)));
  for (QLabel *l : {Precedent, Suivant}) {
    l->setAlignment(Qt::AlignCenter);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral("QLabel { color: #3355AA; font: 11pt; }"));
    l->installEventFilter(this);
  }
  construirePlanning();
  construireSouris();
  connect(m_cal, &Calendrier::LoupeCliquee, this, &FormNewCal::LabelJour_Click);
}

void FormNewCal::construirePlanning() {
  FramePlanning = new QFrame(m_cal);
  FramePlanning->setObjectName(QStringLiteral("FramePlanning"));
  FramePlanning->setAutoFillBackground(true);
  QPalette pal = FramePlanning->palette();
  pal.setColor(QPalette::Window, Qt::white);
  FramePlanning->setPalette(pal);
  FramePlanning->hide();
  ImagePlanning = ncEtiquette(FramePlanning, QStringLiteral("ImagePlanning"), QString());
  ImagePlanning->setScaledContents(true);
  GrillePlanning = new NcGrilleJours(FramePlanning);
  GrillePlanning->setObjectName(QStringLiteral("GrillePlanning"));
  ImageJour = ncEtiquette(FramePlanning, QStringLiteral("ImageJour"), QString());
  ImageJour->setStyleSheet(
      QStringLiteral("QLabel { background: rgba(255, 153, 17, 70); border-left: 1px solid "
                     "rgb(255, 153, 17); border-right: 1px solid rgb(255, 153, 17); }"));
  auto *bande = new NcBandeJours(FramePlanning);
  bande->setObjectName(QStringLiteral("NumJours"));
  NumJours = bande;
  ListePlanning = new QListWidget(FramePlanning);
  ListePlanning->setObjectName(QStringLiteral("ListePlanning"));
  ListePlanning->setFrameShape(QFrame::NoFrame);
  ListePlanning->setUniformItemSizes(true);
  ListePlanning->setSpacing(0);
  ListePlanning->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  ListePlanning->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListePlanning->setStyleSheet(
      QStringLiteral("QListWidget { background: #f3f6fd; font: 7pt \"Arial\"; }"
                     "QListWidget::item { padding: 0px; border-bottom: 1px solid #dde3f3; }"
                     "QListWidget::item:selected { background: #ffd9a8; color: black; }"));
  connect(ListePlanning, &QListWidget::itemDoubleClicked, this,
          [this] { ListePlanning_DblClick(); });
  connect(ListePlanning->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { ListePlanning_Scroll(); });
  Image2 = ncEtiquette(FramePlanning, QStringLiteral("Image2"), QString());
  Image2->setStyleSheet(QStringLiteral(
      "QLabel { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #c9d5f2, stop:1 "
      "#eef2fc); border-left: 1px solid #8da2d8; }"));
}

// Every control takes its design place divided by the two ratios; the views fill the rest.
void FormNewCal::ajuster() {
  for (const auto &[w, dessin] : std::as_const(m_dessin))
    if (w) w->setGeometry(ncPx(m_echelle.adapter(dessin)));
  const QRect vues = m_echelle.adapter(QRect(2880, 0, 11700, 8700));
  const int gauche = TwipsEnPixels(vues.x());
  m_cal->setGeometry(gauche, 0, std::max(m_cal->minimumWidth(), width() - gauche),
                     std::max(m_cal->minimumHeight(), height()));
  m_cal->ajusterVues();
  // The commands keep their type while their places shrink with the window: each picture
  // comes after the text before it rather than over it.
  const auto apres = [](QLabel *texte, QLabel *image) {
    const int fin = texte->x() + texte->fontMetrics().horizontalAdvance(texte->text()) + 6;
    if (image->x() < fin) image->move(fin, image->y());
    texte->resize(std::max(texte->width(), fin - 6 - texte->x()), texte->height());
  };
  apres(LibImprimer, ImageSynchro);
  LibSynchro->move(ImageSynchro->geometry().right() + 1 + TwipsEnPixels(30), LibSynchro->y());
  apres(LibSynchro, Image12);
  // The row stays in the left column: when it would run into the views, the pictures after
  // "Imprimer" come closer to it (never over it).
  const int depasse = Image12->geometry().right() + 1 - (gauche - TwipsEnPixels(30));
  if (depasse > 0) {
    const int finImprimer =
        LibImprimer->x() + LibImprimer->fontMetrics().horizontalAdvance(LibImprimer->text()) + 6;
    const int recul = std::min(depasse, std::max(0, ImageSynchro->x() - finImprimer));
    for (QLabel *l : {ImageSynchro, LibSynchro, Image12}) l->move(l->x() - recul, l->y());
  }
  // The list's header holds its title over the whole panel.
  ListeUtilisateurs->setGeometry(ListeUtilisateurs->x(), TwipsEnPixels(330),
                                 ListeUtilisateurs->width(),
                                 NouveauCadre1->height() - TwipsEnPixels(370));
  Shape6->setGeometry(Shape6->x(), TwipsEnPixels(330), Shape6->width(),
                      NouveauCadre2->height() - TwipsEnPixels(370));
}

// The planning frame fills the views below their titles; its list and chart inside it at
// their own sizes.
void FormNewCal::placerPlanning() {
  const QRect zone(60, 570, PixelsEnTwips(m_cal->width()) - 120,
                   PixelsEnTwips(m_cal->height()) - 630);
  FramePlanning->setGeometry(ncPx(zone));
  const int l = PixelsEnTwips(FramePlanning->width()), h = PixelsEnTwips(FramePlanning->height());
  ListePlanning->setGeometry(
      ncPx(QRect(0, Planning::HautListe, Planning::LargeurListe, h - Planning::HautListe)));
  NumJours->setGeometry(ncPx(QRect(2300, 60, l - 2300 - 300, 200)));
  Image2->setGeometry(ncPx(QRect(l - 300, 0, 300, h)));
  ImagePlanning->setGeometry(
      ncPx(QRect(Planning::LargeurListe, Planning::HautListe, l - 300 - Planning::LargeurListe,
                 h - Planning::HautListe)));
  GrillePlanning->setGeometry(ImagePlanning->geometry());
  m_geo.gaucheCadre = PixelsEnTwips(FramePlanning->x());
  m_geo.hautCadre = PixelsEnTwips(FramePlanning->y());
  m_geo.hauteurCadre = h;
  m_geo.largeurListe = PixelsEnTwips(ListePlanning->width());
  m_geo.gaucheImage2 = m_geo.gaucheCadre + PixelsEnTwips(Image2->x());
  // Every day of the period the title names (its first day and the 31 after) fits the chart:
  // on a short window the columns narrow rather than run past its edge.
  const int jours = Planning::JoursMinimum;
  const int pas =
      std::max(1, std::min(TwipsEnPixels(Planning::LargeurJour), ImagePlanning->width() / jours));
  m_geo.largeurJour = PixelsEnTwips(pas);
  // A wide chart shows more days: its title names the last whole column.
  m_geo.joursVisibles = std::max(jours, ImagePlanning->width() / pas);
  if (etat().ModeVue == EtatCalendrier::Planning && m_debutPeriode.isValid())
    m_cal->LabelJour8()->setText(Planning::Legende(m_debutPeriode, m_geo.joursVisibles));
}

void FormNewCal::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  if (!m_place) {
    m_place = true;
    QTimer::singleShot(0, this, [this] { Placer(); });
  } else if (!e->spontaneous()) {
    // Shown again: a user who started the program since is in the list, one deleted or
    // renamed meanwhile is not.
    chargerUtilisateurs();
  }
}

void FormNewCal::Placer() {
  auto *sous = qobject_cast<QMdiSubWindow *>(parentWidget());
  if (!sous) return;
  // Brought forward again over another screen of the work area (it stayed shown under it): a
  // user who started the program since is in the list, one deleted or renamed is not.
  connect(sous, &QMdiSubWindow::aboutToActivate, this, &FormNewCal::chargerUtilisateurs,
          Qt::UniqueConnection);
  const QSize avant = size();
  adapter(sous->mdiArea());
  sous->setGeometry(0, 0, width(), height());
  // The week and month views redraw themselves at a new size; the planning is drawn here.
  if (size() != avant && etat().ModeVue == EtatCalendrier::Planning) ChargerPlanning();
}

// The scale of the views follows the main window (its width beside the action list when the
// list is shown); the window fills the room the list leaves in the work area, so that no strip
// of the screen beneath stays in sight. The list's own width is read as it stands once
// placed: a list opened just before the agenda still spans the work area until then.
void FormNewCal::adapter(QMdiArea *zone) {
  ReglesAgenda::MesuresPrincipale m;
  QWidget *principal = Systeme::FenetrePrincipale();
  const bool liste = Systeme::FeuilleVisible(QStringLiteral("FormListeActions"));
  if (principal) {
    m.largeur = PixelsEnTwips(principal->frameGeometry().width());
    m.hauteur = PixelsEnTwips(principal->frameGeometry().height());
    if (const QWidget *barre = principal->findChild<QWidget *>(QStringLiteral("Toolbar1")))
      m.barre = PixelsEnTwips(barre->height());
    if (const QWidget *bas = Ecrans::SiCharge(QStringLiteral("FormBasDePage")))
      m.basDePage = PixelsEnTwips(bas->height());
    if (liste) m.listeActions = FormListeActions::LargeurPlacee;
    m_echelle = ReglesAgenda::CalculerEchelle(m);
    if (!zone) zone = principal->findChild<QMdiArea *>();
  }
  if (zone) {
    const QSize place = zone->viewport()->size();
    m_echelle.largeur =
        PixelsEnTwips(place.width()) - (liste ? FormListeActions::LargeurPlacee : 0);
    m_echelle.hauteur = PixelsEnTwips(place.height());
  }
  // The views never shrink below their own design size.
  m_echelle.largeur = std::max(m_echelle.largeur, 3000 + 11700);
  m_echelle.hauteur = std::max(m_echelle.hauteur, 8700);
  resize(TwipsEnPixels(m_echelle.largeur), TwipsEnPixels(m_echelle.hauteur));
  ajuster();
  QFont legende = LabelFree[6]->font();
  legende.setPointSize(std::max(6, m_echelle.taillePoliceLegendes()));
  for (int i : {6, 7, 9}) LabelFree[size_t(i)]->setFont(legende);
  QFont titre = m_cal->Label1()->font();
  titre.setPointSize(std::max(6, m_echelle.taillePoliceTitre()));
  m_cal->Label1()->setFont(titre);
  placerPlanning();
}

void FormNewCal::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
}

// --- users ------------------------------------------------------------------------------------

void FormNewCal::chargerUtilisateurs() {
  // The user whose agenda is shown stays chosen.
  const QListWidgetItem *avant = ListeUtilisateurs->currentItem();
  const QString choisi = avant ? avant->data(Qt::UserRole + 1).toString() : QString();
  const QStringList noms = ReglesAgenda::UtilisateursVisibles(
      Parametres::Valeur(QStringLiteral("MonService")), Fonctionnel::RelireUtilisateurs(), false);
  QStringList listes;
  for (int i = 0; i < ListeUtilisateurs->count(); ++i)
    listes << ListeUtilisateurs->item(i)->data(Qt::UserRole + 1).toString();
  if (listes == noms) return;
  const QSignalBlocker bloque(ListeUtilisateurs);
  ListeUtilisateurs->clear();
  for (const QString &nom : noms) AjouterUtilisateur(nom);
  if (choisi.isEmpty()) return;
  for (int i = 0; i < ListeUtilisateurs->count(); ++i)
    if (ListeUtilisateurs->item(i)->data(Qt::UserRole + 1).toString() == choisi)
      ListeUtilisateurs->setCurrentRow(i);
}

void FormNewCal::AjouterUtilisateur(const QString &nom) {
  const int icone = ReglesAgenda::IconeUtilisateur(nom);
  // The stored name ("Systeme") is what the views filter on; the list shows it in French.
  auto *item = new QListWidgetItem(ncIconeUtilisateur(icone), Evenement::AuteurAffiche(nom),
                                   ListeUtilisateurs);
  item->setData(Qt::UserRole, icone);
  item->setData(Qt::UserRole + 1, nom);
  if (nom.compare(principale().Utilisateur, Qt::CaseInsensitive) == 0)
    ListeUtilisateurs->setCurrentItem(item);
}

// --- the state others write -------------------------------------------------------------------

QString FormNewCal::dateConsult() const {
  return etat().JourConsulte.toString(QStringLiteral("dd/MM/yyyy"));
}

void FormNewCal::setDateConsult(const QString &texte) {
  QDate jour = QDate::fromString(texte.left(10), QStringLiteral("dd/MM/yyyy"));
  if (!jour.isValid()) jour = QDate::fromString(texte.left(10), QStringLiteral("d/M/yyyy"));
  if (!jour.isValid()) return;
  etat().JourConsulte = jour;
  // Rebuilt only when the day lies in another week; the planning waits for its next load.
  m_cal->ChargerCalendrier();
}

// --- public operations ------------------------------------------------------------------------

void FormNewCal::ChargerCalendrier() {
  m_cal->ChargerCalendrier();
}

void FormNewCal::MajEvt(qint64 num) {
  m_cal->MajEvt(num);
}

void FormNewCal::recharger() {
  if (etat().ModeVue == EtatCalendrier::Planning)
    ChargerPlanning();
  else
    m_cal->ChargerCalendrier();
}

// --- handlers ---------------------------------------------------------------------------------

void FormNewCal::Image12_Click() {
  Ecrans::AfficherParam(13);
}

void FormNewCal::LibImprimer_Click() {
  ImageImprimer_Click();
}

// The view shown, printed from what its last load left; a week or month changed in place
// since is built again first.
void FormNewCal::ImageImprimer_Click() {
  if (m_depot) return;  // a drop or its slide back is under way
  EtatCalendrier &e = etat();
  if (e.CalendrierModifie) {
    e.PeriodeChargee = ReglesCalendrier::PeriodeForcee();
    m_cal->ChargerCalendrier();
  }
  ImpressionAgenda::Vue v;
  v.modeVue = e.ModeVue;
  v.titre = m_cal->titrePeriode();
  for (int d = 0; d < 7; ++d) {
    v.jours[size_t(d)] = m_cal->semaine()->LabelJour(d)->text();
    v.dates[size_t(d)] = m_cal->semaine()->LabelJour2(d)->text();
  }
  v.grille = e.Grille;
  v.jourConsulte = e.JourConsulte;
  v.resumes = e.Resumes;
  v.lignesPlanning = m_lignesPlanning;
  v.utilisateur = principale().Utilisateur;
  v.aujourdhui = Horloge::aujourdhui();
  m_dernierePage = ImpressionAgenda::Imprimer(v);
}

// The outside calendars the user's settings name, Outlook first, then the view rebuilt.
void FormNewCal::LibSynchro_Click() {
  if (m_depot) return;  // a drop or its slide back is under way
  const ncSablier sablier;
  if (Parametres::Coche(QStringLiteral("MAJOutlook"))) VuesAgenda::SynchroAgendaOutlook();
  if (Parametres::Coche(QStringLiteral("UseGoogleAccount"))) VuesAgenda::SynchroAgendaGoogle();
  etat().PeriodeChargee = ReglesCalendrier::PeriodeForcee();
  recharger();
}

void FormNewCal::LabelFree_Click(int index) {
  if (m_depot) return;  // a drop or its slide back is under way
  int vue = -1;
  if (index == 6 || index == 3) vue = EtatCalendrier::Semaine;
  if (index == 7 || index == 5) vue = EtatCalendrier::Mois;
  if (index == 8 || index == 9) vue = EtatCalendrier::Planning;
  if (vue < 0) return;
  const ncSablier sablier;
  QCoreApplication::processEvents();
  EtatCalendrier &e = etat();
  const QListWidgetItem *choisi = ListeUtilisateurs->currentItem();
  e.UtilisateurAffiche =
      choisi ? choisi->data(Qt::UserRole + 1).toString() : principale().Utilisateur;
  if (vue != EtatCalendrier::Planning) e.PeriodeChargee = ReglesCalendrier::PeriodeForcee();
  afficherVue(vue);
  suivreFiltres();
}

// Shows view `vue`: the planning over the calendar, or the calendar loaded again.
void FormNewCal::afficherVue(int vue) {
  etat().ModeVue = vue;
  if (vue == EtatCalendrier::Planning) {
    m_cal->Label1()->setText(QStringLiteral("Planning"));
    placerPlanning();
    FramePlanning->show();
    FramePlanning->raise();
    ImagePlanning->setPixmap(
        QPixmap(Plateforme::DossierPartage() + QStringLiteral("/images/Planning.jpg")));
    ChargerPlanning();
    return;
  }
  FramePlanning->hide();
  m_cadresPlanning.clear();
  m_cal->ChargerCalendrier();
}

// The filters offered follow the view: "Processus" in the planning, the exchanges elsewhere.
// The two task filters follow "Processus" in the planning and keep their state elsewhere.
void FormNewCal::suivreFiltres() {
  const bool planning = etat().ModeVue == EtatCalendrier::Planning;
  TypesActions[5]->setEnabled(planning);
  for (int i : {2, 3, 4}) TypesActions[size_t(i)]->setEnabled(!planning);
  if (!planning) return;
  const bool processus = TypesActions[5]->isChecked();
  TypesActions[0]->setEnabled(!processus);
  TypesActions[1]->setEnabled(!processus);
}

void FormNewCal::Image_Click(int vue) {
  if (m_depot) return;  // a drop or its slide back is under way
  etat().PeriodeChargee = ReglesCalendrier::PeriodeForcee();
  afficherVue(vue);
}

void FormNewCal::ListeUtilisateurs_ItemClick(int ligne) {
  if (m_depot) return;  // a drop or its slide back is under way
  if (!Fonctionnel::Droit(12)) return;
  const QListWidgetItem *item = ListeUtilisateurs->item(ligne);
  if (!item) return;
  const ncSablier sablier;
  EtatCalendrier &e = etat();
  e.PeriodeChargee = ReglesCalendrier::PeriodeForcee();
  e.UtilisateurAffiche = item->data(Qt::UserRole + 1).toString();
  recharger();
}

void FormNewCal::TypesActions_Click(int index) {
  if (m_depot) {
    // A drop or its slide back is under way: the tick goes back as it was.
    TypesActions[size_t(index)]->setChecked(!TypesActions[size_t(index)]->isChecked());
    return;
  }
  EtatCalendrier &e = etat();
  e.PeriodeChargee = ReglesCalendrier::PeriodeForcee();
  const ncSablier sablier;
  QCoreApplication::processEvents();
  for (int i = 0; i < 6; ++i) e.TypesActions[size_t(i)] = TypesActions[size_t(i)]->isChecked();
  if (index == 5) {
    const bool coche = TypesActions[5]->isChecked();
    TypesActions[0]->setEnabled(!coche);
    TypesActions[1]->setEnabled(!coche);
  }
  recharger();
}

void FormNewCal::Precedent_Click() {
  changerJour(-1);
}

void FormNewCal::Suivant_Click() {
  changerJour(1);
}

// A week back or forth (the week and planning views), or a calendar month (the month view);
// the action list follows the week view's day.
void FormNewCal::changerJour(int sens) {
  if (m_depot) return;  // a drop or its slide back is under way
  EtatCalendrier &e = etat();
  e.JourConsulte = InteractionAgenda::JourVoisin(e.JourConsulte, e.ModeVue, sens);
  {
    const ncSablier sablier;
    recharger();
  }
  if (e.ModeVue == EtatCalendrier::Semaine &&
      Systeme::FeuilleVisible(QStringLiteral("FormListeActions")))
    if (QWidget *liste = Ecrans::SiCharge(QStringLiteral("FormListeActions")))
      liste->setProperty("DateEnCours", e.JourConsulte.toString(QStringLiteral("dd/MM/yyyy")));
}

void FormNewCal::mouseMoveEvent(QMouseEvent *e) {
  masquerDetail();
  // The command labels look like links only under the pointer.
  for (QLabel *l : {LibImprimer, LibSynchro}) {
    QFont f = l->font();
    f.setUnderline(false);
    l->setFont(f);
  }
  QWidget::mouseMoveEvent(e);
}

bool FormNewCal::eventFilter(QObject *objet, QEvent *e) {
  if (filtreSouris(objet, e)) return true;
  if (e->type() == QEvent::MouseMove && (objet == LibImprimer || objet == LibSynchro)) {
    auto *l = static_cast<QLabel *>(objet);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
  }
  if (e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
    for (int i = 0; i < int(LabelFree.size()); ++i)
      if (objet == LabelFree[size_t(i)]) {
        LabelFree_Click(i);
        return true;
      }
    if (objet == Image10 || objet == Image9 || objet == Image11) {
      Image_Click(objet == Image10 ? 0 : objet == Image9 ? 1 : 2);
      return true;
    }
    if (objet == LibImprimer || objet == ImageImprimer) {
      LibImprimer_Click();
      return true;
    }
    if (objet == LibSynchro || objet == ImageSynchro) {
      LibSynchro_Click();
      return true;
    }
    if (objet == Image12) {
      Image12_Click();
      return true;
    }
    if (objet == Precedent) {
      Precedent_Click();
      return true;
    }
    if (objet == Suivant) {
      Suivant_Click();
      return true;
    }
  }
  return QWidget::eventFilter(objet, e);
}
