/*
 * Builds and runs the mailbox window. construire() makes the controls, Form_Resize() places them
 * from measures in twips, and eventFilter() turns mouse events on plain labels into the click and
 * hover methods. Changes of folder, layout or user end in ChargerListe(), mostly with the folder
 * held in m_etat.DossierCourant. While m_etat.UtilisateursCharges is false the users list loads
 * nothing, which lets RemplirUtilisateurs() fill it and then load once. The controls must exist
 * before Form_Load() runs, and a change of visibility clears the current message before the users
 * are filled again.
 */
#include "mailbox/formmessagerie.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/utilisateurs.h"
#include "data/visibilite.h"
#include "events/evenement.h"
#include "mail/relevemail.h"
#include "mailbox/actionsmessagerie.h"
#include "mailbox/reglesmessagerie.h"
#include "ui/controles.h"
#include "ui/pageweb.h"

namespace {

using Systeme::TwipsEnPixels;

// The layout rules work on the window's outer measures; the frame adds these twips to the
// client area (a sizable window's borders and its title bar).
constexpr int formMessagerie_bordLargeur = 120;
// Taken off to turn an outer size into a client size, and added back when the client area is
// measured: a client width of 11880 twips counts as 12000 for the layout rules.
constexpr int formMessagerie_bordHauteur = 465;

const QString formMessagerie_bleu = QStringLiteral("#1F3F7A");

// Width and height are converted by themselves and not from right() and bottom(), which in a QRect
// lie one unit inside the edge.
QRect formMessagerie_pixels(const QRect &twips) {
  return QRect(TwipsEnPixels(twips.left()), TwipsEnPixels(twips.top()),
               TwipsEnPixels(twips.width()), TwipsEnPixels(twips.height()));
}

// The small picture before a folder label: a folder for a group's title, an envelope, a
// telephone handset, a letter, a text bubble or an action mark for the folders.
QPixmap formMessagerie_imageDossier(int index) {
  // The half coordinates below centre a one-pixel pen on a row of pixels; with antialiasing, whole
  // ones would spread a line over two rows.
  QPixmap p(14, 12);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  if (ReglesMessagerie::EstTitre(index)) {
    g.setPen(QColor(0x9A, 0x73, 0x10));
    g.setBrush(QColor(0xF5, 0xC8, 0x42));
    QPainterPath chemin;
    chemin.moveTo(0.5, 2.5);
    chemin.lineTo(5, 2.5);
    chemin.lineTo(6.5, 4);
    chemin.lineTo(13.5, 4);
    chemin.lineTo(13.5, 11.5);
    chemin.lineTo(0.5, 11.5);
    chemin.closeSubpath();
    g.drawPath(chemin);
    return p;
  }
  g.setPen(QColor(formMessagerie_bleu));
  // Folder 5 may count as a mail folder too, so it is excluded here to reach the handset further
  // down.
  if (ReglesMessagerie::EstDossierMail(index) && index != 5) {
    g.setBrush(Qt::white);
    g.drawRect(QRectF(0.5, 2.5, 13, 8.5));
    g.drawLine(QPointF(0.5, 2.5), QPointF(7, 7.5));
    g.drawLine(QPointF(13.5, 2.5), QPointF(7, 7.5));
  } else if (index == 2) {
    g.setBrush(QColor(0xDD, 0xE8, 0xF7));
    g.drawRect(QRectF(0.5, 2.5, 13, 8.5));
    g.drawLine(QPointF(0.5, 2.5), QPointF(7, 7.5));
    g.drawLine(QPointF(13.5, 2.5), QPointF(7, 7.5));
  } else if (index == 5 || index == 6) {
    g.setBrush(QColor(formMessagerie_bleu));
    g.drawRoundedRect(QRectF(1, 3, 12, 4), 2, 2);
    g.drawRect(QRectF(3.5, 6, 7, 5));
  } else if (index == 8) {
    g.setBrush(Qt::white);
    g.drawRect(QRectF(3.5, 0.5, 8, 11));
    g.drawLine(QPointF(5, 4), QPointF(10, 4));
    g.drawLine(QPointF(5, 6.5), QPointF(10, 6.5));
  } else if (index == 7 || index == 11) {
    g.setBrush(QColor(0xDD, 0xE8, 0xF7));
    g.drawRoundedRect(QRectF(0.5, 1.5, 13, 7), 3, 3);
    g.drawLine(QPointF(3, 8.5), QPointF(2, 11.5));
  } else {
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0xF2, 0x8C, 0x28));
    g.drawEllipse(QRectF(3, 2, 8, 8));
  }
  return p;
}

// The picture of an icon of the bar; a null pixmap when its file is missing.
QPixmap formMessagerie_imageIcone(int icone, bool survolee) {
  return QPixmap(Plateforme::DossierPartage() + QStringLiteral("/images/") +
                 ReglesMessagerie::FichierIcone(icone, survolee));
}

}  // namespace

