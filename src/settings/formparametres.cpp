/*
 * Builds the settings window and keeps its editors in step with one record, m_page. The
 * constructor loads the record, construire lays out the menu, pages and buttons, and the page
 * builders bind their editors through Lier and LierOptions. A user's edit goes from the editor to
 * the rules, which change m_page; Rafraichir then writes the record back to every bound editor,
 * with m_miseAJour blocking the echo. Saving hands m_page to the rules with a Contexte of
 * callbacks that reach the other screens. The record must be loaded before construire runs, and
 * the editors bound before the first refresh.
 */
#include "settings/formparametres.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "common/remise.h"
#include "data/parametres.h"
#include "maintenance/modmaintenance.h"
#include "settings/formreferentiels.h"
#include "settings/pagesparametres.h"
#include "ui/controles.h"
#include "ui/dialogues.h"

namespace {

// Serves as object name, as registry key in EnregistrerEcrans and as the name given to
// DechargerPlusTard. formparametresbase.cpp writes the same text out in full, so a change here
// must be made there too.
const QString kFormParamNom = QStringLiteral("FormParametres");
const QString kFormParamFond = QStringLiteral("#E0EAFF");
const QString kFormParamTexte = QStringLiteral("#0055A0");
const QString kFormParamGris = QStringLiteral("#A0A0A0");
constexpr int kFormParamLargeur = 1000;
constexpr int kFormParamHauteur = 660;

// A QPointer goes back to null when the window is destroyed, so Instance() does not return a
// dangling pointer after an unload.
QPointer<FormParametres> g_formParamInstance;
// The shell's launcher, bound at start-up; unbound (tests), the platform's own starts it.
Operation<bool(const QString &, const QStringList &)> g_formParamLanceur("FormParametres::Lanceur");

// The lambdas ask for Instance() when they are called, not when they are made. This table can
// therefore be built before any window exists, and each dialog gets the window loaded at that
// moment as its parent, or none.
FormParametres::Dialogues formParam_dialoguesParDefaut() {
  FormParametres::Dialogues d;
  d.saisie = [](const QString &invite) {
    return Dialogues::SaisirTexte(FormParametres::Instance(), QStringLiteral("Tamsrow"), invite,
                                  QString(), true);
  };
  d.couleur = [](const QColor &initiale) {
    return QColorDialog::getColor(initiale, FormParametres::Instance());
  };
  d.image = [] {
    return QFileDialog::getOpenFileName(
        FormParametres::Instance(), QStringLiteral("Sélection du fichier image"), QDir::homePath(),
        QStringLiteral("Fichier image (*.jpg *.png *.gif)"));
  };
  // Only the "opened" part of the result is passed on; the other details of the hand-over are
  // dropped.
  d.ouvrir = [](const QString &fichier) { return Remise::RemettreFichier(fichier).ouvert; };
  d.fichierBase = [] {
    return QFileDialog::getOpenFileName(
        FormParametres::Instance(), QStringLiteral("Sélection de la base de données"),
        QDir::homePath(), QStringLiteral("Base de données Quelvar et/ou Tamsrow (Quelvar.dat)"));
  };
  d.dossier = [](const QString &titre) { return Dialogues::ChoisirDossier(titre); };
  d.adresse = [](const QUrl &adresse) { return Remise::RemettreAdresse(adresse); };
  return d;
}

// The screens the save refreshes, reached by name.
QWidget *formParam_ecran(const char *nom) {
  return Systeme::FeuilleChargee(QString::fromLatin1(nom));
}

}  // namespace

FormParametres::Dialogues &FormParametres::dialogues() {
  // Built on the first call and shared by the whole program. Callers get a reference, so replacing
  // one member affects every later use until RetablirDialogues is called.
  static Dialogues d = formParam_dialoguesParDefaut();
  return d;
}

void FormParametres::RetablirDialogues() {
  // Assigns into the same static object, so references obtained earlier from dialogues() stay
  // valid and see the defaults again.
  dialogues() = formParam_dialoguesParDefaut();
}

