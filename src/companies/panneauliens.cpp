/*
 * Builds the links tab inside a frame the card already owns and connects it to widgets elsewhere
 * on the card: the tab button, the web site summary, the custom field labels and the picture
 * beside the first field. Opening the tab refills the list, and a click completes the clicked
 * item's address with the card's fields before it goes to the browser. The value list floats over
 * the custom fields; a choice there writes the fields, marks the card modified and saves it at
 * once. Two FormProspect methods at the end read and empty that same value list.
 */
#include "companies/panneauliens.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "common/adresseweb.h"
#include "common/ecrans.h"
#include "common/journal.h"
#include "common/message.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "companies/liensfiche.h"
#include "companies/panneauxfiche.h"
#include "ui/controles.h"

namespace {

// Each item shows the link's title and keeps its address under this role, which the click handler
// reads back.
constexpr int RoleAdresseLien = Qt::UserRole;

}  // namespace

PanneauLiens::PanneauLiens(FormProspect *ecran, FicheSociete *carte)
    : QObject(ecran), m_ecran(ecran), m_carte(carte) {
  construire();
}

void PanneauLiens::construire() {
  CadreLiens = m_carte->CadreLiens;
  auto *colonne = new QVBoxLayout(CadreLiens);
  colonne->setContentsMargins(8, 4, 8, 4);
  colonne->setSpacing(3);
  colonne->addWidget(PanneauxFiche::Titre(CadreLiens, QStringLiteral("Liens Internet")));
  ListeLiens = new QListWidget(CadreLiens);
  ListeLiens->setObjectName(QStringLiteral("ListeLiens"));
  ListeLiens->setStyleSheet(QStringLiteral("QListWidget { color: #3344BB; }"));
  ListeLiens->setCursor(Qt::PointingHandCursor);
  colonne->addWidget(ListeLiens, 1);
  GererLiens =
      PanneauxFiche::Lien(CadreLiens, "GererLiens", QStringLiteral("Personnaliser les liens"));
  auto *bas = new QHBoxLayout;
  bas->addStretch(1);
  bas->addWidget(GererLiens);
  colonne->addLayout(bas);
  connect(ListeLiens, &QListWidget::itemClicked, this, &PanneauLiens::ListeLiens_Click);
  connect(ListeLiens, &QListWidget::itemActivated, this, &PanneauLiens::ListeLiens_Click);
  connect(GererLiens, &EtiquetteFiche::Click, this, &PanneauLiens::GererLiens_Click);
  connect(m_carte->BoutonAutre, &BoutonZel::Click, this, &PanneauLiens::BoutonAutre_Click);
  connect(m_carte->Resume3, &EtiquetteFiche::Click, this, &PanneauLiens::Resume3_Click);
  m_carte->Resume3->setCursor(Qt::PointingHandCursor);

  // The custom fields' labels open their settings; the picture beside the first field opens
  // its value list.
  for (QLabel *l : m_carte->LabelFree) {
    // These are handled as plain QLabel, which has no click signal, so eventFilter catches the
    // mouse release instead.
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(this);
  }
  m_carte->Image15->setCursor(Qt::PointingHandCursor);
  m_carte->Image15->setStyleSheet(QStringLiteral("color: #1F3A78;"));
  connect(m_carte->Image15, &EtiquetteFiche::Click, this, &PanneauLiens::Image15_Click);
  // A child of the custom fields' frame, not of the links frame: it opens over the fields it fills
  // and stays hidden until Image15 is clicked.
  ListeActivites = new QListWidget(m_carte->CadreAutres);
  ListeActivites->setObjectName(QStringLiteral("ListeActivites"));
  ListeActivites->addItems(LiensFiche::ListeActivites());
  ListeActivites->hide();
  // The same filter as for the labels, but used here to notice that the list loses the focus.
  ListeActivites->installEventFilter(this);
  m_carte->placer(ListeActivites, QStringLiteral("ListeActivites"));
  connect(ListeActivites, &QListWidget::itemClicked, this, &PanneauLiens::ListeActivites_Click);
}

// --- links ----------------------------------------------------------------------------------

void PanneauLiens::BoutonAutre_Click() {
  // With no company shown, SocieteMontree has already told the user, and the panel in place stays
  // as it is.
  if (!PanneauxFiche::SocieteMontree(m_ecran)) return;
  PanneauxFiche::FermerAccueil();
  PanneauxFiche::Marquer(m_carte, m_carte->BoutonAutre);
  PanneauxFiche::Montrer(m_carte, CadreLiens);
  ListeLiens->clear();
  // A table that cannot be read leaves the list as far as it was filled.
  for (const LiensFiche::Lien &l : LiensFiche::LiensSociete(m_carte->Champs())) {
    auto *item = new QListWidgetItem(l.titre, ListeLiens);
    item->setData(RoleAdresseLien, l.adresse);
    item->setToolTip(l.adresse);
  }
}

