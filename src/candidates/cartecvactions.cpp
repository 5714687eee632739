// The candidate card's actions: the action buttons, the toolbar above the page, the follow-up
// page and what the page's links and quick-entry form ask for, the name labels and the
// commands of the candidate menu that act on the card's candidate.
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "candidates/actionscv.h"
#include "candidates/cartecv.h"
#include "candidates/documentscv.h"
#include "candidates/formcv.h"
#include "candidates/formmodifcv.h"
#include "candidates/pagecv.h"
#include "candidates/suivicv.h"
#include "common/avis.h"
#include "common/ecrans.h"
#include "common/ecranscomposeur.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/gardesecrans.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/destinataires.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/fusion.h"
#include "events/modevenements.h"
#include "ui/controles.h"

namespace {

// A named value of another screen (a property; the screen reads it when it is its own).
void ecrire(QWidget *ecran, const char *nom, const QVariant &valeur) {
  // A null screen is skipped, so callers can pass the result of Ecrans::Devant or Ecrans::SiCharge
  // straight in without testing it first.
  if (ecran) ecran->setProperty(nom, valeur);
}

// The focus into a box of another screen, the caret at its end.
void focaliser(QWidget *ecran, const char *nom) {
  if (!ecran) return;
  // The box is found by its object name, at any depth under the screen. A name that matches
  // nothing leaves the focus where it was.
  QWidget *w = ecran->findChild<QWidget *>(QString::fromLatin1(nom));
  if (!w) return;
  w->setFocus();
  // The three classes are unrelated, so at most one of the casts succeeds. Passing false to end()
  // moves the caret without selecting the text, so typing adds to what is there instead of
  // replacing it.
  if (auto *e = qobject_cast<QLineEdit *>(w)) e->end(false);
  if (auto *e = qobject_cast<QTextEdit *>(w)) e->moveCursor(QTextCursor::End);
  if (auto *e = qobject_cast<QPlainTextEdit *>(w)) e->moveCursor(QTextCursor::End);
}

// Indexed by toolbar position, like kLegendesOutils: the ten entries must stay in the order of the
// cases of ToolCV_Click. Both tables hold accented text, hence QString::fromUtf8 where they are
// read.
const char *const kTitresOutils[] = {
    "Modifier le CV",  "Documents joints", "Suivi du candidat",
    "Imprimer",        "CV Original",      "texte Original",
    "Reformatage",     "Profil Viadeo",    "Localisation Google Map",
    "Profil Linked'in"};
// The entry at 6 is not used as a button text: that place is taken by BoutonVisuel, which keeps
// the text it already has.
const char *const kLegendesOutils[] = {"Modifier", "Documents", "Suivi",  "Imprimer", "CV",
                                       "Texte",    "Affichage", "Réseau", "Carte",    "Profil"};
// One tooltip for each of the seven action buttons, in the order of the index given to
// Bouton_Click.
const char *const kBullesBoutons[] = {"Information, évènement ou action",
                                      "Envoyer un e-mail",
                                      "Contacter par téléphone",
                                      "Envoyer un SMS",
                                      "Générer un courrier",
                                      "Avis positif",
                                      "Avis négatif"};

}  // namespace

