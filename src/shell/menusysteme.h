#pragma once
// The system menu: the options panel of the icon bar's last icon, listing the system
// functions under six headings. Each entry brings a screen forward, opens the settings
// window at a page, or starts a program of the program folder (the "Import" copy of this
// program, the help viewer) or the remote-access command of the settings. Entries the
// user's rights or the state of the base forbid are greyed at each opening.
#include <QHash>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>

class QFrame;
class QLabel;

class MenuSysteme : public QWidget {
  Q_OBJECT
 public:
  explicit MenuSysteme(QWidget *parent = nullptr);

  // What the greying depends on.
  struct Etat {
    std::function<bool(int)> droit;  // rights of the current user
    bool cvVisible = false;          // candidate screen shown
    bool modeRapide = false;
    bool baseAvecCV = false;
    bool modeSynchro = false;
    bool accesDistant = false;  // a remote-access command is set
  };
  static Etat EtatCourant();
  // Indexes of the greyed entries.
  static QSet<int> Grises(const Etat &etat);

  // Whether the CV-import entries start the "Import" copy (else the assistant opens here).
  static bool LancerCopieImport(bool modeSynchro, int nbCandidats, const QString &cheminBase);
  // The candidates listed, read at the start of the candidate screen's count caption.
  static int NbCandidatsListes();

  // The setting holding the remote-access command line (program and arguments).
  static QString CleAccesDistant() { return QStringLiteral("CommandeAccesDistant"); }
  // Program files of the program folder.
  static QString ProgrammeTamsrow();
  static QString ProgrammeAide();

  // Entry captions by index, and the entries that are headings.
  static const QHash<int, QString> &Libelles();
  static bool EstTitre(int index);

  // Applies the greying (done at each opening).
  void Griser(const Etat &etat);
  QLabel *TexteMenu(int index) const { return m_textes.value(index); }
  QFrame *ImageSel() const { return m_imageSel; }

  // The panel's handlers.
  void TexteMenu_Click(int index);
  void TexteMenu_MouseMove(int index);
  // Runs the action of an entry (step 2 of a click).
  void Action(int index);
  // "Import de cartes de visite (vCard)": the files chosen in the dialog of the company import
  // assistant imported, the company of the last card shown, the company list reloaded and
  // the counts on the status line; the files that failed are named in a message.
  void ImporterCartesVisite();

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  QHash<int, QLabel *> m_textes;
  QFrame *m_imageSel = nullptr;
};
