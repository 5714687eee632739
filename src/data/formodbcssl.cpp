/*
 * Edits the MySQL SSL settings of principale() in a modal-style dialog, with ReglagesSSL as the
 * plain copy that travels between the variables and the controls. Loading goes from principale()
 * through depuisPrincipale() and charger() into the widgets. Saving goes back through reglages()
 * and versPrincipale(), and only when Valider is clicked. The file buttons pass through choisir(),
 * which puts the picker's answer into one text box and leaves the variables alone. The constructor
 * must have created every control before charger() runs, since that method writes to all of them.
 */
#include "data/formodbcssl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/principale.h"

ReglagesSSL ReglagesSSL::depuisPrincipale() {
  const Principale &p = principale();
  ReglagesSSL r;
  // Only the first "=" counts: "DSN=Compta" gives position 3, so the text from position 4,
  // "Compta", is kept. Without "=", indexOf returns -1 and the whole text is taken.
  const int eg = p.vMySQLSSLDSN.indexOf(QLatin1Char('='));
  r.DSN = eg < 0 ? p.vMySQLSSLDSN : p.vMySQLSSLDSN.mid(eg + 1);
  r.SSLKey = p.vMySQLSSLKey;
  r.SSLCert = p.vMySQLSSLCert;
  r.SSLCA = p.vMySQLSSLCA;
  r.SSLCAP = p.vMySQLSSLCAPath;
  r.SSLCipher = p.vMySQLSSLCipher;
  r.RSAKey = p.vMySQLSSLRSAKey;
  r.SSLMode = p.vMySQLSSLMode;
  // Any text other than "1", an empty one included, reads as an unticked flag; a later save then
  // stores it as "0".
  r.SSLVerif = p.vMySQLSSLVerif == QLatin1String("1");
  r.SSLNoTLS0 = p.vMySQLSSLNoTLS0 == QLatin1String("1");
  r.SSLNoTLS1 = p.vMySQLSSLNoTLS1 == QLatin1String("1");
  r.SSLNoTLS2 = p.vMySQLSSLNoTLS2 == QLatin1String("1");
  return r;
}

// Overwrites all twelve variables, empty texts included, so saving a cleared form clears the
// earlier configuration. The data-source name goes back bare, without the prefix that
// depuisPrincipale() may have removed.
void ReglagesSSL::versPrincipale() const {
  Principale &p = principale();
  auto drapeau = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
  p.vMySQLSSLDSN = DSN;
  p.vMySQLSSLKey = SSLKey;
  p.vMySQLSSLCert = SSLCert;
  p.vMySQLSSLCA = SSLCA;
  p.vMySQLSSLCAPath = SSLCAP;
  p.vMySQLSSLCipher = SSLCipher;
  p.vMySQLSSLRSAKey = RSAKey;
  p.vMySQLSSLMode = SSLMode;
  p.vMySQLSSLVerif = drapeau(SSLVerif);
  p.vMySQLSSLNoTLS0 = drapeau(SSLNoTLS0);
  p.vMySQLSSLNoTLS1 = drapeau(SSLNoTLS1);
  p.vMySQLSSLNoTLS2 = drapeau(SSLNoTLS2);
}