// Completes a card whose main controls already stand: Frame3 with its vertical layout,
// BoutonVisuel, the Bouton array, WebBrowser1, MenuVisuel, Identite, Label2 and the name fields
// are used without a null test, so they must be built before this runs.
void CarteCV::construireActions() {
  // The toolbar above the page; the display menu's button is its "Reformatage".
  auto *f3 = static_cast<QVBoxLayout *>(Frame3->layout());
  // Taking the button out of the vertical layout does not delete it; the loop below puts the same
  // button back at place 6 of the new bar.
  f3->removeWidget(BoutonVisuel);
  auto *barre = new QHBoxLayout;
  barre->setContentsMargins(0, 0, 0, 0);
  barre->setSpacing(1);
  // Stops at 9, so ToolCV[10] stays null. Command 10 exists only as an index, reached by a click
  // on the names or identity labels.
  for (int i = 0; i < 10; ++i) {
    QToolButton *b = i == 6 ? BoutonVisuel : new QToolButton(Frame3);
    if (i != 6) {
      b->setObjectName(QStringLiteral("ToolCV%1").arg(i));
      b->setText(QString::fromUtf8(kLegendesOutils[i]));
      b->setAutoRaise(true);
    }
    b->setToolTip(QString::fromUtf8(kTitresOutils[i]));
    b->setStyleSheet(QStringLiteral("QToolButton { color: #3344BB; font-size: 8pt; }"));
    // BoutonVisuel may already have a click connection to this card. Dropping it leaves
    // ToolCV_Click as the one answer to a click; on a button just created this does nothing.
    disconnect(b, &QToolButton::clicked, this, nullptr);
    connect(b, &QToolButton::clicked, this, [this, i] { ToolCV_Click(i); });
    ToolCV[size_t(i)] = b;
    barre->addWidget(b);
  }
  barre->addStretch(1);
  // The bar goes in at 0 and Frame5 at 1 further down, which leaves the page below both.
  f3->insertLayout(0, barre);

  Frame5 = new QFrame(Frame3);
  Frame5->setObjectName(QStringLiteral("Frame5"));
  Frame5->setStyleSheet(QStringLiteral("QFrame#Frame5 { background: #EEF2FA; }"));
  auto *l5 = new QHBoxLayout(Frame5);
  l5->setContentsMargins(6, 2, 6, 2);
  Label6 = new EtiquetteCV(QStringLiteral("+ Ajouter un fichier"), Frame5);
  Label6->setObjectName(QStringLiteral("Label6"));
  Label6->setCursor(Qt::PointingHandCursor);
  Label6->setStyleSheet(QStringLiteral("color: blue;"));
  connect(Label6, &EtiquetteCV::clic, this, &CarteCV::Label6_Click);
  l5->addWidget(Label6);
  l5->addStretch(1);
  // Hidden until afficherDocuments shows it; ToolCV_Click hides it again at the start of each
  // accepted index.
  Frame5->hide();
  f3->insertWidget(1, Frame5);

  for (int i = 0; i < 7; ++i) {
    Bouton[size_t(i)]->setToolTip(QString::fromUtf8(kBullesBoutons[i]));
    connect(Bouton[size_t(i)], &QToolButton::clicked, this, [this, i] { Bouton_Click(i); });
  }
  // The signal's first two arguments are dropped: formulairePage works from the submitted fields
  // alone.
  connect(WebBrowser1, &PageWeb::Formulaire, this,
          [this](const QString &, const QString &, const PageWeb::Champs &champs) {
            formulairePage(champs);
          });

  MenuVisuel->addSeparator();
  MenuOuvrirWord = MenuVisuel->addAction(QStringLiteral("Ouvrir dans MS Word"));
  MenuOuvrirWord->setObjectName(QStringLiteral("MenuOuvrirWord"));
  connect(MenuOuvrirWord, &QAction::triggered, this, &CarteCV::MenuOuvrirWord_Click);
  MenuEnvoyerCVPJ = MenuVisuel->addAction(QStringLiteral("Envoyer en pièce jointe"));
  MenuEnvoyerCVPJ->setObjectName(QStringLiteral("MenuEnvoyerCVPJ"));
  connect(MenuEnvoyerCVPJ, &QAction::triggered, this, &CarteCV::MenuEnvoyerCVPJ_Click);

  // The names and identity labels: a click opens the contact card, a right click the
  // candidate menu, files dropped on the names join the candidate's documents.
  for (const char *n : {"Nom", "Prenom"}) {
    // The filter turns these line edits into links and drop targets. Accepting drops is needed as
    // well, since Qt sends drag events only to widgets that accept them.
    QLineEdit *e = Champs.value(QLatin1String(n));
    e->installEventFilter(this);
    e->setAcceptDrops(true);
    e->setCursor(Qt::PointingHandCursor);
  }
  for (QLabel *l : Identite) l->installEventFilter(this);
  Label2->installEventFilter(this);
  Label2->setCursor(Qt::PointingHandCursor);
}

// Call it once for a given screen: Qt does not merge identical connections, so a second call would
// run each command twice per click. The connections end by themselves when the card or the screen
// is destroyed.
void CarteCV::LierMenusCandidat(FormCV *f) {
  if (!f) return;
  connect(f->MenuModifierCand, &QAction::triggered, this, &CarteCV::MenuModifierCand_Click);
  connect(f->MenuMAJdepuisCV, &QAction::triggered, this, &CarteCV::MenuMAJdepuisCV_Click);
  connect(f->reanalPDF, &QAction::triggered, this, &CarteCV::reanalPDF_Click);
  connect(f->MenuCVEnvoyerCV, &QAction::triggered, this, &CarteCV::MenuCVEnvoyerCV_Click);
  // The contact items reach the card's buttons through the list (FormCV::Bouton_Click).
}