// Building the window already loads a list, since Form_Load() fills the users. The visibility
// signal is queued, so SuivreVisibilite() runs from the event loop and not inside the code that
// announced the change.
FormMessagerie::FormMessagerie(QWidget *parent) : QWidget(parent) {
  setObjectName(Nom());
  setWindowTitle(QStringLiteral("Messagerie / Echanges téléphoniques"));
  setWindowFlag(Qt::Window);
  construire();
  Form_Load();
  connect(&Portail::SuiviDroits::instance(), &Portail::SuiviDroits::VisibiliteChangee, this,
          &FormMessagerie::SuivreVisibilite, Qt::QueuedConnection);
}

FormMessagerie::~FormMessagerie() {
  AbandonnerVue();  // a mail still being read stops there
}

QString FormMessagerie::Nom() {
  return QStringLiteral("FormMessagerie");
}

// Gives the one function shared by all windows, by reference so that it can be set. It starts
// empty, and MenuAssocier_Click then shows its own dialog.
std::function<QString(QWidget *)> &FormMessagerie::saisirNomSociete() {
  static std::function<QString(QWidget *)> f;
  return f;
}

// The same arrangement for printing: when set, it receives the page in place of
// ApercuAvantImpression(). The printing commands ignore what it returns.
std::function<bool(PageWeb *)> &FormMessagerie::apercuImpression() {
  static std::function<bool(PageWeb *)> f;
  return f;
}

