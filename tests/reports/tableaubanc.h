/*
 * Fills the test database with fixed rows through Sql::inserer, so a database must be open before
 * a helper runs. semer goes first: it inserts the companies, then the finance documents and
 * candidates that refer to them, and returns the three company ids in a Jeu. semerActions takes
 * that Jeu to attach its events. The small row helpers can also be called alone by a test that
 * builds its own data.
 */
#pragma once
// The seeded base of the dashboard's tests: companies, clients, finance documents and
// candidates around 15 June 2024, with a user and an article holding an apostrophe.
#include <QDateTime>
#include <QtTest>

#include "data/sql.h"

namespace BancTableau {

// Local time. The seeded dates are placed around this moment, so moving it shifts which rows are
// past, future or out of range.
const QDateTime kMaintenant(QDate(2024, 6, 15), QTime(10, 0));

// The text must match the format exactly, time included; "2024-06-15" alone gives an invalid
// QDateTime without any error.
inline QDateTime dh(const char *texte) {
  return QDateTime::fromString(QString::fromLatin1(texte), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The name is inserted after the copy, so it replaces a RaisonSociale already present in `autres`.
inline qint64 societe(const QString &nom, const QVariantMap &autres) {
  QVariantMap c = autres;
  c.insert(QStringLiteral("RaisonSociale"), nom);
  return Sql::inserer(QStringLiteral("Societes"), c);
}

// The four explicit arguments win over the same keys in `autres`. The total is stored as given,
// never worked out from the article lines.
inline qint64 finance(qint64 soc, const QString &type, const char *date, double ttc,
                      const QVariantMap &autres = {}) {
  QVariantMap c = autres;
  c.insert(QStringLiteral("NumSoc"), soc);
  c.insert(QStringLiteral("TypeDocument"), type);
  c.insert(QStringLiteral("DateCreation"), dh(date));
  c.insert(QStringLiteral("TotalTTC"), ttc);
  // Paul is only a default: a Utilisateur passed in `autres` is kept, which is how Beta's invoice
  // gets `obrien`.
  if (!c.contains(QStringLiteral("Utilisateur")))
    c.insert(QStringLiteral("Utilisateur"), QStringLiteral("Paul"));
  return Sql::inserer(QStringLiteral("Finance"), c);
}

// Must stay void, because QVERIFY returns from the function on failure. That return leaves only
// this helper; the caller carries on with its next statement.
inline void evenement(qint64 soc, const QString &utilisateur, const char *date,
                      const QString &detail) {
  QVERIFY(Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("NumSoc"), soc},
                                                      {QStringLiteral("Utilisateur"), utilisateur},
                                                      {QStringLiteral("DateEvenement"), dh(date)},
                                                      {QStringLiteral("DateCreationEvt"), dh(date)},
                                                      {QStringLiteral("Detail"), detail}}) > 0);
}

struct Jeu {
  qint64 a = 0, b = 0, c = 0;
};

