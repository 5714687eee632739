#pragma once
// "Assistant d'importation": the window from which users feed candidates into the base,
// from files, a folder tree or a mail folder; the other sources hand over to their screens.
// The runs' rules live in executionimport.h; the integration engine in imports/.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "candidates/executionimport.h"
#include "candidates/executionmails.h"
#include "common/operation.h"
#include "imports/reprisebase.h"

class QLabel;
class QListWidget;
class QRadioButton;
class QLineEdit;
class QCheckBox;
class QFrame;
class BoutonZel;

class FormAssistImport : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int SourceCV READ SourceChoisie WRITE setSourceCV)
  Q_PROPERTY(QString FichierCourant MEMBER m_fichierCourant)
  Q_PROPERTY(QString NomFichierCourant MEMBER m_nomFichierCourant)
  Q_PROPERTY(bool DemandeArret MEMBER m_demandeArret)

 public:
  explicit FormAssistImport(QWidget *parent = nullptr);
  ~FormAssistImport() override;

  // The open-file dialog and the folder choice; tests replace them.
  static std::function<QStringList()> ChoisirFichiers;
  static std::function<QString()> ChoisirDossierCV;
  static std::function<QString()> ChoisirDossierMails;
  // The previous version's base file (its dialog); tests replace it.
  static std::function<QString(const QString &depart)> ChoisirBaseZel;

  int SourceChoisie() const { return m_source; }
  void setSourceCV(int index);
  bool runEnCours() const {
    return (m_execution && m_execution->enCours()) || (m_mails && m_mails->enCours()) ||
           m_repriseEnCours;
  }
  bool DemandeArret() const { return m_demandeArret; }
  bool CVCree() const { return m_cvCree; }

  // Controls the tests drive.
  QListWidget *Resultat = nullptr;
  QLabel *Label1 = nullptr;
  QLabel *LibelleChamp2 = nullptr;
  BoutonZel *BoutonZel1 = nullptr;  // Fermer
  BoutonZel *BoutonZel2 = nullptr;  // Suivant
  BoutonZel *BoutonZel3 = nullptr;  // Précédent
  BoutonZel *BoutonZel4 = nullptr;  // Interrompre
  QRadioButton *bouton(int source) const;
  QFrame *Frame1 = nullptr;  // takeover of a previous version's base
  QFrame *Frame2 = nullptr;  // mail folder options
  QLineEdit *DossierOutlook = nullptr;
  QLineEdit *DateDebOutlook = nullptr;
  QCheckBox *ToutScanner = nullptr;
  QCheckBox *QueDesCV = nullptr;
  QLineEdit *CleParametres = nullptr;  // unscrambling key of the previous settings file

 public slots:
  // Integrates one document without showing anything, then unloads the window.
  void IntegrerCV(const QString &chemin);
  void ModifNomFic(const QString &texte);
  void BoutonZel1_Click();  // Fermer
  void BoutonZel2_Click();  // Suivant
  void BoutonZel3_Click();  // Précédent
  void BoutonZel4_Click();  // Interrompre
  void SourceCV_Click(int index);
  void LibelleChamp_Click();
  void ChoisirDossier_Click();

 signals:
  // A run (file, folder or mail folder) has reached its end.
  void runTermine();

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;
  void showEvent(QShowEvent *e) override;

 private:
  void construire();
  bool droitCV();
  void choisirFichiers();
  void listerDossier();
  void lancerFichiers();
  void lancerMails();
  void lancerMailsDossier();
  void repriseAncienneVersion();
  void finDeRun();
  void ajouter(const QStringList &lignes);
  void montrerResultat(bool oui);

  int m_source = 0;
  QString m_fichierCourant, m_nomFichierCourant;
  bool m_demandeArret = false;
  bool m_listeDossierPrete = false;
  bool m_cvCree = false;
  bool m_fermeture = false;
  bool m_panneauReprise = false;
  bool m_repriseEnCours = false;
  bool m_place = false;
  QStringList m_dossiers;  // folders of the folder-tree source, kept while loaded
  QString m_dossierMails;  // the mail folder picked with "Autre...", "" for the inbox
  QPointer<AssistantImport::ExecutionFichiers> m_execution;
  QPointer<AssistantImport::ExecutionMails> m_mails;
  QList<QRadioButton *> m_sources;
  QWidget *m_pageSources = nullptr;
};

namespace AssistantImport {
// The takeover of the previous version's base (imports/reprisebase.h), bound at start-up: the
// assistant hands it the base, the options and its label, result list and stop flag.
extern Operation<RepriseBase::Fin(const RepriseBase::Parametres &p, const RepriseBase::Suivi &s)>
    RepriseZel;
// Registers the assistant in the screen registry.
void EnregistrerEcrans();
}  // namespace AssistantImport
