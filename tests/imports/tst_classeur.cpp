// The workbook readers: workbooks written by other programs (every cell compared with the
// cells the file holds), hostile files and archives read in a child process bounded in time
// and memory, and workbooks through the list import on both engines.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <tuple>

#include "common/principale.h"
#include "data/changements.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/classeur.h"
#include "imports/repriseliste.h"
#include "imports/repriselisteinterne.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/restreint.h"
#include "support/environnement.h"

using namespace Classeur;

namespace {

QString dossierFixtures() {
  return Support::fixture(u"workbooks"_qs);
}

// "row<TAB>column<TAB>value" lines, the value with \n, \r, \t and \\ escaped.
QStringList lignesAttendues(const QString &chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return {u"(pas de fichier attendu)"_qs};
  QStringList lignes;
  for (const QByteArray &brute : f.readAll().split('\n')) {
    if (brute.isEmpty()) continue;
    const QString l = QString::fromUtf8(brute);
    const qsizetype t1 = l.indexOf(QLatin1Char('\t')), t2 = l.indexOf(QLatin1Char('\t'), t1 + 1);
    QString v;
    const QString e = l.mid(t2 + 1);
    for (qsizetype i = 0; i < e.size(); ++i) {
      if (e.at(i) != QLatin1Char('\\') || i + 1 == e.size()) {
        v += e.at(i);
        continue;
      }
      const QChar s = e.at(++i);
      v += s == QLatin1Char('n')   ? QChar(u'\n')
           : s == QLatin1Char('r') ? QChar(u'\r')
           : s == QLatin1Char('t') ? QChar(u'\t')
                                   : s;
    }
    lignes << l.left(t2 + 1) + v;
  }
  return lignes;
}

QStringList lignesLues(const Feuille &f) {
  QStringList lignes;
  for (const Feuille::Valeur &v : f.valeurs())
    lignes << u"%1\t%2\t%3"_qs.arg(v.ligne).arg(v.colonne).arg(v.texte);
  return lignes;
}

// Rows in the order of the sheet, whatever the order of the expected file.
void ranger(QStringList &lignes) {
  std::sort(lignes.begin(), lignes.end(), [](const QString &a, const QString &b) {
    const QStringList x = a.split(QLatin1Char('\t')), y = b.split(QLatin1Char('\t'));
    const int lx = x.value(0).toInt(), ly = y.value(0).toInt();
    return lx != ly ? lx < ly : x.value(1).toInt() < y.value(1).toInt();
  });
}

// A reading in a child process: at most `secondes` of time and `megaoctets` of address
// space more than the test has, so that a hang, a crash or a runaway allocation fails the
// test instead of taking it down.
struct Lecture {
  bool termine = false;  // the child ended by itself
  QString fin;           // how it ended otherwise
  bool lu = false;
  qsizetype cellules = 0;
  QString erreur;
  long memoireMo = 0;  // largest resident size of the child
  double secondes = 0;
};

Lecture lireBorne(const QString &chemin, int secondes, int megaoctets) {
  Lecture r;
  int tube[2];
  if (pipe(tube) != 0) return r;
  QElapsedTimer chrono;
  chrono.start();
  const pid_t pid = fork();
  if (pid == 0) {
    close(tube[0]);
    alarm(unsigned(secondes));
    long pages = 0;
    if (FILE *s = fopen("/proc/self/statm", "r")) {
      if (fscanf(s, "%ld", &pages) != 1) pages = 0;
      fclose(s);
    }
    const rlim_t borne =
        rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(megaoctets) * 1024 * 1024;
    const rlimit limite{borne, borne};
    setrlimit(RLIMIT_AS, &limite);
    Feuille f;
    QString erreur;
    const bool lu = LirePremiereFeuille(chemin, f, &erreur);
    const QByteArray sortie = QByteArray(lu ? "1\n" : "0\n") +
                              QByteArray::number(f.nombreCellules()) + '\n' + erreur.toUtf8();
    if (write(tube[1], sortie.constData(), size_t(sortie.size())) < 0) _exit(3);
    _exit(0);
  }
  close(tube[1]);
  QByteArray sortie;
  char tampon[4096];
  for (ssize_t n; (n = read(tube[0], tampon, sizeof tampon)) > 0;) sortie.append(tampon, n);
  close(tube[0]);
  int etat = 0;
  rusage ru{};
  wait4(pid, &etat, 0, &ru);
  r.secondes = chrono.elapsed() / 1000.0;
  r.memoireMo = ru.ru_maxrss / 1024;
  if (WIFSIGNALED(etat)) {
    r.fin = WTERMSIG(etat) == SIGALRM ? u"plus de %1 s"_qs.arg(secondes)
                                      : u"signal %1"_qs.arg(WTERMSIG(etat));
    return r;
  }
  r.termine = WIFEXITED(etat) && WEXITSTATUS(etat) == 0;
  if (!r.termine) r.fin = u"sortie %1"_qs.arg(WEXITSTATUS(etat));
  const QList<QByteArray> p = sortie.split('\n');
  r.lu = p.value(0) == "1";
  r.cellules = p.value(1).toLongLong();
  r.erreur = QString::fromUtf8(sortie.mid(p.value(0).size() + p.value(1).size() + 2));
  return r;
}

// A zip entry whose content is `debut`, then `motif` `fois` times, then `fin`, compressed
// as it is made: archives whose parts grow to hundreds of megabytes from a few.
struct Contenu {
  QByteArray debut, motif, fin;
  qint64 fois = 0;
  qint64 pos = 0;
  qint64 taille() const { return debut.size() + motif.size() * fois + fin.size(); }
};

zip_int64_t lireContenu(void *etat, void *donnees, zip_uint64_t longueur, zip_source_cmd_t cmd) {
  Contenu &c = *static_cast<Contenu *>(etat);
  switch (cmd) {
    case ZIP_SOURCE_OPEN:
      c.pos = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      auto *d = static_cast<char *>(donnees);
      zip_uint64_t n = 0;
      const qint64 corps = c.debut.size() + c.motif.size() * c.fois;
      while (n < longueur && c.pos < c.taille()) {
        // The piece the position is in, copied as far as it goes.
        const char *source;
        qint64 reste;
        if (c.pos < c.debut.size()) {
          source = c.debut.constData() + c.pos;
          reste = c.debut.size() - c.pos;
        } else if (c.pos < corps) {
          const qint64 dans = (c.pos - c.debut.size()) % c.motif.size();
          source = c.motif.constData() + dans;
          reste = c.motif.size() - dans;
        } else {
          source = c.fin.constData() + (c.pos - corps);
          reste = c.fin.size() - (c.pos - corps);
        }
        const qint64 pas = std::min<qint64>(reste, qint64(longueur - n));
        std::memcpy(d + n, source, size_t(pas));
        n += zip_uint64_t(pas);
        c.pos += pas;
      }
      return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto *st = static_cast<zip_stat_t *>(donnees);
      zip_stat_init(st);
      st->size = zip_uint64_t(c.taille());
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return 2 * sizeof(int);
    case ZIP_SOURCE_FREE:
      delete &c;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      return -1;
  }
}

const char kNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char kNsR[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook of one sheet whose sheet and shared strings are given; `vides` more empty
// entries.
bool ecrireXlsx(const QString &chemin, Contenu *feuille, Contenu *partagees, int vides = 0) {
  int rc = 0;
  zip_t *z = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &rc);
  if (!z) return false;
  const auto texte = [&](const char *nom, const QByteArray &t) {
    auto *c = new Contenu{t, {}, {}, 0};
    zip_source_t *s = zip_source_function(z, lireContenu, c);
    return s && zip_file_add(z, nom, s, ZIP_FL_OVERWRITE) >= 0;
  };
  bool ok =
      texte("xl/workbook.xml", QByteArray("<workbook xmlns=\"") + kNs + "\" xmlns:r=\"" + kNsR +
                                   "\"><sheets><sheet name=\"F\" sheetId=\"1\" "
                                   "r:id=\"rId1\"/></sheets></workbook>") &&
      texte("xl/_rels/workbook.xml.rels",
            QByteArray("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
                       "2006/relationships\"><Relationship Id=\"rId1\" Type=\"") +
                kNsR +
                "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship "
                "Id=\"rId2\" Type=\"" +
                kNsR + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>");
  for (auto [nom, c] : {std::pair("xl/worksheets/sheet1.xml", feuille),
                        std::pair("xl/sharedStrings.xml", partagees)}) {
    if (!c) continue;
    zip_source_t *s = zip_source_function(z, lireContenu, c);
    ok = ok && s && zip_file_add(z, nom, s, ZIP_FL_OVERWRITE) >= 0;
  }
  for (int i = 0; ok && i < vides; ++i) {
    zip_source_t *s = zip_source_buffer(z, nullptr, 0, 0);
    ok = s && zip_file_add(z, qPrintable(u"media/vide%1.bin"_qs.arg(i)), s, 0) >= 0;
  }
  if (!ok) {
    zip_discard(z);
    return false;
  }
  return zip_close(z) == 0;
}

Contenu *feuille(const QByteArray &lignes, const QByteArray &motif = {}, qint64 fois = 0) {
  return new Contenu{QByteArray("<worksheet xmlns=\"") + kNs + "\"><sheetData>" + lignes, motif,
                     "</sheetData></worksheet>", fois};
}

// A sheet's rows as a workbook writes them: each cell with its reference, an empty cell left
// out of the sheet as a spreadsheet program leaves it; with `nombres`, a cell of figures alone
// is a number cell, as a spreadsheet program stores a postcode or a phone typed in it.
QByteArray lignesFeuille(const QList<QStringList> &lignes, bool nombres = false) {
  QByteArray r;
  for (qsizetype i = 0; i < lignes.size(); ++i) {
    const QByteArray n = QByteArray::number(i + 1);
    r += "<row r=\"" + n + "\">";
    for (qsizetype j = 0; j < lignes.at(i).size(); ++j) {
      const QString &cellule = lignes.at(i).at(j);
      if (cellule.isEmpty()) continue;
      bool nombre = false;
      cellule.toLongLong(&nombre);
      const QByteArray ref = QByteArray(1, char('A' + j)) + n;
      if (nombres && nombre)
        r += "<c r=\"" + ref + "\"><v>" + cellule.toUtf8() + "</v></c>";
      else
        // "&", "<" and ">" written as XML writes them.
        r += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + cellule.toHtmlEscaped().toUtf8() +
             "</t></is></c>";
    }
    r += "</row>";
  }
  return r;
}

// The same rows as a text file: one line each, cells separated by ";".
bool ecrireCsv(const QString &chemin, const QList<QStringList> &lignes) {
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) return false;
  for (const QStringList &l : lignes) f.write((l.join(u';') + u"\r\n"_qs).toUtf8());
  return true;
}

}  // namespace

