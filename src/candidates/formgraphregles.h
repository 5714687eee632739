#pragma once
// The selection of the chart window (FormGraph), apart from its widgets: the condition its
// clicks build (FiltreGraphique), the number of candidates selected with its estimate mark,
// the list of criteria clicked, and the figures of the last projection that the clicks on
// the age, share and level charts use.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "candidates/projectioncv.h"
#include "common/filtre.h"

namespace SelectionGraphique {

class Selection {
 public:
  // The condition on table CV (empty: the whole base).
  Filtre filtre() const;
  bool estVide() const { return m_tests.isEmpty(); }

  qint64 nbRes() const { return m_nbRes; }
  bool estimation() const { return m_estimation; }            // the count is an estimate (grey)
  QString nbContacts() const { return m_nbContacts; }         // the base's total, "0" until known
  const QStringList &criteres() const { return m_criteres; }  // "Critères de sélection"
  QString nums() const { return m_nums; }  // the CV numbers of the last term bar clicked
  const ProjectionCV::Projection &projection() const { return m_projection; }

  // A projection computed for the current condition: the base's total is kept from the
  // first one; the count follows the selection.
  void Projetee(const ProjectionCV::Projection &p);

  // A term bar: its numbers become the condition, or narrow it with `cumuler` (a key down)
  // when there is one. The projection that follows gives the exact count. A bar without
  // numbers selects nobody.
  void Terme(const QList<qint64> &numeros, const QString &libelle, bool cumuler);

  // Age band, share label (false: men) and level bar. They act only on a selection of more
  // than two candidates and recompute nothing: the count is the clicked category's, or an
  // estimate from the last projection when other kinds of tests are set. False when ignored.
  bool Age(int tranche, const QDate &aujourdhui);
  bool Sexe(bool femmes);
  bool Niveau(int niveau);

  // "Réinitialiser": no condition, no criteria, the count exact.
  void Reinitialiser();
  // The count shown after the reset: the base's total.
  void CompterTout() { m_nbRes = m_nbContacts.toLongLong(); }

  // The estimate of a category of `nombre` out of `total` for the current count.
  static qint64 Estimer(qint64 nbRes, qint64 nombre, qint64 total);

 private:
  enum class Genre { Termes, Age, Sexe, Niveau };
  struct Test {
    Genre genre;
    QList<qint64> numeros;  // Termes
    QDate avant, apres;     // Age: born before `avant` and after `apres`
    int valeur = 0;         // Age: band; Sexe: 1 women; Niveau: the level
  };
  bool contient(Genre g) const;
  // Another test of the same kind with another value: the categories exclude each other.
  bool exclu(Genre g, int valeur) const;
  void ajouterCritere(const QString &texte, bool cumuler);

  QList<Test> m_tests;
  qint64 m_nbRes = 0;
  bool m_estimation = false;
  QString m_nbContacts = QStringLiteral("0");
  QStringList m_criteres;
  QString m_nums;
  ProjectionCV::Projection m_projection;
};

}  // namespace SelectionGraphique
