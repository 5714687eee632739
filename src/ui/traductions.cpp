/*
 * Puts Qt's own texts into French through two translators hung on the application: Qt's qtbase
 * catalogue, loaded from disk, and one that answers from a table in memory for the web pages'
 * menus and the file dialog's type names. Qt asks the translator installed last first, so the one
 * in memory is consulted before the catalogue and passes on what it does not know by returning a
 * null string. The same table answers direct callers through TexteMenuPage, which reduces a label
 * to its key before the lookup.
 */
#include "traductions.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// This file depends on Qt only: the help viewer builds it too.

namespace {

// The web engine's menu entries: its actions (QWebEnginePage) and the entries of the
// page's context menu, keyed by their English text in lower case.
const QHash<QString, QString> &textesMenuPage() {
  // Built at the first call, then shared. Keys must be in lower case, without "&" and without
  // outer blanks, because TexteMenuPage reduces each label to that form: a key written "Copy"
  // would never be found.
  static const QHash<QString, QString> textes = [] {
    const char *const paires[][2] = {
        {"back", "Précédent"},
        {"forward", "Suivant"},
        {"stop", "Arrêter"},
        {"reload", "Actualiser"},
        {"reload and bypass cache", "Actualiser sans le cache"},
        {"cut", "Couper"},
        {"copy", "Copier"},
        {"paste", "Coller"},
        {"undo", "Annuler"},
        {"redo", "Rétablir"},
        {"select all", "Tout sélectionner"},
        {"paste and match style", "Coller sans la mise en forme"},
        {"open link in this window", "Ouvrir le lien ici"},
        {"open link in new window", "Ouvrir le lien dans une nouvelle fenêtre"},
        {"open link in new tab", "Ouvrir le lien dans un nouvel onglet"},
        {"open link in new background tab", "Ouvrir le lien dans un onglet en arrière-plan"},
        {"copy link address", "Copier l'adresse du lien"},
        {"copy link url", "Copier l'adresse du lien"},
        {"save link", "Enregistrer la cible du lien"},
        {"copy image", "Copier l'image"},
        {"copy image address", "Copier l'adresse de l'image"},
        {"copy image url", "Copier l'adresse de l'image"},
        {"save image", "Enregistrer l'image"},
        {"copy media address", "Copier l'adresse du média"},
        {"copy media url", "Copier l'adresse du média"},
        {"show controls", "Afficher les contrôles"},
        {"toggle media controls", "Afficher les contrôles"},
        {"loop", "Lire en boucle"},
        {"toggle loop", "Lire en boucle"},
        {"toggle play/pause", "Lecture / pause"},
        {"toggle mute", "Couper le son"},
        {"save media", "Enregistrer le média"},
        {"inspect", "Inspecter"},
        {"inspect element", "Inspecter l'élément"},
        {"exit full screen", "Quitter le plein écran"},
        {"close page", "Fermer la page"},
        {"unselect", "Désélectionner"},
        {"save page", "Enregistrer la page"},
        {"view page source", "Afficher le code source"},
        {"view source", "Afficher le code source"},
        {"bold", "Gras"},
        {"italic", "Italique"},
        {"underline", "Souligné"},
        {"strikethrough", "Barré"},
        {"align left", "Aligner à gauche"},
        {"align center", "Centrer"},
        {"align right", "Aligner à droite"},
        {"align justified", "Justifier"},
        {"indent", "Augmenter le retrait"},
        {"outdent", "Diminuer le retrait"},
        {"insert ordered list", "Liste numérotée"},
        {"insert unordered list", "Liste à puces"},
        {"no suggestions", "Aucune suggestion"},
        {"add to dictionary", "Ajouter au dictionnaire"},
    };
    QHash<QString, QString> h;
    // The literals hold accents in UTF-8; read as Latin-1, "Précédent" would come out garbled. A
    // key listed twice keeps its last text.
    for (const auto &p : paires) h.insert(QString::fromUtf8(p[0]), QString::fromUtf8(p[1]));
    return h;
  }();
  return textes;
}

// Translates the web engine's own texts, which Debian ships no French file for.
class TraducteurPages : public QTranslator {
 public:
  using QTranslator::QTranslator;
  // No file is loaded into this translator, so the base class would report it empty;
  // installTranslator() would then return false and send no language change event.
  bool isEmpty() const override { return false; }
  // A null result means "not known here" and lets Qt ask the next translator. The disambiguation
  // and the plural number play no part in the choice.
  QString translate(const char *contexte, const char *source, const char * = nullptr,
                    int = -1) const override {
    if (!contexte || !source) return {};
    const QByteArray c(contexte);
    // The kinds of the file dialog's "Type" column: Qt 6 moved them to a context its French
    // file does not hold yet.
    if (c == "QAbstractFileIconProvider") {
      // These comparisons are exact, case included. "%1" must stay in the French text, since the
      // caller puts the file's suffix there: "PDF" gives "Fichier PDF".
      const QByteArray s(source);
      if (s == "Folder") return QStringLiteral("Dossier");
      if (s == "Drive") return QStringLiteral("Lecteur");
      if (s == "File") return QStringLiteral("Fichier");
      if (s == "%1 File") return QStringLiteral("Fichier %1");
      return {};
    }
    // Limits the menu table to the web engine's contexts. Without this test a "Copy" or "Undo" of
    // an ordinary Qt widget would be answered from here instead of from the qtbase catalogue.
    if (!c.startsWith("QWebEngine") && c != "RenderViewContextMenuQt") return {};
    return Traductions::TexteMenuPage(QString::fromUtf8(source));
  }
};

}  // namespace

namespace Traductions {

// "&" only marks the shortcut letter: " Save &Image" is looked up as "save image". The null string
// given for an unknown label is what lets translate() pass the question on.
QString TexteMenuPage(const QString &anglais) {
  QString cle = anglais.trimmed().toLower();
  cle.remove(QLatin1Char('&'));
  return textesMenuPage().value(cle);
}

// The locale makes load() try qtbase_fr_FR and then the shorter qtbase_fr. The result speaks of
// this catalogue only, not of the second translator. Each call adds translators, so one call per
// application is enough.
bool Installer(QCoreApplication &app) {
  const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const QLocale francais(QLocale::French, QLocale::France);
  auto *qt = new QTranslator(&app);
  const bool charge = qt->load(francais, QStringLiteral("qtbase"), QStringLiteral("_"), dossier);
  if (charge)
    QCoreApplication::installTranslator(qt);
  else {
    // Parented to `app`, the unused translator would otherwise stay in memory until the
    // application ends.
    delete qt;
    qWarning(
        "Traductions françaises de Qt introuvables dans %s : les boîtes de dialogue "
        "standard resteront en anglais",
        qPrintable(dossier));
  }
  // Installed even when the catalogue is missing, and after it, so that it is asked first.
  QCoreApplication::installTranslator(new TraducteurPages(&app));
  return charge;
}

}  // namespace Traductions