class TstClasseur : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_dossier = m_env->nouveauDossier(u"workbooks"_qs);
  }
  void cleanup() { m_env.reset(); }

  // Every workbook of the fixtures that comes with its expected cells: all of them read,
  // none more, none less.
  void cellules_data() {
    QTest::addColumn<QString>("fichier");
    const QDir d(dossierFixtures());
    const QStringList attendus = d.entryList({u"*.attendu"_qs}, QDir::Files, QDir::Name);
    QVERIFY(!attendus.isEmpty());
    for (const QString &a : attendus) {
      const QString f = a.chopped(8);
      QTest::newRow(qPrintable(f)) << d.filePath(f);
    }
  }
  void cellules() {
    QFETCH(QString, fichier);
    Feuille f;
    QString erreur;
    QVERIFY2(LirePremiereFeuille(fichier, f, &erreur), qPrintable(erreur));
    QStringList attendues = lignesAttendues(fichier + u".attendu"_qs);
    ranger(attendues);
    QCOMPARE(lignesLues(f), attendues);
    // The same cells one by one, as the list import asks for them.
    for (const QString &l : std::as_const(attendues)) {
      const QStringList p = l.split(QLatin1Char('\t'));
      QCOMPARE(f.cellule(p.at(0).toInt(), p.at(1).toInt()), l.section(QLatin1Char('\t'), 2));
    }
    QCOMPARE(f.nombreLignes(), attendues.last().section(QLatin1Char('\t'), 0, 0).toInt());
  }

  // Files no workbook program writes: refused as a whole with their reason, in bounded
  // time and memory (a hang, a crash or std::bad_alloc fails the row).
  void refus_data() {
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("raison");
    const auto r = [](const char *f, const QString &raison) {
      QTest::newRow(f) << QString::fromUtf8(f) << raison;
    };
    r("colonne_debordement.xlsx", u"cellule ZZZZZZZZZZZZZZ1 hors d'une feuille"_qs);
    r("colonne_2147483647.xlsx", u"cellule FXSHRXW1 hors d'une feuille"_qs);
    r("ligne_2000000000.xlsx", u"ligne 2000000000 hors d'une feuille"_qs);
    r("colonnes_sans_reference.xlsx", u"cellule hors d'une feuille"_qs);
    r("profond.xlsx", u"éléments imbriqués sur plus de 256 niveaux"_qs);
    r("entites.xlsx", u"partie xl/sharedStrings.xml mal formée"_qs);
    r("cfb_chaine_boucle.xls", u"chaîne de secteurs en boucle"_qs);
    r("cfb_difat_boucle.xls", u"fichier composite endommagé"_qs);
    r("sst_tronquee.xls", u"table des textes endommagée"_qs);
    r("colonne_65535.xls", u"cellule hors d'une feuille (colonne 65536)"_qs);
    r("enregistrement_coupe.xls", u"classeur tronqué ou endommagé"_qs);
    r("protege.xls", u"classeur protégé par un mot de passe"_qs);
    r("biff4_classeur.xls", u"classeur Excel 4 de plusieurs feuilles"_qs);
  }
  void refus() {
    QFETCH(QString, fichier);
    QFETCH(QString, raison);
    const Lecture l = lireBorne(QDir(dossierFixtures()).filePath(fichier), 30, 512);
    QVERIFY2(l.termine, qPrintable(l.fin));
    QVERIFY(!l.lu);
    QCOMPARE(l.cellules, 0);
    QVERIFY2(l.erreur.contains(raison), qPrintable(l.erreur));
  }

  // Archives grown at run time to the sizes of the attacks: a sheet naming a million rows
  // up to the last column (read, sparse), 200 MB of shared strings of which the sheet shows
  // one (read: the strings after the last one shown are not read, the others not kept), more
  // cells or text than an import may hold, more uncompressed bytes or entries than a
  // workbook has, a text or a comment of hundreds of megabytes. Each within 60 s and 512 MB.
  void archives_data() {
    QTest::addColumn<int>("cas");
    QTest::addColumn<bool>("lu");
    QTest::addColumn<QString>("raison");
    QTest::newRow("un million de lignes creuses") << 0 << true << QString();
    QTest::newRow("200 Mo de textes partagés, le premier montré") << 1 << true << QString();
    QTest::newRow("200 Mo de textes partagés, le dernier montré") << 7 << true << QString();
    QTest::newRow("200 Mo de textes partagés, tous montrés") << 8 << false << u"hors de mesure"_qs;
    QTest::newRow("5 millions de cellules et une") << 2 << false << u"hors de mesure"_qs;
    QTest::newRow("300 Mo de balises") << 3 << false << u"une fois décompressé"_qs;
    QTest::newRow("plus de 10 000 entrées") << 4 << false << u"archive de plus de 10000 entrées"_qs;
    QTest::newRow("un blanc de 300 Mo") << 5 << false << u"plus de 4 Mo d'un seul tenant"_qs;
    QTest::newRow("un commentaire de 300 Mo") << 6 << false << u"plus de 4 Mo d'un seul tenant"_qs;
  }
  void archives() {
    QFETCH(int, cas);
    QFETCH(bool, lu);
    QFETCH(QString, raison);
    const QString chemin = m_dossier + u"/bombe.xlsx"_qs;
    Contenu *f = nullptr, *p = nullptr;
    int vides = 0;
    qint64 cellules = 0;
    switch (cas) {
      case 0:
        // Rows 1 to 1,048,576, each with one cell in column XFD.
        f = feuille({}, {}, 0);
        f->motif = "<row><c r=\"XFD\"><v>1</v></c></row>";
        f->fois = kLignesMax;
        cellules = kLignesMax;
        break;
      case 1:
      case 7:
      case 8: {
        p = new Contenu{QByteArray("<sst xmlns=\"") + kNs + "\">",
                        "<si><t>" + QByteArray(32000, 'a') + "</t></si>", "</sst>", 6250};
        QByteArray lignes;
        for (int i = cas == 7 ? 6249 : 0; i < (cas == 8 ? 6250 : cas == 7 ? 6250 : 1); ++i)
          lignes += "<row><c t=\"s\"><v>" + QByteArray::number(i) + "</v></c></row>";
        f = feuille(lignes);
        cellules = 1;
        break;
      }
      case 2:
        p = new Contenu{
            QByteArray("<sst xmlns=\"") + kNs + "\"><si><t>x</t></si></sst>", {}, {}, 0};
        f = feuille({}, "<row>" + QByteArray("<c t=\"s\"><v>0</v></c>").repeated(10) + "</row>",
                    500'001);
        break;
      case 3:
        // Short tokens: only the count of bytes stops it.
        f = feuille({}, QByteArray(4000, ' ') + "<a/>", 75'000);
        break;
      case 5:
        f = feuille({}, " ", 300'000'000);
        break;
      case 6:
        f = feuille("<!--", "->", 150'000'000);
        f->fin.prepend("-->");
        break;
      default:
        f = feuille("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
        vides = 10'000;
        break;
    }
    QVERIFY(ecrireXlsx(chemin, f, p, vides));
    const Lecture l = lireBorne(chemin, 60, 512);
    qInfo("%.1f s, %ld Mo au plus", l.secondes, l.memoireMo);
    QVERIFY2(l.termine, qPrintable(l.fin));
    QCOMPARE(l.lu, lu);
    if (lu) QCOMPARE(l.cellules, cellules);
    QVERIFY2(l.erreur.contains(raison), qPrintable(l.erreur));
    QVERIFY(QFileInfo(chemin).size() < 2 * 1024 * 1024);
  }

  // A big workbook of each format read with its progress told: it grows to 100 and the sheet
  // is the one read without it; stopped at the third call, the reading ends there, false,
  // with nothing of the sheet kept.
  void avancementEtArret_data() {
    QTest::addColumn<bool>("xlsx");
    QTest::newRow("xlsx") << true;
    QTest::newRow("xls (BIFF2)") << false;
  }
  void avancementEtArret() {
    QFETCH(bool, xlsx);
    const int lignes = 150'000;
    const QString chemin = m_dossier + (xlsx ? u"/gros.xlsx"_qs : u"/gros.xls"_qs);
    if (xlsx) {
      QVERIFY(ecrireXlsx(chemin,
                         feuille({},
                                 "<row><c t=\"inlineStr\"><is><t>Soci\xC3\xA9t\xC3\xA9</t>"
                                 "</is></c><c><v>42</v></c></row>",
                                 lignes),
                         nullptr));
    } else {
      // A bare BIFF2 sheet: its beginning, two cells a row, its end.
      const auto record = [](quint16 type, const QByteArray &d) {
        QByteArray r(4, '\0');
        r[0] = char(type & 0xFF);
        r[1] = char(type >> 8);
        r[2] = char(d.size() & 0xFF);
        r[3] = char(d.size() >> 8);
        return r + d;
      };
      const auto cellule = [](int ligne, int colonne) {
        QByteArray d(7, '\0');
        d[0] = char(ligne & 0xFF);
        d[1] = char(ligne >> 8);
        d[2] = char(colonne);
        return d;
      };
      QByteArray flux = record(0x0009, QByteArray("\x02\x00\x10\x00", 4));
      for (int i = 0; i < 60'000; ++i) {
        const QByteArray texte("Soci\xE9t\xE9");  // Windows-1252
        flux += record(0x0004, cellule(i, 0) + char(texte.size()) + texte);
        QByteArray n = cellule(i, 1);
        n += QByteArray(8, '\0');
        flux += record(0x0003, n);
      }
      flux += record(0x000A, {});
      QFile f(chemin);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(flux);
    }
    Feuille reference;
    QString erreur;
    QVERIFY2(LirePremiereFeuille(chemin, reference, &erreur), qPrintable(erreur));
    QVERIFY(reference.nombreCellules() > 100'000);

    QList<int> parts;
    Feuille suivie;
    QVERIFY(LirePremiereFeuille(chemin, suivie, &erreur, [&](int p) {
      parts << p;
      return true;
    }));
    QVERIFY2(parts.size() >= 5, qPrintable(QString::number(parts.size())));
    QVERIFY(std::is_sorted(parts.cbegin(), parts.cend()));
    QCOMPARE(parts.last(), 100);
    QCOMPARE(suivie.valeurs().size(), reference.valeurs().size());
    QCOMPARE(suivie.cellule(2, 1), reference.cellule(2, 1));
    QCOMPARE(suivie.cellule(2, 1), u"Société"_qs);
    QCOMPARE(suivie.nombreLignes(), reference.nombreLignes());

    int appels = 0;
    Feuille arretee;
    QVERIFY(!LirePremiereFeuille(chemin, arretee, &erreur, [&](int) { return ++appels < 3; }));
    QCOMPARE(appels, 3);
    QCOMPARE(erreur, MessageLectureInterrompue());
    QCOMPARE(arretee.nombreCellules(), 0);
  }

  // The one bounded reading that must go through: the last cell of the grid.
  void derniereCellule() {
    const QString chemin = m_dossier + u"/derniere.xlsx"_qs;
    QVERIFY(ecrireXlsx(
        chemin, feuille("<row r=\"1048576\"><c r=\"XFD1048576\"><v>2.5</v></c></row>"), nullptr));
    Feuille f;
    QString erreur;
    QVERIFY2(LirePremiereFeuille(chemin, f, &erreur), qPrintable(erreur));
    QCOMPARE(f.nombreLignes(), kLignesMax);
    QCOMPARE(f.nombreCellules(), 1);
    QCOMPARE(f.cellule(kLignesMax, kColonnesMax), u"2.5"_qs);
    QCOMPARE(f.cellule(kLignesMax, kColonnesMax - 1), QString());
  }

  void formatsDate_data() {
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("date");
    QTest::newRow("intégré 14") << 14 << QString() << true;
    QTest::newRow("intégré 22") << 22 << QString() << true;
    QTest::newRow("intégré 20 (heure)") << 20 << QString() << false;
    QTest::newRow("intégré 46 (durée)") << 46 << QString() << false;
    QTest::newRow("intégré 4 (nombre)") << 4 << QString() << false;
    QTest::newRow("jj/mm/aaaa") << 164 << u"dd/mm/yyyy"_qs << true;
    QTest::newRow("majuscules") << 165 << u"DD/MM/YYYY HH:MM"_qs << true;
    QTest::newRow("langue et section texte") << 166 << u"[$-40C]d\\ mmmm\\ yyyy;@"_qs << true;
    QTest::newRow("mois seul") << 167 << u"mmmm"_qs << true;
    QTest::newRow("heures minutes") << 168 << u"h:mm"_qs << false;
    QTest::newRow("minutes secondes") << 169 << u"mm:ss"_qs << false;
    QTest::newRow("durée") << 170 << u"[h]:mm:ss"_qs << false;
    QTest::newRow("couleur") << 171 << u"[Red]0.00"_qs << false;
    QTest::newRow("texte entre guillemets") << 172 << u"#,##0 \"jours d'essai\""_qs << false;
    QTest::newRow("caractères échappés") << 173 << u"0\\d"_qs << false;
    QTest::newRow("comptabilité") << 174 << u"_-* #,##0.00\\ _€_-"_qs << false;
    QTest::newRow("scientifique") << 175 << u"0.00E+00"_qs << false;
    QTest::newRow("standard") << 176 << u"General"_qs << false;
  }
  void formatsDate() {
    QFETCH(int, numero);
    QFETCH(QString, code);
    QFETCH(bool, date);
    QCOMPARE(FormatDate(numero, code), date);
  }

  // The sheet stores what is filled, keeps the last value of a cell named twice, and
  // refuses a place outside the grid.
  void feuilleCreuse() {
    Feuille f;
    QVERIFY(f.fixer(3, 2, u"b"_qs));
    QVERIFY(f.fixer(1, 5, u"a"_qs));
    QVERIFY(f.fixer(kLignesMax, kColonnesMax, u"z"_qs));
    QVERIFY(f.fixer(3, 2, u"c"_qs));
    QVERIFY(f.fixer(2, 2, QString()));
    QVERIFY(!f.fixer(kLignesMax + 1, 1, u"x"_qs));
    QVERIFY(!f.fixer(1, kColonnesMax + 1, u"x"_qs));
    QVERIFY(!f.fixer(0, 1, u"x"_qs));
    QCOMPARE(f.nombreCellules(), 3);
    QCOMPARE(f.nombreLignes(), kLignesMax);
    QCOMPARE(f.cellule(3, 2), u"c"_qs);
    QCOMPARE(f.cellule(1, 5), u"a"_qs);
    QCOMPARE(f.cellule(2, 2), QString());
    QCOMPARE(f.cellule(kLignesMax, kColonnesMax), u"z"_qs);
    QCOMPARE(lignesLues(f), (QStringList{u"1\t5\ta"_qs, u"3\t2\tc"_qs, u"1048576\t16384\tz"_qs}));
  }

  // Through the list import, on both engines: a workbook of the 1904 date system (Calc,
  // BIFF8) and one of Excel 95 (Gnumeric, BIFF5) write the events on their days; a hostile
  // one is refused with the message and writes nothing.
  void importation_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<bool>("lu");
    for (const char *f :
         {"clients_1904_biff8.xls", "clients_biff5.xls", "profond.xlsx", "cfb_chaine_boucle.xls"}) {
      const bool lu = QByteArray(f).startsWith("clients");
      QTest::newRow(qPrintable(u"sqlite "_qs + QString::fromUtf8(f)))
          << Support::Moteur::SQLite << QString::fromUtf8(f) << lu;
      QTest::newRow(qPrintable(u"mariadb "_qs + QString::fromUtf8(f)))
          << Support::Moteur::MariaDB << QString::fromUtf8(f) << lu;
    }
  }
  void importation() {
    QFETCH(QString, fichier);
    QFETCH(bool, lu);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // The list import tells a workbook by ".xls" in its name.
    const QString chemin = m_dossier + u"/Clients 2026."_qs + QFileInfo(fichier).suffix();
    QVERIFY(QFile::copy(QDir(dossierFixtures()).filePath(fichier), chemin));
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    if (!lu) {
      QCOMPARE(e.Message, RepriseListe::Interne::MessageClasseurIllisible());
      QCOMPARE(e.Fic, QString());
      e.Fic = chemin;  // the run reads it again and refuses it the same way
      e.Categorie = u"CLIENTS 2026"_qs;
      const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
      QCOMPARE(r.message, RepriseListe::Interne::MessageClasseurIllisible());
      QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Societes"_qs).toLongLong(), 0);
      QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Evenements"_qs).toLongLong(), 0);
      return;
    }
    QCOMPARE(e.LigneEnteteExcel, 1);
    const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
    QCOMPARE(r.message,
             u"Traitement terminé.\r\n3 occurrences lues, 3 créations ou mises à jour"_qs);
    const QVariantMap alpha =
        Sql::ligne(u"SELECT * FROM Societes WHERE RaisonSociale = 'ALPHA BOIS'"_qs);
    QCOMPARE(alpha.value(u"CA"_qs).toDouble(), 1500.0);
    const QVariantMap evt =
        Sql::ligne(u"SELECT * FROM Evenements WHERE NumSoc = ? AND Utilisateur = 'Testeur'"_qs,
                   {alpha.value(u"Num"_qs)});
    QCOMPARE(Sql::lireDate(evt.value(u"DateEvenement"_qs)), QDate(2020, 3, 15));
    QCOMPARE(Sql::valeur(u"SELECT Ville FROM Societes WHERE RaisonSociale = 'BETA CONSEIL'"_qs)
                 .toString(),
             u"Lyon"_qs);
  }

  // A workbook whose "Email contact" column stands beside the company's "Email": the contacts
  // the company already has, by name (Martin) or by address (Leroy), are left and counted, or
  // rewritten with the update option; the same contact twice in the sheet is one contact (the
  // second row, which changes nothing, counted as already there).
  void emailDuContact_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("maj");
    QTest::addColumn<QString>("message");
    for (const auto &[nom, moteur] : {std::pair{"sqlite", Support::Moteur::SQLite},
                                      std::pair{"mariadb", Support::Moteur::MariaDB}}) {
      const QString n = QString::fromLatin1(nom);
      QTest::newRow(qPrintable(n + u" sans mise à jour"_qs))
          << moteur << false
          << u"Traitement terminé.\r\n4 occurrences lues, 1 création ou mise à jour, 3 "
             u"contacts déjà présents"_qs;
      QTest::newRow(qPrintable(n + u" avec mise à jour"_qs))
          << moteur << true
          << u"Traitement terminé.\r\n4 occurrences lues, 3 créations ou mises à jour, 1 "
             u"contact déjà présent"_qs;
    }
  }
  void emailDuContact() {
    QFETCH(bool, maj);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 alpha = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"ALPHA"_qs},
                                                       {u"CP"_qs, u"75001"_qs},
                                                       {u"Email"_qs, u"contact@alpha.fr"_qs}});
    const qint64 martin = Sql::inserer(
        u"Contacts"_qs,
        {{u"NumSoc"_qs, alpha}, {u"Nom"_qs, u"Martin"_qs}, {u"Prenom"_qs, u"Jean"_qs}});
    Sql::inserer(
        u"Contacts"_qs,
        {{u"NumSoc"_qs, alpha}, {u"Nom"_qs, u"Leroy"_qs}, {u"Email"_qs, u"a.leroy@alpha.fr"_qs}});
    const auto ligne = [](const QStringList &cellules) {
      QByteArray r = "<row>";
      for (const QString &c : cellules)
        r += "<c t=\"inlineStr\"><is><t>" + c.toUtf8() + "</t></is></c>";
      return r + "</row>";
    };
    const QStringList durand{u"Alpha"_qs, u"Durand"_qs,           u"Paul"_qs,
                             u"75001"_qs, u"contact@alpha.fr"_qs, u"p.durand@alpha.fr"_qs};
    const QString chemin = m_dossier + u"/contacts.xlsx"_qs;
    QVERIFY(ecrireXlsx(chemin,
                       feuille(ligne({u"Société"_qs, u"Nom"_qs, u"Prénom"_qs, u"CP"_qs, u"Email"_qs,
                                      u"Email contact"_qs}) +
                               ligne({u"Alpha"_qs, u"Martin"_qs, u"Jean"_qs, u"75001"_qs,
                                      u"contact@alpha.fr"_qs, u"j.martin@alpha.fr"_qs}) +
                               ligne({u"Alpha"_qs, u"Leroy"_qs, u"Anne"_qs, u"75001"_qs,
                                      u"contact@alpha.fr"_qs, u"a.leroy@alpha.fr"_qs}) +
                               ligne(durand) + ligne(durand)),
                       nullptr));
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    QCOMPARE(e.ChampColonne.value(e.ColEmailContact), u"EMAIL CONTACT"_qs);
    e.MajI = maj;
    const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
    QTEST(r.message, "message");
    const auto compte = [](const QString &sql, const QVariantList &v = {}) {
      return Sql::valeur(sql, v).toLongLong();
    };
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {alpha}), 3);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE Email = 'contact@alpha.fr'"_qs), 0);
    QCOMPARE(Sql::valeur(u"SELECT Email FROM Contacts WHERE Nom = 'Durand'"_qs).toString(),
             u"p.durand@alpha.fr"_qs);
    QCOMPARE(Sql::valeur(u"SELECT Email FROM Contacts WHERE Num = ?"_qs, {martin}).toString(),
             maj ? u"j.martin@alpha.fr"_qs : QString());
  }

  // With the update option, a row naming a company and giving the address of a contact of
  // another company: the address chooses no company and renames none. The same person (THOMAS
  // Laurent) stays in his company, which keeps its name and address, while the company the row
  // names takes its cells all the same (Nord Bâtiment's phone), or is made with them and
  // without him (Nouvelle Société Test); another person (LEFEBVRE Benoît) is filed under the
  // company the row names, which takes the row's cells; the address goes onto no one: neither
  // LEFEBVRE nor the known JOLY of the row's company, who keeps her own; a row naming no
  // company is about his company, which keeps its name, in a workbook as in a text file.
  void adresseDUneAutreSociete_data() { celluleVideNEffacePas_data(); }
  void adresseDUneAutreSociete() {
    QFETCH(QString, fichier);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 kappa =
        Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"Kappa Automatismes"_qs},
                                      {u"CP"_qs, u"75003"_qs},
                                      {u"Adresse1"_qs, u"35 chemin Carnot"_qs}});
    const qint64 nord = Sql::inserer(
        u"Societes"_qs, {{u"RaisonSociale"_qs, u"Nord Bâtiment"_qs}, {u"CP"_qs, u"59000"_qs}});
    const qint64 thomas = Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, kappa},
                                                        {u"Nom"_qs, u"THOMAS"_qs},
                                                        {u"Prenom"_qs, u"Laurent"_qs},
                                                        {u"Fonction"_qs, u"Technicien"_qs},
                                                        {u"Email"_qs, u"l.thomas@kappa.fr"_qs}});
    const qint64 joly = Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, nord},
                                                      {u"Nom"_qs, u"JOLY"_qs},
                                                      {u"Prenom"_qs, u"Amandine"_qs},
                                                      {u"Fonction"_qs, u"Assistante"_qs},
                                                      {u"Email"_qs, u"a.joly@nord.fr"_qs}});
    const QString chemin = m_dossier + u'/' + fichier;
    const QList<QStringList> lignes{
        {u"Raison sociale"_qs, u"CP"_qs, u"Adresse"_qs, u"Nom"_qs, u"Prénom"_qs, u"Fonction"_qs,
         u"Email contact"_qs, u"Téléphone"_qs},
        {u"Nord Bâtiment"_qs, u"59000"_qs, u"12 rue du Port"_qs, u"THOMAS"_qs, u"Laurent"_qs,
         u"Chef de projet"_qs, u"l.thomas@kappa.fr"_qs, u"03 20 00 00 01"_qs},
        {u"Nord Bâtiment"_qs,
         u"59000"_qs,
         u"12 rue du Port"_qs,
         u"LEFEBVRE"_qs,
         u"Benoît"_qs,
         u"Comptable"_qs,
         u"l.thomas@kappa.fr"_qs,
         {}},
        {{},
         {},
         {},
         u"THOMAS"_qs,
         u"Laurent"_qs,
         u"Chef de projet"_qs,
         u"l.thomas@kappa.fr"_qs,
         {}},
        {u"Nord Bâtiment"_qs,
         u"59000"_qs,
         {},
         u"JOLY"_qs,
         u"Amandine"_qs,
         u"Gérante"_qs,
         u"l.thomas@kappa.fr"_qs,
         {}},
        {u"Nouvelle Société Test"_qs, u"75010"_qs, u"5 rue Neuve"_qs, u"THOMAS"_qs, u"Laurent"_qs,
         u"Chef de projet"_qs, u"l.thomas@kappa.fr"_qs, u"01 40 00 00 00"_qs}};
    QVERIFY(fichier.endsWith(u".xlsx"_qs)
                ? ecrireXlsx(chemin, feuille(lignesFeuille(lignes)), nullptr)
                : ecrireCsv(chemin, lignes));
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    QCOMPARE(e.ChampColonne.mid(0, 8),
             (QStringList{u"RAISONSOCIALE"_qs, u"CP"_qs, u"ADRESSE1"_qs, u"NOM"_qs, u"PRENOM"_qs,
                          u"FONCTION"_qs, u"EMAIL CONTACT"_qs, u"TELEPHONE"_qs}));
    e.MajI = true;
    const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
    QVERIFY2(r.message.startsWith(u"Traitement terminé."_qs), qPrintable(r.message));
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Societes"_qs).toLongLong(), 3);
    const QVariantMap k = Sql::ligne(u"SELECT * FROM Societes WHERE Num = ?"_qs, {kappa});
    QCOMPARE(k.value(u"RaisonSociale"_qs).toString(), u"Kappa Automatismes"_qs);
    QCOMPARE(k.value(u"Adresse1"_qs).toString(), u"35 chemin Carnot"_qs);
    const QVariantMap n = Sql::ligne(u"SELECT * FROM Societes WHERE Num = ?"_qs, {nord});
    QCOMPARE(n.value(u"RaisonSociale"_qs).toString(), u"Nord Bâtiment"_qs);
    QCOMPARE(n.value(u"Adresse1"_qs).toString(), u"12 rue du Port"_qs);
    // The phone only THOMAS's row gives Nord Bâtiment.
    QVERIFY2(n.value(u"Telephone"_qs).toString().endsWith(u"320000001"_qs),
             qPrintable(n.value(u"Telephone"_qs).toString()));
    const QVariantMap t = Sql::ligne(u"SELECT * FROM Contacts WHERE Num = ?"_qs, {thomas});
    QCOMPARE(t.value(u"NumSoc"_qs).toLongLong(), kappa);
    QCOMPARE(t.value(u"Fonction"_qs).toString().toUpper(), u"CHEF DE PROJET"_qs);
    QCOMPARE(t.value(u"Email"_qs).toString(), u"l.thomas@kappa.fr"_qs);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts WHERE Nom = 'THOMAS'"_qs).toLongLong(), 1);
    const QVariantMap b = Sql::ligne(u"SELECT * FROM Contacts WHERE UPPER(Nom) = 'LEFEBVRE'"_qs);
    QCOMPARE(b.value(u"NumSoc"_qs).toLongLong(), nord);
    QCOMPARE(b.value(u"Email"_qs).toString(), QString());
    const QVariantMap j = Sql::ligne(u"SELECT * FROM Contacts WHERE Num = ?"_qs, {joly});
    QCOMPARE(j.value(u"Fonction"_qs).toString().toUpper(), u"GÉRANTE"_qs);
    QCOMPARE(j.value(u"Email"_qs).toString(), u"a.joly@nord.fr"_qs);
    // The new company of THOMAS's last row, made with its cells and without him.
    const QVariantMap nouvelle = Sql::ligne(u"SELECT * FROM Societes WHERE CP = '75010'"_qs);
    QCOMPARE(nouvelle.value(u"RaisonSociale"_qs).toString(), u"NOUVELLE SOCIETE TEST"_qs);
    QCOMPARE(nouvelle.value(u"Adresse1"_qs).toString(), u"5 rue Neuve"_qs);
    QCOMPARE(nouvelle.value(u"NomContact"_qs).toString(), QString());
    QVERIFY2(nouvelle.value(u"Telephone"_qs).toString().endsWith(u"140000000"_qs),
             qPrintable(nouvelle.value(u"Telephone"_qs).toString()));
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs,
                         {nouvelle.value(u"Num"_qs)})
                 .toLongLong(),
             0);
    // The lines naming a company are named at the end: those giving another person THOMAS's
    // address apart from those naming THOMAS himself.
    QVERIFY2(r.message.endsWith(u"\r\n2 lignes donnent l'adresse e-mail d'un contact d'une "
                                u"autre société : ces contacts sont restés dans leur société, "
                                u"leurs adresses n'ont pas été reprises (lignes 3, 5).\r\n2 "
                                u"lignes nomment un contact d'une autre société : ces contacts y "
                                u"sont restés (lignes 2, 6)."_qs),
             qPrintable(r.message));
  }

  // With the update option, an address a colleague of the same company already holds is
  // written onto no one: the known DENIS given FRANÇOIS's address keeps her own and takes the
  // row's function, the new GARNIER given THOMAS's is made without it, and a later row naming
  // no person with FRANÇOIS's address is FRANÇOIS's, in a workbook as in a text file.
  void adresseDUnCollegue_data() { celluleVideNEffacePas_data(); }
  void adresseDUnCollegue() {
    QFETCH(QString, fichier);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 kappa = Sql::inserer(
        u"Societes"_qs, {{u"RaisonSociale"_qs, u"KAPPA AUTOMATISMES"_qs}, {u"CP"_qs, u"75003"_qs}});
    QHash<QString, qint64> num;
    for (const auto &[nom, prenom, fonction] :
         {std::tuple{u"THOMAS"_qs, u"Laurent"_qs, u"Directeur"_qs},
          std::tuple{u"FRANCOIS"_qs, u"Nicolas"_qs, u"PDG"_qs},
          std::tuple{u"DENIS"_qs, u"Béatrice"_qs, u"Comptable"_qs}})
      num.insert(nom, Sql::inserer(u"Contacts"_qs,
                                   {{u"NumSoc"_qs, kappa},
                                    {u"Nom"_qs, nom},
                                    {u"Prenom"_qs, prenom},
                                    {u"Fonction"_qs, fonction},
                                    {u"Email"_qs, prenom.toLower().replace(u"é"_qs, u"e"_qs) +
                                                      u'.' + nom.toLower() + u"@kappa.fr"_qs}}));
    const RepriseListe::ResultatRun r =
        importer(fichier, {{u"Raison sociale"_qs, u"CP"_qs, u"Nom"_qs, u"Prénom"_qs, u"Fonction"_qs,
                            u"Email contact"_qs},
                           {u"Kappa Automatismes"_qs, u"75003"_qs, u"DENIS"_qs, u"Béatrice"_qs,
                            u"RSI"_qs, u"nicolas.francois@kappa.fr"_qs},
                           {u"Kappa Automatismes"_qs, u"75003"_qs, u"GARNIER"_qs, u"Luc"_qs,
                            u"Stagiaire"_qs, u"laurent.thomas@kappa.fr"_qs},
                           {u"Kappa Automatismes"_qs,
                            u"75003"_qs,
                            {},
                            {},
                            u"Responsable achats"_qs,
                            u"nicolas.francois@kappa.fr"_qs}});
    QVERIFY2(r.message.endsWith(u"\r\n2 lignes donnent l'adresse e-mail d'un autre contact de "
                                u"leur société : leurs adresses n'ont pas été reprises (lignes "
                                u"2, 3)."_qs),
             qPrintable(r.message));
    const QVariantMap denis =
        Sql::ligne(u"SELECT Email, Fonction FROM Contacts WHERE Num = ?"_qs, {num[u"DENIS"_qs]});
    QCOMPARE(denis.value(u"Email"_qs).toString(), u"beatrice.denis@kappa.fr"_qs);
    QCOMPARE(denis.value(u"Fonction"_qs).toString().toUpper(), u"RSI"_qs);
    const QVariantMap garnier =
        Sql::ligne(u"SELECT NumSoc, Email FROM Contacts WHERE UPPER(Nom) = 'GARNIER'"_qs);
    QCOMPARE(garnier.value(u"NumSoc"_qs).toLongLong(), kappa);
    QCOMPARE(garnier.value(u"Email"_qs).toString(), QString());
    // Each address has its one owner, who is the one a later row finds.
    for (const QString &nom : {u"THOMAS"_qs, u"FRANCOIS"_qs})
      QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts WHERE Email = (SELECT Email FROM "
                           u"Contacts WHERE Num = ?)"_qs,
                           {num[nom]})
                   .toLongLong(),
               1);
    QCOMPARE(Sql::valeur(u"SELECT Fonction FROM Contacts WHERE Num = ?"_qs, {num[u"FRANCOIS"_qs]})
                 .toString()
                 .toUpper(),
             u"RESPONSABLE ACHATS"_qs);
  }

  // A new company's event says what its row made: a contact ("Création du contact par
  // intégration ..."), or the company alone ("Création de la société par intégration ..."),
  // whether the row names no person or a person who stays in another company, in a workbook as
  // in a text file.
  void evenementDeCreation_data() { celluleVideNEffacePas_data(); }
  void evenementDeCreation() {
    QFETCH(QString, fichier);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 kappa = Sql::inserer(
        u"Societes"_qs, {{u"RaisonSociale"_qs, u"KAPPA AUTOMATISMES"_qs}, {u"CP"_qs, u"75003"_qs}});
    Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, kappa},
                                  {u"Nom"_qs, u"THOMAS"_qs},
                                  {u"Prenom"_qs, u"Laurent"_qs},
                                  {u"Email"_qs, u"laurent.thomas@kappa.fr"_qs}});
    const RepriseListe::ResultatRun r = importer(
        fichier,
        {{u"Raison sociale"_qs, u"CP"_qs, u"Email"_qs, u"Nom"_qs, u"Prénom"_qs,
          u"Email contact"_qs},
         {u"Société Seule"_qs, u"75012"_qs, u"contact@seule.fr"_qs, {}, {}, {}},
         {u"Nouvelle Société Test"_qs,
          u"75010"_qs,
          {},
          u"THOMAS"_qs,
          u"Laurent"_qs,
          u"laurent.thomas@kappa.fr"_qs},
         {u"Gamma"_qs, u"69002"_qs, {}, u"DUPONT"_qs, u"Marie"_qs, u"m.dupont@gamma.fr"_qs}});
    QVERIFY2(r.message.startsWith(u"Traitement terminé."_qs), qPrintable(r.message));
    const QString source = fichier.endsWith(u".xlsx"_qs) ? u"MS Excel"_qs : u"CSV"_qs;
    for (const auto &[cp, cree] : {std::pair{u"75012"_qs, u"Création de la société"_qs},
                                   std::pair{u"75010"_qs, u"Création de la société"_qs},
                                   std::pair{u"69002"_qs, u"Création du contact"_qs}}) {
      const QList<QVariantMap> evenements = Sql::lignes(
          u"SELECT e.Detail FROM Evenements e JOIN Societes s ON s.Num = e.NumSoc "
          u"WHERE s.CP = ?"_qs,
          {cp});
      QCOMPARE(evenements.size(), 1);
      const QString detail = evenements.first().value(u"Detail"_qs).toString();
      QVERIFY2(detail.startsWith(cree + u" par intégration "_qs + source + u". (Testeur)\r\n"_qs),
               qPrintable(detail));
    }
  }

  // With the update option, a "Contact" column gives its company its main contact's name only
  // from a contact the row writes there: THOMAS, who stays in Kappa, names neither the new
  // company nor the known Carrosserie Marchand, whose new contact PETIT does, in a workbook as
  // in a text file.
  void nomContactDUneAutreSociete_data() { celluleVideNEffacePas_data(); }
  void nomContactDUneAutreSociete() {
    QFETCH(QString, fichier);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 kappa = Sql::inserer(
        u"Societes"_qs, {{u"RaisonSociale"_qs, u"KAPPA AUTOMATISMES"_qs}, {u"CP"_qs, u"75003"_qs}});
    Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, kappa},
                                  {u"Nom"_qs, u"THOMAS"_qs},
                                  {u"Prenom"_qs, u"Laurent"_qs},
                                  {u"Email"_qs, u"laurent.thomas@kappa.fr"_qs}});
    const qint64 carrosserie =
        Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"CARROSSERIE MARCHAND"_qs},
                                      {u"CP"_qs, u"25200"_qs},
                                      {u"NomContact"_qs, u"Amandine JOLY"_qs}});
    const RepriseListe::ResultatRun r = importer(
        fichier, {{u"Raison sociale"_qs, u"CP"_qs, u"Nom du contact"_qs, u"Email contact"_qs},
                  {u"Nouvelle Société Test"_qs, u"75010"_qs, u"THOMAS Laurent"_qs,
                   u"laurent.thomas@kappa.fr"_qs},
                  {u"Carrosserie Marchand"_qs, u"25200"_qs, u"THOMAS Laurent"_qs,
                   u"laurent.thomas@kappa.fr"_qs},
                  {u"Carrosserie Marchand"_qs, u"25200"_qs, u"PETIT Marc"_qs,
                   u"marc.petit@carrosserie.fr"_qs}});
    QVERIFY2(r.message.startsWith(u"Traitement terminé."_qs), qPrintable(r.message));
    QCOMPARE(Sql::valeur(u"SELECT NomContact FROM Societes WHERE CP = '75010'"_qs).toString(),
             QString());
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts WHERE UPPER(Nom) LIKE 'THOMAS%'"_qs)
                 .toLongLong(),
             1);
    QCOMPARE(
        Sql::valeur(u"SELECT NomContact FROM Societes WHERE Num = ?"_qs, {carrosserie}).toString(),
        u"PETIT Marc"_qs);
  }

  // With the update option, a row naming another company (Autre Y) whose person is THOMAS of
  // Kappa, with his own address, changes nothing on his card: he keeps his function, and the
  // new company is made without him; a row naming Kappa rewrites it, in a workbook as in a
  // text file.
  void personneDUneAutreSociete_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("raison");
    QTest::addColumn<QString>("fonction");
    for (const char *f : {"fiches.xlsx", "fiches.csv"})
      for (const auto &[raison, fonction] : {std::pair{u"Autre Y"_qs, u"Directeur"_qs},
                                             std::pair{u"Kappa Automatismes"_qs, u"Associé"_qs}})
        for (const auto &[moteur, nom] : {std::pair{Support::Moteur::SQLite, "sqlite"},
                                          std::pair{Support::Moteur::MariaDB, "mariadb"}})
          QTest::newRow(
              qPrintable(u"%1 %2 %3"_qs.arg(QLatin1String(nom), QLatin1String(f), raison)))
              << moteur << QString::fromLatin1(f) << raison << fonction;
  }
  void personneDUneAutreSociete() {
    QFETCH(QString, fichier);
    QFETCH(QString, raison);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 kappa = Sql::inserer(
        u"Societes"_qs, {{u"RaisonSociale"_qs, u"KAPPA AUTOMATISMES"_qs}, {u"CP"_qs, u"75003"_qs}});
    const qint64 thomas =
        Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, kappa},
                                      {u"Nom"_qs, u"THOMAS"_qs},
                                      {u"Prenom"_qs, u"Laurent"_qs},
                                      {u"Fonction"_qs, u"Directeur"_qs},
                                      {u"Email"_qs, u"laurent.thomas@kappa.fr"_qs}});
    const RepriseListe::ResultatRun r = importer(
        fichier, {{u"Raison sociale"_qs, u"CP"_qs, u"Nom"_qs, u"Prénom"_qs, u"Fonction"_qs,
                   u"Email contact"_qs},
                  {raison, raison.startsWith(u"Kappa"_qs) ? u"75003"_qs : u"69001"_qs, u"THOMAS"_qs,
                   u"Laurent"_qs, u"Associé"_qs, u"laurent.thomas@kappa.fr"_qs}});
    QVERIFY2(r.message.startsWith(u"Traitement terminé.\r\n1 occurrence lue, 1 création ou mise "
                                  u"à jour"_qs),
             qPrintable(r.message));
    const QVariantMap t =
        Sql::ligne(u"SELECT NumSoc, Fonction, Email FROM Contacts WHERE Num = ?"_qs, {thomas});
    QCOMPARE(t.value(u"NumSoc"_qs).toLongLong(), kappa);
    QTEST(t.value(u"Fonction"_qs).toString(), "fonction");
    QCOMPARE(t.value(u"Email"_qs).toString(), u"laurent.thomas@kappa.fr"_qs);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts"_qs).toLongLong(), 1);
    // The end message names him where he stayed, not his address as another's.
    QCOMPARE(r.message.endsWith(u"\r\nTHOMAS Laurent reste contact de KAPPA AUTOMATISMES."_qs),
             raison == u"Autre Y"_qs);
    QVERIFY2(!r.message.contains(u"adresse"_qs), qPrintable(r.message));
  }

  // A user restricted to his service, with the update option: a row naming his company
  // (Groupe Roux) with the address of a contact of a company he may not see (ROCHE Nathalie,
  // Institut Martin) is a row of his company, whose person is made there with that address, as
  // if the hidden contact did not exist; the next row, naming her again with another company,
  // finds her in his company, where she stays. The hidden contact stays as she was and nothing
  // tells of her, in a workbook as in a text file.
  void adresseDUneSocieteCachee_data() { celluleVideNEffacePas_data(); }
  void adresseDUneSocieteCachee() {
    QFETCH(QString, fichier);
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    qint64 autre = 0, sienne = 0, roche = 0;
    {
      Support::SemisDeTest semis;
      Support::UtilisateurRestreint::SemerServices();
      autre = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"INSTITUT MARTIN"_qs},
                                            {u"Proprietaire"_qs, u"Marc"_qs}});
      sienne = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"GROUPE ROUX"_qs},
                                             {u"Proprietaire"_qs, u"Jean"_qs}});
      roche = Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, autre},
                                            {u"Nom"_qs, u"ROCHE"_qs},
                                            {u"Prenom"_qs, u"Nathalie"_qs},
                                            {u"Fonction"_qs, u"DRH"_qs},
                                            {u"Email"_qs, u"n.roche@institutmartin.fr"_qs}});
    }
    const Support::UtilisateurRestreint jean;
    const QString chemin = m_dossier + u'/' + fichier;
    const QList<QStringList> lignes{
        {u"Raison sociale"_qs, u"Nom"_qs, u"Prénom"_qs, u"Fonction"_qs, u"Email contact"_qs},
        {u"Groupe Roux"_qs, u"ROCHE"_qs, u"Nathalie"_qs, u"Directrice"_qs,
         u"n.roche@institutmartin.fr"_qs},
        {u"Nouvelle Restreinte"_qs, u"ROCHE"_qs, u"Nathalie"_qs, u"DG"_qs,
         u"n.roche@institutmartin.fr"_qs}};
    QVERIFY(fichier.endsWith(u".xlsx"_qs)
                ? ecrireXlsx(chemin, feuille(lignesFeuille(lignes)), nullptr)
                : ecrireCsv(chemin, lignes));
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    QCOMPARE(e.ChampColonne.value(4), u"EMAIL CONTACT"_qs);
    e.MajI = true;
    const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
    QVERIFY2(r.message.endsWith(u"\r\nROCHE Nathalie reste contact de GROUPE ROUX."_qs),
             qPrintable(r.message));
    QVERIFY2(!r.message.contains(u"INSTITUT"_qs, Qt::CaseInsensitive) &&
                 !r.message.contains(u"voyez"_qs) && !r.message.contains(u"pouvez pas"_qs),
             qPrintable(r.message));
    QVERIFY(r.cachees.isEmpty() && r.adressesCachees.isEmpty());
    // The test's own reads of what the run left.
    const Visibilite::LectureDeTest lectureDeTest;
    // The new company of the last row is made without her, who stays in his company.
    const QVariantMap nouvelle =
        Sql::ligne(u"SELECT Num, NomContact FROM Societes WHERE RaisonSociale = ?"_qs,
                   {u"NOUVELLE RESTREINTE"_qs});
    QVERIFY(!nouvelle.isEmpty());
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs,
                         {nouvelle.value(u"Num"_qs)})
                 .toLongLong(),
             0);
    const QVariantMap n = Sql::ligne(u"SELECT * FROM Contacts WHERE Num = ?"_qs, {roche});
    QCOMPARE(n.value(u"NumSoc"_qs).toLongLong(), autre);
    QCOMPARE(n.value(u"Fonction"_qs).toString(), u"DRH"_qs);
    QCOMPARE(n.value(u"Email"_qs).toString(), u"n.roche@institutmartin.fr"_qs);
    const QList<QVariantMap> siens =
        Sql::lignes(u"SELECT Nom, Fonction, Email FROM Contacts WHERE NumSoc = ?"_qs, {sienne});
    QCOMPARE(siens.size(), 1);
    QCOMPARE(siens.at(0).value(u"Nom"_qs).toString().toUpper(), u"ROCHE"_qs);
    QCOMPARE(siens.at(0).value(u"Fonction"_qs).toString().toUpper(), u"DIRECTRICE"_qs);
    QCOMPARE(siens.at(0).value(u"Email"_qs).toString(), u"n.roche@institutmartin.fr"_qs);
  }

  // With the update option, the row's "Téléphone" is the company's: the company takes it, a
  // known contact keeps his own number (a new one starts with it), in a workbook as in a text
  // file.
  void telephoneDeLaSociete_data() { celluleVideNEffacePas_data(); }
  void telephoneDeLaSociete() {
    QFETCH(QString, fichier);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 carrosserie =
        Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"CARROSSERIE MARCHAND"_qs},
                                      {u"CP"_qs, u"25200"_qs},
                                      {u"Telephone"_qs, u"0356003200"_qs}});
    const qint64 joly = Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, carrosserie},
                                                      {u"Nom"_qs, u"JOLY"_qs},
                                                      {u"Prenom"_qs, u"Amandine"_qs},
                                                      {u"Telephone"_qs, u"03 56 25 07 78"_qs}});
    const QString chemin = m_dossier + u'/' + fichier;
    const QList<QStringList> lignes{
        {u"Raison sociale"_qs, u"CP"_qs, u"Téléphone"_qs, u"Nom"_qs, u"Prénom"_qs},
        {u"Carrosserie Marchand"_qs, u"25200"_qs, u"03 56 00 32 33"_qs, u"JOLY"_qs, u"Amandine"_qs},
        {u"Carrosserie Marchand"_qs, u"25200"_qs, u"03 56 00 32 33"_qs, u"PETIT"_qs, u"Marc"_qs}};
    QVERIFY(fichier.endsWith(u".xlsx"_qs)
                ? ecrireXlsx(chemin, feuille(lignesFeuille(lignes)), nullptr)
                : ecrireCsv(chemin, lignes));
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    QCOMPARE(e.ChampColonne.value(2), u"TELEPHONE"_qs);
    e.MajI = true;
    const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
    QVERIFY2(r.message.startsWith(u"Traitement terminé."_qs), qPrintable(r.message));
    const QString numero =
        Sql::valeur(u"SELECT Telephone FROM Societes WHERE Num = ?"_qs, {carrosserie}).toString();
    QVERIFY2(numero.endsWith(u"356003233"_qs), qPrintable(numero));
    QCOMPARE(Sql::valeur(u"SELECT Telephone FROM Contacts WHERE Num = ?"_qs, {joly}).toString(),
             u"03 56 25 07 78"_qs);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {carrosserie})
                 .toLongLong(),
             2);
    QCOMPARE(
        Sql::valeur(u"SELECT Telephone FROM Contacts WHERE UPPER(Nom) = 'PETIT'"_qs).toString(),
        numero);
  }

  // A user restricted to his service imports a row naming no company with the address of a
  // contact of a company he may not see (ROCHE Nathalie, Institut Martin): for him that contact
  // does not exist, the row makes its company from the address as any unknown address does,
  // the hidden contact stays untouched and nothing tells of her; his own company's row goes in,
  // in a workbook as in a text file.
  void adresseDUnContactCache_data() { celluleVideNEffacePas_data(); }
  void adresseDUnContactCache() {
    QFETCH(QString, fichier);
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    qint64 roche = 0, sienne = 0, autre = 0;
    {
      Support::SemisDeTest semis;
      Support::UtilisateurRestreint::SemerServices();
      autre = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"INSTITUT MARTIN"_qs},
                                            {u"Proprietaire"_qs, u"Marc"_qs}});
      sienne = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"GROUPE ROUX"_qs},
                                             {u"Proprietaire"_qs, u"Jean"_qs}});
      roche = Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, autre},
                                            {u"Nom"_qs, u"ROCHE"_qs},
                                            {u"Prenom"_qs, u"Nathalie"_qs},
                                            {u"Fonction"_qs, u"DRH"_qs},
                                            {u"Email"_qs, u"n.roche@institutmartin.fr"_qs}});
    }
    const Support::UtilisateurRestreint jean;
    const RepriseListe::ResultatRun r = importer(
        fichier, {{u"Raison sociale"_qs, u"Email"_qs, u"Nom"_qs, u"Prénom"_qs, u"Fonction"_qs,
                   u"Email contact"_qs},
                  {{}, {}, u"ROCHE"_qs, u"Nathalie"_qs, u"DG"_qs, u"n.roche@institutmartin.fr"_qs},
                  {u"Groupe Roux"_qs, {}, u"PETIT"_qs, u"Luc"_qs, u"DG"_qs, {}}});
    QVERIFY2(!r.message.contains(u"pouvez pas"_qs) && !r.message.contains(u"voyez"_qs) &&
                 !r.message.contains(u"n'a pas été intégrée"_qs),
             qPrintable(r.message));
    QVERIFY(r.cachees.isEmpty() && r.adressesCachees.isEmpty());
    // The test's own reads of what the run left.
    const Visibilite::LectureDeTest lectureDeTest;
    QCOMPARE(Sql::valeur(u"SELECT Fonction FROM Contacts WHERE Num = ?"_qs, {roche}).toString(),
             u"DRH"_qs);
    QCOMPARE(
        Sql::valeur(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {autre}).toLongLong(), 1);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Societes"_qs).toLongLong(), 3);
    QCOMPARE(
        Sql::valeur(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {sienne}).toLongLong(),
        1);
  }

  // From the CV import assistant, a user restricted to his service for companies, candidates
  // and offers imports a person whom another service holds as its candidate (the same name,
  // his private company of the same name): that candidate is no match of his; the row makes a
  // candidate of his own, the other is left as he was and said nowhere, with the update option,
  // in a workbook as in a text file.
  void candidatDUnAutreService_data() { celluleVideNEffacePas_data(); }
  void candidatDUnAutreService() {
    QFETCH(QString, fichier);
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    qint64 cachee = 0, candidat = 0;
    {
      Support::SemisDeTest semis;
      Support::UtilisateurRestreint::SemerServices();
      cachee = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"PARTICULIER SOPHIE DURAND"_qs},
                                             {u"Categorie"_qs, u"CANDIDATS"_qs},
                                             {u"Proprietaire"_qs, u"Marc"_qs}});
      const qint64 contact = Sql::inserer(
          u"Contacts"_qs,
          {{u"NumSoc"_qs, cachee}, {u"Nom"_qs, u"Durand"_qs}, {u"Prenom"_qs, u"Sophie"_qs}});
      candidat = Sql::inserer(u"CV"_qs, {{u"NumSoc"_qs, cachee},
                                         {u"NumContact"_qs, contact},
                                         {u"Nom"_qs, u"Durand"_qs},
                                         {u"Prenom"_qs, u"Sophie"_qs},
                                         {u"CP"_qs, u""_qs},
                                         {u"Fonction"_qs, u"Juriste"_qs},
                                         {u"StatutCV"_qs, u"Brouillon"_qs},
                                         {u"Utilisateur"_qs, u"Marc"_qs}});
    }
    const auto lus = [&] {
      const Visibilite::LectureDeTest lectureDeTest;
      return Sql::lignes(u"SELECT * FROM CV WHERE Num = ?"_qs, {candidat}) +
             Sql::lignes(u"SELECT * FROM Societes WHERE Num = ?"_qs, {cachee}) +
             Sql::lignes(u"SELECT * FROM Contacts WHERE NumSoc = ?"_qs, {cachee});
    };
    const QList<QVariantMap> avant = lus();
    const Support::UtilisateurRestreint jean;
    principale().Droits = QStringList(18, u"1"_qs).join(u';') + u';';
    const QString chemin = m_dossier + u'/' + fichier;
    const QList<QStringList> lignes{{u"Nom"_qs, u"Prénom"_qs, u"Fonction"_qs},
                                    {u"durand"_qs, u"sophie"_qs, u"Comptable"_qs}};
    QVERIFY(fichier.endsWith(u".xlsx"_qs)
                ? ecrireXlsx(chemin, feuille(lignesFeuille(lignes)), nullptr)
                : ecrireCsv(chemin, lignes));
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    e.ModeCandidats = true;
    e.AssistantCVVisible = true;
    e.MajI = true;
    const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
    QVERIFY2(!r.message.contains(u"voyez pas"_qs) && !r.message.contains(u"modifier"_qs),
             qPrintable(r.message));
    QVERIFY(r.cachees.isEmpty());
    QVERIFY(r.adressesCachees.isEmpty());
    QCOMPARE(lus(), avant);
    // His own candidate, in a private company of his own.
    const QList<QVariantMap> siens = Sql::lignes(
        Sql::avecCondition(u"SELECT Num, NumSoc FROM CV"_qs, Visibilite::Candidats()).sql(),
        Visibilite::Candidats().valeurs());
    QCOMPARE(siens.size(), 1);
    QVERIFY(siens.at(0).value(u"NumSoc"_qs).toLongLong() != cachee);
    QVERIFY(Visibilite::SocieteVisible(siens.at(0).value(u"NumSoc"_qs).toLongLong()));
  }

  // With the update option, a company found again keeps its category and takes only what the
  // row's cells say (its address), no site made from it; the window's category and that site
  // are a new company's, in a workbook as in a text file.
  void categorieDUneSocieteConnue_data() { celluleVideNEffacePas_data(); }
  void categorieDUneSocieteConnue() {
    QFETCH(QString, fichier);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 alpha = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"ALPHA"_qs},
                                                       {u"CP"_qs, u"75001"_qs},
                                                       {u"Categorie"_qs, u"Fournisseurs"_qs}});
    const QString chemin = m_dossier + u'/' + fichier;
    const QList<QStringList> lignes{
        {u"Raison sociale"_qs, u"CP"_qs, u"Email"_qs, u"Nom"_qs},
        {u"Alpha"_qs, u"75001"_qs, u"contact@alpha-bois.fr"_qs, u"Martin"_qs},
        {u"Beta"_qs, u"69001"_qs, u"contact@beta-conseil.fr"_qs, u"Durand"_qs}};
    QVERIFY(fichier.endsWith(u".xlsx"_qs)
                ? ecrireXlsx(chemin, feuille(lignesFeuille(lignes)), nullptr)
                : ecrireCsv(chemin, lignes));
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    QCOMPARE(e.ChampColonne.value(2), u"EMAIL"_qs);
    QVERIFY(!e.Categorie.isEmpty());
    e.MajI = true;
    const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
    QVERIFY2(r.message.startsWith(u"Traitement terminé."_qs), qPrintable(r.message));
    const QVariantMap a = Sql::ligne(u"SELECT * FROM Societes WHERE Num = ?"_qs, {alpha});
    QCOMPARE(a.value(u"Categorie"_qs).toString(), u"Fournisseurs"_qs);
    QCOMPARE(a.value(u"Email"_qs).toString(), u"contact@alpha-bois.fr"_qs);
    QCOMPARE(a.value(u"SiteWeb"_qs).toString(), QString());
    const QVariantMap b = Sql::ligne(u"SELECT * FROM Societes WHERE RaisonSociale = 'BETA'"_qs);
    QCOMPARE(b.value(u"Categorie"_qs).toString(), e.Categorie);
    QVERIFY2(b.value(u"SiteWeb"_qs).toString().endsWith(u"www.beta-conseil.fr"_qs),
             qPrintable(b.value(u"SiteWeb"_qs).toString()));
  }

  // An address the row gives that another contact holds (of another company, or a colleague
  // in the row's company) is written onto no one, the company's card included, whichever
  // column gave it: a narrow file's "E-mail" and a wide file's or a workbook's "Email" are the
  // company's columns, yet a company made takes no e-mail (nor a site from it) and a known one
  // keeps its own, with the update option; the address keeps its one owner.
  void adresseDAutruiSurAucuneSociete_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QStringList>("ligne");
    QTest::addColumn<QString>("raison");
    QTest::addColumn<QString>("email");
    const QString thomas = u"laurent.thomas@kappa.fr"_qs, joly = u"amandine.joly@carrosserie.fr"_qs;
    const QString propre = u"contact@carrosserie.fr"_qs;
    struct Cas {
      const char *nom, *fichier;
      QStringList ligne;
      QString raison, email;
    };
    const QList<Cas> cas{{"etroit, nouvelle, personne d'une autre societe",
                          "etroit.csv",
                          {u"Nouvelle Etroite"_qs, u"THOMAS Laurent"_qs, thomas},
                          u"NOUVELLE ETROITE"_qs,
                          {}},
                         {"etroit, nouvelle, autre personne",
                          "etroit.csv",
                          {u"Etroite Deux"_qs, u"LEGRAND Yves"_qs, thomas},
                          u"ETROITE DEUX"_qs,
                          {}}};
    QList<Cas> larges;
    for (const char *f : {"fiches.csv", "fiches.xlsx"}) {
      larges << Cas{"nouvelle, personne d'une autre societe",
                    f,
                    {u"Nouvelle Large"_qs, u"THOMAS"_qs, u"Laurent"_qs, thomas},
                    u"NOUVELLE LARGE"_qs,
                    {}}
             << Cas{"nouvelle, autre personne",
                    f,
                    {u"Large Deux"_qs, u"LEGRAND"_qs, u"Yves"_qs, thomas},
                    u"LARGE DEUX"_qs,
                    {}}
             << Cas{"connue, adresse d'un collegue",
                    f,
                    {u"Carrosserie Marchand"_qs, u"MARTIN"_qs, u"Camille"_qs, joly},
                    u"CARROSSERIE MARCHAND"_qs,
                    propre};
    }
    for (const Cas &c : cas + larges)
      for (const auto &[moteur, nom] : {std::pair{Support::Moteur::SQLite, "sqlite"},
                                        std::pair{Support::Moteur::MariaDB, "mariadb"}})
        QTest::newRow(qPrintable(
            u"%1 %2 %3"_qs.arg(QLatin1String(nom), QLatin1String(c.fichier), QLatin1String(c.nom))))
            << moteur << QString::fromLatin1(c.fichier) << c.ligne << c.raison << c.email;
  }
  void adresseDAutruiSurAucuneSociete() {
    QFETCH(QString, fichier);
    QFETCH(QStringList, ligne);
    QFETCH(QString, raison);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 kappa =
        Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"KAPPA AUTOMATISMES"_qs}});
    Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, kappa},
                                  {u"Nom"_qs, u"THOMAS"_qs},
                                  {u"Prenom"_qs, u"Laurent"_qs},
                                  {u"Email"_qs, u"laurent.thomas@kappa.fr"_qs}});
    const qint64 carrosserie =
        Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"CARROSSERIE MARCHAND"_qs},
                                      {u"Email"_qs, u"contact@carrosserie.fr"_qs}});
    Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, carrosserie},
                                  {u"Nom"_qs, u"JOLY"_qs},
                                  {u"Prenom"_qs, u"Amandine"_qs},
                                  {u"Email"_qs, u"amandine.joly@carrosserie.fr"_qs}});
    Sql::inserer(
        u"Contacts"_qs,
        {{u"NumSoc"_qs, carrosserie}, {u"Nom"_qs, u"MARTIN"_qs}, {u"Prenom"_qs, u"Camille"_qs}});
    const bool etroit = fichier.startsWith(u"etroit"_qs);
    const QList<QStringList> lignes{
        etroit ? QStringList{u"Société"_qs, u"Contact"_qs, u"E-mail"_qs}
               : QStringList{u"Raison sociale"_qs, u"Nom"_qs, u"Prénom"_qs, u"Email"_qs},
        ligne};
    const QString chemin = m_dossier + u'/' + fichier;
    QVERIFY(fichier.endsWith(u".xlsx"_qs)
                ? ecrireXlsx(chemin, feuille(lignesFeuille(lignes)), nullptr)
                : ecrireCsv(chemin, lignes));
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    QCOMPARE(e.ChampColonne.value(etroit ? 2 : 3), u"EMAIL"_qs);
    e.MajI = true;
    const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
    QVERIFY2(r.message.contains(u"son adresse n'a pas été reprise"_qs) ||
                 r.message.contains(u" reste contact d"_qs),
             qPrintable(r.message));
    const QList<QVariantMap> societes =
        Sql::lignes(u"SELECT Email, SiteWeb FROM Societes WHERE RaisonSociale = ?"_qs, {raison});
    QCOMPARE(societes.size(), 1);
    QTEST(societes.first().value(u"Email"_qs).toString(), "email");
    QCOMPARE(societes.first().value(u"SiteWeb"_qs).toString(), QString());
    const QString adresse = ligne.last();
    QCOMPARE(
        Sql::valeur(u"SELECT COUNT(*) FROM Societes WHERE Email = ?"_qs, {adresse}).toLongLong(),
        0);
    QCOMPARE(
        Sql::valeur(u"SELECT COUNT(*) FROM Contacts WHERE Email = ?"_qs, {adresse}).toLongLong(),
        1);
  }

  // With the update option, a row that rewrites its company (a new address) and names its
  // contact as he is counts once, as an update, never also as a contact already there: the
  // figures add up to at most the rows read, in a workbook as in a text file.
  void uneLigneCompteeUneFois_data() { celluleVideNEffacePas_data(); }
  void uneLigneCompteeUneFois() {
    QFETCH(QString, fichier);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 alpha = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"ALPHA"_qs},
                                                       {u"CP"_qs, u"75001"_qs},
                                                       {u"Adresse1"_qs, u"1 rue Haute"_qs}});
    Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, alpha},
                                  {u"Nom"_qs, u"MARTIN"_qs},
                                  {u"Prenom"_qs, u"Jean"_qs},
                                  {u"Fonction"_qs, u"DG"_qs}});
    const QString chemin = m_dossier + u'/' + fichier;
    const QList<QStringList> lignes{
        {u"Raison sociale"_qs, u"CP"_qs, u"Adresse"_qs, u"Nom"_qs, u"Prénom"_qs, u"Fonction"_qs},
        {u"Alpha"_qs, u"75001"_qs, u"2 rue Basse"_qs, u"MARTIN"_qs, u"Jean"_qs, u"DG"_qs}};
    QVERIFY(fichier.endsWith(u".xlsx"_qs)
                ? ecrireXlsx(chemin, feuille(lignesFeuille(lignes)), nullptr)
                : ecrireCsv(chemin, lignes));
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    e.MajI = true;
    const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
    QCOMPARE(r.message, u"Traitement terminé.\r\n1 occurrence lue, 1 création ou mise à jour"_qs);
    QCOMPARE(Sql::valeur(u"SELECT Adresse1 FROM Societes WHERE Num = ?"_qs, {alpha}).toString(),
             u"2 rue Basse"_qs);
  }

  // No contact without a person: a row naming a company alone (known or new) makes none, the
  // same row again neither; a company's own address ("contact@...") names no contact; a
  // person's contact keeps the file's spelling ("DRH adjointe", "DUPONT"), in a workbook as in
  // a text file.
  void contactsDePersonnes_data() { celluleVideNEffacePas_data(); }
  void contactsDePersonnes() {
    QFETCH(QString, fichier);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 roux = Sql::inserer(
        u"Societes"_qs, {{u"RaisonSociale"_qs, u"GROUPE ROUX"_qs}, {u"CP"_qs, u"80000"_qs}});
    const QString chemin = m_dossier + u'/' + fichier;
    const QList<QStringList> lignes{
        {u"Raison sociale"_qs, u"Adresse"_qs, u"CP"_qs, u"Email"_qs, u"Nom"_qs, u"Prénom"_qs,
         u"Fonction"_qs, u"Email contact"_qs},
        {u"Groupe Roux"_qs, u"Nouvelle adresse 1"_qs, u"80000"_qs, {}, {}, {}, {}, {}},
        {u"Beta"_qs, u"3 rue Neuve"_qs, u"69001"_qs, {}, {}, {}, u"Gérant"_qs, {}},
        {u"Beta"_qs, u"3 rue Neuve"_qs, u"69001"_qs, {}, {}, {}, u"Gérant"_qs, {}},
        {u"Delta"_qs,
         u"7 rue Vide"_qs,
         u"69003"_qs,
         u"contact@delta-meca.fr"_qs,
         {},
         {},
         u"Gérant"_qs,
         {}},
        {u"Delta"_qs,
         u"7 rue Vide"_qs,
         u"69003"_qs,
         u"contact@delta-meca.fr"_qs,
         {},
         {},
         u"Gérant"_qs,
         {}},
        {u"Gamma"_qs,
         u"5 rue Basse"_qs,
         u"69002"_qs,
         {},
         u"DUPONT"_qs,
         u"Marie"_qs,
         u"DRH adjointe"_qs,
         u"m.dupont@gamma.fr"_qs}};
    QVERIFY(fichier.endsWith(u".xlsx"_qs)
                ? ecrireXlsx(chemin, feuille(lignesFeuille(lignes)), nullptr)
                : ecrireCsv(chemin, lignes));
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    e.MajI = true;
    const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
    QVERIFY2(r.message.startsWith(u"Traitement terminé."_qs), qPrintable(r.message));
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Societes"_qs).toLongLong(), 4);
    QCOMPARE(Sql::valeur(u"SELECT Adresse1 FROM Societes WHERE Num = ?"_qs, {roux}).toString(),
             u"Nouvelle adresse 1"_qs);
    // The company's own address ("contact@...") names no person: no contact, no main contact.
    const qint64 delta =
        Sql::valeur(u"SELECT Num FROM Societes WHERE Email = 'contact@delta-meca.fr'"_qs)
            .toLongLong();
    QVERIFY(delta > 0);
    QCOMPARE(
        Sql::valeur(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {delta}).toLongLong(), 0);
    QCOMPARE(Sql::valeur(u"SELECT NomContact FROM Societes WHERE Num = ?"_qs, {delta}).toString(),
             QString());
    const QList<QVariantMap> contacts = Sql::lignes(
        u"SELECT Nom, Prenom, Fonction, Email FROM Contacts WHERE NumSoc <> ?"_qs, {delta});
    QCOMPARE(contacts.size(), 1);
    QCOMPARE(contacts.first().value(u"Nom"_qs).toString(), u"DUPONT"_qs);
    QCOMPARE(contacts.first().value(u"Prenom"_qs).toString(), u"Marie"_qs);
    QCOMPARE(contacts.first().value(u"Fonction"_qs).toString(), u"DRH adjointe"_qs);
    QCOMPARE(contacts.first().value(u"Email"_qs).toString(), u"m.dupont@gamma.fr"_qs);
  }

  // With the update option, a row that names a company and contacts the base holds and leaves
  // their other cells empty erases nothing, in a workbook (its empty cells absent from the
  // sheet) as in a text file; the row naming the company alone, with a contact's address no
  // contact holds yet and no postcode, is that company, and its contact known by name and
  // first name takes the address.
  void celluleVideNEffacePas_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("fichier");
    for (const char *f : {"fiches.xlsx", "fiches.csv"}) {
      QTest::newRow((QByteArray("sqlite ") + f).constData())
          << Support::Moteur::SQLite << QString::fromLatin1(f);
      QTest::newRow((QByteArray("mariadb ") + f).constData())
          << Support::Moteur::MariaDB << QString::fromLatin1(f);
    }
  }
  void celluleVideNEffacePas() {
    QFETCH(QString, fichier);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 alpha =
        Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"CARROSSERIE MARCHAND"_qs},
                                      {u"Adresse1"_qs, u"148 route des Lilas"_qs},
                                      {u"CP"_qs, u"25200"_qs},
                                      {u"Telephone"_qs, u"0356003233"_qs}});
    const qint64 martin = Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, alpha},
                                                        {u"Nom"_qs, u"Martin"_qs},
                                                        {u"Prenom"_qs, u"Camille"_qs},
                                                        {u"Fonction"_qs, u"Chef d'atelier"_qs},
                                                        {u"Telephone"_qs, u"0170276478"_qs}});
    const qint64 joly = Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, alpha},
                                                      {u"Nom"_qs, u"JOLY"_qs},
                                                      {u"Prenom"_qs, u"Amandine"_qs},
                                                      {u"Email"_qs, u"a.joly@carrosserie.fr"_qs},
                                                      {u"Telephone"_qs, u"0162269754"_qs}});
    const QString chemin = m_dossier + u'/' + fichier;
    const QList<QStringList> lignes{
        {u"Raison sociale"_qs, u"Adresse"_qs, u"CP"_qs, u"Ville"_qs, u"Téléphone"_qs, u"Nom"_qs,
         u"Prénom"_qs, u"Fonction"_qs, u"Email contact"_qs},
        {u"Carrosserie Marchand"_qs,
         {},
         {},
         {},
         {},
         u"Martin"_qs,
         u"Camille"_qs,
         {},
         u"c.martin@carrosserie.fr"_qs},
        {u"Carrosserie Marchand"_qs,
         {},
         {},
         {},
         {},
         u"JOLY"_qs,
         u"Amandine"_qs,
         u"Gérante"_qs,
         u"a.joly@carrosserie.fr"_qs}};
    QVERIFY(fichier.endsWith(u".xlsx"_qs)
                ? ecrireXlsx(chemin, feuille(lignesFeuille(lignes)), nullptr)
                : ecrireCsv(chemin, lignes));
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    QCOMPARE(
        e.ChampColonne.mid(0, 9),
        (QStringList{u"RAISONSOCIALE"_qs, u"ADRESSE1"_qs, u"CP"_qs, u"VILLE"_qs, u"TELEPHONE"_qs,
                     u"NOM"_qs, u"PRENOM"_qs, u"FONCTION"_qs, u"EMAIL CONTACT"_qs}));
    e.MajI = true;
    const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
    QVERIFY2(r.message.startsWith(u"Traitement terminé."_qs), qPrintable(r.message));
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Societes"_qs).toLongLong(), 1);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts"_qs).toLongLong(), 2);
    const QVariantMap s = Sql::ligne(u"SELECT * FROM Societes WHERE Num = ?"_qs, {alpha});
    QCOMPARE(s.value(u"Adresse1"_qs).toString(), u"148 route des Lilas"_qs);
    QCOMPARE(s.value(u"CP"_qs).toString(), u"25200"_qs);
    QCOMPARE(s.value(u"Telephone"_qs).toString(), u"0356003233"_qs);
    const QVariantMap m = Sql::ligne(u"SELECT * FROM Contacts WHERE Num = ?"_qs, {martin});
    QCOMPARE(m.value(u"Telephone"_qs).toString(), u"0170276478"_qs);
    QCOMPARE(m.value(u"Fonction"_qs).toString(), u"Chef d'atelier"_qs);
    QCOMPARE(m.value(u"Email"_qs).toString(), u"c.martin@carrosserie.fr"_qs);
    const QVariantMap j = Sql::ligne(u"SELECT * FROM Contacts WHERE Num = ?"_qs, {joly});
    QCOMPARE(j.value(u"Telephone"_qs).toString(), u"0162269754"_qs);
    QCOMPARE(j.value(u"Fonction"_qs).toString().toUpper(), u"GÉRANTE"_qs);
  }

  // A contact is known again by what identifies him, his address or his name and first name in
  // his company, never by his surname alone: among 300 companies each holding a MARTIN, a row
  // of one company finds its MARTIN Marie (and its BERNARD Luc, under a new address) and adds a
  // MARTIN Jean it does not have; a new company gets its own MARTIN Marie; in a workbook as in
  // a text file. On MariaDB the import reads (and so locks until its block commits) the
  // contacts of the companies its rows name, not the base's MARTINs.
  void contactConnuParIdentite_data() { celluleVideNEffacePas_data(); }
  void contactConnuParIdentite() {
    QFETCH(QString, fichier);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    for (int i = 1; i <= 300; ++i) {
      const qint64 s = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"SOCIETE %1"_qs.arg(i)},
                                                     {u"CP"_qs, u"75001"_qs}});
      Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, s},
                                    {u"Nom"_qs, u"MARTIN"_qs},
                                    {u"Prenom"_qs, i % 2 ? u"Jean"_qs : u"Marie"_qs}});
    }
    const qint64 alpha = Sql::inserer(
        u"Societes"_qs, {{u"RaisonSociale"_qs, u"ALPHA CONSEIL"_qs}, {u"CP"_qs, u"75011"_qs}});
    for (const auto &[nom, prenom, email] :
         {std::tuple{u"MARTIN"_qs, u"Marie"_qs, u"marie.martin@alpha.fr"_qs},
          std::tuple{u"BERNARD"_qs, u"Luc"_qs, QString()}})
      Sql::inserer(
          u"Contacts"_qs,
          {{u"NumSoc"_qs, alpha}, {u"Nom"_qs, nom}, {u"Prenom"_qs, prenom}, {u"Email"_qs, email}});
    const QString chemin = m_dossier + u'/' + fichier;
    const QList<QStringList> lignes{
        {u"Raison sociale"_qs, u"CP"_qs, u"Nom"_qs, u"Prénom"_qs, u"Email contact"_qs},
        {u"Alpha Conseil"_qs, u"75011"_qs, u"Martin"_qs, u"Marie"_qs, {}},
        {u"Alpha Conseil"_qs, u"75011"_qs, u"MARTIN"_qs, u"Jean"_qs, {}},
        {u"Alpha Conseil"_qs, u"75011"_qs, u"Bernard"_qs, u"Luc"_qs, u"l.bernard@alpha.fr"_qs},
        {u"Gamma Services"_qs, u"13001"_qs, u"MARTIN"_qs, u"Marie"_qs, {}}};
    QVERIFY(fichier.endsWith(u".xlsx"_qs)
                ? ecrireXlsx(chemin, feuille(lignesFeuille(lignes)), nullptr)
                : ecrireCsv(chemin, lignes));
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    e.Categorie = u"Prospects"_qs;
    const bool maria = Support::moteurCourant() == Support::Moteur::MariaDB;
    const auto lus = [] {
      const QList<QVariantMap> l = Sql::lignes(u"SHOW SESSION STATUS LIKE 'Handler_read_next'"_qs);
      return l.isEmpty() ? -1 : l.first().value(u"Value"_qs).toLongLong();
    };
    const qint64 avant = maria ? lus() : 0;
    const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
    const qint64 apres = maria ? lus() : 0;
    QVERIFY2(r.message.startsWith(u"Traitement terminé."_qs), qPrintable(r.message));
    QCOMPARE(r.connus, 2);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {alpha}).toInt(), 3);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ? AND Prenom = 'Jean'"_qs,
                         {alpha})
                 .toInt(),
             1);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts c JOIN Societes s ON s.Num = c.NumSoc "
                         u"WHERE s.RaisonSociale = 'GAMMA SERVICES' AND c.Nom = 'MARTIN'"_qs)
                 .toInt(),
             1);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts"_qs).toInt(), 300 + 2 + 2);
    if (maria) {
      QVERIFY(avant >= 0);
      QVERIFY2(apres - avant < 100, qPrintable(QString::number(apres - avant)));
    }
  }

  // With the update option, a known company and contact that a row writes another way (the
  // name in other capitals and without its accent, the phone numbers spaced) are no change:
  // their name keeps its accents, their numbers stay as stored, nothing is counted as written,
  // in a workbook as in a text file.
  void memesFichesAutreGraphie_data() { celluleVideNEffacePas_data(); }
  void memesFichesAutreGraphie() {
    QFETCH(QString, fichier);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 kappa = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"KAPPA"_qs},
                                                       {u"CP"_qs, u"75003"_qs},
                                                       {u"NomContact"_qs, u"FRANÇOIS"_qs},
                                                       {u"DateCreation"_qs, QDate(2020, 1, 6)},
                                                       {u"Telephone"_qs, u"0160146134"_qs}});
    const qint64 francois = Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, kappa},
                                                          {u"Nom"_qs, u"FRANÇOIS"_qs},
                                                          {u"Prenom"_qs, u"Nicolas"_qs},
                                                          {u"Fonction"_qs, u"DG"_qs},
                                                          {u"Telephone"_qs, u"01 62 26 97 54"_qs}});
    const QString chemin = m_dossier + u'/' + fichier;
    const QList<QStringList> lignes{{u"Raison sociale"_qs, u"CP"_qs, u"Téléphone"_qs, u"Nom"_qs,
                                     u"Prénom"_qs, u"Fonction"_qs, u"Ligne directe"_qs},
                                    {u"Kappa"_qs, u"75003"_qs, u"01 60 14 61 34"_qs, u"francois"_qs,
                                     u"nicolas"_qs, u"DG"_qs, u"0162269754"_qs}};
    QVERIFY(fichier.endsWith(u".xlsx"_qs)
                ? ecrireXlsx(chemin, feuille(lignesFeuille(lignes)), nullptr)
                : ecrireCsv(chemin, lignes));
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    QCOMPARE(e.ChampColonne.mid(2, 5), (QStringList{u"TELEPHONE"_qs, u"NOM"_qs, u"PRENOM"_qs,
                                                    u"FONCTION"_qs, u"LIGNE DIRECTE"_qs}));
    // The run's category is the company's already.
    QVERIFY(!e.Categorie.isEmpty());
    Sql::modifier(u"Societes"_qs, {{u"Categorie"_qs, e.Categorie}}, Filtre(u"Num = ?"_qs, {kappa}));
    e.MajI = true;
    const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
    QVERIFY2(r.message.startsWith(u"Traitement terminé."_qs), qPrintable(r.message));
    QCOMPARE(r.integres, 0);
    QCOMPARE(Sql::valeur(u"SELECT Telephone FROM Societes WHERE Num = ?"_qs, {kappa}).toString(),
             u"0160146134"_qs);
    const QVariantMap c = Sql::ligne(u"SELECT * FROM Contacts WHERE Num = ?"_qs, {francois});
    QCOMPARE(c.value(u"Nom"_qs).toString(), u"FRANÇOIS"_qs);
    QCOMPARE(c.value(u"Prenom"_qs).toString(), u"Nicolas"_qs);
    QCOMPARE(c.value(u"Telephone"_qs).toString(), u"01 62 26 97 54"_qs);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts"_qs).toLongLong(), 1);
  }

  // A contact named in one cell, surname in capitals and first name ("DUPONT Marie", "Jean
  // DUPONT"), takes its surname and first name apart, by one rule in a workbook and in a text
  // file; a name without capitals ("Marie Dupont") stays whole in the surname.
  void nomEtPrenomEnUneCellule_data() { celluleVideNEffacePas_data(); }
  void nomEtPrenomEnUneCellule() {
    QFETCH(QString, fichier);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QString chemin = m_dossier + u'/' + fichier;
    const QList<QStringList> lignes{
        {u"Raison sociale"_qs, u"Contact"_qs, u"Fonction"_qs, u"Ville"_qs},
        {u"Cabinet Deux"_qs, u"DUPONT Marie"_qs, u"Associée"_qs, u"Lyon"_qs},
        {u"Cabinet Deux"_qs, u"Jean DUPONT"_qs, u"Associé"_qs, u"Lyon"_qs},
        {u"Cabinet Trois"_qs, u"Marie Dupont"_qs, u"Gérante"_qs, u"Nantes"_qs}};
    QVERIFY(fichier.endsWith(u".xlsx"_qs)
                ? ecrireXlsx(chemin, feuille(lignesFeuille(lignes)), nullptr)
                : ecrireCsv(chemin, lignes));
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
    QVERIFY2(r.message.startsWith(u"Traitement terminé."_qs), qPrintable(r.message));
    QStringList contacts;
    for (const QVariantMap &c :
         Sql::lignes(u"SELECT Nom, Prenom, Fonction FROM Contacts ORDER BY Num"_qs))
      contacts << c.value(u"Nom"_qs).toString().toUpper() + u'|' +
                      c.value(u"Prenom"_qs).toString() + u'|' +
                      c.value(u"Fonction"_qs).toString().toUpper();
    QCOMPARE(contacts, (QStringList{u"DUPONT|Marie|ASSOCIÉE"_qs, u"DUPONT|Jean|ASSOCIÉ"_qs,
                                    u"MARIE DUPONT||GÉRANTE"_qs}));
  }

  // With the update option, the same list imported a second time changes nothing: every cell
  // is already what the base holds (postcodes and phones in number cells, the file's names),
  // so nothing is rewritten, no journal row and no event are added, the figures say "0" and
  // each row counts once as already there; the first pass counts each row once too, the row
  // making a company alone among the creations, in a workbook as in a text file.
  void memeListeDeuxFois_data() { celluleVideNEffacePas_data(); }
  void memeListeDeuxFois() {
    QFETCH(QString, fichier);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Changements::Reinitialiser();
    QCOMPARE(Changements::Preparer(base.connexion()), Changements::Mode::Declencheurs);
    const QString chemin = m_dossier + u'/' + fichier;
    const QList<QStringList> lignes{
        {u"Raison sociale"_qs, u"Adresse"_qs, u"CP"_qs, u"Ville"_qs, u"Pays"_qs, u"Email"_qs,
         u"Telephone"_qs, u"CA"_qs, u"Nom"_qs, u"Prenom"_qs, u"Fonction"_qs, u"Email contact"_qs},
        {u"Carrosserie Marchand"_qs,
         u"148 route des Lilas"_qs,
         u"25200"_qs,
         u"Montbéliard"_qs,
         u"France"_qs,
         u"contact@carrosseriemarchand.fr"_qs,
         u"356003233"_qs,
         {},
         u"JOLY"_qs,
         u"Amandine"_qs,
         u"Gérante"_qs,
         u"amandine.joly@carrosseriemarchand.fr"_qs},
        {u"Carrosserie Marchand"_qs,
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         u"Martin"_qs,
         u"Camille"_qs,
         u"Chef d'atelier"_qs,
         u"camille.martin@carrosseriemarchand.fr"_qs},
        {u"Kappa Automatismes"_qs,
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         u"thomas"_qs,
         u"laurent"_qs,
         u"Secrétaire générale"_qs,
         u"laurent.thomas@kappaautomatismes.fr"_qs},
        {u"Cabinet Nouveau"_qs,
         u"3 rue Neuve"_qs,
         u"75011"_qs,
         u"Paris"_qs,
         u"France"_qs,
         u"accueil@cabinetnouveau.fr"_qs,
         u"100000001"_qs,
         {},
         u"DUPONT"_qs,
         u"Marie"_qs,
         u"Associée"_qs,
         u"accueil@cabinetnouveau.fr"_qs},
        {u"Institut Martin Sécurité"_qs,
         {},
         {},
         {},
         {},
         {},
         u"299999999"_qs,
         {},
         u"Roche"_qs,
         u"Nathalie"_qs,
         u"DRH adjointe"_qs,
         u"nathalie.roche@institutmartinsecurite.fr"_qs},
        {u"Groupe Roux"_qs,
         u"NOUVELLE ADRESSE 1"_qs,
         u"80000"_qs,
         u"Amiens"_qs,
         u"France"_qs,
         {},
         {},
         {},
         {},
         {},
         {},
         {}}};
    QVERIFY(fichier.endsWith(u".xlsx"_qs)
                ? ecrireXlsx(chemin, feuille(lignesFeuille(lignes, true)), nullptr)
                : ecrireCsv(chemin, lignes));
    const auto importer = [&] {
      RepriseListe::EtatReprise e;
      RepriseListe::Initialiser(e, {});
      e.Fic = chemin;
      RepriseListe::AnalyserFichier(e);
      e.MajI = true;
      return RepriseListe::Integrer(e, {});
    };
    const auto fiches = [] {
      QStringList t;
      for (const QString &table : {u"Societes"_qs, u"Contacts"_qs})
        for (const QVariantMap &l : Sql::lignes(u"SELECT * FROM "_qs + table + u" ORDER BY Num"_qs))
          for (auto it = l.cbegin(); it != l.cend(); ++it)
            t << table + u'.' + it.key() + u'=' + it.value().toString();
      return t;
    };
    const RepriseListe::ResultatRun premier = importer();
    QCOMPARE(premier.message,
             u"Traitement terminé.\r\n6 occurrences lues, 6 créations ou mises à jour"_qs);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Societes"_qs).toLongLong(), 5);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts"_qs).toLongLong(), 5);
    const QStringList avant = fiches();
    const qint64 journal = Sql::valeur(u"SELECT COUNT(*) FROM Changements"_qs).toLongLong();
    const qint64 evenements = Sql::valeur(u"SELECT COUNT(*) FROM Evenements"_qs).toLongLong();
    QVERIFY(journal > 0);
    const RepriseListe::ResultatRun second = importer();
    QCOMPARE(second.message,
             u"Traitement terminé.\r\n6 occurrences lues, 0 créations ou mises "
             u"à jour, 6 contacts déjà présents"_qs);
    QCOMPARE(fiches(), avant);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Changements"_qs).toLongLong(), journal);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Evenements"_qs).toLongLong(), evenements);
  }

  // Each row read counts once in one figure, with the update option or without: a row making
  // a company alone is a creation, a row naming a known company alone as it stands is already
  // there, so the figures add up to the rows read, in a workbook as in a text file.
  // Known companies whose name holds an apostrophe, a "&" or an "@", typed by hand, are found
  // again by the name as the file writes it, in its capitals or others; one an earlier import
  // stored in its own form ("TRANSPORTS D ARC") by the file's "Transports d'Arc"; where the
  // name as written and that form name two companies (the copy an earlier import made), the
  // one written as the row writes it. No company is made; with the update option the known one
  // and its contact take the row's cells, without it the contact is counted as known, in a
  // workbook as in a text file.
  void nomsPonctues_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<bool>("maj");
    QTest::addColumn<bool>("capitales");
    // The sign the file writes for the base's ' and ’ alike (none: as the base writes them).
    QTest::addColumn<QString>("signe");
    for (const char *f : {"fiches.xlsx", "fiches.csv"})
      for (const bool maj : {true, false})
        for (const bool capitales : {false, true})
          for (const auto &[moteur, nom] : {std::pair{Support::Moteur::SQLite, "sqlite"},
                                            std::pair{Support::Moteur::MariaDB, "mariadb"}})
            QTest::newRow(qPrintable(u"%1 %2 %3 %4"_qs.arg(
                QLatin1String(nom), QLatin1String(f), maj ? u"maj"_qs : u"sans maj"_qs,
                capitales ? u"autre casse"_qs : u"telle quelle"_qs)))
                << moteur << QString::fromLatin1(f) << maj << capitales << QString();
    for (const char *f : {"fiches.xlsx", "fiches.csv"})
      for (const auto &[signe, casse] : {std::pair{u"\u2019"_qs, false}, std::pair{u"'"_qs, true},
                                         std::pair{u"\u02BC"_qs, false}})
        for (const auto &[moteur, nom] : {std::pair{Support::Moteur::SQLite, "sqlite"},
                                          std::pair{Support::Moteur::MariaDB, "mariadb"}})
          QTest::newRow(qPrintable(
              u"%1 %2 maj apostrophe %3"_qs.arg(QLatin1String(nom), QLatin1String(f), signe)))
              << moteur << QString::fromLatin1(f) << true << casse << signe;
  }
  void nomsPonctues() {
    QFETCH(QString, fichier);
    QFETCH(bool, maj);
    QFETCH(bool, capitales);
    QFETCH(QString, signe);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    struct Connue {
      QString raison, ecrite, ville, nom, prenom, fonction;
      qint64 num = 0, contact = 0;
    };
    QList<Connue> connues{{u"L'Atelier Savoie"_qs, u"L'Atelier Savoie"_qs, u"Annecy"_qs,
                           u"Perrin"_qs, u"Louise"_qs, u"Menuisière"_qs},
                          {u"Garcia & Fils"_qs, u"Garcia & Fils"_qs, u"Nîmes"_qs, u"Garcia"_qs,
                           u"Paul"_qs, u"Associé"_qs},
                          {u"@telier Web l'Ouest"_qs, u"@telier Web l'Ouest"_qs, u"Brest"_qs,
                           u"Le Goff"_qs, u"Anne"_qs, u"Graphiste"_qs},
                          {u"TRANSPORTS D ARC"_qs, u"Transports d'Arc"_qs, u"Arc"_qs, u"Arnaud"_qs,
                           u"Marc"_qs, u"Chauffeur"_qs}};
    // The apostrophe is one letter whichever sign the file or the base writes: the file's
    // "L’Atelier Savoie" finds the base's "L'Atelier Savoie", its "Les Jardins de l'Ouest" the
    // base's "Les Jardins de l’Ouest".
    if (!signe.isEmpty()) {
      connues << Connue{u"Les Jardins de l\u2019Ouest"_qs,
                        u"Les Jardins de l\u2019Ouest"_qs,
                        u"Vannes"_qs,
                        u"Le Bihan"_qs,
                        u"Yann"_qs,
                        u"Paysagiste"_qs};
      for (Connue &c : connues) c.ecrite.replace(u'\'', signe).replace(u'\u2019', signe);
    }
    for (Connue &c : connues) {
      c.num =
          Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, c.raison}, {u"Ville"_qs, c.ville}});
      c.contact = Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, c.num},
                                                {u"Nom"_qs, c.nom},
                                                {u"Prenom"_qs, c.prenom},
                                                {u"Fonction"_qs, c.fonction}});
      QVERIFY(c.num > 0 && c.contact > 0);
    }
    // The copy of the first one an earlier import made under the stored form of its name.
    const qint64 copie = Sql::inserer(
        u"Societes"_qs,
        {{u"RaisonSociale"_qs, u"L ATELIER SAVOIE"_qs}, {u"Ville"_qs, u"Chambéry"_qs}});
    QList<QStringList> lignes{
        {u"Raison sociale"_qs, u"Ville"_qs, u"Nom"_qs, u"Prénom"_qs, u"Fonction"_qs}};
    for (const Connue &c : std::as_const(connues))
      lignes << QStringList{capitales ? c.ecrite.toUpper() : c.ecrite, u"Lyon"_qs, c.nom, c.prenom,
                            u"Gérant"_qs};
    const QString chemin = m_dossier + u'/' + fichier;
    QVERIFY(fichier.endsWith(u".xlsx"_qs)
                ? ecrireXlsx(chemin, feuille(lignesFeuille(lignes)), nullptr)
                : ecrireCsv(chemin, lignes));
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    QCOMPARE(e.ChampColonne.mid(0, 5), (QStringList{u"RAISONSOCIALE"_qs, u"VILLE"_qs, u"NOM"_qs,
                                                    u"PRENOM"_qs, u"FONCTION"_qs}));
    e.MajI = maj;
    const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
    QVERIFY2(r.message.startsWith(u"Traitement terminé."_qs), qPrintable(r.message));
    const int rangs = int(connues.size());
    QCOMPARE(r.integres, maj ? rangs : 0);
    QCOMPARE(r.connus, maj ? 0 : rangs);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Societes"_qs).toLongLong(), rangs + 1);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts"_qs).toLongLong(), rangs);
    for (const Connue &c : std::as_const(connues)) {
      const QVariantMap s = Sql::ligne(u"SELECT * FROM Societes WHERE Num = ?"_qs, {c.num});
      QCOMPARE(s.value(u"RaisonSociale"_qs).toString(), c.raison);
      QCOMPARE(s.value(u"Ville"_qs).toString(), maj ? u"Lyon"_qs : c.ville);
      const QVariantMap k = Sql::ligne(u"SELECT * FROM Contacts WHERE Num = ?"_qs, {c.contact});
      QCOMPARE(k.value(u"NumSoc"_qs).toLongLong(), c.num);
      QCOMPARE(k.value(u"Fonction"_qs).toString(), maj ? u"Gérant"_qs : c.fonction);
    }
    QCOMPARE(Sql::valeur(u"SELECT Ville FROM Societes WHERE Num = ?"_qs, {copie}).toString(),
             u"Chambéry"_qs);
  }

  void chaqueLigneComptee_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<bool>("maj");
    for (const char *f : {"fiches.xlsx", "fiches.csv"})
      for (const bool maj : {true, false})
        for (const auto &[moteur, nom] : {std::pair{Support::Moteur::SQLite, "sqlite"},
                                          std::pair{Support::Moteur::MariaDB, "mariadb"}})
          QTest::newRow(qPrintable(u"%1 %2 %3"_qs.arg(QLatin1String(nom), QLatin1String(f),
                                                      maj ? u"maj"_qs : u"sans maj"_qs)))
              << moteur << QString::fromLatin1(f) << maj;
  }
  void chaqueLigneComptee() {
    QFETCH(QString, fichier);
    QFETCH(bool, maj);
    principale().Utilisateur = u"Testeur"_qs;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"GROUPE ROUX"_qs},
                                  {u"CP"_qs, u"80000"_qs},
                                  {u"Adresse1"_qs, u"1 rue Haute"_qs}});
    const QString chemin = m_dossier + u'/' + fichier;
    const QList<QStringList> lignes{
        {u"Raison sociale"_qs, u"Adresse"_qs, u"CP"_qs, u"Nom"_qs, u"Prénom"_qs},
        {u"Société Seule"_qs, u"1 rue Seule"_qs, u"75012"_qs, {}, {}},
        {u"Groupe Roux"_qs, u"1 rue Haute"_qs, u"80000"_qs, {}, {}},
        {u"Gamma"_qs, u"5 rue Basse"_qs, u"69002"_qs, u"DUPONT"_qs, u"Marie"_qs}};
    QVERIFY(fichier.endsWith(u".xlsx"_qs)
                ? ecrireXlsx(chemin, feuille(lignesFeuille(lignes, true)), nullptr)
                : ecrireCsv(chemin, lignes));
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    e.MajI = maj;
    const RepriseListe::ResultatRun r = RepriseListe::Integrer(e, {});
    QCOMPARE(r.message,
             u"Traitement terminé.\r\n3 occurrences lues, 2 créations ou mises à "
             u"jour, 1 contact déjà présent"_qs);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Societes"_qs).toLongLong(), 3);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts"_qs).toLongLong(), 1);
  }

 private:
  // `lignes` written as `fichier` (a workbook or a text file, by its name) and imported, with
  // the update option or without.
  RepriseListe::ResultatRun importer(const QString &fichier, const QList<QStringList> &lignes,
                                     bool maj = true) {
    const QString chemin = m_dossier + u'/' + fichier;
    if (!(fichier.endsWith(u".xlsx"_qs)
              ? ecrireXlsx(chemin, feuille(lignesFeuille(lignes)), nullptr)
              : ecrireCsv(chemin, lignes)))
      return {};
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    e.Fic = chemin;
    RepriseListe::AnalyserFichier(e);
    e.MajI = maj;
    return RepriseListe::Integrer(e, {});
  }

  std::unique_ptr<Support::Environnement> m_env;
  QString m_dossier;
};

QTEST_GUILESS_MAIN(TstClasseur)
#include "tst_classeur.moc"
