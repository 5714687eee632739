// The company screen's menu commands on companies (categories, contacting, deletion, the
// candidate and job-offer shortcuts, the company file), the predefined filters, and the list's
// refresh, export, print and count per category. Their rules live in commandessocietes.h,
// filtrespredefinis.h and suppressionsocietes.h.
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>

#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/ecranscomposeur.h"
#include "common/ecransfiches.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/categoriessocietes.h"
#include "companies/commandessocietes.h"
#include "companies/fichesociete.h"
#include "companies/filtrespredefinis.h"
#include "companies/formsocietes.h"
#include "companies/reglessocietes.h"
#include "companies/suppressionsocietes.h"
#include "data/droits.h"
#include "data/exportcsv.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "ui/controles.h"

namespace {

using namespace CommandesSocietes;

// Busy pointer for the length of a command.
struct Sablier {
  Sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Sablier() { QApplication::restoreOverrideCursor(); }
};

// Reports the left clicks of a label (the count label has no click of its own).
class ClicEtiquette : public QObject {
 public:
  ClicEtiquette(QObject *parent, std::function<void()> action)
      : QObject(parent), m_action(std::move(action)) {}

 protected:
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
      m_action();
    return QObject::eventFilter(o, e);
  }

 private:
  std::function<void()> m_action;
};

QString parametre(const char *nom) {
  return Parametres::Valeur(QString::fromLatin1(nom));
}

void dechargerCommandes(const QString &nom) {
  if (Ecrans::EstCharge(nom)) Ecrans::Decharger(nom);
}

// A named value of another screen (a property; the screen reads it when it is its own).
void ecrire(QWidget *ecran, const char *nom, const QVariant &valeur) {
  if (ecran) ecran->setProperty(nom, valeur);
}

void focaliser(QWidget *ecran, const char *nom) {
  if (!ecran) return;
  if (auto *w = ecran->findChild<QWidget *>(QString::fromLatin1(nom))) w->setFocus();
}

// The campaign screen in front, starting a campaign of `type` ("TypeMail", "TypePhone",
// "TypeAdr") on the companies of `selection`.
void campagne(const QString &selection, const char *type) {
  // The recipients are set before the screen is made, which reads them; refused (right 6),
  // nothing is left changed.
  const Filtre avant = principale().FiltreCourant;
  principale().FiltreCourant = FiltreSelection(selection);
  QWidget *m = Ecrans::Devant(QStringLiteral("FormMailing"));
  if (!m) {
    principale().FiltreCourant = avant;
    return;
  }
  if (!Ecrans::Appeler(m, type)) m->setProperty("TypeCampagne", QString::fromLatin1(type));
  principale().EcranEnCours = QStringLiteral("2");
}

}  // namespace

void FormProspect::brancherCommandes() {
  connect(MenuModifier, &QAction::triggered, this, &FormProspect::MenuModifier_Click);
  connect(MenuSupprimer, &QAction::triggered, this, &FormProspect::MenuSupprimer_Click);
  // The category items are made as categories appear: their index in MenuCatItem names them.
  connect(MenuCategorieSoc, &QMenu::triggered, this, [this](QAction *a) {
    const int i = int(MenuCatItem.indexOf(a));
    if (i >= 0) MenuCatItem_Click(i);
  });
  connect(MenuNewCat, &QAction::triggered, this, &FormProspect::MenuNewCat_Click);
  connect(MenuProspectMail, &QAction::triggered, this, &FormProspect::MenuProspectMail_Click);
  connect(MenuProspectTel, &QAction::triggered, this, &FormProspect::MenuProspectTel_Click);
  connect(MenuContactFAX, &QAction::triggered, this, &FormProspect::MenuContactFAX_Click);
  connect(MenuContactCourrier, &QAction::triggered, this, &FormProspect::MenuContactCourrier_Click);
  connect(MenuOuvrirZel, &QAction::triggered, this, &FormProspect::MenuOuvrirZel_Click);
  connect(MenuSocCreerAO, &QAction::triggered, this, &FormProspect::MenuSocCreerAO_Click);
  connect(MenuImprimerProspect, &QAction::triggered, this,
          &FormProspect::MenuImprimerProspect_Click);
  for (int i = 0; i < FiltresPredefinis::NbEntrees; ++i)
    if (!FiltresPredefinis::EstSeparateur(i))
      connect(MenuFiltre[size_t(i)], &QAction::triggered, this, [this, i] { MenuFiltre_Click(i); });
  connect(Image3, &ImageProspect::Click, this, &FormProspect::Image3_Click);
  connect(Image14, &ImageProspect::Click, this, &FormProspect::Image14_Click);
  connect(Image20, &ImageProspect::Click, this, &FormProspect::Image20_Click);
  NbContacts->setCursor(Qt::PointingHandCursor);
  NbContacts->setToolTip(QStringLiteral("Nombre de sociétés par catégorie"));
  NbContacts->installEventFilter(new ClicEtiquette(NbContacts, [this] { NbContacts_Click(); }));
}

