// The .docx reader: the text of every part a reader of the page sees, in the order a CV
// analysis wants it: page headers first (the identity often sits there), then the body with
// its tables and text boxes where they stand, then page footers, footnotes and endnotes.
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/chaines.h"
#include "cvimport/lecturedocuments.h"
#include "cvimport/lecturefic.h"
#include "cvimport/lectureoutils.h"
#include "cvimport/lecturexml.h"
#include "cvimport/lecturezip.h"

namespace ModLectureFic {

using namespace Outils;

namespace {

constexpr const char *kEspacesW[] = {"http://schemas.openxmlformats.org/wordprocessingml/2006/main",
                                     "http://purl.oclc.org/ooxml/wordprocessingml/main"};

bool commencePar(const char *s, const char *debut) {
  return std::strncmp(s, debut, std::strlen(debut)) == 0;
}

bool finitPar(const char *s, const char *fin) {
  const size_t n = std::strlen(s), m = std::strlen(fin);
  return n >= m && std::strcmp(s + n - m, fin) == 0;
}

// The prefix the part gives the word-processing namespace ("w" nearly always).
std::string prefixeW(const pugi::xml_node &racine) {
  for (pugi::xml_attribute a = racine.first_attribute(); a; a = a.next_attribute()) {
    const char *nom = a.name();
    for (const char *espace : kEspacesW) {
      if (std::strcmp(a.value(), espace) != 0) continue;
      if (std::strcmp(nom, "xmlns") == 0) return std::string();
      if (commencePar(nom, "xmlns:")) return std::string(nom + 6);
    }
  }
  return "w";
}

// A flag element is on unless its value says otherwise.
bool active(const pugi::xml_node &n) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
    if (finitPar(a.name(), ":val") || std::strcmp(a.name(), "val") == 0)
      return std::strcmp(a.value(), "0") != 0 && std::strcmp(a.value(), "false") != 0 &&
             std::strcmp(a.value(), "off") != 0;
  return true;
}

// A header, footer or note reference found in the body's section properties.
struct Reference {
  bool entete = false;
  int rang = 0;  // first page, then the default one, then even pages
  std::string id;
};

// Walks a part in document order without recursion, the way a scan of the raw XML would:
// every run's text is taken, and a line break separates two runs when a paragraph
// boundary, a tab or tab stop, a break or a further space attribute lies between them.
// Text boxes come after the paragraph that anchors them; the fallback copy of a drawing,
// and deleted or moved-away text, are not read.
class ScanDocx {
 public:
  explicit ScanDocx(std::string prefixe) : m_prefixe(std::move(prefixe)) {}

  QString texte;
  bool depasse = false;   // over the length limit: the walk stopped
  bool sections = false;  // section properties were met
  std::vector<Reference> references;

  void parcourir(const pugi::xml_node &racine) {
    enum Genre : unsigned char { Debut, Fin, Boite };
    struct Etape {
      pugi::xml_node noeud;
      Genre genre;
      bool paragrapheW;  // for Fin: a paragraph of the document, with its text boxes
      bool coupe;        // for Fin: a paragraph or tab whose end breaks the line
    };
    std::vector<Etape> pile{{racine, Debut, false, false}};
    // The text boxes met in each open paragraph, read once the paragraph ends.
    std::vector<std::vector<pugi::xml_node>> boites;
    auto empilerEnfants = [&](const pugi::xml_node &n) {
      for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling())
        pile.push_back({c, Debut, false, false});
    };
    while (!pile.empty() && !depasse) {
      const Etape e = pile.back();
      pile.pop_back();
      const pugi::xml_node n = e.noeud;
      if (e.genre == Fin) {
        if (m_runVu && e.coupe) m_coupure = true;
        if (e.paragrapheW) {
          const std::vector<pugi::xml_node> lues = std::move(boites.back());
          boites.pop_back();
          for (auto b = lues.rbegin(); b != lues.rend(); ++b)
            pile.push_back({*b, Boite, false, false});
        }
        continue;
      }
      if (e.genre == Boite) {
        if (m_runVu) m_coupure = true;
        empilerEnfants(n);
        continue;
      }
      if (n.type() == pugi::node_document) {
        empilerEnfants(n);
        continue;
      }
      if (n.type() != pugi::node_element) continue;
      // The element's name, looked at once: its local part and whether it is of the
      // word-processing namespace.
      const char *nom = n.name();
      const char *deuxPoints = std::strchr(nom, ':');
      const char *local = deuxPoints ? deuxPoints + 1 : nom;
      const bool w = deuxPoints ? (static_cast<size_t>(deuxPoints - nom) == m_prefixe.size() &&
                                   std::memcmp(nom, m_prefixe.data(), m_prefixe.size()) == 0)
                                : m_prefixe.empty();
      if (w && local[0] == 't' && local[1] == '\0' && estRun(n)) {
        prendreRun(n);
        continue;
      }
      if (aSauter(n, local, w)) continue;
      if (w && std::strcmp(local, "txbxContent") == 0 && !boites.empty()) {
        boites.back().push_back(n);
        continue;
      }
      if (w && std::strcmp(local, "sectPr") == 0) noterReferences(n);
      const bool paragraphe = (local[0] == 'p' || local[0] == 'h') && local[1] == '\0';
      const bool tab = std::strncmp(local, "tab", 3) == 0;
      const bool ferme = static_cast<bool>(n.first_child());  // not written self-closed
      if (m_runVu && ((paragraphe && ferme && !n.first_attribute()) || tab ||
                      (w && std::strncmp(local, "br", 2) == 0) ||
                      (w && std::strcmp(local, "cr") == 0) || espaceParticulier(n)))
        m_coupure = true;
      const bool paragrapheW = w && paragraphe && local[0] == 'p';
      if (paragrapheW) boites.emplace_back();
      if (ferme || paragrapheW) pile.push_back({n, Fin, paragrapheW, ferme && (paragraphe || tab)});
      empilerEnfants(n);
    }
  }

