/*
 * Shows one financial document in a window where it can be edited, saved, turned into an invoice
 * or a credit note, deleted, printed or sent by mail. The texts of the fields are the working
 * state: a handler copies them to a map with Champs(), lets a ReglesFinance function change the
 * map, and writes it back with Appliquer(). A timer recomputes the totals by the same route.
 * EnregistrerElement() hands the map to DocumentFinance together with m_lue, the state last read,
 * so that another user's change can be noticed. Derived documents alter the fields first and then
 * go through that same save. Printing and PDF both start by merging the fields into a page file,
 * which is then rendered.
 */
#include "finance/formdetailfinance.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/dates.h"
#include "common/ecrans.h"
#include "common/ecranscomposeur.h"
#include "common/ecransfiches.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "common/remise.h"
#include "data/chiffreaffaires.h"
#include "data/echececriture.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/processus.h"
#include "data/saisiefinance.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/impression.h"
#include "documents/modeles.h"
#include "finance/documentfinance.h"
#include "finance/pagefinance.h"
#include "ui/boiteconflit.h"
#include "ui/controles.h"
#include "ui/dialogues.h"
#include "ui/lectureseule.h"
#include "ui/listesuggestions.h"

using ReglesFinance::kLignes;

namespace {

// Must stay the same text as the one registered in ecransfinance.cpp, since the unload requests
// below name the window by it.
const QString kFormDetailFinance_nom = QStringLiteral("FormDetailFinance");

// A field's caption in the question after another user's change.
QString formDetailFinance_libelle(const QString &colonne) {
  // Built once, on the first call. A column found neither here nor by the line pattern below is
  // shown under its own name.
  static const QHash<QString, QString> libelles = {
      {QStringLiteral("Etat"), QStringLiteral("Etat")},
      {QStringLiteral("MontantRegle"), QStringLiteral("Montant réglé")},
      {QStringLiteral("DateReglement"), QStringLiteral("Date de règlement")},
      {QStringLiteral("ModeReglement"), QStringLiteral("Mode de règlement")},
      {QStringLiteral("TypeDocument"), QStringLiteral("Type de document")},
      {QStringLiteral("DateCreation"), QStringLiteral("Date")},
      {QStringLiteral("Conditions"), QStringLiteral("Conditions de paiement")},
      {QStringLiteral("Remise"), QStringLiteral("Remise exceptionnelle")},
      {QStringLiteral("TotalHT"), QStringLiteral("Total HT")},
      {QStringLiteral("TotalTTC"), QStringLiteral("Total TTC")},
      {QStringLiteral("Numero"), QStringLiteral("Numéro")}};
  if (const auto it = libelles.constFind(colonne); it != libelles.constEnd()) return *it;
  // The columns of a line end in one digit: Montant3 is captured as Montant and 3 and gives "Prix
  // Unit (ligne 3)". With two digits the pattern does not match.
  static const QRegularExpression ligne(QStringLiteral("^(Article|Quantite|Montant|TVA)(\\d)$"));
  if (const QRegularExpressionMatch m = ligne.match(colonne); m.hasMatch()) {
    static const QHash<QString, QString> noms = {{QStringLiteral("Article"), QStringLiteral("Article")},
                                                 {QStringLiteral("Quantite"), QStringLiteral("Qte")},
                                                 {QStringLiteral("Montant"), QStringLiteral("Prix Unit")},
                                                 {QStringLiteral("TVA"), QStringLiteral("TVA (%)")}};
    return QStringLiteral("%1 (ligne %2)").arg(noms.value(m.captured(1)), m.captured(2));
  }
  return colonne;
}
const QString kFormDetailFinance_echec =
    QStringLiteral("Problème lors de l'enregistrement de l'élément financier");
const QString kFormDetailFinance_echecToutes =
    QStringLiteral("problème lors de l'impression ou de la constitution du fichier à imprimer");
const QString kFormDetailFinance_sansModele =
    QStringLiteral("Aucun modèle de document adapté. Souhaitez-vous en créer maintenant ?");
const QString kFormDetailFinance_xps =
    QStringLiteral("Le format XPS n'est pas produit sous Linux : utilisez le format PDF.");

// One value shared by the whole program, empty until DefinirSaisie() sets it. While it is empty,
// the two date questions use Dialogues::SaisirTexte.
FormDetailFinance::Saisie &formDetailFinance_saisie() {
  static FormDetailFinance::Saisie s;
  return s;
}
// Shared in the same way. While it is empty, the printing of all invoices makes a high-resolution
// QPrinter for each one.
FormDetailFinance::Imprimante &formDetailFinance_imprimante() {
  static FormDetailFinance::Imprimante i;
  return i;
}
// Shared in the same way. While it is empty, a converted PDF goes to Remise::RemettreFichier.
FormDetailFinance::Visionneuse &formDetailFinance_visionneuse() {
  static FormDetailFinance::Visionneuse v;
  return v;
}

// Takes the day from Horloge, as the other dates of this window do, in the day-first form put in
// DateCreation and proposed for the print range.
QString formDetailFinance_aujourdhui() {
  return Horloge::aujourdhui().toString(QStringLiteral("dd/MM/yyyy"));
}

// The company card, when loaded.
QWidget *formDetailFinance_carte() {
  // The result is null while the card is not loaded, so each caller tests it before reading its
  // Num property.
  static const QString nom = QStringLiteral("FormProspect");
  return Ecrans::SiCharge(nom);
}

}  // namespace

// Replaces the input dialog of MenuImprimerToutesFactures_Click(). The function receives the
// prompt and the proposed date and returns the text; an empty text gives up the run.
void FormDetailFinance::DefinirSaisie(Saisie saisie) {
  formDetailFinance_saisie() = std::move(saisie);
}
// The function receives the invoice's position in the run, counted from 0, and hands over
// ownership of a printer. A null printer ends the run as a failure.
void FormDetailFinance::DefinirImprimante(Imprimante imprimante) {
  formDetailFinance_imprimante() = std::move(imprimante);
}
// The function receives the path of the PDF made by MenuConvertirPDF_Click() and then has sole
// charge of showing it.
void FormDetailFinance::DefinirVisionneuse(Visionneuse visionneuse) {
  formDetailFinance_visionneuse() = std::move(visionneuse);
}

// The order counts: construire() fills m_champs and creates the lists, and everything after it
// looks fields up by name or fills a list.
FormDetailFinance::FormDetailFinance(QWidget *parent) : QWidget(parent) {
  setObjectName(kFormDetailFinance_nom);
  setWindowTitle(QStringLiteral("Détail élément financier"));
  setWindowFlag(Qt::Window, true);
  Systeme::InitFeuille(this);
  construire();
  // What the user types or picks marks the document changed (the program's own writes do not).
  for (QLineEdit *e : std::as_const(m_champs))
    connect(e, &QLineEdit::textEdited, this, [this] { m_modifie = true; });
  // A new document belongs to the company shown on the card when the window opens.
  if (QWidget *carte = formDetailFinance_carte())
    m_numSocOuverture = carte->property("Num").toLongLong();
  // With no company the field stays empty rather than showing 0; NumSoc() and the save treat both
  // as "none".
  Champ(QStringLiteral("NumSoc"))
      ->setText(m_numSocOuverture > 0 ? QString::number(m_numSocOuverture) : QString());
  // Run once here, then again at each change of visibility. That connection is queued, so the
  // query runs from the event loop and not inside the call that signalled the change.
  InitListeArticles();
  // Another right, another service: the suggestions of what the user may see now.
  connect(&Portail::SuiviDroits::instance(), &Portail::SuiviDroits::VisibiliteChangee, this,
          &FormDetailFinance::InitListeArticles, Qt::QueuedConnection);
  // The totals follow the fields by polling: no edit of a line starts the calculation itself, so a
  // typed quantity reaches the totals within about a second.
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(1000);
  connect(Timer2, &QTimer::timeout, this, &FormDetailFinance::CalculerTotaux);
  Timer2->start();
}

// The timer, the fields and the lists have the window or one of its boxes as parent, so Qt deletes
// them with it.
FormDetailFinance::~FormDetailFinance() = default;

// --- construction ------------------------------------------------------------------------------

QLineEdit *FormDetailFinance::nouveauChamp(const QString &nom, QWidget *parent) {
  // The object name and the key in m_champs are the same text. Names must be unique: a second
  // field of the same name would take the first one's place in m_champs, and Champ() could no
  // longer reach it.
  auto *e = new QLineEdit(parent ? parent : this);
  e->setObjectName(nom);
  m_champs.insert(nom, e);
  return e;
}

