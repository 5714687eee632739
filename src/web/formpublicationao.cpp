/*
 * Lets the user choose offers, builds the page that announces them, shows it and sends it out by
 * FTP or by a personal command. A change of tick or format runs GenererPage, which updates the
 * selection in m_aoPublic, writes the file and displays it; BoutonPublier_Click then sends the
 * file last written. m_aoPublic carries the selection between the list, the page and the saved
 * settings, so it must be loaded before the list is filled. EnvoiFtp reports back through signals,
 * and its messages end up in ReponseFTP.
 */
#include "web/formpublicationao.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "data/parametres.h"
#include "data/utilisateurs.h"
#include "data/visibilite.h"
#include "documents/transfertftp.h"
#include "ui/controles.h"
#include "ui/pageweb.h"

namespace {

const QString formPublication_crlf = QStringLiteral("\r\n");

}  // namespace

// Builds the controls, connects them, then loads the settings, the list and the first page.
// Defaults such as the ticked Sommaire are set before the connections, so they do not each
// generate a page.
FormPublicationAO::FormPublicationAO(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormPublicationAO"));
  setWindowTitle(QStringLiteral("Publication des offres"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(1240, 660);

  auto *racine = new QHBoxLayout(this);

  // The offers.
  auto *liste = new QGroupBox(QStringLiteral("Liste des offres"), this);
  liste->setFixedWidth(330);
  auto *vl = new QVBoxLayout(liste);
  List1 = new QListWidget(liste);
  vl->addWidget(List1, 1);
  mois3 = new QCheckBox(QStringLiteral("3 derniers mois"), liste);
  vl->addWidget(mois3);
  racine->addWidget(liste);

  // The settings, the buttons and the replies.
  auto *milieu = new QVBoxLayout;
  auto *param = new QGroupBox(QStringLiteral("Paramètres de publication"), this);
  param->setFixedWidth(340);
  auto *f = new QFormLayout(param);
  f->setVerticalSpacing(4);
  AdresseFTP = new QLineEdit(param);
  RepFTP = new QLineEdit(param);
  LoginFTP = new QLineEdit(param);
  PasswordFTP = new QLineEdit(param);
  PasswordFTP->setEchoMode(QLineEdit::Password);
  f->addRow(QStringLiteral("Adresse FTP"), AdresseFTP);
  f->addRow(QStringLiteral("Rep."), RepFTP);
  f->addRow(QStringLiteral("Compte d'utilisateur"), LoginFTP);
  f->addRow(QStringLiteral("Mot de passe"), PasswordFTP);
  FtpEnClair = new QCheckBox(QStringLiteral("FTP sans chiffrement (réseau local)"), param);
  FtpEnClair->setObjectName(QStringLiteral("FtpEnClair"));
  FtpEnClair->setToolTip(TransfertFtp::AvertissementEnClair());
  f->addRow(FtpEnClair);
  auto *avertissement = new QLabel(TransfertFtp::AvertissementEnClair(), param);
  avertissement->setObjectName(QStringLiteral("AvertissementFtpEnClair"));
  avertissement->setWordWrap(true);
  avertissement->setStyleSheet(QStringLiteral("color: #B00000;"));
  avertissement->setVisible(false);
  f->addRow(avertissement);
  // Connected before the stored setting is loaded below, so a stored tick on FtpEnClair also
  // brings up the warning.
  connect(FtpEnClair, &QCheckBox::toggled, avertissement, &QLabel::setVisible);
  auto *infos = new QLabel(QStringLiteral("<b>Informations de réponse</b><br><small>(Laisser à "
                                          "blanc si utilisation des emails des responsables "
                                          "des offres)</small>"),
                           param);
  infos->setWordWrap(true);
  f->addRow(infos);
  EmailReponse = new QLineEdit(param);
  NomContactReponse = new QLineEdit(param);
  // The first entry spells out std::pair because the type of the whole list is deduced from it.
  // The object names let the fields be found with findChild.
  for (auto [champ, nom] : {std::pair{AdresseFTP, "AdresseFTP"},
                            {RepFTP, "RepFTP"},
                            {LoginFTP, "LoginFTP"},
                            {PasswordFTP, "PasswordFTP"},
                            {EmailReponse, "EmailReponse"},
                            {NomContactReponse, "NomContactReponse"}})
    champ->setObjectName(QString::fromLatin1(nom));
  f->addRow(QStringLiteral("Adresse de réponse"), EmailReponse);
  f->addRow(QStringLiteral("Nom du contact"), NomContactReponse);

  auto *forme = new QLabel(QStringLiteral("<b>Format de publication</b>"), param);
  f->addRow(forme);
  Sommaire = new QCheckBox(QStringLiteral("Sommaire des annonces"), param);
  Sommaire->setChecked(true);
  f->addRow(Sommaire);
  // The level and format buttons share one parent, within which Qt would make them a single
  // exclusive set. Separate groups keep a click on CSV from clearing the chosen level.
  auto *niveaux = new QButtonGroup(this);
  const char *libelles[3] = {"Annonces détaillées", "Annonces avec résumé auto",
                             "Annonces sans résumé"};
  for (int i = 0; i < 3; ++i) {
    // The captions hold accented letters, so they are read as UTF-8; fromLatin1 would garble them.
    Option1[i] = new QRadioButton(QString::fromUtf8(libelles[i]), param);
    niveaux->addButton(Option1[i], i);
    f->addRow(Option1[i]);
  }
  Option1[1]->setChecked(true);
  auto *formats = new QButtonGroup(this);
  auto *ligneFormat = new QHBoxLayout;
  FormatFic[0] = new QRadioButton(QStringLiteral("HTML"), param);
  FormatFic[1] = new QRadioButton(QStringLiteral("CSV"), param);
  for (int i = 0; i < 2; ++i) {
    formats->addButton(FormatFic[i], i);
    ligneFormat->addWidget(FormatFic[i]);
  }
  FormatFic[0]->setChecked(true);
  f->addRow(QStringLiteral("Format fichier"), ligneFormat);
  PublierSite = new QCheckBox(QStringLiteral("Publier sur le site"), param);
  PublierSite->setChecked(true);
  PublierReseau = new QCheckBox(QStringLiteral("Publier sur le réseau"), param);
  PublierReseau->setEnabled(false);
  f->addRow(PublierSite);
  f->addRow(PublierReseau);
  milieu->addWidget(param);

  auto *boutons = new QHBoxLayout;
  Generer = new BoutonZel(QStringLiteral("Enregistrer"), this);
  BoutonPublier = new BoutonZel(QStringLiteral("Publier"), this);
  for (BoutonZel *b : {Generer, BoutonPublier}) {
    b->setFixedSize(110, 30);
    boutons->addWidget(b);
  }
  milieu->addLayout(boutons);
  ReponseFTP = new QPlainTextEdit(this);
  ReponseFTP->setReadOnly(true);
  ReponseFTP->setFixedWidth(340);
  ReponseFTP->setStyleSheet(
      QStringLiteral("background: #808080; color: #C0FFC0; font-weight: bold;"));
  milieu->addWidget(ReponseFTP, 1);
  racine->addLayout(milieu);

  // The page.
  auto *cadre = new CadreBlanc(this);
  auto *vc = new QVBoxLayout(cadre);
  vc->setContentsMargins(10, 10, 10, 10);
  WebBrowser1 = new PageWeb(cadre);
  vc->addWidget(WebBrowser1);
  racine->addWidget(cadre, 1);

  m_envoi = new Publication::EnvoiFtp(this);
  connect(m_envoi, &Publication::EnvoiFtp::Progression, this, &FormPublicationAO::ajouter);
  // End of a transfer. Success replaces the progress lines with the totals, while a failure is
  // added below them so that the earlier replies can still be read.
  connect(m_envoi, &Publication::EnvoiFtp::Termine, this,
          [this](bool ok, qint64 octets, double debit, const QString &erreur) {
            if (ok) {
              ReponseFTP->setPlainText(QString::number(octets) + QStringLiteral(" Octets envoyés"));
              // The rate is divided by 1024 and written the French way: a debit of 1536 shows as
              // 1,50 Ko/sec.
              ajouter(QLocale(QLocale::French, QLocale::France).toString(debit / 1024.0, 'f', 2) +
                      QStringLiteral(" Ko/sec"));
              // Sent before the message box, so receivers are told without depending on the user's
              // answer.
              emit PublicationTerminee(true);
              Systeme::AfficherMessage(QStringLiteral("Le fichier des annonces est en ligne : ") +
                                       m_nomDistant);
            } else {
              ajouter(erreur);
              emit PublicationTerminee(false);
            }
          });

  connect(Generer, &BoutonZel::Click, this, &FormPublicationAO::Generer_Click);
  connect(BoutonPublier, &BoutonZel::Click, this, &FormPublicationAO::BoutonPublier_Click);
  connect(mois3, &QCheckBox::toggled, this, &FormPublicationAO::InitListeOffres);
  connect(Sommaire, &QCheckBox::toggled, this, &FormPublicationAO::GenererPage);
  // idClicked comes from a user's click and not from setChecked, so setting a button in code does
  // not rebuild the page.
  connect(niveaux, &QButtonGroup::idClicked, this, &FormPublicationAO::GenererPage);
  connect(formats, &QButtonGroup::idClicked, this, &FormPublicationAO::GenererPage);
  // Filling the list also raises itemChanged, for the data, flags and tick of an entry;
  // m_chargement keeps those from generating a page each time.
  connect(List1, &QListWidget::itemChanged, this, [this] {
    if (!m_chargement) GenererPage();
  });

  // The load: the shared settings, the users who answer, the list and the page.
  WebBrowser1->Vider();
  AdresseFTP->setText(Parametres::Valeur(QStringLiteral("AdresseFTP")));
  LoginFTP->setText(Parametres::Valeur(QStringLiteral("LoginFTP")));
  PasswordFTP->setText(Parametres::Valeur(QStringLiteral("PasswordFTP")));
  RepFTP->setText(Parametres::Valeur(QStringLiteral("RepFTP")));
  FtpEnClair->setChecked(TransfertFtp::EnClairPermis());
  // Taken once the five fields are filled, as the reference for the settings in their saved state.
  m_reglagesLus = reglages();
  // Needed by InitListeOffres, which passes it on to have the published offers ticked, and by the
  // first GenererPage.
  m_aoPublic = Parametres::Valeur(QStringLiteral("AOPublic"));
  // Loaded before GenererPage, which hands these users to the content generator.
  m_responsables = Publication::ChargerResponsables();
  InitListeOffres();
  GenererPage();
}

FormPublicationAO::~FormPublicationAO() = default;

// Places the window at its first showing and leaves it alone afterwards, so one the user has moved
// keeps its place when shown again.
void FormPublicationAO::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  if (m_place) return;
  m_place = true;
  // Centred on the main window (on the screen without one).
  QRect zone = screen() ? screen()->availableGeometry() : QRect(0, 0, 1366, 768);
  if (QWidget *p = Systeme::FenetrePrincipale(); p && p != this) zone = p->geometry();
  // On the 1366 by 768 fallback area the centre is (682, 383), so a window of 1240 by 660 goes to
  // (62, 53). qMax keeps the title bar reachable when the main window is small or high up: a
  // centre at 199 would give -131 and becomes 0.
  move(zone.center().x() - width() / 2, qMax(0, zone.center().y() - height() / 2));
}

// Joins the five connection settings into one text that can be compared as a whole. The separator
// is a control character not normally typed, so "ab" and "c" do not read the same as "a" and "bc".
QString FormPublicationAO::reglages() const {
  return QStringList{AdresseFTP->text(), LoginFTP->text(), PasswordFTP->text(), RepFTP->text(),
                     FtpEnClair->isChecked() ? QStringLiteral("1") : QStringLiteral("0")}
      .join(QChar(0x1F));
}

// Public way into the save; false means that the settings were not written and the edits are still
// pending.
bool FormPublicationAO::EnregistrerEdition() {
  return enregistrer();
}

void FormPublicationAO::closeEvent(QCloseEvent *e) {
  // The screen is unloaded only if Fermeture agrees; otherwise the window and its edits stay.
  if (Editions::Fermeture(this, e))
    Ecrans::DechargerPlusTard(QStringLiteral("FormPublicationAO"), this);
}

// Reads the publication choices from the controls at each call, so the result is not kept in step
// with later clicks. The reply name and address may be empty.
Publication::Options FormPublicationAO::options() const {
  Publication::Options o;
  o.sommaire = Sommaire->isChecked();
  // Buttons 0 and 2 are tested and anything else means ResumeAuto, the level ticked at opening.
  o.niveau = Option1[0]->isChecked()   ? Publication::Niveau::Detaillees
             : Option1[2]->isChecked() ? Publication::Niveau::SansResume
                                       : Publication::Niveau::ResumeAuto;
  o.format = FormatFic[1]->isChecked() ? Publication::Format::Csv : Publication::Format::Html;
  o.nomContact = NomContactReponse->text();
  o.emailReponse = EmailReponse->text();
  o.raisonSociale = Parametres::Valeur(QStringLiteral("RaisonSociale"));
  return o;
}

// Refills the list for the chosen period, with ticks taken from m_aoPublic. Ticks changed since
// then survive a change of period because GenererPage has already put them into m_aoPublic.
void FormPublicationAO::InitListeOffres() {
  m_chargement = true;
  List1->clear();
  for (const Publication::EntreeOffre &e :
       Publication::ListeOffres(mois3->isChecked(), m_aoPublic)) {
    auto *item = new QListWidgetItem(e.texte, List1);
    // The offer number travels with the entry; GenererPage reads it back, since the text is for
    // display only.
    item->setData(Qt::UserRole, e.num);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // An explicit state is needed even for an unticked entry, as Qt draws no box on an item
    // without one.
    item->setCheckState(e.coche ? Qt::Checked : Qt::Unchecked);
  }
  m_chargement = false;
}

// Turns the ticks into the published selection, writes the page and shows it. When generation
// fails, the browser keeps what it was showing.
void FormPublicationAO::GenererPage() {
  QList<qint64> cochees;
  for (int i = 0; i < List1->count(); ++i)
    if (List1->item(i)->checkState() == Qt::Checked)
      cochees << List1->item(i)->data(Qt::UserRole).toLongLong();
  // The ticks decide for the listed offers only: the offers his restriction hides from the
  // user stay on the firm's page.
  const QList<qint64> choisies =
      Publication::OffresPubliees(mois3->isChecked(), m_aoPublic, cochees);
  // Kept in memory until enregistrer stores it; the next call starts from this value, which is how
  // offers missing from the list stay selected.
  m_aoPublic = Publication::EcrireSelection(choisies);
  // Each setOverrideCursor needs its restoreOverrideCursor, so an early return added between the
  // two would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool ok = true;
  // This is the full page, as the final true asks; the preview below is generated without that
  // argument.
  const QByteArray contenu =
      Publication::GenererContenu(choisies, options(), m_responsables, &ok, true);
  if (ok) Publication::EcrireFichier(contenu);
  // Shown, the page holds the offers the user may see only.
  QString montree = Publication::FichierTemporaire();
  // A user with restricted offers gets a second page, written to its own file. The full one stays
  // in FichierTemporaire, which is the file BoutonPublier_Click sends.
  if (ok && !Visibilite::Regle::courante().offresLibres()) {
    const QByteArray apercu = Publication::GenererContenu(choisies, options(), m_responsables, &ok);
    // The preview is written only if it was generated, and a failure of either step leaves ok
    // false, so no outdated preview is displayed.
    ok = ok && Publication::EcrireApercu(apercu);
    montree = Publication::FichierApercu();
  }
  QApplication::restoreOverrideCursor();
  if (ok) WebBrowser1->AfficherFichier(montree, PageWeb::Contenu::Courrier);
}

void FormPublicationAO::Generer_Click() {
  enregistrer();
}

// Saves the connection settings and the selection, and returns whether they were written. The
// reply address, contact name and format choices are not among the values stored here.
bool FormPublicationAO::enregistrer() {
  // Comes first because it brings m_aoPublic up to date with the ticks, and that value is stored
  // below.
  GenererPage();
  Parametres::FixerValeur(QStringLiteral("AdresseFTP"), AdresseFTP->text());
  Parametres::FixerValeur(QStringLiteral("LoginFTP"), LoginFTP->text());
  Parametres::FixerValeur(QStringLiteral("PasswordFTP"), PasswordFTP->text());
  Parametres::FixerValeur(QStringLiteral("AOPublic"), m_aoPublic);
  Parametres::FixerValeur(QStringLiteral("RepFTP"), RepFTP->text());
  Parametres::FixerValeur(TransfertFtp::kCleEnClair,
                          FtpEnClair->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  // Not written (the save said why): the window keeps them as changed.
  if (!Systeme::Afficher(Fonctionnel::SauverParametres())) return false;
  // Moved forward only after a successful save, so a failed one leaves the old reference in place.
  m_reglagesLus = reglages();
  return true;
}

// Adds a line to the replies, without a blank first line when they are empty. Moving the cursor to
// the end scrolls the newest line into view.
void FormPublicationAO::ajouter(const QString &ligne) {
  QString t = ReponseFTP->toPlainText();
  if (!t.isEmpty()) t += QLatin1Char('\n');
  ReponseFTP->setPlainText(t + ligne);
  ReponseFTP->moveCursor(QTextCursor::End);
}

// Picks the way to publish: the personal command if there is one, otherwise FTP. Both send
// FichierTemporaire as last generated, and nothing is saved or rebuilt here.
void FormPublicationAO::BoutonPublier_Click() {
  // A command of the user's own, never one taken from the shared settings.
  const QString commande = Parametres::Valeur(QStringLiteral("CommandePublication")).trimmed();
  if (!commande.isEmpty()) {
    ReponseFTP->setPlainText(
        Publication::LancerCommande(commande, Publication::FichierTemporaire()));
    return;
  }
  // The address field is filled from the shared settings, so text that looks like a command is
  // refused with an explanation and goes no further.
  if (Publication::EstCommande(AdresseFTP->text())) {
    ReponseFTP->setPlainText(QStringLiteral(
        "L'adresse FTP ressemble à une commande : elle n'est pas lancée. Une commande de "
        "publication se règle dans les paramètres personnels (CommandePublication)."));
    return;
  }
  PublierFTP(Publication::FichierTemporaire());
}

// Starts the transfer and returns; the outcome comes later through the Termine signal. The
// connection values are those on screen, saved or not, and an empty RepFTP is accepted.
void FormPublicationAO::PublierFTP(const QString &fichier) {
  if (AdresseFTP->text().isEmpty() || LoginFTP->text().isEmpty() || PasswordFTP->text().isEmpty()) {
    Systeme::AfficherMessage(
        QStringLiteral("Veuillez d'abord saisir les paramètres de publication"));
    AdresseFTP->setFocus();
    return;
  }
  // One transfer at a time: a second click would otherwise replace m_nomDistant, and the first
  // transfer would announce the wrong name.
  if (m_envoi->enCours()) return;
  Publication::EnvoiFtp::Demande d;
  d.adresse = AdresseFTP->text();
  d.compte = LoginFTP->text();
  d.motDePasse = PasswordFTP->text();
  // The target depends on the format as well as on the folder typed, so the format is read at the
  // moment of sending.
  d.cible = Publication::AnalyserRepFTP(RepFTP->text(), options().format);
  d.fichier = fichier;
  d.enClair = FtpEnClair->isChecked();
  if (d.enClair) ajouter(TransfertFtp::AvertissementEnClair());
  // Stored before the start, because the Termine handler names the file from this member.
  m_nomDistant = d.cible.nom;
  m_envoi->demarrer(d);
}

namespace Publication {

// Gives the registry a function that builds the window when called; the name is the one closeEvent
// uses to unload it.
void EnregistrerEcran() {
  Ecrans::Enregistrer(QStringLiteral("FormPublicationAO"), [] { return new FormPublicationAO; });
}

}  // namespace Publication
