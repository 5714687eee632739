#include "companies/formreprisecsv.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "ui/controles.h"

using namespace RepriseListe;

namespace {

QLabel *titre(const QString &texte, QWidget *parent) {
  auto *l = new QLabel(texte, parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

QLabel *valeurRepriseCsv(QWidget *parent) {
  auto *l = new QLabel(parent);
  l->setMinimumWidth(90);
  l->setStyleSheet(QStringLiteral("color: #1f4e8c;"));
  return l;
}

}  // namespace

FormRepriseCSV::FormRepriseCSV(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormRepriseCSV"));
  setWindowTitle(QStringLiteral("Reprise Historique"));
  const QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);

  auto *racine = new QVBoxLayout(this);
  auto *entete =
      new QLabel(QStringLiteral("Reprise des données depuis un fichier Excel ou CSV"), this);
  QFont grand = entete->font();
  grand.setPointSizeF(grand.pointSizeF() * 1.4);
  grand.setBold(true);
  entete->setFont(grand);
  racine->addWidget(entete);
  racine->addWidget(new QLabel(
      QStringLiteral("Analyse et intégration des données contacts et sociétés à partir d'un "
                     "fichier texte organisé au format CSV."),
      this));

  auto *ligneFichier = new QHBoxLayout;
  ligneFichier->addWidget(titre(QStringLiteral("Fichier à intégrer"), this));
  Fic = new QLineEdit(this);
  Fic->setObjectName(QStringLiteral("Fic"));
  ligneFichier->addWidget(Fic, 1);
  BoutonZel1 = new BoutonZel(QStringLiteral("Parcourir..."), this);
  BoutonZel1->setObjectName(QStringLiteral("BoutonZel1"));
  BoutonZel1->setFixedSize(110, 26);
  ligneFichier->addWidget(BoutonZel1);
  racine->addLayout(ligneFichier);

  auto *grille = new QGridLayout;
  grille->addWidget(titre(QStringLiteral("Séparateur de colonnes"), this), 0, 0);
  auto *sep = new QHBoxLayout;
  SepaCols = new QLineEdit(QStringLiteral(";"), this);
  SepaCols->setObjectName(QStringLiteral("SepaCols"));
  SepaCols->setFixedWidth(50);
  sep->addWidget(SepaCols);
  ValideSepa = new BoutonZel(QStringLiteral("OK"), this);
  ValideSepa->setFixedSize(40, 24);
  ValideSepa->hide();
  sep->addWidget(ValideSepa);
  Label3 = new QLabel(QStringLiteral("(tabulation = tab; retour chariot = rc)"), this);
  // On two lines rather than past a screen 1024 pixels wide.
  Label3->setWordWrap(true);
  sep->addWidget(Label3);
  SepCols = valeurRepriseCsv(this);
  sep->addWidget(SepCols);
  sep->addStretch();
  grille->addLayout(sep, 1, 0);
  grille->addWidget(titre(QStringLiteral("Nombre de colonnes"), this), 0, 1);
  NbCols = valeurRepriseCsv(this);
  grille->addWidget(NbCols, 1, 1);
  grille->addWidget(titre(QStringLiteral("Entête de colonnes"), this), 0, 2);
  EnteteCols = valeurRepriseCsv(this);
  grille->addWidget(EnteteCols, 1, 2);
  grille->addWidget(titre(QStringLiteral("Format DOS - Windows"), this), 0, 3);
  FormatCols = valeurRepriseCsv(this);
  grille->addWidget(FormatCols, 1, 3);
  grille->setColumnStretch(0, 2);
  racine->addLayout(grille);

  auto *milieu = new QHBoxLayout;
  Previsu = new QPlainTextEdit(this);
  Previsu->setObjectName(QStringLiteral("Previsu"));
  Previsu->setReadOnly(true);
  Previsu->setLineWrapMode(QPlainTextEdit::NoWrap);
  Previsu->setFont(fixe);
  milieu->addWidget(Previsu, 5);

  auto *droite = new QVBoxLayout;
  droite->addWidget(titre(QStringLiteral("Correspondance des champs"), this));
  auto *colonnes = new QLabel(this);
  colonnes->setFont(fixe);
  colonnes->setText(QStringLiteral("Colonnes du fichier soumis").leftJustified(28) +
                    QStringLiteral("Champ de la base"));
  droite->addWidget(colonnes);
  Mappage = new QListWidget(this);
  Mappage->setObjectName(QStringLiteral("Mappage"));
  Mappage->setFont(fixe);
  Mappage->setMouseTracking(true);
  Mappage->viewport()->installEventFilter(this);
  droite->addWidget(Mappage, 1);
  milieu->addLayout(droite, 4);
  racine->addLayout(milieu, 1);

  // The hover frame over the mapping line under the mouse: its target and the list opener.
  Frame1 = new QFrame(Mappage->viewport());
  Frame1->setFrameShape(QFrame::Box);
  Frame1->setStyleSheet(QStringLiteral("QFrame { background: #fff6d5; }"));
  auto *cadre = new QHBoxLayout(Frame1);
  cadre->setContentsMargins(4, 0, 0, 0);
  Label2 = new QLabel(Frame1);
  Label2->setFont(fixe);
  Label2->installEventFilter(this);
  cadre->addWidget(Label2, 1);
  Image1 = new QToolButton(Frame1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setArrowType(Qt::DownArrow);
  Image1->setAutoRaise(true);
  cadre->addWidget(Image1);
  Frame1->hide();
  ListeChamps = new QListWidget(Mappage->viewport());
  ListeChamps->setObjectName(QStringLiteral("ListeChamps"));
  ListeChamps->hide();

  auto *bas = new QGridLayout;
  bas->addWidget(titre(QStringLiteral("Catégorie trouvée"), this), 0, 0);
  CategorieTrouvee = new QLineEdit(this);
  CategorieTrouvee->setReadOnly(true);
  bas->addWidget(CategorieTrouvee, 1, 0);
  bas->addWidget(titre(QStringLiteral("sinon, saisir ou sélectionner :"), this), 0, 1);
  auto *cat = new QHBoxLayout;
  Categorie = new QLineEdit(this);
  Categorie->setObjectName(QStringLiteral("Categorie"));
  cat->addWidget(Categorie, 1);
  Image2 = new QToolButton(this);
  Image2->setArrowType(Qt::DownArrow);
  cat->addWidget(Image2);
  bas->addLayout(cat, 1, 1);
  MajI = new QCheckBox(
      QStringLiteral("Mettre à jour les informations société ou contact si déjà présent"), this);
  bas->addWidget(MajI, 2, 0, 1, 2);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  bas->addWidget(Label1, 1, 2);
  auto *boutons = new QHBoxLayout;
  Integrer = new BoutonZel(QStringLiteral("Intégrer"), this);
  Integrer->setObjectName(QStringLiteral("Integrer"));
  Interrompre = new BoutonZel(QStringLiteral("Interrompre"), this);
  Interrompre->setObjectName(QStringLiteral("Interrompre"));
  Annuler = new BoutonZel(QStringLiteral("Fermer"), this);
  Annuler->setObjectName(QStringLiteral("Annuler"));
  for (BoutonZel *b : {Integrer, Interrompre, Annuler}) {
    b->setFixedSize(110, 28);
    boutons->addWidget(b);
  }
  bas->addLayout(boutons, 1, 3, 2, 1);
  bas->setColumnStretch(0, 1);
  bas->setColumnStretch(1, 1);
  racine->addLayout(bas);
  ListeCategories = new QListWidget(this);
  ListeCategories->hide();

  connect(BoutonZel1, &BoutonZel::Click, this, &FormRepriseCSV::BoutonZel1_Click);
  // A path typed or pasted, then Entrée: that file is read as one chosen with "Parcourir...".
  connect(Fic, &QLineEdit::returnPressed, this, &FormRepriseCSV::AnalyserFichier);
  connect(ValideSepa, &BoutonZel::Click, this, &FormRepriseCSV::ValideSepa_Click);
  connect(SepaCols, &QLineEdit::textEdited, this, [this](const QString &t) {
    if (!t.isEmpty()) ValideSepa->show();
  });
  connect(Image1, &QToolButton::clicked, this, &FormRepriseCSV::Image1_Click);
  connect(Image2, &QToolButton::clicked, this, &FormRepriseCSV::Image2_Click);
  connect(ListeChamps, &QListWidget::itemClicked, this, &FormRepriseCSV::ListeChamps_Click);
  connect(ListeCategories, &QListWidget::itemClicked, this, &FormRepriseCSV::ListeCategories_Click);
  connect(Categorie, &QLineEdit::textEdited, ListeCategories, &QWidget::hide);
  connect(Integrer, &BoutonZel::Click, this, &FormRepriseCSV::Integrer_Click);
  connect(Interrompre, &BoutonZel::Click, this, &FormRepriseCSV::Interrompre_Click);
  connect(Annuler, &BoutonZel::Click, this, &FormRepriseCSV::Annuler_Click);

  choisirFichier = [this] {
    return QFileDialog::getOpenFileName(
        this, QStringLiteral("Sélection d'un fichier à intégrer"), DossierDeDepart(),
        QStringLiteral("Fichier de données (*.csv *.txt *.xls *.xlsx)"));
  };

  // Opening: the target list with the user's captions of the free fields.
  QStringList libres;
  for (int i = 0; i < 6; ++i) libres << Parametres::Valeur(QStringLiteral("LibelleFree%1").arg(i));
  Initialiser(m_etat, libres);
  // Centred on the main window, its frame included within its inside and the free part of
  // the screen (from 1024 x 768 on): the frame the window manager adds is not known yet, room
  // is kept for a title bar and borders.
  const QSize marges(8, 36);
  QSize taille(1120, 680);
  if (QWidget *p = Systeme::FenetrePrincipale()) {
    QRect libre = p->geometry();
    // Without a display (offscreen) the screen's size is a stand-in.
    if (p->screen() && QGuiApplication::platformName() != QLatin1String("offscreen"))
      libre = libre.intersected(p->screen()->availableGeometry());
    taille = taille.boundedTo(libre.size() - marges).expandedTo(minimumSizeHint());
    resize(taille);
    const QRect r = p->geometry();
    const int x = r.left() + r.width() / 2 - (width() + marges.width()) / 2;
    const int y = r.top() + r.height() / 2 - (height() + marges.height()) / 2;
    move(std::clamp(x, libre.left(),
                    std::max(libre.left(), libre.right() + 1 - width() - marges.width())),
         std::clamp(y, libre.top(),
                    std::max(libre.top(), libre.bottom() + 1 - height() - marges.height())));
  } else {
    resize(taille);
  }
  versEcran();
}

FormRepriseCSV::~FormRepriseCSV() {
  if (m_arretLecture) *m_arretLecture = true;  // a workbook still being read stops there
}

void FormRepriseCSV::depuisEcran() {
  m_etat.Fic = Fic->text();
  m_etat.SepaCols = SepaCols->text();
  m_etat.Categorie = Categorie->text();
  m_etat.MajI = MajI->isChecked();
}

void FormRepriseCSV::versEcran() {
  m_remplissage = true;
  Fic->setText(m_etat.Fic);
  SepaCols->setText(m_etat.SepaCols);
  ValideSepa->setVisible(m_etat.ValideSepaVisible);
  SepCols->setText(m_etat.SepCols);
  // The state keeps the index of the last column, which the reading uses; the heading
  // "Nombre de colonnes" shows how many there are.
  bool nombre = false;
  const int dernier = m_etat.NbCols.toInt(&nombre);
  NbCols->setText(nombre ? QString::number(dernier + 1) : m_etat.NbCols);
  EnteteCols->setText(m_etat.EnteteCols);
  FormatCols->setText(m_etat.FormatCols);
  Previsu->setPlainText(m_etat.Previsu);
  const int ligne = Mappage->currentRow();
  // The user reads French captions; the state keeps the target names the runs use, each
  // item of the field list holding its own.
  Mappage->clear();
  for (int i = 0; i < m_etat.Mappage.size(); ++i) Mappage->addItem(LigneMappageAffichee(m_etat, i));
  if (ligne >= 0 && ligne < Mappage->count()) Mappage->setCurrentRow(ligne);
  if (ListeChamps->count() != m_etat.ListeChamps.size()) {
    ListeChamps->clear();
    for (const QString &champ : m_etat.ListeChamps) {
      auto *item = new QListWidgetItem(LibelleChamp(m_etat, champ), ListeChamps);
      item->setData(Qt::UserRole, champ);
    }
  }
  CategorieTrouvee->setText(m_etat.CategorieTrouvee);
  Categorie->setText(m_etat.Categorie);
  const bool lecture = LectureEnCours();
  Integrer->setVisible(m_etat.IntegrerVisible);
  Integrer->setEnabled(!m_enCours && !lecture);
  Annuler->setEnabled(!m_enCours);
  Interrompre->setVisible(m_etat.InterrompreVisible || lecture);
  BoutonZel1->setEnabled(!lecture);
  ValideSepa->setEnabled(!lecture);
  Fic->setReadOnly(lecture);
  Label1->setText(m_etat.Label1);
  m_remplissage = false;
}

QString FormRepriseCSV::DossierDeDepart() const {
  const QString fichier = Fic->text().trimmed();
  const QDir dossier = QFileInfo(fichier).absoluteDir();
  return !fichier.isEmpty() && dossier.exists() ? dossier.absolutePath() : QDir::homePath();
}

void FormRepriseCSV::BoutonZel1_Click() {
  if (m_enCours || LectureEnCours()) return;
  if (!Fic->text().contains(QLatin1String("RepriseCSV"))) {
    // A dialog closed without a choice leaves the file and its analysis as they were.
    const QString choisi = choisirFichier();
    if (choisi.isEmpty()) return;
    Fic->setText(choisi);
  }
  AnalyserFichier();
}

void FormRepriseCSV::AnalyserFichier() {
  if (m_enCours || LectureEnCours()) return;
  depuisEcran();
  if (m_etat.Fic.isEmpty()) return;
  if (m_etat.estClasseur() && !m_etat.classeurLu()) {
    lireClasseur([this] { AnalyserFichier(); });
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents();
  // Candidates when the CV import assistant asked for identities from a list.
  const QVariant source =
      Systeme::FeuilleVisible(QStringLiteral("FormAssistImport"))
          ? Ecrans::Obtenir(QStringLiteral("FormAssistImport"))->property("SourceCV")
          : QVariant();
  m_etat.ModeCandidats = source.isValid() && (source.toInt() == 5 || source.toInt() == 6);
  RepriseListe::AnalyserFichier(m_etat);
  // A new file read: it can be imported, whatever the last run left ("Intégrer" hidden after
  // a complete run, "Interrompre" with nothing to stop).
  m_etat.IntegrerVisible = true;
  m_etat.InterrompreVisible = false;
  m_ficAnalyse = m_etat.Fic;
  QApplication::restoreOverrideCursor();
  Frame1->hide();
  ListeChamps->hide();
  versEcran();
  if (!m_etat.Message.isEmpty()) {
    const QString message = m_etat.Message;
    m_etat.Message.clear();
    Systeme::AfficherMessage(message);
  }
}

void FormRepriseCSV::lireClasseur(const std::function<void()> &suite) {
  // A workbook of a million cells takes seconds to read: the window goes on meanwhile, shows
  // the progress and can stop it. The reading touches no base; what it read is used here.
  auto arret = std::make_shared<std::atomic_bool>(false);
  auto pourcent = std::make_shared<std::atomic_int>(0);
  auto lu = std::make_shared<RepriseListe::ClasseurLu>();
  const QString chemin = m_etat.Fic;
  QThread *travail = QThread::create([chemin, arret, pourcent, lu] {
    *lu = RepriseListe::LireClasseur(chemin, [arret, pourcent](int p) {
      pourcent->store(p);
      return !*arret;
    });
  });
  m_arretLecture = arret;
  auto *progres = new QTimer(this);
  const auto montrer = [this, pourcent] {
    Label1->setText(QStringLiteral("Lecture du classeur : %1 %").arg(pourcent->load()));
  };
  connect(progres, &QTimer::timeout, this, montrer);
  progres->start(100);
  montrer();
  connect(travail, &QThread::finished, travail, &QObject::deleteLater);
  // A window destroyed meanwhile receives nothing; a reading stopped leaves the window as it
  // was before it.
  connect(travail, &QThread::finished, this, [this, arret, lu, suite, progres] {
    delete progres;
    if (m_arretLecture == arret) m_arretLecture.reset();
    if (*arret || lu->interrompu) {
      // The window shows again the file it analysed last, with its analysis.
      m_etat.Fic = m_ficAnalyse;
      versEcran();
      Label1->setText(QStringLiteral("Lecture du classeur interrompue"));
      emit LectureTerminee(false);
      return;
    }
    m_etat.Lu = std::make_shared<const RepriseListe::ClasseurLu>(std::move(*lu));
    versEcran();
    const QPointer<FormRepriseCSV> moi(this);
    suite();
    if (moi) emit LectureTerminee(true);
  });
  travail->start();
  versEcran();
  Label1->setText(QStringLiteral("Lecture du classeur : 0 %"));
}

void FormRepriseCSV::ValideSepa_Click() {
  AnalyserFichier();
  ValideSepa->hide();
}

bool FormRepriseCSV::eventFilter(QObject *objet, QEvent *evenement) {
  if (objet == Mappage->viewport() && evenement->type() == QEvent::MouseMove) {
    if (!ListeChamps->isVisible())
      survoler(Mappage->indexAt(static_cast<QMouseEvent *>(evenement)->position().toPoint()).row());
  } else if (objet == Label2 && evenement->type() == QEvent::MouseButtonRelease) {
    Image1_Click();
    return true;
  }
  return QWidget::eventFilter(objet, evenement);
}

// The hover frame on mapping line `ligne`, with its target.
void FormRepriseCSV::survoler(int ligne) {
  if (ligne < 0 || ligne >= Mappage->count()) {
    Frame1->hide();
    return;
  }
  m_ligneSurvolee = ligne;
  Mappage->setCurrentRow(ligne);
  const QRect r = Mappage->visualItemRect(Mappage->item(ligne));
  const int gauche = Mappage->fontMetrics().horizontalAdvance(QString(28, QLatin1Char('M')));
  Frame1->setGeometry(gauche, r.top(), std::max(160, Mappage->viewport()->width() - gauche),
                      r.height() + 2);
  Label2->setText(Mappage->item(ligne)->text().mid(28));
  Frame1->show();
  Frame1->raise();
}

void FormRepriseCSV::Image1_Click() {
  if (ListeChamps->isVisible()) {
    ListeChamps->hide();
    return;
  }
  if (Mappage->currentRow() < 0) return;
  if (!Frame1->isVisible()) survoler(Mappage->currentRow());
  const int haut = std::min(260, Mappage->viewport()->height());
  int y = Frame1->geometry().bottom() + 2;
  if (y + haut > Mappage->viewport()->height()) y = std::max(0, Frame1->y() - haut);
  ListeChamps->setGeometry(Frame1->x(), y, Frame1->width(), haut);
  ListeChamps->show();
  ListeChamps->raise();
}

void FormRepriseCSV::ListeChamps_Click() {
  const int ligne = Mappage->currentRow();
  if (ligne < 0 || !ListeChamps->currentItem()) return;
  depuisEcran();
  ChoisirChamp(m_etat, ligne, ListeChamps->currentItem()->data(Qt::UserRole).toString());
  ListeChamps->hide();
  versEcran();
  survoler(ligne);
}

bool FormRepriseCSV::ChampPresent(const QString &nom) const {
  return RepriseListe::ChampPresent(m_etat, nom);
}

void FormRepriseCSV::Image2_Click() {
  if (ListeCategories->isVisible()) {
    ListeCategories->hide();
    return;
  }
  // The categories of the companies the user may see, as they stand when the list opens.
  ListeCategories->clear();
  const Filtre f = Sql::avecCondition(u"SELECT DISTINCT Categorie FROM Societes"_qs,
                                      Visibilite::Societes(QString()), u"ORDER BY 1"_qs);
  for (const QVariantMap &l : Sql::lignes(f.sql(), f.valeurs())) {
    const QVariant c = l.value(u"Categorie"_qs);
    if (!c.isNull()) ListeCategories->addItem(c.toString());
  }
  const QPoint p = Categorie->mapTo(this, QPoint(0, 0));
  const int haut = 180;
  ListeCategories->setGeometry(p.x(), std::max(0, p.y() - haut), Categorie->width(), haut);
  ListeCategories->show();
  ListeCategories->raise();
}

void FormRepriseCSV::ListeCategories_Click() {
  if (!ListeCategories->currentItem()) return;
  Categorie->setText(ListeCategories->currentItem()->text());
  ListeCategories->hide();
}

void FormRepriseCSV::Integrer_Click() {
  // One run at a time: the button stays disabled until the run ends.
  if (m_enCours || LectureEnCours()) return;
  depuisEcran();
  if (!m_etat.Fic.isEmpty() && m_etat.Fic != m_ficAnalyse) {
    // A path typed since the last analysis: its columns are not those the fields shown were
    // set for. The file is read first; the user checks the fields, then imports.
    // A file that cannot be read is said by the analysis itself.
    AnalyserFichier();
    if (!m_etat.Previsu.isEmpty() || LectureEnCours())
      Systeme::AfficherMessage(
          QStringLiteral("Le fichier « %1 » n'était pas encore analysé : vérifiez la "
                         "correspondance des champs, puis cliquez à nouveau sur « Intégrer ».")
              .arg(QFileInfo(m_etat.Fic).fileName()));
    return;
  }
  if (m_etat.estClasseur() && !m_etat.classeurLu()) {
    // A workbook not read yet (or changed since): read first, then the run.
    lireClasseur([this] { Integrer_Click(); });
    return;
  }
  m_enCours = true;
  m_etat.AssistantCVVisible = Systeme::FeuilleVisible(QStringLiteral("FormAssistImport"));
  versEcran();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Suivi suivi;
  // The counter is repainted a few times a second, not after every row: a label's new text
  // lays out and paints the window again, which costs more than a row.
  QElapsedTimer affichage;
  suivi.avancer = [this, &affichage](EtatReprise &) {
    if (!affichage.isValid() || affichage.elapsed() >= 150) {
      Label1->setText(m_etat.Label1);
      Interrompre->show();
      affichage.start();
    }
    // Clicks on "Interrompre" reach the state here, between two rows.
    QApplication::processEvents();
  };
  suivi.message = [](const QString &texte) {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    Systeme::AfficherMessage(texte);
    QApplication::restoreOverrideCursor();
  };
  const ResultatRun r = RepriseListe::Integrer(m_etat, suivi);
  if (r.lance && !r.interrompu && !r.echec) {
    // The campaign screen is made again for the new lists; the one in front comes back at
    // once, or the main window's area stays empty. A campaign being sent keeps its screen:
    // unloading it would cut the run short; its lists are read again when it is next made.
    QWidget *campagnes = Ecrans::SiCharge(QStringLiteral("FormMailing"));
    if (campagnes && Ecrans::CampagneEnCours()) {
      Systeme::LogError(QStringLiteral("FormRepriseCSV.Integrer"), 0,
                        QStringLiteral("Campagne en cours : l'écran des campagnes est gardé"));
    } else if (campagnes) {
      const bool devant = campagnes->isVisible();
      Ecrans::Decharger(QStringLiteral("FormMailing"));
      if (devant) Ecrans::Devant(QStringLiteral("FormMailing"));
    }
    Systeme::PurgerCache(1);
    if (Ecrans::SiCharge(QStringLiteral("FormProspect"))) Ecrans::RechargerSocietes();
    if (Ecrans::SiCharge(QStringLiteral("FormCV"))) Ecrans::RechargerCandidats();
  } else if ((r.interrompu || r.echec) && Ecrans::SiCharge(QStringLiteral("FormProspect"))) {
    Ecrans::RechargerSocietes();
  }
  QApplication::restoreOverrideCursor();
  m_enCours = false;
  m_etat.InterrompreVisible = false;  // nothing runs any more
  versEcran();
  if (m_etat.ListeCategoriesVisible && ListeCategories->count() > 0) ListeCategories->show();
  if (!r.message.isEmpty()) Systeme::AfficherMessage(r.message);
  if (!r.lance) Categorie->setFocus();
}

void FormRepriseCSV::Interrompre_Click() {
  if (m_arretLecture) {
    *m_arretLecture = true;
    return;
  }
  m_etat.Interruption = true;
}

void FormRepriseCSV::Annuler_Click() {
  if (m_enCours) return;
  Ecrans::DechargerPlusTard(QStringLiteral("FormRepriseCSV"), this);
}

void FormRepriseCSV::closeEvent(QCloseEvent *evenement) {
  // A run holds the window's state: it stops first, then the window may close.
  if (m_enCours) {
    m_etat.Interruption = true;
    evenement->ignore();
    return;
  }
  // A workbook being read is dropped: the window closes at once.
  if (m_arretLecture) *m_arretLecture = true;
  QWidget::closeEvent(evenement);
}

namespace Societes {

void EnregistrerRepriseListe() {
  Ecrans::Enregistrer(QStringLiteral("FormRepriseCSV"), [] { return new FormRepriseCSV; });
}

}  // namespace Societes
