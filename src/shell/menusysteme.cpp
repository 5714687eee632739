/*
 * Builds the settings menu from one table of entries, greys those that the user's rights or the
 * program's state rule out, and runs the chosen one. EtatCourant gathers the facts, Grises turns
 * them into a set of entry numbers without touching a widget, and Griser applies that set to the
 * labels, at construction and again at each showing. A click hides the window, runs Action and
 * hands the menu over for unloading. The entry numbers tie the table, the greying rules and the
 * switch together, so a change to one must be carried to the others.
 */
#include "shell/menusysteme.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "common/principale.h"
#include "common/programmecopies.h"
#include "data/base.h"
#include "data/droits.h"
#include "data/liensfenetre.h"
#include "imports/formassistimportsoc.h"
#include "imports/vcardimport.h"
#include "shell/basdepage.h"
#include "shell/fenetreprincipale.h"
#include "shell/modes.h"
#include "shell/navigation.h"
#include "ui/controles.h"

using Systeme::TwipsEnPixels;

namespace {

// A line of the menu: its top in twips before any shift by hautEntree, its number, its UTF-8 text,
// and whether it heads a group.
struct Entree {
  int haut, index;
  const char *libelle;
  bool titre;
};
// The numbers follow no order and must be unique, as the labels are stored under them. The place
// on screen comes from the first column alone, so an entry may stand anywhere in the table.
const Entree Entrees[] = {
    {60, 25, "Import - Reprise des données", true},
    {347, 23, "Création reprise de CV", false},
    {615, 1, "Création reprise de sociétés ou contacts", false},
    {905, 24, "Import de cartes de visite (vCard)", false},
    {1205, 21, "Reprise d'une base Tamsrow V4", false},
    {1498, 0, "Reprise d'une base Quelvar / Tamsrow", false},
    {1785, 5, "Import - Intégration au fil de l'eau", true},
    {2072, 8, "Analyse des E-mails reçus", false},
    {2375, 15, "Export et rapport des données", true},
    {2660, 16, "Edition de rapports et export des données", false},
    {2945, 9, "Paramètrage fonctionnel", true},
    {3245, 18, "Processus automatiques", false},
    {3530, 7, "Personnalisation des modèles de documents", false},
    {3815, 4, "Référentiel de données", false},
    {4130, 22, "Paramétrage système, habilitations", true},
    {4415, 10, "Paramètres et préférences", false},
    {4700, 12, "Gestion des utilisateurs et habilitations", false},
    {5000, 13, "Mise en réseau - Passage mode collaboratif", false},
    {5315, 2, "Accès distant par internet", false},
    {5615, 20, "A propos", true},
    {5900, 14, "Aide en ligne", false},
    {6200, 19, "A propos de Tamsrow", false},
    // The dashboard, under "Export et rapport des données" (its icon has no room on a narrow
    // window); the entries below it move down by one line (kLigneAjoutee).
    {2950, 26, "Statistiques graphiques", false},
};
constexpr int kLigneAjoutee = 290;
constexpr int Largeur = 4245, Hauteur = 6515 + kLigneAjoutee;

// The entry at 2660 stays, number 26 keeps its 2950, and the heading at 2945 goes to 3235. The
// last entry moves from 6200 to 6490 and ends at 6730, within the height of 6805.
int hautEntree(const Entree &e) {
  return e.haut > 2660 && e.index != 26 ? e.haut + kLigneAjoutee : e.haut;
}

// Trimmed, so that a setting made only of blanks counts as no command, for the greying as for the
// launch.
QString commandeAccesDistant() {
  return Modes::Reglage(MenuSysteme::CleAccesDistant()).trimmed();
}

void lancerOuSignaler(const QString &programme, const QStringList &arguments) {
  if (!Shell::Lancer(programme, arguments))
    Systeme::AfficherMessage(QStringLiteral("Impossible de lancer ") + programme);
}

}  // namespace

