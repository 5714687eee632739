#pragma once
// One processes test's bench: its own folders, a fresh base of the engine, the user "Paul"
// with every right (and his row of Utilisateurs), the clock on Monday 16 March 2026 at 10:00, and
// rows of Processus, Societes, Modeles and Evenements written as the editor, the company card, the
// template editor and the planner write them.
#include <QDateTime>
#include <QString>
#include <memory>

#include "common/horloge.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "processes/definitionsprocessus.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

class BancProcessus {
 public:
  explicit BancProcessus(Support::Moteur moteur)
      : env(std::make_unique<Support::Environnement>()),
        base(std::make_unique<Support::BaseDeTest>(moteur)) {
    principale().Utilisateur = QStringLiteral("Paul");
    principale().Droits.clear();
    principale().ListeUtilisateurs = {QStringLiteral("Claire Martin"), QStringLiteral("Paul"),
                                      QStringLiteral("Systeme")};
    regler("MonEmail", QStringLiteral("paul@societe.fr"));
    regler("EmailSociete", QStringLiteral("contact@societe.fr"));
    regler("RaisonSociale", QStringLiteral("Ma Société"));
    // Paul's own row, every right: the tasks of the processes he saves act for him.
    if (base->ouverte()) {
      const Support::SemisDeTest semis;
      Sql::inserer(QStringLiteral("Utilisateurs"),
                   {{QStringLiteral("UserName"), QStringLiteral("paul")},
                    {QStringLiteral("ComputerName"), QStringLiteral("poste")},
                    {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}});
    }
  }
  ~BancProcessus() {
    base.reset();
    env.reset();
  }
  bool ouvert() const { return base->ouverte(); }
  const char *erreur() const { return base->erreur(); }

  static void regler(const char *cle, const QString &valeur) {
    Parametres::FixerValeur(QString::fromLatin1(cle), valeur);
  }

  // A process; `taches` are the stored slots ("J;k;p1;p2"), the others written free.
  static qint64 processus(const QString &description, int declencheur, const QString &param,
                          const QStringList &taches, bool confirmation = false, bool actif = true) {
    QList<ModProcessus::Tache> t;
    for (const QString &s : taches) t << ModProcessus::LireTache(s);
    ModProcessus::Definition d;
    d.description = description;
    d.declencheur = declencheur;
    d.param = param;
    d.confirmation = confirmation;
    d.actif = actif;
    d.subordonne = ModProcessus::EcrireTaches(t);
    return ModProcessus::EnregistrerDefinition(d) ? d.num : -1;
  }

  static qint64 societe(const QString &nom, const QString &contact = QString(),
                        const QString &email = QString(),
                        const QString &categorie = QStringLiteral("Pistes")) {
    return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom},
                                                     {QStringLiteral("NomContact"), contact},
                                                     {QStringLiteral("Email"), email},
                                                     {QStringLiteral("Categorie"), categorie}});
  }
  static QString categorie(qint64 num) {
    return Sql::valeur(QStringLiteral("SELECT Categorie FROM Societes WHERE Num = ?"), {num})
        .toString();
  }

  static qint64 modele(const QString &nom, const QString &type, const QString &sujet,
                       const QString &contenu) {
    return Sql::inserer(QStringLiteral("Modeles"), {{QStringLiteral("NomModele"), nom},
                                                    {QStringLiteral("TypeModele"), type},
                                                    {QStringLiteral("Sujet"), sujet},
                                                    {QStringLiteral("Contenu"), contenu}});
  }

  static qint64 evenement(qint64 numSoc, const QDateTime &date, const QString &detail,
                          const QString &utilisateur = QStringLiteral("Systeme")) {
    // A task row as the planner writes it, its "Au nom de" line included.
    const ModProcessus::EcritureDuPlanificateur planificateur;
    return Sql::inserer(QStringLiteral("Evenements"),
                        {{QStringLiteral("NumSoc"), numSoc},
                         {QStringLiteral("DateEvenement"), date},
                         {QStringLiteral("DateCreationEvt"), Horloge::maintenant()},
                         {QStringLiteral("Detail"), detail},
                         {QStringLiteral("Utilisateur"), utilisateur}});
  }
  static QString detail(qint64 num) {
    return Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {num})
        .toString();
  }
  // Every row of the journal for a company, by number: date, user, text.
  static QList<QVariantMap> evenements(qint64 numSoc) {
    return Sql::lignes(QStringLiteral("SELECT Num, DateEvenement, Utilisateur, Detail FROM "
                                      "Evenements WHERE NumSoc = ? ORDER BY Num"),
                       {numSoc});
  }

  std::unique_ptr<Support::Environnement> env;
  std::unique_ptr<Support::BaseDeTest> base;
};
