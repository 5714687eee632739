/*
 * Shows the home screen in the main window's work area, as either a guide page in a web view or a
 * panel with today's actions, recent applications, an activity trend drawn as weather, and a tip.
 * The constructor builds the widgets and ends with Form_Load, which sizes the window, picks the
 * content from the current mode and the number of companies, then starts the fade-in. The static
 * rules take plain values and return plain results; the window code feeds them from the database,
 * the clock and the settings. Each resize lays everything out again, because texts and pictures
 * depend on the panel's size. Page anchors and clicks on the counts lead to other screens.
 */
#include "shell/formaccueil.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTimer>
#include <cmath>

#include "agenda/journee.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "shell/fenetreprincipale.h"
#include "shell/modes.h"
#include "shell/navigation.h"
#include "ui/controles.h"
#include "ui/pageweb.h"

using Systeme::PixelsEnTwips;
using Systeme::TwipsEnPixels;

namespace {

// The QPointer turns null when the screen is destroyed, so Instance() never returns a dangling
// pointer. A new screen simply replaces the previous value.
QPointer<FormAccueil> &instance() {
  static QPointer<FormAccueil> i;
  return i;
}

// Positions and sizes in this screen are written in twips and converted here, at the last moment;
// the widgets themselves work in pixels.
void placerFormAccueil(QWidget *w, int x, int y, int l, int h) {
  w->setGeometry(TwipsEnPixels(x), TwipsEnPixels(y), TwipsEnPixels(l), TwipsEnPixels(h));
}

// The style passed in must end with a semicolon, since the background rule is appended to it. The
// transparent background lets the picture or gradient underneath show through.
QLabel *libelle(QWidget *parent, const QString &texte, int x, int y, int l, int h,
                const QString &style) {
  auto *lab = new QLabel(texte, parent);
  lab->setStyleSheet(style + QStringLiteral(" background: transparent;"));
  lab->setWordWrap(true);
  placerFormAccueil(lab, x, y, l, h);
  return lab;
}

QString dossierImagesFormAccueil() {
  return Plateforme::DossierPartage() + QStringLiteral("/images/");
}

// An empty session name counts as local. The answer decides whether fonduEntree() animates the
// opacity or shows the screen opaque straight away.
bool consoleLocale() {
  const QString s = Plateforme::NomSession();
  return s.isEmpty() || s == QLatin1String("Console");
}

// Returns -1 when the query fails or gives no row, which keeps a failure apart from a real count
// of zero. Callers that add or display the number bring it back to zero themselves.
qint64 compter(const QString &sql, const QVariantList &valeurs) {
  QSqlQuery q = Sql::executer(sql, valeurs);
  if (!q.isActive() || !q.next()) return -1;
  return q.value(0).toLongLong();
}

}  // namespace

// The functions held here may be left unset; Fermer_Click tests each one before calling it.
FormAccueil::Operations &FormAccueil::operations() {
  static Operations o;
  return o;
}

namespace {
// Built at static initialisation, so that the registry of operations lists them.
[[maybe_unused]] const FormAccueil::Operations &g_accueilDeclarees = FormAccueil::operations();
}  // namespace

FormAccueil *FormAccueil::Instance() {
  return instance();
}

// --- rules -------------------------------------------------------------------------------------

FormAccueil::Contenu FormAccueil::ChoisirContenu(int mode, qint64 nbSoc, bool societeAffichee) {
  // The order of the tests matters: mode 2 gets its guide section whatever the number of
  // companies. With no company, modes 5 and 0 get a guide and the other modes get the default
  // Contenu.
  Contenu c;
  if (mode == 2) return {Contenu::Guide, QStringLiteral("Guide.html"), QStringLiteral("rB")};
  if (nbSoc == 0) {
    if (mode == 5) return {Contenu::Guide, QStringLiteral("GuideZel.html"), {}};
    if (mode == 0) return {Contenu::Guide, QStringLiteral("Guide.html"), {}};
    return c;
  }
  // Reached only with a non-zero count: mode 0 with a company on display opens the guide at "rSE",
  // and the remaining cases get the activity panel.
  if (mode == 0 && societeAffichee)
    return {Contenu::Guide, QStringLiteral("Guide.html"), QStringLiteral("rSE")};
  c.type = Contenu::Panneau;
  return c;
}

// Weighs the four weekly counts, newest first, by 2, 1, -1 and -2, then scales so that counts of
// zero or more give -100 to 100. For 3, 2, 1, 0 the sum is 6 and the weighted sum 7: 200 * 7 / 24
// = 58.3, so 58. floor() rounds downwards, so 0, 1, 2, 0 gives -16.7, hence -17. An empty month
// returns 0 before the division.
int FormAccueil::Tendance(int a, int b, int c, int d) {
  const int s = a + b + c + d;
  if (s <= 0) return 0;
  return int(std::floor(200.0 * (2 * a + b - c - 2 * d) / (4.0 * s)));
}

// Each bound belongs to the better picture: 10 gives Meteo1, 0 gives Meteo2 and -10 gives Meteo3.
// A month without actions has trend 0 and therefore shows Meteo2.
QString FormAccueil::ImageMeteo(int t) {
  if (t >= 10) return QStringLiteral("Meteo1.jpg");
  if (t >= 0) return QStringLiteral("Meteo2.jpg");
  if (t >= -10) return QStringLiteral("Meteo3.jpg");
  return QStringLiteral("Meteo4.jpg");
}

