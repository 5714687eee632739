/*
 * Builds and runs the card of one offer. The constructor places the widgets by hand in twips and
 * registers fields and labels by name, so that fiche() can gather the card into one map and
 * afficherFiche() can write a map back. AfficherAO fills the card from the base, then takes a
 * snapshot and a starting state: changes are judged against the first, and the save is handed the
 * second, so EnregistrerAO renews both after a write. A timer analyses the full text once typing
 * pauses, and closing goes through Form_Unload, which can keep the card open.
 */
#include "offers/formao.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSet>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "common/remise.h"
#include "cvanalysis/modtamsrow.h"
#include "data/droits.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/impression.h"
#include "offers/analyseao.h"
#include "offers/cadreao.h"
#include "offers/formselectsoc.h"
#include "offers/liens.h"
#include "offers/listesao.h"
#include "offers/piecesao.h"
#include "ui/boiteconflit.h"
#include "ui/controles.h"
#include "ui/pageweb.h"

namespace {

// Places in this file are written in twips and converted at the last moment; widget geometry read
// back from Qt is in pixels and must go through tw() before it is compared with a design constant.
int pxFormAO(int twips) {
  return Systeme::TwipsEnPixels(twips);
}
int tw(int pixels) {
  return Systeme::PixelsEnTwips(pixels);
}

const QString kBleu = QStringLiteral("#1F3F8F");

// Design places (twips) of the parts the layout rule moves or reads.
constexpr int kLargeur = 14700, kHauteur = 10500;
// The heights fit together: the text frame starts at 2900 and is kHauteur - 3500 = 7000 high, so
// it ends at 9900, where the 600 high button bar begins (10500 - 600). The bottom row ends there
// too: 6800 + (10500 - 7400) = 9900. Changing one of these values means changing the 3500 and 7400
// used in the constructor and in disposer().
constexpr int kHautCadreBlanc = 2900, kGaucheCadreBlanc = 7500, kLargeurCadreBlanc = 3500;
// The two tops of the full text. At 3255 it covers the Internet notice and the link; at 3705 it
// starts just under the link, which ends at 3255 + 210 + 230 = 3695.
constexpr int kHautTexte = 3255, kHautTexteWeb = 3705;
constexpr int kGaucheListeCandidats = 11100;
constexpr int kHautBas = 6800;  // documents and remarks
constexpr int kHauteurFrame1 = 600;
constexpr int kGaucheStrip = 4740, kHautStrip = 560;

}  // namespace

