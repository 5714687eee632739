// The CV editing window: its controls, their handlers and the two timers' work. What it
// computes and writes is in reglesmodifcv.h; the window wires its controls to it.
#include "candidates/formmodifcv.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "candidates/formassistimport.h"
#include "candidates/formcv.h"
#include "common/avis.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "cvimport/lecturefic.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/exportcsv.h"
#include "data/piecesjointes.h"
#include "data/schema.h"
#include "ui/boiteconflit.h"
#include "ui/controles.h"
#include "ui/lectureseule.h"
#include "ui/limitesaisie.h"

using Systeme::TwipsEnPixels;

namespace {

const QString kNomModifCV = u"FormModifCV"_qs;
// Said wherever a save leaves the window open: nothing typed or pasted is lost.
const QString kTexteGardeModifCV = u" Le texte reste dans la fenêtre."_qs;
const QString kTexteAutreGarde =
    u"Le texte du CV enregistré par l'autre poste a été gardé, et vos autres modifications "
    "enregistrées. Votre texte reste dans la fenêtre : « Valider » l'enregistre à la place de "
    "celui de l'autre poste."_qs;
constexpr int kHautChamp = 285;  // twips of a one-line box

constexpr int LargeurPleineModifCV = 15900;  // twips: the CV text at its full width
constexpr int LargeurMinModifCV = 13500;

void placerModifCV(QWidget *w, int gauche, int haut, int largeur, int hauteur = kHautChamp) {
  w->setGeometry(TwipsEnPixels(gauche), TwipsEnPixels(haut), TwipsEnPixels(largeur),
                 TwipsEnPixels(hauteur));
}

QString versFenetre(const QString &t) {
  QString r = t;
  return r.replace(u"\r\n"_qs, u"\n"_qs);
}

QString depuisFenetre(const QString &t) {
  QString r = t;
  r.remove(u'\r');
  return r.replace(u'\n', ModifCV::kFinLigne);
}

bool sansArgument() {
  return principale().Argument.isEmpty();
}

FormAssistImport *assistant(bool charger) {
  QWidget *w =
      charger ? Ecrans::Obtenir(u"FormAssistImport"_qs) : Ecrans::SiCharge(u"FormAssistImport"_qs);
  return qobject_cast<FormAssistImport *>(w);
}

// The assistant in its normal state, in front, with its status caption.
void assistantNormal(const QString &libelle = {}) {
  FormAssistImport *a = assistant(true);
  if (!a) return;
  if (!libelle.isEmpty() && a->Label1) a->Label1->setText(libelle);
  if (a->isMinimized()) a->showNormal();
  if (!a->isVisible()) a->show();
  a->raise();
}

void ecrireSignal() {
  QString erreur;
  if (!Systeme::EcrireFichier(Plateforme::DossierTemp() + u"/integrationZel5.txt"_qs,
                              u"Integration"_qs, 0, &erreur))
    Systeme::LogError(u"FormModifCV valider"_qs, 0, erreur);
}

}  // namespace

FormModifCV::FormModifCV(QWidget *parent) : QWidget(parent) {
  setObjectName(kNomModifCV);
  setWindowTitle(u" Modification du CV"_qs);
  // Below the full width (15,900 twips) the CV text narrows and the panel keeps its width;
  // below this the text would be too narrow to read. A 1024-pixel screen holds it.
  setMinimumSize(TwipsEnPixels(LargeurMinModifCV), TwipsEnPixels(8400));
  construire();
  appliquerDroitModification();
  Timer1 = new QTimer(this);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &FormModifCV::Timer1_Timer);
}

// --- construction ------------------------------------------------------------------------

QLabel *FormModifCV::ajouterLibelle(QWidget *parent, const QString &texte, int gauche, int haut,
                                    int largeur) {
  auto *l = new QLabel(Systeme::Libelle(texte), parent);
  placerModifCV(l, gauche, haut, largeur);
  return l;
}

QLineEdit *FormModifCV::ajouterChamp(const QString &nom, int gauche, int haut, int largeur) {
  auto *e = new QLineEdit(Frame2);
  e->setObjectName(nom);
  placerModifCV(e, gauche, haut, largeur);
  m_champs.insert(nom, e);
  // A text longer than the column is refused as it is typed or pasted, and said at once.
  LimiteSaisie::Limiter(e, Schema::largeur(u"CV"_qs, nom), Fonctionnel::EnteteColonne(nom));
  connect(e, &QLineEdit::textChanged, this, [this, nom] { champModifie(nom); });
  connect(e, &QLineEdit::textEdited, this, [this] { m_saisie = true; });
  return e;
}

