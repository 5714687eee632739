#include "companies/categoriessocietes.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "common/fichiers.h"
#include "common/journal.h"
#include "companies/arbresocietes.h"
#include "companies/journalsuppression.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "maintenance/commandesbase.h"

namespace CategoriesSocietes {

namespace {

// Rows are changed by lists of numbers of at most this size.
constexpr int kParPaquet = 500;

QList<QList<qint64>> paquets(const QList<qint64> &numeros) {
  QList<QList<qint64>> r;
  for (qsizetype i = 0; i < numeros.size(); i += kParPaquet) r << numeros.mid(i, kParPaquet);
  return r;
}

QString erreurDe(const QSqlQuery &q) {
  return q.lastError().text();
}

// The current row of `q` by column name.
QVariantMap enregistrementCategories(const QSqlQuery &q) {
  QVariantMap l;
  const QSqlRecord r = q.record();
  for (int i = 0; i < r.count(); ++i) l.insert(r.fieldName(i), q.value(i));
  return l;
}

}  // namespace

// A condition naming the contact's function (the filter window's "Fonction contient") keeps
// the companies that have such a contact, as the contacts mode of the tree reads it.
Filtre ConditionListe(const Filtre &f) {
  if (f.estVide()) return f;
  if (!f.sql().contains(QLatin1String("Fonction"), Qt::CaseInsensitive)) return f;
  return Filtre(QStringLiteral("Num IN (SELECT C.NumSoc FROM Contacts C WHERE C.NumSoc IN "
                               "(SELECT Num FROM Societes WHERE ") +
                    f.sql() + QStringLiteral("))"),
                f.valeurs());
}

bool EstCorbeille(const QString &noeud) {
  // Asked for every row of a tree: a text of plain ASCII letters (nearly every category) is
  // compared without the copies of toUpper(), which gives the same answer for those. Others
  // (where toUpper() may turn "ı" into "I" or "ß" into "SS") take the full rule.
  static const QString corbeille = Corbeille().toUpper();
  bool ascii = true;
  for (const QChar c : noeud) {
    if (c.unicode() >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii)
    return noeud.size() == corbeille.size() && noeud.compare(corbeille, Qt::CaseInsensitive) == 0;
  return noeud.toUpper() == corbeille;
}

Filtre ConditionCategorie(const QString &noeud) {
  if (noeud == ArbreSocietes::NonClasse())
    return Filtre(QStringLiteral("(Categorie = '' OR Categorie IS NULL)"));
  const QString categorie = noeud == QLatin1String("N C") ? QStringLiteral("N.C.") : noeud;
  return Filtre(QStringLiteral("Categorie = ?"), {categorie});
}

Filtre SocietesVisibles(const QString &noeud) {
  return ConditionCategorie(noeud).et(Visibilite::Societes(QString()));
}

Filtre RequeteExport(const QString &noeud) {
  return Sql::avecCondition(QStringLiteral("SELECT * FROM Societes"), SocietesVisibles(noeud));
}

Filtre RequeteImpression(const QString &noeud) {
  return Sql::avecCondition(
      QStringLiteral("SELECT RaisonSociale, Adresse1, Adresse2, CP, Ville, NomContact, Email, "
                     "Telephone, SiteWeb, Effectif FROM Societes"),
      SocietesVisibles(noeud));
}

Filtre RequeteImpressionToutes(const Filtre &liste) {
  return Sql::avecCondition(
      QStringLiteral("SELECT Categorie, RaisonSociale, Adresse1, Adresse2, CP, Ville, NomContact, "
                     "Email, Telephone, SiteWeb, Effectif FROM Societes"),
      ConditionListe(liste).et(Visibilite::Societes(QString())));
}

QString TitreImpression(const QString &noeud) {
  return QStringLiteral("Sociétés de la catégorie ") + noeud;
}

int Renommer(const QString &noeud, const QString &saisi, QString *erreur) {
  // Checked and stored without the characters one cannot see.
  const QString nouveau = Categories::NomCategorie(saisi);
  if (nouveau.isEmpty()) return 0;
  // The trash is reached only by a deletion: no category is renamed to its name.
  if (const QString refus = Categories::RefusNomCategorie(nouveau); !refus.isEmpty()) {
    if (erreur) *erreur = refus;
    return -1;
  }
  QSqlError e;
  const int n = Fiches::Societes().modifierTous({{QStringLiteral("Categorie"), nouveau}},
                                                SocietesVisibles(noeud), &e);
  if (n < 0 && erreur)
    *erreur = Sql::MessageEchec(QStringLiteral("Le renommage de la catégorie a échoué"), e);
  return n;
}

int AffecterService(const QString &noeud, const QString &reference) {
  if (reference.isEmpty()) return 0;
  return Fiches::Societes().modifierTous({{QStringLiteral("Proprietaire"), reference.toUpper()}},
                                         SocietesVisibles(noeud));
}

ResultatSuppression Supprimer(const QString &noeud, const Filtre &liste,
                              const QString &utilisateur) {
  ResultatSuppression r;
  r.definitive = EstCorbeille(noeud);
  // A category's companies go (to the trash, or for good with their rows): right 1 for all.
  const Portail::Operation operation(
      1, {QStringLiteral("Societes"), QStringLiteral("Contacts"), QStringLiteral("Evenements"),
          QStringLiteral("Finance"), QStringLiteral("Documents")},
      Portail::ToutesNatures);
  if (!operation.ok()) {
    r.erreur = operation.erreur();
    return r;
  }
  const Filtre condition =
      (r.definitive
           ? Filtre(QStringLiteral("Categorie = ?"), {noeud}).et(Visibilite::Societes(QString()))
           : SocietesVisibles(noeud))
          .et(ConditionListe(liste));
  Sql::Transaction t;
  // The companies are read first: the deletes below remove the events a list condition may
  // look at, and MariaDB refuses a change of Societes selected from Societes.
  // Read for update when they go for good: no contact or event can join them meanwhile.
  QSqlQuery q = Sql::executer(Sql::avecCondition(
      r.definitive ? QStringLiteral("SELECT * FROM Societes")
                   : QStringLiteral("SELECT Num FROM Societes"),
      condition,
      QStringLiteral(" ORDER BY Num") +
          (r.definitive && Sql::estMySQL() ? QStringLiteral(" FOR UPDATE") : QString())));
  if (!q.isActive()) {
    r.erreur = erreurDe(q);
    return r;
  }
  QList<QVariantMap> lignes;
  while (q.next()) {
    r.societes << q.value(0).toLongLong();
    if (r.definitive) lignes << enregistrementCategories(q);
  }
  q.finish();
  if (!r.definitive) {
    for (const QList<qint64> &p : paquets(r.societes)) {
      QSqlError e;
      if (Fiches::Societes().modifierTous(
              {{QStringLiteral("Categorie"), Corbeille()}},
              Filtre(QStringLiteral("Num IN (") + Filtre::ListeEntiers(p) + QLatin1Char(')')),
              &e) < 0) {
        r.erreur = e.text();
        return r;
      }
    }
    r.ok = t.valider();
    if (!r.ok) r.erreur = QStringLiteral("validation refusée par la base");
    return r;
  }
  QHash<qint64, QList<QVariantMap>> contacts;
  for (const QList<qint64> &p : paquets(r.societes)) {
    const QString liste = Filtre::ListeEntiers(p);
    // The contacts of the companies read above under the rule, about to be deleted with them:
    // read for the deletion journal only.
    QSqlQuery c;
    {
      const Visibilite::Exemption ecrivain(Visibilite::LectureExempte::Ecrivain);
      c = Sql::executer(QStringLiteral("SELECT * FROM Contacts WHERE NumSoc IN (") + liste +
                        QStringLiteral(") ORDER BY Num"));
    }
    if (!c.isActive()) {
      r.erreur = erreurDe(c);
      return r;
    }
    while (c.next()) {
      const QVariantMap l = enregistrementCategories(c);
      contacts[l.value(QStringLiteral("NumSoc")).toLongLong()] << l;
    }
    QSqlError eFinance;
    if (Fiches::ElementsFinanciers().supprimerTous(
            Filtre(QStringLiteral("NumSoc IN (") + liste + QLatin1Char(')')), &eFinance) < 0) {
      r.erreur = Sql::RaisonEchec(eFinance);
      return r;
    }
    const Filtre parSociete(QStringLiteral("NumSoc IN (") + liste + QLatin1Char(')'));
    QSqlError e;
    if (Fiches::Contacts().supprimerTous(parSociete, &e) < 0 ||
        Fiches::Evenements().supprimerTous(parSociete, &e) < 0 ||
        Fiches::Societes().supprimerTous(
            Filtre(QStringLiteral("Num IN (") + liste + QLatin1Char(')')), &e) < 0) {
      r.erreur = e.text();
      return r;
    }
  }
  for (const QVariantMap &s : lignes)
    r.bloc += JournalSuppression::PartieSociete(
        s, contacts.value(s.value(QStringLiteral("Num")).toLongLong()), utilisateur);
  r.ok = t.valider();
  if (!r.ok) {
    r.erreur = QStringLiteral("validation refusée par la base");
    r.bloc.clear();
  }
  return r;
}

bool Journaliser(const QString &noeud, const ResultatSuppression &r, QString *erreur) {
  if (!r.ok) return false;
  bool ecrit = true;
  if (r.definitive) ecrit = JournalSuppression::Ajouter(r.bloc, erreur);
  Systeme::PurgerCache();
  Systeme::Journaliser(QStringLiteral("Suppression catégorie ") + noeud);
  return ecrit;
}

Systeme::Avis PurgerBase() {
  const Systeme::AvisValeur<qint64> r = CommandesBase::Purger(
      QStringLiteral("Purge de toutes les données (écran des sociétés)"),
      {QStringLiteral("Societes"), QStringLiteral("Contacts"), QStringLiteral("Evenements"),
       QStringLiteral("Messages"), QStringLiteral("Campagnes"), QStringLiteral("Finance"),
       QStringLiteral("CV"), QStringLiteral("AO"), QStringLiteral("Lexique"),
       QStringLiteral("CVAO")});
  if (!r.avis) return r.avis;
  Systeme::PurgerCache();
  Systeme::PurgerCacheCV();
  return r.avis;
}

}  // namespace CategoriesSocietes