// Spreads the 60 seconds of a minute over the slots. `compteur` is the number of tips plus one, so
// with 10 tips (11) second 30 gives 5.5, hence slot 5, and second 59 gives 10.8, hence slot 10:
// the last tip is reached and never passed. Slot 0 holds no tip, so a result of 0 is replaced by
// `siZero`.
int FormAccueil::IndexAstuce(int seconde, int compteur, int siZero) {
  const int i = int(std::floor(seconde / 60.0 * compteur));
  return i == 0 ? siZero : i;
}

// Both sizes are in twips: `v` is the wanted size and `p` the main window's. With a main window
// 12000 wide, a wanted width of 6666 is first raised to 9000, then cut to 70% of 12000, so 8400.
QSize FormAccueil::TailleBornee(QSize v, QSize p) {
  int l = std::clamp(v.width(), 9000, 14600);
  // The least height holds the activity panel's texts down to the tip's third line (5500
  // would cut the tip at the panel's foot).
  int h = std::max(v.height(), HauteurMinimale);
  // The 70% caps come last and prevail over the minimums.
  if (l > p.width() * 0.7) l = int(p.width() * 0.7);
  if (h > p.height() * 0.7) h = int(p.height() * 0.7);
  return {l, h};
}

// Zero and the -1 of a failed count give the same sentence, so a database error is not shown to
// the user as a number.
QString FormAccueil::TexteActions(qint64 n) {
  if (n <= 0) return QStringLiteral("Vous n'avez aucune action programmée pour aujourd'hui");
  if (n == 1) return QStringLiteral("Vous avez 1 action programmée pour aujourd'hui");
  return QStringLiteral("Vous avez %1 actions programmées pour aujourd'hui").arg(n);
}

QString FormAccueil::TexteCandidatures(qint64 n) {
  if (n == 1)
    return QStringLiteral("1 nouvelle candidature reçue/intégrée durant les 5 derniers jours.");
  return QString::number(std::max<qint64>(n, 0)) +
         QStringLiteral(" nouvelles candidatures reçues/intégrées durant les 5 derniers jours.");
}

QString FormAccueil::CheminGuide(const QString &page) {
  return Plateforme::DossierPartage() + QLatin1Char('/') + page;
}

QString FormAccueil::FichierAstuces() {
  return Plateforme::DossierPartage() + QStringLiteral("/tooltips.txt");
}

qint64 FormAccueil::CompterActionsDuJour(const QString &utilisateur) {
  // The rows still to do of today's day view, the one the count's click opens: the same
  // records (the actions planned for earlier today and not yet done among them).
  bool ok = false;
  const QList<Journee::LigneJour> lignes =
      Journee::Charger(utilisateur, Horloge::aujourdhui(), principale().Utilisateur,
                       principale().Recurrents, &ok);
  // A failed load is reported as -1 rather than counted from an incomplete list.
  if (!ok) return -1;
  return Journee::AFaire(lignes);
}

// The visibility rule is joined to the query as a condition, so two users may get different totals
// from the same base. A failure gives -1, which Form_Load turns into zero.
qint64 FormAccueil::CompterSocietes() {
  // The companies the user may see.
  const Filtre f =
      Sql::avecCondition(QStringLiteral("SELECT COUNT(*) AS nb FROM Societes"), Visibilite::Societes());
  return compter(f.sql(), f.valeurs());
}

// The window starts exactly five days before the present time, not at midnight. Label2_Click
// builds its list filter with the same condition; both must change together or the list would no
// longer match the count.
qint64 FormAccueil::CompterCandidatures() {
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT COUNT(*) AS nb FROM CV"),
      Filtre(QStringLiteral("DateIntegration >= ?"), {Horloge::maintenant().addDays(-5)})
          .et(Visibilite::Candidats()));
  return compter(f.sql(), f.valeurs());
}

// Returns four counts, newest first, in the order Tendance() expects its arguments.
QList<qint64> FormAccueil::ComptesHebdomadaires(const QString &utilisateur) {
  const QDateTime m = Horloge::maintenant();
  QList<qint64> comptes;
  const Filtre visibles = Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"));
  // A: up to tomorrow from a week ago; B, C, D: the three weeks before.
  for (int semaine = 0; semaine < 4; ++semaine) {
    // The upper bound is excluded and the lower one included, so neighbouring weeks share no
    // action. Week 0 runs from 7 days ago to tomorrow, which makes it 8 days long; week 1 runs
    // from 14 to 7 days ago.
    const QDateTime fin = semaine == 0 ? m.addDays(1) : m.addDays(-7 * semaine);
    // The user's actions on the companies he may see.
    const Filtre f = Sql::avecCondition(
        QStringLiteral("SELECT COUNT(*) AS nb FROM Evenements"),
        Filtre(QStringLiteral("Utilisateur = ? AND DateEvenement < ? AND DateEvenement >= ?"),
               {utilisateur, fin, m.addDays(-7 * (semaine + 1))})
            .et(visibles));
    const qint64 n = compter(f.sql(), f.valeurs());
    // A failed query counts as an empty week; a -1 left in the list would distort both the total
    // and the trend.
    comptes << std::max<qint64>(n, 0);
  }
  return comptes;
}

// --- window ------------------------------------------------------------------------------------

