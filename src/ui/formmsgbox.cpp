#include "ui/formmsgbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include "common/fenetres.h"
#include "common/message.h"
#include "ui/controles.h"
#include "ui/premierplan.h"

using Systeme::TwipsEnPixels;

namespace {

int pxMsgBox(int twips) {
  return TwipsEnPixels(twips);
}

const QString kTexteDesign = QStringLiteral("Message");

QPointer<FormMsgBox> &instanceCouranteMsgBox() {
  static QPointer<FormMsgBox> instance;
  return instance;
}

// Words wider than the label get break points (zero-width spaces) so that they wrap
// instead of running out of the box; the text itself is untouched elsewhere.
QString coupable(const QString &texte, const QFontMetrics &fm, int largeur) {
  static const QRegularExpression mot(QStringLiteral("\\S+"));
  QString resultat;
  qsizetype fin = 0;
  for (auto it = mot.globalMatch(texte); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    resultat += texte.mid(fin, m.capturedStart() - fin);
    const QString m0 = m.captured();
    if (fm.horizontalAdvance(m0) <= largeur) {
      resultat += m0;
    } else {
      for (qsizetype i = 0; i < m0.size(); ++i) {
        resultat += m0.at(i);
        if (!m0.at(i).isHighSurrogate()) resultat += QChar(0x200B);
      }
    }
    fin = m.capturedEnd();
  }
  resultat += texte.mid(fin);
  return resultat;
}

// The two pictures of the box, drawn: a blue information sign, a blue question sign.
class Pictogramme : public QWidget {
 public:
  Pictogramme(bool question, QWidget *parent) : QWidget(parent), m_question(question) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(int(r.height() * 0.6));
    p.setFont(f);
    if (m_question) {
      // Covers the warning triangle lying beneath it.
      p.fillRect(rect(), palette().color(QPalette::Window));
      p.setPen(QPen(QColor(0x1F, 0x4E, 0xA8), 1.5));
      p.setBrush(QColor(0x3A, 0x7B, 0xD5));
      p.drawEllipse(r);
      p.setPen(Qt::white);
      p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
    } else {
      // Information sign: a white "i" on a blue disc.
      p.setPen(QPen(QColor(0x1F, 0x4E, 0xA8), 1.5));
      p.setBrush(QColor(0x4F, 0x8F, 0xE0));
      p.drawEllipse(r);
      QFont serif(QStringLiteral("Liberation Serif"));
      serif.setBold(true);
      serif.setPixelSize(int(r.height() * 0.7));
      p.setFont(serif);
      p.setPen(Qt::white);
      p.drawText(r, Qt::AlignCenter, QStringLiteral("i"));
    }
  }

 private:
  bool m_question;
};

}  // namespace