// Creation order matters here: the buttons must exist before boutonsOffre(), the fields before the
// connections that look them up by name, and all that disposer() moves before the final call to
// it.
FormAO::FormAO(QWidget *parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FormAO"));
  setWindowTitle(QStringLiteral(" Poste à pourvoir"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(224, 234, 255));
  setPalette(pal);
  setFont(QFont(QStringLiteral("Arial"), 8));
  resize(pxFormAO(kLargeur), pxFormAO(kHauteur));

  Fonction = new QLineEdit(this);
  Fonction->setObjectName(QStringLiteral("Fonction"));
  Fonction->setPlaceholderText(QStringLiteral("Intitulé du poste"));
  QFont ft = Fonction->font();
  ft.setPointSizeF(13);
  ft.setBold(true);
  Fonction->setFont(ft);
  placer(Fonction, 150, 80, 14400, 420);
  m_champs.insert(QStringLiteral("Fonction"), Fonction);

  // Age strip: consultation to realisation, the marker moves a day every 20 twips. The
  // captions stand above the row the marker travels in, so that it never covers them.
  for (QLabel *l : {legende(QStringLiteral("Consultation"), kGaucheStrip, kHautStrip - 60, 1500),
                    legende(QStringLiteral("Réalisation"), kGaucheListeCandidats - 1300,
                            kHautStrip - 60, 1200)}) {
    // Both captions come out of the same loop, so the object name is chosen from the caption text;
    // rewording "Consultation" here without the test would give both labels the same name.
    l->setObjectName(l->text() == QLatin1String("Consultation")
                         ? QStringLiteral("LegendeConsultation")
                         : QStringLiteral("LegendeRealisation"));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->resize(l->width(), pxFormAO(180));
  }
  auto *barre = new QFrame(this);
  barre->setObjectName(QStringLiteral("BarreAge"));
  barre->setStyleSheet(QStringLiteral(
      "background: qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #7FB0FF,stop:1 #FF9F5F);"));
  // The bar runs from 4740 to 11100 - 300 = 10800, which leaves a gap of 300 before the candidate
  // list.
  placer(barre, kGaucheStrip, kHautStrip + 270, kGaucheListeCandidats - 300 - kGaucheStrip, 45);
  Image3 = new QLabel(QStringLiteral("▼"), this);
  Image3->setObjectName(QStringLiteral("Image3"));
  Image3->setStyleSheet(QStringLiteral("color:#C04000;"));
  QFont petite = Image3->font();
  petite.setPointSizeF(8);
  Image3->setFont(petite);
  Image3->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  placer(Image3, kGaucheStrip, kHautStrip + 120, 180, 150);

  // Column of the offer's references and dates.
  int h = 900;
  const int pas = 330;
  for (const auto &[nom, texte] : {std::pair{"ReferenceAO", "Référence"},
                                   {"DateCreation", "Début de consultation"},
                                   {"DateLimite", "Fin de consultation"},
                                   {"DateDebut", "Début de mission"},
                                   {"DateFin", "Fin de mission"},
                                   {"Duree", "Durée         (en mois)"}}) {
    // The caption takes 1750 twips and the box starts right after it, at 150 + 1750 = 1900. Rows
    // are 330 apart for boxes 285 high, so 45 twips stay free between them.
    ajouterChamp(QString::fromLatin1(nom), QString::fromUtf8(texte), 150, h, 1750, 1700);
    h += pas;
  }

  // Column of the request, the contract and the post; the pick-list fields stand here. The
  // four terms of the contract stand together under their one heading.
  const int gB = 3750, lB = 1650, wB = 1800;
  // Each `h += pas` moves down a row inside the call itself, so the order of the calls is the
  // order on screen. A heading uses up a row and sits 60 lower in it: Utilisateur is at 1560, the
  // contract heading at 1890 + 60 = 1950, TypeContrat at 2220.
  h = 900;
  ajouterChamp(QStringLiteral("TypeAO"), QStringLiteral("Type de demande"), gB, h, lB, wB);
  ajouterChamp(QStringLiteral("EtatAO"), QStringLiteral("Etat de la demande"), gB, h += pas, lB,
               wB);
  ajouterChamp(QStringLiteral("Utilisateur"), QStringLiteral("Utilisateur/Service"), gB, h += pas,
               lB, wB);
  legende(QStringLiteral("Informations contractuelles"), gB, (h += pas) + 60, 3300, true);
  ajouterChamp(QStringLiteral("TypeContrat"), QStringLiteral("Type de contrat"), gB, h += pas, lB,
               wB);
  ajouterChamp(QStringLiteral("Tarif"), QStringLiteral("Tarif ou salaire"), gB, h += pas, lB, wB);
  ajouterChamp(QStringLiteral("Lieu"), QStringLiteral("Lieu d'exécution"), gB, h += pas, lB, wB);
  ajouterChamp(QStringLiteral("Horaires"), QStringLiteral("Horaires"), gB, h += pas, lB, wB);
  legende(QStringLiteral("Description du poste"), gB, (h += pas) + 60, 3300, true);
  ajouterChamp(QStringLiteral("NiveauEtude"), QStringLiteral("Niveau d'étude"), gB, h += pas, lB,
               wB);
  ajouterChamp(QStringLiteral("DomaineAO"), QStringLiteral("Domaine"), gB, h += pas, lB, wB);
  ajouterChamp(QStringLiteral("Diplome"), QStringLiteral("Diplôme"), gB, h += pas, lB, wB + 150);
  ajouterChamp(QStringLiteral("Competences"), QStringLiteral("Compétences"), gB, h += pas, lB,
               wB + 150);
  ajouterChamp(QStringLiteral("Langues"), QStringLiteral("Langues"), gB, h += pas, lB, wB + 150);
  // The three numbers are kept as hidden fields so that fiche() and afficherFiche() carry them
  // like the visible ones. An empty Num means an offer not yet created, which the save, close,
  // delete and attachment handlers test.
  for (const char *cache : {"Num", "NumSoc", "NumContact"}) {
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(cache));
    e->hide();
    m_champs.insert(QString::fromLatin1(cache), e);
  }

  ImageListe = new QLabel(QStringLiteral("▾"), this);
  ImageListe->setObjectName(QStringLiteral("ImageListe"));
  ImageListe->setAlignment(Qt::AlignCenter);
  ImageListe->setStyleSheet(QStringLiteral("background:#D8E4FF;border:1px solid #7F9FDF;"));
  ImageListe->setCursor(Qt::PointingHandCursor);
  // The arrow starts at the right edge of the TypeAO box; champRecoitFocus() later moves it down
  // the column, changing its height on the card but not its left place.
  placer(ImageListe, gB + lB + wB, champ(QStringLiteral("TypeAO"))->y() * 15 + 15, 150, 180);
  ImageListe->installEventFilter(this);
  ListeValeurs = new QListWidget(this);
  ListeValeurs->setObjectName(QStringLiteral("ListeValeurs"));
  placer(ListeValeurs, gB + lB, 1200, wB + 150, 1200);
  ListeValeurs->hide();
  connect(ListeValeurs, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *it) { ListeValeurs_Click(ListeValeurs->row(it)); });

  // Client company and interlocutor.
  const int gC = kGaucheCadreBlanc;
  legende(QStringLiteral("Emetteur, interlocuteur"), gC, 900, 3000, true);
  int hc = 1180;
  for (const char *nom :
       {"RaisonSociale", "Adresse1", "CP", "Ville", "NomContact", "Telephone", "Email"}) {
    auto *l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(nom));
    m_libelles.insert(QString::fromLatin1(nom), l);
    if (QLatin1String(nom) == QLatin1String("CP")) {
      // The postcode skips the `hc += 250` at the end of the loop, so the town lands on the same
      // row: Adresse1 at 1430, CP and Ville both at 1680, NomContact at 1930.
      placer(l, gC, hc, 700, 250);
      continue;  // the town stands beside the postcode
    }
    if (QLatin1String(nom) == QLatin1String("Ville")) {
      placer(l, gC + 750, hc, kLargeurCadreBlanc - 750, 250);
    } else {
      // The company name gives up 400 twips for the "..." button: it ends at 3100 within the
      // column, and the button, 330 wide, begins at 3500 - 330 = 3170.
      placer(l, gC, hc,
             kLargeurCadreBlanc - (QLatin1String(nom) == QLatin1String("RaisonSociale") ? 400 : 0),
             250);
    }
    hc += 250;
  }
  // A name longer than its place (a long company name, an interlocutor with his function) is
  // cut with "…" and shown whole in the tooltip.
  for (QLabel *l : std::as_const(m_libelles)) Shell::Abregeable(l);
  libelle(QStringLiteral("RaisonSociale"))
      ->setStyleSheet(QStringLiteral("color:%1;font-weight:bold;").arg(kBleu));
  libelle(QStringLiteral("RaisonSociale"))->setCursor(Qt::PointingHandCursor);
  // QLabel has no click signal, so the labels that act as buttons or links send their events to
  // eventFilter(), which calls the matching handler. A new clickable label needs both this call
  // and a branch there.
  libelle(QStringLiteral("RaisonSociale"))->installEventFilter(this);
  Image4 = new QLabel(QStringLiteral("..."), this);
  Image4->setObjectName(QStringLiteral("Image4"));
  Image4->setToolTip(QStringLiteral("Choisir la société et l'interlocuteur"));
  Image4->setCursor(Qt::PointingHandCursor);
  Image4->setAlignment(Qt::AlignCenter);
  Image4->setStyleSheet(QStringLiteral("background:#FFFFFF;border:1px solid #7F9FDF;"));
  placer(Image4, gC + kLargeurCadreBlanc - 330, 1150, 330, 300);
  Image4->installEventFilter(this);

  // The full text of the offer.
  CadreBlanc1 = new QFrame(this);
  CadreBlanc1->setObjectName(QStringLiteral("CadreBlanc1"));
  CadreBlanc1->setStyleSheet(QStringLiteral(
      "QFrame#CadreBlanc1{background:white;border:1px solid #7F9FDF;border-radius:6px;}"));
  placer(CadreBlanc1, gC, kHautCadreBlanc, kLargeurCadreBlanc, kHauteur - 3500);
  legende(QStringLiteral("Texte initial - Texte descriptif complet"), gC + 60, kHautCadreBlanc + 60,
          kLargeurCadreBlanc - 120, true);
  Label2 = legende(QStringLiteral("Offre de poste provenant d'Internet."), gC + 60, kHautTexte,
                   kLargeurCadreBlanc - 120);
  LienAdrUrl = new QLabel(this);
  LienAdrUrl->setObjectName(QStringLiteral("LienAdrUrl"));
  LienAdrUrl->setStyleSheet(QStringLiteral("color:blue;text-decoration:underline;"));
  LienAdrUrl->setCursor(Qt::PointingHandCursor);
  LienAdrUrl->installEventFilter(this);
  placer(LienAdrUrl, gC + 60, kHautTexte + 210, kLargeurCadreBlanc - 120, 230);
  TexteOriginal = new QPlainTextEdit(this);
  TexteOriginal->setObjectName(QStringLiteral("TexteOriginal"));
  TexteOriginal->setStyleSheet(QStringLiteral("QPlainTextEdit{border:none;background:white;}"));
  // The text box is a child of the window and not of the white frame, so moving or resizing the
  // frame does not carry it along: disposer() and Remarques_Change() place it themselves. It ends
  // at 3255 + 6600 = 9855, inside the frame's 9900.
  placer(TexteOriginal, gC + 60, kHautTexte, kLargeurCadreBlanc - 120, kHauteur - 3500 - 400);

  Frame2 = new QFrame(this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  Frame2->setStyleSheet(QStringLiteral(
      "QFrame#Frame2{background:#FFF6E0;border:1px solid #E0A040;border-radius:6px;}"));
  placer(Frame2, gC + 300, 4800, kLargeurCadreBlanc - 600, 900);
  auto *label4 = new QLabel(QStringLiteral("Faire un copier du descriptif du poste puis"), Frame2);
  label4->setObjectName(QStringLiteral("Label4"));
  label4->setAlignment(Qt::AlignCenter);
  label4->setWordWrap(true);
  Label3 = new QLabel(QStringLiteral("Cliquer ici pour coller"), Frame2);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setAlignment(Qt::AlignCenter);
  Label3->setStyleSheet(QStringLiteral("color:blue;text-decoration:underline;font-weight:bold;"));
  Label3->setCursor(Qt::PointingHandCursor);
  Label3->installEventFilter(this);
  // The hint wraps within the frame (a centred line wider than it lost both its ends), and
  // the frame grows to hold it.
  const int marge = pxFormAO(90);
  const int largeurTexte = Frame2->width() - 2 * marge;
  // The wrapped height depends on the font in use, so it is measured for the actual width, and the
  // link and the frame are then placed from it.
  const int hauteur4 = label4->heightForWidth(largeurTexte);
  label4->setGeometry(marge, pxFormAO(120), largeurTexte, hauteur4);
  const int haut3 = label4->geometry().bottom() + pxFormAO(60);
  Label3->setGeometry(marge, haut3, largeurTexte,
                      std::max(pxFormAO(300), Label3->sizeHint().height()));
  Frame2->resize(Frame2->width(),
                 std::max(Frame2->height(), Label3->geometry().bottom() + pxFormAO(120)));
  Frame2->hide();

  // Candidates, remarks and documents.
  legende(QStringLiteral("Sélection des candidats"), kGaucheListeCandidats, 900, 3000, true);
  ListeCandidats = new QTreeWidget(this);
  ListeCandidats->setObjectName(QStringLiteral("ListeCandidats"));
  ListeCandidats->setHeaderHidden(true);
  placer(ListeCandidats, kGaucheListeCandidats, 1180, kLargeur - kGaucheListeCandidats - 150,
         kHautBas - 400 - 1180);
  // The caption is kept in a member because Remarques_Change() rewords it when the remarks hold a
  // web address.
  LibelleRemarques =
      legende(QStringLiteral("Remarques"), kGaucheListeCandidats, kHautBas - 300, 3000, true);
  Remarques = new QPlainTextEdit(this);
  Remarques->setObjectName(QStringLiteral("Remarques"));
  placer(Remarques, kGaucheListeCandidats, kHautBas, kLargeur - kGaucheListeCandidats - 150,
         kHauteur - 7400);
  legende(QStringLiteral("Documents joints"), 150, kHautBas - 300, 3000, true);
  AjouterPJ = new QLabel(QStringLiteral("Ajouter"), this);
  AjouterPJ->setObjectName(QStringLiteral("AjouterPJ"));
  AjouterPJ->setStyleSheet(QStringLiteral("color:blue;text-decoration:underline;"));
  AjouterPJ->setCursor(Qt::PointingHandCursor);
  placer(AjouterPJ, 6600, kHautBas - 300, 700, 250);
  AjouterPJ->installEventFilter(this);
  WebBrowser1 = new PageWeb(this);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  placer(WebBrowser1, 150, kHautBas, 7200, kHauteur - 7400);
  // The page gives the marker without its "#"; it is put back here because the handler expects the
  // link in that form.
  connect(WebBrowser1, &PageWeb::Marqueur, this,
          [this](const QString &m) { WebBrowser1_Marqueur(QStringLiteral("#") + m); });

  // Button bar.
  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setStyleSheet(QStringLiteral("QFrame#Frame1{background:#C8D8F8;}"));
  placer(Frame1, 0, kHauteur - kHauteurFrame1, kLargeur, kHauteurFrame1);
  int gb = 150;
  // Creates a button, stores it in the member passed by reference and moves `gb` past it with a
  // gap of 120: the first button is at 150, the second at 150 + 1700 + 120 = 1970. A hidden button
  // keeps its place, so the others do not shift.
  auto bouton = [this, &gb](BoutonZel *&b, const char *nom, const QString &texte, int largeur) {
    b = new BoutonZel(texte, Frame1);
    b->setObjectName(QString::fromLatin1(nom));
    b->setGeometry(pxFormAO(gb), pxFormAO(90), pxFormAO(largeur), pxFormAO(420));
    gb += largeur + 120;
  };
  bouton(RechercheCV, "RechercheCV", QStringLiteral("Rechercher"), 1700);
  bouton(Publier, "Publier", QStringLiteral("Publier"), 1500);
  bouton(Imprimer, "Imprimer", QStringLiteral("Imprimer"), 1500);
  bouton(BoutonZel2, "BoutonZel2", QStringLiteral("Fermer"), 1500);
  bouton(Supprimer, "Supprimer", QStringLiteral("Supprimer"), 1500);
  bouton(Repondre, "Repondre", QStringLiteral("Répondre"), 1500);
  bouton(BoutonZel1, "BoutonZel1", QStringLiteral("Sauvegarder les modifications"), 3300);
  connect(BoutonZel1, &BoutonZel::Click, this, &FormAO::BoutonZel1_Click);
  connect(BoutonZel2, &BoutonZel::Click, this, &FormAO::BoutonZel2_Click);
  connect(Supprimer, &BoutonZel::Click, this, &FormAO::Supprimer_Click);
  connect(Publier, &BoutonZel::Click, this, &FormAO::Publier_Click);
  connect(Imprimer, &BoutonZel::Click, this, &FormAO::Imprimer_Click);
  connect(RechercheCV, &BoutonZel::Click, this, &FormAO::RechercheCV_Click);
  connect(Repondre, &BoutonZel::Click, this, &FormAO::Repondre_Click);
  construireArbreCandidats();
  // The buttons that act on a stored offer stay hidden until AfficherAO() has loaded one or a save
  // has created it.
  boutonsOffre(false);

  // Change handlers.
  connect(champ(QStringLiteral("DateCreation")), &QLineEdit::textChanged, this,
          &FormAO::DateCreation_Change);
  // An emptied field is left alone while it has the focus, and leaving it changes no text, so no
  // textChanged would come to put today's date back; editingFinished gives the handler that second
  // chance.
  connect(champ(QStringLiteral("DateCreation")), &QLineEdit::editingFinished, this, [this] {
    if (champ(QStringLiteral("DateCreation"))->text().trimmed().isEmpty()) DateCreation_Change();
  });
  connect(Remarques, &QPlainTextEdit::textChanged, this, &FormAO::Remarques_Change);
  // These three use textEdited, which setText() does not emit. The duration and the end date are
  // computed from each other, and with textChanged each result would start the opposite
  // calculation. The price is that values set by code trigger nothing, so AfficherAO() calls
  // Duree_KeyUp() itself.
  connect(champ(QStringLiteral("Duree")), &QLineEdit::textEdited, this, &FormAO::Duree_KeyUp);
  connect(champ(QStringLiteral("DateDebut")), &QLineEdit::textEdited, this, &FormAO::Duree_KeyUp);
  connect(champ(QStringLiteral("DateFin")), &QLineEdit::textEdited, this, &FormAO::DateFin_KeyUp);
  connect(champ(QStringLiteral("Diplome")), &QLineEdit::textChanged, this, &FormAO::Diplome_Change);
  connect(TexteOriginal, &QPlainTextEdit::textChanged, this, &FormAO::TexteOriginal_Change);
  for (const QString &n : ListesAO::ChampsServis()) champ(n)->installEventFilter(this);

  // Form_Load: the tool terms when the base holds the candidates.
  m_disponible = ModTamsrow::BaseAvecCV();
  if (m_disponible) m_listeOutils = AnalyseAO::ChargerListeOutils();
  // lower() sends a widget to the very bottom, so the frame must come last: it ends beneath the
  // notice and the link, and those two beneath the text box, which hides them until it is moved
  // down for a web offer.
  Label2->lower();
  LienAdrUrl->lower();
  CadreBlanc1->lower();

  // The file choice is a replaceable function, so callers of the card can supply their own. The
  // argument says whether several files may be picked; a cancelled dialog gives an empty list in
  // both cases.
  choisirFichiers = [this](bool plusieurs) {
    if (plusieurs)
      return QFileDialog::getOpenFileNames(this, QStringLiteral("Sélection d'un fichier"),
                                           QString(), QStringLiteral("Tous les fichiers (*)"));
    const QString f =
        QFileDialog::getOpenFileName(this, QStringLiteral("Sélection d'un fichier"), QString(),
                                     QStringLiteral("tous types de fichiers (*)"));
    return f.isEmpty() ? QStringList() : QStringList{f};
  };

  // Centred on the main window.
  if (QWidget *p = Systeme::FenetrePrincipale()) {
    const QRect r = p->geometry();
    move(r.left() + r.width() / 2 - width() / 2, r.top() + r.height() / 2 - height() / 2);
  }

  // Ticks every 100 ms for as long as the card lives; Timer1_Timer() counts the ticks to find a
  // pause in the typing.
  Timer1 = new QTimer(this);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &FormAO::Timer1_Timer);
  Timer1->start();
  disposer();
}

