/*
 * Gives a mailbox window test a known starting state and helpers that insert the rows it reads.
 * Building the bench creates the environment and the base, then sets the clock, the current user
 * and the parameters, which live outside the object and are reached through global calls. A test
 * checks ouvert(), inserts its rows with the static helpers, then calls fenetre(). The helpers
 * return the result of Sql::inserer, so the number of a company can be handed on to contact(),
 * mail() or evenement().
 */
#pragma once
// One mailbox test's bench: its own folders, a fresh base of the engine, the user "Paul" of the
// firm "Société Test", the clock on Monday 16 March 2026 at 10:00, and a few rows seeded as the
// received-mail store and the journal keep them.
#include <QDateTime>
#include <QtTest>
#include <memory>

#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "mailbox/ecransmessagerie.h"
#include "mailbox/formmessagerie.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

class BancMessagerie {
 public:
  explicit BancMessagerie(Support::Moteur moteur)
      : env(std::make_unique<Support::Environnement>()),
        base(std::make_unique<Support::BaseDeTest>(moteur)) {
    // The seeding helpers compute their dates from Horloge::maintenant(), so the clock is fixed
    // before a row can be inserted.
    Horloge::fixer(Support::instantDeReference());
    Principale &p = principale();
    p.Utilisateur = QStringLiteral("Paul");
    // The object behind principale() is not created by the bench, so rights set by an earlier test
    // in the same process are emptied here.
    p.Droits.clear();
    // Users are inserted only into an open base. A failed opening does not stop the constructor:
    // the test learns of it from ouvert() and erreur().
    if (base->ouverte())
      Support::semerUtilisateurs({QStringLiteral("Anne"), QStringLiteral("Paul"),
                                  QStringLiteral("Société Test"), QStringLiteral("Systeme")});
    Parametres::FixerValeur(QStringLiteral("RaisonSociale"), QStringLiteral("Société Test"));
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("paul@societe.fr"));
    Messagerie::EnregistrerEcrans();
  }
  ~BancMessagerie() {
    // Windows are unloaded while the base still exists, then the base goes before the environment
    // that was built ahead of it.
    Ecrans::DechargerTout();
    base.reset();
    env.reset();
  }
  bool ouvert() const { return base->ouverte(); }
  const char *erreur() const { return base->erreur(); }

  // The mailbox window, shown.
  FormMessagerie *fenetre() {
    // Null stands for two failures: Ecrans gave no FormMessagerie, or the window was not exposed
    // within the default wait of QTest. The caller tests the pointer and does not delete it, since
    // the destructor unloads the screens through Ecrans.
    auto *f = qobject_cast<FormMessagerie *>(Ecrans::Obtenir(FormMessagerie::Nom()));
    if (!f) return nullptr;
    f->show();
    if (!QTest::qWaitForWindowExposed(f)) return nullptr;
    return f;
  }

  static qint64 societe(const QString &nom, const QString &email = {}) {
    return Sql::inserer(QStringLiteral("Societes"),
                        {{QStringLiteral("RaisonSociale"), nom}, {QStringLiteral("Email"), email}});
  }
  static qint64 contact(qint64 numSoc, const QString &nom, const QString &email) {
    return Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), numSoc},
                                                     {QStringLiteral("Nom"), nom},
                                                     {QStringLiteral("Email"), email}});
  }
  // A received mail of Paul's, already integrated.
  static qint64 mail(const QString &sujet, const QString &contenu, const QString &type = {},
                     const QString &expediteur = QStringLiteral("jean@client.fr"),
                     qint64 numSoc = 0) {
    // With the clock at 16 March 10:00, the row is dated 15 March 10:00, so it is always one day
    // old. NumSoc stays 0 unless the caller passes a company number.
    return Sql::inserer(QStringLiteral("Messages"),
                        {{QStringLiteral("DateHeure"), Horloge::maintenant().addDays(-1)},
                         {QStringLiteral("nomExpediteur"), QStringLiteral("Jean Client")},
                         {QStringLiteral("EmailExpediteur"), expediteur},
                         {QStringLiteral("NomDestinataire"), QStringLiteral("Paul")},
                         {QStringLiteral("emaildestinataire"), QStringLiteral("paul@societe.fr")},
                         {QStringLiteral("Sujet"), sujet},
                         {QStringLiteral("Utilisateur"), QStringLiteral("Paul")},
                         {QStringLiteral("Type"), type},
                         {QStringLiteral("Contenu"), contenu},
                         {QStringLiteral("MAJBase"), true},
                         {QStringLiteral("NumSoc"), numSoc},
                         {QStringLiteral("ResultatMAJ"), QStringLiteral("Intégré")}});
  }
  static qint64 evenement(qint64 numSoc, const QString &detail,
                          const QString &utilisateur = QStringLiteral("Paul")) {
    // Both dates get the same instant, one day before the fixed clock.
    return Sql::inserer(QStringLiteral("Evenements"),
                        {{QStringLiteral("NumSoc"), numSoc},
                         {QStringLiteral("DateEvenement"), Horloge::maintenant().addDays(-1)},
                         {QStringLiteral("DateCreationEvt"), Horloge::maintenant().addDays(-1)},
                         {QStringLiteral("Detail"), detail},
                         {QStringLiteral("Utilisateur"), utilisateur}});
  }

  // Members are built in declaration order, so env must stay declared before base.
  std::unique_ptr<Support::Environnement> env;
  std::unique_ptr<Support::BaseDeTest> base;
};
