#pragma once
// The card's links panel ("Internet" tab): the shared web links that apply to the company
// shown, opened with its fields put in their address; the company's own web address (the
// summary line under the map); the labels of the custom fields, which open their settings;
// and the value list of the first custom field. Its rules are in liensfiche.h.
#include <QObject>

class EtiquetteFiche;
class FicheSociete;
class FormProspect;
class QLabel;
class QListWidget;
class QListWidgetItem;

class PanneauLiens : public QObject {
  Q_OBJECT
 public:
  PanneauLiens(FormProspect *ecran, FicheSociete *carte);

  void BoutonAutre_Click();
  void ListeLiens_Click(QListWidgetItem *item);
  void GererLiens_Click();
  void LabelFree_Click();
  void Resume3_Click();
  void Image15_Click();
  void ListeActivites_Click(QListWidgetItem *item);
  void ListeActivites_LostFocus();

  QWidget *CadreLiens = nullptr;
  QListWidget *ListeLiens = nullptr;  // a link's title; its address beside it (item data)
  EtiquetteFiche *GererLiens = nullptr;
  QListWidget *ListeActivites = nullptr;

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;

 private:
  void construire();

  FormProspect *m_ecran;
  FicheSociete *m_carte;
};
