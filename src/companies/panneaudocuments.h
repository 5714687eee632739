#pragma once
// The card's documents panel ("Documents" tab): the company's documents as a page in the
// card's browser (rows of Documents in blob mode, the files of the company folder otherwise),
// whose links open, delete and add documents; files chosen with the label under it, dropped
// on the panel or pasted into it are attached; in folder mode a link opens the folder in the
// desktop's file manager. Rules in documentssociete.h.
#include <QObject>
#include <QStringList>

class EtiquetteFiche;
class FicheSociete;
class FormProspect;
class PageWeb;

class PanneauDocuments : public QObject {
  Q_OBJECT
 public:
  PanneauDocuments(FormProspect *ecran, FicheSociete *carte);

  void BoutonZel1_Click();
  void AjoutPJ_Click();
  // A link of the page followed (the browser's marker, without "#").
  void WebBrowser1_Marqueur(const QString &marqueur);
  // Attaches the files (full paths; anything but a file is skipped) and shows the page again.
  void AjouterFichiers(const QStringList &chemins);
  // The files of the clipboard attached (Ctrl+V on the panel).
  void Coller();
  void OuvrirDossier_Click();
  // A company is shown: the browser shows the empty page until the tab is pressed again.
  void Vider();

  QWidget *Cadre = nullptr;           // the card's WebBrowser1 place
  PageWeb *Navigateur = nullptr;      // created on the first use of the tab
  EtiquetteFiche *AjoutPJ = nullptr;  // "Copier/coller, glisser/déposer ou cliquer ici..."
  EtiquetteFiche *OuvrirDossier = nullptr;

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;

 private:
  void creerNavigateur();
  void montrerPage(const QString &fichier);
  // Writes the page of company `num` and shows it, after the notice of a failure.
  void montrerPageEcrite(qint64 num);

  FormProspect *m_ecran;
  FicheSociete *m_carte;
};