MenuSysteme::MenuSysteme(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MenuSysteme"));
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setFixedSize(TwipsEnPixels(Largeur), TwipsEnPixels(Hauteur));
  setAutoFillBackground(true);
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(8.25);
  setFont(police);

  auto *cadre = new CadreBleu(this);
  cadre->setGeometry(0, 0, TwipsEnPixels(390), height());
  auto *bord = new QFrame(this);
  bord->setStyleSheet(QStringLiteral("border: 1px solid #99AACC; background: transparent;"));
  bord->setGeometry(TwipsEnPixels(300), 0, width() - TwipsEnPixels(300), height());

  // Created before the labels to lie behind them, and parked 10 pixels below the window's bottom
  // until a first hover.
  m_imageSel = new QFrame(this);
  m_imageSel->setObjectName(QStringLiteral("ImageSel"));
  m_imageSel->setStyleSheet(QStringLiteral("background: #D6E2FF; border: 1px solid #99AACC;"));
  m_imageSel->setGeometry(TwipsEnPixels(435), height() + 10, TwipsEnPixels(3735),
                          TwipsEnPixels(300));

  QFont titre(QStringLiteral("Verdana"));
  titre.setPointSizeF(8.25);
  titre.setBold(true);
  for (const Entree &e : Entrees) {
    auto *l = new Shell::LibelleIndexe(e.index, QString::fromUtf8(e.libelle), this);
    l->setObjectName(QStringLiteral("TexteMenu%1").arg(e.index));
    if (e.titre) {
      l->setFont(titre);
      l->setCursor(Qt::ArrowCursor);
    }
    // Entries are indented under their headings, yet both end at the same right edge: 480 + 3645
    // and 750 + 3375 are both 4125.
    l->setGeometry(TwipsEnPixels(e.titre ? 480 : 750), TwipsEnPixels(hautEntree(e)),
                   TwipsEnPixels(Largeur - (e.titre ? 600 : 870)), TwipsEnPixels(240));
    // Headings are connected as well: number 25 opens a settings page, the others have no case in
    // Action and a click on them just closes the menu.
    connect(l, &Shell::LibelleIndexe::Clic, this, &MenuSysteme::TexteMenu_Click);
    connect(l, &Shell::LibelleIndexe::Survol, this, &MenuSysteme::TexteMenu_MouseMove);
    m_textes.insert(e.index, l);
  }
  Griser(EtatCourant());
}

// Built at the first call and then shared, so the reference stays valid for the whole run.
const QHash<int, QString> &MenuSysteme::Libelles() {
  static const QHash<int, QString> libelles = [] {
    QHash<int, QString> h;
    for (const Entree &e : Entrees) h.insert(e.index, QString::fromUtf8(e.libelle));
    return h;
  }();
  return libelles;
}

bool MenuSysteme::EstTitre(int index) {
  for (const Entree &e : Entrees)
    if (e.index == index) return e.titre;
  return false;
}

QString MenuSysteme::ProgrammeTamsrow() {
  // The program's folder's "tamsrow" (the test build of the program names itself instead).
  const QString fixe = Plateforme::ProgrammeCopiesFixe();
  return fixe.isEmpty() ? principale().CheminInitial + QStringLiteral("/tamsrow") : fixe;
}

QString MenuSysteme::ProgrammeAide() {
  return principale().CheminInitial + QStringLiteral("/kestrine");
}

// Rights are passed as a function, asked when Grises needs them, while the other facts are read
// here once. Whether the base holds CVs comes from the bound operation, or from the presence of
// the CV table when none is bound.
MenuSysteme::Etat MenuSysteme::EtatCourant() {
  Etat e;
  e.droit = [](int n) { return Fonctionnel::Droit(n); };
  e.cvVisible = Systeme::FeuilleVisible(QStringLiteral("FormCV"));
  e.modeRapide = Modes::ReglageCoche(QStringLiteral("ModeRapide"));
  const auto &avecCV = Modes::operations().BaseAvecCV;
  e.baseAvecCV = avecCV ? avecCV() : Fonctionnel::TableExiste(QStringLiteral("CV"));
  e.modeSynchro = principale().ModeSynchro;
  e.accesDistant = !commandeAccesDistant().isEmpty();
  return e;
}