 private:
  bool estW(const pugi::xml_node &n, const char *local) const {
    const char *nom = n.name();
    if (m_prefixe.empty()) return std::strcmp(nom, local) == 0;
    return std::strncmp(nom, m_prefixe.c_str(), m_prefixe.size()) == 0 &&
           nom[m_prefixe.size()] == ':' && std::strcmp(nom + m_prefixe.size() + 1, local) == 0;
  }

  // Subtrees that hold no text of the page: the fallback copy of a drawing whose first
  // choice is read, deleted and moved-away text.
  static bool aSauter(const pugi::xml_node &n, const char *local, bool w) {
    if (w && (std::strcmp(local, "del") == 0 || std::strcmp(local, "moveFrom") == 0)) return true;
    if (local[0] != 'F' || std::strcmp(local, "Fallback") != 0) return false;
    const pugi::xml_node parent = n.parent();
    if (std::strcmp(nomLocal(parent), "AlternateContent") != 0) return false;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
      if (std::strcmp(nomLocal(c), "Choice") == 0) return true;
    return false;
  }

  static bool estRun(const pugi::xml_node &n) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
      if (std::strcmp(a.name(), "xml:space") != 0 || std::strcmp(a.value(), "preserve") != 0)
        return false;
    return true;
  }
  static bool espaceParticulier(const pugi::xml_node &n) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
      if (a.name()[0] == 'x' && std::strcmp(a.name(), "xml:space") == 0 &&
          std::strcmp(a.value(), "preserve") != 0)
        return true;
    return false;
  }

  void prendreRun(const pugi::xml_node &n) {
    if (m_runVu && m_coupure) texte += Outils::CRLF;
    const pugi::xml_node premier = n.first_child();
    if (premier && (premier.type() == pugi::node_pcdata || premier.type() == pugi::node_cdata))
      texte += QString::fromUtf8(premier.value());
    m_runVu = true;
    m_coupure = false;
    if (texte.size() > Limites::kLongueurTexte) depasse = true;
  }

  static const char *attribut(const pugi::xml_node &n, const char *local) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
      const char *deuxPoints = std::strchr(a.name(), ':');
      if (std::strcmp(deuxPoints ? deuxPoints + 1 : a.name(), local) == 0) return a.value();
    }
    return "";
  }

  // The headers and footers a section shows: its own, else those of the section before it
  // (type by type); its first-page ones only when it has a title page.
  void noterReferences(const pugi::xml_node &sectPr) {
    sections = true;
    bool premierePage = false;
    for (pugi::xml_node c = sectPr.first_child(); c; c = c.next_sibling()) {
      if (estW(c, "titlePg")) premierePage = active(c);
      const bool entete = estW(c, "headerReference");
      if (!entete && !estW(c, "footerReference")) continue;
      const char *type = attribut(c, "type");
      const int rang = std::strcmp(type, "first") == 0 ? 0 : std::strcmp(type, "even") == 0 ? 2 : 1;
      m_herite[entete ? 0 : 1][rang] = attribut(c, "id");
    }
    for (int zone = 0; zone < 2; ++zone)
      for (int rang = premierePage ? 0 : 1; rang < 3; ++rang)
        if (!m_herite[zone][rang].empty())
          references.push_back({zone == 0, rang, m_herite[zone][rang]});
  }

  std::string m_herite[2][3];  // [header, footer][first, default, even]: identifiers
  std::string m_prefixe;
  bool m_runVu = false;
  bool m_coupure = false;
};

