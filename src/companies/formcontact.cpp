// The contact window: its controls, the load of a contact, the field rules and the save.
#include "companies/formcontact.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>

#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "companies/menucontact.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "ui/boiteconflit.h"
#include "ui/controles.h"
#include "ui/lectureseule.h"

namespace {

const char *const kFcTitre = "color: #1F3A78; font-weight: bold;";

// The parent given to QLabel owns the label, so nothing has to delete it. The pointer is returned
// for the few labels that get a name or whose text changes later.
QLabel *fcEtiquette(const QString &texte, QWidget *parent, const QRect &g, bool titre = false) {
  auto *l = new QLabel(texte, parent);
  l->setGeometry(g);
  if (titre) l->setStyleSheet(QString::fromLatin1(kFcTitre));
  return l;
}

// Gives the company screen only when it is already loaded, without opening it. The result may be
// null, also when the loaded screen is of another class, so it has to be tested before use.
FormProspect *fcEcranSocietes() {
  return qobject_cast<FormProspect *>(Ecrans::SiCharge(QStringLiteral("FormProspect")));
}

}  // namespace

// The order matters: construire creates the widgets that Form_Load then sets, and the fingerprint
// is taken last, so that the starting state of the fields does not count as something the user
// typed.
FormContact::FormContact(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormContact"));
  setWindowTitle(QStringLiteral("FICHE D'IDENTITE"));
  // Closing does not delete the window. It goes away through Ecrans::DechargerPlusTard, called by
  // fermer and closeEvent.
  setAttribute(Qt::WA_DeleteOnClose, false);
  construire();
  Form_Load();
  m_empreinteLue = Editions::Empreinte(this);
  // An administrator changed what the user may see: a contact of a company he may no longer
  // see closes, saying why, as it would not open.
  connect(
      &Portail::SuiviDroits::instance(), &Portail::SuiviDroits::VisibiliteChangee, this,
      [this] {
        // A window that has no company yet, such as one for a new contact, has nothing to check
        // and stays open.
        if (m_numSoc <= 0 || Visibilite::SocieteVisible(m_numSoc)) return;
        // The window may be gone by the time the message returns, so the guarded pointer is tested
        // before any member is used again.
        const QPointer<FormContact> moi(this);
        Systeme::AfficherMessage(Visibilite::TexteSocieteCachee());
        if (moi) fermer();
      },
      Qt::QueuedConnection);
}

FormContact::~FormContact() = default;