FormAO::~FormAO() = default;

void FormAO::placer(QWidget *w, int gauche, int haut, int largeur, int hauteur) {
  w->setGeometry(pxFormAO(gauche), pxFormAO(haut), pxFormAO(largeur), pxFormAO(hauteur));
}

// Bold captions are the blue section headings. The label is returned so that a caller can rename,
// align or keep it; the window owns it.
QLabel *FormAO::legende(const QString &texte, int gauche, int haut, int largeur, bool gras) {
  auto *l = new QLabel(texte, this);
  if (gras) l->setStyleSheet(QStringLiteral("color:%1;font-weight:bold;").arg(kBleu));
  placer(l, gauche, haut, largeur, 250);
  return l;
}

// Adds a caption and its box, and registers the box under `nom`: that name is the key by which the
// rest of the card reads and writes the value.
QLineEdit *FormAO::ajouterChamp(const QString &nom, const QString &texte, int gauche, int haut,
                                int largeurLegende, int largeur) {
  legende(texte, gauche, haut + 15, largeurLegende);
  // The caption is stored with its runs of spaces reduced, as it is quoted in the refusal messages
  // of a save: "Durée         (en mois)" becomes "Durée (en mois)".
  m_legendes.insert(nom, texte.simplified());
  auto *e = new QLineEdit(this);
  e->setObjectName(nom);
  placer(e, gauche + largeurLegende, haut, largeur, 285);
  m_champs.insert(nom, e);
  return e;
}

