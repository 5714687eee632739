// The contact window's commands: quick note, new event, mail and call pictures, the contact
// menu, web links, the follow-up tree and its menu, the vCard and the photo.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/ecranscomposeur.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/gardesecrans.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "common/remise.h"
#include "companies/arbresocietes.h"
#include "companies/fichesociete.h"
#include "companies/formcontact.h"
#include "companies/formsocietes.h"
#include "companies/menucontact.h"
#include "companies/vcard.h"
#include "data/destinataires.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/modevenements.h"
#include "ui/controles.h"

using Systeme::PixelsEnTwips;
using Systeme::TwipsEnPixels;

namespace {

// Extra data slot on each follow-up node, beside the key kept under Qt::UserRole. InitSuivi stores
// the raw colour number here and ListeSuivi_NodeClick reads it back to decide whether the node
// reacts.
constexpr int kFaRoleCouleur = Qt::UserRole + 1;

const QString &kFaPasDeDroit = Fonctionnel::TexteSansDroits();

// Holds the one opener shared by every contact window. It is built on first use and returned by
// reference so that DefinirOuvreur can replace it; while it is empty, MenuOuvrirVcard_Click goes
// through Remise.
FormContact::Ouvreur &faOuvreur() {
  static FormContact::Ouvreur o;
  return o;
}

// Gives nullptr when the company window isn't there or has another type, so callers must test the
// result before reading its card.
FormProspect *faSocietes() {
  return qobject_cast<FormProspect *>(Ecrans::SiCharge(QStringLiteral("FormProspect")));
}

// Properties are set by name and the result of setProperty is dropped: a misspelled name raises no
// error here. A null screen is skipped, which lets callers write without testing it.
void faEcrire(QWidget *ecran, const char *nom, const QVariant &valeur) {
  if (ecran) ecran->setProperty(nom, valeur);
}

// The colour number carries red in its lowest byte, then green, then blue, the reverse of Qt's own
// packing. For example 0xFF8000 gives red 0, green 128, blue 255, and 0x0000FF gives pure red.
QColor faCouleur(int c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

void FormContact::DefinirOuvreur(Ouvreur o) {
  faOuvreur() = std::move(o);
}

// --- commands -----------------------------------------------------------------------------------

void FormContact::OK_Click() {
  ValiderSaisieRapide();
}

void FormContact::BoutonZel4_Click() {
  // The fields are copied before the event window is brought up; from then on only these locals
  // are used, so whatever that call triggers can't change the text handed over.
  const QString prenom = Prenom(), nom = Nom(), note = Text1->text();
  const qint64 numSoc = m_numSoc;
  QWidget *action = Ecrans::Devant(QStringLiteral("FormAction"));
  faEcrire(action, "NumSoc", numSoc);
  // With first name X, last name Y and the note "rappeler" the text is "A propos de X Y,
  // rappeler". An empty note still leaves the comma and space at the end.
  faEcrire(action, "TexteAction",
           QStringLiteral("A propos de ") + prenom + QLatin1Char(' ') + nom + QStringLiteral(", ") +
               note);
  faEcrire(action, "Societe", QStringLiteral("PARTICULIER ") + prenom + QLatin1Char(' ') + nom);
  faEcrire(action, "Utilisateur", principale().Utilisateur);
  if (action)
    if (auto *w = action->findChild<QWidget *>(QStringLiteral("TexteAction"))) w->setFocus();
}

// Index 0 prepares a mail; any other index leads to the call window, so the mobile and telephone
// pictures do the same thing and both numbers are handed over.
void FormContact::ImageMenu_Click(int index) {
  if (index == 0) {
    const QString destinataire = Destinataires::Entree(Prenom(), Nom(), Email());
    QWidget *composeur = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
    faEcrire(composeur, "NumContact", m_num);
    faEcrire(composeur, "NumSoc", m_numSoc);
    faEcrire(composeur, "Destinataire", destinataire);
    return;
  }
  const QString nom = Prenom() + QLatin1Char(' ') + Nom();
  // Telephone comes first, mobile on the second line. A missing number leaves its line empty, so
  // the order stays the same.
  const QString numeros = Telephone() + QStringLiteral("\r\n") + Mobile();
  QWidget *appel = Ecrans::Devant(QStringLiteral("FormAppelTel"));
  faEcrire(appel, "Nom", nom);
  faEcrire(appel, "Text1", numeros);
}

void FormContact::BoutonZel3_Click() {
  MenuContact::Cible c;
  c.numContact = numero();
  c.numSoc = numeroSoc();
  c.fenetre = true;
  c.prenom = Prenom();
  c.nom = Nom();
  c.email = Email();
  c.telephone = Telephone();
  c.mobile = Mobile();
  c.nomCarte = (c.prenom + QLatin1Char(' ') + c.nom).trimmed();
  // Postcode and company telephone come from the company window if it is loaded. Without it both
  // are empty: the letter entry is greyed and calling depends on the contact's own numbers alone.
  FormProspect *societes = faSocietes();
  const QString cp = societes ? societes->Carte->Texte(QStringLiteral("CP")) : QString();
  const QString telSoc = societes ? societes->Carte->Texte(QStringLiteral("Telephone")) : QString();
  MenuContact *m = MenuContact_;
  // The contact is already open in this window, so the entry that opens it is hidden.
  m->MenuOuvrirContact->setVisible(false);
  m->TR6->setVisible(false);
  m->MenuContactEmail->setEnabled(!c.email.isEmpty());
  m->MenuContactCourrier2->setEnabled(!cp.isEmpty());
  m->MenuRTEC->setEnabled(principale().MenuEvenementCollectif.value(0) != QLatin1String("Evt"));
  m->MenuAppelerContact->setEnabled(!telSoc.isEmpty() || !c.mobile.isEmpty() ||
                                    !c.telephone.isEmpty());
  m->MenuContactTexto->setEnabled(!c.mobile.isEmpty());
  // Deleting takes right 1 and a saved contact; number 0 means the contact has not been created
  // yet.
  m->MenuSupprimerContact->setEnabled(Fonctionnel::Droit(1) && c.numContact > 0);
  m->MenuContactRappacher->setEnabled(c.numContact > 0);
  // The menu opens at the button's lower left corner, converted to screen coordinates.
  m->Montrer(c, BoutonZel3->mapToGlobal(QPoint(0, BoutonZel3->height())));
}

void FormContact::ListeLiens_Click() {
  QListWidgetItem *item = ListeLiens->currentItem();
  if (!item) return;
  FormProspect *societes = faSocietes();
  const QString raison =
      societes ? societes->Carte->Texte(QStringLiteral("RaisonSociale")) : QString();
  const QString adresse = ReglesContact::AdresseLien(item->text(), Nom(), Prenom(), raison);
  // An empty address is how AdresseLien reports a text it can't turn into a link. The test comes
  // before any browser window is brought up.
  if (adresse.isEmpty()) {
    Systeme::AfficherMessage(QStringLiteral("Ce lien n'est pas une adresse internet valide"));
    return;
  }
  // Without right 10 (the prospect browser) the link opens in the desktop's browser.
  if (Ecrans::Ouvrable(QStringLiteral("FormNewWeb"))) {
    QWidget *web = Ecrans::Devant(QStringLiteral("FormNewWeb"));
    principale().EcranEnCours = QStringLiteral("3");
    // The click ends here only if the browser window exists and the call to Naviguer succeeded;
    // otherwise the link falls through to the desktop's browser.
    if (web && Ecrans::Appeler(web, "Naviguer", QVariant(adresse))) return;
  }
  Remise::RemettreAdresse(QUrl(adresse));
}

// Acts in two stages: while the tree is hidden or empty a click builds it, and later clicks expand
// or collapse all the top-level nodes at once.
void FormContact::Label3_Click() {
  if (!ListeSuivi->isVisible() || ListeSuivi->topLevelItemCount() == 0) {
    InitSuivi();
    return;
  }
  // The label's own text is the state: "Déployer" means the next click expands, after which it
  // reads "Réduire", and the other way round. Changing the wording in one place only would break
  // the toggle.
  const bool deployer = Label3->text() == QStringLiteral("Déployer");
  ListeSuivi->setUpdatesEnabled(false);
  for (int i = 0; i < ListeSuivi->topLevelItemCount(); ++i) {
    QTreeWidgetItem *n = ListeSuivi->topLevelItem(i);
    if (n->childCount() > 0) n->setExpanded(deployer);
  }
  ListeSuivi->setUpdatesEnabled(true);
  Label3->setText(deployer ? QStringLiteral("Réduire") : QStringLiteral("Déployer"));
}

void FormContact::AfficherSuivi_Click() {
  InitSuivi();
}

// --- follow-up ----------------------------------------------------------------------------------

void FormContact::InitSuivi() {
  // The whole tree is rebuilt on each call, with repainting held back until it is complete. Item
  // pointers taken before clear() are dead afterwards; find a node again by its key with
  // NoeudSuivi.
  ListeSuivi->setUpdatesEnabled(false);
  ListeSuivi->clear();
  SuiviContact::Options o;
  o.nom = Nom();
  o.prenom = Prenom();
  o.largeur = PixelsEnTwips(ListeSuivi->viewport()->width());
  o.anteChrono = Parametres::Valeur(QStringLiteral("AnteChrono")) == QLatin1String("1");
  o.ecranCandidat = principale().EcranEnCours == QLatin1String("5");
  const QList<SuiviContact::Noeud> noeuds =
      SuiviContact::Construire(SuiviContact::Lire(numeroSoc()), o);
  QHash<QString, QTreeWidgetItem *> parents;
  QTreeWidgetItem *dernier = nullptr;
  for (const SuiviContact::Noeud &n : noeuds) {
    // A parent has to come before its children in the list. Only top-level nodes are recorded as
    // parents, so the tree has two levels at most, and a node whose parent key isn't found lands
    // at the top level.
    QTreeWidgetItem *parent = n.parent.isEmpty() ? nullptr : parents.value(n.parent);
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ListeSuivi);
    item->setText(0, n.texte);
    item->setData(0, Qt::UserRole, n.cle);
    // The colour is stored even when it is NonDefinie and no foreground is set, because the click
    // handler tests this number and not the brush.
    item->setData(0, kFaRoleCouleur, n.couleur);
    if (n.couleur != SuiviContact::NonDefinie) item->setForeground(0, faCouleur(n.couleur));
    if (n.gras) {
      QFont f = item->font(0);
      f.setBold(true);
      item->setFont(0, f);
    }
    if (!parent) parents.insert(n.cle, item);
    // The "Vide" node is never taken as the last event, so it can't become the selected line
    // below.
    if (n.cle != QLatin1String("Vide")) dernier = item;
  }
  AfficherSuivi->hide();
  ListeSuivi->show();
  ListeSuivi->setUpdatesEnabled(true);
  // The last event of the walk in view, every event collapsed.
  if (noeuds.size() > 1 && dernier) {
    ListeSuivi->setCurrentItem(dernier);
    ListeSuivi->scrollToItem(dernier);
    // Scrolling to a child makes Qt expand its parent, so the collapse has to come after
    // scrollToItem.
    if (QTreeWidgetItem *p = dernier->parent()) p->setExpanded(false);
  }
}

// Walks the whole tree, children included, and returns the first node whose key matches.
QTreeWidgetItem *FormContact::NoeudSuivi(const QString &cle) const {
  QTreeWidgetItemIterator it(ListeSuivi);
  for (; *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toString() == cle) return *it;
  return nullptr;
}

void FormContact::ValiderSaisieRapide() {
  const QString note = Text1->text();
  // Notes of one or two characters are ignored: "ok" does nothing, "oui" goes on. Spaces count, as
  // the text is not trimmed.
  if (note.size() <= 2) return;
  // A contact without a number can't receive a note yet: the command acts as Valider and goes no
  // further here.
  if (m_num == 0) {
    BoutonZel2_Click();
    return;
  }
  // The calls below run other windows' code, which may destroy this one. The guard is tested again
  // before members are used after such calls.
  QPointer<FormContact> moi(this);
  auto *societes = qobject_cast<FormProspect *>(Ecrans::Obtenir(QStringLiteral("FormProspect")));
  if (!societes) return;
  // The note is entered through the company window, so that window must show this contact's
  // company first. It is reloaded only when it shows another one.
  if (societes->Num() != m_numSoc) societes->AfficherItem(numeroSoc());
  if (!moi) return;
  if (principale().EcranEnCours == QLatin1String("5")) Ecrans::Devant(QStringLiteral("FormCV"));
  // The text must be in place before ValiderSaisie_Click, which takes no argument.
  societes->setTexteSaisi(SuiviContact::TexteSaisie(note, Prenom(), Nom()));
  societes->ValiderSaisie_Click();
  if (!moi) return;
  // The tree is rebuilt after the entry so that it is read again from the data, and the field is
  // emptied only now: the early returns above leave the typed note in place.
  InitSuivi();
  Text1->clear();
  raise();
}

// Records which button was pressed; ListeSuivi_NodeClick reads it to choose between selecting and
// opening the menu, so the press has to be handled before the click.
void FormContact::ListeSuivi_MouseDown(Qt::MouseButton bouton) {
  ClicDroitSuivi = bouton == Qt::RightButton;
}

void FormContact::ListeSuivi_NodeClick(QTreeWidgetItem *noeud, const QPoint &global) {
  if (!noeud) return;
  // Black nodes (uncoloured events, the plain last line) do not respond.
  if (noeud->data(0, kFaRoleCouleur).toInt() == SuiviContact::Noir) return;
  const QString texte = noeud->text(0);
  QPointer<FormContact> moi(this);
  const QString erreur = QStringLiteral("Appel d'offre non accessible");
  // A line carrying an internal reference opens its offer, then carries on: the event is still
  // selected and a right click still gets the menu. A failure returns before NumEvtSel changes.
  if (texte.contains(QStringLiteral("Référence interne : "))) {
    const qint64 offre = SuiviContact::NumeroReference(texte);
    QWidget *ao = Ecrans::Devant(QStringLiteral("FormAO"));
    if (ao) ao->showNormal();
    // The tests stop at the first failure, so a text without a positive number never reaches
    // AfficherOffre.
    if (!ao || offre <= 0 || !Ecrans::AfficherOffre(offre)) {
      Systeme::AfficherMessage(erreur);
      return;
    }
    if (!moi) return;
  }
  if (texte.contains(QStringLiteral("Ajouté aux"))) {
    // Here the line gives the offer's reference and not its number, so the number is looked up,
    // among the offers the user may see only.
    const Filtre f = Sql::avecCondition(
        QStringLiteral("SELECT Num FROM AO"),
        Filtre(QStringLiteral("ReferenceAO = ?"), {SuiviContact::ReferenceMission(texte)})
            .et(Visibilite::Offres()));
    const QVariant offre = Sql::valeur(f.sql(), f.valeurs());
    // When no offer is found the offer window is not brought up at all and the message is shown
    // instead.
    QWidget *ao = offre.isValid() ? Ecrans::Devant(QStringLiteral("FormAO")) : nullptr;
    if (!ao || !Ecrans::AfficherOffre(offre.toLongLong())) {
      Systeme::AfficherMessage(erreur);
      return;
    }
    if (!moi) return;
  }
  // The three commands of the follow-up menu work on this number, so it must be set before the
  // menu is shown.
  NumEvtSel = SuiviContact::NumeroEvenement(noeud->data(0, Qt::UserRole).toString());
  if (ClicDroitSuivi) montrer(MenuFiEvt, global);
}

void FormContact::MenuFiOuvrirEvt_Click() {
  // Copied first, since bringing up the event window could lead to another selection.
  const qint64 num = NumEvtSel;
  const QString nom = Nom();
  QWidget *action = Ecrans::Devant(QStringLiteral("FormAction"));
  if (!action) return;
  Ecrans::AfficherEvenement(num, -1);
  faEcrire(action, "Societe", QStringLiteral("Particulier ") + nom);
}

void FormContact::MenuFiMarquerEffectue_Click() {
  // The right is tested here as well as by the greyed menu entry, because the method can be called
  // without the menu.
  if (!Fonctionnel::Droit(2)) {
    Systeme::AfficherMessage(kFaPasDeDroit);
    return;
  }
  const qint64 num = NumEvtSel;
  if (num <= 0) return;
  QPointer<FormContact> moi(this);
  // The change is journalled only once the event has been marked; a failure leaves both the
  // journal and the tree untouched.
  if (!Systeme::Afficher(ModEvenements::MarquerRealise(num, numeroSoc(), QString(), QString())))
    return;
  Systeme::Afficher(ModProcessus::JournaliserEcritureDifferee(QStringLiteral("Evenements"), num,
                                                              QStringLiteral("M")));
  if (moi) InitSuivi();
}

void FormContact::MenuFiSupprimerEvt_Click() {
  const qint64 num = NumEvtSel;
  if (num <= 0) return;
  // Date and detail are read to be passed on to the deletion. If the event isn't found under the
  // visibility rule, both go out as empty strings.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT DateEvenement, Detail FROM Evenements"),
      Filtre(QStringLiteral("Num = ?"), {num})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"))));
  const QVariantMap evt = Sql::ligne(f.sql(), f.valeurs());
  const QDate jour = Sql::lireDate(evt.value(QStringLiteral("DateEvenement")));
  QPointer<FormContact> moi(this);
  // The deletion asks right 3 and the user's confirmation itself.
  Systeme::Afficher(ModEvenements::SupprimerEvenement(
      num, numeroSoc(), jour.isValid() ? jour.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
      evt.value(QStringLiteral("Detail")).toString(), Systeme::QuestionParMessage()));
  // The tree is rebuilt whatever the outcome, a refusal included, so it shows what the data now
  // holds.
  if (moi) InitSuivi();
}

// --- vCard --------------------------------------------------------------------------------------

QString FormContact::FichierVCard() const {
  // Each name is normalised separately, then joined by a space. Two contacts whose names normalise
  // alike share one path, so the file must be written again before each use, as ExporterVCard
  // does.
  const QString nom = TraitementChaines::NormaliserChaine(Prenom()) + QLatin1Char(' ') +
                      TraitementChaines::NormaliserChaine(Nom()) + QStringLiteral(".vcf");
  return Plateforme::CheminDansDossier(Plateforme::DossierTemp(), nom);
}

QString FormContact::ExporterVCard() {
  const QString chemin = FichierVCard();
  // A failed read never leaves an older card to send.
  QFile::remove(chemin);
  const qint64 num = numero();
  // A contact not yet created stops here, after the old file has been removed, so an empty result
  // is never accompanied by a card deliberately kept.
  if (num <= 0) return QString();
  // Only a contact of a company the user may see.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT ") + VCard::Colonnes() +
          QStringLiteral(" FROM Societes S JOIN Contacts C ON C.NumSoc = S.Num"),
      Filtre(QStringLiteral("C.Num = ?"), {num}).et(Visibilite::Societes(QStringLiteral("S"))));
  const QVariantMap ligne = Sql::ligne(f.sql(), f.valeurs());
  if (ligne.isEmpty()) return QString();
  QString erreur;
  if (!VCard::Ecrire(chemin, VCard::Carte(ligne, false), &erreur)) {
    Systeme::LogError(QStringLiteral("ExporterVCard"), 0, erreur);
    Systeme::AfficherMessage(QStringLiteral("Le fichier vCard n'a pas pu être écrit"));
    return QString();
  }
  return chemin;
}

