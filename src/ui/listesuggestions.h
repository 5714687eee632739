#pragma once
// The list of suggestions that floats under a field while the user types in it (the articles
// already entered on a finance line, the terms of the candidate search, the companies of an
// event card). The screen fills, places and shows it; this object holds what closes it and what
// chooses in it, the same for every such list:
// - Escape closes it (in the field or in the list) and is spent there, so it closes no window;
// - the keyboard leaving the field for anything but the list, or a click anywhere but on the
//   list (or on the field it serves, or the button that opens it), closes it and chooses nothing;
// - the arrows highlight a row; Return chooses the highlighted row, or closes the list and goes
//   on as Return does when no row is highlighted;
// - a click on a row chooses it.
// Showing it highlights nothing: the typed text stays what the user typed until a choice.
#include <QList>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QLineEdit;
class QListWidget;
class QWidget;

class ListeSuggestions : public QObject {
  Q_OBJECT
 public:
  explicit ListeSuggestions(QListWidget *liste);

  // A field whose list this is (several fields may share one list: the one shown under is the
  // one served).
  void suivre(QLineEdit *champ);
  // A button that opens or closes the list itself: a click on it is left to it.
  void laisserA(QWidget *bouton);

  // Shows the list for `champ` (nullptr: a list opened by its button), scrolled so that `rang`
  // is at the top when there is one, with no row highlighted.
  void montrer(QLineEdit *champ, int rang = -1);
  void fermer();
  QLineEdit *champ() const;

 signals:
  // A row chosen by a click or by Return; the list is already closed.
  void choisi(int rang);

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;

 private:
  bool toucheChamp(QKeyEvent *k);
  bool toucheListe(QKeyEvent *k);
  void choisir(int rang);
  bool dansListe(const QObject *objet) const;
  void surveiller(bool oui);

  QListWidget *m_liste;
  QPointer<QLineEdit> m_champ;
  QList<QLineEdit *> m_champs;
  QList<QWidget *> m_boutons;
  int m_propose = -1;
  bool m_surveille = false;
};
