/*
 * Takes the decisions of a company screen from plain values: reading a placeholder's count,
 * keeping a multiple selection as text, choosing the leaves of a Shift range, and setting the
 * state of menu entries. The functions remember nothing between calls; the caller passes in what
 * the screen holds and applies the result. NumerosSelection reads back the text that
 * AjouterSelection extends.
 */
#include "companies/reglessocietes.h"

#include <QRegularExpression>

Operation<void(const QString &, QObject *, std::function<void(bool)>)> Fonctionnel::ImporterVCard(
    "Fonctionnel::ImporterVCard");

namespace ReglesProspect {

int NombreNoeudCompte(const QString &texte) {
  if (!texte.endsWith(QLatin1String("Contacts"))) return 0;
  static const QRegularExpression debut(QStringLiteral("^\\s*(\\d+)"));
  const QRegularExpressionMatch m = debut.match(texte);
  if (!m.hasMatch()) return 0;
  bool ok = false;
  const int n = m.captured(1).toInt(&ok);
  // A count too large for int fails to convert and gives 0, like a text that is no placeholder.
  return ok ? n : 0;
}

QString AjouterSelection(const QString &selection, qint64 num) {
  return selection + QString::number(num) + QLatin1Char(' ');
}

QList<qint64> NumerosSelection(const QString &selection) {
  QList<qint64> numeros;
  const QStringList morceaux = selection.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString &m : morceaux) {
    bool ok = false;
    const qint64 n = m.toLongLong(&ok);
    if (ok) numeros << n;
  }
  return numeros;
}

QList<int> PlageShift(const QList<qint64> &feuilles, qint64 a, qint64 b) {
  const qint64 bas = std::min(a, b), haut = std::max(a, b);
  QList<int> prises;
  bool dedans = false;
  for (qsizetype i = 0; i < feuilles.size(); ++i) {
    const qint64 n = feuilles.at(i);
    if (n <= 0) continue;
    if (n == bas) dedans = !dedans;
    // A separate test, not an else: when both ends are one company the two flips cancel, and the
    // walk never goes inside.
    if (n == haut) dedans = !dedans;
    if (n == bas || n == haut || dedans) prises << int(i);
  }
  return prises;
}

MenuProspect EtatMenuProspect(bool selection, const QVariantMap &fiche, const QString &mailFax,
                              bool droitSuppression) {
  const auto champ = [&](const char *nom) { return fiche.value(QLatin1String(nom)).toString(); };
  // Entries not set below, such as NewCat, keep the enabled default of MenuProspect.
  MenuProspect m;
  m.ProspectTel = selection || !champ("Telephone").isEmpty();
  m.ProspectMail = selection || !champ("Email").isEmpty();
  m.Modifier = !selection;
  m.SocCreerAO = !selection;
  // The company file is printed under the right to delete, as at the screen's load.
  m.ImprimerProspect = !selection && droitSuppression;
  m.ContactFAX = !champ("Fax").isEmpty() && !mailFax.isEmpty();
  m.OuvrirZel = champ("RaisonSociale").contains(QLatin1String("PARTICULIER"));
  m.Supprimer = champ("Categorie") != QLatin1String("CANDIDATS") && droitSuppression;
  // A merge deletes one of the two companies: greyed without that right.
  m.Fusionner = droitSuppression;
  return m;
}

std::optional<int> EntreeCochee(const QString &reglage, const int *valeurs, int n) {
  bool ok = false;
  const double v = reglage.trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  // Compared as doubles: with ValeursMenuSY, "5.0" ticks entry 1 and "1.5" ticks none.
  for (int i = 0; i < n; ++i)
    if (v == valeurs[i]) return i;
  return -1;
}

QString DejaVuApresChargement(int nbNoeuds) {
  return nbNoeuds < 5 ? QStringLiteral("Saisie") : QString();
}

}  // namespace ReglesProspect
