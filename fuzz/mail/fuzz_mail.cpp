// The mail object of received mail (POP3 retrieval, store, mailbox view) and the integration's
// raw-mail reading on any bytes: every field read, every attachment measured, the HTML body
// turned into text.
#include <cstddef>
#include <cstdint>

#include "mailintake/mailbrut.h"
#include "mail/relevemail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  const QByteArray mime(reinterpret_cast<const char *>(donnees), static_cast<qsizetype>(taille));
  Releve::Email e;
  if (e.ChargerMime(mime)) {
    e.DateLocale();
    e.TexteDate();
    e.Entetes();
    e.MimeTexte();
    e.CleGlobale();
    e.AdresseExpediteur();
    e.NomExpediteur();
    e.Expediteur();
    e.Sujet();
    e.Destinataires();
    e.Copies();
    e.Texte();
    Releve::HtmlVersTexte(e.Html());
    for (int i = 0; i < e.NbPiecesJointes(); ++i) {
      e.NomPieceJointe(i);
      e.TaillePieceJointe(i);
    }
    e.SupprimerPiecesJointes();
  }
  CourrierRecu::LireMailBrut(mime);
  return 0;
}
