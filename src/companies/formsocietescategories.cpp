// The company screen's commands on whole categories (the category pop-up menu), the opening of
// the merge dialog and of the filter window, and the purge of the base.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/categoriessocietes.h"
#include "companies/commandessocietes.h"
#include "companies/formfusion.h"
#include "companies/formsocietes.h"
#include "companies/vcard.h"
#include "data/droits.h"
#include "data/exportcsv.h"
#include "documents/impression.h"
#include "maintenance/commandesbase.h"
#include "ui/controles.h"
#include "ui/dialogues.h"

namespace {

// A function-local static is built at first use, so a replacement can be installed at any time,
// even while other statics are still being initialised. The reference lets DefinirSaisie overwrite
// the same object that saisir tests; as long as it is empty, the ordinary dialog is used.
FormProspect::Saisie &saisieInstallee() {
  static FormProspect::Saisie s;
  return s;
}

// Same pattern for the choice of a file name; MenuExportGSM_Click falls back on the Qt save dialog
// while this is empty.
FormProspect::ChoixFichier &choixInstalle() {
  static FormProspect::ChoixFichier c;
  return c;
}

// Taken once, when the program's statics are initialised, then shown by the commands here that
// need right 0.
const QString kRefusModification = Fonctionnel::TexteSansDroits();

// Busy pointer for the length of a command.
struct Occupe {
  // Qt stacks override cursors, so each set needs its restore. The destructor does it on every way
  // out of the scope, which is why callers open a block that closes before any message is shown.
  Occupe() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Occupe() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// The replacement is shared by all instances of the screen and serves every command that goes
// through saisir. Installing an empty one brings the dialog back.
void FormProspect::DefinirSaisie(Saisie s) {
  saisieInstallee() = std::move(s);
}

void FormProspect::DefinirChoixFichier(ChoixFichier c) {
  choixInstalle() = std::move(c);
}

// Mind the order: the prompt comes before the title here and in the installed function, but after
// it in Dialogues::SaisirTexte. Callers take an empty answer as a cancellation.
QString FormProspect::saisir(const QString &invite, const QString &titre, const QString &propose) {
  if (saisieInstallee()) return saisieInstallee()(invite, titre, propose);
  return Dialogues::SaisirTexte(this, titre, invite, propose);
}

// To be run once per screen: these connections are not unique, so a second run would make each
// command execute twice per click.
void FormProspect::brancherMenuCategorie() {
  connect(MenuRenommerCat, &QAction::triggered, this, &FormProspect::MenuRenommerCat_Click);
  connect(MenuSupprimerCat, &QAction::triggered, this, &FormProspect::MenuSupprimerCat_Click);
  connect(MenuCreerCat, &QAction::triggered, this, &FormProspect::MenuCreerCat_Click);
  connect(MenuAffCatServ, &QAction::triggered, this, &FormProspect::MenuAffCatServ_Click);
  connect(MenuExportCat, &QAction::triggered, this, &FormProspect::MenuExportCat_Click);
  connect(MenuExportGSM, &QAction::triggered, this, &FormProspect::MenuExportGSM_Click);
  connect(ImprimerCategorie, &QAction::triggered, this, &FormProspect::ImprimerCategorie_Click);
  connect(ImprimerToutesCat, &QAction::triggered, this, &FormProspect::ImprimerToutesCat_Click);
  connect(MenuFusionner, &QAction::triggered, this, &FormProspect::MenuFusionner_Click);
  connect(MenuFiltrePerso, &QAction::triggered, this, &FormProspect::MenuFiltrePerso_Click);
}

// The cache goes first, so that the rebuild does not start from what was kept before the change.
void FormProspect::rafraichirCategories() {
  Systeme::PurgerCache();
  InitListe();
}

void FormProspect::MenuRenommerCat_Click() {
  // m_nodeSel is the text of the group last right-clicked in the categories mode, set by
  // liste_NodeClick just before it opens the menu. Empty means no category was picked.
  if (m_nodeSel.isEmpty()) return;
  if (!Fonctionnel::Droit(0)) {
    Systeme::AfficherMessage(kRefusModification);
    return;
  }
  const QString nouveau = saisir(QStringLiteral("Nouveau nom de la catégorie : "),
                                 QStringLiteral("renommage de la catégorie"), m_nodeSel);
  if (nouveau.isEmpty()) return;
  QString erreur;
  // A negative result is a failure; zero or more goes on to the rebuild. The error text may be
  // empty, hence the general message.
  if (CategoriesSocietes::Renommer(m_nodeSel, nouveau, &erreur) < 0) {
    Systeme::AfficherMessage(
        erreur.isEmpty() ? QStringLiteral("Le renommage de la catégorie a échoué") : erreur);
    return;
  }
  // Like rafraichirCategories, but the search box is emptied too before the tree is built again.
  Systeme::PurgerCache();
  Recherche->clear();
  InitListe();
}

void FormProspect::MenuCreerCat_Click() {
  // Nothing is created here: a category comes into being when a company is given its name. The
  // command explains this, then opens the card for editing if a company is on it (m_num is 0
  // otherwise).
  Systeme::AfficherMessage(QStringLiteral(
      "Pour créer une nouvelle catégorie, modifier la catégorie à laquelle est rattachée une "
      "société puis valider."));
  if (m_num == 0) return;
  CadreBleu1->setVisible(true);
  // The card flashes its category field.
  if (!Ecrans::Appeler(this, "FlasherCategorie"))
    Systeme::LogDebug(QStringLiteral("FormProspect.MenuCreerCat_Click"),
                      QStringLiteral("FlasherCategorie"), QStringLiteral("absent"));
}

void FormProspect::MenuAffCatServ_Click() {
  if (m_nodeSel.isEmpty()) return;
  if (!Fonctionnel::Droit(0)) {
    Systeme::AfficherMessage(kRefusModification);
    return;
  }
  const QString reference = saisir(QStringLiteral("Veuillez saisir la référence au service."),
                                   principale().Caption, QString());
  // A cancelled or blank entry leaves the category's assignment as it was.
  if (reference.isEmpty()) return;
  if (CategoriesSocietes::AffecterService(m_nodeSel, reference) < 0) {
    Systeme::AfficherMessage(QStringLiteral("L'affectation de la catégorie a échoué"));
    return;
  }
  rafraichirCategories();
}

void FormProspect::MenuExportCat_Click() {
  if (m_nodeSel.isEmpty()) return;
  // The SQL text and its bound values travel separately to the export, so the category name is not
  // pasted into the query here.
  const Filtre requete = CategoriesSocietes::RequeteExport(m_nodeSel);
  Systeme::Afficher(Fonctionnel::ExporterCSV(requete.sql(), requete.valeurs()).avis);
}

void FormProspect::ImprimerCategorie_Click() {
  if (m_nodeSel.isEmpty() || !Fonctionnel::Droit(4)) return;
  Systeme::Afficher(ModImpression::ImprimerRequete(CategoriesSocietes::TitreImpression(m_nodeSel),
                                                   CategoriesSocietes::RequeteImpression(m_nodeSel))
                        .avis);
}

void FormProspect::ImprimerToutesCat_Click() {
  // appliquerMenuCategorie enables the action by this same right when the menu opens; it is asked
  // again at the click. No category is needed, since the list printed follows the current filter.
  if (!Fonctionnel::Droit(4)) return;
  Systeme::Afficher(ModImpression::ImprimerRequete(
                        QStringLiteral("Sociétés affichées "),
                        CategoriesSocietes::RequeteImpressionToutes(principale().FiltreCourant))
                        .avis);
}

void FormProspect::MenuSupprimerCat_Click() {
  // A copy, so that the question, the deletion and the journal name the same category even if
  // m_nodeSel changes while the question is open.
  const QString noeud = m_nodeSel;
  if (noeud.isEmpty() || !Fonctionnel::Droit(1)) return;
  const bool corbeille = CategoriesSocietes::EstCorbeille(noeud);
  const QString question =
      corbeille ? QStringLiteral(
                      "Confirmez-vous la suppression définitive de tous les éléments "
                      "de la catégorie ") +
                      noeud + QStringLiteral(" ? (cette opération est irréversible)")
                : QStringLiteral(
                      "Confirmez-vous la suppression de tous les éléments de la "
                      "catégorie ") +
                      noeud + QStringLiteral(" ?");
  // Only answer 1 confirms; any other leaves everything untouched.
  if (Systeme::AfficherMessage(question, true) != 1) return;
  CategoriesSocietes::ResultatSuppression r;
  {
    Occupe occupe;
    r = CategoriesSocietes::Supprimer(noeud, principale().FiltreCourant, principale().Utilisateur);
  }
  if (!r.ok) {
    Systeme::AfficherMessage(QStringLiteral("La suppression de la catégorie a échoué : ") +
                             r.erreur);
    return;
  }
  QString erreur;
  // The journal comes after the deletion and does not undo it: if writing fails, the tree is still
  // rebuilt and the failure is told last.
  const bool journal = CategoriesSocietes::Journaliser(noeud, r, &erreur);
  InitListe();
  if (Ecrans::EstCharge(QStringLiteral("FormJourCalendrier")))
    Ecrans::Decharger(QStringLiteral("FormJourCalendrier"));
  if (!journal)
    Systeme::AfficherMessage(
        QStringLiteral("Les sociétés ont été supprimées, mais le journal des suppressions n'a pas "
                       "pu être écrit : ") +
        erreur);
}

void FormProspect::MenuExportGSM_Click() {
  if (m_nodeSel.isEmpty()) return;
  int nombre = 0;
  QString refus;
  // The cards are built before a file name is asked, so a refusal or an empty category never opens
  // the save dialog. A refusal has a text to show; zero cards ends silently.
  const QString texte = VCard::TexteCategorie(m_nodeSel, &nombre, &refus);
  if (!refus.isEmpty()) {
    Systeme::AfficherMessage(refus);
    return;
  }
  if (nombre == 0) return;
  const QString propose = VCard::NomFichierCategorie(m_nodeSel);
  const QString chemin =
      choixInstalle()
          ? choixInstalle()(propose)
          : QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer le fichier sous..."),
                                         propose, QStringLiteral("Fichiers (*.vcf)"));
  if (chemin.isEmpty()) return;
  QString erreur;
  if (!VCard::Ecrire(chemin, texte, &erreur))
    Systeme::AfficherMessage(QStringLiteral("Le fichier n'a pas pu être écrit : ") + erreur);
}

void FormProspect::MenuFusionner_Click() {
  // A merge changes both and deletes one of the two: refused before anything is asked (the
  // merge asks both rights again as it writes).
  if (QString refus; !Fonctionnel::ExigerDroit(1, &refus) || !Fonctionnel::ExigerDroit(0, &refus)) {
    Systeme::AfficherMessage(refus);
    return;
  }
  // This stops a blank selection only; the numbers themselves are sorted out by NumerosFusion
  // further down.
  if (m_selection.trimmed().isEmpty()) {
    Systeme::AfficherMessage(QStringLiteral("Pour fusionner vous devez sélectionner deux fiches"));
    return;
  }
  if (Systeme::AfficherMessage(
          QStringLiteral(
              "Confirmez-vous la fusion des sociétés sélectionnées en une fiche unique ? "
              "(À ne faire que s'il s'agit de la même société)"),
          true) != 1)
    return;
  auto *fusion = qobject_cast<FormFusion *>(Ecrans::Obtenir(QStringLiteral("FormFusion")));
  if (!fusion) return;
  // Two distinct records: a company met twice counts once, and one alone is refused below.
  const CommandesSocietes::PaireFusion paire = CommandesSocietes::NumerosFusion(m_selection);
  // Both numbers and the table must be set before configfusion, which works on them. The window
  // comes to the front only if it returns true.
  fusion->setNum1(paire.num1);
  fusion->setNum2(paire.num2);
  fusion->setTableOri(QStringLiteral("Societes"));
  if (!fusion->configfusion()) return;
  Ecrans::Devant(QStringLiteral("FormFusion"));
}

void FormProspect::Image24_Click() {
  Recherche->clear();
  MenuFiltrePerso_Click();
}

void FormProspect::MenuFiltrePerso_Click() {
  Ecrans::Devant(QStringLiteral("FormFiltre"));
}

void FormProspect::Purge_DblClick() {
  // Silent without the right, as the strip shows nothing; the purge checks it again.
  if (!CommandesBase::Permises()) return;
  // Two confirmations in a row, the second with a stronger warning; both must be answered 1 before
  // anything is deleted.
  if (Systeme::AfficherMessage(
          QStringLiteral("Confirmez-vous la suppression de toutes les données ?"), true) != 1)
    return;
  if (Systeme::AfficherMessage(
          QStringLiteral("Ceci va supprimer toutes les occurrences de la base de données. "
                         "Confirmez-vous la suppression de toutes les données ?"),
          true) != 1)
    return;
  Systeme::Avis avis;
  {
    Occupe occupe;
    avis = CategoriesSocietes::PurgerBase();
  }
  // Afficher also tells whether to go on: on false, the open screens, the card and the tree stay
  // as they are.
  if (!Systeme::Afficher(avis)) return;
  // These screens may still hold records that the purge removed, so those that are loaded are
  // closed.
  for (const char *nom : {"FormRecupMails", "FormCV", "FormAO"})
    if (Ecrans::EstCharge(QString::fromLatin1(nom))) Ecrans::Decharger(QString::fromLatin1(nom));
  // The card shows nothing any more; the tree is built again, empty.
  oublierSociete();
  // Runs after oublierSociete has set m_num back to 0, so the rebuild does not find a purged
  // company still on the card.
  InitListe();
}
