#include "companies/financesociete.h"

#include <QRegularExpression>
#include <cmath>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/conversions.h"
#include "common/dates.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/lecturenombres.h"
#include "data/base.h"
#include "data/chiffreaffaires.h"
#include "data/controlesaisie.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/processus.h"
#include "data/saisiefinance.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace FinanceSociete {

Operation<qint64(QSqlDatabase db, bool avoir)> ProchainNumero("FinanceSociete::ProchainNumero",
                                                              qint64(-1));

namespace {

const QLatin1Char kBlancFinance(' ');

// Plain decimal notation of a number, up to 15 significant digits, "." as separator.
QString decimalSimple(double v) {
  if (v == 0) return QStringLiteral("0");
  QString s = QString::number(v, 'g', 15);
  if (s.contains(QLatin1Char('e'))) {
    s = QString::number(v, 'f', 6);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  return s;
}

// An amount right-aligned in its column; a longer one is shown whole, never cut to its end.
QString colonneMontant(const QVariant &valeur, int largeur) {
  return Montant(valeur).rightJustified(largeur, kBlancFinance);
}

// What an amount column shows of the paid amount: nothing paid reads as nothing, whether the
// row holds no amount (the quick entry, the finance window) or 0 (older finance windows wrote
// their empty box so).
QVariant montantRegle(const QVariantMap &l) {
  QVariant regle = l.value(QStringLiteral("MontantRegle"));
  if (regle.toDouble() == 0) regle = QVariant();
  return regle;
}

// A total with its type's sign: a credit note an older version stored positive shows
// deducted, as the figures count it.
QVariant totalSigne(const QVariantMap &l, const QString &colonne) {
  const QVariant v = l.value(colonne);
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (v.isNull() || !ok) return v;
  return QVariant(
      ChiffreAffaires::MontantSigne(l.value(QStringLiteral("TypeDocument")).toString(), d));
}

}  // namespace

const QStringList &TypesDocument() {
  static const QStringList l = {QStringLiteral("Devis"), QStringLiteral("Bon de commande"),
                                QStringLiteral("Proposition commerciale"),
                                QStringLiteral("Facture"), QStringLiteral("Avoir")};
  return l;
}

QString AGauche(const QString &texte, int n) {
  return texte.leftJustified(n, kBlancFinance, true);
}

QString ADroite(const QString &texte, int n) {
  return texte.size() > n ? texte.right(n) : texte.rightJustified(n, kBlancFinance);
}

QString Montant(const QVariant &valeur) {
  if (!valeur.isValid() || valeur.isNull()) return QString();
  bool ok = false;
  const double v = valeur.toDouble(&ok);
  if (!ok) return QString();
  // French form, two decimals, a plain blank between thousands (the list's font gives every
  // character the same width).
  QString t = QString::number(std::abs(v), 'f', 2);
  const qsizetype point = t.indexOf(QLatin1Char('.'));
  t[point] = QLatin1Char(',');
  for (qsizetype i = point - 3; i > 0; i -= 3) t.insert(i, kBlancFinance);
  return (v < 0 && t != QLatin1String("0,00") ? QStringLiteral("-") : QString(kBlancFinance)) + t;
}

QString TexteDate(const QVariant &valeur) {
  if (Systeme::EstDateNulle(valeur)) return QString();
  const QDateTime d = Sql::lireDateHeure(valeur);
  if (!d.isValid()) return QString();
  return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                 : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

Colonnes ColonnesDe(const QList<QVariantMap> &lignes, bool large) {
  Colonnes c;
  c.type = 4;     // "Type"
  c.montant = 8;  // "Total HT"
  for (const QVariantMap &l : lignes) {
    c.type = std::max<int>(
        c.type, std::min<int>(15, int(l.value(QStringLiteral("TypeDocument")).toString().size())));
    QVariantList montants{totalSigne(l, QStringLiteral("TotalHT"))};
    if (large) montants << totalSigne(l, QStringLiteral("TotalTTC")) << montantRegle(l);
    for (const QVariant &m : std::as_const(montants))
      c.montant = std::max<int>(c.montant, int(Montant(m).size()));
  }
  return c;
}

QString Ligne(const QVariantMap &l, bool large, const Colonnes &c) {
  const auto texte = [&l](const char *colonne) {
    return l.value(QString::fromLatin1(colonne)).toString();
  };
  QString s = TexteDate(l.value(QStringLiteral("DateCreation"))) + kBlancFinance +
              AGauche(texte("TypeDocument"), c.type) + kBlancFinance +
              colonneMontant(totalSigne(l, QStringLiteral("TotalHT")), c.montant) + kBlancFinance;
  // The narrow line ends on the state: padded to 8 but never cut ("Non réglé" lost its "é").
  if (!large) return s + texte("Etat").leftJustified(8, kBlancFinance);
  return s + colonneMontant(totalSigne(l, QStringLiteral("TotalTTC")), c.montant) +
         kBlancFinance + AGauche(texte("Etat"), 12) + kBlancFinance +
         colonneMontant(montantRegle(l), c.montant) + kBlancFinance +
         TexteDate(l.value(QStringLiteral("DateReglement")));
}

QString EnTete(bool large, const Colonnes &c) {
  // The date column is as wide as a date alone.
  QString s = AGauche(QStringLiteral("Date"), 10) + kBlancFinance +
              AGauche(QStringLiteral("Type"), c.type) + kBlancFinance +
              ADroite(QStringLiteral("Total HT"), c.montant) + kBlancFinance;
  if (!large) return s + QStringLiteral("Etat");
  return s + ADroite(QStringLiteral("TTC"), c.montant) + kBlancFinance +
         AGauche(QStringLiteral("Etat"), 12) + kBlancFinance + QStringLiteral("Règlement");
}

QList<Element> Lire(qint64 numSoc, bool large, bool *ok, Colonnes *colonnes) {
  QList<Element> elements;
  if (ok) *ok = true;
  if (colonnes) *colonnes = ColonnesDe({}, large);
  if (numSoc <= 0) return elements;
  // Nothing of a company the user may not see.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Num, TypeDocument, DateCreation, TotalHT, TotalTTC, Etat, "
                     "MontantRegle, DateReglement FROM Finance"),
      Filtre(QStringLiteral("NumSoc = ?"), {numSoc})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"))),
      QStringLiteral("ORDER BY DateCreation, Num"));
  bool lu = false;
  QList<QVariantMap> lignes = Sql::lignes(f.sql(), f.valeurs(), &lu);
  if (!lu) lignes = Sql::lignes(f.sql(), f.valeurs(), &lu);  // once more, the base fetched again
  if (!lu) {
    if (ok) *ok = false;
    return elements;
  }
  elements.reserve(lignes.size());
  const Colonnes c = ColonnesDe(lignes, large);
  if (colonnes) *colonnes = c;
  for (const QVariantMap &l : std::as_const(lignes))
    elements.append({l.value(QStringLiteral("Num")).toLongLong(), Ligne(l, large, c)});
  return elements;
}