void FormModifCV::construire() {
  // Arial as on the other screens: the captions are sized for it, the system's wider type
  // would run them into their fields.
  QFont police(QStringLiteral("Arial"));
  police.setPointSize(8);
  setFont(police);
  QFont titre = police;
  titre.setBold(true);

  // The CV text.
  auto *texte = ajouterLibelle(this, u"Texte original"_qs, 360, 360, 3000);
  texte->setFont(titre);
  CadreBlanc1 = new CadreBlanc(this);
  placerModifCV(CadreBlanc1, 240, 600, 6480, 9000);
  Contenu[8] = new QPlainTextEdit(this);
  Contenu[8]->setObjectName(u"Contenu8"_qs);
  Contenu[8]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Contenu[8]->setFrameShape(QFrame::NoFrame);
  placerModifCV(Contenu[8], 360, 720, 6240, 8550);

  Frame1 = new QFrame(this);
  Frame1->setFrameShape(QFrame::StyledPanel);
  Frame1->setStyleSheet(u"QFrame { background: #fff4e0; }"_qs);
  placerModifCV(Frame1, 1440, 3000, 4080, 900);
  Label4 = ajouterLibelle(Frame1, u"Faire un copier du texte du CV puis"_qs, 120, 120, 3840);
  Label3 = ajouterLibelle(Frame1, u"Cliquer ici pour coller"_qs, 120, 480, 3840);
  for (QLabel *l : {Label3, Label4}) l->setAlignment(Qt::AlignCenter);
  QFont lien = titre;
  lien.setUnderline(true);
  Label3->setFont(lien);
  Label3->setCursor(Qt::PointingHandCursor);
  Label3->installEventFilter(this);
  Frame1->hide();

  // The facts of the analysis and the dates.
  auto *resultat = ajouterLibelle(this, u"Résultat de l'analyse"_qs, 7200, 180, 2800);
  resultat->setFont(titre);
  ajouterLibelle(this, u"Type de document "_qs, 7200, 495, 1740);
  ajouterLibelle(this, u"Langue de rédaction"_qs, 7200, 780, 1740);
  ajouterLibelle(this, u"Nb caractères"_qs, 7200, 1065, 1740);
  TypeDoc = ajouterLibelle(this, {}, 8940, 495, 600);
  LangueDoc = ajouterLibelle(this, {}, 8940, 780, 600);
  NbCar = ajouterLibelle(this, {}, 8940, 1065, 600);
  for (QLabel *l : {TypeDoc, LangueDoc, NbCar}) l->setFont(titre);

  Frame2 = new QWidget;
  Frame2->setObjectName(u"Frame2"_qs);
  ajouterLibelle(this, u"Intégration"_qs, 9540, 480, 1110);
  ajouterLibelle(this, u"Obsolescence"_qs, 9540, 780, 1110);
  ajouterLibelle(this, u"Origine"_qs, 9540, 1080, 1110);
  auto placerHaut = [this](const QString &nom, int gauche, int haut, int largeur) {
    QLineEdit *e = ajouterChamp(nom, gauche, haut, largeur);
    e->setParent(this);
    placerModifCV(e, gauche, haut, largeur);
  };
  placerHaut(u"DateIntegration"_qs, 10680, 480, 1000);
  placerHaut(u"DateModification"_qs, 10680, 780, 1000);
  placerHaut(u"OrigineCV"_qs, 10680, 1080, 2400);
  placerHaut(u"NomFichier"_qs, 11760, 480, 3600);
  auto *note = ajouterLibelle(this, u"(Date de dernière mise à jour du CV)"_qs, 11760, 780, 3600);
  note->setStyleSheet(u"color: #606060;"_qs);

  AnalAlt = new BoutonZel(this);
  placerModifCV(AnalAlt, 13200, 1050, 2600, 360);
  AnalAlt->hide();
  connect(AnalAlt, &BoutonZel::Click, this, &FormModifCV::AnalAlt_Click);

  // The scrolling panel.
  Panneau = new QScrollArea(this);
  Panneau->setObjectName(u"Panneau"_qs);
  Panneau->setWidgetResizable(false);
  Panneau->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Panneau->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  placerModifCV(Panneau, 7020, 1500, 8115, 8145);
  Frame2->resize(TwipsEnPixels(7845), TwipsEnPixels(11470));

  auto *identite = ajouterLibelle(Frame2, u"Informations identitaires"_qs, 120, 45, 3000);
  identite->setFont(titre);
  ajouterLibelle(Frame2, u"Nom"_qs, 120, 360, 900);
  ajouterChamp(u"Nom"_qs, 1050, 360, 1800);
  ajouterLibelle(Frame2, u"Prénom"_qs, 2910, 360, 660);
  ajouterChamp(u"Prenom"_qs, 3600, 360, 2100);
  ajouterLibelle(Frame2, u"Adresse"_qs, 120, 660, 900);
  ajouterChamp(u"Adresse1"_qs, 1050, 660, 4650);
  ajouterChamp(u"Adresse2"_qs, 1050, 960, 4650);
  ajouterChamp(u"CP"_qs, 1050, 1260, 780);
  ajouterChamp(u"Ville"_qs, 1890, 1260, 3240);
  ajouterChamp(u"CPays"_qs, 5190, 1260, 510);
  ajouterLibelle(Frame2, u"Téléphone"_qs, 120, 1560, 900);
  ajouterChamp(u"Telephone"_qs, 1050, 1560, 1800);
  ajouterLibelle(Frame2, u"Mobile"_qs, 2910, 1560, 660);
  ajouterChamp(u"Mobile"_qs, 3600, 1560, 2100);
  ajouterLibelle(Frame2, u"Email"_qs, 120, 1860, 900);
  ajouterChamp(u"Email"_qs, 1050, 1860, 4650);
  ajouterLibelle(Frame2, u"Né(e) le"_qs, 120, 2160, 900);
  ajouterChamp(u"DateNaissance"_qs, 1050, 2160, 1020);
  ajouterChamp(u"Age"_qs, 2100, 2160, 390)->setReadOnly(true);
  ajouterLibelle(Frame2, u"à"_qs, 2540, 2160, 150);
  ajouterChamp(u"LieuNaissance"_qs, 2700, 2160, 1500);
  ajouterLibelle(Frame2, u"Nat."_qs, 4260, 2160, 420);
  ajouterChamp(u"Nationalite"_qs, 4680, 2160, 1020);
  ajouterLibelle(Frame2, u"Situation"_qs, 120, 2460, 900);
  ajouterChamp(u"Situation"_qs, 1050, 2460, 300);
  QLineEdit *lsituation = ajouterChamp(u"LSituation"_qs, 1380, 2460, 1140);
  lsituation->setReadOnly(true);
  lsituation->setFrame(false);
  ajouterLibelle(Frame2, u"Nb enfants"_qs, 2580, 2460, 900);
  ajouterChamp(u"NbEnfants"_qs, 3480, 2460, 420);
  ajouterLibelle(Frame2, u"Sexe"_qs, 4020, 2460, 420);
  ajouterChamp(u"Sexe"_qs, 4440, 2460, 360);
  ajouterLibelle(Frame2, u"Fonction"_qs, 120, 2760, 900);
  Contenu[0] = new QPlainTextEdit(Frame2);
  placerModifCV(Contenu[0], 1050, 2760, 2500, 300);
  Contenu[0]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Contenu[0]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Contenu[0]->setLineWrapMode(QPlainTextEdit::NoWrap);
  ajouterChamp(u"Fonction"_qs, 3600, 2760, 2100);
  ajouterLibelle(Frame2, u"Nb années d'expé pro"_qs, 120, 3075, 1860);
  ajouterChamp(u"NbExp"_qs, 1980, 3075, 480);
  ajouterLibelle(Frame2, u"Niveau BAC"_qs, 2640, 3075, 960);
  ajouterChamp(u"NiveauBac"_qs, 3600, 3075, 480);
  // Named values without a box of their own.
  for (const QString &nom : {u"Num"_qs, u"NumSoc"_qs, u"ContenuCV"_qs})
    ajouterChamp(nom, 0, 0, 100)->hide();

  // The section marks.
  auto *contenu = ajouterLibelle(Frame2, u"Contenu"_qs, 5835, 45, 1500);
  contenu->setFont(titre);
  const struct {
    int i;
    const char *libelle;
  } marques[] = {{0, "Fonction"},    {2, "Expériences"}, {3, "Etudes / Formations"},
                 {1, "Compétences"}, {4, "Langues"},     {6, "Divers"}};
  int haut = 360;
  for (const auto &m : marques) {
    auto *image = new QLabel(Frame2);
    image->setAlignment(Qt::AlignCenter);
    placerModifCV(image, 5835, haut, 270);
    ImageAV[size_t(m.i)] = image;
    ajouterLibelle(Frame2, QString::fromUtf8(m.libelle), 6165, haut, 2100);
    haut += 300;
  }
  for (int i = 0; i <= 6; ++i) afficherStatut(i, m_fiche.Statuts[size_t(i)]);

  auto *metier = ajouterLibelle(Frame2, u"Informations métier"_qs, 120, 3420, 3000);
  metier->setFont(titre);
  static const char *const libelles[] = {
      "",          "Compétences", "Expérience professionnelle", "Formation", "Langues",
      "Objectifs", "Divers",      "Lignes non classifiées"};
  for (int i = 1; i <= 7; ++i) {
    LabelContenu[size_t(i)] = ajouterLibelle(Frame2, QString::fromUtf8(libelles[i]), 120, 0, 4000);
    Contenu[size_t(i)] = new QPlainTextEdit(Frame2);
    Contenu[size_t(i)]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  for (int i = 0; i <= 8; ++i) {
    Contenu[size_t(i)]->setObjectName(u"Contenu"_qs + QString::number(i));
    Contenu[size_t(i)]->installEventFilter(this);
    connect(Contenu[size_t(i)], &QPlainTextEdit::textChanged, this,
            [this, i] { contenuModifie(i); });
  }
  for (const QString &nom :
       {u"Nom"_qs, u"Prenom"_qs, u"Adresse1"_qs, u"CP"_qs, u"Ville"_qs, u"Email"_qs})
    m_champs.value(nom)->installEventFilter(this);
  Panneau->setWidget(Frame2);
  // What stands above the panel moves with it.
  for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
    if (w != Panneau && w->x() >= TwipsEnPixels(7000)) m_haut.append({w, w->x()});

  // The bottom row.
  BoutonZel1 = new BoutonZel(u"Déverrouiller"_qs, this);
  Valider = new BoutonZel(u"Valider"_qs, this);
  Annuler = new BoutonZel(u"Fermer"_qs, this);
  BoutonZel1->setObjectName(u"BoutonZel1"_qs);
  Valider->setObjectName(u"Valider"_qs);
  Annuler->setObjectName(u"Annuler"_qs);
  BoutonZel1->hide();
  AvisLectureSeule = LectureSeule::CreerAvis(this);
  connect(BoutonZel1, &BoutonZel::Click, this, &FormModifCV::BoutonZel1_Click);
  connect(Valider, &BoutonZel::Click, this, &FormModifCV::Valider_Click);
  connect(Annuler, &BoutonZel::Click, this, &FormModifCV::Annuler_Click);

  DisposerSections();
}

void FormModifCV::afficherStatut(int i, ModifCV::Statut s) {
  if (i < 0 || i > 6 || !ImageAV[size_t(i)]) return;
  QLabel *image = ImageAV[size_t(i)];
  image->setProperty("statut", int(s));
  switch (s) {
    case ModifCV::Statut::Rempli:
      image->setText(u"✔"_qs);
      image->setStyleSheet(u"color: #2e8b3a; font-weight: bold;"_qs);
      break;
    case ModifCV::Statut::Vide:
      image->setText(u"✘"_qs);
      image->setStyleSheet(u"color: #c0392b; font-weight: bold;"_qs);
      break;
    case ModifCV::Statut::Facultatif:
      image->setText(u"●"_qs);
      image->setStyleSheet(u"color: #a0a0a0;"_qs);
      break;
  }
}

ModifCV::Statut FormModifCV::statutImage(const QLabel *image) {
  return ModifCV::Statut(image ? image->property("statut").toInt() : 0);
}

// --- geometry ------------------------------------------------------------------------------

void FormModifCV::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // The user's right as it stands when the window shows.
  appliquerDroitModification();
  if (m_place) return;
  m_place = true;
  // Sized and centred on the main window (the screen when there is none).
  QRect principale;
  if (QWidget *p = Systeme::FenetrePrincipale(); p && p != this)
    principale = p->frameGeometry();
  else if (screen())
    principale = screen()->availableGeometry();
  else
    principale = QRect(0, 0, 1366, 768);
  const QRect t = ModifCV::TailleFenetre(QRect(
      Systeme::PixelsEnTwips(principale.left()), Systeme::PixelsEnTwips(principale.top()),
      Systeme::PixelsEnTwips(principale.width()), Systeme::PixelsEnTwips(principale.height())));
  setGeometry(TwipsEnPixels(t.left()), TwipsEnPixels(t.top()), TwipsEnPixels(t.width()),
              TwipsEnPixels(t.height()));
  m_nbTops = 0;
  m_modifie = false;
  Timer1->start();
}

