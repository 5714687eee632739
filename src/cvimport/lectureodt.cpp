// The OpenDocument text reader (.odt, and .sxw of the older suite): one line per paragraph,
// in the order a CV analysis wants it: page headers first, then the body with its tables
// and its frames after the paragraph that anchors them, then page footers and the notes.
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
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

bool prefixe(const pugi::xml_node &n, const char *p) {
  const size_t k = std::strlen(p);
  return std::strncmp(n.name(), p, k) == 0 && n.name()[k] == ':';
}

// Walks a tree of text without recursion. Each paragraph and heading is one line; a tab or
// a line break inside it starts a new line. Drawings met inside a paragraph (text frames,
// shapes holding text) are read after it; notes are kept apart for the end; comments,
// tracked deletions, alternative texts and index templates are not read.
class ScanOdt {
 public:
  // The notes met are added to `notes` (read afterwards by the caller).
  explicit ScanOdt(std::vector<pugi::xml_node> *notes = nullptr) : m_notes(notes) {}

  QString texte;
  bool depasse = false;

  void parcourir(const pugi::xml_node &racine) {
    enum Genre { Debut, Fin, Differe };
    struct Etape {
      pugi::xml_node noeud;
      Genre genre;
    };
    std::vector<Etape> pile{{racine, Debut}};
    std::vector<std::vector<pugi::xml_node>> differes;  // per open paragraph
    auto empilerEnfants = [&](const pugi::xml_node &n) {
      for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling())
        pile.push_back({c, Debut});
    };
    while (!pile.empty() && !depasse) {
      const Etape e = pile.back();
      pile.pop_back();
      const pugi::xml_node n = e.noeud;
      if (e.genre == Fin) {
        finLigne();
        const std::vector<pugi::xml_node> lus = std::move(differes.back());
        differes.pop_back();
        for (auto d = lus.rbegin(); d != lus.rend(); ++d) pile.push_back({*d, Differe});
        continue;
      }
      if (e.genre == Differe) {
        pile.push_back({n, Debut});
        continue;
      }
      switch (n.type()) {
        case pugi::node_document:
          empilerEnfants(n);
          continue;
        case pugi::node_pcdata:
        case pugi::node_cdata:
          if (!differes.empty()) ajouterBlancsReduits(n.value());
          continue;
        case pugi::node_element:
          break;
        default:
          continue;
      }
      if (aSauter(n)) continue;
      if (estNom(n, "text:note")) {
        if (m_notes) m_notes->push_back(n);
        continue;
      }
      const bool dansParagraphe = !differes.empty();
      if (estNom(n, "text:p") || estNom(n, "text:h")) {
        if (dansParagraphe) {
          // A paragraph inside a paragraph (a caption's frame): read after it.
          differes.back().push_back(n);
          continue;
        }
        finLigne();
        differes.emplace_back();
        pile.push_back({n, Fin});
        empilerEnfants(n);
      } else if (dansParagraphe && (prefixe(n, "draw") || prefixe(n, "dr3d"))) {
        differes.back().push_back(n);
      } else if (estNom(n, "text:s")) {
        ajouter(QString(static_cast<qsizetype>(std::clamp(n.attribute("text:c").as_int(1), 1, 100)),
                        u' '));
      } else if (estNom(n, "text:tab") || estNom(n, "text:tab-stop") ||
                 estNom(n, "text:line-break")) {
        ajouter(CRLF);
      } else {
        empilerEnfants(n);
      }
    }
  }

 private:
  static bool aSauter(const pugi::xml_node &n) {
    static const char *const sautes[] = {"office:annotation",
                                         "office:annotation-end",
                                         "text:tracked-changes",
                                         "text:note-citation",
                                         "svg:title",
                                         "svg:desc",
                                         "office:forms",
                                         "text:sequence-decls",
                                         "text:variable-decls",
                                         "text:user-field-decls",
                                         "office:binary-data",
                                         "office:event-listeners",
                                         "draw:image",
                                         "draw:object",
                                         "draw:object-ole"};
    for (const char *s : sautes)
      if (estNom(n, s)) return true;
    // The templates of a table of contents or an index (only their body is shown).
    const char *nom = n.name();
    const size_t k = std::strlen(nom);
    return prefixe(n, "text") && k > 7 && std::strcmp(nom + k - 7, "-source") == 0;
  }

  // Character data: white space (line ends and tabs of the file included) counts as one
  // blank, none at the start of a line.
  void ajouterBlancsReduits(const char *utf8) {
    const QString brut = QString::fromUtf8(utf8);
    QString t;
    t.reserve(brut.size());
    bool blanc = texte.isEmpty() || texte.endsWith(u' ') || texte.endsWith(u'\n');
    for (const QChar c : brut) {
      if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
        if (!blanc) t += u' ';
        blanc = true;
      } else {
        t += c;
        blanc = false;
      }
    }
    ajouter(t);
  }

  void ajouter(const QString &t) {
    texte += t;
    if (texte.size() > Limites::kLongueurTexte) depasse = true;
  }
  void finLigne() {
    if (!texte.isEmpty() && !texte.endsWith(CRLF)) texte += CRLF;
  }

  std::vector<pugi::xml_node> *m_notes;
};