// Builds the window from top to bottom, then the floating lists, the menu and the connections. A
// field must have been made by nouveauChamp() before Champ() asks for it, which is why the
// connections come last.
void FormDetailFinance::construire() {
  resize(960, 640);
  auto *colonne = new QVBoxLayout(this);
  colonne->setContentsMargins(10, 10, 10, 8);
  colonne->setSpacing(8);
  AvisLectureSeule = LectureSeule::CreerAvis(this);
  colonne->addWidget(AvisLectureSeule);
  auto etiquette = [this](const QString &texte) { return new QLabel(texte, this); };
  auto bouton = [this](const char *nom, const QString &info) {
    auto *b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(nom));
    b->setArrowType(Qt::DownArrow);
    b->setToolTip(info);
    b->setFixedSize(22, 22);
    return b;
  };

  // Hidden fields.
  for (const char *nom : {"Num", "NumSoc", "TVA"}) nouveauChamp(QString::fromLatin1(nom))->hide();

  // Header: the addressee on the left, the document's identity on the right.
  auto *entete = new QHBoxLayout;
  auto *cadreSoc = new QGroupBox(QStringLiteral("Destinataire"), this);
  cadreSoc->setObjectName(QStringLiteral("CadreDestinataire"));
  auto *boiteSoc = new QVBoxLayout(cadreSoc);
  // A text edit cannot go in m_champs, which holds line edits. Champs(), Appliquer(), Vider(),
  // Modifie() and appliquerDroits() therefore each treat it apart; a new function that goes
  // through all fields must do so too.
  Soc = new QPlainTextEdit(cadreSoc);
  Soc->setObjectName(QStringLiteral("Soc"));
  // Tab moves on to the next field instead of entering a tab character in the address.
  Soc->setTabChangesFocus(true);
  Soc->setMaximumHeight(96);
  boiteSoc->addWidget(Soc);
  boiteSoc->addStretch();
  cadreSoc->setMinimumWidth(320);
  entete->addWidget(cadreSoc, 4);
  auto *identite = new QGridLayout;
  identite->setHorizontalSpacing(6);
  identite->addWidget(etiquette(QStringLiteral("Date")), 0, 0);
  identite->addWidget(nouveauChamp(QStringLiteral("DateCreation")), 0, 1);
  identite->addWidget(etiquette(QStringLiteral("Utilisateur")), 0, 2);
  identite->addWidget(nouveauChamp(QStringLiteral("Utilisateur")), 0, 3);
  identite->addWidget(etiquette(QStringLiteral("Type de document")), 1, 0);
  auto *type = new QHBoxLayout;
  type->setSpacing(2);
  type->addWidget(nouveauChamp(QStringLiteral("TypeDocument")));
  Image1 = bouton("Image1", QStringLiteral("Type de document"));
  type->addWidget(Image1);
  identite->addLayout(type, 1, 1);
  identite->addWidget(etiquette(QStringLiteral("Numéro")), 1, 2);
  QLineEdit *numero = nouveauChamp(QStringLiteral("Numero"));
  numero->setToolTip(QStringLiteral("Numéro unique auto-incrémenté"));
  identite->addWidget(numero, 1, 3);
  identite->addWidget(etiquette(QStringLiteral("Objet du document (optionnel)")), 2, 0);
  identite->addWidget(nouveauChamp(QStringLiteral("Objet")), 2, 1, 1, 3);
  identite->addWidget(etiquette(QStringLiteral("Référence")), 3, 0);
  QLineEdit *reference = nouveauChamp(QStringLiteral("Reference"));
  reference->setToolTip(QStringLiteral("Référence externe en libre saisie"));
  identite->addWidget(reference, 3, 1);
  QLineEdit *ref = nouveauChamp(QStringLiteral("Ref"));
  ref->setToolTip(QStringLiteral("Référence interne calculée"));
  // The text comes from DocumentFinance::ReferenceInterne once the document has a number, so it is
  // not typed.
  ref->setReadOnly(true);
  identite->addWidget(ref, 3, 2, 1, 2);
  entete->addLayout(identite, 6);
  colonne->addLayout(entete);

  // The article lines.
  auto *lignes = new QGridLayout;
  lignes->setHorizontalSpacing(4);
  lignes->setVerticalSpacing(3);
  // The titles run in the order of the columns filled below: Article, Quantite, Montant, PUHT,
  // TVA, TTC. Montant is thus the unit price, and PUHT is the field that stands under "Total HT".
  const QStringList titres = {QStringLiteral("Article"),   QStringLiteral("Qte"),
                              QStringLiteral("Prix Unit"), QStringLiteral("Total HT"),
                              QStringLiteral("TVA (%)"),   QStringLiteral("Total TTC")};
  for (int i = 0; i < titres.size(); ++i) {
    QLabel *t = etiquette(titres.at(i));
    t->setStyleSheet(QStringLiteral("color: #1F3A78; font-weight: bold;"));
    lignes->addWidget(t, 0, i);
  }
  // Lines are counted from 1, and the titles take grid row 0, so line n sits in row n.
  for (int n = 1; n <= kLignes; ++n) {
    QLineEdit *article = nouveauChamp(ReglesFinance::Champ("Article", n));
    // Lets eventFilter() see the focus arrive, which moves the list button to this line.
    article->installEventFilter(this);
    lignes->addWidget(article, n, 0);
    int c = 1;
    for (const char *nom : {"Quantite", "Montant", "PUHT", "TVA", "TTC"}) {
      QLineEdit *e = nouveauChamp(ReglesFinance::Champ(nom, n));
      e->setAlignment(Qt::AlignRight);
      // These two show results of the calculation, not input.
      if (QLatin1String(nom) == QLatin1String("PUHT") || QLatin1String(nom) == QLatin1String("TTC"))
        e->setReadOnly(true);
      e->setFixedWidth(QLatin1String(nom) == QLatin1String("Quantite") ||
                               QLatin1String(nom) == QLatin1String("TVA")
                           ? 60
                           : 105);
      lignes->addWidget(e, n, c++);
    }
  }
  lignes->setColumnStretch(0, 1);
  colonne->addLayout(lignes);

  // Payment terms and state on the left, discount and totals on the right.
  auto *bas = new QHBoxLayout;
  auto *reglement = new QGridLayout;
  reglement->setHorizontalSpacing(6);
  LabelDevise = etiquette(QStringLiteral("Devise"));
  LabelDevise->setObjectName(QStringLiteral("Label1"));
  // The label doubles as a shortcut: eventFilter() starts the PDF conversion when the mouse button
  // is released on it, hence this hint on a caption that reads "Devise".
  LabelDevise->setToolTip(QStringLiteral("Convertir au format PDF"));
  LabelDevise->installEventFilter(this);
  reglement->addWidget(LabelDevise, 0, 0);
  auto *devise = new QHBoxLayout;
  devise->setSpacing(2);
  QLineEdit *champDevise = nouveauChamp(QStringLiteral("Devise"));
  champDevise->setFixedWidth(70);
  devise->addWidget(champDevise);
  Image2 = bouton("Image2", QStringLiteral("Devises"));
  devise->addWidget(Image2);
  devise->addStretch();
  reglement->addLayout(devise, 0, 1);
  reglement->addWidget(etiquette(QStringLiteral("Conditions de règlement")), 1, 0);
  reglement->addWidget(nouveauChamp(QStringLiteral("Conditions")), 1, 1);
  auto *paiement = new QGroupBox(QStringLiteral("Si facture"), this);
  paiement->setObjectName(QStringLiteral("CadreReglement"));
  auto *grillePaiement = new QGridLayout(paiement);
  grillePaiement->addWidget(new QLabel(QStringLiteral("Etat"), paiement), 0, 0);
  grillePaiement->addWidget(nouveauChamp(QStringLiteral("Etat"), paiement), 0, 1);
  grillePaiement->addWidget(new QLabel(QStringLiteral("Montant réglé"), paiement), 0, 2);
  QLineEdit *regle = nouveauChamp(QStringLiteral("MontantRegle"), paiement);
  regle->setAlignment(Qt::AlignRight);
  grillePaiement->addWidget(regle, 0, 3);
  grillePaiement->addWidget(new QLabel(QStringLiteral("le"), paiement), 1, 0);
  grillePaiement->addWidget(nouveauChamp(QStringLiteral("DateReglement"), paiement), 1, 1);
  grillePaiement->addWidget(new QLabel(QStringLiteral("par"), paiement), 1, 2);
  auto *mode = new QHBoxLayout;
  mode->setSpacing(2);
  QLineEdit *champMode = nouveauChamp(QStringLiteral("ModeReglement"), paiement);
  // The mode is taken from ListeModes only, so that ChoisirMode() and its rule run with each
  // choice.
  champMode->setReadOnly(true);
  mode->addWidget(champMode);
  Image3 = bouton("Image3", QStringLiteral("Mode de règlement"));
  // bouton() makes its buttons children of the window; this one belongs in the group box, beside
  // its field.
  Image3->setParent(paiement);
  mode->addWidget(Image3);
  grillePaiement->addLayout(mode, 1, 3);
  reglement->addWidget(paiement, 2, 0, 1, 2);
  bas->addLayout(reglement, 3);

  auto *totaux = new QGridLayout;
  totaux->setHorizontalSpacing(6);
  totaux->addWidget(etiquette(QStringLiteral("Remise exceptionnelle")), 0, 0);
  QLineEdit *remise = nouveauChamp(QStringLiteral("Remise"));
  remise->setAlignment(Qt::AlignRight);
  totaux->addWidget(remise, 0, 1);
  auto *pourcent = new QHBoxLayout;
  QLineEdit *pourcentage = nouveauChamp(QStringLiteral("Pourcentage"));
  pourcentage->setFixedWidth(45);
  pourcentage->setAlignment(Qt::AlignRight);
  // The discount is worked out when a key is released in this field, which eventFilter() watches
  // for. A write by the program does not start it.
  pourcentage->installEventFilter(this);
  pourcent->addWidget(pourcentage);
  pourcent->addWidget(etiquette(QStringLiteral("%")));
  totaux->addLayout(pourcent, 0, 2);
  const QList<QPair<QString, QString>> lignesTotaux = {{QStringLiteral("Total HT"), "TotalHT"},
                                                       {QStringLiteral("TVA"), "TotalTVA"},
                                                       {QStringLiteral("Total TTC"), "TotalTTC"}};
  // Row 0 holds the discount, so the three totals take rows 1 to 3 and the note row 4. r ends at
  // 5, an empty row that takes the spare height.
  int r = 1;
  for (const auto &[texte, nom] : lignesTotaux) {
    QLabel *l = etiquette(texte);
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    totaux->addWidget(l, r, 0);
    QLineEdit *e = nouveauChamp(nom);
    e->setAlignment(Qt::AlignRight);
    e->setStyleSheet(QStringLiteral("font-weight: bold;"));
    totaux->addWidget(e, r++, 1);
  }
  // A credit note's amounts are deducted: typed with or without their minus sign, they are
  // stored negative, as the figures count them.
  NoteAvoir = etiquette(QStringLiteral(
      "Avoir : montants déduits du chiffre d'affaires, saisis avec ou sans signe « - », "
      "enregistrés en négatif."));
  NoteAvoir->setObjectName(QStringLiteral("NoteAvoir"));
  NoteAvoir->setWordWrap(true);
  NoteAvoir->setStyleSheet(QStringLiteral("color: #1F3A78;"));
  NoteAvoir->hide();
  totaux->addWidget(NoteAvoir, r++, 0, 1, 3);
  // textChanged is also emitted for writes by the program, so the note follows a loaded or derived
  // document as well as typing.
  connect(Champ(QStringLiteral("TypeDocument")), &QLineEdit::textChanged, NoteAvoir,
          [this](const QString &type) { NoteAvoir->setVisible(ChiffreAffaires::EstDeduit(type)); });
  totaux->setRowStretch(r, 1);
  bas->addLayout(totaux, 2);
  colonne->addLayout(bas);

  // The buttons.
  auto *boutons = new QHBoxLayout;
  Imprimer = new QToolButton(this);
  Imprimer->setObjectName(QStringLiteral("Imprimer"));
  Imprimer->setText(QStringLiteral("Imprimer"));
  Imprimer->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  Imprimer->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  Imprimer->setToolTip(QStringLiteral("Imprimer l'élément financier"));
  boutons->addWidget(Imprimer);
  boutons->addStretch();
  auto *cadre = new CadreBleu(this);
  cadre->setObjectName(QStringLiteral("CadreBleu1"));
  auto *rangee = new QHBoxLayout(cadre);
  rangee->setContentsMargins(8, 4, 8, 4);
  // Despite its object name, this button opens the whole document menu, of which sending is one
  // part.
  EnvoyerPJ = new BoutonZel(QStringLiteral("Plus ..."), cadre);
  EnvoyerPJ->setObjectName(QStringLiteral("EnvoyerPJ"));
  Valider = new BoutonZel(QStringLiteral("Valider"), cadre);
  Valider->setObjectName(QStringLiteral("Valider"));
  Fermer = new BoutonZel(QStringLiteral("Fermer"), cadre);
  Fermer->setObjectName(QStringLiteral("Fermer"));
  for (BoutonZel *b : {EnvoyerPJ, Valider, Fermer}) {
    b->setMinimumWidth(110);
    rangee->addWidget(b);
  }
  boutons->addWidget(cadre);
  colonne->addLayout(boutons);

  // The floating lists.
  auto liste = [this](const char *nom, const QStringList &items) {
    // The lists are children of the window but in no layout: they float over the fields, and
    // placerSous() gives them their place before they show. The event filter serves ListeModes,
    // which closes when it loses the focus.
    auto *l = new QListWidget(this);
    l->setObjectName(QString::fromLatin1(nom));
    l->addItems(items);
    l->hide();
    l->installEventFilter(this);
    return l;
  };
  // The types a process can wait for are the window's own.
  ListeTypeDoc = liste("ListeTypeDoc", ModProcessus::ListeTypeDoc());
  ListeDevises = liste("ListeDevises", ReglesFinance::Devises());
  ListeModes = liste("ListeModes", ReglesFinance::ModesReglement());
  ListeArticles = liste("ListeArticles", {});
  // Each item is a single string holding an article and its price, shown in a fixed-width font.
  // The style hint lets Qt choose another typewriter font where Monospace is absent.
  QFont fixe(QStringLiteral("Monospace"));
  fixe.setStyleHint(QFont::TypeWriter);
  ListeArticles->setFont(fixe);
  BoutonListe = bouton("BoutonListe", QStringLiteral("Articles déjà saisis"));
  BoutonListe->hide();  // shown beside its line once the window is laid out
  // Typing in an article opens the articles already entered under it; nothing is taken from
  // them but by a click on one or Return on the one the arrows highlighted.
  SuggestionsArticles = new ListeSuggestions(ListeArticles);
  SuggestionsArticles->laisserA(BoutonListe);
  for (int n = 1; n <= kLignes; ++n) {
    QLineEdit *article = Champ(ReglesFinance::Champ("Article", n));
    SuggestionsArticles->suivre(article);
    connect(article, &QLineEdit::textEdited, this, [this, n, article](const QString &texte) {
      // Remembers which line the list was opened for, because ChoisirArticle() writes to that line
      // wherever the focus is by then. It must be set before RechercherArticle(), which finds the
      // field through it. m_ligneBouton is separate: it is the line beside which the button
      // stands.
      m_ligneListe = n;
      placerSous(ListeArticles, article, 0);
      RechercherArticle(texte);
    });
  }

  // The document menu.
  MenuFacture = new QMenu(this);
  MenuFacture->setObjectName(QStringLiteral("MenuFacture"));
  // A QMenu shows no tooltips unless told to, and PreparerMenu() uses one to explain why the
  // creation of an invoice is disabled.
  MenuFacture->setToolTipsVisible(true);
  MenuImprimerElement = MenuFacture->addAction(QStringLiteral("Imprimer l'élément financier"));
  MenuConvertirPDF = MenuFacture->addAction(QStringLiteral("Convertir au format PDF"));
  MenuFacture->addSeparator();
  MenuCreerFacture = MenuFacture->addAction(QStringLiteral("Créer la facture correspondante"));
  MenuCreerAvoir = MenuFacture->addAction(QStringLiteral("Créer l'avoir correspondant"));
  MenuAnnulerElement = MenuFacture->addAction(QStringLiteral("Annuler l'élément financier"));
  MenuSupprimerFinance = MenuFacture->addAction(QStringLiteral("Supprimer"));
  MenuFacture->addSeparator();
  // The submenus start empty: PreparerMenu() fills them with the company's contacts each time the
  // menu opens.
  MenuEnvoyerPJ = MenuFacture->addMenu(QStringLiteral("Envoyer en pièce jointe à ..."));
  MenuEnvoyerPDF = MenuFacture->addMenu(QStringLiteral("Envoyer au format PDF à ..."));
  MenuEnvoyerXPS = MenuFacture->addMenu(QStringLiteral("Envoyer au format XPS à "));
  // XPS is not produced here: the entry stays out of sight.
  MenuEnvoyerXPS->menuAction()->setEnabled(false);
  MenuEnvoyerXPS->menuAction()->setVisible(false);
  MenuEnvoyerXPS->menuAction()->setToolTip(kFormDetailFinance_xps);
  MenuFacture->addSeparator();
  MenuImprimerToutesFactures =
      MenuFacture->addAction(QStringLiteral("Imprimer toutes les factures"));
  // setNum() and EnregistrerElement() enable it when the document shown is an invoice.
  MenuImprimerToutesFactures->setEnabled(false);
  MenuFacture->setDefaultAction(MenuImprimerElement);
  for (QMenu *m : {MenuEnvoyerPJ, MenuEnvoyerPDF}) m->setToolTipsVisible(true);

  // Events.
  connect(Image1, &QToolButton::clicked, this, [this] {
    ListeDevises->hide();
    basculer(ListeTypeDoc, Champ(QStringLiteral("TypeDocument")), 220);
  });
  connect(Image2, &QToolButton::clicked, this,
          [this] { basculer(ListeDevises, Champ(QStringLiteral("Devise")), 90); });
  connect(Image3, &QToolButton::clicked, this, [this] {
    basculer(ListeModes, Champ(QStringLiteral("ModeReglement")), 160);
    // The focus is what closes this list later: eventFilter() hides it when the focus leaves, so
    // it must have the focus first.
    if (ListeModes->isVisible()) ListeModes->setFocus();
  });
  connect(BoutonListe, &QToolButton::clicked, this, [this] {
    ListeDevises->hide();
    // A second click on the button closes the list.
    if (ListeArticles->isVisible()) {
      SuggestionsArticles->fermer();
      return;
    }
    // From here a pick goes to the line the button stands on, even if the list was last opened by
    // typing in another line.
    m_ligneListe = m_ligneBouton;
    QLineEdit *article = Champ(ReglesFinance::Champ("Article", m_ligneBouton));
    placerSous(ListeArticles, article, 0);
    SuggestionsArticles->montrer(article);
    ListeArticles->setFocus();
  });
  connect(ListeTypeDoc, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *i) { ChoisirType(i->text()); });
  connect(ListeDevises, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *i) { ChoisirDevise(i->text()); });
  connect(ListeModes, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *i) { ChoisirMode(i->text()); });
  connect(SuggestionsArticles, &ListeSuggestions::choisi, this, &FormDetailFinance::ChoisirArticle);
  // textChanged is emitted for setText() too, so the handler also meets the writes of Appliquer()
  // and relies on m_enApplication to skip them.
  connect(Champ(QStringLiteral("MontantRegle")), &QLineEdit::textChanged, this,
          &FormDetailFinance::MontantRegle_Change);
  connect(Valider, &BoutonZel::Click, this, [this] { Valider_Click(); });
  connect(Fermer, &BoutonZel::Click, this, &FormDetailFinance::Fermer_Click);
  connect(EnvoyerPJ, &BoutonZel::Click, this, &FormDetailFinance::EnvoyerPJ_Click);
  connect(Imprimer, &QToolButton::clicked, this, &FormDetailFinance::Imprimer_Click);
  connect(MenuImprimerElement, &QAction::triggered, this, &FormDetailFinance::Imprimer_Click);
  connect(MenuConvertirPDF, &QAction::triggered, this, &FormDetailFinance::MenuConvertirPDF_Click);
  connect(MenuCreerFacture, &QAction::triggered, this, &FormDetailFinance::MenuCreerFacture_Click);
  connect(MenuCreerAvoir, &QAction::triggered, this, &FormDetailFinance::MenuCreerAvoir_Click);
  connect(MenuAnnulerElement, &QAction::triggered, this,
          &FormDetailFinance::MenuAnnulerElement_Click);
  connect(MenuSupprimerFinance, &QAction::triggered, this,
          &FormDetailFinance::MenuSupprimerFinance_Click);
  connect(MenuImprimerToutesFactures, &QAction::triggered, this,
          &FormDetailFinance::MenuImprimerToutesFactures_Click);
}

