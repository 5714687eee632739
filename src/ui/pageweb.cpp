#include "ui/pageweb.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSettings>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include "common/plateforme.h"
#include "common/travail.h"

namespace {

// QWebEnginePage::setHtml takes at most 2 MB; larger texts are loaded from a file.
constexpr qsizetype TailleMaxHtml = 1'500'000;

const QString NomScriptPont = QStringLiteral("tamsrow-pont");
const QString NomScriptEnvoi = QStringLiteral("tamsrow-envoi");

// Runs in a world of its own: the page's scripts cannot reach the bridge, yet it sees
// the page's clicks, hash changes and form submissions.
const char *const ScriptPont = R"JS(
(function () {
  if (window.__tamsrowPont) return;
  window.__tamsrowPont = true;
  var pont = null, attente = [];
  function envoyer(f) { if (pont) f(pont); else attente.push(f); }
  new QWebChannel(qt.webChannelTransport, function (canal) {
    pont = canal.objects.pont;
    var a = attente; attente = [];
    a.forEach(function (f) { f(pont); });
  });
  function decoder(t) { try { return decodeURIComponent(t); } catch (e) { return t; } }
  function marqueur(m) { envoyer(function (p) { p.marqueur(decoder(m)); }); }
  function sansFragment(u) { var i = u.indexOf('#'); return i < 0 ? u : u.substring(0, i); }
  function effacerFragment() {
    if (!location.hash) return;
    try { history.replaceState(history.state, '', sansFragment(location.href)); }
    catch (e) { location.replace('#'); }
  }
  document.addEventListener('click', function (e) {
    var el = e.target;
    if (el && el.nodeType !== 1) el = el.parentElement;
    var a = el && el.closest ? el.closest('a[href], area[href]') : null;
    if (!a) return;
    var h = a.getAttribute('href') || '', m = null;
    if (h.charAt(0) === '#') m = h.substring(1);
    else {
      var u = a.href || '', i = u.indexOf('#');
      if (i >= 0 && sansFragment(u) === sansFragment(location.href)) m = u.substring(i + 1);
    }
    if (m === null) return;
    e.preventDefault();
    marqueur(m);
  }, true);
  window.addEventListener('hashchange', function () {
    var h = location.hash;
    if (!h || h === '#') return;
    effacerFragment();
    marqueur(h.substring(1));
  });
  function rapporter(f, bouton) {
    if (!f || f.tagName !== 'FORM') return;
    var champs = [];
    for (var i = 0; i < f.elements.length; i++) {
      var el = f.elements[i], t = (el.type || '').toLowerCase();
      if (!el.name || el.disabled) continue;
      if (t === 'submit' || t === 'button' || t === 'image' || t === 'reset') {
        if (el === bouton) champs.push([el.name, el.value]);
        continue;
      }
      if ((t === 'checkbox' || t === 'radio') && !el.checked) continue;
      if (t === 'file') continue;
      if (el.tagName === 'SELECT' && el.multiple) {
        for (var j = 0; j < el.options.length; j++)
          if (el.options[j].selected) champs.push([el.name, el.options[j].value]);
        continue;
      }
      champs.push([el.name, el.value]);
    }
    var methode = (f.getAttribute('method') || 'get').toLowerCase();
    var action = f.getAttribute('action') || '';
    envoyer(function (p) { p.formulaire(methode, action, champs); });
  }
  document.addEventListener('submit', function (e) {
    e.preventDefault();
    rapporter(e.target, e.submitter || null);
  }, true);
  document.addEventListener('tamsrow-envoi', function (e) { rapporter(e.target, null); }, true);
})();
)JS";

// Runs in the page's own world: form.submit() fires no submit event, so it is turned
// into one the bridge hears.
const char *const ScriptEnvoi = R"JS(
(function () {
  if (HTMLFormElement.prototype.__tamsrow) return;
  HTMLFormElement.prototype.__tamsrow = true;
  HTMLFormElement.prototype.submit = function () {
    this.dispatchEvent(new CustomEvent('tamsrow-envoi', { bubbles: true }));
  };
})();
)JS";

