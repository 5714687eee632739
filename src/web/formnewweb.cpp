/*
 * Browses web pages beside a panel of links built from the company shown in FormProspect, and
 * collects the identities found in http and https pages for capture. An address typed, clicked or
 * passed to Naviguer goes through AdressesWeb::AdresseWeb and then aller, which starts the load.
 * WebBrowser1 answers with Charge, and the handler connected in the constructor sends a pending
 * address on, reports a failure or analyses the page. m_adresseEnAttente, m_adresseDemandee and
 * m_navigation link a request to that later answer, so code that starts a load must keep them in
 * step. Page text arrives by callback, which checks through a QPointer that the window still
 * exists.
 */
#include "web/formnewweb.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "common/adresseweb.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/remise.h"
#include "data/droits.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "ui/controles.h"
#include "ui/pageweb.h"
#include "web/identitesweb.h"

namespace {

const QString formNewWeb_crlf = QStringLiteral("\r\n");

QLabel *formNewWeb_titre(const QString &texte, QWidget *parent) {
  auto *l = new QLabel(texte, parent);
  l->setStyleSheet(QStringLiteral("color: #1F3F7F; font-weight: bold; padding-top: 4px;"));
  l->setWordWrap(true);
  return l;
}

// A QLabel has no plain click signal, so this sets the look alone; eventFilter turns a left-button
// release on the label into its action.
QLabel *formNewWeb_lien(const QString &texte, QWidget *parent) {
  auto *l = new QLabel(texte, parent);
  l->setStyleSheet(QStringLiteral("color: #0040C0; text-decoration: underline;"));
  l->setCursor(Qt::PointingHandCursor);
  return l;
}

// Writes a text file of the temporary folder (the old one replaced), UTF-8.
QString formNewWeb_ecrire(const QString &nom, const QString &texte) {
  const QString chemin = QDir(Plateforme::DossierTemp()).filePath(nom);
  QFile::remove(chemin);
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) {
    Systeme::LogError(QStringLiteral("formweb"), 0,
                      QStringLiteral("Ecriture impossible : ") + chemin);
    // The empty path means nothing was written: Label1_Click tests it before handing the file
    // over, while analyserPage does without the file.
    return {};
  }
  // The QFile closes when the function returns, so its buffer is flushed before the caller uses
  // the path.
  f.write((texte + formNewWeb_crlf).toUtf8());
  return chemin;
}

}  // namespace

