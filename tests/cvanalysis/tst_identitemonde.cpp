// CV heads of candidates from every country, generated from the axes they vary on
// (cvmonde.h), read as written and as the .docx, .odt, .rtf, .pdf and .doc documents the word
// processor makes of them, and scored field by field: a part the reader was built on and a part
// held apart (another seed) that it never was. Values that are someone else's (a CV builder's,
// an employer's office, an agency's or a consultant's) or that the CV does not give (a name,
// a birth date) must stay empty. The same heads written as documents with a table of labels
// and values and a block cut by line breaks give the same answer in every format.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "common/telephone.h"
#include "cvanalysis/identite.h"
#include "cvimport/lecturefic.h"
#include "cvmonde.h"
#include "notescv.h"
#include "support/environnement.h"

using namespace ModTamsrow;

namespace {

const char *const kChampsMonde[] = {"nom",      "prenom", "email", "telephone", "mobile",
                                    "adresse1", "cp",     "ville", "pays",      "naissance"};
constexpr int kNbChampsMonde = 10;

QStringList attendus(const CVMonde::Tete &t) {
  return {t.nom,      t.prenom, t.email, t.telephone, t.mobile,
          t.adresse1, t.cp,     t.ville, t.pays,      t.naissance};
}

QStringList lus(const IdentiteCV &r) {
  return {r.Nom,      r.Prenom, r.Email, r.Telephone, r.Mobile,
          r.Adresse1, r.CP,     r.Ville, r.Pays,      r.DateNaissance};
}

// A number is right when it dials the number the CV gives: read in the country the reader
// found (France when it found none), as the card then reads it.
bool memeNumero(const QString &lu, const QString &e164, const QString &pays) {
  const ModTelephone::NumeroLu n =
      ModTelephone::LireNumero(lu, pays.isEmpty() ? QStringLiteral("FR") : pays);
  return n.lu && n.e164 == e164;
}

bool juste(int k, const QString &attendu, const IdentiteCV &r) {
  const QString o = lus(r).at(k);
  // "-": the CV gives none of the candidate's own; whatever is read is someone else's or made up
  // ("???" is the reader's own word for no name).
  if (attendu == QLatin1String("-"))
    return o.trimmed().isEmpty() || ((k == 0 || k == 1) && o == QLatin1String("???"));
  switch (k) {
    case 2:
      return o.compare(attendu, Qt::CaseInsensitive) == 0;
    case 3:
    case 4:
      return memeNumero(o, attendu, r.Pays);
    case 6:
      return QString(o).remove(u' ') == QString(attendu).remove(u' ');
    case 8:
      return o.compare(attendu, Qt::CaseInsensitive) == 0;
    case 9:
      return NotesCV::lireDate(o) == QDate::fromString(attendu, Qt::ISODate);
    default:
      return NotesCV::cle(o) == NotesCV::cle(attendu);
  }
}

struct Compte {
  int justes = 0, total = 0;
  double taux() const { return total ? 100.0 * justes / total : 0.0; }
  QString texte() const {
    return QStringLiteral("%1/%2 (%3 %)").arg(justes).arg(total).arg(taux(), 0, 'f', 1);
  }
};

// The heads of one part: the tuned one, or the one held apart (TAMSROW_GRAINE_RESERVE draws a
// fresh one, to give a first score on heads never seen).
// `suite`: the second set, of other countries and forms (cvmonde.h).
QList<CVMonde::Tete> partie(bool reserve, bool suite = false) {
  bool ok = false;
  const uint graine = qEnvironmentVariable("TAMSROW_GRAINE_RESERVE").toUInt(&ok);
  if (suite) return CVMonde::generer(150, reserve ? (ok ? graine : 20261416u) : 20261148u, true);
  return CVMonde::generer(150, reserve ? (ok ? graine : 20260416u) : 20260148u);
}

// Writes each head's text (or page) into the folder, and returns the texts the reader gets
// for the format: as written, or through the document made by the word processor.
QStringList textes(const QList<CVMonde::Tete> &tetes, const QString &dossier, const QString &filtre,
                   const QString &extension, bool pages) {
  QStringList sources, r;
  for (qsizetype i = 0; i < tetes.size(); ++i) {
    const QString chemin =
        dossier +
        QStringLiteral("/cv%1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(pages ? u"html" : u"txt");
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write((pages ? tetes.at(i).html : tetes.at(i).texte).toUtf8());
    f.close();
    sources << chemin;
    // A folder named by TAMSROW_CVMONDE_DOSSIER keeps a copy of the heads, to read one alone.
    const QString garde = qEnvironmentVariable("TAMSROW_CVMONDE_DOSSIER");
    if (!garde.isEmpty()) {
      QFile::remove(garde + u'/' + QFileInfo(chemin).fileName());
      QFile::copy(chemin, garde + u'/' + QFileInfo(chemin).fileName());
    }
  }
  if (filtre.isEmpty()) {
    for (const CVMonde::Tete &t : tetes)
      r << QString(t.texte).replace(u'\n', QStringLiteral("\r\n"));
    return r;
  }
  const QStringList documents = NotesCV::convertir(
      sources, dossier, filtre, extension,
      pages ? QStringLiteral("HTML (StarWriter)") : QStringLiteral("Text (encoded):UTF8,LF,,,"));
  for (const QString &d : documents) r << ModLectureFic::LireDocument(d);
  return documents.size() == sources.size() ? r : QStringList();
}

// Scores the heads of one format: by field and by axis; the faults printed when asked.
Compte noter(const QList<CVMonde::Tete> &tetes, const QStringList &lesTextes, const QString &format,
             bool fautes) {
  Compte total;
  Compte parChamp[kNbChampsMonde];
  QMap<QString, Compte> parAxe;
  QStringList lignesFautes;
  for (qsizetype i = 0; i < tetes.size(); ++i) {
    const IdentiteCV r = AnalyserIdentite(lesTextes.at(i));
    const QStringList a = attendus(tetes.at(i));
    for (int k = 0; k < kNbChampsMonde; ++k) {
      if (a.at(k).isEmpty()) continue;
      const bool j = juste(k, a.at(k), r);
      for (Compte *c : {&total, &parChamp[k]}) {
        ++c->total;
        c->justes += j;
      }
      for (const QString &axe : tetes.at(i).axes.split(u' ')) {
        ++parAxe[axe].total;
        parAxe[axe].justes += j;
      }
      if (!j)
        lignesFautes << QStringLiteral("%1 cv%2 [%3] %4: \"%5\" au lieu de \"%6\"")
                            .arg(format)
                            .arg(i, 3, 10, QLatin1Char('0'))
                            .arg(tetes.at(i).axes, QLatin1String(kChampsMonde[k]), lus(r).at(k),
                                 a.at(k));
    }
  }
  qInfo().noquote() << QStringLiteral("%1 total : %2").arg(format, total.texte());
  if (!fautes) return total;
  for (int k = 0; k < kNbChampsMonde; ++k)
    qInfo().noquote() << QStringLiteral("%1 %2 : %3")
                             .arg(format, QLatin1String(kChampsMonde[k]), parChamp[k].texte());
  for (auto it = parAxe.cbegin(); it != parAxe.cend(); ++it)
    if (it.value().justes < it.value().total)
      qInfo().noquote()
          << QStringLiteral("%1 axe %2 : %3").arg(format, it.key(), it.value().texte());
  for (const QString &f : lignesFautes) qInfo().noquote() << f;
  return total;
}

void lignesFormats() {
  QTest::addColumn<QString>("filtre");
  QTest::addColumn<QString>("extension");
  QTest::addColumn<double>("seuil");  // the share of right fields that must be reached
  QTest::newRow("texte") << QString() << QString() << 99.0;
  QTest::newRow("docx") << QStringLiteral("docx:MS Word 2007 XML") << QStringLiteral("docx")
                        << 99.0;
  QTest::newRow("odt") << QStringLiteral("odt") << QStringLiteral("odt") << 99.0;
  QTest::newRow("rtf") << QStringLiteral("rtf:Rich Text Format") << QStringLiteral("rtf") << 99.0;
  QTest::newRow("pdf") << QStringLiteral("pdf") << QStringLiteral("pdf") << 99.0;
  QTest::newRow("doc") << QStringLiteral("doc:MS Word 97") << QStringLiteral("doc") << 99.0;
}

}  // namespace

class TstIdentiteMonde : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  void reglage_data() { lignesFormats(); }
  void reglage() { lire(false, false); }
  void reserve_data() { lignesFormats(); }
  // The held-apart part prints its faults only when asked (TAMSROW_FAUTES_RESERVE=1).
  void reserve() { lire(true, false); }
  void pages_data() { lignesFormats(); }
  void pages() { lire(false, true); }
  // The second set: the Nordic countries, streets with no street word, North America's
  // numbers with no country line, an address label beside a cell of three lines.
  void suite_data() { lignesFormats(); }
  void suite() { lire(false, true, true); }
  void suiteReserve_data() { lignesFormats(); }
  void suiteReserve() { lire(true, true, true); }
  // As written, read with no word processor between.
  void suiteTexte_data() {
    QTest::addColumn<QString>("filtre");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<double>("seuil");
    QTest::newRow("texte") << QString() << QString() << 99.0;
  }
  void suiteTexte() { lire(false, false, true); }

