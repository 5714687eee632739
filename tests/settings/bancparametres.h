#pragma once
// One settings test's bench: its own folders, a fresh base of the engine, the user "jean" on
// "poste1" started as the program starts a user (he is the first user, so he holds right 11),
// and helpers to add other users and read the rows back.
#include <QDir>
#include <QString>
#include <QtTest>
#include <memory>

#include "common/avis.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

class BancParametres {
 public:
  explicit BancParametres(Support::Moteur moteur)
      : env(std::make_unique<Support::Environnement>()),
        base(std::make_unique<Support::BaseDeTest>(moteur)) {
    Fonctionnel::DefinirIdentite(QStringLiteral("jean"), QStringLiteral("poste1"));
    Fonctionnel::ReinitialiserParametres();
    if (base->ouverte()) Fonctionnel::OuvrirUtilisateur();
  }
  ~BancParametres() {
    Fonctionnel::DefinirIdentite(QString(), QString());
    Fonctionnel::ReinitialiserParametres();
    base.reset();
    env.reset();
  }
  bool ouvert() const { return base->ouverte(); }
  const char *erreur() const { return base->erreur(); }

  static qint64 utilisateur(const QString &userName, const QString &ordinateur, const QString &nom,
                            const QString &droits = QString(),
                            const QString &parametres = QString()) {
    return Sql::inserer(QStringLiteral("Utilisateurs"),
                        {{QStringLiteral("UserName"), userName},
                         {QStringLiteral("ComputerName"), ordinateur},
                         {QStringLiteral("Utilisateur"), nom},
                         {QStringLiteral("Droits"), droits},
                         {QStringLiteral("Parametres"), parametres}});
  }
  static QVariantMap ligne(qint64 num) {
    return Sql::ligne(QStringLiteral("SELECT * FROM Utilisateurs WHERE Num = ?"), {num});
  }
  static QString colonne(qint64 num, const char *nom) {
    return ligne(num).value(QString::fromLatin1(nom)).toString();
  }
  static qint64 numDe(const QString &userName) {
    return Sql::valeur(
               QStringLiteral("SELECT Num FROM Utilisateurs WHERE UserName = ? ORDER BY Num"),
               {userName})
        .toLongLong();
  }
  static QString texteSysteme() { return colonne(numDe(QStringLiteral("Systeme")), "Parametres"); }
  static QString texteJean() { return colonne(numDe(QStringLiteral("jean")), "Parametres"); }

  // Rights: all of them, or all but right 11; `seul`: right 11 and no other.
  // The user's row holds them too: a right is asked of the row at the moment of acting.
  static void droit11(bool accorde, bool seul = false) {
    QStringList d;
    for (int i = 0; i < 18; ++i)
      d << ((i == 11 ? accorde : !seul) ? QStringLiteral("1") : QStringLiteral("0"));
    principale().Droits = d.join(QLatin1Char(';')) + QLatin1Char(';');
    Portail::Semis semis;
    Sql::executer(QStringLiteral("UPDATE Utilisateurs SET Droits = ? WHERE UserName = ? AND "
                                 "ComputerName = ?"),
                  {principale().Droits, Fonctionnel::CleUtilisateur(), Fonctionnel::CleOrdinateur()});
  }

  std::unique_ptr<Support::Environnement> env;
  std::unique_ptr<Support::BaseDeTest> base;
};

// The user's side of a rule's questions and notices: answers each question from a list (then
// no) and records every text, in order.
class Questions {
 public:
  void repondre(const QList<bool> &reponses) { m_reponses += reponses; }
  Systeme::Question question() {
    return [this](const QString &texte) {
      m_textes << texte;
      return !m_reponses.isEmpty() && m_reponses.takeFirst();
    };
  }
  Systeme::Annonce annonce() {
    return [this](const QString &texte) { m_textes << texte; };
  }
  const QStringList &textes() const { return m_textes; }
  QString dernier() const { return m_textes.isEmpty() ? QString() : m_textes.last(); }

 private:
  QList<bool> m_reponses;
  QStringList m_textes;
};
