#pragma once
// The card's finance panel ("Financier" tab): the company's quotes, orders, proposals,
// invoices and credit notes in a fixed-pitch list, the opening of one in the finance window,
// a new document there, and the one-line quick entry. Its rules are in financesociete.h.
//
// What it hands to the finance window FormDetailFinance (through the registry): property Num
// (a document's number, or none for a new one) and, for a new document, properties
// Soc, Utilisateur and DateCreation.
#include <QObject>

class BoutonZel;
class EtiquetteFiche;
class FicheSociete;
class FormProspect;
class QLabel;
class QLineEdit;
class QListWidget;

class PanneauFinance : public QObject {
  Q_OBJECT
 public:
  PanneauFinance(FormProspect *ecran, FicheSociete *carte);

  // Refills the list for the company shown (the screen's InitFinance).
  void InitFinance();
  void BoutonFinance_Click();
  void ValiderFinance_Click();
  void Image7_Click();
  void ListeTypeDoc_Click(const QString &type);
  void ListeFinance_DblClick();
  void NouvelElementFinancier_Click();

  QWidget *CadreFinance = nullptr;
  QListWidget *ListeFinance = nullptr;
  QLabel *Label5_24 = nullptr;  // the column header
  QLineEdit *TypeDocument = nullptr, *TotalHT = nullptr, *TotalTTC = nullptr;
  EtiquetteFiche *Image7 = nullptr;
  QListWidget *ListeTypeDoc = nullptr;
  BoutonZel *ValiderFinance = nullptr;
  EtiquetteFiche *NouvelElementFinancier = nullptr;

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;

 private:
  void construire();
  // Whether a header (and so its lines) fits the list's width.
  bool tient(const QString &entete) const;

  FormProspect *m_ecran;
  FicheSociete *m_carte;
  QWidget *m_bandeauEntete = nullptr;
};
