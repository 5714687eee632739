// The company card's display (AfficherItem), its save (EnregistrerSociete,
// autosave, Valider) and its pick lists.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QTimer>
#include <QTreeWidget>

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
#include "common/telephone.h"
#include "companies/cartesvisite.h"
#include "companies/commandessocietes.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "companies/panneaudocuments.h"
#include "companies/panneaufinance.h"
#include "companies/reglessocietes.h"
#include "companies/suivisociete.h"
#include "data/conflit.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "data/visibilite.h"
#include "ui/boiteconflit.h"
#include "ui/controles.h"
#include "ui/lectureseule.h"

using Systeme::PixelsEnTwips;
using Systeme::TwipsEnPixels;

namespace {

const QString kLieuAffichage = QStringLiteral("FormProspect - AfficherItem");

void traceAffichage(const QString &etape, const QString &valeur = QString()) {
  Systeme::LogDebug(kLieuAffichage, etape, valeur);
}

QPixmap imageAffichage(const QString &fichier) {
  return QPixmap(Plateforme::DossierPartage() + QStringLiteral("/images/") + fichier);
}

// The ring's widths (twips): from 1000 down by 60 while above 30.
constexpr int kRondDebut = 1000, kRondPas = 60, kRondFin = 30;
constexpr int kRondHauteur = 900;
// Below this width a ring around a guessed place stops and stays.
constexpr int kRondApproche = 500;

bool modeAuto() {
  return principale().Argument == QLatin1String("Auto");
}

}  // namespace

QString FicheSociete::Texte(const QString &colonne) const {
  if (colonne == QLatin1String("IP")) return IP;
  const QLineEdit *e = m_champs.value(colonne);
  return e ? e->text() : QString();
}

ReglesFiche::Champs FicheSociete::Champs() const {
  ReglesFiche::Champs c;
  for (auto it = m_champs.cbegin(); it != m_champs.cend(); ++it)
    c.insert(it.key(), it.value()->text());
  c.insert(QStringLiteral("IP"), IP);
  return c;
}

void FicheSociete::ecrireChamps(const ReglesFiche::Champs &champs) {
  for (auto it = champs.cbegin(); it != champs.cend(); ++it)
    if (QLineEdit *e = m_champs.value(it.key()); e && e->text() != it.value())
      e->setText(it.value());
}

bool FicheSociete::ModificationsEnAttente() const {
  if (m_ecran->m_num == 0) return false;
  return m_ecran->m_ficheModifiee || Champs() != m_champsAffiches;
}

QList<qint64> FicheSociete::NumerosCartes() const {
  QList<qint64> n;
  for (int i = 0; i < NbCartes && i < NomVcard.size(); ++i)
    n << NomVcard.at(i)->toolTip().toLongLong();
  return n;
}

QList<qint64> FicheSociete::NumerosListe() const {
  QList<qint64> n;
  for (int i = 0; i < ListeContacts->count(); ++i)
    n << ListeContacts->item(i)->data(Qt::UserRole).toLongLong();
  return n;
}

// --- the display ----------------------------------------------------------------------------

