/*
 * Prepares the database and the shared user state that an alert scan reads, so that a test adds
 * just the rows and settings its case needs. Building the bench comes first, since it sets the
 * user, the rights and both addresses again; the test then checks ouvert(), sets its options,
 * inserts rows and starts the scan. The insert methods return the new row's key, which ties a
 * reminder to its company or finds a message again afterwards.
 */
#pragma once
// One alerts test's bench: its own folders, a fresh base of the engine, the user "Paul" with
// every right, the alert settings as a table row gives them, and rows of Messages, Societes
// and Evenements written as the mail store and the event card write them.
#include <QDateTime>
#include <QString>
#include <memory>

#include "common/horloge.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

class BancAlertes {
 public:
  explicit BancAlertes(Support::Moteur moteur)
      : env(std::make_unique<Support::Environnement>()),
        base(std::make_unique<Support::BaseDeTest>(moteur)) {
    principale().Utilisateur = QStringLiteral("Paul");
    // Also drops a refusal left by an earlier droit12(false), which the destructor does not undo.
    principale().Droits.clear();
    regler("MonEmail", QStringLiteral("paul@societe.fr"));
    regler("EmailSociete", QStringLiteral("contact@societe.fr"));
  }
  ~BancAlertes() {
    // The base goes first, while the environment it was built in still exists.
    base.reset();
    env.reset();
  }
  bool ouvert() const { return base->ouverte(); }
  const char *erreur() const { return base->erreur(); }

  static void regler(const char *cle, const QString &valeur) {
    Parametres::FixerValeur(QString::fromLatin1(cle), valeur);
  }
  static void cocher(const char *cle, bool coche) {
    regler(cle, coche ? QStringLiteral("1") : QStringLiteral("0"));
  }
  // Rights: all of them, or all but "Consultation informations d'autrui" (12).
  static void droit12(bool accorde) {
    QStringList d;
    // Positions count from zero: droit12(false) gives twelve "1", one "0", then eight "1", joined
    // by ";" with none at the end.
    for (int i = 0; i < 21; ++i)
      d << ((i == 12 && !accorde) ? QStringLiteral("0") : QStringLiteral("1"));
    principale().Droits = d.join(QLatin1Char(';'));
  }

  qint64 message(const QDateTime &recu, const QString &destinataire, const QString &expediteur,
                 const QString &contenu, const QVariant &vu = QString(""),
                 const QString &type = QString(""),
                 const QString &nom = QStringLiteral("Jean Dupont"),
                 const QString &sujet = QStringLiteral("Devis"), qint64 numSoc = 0,
                 const QString &retirePar = QStringLiteral("Paul")) {
    // Utilisateur: the user whose retrieval stored the message.
    return Sql::inserer(QStringLiteral("Messages"),
                        {{QStringLiteral("DateHeure"), recu},
                         {QStringLiteral("Utilisateur"), retirePar},
                         {QStringLiteral("emaildestinataire"), destinataire},
                         {QStringLiteral("EmailExpediteur"), expediteur},
                         {QStringLiteral("nomExpediteur"), nom},
                         {QStringLiteral("Sujet"), sujet},
                         {QStringLiteral("Contenu"), contenu},
                         {QStringLiteral("vu"), vu},
                         {QStringLiteral("Type"), type},
                         {QStringLiteral("NumSoc"), numSoc}});
  }
  // Returns the raw mark, so a test can tell a message shown to Paul, "(Paul)", from one the scan
  // left alone.
  QVariant vu(qint64 num) const {
    return Sql::valeur(QStringLiteral("SELECT vu FROM Messages WHERE Num = ?"), {num});
  }

  qint64 societe(const QString &nom) {
    return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom}});
  }
  // The scan compares `date` with the set clock: at 14:05 a reminder for 14:00 is due. Tests pass
  // 0 as numSoc for a reminder without a company.
  qint64 evenement(qint64 numSoc, const QDateTime &date, const QDateTime &creation,
                   const QString &detail, const QString &utilisateur = QStringLiteral("Paul")) {
    return Sql::inserer(QStringLiteral("Evenements"),
                        {{QStringLiteral("NumSoc"), numSoc},
                         {QStringLiteral("DateEvenement"), date},
                         {QStringLiteral("DateCreationEvt"), creation},
                         {QStringLiteral("Detail"), detail},
                         {QStringLiteral("Utilisateur"), utilisateur}});
  }

  // Members are built in declaration order, whatever the initializer list says, so env must stay
  // above base.
  std::unique_ptr<Support::Environnement> env;
  std::unique_ptr<Support::BaseDeTest> base;
};
