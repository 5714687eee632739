/*
 * Runs the import assistant as a two-step dialogue: a radio button stores a source number, and the
 * "Suivant" button acts on it. File and folder sources fill the result list, whose rows are then
 * handed to a run; the mail folder and the old base first open an options panel and start on the
 * next press; the remaining sources open another screen. File and mail runs report through
 * signals, the takeover through callbacks, and they write to the same list and labels. Stopping
 * and closing are requests kept in shared flags, and while a run is going the window is unloaded
 * only when that run ends.
 */
#include "candidates/formassistimport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShowEvent>

#include "candidates/executionmails.h"
#include "candidates/formcv.h"
#include "common/avis.h"
#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "common/remise.h"
#include "data/droits.h"
#include "mailfolder/dossieroutlook.h"
#include "ui/controles.h"
#include "ui/dialogues.h"

using Systeme::TwipsEnPixels;

namespace {

const QString kNomAssistImport = QStringLiteral("FormAssistImport");
// At 15 twips a pixel (96 dpi) this is about 616 by 388 pixels, the size used in the worked
// numbers below.
constexpr int kLargeur = 9250, kHauteur = 5820;  // twips

// The sources in their order on the page, with their captions.
const struct {
  // The number BoutonZel2_Click switches on, not the row: the third row carries 1. Rows can be
  // reordered freely, but a changed number must change in that switch, in construire() and in the
  // tests on m_source too.
  int index;
  const char *libelle;
} kSources[] = {
    {0, "Importer des CV à partir de fichiers (sélection unitaire ou multiple)"},
    {7, "Importer des CV à partir d'un dossier et tous ses sous-dossiers"},
    {1, "Importer des candidatures depuis la messagerie locale"},
    {3, "Saisie manuelle ou copier/coller"},
    {4, "Reprise de données depuis une base Tamsrow V4"},
    {5, "Reprise de données depuis une autre base de Tamsrow V5"},
    {6, "Importer des identités de candidats depuis un fichier MS Excel ou CSV"},
    {2, "Alimenter en continu à partir d'une adresse e-mail"},
};

QLabel *libelleAssistImport(const QString &texte, QWidget *parent, int x, int y, int l, int h) {
  auto *lbl = new QLabel(texte, parent);
  lbl->setGeometry(x, y, l, h);
  return lbl;
}

}  // namespace

Operation<RepriseBase::Fin(const RepriseBase::Parametres &, const RepriseBase::Suivi &)>
    AssistantImport::RepriseZel("AssistantImport::RepriseZel", RepriseBase::Fin::Vide);

// An empty answer means the user cancelled, and repriseAncienneVersion() then stays on the source
// page. The filter lets only a file named exactly Tamsrow.mde be picked.
std::function<QString(const QString &)> FormAssistImport::ChoisirBaseZel =
    [](const QString &depart) {
      return QFileDialog::getOpenFileName(Systeme::FenetreDemandeuse(),
                                          QStringLiteral("Sélection d'une base de Tamsrow"), depart,
                                          QStringLiteral("Fichier de type Tamsrow (Tamsrow.mde)"));
    };

// Cancelling gives an empty list, which choisirFichiers() takes as nothing to do.
std::function<QStringList()> FormAssistImport::ChoisirFichiers = [] {
  return QFileDialog::getOpenFileNames(Systeme::FenetreDemandeuse(),
                                       QStringLiteral("Sélection d'un ou plusieurs CV à intégrer"),
                                       QString(), AssistantImport::FiltreDialogue());
};

std::function<QString()> FormAssistImport::ChoisirDossierMails = [] {
  return QFileDialog::getExistingDirectory(
      Systeme::FenetreDemandeuse(), QStringLiteral("Dossier de messagerie"), Outlook::Dossier());
};

std::function<QString()> FormAssistImport::ChoisirDossierCV = [] {
  return Dialogues::ChoisirDossier(
      QStringLiteral("Veuillez sélectionner le dossier contenant les CVs"));
};

