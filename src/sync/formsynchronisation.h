#pragma once
// The synchronisation window: the user names the other base file, chooses the direction and
// the days to look back, starts the pass, follows it and stops it. One instance, created when
// first opened (the system menu, the CV import assistant) and kept until "Fermer".
//
// While a pass runs the window's events keep running ("Stopper" among them), but a second
// start ("Synchroniser", "derniers jours") and "Fermer" are refused.
#include <QWidget>

#include "maintenance/synchronisation.h"
#include "sync/reglessynchro.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class BoutonZel;

class FormSynchronisation : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool Arret MEMBER Arret)

 public:
  explicit FormSynchronisation(QWidget *parent = nullptr);

  // The stop flag the pass reads.
  bool Arret = false;

  QLineEdit *BaseActuelle = nullptr;
  QLineEdit *AutreBase = nullptr;
  QLineEdit *DerniereSynchro = nullptr;
  QRadioButton *Option1[3] = {};
  QLabel *Info = nullptr;
  QLabel *Label5 = nullptr;
  BoutonZel *Parcourir = nullptr;
  BoutonZel *Interrompre = nullptr;  // "Stopper"
  BoutonZel *BoutonZel2 = nullptr;   // "Synchroniser"
  BoutonZel *BoutonZel1 = nullptr;   // "Fermer"

  bool EnCours() const { return m_enCours; }
  // The result of the last pass run.
  const Synchronisation::Resultat &DernierResultat() const { return m_dernier; }

  // The pass: 0 the whole pass in the selected direction, -1 the links step alone.
  Q_INVOKABLE void SynchroniserBases(int liensSeuls);

 public slots:
  void Form_Load();
  void Parcourir_Click();
  void BoutonZel2_Click();
  void Interrompre_Click();
  void Label5_Click();
  void BoutonZel1_Click();

 protected:
  void closeEvent(QCloseEvent *e) override;
  bool eventFilter(QObject *o, QEvent *e) override;

 private:
  ReglesSynchro::Option option() const;
  void passe(Synchronisation::Sens sens, bool liensSeuls);

  bool m_enCours = false;
  Synchronisation::Resultat m_dernier;
};

namespace Synchro {
// Registers FormSynchronisation in the screen registry.
void EnregistrerEcrans();
}  // namespace Synchro