void FormParametres::DefinirLanceur(Lanceur lanceur) {
  g_formParamLanceur.Lier(std::move(lanceur));
}

QString FormParametres::EcranSocietes() {
  return QStringLiteral("FormProspect");
}

FormParametres *FormParametres::Instance() {
  return g_formParamInstance.data();
}

FormParametres::FormParametres(QWidget *parent) : QWidget(parent) {
  // Set first, because the page builders run inside this constructor and Instance() must already
  // answer for anything they call.
  g_formParamInstance = this;
  setObjectName(kFormParamNom);
  setWindowTitle(QStringLiteral("Paramètres et préférences"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint);
  setFixedSize(kFormParamLargeur, kFormParamHauteur);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(kFormParamFond));
  setPalette(pal);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(9);
  setFont(f);
  Systeme::InitFeuille(this);

  // The order of these three calls matters: construire reads section18Grisee from the record and
  // gives the window to the builders, and Rafraichir can only fill editors that are already bound.
  m_page = ReglesParametres::Charger();
  construire();
  Rafraichir();
  // Centred on the main window.
  if (QWidget *p = Systeme::FenetrePrincipale()) {
    const QRect g = p->frameGeometry();
    // Half the difference in size goes on each side: with a main window at left 100 and 1400 wide,
    // x is 100 + (1400 - 1000) / 2 = 300. A main window smaller than this one gives a negative
    // half, and the window overhangs equally on both sides.
    move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
  }
}

FormParametres::~FormParametres() = default;