void FicheSociete::AfficherItem(qint64 num) {
  // A display in progress is superseded: its cards and ring stop where they are.
  m_animation->stop();
  if (m_supprimeeAilleurs) figerSupprimee(false);
  m_phraseDisparue.clear();
  m_cartesAMontrer.clear();
  m_largeurRond = -1;
  if (m_ecran->m_clicEnCours) AffichageAnime = true;
  ClicDroitListe = m_ecran->m_clicDroit;
  traceAffichage(QStringLiteral("Start"));
  Systeme::LogDebug(QStringLiteral("Afficher item soc"), QStringLiteral("Numsoc"),
                    QString::number(num));
  QPointer<FicheSociete> moi(this);
  // Edits of the company shown are written before anything else is shown.
  if (num > 0 && ModificationsEnAttente()) {
    m_ecran->m_ficheModifiee = true;
    EnregistrerSociete();
    if (!moi) return;
  }
  // 2. Visibility: the rule of every list (service, right 12), which the reads below take too.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  if (num > 0 && !Visibilite::SocieteVisible(num)) {
    Systeme::AfficherMessage(Visibilite::TexteSocieteCachee());
    traceAffichage(QStringLiteral("pas le droit d'ouvrir"));
    return;
  }
  // 3. Follow-up search.
  ToutEvenement->setChecked(false);
  RechercheS->hide();
  RechercheS->clear();
  m_ecran->Suivi->LoupeRechS->hide();
  m_ecran->Suivi->ShapeRechercheS->hide();
  // 4. The contact window of another company closes.
  if (Systeme::FeuilleVisible(QStringLiteral("FormContact"))) {
    AffichageAnime = false;
    QWidget *contact = Ecrans::SiCharge(QStringLiteral("FormContact"));
    if (contact && contact->property("NumSoc").toLongLong() != num)
      Ecrans::Decharger(QStringLiteral("FormContact"));
  }
  if (!moi || num <= 0) return;
  // 7-8. The row, read before the card is emptied.
  traceAffichage(QStringLiteral("Ouverture base"));
  const Fiches::Resultat lu = ReglesFiche::LireSociete(num, regle);
  if (lu.issue == Fiches::Issue::Echec) {
    // Not read (the server lost...): the card and the tree stay as they are, and a server
    // lost is told once for the outage.
    traceAffichage(QStringLiteral("soc illisible"));
    if (const QString m = lu.messageADire(QStringLiteral("La lecture de la société a échoué"));
        !m.isEmpty())
      Systeme::AfficherMessage(m);
    return;
  }
  // Gone: the card is emptied and the tree read again.
  const QVariantMap ligne = lu.ecrit() ? lu.ligne : QVariantMap();
  // 6. The card is emptied.
  remettreAZero();
  if (!moi) return;
  if (ligne.isEmpty()) {
    traceAffichage(QStringLiteral("pas de soc à ouvrir"));
    Systeme::PurgerCache();
    m_ecran->InitListe();
    return;
  }
  // 10. A candidate's private company opens the candidate.
  if (principale().EcranEnCours == QLatin1String("0") &&
      ligne.value(QStringLiteral("Categorie")).toString() == QLatin1String("CANDIDATS")) {
    traceAffichage(QStringLiteral("Affichage d'un candidat"));
    const qint64 cv = CommandesSocietes::PremierCV(num);
    Ecrans::Devant(QStringLiteral("FormCV"));
    if (!Fonctionnel::Droit(13) || cv <= 0) return;
    Ecrans::AfficherCandidat(cv);
    return;
  }
  // 11-18. The fields, the map picture and the summary.
  principale().NumSoc = QString::number(num);
  traceAffichage(QStringLiteral("Chargement champ"));
  signalerNonEnregistre(false);
  remplirChamps(ligne);
  afficherResume();
  appliquerDroitModification();
  traceAffichage(QStringLiteral("préparation info financière"));
  // 20-23. Contacts.
  traceAffichage(QStringLiteral("Chargement contacts"));
  bool lus = true;
  QString erreur;
  const QList<ReglesFiche::Contact> contacts = ReglesFiche::LireContacts(num, &lus, &erreur, regle);
  if (!lus) {
    // A server lost is told once for the outage.
    if (Sql::ADire(Sql::DerniereErreur())) Systeme::AfficherMessage(erreur);
    if (!moi) return;
    Systeme::LogError(QStringLiteral("Formprospect afficheritem"), 0, erreur);
  }
  FrameCarte->show();
  PlusDeCartes->hide();
  ListeUtilisateurs->clear();
  poserCartes(contacts);
  traceAffichage(QStringLiteral("Chargement contacts"), QStringLiteral("End"));
  const int n = int(contacts.size());
  ImageOrganigramme->setVisible(n > 2);
  FrameCarte->setVisible(n < ReglesFiche::MaxCartes);
  NouveauContact0->show();
  // 24. Follow-up and map place.
  traceAffichage(QStringLiteral("Chargement suivi"));
  m_ecran->InitSuivi();
  const ReglesCarte::Region region = regionCarte();
  CleRegion = region.cleRegion;
  placerCroix(region);
  traceAffichage(QStringLiteral("tache de fin"));
  // 25. The ring (animated by its timer when the display comes from the tree).
  if (!ClicDroitListe && region.croix) demarrerRond();
  // 26-28. The tree, the alert pop-up and the day view.
  selectionnerDansArbre();
  autresEcrans();
  if (!m_cartesAMontrer.isEmpty() || m_largeurRond >= 0) {
    if (AffichageAnime)
      m_animation->start(m_cartesAMontrer.isEmpty() ? 20 : 100);
    else
      FinirAnimation();
  }
  traceAffichage(QStringLiteral("fin"));
}

void FicheSociete::Actualiser(bool societe, bool contacts) {
  const qint64 num = m_ecran->m_num;
  if (num <= 0) return;
  const bool enAttente = ModificationsEnAttente();
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  if (societe && !enAttente) {
    const Fiches::Ecrivain &societes = Fiches::Societes();
    const Fiches::Resultat lu = ReglesFiche::LireSociete(num, regle);
    if (lu.issue == Fiches::Issue::Echec) {
      // Not read (the server lost...): nothing is known, the card stays as it is.
      Systeme::LogError(QStringLiteral("FicheSociete.Actualiser"), 0,
                        lu.message(QStringLiteral("La lecture de la société a échoué")));
      return;
    }
    if (lu.issue == Fiches::Issue::Supprime) {
      if (oublierSiCachee(num, regle)) return;
      // Gone: the card follows as for a deletion made here, and tells why it is empty.
      m_ecran->oublierSociete();
      marquerDisparue(lu, false);
      return;
    }
    const bool corbeille = societes.enCorbeille(lu.ligne);
    const bool sortie = m_supprimeeAilleurs;
    if (sortie) {
      // Put in the trash under this card: so until another user takes it out.
      if (corbeille) return;
      figerSupprimee(false);
      m_phraseDisparue.clear();
    } else if (corbeille && !societes.enCorbeille(m_ecran->m_ficheLue)) {
      // Another user put it in the trash: shown as it stands, the card says so and takes no
      // typing, as for a deletion.
      remplirChamps(lu.ligne, true);
      Fiches::Resultat d = lu;
      d.issue = Fiches::Issue::Supprime;
      d.supprime = societes.corbeille().phrase;
      marquerDisparue(d, false);
      return;
    }
    if (remplirChamps(lu.ligne, true) || sortie) {
      afficherResume();
      appliquerDroitModification();
      const ReglesCarte::Region region = regionCarte();
      CleRegion = region.cleRegion;
      if (!AnimationEnCours()) placerCroix(region);
    }
  }
  if (!contacts) return;
  bool lus = true;
  QString erreur;
  const QList<ReglesFiche::Contact> liste = ReglesFiche::LireContacts(num, &lus, &erreur, regle);
  if (!lus) {
    Systeme::LogError(QStringLiteral("FicheSociete.Actualiser"), 0, erreur);
    return;
  }
  reposerCartes(liste);
}

void FicheSociete::reposerCartes(const QList<ReglesFiche::Contact> &contacts) {
  const bool anime = AffichageAnime;
  AffichageAnime = false;  // laid at once, as they stand
  m_cartesAMontrer.clear();
  ListeContacts->clear();
  for (QList<QLabel *> *l : {&ImageVCard, &NomVcard, &DetailVCard}) {
    qDeleteAll(*l);
    l->clear();
  }
  NbCartes = 0;
  ListeUtilisateurs->clear();
  poserCartes(contacts);
  AffichageAnime = anime;
  const int n = int(contacts.size());
  ImageOrganigramme->setVisible(n > 2);
  FrameCarte->setVisible(n < ReglesFiche::MaxCartes);
}

