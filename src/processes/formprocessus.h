#pragma once
// FormProcessus, "Définition des processus automatiques d'enchaînement de tâches": the list of
// the processes, and one process edited: its trigger and its eleven task slots. The only
// writer of the table Processus. Its rules live in saisieprocessus.h and
// definitionsprocessus.h.
#include <QString>
#include <QWidget>
#include <array>

#include "common/editions.h"
#include "processes/saisieprocessus.h"

class BoutonZel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolButton;

// An editing window: a process definition changed and not saved is asked about on every way
// out, the choice of another process in the list included.
class FormProcessus : public QWidget, public FenetreEdition {
  Q_OBJECT
  Q_PROPERTY(qint64 Num READ Num)
 public:
  explicit FormProcessus(QWidget *parent = nullptr);
  ~FormProcessus() override;

  static QString Nom() { return QStringLiteral("FormProcessus"); }
  // The process shown; -1 for a new one.
  qint64 Num() const { return m_num; }
  // The slot the task and parameter lists write into.
  int LigneEnCours() const { return m_ligne; }
  // What the window shows now.
  ModProcessus::SaisieProcessus Saisie() const;

  // --- the way out (common/editions.h) -----------------------------------------------------
  bool EditionEnCours() const override { return Editions::Empreinte(this) != m_lue; }
  // "Valider"; false when refused or failed.
  bool EnregistrerEdition() override;
  void AbandonnerEdition() override { marquerLu(); }

  // Handlers.
  void ListeProcessus_Click();
  void Image1_Click();
  void ListeDeclencheurs_Click();
  void Image4_Click();
  void ListeParam0_Click();
  void Image2_Click(int i);
  void ListeTaches_Click();
  void ParamTacheSub_GotFocus(int i);
  void Image3_Click(int i);
  void ListeParam_Click();
  void Suppr_Click(int i);
  void Nouveau_Click();
  void Valider_Click();
  void Supprimer_Click();
  void Fermer_Click();

  void ListerProcessus();
  void EnregistrerProcessus();
  int IndexTache(const QString &texte) const;
  int IndexDeclencheur(const QString &texte) const;

  // Controls.
  QListWidget *ListeProcessus = nullptr;
  QLineEdit *Description = nullptr;
  QCheckBox *Actif = nullptr, *Confirmation = nullptr;
  QLineEdit *Declencheur = nullptr, *ParamDeclencheur = nullptr;
  QToolButton *Image1 = nullptr, *Image4 = nullptr;
  QListWidget *ListeDeclencheurs = nullptr, *ListeParam0 = nullptr, *ListeTaches = nullptr,
              *ListeParam = nullptr;
  std::array<QLineEdit *, ModProcessus::kNbTaches> JPlus{}, TacheSub{}, ParamTacheSub{}, ParamT2{};
  std::array<QToolButton *, ModProcessus::kNbTaches> Image2{}, Image3{}, Suppr{};
  BoutonZel *Nouveau = nullptr, *Valider = nullptr, *Supprimer = nullptr, *Fermer = nullptr;

 protected:
  bool eventFilter(QObject *objet, QEvent *evenement) override;
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

 private:
  void construire();
  void afficher(const ModProcessus::SaisieProcessus &s, int lignesStockees);
  void reglesDeclencheur(int declencheur);
  void deroulerSous(QListWidget *liste, QWidget *sous);
  void majImage3(int i);
  void initialiser();
  void marquerLu() { m_lue = Editions::Empreinte(this); }

  qint64 m_num = -1;
  int m_ligne = 0;
  bool m_place = false;
  QString m_lue;  // what the fields held after the last load or save
};

namespace ModProcessus {
// Registers FormProcessus in the screen registry.
void EnregistrerEcrans();
}  // namespace ModProcessus
