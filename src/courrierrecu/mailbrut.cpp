// clang-format off
// GMime pulls in GLib headers with a struct member named "signals", a keyword macro of Qt:
// it must come before any Qt header (this file takes no precompiled header).
#include <gmime/gmime.h>
#include "courrierrecu/mailbrut.h"
#include "messaging/relevemail.h"
// clang-format on

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <functional>

namespace CourrierRecu {

namespace {

void mailBrut_initialiser() {
  static const bool fait = [] {
    g_mime_init();
    return true;
  }();
  (void)fait;
}

// The text of a part as it stands (headers and body), for the report parts.
QByteArray mailBrut_texteObjet(GMimeObject *objet) {
  if (GMIME_IS_PART(objet)) return Releve::ContenuDePartie(GMIME_PART(objet));
  char *t = g_mime_object_to_string(objet, nullptr);
  const QByteArray r(t ? t : "");
  g_free(t);
  return r;
}

bool mailBrut_estType(GMimeObject *objet, const char *type, const char *sousType) {
  GMimeContentType *ct = g_mime_object_get_content_type(objet);
  return ct && g_mime_content_type_is_type(ct, type, sousType);
}

bool mailBrut_marqueePieceJointe(GMimeObject *objet) {
  const char *disposition = g_mime_object_get_disposition(objet);
  return disposition && g_ascii_strcasecmp(disposition, "attachment") == 0;
}

// Walks the parts in the mail's order and hands every attachment part to `visite`.
// `etat` records what a delivery-status part states (a failed, a delayed delivery).
void mailBrut_parcourir(GMimeObject *objet, bool elementLie, MailBrut *etat,
                        const std::function<void(GMimePart *)> &visite) {
  if (GMIME_IS_MESSAGE_PART(objet)) return;  // a forwarded mail stays whole
  if (GMIME_IS_MULTIPART(objet)) {
    GMimeMultipart *mp = GMIME_MULTIPART(objet);
    const bool lie = mailBrut_estType(objet, "multipart", "related");
    const int n = g_mime_multipart_get_count(mp);
    for (int i = 0; i < n; ++i)
      mailBrut_parcourir(g_mime_multipart_get_part(mp, i), lie && i > 0, etat, visite);
    return;
  }
  if (mailBrut_estType(objet, "message", "delivery-status") ||
      mailBrut_estType(objet, "message", "global-delivery-status")) {
    static const QRegularExpression echecRemise(
        QStringLiteral("^[ \\t]*Action[ \\t]*:[ \\t]*failed\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression retardRemise(
        QStringLiteral("^[ \\t]*Action[ \\t]*:[ \\t]*delayed\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    const QString rapport = QString::fromLatin1(mailBrut_texteObjet(objet));
    if (echecRemise.match(rapport).hasMatch()) etat->echecRemise = true;
    if (retardRemise.match(rapport).hasMatch()) etat->retardRemise = true;
    return;
  }
  if (!GMIME_IS_PART(objet)) return;
  GMimePart *part = GMIME_PART(objet);
  const char *nom = g_mime_part_get_filename(part);
  if (!nom || !*nom) return;  // an unnamed part is a body, not a document
  // A picture shown by an HTML body is no document of the mail.
  if (elementLie && !mailBrut_marqueePieceJointe(objet)) return;
  visite(part);
}

GMimeMessage *mailBrut_analyser(const QByteArray &octets) {
  mailBrut_initialiser();
  GMimeStream *flux = g_mime_stream_mem_new_with_buffer(octets.constData(), size_t(octets.size()));
  GMimeParser *analyseur = g_mime_parser_new_with_stream(flux);
  GMimeMessage *message = g_mime_parser_construct_message(analyseur, nullptr);
  g_object_unref(analyseur);
  g_object_unref(flux);
  return message;
}

QByteArray mailBrut_lireFichier(const QString &chemin, bool *ok) {
  QFile f(chemin);
  *ok = f.open(QIODevice::ReadOnly);
  return *ok ? f.readAll() : QByteArray();
}

}  // namespace

MailBrut LireMailBrut(const QByteArray &octets) {
  MailBrut m;
  GMimeMessage *message = mailBrut_analyser(octets);
  if (!message) return m;
  m.ok = true;
  if (GMimeObject *racine = g_mime_message_get_mime_part(message))
    mailBrut_parcourir(racine, false, &m, [&m](GMimePart *part) {
      m.pieces.append(
          {QString::fromUtf8(g_mime_part_get_filename(part)), Releve::ContenuDePartie(part)});
    });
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
  GMimeMessage *message = mailBrut_analyser(octets);
  if (!message) return false;
  int i = 0;
  MailBrut etat;
  if (GMimeObject *racine = g_mime_message_get_mime_part(message))
    mailBrut_parcourir(racine, false, &etat, [&](GMimePart *part) {
      if (i < noms.size() && !noms.at(i).isEmpty())
        g_mime_part_set_filename(part, noms.at(i).toUtf8().constData());
      ++i;
    });
  GMimeStream *flux = g_mime_stream_mem_new();
  g_mime_object_write_to_stream(GMIME_OBJECT(message), nullptr, flux);
  GByteArray *texte = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(flux));
  const QByteArray nouveau(reinterpret_cast<const char *>(texte->data), int(texte->len));
  g_object_unref(flux);
  g_object_unref(message);
  if (nouveau.isEmpty()) return false;
  QSaveFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(nouveau);
  return f.commit();
}

}  // namespace CourrierRecu
