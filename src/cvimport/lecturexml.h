#pragma once
// Parsing of the XML parts of documents with a bound on the memory of the parsed tree, and
// small helpers on element names.
#include <QByteArray>
#include <QString>
#include <cstring>
#include <pugixml.hpp>

namespace ModLectureFic::Outils {

// Parses `octets` in place into `doc` (whitespace-only text kept). False when the tree would
// need more than Limites::kMemoireXml (a French line names `partie` of document `nom` in the
// error log): the caller then reads nothing of the document. A part damaged further on
// still gives what was parsed before the damage.
bool chargerXml(pugi::xml_document &doc, QByteArray &octets, const QString &nom,
                const QString &partie);

// The name of an element after its namespace prefix ("w:t" gives "t").
inline const char *nomLocal(const pugi::xml_node &n) {
  const char *nom = n.name();
  const char *deuxPoints = std::strchr(nom, ':');
  return deuxPoints ? deuxPoints + 1 : nom;
}

inline bool estNom(const pugi::xml_node &n, const char *nom) {
  return std::strcmp(n.name(), nom) == 0;
}

}  // namespace ModLectureFic::Outils
