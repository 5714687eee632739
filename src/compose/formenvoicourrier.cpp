/*
 * Merges a chosen letter template for the record on the company card, then prints it, opens it in
 * a word processor or stores it with the company's documents. Selecting a row runs the merge and
 * keeps the company and contact numbers it was made for. Showing or activating the window, and
 * starting an action, compares those numbers with the card's and merges again or empties the page
 * when they differ. The actions share one path: the editor's text is read through a callback,
 * written to the print page, and the page's path goes to the action's continuation.
 */
#include "compose/formenvoicourrier.h"

#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/remise.h"
#include "compose/barreformat.h"
#include "compose/formnewmodeles.h"
#include "data/droits.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/commandesediteur.h"
#include "documents/editeurhtml.h"
#include "documents/fusion.h"
#include "documents/impression.h"
#include "documents/modeles.h"
#include "ui/controles.h"

namespace {

const QString kMessageImpressionCourrier =
    QStringLiteral("Le fichier d'impression est en cours d'utilisation");
const QString kMessageDroits =
    QStringLiteral("Vous n'avez pas les habilitations suffisantes pour accéder à cette fonction");
const QString kMessageParticulier = QStringLiteral(
    "Ce modèle présente un élément financier (devis, facture) : il ne peut pas être "
    "adressé à un particulier. Veuillez choisir un modèle de courrier.");

// A value of the company screen (its property, else its card's field of that name).
QString valeurFiche(const QString &nom) {
  // A card that is not loaded gives an empty text, which nombreFiche turns into 0.
  QWidget *fiche = Ecrans::SiCharge(QStringLiteral("FormProspect"));
  if (!fiche) return QString();
  const QVariant p = fiche->property(nom.toLatin1().constData());
  if (p.isValid()) return p.toString();
  QVariant partie;
  // Reached for a name that is no property of the card: its fields come back as a list under
  // "Controles", and the first one of that name gives its text.
  if (!Ecrans::Appeler(fiche, "PartieFusion", {}, &partie)) return QString();
  for (const Fusion::Controle &c :
       Fusion::LireControles(partie.toMap().value(QStringLiteral("Controles"))))
    if (c.nom == nom) return c.texte;
  return QString();
}

// Reads the value as a decimal number and rounds it, so "12" and "12.0" both give 12. Empty or
// non-numeric text gives 0, which ConvertirPDF_Click takes as no company.
qint32 nombreFiche(const QString &nom) {
  return qint32(qRound(valeurFiche(nom).trimmed().toDouble()));
}

// Whether the letter goes to a private person: the card's company, or its chosen contact's, is
// a candidate's own record.
bool particulierSurFiche() {
  bool ok = false;
  // The parentheses hold the two halves of the OR together when the visibility condition is joined
  // to them. The subquery finds the company of the chosen contact, which may be another than the
  // card's.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT RaisonSociale, Categorie FROM Societes"),
      Filtre(QStringLiteral("(Num = ? OR Num = (SELECT NumSoc FROM Contacts WHERE Num = ?))"),
             {nombreFiche(QStringLiteral("Num")), nombreFiche(QStringLiteral("NumContact"))})
          .et(Visibilite::Societes(QString())));
  const QList<QVariantMap> lignes = Sql::lignes(f.sql(), f.valeurs(), &ok);
  // One matching row is enough. The name is compared by its beginning and with its case:
  // "PARTICULIER 12" matches, "Particulier 12" does not. The category must be exactly "CANDIDATS".
  for (const QVariantMap &s : lignes)
    if (s.value(QStringLiteral("RaisonSociale"))
            .toString()
            .startsWith(QLatin1String("PARTICULIER")) ||
        s.value(QStringLiteral("Categorie")).toString() == QLatin1String("CANDIDATS"))
      return true;
  return false;
}

QPushButton *actionCourrier(QWidget *parent, const char *nom, const QString &texte) {
  auto *b = new QPushButton(texte, parent);
  b->setObjectName(QLatin1String(nom));
  b->setCursor(Qt::PointingHandCursor);
  b->setMinimumHeight(28);
  return b;
}

}  // namespace

// The static is built at the first call and shared by all the windows, so a function assigned
// through the returned reference stays in place until another is assigned.
std::function<bool(const QString &)> &FormEnvoiCourrier::ouvrirWord() {
  static std::function<bool(const QString &)> f = [](const QString &chemin) {
    return Remise::RemettreFichier(chemin, Remise::Programme::Traitement).ouvert;
  };
  return f;
}