// A text without the blanks and line ends around it.
QString sansBords(const QString &t) {
  qsizetype debut = 0, fin = t.size();
  auto bord = [](QChar c) { return c == u' ' || c == u'\r' || c == u'\n'; };
  while (debut < fin && bord(t[debut])) ++debut;
  while (fin > debut && bord(t[fin - 1])) --fin;
  return t.mid(debut, fin - debut);
}

// Lines of a part of the page (header or footer) joined.
QString lireZone(const pugi::xml_node &zone, bool &depasse) {
  ScanOdt scan;
  scan.parcourir(zone);
  depasse = depasse || scan.depasse;
  return sansBords(scan.texte);
}

// The first paragraph, heading, table or list of the body, in document order.
pugi::xml_node premierBloc(const pugi::xml_node &corps) {
  for (pugi::xml_node c = corps.first_child(); c; c = c.next_sibling())
    if (estNom(c, "text:p") || estNom(c, "text:h") || estNom(c, "table:table") ||
        estNom(c, "text:list") || estNom(c, "text:section"))
      return c;
  return pugi::xml_node();
}

// The page styles the document uses: the first page's (the one its first block's style
// names, else "Standard", else the first), the one that follows it, then every other that a
// style of the body names.
std::vector<pugi::xml_node> pagesMaitresses(const pugi::xml_node &contenu,
                                            const pugi::xml_node &corps,
                                            const pugi::xml_node &styles) {
  // Master pages and the master page of each style, by name (a crafted file may hold many).
  QHash<QByteArray, pugi::xml_node> pages;
  pugi::xml_node premierePage;
  for (const pugi::xml_node &racine : {styles, contenu})
    for (pugi::xml_node mp = racine.child("office:master-styles").child("style:master-page"); mp;
         mp = mp.next_sibling("style:master-page")) {
      if (!premierePage) premierePage = mp;
      pages.insert(QByteArray(mp.attribute("style:name").value()), mp);
    }
  std::vector<pugi::xml_node> choisies;
  if (!premierePage) return choisies;
  QHash<QByteArray, QByteArray> maitres;
  for (const pugi::xml_node &racine : {contenu, styles})
    for (const char *groupe : {"office:automatic-styles", "office:styles"})
      for (pugi::xml_node s = racine.child(groupe).first_child(); s; s = s.next_sibling())
        if (const pugi::xml_attribute m = s.attribute("style:master-page-name")) {
          const QByteArray nom(s.attribute("style:name").value());
          if (!maitres.contains(nom)) maitres.insert(nom, QByteArray(m.value()));
        }
  QSet<QByteArray> vues;
  auto choisir = [&](const QByteArray &nom) {
    const pugi::xml_node mp = pages.value(nom);
    if (mp && !vues.contains(nom)) {
      vues.insert(nom);
      choisies.push_back(mp);
    }
  };
  QByteArray premiere;
  if (const pugi::xml_node bloc = premierBloc(corps)) {
    pugi::xml_node p = bloc;
    while (p && !estNom(p, "text:p") && !estNom(p, "text:h") && !estNom(p, "table:table")) {
      pugi::xml_node suivant = p.first_child();
      while (suivant && suivant.type() != pugi::node_element) suivant = suivant.next_sibling();
      p = suivant;
    }
    const pugi::xml_node source = p ? p : bloc;
    const QByteArray style(
        source.attribute(estNom(source, "table:table") ? "table:style-name" : "text:style-name")
            .value());
    premiere = maitres.value(style);
  }
  if (!pages.contains(premiere)) premiere = "Standard";
  if (!pages.contains(premiere)) premiere = premierePage.attribute("style:name").value();
  choisir(premiere);
  choisir(QByteArray(pages.value(premiere).attribute("style:next-style-name").value()));
  for (const pugi::xml_node &racine : {contenu, styles})
    for (pugi::xml_node s = racine.child("office:automatic-styles").first_child(); s;
         s = s.next_sibling())
      if (const char *nom = s.attribute("style:master-page-name").value(); *nom)
        choisir(QByteArray(nom));
  return choisies;
}

