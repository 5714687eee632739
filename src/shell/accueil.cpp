/*
 * Runs the start-up splash as a single window, created on first use and reached through a static
 * pointer that empties itself when the window is destroyed. Loading places the picture and the
 * version texts, starts a timed fade-in or shows the window opaque at once, and may then ask the
 * server for a newer version before it returns. The timer and the status line both drive the same
 * fade step, so a busy start-up catches up on the steps it missed. The update check runs a nested
 * event loop, which is why the load tests its own pointer again afterwards.
 */
#include "shell/accueil.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include "common/conversions.h"
#include "common/fenetres.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "common/remise.h"
#include "shell/liaisons.h"
#include "ui/controles.h"
#include "ui/formvide.h"
#include "ui/premierplan.h"

using Systeme::TwipsEnPixels;

namespace {

QPointer<Accueil> &instanceCouranteAccueil() {
  static QPointer<Accueil> instance;
  return instance;
}

// The environment variable is read once, at the first call: changing it later has no effect, while
// DefinirAdresseServeur writes straight into this object.
QUrl &adresseServeur() {
  static QUrl adresse = [] {
    const QByteArray env = qgetenv("TAMSROW_SERVEUR_MAJ");
    return QUrl(env.isEmpty() ? QStringLiteral("https://www.tamsrow.fr/maj/")
                              : QString::fromUtf8(env));
  }();
  return adresse;
}

// The fade-in: 13 steps, 40 ms apart.
constexpr int kEtapesFondu = 13;
constexpr int kPasFondu = 40;

bool aLaConsole() {
  return Plateforme::NomSession() == QLatin1String("Console");
}

// The numbers of a version text ("5.10.1" -> 5, 10, 1); stops at the first non-number.
QList<int> nombres(const QString &texte) {
  QList<int> n;
  const QRegularExpression re(QStringLiteral("^\\s*(\\d+)((?:\\.\\d+)*)"));
  const auto m = re.match(texte);
  if (!m.hasMatch()) return n;
  n << m.captured(1).toInt();
  // The second group starts with its dot: ".10.1" splits into an empty piece, dropped, then 10 and
  // 1. A part too large for an int counts as 0.
  for (const QString &p : m.captured(2).split(QLatin1Char('.'), Qt::SkipEmptyParts)) n << p.toInt();
  return n;
}

}  // namespace