void FicheSociete::appliquerDroitModification() {
  const bool sansEvenements = !Fonctionnel::Droit(2);
  TexteSaisi->setEnabled(!sansEvenements);
  TexteSaisi->setToolTip(sansEvenements ? Fonctionnel::TexteSansDroits() : QString());
  ValiderSaisie->setVisible(!sansEvenements);
  Image18->setVisible(!sansEvenements);
  const bool sans = !Fonctionnel::Droit(0);
  // A finance line (the quick entry, a new document) asks right 2, an attachment right 0:
  // greyed before anything is typed or chosen.
  if (const PanneauFinance *f = m_ecran ? m_ecran->Finance : nullptr; f && f->ValiderFinance)
    LectureSeule::Appliquer(nullptr, sansEvenements,
                            {f->TypeDocument, f->Image7, f->NouvelElementFinancier, f->TotalHT,
                             f->TotalTTC, f->ValiderFinance});
  if (const PanneauDocuments *d = m_ecran ? m_ecran->Documents : nullptr; d && d->AjoutPJ)
    LectureSeule::Appliquer(nullptr, sans, {d->AjoutPJ});
  if (sans == m_sansDroitModification) return;
  m_sansDroitModification = sans;
  QList<QWidget *> controles;
  for (QLineEdit *e : std::as_const(m_champs)) controles << e;
  controles << Image1 << Image5 << Image10 << Image12 << Image15 << Valider << NouveauContact0;
  LectureSeule::Appliquer(AvisLectureSeule, sans, controles);
  if (sans) LiensFenetre::InfoSysteme(LectureSeule::Texte());
}

void FicheSociete::figerSupprimee(bool supprimee) {
  if (supprimee == m_supprimeeAilleurs) return;
  m_supprimeeAilleurs = supprimee;
  QList<QLineEdit *> champs = m_champs.values();
  champs << TexteSaisi;
  for (QLineEdit *e : std::as_const(champs)) {
    if (supprimee) {
      m_lectureSeuleAvant.insert(e, e->isReadOnly());
      e->setReadOnly(true);
    } else {
      e->setReadOnly(m_lectureSeuleAvant.value(e, false));
    }
  }
  if (!supprimee) m_lectureSeuleAvant.clear();
  ValiderSaisie->setEnabled(!supprimee);
}

void FicheSociete::marquerDisparue(const Fiches::Resultat &r, bool dite) {
  const qint64 num = m_ecran->m_num;
  const QVariantMap ancienne = m_ecran->m_ficheLue;
  const bool corbeille = !r.ligne.isEmpty();
  // What was typed can no longer be written: it stays on the card, to be copied.
  m_champsAffiches = Champs();
  m_ecran->m_ficheModifiee = false;
  Autosave.FicheModifiee = false;
  signalerNonEnregistre(false);
  if (corbeille) {
    m_ecran->m_ficheLue = r.ligne;
  } else {
    m_ecran->m_num = 0;
    m_ecran->m_fiche.clear();
    m_ecran->m_ficheLue.clear();
  }
  // Where the name stood, short enough for the line; the whole sentence on the pointer.
  Resume[0]->setText(corbeille ? QStringLiteral("Mise à la corbeille par un autre utilisateur")
                               : QStringLiteral("Supprimée par un autre utilisateur"));
  Resume[0]->setToolTip(r.supprime);
  m_phraseDisparue = r.supprime;
  m_disparitionDite = dite;
  figerSupprimee(true);
  // The tree follows: the company leaves it (or the hidden trash takes it), and no other
  // company is highlighted in its place.
  if (num > 0 && !ancienne.isEmpty()) m_ecran->liste->PlacerSociete(num, ancienne);
}

bool FicheSociete::oublierSiCachee(qint64 num, const Visibilite::Regle &regle) {
  if (regle.societesLibres() || Visibilite::SocieteVisible(num)) return false;
  m_ecran->oublierSociete();
  m_phraseDisparue = Visibilite::TexteSocieteCachee();
  return true;
}

void FicheSociete::signalerNonEnregistre(bool attente) {
  NonEnregistre->setVisible(attente);
  // The unsaved edits' notice is the one to read; the read-only one comes back after it.
  AvisLectureSeule->setVisible(!attente && m_sansDroitModification);
}

bool FicheSociete::Disparue() {
  if (m_supprimeeAilleurs) return true;
  const qint64 num = m_ecran->m_num;
  if (num <= 0) return false;
  const Fiches::Ecrivain &societes = Fiches::Societes();
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  Fiches::Resultat lu = ReglesFiche::LireSociete(num, regle);
  if (lu.issue == Fiches::Issue::Supprime && oublierSiCachee(num, regle)) return true;
  if (lu.issue == Fiches::Issue::Ecrit && societes.enCorbeille(lu.ligne) &&
      !societes.enCorbeille(m_ecran->m_ficheLue)) {
    lu.issue = Fiches::Issue::Supprime;
    lu.supprime = societes.corbeille().phrase;
  }
  // A read that failed tells nothing: the write's own check decides.
  if (lu.issue != Fiches::Issue::Supprime) return false;
  // The quick entry that asked says it.
  marquerDisparue(lu, true);
  return true;
}

void FicheSociete::Vider() {
  m_animation->stop();
  if (m_supprimeeAilleurs) figerSupprimee(false);
  m_cartesAMontrer.clear();
  remettreAZero();
  Croix->hide();
  for (QLineEdit *e : std::as_const(m_champs)) e->clear();
  m_champsAffiches = Champs();
}