FormAssistImport::FormAssistImport(QWidget *parent) : QWidget(parent) {
  setObjectName(kNomAssistImport);
  setWindowTitle(QStringLiteral("Assistant d'importation"));
  // A window the user works in over the main window, during and after a run: a tool window of
  // it, kept above it by the desktop whatever is clicked there (a candidate of the list too).
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  // Must come before construire(), which places its controls by width() and height().
  setFixedSize(TwipsEnPixels(kLargeur), TwipsEnPixels(kHauteur));
  construire();
  const Principale &p = principale();
  // Synchronised mode: only the file source, everything else is queued for later.
  if (p.ModeSynchro)
    for (QRadioButton *b : std::as_const(m_sources))
      if (b->property("source").toInt() != 0) b->setEnabled(false);
}

FormAssistImport::~FormAssistImport() = default;

// Builds every page at once and stacks them in the same area: the sources, the result list and the
// two option frames. Only the sources start visible; later steps swap pages by showing and hiding
// them. Object names matter here, since some boxes are found again by name.
void FormAssistImport::construire() {
  // With a width of 616 pixels, 900 twips give a left margin of 60 and a page width of 616 - 60 -
  // 20 = 536.
  const int gauche = TwipsEnPixels(900);
  const int largeurPage = width() - gauche - 20;
  auto *titre =
      libelleAssistImport(QStringLiteral("Alimentation de la base de données en candidatures"),
                          this, gauche, 10, largeurPage, 24);
  QFont f = titre->font();
  f.setPointSize(f.pointSize() + 3);
  f.setBold(true);
  titre->setFont(f);
  titre->setObjectName(QStringLiteral("LibelleChamp1"));

  auto *image = new QLabel(this);
  image->setObjectName(QStringLiteral("Image2"));
  image->setGeometry(6, 40, gauche - 12, 260);
  const QPixmap px(Plateforme::DossierPartage() + QStringLiteral("/images/boutonsimport.jpg"));
  // A missing or unreadable picture gives a null pixmap: the label stays blank and the window
  // works without it.
  if (!px.isNull()) image->setPixmap(px.scaled(image->size(), Qt::KeepAspectRatio));

  // Page of the sources.
  m_pageSources = new QWidget(this);
  m_pageSources->setGeometry(gauche, 40, largeurPage, 270);
  libelleAssistImport(QStringLiteral("Sélectionner la source des CV à intégrer"), m_pageSources, 0,
                      0, largeurPage, 20)
      ->setObjectName(QStringLiteral("LibelleChamp20"));
  int y = 28;
  for (const auto &s : kSources) {
    auto *b = new QRadioButton(QString::fromUtf8(s.libelle), m_pageSources);
    b->setObjectName(QStringLiteral("SourceCV%1").arg(s.index));
    // bouton() and the synchronised-mode test in the constructor recognise a button by this
    // property, not by its place in m_sources.
    b->setProperty("source", s.index);
    b->setGeometry(10, y, largeurPage - 10, 26);
    // Eight rows start at 28, 57 and so on to 231, and the last ends at 257, inside the page's 270
    // pixels. A ninth would end at 286 and be cut off.
    y += 29;
    // QRadioButton::clicked answers the user only, not setChecked(); that is why setSourceCV()
    // calls SourceCV_Click() itself.
    connect(b, &QRadioButton::clicked, this, [this, i = s.index] { SourceCV_Click(i); });
    m_sources << b;
  }
  // Matches the initial m_source of 0. The loop above must have filled m_sources first, or
  // bouton() would answer null.
  bouton(0)->setChecked(true);

  // The result list: the paths to integrate, then their lines.
  Resultat = new QListWidget(this);
  Resultat->setObjectName(QStringLiteral("Resultat"));
  Resultat->setGeometry(gauche - 40, 40, width() - gauche + 30, 250);
  QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixe.setFamilies(
      {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), fixe.family()});
  fixe.setPointSize(9);
  Resultat->setFont(fixe);
  Resultat->hide();

  // Mail folder options.
  Frame2 = new QFrame(this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  Frame2->setGeometry(gauche, 40, largeurPage, 250);
  libelleAssistImport(QStringLiteral("Intégration des CV reçus dans la messagerie locale"), Frame2,
                      0, 0, largeurPage, 22);
  libelleAssistImport(QStringLiteral("Dossier"), Frame2, 0, 34, 80, 22);
  // Shows only the last part of the chosen path; the run uses the full path in m_dossierMails, so
  // the field is read-only.
  DossierOutlook = new QLineEdit(QStringLiteral("Boîte de réception"), Frame2);
  DossierOutlook->setObjectName(QStringLiteral("DossierOutlook"));
  DossierOutlook->setReadOnly(true);
  DossierOutlook->setGeometry(90, 34, 280, 24);
  auto *autre = new BoutonZel(QStringLiteral("Autre..."), Frame2);
  autre->setObjectName(QStringLiteral("ChoisirDossier"));
  autre->setGeometry(380, 32, 90, 28);
  connect(autre, &BoutonZel::Click, this, &FormAssistImport::ChoisirDossier_Click);
  libelleAssistImport(QStringLiteral("Depuis le"), Frame2, 0, 70, 80, 22);
  // A placeholder: lancerMails() replaces this date each time it opens the panel.
  DateDebOutlook = new QLineEdit(QStringLiteral("01/01/2011"), Frame2);
  DateDebOutlook->setObjectName(QStringLiteral("DateDebOutlook"));
  DateDebOutlook->setGeometry(90, 70, 120, 24);
  libelleAssistImport(QStringLiteral("Options"), Frame2, 0, 104, 80, 22);
  ToutScanner = new QCheckBox(
      QStringLiteral(
          "Contrôler toutes les dates (dans le cas d'utilisation de Microsoft Exchange)"),
      Frame2);
  ToutScanner->setGeometry(16, 128, largeurPage - 16, 24);
  QueDesCV =
      new QCheckBox(QStringLiteral("Tous les messages du dossier sont des candidatures"), Frame2);
  QueDesCV->setGeometry(16, 156, largeurPage - 16, 24);
  libelleAssistImport(QStringLiteral("Pas de contrôle sur la nature des PJ"), Frame2, 36, 180, 300,
                      20)
      ->setObjectName(QStringLiteral("Label5"));
  Frame2->hide();

  // Takeover of a previous version's base.
  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(gauche, 40, largeurPage, 250);
  libelleAssistImport(QStringLiteral("Reprise des données d'une base de Tamsrow V4"), Frame1, 0, 0,
                      largeurPage, 22);
  // The order is a contract: box i becomes params.Options[i] in repriseAncienneVersion().
  const char *options[] = {"Candidats", "Appels d'offres", "Affectations",
                           "Recalcul des affectations", "Modèles de messages"};
  for (int i = 0; i < 5; ++i) {
    auto *c = new QCheckBox(QString::fromUtf8(options[i]), Frame1);
    // Gives "RepriseZel40" to "RepriseZel44". repriseAncienneVersion() looks the boxes up by these
    // names and uses the result without a null test, so both loops must cover the same numbers.
    c->setObjectName(QStringLiteral("RepriseZel4%1").arg(i));
    c->setGeometry(20, 32 + 28 * i, 300, 24);
  }
  // The key of the previous settings file: each user's old files may have their own.
  libelleAssistImport(QStringLiteral("Clé des fichiers de paramètres :"), Frame1, 20,
                      32 + 28 * 5 + 8, 220, 24)
      ->setObjectName(QStringLiteral("LibelleCle"));
  CleParametres = new QLineEdit(Frame1);
  CleParametres->setObjectName(QStringLiteral("CleParametres"));
  CleParametres->setGeometry(240, 32 + 28 * 5 + 8, 70, 24);
  CleParametres->setMaxLength(4);
  CleParametres->setInputMask(QStringLiteral("9999"));
  CleParametres->setText(RepriseBase::CleParametres());
  // textEdited is raised by typing and not by the setText() above, so showing the stored key does
  // not write it back. With fewer than four digits typed, nothing is stored and the earlier key
  // stays.
  connect(CleParametres, &QLineEdit::textEdited, this, [](const QString &t) {
    if (t.size() == 4) principale().Perso.insert(QStringLiteral("CleParamV4"), t);
  });
  Frame1->hide();

  // Status line and the file link.
  Label1 = libelleAssistImport(QString(), this, gauche - 40, 296, width() - gauche + 30, 18);
  Label1->setObjectName(QStringLiteral("Label1"));
  LibelleChamp2 = libelleAssistImport(QString(), this, gauche - 40, 314, width() - gauche + 30, 18);
  LibelleChamp2->setObjectName(QStringLiteral("LibelleChamp2"));
  LibelleChamp2->setCursor(Qt::PointingHandCursor);
  LibelleChamp2->setStyleSheet(
      QStringLiteral("QLabel { color: #0033AA; } QLabel:hover { text-decoration: underline; }"));
  // A QLabel has no click signal; eventFilter() turns a mouse release on it into
  // LibelleChamp_Click().
  LibelleChamp2->installEventFilter(this);

  // The buttons, left to right.
  const int yb = height() - 44, lb = 110, hb = 30;
  // Leaves room for four buttons of 110 pixels with gaps of 8: 616 - 4 * 118 - 12 = 132. They then
  // start at 132, 250, 368 and 486, and the last ends 20 pixels from the edge.
  int x = width() - 4 * (lb + 8) - 12;
  // Captures x by reference and moves it on at each call, so the order of the calls below is the
  // order on screen.
  auto creer = [&](const QString &texte, const char *nom) {
    auto *b = new BoutonZel(texte, this);
    b->setObjectName(QString::fromLatin1(nom));
    b->setGeometry(x, yb, lb, hb);
    x += lb + 8;
    return b;
  };
  BoutonZel4 = creer(QStringLiteral("Interrompre"), "BoutonZel4");
  BoutonZel3 = creer(QStringLiteral("Précédent"), "BoutonZel3");
  BoutonZel2 = creer(QStringLiteral("Suivant"), "BoutonZel2");
  BoutonZel1 = creer(QStringLiteral("Fermer"), "BoutonZel1");
  connect(BoutonZel1, &BoutonZel::Click, this, &FormAssistImport::BoutonZel1_Click);
  connect(BoutonZel2, &BoutonZel::Click, this, &FormAssistImport::BoutonZel2_Click);
  connect(BoutonZel3, &BoutonZel::Click, this, &FormAssistImport::BoutonZel3_Click);
  connect(BoutonZel4, &BoutonZel::Click, this, &FormAssistImport::BoutonZel4_Click);
}

