#pragma once
// Reading of list files as spreadsheets, address books and databases write them: UTF-8,
// Windows-1252, UTF-16 and UTF-32 (with or without a byte-order mark), CR LF, LF or CR line
// ends, and fields as RFC 4180 writes them (quoted fields, doubled quotes, separators and
// line breaks inside quotes). Every character of every cell is kept. The file is read in
// pieces: memory stays bounded whatever its size, time linear in it.
//
// A quote a writer left stray ("Hamilton","Bermuda"","32.18,-64.48) must not swallow the
// records after it. A quoted value goes on past a line end only when what follows reads as
// its rest: up to a closing quote (one followed by the separator or a line end), with no
// quote on the way but doubled ones. Otherwise the record ends at that line end: the value
// is read again from its opening quote as writers that do not double quotes write it (a
// quote, or two, before the separator closes it; other quotes are text), the record is
// marked, and the next line is the next record. So is a value in which a stray quote comes
// after two quotes that stood before the separator. A first line "sep=;" (Excel's hint)
// names the separator and is no record.
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <memory>

#include "common/encodage.h"

class QIODevice;

namespace RepriseListe {

// The text of a list file, decoded piece by piece: UTF-16 or UTF-32 when its first bytes
// say so; else each line is UTF-8 when its bytes are valid UTF-8, else Windows-1252 (a
// leading UTF-8 mark dropped), so that a file mixing both reads right.
class TexteListe {
 public:
  TexteListe();
  ~TexteListe();
  TexteListe(const TexteListe &) = delete;
  TexteListe &operator=(const TexteListe &) = delete;

  // Opens the file at `chemin`; false, with a French reason in erreur(), when it cannot be
  // read.
  bool ouvrir(const QString &chemin);
  // Reads `appareil` (open, seekable, not owned) from its start.
  bool ouvrir(QIODevice *appareil);
  // The next piece of text (never empty); false at the end of the file or on a read error.
  bool lire(QString &morceau);
  const QString &erreur() const { return m_erreur; }
  Systeme::FormeUnicode forme() const { return m_forme; }

 private:
  bool preparer();
  std::unique_ptr<QFile> m_fichier;
  QIODevice *m_appareil = nullptr;
  Systeme::FormeUnicode m_forme = Systeme::FormeUnicode::Aucune;
  QStringDecoder m_decodeur;
  QString m_erreur;
};

// The characters of a TexteListe with a short look-ahead, and its physical lines.
class FluxTexte {
 public:
  explicit FluxTexte(TexteListe &texte) : m_texte(texte) {}
  // The character `k` places ahead of the current one; false past the end of the text.
  bool voir(qsizetype k, QChar *c);
  bool fin() { return !voir(0, nullptr); }
  void avancer(qsizetype k = 1) { m_pos += k; }
  // Whether a line end (CR LF, LF or CR) starts `k` places ahead; its length in `longueur`.
  bool finDeLigne(qsizetype k, int *longueur);
  // The next physical line without its end. A line longer than `maximum` gives its first
  // `maximum` + 1 characters, the rest of it being skipped. False at the end of the text.
  bool lireLigne(QString &ligne, qsizetype maximum);

 private:
  TexteListe &m_texte;
  QString m_tampon;
  qsizetype m_pos = 0;
  bool m_epuise = false;
};

// One record of a list file.
struct Enregistrement {
  QStringList valeurs;           // its cells, every character kept
  QString brut;                  // the record as the file writes it (without its line end)
  qint64 ligne = 0;              // the file's line where it starts, from 1
  bool guillemetOuvert = false;  // the file ended inside a quoted value
  bool guillemetIsole = false;   // a stray quote: the record was ended at its line's end
  // With guillemetIsole, a quoted value of the line met no closing quote at all before the
  // line's end and holds separators (`Alpha;"12 rue sans fin;75001`): the cells after its
  // quote are packed into it and cannot be told apart.
  bool guillemetNonFerme = false;
  int cellulesEnTrop = 0;        // cells beyond kMaxCellules, not kept in valeurs
};

// The separator a first line "sep=;" (any case, quoted or not, with the separator repeated
// after it as a spreadsheet saves it back) names; empty for any other line.
QString SeparateurIndique(const QString &ligne);

class LecteurCsv {
 public:
  // A record's text beyond this many characters stops the reading (a quote left open
  // somewhere above, or not a list file).
  static constexpr qsizetype kMaxEnregistrement = 4 * 1024 * 1024;
  // Cells kept per record (the import maps 251 columns).
  static constexpr int kMaxCellules = 4096;

  // `separateur` cuts the cells; empty, or holding a line end ("RC"), a line is one cell.
  LecteurCsv(TexteListe &texte, const QString &separateur);
  // The next record; blank lines are passed over. False at the end of the file, or when a
  // record is too long or the file cannot be read (erreur() then says why, in French).
  bool suivant(Enregistrement &e);
  const QString &erreur() const { return m_erreur; }
  // Physical lines read so far.
  qint64 lignes() const { return m_ligne - 1; }

 private:
  bool separateurA(qsizetype k);
  // Where the record goes on after a closing quote `k` places ahead (past its blanks); -1
  // when what follows is no separator nor line end.
  qsizetype fermetureA(qsizetype k);
  // Whether the quoted value whose line end starts `k` places ahead goes on past it (see
  // the top of this file); `lignes` receives the line ends up to its closing quote.
  bool suiteGuillemets(qsizetype k, bool naif, qint64 *lignes);
  // The cells of the rest of a line, from a quoted value's opening quote, as read once a
  // stray quote was found in it; `nonFerme` tells a quoted value that reached the line's end.
  QStringList cellulesRecuperees(QStringView texte, bool *nonFerme) const;
  void passerIndication();
  FluxTexte m_flux;
  TexteListe &m_texte;
  QString m_separateur;
  bool m_guillemets = true;  // quotes are special (not when the separator holds one)
  bool m_debut = true;       // nothing read yet
  qint64 m_ligne = 1;
  qint64 m_lignesSures = 0;  // line ends ahead known to belong to the quoted value
  QString m_erreur;
};

// A cell shown on one line, its line breaks and tabs as blanks (previews, mapping labels).
QString SurUneLigne(const QString &cellule);

}  // namespace RepriseListe