// Makes the controls, their signals and their event filters, once. Fixed parts are placed here;
// what depends on the window's size gets its place in Form_Resize().
void FormMessagerie::construire() {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  // Without tracking, Qt sends moves only while a button is held, and mouseMoveEvent could not
  // clear the underline of the links.
  setMouseTracking(true);
  // The smallest outer window is 5000 by 5000 twips, which leaves 4880 by 4535 for the client
  // area.
  setMinimumSize(TwipsEnPixels(5000 - formMessagerie_bordLargeur),
                 TwipsEnPixels(5000 - formMessagerie_bordHauteur));

  // Band behind the icon bar, its group captions and the icons.
  m_shape5 = new QFrame(this);
  m_shape5->setObjectName(QStringLiteral("Shape5"));
  m_shape5->setStyleSheet(
      QStringLiteral("QFrame#Shape5 { background: #EAF1FB; border-bottom: 1px solid #B7C8E4; }"));
  m_shape5->setGeometry(0, 0, TwipsEnPixels(ReglesMessagerie::LargeurConception),
                        TwipsEnPixels(1035));
  m_shape5->setMouseTracking(true);
  m_shape5->installEventFilter(this);

  auto groupe = [this](const char *nom, const QString &texte, int gauche, int largeur) {
    QLabel *l =
        Shell::Etiquette(this, texte, 7.5, formMessagerie_bleu, gauche, 0, largeur, 210, true);
    l->setObjectName(QString::fromLatin1(nom));
    return l;
  };
  groupe("Label1", QStringLiteral("Courrier électronique"), 60, 4860);
  groupe("Label4", QStringLiteral("Général"), 5745, 1650);
  groupe("Label6", QStringLiteral("Import"), 8145, 900);
  groupe("Label3", QStringLiteral("Consultation"), 9240, 2400);

  // One slot more than there are icons, so that an index is the icon's own number, 1 to NbIcones.
  // Slot 0 stays null, and loops over these lists start at 1. The array of captions starts at 0,
  // hence legendes[i - 1].
  m_icones.resize(ReglesMessagerie::NbIcones + 1);
  m_legendes.resize(ReglesMessagerie::NbIcones + 1);
  static const char *const legendes[ReglesMessagerie::NbIcones] = {
      "Répondre", "Transférer", "Imprimer",   "Supprimer",
      "Relever",  "Affichage",  "Paramètres", "Outlook"};
  for (int i = 1; i <= ReglesMessagerie::NbIcones; ++i) {
    auto *icone = new QLabel(this);
    icone->setObjectName(QStringLiteral("MenuM%1").arg(i));
    icone->setGeometry(formMessagerie_pixels(
        QRect(ReglesMessagerie::GaucheIcone(i), ReglesMessagerie::HautIcones,
              ReglesMessagerie::LargeurIcone, ReglesMessagerie::HauteurIcone)));
    icone->setAlignment(Qt::AlignCenter);
    icone->setToolTip(ReglesMessagerie::BulleIcone(i));
    icone->setCursor(Qt::PointingHandCursor);
    icone->setMouseTracking(true);
    icone->installEventFilter(this);
    m_icones[i] = icone;
    // A caption starts 300 twips left of its icon but not outside the window: an icon at 200 gives
    // 0, not -100.
    QLabel *legende =
        Shell::Etiquette(this, QString::fromUtf8(legendes[i - 1]), 7, QStringLiteral("#334466"),
                         std::max(0, ReglesMessagerie::GaucheIcone(i) - 300), 585, 1020, 210);
    legende->setObjectName(QStringLiteral("LegendeM%1").arg(i));
    legende->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The word under an icon is part of its button: it answers the pointer as the icon does.
    legende->setToolTip(ReglesMessagerie::BulleIcone(i));
    legende->setCursor(Qt::PointingHandCursor);
    legende->setMouseTracking(true);
    legende->installEventFilter(this);
    m_legendes[i] = legende;
  }

  // "Consultation": the company and contact links with their pictures.
  auto lien = [this](const char *nom, const QString &texte, int haut) {
    QLabel *l = Shell::Etiquette(this, texte, 8, formMessagerie_bleu, 9615, haut, 4300, 240);
    l->setObjectName(QString::fromLatin1(nom));
    l->setCursor(Qt::PointingHandCursor);
    l->setMouseTracking(true);
    l->installEventFilter(this);
    return l;
  };
  m_consulterSoc = lien("ConsulterSoc", QStringLiteral("Consulter la société "), 240);
  m_consulterContact = lien("ConsulterContact", QStringLiteral("Consulter le contact "), 570);
  // Greyed while the sender is no contact of the base (OffrirContact), and while the mail is
  // filed on no company (OffrirSociete).
  for (QLabel *l : {m_consulterContact.data(), m_consulterSoc.data()})
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; } "
                                    "QLabel:disabled { color: #9AA3B5; }")
                         .arg(formMessagerie_bleu));
  // Both links start grey, before a mail is chosen. This also sets NumSocCourant to -1, which
  // ConsulterSoc_Click takes as nothing to open.
  OffrirContact(QString(), QString());
  OffrirSociete(-1);
  auto image = [this](const char *nom, int haut, bool societe) {
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(formMessagerie_bleu));
    g.setBrush(QColor(0xDD, 0xE8, 0xF7));
    if (societe) {
      g.drawRect(QRectF(2.5, 1.5, 9, 12));
      for (int y = 4; y < 12; y += 3) g.drawLine(QPointF(5, y), QPointF(9, y));
    } else {
      g.drawEllipse(QRectF(4.5, 1.5, 5, 5));
      g.drawRoundedRect(QRectF(2.5, 7.5, 9, 6), 3, 3);
    }
    g.end();
    auto *l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(nom));
    l->setPixmap(p);
    l->setGeometry(formMessagerie_pixels(QRect(9240, haut, 300, 240)));
  };
  image("Image2", 240, true);
  image("Image3", 570, false);

  m_boutonZel1 = new BoutonZel(QStringLiteral("Réanalyser PJ candidature"), this);
  m_boutonZel1->setObjectName(QStringLiteral("BoutonZel1"));
  m_boutonZel2 = new BoutonZel(QStringLiteral("Intégrer le mail en candidature"), this);
  m_boutonZel2->setObjectName(QStringLiteral("BoutonZel2"));

  m_modeHTML = new QCheckBox(QStringLiteral("Affichage en HTML"), this);
  m_modeHTML->setObjectName(QStringLiteral("ModeHTML"));
  m_modeHTML->setStyleSheet(
      QStringLiteral("QCheckBox { color: %1; background: transparent; }").arg(formMessagerie_bleu));
  m_modeHTML->resize(m_modeHTML->sizeHint().width(), TwipsEnPixels(255));

  // The folder panel: the orange marker first, so that the labels lie over it.
  m_shape3 = new QFrame(this);
  m_shape3->setObjectName(QStringLiteral("Shape3"));
  m_shape3->setStyleSheet(
      QStringLiteral("QFrame#Shape3 { background: #F9B552; border: 1px solid #E48A12; }"));
  // Slots are folder indexes, 0 to 18. An index that Dossiers() does not list keeps a null slot,
  // so code walking the labels has to test for null.
  m_libDossiers.resize(19);
  m_imagesDossiers.resize(19);
  for (const ReglesMessagerie::Dossier &d : ReglesMessagerie::Dossiers()) {
    const ReglesMessagerie::PlaceDossier place = ReglesMessagerie::PlaceLibelle(d.index);
    QLabel *l = Shell::Etiquette(this, d.libelle, 8, d.titre ? formMessagerie_bleu : "#222222",
                                 place.gauche, place.haut, ReglesMessagerie::LargeurLibelle,
                                 ReglesMessagerie::HauteurLibelle, d.titre);
    l->setObjectName(QStringLiteral("LibDossiers%1").arg(d.index));
    if (!d.titre) l->setCursor(Qt::PointingHandCursor);
    l->setMouseTracking(true);
    l->installEventFilter(this);
    m_libDossiers[d.index] = l;
    auto *img = new QLabel(this);
    img->setObjectName(QStringLiteral("Image1_%1").arg(d.index));
    img->setPixmap(formMessagerie_imageDossier(d.index));
    img->setGeometry(formMessagerie_pixels(QRect(place.gauche - 240, place.haut, 225, 225)));
    m_imagesDossiers[d.index] = img;
  }

  // The users panel.
  auto *shape1 = new QFrame(this);
  shape1->setObjectName(QStringLiteral("Shape1"));
  shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { background: #EAF1FB; }"));
  shape1->setGeometry(formMessagerie_pixels(QRect(75, 6210, 2655, 240)));
  Shell::Etiquette(this, QStringLiteral("Utilisateurs"), 8, formMessagerie_bleu, 120, 6225, 1300,
                   225, true)
      ->setObjectName(QStringLiteral("Label2"));
  m_label5 = Shell::Etiquette(this, QStringLiteral("Tout décocher"), 7.5, formMessagerie_bleu, 1650,
                              6225, 1080, 225);
  m_label5->setObjectName(QStringLiteral("Label5"));
  {
    QFont f = m_label5->font();
    f.setUnderline(true);
    m_label5->setFont(f);
  }
  m_label5->setCursor(Qt::PointingHandCursor);
  m_label5->installEventFilter(this);
  m_listeUtilisateurs = new QListWidget(this);
  m_listeUtilisateurs->setObjectName(QStringLiteral("ListeUtilisateurs"));
  m_listeUtilisateurs->setGeometry(formMessagerie_pixels(QRect(75, 6450, 2655, 900)));
  // A list widget's mouse events go to its viewport, so a filter on the list itself would miss the
  // releases.
  m_listeUtilisateurs->viewport()->installEventFilter(this);

  // The search box above the list, the list and the view in its white frame.
  m_recherche = new QLineEdit(this);
  m_recherche->setObjectName(QStringLiteral("Recherche"));
  m_recherche->setPlaceholderText(QStringLiteral("Rechercher"));
  m_recherche->installEventFilter(this);
  m_loupeCV = new QLabel(this);
  m_loupeCV->setObjectName(QStringLiteral("LoupeCV"));
  m_loupeCV->setPixmap(QPixmap(Plateforme::DossierPartage() + QStringLiteral("/images/Loupe.png"))
                           .scaledToHeight(18, Qt::SmoothTransformation));
  m_loupeCV->setAlignment(Qt::AlignCenter);
  m_loupeCV->setToolTip(QStringLiteral("Rechercher"));
  m_loupeCV->setCursor(Qt::PointingHandCursor);
  m_loupeCV->installEventFilter(this);

  m_listeMails = new PageWeb(this);
  m_listeMails->setObjectName(QStringLiteral("ListeMails"));
  m_cadreBlanc1 = new CadreBlanc(this);
  m_cadreBlanc1->setObjectName(QStringLiteral("CadreBlanc1"));
  m_vue = new PageWeb(this);
  m_vue->setObjectName(QStringLiteral("WebBrowser1"));
  // Until a mail is shown the view is empty, as white as the panel under it: it stays hidden
  // (placed all the same), so that opening the window makes one page view, not two.
  m_vue->hide();

  m_timer1 = new QTimer(this);
  m_timer1->setObjectName(QStringLiteral("Timer1"));

  // The row menu and the settings menu.
  m_menuMessage = new QMenu(this);
  m_menuMessage->setObjectName(QStringLiteral("MenuMessage"));
  QAction *detail = Shell::ActionNommee(m_menuMessage, QStringLiteral("Détail"), "MenuDetail");
  Q_UNUSED(detail);
  QAction *detailHtml =
      Shell::ActionNommee(m_menuMessage, QStringLiteral("Détail en HTML"), "MenuDetailHTML");
  QAction *repondre =
      Shell::ActionNommee(m_menuMessage, QStringLiteral("Répondre"), "MenuRepondre");
  QAction *associer =
      Shell::ActionNommee(m_menuMessage, QStringLiteral("Associer à une société"), "MenuAssocier");
  QAction *reana =
      Shell::ActionNommee(m_menuMessage, QStringLiteral("Réanalyser candidature"), "MenuReanaCand");
  m_menuMessage->addSeparator()->setObjectName(QStringLiteral("TR0"));
  QAction *imprimer =
      Shell::ActionNommee(m_menuMessage, QStringLiteral("Imprimer"), "MenuImprimer");
  QAction *supprimer =
      Shell::ActionNommee(m_menuMessage, QStringLiteral("Supprimer"), "MenuSupprimer");
  QAction *restaurer =
      Shell::ActionNommee(m_menuMessage, QStringLiteral("Restaurer"), "MenuRestaurer");
  QAction *ficheSoc =
      Shell::ActionNommee(m_menuMessage, QStringLiteral("Fiche Société"), "MenuFIcheSoc");

  m_menuParametres = new QMenu(this);
  m_menuParametres->setObjectName(QStringLiteral("MenuParametres"));
  // Section 0 marks a separator; another number is the settings section its entry opens. The
  // number is copied for the slot, which outlives the loop's reference to the item.
  for (const ReglesMessagerie::ItemParametres &item : ReglesMessagerie::MenuParametres()) {
    if (item.section == 0) {
      m_menuParametres->addSeparator()->setObjectName(QString::fromLatin1(item.nom));
      continue;
    }
    QAction *a = Shell::ActionNommee(m_menuParametres, item.libelle, item.nom);
    const int section = item.section;
    connect(a, &QAction::triggered, this, [section] { Ecrans::AfficherParam(section); });
  }

  // What each control does.
  connect(m_listeMails, &PageWeb::Marqueur, this, &FormMessagerie::ListeMails_Marqueur);
  connect(m_vue, &PageWeb::Marqueur, this, &FormMessagerie::WebBrowser1_Marqueur);
  // clicked is emitted for the user's action and not for a setChecked() made by code.
  connect(m_modeHTML, &QCheckBox::clicked, this, [this] { ModeHTML_MouseUp(); });
  connect(m_boutonZel1, &BoutonZel::Click, this, &FormMessagerie::MenuReanaCand_Click);
  connect(m_boutonZel2, &BoutonZel::Click, this, &FormMessagerie::BoutonZel2_Click);
  connect(reana, &QAction::triggered, this, &FormMessagerie::MenuReanaCand_Click);
  connect(detailHtml, &QAction::triggered, this, &FormMessagerie::MenuDetailHTML_Click);
  connect(repondre, &QAction::triggered, this, [this] { PreparerReponse(false); });
  connect(associer, &QAction::triggered, this, &FormMessagerie::MenuAssocier_Click);
  connect(imprimer, &QAction::triggered, this, &FormMessagerie::ImprimerMessage);
  connect(supprimer, &QAction::triggered, this, &FormMessagerie::MenuSupprimer_Click);
  connect(restaurer, &QAction::triggered, this, &FormMessagerie::MenuRestaurer_Click);
  connect(ficheSoc, &QAction::triggered, this, &FormMessagerie::MenuFIcheSoc_Click);
  // currentRowChanged also fires when code sets the row, and RemplirUtilisateurs() counts on that
  // to load the first list.
  connect(m_listeUtilisateurs, &QListWidget::currentRowChanged, this,
          [this] { ListeUtilisateurs_Click(); });
  connect(m_timer1, &QTimer::timeout, this, &FormMessagerie::Timer1_Timer);

  // The marker and the view lie under what covers them.
  m_shape3->lower();
  m_shape5->lower();
  m_cadreBlanc1->stackUnder(m_vue);
}

