// RTF reader: a fixed series of text replacements over the file's characters, then a cut
// into pieces at every "\f" and a filter of pieces and lines. It keeps no RTF grammar.
#include <QStringList>
#include <stdexcept>

#include "common/chaines.h"
#include "cvimport/lecturefic.h"
#include "cvimport/lectureoutils.h"

namespace ModLectureFic {

using namespace Outils;

QString LireRTF(const QString &chemin) {
  const auto lu = lireFichierBinaire(chemin);
  if (!lu) throw std::runtime_error("fichier RTF illisible");
  QString c = *lu;

  qsizetype p = c.indexOf(u"{\\info");
  if (p >= 0) c = c.mid(p);
  p = c.indexOf(u"TitreSection");
  if (p >= 0) c = c.mid(p);

  static const std::pair<const char16_t *, const char16_t *> table[] = {
      {u"\\'a5", u""},       {u"\\'c9", u"E"},    {u"\\'b4", u"'"}, {u"\\'f3", u"o"},
      {u"\\'ba", u"\u00B0"}, {u"\\'e9", u"é"},    {u"\\'f4", u"ô"}, {u"\\'e8", u"è"},
      {u"\\'e1", u"à"},      {u"\\'e0", u"à"},    {u"\\'e7", u"ç"}, {u"\\'e", u"e"},
      {u"\\'8d", u"ç"},      {u"\\'8e", u"é"},    {u"\\'83", u"é"}, {u"\\loch", u""},
      {u"\\cell", u" "},     {u"HYPERLINK", u""}, {u"\\~", u" "},   {u"\\f2 ", u"\\f"},
      {u"\\insr", u"\\f"},   {u"}{", u"\\f"},
  };
  for (const auto &[de, vers] : table) c.replace(QString::fromUtf16(de), QString::fromUtf16(vers));

  const QStringList pieces = c.split(u"\\f"_qs);
  QString sortie, memoire;
  for (qsizetype i = 10; i <= pieces.size() - 6; ++i) {
    QString s = pieces[i];
    if (s.contains(u"\\lin") || s.contains(u"\\par")) sortie += CRLF;
    s.replace(u"\\par"_qs, CRLF);
    s.replace(u"\\line"_qs, CRLF);
    if (s.size() < 7 && (!s.contains(u' ') || (!s.contains(u'}') && !s.contains(u'\\')))) {
      s = u" "_qs;
    } else {
      p = s.indexOf(u'}');
      if (p >= 0) s = s.left(p);
      p = s.indexOf(u' ');
      if (p >= 0) s = s.mid(p + 1);
      if (s.contains(u"\\tr") || s.contains(u"\\plain") || s.contains(u"\\lt")) s.clear();
    }
    s.replace(u"\\tab"_qs, u" "_qs);
    s.replace(u"\\endash"_qs, u" "_qs);
    s.replace(u"\\dash"_qs, u" "_qs);
    s.replace(u"\\rquote"_qs, u"'"_qs);
    s.replace(u" \\'b7"_qs, u" - "_qs);
    s.replace(u"\\\r\n"_qs, CRLF);
    s.replace(u"\t"_qs, CRLF);
    if (s.size() > 3) {
      if (s.startsWith(u' ')) s.remove(0, 1);
      if (s.startsWith(u'{')) s = CRLF + s.mid(1) + CRLF;
      if (s.contains(u"fF")) s.clear();
      if (!s.contains(u'\\') && !s.contains(u"mailto") && !s.contains(u'{') && s != memoire) {
        sortie += s;
        memoire = s;
      }
    }
  }

  // An empty output has no lines at all.
  QString resultat;
  if (sortie.isEmpty()) return resultat;
  for (const QString &ligne : sortie.split(CRLF))
    if (ligne.size() < 20 || TraitementChaines::CouperBlancs(ligne).contains(u' '))
      resultat += ligne + CRLF;
  return resultat;
}

}  // namespace ModLectureFic