// The body of the content part: office:text, or the body itself in the older format.
pugi::xml_node corpsDe(const pugi::xml_node &contenu) {
  const pugi::xml_node corps = contenu.child("office:body");
  const pugi::xml_node texte = corps.child("office:text");
  return texte ? texte : corps;
}

// The body's text from its first letter on (what precedes it, a year or a bullet, goes).
QString debutALaLettre(QString t) {
  t = sansBords(t);
  while (!t.isEmpty() && t[0].unicode() < 65) t.remove(0, 1);
  return t;
}

// A line that begins with a lower-case ASCII letter continues the one before: the two are
// joined by a blank. An e-mail or web address standing at the start of its line is a line
// of its own (an identity block lists them under the postal address).
QString joindreSuites(const QString &t) {
  QString r;
  r.reserve(t.size());
  qsizetype debut = 0;
  while (debut <= t.size()) {
    qsizetype fin = t.indexOf(CRLF, debut);
    if (fin < 0) fin = t.size();
    const QStringView ligne = QStringView(t).mid(debut, fin - debut);
    if (debut > 0) {
      const QChar c = ligne.isEmpty() ? QChar() : ligne[0];
      const QStringView mot =
          ligne.left(ligne.indexOf(u' ') < 0 ? ligne.size() : ligne.indexOf(u' '));
      const bool adresse = mot.contains(u'@') || mot.startsWith(u"www.") || mot.startsWith(u"http");
      r += (c >= u'a' && c <= u'z' && !adresse) ? u" "_qs : CRLF;
    }
    r += ligne;
    debut = fin + 2;
  }
  return r;
}

}  // namespace

