#pragma once
// Reading of vCard files as phones, address books and mail programs write them: versions
// 2.1, 3.0 and 4.0, folded lines, quoted-printable values with soft line breaks, CHARSET
// parameters, TYPE lists in every form (bare 2.1 words, repeated TYPE=, comma lists,
// quoted lists), group prefixes (item1.EMAIL), several cards in one file, CR LF, CR or LF
// line ends. A pure text reader: no table, no window.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace LectureVCard {

// The values of one card the import uses. Texts are decoded (charset, quoted-printable,
// base64) and unescaped; empty when the card has none.
struct Carte {
  // N: family name, given name, additional names; FN: the display name.
  QString Famille, Donne, Additionnels;
  QString NomAffiche;
  bool AvecN = false;    // the card has an N line
  QString Organisation;  // ORG, first component (the company)
  QString Service;       // ORG, second component (unit)
  QString Titre;         // TITLE
  // TEL by kind: the work phone, the mobile, any other voice number, the fax.
  QString TelTravail, TelMobile, TelAutre, Fax;
  QString SiteWeb;  // URL
  // ADR: its seven components in vCard order (post-office box, extended address, street,
  // locality, region, postal code, country); a work address wins over the others.
  QStringList Adresse;
  QString Email;
  QString Note;
  bool NoteCodee = false;  // the note came with an ENCODING parameter (already decoded)
  bool Societe = false;    // X-ABSHOWAS:COMPANY (a card that stands for a company)

  // Whether the card has a person's name (an N with a family or given name, or an FN).
  bool AUnNom() const;
  // The display form of the name: FN, else the given and family names.
  QString NomLu() const;
  // A company card: an organisation, and a display name that is the organisation itself
  // (no N names), or a card flagged as a company.
  bool EstCarteSociete() const;
  // The contact's surname and first name. From N when it holds a family name (the first name
  // then from the display name when N has none); from N's given name alone when it holds
  // only that (N decides: no family name); else from the display name: "Nom, Prénom" at the
  // comma, otherwise as DecouperNomAffiche cuts it.
  void NomPrenom(QString *nom, QString *prenom) const;
};

// A display name without N: given names then the family name (its leading particles with
// it: "Jean de La Fontaine"), unless one end of it is written in capitals ("DUPONT Jean"),
// which is then the family name. One word alone is a first name when it is a known one.
void DecouperNomAffiche(const QString &affiche, QString *nom, QString *prenom);
// The same cut when one end of the name is written in capitals ("DUPONT Jean", "Jean DUPONT",
// "DE LA TOUR Marie"): the family name those capitals write, the first names the other words;
// false (nothing set) for any other name ("Jean Dupont", "DUPONT", "JEAN DUPONT").
bool CouperAuNomEnCapitales(const QString &affiche, QString *nom, QString *prenom);

// Every card of the text, in order. Lines outside BEGIN:VCARD ... END:VCARD are passed over;
// a file without any BEGIN line is read as one card; a card cut short by the end of the file
// counts. Cards nested inside a card (AGENT) are not read.
// `avancement` (when given) is told now and then the share read, 0 to 100 (from any thread:
// the reading may run on a worker); answering false stops the reading: no card is given
// and `interrompue` is set.
QList<Carte> Lire(const QByteArray &octets,
                  const std::function<bool(int pourcent)> &avancement = {},
                  bool *interrompue = nullptr);

// --- building blocks --------------------------------------------------------------------
// The logical lines: line ends of any kind, folded lines joined, quoted-printable soft line
// breaks joined. Bytes as they stand (no charset applied yet).
QList<QByteArray> LignesLogiques(const QByteArray &octets);
// The same one line at a time, without a copy of the whole text.
class LecteurLignes {
 public:
  // `lue` (when given) tells the property names (upper case, group prefix removed) whose lines
  // are wanted: the lines of any other name (a photo, a sound, a key of megabytes) are passed
  // over without being put together.
  explicit LecteurLignes(const QByteArray &octets, bool (*lue)(QByteArrayView nom) = nullptr)
      : m_octets(octets), m_lue(lue) {}
  // The next logical line; false at the end.
  bool suivante(QByteArray &ligne);
  // Bytes of the text read so far.
  qsizetype position() const { return m_pos; }

 private:
  const QByteArray &m_octets;
  bool (*m_lue)(QByteArrayView nom);
  qsizetype m_pos = 0;
};
// Quoted-printable "=XX" codes to bytes; a "=" not followed by two hex digits stays.
QByteArray DecoderQP(const QByteArray &texte);
// Bytes to text: UTF-8 when valid, else the named charset when known, else Windows-1252.
QString DecoderCharset(const QByteArray &octets, const QString &charset);
// A value's escapes: "\n" and "\N" a line break, "\," "\;" "\:" "\\" the character.
QString Desechapper(const QString &valeur);
// A structured value cut at its unescaped ";", each component unescaped.
QStringList Composantes(const QString &valeur);

}  // namespace LectureVCard
