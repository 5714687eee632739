#pragma once
// The contact window "FICHE D'IDENTITE": one row of Contacts, its identity fields, the save,
// the commands about the person (mail, call, event, quick note, web links, the contact menu),
// the contact's follow-up tree, the vCard and the photo. One instance, created on first use.
//
// Callers bring it up, write NumSoc, then Num (numbers): writing Num loads that contact. A new
// contact: unload, bring up again, write NumSoc only (Num stays 0). Read by others while shown:
// Num, NumSoc, Nom, Prenom, Email, Telephone, Mobile.
//
// What it hands to other screens (through the registry):
//   FormProspect   AfficherItem(num), property TexteSaisi then ValiderSaisie_Click()
//   FormAction     properties NumSoc, TexteAction, Societe, Utilisateur;
//                  Ecrans::AfficherEvenement(num, -1)
//   FormEnvoiMail  AfficherRepondre(); properties NumContact, NumSoc, Destinataire
//   FormAppelTel   properties Nom, Text1
//   FormAO         Ecrans::AfficherOffre(num) (common/ecransfiches.h)
//   FormNewWeb     Naviguer(adresse)
//   FormCV         AfficherItem(num) after its contact was saved
//   FormMailing    unloaded when a contact is created
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "common/editions.h"
#include "companies/formcontactregles.h"
#include "companies/suivicontact.h"

class BoutonZel;
class MenuContact;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

// An editing window: every way out asks before dropping what was typed.
class FormContact : public QWidget, public FenetreEdition {
  Q_OBJECT
  Q_PROPERTY(qint64 Num READ Num WRITE setNum)
  Q_PROPERTY(qint64 NumSoc READ NumSoc WRITE setNumSoc)
  Q_PROPERTY(QString Nom READ Nom)
  Q_PROPERTY(QString Prenom READ Prenom)
  Q_PROPERTY(QString Email READ Email)
  Q_PROPERTY(QString Telephone READ Telephone)
  Q_PROPERTY(QString Mobile READ Mobile)

 public:
  explicit FormContact(QWidget *parent = nullptr);
  ~FormContact() override;

  // The contact shown and its company; 0 for none (a new contact).
  qint64 Num() const { return m_num; }
  // Loads contact `num` over the fields (Num_Change).
  void setNum(qint64 num);
  qint64 NumSoc() const { return m_numSoc; }
  void setNumSoc(qint64 n) { m_numSoc = n; }
  QString Nom() const;
  QString Prenom() const;
  QString Email() const;
  QString Telephone() const;
  QString Mobile() const;
  // The window's fields as the save reads them.
  ReglesContact::Fiche FicheCourante() const;

  // --- the way out (common/editions.h) -----------------------------------------------------
  bool EditionEnCours() const override;
  bool EnregistrerEdition() override { return enregistrer(); }
  void AbandonnerEdition() override;

  // --- commands ---------------------------------------------------------------------------
  Q_INVOKABLE void BoutonZel2_Click();  // Valider
  Q_INVOKABLE void BoutonZel1_Click();  // Fermer
  Q_INVOKABLE void BoutonZel4_Click();  // "+": new event about the person
  Q_INVOKABLE void BoutonZel3_Click();  // "Plus ....": the contact menu
  Q_INVOKABLE void OK_Click();
  Q_INVOKABLE void ImageMenu_Click(int index);
  Q_INVOKABLE void ListeLiens_Click();
  Q_INVOKABLE void Label3_Click();
  Q_INVOKABLE void AfficherSuivi_Click();
  Q_INVOKABLE void Image2_Click();

  // --- follow-up --------------------------------------------------------------------------
  Q_INVOKABLE void InitSuivi();
  Q_INVOKABLE void ValiderSaisieRapide();
  void ListeSuivi_MouseDown(Qt::MouseButton bouton);
  void ListeSuivi_NodeClick(QTreeWidgetItem *noeud, const QPoint &global);
  void MenuFiOuvrirEvt_Click();
  void MenuFiMarquerEffectue_Click();
  void MenuFiSupprimerEvt_Click();
  bool ClicDroitSuivi = false;
  qint64 NumEvtSel = 0;
  // The node of key `cle`, nullptr when none.
  QTreeWidgetItem *NoeudSuivi(const QString &cle) const;