FormAccueil::FormAccueil(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormAccueil"));
  // Registered before Form_Load runs, so that code reached from there can already find this screen
  // through Instance().
  instance() = this;
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(8.25);
  setFont(police);
  // The widget is still hidden, so Qt holds the resize event back until it is shown. resizeEvent()
  // uses nearly every child created below and would meet unset pointers if it ran now.
  resize(TwipsEnPixels(10590), TwipsEnPixels(6195));

  m_fond = new QLabel(this);
  m_fond->setScaledContents(true);
  m_fond->lower();
  // Each heading is made of two labels: a dark one, then a lighter one 15 twips further up and
  // left, which lies on top because it is created later. Together they look like text with a
  // shadow, so a change of wording must be made in both.
  libelle(this, QStringLiteral("Bienvenue"), 270, 345, 2235, 555,
          QStringLiteral("color: #404040; font: 21.75pt 'Arial';"));
  libelle(this, QStringLiteral("Bienvenue"), 255, 330, 2235, 555,
          QStringLiteral("color: #7190BB; font: 21.75pt 'Arial';"));
  libelle(this, QStringLiteral("Tamsrow"), 285, 855, 1560, 405,
          QStringLiteral("color: #404040; font: 15.75pt 'Arial';"));
  libelle(this, QStringLiteral("Tamsrow"), 270, 840, 1560, 405,
          QStringLiteral("color: #7190BB; font: 15.75pt 'Arial';"));
  libelle(this, QStringLiteral("V5"), 1830, 855, 615, 405,
          QStringLiteral("color: #C04000; font: 15.75pt 'Arial';"));
  libelle(this, QStringLiteral("V5"), 1815, 840, 615, 405,
          QStringLiteral("color: #FFE0C0; font: 15.75pt 'Arial';"));
  Label1Date = libelle(this, QStringLiteral("nous sommes le 01/01/2000"), 315, 1785, 1350, 660,
                       QStringLiteral("color: #3344BB;"));

  // This frame only provides the border. Frame1 lies 15 twips inside it, and resizeEvent() keeps
  // the same gap by making Frame1 30 twips smaller each way.
  m_cadreBlanc = new QFrame(this);
  m_cadreBlanc->setStyleSheet(QStringLiteral("background: white; border: 1px solid #3355CC;"));
  placerFormAccueil(m_cadreBlanc, 2475, 405, 5400, 4965);
  Frame1 = new QFrame(this);
  // The style sheet below selects the frame by this name. A plain QFrame selector would also match
  // the labels inside, since QLabel derives from QFrame.
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setStyleSheet(
      QStringLiteral("QFrame#Frame1 { background: qlineargradient(x1:0, y1:0, x2:0, "
                     "y2:1, stop:0 #5B7FC7, stop:1 #2A4C94); }"));
  placerFormAccueil(Frame1, 2490, 420, 6750, 4890);

  const QString blanc = QStringLiteral("color: white;");
  const QString bleu = QStringLiteral("color: #224477;");
  libelle(Frame1, QStringLiteral("Météo de votre activité"), 420, 180, 3435, 1215,
          blanc + QStringLiteral(" font: 24pt 'Century Gothic';"))
      ->setObjectName(QStringLiteral("TitreMeteo"));
  ImageMeteoLabel = new QLabel(Frame1);
  ImageMeteoLabel->setScaledContents(true);
  placerFormAccueil(ImageMeteoLabel, 4140, 180, 2370, 1380);
  Label5 =
      libelle(Frame1, QStringLiteral("Calcul de tendance sur les actions des 30 derniers jours"),
              450, 1455, 5250, 270, QStringLiteral("color: #E0EAFF;"));
  // The two counts and the tip get their type from ajusterComptes() and ajusterAstuce()
  // (smaller when their text needs it): a font in their style would prevail over it.
  Label6 = libelle(Frame1, QStringLiteral("Vous n'avez aucune action programmée pour aujourd'hui"),
                   825, 1920, 5880, 270, blanc);
  Label6->setCursor(Qt::PointingHandCursor);
  Label2 = libelle(Frame1, QStringLiteral("Vous n'avez aucune nouvelle candidature"), 825, 2505,
                   5880, 270, blanc);
  Label2->setCursor(Qt::PointingHandCursor);
  libelle(Frame1, QStringLiteral("Le savez-vous ?"), 270, 3030, 5835, 495,
          QStringLiteral("color: white; font: 20.25pt 'Arial';"));
  Astuce =
      libelle(Frame1,
              QStringLiteral("Pour modifier les informations d'une société, cliquer sur sa raison "
                             "sociale ou son adresse postale. Les champs tels que FAX, RCS, "
                             "SIRET, APE apparaîtront alors."),
              525, 3585, 5955, 1695, blanc);
  ajusterComptes();
  ajusterAstuce();
  Q_UNUSED(bleu);
  // QLabel has no click signal; eventFilter() watches these two labels and turns a mouse release
  // into their click methods.
  Label6->installEventFilter(this);
  Label2->installEventFilter(this);

  WebBrowser1 = new PageWeb(Frame1);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  WebBrowser1->hide();
  connect(WebBrowser1, &PageWeb::Marqueur, this, &FormAccueil::TraiterAncre);
  connect(WebBrowser1, &PageWeb::Charge, this, [this](bool) {
    // End of a page load: a screen-name anchor opens its screen, a section scrolls.
    const QString ancre = m_ancreEnAttente;
    // Emptied before it is handled, so that a later page load does not replay the same anchor.
    m_ancreEnAttente.clear();
    if (!ancre.isEmpty()) TraiterAncre(ancre);
    emit GuideCharge();
  });

  Precedent = new BoutonZel(QStringLiteral("Précédent"), this);
  Suivant = new BoutonZel(QStringLiteral("Suivant"), this);
  Fermer = new BoutonZel(QStringLiteral("Fermer"), this);
  placerFormAccueil(Precedent, 2475, 5415, 990, 300);
  placerFormAccueil(Suivant, 3570, 5415, 990, 300);
  placerFormAccueil(Fermer, 7035, 5415, 855, 300);
  Precedent->hide();
  Suivant->hide();
  connect(Precedent, &BoutonZel::Click, this, &FormAccueil::Precedent_Click);
  connect(Suivant, &BoutonZel::Click, this, &FormAccueil::Suivant_Click);
  connect(Fermer, &BoutonZel::Click, this, &FormAccueil::Fermer_Click);

  m_image1 = new QLabel(this);
  m_image2 = new QLabel(this);
  m_image3 = new QLabel(this);
  // The corner pictures are the window's background: the panel lies over them.
  m_image1->stackUnder(m_cadreBlanc);
  m_image2->stackUnder(m_cadreBlanc);

  m_timer = new QTimer(this);
  m_timer->setInterval(100);
  connect(m_timer, &QTimer::timeout, this, &FormAccueil::Timer1_Timer);
  m_timer->start();

  // Has to come last: it fills in and shows the widgets created above.
  Form_Load();
}

