#pragma once
// The program's message window: a small box centred on the main window with a picture,
// the text, "Ok" and, for questions, "Annuler". Shown without blocking the event loop;
// Systeme::AfficherMessage waits for it (through the routine Afficher bound at start-up).
#include <QWidget>

class BoutonZel;
class QLabel;
class QScrollArea;

class FormMsgBox : public QWidget {
  Q_OBJECT
 public:
  // Shows `texte` and waits, letting events run, until a button answers or the window
  // is closed; returns Systeme::ReponseMessage() (0 when closed without a button).
  static int Afficher(const QString &texte, bool bouton2);

  // The loaded window, or nullptr. Charger() creates it when needed (the load: centred on
  // the main window at its design size, shown modeless, pending events run once).
  static FormMsgBox *Instance();
  static FormMsgBox *Charger();

  // Steps that fill the window: text, growth by 350 twips per CR LF line beyond four and
  // further to the wrapped text's height (within the screen), second button, question picture.
  void remplir(const QString &texte, bool bouton2);
  // Puts the window back on screen when its left or top edge is negative.
  void corrigerPosition();
  // Hides and destroys the window (its unload).
  void Decharger();
  bool estRempli() const { return m_rempli; }

  // Layout in twips (design values plus the growth).
  int hauteurTwips() const { return m_hauteur; }
  int hauteurMessageTwips() const { return m_hauteurMessage; }
  int ligneTwips() const { return m_ligne; }
  int hautBoutonsTwips() const { return m_hautBoutons; }

  QLabel *Message = nullptr;
  QWidget *Image1 = nullptr;  // information sign, always shown
  QWidget *Image2 = nullptr;  // question sign, over Image1
  BoutonZel *BoutonZel1 = nullptr;
  BoutonZel *BoutonZel2 = nullptr;

 signals:
  void decharge();

 protected:
  void closeEvent(QCloseEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;
  void paintEvent(QPaintEvent *e) override;

 private:
  explicit FormMsgBox(QWidget *parent = nullptr);
  void disposer();
  void centrer();
  void garderALEcran();
  int hauteurTexteTwips(const QString &affiche) const;

  QScrollArea *m_zoneMessage = nullptr;

  int m_hauteur = 1395;
  int m_hauteurMessage = 750;
  int m_ligne = 960;
  int m_hautBoutons = 1020;
  bool m_decharge = false;
  bool m_rempli = false;  // filled at least once since its load
};
