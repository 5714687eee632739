#include "offers/selectionsociete.h"

#include <QSqlError>
#include <QSqlQuery>

#include "common/chaines.h"
#include "common/horloge.h"
#include "data/base.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/portail.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace SelectionSociete {

bool DoitChercher(const QString &texte, const QString &derniereRecherche) {
  return texte != derniereRecherche && texte.size() > 2 && texte.size() < 10;
}

namespace {

// `colonne` has a word that begins with `debut`: its first word (served by its index), or one
// that follows a blank, a hyphen, an apostrophe, "(" or "/".
// Each form of the typed name is looked up (as typed, and folded as names are stored).
QString motCommencant(const QString &colonne, const QString &debut, QVariantList *valeurs) {
  QStringList ou;
  for (const QString &forme : TraitementChaines::FormesRecherche(debut)) {
    ou << Sql::likeDebut(colonne, forme, valeurs);
    const QString motif = Sql::echapperLike(forme) + QLatin1Char('%');
    for (const char *avant : {" ", "-", "'", "(", "/"}) {
      ou << colonne + QStringLiteral(" LIKE ?") + Sql::clauseEchappement();
      valeurs->append(QLatin1Char('%') + QLatin1String(avant) + motif);
    }
  }
  return ou.join(QStringLiteral(" OR "));
}

}  // namespace

QList<Ligne> Rechercher(const QString &texte, bool *ok) {
  QList<Ligne> l;
  QVariantList valeurs;
  const QString parNom = motCommencant(QStringLiteral("Societes.RaisonSociale"), texte, &valeurs);
  const QString parContact = motCommencant(QStringLiteral("Contacts.Nom"), texte, &valeurs);
  valeurs << QStringLiteral("PARTICULIER%");
  // Among the companies the user may see.
  const Filtre vues = Visibilite::Societes();
  valeurs += vues.valeurs();
  QSqlQuery q = Sql::executer(
      QStringLiteral("SELECT Societes.RaisonSociale, Contacts.Nom, Contacts.Prenom, "
                     "Contacts.Fonction, Contacts.NumSoc, Contacts.Num FROM Contacts, Societes "
                     "WHERE Contacts.NumSoc = Societes.Num AND ((") +
          parNom + QStringLiteral(") OR (") + parContact +
          QStringLiteral(")) AND Societes.RaisonSociale NOT LIKE ?") +
          (vues.estVide() ? QString() : QStringLiteral(" AND ") + vues.sql()) +
          QStringLiteral(" ORDER BY Societes.RaisonSociale, Contacts.Nom, Contacts.Num") +
          Sql::limite(500),
      valeurs);
  if (ok) *ok = q.isActive();
  while (q.next()) {
    Ligne ligne;
    ligne.texte =
        (q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString() + QLatin1Char(' ') +
         q.value(2).toString() + QStringLiteral(", ") + q.value(3).toString())
            .left(100);
    ligne.numSoc = q.value(4).toLongLong();
    ligne.numContact = q.value(5).toLongLong();
    l << ligne;
  }
  return l;
}

QString LibelleLigne(const Ligne &l) {
  return l.texte.left(50).trimmed();
}

Validation Valider(const QString &libelle, const QString &numSoc, const QString &numContact) {
  Validation v;
  bool okSoc = false;
  const qint64 soc = numSoc.trimmed().toLongLong(&okSoc);
  if (okSoc && soc > 0) {
    v.numSoc = soc;
    bool okC = false;
    const qint64 c = numContact.trimmed().toLongLong(&okC);
    v.numContact = okC ? c : -1;
    v.libelle = libelle;
    v.ok = true;
    return v;
  }
  // Stored as every company name is, no letter lost ("Straße" gives "STRASSE").
  const QString nom = TraitementChaines::NormaliserNom(libelle);
  v.libelle = nom;
  if (nom.isEmpty()) {
    v.message = QStringLiteral("Veuillez saisir le début du nom d'une société");
    return v;
  }
  QVariantList valeurs;
  const QString debut = Sql::likeDebut(QStringLiteral("RaisonSociale"), nom, &valeurs);
  const Filtre cond = Filtre(debut, valeurs).et(Visibilite::Societes());
  QSqlQuery q = Sql::executer(Sql::avecCondition(QStringLiteral("SELECT Num FROM Societes"), cond,
                                                 QStringLiteral("ORDER BY Num") + Sql::limite(1)));
  if (!q.isActive()) {
    v.message =
        QStringLiteral("Erreur création société ") + Fonctionnel::OuvrirBase().lastError().text();
    return v;
  }
  if (q.next()) {
    v.numSoc = q.value(0).toLongLong();
  } else {
    // A new company: created with the offer's save, so that it does not stay when the offer
    // is abandoned; creating a company asks right 0, refused here before anything is shown.
    if (!Portail::DroitActeur(
            Portail::DroitRequis(QStringLiteral("Societes"), Portail::Nature::Creation))) {
      v.message = Fonctionnel::TexteSansDroits();
      return v;
    }
    v.numSoc = 0;
    v.cree = true;
  }
  v.numContact = -1;
  v.ok = true;
  return v;
}

void AppliquerACarte(const Validation &v, ModAO::Fiche &f) {
  f.insert(QStringLiteral("NumSoc"), QString::number(v.numSoc));
  if (v.cree)
    f.insert(ModAO::kSocieteACreer, v.libelle);
  else
    f.remove(ModAO::kSocieteACreer);
  f.insert(QStringLiteral("NumContact"), QString::number(v.numContact));
  // The box shows the row's first 50 characters; the card's labels take the names whole
  // ("Directeur administratif et financier", not "Directeur administ").
  const QString tete = v.ligne.isEmpty() ? v.libelle.left(50).trimmed() : v.ligne.trimmed();
  const qsizetype p = tete.indexOf(QStringLiteral(" - "));
  if (p >= 0) {
    f.insert(QStringLiteral("RaisonSociale"), tete.left(p));
    f.insert(QStringLiteral("NomContact"), tete.mid(p + 3));
  } else {
    f.insert(QStringLiteral("RaisonSociale"), tete);
  }
  for (const char *c : {"Email", "Adresse1", "CP", "Ville", "Telephone"})
    f.insert(QString::fromLatin1(c), QString());
}

}  // namespace SelectionSociete