  // The same head in every format gives the same record, field for field.
  void memeReponse() {
    const QList<CVMonde::Tete> tetes = CVMonde::generer(40, 7);
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    QList<QStringList> parFormat;
    const QStringList formats = {QStringLiteral("txt:Text (encoded):UTF8"),
                                 QStringLiteral("docx:MS Word 2007 XML"),
                                 QStringLiteral("odt"),
                                 QStringLiteral("rtf:Rich Text Format"),
                                 QStringLiteral("pdf"),
                                 QStringLiteral("doc:MS Word 97")};
    const QStringList extensions = {"txt", "docx", "odt", "rtf", "pdf", "doc"};
    for (qsizetype f = 0; f < formats.size(); ++f) {
      QTemporaryDir sous(dossier.path() + QStringLiteral("/f"));
      const QStringList t = textes(tetes, sous.path(), formats.at(f), extensions.at(f), true);
      QCOMPARE(t.size(), tetes.size());
      QStringList enregistrements;
      for (const QString &texte : t) enregistrements << AnalyserIdentite(texte).enTexte();
      parFormat << enregistrements;
    }
    int differents = 0;
    for (qsizetype i = 0; i < tetes.size(); ++i)
      for (qsizetype f = 1; f < formats.size(); ++f)
        if (parFormat.at(f).at(i) != parFormat.at(0).at(i)) {
          ++differents;
          qInfo().noquote() << QStringLiteral("cv%1 %2 : %3\n    txt : %4")
                                   .arg(i)
                                   .arg(extensions.at(f), parFormat.at(f).at(i),
                                        parFormat.at(0).at(i));
        }
    QCOMPARE(differents, 0);
  }

 private:
  void lire(bool reserve, bool pages, bool suite = false) {
    QFETCH(QString, filtre);
    QFETCH(QString, extension);
    QFETCH(double, seuil);
    const QString format = QString::fromLatin1(QTest::currentDataTag());
    const QList<CVMonde::Tete> tetes = partie(reserve, suite);
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    // A page reaches the text format through the word processor too.
    const bool texteDePage = pages && filtre.isEmpty();
    const QStringList t = textes(tetes, dossier.path(),
                                 texteDePage ? QStringLiteral("txt:Text (encoded):UTF8") : filtre,
                                 texteDePage ? QStringLiteral("txt") : extension, pages);
    QCOMPARE(t.size(), tetes.size());
    const bool fautes = !reserve || qEnvironmentVariableIntValue("TAMSROW_FAUTES_RESERVE") == 1;
    const Compte c = noter(tetes, t, format, fautes);
    QVERIFY2(c.taux() >= seuil, qPrintable(c.texte()));
  }
};

QTEST_MAIN(TstIdentiteMonde)
#include "tst_identitemonde.moc"
