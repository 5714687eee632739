#pragma once
// The Google consent window: a small waiting window while the user approves the access in
// the browser. Google sends the consent back to a loopback address this window listens on
// (RetourConsentement: 127.0.0.1, a port of the system's choice, only the answer that brings
// back this window's random value); the code it brings ends the wait. The consent is asked
// with a proof key (PKCE): the exchange of the code sends its verifier. "Réessayer" opens the
// page again; closing the window ends the wait too.
#include <QString>
#include <QWidget>

class QLabel;
class RetourConsentement;
class BoutonZel;

class Form2 : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString googleUsername MEMBER googleUsername)

 public:
  explicit Form2(QWidget *parent = nullptr);
  ~Form2() override;

  QString googleUsername;
  BoutonZel *Command1 = nullptr;  // "Réessayer"
  QLabel *Info = nullptr;

  // The loopback address Google answers to; empty when no port could be opened.
  QString AdresseRetour() const;

 public slots:
  // Opens the consent page (also "Réessayer").
  void Form_Load();
  void Command1_Click();

 signals:
  // The wait is over: a code was received or the window was closed.
  void termine();

 protected:
  void closeEvent(QCloseEvent *e) override;

 private:
  void codeRecu(const QString &code);
  void refusRecu();

  RetourConsentement *m_retour = nullptr;
  QString m_etat;          // the random value Google must give back
  QString m_verificateur;  // the proof key's secret, sent with the code
};