// Reads the field's actual position, so it gives the right place only once the layout is done; the
// show and resize handlers therefore call it through a zero timer.
void FormDetailFinance::placerBoutonListe() {
  // The list button stands at the right end of the article of its line.
  QLineEdit *article = Champ(ReglesFinance::Champ("Article", m_ligneBouton));
  // The article's top right corner in the window's coordinates. The button goes one pixel inside
  // that edge and is centred in height: a field 28 pixels high and the button's 22 give an offset
  // of 3.
  const QPoint p = article->mapTo(this, QPoint(article->width(), 0));
  BoutonListe->move(p.x() - BoutonListe->width() - 1,
                    p.y() + (article->height() - BoutonListe->height()) / 2);
  BoutonListe->show();
  // The button overlaps the article field, so it has to be above it to be seen and clicked.
  BoutonListe->raise();
}

void FormDetailFinance::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  // Waits for the next turn of the event loop, when this resize has been handled and the fields
  // are in their new places.
  QTimer::singleShot(0, this, &FormDetailFinance::placerBoutonListe);
}

// Switches the window to read-only when the user may not modify documents. It works one way: once
// m_lectureSeule is set, the later calls return at once and nothing here brings editing back.
void FormDetailFinance::appliquerDroits() {
  if (m_lectureSeule || DocumentFinance::Modifiable()) return;
  m_lectureSeule = true;
  QList<QWidget *> controles{Soc, BoutonListe, Image1, Image2, Image3};
  // setReadOnly() stops typing but not setText(), so loading a document and computing its totals
  // still reach these fields.
  for (QLineEdit *e : std::as_const(m_champs)) {
    e->setReadOnly(true);
    controles << e;
  }
  LectureSeule::Appliquer(AvisLectureSeule, true, controles);
  for (QListWidget *l : {ListeArticles, ListeTypeDoc, ListeDevises, ListeModes}) l->hide();
  Valider->setVisible(false);
  // PreparerMenu() sets the first two again from the document's type, and so has to repeat the
  // test of m_lectureSeule.
  for (QAction *a : {MenuCreerFacture, MenuCreerAvoir, MenuAnnulerElement, MenuSupprimerFinance})
    a->setEnabled(false);
}

