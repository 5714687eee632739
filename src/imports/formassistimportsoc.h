#pragma once
// "Assistant d'importation" of companies and contacts: a CSV or Excel file, a pasted list of
// addresses, the Outlook contacts folder, the mails received in Outlook, the permanent
// analysis of received mail, a simplified manual entry, or vCard files. The user picks a
// source; "Suivant" shows its page, then runs it. Pages come into view by moving their left
// edge into the window (twips), as other screens do when they prepare the assistant.
// The rules live in listeemails.h, saisiesimplifiee.h, vcardimport.h and assistimportsoc.h.
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

#include "common/editions.h"

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QTimer;
class QToolButton;
class BoutonZel;

namespace SaisieSimplifiee {
struct Saisie;
}

// An editing window for its manual entry: a company typed and not saved is asked about on
// every way out.
class FormAssistImportSoc : public QWidget, public FenetreEdition {
  Q_OBJECT
  // What other screens write before the user acts.
  Q_PROPERTY(int SourceCV READ SourceCV WRITE setSourceCV)
  Q_PROPERTY(QString Nom READ nom WRITE setNom)
  Q_PROPERTY(QString Prenom READ prenom WRITE setPrenom)
  Q_PROPERTY(QString Email READ email WRITE setEmail)
  Q_PROPERTY(QString Categorie READ categorie WRITE setCategorie)
  Q_PROPERTY(QString TexteAction READ texteAction WRITE setTexteAction)
  Q_PROPERTY(QString RaisonSociale READ raisonSociale WRITE setRaisonSociale)
  Q_PROPERTY(QString Fonction READ fonction WRITE setFonction)
  Q_PROPERTY(QString Adresse1 READ adresse1 WRITE setAdresse1)
  Q_PROPERTY(QString CP READ cp WRITE setCp)
  Q_PROPERTY(QString Ville READ ville WRITE setVille)
  Q_PROPERTY(QString Telephone READ telephone WRITE setTelephone)
  Q_PROPERTY(QString Fax READ fax WRITE setFax)
  Q_PROPERTY(QString SiteWeb READ siteWeb WRITE setSiteWeb)
  // Left edges of the manual-entry and mail-analysis pages, in twips.
  Q_PROPERTY(int GaucheSaisieManuelle READ gaucheSaisieManuelle WRITE setGaucheSaisieManuelle)
  Q_PROPERTY(int GaucheAnalyseMails READ gaucheAnalyseMails WRITE setGaucheAnalyseMails)
  Q_PROPERTY(int CadreOuvert READ CadreOuvert)
  Q_PROPERTY(qint64 NumSocSaisie READ NumSocSaisie)
  Q_PROPERTY(qint64 NumContactProcessus READ NumContactProcessus)

 public:
  explicit FormAssistImportSoc(QWidget *parent = nullptr);
  ~FormAssistImportSoc() override;

  // --- the way out (common/editions.h) -----------------------------------------------------
  // A box of the manual entry holds text not saved yet.
  bool EditionEnCours() const override;
  bool EnregistrerEdition() override { return enregistrerSaisie(); }
  void AbandonnerEdition() override { ViderSaisie(); }

  // The vCard open-file dialog (several files may be chosen); tests replace it.
  static std::function<QStringList()> ChoisirVCards;

  // Left edges of the pages, in twips.
  static constexpr int GaucheCollage = 750, GaucheOutlook = 360, GaucheSaisie = 560,
                       GaucheResultatRun = 860, GaucheResultatSaisie = 260, GaucheAnalyse = 840,
                       GaucheHors = 9150, LimiteEnVue = 1000;

  int SourceCV() const;
  void setSourceCV(int index);
  int CadreOuvert() const { return m_cadreOuvert; }
  qint64 NumSocSaisie() const { return m_numSocSaisie; }
  qint64 NumContactProcessus() const { return m_numContactProcessus; }
  bool runEnCours() const { return m_runEnCours; }
  // The left edge of a page in twips.
  static int Gauche(const QWidget *page);
  void Placer(QWidget *page, int gaucheTwips);