// The card shows the category the companies `changees` were given when its own is one of them
// (so that a later save of the card never writes the old one back).
void FormProspect::categorieSurFiche(const QList<qint64> &changees, const QString &categorie) {
  if (m_num == 0 || !changees.contains(m_num)) return;
  m_fiche.insert(QStringLiteral("Categorie"), categorie);
  m_ficheLue.insert(QStringLiteral("Categorie"), categorie);
  Carte->ValeurEcrite(QStringLiteral("Categorie"), categorie);
}

void FormProspect::oublierSociete() {
  m_num = 0;
  m_fiche.clear();
  m_ficheLue.clear();
  m_ficheModifiee = false;
  Identite->clear();
  CadreBleu1->setText(QString());
  Carte->Vider();
}

// --- editing and categories ---------------------------------------------------------------

void FormProspect::MenuModifier_Click() {
  CadreBleu1->setVisible(true);
}

void FormProspect::MenuCatItem_Click(int index) {
  if (index < 0 || index >= MenuCatItem.size() || !MenuCatItem.at(index)->isVisible()) return;
  if (!Fonctionnel::Droit(0)) {
    Systeme::AfficherMessage(RefusModification());
    return;
  }
  const QString categorie = MenuCatItem.at(index)->data().toString();
  const bool prives = categorie == ReglesProspect::ContactsPrives();
  const QList<qint64> cibles = Cibles(prives ? QString() : m_selection, m_num);
  QString erreur;
  const int n = ChangerCategorie(categorie, m_selection, m_num, principale().Utilisateur, &erreur);
  if (n < 0) {
    Systeme::AfficherMessage(erreur);
    return;
  }
  if (n == 0) return;
  categorieSurFiche(cibles, categorie);
  if (prives) {
    m_fiche.insert(QStringLiteral("Proprietaire"), principale().Utilisateur);
    m_ficheLue.insert(QStringLiteral("Proprietaire"), principale().Utilisateur);
    if (m_num != 0 && cibles.contains(m_num))
      Carte->ValeurEcrite(QStringLiteral("Proprietaire"), principale().Utilisateur);
  }
  Systeme::PurgerCache();
  QPointer<QWidget> moi(this);
  InitListe();
  if (!moi) return;
  // Processes are planned for the company on the card only, and only when it changed.
  if (m_num != 0 && cibles.contains(m_num))
    ModProcessus::LancerProcessus(ModProcessus::PassageCategorie, m_num, 0, categorie);
  setProperty("CategorieModifiee", false);
  Carte->CategorieModifiee = false;
  if (m_mode == 1)
    if (QTreeWidgetItem *n = liste->Noeud(categorie)) n->setExpanded(true);
}

