#include <QMutex>

#include "cvanalysis/listescv.h"
#include "cvanalysis/modtamsrow.h"
#include "cvanalysis/outilstexte.h"

namespace ModTamsrow {

using namespace Interne;

namespace {

// The last text normalised and its result: whole CV texts are often normalised twice in
// a row (index, then search or highlight).
struct Cache {
  QMutex verrou;
  QString entree, resultat;
  bool sansSynonymes = false;
};

Cache &cache() {
  static Cache c;
  return c;
}

const std::pair<const char16_t *, const char16_t *> kTerminaisons[] = {
    {u"ES ", u"E "},     {u"NS ", u"N "},     {u"RS ", u"R "},     {u"LS ", u"L "},
    {u"TS ", u"T "},     {u"ELLE ", u"EL "},  {u"ALE ", u"AL "},   {u"TRICE ", u"TEUR "},
    {u"EUSE ", u"EUR "}, {u"TIVE ", u"TIF "}, {u"EURE ", u"EUR "}, {u"IERE ", u"IER "},
    {u"EE ", u"E "},
};

QString calculer(const QString &texte, bool sansSynonymes) {
  QString t = majuscules(texte);
  t.replace(QStringLiteral("C#"), QStringLiteral("CSHARP"));
  t.replace(QStringLiteral("C++"), QStringLiteral("CPLUS"));

  // Words led by a dash go (a lone "-" or "-RIGUEUR"); runs of spaces survive.
  if (t.contains(u'-')) {
    const QStringList morceaux = t.split(u' ');
    QString n;
    n.reserve(t.size());
    for (const QString &m : morceaux) {
      if (!m.startsWith(u'-')) {
        n += m;
        n += u' ';
      }
    }
    t = sansEspacesBords(n);
  }
  t.replace(u'/', u' ');
  for (const auto &[quoi, par] : kTerminaisons)
    t.replace(QString::fromUtf16(quoi), QString::fromUtf16(par));

  if (!sansSynonymes) {
    const auto &syn = listes().synonymes;
    QString cherche, remplace;
    for (qsizetype i = 0; i < syn.size(); ++i) {
      if (i == 35) t.replace(QStringLiteral("  "), QStringLiteral(" "));
      cherche = u' ' + syn.at(i).first + u' ';
      remplace = u' ' + syn.at(i).second + u' ';
      t.replace(cherche, remplace);
    }
  }
  t.replace(QStringLiteral("  "), QStringLiteral(" "));
  return sansEspacesBords(t);
}

}  // namespace

QString NormaliserTexte(const QString &texte, bool sansSynonymes) {
  if (sansEspacesBords(texte).isEmpty()) return QString();
  auto &c = cache();
  const QString cle = majuscules(sansEspacesBords(texte));
  {
    QMutexLocker garde(&c.verrou);
    // The flag is part of the key: a result without synonyms must not answer a call with.
    if (c.sansSynonymes == sansSynonymes && cle == majuscules(sansEspacesBords(c.entree)))
      return c.resultat;
  }
  const QString resultat = calculer(texte, sansSynonymes);
  QMutexLocker garde(&c.verrou);
  c.entree = texte;
  c.resultat = resultat;
  c.sansSynonymes = sansSynonymes;
  return resultat;
}

}  // namespace ModTamsrow