// The release is noticed but not consumed: the base class answer lets the label go on handling it.
bool FormAssistImport::eventFilter(QObject *objet, QEvent *e) {
  if (objet == LibelleChamp2 && e->type() == QEvent::MouseButtonRelease) LibelleChamp_Click();
  return QWidget::eventFilter(objet, e);
}

// Answers null for a number that has no button, so callers must test it unless they pass a number
// from kSources.
QRadioButton *FormAssistImport::bouton(int source) const {
  for (QRadioButton *b : m_sources)
    if (b->property("source").toInt() == source) return b;
  return nullptr;
}

// Write side of the SourceCV property. A number without a button is still stored; "Suivant" then
// falls into its default case and does nothing.
void FormAssistImport::setSourceCV(int index) {
  if (QRadioButton *b = bouton(index)) b->setChecked(true);
  SourceCV_Click(index);
}

void FormAssistImport::SourceCV_Click(int index) {
  m_source = index;
  // A newly chosen source starts again from its first step, so the folder tree must be listed
  // before it can be run.
  m_listeDossierPrete = false;
}

// IntegrerCV() overwrites the path but passes on the name as it finds it. A caller who wants the
// document known under another name calls this first.
void FormAssistImport::ModifNomFic(const QString &texte) {
  m_fichierCourant = texte;
  m_nomFichierCourant = texte;
}

