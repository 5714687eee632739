/*
 * Runs a phone call from the number to the filed summary. The opener supplies the contact's name
 * and the text holding the numbers; a click on a row dials it, and a successful dial writes the
 * opening of the summary and starts the seconds count. An outcome link rewrites the summary and
 * stops the count, and filing sends summary and duration to the company loaded in the company
 * screen. The name must be set before dialling, because the summary texts are built with it. Two
 * members govern the count: m_intervalle, 0 while paused, and m_timerActif, false for good once
 * the hang-up button has been used.
 */
#include "calls/formappeltel.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "calls/ecransappels.h"
#include "calls/lienappels.h"
#include "calls/reglesappel.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/telephone.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "ui/controles.h"
#include "ui/lectureseule.h"

namespace {

const QString kNomAppelTel = QStringLiteral("FormAppelTel");
const QColor kGrisAppelTel(192, 192, 192);
const QColor kBleuAppelTel(51, 85, 204);

// A handset drawn in `couleur` (the dial pictures), or a recording dot.
QPixmap appelTel_image(const QColor &couleur, bool enregistrement) {
  QPixmap p(28, 28);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(couleur);
  g.drawEllipse(QRectF(1, 1, 26, 26));
  g.setBrush(Qt::white);
  if (enregistrement) {
    // The red brush replaces the white one set just above, which serves the handset only.
    g.setBrush(QColor(220, 40, 40));
    g.drawEllipse(QRectF(8, 8, 12, 12));
    return p;
  }
  // A handset: two ear pieces joined by a bent handle.
  QPainterPath combine;
  combine.moveTo(8, 9);
  combine.cubicTo(9, 20, 14, 22, 20, 21);
  combine.lineTo(20, 18);
  combine.cubicTo(15, 18.5, 12, 16, 11.5, 9);
  combine.closeSubpath();
  g.drawPath(combine);
  g.drawRoundedRect(QRectF(6.5, 6.5, 6, 4.5), 1.5, 1.5);
  g.drawRoundedRect(QRectF(18, 17, 4.5, 6), 1.5, 1.5);
  return p;
}

// A ticked box of the telephony settings, read as the dialling reads it.
bool appelTel_coche(const QString &cle) {
  // Accepts "1", "-1", "true" and "vrai", the words in either case; anything else, blank included,
  // counts as not ticked.
  const QString v = ::Parametres::Valeur(cle).trimmed();
  return v == QLatin1String("1") || v == QLatin1String("-1") ||
         v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
         v.compare(QLatin1String("vrai"), Qt::CaseInsensitive) == 0;
}

// The summary box holds LF line ends; the rules and the event CR LF.
QString appelTel_versBoite(QString t) {
  // TexteResume() does the reverse on the way out, so text goes into the box through here and is
  // read back through there.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t;
}

// A colour in a widget's style sheet would win over this palette, which is why the style sheet of
// Label1 sets the weight only.
void appelTel_couleur(QWidget *w, const QColor &c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, c);
  w->setPalette(pal);
}

}  // namespace

