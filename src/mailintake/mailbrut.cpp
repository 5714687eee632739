// clang-format off
// GMime pulls in GLib headers with a struct member named "signals", a keyword macro of Qt:
// it must come before any Qt header (this file takes no precompiled header).
#include <gmime/gmime.h>
#include "mailintake/mailbrut.h"
#include "mailfolder/lecturemailmime.h"
// clang-format on

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace CourrierRecu {

namespace {

// What a delivery-status part states: a failed, a delayed delivery.
void mailBrut_rapport(GMimePart *part, MailBrut *etat) {
  // Multiline matching lets ^ match at every line, so one "Action: failed" among several
  // recipients is enough; "action : FAILED" matches too.
  static const QRegularExpression echecRemise(
      QStringLiteral("^[ \\t]*Action[ \\t]*:[ \\t]*failed\\b"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
  static const QRegularExpression retardRemise(
      QStringLiteral("^[ \\t]*Action[ \\t]*:[ \\t]*delayed\\b"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
  // Latin-1 gives each byte one character, so no content fails to decode, and the keywords sought
  // are plain ASCII.
  const QString rapport = QString::fromLatin1(LectureMail::ContenuDePartie(part));
  // The flags are only ever raised: one report may set both, and a later report cannot clear what
  // an earlier one stated.
  if (echecRemise.match(rapport).hasMatch()) etat->echecRemise = true;
  if (retardRemise.match(rapport).hasMatch()) etat->retardRemise = true;
}

QByteArray mailBrut_lireFichier(const QString &chemin, bool *ok) {
  QFile f(chemin);
  *ok = f.open(QIODevice::ReadOnly);
  return *ok ? f.readAll() : QByteArray();
}

}  // namespace

MailBrut LireMailBrut(const QByteArray &octets) {
  MailBrut m;
  GMimeMessage *message = LectureMail::Analyser(octets);
  if (!message) return m;
  m.ok = true;
  const LectureMail::Structure s = LectureMail::Parcourir(message);
  for (const LectureMail::Piece &p : s.pieces)
    m.pieces.append({p.nom, LectureMail::ContenuPiece(p)});
  for (GMimePart *r : s.rapports) mailBrut_rapport(r, &m);
  // Released only once the attachments and reports have been read out of its parts.
  g_object_unref(message);
  return m;
}

MailBrut LireFichierMail(const QString &chemin) {
  bool ok = false;
  const QByteArray octets = mailBrut_lireFichier(chemin, &ok);
  return ok ? LireMailBrut(octets) : MailBrut{};
}

bool RenommerPieces(const QString &chemin, const QStringList &noms) {
  bool ok = false;
  const QByteArray octets = mailBrut_lireFichier(chemin, &ok);
  if (!ok) return false;
  GMimeMessage *message = LectureMail::Analyser(octets);
  if (!message) return false;
  LectureMail::Structure s = LectureMail::Parcourir(message);
  // The walk is the one LireMailBrut makes, so index i means the same attachment in both. The
  // shorter list ends the loop: two names for three attachments leave the third as it is.
  for (qsizetype i = 0; i < s.pieces.size() && i < noms.size(); ++i)
    if (!noms.at(i).isEmpty()) LectureMail::FixerNomPiece(s.pieces[i], noms.at(i));
  GMimeStream *flux = g_mime_stream_mem_new();
  g_mime_object_write_to_stream(GMIME_OBJECT(message), nullptr, flux);
  GByteArray *texte = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(flux));
  // A deep copy, since the byte array belongs to the stream released just below.
  const QByteArray nouveau(reinterpret_cast<const char *>(texte->data), qsizetype(texte->len));
  g_object_unref(flux);
  g_object_unref(message);
  // An empty text would otherwise replace the stored mail with an empty file.
  if (nouveau.isEmpty()) return false;
  // Nothing touches the stored mail before commit, which also fails if the write failed; that is
  // why the result of write is not tested.
  QSaveFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(nouveau);
  return f.commit();
}

}  // namespace CourrierRecu
