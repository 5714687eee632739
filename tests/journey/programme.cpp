/*
 * Runs the whole program inside a test and plays the user in front of it. Programme builds the
 * main window, wires its timer and its close, then runs the start-up within its constructor. The
 * helpers act on the live windows with clicks and keys and wait for what these bring. One list of
 * shown windows, filled by an event filter from the first call of pile(), serves both the stacking
 * order and the composed pictures. BasePartagee goes before Programme, because the start-up takes
 * the shared base from the connection file.
 */
#include "programme.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/instances.h"
#include "common/operation.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "companies/panneaufinance.h"
#include "compose/formenvoicourrier.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/schema.h"
#include "documents/editeurhtml.h"
#include "finance/formdetailfinance.h"
#include "shell/accueil.h"
#include "shell/demarrage.h"
#include "shell/fenetreprincipale.h"
#include "shell/finsession.h"
#include "shell/liaisons.h"
#include "shell/minuterie.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "support/shell/boucleprogramme.h"
#include "ui/controles.h"
#include "ui/formmsgbox.h"
#include "ui/formvide.h"

namespace Parcours {

namespace {

// The start of the question of a screen narrower than the program asks.
const QString kQuestionEcran = QStringLiteral("Pour fonctionner correctement l'écran");

// The offscreen platform has no stacking (raise() does nothing there; a screen grab paints the
// windows in the order they were made): the pictures stack the windows as a window manager
// does, the one shown or raised last on top.
class Pile : public QObject {
 public:
  using QObject::QObject;
  // A destroyed window leaves a null entry and a hidden one keeps its place, so readers test both
  // the pointer and the visibility.
  QList<QPointer<QWidget>> fenetres;  // bottom first
  bool eventFilter(QObject *o, QEvent *e) override {
    if ((e->type() == QEvent::Show || e->type() == QEvent::ZOrderChange) && o->isWidgetType()) {
      auto *w = static_cast<QWidget *>(o);
      if (w->isWindow()) {
        // Removed before it is appended, so a window has one entry: with A then B shown, raising A
        // turns [A, B] into [B, A].
        fenetres.removeAll(w);
        fenetres.append(w);
      }
    }
    // The filter only watches; returning true would keep the event from its window.
    return false;
  }
};

// Needs the QApplication, which owns the filter. Windows shown before the first call stay out of
// the list until they are shown or raised again.
Pile &pile() {
  static Pile *p = [] {
    auto *p = new Pile(qApp);
    qApp->installEventFilter(p);
    return p;
  }();
  return *p;
}

}  // namespace

QStringList fenetresEmpilees() {
  QStringList noms;
  for (const QPointer<QWidget> &w : pile().fenetres)
    if (w && w->isVisible()) noms << w->objectName();
  return noms;
}

// The order matters: pile() comes before any window so that their first show is recorded, and
// CheminInitial is set before the main window is built. `liaisons`, a member, is already made when
// this body starts.
Programme::Programme(QuestionEcran question) {
  pile();
  principale().CheminInitial = Plateforme::DossierProgramme();
  fenetre = std::make_unique<FenetrePrincipale>();
  fenetre->setObjectName(QStringLiteral("Principale"));
  minuterie = std::make_unique<Minuterie>(Minuterie::ActionsProgramme(fenetre.get()));
  // The lambda holds `this`, one reason a Programme cannot be copied. It uses `minuterie`
  // unchecked, so the timer must be stopped before `minuterie` is reset.
  QObject::connect(fenetre->Timer1, &QTimer::timeout, fenetre.get(), [this] { minuterie->Tick(); });
  // As main() does: the window's close runs the exit sequence, a logout or a stop request too.
  FenetrePrincipale *principaleFenetre = fenetre.get();
  QObject::connect(principaleFenetre, &FenetrePrincipale::Fermeture, principaleFenetre,
                   [principaleFenetre](QCloseEvent *e) { Sortie::Fermer(e, principaleFenetre); });
  FinSession::Installer(principaleFenetre);
  fenetre->Timer1->start();
  Demarrage::Interface ui;
  FenetrePrincipale *f = fenetre.get();
  // The window and the Visible flag change together here and in masquerFenetre, so the flag
  // follows what the start-up shows.
  ui.montrerFenetre = [f] {
    f->show();
    principale().Visible = true;
  };
  ui.masquerFenetre = [f] {
    f->hide();
    principale().Visible = false;
  };
  ui.montrerAccueil = [] { Accueil::Charger(); };
  ui.masquerAccueil = [] {
    if (Accueil *a = Accueil::Instance()) a->hide();
  };
  // The window takes the available width, and the available height less 500 twips (1440 to the
  // inch, so about 33 pixels at 96 dpi).
  ui.placerFenetre = [f] {
    if (const QScreen *s = QGuiApplication::primaryScreen())
      f->setGeometry(0, 0, s->availableGeometry().width(),
                     s->availableGeometry().height() - Systeme::TwipsEnPixels(500));
  };
  ui.laisserEvenements = [] { QCoreApplication::processEvents(); };
  // The screen question (a screen narrower than the program asks) answered as the user does.
  QElapsedTimer attente;
  // The constructor is held inside Executer while the question waits, so the answer has to come
  // from a timer that fires in the event loop running there.
  QTimer regard;
  QObject::connect(&regard, &QTimer::timeout, &regard, [&] {
    FormMsgBox *b = FormMsgBox::Instance();
    if (!b || !b->isVisible() || !b->estRempli() ||
        !b->Message->text().startsWith(kQuestionEcran)) {
      // An invalid timer means that no question is in view; a box that goes away before its answer
      // starts the wait afresh.
      attente.invalidate();
      return;
    }
    if (!attente.isValid()) attente.start();
    // With attenteMs at 120 and a look every 50 ms, the click comes at about the fourth look, near
    // 150 ms; with 0 it comes at the first.
    if (attente.elapsed() < question.attenteMs) return;
    attente.invalidate();
    // The text and the quit flag are taken before the click, which may close the box or change
    // them.
    questionsEcran << b->Message->text();
    if (principale().Terminer) finPendantQuestion = true;
    BoutonZel *bouton = question.reponse == 2 ? b->BoutonZel2 : b->BoutonZel1;
    QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->zoneLegende().center());
  });
  regard.start(50);
  // Last, because `ui`, `regard` and `attente` are locals that must outlive the start-up. Once it
  // returns, a screen question is no longer answered here.
  Demarrage::Executer(QString(), ui);
}

