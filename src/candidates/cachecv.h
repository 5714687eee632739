#pragma once
// The cache file of the unfiltered candidate tree of one grouping mode, shared by every user
// and copy of the program on the base: one line per node, in node order, seven fields joined
// by ",": the parent's text, the number of children, the key, the text, the picture, the
// colour (a Windows colour number, 0 for the default) and "1"/"0" for bold. A "," or a line
// break inside a field is escaped with "\" (and "\" itself), so that a label or a job title
// holding one keeps its line; a plain line of an older file reads the same.
#include <QList>
#include <QString>
#include <QStringList>

namespace ArbreCV {

class Arbre;

// <base folder>/PJ/CacheCV- <mode>.txt, or <temporary folder>/CacheCV- <mode>.txt in
// synchronised mode (the local copy of a shared base).
QString CheminCache(int mode);

QString EchapperChamp(const QString &champ);
// The fields of a line: split at every "," not escaped, escapes read.
QStringList ChampsLigne(const QString &ligne);

struct LigneCache {
  QString parent;
  int enfants = 0;
  QString cle, texte;
  int image = 0;
  qint64 couleur = 0;
  bool gras = false;
};

// The text of the file for the nodes of `arbre` (every line ended by CRLF).
QString TexteCache(const Arbre &arbre);
// The lines of a file's content: every piece before the last line end, empty ones skipped;
// a missing field reads as empty, numbers by their leading digits.
QList<LigneCache> LignesCache(const QString &contenu);

// Writes the file when its text is longer than 500 characters, replacing an existing one in
// one step, so that another copy never reads half a file. True when written.
bool EcrireCache(const QString &chemin, const Arbre &arbre, QString *erreur = nullptr);
// The whole content of the file (UTF-8, else Windows-1252); empty when missing.
QString LireCache(const QString &chemin);

}  // namespace ArbreCV
