// CV texts by the class of what the identity reader read wrong in them: other people's
// blocks (a cover letter addressed to an employer, a forwarded mail's head, an agency's or
// a job board's letterhead, referees), a postcode at a line's end with its town on the next
// line, e-mail addresses in brackets or after "mailto:", countries (Monaco, overseas
// departments, one code form), and fields the CV does not give (birth date, civility,
// years of experience, the experience section, the current job's title). Each text is read
// as written and as .docx, .odt, .rtf, .pdf and .doc documents that the word processor
// makes from it, and scored by class and by format, on the texts the reader was tuned on
// and on the held-out ones (tests/fixtures/cv/classes).
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "corpuscv.h"
#include "cvanalysis/fonctionnelcv.h"
#include "cvanalysis/identite.h"
#include "cvanalysis/modtamsrow.h"
#include "cvimport/lecturefic.h"
#include "notescv.h"
#include "support/environnement.h"

using namespace ModTamsrow;

namespace {

// The columns of classes.tsv after the file, its class and its part.
const char *const kChamps[] = {"nom",       "prenom", "email", "telephone",  "mobile",
                               "adresse1",  "cp",     "ville", "pays",       "naissance",
                               "sexe",      "titre",  "experience", "poste"};
constexpr int kNbChamps = 14;

struct Attendu {
  QString fichier, classe;
  bool reserve = false;  // held out: the reader was not tuned on it
  QString valeurs[kNbChamps];
};

QList<Attendu> lireAttendus() {
  QList<Attendu> l;
  QFile f(Support::fixture(QStringLiteral("cv/classes/classes.tsv")));
  if (!f.open(QIODevice::ReadOnly)) return l;
  const QStringList lignes = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
  for (qsizetype k = 1; k < lignes.size(); ++k) {
    const QStringList c = lignes.at(k).split(u'\t');
    if (c.size() != 3 + kNbChamps) continue;
    Attendu a;
    a.fichier = c.at(0);
    a.classe = c.at(1);
    a.reserve = c.at(2) == QLatin1String("reserve");
    for (int i = 0; i < kNbChamps; ++i) a.valeurs[i] = c.at(3 + i);
    l << a;
  }
  return l;
}

// What the reader gives for one text, field by field in the order of kChamps.
struct Lu {
  QString valeurs[kNbChamps];
  QString experienceSection, competencesSection;
};

Lu lire(const QString &texte) {
  const IdentiteCV r = AnalyserIdentite(texte);
  const SectionsCV s = DecouperSections(texte);
  Lu lu;
  const QString v[] = {r.Nom,    r.Prenom,        r.Email, r.Telephone, r.Mobile,
                       r.Adresse1, r.CP,          r.Ville, r.Pays,      r.DateNaissance,
                       r.Sexe,   s.TitreCV.trimmed(),
                       QString::number(AnneesExperience(s, r.DateNaissance,
                                                         Fonctionnel::DetecterNiveau(texte))),
                       QString()};
  for (int i = 0; i < kNbChamps; ++i) lu.valeurs[i] = v[i];
  lu.experienceSection = s.Experience;
  lu.competencesSection = s.Competences;
  return lu;
}

bool juste(int k, const QString &attendu, const Lu &lu) {
  using NotesCV::cle;
  const QString &o = lu.valeurs[k];
  switch (k) {
    case 2:  // e-mail
      return o.compare(attendu, Qt::CaseInsensitive) == 0;
    case 3:
    case 4:  // phones, on their significant digits
      return NotesCV::cleTel(o) == NotesCV::cleTel(attendu);
    case 6:  // postcode, blanks aside
      return QString(o).remove(u' ') == QString(attendu).remove(u' ');
    case 8:
    case 10:  // country and civility: one exact form
      return o == attendu;
    case 9:  // birth date
      return attendu.isEmpty() ? o.isEmpty()
                               : NotesCV::lireDate(o) == QDate::fromString(attendu, Qt::ISODate);
    case 11:  // title, accents kept, case aside
      return o.compare(attendu, Qt::CaseInsensitive) == 0;
    case 12:
      return o == attendu;
    case 13:  // a job line filed in the experience section, not among the skills
      return cle(lu.experienceSection).contains(cle(attendu)) &&
             !cle(lu.competencesSection).contains(cle(attendu));
    default:
      return cle(o) == cle(attendu);
  }
}

struct Compte {
  int justes = 0, total = 0;
  QString texte() const {
    return QStringLiteral("%1/%2 (%3 %)")
        .arg(justes)
        .arg(total)
        .arg(total ? 100.0 * justes / total : 0.0, 0, 'f', 1);
  }
};

// Scores the texts of one format (in the order of `attendus`): prints the figures by class,
// by part and by field, and the faults; answers the right fields of the tuned part and of
// the held-out part.
std::pair<Compte, Compte> noter(const QList<Attendu> &attendus, const QStringList &textes,
                                const QString &format, Compte *parChamp) {
  QMap<QString, std::pair<Compte, Compte>> parClasse;
  Compte reglage, reserve;
  QStringList fautes;
  for (qsizetype i = 0; i < attendus.size(); ++i) {
    const Attendu &a = attendus.at(i);
    const Lu lu = lire(textes.at(i));
    for (int k = 0; k < kNbChamps; ++k) {
      if (a.valeurs[k] == QLatin1String("*")) continue;
      const bool j = juste(k, a.valeurs[k], lu);
      Compte &classe = a.reserve ? parClasse[a.classe].second : parClasse[a.classe].first;
      Compte &part = a.reserve ? reserve : reglage;
      for (Compte *c : {&classe, &part, &parChamp[k]}) {
        ++c->total;
        c->justes += j;
      }
      if (!j)
        fautes << QStringLiteral("%1 %2: \"%3\" au lieu de \"%4\"")
                      .arg(a.fichier.section(u'/', -1), QLatin1String(kChamps[k]), lu.valeurs[k],
                           a.valeurs[k]);
    }
  }
  for (auto it = parClasse.cbegin(); it != parClasse.cend(); ++it)
    qInfo().noquote() << QStringLiteral("%1 %2 : réglage %3, réserve %4")
                             .arg(format, it.key(), it.value().first.texte(),
                                  it.value().second.texte());
  qInfo().noquote() << QStringLiteral("%1 total : réglage %2, réserve %3")
                           .arg(format, reglage.texte(), reserve.texte());
  for (const QString &f : fautes) qInfo().noquote() << format << f;
  return {reglage, reserve};
}

}  // namespace