FormAccueil::~FormAccueil() {
  // Unloading brings the main window to the front.
  if (FenetrePrincipale *f = FenetrePrincipale::Instance()) f->raise();
}

// isHidden() reads the view's own flag, so the answer does not depend on whether the surrounding
// screen is displayed at that moment.
bool FormAccueil::navigateurVisible() const {
  return WebBrowser1 && !WebBrowser1->isHidden();
}

void FormAccueil::montrerNavigateur(bool visible) {
  // LienOuvert must be up to date before this method is called, since the two history buttons stay
  // hidden until a link has been followed.
  WebBrowser1->setVisible(visible);
  // Back and forward serve the guide's history.
  Precedent->setVisible(visible && LienOuvert);
  Suivant->setVisible(visible && LienOuvert);
}

void FormAccueil::Form_Load() {
  Principale &p = principale();
  LienOuvert = false;
  if (Ecrans::EstCharge(QStringLiteral("FormFiltre")))
    Ecrans::Decharger(QStringLiteral("FormFiltre"));
  if (FenetrePrincipale *f = FenetrePrincipale::Instance())
    resize(int(f->width() / 1.8), int(f->height() / 1.8));
  ChargeImageFond();
  Label1Date->setText(
      QStringLiteral("Nous sommes le ") +
      Horloge::localeFr().toString(Horloge::aujourdhui(), QStringLiteral("dd MMMM yyyy")));
  Timer1_Timer();
  // Almost invisible while the content is chosen and loaded; fonduEntree(), at the end of the
  // load, brings the opacity up to 255.
  Systeme::RendreTransparent(this, 3);

  // A value that is empty or not a number converts to 0 and is treated as mode 0.
  const int mode = p.EcranEnCours.toInt();
  QWidget *prospect = Ecrans::SiCharge(QStringLiteral("FormProspect"));
  const bool societe = prospect && !prospect->property("RaisonSociale").toString().isEmpty();
  // The count read at login may be older than the companies added since (an import, another
  // user): a base that read empty is counted again before the empty base's guide is shown.
  qint64 nbSoc = qint64(p.NbSoc.trimmed().toDouble());
  // An empty or unreadable stored count also parses to 0 and is therefore counted again. If that
  // query fails, its -1 becomes 0 and the screen behaves as for an empty base.
  if (nbSoc == 0) {
    nbSoc = std::max<qint64>(CompterSocietes(), 0);
    if (nbSoc > 0) p.NbSoc = QString::number(nbSoc);
  }
  const Contenu c = ChoisirContenu(mode, nbSoc, societe);
  if (c.type == Contenu::Guide) {
    AfficherGuide(c.page, c.ancre);
  } else if (c.type == Contenu::Panneau) {
    panneauActivite();
  }
  fonduEntree();
}

