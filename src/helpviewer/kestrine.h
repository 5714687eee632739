#pragma once
// Kestrine: the help viewer's only window. It shows the help archive shipped beside
// the program, with back and forward arrows.
#include <QFrame>
#include <QLabel>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <QWidget>
#include <memory>

#include "archiveaide.h"

class QWebEngineProfile;
class QWebEngineView;

// A picture that reports a click (the arrows).
class ImageCliquable : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void clique();

 protected:
  void mousePressEvent(QMouseEvent *event) override;
};

// The help pages may only lead to the blank page and to the unpacked archive's own
// files; an outside address is handed to the desktop's browser instead.
class PageAide : public QWebEnginePage {
  Q_OBJECT
 public:
  PageAide(QWebEngineProfile *profil, QObject *parent);
  void definirDossierPermis(const QString &dossier) { m_dossierPermis = dossier; }
  bool adressePermise(const QUrl &url) const;

 protected:
  bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

 private:
  QString m_dossierPermis;
};

// True for the blank page and for the files below `dossier`.
bool adresseDansDossier(const QUrl &url, const QString &dossier);

// Every load of the help pages (pages, pictures, style sheets) stays inside the
// unpacked archive: nothing from elsewhere on disk, nothing from the network.
class FiltreAide : public QWebEngineUrlRequestInterceptor {
  Q_OBJECT
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void definirDossierPermis(const QString &dossier) { m_dossierPermis = dossier; }
  bool adressePermise(const QUrl &url) const;
  void interceptRequest(QWebEngineUrlRequestInfo &info) override;

 private:
  QString m_dossierPermis;
};

class Kestrine : public QWidget {
  Q_OBJECT
 public:
  explicit Kestrine(QWidget *parent = nullptr);
  ~Kestrine() override;

  // The archive shipped with the program: share/aidezel5.mht beside the executable.
  static QString cheminArchive();
  // 15 twips make one pixel at 96 dpi.
  static int twips(int t) { return qRound(t / 15.0); }

  // Places and shows the window, shows the blank page, then the archive's first page
  // (`archive` empty: the shipped one).
  void Form_Load(const QString &archive = QString());
  // Fits the browser and the banner to the window's size.
  void Form_Resize();
  void Image2_Click();  // back
  void Image3_Click();  // forward

  const ArchiveAide &archive() const { return m_archive; }
  PageAide *page() const { return m_page; }

  QLabel *Label1 = nullptr;
  QLabel *Label2 = nullptr;
  ImageCliquable *Image2 = nullptr;
  ImageCliquable *Image3 = nullptr;
  QLabel *Image1 = nullptr;
  QFrame *Line1 = nullptr;
  QWebEngineView *WebBrowser1 = nullptr;
  QLabel *Label3 = nullptr;

 signals:
  // The archive's first page was asked for (after the blank page had loaded).
  void archiveDemandee();

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void ouvrirArchive();
  void afficherEchec(const QString &raison);

  std::unique_ptr<QWebEngineProfile> m_profil;
  FiltreAide *m_filtre = nullptr;
  PageAide *m_page = nullptr;
  ArchiveAide m_archive;
  bool m_blancCharge = false;
  QUrl m_pageAOuvrir;
};