FormAppelTel::FormAppelTel(QWidget *parent) : QWidget(parent, Qt::Window) {
  setObjectName(kNomAppelTel);
  setWindowTitle(QStringLiteral("Appel téléphonique"));
  // Closing must not delete the window by itself: fermer() decides between unloading it through
  // the registry and merely hiding it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setAutoFillBackground(true);
  QPalette fond = palette();
  fond.setColor(QPalette::Window, Qt::white);
  setPalette(fond);

  auto *racine = new QVBoxLayout(this);
  racine->setContentsMargins(14, 12, 14, 12);
  racine->setSpacing(6);

  // Callee and company, the counter at the right.
  auto *haut = new QHBoxLayout;
  auto *identite = new QVBoxLayout;
  Nom = new QLabel(this);
  Nom->setObjectName(QStringLiteral("Nom"));
  Nom->setStyleSheet(QStringLiteral("color: #1F3A78; font-size: 13pt; font-weight: bold;"));
  identite->addWidget(Nom);
  // Only indices 0 and 2 are created, and the same two are copied from the company card further
  // down. A loop over the whole array would meet a label that was not made here.
  for (int i : {0, 2}) {
    Resume[i] = new QLabel(this);
    Resume[i]->setObjectName(QStringLiteral("Resume%1").arg(i));
    Resume[i]->setWordWrap(true);
    identite->addWidget(Resume[i]);
  }
  Resume[0]->setStyleSheet(QStringLiteral("font-weight: bold;"));
  Resume[2]->setStyleSheet(QStringLiteral("color: #606060;"));
  haut->addLayout(identite, 1);
  // The label is also the counter's storage: it starts empty, Timer1_Timer reads its text back to
  // add one, and filing sends that text as the duration.
  Duree = new LienAppels(QString(), this);
  Duree->setObjectName(QStringLiteral("Duree"));
  Duree->setToolTip(QStringLiteral("Cliquer pour suspendre ou reprendre le décompte"));
  Duree->setStyleSheet(QStringLiteral("color: #C0C0C0; font-size: 30pt; font-weight: bold;"));
  Duree->setAlignment(Qt::AlignRight | Qt::AlignTop);
  Duree->setMinimumWidth(110);
  connect(Duree, &LienAppels::Click, this, &FormAppelTel::Duree_Click);
  haut->addWidget(Duree, 0, Qt::AlignTop);
  racine->addLayout(haut);

  // The outcome links and the labels of the same array.
  const char *textes[9] = {"Cliquer sur un numéro pour le composer",
                           "Décrocher votre combiné puis cliquer un numéro pour le composer",
                           "Résumé de l'appel ",
                           "Occupé",
                           "intéressé",
                           "Pas de réponse",
                           "Message laissé",
                           "Absent",
                           "Pas intéressé"};
  // The index is passed unchanged to ReglesAppel::AppliquerIssue, so reordering these texts would
  // change which outcome a link records. Indices 0 to 2 are plain labels, 3 to 8 the outcomes.
  for (int i = 0; i < 9; ++i) {
    Label5[i] = new LienAppels(QString::fromUtf8(textes[i]), this);
    Label5[i]->setObjectName(QStringLiteral("Label5_%1").arg(i));
    if (i >= 3) {
      Label5[i]->setStyleSheet(QStringLiteral("color: #3355CC; text-decoration: underline;"));
    } else {
      Label5[i]->setCursor(Qt::ArrowCursor);
      Label5[i]->setStyleSheet(QStringLiteral("color: #404040;"));
    }
    connect(Label5[i], &LienAppels::Click, this, [this, i] { Label5_Click(i); });
  }
  Label5[2]->setStyleSheet(QStringLiteral("color: #1F3A78; font-weight: bold;"));
  racine->addWidget(Label5[0]);
  racine->addWidget(Label5[1]);

  // The three numbers.
  auto *grille = new QGridLayout;
  grille->setHorizontalSpacing(10);
  grille->setVerticalSpacing(4);
  const char *legendes[3] = {"Ligne fixe", "Téléphone mobile", "Standard entreprise"};
  // Addresses of the three named members, so that the loop can fill them while the rest of the
  // code keeps using their names.
  LienAppels **images[3] = {&Image1, &Image3, &Image4};
  const char *nomsImages[3] = {"Image1", "Image3", "Image4"};
  for (int i = 0; i < 3; ++i) {
    auto *image = new LienAppels(QString(), this);
    image->setObjectName(QString::fromLatin1(nomsImages[i]));
    image->setPixmap(appelTel_image(kBleuAppelTel, false));
    image->setToolTip(QStringLiteral("Composer ce numéro"));
    // Picture, caption and number of a row all dial the same row.
    connect(image, &LienAppels::Click, this, [this, i] { ComposerLigne(i); });
    *images[i] = image;
    Label1[i] = new LienAppels(QString::fromUtf8(legendes[i]), this);
    Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    Label1[i]->setStyleSheet(QStringLiteral("font-weight: bold;"));
    connect(Label1[i], &LienAppels::Click, this, [this, i] { ComposerLigne(i); });
    NumTel[i] = new LienAppels(QString(), this);
    NumTel[i]->setObjectName(QStringLiteral("NumTel%1").arg(i));
    NumTel[i]->setStyleSheet(QStringLiteral("font-size: 12pt;"));
    NumTel[i]->setMinimumWidth(200);
    connect(NumTel[i], &LienAppels::Click, this, [this, i] { ComposerLigne(i); });
    grille->addWidget(image, i, 0);
    grille->addWidget(Label1[i], i, 1);
    grille->addWidget(NumTel[i], i, 2);
    // Grey means no number yet; setText1 turns the caption blue when it fills the row.
    colorer(i, false);
  }
  grille->setColumnStretch(2, 1);
  racine->addLayout(grille);

  // The summary.
  auto *titreResume = new QHBoxLayout;
  titreResume->addWidget(Label5[2]);
  titreResume->addStretch(1);
  Image2 = new LienAppels(QString(), this);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setPixmap(appelTel_image(QColor(90, 90, 90), true));
  Image2->setToolTip(QStringLiteral(
      "Enregistrer la conversation. Suivant la règlementation en vigueur, prévenir votre "
      "interlocuteur"));
  connect(Image2, &LienAppels::Click, this, &FormAppelTel::Image2_Click);
  titreResume->addWidget(Image2);
  racine->addLayout(titreResume);
  TexteSaisi = new QPlainTextEdit(this);
  TexteSaisi->setObjectName(QStringLiteral("TexteSaisi"));
  TexteSaisi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TexteSaisi->setMinimumHeight(130);
  racine->addWidget(TexteSaisi, 1);
  auto *issues = new QHBoxLayout;
  issues->setSpacing(14);
  for (int i = 3; i < 9; ++i) issues->addWidget(Label5[i]);
  issues->addStretch(1);
  racine->addLayout(issues);

  // Settings link and buttons.
  auto *bas = new QHBoxLayout;
  Parametres = new LienAppels(QStringLiteral("Paramètres de téléphonie"), this);
  Parametres->setObjectName(QStringLiteral("Parametres"));
  Parametres->setStyleSheet(QStringLiteral("color: #3355CC; text-decoration: underline;"));
  connect(Parametres, &LienAppels::Click, this, &FormAppelTel::Parametres_Click);
  bas->addWidget(Parametres);
  bas->addStretch(1);
  Raccrocher = new BoutonZel(QStringLiteral("Raccrocher"), this);
  Raccrocher->setObjectName(QStringLiteral("Raccrocher"));
  connect(Raccrocher, &BoutonZel::Click, this, &FormAppelTel::Raccrocher_Click);
  Ok = new BoutonZel(QStringLiteral("Valider"), this);
  Ok->setObjectName(QStringLiteral("Ok"));
  connect(Ok, &BoutonZel::Click, this, &FormAppelTel::Ok_Click);
  BoutonZel1 = new BoutonZel(QStringLiteral("Annuler"), this);
  BoutonZel1->setObjectName(QStringLiteral("BoutonZel1"));
  connect(BoutonZel1, &BoutonZel::Click, this, &FormAppelTel::BoutonZel1_Click);
  for (BoutonZel *b : {Raccrocher, Ok, BoutonZel1}) bas->addWidget(b);
  racine->addLayout(bas);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // The timer is only prepared here. It starts in fixerIntervalle, once a number has been dialled.
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &FormAppelTel::Timer1_Timer);

  // Load: the company card's summary, the instruction of the dialling path, the hang-up
  // button only for the modem line.
  if (QWidget *societes = Ecrans::SiCharge(Appels::EcranSocietes())) {
    for (int i : {0, 2})
      if (auto *l = societes->findChild<QLabel *>(QStringLiteral("Resume%1").arg(i))) {
        // The format is copied before the text so that the label interprets the text as the
        // company card does.
        Resume[i]->setTextFormat(l->textFormat());
        Resume[i]->setText(l->text());
      }
  }
  // Must follow the creation of TexteSaisi, Ok and the outcome links, which it greys.
  appliquerDroit();
  const bool skype = appelTel_coche(QStringLiteral("UtiliserSkype"));
  // Exactly one of the two instructions shows, depending on whether calls go through Skype.
  Label5[0]->setVisible(skype);
  Label5[1]->setVisible(!skype);
  Raccrocher->setVisible(appelTel_coche(QStringLiteral("UtiliserFixe")));

  resize(560, 520);
  // Centred on the main window, kept on the screen.
  QRect zone = QGuiApplication::primaryScreen()
                   ? QGuiApplication::primaryScreen()->availableGeometry()
                   : QRect(0, 0, 1366, 768);
  // The centre comes from the main window but the limits from the primary screen, so the window
  // opens on the primary screen even when the main window is on another.
  QPoint centre = zone.center();
  if (QWidget *fenetre = Systeme::FenetrePrincipale()) centre = fenetre->frameGeometry().center();
  QRect cadre(QPoint(0, 0), size());
  cadre.moveCenter(centre);
  // Example: on a screen 1366 wide starting at 0, right() is 1365, so a 560-wide window keeps its
  // left edge between 0 and 805. The std::max matters when the window is larger than the screen:
  // std::clamp needs a lower bound no greater than the upper one, and the window then sticks to
  // the left edge.
  cadre.moveLeft(
      std::clamp(cadre.left(), zone.left(), std::max(zone.left(), zone.right() - width())));
  cadre.moveTop(
      std::clamp(cadre.top(), zone.top(), std::max(zone.top(), zone.bottom() - height())));
  move(cadre.topLeft());
}