void FormMessagerie::InitListe() {
  ChargerListe(m_etat.DossierCourant);
}

// Lists a folder without moving the marker or clearing the search box, as LibDossiers_Click does.
void FormMessagerie::AfficherVue(int dossier) {
  ChargerListe(dossier);
}

// Clears the search, moves the marker, then loads the folder; a group's title has no list to load.
// DossierCourant is set here only after ChargerListe() returns, so that call needs the folder as
// its argument. Past the first test there is no early return, which keeps the wait cursor
// balanced.
void FormMessagerie::LibDossiers_Click(int index) {
  if (index < 0 || index >= m_libDossiers.size() || !m_libDossiers.at(index)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_recherche->clear();
  QLabel *l = m_libDossiers.at(index);
  m_shape3->move(l->x() - 2, l->y());
  if (!ReglesMessagerie::EstTitre(index)) ChargerListe(index);
  m_etat.DossierCourant = index;
  QApplication::restoreOverrideCursor();
}

void FormMessagerie::Form_Load() {
  // 1. The candidate buttons wait for a mail of folder 1.
  m_boutonZel1->hide();
  // The buttons are hidden before Form_Resize() runs, because the layout takes boutonsCandidat
  // from the first one's state.
  m_boutonZel2->hide();
  m_etat.ChoixUtilisateurs = false;

  // 2. Over the main window, centred, a little smaller.
  if (QWidget *p = Systeme::FenetrePrincipale(); p && p != this) {
    // PlacementInitial() works on outer measures in twips, so the main window's frame is converted
    // first and the borders are taken off the result: a place 12000 wide gives a client area of
    // 11880.
    const QRect cadre = p->frameGeometry();
    const QRect place = ReglesMessagerie::PlacementInitial(
        QRect(Systeme::PixelsEnTwips(cadre.left()), Systeme::PixelsEnTwips(cadre.top()),
              Systeme::PixelsEnTwips(cadre.width()), Systeme::PixelsEnTwips(cadre.height())));
    setGeometry(TwipsEnPixels(place.left()), TwipsEnPixels(place.top()),
                TwipsEnPixels(place.width() - formMessagerie_bordLargeur),
                TwipsEnPixels(place.height() - formMessagerie_bordHauteur));
  } else {
    resize(TwipsEnPixels(ReglesMessagerie::LargeurConception),
           TwipsEnPixels(ReglesMessagerie::HauteurConception));
  }

  // 3. Folder 1, the layout, empty pages.
  m_etat.DossierCourant = 1;
  // The marker is put on folder 1 by hand; LibDossiers_Click would load the list here, and filling
  // the users would load it once more.
  m_shape3->setGeometry(m_libDossiers.at(1)->x() - 2, m_libDossiers.at(1)->y(),
                        TwipsEnPixels(ReglesMessagerie::LargeurLibelle),
                        TwipsEnPixels(ReglesMessagerie::HauteurLibelle));
  // Called directly, since Qt may hold back the resize event of a window not yet shown.
  Form_Resize();
  m_etat.RafraichissementAuto = false;
  m_listeMails->Vider();
  m_vue->Vider();

  // 4. The icons at rest.
  for (int i = 1; i <= ReglesMessagerie::NbIcones; ++i) {
    const QPixmap image = formMessagerie_imageIcone(i, false);
    // A missing picture leaves the icon's number as text, so the button can still be recognised
    // and used.
    if (image.isNull())
      m_icones[i]->setText(QString::number(i));
    else
      m_icones[i]->setPixmap(image);
  }

  // 5 to 10. The users list: filled, the current user made current (which lists folder 1),
  // then greyed.
  RemplirUtilisateurs();

  // 11.
  reanalPJ = false;
  m_boutonZel1->setLibelle(QStringLiteral("Réanalyser PJ candidature"));
  m_boutonZel2->setLibelle(QStringLiteral("Intégrer le mail en candidature"));
}

// Refills the list silently, then sets the current row so that one list is loaded.
// UtilisateursCharges holds back ListeUtilisateurs_Click(), and the blocker holds back the signals
// while rows are removed and added; otherwise a load could start on a half-filled list. The
// control is enabled for the filling and disabled at the end.
void FormMessagerie::RemplirUtilisateurs() {
  const Principale &p = principale();
  m_etat.UtilisateursCharges = false;
  m_listeUtilisateurs->setEnabled(true);
  {
    const QSignalBlocker bloque(m_listeUtilisateurs);
    m_listeUtilisateurs->clear();
    // Of his colleagues, a user restricted to his service reads only the names of those it
    // sees; the firm's entry and the program's own account stay.
    const QString firme = Parametres::Valeur(QStringLiteral("RaisonSociale"));
    QStringList noms = Fonctionnel::RelireUtilisateurs();
    const QStringList lisibles = Visibilite::UtilisateursVisibles(noms);
    // With A, B, the firm and Systeme in noms and only A visible, B goes and the other three stay.
    noms.removeIf([&](const QString &u) {
      return !lisibles.contains(u) && u != firme && u != QLatin1String("Systeme");
    });
    const auto entrees =
        ReglesMessagerie::ListeUtilisateurs(noms, p.Utilisateur, firme, Fonctionnel::Droit(12));
    for (const ReglesMessagerie::EntreeUtilisateur &e : entrees) {
      // The stored name ("Systeme") is what the lists filter on; the user reads it in French.
      auto *item = new QListWidgetItem(Evenement::AuteurAffiche(e.texte), m_listeUtilisateurs);
      // Displayed and stored names can differ, so the stored one travels in its own role; the
      // search for the current user below compares that one.
      item->setData(kRoleNomStocke, e.texte);
      item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      item->setCheckState(e.coche ? Qt::Checked : Qt::Unchecked);
    }
    // With no current row, choosing a row later is a change, even for row 0, and so emits the
    // signal.
    m_listeUtilisateurs->setCurrentRow(-1);
  }
  m_etat.UtilisateursCharges = true;
  int courant = -1;
  for (int i = 0; i < m_listeUtilisateurs->count(); ++i)
    if (Visibilite::MemeNom(m_listeUtilisateurs->item(i)->data(kRoleNomStocke).toString(),
                            p.Utilisateur)) {
      courant = i;
      break;
    }
  // Either branch loads one list: the row change through its signal, or the direct call when the
  // current user is not among the entries. UtilisateursCharges must be true by now, or neither
  // would load.
  if (courant >= 0)
    m_listeUtilisateurs->setCurrentRow(courant);  // its Click builds the first list
  else
    ListeUtilisateurs_Click();
  m_listeUtilisateurs->setEnabled(false);
}

// The order matters. The pending read is dropped first, so that it does not fill the view again.
// The numbers are cleared before the links, whose tooltip depends on NumMessageCourant. The users
// come last, since refilling them reloads the list under the new rules.
void FormMessagerie::SuivreVisibilite() {
  AbandonnerVue();
  m_etat.NumMessageCourant = 0;
  m_etat.NumEvenementCourant = 0;
  m_mailCourant.reset();
  m_fichiersPJ.clear();
  MasquerCourrier();
  m_vue->Vider();
  OffrirSociete(-1);
  OffrirContact(QString(), QString());
  RemplirUtilisateurs();
}

void FormMessagerie::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  // Protects against a resize arriving before construire() has made the controls that
  // Form_Resize() touches.
  if (m_cadreBlanc1) Form_Resize();
}