// Handles the names and identity labels first, then Label2, and passes what is left to
// filtreSaisie and the base class. A case that ends in break has not consumed the event, so those
// later handlers still see it; return true stops it there.
bool CarteCV::eventFilter(QObject *o, QEvent *e) {
  const bool nom =
      o == Champs.value(QStringLiteral("Nom")) || o == Champs.value(QStringLiteral("Prenom"));
  const bool identite = std::find(Identite.begin(), Identite.end(), o) != Identite.end();
  if (nom || identite) {
    switch (e->type()) {
      case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::RightButton) {
          auto *f = qobject_cast<FormCV *>(formCV());
          // A right click on an identity label takes the detach item out of the shared candidate
          // menu before it opens; on the names this branch leaves the item alone.
          if (identite && f) f->MenuDetacherMission->setVisible(false);
          if (f && Num() > 0) {
            // The rights are applied at each opening, just before the menu pops up. With no
            // candidate (0) or a web CV (-1) no menu appears, yet the press is still consumed.
            f->AppliquerDroitsMenuCandidat();
            surgir(f->MenuCandidat, m->globalPosition().toPoint());
          }
          return true;
        }
        break;
      }
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
          // Same path as a toolbar command, so a web CV gets the import message here too. After a
          // click on a name the focus then goes to the search box, not to the name field.
          ToolCV_Click(10);
          if (nom)
            if (auto *f = qobject_cast<FormCV *>(formCV())) f->RechercheCV->setFocus();
          return true;
        }
        break;
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // QDragEnterEvent and QDragMoveEvent both derive from QDropEvent, so one cast serves the
        // two cases. Only the names take files, and only when the candidate has a company number
        // to attach them to.
        auto *d = static_cast<QDropEvent *>(e);
        if (nom && NumSoc() != 0 && d->mimeData()->hasUrls()) {
          d->acceptProposedAction();
          return true;
        }
        break;
      }
      case QEvent::Drop: {
        auto *d = static_cast<QDropEvent *>(e);
        if (!nom || NumSoc() == 0) break;
        QStringList fichiers;
        // Only URLs of local files are kept: a web link dragged from a browser is left out. If
        // nothing remains, the drop is not accepted and goes on to the later handlers.
        for (const QUrl &u : d->mimeData()->urls())
          if (u.isLocalFile()) fichiers << u.toLocalFile();
        if (fichiers.isEmpty()) break;
        d->acceptProposedAction();
        AjouterFichiersDeposes(fichiers);
        return true;
      }
      default:
        break;
    }
  }
  if (o == Label2 && e->type() == QEvent::MouseButtonRelease) {
    Label2_Click();
    return true;
  }
  if (filtreSaisie(o, e)) return true;
  return QWidget::eventFilter(o, e);
}

// --- action buttons ------------------------------------------------------------------------

bool CarteCV::montrerSocieteSurFiche() {
  QWidget *p = Ecrans::Obtenir(QStringLiteral("FormProspect"));
  if (!p) return false;
  // When the company window already shows this company nothing is rewritten, neither contact nor
  // card number. With 42 on the card and 42 in the window it returns at once; with 17 in the
  // window, company 42 is shown first and its contact is written afterwards.
  if (p->property("Num").toLongLong() == NumSoc()) return true;
  Ecrans::AfficherSociete(NumSoc());
  ecrire(p, "NumContact", NumContact());
  ecrire(p, "NumCarte", QStringLiteral("0"));
  return true;
}

void CarteCV::NouvelleActionCV() {
  QWidget *a = Ecrans::Devant(QStringLiteral("FormAction"));
  // The action is tied to the candidate through his company number; the "Societe" text receives
  // his first name and name.
  ecrire(a, "NumSoc", NumSoc());
  ecrire(a, "Societe",
         Champ(QStringLiteral("Prenom")) + QLatin1Char(' ') + Champ(QStringLiteral("Nom")));
}

