#pragma once
// The pop-up menu of one contact, shown by the business cards of the company card and by the
// contact window's "Plus ...." button. Every entry acts on the contact the menu was opened
// for (its Cible), never on another card pressed since.
//
// What it hands to other screens (through the registry):
//   FormContact     NumSoc then Num (text) to open the contact
//   FormAppelTel    properties Nom, Text1 (a fresh window)
//   FormEnvoiMail   AfficherRepondre(); properties Destinataire, NumSoc, NumContact
//   FormEnvoiSMS    property NumContact (number)
//   FormEnvoiCourrier brought to the front
//   FormProspect    AfficherItem(num) after a move or a deletion;
//                   MenuEvenementCollectif_Click(index, numContact)
#include <QObject>
#include <QPoint>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "common/operation.h"

class QAction;
class QMenu;
class QWidget;

namespace ReglesMenuContact {

// Dials a number or calls a Skype identifier (the telephony of the shell binds it).
extern Operation<bool(const QString &numero)> ComposerNumero;

// The company whose stored name has the same search key as the typed `saisie` (keys compared
// on both sides); the first by number when several do, 0 when none.
qint64 SocieteDeNom(const QString &saisie);
// Moves contact `numContact` to company `numSoc`. False when the base refused, or without the
// right the re-attachment needs (right 1, the right to delete contacts: the contact leaves its
// company), `erreur` (if given) then receiving the refusal text.
bool Rattacher(qint64 numContact, qint64 numSoc, QString *erreur = nullptr);

// The deletion journal's block of a contact: line 1 (date, time, user, the company's name),
// then "Contact supprimé :" and the row when there is one; every line CR LF ended.
QString BlocSuppression(const QVariantMap &contact, const QString &raisonSociale,
                        const QString &utilisateur);
// Deletes contact `num`: the row goes, then its block is appended to the deletion journal and
// the activity journal notes it. False, with the reason, when the row could not be deleted
// (nothing is journalled then), or without the right to delete (right 1), `erreur` then
// receiving the refusal text.
bool Supprimer(qint64 num, QString *erreur = nullptr);

// The Skype call of a card's name: a name that is not a number and is longer than 5
// characters is an identifier (blanks become "_"), "" otherwise.
QString IdentifiantSkype(const QString &nom);

}  // namespace ReglesMenuContact

class MenuContact : public QObject {
  Q_OBJECT
 public:
  // The contact the menu is opened for: from a business card (its name and detail lines) or
  // from the contact window (its fields).
  struct Cible {
    qint64 numContact = 0;
    qint64 numSoc = 0;  // the company shown on the company card
    QString nomCarte, detailCarte;
    bool fenetre = false;  // opened from the contact window
    QString prenom, nom, email, telephone, mobile;
  };

  explicit MenuContact(QWidget *parent);

  // Sets the contact, enables the entries as the caller says, and pops the menu up.
  void Montrer(const Cible &cible, const QPoint &global);
  const Cible &CibleCourante() const { return m_cible; }
  void DefinirCible(const Cible &c) { m_cible = c; }

  // Where the menu opens; the default pops it up without waiting. Tests record it.
  using Montreur = std::function<void(QMenu *, const QPoint &)>;
  void DefinirMontreur(Montreur m) { m_montreur = std::move(m); }
  // The input box of "Rattacher..."; an empty answer is a cancel. Tests answer it.
  using Saisie = std::function<QString(const QString &invite)>;
  static void DefinirSaisie(Saisie s);

  // The entries' handlers.
  void MenuOuvrirContact_Click();
  void MenuAppelerContact_Click();
  void MenuContactEmail_Click();
  void MenuContactTexto_Click();
  void MenuContactCourrier2_Click();
  void MenuContacterSkype_Click();
  void MenuContactRappacher_Click();
  void MenuSupprimerContact_Click();
  void MenuEvenementCollectif_Click(int index);
  // Fills the sub-menu of collective events from the program's list.
  void RemplirCollectifs();

  QMenu *Menu = nullptr;
  QAction *MenuOuvrirContact = nullptr, *TR6 = nullptr, *MenuAppelerContact = nullptr,
          *MenuContactEmail = nullptr, *MenuContactTexto = nullptr, *MenuContactCourrier2 = nullptr,
          *MenuContacterSkype = nullptr, *TR7 = nullptr, *MenuContactRappacher = nullptr,
          *MenuRTEC = nullptr, *TR12 = nullptr, *MenuSupprimerContact = nullptr;
  QMenu *MenuEvenementCollectif = nullptr;

 private:
  QAction *entree(const char *nom, const QString &texte, void (MenuContact::*slot)());
  void reafficherSociete();
  Cible m_cible;
  Montreur m_montreur;
};
