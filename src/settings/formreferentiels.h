#pragma once
// The referential editor (FormReferentiels, "Référentiels de données"): the terms that the CV
// analysis looks for, grouped by activity and family, each with its synonyms, its CV section
// and its on/off tick. A tool window of its own, opened from the system menu by name. Its
// rules live in settings/reglesreferentiels.h.
#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>
#include <functional>

#include "common/editions.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class BoutonZel;

// An editing window: a term typed and not validated is asked about on every way out, the
// click on another node of the tree included.
class FormReferentiels : public QWidget, public FenetreEdition {
  Q_OBJECT
 public:
  explicit FormReferentiels(QWidget *parent = nullptr);
  static FormReferentiels *Instance();

  // --- the way out (common/editions.h) -----------------------------------------------------
  bool EditionEnCours() const override { return !m_chargement && saisie() != m_lue; }
  // "Valider"; false when refused.
  bool EnregistrerEdition() override;
  void AbandonnerEdition() override { marquerLu(); }

  // "Valider".
  Q_INVOKABLE void ActionAjouter_Click();
  // Opens the nodes of a family (`valeur2` "Strict": only ticked ones, the fields left alone).
  Q_INVOKABLE QVariant SelectionFamille(const QVariant &valeur, const QVariant &valeur2);

  // --- events ------------------------------------------------------------------------------
  void Listcol_NodeClick(QTreeWidgetItem *noeud);
  void Listcol_NodeCheck(QTreeWidgetItem *noeud);
  void CFD_Click();
  void CTD_Change();
  void Label1_Click(int index);
  void Slct_KeyUp(int index);
  void ActionSupprimer_Click();
  void Label2_DblClick();
  void ChargerReferentiel();
  void ChercherMot();

  // The input box of the word to index again ("" when cancelled); tests replace it.
  using Saisie = std::function<QString(const QString &invite)>;
  static Saisie &saisieMot();

  // --- controls ------------------------------------------------------------------------------
  QTreeWidget *Listcol = nullptr;
  QComboBox *Activite = nullptr;  // named "Activité"
  QComboBox *CFD = nullptr;
  QComboBox *Zone = nullptr;
  QLineEdit *CTD = nullptr;
  std::array<QLineEdit *, 10> Slct{};
  std::array<QLabel *, 10> Label1{};
  QLineEdit *MotAChercher = nullptr;
  BoutonZel *ActionAjouter = nullptr;
  BoutonZel *ActionSupprimer = nullptr;
  QLabel *Label2 = nullptr;

 protected:
  bool eventFilter(QObject *o, QEvent *e) override;
  void showEvent(QShowEvent *e) override;
  // Closed, the window is unloaded: the next opening reads the table again.
  void closeEvent(QCloseEvent *e) override;

 private:
  void construire();
  QTreeWidgetItem *trouver(const QString &cle) const;
  QList<QTreeWidgetItem *> tousLesNoeuds() const;
  QTreeWidgetItem *ajouterNoeud(const QString &cle, const QString &texte, QTreeWidgetItem *parent,
                                const QColor &couleur);
  void viderLignes();
  void marquer(int index, bool vert);
  void verrouillerZone(bool verrou);
  // The term's fields as typed (the search box aside), and the same after a load or a save.
  QString saisie() const;
  void marquerLu() { m_lue = saisie(); }
  void montrerNoeud(QTreeWidgetItem *noeud);

  QTreeWidgetItem *m_noeudCourant = nullptr;
  bool m_chargement = false;
  bool m_place = false;
  QString m_lue;
  bool m_valide = false;  // the last "Valider" wrote the term
};

namespace Parametrage {
// Registers FormReferentiels in the screen registry.
void EnregistrerReferentiels();
}  // namespace Parametrage