void FormParametres::construire() {
  // Made before the pages: the diagram of section 8 follows its ticks.
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &FormParametres::Timer1_Timer);
  Timer1->start();
  auto *racine = new QHBoxLayout(this);
  racine->setContentsMargins(0, 0, 8, 0);
  racine->setSpacing(8);

  // The menu of sections.
  auto *menu = new QWidget(this);
  menu->setObjectName(QStringLiteral("MenuParametres"));
  menu->setFixedWidth(215);
  menu->setAutoFillBackground(true);
  // The selector by object name keeps the background on the menu itself; a bare rule would be
  // inherited by the labels inside it.
  menu->setStyleSheet(QStringLiteral("#MenuParametres { background: %1; }").arg(kFormParamTexte));
  auto *colMenu = new QVBoxLayout(menu);
  colMenu->setContentsMargins(24, 14, 6, 8);
  colMenu->setSpacing(3);
  auto *options = new QLabel(QStringLiteral("Options"), menu);
  options->setStyleSheet(QStringLiteral("color: white; font: bold 13pt 'Arial';"));
  colMenu->addWidget(options);
  colMenu->addSpacing(8);
  for (int i = 0; i < CatalogueParametres::NbSections; ++i) {
    const QString texte = CatalogueParametres::Menu(i);
    // A section without menu text gets no label and its slot in Parametre stays null, so every
    // loop over Parametre has to test the pointer. Its page is still built below.
    if (texte.isEmpty()) continue;
    auto *e = new QLabel(texte, menu);
    e->setObjectName(QStringLiteral("Parametre%1").arg(i));
    // This property is how eventFilter recognises a menu entry and learns which section it opens.
    e->setProperty("section", i);
    e->setCursor(Qt::PointingHandCursor);
    // Without tracking, a label receives MouseMove only while a button is held, and the marker
    // would not follow the pointer inside an entry.
    e->setMouseTracking(true);
    e->installEventFilter(this);
    Parametre[size_t(i)] = e;
    colMenu->addWidget(e);
  }
  colMenu->addStretch(1);
  // A child of the menu but kept out of its layout: placerMarque positions it by hand in the
  // 24-pixel left margin.
  ImageSel = new QLabel(QStringLiteral("►"), menu);
  ImageSel->setObjectName(QStringLiteral("ImageSel"));
  ImageSel->setStyleSheet(QStringLiteral("color: #FFB040; font: 10pt 'Arial';"));
  ImageSel->setFixedSize(16, 18);
  racine->addWidget(menu);

  // The title, the pages and the buttons.
  auto *droite = new QVBoxLayout;
  droite->setContentsMargins(0, 8, 0, 8);
  droite->setSpacing(6);
  TitreParam = new QLabel(CatalogueParametres::Menu(0), this);
  TitreParam->setObjectName(QStringLiteral("TitreParam"));
  TitreParam->setStyleSheet(
      QStringLiteral("color: %1; font: bold 14pt 'Arial';").arg(kFormParamTexte));
  TitreParam->setFixedHeight(30);
  TitreParam->installEventFilter(this);
  droite->addWidget(TitreParam);
  auto *trait = new QFrame(this);
  trait->setFrameShape(QFrame::HLine);
  trait->setStyleSheet(QStringLiteral("color: %1;").arg(kFormParamTexte));
  droite->addWidget(trait);

  Pages = new QStackedWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  Pages->setStyleSheet(
      QStringLiteral("QGroupBox { background: white; border: 1px solid #BBCCEE; margin-top: 9px; "
                     "padding-top: 6px; color: %1; font-weight: bold; } "
                     "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; } "
                     "QLabel, QCheckBox, QRadioButton { color: %1; font-weight: normal; } "
                     "QCheckBox:disabled, QRadioButton:disabled { color: #808080; }")
          .arg(kFormParamTexte));
  const QList<PagesParametres::Constructeur> &constructeurs = PagesParametres::Constructeurs();
  for (int i = 0; i < CatalogueParametres::NbSections; ++i) {
    // Every section gets a page, even one without a builder, which stays blank. That keeps the
    // index in the stack equal to the section number, as Parametre_Click relies on.
    auto *cadre = new QWidget(Pages);
    cadre->setObjectName(QStringLiteral("FrameParam%1").arg(i));
    FrameParam[size_t(i)] = cadre;
    if (i < constructeurs.size() && constructeurs.at(i)) constructeurs.at(i)(*this, cadre);
    Pages->addWidget(cadre);
  }
  droite->addWidget(Pages, 1);

  auto *boutons = new QHBoxLayout;
  boutons->addStretch(1);
  BoutonZel1 = new BoutonZel(QStringLiteral("Fermer"), this);
  BoutonZel1->setObjectName(QStringLiteral("BoutonZel1"));
  BoutonZel1->setFixedSize(130, 24);
  BoutonZel2 = new BoutonZel(QStringLiteral("Appliquer les changements"), this);
  BoutonZel2->setObjectName(QStringLiteral("BoutonZel2"));
  BoutonZel2->setFixedSize(200, 24);
  boutons->addWidget(BoutonZel1);
  boutons->addWidget(BoutonZel2);
  droite->addLayout(boutons);
  racine->addLayout(droite, 1);

  connect(BoutonZel1, &BoutonZel::Click, this, &FormParametres::BoutonZel1_Click);
  connect(BoutonZel2, &BoutonZel::Click, this, &FormParametres::BoutonZel2_Click);

  // Section 18 greyed for a user who does not manage the users.
  if (m_page.section18Grisee && Parametre[18]) Parametre[18]->setProperty("grise", true);
  // Shows the first page directly instead of through Parametre_Click, so neither the access check
  // nor OuvrirSection runs for it here.
  Pages->setCurrentIndex(0);
  for (int i = 0; i < CatalogueParametres::NbSections; ++i)
    if (QLabel *e = Parametre[size_t(i)]) {
      // An entry that never had the "grise" property set gives an invalid value, which reads as
      // false: it is drawn in white.
      const bool grise = e->property("grise").toBool();
      e->setStyleSheet(QStringLiteral("color: %1; font: %2 10pt 'Arial';")
                           .arg(grise ? kFormParamGris : QStringLiteral("white"),
                                i == 0 ? QStringLiteral("bold") : QStringLiteral("normal")));
    }
}

