// The web engine behind PageWeb (see ui/pagewebmoteur.h): the only code of the program that
// links Qt WebEngine, built as a plugin loaded with the first page.
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QTimer>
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
#include <algorithm>
#include <deque>
#include <utility>

#include "ui/impressionpdf.h"
#include "ui/pageweb.h"
#include "ui/pagewebmoteur.h"

namespace {

// These names are the keys by which preparer finds out whether the scripts are installed, and by
// which it removes them.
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

// Reads Qt's own channel script from the resources, or gives an empty text when it cannot be
// opened. preparer puts it in front of ScriptPont, which constructs a QWebChannel as soon as it
// runs.
QString sourceQWebChannel() {
  QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

}  // namespace

// The object the page's bridge script calls.
class PageWebPont : public QObject {
  Q_OBJECT
 public:
  explicit PageWebPont(PageWeb *page) : QObject(page), m_page(page) {}
 public slots:
  // QWebChannel exposes public slots to the script, which calls these two by name: a slot renamed
  // here must be renamed in ScriptPont too. The script has already taken off the '#' and decoded
  // the text.
  void marqueur(const QString &m) { m_page->recevoirMarqueur(m); }
  // Each entry of champs is itself a list of two, name then value, in the order of the form's
  // elements: a text field "q" holding "abc" arrives as [["q", "abc"]]. A multiple choice gives
  // one entry for each selected option.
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
  // Set by preparer; with this starting value interceptRequest lets everything through.
  PageWeb::Contenu contenu = PageWeb::Contenu::Programme;
  QString dossierPermis;  // canonical, ends with '/'; empty: no file at all

  // Called for the page's requests, its images and frames included, so it also covers what
  // acceptNavigationRequest is not asked about. A request passes by returning early; whatever
  // reaches the end is blocked, so an unlisted scheme is refused.
  void interceptRequest(QWebEngineUrlRequestInfo &info) override {
    if (contenu == PageWeb::Contenu::Programme) return;
    const QUrl url = info.requestUrl();
    const QString schema = url.scheme().toLower();
    if (schema == QLatin1String("data") || schema == QLatin1String("blob") ||
        schema == QLatin1String("about") || schema == QLatin1String("qrc"))
      return;
    if (schema == QLatin1String("file")) {
      // The canonical path has its ".." and symbolic links resolved, so a link inside the folder
      // that leads out of it does not match. It is empty for a file that does not exist, which is
      // then blocked.
      const QString c = QFileInfo(url.toLocalFile()).canonicalFilePath();
      // The final '/' of the folder matters: "/tmp/a/" admits "/tmp/a/x.png" but not
      // "/tmp/ab/x.png".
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
  // The navigation is always refused: the address is all that is wanted from this page.
  bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override {
    // deleteLater leaves the page alive until the event loop runs, so a second request may still
    // come; the flag keeps the link from being reported twice.
    if (!m_signale && m_vue) {
      m_signale = true;
      emit m_vue->LienExterieur(url);
    }
    // The engine is still inside this call on the page, so the page cannot be deleted on the spot.
    deleteLater();
    return false;
  }

 private:
  QPointer<PageWeb> m_vue;
  bool m_signale = false;
};

// Decides which navigations the view may make, from the kind of content shown and the way the
// navigation began. A refused link is handed to the host through LienExterieur; other refusals are
// silent.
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
    // History in a web page moves only between http and https addresses.
    if (type == NavigationTypeBackForward && c == PageWeb::Contenu::Web) return web;
    // Compared without fragments: from "a.html", a link to "a.html#x" stays in the same document,
    // while "b.html#x" does not.
    const bool memeDocument =
        url.adjusted(QUrl::RemoveFragment) == this->url().adjusted(QUrl::RemoveFragment);
    if (type == NavigationTypeLinkClicked) {
      if (memeDocument && url.hasFragment() && c == PageWeb::Contenu::Programme)
        return true;                  // the bridge reports it
      if (memeDocument) return true;  // outside content: scrolls, never acted on
      // A web link in the main frame is followed in place. Links inside a frame, links to other
      // schemes and links leaving a generated page or a mail are reported instead and not loaded.
      if (c == PageWeb::Contenu::Web && principal && web) return true;
      emit m_vue->LienExterieur(url);
      return false;
    }
    // What is left for outside content is a main-frame move that nobody clicked or typed, such as
    // one the page starts itself. Only a redirect of a web page goes through, for example from
    // http to https. Moves inside frames reach the final return and stay subject to PageWebFiltre.
    if (c != PageWeb::Contenu::Programme && principal && type != NavigationTypeTyped &&
        type != NavigationTypeReload && !memeDocument)
      return c == PageWeb::Contenu::Web && type == NavigationTypeRedirect;
    return true;
  }