// construire comes first: it creates HTMLED and ListeModeles, which are null until then and which
// the last two calls use.
FormEnvoiCourrier::FormEnvoiCourrier(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormEnvoiCourrier"));
  setWindowTitle(QStringLiteral("Envoi de courrier"));
  construire();
  resize(1250, 700);
  HTMLED->Charger(QStringLiteral("<html></html>"));
  InitListeModeles();
}

FormEnvoiCourrier::~FormEnvoiCourrier() = default;

void FormEnvoiCourrier::construire() {
  auto *tout = new QHBoxLayout(this);
  tout->setContentsMargins(8, 8, 8, 8);
  tout->setSpacing(8);

  auto *gauche = new QWidget(this);
  gauche->setFixedWidth(260);
  auto *vg = new QVBoxLayout(gauche);
  vg->setContentsMargins(0, 0, 0, 0);
  auto *cadreListe = new CadreBleu(QStringLiteral("Modèles de courriers"), gauche);
  cadreListe->setObjectName(QStringLiteral("NouveauCadre1"));
  auto *vl = new QVBoxLayout(cadreListe);
  vl->setContentsMargins(12, 34, 12, 10);
  ListeModeles = new QListWidget(cadreListe);
  ListeModeles->setObjectName(QStringLiteral("ListeModeles"));
  vl->addWidget(ListeModeles);
  // A template is merged when the user picks it: the focus alone (which makes the first row
  // current) chooses nothing.
  connect(ListeModeles, &QListWidget::itemSelectionChanged, this, [this] { ListeModeles_Click(); });
  vg->addWidget(cadreListe, 3);

  auto *cadreAction = new CadreBleu(QStringLiteral("Action"), gauche);
  cadreAction->setObjectName(QStringLiteral("NouveauCadre2"));
  auto *va = new QVBoxLayout(cadreAction);
  va->setContentsMargins(12, 34, 12, 10);
  va->setSpacing(2);
  auto ajouter = [&](QPushButton *b, const QString &aide) {
    va->addWidget(b);
    auto *l = new QLabel(aide, cadreAction);
    l->setStyleSheet(QStringLiteral("QLabel { color: #808080; }"));
    l->setWordWrap(true);
    va->addWidget(l);
    va->addSpacing(8);
  };
  Imprimer = actionCourrier(cadreAction, "Imprimer", QStringLiteral("Imprimer"));
  Envoyer =
      actionCourrier(cadreAction, "Envoyer", QStringLiteral("Ouvrir dans le traitement de texte"));
  ConvertirPDF = actionCourrier(cadreAction, "ConvertirPDF", QStringLiteral("Associer en PJ"));
  ajouter(Imprimer, QStringLiteral("Impression locale avec aperçu"));
  ajouter(Envoyer, QStringLiteral("Modifier dans votre traitement de texte"));
  ajouter(ConvertirPDF, QStringLiteral("Enregistre le document."));
  va->addStretch();
  connect(Imprimer, &QPushButton::clicked, this, &FormEnvoiCourrier::Imprimer_Click);
  connect(Envoyer, &QPushButton::clicked, this, &FormEnvoiCourrier::Envoyer_Click);
  connect(ConvertirPDF, &QPushButton::clicked, this, &FormEnvoiCourrier::ConvertirPDF_Click);
  vg->addWidget(cadreAction, 2);
  tout->addWidget(gauche);

  auto *droite = new QWidget(this);
  auto *vd = new QVBoxLayout(droite);
  vd->setContentsMargins(0, 0, 0, 0);
  auto *outils = new CadreBleu(droite);
  outils->setObjectName(QStringLiteral("CadreBleu1"));
  auto *h = new QHBoxLayout(outils);
  h->setContentsMargins(12, 8, 12, 8);
  h->setSpacing(1);
  // The order of the numbers is the order on screen. Each number chooses the button BarreFormat
  // builds, keys it in MEF and is what MEF_Click receives, so it is captured by value.
  for (const int i : {2, 4, 5, 6, 7, 8, 9, 10, 15, 31, 32, 12, 16, 13}) {
    QToolButton *b = BarreFormat::Bouton(outils, i);
    MEF.insert(i, b);
    connect(b, &QToolButton::clicked, this, [this, i] { MEF_Click(i); });
    h->addWidget(b);
  }
  h->addSpacing(12);
  auto *lib = new QLabel(QStringLiteral("Modèle"), outils);
  lib->setStyleSheet(QStringLiteral("QLabel { color: #3355AA; font-weight: bold; }"));
  Text1 = new QLineEdit(outils);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setReadOnly(true);
  h->addWidget(lib);
  h->addWidget(Text1, 1);
  vd->addWidget(outils);

  auto *blanc = new CadreBlanc(droite);
  blanc->setObjectName(QStringLiteral("CadreBlanc1"));
  auto *hb = new QHBoxLayout(blanc);
  hb->setContentsMargins(9, 9, 9, 9);
  HTMLED = new EditeurHtml(QStringLiteral("FormEnvoiCourrier"), blanc);
  HTMLED->setMaximumWidth(800);  // the letter stays centred under the toolbar
  hb->addStretch();
  hb->addWidget(HTMLED, 100);
  hb->addStretch();
  vd->addWidget(blanc, 1);
  tout->addWidget(droite, 1);
}