void FormContact::VCard_Click() {
  if (m_num == 0) {
    Systeme::AfficherMessage(QStringLiteral("Veuillez d'abord créer le contact"));
    return;
  }
  montrer(MenuVcard, QCursor::pos());
}

void FormContact::MenuOuvrirVcard_Click() {
  const QString chemin = ExporterVCard();
  // Both the returned path and the file itself are checked before anything is opened.
  if (chemin.isEmpty() || !QFileInfo::exists(chemin)) return;
  if (faOuvreur())
    faOuvreur()(chemin);
  else
    Remise::RemettreFichier(chemin);
}

void FormContact::MenuEnvoyerVCard_Click() {
  const QString chemin = ExporterVCard();
  if (chemin.isEmpty() || !QFileInfo::exists(chemin)) return;
  const QString prenom = Prenom(), nom = Nom();
  const qint64 numSoc = m_numSoc;
  // Held through a QPointer because the composer may be closed by the calls that follow; each
  // later use tests it.
  QPointer<QWidget> composeur = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
  // Preparing a new message empties the attachment folder: the card goes in afterwards.
  if (composeur) Ecrans::ComposerNouveau();
  const QString dossier = Plateforme::DossierTemp() + QStringLiteral("/PjMail");
  QDir().mkpath(dossier);
  const QString copie = Plateforme::CheminDansDossier(
      dossier, prenom + QLatin1Char(' ') + nom + QStringLiteral(".vcf"));
  // QFile::copy refuses to overwrite, so a copy left under the same name has to go first.
  QFile::remove(copie);
  if (!QFile::copy(chemin, copie)) Systeme::LogError(QStringLiteral("MenuEnvoyerVCard"), 0, copie);
  // The attachment list is refreshed after the copy; done earlier, it would miss the card.
  if (composeur) Ecrans::Appeler(composeur, "File1_Refresh");
  faEcrire(composeur, "NumSoc", numSoc);
  if (composeur)
    if (auto *w = composeur->findChild<QWidget *>(QStringLiteral("Destinataire"))) w->setFocus();
}