FormMsgBox::FormMsgBox(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FormMsgBox"));
  PremierPlan::MarquerBoite(this);
  setWindowTitle(QStringLiteral(" Tamsrow"));
  setBackgroundRole(QPalette::Window);
  setAutoFillBackground(true);

  Image1 = new Pictogramme(false, this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image2 = new Pictogramme(true, this);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->raise();

  // The label sits in a frameless scroll area, which shows a scroll bar only for a text
  // taller than the screen can hold.
  m_zoneMessage = new QScrollArea(this);
  m_zoneMessage->setObjectName(QStringLiteral("ZoneMessage"));
  m_zoneMessage->setFrameShape(QFrame::NoFrame);
  m_zoneMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_zoneMessage->setWidgetResizable(true);
  // The keys go to the buttons: Tab goes from one to the other, never into the text.
  m_zoneMessage->setFocusPolicy(Qt::NoFocus);
  m_zoneMessage->setBackgroundRole(QPalette::Window);
  m_zoneMessage->viewport()->setBackgroundRole(QPalette::Window);
  m_zoneMessage->viewport()->setAutoFillBackground(true);
  Message = new QLabel(kTexteDesign);
  Message->setObjectName(QStringLiteral("Message"));
  Message->setTextFormat(Qt::PlainText);
  Message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Message->setWordWrap(true);
  Message->setBackgroundRole(QPalette::Window);
  Message->setAutoFillBackground(true);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(9.75);
  Message->setFont(f);
  QPalette pal = Message->palette();
  pal.setColor(QPalette::WindowText, QColor(0x33, 0x55, 0xCC));
  Message->setPalette(pal);
  m_zoneMessage->setWidget(Message);

  BoutonZel1 = new BoutonZel(QStringLiteral("Ok"), this);
  BoutonZel1->setObjectName(QStringLiteral("BoutonZel1"));
  BoutonZel2 = new BoutonZel(QStringLiteral("Annuler"), this);
  BoutonZel2->setObjectName(QStringLiteral("BoutonZel2"));
  BoutonZel1->setFocusPolicy(Qt::StrongFocus);
  BoutonZel2->setFocusPolicy(Qt::StrongFocus);
  setTabOrder(BoutonZel1, BoutonZel2);
  connect(BoutonZel1, &BoutonZel::Click, this, [this] {
    Systeme::DefinirReponseMessage(1);
    Decharger();
  });
  connect(BoutonZel2, &BoutonZel::Click, this, [this] {
    Systeme::DefinirReponseMessage(2);
    Decharger();
  });
  disposer();
}

void FormMsgBox::disposer() {
  setFixedSize(pxMsgBox(6495), pxMsgBox(m_hauteur));
  Image1->setGeometry(pxMsgBox(300), pxMsgBox(180), pxMsgBox(660), pxMsgBox(660));
  Image2->setGeometry(Image1->geometry());
  m_zoneMessage->setGeometry(pxMsgBox(1380), pxMsgBox(180), pxMsgBox(4980),
                             pxMsgBox(m_hauteurMessage));
  BoutonZel1->setGeometry(pxMsgBox(2460), pxMsgBox(m_hautBoutons), pxMsgBox(1515), pxMsgBox(300));
  BoutonZel2->setGeometry(pxMsgBox(4080), pxMsgBox(m_hautBoutons), pxMsgBox(1575), pxMsgBox(300));
  update();
}

void FormMsgBox::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setPen(QColor(0xAA, 0xBB, 0xEE));
  p.drawLine(0, pxMsgBox(m_ligne), pxMsgBox(6480), pxMsgBox(m_ligne));
}

void FormMsgBox::centrer() {
  const QRect moi = frameGeometry();
  QRect reference;
  if (QWidget *principale = Systeme::FenetrePrincipale())
    reference = principale->frameGeometry();
  else if (QScreen *ecran = QGuiApplication::primaryScreen())
    reference = ecran->geometry();
  if (reference.isNull()) return;
  move(reference.left() + reference.width() / 2 - moi.width() / 2,
       reference.top() + reference.height() / 2 - moi.height() / 2);
}

void FormMsgBox::corrigerPosition() {
  const QRect r = frameGeometry();
  if (r.left() < 0) move(pxMsgBox(4000), r.top());
  if (frameGeometry().top() < 0) move(frameGeometry().left(), pxMsgBox(4000));
}

FormMsgBox *FormMsgBox::Instance() {
  FormMsgBox *f = instanceCouranteMsgBox();
  return f && !f->m_decharge ? f : nullptr;
}

FormMsgBox *FormMsgBox::Charger() {
  if (FormMsgBox *f = Instance()) return f;
  // Owned by the window that asks (the main window, the settings...), so that it stays above
  // it and off the taskbar without bringing another window up over it.
  auto *f = new FormMsgBox(Systeme::FenetreDemandeuse());
  instanceCouranteMsgBox() = f;
  f->centrer();
  f->show();
  f->centrer();  // again, now that the window frame is known
  QCoreApplication::processEvents();
  return Instance();
}

int FormMsgBox::hauteurTexteTwips(const QString &affiche) const {
  const int largeur = pxMsgBox(4980);
  const QRect r = Message->fontMetrics().boundingRect(
      QRect(0, 0, largeur, 1 << 20), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, affiche);
  return Systeme::PixelsEnTwips(std::max(r.height(), Message->heightForWidth(largeur)) + 2);
}