void FormDetailFinance::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  appliquerDroits();
  QTimer::singleShot(0, this, &FormDetailFinance::placerBoutonListe);
  // Centred at the first show only; afterwards the window stays where the user moved it.
  if (m_centree) return;
  m_centree = true;
  // Centred over the main window (or the screen) when it first shows.
  QWidget *principal = nullptr;
  // The main window is found by its object name among the visible top-level windows. Without one
  // the screen's free area serves, and without a screen the window is not moved.
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible() && w->objectName() == QLatin1String("Principale"))
      principal = w;
  const QRect zone =
      principal ? principal->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
  // Subtracts centre from centre: a zone of 1920 by 1080 at the origin has its centre at 959,539,
  // a window of 960 by 640 at 479,319, so the window goes to 480,220.
  if (zone.isValid()) move(zone.center() - rect().center());
}

// --- fields ------------------------------------------------------------------------------------

QLineEdit *FormDetailFinance::Champ(const QString &nom) const {
  // An unknown name gives null, and the callers use the result untested: a name passed here must
  // be one created by nouveauChamp().
  return m_champs.value(nom);
}

// Takes a copy of all the texts, the hidden fields included. Changing the copy does nothing to the
// window until it is given to Appliquer().
ReglesFinance::Champs FormDetailFinance::Champs() const {
  ReglesFinance::Champs c;
  for (auto it = m_champs.cbegin(); it != m_champs.cend(); ++it)
    c.insert(it.key(), it.value()->text());
  // The map carries line ends as CR LF, the text edit as a bare LF. Pairs are first reduced to LF,
  // as otherwise an existing CR LF would become CR CR LF.
  QString soc = Soc->toPlainText();
  soc.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  c.insert(QStringLiteral("Soc"), soc.replace(u'\n', QStringLiteral("\r\n")));
  return c;
}

// Writes a map of texts to the fields. A field whose text is already right is not touched, so the
// cursor stays put while the timer comes through here every second. Keys without a field are
// ignored, and fields that the map lacks keep their text.
void FormDetailFinance::Appliquer(const ReglesFinance::Champs &c) {
  // The paid amount's change event runs once every field is written, so that it reads the
  // total written with it.
  const QString regleAvant = Champ(QStringLiteral("MontantRegle"))->text();
  // While this is set, MontantRegle_Change() returns at once. Otherwise it would read a mix of old
  // and new fields and start a second Appliquer() in the middle of the loop.
  m_enApplication = true;
  for (auto it = c.cbegin(); it != c.cend(); ++it) {
    if (it.key() == QLatin1String("Soc")) {
      QString t = it.value();
      t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      if (Soc->toPlainText() != t) {
        Soc->setPlainText(t);
        // A write by the program must not count as an edit in Modifie().
        Soc->document()->setModified(false);
      }
      continue;
    }
    QLineEdit *e = m_champs.value(it.key());
    if (e && e->text() != it.value()) e->setText(it.value());
  }
  m_enApplication = false;
  // The change event held back during the loop runs here, once. It calls Appliquer() again, which
  // goes another round only if the rule itself altered the paid amount.
  if (Champ(QStringLiteral("MontantRegle"))->text() != regleAvant) MontantRegle_Change();
}

// Shows a document as it was read. Writing its paid amount can make Appliquer() run the payment
// rule, which may replace the state by one worked out from today's date; the stored state is
// therefore put back afterwards.
void FormDetailFinance::afficherCharge(const ReglesFinance::Champs &charges) {
  Appliquer(charges);
  QLineEdit *etat = Champ(QStringLiteral("Etat"));
  const QString lu = charges.value(QStringLiteral("Etat"));
  if (etat->text() != lu) etat->setText(lu);
}

// The hidden Num and NumSoc are emptied too, so num() gives 0 until the next load.
// m_numSocOuverture is kept, and NumSoc() falls back on it.
void FormDetailFinance::Vider() {
  for (QLineEdit *e : std::as_const(m_champs)) e->clear();
  Soc->clear();
}

// The document's own company comes first. An empty, unreadable or non-positive field gives the
// company the window was opened for, which may itself be 0.
qint64 FormDetailFinance::NumSoc() const {
  const qint64 n = Champ(QStringLiteral("NumSoc"))->text().toLongLong();
  return n > 0 ? n : m_numSocOuverture;
}

// 0 stands for a document that is not stored yet: toLongLong() returns it for an empty or
// non-numeric text.
qint64 FormDetailFinance::num() const {
  return Champ(QStringLiteral("Num"))->text().trimmed().toLongLong();
}

void FormDetailFinance::setNum(qint64 num) {
  // The hidden field keeps the text the merge and the document's fields read.
  Champ(QStringLiteral("Num"))->setText(num ? QString::number(num) : QString());
  // Zero only empties the number; the other fields keep their texts and nothing is loaded.
  if (!num) return;
  const DocumentFinance::Chargement d = DocumentFinance::Charger(num, Horloge::aujourdhui());
  // The number is cleared after the message, so that num() no longer points to a document that
  // could not be found.
  if (!d.trouve) {
    Systeme::AfficherMessage(QStringLiteral("Cet élément financier n'existe plus"));
    Champ(QStringLiteral("Num"))->clear();
    return;
  }
  afficherCharge(d.champs);
  // Kept as the basis of comparison for the next save, and for ChoisirType(), which asks whether
  // the type may still change.
  m_lue = d.lue;
  MenuImprimerToutesFactures->setEnabled(d.champs.value(QStringLiteral("TypeDocument")) ==
                                         QLatin1String("Facture"));
  // Comes after all the writes, so that a document just loaded does not count as changed.
  marquerEnregistre();
  appliquerDroits();
}

QString FormDetailFinance::soc() const {
  // Read through Champs(), so the lines are separated by CR LF here too, unlike the text edit's
  // own content.
  return Champs().value(QStringLiteral("Soc"));
}

void FormDetailFinance::setSoc(const QString &soc) {
  QString t = soc;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // The card's address block ends with its phone, fax and mail lines: the addressee stops
  // before them.
  if (const qsizetype tel = t.indexOf(QStringLiteral("Tél")); tel >= 0) t = t.left(tel);
  while (t.endsWith(u'\n') || t.endsWith(u' ')) t.chop(1);
  // Drops an empty line inside the address: "rue", LF, LF, "ville" becomes two adjoining lines.
  // replace() does not look again at its own result, so four line ends in a row leave two.
  t.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
  if (Soc->toPlainText() != t) Soc->setPlainText(t);
  Soc->document()->setModified(false);  // the program's write, not the user's
}

void FormDetailFinance::setNumSoc(qint64 n) {
  if (num()) return;  // a stored document keeps its company
  m_numSocOuverture = n;
  Champ(QStringLiteral("NumSoc"))
      ->setText(m_numSocOuverture > 0 ? QString::number(m_numSocOuverture) : QString());
}

