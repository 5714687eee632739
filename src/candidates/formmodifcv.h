#pragma once
// " Modification du CV": the window in which a user corrects what the CV analysis found for a
// candidate, or enters one by hand or from a pasted CV text. The CV text on the left, the
// facts of the analysis along the top, the identity fields and the section boxes in a
// scrolling panel on the right. Its rules live in reglesmodifcv.h.
#include <QMap>
#include <QWidget>
#include <array>

#include "candidates/reglesmodifcv.h"
#include "common/editions.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QTimer;
class QFrame;
class BoutonZel;
class CadreBlanc;

// An editing window: "Fermer", its title bar and the program's end ask before dropping what
// was typed or pasted.
class FormModifCV : public QWidget, public FenetreEdition {
  Q_OBJECT
  // The PDF reading mode that the document reader takes while the window is shown:
  // 0 smart, any other value raw; -1 after the window opens.
  Q_PROPERTY(int AnalMode READ AnalMode WRITE setAnalMode)
  // The candidate's company number, written by the card before a re-read.
  Q_PROPERTY(qint64 NumSocie READ NumSocie WRITE setNumSocie)
  // Writing a candidate's number loads him.
  Q_PROPERTY(qint64 Num READ Num WRITE setNum)
  Q_PROPERTY(bool Modifie READ Modifie)

 public:
  explicit FormModifCV(QWidget *parent = nullptr);

  int AnalMode() const { return m_analMode; }
  void setAnalMode(int mode) { m_analMode = mode; }
  // 0 for none.
  qint64 NumSocie() const { return m_numSocie; }
  void setNumSocie(qint64 n) { m_numSocie = n; }
  // The candidate loaded; 0 for none (a new one).
  qint64 Num() const;
  void setNum(qint64 num);
  bool Modifie() const { return m_modifie; }
  int NbTops() const { return m_nbTops; }

  // --- the way out (common/editions.h) -----------------------------------------------------
  // A paste, a marked change or a field typed in (a copy without a user asks nothing).
  bool EditionEnCours() const override;
  // Valider; false when refused or failed (the window stays as typed).
  bool EnregistrerEdition() override;
  void AbandonnerEdition() override;
  QString QuestionSortie() const override;

  // The window's fields by name (ModifCV::NomsChamps), its boxes, and what tests look at.
  QLineEdit *champ(const QString &nom) const { return m_champs.value(nom); }
  std::array<QPlainTextEdit *, 9> Contenu{};
  std::array<QLabel *, 8> LabelContenu{};
  std::array<QLabel *, 7> ImageAV{};  // 5 unused
  QLabel *TypeDoc = nullptr, *LangueDoc = nullptr, *NbCar = nullptr;
  QFrame *Frame1 = nullptr;  // paste hint
  QLabel *Label3 = nullptr, *Label4 = nullptr;
  BoutonZel *AnalAlt = nullptr, *BoutonZel1 = nullptr, *Valider = nullptr, *Annuler = nullptr;
  // Said in the bottom row while the user may not update candidates (no right 13).
  QLabel *AvisLectureSeule = nullptr;
  QScrollArea *Panneau = nullptr;
  QWidget *Frame2 = nullptr;
  CadreBlanc *CadreBlanc1 = nullptr;
  QTimer *Timer1 = nullptr;
  // The window's record as its controls hold it now.
  const ModifCV::Fiche &fiche();
  // A status picture's mark.
  static ModifCV::Statut statutImage(const QLabel *image);

 public slots:
  void AnalAlt_Click();
  void repairTRSB();
  void Valider_Click();
  void Annuler_Click();     // "Fermer"
  void BoutonZel1_Click();  // "Déverrouiller"
  void Label3_Click();      // paste
  void Timer1_Timer();
  void DisposerSections();
  void MarquerModification();

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;
  void showEvent(QShowEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

 private:
  void construire();
  QLineEdit *ajouterChamp(const QString &nom, int gauche, int haut, int largeur);
  QLabel *ajouterLibelle(QWidget *parent, const QString &texte, int gauche, int haut, int largeur);
  void lireControles();
  void montrerFiche();
  void champModifie(const QString &nom);
  void contenuModifie(int i);
  void verrouiller();
  void appliquerModeFichier();
  void analyser();
  void creer();
  void remettreAuMoteur(const QString &texte);
  void creerManuellement();
  void finCreation();
  void mettreAJour();
  QString texteContenu(int i) const;
  void ecrireContenu(int i, const QString &texte);
  void afficherStatut(int i, ModifCV::Statut s);
  // Without right 13 the window opens read-only, visibly: the notice, its fields, its texts,
  // the analysis and Valider greyed.
  void appliquerDroitModification();

  ModifCV::Fiche m_fiche;
  QMap<QString, QLineEdit *> m_champs;
  qint64 m_numSocie = 0;
  int m_analMode = -1;
  int m_nbTops = 0;
  bool m_modifie = false;
  bool m_saisie = false;      // a field or a box typed in since the load or the save
  bool m_enregistre = false;  // the last Valider wrote the candidate
  bool m_ecriture = false;    // the program writes the controls: no change handler
  bool m_place = false;
  bool m_fermeture = false;
  // The analysis facts and dates above the panel, at their left for the full width (pixels):
  // a narrower window moves them left with the panel.
  QList<QPair<QWidget *, int>> m_haut;
  bool m_occupe = false;          // a save, a re-read or the closing is running
  bool m_enregistrement = false;  // a save is running
};

namespace ModifCV {
// Registers the window in the screen registry.
void EnregistrerEcrans();
}  // namespace ModifCV