void FormModifCV::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  const int largeur = Systeme::PixelsEnTwips(width()), hauteur = Systeme::PixelsEnTwips(height());
  if (largeur <= 10000) return;
  // Narrower than the full width: the CV text gives up the difference, the panel and what
  // stands above it move left by as much.
  const int retrait = std::min(0, largeur - LargeurPleineModifCV);
  for (const auto &[w, gauche] : m_haut) w->move(gauche + TwipsEnPixels(retrait), w->y());
  const int panneau = largeur - 7020 - retrait - 400;
  placerModifCV(Panneau, 7020 + retrait, 1500, panneau, hauteur - 1500 - 1070);
  Frame2->resize(Panneau->viewport()->width(), Frame2->height());
  const int bas = hauteur - 900;
  placerModifCV(BoutonZel1, 240, bas, 1700, 450);
  placerModifCV(Valider, largeur - 4200, bas, 1700, 450);
  placerModifCV(Annuler, largeur - 2300, bas, 1700, 450);
  placerModifCV(AvisLectureSeule, 2100, bas - 60, std::max(1500, largeur - 4200 - 2100 - 150), 570);
  const int cadre = hauteur - 600 - 1000;
  placerModifCV(CadreBlanc1, 240, 600, 6480 + retrait, cadre);
  placerModifCV(Contenu[8], 360, 720, 6240 + retrait, cadre - 450 + 210);
  // The paste hint stays in the middle of the text.
  const int indication = std::min(4080, 6480 + retrait - 240);
  placerModifCV(Frame1, 240 + (6480 + retrait - indication) / 2, 3000, indication, 900);
  for (QLabel *l : {Label3, Label4}) l->resize(TwipsEnPixels(indication - 240), l->height());
  DisposerSections();
}

