#pragma once
// What happens on the company card's business cards once they are laid: the button bar that
// unfolds beside the card under the pointer, the marks of the contact's events in the
// follow-up tree, clicks and right clicks on a card, the contacts list, the toggle raising
// the cards, the organisation chart, "Nouveau contact..." and "Nouveau" (new company).
// The company card owns one.
//
// What it hands to other screens (through the registry):
//   FormContact      NumSoc then Num (text); unloaded then brought up for a new contact
//   FormEnvoiMail    AfficherRepondre(); properties Destinataire, Nom, NumSoc
//   FormAppelTel     properties Nom, Text1
//   FormEnvoiSMS     property NumContact (number)
//   FormEnvoiCourrier brought to the front; SelectModele("Organigramme")
//   FormAssistImportSoc brought to the front (new company)
#include <QObject>
#include <QPoint>
#include <QString>

class FicheSociete;
class FormProspect;
class MenuContact;
class QFrame;
class QLabel;
class QTimer;
class QTreeWidget;

namespace ReglesCartes {

// Height (twips) of the button bar of a card: how many of its five rows show. `detail`: the
// card's four lines; `suivanteProche`: the next card lies less than 1,000 twips below.
int HauteurBarre(const QString &detail, const QString &telephoneSociete, const QString &adresse1,
                 const QString &cp, bool suivanteProche);
// The row of the bar under a press at `y` twips (1 open, 2 e-mail, 3 call, 4 SMS, 5 letter);
// 0 exactly on a boundary.
int LigneBouton(int y);
// Whether a card's detail shows a mobile number (06 or 07, display or national form).
bool DetailAvecMobile(const QString &detail);
// The keys a contact's events are found by: its names and its e-mail.
struct Cles {
  QString nom, mail;
};
Cles ClesContact(const QString &nom, const QString &prenom, const QString &email);
// Marks the events of the follow-up tree that name the contact: every node with children goes
// white, then the parent of each leaf whose text's key holds a key gets the marking colour.
// Returns how many leaves matched.
int MarquerEvenements(QTreeWidget *arbre, const Cles &cles);
// The marking colour (red 255, green 238, blue 170).
constexpr unsigned CouleurMarque = 0xFFEEAA;

}  // namespace ReglesCartes

class CartesVisite : public QObject {
  Q_OBJECT
 public:
  CartesVisite(FormProspect *ecran, FicheSociete *carte);

  // The card has laid its business cards (a company shown): wire them.
  void CartesPosees();

  // --- the button bar and the marks ---------------------------------------------------------
  void AfficherBoutonsCarte(int index);
  // Runs the bar's unfolding to its end at once (tests).
  void FinirBoutons();
  void SelectionnerContact(int index);
  void Boutons_MouseMove(int y);
  void Boutons_MouseDown(int y);
  bool SelectionEnCours = false;
  int CarteSelection = -1;

  // --- clicks -------------------------------------------------------------------------------
  void NomVcard_MouseDown(int index);
  void NomVcard_MouseUp(int index, Qt::MouseButton bouton, const QPoint &global);
  void DetailVCard_MouseUp(int index, Qt::MouseButton bouton, const QPoint &global);
  void PlusDeCartes_Click();
  // Runs the cards' move to its end at once (tests).
  void FinirDeplacement();
  bool CartesLevees() const { return m_levees; }
  void ListeContacts_Click();
  void ListeContacts_MouseMove(int ligne);
  void ImageOrganigramme_Click();
  void NouveauContact_Click();
  void NouvelleSociete_Click();
  void CadreBleu1_Click();

  // The contact last pressed or opened, and its card (FormProspect.NumContact / NumCarte).
  QString NumContact;
  int NumCarte = -1;

  MenuContact *Menu = nullptr;
  QLabel *Image25 = nullptr;
  QFrame *Cadre = nullptr;

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;

 private:
  void etapeBoutons();
  void etapeDeplacement();
  void ouvrirContact(qint64 num);
  void menuCarte(int index, bool depuisDetail, const QPoint &global);
  void noterContact(const QString &num, int index);
  QString detail(int index) const;
  QString nom(int index) const;

  FormProspect *m_ecran;
  FicheSociete *m_carte;
  QTimer *m_boutons = nullptr;
  int m_etapeBoutons = -1;
  int m_indexBoutons = -1;
  QTimer *m_deplacement = nullptr;
  bool m_levees = false;
  int m_hautBas = -1;  // pixels: where the lowered frame sits
};
