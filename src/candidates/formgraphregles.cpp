/*
 * Keeps the selection of the chart window as a list of tests, which filtre joins with AND into one
 * condition. Each accepted click adds a test, a line of criteria and a new count. That count comes
 * from the figures of the last projection given to Projetee, either directly or as a proportional
 * estimate. Projetee must therefore run for the age, sex and level clicks to have figures to work
 * from.
 */
#include "candidates/formgraphregles.h"

namespace SelectionGraphique {

namespace {

// The numbers as integers written by the code (they come from the word index, read as
// numbers), so that the condition holds all of them whatever their count.
Filtre dansListeGraphRegles(const QList<qint64> &numeros) {
  // IN () is not standard SQL, and dropping the condition would widen the selection to everyone,
  // so an empty list gets a condition of its own.
  if (numeros.isEmpty()) return Filtre(QStringLiteral("Num = -1"));
  QString sql = QStringLiteral("Num IN (");
  // Room for about six digits and a comma per number; longer numbers simply make the string grow.
  // The numbers 4 and 17 give "Num IN (4,17)".
  sql.reserve(numeros.size() * 7 + 10);
  for (qsizetype i = 0; i < numeros.size(); ++i) {
    if (i) sql += u',';
    sql += QString::number(numeros.at(i));
  }
  return Filtre(sql + u')');
}

}  // namespace

Filtre Selection::filtre() const {
  Filtre f;
  for (const Test &t : m_tests) {
    switch (t.genre) {
      case Genre::Termes:
        f = f.et(dansListeGraphRegles(t.numeros));
        break;
      case Genre::Age:
        // Both bounds are strict, and the values follow the order of the two question marks.
        f = f.et(
            Filtre(QStringLiteral("DateNaissance < ? AND DateNaissance > ?"), {t.avant, t.apres}));
        break;
      case Genre::Sexe:
        f = f.et(Filtre(t.valeur ? QStringLiteral("Sexe = 'F'")
                                 : QStringLiteral("(Sexe = 'M' OR Sexe = 'H')")));
        break;
      case Genre::Niveau:
        f = f.et(Filtre(QStringLiteral("NiveauBac = %1").arg(t.valeur)));
        break;
    }
  }
  return f;
}

bool Selection::contient(Genre g) const {
  for (const Test &t : m_tests)
    if (t.genre == g) return true;
  return false;
}

// True when a test of the same kind asks for another value: with band 2 already chosen, band 3 is
// excluded but band 2 again is not.
bool Selection::exclu(Genre g, int valeur) const {
  for (const Test &t : m_tests)
    if (t.genre == g && t.valeur != valeur) return true;
  return false;
}

qint64 Selection::Estimer(qint64 nbRes, qint64 nombre, qint64 total) {
  if (total <= 0) return 0;
  // Assumes the share seen in the projection also holds in the narrowed selection: 100 candidates
  // with 30 out of 200 give 15. Decimals are cut off, and the product is made in double so that it
  // cannot overflow an integer.
  return qint64(double(nbRes) * double(nombre) / double(total));
}

void Selection::ajouterCritere(const QString &texte, bool cumuler) {
  if (!cumuler) m_criteres.clear();
  m_criteres << texte;
}

void Selection::Projetee(const ProjectionCV::Projection &p) {
  if (!p.ok) return;
  m_projection = p;
  // Filled only while it is "0", so later, narrower projections do not replace the reference
  // total.
  if (m_nbContacts == QLatin1String("0")) m_nbContacts = QString::number(p.total);
  // A projection follows a term bar or the load: it counts the selection exactly.
  m_nbRes = p.total;
}

void Selection::Terme(const QList<qint64> &numeros, const QString &libelle, bool cumuler) {
  // Adding to an empty selection amounts to starting a new one.
  if (!(cumuler && !m_tests.isEmpty())) {
    m_tests.clear();
    m_estimation = false;
  }
  Test t{Genre::Termes, numeros, {}, {}, 0};
  m_tests << t;
  QStringList n;
  n.reserve(numeros.size());
  for (qint64 x : numeros) n << QString::number(x);
  m_nums = n.join(u' ');
  // Provisional when terms are combined: this is the size of the new term alone, until a
  // projection counts them together.
  m_nbRes = numeros.size();
  ajouterCritere(libelle, cumuler);
}

bool Selection::Age(int tranche, const QDate &aujourdhui) {
  // A selection of two candidates or fewer is not narrowed further. The range test protects the
  // array access below.
  if (m_nbRes <= 2 || tranche < 0 || tranche >= ProjectionCV::NbTranches) return false;
  const qint32 nombre = m_projection.ages[size_t(tranche)];
  // Read before the new test is added, which would make the list non-empty.
  const bool vide = m_tests.isEmpty();
  const bool exclue = exclu(Genre::Age, tranche);
  const bool estimer = contient(Genre::Sexe) || contient(Genre::Niveau);
  m_tests << Test{Genre::Age,
                  {},
                  ProjectionCV::FinTranche(tranche, aujourdhui),
                  ProjectionCV::DebutTranche(tranche, aujourdhui),
                  tranche};
  // Nobody is in two age bands at once, so the count is exactly 0. After a sex or level test the
  // band's figure is only scaled; otherwise it is taken as it stands.
  if (exclue) {
    m_nbRes = 0;
  } else if (!vide && estimer) {
    m_nbRes = Estimer(m_nbRes, nombre, m_projection.totalAges);
    m_estimation = true;
  } else {
    m_nbRes = nombre;
  }
  ajouterCritere(QStringLiteral("AGE : ") + ProjectionCV::LibelleAge(tranche), true);
  return true;
}

bool Selection::Sexe(bool femmes) {
  if (m_nbRes <= 2) return false;
  const qint32 nombre = femmes ? m_projection.femmes : m_projection.hommes;
  // Only men can be excluded by an earlier choice: asking for women turns the earlier sex tests
  // into women's, so no contradiction remains.
  const bool exclue = !femmes && exclu(Genre::Sexe, 0);
  if (exclue) {
    m_nbRes = 0;
  } else if (contient(Genre::Niveau) || contient(Genre::Age)) {
    m_nbRes = Estimer(m_nbRes, nombre, qint64(m_projection.hommes) + m_projection.femmes);
    m_estimation = true;
  } else {
    m_nbRes = nombre;
  }
  m_tests << Test{Genre::Sexe, {}, {}, {}, femmes ? 1 : 0};
  // Women: every share test of the condition asks for women.
  if (femmes)
    for (Test &t : m_tests)
      if (t.genre == Genre::Sexe) t.valeur = 1;
  ajouterCritere(femmes ? QStringLiteral("Sexe : Femme") : QStringLiteral("Sexe : Homme"), true);
  return true;
}

bool Selection::Niveau(int niveau) {
  if (m_nbRes <= 2 || niveau < 0 || niveau >= ProjectionCV::NbNiveaux) return false;
  const qint32 nombre = m_projection.niveaux[size_t(niveau)];
  qint64 total = 0;
  for (qint32 n : m_projection.niveaux) total += n;
  // The level's own figure is used only for a first test. After any other test, even a term alone,
  // the count is estimated, unlike in Age and Sexe.
  if (m_tests.isEmpty()) {
    m_nbRes = nombre;
  } else if (exclu(Genre::Niveau, niveau)) {
    m_nbRes = 0;
  } else {
    m_nbRes = Estimer(m_nbRes, nombre, total);
    m_estimation = true;
  }
  m_tests << Test{Genre::Niveau, {}, {}, {}, niveau};
  ajouterCritere(QStringLiteral("Niveau d'étude : Bac + ") + QString::number(niveau), true);
  return true;
}

// The counts and the last projection are left as they are; the caller has to refresh them.
void Selection::Reinitialiser() {
  m_tests.clear();
  m_criteres.clear();
  m_nums.clear();
  m_estimation = false;
}

}  // namespace SelectionGraphique
