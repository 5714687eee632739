#pragma once
// The splash window shown in the middle of the screen while the interactive copy starts:
// product name, version and revision, and a status line the start-up writes in. On a
// personal setting it asks the maker's server whether a newer version exists; the check
// only tells the user and opens the download page.
#include <QElapsedTimer>
#include <QLabel>
#include <QString>
#include <QUrl>
#include <QWidget>

class QTimer;

// The fade-in runs on a timer while the start-up goes on: each step comes when it is due
// (40 ms apart), at the next event or status line, so the splash follows the clock even
// while the start-up keeps the interface thread busy.
class Accueil : public QWidget {
  Q_OBJECT
 public:
  // The program's version.
  static constexpr int VersionMajeure = 5, VersionMineure = 0, Revision = 0;
  static QString VersionComplete();  // "5.0.0"

  // Loads the splash (running its load) when absent; returns it.
  static Accueil *Charger();
  static Accueil *Instance();
  static void Decharger();
  // Writes the status line, loading the splash first when it is absent.
  static void DefinirInfo(const QString &texte);

  // Where the version page "versionv5.htm" and the download page live (a setting for the
  // tests; $TAMSROW_SERVEUR_MAJ when set).
  static QUrl AdresseServeur();
  static void DefinirAdresseServeur(const QUrl &adresse);
  static QUrl PageTelechargement();

  // Whether the version read on the version page is newer than `locale`: the page's text
  // must begin with a number above 0; versions compare number by number.
  static bool VersionPlusRecente(const QString &texteDistant, const QString &locale);
  // The plain text of an HTML page (runs of text between tags, script lines left out).
  static QString TexteDePage(const QString &html);

  QLabel *Label1 = nullptr;  // version
  QLabel *Label2 = nullptr;  // revision
  QLabel *Label3 = nullptr, *Label4 = nullptr;
  QLabel *Info = nullptr;
  bool imageChargee() const { return m_image; }
  // Opacities given during the fade-in, in order.
  const QList<int> &etapesOpacite() const { return m_etapes; }
  // Whether the fade-in is still under way (it runs on a timer while the start-up works).
  bool fonduEnCours() const;
  bool verificationFaite() const { return m_verification; }

 protected:
  void mousePressEvent(QMouseEvent *e) override;

 private:
  explicit Accueil(QWidget *parent = nullptr);
  void Form_Load();
  void opacite(int alpha);
  // The steps of the fade-in due by now (one each 40 ms from its start), taken in order.
  void avancerFondu();
  void verifierMiseAJour();

  QLabel *m_fond = nullptr;
  bool m_image = false;
  bool m_verification = false;
  QList<int> m_etapes;
  QTimer *m_fondu = nullptr;
  QElapsedTimer m_debutFondu;
  int m_etapeFondu = 0;  // fade-in steps taken
};
