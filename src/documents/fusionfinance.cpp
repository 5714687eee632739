// Finance document codes of the merge: from the finance window while it is shown, else from
// the company's latest stored document.
#include <QSqlQuery>
#include <cmath>

#include "common/chaines.h"
#include "common/conversions.h"
#include "data/chiffreaffaires.h"
#include "data/droits.h"
#include "data/saisiefinance.h"
#include "data/sql.h"
#include "documents/fusioninterne.h"

namespace Fusion::Interne {

namespace {

void formeFenetre(Travail &w) {
  const Controles &controles = w.ctx.finance->controles;
  // The discount read as every amount is (a discount below one unit, a credit note's negative
  // one, are discounts all the same).
  const double remise = Systeme::ValeurMontant(ValeurControle(controles, QStringLiteral("Remise")));
  if (remise != 0)
    w.remplacerExact(
        QStringLiteral("#Pourcentage#"),
        w.v(ValeurControle(controles, QStringLiteral("Pourcentage")) + QStringLiteral(" %")));
  for (const Controle &c : controles) {
    // Nothing paid reads 0,00, as a stored document merges it ("Déjà réglé : 0,00", never
    // an empty amount).
    if (c.texte.trimmed().isEmpty() &&
        c.nom.compare(QLatin1String("MontantRegle"), Qt::CaseInsensitive) == 0) {
      w.remplacer(u'#' + c.nom + u'#', DeuxDecimales(0.0));
      continue;
    }
    // An empty field keeps its table cell open; a filled one is written as shown ("(EUR)", not
    // "( EUR)").
    w.remplacer(u'#' + c.nom + u'#', c.texte.isEmpty() ? QStringLiteral("&nbsp;") : w.vBr(c.texte));
  }
  // No discount: the template's discount label is blanked.
  if (remise == 0 &&
      (w.contientExact(QStringLiteral("TotalHT")) || w.contientExact(QStringLiteral("TTC")))) {
    const QString nbsp = QStringLiteral("&nbsp;");
    if (w.contientExact(QStringLiteral("Remise exceptionnelle"))) {
      w.remplacerExact(QStringLiteral("Remise exceptionnelle"), nbsp);
    } else {
      w.remplacerExact(QStringLiteral("exceptionnelle"), nbsp);
      w.remplacerExact(QStringLiteral("Remise"), nbsp);
    }
  }
}

bool estMontant(const QString &colonne) {
  return colonne.contains(QLatin1String("Montant")) || colonne.contains(QLatin1String("Total")) ||
         colonne.contains(QLatin1String("TVA"));
}

// The company's name and address: from the card when it shows this company (unsaved edits
// included), else from its row.
struct Adresse {
  QString raisonSociale, adresse1, adresse2, cp, ville;
};

Adresse adresseSocieteFinance(const Travail &w, qint32 societe) {
  Adresse a;
  if (w.ctx.fiche && qint64(Val(w.ctx.fiche->num)) == societe) {
    auto champ = [&](const char *nom) {
      return ValeurControle(w.ctx.fiche->controles, QString::fromLatin1(nom));
    };
    a = {champ("RaisonSociale"), champ("Adresse1"), champ("Adresse2"), champ("CP"), champ("Ville")};
    return a;
  }
  QVariantList v{societe};
  const QString vus = w.et(w.regle().societes(QStringLiteral("Societes")), &v);
  const Ligne s = LireLigne(QStringLiteral("Societes"),
                            QStringLiteral("SELECT RaisonSociale, Adresse1, Adresse2, CP, Ville "
                                           "FROM Societes WHERE Num = ?") +
                                vus,
                            v);
  if (s.existe())
    a = {s.texte(QStringLiteral("RaisonSociale")), s.texte(QStringLiteral("Adresse1")),
         s.texte(QStringLiteral("Adresse2")), s.texte(QStringLiteral("CP")),
         s.texte(QStringLiteral("Ville"))};
  return a;
}

Ligne documentFinance(const Travail &w, qint32 societe) {
  QVariantList vus;
  const QString debut = QStringLiteral("SELECT * FROM Finance WHERE NumSoc = ?") +
                        w.et(w.regle().parSociete(QStringLiteral("Finance.NumSoc")), &vus);
  const QString ordre = QStringLiteral(" ORDER BY DateCreation DESC, Num DESC");
  const QString table = QStringLiteral("Finance");
  if (w.ctx.courrier) {
    // Invoice-like templates take the latest invoice, the others the latest other document.
    const QString nom = TraitementChaines::Majuscules(w.ctx.courrier->nomModele);
    bool factures = false;
    for (const char *mot : {"FACTURE", "AVOIR", "RECOUVREMENT", "PAIEMENT", "IMPAY"})
      factures = factures || nom.contains(QLatin1String(mot));
    const Ligne l =
        LireLigne(table,
                  debut + QStringLiteral(" AND TypeDocument ") +
                      (factures ? QStringLiteral("LIKE ?") : QStringLiteral("NOT LIKE ?")) +
                      Sql::clauseEchappement() + ordre,
                  QVariantList{societe} + vus + QVariantList{QStringLiteral("%FACTURE%")});
    if (l.existe()) return l;
  }
  return LireLigne(table, debut + ordre, QVariantList{societe} + vus);
}

// The row with its type's sign: a credit note's prices, discount and totals merge deducted,
// however an older version stored them.
Ligne ligneSignee(const Ligne &d) {
  const QString type = d.texte(QStringLiteral("TypeDocument"));
  if (!ChiffreAffaires::EstDeduit(type)) return d;
  Ligne r = d;
  for (const QString &colonne : ChiffreAffaires::ColonnesMontants()) {
    const qsizetype i = r.index(colonne);
    if (i < 0 || r.valeurs.at(i).isNull()) continue;
    bool ok = false;
    const double v = r.valeurs.at(i).toDouble(&ok);
    if (ok) r.valeurs[i] = ChiffreAffaires::MontantSigne(type, v);
  }
  return r;
}

void formeStockee(Travail &w, const Ligne &lue, qint32 societe) {
  const Ligne d = ligneSignee(lue);
  for (qsizetype i = 2; i < d.noms.size(); ++i) {
    const QString &nom = d.noms.at(i);
    // Nothing paid merges as 0, whether the row holds no amount or 0.
    const bool rienRegle = d.valeurs.at(i).isNull() &&
                           nom.compare(QLatin1String("MontantRegle"), Qt::CaseInsensitive) == 0;
    if (d.valeurs.at(i).isNull() && !rienRegle) continue;
    bool ok = rienRegle;
    const double n = rienRegle ? 0.0 : d.valeurs.at(i).toDouble(&ok);
    w.remplacer(u'#' + nom + u'#', estMontant(nom) && ok ? DeuxDecimales(n) : w.v(d.texte(i)));
  }
  for (qsizetype i = 2; i < d.noms.size(); ++i)
    w.remplacerExact(u'#' + d.noms.at(i) + u'#', QStringLiteral(" "));

  auto nombre = [&](const QString &colonne) -> std::optional<double> {
    const QVariant v = d.valeur(colonne);
    bool ok = false;
    const double n = v.toDouble(&ok);
    if (v.isNull() || !ok) return std::nullopt;
    return n;
  };
  const QString type = d.texte(QStringLiteral("TypeDocument"));
  const auto remise = nombre(QStringLiteral("Remise"));
  const auto ttc = nombre(QStringLiteral("TotalTTC"));
  const auto ht = nombre(QStringLiteral("TotalHT"));
  // The lines as the finance window counts them: those with an article, each total to the cent
  // with the sign the type gives its price. A line without article counts for nothing.
  double sommeHT = 0, sommeTTC = 0;
  for (int i = 1; i <= 7; ++i) {
    if (d.texte(QStringLiteral("Article%1").arg(i)).isEmpty()) {
      for (const char *code : {"#PUHT%1#", "#TTC%1#"})
        w.remplacer(QString::fromLatin1(code).arg(i), QStringLiteral("&nbsp;"));
      continue;
    }
    const auto m = nombre(QStringLiteral("Montant%1").arg(i));
    const auto q = nombre(QStringLiteral("Quantite%1").arg(i));
    if (!m || !q) continue;
    const SaisieFinance::TotauxLigne l =
        SaisieFinance::Ligne(type, *q, *m, nombre(QStringLiteral("TVA%1").arg(i)).value_or(0));
    sommeHT += l.ht;
    sommeTTC += l.ttc;
    w.remplacer(QStringLiteral("#PUHT%1#").arg(i), DeuxDecimales(l.ht));
    w.remplacer(QStringLiteral("#TTC%1#").arg(i), DeuxDecimales(l.ttc));
  }
  // The discount's percentage of the lines' totals, as the window shows it: one rule for the
  // document shown and the document stored (never a share of the total left after it).
  QString pourcent = remise && ttc && ht
                         ? SaisieFinance::PourcentageRemise(*remise, sommeHT, sommeTTC, *ht, *ttc)
                         : QString();
  if (!pourcent.isEmpty()) {
    const qsizetype virgule = pourcent.indexOf(u',');
    if (virgule < 0) {
      // A whole percentage has two figures at least ("05 %").
      if (pourcent.size() < 2) pourcent.prepend(u'0');
    } else if (pourcent.size() - virgule - 1 > 2) {
      // One that no short percentage gives back (totals stored by another rule) prints to the
      // hundredth.
      const double p = QString(pourcent).replace(u',', u'.').toDouble();
      pourcent = QString::number(std::nearbyint(p * 100) / 100, 'f', 2).replace(u'.', u',');
    }
    w.remplacer(QStringLiteral("#Pourcentage#"), pourcent + QStringLiteral(" %"));
  } else {
    w.remplacer(QStringLiteral("#Pourcentage#"), QStringLiteral(" "));
  }
  if (remise && *remise == 0) {
    // The template's discount line and its zero percentage are blanked.
    for (const QString &t :
         {QStringLiteral("Remise exceptionnelle"), QStringLiteral("Remise ") + CRLF,
          QStringLiteral("  exceptionnelle"), QStringLiteral("00 %")})
      w.remplacer(t, QStringLiteral(" "));
  }
  // The tax total as the finance window works it out: the totals' difference (the discount
  // lowers it as it lowers them). The shipped templates name it #TotalTVA# or #TVA#.
  if (ttc && ht) {
    w.remplacer(QStringLiteral("#TVA#"), DeuxDecimales(*ttc - *ht));
    w.remplacer(QStringLiteral("#TotalTVA#"), DeuxDecimales(*ttc - *ht));
  }
  // Zero table cells stay empty.
  for (const char *zero : {">0<", ">&nbsp;0<", ">0,00<", ">&nbsp;0,00<"})
    w.remplacer(QString::fromLatin1(zero), QStringLiteral(">&nbsp;<"));
  w.remplacer(QStringLiteral("#Ref#"),
              QString::number(societe) + u'-' + d.texte(QStringLiteral("Num")));
  if (w.contient(QStringLiteral("#Soc#"))) {
    const Adresse a = adresseSocieteFinance(w, societe);
    const QString br = QStringLiteral("<br>");
    w.remplacer(QStringLiteral("#Soc#"), w.v(a.raisonSociale) + br + w.v(a.adresse1) + br +
                                             w.v(a.adresse2) + br + w.v(a.cp) + u' ' +
                                             w.v(a.ville));
  }
}

}  // namespace

bool PhaseFinance(Travail &w) {
  if (w.ctx.finance) {
    formeFenetre(w);
    return false;
  }
  if (!w.contientExact(QStringLiteral("TotalHT")) && !w.contientExact(QStringLiteral("TotalTTC")))
    return false;
  const qint32 societe = w.societeEffective();
  const Ligne d = documentFinance(w, societe);
  if (d.existe()) {
    formeStockee(w, d, societe);
    return false;
  }
  // From the letter window, the user may create the document and the merge starts again.
  if (!w.ctx.courrier || !w.ctx.demander || !w.ctx.creerDocumentFinance) return false;
  // Only a user who may create finance documents is offered one (the window would refuse it).
  if (!Fonctionnel::ExigerDroit(2)) return false;
  if (!Systeme::Demander(w.ctx.demander,
                         QStringLiteral("Ce modèle fait référence à un élément financier. "
                                        "Souhaitez-vous en créer un pour ce contact ?")))
    return false;
  return w.ctx.creerDocumentFinance(adresseSocieteFinance(w, societe).raisonSociale);
}

}  // namespace Fusion::Interne
