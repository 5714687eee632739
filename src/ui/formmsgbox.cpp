#include "ui/formmsgbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "common/fenetres.h"
#include "common/message.h"
#include "ui/controles.h"
#include "ui/formvide.h"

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

// The two pictures of the box, drawn: a yellow warning triangle, a blue question sign.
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
      QPainterPath triangle;
      triangle.moveTo(r.center().x(), r.top());
      triangle.lineTo(r.right(), r.bottom());
      triangle.lineTo(r.left(), r.bottom());
      triangle.closeSubpath();
      p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1.5));
      p.setBrush(QColor(0xFF, 0xD2, 0x2E));
      p.drawPath(triangle);
      p.setPen(Qt::black);
      p.drawText(r.adjusted(0, r.height() * 0.25, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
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
  setWindowTitle(QStringLiteral(" Tamsrow"));
  setBackgroundRole(QPalette::Window);
  setAutoFillBackground(true);

  Image1 = new Pictogramme(false, this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image2 = new Pictogramme(true, this);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->raise();

  Message = new QLabel(kTexteDesign, this);
  Message->setObjectName(QStringLiteral("Message"));
  Message->setTextFormat(Qt::PlainText);
  Message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Message->setWordWrap(true);
  Message->setAttribute(Qt::WA_TranslucentBackground);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(9.75);
  Message->setFont(f);
  QPalette pal = Message->palette();
  pal.setColor(QPalette::WindowText, QColor(0x33, 0x55, 0xCC));
  Message->setPalette(pal);

  BoutonZel1 = new BoutonZel(QStringLiteral("Ok"), this);
  BoutonZel1->setObjectName(QStringLiteral("BoutonZel1"));
  BoutonZel2 = new BoutonZel(QStringLiteral("Annuler"), this);
  BoutonZel2->setObjectName(QStringLiteral("BoutonZel2"));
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
  Message->setGeometry(pxMsgBox(1380), pxMsgBox(180), pxMsgBox(4980), pxMsgBox(m_hauteurMessage));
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
  // Owned by the main window so that it stays above it and off the taskbar.
  auto *f = new FormMsgBox(Systeme::FenetrePrincipale());
  instanceCouranteMsgBox() = f;
  f->centrer();
  f->show();
  f->centrer();  // again, now that the window frame is known
  QCoreApplication::processEvents();
  return Instance();
}

void FormMsgBox::remplir(const QString &texte, bool bouton2) {
  QString affiche = texte;
  affiche.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Message->setText(affiche);
  m_rempli = true;
  // Only explicit CR LF line breaks enlarge the box; it grows downwards from where it is.
  const int n = int(texte.split(QStringLiteral("\r\n")).size()) - 4;
  if (n > 0) {
    m_hauteur += 350 * n;
    m_hauteurMessage = 750 + 350 * n;
    m_ligne = 960 + 350 * n;
    m_hautBoutons = 1020 + 350 * n;
    disposer();
  }
  BoutonZel2->setVisible(bouton2);
  Image2->setVisible(texte.contains(QLatin1Char('?')));
}

void FormMsgBox::Decharger() {
  if (m_decharge) return;
  m_decharge = true;
  hide();
  emit decharge();
  deleteLater();
}

void FormMsgBox::closeEvent(QCloseEvent *e) {
  // Closed by its title bar: unloaded without setting an answer.
  e->accept();
  Decharger();
}

int FormMsgBox::Afficher(const QString &texte, bool bouton2) {
  if (Systeme::FeuilleVisible(QStringLiteral("Accueil")))
    Systeme::FeuilleChargee(QStringLiteral("Accueil"))->hide();
  FormVide::Decharger();

  QPointer<FormMsgBox> f = Charger();
  if (!f) return Systeme::ReponseMessage();
  f->raise();
  f->activateWindow();
  f->remplir(texte, bouton2);

  QEventLoop boucle;
  QTimer tic;
  tic.setInterval(50);
  const auto tour = [&] {
    if (!f || f->m_decharge || !f->isVisible()) {
      boucle.quit();
      return;
    }
    f->raise();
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