// --- navigation ------------------------------------------------------------------------------

void FormParametres::AfficherParam(int index) {
  // The index can come from another screen by name, so it is checked before it reaches the
  // Parametre array; a value out of range does nothing.
  if (index < 0 || index >= CatalogueParametres::NbSections) return;
  Parametre_Click(index);
  placerMarque(index);
}

void FormParametres::placerMarque(int index) {
  QLabel *e =
      index >= 0 && index < CatalogueParametres::NbSections ? Parametre[size_t(index)] : nullptr;
  // A section without menu entry shows no marker.
  ImageSel->setVisible(e != nullptr);
  // With no entry to stand by, -1 matches no section, so a later move or resize of an entry cannot
  // bring the hidden marker back.
  m_marque = e ? index : -1;
  if (!e) return;
  // For an entry at x 24 the marker starts at 4 and, being 16 wide, ends at 20, just before the
  // text. Vertically it is centred: beside an entry 22 high, the 18-pixel marker sits 2 pixels
  // lower than the entry's top.
  ImageSel->move(e->x() - 20, e->y() + (e->height() - ImageSel->height()) / 2);
  ImageSel->raise();
}

void FormParametres::Parametre_Click(int index) {
  if (index < 0 || index >= CatalogueParametres::NbSections) return;
  // Access is settled before anything changes, so a refusal leaves the title, the page and the
  // bold entry as they were. The code prompt is passed as a function and opens only if the rules
  // call it; with no input hook set, the answer is an empty text.
  if (!Systeme::Afficher(ReglesParametres::AccesSection(index, [] {
        return dialogues().saisie
                   ? dialogues().saisie(QStringLiteral("Code d'accès à ce paramètre"))
                   : QString();
      })))
    return;
  // A section without menu text keeps the title already shown, unless one of the three cases below
  // gives it its own.
  if (!CatalogueParametres::Menu(index).isEmpty())
    TitreParam->setText(CatalogueParametres::Menu(index));
  if (index == 15) TitreParam->setText(QStringLiteral("Mise en forme des paragraphes des CV"));
  if (index == 12) TitreParam->setText(QStringLiteral("Mise en réseau de l'application"));
  if (index == 19)
    TitreParam->setText(
        QStringLiteral("Paramètres de connexion à un serveur de base de données MySQL"));
  Pages->setCurrentIndex(index);
  // All entries are restyled, not just the new one, because the bold weight must also leave the
  // section shown before.
  for (int i = 0; i < CatalogueParametres::NbSections; ++i)
    if (QLabel *e = Parametre[size_t(i)]) {
      const bool grise = e->property("grise").toBool();
      e->setStyleSheet(QStringLiteral("color: %1; font: %2 10pt 'Arial';")
                           .arg(grise ? kFormParamGris : QStringLiteral("white"),
                                i == index ? QStringLiteral("bold") : QStringLiteral("normal")));
    }
  // The rules may alter the record as the section opens, so the refresh comes last and shows the
  // result. The links of section 17 are read again at each visit.
  ReglesParametres::OuvrirSection(m_page, index);
  if (index == 17) ChargerLiens();
  Rafraichir();
}

void FormParametres::Timer1_Timer() {
  // Rafraichir is not called here: the tick comes twice a second and leaves the bound editors
  // alone while the user types.
  ReglesParametres::PulsationRoute(m_page);
}

void FormParametres::TitreParam_Click() {
  // No question callback is passed here, unlike in Label8_Click, and nothing is displayed from
  // this side afterwards.
  ModMaintenance::CommandeMaintenanceDirecte();
}

