#pragma once
// The import window of a list file (FormRepriseCSV, "Reprise Historique"): the user chooses a
// CSV, text or workbook file, sees the preview and the field found for each column, corrects
// a field by picking it in a list, gives a category and starts the run ("Intégrer"), which
// can be stopped between rows ("Interrompre"). A workbook is read on a worker first, its
// progress shown, and "Interrompre" or closing the window stops that reading too. The analysis
// and the runs are the plain functions of imports/repriseliste.h over the window's state
// record.
#include <QString>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

#include "imports/repriseliste.h"

class BoutonZel;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

class FormRepriseCSV : public QWidget {
  Q_OBJECT

 public:
  explicit FormRepriseCSV(QWidget *parent = nullptr);
  ~FormRepriseCSV() override;

  Q_INVOKABLE void BoutonZel1_Click();
  Q_INVOKABLE void AnalyserFichier();
  Q_INVOKABLE void ValideSepa_Click();
  Q_INVOKABLE void Image1_Click();
  Q_INVOKABLE void Image2_Click();
  Q_INVOKABLE void Integrer_Click();
  Q_INVOKABLE void Interrompre_Click();
  Q_INVOKABLE void Annuler_Click();
  Q_INVOKABLE bool ChampPresent(const QString &nom) const;

  const RepriseListe::EtatReprise &Etat() const { return m_etat; }
  bool RunEnCours() const { return m_enCours; }
  // A workbook is being read on a worker.
  bool LectureEnCours() const { return m_arretLecture != nullptr; }

  // The file dialog; tests put their own choice in its place.
  std::function<QString()> choisirFichier;
  // Where the file dialog opens: the folder of the file in "Fichier à intégrer" when there is
  // one, else the user's home folder.
  QString DossierDeDepart() const;

 signals:
  // A workbook's reading ended: read (`lu`, and what follows it done: the analysis, or the run
  // asked for) or stopped (the window shows again what it showed before).
  void LectureTerminee(bool lu);

 public:
  QLineEdit *Fic = nullptr, *SepaCols = nullptr, *CategorieTrouvee = nullptr, *Categorie = nullptr;
  QLabel *Label3 = nullptr, *SepCols = nullptr, *NbCols = nullptr, *EnteteCols = nullptr,
         *FormatCols = nullptr, *Label1 = nullptr, *Label2 = nullptr;
  BoutonZel *BoutonZel1 = nullptr, *ValideSepa = nullptr, *Integrer = nullptr,
            *Interrompre = nullptr, *Annuler = nullptr;
  QPlainTextEdit *Previsu = nullptr;
  QListWidget *Mappage = nullptr, *ListeChamps = nullptr, *ListeCategories = nullptr;
  QFrame *Frame1 = nullptr;
  QToolButton *Image1 = nullptr, *Image2 = nullptr;
  QCheckBox *MajI = nullptr;

 protected:
  bool eventFilter(QObject *objet, QEvent *evenement) override;
  void closeEvent(QCloseEvent *evenement) override;

 private:
  void versEcran();
  void depuisEcran();
  void survoler(int ligne);
  void ListeChamps_Click();
  void ListeCategories_Click();
  // Reads the workbook Fic names on a worker, then calls `suite` (not when stopped).
  void lireClasseur(const std::function<void()> &suite);

  RepriseListe::EtatReprise m_etat;
  bool m_enCours = false;
  std::shared_ptr<std::atomic_bool> m_arretLecture;  // the reading running, else null
  QString m_ficAnalyse;                              // the file the analysis shown was made of
  bool m_remplissage = false;
  int m_ligneSurvolee = -1;
};

namespace Societes {
// Registers the list import window (called from the company screens' registration).
void EnregistrerRepriseListe();
}  // namespace Societes