void FicheSociete::remettreAZero() {
  for (QLabel *l : {static_cast<QLabel *>(Resume[0]), static_cast<QLabel *>(Resume[1]),
                    static_cast<QLabel *>(Resume[2]), static_cast<QLabel *>(Resume3)})
    l->clear();
  Resume[0]->setToolTip(QString());
  ListeContacts->clear();
  for (QList<QLabel *> *l : {&ImageVCard, &NomVcard, &DetailVCard}) {
    qDeleteAll(*l);
    l->clear();
  }
  ListeSuivi->clear();
  QWidget *appel = Ecrans::SiCharge(QStringLiteral("FormAppelTel"));
  if (appel && appel->isVisible()) Ecrans::Appeler(appel, "Ok_Click");
  BoutonZel2_Click();
  emit CarteVidee();
  NbCartes = 0;
  CategorieModifiee = false;
  Rond->hide();
  Champ(QStringLiteral("DateCreation"))->clear();
}

bool FicheSociete::remplirChamps(const QVariantMap &lue, bool enPlace) {
  QVariantMap ligne = lue;
  bool change = !enPlace;
  for (const QString &colonne : ReglesFiche::ChampsFiche()) {
    if (enPlace) {
      // The card's own save coming back, or a column nobody changed: the field is left as
      // it is, with its cursor where the user put it.
      const QVariant avant = m_ecran->m_ficheLue.value(colonne);
      if (Fiches::MemeValeur(QStringLiteral("Societes"), colonne, avant, lue.value(colonne)))
        continue;
      // Another user's value for the field the user is in: left as typed, compared at the save.
      if (QLineEdit *e = m_champs.value(colonne); e && e->hasFocus()) {
        ligne.insert(colonne, avant);
        continue;
      }
      change = true;
    }
    const QString texte = ReglesFiche::TexteChamp(colonne, ligne.value(colonne));
    if (colonne == QLatin1String("Num")) {
      m_ecran->m_num = texte.toLongLong();
    } else if (colonne == QLatin1String("IP")) {
      IP = texte;
    } else if (QLineEdit *e = m_champs.value(colonne)) {
      e->setText(texte);
      e->setCursorPosition(0);
    }
  }
  if (!change) return false;
  Resume[3]->setText(Texte(QStringLiteral("MaisonMere")));
  m_ecran->m_fiche = ligne;
  m_ecran->m_ficheLue = ligne;
  CPInitial = Texte(QStringLiteral("CP"));
  m_europe = ReglesFiche::CarteEurope(ligne.value(QStringLiteral("Pays")), CPInitial);
  Image2->setPixmap(
      imageAffichage(m_europe ? QStringLiteral("Europe.png") : QStringLiteral("Monde.png")));
  DateClientInitiale = Texte(QStringLiteral("DateClient"));
  CadreBleu1->hide();
  RaisonSocialeInitiale = ligne.value(QStringLiteral("RaisonSociale")).toString();
  m_champsAffiches = Champs();
  return true;
}

void FicheSociete::afficherResume() {
  const ReglesFiche::Resume r = ReglesFiche::LignesResume(Champs());
  Resume[0]->setText(r.nom);
  Resume[1]->setText(r.contact);
  Resume[2]->setText(r.adresse.trimmed());
  Resume3->setText(r.site);
  m_ecran->CadreBleu1->setText(r.nom);
}

void FicheSociete::poserCartes(const QList<ReglesFiche::Contact> &contacts) {
  const int n = int(contacts.size());
  if (n == 0) return;
  const int hauteurEcran = PixelsEnTwips(m_ecran->height());
  const int s = ReglesFiche::EspacementCartes(n, hauteurEcran);
  const bool pasAPas = AffichageAnime && n < 10;
  const QPixmap fond = imageAffichage(QStringLiteral("CarteVisite.png"));
  for (int i = 0; i < n; ++i) {
    const ReglesFiche::Contact &c = contacts.at(i);
    ListeUtilisateurs->addItem(ReglesFiche::EntreeListeUtilisateurs(c));
    if (i < ReglesFiche::MaxCartes) {
      ++NbCartes;
      auto *carte = new QLabel(FrameCarte);
      carte->setObjectName(QStringLiteral("ImageVCard%1").arg(i));
      carte->setPixmap(fond);
      carte->setGeometry(TwipsEnPixels(60), TwipsEnPixels(60 + s * i), TwipsEnPixels(3780),
                         TwipsEnPixels(1725));
      auto *nom = new QLabel(FrameCarte);
      nom->setObjectName(QStringLiteral("NomVcard%1").arg(i));
      nom->setTextFormat(Qt::PlainText);
      nom->setText(ReglesFiche::NomCarte(c));
      nom->setToolTip(QString::number(c.num));
      nom->setStyleSheet(
          QStringLiteral("font-weight: bold; font-size: 10pt; color: %1; background: transparent;")
              .arg(ReglesFiche::ContactParti(c) ? QStringLiteral("#C0C0C0")
                                                : QStringLiteral("#808080")));
      nom->setGeometry(carte->x() + 14, carte->y() + 8, carte->width() - 24, 20);
      auto *detail = new QLabel(FrameCarte);
      detail->setObjectName(QStringLiteral("DetailVCard%1").arg(i));
      detail->setTextFormat(Qt::PlainText);
      detail->setText(ReglesFiche::DetailCarte(c));
      detail->setStyleSheet(QStringLiteral("color: #404040; background: transparent;"));
      detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      detail->setGeometry(carte->x() + 14, carte->y() + 30, carte->width() - 24,
                          carte->height() - 34);
      ImageVCard << carte;
      NomVcard << nom;
      DetailVCard << detail;
      if (pasAPas)
        m_cartesAMontrer << i;
      else
        montrerCarte(i);
    }
    auto *entree = new QListWidgetItem(ReglesFiche::EntreeListeContacts(c), ListeContacts);
    entree->setData(Qt::UserRole, c.num);
  }
  PlusDeCartes->raise();
  Cartes->CartesPosees();
}