// Save and Close are not in this group: they must work on an offer that has no number yet.
void FormAO::boutonsOffre(bool visibles) {
  for (BoutonZel *b : {Publier, Imprimer, RechercheCV, Repondre, Supprimer})
    b->setVisible(visibles);
}

// Stretches the card to the window size, in twips, using the same margins as the constructor.
// Below the limits it leaves the last layout alone; the height limit keeps H - 7400 above 600 for
// the remarks and the documents. The candidate list follows the remarks in width but keeps its
// height.
void FormAO::disposer() {
  const int H = tw(height()), W = tw(width());
  if (isMinimized() || H <= 8000 || W <= 10000) return;
  Frame1->move(0, pxFormAO(H - kHauteurFrame1));
  Frame1->resize(width(), pxFormAO(kHauteurFrame1));
  CadreBlanc1->resize(CadreBlanc1->width(), pxFormAO(H - 3500));
  // The web layout starts the text 450 lower (3705 against 3255) and takes 450 more off its height
  // (850 against 400), so the lower edge is the same in both modes.
  TexteOriginal->resize(TexteOriginal->width(), pxFormAO(H - 3500 - (m_modeWeb ? 850 : 400)));
  WebBrowser1->resize(WebBrowser1->width(), pxFormAO(H - 7400));
  Remarques->resize(pxFormAO(W - tw(Remarques->x()) - 150), pxFormAO(H - 7400));
  ListeCandidats->resize(Remarques->width(), ListeCandidats->height());
}

void FormAO::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  disposer();
}

