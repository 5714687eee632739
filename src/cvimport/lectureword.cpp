// Word documents: the raw text comes from the word processor when it can be driven, else
// from the file's own bytes; then one text-recovery filter built for the bytes of a Word
// 97-2003 document (NUL runs cut pieces, pieces kept by a letter score, codes dropped).
#include <QFileInfo>
#include <QStringList>

#include "common/chaines.h"
#include "common/principale.h"
#include "cvimport/lecturefic.h"
#include "cvimport/lectureoutils.h"

namespace ModLectureFic {

using namespace Outils;

namespace {

double score(const QString &piece) {
  static const QString voyelles = u"aeéiouy012AEIOU"_qs;
  static const QString mauvais = u"\\\u0012\u0010¿¡"_qs;
  double s = 0;
  const qsizetype n = std::min<qsizetype>(piece.size(), 100);
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = piece[i];
    if (voyelles.contains(c))
      s += 1;
    else if (c == u' ')
      s += 0.25;
    else if (mauvais.contains(c))
      s -= 2;
  }
  if (piece.contains(u'=')) s -= 2;
  return s;
}

// Drops the word at `mot` and the characters after it up to 13 in all, when it stands
// within the first 99 characters (but not at the very start).
void couperApres(QString &piece, const QString &mot) {
  const qsizetype p = piece.indexOf(mot);
  if (p > 0 && p + 1 < 100) piece = piece.mid(p + 13);
}

}  // namespace

QString LireDocWord(const QString &chemin) {
  QString brut;
  SourceWord source = SourceWord::Octets;
  if (principale().vIsWordInstalled != 0) {
    brut = LireDocParWord(chemin);
    if (!brut.isEmpty()) source = SourceWord::TraitementDeTexte;
  }
  // Without the word processor (or when it gave nothing for a .doc), the document's own
  // structure, else the file's own bytes. Read byte by byte, a character of 16-bit text
  // outside Latin-1 gives two ("–" a field mark and a blank, "œ" an "S") and a document
  // opening on "<" loses every line: its pieces say how its characters are written.
  if (principale().vIsWordInstalled == 0 ||
      (brut.isEmpty() && chemin.right(4).toUpper() == u".DOC")) {
    if (const auto texte = TexteDocWord97(chemin); texte && !texte->trimmed().isEmpty()) {
      brut = *texte;
      source = SourceWord::Structure;
    } else {
      brut = lireFichierBinaire(chemin).value_or(QString());
    }
  }
  const QFileInfo info(chemin);
  return FiltrerTexteWord(brut, info.exists() ? info.size() : -1, source);
}