void FicheSociete::montrerCarte(int i) {
  for (QList<QLabel *> *l : {&ImageVCard, &NomVcard, &DetailVCard}) {
    QLabel *w = l->value(i);
    if (!w) return;
    w->show();
    w->raise();
  }
  // Cards past the bottom of the screen: the scroll picture shows.
  if (PixelsEnTwips(ImageVCard.at(i)->y()) >
      PixelsEnTwips(m_ecran->height()) - PixelsEnTwips(FrameCarte->y()) - 1000) {
    PlusDeCartes->show();
    PlusDeCartes->raise();
  }
}

ReglesCarte::Region FicheSociete::regionCarte() const {
  // A number in display form ("+33(0)1 45…") is read in the stored international form, which
  // the placement's prefixes name.
  QString telephone = Texte(QStringLiteral("Telephone"));
  if (telephone.startsWith(QLatin1Char('+')))
    telephone = ModTelephone::NormaliserTelephone(telephone, ModTelephone::International);
  ReglesCarte::Region region = ReglesCarte::DeduireRegion(
      Texte(QStringLiteral("CP")), telephone, Texte(QStringLiteral("Email")),
      Texte(QStringLiteral("SiteWeb")), Texte(QStringLiteral("Ville")));
  // The grid places the cross and the ring on the Europe picture only.
  if (!m_europe) region.croix = false;
  return region;
}

void FicheSociete::placerCroix(const ReglesCarte::Region &r) {
  Croix->hide();
  if (!r.croix) return;
  // The map picture is drawn on the grid; it is shown at its own size.
  const double echelle = double(Image2->width()) / 150.0;
  m_centreCroix =
      QPoint(int((ReglesCarte::OrigineGrilleX + r.x * ReglesCarte::PasGrille) * echelle + 0.5),
             int((ReglesCarte::OrigineGrilleY + r.y * ReglesCarte::PasGrille) * echelle + 0.5));
  Croix->move(m_centreCroix - QPoint(Croix->width() / 2, Croix->height() / 2));
  Croix->show();
  Croix->raise();
}

void FicheSociete::demarrerRond() {
  Croix->hide();
  m_largeurRond = kRondDebut;
  m_rondApproche = CleRegion.isEmpty();
  const int cote = TwipsEnPixels(kRondDebut) + 4;
  Rond->setGeometry(QRect(m_centreCroix - QPoint(cote / 2, cote / 2), QSize(cote, cote)));
  Rond->setDiametre(TwipsEnPixels(std::min(m_largeurRond, kRondHauteur)));
  Rond->show();
  Rond->raise();
}

// One step of the ring: its width shrinks about the cross. Around a guessed place it stops
// under 500 twips and stays; otherwise it vanishes and the cross shows.
void FicheSociete::etapeRond() {
  m_largeurRond -= kRondPas;
  if (m_largeurRond > kRondFin) {
    Rond->setDiametre(TwipsEnPixels(std::min(m_largeurRond, kRondHauteur)));
    if (m_largeurRond < kRondApproche && m_rondApproche) m_largeurRond = -1;
    return;
  }
  m_largeurRond = -1;
  Rond->hide();
  Croix->show();
}

bool FicheSociete::AnimationEnCours() const {
  return !m_cartesAMontrer.isEmpty() || m_largeurRond >= 0;
}

void FicheSociete::AvancerAnimation() {
  if (!m_cartesAMontrer.isEmpty()) {
    montrerCarte(m_cartesAMontrer.takeFirst());
    if (m_cartesAMontrer.isEmpty() && m_largeurRond >= 0 && m_animation->isActive())
      m_animation->setInterval(20);
  } else if (m_largeurRond >= 0) {
    etapeRond();
  }
  if (!AnimationEnCours()) m_animation->stop();
}

void FicheSociete::FinirAnimation() {
  while (AnimationEnCours()) AvancerAnimation();
}

void FicheSociete::selectionnerDansArbre() {
  ListeSocietes *liste = m_ecran->liste;
  const QString categorie = Texte(QStringLiteral("Categorie"));
  if (QTreeWidgetItem *groupe =
          liste->Noeud(categorie.isEmpty() ? QStringLiteral(" N.C.") : categorie.toUpper()))
    groupe->setExpanded(true);
  if (QTreeWidgetItem *noeud =
          liste->Noeud(QStringLiteral("s") + QString::number(m_ecran->m_num))) {
    liste->setCurrentItem(noeud);
    liste->scrollToItem(noeud);
  }
}

void FicheSociete::autresEcrans() {
  if (QWidget *alerte = Ecrans::SiCharge(QStringLiteral("FormPopupMail"));
      alerte && alerte->isVisible()) {
    alerte->window()->raise();
    alerte->activateWindow();
  }
  QWidget *jour = Ecrans::SiCharge(QStringLiteral("FormJourCalendrier"));
  if (!jour || !jour->isVisible()) return;
  QObject *bouton = jour->findChild<QObject *>(QStringLiteral("NouvelleAction"));
  if (!bouton) return;
  const QString legende = QStringLiteral("Evènement ") + Texte(QStringLiteral("RaisonSociale"));
  bouton->setProperty(bouton->property("Libelle").isValid() ? "Libelle" : "text", legende);
}

// --- tabs -----------------------------------------------------------------------------------

void FicheSociete::BoutonZel2_Click() {
  CadreAutres->show();
  for (QWidget *p : {CadreFinance, CadreLiens, CadreOpportunites}) p->hide();
  CadreO->move(BoutonZel2->x(), CadreO->y());
}

// --- the save -------------------------------------------------------------------------------

