/*
 * Makes the buttons of a formatting bar and turns a button's index into an editing command for the
 * page. The index is the only link between the two halves: Bouton finds the face and tooltip by it
 * in a fixed table, and Appliquer chooses the command by it. The table and the switch are
 * separate, so a new index needs an entry in each place that should know it.
 */
#include "compose/barreformat.h"

#include <QStyle>
#include <QToolButton>

#include "compose/formnewmodeles.h"
#include "documents/commandesediteur.h"
#include "documents/editeurhtml.h"

namespace {

struct BarreFormatImage {
  int index;
  const char *infobulle;
  const char *face;
};
// Rows are found by index, so their order does not matter. Row 16 has an empty face because its
// button gets an icon instead.
const BarreFormatImage kBarreFormatImages[] = {{2, "Couleur de police", "A"},
                                               {4, "Police de caractère en gras", "G"},
                                               {5, "Police de caractère italique", "I"},
                                               {6, "Police de caractère soulignée", "S"},
                                               {7, "Allignement à gauche", "◀"},
                                               {8, "Alignement à droite", "▶"},
                                               {9, "Centré", "≡"},
                                               {10, "Indentation à droite", "⇥"},
                                               {15, "Retrait à gauche", "⇤"},
                                               {31, "Incrémente taille police", "A+"},
                                               {32, "Décrémente taille police", "A−"},
                                               {12, "Lien hypertexte", "url"},
                                               {16, "Insérer une image", ""},
                                               {13, "Modifier le modèle", "✎"}};

}  // namespace

namespace BarreFormat {

QToolButton *Bouton(QWidget *parent, int index) {
  auto *b = new QToolButton(parent);
  b->setObjectName(QStringLiteral("MEF%1").arg(index));
  // An index missing from the table still gives a named, sized button, but one without text or
  // tooltip.
  for (const BarreFormatImage &o : kBarreFormatImages) {
    if (o.index != index) continue;
    b->setText(QString::fromUtf8(o.face));
    b->setToolTip(QString::fromUtf8(o.infobulle));
  }
  if (index == 16) b->setIcon(b->style()->standardIcon(QStyle::SP_FileDialogContentsView));
  b->setAutoRaise(true);
  b->setMinimumSize(26, 24);
  b->setFixedHeight(24);
  return b;
}

bool Appliquer(EditeurHtml *editeur, int index) {
  // One-step commands are tried first, so an index that has one never reaches the switch.
  const QString simple = CommandesEditeur::CommandeSimple(index);
  if (!simple.isEmpty()) {
    editeur->CommandeSansValeur(simple);
    return true;
  }
  switch (index) {
    case 2: {
      const QString c = CommandesEditeur::TexteCouleur(FormNewModeles::dialogues().couleur());
      // An empty colour text sends no command; the result is still true because the index was
      // dealt with here.
      if (!c.isEmpty()) editeur->Commande(QStringLiteral("ForeColor"), c);
      return true;
    }
    case 12:
      editeur->Executer(CommandesEditeur::ScriptLien());
      return true;
    case 16:
      // The prompt runs inside the page, and a cancelled or empty answer inserts nothing.
      editeur->Executer(
          QStringLiteral("(function(){var a=prompt('Adresse URL de l image à insérer','http://');"
                         "if(a)editor.document.execCommand('InsertImage',0,a);})();"));
      return true;
    case 31:
      editeur->Executer(QStringLiteral("editor.document.execCommand('FontSize',0,1);"));
      return true;
    case 32:
      editeur->Executer(QStringLiteral("editor.document.execCommand('FontSize',0,3);"));
      return true;
    default:
      return false;
  }
}

}  // namespace BarreFormat