// Calls the integration engine directly, without an ExecutionFichiers: runEnCours() stays false,
// and neither finDeRun() nor runTermine takes part.
void FormAssistImport::IntegrerCV(const QString &chemin) {
  hide();
  m_fichierCourant = chemin;
  AssistImport::Contexte ctx;
  ctx.NomFichierCourant = m_nomFichierCourant;
  ctx.SourceChoisie = m_source;
  ctx.Message = Systeme::AnnonceParMessage();
  AssistImport::IntegrerFichierCV(chemin, ctx);
  Ecrans::DechargerPlusTard(kNomAssistImport, this);
}

// Tests the right and also shows the refusal, so callers only have to return on false.
bool FormAssistImport::droitCV() {
  if (Fonctionnel::Droit(13)) return true;
  Systeme::AfficherMessage(Fonctionnel::TexteSansDroits());
  return false;
}

void FormAssistImport::montrerResultat(bool oui) {
  Resultat->setVisible(oui);
  // The source page comes back only if neither option frame occupies its place. isVisible() is the
  // test, so a frame must be hidden before this is called.
  m_pageSources->setVisible(!oui && !Frame2->isVisible() && !Frame1->isVisible());
}

void FormAssistImport::ajouter(const QStringList &lignes) {
  Resultat->addItems(lignes);
}