bool FicheSociete::EnregistrerSociete() {
  // A save waiting for the user's answer (another station's change) is not started again by
  // the autosave's ticks or a second click meanwhile.
  if (m_enregistrementEnCours) return false;
  m_enregistrementEnCours = true;
  const QPointer<FicheSociete> garde(this);  // the card may go while a box waits
  const auto fin = qScopeGuard([garde] {
    if (garde) garde->m_enregistrementEnCours = false;
  });
  // 1. Right 0.
  if (!Fonctionnel::Droit(0)) {
    Systeme::AfficherMessage(Fonctionnel::TexteSansDroits());
    return false;
  }
  // A company gone for this card (said when it was found) has nothing left to write.
  if (m_supprimeeAilleurs) {
    m_ecran->m_ficheModifiee = false;
    return false;
  }
  const qint64 num = m_ecran->m_num;
  QPointer<FicheSociete> moi(this);
  if (m_ecran->m_ficheModifiee && num != 0) {
    // A company keeps a name: an emptied one is refused, the row and the tree keep theirs.
    if (const QString refus = ReglesFiche::RefusNom(Champs()); !refus.isEmpty()) {
      Systeme::AfficherMessage(refus);
      if (!moi) return false;
      if (QLineEdit *nom = Champ(QStringLiteral("RaisonSociale"))) nom->setFocus();
      return false;
    }
    // 3-7. Cuts, client date and country guess change the card first.
    ReglesFiche::Champs champs = Champs();
    const QString message = ReglesFiche::PreparerChamps(champs, Horloge::aujourdhui());
    ecrireChamps(champs);
    if (!message.isEmpty()) {
      Systeme::AfficherMessage(message);
      if (!moi) return false;
    }
    ListeCategories->hide();
    // 8-10. The columns the user changed, each checked against the value the card read: a
    // company deleted meanwhile is refused, another user's change is asked about, never
    // overwritten in silence.
    QMap<QString, QString> libelles;
    libelles.insert(QStringLiteral("Free5"), LabelFree[4]->text());
    libelles.insert(QStringLiteral("Free6"), LabelFree[5]->text());
    QString erreur;
    QStringList coupes;
    Fiches::Changements changements =
        ReglesFiche::ChangementsFiche(m_ecran->m_ficheLue, m_champsAffiches, Champs(),
                                      principale().Utilisateur, libelles, &erreur, &coupes);
    if (!erreur.isEmpty()) {
      Systeme::AfficherMessage(erreur);
      return false;
    }
    Fiches::Choix choix = Fiches::Choix::Aucun;
    // The row the card read: a company another user put in the trash since is gone for it.
    const Fiches::Resultat r = Fiches::EnregistrerAvecQuestion(
        Fiches::Societes(), num, changements, &choix,
        BoiteConflit::Question([this](const QString &c) { return libelleChamp(c); },
                               &ReglesFiche::TexteChamp),
        m_ecran->m_ficheLue);
    if (!moi) return false;
    if (r.issue == Fiches::Issue::Conflit) {
      if (choix == Fiches::Choix::Rouvrir) rouvrir(r.ligne);
      return false;
    }
    if (!r.ecrit()) {
      const QString texte = r.message(QStringLiteral("L'enregistrement de la société a échoué"));
      if (r.issue == Fiches::Issue::Echec)
        Systeme::LogError(
            QStringLiteral("FormProspect - EnregistrerSociete"), 0,
            texte + QStringLiteral(" (société ") + QString::number(num) + QLatin1Char(')'));
      // A server outage is told once, whatever reads and saves meet it; the card then shows
      // that it still holds the text.
      if (r.issue != Fiches::Issue::Echec || Sql::ADire(r.erreur)) Systeme::AfficherMessage(texte);
      if (!moi) return false;
      if (r.issue == Fiches::Issue::Supprime)
        marquerDisparue(r, true);
      else
        signalerNonEnregistre(true);
      return false;
    }
    signalerNonEnregistre(false);
    const QVariantMap ancienne = m_ecran->m_ficheLue;
    montrerEcrit(ancienne, r.ligne, changements);
    // 11. A new name (or contact, postcode, country) moves the company's node to its place
    // in the tree, with its new caption, at once and at each later change.
    if (ReglesFiche::PlaceDansArbreChangee(ancienne, m_ecran->m_fiche))
      m_ecran->liste->PlacerSociete(num, ancienne.isEmpty() ? m_ecran->m_fiche : ancienne);
    if (!moi) return false;
    RaisonSocialeInitiale = Texte(QStringLiteral("RaisonSociale"));
    if (!coupes.isEmpty()) {
      Systeme::AfficherMessage(coupes.join(QStringLiteral("\r\n")));
      if (!moi) return false;
    }
    // 12-13. A first client date fires its processes once (by the station that wrote it).
    const QString dateClient = Texte(QStringLiteral("DateClient"));
    if (!dateClient.isEmpty() && DateClientInitiale.isEmpty() &&
        r.colonnesEcrites.contains(QStringLiteral("DateClient")))
      ModProcessus::LancerProcessus(ModProcessus::DateAnniversaireClient, num, 0, QString());
    if (!moi) return false;
    DateClientInitiale = dateClient;
  }
  // 14. A changed category fires its processes at each save until another card is shown.
  if (CategorieModifiee && num != 0)
    ModProcessus::LancerProcessus(ModProcessus::PassageCategorie, num, 0,
                                  Texte(QStringLiteral("Categorie")));
  if (!moi) return false;
  m_ecran->m_ficheModifiee = false;
  return true;
}

QString FicheSociete::libelleChamp(const QString &colonne) const {
  // The custom fields go by the captions the user gave them.
  static const QStringList perso = {QStringLiteral("Free1"), QStringLiteral("Free2"),
                                    QStringLiteral("Free3"), QStringLiteral("Free4"),
                                    QStringLiteral("Free5"), QStringLiteral("Free6")};
  const qsizetype i = perso.indexOf(colonne);
  if (i < 0 || size_t(i) >= LabelFree.size() || !LabelFree[size_t(i)] ||
      LabelFree[size_t(i)]->text().trimmed().isEmpty())
    return ReglesFiche::LibelleChamp(colonne);
  const QString libelle = LabelFree[size_t(i)]->text().trimmed();
  // Captions left as shipped are alike: their rank on the card tells them apart.
  int pareils = 0, rang = 0;
  for (size_t k = 0; k < LabelFree.size(); ++k) {
    if (!LabelFree[k] || LabelFree[k]->text().trimmed() != libelle) continue;
    ++pareils;
    if (k <= size_t(i)) ++rang;
  }
  return pareils > 1 ? libelle + QLatin1Char(' ') + QString::number(rang) : libelle;
}