void FormProspect::MenuNewCat_Click() {
  if (!Fonctionnel::Droit(0)) {
    Systeme::AfficherMessage(RefusModification());
    return;
  }
  const QString saisie = Categories::NomCategorie(
      saisir(QStringLiteral("Nom de la nouvelle catégorie"), QString(), {}));
  const QString cle = CleNouvelleCategorie(saisie);
  // The trash is reached only by a deletion: its name is no new category, as typed or as
  // stored.
  for (const QString &nom : {saisie, cle})
    if (const QString refus = Categories::RefusNomCategorie(nom); !refus.isEmpty()) {
      Systeme::AfficherMessage(refus);
      return;
    }
  if (cle.isEmpty()) return;
  const QList<qint64> cibles = Cibles(m_selection, m_num);
  QString erreur;
  const int n = ChangerCategorie(cle, m_selection, m_num, principale().Utilisateur, &erreur);
  if (n < 0) {
    Systeme::AfficherMessage(erreur);
    return;
  }
  categorieSurFiche(cibles, cle);
  Systeme::PurgerCache();
  if (m_mode == 1) {
    QPointer<QWidget> moi(this);
    InitListe();
    if (!moi) return;
    if (QTreeWidgetItem *noeud = liste->Noeud(cle)) noeud->setExpanded(true);
    if (!m_listeCategories.contains(cle)) m_listeCategories << cle;
  }
  for (const QAction *a : std::as_const(MenuCatItem))
    if (a->data().toString() == cle) return;
  auto *a = new QAction(MenuCategorieSoc);
  a->setObjectName(QStringLiteral("MenuCatItem%1").arg(MenuCatItem.size()));
  nommerCategorie(a, cle);
  MenuCategorieSoc->insertAction(m_separateurCategories, a);
  MenuCatItem << a;
}

// --- contacting ---------------------------------------------------------------------------

void FormProspect::MenuProspectMail_Click() {
  if (!AdresseUtilisateur()) return;
  if (!Numeros(m_selection).isEmpty()) {
    campagne(m_selection, "TypeMail");
    return;
  }
  const QString nom = m_fiche.value(QStringLiteral("NomContact")).toString();
  QPointer<QWidget> composeur = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
  ecrire(composeur, "Destinataire",
         Destinataire(nom, m_fiche.value(QStringLiteral("Email")).toString()));
  focaliser(composeur, "Sujet");
  ecrire(composeur, "Nom", nom);
  ecrire(composeur, "NumSoc", m_num);
  QCoreApplication::processEvents();
  if (composeur) Ecrans::ComposerNouveau();
}

QString FormProspect::texteCarteContact() const {
  // The first contact card's detail; nothing when the company shows no card.
  const QLabel *l = Carte->DetailVCard.value(0);
  return l && l->isVisibleTo(this) ? l->text() : QString();
}

void FormProspect::MenuProspectTel_Click() {
  if (!Numeros(m_selection).isEmpty()) {
    campagne(m_selection, "TypePhone");
    return;
  }
  const QString texte = texteCarteContact();
  // The call is the company's first contact's (or the contact named on the company), else the
  // company's: the call window's outcomes name him.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Prenom, Nom FROM Contacts"),
      Filtre(QStringLiteral("NumSoc = ?"), {m_num})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"))),
      QStringLiteral("ORDER BY Num") + Sql::limite(1));
  const QVariantMap contact = Sql::ligne(f.sql(), f.valeurs());
  QString nom = (contact.value(QStringLiteral("Prenom")).toString() + QLatin1Char(' ') +
                 contact.value(QStringLiteral("Nom")).toString())
                    .trimmed();
  if (nom.isEmpty()) nom = m_fiche.value(QStringLiteral("NomContact")).toString().trimmed();
  if (nom.isEmpty()) nom = RaisonSociale();
  QWidget *appel = Ecrans::Devant(QStringLiteral("FormAppelTel"));
  ecrire(appel, "Nom", nom);
  ecrire(appel, "Text1", texte);
}