// Measures the window, lets Disposer() compute the places, then applies them in pixels. The
// window's size goes in as outer twips: 800 pixels at 15 twips each, plus 120, give a width of
// 12120.
void FormMessagerie::Form_Resize() {
  ReglesMessagerie::Mesures m;
  m.largeur = Systeme::PixelsEnTwips(width()) + formMessagerie_bordLargeur;
  m.hauteur = Systeme::PixelsEnTwips(height()) + formMessagerie_bordHauteur;
  m.vueEnLigne = m_etat.VueEnLigne;
  m.hautUtilisateurs = Systeme::PixelsEnTwips(m_listeUtilisateurs->y());
  m.largeurModeHTML = Systeme::PixelsEnTwips(m_modeHTML->width());
  m.largeurLoupe = 300;
  // isHidden() tells whether the button itself was hidden; isVisible() would be false for it until
  // the window is shown.
  m.boutonsCandidat = !m_boutonZel1->isHidden();
  const ReglesMessagerie::Disposition d = ReglesMessagerie::Disposer(m);
  m_shape5->resize(TwipsEnPixels(d.largeurBandeau), m_shape5->height());
  // A low window can leave a negative height for the users, hence the floor at 0.
  m_listeUtilisateurs->resize(m_listeUtilisateurs->width(),
                              std::max(0, TwipsEnPixels(d.hauteurUtilisateurs)));
  m_listeMails->setGeometry(formMessagerie_pixels(d.listeMails));
  m_cadreBlanc1->setGeometry(formMessagerie_pixels(d.cadreBlanc));
  m_vue->setGeometry(formMessagerie_pixels(d.vue));
  m_modeHTML->move(TwipsEnPixels(d.gaucheModeHTML), TwipsEnPixels(720));
  m_recherche->setGeometry(TwipsEnPixels(d.listeMails.left()), TwipsEnPixels(1080),
                           TwipsEnPixels(d.largeurRecherche), TwipsEnPixels(255));
  m_loupeCV->setGeometry(TwipsEnPixels(d.gaucheLoupe), TwipsEnPixels(1065), TwipsEnPixels(300),
                         TwipsEnPixels(285));
  m_boutonZel1->setGeometry(formMessagerie_pixels(d.bouton1));
  m_boutonZel2->setGeometry(formMessagerie_pixels(d.bouton2));
  // The links end before the buttons: a long name shows whole as far as the room goes.
  for (QLabel *lien : {m_consulterSoc, m_consulterContact})
    lien->resize(TwipsEnPixels(d.largeurLiens), lien->height());
}

