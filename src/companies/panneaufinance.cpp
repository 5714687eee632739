/*
 * Builds and runs the card's finance panel: a fixed-width list of the company's financial
 * documents under a header, and a quick entry line for adding one. InitFinance reads the list and
 * picks a wide or narrow layout from the space at hand; it runs when the tab is pressed and again
 * after an entry is stored. ValiderFinance_Click takes the entry through Preparer, which may
 * refuse it, then Enregistrer, and only then touches the card's client date, the log and the
 * processes. Editing a document in full is left to a separate window, reached by double click or
 * by the new-element link.
 */
#include "companies/panneaufinance.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/fichesociete.h"
#include "companies/financesociete.h"
#include "companies/formsocietes.h"
#include "companies/panneauxfiche.h"
#include "companies/reglesfiche.h"
#include "data/chiffreaffaires.h"
#include "data/controlesaisie.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/saisiefinance.h"
#include "ui/controles.h"

using Systeme::PixelsEnTwips;

namespace {

// The one name under which the window is looked up, unloaded and brought forward; both ways of
// opening it must use the same.
const QString kFenetreFinance = QStringLiteral("FormDetailFinance");

QString refusDroitsFinance() {
  return Fonctionnel::TexteSansDroits();
}

}  // namespace

PanneauFinance::PanneauFinance(FormProspect *ecran, FicheSociete *carte)
    : QObject(ecran), m_ecran(ecran), m_carte(carte) {
  construire();
}

