#pragma once
// The company card: the right side of the company screen. Shows one company (summary lines,
// map, identity fields, business cards and contact list, custom fields) and writes the
// user's edits back to its row (autosave, Valider, owner pick, category pick). Its rules are
// in reglesfiche.h, deduireregion.h and dispositionfiche.h; the company screen owns
// the company tree and reaches the card through its own operations.
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>

#include "common/editions.h"
#include "companies/deduireregion.h"
#include "companies/dispositionfiche.h"
#include "companies/reglesfiche.h"
#include "data/ecriture.h"

class BoutonZel;
class CartesVisite;
class CadreBleu;
class FormProspect;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;
class QTreeWidget;

// A label that reports its clicks (summary lines, links, pictures).
class EtiquetteFiche : public QLabel {
  Q_OBJECT
 public:
  explicit EtiquetteFiche(QWidget *parent = nullptr);
 signals:
  void Click();
  void ClicDroit(const QPoint &global);

 protected:
  void mousePressEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
};

// The ring drawn around the map's cross while it lands: a circle of diameter `diametre`
// (pixels) about the widget's centre.
class RondFiche : public QWidget {
  Q_OBJECT
 public:
  explicit RondFiche(QWidget *parent = nullptr);
  int diametre() const { return m_diametre; }
  void setDiametre(int d);

 protected:
  void paintEvent(QPaintEvent *) override;

 private:
  int m_diametre = 0;
};

// An editing window whose rule is the autosave: leaving it writes the card (it asks only
// when the base refuses the write).
class FicheSociete : public QWidget, public FenetreEdition {
  Q_OBJECT
 public:
  explicit FicheSociete(FormProspect *ecran);
  ~FicheSociete() override;

  // --- the way out (common/editions.h) -----------------------------------------------------
  bool EditionEnCours() const override { return ModificationsEnAttente(); }
  bool EnregistrerEdition() override;
  void AbandonnerEdition() override;
  Regle RegleSortie() const override { return Regle::Enregistrer; }

  // --- operations of the screen ------------------------------------------------------------
  // Shows company `num` (AfficherItem). Pending edits of the company shown are
  // saved first. A display in progress (its cards or ring still appearing) is superseded.
  void AfficherItem(qint64 num);
  // Empties the card of the company it showed (gone, or out of sight in the trash): no name,
  // field, business card or follow-up row of it stays.
  void Vider();
  // Writes the card into the company's row (EnregistrerSociete). False when the
  // save was refused or failed (the user was told).
  bool EnregistrerSociete();
  void Valider_Click();
  // The autosave timer's tick (the 100 ms timer calls it).
  void Timer1_Timer();
  // The screen leaves the front: pending edits, identity fields included, are saved.
  void Form_Deactivate();
  // Whether the card holds edits not yet saved: marked, or an identity field changed.
  bool ModificationsEnAttente() const;
  // A column another command of the screen wrote for this company: the card shows the value
  // as saved (a later save writes it, never the old one).
  void ValeurEcrite(const QString &colonne, const QString &texte);
  // Another user changed the company shown (`societe`: its row; `contacts`: its contacts):
  // the card shows it as it now stands, without the display's animation and without leaving
  // the tree or the follow-up where they are. Fields the user is editing are left alone
  // (the save compares them with the base); contacts are laid again whatever. A company
  // deleted meanwhile empties a card that holds no edit and says so; one the user may no
  // longer see empties it.
  void Actualiser(bool societe, bool contacts);
  // The category field's flash (the category menu's "Créer une nouvelle catégorie").
  void FlasherCategorie();
  // Pick-list handlers.
  void Image1_Click();
  void ListeCategories_Click(const QString &categorie);
  void Image5_Click();
  void ListeStatutsJuridiques_Click(const QString &statut);
  void Image10_Click();
  void ListeUtilisateurs_Click(const QString &item);
  void Image12_Click();
  void ListeUtil_Click(const QString &proprietaire);
  void Resume_Click();
  void Label1_Click();
  // The "Général" tab (shows the custom fields, hides the other lower panels).
  void BoutonZel2_Click();
  // Lays the card out for the screen's size (twips of the whole screen).
  void Form_Resize();
  // Puts control `w` under the layout's rules as control `nom` (the lower panels' controls).
  void placer(QWidget *w, const QString &nom);

