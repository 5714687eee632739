/*
 * Chooses which ready-made links suit a company and turns their "#...#" placeholders into an
 * address that can be opened. Rows read by LireLiens go through ChargerLiens, which sorts them
 * into two lists; a chosen row is then filled by the function for its list, since the two treat
 * "+" differently. The remaining functions give the home address and the local pages shown in
 * place of a site. Nothing is kept between calls.
 */
#include "web/navwebregles.h"

#include <QRegularExpression>

#include "common/chaines.h"
#include "data/parametres.h"
#include "data/sql.h"

namespace NavWeb {

namespace {

QString navweb_cle(const QString &texte) {
  return TraitementChaines::NormaliserChaine(texte).toLower();
}

// The domain of a company's site: what follows "www."; a site without "www" gives its
// host name ("exemple.fr" for "http://exemple.fr/contact").
QString navweb_domaine(const QString &site) {
  const int www = site.indexOf(QStringLiteral("www"));
  if (www >= 0) return site.mid(www + 4);
  QString t = site.trimmed();
  // Without a scheme QUrl reads "exemple.fr" as a path and its host comes back empty.
  if (!t.contains(QStringLiteral("://"))) t.prepend(QStringLiteral("http://"));
  const QString hote = QUrl(t, QUrl::TolerantMode).host();
  return hote.isEmpty() ? site.trimmed() : hote;
}

}  // namespace

QList<Lien> LireLiens() {
  QList<Lien> l;
  for (const QVariantMap &r :
       Sql::lignes(QStringLiteral("SELECT TitreLien, Lien FROM Liens ORDER BY Num")))
    l.append({r.value(QStringLiteral("TitreLien")).toString(),
              r.value(QStringLiteral("Lien")).toString()});
  return l;
}

Listes ChargerLiens(const Societe &s, const QList<Lien> &liens) {
  Listes r;
  if (s.RaisonSociale.isEmpty()) return r;
  // Trimmed so that a leading blank does not count as the end of a first word: "Al Durand" passes
  // the test below, "A Durand" and "Durand" do not.
  const QString contact = s.NomContact.trimmed();
  // A first word of two characters at least, then more.
  const bool contactNomme = contact.indexOf(QLatin1Char(' ')) >= 2;
  for (const Lien &l : liens) {
    // This test comes first, so a link with "#nom#" is never a company link, even when it also
    // holds "#cp#" or another company placeholder.
    if (l.lien.contains(QStringLiteral("#nom#"))) {
      if (contactNomme) r.contact.append(l);
      continue;
    }
    // The lower-case copy serves the tests only; the link is listed as written. One placeholder
    // with a value is enough, and a link holding none of those tested is listed nowhere.
    const QString b = l.lien.toLower();
    const bool liste =
        (b.contains(QStringLiteral("#ip#")) && !s.IP.isEmpty()) ||
        (b.contains(QStringLiteral("#rue#")) && !s.Adresse1.isEmpty()) ||
        (b.contains(QStringLiteral("#cp#")) && !s.CP.isEmpty()) ||
        ((b.contains(QStringLiteral("#domaine#")) || b.contains(QStringLiteral("#siteweb#"))) &&
         !s.SiteWeb.isEmpty()) ||
        (b.contains(QStringLiteral("#raisonsociale#")) && !s.RaisonSociale.isEmpty());
    if (liste) r.societe.append(l);
  }
  return r;
}

QString RemplirLienSociete(const QString &lien, const Societe &s) {
  QString a = lien;
  a.replace(QStringLiteral("#nom#"), navweb_cle(s.NomContact));
  a.replace(QStringLiteral("#raisonsociale#"), navweb_cle(s.RaisonSociale));
  // Societe carries no first name, so the placeholder is emptied.
  a.replace(QStringLiteral("#prenom#"), QString());
  a.replace(QStringLiteral("#domaine#"), navweb_domaine(s.SiteWeb));
  a.replace(QStringLiteral("#IP#"), s.IP);
  QString site = s.SiteWeb;
  a.replace(QStringLiteral("#siteweb#"), site.remove(QStringLiteral("http://")));
  a.replace(QStringLiteral("#rue#"), navweb_cle(s.Adresse1));
  a.replace(QStringLiteral("#cp#"), s.CP);
  a.replace(QStringLiteral("#ville#"), navweb_cle(s.Ville));
  a = a.trimmed();
  // Done last, so blanks brought in by the values are covered too: a CP of "75 001" ends as
  // "75+001".
  a.replace(QLatin1Char(' '), QLatin1Char('+'));
  return a;
}

QString RemplirLienContact(const QString &lien, const Societe &s) {
  QString a = lien;
  a.replace(QStringLiteral("#nom#"), navweb_cle(s.NomContact));
  a.replace(QStringLiteral("#raisonsociale#"), navweb_cle(s.RaisonSociale));
  a.replace(QStringLiteral("#prenom#"), QString());
  // Turning "+" into blanks lets the trim drop one left hanging by an emptied placeholder:
  // "q=#nom#+#prenom#" becomes "q=durand+", then "q=durand".
  a.replace(QLatin1Char('+'), QLatin1Char(' '));
  a = a.trimmed();
  a.replace(QLatin1Char(' '), QLatin1Char('+'));
  return a;
}

QString AdresseAccueil() {
  return Parametres::Valeur(QStringLiteral("AccueilWeb")).trimmed();
}

// The extern declaration in the header gives this const external linkage; without it the constant
// would be private to this source.
const QString PageSansAccueil = QStringLiteral(
    "<html><head><meta charset=\"utf-8\"></head><body style=\"font-family: Arial; color: "
    "#404040; margin: 24px\"><h3>Aucune page d'accueil</h3><p>Saisissez une adresse Internet "
    "dans la barre ci-dessus puis cliquez sur « Ok », ou choisissez un lien de la société à "
    "gauche.</p><p>La page d'accueil se règle dans Options, Paramètres et préférences, Liens "
    "Internet.</p></body></html>");

QString PageInaccessible(const QString &adresse) {
  return QStringLiteral(
             "<html><head><meta charset=\"utf-8\"></head><body style=\"font-family: Arial; "
             "color: #404040; margin: 24px\"><h3>Page inaccessible</h3><p>La page <b>") +
         adresse.toHtmlEscaped() +
         QStringLiteral(
             "</b> n'a pas pu être chargée.</p><p>Vérifiez la connexion à Internet, puis cliquez "
             "sur « Ok » pour réessayer.</p></body></html>");
}

}  // namespace NavWeb
