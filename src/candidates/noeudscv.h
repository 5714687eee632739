#pragma once
// What a candidate node shows: its text, and in its picture, colour and weight what the
// recruiter needs at a glance (assigned to a job offer, deleted, stale, new, recently
// updated, how well the start of the CV matches the searched words), and the hover card of
// the first nodes.
#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ArbreCV {

class Regroupement;

// The columns of a CV row that the nodes need.
struct LigneCV {
  qint64 num = 0;
  QVariant numSoc;
  QString nom, prenom, fonction, statut, cp;
  QVariant valeurGroupe;  // the grouped column (mode 0: the chosen one)
  QVariant dateIntegration, dateModification;
  QVariant niveauBac, nbExp, pretentions;
  QString disponibilite;
  QString debutCV;  // the first 400 characters of ContenuCV, read only while scoring
};

// The select list of the candidate queries for `regroupement` (the first 400 characters of
// the CV only when `avecDebutCV`).
QString ColonnesCandidats(const Regroupement &regroupement, bool avecDebutCV);
// Reads the current row of a query made with ColonnesCandidats.
class LecteurLignes {
 public:
  explicit LecteurLignes(const QSqlQuery &q);
  LigneCV lire(const QSqlQuery &q) const;

 private:
  int m_num, m_numSoc, m_nom, m_prenom, m_fonction, m_statut, m_cp, m_groupe, m_dateInt,
      m_dateModif, m_niveau, m_nbExp, m_pretentions, m_dispo, m_debut;
};

// "Nom Prenom - " and the job title shortened.
QString TexteCandidat(const LigneCV &l);
// The same with the job title already shortened (ModTamsrow::AbregerFonction(l.fonction, 0)).
QString TexteCandidat(const LigneCV &l, const QString &fonctionAbregee);
// 2, or 22 when the number stands between blanks in `pressentis`, 21 when in `affectes`.
int ImageAffectation(qint64 num, const QString &affectes, const QString &pressentis);
// The same answer for many candidates: the two lists (" 12 45 ", tens of thousands of numbers
// on a large base) read once into sets rather than searched again for each candidate.
class ImagesAffectation {
 public:
  ImagesAffectation() = default;
  ImagesAffectation(const QString &affectes, const QString &pressentis);
  int image(qint64 num) const;

 private:
  QSet<qint64> m_affectes, m_pressentis;
};
// Text colour by the age of the last modification (a filtered tree with the obsolescence
// display on): none under 90 days, then 404040, 808080, A0A0A0, E0E0E0 past 90, 360, 720 and
// 1,500 days. CouleurDefaut without a date.
qint64 CouleurObsolescence(const QVariant &dateModification, const QDate &aujourdhui);
// Integrated today or in the two days before (never without a date).
bool EstNouveau(const QVariant &dateIntegration, const QDate &aujourdhui);

// The search score of the start of a CV for the scored words (lower is better): each word
// not found adds 500; found once at p (in the normalised text padded with a blank) adds p;
// found twice takes 100 off.
int ScoreCV(const QString &debutCV, const QStringList &mots);
// The picture a score gives: 12 below 150, 11 below 500, else `image` unchanged.
int ImageScore(int score, int image);

// The hover card of a node: nine fields joined by ";" (a ";" inside a field becomes ",").
QString InfobulleCandidat(const LigneCV &l);

// Candidates updated in the last five days: the Detail of the first matching event of
// each company (candidate's own company), read once per build.
class MisesAJour {
 public:
  // Reads the events of the last five days whose Detail names an update. False when the
  // query failed (the marks are then left out).
  bool charger(const QDate &aujourdhui);
  bool vide() const { return m_parSociete.isEmpty(); }
  // The colour of the candidate whose company is `numSoc`, CouleurDefaut when none is
  // given by the text (the node is still bold when `trouve`).
  qint64 couleur(const QVariant &numSoc, bool *trouve) const;
  static qint64 CouleurDetail(const QString &detail);

 private:
  QHash<qint64, QString> m_parSociete;
};

// The three recent-update colours (a cache reader without the display option turns them
// black).
bool EstCouleurMiseAJour(qint64 couleur);

}  // namespace ArbreCV