void FormAO::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // The message and the hiding wait for the event loop, so that they run after the show has
  // finished and not from within it.
  if (!m_disponible)
    QTimer::singleShot(0, this, [this] {
      Systeme::AfficherMessage(QStringLiteral("Cette fonction n'est pas disponible"));
      hide();
    });
}

// A label may display a name cut with "…", so its own text cannot be used as the value;
// Shell::TexteComplet gives the whole one. An unknown name gives an empty string.
QString FormAO::texteLibelle(const QString &nom) const {
  const QLabel *l = libelle(nom);
  return l ? Shell::TexteComplet(l) : QString();
}

// Gathers what the card holds at this moment, hidden numbers included. It is a copy: changing it
// does nothing on screen until it is passed to afficherFiche().
ModAO::Fiche FormAO::fiche() const {
  ModAO::Fiche f;
  for (auto it = m_champs.cbegin(); it != m_champs.cend(); ++it)
    f.insert(it.key(), it.value()->text());
  for (auto it = m_libelles.cbegin(); it != m_libelles.cend(); ++it)
    f.insert(it.key(), Shell::TexteComplet(it.value()));
  f.insert(QStringLiteral("Remarques"), Remarques->toPlainText());
  f.insert(QStringLiteral("TexteOriginal"), TexteOriginal->toPlainText());
  return f;
}

// Writes the given values to the card. A name missing from `f` leaves its widget as it is, so a
// partial map is fine, and a name without a widget is ignored.
void FormAO::afficherFiche(const ModAO::Fiche &f) {
  // In the columns' order, so that each change handler runs as the fields fill.
  QStringList ordre = ModAO::ChampsInstantane();
  for (auto it = f.cbegin(); it != f.cend(); ++it)
    if (!ordre.contains(it.key())) ordre << it.key();
  for (const QString &nom : ordre) {
    if (!f.contains(nom)) continue;
    const QString v = f.value(nom);
    if (QLineEdit *e = m_champs.value(nom)) {
      // An unchanged value is not written again, which spares the user's cursor position. The two
      // text boxes below are compared for the same reason, and because setPlainText() would fire
      // their change handlers and so restart the wait for the analysis.
      if (e->text() != v) {
        e->setText(v);
        e->setCursorPosition(0);  // a value longer than its box shows its start
      }
    } else if (QLabel *l = m_libelles.value(nom)) {
      l->setText(v);
    } else if (nom == QLatin1String("Remarques")) {
      if (Remarques->toPlainText() != v) Remarques->setPlainText(v);
    } else if (nom == QLatin1String("TexteOriginal")) {
      if (TexteOriginal->toPlainText() != v) TexteOriginal->setPlainText(v);
    }
  }
}

// Goes through afficherFiche() with a map of one entry, so the same change handlers run as on a
// full load.
void FormAO::EcrireChamp(const QString &nom, const QString &valeur) {
  afficherFiche(ModAO::Fiche{{nom, valeur}});
}

QString FormAO::LireChamp(const QString &nom) const {
  return fiche().value(nom);
}

// Invites the user to paste the description of the post and dates the offer today. The frame goes
// away with the first change of the text, whether pasted or typed.
void FormAO::AfficherInvitationColler() {
  Frame2->show();
  Frame2->raise();
  EcrireChamp(QStringLiteral("DateCreation"),
              Horloge::aujourdhui().toString(QStringLiteral("dd/MM/yyyy")));
}

void FormAO::majCaptionMission() {
  ModAO::DefinirOffreCourante(fiche());
}

// Loads an offer into the card. An offer already shown is not read again, so a caller that wants
// fresh values must empty Num first, as EnregistrerAO() does after a conflict.
void FormAO::AfficherAO(int NumAO) {
  m_compteur = 0;
  const QString actuel = champ(QStringLiteral("Num"))->text();
  if (!actuel.isEmpty() && actuel == QString::number(NumAO)) return;
  const QVariantMap ao = ModAO::LireAO(NumAO);
  if (!ModAO::PeutConsulter(ao)) {
    Systeme::AfficherMessage(QStringLiteral("Vous ne pouvez consulter cet appel d'offre"));
    hide();
    return;
  }
  show();
  ModAO::Fiche f = ModAO::FicheDepuisLigne(ao);
  afficherFiche(f);
  majCaptionMission();
  InitListeCandidats();
  // The card is read back here because the change handlers may have adjusted fields while the
  // first values were written; completing the company on the old map would undo that.
  f = fiche();
  ModAO::CompleterSociete(f);
  afficherFiche(f);
  // Marks the loaded text as already analysed; otherwise the timer would analyse it about a second
  // later and could alter the fields of an offer the user has just opened.
  m_dernierTexte = TexteOriginal->toPlainText();
  // The end date is recalculated before the snapshot is taken. Done afterwards, a computed date
  // differing from the stored one would count as a change by the user.
  Duree_KeyUp();
  m_instantane = ModAO::Instantane(fiche());
  // The row as read and the card as shown at that time are handed to the next save, which uses
  // them when the offer has been changed elsewhere meanwhile.
  m_depart = {ao, fiche()};
  AfficherPJ();
  boutonsOffre(true);
  raise();
  activateWindow();
  principale().NumAO = champ(QStringLiteral("Num"))->text();
  ModAO::EcrireJournal(ModAO::Journal::Consultation, champ(QStringLiteral("ReferenceAO"))->text(),
                       Fonction->text());
}

// Rebuilds the page of attached documents and shows it. An offer without a positive number has no
// attachments, so the page is emptied instead.
void FormAO::AfficherPJ() {
  bool ok = false;
  const qint64 num = champ(QStringLiteral("Num"))->text().trimmed().toLongLong(&ok);
  if (!ok || num <= 0) {
    WebBrowser1->Vider();
    return;
  }
  const Systeme::AvisValeur<QString> page = PiecesAO::EcrirePage(num);
  Systeme::Afficher(page.avis);
  WebBrowser1->AfficherFichier(page.valeur);
}

bool FormAO::DetecterModifications() const {
  return ModAO::DetecterModifications(fiche(), m_instantane);
}

// The analysis works on a copy of the card, with the web address as part of its context;
// afficherFiche() then writes back the fields that differ.
void FormAO::AnalyserTexteAO() {
  ModAO::Fiche f = fiche();
  m_texteNormalise =
      AnalyseAO::AnalyserTexteAO(f, AnalyseAO::ContexteCourant(m_listeOutils, LienAdrUrl->text()));
  afficherFiche(f);
}

