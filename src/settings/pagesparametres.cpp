// The page layout helper, the table of page builders, and the pages of the identity, the
// custom fields, the mail accounts, telephony, fax and SMS, planned actions and mail.
#include "settings/pagesparametres.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "documents/modelesimages.h"
#include "documents/transfertftp.h"
#include "settings/catalogueparametres.h"
#include "settings/comptespages.h"
#include "settings/formparametres.h"
#include "settings/reglesparametres.h"
#include "ui/controles.h"

namespace PagesParametres {

namespace {

// Runs `action` on each click released on the watched widget.
class PagesParamFiltreClic : public QObject {
 public:
  // The parent owns the filter, so an action that captures the watched widget should be given that
  // widget as parent and then cannot outlive it.
  PagesParamFiltreClic(QObject *parent, std::function<void()> action)
      : QObject(parent), m_action(std::move(action)) {}
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::MouseButtonRelease) m_action();
    // False lets the event go on to the widget, which keeps its normal reaction to the click.
    return false;
  }

 private:
  std::function<void()> m_action;
};

// Two columns side by side in a frame, each laid out on its own.
std::pair<QWidget *, QWidget *> pagesParam_colonnes(QWidget *cadre) {
  // The horizontal layout belongs to `cadre`, and the two columns are bare widgets because each
  // Disposition installs a layout of its own on the frame it receives.
  auto *h = new QHBoxLayout(cadre);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(10);
  auto *g = new QWidget(cadre);
  auto *d = new QWidget(cadre);
  h->addWidget(g, 1);
  h->addWidget(d, 1);
  return {g, d};
}

}  // namespace

// The position in the list is the section number, which calls such as AfficherParam(13) and
// Parametre_Click(4) rely on: entry 4 is the mail accounts and entry 13 the calendars. Inserting a
// page in the middle would shift all those after it. Sections 2 and 20 hold an empty builder, to
// be tested before a call.
const QList<Constructeur> &Constructeurs() {
  static const QList<Constructeur> l = [] {
    QList<Constructeur> c = {
      PageIdentiteSociete, PageIdentitePersonnelle, {},          PageChampsPerso,
      PagesComptes::PageComptesMail, PagesComptes::PageTelephonie, PageFaxSms,  PageActions,
      PageBase,            PagesComptes::PageMessagerie, PagesComptes::PageEmailsEntrants,
      PageAPropos,         {},                      PagesComptes::PageAgendas, PageRecrutement,
      PageMiseEnFormeCV,   PageSysteme,             PageLiens,   PageUtilisateurs,
      PageMySQL,           {}};
    // Section 12, the guide to sharing the base, opened from section 8 only.
    c[12] = PageReseau;
    return c;
  }();
  return l;
}

QString Libelle(const QString &cle) {
  // An unknown key gives a null text rather than an error, so a mistyped key shows up as a field
  // without its caption.
  const CatalogueParametres::Reglage *r = CatalogueParametres::Trouver(cle);
  return r ? r->libelle : QString();
}

QLabel *Etiquette(const QString &texte, QWidget *parent, const char *nom) {
  auto *l = new QLabel(texte, parent);
  // Captions are shown as written ("<b>, <hr>..." on the signature page).
  l->setTextFormat(Qt::PlainText);
  // Without a name the label stays anonymous; the name is what lets other code find the widget.
  if (nom) l->setObjectName(QString::fromLatin1(nom));
  l->setWordWrap(true);
  return l;
}

// --- layout ------------------------------------------------------------------------------------

Disposition::Disposition(FormParametres &f, QWidget *cadre)
    : m_f(f), m_cadre(cadre), m_colonne(new QVBoxLayout(cadre)) {
  m_colonne->setContentsMargins(0, 0, 0, 0);
  m_colonne->setSpacing(6);
}

QGroupBox *Disposition::groupe(const QString &titre) {
  auto *g = new QGroupBox(titre, m_cadre);
  m_colonne->addWidget(g);
  m_groupe = g;
  // Forgetting the form makes the next row create one inside the new group; otherwise rows would
  // keep landing in the previous group.
  m_formulaire = nullptr;
  return g;
}