void PanneauFinance::construire() {
  CadreFinance = m_carte->CadreFinance;
  // Watched for its Hide event, see eventFilter.
  CadreFinance->installEventFilter(this);
  auto *colonne = new QVBoxLayout(CadreFinance);
  colonne->setContentsMargins(8, 4, 8, 4);
  colonne->setSpacing(3);
  QLabel *titre = PanneauxFiche::Titre(CadreFinance, QStringLiteral("Eléments financiers"));
  titre->setObjectName(QStringLiteral("Image22"));
  colonne->addWidget(titre);

  // The header scrolls sideways with the list, so that its words stay over their columns.
  m_bandeauEntete = new QWidget(CadreFinance);
  // Kept out of a layout on purpose: InitFinance and the scroll bar move it by hand, and the band
  // around it clips what goes past its edges.
  Label5_24 = new QLabel(m_bandeauEntete);
  Label5_24->setObjectName(QStringLiteral("Label5_24"));
  Label5_24->setFont(PanneauxFiche::PoliceFixe());
  Label5_24->setStyleSheet(QStringLiteral("color: #1F3A78;"));
  Label5_24->setTextFormat(Qt::PlainText);
  // With no layout inside, the band has no height of its own to offer the column, so it is fixed
  // to one line of text plus 2 pixels.
  m_bandeauEntete->setFixedHeight(Label5_24->fontMetrics().height() + 2);
  colonne->addWidget(m_bandeauEntete);

  ListeFinance = new QListWidget(CadreFinance);
  ListeFinance->setObjectName(QStringLiteral("ListeFinance"));
  ListeFinance->setFont(PanneauxFiche::PoliceFixe());
  // Rows are single lines in one font, so Qt may measure one and reuse its size, which keeps long
  // lists quick.
  ListeFinance->setUniformItemSizes(true);
  ListeFinance->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  colonne->addWidget(ListeFinance, 1);
  connect(ListeFinance, &QListWidget::itemDoubleClicked, this, [this] { ListeFinance_DblClick(); });
  // Moves the header against the scroll: at value 0 it stands at x = 2, at value 30 at x = -28.
  // InitFinance uses the same formula, so change both together.
  connect(ListeFinance->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int v) { Label5_24->move(2 - v, 1); });

  // Document type with its list, and the new-document link.
  auto *ligne1 = new QHBoxLayout;
  ligne1->setSpacing(4);
  ligne1->addWidget(new QLabel(QStringLiteral("Document :"), CadreFinance));
  TypeDocument = new QLineEdit(CadreFinance);
  TypeDocument->setObjectName(QStringLiteral("TypeDocument"));
  ligne1->addWidget(TypeDocument, 1);
  Image7 = new EtiquetteFiche(CadreFinance);
  Image7->setObjectName(QStringLiteral("Image7"));
  Image7->setText(QStringLiteral("▼"));
  Image7->setCursor(Qt::PointingHandCursor);
  Image7->setStyleSheet(QStringLiteral("color: #1F3A78;"));
  ligne1->addWidget(Image7);
  ligne1->addSpacing(10);
  NouvelElementFinancier = PanneauxFiche::Lien(CadreFinance, "NouvelElementFinancier",
                                               QStringLiteral("Nouvel élément financier..."));
  ligne1->addWidget(NouvelElementFinancier);
  colonne->addLayout(ligne1);

  // The quick entry: amounts and Ok.
  auto *ligne2 = new QHBoxLayout;
  ligne2->setSpacing(4);
  ligne2->addWidget(new QLabel(QStringLiteral("Total HT"), CadreFinance));
  TotalHT = new QLineEdit(CadreFinance);
  TotalHT->setObjectName(QStringLiteral("TotalHT"));
  ligne2->addWidget(TotalHT, 1);
  ligne2->addWidget(new QLabel(QStringLiteral("TTC"), CadreFinance));
  TotalTTC = new QLineEdit(CadreFinance);
  TotalTTC->setObjectName(QStringLiteral("TotalTTC"));
  ligne2->addWidget(TotalTTC, 1);
  auto *saisie = new QLabel(QStringLiteral("Saisie\nrapide"), CadreFinance);
  saisie->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  saisie->setStyleSheet(QStringLiteral("color: #606060; font-size: 7pt;"));
  ligne2->addWidget(saisie);
  ValiderFinance = new BoutonZel(QStringLiteral("Ok"), CadreFinance);
  ValiderFinance->setObjectName(QStringLiteral("ValiderFinance"));
  ValiderFinance->setFixedSize(Systeme::TwipsEnPixels(800), Systeme::TwipsEnPixels(360));
  ligne2->addWidget(ValiderFinance);
  colonne->addLayout(ligne2);
  // Lets eventFilter turn Enter in an amount box into a press of Ok.
  for (QLineEdit *e : {TotalHT, TotalTTC}) e->installEventFilter(this);
  // A credit note's amount is deducted whatever its sign: the boxes say so.
  connect(TypeDocument, &QLineEdit::textChanged, this, [this](const QString &type) {
    // textChanged also fires for text set by ListeTypeDoc_Click and for the clearing after a
    // stored entry, so the hints follow those changes as well as typing. They are display only;
    // the amounts typed are not altered here.
    const bool avoir = ChiffreAffaires::EstDeduit(type);
    for (QLineEdit *e : {TotalHT, TotalTTC}) {
      e->setPlaceholderText(avoir ? QStringLiteral("à déduire") : QString());
      e->setToolTip(avoir ? QStringLiteral("Avoir : montant déduit du chiffre d'affaires, saisi "
                                           "avec ou sans signe « - », enregistré en négatif")
                          : QString());
    }
  });

  // In no layout either: it floats over the panel, and Image7_Click gives it its place each time
  // it opens.
  ListeTypeDoc = new QListWidget(CadreFinance);
  ListeTypeDoc->setObjectName(QStringLiteral("ListeTypeDoc"));
  ListeTypeDoc->addItems(FinanceSociete::TypesDocument());
  ListeTypeDoc->hide();

  connect(m_carte->BoutonFinance, &BoutonZel::Click, this, &PanneauFinance::BoutonFinance_Click);
  connect(ValiderFinance, &BoutonZel::Click, this, &PanneauFinance::ValiderFinance_Click);
  connect(Image7, &EtiquetteFiche::Click, this, &PanneauFinance::Image7_Click);
  connect(ListeTypeDoc, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *i) { ListeTypeDoc_Click(i->text()); });
  connect(NouvelElementFinancier, &EtiquetteFiche::Click, this,
          &PanneauFinance::NouvelElementFinancier_Click);
}

bool PanneauFinance::tient(const QString &entete) const {
  // Keeps 4 pixels spare: in a viewport 400 wide, a header of 396 fits and one of 397 does not.
  // The viewport is measured rather than the list, since the frame and a visible scroll bar take
  // room from the text.
  return QFontMetrics(ListeFinance->font()).horizontalAdvance(entete) + 4 <=
         ListeFinance->viewport()->width();
}

// --- the list -------------------------------------------------------------------------------

