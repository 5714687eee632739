#pragma once
// The small window that edits the MySQL SSL settings held in principale() (data-source name,
// SSL files and flags). It writes no file: the settings screen builds the connection text and
// the files from these values when it saves the connection.
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The values the window shows, apart from any widget.
struct ReglagesSSL {
  QString DSN, SSLKey, SSLCert, SSLCA, SSLCAP, SSLCipher, RSAKey, SSLMode;
  bool SSLVerif = false, SSLNoTLS0 = false, SSLNoTLS1 = false, SSLNoTLS2 = false;

  // From the variables: the data-source name without a "key=" in front; a flag ticked only
  // when its variable is "1".
  static ReglagesSSL depuisPrincipale();
  // Into the variables: texts as typed, flags as "1" / "0".
  void versPrincipale() const;
};

class FormODBCSSL : public QDialog {
  Q_OBJECT
 public:
  explicit FormODBCSSL(QWidget *parent = nullptr);

  // Loads the controls from principale() (done on construction; again on each opening).
  void charger();
  ReglagesSSL reglages() const;

  // The file picker (a file dialog starting in the home folder); tests replace it. It returns
  // the chosen path, or "" when the user cancels.
  using ChoixFichier = std::function<QString(const QString &titre)>;
  void definirChoixFichier(ChoixFichier choix) { m_choix = std::move(choix); }

  // Controls, named as their fields (tests reach them).
  QLineEdit *DSN, *SSLKey, *SSLCert, *SSLCA, *SSLCAP, *SSLCipher, *RSAKey;
  QComboBox *SSLMode;
  QCheckBox *SSLVerif, *SSLNoTLS1, *SSLNoTLS0, *SSLNoTLS2;
  QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Valider, *Annuler;

 public slots:
  void Valider_Click();
  void Annuler_Click();

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void choisir(QLineEdit *cible, const QString &titre);
  ChoixFichier m_choix;
};
