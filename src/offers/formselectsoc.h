#pragma once
// The company and contact picker of the job-offer card: the user types the beginning of a
// company name or of a contact's last name, picks a row, and validates; the card receives
// the company, the contact and their names. The search runs on the picker's timer, at most
// about once a second, for 3 to 9 characters.
#include <QList>
#include <QWidget>

#include "offers/selectionsociete.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
class BoutonZel;

class FormSelectSoc : public QWidget {
  Q_OBJECT
 public:
  explicit FormSelectSoc(QWidget *parent = nullptr);

  QLineEdit *Libelle = nullptr;
  QListWidget *liste = nullptr;
  QLineEdit *NumSoc = nullptr;  // hidden
  QLineEdit *NumContact = nullptr;
  QTimer *Timer1 = nullptr;  // paces the search (100 ms)
  BoutonZel *Valider = nullptr;
  BoutonZel *Annuler = nullptr;

  int Compteur() const { return m_compteur; }
  QString DerniereRecherche() const { return m_derniereRecherche; }
  // The numbers each row of `liste` stands for.
  const QList<SelectionSociete::Ligne> &lignes() const { return m_lignes; }

  void Timer1_Timer();  // one 100 ms tick of the search
  void liste_Click(int ligne);
  void Valider_Click();
  void Annuler_Click();

 private:
  void Libelle_Change();
  // Valider greyed while it would create a company the user may not create.
  void majValider();

  QList<SelectionSociete::Ligne> m_lignes;
  SelectionSociete::Ligne m_choisie;  // the row clicked last
  QString m_derniereRecherche;
  int m_compteur = 0;
};