// Builds the controls, connects them, then starts the first load. The order counts: Charge is
// connected before WebBrowser1 gets anything to show, and the lists exist before Form_Activate
// fills them.
FormNewWeb::FormNewWeb(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormNewWeb"));
  setWindowTitle(QStringLiteral("Exploration Internet"));
  resize(1280, 640);

  auto *racine = new QHBoxLayout(this);
  racine->setContentsMargins(4, 4, 4, 4);

  // The left panel.
  auto *panneau = new NouveauCadre(this);
  panneau->setFixedWidth(300);
  auto *g = new QVBoxLayout(panneau);
  g->setContentsMargins(8, 2, 8, 8);
  g->setSpacing(3);
  Label1[0] = new QLabel(QStringLiteral("Exploration Internet"), panneau);
  Label1[0]->setStyleSheet(QStringLiteral("color: #1F3F7F; font-weight: bold;"));
  Label1[0]->setFixedHeight(15);
  g->addWidget(Label1[0]);
  g->addSpacing(6);
  Label1[1] = formNewWeb_titre(QStringLiteral("Informations concernant la société"), panneau);
  g->addWidget(Label1[1]);
  RaisonSociale = new QLabel(panneau);
  g->addWidget(RaisonSociale);
  ListeLiens = new QListWidget(panneau);
  ListeLiens->setFixedHeight(110);
  g->addWidget(ListeLiens);
  Label1[2] =
      formNewWeb_titre(QStringLiteral("Informations concernant le contact principal"), panneau);
  // This heading doubles as a link: eventFilter passes its click to Label1_Click with index 2, the
  // one index that method accepts.
  Label1[2]->setCursor(Qt::PointingHandCursor);
  Label1[2]->setToolTip(QStringLiteral("Ouvrir le texte de la page"));
  g->addWidget(Label1[2]);
  NomContact = new QLabel(panneau);
  g->addWidget(NomContact);
  ListeLiens2 = new QListWidget(panneau);
  ListeLiens2->setFixedHeight(80);
  g->addWidget(ListeLiens2);
  Label1[3] =
      formNewWeb_titre(QStringLiteral("Contacts identifiés dans la page en cours"), panneau);
  g->addWidget(Label1[3]);
  List3 = new QListWidget(panneau);
  g->addWidget(List3, 1);
  SelectionnerTout = formNewWeb_lien(QStringLiteral("Sélectionner toutes les identités"), panneau);
  IntegrerTout = formNewWeb_lien(QStringLiteral("Intégrer les identités sélectionnées"), panneau);
  ViderListe = formNewWeb_lien(QStringLiteral("Vider la liste"), panneau);
  for (QLabel *l : {SelectionnerTout, IntegrerTout, ViderListe}) {
    g->addWidget(l);
    l->installEventFilter(this);
  }
  Label1[2]->installEventFilter(this);
  racine->addWidget(panneau);

  // The address bar and the page.
  auto *droite = new QVBoxLayout;
  auto *barre = new QHBoxLayout;
  Precedent = new BoutonZel(QStringLiteral("<"), this);
  Suivant = new BoutonZel(QStringLiteral(">"), this);
  BoutonAccueil = new BoutonZel(QStringLiteral("Accueil"), this);
  AdresseURL = new QLineEdit(this);
  OK = new BoutonZel(QStringLiteral("Ok"), this);
  Precedent->setFixedSize(32, 28);
  Suivant->setFixedSize(32, 28);
  BoutonAccueil->setFixedSize(80, 28);
  OK->setFixedSize(50, 28);
  barre->addWidget(Precedent);
  barre->addWidget(Suivant);
  barre->addWidget(BoutonAccueil);
  barre->addWidget(AdresseURL, 1);
  barre->addWidget(OK);
  droite->addLayout(barre);
  WebBrowser1 = new PageWeb(this);
  droite->addWidget(WebBrowser1, 1);
  racine->addLayout(droite, 1);

  connect(OK, &BoutonZel::Click, this, &FormNewWeb::OK_Click);
  connect(AdresseURL, &QLineEdit::returnPressed, this, &FormNewWeb::OK_Click);
  connect(BoutonAccueil, &BoutonZel::Click, this, &FormNewWeb::BoutonAccueil_Click);
  connect(Precedent, &BoutonZel::Click, this, &FormNewWeb::Precedent_Click);
  connect(Suivant, &BoutonZel::Click, this, &FormNewWeb::Suivant_Click);
  // The signal carries an item but the slot takes a row, which also lets other code invoke it by
  // number.
  connect(ListeLiens, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *i) { ListeLiens_Click(ListeLiens->row(i)); });
  connect(ListeLiens2, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *i) { ListeLiens2_Click(ListeLiens2->row(i)); });
  connect(List3, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem *i) { List3_DblClick(List3->row(i)); });
  // The order of the tests matters. A pending address comes first, whatever ok says, because the
  // waiting page is just a step on the way; after that a failure is reported or the page is
  // analysed.
  connect(WebBrowser1, &PageWeb::Charge, this, [this](bool ok) {
    // The waiting page is on screen: now the address another screen opened.
    if (!m_adresseEnAttente.isEmpty()) {
      // std::exchange empties the member and passes on a separate copy. aller takes a reference
      // and clears m_adresseEnAttente at once, so passing the member itself would lose the
      // address.
      aller(std::exchange(m_adresseEnAttente, QUrl()), true);
      return;
    }
    if (!ok) {
      signalerEchec();
      return;
    }
    analyserPage(ok);
  });

  // The load: the links of the current company, then the home page.
  WebBrowser1->Vider();
  Form_Activate();
  const QString accueil = NavWeb::AdresseAccueil();
  if (!accueil.isEmpty()) {
    const QUrl u = AdressesWeb::AdresseWeb(accueil);
    // An unusable home address gives an empty QUrl: the bar is then emptied and no load starts.
    AdresseURL->setText(u.toString());
    // The request header is still UserAgentDefaut here, since setEnTeteUserAgent cannot be called
    // before construction ends.
    if (!u.isEmpty()) aller(u, true);
  } else {
    // Not a blank page: what to do instead.
    WebBrowser1->AfficherTexte(NavWeb::PageSansAccueil, PageWeb::Contenu::Web);
  }
}