QString sourceQWebChannel() {
  QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

QString dossierCanonique(const QString &chemin) {
  const QFileInfo fi(chemin);
  const QString c = fi.isDir() ? fi.canonicalFilePath() : fi.canonicalPath();
  return c.isEmpty() ? QString() : c + QLatin1Char('/');
}

}  // namespace

// The object the page's bridge script calls.
class PageWebPont : public QObject {
  Q_OBJECT
 public:
  explicit PageWebPont(PageWeb *page) : QObject(page), m_page(page) {}
 public slots:
  void marqueur(const QString &m) { m_page->recevoirMarqueur(m); }
  void formulaire(const QString &methode, const QString &action, const QVariantList &champs) {
    m_page->recevoirFormulaire(methode, action, champs);
  }

 private:
  PageWeb *m_page;
};

// Keeps outside content away from local files and, for mail, from the network.
class PageWebFiltre : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  PageWeb::Contenu contenu = PageWeb::Contenu::Programme;
  QString dossierPermis;  // canonical, ends with '/'; empty: no file at all

  void interceptRequest(QWebEngineUrlRequestInfo &info) override {
    if (contenu == PageWeb::Contenu::Programme) return;
    const QUrl url = info.requestUrl();
    const QString schema = url.scheme().toLower();
    if (schema == QLatin1String("data") || schema == QLatin1String("blob") ||
        schema == QLatin1String("about") || schema == QLatin1String("qrc"))
      return;
    if (schema == QLatin1String("file")) {
      const QString c = QFileInfo(url.toLocalFile()).canonicalFilePath();
      if (!dossierPermis.isEmpty() && !c.isEmpty() && c.startsWith(dossierPermis)) return;
      info.block(true);
      return;
    }
    if (contenu == PageWeb::Contenu::Web &&
        (schema == QLatin1String("http") || schema == QLatin1String("https")))
      return;
    info.block(true);
  }
};

// The page a link opening a new window (target=_blank) asks for: it loads nothing and
// reports the address the link leads to, as a click that leaves the page, then goes away.
class PageWebFenetre : public QWebEnginePage {
 public:
  PageWebFenetre(PageWeb *vue, QObject *parent) : QWebEnginePage(parent), m_vue(vue) {}

 protected:
  bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override {
    if (!m_signale && m_vue) {
      m_signale = true;
      emit m_vue->LienExterieur(url);
    }
    deleteLater();
    return false;
  }

 private:
  QPointer<PageWeb> m_vue;
  bool m_signale = false;
};

class PageWebPage : public QWebEnginePage {
 public:
  PageWebPage(PageWeb *vue, QObject *parent) : QWebEnginePage(parent), m_vue(vue) {}

 protected:
  bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool principal) override {
    const PageWeb::Contenu c = m_vue->contenu();
    const bool web =
        url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    // Generated pages: reported by the bridge. Web pages: sent, never reported.
    if (type == NavigationTypeFormSubmitted) return c == PageWeb::Contenu::Web && web;
    if (type == NavigationTypeBackForward && c == PageWeb::Contenu::Web) return web;
    const bool memeDocument =
        url.adjusted(QUrl::RemoveFragment) == this->url().adjusted(QUrl::RemoveFragment);
    if (type == NavigationTypeLinkClicked) {
      if (memeDocument && url.hasFragment() && c == PageWeb::Contenu::Programme)
        return true;                  // the bridge reports it
      if (memeDocument) return true;  // outside content: scrolls, never acted on
      if (c == PageWeb::Contenu::Web && principal && web) return true;
      emit m_vue->LienExterieur(url);
      return false;
    }
    if (c != PageWeb::Contenu::Programme && principal && type != NavigationTypeTyped &&
        type != NavigationTypeReload && !memeDocument)
      return c == PageWeb::Contenu::Web && type == NavigationTypeRedirect;
    return true;
  }

  QWebEnginePage *createWindow(WebWindowType) override { return new PageWebFenetre(m_vue, m_vue); }

  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                const QString &) override {}

 private:
  PageWeb *m_vue;
};