bool FormEnvoiCourrier::event(QEvent *e) {
  // Brought back (shown again after its closing, or activated) for the record the card shows
  // now: the candidate's letter after a company contact's is the candidate's.
  if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate) Actualiser();
  return QWidget::event(e);
}

// Does nothing while the card still shows the pair stored by the last merge, so that merely
// activating the window does not overwrite what the user typed in the letter. Merged for company
// 12 and contact 3 with the card now on 12 and 0, the template is merged again and 12 and 0 are
// stored.
void FormEnvoiCourrier::Actualiser() {
  if (!m_fusionne) return;
  if (nombreFiche(QStringLiteral("Num")) == m_socFusion &&
      nombreFiche(QStringLiteral("NumContact")) == m_contactFusion)
    return;
  // A template refused for the new record returns before the pair is stored, so the test after
  // this call still finds the old numbers and empties the page.
  if (modeleChoisi()) ListeModeles_Click();
  // Nothing merged for the card's record (no template chosen, or refused for it): no letter
  // of the earlier one stays to be printed in its name.
  if (m_fusionne && (nombreFiche(QStringLiteral("Num")) != m_socFusion ||
                     nombreFiche(QStringLiteral("NumContact")) != m_contactFusion))
    vider();
}

// Goes back to the state before the first merge. With m_fusionne false, Actualiser leaves the
// empty page alone until a template is merged again.
void FormEnvoiCourrier::vider() {
  m_fusionne = false;
  m_socFusion = m_contactFusion = 0;
  Text1->clear();
  HTMLED->Charger(QStringLiteral("<html></html>"));
}

// True from the start of PreparerImpression until its continuation has returned, or while the
// editor is busy by itself.
bool FormEnvoiCourrier::occupe() const {
  return m_attente > 0 || HTMLED->occupe();
}

void FormEnvoiCourrier::InitListeModeles() {
  // Clearing and refilling the list must not reach ListeModeles_Click through
  // itemSelectionChanged.
  const QSignalBlocker b(ListeModeles);
  ListeModeles->clear();
  ListeModeles->addItems(Modeles::NomsDocuments());
}

QListWidgetItem *FormEnvoiCourrier::modeleChoisi() const {
  const QList<QListWidgetItem *> choisis = ListeModeles->selectedItems();
  return choisis.isEmpty() ? nullptr : choisis.first();
}

// Gives an empty name when no row is selected. It does not fall back on the first row as NomModele
// does, so the merge is not told of a template nobody chose.
QVariantMap FormEnvoiCourrier::PartieFusion() const {
  const QListWidgetItem *i = modeleChoisi();
  return {{QStringLiteral("NomModele"), i ? i->text() : QString()}};
}

// The comparison ignores case. Making the row current also selects it, which starts the merge
// through itemSelectionChanged. An unknown name, or the row already selected, changes no selection
// and merges nothing.
void FormEnvoiCourrier::SelectModele(const QString &nom) {
  for (int i = 0; i < ListeModeles->count(); ++i)
    if (ListeModeles->item(i)->text().compare(nom, Qt::CaseInsensitive) == 0) {
      ListeModeles->setCurrentRow(i);
      return;
    }
}

QString FormEnvoiCourrier::NomModele() const {
  if (const QListWidgetItem *i = modeleChoisi()) return i->text();
  return ListeModeles->count() > 0 ? ListeModeles->item(0)->text() : QString();
}

