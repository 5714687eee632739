/*
 * Lets the user name another base, a direction and a number of days, then runs the copying through
 * Synchronisation::SynchroniserBases. The main button checks the two bases and starts one pass for
 * each direction of the chosen option; a click on the label after the number of days starts a
 * single pass for the links only. Passes run in the window's own thread and let events through, so
 * the buttons stay live meanwhile. Two members rule that period: Arret carries a stop request into
 * the pass, and m_enCours refuses a second run and the closing of the window.
 */
#include "sync/formsynchronisation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "data/base.h"
#include "sync/consentgoogle.h"
#include "ui/controles.h"

using Systeme::TwipsEnPixels;

namespace {

// The notation at the end of each line is the same colour with its bytes in blue, green, red
// order: #E0EAFF is written &H00FFEAE0&.
const QString kFond = QStringLiteral("#E0EAFF");   // &H00FFEAE0&
const QString kTexte = QStringLiteral("#0055A0");  // &H00A05500&
const QString kCadre = QStringLiteral("#BBCCEE");  // &H00EECCBB&
const QString kVert = QStringLiteral("#008000");   // &H00008000&

void placer(QWidget *w, int gauche, int haut, int largeur, int hauteur) {
  w->setGeometry(TwipsEnPixels(gauche), TwipsEnPixels(haut), TwipsEnPixels(largeur),
                 TwipsEnPixels(hauteur));
}

QFont arial(double points, bool gras = false) {
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(points);
  f.setBold(gras);
  return f;
}

QLabel *etiquette(QWidget *parent, const QString &texte, int g, int h, int l, int ht,
                  double points = 8.25, bool gras = false) {
  auto *e = new QLabel(texte, parent);
  e->setFont(arial(points, gras));
  e->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kTexte));
  placer(e, g, h, l, ht);
  return e;
}

}  // namespace

