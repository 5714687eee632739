/*
 * Runs one toolbar command on an editing surface. An index with a plain editor command is sent
 * straight away; only the others reach the switch, which handles the commands needing a colour, a
 * link, a picture address or a font size.
 */
#include "courrier/barreformat.h"

#include "courrier/formnewmodeles.h"
#include "documents/commandesediteur.h"
#include "documents/editeurhtml.h"

namespace BarreFormat {

bool Appliquer(EditeurHtml *editeur, int index) {
  const QString simple = CommandesEditeur::CommandeSimple(index);
  if (!simple.isEmpty()) {
    editeur->CommandeSansValeur(simple);
    return true;
  }
  switch (index) {
    case 2: {
      const QString c = CommandesEditeur::TexteCouleur(FormNewModeles::dialogues().couleur());
      // An empty colour text changes nothing, yet the index still counts as handled: false is kept
      // for an index that nothing here recognises.
      if (!c.isEmpty()) editeur->Commande(QStringLiteral("ForeColor"), c);
      return true;
    }
    case 12:
      editeur->Executer(CommandesEditeur::ScriptLien());
      return true;
    case 16:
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
