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
  Q_PROPERTY(QList<qint64> NumCV READ NumCV WRITE setNumCV)
  Q_PROPERTY(qint64 NumContact READ NumContact WRITE setNumContact)
  Q_PROPERTY(qint64 NumSoc READ NumSoc WRITE setNumSoc)
  Q_PROPERTY(qint64 NumAO READ NumAO WRITE setNumAO)
  Q_PROPERTY(qint64 NumSocDest READ NumSocDest WRITE setNumSocDest)
  Q_PROPERTY(qint64 NumEvt READ NumEvt WRITE setNumEvt)
  Q_PROPERTY(QString Label1 READ Label1 WRITE setLabel1)
  Q_PROPERTY(QString DateDeb READ DateDeb WRITE setDateDeb)
  Q_PROPERTY(QString Detail READ Detail)

 public:
  explicit FormAffectation(QWidget *parent = nullptr);

  // The record numbers, 0 for none; NumCV lists the candidates placed (one reads his
  // company and contact, several are placed without).
  QList<qint64> NumCV() const { return m_fiche.NumCV; }
  qint64 NumContact() const { return m_fiche.NumContact; }
  qint64 NumSoc() const { return m_fiche.NumSoc; }
  qint64 NumAO() const { return m_fiche.NumAO; }
  qint64 NumSocDest() const { return m_fiche.NumSocDest; }
  qint64 NumEvt() const { return m_fiche.NumEvt; }
  QString Label1() const { return m_fiche.Label1[0]; }
  QString DateDeb() const;
  QString Detail() const { return m_fiche.Detail; }
  void setNumCV(const QList<qint64> &v);
  void setNumContact(qint64 v);
  void setNumSoc(qint64 v);
  void setNumAO(qint64 v);
  void setNumSocDest(qint64 v);
  void setNumEvt(qint64 v);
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
