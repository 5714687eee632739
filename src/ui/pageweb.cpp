#include "ui/pageweb.h"

#include <dlfcn.h>
#include <time.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QOpenGLContext>
#include <QPaintEngine>
#include <QPluginLoader>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <memory>
#include <thread>

#include "common/journal.h"
#include "common/plateforme.h"
#include "common/travail.h"
#include "ui/pagewebmoteur.h"

QT_BEGIN_NAMESPACE
// Exported by Qt Gui without a public header: what the web engine itself calls when it is
// linked into the program.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace {

// QWebEnginePage::setHtml takes at most 2 MB; larger texts are loaded from a file.
constexpr qsizetype TailleMaxHtml = 1'500'000;

const char *const NomModuleMoteur = "libtamsrow_moteurweb.so";

QString dossierCanonique(const QString &chemin) {
  const QFileInfo fi(chemin);
  const QString c = fi.isDir() ? fi.canonicalFilePath() : fi.canonicalPath();
  return c.isEmpty() ? QString() : c + QLatin1Char('/');
}

QOpenGLContext *pageWeb_contexteCommun = nullptr;
bool pageWeb_contexteEnregistre = false;

void pageWeb_libererContexte() {
  delete pageWeb_contexteCommun;
  pageWeb_contexteCommun = nullptr;
}

// The engine draws through OpenGL contexts that share one made before any of theirs. Linked
// into the program, the engine has it made inside QApplication (the attribute, or its own
// start-up routine): the GL driver's libraries (hundreds of milliseconds with a software
// driver) at every start, pages or not. Loaded later, it finds this one, made before, as it
// would make it itself. Made in the thread that loads the engine when the platform allows it,
// its owner is the interface thread.
void pageWeb_creerContexte() {
  auto *contexte = new QOpenGLContext;
  contexte->setFormat(QSurfaceFormat::defaultFormat());
  contexte->create();
  if (contexte->thread() != QCoreApplication::instance()->thread())
    contexte->moveToThread(QCoreApplication::instance()->thread());
  pageWeb_contexteCommun = contexte;
  qt_gl_set_global_share_context(contexte);
}

// In the interface thread, before the engine's libraries load (their static start looks for
// the context) and after the loading thread ended. Pages drawn by the processor need it too:
// the engine reads its format as it starts.
void pageWeb_preparerOpenGL() {
  if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return;
  if (!pageWeb_contexteCommun) {
    // The program's own start made one (a test linking the engine).
    if (QOpenGLContext::globalShareContext()) return;
    pageWeb_creerContexte();
  }
  if (pageWeb_contexteEnregistre) return;
  pageWeb_contexteEnregistre = true;
  qAddPostRoutine(pageWeb_libererContexte);
  // Widgets that draw with OpenGL look at the attribute to share with it.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// The plugin sits beside this library, in the build as installed.
QString pageWeb_dossierModule() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void *>(&pageWeb_dossierModule), &info) && info.dli_fname)
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
  return QCoreApplication::applicationDirPath();
}

// The engine's loading, once per run. A first page does it all at once; PageWeb::PreparerMoteur
// does it ahead: a thread of its own makes the shared OpenGL context (the GL driver's libraries)
// and loads the plugin with the engine's libraries (hundreds of thousands of relocations and
// the engine's static start, which finds that context made); then the interface thread makes
// the plugin's factory once its event loop has nothing left to do, and starts the engine at an
// idle moment after a pause of the user's (kCalmeMs in which the interface thread worked less
// than a tenth of the time), not in the instant between two of his clicks: the start costs the
// interface thread about 100 ms, and the helper processes it starts make every page of memory
// the program writes next fault once. A page asked in between waits for the thread under way
// and does the rest itself.
struct ChargementMoteur {
  QPluginLoader *chargeur = nullptr;  // until the factory is made
  std::thread fil;                    // loads the libraries; only the interface thread joins it
  bool essaye = false;                // the factory asked: `fabrique` is final
  FabriqueMoteurPageWeb *fabrique = nullptr;
  bool preparation = false;  // PreparerMoteur asked
  bool demarre = false;      // the engine started (its profile made, by a page or ahead)
};

ChargementMoteur &pageWeb_chargement() {
  static ChargementMoteur c;
  return c;
}

void pageWeb_attendreFil() {
  ChargementMoteur &c = pageWeb_chargement();
  if (c.fil.joinable()) c.fil.join();
}

