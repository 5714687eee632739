#pragma once
// "Affectation": the placement of a candidate on a client's mission. Callers write the
// numbers as properties (NumCV, NumContact, NumAO, NumSocDest, NumEvt, NumSoc), each write
// loading what it names at once; Label1 sets the candidate's name shown. The rules live in
// affectationregles.h.
#include <QWidget>

#include "common/editions.h"
#include "web/affectationregles.h"

class BoutonZel;
class QCheckBox;
class QLabel;
class QLineEdit;

// An editing window: a placement changed and not validated is asked about on every way out.
class FormAffectation : public QWidget, public FenetreEdition {
  Q_OBJECT
  Q_PROPERTY(QString NumCV READ NumCV WRITE setNumCV)
  Q_PROPERTY(QString NumContact READ NumContact WRITE setNumContact)
  Q_PROPERTY(QString NumSoc READ NumSoc WRITE setNumSoc)
  Q_PROPERTY(QString NumAO READ NumAO WRITE setNumAO)
  Q_PROPERTY(QString NumSocDest READ NumSocDest WRITE setNumSocDest)
  Q_PROPERTY(QString NumEvt READ NumEvt WRITE setNumEvt)
  Q_PROPERTY(QString Label1 READ Label1 WRITE setLabel1)
  Q_PROPERTY(QString DateDeb READ DateDeb WRITE setDateDeb)
  Q_PROPERTY(QString Detail READ Detail)

 public:
  explicit FormAffectation(QWidget *parent = nullptr);

  QString NumCV() const { return m_fiche.NumCV; }
  QString NumContact() const { return m_fiche.NumContact; }
  QString NumSoc() const { return m_fiche.NumSoc; }
  QString NumAO() const { return m_fiche.NumAO; }
  QString NumSocDest() const { return m_fiche.NumSocDest; }
  QString NumEvt() const { return m_fiche.NumEvt; }
  QString Label1() const { return m_fiche.Label1[0]; }
  QString DateDeb() const;
  QString Detail() const { return m_fiche.Detail; }
  void setNumCV(const QString &v);
  void setNumContact(const QString &v);
  void setNumSoc(const QString &v);
  void setNumAO(const QString &v);
  void setNumSocDest(const QString &v);
  void setNumEvt(const QString &v);
  void setLabel1(const QString &v);
  void setDateDeb(const QString &v);

  // The fields as the window shows them now.
  Affectation::Fiche fiche() const;

  Q_INVOKABLE void Valider_Click();
  Q_INVOKABLE void Supprimer_Click();

  // --- the way out (common/editions.h) -----------------------------------------------------
  bool EditionEnCours() const override { return Editions::Empreinte(this) != m_lue; }
  // Valider; false when nothing was stored (the window stays as typed).
  bool EnregistrerEdition() override;
  void AbandonnerEdition() override { marquerLu(); }

  // Controls the tests drive.
  QLineEdit *TypeContrat = nullptr, *DateDebChamp = nullptr, *DateFin = nullptr, *Lieu = nullptr,
            *Fonction = nullptr, *RaisonSociale = nullptr, *Montant = nullptr,
            *ReferenceAO = nullptr;
  QCheckBox *Renouvelable = nullptr;
  QLabel *Libelles[8] = {};
  BoutonZel *Valider = nullptr, *Supprimer = nullptr;

 protected:
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

 private:
  void lireChamps();     // widgets -> fiche
  void afficherFiche();  // fiche -> widgets
  void fermer();
  void marquerLu() { m_lue = Editions::Empreinte(this); }

  Affectation::Fiche m_fiche;
  QString m_lue;  // what the fields held after the last load
  bool m_place = false;
};

namespace Affectation {
// Registers FormAffectation in the screen registry.
void EnregistrerEcran();
}  // namespace Affectation
