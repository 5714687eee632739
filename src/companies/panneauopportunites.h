#pragma once
// The card's processes panel ("Processus" tab): the business opportunities of the company,
// that is the automatic processes running for it with their tasks (the lines the follow-up
// build finds), or, when there are none, what an automatic process is and which ones the base
// defines; a double click opens the event or the job offer a line names, and "Exec manuel"
// runs the processes of a trigger for the company by hand. Rules in processussociete.h.
#include <QObject>

class EtiquetteFiche;
class FicheSociete;
class FormProspect;
class QLabel;
class QListWidget;

class PanneauOpportunites : public QObject {
  Q_OBJECT
 public:
  PanneauOpportunites(FormProspect *ecran, FicheSociete *carte);

  void Opportunites_Click();
  void ListeOpportunites_DblClick();
  void ExecProcessManuel_Click();

  QWidget *CadreOpportunites = nullptr;
  QListWidget *ListeOpportunites = nullptr;  // filled by the follow-up build
  QLabel *InfoProcess = nullptr;
  EtiquetteFiche *ExecProcessManuel = nullptr;

 private:
  void construire();

  FormProspect *m_ecran;
  FicheSociete *m_carte;
};