  // The engine loads the new window's address into the page returned here, whose
  // acceptNavigationRequest catches it. The host is its parent, so a window that never navigates
  // still goes with the host.
  QWebEnginePage *createWindow(WebWindowType) override { return new PageWebFenetre(m_vue, m_vue); }

  // Console messages of the pages are dropped.
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                const QString &) override {}

 private:
  PageWeb *m_vue;
};

// One page's engine: the view, its page, the bridge the page's script calls and the filter of
// its requests.
class MoteurWeb : public QObject, public MoteurPageWeb {
 public:
  // The host owns this object and the view, the view owns the page and the page owns the filter.
  // The destructor relies on that chain.
  explicit MoteurWeb(PageWeb *hote) : QObject(hote) {
    m_vue = new QWebEngineView(hote);
    m_page = new PageWebPage(hote, m_vue);
    m_vue->setPage(m_page);
    m_filtre = new PageWebFiltre(m_page);
    m_page->setUrlRequestInterceptor(m_filtre);

    m_pont = new PageWebPont(hote);
    m_canal = new QWebChannel(this);
    // The script looks the object up as canal.objects.pont, so the name must stay the same on both
    // sides.
    m_canal->registerObject(QStringLiteral("pont"), m_pont);
    // The channel's transport exists only in the world named here, which must be the one preparer
    // gives the bridge script.
    m_page->setWebChannel(m_canal, QWebEngineScript::ApplicationWorld);

    connect(m_page, &QWebEnginePage::loadStarted, hote, [hote] {
      // The flag changes before the signal goes out, so a slot that asks the host sees the new
      // state.
      hote->m_enChargement = true;
      emit hote->Debut();
    });
    connect(m_page, &QWebEnginePage::loadFinished, hote, [hote](bool ok) {
      hote->m_enChargement = false;
      emit hote->Charge(ok);
    });
    connect(m_page, &QWebEnginePage::urlChanged, hote, &PageWeb::AdresseChangee);
    // Each end goes to the request of its file: the engine fails a second request at once,
    // before the first ends.
    connect(m_page, &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString &fichier, bool ok) {
              // Ends of printing to a file only: imprimer gets its PDF through a callback and has
              // its own queue.
              if (m_pdfEnCours.empty()) return;
              auto it = std::find_if(m_pdfEnCours.begin(), m_pdfEnCours.end(),
                                     [&](const auto &e) { return e.first == fichier; });
              // A file name the queue does not hold is taken as the end of the oldest request, so
              // that no caller waits for ever.
              if (it == m_pdfEnCours.end()) it = m_pdfEnCours.begin();
              // Copied and taken out of the queue before the call, since the callback may start
              // another print and so change the queue.
              const auto fini = it->second;
              m_pdfEnCours.erase(it);
              if (fini) fini(ok);
            });
  }

  ~MoteurWeb() override {
    // The page must go before the channel and the bridge it calls.
    delete m_vue;
    // Deleting the view has taken the page and the filter with it. The bridge belongs to the host,
    // so it is deleted by hand, or it would stay until the host itself goes; the channel follows
    // as a child of this object.
    delete m_pont;
  }

  QWebEngineView *vue() override { return m_vue; }
  QWidget *widget() override { return m_vue; }

  // Sets the page up for one kind of content, and must come before the load: the scripts are
  // injected when a document is created, and the filter judges requests by the kind set here.
  void preparer(PageWeb::Contenu contenu) override {
    const bool programme = contenu == PageWeb::Contenu::Programme;
    QWebEngineSettings *r = m_page->settings();
    // Generated pages alone run scripts, keep local storage and may reach files and remote
    // addresses; the settings below that do not depend on the kind hold for all pages.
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
    const bool avecPont = !m_page->scripts().find(NomScriptPont).isEmpty();
    // Scripts stay in the collection from one load to the next, so they are touched only when the
    // kind changes. Two generated pages in a row: the second call finds the bridge and inserts
    // nothing, where a blind insert would add a second copy.
    if (programme != avecPont) {
      if (programme) {
        QWebEngineScript pont;
        pont.setName(NomScriptPont);
        pont.setSourceCode(sourceQWebChannel() + QString::fromUtf8(ScriptPont));
        // Injected before the page's own scripts run, so the listeners are in place for whatever
        // those scripts do.
        pont.setInjectionPoint(QWebEngineScript::DocumentCreation);
        pont.setWorldId(QWebEngineScript::ApplicationWorld);
        pont.setRunsOnSubFrames(false);
        m_page->scripts().insert(pont);
        QWebEngineScript envoi;
        envoi.setName(NomScriptEnvoi);
        envoi.setSourceCode(QString::fromUtf8(ScriptEnvoi));
        envoi.setInjectionPoint(QWebEngineScript::DocumentCreation);
        // Each world has its own view of the prototypes: replacing submit in the bridge's world
        // would leave the page's calls to form.submit() unchanged. The event it raises crosses
        // over, because both worlds share the document.
        envoi.setWorldId(QWebEngineScript::MainWorld);
        envoi.setRunsOnSubFrames(true);
        m_page->scripts().insert(envoi);
      } else {
        // find returns a list of copies, so removing from the collection does not disturb the
        // loop.
        for (const QString &nom : {NomScriptPont, NomScriptEnvoi})
          for (const QWebEngineScript &s : m_page->scripts().find(nom)) m_page->scripts().remove(s);
      }
    }
    m_filtre->contenu = contenu;
    // A folder allowed for the previous content does not carry over to the next. permettreDossier
    // must therefore be called after this method, not before.
    m_filtre->dossierPermis.clear();
  }

  // The folder is compared as it is given: the caller passes it canonical and ending with '/'.
  void permettreDossier(const QString &dossier) override { m_filtre->dossierPermis = dossier; }

  void afficherHtml(const QString &html, const QUrl &base) override { m_page->setHtml(html, base); }

  // The headers go with this one request; links followed later from the page do not carry them.
  void charger(const QUrl &adresse, const QList<QPair<QByteArray, QByteArray>> &entetes) override {
    if (entetes.isEmpty()) {
      m_page->load(adresse);
      return;
    }
    QWebEngineHttpRequest requete(adresse);
    for (const auto &e : entetes) requete.setHeader(e.first, e.second);
    m_page->load(requete);
  }

  void agir(Action action) override {
    switch (action) {
      case Action::Precedent:
        m_page->triggerAction(QWebEnginePage::Back);
        break;
      case Action::Suivant:
        m_page->triggerAction(QWebEnginePage::Forward);
        break;
      case Action::Copier:
        // The view takes the keyboard first, so that the action works on the selection or the
        // field in the page.
        m_vue->setFocus();
        m_page->triggerAction(QWebEnginePage::Copy);
        break;
      case Action::Coller:
        m_vue->setFocus();
        m_page->triggerAction(QWebEnginePage::Paste);
        break;
    }
  }

  QUrl adresse() const override { return m_page->url(); }

  // The text comes later, through the callback, after this method has returned. resultat must hold
  // a function, since it is called without a test; the same goes for lireHtml.
  void lireTexte(const std::function<void(const QString &)> &resultat) override {
    m_page->toPlainText([resultat](const QString &t) { resultat(t); });
  }

  void lireHtml(const std::function<void(const QString &)> &resultat) override {
    m_page->toHtml([resultat](const QString &t) { resultat(t); });
  }

  // Runs in the page's own world, so the script sees the page's functions and variables but not
  // the bridge. An empty resultat is allowed here and simply drops the value.
  void executerScript(const QString &script,
                      const std::function<void(const QVariant &)> &resultat) override {
    if (!resultat) {
      m_page->runJavaScript(script, QWebEngineScript::MainWorld);
      return;
    }
    m_page->runJavaScript(script, QWebEngineScript::MainWorld,
                          [resultat](const QVariant &v) { resultat(v); });
  }

  void imprimerPdf(const QString &fichier, const QPageLayout &miseEnPage,
                   const std::function<void(bool)> &pdfFini) override {
    // Queued before the print starts, so that its end finds the entry however soon it is reported.
    m_pdfEnCours.emplace_back(fichier, pdfFini);
    m_page->printToPdf(fichier, miseEnPage);
  }

  void imprimer(QPrinter *imprimante, const std::function<void(bool)> &fini) override {
    // The view refuses a print while one runs and never says so: refused here, said at once.
    if (!m_impressionsEnCours.empty()) {
      // The refusal is given from the event loop, so the caller gets its answer after imprimer has
      // returned, as with a print that runs.
      QTimer::singleShot(0, this, [fini] {
        if (fini) fini(false);
      });
      return;
    }
    // Marks a print as running: the test above refuses another until this entry is removed, so the
    // queue holds at most one.
    m_impressionsEnCours.push_back(fini);
    // The engine's PDF in the printer's set-up, drawn by us sheet by sheet: the view's own print
    // applies the printer's margins a second time (the page shifted, its right side cut).
    QPointer<MoteurWeb> moi(this);
    // The PDF arrives after this method has returned, so the printer must live until fini is
    // called. The guarded pointer covers the case where the engine object has gone in the
    // meantime.
    m_page->printToPdf(
        [moi, imprimante](const QByteArray &pdf) {
          if (!moi || moi->m_impressionsEnCours.empty()) return;
          // The engine hands over an empty PDF when it fails; Dessiner answers false to it, so
          // fini hears of that failure too.
          const bool ok = ImpressionPdf::Dessiner(pdf, imprimante);
          const auto fini = moi->m_impressionsEnCours.front();
          // Removed before the call, so that fini may itself start the next print without being
          // refused.
          moi->m_impressionsEnCours.pop_front();
          if (fini) fini(ok);
        },
        imprimante->pageLayout());
  }

 private:
  QWebEngineView *m_vue = nullptr;
  PageWebPage *m_page = nullptr;
  PageWebFiltre *m_filtre = nullptr;
  QWebChannel *m_canal = nullptr;
  PageWebPont *m_pont = nullptr;
  // Each print's own end, in the order the engine reports them.
  std::deque<std::pair<QString, std::function<void(bool)>>> m_pdfEnCours;
  // Not empty while a print to a printer is under way.
  std::deque<std::function<void(bool)>> m_impressionsEnCours;
};

class FabriqueMoteurWeb : public QObject, public FabriqueMoteurPageWeb {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID TAMSROW_FABRIQUE_MOTEUR_PAGEWEB)
  Q_INTERFACES(FabriqueMoteurPageWeb)
 public:
  // The new engine becomes a child of the page passed in, which deletes it; the caller does not.
  MoteurPageWeb *Creer(PageWeb *page) override { return new MoteurWeb(page); }
  // The first call creates the default profile, so it is ready before any page asks for it.
  void Demarrer() override { QWebEngineProfile::defaultProfile(); }
};

#include "moteurweb.moc"