// --- photo --------------------------------------------------------------------------------------

void FormContact::afficherPhoto() {
  // m_photo and m_image are kept in step: a file that can't be decoded empties the path too, so
  // PhotoAffichee never names a picture that isn't shown.
  m_photo = ReglesContact::PhotoAMontrer(numero(), numeroSoc());
  m_image = m_photo.isEmpty() ? QImage() : QImage(m_photo);
  if (m_image.isNull()) {
    m_photo.clear();
    Photo->clear();
    Label2->show();
    return;
  }
  // The size rule works in twips, so the pixel size is converted on the way in and back again for
  // the scaling.
  const QSize t = ReglesContact::TaillePhoto(
      QSize(PixelsEnTwips(m_image.width()), PixelsEnTwips(m_image.height())));
  // The size computed keeps the picture's proportions.
  Photo->setPixmap(QPixmap::fromImage(m_image.scaled(
      TwipsEnPixels(t.width()), TwipsEnPixels(t.height()), {}, Qt::SmoothTransformation)));
  Label2->hide();
}

void FormContact::Photo_MouseDown(Qt::MouseButton bouton, const QPoint &global) {
  // The file path is taken at the moment of the press and kept for MenuCollerPhoto_Click, which
  // does not read it again.
  FichierPhoto = ClipBoardFiles::FichiersPressePapier(QString(), 1).trimmed();
  // A copied file that no longer exists: no menu.
  if (!FichierPhoto.isEmpty() && !QFileInfo::exists(FichierPhoto)) return;
  MenuCollerPhoto->setEnabled(true);
  MenuSupprimerPhoto->setEnabled(!m_image.isNull());
  if (bouton == Qt::RightButton) montrer(MenuPhoto, global);
}