PageWeb::PageWeb(QWidget *parent) : QWidget(parent) {
  qRegisterMetaType<PageWeb::Champs>();
  auto *disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  m_vue = new QWebEngineView(this);
  disposition->addWidget(m_vue);
  connect(m_vue, &QWebEngineView::printFinished, this, [this](bool ok) { emit Imprime(ok); });
  // Shown before any page: made then, so the view draws as a blank page does.
  m_vue->installEventFilter(this);
}

QWebEnginePage *PageWeb::page() const {
  if (m_page) return m_page;
  auto *moi = const_cast<PageWeb *>(this);
  m_page = new PageWebPage(moi, m_vue);
  m_vue->setPage(m_page);
  m_page->setUrlRequestInterceptor(new PageWebFiltre(m_page));

  m_pont = new PageWebPont(moi);
  m_canal = new QWebChannel(moi);
  m_canal->registerObject(QStringLiteral("pont"), m_pont);
  m_page->setWebChannel(m_canal, QWebEngineScript::ApplicationWorld);

  connect(m_page, &QWebEnginePage::loadStarted, moi, [moi] {
    moi->m_enChargement = true;
    emit moi->Debut();
  });
  connect(m_page, &QWebEnginePage::loadFinished, moi, [moi](bool ok) {
    moi->m_enChargement = false;
    emit moi->Charge(ok);
  });
  connect(m_page, &QWebEnginePage::pdfPrintingFinished, moi,
          [moi](const QString &fichier, bool ok) {
            if (moi->m_impressionPdf) {
              moi->m_impressionPdf = false;
              emit moi->Imprime(ok);
            } else {
              emit moi->ImprimeEnPdf(fichier, ok);
            }
          });
  moi->preparer(m_contenu);
  return m_page;
}

QWebEngineView *PageWeb::vue() const {
  page();
  return m_vue;
}

bool PageWeb::eventFilter(QObject *objet, QEvent *evenement) {
  if (objet == m_vue && evenement->type() == QEvent::Show && !m_page) page();
  return QWidget::eventFilter(objet, evenement);
}

PageWeb::~PageWeb() {
  // The page must go before the channel and the bridge it calls.
  delete m_vue;
  m_vue = nullptr;
  if (!m_fichierTemporaire.isEmpty()) QFile::remove(m_fichierTemporaire);
}

void PageWeb::preparer(Contenu contenu) {
  m_contenu = contenu;
  const bool programme = contenu == Contenu::Programme;
  QWebEngineSettings *r = page()->settings();
  r->setAttribute(QWebEngineSettings::JavascriptEnabled, programme);
  r->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  r->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
  r->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, programme);
  r->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, programme);
  r->setAttribute(QWebEngineSettings::LocalStorageEnabled, programme);
  r->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  r->setAttribute(QWebEngineSettings::AutoLoadImages, true);
  r->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  r->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
  // The bridge lives only in pages we generate.
  const bool avecPont = !page()->scripts().find(NomScriptPont).isEmpty();
  if (programme != avecPont) {
    if (programme) {
      QWebEngineScript pont;
      pont.setName(NomScriptPont);
      pont.setSourceCode(sourceQWebChannel() + QString::fromUtf8(ScriptPont));
      pont.setInjectionPoint(QWebEngineScript::DocumentCreation);
      pont.setWorldId(QWebEngineScript::ApplicationWorld);
      pont.setRunsOnSubFrames(false);
      page()->scripts().insert(pont);
      QWebEngineScript envoi;
      envoi.setName(NomScriptEnvoi);
      envoi.setSourceCode(QString::fromUtf8(ScriptEnvoi));
      envoi.setInjectionPoint(QWebEngineScript::DocumentCreation);
      envoi.setWorldId(QWebEngineScript::MainWorld);
      envoi.setRunsOnSubFrames(true);
      page()->scripts().insert(envoi);
    } else {
      for (const QString &nom : {NomScriptPont, NomScriptEnvoi})
        for (const QWebEngineScript &s : page()->scripts().find(nom)) page()->scripts().remove(s);
    }
  }
  if (auto *filtre = page()->findChild<PageWebFiltre *>()) {
    filtre->contenu = contenu;
    filtre->dossierPermis.clear();
  }
}