  // --- vCard ------------------------------------------------------------------------------
  // Writes the contact's vCard file; its path, empty when nothing was written.
  QString ExporterVCard();
  // The vCard file's path for the names shown.
  QString FichierVCard() const;
  Q_INVOKABLE void VCard_Click();
  void MenuOuvrirVcard_Click();
  void MenuEnvoyerVCard_Click();

  // --- photo ------------------------------------------------------------------------------
  void Photo_MouseDown(Qt::MouseButton bouton, const QPoint &global);
  void MenuCollerPhoto_Click();
  void MenuSupprimerPhoto_Click();
  // The photo file shown, empty when none.
  QString PhotoAffichee() const { return m_photo; }
  QString FichierPhoto;  // the clipboard's first file at the last press on the photo

  // Where pop-up menus open; the default pops them up without waiting. Tests record them.
  using Montreur = std::function<void(QMenu *, const QPoint &)>;
  void DefinirMontreur(Montreur m);
  // Opens a document (the vCard file); tests record it.
  using Ouvreur = std::function<bool(const QString &chemin)>;
  static void DefinirOuvreur(Ouvreur o);

  // --- controls ---------------------------------------------------------------------------
  QLineEdit *Titre = nullptr, *NomChamp = nullptr, *PrenomChamp = nullptr,
            *TelephoneChamp = nullptr, *MobileChamp = nullptr, *EmailChamp = nullptr,
            *Fonction = nullptr, *Service = nullptr, *Remarques = nullptr, *Text1 = nullptr;
  QLabel *Label1_2 = nullptr;  // "Nom" / "Titre - Nom"
  QLabel *Image2 = nullptr;
  QListWidget *ListeServices = nullptr;
  QListWidget *ListeLiens = nullptr;
  QLabel *Label5_4 = nullptr;  // "Sur le net" heading
  QList<QLabel *> ImageMenu;   // e-mail, mobile, telephone
  BoutonZel *BoutonZel1 = nullptr, *BoutonZel2 = nullptr, *BoutonZel3 = nullptr,
            *BoutonZel4 = nullptr, *Ok = nullptr;
  QTreeWidget *ListeSuivi = nullptr;
  QLabel *AfficherSuivi = nullptr, *Label3 = nullptr;
  QLabel *Photo = nullptr, *Label2 = nullptr, *VCard = nullptr;
  QLabel *AvisLectureSeule = nullptr;
  QMenu *MenuVcard = nullptr, *MenuFiEvt = nullptr, *MenuPhoto = nullptr;
  QAction *MenuOuvrirVcard = nullptr, *MenuEnvoyerVCard = nullptr, *MenuFiOuvrirEvt = nullptr,
          *MenuFiMarquerEffectue = nullptr, *MenuFiSupprimerEvt = nullptr,
          *MenuCollerPhoto = nullptr, *MenuSupprimerPhoto = nullptr;
  MenuContact *MenuContact_ = nullptr;

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

 private:
  void construire();
  // The save of Valider; false when refused or failed (the window stays as typed).
  bool enregistrer();
  void fermer();
  void Form_Load();
  void remplir(const ReglesContact::Fiche &f, bool emailIncorrect);
  void montrerCivilite(bool oui);
  void afficherPhoto();
  // Without right 0 the contact opens read-only, visibly: the notice over the buttons, its
  // fields, the service picker, the photo's commands and Valider greyed. The follow-up's
  // "done" and "delete" are greyed without rights 2 and 3.
  void appliquerDroitModification();
  void remarquesChangees();
  void montrer(QMenu *menu, const QPoint &global);
  qint64 numero() const;
  qint64 numeroSoc() const;

  qint64 m_num = 0, m_numSoc = 0;
  QString m_remarquesAcceptees;
  // The contact as loaded: a save writes what changed since, from the row read.
  ReglesContact::Chargement m_charge;
  QString m_photo;
  QImage m_image;  // the photo at its own size
  bool m_dansRemarques = false;
  bool m_enregistrement = false;
  QString m_empreinteLue;  // what the fields held after the last load or save
  Montreur m_montreur;
};

namespace Societes {
// Registers the contact window in the screen registry.
void EnregistrerFormContact();
}  // namespace Societes
