// PDF reader: the text comes from poppler in this process, in the "smart" (reading order)
// or "raw" (original layout) mode; then the repairs of what PDF extraction breaks.
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QWidget>
#include <climits>
#include <cmath>
#include <memory>
#include <mutex>

#include "common/chaines.h"
#include "common/principale.h"
#include "cvimport/lecturedocuments.h"
#include "cvimport/lecturefic.h"
#include "cvimport/lectureoutils.h"

namespace ModLectureFic {

using namespace Outils;

namespace {

const QString kOu = u"ModeLectureFic"_qs;

// Rounds to the nearest integer, a half going to the even neighbour.
long long arrondiPair(double x) {
  return static_cast<long long>(std::nearbyint(x));
}

// The number a word begins with: its leading digits, 0 when it begins with none.
long long nombreDebut(const QString &mot) {
  long long n = 0;
  for (const QChar c : mot) {
    if (!c.isDigit() || c.unicode() > u'9') break;
    n = std::min<long long>(n * 10 + (c.unicode() - u'0'), 1000000000000LL);
  }
  return n;
}

bool modeBrut() {
  // The CV editing window's choice while it is shown (its property "AnalMode").
  if (QWidget *fenetre = feuilleVisible(u"FormModifCV"_qs))
    return fenetre->property("AnalMode").toInt() != 0;
  return principale().AnalModePDF != 0;
}

void silencePoppler() {
  static std::once_flag silence;
  std::call_once(silence, [] {
    // Damaged files make poppler talk on stderr; the reader reports nothing.
    poppler::set_debug_error_function([](const std::string &, void *) {}, nullptr);
  });
}

// Lines of the document as poppler lays them out, pages one after the other, up to the
// limits of pages and of text (`nom` names the document in the log).
QStringList lignesDocument(poppler::document *doc, bool brut, const QString &nom) {
  QStringList lignes;
  if (!doc || doc->is_locked()) return lignes;
  const auto mise =
      brut ? poppler::page::physical_layout : poppler::page::non_raw_non_physical_layout;
  const int pages = doc->pages();
  if (pages > Limites::kPagesPdf)
    logErreur(kProcLecture, 0,
              u"Document "_qs + nom + u" : "_qs + QString::number(pages) +
                  u" pages, seules les "_qs + QString::number(Limites::kPagesPdf) +
                  u" premières sont lues"_qs);
  qsizetype longueur = 0;
  for (int i = 0; i < std::min(pages, Limites::kPagesPdf); ++i) {
    std::unique_ptr<poppler::page> page(doc->create_page(i));
    if (!page) continue;
    const poppler::byte_array utf8 = page->text(poppler::rectf(), mise).to_utf8();
    const QString texte = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    longueur += texte.size();
    if (longueur > Limites::kLongueurTexte) {
      logRefus(nom, u"plus de "_qs + QString::number(Limites::kLongueurTexte) +
                        u" caractères de texte"_qs);
      return QStringList();
    }
    QString ligne;
    for (qsizetype k = 0; k < texte.size(); ++k) {
      const QChar c = texte[k];
      if (c == u'\r' || c == u'\n') {
        lignes << ligne;
        ligne.clear();
        if (c == u'\r' && k + 1 < texte.size() && texte[k + 1] == u'\n') ++k;
      } else if (c != u'\f') {
        ligne += c;
      }
    }
    if (!ligne.isEmpty()) lignes << ligne;
  }
  return lignes;
}

QStringList lignesPoppler(const QString &chemin, bool brut) {
  silencePoppler();
  std::unique_ptr<poppler::document> doc(
      poppler::document::load_from_file(QFile::encodeName(chemin).toStdString()));
  return lignesDocument(doc.get(), brut, QFileInfo(chemin).fileName());
}

bool ouvreDate(const QStringList &mots, qsizetype i) {
  if (i <= 20) return false;
  const qsizetype n = mots.size();
  auto num = [&](qsizetype j) { return nombreDebut(mots[j]); };
  static const QString mois =
      u"janvier février mars avril juin juillet août septembre octobre novembre décembre"_qs;
  if (i + 1 < n && mois.contains(mots[i].toLower()) && num(i + 1) > 1980 && num(i - 1) < 1980 &&
      num(i - 2) < 1980)
    return true;
  if (i + 1 < n && num(i) > 1980 && num(i + 1) > 1980) return true;
  if (i + 2 < n && num(i) > 1980 && num(i + 2) > 1980 && mots[i + 1].size() == 1) return true;
  return false;
}

}  // namespace

QStringList Outils::lignesPdf(const QByteArray &octets, bool brut) {
  silencePoppler();
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_raw_data(
      octets.constData(), static_cast<int>(std::min<qsizetype>(octets.size(), INT_MAX))));
  return lignesDocument(doc.get(), brut, u"(mémoire)"_qs);
}