// Works once: m_fini is set before the loop runs, so after a test's own finir() the destructor's
// call returns -1 at once, even if the first one timed out.
int Programme::finir(int delaiMs) {
  if (m_fini || !principale().Terminer) return -1;
  m_fini = true;
  // The tick's exit may already have come while the test waited, outside any loop: the loop
  // runs until the next tick, the quit flag still set, ends it as it ends main()'s.
  return Support::boucleJusquALaFin({}, delaiMs);
}

// The exit runs first, while everything still lives. The timer stops before `minuterie` goes, and
// `minuterie`, built on the window's pointer, goes before the window. The base is closed after the
// screens are unloaded, and `liaisons` is undone after this body, as the first declared member.
Programme::~Programme() {
  finir();
  FinSession::Desinstaller();
  fenetre->Timer1->stop();
  Ecrans::DechargerTout();
  QCoreApplication::processEvents();
  minuterie.reset();
  fenetre.reset();
  Fonctionnel::FermerBase();
  Instances::Retirer();
}

bool NommerBasePartagee(const Support::BaseMariaDB &base) {
  const Support::ServeurMariaDB s = Support::serveurMariaDB();
  // The folder is made first, since writing a file does not create its missing folders.
  QDir().mkpath(QFileInfo(Systeme::FichierConnexionODBC()).absolutePath());
  return Systeme::EcrireConnexionODBC(
      QStringLiteral("ODBC;DRIVER=MySQL ODBC 5.1 Driver;SERVER=%1;PORT=%2;DATABASE=%3;UID=%4;"
                     "PWD=%5;OPTION=18451")
          .arg(s.hote)
          .arg(s.port)
          .arg(base.nomBase(), s.utilisateur, s.motDePasse));
}

// The timer is a member, so the answering stops with the object. It needs a running event loop,
// such as that of QTest::qWait, and answers at most one box at each look.
Repondeur::Repondeur() {
  QObject::connect(&regard, &QTimer::timeout, &regard, [this] {
    if (FormMsgBox *b = FormMsgBox::Instance(); b && b->isVisible() && b->estRempli()) {
      // The screen question of a small screen is the start-up's (Programme answers it).
      if (b->Message->text().startsWith(kQuestionEcran)) return;
      textes << b->Message->text();
      QTest::mouseClick(b->BoutonZel1, Qt::LeftButton, {}, b->BoutonZel1->zoneLegende().center());
    }
  });
  regard.start(50);
}

