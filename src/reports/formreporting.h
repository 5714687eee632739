#pragma once
// FormReporting, "Exportation et édition": the library of saved report queries as a tree, the
// query builder, the parameter of the report, its result page, and the actions on the result
// (print, CSV export, spreadsheet, e-mail, the companies it lists).
//
// Its rules live apart: requetesbibliotheque.h (the library), requeteconstruction.h (the
// builder), requetetraduction.h and requeteexecution.h (the run and the page).
#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "common/editions.h"
#include "reports/requeteconstruction.h"
#include "reports/requeteexecution.h"

class BoutonZel;
class CadreBlanc;
class CadreBleu;
class NouveauCadre;
class PageWeb;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// An editing window for its library: a query written or changed and not saved ("Valider")
// is asked about on every way out, the choice of another query included.
class FormReporting : public QWidget, public FenetreEdition {
  Q_OBJECT
 public:
  explicit FormReporting(QWidget *parent = nullptr);
  ~FormReporting() override;

  // --- the way out (common/editions.h) -----------------------------------------------------
  bool EditionEnCours() const override { return !m_remplissage && requeteAffichee() != m_lue; }
  bool EnregistrerEdition() override { return valider(); }
  void AbandonnerEdition() override { marquerLu(); }

  static QString Nom() { return QStringLiteral("FormReporting"); }

  // --- the library (saved queries) ---------------------------------------------------------
  void InitListReq();
  void Valider_Click();
  void ImageActions_Click(int index);
  void NouvelleRequete();
  // The lines of the last load.
  const QStringList &Lignes() const { return m_lignes; }

  // --- the builder -------------------------------------------------------------------------
  void ImageLD_Click(int index);
  void ListeTables_Click();
  void ListeChamps_Click();
  void ConstruireRequete();
  void TreeView1_NodeClick(QTreeWidgetItem *noeud);
  // The builder as the window shows it.
  Reporting::EtatConstructeur Etat() const;

  // --- the run and the result --------------------------------------------------------------
  // The statement runs in a worker on a read-only connection of its own: the window stays live,
  // shows the run under way and can stop it; a result arriving after a stop or a newer run is
  // dropped.
  void LancerRapport();
  void ArreterRapport();
  // An administrator changed what this user may see: the rows the last run read are shown no
  // more, and the report shown runs again.
  void SuivreVisibilite();
  bool RapportEnCours() const { return m_enCours; }
  // Runs handed to a worker and not back yet, every window together (tests, program end).
  static int TravauxEnCours();
  bool ControlerRequete(const QString &requete);
  Q_INVOKABLE void Soumettre_Click();
  Q_INVOKABLE void ValiderSaisie_Click();
  void ImprimerRapport();
  void Label6_Click();
  void Label3_Click();
  void Label9_Click();
  void MenuReportingEmail_Click();
  // A company name of the result clicked (the page's "#name" link).
  void SocieteCliquee(const QString &nom);
  void AfficherSocietes();
  void PagePrecedente();
  void PageSuivante();

  const Reporting::ResultatRapport &Resultat() const { return m_resultat; }
  int PageCourante() const { return m_page; }
  bool ConstructeurVisible() const;
  bool ExecutionAutorisee() const { return m_executionAutorisee; }

  // What opens the print preview of the result (tests put a PDF printer in its place).
  static std::function<bool(PageWeb &page)> &Apercu();

  // --- controls ----------------------------------------------------------------------------
  QTreeWidget *TreeView1 = nullptr;
  std::array<QToolButton *, 4> ImageActions{};
  QMenu *MenuReporting = nullptr;

  QWidget *CadreConstructeur = nullptr;  // the builder area the result panel covers
  QLineEdit *TitreReq = nullptr, *Table1 = nullptr, *Table2 = nullptr, *ChampCond1 = nullptr,
            *ChampCond2 = nullptr, *ChampRupture = nullptr;
  std::array<QToolButton *, 5> ImageLD{};
  QListWidget *ListeTables = nullptr, *ListeChamps = nullptr, *ListeChampsT1 = nullptr,
              *ListeChampsT2 = nullptr;
  std::array<QRadioButton *, 8> Condition{};
  QPlainTextEdit *Requete = nullptr;
  BoutonZel *Valider = nullptr, *Soumettre = nullptr;

