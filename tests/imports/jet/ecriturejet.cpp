/*
 * Builds a Jet 4 base as a list of 4096-byte pages in memory, then writes them in one go. Ecrire
 * checks the tables, reserves the header, usage map, catalog and definition pages, then packs the
 * rows into data pages, with long memos going to long-value pages. The catalog rows, the usage
 * maps and the definitions come last, because they need the page numbers, layouts and map pointers
 * found on the way. Pages refer to each other by index, so none may be inserted or moved once its
 * number is in use.
 */
#include "ecriturejet.h"

#include <QFile>
#include <QSaveFile>
#include <cstring>

namespace Jet {

namespace {

constexpr int kPage = 4096;
constexpr int kEnteteDonnees = 14;  // data page header, before the row offsets
constexpr int kMemoEnLigne = 1024;  // bytes of memo kept inside the row
// With its 4-byte pointer a piece takes 4004 bytes, which fits a page beside the 14-byte header
// and a 2-byte offset. The value must stay even, so that a cut never splits a two-byte character.
constexpr int kMorceauLval = 4000;  // bytes of memo per long-value row

// Low byte first, keeping the low 16 bits: 0x409 gives 09 04 and -1 gives ff ff. Both bytes must
// already exist in `b`.
void ecrire16(QByteArray &b, int pos, int v) {
  b[pos] = char(v & 0xff);
  b[pos + 1] = char((v >> 8) & 0xff);
}

void ecrire32(QByteArray &b, int pos, quint32 v) {
  for (int i = 0; i < 4; ++i) b[pos + i] = char((v >> (8 * i)) & 0xff);
}

QByteArray octets16(int v) {
  QByteArray b(2, 0);
  ecrire16(b, 0, v);
  return b;
}

QByteArray octets32(quint32 v) {
  QByteArray b(4, 0);
  ecrire32(b, 0, v);
  return b;
}

// Two bytes per QChar, low byte first: "é" gives e9 00. A character outside the basic plane is two
// QChars and takes four bytes.
QByteArray ucs2(const QString &t) {
  QByteArray b;
  b.reserve(t.size() * 2);
  for (QChar c : t) {
    b.append(char(c.unicode() & 0xff));
    b.append(char(c.unicode() >> 8));
  }
  return b;
}

// RC4 keystream xor, as the database page's header is stored.
void rc4(const QByteArray &cle, char *donnees, int n) {
  // Being an xor with a stream that depends on the key alone, the same call also decodes. The key
  // must not be empty.
  unsigned char s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
  int j = 0;
  for (int i = 0; i < 256; ++i) {
    j = (j + s[i] + static_cast<unsigned char>(cle[i % cle.size()])) & 0xff;
    std::swap(s[i], s[j]);
  }
  int x = 0, y = 0;
  for (int k = 0; k < n; ++k) {
    x = (x + 1) & 0xff;
    y = (y + s[x]) & 0xff;
    std::swap(s[x], s[y]);
    donnees[k] = char(static_cast<unsigned char>(donnees[k]) ^ s[(s[x] + s[y]) & 0xff]);
  }
}

bool estFixe(Type t) {
  return t != Type::Texte && t != Type::Memo;
}

int tailleFixe(Type t) {
  switch (t) {
    case Type::Octet:
      return 1;
    case Type::Entier:
      return 2;
    case Type::Long:
      return 4;
    case Type::Reel:
    case Type::Date:
      return 8;
    default:
      return 0;
  }
}

// Pages of the file, added in order; a page's number is its index.
struct Fichier {
  QList<QByteArray> pages;

  // Adding to the list may move its elements, so a reference to a page must not be kept across
  // this call; hold the number and index again.
  int nouvellePage() {
    pages << QByteArray(kPage, 0);
    return int(pages.size()) - 1;
  }
};

// A data (or long-value) page being filled from its end.
struct PageLignes {
  int numero = -1;
  int lignes = 0;
  int finLibre = kPage;