Accueil::Accueil(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("Accueil"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
  setPalette(pal);
  setFixedSize(TwipsEnPixels(4845), TwipsEnPixels(4290));
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(8.25);
  setFont(f);

  // Created first, so the picture lies beneath the labels made after it.
  m_fond = new QLabel(this);
  m_fond->setGeometry(rect());
  m_fond->setScaledContents(true);

  Label4 = Shell::Etiquette(this, QStringLiteral("Tam"), 20.25, QStringLiteral("#FFC080"),
                            2505 - 300, 1905, 585 + 300, 390, false);
  Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label3 = Shell::Etiquette(this, QStringLiteral("srow"), 20.25, QStringLiteral("white"), 3120,
                            1905, 1785, 390, false);
  Label1 = Shell::Etiquette(this, QStringLiteral("Version 1.0"), 12, QStringLiteral("#404040"), 150,
                            2580, 1365, 315, true);
  Label2 = Shell::Etiquette(this, QStringLiteral("74"), 8.25, QStringLiteral("#404040"), 120, 2880,
                            1785, 240, false);
  Info = Shell::Etiquette(this, QStringLiteral("Démarrage de Tamsrow"), 8.25,
                          QStringLiteral("#404040"), 3150, 3480, 1545, 735, false);
  Info->setObjectName(QStringLiteral("Info"));  // the large-file copy writes its progress here
  Info->setAlignment(Qt::AlignCenter);
  Info->setWordWrap(true);
  // It stays over every window: a box of the start-up shows in its place until answered.
  PremierPlan::ReculerDevantLesBoites(this);
}

QString Accueil::VersionComplete() {
  return QStringLiteral("%1.%2.%3").arg(VersionMajeure).arg(VersionMineure).arg(Revision);
}

Accueil *Accueil::Instance() {
  return instanceCouranteAccueil();
}

Accueil *Accueil::Charger() {
  if (Accueil *a = Instance()) return a;
  QPointer<Accueil> a = new Accueil;
  // Registered before Form_Load, whose nested event loop can let other code run: a status line
  // written meanwhile finds this window instead of building a second one.
  instanceCouranteAccueil() = a;
  a->Form_Load();
  return a;  // null when the load ended the program's run
}

void Accueil::Decharger() {
  if (Accueil *a = Instance()) {
    a->hide();
    // The fade timer is a child of the window and goes with it; the static pointer becomes null by
    // itself.
    delete a;
  }
}

void Accueil::DefinirInfo(const QString &texte) {
  Accueil *a = Charger();
  if (!a) return;
  QPointer<Accueil> moi(a);
  a->avancerFondu();  // the start-up writes between long steps: the fade keeps its pace
  if (!moi) return;
  a->Info->setText(Systeme::Libelle(texte));
  a->Info->repaint();
}

QUrl Accueil::AdresseServeur() {
  return adresseServeur();
}
void Accueil::DefinirAdresseServeur(const QUrl &adresse) {
  adresseServeur() = adresse;
}
QUrl Accueil::PageTelechargement() {
  // The base path has to end with a slash: "/maj/" gives "/maj/telechargement.htm", while "/maj"
  // would give "/telechargement.htm". The version page is resolved in the same way.
  return adresseServeur().resolved(QUrl(QStringLiteral("telechargement.htm")));
}

void Accueil::opacite(int alpha) {
  m_etapes << alpha;
  Systeme::RendreTransparent(this, alpha);
}

void Accueil::Form_Load() {
  // The background copy keeps its splash hidden and checks nothing.
  if (principale().Argument == QLatin1String("Auto")) {
    hide();
    return;
  }
  if (const QScreen *ecran = QGuiApplication::primaryScreen()) {
    const QRect g = ecran->geometry();
    move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
  }
  const QString locale = QDir::current().filePath(QStringLiteral("images/Vyn-DEPART.jpg"));
  const QString partage = Plateforme::DossierPartage() + QStringLiteral("/images/Vyn-DEPART.jpg");
  // The picture under the current directory wins over the shared one. When neither loads, the
  // pixmap is null and the grey background stays.
  QPixmap image(QFileInfo::exists(locale) ? locale : partage);
  if (!image.isNull()) {
    m_fond->setPixmap(image);
    m_image = true;
  }
  hide();
  Label1->setText(QStringLiteral("Version %1.%2").arg(VersionMajeure).arg(VersionMineure));
  Label2->setText(QStringLiteral("Révision %1").arg(Revision));

  const bool console = aLaConsole();
  QPointer<Accueil> moi = this;
  // Outside the console session, or with FormVide on screen, there is no fade: the window is shown
  // opaque at once and m_fondu stays null.
  if (console && !Systeme::FeuilleVisible(QStringLiteral("FormVide"))) {
    // Opacity 1, then 1, 21, ... 241 (it ends there), 40 ms apart, on a timer.
    opacite(1);
    m_fondu = new QTimer(this);
    m_fondu->setInterval(kPasFondu);
    connect(m_fondu, &QTimer::timeout, this, &Accueil::avancerFondu);
    m_debutFondu.start();
    m_fondu->start();
    // The quit flag ends the load before the update check; the first step hides the splash.
    if (principale().Terminer) return;
  } else {
    PremierPlan::Montrer(this);
    opacite(255);
  }

  QWidget *principaleFenetre = Systeme::FenetrePrincipale();
  const bool principaleVisible = principaleFenetre && principaleFenetre->isVisible();
  // Only the value 2 asks for the check; an absent or non-numeric setting converts to 0 and skips
  // it.
  if (console && !principaleVisible &&
      principale().Perso.value(QStringLiteral("ControleMAJ")).toInt() == 2) {
    verifierMiseAJour();
    // The splash may have been deleted during the nested event loop; touching a member after that
    // would read freed memory.
    if (!moi) return;
  }
  PremierPlan::Montrer(this);
  Info->setText(Systeme::Libelle(QStringLiteral("Ouverture de la base de données")));
  Info->repaint();
}

bool Accueil::fonduEnCours() const {
  return m_fondu && m_fondu->isActive();
}

void Accueil::avancerFondu() {
  if (!fonduEnCours()) return;
  // Steps are counted from the clock and not from the timer's ticks. After 200 ms without events,
  // 200 / 40 = 5 steps are due, and the loop gives opacities 1, 21, 41, 61 and 81 in one call.
  const qint64 dues = std::min<qint64>(kEtapesFondu, m_debutFondu.elapsed() / kPasFondu);
  while (m_etapeFondu < dues) {
    opacite(1 + 20 * m_etapeFondu++);
    // Under a box that waits for its answer, the splash comes back once it is answered.
    PremierPlan::Montrer(this);
    if (isVisible()) activateWindow();
    if (principale().Terminer) {
      m_fondu->stop();
      hide();
      return;
    }
  }
  if (m_etapeFondu >= kEtapesFondu) m_fondu->stop();
}

void Accueil::verifierMiseAJour() {
  m_verification = true;
  Info->setText(Systeme::Libelle(QStringLiteral("Vérification de nouvelles versions")));
  Info->repaint();

  QNetworkAccessManager reseau;
  QNetworkRequest requete(adresseServeur().resolved(QUrl(QStringLiteral("versionv5.htm"))));
  // A transfer that stays silent for ten seconds ends with an error, which also ends the wait
  // below.
  requete.setTransferTimeout(10000);
  QNetworkReply *reponse = reseau.get(requete);
  QEventLoop boucle;
  connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
  // Waits here while events keep running, so the fade timer goes on during the request.
  boucle.exec();
  // The deletion is deferred to the event loop, so the error and the body can still be read below.
  reponse->deleteLater();
  if (reponse->error() != QNetworkReply::NoError) {
    Systeme::LogError(QStringLiteral("Accueil.Form_Load"), int(reponse->error()),
                      reponse->errorString());
    return;
  }
  const QString distante = TexteDePage(QString::fromUtf8(reponse->readAll()));
  if (!VersionPlusRecente(distante, VersionComplete())) return;

  FormVide::Decharger();
  hide();
  const int r = Systeme::AfficherMessage(
      QStringLiteral("Une mise à jour de TamsrowV5 est disponible, Souhaitez-vous la télécharger "
                     "maintenant ?"),
      true);
  // Answer 1 opens the download page. Whatever the answer, control returns to Form_Load, which
  // shows the splash again.
  if (r == 1) Remise::RemettreAdresse(PageTelechargement());
}

// "5.10.1" against "5.9.3" is newer because 10 > 9, where a text comparison would say the
// opposite. A missing number reads as 0, so "5.0" equals "5.0.0" and gives false.
bool Accueil::VersionPlusRecente(const QString &texteDistant, const QString &locale) {
  const QList<int> distante = nombres(texteDistant);
  if (distante.isEmpty() || distante.first() <= 0) return false;
  const QList<int> ici = nombres(locale);
  for (qsizetype i = 0; i < std::max(distante.size(), ici.size()); ++i) {
    const int a = distante.value(i), b = ici.value(i);
    if (a != b) return a > b;
  }
  return false;
}

QString Accueil::TexteDePage(const QString &html) {
  return Systeme::HtmlVersTexte(html);
}

void Accueil::mousePressEvent(QMouseEvent *) {
  // A click hides it for good: the fade-in does not bring it back.
  if (m_fondu) m_fondu->stop();
  hide();
}
