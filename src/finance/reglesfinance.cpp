#include "finance/reglesfinance.h"

#include <QLocale>
#include <QSet>
#include <cmath>

#include "common/chaines.h"
#include "common/conversions.h"
#include "common/lecturenombres.h"
#include "data/chiffreaffaires.h"
#include "data/saisiefinance.h"

namespace ReglesFinance {

namespace {

QString reglesFinance_virgule(QString t) {
  t.replace(QLatin1Char('.'), QLatin1Char(','));
  return t;
}

// Halves to the even neighbour, as the stored amounts and the percentage are rounded.
double reglesFinance_arrondi(double v, int decimales) {
  const double f = std::pow(10.0, decimales);
  return std::nearbyint(v * f) / f;
}

// An amount the pass wrote as text, read back for its next writing.
double reglesFinance_relire(const QString &texte) {
  double v = 0;
  if (LectureLocale(texte, &v)) return v;
  return ValeurMontant(texte);
}

bool reglesFinance_commencePar(const QString &texte, const char *debut) {
  return texte.startsWith(QLatin1String(debut));
}

}  // namespace

QString Champ(const char *nom, int ligne) {
  return QString::fromLatin1(nom) + QString::number(ligne);
}

// --- readings and writings ------------------------------------------------------------------

double ValeurMontant(const QString &texte) {
  return Systeme::ValeurMontant(texte);
}

double ValeurNombre(const QString &texte) {
  return Systeme::ValeurNombre(texte);
}

bool LectureLocale(const QString &texte, double *valeur) {
  const std::optional<double> n = Systeme::LireNombre(texte);
  if (n && valeur) *valeur = *n;
  return n.has_value();
}

QString Montant(double valeur) {
  return Systeme::TexteMontant(valeur);
}

QString Nombre(double valeur) {
  if (valeur == 0) return QStringLiteral("0");
  return reglesFinance_virgule(QString::number(valeur, 'g', 15));
}

void MontantsEnForme(Champs &c) {
  const QString type = c.value(QStringLiteral("TypeDocument"));
  for (int n = 1; n <= kLignes; ++n) {
    QString &prix = c[Champ("Montant", n)];
    double v = 0;
    if (!prix.trimmed().isEmpty() && LectureLocale(prix, &v))
      prix = Montant(ChiffreAffaires::MontantSigne(type, v));
  }
}

// --- the totals pass ----------------------------------------------------------------------

void CalculerTotaux(Champs &c, const QString &tvaDefaut) {
  if (c.value(QStringLiteral("TypeDocument")).isEmpty() &&
      c.value(QStringLiteral("Article1")).isEmpty())
    return;
  // Every field the pass writes exists before references to them are taken (an insertion
  // would move them).
  for (const char *nom : {"TypeDocument", "Etat", "Devise", "Conditions", "Remise", "Pourcentage",
                          "TotalHT", "TotalTTC", "TotalTVA", "TVA"})
    c[QString::fromLatin1(nom)];
  for (int n = 1; n <= kLignes; ++n)
    for (const char *nom : {"Article", "Quantite", "Montant", "TVA", "PUHT", "TTC"})
      c[Champ(nom, n)];
  // Document defaults.
  QString &type = c[QStringLiteral("TypeDocument")];
  if (type.isEmpty()) type = QStringLiteral("Facture");
  if (type.left(4) == QLatin1String("Fact") && c.value(QStringLiteral("Etat")).isEmpty())
    c[QStringLiteral("Etat")] = QStringLiteral("Non réglé");
  if (c.value(QStringLiteral("Devise")).isEmpty())
    c[QStringLiteral("Devise")] = QStringLiteral("EUR");
  if (c.value(QStringLiteral("Conditions")).isEmpty() &&
      (reglesFinance_commencePar(type, "Fact") || reglesFinance_commencePar(type, "Bon ") ||
       reglesFinance_commencePar(type, "Devis")))
    c[QStringLiteral("Conditions")] = QStringLiteral("A réception");

  // Lines in use: defaults and line totals, each price with the type's sign. A line without
  // article counts for nothing: it shows no totals (what the save stores and reopening shows).
  for (int n = 1; n <= kLignes; ++n) {
    if (c.value(Champ("Article", n)).isEmpty()) {
      c[Champ("PUHT", n)].clear();
      c[Champ("TTC", n)].clear();
      continue;
    }
    QString &quantite = c[Champ("Quantite", n)];
    if (quantite.isEmpty()) quantite = QStringLiteral("1");
    QString &tva = c[Champ("TVA", n)];
    if (tva.isEmpty()) tva = tvaDefaut;
    QString &prix = c[Champ("Montant", n)];
    if (prix.isEmpty()) prix = Montant(0.0);  // "0,00", as every other amount reads
    const SaisieFinance::TotauxLigne l =
        SaisieFinance::Ligne(type, ValeurNombre(quantite), ValeurMontant(prix), ValeurMontant(tva));
    c[Champ("PUHT", n)] = Montant(l.ht);
    c[Champ("TTC", n)] = Montant(l.ttc);
  }

  // A document without VAT shows the rate 0 on its lines whose two totals are equal.
  if (c.value(QStringLiteral("TotalHT")) == c.value(QStringLiteral("TotalTTC"))) {
    for (int n = 1; n <= kLignes; ++n) {
      const QString puht = c.value(Champ("PUHT", n)), ttc = c.value(Champ("TTC", n));
      if (!ttc.isEmpty() && ValeurNombre(puht) != 0 && puht == ttc)
        c[Champ("TVA", n)] = QStringLiteral("0");
    }
  }

  // Discount: always the amount of a percentage of the lines' totals with VAT, deducted as the
  // lines are (a credit note's discount is negative as its lines are). An amount typed alone
  // gives its whole percentage.
  double s = 0;
  for (int n = 1; n <= kLignes; ++n) s += ValeurMontant(c.value(Champ("TTC", n)));
  QString &remise = c[QStringLiteral("Remise")];
  QString &pourcentage = c[QStringLiteral("Pourcentage")];
  if (!pourcentage.isEmpty() && remise.isEmpty())
    remise = Nombre(s * ValeurNombre(pourcentage) / 100.0);
  if (pourcentage.isEmpty() && !remise.isEmpty() && s != 0) {
    const double r = ChiffreAffaires::MontantSigne(type, ValeurNombre(remise));
    pourcentage = QString::number(qint64(reglesFinance_arrondi(r / s * 100.0, 0)));
  }
  if (!pourcentage.isEmpty()) remise = Nombre(s * ValeurNombre(pourcentage) / 100.0);
  if (pourcentage.isEmpty() && remise.isEmpty()) pourcentage = remise = QStringLiteral("0");

  // Totals.
  double sommeHT = 0;
  for (int n = 1; n <= kLignes; ++n) sommeHT += ValeurMontant(c.value(Champ("PUHT", n)));
  const double taux = ValeurNombre(pourcentage);
  c[QStringLiteral("TotalHT")] =
      Montant(reglesFinance_arrondi(sommeHT * (100.0 - taux) / 100.0, 2));
  QString &totalTTC = c[QStringLiteral("TotalTTC")];
  if (!pourcentage.isEmpty()) totalTTC = Nombre(s * (1.0 - taux / 100.0));
  totalTTC = Montant(reglesFinance_relire(totalTTC));
  double ttc = 0, ht = 0;
  if (LectureLocale(totalTTC, &ttc) && LectureLocale(c.value(QStringLiteral("TotalHT")), &ht)) {
    c[QStringLiteral("TotalTVA")] = Montant(ttc - ht);
    c[QStringLiteral("TVA")] = c.value(QStringLiteral("TotalTVA"));
  }
  if (!remise.isEmpty()) remise = Montant(reglesFinance_relire(remise));
  // No discount: both fields end empty. (The amount is read with its decimals, so that a
  // discount below one unit is kept.)
  if (ValeurMontant(remise) == 0) {
    remise.clear();
    pourcentage.clear();
  }
}

void Arreter(Champs &c, const QString &tvaDefaut) {
  MontantsEnForme(c);
  // A line without article and without amount leaves nothing behind (a quantity or a rate the
  // pass once filled in).
  for (int n = 1; n <= kLignes; ++n) {
    if (!c.value(Champ("Article", n)).isEmpty() || ValeurMontant(c.value(Champ("Montant", n))) != 0)
      continue;
    for (const char *nom : {"Quantite", "Montant", "TVA", "PUHT", "TTC"})
      if (c.contains(Champ(nom, n))) c[Champ(nom, n)].clear();
  }
  CalculerTotaux(c, tvaDefaut);
}

QString LigneSansArticle(const Champs &c) {
  for (int n = 1; n <= kLignes; ++n)
    if (c.value(Champ("Article", n)).trimmed().isEmpty() &&
        ValeurMontant(c.value(Champ("Montant", n))) != 0)
      return QStringLiteral(
                 "La ligne %1 a un prix mais aucun article : aucun total ne la compterait. "
                 "Saisissez son article, ou effacez son prix et sa quantité.")
          .arg(n);
  return {};
}

void PourcentageCharge(Champs &c, const QString &tvaDefaut) {
  if (!c.value(QStringLiteral("Pourcentage")).trimmed().isEmpty()) return;
  const double remise = ValeurMontant(c.value(QStringLiteral("Remise")));
  if (remise == 0) return;
  // The lines' totals as the pass works them out, on a copy.
  Champs lignes = c;
  lignes[QStringLiteral("Remise")].clear();
  CalculerTotaux(lignes, tvaDefaut);
  double sommeHT = 0, sommeTTC = 0;
  for (int n = 1; n <= kLignes; ++n) {
    sommeHT += ValeurMontant(lignes.value(Champ("PUHT", n)));
    sommeTTC += ValeurMontant(lignes.value(Champ("TTC", n)));
  }
  c[QStringLiteral("Pourcentage")] = SaisieFinance::PourcentageRemise(
      ChiffreAffaires::MontantSigne(c.value(QStringLiteral("TypeDocument")), remise), sommeHT,
      sommeTTC, ValeurMontant(c.value(QStringLiteral("TotalHT"))),
      ValeurMontant(c.value(QStringLiteral("TotalTTC"))));
}

void RemiseDuPourcentage(Champs &c) {
  double s = 0;
  for (int n = 1; n <= kLignes; ++n) s += ValeurMontant(c.value(Champ("TTC", n)));
  c[QStringLiteral("Remise")] =
      Nombre(s * ValeurNombre(c.value(QStringLiteral("Pourcentage"))) / 100.0);
}

void EtatReglement(Champs &c, const QDate &aujourdhui) {
  const QString regle = c.value(QStringLiteral("MontantRegle"));
  if (ValeurNombre(regle) != 0 && c.value(QStringLiteral("DateReglement")).isEmpty())
    c[QStringLiteral("DateReglement")] = aujourdhui.toString(QStringLiteral("dd/MM/yyyy"));
  // A cancelled document stays cancelled: a payment on it is recorded, and never brings an
  // invoice its credit note cancelled back into the turnover and the debts.
  if (c.value(QStringLiteral("Etat")) == QStringLiteral("Annulée")) return;
  double p = ValeurMontant(regle);
  double t = ValeurMontant(c.value(QStringLiteral("TotalTTC")));
  // A credit note's total is negative: what is paid back is compared by size.
  if (t < 0) {
    t = -t;
    p = std::abs(p);
  }
  if (!(t > p)) c[QStringLiteral("Etat")] = QStringLiteral("Réglé");
  if (p > 0 && t > p) c[QStringLiteral("Etat")] = QStringLiteral("Réglé partiellement");
}

void ChoisirType(Champs &c, const QString &type) {
  c[QStringLiteral("TypeDocument")] = type;
  const QString debut = type.left(4);
  const bool facture = debut == QLatin1String("Fact");
  const bool etatVide = c.value(QStringLiteral("Etat")).isEmpty();
  c[QStringLiteral("Etat")] = (facture && etatVide) ? QStringLiteral("Non réglé") : QString();
  if (facture && c.value(QStringLiteral("Conditions")).isEmpty())
    c[QStringLiteral("Conditions")] = QStringLiteral("A réception");
  if ((debut == QLatin1String("Devi") || debut == QLatin1String("Bon ") ||
       debut == QLatin1String("Prop")) &&
      c.value(QStringLiteral("Conditions")).isEmpty())
    c[QStringLiteral("Conditions")] = QStringLiteral("A la commande");
}

void ChoisirMode(Champs &c, const QString &mode, const QDate &aujourdhui) {
  c[QStringLiteral("ModeReglement")] = mode;
  const QString avant = c.value(QStringLiteral("MontantRegle"));
  if (ValeurNombre(avant) == 0) {
    c[QStringLiteral("MontantRegle")] = c.value(QStringLiteral("TotalTTC"));
    if (c.value(QStringLiteral("MontantRegle")) != avant) EtatReglement(c, aujourdhui);
  }
}

// --- credit notes -------------------------------------------------------------------------------

QString ObjetAvoir(const QString &numero, const QString &date, const QString &reference) {
  if (!numero.trimmed().isEmpty())
    return QStringLiteral("Avoir relatif à la facture n° ") + numero.trimmed();
  QString t = QStringLiteral("Avoir relatif à la facture");
  if (!date.trimmed().isEmpty()) t += QStringLiteral(" du ") + date.trimmed().left(10);
  if (!reference.trimmed().isEmpty())
    t += QStringLiteral(" (réf. ") + reference.trimmed() + QLatin1Char(')');
  return t;
}

Champs ChampsAvoir(const Champs &facture, const QDate &aujourdhui, const QString &tvaDefaut) {
  Champs c = facture;
  // The invoice's discount as its percentage (a stored invoice's, read back with its decimals).
  PourcentageCharge(c, tvaDefaut);
  const QString objet = ObjetAvoir(facture.value(QStringLiteral("Numero")),
                                   facture.value(QStringLiteral("DateCreation")),
                                   facture.value(QStringLiteral("Ref")));
  for (const char *nom : {"Num", "Numero", "Etat", "MontantRegle", "DateReglement", "Conditions",
                          "ModeReglement", "Ref"})
    c[QString::fromLatin1(nom)].clear();
  c[QStringLiteral("TypeDocument")] = QStringLiteral("Avoir");
  c[QStringLiteral("DateCreation")] = aujourdhui.toString(QStringLiteral("dd/MM/yyyy"));
  c[QStringLiteral("Objet")] = objet;
  // The link the figures pair the credit note and its invoice by.
  c[QStringLiteral("Conditions")] =
      ChiffreAffaires::LienAvoir(facture.value(QStringLiteral("NumSoc")).trimmed().toLongLong(),
                                 facture.value(QStringLiteral("Num")).trimmed().toLongLong());
  // Every price of a credit note is deducted: a line the invoice deducted (a negative price)
  // gives back through a negative quantity, so that each line is the invoice's line turned.
  for (int n = 1; n <= kLignes; ++n) {
    if (c.value(Champ("Article", n)).isEmpty()) continue;
    if (ValeurMontant(c.value(Champ("Montant", n))) >= 0) continue;
    QString &quantite = c[Champ("Quantite", n)];
    const double q = quantite.trimmed().isEmpty() ? 1.0 : ValeurNombre(quantite);
    quantite = Nombre(-q);
  }
  // The invoice's discount percentage: the same share of the turned lines.
  c[QStringLiteral("Remise")].clear();
  Arreter(c, tvaDefaut);
  return c;
}

// --- fixed lists ------------------------------------------------------------------------------

const QStringList &Devises() {
  static const QStringList l = {"AUD", "CAD", "CHF", "EUR", "GBP",
                                "JPY", "NZD", "USD", "YEN", "ZAR"};
  return l;
}

const QStringList &ModesReglement() {
  static const QStringList l = {
      QStringLiteral("Cheque"),         QStringLiteral("Virement"),
      QStringLiteral("Mandat"),         QStringLiteral("Lettre de change"),
      QStringLiteral("Billet à ordre"), QStringLiteral("Espece"),
      QStringLiteral("PayPal"),         QStringLiteral("Troc")};
  return l;
}

// --- article suggestions ----------------------------------------------------------------------

QString ItemSuggestion(const QString &article, const QVariant &prix) {
  const double v =
      prix.typeId() == QMetaType::QString ? ValeurMontant(prix.toString()) : prix.toDouble();
  return article.leftJustified(60, u' ', true) + Nombre(v);
}

void LireSuggestion(const QString &item, QString *article, QString *prix) {
  if (article) *article = item.left(60).trimmed();
  if (prix) *prix = Nombre(reglesFinance_relire(item.mid(60).trimmed()));
}

QStringList Suggestions(const QList<QPair<QString, QVariant>> &lignes) {
  QStringList items;
  QSet<QString> vus;
  for (const auto &[article, prix] : lignes) {
    if (vus.contains(article)) continue;
    vus.insert(article);
    items << ItemSuggestion(article, prix);
  }
  return items;
}

int RechercherArticle(const QStringList &items, const QString &texte) {
  const QString cle = texte.toUpper();
  for (int i = 0; i < items.size(); ++i)
    if (items.at(i).left(cle.size()).toUpper() == cle) return i;
  return -1;
}

}  // namespace ReglesFinance
