#pragma once
// FormMessagerie, the mailbox window "Messagerie / Echanges téléphoniques": the folder panel
// and the users list on the left, the list page of the chosen folder (ListeMails) and the view
// of one mail or event (WebBrowser1), the icon bar and its commands, and the wait on the "Auto"
// copy's mail run.
//
// The window's code lies in several files, one per concern:
//   formmessagerie.cpp       loading, layout, folders, users list, icon bar, settings menu
//   actionsmessagerie.cpp    reply, forward, print, delete, restore, link, cards, candidates
//   processusmessagerie.cpp  icon 5: the mail run in this copy or in the "Auto" copy, Timer1
//   formmessagerieliste.cpp  ChargerListe and the users' choice (rules in listemessagerie.h)
//   formmessagerievue.cpp    a row clicked, the mail and event views, attachments, re-analysis
//                            (pages in vuemessagerie.h)
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "mailbox/vuemessagerie.h"

class BoutonZel;
class CadreBlanc;
class PageWeb;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QTimer;

// What the window shows and what its commands act on.
struct EtatMessagerie {
  int DossierCourant = 1;  // folder chosen last (only LibDossiers_Click changes it)
  int DossierAffiche = 1;  // folder whose list was built last
  int VueEnLigne = 0;      // 0 list beside the view, 1 list above the view
  bool UtilisateursCharges = false;
  bool ChoixUtilisateurs = false;
  bool RafraichissementAuto = false;
  qint64 NbMessages = 0;
  int IconeSurvolee = 0;  // 0: none
  QString CheminFichier;
  qint64 NumMessageCourant = 0;
  qint64 NumEvenementCourant = 0;
  qint64 NumSocCourant = -1;
  qint64 NumContactCourant = -1;
  QString EmailExpediteurCourant;
  QString TexteCourant;
  QString ContenuCourant;
  bool EmlCharge = false;
};

class FormMessagerie : public QWidget {
  Q_OBJECT
 public:
  explicit FormMessagerie(QWidget *parent = nullptr);
  ~FormMessagerie() override;
  static QString Nom();  // "FormMessagerie"
  // The users list's item data holding the stored name ("Systeme"), which the lists filter
  // on; the item's text is the name as the user reads it ("Système").
  static constexpr int kRoleNomStocke = Qt::UserRole + 1;

  // Reloads the list of the current folder.
  Q_INVOKABLE void InitListe();
  // Reloads the list of folder `dossier`, the current folder left as it is.
  Q_INVOKABLE void AfficherVue(int dossier);
  // A click on folder label `index` (the status strip passes 5).
  Q_INVOKABLE void LibDossiers_Click(int index);

  const EtatMessagerie &etat() const { return m_etat; }

  // The four values the CV import reads and writes while the mailbox hands it a mail.
  bool reanalPJ = false;    // a re-analysis of a received application is running
  bool vmailTexte = false;  // the CV analysis works on a mail's text
  QString nomficTxt;        // the text file holding that mail text
  QString numsocMail;       // company row of the candidate the last analysis made or updated

  // The company name asked by "Associer à une société" (tests answer in its place): the
  // name, or a null text when cancelled.
  static std::function<QString(QWidget *parent)> &saisirNomSociete();
  // The print preview of a page (tests answer in its place): true when printed.
  static std::function<bool(PageWeb *page)> &apercuImpression();

  // ---- formmessagerieliste.cpp
  // Builds and shows the list page of folder `dossier`.
  void ChargerListe(int dossier);
  // Whether `texte` (a recipient address or an event's user) belongs to the chosen users.
  bool UtilisateurSelectionne(const QString &texte) const;
  // Enter in the search box reloads the current folder.
  void Recherche_KeyUp(int touche);

  // ---- formmessagerievue.cpp
  // A "#<n>" or "#<n>contextmenu" marker of the list page.
  void ListeMails_Marqueur(const QString &marqueur);
  // Shows mail `num`; false when no Messages row has that number. A mail with a raw mail is
  // read on a worker: the view says "Chargement en cours ..." until it is shown, and the
  // window goes on meanwhile (another row clicked, the window closed: the late result is
  // dropped).
  bool ShocMessage(qint64 num);
  // Whether the mail asked last is still being read for the view.
  bool ChargementEnCours() const { return m_vueEnCours; }
  void ModeHTML_MouseUp();
  // A "#pj..." marker of the view page.
  void WebBrowser1_Marqueur(const QString &marqueur);
  void ViderDossierPJ();
  void MenuReanaCand_Click();
  // The page under the header that shows a mail's own HTML as outside content (HTML mode);
  // null until the first HTML mail.
  PageWeb *vueCourrier() const;

