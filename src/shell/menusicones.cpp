/*
 * Builds the drop-down of the icon bar and turns its clicks into screens, filters and printing.
 * Writing NumMenu leads to ouvrir, which folds the frames, shows one and fades the window in;
 * hovering moves a selection bar or unfolds the frame, and a click goes through Menu_Click to
 * action. The tables hold twips, turned into pixels when a widget is placed. The paste and event
 * boxes take Enter through the event filter, hand their text to another screen as properties and
 * unload the window, while a click on an item only hides it. Both paths put m_numMenu back to -1.
 */
#include "shell/menusicones.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUrl>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "shell/fenetreprincipale.h"
#include "shell/navigation.h"
#include "ui/controles.h"
#include "ui/formvide.h"

using Systeme::TwipsEnPixels;

namespace {

// One clickable row: its frame, its top in twips inside that frame, and the number its label emits
// on a click, on which action switches.
struct Item {
  int cadre, haut, index;
  const char *libelle;
};
// The index is neither a position in the table nor an order on screen: number 0 is the third row
// of frame 0. It must stay unique, as m_menus is keyed by it and a second entry would replace the
// first. Frame 3 has no row here; the constructor fills it with a search box and a list.
const Item Items[] = {
    {0, 195, 1, "Créer une société"},
    {0, 525, 2, "Créer un contact"},
    {0, 930, 0, "Intégrer un fichier de contacts"},
    {0, 1320, 10, "Intégration au fil de l'eau"},
    {0, 1725, 3, "Autres sources d'intégration"},
    {0, 3885, 13, "Derniers messages reçus"},
    {0, 4215, 14, "Derniers appels reçus"},
    {1, 195, 5, "Créer un évènement"},
    {1, 630, 4, "Calendrier hebdomadaire"},
    {1, 990, 15, "Evènements de la journée"},
    {1, 3030, 16, "Imprimer actions du jour"},
    {1, 3375, 17, "Imprimer actions semaine"},
    {1, 3825, 7, "Autres options ..."},
    {2, 210, 9, "Mailing"},
    {2, 570, 8, "Phoning"},
    {2, 900, 6, "Courrier postal"},
    {4, 210, 11, "Statistiques graphiques "},
    {4, 570, 12, "Reporting personnalisable"},
    {5, 210, 19, "Intégrer de nouveaux CV"},
    {5, 540, 18, "Intégration auto. par e-mail"},
    {5, 990, 21, "CV intégrés aujourd'hui"},
    {5, 1350, 22, "CV intégrés 5 derniers jours"},
    {5, 1710, 23, "Derniers CV consultés"},
    {5, 2130, 24, "Anniversaires du jour"},
    {5, 2475, 20, "Personnaliser les modèles"},
};
// Width and height of frames 0 to 5 once unfolded, in twips. When there are sites to list, ouvrir
// gives frame 3 another height.
const QSize Cadres[6] = {{3510, 4680}, {3195, 4245}, {2640, 1275},
                         {3510, 2565}, {3105, 945},  {3105, 2880}};
// The "more" bar of frames 0, 1 and 5, and the collapsed window height.
const QHash<int, int> HautPlus = {{0, 1260}, {1, 1305}, {5, 1320}};
// Both hashes need the same keys: a frame with a bar but no height here would open at full size
// with its lower rows hidden.
const QHash<int, int> HauteurRepliee = {{0, 1600}, {1, 1700}, {5, 1700}};
// Top of the site list inside frame 3; ouvrir adds it to the list's height to size the frame.
constexpr int HautListeSites = 1110;

void placerMenusIcones(QWidget *w, int x, int y, int l, int h) {
  w->setGeometry(TwipsEnPixels(x), TwipsEnPixels(y), TwipsEnPixels(l), TwipsEnPixels(h));
}

// The word "bold" in this sheet also serves as a mark: the constructor's font loop looks for it to
// keep the weight of a title.
QLabel *titre(const QString &texte, QWidget *parent, int x, int y, int l) {
  auto *lab = new QLabel(texte, parent);
  lab->setStyleSheet(QStringLiteral("color: #224477; font-weight: bold; background: transparent;"));
  placerMenusIcones(lab, x, y, l, 240);
  return lab;
}

// Items 13 and 14 need the cover only when they change the screen. This must run before action,
// which sets the current screen to "0" for those two and would make the test fail.
void chargerCouverture(int index) {
  const bool ecran0 = principale().EcranEnCours == QLatin1String("0");
  if (index == 4 || index == 9 || index == 11 || ((index == 13 || index == 14) && !ecran0))
    FormVide::Charger();
}

// The change goes through the main window when there is one; otherwise only the shared value is
// written.
void definirEcran(const QString &n) {
  if (FenetrePrincipale *f = FenetrePrincipale::Instance())
    f->DefinirEcranEnCours(n);
  else
    principale().EcranEnCours = n;
}

// The manual-entry option of the company import assistant.
QWidget *saisieManuelle() {
  QWidget *a = Shell::Devant(QStringLiteral("FormAssistImportSoc"));
  if (!a) return nullptr;
  // The assistant may still hold an earlier entry, so the name and address fields are emptied
  // along with the choice of source.
  a->setProperty("SourceCV", 1);
  a->setProperty("Nom", QString());
  a->setProperty("Prenom", QString());
  a->setProperty("Email", QString());
  a->setProperty("Categorie", QStringLiteral("CREATION MANUELLE"));
  a->setProperty("GaucheSaisieManuelle", 560);
  return a;
}

}  // namespace