// The path of a part named by a relationship `cible` of the part at `source`.
QString resoudre(const QString &source, const QString &cible) {
  QStringList segments;
  QString chemin = cible;
  if (chemin.startsWith(u'/')) {
    chemin.remove(0, 1);
  } else {
    const qsizetype barre = source.lastIndexOf(u'/');
    if (barre > 0) segments = source.left(barre).split(u'/');
  }
  for (const QString &s : chemin.split(u'/')) {
    if (s == u"..") {
      if (!segments.isEmpty()) segments.removeLast();
    } else if (!s.isEmpty() && s != u".") {
      segments << s;
    }
  }
  return segments.join(u'/');
}

// The relationships of the part at `partie`, in the order of its file.
struct Relation {
  QString id, type, cible;
};
using Relations = std::vector<Relation>;
Relations relations(const ArchiveZip &archive, const QString &partie, bool &refus) {
  Relations r;
  const qsizetype barre = partie.lastIndexOf(u'/');
  const QString nomRels = (barre >= 0 ? partie.left(barre + 1) : QString()) + u"_rels/"_qs +
                          partie.mid(barre + 1) + u".rels"_qs;
  auto octets = archive.lire(nomRels);
  if (!octets) return r;
  pugi::xml_document doc;
  if (!chargerXml(doc, *octets, archive.nom(), nomRels)) {
    refus = true;
    return r;
  }
  for (pugi::xml_node rel = doc.first_child().first_child(); rel; rel = rel.next_sibling()) {
    if (std::strcmp(nomLocal(rel), "Relationship") != 0) continue;
    if (QString::fromUtf8(rel.attribute("TargetMode").value()) == u"External") continue;
    r.push_back({QString::fromUtf8(rel.attribute("Id").value()),
                 QString::fromUtf8(rel.attribute("Type").value()),
                 resoudre(partie, QString::fromUtf8(rel.attribute("Target").value()))});
  }
  return r;
}

// The text of one part, its scanner's references with it; nullopt when refused.
struct TextePartie {
  QString texte;
  std::vector<Reference> references;
  bool sections = false;
  bool depasse = false;
};
std::optional<TextePartie> lirePartie(const ArchiveZip &archive, const QString &partie) {
  TextePartie r;
  auto octets = archive.lire(partie);
  if (!octets) {
    if (archive.refusee()) return std::nullopt;
    return r;
  }
  pugi::xml_document doc;
  // A damaged part still gives what was parsed before the damage.
  if (!chargerXml(doc, *octets, archive.nom(), partie)) return std::nullopt;
  ScanDocx scan(prefixeW(doc.document_element()));
  scan.parcourir(doc);
  r.texte = std::move(scan.texte);
  r.references = std::move(scan.references);
  r.sections = scan.sections;
  r.depasse = scan.depasse;
  return r;
}

// Whether the document shows its even-page headers (its settings, the first part of that
// kind, ask for them).
bool entetesPairs(const ArchiveZip &archive, const Relations &rels) {
  const auto settings = std::find_if(rels.begin(), rels.end(), [](const Relation &rel) {
    return rel.type.endsWith(u"/settings"_qs);
  });
  if (settings == rels.end()) return false;
  auto octets = archive.lire(settings->cible);
  pugi::xml_document doc;
  if (!octets || !chargerXml(doc, *octets, archive.nom(), settings->cible)) return false;
  for (pugi::xml_node c = doc.document_element().first_child(); c; c = c.next_sibling())
    if (std::strcmp(nomLocal(c), "evenAndOddHeaders") == 0) return active(c);
  return false;
}

// The main part: word/document.xml, else the one the package's relationships name.
QString partiePrincipale(const ArchiveZip &archive, bool &refus) {
  if (archive.contient(u"word/document.xml"_qs)) return u"word/document.xml"_qs;
  const auto rels = relations(archive, QString(), refus);
  for (const Relation &r : rels)
    if (r.type.endsWith(u"/officeDocument"_qs) && archive.contient(r.cible)) return r.cible;
  return QString();
}

}  // namespace