void CarteCV::Bouton_Click(int index) {
  if (index < 0 || index > 6) return;
  // Pending edits go through the save before any window is opened from the card.
  EnregistrerSiModifiee();
  QToolButton *b = Bouton[size_t(index)];
  b->setCursor(Qt::WaitCursor);
  const QString prenom = Champ(QStringLiteral("Prenom")), nom = Champ(QStringLiteral("Nom"));
  // Only the four contact commands (mail, phone, SMS, letter) also bring the company window onto
  // this candidate; a new action or an opinion leaves it as it is.
  if (index >= 1 && index <= 4) montrerSocieteSurFiche();
  switch (index) {
    case 0:
      NouvelleActionCV();
      break;
    case 1: {
      const QString email = Champ(QStringLiteral("Email")).trimmed();
      if (email.isEmpty()) {
        // Leaves through break, like the missing window in the phone case, so that the button gets
        // its normal cursor back after the switch. A return here would leave the wait cursor on
        // it.
        Systeme::AfficherMessage(QStringLiteral("Ce candidat ne possède pas d'adresse Email"));
        break;
      }
      QWidget *m = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
      ecrire(m, "NumContact", NumContact());
      ecrire(m, "NumSoc", NumSoc());
      ecrire(m, "Destinataire", Destinataires::Entree(prenom, nom, email));
      break;
    }
    case 2: {
      QWidget *t = Ecrans::Devant(QStringLiteral("FormAppelTel"));
      if (!t) break;
      t->show();
      // The candidate's own business card: his name, then his numbers and address.
      const FicheCV::Contact c = FicheCV::LireContact(Champ(QStringLiteral("NumContact")));
      QStringList lignes;
      // Blank entries are skipped, so the text has no empty lines: with a phone and an e-mail but
      // no mobile, it holds two lines.
      for (const QString &l : {c.telephone, c.mobile, c.email})
        if (!l.trimmed().isEmpty()) lignes << l.trimmed();
      ecrire(t, "Nom", (prenom + QLatin1Char(' ') + nom).trimmed());
      ecrire(t, "Text1", lignes.join(QStringLiteral("\r\n")));
      break;
    }
    case 3:
      ecrire(Ecrans::Devant(QStringLiteral("FormEnvoiSMS")), "NumContact", NumContact());
      break;
    default:
      break;
  }
  b->setCursor(Qt::ArrowCursor);
  // The letter has no case of its own in the switch: it is opened here, once the cursor is back to
  // normal, and no value is passed to its window.
  if (index == 4) Ecrans::Devant(QStringLiteral("FormEnvoiCourrier"));
  if (index == 5 || index == 6) {
    NouvelleActionCV();
    // NouvelleActionCV has just asked for this window, so it is looked up rather than opened
    // again. If it could not be opened the pointer is null, which both helpers accept. The caret
    // ends after the prefix, ready for the user's own words.
    QWidget *a = Ecrans::SiCharge(QStringLiteral("FormAction"));
    ecrire(
        a, "TexteAction",
        index == 5 ? QStringLiteral("Avis favorable : ") : QStringLiteral("Avis défavorable : "));
    focaliser(a, "TexteAction");
  }
}

// --- toolbar -------------------------------------------------------------------------------