  // --- animation of a display (cards one by one, the ring around the cross) ---------------
  bool AnimationEnCours() const;
  // One step of the running animation (its timer calls it; tests may call it).
  void AvancerAnimation();
  // Runs the animation to its end at once.
  void FinirAnimation();

  // --- state ------------------------------------------------------------------------------
  // The company shown was deleted, or put in the trash, by another user: the card reads so
  // and takes no typing (its fields and the quick entry are read-only) until another company
  // is shown (or, for the trash, until it is taken out of it). PhraseDisparue() says which.
  bool SupprimeeAilleurs() const { return m_supprimeeAilleurs; }
  QString PhraseDisparue() const { return m_phraseDisparue; }
  // Reads the company shown afresh, whatever the card holds: true, the card then saying so,
  // when another user deleted it or put it in the trash since the card read it, or when the
  // user may no longer see it (before a quick entry is written for it).
  bool Disparue();
  QLineEdit *Champ(const QString &colonne) const { return m_champs.value(colonne); }
  QString Texte(const QString &colonne) const;
  ReglesFiche::Champs Champs() const;
  bool CategorieModifiee = false;
  bool AffichageAnime = false;
  bool ClicDroitListe = false;
  QString DateClientInitiale, RaisonSocialeInitiale, CPInitial, IP;
  QString CleRegion;
  int NbCartes = 0;
  ReglesFiche::Autosave Autosave;
  // The contact numbers of the business cards and of the list entries, in order.
  QList<qint64> NumerosCartes() const;
  QList<qint64> NumerosListe() const;
  bool CarteEuropeAffichee() const { return m_europe; }

  // --- controls -----------------------------------------------------------------------------
  std::array<EtiquetteFiche *, 4> Resume{};  // name, main contact, address block, parent
  EtiquetteFiche *Resume3 = nullptr;         // web address
  QLabel *NonEnregistre = nullptr;           // shown while a refused save's text waits
  QLabel *AvisLectureSeule = nullptr;        // shown while the user may not change the company
  QLabel *Image2 = nullptr, *Croix = nullptr;
  RondFiche *Rond = nullptr;
  CadreBleu *CadreBleu1 = nullptr;  // identity panel
  EtiquetteFiche *Image1 = nullptr, *Image5 = nullptr, *Image10 = nullptr;
  QListWidget *ListeCategories = nullptr, *ListeStatutsJuridiques = nullptr,
              *ListeUtilisateurs = nullptr;
  BoutonZel *Valider = nullptr;
  QWidget *FrameCarte = nullptr, *Frame1 = nullptr;
  QListWidget *ListeContacts = nullptr;
  QList<QLabel *> ImageVCard, NomVcard, DetailVCard;
  EtiquetteFiche *PlusDeCartes = nullptr, *NouveauContact0 = nullptr, *ImageOrganigramme = nullptr;
  BoutonZel *BoutonZel2 = nullptr, *BoutonZel1 = nullptr, *BoutonFinance = nullptr,
            *BoutonAutre = nullptr, *Opportunites = nullptr;
  QWidget *CadreO = nullptr;
  QWidget *WebBrowser1 = nullptr, *Shape4 = nullptr;
  QWidget *CadreAutres = nullptr, *CadreFinance = nullptr, *CadreLiens = nullptr,
          *CadreOpportunites = nullptr;
  QLabel *Label5_6 = nullptr;
  EtiquetteFiche *Label1 = nullptr;
  QString m_texteLabel1;  // Label1's words (a pencil on a narrow card)
  std::array<QLabel *, 6> LabelFree{};
  // The captions "Date de création", "Client depuis" and "Propriétaire".
  std::array<QLabel *, 3> m_libellesAutres{};
  EtiquetteFiche *Image12 = nullptr, *Image15 = nullptr;
  QListWidget *ListeUtil = nullptr;
  QWidget *CadreSuivi = nullptr;
  QCheckBox *ToutEvenement = nullptr;
  QLineEdit *RechercheS = nullptr;
  QTreeWidget *ListeSuivi = nullptr;
  QLabel *Image18 = nullptr;
  QWidget *CadreSaisie = nullptr;
  QLineEdit *TexteSaisi = nullptr;
  QPushButton *ValiderSaisie = nullptr;
  QWidget *FrameBoutons = nullptr;
  QLabel *Boutons = nullptr;
  QLabel *Image16 = nullptr;
  EtiquetteFiche *Image17 = nullptr;
  QTimer *Timer1 = nullptr;
  // What happens on the business cards once laid (cartesvisite.h).
  CartesVisite *Cartes = nullptr;

