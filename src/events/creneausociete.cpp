// The two analyses that read the base: the next free slot of a day and the company a text names.
#include <QSqlQuery>
#include <optional>

#include "common/chaines.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/analysetexte.h"
#include "events/outilstexte.h"

namespace ModEvenements {

QString ProchainCreneauLibre(const QDate &jour) {
  const QString defaut = QStringLiteral("09:00:00");
  if (!jour.isValid()) return defaut;
  // The events the one who acts may see (those of a hidden company leave no trace here).
  QSqlQuery q = Sql::executerFiltre(
      QStringLiteral("select DateEvenement from Evenements"),
      Filtre(QStringLiteral("DateEvenement >= ? and DateEvenement < ?"),
             QVariantList{QDateTime(jour, QTime(9, 0)), QDateTime(jour.addDays(1), QTime(0, 0))})
          .et(Visibilite::Regle::deQuiAgit().parSociete(QStringLiteral("Evenements.NumSoc"))),
      QStringLiteral("order by DateEvenement"));
  if (!q.isActive()) return defaut;
  // Every event counts as half an hour: one that started within the hour before the
  // candidate pushes it to 30 minutes after that event's start; a later one ends the scan.
  constexpr double UneHeure = 0.04166 * 86400;
  double candidat = 9 * 3600;
  while (q.next()) {
    const QDateTime debut = Sql::lireDateHeure(q.value(0));
    if (!debut.isValid()) return defaut;
    const double s = QTime(0, 0).secsTo(debut.time());
    if (candidat >= s && candidat < s + UneHeure)
      candidat = s + 1800;
    else
      break;
  }
  if (candidat > 86399) candidat = 86399;
  return QTime(0, 0).addSecs(int(candidat)).toString(QStringLiteral("HH:mm:ss"));
}

namespace {

// Civilities, prepositions and the like after which a name is looked for.
bool estDeclencheur(const QString &mot) {
  static const QString liste =
      QStringLiteral(" MONSIEUR MADAME MR MME M MLLE MLE MELLE SOCIETE SOC RPL AVEC CHEZ AU A ");
  const QString cle = TraitementChaines::NormaliserChaine(mot);
  if (cle.endsWith(QLatin1String("ER")) || cle.endsWith(QLatin1String("EZ"))) return true;
  return !cle.isEmpty() && liste.contains(QLatin1Char(' ') + cle + QLatin1Char(' '));
}

bool estExclu(const QString &mot) {
  return mot == QLatin1String("avec") || mot == QLatin1String("vous") ||
         mot == QLatin1String("un") || mot == QLatin1String("une") || mot == QStringLiteral("à");
}

// The company of a name: a company name first, then a contact's surname or first name,
// then a company name or contact surname holding the word as typed; among the companies `regle`
// lets the one who acts see (an event is never tied to another).
// Sets `panne` when a query fails (no base, refused): the scan then stops.
qint64 chercher(const QString &nom, const QString &motTape, const QString &motSuivant,
                const Visibilite::Regle &regle, bool *panne) {
  const Filtre societes = regle.societes(QStringLiteral("Societes"));
  const Filtre contacts = regle.parSociete(QStringLiteral("Contacts.NumSoc"));
  QSqlQuery q = Sql::executerFiltre(
      QStringLiteral("select Num from Societes"),
      Filtre(QStringLiteral("RaisonSociale = ?"), QVariantList{nom}).et(societes),
      QStringLiteral("order by Num"));
  if (!q.isActive()) {
    *panne = true;
    return -1;
  }
  if (q.next()) return q.value(0).toLongLong();

  q = Sql::executerFiltre(
      QStringLiteral("select NumSoc from Contacts"),
      Filtre(QStringLiteral("(Nom = ? or Prenom = ?)"), QVariantList{nom, nom}).et(contacts),
      QStringLiteral("order by Num"));
  int trouves = 0;
  qint64 r = -1;
  while (q.next()) {
    r = q.value(0).toLongLong();
    ++trouves;
  }
  if (trouves > 0) {
    // Several namesakes: a first name followed by the surname picks the contact.
    if (trouves > 1) {
      QSqlQuery q2 = Sql::executerFiltre(
          QStringLiteral("select NumSoc from Contacts"),
          Filtre(QStringLiteral("Prenom = ? and Nom = ?"), QVariantList{nom, motSuivant})
              .et(contacts),
          QStringLiteral("order by Num"));
      if (q2.next()) r = q2.value(0).toLongLong();
    }
    return r;
  }

  const QString motif = Sql::echapperLike(motTape);
  q = Sql::executerFiltre(
      QStringLiteral("select Num from Societes"),
      Filtre(QStringLiteral("(RaisonSociale like ?") + Sql::clauseEchappement() +
                 QStringLiteral(" or Num in (select NumSoc from Contacts where Nom like ?") +
                 Sql::clauseEchappement() + QStringLiteral("))"),
             QVariantList{QLatin1Char('%') + motif + QLatin1Char('%'), motif + QLatin1Char('%')})
          .et(societes),
      QStringLiteral("order by Num"));
  if (!q.isActive()) *panne = true;
  if (q.next()) return q.value(0).toLongLong();
  return -1;
}

}  // namespace

qint64 TrouverSocieteTexte(const QString &texte) {
  QString t = texte;
  const QString entete = QStringLiteral(" écrit :");
  const qsizetype p = t.indexOf(entete);
  if (p >= 0) {
    t = t.mid(p + entete.size());
    if (t.startsWith(QLatin1String("\r\n")))
      t.remove(0, 2);
    else if (t.startsWith(QLatin1Char('\n')))
      t.remove(0, 1);
  }
  t.replace(QLatin1Char(','), QLatin1Char(' '));
  const QStringList mots = (t + QStringLiteral("   ")).split(QLatin1Char(' '));

  qint64 r = -1;
  bool panne = false;
  std::optional<Visibilite::Regle> regle;
  for (qsizetype i = 0; i + 1 < mots.size() && !panne; ++i) {
    const QString &motTape = mots.at(i + 1);
    if (motTape.size() > 3 && Outils::valeurEntiere(motTape) == 0 && estDeclencheur(mots.at(i)) &&
        !estExclu(motTape)) {
      QString nom = motTape;
      const QString haut = nom.toUpper();
      // "Jean Pierre" is searched as "Jean-Pierre".
      if (haut == QLatin1String("JEAN") || haut == QLatin1String("MARIE"))
        nom += QLatin1Char('-') + Outils::mot(mots, i + 2);
      if (!regle) regle = Visibilite::Regle::deQuiAgit();
      r = chercher(nom, motTape, Outils::mot(mots, i + 2), *regle, &panne);
    }
    if (r > 0 || i > 10) break;
  }
  return r;
}

}  // namespace ModEvenements