FormNewWeb::~FormNewWeb() = default;

// The address comes from the page on display, which can differ from what is being typed in
// AdresseURL.
QString FormNewWeb::Adresse() const {
  return WebBrowser1->Adresse().toString();
}

QStringList FormNewWeb::Identites() const {
  QStringList l;
  for (int i = 0; i < List3->count(); ++i) l << List3->item(i)->text();
  return l;
}

void FormNewWeb::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  Form_Activate();
}

bool FormNewWeb::event(QEvent *e) {
  // The company card may have changed while another window was in front, so the company and its
  // links are read again on return.
  if (e->type() == QEvent::WindowActivate) Form_Activate();
  return QWidget::event(e);
}

// Receives the events of the four labels watched by the constructor. Acting on the release of the
// left button gives them button-like behaviour; a handled click returns true and stops there, and
// other events take the normal path.
bool FormNewWeb::eventFilter(QObject *objet, QEvent *e) {
  if (e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
    if (objet == SelectionnerTout)
      SelectionnerTout_Click();
    else if (objet == IntegrerTout)
      IntegrerTout_Click();
    else if (objet == ViderListe)
      ViderListe_Click();
    else if (objet == Label1[2])
      Label1_Click(2);
    else
      return QWidget::eventFilter(objet, e);
    return true;
  }
  return QWidget::eventFilter(objet, e);
}

// --- the current company and its links ------------------------------------------------

void FormNewWeb::Form_Activate() {
  NavWeb::Societe s;
  if (QWidget *p = Ecrans::SiCharge(QStringLiteral("FormProspect"))) {
    // A missing or non-numeric Num converts to 0, which skips the query below.
    const qint64 num = p->property("Num").toLongLong();
    // The company on show, as the user may see it.
    const Filtre lu = Sql::avecCondition(
        QStringLiteral("SELECT RaisonSociale, NomContact, Adresse1, CP, Ville, SiteWeb, IP FROM "
                       "Societes"),
        Filtre(QStringLiteral("Num = ?"), {num}).et(Visibilite::Societes()));
    // The visibility condition is part of the query, so a company hidden from the user gives an
    // empty row and empty fields.
    const QVariantMap r = num > 0 ? Sql::ligne(lu.sql(), lu.valeurs()) : QVariantMap();
    auto v = [&r](const char *c) { return r.value(QString::fromLatin1(c)).toString(); };
    // The values are matched to the fields of NavWeb::Societe by position, so a change in the
    // order of either side must be made in both.
    s = {v("RaisonSociale"), v("NomContact"), v("Adresse1"), v("CP"),
         v("Ville"),         v("SiteWeb"),    v("IP")};
    // The card's text as it stands (it may be edited and not saved yet).
    const QVariant affiche = p->property("RaisonSociale");
    // isValid separates a screen without this property from one whose name is empty: an empty name
    // on the card does replace the stored one.
    if (affiche.isValid()) s.RaisonSociale = affiche.toString();
  }
  // Must come before ChargerLiens, which reads m_societe and not the labels.
  m_societe = s;
  NomContact->setText(s.NomContact);
  setRaisonSociale(s.RaisonSociale);
  ChargerLiens();
}