// A null result has two meanings: with `*erreur` empty the row is not a MariaDB one, with a text a
// step failed. Callers therefore test `*erreur`, not the pointer. `erreur` must not be null, and
// the steps stop at the first failure.
std::unique_ptr<Support::BaseMariaDB> BasePartagee(QString *erreur) {
  erreur->clear();
  if (Support::moteurCourant() != Support::Moteur::MariaDB) return nullptr;
  auto base = std::make_unique<Support::BaseMariaDB>();
  if (!base->ouverte())
    *erreur = base->erreur();
  else if (!Schema::creerTables(base->connexion()))
    *erreur = QStringLiteral("les tables n'ont pas pu être créées");
  else if (!NommerBasePartagee(*base))
    *erreur = QStringLiteral("le fichier de connexion n'a pas pu être écrit");
  return erreur->isEmpty() ? std::move(base) : nullptr;
}

void taper(QWidget *w, const QString &texte) {
  for (const QChar c : texte) {
    // Printable ASCII goes through keyClick, which finds the key from the character. The rest is
    // sent as an unknown key carrying its text: "e" (101) takes the first way, "é" (233) the
    // second.
    if (c.unicode() < 128 && c.unicode() >= 32)
      QTest::keyClick(w, char(c.unicode()));
    else
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

void saisirElementFinancier(FormProspect *societes, const QString &type, const QString &article,
                            const QString &quantite, const QString &prix,
                            FormDetailFinance **fenetre) {
  cliquer(societes->Carte->BoutonFinance);
  QTest::mouseClick(societes->Finance->NouvelElementFinancier, Qt::LeftButton);
  // Handed over before the checks: a failed check leaves this function but not the caller, which
  // may hold a null window or one half filled and must look at the test's state.
  auto *w =
      qobject_cast<FormDetailFinance *>(Ecrans::SiCharge(QStringLiteral("FormDetailFinance")));
  *fenetre = w;
  QVERIFY(w);
  QTRY_VERIFY(w->isVisible());
  QTest::mouseClick(w->Image1, Qt::LeftButton);
  const QList<QListWidgetItem *> types = w->ListeTypeDoc->findItems(type, Qt::MatchExactly);
  QCOMPARE(types.size(), 1);
  // Item rectangles are in the viewport's coordinates, and the viewport is what receives the
  // list's mouse events.
  QTest::mouseClick(w->ListeTypeDoc->viewport(), Qt::LeftButton, {},
                    w->ListeTypeDoc->visualItemRect(types.first()).center());
  QLineEdit *e = w->Champ(QStringLiteral("Article1"));
  QTest::mouseClick(e, Qt::LeftButton);
  taper(e, article);
  // The quantity turning to "1" shows that the line has its pre-filled values; the typing below
  // must come after them.
  QTRY_COMPARE(w->Champ(QStringLiteral("Quantite1"))->text(), QStringLiteral("1"));
  for (const auto &[champ, tape] : {std::pair{"Quantite1", quantite}, {"Montant1", prix}}) {
    e = w->Champ(QString::fromLatin1(champ));
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 3, e->height() / 2));
    QTest::qWait(50);
    taper(e, tape);
    // Proves that the typing replaced the old value: "3" typed beside a kept "1" would give "13"
    // or "31" and fail.
    QCOMPARE(e->text(), tape);
  }
}

void choisirModeleCourrier(FormEnvoiCourrier *l, const QString &modele, QString *texte) {
  QTRY_VERIFY(l->isVisible());
  const QList<QListWidgetItem *> items = l->ListeModeles->findItems(modele, Qt::MatchExactly);
  QCOMPARE(items.size(), 1);
  QTest::mouseClick(l->ListeModeles->viewport(), Qt::LeftButton, {},
                    l->ListeModeles->visualItemRect(items.first()).center());
  QTRY_VERIFY(!l->occupe());
  // A flag rather than a look at `*texte`, so that an empty letter counts as read too.
  bool lu = false;
  l->HTMLED->Lire([&](const QString &t) {
    *texte = t;
    lu = true;
  });
  QTRY_VERIFY_WITH_TIMEOUT(lu, 10000);
}

// Looks once and does not wait, so a caller asks again until it gets the preview.
QPrintPreviewDialog *apercuPret() {
  auto *apercu = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
  auto *vue = apercu ? apercu->findChild<QPrintPreviewWidget *>() : nullptr;
  return vue && apercu->isVisible() && vue->pageCount() > 0 ? apercu : nullptr;
}

