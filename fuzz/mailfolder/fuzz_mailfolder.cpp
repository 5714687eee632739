// The local mail folder's reading on any bytes: one .eml file read whole (LireMail), the
// folder's list (its headers read for the dates), and the header-block readings of the inbox
// run (sent date, mail item or not, sender, the mail handed to the store).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "mailfolder/boitereception.h"
#include "mailfolder/lecturemail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  static QTemporaryDir dossier;
  // The inbox run asks the contacts folder for a sender without address: a contact answers.
  static const bool lie = [] {
    Outlook::ContactExpediteurBoite.Lier([](const QString &, Outlook::ExpediteurBoite *c) {
      c->adresse = QStringLiteral("contact@exemple.fr");
      c->nom = QStringLiteral("Dupont Jean");
      return true;
    });
    return true;
  }();
  (void)lie;
  const QByteArray octets(reinterpret_cast<const char *>(donnees), static_cast<qsizetype>(taille));
  const QString chemin = dossier.filePath(QStringLiteral("mail.eml"));
  {
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(octets);
  }
  const Outlook::MailLu m = Outlook::LireMail(chemin);
  for (const Outlook::PieceJointe &p : m.pieces) (void)p.nom.size();
  Outlook::MailsDossier(dossier.path());
  Outlook::MailsBoite(dossier.path());
  const qsizetype fin = octets.indexOf("\n\n");
  const QByteArray entetes = fin < 0 ? octets : octets.left(fin + 1);
  Outlook::DateEnvoiEntetes(entetes);
  Outlook::EstCourrierEntetes(entetes);
  Outlook::ExpediteurEntetes(entetes);
  Outlook::MimeMailBoite(chemin);
  return 0;
}