void FicheSociete::montrerEcrit(const QVariantMap &ancienne, const QVariantMap &ligne,
                                const Fiches::Changements &changements) {
  m_ecran->m_fiche = ligne;
  m_ecran->m_ficheLue = ligne;
  for (const QString &colonne : ReglesFiche::ChampsFiche()) {
    QLineEdit *e = Champ(colonne);
    if (!e && colonne != QLatin1String("IP")) continue;
    const QString actuel = Texte(colonne);
    QString texte = actuel;
    if (const auto it = changements.constFind(colonne); it != changements.cend()) {
      // The user's value as written (a text cut to its column's width is said afterwards).
      if (it->valeur.typeId() == QMetaType::QString)
        texte = Sql::couper(QStringLiteral("Societes"), colonne, it->valeur.toString());
    } else if (!Fiches::MemeValeur(QStringLiteral("Societes"), colonne, ancienne.value(colonne),
                                   ligne.value(colonne))) {
      // A field only another user changed shows their value.
      texte = ReglesFiche::TexteChamp(colonne, ligne.value(colonne));
    }
    if (texte == actuel) continue;
    if (e)
      e->setText(texte);
    else
      IP = texte;
  }
  m_champsAffiches = Champs();
  afficherResume();
}

void FicheSociete::rouvrir(const QVariantMap &ligne) {
  // The user's edits are dropped: the card shows the company as it stands now.
  const QVariantMap ancienne = m_ecran->m_ficheLue;
  m_ecran->m_ficheModifiee = false;
  Autosave.FicheModifiee = false;
  signalerNonEnregistre(false);
  remplirChamps(ligne);
  afficherResume();
  const qint64 num = ligne.value(QStringLiteral("Num")).toLongLong();
  if (num > 0 && ReglesFiche::PlaceDansArbreChangee(ancienne, ligne))
    m_ecran->liste->PlacerSociete(num, ancienne.isEmpty() ? ligne : ancienne);
}

void FicheSociete::Timer1_Timer() {
  Autosave.FicheModifiee = m_ecran->m_ficheModifiee;
  // A name being retyped is not saved nor refused in the user's back: the card stays marked
  // and the next save by the user tells.
  if (m_ecran->m_ficheModifiee && !ReglesFiche::RefusNom(Champs()).isEmpty()) return;
  if (!Autosave.Tic(modeAuto())) return;
  EnregistrerSociete();
  m_ecran->m_ficheModifiee = false;
  Autosave.FicheModifiee = false;
}

bool FicheSociete::EnregistrerEdition() {
  m_ecran->m_ficheModifiee = true;
  if (EnregistrerSociete()) return true;
  // A company gone meanwhile was said: nothing is left that could be written.
  return m_supprimeeAilleurs;
}

void FicheSociete::AbandonnerEdition() {
  // The card keeps its text on screen, but nothing of it is written any more.
  m_champsAffiches = Champs();
  m_ecran->m_ficheModifiee = false;
  signalerNonEnregistre(false);
}

void FicheSociete::Form_Deactivate() {
  if (!ModificationsEnAttente()) return;
  m_ecran->m_ficheModifiee = true;
  EnregistrerSociete();
}

void FicheSociete::Valider_Click() {
  QPointer<FicheSociete> moi(this);
  m_ecran->m_ficheModifiee = true;
  // A refused or failed save keeps what the user typed on the card.
  if (!EnregistrerSociete() || !moi) return;
  if (CategorieModifiee) {
    Systeme::PurgerCache();
    m_ecran->InitListe();
    if (!moi) return;
  }
  if (m_ecran->m_num != 0) AfficherItem(m_ecran->m_num);
}

// --- pick lists -----------------------------------------------------------------------------

void FicheSociete::Image1_Click() {
  if (!ListeCategories->isVisible()) {
    ListeCategories->clear();
    ListeCategories->addItems(m_ecran->ListeCategories());
    QLineEdit *c = Champ(QStringLiteral("Categorie"));
    const QPoint p = c->mapTo(this, QPoint(0, c->height()));
    const int n = ListeCategories->count();
    const int hauteur = n < 9 ? TwipsEnPixels(200 * n + 200) : TwipsEnPixels(2000);
    ListeCategories->setGeometry(p.x(), p.y(), c->width(), hauteur);
  }
  basculer(ListeCategories);
  ListeStatutsJuridiques->hide();
}