FormSynchronisation::FormSynchronisation(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormSynchronisation"));
  setWindowTitle(QStringLiteral("Synchronisation de bases de données"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(TwipsEnPixels(6525), TwipsEnPixels(4980));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(kFond));
  setPalette(pal);
  setFont(arial(8.25));

  etiquette(this, QStringLiteral("Synchronisation - Mise à jour des données"), 180, 75, 5565, 345,
            12, true);
  // Widgets with the same parent stack in order of creation. This white frame must therefore be
  // created before the labels and fields that lie on it, or it would cover them; the same goes for
  // shape2 and the options.
  auto *shape1 = new QFrame(this);
  shape1->setStyleSheet(QStringLiteral("background: white; border: 1px solid %1;").arg(kTexte));
  placer(shape1, 60, 435, 6375, 4095);

  etiquette(this, QStringLiteral("Base actuelle"), 300, 600, 4875, 315, 11.25);
  QLabel *l10 =
      etiquette(this, QStringLiteral("Base sur laquelle Tamsrow est actuellement connecté"), 300,
                915, 5055, 195);
  // This replaces the whole style set by etiquette, so the background has to be given again with
  // the colour.
  l10->setStyleSheet(QStringLiteral("color: %1; background: white;").arg(kVert));
  BaseActuelle = new QLineEdit(this);
  BaseActuelle->setReadOnly(true);
  BaseActuelle->setFont(arial(9));
  placer(BaseActuelle, 300, 1200, 5955, 315);

  etiquette(this, QStringLiteral("Autre base"), 300, 1620, 4875, 315, 11.25);
  QLabel *l11 = etiquette(
      this,
      QStringLiteral("Base sur laquelle les données sont à récupérer ou doivent être mises à jour"),
      300, 1935, 6015, 195);
  l11->setStyleSheet(QStringLiteral("color: %1; background: white;").arg(kVert));
  AutreBase = new QLineEdit(this);
  AutreBase->setFont(arial(9));
  placer(AutreBase, 300, 2220, 5535, 315);
  Parcourir = new BoutonZel(QStringLiteral("..."), this);
  placer(Parcourir, 5880, 2220, 375, 300);

  auto *shape2 = new QFrame(this);
  shape2->setStyleSheet(QStringLiteral("background: white; border: 1px solid %1;").arg(kCadre));
  placer(shape2, 300, 2820, 5955, 1215);
  const QString options[3] = {
      QStringLiteral("Mettre à jour la base actuelle avec les données de l'autre base"),
      QStringLiteral("Mettre à jour l'autre base à partir des données de la base actuelle"),
      QStringLiteral("Mise à niveau bilatérale")};
  // The index carries the meaning: option() and SynchroniserBases rely on 0 for the current base,
  // 1 for the other base and 2 for both ways. Having the same parent, the buttons exclude one
  // another. They stand 360 twips apart, at 2940, 3300 and 3660.
  for (int i = 0; i < 3; ++i) {
    Option1[i] = new QRadioButton(options[i], this);
    Option1[i]->setFont(arial(9));
    Option1[i]->setStyleSheet(QStringLiteral("QRadioButton { color: %1; background: white; } "
                                             "QRadioButton:disabled { color: #808080; }")
                                  .arg(kTexte));
    placer(Option1[i], 420, 2940 + 360 * i, 5775, 255);
  }
  Option1[0]->setChecked(true);

  etiquette(this, QStringLiteral("Synchroniser depuis les "), 300, 4140, 1965, 255);
  DerniereSynchro = new QLineEdit(QStringLiteral("5"), this);
  DerniereSynchro->setAlignment(Qt::AlignCenter);
  placer(DerniereSynchro, 2115, 4095, 480, 300);
  Label5 = etiquette(this, QStringLiteral("derniers jours"), 2655, 4140, 1965, 255);
  // A QLabel has no click signal, so eventFilter turns the release of the mouse on it into
  // Label5_Click.
  Label5->installEventFilter(this);

  Info = etiquette(this, QString(), 90, 4620, 2595, 240, 8.25, true);
  Interrompre = new BoutonZel(QStringLiteral("Stopper"), this);
  placer(Interrompre, 2985, 4590, 885, 300);
  BoutonZel2 = new BoutonZel(QStringLiteral("Synchroniser"), this);
  placer(BoutonZel2, 3900, 4590, 1515, 300);
  BoutonZel1 = new BoutonZel(QStringLiteral("Fermer"), this);
  placer(BoutonZel1, 5460, 4590, 975, 300);

  connect(Parcourir, &BoutonZel::Click, this, &FormSynchronisation::Parcourir_Click);
  connect(BoutonZel2, &BoutonZel::Click, this, &FormSynchronisation::BoutonZel2_Click);
  connect(Interrompre, &BoutonZel::Click, this, &FormSynchronisation::Interrompre_Click);
  connect(BoutonZel1, &BoutonZel::Click, this, &FormSynchronisation::BoutonZel1_Click);

  // Comes last, because it fills the fields created above and uses the fixed size to place the
  // window.
  Form_Load();
}

void FormSynchronisation::Form_Load() {
  // Centred across the main window, halfway down the screen.
  int gauche = 0;
  // With the main window at x = 100 and 1000 wide, and this one 400 wide, the left edge is 100 +
  // 500 - 200 = 400. Without a main window it stays at 0.
  if (QWidget *p = Systeme::FenetrePrincipale()) gauche = p->x() + p->width() / 2 - width() / 2;
  int haut = 0;
  if (QScreen *ecran = QGuiApplication::primaryScreen())
    haut = ecran->availableGeometry().height() / 2 - height() / 2;
  // A negative result, as when the main window is narrower than this one and close to the left
  // edge, is brought back to 0 so that the title bar stays within reach.
  move(qMax(0, gauche), qMax(0, haut));

  BaseActuelle->setText(ReglesSynchro::BaseActuelle());
  if (Fonctionnel::ModeODBC()) {
    // A MySQL base can only take the other base's data.
    Option1[0]->setChecked(true);
    // Disabling the buttons leaves the checked one as it is, so option() goes on returning
    // MettreAJourActuelle.
    for (QRadioButton *o : Option1) o->setEnabled(false);
  }
  AutreBase->setText(ReglesSynchro::AutreBaseInitiale(BaseActuelle->text()));
  Arret = false;
  AutreBase->setFocus();
}

// The first option is the fallback: it is returned whenever neither of the two others is checked.
ReglesSynchro::Option FormSynchronisation::option() const {
  if (Option1[1]->isChecked()) return ReglesSynchro::Option::MettreAJourAutre;
  if (Option1[2]->isChecked()) return ReglesSynchro::Option::Bilaterale;
  return ReglesSynchro::Option::MettreAJourActuelle;
}

// The parameters are read from the fields at the start of each pass. In a two-way run the second
// pass therefore takes the number of days that the first one wrote back into the field.
void FormSynchronisation::passe(Synchronisation::Sens sens, bool liensSeuls) {
  Synchronisation::Parametres p;
  p.sens = sens;
  p.autreBase = AutreBase->text().trimmed();
  p.jours = DerniereSynchro->text();
  p.liensSeuls = liensSeuls;
  Synchronisation::Rappels r;
  r.info = [this](const QString &t) {
    Info->setText(t);
    // Paints the text at once; setText alone would only schedule it for the next time events are
    // handled.
    Info->repaint();
  };
  r.evenements = [] { QCoreApplication::processEvents(); };
  // Reads the member at each call, so a click on "Stopper" handled during the pass is seen at the
  // next check.
  r.arret = [this] { return Arret; };
  r.message = Systeme::AnnonceParMessage();
  r.devant = [this] {
    raise();
    activateWindow();
  };
  // Each pass starts with the stop flag cleared.
  Arret = false;
  // Only a QApplication has a cursor to change; the cast gives null under a plain
  // QCoreApplication. Override cursors stack up, so the set and the restore must go by the same
  // test.
  const bool sablier = qobject_cast<QApplication *>(QCoreApplication::instance());
  if (sablier) QApplication::setOverrideCursor(Qt::WaitCursor);
  m_dernier = Synchronisation::SynchroniserBases(p, r);
  if (sablier) QApplication::restoreOverrideCursor();
  Systeme::Afficher(m_dernier.avis);
  // After a pass that ended as SansDroit or Refusee the user's number of days is left as typed.
  if (m_dernier.fin != Synchronisation::Fin::SansDroit &&
      m_dernier.fin != Synchronisation::Fin::Refusee)
    DerniereSynchro->setText(m_dernier.jours);
}

// Events handled during a pass can bring a new click here, and the flag makes that nested call
// return at once. It must be reset on each way out, or neither a new run nor the closing would be
// possible.
void FormSynchronisation::SynchroniserBases(int liensSeuls) {
  if (m_enCours) return;
  m_enCours = true;
  if (liensSeuls != 0) {
    passe(ReglesSynchro::SensLiens(option()), true);
  } else {
    // option() is read once, before the first pass, so checking another button inside the loop
    // does not change the directions still to run.
    for (Synchronisation::Sens sens : ReglesSynchro::SensDe(option())) {
      // The option of the direction running is the one selected, as the user sees it.
      Option1[sens == Synchronisation::Sens::MettreAJourActuelle ? 0 : 1]->setChecked(true);
      passe(sens, false);
    }
  }
  m_enCours = false;
}

void FormSynchronisation::Parcourir_Click() {
  // Cancelling the dialog returns an empty name, and the field then keeps its text.
  const QString nom = QFileDialog::getOpenFileName(
      this, QStringLiteral("Sélection de la base de données"), QDir::homePath(),
      QStringLiteral("Base de données Quelvar (Quelvar.dat OrvelleDB.dat)"));
  if (!nom.isEmpty()) AutreBase->setText(nom);
}

void FormSynchronisation::BoutonZel2_Click() {
  if (m_enCours) return;
  // An empty text means that the two bases are accepted; otherwise the text is the reason shown to
  // the user, and nothing is started.
  const QString refus = ReglesSynchro::Refus(AutreBase->text(), BaseActuelle->text());
  if (!refus.isEmpty()) {
    Systeme::AfficherMessage(refus);
    return;
  }
  SynchroniserBases(0);
}

// Only raises the flag. The running pass learns of it through r.arret and returns in its own time,
// so m_enCours stays set until then.
void FormSynchronisation::Interrompre_Click() {
  Arret = true;
}

void FormSynchronisation::Label5_Click() {
  if (m_enCours) return;
  // Any value other than 0 asks for the links only.
  SynchroniserBases(-1);
}

void FormSynchronisation::BoutonZel1_Click() {
  close();
}

void FormSynchronisation::closeEvent(QCloseEvent *e) {
  // A pass keeps its window: it writes into it until its end.
  if (m_enCours) {
    e->ignore();
    return;
  }
  e->accept();
  // The window is still inside its own event handler here, so it is handed to Ecrans for unloading
  // instead of being deleted on the spot.
  Ecrans::DechargerPlusTard(QStringLiteral("FormSynchronisation"), this);
}

bool FormSynchronisation::eventFilter(QObject *o, QEvent *e) {
  if (o == Label5 && e->type() == QEvent::MouseButtonRelease) {
    Label5_Click();
    // The release is consumed here; events of other kinds go on to the label as usual.
    return true;
  }
  return QWidget::eventFilter(o, e);
}

namespace Synchro {

// Makes both windows available by name; each is built when its function is called.
// FormSynchronisation runs its Form_Load while being built, but Form2 does not: its caller sets
// googleUsername, then calls Form_Load.
void EnregistrerEcrans() {
  Ecrans::Enregistrer(QStringLiteral("FormSynchronisation"),
                      [] { return new FormSynchronisation; });
  Ecrans::Enregistrer(QStringLiteral("Form2"), [] { return new Form2; });
}

}  // namespace Synchro
