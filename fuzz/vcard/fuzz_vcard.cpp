// The vCard reader on any bytes: every card, its name cut into surname and first name, its
// company test. Reading stays linear and bounded whatever the bytes.
#include <cstddef>
#include <cstdint>

#include "imports/vcardlecture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  const QByteArray octets(reinterpret_cast<const char *>(donnees), static_cast<qsizetype>(taille));
  const QList<LectureVCard::Carte> cartes = LectureVCard::Lire(octets);
  qsizetype texte = 0;
  for (const LectureVCard::Carte &c : cartes) {
    QString nom, prenom;
    c.NomPrenom(&nom, &prenom);
    texte += nom.size() + prenom.size() + c.NomLu().size() + c.Email.size() + c.Note.size();
    (void)c.EstCarteSociete();
    (void)c.AUnNom();
  }
  // A decoded text is never much longer than its bytes (a name may appear in two fields).
  if (texte > 8 * qint64(taille) + 64) __builtin_trap();
  return 0;
}