// Starts the analysis once the text has stood still for ten ticks, about one second.
// TexteOriginal_Change() puts the counter back to zero at each change, so a user who keeps typing
// pushes it back; a text equal to the last one analysed is not counted at all.
void FormAO::Timer1_Timer() {
  if (TexteOriginal->toPlainText() == m_dernierTexte) return;
  ++m_compteur;
  if (m_compteur != 10) return;
  AnalyserTexteAO();
  // Read again after the analysis and not before, so that a text the analysis itself rewrote is
  // not taken for a new one.
  m_dernierTexte = TexteOriginal->toPlainText();
  m_compteur = 0;
}

void FormAO::TexteOriginal_Change() {
  m_compteur = 0;
  Frame2->hide();
}

// Replaces the whole text with the clipboard's. Nothing is analysed here: the change starts the
// timer's count, and the analysis follows about a second later.
void FormAO::Label3_Click() {
  Frame2->hide();
  const QClipboard *cb = QApplication::clipboard();
  TexteOriginal->setPlainText(cb ? cb->text() : QString());
}

void FormAO::DateCreation_Change() {
  QLineEdit *d = champ(QStringLiteral("DateCreation"));
  if (!TraitementChaines::EstDate(d->text())) {
    // While the user types, a date being written is no date yet: it is left as typed (the
    // save refuses one that stays unreadable); an emptied field gets today's date back once
    // the user leaves it.
    if (d->hasFocus()) return;
    // This setText() calls the handler again through textChanged, now with a valid date, and that
    // inner call places the marker; hence the return just after.
    d->setText(Horloge::localeFr().toString(Horloge::aujourdhui(), QStringLiteral("dd/MM/yyyy")));
    return;
  }
  // The position is computed in twips, so the marker's present place is converted first and the
  // result converted back. The left edge of the candidate list is passed as the bound of the
  // strip.
  const int gauche = ModAO::PositionMarqueur(d->text(), Horloge::aujourdhui(), tw(Image3->x()),
                                             kGaucheListeCandidats);
  Image3->move(pxFormAO(gauche), Image3->y());
}

// Remarks that hold a web address turn the card to its web layout: the caption changes, the link
// is filled in and the text moves down to uncover it.
void FormAO::Remarques_Change() {
  const QString r = Remarques->toPlainText();
  const bool web = ModAO::EstOrigineWeb(r);
  if (web) {
    LibelleRemarques->setText(QStringLiteral("Origine de l'annonce"));
    LienAdrUrl->setText(ModAO::AdresseWeb(r));
  } else {
    LibelleRemarques->setText(QStringLiteral("Remarques"));
    LienAdrUrl->clear();
  }
  // The caption and the link above follow each change of the remarks, but the text box is moved
  // only when the mode flips. The mode must be stored, as disposer() needs it to keep the right
  // height at the next resize.
  if (web == m_modeWeb) return;
  m_modeWeb = web;
  const int haut = web ? kHautTexteWeb : kHautTexte;
  TexteOriginal->move(TexteOriginal->x(), pxFormAO(haut));
  TexteOriginal->resize(TexteOriginal->width(), CadreBlanc1->height() - pxFormAO(web ? 850 : 400));
}

// The address comes out of free text, so it is parsed strictly and handed on only when it is http
// or https; an empty text, a malformed one or another scheme such as file: does nothing.
void FormAO::LienAdrUrl_Click() {
  const QUrl url(LienAdrUrl->text().trimmed(), QUrl::StrictMode);
  const QString s = url.scheme().toLower();
  if (!url.isValid() || (s != QLatin1String("http") && s != QLatin1String("https"))) return;
  Remise::RemettreAdresse(url);
}

void FormAO::RaisonSociale_Click() {
  // The search is by exact name, so it needs the full name and not the shortened one the label may
  // display.
  const QString nom = texteLibelle(QStringLiteral("RaisonSociale"));
  if (nom.isEmpty()) return;
  // The company of that name the user may see: the card is tied to it.
  const Filtre lu = Sql::avecCondition(
      QStringLiteral("SELECT Num FROM Societes"),
      Filtre(QStringLiteral("RaisonSociale = ?"), {nom}).et(Visibilite::Societes()),
      QStringLiteral("ORDER BY Num"));
  const QVariant n = Sql::valeur(lu.sql(), lu.valeurs());
  if (!n.isValid() || n.isNull()) return;
  champ(QStringLiteral("NumSoc"))->setText(n.toString());
  Ecrans::Devant(QStringLiteral("FormProspect"));
  Ecrans::AfficherSociete(n.toInt());
  principale().EcranEnCours = QStringLiteral("0");
}

// Runs when the user edits the start date or the duration, and overwrites the end date with the
// computed one, even if that was typed by hand.
void FormAO::Duree_KeyUp() {
  champ(QStringLiteral("DateFin"))
      ->setText(ModAO::CalculerDateFin(champ(QStringLiteral("DateDebut"))->text(),
                                       champ(QStringLiteral("Duree"))->text()));
}

// The reverse calculation: a new end date gives the duration. When no duration can be computed,
// for instance while the date is half typed, the field keeps its value.
void FormAO::DateFin_KeyUp() {
  const auto d = ModAO::CalculerDuree(champ(QStringLiteral("DateDebut"))->text(),
                                      champ(QStringLiteral("DateFin"))->text());
  if (d) champ(QStringLiteral("Duree"))->setText(QString::number(*d));
}

// The rule gets a small map with the two fields it concerns instead of the whole card, and the
// level of study is written back only when the rule reports a change.
void FormAO::Diplome_Change() {
  ModAO::Fiche f{{QStringLiteral("Diplome"), champ(QStringLiteral("Diplome"))->text()},
                 {QStringLiteral("NiveauEtude"), champ(QStringLiteral("NiveauEtude"))->text()}};
  if (AnalyseAO::RegleDiplome(f))
    champ(QStringLiteral("NiveauEtude"))->setText(f.value(QStringLiteral("NiveauEtude")));
}