 private:
  // ---- formmessagerievue.cpp
  void AfficherEvenement(qint64 num);
  void AfficherModeTexte(const QString &bloc);
  bool AfficherModeHtml(const QString &bloc, const QString &courrier);
  // The view of a mail: prepared at once when it reads no raw mail, else on a worker (one at
  // a time: every preparation writes the same folders).
  void LancerVue(VueMessagerie::DemandeVue demande);
  void DemarrerVue(VueMessagerie::DemandeVue demande);
  void AppliquerVue(const VueMessagerie::VuePreparee &vue);
  // Drops the mail being prepared: nothing of it will be shown.
  void AbandonnerVue();
  quint64 m_generationVue = 0;  // the preparation whose result is awaited
  bool m_vueEnCours = false;
  std::optional<VueMessagerie::DemandeVue> m_vueEnAttente;  // waits for the running worker
  VueMessagerie::DemandeVue m_demandeCourante;              // the last asked, without its mail
  PageWeb *VueCourrier();
  void MasquerCourrier();
  void AjusterEntete();
  void VueChargee();
  QPointer<PageWeb> m_vueCourrier;
  QString m_contenuMail;      // Messages.Contenu of the mail shown, as stored
  QStringList m_fichiersPJ;   // the attachment files listed for the mail shown (file mode)
  bool m_enteteSeul = false;  // the view holds the header above the mail's own HTML
  QString m_blocEntete;       // header block of the mail shown in HTML mode
  QString m_pageCourrier;     // its own HTML page, unpacked

 protected:
  // ---- formmessagerie.cpp
  void resizeEvent(QResizeEvent *e) override;
  bool eventFilter(QObject *objet, QEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  // Closing unloads the window: the next opening starts again from folder 1.
  void closeEvent(QCloseEvent *e) override;

 private:
  // ---- formmessagerie.cpp
  void construire();
  void Form_Load();
  void Form_Resize();
  void MenuM_Click(int index);
  void MenuM_MouseMove(int index);
  void LibDossiers_MouseMove(int index);
  void ListeUtilisateurs_Click();
  void ListeUtilisateurs_MouseUp();
  void Label5_Click();
  void LoupeCV_Click();
  void SurvolLiens(int lien);  // 0 none, 1 ConsulterSoc, 2 ConsulterContact
  // The contact link offered for the sender `email` (named `nom`) when a contact has that
  // address; otherwise it reads "Consulter le contact", greyed, and says why.
  void OffrirContact(const QString &email, const QString &nom);
  // The company link for the mail or event shown, filed on company `numSoc`: "Consulter la
  // société <name>" when it exists; otherwise "Consulter la société", greyed, saying why, and
  // NumSocCourant reset so that no earlier mail's company stays behind it.
  void OffrirSociete(qint64 numSoc);
  void RemplirUtilisateurs();
  // An administrator changed what this user may see: the mail or event shown is put away, the
  // users list and the folder's list built again.
  void SuivreVisibilite();
  void ChangerDisposition();      // icon 6
  void AfficherMenuParametres();  // icon 7

  // The window tests set the item shown as the views would.
  friend class TstActionsMessagerie;
  friend class TstProcessusMessagerie;

  // ---- actionsmessagerie.cpp
  void PreparerReponse(bool transfert);
  void ImprimerMessage();
  void ImprimerVue();  // icon 3
  // Loads `fichier` in the hidden print page, then opens its preview (the message on failure).
  void ApercuFichier(const QString &fichier, int contenu);
  void EffacerMessage();           // icon 4
  void ImporterSocietesOutlook();  // icon 8
  void MenuDetailHTML_Click();
  void MenuAssocier_Click();
  void MenuSupprimer_Click();
  void MenuRestaurer_Click();
  void MenuFIcheSoc_Click();
  void ConsulterSoc_Click();
  void ConsulterContact_Click();
  void BoutonZel2_Click();
  void MinimiserSurPrincipale();
  // No mailbox address set: asks whether to set it (the settings then open). True then.
  bool AdresseManquante();

  // ---- processusmessagerie.cpp
  void LancerProcessus();  // icon 5
  void Timer1_Timer();
  // Whether another copy holding the main title runs, the one just started included until
  // it has registered or ended.
  bool CopieAutoEnCours();
  qint64 m_pidAuto = 0;             // the "Auto" copy this window started, 0 when none
  bool m_autoInscrit = false;       // it has been seen registered
  bool m_processusEnCours = false;  // the in-copy run

  EtatMessagerie m_etat;
  // Raw mail of the mail shown, or none (also while it is being read on a worker).
  std::shared_ptr<Releve::Email> m_mailCourant;

  // Controls (built by formmessagerie.cpp, used by every file).
  QPointer<PageWeb> m_listeMails;
  QPointer<PageWeb> m_vue;  // WebBrowser1
  QPointer<CadreBlanc> m_cadreBlanc1;
  QPointer<BoutonZel> m_boutonZel1;
  QPointer<BoutonZel> m_boutonZel2;
  QPointer<QCheckBox> m_modeHTML;
  QPointer<QLineEdit> m_recherche;
  QPointer<QListWidget> m_listeUtilisateurs;
  QPointer<QLabel> m_consulterSoc;
  QPointer<QLabel> m_consulterContact;
  QPointer<QMenu> m_menuMessage;
  QPointer<QMenu> m_menuParametres;
  QPointer<QTimer> m_timer1;
  QList<QLabel *> m_libDossiers;     // index = folder number, 0..18
  QList<QLabel *> m_imagesDossiers;  // Image1, same indexes
  QList<QLabel *> m_icones;          // MenuM, index 1..8 (0 unused)
  QList<QLabel *> m_legendes;        // LegendeM, the words under the icons, same indexes
  QPointer<QFrame> m_shape3;         // marker behind the chosen folder
  QPointer<QFrame> m_shape5;         // band behind the icon bar
  QPointer<QLabel> m_loupeCV;
  QPointer<QLabel> m_label5;       // "Tout décocher"
  QPointer<PageWeb> m_impression;  // hidden page of "Imprimer"
};