void CarteCV::ToolCV_Click(int index) {
  if (index < 0 || index > 10) return;
  // Done before the web CV test, so the "add a file" strip disappears even when the command is
  // then refused. Only the documents view brings it back.
  Frame5->hide();
  // A CV not imported has number -1 and no record behind it, so every command but printing (3)
  // stops here. Number 0, no candidate, passes, and the cases deal with it where needed.
  if (Num() <= -1 && index != 3) {
    Systeme::AfficherMessage(QStringLiteral(
        "Vous consultez un CV présent sur Internet. Vous devez l'importer dans votre base pour "
        "l'utiliser"));
    return;
  }
  const QString prenom = Champ(QStringLiteral("Prenom")), nom = Champ(QStringLiteral("Nom"));
  const QString nomFichier = Champ(QStringLiteral("NomFichier"));
  switch (index) {
    case 0: {
      QWidget *m = Ecrans::Devant(QStringLiteral("FormModifCV"));
      ecrire(m, "Num", Num());
      ecrire(m, "NumSocie", NumSoc());
      // The test reads the form's own file name field, after Num has been given to the form.
      // Upper-casing makes it ignore case: "cv.pdf" and "CV.PDF" both show AnalAlt.
      if (auto *fm = qobject_cast<FormModifCV *>(m);
          fm && fm->champ(QStringLiteral("NomFichier")) &&
          fm->champ(QStringLiteral("NomFichier"))->text().toUpper().contains(u".PDF"))
        fm->AnalAlt->show();
      break;
    }
    case 1:
      afficherDocuments();
      break;
    case 2:
      AfficherSuiviCV();
      break;
    case 3:
      // The preview is offered only when the page shown has ".html" in its address; for anything
      // else the command does nothing.
      if (WebBrowser1->Adresse().toString().contains(QLatin1String(".html")))
        ActionsCV::lanceurs().apercu(WebBrowser1);
      break;
    case 4:
      // A file name that calls for the documents list is handled here, and ouvrirCVOriginal deals
      // with the other outcomes.
      if (ActionsCV::ActionCVOriginal(nomFichier) == ActionsCV::CVOriginal::Documents)
        afficherDocuments();
      else
        ouvrirCVOriginal();
      break;
    case 5:
      // The template must be cleared before the redraw, since AfficherImageCV draws from the
      // card's current state.
      m_sourceModele.clear();
      AfficherImageCV();
      break;
    case 6:
      // The right is read again at each opening, so the item follows the current user. The menu
      // opens under the button's lower left corner, even when the request came from a link in the
      // page through marqueurPage.
      MenuDefinirModele->setEnabled(Fonctionnel::Droit(8));
      montrerMenu(BoutonVisuel->mapToGlobal(QPoint(0, BoutonVisuel->height())));
      break;
    case 7:
      if (Num() > 0)
        ActionsCV::lanceurs().ouvrirAdresse(ActionsCV::AdresseReseauMembres(prenom, nom));
      break;
    case 8: {
      // The visibility condition is joined to the number, so a company the user may not see gives
      // no row. Its address then reads as empty and leads to the same question as an address never
      // filled in.
      const Filtre lu = Sql::avecCondition(
          QStringLiteral("SELECT Adresse1, CP, Ville FROM Societes"),
          Filtre(QStringLiteral("Num = ?"), {NumSoc()}).et(Visibilite::Societes()));
      const QVariantMap s = Sql::ligne(lu.sql(), lu.valeurs());
      const QString adresse1 = s.value(QStringLiteral("Adresse1")).toString();
      if (adresse1.trimmed().isEmpty()) {
        // With true as second argument the message is a question, and 1 is the answer that goes
        // on; any other leaves the command.
        if (Systeme::AfficherMessage(
                QStringLiteral(
                    "Adresse du candidat invalide. Souhaitez-vous la compléter maintenant ?"),
                true) != 1)
          break;
        QWidget *m = Ecrans::Devant(QStringLiteral("FormModifCV"));
        ecrire(m, "Num", Num());
        if (auto *fm = qobject_cast<FormModifCV *>(m)) {
          // Marks in yellow the address boxes to complete and puts the caret in the first. A box
          // the form does not have is skipped.
          for (const char *c : {"Adresse1", "Adresse2", "CP", "Ville"})
            if (QLineEdit *e = fm->champ(QLatin1String(c)))
              e->setStyleSheet(QStringLiteral("background: #FFFFA0;"));
          if (QLineEdit *e = fm->champ(QStringLiteral("Adresse1"))) e->setFocus();
        }
        break;
      }
      const QUrl carte = ActionsCV::AdresseCarte(adresse1, s.value(QStringLiteral("CP")).toString(),
                                                 s.value(QStringLiteral("Ville")).toString());
      // The web window shows it when the program has one and the user may use it (right
      // 10); the desktop's browser otherwise.
      if (Ecrans::Ouvrable(QStringLiteral("FormNewWeb"))) {
        // This break leaves the whole case once the web window has taken the address. If the
        // window does not open or the call fails, control falls to the desktop's browser below.
        QWidget *w = Ecrans::Devant(QStringLiteral("FormNewWeb"));
        if (w && Ecrans::Appeler(w, "Naviguer", QVariant(carte.toString(QUrl::FullyEncoded))))
          break;
      }
      ActionsCV::lanceurs().ouvrirAdresse(carte);
      break;
    }
    case 9:
      ActionsCV::lanceurs().ouvrirAdresse(ActionsCV::AdresseReseauPersonnes(prenom, nom));
      break;
    case 10:
      ecrire(Ecrans::Devant(QStringLiteral("FormContact")), "Num", NumContact());
      break;
    default:
      break;
  }
}

void CarteCV::Label2_Click() {
  ToolCV_Click(4);
}