void FormAppelTel::setNomAppele(const QString &nom) {
  // Kept apart from the label because the summary texts are built from m_nom.
  m_nom = nom;
  Nom->setText(nom);
}

void FormAppelTel::colorer(int ligne, bool rempli) {
  appelTel_couleur(Label1[ligne], rempli ? kBleuAppelTel : kGrisAppelTel);
}

void FormAppelTel::setText1(const QString &texte) {
  m_text1 = texte;
  // Only the rows found in the text are written; the others keep what they had.
  for (const ReglesAppel::NumeroLu &n : ReglesAppel::AnalyserLignes(texte)) {
    NumTel[n.ligne]->setText(n.numero);
    colorer(n.ligne, true);
  }
  // The company's switchboard, from the company card.
  if (QWidget *societes = Ecrans::SiCharge(Appels::EcranSocietes())) {
    // When the screen has a FicheSociete, Telephone is searched only inside it, so that a field of
    // the same name elsewhere on the screen is not taken.
    QWidget *fiche = societes->findChild<QWidget *>(QStringLiteral("FicheSociete"));
    auto *tel = (fiche ? fiche : societes)->findChild<QLineEdit *>(QStringLiteral("Telephone"));
    if (tel && !tel->text().trimmed().isEmpty()) {
      // A number on the company card replaces any that the text gave for this row; a blank one
      // leaves the row as it was.
      NumTel[ReglesAppel::LigneStandard]->setText(
          ModTelephone::NormaliserTelephone(tel->text(), ModTelephone::Affichage));
      colorer(ReglesAppel::LigneStandard, true);
    }
  }
  if (NumTel[0]->text().isEmpty() && NumTel[1]->text().isEmpty() && NumTel[2]->text().isEmpty()) {
    // The message box runs events, during which this window may be destroyed; the guarded pointer
    // prevents a call to fermer() on a dead object.
    QPointer<FormAppelTel> moi(this);
    Systeme::AfficherMessage(QStringLiteral("Ce contact ne possède pas de numéro de téléphone"));
    if (moi) fermer();
  }
}