// Changes the label alone. m_societe keeps its name, so the links still belong to the company of
// the last Form_Activate.
void FormNewWeb::setRaisonSociale(const QString &texte) {
  RaisonSociale->setText(texte);
}

void FormNewWeb::ChargerLiens() {
  ListeLiens->clear();
  ListeLiens2->clear();
  // The lists are cleared before this test, so a company without a name leaves no links of the
  // previous one behind.
  if (m_societe.RaisonSociale.isEmpty()) return;
  const NavWeb::Listes l = NavWeb::ChargerLiens(m_societe, NavWeb::LireLiens());
  // The title shows; the address rides with the entry, whatever the title's length.
  for (const NavWeb::Lien &lien : l.societe)
    (new QListWidgetItem(lien.titre, ListeLiens))->setData(Qt::UserRole, lien.lien);
  for (const NavWeb::Lien &lien : l.contact)
    (new QListWidgetItem(lien.titre, ListeLiens2))->setData(Qt::UserRole, lien.lien);
}

// --- navigation ----------------------------------------------------------------------------

void FormNewWeb::aller(const QUrl &adresse, bool avecEnTete) {
  m_adresseEnAttente.clear();
  m_adresseDemandee = adresse;
  ++m_navigation;
  // With an empty user agent the page is requested without the extra header, even when the caller
  // asks for it.
  if (avecEnTete && !m_userAgent.isEmpty())
    WebBrowser1->AfficherAdresse(adresse, {{QByteArray("User-Agent"), m_userAgent.toUtf8()}});
  else
    WebBrowser1->AfficherAdresse(adresse, PageWeb::Contenu::Web);
}

// Works in two steps: the waiting page is shown now, and the Charge handler calls aller once it is
// loaded. A true result therefore means the address was accepted, not that its page was reached.
bool FormNewWeb::Naviguer(const QString &adresse) {
  const QUrl u = AdressesWeb::AdresseWeb(adresse);
  if (u.isEmpty()) return false;
  AdresseURL->setText(u.toString());
  // A local page without script says the address is on its way; the address follows once
  // it is shown.
  m_adresseEnAttente = u;
  WebBrowser1->AfficherTexte(NavWeb::PageAttente, PageWeb::Contenu::Web);
  return true;
}

// Opens what the address bar holds, also for the link lists, which write their address there
// first. These requests go without the User-Agent header; an unusable address blanks the page.
void FormNewWeb::OK_Click() {
  m_adresseEnAttente.clear();
  const QUrl u = AdressesWeb::AdresseWeb(AdresseURL->text());
  if (u.isEmpty()) {
    WebBrowser1->Vider();
    return;
  }
  aller(u, false);
}

// The home address is read again at each click, so a changed setting applies without reopening the
// window. Unlike OK_Click, this sends the request header.
void FormNewWeb::BoutonAccueil_Click() {
  m_adresseEnAttente.clear();
  const QUrl u = AdressesWeb::AdresseWeb(NavWeb::AdresseAccueil());
  if (u.isEmpty()) {
    WebBrowser1->Vider();
    return;
  }
  aller(u, true);
}

// With m_adresseDemandee empty, a history step that fails shows no failure page, and raising
// m_navigation drops a report still waiting for the earlier load.
void FormNewWeb::Precedent_Click() {
  m_adresseEnAttente.clear();
  m_adresseDemandee.clear();  // the history knows its own addresses
  ++m_navigation;
  WebBrowser1->Precedent();
}

void FormNewWeb::Suivant_Click() {
  m_adresseEnAttente.clear();
  m_adresseDemandee.clear();  // the history knows its own addresses
  ++m_navigation;
  WebBrowser1->Suivant();
}