// The local static is built at the first call, so code that binds an operation during static
// initialisation finds it ready whatever the order of initialisation.
FormPopMenu::Operations &FormPopMenu::operations() {
  static Operations o;
  return o;
}

namespace {
// Built at static initialisation, so that the registry of operations lists them.
[[maybe_unused]] const FormPopMenu::Operations &g_popMenuDeclarees = FormPopMenu::operations();
}  // namespace

FormPopMenu::FormPopMenu(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormPopMenu"));
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setStyleSheet(QStringLiteral("FormPopMenu { background: white; border: 1px solid #C0C0C0; }"));
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(8.25);
  setFont(police);

  // The six frames are built once, hidden and stacked at the same place; ouvrir only chooses which
  // one shows.
  for (int k = 0; k < 6; ++k) {
    auto *cadre = new QFrame(this);
    cadre->setObjectName(QStringLiteral("FrameMenu%1").arg(k));
    cadre->setStyleSheet(
        QStringLiteral("QFrame#FrameMenu%1 { background: #E0EAFF; border: 1px solid #C0C0C0; }")
            .arg(k));
    // The frame starts 150 twips above the window's edge, so a row at 195 appears 45 twips down.
    placerMenusIcones(cadre, -15, -150, Cadres[k].width(), Cadres[k].height());
    cadre->hide();
    // Created before the labels, the selection bar is stacked behind them. It waits at y = -100,
    // outside the frame, until a hover brings it to a row.
    auto *sel = new QFrame(cadre);
    sel->setStyleSheet(QStringLiteral("background: #FFE0C0; border: 1px solid #FF9911;"));
    sel->setGeometry(TwipsEnPixels(300), -100, 249, 20);
    m_cadres.insert(k, cadre);
    m_selection.insert(k, sel);
  }
  for (const Item &it : Items) {
    auto *l = new Shell::LibelleIndexe(it.index, QString::fromUtf8(it.libelle), m_cadres[it.cadre]);
    l->setObjectName(QStringLiteral("Menu%1").arg(it.index));
    placerMenusIcones(l, 450, it.haut, Cadres[it.cadre].width() - 600, 255);
    connect(l, &Shell::LibelleIndexe::Clic, this, &FormPopMenu::Menu_Click);
    connect(l, &Shell::LibelleIndexe::Survol, this, &FormPopMenu::Menu_MouseMove);
    m_menus.insert(it.index, l);
  }
  // Each bar carries its frame's number, which the hover signal passes to Plus_MouseMove.
  for (auto it = HautPlus.cbegin(); it != HautPlus.cend(); ++it) {
    auto *plus = new Shell::LibelleIndexe(it.key(), QStringLiteral("▼"), m_cadres[it.key()]);
    plus->setAlignment(Qt::AlignCenter);
    plus->setStyleSheet(QStringLiteral("background: white; color: grey;"));
    plus->setAutoFillBackground(true);
    // A whole row of the frame: nothing of the items below shows beside it.
    plus->setGeometry(TwipsEnPixels(150), TwipsEnPixels(it.value()),
                      TwipsEnPixels(Cadres[it.key()].width() - 300), 19);
    connect(plus, &Shell::LibelleIndexe::Survol, this, &FormPopMenu::Plus_MouseMove);
    m_plus.insert(it.key(), plus);
  }

  // Frame 0: quick paste into the company import.
  titre(QStringLiteral(" Intégration rapide par copier/coller"), m_cadres[0], 300, 2145,
        Cadres[0].width() - 360);
  m_text1 = new QPlainTextEdit(m_cadres[0]);
  m_text1->setObjectName(QStringLiteral("Text1"));
  placerMenusIcones(m_text1, 330, 2400, 2805, 1395);
  // The filter sees Enter before the editor can turn it into a line break.
  m_text1->installEventFilter(this);
  connect(m_text1, &QPlainTextEdit::textChanged, this, &FormPopMenu::Text1_Change);
  m_valider = new BoutonZel(QStringLiteral("Valider"), m_cadres[0]);
  placerMenusIcones(m_valider, 2055, 3480, 1080, 300);
  // The text box spans 2400 to 3795 twips and so hides the button placed at 3480 behind it;
  // Text1_Change brings the button out.
  m_valider->lower();
  connect(m_valider, &BoutonZel::Click, this, &FormPopMenu::Valider_Click);

  // Frame 1: quick event entry.
  titre(QStringLiteral(" Saisie rapide évènement/action"), m_cadres[1], 300, 1380,
        Cadres[1].width() - 360);
  m_text2 = new QPlainTextEdit(m_cadres[1]);
  m_text2->setObjectName(QStringLiteral("Text2"));
  placerMenusIcones(m_text2, 330, 1620, 2490, 1290);
  m_text2->installEventFilter(this);

  // Frame 3: the company searched on web sites.
  titre(QStringLiteral("Recherche de la société"), m_cadres[3], 300, 210, Cadres[3].width() - 360);
  m_recherche = new QLineEdit(m_cadres[3]);
  m_recherche->setObjectName(QStringLiteral("Recherche"));
  placerMenusIcones(m_recherche, 330, 480, 2835, 315);
  connect(m_recherche, &QLineEdit::textChanged, this, &FormPopMenu::Recherche_Change);
  titre(QStringLiteral("Dans le site"), m_cadres[3], 300, 825, Cadres[3].width() - 360);
  m_sites = new QListWidget(m_cadres[3]);
  m_sites->setObjectName(QStringLiteral("ListeSites"));
  placerMenusIcones(m_sites, 330, HautListeSites, 2820, 1200);
  connect(m_sites, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *item) { ListeSites_Click(m_sites->row(item)); });
  // The search box is still empty and has emitted no signal, so this call is what starts the list
  // disabled.
  Recherche_Change();

  // The frames' style sheets stop the window's type from reaching their children: each
  // control gets it, the titles keeping their weight. A title still too wide for its frame
  // is drawn smaller.
  for (QFrame *cadre : std::as_const(m_cadres))
    for (QWidget *w : cadre->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
      QFont f = police;
      f.setBold(w->styleSheet().contains(QLatin1String("bold")));
      if (auto *l = qobject_cast<QLabel *>(w)) {
        // The rows of the menus are labels too and shrink the same way, by steps of 0.25 point.
        // The loop stops at 6.5 points even if the text is still too wide, so it ends whatever the
        // text.
        while (f.pointSizeF() > 6.5 && QFontMetrics(f).horizontalAdvance(l->text()) > l->width())
          f.setPointSizeF(f.pointSizeF() - 0.25);
      }
      w->setFont(f);
    }
  // Comes last, since it hides children by their position and needs them all created and placed.
  montrerPlus();
}