bool PageWeb::AfficherFichier(const QString &chemin, Contenu contenu) {
  preparer(contenu);
  const QFileInfo fi(chemin);
  if (!fi.isFile()) {
    page()->setHtml(QString(), QUrl(QStringLiteral("about:blank")));
    return false;
  }
  if (auto *filtre = page()->findChild<PageWebFiltre *>())
    filtre->dossierPermis = dossierCanonique(fi.absoluteFilePath());
  page()->load(QUrl::fromLocalFile(fi.absoluteFilePath()));
  return true;
}

void PageWeb::AfficherTexte(const QString &html, Contenu contenu, const QUrl &base) {
  preparer(contenu);
  if (contenu != Contenu::Programme) {
    // Outside content reads local files only from the folder it was given.
    if (auto *filtre = page()->findChild<PageWebFiltre *>(); filtre && base.isLocalFile())
      filtre->dossierPermis = dossierCanonique(base.toLocalFile());
    if (html.size() < TailleMaxHtml) {
      page()->setHtml(html, base.isLocalFile() ? base : QUrl());
      return;
    }
  }
  QUrl adresseBase = base;
  if (adresseBase.isEmpty())
    adresseBase = QUrl::fromLocalFile(Plateforme::DossierTemp() + QStringLiteral("/"));
  if (html.size() < TailleMaxHtml) {
    page()->setHtml(html, adresseBase);
    return;
  }
  if (m_fichierTemporaire.isEmpty())
    m_fichierTemporaire =
        QDir(Plateforme::DossierTemp())
            .filePath(
                QStringLiteral("PageWeb-%1.html").arg(reinterpret_cast<quintptr>(this), 0, 16));
  QSaveFile f(m_fichierTemporaire);
  if (f.open(QIODevice::WriteOnly)) {
    f.write(html.toUtf8());
    f.commit();
  }
  if (auto *filtre = page()->findChild<PageWebFiltre *>())
    filtre->dossierPermis = dossierCanonique(m_fichierTemporaire);
  page()->load(QUrl::fromLocalFile(m_fichierTemporaire));
}

void PageWeb::AfficherAdresse(const QUrl &adresse, Contenu contenu) {
  preparer(contenu);
  if (adresse.isLocalFile()) {
    AfficherFichier(adresse.toLocalFile(), contenu);
    return;
  }
  page()->load(adresse);
}

void PageWeb::AfficherAdresse(const QUrl &adresse,
                              const QList<QPair<QByteArray, QByteArray>> &entetes) {
  preparer(Contenu::Web);
  QWebEngineHttpRequest requete(adresse);
  for (const auto &e : entetes) requete.setHeader(e.first, e.second);
  page()->load(requete);
}

void PageWeb::Precedent() {
  page()->triggerAction(QWebEnginePage::Back);
}

void PageWeb::Suivant() {
  page()->triggerAction(QWebEnginePage::Forward);
}

void PageWeb::Vider() {
  preparer(Contenu::Programme);
  page()->setHtml(QString(), QUrl(QStringLiteral("about:blank")));
}

QUrl PageWeb::Adresse() const {
  // No page yet: nothing was shown, as a new page's empty address says.
  return m_page ? m_page->url() : QUrl();
}

void PageWeb::LireTexte(const std::function<void(const QString &)> &resultat) const {
  page()->toPlainText([resultat](const QString &t) { resultat(t); });
}

void PageWeb::LireHtml(const std::function<void(const QString &)> &resultat) const {
  page()->toHtml([resultat](const QString &t) { resultat(t); });
}

void PageWeb::ExecuterScript(const QString &script) {
  if (m_contenu != Contenu::Programme) return;
  page()->runJavaScript(script, QWebEngineScript::MainWorld);
}

void PageWeb::EnregistrerPdf(const QString &fichier) {
  page()->printToPdf(fichier);
}