void CarteCV::ouvrirCVOriginal() {
  const QString nom = Champ(QStringLiteral("NomFichier"));
  const qint64 numSoc = NumSoc();
  // Classifies the stored file name again, as ToolCV_Click did. Documents returns without a
  // message because the caller has already sent that case to the documents view.
  switch (ActionsCV::ActionCVOriginal(nom)) {
    case ActionsCV::CVOriginal::Internet:
      Systeme::AfficherMessage(QStringLiteral("Source Internet: pas de fichier attaché."));
      return;
    case ActionsCV::CVOriginal::Fichier:
      break;
    case ActionsCV::CVOriginal::Documents:
    case ActionsCV::CVOriginal::Rien:
      return;
  }
  QString chemin;
  if (ModFicODBC::EstModeMySQL()) {
    // The override cursor is a stack in Qt, so each set needs its restore. It is restored before
    // the empty path is tested, which keeps the wait cursor off the message.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    chemin = Systeme::AfficherValeur(ModFicODBC::RecupFicSociete(int(numSoc), nom));
    QApplication::restoreOverrideCursor();
    if (chemin.isEmpty()) {
      Systeme::AfficherMessage(QStringLiteral("Fichier introuvable:\r\n") + nom +
                               QStringLiteral("\r\nRenommé ou supprimé"));
      return;
    }
  } else {
    // The stored name is a bare name inside the candidate's folder.
    chemin = Plateforme::CheminDansDossier(PiecesJointes::DossierSociete(numSoc), nom);
    // A blank name is refused by itself because the path could then be the folder; isFile also
    // turns down a directory or a file that has gone.
    if (nom.trimmed().isEmpty() || !QFileInfo(chemin).isFile()) {
      Systeme::AfficherMessage(QStringLiteral("Pas de CV original disponible"));
      return;
    }
  }
  // Placed after both branches, so it applies to a file fetched from the database as well as to
  // one from the candidate's folder, before either launcher is called.
  if (Plateforme::EstTypeExecutable(chemin)) {
    Systeme::AfficherMessage(
        QStringLiteral("Ce document est un programme : il n'est pas ouvert, par sécurité.\r\n") +
        nom);
    return;
  }
  // The ".doc" test below also matches ".docx", so both go to the word processor; other documents
  // go to the desktop's program.
  const ActionsCV::Lanceurs &l = ActionsCV::lanceurs();
  // The word processor falls back on the desktop's program itself; each says when nothing
  // opened the document.
  if (chemin.contains(QLatin1String(".doc")))
    l.ouvrirWord(chemin);
  else
    l.ouvrirDocument(chemin);
}

// --- documents view --------------------------------------------------------------------------

void CarteCV::afficherPageDocuments(const QString &fichier) {
  // Loading is followed by show() because the card can hide its page; without it the list could be
  // loaded and stay out of sight.
  WebBrowser1->AfficherFichier(fichier);
  WebBrowser1->show();
}

void CarteCV::afficherDocuments() {
  const qint64 numSoc = NumSoc();
  if (numSoc <= 0) return;
  const Systeme::AvisValeur<QString> page = DocumentsCV::EcrirePage(numSoc);
  // Notices from building the page come first, and the page is shown whatever they say.
  Systeme::Afficher(page.avis);
  afficherPageDocuments(page.valeur);
  // In MySQL mode the strip stays hidden, as ToolCV_Click left it.
  if (!ModFicODBC::EstModeMySQL()) Frame5->show();
}

// --- follow-up page ---------------------------------------------------------------------------

void CarteCV::AfficherSuiviCV() {
  SuiviCV::EntreePage e;
  e.prenom = Champ(QStringLiteral("Prenom"));
  e.nom = Champ(QStringLiteral("Nom"));
  // Starts from a context bound to no record and adds the card's candidate. He must be in the
  // context before RemplacerTout runs, since the marker is replaced from it.
  Fusion::Contexte c = Fusion::ContexteDonnees(0, 0, 0);
  Fusion::FenetreCandidat f;
  f.num = Champ(QStringLiteral("Num"));
  f.numSoc = Champ(QStringLiteral("NumSoc"));
  f.numContact = Champ(QStringLiteral("NumContact"));
  f.contenuCV = ContenuCV();
  c.candidat = f;
  e.evenements = TraitementChaines::RemplacerTout(QStringLiteral("#suividetail#"), c);
  e.anteChrono = Parametres::Coche(QStringLiteral("AnteChrono"));
  // The shipped pictures (the form's background) live in the program's shared folder.
  e.cheminInitial = Plateforme::DossierPartage();
  e.utilisateur = principale().Utilisateur;
  e.date = Horloge::aujourdhui().toString(QStringLiteral("dd/MM/yyyy"));
  // This is the same file that PartieFusion, MenuOuvrirWord_Click and MenuEnvoyerCVPJ_Click read.
  // Once the follow-up is drawn, those commands therefore take the follow-up page until the file
  // is written again.
  const QString fichier = PageCV::FichierPage();
  QString erreur;
  // When the file cannot be written, the cause is logged, the user is told, and the browser keeps
  // the page it had.
  if (!Systeme::EcrireTexte(fichier, SuiviCV::Page(e), &erreur)) {
    Systeme::LogError(QStringLiteral("FormCV.AfficherSuiviCV"), 0, erreur);
    Systeme::AfficherMessage(QStringLiteral(
        "Le fichier de prévisualisation de CV est en cours d'utilisation, probablement dans MS "
        "Word"));
    return;
  }
  WebBrowser1->AfficherFichier(fichier);
  WebBrowser1->show();
}