// The rules only add to the set, so an entry stays active when it passes all those that name it.
// Number 21, for instance, needs right 13, a visible FormCV, no synchronisation mode, and either
// the quick mode or a base with CVs. Entries that no rule names, such as 10 or 14, stay active.
QSet<int> MenuSysteme::Grises(const Etat &etat) {
  QSet<int> g;
  // Without a function for the rights, each right counts as granted.
  auto droit = [&](int n) { return etat.droit ? etat.droit(n) : true; };
  // Entries with a right, in their order.
  const struct {
    int index, droit;
  } parDroit[] = {{16, 5}, {7, 8}, {12, 11}, {1, 0},   {24, 0}, {2, 12},
                  {4, 0},  {8, 0}, {0, 13},  {21, 13}, {23, 13}};
  for (const auto &d : parDroit)
    if (!droit(d.droit)) g.insert(d.index);
  // The dashboard's entry asks the right of its icon ("Statistiques").
  if (!droit(7)) g.insert(26);
  if (!etat.cvVisible) g += QSet<int>{23, 21, 4};
  if (!etat.modeRapide && !etat.baseAvecCV) g += QSet<int>{23, 21, 4};
  if (etat.modeSynchro) g += QSet<int>{1, 24, 21, 0, 12, 4, 8};
  // The remote-access entry needs its command in the settings.
  if (!etat.accesDistant) g.insert(2);
  return g;
}

// Each label is set one way or the other, so an entry greyed earlier becomes active again once its
// reason is gone. A disabled label gets no mouse events, hence no click.
void MenuSysteme::Griser(const Etat &etat) {
  const QSet<int> g = Grises(etat);
  for (auto it = m_textes.cbegin(); it != m_textes.cend(); ++it)
    it.value()->setEnabled(!g.contains(it.key()));
}

// True when the import should run in a second copy of the program. With two candidates listed and
// no synchronisation mode, "/srv/base" gives true and "C:/base" gives false; the test on the first
// letter is case-sensitive.
bool MenuSysteme::LancerCopieImport(bool modeSynchro, int nbCandidats, const QString &cheminBase) {
  if (modeSynchro || nbCandidats < 2) return false;
  return !(cheminBase.startsWith(QLatin1Char('C')) || cheminBase.startsWith(QLatin1Char('D')));
}

int MenuSysteme::NbCandidatsListes() {
  QWidget *cv = Ecrans::SiCharge(QStringLiteral("FormCV"));
  if (!cv) return 0;
  // The count is read from the text shown by the screen: "12 candidats" gives 12, and a text that
  // does not start with a digit gives 0.
  const QString legende = cv->property("NbContacts").toString().trimmed();
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^\\d+")).match(legende);
  return m.hasMatch() ? m.captured(0).toInt() : 0;
}

void MenuSysteme::showEvent(QShowEvent *e) {
  // Top right of the main window's work area.
  if (FenetrePrincipale *f = FenetrePrincipale::Instance()) {
    QWidget *zone = f->centralWidget();
    const QPoint coin = zone ? zone->mapToGlobal(QPoint(0, 0)) : f->geometry().topLeft();
    // The right edge ends 200 twips short of the main window's. The place is computed at each
    // showing, as that window may have moved or changed size.
    move(coin.x() + f->width() - width() - TwipsEnPixels(200), coin.y());
  }
  // Rights, settings and visible screens may have changed since the constructor's call.
  Griser(EtatCourant());
  QWidget::showEvent(e);
}

void MenuSysteme::TexteMenu_MouseMove(int index) {
  // Headings are not highlighted; the bar stays on the last entry passed over.
  if (EstTitre(index)) return;
  if (QLabel *l = m_textes.value(index))
    m_imageSel->move(m_imageSel->x(), l->y() - TwipsEnPixels(50));
}

void MenuSysteme::TexteMenu_Click(int index) {
  hide();
  Action(index);
  // Put off, because this runs inside a signal of one of the menu's own labels. The main window is
  // then lowered, after the action, so that it does not cover the screen just opened.
  Shell::DechargerPlusTard(QStringLiteral("MenuSysteme"), this);
  if (FenetrePrincipale *f = FenetrePrincipale::Instance()) f->lower();
}

