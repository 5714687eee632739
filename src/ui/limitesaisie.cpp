#include "ui/limitesaisie.h"

#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

#include "common/message.h"
#include "data/controlesaisie.h"

namespace LimiteSaisie {

void Limiter(QLineEdit *champ, int largeur, const QString &libelle) {
  if (!champ || largeur <= 0) return;
  // What the field held last within its width (or, read longer, no longer than it was).
  auto avant = std::make_shared<QString>(champ->text());
  QObject::connect(champ, &QLineEdit::textChanged, champ, [=](const QString &t) {
    if (t.size() <= largeur || t.size() <= avant->size()) *avant = t;
  });
  QObject::connect(champ, &QLineEdit::textEdited, champ, [=](const QString &t) {
    if (t.size() <= largeur || t.size() <= avant->size()) return;
    const QPointer<QLineEdit> garde(champ);
    const int curseur =
        std::min<int>(champ->cursorPosition() - int(t.size() - avant->size()), int(avant->size()));
    {
      const QSignalBlocker bloque(champ);
      champ->setText(*avant);
      champ->setCursorPosition(std::max(0, curseur));
    }
    Systeme::AfficherMessage(ControleSaisie::MessageTropLong(libelle, largeur, t));
    if (garde) garde->setFocus();
  });
}

}  // namespace LimiteSaisie