void CarteCV::formulairePage(const PageWeb::Champs &champs) {
  // The card is saved even when there is no company and the entry goes no further.
  EnregistrerSiModifiee();
  const qint64 numSoc = NumSoc();
  if (numSoc <= 0) return;
  // An empty entry creates no event, but the page is still redrawn; after a real entry that redraw
  // is what makes the new event appear in the journal.
  const QString texte = SuiviCV::TexteSaisieRapide(champs);
  if (!texte.isEmpty())
    Systeme::Afficher(ModEvenements::CreerEvenementAction(texte, numSoc, QString()).avis);
  AfficherSuiviCV();
}

void CarteCV::marqueurPage(const QString &marqueur) {
  // Any move of the page saves the card first.
  EnregistrerSiModifiee();
  // The marker is parsed into a type and a number; each type below ends in its own return, and an
  // unknown marker does nothing beyond the save above.
  const SuiviCV::Lien l = SuiviCV::AnalyserMarqueur(marqueur);
  const auto trace = [](const QString &etape, const QString &valeur) {
    Systeme::LogDebug(QStringLiteral("FormCV - WebBrowser1_DocumentComplete"), etape, valeur);
  };
  switch (l.type) {
    case SuiviCV::Lien::Type::PiecesJointes: {
      // The document code gets its file picker, opener and question as functions, so it needs no
      // window of its own. The page is loaded again only if the action rewrote it.
      DocumentsCV::Contexte c;
      c.numSoc = NumSoc();
      c.choisirFichiers = [] {
        return ActionsCV::lanceurs().choisirFichiers(QStringLiteral("Sélection d'un fichier"),
                                                     QStringLiteral("Tous les fichiers (*)"));
      };
      c.ouvrir = [](const QString &chemin) { return ActionsCV::lanceurs().ouvrirDocument(chemin); };
      c.confirmer = Systeme::QuestionParMessage();
      const DocumentsCV::Resultat r = DocumentsCV::TraiterLien(marqueur, c);
      Systeme::Afficher(r.avis);
      if (r.pageReecrite)
        afficherPageDocuments(ModFicODBC::FichierPagePJ(ModFicODBC::PagePJ::Candidat));
      return;
    }
    case SuiviCV::Lien::Type::Candidat:
      if (l.numero <= 0) return;
      // Inside the candidate screen the request goes through that screen's AfficherItem; a card
      // standing alone changes candidate by itself. The import case below makes the same choice.
      if (auto *f = qobject_cast<FormCV *>(formCV()))
        f->AfficherItem(l.numero);
      else
        AfficherItem(l.numero);
      return;
    case SuiviCV::Lien::Type::ImporterCV: {
      const qint64 n = ActionsCV::ImporterCVWeb();
      // Zero or less means there is no imported candidate to show, so the card stays as it is.
      if (n <= 0) return;
      if (auto *f = qobject_cast<FormCV *>(formCV()))
        f->AfficherItem(n);
      else
        AfficherItem(n);
      return;
    }
    case SuiviCV::Lien::Type::Offre: {
      QWidget *a = Ecrans::Devant(QStringLiteral("FormAO"));
      if (!a) return;
      a->showNormal();
      Ecrans::AfficherOffre(l.numero);
      return;
    }
    case SuiviCV::Lien::Type::Menu:
      // Goes through the toolbar command, so the link obeys the same rule for web CVs and the same
      // right as the button.
      ToolCV_Click(6);
      return;
    case SuiviCV::Lien::Type::Evenement: {
      trace(QStringLiteral("evenement"), QString::number(l.numero));
      QWidget *a = Ecrans::Devant(QStringLiteral("FormAction"));
      if (!a) return;
      // The event is shown first; its number, company and candidate name are written onto the
      // window afterwards.
      Ecrans::AfficherEvenement(l.numero, NumSoc());
      trace(QStringLiteral("AfficherItem"), QStringLiteral("ok"));
      ecrire(a, "Num", l.numero);
      ecrire(a, "NumSoc", NumSoc());
      ecrire(a, "Societe",
             Champ(QStringLiteral("Prenom")) + QLatin1Char(' ') + Champ(QStringLiteral("Nom")));
      trace(QStringLiteral("fin"), QStringLiteral("ok"));
      return;
    }
    case SuiviCV::Lien::Type::Aucun:
      return;
  }
}