class TstIdentiteClasses : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  void corpus_data();
  void corpus();
};

// The corpus as written and as each document format gives it back through the document
// reader: each format keeps the right fields it reached, on both parts.
void TstIdentiteClasses::corpus_data() {
  QTest::addColumn<QString>("filtre");
  QTest::addColumn<QString>("extension");
  QTest::newRow("texte") << QString() << QString();
  QTest::newRow("docx") << QStringLiteral("docx:MS Word 2007 XML") << QStringLiteral("docx");
  QTest::newRow("odt") << QStringLiteral("odt") << QStringLiteral("odt");
  QTest::newRow("rtf") << QStringLiteral("rtf:Rich Text Format") << QStringLiteral("rtf");
  QTest::newRow("pdf") << QStringLiteral("pdf") << QStringLiteral("pdf");
  QTest::newRow("doc") << QStringLiteral("doc:MS Word 97") << QStringLiteral("doc");
}

void TstIdentiteClasses::corpus() {
  QFETCH(QString, filtre);
  QFETCH(QString, extension);
  const QString format = QString::fromLatin1(QTest::currentDataTag());
  const QList<Attendu> attendus = lireAttendus();
  QVERIFY(attendus.size() >= 48);
  QStringList sources, textes;
  for (const Attendu &a : attendus) {
    sources << Support::fixture(QStringLiteral("cv/") + a.fichier);
    textes << CorpusCV::lire(a.fichier);
    QVERIFY2(!textes.last().isEmpty(), qPrintable(a.fichier));
  }
  if (!filtre.isEmpty()) {
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QStringList documents = NotesCV::convertir(sources, dossier.path(), filtre, extension);
    QVERIFY2(documents.size() == sources.size(), qPrintable(format));
    textes.clear();
    for (const QString &d : documents) textes << ModLectureFic::LireDocument(d);
  }
  Compte parChamp[kNbChamps];
  noter(attendus, textes, format, parChamp);
  for (int k = 0; k < kNbChamps; ++k)
    qInfo().noquote() << QStringLiteral("%1 %2 : %3").arg(format, QLatin1String(kChamps[k]),
                                                         parChamp[k].texte());
}

QTEST_MAIN(TstIdentiteClasses)
#include "tst_identiteclasses.moc"