void FormAccueil::lireAstuces() {
  // Slot 0 stays empty and the tips fill slots 1 to 20, in line with IndexAstuce(), which never
  // picks slot 0 by itself.
  Astuces = QStringList(21, QString());
  QFile f(FichierAstuces());
  // Without the file the slots stay empty and CompteurAstuces keeps its earlier value, so
  // whichever slot is drawn gives an empty tip.
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  int n = 0;
  while (!f.atEnd()) {
    const QString ligne =
        QString::fromUtf8(f.readLine()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // Twenty slots: the lines beyond are left out.
    if (n < 20) Astuces[n + 1] = ligne;
    ++n;
  }
  // One more than the number of tips kept: 3 lines give 4, and 25 lines give 21.
  CompteurAstuces = std::min(n, 20) + 1;
}

void FormAccueil::tirerAstuce(int siZero) {
  // The draw follows the clock's seconds and is not random: two draws within the same slice of the
  // minute show the same tip. With 20 tips a slice lasts a little under 3 seconds.
  const int i = IndexAstuce(Horloge::maintenant().time().second(), CompteurAstuces, siZero);
  Astuce->setText(Astuces.value(i));
  ajusterAstuce();
}

void FormAccueil::panneauActivite() {
  Principale &p = principale();
  // Must come before tirerAstuce(), which needs both the slots and their count.
  lireAstuces();
  montrerNavigateur(false);
  Label6->setText(TexteActions(CompterActionsDuJour(p.Utilisateur)));
  // The registered function decides whether applications exist in this base; when none is set, the
  // presence of the CV table does. If the answer is no, the label keeps its initial sentence.
  const auto &avecCV = Modes::operations().BaseAvecCV;
  if (avecCV ? avecCV() : Fonctionnel::TableExiste(QStringLiteral("CV")))
    Label2->setText(TexteCandidatures(CompterCandidatures()));
  // The texts have just changed length, so their type size is worked out again.
  ajusterComptes();
  // When the setting is ticked, the four weekly queries are skipped and the zeros stay: the panel
  // then says there are too few actions and shows the picture for trend 0.
  QList<qint64> comptes = {0, 0, 0, 0};
  if (!Modes::ReglageCoche(QStringLiteral("NePasExecuterProcessus")))
    comptes = ComptesHebdomadaires(p.Utilisateur);
  tirerAstuce(8);
  Frame1->show();
  const int s = int(comptes[0] + comptes[1] + comptes[2] + comptes[3]);
  const int t = Tendance(int(comptes[0]), int(comptes[1]), int(comptes[2]), int(comptes[3]));
  // Only the sentence changes below five actions; the picture still follows the computed trend.
  if (s < 5) Label5->setText(QStringLiteral("Trop peu d'actions pour dégager une tendance"));
  m_meteo = ImageMeteo(t);
  ImageMeteoLabel->setPixmap(QPixmap(dossierImagesFormAccueil() + m_meteo));
}

void FormAccueil::fonduEntree() {
  if (!consoleLocale()) {
    // m_etapes records each opacity applied. On this path no timer is created, so fonduEnCours()
    // stays false.
    m_etapes << 255;
    Systeme::RendreTransparent(this, 255);
    show();
    return;
  }
  // 18 steps 25 ms apart (3, then 15, 30, ... 255), then 255 and the mode check, on a timer:
  // the load returns and the window takes input while the screen fades in.
  m_ecranFondu = principale().EcranEnCours;
  m_etapeFondu = 0;
  m_fondu = new QTimer(this);
  m_fondu->setInterval(25);
  connect(m_fondu, &QTimer::timeout, this, &FormAccueil::etapeFondu);
  // The first step runs at once, so the screen is already shown, at opacity 3, when this method
  // returns. The timer makes the 17 other steps and one closing call, about 450 ms in all.
  etapeFondu();
  m_fondu->start();
}

bool FormAccueil::fonduEnCours() const {
  return m_fondu && m_fondu->isActive();
}

void FormAccueil::etapeFondu() {
  if (m_etapeFondu < 18) {
    // Step 0 gives 3, step 1 gives 15 and step 17 gives 255. The next call takes the other branch
    // and stops the timer.
    const int alpha = m_etapeFondu == 0 ? 3 : m_etapeFondu * 15;
    ++m_etapeFondu;
    m_etapes << alpha;
    Systeme::RendreTransparent(this, alpha);
    show();
    return;
  }
  m_fondu->stop();
  m_etapes << 255;
  Systeme::RendreTransparent(this, 255);
  if (principale().EcranEnCours != m_ecranFondu) hide();  // the user went elsewhere meanwhile
}

void FormAccueil::ChargeImageFond() {
  const int mode = principale().EcranEnCours.toInt();
  // Gives the label the picture's own size, or returns false and leaves the label as it was when
  // the file cannot be read.
  auto charger = [](QLabel *l, const QString &fichier) {
    const QPixmap image(dossierImagesFormAccueil() + fichier);
    if (image.isNull()) return false;
    l->setPixmap(image);
    l->resize(image.size());
    return true;
  };
  QString fond;
  // Modes from 5 upwards share one background, whereas the corner tables below match exactly 5, 2
  // and 0. Mode 6 thus gets a background without new corner pictures, mode 1 likewise, and modes 3
  // and 4 get neither.
  if (mode >= 5)
    fond = QStringLiteral("FondAccueilCV.jpg");
  else if (mode == 1)
    fond = QStringLiteral("FondAccueilCal.jpg");
  else if (mode == 2)
    fond = QStringLiteral("FondAccueilCom.jpg");
  else if (mode == 0)
    fond = QStringLiteral("FondAccueilVyn.jpg");
  // A picture that cannot be loaded stops the rest of this call.
  if (!fond.isEmpty()) {
    if (!charger(m_fond, fond)) return;
    m_fond->setGeometry(rect());
  }
  const QHash<int, QString> bas = {
      {5, "FondAccueilCV-b.jpg"}, {2, "FondAccueilCom-b.jpg"}, {0, "FondAccueilVyn-b.jpg"}};
  const QHash<int, QString> droite = {
      {5, "FondAccueilCom-d.jpg"}, {2, "FondAccueilCom-d.jpg"}, {0, "FondAccueilCV-d.jpg"}};
  if (bas.contains(mode) && !charger(m_image1, bas.value(mode))) return;
  if (droite.contains(mode) && !charger(m_image2, droite.value(mode))) return;
  placerImageDroite();
}

void FormAccueil::placerImageDroite() {
  // The right-hand picture stands beside the panel, never over it: its part that would reach
  // the panel is cut off, its right side kept.
  const QPixmap image = m_image2->pixmap();
  // Measured on the picture and not on the label, because an earlier call may have narrowed the
  // label.
  const int largeur = image.isNull() ? m_image2->width() : image.width();
  // QRect::right() is the last column inside the rectangle, so one is added to get the first free
  // one. With a window 800 wide, a panel ending at 650 and a picture 200 wide, the label starts at
  // 650 rather than 600, is 150 wide, and loses the picture's left 50 pixels.
  const int bord = m_cadreBlanc->geometry().right() + 1;
  const int gauche = std::max(bord, width() - largeur);
  m_image2->setAlignment(Qt::AlignRight | Qt::AlignTop);
  m_image2->setGeometry(gauche, m_image2->y(), std::max(0, width() - gauche),
                        image.isNull() ? m_image2->height() : image.height());
}

void FormAccueil::ajusterComptes() {
  // The two counts stay on one line: a smaller type when the panel is narrow.
  for (QLabel *l : {Label6, Label2}) {
    QFont f(QStringLiteral("Arial"));
    f.setUnderline(true);
    // Tries 9 points, then down by quarters to 7. If even 7 is too wide the loop ends with that
    // size in place, and the label's word wrap takes over.
    for (qreal taille = 9; taille >= 7; taille -= 0.25) {
      f.setPointSizeF(taille);
      l->setFont(f);
      if (l->fontMetrics().horizontalAdvance(l->text()) <= l->width() - 2) break;
    }
  }
}

void FormAccueil::ajusterTitreMeteo() {
  // The title keeps left of the weather picture, which the panel's right edge pushes over it
  // on a narrow window: its width ends before the picture, and its type gets smaller until
  // each word fits a line and the lines fit its height.
  auto *titre = Frame1->findChild<QLabel *>(QStringLiteral("TitreMeteo"));
  if (!titre) return;
  // The title gets at most 3435 twips, and less when the weather picture comes closer than that,
  // with a gap of 60 twips kept between them.
  const int largeur = std::max(
      0, std::min(TwipsEnPixels(3435), ImageMeteoLabel->x() - titre->x() - TwipsEnPixels(60)));
  titre->resize(largeur, titre->height());
  const QStringList mots = titre->text().split(u' ', Qt::SkipEmptyParts);
  qreal taille = 24;
  // Sizes from 24 down to 13.5 are measured; if none fits, the loop ends at 12, which is used
  // without being measured.
  for (; taille > 12; taille -= 1.5) {
    QFont f(QStringLiteral("Century Gothic"));
    f.setPointSizeF(taille);
    const QFontMetrics fm(f);
    bool motsEntiers = true;
    for (const QString &m : mots) motsEntiers = motsEntiers && fm.horizontalAdvance(m) < largeur;
    const int hauteur =
        fm.boundingRect(QRect(0, 0, largeur, 1 << 16), Qt::TextWordWrap, titre->text()).height();
    if (motsEntiers && hauteur <= titre->height()) break;
  }
  // Set through the style sheet because the title already has a font there, and that one would
  // prevail over setFont().
  titre->setStyleSheet(
      QStringLiteral("color: white; font: %1pt 'Century Gothic'; background: transparent;")
          .arg(taille));
}

void FormAccueil::ajusterAstuce() {
  // The tip keeps inside its label: a smaller type for a long one.
  QFont f(QStringLiteral("Arial"));
  // The sizes tried are 11.25, 10.5, 9.75, 9 and 8.25. The last one stays when the wrapped text is
  // still too high for the label.
  for (qreal taille = 11.25; taille >= 8; taille -= 0.75) {
    f.setPointSizeF(taille);
    Astuce->setFont(f);
    if (Astuce->heightForWidth(Astuce->width()) <= Astuce->height()) break;
  }
}

void FormAccueil::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  // The resizes made below can bring Qt back into this method; the flag makes such inner calls
  // return, leaving the layout to the outer one.
  if (m_enRedimension) return;
  m_enRedimension = true;
  // Without a main window, this size is large enough for the 70% caps in TailleBornee() to have no
  // effect on the width limits.
  QSize principaleTw(100000, 100000);
  if (FenetrePrincipale *f = FenetrePrincipale::Instance())
    principaleTw = QSize(f->largeurTwips(), f->hauteurTwips());
  const QSize t =
      TailleBornee(QSize(PixelsEnTwips(width()), PixelsEnTwips(height())), principaleTw);
  if (t != QSize(PixelsEnTwips(width()), PixelsEnTwips(height()))) {
    // Inside the work area the sub-window has to be resized as well as its content; on its own,
    // the screen resizes itself.
    QWidget *cadre = qobject_cast<QMdiSubWindow *>(parentWidget());
    (cadre ? cadre : static_cast<QWidget *>(this))
        ->resize(TwipsEnPixels(t.width()), TwipsEnPixels(t.height()));
    if (cadre) resize(TwipsEnPixels(t.width()), TwipsEnPixels(t.height()));
  }
  const int l = PixelsEnTwips(width()), h = PixelsEnTwips(height());
  m_fond->setGeometry(rect());
  m_image1->move(0, height() - m_image1->height());
  // Leaves 400 twips free on the right and 800 at the bottom. A window 10590 wide gives a border
  // frame of 7715 and a Frame1 of 7685.
  const int lc = l - 400 - 2475, hc = h - 800 - 405;
  placerFormAccueil(m_cadreBlanc, 2475, 405, lc, hc);
  // Comes after the border frame is placed, since the picture's left limit is read from that
  // frame's geometry.
  placerImageDroite();
  placerFormAccueil(Frame1, 2490, 420, lc - 30, hc - 30);
  // No text of the panel runs past its right edge.
  for (QLabel *l : Frame1->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
    if (l->text().size() > 0 && l->x() + l->width() > Frame1->width() - 4)
      l->resize(std::max(0, Frame1->width() - l->x() - 4), l->height());
  // The tip keeps inside the panel, in a smaller type when its text needs more room.
  Astuce->resize(TwipsEnPixels(lc - 30 - 600),
                 std::max(0, std::min(TwipsEnPixels(1695),
                                      Frame1->height() - Astuce->y() - TwipsEnPixels(90))));
  ajusterAstuce();
  // The two counts take the panel's width (never more) so that their texts stay on one line.
  Label6->resize(Frame1->width() - Label6->x() - TwipsEnPixels(150), Label6->height());
  Label2->resize(Label6->width(), Label2->height());
  ajusterComptes();
  ImageMeteoLabel->move(Frame1->width() - ImageMeteoLabel->width() - TwipsEnPixels(200),
                        ImageMeteoLabel->y());
  // Comes after the weather picture has moved, because the title's width is computed from the
  // picture's new position.
  ajusterTitreMeteo();
  // Reaches two pixels past Frame1 on each side; Frame1 clips its children, so the view's
  // outermost edge is not seen.
  WebBrowser1->setGeometry(-2, -2, Frame1->width() + 4, Frame1->height() + 4);
  // The panel ends 800 twips above the bottom, so the buttons start 100 twips below it. The two
  // others take their height from this one.
  Fermer->move(width() - Fermer->width() - TwipsEnPixels(400), TwipsEnPixels(h - 700));
  Precedent->move(Precedent->x(), Fermer->y());
  Suivant->move(Suivant->x(), Fermer->y());
  m_enRedimension = false;
}

void FormAccueil::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // The work area gives its new screens its whole size: the home screen takes its own.
  QTimer::singleShot(0, this, [this] { dimensionner(); });
}