// 1 - x switches between 0 and 1 and works for those two values only. The new layout is applied
// before the list is loaded again.
void FormMessagerie::ChangerDisposition() {
  m_etat.VueEnLigne = 1 - m_etat.VueEnLigne;
  Form_Resize();
  ChargerListe(m_etat.DossierCourant);
}

// popup() returns at once and wants screen coordinates, hence mapToGlobal(). The menu opens at the
// left edge of icon 7, 950 twips down.
void FormMessagerie::AfficherMenuParametres() {
  m_menuParametres->popup(
      mapToGlobal(QPoint(TwipsEnPixels(ReglesMessagerie::GaucheIcone(7)), TwipsEnPixels(950))));
}

// IconeAgit() decides whether an icon acts in the current folder, so a new command needs its
// number accepted there as well as a case here.
void FormMessagerie::MenuM_Click(int index) {
  if (!ReglesMessagerie::IconeAgit(index, m_etat.DossierCourant)) return;
  switch (index) {
    case 1:
      PreparerReponse(false);
      break;
    case 2:
      PreparerReponse(true);
      break;
    case 3:
      ImprimerVue();
      break;
    case 4:
      EffacerMessage();
      break;
    case 5:
      LancerProcessus();
      break;
    case 6:
      ChangerDisposition();
      break;
    case 7:
      AfficherMenuParametres();
      break;
    case 8:
      ImporterSocietesOutlook();
      break;
    default:
      break;
  }
}