void FormAssistImport::BoutonZel2_Click() {
  if (runEnCours()) return;  // one run at a time
  // Otherwise the file link would still open the document of an earlier run.
  m_fichierCourant.clear();
  // The mail run and the takeover read this flag while they work; a request left from an earlier
  // run would stop the new one.
  m_demandeArret = false;
  const bool avecArgument = !principale().Argument.isEmpty();
  switch (m_source) {
    case 6:
      Ecrans::Decharger(QStringLiteral("FormAccueil"));
      Ecrans::Devant(QStringLiteral("FormRepriseCSV"));
      break;
    case 5:
      Ecrans::Decharger(QStringLiteral("FormAccueil"));
      Ecrans::Devant(QStringLiteral("FormSynchronisation"));
      break;
    case 3:
      Ecrans::Devant(QStringLiteral("FormModifCV"));
      if (avecArgument) showMinimized();
      break;
    case 2:
      if (droitCV()) Ecrans::AfficherParam(10);
      break;
    case 1:
      lancerMails();
      break;
    case 0:
      choisirFichiers();
      break;
    case 7:
      // The first press lists the tree so the user can look it over; the second runs the rows
      // listed.
      if (!m_listeDossierPrete)
        listerDossier();
      else
        lancerFichiers();
      break;
    case 4:
      repriseAncienneVersion();
      break;
    default:
      break;
  }
}

void FormAssistImport::choisirFichiers() {
  if (!droitCV()) return;
  // The dialog answers a list of full paths, appended in its order.
  const QStringList choisis = ChoisirFichiers ? ChoisirFichiers() : QStringList();
  if (choisis.isEmpty()) return;
  m_fichierCourant = choisis.first();
  // Added after the rows already there, and lancerFichiers() takes every row of the list, not just
  // this choice.
  ajouter(choisis);
  lancerFichiers();
}

void FormAssistImport::listerDossier() {
  if (!droitCV()) return;
  // The test covers an unset std::function, which would throw if called.
  const QString dossier = ChoisirDossierCV ? ChoisirDossierCV() : QString();
  if (!dossier.isEmpty()) {
    const QStringList fichiers = AssistantImport::ListerArbre(m_dossiers, dossier);
    montrerResultat(true);
    ajouter(fichiers);
  }
  setWindowTitle(QStringLiteral("Importation (%1)").arg(Resultat->count()));
  m_listeDossierPrete = true;
}