// Runs at every change of selection, also when the selection is cleared: there is then no chosen
// item and the letter shown stays as it is.
void FormEnvoiCourrier::ListeModeles_Click() {
  const QListWidgetItem *i = modeleChoisi();
  if (!i) return;
  // A template gone from the table gives an empty letter.
  const std::optional<Modeles::Modele> m = Modeles::Lire(i->text());
  const QString contenu = m ? m->contenu : QString();
  // A quote or an invoice is no letter to a private person (a candidate): refused at once,
  // rather than a finance document asked for him or its codes left empty.
  if (ModeleFinancier(contenu) && particulierSurFiche()) {
    {
      // Unselects without calling this method again. The inner block ends the blocking before the
      // message opens, so a row picked afterwards is merged as usual.
      const QSignalBlocker b(ListeModeles);
      ListeModeles->clearSelection();
    }
    Systeme::AfficherMessage(kMessageParticulier);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Text1->setText(i->text());
  // Read once, then used both for the merge and for the stored pair. Should the card change in
  // between, the pair still tells whom the letter is for, and the next Actualiser sees the
  // difference.
  const qint32 soc = nombreFiche(QStringLiteral("Num"));
  const qint32 contact = nombreFiche(QStringLiteral("NumContact"));
  Fusion::Contexte contexte = Fusion::ContexteEcrans(
      soc, contact, 0, Systeme::QuestionParMessage(), Systeme::AnnonceParMessage());
  // A letter never shows a code as typed.
  contexte.viderCodesRestants = true;
  HTMLED->Charger(TraitementChaines::RemplacerTout(contenu, contexte));
  m_fusionne = true;
  m_socFusion = soc;
  m_contactFusion = contact;
  QApplication::restoreOverrideCursor();
}

bool FormEnvoiCourrier::ModeleFinancier(const QString &contenu) {
  // What makes the merge look for a finance document.
  return contenu.contains(QLatin1String("TotalHT")) || contenu.contains(QLatin1String("TotalTTC"));
}

void FormEnvoiCourrier::PreparerImpression(std::function<void(const QString &)> suite) {
  // The page is the letter of the record the action is recorded on.
  Actualiser();
  // Raised before the read and lowered on both ways out of the callback, so that occupe does not
  // report the window free too early.
  ++m_attente;
  // The text may arrive after the window is gone. The weak pointer is then null and the action is
  // dropped without running its continuation, which may use the window.
  QPointer<FormEnvoiCourrier> moi(this);
  HTMLED->Lire([moi, suite](const QString &html) {
    if (!moi) return;
    if (!ModImpression::EcrirePage(html + QStringLiteral("     "))) {
      --moi->m_attente;
      Systeme::AfficherMessage(kMessageImpressionCourrier);
      return;  // never an older page in its place
    }
    suite(ModImpression::CheminPage());
    // The pointer is tested again because the continuation can show dialogs, during which the
    // window may be destroyed.
    if (moi) --moi->m_attente;
  });
}

// Records an event only for the outcome Imprime. A timeout shows its message first, then leaves
// like the other outcomes without writing anything.
void FormEnvoiCourrier::Imprimer_Click() {
  PreparerImpression([this](const QString &chemin) {
    const Systeme::AvisValeur<ModImpression::Issue> impression =
        ModImpression::ImprimerPage(chemin);
    Systeme::Afficher(impression.avis);
    const ModImpression::Issue issue = impression.valeur;
    if (issue == ModImpression::Issue::DelaiDepasse)
      Systeme::AfficherMessage(ModImpression::kMessageFichier);
    if (issue != ModImpression::Issue::Imprime) return;
    // The print is recorded as an event of the company on the card.
    QString destinataire = valeurFiche(QStringLiteral("NomContact"));
    // The contact's name comes first; the company's name stands in when the card shows no contact.
    if (destinataire.isEmpty()) destinataire = valeurFiche(QStringLiteral("RaisonSociale"));
    QWidget *fiche = Ecrans::Obtenir(QStringLiteral("FormProspect"));
    if (!fiche) return;
    // The text is put in the card's own entry before its validation is called, since the call
    // itself carries no text. It has two lines: the addressee, then the template's name.
    fiche->setProperty("TexteSaisi", QStringLiteral("Impression courrier postal à ") +
                                         destinataire + QStringLiteral("\r\nModèle : ") +
                                         NomModele());
    Ecrans::Appeler(fiche, "ValiderSaisie_Click");
  });
}

void FormEnvoiCourrier::Envoyer_Click() {
  PreparerImpression([](const QString &chemin) {
    // The word processor reads the page seconds later, after the next print may have
    // rewritten the shared one: it gets a copy of its own, left in the temporary folder.
    const QString dossier = Plateforme::DossierTemp() + QStringLiteral("/courrier-word");
    QDir().mkpath(dossier);
    // The milliseconds in the name keep two copies made within the same second apart.
    const QString copie = Plateforme::CheminDansDossier(
        dossier, QStringLiteral("Courrier-") +
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) +
                     QStringLiteral(".html"));
    // QFile::copy does not overwrite an existing file: a leftover of the same name would make the
    // copy fail.
    QFile::remove(copie);
    if (!QFile::copy(chemin, copie)) {
      Systeme::AfficherMessage(kMessageImpressionCourrier);
      return;
    }
    ouvrirWord()(copie);
  });
}