QFormLayout *Disposition::formulaire() {
  // A row added before any group opens an untitled one, so m_groupe is set from here on.
  if (!m_groupe) groupe(QString());
  // The form is made with the first row of the group and reused for the next ones, since a widget
  // can hold one layout only.
  if (!m_formulaire) {
    m_formulaire = new QFormLayout(m_groupe);
    m_formulaire->setContentsMargins(8, 6, 8, 6);
    m_formulaire->setVerticalSpacing(4);
    m_formulaire->setHorizontalSpacing(8);
    m_formulaire->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_formulaire->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  return m_formulaire;
}

void Disposition::ajouterLigne(const QString &libelle, QWidget *w) {
  // Without a caption the widget still goes in the field column, under the other fields, whereas
  // ajouter() spans both columns.
  if (libelle.isEmpty())
    formulaire()->addRow(QString(), w);
  else {
    QLabel *l = Etiquette(libelle, m_groupe);
    // Etiquette() wraps by default; a row's caption stays on one line.
    l->setWordWrap(false);
    formulaire()->addRow(l, w);
  }
}

void Disposition::ajouter(QWidget *w) {
  formulaire()->addRow(w);
}

// A null `libelle` asks for the catalogue's label, while an empty but non-null one gives a row
// without caption. coche(), liste() and memo() follow the same rule.
QLineEdit *Disposition::texte(const QString &cle, const QString &libelle, bool motDePasse) {
  // When no group is open yet the field is first a child of the frame; the form layout then moves
  // it into the group that ajouterLigne() opens.
  auto *t = new QLineEdit(m_groupe ? m_groupe : m_cadre);
  if (motDePasse) t->setEchoMode(QLineEdit::Password);
  m_f.Lier(cle, t);
  ajouterLigne(libelle.isNull() ? Libelle(cle) : libelle, t);
  return t;
}

QCheckBox *Disposition::coche(const QString &cle, const QString &libelle) {
  // The caption is the box's own text, so the box takes the full width and no label is made.
  auto *c = new QCheckBox(libelle.isNull() ? Libelle(cle) : libelle, m_groupe ? m_groupe : m_cadre);
  m_f.Lier(cle, c);
  ajouter(c);
  return c;
}

QComboBox *Disposition::liste(const QString &cle, bool modifiable, const QString &libelle) {
  auto *l = new QComboBox(m_groupe ? m_groupe : m_cadre);
  l->setEditable(modifiable);
  // A key missing from the catalogue leaves the list empty, but still bound.
  if (const CatalogueParametres::Reglage *r = CatalogueParametres::Trouver(cle))
    l->addItems(r->choix);
  m_f.Lier(cle, l);
  ajouterLigne(libelle.isNull() ? Libelle(cle) : libelle, l);
  return l;
}

QPlainTextEdit *Disposition::memo(const QString &cle, int hauteur, const QString &libelle) {
  auto *m = new QPlainTextEdit(m_groupe ? m_groupe : m_cadre);
  m->setFixedHeight(hauteur);
  m_f.Lier(cle, m);
  ajouterLigne(libelle.isNull() ? Libelle(cle) : libelle, m);
  return m;
}

QButtonGroup *Disposition::options(const QString &cle, bool enLigne) {
  const CatalogueParametres::Reglage *r = CatalogueParametres::Trouver(cle);
  // The button group has no display and belongs to the frame; `boite` is the widget that holds the
  // radio buttons.
  auto *groupe = new QButtonGroup(m_cadre);
  auto *boite = new QWidget(m_groupe ? m_groupe : m_cadre);
  // The casts give both branches the common type that the conditional operator needs.
  QBoxLayout *l = enLigne ? static_cast<QBoxLayout *>(new QHBoxLayout(boite))
                          : static_cast<QBoxLayout *>(new QVBoxLayout(boite));
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(enLigne ? 16 : 2);
  const QStringList choix = r ? r->choix : QStringList();
  for (int i = 0; i < choix.size(); ++i) {
    auto *b = new QRadioButton(choix.at(i), boite);
    // The index in the catalogue's choices serves as button id and as name suffix, so reordering
    // the choices changes the id each one carries. The first choice of TypeEnvoi is named
    // TypeEnvoi_0.
    b->setObjectName(cle + QStringLiteral("_%1").arg(i));
    groupe->addButton(b, i);
    l->addWidget(b);
  }
  // Packs the buttons to the left; in a column there is no width to share.
  if (enLigne) l->addStretch(1);
  m_f.LierOptions(cle, groupe);
  ajouter(boite);
  return groupe;
}

QLabel *Disposition::note(const QString &texte) {
  QLabel *l = Etiquette(texte, m_groupe ? m_groupe : m_cadre);
  l->setStyleSheet(QStringLiteral("color: #008000;"));
  ajouter(l);
  return l;
}

BoutonZel *Disposition::bouton(const char *nom, const QString &libelle) {
  auto *b = new BoutonZel(libelle, m_groupe ? m_groupe : m_cadre);
  b->setObjectName(QString::fromLatin1(nom));
  // Eight pixels a character plus 30, with a floor of 120: "Insérer un logo" (15 characters) gives
  // 150, "Paramètres" (10) would give 110 and gets 120.
  b->setFixedSize(qMax(120, 8 * int(libelle.size()) + 30), 24);
  // The button sits in a row of its own with a stretch after it, which keeps it at the left of the
  // full-width form row.
  auto *ligne = new QWidget(m_groupe ? m_groupe : m_cadre);
  auto *h = new QHBoxLayout(ligne);
  h->setContentsMargins(0, 0, 0, 0);
  b->setParent(ligne);
  h->addWidget(b);
  h->addStretch(1);
  ajouter(ligne);
  return b;
}

void Disposition::fin() {
  // To be called after the last group: the stretch takes the height left over and holds the groups
  // at the top.
  m_colonne->addStretch(1);
}

// --- 0 "Identité société" ------------------------------------------------------------------------

void PageIdentiteSociete(FormParametres &f, QWidget *cadre) {
  // Each column has its own Disposition, so opening a group in one does not touch the current
  // group of the other.
  auto [g, d] = pagesParam_colonnes(cadre);
  Disposition a(f, g);
  a.groupe(QStringLiteral("Société"));
  for (const char *cle : {"RaisonSociale", "Adresse1", "Adresse2", "CP", "Ville", "Siret", "Naf"})
    a.texte(QString::fromLatin1(cle));
  a.fin();
  Disposition b(f, d);
  b.groupe(QStringLiteral("Coordonnées"));
  for (const char *cle : {"Telephone", "Fax", "EmailSociete", "SiteWeb"})
    b.texte(QString::fromLatin1(cle));
  // Opening this group ends "Coordonnées": the memo, the note and the three fields below all land
  // here.
  b.groupe(QStringLiteral("Paramètres financiers"));
  b.memo(QStringLiteral("Detail"), 60, QStringLiteral("Autres informations de facturation :"))
      ->setToolTip(QStringLiteral("N° de TVA intracommunautaire, RCS, capital..."));
  // A hint under the box, not a field's caption: the number goes in the box above.
  b.note(QStringLiteral("Par exemple : n° de TVA intracommunautaire, RCS, capital"))
      ->setWordWrap(true);
  for (const char *cle : {"Devise", "PremierMois", "TVA"}) b.texte(QString::fromLatin1(cle));
  b.fin();
}

// --- 1 "Identité personnelle" ------------------------------------------------------------------

void PageIdentitePersonnelle(FormParametres &f, QWidget *cadre) {
  Disposition a(f, cadre);
  a.groupe(QStringLiteral("Identité"));
  QLineEdit *nom = a.texte(QStringLiteral("Utilisateur"));
  nom->setReadOnly(true);
  a.note(QStringLiteral("Modifiable dans la gestion des habilitations"));
  a.texte(QStringLiteral("MonEmail"));
  a.groupe(QStringLiteral("Signature personnelle"));
  // The null caption takes the catalogue's label; 150 is the height in pixels.
  a.memo(QStringLiteral("MaSignature"), 150, QString());
  a.note(QStringLiteral("Balises autorisées : <b>, <hr>, <img>, <font>"));
  BoutonZel *logo = a.bouton("InsererLogo", QStringLiteral("Insérer un logo"));
  QObject::connect(logo, &BoutonZel::Click, &f, [&f, logo] {
    // The image chooser may be unset, and a cancelled choice is empty; both leave before the
    // cursor and the signature are touched.
    const QString fichier =
        FormParametres::dialogues().image ? FormParametres::dialogues().image() : QString();
    if (fichier.isEmpty()) return;
    logo->setCursor(Qt::WaitCursor);
    // The server typed on the page, even before it is applied.
    const ReglesParametres::Page &p = f.page();
    ImagesModeles::Serveur serveur;
    serveur.hote = p.valeur(QStringLiteral("ServeurImages"));
    serveur.compte = p.valeur(QStringLiteral("CompteImages"));
    serveur.motDePasse = p.valeur(QStringLiteral("MotDePasseImages"));
    serveur.adressePublique = p.valeur(QStringLiteral("AdresseImages"));
    // The setting is a text: only exactly "1" asks for the unencrypted transfer.
    serveur.enClair = p.valeur(QStringLiteral("FtpEnClair")) == QLatin1String("1");
    const Systeme::AvisValeur<QString> envoi = ImagesModeles::UploadFic(fichier, 0, serveur);
    Systeme::Afficher(envoi.avis);
    const QString adresse = envoi.valeur;
    ReglesParametres::AjouterLogo(f.page(), adresse);
    // AjouterLogo() works on the page's values, so the signature box shows the new tag only after
    // this refresh.
    f.Rafraichir();
    logo->unsetCursor();
    Systeme::AfficherMessage(
        QStringLiteral("La balise HTML de l'image de votre logo a été rajoutée dans votre "
                       "signature"));
  });
  a.fin();
}

// --- 3 "Champs personnalisables" ---------------------------------------------------------------

void PageChampsPerso(FormParametres &f, QWidget *cadre) {
  auto [g, d] = pagesParam_colonnes(cadre);
  Disposition a(f, g);
  a.groupe(QStringLiteral("Données sociétés"));
  for (int i = 0; i < 6; ++i) {
    // Keys count from 0 and captions from 1: LibelleFree0 is shown as "Champ 1" and LibelleFree5
    // as "Champ 6".
    const QString cle = QStringLiteral("LibelleFree%1").arg(i);
    // The numbered caption takes the place of the catalogue's label, which is therefore given in
    // the tooltip and in the format note.
    a.texte(cle, QStringLiteral("Champ %1").arg(i + 1))->setToolTip(Libelle(cle));
    a.note(QStringLiteral("Format : ") + Libelle(cle));
  }
  BoutonZel *liste = a.bouton("ContenuListeFree", QStringLiteral("Contenu liste déroulante"));
  QObject::connect(liste, &BoutonZel::Click, &f, [] {
    // The company card's pick list, written to its file when the file is missing, then the
    // card reads the file again the next time it opens the list.
    const QString nom = FormParametres::EcranSocietes();
    // A registered screen is fetched by name; for any other name SiCharge() is asked instead.
    QWidget *societes = Ecrans::EstEnregistre(nom) ? Ecrans::Obtenir(nom) : Ecrans::SiCharge(nom);
    QVariant elements;
    // The card is called by method name, so this page does not need its class. If nothing is
    // returned the variant stays invalid and reads as an empty list.
    Ecrans::Appeler(societes, "ElementsListeActivites", {}, &elements);
    const QString fichier = ReglesParametres::PreparerListeFree(elements.toStringList());
    // Without a file there is nothing to open, and the card's list is left as it is.
    if (fichier.isEmpty()) return;
    if (FormParametres::dialogues().ouvrir) FormParametres::dialogues().ouvrir(fichier);
    Ecrans::Appeler(societes, "ViderListeActivites");
  });
  a.fin();
  Disposition b(f, d);
  b.groupe(QStringLiteral("Données profils candidats"));
  const char *formats[4] = {"Chaine de 50", "Chaine de 50", "Chaine de 50", "Chaine de 250"};
  // Unlike the company fields, these keys start at 1, hence the i - 1 into the formats:
  // LibelleFree4CV gets the last one, "Chaine de 250".
  for (int i = 1; i <= 4; ++i) {
    b.texte(QStringLiteral("LibelleFree%1CV").arg(i), QStringLiteral("Champ %1").arg(i));
    b.note(QStringLiteral("Format : ") + QString::fromLatin1(formats[i - 1]));
  }
  b.fin();
}

// --- 4: the mail accounts -------------------------------------------------------------------

void PageComptesMail(FormParametres &f, QWidget *cadre) {
  auto [g, d] = pagesParam_colonnes(cadre);
  Disposition a(f, g);
  a.groupe(QStringLiteral("Réception des E-mails"));
  a.texte(QStringLiteral("POP3"));
  a.texte(QStringLiteral("PorPOP"));
  a.texte(QStringLiteral("CodeUtilisateur"));
  // The null caption takes the catalogue's label and `true` masks the typing; the outgoing
  // password is made the same way.
  a.texte(QStringLiteral("MotDePasse"), QString(), true);
  a.coche(QStringLiteral("Pop3SSL"));
  a.groupe(QStringLiteral("Adresses d'expédition"));
  a.texte(QStringLiteral("EmailExpediteurSoc"), QStringLiteral("Adresse Email société"));
  a.texte(QStringLiteral("EmailExpediteurPerso"), QStringLiteral("Adresse Email personnelle"));
  a.fin();
  Disposition b(f, d);
  b.groupe(QStringLiteral("Envoi des E-mails"));
  b.texte(QStringLiteral("SMTP"));
  b.texte(QStringLiteral("PorSMTP"));
  b.coche(QStringLiteral("UseSSL"));
  // Not editable: only the catalogue's choices can be picked.
  b.liste(QStringLiteral("EnvoiSecur"), false);
  b.coche(QStringLiteral("IdentSMTP"));
  b.texte(QStringLiteral("CDOAuth"), QStringLiteral("Authentification (0 : sans)"));
  b.note(QStringLiteral("Si différents de l'identification E-mails entrants"));
  b.texte(QStringLiteral("CodeUtilisateurOut"));
  b.texte(QStringLiteral("MotDePasseOut"), QString(), true);
  // The trace of a test sending, hidden by a click.
  auto *trace = new QPlainTextEdit(d);
  trace->setObjectName(QStringLiteral("Text1"));
  trace->setReadOnly(true);
  trace->setFixedHeight(70);
  trace->hide();
  // The viewport, not the text box itself, receives the mouse events of a scrolling widget, so the
  // filter is installed there. It belongs to the box it hides and disappears with it.
  trace->viewport()->installEventFilter(
      new PagesParamFiltreClic(trace, [trace] { trace->hide(); }));
  b.ajouter(trace);
  BoutonZel *tunnel = b.bouton("Image12", QStringLiteral("Configuration du tunnel SSL"));
  QObject::connect(tunnel, &BoutonZel::Click, &f, [] {
    const QString conf = principale().CheminInitial + QStringLiteral("/stunnel/stunnel.conf");
    // The click does nothing when the configuration file is absent or when no opener is set.
    if (QFileInfo::exists(conf) && FormParametres::dialogues().ouvrir)
      FormParametres::dialogues().ouvrir(conf);
  });
  b.fin();
}

// --- 5 "Téléphonie" --------------------------------------------------------------------------

void PageTelephonie(FormParametres &f, QWidget *cadre) {
  auto [g, d] = pagesParam_colonnes(cadre);
  Disposition a(f, g);
  a.groupe(QStringLiteral("Appels entrants"));
  // Boxes appear in the order of this list, each captioned by the catalogue.
  for (const char *cle : {"PresentationNumero", "MajTel", "CreerTel", "InformerTel"})
    a.coche(QString::fromLatin1(cle));
  a.texte(QStringLiteral("PortCOM"));
  a.fin();
  Disposition b(f, d);
  b.groupe(QStringLiteral("Appels sortants"));
  b.coche(QStringLiteral("UtiliserSkype"));
  b.coche(QStringLiteral("UtiliserFixe"));
  b.texte(QStringLiteral("PourSortir"));
  b.coche(QStringLiteral("Numeroteur"));
  b.coche(QStringLiteral("UtiliserXLite"));
  b.texte(QStringLiteral("LDCommande"), QStringLiteral("Commande"));
  b.note(QStringLiteral("Mettre la variable #numero#"));
  b.fin();
}

// --- 6 "Fax et SMS" ---------------------------------------------------------------------------

void PageFaxSms(FormParametres &f, QWidget *cadre) {
  Disposition a(f, cadre);
  a.groupe(QStringLiteral("SMS"));
  a.texte(QStringLiteral("EmailSMS"));
  a.texte(QStringLiteral("ObjetSMS"));
  a.groupe(QStringLiteral("FAX"));
  a.texte(QStringLiteral("MailFax"));
  a.texte(QStringLiteral("ObjetFax"));
  // An untitled group sets these notes apart, because the variables serve both the SMS and the fax
  // fields.
  a.groupe(QString());
  a.note(QStringLiteral("Mots variables utilisables dans les champs E-mail et Objet : "));
  a.note(QStringLiteral("#fax# : numéro de fax du destinataire"));
  a.note(QStringLiteral("#mobile# : numéro de mobile du destinataire"));
  a.note(QStringLiteral("#mobileint# : numéro de mobile du destinataire format international"));
  a.note(QStringLiteral(
      "Ces mots variables seront remplacés par leurs valeurs respectives lors de l'envoi"));
  a.fin();
}

// --- 7 "Actions programmées" -------------------------------------------------------------------

void PageActions(FormParametres &f, QWidget *cadre) {
  Disposition a(f, cadre);
  a.groupe(QStringLiteral("Préférences"));
  for (const char *cle : {"WE", "AlerteActions", "AnteChrono", "EvtAnalSem"})
    a.coche(QString::fromLatin1(cle));
  a.groupe(QStringLiteral("Type d'action personnalisé"));
  a.texte(QStringLiteral("TermesActions"));
  a.note(QStringLiteral("Si plusieurs termes, les séparer par des virgules"));
  a.texte(QStringLiteral("NomActionPerso"));
  a.groupe(QStringLiteral("Autres agendas"));
  BoutonZel *synchro = a.bouton("ParamSynchro", QStringLiteral("Mise à jour autres agendas"));
  // The argument is the section number, the same as the position of PageAgendas in
  // Constructeurs().
  QObject::connect(synchro, &BoutonZel::Click, &f, [&f] { f.AfficherParam(13); });
  a.fin();
}

// --- 9 "Serveur de messagerie" -----------------------------------------------------------------

void PageMessagerie(FormParametres &f, QWidget *cadre) {
  Disposition a(f, cadre);
  a.groupe(QStringLiteral("Choix du mode d'envoi des Emails"));
  // The button ids are the indexes of the choices, so the renaming below turns TypeEnvoi_0 into
  // Choix0.
  QButtonGroup *choix = a.options(QStringLiteral("TypeEnvoi"));
  // The Choix(i) names of the send modes.
  for (QAbstractButton *b : choix->buttons())
    b->setObjectName(QStringLiteral("Choix%1").arg(choix->id(b)));
  a.coche(QStringLiteral("EnvoiDirectOutlook"))
      ->setToolTip(QStringLiteral("Pas de demande de confirmation Outlook"));
  a.coche(QStringLiteral("EnvoiDirectMAPI"));
  BoutonZel *compte = a.bouton("BoutonZel3", QStringLiteral("Paramètres du compte"));
  // Section 4 holds the mail accounts.
  QObject::connect(compte, &BoutonZel::Click, &f, [&f] { f.Parametre_Click(4); });
  a.groupe(QStringLiteral("Serveur d'images (logos des signatures et images des modèles)"));
  a.texte(QStringLiteral("ServeurImages"));
  a.texte(QStringLiteral("CompteImages"));
  a.texte(QStringLiteral("MotDePasseImages"), QString(), true);
  a.texte(QStringLiteral("AdresseImages"));
  // The tooltip and the note take the warning from the same function, so the two cannot differ.
  a.coche(QStringLiteral("FtpEnClair"))->setToolTip(TransfertFtp::AvertissementEnClair());
  a.note(TransfertFtp::AvertissementEnClair());
  a.note(QStringLiteral("Sans serveur, les images sont enregistrées dans les modèles eux-mêmes."));
  a.fin();
}

// --- 10 "Analyse Emails entrants" -------------------------------------------------------------

void PageEmailsEntrants(FormParametres &f, QWidget *cadre) {
  Disposition a(f, cadre);
  a.groupe(QStringLiteral("Interrogation"));
  // Made without a parent: once added to the form, the layout gives it the group as parent, which
  // then deletes it. The grid of the sources below is handled alike.
  auto *haut = new QWidget;
  auto *grille = new QGridLayout(haut);
  grille->setContentsMargins(0, 0, 0, 0);
  grille->setVerticalSpacing(2);
  // The polling and analysis boxes: the section's check boxes but those of the sources.
  int n = 0;
  for (const CatalogueParametres::Reglage &r : CatalogueParametres::DeLaSection(10)) {
    // Left out are the keys starting with "Anal" and those made of "Alerte" plus one character,
    // such as Alerte1, which the sources grid binds itself. A longer key starting with "Alerte" is
    // kept.
    if (r.genre != CatalogueParametres::Genre::Case || r.cle.startsWith(QLatin1String("Anal")) ||
        (r.cle.startsWith(QLatin1String("Alerte")) && r.cle.size() == 7))
      continue;
    auto *c = new QCheckBox(r.libelle, haut);
    f.Lier(r.cle, c);
    // The grid fills downwards in columns of four: the sixth box, n = 5, goes to row 1 of column
    // 1.
    grille->addWidget(c, n % 4, n / 4);
    // Counted only for the boxes kept, so the skipped settings leave no hole.
    ++n;
  }
  a.ajouter(haut);
  BoutonZel *parametres = a.bouton("BoutonParametresCompte", QStringLiteral("Paramètres"));
  QObject::connect(parametres, &BoutonZel::Click, &f, [&f] { f.Parametre_Click(4); });
  a.groupe(QStringLiteral("Sources connues"));
  a.note(QStringLiteral("Permanence téléphonique, service de Fax par internet, Email généré par "
                        "un formulaire en ligne"));
  auto *sources = new QWidget;
  auto *g = new QGridLayout(sources);
  g->setContentsMargins(0, 0, 0, 0);
  g->setVerticalSpacing(3);
  g->addWidget(Etiquette(QStringLiteral("Email ou nom de l'expéditeur"), sources), 0, 0);
  // Row 0 holds the heading, so i serves both as grid row and as key suffix: row 3 binds
  // EmailConnu3, Anal3 and Alerte3.
  for (int i = 1; i <= 4; ++i) {
    auto *t = new QLineEdit(sources);
    f.Lier(QStringLiteral("EmailConnu%1").arg(i), t);
    g->addWidget(t, i, 0);
    auto *an = new QCheckBox(QStringLiteral("Analyser le contenu"), sources);
    f.Lier(QStringLiteral("Anal%1").arg(i), an);
    g->addWidget(an, i, 1);
    auto *al = new QCheckBox(QStringLiteral("Alerte invasive"), sources);
    f.Lier(QStringLiteral("Alerte%1").arg(i), al);
    g->addWidget(al, i, 2);
  }
  // The sender's field takes the spare width, and the two columns of boxes keep their natural
  // size.
  g->setColumnStretch(0, 1);
  a.ajouter(sources);
  a.fin();
}

}  // namespace PagesParametres