  // The offset table grows up from the header while rows grow down from the end, and the two must
  // not cross. The new row's own offset is counted: an empty page takes at most 4096 - 16 = 4080
  // bytes.
  bool tient(int taille) const { return kEnteteDonnees + 2 * (lignes + 1) <= finLibre - taille; }
};

void debuterPage(Fichier &f, PageLignes &p, quint32 tdef, bool lval) {
  p.numero = f.nouvellePage();
  p.lignes = 0;
  p.finLibre = kPage;
  QByteArray &b = f.pages[p.numero];
  b[0] = 0x01;
  b[1] = 0x01;
  if (lval)
    std::memcpy(b.data() + 4, "LVAL", 4);
  else
    ecrire32(b, 4, tdef);
}

// Adds `ligne` to the page; the row's pointer (page << 8 | row).
quint32 poser(Fichier &f, PageLignes &p, const QByteArray &ligne) {
  QByteArray &b = f.pages[p.numero];
  // The caller has checked tient. A first row of 100 bytes starts at 3996; that offset goes to
  // byte 14, the count 1 to byte 12 and the free space 3996 - 16 = 3980 to byte 2.
  p.finLibre -= int(ligne.size());
  std::memcpy(b.data() + p.finLibre, ligne.constData(), size_t(ligne.size()));
  ecrire16(b, kEnteteDonnees + 2 * p.lignes, p.finLibre);
  ++p.lignes;
  ecrire16(b, 12, p.lignes);
  ecrire16(b, 2, p.finLibre - (kEnteteDonnees + 2 * p.lignes));
  return (quint32(p.numero) << 8) | quint32(p.lignes - 1);
}

struct Ecriture {
  Fichier f;
  PageLignes lval;  // current long-value page

  // Memos from all the tables share one current page, so long-value pages fall between data pages.
  quint32 ligneLval(const QByteArray &donnees) {
    if (lval.numero < 0 || !lval.tient(int(donnees.size()))) debuterPage(f, lval, 0, true);
    return poser(f, lval, donnees);
  }