void FormModifCV::DisposerSections() {
  std::array<QString, 9> textes;
  for (int i = 1; i <= 7; ++i) textes[size_t(i)] = texteContenu(i);
  const ModifCV::Disposition d = ModifCV::DisposerSections(textes);
  const int largeur = Systeme::PixelsEnTwips(Frame2->width());
  for (int i = 1; i <= 7; ++i) {
    placerModifCV(Contenu[size_t(i)], 120, d.haut[size_t(i)], largeur - 150 - 120,
                  d.hauteur[size_t(i)]);
    placerModifCV(LabelContenu[size_t(i)], 120, d.haut[size_t(i)] - 250, 4000, 240);
  }
  Frame2->resize(Frame2->width(), TwipsEnPixels(d.hauteurPanneau));
}

// --- reading and showing the record ------------------------------------------------------

QString FormModifCV::texteContenu(int i) const {
  return depuisFenetre(Contenu[size_t(i)]->toPlainText());
}

void FormModifCV::ecrireContenu(int i, const QString &texte) {
  if (texteContenu(i) == texte) return;
  Contenu[size_t(i)]->setPlainText(versFenetre(texte));
}

void FormModifCV::lireControles() {
  for (auto it = m_champs.cbegin(); it != m_champs.cend(); ++it)
    m_fiche.champs[it.key()] = it.value()->text();
  for (int i = 0; i <= 8; ++i) m_fiche.Contenu[size_t(i)] = texteContenu(i);
}