void FormAccueil::dimensionner() {
  FenetrePrincipale *f = FenetrePrincipale::Instance();
  if (!f) return;
  // Aims at 1/1.8 of the main window, about 56%, before the limits apply: 18000 twips wide gives
  // 10000.
  const QSize t = TailleBornee(QSize(int(f->largeurTwips() / 1.8), int(f->hauteurTwips() / 1.8)),
                               QSize(f->largeurTwips(), f->hauteurTwips()));
  QWidget *cadre = qobject_cast<QMdiSubWindow *>(parentWidget());
  (cadre ? cadre : static_cast<QWidget *>(this))
      ->resize(TwipsEnPixels(t.width()), TwipsEnPixels(t.height()));
  Timer1_Timer();
}

void FormAccueil::Timer1_Timer() {
  FenetrePrincipale *f = FenetrePrincipale::Instance();
  auto *cadre = qobject_cast<QMdiSubWindow *>(parentWidget());
  if (!f || !cadre || !f->zoneEcrans()) return;
  // Half the difference between outer and inner width is the thickness of one window border, in
  // twips.
  const int bord = PixelsEnTwips(f->frameGeometry().width() - f->width()) / 2;
  const QPoint voulu =
      f->frameGeometry().topLeft() + QPoint(TwipsEnPixels(3910 + bord), TwipsEnPixels(2590 + bord));
  // The wanted place is a fixed offset from the main window's corner, in screen coordinates, while
  // the sub-window is positioned within the work area's viewport. Negative results are brought to
  // 0 so that it does not start outside that area.
  QPoint local = f->zoneEcrans()->viewport()->mapFromGlobal(voulu);
  local.setX(std::max(0, local.x()));
  local.setY(std::max(0, local.y()));
  // This runs every 100 ms, so the frame is moved only when it is out of place. A frame dragged
  // elsewhere returns at the next tick.
  if (cadre->pos() != local) cadre->move(local);
}