  // The 12-byte memo header, followed by the text when it stays in the row.
  QByteArray memo(const QString &texte) {
    // The limits are in bytes, two per QChar: up to 512 characters stay in the row, up to 2000
    // take one long-value row, and longer texts are chained. The top bits of the length tell the
    // three cases apart.
    const QByteArray d = ucs2(texte);
    const quint32 n = quint32(d.size());
    QByteArray r(12, 0);
    if (d.size() <= kMemoEnLigne) {
      ecrire32(r, 0, n | 0x80000000u);
      return r + d;
    }
    if (d.size() <= kMorceauLval) {
      ecrire32(r, 0, n | 0x40000000u);
      ecrire32(r, 4, ligneLval(d));
      return r;
    }
    // Several long-value rows, each starting with the pointer to the next: written from the
    // last piece back so that each knows its successor.
    QList<QByteArray> morceaux;
    // A text of 5000 characters, 10000 bytes, gives pieces of 4000, 4000 and 2000. The last is
    // written first with 0 as its next pointer, the end of the chain, and the header finally
    // points to the first. The stored length leaves out these pointers.
    for (int i = 0; i < d.size(); i += kMorceauLval) morceaux << d.mid(i, kMorceauLval);
    quint32 suivant = 0;
    for (qsizetype i = morceaux.size() - 1; i >= 0; --i)
      suivant = ligneLval(octets32(suivant) + morceaux.at(i));
    ecrire32(r, 0, n);
    ecrire32(r, 4, suivant);
    return r;
  }
};

struct Disposition {
  QList<int> decalageFixe;   // per column, for fixed ones
  QList<int> indexVariable;  // per column, for variable ones
  int nbVariables = 0;
};

// Both lists get an entry for each column, 0 where it does not apply, so one index serves both.
// Long, Texte, Date, Memo gives fixed offsets 0, 0, 4, 0 and variable indexes 0, 0, 0, 1. The
// order must stay that of the loops in ligne.
Disposition disposer(const QList<Colonne> &cols) {
  Disposition d;
  int decalage = 0;
  for (const Colonne &c : cols) {
    if (estFixe(c.type)) {
      d.decalageFixe << decalage;
      d.indexVariable << 0;
      decalage += tailleFixe(c.type);
    } else {
      d.decalageFixe << 0;
      d.indexVariable << d.nbVariables++;
    }
  }
  return d;
}

QByteArray valeurFixe(Type t, const QVariant &v) {
  QByteArray b(tailleFixe(t), 0);
  switch (t) {
    case Type::Octet:
      b[0] = char(v.toInt() & 0xff);
      break;
    case Type::Entier:
      ecrire16(b, 0, v.toInt());
      break;
    case Type::Long:
      ecrire32(b, 0, quint32(v.toLongLong()));
      break;
    case Type::Reel: {
      const double x = v.toDouble();
      std::memcpy(b.data(), &x, 8);
      break;
    }
    case Type::Date: {
      const QDateTime dt = v.toDateTime();
      // Days since 30 December 1899, the time being a fraction of a day: 2 June 2009 at 14:30 is
      // 39966 + 52200 / 86400, about 39966.604.
      double x = double(QDate(1899, 12, 30).daysTo(dt.date()));
      x += double(QTime(0, 0).secsTo(dt.time())) / 86400.0;
      std::memcpy(b.data(), &x, 8);
      break;
    }
    default:
      break;
  }
  return b;
}

// One row as the format packs it: column count, fixed columns, variable columns, end of
// data, variable offsets (last first), variable count, null mask.
QByteArray ligne(Ecriture &e, const QList<Colonne> &cols, const Disposition &d,
                 const QVariantList &valeurs) {
  // A Long 5 and a Texte "Ab" give 02 00, 05 00 00 00, 41 00 62 00, end 0a 00, offset 06 00, count
  // 01 00 and mask 03: 17 bytes. A set mask bit means a value is present.
  const int n = int(cols.size());
  QByteArray r = octets16(n);
  QByteArray masque((n + 7) / 8, 0);
  for (int i = 0; i < n; ++i) {
    if (!estFixe(cols[i].type)) continue;
    const QVariant v = valeurs.value(i);
    if (v.isValid()) masque[i / 8] = char(masque[i / 8] | (1 << (i % 8)));
    // A null keeps its room, since the offsets of the fixed columns are the same for each row.
    r += v.isValid() ? valeurFixe(cols[i].type, v) : QByteArray(tailleFixe(cols[i].type), 0);
  }
  QList<int> decalages;
  for (int i = 0; i < n; ++i) {
    if (estFixe(cols[i].type)) continue;
    const QVariant v = valeurs.value(i);
    // Recorded before the null test: a null column takes the offset of what follows and so has no
    // length, and the offsets still match the indexes of disposer.
    decalages << int(r.size());
    if (!v.isValid()) continue;
    masque[i / 8] = char(masque[i / 8] | (1 << (i % 8)));
    if (cols[i].type == Type::Texte)
      r += ucs2(v.toString().left(cols[i].longueur));
    else
      r += e.memo(v.toString());
  }
  if (d.nbVariables > 0) {
    r += octets16(int(r.size()));  // end of data
    for (qsizetype i = decalages.size() - 1; i >= 0; --i) r += octets16(decalages.at(i));
    r += octets16(d.nbVariables);
  }
  return r + masque;
}

// The table definition page.
void definition(QByteArray &b, const Table &t, const Disposition &d, bool systeme, int lignes,
                quint32 carte) {
  b[0] = 0x02;
  b[1] = 0x01;
  ecrire32(b, 16, quint32(lignes));
  b[40] = char(systeme ? 0x53 : 0x4e);
  const int n = int(t.colonnes.size());
  ecrire16(b, 41, n);
  ecrire16(b, 43, d.nbVariables);
  ecrire16(b, 45, n);
  ecrire32(b, 55, carte);
  ecrire32(b, 59, carte);
  int pos = 63;
  for (int i = 0; i < n; ++i) {
    const Colonne &c = t.colonnes.at(i);
    const bool fixe = estFixe(c.type);
    b[pos] = char(int(c.type));
    ecrire16(b, pos + 5, i);
    ecrire16(b, pos + 7, fixe ? 0 : d.indexVariable.at(i));
    ecrire16(b, pos + 9, i);
    if (!fixe) ecrire16(b, pos + 11, 0x409);
    b[pos + 15] = char(fixe ? 0x03 : 0x02);
    ecrire16(b, pos + 21, fixe ? d.decalageFixe.at(i) : 0);
    // Bytes, not characters: a Texte of 50 is declared as 100.
    const int longueur =
        c.type == Type::Texte ? 2 * c.longueur : (c.type == Type::Memo ? 0 : tailleFixe(c.type));
    ecrire16(b, pos + 23, longueur);
    pos += 25;
  }
  for (const Colonne &c : t.colonnes) {
    const QByteArray nom = ucs2(c.nom);
    ecrire16(b, pos, int(nom.size()));
    std::memcpy(b.data() + pos + 2, nom.constData(), size_t(nom.size()));
    pos += 2 + int(nom.size());
  }
  ecrire16(b, pos, 0xffff);
  pos += 2;
  ecrire32(b, 8, quint32(pos - 8));
  ecrire16(b, 2, kPage - pos - 8);
}

// Usage map of type 0: start page 0, one bit a page.
QByteArray carteUsage(const QList<int> &pages) {
  // One byte of type and four of start page come before the bits. Pages 5 and 12 give 7 bytes,
  // with bit 5 set in byte 5 and bit 4 in byte 6; an empty list gives 6 zero bytes.
  int max = 0;
  for (int p : pages) max = std::max(max, p);
  QByteArray r(5 + max / 8 + 1, 0);
  for (int p : pages) r[5 + p / 8] = char(r[5 + p / 8] | (1 << (p % 8)));
  return r;
}

}  // namespace

bool Ecrire(const QString &chemin, const QList<Table> &tables, QString *erreur) {
  auto echec = [erreur](const QString &t) {
    if (erreur) *erreur = t;
    return false;
  };
  for (const Table &t : tables) {
    if (t.colonnes.isEmpty() || t.colonnes.size() > 200)
      return echec(QStringLiteral("table %1: nombre de colonnes").arg(t.nom));
    // The same sum as the layout in definition, which copies names into a single page without
    // checking: 63 bytes, 25 per column, each name with its length, and the end mark.
    int noms = 0;
    for (const Colonne &c : t.colonnes) noms += 2 + 2 * int(c.nom.size());
    if (63 + 25 * t.colonnes.size() + noms + 2 > kPage)
      return echec(QStringLiteral("table %1: définition trop longue").arg(t.nom));
  }

  Ecriture e;
  Fichier &f = e.f;
  // Page 0: the database page, its header stored through RC4 as readers expect.
  f.nouvellePage();
  {
    QByteArray &b = f.pages[0];
    b[0] = 0x00;
    b[1] = 0x01;
    std::memcpy(b.data() + 4, "Standard Jet DB", 15);
    b[0x14] = 0x01;  // Jet 4
    // Holds bytes 0x18 to 0x97 of the page, hence the subtraction in each position. The fields
    // must be set before rc4 runs.
    QByteArray clair(128, 0);
    ecrire16(clair, 0x3c - 0x18, 1252);  // code page
    ecrire32(clair, 0x3e - 0x18, 0);     // no encryption key
    ecrire16(clair, 0x6e - 0x18, 0x409);
    rc4(QByteArray::fromHex("c7da396b"), clair.data(), int(clair.size()));
    std::memcpy(b.data() + 0x18, clair.constData(), 128);
  }
  // Page 1 holds the usage maps (rows), page 2 the catalog's definition, then one
  // definition page per table.
  const int pageCartes = f.nouvellePage();
  const int pageCatalogue = f.nouvellePage();
  QList<int> definitions;
  // Reserved before any row is packed, because data pages and catalog rows carry these numbers.
  // Four tables take pages 3 to 6.
  for (qsizetype i = 0; i < tables.size(); ++i) definitions << f.nouvellePage();

  QList<QList<int>> pagesDonnees;  // per table, catalog last
  QList<Disposition> dispositions;
  auto remplir = [&](const Table &t, int tdef) {
    const Disposition d = disposer(t.colonnes);
    dispositions << d;
    QList<int> pages;
    PageLignes p;
    for (const QVariantList &valeurs : t.lignes) {
      // Packing may add long-value pages, so a table's data pages need not follow each other; `p`
      // holds a number and stays valid. An empty table still adds its empty page list, keeping the
      // lists in step.
      const QByteArray l = ligne(e, t.colonnes, d, valeurs);
      if (l.size() > kPage - kEnteteDonnees - 2) return false;
      if (p.numero < 0 || !p.tient(int(l.size()))) {
        debuterPage(f, p, quint32(tdef), false);
        pages << p.numero;
      }
      poser(f, p, l);
    }
    pagesDonnees << pages;
    return true;
  };
  for (qsizetype i = 0; i < tables.size(); ++i)
    if (!remplir(tables.at(i), definitions.at(i)))
      return echec(QStringLiteral("table %1: ligne trop longue").arg(tables.at(i).nom));

  Table catalogue;
  catalogue.nom = QStringLiteral("MSysObjects");
  catalogue.colonnes = {{QStringLiteral("Id"), Type::Long},
                        {QStringLiteral("Name"), Type::Texte, 128},
                        {QStringLiteral("Type"), Type::Entier},
                        {QStringLiteral("Flags"), Type::Long},
                        {QStringLiteral("LvProp"), Type::Memo}};
  for (qsizetype i = 0; i < tables.size(); ++i)
    catalogue.lignes << QVariantList{definitions.at(i), tables.at(i).nom, 1, 0, QVariant()};
  remplir(catalogue, pageCatalogue);

  // Usage maps: two rows per table (pages owned, pages with room), catalog last.
  PageLignes cartes;
  // Page 1 already exists, so its number is set by hand; debuterPage would add another page.
  cartes.numero = pageCartes;
  {
    QByteArray &b = f.pages[pageCartes];
    b[0] = 0x01;
    b[1] = 0x01;
  }
  QList<quint32> pointeurs;
  for (const QList<int> &pages : std::as_const(pagesDonnees)) {
    const QByteArray c = carteUsage(pages);
    if (!cartes.tient(int(c.size()) * 2)) return echec(QStringLiteral("cartes trop longues"));
    pointeurs << poser(f, cartes, c);
    poser(f, cartes, c);
  }
  for (qsizetype i = 0; i < tables.size(); ++i)
    definition(f.pages[definitions.at(i)], tables.at(i), dispositions.at(i), false,
               int(tables.at(i).lignes.size()), pointeurs.at(i));
  definition(f.pages[pageCatalogue], catalogue, dispositions.last(), true,
             int(catalogue.lignes.size()), pointeurs.last());

  // QSaveFile writes aside and replaces the target at commit, which also reports earlier write
  // errors, so a failed run leaves an existing file as it was.
  QSaveFile sortie(chemin);
  if (!sortie.open(QIODevice::WriteOnly)) return echec(sortie.errorString());
  for (const QByteArray &p : std::as_const(f.pages)) sortie.write(p);
  if (!sortie.commit()) return echec(sortie.errorString());
  return true;
}

}  // namespace Jet
