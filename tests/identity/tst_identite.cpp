// Identity reader of CV texts: the record, its stages on small texts, and the synthetic
// CV corpus with its known answers.
#include <QWidget>
#include <QtTest>

#include "common/chaines.h"
#include "common/horloge.h"
#include "corpuscv.h"
#include "cvanalysis/identite.h"
#include "support/environnement.h"

using namespace ModTamsrow;

namespace {

const QString RC = QStringLiteral("\r\n");

QString lignes(const QStringList &l) {
  return l.join(RC);
}

// Applied to both the found and the expected text, so differences that the normalisation evens out
// do not count as errors.
QString cle(const QString &t) {
  return TraitementChaines::NormaliserChaine(t);
}

// Ten national digits of a French number, whatever its written form.
QString chiffresNationaux(const QString &numero) {
  QString c;
  for (const QChar ch : numero)
    if (ch.isDigit()) c += ch;
  // "+33 6 12 34 56 78" gives 11 digits, 33612345678, and becomes 0612345678; the 0033 form loses
  // four digits instead of two. With "(0)" there are 12 digits and the zero is already present.
  // Anything else is returned unchanged, an empty text included.
  if (c.startsWith(QLatin1String("0033")))
    c = u'0' + c.mid(4);
  else if (c.startsWith(QLatin1String("33")) && c.size() == 11)
    c = u'0' + c.mid(2);
  else if (c.startsWith(QLatin1String("330")) && c.size() == 12)  // +33(0)6...
    c = c.mid(2);
  return c;
}

// A date text of the record: day/month/year, the month in figures or in words.
QDate lireDate(const QString &texte) {
  const QStringList p = texte.split(u'/');
  if (p.size() != 3) return {};
  int mois = p.at(1).toInt();
  // toInt gives 0 for a word, so "12/mars/1985" takes its month from NumeroMois. An impossible
  // date comes out as an invalid QDate.
  if (mois == 0) mois = TraitementChaines::NumeroMois(p.at(1));
  return QDate(p.at(2).toInt(), mois, p.at(0).toInt());
}

struct Score {
  int justes = 0, total = 0;
  QStringList fautes;
  // With nothing to find the rate is 0, which avoids a division by zero.
  double taux() const { return total ? 100.0 * justes / total : 0; }
};

}  // namespace

class TstIdentite : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  void corpus();
};

void TstIdentite::corpus() {
  const QList<CorpusCV::Identite> attendus = CorpusCV::identites();
  QVERIFY(attendus.size() >= 30);
  // The order is shared by attendu, juste, obtenu and scores, all read with the same index k; a
  // new field has to be added to each of them and to the loop bounds.
  const char *const noms[] = {"nom", "prenom", "email", "mobile", "cp", "ville", "naissance"};
  Score scores[7];
  for (const CorpusCV::Identite &a : attendus) {
    const QString texte = CorpusCV::lire(a.fichier);
    QVERIFY2(!texte.isEmpty(), qPrintable(a.fichier));
    const IdentiteCV r = AnalyserIdentite(texte);
    qInfo().noquote() << a.fichier << r.enTexte();
    const QString attendu[] = {a.nom, a.prenom, a.email, a.mobile, a.cp, a.ville, a.naissance};
    // The expected mobile must already be ten bare digits and the birth date in ISO form, such as
    // 1985-03-12, since only the found side is converted.
    const bool juste[] = {cle(r.Nom) == cle(a.nom),
                          cle(r.Prenom) == cle(a.prenom),
                          r.Email.compare(a.email, Qt::CaseInsensitive) == 0,
                          chiffresNationaux(r.Mobile) == a.mobile,
                          r.CP == a.cp,
                          cle(r.Ville) == cle(a.ville),
                          lireDate(r.DateNaissance) == QDate::fromString(a.naissance, Qt::ISODate)};
    const QString obtenu[] = {r.Nom, r.Prenom, r.Email, r.Mobile, r.CP, r.Ville, r.DateNaissance};
    for (int k = 0; k < 7; ++k) {
      // Skipping before the total is raised keeps the rate to the values that a text really holds.
      if (attendu[k].isEmpty()) continue;  // the text holds no such value
      ++scores[k].total;
      if (juste[k])
        ++scores[k].justes;
      else
        scores[k].fautes << a.fichier + QStringLiteral(": ") + obtenu[k];
    }
  }
  // The rates are reported in the log. The list of errors is filled in last, so a percent sign in
  // a found value is not taken for a placeholder.
  for (int k = 0; k < 7; ++k)
    qInfo().noquote() << QStringLiteral("%1: %2/%3 (%4 %) %5")
                             .arg(QLatin1String(noms[k]))
                             .arg(scores[k].justes)
                             .arg(scores[k].total)
                             .arg(scores[k].taux(), 0, 'f', 1)
                             .arg(scores[k].fautes.join(QStringLiteral("; ")));
}

QTEST_MAIN(TstIdentite)
#include "tst_identite.moc"
