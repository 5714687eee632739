#pragma once
// The event card FormAction ("Evènement / Action"): a floating window in which the user reads,
// types and corrects one event. Its fields fill themselves while the sentence is typed; its
// rules live in ReglesAction over the record the window shows.
//
// Callers open a fresh card by unloading it and bringing it forward, then write its fields
// before the user types: the properties NumSoc, Societe, Utilisateur, JourJ and TexteAction.
// A stored event is shown through AfficherItem(num). The card closes (unloads itself) when
// it is saved, deleted, marked done, on "Aide", or when AfficherItem finds no row.
#include <QColor>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <array>
#include <optional>

#include "agenda/grillemois.h"
#include "agenda/reglesaction.h"
#include "common/editions.h"

class ListeSuggestions;
class BoutonZel;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QRadioButton;
class QTimer;
class QToolButton;

// An editing window: leaving it with an unsaved text asks before dropping it.
class FormAction : public QWidget, public FenetreEdition {
  Q_OBJECT
  Q_PROPERTY(qint64 NumSoc READ numSoc WRITE setNumSoc)
  Q_PROPERTY(QString Societe READ societe WRITE setSociete)
  Q_PROPERTY(QString TexteAction READ texteAction WRITE setTexteAction)
  Q_PROPERTY(QString Utilisateur READ utilisateur WRITE setUtilisateur)
  Q_PROPERTY(QString JourJ READ jourJ WRITE setJourJ)
  Q_PROPERTY(QString Heure READ heure)
  Q_PROPERTY(QString TypedAction READ typedAction)
  Q_PROPERTY(qint64 Num READ num)
  Q_PROPERTY(bool Modifie READ modifie)

 public:
  explicit FormAction(QWidget *parent = nullptr);

  // The event's company: -1 for none (a private person's event).
  qint64 numSoc() const;
  // A number not above 0 is no company (-1).
  void setNumSoc(qint64 n);
  QString societe() const { return m_fiche.Societe; }
  void setSociete(const QString &s);
  QString texteAction() const { return m_fiche.TexteAction; }
  void setTexteAction(const QString &t);
  QString utilisateur() const { return m_fiche.Utilisateur; }
  void setUtilisateur(const QString &u);
  QString jourJ() const { return m_fiche.JourJ; }
  void setJourJ(const QString &j);
  QString heure() const { return m_fiche.Heure; }
  QString typedAction() const { return m_fiche.TypedAction; }
  // The stored event shown; 0 for a new one.
  qint64 num() const { return m_fiche.Num.trimmed().toLongLong(); }
  bool modifie() const { return m_fiche.Modifie; }
  const ReglesAction::FicheAction &fiche() const { return m_fiche; }

  // --- the way out (common/editions.h) -----------------------------------------------------
  bool EditionEnCours() const override;
  // Valider: the card is saved and closes; false when it stays with its text.
  bool EnregistrerEdition() override;
  void AbandonnerEdition() override;

  // --- public operations --------------------------------------------------------------------
  // Shows stored event `num` (a second argument, given by some callers, is ignored).
  Q_INVOKABLE void AfficherItem(qint64 num);
  Q_INVOKABLE void AfficherItem(qint64 num, const QString &);
  // What the mail merge reads of the card.
  Q_INVOKABLE QVariantMap PartieFusion() const;

  // --- handlers ----------------------------------------------------------------------------
  Q_INVOKABLE void Valider_Click();
  Q_INVOKABLE void Supprimer_Click();
  Q_INVOKABLE void Realise_Click();
  Q_INVOKABLE void BoutonImprimer_Click();
  Q_INVOKABLE void Image2_Click();
  Q_INVOKABLE void Image3_Click();
  Q_INVOKABLE void Label4_Click();
  Q_INVOKABLE void Image5_Click();
  Q_INVOKABLE void Image1_Click(int index);
  Q_INVOKABLE void Image6_Click();
  Q_INVOKABLE void Image7_Click();
  // One tick of the fade of flashed controls (every 100 ms).
  Q_INVOKABLE void Timer1_Timer();

  // The background a flashable control shows (white when never flashed).
  QColor fond(const QWidget *controle) const;

  // --- controls (named as the card's) -----------------------------------------------------
  QPlainTextEdit *TexteAction = nullptr;
  // Said at the top while the user may not change the stored event (no right 2).
  QLabel *AvisLectureSeule = nullptr;
  QLineEdit *JourJ = nullptr, *Heure = nullptr, *Duree = nullptr, *Periodicite = nullptr,
            *DateFin = nullptr, *TypedAction = nullptr, *Utilisateur = nullptr, *Societe = nullptr;
  std::array<QRadioButton *, 5> NatureEvenement{};
  QLabel *CreeLe = nullptr, *NomRecherche = nullptr, *Infos = nullptr, *Label4 = nullptr;
  QLabel *NoteJour = nullptr;  // a weekend day typed and moved to the Monday
  GrilleMois::Calendrier *Calendrier = nullptr;
  QListWidget *ListeSoc = nullptr, *ListeUtilisateurs = nullptr, *ListeActions = nullptr,
              *ListeDuree = nullptr;
  ListeSuggestions *SuggestionsSoc = nullptr;
  BoutonZel *Valider = nullptr;
  QToolButton *Supprimer = nullptr, *Realise = nullptr, *BoutonImprimer = nullptr,
              *Image2 = nullptr, *Image3 = nullptr, *Image5 = nullptr, *Image6 = nullptr,
              *Image7 = nullptr;
  std::array<QToolButton *, 3> Image1{};
  QFrame *Frame1 = nullptr;
  QTimer *Timer1 = nullptr;

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

 private:
  void construire();
  QWidget *construireDeduits();
  QWidget *construireDroite();
  QWidget *construireBoutons();
  void construireListes();

  // Shows the record in the controls (without running their change handlers).
  void montrer();
  // Shows the record, then the flashes and the calendar the rules asked for.
  void appliquer(const ReglesAction::Effets &e);
  void dessinerCalendrier(const QDate &jour);
  void flasher(QWidget *controle);
  void poserFond(QWidget *controle, const QColor &couleur);
  void montrerListe(QListWidget *liste, QWidget *sous);
  void remplirListeSoc();
  void fermer();

  void texteModifie();
  void jourCalendrier(int index);
  void flecheCalendrier(int index);

  ReglesAction::FicheAction m_fiche;
  QHash<QWidget *, QColor> m_fonds;  // flashable controls and their background
  bool m_ecriture = false;           // the window is showing the record
  bool m_centree = false;
  std::optional<bool> m_analyseMontree;  // the analysis mode the controls show
};
