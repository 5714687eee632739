#include "ui/selectionfocus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace SelectionAuFocus {

namespace {

class FiltreSelection : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override {
    if (e->type() != QEvent::FocusIn) return false;
    const Qt::FocusReason raison = static_cast<QFocusEvent *>(e)->reason();
    // Coming back to a window or out of a menu leaves the user's selection alone.
    if (raison == Qt::ActiveWindowFocusReason || raison == Qt::PopupFocusReason ||
        raison == Qt::MenuBarFocusReason)
      return false;
    if (auto *champ = qobject_cast<QLineEdit *>(objet)) {
      // A spin box's own line edit: the spin box is served below.
      if (qobject_cast<QAbstractSpinBox *>(champ->parentWidget())) return false;
      if (champ->isReadOnly() || champ->echoMode() != QLineEdit::Normal ||
          !EstValeur(champ->text()))
        return false;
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
        if (p && p->hasFocus()) p->selectAll();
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