void PageWeb::Imprimer(QPrinter *imprimante) {
  // A PDF printer gets the engine's own PDF, which keeps the text searchable.
  if (imprimante->outputFormat() == QPrinter::PdfFormat &&
      !imprimante->outputFileName().isEmpty()) {
    m_impressionPdf = true;
    page()->printToPdf(imprimante->outputFileName(), imprimante->pageLayout());
    return;
  }
  vue()->print(imprimante);
}

namespace {

QString fichierReglagesImpression() {
  return QDir(Plateforme::DossierTamsrowV5()).filePath(QStringLiteral("Impression.ini"));
}

QString cleDernierPdf() {
  return QStringLiteral("DernierPdf/") + Plateforme::NomUtilisateur();
}

}  // namespace

QString PageWeb::DernierFichierPdf() {
  return QSettings(fichierReglagesImpression(), QSettings::IniFormat)
      .value(cleDernierPdf())
      .toString();
}

void PageWeb::RetenirFichierPdf(const QString &fichier) {
  QSettings r(fichierReglagesImpression(), QSettings::IniFormat);
  r.setValue(cleDernierPdf(), fichier);
}

bool PageWeb::ApercuAvantImpression() {
  // The preview draws every page before it shows (seconds for a long report): the busy
  // pointer meanwhile, and a second click opens no second preview.
  TravailLong travail(QStringLiteral("ApercuAvantImpression"));
  if (travail.refuse()) return false;
  QPrinter imprimante(QPrinter::HighResolution);
  // The last print went to a PDF file: this one proposes that file, in its folder.
  const QString dernier = DernierFichierPdf();
  if (!dernier.isEmpty() && QFileInfo(dernier).absoluteDir().exists())
    imprimante.setOutputFileName(dernier);
  // A page that is not on screen (the print service's) gives the dialog no parent of its own:
  // the dialog stands over the window the user works in.
  QWidget *parent = isVisible() ? window() : QApplication::activeWindow();
  QPrintPreviewDialog apercu(&imprimante, parent);
  connect(&apercu, &QPrintPreviewDialog::paintRequested, this, [this, &travail](QPrinter *p) {
    // Drawn again (a zoom, another paper): the busy pointer for that time too.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QEventLoop boucle;
    bool fini = false;
    // The preview draws pictures of the pages; a print to a PDF file chosen in the dialog gets
    // the engine's own PDF, which keeps the text.
    const bool fichierPdf = p->paintEngine() && p->paintEngine()->type() != QPaintEngine::Picture &&
                            p->outputFormat() == QPrinter::PdfFormat &&
                            !p->outputFileName().isEmpty();
    QMetaObject::Connection lien;
    if (fichierPdf) {
      lien = connect(page(), &QWebEnginePage::pdfPrintingFinished, &boucle, [&] {
        fini = true;
        boucle.quit();
      });
      m_impressionPdf = true;
      page()->printToPdf(p->outputFileName(), p->pageLayout());
    } else {
      lien = connect(m_vue, &QWebEngineView::printFinished, &boucle, [&](bool) {
        fini = true;
        boucle.quit();
      });
      vue()->print(p);
    }
    if (!fini) boucle.exec();
    disconnect(lien);
    QApplication::restoreOverrideCursor();
    travail.finirAttente();
  });
  const bool imprime = apercu.exec() == QDialog::Accepted;
  if (imprime)
    RetenirFichierPdf(imprimante.outputFormat() == QPrinter::PdfFormat ? imprimante.outputFileName()
                                                                       : QString());
  return imprime;
}

void PageWeb::recevoirMarqueur(const QString &marqueur) {
  if (m_contenu != Contenu::Programme) return;
  emit Marqueur(marqueur);
}

void PageWeb::recevoirFormulaire(const QString &methode, const QString &action,
                                 const QVariantList &champs) {
  if (m_contenu != Contenu::Programme) return;
  Champs liste;
  for (const QVariant &c : champs) {
    const QVariantList paire = c.toList();
    if (paire.size() == 2) liste.append({paire.at(0).toString(), paire.at(1).toString()});
  }
  emit Formulaire(methode, action, liste);
}

#include "pageweb.moc"
