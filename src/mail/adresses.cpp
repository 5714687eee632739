/*
 * Turns an address list into pairs of display name and mailbox, and checks the shape of a single
 * mailbox. LireAdresses cuts the text with morceaux, glues back the pieces that have no "@", and
 * gives each rebuilt entry to LireAdresse. Reading refuses nothing, so malformed entries come out
 * too and only AdresseValide tells them apart.
 */
#include "mail/adresses.h"

#include <QStringList>

namespace ModEmails {

namespace {

QString sansGuillemets(QString nom) {
  nom = nom.trimmed();
  if (nom.size() >= 2 && nom.startsWith(QLatin1Char('"')) && nom.endsWith(QLatin1Char('"')))
    nom = nom.mid(1, nom.size() - 2).trimmed();
  return nom;
}

// Pieces between separators that stand outside quotes and angle brackets.
QStringList morceaux(const QString &texte) {
  QStringList liste;
  QString courant;
  bool guillemets = false;
  int chevrons = 0;
  for (const QChar c : texte) {
    if (c == QLatin1Char('"'))
      guillemets = !guillemets;
    else if (!guillemets && c == QLatin1Char('<'))
      ++chevrons;
    else if (!guillemets && c == QLatin1Char('>') && chevrons > 0)
      --chevrons;
    if (!guillemets && chevrons == 0 && (c == QLatin1Char(';') || c == QLatin1Char(','))) {
      liste << courant;
      courant.clear();
      continue;
    }
    // Quotes and brackets are kept in the piece, because LireAdresse needs them to tell name from
    // mailbox.
    courant += c;
  }
  liste << courant;
  return liste;
}

}  // namespace

Adresse LireAdresse(const QString &entree) {
  const QString e = entree.trimmed();
  Adresse a;
  const qsizetype ouvrant = e.indexOf(QLatin1Char('<'));
  if (ouvrant < 0) {
    a.adresse = e;
    return a;
  }
  const qsizetype fermant = e.indexOf(QLatin1Char('>'), ouvrant + 1);
  a.nom = sansGuillemets(e.left(ouvrant));
  a.adresse =
      (fermant < 0 ? e.mid(ouvrant + 1) : e.mid(ouvrant + 1, fermant - ouvrant - 1)).trimmed();
  return a;
}

QList<Adresse> LireAdresses(const QString &texte) {
  QList<Adresse> liste;
  QString enAttente;
  for (const QString &m : morceaux(texte)) {
    if (m.trimmed().isEmpty()) continue;
    const QString entree = enAttente.isEmpty() ? m : enAttente + QLatin1Char(' ') + m.trimmed();
    if (!entree.contains(QLatin1Char('@'))) {
      enAttente = entree;
      continue;
    }
    enAttente.clear();
    const Adresse a = LireAdresse(entree);
    // "a@x.fr b@y.fr": a list whose "," became blanks on the way.
    const QStringList mots = a.adresse.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // One word without "@" keeps the entry whole; AdresseValide then refuses it for its blank.
    bool tousAdresses = a.nom.isEmpty() && mots.size() > 1;
    for (const QString &mot : mots)
      if (!mot.contains(QLatin1Char('@'))) tousAdresses = false;
    if (tousAdresses)
      for (const QString &mot : mots) liste << Adresse{QString(), mot};
    else
      liste << a;
  }
  // Pieces still waiting at the end become one last entry: "abc; def" gives the single address
  // "abc def".
  if (!enAttente.trimmed().isEmpty()) liste << LireAdresse(enAttente);
  return liste;
}

bool AdresseValide(const QString &adresse) {
  if (adresse.isEmpty() || adresse.startsWith(QLatin1Char('-'))) return false;
  const qsizetype arobase = adresse.indexOf(QLatin1Char('@'));
  // Covers a missing "@" (-1) and an empty local part (0) in one test.
  if (arobase <= 0 || arobase == adresse.size() - 1) return false;
  if (adresse.indexOf(QLatin1Char('@'), arobase + 1) >= 0) return false;
  for (const QChar c : adresse)
    if (c.isSpace() || c.unicode() < 0x20 || c == QLatin1Char('<') || c == QLatin1Char('>') ||
        c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('"'))
      return false;
  return true;
}

}  // namespace ModEmails