// Plain labels have no click signal, so the title and the menu entries are watched through this
// filter and the mouse release stands for the click. Returning true ends the event there;
// everything else goes on to the label.
bool FormParametres::eventFilter(QObject *o, QEvent *e) {
  if (o == TitreParam && e->type() == QEvent::MouseButtonRelease) {
    TitreParam_Click();
    return true;
  }
  auto *l = qobject_cast<QLabel *>(o);
  // The validity test matters because a missing property would convert to 0, and any other
  // filtered label would then pass for section 0.
  if (l && l->property("section").isValid()) {
    const int i = l->property("section").toInt();
    // The menu's layout places the entries after the window is made: the marker follows.
    if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && i == m_marque)
      placerMarque(i);
    // A greyed entry still takes the click; whether its section opens is decided by the access
    // check in Parametre_Click.
    if (e->type() == QEvent::MouseButtonRelease) {
      AfficherParam(i);
      return true;
    }
    // A greyed entry does not move the marker.
    if ((e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) &&
        !l->property("grise").toBool())
      placerMarque(i);
  }
  return QWidget::eventFilter(o, e);
}

void FormParametres::BoutonZel1_Click() {
  // The unload is deferred because this slot runs inside a signal of a button that the window
  // owns; destroying the window here would delete the sender in the middle of its own call.
  if (Editions::Conclure(this)) Ecrans::DechargerPlusTard(kFormParamNom, this);
}

void FormParametres::closeEvent(QCloseEvent *e) {
  // The title bar closes as "Fermer" does.
  if (Editions::Fermeture(this, e)) Ecrans::DechargerPlusTard(kFormParamNom, this);
}

// EnregistrerParametres returns nothing, so the outcome is read from the record: if it still
// differs from what was stored, the save was refused and the window must not close.
bool FormParametres::EnregistrerEdition() {
  EnregistrerParametres();
  return !ReglesParametres::Modifiee(m_page);
}

void FormParametres::BoutonZel2_Click() {
  EnregistrerParametres();
}

// --- load and save -----------------------------------------------------------------------------

ReglesParametres::Contexte FormParametres::contexte() {
  // Gathers what the save may need from the rest of the program, as functions, so the rules hold
  // no widget pointers. Each callback looks its screen up when it is called, not now.
  ReglesParametres::Contexte c;
  // The notice comes from a field of another screen; if that screen or the field is absent,
  // c.notice keeps its default.
  if (QWidget *bas = Systeme::FeuilleChargee(QStringLiteral("FormBasDePage")))
    if (auto *info = bas->findChild<QLineEdit *>(QStringLiteral("InfoSysteme")))
      c.notice = info->text();
  c.feuilleVisible = [](const QString &nom) { return Systeme::FeuilleVisible(nom); };
  c.legendesSocietes = [] {
    QWidget *s = Systeme::FeuilleChargee(EcranSocietes());
    if (!s) return;
    for (int i = 0; i < 6; ++i) {
      const QString texte = Parametres::Valeur(QStringLiteral("LibelleFree%1").arg(i));
      // The setting and the label share the same number: LibelleFree0 fills every label named
      // LabelFree0, up to 5. findChildren is used because several labels may bear one name.
      for (QLabel *l : s->findChildren<QLabel *>(QStringLiteral("LabelFree%1").arg(i)))
        l->setText(texte);
    }
  };
  c.legendesCV = [](const QStringList &libelles) {
    QWidget *s = formParam_ecran("FormCV");
    if (!s) return;
    // The list counts from 0 and the labels from 1: libelles[0] goes to LibelleFree1 and
    // libelles[3] to LibelleFree4. value() gives an empty caption when the list is shorter than
    // four, where at() would fail.
    for (int i = 0; i < 4; ++i)
      for (QLabel *l : s->findChildren<QLabel *>(QStringLiteral("LibelleFree%1").arg(i + 1)))
        l->setText(libelles.value(i));
  };
  c.initListeCandidats = [] { Ecrans::Appeler(formParam_ecran("FormAO"), "InitListeCandidats"); };
  c.griserMenusCV = [] {
    QWidget *s = formParam_ecran("FormCV");
    if (!s) return;
    // The actions are only disabled here; nothing in this callback enables them again.
    for (const char *nom : {"MenuMAJdepuisCV", "MenuFusionCand", "MenuSupprimerCand"})
      for (QAction *a : s->findChildren<QAction *>(QString::fromLatin1(nom))) a->setEnabled(false);
  };
  c.lancer = [](const QString &programme, const QStringList &arguments) {
    if (g_formParamLanceur) return g_formParamLanceur(programme, arguments);
    return Plateforme::LancerProgramme(programme, arguments);
  };
  c.question = Systeme::QuestionParMessage();
  c.annonce = Systeme::AnnonceParMessage();
  return c;
}

