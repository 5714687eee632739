#pragma once
// Checks of a shown window's layout over its children, for the window tests at 1366 x 768 and
// 1024 x 768: the texts cut by their control's width (or shortened with "…"), the rows of a
// list that do not fit it, the buttons out of reach, the controls that overlap. Each answers a list
// of French lines naming the faults (empty: none), so that a test fails with them. Header only: the
// tests that include it link tamsrow_ui.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

#include "ui/controles.h"

namespace Support {

// The name of `w` in a fault: its object name (else its class) and its caption.
inline QString nomControle(const QWidget *w) {
  QString nom = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                          : w->objectName();
  QString texte;
  if (auto *z = qobject_cast<const BoutonZel *>(w))
    texte = z->Libelle();
  else if (auto *b = qobject_cast<const QAbstractButton *>(w))
    texte = b->text();
  else if (auto *l = qobject_cast<const QLabel *>(w))
    texte = l->text();
  texte = texte.simplified();
  if (texte.size() > 40) texte = texte.left(39) + QChar(0x2026);
  if (!texte.isEmpty()) nom += QStringLiteral(" « %1 »").arg(texte);
  return nom;
}

// The part of `w` in sight, in `racine`'s coordinates: its rectangle less what each parent up
// to `racine` cuts.
inline QRect partVisible(const QWidget *w, const QWidget *racine) {
  QRect r(w->mapTo(racine, QPoint(0, 0)), w->size());
  for (const QWidget *p = w->parentWidget(); p && p != racine; p = p->parentWidget())
    r &= QRect(p->mapTo(racine, QPoint(0, 0)), p->size());
  return r & racine->rect();
}

// Whether `w` lies inside a list, an editor or another area that scrolls its own contents
// (a list's items are the list's business), below `racine`.
inline bool dansUneZoneDefilante(const QWidget *w, const QWidget *racine) {
  for (const QWidget *p = w->parentWidget(); p && p != racine; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea *>(p)) return true;
  return false;
}

// The shown labels, check boxes, options, picture buttons and read-only fields of `racine` whose
// one-line text is wider than their room (their own width, less what a narrower parent cuts).
inline QStringList textesCoupes(QWidget *racine) {
  QStringList coupes;
  for (QWidget *w : racine->findChildren<QWidget *>()) {
    if (!w->isVisibleTo(racine) || w->width() < 8 || dansUneZoneDefilante(w, racine)) continue;
    QString texte;
    int place = 0;
    QFont police = w->font();
    if (auto *z = qobject_cast<BoutonZel *>(w)) {
      if (z->modeGlyphe()) continue;
      texte = z->Libelle();
      place = z->zoneLegende().width() - 1;
      police = z->policeLegende();
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
      if (l->wordWrap() || !l->pixmap().isNull()) continue;
      texte = l->text();
      place = l->contentsRect().width() - 2 * l->margin() - 2 * std::max(0, l->indent());
      if (l->textFormat() == Qt::RichText ||
          (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(texte))) {
        // A link or a formatted caption: its text as the label lays it out, on one line.
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        doc.setHtml(texte);
        texte = doc.toPlainText();
        if (texte.contains(QChar::LineSeparator) || texte.contains(QChar::ParagraphSeparator))
          continue;
        police = l->font();
      }
    } else if (auto *e = qobject_cast<QLineEdit *>(w); e && e->isReadOnly()) {
      // A field that only shows a value (the template chosen): the value whole.
      texte = e->text();
      place = e->contentsRect().width() - e->textMargins().left() - e->textMargins().right() - 4;
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
      const bool radio = w->inherits("QRadioButton");
      if (!w->inherits("QCheckBox") && !radio) continue;
      texte = b->text();
      QStyleOptionButton o;
      o.initFrom(b);
      o.text = texte;
      place = b->style()
                  ->subElementRect(
                      radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &o, b)
                  .width();
    } else {
      continue;
    }
    // Clipped by a parent too small for it, the control loses the same text; wholly out of
    // sight (a folded panel), it shows none.
    const QRect visible = partVisible(w, racine);
    if (visible.isEmpty()) continue;
    // A text the control shortened itself ("…", Shell::Abregeable) is cut as well: the user
    // reads a part of it.
    if (w->property("TexteAbregeable").toBool()) {
      const QString complet = w->property("TexteComplet").toString();
      if (w->property("TexteMontre").toString() != complet) {
        coupes << QStringLiteral("%1 abrégé (« %2 »)").arg(nomControle(w), complet);
        continue;
      }
    }
    place -= w->width() - visible.width();
    texte.remove(QLatin1Char('&'));
    if (texte.trimmed().isEmpty() || texte.contains(QLatin1Char('\n'))) continue;
    const int besoin = QFontMetrics(police).horizontalAdvance(texte.trimmed());
    if (besoin > place + 1)
      coupes << QStringLiteral("%1 (%2 > %3)").arg(nomControle(w)).arg(besoin).arg(place);
  }
  return coupes;
}

// The shown lists of `racine` whose rows do not fit: a row wider than the list's view (the
// user must scroll sideways, or it ends in "…"), or rows below the view with no scroll bar to
// reach them.
inline QStringList lignesCoupees(QWidget *racine) {
  QStringList fautes;
  for (QListView *v : racine->findChildren<QListView *>()) {
    if (!v->isVisibleTo(racine) || !v->model() || partVisible(v, racine).isEmpty()) continue;
    const QAbstractItemModel *m = v->model();
    const QRect vue = v->viewport()->rect();
    int bas = 0;
    for (int r = 0; r < m->rowCount(v->rootIndex()); ++r) {
      if (v->isRowHidden(r)) continue;
      const QModelIndex i = m->index(r, v->modelColumn(), v->rootIndex());
      const QString texte = i.data().toString();
      bas += v->sizeHintForRow(r) + 2 * v->spacing();
      if (texte.isEmpty()) continue;
      const int icone = i.data(Qt::DecorationRole).isNull() ? 0 : v->iconSize().width() + 4;
      const int besoin = QFontMetrics(v->font()).horizontalAdvance(texte) + icone + 6;
      if (besoin > vue.width())
        fautes << QStringLiteral("%1 : ligne « %2 » coupée (%3 > %4)")
                      .arg(nomControle(v), texte)
                      .arg(besoin)
                      .arg(vue.width());
    }
    if (bas > vue.height() && v->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
      fautes << QStringLiteral("%1 : ses dernières lignes hors de vue, sans barre pour les voir")
                    .arg(nomControle(v));
  }
  return fautes;
}

// Why the shown button `b` of the window `fenetre` cannot be clicked, or an empty text: its
// middle is cut by a parent and no scroll bar of that parent brings it in sight, or it lies out
// of its window or of the screen `ecran` (global coordinates).
inline QString horsDePortee(QWidget *b, QWidget *fenetre, const QRect &ecran) {
  const auto dansLaFenetre = [fenetre](const QWidget *w) {
    return QRect(w->mapTo(fenetre, QPoint(0, 0)), w->size());
  };
  const QPoint milieu = dansLaFenetre(b).center();
  // A page parked beside the window (a step of an assistant not yet reached) is out of
  // sight on purpose, as a hidden one.
  for (QWidget *p = b; p && p != fenetre; p = p->parentWidget())
    if (!dansLaFenetre(p).intersects(fenetre->rect())) return {};
  for (QWidget *p = b->parentWidget(); p && p != fenetre; p = p->parentWidget()) {
    if (dansLaFenetre(p).contains(milieu)) continue;
    // A list, an editor or the work area that scrolls: the user brings the button in sight.
    for (QWidget *a = p; a && a != fenetre; a = a->parentWidget())
      if (auto *zone = qobject_cast<QAbstractScrollArea *>(a))
        if (zone->verticalScrollBar()->isVisible() || zone->horizontalScrollBar()->isVisible())
          return {};
    return QStringLiteral("coupé par %1")
        .arg(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                       : p->objectName());
  }
  if (!fenetre->rect().contains(milieu)) return QStringLiteral("hors de sa fenêtre");
  if (!ecran.contains(fenetre->mapToGlobal(milieu))) return QStringLiteral("hors de l'écran");
  return {};
}

// Every shown button of `racine` (push, tool, check, option or picture button) out of reach in
// its window on the screen `ecran`.
inline QStringList boutonsHorsDePortee(QWidget *racine, const QRect &ecran) {
  QStringList fautes;
  QWidget *fenetre = racine->window();
  for (QWidget *b : racine->findChildren<QWidget *>()) {
    if (!qobject_cast<QAbstractButton *>(b) && !qobject_cast<BoutonZel *>(b)) continue;
    if (!b->isVisibleTo(fenetre) || b->width() < 4 || b->height() < 4) continue;
    const QString raison = horsDePortee(b, fenetre, ecran);
    if (!raison.isEmpty()) fautes << QStringLiteral("%1 %2").arg(nomControle(b), raison);
  }
  return fautes;
}

// What a control draws, in its own coordinates: a label its text (or picture) where its
// alignment puts it, a check box or an option its mark and text, any other control its whole
// rectangle; empty for what is no control (frames, panels, empty labels).
inline QRect partDessinee(const QWidget *w) {
  if (auto *l = qobject_cast<const QLabel *>(w)) {
    const QRect zone =
        l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    if (!l->pixmap().isNull()) return l->rect();
    const QString texte = l->text();
    if (texte.trimmed().isEmpty()) return {};
    QSize taille;
    if (l->textFormat() == Qt::RichText ||
        (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(texte))) {
      QTextDocument doc;
      doc.setDefaultFont(l->font());
      doc.setDocumentMargin(0);
      doc.setHtml(texte);
      if (l->wordWrap()) doc.setTextWidth(zone.width());
      taille = QSize(int(doc.idealWidth()), int(doc.size().height()));
    } else {
      const int drapeaux = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
      taille = l->fontMetrics().boundingRect(zone, drapeaux, texte).size();
    }
    taille = taille.boundedTo(zone.size());
    return QStyle::alignedRect(l->layoutDirection(), l->alignment(), taille, zone);
  }
  if (auto *b = qobject_cast<const QAbstractButton *>(w);
      b && (w->inherits("QCheckBox") || w->inherits("QRadioButton"))) {
    const bool radio = w->inherits("QRadioButton");
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    const QRect marque = b->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &o, b);
    QRect texte = b->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &o, b);
    texte.setWidth(std::min(texte.width(), b->fontMetrics().horizontalAdvance(b->text()) + 4));
    return b->text().isEmpty() ? marque : (marque | texte) & b->rect();
  }
  if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const BoutonZel *>(w) ||
      qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
      qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
      qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
      qobject_cast<const QProgressBar *>(w))
    return w->rect();
  return {};
}

