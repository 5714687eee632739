#pragma once
// The candidate hover card: a small top-most card with a candidate's name, region,
// function, photo, study and experience gauges, availability and dates, shown next to the
// pointer over the candidate list.
#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>

#include "candidates/infobullecv.h"
#include "common/operation.h"

class FormInfo : public QWidget {
  Q_OBJECT
 public:
  static FormInfo *Charger();  // shows it top-most (loads it when absent)
  static FormInfo *Instance();
  static void Decharger();

  // What the card shows (numSoc: the candidate's private folder PJ/S<numSoc>).
  using Fiche = Infobulle::Fiche;
  void Remplir(const Fiche &fiche);
  // Fills the card from candidate `num`'s row of CV; false when there is no such row.
  bool AfficherCandidat(qint64 num, const QString &nom, const QString &fonction);

  // Gauges, in twips: studies on 5 levels after the baccalaureate, experience on 20 years.
  static int LargeurEtudes(double niveau);
  static int LargeurExperience(double annees);
  // "Débutant", "Junior", "Confirmé", "Senior"; `precedente` for a negative number.
  static QString ClasseExperience(double annees, const QString &precedente);
  // The photo file of the candidate's folder, empty when none.
  static QString FichierPhoto(const QString &numSoc);
  // The region label of a postal code: the referential's own, bound at start-up; unbound,
  // Region answers from the card's own table.
  static Operation<QString(const QString &cp)> LibelleRegion;
  static QString Region(const QString &cp);

  QWidget *Frame1 = nullptr;
  QLabel *Nom = nullptr, *Region_ = nullptr, *Fonction = nullptr, *Photo = nullptr;
  QLabel *Label4 = nullptr, *Label5 = nullptr, *Detail = nullptr, *Dates = nullptr;
  QLabel *Image1 = nullptr, *Image2 = nullptr;

 protected:
  void resizeEvent(QResizeEvent *e) override;

 private:
  explicit FormInfo(QWidget *parent = nullptr);
  void ajuster();
};