FormODBCSSL::FormODBCSSL(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormODBCSSL"));
  setWindowTitle(QStringLiteral("Configuration SSL ODBC"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  // 5,805 x 7,515 twips at 15 twips per pixel.
  resize(387, 501);

  auto *racine = new QVBoxLayout(this);
  auto *titre = new QLabel(QStringLiteral("Configuration SSL pour MySQL ODBC Connector"), this);
  titre->setObjectName(QStringLiteral("Label1"));
  QFont f = titre->font();
  f.setBold(true);
  // At 96 dpi, 9.75 points come to 13 pixels (9.75 x 96 / 72).
  f.setPointSizeF(9.75);
  titre->setFont(f);
  racine->addWidget(titre);
  auto *aide = new QLabel(
      QStringLiteral("Paramétrage pour la connexion au serveur MySQL en mode sécurisé (SSL). Seul "
                     "le \"Data Source name\" (DSN) est obligatoire. Pour supprimer une "
                     "configuration antérieure, mettre tous les champs à vide, décocher toutes les "
                     "cases et enregistrer."),
      this);
  aide->setObjectName(QStringLiteral("Label14"));
  aide->setWordWrap(true);
  racine->addWidget(aide);

  // The grid has no parent until addLayout() hands it to `racine`; the widgets put in it already
  // belong to the dialog.
  auto *grille = new QGridLayout;
  int ligne = 0;
  // Builds one row, label, text box and optional "..." button, and returns the box for its member.
  // The button is stored through `bouton`; with a null `bouton` the row gets none and `nomBouton`
  // is never read.
  auto champ = [&](const char *nom, const QString &libelle, QPushButton **bouton,
                   const char *nomBouton) {
    auto *e = new QLineEdit(this);
    e->setObjectName(QLatin1String(nom));
    grille->addWidget(new QLabel(libelle, this), ligne, 0);
    grille->addWidget(e, ligne, 1);
    if (bouton) {
      *bouton = new QPushButton(QStringLiteral("..."), this);
      (*bouton)->setObjectName(QLatin1String(nomBouton));
      (*bouton)->setMaximumWidth(30);
      grille->addWidget(*bouton, ligne, 2);
    }
    // `ligne` is captured by reference, so each call moves the shared counter: the seven fields
    // take rows 0 to 6, the mode row 7 and the check boxes rows 8 and 9.
    ++ligne;
    return e;
  };
  DSN = champ("DSN", QStringLiteral("Data Source Name"), nullptr, nullptr);
  SSLKey = champ("SSLKey", QStringLiteral("SSL Key"), &Command4, "Command4");
  SSLCert = champ("SSLCert", QStringLiteral("SSL Certificate"), &Command3, "Command3");
  SSLCA = champ("SSLCA", QStringLiteral("SSL Certificate Authority"), &Command1, "Command1");
  SSLCAP = champ("SSLCAP", QStringLiteral("SSL CA Path"), &Command2, "Command2");
  SSLCipher = champ("SSLCipher", QStringLiteral("SSL Cipher"), nullptr, nullptr);
  RSAKey = champ("RSAKey", QStringLiteral("RSA Key"), &Command5, "Command5");
  SSLMode = new QComboBox(this);
  SSLMode->setObjectName(QStringLiteral("SSLMode"));
  // Being editable lets the box show and give back a mode outside the five listed; a fixed list
  // would ignore such a text in setCurrentText().
  SSLMode->setEditable(true);
  SSLMode->addItems({QStringLiteral("DISABLED"), QStringLiteral("PREFERRED"),
                     QStringLiteral("REQUIRED"), QStringLiteral("VERIFY_CA"),
                     QStringLiteral("VERIFY_IDENTITY")});
  grille->addWidget(new QLabel(QStringLiteral("SSL Mode"), this), ligne, 0);
  grille->addWidget(SSLMode, ligne, 1);
  ++ligne;
  auto caseACocher = [&](const char *nom, const QString &libelle) {
    auto *c = new QCheckBox(libelle, this);
    c->setObjectName(QLatin1String(nom));
    return c;
  };
  // The boxes are created in the order the grid shows them, left to right and row by row, because
  // Qt's default tab order follows creation.
  SSLVerif = caseACocher("SSLVerif", QStringLiteral("SSL Verify"));
  SSLNoTLS1 = caseACocher("SSLNoTLS1", QStringLiteral("NoTLS 1-1"));
  SSLNoTLS0 = caseACocher("SSLNoTLS0", QStringLiteral("NoTLS 1-0"));
  SSLNoTLS2 = caseACocher("SSLNoTLS2", QStringLiteral("NoTLS 1-2"));
  grille->addWidget(SSLVerif, ligne, 0);
  grille->addWidget(SSLNoTLS1, ligne, 1);
  ++ligne;
  grille->addWidget(SSLNoTLS0, ligne, 0);
  grille->addWidget(SSLNoTLS2, ligne, 1);
  racine->addLayout(grille);
  auto *limites = new QLabel(
      QStringLiteral("Avec SSL Mode VERIFY_CA, VERIFY_IDENTITY ou SSL Verify, le certificat du "
                     "serveur est vérifié avant chaque connexion (son autorité, et son nom sauf "
                     "avec VERIFY_CA) ; les cases NoTLS s'appliquent à cette vérification. "
                     "RSA Key et les autres modes sont conservés mais ne peuvent pas être "
                     "appliqués par le pilote MySQL de ce poste."),
      this);
  limites->setObjectName(QStringLiteral("LabelLimites"));
  limites->setWordWrap(true);
  racine->addWidget(limites);
  racine->addStretch();

  auto *boutons = new QHBoxLayout;
  Valider = new QPushButton(QStringLiteral("Valider"), this);
  Valider->setObjectName(QStringLiteral("Valider"));
  Annuler = new QPushButton(QStringLiteral("Annuler"), this);
  Annuler->setObjectName(QStringLiteral("Annuler"));
  boutons->addStretch();
  boutons->addWidget(Valider);
  boutons->addWidget(Annuler);
  racine->addLayout(boutons);

  connect(Valider, &QPushButton::clicked, this, &FormODBCSSL::Valider_Click);
  connect(Annuler, &QPushButton::clicked, this, &FormODBCSSL::Annuler_Click);
  // The lambda reads the target box and the picker at click time, so a picker set later through
  // definirChoixFichier() is used without connecting again.
  connect(Command1, &QPushButton::clicked, this, [this] {
    choisir(SSLCA, QStringLiteral("Sélection du certificat de l'autorité (SSL CA)"));
  });
  connect(Command2, &QPushButton::clicked, this, [this] {
    choisir(SSLCAP, QStringLiteral("Sélection du dossier des autorités (SSL CA Path)"));
  });
  connect(Command3, &QPushButton::clicked, this,
          [this] { choisir(SSLCert, QStringLiteral("Sélection du certificat SSL")); });
  connect(Command4, &QPushButton::clicked, this,
          [this] { choisir(SSLKey, QStringLiteral("Sélection de la clé SSL")); });
  connect(Command5, &QPushButton::clicked, this,
          [this] { choisir(RSAKey, QStringLiteral("Sélection de la clé RSA")); });

  m_choix = [this](const QString &titreDialogue) {
    return QFileDialog::getOpenFileName(this, titreDialogue, QDir::homePath());
  };
  // Comes last because it dereferences every control; it also makes reglages() meaningful before
  // the dialog is ever shown.
  charger();
}

// Replaces whatever the controls hold, including typing not yet saved.
void FormODBCSSL::charger() {
  const ReglagesSSL r = ReglagesSSL::depuisPrincipale();
  DSN->setText(r.DSN);
  SSLKey->setText(r.SSLKey);
  SSLCert->setText(r.SSLCert);
  SSLCA->setText(r.SSLCA);
  SSLCAP->setText(r.SSLCAP);
  SSLCipher->setText(r.SSLCipher);
  RSAKey->setText(r.RSAKey);
  SSLMode->setCurrentText(r.SSLMode);
  SSLVerif->setChecked(r.SSLVerif);
  SSLNoTLS0->setChecked(r.SSLNoTLS0);
  SSLNoTLS1->setChecked(r.SSLNoTLS1);
  SSLNoTLS2->setChecked(r.SSLNoTLS2);
}

// Takes the controls as they stand, without trimming or checking, and leaves principale()
// untouched. For the mode, currentText() is the text in the edit box, so a typed value counts even
// when it is not in the list.
ReglagesSSL FormODBCSSL::reglages() const {
  ReglagesSSL r;
  r.DSN = DSN->text();
  r.SSLKey = SSLKey->text();
  r.SSLCert = SSLCert->text();
  r.SSLCA = SSLCA->text();
  r.SSLCAP = SSLCAP->text();
  r.SSLCipher = SSLCipher->text();
  r.RSAKey = RSAKey->text();
  r.SSLMode = SSLMode->currentText();
  r.SSLVerif = SSLVerif->isChecked();
  r.SSLNoTLS0 = SSLNoTLS0->isChecked();
  r.SSLNoTLS1 = SSLNoTLS1->isChecked();
  r.SSLNoTLS2 = SSLNoTLS2->isChecked();
  return r;
}

// The variables are written before accept() closes the dialog, so code told of the acceptance
// already finds the new values.
void FormODBCSSL::Valider_Click() {
  reglages().versPrincipale();
  accept();
}

// Leaves the variables as they were; the abandoned typing stays in the controls until the next
// opening reloads them.
void FormODBCSSL::Annuler_Click() {
  reject();
}

// A spontaneous show event comes from the window system, for instance when a minimised window is
// restored; reloading then would wipe what the user is typing.
void FormODBCSSL::showEvent(QShowEvent *e) {
  // Each opening shows the variables as they are now.
  if (!e->spontaneous()) charger();
  QDialog::showEvent(e);
}

// Runs the picker and waits for its answer before touching `cible`. An empty `m_choix` is tested
// first, since calling an empty std::function throws; the box is then emptied.
void FormODBCSSL::choisir(QLineEdit *cible, const QString &titre) {
  // A cancelled dialog empties the box, as the dialog's answer replaces the text.
  cible->setText(m_choix ? m_choix(titre) : QString());
}