void FormAppelTel::ComposerLigne(int i) {
  if (i < 0 || i > 2) return;
  const QString numero = NumTel[i]->text();
  // The dialling may ask questions while events run: the window may be gone after it.
  QPointer<FormAppelTel> moi(this);
  // When the dialling fails, the summary and the count stay untouched.
  if (!Appels::ComposerNumero(numero) || !moi) return;
  // Replaces everything the box held, including a summary already typed.
  TexteSaisi->setPlainText(
      appelTel_versBoite(ReglesAppel::TexteDebut(numero, m_nom, Horloge::maintenant().time())));
  fixerIntervalle(1000);
}

void FormAppelTel::fixerIntervalle(int ms) {
  // The interval is recorded even after a hang-up, but the timer then stays stopped because
  // m_timerActif is false. 0 is the pause value.
  m_intervalle = ms;
  if (m_timerActif && ms > 0)
    Timer1->start(ms);
  else
    Timer1->stop();
}

bool FormAppelTel::EditionEnCours() const {
  // Work is pending only while the summary has text, has not been filed and the user holds right
  // 2. Without that right the window can close with nothing to save.
  return !m_classe && !TexteResume().trimmed().isEmpty() && Fonctionnel::Droit(2);
}

void FormAppelTel::appliquerDroit() {
  // The call itself may be made; filing its summary asks right 2: the summary, its outcomes
  // and Valider are greyed before anything is typed.
  QList<QWidget *> controles{TexteSaisi, Ok};
  for (int i = 3; i < 9; ++i) controles << Label5[i];
  LectureSeule::Appliquer(nullptr, !Fonctionnel::Droit(2), controles);
}