void FormMsgBox::remplir(const QString &texte, bool bouton2) {
  QString affiche = texte;
  affiche.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  affiche = coupable(affiche, Message->fontMetrics(), pxMsgBox(4980));
  Message->setText(affiche);
  m_rempli = true;
  // Each CR LF line beyond four enlarges the box; it grows downwards from where it is.
  const int n = int(texte.split(QStringLiteral("\r\n")).size()) - 4;
  bool change = false;
  if (n > 0) {
    m_hauteur += 350 * n;
    m_hauteurMessage = 750 + 350 * n;
    m_ligne = 960 + 350 * n;
    m_hautBoutons = 1020 + 350 * n;
    change = true;
  }
  // Then the box grows further to the text as wrapped, so that no line is ever cut off
  // under the buttons.
  int ecart = hauteurTexteTwips(affiche) - m_hauteurMessage;
  if (ecart < 0) ecart = 0;
  // Never taller than the screen: beyond it the text scrolls.
  if (const QScreen *ecran = screen()) {
    const int libre = std::max(750, Systeme::PixelsEnTwips(ecran->availableGeometry().height()) -
                                        600 - (m_hauteur - m_hauteurMessage));
    if (m_hauteurMessage + ecart > libre) ecart = libre - m_hauteurMessage;
  }
  if (ecart != 0) {
    ecart = ecart > 0 ? (ecart + 14) / 15 * 15 : -((-ecart + 14) / 15 * 15);
    m_hauteur += ecart;
    m_hauteurMessage += ecart;
    m_ligne += ecart;
    m_hautBoutons += ecart;
    change = true;
  }
  if (change) {
    disposer();
    garderALEcran();
  }
  BoutonZel2->setVisible(bouton2);
  Image2->setVisible(texte.contains(QLatin1Char('?')));
}

void FormMsgBox::garderALEcran() {
  const QScreen *ecran = screen();
  if (!ecran) return;
  const QRect libre = ecran->availableGeometry();
  const QRect r = frameGeometry();
  if (r.bottom() > libre.bottom())
    move(r.left(), std::max(libre.top(), r.top() - (r.bottom() - libre.bottom())));
}

void FormMsgBox::Decharger() {
  if (m_decharge) return;
  m_decharge = true;
  hide();
  emit decharge();
  deleteLater();
}

void FormMsgBox::keyPressEvent(QKeyEvent *e) {
  // Return answers with the button that holds the focus (the first one until Tab moves it):
  // a user who tabbed to "Annuler" never confirms with Return. Escape answers with the one
  // that cancels ("Ok" when it is alone); Space reaches the focused button itself. A key held
  // down since before the box showed (its repeats) answers nothing unread.
  const int touche = e->key();
  const bool reponse =
      touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Escape;
  if (reponse && e->isAutoRepeat()) return;
  const bool deuxieme = BoutonZel2->isVisibleTo(this);
  switch (touche) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      (deuxieme && BoutonZel2->hasFocus() ? BoutonZel2 : BoutonZel1)->Cliquer();
      return;
    case Qt::Key_Escape:
      (deuxieme ? BoutonZel2 : BoutonZel1)->Cliquer();
      return;
    default:
      QWidget::keyPressEvent(e);
  }
}

void FormMsgBox::closeEvent(QCloseEvent *e) {
  // Closed by its title bar: unloaded without setting an answer.
  e->accept();
  Decharger();
}

int FormMsgBox::Afficher(const QString &texte, bool bouton2) {
  // The splash and the cover step back as the box shows (ui/premierplan.h).
  PremierPlan::Installer();
  QPointer<FormMsgBox> f = Charger();
  if (!f) return Systeme::ReponseMessage();
  f->raise();
  f->activateWindow();
  f->remplir(texte, bouton2);
  // The keyboard answers at once: the first button holds the focus.
  if (!f->BoutonZel1->hasFocus() && !f->BoutonZel2->hasFocus()) f->BoutonZel1->setFocus();

  QEventLoop boucle;
  QTimer tic;
  tic.setInterval(50);
  const auto tour = [&] {
    if (!f || f->m_decharge || !f->isVisible()) {
      boucle.quit();
      return;
    }
    // Kept in front of the windows that come up while it waits, never over a newer box.
    PremierPlan::GarderDevant(f);
    f->corrigerPosition();
    // A window loaded anew and never filled is closed (tracked by a flag rather than by
    // its design text, so that a message reading "Message" still shows).
    if (!f->m_rempli) f->Decharger();
  };
  QObject::connect(&tic, &QTimer::timeout, &boucle, tour);
  QObject::connect(f, &FormMsgBox::decharge, &boucle, &QEventLoop::quit);
  QObject::connect(f, &QObject::destroyed, &boucle, &QEventLoop::quit);
  tour();
  if (f && !f->m_decharge && f->isVisible()) {
    tic.start();
    boucle.exec(QEventLoop::AllEvents);
  }
  return Systeme::ReponseMessage();
}
