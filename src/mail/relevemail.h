#pragma once
// The e-mail object of received mail: one mail loaded from the bytes a POP3 server gave (a
// whole mail, or only its header block) or from an .eml file, read through GMime. The
// retrieval, the received-mail store and the filing of attachments read it; it never talks to
// the network.
//
// Everything in a mail comes from outside. It is read as every reader of mail reads it
// (mailfolder/lecturemailmime.h): address headers bounded before GMime parses them, header texts
// decoded leniently (encoded words, raw 8-bit text in the charset of the mail's text), bodies
// in their declared charset (else UTF-8 when valid, else Windows-1252), forwarded mails listed
// as attachments; attachment names are only ever used as file names through
// NomsFichiers::CheminPropre.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

namespace Releve {

class Email {
 public:
  Email();
  ~Email();
  Email(Email &&) noexcept;
  Email &operator=(Email &&) noexcept;
  Email(const Email &) = delete;
  Email &operator=(const Email &) = delete;

  // --- loading (each replaces what was loaded before) ------------------------------------
  // True when the bytes parse as a mail (a header block alone is a mail without body).
  bool ChargerMime(const QByteArray &mime);
  bool ChargerFichier(const QString &chemin);
  bool EstCharge() const;
  void Vider();

  // The mail's identifier on its POP3 server: set by the retrieval that fetched it; for a mail
  // loaded otherwise, its "X-UIDL" header when it has one.
  QString Uidl() const;
  void FixerUidl(const QString &uidl);

  // --- headers ---------------------------------------------------------------------------
  // The mail's date in local time: its Date header, else the date its receiving server wrote
  // last (the top "Received" header); invalid when neither reads as a date.
  QDateTime DateLocale() const;
  // The text that date was read from; empty when the mail has none.
  QString TexteDate() const;
  // The header block as received, one header per line (CR LF); empty when not loaded.
  QString Entetes() const;
  // The whole mail as received (Latin-1 kept byte for byte when it is not UTF-8), and its size
  // in bytes.
  QString MimeTexte() const;
  QByteArray Mime() const;
  qint64 TailleMime() const;
  // A key of the mail, the same at every retrieval of the same mail: a hash of its header
  // block (line ends made alike), as hexadecimal text.
  QString CleGlobale() const;
  // The key earlier versions gave a mail whose headers follow blank lines or a byte-order mark
  // (with a blank line first, the key of an empty block); empty when it is CleGlobale. The
  // store looks it up too, so such a mail stored by them is not stored again.
  QString CleAncienne() const;

  QString AdresseExpediteur() const;  // bare address of the first sender
  QString NomExpediteur() const;      // its display name (decoded), may be empty
  QString Expediteur() const;         // the From header as written, decoded
  QString Sujet() const;              // decoded; empty when none
  // The "To" and "Cc" recipients' bare addresses (groups flattened), in header order.
  QStringList Destinataires() const;
  QStringList Copies() const;
  // A header's decoded value (the first of that name), empty when absent.
  QString Entete(const QString &nom) const;

  // --- bodies ----------------------------------------------------------------------------
  bool AHtml() const;
  QString Html() const;
  bool ATexte() const;
  QString Texte() const;
  // The plain body, else the HTML body as it stands; empty for a mail without text.
  QString TexteParDefaut() const;

  // --- attachments -----------------------------------------------------------------------
  int NbPiecesJointes() const;
  // As the sender named it (decoded); a forwarded mail "<its name or subject>.eml".
  QString NomPieceJointe(int i) const;
  qint64 TaillePieceJointe(int i) const;
  // Its decoded content; empty when there is no such attachment.
  QByteArray ContenuPieceJointe(int i) const;
  bool FixerNomPieceJointe(int i, const QString &nom);
  // Writes attachment i into `dossier` under its name made safe (NomsFichiers::CheminPropre),
  // replacing a file of that name; the path written, empty on failure (DerniereErreur says
  // why). `durable`: the file is on the disk when the call returns (a file kept); a view's
  // copy, read at once and thrown away, is written without waiting for the disk.
  QString EnregistrerPieceJointe(int i, const QString &dossier, bool durable = true);
  bool EnregistrerPiecesJointes(const QString &dossier);
  // Drops every attachment from the mail (its raw text is then written anew).
  void SupprimerPiecesJointes();
  // Writes the mail as an .eml file, replacing one of that name: exactly the bytes received
  // unless attachments were renamed or dropped.
  bool EnregistrerEml(const QString &chemin);
  // Writes the HTML body as `page` in `dossier` (UTF-8), and the parts it shows by their
  // Content-ID into the sub-folder `sousDossier`, the page pointing at them there. Names are
  // made safe; nothing is written outside `dossier`. False when the mail has no HTML body or
  // the page cannot be written. The files are a view's, written without waiting for the disk.
  bool DeballerHtml(const QString &dossier, const QString &page = QStringLiteral("TempEmail.html"),
                    const QString &sousDossier = QStringLiteral("images"));
  QString DerniereErreur() const;

 private:
  struct Donnees;
  std::unique_ptr<Donnees> d;
};

// Plain text of an HTML mail body (mailfolder/lecturemailhtml.h, one pass): scripts, styles and
// the head left out, paragraphs and breaks kept as lines (CR LF), entities decoded,
// non-breaking blanks made blanks.
QString HtmlVersTexte(const QString &html);

// The text of a header block as an HTML fragment for the unpacked page of a mail: every
// character that HTML reads as markup escaped (an address "<a@b.fr>" stays visible), each line
// end a "<br>", runs of blanks kept.
QString EntetesEnHtml(const QString &texte);

}  // namespace Releve