void FormParametres::EnregistrerParametres() {
  const Systeme::AvisValeur<ReglesParametres::Fin> fin =
      ReglesParametres::Enregistrer(m_page, contexte());
  // The message is shown for every outcome, before the restart case is told apart. On Redemarrage
  // the editors are left as they are; otherwise the refresh shows what the rules made of the
  // values, including after a refusal.
  Systeme::Afficher(fin.avis);
  if (fin.valeur == ReglesParametres::Fin::Redemarrage) return;
  Rafraichir();
}

void FormParametres::ChargerUtilisateurs() {
  ReglesParametres::ChargerUtilisateurs(m_page);
  Rafraichir();
}

void FormParametres::ChargerLiens() {
  if (auto *liste = findChild<QListWidget *>(QStringLiteral("ListeLiens"))) {
    // The list is cleared only after a successful read, so a failure is logged and the lines
    // already shown stay. When no ListeLiens widget exists, nothing is read at all.
    bool ok = false;
    const QStringList lignes = ReglesLiens::ChargerLiens(&ok);
    if (!ok) {
      Systeme::LogError(QStringLiteral("FormParametres.ChargerLiens"), 0,
                        QStringLiteral("Liens illisibles"));
      return;
    }
    liste->clear();
    liste->addItems(lignes);
  }
}

// --- binding -----------------------------------------------------------------------------------

void FormParametres::Lier(const QString &cle, QWidget *editeur) {
  editeur->setObjectName(cle);
  // One editor per key: binding a second one under the same key replaces the first here, and the
  // first would no longer be refreshed. The map holds plain pointers, so a bound editor must live
  // as long as the window.
  m_editeurs.insert(cle, editeur);
  if (auto *t = qobject_cast<QLineEdit *>(editeur)) {
    // textEdited fires for the user's typing but not for setText, so a refresh does not come back
    // as an edit. The check box (clicked) and the combo box (activated) use user-only signals for
    // the same reason.
    connect(t, &QLineEdit::textEdited, this, [this, cle](const QString &v) { Changer(cle, v); });
  } else if (auto *m = qobject_cast<QPlainTextEdit *>(editeur)) {
    // QPlainTextEdit offers no user-only signal: textChanged also fires on setPlainText, hence the
    // m_miseAJour test.
    connect(m, &QPlainTextEdit::textChanged, this, [this, cle, m] {
      if (!m_miseAJour) Changer(cle, m->toPlainText());
    });
  } else if (auto *c = qobject_cast<QCheckBox *>(editeur)) {
    connect(c, &QCheckBox::clicked, this, [this, cle](bool coche) {
      // Ticks are stored as the texts "1" and "0"; rafraichirEditeur reads them back the same way.
      Changer(cle, coche ? QStringLiteral("1") : QStringLiteral("0"));
    });
  } else if (auto *l = qobject_cast<QComboBox *>(editeur)) {
    connect(l, &QComboBox::activated, this,
            [this, cle, l](int i) { Changer(cle, l->itemText(i)); });
    // Choosing from the list and typing are separate signals, so an editable box needs its inner
    // line edit connected as well.
    if (l->isEditable())
      connect(l->lineEdit(), &QLineEdit::textEdited, this,
              [this, cle](const QString &v) { Changer(cle, v); });
  }
}

