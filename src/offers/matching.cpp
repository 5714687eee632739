#include "offers/matching.h"

#include <QListWidget>
#include <QRegularExpression>
#include <QSet>

#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/principale.h"
#include "cvanalysis/lectureindex.h"
#include "cvanalysis/modtamsrow.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "offers/offre.h"

namespace MatchingAO {

namespace {

// The leading whole number of a text (blanks and tabs skipped), 0 when none.
qint64 nombreEnTete(const QString &texte) {
  qsizetype i = 0;
  while (i < texte.size() && (texte.at(i) == QLatin1Char(' ') || texte.at(i) == QLatin1Char('\t')))
    ++i;
  qint64 n = 0;
  for (; i < texte.size() && texte.at(i).isDigit() && n < 1000000000; ++i)
    n = n * 10 + texte.at(i).digitValue();
  return n;
}

QString texteMatching(const QVariantMap &ao, const char *colonne) {
  return ao.value(QString::fromLatin1(colonne)).toString();
}

}  // namespace

bool EstRechercheEnregistree(const QString &reference) {
  return reference.left(4) == QLatin1String("FLT-");
}

QString TexteLieu(const QString &lieu) {
  QString t = TraitementChaines::NormaliserChaine(lieu);
  t.remove(QStringLiteral("DEPARTEMENT"));
  t.remove(QStringLiteral("REGION"));
  t.replace(QStringLiteral("IDF"), QStringLiteral("75"));
  t.replace(QStringLiteral("  "), QStringLiteral(" "));
  t = t.trimmed();
  const qint64 n = nombreEnTete(lieu);
  if (!lieu.contains(QLatin1Char(',')) && n > 0)
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
  return t;
}

Criteres Deriver(const QVariantMap &ao, const QStringList &regions) {
  Criteres c;
  QString mots = texteMatching(ao, "Fonction");
  mots.remove(QStringLiteral("H/f"));
  mots = mots.trimmed() + QLatin1Char(' ') + texteMatching(ao, "Competences");
  mots = (mots + QLatin1Char(' ') + texteMatching(ao, "Langues")).trimmed();
  mots.remove(QStringLiteral(",Français"));
  const qsizetype j = mots.indexOf(QLatin1String("junior"), 0, Qt::CaseInsensitive);
  if (j >= 0) {
    mots.remove(j, 6);
    c.nbExpMin = QStringLiteral("0");
    c.nbExpMax = QStringLiteral("2");
  }
  c.competences = mots;

  const QString lieu = texteMatching(ao, "Lieu");
  if (!lieu.isEmpty()) {
    const QString place = TexteLieu(lieu);
    if (lieu.contains(QLatin1Char(',')) && nombreEnTete(lieu) > 0) {
      c.departementsFixes = true;
      c.departements = lieu;
    }
    // A place that cleans to nothing would match every line: it picks none.
    if (!place.isEmpty())
      for (int i = 0; i < regions.size(); ++i)
        if (regions.at(i).toUpper().contains(place.toUpper())) c.region = i;
  }
  c.secteur = texteMatching(ao, "DomaineAO");
  const qint64 n = nombreEnTete(texteMatching(ao, "NiveauEtude"));
  if (n > 0)
    for (qint64 k : {n, n + 1})
      if (k >= 1 && k <= 5) c.niveaux.append(int(k));
  return c;
}

QString MotsCherchables(const QString &texte, const std::function<bool(const QString &)> &connu) {
  static const QRegularExpression separateurs(QStringLiteral("[^\\p{L}\\p{N}+#]+"));
  QStringList mots, connus;
  QSet<QString> vus;
  for (const QString &mot : texte.split(separateurs, Qt::SkipEmptyParts)) {
    // "H/F" splits into two letters: no word.
    const QStringList cles = ModTamsrow::MotsIndex(mot);
    if (cles.isEmpty() || vus.contains(cles.join(u' '))) continue;
    vus.insert(cles.join(u' '));
    mots << mot;
    bool tous = true;
    for (const QString &c : cles) tous = tous && connu(c);
    if (tous) connus << mot;
  }
  return (connus.isEmpty() ? mots : connus).join(u' ');
}

QStringList MotsDeLIndex(const QStringList &mots) {
  QStringList cles;
  for (const QString &m : mots)
    for (const QString &c : ModTamsrow::MotsIndex(m))
      if (!cles.contains(c)) cles << c;
  QStringList presents;
  if (cles.isEmpty()) return presents;
  ModTamsrow::PreparerLectureIndex();
  // Which of the offer's own words some CV holds, to search for those only: no row of the
  // index reaches the user.
  const Visibilite::Exemption interne(Visibilite::LectureExempte::Interne);
  // A common word has thousands of rows: each word's first is sought alone, one seek in the
  // index on either engine (a DISTINCT over the words' rows cost the server twice as much), a
  // few hundred words a statement (SQLite takes at most 500 terms in a compound query).
  constexpr qsizetype kMotsParInstruction = 200;
  for (qsizetype debut = 0; debut < cles.size(); debut += kMotsParInstruction) {
    const QStringList lot = cles.mid(debut, kMotsParInstruction);
    const QVariantList valeurs(lot.cbegin(), lot.cend());
    const QString sql =
        QStringList(lot.size(), QStringLiteral("SELECT (SELECT Mot FROM Lexique WHERE Mot = ?") +
                                    Sql::limite(1) + QStringLiteral(") AS Mot"))
            .join(QStringLiteral(" UNION ALL "));
    for (const QVariantMap &l : Sql::lignes(sql, valeurs)) {
      const QString mot = l.value(QStringLiteral("Mot")).toString().toUpper();
      if (!mot.isEmpty() && !presents.contains(mot)) presents << mot;
    }
  }
  return presents;
}

QString LegendeMission(const QString &fonction, const QString &reference) {
  return QStringLiteral("Affecter à la mission ") + ModTamsrow::AbregerFonction(fonction, 0) +
         QStringLiteral(" (") + reference + QStringLiteral(") en tant que ");
}

QString RechercheInverse(const QString &fonction, const QString &lieu) {
  QString t = TraitementChaines::NormaliserChaine(fonction).toLower();
  QString place = lieu;
  const qsizetype p = place.indexOf(QLatin1Char('('));
  if (p >= 0) place = place.left(p);
  if (!place.isEmpty()) t += QStringLiteral(", ") + place.toLower();
  if (nombreEnTete(t.right(5)) > 0) t.chop(6);
  return t;
}

void Matching(qint64 numAO) {
  QWidget *f = Ecrans::Devant(QStringLiteral("FormFiltreCV"));
  if (!f) return;
  f->show();
  Ecrans::Appeler(f, "ReinitialiserValeurs");
  // An offer the user may not see gives no criteria.
  const QVariantMap ao = ModAO::LireAO(numAO);
  Principale &p = principale();
  p.NumAO = QString::number(numAO);
  if (!ao.isEmpty()) {
    p.LibelleMissionX =
        LegendeMission(texteMatching(ao, "Fonction"), texteMatching(ao, "ReferenceAO"));
    p.MissionXActive = true;
    if (EstRechercheEnregistree(texteMatching(ao, "ReferenceAO"))) {
      Ecrans::Appeler(f, "RestaurerRecherche", QVariant(texteMatching(ao, "TexteOriginal")));
    } else {
      QStringList regions;
      if (auto *liste = f->findChild<QListWidget *>(QStringLiteral("Regions")))
        for (int i = 0; i < liste->count(); ++i) regions << liste->item(i)->text();
      const Criteres c = Deriver(ao, regions);
      // A search for all the words: only words the index can find (no "H/F", no comma).
      const QStringList index = MotsDeLIndex(c.competences.split(
          QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}+#]+")), Qt::SkipEmptyParts));
      f->setProperty("Competences", MotsCherchables(c.competences, [&index](const QString &mot) {
                       return index.contains(mot);
                     }));
      if (!c.nbExpMin.isEmpty()) f->setProperty("NbExpMin", c.nbExpMin);
      if (!c.nbExpMax.isEmpty()) f->setProperty("NbExpMax", c.nbExpMax);
      if (c.departementsFixes) f->setProperty("Departements", c.departements);
      if (c.region >= 0) Ecrans::Appeler(f, "ChoisirRegion", QVariant(c.region));
      if (!c.secteur.isEmpty()) Ecrans::Appeler(f, "ChoisirSecteur", QVariant(c.secteur));
      for (int n : c.niveaux) Ecrans::Appeler(f, "CocherNiveau", QVariant(n));
    }
  }
  // The search runs at once: the filled window is drawn once, with its answer (drawn first,
  // beside the list of the search before, it kept the user waiting one drawing more).
  Ecrans::Appeler(f, "Soumettre");
  f->raise();
  if (QWidget *cv = Ecrans::SiCharge(QStringLiteral("FormCV")))
    cv->setProperty("MotsEnGras",
                    ModTamsrow::NormaliserTexte(f->property("Competences").toString(), false));
}

}  // namespace MatchingAO