 signals:
  // The card is emptied before a company shows (the documents browser goes blank).
  void CarteVidee();

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;

 private:
  void construire();
  void construireIdentite();
  void construireContacts();
  void construirePanneaux();
  void construireSuivi();
  QLineEdit *nouveauChamp(QWidget *parent, const QString &colonne);
  void remettreAZero();
  // The fields from the row `ligne`. `enPlace` (another user's change): only the columns
  // whose value differs from the one the card read, and never the field the user is in (it
  // keeps the value read, for the save to compare); false when nothing changed.
  bool remplirChamps(const QVariantMap &ligne, bool enPlace = false);
  void afficherResume();
  void poserCartes(const QList<ReglesFiche::Contact> &contacts);
  // The business cards and the contact list taken away, and laid again from `contacts`.
  void reposerCartes(const QList<ReglesFiche::Contact> &contacts);
  void montrerCarte(int i);
  // The region of the card's fields, with no cross off the Europe picture (the grid's places
  // are that picture's).
  ReglesCarte::Region regionCarte() const;
  void placerCroix(const ReglesCarte::Region &r);
  void demarrerRond();
  void etapeRond();
  void selectionnerDansArbre();
  void autresEcrans();
  void basculer(QWidget *liste);
  // The custom-fields panel's rows: two columns when the panel is as wide as designed, one
  // under the other (rows drawn closer) when it is narrower.
  void disposerAutres();
  void ecrireChamps(const ReglesFiche::Champs &champs);
  // A field's caption in messages: a custom field's own caption, else the card's.
  QString libelleChamp(const QString &colonne) const;
  // After a save: the row as it stands now becomes the card's; the fields the user changed keep
  // what was written, those another user changed meanwhile show their value.
  void montrerEcrit(const QVariantMap &ancienne, const QVariantMap &ligne,
                    const Fiches::Changements &changements);
  // The user chose to reopen the card after another user's change: it shows `ligne`.
  void rouvrir(const QVariantMap &ligne);
  ReglesFiche::Champs m_champsAffiches;  // the field texts as the display filled them

  // Read-only, or back to what each field was.
  void figerSupprimee(bool supprimee);
  // The company shown is gone for this card (a save or a read answered Supprime): the card
  // says `r.supprime`, no longer holds anything to write, takes no typing, and the tree no
  // longer shows it. A deletion forgets the company (what was typed stays to be copied); the
  // trash keeps it shown as it stands.
  // `dite`: the user was just told (the box of a refused save); else the first key the user
  // types on the card tells it.
  void marquerDisparue(const Fiches::Resultat &r, bool dite);
  // The company shown is one the user may no longer see (a right or a service changed, its
  // owner changed): the card forgets it, PhraseDisparue() then saying why. False when he may.
  bool oublierSiCachee(qint64 num, const Visibilite::Regle &regle);
  // Whether the card holds what a save the base refused left unsaved: said beside the summary.
  void signalerNonEnregistre(bool attente);
  // Without right 0 the company shown opens read-only, visibly, before anything is typed (the
  // save would refuse it anyway): the notice on the card under its summary (and on the status
  // line), its fields, pickers, Valider and "Nouveau contact..." greyed. Without right 2 the
  // quick entry takes no typing either. Asked at every display: a right an administrator
  // changed meanwhile applies at the next company shown.
  void appliquerDroitModification();
  bool m_sansDroitModification = false;
  bool m_supprimeeAilleurs = false;
  QString m_phraseDisparue;
  bool m_disparitionDite = false;
  QHash<QLineEdit *, bool> m_lectureSeuleAvant;

  FormProspect *m_ecran;
  QHash<QString, QLineEdit *> m_champs;
  DispositionFiche::Controles m_disposition;
  QHash<QString, QWidget *> m_places;
  bool m_europe = true;
  // The display's animation: cards still to show, then the ring.
  QTimer *m_animation = nullptr;
  QList<int> m_cartesAMontrer;
  int m_largeurRond = -1;  // twips; -1: no ring running
  bool m_rondApproche = false;
  QPoint m_centreCroix;  // pixels in the map
  QTimer *m_flash = nullptr;
  int m_etapeFlash = 0;
  // The owners the companies name (upper case), read once for the screen's life; the users
  // beside them are read each time the owner list opens.
  std::optional<QStringList> m_proprietaires;
  bool m_enregistrementEnCours = false;
};
