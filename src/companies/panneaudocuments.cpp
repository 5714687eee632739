/*
 * Fills the card's browser place with a page of the company's documents and two links under it.
 * Files arrive by dialog, drop or paste, and the three ways meet in AjouterFichiers, which checks
 * the right, attaches them and has the page written and shown again. The company number is asked
 * of the screen at each action and not kept here, so an action applies to the company then on
 * screen. The browser is made late, and Vider returns the panel to its empty state when the card
 * announces CarteVidee.
 */
#include "companies/panneaudocuments.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QShortcut>
#include <QVBoxLayout>

#include "common/avis.h"
#include "common/fichiers.h"
#include "common/message.h"
#include "companies/documentssociete.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "companies/panneauxfiche.h"
#include "data/droits.h"
#include "data/piecesjointes.h"
#include "ui/controles.h"
#include "ui/pageweb.h"

namespace {

// The local files a drag carries.
QStringList fichiersGlisses(const QMimeData *mime) {
  // Folders and remote links are left out, so an empty list means there is nothing to attach; the
  // drag handlers below rely on that.
  QStringList fichiers;
  if (!mime) return fichiers;
  for (const QUrl &u : mime->urls())
    if (u.isLocalFile() && QFileInfo(u.toLocalFile()).isFile()) fichiers << u.toLocalFile();
  return fichiers;
}

}  // namespace

PanneauDocuments::PanneauDocuments(FormProspect *ecran, FicheSociete *carte)
    : QObject(ecran), m_ecran(ecran), m_carte(carte) {
  Cadre = m_carte->WebBrowser1;
  auto *colonne = new QVBoxLayout(Cadre);
  colonne->setContentsMargins(0, 0, 0, 2);
  colonne->setSpacing(2);
  colonne->addStretch(1);  // the browser takes this place on first use
  auto *bas = new QHBoxLayout;
  bas->setContentsMargins(6, 0, 6, 0);
  AjoutPJ = PanneauxFiche::Lien(
      Cadre, "AjoutPJ",
      QStringLiteral("Copier/coller, glisser/déposer ou cliquer ici pour ajouter"));
  OuvrirDossier = PanneauxFiche::Lien(Cadre, "OuvrirDossier", QStringLiteral("Ouvrir le dossier"));
  bas->addWidget(AjoutPJ);
  bas->addStretch(1);
  bas->addWidget(OuvrirDossier);
  colonne->addLayout(bas);
  // Both links stay hidden until BoutonZel1_Click has found a company for them to act on.
  AjoutPJ->hide();
  OuvrirDossier->hide();
  Cadre->setAcceptDrops(true);
  // Drag events go to Cadre, not to this object; the filter is how eventFilter sees them, and
  // without setAcceptDrops they would not be sent.
  Cadre->installEventFilter(this);
  auto *coller = new QShortcut(QKeySequence::Paste, Cadre);
  // Limits Ctrl+V to when the focus is in Cadre or a child, so that pasting text in other fields
  // of the card keeps its usual meaning.
  coller->setContext(Qt::WidgetWithChildrenShortcut);
  connect(coller, &QShortcut::activated, this, &PanneauDocuments::Coller);
  connect(m_carte->BoutonZel1, &BoutonZel::Click, this, &PanneauDocuments::BoutonZel1_Click);
  connect(AjoutPJ, &EtiquetteFiche::Click, this, &PanneauDocuments::AjoutPJ_Click);
  connect(OuvrirDossier, &EtiquetteFiche::Click, this, &PanneauDocuments::OuvrirDossier_Click);
  connect(m_carte, &FicheSociete::CarteVidee, this, &PanneauDocuments::Vider);
}

void PanneauDocuments::creerNavigateur() {
  // Runs before each page shown; the guard matters because the steps below replace layout item 0,
  // which is the browser itself from the second call on.
  if (Navigateur) return;
  Navigateur = new PageWeb(Cadre);
  Navigateur->setObjectName(QStringLiteral("WebBrowser1"));
  // Dropped files are the panel's to attach, never a page to show.
  Navigateur->RefuserDepots();
  auto *colonne = static_cast<QVBoxLayout *>(Cadre->layout());
  // takeAt hands the item over to the caller, hence the delete.
  delete colonne->takeAt(0);  // the stretch kept the place
  colonne->insertWidget(0, Navigateur, 1);
  Navigateur->show();
  connect(Navigateur, &PageWeb::Marqueur, this, &PanneauDocuments::WebBrowser1_Marqueur);
}

