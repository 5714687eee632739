/*
 * Builds the help window and shows the unpacked archive in a web view locked to that archive's
 * folder. Form_Load first loads a blank page, then unpacks the archive; whichever of the two ends
 * last triggers ouvrirArchive, with m_blancCharge and m_pageAOuvrir recording how far each has
 * come. Two guards share one folder test: the page decides on navigations, and the profile's
 * request filter decides on every load. Both must be told the folder before the first help page is
 * requested. If unpacking fails, the view is hidden and the label beneath it gives the reason.
 */
#include "kestrine.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>

namespace {

const QColor kBleu(0x40, 0x80, 0xFF);
const QUrl kPageBlanche(QStringLiteral("about:blank"));
const QString kTexteEchec =
    QStringLiteral("Impossible d'afficher l'aide. Vérifier que vous êtes bien connecté à Internet");

QPixmap fleche(bool versLaGauche) {
  // 330 by 360 twips is 22 by 24 pixels, so the circle below is 20 pixels wide and starts at y =
  // 2, centred in the height.
  QPixmap image(Kestrine::twips(330), Kestrine::twips(360));
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal l = image.width(), h = image.height();
  QPainterPath chemin;
  chemin.addEllipse(QRectF(1, 1 + (h - l) / 2, l - 2, l - 2));
  p.fillPath(chemin, kBleu);
  QPolygonF pointe;
  if (versLaGauche)
    pointe << QPointF(l * 0.25, h / 2) << QPointF(l * 0.62, h / 2 - l * 0.28)
           << QPointF(l * 0.62, h / 2 + l * 0.28);
  else
    pointe << QPointF(l * 0.75, h / 2) << QPointF(l * 0.38, h / 2 - l * 0.28)
           << QPointF(l * 0.38, h / 2 + l * 0.28);
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  p.drawPolygon(pointe);
  return image;
}

QPixmap banniere() {
  QPixmap image(Kestrine::twips(7275), Kestrine::twips(1095));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient degrade(0, 0, image.width(), 0);
  degrade.setColorAt(0, Qt::white);
  degrade.setColorAt(0.45, kBleu.lighter(150));
  degrade.setColorAt(1, kBleu);
  p.fillRect(image.rect(), degrade);
  p.setPen(Qt::NoPen);
  // Five overlapping discs run from right to left, each larger and less transparent: radius 18 to
  // 54, alpha 40 to 88. Odd ones sit lower than even ones.
  for (int i = 0; i < 5; ++i) {
    p.setBrush(QColor(255, 255, 255, 40 + i * 12));
    const int r = 18 + i * 9;
    p.drawEllipse(QPoint(image.width() - 60 - i * 55, image.height() / 2 + (i % 2 ? 14 : -10)), r,
                  r);
  }
  p.setPen(Qt::white);
  QFont f(QStringLiteral("Verdana"));
  f.setPointSizeF(16);
  f.setBold(true);
  p.setFont(f);
  p.drawText(image.rect().adjusted(0, 8, -16, 0), Qt::AlignRight | Qt::AlignTop,
             QStringLiteral("Orvelle"));
  f.setPointSizeF(9);
  f.setBold(false);
  p.setFont(f);
  p.drawText(image.rect().adjusted(0, 0, -16, -10), Qt::AlignRight | Qt::AlignBottom,
             QStringLiteral("Solutions logicielles"));
  return image;
}

QPixmap icone() {
  QPixmap image(64, 64);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(kBleu);
  p.setPen(Qt::NoPen);
  p.drawEllipse(image.rect().adjusted(2, 2, -2, -2));
  p.setPen(Qt::white);
  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(44);
  f.setBold(true);
  p.setFont(f);
  p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("?"));
  return image;
}

// The parent owns the label. Its background is left clear so that whatever lies beneath shows
// through.
QLabel *etiquette(QWidget *parent, const QString &texte, const QFont &police, QRect place) {
  auto *l = new QLabel(texte, parent);
  l->setFont(police);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, kBleu);
  l->setPalette(pal);
  l->setAttribute(Qt::WA_TranslucentBackground);
  l->setGeometry(place);
  return l;
}

// Each value is rounded on its own: place(255, 675, 330, 360) is x 17, y 45, 22 by 24 pixels.
QRect place(int gauche, int haut, int largeur, int hauteur) {
  return QRect(Kestrine::twips(gauche), Kestrine::twips(haut), Kestrine::twips(largeur),
               Kestrine::twips(hauteur));
}

}  // namespace

void ImageCliquable::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) emit clique();
  QLabel::mousePressEvent(event);
}

