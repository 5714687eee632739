#pragma once
// What the settings window edits: its sections (menu entries and titles) and, for every
// setting it shows, the section, the kind of control, where it is stored and its caption.
// The default of each setting is the record's own (data/parametres.h); the catalogue adds
// nothing to the record but where and how the window shows it.
#include <QList>
#include <QString>
#include <QStringList>

namespace CatalogueParametres {

constexpr int NbSections = 21;

// Section i of the window: its menu entry (empty: no entry, opened by commands only).
struct Section {
  int index = 0;
  QString menu;
};
const QList<Section> &Sections();
// The caption of section `index` ("" for a section without menu entry or out of range).
QString Menu(int index);

enum class Genre {
  Texte,    // a text box: the setting is its text
  Case,     // a check box: "0" or "1"
  Options,  // a group of option buttons: the index of the selected one, as a text
  Liste     // a combo box: the setting is its text
};
enum class Stockage {
  Partage,   // the shared settings text (row "Systeme")
  Perso,     // the user's own settings text
  Variable,  // personal, held by the program in a variable of its own
  Secret     // a password: the Secrets store only (the text keeps the key, empty)
};

struct Reglage {
  QString cle;  // name of the setting, of its control and of its key
  int section = 0;
  Genre genre = Genre::Texte;
  Stockage stockage = Stockage::Perso;
  QString libelle;
  QStringList choix;  // options (Options) or items (Liste)
  int premierChoix = 0;  // index of the first option (1 for ChoixMEF)
};

// Every setting the window shows, section by section, in page order.
const QList<Reglage> &Reglages();
// The setting of that key, or nullptr.
const Reglage *Trouver(const QString &cle);
// The settings of one section, in page order.
QList<Reglage> DeLaSection(int section);

// The settings held in program variables, copied by the load and the save (or at once by
// the page reactions) rather than through the record's fields.
bool EstVariable(const QString &cle);

}  // namespace CatalogueParametres