// The seeded base every data test reads.
// `obrien`: the user who owns Beta and its paid invoice.
inline Jeu semer(const QString &obrien = QStringLiteral("O'Brien")) {
  Jeu j;
  // The gap between the two dates is the time taken to become a client: 30 days for Alpha, 20 and
  // a half for Beta.
  const auto client = [](const char *creation, const char *devenu, const QString &proprietaire) {
    return QVariantMap{{QStringLiteral("DateCreation"), dh(creation)},
                       {QStringLiteral("DateClient"), dh(devenu)},
                       {QStringLiteral("Proprietaire"), proprietaire},
                       {QStringLiteral("Categorie"), QStringLiteral("CLIENT")}};
  };
  const QString paul = QStringLiteral("Paul");
  j.a = societe(QStringLiteral("Alpha"), client("2023-09-10 00:00", "2023-10-10 00:00", paul));
  j.b = societe(QStringLiteral("Beta l'Ancienne"),
                client("2024-01-01 00:00", "2024-01-21 12:00", obrien));
  j.c = societe(QStringLiteral("Gamma"), client("2024-06-01 00:00", "2024-06-30 00:00", paul));
  // Up to 20 days ahead: the first column; later: left out; on the first day at midnight:
  // counted (the twelve months begin that day).
  societe(QStringLiteral("Delta"), client("2024-06-03 00:00", "2024-07-03 00:00", paul));
  // 10 July is 25 days after 15 June, beyond the 20-day limit; Delta, at 18 days, is within it.
  societe(QStringLiteral("Epsilon"), client("2024-06-10 00:00", "2024-07-10 00:00", paul));
  societe(QStringLiteral("Phi"), client("2023-01-01 00:00", "2023-07-01 00:00", paul));
  societe(QStringLiteral("Gaia"), client("2023-06-01 00:00", "2023-07-01 08:00", paul));

  const QString chaise = QStringLiteral("Chaise d'écolier");
  finance(j.a, QStringLiteral("Facture"), "2024-02-10 09:00", 1200.50,
          {{QStringLiteral("MontantRegle"), 400},
           {QStringLiteral("Etat"), QString()},
           {QStringLiteral("Article1"), chaise},
           {QStringLiteral("Montant1"), 100},
           {QStringLiteral("Quantite1"), 10},
           {QStringLiteral("Article3"), QStringLiteral("Table")},
           {QStringLiteral("Montant3"), 50.25},
           {QStringLiteral("Quantite3"), 2}});
  finance(j.b, QStringLiteral("Facture"), "2024-02-20 09:00", 300,
          {{QStringLiteral("MontantRegle"), 300},
           {QStringLiteral("Utilisateur"), obrien},
           {QStringLiteral("Article1"), QStringLiteral("Table")},
           {QStringLiteral("Montant1"), 200},
           {QStringLiteral("Quantite1"), 1}});
  finance(j.a, QStringLiteral("Facture"), "2023-11-05 09:00", 500,
          {{QStringLiteral("Etat"), QStringLiteral("Annulée")},
           {QStringLiteral("Article2"), chaise},
           {QStringLiteral("Montant2"), 20},
           {QStringLiteral("Quantite2"), 5},
           {QStringLiteral("MontantRegle"), 0}});
  finance(j.c, QStringLiteral("Devis"), "2024-03-03 09:00", 1000,
          {{QStringLiteral("Article1"), chaise}});
  finance(j.c, QStringLiteral("Bon de commande"), "2024-03-04 09:00", 501);
  finance(j.b, QStringLiteral("Avoir"), "2024-06-01 09:00", -2.5,
          {{QStringLiteral("Utilisateur"), QStringLiteral("Anne")}});
  // One day before the twelve months that begin on 1 July 2023.
  finance(j.a, QStringLiteral("Facture"), "2023-06-30 09:00", 999,
          {{QStringLiteral("MontantRegle"), 999}});
  // Never paid: no amount paid and no state recorded.
  finance(j.b, QStringLiteral("Facture"), "2024-05-01 09:00", 100);

  // The rows share one name and differ by date and user; the last date falls before 1 July 2023.
  for (const auto &[date, utilisateur] :
       {std::pair{"2024-05-05 09:00", "Paul"}, std::pair{"2024-05-06 09:00", "Anne"},
        std::pair{"2023-06-20 09:00", "Paul"}}) {
    Sql::inserer(QStringLiteral("CV"),
                 {{QStringLiteral("Nom"), QStringLiteral("Martin")},
                  {QStringLiteral("DateIntegration"), dh(date)},
                  {QStringLiteral("Utilisateur"), QString::fromLatin1(utilisateur)}});
  }
  return j;
}

// Anne d'Arc's (`anne`) phone calls: two in June (one later in the month), one in January, one
// twelve months back, one next month; a meeting; a call of Paul.
inline void semerActions(const Jeu &j, const QString &anne = QStringLiteral("Anne d'Arc")) {
  const QString tel = QStringLiteral("Contact téléphonique");
  evenement(j.a, anne, "2024-06-10 09:00", QStringLiteral("Appel (") + tel + QLatin1Char(')'));
  // Tied to none of the seeded companies, and dated after 15 June but still within the month.
  evenement(-1, anne, "2024-06-28 09:00", QLatin1Char('(') + tel + QStringLiteral(") rappel"));
  evenement(j.a, anne, "2024-07-02 09:00", QLatin1Char('(') + tel + QLatin1Char(')'));
  evenement(j.b, anne, "2024-01-15 09:00", QLatin1Char('(') + tel + QLatin1Char(')'));
  evenement(j.b, anne, "2023-06-20 09:00", QLatin1Char('(') + tel + QLatin1Char(')'));
  // Same user and month as the June calls, so only the label in the text tells it apart.
  evenement(j.b, anne, "2024-06-05 09:00", QStringLiteral("(Rendez-vous / Entretien)"));
  evenement(j.b, QStringLiteral("Paul"), "2024-06-05 09:00",
            QLatin1Char('(') + tel + QLatin1Char(')'));
}

}  // namespace BancTableau