// --- guide -------------------------------------------------------------------------------------

void FormAccueil::AfficherGuide(const QString &page, const QString &ancre) {
  Frame1->show();
  montrerNavigateur(true);
  // Stored before the load starts, since the handler for the end of loading reads it.
  m_ancreEnAttente = ancre;
  WebBrowser1->AfficherFichier(CheminGuide(page), PageWeb::Contenu::Programme);
}

// Lets other screens open the guide at a given section: it first brings the home screen forward
// and does nothing if that screen is not obtained.
void FormAccueil::AfficherSection(const QString &ancre) {
  auto *accueil = qobject_cast<FormAccueil *>(Shell::Devant(QStringLiteral("FormAccueil")));
  if (accueil) accueil->AfficherGuide(QStringLiteral("Guide.html"), ancre);
}

void FormAccueil::TraiterAncre(const QString &ancre) {
  montrerNavigateur(true);
  // The length alone tells the two kinds apart: "rSE" has 3 characters and is scrolled to,
  // "FormWeb" has 7 and opens a screen.
  if (ancre.size() > 5) {
    OuvrirFormulaire(ancre);
    LienOuvert = true;
    // Called a second time because LienOuvert has just become true, which makes the history
    // buttons appear.
    montrerNavigateur(true);
    return;
  }
  // A section of the page: scrolled to by our own script (the page's anchors are ids or
  // names of at most five characters).
  QString sur = ancre;
  // The name is inserted between quotes in the script below, where a quote or backslash would
  // break the string. An anchor with nothing left after the filtering is ignored.
  sur.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")));
  if (sur.isEmpty()) return;
  WebBrowser1->ExecuterScript(
      QStringLiteral(
          "(function(){var e=document.getElementById('%1')||document.getElementsByName('%1')[0];"
          "if(e)e.scrollIntoView();})();")
          .arg(sur));
}

