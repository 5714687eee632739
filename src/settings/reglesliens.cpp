/*
 * Keeps the user's list of links in the Liens table and converts each row to and from a single
 * line of text for display. ChargerLiens builds the lines with LigneLien, and TitreDeLigne and
 * LienDeLigne take them apart again, so all of them depend on the same separator.
 */
#include "settings/reglesliens.h"

#include "common/chaines.h"
#include "data/sql.h"

namespace ReglesLiens {

namespace {
// LienDeLigne skips exactly three characters, so its offset must change with this length.
const QString kRglLiensTabs = QStringLiteral("\t\t\t");
}  // namespace

QString TexteInfoLiens() {
  QString t = QStringLiteral("Mots clés utilisables : \r\n");
  for (const char *code :
       {"#raisonsociale#", "#adresse1#", "#adresse2#", "#cp#", "#ville#", "#nom#", "#prenom#"})
    t += QStringLiteral("\r\n\t") + QString::fromLatin1(code);
  return t;
}

QString LigneLien(const QString &titre, const QString &lien) {
  return titre + kRglLiensTabs + lien;
}

QString TitreDeLigne(const QString &ligne) {
  const int tab = ligne.indexOf(QLatin1Char('\t'));
  return tab < 0 ? ligne : ligne.left(tab);
}

// For "abc\t\t\txyz" the first tab is at 3, so the address starts at 6 and gives "xyz". A line
// without a tab has no address, and TitreDeLigne then takes all of it as the title.
QString LienDeLigne(const QString &ligne) {
  const int tab = ligne.indexOf(QLatin1Char('\t'));
  return tab < 0 ? QString() : ligne.mid(tab + 3);
}

QStringList ChargerLiens(bool *ok) {
  bool lu = false;
  const QList<QVariantMap> lignes =
      Sql::lignes(QStringLiteral("SELECT TitreLien, Lien FROM Liens ORDER BY Num"), {}, &lu);
  // A failed read and an empty table both give an empty list; only this flag tells them apart.
  if (ok) *ok = lu;
  QStringList l;
  for (const QVariantMap &r : lignes)
    l << LigneLien(r.value(QStringLiteral("TitreLien")).toString(),
                   r.value(QStringLiteral("Lien")).toString());
  return l;
}

Systeme::AvisValeur<Resultat> ValiderLien(const QString &titre, const QString &lien) {
  if (lien.isEmpty() || titre.isEmpty())
    return {Resultat::Incomplet,
            Systeme::Avis::Echec(QStringLiteral("Veuillez saisir titre et lien"))};
  const QString cle = TraitementChaines::NormaliserChaine(titre);
  const QString adresse = lien.left(250);
  // If several rows share the title, the one with the lowest Num is updated.
  const QVariant num = Sql::valeur(
      QStringLiteral("SELECT Num FROM Liens WHERE TitreLien = ? ORDER BY Num") + Sql::limite(1),
      {cle});
  bool ok;
  // Zero rows changed still counts as success; only a negative result is a failure.
  if (num.isValid() && !num.isNull())
    ok = Sql::modifier(QStringLiteral("Liens"),
                       {{QStringLiteral("TitreLien"), cle}, {QStringLiteral("Lien"), adresse}},
                       Filtre(QStringLiteral("Num = ?"), {num})) >= 0;
  else
    ok = Sql::inserer(QStringLiteral("Liens"), {{QStringLiteral("TitreLien"), cle},
                                                {QStringLiteral("Lien"), adresse}}) >= 0;
  if (!ok)
    return {Resultat::Echec, Systeme::Avis::Echec(QStringLiteral(
                                 "Le lien n'a pas pu être enregistré : la base de données ne "
                                 "l'a pas accepté."))};
  return {Resultat::Enregistre, Systeme::Avis::Reussite()};
}

int SupprimerLien(const QString &titre) {
  return Sql::supprimer(QStringLiteral("Liens"), Filtre(QStringLiteral("TitreLien = ?"), {titre}));
}

}  // namespace ReglesLiens