const ModifCV::Fiche &FormModifCV::fiche() {
  lireControles();
  return m_fiche;
}

void FormModifCV::montrerFiche() {
  const bool avant = m_ecriture;
  m_ecriture = true;
  for (auto it = m_champs.cbegin(); it != m_champs.cend(); ++it) {
    const QString t = m_fiche.valeur(it.key());
    if (it.value()->text() == t) continue;
    it.value()->setText(t);
    it.value()->setCursorPosition(0);  // a long value shows its start
  }
  for (int i = 0; i <= 8; ++i) ecrireContenu(i, m_fiche.Contenu[size_t(i)]);
  for (int i = 0; i <= 6; ++i) afficherStatut(i, m_fiche.Statuts[size_t(i)]);
  TypeDoc->setText(m_fiche.TypeDoc);
  LangueDoc->setText(m_fiche.LangueDoc);
  NbCar->setText(m_fiche.NbCar);
  m_ecriture = avant;
}

// --- field handlers ------------------------------------------------------------------------

void FormModifCV::champModifie(const QString &nom) {
  if (m_ecriture) return;
  const bool avant = m_ecriture;
  m_ecriture = true;
  lireControles();
  m_fiche.ecrire(nom, m_champs.value(nom)->text());
  for (const QString &c : {u"CPays"_qs, u"Situation"_qs, u"LSituation"_qs, u"Age"_qs}) {
    QLineEdit *e = m_champs.value(c);
    if (e->text() != m_fiche.valeur(c)) {
      e->setText(m_fiche.valeur(c));
      e->setCursorPosition(int(e->text().size()));
    }
  }
  if (nom == u"NomFichier") appliquerModeFichier();
  m_ecriture = avant;
}

void FormModifCV::contenuModifie(int i) {
  // Typed (or pasted) by the user into the box he is in.
  if (!m_ecriture && Contenu[size_t(i)]->hasFocus()) m_saisie = true;
  if (i == 0 && !m_ecriture) {
    const bool avant = m_ecriture;
    m_ecriture = true;
    m_champs.value(u"Fonction"_qs)->setText(texteContenu(0));
    m_ecriture = avant;
  }
  if (!Contenu[0]->toPlainText().isEmpty() && !m_ecriture)
    afficherStatut(0, ModifCV::Statut::Rempli);
}

void FormModifCV::appliquerModeFichier() {
  const ModifCV::ModeLecture m = ModifCV::ModeSelonFichier(
      m_champs.value(u"NomFichier"_qs)->text(), principale().AnalModePDF != 0, m_analMode);
  m_analMode = m.analMode;
  if (m.bouton) AnalAlt->setLibelle(m.libelle);
  AnalAlt->setVisible(m.bouton);
}

void FormModifCV::verrouiller() {
  const QString t = texteContenu(7);
  if (t.contains(ModifCV::kVerrou)) return;
  // Appended as a paragraph of its own: the caret of a box being typed in stays.
  const bool avant = m_ecriture;
  m_ecriture = true;
  if (t.isEmpty())
    Contenu[7]->setPlainText(u"\n"_qs + ModifCV::kVerrou);
  else
    Contenu[7]->appendPlainText(ModifCV::kVerrou);
  m_ecriture = avant;
}

void FormModifCV::MarquerModification() {
  verrouiller();
  m_modifie = true;
  BoutonZel1->show();
  if (!isActiveWindow()) raise();
}

bool FormModifCV::eventFilter(QObject *objet, QEvent *e) {
  if (objet == Label3 && e->type() == QEvent::MouseButtonRelease) {
    Label3_Click();
    return true;
  }
  if (e->type() == QEvent::KeyRelease) {
    if (objet == Contenu[8])
      m_nbTops = 0;
    else if (objet != m_champs.value(u"Email"_qs))
      verrouiller();  // Nom, Prenom, Adresse1, CP, Ville and the section boxes
  } else if (e->type() == QEvent::KeyPress && objet == m_champs.value(u"Email"_qs)) {
    MarquerModification();
  }
  return QWidget::eventFilter(objet, e);
}

