/*
 * Builds the text blocks that describe deleted companies and their contacts, and appends them to
 * the journal. PartieSociete assembles a block from LigneSociete and LigneContact, which read each
 * column through one lookup and formatter, and Ajouter writes the finished block. Apart from
 * Ajouter these functions only return text, so the caller must still hold the rows' values when it
 * builds the block.
 */
#include "companies/journalsuppression.h"

#include <QDateTime>

#include "common/dates.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/plateforme.h"
#include "data/sql.h"

namespace JournalSuppression {

namespace {

const QString kFinLigneJournalSuppr = QStringLiteral("\r\n");

// A value in its default text form: nothing for a null, dates in the French short form
// (with the time when there is one), numbers with a decimal comma.
QString texte(const QVariant &v, bool estDate) {
  if (v.isNull() || !v.isValid()) return QString();
  if (estDate) {
    // A date that cannot be read is written as an empty value, like a null one; a time of exactly
    // midnight is left out.
    const QDateTime dt = Sql::lireDateHeure(v);
    if (!dt.isValid() || Systeme::EstDateNulle(v)) return QString();
    return dt.time() == QTime(0, 0) ? Systeme::TexteDate(dt)
                                    : Systeme::TexteDate(dt, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  }
  // Fifteen significant digits hide binary rounding noise. The locale's grouping blanks, narrow or
  // plain no-break, are then removed: 1234567.5 becomes "1234567,5".
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
    return Horloge::localeFr()
        .toString(v.toDouble(), 'g', 15)
        .remove(QChar(0x202F))
        .remove(QChar(0xA0));
  return v.toString();
}

QString champJournalSuppr(const QVariantMap &ligne, const char *nom) {
  // The requested name decides the formatting, not the value's type: DateClient and DateCreation
  // are treated as dates because they begin with "Date".
  const bool estDate = qstrncmp(nom, "Date", 4) == 0;
  // Keys are compared without regard to case, so the lookup does not depend on how the query
  // spelled its columns. An absent column gives an empty text, which keeps the later values in
  // their positions.
  for (auto it = ligne.cbegin(); it != ligne.cend(); ++it)
    if (it.key().compare(QLatin1String(nom), Qt::CaseInsensitive) == 0)
      return texte(it.value(), estDate);
  return QString();
}

}  // namespace

QString Fichier() {
  return Plateforme::DossierTemp() + QStringLiteral("/Zel_log_suppression.txt");
}

QString LigneSociete(const QVariantMap &s, const QString &utilisateur) {
  // The order here is the order of the values in the line. An empty column still takes its place
  // between two semicolons.
  static const char *const colonnes[] = {
      "RaisonSociale", "Adresse1", "Adresse2",   "CP",    "Pays",       "Telephone",
      "Fax",           "SiteWeb",  "APE",        "Siret", "CA",         "StatutJuridique",
      "MaisonMere",    "Effectif", "NomContact", "Email", "DateClient", "DateCreation",
      "Free1",         "Free2",    "Free3",      "Free4", "Free5",      "Free6"};
  QStringList valeurs;
  for (const char *c : colonnes) valeurs << champJournalSuppr(s, c);
  // The clock is read once for both parts: two readings around midnight could pair one day's date
  // with the next day's time.
  const QDateTime maintenant = Horloge::maintenant();
  return maintenant.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
         maintenant.toString(QStringLiteral("HH:mm:ss")) +
         QStringLiteral(" - Suppression Société par ") + utilisateur + QStringLiteral(" : ") +
         valeurs.join(QLatin1Char(';'));
}

QString LigneContact(const QVariantMap &c) {
  const QString remarques = champJournalSuppr(c, "Remarques");
  // The title is derived from the remarks, which are then written unchanged. Remarks
  // "Mme;rappeler" therefore give a line that begins with "Mme;" and ends with "Mme;rappeler".
  QString l =
      remarques.contains(QLatin1String("Mme;")) ? QStringLiteral("Mme;") : QStringLiteral("M;");
  for (const char *col : {"Nom", "Prenom", "Fonction", "Telephone", "Mobile"})
    l += champJournalSuppr(c, col) + QLatin1Char(';');
  return l + remarques;
}

QString PartieSociete(const QVariantMap &societe, const QList<QVariantMap> &contacts,
                      const QString &utilisateur) {
  QString p = LigneSociete(societe, utilisateur) + kFinLigneJournalSuppr;
  if (contacts.isEmpty()) return p;
  // The company line has already ended, so this extra line end makes the empty line. Each contact
  // then begins with a line end, and the return adds the one that closes the last contact.
  p += kFinLigneJournalSuppr + QStringLiteral("Contacts supprimés :");
  for (const QVariantMap &c : contacts) p += kFinLigneJournalSuppr + LigneContact(c);
  return p + kFinLigneJournalSuppr;
}

bool Ajouter(const QString &bloc, QString *erreur) {
  return Systeme::EcrireFichier(Fichier(), bloc, 1, erreur);
}

}  // namespace JournalSuppression