// --- quick entry ---------------------------------------------------------------------------

double Presence(const QString &texte) {
  return Systeme::ValeurNombre(texte);
}

bool LireMontant(const QString &texte, double *valeur) {
  // The program's one reader of typed numbers ("1 200,50 €", "1.234,56", "1 200 EUR").
  const std::optional<double> n = Systeme::LireNombre(texte);
  if (!n) return false;
  if (valeur) *valeur = *n;
  return true;
}

QString EcrireMontant(double valeur) {
  QString s = decimalSimple(valeur);
  s.replace(QLatin1Char('.'), QLatin1Char(','));
  return s;
}

Etat Preparer(Saisie &s) {
  if (Presence(s.totalHT) == 0 && Presence(s.totalTTC) == 0) return Etat::SansMontant;
  if (s.numSoc <= 0 || s.typeDocument.isEmpty()) return Etat::Ignoree;
  if (!Fonctionnel::ExigerDroit(2)) return Etat::SansDroit;
  const double taux = Systeme::ValeurMontant(s.tva) / 100.0 + 1.0;
  double ht = 0, ttc = 0;
  const bool avecHT = !s.totalHT.trimmed().isEmpty(), avecTTC = !s.totalTTC.trimmed().isEmpty();
  if ((avecHT && !LireMontant(s.totalHT, &ht)) || (avecTTC && !LireMontant(s.totalTTC, &ttc)))
    return Etat::MontantIncorrect;
  if (!avecTTC && avecHT) ttc = ht * taux;
  if (!avecHT && avecTTC) ht = ttc / taux;
  // Written back in the one stored form, with the sign the document's type gives them (a
  // credit note typed positive is deducted).
  s.totalHT = EcrireMontant(ChiffreAffaires::MontantSigne(s.typeDocument, ht));
  s.totalTTC = EcrireMontant(ChiffreAffaires::MontantSigne(s.typeDocument, ttc));
  return Etat::Prete;
}

QString DetailEvenement(const Saisie &s) {
  return SaisieFinance::Detail(s.typeDocument, Systeme::ValeurMontant(s.totalTTC), s.devise);
}

bool AnnonceProposition(const QString &typeDocument) {
  for (const char *t : {"Devis", "Bon de commande", "Proposition commerciale"})
    if (typeDocument.contains(QLatin1String(t))) return true;
  return false;
}