QString FormDetailFinance::utilisateur() const {
  return Champ(QStringLiteral("Utilisateur"))->text();
}
void FormDetailFinance::setUtilisateur(const QString &u) {
  Champ(QStringLiteral("Utilisateur"))->setText(u);
}
QString FormDetailFinance::dateCreation() const {
  return Champ(QStringLiteral("DateCreation"))->text();
}
void FormDetailFinance::setDateCreation(const QString &d) {
  Champ(QStringLiteral("DateCreation"))->setText(d);
}

QVariantMap FormDetailFinance::PartieFusion() const {
  // The same set of controls as the one genererDocument() merges into the page.
  return {{QStringLiteral("Controles"), Fusion::ControlesDe(this)}};
}

// --- totals and payment -----------------------------------------------------------------------

void FormDetailFinance::CalculerTotaux() {
  // Runs every second, even on a document at rest; when the rule gives back the same texts,
  // Appliquer() writes nothing.
  ReglesFinance::Champs c = Champs();
  ReglesFinance::CalculerTotaux(c, Parametres::Valeur(QStringLiteral("TVA")));
  Appliquer(c);
}

// Lets the rule bring the payment fields in line with the paid amount. It runs for an amount
// typed, cleared or written by the program, except inside Appliquer(), which calls it itself at
// the end if the amount changed.
void FormDetailFinance::MontantRegle_Change() {
  if (m_enApplication) return;
  ReglesFinance::Champs c = Champs();
  ReglesFinance::EtatReglement(c, Horloge::aujourdhui());
  Appliquer(c);
}

// Lets the rule turn the percentage into the discount. The timer brings the totals up to date
// within a second.
void FormDetailFinance::Pourcentage_KeyUp() {
  ReglesFinance::Champs c = Champs();
  ReglesFinance::RemiseDuPourcentage(c);
  Appliquer(c);
}

void FormDetailFinance::ChoisirType(const QString &type) {
  if (m_lectureSeule) return;  // a pick is an edit
  ListeTypeDoc->hide();
  // An issued invoice or credit note keeps its type: told at the pick as its save would.
  if (num() > 0)
    if (const QString refus = DocumentFinance::RefusChangementType(m_lue, type); !refus.isEmpty()) {
      Systeme::AfficherMessage(refus);
      return;
    }
  // setText() does not emit textEdited, so a pick has to mark the document changed by itself. This
  // comes after the refusal above, so a refused type leaves the mark as it was.
  m_modifie = true;
  ReglesFinance::Champs c = Champs();
  ReglesFinance::ChoisirType(c, type);
  Appliquer(c);
}

void FormDetailFinance::ChoisirDevise(const QString &devise) {
  if (m_lectureSeule) return;  // a pick is an edit
  m_modifie = true;
  ListeDevises->hide();
  // The currency goes straight to its field, without the map and rule that a type or a mode needs.
  Champ(QStringLiteral("Devise"))->setText(devise);
}

void FormDetailFinance::ChoisirMode(const QString &mode) {
  if (m_lectureSeule) return;  // a pick is an edit
  m_modifie = true;
  ListeModes->hide();
  ReglesFinance::Champs c = Champs();
  // The rule receives today's date along with the mode, and may change fields other than
  // ModeReglement, hence the full map.
  ReglesFinance::ChoisirMode(c, mode, Horloge::aujourdhui());
  Appliquer(c);
}

// --- article suggestions ------------------------------------------------------------------------

void FormDetailFinance::InitListeArticles() {
  // Only the first line of each document of the last 100 days counts. Rows are grouped by article
  // and price, the most frequent first: an article sold three times at 100 and once at 120 gives
  // two rows, the one at 100 first. The test for a NULL type is needed because in SQL NULL <>
  // 'Avoir' is not true, and such rows would be lost.
  ListeArticles->clear();
  // A credit note's lines carry the invoice's prices made negative: they are no price to offer.
  // Only the lines of the companies the user may see: another service's prices stay its own.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Article1, Montant1, COUNT(*) AS Nombre FROM Finance"),
      Filtre(QStringLiteral("DateCreation > ? AND (TypeDocument IS NULL OR TypeDocument <> ?)"),
             {Sql::valeurDate(Horloge::maintenant().addDays(-100)), QStringLiteral("Avoir")})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("Finance.NumSoc"))),
      QStringLiteral("GROUP BY Article1, Montant1 ORDER BY 3 DESC, 1"));
  const QList<QVariantMap> lignes = Sql::lignes(f.sql(), f.valeurs());
  // The count has done its work in the ORDER BY; only the article and the price go on, in the
  // order of the query.
  QList<QPair<QString, QVariant>> paires;
  for (const QVariantMap &l : lignes)
    paires << qMakePair(l.value(QStringLiteral("Article1")).toString(),
                        l.value(QStringLiteral("Montant1")));
  ListeArticles->addItems(ReglesFinance::Suggestions(paires));
}

void FormDetailFinance::RechercherArticle(const QString &texte) {
  // With no suggestion loaded there is nothing to open.
  if (ListeArticles->count() == 0) return;
  QStringList items;
  for (int i = 0; i < ListeArticles->count(); ++i) items << ListeArticles->item(i)->text();
  const int rang = ReglesFinance::RechercherArticle(items, texte);
  // Without a match the list stays as it is, open or closed.
  if (rang < 0) return;
  if (texte.isEmpty())
    SuggestionsArticles->fermer();
  else
    SuggestionsArticles->montrer(Champ(ReglesFinance::Champ("Article", m_ligneListe)), rang);
}

// Receives the row picked in ListeArticles and writes its article and price to line m_ligneListe,
// the one the list was opened for. The writes use setText(), which does not emit textEdited, so
// they do not open the suggestions again.
void FormDetailFinance::ChoisirArticle(int rang) {
  if (m_lectureSeule) return;  // a pick is an edit
  m_modifie = true;
  QListWidgetItem *item = ListeArticles->item(rang);
  // item() gives null for a row outside the list.
  if (!item) return;
  QString article, prix;
  ReglesFinance::LireSuggestion(item->text(), &article, &prix);
  Champ(ReglesFinance::Champ("Article", m_ligneListe))->setText(article);
  Champ(ReglesFinance::Champ("Montant", m_ligneListe))->setText(prix);
  QLineEdit *tva = Champ(ReglesFinance::Champ("TVA", m_ligneListe));
  // A rate already entered is kept; only an empty one takes the default from the settings.
  if (tva->text().isEmpty()) tva->setText(Parametres::Valeur(QStringLiteral("TVA")));
  ListeArticles->hide();
}

// Places a list under a field, in the window's coordinates; a width of 0 means as wide as the
// field. The height is the room left below, kept between 40 and 180: in a window 640 high, a field
// ending at 500 gives 136, at 300 gives 180, at 620 gives 40. On the right, a list 220 wide in a
// window 960 wide starts at 736 at most, which leaves a margin of 4.
void FormDetailFinance::placerSous(QWidget *liste, QWidget *sous, int largeur) {
  const QPoint p = sous->mapTo(this, QPoint(0, sous->height()));
  const int l = largeur > 0 ? largeur : sous->width();
  const int h = qMin(180, qMax(40, height() - p.y() - 4));
  liste->setGeometry(qMin(p.x(), width() - l - 4), p.y(), l, h);
}

// The place is worked out at each opening, since the fields move when the window is resized.
void FormDetailFinance::basculer(QListWidget *liste, QWidget *sous, int largeur) {
  if (liste->isVisible()) {
    liste->hide();
    return;
  }
  placerSous(liste, sous, largeur);
  liste->show();
  liste->raise();
}

// Handles the three watched cases: the focus leaving ListeModes, the mouse on the currency label,
// and the keys and focus of fields. Except for the label, events go on to their widget as usual.
bool FormDetailFinance::eventFilter(QObject *objet, QEvent *e) {
  if (e->type() == QEvent::FocusOut && objet == ListeModes) {
    // A click on one of its own items keeps the list until the item is taken.
    QTimer::singleShot(0, this, [liste = static_cast<QListWidget *>(objet)] {
      if (!liste->hasFocus()) liste->hide();
    });
  }
  if (objet == LabelDevise && e->type() == QEvent::MouseButtonRelease) {
    MenuConvertirPDF_Click();
    // The release has done its work here and does not go on to the label.
    return true;
  }
  // The release comes after the press that changed the text, so the rule reads the new percentage.
  // The event is not consumed and the field still gets it.
  if (objet == Champ(QStringLiteral("Pourcentage")) && e->type() == QEvent::KeyRelease)
    Pourcentage_KeyUp();
  // Finds which line the field belongs to by comparing it with each article field; the button then
  // moves to that line when the focus arrives.
  for (int n = 1; n <= kLignes; ++n) {
    QLineEdit *article = Champ(ReglesFinance::Champ("Article", n));
    if (objet != article) continue;
    if (e->type() == QEvent::FocusIn) {
      m_ligneBouton = n;
      placerBoutonListe();
    }
  }
  return QWidget::eventFilter(objet, e);
}

// Reached by a press on the window's own surface, or one that a child did not take. ListeModes is
// absent because it closes on losing the focus.
void FormDetailFinance::mousePressEvent(QMouseEvent *e) {
  ListeArticles->hide();
  ListeTypeDoc->hide();
  ListeDevises->hide();
  QWidget::mousePressEvent(e);
}

// --- save -------------------------------------------------------------------------------------

void FormDetailFinance::MettreMontantsEnForme() {
  // Called before a save and before a merge, so that both read the amounts in the form the rule
  // gives them.
  ReglesFinance::Champs c = Champs();
  ReglesFinance::MontantsEnForme(c);
  Appliquer(c);
}