QString LecturePDF(const QString &chemin) {
  logDebug(kOu, u"LecturePDF"_qs, u"Start"_qs);
  logDebug(kOu, u"LecturePDF fichier origine"_qs, chemin);
  const bool brut = modeBrut();
  logDebug(kOu, u"LecturePDF mode"_qs, brut ? u"original"_qs : u"smart"_qs);
  const QString t = ReparerTextePDF(lignesPoppler(chemin, brut));
  logDebug(kOu, u"LecturePDF"_qs, u"End"_qs);
  return t;
}

QString ReparerTextePDF(const QStringList &brutes) {
  // Lines: doubled lines kept once, letter-spaced lines counted.
  QString t;
  int espacees = 0;
  for (const QString &brute : brutes) {
    if (brute.size() <= 1) continue;
    QString l = TraitementChaines::CouperBlancs(brute);
    if (l.size() > 10) {
      const qsizetype n = arrondiPair((l.size() - 1) / 2.0);
      if (l.left(n) == l.right(n)) l = l.left(n);
    }
    t += l + CRLF;
    if (l.size() > 10 && l[0] != u' ' && l[2] != u' ' && l[4] != u' ' && l[1] == u' ' &&
        l[3] == u' ')
      ++espacees;
  }

  if (espacees > 10) {
    t.replace(u"  "_qs, u"$"_qs);
    t.remove(u' ');
    t.replace(u'$', u' ');
  }

  static const std::pair<const char16_t *, const char16_t *> reparations[] = {
      {u"\r\ne", u"e"},    {u" \u00B4 e", u"é"}, {u" ` e", u"è"},
      {u" \u00B4e", u"é"}, {u"`e", u"è"},        {u"\u00B4e", u"é"},
      {u"\u00B4a", u"à"},  {u"\u02C6o", u"ô"},   {u"\u00B4 e", u"é"},
      {u"\u02C6a", u"â"},  {u"`a", u"à"},        {u"\u00D8", u"é"},
      {u" { ", u" - "},    {u"\u0015", u""},     {u"Cvtheque Regionsjob", u""},
  };
  for (const auto &[de, vers] : reparations)
    t.replace(QString::fromUtf16(de), QString::fromUtf16(vers));

  // Words glued by a lost space.
  {
    QString r;
    r.reserve(t.size() + t.size() / 20);
    for (qsizetype i = 0; i < t.size(); ++i) {
      r += t[i];
      if (t[i] >= u'a' && t[i] <= u'z' && i + 1 < t.size() && t[i + 1] >= u'A' && t[i + 1] <= u'Z')
        r += u' ';
    }
    t = r;
    t.replace(u"  "_qs, u" "_qs);
    t.replace(u"  "_qs, u" "_qs);
  }

  if (t.size() > 1000) {
    const QStringList lignes = t.split(CRLF);
    const long long densite = 1000LL * (lignes.size() - 1) / t.size();
    if (densite > 100) {
      t.remove(u" \r\n"_qs);
      t.replace(u"  "_qs, CRLF);
    } else {
      if (densite <= 15) {
        t.replace(u"\r\n  \r\n"_qs, CRLF);
        t.replace(u"\r\n\r\n"_qs, CRLF);
      } else {
        QString r = lignes[0];
        QString precedente = lignes[0];
        for (qsizetype i = 1; i < lignes.size(); ++i) {
          const QString li = TraitementChaines::CouperBlancs(lignes[i]);
          const bool minuscule = !li.isEmpty() && li[0] >= u'a' && li[0] <= u'z';
          bool joindre = false;
          if (i > 6) {
            joindre = (precedente.size() > 2 && li.size() > 2 && minuscule) ||
                      li.startsWith(u':') || li.startsWith(u',');
            for (const char16_t *fin : {u" et", u" de", u" que", u" le", u" du", u" au"})
              joindre = joindre || precedente.endsWith(QString::fromUtf16(fin));
          }
          r += (joindre ? u" "_qs : CRLF) + li;
          precedente = li;
        }
        t = r;
      }
      // Dates run into the text start a new line.
      const QStringList mots = t.split(u' ');
      QString r;
      for (qsizetype i = 0; i < mots.size(); ++i)
        r += (ouvreDate(mots, i) ? CRLF + nomPropre(mots[i]) : mots[i]) + u' ';
      t = r;
    }
  }

  if (t.size() < 100) {
    t = LireImage(QString());
  } else {
    // Text laid out one character per line.
    int retours = 0;
    const double milieu = t.size() / 2.0;
    for (int k = 0; k <= 40; ++k) {
      const long long pos = arrondiPair(milieu + k);  // 1-based
      if (pos >= 1 && pos <= t.size() && t[pos - 1] == u'\r') ++retours;
    }
    if (retours >= 10) {
      t.replace(u"\r\n\r\n"_qs, u" "_qs);
      t.remove(CRLF);
      for (char16_t c = 48; c <= 90; ++c) t.replace(QString(u' ') + QChar(c), CRLF + QChar(c));
    }
  }
  return t;
}

}  // namespace ModLectureFic