void FormProspect::MenuContactFAX_Click() {
  if (!AdresseUtilisateur()) return;
  QPointer<QWidget> composeur = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
  if (!composeur) return;
  Ecrans::ComposerNouveau();
  if (!composeur) return;
  ecrire(composeur, "Destinataire",
         AdresseFax(parametre("MailFax"), m_fiche.value(QStringLiteral("Fax")).toString()));
  ecrire(composeur, "Sujet", parametre("ObjetFax"));
  focaliser(composeur, "EditeurHTML");
  ecrire(composeur, "Nom", QString());
  ecrire(composeur, "NumSoc", m_num);
  if (const QString societe = parametre("EmailSociete"); !societe.isEmpty())
    ecrire(composeur, "Emetteur", societe);
}

void FormProspect::MenuContactCourrier_Click() {
  // The letter goes to the contact chosen on the card, if any (its civility and name); without
  // one it is addressed to the company.
  if (!Numeros(m_selection).isEmpty()) {
    campagne(m_selection, "TypeAdr");
    return;
  }
  Ecrans::Devant(QStringLiteral("FormEnvoiCourrier"));
}

// --- candidate, job offer, company file -----------------------------------------------------

void FormProspect::MenuOuvrirZel_Click() {
  QPointer<QWidget> cv = Ecrans::Devant(QStringLiteral("FormCV"));
  const qint64 num = PremierCV(m_num);
  if (num <= 0) {
    Systeme::AfficherMessage(PasDeCV());
    return;
  }
  if (cv) Ecrans::AfficherCandidat(num);
}

void FormProspect::MenuSocCreerAO_Click() {
  QPointer<QWidget> ao = Ecrans::Devant(QStringLiteral("FormAO"));
  if (!ao) return;
  if (auto *cadre = qobject_cast<QMdiSubWindow *>(ao->parentWidget()))
    cadre->showNormal();
  else if (ao->isWindow())
    ao->showNormal();
  QList<QPair<QString, QString>> valeurs{
      {QStringLiteral("NumSoc"), m_num > 0 ? QString::number(m_num) : QString()}};
  for (const char *nom :
       {"RaisonSociale", "Adresse1", "CP", "Ville", "NomContact", "Telephone", "Email"})
    valeurs.append({QString::fromLatin1(nom), m_fiche.value(QString::fromLatin1(nom)).toString()});
  for (const auto &[nom, valeur] : valeurs) {
    if (!ao) return;
    if (!Ecrans::Appeler(ao, "EcrireChamp", QVariantList{nom, valeur}))
      ao->setProperty(nom.toLatin1().constData(), valeur);
  }
}

void FormProspect::MenuImprimerProspect_Click() {
  if (m_num <= 0) return;
  if (!Fonctionnel::Droit(1)) {
    Systeme::AfficherMessage(Fonctionnel::TexteSansDroits());
    return;
  }
  impressions().imprimerDossierSociete(qint32(m_num));
}

// --- deletion ----------------------------------------------------------------------------

