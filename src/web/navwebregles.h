#pragma once
// Rules of the browsing window (FormNewWeb): the two lists of ready-made links of the
// current company and of its main contact, the filling of their placeholders, and which
// addresses the window shows. No widget here.
#include <QList>
#include <QString>
#include <QUrl>

namespace NavWeb {

// The current company as the company card shows it.
struct Societe {
  QString RaisonSociale, NomContact, Adresse1, CP, Ville, SiteWeb, IP;
};

// One row of Liens: the title shown and the address with its "#...#" placeholders.
struct Lien {
  QString titre, lien;
};

// Every row of Liens, in the table's order (empty when the table cannot be read).
QList<Lien> LireLiens();

// The links listed for a company: company links, then contact links, in table order.
struct Listes {
  QList<Lien> societe, contact;
};
Listes ChargerLiens(const Societe &s, const QList<Lien> &liens);

// A company link filled and ready to go (blanks made "+").
QString RemplirLienSociete(const QString &lien, const Societe &s);
// A contact link filled ("+" and blanks at either end dropped, the others made "+").
QString RemplirLienContact(const QString &lien, const Societe &s);

// The request header the home page and the pages other screens open are asked with.
inline const QString UserAgentDefaut =
    QStringLiteral("Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)");

// The local page (no script) shown while the address another screen opens is asked.
inline const QString PageAttente = QStringLiteral("<html>chargement en cours...</html>");
// The page shown when `adresse` could not be loaded (no network, a server that does not
// answer): says so in French, the address escaped.
QString PageInaccessible(const QString &adresse);
// The page shown when no home page is set: where to type an address, where to set one.
extern const QString PageSansAccueil;

// The home page: the personal setting "AccueilWeb"; empty (a blank page) when not set,
// so that a fresh copy reaches no outside site by itself.
QString AdresseAccueil();

}  // namespace NavWeb
