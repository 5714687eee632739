#pragma once
// Character sets of RTF documents: code pages of fonts and documents, the glyphs of symbol
// fonts, and the decoding of escaped bytes.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>

namespace ModLectureFic::RTF {

// Kind of font whose bytes draw pictures rather than letters. `Inconnu`: a font said to
// be a symbol font that we do not know, which may as well hold letters.
enum class Symboles : std::uint8_t { Aucun, Symbol, Wingdings, Autre, Inconnu };

// Code page of a font charset (\fcharsetN); 0 when the charset means "the document's".
int PageDuJeu(int jeu);
// Kind of symbol font, from its name and charset.
Symboles SymbolesPolice(const QByteArray &nom, int jeu);
// Code pages where one character may take two bytes, and whether `octet` opens one.
bool PageDoubleOctet(int cp);
bool OctetDeTete(int cp, unsigned char octet);
// What a symbol font draws for `code` (0x00-0xFF), as text; 0 when it draws no text.
char16_t CaractereSymbole(Symboles s, unsigned code);

// Decodes the byte runs of one document; keeps the converters it opened until destroyed.
class Decodeur {
 public:
  Decodeur() = default;
  Decodeur(const Decodeur &) = delete;
  Decodeur &operator=(const Decodeur &) = delete;
  ~Decodeur();
  QString decoder(const QByteArray &octets, int cp);

 private:
  void *convertisseur(int cp);
  std::map<int, void *> m_convertisseurs;
};

}  // namespace ModLectureFic::RTF