QPluginLoader *pageWeb_chargeur() {
  ChargementMoteur &c = pageWeb_chargement();
  if (!c.chargeur)
    c.chargeur =
        new QPluginLoader(QDir(pageWeb_dossierModule()).filePath(QLatin1String(NomModuleMoteur)));
  return c.chargeur;
}

FabriqueMoteurPageWeb *pageWeb_fabrique() {
  ChargementMoteur &c = pageWeb_chargement();
  if (c.essaye) return c.fabrique;
  c.essaye = true;
  // A load already under way in the thread is waited for, never made twice.
  pageWeb_attendreFil();
  pageWeb_preparerOpenGL();
  QPluginLoader *chargeur = pageWeb_chargeur();
  c.fabrique = qobject_cast<FabriqueMoteurPageWeb *>(chargeur->instance());
  if (!c.fabrique)
    Systeme::LogError(QStringLiteral("PageWeb"), 0,
                      QStringLiteral("Le moteur des pages web ne se charge pas : %1")
                          .arg(chargeur->errorString()));
  delete chargeur;
  c.chargeur = nullptr;
  return c.fabrique;
}

// Runs `etape` once the interface thread's event loop is idle: after the events waiting, as it
// would go to sleep.
void pageWeb_auRepos(void (*etape)()) {
  auto *repartiteur = QAbstractEventDispatcher::instance(qApp->thread());
  if (!repartiteur) return;
  auto lien = std::make_shared<QMetaObject::Connection>();
  *lien =
      QObject::connect(repartiteur, &QAbstractEventDispatcher::aboutToBlock, qApp, [lien, etape] {
        QObject::disconnect(*lien);
        QTimer::singleShot(0, qApp, etape);
      });
}

// The engine starts after a pause of the user's: kCalmeMs in which the interface thread worked
// at most a tenth of the time.
constexpr qint64 kCalmeMs = 400;

// Processor time of the calling thread (nanoseconds).
qint64 pageWeb_processeurNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Runs `etape` at the first idle moment of the interface thread after a pause of the user's:
// a span of kCalmeMs in which that thread worked less than a tenth of it.
void pageWeb_auCalme(void (*etape)()) {
  auto *minuterie = new QTimer(qApp);
  minuterie->setTimerType(Qt::PreciseTimer);
  auto avant = std::make_shared<qint64>(pageWeb_processeurNs());
  QObject::connect(minuterie, &QTimer::timeout, minuterie, [minuterie, avant, etape] {
    const qint64 maintenant = pageWeb_processeurNs();
    const qint64 travail = maintenant - *avant;
    *avant = maintenant;
    if (travail > kCalmeMs * 1000000 / 10) return;
    minuterie->stop();
    minuterie->deleteLater();
    pageWeb_auRepos(etape);
  });
  minuterie->start(int(kCalmeMs));
}

void pageWeb_etapeDemarrage() {
  ChargementMoteur &c = pageWeb_chargement();
  if (c.demarre || !c.fabrique) return;
  c.fabrique->Demarrer();
  c.demarre = true;
}

void pageWeb_etapeFabrique() {
  if (pageWeb_fabrique()) pageWeb_auCalme(pageWeb_etapeDemarrage);
}

void pageWeb_etapeBibliotheques();

// Where OpenGL may not be used outside the interface thread, the context is made there.
void pageWeb_etapeContexte() {
  pageWeb_attendreFil();
  if (pageWeb_chargement().essaye) return;
  pageWeb_preparerOpenGL();
  pageWeb_auRepos(pageWeb_etapeBibliotheques);
}

void pageWeb_etapeBibliotheques() {
  ChargementMoteur &c = pageWeb_chargement();
  // A page came first: it did the rest.
  if (c.essaye) return;
  pageWeb_attendreFil();
  // The context comes before the libraries: their static start looks for it and, not finding
  // it, would make it in the loading thread, which it refuses. Finding whether the platform
  // lets another thread make it loads the GL driver: the thread asks too.
  const bool contexteFait = QOpenGLContext::globalShareContext() != nullptr;
  QPluginLoader *chargeur = pageWeb_chargeur();
  c.fil = std::thread([chargeur, contexteFait] {
    if (!contexteFait) {
      if (!QOpenGLContext::supportsThreadedOpenGL()) {
        QMetaObject::invokeMethod(
            qApp, [] { pageWeb_auRepos(pageWeb_etapeContexte); }, Qt::QueuedConnection);
        return;
      }
      pageWeb_creerContexte();
    }
    // Only loads (the factory is made by the interface thread): a failure is told then.
    chargeur->load();
    QMetaObject::invokeMethod(
        qApp, [] { pageWeb_auRepos(pageWeb_etapeFabrique); }, Qt::QueuedConnection);
  });
  // The program may end while the thread loads: it waits for it.
  static bool attenteEnregistree = false;
  if (!attenteEnregistree) qAddPostRoutine(pageWeb_attendreFil);
  attenteEnregistree = true;
}

}  // namespace