namespace Outils {

QString texteOdt(const ArchiveZip &archive, Issue &issue) {
  issue = Issue::NonReconnu;
  if (!archive.ouverte()) {
    if (archive.refusee()) issue = Issue::Refuse;
    return QString();
  }
  auto contenu = archive.lire(u"content.xml"_qs);
  if (!contenu) {
    if (archive.refusee()) issue = Issue::Refuse;
    return QString();
  }
  auto styles = archive.lire(u"styles.xml"_qs);
  pugi::xml_document docContenu, docStyles;
  if (archive.refusee() || !chargerXml(docContenu, *contenu, archive.nom(), u"content.xml"_qs) ||
      (styles && !chargerXml(docStyles, *styles, archive.nom(), u"styles.xml"_qs))) {
    issue = Issue::Refuse;
    return QString();
  }
  issue = Issue::Lu;
  const pugi::xml_node racine = docContenu.document_element();
  const pugi::xml_node racineStyles = docStyles.document_element();
  const pugi::xml_node corps = corpsDe(racine);

  bool depasse = false;
  std::vector<pugi::xml_node> aLire;
  ScanOdt scan(&aLire);
  scan.parcourir(corps);
  depasse = scan.depasse;
  // Footnotes, then endnotes; a note met inside a note is read after it.
  QStringList notes, notesFin;
  qsizetype longueur = scan.texte.size();
  for (size_t i = 0; i < aLire.size() && !depasse; ++i) {
    ScanOdt note(&aLire);
    note.parcourir(aLire[i].child("text:note-body"));
    const QString t = sansBords(note.texte);
    longueur += t.size();
    depasse = note.depasse || longueur > Limites::kLongueurTexte;
    const bool fin = std::strcmp(aLire[i].attribute("text:note-class").value(), "endnote") == 0;
    if (!t.isEmpty()) (fin ? notesFin : notes) << t;
  }

  // Headers and footers of the page styles in use, each text once.
  QStringList entetes, pieds;
  QSet<QString> vus;
  auto lire = [&](const pugi::xml_node &mp, const char *zone, QStringList &liste) {
    const pugi::xml_node z = mp.child(zone);
    if (!z || depasse || longueur > Limites::kLongueurTexte) return;
    const QString t = lireZone(z, depasse);
    if (!t.isEmpty() && !vus.contains(t)) {
      vus.insert(t);
      liste << t;
      longueur += t.size();
    }
  };
  for (const pugi::xml_node &mp : pagesMaitresses(racine, corps, racineStyles)) {
    for (const char *zone : {"style:header-first", "style:header", "style:header-left"})
      lire(mp, zone, entetes);
    for (const char *zone : {"style:footer-first", "style:footer", "style:footer-left"})
      lire(mp, zone, pieds);
  }

  QString corpsTexte = debutALaLettre(scan.texte);
  QStringList morceaux = entetes;
  if (!corpsTexte.isEmpty()) morceaux << corpsTexte;
  morceaux += pieds;
  morceaux += notes;
  morceaux += notesFin;
  QString t = morceaux.join(CRLF);
  if (depasse || t.size() > Limites::kLongueurTexte) {
    logTexteTropLong(archive.nom());
    issue = Issue::Refuse;
    return QString();
  }

  // The line repairs of the reader: blanks, bars, empty lines, a line that begins with a
  // lower-case letter or follows a linking word joined to the one before.
  t.replace(QChar(0x00A0), u' ');
  t.replace(u'|', u' ');
  t.replace(u" \r\n"_qs, CRLF);
  t = TraitementChaines::CouperBlancs(t);
  for (int i = 0; i < 5; ++i) t.replace(u"\r\n\r\n"_qs, CRLF);
  if (t.isEmpty()) return QString();
  static const char16_t *const liaisons[] = {u" of", u" in",   u" by", u" the", u" for",
                                             u" de", u" pour", u" du", u" des", u" et"};
  for (const char16_t *l : liaisons)
    t.replace(QString::fromUtf16(l) + CRLF, QString::fromUtf16(l) + u' ');
  return decoderTexte(joindreSuites(t));
}

QString lireOdt(const QString &chemin, Issue &issue) {
  const QString chem = TraitementChaines::CouperBlancs(chemin);
  const QString type = chemin.right(3).toUpper();
  ArchiveZip archive(chem);
  deposerImagesOdt(archive, chem);
  if (type != u"SXW" && type != u"ODT") {
    issue = Issue::NonReconnu;
    return QString();
  }
  return texteOdt(archive, issue);
}

}  // namespace Outils

QString LireODT(const QString &chemin) {
  Issue issue;
  return lireOdt(chemin, issue);
}

}  // namespace ModLectureFic
