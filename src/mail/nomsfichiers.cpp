#include "mail/nomsfichiers.h"

#include "common/fichiers.h"

namespace NomsFichiers {

namespace {

// The accented letters kept, lower case then upper case, each list in the same order.
const QString nomsFichiers_accents = QStringLiteral(
    u"áàâäãåçéèêëíìîïñóòôöõúùûüýÿæœ"
    u"ÁÀÂÄÃÅÇÉÈÊËÍÌÎÏÑÓÒÔÖÕÚÙÛÜÝŸÆŒ");
const QString nomsFichiers_signes = QStringLiteral(u"@°._'()]{}- ");

// One pass from the left: every run of `n` blanks becomes one blank (a longer run is read as
// several runs of `n`, the rest left as it is).
QString nomsFichiers_reduire(const QString &t, int n) {
  QString r;
  r.reserve(t.size());
  qsizetype i = 0;
  while (i < t.size()) {
    if (t.at(i) == QLatin1Char(' ')) {
      qsizetype j = i;
      while (j < t.size() && t.at(j) == QLatin1Char(' ')) ++j;
      const qsizetype run = j - i;
      r += QString(run / n + run % n, QLatin1Char(' '));
      i = j;
    } else {
      r += t.at(i++);
    }
  }
  return r;
}

}  // namespace

bool CaractereValide(QChar c) {
  const char16_t u = c.unicode();
  if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) return true;
  return nomsFichiers_signes.contains(c) || nomsFichiers_accents.contains(c);
}

QString FileNValide(const QString &texte) {
  QString r;
  r.reserve(texte.size());
  for (const QChar c : texte)
    if (CaractereValide(c)) r += c;
  return nomsFichiers_reduire(nomsFichiers_reduire(r, 3), 2);
}

QString CheminPropre(const QString &dossier, const QString &nom) {
  return Plateforme::CheminDansDossier(dossier, FileNValide(nom).trimmed());
}

}  // namespace NomsFichiers