// --- loading a candidate --------------------------------------------------------------------

qint64 FormModifCV::Num() const {
  return m_champs.value(u"Num"_qs)->text().trimmed().toLongLong();
}

void FormModifCV::setNum(qint64 numero) {
  const QString num = numero != 0 ? QString::number(numero) : QString();
  if (isVisible() && EditionEnCours()) {
    // The same candidate asked again while his edit waits (the card's "Modifier" after a save
    // the base refused): the window comes in front with what was typed, nothing read again.
    // Another one: the waiting edit is settled first (written, dropped on "Non", or kept).
    if (numero == Num() || !Editions::Conclure(this)) {
      raise();
      activateWindow();
      return;
    }
  }
  // Every field and state emptied: nothing of a previous candidate stays. A candidate that
  // cannot be read (the server unreachable, or gone meanwhile) is said, never shown empty.
  ModifCV::Fiche lue;
  if (!ModifCV::Charger(lue, num) && numero != 0) {
    Systeme::AfficherMessage(
        u"La fiche de ce candidat n'a pas pu être lue : la base de données ne répond pas, ou "
        u"le candidat a été supprimé ou ne vous est plus visible. Réessayez dans un instant."_qs);
    // A window just brought up for him goes (its timer unloads it); one holding another
    // candidate keeps him.
    if (Num() == 0 && !EditionEnCours())
      hide();
    else
      raise();
    return;
  }
  if (!isVisible()) show();
  Frame1->hide();
  m_fiche = std::move(lue);
  m_fiche.champs[u"Num"_qs] = num;
  montrerFiche();
  appliquerModeFichier();
  m_modifie = false;
  m_saisie = false;
  m_nbTops = 0;
  const bool verrou = m_fiche.verrouillee();
  Contenu[8]->setEnabled(!verrou);
  BoutonZel1->setVisible(verrou);
  appliquerDroitModification();
  DisposerSections();
}

void FormModifCV::appliquerDroitModification() {
  QList<QWidget *> controles{AnalAlt, Valider, Label3};
  for (QLineEdit *e : std::as_const(m_champs)) controles << e;
  for (QPlainTextEdit *t : Contenu) controles << t;
  LectureSeule::Appliquer(AvisLectureSeule, !Fonctionnel::Droit(13), controles);
}

// --- paste and analysis ----------------------------------------------------------------------

void FormModifCV::Label3_Click() {
  Frame1->hide();
  const QString colle = QApplication::clipboard()->text();
  ecrireContenu(8, ModifCV::MiseEnPageCollage(texteContenu(8), colle));
  m_modifie = true;
}

void FormModifCV::Timer1_Timer() {
  // A tick run by a message box's wait inside a save or a re-read waits for its end.
  if (m_occupe) return;
  if (!isVisible()) {
    Timer1->stop();
    Ecrans::DechargerPlusTard(kNomModifCV, this);
    return;
  }
  const QString texte = texteContenu(8);
  if (texte.contains(ModifCV::kVerrou)) return;
  Frame1->setVisible(texte.isEmpty() && Num() == 0);
  if (m_nbTops < 11) {
    if (texte != m_fiche.DernierTexte) ++m_nbTops;
    return;
  }
  if (texteContenu(7).contains(ModifCV::kVerrou)) {
    BoutonZel1->show();
    return;
  }
  BoutonZel1->hide();
  if (texte == m_fiche.DernierTexte) return;
  analyser();
}

void FormModifCV::analyser() {
  lireControles();
  ModifCV::Analyser(m_fiche);
  Frame1->hide();
  m_nbTops = 0;
  montrerFiche();
  raise();
  DisposerSections();
}

void FormModifCV::BoutonZel1_Click() {
  const QString t = texteContenu(7);
  if (!t.contains(ModifCV::kVerrou)) return;
  ecrireContenu(7, ModifCV::Deverrouiller(t));
  m_modifie = true;
  Contenu[8]->setEnabled(true);
  m_nbTops = 0;
  BoutonZel1->hide();
}

// --- re-read and re-split ------------------------------------------------------------------

void FormModifCV::AnalAlt_Click() {
  const QScopedValueRollback occupe(m_occupe, true);
  const ModifCV::ModeLecture m = ModifCV::BasculerMode(m_analMode, principale().AnalModePDF != 0);
  m_analMode = m.analMode;
  principale().AnalModePDF = m.brut ? 1 : 0;
  AnalAlt->setLibelle(m.libelle);
  const QString nom = m_champs.value(u"NomFichier"_qs)->text();
  // A window opened without the company number (the card's "Modifier") reads the loaded one.
  const QString numSoc =
      m_numSocie == 0 ? m_champs.value(u"NumSoc"_qs)->text() : QString::number(m_numSocie);
  if (ModFicODBC::EstModeMySQL()) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString p =
        Systeme::AfficherValeur(ModFicODBC::RecupFicSociete(numSoc.trimmed().toInt(), nom));
    QApplication::restoreOverrideCursor();
    if (!p.isEmpty())
      ecrireContenu(8, ModLectureFic::LireDocument(p));
    else
      Systeme::AfficherMessage(u"Fichier introuvable:\r\n"_qs + nom +
                               u"\r\nRenommé ou supprimé"_qs);
    return;
  }
  const QString p = ModifCV::CheminDocument(numSoc, nom);
  if (!p.isEmpty() && QFileInfo(p).isFile()) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString texte = ModLectureFic::LireDocument(p);
    QApplication::restoreOverrideCursor();
    ecrireContenu(8, texte);
  } else {
    Systeme::AfficherMessage(u"Pas de CV original disponible"_qs);
  }
}