// Redraws only when the icon changes, because the pictures are read from files and moves arrive in
// quick succession. The previous icon gets its resting picture back before the new one is lit. A
// null picture is not set, so the number Form_Load() put in its place stays.
void FormMessagerie::MenuM_MouseMove(int index) {
  if (index == m_etat.IconeSurvolee) return;
  if (m_etat.IconeSurvolee >= 1 && m_etat.IconeSurvolee <= ReglesMessagerie::NbIcones) {
    const QPixmap repos = formMessagerie_imageIcone(m_etat.IconeSurvolee, false);
    if (!repos.isNull()) m_icones[m_etat.IconeSurvolee]->setPixmap(repos);
  }
  const QPixmap survol = formMessagerie_imageIcone(index, true);
  if (!survol.isNull()) m_icones[index]->setPixmap(survol);
  m_etat.IconeSurvolee = index;
}

// The label under the pointer is underlined and the others are cleared; passing over a title
// changes nothing. A font is set only when it differs, which avoids needless repainting at each
// move.
void FormMessagerie::LibDossiers_MouseMove(int index) {
  if (ReglesMessagerie::EstTitre(index)) return;
  for (int i = 1; i < m_libDossiers.size(); ++i) {
    QLabel *l = m_libDossiers.at(i);
    if (!l) continue;
    QFont f = l->font();
    if (f.underline() != (i == index)) {
      f.setUnderline(i == index);
      l->setFont(f);
    }
  }
}

// 1 stands for the company, 2 for the contact and 0 for neither. A call settles both links, so one
// loses its underline when the other gains it.
void FormMessagerie::SurvolLiens(int lien) {
  for (QLabel *l : {m_consulterSoc.data(), m_consulterContact.data()}) {
    const bool souligne =
        (lien == 1 && l == m_consulterSoc) || (lien == 2 && l == m_consulterContact);
    QFont f = l->font();
    if (f.underline() != souligne) {
      f.setUnderline(souligne);
      l->setFont(f);
    }
  }
}

// trouvee stays false for a number of 0 or less; otherwise RaisonSociale() reports through it.
// NumSocCourant is only cleared here, when there is nothing to offer: a company that was found is
// not stored by this method.
void FormMessagerie::OffrirSociete(qint64 numSoc) {
  bool trouvee = false;
  const QString nom = numSoc > 0 ? VueMessagerie::RaisonSociale(numSoc, &trouvee) : QString();
  if (!trouvee) m_etat.NumSocCourant = -1;
  m_consulterSoc->setText(trouvee ? QStringLiteral("Consulter la société ") + nom
                                  : QStringLiteral("Consulter la société"));
  m_consulterSoc->setEnabled(trouvee);
  // The tooltip explains a grey link only while a mail is current; with none chosen it stays
  // empty.
  m_consulterSoc->setToolTip(
      trouvee || m_etat.NumMessageCourant <= 0
          ? QString()
          : QStringLiteral("Ce message n'est rattaché à aucune société de la base"));
  if (!trouvee) SurvolLiens(0);
}

