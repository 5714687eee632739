#pragma once
// A compound file (the container of Word 97-2003 documents and Excel 97-2003 workbooks):
// sectors chained by the allocation table, a directory of storages and streams, the small
// streams in the root's own sectors. Every offset, length and chain is checked against the
// bytes there are; a loop in a chain is refused.
#include <QByteArray>
#include <QString>
#include <vector>

namespace ModLectureFic {

inline constexpr quint32 kFinChaine = 0xFFFFFFFE;
inline constexpr quint32 kSecteurLibre = 0xFFFFFFFF;
inline constexpr quint32 kPasDEntree = 0xFFFFFFFF;

class FichierComposite {
 public:
  // Reads the header, the allocation tables and the directory of the `n` bytes at `d`,
  // which must outlive the reader. `raison` says in French why they could not be read.
  bool ouvrir(const uchar *d, qint64 n, QString &raison);
  // The stream of the root storage named `nom` (any case); false when there is none.
  bool flux(const QString &nom, QByteArray &octets, bool &tronque, QString &raison);

 private:
  struct Entree {
    QString nom;
    int type = 0;  // 1 storage, 2 stream, 5 root
    quint32 gauche = kPasDEntree, droite = kPasDEntree, enfant = kPasDEntree;
    quint32 debut = 0;
    quint64 taille = 0;
  };
  // The bytes of a chain of sectors, at most `taille`; `tronque` when the chain ends before.
  bool chaine(quint32 debut, quint64 taille, bool mini, QByteArray &octets, bool &tronque,
              QString &raison);
  const uchar *secteur(quint32 s, qint64 &longueur) const;

  const uchar *m_d = nullptr;
  qint64 m_n = 0;
  quint32 m_tailleSecteur = 512;
  quint32 m_seuilMini = 4096;
  quint32 m_nbSecteurs = 0;
  std::vector<quint32> m_fat, m_miniFat;
  QByteArray m_mini;
  std::vector<Entree> m_entrees;
};

}  // namespace ModLectureFic