Ecriture Enregistrer(const Saisie &s, const QDateTime &maintenant,
                     const Systeme::Annonce &annonce) {
  Ecriture e;
  // The right is the writer's to check too: a caller that skipped Preparer writes nothing.
  if (!Fonctionnel::ExigerDroit(2, &e.erreur)) return e;
  // The document's type gives the amounts their sign, whatever the caller prepared.
  const double ht =
      ChiffreAffaires::MontantSigne(s.typeDocument, Systeme::ValeurMontant(s.totalHT));
  const double ttc =
      ChiffreAffaires::MontantSigne(s.typeDocument, Systeme::ValeurMontant(s.totalTTC));
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  Sql::Transaction t(db);
  if (!t.active()) {
    // Nothing is written outside the transaction: the row and its event both, or neither.
    e.erreur = Sql::MessageEchec(
        QStringLiteral("Problème lors de l'enregistrement de l'élément financier"), t.erreur());
    e.dire = Sql::ADire(t.erreur());
    Systeme::LogError(QStringLiteral("Fiche societe - ValiderFinance"), 0, e.erreur);
    return e;
  }
  // The number is read under the numbering lock, the row written before it ends.
  const bool avoir = s.typeDocument == QLatin1String("Avoir");
  QVariant numero;
  if ((avoir || s.typeDocument == QLatin1String("Facture")) &&
      Schema::colonnesBase(db, QStringLiteral("Finance"))
          .contains(QStringLiteral("Numero"), Qt::CaseInsensitive)) {
    const qint64 n = ProchainNumero(db, avoir);
    numero = n > 0 ? QVariant(n) : QVariant();
    if (n <= 0) e.numFinance = -1;
  }
  QVariantMap valeurs{
      {QStringLiteral("NumSoc"), s.numSoc},
      {QStringLiteral("TypeDocument"), s.typeDocument},
      {QStringLiteral("TotalHT"), ht},
      {QStringLiteral("TotalTTC"), ttc},
      {QStringLiteral("Conditions"), QStringLiteral("A réception")},
      {QStringLiteral("Utilisateur"), s.utilisateur},
      {QStringLiteral("DateCreation"), maintenant.date()},
      {QStringLiteral("Montant1"), ht},
      {QStringLiteral("Quantite1"), 1},
      {QStringLiteral("Article1"), QStringLiteral("Saisie rapide")},
      {QStringLiteral("TVA1"), Systeme::ValeurMontant(s.tva)},
      // The currency's code, as the finance window stores it ("EUR", whatever the setting's case).
      {QStringLiteral("Devise"), SaisieFinance::CodeDevise(s.devise)},
      // Only an invoice awaits a payment.
      {QStringLiteral("Etat"),
       s.typeDocument.startsWith(QLatin1String("Fact")) ? QStringLiteral("Non réglé") : QString()},
      // Not paid yet: no payment date, as the finance window stores it.
      {QStringLiteral("DateReglement"), QVariant()}};
  if (numero.isValid()) valeurs.insert(QStringLiteral("Numero"), numero);
  if (e.numFinance == 0) e.numFinance = Sql::inserer(QStringLiteral("Finance"), valeurs);
  if (e.numFinance > 0) {
    // The event's date is the day and the time to the second, as typed events have it.
    const QDateTime quand(
        maintenant.date(),
        QTime(maintenant.time().hour(), maintenant.time().minute(), maintenant.time().second()));
    const Fiches::Resultat evenement =
        Fiches::Evenements().inserer({{QStringLiteral("NumSoc"), s.numSoc},
                                      {QStringLiteral("DateEvenement"), quand},
                                      {QStringLiteral("DateCreationEvt"), quand},
                                      {QStringLiteral("Utilisateur"), s.utilisateur},
                                      {QStringLiteral("Detail"), DetailEvenement(s)}});
    e.numEvenement = evenement.num;
    // A company deleted meanwhile: the finance line goes with the transaction.
    if (evenement.issue == Fiches::Issue::Supprime) e.erreur = evenement.supprime;
  }
  if (e.numFinance <= 0 || e.numEvenement <= 0 || !t.valider()) {
    t.annuler();
    e.numFinance = e.numEvenement = 0;
    if (e.erreur.isEmpty()) {
      e.erreur = Sql::MessageEchec(
          QStringLiteral("Problème lors de l'enregistrement de l'élément financier"));
      e.dire = Sql::ADire(Sql::DerniereErreur());
    }
    Systeme::LogError(QStringLiteral("Fiche societe - ValiderFinance"), 0, e.erreur);
    return e;
  }
  e.ok = true;
  Systeme::Annoncer(annonce, ModProcessus::JournaliserEcritureDifferee(
                                 QStringLiteral("Finance"), e.numFinance, QStringLiteral("C")));
  Systeme::Annoncer(annonce,
                    ModProcessus::JournaliserEcritureDifferee(QStringLiteral("Evenements"),
                                                              e.numEvenement, QStringLiteral("C")));
  return e;
}

}  // namespace FinanceSociete
