#include "ui/pageweb.h"

#include <dlfcn.h>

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
#include <QSettings>
#include <QTimer>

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

void pageWeb_libererContexte() {
  delete pageWeb_contexteCommun;
  pageWeb_contexteCommun = nullptr;
}

// The engine draws through OpenGL contexts that share one made before any of theirs. Linked
// into the program, the engine has it made inside QApplication (the attribute, or its own
// start-up routine): tens of milliseconds and the GL driver's libraries at every start, pages
// or not. Loaded later, it finds this one, made just before, as it would make it itself.
void pageWeb_preparerOpenGL() {
  if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ||
      QOpenGLContext::globalShareContext())
    return;
  pageWeb_contexteCommun = new QOpenGLContext;
  pageWeb_contexteCommun->setFormat(QSurfaceFormat::defaultFormat());
  pageWeb_contexteCommun->create();
  qAddPostRoutine(pageWeb_libererContexte);
  qt_gl_set_global_share_context(pageWeb_contexteCommun);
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

bool pageWeb_essaye = false;

FabriqueMoteurPageWeb *pageWeb_fabrique() {
  static FabriqueMoteurPageWeb *fabrique = nullptr;
  if (pageWeb_essaye) return fabrique;
  pageWeb_essaye = true;
  pageWeb_preparerOpenGL();
  QPluginLoader chargeur(QDir(pageWeb_dossierModule()).filePath(QLatin1String(NomModuleMoteur)));
  fabrique = qobject_cast<FabriqueMoteurPageWeb *>(chargeur.instance());
  if (!fabrique)
    Systeme::LogError(QStringLiteral("PageWeb"), 0,
                      QStringLiteral("Le moteur des pages web ne se charge pas : %1")
                          .arg(chargeur.errorString()));
  return fabrique;
}

}  // namespace

PageWeb::PageWeb(QWidget *parent) : QWidget(parent) {
  qRegisterMetaType<PageWeb::Champs>();
  auto *disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
}

bool PageWeb::MoteurIndisponible() {
  return pageWeb_essaye && !pageWeb_fabrique();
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
  m->imprimerPdf(fichier, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()),
                 fini);
}

void PageWeb::Imprimer(QPrinter *imprimante) {
  MoteurPageWeb *m = moteur();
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
