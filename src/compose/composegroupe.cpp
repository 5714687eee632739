#include "compose/composegroupe.h"

#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include "common/ecrans.h"
#include "common/ecranscomposeur.h"
#include "common/ecransfiches.h"
#include "common/principale.h"
#include "data/destinataires.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ModTamsrow {

namespace {

// A template meant for a client holds this mark in its name.
const QString kComposeGroupeClient = QStringLiteral("Prospect -");

struct CreneauGroupe {
  QString groupe, modele;
};

// The slots of the list that name a template, in order.
QList<CreneauGroupe> composeGroupe_creneaux(const QString &listeGroupes) {
  QList<CreneauGroupe> l;
  for (const QString &creneau : listeGroupes.split(QLatin1Char('|'))) {
    if (creneau.size() <= 3) continue;
    const qsizetype pv = creneau.indexOf(QLatin1Char(';'));
    CreneauGroupe c;
    c.groupe = pv < 0 ? creneau : creneau.left(pv);
    c.modele = pv < 0 ? QString() : creneau.mid(pv + 1);
    c.modele.remove(QStringLiteral("\r\n"));
    if (!c.modele.isEmpty()) l << c;
  }
  return l;
}

}  // namespace

QString ModeleDuGroupe(const QString &listeGroupes, const QString &categorie) {
  QString modele;
  for (const CreneauGroupe &c : composeGroupe_creneaux(listeGroupes))
    if (c.groupe == categorie) modele = c.modele;  // case counts; the last one stays
  return modele;
}

void ProposerCourrierGroupe(qint64 numCV, const QString &categorie) {
  for (const CreneauGroupe &c :
       composeGroupe_creneaux(Parametres::Valeur(QStringLiteral("ListeGroupes")))) {
    if (c.groupe != categorie) continue;
    QWidget *composeur = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
    if (!composeur) continue;
    if (c.modele.contains(kComposeGroupeClient)) {
      // A client template: the user chooses the client to write to.
      Ecrans::AfficherCandidat(numCV);
      principale().NumContact = QStringLiteral("-1");
      composeur->setProperty("NumSoc", qint64(-1));
      composeur->setProperty("NumContact", qint64(-1));
      composeur->setProperty("Destinataire", QString());
    } else {
      // The candidate's own contact, of a candidate and a company the user may see.
      const Visibilite::Regle regle = Visibilite::Regle::courante();
      const Filtre candidat = Sql::avecCondition(
          QStringLiteral("SELECT NumContact FROM CV"),
          Filtre(QStringLiteral("Num = ?"), {numCV}).et(regle.candidats(QString())));
      const Filtre f = Sql::avecCondition(
          QStringLiteral("SELECT * FROM Contacts"),
          Filtre(QStringLiteral("Num = (") + candidat.sql() + QLatin1Char(')'), candidat.valeurs())
              .et(regle.parSociete(QStringLiteral("NumSoc"))));
      const QVariantMap contact = Sql::ligne(f.sql(), f.valeurs());
      if (!contact.isEmpty()) {
        composeur->setProperty("NumSoc", contact.value(QStringLiteral("NumSoc")).toLongLong());
        composeur->setProperty("NumContact", contact.value(QStringLiteral("Num")).toLongLong());
        composeur->setProperty("Destinataire", Destinataires::DuContact(contact));
      }
    }
    Ecrans::ComposerModele(c.modele);
  }
}

}  // namespace ModTamsrow