void PanneauLiens::ListeLiens_Click(QListWidgetItem *item) {
  if (!item) return;
  // The item holds the address as LiensSociete gave it; the card's fields are asked for again
  // here, at the click, and not kept from the filling of the list.
  const QString adresse =
      LiensFiche::AdresseLien(item->data(RoleAdresseLien).toString(), m_carte->Champs());
  const QUrl url = AdressesWeb::AdresseWeb(adresse);
  if (!url.isValid()) {
    // A shared link is only followed to a web page.
    Systeme::AfficherMessage(QStringLiteral("Ce lien n'est pas une adresse Internet : ") + adresse);
    return;
  }
  LiensFiche::OuvrirAdresse(url);
}

void PanneauLiens::Resume3_Click() {
  // A blank or all-space site makes the click do nothing; a text that gives no valid web address
  // is shown back to the user in the message.
  const QString site = m_carte->Texte(QStringLiteral("SiteWeb")).trimmed();
  if (site.isEmpty()) return;
  const QUrl url = AdressesWeb::AdresseWeb(site);
  if (!url.isValid()) {
    Systeme::AfficherMessage(QStringLiteral("Cette adresse n'est pas une adresse Internet : ") +
                             site);
    return;
  }
  LiensFiche::OuvrirAdresse(url);
}

void PanneauLiens::GererLiens_Click() {
  Ecrans::AfficherParam(17);
}

void PanneauLiens::LabelFree_Click() {
  Ecrans::AfficherParam(3);
}

// --- the value list of the first custom field -----------------------------------------------

void PanneauLiens::Image15_Click() {
  if (m_ecran->Num() == 0) {
    Systeme::AfficherMessage(QStringLiteral("Veuillez d'abord sélectionner une société"));
    return;
  }
  // The picture works as a toggle: a second click closes the list.
  ListeActivites->setVisible(!ListeActivites->isVisible());
  if (ListeActivites->isVisible()) {
    ListeActivites->raise();
    // The list closes when it loses the focus, so it must first receive it; without this line a
    // click elsewhere would leave it open.
    ListeActivites->setFocus(Qt::OtherFocusReason);
  }
  // The custom list replaces the activity list (or an emptied list) when it exists.
  const int n = ListeActivites->count();
  // The number of lines is the sole sign of what the list holds: 0 after ViderListeActivites,
  // TailleListeActivites or more for the activity list. A shorter, non-empty list is taken for the
  // custom one and is not read again. When LireListePerso returns nothing, the present content
  // stays.
  if (n == 0 || n >= LiensFiche::TailleListeActivites) {
    const QStringList perso = LiensFiche::LireListePerso();
    if (!perso.isEmpty()) {
      ListeActivites->clear();
      ListeActivites->addItems(perso);
    }
  }
}

void PanneauLiens::ListeActivites_Click(QListWidgetItem *item) {
  if (!item) return;
  QLineEdit *free1 = m_carte->Champ(QStringLiteral("Free1"));
  QLineEdit *ape = m_carte->Champ(QStringLiteral("APE"));
  // Choisir also receives the number of lines, as the item's text alone does not say which list it
  // comes from, and the present APE code, or a null text when the card has no such field.
  const LiensFiche::Choix c =
      LiensFiche::Choisir(item->text(), ListeActivites->count(), ape ? ape->text() : QString());
  if (free1) free1->setText(c.free1);
  // The test is isNull, not isEmpty: a null code leaves the field alone, while an empty one would
  // blank it.
  if (ape && !c.ape.isNull()) ape->setText(c.ape);
  m_ecran->setFicheModifiee(true);
  ListeActivites->hide();
  // Override cursors pile up in Qt, so a return added before the restore below would leave the
  // wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_carte->EnregistrerSociete();
  QApplication::restoreOverrideCursor();
}

void PanneauLiens::ListeActivites_LostFocus() {
  ListeActivites->hide();
}

// Serves two kinds of watched object: the value list, and the custom field labels, which are
// whatever is not the list. Another object given this filter would therefore act as a label unless
// it gets its own branch. The list's events return false so that the list still handles them
// itself; a left release on a label returns true and stops there.
bool PanneauLiens::eventFilter(QObject *objet, QEvent *e) {
  if (objet == ListeActivites) {
    if (e->type() == QEvent::FocusOut) ListeActivites_LostFocus();
    return false;
  }
  if (e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
    LabelFree_Click();
    return true;
  }
  return false;
}

// --- the screen's operations on the value list ----------------------------------------------

QStringList FormProspect::ElementsListeActivites() const {
  QStringList l;
  for (int i = 0; i < Liens->ListeActivites->count(); ++i)
    l << Liens->ListeActivites->item(i)->text();
  return l;
}

// Once emptied, the list has a count of 0, which makes the next click on Image15 look for the
// custom list.
void FormProspect::ViderListeActivites() {
  Liens->ListeActivites->clear();
}
