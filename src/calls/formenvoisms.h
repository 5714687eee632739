#pragma once
// The SMS window FormEnvoiSMS ("Envoi SMS"): a short text to one contact's mobile, sent as an
// e-mail to the gateway address of the settings through the program's one mail send, and
// filed as one event of the contact's company.
//
// Openers write `NumContact` (the contact's number); everything follows from it.
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

class BoutonZel;
class LienAppels;
class QLabel;
class QLineEdit;

class FormEnvoiSMS : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qint64 NumContact READ numContact WRITE setNumContact)

 public:
  explicit FormEnvoiSMS(QWidget *parent = nullptr);

  qint64 numContact() const { return m_numContact; }
  // Runs the contact lookup on every change.
  void setNumContact(qint64 num);

  // Handlers.
  void Text1_Change();
  void BoutonZel1_Click();  // "Envoyer"
  void BoutonZel2_Click();  // "Annuler"
  void Label7_Click();      // "Paramètres d'envoi"

  QString Mobile() const { return m_mobile; }
  QString Expediteur() const { return m_expediteur; }
  // Whether a send is under way (the mail path lets events run meanwhile).
  bool envoiEnCours() const { return m_envoi; }

  QLabel *Entete = nullptr;
  QLineEdit *NumSoc = nullptr;
  QPlainTextEdit *Text1 = nullptr;
  QLabel *Label1 = nullptr;
  BoutonZel *BoutonZel1 = nullptr, *BoutonZel2 = nullptr;
  LienAppels *Label7 = nullptr;

 private:
  void fermer();

  qint64 m_numContact = 0;
  QString m_mobile, m_expediteur;
  bool m_envoi = false;
};