// Row i of the list, path i of the run and the index i in its signals are the same document. Rows
// may be appended during the run, as "Interrompre" does, but inserting or removing one higher up
// would put results on the wrong lines.
void FormAssistImport::lancerFichiers() {
  if (!droitCV()) return;
  montrerResultat(true);
  QStringList chemins;
  for (int i = 0; i < Resultat->count(); ++i) chemins << Resultat->item(i)->text();
  auto *run = new AssistantImport::ExecutionFichiers(chemins, principale().ModeSynchro, this);
  run->SourceChoisie = m_source;
  // A QPointer, so it falls back to null once the run deletes itself after its end, and
  // runEnCours() can go on testing it.
  m_execution = run;
  connect(run, &AssistantImport::ExecutionFichiers::documentCommence, this,
          [this](int i, const QString &chemin) {
            m_fichierCourant = chemin;
            // A path that no longer exists gives an empty name.
            m_nomFichierCourant =
                QFileInfo::exists(chemin) ? QFileInfo(chemin).fileName() : QString();
            LibelleChamp2->setText(chemin);
            // The index counts from 0: i = 2 of 12 rows shows "Intégration 3/12".
            setWindowTitle(QStringLiteral("Intégration %1/%2").arg(i + 1).arg(Resultat->count()));
          });
  connect(run, &AssistantImport::ExecutionFichiers::libelle, Label1, &QLabel::setText);
  connect(run, &AssistantImport::ExecutionFichiers::documentTermine, this,
          [this](int i, const QString &ligne) {
            // item() answers null when the row is gone, for instance after "Précédent" has cleared
            // the list during a run.
            if (QListWidgetItem *it = Resultat->item(i)) it->setText(ligne);
            // The list follows the current line.
            if (QListWidgetItem *it = Resultat->item(i)) Resultat->scrollToItem(it);
          });
  connect(run, &AssistantImport::ExecutionFichiers::termine, this, [this, run](bool interrompue) {
    if (run->cvCree()) m_cvCree = true;
    if (interrompue) ajouter(AssistantImport::LignesInterruptionManuelle());
    // Deferred, because the run is still emitting the signal being handled here.
    run->deleteLater();
    finDeRun();
  });
  // Started after all the connections, so that no early signal is missed.
  run->demarrer();
}

void FormAssistImport::lancerMails() {
  if (!droitCV()) return;
  // The frame's visibility is the step marker: hidden means first press, so show the options and
  // stop; visible means the user has confirmed them.
  if (!Frame2->isVisible()) {
    m_pageSources->hide();
    Frame2->show();
    // Proposes the last five days, so on the 20th the field shows the 15th. The user can change it
    // before the second press.
    DateDebOutlook->setText(Horloge::aujourdhui().addDays(-5).toString(u"dd/MM/yyyy"_qs));
    return;
  }
  Frame2->hide();
  montrerResultat(true);
  lancerMailsDossier();
}

void FormAssistImport::ChoisirDossier_Click() {
  const QString dossier = ChoisirDossierMails ? ChoisirDossierMails() : QString();
  m_dossierMails = dossier;  // cancelled: the inbox again, the name shown stays
  if (!dossier.isEmpty()) DossierOutlook->setText(QFileInfo(dossier).fileName());
}