void FormModifCV::repairTRSB() {
  lireControles();
  ModifCV::Redecouper(m_fiche);
  m_nbTops = 0;
  montrerFiche();
  raise();
  DisposerSections();
  Valider_Click();
}

// --- saves -------------------------------------------------------------------------------------

void FormModifCV::Valider_Click() {
  // A second click while a message of the save waits for its answer does nothing.
  if (m_enregistrement) return;
  const QScopedValueRollback enregistrement(m_enregistrement, true);
  const QScopedValueRollback occupe(m_occupe, true);
  // A close asked while a message of the save waits is kept for its end (Editions).
  const Editions::Enregistrement enCours(this);
  if (!Fonctionnel::Droit(13)) {
    Systeme::AfficherMessage(Fonctionnel::TexteSansDroits());
    return;
  }
  lireControles();
  // A value the base cannot hold is refused before anything is written (the import, which
  // has nobody to tell, empties an unreadable birth date instead).
  if (sansArgument()) {
    const ModifCV::Refus refus = ModifCV::RefusSaisie(m_fiche);
    if (!refus.message.isEmpty()) {
      Systeme::AfficherMessage(refus.message);
      if (QLineEdit *e = m_champs.value(refus.champ)) {
        activateWindow();
        e->setFocus();
        e->selectAll();
      }
      return;
    }
  }
  ModifCV::Verifier(m_fiche);
  montrerFiche();
  if (Num() != 0)
    mettreAJour();
  else
    creer();
}

void FormModifCV::mettreAJour() {
  const ModifCV::Issue issue = ModifCV::MettreAJour(
      m_fiche, BoiteConflit::Question(&ModifCV::LibelleColonne), Systeme::AnnonceParMessage());
  montrerFiche();
  if (issue.etat == ModifCV::Issue::Conflit) {
    // Nothing was written: the window shows the candidate as it stands when the user asked so,
    // else stays as typed.
    if (issue.rouvrir) setNum(Num());
    return;
  }
  if (issue.etat == ModifCV::Issue::Supprime) {
    // Nothing was written: the window stays with what was typed, which the user may copy.
    Systeme::AfficherMessage(issue.erreur + kTexteGardeModifCV);
    return;
  }
  if (issue.etat != ModifCV::Issue::MisAJour) {
    Systeme::LogError(u"FormModifCV valider"_qs, 0, issue.erreur);
    // A server outage is told once, whatever saves meet it.
    if (Sql::DirePerte())
      Systeme::AfficherMessage(u"Erreur lors de l'enregistrement ("_qs + issue.erreur + u')');
    // Nothing was written: the window stays with what was typed.
    if (!sansArgument()) hide();
    return;
  }
  if (issue.texteAutreGarde) {
    // The other user's CV text was kept: the user's typed text is not lost without a word, it
    // stays in the window, unsaved, for "Valider" to write it over the one kept (a close that
    // asked for this save stops: the window stays open with the text).
    m_enregistre = false;
    m_modifie = true;
    if (sansArgument() && Ecrans::EstCharge(u"FormCV"_qs)) Ecrans::AfficherCandidat(Num());
    Systeme::AfficherMessage(kTexteAutreGarde);
    return;
  }
  m_enregistre = true;
  m_modifie = m_saisie = false;
  if (sansArgument())
    if (Ecrans::EstCharge(u"FormCV"_qs)) Ecrans::AfficherCandidat(Num());
  hide();
}

void FormModifCV::creer() {
  const QString jour = Horloge::aujourdhui().toString(u"dd/MM/yyyy"_qs);
  m_fiche.ecrire(u"DateIntegration"_qs, jour);
  m_fiche.ecrire(u"DateModification"_qs, jour);
  montrerFiche();
  const QString texte = texteContenu(8);
  if (texte.size() >= 150)
    remettreAuMoteur(texte);
  else
    creerManuellement();
}