void repondreApercu(QPrintPreviewDialog *apercu, const QString &pdf) {
  if (pdf.isEmpty()) {
    apercu->reject();
    return;
  }
  // The format and file are set on the dialog's own printer before print(), which draws the pages
  // there; accept() closes the dialog only afterwards.
  apercu->printer()->setOutputFormat(QPrinter::PdfFormat);
  apercu->printer()->setOutputFileName(pdf);
  apercu->findChild<QPrintPreviewWidget *>()->print();
  apercu->accept();
}

// Divides by the window's whole area, so a part off the screen counts as not shown: a 200 by 100
// window half outside gives at most 10000 / 20000 = 0.5. Pixels of a covering window that happen
// to have the same colour count as shown.
double partEnVue(QWidget *fenetre) {
  if (!fenetre || !fenetre->isVisible()) return 0;
  QScreen *ecran = fenetre->screen();
  const QRect place(fenetre->mapToGlobal(QPoint(0, 0)), fenetre->size());
  const QRect vue = place & ecran->geometry();
  if (vue.isEmpty()) return 0;
  const QImage propre = fenetre->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage montre = ecran->grabWindow(0, vue.x(), vue.y(), vue.width(), vue.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
  // With the window at x = -50 the visible part starts at 0, so the shift is 50 and screen column
  // 0 is compared with the window's column 50.
  const QPoint decalage = vue.topLeft() - place.topLeft();
  qint64 egaux = 0;
  for (int y = 0; y < montre.height(); ++y)
    for (int x = 0; x < montre.width(); ++x)
      if (montre.pixel(x, y) == propre.pixel(x + decalage.x(), y + decalage.y())) ++egaux;
  return double(egaux) / (double(place.width()) * place.height());
}

// Blocks until xdotool ends, and a tool that cannot start gives false as well. The program handles
// the click once its events are processed again.
bool clicEcran(const QPoint &global) {
  return QProcess::execute(
             QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
              QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

bool touchesEcran(const QString &touches) {
  return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), touches}) == 0;
}

// wmctrl takes the window's number with -i, written here in hexadecimal (255 gives 0xff). True
// means that the request went out, not that the window closed.
bool fermerParLeCadre(QWidget *fenetre) {
  return QProcess::execute(QStringLiteral("wmctrl"),
                           {QStringLiteral("-i"), QStringLiteral("-c"),
                            QStringLiteral("0x%1").arg(quint64(fenetre->winId()), 0, 16)}) == 0;
}

void photoGestionnaire(const QString &nom) {
  const QString dossier = qEnvironmentVariable("TAMSROW_TEST_SHOTS");
  if (dossier.isEmpty()) return;
  QDir().mkpath(dossier);
  QScreen *ecran = QGuiApplication::primaryScreen();
  // For `nom` "accueil" on a screen 1024 wide, the file is accueil-1024.png.
  const QString fichier =
      QStringLiteral("%1/%2-%3.png").arg(dossier, nom).arg(ecran->geometry().width());
  QVERIFY2(ecran->grabWindow(0).save(fichier), qPrintable(fichier));
}

void photoEcran(const QString &nom) {
  const QString dossier = qEnvironmentVariable("TAMSROW_TEST_SHOTS");
  if (dossier.isEmpty()) return;
  QDir().mkpath(dossier);
  // Painted first: the cover laid while a screen switches has faded out, and the windows
  // shown last have their picture on the screen.
  QTRY_VERIFY_WITH_TIMEOUT(!FormVide::Instance() || !FormVide::Instance()->isVisible(), 10000);
  QTest::qWait(400);
  const QString fichier =
      dossier + QLatin1Char('/') + nom + Support::suffixe() + QStringLiteral(".png");
  QScreen *ecran = QGuiApplication::primaryScreen();
  QPixmap image = ecran->grabWindow(0);
  {
    // The block ends the painter before the image is saved. Each exposed window is grabbed by
    // itself and drawn at its place, bottom first, so later ones cover earlier ones.
    QPainter peintre(&image);
    for (const QPointer<QWidget> &w : pile().fenetres)
      if (w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed())
        peintre.drawPixmap(w->windowHandle()->position(), ecran->grabWindow(w->winId()));
  }
  QVERIFY2(image.save(fichier), qPrintable(fichier));
}

}  // namespace Parcours