void FormAssistImport::repriseAncienneVersion() {
  Principale &p = principale();
  // First press: choose the base and show the options. The flag then stays set, so after
  // "Précédent" a further press runs again on the same base without asking.
  if (!m_panneauReprise) {
    // The dialog starts where the previous version kept its data.
    QString depart = Plateforme::CheminLocal(Fonctionnel::CheminAncienneVersion());
    // A path to a file, or to something that does not exist, is cut back to its parent folder.
    if (!depart.isEmpty() && !QFileInfo(depart).isDir()) depart = QFileInfo(depart).absolutePath();
    const QString base = ChoisirBaseZel ? ChoisirBaseZel(depart) : QString();
    // Cancelling, or an answer still holding a "*", picks no base: nothing is stored and the
    // sources stay on screen.
    if (base.isEmpty() || base.contains(QLatin1Char('*'))) return;
    p.Perso.insert(QStringLiteral("CheminZel"), base);
    m_pageSources->hide();
    Frame1->show();
    m_panneauReprise = true;
    return;
  }
  if (m_repriseEnCours) return;
  // The result list takes the panel's place; "Précédent" brings the panel back.
  Frame1->hide();
  montrerResultat(true);
  RepriseBase::Parametres params;
  params.CheminZel = p.Perso.value(QStringLiteral("CheminZel")).toString();
  for (int i = 0; i < 5; ++i)
    params.Options[size_t(i)] =
        findChild<QCheckBox *>(QStringLiteral("RepriseZel4%1").arg(i))->isChecked();
  // The takeover also receives the text typed in the candidate screen's search box, if that screen
  // is loaded; it is not loaded for this purpose.
  if (QWidget *cv = Ecrans::SiCharge(QStringLiteral("FormCV")))
    if (auto *r = cv->findChild<QLineEdit *>(QStringLiteral("RechercheCV")))
      params.RechercheAO = r->text();
  RepriseBase::Suivi suivi;
  suivi.Libelle = [this](const QString &t) { Label1->setText(t); };
  suivi.AjouterLigne = [this](const QString &t) { Resultat->addItem(t); };
  suivi.NombreLignes = [this] { return Resultat->count(); };
  suivi.PremiereLigne = [this](int n) {
    if (QListWidgetItem *it = Resultat->item(n))
      Resultat->scrollToItem(it, QAbstractItemView::PositionAtTop);
  };
  suivi.ViderLignes = [this] { Resultat->clear(); };
  // Lets clicks through while the takeover holds this call. "Interrompre" and "Fermer" work only
  // because of it, and it is also why m_repriseEnCours must be set before the call.
  suivi.Evenements = [] { QCoreApplication::processEvents(); };
  suivi.Devant = [this] {
    if (isVisible() && !isActiveWindow()) raise();
  };
  suivi.Arret = [this] { return m_demandeArret; };
  suivi.Message = Systeme::AnnonceParMessage();
  suivi.Occupe = [this](bool oui) {
    if (oui)
      setCursor(Qt::WaitCursor);
    else
      unsetCursor();
  };
  m_repriseEnCours = true;
  BoutonZel2->setEnabled(false);
  // Runs to its end before returning, with callbacks that hold this window's pointer: the window
  // must outlive the call. Its return value is not used.
  AssistantImport::RepriseZel(params, suivi);
  m_repriseEnCours = false;
  BoutonZel2->setEnabled(true);
  // The takeover may have changed the candidates, so the cached list is dropped before the reload
  // reads it.
  Systeme::PurgerCacheCV();
  if (p.Argument.isEmpty()) Ecrans::RechargerCandidats();
  // "Fermer" pressed during the takeover only hid the window and set the flag; the unload is done
  // here.
  if (m_fermeture) Ecrans::DechargerPlusTard(kNomAssistImport, this);
}

void FormAssistImport::finDeRun() {
  Principale &p = principale();
  Label1->setText(QStringLiteral("Réinitialisation liste"));
  Systeme::PurgerCacheCV();
  if (p.Argument.isEmpty() && !p.ModeSynchro) {
    // The candidate screen's own command is tried first; if it cannot be called, the general
    // reload takes its place.
    if (!Ecrans::AppelerEcran(QStringLiteral("FormCV"), "MenuCVJour1_Click"))
      Ecrans::RechargerCandidats();
    if (auto *cv = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV"))))
      cv->CompterSocietesSiAucune();
  } else if (m_cvCree && p.Argument == u"Import") {
    // Written only when a run created a candidate, then the flag is cleared so that the same
    // creation is not signalled twice.
    AssistantImport::EcrireSignalImport();
    m_cvCree = false;
  }
  // Only "Fermer" is left: another import needs a new window, which is why the candidate screen
  // unloads this one before bringing it to the front.
  BoutonZel1->show();
  BoutonZel2->hide();
  BoutonZel3->hide();
  BoutonZel4->hide();
  Label1->setText(QStringLiteral("Traitement terminé"));
  // Emitted before the closing test, so listeners hear of the end whether or not the user has
  // already closed the window.
  emit runTermine();
  if (m_fermeture) {
    Ecrans::DechargerPlusTard(kNomAssistImport, this);
    return;
  }
  if (p.Argument.isEmpty()) Systeme::AfficherMessage(QStringLiteral("Intégration terminée"));
}

// Empties the result list and goes back one page: to the takeover panel if it was opened and
// source 4 is still chosen, otherwise to the sources.
void FormAssistImport::BoutonZel3_Click() {
  Resultat->clear();
  Resultat->hide();
  Frame2->hide();
  if (m_panneauReprise && m_source == 4) Frame1->show();
  m_pageSources->setVisible(!Frame1->isVisible());
}

void FormAssistImport::BoutonZel4_Click() {
  // Two routes to one stop: the takeover and the mail run read this flag, while the file run is
  // told by its own method. Either way the run ends by itself later, and its end handler finishes
  // the work.
  m_demandeArret = true;
  if (m_execution) m_execution->demanderArret();
  ajouter(AssistantImport::LignesInterruptionDemandee());
  Resultat->scrollToBottom();
  Systeme::PurgerCache(0);
}

void FormAssistImport::BoutonZel1_Click() {
  // Hidden at once; unloaded once the run under way has stopped at its next document.
  hide();
  m_demandeArret = true;
  m_fermeture = true;
  if (m_execution) m_execution->demanderArret();
  // With a run under way the unload is left to the run's end handler, which finds m_fermeture set;
  // the callbacks would otherwise reach a destroyed window.
  if (!runEnCours()) Ecrans::DechargerPlusTard(kNomAssistImport, this);
}

void FormAssistImport::LibelleChamp_Click() {
  if (m_fichierCourant.isEmpty()) return;
  Remise::RemettreFichier(m_fichierCourant);
}

void FormAssistImport::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  if (m_place) return;
  // Centred on the first showing only, so a window the user has moved stays where it was put. Main
  // window at x 100 and 1200 wide, this one 616 wide: 100 + 600 - 308 = 392.
  m_place = true;
  if (const QWidget *p = Systeme::FenetrePrincipale())
    move(p->x() + p->width() / 2 - width() / 2, p->y() + p->height() / 2 - height() / 2);
}