PageAide::PageAide(QWebEngineProfile *profil, QObject *parent) : QWebEnginePage(profil, parent) {}

// The path is cleaned first, so "/t/x/../y" is judged as "/t/y" and refused for folder "/t/x". The
// added slash keeps out a sibling such as "/t/xy". While the folder is still empty, only the blank
// page passes.
bool adresseDansDossier(const QUrl &url, const QString &dossier) {
  if (url.matches(kPageBlanche, QUrl::None)) return true;
  if (!url.isLocalFile() || dossier.isEmpty()) return false;
  const QString chemin = QDir::cleanPath(url.toLocalFile());
  return chemin.startsWith(QDir::cleanPath(dossier) + u'/');
}

bool PageAide::adressePermise(const QUrl &url) const {
  return adresseDansDossier(url, m_dossierPermis);
}

// A "data:" address carries its content within itself, so it is allowed as a resource although it
// lies in no folder. PageAide refuses it as a page to navigate to.
bool FiltreAide::adressePermise(const QUrl &url) const {
  return url.scheme() == QLatin1String("data") || adresseDansDossier(url, m_dossierPermis);
}

void FiltreAide::interceptRequest(QWebEngineUrlRequestInfo &info) {
  if (!adressePermise(info.requestUrl())) info.block(true);
}

// Returning false keeps the current page in place. Only a link clicked in the main frame reaches
// the desktop; a redirect, a form or a frame with an outside address is simply dropped, so a page
// cannot open the browser by itself.
bool PageAide::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) {
  if (adressePermise(url)) return true;
  const QString schema = url.scheme().toLower();
  if (isMainFrame && type == NavigationTypeLinkClicked &&
      (schema == QLatin1String("http") || schema == QLatin1String("https") ||
       schema == QLatin1String("mailto")))
    QDesktopServices::openUrl(url);
  return false;
}

Kestrine::Kestrine(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Kestrine"));
  setWindowTitle(QStringLiteral("Orvelle - Solutions logicielles"));
  setWindowIcon(QIcon(icone()));
  QPalette fond = palette();
  fond.setColor(QPalette::Window, Qt::white);
  setPalette(fond);
  setAutoFillBackground(true);
  resize(twips(9945), twips(9180));

  QFont titre(QStringLiteral("Arial Black"));
  titre.setPointSizeF(18);
  titre.setBold(true);
  QFont verdana(QStringLiteral("Verdana"));
  verdana.setPointSizeF(9.75);

  // Label3 is made first so that the browser, made later, lies over it.
  Label3 = etiquette(this, kTexteEchec, verdana, place(660, 1620, 2895, 855));
  Label3->setWordWrap(true);
  Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(place(2640, 0, 7275, 1095));
  Image1->setPixmap(banniere());

  Label1 = etiquette(this, QStringLiteral("Tamsrow"), titre, place(180, -30, 4275, 495));
  Label2 = etiquette(this, QStringLiteral("Manuel d'utilisation en ligne"), verdana,
                     place(240, 450, 2895, 255));

  Image2 = new ImageCliquable(this);
  Image2->setGeometry(place(255, 675, 330, 360));
  Image2->setPixmap(fleche(true));
  Image2->setCursor(Qt::PointingHandCursor);
  Image2->setToolTip(QStringLiteral("Page précédente"));
  Image3 = new ImageCliquable(this);
  Image3->setGeometry(place(660, 675, 330, 360));
  Image3->setPixmap(fleche(false));
  Image3->setCursor(Qt::PointingHandCursor);
  Image3->setToolTip(QStringLiteral("Page suivante"));
  connect(Image2, &ImageCliquable::clique, this, &Kestrine::Image2_Click);
  connect(Image3, &ImageCliquable::clique, this, &Kestrine::Image3_Click);

  Line1 = new QFrame(this);
  Line1->setFrameShape(QFrame::NoFrame);
  Line1->setAutoFillBackground(true);
  QPalette trait = Line1->palette();
  trait.setColor(QPalette::Window, kBleu);
  Line1->setPalette(trait);
  // Lies at y = 72, the last pixel row of the 73-pixel banner, just above the browser. Being made
  // after the banner, it is drawn over it.
  Line1->setGeometry(0, twips(1080), twips(19900), 1);

  // A private off-the-record profile: the viewer keeps no state and writes nothing.
  m_profil = std::make_unique<QWebEngineProfile>();
  // The profile is the filter's parent and deletes it; m_filtre is only a borrowed pointer.
  m_filtre = new FiltreAide(m_profil.get());
  m_profil->setUrlRequestInterceptor(m_filtre);
  WebBrowser1 = new QWebEngineView(this);
  // The view is the page's parent, so deleting the view also deletes the page; the destructor
  // relies on this.
  m_page = new PageAide(m_profil.get(), WebBrowser1);
  // The help pages are plain documents: no scripts, nothing fetched from outside.
  QWebEngineSettings *reglages = m_page->settings();
  reglages->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  reglages->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  reglages->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  WebBrowser1->setPage(m_page);
  WebBrowser1->setGeometry(place(-60, 1095, 9915, 8040));
  connect(WebBrowser1, &QWebEngineView::loadFinished, this, [this](bool) {
    // Only the first blank page after Form_Load counts. Coming back to it later with the arrow
    // finds m_blancCharge already true and must not reopen the archive.
    if (m_blancCharge || !WebBrowser1->url().matches(kPageBlanche, QUrl::None)) return;
    m_blancCharge = true;
    // Empty when the blank page finishes before the unpacking; Form_Load then opens the archive
    // itself.
    if (!m_pageAOuvrir.isEmpty()) ouvrirArchive();
  });
  // A hidden widget receives its resize event only once shown, so the first layout is done here,
  // when all the children exist. Form_Resize does not test them for null.
  Form_Resize();
}