// Maps the guide's names to screens, some of which share one wizard or one settings window under
// different options. A name outside the list returns false, although the link is already marked as
// opened.
bool FormAccueil::OuvrirFormulaire(const QString &nom) {
  if (FormAccueil *a = Instance()) a->LienOuvert = true;
  auto assistantSociete = [](int option) {
    if (QWidget *w = Shell::Devant(QStringLiteral("FormAssistImportSoc")))
      w->setProperty("SourceCV", option);
  };
  if (nom == QLatin1String("FormRepriseCSV"))
    Shell::Devant(nom);
  else if (nom == QLatin1String("FormWeb"))
    Shell::Devant(QStringLiteral("FormNewWeb"));
  else if (nom == QLatin1String("FormParametres"))
    Shell::Devant(nom);
  else if (nom == QLatin1String("FormNouveau"))
    assistantSociete(3);
  else if (nom == QLatin1String("FormRepriseOutlook"))
    assistantSociete(1);
  else if (nom == QLatin1String("FormRepriseMails"))
    assistantSociete(3);
  else if (nom == QLatin1String("FormProcessus"))
    Shell::Devant(nom);
  else if (nom == QLatin1String("FormParamMAJBase"))
    Shell::AfficherParam(10);
  else if (nom == QLatin1String("FormParamTel"))
    Shell::AfficherParam(5);
  else if (nom == QLatin1String("FormParamBase"))
    Shell::AfficherParam(8);
  else if (nom == QLatin1String("FormAssistImport"))
    Shell::Devant(nom);
  else
    return false;
  return true;
}

// --- clicks ------------------------------------------------------------------------------------

bool FormAccueil::eventFilter(QObject *objet, QEvent *e) {
  // The event still goes on to the base class, so the labels keep their normal handling. The
  // button is not checked: releasing any mouse button counts as a click.
  if (e->type() == QEvent::MouseButtonRelease) {
    if (objet == Label6) Label6_Click();
    if (objet == Label2) Label2_Click();
  }
  return QWidget::eventFilter(objet, e);
}

void FormAccueil::Label6_Click() {
  QWidget *jour = Shell::Devant(QStringLiteral("FormJourCalendrier"));
  if (!jour) return;
  // The date is passed as dd/MM/yyyy text, and before MontrerAFaire is called, so that the call
  // applies to today.
  jour->setProperty(
      "Dt", Horloge::localeFr().toString(Horloge::aujourdhui(), QStringLiteral("dd/MM/yyyy")));
  // The day opens on the first action the count counted.
  Ecrans::Appeler(jour, "MontrerAFaire");
}

void FormAccueil::Label2_Click() {
  Label2->setCursor(Qt::WaitCursor);
  if (QWidget *cv = Ecrans::Obtenir(QStringLiteral("FormCV"))) {
    // The filter is set before the sort option because setting that option reloads the list. The
    // five days are counted from the click, not from when the label was filled.
    cv->setProperty("Filtre", QVariant::fromValue(Filtre(QStringLiteral("DateIntegration >= ?"),
                                                         {Horloge::maintenant().addDays(-5)})));
    cv->setProperty("Tri", 4);  // grouping option "Date": reloads the list
  }
  Label2->setCursor(Qt::PointingHandCursor);
}

void FormAccueil::Precedent_Click() {
  if (Frame1->isHidden()) return;
  if (navigateurVisible()) {
    WebBrowser1->Precedent();
    return;
  }
  // Without the guide, both buttons draw a tip from the clock; they differ only in the slot used
  // when the draw gives 0, which is 8 here and 1 in Suivant_Click.
  tirerAstuce(8);
}

void FormAccueil::Suivant_Click() {
  if (Frame1->isHidden()) return;
  if (navigateurVisible()) {
    WebBrowser1->Suivant();
    return;
  }
  tirerAstuce(1);
}

void FormAccueil::Fermer_Click() {
  // What follows relies on settings, shared state and the registered operations, not on this
  // screen's widgets.
  Shell::DechargerPlusTard(QStringLiteral("FormAccueil"), this);
  if (!Modes::ReglageCoche(QStringLiteral("UseGoogleAccount"))) return;
  const Operations &ops = operations();
  // A new token is requested only when both functions are set and the current token is reported as
  // not valid.
  if (ops.JetonValide && !ops.JetonValide() && ops.getAuthToken) ops.getAuthToken(true);
  // The calendar chosen in the settings wins; the program-wide identifier serves only when that
  // setting is empty.
  const QString agenda = Modes::Reglage(QStringLiteral("AgendaId")).isEmpty()
                             ? principale().AgendaId
                             : Modes::Reglage(QStringLiteral("AgendaId"));
  // A calendar found in the list is synchronised. If it is not found, the message depends on
  // whether a list was received at all: received means the calendar is missing from it, otherwise
  // the server is said not to have answered. Unset functions lead to that last message too.
  if (ops.AgendaDansListe && ops.AgendaDansListe(agenda)) {
    if (ops.SynchroAgendaGoogle) ops.SynchroAgendaGoogle();
  } else if (ops.ListeRecue && ops.ListeRecue()) {
    Systeme::AfficherMessage(QStringLiteral("L'agenda google n'a pas été trouvé"));
  } else {
    Systeme::AfficherMessage(QStringLiteral("Pas de réponse du serveur Google."));
  }
}