void FormParametres::LierOptions(const QString &cle, QButtonGroup *groupe) {
  m_options.insert(cle, groupe);
  connect(groupe, &QButtonGroup::idClicked, this, [this, cle](int id) {
    // The button's id is handed to the rules, which turn it into the page value. idClicked is not
    // emitted by setChecked, so rafraichirOptions cannot trigger this.
    ReglesParametres::ChoisirOption(m_page, cle, id);
    Rafraichir();
  });
}

void FormParametres::AjouterRafraichissement(std::function<void()> f) {
  // The functions run in the order they were added and are never removed, so whatever they capture
  // must live as long as the window.
  m_rafraichissements << std::move(f);
}

void FormParametres::Changer(const QString &cle, const QString &valeur) {
  // While the editors are being filled, a change can only be an echo of the record and is dropped.
  // Otherwise the whole window is refreshed, because one value may alter or disable others.
  if (m_miseAJour) return;
  ReglesParametres::Changer(m_page, cle, valeur);
  Rafraichir();
}

void FormParametres::rafraichirEditeur(const QString &cle, QWidget *editeur) {
  const QString v = m_page.valeur(cle);
  editeur->setEnabled(!m_page.desactives.contains(cle));
  if (auto *t = qobject_cast<QLineEdit *>(editeur)) {
    // Text is written only when it differs. After a keystroke the record already equals the field,
    // so the cursor stays put; setText would send it to the end, and setPlainText below would also
    // clear the undo history.
    if (t->text() != v) t->setText(v);
  } else if (auto *m = qobject_cast<QPlainTextEdit *>(editeur)) {
    if (m->toPlainText() != v) m->setPlainText(v);
  } else if (auto *c = qobject_cast<QCheckBox *>(editeur)) {
    // Only "1" ticks the box; an empty value or any other text shows it unticked.
    c->setChecked(v == QLatin1String("1"));
  } else if (auto *l = qobject_cast<QComboBox *>(editeur)) {
    if (l->currentText() != v) {
      // The value is looked up among the items first. If it is not one of them, an editable box
      // shows it as typed text, while a fixed list keeps its current choice.
      const int i = l->findText(v);
      if (i >= 0)
        l->setCurrentIndex(i);
      else if (l->isEditable())
        l->setEditText(v);
    }
  }
}

void FormParametres::rafraichirOptions(const QString &cle, QButtonGroup *groupe) {
  const int option = ReglesParametres::OptionSelectionnee(m_page, cle);
  // No option for a number without one: the group shows none selected.
  groupe->setExclusive(false);
  const bool actif = !m_page.desactives.contains(cle);
  for (QAbstractButton *b : groupe->buttons()) {
    b->setChecked(groupe->id(b) == option);
    b->setEnabled(actif);
  }
  // Switched off above because Qt will not uncheck the checked button of an exclusive group;
  // switched back on so that the user's next click clears the other buttons.
  groupe->setExclusive(true);
}

void FormParametres::Rafraichir() {
  // A refresh asked for during a refresh is dropped, not queued. Without this, an added function
  // that called Rafraichir would recurse without end.
  if (m_miseAJour) return;
  m_miseAJour = true;
  for (auto it = m_editeurs.cbegin(); it != m_editeurs.cend(); ++it)
    rafraichirEditeur(it.key(), it.value());
  for (auto it = m_options.cbegin(); it != m_options.cend(); ++it)
    rafraichirOptions(it.key(), it.value());
  // Run after the bound editors and with the flag still set: Changer and Rafraichir do nothing
  // when called from one of these functions.
  for (const auto &f : std::as_const(m_rafraichissements)) f();
  m_miseAJour = false;
}

namespace Parametrage {

void EnregistrerEcrans(FormParametres::Lanceur lanceur) {
  FormParametres::DefinirLanceur(std::move(lanceur));
  // Only the way to make the window is registered here; it is built, without a parent, when the
  // registry first needs it.
  Ecrans::Enregistrer(kFormParamNom, [] { return new FormParametres; });
  EnregistrerReferentiels();
}

}  // namespace Parametrage