// Returns true only when the document was written. The map c goes both ways: Enregistrer() puts in
// it what it stored, and the fields take it over on success only. A refusal or a failure therefore
// leaves what the user typed, apart from the form of the amounts.
bool FormDetailFinance::EnregistrerElement() {
  MettreMontantsEnForme();
  ReglesFinance::Champs c = Champs();
  DocumentFinance::Origine o;
  // A new document belongs to the company the window was opened for; one derived from a stored
  // document, to that document's company.
  o.numSoc = NumSoc();
  o.utilisateur = principale().Utilisateur;
  o.maintenant = Horloge::maintenant();
  // deriver() sets these two for the length of one save and puts them back to 0 right after it.
  o.sourceAcceptee = m_sourceAcceptee;
  o.sourceAnnulee = m_sourceAnnulee;
  // The save asks its questions and gives its notices through these functions, so messages may be
  // open, and events handled, before Enregistrer() returns.
  o.question = Systeme::QuestionParMessage();
  o.annonce = Systeme::AnnonceParMessage();
  // What another user wrote since the window read the document is kept or asked about.
  if (!c.value(QStringLiteral("Num")).trimmed().isEmpty()) o.lue = m_lue;
  // The columns in dispute are shown to the user under the captions that
  // formDetailFinance_libelle() gives.
  o.conflit = BoiteConflit::Question(formDetailFinance_libelle);
  // Only a new document is stopped here for want of a company; one that has a number goes on to
  // the save.
  if (c.value(QStringLiteral("Num")).trimmed().isEmpty() && o.numSoc <= 0) {
    Systeme::AfficherMessage(QStringLiteral("Veuillez sélectionner une société"));
    return false;
  }
  const DocumentFinance::Sauvegarde s = DocumentFinance::Enregistrer(c, o);
  if (s.issue == DocumentFinance::Issue::Refuse) {
    // A refusal that comes without a text ends the save in silence.
    if (!s.message.isEmpty()) Systeme::AfficherMessage(s.message);
    return false;
  }
  if (s.issue == DocumentFinance::Issue::Conflit) {
    // Nothing written: the user's typing stays, or the document shows as it stands now.
    if (s.rouvrir)
      setNum(num());
    else if (!s.message.isEmpty())
      Systeme::AfficherMessage(s.message);
    return false;
  }
  if (s.issue == DocumentFinance::Issue::Echec) {
    // A server outage is told once, whatever saves meet it.
    Systeme::Afficher(Systeme::Avis::Echec(Sql::MessageADire(kFormDetailFinance_echec)));
    return false;
  }
  // The stored document shows what was written: its number, its unique number, its state, its
  // totals and signs as the save worked them out, and its reference.
  Appliquer(c);
  // Written a second time on purpose: if Appliquer(c) changed the paid amount, the payment rule
  // ran after the loop and may have replaced the state that was stored.
  for (const char *nom : {"Num", "NumSoc", "Numero", "Etat"})
    Champ(QString::fromLatin1(nom))->setText(c.value(QString::fromLatin1(nom)));
  // The reference needs the document's number, which for a new document exists only after the
  // writing.
  Champ(QStringLiteral("Ref"))
      ->setText(DocumentFinance::ReferenceInterne(s.numSoc, QString::number(s.num)));
  // The state just written becomes the basis for the next save. With the old one, the window could
  // take its own writing for another user's change.
  m_lue = s.lue;
  MenuImprimerToutesFactures->setEnabled(c.value(QStringLiteral("TypeDocument")) ==
                                         QLatin1String("Facture"));
  marquerEnregistre();
  apresEnregistrement(s.nouveau, s.numSoc);
  // What the writing changed besides this document (an invoice that counts again).
  if (!s.avis.isEmpty()) Systeme::AfficherMessage(s.avis);
  return true;
}

// Refreshes the company card after a save or a deletion, but only when it shows this document's
// company. The follow-up panel is refreshed for a new document only.
void FormDetailFinance::apresEnregistrement(bool nouveau, qint64 numSoc) {
  QWidget *carte = formDetailFinance_carte();
  if (!carte || carte->property("Num").toLongLong() != numSoc) return;
  Ecrans::RafraichirFinanceSociete();
  if (nouveau) Ecrans::RafraichirSuiviSociete();
}

// Saves the document and, when that worked, updates the card and closes the window. On false the
// window stays open; deriver() relies on this to put the former fields back.
bool FormDetailFinance::Valider_Click() {
  // A close asked while a message of the save waits is kept for its end (Editions).
  const Editions::Enregistrement enregistrement(this);
  if (!EnregistrerElement()) return false;
  // A first invoice makes the company a client today; the card saves it and shows its
  // finance panel.
  QWidget *carte = formDetailFinance_carte();
  if (carte && carte->property("Num").toLongLong() == NumSoc()) {
    auto *dateClient = carte->findChild<QLineEdit *>(QStringLiteral("DateClient"));
    const QDate client =
        dateClient ? SaisieFinance::DateClient(Champ(QStringLiteral("TypeDocument"))->text(),
                                               dateClient->text(), Horloge::aujourdhui())
                   : QDate();
    // A valid date implies that dateClient was found, since a card without that field gives an
    // empty QDate above. An invalid date leaves the card alone.
    if (client.isValid()) {
      dateClient->setText(client.toString(QStringLiteral("dd/MM/yyyy")));
      Ecrans::Appeler(carte, "Valider_Click");
      // The card's own save may have unloaded it, so the registry is asked again before the card
      // is searched for its tab button.
      if (carte && formDetailFinance_carte() == carte)
        if (auto *onglet = carte->findChild<BoutonZel *>(QStringLiteral("BoutonFinance")))
          QMetaObject::invokeMethod(onglet, "Click");
    }
  }
  // The dashboard is built again from the new figures when next shown.
  if (Ecrans::EstCharge(QStringLiteral("FormStats")))
    Ecrans::Decharger(QStringLiteral("FormStats"));
  // The unloading has to wait: deriver() still writes members of this window after Valider_Click()
  // returns.
  Ecrans::DechargerPlusTard(kFormDetailFinance_nom, this);
  return true;
}

bool FormDetailFinance::Modifie() const {
  // The addressee box counts its own edits (the program's writes reset its mark).
  return m_modifie || Soc->document()->isModified();
}

// Called after a load and after a save, the two moments when the window and the stored document
// agree.
void FormDetailFinance::marquerEnregistre() {
  m_modifie = false;
  Soc->document()->setModified(false);
}

void FormDetailFinance::Fermer_Click() {
  // A false answer means the window must stay open, for instance when the user goes back to the
  // document.
  if (!Editions::Conclure(this)) return;
  Ecrans::DechargerPlusTard(kFormDetailFinance_nom, this);
}

void FormDetailFinance::closeEvent(QCloseEvent *e) {
  // Only the user's close asks (its frame); the program's unloads never do.
  if (e->spontaneous() && !Editions::Conclure(this)) {
    e->ignore();
    return;
  }
  e->accept();
  // Closing a widget does not delete it by default, so the registry is asked to unload it.
  Ecrans::DechargerPlusTard(kFormDetailFinance_nom, this);
}

// --- derived documents ------------------------------------------------------------------------

bool FormDetailFinance::deriver(const std::function<void()> &changer, qint64 sourceAcceptee,
                                qint64 sourceAnnulee) {
  // What the window showed comes back when nothing could be written.
  const ReglesFinance::Champs avant = Champs();
  // changer() only alters the fields. Whether the save creates or updates a document then depends
  // on Num: empty for a new one, kept for the same one.
  changer();
  // Passed through members because Valider_Click() takes no argument; EnregistrerElement() reads
  // them while building its Origine.
  m_sourceAcceptee = sourceAcceptee;
  m_sourceAnnulee = sourceAnnulee;
  const bool ok = Valider_Click();
  // Put back whatever the outcome, so that a later ordinary save does not name a source document.
  m_sourceAcceptee = 0;
  m_sourceAnnulee = 0;
  if (!ok) {
    // Num is among the restored fields, so after a failed creation the window stands for the
    // source document again.
    Appliquer(avant);
    MenuImprimerToutesFactures->setEnabled(avant.value(QStringLiteral("TypeDocument")) ==
                                           QLatin1String("Facture"));
  }
  return ok;
}

void FormDetailFinance::MenuCreerFacture_Click() {
  const QString type = Champ(QStringLiteral("TypeDocument"))->text();
  // Read at this point because the change below clears Num.
  const qint64 source = num();
  // The source must be stored: it becomes "Accepté" with the writing of the invoice.
  if (source <= 0 || type == QLatin1String("Facture") || type == QLatin1String("Avoir")) return;
  deriver(
      [this] {
        // With Num empty the save treats the fields as a new document, and EnregistrerElement()
        // leaves out m_lue, which describes the source.
        Champ(QStringLiteral("Num"))->clear();
        Champ(QStringLiteral("TypeDocument"))->setText(QStringLiteral("Facture"));
        Champ(QStringLiteral("Etat"))->clear();
        Champ(QStringLiteral("DateCreation"))->setText(formDetailFinance_aujourdhui());
      },
      source);
}