namespace Outils {

QString texteDocx(const ArchiveZip &archive, Issue &issue) {
  issue = Issue::NonReconnu;
  if (!archive.ouverte()) {
    if (archive.refusee()) issue = Issue::Refuse;
    return QString();
  }
  bool refus = false;
  const QString principale = partiePrincipale(archive, refus);
  if (principale.isEmpty()) {
    if (refus || archive.refusee()) issue = Issue::Refuse;
    return QString();
  }
  auto corps = lirePartie(archive, principale);
  const auto rels = relations(archive, principale, refus);
  if (!corps || refus) {
    issue = Issue::Refuse;
    return QString();
  }

  // Headers and footers in the order the sections name them (first page, default, even
  // pages), each part once; without section properties, in the relationships' order.
  // The settings are read only when a section names even-page headers or footers.
  const bool pairesImpaires = std::any_of(corps->references.begin(), corps->references.end(),
                                          [](const Reference &r) { return r.rang == 2; }) &&
                              entetesPairs(archive, rels);
  std::vector<Reference> refs;
  for (const Reference &r : corps->references)
    if (r.rang != 2 || pairesImpaires) refs.push_back(r);
  std::stable_sort(refs.begin(), refs.end(),
                   [](const Reference &a, const Reference &b) { return a.rang < b.rang; });
  // Lists of parts, each part once (sets keep a crafted list of references linear).
  struct Parties {
    QStringList liste;
    QSet<QString> vues;
    void ajouter(const QString &p) {
      if (!vues.contains(p)) {
        vues.insert(p);
        liste << p;
      }
    }
  } entetes, pieds, notes, notesFin;
  QHash<QString, const Relation *> parId;
  for (const Relation &rel : rels) parId.insert(rel.id, &rel);
  for (const Reference &r : refs)
    if (const Relation *rel = parId.value(QString::fromStdString(r.id)))
      (r.entete ? entetes : pieds).ajouter(rel->cible);
  for (const Relation &rel : rels) {
    if (!corps->sections && rel.type.endsWith(u"/header"_qs)) entetes.ajouter(rel.cible);
    if (!corps->sections && rel.type.endsWith(u"/footer"_qs)) pieds.ajouter(rel.cible);
    if (rel.type.endsWith(u"/footnotes"_qs)) notes.ajouter(rel.cible);
    if (rel.type.endsWith(u"/endnotes"_qs)) notesFin.ajouter(rel.cible);
  }

  QStringList morceaux;
  QSet<QString> textesVus;
  qsizetype longueur = corps->texte.size();
  bool depasse = corps->depasse;
  // False when a part is refused by a limit.
  auto ajouter = [&](const Parties &parties) {
    for (const QString &p : parties.liste) {
      if (depasse || longueur > Limites::kLongueurTexte) return true;
      const auto t = lirePartie(archive, p);
      if (!t) return false;
      depasse = t->depasse;
      // A header repeated for the first page gives its text once.
      if (!t->texte.isEmpty() && !textesVus.contains(t->texte)) {
        textesVus.insert(t->texte);
        morceaux << t->texte;
        longueur += t->texte.size();
      }
    }
    return true;
  };
  bool lu = ajouter(entetes);
  if (!corps->texte.isEmpty()) morceaux << corps->texte;
  lu = lu && ajouter(pieds) && ajouter(notes) && ajouter(notesFin);
  if (!lu) {
    issue = Issue::Refuse;
    return QString();
  }
  if (depasse || longueur > Limites::kLongueurTexte) {
    logTexteTropLong(archive.nom());
    issue = Issue::Refuse;
    return QString();
  }
  issue = Issue::Lu;

  QString t = morceaux.join(CRLF);
  for (int i = 0; i < 5; ++i) t.replace(u"\r\n\r\n"_qs, CRLF);
  t = decoderTexte(t);
  t.replace(QChar(0x00A0), u' ');
  t = TraitementChaines::CouperBlancs(t);
  t.replace(u"  "_qs, u" "_qs);
  if (t.startsWith(CRLF)) t.remove(0, 2);
  t.replace(u"\u00E2\u20AC\u00A9"_qs, u" "_qs);
  t.replace(u"&apos;"_qs, u"'"_qs);
  return t;
}

QString lireDocx(const QString &chemin, Issue &issue) {
  issue = Issue::NonReconnu;
  const QFileInfo info(chemin);
  if (!info.isFile() || info.size() < 3000) return QString();
  ArchiveZip archive(chemin);
  if (!archive.ouverte()) {
    if (archive.refusee()) issue = Issue::Refuse;
    return QString();
  }
  // Pictures are left for the candidate's photo; they belong to the last .docx read.
  deposerImagesDocx(archive, chemin);
  return texteDocx(archive, issue);
}

}  // namespace Outils

QString LireDocx(const QString &chemin) {
  Issue issue;
  return lireDocx(chemin, issue);
}

}  // namespace ModLectureFic