// Saves the card if it differs from the snapshot. There are four outcomes: a conflict, a value
// refused, a failed write, or success. Only the last sets m_ecrit, so callers clear it beforehand
// and read it afterwards to know whether something was written.
void FormAO::EnregistrerAO() {
  if (!DetecterModifications()) {
    AfficherPJ();
    return;
  }
  // The fields named as the card shows them, for the refusal of a value.
  QMap<QString, QString> libelles = m_legendes;
  // The title has no caption beside it and so no entry in m_legendes; its placeholder serves as
  // its name in messages.
  libelles.insert(QStringLiteral("Fonction"), Fonction->placeholderText());
  ModAO::Fiche f = fiche();
  const ModAO::ResultatEnregistrement r = ModAO::EnregistrerAO(
      f,
      [this](ModAO::Fiche &x) {
        AnalyseAO::AnalyserTexteAO(x,
                                   AnalyseAO::ContexteCourant(m_listeOutils, LienAdrUrl->text()));
      },
      libelles, m_depart,
      BoiteConflit::Question([libelles](const QString &c) { return libelles.value(c); }));
  if (r.conflit) {
    // Nothing was written; the card shows the offer as it stands when the user asked so.
    if (r.rouvrir) {
      const int num = champ(QStringLiteral("Num"))->text().toInt();
      // AfficherAO() returns at once when the number asked for is the one on the card, so Num is
      // emptied to force a new read.
      champ(QStringLiteral("Num"))->clear();
      AfficherAO(num);
    }
    return;
  }
  afficherFiche(f);
  if (r.refuse) {
    Systeme::AfficherMessage(r.erreur);
    // Back on the card, the refused text selected: the user types the value over it.
    if (QLineEdit *e = champ(r.champ)) {
      activateWindow();
      e->setFocus();
      e->selectAll();
    }
    return;
  }
  if (!r.ecrit) {
    if (r.dire)
      Systeme::AfficherMessage(QStringLiteral("Le poste n'a pas pu être enregistré : ") + r.erreur +
                               QLatin1Char('.'));
    return;
  }
  majCaptionMission();
  raise();
  // Remarks that begin with a web address skip the refresh of the offer pane and of the
  // candidates.
  if (!Remarques->toPlainText().startsWith(QLatin1String("http://")) &&
      !Remarques->toPlainText().startsWith(QLatin1String("https://"))) {
    if (CadreAO *volet = CadreAO::instance()) volet->OffreEnregistree();
    InitListeCandidats();
  }
  // The saved card becomes the new point of comparison. This comes after the fields have been
  // written back, so that values set by the save do not count as changes. The stored row comes
  // from the save when it returned one, and is read again otherwise.
  m_instantane = ModAO::Instantane(fiche());
  m_depart = {r.ligne.isEmpty() ? ModAO::LireAO(champ(QStringLiteral("Num"))->text().toLongLong())
                                : r.ligne,
              fiche()};
  for (BoutonZel *b : {Publier, RechercheCV, Repondre, Supprimer}) b->show();
  AfficherPJ();
  m_ecrit = true;
  // Said once the card holds what was saved: while the notice waits, the card has no change
  // left to save (its close asks nothing).
  if (!r.avertissements.isEmpty())
    Systeme::AfficherMessage(r.avertissements.join(QStringLiteral("\r\n")));
}

// The save button. A title is required first; then a changed card is saved, the user is told of a
// creation or an update, and the action is journalled.
void FormAO::BoutonZel1_Click() {
  // A close asked while a message of the save waits is kept for its end (Editions).
  const Editions::Enregistrement enregistrement(this);
  // A title longer than its column is cut by the save's check, which says so.
  if (Fonction->text().isEmpty()) {
    Systeme::AfficherMessage(QStringLiteral("Veuillez saisir une fonction"));
    Fonction->setFocus();
    return;
  }
  if (DetecterModifications()) {
    // Noted before the save, because a created offer receives its number there and could no longer
    // be told from an existing one.
    const bool nouveau = champ(QStringLiteral("Num"))->text().isEmpty();
    m_ecrit = false;
    EnregistrerAO();
    // Refused or failed (the user was told): nothing to journal.
    if (!m_ecrit) return;
    Systeme::AfficherMessage(nouveau ? QStringLiteral("Création effectuée")
                                     : QStringLiteral("Mise à jour effectuée"));
  } else {
    Systeme::AfficherMessage(QStringLiteral("Mise à jour effectuée"));
  }
  ModAO::EcrireJournal(ModAO::Journal::Modification, champ(QStringLiteral("ReferenceAO"))->text(),
                       Fonction->text());
  if (CadreAO *volet = CadreAO::instance()) volet->ChargerUtilisateursAO();
}

// Puts its own question only for a new offer that does not come from the web; in the other cases
// close() leads to closeEvent(), where Form_Unload() settles any pending changes.
void FormAO::BoutonZel2_Click() {
  if (DetecterModifications() && champ(QStringLiteral("Num"))->text().isEmpty() &&
      !ModAO::EstOrigineWeb(Remarques->toPlainText())) {
    if (Systeme::AfficherMessage(QStringLiteral("Souhaitez-vous enregistrer les modifications ?"),
                                 true) == 1 &&
        !EnregistrerEdition())
      return;  // refused or failed: the card stays as typed
  }
  close();
}

// Tells whether closing would lose work. A new offer taken from the web does not count, so it can
// be closed without a question, and neither does a card already being unloaded.
bool FormAO::EditionEnCours() const {
  const bool nouveauWeb = champ(QStringLiteral("Num"))->text().isEmpty() &&
                          ModAO::EstOrigineWeb(Remarques->toPlainText());
  return !m_dechargement && DetecterModifications() && !nouveauWeb;
}

bool FormAO::EnregistrerEdition() {
  m_ecrit = false;
  EnregistrerAO();
  // m_ecrit stays false when there was nothing to save, since EnregistrerAO() then returns early;
  // the second test makes that case a success too.
  return m_ecrit || !DetecterModifications();
}

// Takes the card as it stands for the new snapshot: the typed values stay on screen but no longer
// count as changes, so the close can go on.
void FormAO::AbandonnerEdition() {
  m_instantane = ModAO::Instantane(fiche());
}

QString FormAO::QuestionSortie() const {
  return QStringLiteral("Des modifications ont été apportées. Souhaitez-vous les enregistrer ?");
}

// Returns false to keep the card open. The flag makes a second close pass without asking again,
// and also makes EditionEnCours() false from then on.
bool FormAO::Form_Unload() {
  if (m_dechargement) return true;
  if (!Editions::Conclure(this)) return false;
  m_dechargement = true;
  return true;
}

void FormAO::closeEvent(QCloseEvent *e) {
  if (!Form_Unload()) {
    e->ignore();
    return;
  }
  e->accept();
  // The unloading is put off because the card is still handling its own close event here.
  Ecrans::DechargerPlusTard(QStringLiteral("FormAO"), this);
}