void FicheSociete::ListeCategories_Click(const QString &categorie) {
  const qint64 num = m_ecran->m_num;
  if (num == 0) return;
  if (!Fonctionnel::Droit(0)) {
    ListeCategories->hide();
    Systeme::AfficherMessage(Fonctionnel::TexteSansDroits());
    return;
  }
  QPointer<FicheSociete> moi(this);
  const bool nouveauClient = categorie.contains(QLatin1String("CLIENT")) &&
                             !Texte(QStringLiteral("Categorie")).contains(QLatin1String("CLIENT"));
  const QString raisonSociale = Texte(QStringLiteral("RaisonSociale"));
  ListeCategories->hide();
  QVariantMap colonnes{{QStringLiteral("Categorie"), categorie}};
  if (categorie == ReglesProspect::ContactsPrives())
    colonnes.insert(QStringLiteral("Proprietaire"), principale().Utilisateur);
  // The pick starts from the values the card read: another user's pick meanwhile is asked
  // about, and a company deleted meanwhile refuses it.
  Fiches::Changements changements = Fiches::Depuis(m_ecran->m_ficheLue, colonnes);
  Fiches::Choix choix = Fiches::Choix::Aucun;
  const Fiches::Resultat r = Fiches::EnregistrerAvecQuestion(
      Fiches::Societes(), num, changements, &choix,
      BoiteConflit::Question([this](const QString &c) { return libelleChamp(c); },
                             &ReglesFiche::TexteChamp));
  if (!moi) return;
  if (!r.ecrit()) {
    if (r.issue == Fiches::Issue::Supprime ||
        (r.issue == Fiches::Issue::Echec && Sql::ADire(r.erreur)))
      Systeme::AfficherMessage(
          r.message(QStringLiteral("L'enregistrement de la société a échoué")));
    else if (choix == Fiches::Choix::Rouvrir)
      rouvrir(r.ligne);
    if (moi && r.issue == Fiches::Issue::Supprime) marquerDisparue(r, true);
    return;
  }
  // The picked columns show what the row now holds (the other user's, when the user took it);
  // the card's other fields keep what the user is typing.
  for (auto it = colonnes.cbegin(); it != colonnes.cend(); ++it) {
    const QVariant v = r.ligne.value(it.key());
    const QString texte = ReglesFiche::TexteChamp(it.key(), v);
    if (QLineEdit *e = Champ(it.key())) e->setText(texte);
    m_champsAffiches.insert(it.key(), texte);
    m_ecran->m_fiche.insert(it.key(), v);
    m_ecran->m_ficheLue.insert(it.key(), v);
  }
  // The user kept the other user's category: theirs set off its processes already.
  if (!Fiches::MemeValeur(QStringLiteral("Societes"), QStringLiteral("Categorie"),
                          r.ligne.value(QStringLiteral("Categorie")), categorie))
    return;
  if (nouveauClient)
    ReglesFiche::EcrireLog(QStringLiteral("Nouveau client (") + raisonSociale + QLatin1Char(')'));
  CadreBleu1->hide();
  CategorieModifiee = true;
  m_ecran->Recherche->clear();
  Systeme::PurgerCache();
  m_ecran->InitListe();
  if (!moi) return;
  ModProcessus::LancerProcessus(ModProcessus::PassageCategorie, num, 0, categorie);
  if (!moi) return;
  CategorieModifiee = false;
}

void FicheSociete::Image5_Click() {
  QLineEdit *c = Champ(QStringLiteral("StatutJuridique"));
  const QPoint p = c->mapTo(this, QPoint(0, c->height()));
  ListeStatutsJuridiques->setGeometry(p.x(), p.y(), std::max(c->width(), 90),
                                      ListeStatutsJuridiques->sizeHintForRow(0) * 10 + 6);
  basculer(ListeStatutsJuridiques);
}

void FicheSociete::ListeStatutsJuridiques_Click(const QString &statut) {
  Champ(QStringLiteral("StatutJuridique"))->setText(statut);
  ListeStatutsJuridiques->hide();
}

void FicheSociete::Image10_Click() {
  QLineEdit *c = Champ(QStringLiteral("NomContact"));
  const QPoint p = c->mapTo(this, QPoint(0, c->height()));
  ListeUtilisateurs->setGeometry(p.x(), p.y(), c->width(), TwipsEnPixels(1800));
  basculer(ListeUtilisateurs);
}

void FicheSociete::ListeUtilisateurs_Click(const QString &item) {
  if (!item.isEmpty()) {
    const qsizetype t = item.indexOf(QLatin1String(" - "));
    Champ(QStringLiteral("NomContact"))->setText(t < 0 ? item : item.left(t));
    Champ(QStringLiteral("Email"))->setText(t < 0 ? QString() : item.mid(t + 3));
  }
  ListeUtilisateurs->hide();
}

void FicheSociete::Image12_Click() {
  if (!ListeUtil->isVisible()) {
    if (!m_proprietaires) {
      m_proprietaires.emplace();
      // The owners of the companies the user may see.
      const Filtre f =
          Sql::avecCondition(QStringLiteral("SELECT DISTINCT Proprietaire FROM Societes"),
                             Visibilite::Societes(QString()), QStringLiteral("ORDER BY 1"));
      const QList<QVariantMap> l = Sql::lignes(f.sql(), f.valeurs());
      for (const QVariantMap &r : l)
        *m_proprietaires << r.value(QStringLiteral("Proprietaire")).toString().toUpper();
    }
    // The users as the base holds them now: one come, deleted or renamed since is followed.
    ListeUtil->clear();
    ListeUtil->addItems(*m_proprietaires);
    ListeUtil->addItems(Visibilite::UtilisateursVisibles(Fonctionnel::RelireUtilisateurs()));
  }
  basculer(ListeUtil);
}

void FicheSociete::ListeUtil_Click(const QString &proprietaire) {
  Champ(QStringLiteral("Proprietaire"))->setText(proprietaire);
  ListeUtil->hide();
  m_ecran->m_ficheModifiee = true;
  EnregistrerSociete();
  if (QLineEdit *f = Champ(QStringLiteral("Free1"))) f->setFocus();
}

void FicheSociete::Resume_Click() {
  if (m_ecran->m_num == 0) return;
  Champ(QStringLiteral("CP"))->setText(CPInitial);
  CadreBleu1->show();
  CadreBleu1->raise();
}

void FicheSociete::Label1_Click() {
  Ecrans::AfficherParam(3);
}

void FicheSociete::ValeurEcrite(const QString &colonne, const QString &texte) {
  if (QLineEdit *e = Champ(colonne)) e->setText(texte);
  m_champsAffiches.insert(colonne, texte);
}

void FicheSociete::FlasherCategorie() {
  CadreBleu1->show();
  CadreBleu1->raise();
  m_etapeFlash = 0;
  m_flash->start();
}