  // Controls the tests drive.
  QLabel *Info = nullptr;
  BoutonZel *BoutonZel1 = nullptr;  // Fermer
  BoutonZel *BoutonZel2 = nullptr;  // Suivant
  BoutonZel *BoutonZel3 = nullptr;  // Précédent
  BoutonZel *BoutonZel4 = nullptr;  // Interrompre
  QLineEdit *Arret = nullptr;       // hidden stop field
  QRadioButton *bouton(int source) const;
  // Pages.
  QFrame *Frame1 = nullptr;  // paste
  QFrame *Frame2 = nullptr;  // Outlook contacts
  QFrame *Frame3 = nullptr;  // manual entry
  QFrame *Frame4 = nullptr;  // result
  QFrame *Frame5 = nullptr;  // mail analysis
  QPlainTextEdit *Receptacle = nullptr;
  QLineEdit *CategorieBox = nullptr;  // "Categorie"
  QToolButton *Image2 = nullptr;
  QListWidget *ListeCategories = nullptr;
  QLineEdit *DossierContacts = nullptr;
  BoutonZel *BoutonZel5 = nullptr;  // Importer
  BoutonZel *BoutonZel6 = nullptr;  // Choisir un autre dossier (contacts)
  QProgressBar *ProgressBar1 = nullptr;
  QLabel *Resultat = nullptr;
  QLineEdit *NbJours = nullptr;
  QLineEdit *Dossier = nullptr;
  BoutonZel *BoutonZel7 = nullptr;  // Choisir un autre dossier (mails)
  QPlainTextEdit *TexteActionBox = nullptr;
  // The boxes of the manual-entry page by name (RaisonSociale, Adresse1, ... Fonction).
  QLineEdit *boite(const QString &nom) const;

 public slots:
  void BoutonZel1_Click();  // Fermer
  void BoutonZel2_Click();  // Suivant
  void BoutonZel3_Click();  // Précédent
  void BoutonZel4_Click();  // Interrompre
  void BoutonZel5_Click();  // Importer (Outlook contacts)
  void BoutonZel6_Click();  // Choisir un autre dossier (Outlook contacts)
  void BoutonZel7_Click();  // Choisir un autre dossier (mail analysis)
  void Image2_Click();
  void ListeCategories_Click(int ligne);
  void SourceCV_Click(int index);
  void Timer1_Timer();
  void ViderSaisie();

 protected:
  void closeEvent(QCloseEvent *e) override;

 private:
  void construire();
  void construireCollage();
  void construireOutlook();
  void construireSaisie();
  void construireResultat();
  void construireAnalyse();
  void Form_Load();
  void RaisonSociale_Change();
  void TexteAction_Change();
  void importerListeEmails();
  void analyserMailsOutlook();
  void importerOutlook();
  // The manual entry saved; false when refused or failed (the boxes keep their text).
  bool enregistrerSaisie();
  void importerVCards();
  void montrerResultat(int gaucheTwips, const QString &texte);
  SaisieSimplifiee::Saisie lireSaisie() const;
  void ecrireSaisie(const SaisieSimplifiee::Saisie &s);
  QString texteBoite(const char *nom) const;
  void fixerBoite(const char *nom, const QString &texte);

  QString nom() const { return texteBoite("Nom"); }
  void setNom(const QString &t) { fixerBoite("Nom", t); }
  QString prenom() const { return texteBoite("Prenom"); }
  void setPrenom(const QString &t) { fixerBoite("Prenom", t); }
  QString email() const { return texteBoite("Email"); }
  void setEmail(const QString &t) { fixerBoite("Email", t); }
  QString raisonSociale() const { return texteBoite("RaisonSociale"); }
  void setRaisonSociale(const QString &t) { fixerBoite("RaisonSociale", t.left(50)); }
  QString fonction() const { return texteBoite("Fonction"); }
  void setFonction(const QString &t) { fixerBoite("Fonction", t); }
  QString adresse1() const { return texteBoite("Adresse1"); }
  void setAdresse1(const QString &t) { fixerBoite("Adresse1", t); }
  QString cp() const { return texteBoite("CP"); }
  void setCp(const QString &t) { fixerBoite("CP", t); }
  QString ville() const { return texteBoite("Ville"); }
  void setVille(const QString &t) { fixerBoite("Ville", t); }
  QString telephone() const { return texteBoite("Telephone"); }
  void setTelephone(const QString &t) { fixerBoite("Telephone", t); }
  QString fax() const { return texteBoite("Fax"); }
  void setFax(const QString &t) { fixerBoite("Fax", t); }
  QString siteWeb() const { return texteBoite("SiteWeb"); }
  void setSiteWeb(const QString &t) { fixerBoite("SiteWeb", t); }
  QString categorie() const;
  void setCategorie(const QString &t);
  QString texteAction() const;
  void setTexteAction(const QString &t);
  int gaucheSaisieManuelle() const;
  void setGaucheSaisieManuelle(int g);
  int gaucheAnalyseMails() const;
  void setGaucheAnalyseMails(int g);

  int m_cadreOuvert = 0;
  qint64 m_numSocSaisie = 0;
  qint64 m_numContactProcessus = 0;
  bool m_runEnCours = false;
  // The vCard files being read on a worker (null when none); set, it stops the reading.
  std::shared_ptr<std::atomic_bool> m_arretLecture;
  QButtonGroup *m_sources = nullptr;
  QTimer *m_timer = nullptr;
};

namespace AssistImportSoc {
// Registers the assistant in the screen registry.
void EnregistrerEcrans();
}  // namespace AssistImportSoc