QVariantMap CarteCV::PartieFusion() const {
  // Read from the disk, not from the browser: what counts is the last page written, whatever the
  // browser shows now.
  QString page = Systeme::LireTexte(PageCV::FichierPage());
  // The body of the page drawn last.
  const qsizetype corps = page.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
  if (corps >= 0) {
    // Keeps what lies between the opening tag's '>' and the last closing tag. With '>' at 15 and
    // the closing tag at 23, mid(16, 7) takes the seven characters between. Without a closing tag
    // the length is -1, which means up to the end; without a '>' the result is empty; without a
    // body tag the whole page is kept.
    const qsizetype debut = page.indexOf(u'>', corps);
    const qsizetype fin = page.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    page = debut >= 0 ? page.mid(debut + 1, fin > debut ? fin - debut - 1 : -1) : QString();
  }
  return {{QStringLiteral("Num"), Champ(QStringLiteral("Num"))},
          {QStringLiteral("NumSoc"), Champ(QStringLiteral("NumSoc"))},
          {QStringLiteral("NumContact"), Champ(QStringLiteral("NumContact"))},
          {QStringLiteral("ContenuCV"), ContenuCV()},
          {QStringLiteral("MotsEnGras"), MotsEnGras()},
          {QStringLiteral("PageHtml"), page},
          {QStringLiteral("Controles"), Fusion::ControlesDe(this)}};
}

// --- candidate menu and display menu -----------------------------------------------------------

void CarteCV::MenuModifierCand_Click() {
  ecrire(Ecrans::Devant(QStringLiteral("FormModifCV")), "Num", Num());
}

void CarteCV::MenuOuvrirWord_Click() {
  // Opens the page drawn last, not the candidate's original file, which is the work of
  // ouvrirCVOriginal.
  ActionsCV::lanceurs().ouvrirWord(PageCV::FichierPage());
}

void CarteCV::MenuCVEnvoyerCV_Click() {
  QWidget *m = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
  if (!m) return;
  // The recipient is emptied before the template is composed, so an address left from an earlier
  // message is not kept; the user fills it in afterwards.
  ecrire(m, "Destinataire", QString());
  ecrire(m, "NumSoc", NumSoc());
  // Composing may close the window. The QPointer turns null if it is destroyed, where a plain
  // pointer would dangle in the lines below.
  QPointer<QWidget> composeur(m);
  Ecrans::ComposerModele(ActionsCV::NomModeleEnvoi());
  if (!composeur) return;
  // If the composer ended up visible the caret goes to the recipient; otherwise the window is
  // unloaded so that it does not stay loaded unseen.
  if (Systeme::FeuilleVisible(QStringLiteral("FormEnvoiMail")))
    focaliser(composeur, "Destinataire");
  else
    Ecrans::Decharger(QStringLiteral("FormEnvoiMail"));
}

void CarteCV::MenuEnvoyerCVPJ_Click() {
  montrerSocieteSurFiche();
  // The composer addressed to the candidate, as the contact command opens it.
  if (Parametres::Valeur(QStringLiteral("MonEmail")).trimmed().isEmpty()) {
    if (Systeme::AfficherMessage(
            QStringLiteral("Vous n'avez pas renseigné votre e-mail pour pouvoir émettre et "
                           "recevoir des Messages. Souhaitez-vos le faire maintenant ?"),
            true) == 1) {
      // Opens the settings at page 1 with the caret in the sender's address. The command does not
      // come back to the composer afterwards: the user has to start it again.
      Ecrans::AfficherParam(1);
      focaliser(Ecrans::SiCharge(QStringLiteral("FormParametres")), "MonEmail");
    }
  } else {
    // Guarded because ComposerNouveau runs before the values are written: if the window goes away
    // meanwhile, the pointer is null and ecrire skips it.
    QPointer<QWidget> m = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
    if (m) Ecrans::ComposerNouveau();
    const QString email = Champ(QStringLiteral("Email")).trimmed();
    if (email.isEmpty())
      Systeme::AfficherMessage(QStringLiteral("Ce contact ne possède pas d'adresse Email"));
    else
      ecrire(m, "Destinataire",
             Destinataires::Entree(Champ(QStringLiteral("Prenom")), Champ(QStringLiteral("Nom")),
                                   email));
    ecrire(m, "NumSoc", NumSoc());
  }
  // Runs whichever branch was taken above, so the copy of the page is made even when no composer
  // was opened. An empty result means the copy failed.
  if (ActionsCV::CopierPagePourEnvoi(PageCV::FichierPage(), Champ(QStringLiteral("Nom")),
                                     Champ(QStringLiteral("Prenom")))
          .isEmpty())
    Systeme::AfficherMessage(QStringLiteral("Problème lors de la constitution du fichier CV"));
}