// Members are destroyed after this body but before QWidget deletes its children. Left to that
// order, the profile would go while the view and its page were still alive.
Kestrine::~Kestrine() {
  // The page must go before its profile.
  delete WebBrowser1;
  WebBrowser1 = nullptr;
}

QString Kestrine::cheminArchive() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/share/aidezel5.mht");
}

void Kestrine::Form_Load(const QString &archive) {
  int hauteur = twips(9180);
  // Leaves 133 pixels of the screen's height free: a 1080-pixel screen gives a 947-pixel window.
  if (QScreen *ecran = screen() ? screen() : QGuiApplication::primaryScreen())
    hauteur = ecran->geometry().height() - twips(2000);
  move(twips(500), twips(500));
  // The lower bound is 73 + 15 + 1 = 89 pixels, which leaves the browser one pixel of height on a
  // very small screen.
  resize(twips(10000), std::max(hauteur, twips(1095) + twips(230) + 1));
  // Both are reset before the load, so that a second call waits for its own blank page and not for
  // the earlier one.
  m_blancCharge = false;
  m_pageAOuvrir.clear();
  WebBrowser1->load(kPageBlanche);
  show();
  // Lets the window appear before the unpacking, which blocks this thread. The blank page may or
  // may not finish loading here, and both cases are handled.
  QCoreApplication::processEvents();

  if (!m_archive.ouvrir(archive.isEmpty() ? cheminArchive() : archive)) {
    afficherEchec(m_archive.erreur());
    return;
  }
  // Must precede any load of the archive, as both guards refuse files outside the folder they were
  // given.
  m_page->definirDossierPermis(m_archive.dossier());
  m_filtre->definirDossierPermis(m_archive.dossier());
  m_pageAOuvrir = QUrl::fromLocalFile(m_archive.pagePrincipale());
  // The archive follows the blank page once that one is in the history, so that
  // going back from the first help page returns to it.
  if (m_blancCharge) ouvrirArchive();
}

void Kestrine::ouvrirArchive() {
  // Copied and cleared before loading, so that a later signal finds nothing left to open.
  const QUrl url = m_pageAOuvrir;
  m_pageAOuvrir.clear();
  WebBrowser1->load(url);
  emit archiveDemandee();
}

void Kestrine::afficherEchec(const QString &raison) {
  qWarning().noquote() << "Kestrine:" << raison;
  Label3->setText(kTexteEchec + QStringLiteral("\n\n") + raison);
  Label3->resize(std::max(Label3->width(), width() - Label3->x() - twips(600)),
                 Label3->heightForWidth(std::max(Label3->width(), 1)));
  // The browser covers the label, so the message could not be read without hiding it.
  WebBrowser1->hide();
  Label3->raise();
}

void Kestrine::Form_Resize() {
  // Sizes are kept at zero or more when the window is smaller than the margins.
  WebBrowser1->resize(std::max(0, width() - twips(170)),
                      std::max(0, height() - WebBrowser1->y() - twips(230)));
  // Keeps the banner against the right edge; in a window narrower than its 485 pixels, x is
  // negative and its left part is cut off.
  Image1->move(width() - Image1->width(), Image1->y());
  Line1->resize(std::max(twips(19900), width()), Line1->height());
}

void Kestrine::Image2_Click() {
  // The blank page is the oldest entry in the history, so going back ends there; with nothing
  // earlier the call does nothing.
  WebBrowser1->back();
}

void Kestrine::Image3_Click() {
  WebBrowser1->forward();
}

void Kestrine::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}