// Stores the page as it is, in HTML. For the template "Relance", the name built is
// "PJ-Relance.html" before cleaning, and the closing message shows "PJ-Relance".
void FormEnvoiCourrier::ConvertirPDF_Click() {
  // Taken before the read, so that the document bears the name of the template chosen at the click
  // even if the selection changes before the text arrives.
  const QString modele = NomModele();
  PreparerImpression([modele](const QString &chemin) {
    const QString nomAffiche = QStringLiteral("PJ-") + modele;
    const QString nom = Plateforme::NettoyerNomFichier(nomAffiche + QStringLiteral(".html"));
    const qint32 numSoc = nombreFiche(QStringLiteral("Num"));
    bool ok = false;
    // Without a company on the card nothing is copied, ok stays false and the user gets the
    // failure message.
    if (numSoc > 0) {
      // The page under the attachment's name, then into the company's documents.
      const QString dossierTemp = Plateforme::DossierTemp() + QStringLiteral("/courrier-pj");
      QDir().mkpath(dossierTemp);
      const QString copie = Plateforme::CheminDansDossier(dossierTemp, nom);
      QFile::remove(copie);
      if (QFile::copy(chemin, copie)) {
        // The two ways of storing report success differently: a number of 0 or more from the base,
        // or a folder that could be created and a copy whose returned path is not empty.
        if (ModFicODBC::EstModeMySQL()) {
          ok = Systeme::AfficherValeur(ModFicODBC::AjoutFicODBC(numSoc, copie, true)) >= 0;
        } else {
          const QString dossier = PiecesJointes::DossierSociete(numSoc);
          ok = PiecesJointes::CreerDossier(dossier) &&
               !PiecesJointes::CopierDansDossier(copie, dossier).isEmpty();
        }
        // The renamed copy only serves the transfer, so it goes whether the storing succeeded or
        // not.
        QFile::remove(copie);
      }
    }
    Systeme::AfficherMessage(
        ok ? QStringLiteral("Sauvegarde du fichier effectuée sous le nom de ") + nomAffiche +
                 QStringLiteral(" dans le dossier des documents joints")
           : QStringLiteral("Problème lors de la sauvegarde de ce fichier"));
  });
}

// Appliquer takes the formatting buttons and returns true for them. What remains here is button
// 13, which opens the template editor and needs right 8.
void FormEnvoiCourrier::MEF_Click(int index) {
  if (BarreFormat::Appliquer(HTMLED, index)) return;
  switch (index) {
    case 13: {
      if (!Fonctionnel::Droit(8)) {
        Systeme::AfficherMessage(kMessageDroits);
        return;
      }
      // Text1 holds the name of the last template merged, which may differ from the row selected
      // now.
      const QString nom = Text1->text();
      Systeme::OuvrirModeles(QString());
      // Lets the events queued by the opening run before the editor is looked up and filled.
      QApplication::processEvents();
      if (auto *editeur = Ecrans::Ecran<FormNewModeles>(QStringLiteral("FormNewModeles"))) {
        editeur->SelectionnerModele(nom);
        editeur->setModele(nom);
        editeur->AfficherModele();
      }
      // Unloaded later rather than deleted here, because this method is still running on the
      // window.
      Ecrans::DechargerPlusTard(QStringLiteral("FormEnvoiCourrier"), this);
      break;
    }
    default:
      break;
  }
}
