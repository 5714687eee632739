#pragma once
// The statistics of one communication campaign ("Statistiques Campagne de communication"),
// opened by the campaign window's "Statistiques" button: computed once, away from the window's
// thread, from the campaign shown in the campaign window.
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>
#include <array>

#include "reports/statcampagne.h"
#include "reports/tableaudonnees.h"

class FormStatCom : public QWidget {
  Q_OBJECT
 public:
  explicit FormStatCom(QWidget *parent = nullptr);
  ~FormStatCom() override;

  // The campaign read from the campaign window's fields (empty fields when it is not loaded).
  static StatCampagne::Campagne CampagneAffichee();

  // Whether the figures are still being computed.
  bool enCalcul() const { return m_enCalcul; }
  // The bars' heights relative to bar 0 (recipients), bar 0 first.
  std::array<double, 5> hauteurs() const { return m_hauteurs; }
  const StatCampagne::Resultats &resultats() const { return m_resultats; }

  QLabel *Titre = nullptr;
  QFrame *CadreBleu1 = nullptr;
  std::array<QFrame *, 5> BarreGraph2{};
  QPlainTextEdit *Repartition = nullptr;
  std::array<QLabel *, 4> NbFinance{};
  QLabel *Etat = nullptr;  // "Calcul en cours..." while the figures are computed

 protected:
  void resizeEvent(QResizeEvent *e) override;

 private:
  void CalculerStatistiques();
  void afficher(const StatCampagne::Resultats &r);
  void placerBarres();

  DonneesTableau::Arret m_arret;
  StatCampagne::Resultats m_resultats;
  std::array<double, 5> m_hauteurs{1, 0, 0, 0, 0};
  bool m_enCalcul = false;
};