// The address alone decides, through the same lookup that ConsulterContact_Click makes, so an
// active link and the card agree. nom is only shown. -1 means no contact, hence the test for 0 or
// more.
void FormMessagerie::OffrirContact(const QString &email, const QString &nom) {
  const bool contact = !email.trimmed().isEmpty() && ActionsMessagerie::ContactParEmail(email) >= 0;
  m_consulterContact->setText(contact ? QStringLiteral("Consulter le contact ") + nom
                                      : QStringLiteral("Consulter le contact"));
  m_consulterContact->setEnabled(contact);
  m_consulterContact->setToolTip(
      contact || email.trimmed().isEmpty()
          ? QString()
          : QStringLiteral("L'expéditeur n'est pas un contact de la base"));
  if (!contact) SurvolLiens(0);
}

void FormMessagerie::ListeUtilisateurs_Click() {
  if (m_etat.UtilisateursCharges) ChargerListe(m_etat.DossierCourant);
}

void FormMessagerie::ListeUtilisateurs_MouseUp() {
  m_etat.ChoixUtilisateurs = true;
}

// Loading is held off while the boxes are cleared; then both pages are emptied and no list is
// loaded.
void FormMessagerie::Label5_Click() {
  m_etat.UtilisateursCharges = false;
  for (int i = 0; i < m_listeUtilisateurs->count(); ++i)
    m_listeUtilisateurs->item(i)->setCheckState(Qt::Unchecked);
  m_etat.UtilisateursCharges = true;
  m_listeMails->Vider();
  m_vue->Vider();
}

void FormMessagerie::LoupeCV_Click() {
  ChargerListe(m_etat.DossierCourant);
}

// Returning true ends the event here, while false lets the control have it. An icon and its
// caption answer alike. The users list is tested before the button is, so a release of another
// button than the left one counts there too.
bool FormMessagerie::eventFilter(QObject *objet, QEvent *e) {
  const QEvent::Type type = e->type();
  if (type == QEvent::MouseMove) {
    for (int i = 1; i < m_icones.size(); ++i)
      if (objet == m_icones.at(i) || objet == m_legendes.at(i)) {
        MenuM_MouseMove(i);
        return false;
      }
    const int dossier = m_libDossiers.indexOf(qobject_cast<QLabel *>(objet));
    if (dossier >= 0) {
      LibDossiers_MouseMove(dossier);
      SurvolLiens(0);
      return false;
    }
    // The links keep their move: the window's own would take their underline away.
    if (objet == m_consulterSoc) {
      SurvolLiens(1);
      return true;
    }
    if (objet == m_consulterContact) {
      SurvolLiens(2);
      return true;
    }
    if (objet == m_shape5) SurvolLiens(0);
    return false;
  }
  if (type == QEvent::MouseButtonRelease) {
    auto *souris = static_cast<QMouseEvent *>(e);
    if (objet == m_listeUtilisateurs->viewport()) {
      ListeUtilisateurs_MouseUp();
      return false;
    }
    if (souris->button() != Qt::LeftButton) return false;
    auto *cible = qobject_cast<QWidget *>(objet);
    // Qt keeps sending mouse events to the control that was pressed, so a release dragged outside
    // it still arrives here. It is not taken as a click, as with an ordinary button.
    if (!cible || !cible->rect().contains(souris->position().toPoint())) return false;
    for (int i = 1; i < m_icones.size(); ++i)
      if (objet == m_icones.at(i) || objet == m_legendes.at(i)) {
        MenuM_Click(i);
        return true;
      }
    const int dossier = m_libDossiers.indexOf(qobject_cast<QLabel *>(objet));
    if (dossier >= 0) {
      LibDossiers_Click(dossier);
      return true;
    }
    if (objet == m_consulterSoc) {
      ConsulterSoc_Click();
      return true;
    }
    if (objet == m_consulterContact) {
      ConsulterContact_Click();
      return true;
    }
    if (objet == m_label5) {
      Label5_Click();
      return true;
    }
    if (objet == m_loupeCV) {
      LoupeCV_Click();
      return true;
    }
    return false;
  }
  // Handled at release, when the key pressed has already changed the text; returning false still
  // lets the search box see the event.
  if (type == QEvent::KeyRelease && objet == m_recherche) {
    Recherche_KeyUp(static_cast<QKeyEvent *>(e)->key());
    return false;
  }
  return QWidget::eventFilter(objet, e);
}

// The timer stops first, so that it does not fire for a window being closed. Unloading is left for
// later because this handler still runs on the window concerned, and it is asked for only when the
// close was accepted.
void FormMessagerie::closeEvent(QCloseEvent *e) {
  m_timer1->stop();
  QWidget::closeEvent(e);
  if (e->isAccepted()) Ecrans::DechargerPlusTard(Nom(), this);
}

void FormMessagerie::mouseMoveEvent(QMouseEvent *e) {
  SurvolLiens(0);
  QWidget::mouseMoveEvent(e);
}
