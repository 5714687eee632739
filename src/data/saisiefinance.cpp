#include "data/saisiefinance.h"

#include <QStringList>
#include <cmath>

#include "common/conversions.h"
#include "data/chiffreaffaires.h"

namespace SaisieFinance {

QString Devise(const QString &devise) {
  const QString d = devise.trimmed();
  if (d.compare(QLatin1String("EUR"), Qt::CaseInsensitive) == 0 ||
      d.compare(QLatin1String("euro"), Qt::CaseInsensitive) == 0 ||
      d.compare(QLatin1String("euros"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("€");
  return d;
}

QString CodeDevise(const QString &devise) {
  // The finance window's list of currencies.
  static const QStringList codes = {
      QStringLiteral("AUD"), QStringLiteral("CAD"), QStringLiteral("CHF"), QStringLiteral("EUR"),
      QStringLiteral("GBP"), QStringLiteral("JPY"), QStringLiteral("NZD"), QStringLiteral("USD"),
      QStringLiteral("YEN"), QStringLiteral("ZAR")};
  const QString d = devise.trimmed();
  if (d.isEmpty() || Devise(d) == QStringLiteral("€") || d == QStringLiteral("€"))
    return QStringLiteral("EUR");
  for (const QString &c : codes)
    if (d.compare(c, Qt::CaseInsensitive) == 0) return c;
  return d;
}

QString Detail(const QString &typeDocument, double totalTTC, const QString &devise) {
  // The total with the sign the type gives it: a credit note reads deducted.
  QString t = QStringLiteral("Saisie élément financier :\r\n") + typeDocument.trimmed() +
              QLatin1Char(' ') +
              Systeme::TexteMontant(ChiffreAffaires::MontantSigne(typeDocument, totalTTC));
  const QString d = Devise(devise);
  if (!d.isEmpty()) t += QLatin1Char(' ') + d;
  return t + QStringLiteral(" TTC");
}

QDate DateClient(const QString &typeDocument, const QString &dateClient, const QDate &aujourdhui) {
  if (typeDocument.trimmed() != QLatin1String("Facture") || !dateClient.trimmed().isEmpty())
    return {};
  return aujourdhui;
}

TotauxLigne Ligne(const QString &typeDocument, double quantite, double prix, double taux) {
  // Each total to the cent as it is written, the one with VAT from the one without as shown.
  TotauxLigne l;
  l.ht = Systeme::ValeurMontant(
      Systeme::TexteMontant(quantite * ChiffreAffaires::MontantSigne(typeDocument, prix)));
  l.ttc = Systeme::ValeurMontant(Systeme::TexteMontant((taux / 100.0 + 1.0) * l.ht));
  return l;
}

QString PourcentageRemise(double remise, double sommeHT, double sommeTTC, double totalHT,
                          double totalTTC) {
  if (remise == 0 || sommeTTC == 0) return {};
  // The totals' rule (the finance window's pass): the discount is the percentage's share of the
  // lines' totals with VAT, the totals what is left of them; each compared as it is written.
  const auto centimes = [](double v) { return Systeme::TexteMontant(v); };
  const auto redonne = [&](double p) {
    return centimes(sommeTTC * p / 100.0) == centimes(remise) &&
           centimes(std::nearbyint(sommeHT * (100.0 - p) / 100.0 * 100.0) / 100.0) ==
               centimes(totalHT) &&
           centimes(sommeTTC * (1.0 - p / 100.0)) == centimes(totalTTC);
  };
  const double part = remise / sommeTTC * 100.0;
  const auto ecrire = [](double p, int decimales) {
    QString t = QString::number(p, 'f', decimales);
    if (t.contains(u'.')) {
      while (t.endsWith(u'0')) t.chop(1);
      if (t.endsWith(u'.')) t.chop(1);
    }
    return t.replace(u'.', u',');
  };
  for (int decimales = 0; decimales <= 4; ++decimales) {
    const double f = std::pow(10.0, decimales);
    const double p = std::nearbyint(part * f) / f;
    if (redonne(p)) return ecrire(p, decimales);
  }
  QString t = QString::number(part, 'g', 15);
  return t.replace(u'.', u',');
}

}  // namespace SaisieFinance