// Checks in order that the offer exists, that the user has the right and that he confirms, then
// deletes. `refus` carries the reason from either the right check or the deletion; a failure that
// leaves it empty gets the general message.
void FormAO::Supprimer_Click() {
  const QString num = champ(QStringLiteral("Num"))->text();
  if (num.isEmpty()) {
    Systeme::AfficherMessage(QStringLiteral("Ce poste n'est pas encore créé"));
    return;
  }
  // No question the answer to which would be refused.
  QString refus;
  if (!Fonctionnel::ExigerDroit(1, &refus)) {
    Systeme::AfficherMessage(refus);
    return;
  }
  if (Systeme::AfficherMessage(QStringLiteral("Confirmez-vous la suppression de ce poste ?"),
                               true) != 1)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok =
      ModAO::SupprimerAO(num.toLongLong(), champ(QStringLiteral("DateCreation"))->text(), &refus);
  // The normal cursor is restored before any message, on success and on failure alike, as the wait
  // cursor would otherwise stay over the dialog.
  QApplication::restoreOverrideCursor();
  if (!ok) {
    Systeme::AfficherMessage(refus.isEmpty() ? QStringLiteral("La suppression du poste a échoué")
                                             : refus);
    return;
  }
  if (CadreAO *volet = CadreAO::instance()) {
    volet->InitListeAO();
    volet->ChargerUtilisateursAO();
  }
  Fonction->clear();
  close();
}

// Brings the arrow level with the field that took the focus, with the same 15 twip offset as in
// the constructor. An open list belongs to another field and is closed, except when the focus goes
// to DomaineAO.
void FormAO::champRecoitFocus(const QString &nom) {
  m_champFocus = nom;
  ImageListe->move(ImageListe->x(), champ(nom)->y() + pxFormAO(15));
  if (nom != QLatin1String("DomaineAO")) ListeValeurs->hide();
}

// Opens or closes the list of values under the arrow. It is emptied and filled again at each
// opening, then sized to the number of values.
void FormAO::ImageListe_Click() {
  ListeValeurs->setVisible(!ListeValeurs->isVisible());
  ListeValeurs->resize(ListeValeurs->width(), pxFormAO(1200));
  if (!ListeValeurs->isVisible()) return;
  ListeValeurs->clear();
  ListeValeurs->move(ListeValeurs->x(), ImageListe->y() + ImageListe->height());
  QList<QPair<QString, int>> hauts;
  for (const QString &n : ListesAO::ChampsServis()) hauts << qMakePair(n, tw(champ(n)->y()));
  // The field is found from the list's top and not from the focus. The arrow stands 15 below the
  // field's top and is 180 high, so the list starts 195 below it: 1095 for TypeAO at 900, still
  // above the next field at 1230.
  m_champListe = ListesAO::ChampServi(tw(ListeValeurs->y()), hauts);
  const QStringList valeurs = ListesAO::Valeurs(m_champListe, ModAO::MonService());
  ListeValeurs->addItems(valeurs);
  ListeValeurs->resize(ListeValeurs->width(),
                       pxFormAO(ListesAO::HauteurListe(int(valeurs.size()))));
  ListeValeurs->raise();
}

// Writes the chosen value into the field found when the list was opened, not the one that has the
// focus now.
void FormAO::ListeValeurs_Click(int ligne) {
  if (!m_champListe.isEmpty() && ligne >= 0 && ligne < ListeValeurs->count())
    if (QLineEdit *e = champ(m_champListe)) e->setText(ListeValeurs->item(ligne)->text());
  ListeValeurs->hide();
}

// A selection screen left open is unloaded first, so that a new one is built instead of showing
// the earlier search.
void FormAO::Image4_Click() {
  if (Ecrans::EstCharge(QStringLiteral("FormSelectSoc")))
    Ecrans::Decharger(QStringLiteral("FormSelectSoc"));
  Ecrans::Devant(QStringLiteral("FormSelectSoc"));
}

// Attachments are filed under the offer's number, so an offer must be saved before it can take
// one. One file is chosen at a time here, unlike the links in the page, which allow several.
void FormAO::AjouterPJ_Click() {
  const QString num = champ(QStringLiteral("Num"))->text().trimmed();
  if (num.isEmpty()) {
    Systeme::AfficherMessage(
        QStringLiteral("Vous devez d'abord valider la créatin pour ajouter une pièce jointe"));
    return;
  }
  const QStringList fichiers = choisirFichiers ? choisirFichiers(false) : QStringList();
  if (fichiers.isEmpty()) return;
  PiecesAO::AjouterFichier(num.toLongLong(), fichiers.first());
  if (!ModFicODBC::EstModeMySQL()) AfficherPJ();
}

// Handles a link clicked in the documents page. The context supplies the offer number and the two
// questions the action may need, a choice of files and a confirmation, so the dialogs stay on the
// card's side.
void FormAO::WebBrowser1_Marqueur(const QString &marqueur) {
  PiecesAO::Contexte c;
  c.numAO = champ(QStringLiteral("Num"))->text().trimmed().toLongLong();
  c.choisirFichiers = [this] { return choisirFichiers ? choisirFichiers(true) : QStringList(); };
  c.confirmer = Systeme::QuestionParMessage();
  const PiecesAO::Resultat r = PiecesAO::TraiterLien(marqueur, c);
  Systeme::Afficher(r.avis);
  // The link wrote the page already (its failure is in r.avis): show it, not build it again.
  if (r.pageReecrite)
    WebBrowser1->AfficherFichier(ModFicODBC::FichierPagePJ(ModFicODBC::PagePJ::AppelOffre));
}

// Gathers the clicks on the plain labels and the focus changes of the fields with a list of
// values. After its handler has run, the event still goes on to its widget.
bool FormAO::eventFilter(QObject *o, QEvent *e) {
  // The filter is already installed on ImageListe and others before the constructor creates the
  // tree, so the pointer is tested first. Events of the tree's viewport are handled apart, and
  // their result is returned as it is.
  if (ListeCandidats && o == ListeCandidats->viewport()) return filtrerArbreCandidats(o, e);
  if (e->type() == QEvent::FocusIn) {
    for (const QString &n : ListesAO::ChampsServis())
      if (o == champ(n)) champRecoitFocus(n);
  } else if (e->type() == QEvent::MouseButtonRelease) {
    if (o == ImageListe)
      ImageListe_Click();
    else if (o == Label3)
      Label3_Click();
    else if (o == Image4)
      Image4_Click();
    else if (o == AjouterPJ)
      AjouterPJ_Click();
    else if (o == LienAdrUrl)
      LienAdrUrl_Click();
    else if (o == libelle(QStringLiteral("RaisonSociale")))
      RaisonSociale_Click();
  }
  return QWidget::eventFilter(o, e);
}

namespace Offres {

// Registers how to build each screen, not the screens themselves: a card is created when its name
// is asked for. The names must match those used elsewhere, such as in closeEvent() and
// Image4_Click().
void EnregistrerEcrans() {
  Ecrans::Enregistrer(QStringLiteral("FormAO"), [] { return new FormAO; });
  Ecrans::Enregistrer(QStringLiteral("FormSelectSoc"), [] { return new FormSelectSoc; });
}

}  // namespace Offres