// The entry stores a link to be completed, not a finished address: RemplirLienSociete fills it
// from m_societe, then OK_Click checks and opens the result. A row outside the list is ignored.
void FormNewWeb::ListeLiens_Click(int ligne) {
  if (ligne < 0 || ligne >= ListeLiens->count()) return;
  AdresseURL->setText(NavWeb::RemplirLienSociete(
      ListeLiens->item(ligne)->data(Qt::UserRole).toString(), m_societe));
  OK_Click();
}

// Same path as ListeLiens_Click, but the link is completed by RemplirLienContact.
void FormNewWeb::ListeLiens2_Click(int ligne) {
  if (ligne < 0 || ligne >= ListeLiens2->count()) return;
  AdresseURL->setText(NavWeb::RemplirLienContact(
      ListeLiens2->item(ligne)->data(Qt::UserRole).toString(), m_societe));
  OK_Click();
}

// The page's text in the desktop's text viewer.
void FormNewWeb::Label1_Click(int index) {
  if (index != 2) return;
  // Taken before the text is requested, so the address written at the top is that of the page
  // clicked on, even if another load starts meanwhile.
  const QString adresse = Adresse();
  QPointer<FormNewWeb> moi(this);
  WebBrowser1->LireTexte([moi, adresse](const QString &texte) {
    if (!moi) return;
    QString t = adresse + formNewWeb_crlf + texte;
    t.replace(QStringLiteral(" RC "), formNewWeb_crlf);
    const QString chemin = formNewWeb_ecrire(QStringLiteral("Contenu.txt"), t);
    if (!chemin.isEmpty()) Remise::RemettreFichier(chemin);
  });
}

// --- identities found in the page -----------------------------------------------------------

void FormNewWeb::signalerEchec() {
  // A load cut short by the next one is no failure: only the last address asked, once nothing
  // else is loading, gets the page that says it could not be reached.
  const int navigation = m_navigation;
  QPointer<FormNewWeb> moi(this);
  // A zero delay lets the events already queued run first, so that a load replacing this one has
  // had the chance to start.
  QTimer::singleShot(0, this, [moi, navigation] {
    if (!moi || moi->m_navigation != navigation || moi->WebBrowser1->enChargement()) return;
    if (moi->m_adresseDemandee.isEmpty()) return;
    const QString adresse = moi->m_adresseDemandee.toString();
    // Emptied before the failure page is shown, so a failure of that page finds no address and
    // cannot start another report.
    moi->m_adresseDemandee.clear();
    moi->WebBrowser1->AfficherTexte(NavWeb::PageInaccessible(adresse), PageWeb::Contenu::Web);
    moi->AdresseURL->setText(adresse);
  });
}

// Collects the identities of a loaded page into List3, adding to those of earlier pages. Other
// schemes than http and https are left out, as are the addresses PageIgnoree names.
void FormNewWeb::analyserPage(bool ok) {
  if (!ok) return;
  const QUrl u = WebBrowser1->Adresse();
  const QString schema = u.scheme().toLower();
  if (schema != QLatin1String("http") && schema != QLatin1String("https")) return;
  const QString adresse = u.toString();
  if (IdentitesWeb::PageIgnoree(adresse)) return;
  QPointer<FormNewWeb> moi(this);
  WebBrowser1->LireTexte([moi, adresse](const QString &texte) {
    if (!moi) return;
    const QString propre = IdentitesWeb::NettoyerTexte(adresse, texte);
    formNewWeb_ecrire(QStringLiteral("contenuweb.txt"), propre);
    QStringList deja = moi->Identites();
    // Lines from this index on are the new ones. With 3 lines shown and 2 appended, deja holds 5
    // and the loop creates items 3 and 4, leaving the first three and their ticks alone.
    const int avant = int(deja.size());
    IdentitesWeb::AjouterLignes(deja, IdentitesWeb::AnalyserTexte(propre));
    for (int i = avant; i < deja.size(); ++i) {
      auto *item = new QListWidgetItem(deja.at(i), moi->List3);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
      item->setToolTip(deja.at(i));
    }
    // The bar takes the address of the page really loaded, which a redirect may have changed.
    moi->AdresseURL->setText(adresse);
    // Sent last, so that a receiver reading Identites finds the new lines.
    emit moi->PageAnalysee(adresse);
  });
}