// Builds the whole window at fixed pixel positions and wires it up. It reads no contact: the
// fields are filled by remplir, and what the user's rights allow is set by
// appliquerDroitModification. Buttons report through their Click signal, while labels used as
// links or icons report through eventFilter.
void FormContact::construire() {
  setFixedSize(800, Systeme::TwipsEnPixels(8460));
  // Without tracking, move events would arrive only while a button is held, and mouseMoveEvent
  // could not hide the department list when the pointer merely passes over the background.
  setMouseTracking(true);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  // Identity, on the left.
  fcEtiquette(QStringLiteral("Identité"), this, QRect(12, 10, 300, 22), true);
  Label1_2 = fcEtiquette(QStringLiteral("Nom"), this, QRect(12, 42, 90, 22));
  Label1_2->setObjectName(QStringLiteral("Label1_2"));
  // Every field made here has the window as event filter. The rules applied on leaving a field and
  // the Return key of the quick entry depend on it: a QLineEdit created another way would skip
  // them.
  const auto champ = [this](const char *nom, const QRect &g) {
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(nom));
    e->setGeometry(g);
    e->installEventFilter(this);
    return e;
  };
  // The title box and the name box both start at x = 105 and overlap here. montrerCivilite settles
  // which layout is used, and Form_Load calls it right after the construction.
  Titre = champ("Titre", QRect(105, 40, 44, 24));
  Titre->setMaxLength(5);
  NomChamp = champ("Nom", QRect(105, 40, 200, 24));
  fcEtiquette(QStringLiteral("Prénom"), this, QRect(12, 72, 90, 22));
  PrenomChamp = champ("Prenom", QRect(105, 70, 200, 24));
  fcEtiquette(QStringLiteral("Fonction"), this, QRect(12, 102, 90, 22));
  Fonction = champ("Fonction", QRect(105, 100, 200, 24));
  fcEtiquette(QStringLiteral("Dept / serv."), this, QRect(12, 132, 90, 22));
  Service = champ("Service", QRect(105, 130, 178, 24));
  Image2 = new QLabel(QStringLiteral("▼"), this);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setAlignment(Qt::AlignCenter);
  Image2->setCursor(Qt::PointingHandCursor);
  Image2->setGeometry(284, 130, 21, 24);
  Image2->installEventFilter(this);
  fcEtiquette(QStringLiteral("Tél. fixe"), this, QRect(12, 162, 90, 22));
  TelephoneChamp = champ("Telephone", QRect(105, 160, 178, 24));
  fcEtiquette(QStringLiteral("Mobile"), this, QRect(12, 192, 90, 22));
  MobileChamp = champ("Mobile", QRect(105, 190, 178, 24));
  fcEtiquette(QStringLiteral("Email"), this, QRect(12, 222, 90, 22));
  EmailChamp = champ("Email", QRect(105, 220, 178, 24));
  // The three arrays go together by index: 0 is the email, 1 the mobile, 2 the fixed telephone,
  // each at the height of its field (220, 190, 160). remplir and ImageMenu_Click use the same
  // indexes through ImageMenu, so the order cannot change in one place alone.
  const char *const bulles[] = {"Envoyer un email de confirmation", "Appeler le mobile",
                                "Appeler le téléphone fixe"};
  const char *const symboles[] = {"@", "☏", "☎"};
  const int hauts[] = {220, 190, 160};
  for (int i = 0; i < 3; ++i) {
    auto *l = new QLabel(QString::fromUtf8(symboles[i]), this);
    l->setObjectName(QStringLiteral("ImageMenu%1").arg(i));
    l->setToolTip(QString::fromUtf8(bulles[i]));
    l->setAlignment(Qt::AlignCenter);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral("color: #3344BB; font-weight: bold; font-size: 12pt;"));
    l->setGeometry(285, hauts[i], 22, 24);
    l->installEventFilter(this);
    // Stays hidden until remplir finds a value in the matching field.
    l->hide();
    ImageMenu << l;
  }
  // Works as a drop-down under the department field, which ends at y = 154. It covers the fields
  // below when open, so it starts hidden, and Image2_Click raises it above its neighbours.
  ListeServices = new QListWidget(this);
  ListeServices->setObjectName(QStringLiteral("ListeServices"));
  ListeServices->addItems(ReglesContact::Services());
  ListeServices->setGeometry(105, 155, 178, 150);
  ListeServices->installEventFilter(this);
  ListeServices->hide();
  connect(ListeServices, &QListWidget::itemClicked, this, [this](QListWidgetItem *i) {
    Service->setText(i->text());
    ListeServices->hide();
  });

  // Photo and vCard beside the identity.
  Photo = new QLabel(this);
  Photo->setObjectName(QStringLiteral("Photo"));
  Photo->setGeometry(322, 40, Systeme::TwipsEnPixels(1460), Systeme::TwipsEnPixels(1700));
  Photo->setAlignment(Qt::AlignCenter);
  Photo->setStyleSheet(QStringLiteral("border: 1px solid #C8D2E6;"));
  Photo->installEventFilter(this);
  Label2 = new QLabel(QStringLiteral("Clic droit pour coller une photographie"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setWordWrap(true);
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setStyleSheet(QStringLiteral("color: #808080; font-size: 8pt;"));
  // The hint lies on top of the photo frame, 4 pixels inside it, and so receives the clicks meant
  // for the photo. That is why eventFilter treats Label2 and Photo alike.
  Label2->setGeometry(Photo->geometry().adjusted(4, 4, -4, -4));
  Label2->installEventFilter(this);
  VCard = new QLabel(QStringLiteral("vCard"), this);
  VCard->setObjectName(QStringLiteral("VCard"));
  VCard->setAlignment(Qt::AlignCenter);
  VCard->setCursor(Qt::PointingHandCursor);
  VCard->setToolTip(QStringLiteral("Carte de visite électronique"));
  VCard->setStyleSheet(
      QStringLiteral("color: white; background: #3A5BA8; border-radius: 3px; font-weight: bold;"));
  VCard->setGeometry(322, 40 + Photo->height() + 8, Photo->width(), 22);
  VCard->installEventFilter(this);

  fcEtiquette(QStringLiteral("Autres informations"), this, QRect(12, 258, 300, 22), true);
  Remarques = champ("Remarques", QRect(12, 284, 410, 24));
  connect(Remarques, &QLineEdit::textChanged, this, &FormContact::remarquesChangees);

  Label5_4 = fcEtiquette(QStringLiteral("Sur le net"), this, QRect(12, 322, 410, 22), true);
  Label5_4->setObjectName(QStringLiteral("Label5_4"));
  ListeLiens = new QListWidget(this);
  ListeLiens->setObjectName(QStringLiteral("ListeLiens"));
  ListeLiens->setGeometry(12, 348, 410, 140);
  connect(ListeLiens, &QListWidget::itemClicked, this, [this] { ListeLiens_Click(); });

  // Quick entry and follow-up, on the right.
  fcEtiquette(QStringLiteral("Saisie rapide"), this, QRect(440, 10, 300, 22), true);
  Text1 = champ("Text1", QRect(440, 36, 258, 26));
  Text1->setPlaceholderText(QStringLiteral("Note à propos de ce contact"));
  Ok = new BoutonZel(QStringLiteral("Ok"), this);
  Ok->setObjectName(QStringLiteral("Ok"));
  Ok->setGeometry(702, 32, 46, 34);
  BoutonZel4 = new BoutonZel(QStringLiteral("+"), this);
  BoutonZel4->setObjectName(QStringLiteral("BoutonZel4"));
  BoutonZel4->setToolTip(QStringLiteral("Nouvel évènement"));
  BoutonZel4->setGeometry(752, 32, 38, 34);
  fcEtiquette(QStringLiteral("Actions et évènements de suivi concernant ce contact"), this,
              QRect(440, 72, 280, 36), true)
      ->setWordWrap(true);
  Label3 = new QLabel(QStringLiteral("Déployer"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setCursor(Qt::PointingHandCursor);
  Label3->setStyleSheet(QStringLiteral("color: #3344BB; text-decoration: underline;"));
  Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label3->setGeometry(720, 86, 70, 22);
  Label3->installEventFilter(this);
  ListeSuivi = new QTreeWidget(this);
  ListeSuivi->setObjectName(QStringLiteral("ListeSuivi"));
  ListeSuivi->setHeaderHidden(true);
  ListeSuivi->setGeometry(440, 112, 350, 376);
  // In a Qt item view the mouse events go to the viewport, not to the tree itself, so the filter
  // has to be installed there. eventFilter compares with the same viewport.
  ListeSuivi->viewport()->installEventFilter(this);
  AfficherSuivi = new QLabel(QStringLiteral("Afficher le suivi"), this);
  AfficherSuivi->setObjectName(QStringLiteral("AfficherSuivi"));
  AfficherSuivi->setAlignment(Qt::AlignCenter);
  AfficherSuivi->setCursor(Qt::PointingHandCursor);
  AfficherSuivi->setStyleSheet(
      QStringLiteral("color: #3344BB; text-decoration: underline; background: white;"));
  // Centred over the follow-up list (440 + 350 / 2 = 615, and 540 + 150 / 2 = 615). remplir shows
  // it and raises it when the follow-up is not loaded at once.
  AfficherSuivi->setGeometry(540, 270, 150, 24);
  AfficherSuivi->installEventFilter(this);

  // The buttons.
  BoutonZel3 = new BoutonZel(QStringLiteral("Plus ...."), this);
  BoutonZel3->setObjectName(QStringLiteral("BoutonZel3"));
  BoutonZel3->setGeometry(12, height() - 48, 120, 36);
  BoutonZel1 = new BoutonZel(QStringLiteral("Fermer"), this);
  BoutonZel1->setObjectName(QStringLiteral("BoutonZel1"));
  BoutonZel1->setGeometry(560, height() - 48, 110, 36);
  BoutonZel2 = new BoutonZel(QStringLiteral("Valider"), this);
  BoutonZel2->setObjectName(QStringLiteral("BoutonZel2"));
  BoutonZel2->setGeometry(680, height() - 48, 110, 36);
  // Between "Plus ...." and "Fermer": said before anything is typed.
  AvisLectureSeule = LectureSeule::CreerAvis(this);
  AvisLectureSeule->setGeometry(140, height() - 50, 410, 40);
  connect(BoutonZel1, &BoutonZel::Click, this, &FormContact::BoutonZel1_Click);
  connect(BoutonZel2, &BoutonZel::Click, this, &FormContact::BoutonZel2_Click);
  connect(BoutonZel3, &BoutonZel::Click, this, &FormContact::BoutonZel3_Click);
  connect(BoutonZel4, &BoutonZel::Click, this, &FormContact::BoutonZel4_Click);
  connect(Ok, &BoutonZel::Click, this, &FormContact::OK_Click);

  // Pop-up menus.
  MenuVcard = new QMenu(this);
  MenuVcard->setObjectName(QStringLiteral("MenuVcard"));
  MenuOuvrirVcard =
      Shell::ActionNommee(MenuVcard, QStringLiteral("Ouvrir au format VCard"), "MenuOuvrirVcard");
  MenuVcard->addSeparator()->setObjectName(QStringLiteral("Menusep"));
  MenuEnvoyerVCard =
      Shell::ActionNommee(MenuVcard, QStringLiteral("Envoyer en pièce jointe"), "MenuEnvoyerVCard");
  connect(MenuOuvrirVcard, &QAction::triggered, this, &FormContact::MenuOuvrirVcard_Click);
  connect(MenuEnvoyerVCard, &QAction::triggered, this, &FormContact::MenuEnvoyerVCard_Click);

  MenuFiEvt = new QMenu(this);
  MenuFiEvt->setObjectName(QStringLiteral("MenuFiEvt"));
  MenuFiOuvrirEvt = Shell::ActionNommee(MenuFiEvt, QStringLiteral("Ouvrir"), "MenuFiOuvrirEvt");
  MenuFiMarquerEffectue = Shell::ActionNommee(MenuFiEvt, QStringLiteral("Marquer comme effectué"),
                                              "MenuFiMarquerEffectue");
  MenuFiEvt->addSeparator()->setObjectName(QStringLiteral("TR"));
  MenuFiSupprimerEvt =
      Shell::ActionNommee(MenuFiEvt, QStringLiteral("Supprimer"), "MenuFiSupprimerEvt");
  MenuFiEvt->setDefaultAction(MenuFiOuvrirEvt);
  connect(MenuFiOuvrirEvt, &QAction::triggered, this, &FormContact::MenuFiOuvrirEvt_Click);
  connect(MenuFiMarquerEffectue, &QAction::triggered, this,
          &FormContact::MenuFiMarquerEffectue_Click);
  connect(MenuFiSupprimerEvt, &QAction::triggered, this, &FormContact::MenuFiSupprimerEvt_Click);

  MenuPhoto = new QMenu(this);
  MenuPhoto->setObjectName(QStringLiteral("MenuPhoto"));
  MenuCollerPhoto = Shell::ActionNommee(MenuPhoto, QStringLiteral("Coller"), "MenuCollerPhoto");
  MenuSupprimerPhoto =
      Shell::ActionNommee(MenuPhoto, QStringLiteral("Supprimer"), "MenuSupprimerPhoto");
  connect(MenuCollerPhoto, &QAction::triggered, this, &FormContact::MenuCollerPhoto_Click);
  connect(MenuSupprimerPhoto, &QAction::triggered, this, &FormContact::MenuSupprimerPhoto_Click);

  MenuContact_ = new MenuContact(this);
  // Each time the contact menu closes, these two entries become visible again, so that hiding them
  // for one display does not carry over to the next.
  connect(MenuContact_->Menu, &QMenu::aboutToHide, this, [this] {
    MenuContact_->MenuOuvrirContact->setVisible(true);
    MenuContact_->TR6->setVisible(true);
  });
}

// Sets the state of an empty window: no title box, no accepted remarks, the photo hint shown, and
// the buttons that the user's rights allow. The constructor calls it once; setNum does not go
// through it again.
void FormContact::Form_Load() {
  // Centred over the main window.
  if (QWidget *p = Systeme::FenetrePrincipale(); p && p != this)
    move(p->x() + p->width() / 2 - width() / 2, p->y() + p->height() / 2 - height() / 2);
  m_remarquesAcceptees.clear();
  montrerCivilite(false);
  // The "Plus ...." button is hidden without right 1, whereas the controls handled by
  // appliquerDroitModification stay visible.
  BoutonZel3->setVisible(Fonctionnel::Droit(1));
  appliquerDroitModification();
  ClicDroitSuivi = false;
  Label2->show();
}

// The function is copied into m_montreur first and only then moved into the contact menu. The
// other way round, this window would keep an emptied function.
void FormContact::DefinirMontreur(Montreur m) {
  m_montreur = m;
  MenuContact_->DefinirMontreur(std::move(m));
}

// Every menu shown through here can be taken over by the function given to DefinirMontreur.
// Without one, popup returns at once and the chosen action arrives later through its triggered
// signal.
void FormContact::montrer(QMenu *menu, const QPoint &global) {
  if (m_montreur)
    m_montreur(menu, global);
  else
    menu->popup(global);
}

// With the title shown, the name box moves from x = 105 to 153, just past the title's right edge
// (105 + 44 = 149), and shrinks from 200 to 152. Its right edge stays at 305, in line with the
// fields below.
void FormContact::montrerCivilite(bool oui) {
  Label1_2->setText(oui ? QStringLiteral("Titre - Nom") : QStringLiteral("Nom"));
  Titre->setVisible(oui);
  NomChamp->setGeometry(oui ? QRect(153, 40, 152, 24) : QRect(105, 40, 200, 24));
}

QString FormContact::Nom() const {
  return NomChamp->text();
}
QString FormContact::Prenom() const {
  return PrenomChamp->text();
}
QString FormContact::Email() const {
  return EmailChamp->text();
}
QString FormContact::Telephone() const {
  return TelephoneChamp->text();
}
QString FormContact::Mobile() const {
  return MobileChamp->text();
}

qint64 FormContact::numero() const {
  return m_num;
}

qint64 FormContact::numeroSoc() const {
  return m_numSoc;
}

// Takes the texts as they stand in the fields, without correcting them. enregistrer therefore puts
// the names in their written form before it calls this. A number of 0 marks a contact not yet
// saved.
ReglesContact::Fiche FormContact::FicheCourante() const {
  ReglesContact::Fiche f;
  f.Num = m_num;
  f.NumSoc = m_numSoc;
  f.Titre = Titre->text();
  f.Nom = NomChamp->text();
  f.Prenom = PrenomChamp->text();
  f.Telephone = TelephoneChamp->text();
  f.Mobile = MobileChamp->text();
  f.Email = EmailChamp->text();
  f.Fonction = Fonction->text();
  f.Service = Service->text();
  f.Remarques = Remarques->text();
  return f;
}

// --- load ---------------------------------------------------------------------------------------

void FormContact::setNum(qint64 num) {
  // The row is read before any field or member changes, so a failed read leaves m_num, m_numSoc
  // and m_charge as they were.
  const ReglesContact::Chargement c = ReglesContact::Charger(num);
  if (c.manque) {
    // Not read (gone, or the server lost): the window shows nothing of it that a save could
    // write, as a new contact or over the row. It says why and closes.
    const QPointer<FormContact> moi(this);
    if (!c.message.isEmpty()) Systeme::AfficherMessage(c.message);
    if (moi) fermer();
    return;
  }
  // Set before remplir, because the photo and follow-up steps it starts are given no contact
  // number as argument.
  m_num = num;
  montrerCivilite(true);
  Titre->clear();
  // Every field shows this contact's row; nothing of the contact shown before stays.
  remplir(c.fiche, c.emailIncorrect);
  if (c.trouve) m_numSoc = c.fiche.NumSoc;
  m_num = num;
  // Kept for the save: enregistrer hands it to ReglesContact::Enregistrer beside the typed fields.
  // It has to match the contact on display, hence its renewal at each successful load.
  m_charge = c;
  appliquerDroitModification();
}

// Applied both for an empty window and after each load. Right 0 governs the contact's own fields,
// the department arrow and "Valider"; the follow-up has its own rights, so a user may be unable to
// change the contact and still add events.
void FormContact::appliquerDroitModification() {
  LectureSeule::Appliquer(AvisLectureSeule, !Fonctionnel::Droit(0),
                          {Titre, NomChamp, PrenomChamp, Fonction, Service, TelephoneChamp,
                           MobileChamp, EmailChamp, Remarques, Image2, BoutonZel2});
  // Menu entries are QAction objects, not widgets, so they are enabled one by one instead of
  // joining the list above.
  for (QAction *a : {MenuCollerPhoto, MenuSupprimerPhoto}) a->setEnabled(Fonctionnel::Droit(0));
  // A new event (the quick entry, "+") asks right 2: greyed before anything is typed.
  LectureSeule::Appliquer(nullptr, !Fonctionnel::Droit(2), {Text1, Ok, BoutonZel4});
  // The follow-up's commands: an event marked done asks right 2, a deletion right 3.
  MenuFiMarquerEffectue->setEnabled(Fonctionnel::Droit(2));
  MenuFiSupprimerEvt->setEnabled(Fonctionnel::Droit(3));
}

void FormContact::remplir(const ReglesContact::Fiche &f, bool emailIncorrect) {
  // While this flag is set, remarquesChangees ignores the change. Otherwise stored remarks above
  // the length limit would be refused with a beep, and the previous contact's text put back in
  // their place.
  m_dansRemarques = true;
  Titre->setText(f.Titre);
  NomChamp->setText(f.Nom);
  PrenomChamp->setText(f.Prenom);
  TelephoneChamp->setText(f.Telephone);
  MobileChamp->setText(f.Mobile);
  EmailChamp->setText(f.Email);
  Fonction->setText(f.Fonction);
  Service->setText(f.Service);
  Remarques->setText(f.Remarques);
  // The handler was held off, so the last accepted text is recorded by hand. It is what comes back
  // if the next typing goes over the limit.
  m_remarquesAcceptees = f.Remarques;
  m_dansRemarques = false;
  // setText leaves the cursor at the end, which would show only the tail of a long value. From
  // position 0 the beginning is visible.
  for (QLineEdit *e : {NomChamp, PrenomChamp, Fonction, Service, EmailChamp, Remarques})
    e->setCursorPosition(0);

  ListeLiens->clear();
  ListeLiens->addItems(ReglesContact::Liens(f.Nom, f.Prenom));
  // A record without a number does not overwrite the company already known to the window.
  if (f.Num != 0) m_numSoc = f.NumSoc;
  afficherPhoto();
  Label5_4->setText(TraitementChaines::NomPropre(f.Prenom) + QLatin1Char(' ') +
                    TraitementChaines::NomPropre(f.Nom) + QStringLiteral(" sur le net"));
  ListeSuivi->clear();
  // The follow-up is loaded at once only with a local base and when "ModeRapide" is not "1". In
  // the other cases the list stays empty under the "Afficher le suivi" link, and the user asks for
  // it.
  if (ReglesContact::BaseLocale(principale().Chemin) &&
      Parametres::Valeur(QStringLiteral("ModeRapide")) != QLatin1String("1")) {
    AfficherSuivi->hide();
    InitSuivi();
  } else {
    AfficherSuivi->show();
    AfficherSuivi->raise();
  }
  EmailChamp->setStyleSheet(emailIncorrect ? QStringLiteral("color: #FF1111;") : QString());
  ImageMenu.at(1)->setVisible(!f.Mobile.isEmpty());
  ImageMenu.at(2)->setVisible(!f.Telephone.isEmpty());
  ImageMenu.at(0)->setVisible(!f.Email.isEmpty());
  // Taken after the last change to the fields: from here on, a difference from this fingerprint
  // means the user edited something.
  m_empreinteLue = Editions::Empreinte(this);
}

// --- field rules --------------------------------------------------------------------------------

void FormContact::remarquesChangees() {
  // Set while the program itself writes the field, by remplir or by the restoration below. It also
  // stops the setText below from calling this handler into itself.
  if (m_dansRemarques) return;
  const QString t = Remarques->text();
  // The limit depends on the title. A text that goes over it is refused whole and the last
  // accepted one comes back: a paste that is too long adds nothing, it is not cut to fit.
  if (t.size() > ReglesContact::LongueurMaxRemarques(Titre->text())) {
    m_dansRemarques = true;
    Remarques->setText(m_remarquesAcceptees);
    Remarques->setCursorPosition(int(m_remarquesAcceptees.size()));
    m_dansRemarques = false;
    QApplication::beep();
    return;
  }
  m_remarquesAcceptees = t;
}

// Receives the events of the fields, icons and link labels before they do. Returning true ends the
// event here; returning false lets the widget handle it as usual. Focus changes always return
// false, so each field still finishes its own work on losing the focus.
bool FormContact::eventFilter(QObject *objet, QEvent *e) {
  if (e->type() == QEvent::FocusOut) {
    if (objet == NomChamp) {
      NomChamp->setText(ReglesContact::NomSaisi(NomChamp->text()));
    } else if (objet == PrenomChamp) {
      const QString p = PrenomChamp->text();
      // Only a first name of three characters or more, with no title yet, is put in form and used
      // to guess the title. "Al" (2 characters) stays as typed, and a title already chosen is
      // never replaced.
      if (Titre->text().isEmpty() && p.size() > 2) {
        PrenomChamp->setText(ReglesContact::PrenomSaisi(p));
        montrerCivilite(true);
        // The guess reads the field again, so it works on the corrected first name and not on what
        // was typed.
        Titre->setText(ReglesContact::CiviliteDevinee(PrenomChamp->text()));
      }
    } else if (objet == Fonction) {
      Fonction->setText(ReglesContact::FonctionSaisie(Fonction->text()));
    } else if (objet == TelephoneChamp || objet == MobileChamp) {
      auto *c = static_cast<QLineEdit *>(objet);
      // An empty number is left alone and does not go through the normaliser.
      if (!c->text().isEmpty())
        c->setText(ModTelephone::NormaliserTelephone(c->text(), ModTelephone::Affichage));
    } else if (objet == ListeServices) {
      // Image2_Click gives the list the focus on opening it, so leaving it for another control
      // closes it.
      ListeServices->hide();
    }
    return false;
  }
  if (e->type() == QEvent::KeyPress && objet == Text1) {
    auto *k = static_cast<QKeyEvent *>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      ValiderSaisieRapide();
      return true;
    }
  }
  if (e->type() == QEvent::MouseButtonPress) {
    auto *m = static_cast<QMouseEvent *>(e);
    const QPoint global = m->globalPosition().toPoint();
    if (objet == ListeSuivi->viewport()) {
      // The button is passed on before the node is handled, as ListeSuivi_NodeClick receives only
      // the node and the position.
      ListeSuivi_MouseDown(m->button());
      QPointer<FormContact> moi(this);
      if (QTreeWidgetItem *n = ListeSuivi->itemAt(m->position().toPoint())) {
        ListeSuivi->setCurrentItem(n);
        ListeSuivi_NodeClick(n, global);
        // Handling the node may close and destroy this window. Nothing of it may be touched
        // afterwards, and Qt requires a filter to return true when the receiver was deleted on the
        // way.
        if (!moi) return true;
      }
      // The tree still gets the press, for its own selection and its expanding of branches.
      return false;
    }
    if (objet == Photo || objet == Label2) {
      Photo_MouseDown(m->button(), global);
      return true;
    }
  }
  // Icons and links act when the left button is released, while the photo and the follow-up list
  // above react to the press, whichever button it is.
  if (e->type() == QEvent::MouseButtonRelease) {
    auto *m = static_cast<QMouseEvent *>(e);
    if (m->button() == Qt::LeftButton) {
      if (objet == Image2) {
        Image2_Click();
        return true;
      }
      if (objet == VCard) {
        VCard_Click();
        return true;
      }
      if (objet == Label3) {
        Label3_Click();
        return true;
      }
      if (objet == AfficherSuivi) {
        AfficherSuivi_Click();
        return true;
      }
      for (int i = 0; i < ImageMenu.size(); ++i)
        if (objet == ImageMenu.at(i)) {
          ImageMenu_Click(i);
          return true;
        }
    }
  }
  return QWidget::eventFilter(objet, e);
}

void FormContact::mouseMoveEvent(QMouseEvent *e) {
  // The department list hides when the pointer moves over the window's background.
  ListeServices->hide();
  QWidget::mouseMoveEvent(e);
}

void FormContact::Image2_Click() {
  // A second click on the arrow closes the list.
  ListeServices->setVisible(!ListeServices->isVisible());
  if (ListeServices->isVisible()) {
    ListeServices->raise();
    ListeServices->setFocus(Qt::OtherFocusReason);
  }
}

// --- save ---------------------------------------------------------------------------------------

bool FormContact::EditionEnCours() const {
  // During a save the fields are rewritten by the program, so the window does not report itself as
  // being edited then. Otherwise any difference from the last fingerprint counts.
  return !m_enregistrement && Editions::Empreinte(this) != m_empreinteLue;
}

void FormContact::AbandonnerEdition() {
  // The typed text stays in the fields; it merely becomes the new reference, so the window no
  // longer counts as edited.
  m_empreinteLue = Editions::Empreinte(this);
}

void FormContact::BoutonZel2_Click() {
  enregistrer();
}

bool FormContact::enregistrer() {
  // The steps below can show messages and reach other windows, during which "Valider" could be
  // pressed again. The flag turns such a second call away. It is lowered on a refused save and
  // just before the final closing.
  if (m_enregistrement) return false;
  QPointer<FormContact> moi(this);
  m_enregistrement = true;
  // 1. A note for an existing contact is recorded first.
  if (!Text1->text().isEmpty() && m_num != 0) {
    // For a new contact (m_num at 0) this step is skipped and the note stays in the box until the
    // contact is written. It then becomes an event further down.
    ValiderSaisieRapide();
    if (!moi) return false;
  }
  // 2. The names as they are written.
  PrenomChamp->setText(TraitementChaines::CassePrenom(PrenomChamp->text()));
  NomChamp->setText(TraitementChaines::CasseNom(NomChamp->text()));

  FormProspect *societes = fcEcranSocietes();
  ReglesContact::Contexte contexte;
  contexte.question = BoiteConflit::Question(&ReglesContact::LibelleColonne);
  if (societes) {
    // The card on display gives the rules its company number and name. With no company screen
    // loaded, the context keeps its defaults.
    contexte.numSocCarte = societes->Num();
    contexte.raisonSocialeCarte = societes->Carte->Texte(QStringLiteral("RaisonSociale"));
  }
  if (Systeme::FeuilleVisible(QStringLiteral("FormCV"))) {
    // A window without a "Num" property gives an invalid variant, which converts to 0, and the
    // query below is then skipped.
    contexte.numCV = Ecrans::SiCharge(QStringLiteral("FormCV"))->property("Num").toLongLong();
    if (contexte.numCV > 0) {
      const Filtre f = Sql::avecCondition(
          QStringLiteral("SELECT NumContact FROM CV"),
          Filtre(QStringLiteral("Num = ?"), {contexte.numCV}).et(Visibilite::Candidats()));
      contexte.numContactCV = Sql::valeur(f.sql(), f.valeurs()).toLongLong();
    }
  }
  // A new contact: the campaign window builds its recipient lists again on its next use.
  if (m_num == 0) Ecrans::Decharger(QStringLiteral("FormMailing"));

  const ReglesContact::Enregistrement r =
      ReglesContact::Enregistrer(FicheCourante(), contexte, m_charge);
  if (!moi) return false;
  if (r.issue != ReglesContact::Issue::Enregistre) {
    // The window stays open as typed, or shows the contact as it stands when the user chose
    // to reopen it after another user's change.
    m_enregistrement = false;
    if (r.issue == ReglesContact::Issue::Conflit) {
      // Reads the row again, which replaces the typed fields, the fingerprint and m_charge, so the
      // next save starts from the contact as it now stands. The flag has already been lowered,
      // since this may also end by closing the window.
      if (r.rouvrir) setNum(m_num);
      return false;
    }
    // Empty for a server outage already told.
    if (!r.message.isEmpty()) Systeme::AfficherMessage(r.message);
    return false;
  }
  if (!r.avertissements.isEmpty()) {
    // The contact is already written at this point: warnings inform the user but do not stop the
    // remaining steps.
    Systeme::AfficherMessage(r.avertissements.join(QStringLiteral("\r\n")));
    if (!moi) return false;
  }
  const ReglesContact::Fiche &e = r.ecrite;
  // The open card is brought up to date only when the save renamed the company, so that it shows
  // the new name, contact and email without waiting for a reload.
  if (r.societeRenommee && societes) {
    societes->Carte->ValeurEcrite(QStringLiteral("RaisonSociale"), r.raisonSociale);
    societes->Carte->ValeurEcrite(
        QStringLiteral("NomContact"),
        TraitementChaines::NomPropre(e.Prenom) + QLatin1Char(' ') + e.Nom);
    societes->Carte->ValeurEcrite(QStringLiteral("Email"), e.Email);
  }
  if (r.cvModifie) Ecrans::AfficherCandidat(contexte.numCV);
  if (!moi) return false;
  // 10. A note still in the box becomes an event of the contact's company.
  const qint64 numSoc = numeroSoc();
  if (!Text1->text().isEmpty() && numSoc > 0) {
    societes = qobject_cast<FormProspect *>(Ecrans::Obtenir(QStringLiteral("FormProspect")));
    // The quick entry of the company screen files its event under the company it displays, so the
    // contact's company has to be brought up first.
    if (societes && societes->Num() != numSoc) societes->AfficherItem(numSoc);
    if (!moi) return false;
    if (societes) {
      // The event text is built from the contact as written, not from the fields: "Concernant ",
      // the first name, a blank, the name, a comma and the note as typed.
      societes->setTexteSaisi(QStringLiteral("Concernant ") + e.Prenom + QLatin1Char(' ') + e.Nom +
                              QStringLiteral(", ") + Text1->text());
      societes->ValiderSaisie_Click();
    }
    if (!moi) return false;
  }
  // 12. The company card shows the saved contact on its cards.
  societes = fcEcranSocietes();
  // The screen is looked up again because the step above may have opened it. A card showing
  // another company is left as it is.
  if (societes && numSoc > 0 && societes->Num() == numSoc) societes->AfficherItem(numSoc);
  if (!moi) return false;
  m_enregistrement = false;
  // Renewed before the closing, as the names were reformatted and the saved content is no longer a
  // pending edit.
  m_empreinteLue = Editions::Empreinte(this);
  fermer();
  return true;
}

void FormContact::BoutonZel1_Click() {
  // The window closes only if Editions::Conclure agrees; otherwise it stays open with what was
  // typed.
  if (Editions::Conclure(this)) fermer();
}

// Hides the window at once and leaves its unloading for later. The callers are methods of this
// same window that still have to return, so it must not be destroyed under them.
void FormContact::fermer() {
  hide();
  Ecrans::DechargerPlusTard(QStringLiteral("FormContact"), this);
}

void FormContact::closeEvent(QCloseEvent *e) {
  // The title bar closes as "Fermer" does.
  if (Editions::Fermeture(this, e)) Ecrans::DechargerPlusTard(QStringLiteral("FormContact"), this);
}

namespace Societes {

// Records how to create the window under the name "FormContact"; none is built here. The name has
// to match the one used for unloading in fermer and closeEvent.
void EnregistrerFormContact() {
  Ecrans::Enregistrer(QStringLiteral("FormContact"), [] { return new FormContact; });
}

}  // namespace Societes
