#pragma once
// The finance document window (FormDetailFinance, "Détail élément financier"): one document of
// one company with its header, seven article lines with their suggestions, its totals, VAT and
// discount, its payment block and the document menu "Plus ..." (print, PDF, derived
// documents, cancellation, deletion, sending, printing of all invoices).
//
// The company card opens it through the screen registry by writing its properties: "Num" for
// a stored document (which loads it), or "Soc", "Utilisateur" and "DateCreation" for a new one
// of the card's company. The merge reads its fields through PartieFusion(). Its rules live in
// reglesfinance.h (totals), documentfinance.h (record) and pagefinance.h (page and PDF).
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>

#include "common/editions.h"
#include "finance/reglesfinance.h"

class BoutonZel;
class ListeSuggestions;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QTimer;
class QToolButton;

// An editing window: leaving it with unsaved edits asks first.
class FormDetailFinance : public QWidget, public FenetreEdition {
  Q_OBJECT
  Q_PROPERTY(qint64 Num READ num WRITE setNum)
  Q_PROPERTY(QString Soc READ soc WRITE setSoc)
  Q_PROPERTY(QString Utilisateur READ utilisateur WRITE setUtilisateur)
  Q_PROPERTY(QString DateCreation READ dateCreation WRITE setDateCreation)
  // The company a new document belongs to, when the opener is not the company card.
  Q_PROPERTY(qint64 NumSoc READ NumSoc WRITE setNumSoc)

 public:
  explicit FormDetailFinance(QWidget *parent = nullptr);
  ~FormDetailFinance() override;

  // The document shown; 0 for a new one.
  qint64 num() const;
  void setNum(qint64 num);  // loads the document
  QString soc() const;
  void setSoc(const QString &soc);
  QString utilisateur() const;
  void setUtilisateur(const QString &u);
  QString dateCreation() const;
  void setDateCreation(const QString &d);
  void setNumSoc(qint64 n);

  // The merge's view of the window: {"Controles": every field with its text}.
  Q_INVOKABLE QVariantMap PartieFusion() const;

  // --- the fields --------------------------------------------------------------------------
  QLineEdit *Champ(const QString &nom) const;  // nullptr for "Soc" and unknown names
  ReglesFinance::Champs Champs() const;
  // Writes the texts that differ (change events follow as for typing).
  void Appliquer(const ReglesFinance::Champs &c);
  void Vider();
  // The company of the document shown (a new document: the company the window was opened for).
  qint64 NumSoc() const;

  // --- commands ----------------------------------------------------------------------------
  void CalculerTotaux();
  // Saves the document; true when written (the window stays open on a refusal or a failure).
  bool EnregistrerElement();
  // Saves, refreshes the card and closes the window; false (window open) when nothing was
  // written.
  bool Valider_Click();
  // Closes the window; with unsaved edits the user first chooses to save them (the window
  // then closes once they are written), drop them, or stay.
  void Fermer_Click();
  // Whether the user changed the document since it was opened, loaded or saved.
  bool Modifie() const;
  // Shown read-only: the user may see finance documents but not change them (right 2). The
  // save and the deletion refuse on their own (DocumentFinance); this spares the typing.
  bool LectureSeule() const { return m_lectureSeule; }

  // --- the way out (common/editions.h) -----------------------------------------------------
  bool EditionEnCours() const override { return Modifie(); }
  // Valider: saved, the window goes; false when it stays with its lines.
  bool EnregistrerEdition() override { return Valider_Click(); }
  void AbandonnerEdition() override { marquerEnregistre(); }
  void Imprimer_Click();
  void MenuConvertirPDF_Click();
  void MenuCreerFacture_Click();
  void MenuCreerAvoir_Click();
  // Cancels the document (a stored one updated, a new one stored cancelled) once the user
  // confirmed it; a document already cancelled is only told so.
  void MenuAnnulerElement_Click();
  void MenuSupprimerFinance_Click();
  void MenuImprimerToutesFactures_Click();
  // A send item: the PDF of the document handed to the mail composer for the contact at `index`.
  void EnvoyerPdf(int index);
  // The "Plus ..." button: prepares the menu and pops it up.
  void EnvoyerPJ_Click();
  void PreparerMenu();
  void InitListeArticles();
  void RechercherArticle(const QString &texte);
  void ChoisirArticle(int rang);
  void ChoisirType(const QString &type);
  void ChoisirDevise(const QString &devise);
  void ChoisirMode(const QString &mode);