void FormAppelTel::Timer1_Timer() {
  // Repeats the conditions of fixerIntervalle, so that a tick arriving while paused or after a
  // hang-up adds nothing.
  if (!m_timerActif || m_intervalle == 0) return;
  // The first tick turns the empty label into "0" and then "1". With the 1000 ms interval the
  // number is the seconds elapsed, pauses excluded.
  const QString d = Duree->text().isEmpty() ? QStringLiteral("0") : Duree->text();
  Duree->setText(QString::number(d.toLongLong() + 1));
}

void FormAppelTel::Label5_Click(int index) {
  // The whole text makes the trip: read with CR LF, rewritten by the rule for this outcome, then
  // put back with LF.
  TexteSaisi->setPlainText(
      appelTel_versBoite(ReglesAppel::AppliquerIssue(TexteResume(), index, m_nom)));
  // An outcome ends the call as far as the count goes; a click on the counter resumes it unless
  // the line was hung up from here.
  fixerIntervalle(0);
}

void FormAppelTel::Duree_Click() {
  fixerIntervalle(m_intervalle == 0 ? 1000 : 0);
}

void FormAppelTel::Raccrocher_Click() {
  QPointer<FormAppelTel> moi(this);
  // The Appels:: prefix is required: inside the class the bare name is the button. Whichever
  // answer comes back, the count is ended below.
  if (Appels::Raccrocher())
    Raccrocher->hide();
  else
    Systeme::AfficherMessage(QStringLiteral("La ligne est déjà libérée"));
  if (!moi) return;
  // The count never resumes in this window.
  m_timerActif = false;
  Timer1->stop();
}

void FormAppelTel::Image2_Click() {
  // An empty summary stands for "no call yet", since a successful dial always writes its opening
  // text there.
  if (TexteResume().isEmpty()) {
    Systeme::AfficherMessage(QStringLiteral("Veuillez d'abord établir la communication"));
    return;
  }
  // No sound recorder is started from the program on this system.
  Systeme::AfficherMessage(QStringLiteral("Impossible de lancer l'enregistreur de son"));
}

void FormAppelTel::Parametres_Click() {
  Ecrans::AfficherParam(5);
}

void FormAppelTel::BoutonZel1_Click() {
  fermer();
}

void FormAppelTel::Ok_Click() {
  // The result is not needed: a failed filing has already shown its message and left the window
  // open for another try.
  EnregistrerEdition();
}

bool FormAppelTel::EnregistrerEdition() {
  const QString resume = TexteResume();
  // Nothing to file counts as success, and the window is not closed: Valider on an empty box has
  // no effect.
  if (resume.isEmpty()) return true;
  QWidget *societes = Ecrans::SiCharge(Appels::EcranSocietes());
  // Without a loaded company screen the number is 0, and Classer is called all the same; it
  // supplies the error text shown when no event number comes back.
  const qint64 numSoc = societes ? societes->property("Num").toLongLong() : 0;
  QString erreur;
  const qint64 num =
      ReglesAppel::Classer(numSoc, resume, Duree->text(), &erreur, Systeme::AnnonceParMessage());
  if (num <= 0) {
    Systeme::AfficherMessage(erreur);
    return false;
  }
  // Set before the refresh and the closing, so that EditionEnCours() no longer reports this
  // summary as pending and it is not filed twice.
  m_classe = true;
  if (societes) Ecrans::RafraichirSuiviSociete();
  fermer();
  return true;
}

void FormAppelTel::closeEvent(QCloseEvent *e) {
  // The title bar: the summary typed is filed as Valider files it.
  if (Editions::Fermeture(this, e)) fermer();
}

QString FormAppelTel::TexteResume() const {
  QString t = TexteSaisi->toPlainText();
  // toPlainText() separates lines with LF alone, so "a\nb" becomes "a\r\nb" and no CR is doubled.
  t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return t;
}

void FormAppelTel::fermer() {
  Timer1->stop();
  // The window is unloaded only if it is the instance the registry holds; one created elsewhere is
  // just hidden and stays with its owner. This runs inside the window's own slots and closeEvent,
  // so the object must outlive the method being executed.
  if (Ecrans::SiCharge(kNomAppelTel) == this)
    Ecrans::DechargerPlusTard(kNomAppelTel, this);
  else
    hide();
}
