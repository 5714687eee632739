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
  // Said once when the text meets the width: the keys typed on against a full field are
  // refused without a box each, until the text is shorter again.
  auto dit = std::make_shared<bool>(false);
  QObject::connect(champ, &QLineEdit::textChanged, champ, [=](const QString &t) {
    if (t.size() <= largeur || t.size() <= avant->size()) *avant = t;
    if (t.size() < largeur) *dit = false;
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
    // A paste into a field not yet full is always said.
    if (*dit && avant->size() >= largeur) return;
    *dit = true;
    Systeme::AfficherMessage(ControleSaisie::MessageTropLong(libelle, largeur, t));
    if (garde) garde->setFocus();
  });
}

}  // namespace LimiteSaisie
