/*
 * Turns a candidate tree into comma-separated lines, and such lines back into plain records.
 * Writing goes from EcrireCache through TexteCache, whose text fields pass through EchapperChamp
 * so that ChampsLigne can undo the escapes. Reading takes the raw content from LireCache, and
 * LignesCache cuts it into LigneCache records without rebuilding a tree. Nothing is kept between
 * calls.
 */
#include "candidates/cachecv.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "candidates/arbrecv.h"
#include "common/chaines.h"
#include "common/fichiers.h"
#include "common/principale.h"

namespace ArbreCV {

QString CheminCache(int mode) {
  return Systeme::FichierCacheCV(mode, true, principale().ModeSynchro);
}

QString EchapperChamp(const QString &champ) {
  QString r;
  r.reserve(champ.size());
  for (const QChar c : champ) {
    switch (c.unicode()) {
      case '\\':
        r += QStringLiteral("\\\\");
        break;
      case ',':
        r += QStringLiteral("\\,");
        break;
      case '\r':
        r += QStringLiteral("\\r");
        break;
      case '\n':
        r += QStringLiteral("\\n");
        break;
      default:
        r += c;
    }
  }
  return r;
}

QStringList ChampsLigne(const QString &ligne) {
  QStringList champs;
  QString courant;
  for (qsizetype i = 0; i < ligne.size(); ++i) {
    const QChar c = ligne.at(i);
    // A "\" that ends the line has nothing after it to escape, so it is kept as an ordinary
    // character.
    if (c == u'\\' && i + 1 < ligne.size()) {
      const QChar s = ligne.at(i + 1);
      if (s == u'\\' || s == u',') {
        courant += s;
        ++i;
        continue;
      }
      if (s == u'r' || s == u'n') {
        courant += s == u'r' ? u'\r' : u'\n';
        ++i;
        continue;
      }
      courant += c;  // a "\" of an older file, as it was
      continue;
    }
    if (c == u',') {
      champs << courant;
      courant.clear();
      continue;
    }
    courant += c;
  }
  // The last field has no "," after it and is added here: "a," gives two fields, and an empty line
  // gives one empty field.
  champs << courant;
  return champs;
}

QString TexteCache(const Arbre &arbre) {
  QString t;
  for (int i = 1; i <= arbre.nombre(); ++i) {
    const Noeud *n = arbre.parIndex(i);
    // A top-level node has an empty parent text. The default colour, -1, is written as 0.
    const QStringList champs = {n->parent ? EchapperChamp(n->parent->texte) : QString(),
                                QString::number(n->enfants.size()),
                                EchapperChamp(n->cle),
                                EchapperChamp(n->texte),
                                QString::number(n->image),
                                QString::number(n->couleur < 0 ? 0 : n->couleur),
                                n->gras ? QStringLiteral("1") : QStringLiteral("0")};
    t += champs.join(QLatin1Char(','));
    t += QStringLiteral("\r\n");
  }
  return t;
}

QList<LigneCache> LignesCache(const QString &contenu) {
  QList<LigneCache> lignes;
  QStringList morceaux = contenu.split(QStringLiteral("\n"));
  morceaux.removeLast();  // after the last line end: empty, or a line cut short
  for (QString m : morceaux) {
    if (m.endsWith(QLatin1Char('\r'))) m.chop(1);
    if (m.isEmpty()) continue;
    const QStringList f = ChampsLigne(m);
    auto champ = [&](int i) { return i < f.size() ? f.at(i) : QString(); };
    auto nombre = [&](int i) { return qint64(TraitementChaines::NombreEnTete(champ(i))); };
    LigneCache l;
    l.parent = champ(0);
    l.enfants = int(nombre(1));
    l.cle = champ(2);
    l.texte = champ(3);
    l.image = int(nombre(4));
    l.couleur = nombre(5);
    l.gras = champ(6) == QLatin1String("1");
    lignes << l;
  }
  return lignes;
}

bool EcrireCache(const QString &chemin, const Arbre &arbre, QString *erreur) {
  const QString texte = TexteCache(arbre);
  // erreur is left untouched here, unlike after a failed write.
  if (texte.size() <= 500) return false;  // a handful of candidates: not worth a file
  // QSaveFile does not create missing folders, so the folder has to exist before the file is
  // opened.
  QDir().mkpath(QFileInfo(chemin).absolutePath());
  QSaveFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) {
    if (erreur) *erreur = f.errorString();
    return false;
  }
  // The extra line end makes an empty piece, which LignesCache skips.
  f.write((texte + QStringLiteral("\r\n")).toUtf8());
  if (!f.commit()) {
    if (erreur) *erreur = f.errorString();
    return false;
  }
  return true;
}

QString LireCache(const QString &chemin) {
  return Systeme::LireTexte(chemin);
}

}  // namespace ArbreCV
