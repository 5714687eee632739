#pragma once
// The letter window (FormEnvoiCourrier): the letters and documents on the left with the
// actions (print with preview, open in the word processor, keep as an attachment of the
// company); on the right a small toolbar over the editing surface, which shows the chosen
// template merged for the company and contact of the company card. The window stays loaded
// when closed: shown again, activated, or before an action, a letter merged for another
// record than the card's now is merged again for the card's (the card is what the action
// records the letter on).
//
// Reached by name: SelectModele(name), InitListeModeles(), PartieFusion() ("NomModele": the
// selected template, read by the merge while this window is shown).
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class EditeurHtml;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

class FormEnvoiCourrier : public QWidget {
  Q_OBJECT
 public:
  explicit FormEnvoiCourrier(QWidget *parent = nullptr);
  ~FormEnvoiCourrier() override;

  Q_INVOKABLE void SelectModele(const QString &nom);
  Q_INVOKABLE void InitListeModeles();
  Q_INVOKABLE QVariantMap PartieFusion() const;

  void ListeModeles_Click();
  void Imprimer_Click();
  void Envoyer_Click();
  void ConvertirPDF_Click();
  void MEF_Click(int index);

  // Writes the print page from the editor's text, then runs `suite` with its path; on failure
  // shows "Le fichier d'impression est en cours d'utilisation" and stops there.
  void PreparerImpression(std::function<void(const QString &chemin)> suite);
  // The name of the selected template, else the list's first one.
  QString NomModele() const;
  // Whether a template's text is a finance document's (the merge then reads one).
  static bool ModeleFinancier(const QString &contenu);

  bool occupe() const;
  // The letter merged for another company or contact than the card's now: the chosen template
  // merged again for the card's (or, refused for it, the letter emptied).
  void Actualiser();

  // What opens a page in the word processor (tests put a recorder in its place).
  static std::function<bool(const QString &)> &ouvrirWord();

  QListWidget *ListeModeles = nullptr;
  QPushButton *Imprimer = nullptr, *Envoyer = nullptr, *ConvertirPDF = nullptr;
  QMap<int, QToolButton *> MEF;
  QLineEdit *Text1 = nullptr;
  EditeurHtml *HTMLED = nullptr;

 private:
  bool event(QEvent *e) override;
  void construire();
  void vider();
  // The template the user chose (selected, not merely current), or none.
  QListWidgetItem *modeleChoisi() const;
  int m_attente = 0;
  // The company and contact of the card the letter shown was merged for (0: nothing merged).
  qint32 m_socFusion = 0, m_contactFusion = 0;
  bool m_fusionne = false;
};