void PanneauDocuments::montrerPage(const QString &fichier) {
  creerNavigateur();
  Navigateur->AfficherFichier(fichier);
}

void PanneauDocuments::montrerPageEcrite(qint64 num) {
  // The result carries a notice and a file path; the notice comes first, then the page is shown in
  // either case.
  const Systeme::AvisValeur<QString> page = DocumentsSociete::EcrirePage(num);
  Systeme::Afficher(page.avis);
  montrerPage(page.valeur);
}

void PanneauDocuments::Vider() {
  if (Navigateur) Navigateur->Vider();
  AjoutPJ->hide();
  OuvrirDossier->hide();
}

void PanneauDocuments::BoutonZel1_Click() {
  if (!PanneauxFiche::SocieteMontree(m_ecran)) return;
  PanneauxFiche::FermerAccueil();
  const qint64 num = m_ecran->Num();
  montrerPageEcrite(num);
  PanneauxFiche::Montrer(m_carte, nullptr);
  PanneauxFiche::Marquer(m_carte, m_carte->BoutonZel1);
  AjoutPJ->show();
  // The folder link has a use only outside MySQL mode; OuvrirDossier_Click tests the same
  // condition.
  OuvrirDossier->setVisible(!ModFicODBC::EstModeMySQL());
}

void PanneauDocuments::WebBrowser1_Marqueur(const QString &marqueur) {
  const qint64 num = m_ecran->Num();
  const ModFicODBC::ResultatLienPJ r =
      DocumentsSociete::TraiterLien(marqueur, num, Systeme::QuestionParMessage());
  Systeme::Afficher(r.avis);
  // The page is already rewritten at this point, so it is only loaded again, without a second
  // EcrirePage.
  if (r.pageReecrite) montrerPage(ModFicODBC::FichierPagePJ(ModFicODBC::PagePJ::Societe));
}

void PanneauDocuments::AjoutPJ_Click() {
  // Refused before the file dialog: nothing is chosen that would then be refused.
  if (!Fonctionnel::Droit(0)) {
    Systeme::AfficherMessage(Fonctionnel::TexteSansDroits());
    return;
  }
  AjouterFichiers(DocumentsSociete::lanceurs().choisirFichiers(QString(), true));
}

void PanneauDocuments::AjouterFichiers(const QStringList &chemins) {
  const qint64 num = m_ecran->Num();
  // Tested before the right, so that a paste without files or a dialog left empty ends silently
  // instead of with a message about rights.
  if (chemins.isEmpty() || num <= 0) return;
  if (!Fonctionnel::Droit(0)) {
    Systeme::AfficherMessage(Fonctionnel::TexteSansDroits());
    return;
  }
  // The page is written once after the loop, not once per file.
  for (const QString &f : chemins) DocumentsSociete::AjouterFichier(num, f);
  montrerPageEcrite(num);
}

void PanneauDocuments::Coller() {
  // Paths are asked for one per line, so that spaces within a path do not split it.
  const QString texte = ClipBoardFiles::FichiersPressePapier(QStringLiteral("\n"));
  QStringList fichiers;
  for (const QString &f : texte.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    if (QFileInfo(f.trimmed()).isFile()) fichiers << f.trimmed();
  AjouterFichiers(fichiers);
}

void PanneauDocuments::OuvrirDossier_Click() {
  const qint64 num = m_ecran->Num();
  if (num <= 0 || ModFicODBC::EstModeMySQL()) return;
  const QString dossier = PiecesJointes::DossierSociete(num);
  // The folder is created first, so that the file manager has something to open.
  PiecesJointes::CreerDossier(dossier);
  DocumentsSociete::lanceurs().ouvrirDossier(dossier);
}

bool PanneauDocuments::eventFilter(QObject *objet, QEvent *e) {
  if (objet != Cadre) return false;
  switch (e->type()) {
    case QEvent::DragEnter: {
      auto *d = static_cast<QDragEnterEvent *>(e);
      // Qt sends no Drop to a widget that did not accept the drag, so this test also keeps files
      // from being dropped while no company is shown.
      if (m_ecran->Num() != 0 && !fichiersGlisses(d->mimeData()).isEmpty())
        d->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto *d = static_cast<QDropEvent *>(e);
      const QStringList fichiers = fichiersGlisses(d->mimeData());
      if (fichiers.isEmpty()) return true;
      d->acceptProposedAction();
      AjouterFichiers(fichiers);
      return true;
    }
    default:
      return false;
  }
}
