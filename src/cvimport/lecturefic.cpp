/*
 * Picks a reader from a file's extension and returns the text as cleaned-up lines. LireDocument
 * tries the reader for that ending, may fall back on LireDocWord according to the Issue reported,
 * and empties any text over the length limit. The result is put in composed Unicode, then goes
 * through nettoyerTexteLu, which repairs and filters lines, and lastly NettoyerCaracteres, which
 * swaps character sequences. Apart from this path, one lazily created temporary directory, shared
 * behind a mutex, provides the folders for document pictures.
 */
#include "cvimport/lecturefic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMutex>
#include <QTemporaryDir>
#include <exception>
#include <memory>

#include "common/chaines.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "cvimport/lecturedocuments.h"
#include "cvimport/lectureoutils.h"

namespace ModLectureFic {

using namespace Outils;

namespace {

// Guards g_dossier and g_parent, which must change together.
QMutex g_mutexDossier;
std::unique_ptr<QTemporaryDir> g_dossier;
// Parent under which g_dossier was created, kept to notice when the temporary location changes.
QString g_parent;

// Runs one reader; a reader that throws leaves the text as it was.
template <class F>
void essayer(QString &texte, F &&lecteur) {
  try {
    // The assignment happens only if the reader returns, so a fallback that throws leaves the
    // earlier reader's text in place.
    texte = lecteur();
  } catch (const std::exception &e) {
    logErreur(u"LireDocument"_qs, 0, QString::fromLocal8Bit(e.what()));
  } catch (...) {
    logErreur(u"LireDocument"_qs, 0, u"erreur inconnue"_qs);
  }
}

}  // namespace

QString DossierTravail() {
  QMutexLocker verrou(&g_mutexDossier);
  const QString parent = Plateforme::DossierTemp();
  // The directory is made on first use, and again if the parent changed or the directory vanished
  // from disk. A failed creation leaves an empty path, so the next call tries again.
  if (!g_dossier || g_parent != parent || !QFileInfo::exists(g_dossier->path())) {
    // QTemporaryDir does not create missing parents, hence this step first.
    QDir().mkpath(parent);
    // Replacing the pointer destroys the previous QTemporaryDir, which deletes its directory with
    // everything in it; paths returned earlier are then stale.
    g_dossier = std::make_unique<QTemporaryDir>(parent + u"/Vyn-XXXXXX"_qs);
    g_parent = parent;
  }
  return g_dossier->isValid() ? g_dossier->path() : QString();
}

QString DossierImagesDocx() {
  return DossierTravail() + u"/dec/word/media"_qs;
}
QString DossierImagesOdt() {
  return DossierTravail() + u"/dec/Pictures"_qs;
}

QString LireImage(const QString &) {
  return QString();
}

namespace {

// Whether the file begins like a Word 97-2003 document (a compound file).
bool estFichierComposite(const QString &chemin) {
  QFile f(chemin);
  // A file shorter than eight bytes yields a shorter array and compares unequal.
  return f.open(QIODevice::ReadOnly) && f.read(8) == "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
}

// Whether the first kilobyte of the file is that of a document the RTF reader takes: RTF,
// or a Word document of either kind saved under an .rtf name.
bool estRtfReconnu(const QString &chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return true;  // the reader reports it
  const QByteArray debut = f.read(1024);
  return debut.contains("{\\rtf") || debut.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") ||
         debut.startsWith("PK\x03\x04");
}

}  // namespace

QString LireDocument(const QString &chemin) {
  // Tell the import assistant what it is waiting for.
  if (QWidget *assistant = feuilleVisible(u"FormAssistImport"_qs)) {
    if (auto *label = assistant->findChild<QLabel *>(u"Label1"_qs))
      label->setText(u"Lecture fichier"_qs);
    traiterEvenements();
  }

  QString texte;
  // Four characters cover both lengths of extension: "cv.doc" gives ".DOC" with its dot, "cv.docx"
  // gives "DOCX" without it.
  const QString e = chemin.right(4).toUpper();
  const bool word = principale().vIsWordInstalled == 1;

  // The readers of this process first, whatever is installed; the word processor reads
  // the .doc, and a file that the reader of its name does not recognise (a Word document
  // under another name, a damaged archive). A file refused by a limit goes nowhere else.
  Issue issue = Issue::Lu;
  // This reader does not touch `issue`, which stays Lu, so the fallback below cannot run it a
  // second time.
  if (e == u".DOC") essayer(texte, [&] { return LireDocWord(chemin); });
  // lireDocx sets NonReconnu on entry, so an exception thrown before it settles the outcome still
  // leads to the fallback.
  if (e == u"DOCX") essayer(texte, [&] { return lireDocx(chemin, issue); });
  if (e == u".ODT" || e == u".SXW") essayer(texte, [&] { return lireOdt(chemin, issue); });
  if (e == u".PDF") essayer(texte, [&] { return LecturePDF(chemin); });
  if (e == u".RTF") {
    // The RTF reader runs even then; its text stands unless the fallback returns another.
    if (!estRtfReconnu(chemin)) issue = Issue::NonReconnu;
    essayer(texte, [&] { return LireRTF(chemin); });
  }
  // NonReconnu is also reported for a missing path, hence the isFile test. Without Word, only a
  // file with the compound signature goes on, such as a .doc renamed to .docx.
  if (issue == Issue::NonReconnu && QFileInfo(chemin).isFile() &&
      (word || estFichierComposite(chemin)))
    essayer(texte, [&] { return LireDocWord(chemin); });
  if (e == u".PNG" || e == u".JPG" || e == u"JPEG") texte = LireImage(chemin);
  if (e == u".TXT" && QFileInfo(chemin).size() > 4 * Limites::kLongueurTexte) {
    // Even at four bytes a character, more text than the analyses take: not read at all.
    logRefus(QFileInfo(chemin).fileName(),
             u"fichier texte de "_qs + QString::number(QFileInfo(chemin).size()) + u" octets"_qs);
  } else if (e == u".TXT") {
    texte = lireFichier(chemin);
    // The clean-up splits on CRLF, so bare line feeds would leave a single line. Files already
    // containing CRLF are left alone, as replacing there would double the carriage returns.
    if (!texte.contains(CRLF)) texte.replace(u'\n', CRLF);
    texte = decoderTexte(texte);
  }

  if (texte.size() > Limites::kLongueurTexte) {
    logTexteTropLong(QFileInfo(chemin).fileName());
    texte.clear();
  }
  // Every reader's text in composed Unicode before its clean-ups.
  return nettoyerTexteLu(TraitementChaines::TexteCompose(texte));
}

QString Outils::nettoyerTexteLu(const QString &lu) {
  QString texte = lu;
  // Under 100 characters counts as nothing read: the split then gives one empty line and the
  // result is empty.
  if (texte.size() < 100) texte.clear();

  QStringList l = texte.split(CRLF);
  // Starts at 1 because each line may be joined to the one before; the first line therefore skips
  // all three repairs.
  for (qsizetype i = 1; i < l.size(); ++i) {
    QString &li = l[i];
    // The added spaces let the word match at either end of the line: "Page 2" becomes " page 2 "
    // and is emptied, while "Pages" is kept.
    if ((u' ' + li.toLower() + u' ').contains(u" page ")) li.clear();
    if (li.startsWith(u'?')) li.remove(0, 1);
    // Rejoins a sentence cut after a linking word: "Responsable de" then "projet" becomes
    // "Responsable de projet". Digits and punctuation equal their own upper case, so they never
    // join. The emptied line ends the chain, since the following one finds no linking word before
    // it.
    if (!li.isEmpty() && li[0] != li[0].toUpper()) {
      const QString fin = l[i - 1].right(3);
      if (fin == u" de" || fin == u" à" || fin == u" le" || fin == u"vec" || fin == u" et") {
        l[i - 1] += u' ' + li;
        li.clear();
      }
    }
  }

  QString resultat;
  // Lines emptied above disappear here, with those of one or two characters; the length is
  // measured on the CouperBlancs result, but the line is kept as it was.
  for (const QString &ligne : l)
    if (TraitementChaines::CouperBlancs(ligne).size() > 2) resultat += ligne + CRLF;

  // These headings are removed only when the mention is present. This must precede
  // NettoyerCaracteres, which shrinks double spaces and would stop the second pattern from
  // matching.
  if (resultat.contains(u"© Union européenne")) {
    resultat.remove(u"INFORMATION PERSONNELLE "_qs);
    resultat.remove(u"  Curriculum vitae\r\n"_qs);
  }
  return NettoyerCaracteres(resultat);
}

// Applies the rows in order, each to the result of the previous ones, so their order matters: " |-
// " must come before the lone "|", and "|" before the space rows, which turn "a | b" into "a   b",
// then "a b". Each row makes a single pass, so long runs of spaces shrink without always reaching
// one: five become three, then two.
QString NettoyerCaracteres(const QString &source) {
  static const std::pair<const char16_t *, const char16_t *> table[] = {
      {u" |- ", u"'"},                            // 1
      {u"\u0019 ", u"'"},                         // 2
      {u"\u0013", u"-"},                          // 3
      {u"\u00E2\u20AC\u0153", u""},               // 4
      {u"\u00A7\u00F0", u"-"},                    // 5
      {u"\u00E2\u2020\u2019", u"-"},              // 6
      {u"\u00FC\u00F0", u"-"},                    // 7
      {u"\u00FF\u00FE", u""},                     // 8
      {u"-\u00F0", u"- "},                        // 9
      {u"[\u00F0:\u00F0:\u00F0 \u00F0:", u""},    // 10
      {u"Q\u00F0 \u00F0:", u""},                  // 11
      {u"\u000C\u00F0", u""},                     // 12
      {u"\u0018\u00F0", u""},                     // 13
      {u"\u00AC\u00F0", u""},                     // 14
      {u"1\u00F0", u""},                          // 15
      {u"\u2022\u00F0", u""},                     // 16
      {u"\u00C8\u00F0", u""},                     // 17
      {u"\u00E0\u00F0", u""},                     // 18
      {u"v\u00F0", u""},                          // 19
      {u"\u0178\u00DE", u""},                     // 20
      {u" y\u00F2 ", u"\r\n"},                    // 21
      {u"S\u0001", u"oe"},                        // 22
      {u"\u201E\u00AB", u"-"},                    // 23
      {u"\u00A2'", u""},                          // 24
      {u"\u00EF\u0081\u00B6\u00EF\u20AC", u"-"},  // 25
      {u"\u00EF\u20AC\u00A9", u""},               // 26
      {u"\u00EF\u20AC\u00AA", u""},               // 27
      {u"\u00E9\u00F0", u"-"},                    // 28
      {u"\u00AA\u00F0", u"-"},                    // 29
      {u"\u00B7\u00F0", u""},                     // 30
      {u"*\u00F0", u""},                          // 31
      {u"4\u00F0", u"-"},                         // 32
      {u"O\u00F0", u""},                          // 33
      {u"\u0014", u"-"},                          // 34
      {u"(\u00F0", u""},                          // 35
      {u"\u00BA%", u""},                          // 36
      {u"- \u00F0", u"-"},                        // 37
      {u"\u00D0", u"- "},                         // 38
      {u")\u00F0", u""},                          // 39
      {u"\u00F0:", u""},                          // 40
      {u"|", u" "},                               // 41
      {u"   ", u" "},                             // 42
      {u"  ", u" "},                              // 43
      {u"&&", u"......"},                         // 44
      {u"& &", u"......"},                        // 45
      {u"+\u00F0", u""},                          // 46
  };
  QString t = source;
  for (const auto &[de, vers] : table) t.replace(QString::fromUtf16(de), QString::fromUtf16(vers));
  return t;
}

}  // namespace ModLectureFic
