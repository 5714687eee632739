#pragma once
// The drop-down menus of the icon bar: one window holding six frames, one under each of
// the icons 0 to 5. Writing the icon's number into NumMenu opens that icon's frame under
// the icon; a click on an item hides the drop-down and brings the matching screen forward
// or runs the matching action. Frame 0 takes a pasted text for the company import, frame 1
// a typed event, frame 3 searches the company of the card on the web sites of the links.
#include <QDate>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "common/filtre.h"
#include "common/operation.h"

class QFrame;
class QLabel;
class QListWidget;
class QLineEdit;
class QPlainTextEdit;
class BoutonZel;

class FormPopMenu : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int NumMenu READ NumMenu WRITE setNumMenu)
 public:
  explicit FormPopMenu(QWidget *parent = nullptr);

  // Work of later folders, bound at start-up.
  struct Operations {
    // ModImpression.ImprimerActions: period 0 today, 2 the week; no date, current user.
    Operation<void(int periode)> ImprimerActions{"FormPopMenu::ImprimerActions"};
    // ModEvenements.TrouverSocieteTexte: the company a text names, -1 when none.
    Operation<qint64(const QString &texte)> TrouverSocieteTexte{"FormPopMenu::TrouverSocieteTexte",
                                                                -1};
  };
  static Operations &operations();

  // The icon whose drop-down is open; -1 for none.
  int NumMenu() const { return m_numMenu; }
  // Opens the drop-down of icon 0..5 when the value changes; a negative number does nothing.
  void setNumMenu(int valeur);

  // Frame sizes and the window's collapsed and expanded sizes, twips.
  static QSize TailleCadre(int k);
  static QSize TailleFenetre(int k, bool deplie);

  // The site list of frame 3: "TITRE" + four tabs + address, for each link whose address
  // holds the company-name merge code.
  static QStringList ListeSites();
  // The address a site item opens for the company `nom`: the name goes in place of
  // "#raisonsociale#" (any case), encoded, its words joined by "+"; "++" becomes "+" and a
  // trailing "+" is dropped.
  static QString AdresseSite(const QString &item, const QString &nom);

  // Conditions the items hand to the lists.
  static Filtre FiltreDerniersMessages();
  static Filtre FiltreDerniersAppels();
  static Filtre FiltreCV5Jours();

  // Handlers.
  void Menu_Click(int index);
  void Menu_MouseMove(int index);
  void Plus_MouseMove(int k);  // the "more" bar of frame 0, 1 or 5
  void Text1_Change();
  void Valider_Click();  // "Valider" or Enter in the paste box
  void Text2_Entree();   // Enter in the event entry box
  void Recherche_Change();
  void ListeSites_Click(int ligne);

  // Parts, for the tests.
  QLabel *Menu(int i) const { return m_menus.value(i); }
  QFrame *FrameMenu(int k) const { return m_cadres.value(k); }
  QWidget *Plus(int k) const { return m_plus.value(k); }
  QPlainTextEdit *Text1() const { return m_text1; }
  QPlainTextEdit *Text2() const { return m_text2; }
  QLineEdit *Recherche() const { return m_recherche; }
  QListWidget *Sites() const { return m_sites; }

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;

 private:
  void ouvrir(int k);
  void action(int index);
  void montrerPlus();
  void replierCadres(bool replie);
  void fermer();

  int m_numMenu = -1;
  QHash<int, QLabel *> m_menus;
  QHash<int, QFrame *> m_cadres;
  QHash<int, QWidget *> m_plus;
  QHash<int, QFrame *> m_selection;
  QPlainTextEdit *m_text1 = nullptr, *m_text2 = nullptr;
  BoutonZel *m_valider = nullptr;
  QLineEdit *m_recherche = nullptr;
  QListWidget *m_sites = nullptr;
};