void FormContact::MenuCollerPhoto_Click() {
  const QClipboard *pp = QGuiApplication::clipboard();
  const QMimeData *donnees = pp ? pp->mimeData() : nullptr;
  const bool image = donnees && donnees->hasImage();
  // Nothing to paste: neither a picture on the clipboard nor a file noted at the press.
  if (!image && FichierPhoto.isEmpty()) return;
  if (m_num == 0) {
    Systeme::AfficherMessage(QStringLiteral("Vous devez d'abord créer le contact"));
    return;
  }
  const auto echec = [](const QString &raison) {
    Systeme::AfficherMessage(
        QStringLiteral("Problème lors de l'insersion de la photographie. Veuillez vérifier vos "
                       "droits d'accès sur le dossier de destination"));
    Systeme::LogError(QStringLiteral("Enregphoto contact"), 0, raison);
  };
  // A copied file wins over a picture on the clipboard.
  QImage nouvelle;
  if (!FichierPhoto.isEmpty()) {
    QImageReader lecteur(FichierPhoto);
    // The picture is fully decoded before the stored photo is touched, so an unreadable source
    // leaves the old one in place. It also allows pasting the contact's own photo file, already in
    // memory when it is removed.
    nouvelle = lecteur.read();
    if (nouvelle.isNull())
      return echec(FichierPhoto + QStringLiteral(" : ") + lecteur.errorString());
  } else {
    nouvelle = pp->image();
    if (nouvelle.isNull()) return echec(QStringLiteral("Presse-papiers sans image lisible"));
  }
  const QString chemin = ReglesContact::FichierPhoto(numero());
  QDir().mkpath(QFileInfo(chemin).absolutePath());
  if (QFileInfo::exists(chemin) && !QFile::remove(chemin)) return echec(chemin);
  // The format is stated, so the content is BMP whatever type the source file had.
  if (!nouvelle.save(chemin, "BMP")) return echec(chemin);
  afficherPhoto();
}

void FormContact::MenuSupprimerPhoto_Click() {
  QPointer<FormContact> moi(this);
  // Only the answer 1 confirms; any other result leaves the photo as it is.
  if (Systeme::AfficherMessage(
          QStringLiteral("Confirmez-vous la suppression de la photographie de ce contact ?"),
          true) != 1)
    return;
  if (!moi) return;
  Photo->clear();
  m_image = QImage();
  m_photo.clear();
  // Only the contact's own file goes; a picture of the company's folder stays there.
  const QString chemin = ReglesContact::FichierPhoto(numero());
  // The display has already been cleared at this point; a file that can't be removed is only
  // logged, and remains on disk.
  if (QFileInfo::exists(chemin) && !QFile::remove(chemin))
    Systeme::LogError(QStringLiteral("Supprphoto contact"), 0, chemin);
}
