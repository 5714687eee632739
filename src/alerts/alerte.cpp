/*
 * Builds the alert records and derives the kind and the buttons from a heading. Headings are thus
 * both display text and keys: GenreDe() and BoutonsSelonEntete() compare them with fixed words, so
 * a change of wording in one place must be carried to the others.
 */
#include "alerts/alerte.h"

#include "common/chaines.h"
#include "data/alerteprocessus.h"
#include "events/evenement.h"

namespace Alertes {

namespace {
const QString kCRLF = QStringLiteral("\r\n");
const QString kPrefixeEmail = QStringLiteral("E-mail de : ");
}  // namespace

QString EnteteEmail(const QString &nomExpediteur) {
  return kPrefixeEmail + nomExpediteur;
}

QString EnteteRappel() {
  return QStringLiteral("Rappel : Action programmée");
}

QString EnteteTelephone() {
  return QStringLiteral("Téléphone : Appel externe");
}

Genre GenreDe(const QString &entete) {
  // Fixed headings must match in full; a mail heading needs just its prefix, since the sender's
  // name follows it.
  if (entete == ModProcessus::EnteteAlerteProcessus(true)) return Genre::Confirmation;
  if (entete == ModProcessus::EnteteAlerteProcessus(false)) return Genre::Processus;
  if (entete == EnteteTelephone()) return Genre::Telephone;
  if (entete == EnteteRappel()) return Genre::Rappel;
  if (entete.startsWith(kPrefixeEmail)) return Genre::Email;
  return Genre::Autre;
}

QString TexteAvantMarqueOutlook(const QString &texte) {
  // "Visite (OTL7)" gives "Visite ", with the space before the mark kept; a mark at the very start
  // gives an empty text.
  const qsizetype p = texte.indexOf(QStringLiteral("(OTL"));
  return p < 0 ? texte : texte.left(p);
}

Alerte AlerteEmail(qint64 num, qint64 numSoc, const QString &nomExpediteur, const QString &sujet,
                   const QString &texte) {
  Alerte a;
  a.genre = Genre::Email;
  a.De = EnteteEmail(nomExpediteur);
  // The text is stored as given, so the caller cuts any Outlook mark beforehand.
  a.Contenu = sujet + kCRLF + texte;
  a.CleMail = num;
  a.CleSoc = numSoc;
  return a;
}

Alerte AlerteRappel(const QString &motFenetre, qint64 numSoc, const QString &societe,
                    const QDateTime &creation, const QString &texte) {
  // A creation at midnight reads as the day alone, as dates are written elsewhere.
  const QString quand = creation.time() == QTime(0, 0) ? Evenement::TexteDate(creation.date())
                                                       : Evenement::TexteDateHeure(creation);
  Alerte a;
  a.genre = Genre::Rappel;
  a.De = EnteteRappel();
  a.Contenu = motFenetre + kCRLF + kCRLF + societe + kCRLF + kCRLF + QStringLiteral("Le ") + quand +
              QStringLiteral(" vous avez écrit :") + kCRLF + texte;
  a.CleSoc = numSoc;
  return a;
}

Alerte AlerteProcessus(bool confirmation, const QString &corps) {
  Alerte a;
  a.genre = confirmation ? Genre::Confirmation : Genre::Processus;
  a.De = ModProcessus::EnteteAlerteProcessus(confirmation);
  a.Contenu = corps;
  return a;
}

Alerte AlerteTelephone(const QString &contenu) {
  Alerte a;
  a.genre = Genre::Telephone;
  a.De = EnteteTelephone();
  a.Contenu = contenu;
  return a;
}

Boutons BoutonsSelonEntete(const QString &entete, bool modeAuto) {
  // The three words compared below are six characters long and case counts. "Rappel : Action
  // programmée" gives Détail alone in the interactive copy and no button in the "Auto" run.
  const QString debut = entete.left(6);
  Boutons b;
  b.Valider = b.Annuler =
      debut == QLatin1String("Proces") && entete.contains(QLatin1String("soumis"));
  b.Repondre = !modeAuto && debut == QLatin1String("E-mail") &&
               !TraitementChaines::NormaliserChaine(entete).contains(QLatin1String("TELEPHON"));
  // Uses the Repondre just worked out, so a mail heading refused a reply loses Détail as well.
  b.Detail = !modeAuto && (b.Repondre || debut == QLatin1String("Rappel"));
  return b;
}

}  // namespace Alertes