void FormDetailFinance::MenuCreerAvoir_Click() {
  if (Champ(QStringLiteral("TypeDocument"))->text() != QLatin1String("Facture")) return;
  // The invoice must be stored: it is marked cancelled in the same writing as its credit note.
  const qint64 source = num();
  if (source <= 0) {
    Systeme::AfficherMessage(QStringLiteral("Enregistrez d'abord la facture"));
    return;
  }
  // The credit note cancels the invoice in the same writing: asked first, as a cancellation.
  const bool annulee = Champ(QStringLiteral("Etat"))->text() == QStringLiteral("Annulée");
  // An invoice already cancelled can receive another credit note; the question then differs, as it
  // has no cancellation to announce.
  if (!confirmerAnnulation(
          annulee ? QStringLiteral(
                        "Cette facture est déjà annulée. Créer tout de même un autre avoir ?")
                  : QStringLiteral("Confirmez-vous la création de l'avoir de cette facture ? "
                                   "La facture sera annulée.")))
    return;
  // Worked out from the invoice while it is still shown. The lambda holds its own copy and applies
  // it once deriver() has put the invoice's fields aside.
  const ReglesFinance::Champs avoir = ReglesFinance::ChampsAvoir(
      Champs(), Horloge::aujourdhui(), Parametres::Valeur(QStringLiteral("TVA")));
  deriver([this, avoir] { Appliquer(avoir); }, 0, source);
}

bool FormDetailFinance::confirmerAnnulation(const QString &question) {
  // No question the answer to which would be refused.
  if (QString refus; !DocumentFinance::Modifiable(&refus)) {
    Systeme::AfficherMessage(refus);
    return false;
  }
  // Only the value 1 counts as agreement; any other answer gives up the operation.
  return Systeme::AfficherMessage(question, true) == 1;
}

void FormDetailFinance::MenuAnnulerElement_Click() {
  // Limited to stored documents: a new one whose state already reads "Annulée" goes on to the
  // question and the save.
  if (Champ(QStringLiteral("Etat"))->text() == QStringLiteral("Annulée") && num() > 0) {
    Systeme::AfficherMessage(QStringLiteral("Cet élément financier est déjà annulé."));
    return;
  }
  if (!confirmerAnnulation(
          QStringLiteral("Confirmez-vous l'annulation de cet élément financier ?")))
    return;
  // Num is kept, so the same document is updated, and no source is named. If the save fails,
  // deriver() puts the former state back.
  deriver([this] { Champ(QStringLiteral("Etat"))->setText(QStringLiteral("Annulée")); }, 0);
}

void FormDetailFinance::MenuSupprimerFinance_Click() {
  const qint64 n = num();
  // A document that was never stored has nothing to delete.
  if (n <= 0) return;
  // No question the answer to which would be refused.
  if (QString refus; !DocumentFinance::Modifiable(&refus)) {
    Systeme::AfficherMessage(refus);
    return;
  }
  if (Systeme::AfficherMessage(
          QStringLiteral("Confirmez-vous la suppression de cet élément financier ?"), true) != 1)
    return;
  const qint64 societe = NumSoc();
  QString refus, avis;
  // The deletion may give a reason for its refusal; without one the general failure text is used.
  // In both cases the window stays open on the document.
  if (!DocumentFinance::Supprimer(n, &refus, &avis)) {
    Systeme::AfficherMessage(
        refus.isEmpty() ? QStringLiteral("Problème lors de la suppression de l'élément financier")
                        : refus);
    return;
  }
  // Hidden before the refresh and the notice, so that a document that no longer exists does not
  // stay on screen while they run.
  hide();
  apresEnregistrement(false, societe);
  if (!avis.isEmpty()) Systeme::AfficherMessage(avis);
  Ecrans::DechargerPlusTard(kFormDetailFinance_nom, this);
}

// --- the "Plus ..." menu ----------------------------------------------------------------------

void FormDetailFinance::PreparerMenu() {
  // The two lists run in parallel: entry i of one and entry i of the other are the same contact,
  // and EnvoyerPdf() relies on that. They must be cleared and filled together.
  NumContactsEnvoi.clear();
  AdressesEnvoi.clear();
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Num, Email FROM Contacts"),
      Filtre(QStringLiteral("Email <> '' AND NumSoc = ?"), {NumSoc()})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("Contacts.NumSoc"))),
      QStringLiteral("ORDER BY Num"));
  const QList<QVariantMap> contacts = Sql::lignes(f.sql(), f.valeurs());
  for (const QVariantMap &c : contacts) {
    NumContactsEnvoi << c.value(QStringLiteral("Num")).toLongLong();
    AdressesEnvoi << c.value(QStringLiteral("Email")).toString();
  }
  for (QMenu *m : {MenuEnvoyerPJ, MenuEnvoyerPDF, MenuEnvoyerXPS}) {
    // clear() also deletes the actions the submenu owns, and their connections with them, so no
    // entry keeps an index into the former lists.
    m->clear();
    for (int i = 0; i < AdressesEnvoi.size(); ++i) {
      QAction *a = m->addAction(AdressesEnvoi.at(i));
      if (m == MenuEnvoyerXPS) {
        a->setEnabled(false);
        continue;
      }
      // Both submenus send the PDF. The index stays right because the entries and the lists are
      // rebuilt together.
      connect(a, &QAction::triggered, this, [this, i] { EnvoyerPdf(i); });
    }
    if (AdressesEnvoi.isEmpty())
      m->addAction(QStringLiteral("Aucun contact avec une adresse e-mail"))->setEnabled(false);
  }
  const QString type = Champ(QStringLiteral("TypeDocument"))->text();
  // An invoice can be created from a stored document only, and from neither an invoice nor a
  // credit note; MenuCreerFacture_Click() repeats these tests.
  MenuCreerFacture->setEnabled(num() != 0 && type != QLatin1String("Facture") &&
                               type != QLatin1String("Avoir"));
  MenuCreerFacture->setToolTip(!num() ? QStringLiteral("Enregistrez d'abord l'élément financier")
                                      : QString());
  // Also enabled for an invoice not stored yet: MenuCreerAvoir_Click() then tells the user to save
  // it first.
  MenuCreerAvoir->setEnabled(type == QLatin1String("Facture"));
  // The lines above may have enabled these two again.
  if (m_lectureSeule)
    for (QAction *a : {MenuCreerFacture, MenuCreerAvoir}) a->setEnabled(false);
}

void FormDetailFinance::EnvoyerPJ_Click() {
  // The contacts and the type may have changed since the last opening, so the menu is prepared
  // each time before it shows.
  PreparerMenu();
  MenuFacture->popup(EnvoyerPJ->mapToGlobal(QPoint(0, EnvoyerPJ->height())));
}

// --- page, print, PDF, sending ----------------------------------------------------------------

bool FormDetailFinance::genererDocument() {
  // Merges the current fields into the model for the document's type and writes the page file that
  // printing and PDF read next. On false no page was written and the user has already had a
  // message, so callers just return.
  const QString type = Champ(QStringLiteral("TypeDocument"))->text();
  const std::optional<QString> modele = PageFinance::Modele(type);
  if (!modele) {
    // Accepting opens the models, but the document is not produced this time: the user has to ask
    // for it again.
    if (Systeme::AfficherMessage(kFormDetailFinance_sansModele, true) == 1)
      Systeme::OuvrirModeles(QString());
    return false;
  }
  // A line the totals would not count is not printed either.
  if (const QString refus = ReglesFinance::LigneSansArticle(Champs()); !refus.isEmpty()) {
    Systeme::AfficherMessage(refus);
    return false;
  }
  // The merge codes take the unit prices in the form of the other amounts, with their type's
  // sign, and the totals the pass gives them.
  MettreMontantsEnForme();
  // The timer can be up to a second behind the last key, so the totals are computed now, after the
  // amounts have taken their form.
  CalculerTotaux();
  const QString texte =
      PageFinance::Fusionner(*modele, NumSoc(), Fusion::LireControles(Fusion::ControlesDe(this)));
  QString message;
  if (!PageFinance::EcrirePage(texte, &message)) {
    Systeme::AfficherMessage(message);
    return false;
  }
  return true;
}

// True lets the caller go on, and that includes a user who declines to complete the details.
// Either Adresse1 or Detail being filled is enough to skip the question.
bool FormDetailFinance::identiteComplete() {
  if (!Parametres::Valeur(QStringLiteral("Adresse1")).isEmpty() ||
      !Parametres::Valeur(QStringLiteral("Detail")).isEmpty())
    return true;
  if (Systeme::AfficherMessage(
          QStringLiteral("Afin que votre document soit complet, certaines informations "
                         "concernant votre société doivent être renseignées.\r\nSouhaitez-vous "
                         "les saisir maintenant ?"),
          true) != 1)
    return true;
  Ecrans::AfficherParam(0);
  QPointer<QWidget> parametres = Ecrans::SiCharge(QStringLiteral("FormParametres"));
  // With the settings not open there is nothing to wait for, and the print is given up.
  if (!parametres) return false;
  QWidget *focus = nullptr;
  for (const char *nom : {"Adresse1", "RaisonSociale", "Siret"}) {
    auto *e = parametres->findChild<QLineEdit *>(QString::fromLatin1(nom));
    if (e && (focus == nullptr || e->text().isEmpty())) focus = e;
  }
  if (focus) focus->setFocus();
  // The print goes on once the identity is typed and the settings closed: answering "Ok" is
  // asking for the document, not giving it up.
  QPointer<FormDetailFinance> moi(this);
  // A local event loop holds this function here while the user works in the settings. The timer
  // looks every 100 ms and ends the loop when the settings are hidden or gone, or when this window
  // is.
  QEventLoop boucle;
  QTimer regard;
  connect(&regard, &QTimer::timeout, &boucle, [&] {
    if (!parametres || !parametres->isVisible() || !moi) boucle.quit();
  });
  regard.start(100);
  boucle.exec();
  // This window can be deleted while the loop runs. False then tells the caller to return without
  // touching any member.
  return moi != nullptr;
}