// Whether `a` is painted over `b`: of the two children of their nearest common parent that
// hold them, `a`'s comes later.
inline bool peintDessus(const QWidget *a, const QWidget *b) {
  for (const QWidget *p = a; p; p = p->parentWidget()) {
    const QWidget *pa = p->parentWidget();
    if (!pa || !pa->isAncestorOf(b)) continue;
    const QWidget *cb = b;
    while (cb->parentWidget() != pa) cb = cb->parentWidget();
    const QObjectList &enfants = pa->children();
    return enfants.indexOf(const_cast<QWidget *>(p)) > enfants.indexOf(const_cast<QWidget *>(cb));
  }
  return false;
}

inline bool estImage(const QWidget *w) {
  auto *l = qobject_cast<const QLabel *>(w);
  return l && !l->pixmap().isNull();
}

// The shown controls of `racine` that overlap (by three pixels or more each way: a pixel or
// two of a picture's margin over a caption hides nothing), each pair once. A control's own parts (a
// combo box's editor, a list's scroll bars) and what a list or editor holds are left to that
// control; a picture painted under a control is its background, one painted over it covers it; a
// caption doubled a pixel or two aside is its shadow.
inline QStringList chevauchements(QWidget *racine) {
  struct Place {
    QWidget *w;
    QRect r;
  };
  QList<Place> places;
  for (QWidget *w : racine->findChildren<QWidget *>()) {
    if (!w->isVisibleTo(racine) || dansUneZoneDefilante(w, racine)) continue;
    bool partie = false;
    for (const QWidget *p = w->parentWidget(); p && p != racine && !partie; p = p->parentWidget())
      partie = !partDessinee(p).isEmpty();
    if (partie) continue;
    const QRect dessin = partDessinee(w);
    if (dessin.isEmpty()) continue;
    const QRect r =
        QRect(w->mapTo(racine, dessin.topLeft()), dessin.size()) & partVisible(w, racine);
    if (r.width() >= 2 && r.height() >= 2) places.append({w, r});
  }
  QStringList fautes;
  for (qsizetype i = 0; i < places.size(); ++i)
    for (qsizetype j = i + 1; j < places.size(); ++j) {
      const QRect commun = places[i].r & places[j].r;
      if (commun.width() < 3 || commun.height() < 3) continue;
      QWidget *a = places[i].w, *b = places[j].w;
      if ((estImage(a) && !peintDessus(a, b)) || (estImage(b) && !peintDessus(b, a))) continue;
      if (estImage(a) && estImage(b)) continue;
      // A caption kept wholly under a list or an editor painted over it waits there for another
      // mode of the window (the editor moves away): hidden, not overlapped.
      const auto cache = [](const Place &dessous, const Place &dessus) {
        return qobject_cast<QAbstractScrollArea *>(dessus.w) && dessus.r.contains(dessous.r) &&
               peintDessus(dessus.w, dessous.w);
      };
      if (cache(places[i], places[j]) || cache(places[j], places[i])) continue;
      auto *la = qobject_cast<QLabel *>(a), *lb = qobject_cast<QLabel *>(b);
      if (la && lb && la->text() == lb->text() &&
          (a->mapTo(racine, QPoint(0, 0)) - b->mapTo(racine, QPoint(0, 0))).manhattanLength() <= 4)
        continue;
      fautes << QStringLiteral("%1 et %2 se chevauchent (%3 x %4 en %5, %6)")
                    .arg(nomControle(places[i].w), nomControle(places[j].w))
                    .arg(commun.width())
                    .arg(commun.height())
                    .arg(commun.left())
                    .arg(commun.top());
    }
  return fautes;
}

}  // namespace Support
