#pragma once
// The one component that shows HTML pages in the program's screens.
//
// Pages the program generates (Contenu::Programme) keep their markup and their scripts:
// a click on a "#marker" link, or any move of the page to a "#marker" (location.replace,
// location.hash), is reported by Marqueur() and cancelled, also when it names the marker
// already shown; a submitted form is reported by Formulaire() with its field values and
// loads nothing. Outside content (a mail's HTML: Contenu::Courrier, a web page:
// Contenu::Web) runs no script, reads no local file, never reports a marker nor a form,
// and, for a mail, loads nothing from the network. A web page may submit its forms to
// http(s) addresses (directories are searched through them); they are not reported.
//
// The web engine is a plugin loaded with the first page (ui/pagewebmoteur.h): until a page is
// shown, printed or read, a PageWeb is an empty widget and the engine is not loaded, unless the
// program prepared it ahead (PreparerMoteur).
#include <QList>
#include <QPageLayout>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QWidget>
#include <functional>

class QPrinter;
class QWebEngineView;
class MoteurPageWeb;

class PageWeb : public QWidget {
  Q_OBJECT
 public:
  enum class Contenu { Programme, Courrier, Web };
  Q_ENUM(Contenu)

  // Field name and value of a submitted form, in document order.
  using Champs = QList<QPair<QString, QString>>;

  explicit PageWeb(QWidget *parent = nullptr);
  ~PageWeb() override;

  // Shows a page file; a missing file shows an empty page and returns false.
  bool AfficherFichier(const QString &chemin, Contenu contenu = Contenu::Programme);
  // Shows an HTML text; relative links and pictures are read from `base` (a folder or a
  // file). Large texts go through a file of the temporary folder.
  void AfficherTexte(const QString &html, Contenu contenu = Contenu::Programme,
                     const QUrl &base = {});
  // The last text given to AfficherTexte, as given (the page may not have drawn it yet).
  const QString &TexteDemande() const { return m_texteDemande; }
  // Shows an address (web browsing).
  void AfficherAdresse(const QUrl &adresse, Contenu contenu = Contenu::Web);
  // Shows a web address asked with these request headers (a User-Agent among them).
  void AfficherAdresse(const QUrl &adresse, const QList<QPair<QByteArray, QByteArray>> &entetes);
  // Back and forward in the pages shown (nothing when there is none).
  void Precedent();
  void Suivant();
  // Empties the page.
  void Vider();

  Contenu contenu() const { return m_contenu; }
  QUrl Adresse() const;
  bool enChargement() const { return m_enChargement; }

  // The page's text as the reader sees it; through `resultat` once it is read.
  void LireTexte(const std::function<void(const QString &)> &resultat) const;
  // The page's HTML as it stands now (outside pages too: captures read it).
  void LireHtml(const std::function<void(const QString &)> &resultat) const;
  // Runs a script of our own in a page we generated (nothing for outside content); with
  // `resultat`, hands it the script's value (an empty value for outside content).
  void ExecuterScript(const QString &script);
  void ExecuterScript(const QString &script, const std::function<void(const QVariant &)> &resultat);
  // The page's selection to the clipboard, the clipboard's text into the page.
  void Copier();
  void Coller();
  // Files dropped on the page are the screen's to take, never a page to show.
  void RefuserDepots();
  // The height of the page's own view inside this widget (widgets added to this widget's layout
  // below it take the rest); -1 lets it grow.
  void FixerHauteurVue(int hauteur);
  int HauteurVue() const { return m_hauteurVue; }

