/*
 * Reads a compound file, the container of older Office documents, from a block of memory. ouvrir()
 * checks the header and builds the sector table, the directory, the small-sector table and the
 * root's stream, in an order where the later steps need the sector table and the root entry.
 * flux() then finds a stream by name and gathers its bytes. Both go through chaine(), which
 * follows a chain of sectors in either table. The memory is pointed at, not copied, so it must
 * stay valid while the object is in use.
 */
#include "cvimport/fichiercomposite.h"

#include <algorithm>

namespace ModLectureFic {

namespace {

quint16 u16(const uchar *p) {
  return quint16(p[0] | (p[1] << 8));
}
quint32 u32(const uchar *p) {
  return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

}  // namespace

const uchar *FichierComposite::secteur(quint32 s, qint64 &longueur) const {
  // The header fills the place of one sector, hence the + 1: with 512-byte sectors, sector 0
  // starts at 512 and sector 2 at 1536. The last sector of the file may be shorter.
  const qint64 debut = (qint64(s) + 1) * m_tailleSecteur;
  if (s >= m_nbSecteurs || debut >= m_n) return nullptr;
  longueur = std::min<qint64>(m_tailleSecteur, m_n - debut);
  return m_d + debut;
}

// Returns false for a looped chain only; a chain or a file that ends early sets tronque and still
// returns true, with the bytes gathered so far.
bool FichierComposite::chaine(quint32 debut, quint64 taille, bool mini, QByteArray &octets,
                              bool &tronque, QString &raison) {
  const std::vector<quint32> &table = mini ? m_miniFat : m_fat;
  const quint32 unite = mini ? 64 : m_tailleSecteur;
  // No chain is longer than the sectors there are.
  const quint64 borne = mini ? quint64(m_mini.size()) : quint64(m_n);
  // A size read from the file is cut to what can exist, so the reservation below stays bounded.
  taille = std::min(taille, borne);
  octets.clear();
  octets.reserve(qsizetype(taille));
  std::vector<bool> vus(table.size(), false);
  tronque = false;
  quint32 s = debut;
  while (quint64(octets.size()) < taille) {
    if (s == kFinChaine || s >= table.size()) {
      tronque = true;
      break;
    }
    if (vus[s]) {
      raison = QStringLiteral("fichier composite endommagé (chaîne de secteurs en boucle)");
      return false;
    }
    vus[s] = true;
    const qint64 reste = qint64(taille) - octets.size();
    if (mini) {
      const qint64 pos = qint64(s) * 64;
      if (pos >= m_mini.size()) {
        tronque = true;
        break;
      }
      octets.append(m_mini.constData() + pos, std::min<qint64>({reste, 64, m_mini.size() - pos}));
    } else {
      qint64 longueur = 0;
      const uchar *p = secteur(s, longueur);
      if (!p) {
        tronque = true;
        break;
      }
      octets.append(reinterpret_cast<const char *>(p), std::min<qint64>(reste, longueur));
      if (longueur < unite && quint64(octets.size()) < taille) {
        tronque = true;  // the file ends inside the sector
        break;
      }
    }
    s = table[s];
  }
  return true;
}

// To be called once per object, before flux(): the tables are appended to, not cleared.
bool FichierComposite::ouvrir(const uchar *d, qint64 n, QString &raison) {
  m_d = d;
  m_n = n;
  const auto refus = [&](const QString &texte) {
    raison = QStringLiteral("fichier composite endommagé (") + texte + QLatin1Char(')');
    return false;
  };
  if (n < 512) return refus(QStringLiteral("en-tête incomplet"));
  const quint16 decalage = u16(d + 0x1E);
  if (decalage != 9 && decalage != 12) return refus(QStringLiteral("taille de secteur"));
  m_tailleSecteur = 1u << decalage;
  m_seuilMini = u32(d + 0x38);
  if (n <= m_tailleSecteur) return refus(QStringLiteral("aucun secteur"));
  // Rounds up so that a partial last sector counts: 1300 bytes in 512-byte sectors give 2, the
  // second holding 276.
  m_nbSecteurs = quint32(std::min<qint64>(
      (n - m_tailleSecteur + m_tailleSecteur - 1) / m_tailleSecteur, kFinChaine - 1));
  // Sectors of the allocation table: 109 named in the header, the rest in a chain of
  // sectors of the same kind.
  const quint32 parSecteur = m_tailleSecteur / 4;
  const quint32 nbFat = std::min(u32(d + 0x2C), m_nbSecteurs);
  std::vector<quint32> secteursFat;
  for (int i = 0; i < 109 && secteursFat.size() < nbFat; ++i) {
    const quint32 s = u32(d + 0x4C + 4 * i);
    if (s != kSecteurLibre) secteursFat.push_back(s);
  }
  std::vector<bool> vus(m_nbSecteurs, false);
  quint32 suivant = u32(d + 0x44);
  // Each extra sector holds parSecteur - 1 entries and, in its last four bytes, the number of the
  // next one: 127 entries and a link for 512 bytes. A short sector is refused, as it lacks that
  // link.
  while (secteursFat.size() < nbFat && suivant < m_nbSecteurs) {
    if (vus[suivant]) return refus(QStringLiteral("table d'allocation en boucle"));
    vus[suivant] = true;
    qint64 longueur = 0;
    const uchar *p = secteur(suivant, longueur);
    if (!p || longueur < m_tailleSecteur) return refus(QStringLiteral("table d'allocation"));
    for (quint32 i = 0; i + 1 < parSecteur && secteursFat.size() < nbFat; ++i) {
      const quint32 s = u32(p + 4 * i);
      if (s != kSecteurLibre) secteursFat.push_back(s);
    }
    suivant = u32(p + 4 * (parSecteur - 1));
  }
  m_fat.reserve(secteursFat.size() * parSecteur);
  for (const quint32 s : secteursFat) {
    qint64 longueur = 0;
    const uchar *p = secteur(s, longueur);
    if (!p) return refus(QStringLiteral("secteur de la table d'allocation hors du fichier"));
    // An entry's position is the number of the sector it describes, so what a short sector lacks
    // is filled in as free rather than skipped.
    for (quint32 i = 0; i < parSecteur; ++i)
      m_fat.push_back(4 * qint64(i) + 4 <= longueur ? u32(p + 4 * i) : kSecteurLibre);
  }
  // Entries past the sectors of the file name nothing.
  if (m_fat.size() > m_nbSecteurs) m_fat.resize(m_nbSecteurs);
  // The directory: entries of 128 bytes.
  QByteArray repertoire;
  // Normally becomes true for the directory, whose chain ends well before the large size asked
  // for; that is not an error there.
  bool tronque = false;
  // A workbook's directory has a few dozen entries.
  if (!chaine(u32(d + 0x30), 100'000 * 128, false, repertoire, tronque, raison)) return false;
  const auto *r = reinterpret_cast<const uchar *>(repertoire.constData());
  for (qsizetype pos = 0; pos + 128 <= repertoire.size(); pos += 128) {
    Entree e;
    const int octetsNom = std::min<int>(u16(r + pos + 0x40), 64);
    for (int i = 0; i + 1 < octetsNom; i += 2) {
      const char16_t c = u16(r + pos + i);
      if (c == 0) break;
      e.nom += QChar(c);
    }
    e.type = r[pos + 0x42];
    e.gauche = u32(r + pos + 0x44);
    e.droite = u32(r + pos + 0x48);
    e.enfant = u32(r + pos + 0x4C);
    e.debut = u32(r + pos + 0x74);
    // Version 3 files keep only the low 32 bits of a size.
    e.taille = decalage == 9
                   ? u32(r + pos + 0x78)
                   : (quint64(u32(r + pos + 0x78)) | (quint64(u32(r + pos + 0x7C)) << 32));
    m_entrees.push_back(e);
  }
  if (m_entrees.empty() || m_entrees.front().type != 5)
    return refus(QStringLiteral("répertoire sans racine"));
  // The small streams live in the root's stream, in 64-byte sectors of their own table.
  QByteArray miniTable;
  if (!chaine(u32(d + 0x3C), quint64(u32(d + 0x40)) * m_tailleSecteur, false, miniTable, tronque,
              raison))
    return false;
  for (qsizetype pos = 0; pos + 4 <= miniTable.size(); pos += 4)
    m_miniFat.push_back(u32(reinterpret_cast<const uchar *>(miniTable.constData()) + pos));
  const Entree &racine = m_entrees.front();
  // The root's data uses the main table whatever its size, since the small sectors are cut out of
  // it.
  return chaine(racine.debut, racine.taille, false, m_mini, tronque, raison);
}

bool FichierComposite::flux(const QString &nom, QByteArray &octets, bool &tronque,
                            QString &raison) {
  // The root's children form a tree of siblings; walked without recursion, each entry once.
  std::vector<bool> vus(m_entrees.size(), false);
  // Only siblings are followed, so streams inside a sub-storage are not found. A missing neighbour
  // has a number past the table and is dropped by the bound test.
  std::vector<quint32> pile{m_entrees.front().enfant};
  while (!pile.empty()) {
    const quint32 i = pile.back();
    pile.pop_back();
    if (i >= m_entrees.size() || vus[i]) continue;
    vus[i] = true;
    const Entree &e = m_entrees[i];
    if (e.type == 2 && e.nom.compare(nom, Qt::CaseInsensitive) == 0)
      return chaine(e.debut, e.taille, e.taille < m_seuilMini, octets, tronque, raison);
    pile.push_back(e.gauche);
    pile.push_back(e.droite);
  }
  // Not found: raison is left as it was, unlike after a looped chain.
  return false;
}

}  // namespace ModLectureFic