// Each step can end the print: the type, the firm's identity, the first save, the page, the
// printing. The save is EnregistrerElement() and not Valider_Click(), which would close the
// window.
void FormDetailFinance::Imprimer_Click() {
  if (Champ(QStringLiteral("TypeDocument"))->text().isEmpty()) {
    Systeme::AfficherMessage(QStringLiteral(
        "Veuillez d'abord saisir les informations relatives à votre élément finacier"));
    return;
  }
  if (!identiteComplete()) return;
  // A document never saved is saved first, so that the print's journal row carries its number.
  if (!num() && !EnregistrerElement()) return;
  if (!genererDocument()) return;
  const Systeme::AvisValeur<ModImpression::Issue> impression =
      ModImpression::ImprimerPage(PageFinance::CheminPage());
  Systeme::Afficher(impression.avis);
  // After a timeout a further message is shown and no journal row is written.
  if (impression.valeur == ModImpression::Issue::DelaiDepasse) {
    Systeme::AfficherMessage(ModImpression::kMessageFichier);
    return;
  }
  DocumentFinance::JournaliserImpression(NumSoc(), num(), Champ(QStringLiteral("Numero"))->text(),
                                         principale().Utilisateur, Horloge::maintenant());
}

// Returns the path of the PDF, or an empty text when a step failed; the user has been told by
// then.
QString FormDetailFinance::ProduirePdf() {
  if (!genererDocument()) return {};
  QString ref = Champ(QStringLiteral("Ref"))->text();
  // A document never saved has no reference yet: for company 42 the file is named from
  // "42-nouveau".
  if (ref.isEmpty()) ref = QString::number(NumSoc()) + QStringLiteral("-nouveau");
  const QString pdf = PageFinance::FichierPdf(ref);
  if (!PageFinance::EcrirePdf(PageFinance::CheminPage(), pdf)) {
    Systeme::AfficherMessage(QStringLiteral("Le document PDF n'a pas pu être créé"));
    return {};
  }
  return pdf;
}

// Unlike printing, this does not save a new document first. It is also reached by a click on the
// currency label.
void FormDetailFinance::MenuConvertirPDF_Click() {
  if (Champ(QStringLiteral("TypeDocument"))->text().isEmpty()) {
    Systeme::AfficherMessage(QStringLiteral(
        "Veuillez d'abord saisir les informations relatives à votre élément finacier"));
    return;
  }
  // The PDF carries the firm's identity as the print does: asked for the same way.
  if (!identiteComplete()) return;
  const QString pdf = ProduirePdf();
  if (pdf.isEmpty()) return;
  // Made in the private temporary folder: kept where the user chooses when nothing opens it.
  if (formDetailFinance_visionneuse())
    formDetailFinance_visionneuse()(pdf);
  else
    Remise::RemettreFichier(pdf, Remise::Programme::Bureau, Remise::SiRienNeLOuvre::ProposerCopie);
}

void FormDetailFinance::EnvoyerPdf(int index) {
  if (index < 0 || index >= AdressesEnvoi.size()) return;
  // The address and the contact are taken before anything else runs, because PreparerMenu()
  // refills both lists.
  const QString destinataire = AdressesEnvoi.at(index);
  const qint64 contact = NumContactsEnvoi.value(index);
  const QString pdf = ProduirePdf();
  if (pdf.isEmpty()) return;
  // The composer prepared for a new message, filed under the document's company, with the PDF
  // in its attachment folder.
  QPointer<QWidget> composeur = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
  if (!composeur) return;
  Ecrans::ComposerNouveau();
  // Tested again because the call above runs the composer's own code; the QPointer turns null if
  // the composer was deleted meanwhile.
  if (!composeur) return;
  composeur->setProperty("NumSoc", NumSoc());
  composeur->setProperty("NumContact", contact);
  const QString dossier = Plateforme::DossierTemp() + QStringLiteral("/PjMail");
  QDir().mkpath(dossier);
  const QString cible = Plateforme::CheminDansDossier(
      dossier, PageFinance::NomPieceJointe(Champ(QStringLiteral("TypeDocument"))->text(),
                                           DocumentFinance::RaisonSociale(NumSoc()),
                                           Champ(QStringLiteral("Ref"))->text()));
  // QFile::copy() does not overwrite, so a file left under the same name would make the copy fail.
  QFile::remove(cible);
  if (!QFile::copy(pdf, cible)) {
    Systeme::LogError(QStringLiteral("FormDetailFinance - EnvoyerPdf"), 0,
                      QStringLiteral("Pièce jointe non copiée : ") + cible);
    Systeme::AfficherMessage(QStringLiteral("Le document PDF n'a pas pu être joint au message"));
    return;
  }
  // Set only once the attachment is in place, so a failed copy leaves no addressee filled in. The
  // refresh comes last, when the folder already holds the file.
  composeur->setProperty("Destinataire", destinataire);
  Ecrans::Appeler(composeur, "File1_Refresh");
}

// --- printing all invoices
// ------------------------------------------------------------------------

void FormDetailFinance::MenuImprimerToutesFactures_Click() {
  // The progress dialog lets events run during the loop, so the menu entry could be chosen again
  // before the first run ends.
  if (m_impressionEnCours) return;
  // The run shows each invoice in this window: the document being edited is settled first.
  if (!Editions::Conclure(this)) return;
  auto demander = [this](const QString &invite) {
    const QString propose = formDetailFinance_aujourdhui();
    if (formDetailFinance_saisie()) return formDetailFinance_saisie()(invite, propose);
    return Dialogues::SaisirTexte(this, QStringLiteral("Imprimer toutes les factures"), invite,
                                  propose);
  };
  const QString debut = demander(QStringLiteral("Date de début"));
  // An empty answer gives up the run without a message, here and for the end date.
  if (debut.isEmpty()) return;
  const QString fin = demander(QStringLiteral("Date de fin"));
  if (fin.isEmpty()) return;
  const QDate jourDebut = Systeme::LireTexteDate(debut).date();
  const QDate jourFin = Systeme::LireTexteDate(fin).date();
  // Both tests must pass for each date: the text has to look like a date, and it has to be read as
  // a valid day.
  if (!TraitementChaines::EstDate(debut) || !TraitementChaines::EstDate(fin) ||
      !jourDebut.isValid() || !jourFin.isValid()) {
    Systeme::AfficherMessage(QStringLiteral("Date saisie incorrecte"));
    return;
  }
  // Read once and used for every invoice of the run.
  const std::optional<QString> modele = PageFinance::ModeleFacture();
  bool ok = false;
  const QList<qint64> factures = DocumentFinance::FacturesEntre(jourDebut, jourFin, &ok);
  // ok tells a failed query apart from a period without invoices, which has its own message below.
  if (!modele || !ok) {
    Systeme::AfficherMessage(kFormDetailFinance_echecToutes);
    return;
  }
  if (factures.isEmpty()) {
    Systeme::AfficherMessage(QStringLiteral("Pas de facture entre ces deux dates"));
    return;
  }
  m_impressionEnCours = true;
  // Stopped because a tick during the loop could rewrite fields while an invoice is being shown;
  // the loop computes the totals itself.
  Timer2->stop();
  QProgressDialog progression(QStringLiteral("Impression des factures..."),
                              QStringLiteral("Annuler"), 0, int(factures.size()), this);
  progression.setObjectName(QStringLiteral("ProgressionFactures"));
  progression.setWindowTitle(QStringLiteral("Imprimer toutes les factures"));
  progression.setWindowModality(Qt::WindowModal);
  // By default QProgressDialog waits before it appears; with 0 it shows at once.
  progression.setMinimumDuration(0);
  progression.setValue(0);
  QPointer<FormDetailFinance> moi(this);
  bool echec = false;
  for (int i = 0; i < factures.size(); ++i) {
    // Cancelling takes effect between two invoices: those already sent to the printer stay
    // printed, and no failure is reported.
    if (progression.wasCanceled()) break;
    progression.setLabelText(QStringLiteral("Facture %1 sur %2").arg(i + 1).arg(factures.size()));
    // Each invoice is shown by the window, totals passed, with its own company's addressee.
    Vider();
    const DocumentFinance::Chargement d =
        DocumentFinance::Charger(factures.at(i), Horloge::aujourdhui());
    // An invoice that cannot be read, or has no addressee, ends the run; the ones before it are
    // already printed.
    if (!d.trouve || d.champs.value(QStringLiteral("Soc")).isEmpty()) {
      echec = true;
      break;
    }
    afficherCharge(d.champs);
    // Must come before the merge, which reads the controls as they stand in the window.
    CalculerTotaux();
    QString message;
    const QString texte =
        PageFinance::Fusionner(*modele, d.numSoc, Fusion::LireControles(Fusion::ControlesDe(this)));
    if (!PageFinance::EcrirePage(texte, &message)) {
      echec = true;
      break;
    }
    std::unique_ptr<QPrinter> imprimante =
        formDetailFinance_imprimante() ? formDetailFinance_imprimante()(i)
                                       : std::make_unique<QPrinter>(QPrinter::HighResolution);
    // No printer counts as a failure, like a page that could not be printed.
    if (!imprimante || !PageFinance::ImprimerSur(PageFinance::CheminPage(), imprimante.get())) {
      echec = true;
      break;
    }
    if (!moi) return;
    // Counts the invoices done: with 3 of them the values are 1, 2 and 3, and on reaching the
    // maximum the dialog resets itself.
    progression.setValue(i + 1);
  }
  // Needed when the loop stopped early, as the dialog would then still be on screen.
  progression.reset();
  m_impressionEnCours = false;
  Timer2->start();
  // Told once, after the dialog is gone and the timer runs again, whichever invoice failed.
  if (echec) Systeme::AfficherMessage(kFormDetailFinance_echecToutes);
}