  CadreBleu *CadreBleu1 = nullptr;
  QLabel *LParam = nullptr;
  QLineEdit *Param = nullptr;
  BoutonZel *ValiderSaisie = nullptr;

  CadreBlanc *CadreBlanc1 = nullptr;
  PageWeb *WebBrowser1 = nullptr;
  QWidget *BarreExecution = nullptr;  // shown while a run is under way
  QLabel *InfoExecution = nullptr;
  QProgressBar *Progression = nullptr;
  QPushButton *Arreter = nullptr;
  QWidget *BarrePages = nullptr;
  QLabel *InfoPages = nullptr;
  QToolButton *Precedentes = nullptr, *Suivantes = nullptr;

  QToolButton *LabelImprimer = nullptr, *Label6 = nullptr, *Label3 = nullptr, *Label9 = nullptr,
              *Label5 = nullptr, *Label10 = nullptr, *LabelEmail = nullptr;

 protected:
  void closeEvent(QCloseEvent *e) override;
  bool eventFilter(QObject *objet, QEvent *evenement) override;
  void showEvent(QShowEvent *e) override;

 private:
  // Writes `texte` into the parameter box, a value selected so that typing replaces it.
  void ecrireParametre(const QString &texte);
  // The query of the library as the window shows it, and the same after a load or a save.
  QString requeteAffichee() const;
  void marquerLu() { m_lue = requeteAffichee(); }
  bool valider();
  QString m_lue;
  void construire();
  QWidget *construireBibliotheque();
  QWidget *construireParametre();
  QWidget *construireActions();
  QWidget *construireConstructeur();
  void placerListe(QListWidget *liste, QWidget *sous);
  void afficherEtat(const Reporting::EtatConstructeur &e);
  void remplirColonnes(QListWidget *liste, const QList<Reporting::ColonneConstructeur> &c);
  void choisirTable(int boite, const QString &table);
  void decouvrirConstructeur(bool visible);
  void afficherPage();
  // Takes a run's result: the refusal shown as a message, otherwise its first page.
  void montrerResultat(Reporting::ResultatRapport resultat);
  // Hands the run to a worker: the trial of `essai` first when `essayer` (the check of
  // "Soumettre"), then the read of `preparation`; `suite` runs on this thread with the outcome
  // unless a stop or a newer run came meanwhile.
  struct Issue {
    Reporting::Controle essai{true, {}};
    Reporting::ResultatRapport resultat;
  };
  void executer(bool essayer, const Reporting::PreparationControle &essai,
                const Reporting::PreparationRapport &preparation,
                std::function<void(Issue &)> suite);
  void afficherExecution();
  // The statement and parameter a run is asked for (a trial first or not).
  QString runDemandee(bool essayer) const;
  void colorerLiens();
  void supprimer();
  void reinitialiser();
  bool droitExport();

  QStringList m_lignes;  // the library as last loaded
  bool m_executionAutorisee = false;
  bool m_clicDroit = false;
  bool m_remplissage = false;          // controls filled by code: no rebuild
  int m_boiteTables = 1;               // the box the table drop-down serves
  QLineEdit *m_boiteChamps = nullptr;  // the box the field drop-down serves
  QString m_libCond;
  Reporting::ResultatRapport m_resultat;
  int m_page = 0;
  quint64 m_generation = 0;  // the number of the last run started or stopped
  bool m_enCours = false;
  QString m_runLancee;  // what the run under way was asked for: its statement and parameter
  bool m_place = false;
  bool m_telechargement = false;
};

namespace Reporting {
// Registers FormReporting in the screen registry.
void EnregistrerEcrans();
}  // namespace Reporting