void MenuSysteme::Action(int index) {
  Principale &p = principale();
  switch (index) {
    case 25:
      Shell::AfficherParam(6);
      break;
    case 23:
    case 21:
      // The import runs either in a separate copy or in this program's own assistant. In the
      // latter, 21 differs from 23 by the source it selects.
      if (LancerCopieImport(p.ModeSynchro, NbCandidatsListes(), p.Chemin)) {
        // The copy's assistant stays above this main window.
        if (!Modes::LancerImport(ProgrammeTamsrow(), FenetrePrincipale::Instance()))
          Systeme::AfficherMessage(QStringLiteral("Impossible de lancer ") + ProgrammeTamsrow());
      } else {
        QWidget *assistant = Shell::Devant(QStringLiteral("FormAssistImport"));
        if (index == 21 && assistant) assistant->setProperty("SourceCV", 4);
      }
      break;
    case 1:
      Shell::Devant(QStringLiteral("FormAssistImportSoc"));
      break;
    case 24:
      ImporterCartesVisite();
      break;
    case 0:
      Shell::Devant(QStringLiteral("FormSynchronisation"));
      break;
    case 8:
      Shell::AfficherParam(10);
      break;
    case 16:
      Shell::Devant(QStringLiteral("FormReporting"));
      break;
    case 26:
      // The dashboard, as its icon opens it (with the check of the right to it), also where
      // the icon bar has no room for that icon.
      if (FenetrePrincipale *f = FenetrePrincipale::Instance()) f->OuvrirEcranIcone(4);
      break;
    case 18:
      Shell::Devant(QStringLiteral("FormProcessus"));
      break;
    case 7:
      Shell::Devant(QStringLiteral("FormNewModeles"));
      break;
    case 4:
      Shell::Devant(QStringLiteral("FormReferentiels"));
      break;
    case 10:
      Shell::AfficherParam(0);
      break;
    case 12:
      Shell::AfficherParam(18);
      break;
    case 13:
      Shell::AfficherParam(8);
      break;
    case 2: {
      // Checked again here, as Action can be reached without going through a greyed label.
      if (!Fonctionnel::Droit(12)) break;
      if (Fonctionnel::ModeODBC()) {
        Systeme::AfficherMessage(
            QStringLiteral("Cette fonctionnalité n'est pas disponible en MySQL"));
        break;
      }
      // The split respects quotes: "/opt/mon outil/acces" -v, with the path in quotes, gives that
      // path as the program and -v as its argument. The empty case is tested because takeFirst
      // needs at least one element.
      QStringList mots = QProcess::splitCommand(commandeAccesDistant());
      if (mots.isEmpty()) break;
      const QString programme = mots.takeFirst();
      lancerOuSignaler(programme, mots);
      break;
    }
    case 14:
      // Tested before the launch, to tell the user to install again rather than show the general
      // failure message.
      if (!QFile::exists(ProgrammeAide())) {
        Systeme::AfficherMessage(
            QStringLiteral("Impossible de lancer l'aide. Exécuter à nouveau le fichier "
                           "d'installation de Tamsrow"));
        break;
      }
      lancerOuSignaler(ProgrammeAide(), {});
      break;
    case 19:
      Shell::AfficherParam(11);
      break;
    default:
      break;
  }
}

void MenuSysteme::ImporterCartesVisite() {
  // An empty choice, as when the dialog is cancelled, ends here before any status line appears.
  const QStringList chemins = FormAssistImportSoc::ChoisirVCards();
  if (chemins.isEmpty()) return;
  // The files are read on a worker; the cards are written here once they are read. The line
  // goes with the work, whichever way it ends.
  auto ligne = std::make_shared<LiensFenetre::LigneEtat>(
      QStringLiteral("Lecture des cartes de visite en cours..."));
  // The callback is tied to the application and does not capture this, because the menu is handed
  // over for unloading as soon as Action returns, possibly before the reading ends. It shares
  // ownership of the status line, which keeps the line alive until then.
  ImportVCard::LireEnFond(chemins, qApp, [ligne](const QList<ImportVCard::Lecture> &lectures) {
    ligne->finir(ImportVCard::ImporterLectures(lectures, Systeme::AnnonceParMessage()));
  });
}
