#pragma once
// The company card's follow-up panel: the tree of the company's events (built by
// arbresuivi.h), its search box and switches, the event pop-up menu, the quick entry under it
// with its hint, the registration to a collective event, and the links to the task list and
// to the processes. The company screen owns one and reaches it through its own operations.
//
// What it hands to other screens (through the registry):
//   FormAction         Ecrans::AfficherEvenement(num, numSoc); properties NumSoc,
//                      Societe for a new event of the company
//   FormAO             Ecrans::AfficherOffre(num), Ecrans::OffreAffichee() (ecransfiches.h)
//   FormEnvoiMail      properties Emetteur, Destinataire, Sujet, NumSoc, and HTMLED (the
//                      editor page DHTML.html of the temporary folder, which shows email.html)
//   FormAffectation    properties NumEvt (text) and Label1 (caption of its first label)
//   FormListeActions, FormProcessus, FormAccueil brought to the front
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include "companies/arbresuivi.h"

class FormProspect;
class FicheSociete;
class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QTimer;
class QTreeWidgetItem;

class SuiviSociete : public QObject {
  Q_OBJECT
 public:
  SuiviSociete(FormProspect *ecran, FicheSociete *carte);

  // --- the tree -----------------------------------------------------------------------------
  // Rebuilds the tree and the processes list of the company shown (FormProspect.InitSuivi).
  void InitSuivi();
  // The same after another user's change of the company's events: the list read again where
  // it stood (selection and scroll kept), with none of a new display's side effects (the
  // tree's open group, the processes panel opened).
  void Actualiser();
  void ListeSuivi_MouseDown(Qt::MouseButton bouton, const QPoint &global);
  void ListeSuivi_NodeClick(QTreeWidgetItem *noeud);
  void ListeSuivi_DblClick();
  void RechercheS_Change();
  void LoupeRechS_Click();
  void ImageToutAfficher_Click();
  void ImageListeDeroulante_Click(int index);
  // The node of key `cle`, nullptr when the tree has none.
  QTreeWidgetItem *Noeud(const QString &cle) const;
  // What the last build gave (the panel shows it).
  const ArbreSuivi::Resultat &DerniereConstruction() const { return m_resultat; }

  // --- the event menu ---------------------------------------------------------------------
  void MenuEditEvenement_Click();
  void MenuSupprEvenement_Click();
  void MenuImprimerEvt_Click();
  void MenuRepondre_Click();
  void MenuEvtTE_Click();

  // --- quick entry and the links ------------------------------------------------------------
  void ValiderSaisie_Click();
  void InscrireCollectif(qint64 numContact, qint64 numEvt);
  void MenuEvenementCollectif_Click(int index, qint64 numContact);
  void NouvelEvenementContact();
  void InfoSaisie_Click();
  // The hint's two timers call these; tests may call them.
  void FinAttenteSaisie();
  void EtapeClignotement();
  bool ClignotementEnCours() const;
  void Image17_Click();
  void InfoProcess_Click();
  void Label2_Click();
  void Opportunites_Click();

  // --- state and controls -------------------------------------------------------------------
  bool ClicDroitSuivi = false;
  bool SuiviDeploye = false;
  QLabel *LoupeRechS = nullptr;
  QFrame *ShapeRechercheS = nullptr;
  QLabel *ImageToutAfficher = nullptr;
  QLabel *ImageListeDeroulante3 = nullptr;
  QLabel *InfoSaisie = nullptr;
  QLabel *Image13 = nullptr;
  QListWidget *ListeOpportunites = nullptr;
  QLabel *InfoProcess = nullptr;
  QLabel *Label2 = nullptr;
  QMenu *MenuEvenements = nullptr;
  QAction *MenuEditEvenement = nullptr, *MenuSupprEvenement = nullptr, *MenuImprimerEvt = nullptr,
          *MenuRepondre = nullptr, *MenuEvtTE = nullptr;
  QTimer *AttenteSaisie = nullptr;
  QTimer *Clignotement = nullptr;

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;

 private:
  void construire();
  // The list read and filled; `affichage`: for a company just shown (see Actualiser).
  void charger(bool affichage);
  void disposer();
  void remplir(const ArbreSuivi::Resultat &r);
  void ouvrirEvenement(qint64 num);
  void ouvrirEmail(qint64 num);
  qint64 numSoc() const;
  qint64 evenementMenu() const;

  FormProspect *m_ecran;
  FicheSociete *m_carte;
  ArbreSuivi::Resultat m_resultat;
  QHash<QString, QTreeWidgetItem *> m_noeuds;
  QPoint m_positionClic;
  int m_etape = 0;  // step of the hint's colour sweeps
  bool m_dansChange = false;
  QPointer<QWidget> m_vueArbre;  // the tree's viewport, whose events are filtered
};
