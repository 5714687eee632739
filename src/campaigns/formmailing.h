#pragma once
// The campaign window (FormMailing): the campaign kinds and the stored campaigns on the left,
// the campaign's fields, its templates and its recipient tree in the middle, the sender, the
// subject and the template's preview on the right (with the phoning panel under it for a
// phoning campaign), and the action bar at the bottom.
//
// Other screens start a campaign by writing their selection into principale().FiltreCourant,
// bringing the window to the front and calling one of its starters (TypeMail, TypeMailCV,
// TypePhone, TypeAdr); the filter window rebuilds the recipients with InitListe; the template
// editor refreshes the template list with InitListeModeles.
//
// While a campaign runs, what changes the campaign or its tree is disabled and a new start is
// refused; the stop command stays active.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "campaigns/executioncampagne.h"
#include "common/operation.h"

class ArbreDestinataires;
class BoutonZel;
class PageWeb;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class QGroupBox;

class FormMailing : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString TypeCampagne READ typeCampagne)
 public:
  explicit FormMailing(QWidget *parent = nullptr);
  ~FormMailing() override;

  // --- the starters and the public refreshes -------------------------------------------------
  Q_INVOKABLE void TypeMailCV();
  Q_INVOKABLE void TypeMail();
  Q_INVOKABLE void TypePhone();
  Q_INVOKABLE void TypeAdr();
  Q_INVOKABLE void InitListeModeles();
  Q_INVOKABLE void InitListe();
  void InitListeCampagnes();

  // --- handlers ------------------------------------------------------------------------------
  void ImageSave_Click();
  void ImageStart_Click();
  void ImageStop_Click();
  void Modele_Click();
  void BoutonResultat_Click(int index);
  void DestinataireSuivant();
  void DestinatairePrecedent();
  void Suivant_Click();
  void Precedent_Click();
  void liste_NodeClick(int noeud);
  void TreeView1_NodeClick(QTreeWidgetItem *item);
  void Supprimer_Click();
  void Statistiques_Click();
  void TexteSaisi_Entree();
  void ConsulterFiche_Click();
  void Appeler_Click();
  void BoutonZel3_Click();
  void GererMessages_Click();
  void Action_Click(int index);

  QString typeCampagne() const;
  // Asked by the screens that would unload this one (a list import), through
  // Ecrans::CampagneEnCours.
  bool enExecution() const { return m_execution && m_execution->enCours(); }
  ArbreDestinataires *arbre() const { return m_arbre; }

  // What sends the mails of a run (the program's mail sending by default; tests and the
  // benchmarks may put another in its place).
  static ExecutionCampagne::Envoi &envoi();
  // Dials a number (the telephony of the shell binds it).
  static Operation<bool(const QString &numero)> ComposerNumero;

  // --- controls (named as the window's fields) --------------------------------------------
  QToolButton *ImageMenu[3] = {};
  QTreeWidget *TreeView1 = nullptr;
  QLineEdit *TypeCampagne = nullptr, *DateCampagne = nullptr, *Utilisateur = nullptr,
            *EtatCampagne = nullptr, *NbDestinataires = nullptr, *NbRealise = nullptr,
            *NumCampagne = nullptr, *Num = nullptr, *Stats = nullptr, *TypeModele = nullptr;
  QListWidget *Modele = nullptr;
  QLabel *LabelExpediteur = nullptr;
  QLineEdit *Expediteur = nullptr, *Sujet = nullptr;
  PageWeb *WebBrowser1 = nullptr;
  QTreeView *liste = nullptr;
  BoutonZel *BoutonZel3 = nullptr;
  QGroupBox *CadreEmail = nullptr, *CadrePhoning = nullptr;
  QLabel *Societe = nullptr;
  QPlainTextEdit *Detail = nullptr;
  QLineEdit *NumEvt = nullptr, *TexteSaisi = nullptr;
  BoutonZel *BoutonResultat[6] = {};
  BoutonZel *Suivant = nullptr, *Precedent = nullptr, *Appeler = nullptr;
  QLabel *ConsulterFiche = nullptr;
  BoutonZel *Statistiques = nullptr, *Supprimer = nullptr;
  QLabel *Action[3] = {}, *GererMessages = nullptr;
  QToolButton *ImageSave = nullptr, *ImageStart = nullptr, *ImageStop = nullptr;
  QProgressBar *Progression = nullptr;

  // --- window state ----------------------------------------------------------------------
  bool Arret = false;
  int MenuSurvole = -1;  // the kind icon under the pointer, -1 for none
  qint64 NumSocDestinataire = 0;
  QString NomDestinataire, PrenomDestinataire, NumeroAppel;
  QString ContenuModele;

 protected:
  void changeEvent(QEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  bool eventFilter(QObject *objet, QEvent *e) override;

 private:
  void construire();
  void demarrer(const char *lieu, const QString &type, const QString &typeModele,
                const QString &compteur, bool expediteur, const QString &messageVide);
  void fixerTypeModele(const QString &type);
  void TypeModele_Change();
  void NbRealise_Change();
  void fixerNbRealise(const QString &texte);
  void afficherCampagne(qint64 num);
  void mailing();
  void executionEmail();
  void executionCourrier();
  void finExecution(bool arrete, const QString &message);
  // The count done written to the stored campaign; a write that fails is told to the user
  // (the window shows a count the base does not hold).
  void enregistrerRealise(qint64 nbRealise, const QString &lieu);
  void verrouiller(bool enCours);
  void afficherPreview(const QString &html);
  void viderPreview();
  bool campagneStockee() const;
  void montrerVoisin(bool suivant);

  ArbreDestinataires *m_arbre = nullptr;
  QPointer<ExecutionCampagne> m_execution;
  QString m_typeModelePrec;
  bool m_changementNbRealise = false;
  int m_generation = 0, m_generationAppui = -1;
};