void FormModifCV::remettreAuMoteur(const QString &texte) {
  AssistImport::Contexte ctx = ModifCV::ContexteRemise(m_fiche);
  ctx.Message = Systeme::AnnonceParMessage();
  const AssistImport::Resultat res = AssistImport::AnalyseCV(texte, false, ctx);
  // The text was not kept (no name, a refused write, the duplicate rule, another user's
  // change kept over it): the window stays open with the pasted text, and says why.
  const QString raison = AssistImport::RaisonNonRetenue(res, &ModifCV::LibelleColonne);
  // The "Import" copy's user is in front of the window as well: never told it is done.
  if (!raison.isEmpty() && (sansArgument() || principale().Argument == u"Import")) {
    Systeme::AfficherMessage(u"Le CV n'a pas été enregistré : "_qs + raison + u'.' +
                             kTexteGardeModifCV);
    m_enregistre = false;
    return;
  }
  // The engine took the text (it tells its own outcome).
  m_enregistre = true;
  m_modifie = m_saisie = false;
  if (principale().Argument == u"Import") {
    assistantNormal(u"Intégration terminée"_qs);
    ecrireSignal();
  } else if (sansArgument()) {
    if (auto *cv = qobject_cast<FormCV *>(Ecrans::SiCharge(u"FormCV"_qs))) {
      if (cv->texteNbContacts().section(u' ', 0, 0).toInt() < 1000 &&
          cv->RechercheCV->text().isEmpty()) {
        Systeme::PurgerCache(0);
        cv->InitListeCV();
      }
      cv->CompterSocietesSiAucune();
    }
    if (res.OuvrirFiche && res.NumCandidat > 0) Ecrans::AfficherCandidat(res.NumCandidat);
  } else {
    assistantNormal(u"Intégration terminée"_qs);
  }
  hide();
}

void FormModifCV::creerManuellement() {
  m_fiche.champs[u"ContenuCV"_qs] = ModifCV::Assembler(m_fiche);
  // The "Import" copy's manual entry stays in front until its candidate is written: a refusal
  // (a right removed meanwhile) leaves everything typed in the window.
  const bool import = principale().Argument == u"Import";
  if (!sansArgument() && !import) {
    hide();
    assistantNormal();
  }
  AssistImport::FicheCV secteurs;
  AssistImport::CalculSecteurs(m_fiche.valeur(u"ContenuCV"_qs), secteurs);
  const ModifCV::Issue issue = ModifCV::Creer(m_fiche, secteurs);
  montrerFiche();
  switch (issue.etat) {
    case ModifCV::Issue::Doublon:
      if (sansArgument()) {
        // Nothing was written: the window stays with what was typed.
        Systeme::AfficherMessage(
            u"Ce candidat existe déjà dans la base : rien n'a été "
            "enregistré."_qs +
            kTexteGardeModifCV);
        m_enregistre = false;
        return;
      }
      m_enregistre = true;
      assistantNormal(u"Non intégré : Doublon"_qs);
      break;
    case ModifCV::Issue::Cree:
      m_enregistre = true;
      m_modifie = m_saisie = false;
      if (sansArgument()) {
        Systeme::PurgerCacheCV();
        Ecrans::RechargerCandidats();
        Ecrans::AfficherCandidat(Num());
        Systeme::AfficherMessage(u"Création effectuée"_qs);
        if (Systeme::FeuilleVisible(u"FormAssistImport"_qs))
          Ecrans::Decharger(u"FormAssistImport"_qs);
      } else {
        assistantNormal(u"Intégration terminée"_qs);
      }
      break;
    default:
      Systeme::LogError(u"FormModifCV valider"_qs, 0, issue.erreur);
      if ((sansArgument() || import) && Sql::DirePerte())
        Systeme::AfficherMessage(u"Problème de création du CV : "_qs + issue.erreur +
                                 (import ? kTexteGardeModifCV : QString()));
      // Nothing was written: the user keeps what he typed, the window open.
      if (sansArgument() || import) {
        m_enregistre = false;
        return;
      }
      break;
  }
  if (import) ecrireSignal();
  hide();
}

// --- closing ------------------------------------------------------------------------------------

void FormModifCV::Annuler_Click() {
  if (m_fermeture) return;
  m_fermeture = true;
  const QScopedValueRollback occupe(m_occupe, true);
  if (!Editions::Conclure(this)) {
    m_fermeture = false;
    return;
  }
  if (Systeme::FeuilleVisible(u"FormAssistImport"_qs)) assistantNormal();
  Timer1->stop();
  Ecrans::DechargerPlusTard(kNomModifCV, this);
}

bool FormModifCV::EditionEnCours() const {
  return sansArgument() && (m_modifie || m_saisie);
}

bool FormModifCV::EnregistrerEdition() {
  m_enregistre = false;
  Valider_Click();
  return m_enregistre;
}

void FormModifCV::AbandonnerEdition() {
  m_modifie = m_saisie = false;
}

QString FormModifCV::QuestionSortie() const {
  return u"Des modifications ont été apportées aux données. Souhaitez-vous les enregistrer ?"_qs;
}

void FormModifCV::closeEvent(QCloseEvent *e) {
  // The title bar's close button closes as "Fermer" does.
  e->ignore();
  Annuler_Click();
}

namespace ModifCV {

void EnregistrerEcrans() {
  Ecrans::Enregistrer(u"FormModifCV"_qs, [] { return new FormModifCV; });
}

}  // namespace ModifCV
