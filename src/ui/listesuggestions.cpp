/*
 * Drives a floating suggestion list through one event filter, set on the list, on the fields that
 * share it and, while the list is up, on the whole application. montrer records the field served
 * and the row proposed; the filter then routes keys by the widget that received them and closes
 * the list on an outside click or a lost focus. A choice by click or Return ends in choisir, which
 * closes the list before it emits the row. The list's own Show and Hide events switch the
 * application-wide watch, so it follows the list whoever shows or hides it.
 */
#include "ui/listesuggestions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

// The list is the parent, so this object and its connections go when the list is destroyed.
ListeSuggestions::ListeSuggestions(QListWidget *liste) : QObject(liste), m_liste(liste) {
  m_liste->installEventFilter(this);
  connect(m_liste, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *item) { choisir(m_liste->row(item)); });
  // A list already on screen sends no Show event, so its watch is started here.
  if (m_liste->isVisible()) surveiller(true);
}

void ListeSuggestions::suivre(QLineEdit *champ) {
  if (m_champs.contains(champ)) return;
  m_champs << champ;
  champ->installEventFilter(this);
}

void ListeSuggestions::laisserA(QWidget *bouton) {
  if (!m_boutons.contains(bouton)) m_boutons << bouton;
}

void ListeSuggestions::montrer(QLineEdit *champ, int rang) {
  m_champ = champ;
  m_propose = rang;
  m_liste->clearSelection();
  m_liste->setCurrentItem(nullptr);
  // item() gives null for a rank outside the list, the default -1 included: the scroll then stays
  // where it was.
  if (QListWidgetItem *item = m_liste->item(rang))
    m_liste->scrollToItem(item, QAbstractItemView::PositionAtTop);
  m_liste->show();
  m_liste->raise();
}

QLineEdit *ListeSuggestions::champ() const {
  return m_champ.data();
}

void ListeSuggestions::fermer() {
  if (!m_liste->isHidden()) m_liste->hide();
}

void ListeSuggestions::choisir(int rang) {
  const QListWidgetItem *item = m_liste->item(rang);
  if (!item || !(item->flags() & Qt::ItemIsEnabled)) return;
  // Read before closing: hiding the list takes the keyboard from it, and the test would then fail.
  const bool focusListe = m_liste->hasFocus();
  fermer();
  if (focusListe && m_champ) m_champ->setFocus(Qt::OtherFocusReason);
  emit choisi(rang);
}

bool ListeSuggestions::dansListe(const QObject *objet) const {
  const auto *w = qobject_cast<const QWidget *>(objet);
  // A click on a row lands on the list's viewport, a child widget, hence the ancestor test.
  return w && (w == m_liste || m_liste->isAncestorOf(w));
}

void ListeSuggestions::surveiller(bool oui) {
  // Clicks are watched on the whole program only while the list is up.
  if (oui == m_surveille) return;
  m_surveille = oui;
  if (oui)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

bool ListeSuggestions::toucheChamp(QKeyEvent *k) {
  switch (k->key()) {
    case Qt::Key_Escape:
      fermer();
      return true;
    case Qt::Key_Down:
    case Qt::Key_Up: {
      // The first Down highlights the row nearest to what was typed (the first one when the
      // screen named none).
      const QListWidgetItem *courant = m_liste->currentItem();
      int rang = courant && courant->isSelected() ? m_liste->row(courant) : -1;
      const int pas = k->key() == Qt::Key_Down ? 1 : -1;
      if (rang < 0 && pas > 0) {
        // With nothing highlighted, Down goes to row 4 if m_propose is 4, and to row 0 if it is
        // -1.
        rang = m_liste->item(m_propose) ? m_propose : 0;
      } else {
        rang += pas;
      }
      // Disabled rows are stepped over in the direction of the key.
      while (rang >= 0 && rang < m_liste->count() &&
             !(m_liste->item(rang)->flags() & Qt::ItemIsEnabled))
        rang += pas;
      // Up from row 0 gives -1 and clears the highlight; Down past the last row leaves it where it
      // is.
      if (rang < 0) {
        m_liste->clearSelection();
        m_liste->setCurrentItem(nullptr);
      } else if (rang < m_liste->count()) {
        m_liste->setCurrentRow(rang, QItemSelectionModel::ClearAndSelect);
      }
      return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      const QListWidgetItem *courant = m_liste->currentItem();
      if (courant && courant->isSelected()) {
        choisir(m_liste->row(courant));
        return true;
      }
      fermer();
      return false;  // Return goes on as it does without the list
    }
    default:
      return false;
  }
}

bool ListeSuggestions::toucheListe(QKeyEvent *k) {
  switch (k->key()) {
    case Qt::Key_Escape:
      fermer();
      if (m_champ) m_champ->setFocus(Qt::OtherFocusReason);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (m_liste->currentItem()) choisir(m_liste->currentRow());
      return true;
    default:
      return false;
  }
}

bool ListeSuggestions::eventFilter(QObject *objet, QEvent *e) {
  // The same event may come twice (the program's watch, then the field's or the list's own):
  // each step below does nothing the second time.
  switch (e->type()) {
    case QEvent::Show:
      if (objet == m_liste) surveiller(true);
      break;
    case QEvent::Hide:
      if (objet == m_liste) surveiller(false);
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const auto *w = qobject_cast<const QWidget *>(objet);
      if (!w || m_liste->isHidden() || dansListe(w) || w == m_champ) break;
      bool bouton = false;
      for (const QWidget *b : std::as_const(m_boutons))
        bouton = bouton || b == w || b->isAncestorOf(w);
      if (!bouton) fermer();
      break;
    }
    case QEvent::KeyPress:
      if (m_liste->isHidden()) break;
      if (objet == m_liste) return toucheListe(static_cast<QKeyEvent *>(e));
      if (objet == m_champ && m_champs.contains(m_champ.data()))
        return toucheChamp(static_cast<QKeyEvent *>(e));
      break;
    case QEvent::FocusOut: {
      if (m_liste->isHidden() || (objet != m_liste && objet != m_champ)) break;
      // By now the application names the widget the keyboard went to.
      const QWidget *vers = QApplication::focusWidget();
      // A null focus widget, as when the program loses the keyboard, also closes the list.
      if (dansListe(vers) || (vers && vers == m_champ)) break;
      fermer();
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(objet, e);
}