void PageWeb::PreparerMoteur() {
  ChargementMoteur &c = pageWeb_chargement();
  if (c.preparation || c.essaye || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
    return;
  c.preparation = true;
  pageWeb_auRepos(pageWeb_etapeBibliotheques);
}

void PageWeb::ChoisirRendu() {
  for (const char *nom : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"})
    if (qEnvironmentVariableIsSet(nom)) return;
  qputenv("QT_QUICK_BACKEND", "software");
}

bool PageWeb::MoteurPret() {
  const ChargementMoteur &c = pageWeb_chargement();
  return c.fabrique && c.demarre;
}

PageWeb::PageWeb(QWidget *parent) : QWidget(parent) {
  qRegisterMetaType<PageWeb::Champs>();
  auto *disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
}

bool PageWeb::MoteurIndisponible() {
  return pageWeb_chargement().essaye && !pageWeb_fabrique();
}

MoteurPageWeb *PageWeb::moteur() const {
  if (m_moteur || m_sansMoteur) return m_moteur;
  auto *moi = const_cast<PageWeb *>(this);
  auto *disposition = static_cast<QBoxLayout *>(moi->layout());
  FabriqueMoteurPageWeb *fabrique = pageWeb_fabrique();
  if (!fabrique) {
    m_sansMoteur = true;
    auto *avis = new QLabel(QStringLiteral("Les pages ne peuvent pas s’afficher : le module des "
                                           "pages web (%1) manque ou ne se charge pas.")
                                .arg(QLatin1String(NomModuleMoteur)),
                            moi);
    avis->setObjectName(QStringLiteral("MoteurIndisponible"));
    avis->setWordWrap(true);
    avis->setAlignment(Qt::AlignCenter);
    disposition->insertWidget(0, avis, 1);
    avis->show();
    return nullptr;
  }
  m_moteur = fabrique->Creer(moi);
  // The page's view starts the engine, if its preparation had not yet.
  pageWeb_chargement().demarre = true;
  QWidget *vue = m_moteur->widget();
  if (m_refuserDepots) vue->setAcceptDrops(false);
  if (m_hauteurVue >= 0) vue->setFixedHeight(m_hauteurVue);
  // First in the layout: a screen may have put widgets of its own below the page.
  disposition->insertWidget(0, vue);
  vue->show();
  m_moteur->preparer(m_contenu);
  return m_moteur;
}

QWebEngineView *PageWeb::vue() const {
  MoteurPageWeb *m = moteur();
  return m ? m->vue() : nullptr;
}

bool PageWeb::event(QEvent *evenement) {
  // Shown before any page: the engine comes then, so the view draws as a blank page does.
  if (evenement->type() == QEvent::Show && !m_moteur && !m_sansMoteur) moteur();
  return QWidget::event(evenement);
}

PageWeb::~PageWeb() {
  // The engine's page goes before this widget's signals do.
  delete m_moteur;
  m_moteur = nullptr;
  if (!m_fichierTemporaire.isEmpty()) QFile::remove(m_fichierTemporaire);
}

void PageWeb::preparer(Contenu contenu) {
  m_contenu = contenu;
  if (MoteurPageWeb *m = moteur()) m->preparer(contenu);
}

namespace {

// Without the engine, a load ends at once, failed, as the engine says of a page it cannot show.
void pageWeb_echecChargement(PageWeb *page) {
  QTimer::singleShot(0, page, [page] { emit page->Charge(false); });
}

}  // namespace

bool PageWeb::AfficherFichier(const QString &chemin, Contenu contenu) {
  preparer(contenu);
  MoteurPageWeb *m = moteur();
  const QFileInfo fi(chemin);
  if (!m) {
    pageWeb_echecChargement(this);
    return fi.isFile();
  }
  if (!fi.isFile()) {
    m->afficherHtml(QString(), QUrl(QStringLiteral("about:blank")));
    return false;
  }
  m->permettreDossier(dossierCanonique(fi.absoluteFilePath()));
  m->charger(QUrl::fromLocalFile(fi.absoluteFilePath()));
  return true;
}

void PageWeb::AfficherTexte(const QString &html, Contenu contenu, const QUrl &base) {
  m_texteDemande = html;
  preparer(contenu);
  MoteurPageWeb *m = moteur();
  if (!m) {
    pageWeb_echecChargement(this);
    return;
  }
  if (contenu != Contenu::Programme) {
    // Outside content reads local files only from the folder it was given.
    if (base.isLocalFile()) m->permettreDossier(dossierCanonique(base.toLocalFile()));
    if (html.size() < TailleMaxHtml) {
      m->afficherHtml(html, base.isLocalFile() ? base : QUrl());
      return;
    }
  }
  QUrl adresseBase = base;
  if (adresseBase.isEmpty())
    adresseBase = QUrl::fromLocalFile(Plateforme::DossierTemp() + QStringLiteral("/"));
  if (html.size() < TailleMaxHtml) {
    m->afficherHtml(html, adresseBase);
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
  m->permettreDossier(dossierCanonique(m_fichierTemporaire));
  m->charger(QUrl::fromLocalFile(m_fichierTemporaire));
}

void PageWeb::AfficherAdresse(const QUrl &adresse, Contenu contenu) {
  preparer(contenu);
  if (adresse.isLocalFile()) {
    AfficherFichier(adresse.toLocalFile(), contenu);
    return;
  }
  if (MoteurPageWeb *m = moteur())
    m->charger(adresse);
  else
    pageWeb_echecChargement(this);
}

void PageWeb::AfficherAdresse(const QUrl &adresse,
                              const QList<QPair<QByteArray, QByteArray>> &entetes) {
  preparer(Contenu::Web);
  if (MoteurPageWeb *m = moteur())
    m->charger(adresse, entetes);
  else
    pageWeb_echecChargement(this);
}

void PageWeb::Precedent() {
  if (MoteurPageWeb *m = moteur()) m->agir(MoteurPageWeb::Action::Precedent);
}

void PageWeb::Suivant() {
  if (MoteurPageWeb *m = moteur()) m->agir(MoteurPageWeb::Action::Suivant);
}

void PageWeb::Copier() {
  if (MoteurPageWeb *m = moteur()) m->agir(MoteurPageWeb::Action::Copier);
}

void PageWeb::Coller() {
  if (MoteurPageWeb *m = moteur()) m->agir(MoteurPageWeb::Action::Coller);
}

void PageWeb::RefuserDepots() {
  m_refuserDepots = true;
  setAcceptDrops(false);
  if (m_moteur) m_moteur->widget()->setAcceptDrops(false);
}

void PageWeb::FixerHauteurVue(int hauteur) {
  m_hauteurVue = hauteur;
  if (!m_moteur) return;
  QWidget *vue = m_moteur->widget();
  if (hauteur >= 0) {
    vue->setFixedHeight(hauteur);
  } else {
    vue->setMinimumHeight(0);
    vue->setMaximumHeight(QWIDGETSIZE_MAX);
  }
}

void PageWeb::Vider() {
  // No engine yet: nothing was ever shown.
  if (!m_moteur) {
    m_contenu = Contenu::Programme;
    return;
  }
  preparer(Contenu::Programme);
  m_moteur->afficherHtml(QString(), QUrl(QStringLiteral("about:blank")));
}

QUrl PageWeb::Adresse() const {
  // No engine yet: nothing was shown, as a new page's empty address says.
  return m_moteur ? m_moteur->adresse() : QUrl();
}

void PageWeb::LireTexte(const std::function<void(const QString &)> &resultat) const {
  if (MoteurPageWeb *m = moteur())
    m->lireTexte(resultat);
  else
    QTimer::singleShot(0, this, [resultat] { resultat(QString()); });
}

void PageWeb::LireHtml(const std::function<void(const QString &)> &resultat) const {
  if (MoteurPageWeb *m = moteur())
    m->lireHtml(resultat);
  else
    QTimer::singleShot(0, this, [resultat] { resultat(QString()); });
}

void PageWeb::ExecuterScript(const QString &script) {
  if (m_contenu != Contenu::Programme) return;
  if (MoteurPageWeb *m = moteur()) m->executerScript(script, {});
}

void PageWeb::ExecuterScript(const QString &script,
                             const std::function<void(const QVariant &)> &resultat) {
  MoteurPageWeb *m = m_contenu == Contenu::Programme ? moteur() : nullptr;
  if (!m) {
    QTimer::singleShot(0, this, [resultat] { resultat(QVariant()); });
    return;
  }
  m->executerScript(script, resultat);
}

QPageLayout PageWeb::MiseEnPage() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                     QPageLayout::Millimeter);
}

void PageWeb::EnregistrerPdf(const QString &fichier) {
  MoteurPageWeb *m = moteur();
  QPointer<PageWeb> moi(this);
  const auto fini = [moi, fichier](bool ok) {
    if (moi) emit moi->ImprimeEnPdf(fichier, ok);
  };
  if (!m) {
    QTimer::singleShot(0, this, [fini] { fini(false); });
    return;
  }
  m->imprimerPdf(fichier, MiseEnPage(), fini);
}

void PageWeb::Imprimer(QPrinter *imprimante) {
  MoteurPageWeb *m = moteur();
  imprimante->setPageLayout(MiseEnPage());
  QPointer<PageWeb> moi(this);
  const auto fini = [moi](bool ok) {
    if (moi) emit moi->Imprime(ok);
  };
  if (!m) {
    QTimer::singleShot(0, this, [fini] { fini(false); });
    return;
  }
  // A PDF printer gets the engine's own PDF, which keeps the text searchable.
  if (imprimante->outputFormat() == QPrinter::PdfFormat &&
      !imprimante->outputFileName().isEmpty()) {
    m->imprimerPdf(imprimante->outputFileName(), imprimante->pageLayout(), fini);
    return;
  }
  m->imprimer(imprimante, fini);
}

namespace {

QString fichierReglagesImpression() {
  return QDir(Plateforme::DossierTamsrowV5()).filePath(QStringLiteral("Impression.ini"));
}

// The preview opens wide enough for its whole tool bar ("Imprimer" is its last button: a
// narrower bar folds its last buttons behind a "»"), and as large as the free part of the
// screen allows for the pages.
void dimensionnerApercu(QPrintPreviewDialog &apercu) {
  const QWidget *parent = apercu.parentWidget();
  const QScreen *ecran =
      parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
  if (!ecran) return;
  const QRect libre = ecran->availableGeometry();
  apercu.ensurePolished();
  int barre = 0;
  for (const QToolBar *b : apercu.findChildren<QToolBar *>())
    barre = std::max(barre, b->sizeHint().width());
  const QMargins marges = apercu.layout() ? apercu.layout()->contentsMargins() : QMargins();
  // The window frame the window manager adds.
  const int cadre = 16;
  const int largeurBarre = barre + marges.left() + marges.right();
  apercu.setMinimumWidth(std::min(largeurBarre, libre.width() - cadre));
  const int largeur =
      std::min(std::max(largeurBarre, libre.width() * 3 / 4), libre.width() - cadre);
  const int hauteur = libre.height() * 9 / 10;
  apercu.resize(largeur, hauteur);
  apercu.move(libre.left() + (libre.width() - largeur) / 2,
              libre.top() + (libre.height() - hauteur) / 2);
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
  imprimante.setPageLayout(MiseEnPage());
  // The last print went to a PDF file: this one proposes that file, in its folder.
  const QString dernier = DernierFichierPdf();
  if (!dernier.isEmpty() && QFileInfo(dernier).absoluteDir().exists())
    imprimante.setOutputFileName(dernier);
  // A page that is not on screen (the print service's) gives the dialog no parent of its own:
  // the dialog stands over the window the user works in.
  QWidget *parent = isVisible() ? window() : QApplication::activeWindow();
  QPrintPreviewDialog apercu(&imprimante, parent);
  dimensionnerApercu(apercu);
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
    QPointer<PageWeb> moi(this);
    const auto fin = [moi, &fini, &boucle](bool ok) {
      fini = true;
      boucle.quit();
      if (moi) emit moi->Imprime(ok);
    };
    MoteurPageWeb *m = moteur();
    if (!m)
      fini = true;
    else if (fichierPdf)
      m->imprimerPdf(p->outputFileName(), p->pageLayout(), fin);
    else
      m->imprimer(p, fin);
    if (!fini) boucle.exec();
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