// Flips the tick of the line, then opens the import assistant filled with the parts PourRevue
// finds in it. The tick stays flipped even when the assistant cannot be shown.
void FormNewWeb::List3_DblClick(int ligne) {
  if (ligne < 0 || ligne >= List3->count()) return;
  QListWidgetItem *item = List3->item(ligne);
  item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  const IdentitesWeb::Revue r = IdentitesWeb::PourRevue(item->text());
  QWidget *a = Ecrans::Devant(QStringLiteral("FormAssistImportSoc"));
  if (!a) return;
  a->setProperty("GaucheSaisieManuelle", 560);
  const QList<QPair<const char *, QString>> champs{{"RaisonSociale", r.RaisonSociale},
                                                   {"Prenom", r.Prenom},
                                                   {"Nom", r.Nom},
                                                   {"Fonction", r.Fonction},
                                                   {"Adresse1", r.Adresse1},
                                                   {"CP", r.CP},
                                                   {"Ville", r.Ville},
                                                   {"Telephone", r.Telephone},
                                                   {"Fax", r.Fax},
                                                   {"Email", r.Email},
                                                   {"SiteWeb", r.SiteWeb},
                                                   {"Categorie", r.Categorie}};
  // The fields go over as Qt properties, so this window needs no header of the assistant; the
  // names must match the properties it reads.
  for (const auto &c : champs) a->setProperty(c.first, c.second);
}

void FormNewWeb::SelectionnerTout_Click() {
  if (List3->count() == 0) {
    Systeme::AfficherMessage(QStringLiteral("Pas de contact identifié."));
    return;
  }
  for (int i = 0; i < List3->count(); ++i) List3->item(i)->setCheckState(Qt::Checked);
}

// Removes the lines, ticked or not; later pages start a new list.
void FormNewWeb::ViderListe_Click() {
  List3->clear();
}

// Captures the ticked lines one by one, then refreshes what depends on the companies and empties
// the list. The right is checked before the first line, so a refusal leaves both base and list
// untouched.
void FormNewWeb::IntegrerTout_Click() {
  if (List3->count() == 0) {
    Systeme::AfficherMessage(QStringLiteral("Pas de contact identifié."));
    return;
  }
  if (QString refus; !Fonctionnel::ExigerDroit(0, &refus)) {
    Systeme::AfficherMessage(refus);
    return;
  }
  for (int i = 0; i < List3->count(); ++i) {
    QListWidgetItem *item = List3->item(i);
    // Short lines are passed over even when ticked: one of 20 characters is skipped, one of 21 is
    // captured.
    if (item->checkState() != Qt::Checked || item->text().size() <= 20) continue;
    const IdentitesWeb::Capture c = IdentitesWeb::IntegrerIdentite(item->text());
    if (c.issue == IdentitesWeb::Capture::Issue::Ignoree) continue;
    setRaisonSociale(c.raisonSociale);
    // A failed capture is logged and the loop goes on, so one bad line does not hold back the
    // others.
    if (c.issue == IdentitesWeb::Capture::Issue::Echec)
      Systeme::LogError(
          QStringLiteral("formweb"), 0,
          QStringLiteral("Capture de ") + c.raisonSociale + QStringLiteral(" : ") + c.erreur);
  }
  // The cache is purged before the reload, so that FormProspect does not show companies read
  // before the capture.
  Systeme::PurgerCache();
  if (Ecrans::EstCharge(QStringLiteral("FormProspect"))) Ecrans::RechargerSocietes();
  List3->clear();
}

namespace NavWeb {

// Registers a function that creates the window, so none is built until the registry calls it.
void EnregistrerEcran() {
  Ecrans::Enregistrer(QStringLiteral("FormNewWeb"), [] { return new FormNewWeb; });
}

}  // namespace NavWeb