  // The PDF of the document written to the private temporary folder; its path, empty when it
  // could not be made (the message shown).
  QString ProduirePdf();

  // --- what tests put in place of dialogs --------------------------------------------------
  // The date boxes of the printing of all invoices: (prompt, proposed) -> answer, empty for
  // a cancel.
  using Saisie = std::function<QString(const QString &invite, const QString &propose)>;
  static void DefinirSaisie(Saisie saisie);
  // The printer of the printing of all invoices (the default printer otherwise); `rang` counts
  // the invoices from 0.
  using Imprimante = std::function<std::unique_ptr<QPrinter>(int rang)>;
  static void DefinirImprimante(Imprimante imprimante);
  // What shows a PDF once written (the desktop's viewer otherwise).
  using Visionneuse = std::function<void(const QString &fichier)>;
  static void DefinirVisionneuse(Visionneuse visionneuse);

  // --- controls tests reach ----------------------------------------------------------------
  QPlainTextEdit *Soc = nullptr;
  QListWidget *ListeArticles = nullptr, *ListeTypeDoc = nullptr, *ListeDevises = nullptr,
              *ListeModes = nullptr;
  ListeSuggestions *SuggestionsArticles = nullptr;
  QToolButton *BoutonListe = nullptr, *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr,
              *Imprimer = nullptr;
  BoutonZel *Valider = nullptr, *Fermer = nullptr, *EnvoyerPJ = nullptr;
  QMenu *MenuFacture = nullptr, *MenuEnvoyerPJ = nullptr, *MenuEnvoyerPDF = nullptr,
        *MenuEnvoyerXPS = nullptr;
  QAction *MenuImprimerElement = nullptr, *MenuConvertirPDF = nullptr, *MenuCreerFacture = nullptr,
          *MenuCreerAvoir = nullptr, *MenuAnnulerElement = nullptr, *MenuSupprimerFinance = nullptr,
          *MenuImprimerToutesFactures = nullptr;
  QTimer *Timer2 = nullptr;
  QLabel *LabelDevise = nullptr;
  // Under the totals of a credit note: which sign its amounts take.
  QLabel *NoteAvoir = nullptr;
  // Said at the top while the user may not change the document (no right 2).
  QLabel *AvisLectureSeule = nullptr;
  int ligneListe() const { return m_ligneListe; }
  QList<qint64> NumContactsEnvoi;
  QStringList AdressesEnvoi;

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
  void showEvent(QShowEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

 private:
  void marquerEnregistre();
  // Read-only when the user may not change finance documents: every field, the lists and
  // the commands that write.
  void appliquerDroits();
  void construire();
  QLineEdit *nouveauChamp(const QString &nom, QWidget *parent = nullptr);
  void placerBoutonListe();
  void placerSous(QWidget *liste, QWidget *sous, int largeur);
  void basculer(QListWidget *liste, QWidget *sous, int largeur);
  void MontantRegle_Change();
  // Shows a loaded document: its fields, then the state the load worked out (the paid
  // amount's change event would set it again over a cancelled or accepted document's).
  void afficherCharge(const ReglesFinance::Champs &charges);
  void Pourcentage_KeyUp();
  void apresEnregistrement(bool nouveau, qint64 numSoc);
  bool genererDocument();
  // The typed unit prices in the form of the other amounts (ReglesFinance::MontantsEnForme).
  void MettreMontantsEnForme();
  bool identiteComplete();
  bool deriver(const std::function<void()> &changer, qint64 sourceAcceptee,
               qint64 sourceAnnulee = 0);
  // Every way that cancels a document asks `question` first (Ok / Annuler), once the user's
  // right to write it is known: true on "Ok".
  bool confirmerAnnulation(const QString &question);

  QHash<QString, QLineEdit *> m_champs;
  qint64 m_numSocOuverture = 0;  // the card's company when the window opened
  int m_ligneListe = 1, m_ligneBouton = 1;
  qint64 m_sourceAcceptee = 0;
  qint64 m_sourceAnnulee = 0;  // the invoice a credit note being written cancels
  // The stored document as last read or written: its save keeps what another user wrote since.
  ReglesFinance::Champs m_lue;
  bool m_centree = false;
  bool m_impressionEnCours = false;
  bool m_enApplication = false;  // Appliquer() writing the fields
  bool m_modifie = false;        // an edit or a pick of the user since the last save or load
  bool m_lectureSeule = false;
};