void FormAssistImport::lancerMailsDossier() {
  AssistantImport::ReglagesMails r;
  r.dossier = m_dossierMails;
  r.dateDebut = DateDebOutlook->text();
  r.toutScanner = ToutScanner->isChecked();
  r.queDesCV = QueDesCV->isChecked();
  auto *run = new AssistantImport::ExecutionMails(r, this);
  m_mails = run;
  connect(run, &AssistantImport::ExecutionMails::message, this,
          [](const QString &t) { Systeme::AfficherMessage(t); });
  connect(run, &AssistantImport::ExecutionMails::libelle, Label1, &QLabel::setText);
  connect(run, &AssistantImport::ExecutionMails::titre, this, &QWidget::setWindowTitle);
  connect(run, &AssistantImport::ExecutionMails::ligneAjoutee, this, [this](const QString &l) {
    Resultat->addItem(l);
    Resultat->scrollToBottom();
  });
  connect(run, &AssistantImport::ExecutionMails::ligneRemplacee, this, [this](const QString &l) {
    // With an empty list the index would be -1 and item() would answer null.
    if (Resultat->count()) Resultat->item(Resultat->count() - 1)->setText(l);
  });
  connect(run, &AssistantImport::ExecutionMails::fichierCourant, this, [this](const QString &c) {
    m_fichierCourant = c;
    LibelleChamp2->setText(c);
  });
  connect(run, &AssistantImport::ExecutionMails::termine, this, [this, run](bool arret) {
    if (run->cvCree()) m_cvCree = true;
    // The run decides whether its end counts as a finished import. If not, finDeRun() is skipped
    // and the buttons stay for another try, so a pending close must be handled here.
    const bool fin = run->allerEnFin();
    run->deleteLater();
    if (arret) ajouter(AssistantImport::LignesInterruptionManuelle());
    if (fin)
      finDeRun();
    else if (m_fermeture)
      Ecrans::DechargerPlusTard(kNomAssistImport, this);
  });
  // The run gets the address of the flag, not a copy: "Interrompre" and "Fermer" reach it just by
  // setting m_demandeArret.
  run->demarrer(&m_demandeArret);
}

void AssistantImport::EnregistrerEcrans() {
  // The key is also the window's object name and the name given to DechargerPlusTard(); all of
  // them use the same constant.
  Ecrans::Enregistrer(kNomAssistImport, [] { return new FormAssistImport; });
}