  // The page set-up of every print and PDF the program makes: A4 upright, 15 mm margins on
  // each side (more than any printer leaves blank; a French business letter keeps 15 to
  // 20 mm). The file written, a printer and the preview all take it.
  static QPageLayout MiseEnPage();
  // Prints to a PDF file; ImprimeEnPdf() tells when the file is written (or failed).
  void EnregistrerPdf(const QString &fichier);
  // Prints on `imprimante`, set up with MiseEnPage(); Imprime() tells when done. The printer
  // must live until then.
  void Imprimer(QPrinter *imprimante);
  // The print preview dialog, its printer set up with MiseEnPage() (the user may change it
  // there), then printing on the chosen printer; true when the user printed. The preview
  // shows the pages as the printer gets them.
  bool ApercuAvantImpression();
  // The PDF file the last print to a file wrote (this user's), empty when the last print went
  // to a printer: the next print to a file proposes the same folder, not "~/print.pdf".
  static QString DernierFichierPdf();
  static void RetenirFichierPdf(const QString &fichier);

  // The engine's view, the engine loaded and its page made first when they were not yet. For
  // tests and the engine's plugin: screens use the functions above, so that they need not link
  // the engine.
  QWebEngineView *vue() const;
  // The engine could not be loaded (its plugin missing or broken): the page says so in place.
  static bool MoteurIndisponible();
  // Makes the engine ready before the first page, for a copy with a window once it is shown:
  // from the next moment the event loop is idle, its libraries load in a thread of their own,
  // then the interface thread makes its factory when idle again, and starts it when idle after
  // a pause of the user's (400 ms in which that thread worked less than a tenth of the time).
  // A page asked meanwhile waits for the load under way and does the rest: the engine loads
  // once. Nothing when a page came first or without a graphical application.
  static void PreparerMoteur();
  // The engine is loaded and started (ahead of the pages or by one).
  static bool MoteurPret();
  // Pages are drawn by the processor, as the rest of the window: a program calls it first thing
  // in main(), before QApplication and any thread (it sets the environment). Drawn through
  // OpenGL, the first page would make the whole window compose through it: Qt destroys and
  // makes again the window that holds the page (the user sees it vanish and come back), then
  // every later drawing of it goes through the GL driver (with a software driver: 100 ms more
  // for the first page, 40 MB more memory). The engine draws its pages by the processor then
  // too. A choice of the user's (QT_QUICK_BACKEND, QMLSCENE_DEVICE, QSG_RHI_BACKEND) is kept.
  static void ChoisirRendu();

 signals:
  // A "#marker" asked for by the page (the text after '#', decoded).
  void Marqueur(const QString &marqueur);
  // A form submitted: its method ("post" or "get"), its action as written, its fields.
  void Formulaire(const QString &methode, const QString &action, const PageWeb::Champs &champs);
  // A link of outside content, or one that leaves a generated page, clicked: never followed.
  void LienExterieur(const QUrl &adresse);
  // A load begins; Charge tells its end.
  void Debut();
  void Charge(bool ok);
  void ImprimeEnPdf(const QString &fichier, bool ok);
  void Imprime(bool ok);
  // The page moved to another address (a load, a history step, an emptied page).
  void AdresseChangee(const QUrl &adresse);

 private:
  friend class MoteurWeb;
  friend class PageWebPont;
  friend class PageWebPage;
  // The engine, made at its first use: the engine's libraries, its OpenGL context and its
  // helper processes come with the first page, so a screen that holds a page it has not shown
  // yet costs nothing at start-up. Null when the engine cannot be loaded.
  MoteurPageWeb *moteur() const;
  bool event(QEvent *evenement) override;
  void preparer(Contenu contenu);
  void recevoirMarqueur(const QString &marqueur);
  void recevoirFormulaire(const QString &methode, const QString &action,
                          const QVariantList &champs);

  mutable MoteurPageWeb *m_moteur = nullptr;
  mutable bool m_sansMoteur = false;  // the engine failed to load: said once, in place
  bool m_refuserDepots = false;
  int m_hauteurVue = -1;
  Contenu m_contenu = Contenu::Programme;
  QString m_fichierTemporaire;
  QString m_texteDemande;
  bool m_enChargement = false;
};

Q_DECLARE_METATYPE(PageWeb::Champs)
