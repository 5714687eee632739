/*
 * Gives a report test a database of its own and the rows to query in it. Building the bench
 * creates the environment, then the base; the static helpers then write through Sql, which takes
 * no reference to the bench, so they need a live one whose ouvert() is true. The current user and
 * rights sit in principale(), shared by the whole process, and droitExport() changes them at any
 * moment. Company numbers returned by societe() link the contacts, events and finance rows, so a
 * company has to be inserted first.
 */
#pragma once
// One report-queries test's bench: its own folders, a fresh base of the engine, the user
// "Paul" with every right, the clock on Monday 16 March 2026 at 10:00, and companies,
// contacts, events and finance documents written as the screens write them.
#include <QDateTime>
#include <QFile>
#include <QString>
#include <memory>

#include "common/principale.h"
#include "data/sql.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

class BancRequetes {
 public:
  // Members are initialised in the order they are declared, so the environment exists before the
  // base is created inside it.
  explicit BancRequetes(Support::Moteur moteur)
      : env(std::make_unique<Support::Environnement>()),
        base(std::make_unique<Support::BaseDeTest>(moteur)) {
    principale().Utilisateur = QStringLiteral("Paul");
    // Drops a rights string left in the shared object by an earlier droitExport() call.
    principale().Droits.clear();
  }
  // The base goes before the environment it was created in; the explicit resets keep that order
  // even if the members are moved.
  ~BancRequetes() {
    base.reset();
    env.reset();
  }
  bool ouvert() const { return base->ouverte(); }
  const char *erreur() const { return base->erreur(); }

  // Rights of the current user: every one but right 5 (export) when `export_` is false.
  static void droitExport(bool export_) {
    // Rights are separated by semicolons and counted from 0, so right 5 is the sixth of the
    // fifteen values.
    principale().Droits = export_ ? QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1")
                                  : QStringLiteral("1;1;1;1;1;0;1;1;1;1;1;1;1;1;1");
  }

  // Every company gets the same creation date, 1 June 2025, so tests cannot tell companies apart
  // by it.
  static qint64 societe(const QString &nom, const QString &ville, const QString &categorie,
                        const QString &proprietaire = QStringLiteral("Paul")) {
    return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom},
                                                     {QStringLiteral("Ville"), ville},
                                                     {QStringLiteral("Categorie"), categorie},
                                                     {QStringLiteral("Proprietaire"), proprietaire},
                                                     {QStringLiteral("DateCreation"),
                                                      QDateTime(QDate(2025, 6, 1), QTime(9, 0))}});
  }
  static qint64 contact(qint64 numSoc, const QString &nom, const QString &fonction) {
    return Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), numSoc},
                                                     {QStringLiteral("Nom"), nom},
                                                     {QStringLiteral("Fonction"), fonction}});
  }
  // One date fills both the event and its creation, so a period filter on either column keeps the
  // same rows.
  static qint64 evenement(qint64 numSoc, const QDateTime &date, const QString &detail) {
    return Sql::inserer(QStringLiteral("Evenements"),
                        {{QStringLiteral("NumSoc"), numSoc},
                         {QStringLiteral("DateEvenement"), date},
                         {QStringLiteral("DateCreationEvt"), date},
                         {QStringLiteral("Detail"), detail},
                         {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}});
  }
  // The date is fixed at 1 February 2026 and TotalHT is the sole amount written.
  static qint64 finance(qint64 numSoc, const QString &type, double totalHT) {
    return Sql::inserer(QStringLiteral("Finance"), {{QStringLiteral("NumSoc"), numSoc},
                                                    {QStringLiteral("TypeDocument"), type},
                                                    {QStringLiteral("DateCreation"),
                                                     QDateTime(QDate(2026, 2, 1), QTime(0, 0))},
                                                    {QStringLiteral("TotalHT"), totalHT}});
  }
  // A table name cannot be bound as a parameter, so it is joined to the statement; pass a plain
  // constant.
  static int nombre(const char *table) {
    return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table))
        .toInt();
  }

  // The usual seed: four companies (one whose name needs escaping and holds an apostrophe),
  // their contacts, events around the clock's day and three finance documents.
  struct Graine {
    qint64 atelier = 0, dupont = 0, lyon = 0, nord = 0;
  };
  static Graine semer() {
    Graine g;
    g.atelier = societe(QStringLiteral("L'Atelier <Bleu> & Co"), QStringLiteral("Lyon"),
                        QStringLiteral("Clients"));
    // The one company not owned by Paul: a filter on him keeps three of the four.
    g.dupont = societe(QStringLiteral("Dupont SA"), QStringLiteral("Paris"),
                       QStringLiteral("Pistes"), QStringLiteral("Claire"));
    g.lyon = societe(QStringLiteral("Lyonnaise des Bois"), QStringLiteral("Lyon"),
                     QStringLiteral("Clients"));
    g.nord = societe(QStringLiteral("Nord Transports"), QStringLiteral("Lille"),
                     QStringLiteral("Pistes"));
    contact(g.atelier, QStringLiteral("Martin"), QStringLiteral("Gérant"));
    contact(g.lyon, QStringLiteral("Bernard"), QStringLiteral("Acheteur"));
    contact(g.dupont, QStringLiteral("Petit"), QStringLiteral("PDG"));
    // Against 16 March 2026 the three events are 24, 14 and 6 days old: one in February, two in
    // March.
    evenement(g.atelier, QDateTime(QDate(2026, 2, 20), QTime(10, 0)),
              QStringLiteral("Ancien appel"));
    evenement(g.atelier, QDateTime(QDate(2026, 3, 2), QTime(14, 30)),
              QStringLiteral("Rendez-vous"));
    evenement(g.lyon, QDateTime(QDate(2026, 3, 10), QTime(9, 0)), QStringLiteral("Devis envoyé"));
    finance(g.atelier, QStringLiteral("Facture"), 1200.5);
    finance(g.lyon, QStringLiteral("Facture"), 800);
    // The quote must stay out of invoice totals: invoices alone give 1200.5 + 800 = 2000.5, and
    // 7000.5 means it was counted.
    finance(g.nord, QStringLiteral("Devis"), 5000);
    return g;
  }

  std::unique_ptr<Support::Environnement> env;
  std::unique_ptr<Support::BaseDeTest> base;
};