QString FiltrerTexteWord(const QString &brut, qint64 tailleFichier, SourceWord source) {
  const bool octets = source == SourceWord::Octets;
  QString t = brut;
  if (octets) {
    // NUL runs cut the bytes into pieces; lone NULs (16-bit text) go.
    t.remove(QChar(0x00FF));
    t.replace(QChar(0x0000), u'§');
    for (int passe = 0; passe < 4; ++passe) {
      t.replace(QString(50, u'§'), u"§§"_qs);
      t.replace(QString(10, u'§'), u"§§"_qs);
      t.replace(u"§§§§"_qs, u"§§"_qs);
      t.replace(u"§§§"_qs, u"§§"_qs);
    }
    t.replace(u"§§"_qs, u"#"_qs);
    t.remove(u'§');

    t.remove(QChar(0x00FF));
    t.remove(QChar(0x00F0));
  }
  t.replace(QChar(0x00A0), u' ');
  if (octets) t.remove(QChar(0x00C0));
  t.remove(QChar(0x000A));
  t.replace(QChar(0x0014), u' ');
  t.replace(u"\r"_qs, CRLF);
  t.replace(QChar(0x000B), CRLF);
  t.replace(QChar(0x0008), u' ');
  t.replace(QChar(0x0013), CRLF);
  t.replace(QChar(0x0015), CRLF);
  t.replace(QString(8, u' '), CRLF);
  t.replace(QChar(0x0009), CRLF);
  t.replace(QChar(0x0007), CRLF);
  t.replace(u"\r\n\r\n"_qs, CRLF);
  t.replace(u"\r\n\r\n"_qs, CRLF);

  // Pieces kept by their letter score. The word processor's text is one piece ("#" and "§"
  // are signs of its text, not piece breaks), kept when it reads as text.
  const QStringList pieces = octets ? t.split(u'#') : QStringList{t};
  QString sortie;
  qsizetype limite = 30;
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    if (pieces[i].size() > limite) {
      QString piece = TraitementChaines::CouperBlancs(pieces[i]);
      if (octets) {
        if (piece.contains(u"\r\nUnknown") || piece.contains(u"HD:Éléments")) piece.clear();
        couperApres(piece, u"MERGEFORMAT"_qs);
        couperApres(piece, u"EMBED"_qs);
      }
      while (piece.startsWith(CRLF)) piece = TraitementChaines::CouperBlancs(piece.mid(2));
      const double s = score(piece);
      const bool propre = !piece.left(70).contains(u'<') && !piece.left(20).contains(u'¥') &&
                          !piece.left(20).contains(QChar(0x0016)) &&
                          !piece.left(70).contains(u"schema") && !piece.left(70).contains(u".xml");
      // The text of the document's own pieces is kept whole: the score tells text from
      // binary bytes.
      if (source == SourceWord::Structure || s > 30 || (s > 15 && propre)) {
        sortie += piece + CRLF;
        limite = 140;
      }
    }
    if (i > 1300 && sortie.size() > 1000) break;
  }

  // Lines: addresses kept alone, codes dropped.
  QString lignes;
  static const QString rejetes[] = {u"MERGEFORMA"_qs, u"INCLUDEP"_qs,   u"\u0016"_qs,
                                    u"›"_qs,          u"CreateDate"_qs, u"\u0018"_qs,
                                    u"¥"_qs,          u"\\"_qs,         u"\u000F"_qs};
  // An empty output has no lines at all.
  const QStringList lignesSortie = sortie.isEmpty() ? QStringList() : sortie.split(CRLF);
  for (QString ligne : lignesSortie) {
    // A hyperlink's field code: the document's own pieces come without them, and a line
    // that writes "mailto:" ("De : X [mailto:x@y.fr]") is kept as it is.
    if (source != SourceWord::Structure && ligne.contains(u"mailto:")) {
      ligne = ligne.mid(ligne.indexOf(u':') + 1);
      const qsizetype q = ligne.indexOf(u'"');
      if (q >= 0) ligne = ligne.left(q);
    }
    if (ligne.startsWith(u'(') && !ligne.contains(u')')) ligne = u"\u2022 "_qs + ligne.mid(1);
    bool garde = true;
    // Field codes and binary traces are a matter of the bytes; in the word processor's
    // text a "›" bullet or a "\" is part of a line.
    if (octets)
      for (const QString &r : rejetes)
        if (ligne.contains(r)) {
          garde = false;
          break;
        }
    if (garde) lignes += ligne + CRLF;
  }

  // The last repairs, in this order. Field words and the letters of Macintosh files read as
  // Windows-1252 (é, ô, û, É, î and the right quote) are a matter of the bytes only. Capital
  // letters keep their accents.
  struct Finale {
    const char16_t *de, *vers;
    bool octetsSeulement;
  };
  static const Finale finales[] = {
      {u"HYPERLINK", u"", true}, {u"mailto:", u"", true},
      {u"EMBED", u"", true},     {u"INCLUDEPICTURE", u"", true},
      {u"Ž", u"é", true},        {u"   (", u"    ", false},
      {u"Ï%", u"", true},        {u"- ", u" - ", false},
      {u"™", u"ô", true},        {u"ž", u"û", true},
      {u"ƒ", u"É", true},        {u"”", u"î", true},
      {u"Õ", u"'", true},        {u"\u000C", u"", false},
      {u"\u0001", u"", false},   {u"\u0002", u"", false},
      {u"\u0003", u"", false},   {u"\u0004", u"", false},
  };
  for (const Finale &f : finales)
    if (octets || !f.octetsSeulement)
      lignes.replace(QString::fromUtf16(f.de), QString::fromUtf16(f.vers));

  // A large document that gave almost no text: its text would be that of its first
  // picture, and pictures give none; no conversion is run for it.
  if (lignes.size() < 120 && tailleFichier > 200000) lignes = LireImage(QString());

  return TraitementChaines::CouperBlancs(lignes);
}

}  // namespace ModLectureFic