QSize FormPopMenu::TailleCadre(int k) {
  // A number outside 0 to 5 gives an invalid size instead of a read outside the table.
  return k >= 0 && k < 6 ? Cadres[k] : QSize();
}

QSize FormPopMenu::TailleFenetre(int k, bool deplie) {
  const QSize c = TailleCadre(k);
  // Frame 0 gives 1600 folded and 4680 + 45 = 4725 unfolded. Frame 2 has no folded height and
  // gives 1275 + 45 = 1320 in both cases.
  const int hauteur =
      !deplie && HauteurRepliee.contains(k) ? HauteurRepliee.value(k) : c.height() + 45;
  return {c.width() + 200, hauteur};
}

void FormPopMenu::setNumMenu(int valeur) {
  if (valeur == m_numMenu) return;  // only a change acts
  // Stored before the opening, because ouvrir lets events run during its fade: a nested write of
  // the same number then stops at the test above. Numbers outside 0 to 5 are stored as well, after
  // which the same icon can be opened again.
  m_numMenu = valeur;
  if (valeur < 0 || valeur > 5) return;
  ouvrir(valeur);
}

void FormPopMenu::montrerPlus() {
  for (QWidget *p : std::as_const(m_plus)) p->show();
  replierCadres(true);
}

void FormPopMenu::replierCadres(bool replie) {
  // Collapsed, a frame shows only what lies above its "more" bar: the rows below would
  // peek out, cut, under the bar and the window's edge.
  for (auto it = m_plus.cbegin(); it != m_plus.cend(); ++it) {
    QFrame *cadre = m_cadres.value(it.key());
    // In frame 0 the bar sits at 1260: the rows at 195, 525 and 930 stay, and those from 1320 down
    // go, with the paste box and its button. The selection bar is left out because its place
    // follows the mouse, not the layout.
    for (QWidget *w : cadre->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
      if (w != it.value() && w != m_selection.value(it.key()) && w->y() >= it.value()->y())
        w->setVisible(!replie);
  }
}

void FormPopMenu::ouvrir(int k) {
  montrerPlus();
  // Twips from the main window's top left corner, to which the icon's own x is added; without a
  // main window they count from the screen's origin.
  int haut = 1500, gauche = 200;
  if (FenetrePrincipale *f = FenetrePrincipale::Instance()) {
    haut += Systeme::PixelsEnTwips(f->frameGeometry().top());
    gauche += Systeme::PixelsEnTwips(f->frameGeometry().left());
    if (IconeMenu *icone = f->icone(k)) gauche += Systeme::PixelsEnTwips(icone->x());
  }
  for (int i = 0; i < 6; ++i) m_cadres[i]->setVisible(i == k);
  QSize taille = TailleFenetre(k, false);
  // Frame 3 is filled again at each opening, since the card's company and the links may have
  // changed. The list is emptied first, or its sites would appear twice.
  if (k == 3) {
    m_recherche->setText(
        Ecrans::SiCharge(QStringLiteral("FormProspect"))
            ? Ecrans::SiCharge(QStringLiteral("FormProspect"))->property("RaisonSociale").toString()
            : QString());
    m_sites->clear();
    const QStringList sites = ListeSites();
    if (!sites.isEmpty()) {
      m_sites->addItems(sites);
      // A site takes 185 twips, with one row to spare. Three sites give 740 for the list, then 740
      // + 1110 + 200 = 2050 for both the frame and the window.
      const int hauteurListe = int(sites.size()) * 185 + 185;
      m_sites->resize(m_sites->width(), TwipsEnPixels(hauteurListe));
      const int hauteurCadre = hauteurListe + HautListeSites + 200;
      m_cadres[3]->resize(m_cadres[3]->width(), TwipsEnPixels(hauteurCadre));
      taille.setHeight(hauteurCadre);
    }
    Recherche_Change();
  }
  setGeometry(TwipsEnPixels(gauche), TwipsEnPixels(haut), TwipsEnPixels(taille.width()),
              TwipsEnPixels(taille.height()));
  // Fade-in; events run between the steps (the main window may close the drop-down).
  QPointer<FormPopMenu> moi(this);
  setWindowOpacity(1 / 255.0);
  show();
  raise();
  // Thirteen steps go from 1/255 to 241/255, and the line after the loop makes the window opaque.
  // The pointer is tested after the events because they may have deleted this object, and touching
  // a member would then be invalid.
  for (int a = 1; a <= 241 && moi; a += 20) {
    QApplication::processEvents();
    Systeme::Patienter(20);
    if (!moi) return;
    setWindowOpacity(a / 255.0);
    show();
    activateWindow();
  }
  if (moi) setWindowOpacity(1.0);
}

QStringList FormPopMenu::ListeSites() {
  QStringList items;
  QSqlQuery q =
      Sql::executer(QStringLiteral("SELECT TitreLien, Lien FROM Liens WHERE Lien LIKE ?") +
                        Sql::clauseEchappement(),
                    {QStringLiteral("%") + Sql::echapperLike(QStringLiteral("RaisonSociale")) +
                     QStringLiteral("%")});
  // A query that failed is not active and gives an empty list. The tabs are the mark at which
  // AdresseSite cuts, and only the title is put in capitals, as case can matter in an address.
  while (q.isActive() && q.next())
    items << q.value(0).toString().toUpper() + QStringLiteral("\t\t\t\t") + q.value(1).toString();
  return items;
}

QString FormPopMenu::AdresseSite(const QString &item, const QString &nom) {
  // What precedes the first tab is the title. An item without a tab gives an empty address.
  const qsizetype tab = item.indexOf(QLatin1Char('\t'));
  QString adresse = tab < 0 ? QString() : item.mid(tab);
  adresse.remove(QLatin1Char('\t'));
  // The name is encoded word by word; blanks become "+" as the search engines expect.
  QStringList mots;
  // Two blanks in a row make an empty word: "Bois  & Fer" gives "Bois++%26+Fer", which the loop
  // below brings to "Bois+%26+Fer". A plus sign in the name itself becomes %2B and is not
  // affected.
  for (const QString &mot : nom.split(QLatin1Char(' ')))
    mots << QString::fromLatin1(QUrl::toPercentEncoding(mot));
  // The encoding also turns a backslash into %5C, so nothing in the name can be read as a
  // back-reference of the replacement.
  adresse.replace(QRegularExpression(QStringLiteral("#raisonsociale#"),
                                     QRegularExpression::CaseInsensitiveOption),
                  mots.join(QLatin1Char('+')));
  // One pass is not enough: "+++" first becomes "++".
  while (adresse.contains(QLatin1String("++")))
    adresse.replace(QLatin1String("++"), QLatin1String("+"));
  if (adresse.endsWith(QLatin1Char('+'))) adresse.chop(1);
  adresse.replace(QLatin1Char(' '), QLatin1Char('+'));
  return adresse;
}

// Companies with at least one message, whatever its date.
Filtre FormPopMenu::FiltreDerniersMessages() {
  return Filtre(QStringLiteral("Num IN (SELECT NumSoc FROM Messages)"));
}

// The five days count back from the present moment, not from midnight. Only events whose creation
// and event dates are equal are kept, which leaves out calls entered for another moment.
Filtre FormPopMenu::FiltreDerniersAppels() {
  return Filtre(QStringLiteral("Num IN (SELECT NumSoc FROM Evenements WHERE DateCreationEvt > ? "
                               "AND DateCreationEvt = DateEvenement AND Detail LIKE ?)"),
                {Horloge::maintenant().addDays(-5), QStringLiteral("%appel telephonique%")});
}

// The bound is included: on the 10th, the list starts with the 5th and so covers six dates.
Filtre FormPopMenu::FiltreCV5Jours() {
  return Filtre(QStringLiteral("DateIntegration >= ?"), {Horloge::aujourdhui().addDays(-5)});
}

void FormPopMenu::Menu_MouseMove(int index) {
  const int k = m_numMenu;
  // A hover that arrives once the menu is closed finds -1 and moves nothing.
  if (k < 0 || !m_selection.contains(k)) return;
  if (QLabel *l = m_menus.value(index))
    m_selection[k]->move(m_selection[k]->x(), l->y() - TwipsEnPixels(30));
}

void FormPopMenu::Plus_MouseMove(int k) {
  // The rows of all the frames with a bar are shown, but only the open frame is visible. The
  // window then takes the height TailleFenetre gives for the unfolded state.
  if (QWidget *p = m_plus.value(k)) p->hide();
  replierCadres(false);
  resize(width(), TwipsEnPixels(TailleCadre(k).height() + 45));
}

void FormPopMenu::Menu_Click(int index) {
  // The order matters: the drop-down leaves the screen, the cover goes up, the action runs under
  // it, and pending events are handled before the cover is removed.
  hide();
  chargerCouverture(index);
  action(index);
  QApplication::processEvents();
  FormVide::Decharger();
  // The window stays loaded, so without this reset the setter would see no change when the same
  // icon is used next.
  m_numMenu = -1;
  montrerPlus();
}

void FormPopMenu::action(int index) {
  Principale &p = principale();
  // The filter is written after the screen change and the pending events, right before InitListe,
  // so that code run by either neither picks it up nor replaces it.
  auto versSocietes = [&](const Filtre &filtre) {
    Shell::Devant(QStringLiteral("FormProspect"));
    definirEcran(QStringLiteral("0"));
    if (Systeme::FeuilleVisible(QStringLiteral("FormListeActions")))
      Shell::Devant(QStringLiteral("FormListeActions"));
    QApplication::processEvents();
    FormVide::Decharger();
    p.FiltreCourant = filtre;
    Shell::Appeler(Ecrans::SiCharge(QStringLiteral("FormProspect")), "InitListe");
  };
  // The same text serves twice: first as the name of a method to call on the screen, then, if that
  // call does not succeed, as the value of its TypeCampagne property.
  auto campagne = [&](const char *type) {
    QWidget *m = Shell::Devant(QStringLiteral("FormMailing"));
    definirEcran(QStringLiteral("2"));
    if (m && !Shell::Appeler(m, type)) m->setProperty("TypeCampagne", QString::fromLatin1(type));
  };
  switch (index) {
    case 0:
      Shell::Devant(QStringLiteral("FormProspect"));
      definirEcran(QStringLiteral("0"));
      Shell::Devant(QStringLiteral("FormRepriseCSV"));
      break;
    case 1:
      saisieManuelle();
      break;
    case 2: {
      QWidget *prospect = Ecrans::SiCharge(QStringLiteral("FormProspect"));
      // A contact needs a company: with no card loaded or no company on it, the item starts the
      // creation of a company instead.
      if (prospect && prospect->property("Num").toLongLong() > 0)
        Shell::Devant(QStringLiteral("FormContact"));
      else
        saisieManuelle();
      break;
    }
    case 3:
      Shell::Devant(QStringLiteral("FormAssistImportSoc"));
      break;
    case 4:
      Shell::Devant(QStringLiteral("FormNewCal"));
      definirEcran(QStringLiteral("1"));
      break;
    case 5:
      Shell::Devant(QStringLiteral("FormAction"));
      break;
    case 6:
      campagne("TypeAdr");
      break;
    case 7:
      Shell::AfficherParam(7);
      break;
    case 8:
      campagne("TypePhone");
      break;
    case 9:
      campagne("TypeMail");
      break;
    case 10:
    case 18:
      Shell::AfficherParam(10);
      break;
    case 11:
      Shell::Devant(QStringLiteral("FormStats"));
      definirEcran(QStringLiteral("4"));
      break;
    case 12:
      Shell::Devant(QStringLiteral("FormReporting"));
      break;
    case 13:
      versSocietes(FiltreDerniersMessages());
      break;
    case 14:
      versSocietes(FiltreDerniersAppels());
      break;
    case 15:
      if (FenetrePrincipale *f = FenetrePrincipale::Instance())
        f->AfficherDetailJour(Horloge::aujourdhui());
      break;
    case 16:
      // The printing is bound from elsewhere; as long as it is not, the item does nothing.
      if (operations().ImprimerActions) operations().ImprimerActions(0);
      break;
    case 17:
      if (operations().ImprimerActions) operations().ImprimerActions(2);
      break;
    case 19:
      if (Systeme::NbFenetres(p.Caption) > 2)
        Shell::Devant(QStringLiteral("FormAssistImport"));
      else
        Shell::Appeler(Ecrans::Obtenir(QStringLiteral("FormCV")), "NouveauProspect_Click");
      break;
    case 20:
      Shell::Devant(QStringLiteral("FormNewModeles"));
      break;
    case 21:
      Shell::Appeler(Ecrans::Obtenir(QStringLiteral("FormCV")), "MenuCVJour1_Click");
      break;
    case 22: {
      QWidget *cv = Ecrans::Obtenir(QStringLiteral("FormCV"));
      // The filter has to be in place before InitListeCV is called to fill the list.
      cv->setProperty("Filtre", QVariant::fromValue(FiltreCV5Jours()));
      Shell::Appeler(cv, "InitListeCV");
      break;
    }
    case 23:
      Shell::Appeler(Ecrans::Obtenir(QStringLiteral("FormCV")), "MenuDerniersCV_Click");
      break;
    case 24:
      Shell::Appeler(Ecrans::Obtenir(QStringLiteral("FormCV")), "MenuCVAniversaires_Click");
      break;
    default:
      break;
  }
}

void FormPopMenu::fermer() {
  // Unloads the drop-down; the next opening builds it afresh.
  m_numMenu = -1;
  // The unloading is put off because the callers are still inside a signal or an event of this
  // window's own children, which must not be destroyed under them.
  Shell::DechargerPlusTard(QStringLiteral("FormPopMenu"), this);
}

void FormPopMenu::Text1_Change() {
  // From eight characters on, the box ends at 2400 + 1035 = 3435 twips, above the button at 3480.
  const bool long_ = m_text1->toPlainText().size() > 7;
  m_text1->resize(m_text1->width(), TwipsEnPixels(long_ ? 1035 : 1395));
  if (long_) m_valider->raise();
}

void FormPopMenu::Valider_Click() {
  const QString texte = m_text1->toPlainText();
  // The text was copied out beforehand, and goes in after saisieManuelle has reset the assistant's
  // fields.
  if (QWidget *a = saisieManuelle()) a->setProperty("TexteAction", texte);
  fermer();
}

void FormPopMenu::Text2_Entree() {
  const QString texte = m_text2->toPlainText();
  QWidget *action = Shell::Devant(QStringLiteral("FormAction"));
  if (action) {
    // The company is cleared first, so that one left on the screen by an earlier event is not
    // attached to this text.
    action->setProperty("NumSoc", qint64(-1));
    action->setProperty("Societe", QString());
    action->setProperty("TexteAction", texte);
    qint64 num = operations().TrouverSocieteTexte(texte);
    // Only a company the user may see is named, and taken.
    const Filtre nom = Sql::avecCondition(
        QStringLiteral("SELECT RaisonSociale FROM Societes"),
        Filtre(QStringLiteral("Num = ?"), {num}).et(Visibilite::Societes(QString())));
    // A missing company and one the user may not see both give no row, hence an invalid value, and
    // the event then keeps -1 and an empty name.
    const QVariant raison = num > 0 ? Sql::valeur(nom.sql(), nom.valeurs()) : QVariant();
    if (!raison.isValid()) num = -1;
    action->setProperty("NumSoc", num);
    if (num > 0) action->setProperty("Societe", raison.toString());
  }
  fermer();
}

void FormPopMenu::Recherche_Change() {
  // Three characters are the least for a search; below that the sites cannot be clicked.
  m_sites->setEnabled(m_recherche->text().size() > 2);
}

void FormPopMenu::ListeSites_Click(int ligne) {
  // The state of the list is tested again because this handler is public and can be called without
  // a click.
  if (!m_sites->isEnabled() || ligne < 0 || ligne >= m_sites->count()) return;
  const QString adresse = AdresseSite(m_sites->item(ligne)->text(), m_recherche->text());
  QWidget *web = Ecrans::Obtenir(QStringLiteral("FormNewWeb"));
  if (web) {
    // Set before the navigation, since a header counts only for requests sent after it.
    web->setProperty("EnTeteUserAgent",
                     QStringLiteral("Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)"));
    if (!Shell::Appeler(web, "Naviguer", adresse)) web->setProperty("Adresse", adresse);
  }
  Shell::Devant(QStringLiteral("FormNewWeb"));
}

bool FormPopMenu::eventFilter(QObject *objet, QEvent *e) {
  if (e->type() == QEvent::KeyPress) {
    const int touche = static_cast<QKeyEvent *>(e)->key();
    // Return and the keypad's Enter are both taken, with or without Shift. Returning true keeps
    // the key from the editor, so typing it adds no line break; a pasted text may still hold some.
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
      if (objet == m_text1) {
        Valider_Click();
        return true;
      }
      if (objet == m_text2) {
        Text2_Entree();
        return true;
      }
    }
  }
  return QWidget::eventFilter(objet, e);
}
