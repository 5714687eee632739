#pragma once
// FormJourCalendrier ("Détail journée"): every event of one day of one user in a list (hour,
// user, company, kind, mark), one small button per user the current user may look at, the
// previous and next days, a click on a row opening its company, the day's print and a blank
// event card for the day. Its rules are in journee.h; this class wires the widgets to them.
//
// Other screens reach it through the registry: property Dt ("dd/MM/yyyy"), whose change
// reloads the day; ActualiserActions(), which reloads the day shown.
#include <QDate>
#include <QStringList>
#include <QWidget>
#include <array>

#include "agenda/journee.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class BoutonZel;

class FormJourCalendrier : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Dt READ dt WRITE setDt)

 public:
  static constexpr int NbBoutons = 15;

  explicit FormJourCalendrier(QWidget *parent = nullptr);
  ~FormJourCalendrier() override;

  QString dt() const { return m_dt; }
  // A new day text reloads the view; the day already shown changes nothing.
  void setDt(const QString &texte);

  // --- public operation ------------------------------------------------------------------
  Q_INVOKABLE void ActualiserActions();
  // Brings the day's first row still to do into view, selected (the home screen's count of
  // today's actions opens the day there); nothing to do: the list stays at its top.
  Q_INVOKABLE void MontrerAFaire();
  // The selected row, -1 for none.
  int ligneCourante() const;

  // --- handlers ---------------------------------------------------------------------------
  Q_INVOKABLE void BoutonZel1_Click();  // "Suivant"
  Q_INVOKABLE void BoutonZel2_Click();  // "Précédent"
  Q_INVOKABLE void Fermer_Click();
  Q_INVOKABLE void Label2_Click();  // print the day
  Q_INVOKABLE void ListView1_ItemClick(int ligne);
  Q_INVOKABLE void NouvelleAction_Click();
  Q_INVOKABLE void Util_Click(int index);

  // --- state read by the tests ----------------------------------------------------------------
  QDate jour() const { return m_jour; }
  const QStringList &utilisateurs() const { return m_utilisateurs; }  // the hidden list
  int utilisateurChoisi() const { return m_choisi; }
  QString utilisateurAffiche() const;
  int NbLignes() const { return m_nbLignes; }
  // Row `i`'s key, its time text and its four sub-items.
  QString cle(int i) const;
  QStringList ligne(int i) const;

  // Controls.
  QLabel *DateJour = nullptr, *LibUtilisateur = nullptr, *Legende = nullptr;
  std::array<QPushButton *, NbBoutons> Util{};
  QTreeWidget *ListView1 = nullptr;
  BoutonZel *BoutonZel1 = nullptr, *BoutonZel2 = nullptr, *Fermer = nullptr;
  QLabel *Label2 = nullptr, *ImageImprimer = nullptr, *NouvelleAction = nullptr;

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;
  void showEvent(QShowEvent *e) override;

 private:
  void construire();
  void chargerUtilisateurs();
  void placer();  // centred in the work area
  void Dt_Change();
  void AjouterLigne(const Journee::LigneJour &l);
  void ajusterColonnes();
  void ajusterDateJour();  // the day's title in a type small enough to show it whole

  QString m_dt;
  QDate m_jour;
  QStringList m_utilisateurs;
  int m_choisi = -1;
  int m_nbLignes = 0;
  bool m_place = false;
};