void PanneauFinance::InitFinance() {
  static const QString lieu = QStringLiteral("Fiche societe - initfinance");
  ListeFinance->clear();
  Systeme::LogDebug(lieu, QStringLiteral("start"), QString());
  // Every line takes the layout of the panel's width; the header follows it.
  // The wide lines only when their header fits the list: a cut "Règlem" says nothing.
  bool l = FinanceSociete::Large(PixelsEnTwips(CadreFinance->width()));
  // Filled by Lire along with the rows and handed to EnTete, so that the header is laid out on the
  // same columns as the lines below it.
  FinanceSociete::Colonnes colonnes;
  QList<FinanceSociete::Element> elements =
      FinanceSociete::Lire(m_ecran->Num(), l, nullptr, &colonnes);
  if (l && !tient(FinanceSociete::EnTete(true, colonnes))) {
    // Rows already read are text laid out for the wide form and cannot be reused, so they are read
    // again in the narrow one. Changing l as well keeps the header below in step with them.
    l = false;
    elements = FinanceSociete::Lire(m_ecran->Num(), false, nullptr, &colonnes);
  }
  for (const FinanceSociete::Element &e : elements) {
    auto *item = new QListWidgetItem(e.texte, ListeFinance);
    // The document's number travels with its row; ListeFinance_DblClick needs it to open the right
    // one.
    item->setData(Qt::UserRole, e.num);
  }
  Label5_24->setText(FinanceSociete::EnTete(l, colonnes));
  // Without a layout the label does not grow with its text, and a longer header would be cut.
  Label5_24->adjustSize();
  // Placed from the bar's present value, because valueChanged is not sent when that value stays
  // the same.
  Label5_24->move(2 - ListeFinance->horizontalScrollBar()->value(), 1);
  Systeme::LogDebug(lieu, QStringLiteral("End"), QString());
}

void PanneauFinance::BoutonFinance_Click() {
  if (!PanneauxFiche::SocieteMontree(m_ecran)) return;
  PanneauxFiche::FermerAccueil();
  PanneauxFiche::Montrer(m_carte, CadreFinance);
  // Comes after Montrer because the layout is chosen from the panel's width, which should be the
  // one it is shown with.
  InitFinance();
  PanneauxFiche::Marquer(m_carte, m_carte->BoutonFinance);
}

void PanneauFinance::ListeFinance_DblClick() {
  QListWidgetItem *item = ListeFinance->currentItem();
  // Nothing is current in an empty list.
  if (!item) return;
  // The window shows the document anew, whatever it showed.
  if (Ecrans::EstCharge(kFenetreFinance)) Ecrans::Decharger(kFenetreFinance);
  QWidget *fenetre = Ecrans::Obtenir(kFenetreFinance);
  if (!fenetre) return;
  // Set before Devant, so that the window knows its document by the time it is brought forward.
  fenetre->setProperty("Num", item->data(Qt::UserRole).toLongLong());
  Ecrans::Devant(kFenetreFinance);
}

void PanneauFinance::NouvelElementFinancier_Click() {
  if (m_ecran->Num() == 0) {
    Systeme::AfficherMessage(QStringLiteral("Veuillez sélectionner une société"));
    return;
  }
  if (!Fonctionnel::ExigerDroit(2)) {
    Systeme::AfficherMessage(refusDroitsFinance());
    return;
  }
  // An entry left open in the window is dropped, so the new one starts from a fresh window. Unlike
  // ListeFinance_DblClick, no Num is set afterwards.
  if (Ecrans::EstCharge(kFenetreFinance)) Ecrans::Decharger(kFenetreFinance);
  QWidget *fenetre = Ecrans::Devant(kFenetreFinance);
  if (!fenetre) return;
  // Two parts in one text, parted by a line break: the company name, then the third summary label
  // of the card.
  fenetre->setProperty("Soc", m_carte->Texte(QStringLiteral("RaisonSociale")) +
                                  QStringLiteral("\r\n") + m_carte->Resume[2]->text());
  fenetre->setProperty("Utilisateur", principale().Utilisateur);
  fenetre->setProperty("DateCreation",
                       Horloge::aujourdhui().toString(QStringLiteral("dd/MM/yyyy")));
}

// --- the quick entry ------------------------------------------------------------------------

void PanneauFinance::Image7_Click() {
  // The arrow is a toggle: a second click closes the list, and there is then nothing to place.
  ListeTypeDoc->setVisible(!ListeTypeDoc->isVisible());
  if (!ListeTypeDoc->isVisible()) return;
  // Over the list, above the type box.
  const int hauteur = ListeTypeDoc->sizeHintForRow(0) * ListeTypeDoc->count() + 6;
  // Both boxes are children of CadreFinance, so their coordinates can be used as they are. Five
  // rows of 16 pixels make a height of 86: with the type box at y = 300 the list starts at 214; at
  // y = 50 it would start at -36 and is held at 0.
  ListeTypeDoc->setGeometry(TypeDocument->x(), std::max(0, TypeDocument->y() - hauteur),
                            TypeDocument->width() + Image7->width() + 4, hauteur);
  ListeTypeDoc->raise();
}

