#include "ui/selectionfocus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace SelectionAuFocus {

namespace {

// A separator typed in a date or an hour box ("05/01/2027", "09:15") passes to the next
// section. The box passes by itself once a section is full ("05" of the day): the separator
// typed right after that pass is already done and moves nothing more.
bool separateur(QDateTimeEdit *boite, const QKeyEvent *k) {
  static const QString separateurs = QStringLiteral("/.-: ");
  if (boite->isReadOnly() || k->text().size() != 1 || !separateurs.contains(k->text()) ||
      (k->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
    return false;
  const auto *ligne = boite->findChild<QLineEdit *>();
  if (!ligne) return false;
  const QString texte = ligne->text();
  const int pos = ligne->hasSelectedText() ? ligne->selectionStart() : ligne->cursorPosition();
  int debut = pos;
  while (debut > 0 && texte.at(debut - 1).isDigit()) --debut;
  const int section = boite->currentSectionIndex();
  if (section > 0 && pos == debut && ligne->hasSelectedText()) return true;
  if (section + 1 < boite->sectionCount()) {
    boite->setCurrentSectionIndex(section + 1);
    boite->setSelectedSection(boite->sectionAt(section + 1));
  }
  return true;
}

// A field entered empty may get its value from the program a moment later (a line's "1" or
// "0.00" filled by the next totals pass): that value is selected as if it had been there on
// entry, so that what the user types replaces it instead of running on after it. The watch ends
// with the user's first key or when the field loses the focus.
constexpr char kGuet[] = "selectionAuFocusGuet";

void guetterValeur(QLineEdit *champ) {
  for (QObject *ancien :
       champ->findChildren<QObject *>(QLatin1String(kGuet), Qt::FindDirectChildrenOnly))
    delete ancien;
  if (!champ->text().isEmpty()) return;
  auto *guet = new QObject(champ);
  guet->setObjectName(QLatin1String(kGuet));
  const auto finir = [champ, guet] {
    champ->disconnect(guet);
    guet->deleteLater();
  };
  QObject::connect(champ, &QLineEdit::textEdited, guet, finir);
  QObject::connect(champ, &QLineEdit::textChanged, guet, [champ, finir](const QString &texte) {
    if (!champ->hasFocus() || champ->isModified()) return finir();
    if (!EstValeur(texte)) return;
    champ->selectAll();
    finir();
  });
}

class FiltreSelection : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override {
    if (e->type() == QEvent::KeyPress) {
      auto *boite = qobject_cast<QDateTimeEdit *>(objet);
      return boite && separateur(boite, static_cast<QKeyEvent *>(e));
    }
    if (e->type() != QEvent::FocusIn) return false;
    const Qt::FocusReason raison = static_cast<QFocusEvent *>(e)->reason();
    // Coming back to a window or out of a menu leaves the user's selection alone.
    if (raison == Qt::ActiveWindowFocusReason || raison == Qt::PopupFocusReason ||
        raison == Qt::MenuBarFocusReason)
      return false;
    // A list that takes typing gives the focus to itself, not to its line edit.
    if (auto *liste = qobject_cast<QComboBox *>(objet); liste && liste->lineEdit())
      objet = liste->lineEdit();
    if (auto *champ = qobject_cast<QLineEdit *>(objet)) {
      // A spin box's own line edit: the spin box is served below.
      if (qobject_cast<QAbstractSpinBox *>(champ->parentWidget())) return false;
      if (champ->isReadOnly() || champ->echoMode() != QLineEdit::Normal) return false;
      guetterValeur(champ);
      if (!EstValeur(champ->text())) return false;
      // After the event: a mouse press that gave the focus places the cursor first.
      QPointer<QLineEdit> p(champ);
      QTimer::singleShot(0, champ, [p] {
        if (p && p->hasFocus()) p->selectAll();
      });
      return false;
    }
    if (auto *boite = qobject_cast<QAbstractSpinBox *>(objet)) {
      if (boite->isReadOnly()) return false;
      QPointer<QAbstractSpinBox> p(boite);
      QTimer::singleShot(0, boite, [p] {
        if (!p || !p->hasFocus()) return;
        // A date or an hour is typed section by section ("05/01/2027": the day, the month,
        // the year): its first section selected, the keys fill it and pass on to the next.
        if (auto *d = qobject_cast<QDateTimeEdit *>(p.data()); d && d->sectionCount() > 0) {
          d->setCurrentSectionIndex(0);
          d->setSelectedSection(d->sectionAt(0));
          return;
        }
        p->selectAll();
      });
    }
    return false;
  }
};

}  // namespace

bool EstValeur(const QString &texte) {
  const QString t = texte.trimmed();
  if (t.isEmpty()) return false;
  static const QRegularExpression nombre(
      QStringLiteral("^[-+]?((\\d{1,3}([ \\x{00A0}\\x{202F}]\\d{3})+|\\d+)([.,]\\d*)?|[.,]\\d+)\\s*"
                     "(%|€|EUR|K€|k€)?$"));
  static const QRegularExpression date(
      QStringLiteral("^(\\d{1,2}[/.-]\\d{1,2}[/.-]\\d{2,4}|\\d{4}-\\d{1,2}-\\d{1,2})([ "
                     "T]\\d{1,2}[:h]\\d{2}(:\\d{2})?)?$"));
  static const QRegularExpression heure(QStringLiteral("^\\d{1,2}[:h]\\d{2}(:\\d{2})?$"));
  return nombre.match(t).hasMatch() || date.match(t).hasMatch() || heure.match(t).hasMatch();
}

void Installer() {
  static QPointer<QObject> filtre;
  if (!qApp || filtre) return;
  filtre = new FiltreSelection(qApp);
  qApp->installEventFilter(filtre);
}

}  // namespace SelectionAuFocus