void FormProspect::MenuSupprimer_Click() {
  SuppressionSocietes::Demande d;
  d.num = m_num;
  d.categorieFiche = m_fiche.value(QStringLiteral("Categorie")).toString();
  d.raisonSociale = RaisonSociale();
  d.selection = m_selection;
  d.utilisateur = principale().Utilisateur;
  if (SuppressionSocietes::Choisir(d) == SuppressionSocietes::Voie::Aucune) return;
  if (!Fonctionnel::Droit(1)) {
    Systeme::AfficherMessage(RefusDroits());
    return;
  }
  QPointer<QWidget> moi(this);
  const int reponse = Systeme::AfficherMessage(SuppressionSocietes::Question(d), true);
  if (!moi) return;
  SuppressionSocietes::Resultat r;
  if (reponse == 1) {
    Sablier sablier;
    r = SuppressionSocietes::Executer(d);
  }
  // The card follows what happened to its company: gone, or in the hidden trash, it shows no
  // more.
  const bool corbeilleCachee = !MenuAfficherCorbeille->isChecked();
  if (m_num != 0) {
    const qint64 carte = m_num;
    if (r.supprimees.contains(carte) || r.absentes.contains(carte) ||
        (corbeilleCachee && r.corbeille.contains(carte))) {
      oublierSociete();
    } else {
      categorieSurFiche(r.corbeille, CategoriesSocietes::Corbeille());
    }
  }
  // Whatever the answer: the agenda windows and the tree are built again.
  dechargerCommandes(QStringLiteral("FormNewCal"));
  Systeme::PurgerCache();
  InitListe();
  if (!moi) return;
  AfficherItem(-1);
  dechargerCommandes(QStringLiteral("FormJourCalendrier"));
  unsetCursor();
  if (!r.ok()) {
    Systeme::AfficherMessage(r.message());
  } else if (corbeilleCachee && !r.corbeille.isEmpty()) {
    // Where it went, and how to bring it back.
    Systeme::AfficherMessage(
        (r.corbeille.size() == 1
             ? QStringLiteral("La société a été placée dans la corbeille.")
             : QStringLiteral("Les %1 sociétés ont été placées dans la corbeille.")
                   .arg(r.corbeille.size())) +
        QStringLiteral(" Pour la consulter ou la restaurer : menu des paramètres de la liste, "
                       "« Afficher la Corbeille »."));
  }
}

// --- predefined filters and refresh ---------------------------------------------------------

void FormProspect::MenuFiltre_Click(int index) {
  if (index < 0 || index >= FiltresPredefinis::NbEntrees || FiltresPredefinis::EstSeparateur(index))
    return;
  Filtre condition;
  if (index == FiltresPredefinis::SocietesInactives) {
    const QString reponse = saisir(FiltresPredefinis::InviteInactives(),
                                   FiltresPredefinis::TitreInactives(), QString());
    condition = FiltresPredefinis::Inactives(FiltresPredefinis::DateSaisie(reponse));
  } else {
    condition = FiltresPredefinis::Condition(index, Horloge::maintenant());
  }
  principale().FiltreCourant = condition;
  // An empty condition (a cancelled date) leaves the tree as it is until its next build.
  if (condition.estVide()) return;
  if (m_mode != 1)
    ChoisirTri(1);
  else
    InitListe();
}

void FormProspect::Image3_Click() {
  Sablier sablier;
  Systeme::PurgerCache();
  InitListe();
}

// --- export and print of the list -------------------------------------------------------------

void FormProspect::Image14_Click() {
  if (!Fonctionnel::Droit(5)) {
    Systeme::AfficherMessage(RefusDroits());
    return;
  }
  if (NombreListe(NbContacts->text()) > SeuilQuestion &&
      Systeme::AfficherMessage(
          QStringLiteral("Confirmez-vous l'export des") + NbContacts->text() + QStringLiteral(" ?"),
          true) != 1)
    return;
  const Filtre requete = RequeteExport(liste->ListeNumRecherche(), principale().FiltreCourant,
                                       Visibilite::Regle::courante());
  Systeme::Afficher(Fonctionnel::ExporterCSV(requete.sql(), requete.valeurs()).avis);
}

void FormProspect::Image20_Click() {
  // Printing the list needs the list print right as well as the export right.
  if (!Fonctionnel::Droit(5) || !Fonctionnel::Droit(4)) {
    Systeme::AfficherMessage(RefusDroits());
    return;
  }
  if (NombreListe(NbContacts->text()) > SeuilQuestion &&
      Systeme::AfficherMessage(QStringLiteral("Confirmez-vous l'impression des") +
                                   NbContacts->text() + QStringLiteral(" ?"),
                               true) != 1)
    return;
  impressions().imprimerRequete(
      TitreImpression(), RequeteImpression(liste->ListeNumRecherche(), principale().FiltreCourant,
                                           Visibilite::Regle::courante()));
}

void FormProspect::NbContacts_Click() {
  Sablier sablier;
  impressions().imprimerRequete(TitreComptage(), RequeteComptage(Visibilite::Regle::courante()));
}