void PanneauFinance::ListeTypeDoc_Click(const QString &type) {
  TypeDocument->setText(type);
  ListeTypeDoc->hide();
}

void PanneauFinance::ValiderFinance_Click() {
  // The whole entry is copied here first. The later steps read s and not the boxes, which are
  // cleared on the way, and s.numSoc stays the company the entry was made for.
  FinanceSociete::Saisie s;
  s.numSoc = m_ecran->Num();
  s.typeDocument = TypeDocument->text();
  s.totalHT = TotalHT->text();
  s.totalTTC = TotalTTC->text();
  s.tva = Parametres::Valeur(QStringLiteral("TVA"));
  s.devise = Parametres::Valeur(QStringLiteral("Devise"));
  s.utilisateur = principale().Utilisateur;
  // Outcomes other than Prete leave before Enregistrer, with the boxes as typed so that the user
  // can correct them. Ignoree does so without a word.
  switch (FinanceSociete::Preparer(s)) {
    case FinanceSociete::Etat::SansMontant:
      Systeme::AfficherMessage(QStringLiteral("Veuillez saisir un montant"));
      return;
    case FinanceSociete::Etat::Ignoree:
      return;
    case FinanceSociete::Etat::SansDroit:
      Systeme::AfficherMessage(refusDroitsFinance());
      return;
    case FinanceSociete::Etat::MontantIncorrect:
      Systeme::AfficherMessage(ControleSaisie::MessageMontant());
      return;
    case FinanceSociete::Etat::Prete:
      break;
  }
  // The completed amounts show as they are stored.
  TotalHT->setText(s.totalHT);
  TotalTTC->setText(s.totalTTC);
  const FinanceSociete::Ecriture e =
      FinanceSociete::Enregistrer(s, Horloge::maintenant(), Systeme::AnnonceParMessage());
  // On failure the type and the completed amounts stay in their boxes, ready for another Ok;
  // e.dire decides whether the error is shown here.
  if (!e.ok) {
    if (e.dire) Systeme::AfficherMessage(e.erreur);
    return;
  }
  // Read again from the stored data rather than adding a row by hand, so the new line gets the
  // same layout and order as the others.
  InitFinance();
  TotalHT->clear();
  TotalTTC->clear();
  // A first invoice makes the company a client today, as the finance window's does: the card
  // is saved with it (which plans the card's processes for a new client date).
  if (QLineEdit *dateClient = m_carte->Champ(QStringLiteral("DateClient"))) {
    // Worked out from the document type, the date already on the card and today. An invalid date
    // means no change, and the card is then not saved.
    const QDate client =
        SaisieFinance::DateClient(s.typeDocument, dateClient->text(), Horloge::aujourdhui());
    if (client.isValid()) {
      // The field must hold the date before Valider_Click, which saves the card; 5 March 2024 is
      // written 05/03/2024.
      dateClient->setText(client.toString(QStringLiteral("dd/MM/yyyy")));
      m_ecran->Valider_Click();
    }
  }
  if (FinanceSociete::AnnonceProposition(s.typeDocument))
    ReglesFiche::EcrireLog(QStringLiteral("Nouvelle proposition commerciale (") +
                           m_carte->Texte(QStringLiteral("RaisonSociale")) + QLatin1Char(')'));
  // Clearing the type also takes the credit note hints off the amount boxes, through textChanged.
  // The process below still gets the type, from s.
  TypeDocument->clear();
  ModProcessus::LancerProcessus(ModProcessus::CreationElementFinancier, s.numSoc, 0,
                                s.typeDocument);
  m_ecran->InitSuivi();
}

// Serves two kinds of watched widget: the panel's frame, whose events are looked at and passed on,
// and the amount boxes, where Enter is taken.
bool PanneauFinance::eventFilter(QObject *objet, QEvent *e) {
  if (objet == CadreFinance) {
    // Another panel shown: the type list goes with this one.
    if (e->type() == QEvent::Hide) ListeTypeDoc->hide();
    // The type list needs a hide of its own: a child that merely vanishes with its parent would
    // come back with it, still open.
    return false;
  }
  if (e->type() == QEvent::KeyPress && (objet == TotalHT || objet == TotalTTC)) {
    const int touche = static_cast<QKeyEvent *>(e)->key();
    // Qt tells the main Return key from the keypad's Enter, so both are tested. Returning true
    // stops the key here, and neither the box nor its parents react to it as well.
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
      ValiderFinance_Click();
      return true;
    }
  }
  return false;
}

void FormProspect::InitFinance() {
  // Lets users of the screen refresh the list without knowing the panel; Finance must have been
  // created by then.
  Finance->InitFinance();
}
