#pragma once
// The call window FormAppelTel ("Appel téléphonique"): the callee's numbers (fixed line,
// mobile, the company's switchboard), a dial through the telephony settings, the seconds of
// the call, a free summary with outcome links, and the filing of the call as one event of the
// company shown on the company card.
//
// Openers write `Nom` then `Text1` (the callee's phone lines); writing `Text1` fills the
// numbers. The company card calls Ok_Click before it shows another company.
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include "common/editions.h"

class BoutonZel;
class LienAppels;
class QLabel;
class QTimer;

// An editing window whose rule is the card's: a summary typed and not filed is filed on the
// way out (the title bar, the program's end); "Annuler" is the user's choice to drop it.
class FormAppelTel : public QWidget, public FenetreEdition {
  Q_OBJECT
  Q_PROPERTY(QString Nom READ NomAppele WRITE setNomAppele)
  Q_PROPERTY(QString Text1 READ Text1 WRITE setText1)

 public:
  explicit FormAppelTel(QWidget *parent = nullptr);

  QString NomAppele() const { return m_nom; }
  void setNomAppele(const QString &nom);
  QString Text1() const { return m_text1; }
  // Runs the line analysis on every change.
  void setText1(const QString &texte);

  // Files the call and closes the window (nothing when the summary is empty; the window
  // stays open with its summary when the call cannot be filed).
  Q_INVOKABLE void Ok_Click();

  // --- the way out (common/editions.h) -----------------------------------------------------
  // A summary the user may not file (right 2) is nothing to save or ask about.
  bool EditionEnCours() const override;
  bool EnregistrerEdition() override;
  void AbandonnerEdition() override { m_classe = true; }
  Regle RegleSortie() const override { return Regle::Enregistrer; }

  // Handlers (the window's clicks call them; tests too).
  void ComposerLigne(int i);
  void Timer1_Timer();
  void Label5_Click(int index);
  void Duree_Click();
  void Raccrocher_Click();
  void Image2_Click();
  void Parametres_Click();
  void BoutonZel1_Click();

  // The summary as filed, lines separated by CR LF.
  QString TexteResume() const;

  // The counter's interval: 1,000 ms while counting, 0 when idle; the hang-up disables it.
  int intervalle() const { return m_intervalle; }
  bool timerActif() const { return m_timerActif; }

  QLabel *Nom = nullptr;
  LienAppels *NumTel[3] = {};
  LienAppels *Label1[3] = {};
  LienAppels *Image1 = nullptr, *Image3 = nullptr, *Image4 = nullptr, *Image2 = nullptr;
  QLabel *Resume[3] = {};  // 0: the company name, 2: its address block (1 unused)
  QPlainTextEdit *TexteSaisi = nullptr;
  LienAppels *Duree = nullptr;
  QTimer *Timer1 = nullptr;
  LienAppels *Label5[9] = {};
  BoutonZel *Ok = nullptr, *BoutonZel1 = nullptr, *Raccrocher = nullptr;
  LienAppels *Parametres = nullptr;

 protected:
  void closeEvent(QCloseEvent *e) override;

 private:
  void appliquerDroit();
  void colorer(int ligne, bool rempli);
  void fixerIntervalle(int ms);
  void fermer();

  QString m_nom, m_text1;
  int m_intervalle = 0;
  bool m_timerActif = true;
  bool m_classe = false;  // the summary was filed (or dropped on "Non")
};
