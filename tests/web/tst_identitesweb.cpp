// The rules of the browsing window: the link lists of the current company and their
// placeholders, the addresses it shows, the company identities read from a page's text
// (directory listings, numbering, towns) and their capture into the base on both engines
// (new companies with their country, known companies completed, contacts named).
#include <QtTest>

#include "common/principale.h"
#include "data/sql.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"
#include "web/identitesweb.h"
#include "web/navwebregles.h"

namespace {

// The line end looked for in cleaned page text and in the Detail of events; pages given to the
// tests use a bare "\n" instead.
const QString CrLf = QStringLiteral("\r\n");

// Builds an identity line from its leading fields, the rest padded with empty ones. Counted from
// 0, the positions used here are: 0 company, 1 name, 2 first name, 4 street, 5 postcode, 6 town, 7
// telephone, 9 mobile, 10 e-mail. Nothing is escaped, so a field must not hold a semicolon, and a
// list that is already long enough is joined as it stands.
QString ligne(const QStringList &champs) {
  QStringList c = champs;
  while (c.size() < IdentitesWeb::NombreChamps) c << QString();
  return c.join(QLatin1Char(';'));
}

// The row is a snapshot: it has to be read again after a capture to see what that capture wrote.
QVariantMap societe(qint64 num) {
  return Sql::ligne(QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {num});
}

// Sorted by Num so that a test can compare the whole list in order and take last() as the contact
// added latest.
QStringList nomsContacts(qint64 numSoc) {
  QStringList l;
  for (const QVariantMap &r : Sql::lignes(
           QStringLiteral("SELECT Nom FROM Contacts WHERE NumSoc = ? ORDER BY Num"), {numSoc}))
    l << r.value(QStringLiteral("Nom")).toString();
  return l;
}

}  // namespace

// Qt Test runs init and cleanup around each test function and each data row, so no row sees the
// environment or the base of another. The link, directory and review tests work on values alone;
// only capture opens a base.
class TstIdentitesWeb : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  // Null in the tests that need no base; resetting it then does nothing.
  std::unique_ptr<Support::BaseDeTest> m_base;

 private slots:
  void init() { m_env = std::make_unique<Support::Environnement>(); }
  // Runs after a failed check too, since QVERIFY and QCOMPARE merely return from the test. The
  // base is released before the environment it was opened in.
  void cleanup() {
    m_base.reset();
    m_env.reset();
  }

  // Links are sorted by the placeholders they hold and by what the company can fill. No town is
  // set here, so the link with #ville# must disappear from the lists.
  void liens() {
    NavWeb::Societe s;
    s.RaisonSociale = QStringLiteral("Dupont Frères");
    s.CP = QStringLiteral("75009");
    s.NomContact = QStringLiteral("Jean Martin");
    s.SiteWeb = QStringLiteral("http://www.dupont-freres.fr");
    const QList<NavWeb::Lien> liens{
        {QStringLiteral("Annuaire"),
         QStringLiteral("http://annuaire.test/?q=#raisonsociale#+#cp#")},
        {QStringLiteral("Ville seule"), QStringLiteral("http://plan.test/#ville#")},
        {QStringLiteral("Serveur"), QStringLiteral("http://ip.test/#IP#/#RaisonSociale#")},
        {QStringLiteral("Domaine"), QStringLiteral("http://whois.test/#domaine#")},
        {QStringLiteral("Sans marque"), QStringLiteral("http://fixe.test/")},
        {QStringLiteral("Réseau"), QStringLiteral("http://reseau.test/+#nom#+#raisonsociale#+")}};
    // Three links reach the company list, in their original order. "Ville seule" lacks its value,
    // "Sans marque" has no placeholder, and "Réseau" asks for #nom#, which makes it a contact
    // link. "Serveur" stays although the test gives no value for #IP#, and its #RaisonSociale#
    // shows that the case of a placeholder does not matter.
    NavWeb::Listes l = NavWeb::ChargerLiens(s, liens);
    QStringList titres;
    for (const NavWeb::Lien &x : l.societe) titres << x.titre;
    QCOMPARE(titres, (QStringList{QStringLiteral("Annuaire"), QStringLiteral("Serveur"),
                                  QStringLiteral("Domaine")}));
    QCOMPARE(l.contact.size(), 1);
    // Values are put in lower case without accents, blanks becoming "+": "Dupont Frères" gives
    // dupont+freres, then the "+" of the address itself and 75009 follow.
    QCOMPARE(NavWeb::RemplirLienSociete(liens.at(0).lien, s),
             QStringLiteral("http://annuaire.test/?q=dupont+freres+75009"));
    QCOMPARE(NavWeb::RemplirLienSociete(liens.at(3).lien, s),
             QStringLiteral("http://whois.test/dupont-freres.fr"));
    // The "+" before #nom# stays but the one closing the address is dropped:
    // "/+#nom#+#raisonsociale#+" ends as "/+jean+martin+dupont+freres".
    QCOMPARE(NavWeb::RemplirLienContact(liens.at(5).lien, s),
             QStringLiteral("http://reseau.test/+jean+martin+dupont+freres"));

    // A main contact named "M Martin" (first blank at position 2) gets no contact link; no
    // company name, no link at all.
    s.NomContact = QStringLiteral("M Martin");
    QVERIFY(NavWeb::ChargerLiens(s, liens).contact.isEmpty());
    // The links are unchanged; without a company name even those that need only the site or the
    // postcode are withheld.
    s.RaisonSociale.clear();
    l = NavWeb::ChargerLiens(s, liens);
    QVERIFY(l.societe.isEmpty() && l.contact.isEmpty());
  }

  void annuaire_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("identites");
    // The comma after the street number goes: "12, rue des Lilas" is expected as "12 rue des
    // Lilas".
    QTest::newRow("quatre lignes")
        << "Boulangerie Martin\n12, rue des Lilas\n75009 Paris\n01 42 00 00 00\n"
        << QStringList{ligne({"Boulangerie Martin", "", "", "", "12 rue des Lilas", "75009",
                              "Paris", "01 42 00 00 00"})};
    // A number beginning with 06 belongs in field 9, and field 7 stays empty. Its dots are kept as
    // written.
    QTest::newRow("mobile")
        << "Boulangerie Martin\n12, rue des Lilas\n13001 Marseille\n06.12.34.56.78\n"
        << QStringList{ligne({"Boulangerie Martin", "", "", "", "12 rue des Lilas", "13001",
                              "Marseille", "", "", "06.12.34.56.78"})};
    // One text line feeds three fields: "3 avenue Foch, 69006 Lyon" is cut into street, postcode
    // and town.
    QTest::newRow("rue et code sur une ligne")
        << "Garage du Parc\n3 avenue Foch, 69006 Lyon\n04 78 00 00 00\n"
        << QStringList{ligne(
               {"Garage du Parc", "", "", "", "3 avenue Foch", "69006", "Lyon", "04 78 00 00 00"})};
    // The rank before a company name is not part of it: "Résultats 1 " and "  12 " both go, while
    // the 8 of "8 rue Haute" stays because it is a street number. Two listings in a row must give
    // two separate identities.
    QTest::newRow("numérotées")
        << "Résultats 1 Plomberie Roux\n8 rue Haute\n31000 Toulouse\n05 61 00 00 00\n"
           "  12 Chauffage Blanc\n2 place du Marché\n31400 Toulouse\n05 62 00 00 00\n"
        << QStringList{ligne({"Plomberie Roux", "", "", "", "8 rue Haute", "31000", "Toulouse",
                              "05 61 00 00 00"}),
                       ligne({"Chauffage Blanc", "", "", "", "2 place du Marché", "31400",
                              "Toulouse", "05 62 00 00 00"})};
  }
  // Follows the path of a page: its raw text is cleaned, the cleaned text is analysed into
  // identity lines, and those lines are gathered in a list.
  void annuaire() {
    QFETCH(QString, page);
    QFETCH(QStringList, identites);
    const QString propre =
        IdentitesWeb::NettoyerTexte(QStringLiteral("http://annuaire.test/"), page);
    // Two line ends in a row would be an empty line, and none may be left before the analysis.
    QVERIFY(!propre.contains(CrLf + CrLf));
    // Whole lists are compared, so a surplus identity or a changed order fails as well as a wrong
    // field.
    QCOMPARE(IdentitesWeb::AnalyserTexte(propre), identites);

    // Lines gather once each; short lines never.
    QStringList liste;
    // The return value counts the lines really added. The list is filled in place, which is why
    // the same call just below gives 0.
    QCOMPARE(IdentitesWeb::AjouterLignes(liste, identites), identites.size());
    QCOMPARE(IdentitesWeb::AjouterLignes(liste, identites), 0);
    QCOMPARE(IdentitesWeb::AjouterLignes(liste, {QStringLiteral("A;;;;;;;;;;;;")}), 0);
  }

  void pagesIgnorees() {
    QVERIFY(IdentitesWeb::PageIgnoree(QStringLiteral("https://www.google.fr/search?q=x")));
    QVERIFY(IdentitesWeb::PageIgnoree(QStringLiteral("javascript:void(0)")));
    // An ordinary http address must be let through even with a numeric host and a port, the form
    // the local test server uses.
    QVERIFY(!IdentitesWeb::PageIgnoree(QStringLiteral("http://127.0.0.1:8000/annuaire")));
  }

  void revue() {
    const IdentitesWeb::Revue r = IdentitesWeb::PourRevue(
        ligne({"Menuiserie Bois & Cie", "", "", "", "5 rue Neuve", "44000", "Nantes",
               "02 40 00 00 00", "", "06 00 00 00 00", "j.bois@menuiserie-bois.fr"}));
    QCOMPARE(r.Nom, QStringLiteral("j.bois"));
    QCOMPARE(r.SiteWeb, QStringLiteral("www.menuiserie-bois.fr"));
    QCOMPARE(r.Categorie, QStringLiteral("CAPTURE SUR INTERNET"));
    // Field 7 is the telephone; the mobile in field 9 must not take its place.
    QCOMPARE(r.Telephone, QStringLiteral("02 40 00 00 00"));
  }

  void capture_data() { Support::moteurs_data(); }
  // One scenario on one base: later steps rely on the companies and contacts left by earlier ones,
  // so their order matters. The result c is reused by each capture.
  void capture() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    // The user becomes the owner of the captured company, whereas the event is signed "System".
    principale().Utilisateur = QStringLiteral("Paul");
    using IdentitesWeb::Capture;

    // A new French company, its street holding a double quote: one contact named after it.
    Capture c = IdentitesWeb::IntegrerIdentite(
        ligne({"Boulangerie Martin", "", "", "", "12 rue du \"Port\"", "75009", "Paris",
               "01 42 00 00 00"}));
    QCOMPARE(c.issue, Capture::Issue::Creee);
    // The name is stored in capitals, and the line has no contact name, so the same text also
    // names the contact.
    QCOMPARE(c.raisonSociale, QStringLiteral("BOULANGERIE MARTIN"));
    QVariantMap s = societe(c.numSoc);
    // The double quote must come back unchanged; a later capture finds the company again through
    // this same street.
    QCOMPARE(s.value(QStringLiteral("Adresse1")).toString(), QStringLiteral("12 rue du \"Port\""));
    // The line gives no country: it has to be worked out from the rest of the address.
    QCOMPARE(s.value(QStringLiteral("Pays")).toString(), QStringLiteral("FRANCE"));
    QCOMPARE(s.value(QStringLiteral("Categorie")).toString(),
             QStringLiteral("CAPTURE SUR INTERNET"));
    QCOMPARE(s.value(QStringLiteral("NomContact")).toString(),
             QStringLiteral("BOULANGERIE MARTIN"));
    QCOMPARE(s.value(QStringLiteral("Proprietaire")).toString(), QStringLiteral("Paul"));
    QCOMPARE(nomsContacts(c.numSoc), QStringList{QStringLiteral("BOULANGERIE MARTIN")});
    // The new contact is the one the next automatic process addresses.
    auto numContact = [](qint64 soc, const QString &nom) {
      // Looks the contact up without using the result of the capture. An unknown contact gives 0.
      return Sql::valeur(QStringLiteral("SELECT Num FROM Contacts WHERE NumSoc = ? AND Nom = ?"),
                         {soc, nom})
          .toLongLong();
    };
    // Checked before the comparison, as a missing contact would also give 0 and two zeros would
    // compare equal.
    QVERIFY(c.numContact > 0);
    QCOMPARE(c.numContact, numContact(c.numSoc, QStringLiteral("BOULANGERIE MARTIN")));
    QCOMPARE(principale().NumContactProcessus, c.numContact);
    const QVariantMap e = Sql::ligne(
        QStringLiteral("SELECT Detail, Utilisateur FROM Evenements WHERE NumSoc = ?"), {c.numSoc});
    QCOMPARE(e.value(QStringLiteral("Detail")).toString(),
             QStringLiteral("Création société depuis internet :") + CrLf);
    QCOMPARE(e.value(QStringLiteral("Utilisateur")).toString(), QStringLiteral("System"));
    // Kept aside because c is overwritten by the next capture, and the company is needed again
    // below.
    const qint64 martin = c.numSoc;

    // The same name and postcode at another street and phone: a second company.
    c = IdentitesWeb::IntegrerIdentite(ligne(
        {"Boulangerie Martin", "", "", "", "4 rue Basse", "75009", "Paris", "01 43 00 00 00"}));
    QCOMPARE(c.issue, Capture::Issue::Creee);
    QVERIFY(c.numSoc != martin);

    // Known by its street: an e-mail without names gives a contact named from it, and the
    // company's empty fields... are not empty here, so they stay.
    c = IdentitesWeb::IntegrerIdentite(
        ligne({"boulangerie martin", "", "", "Gérant", "12 rue du \"Port\"", "75009", "Paris", "",
               "", "", "jean.martin@boulangerie.fr"}));
    // The name was given in lower case this time, so the match with "BOULANGERIE MARTIN" does not
    // depend on case.
    QCOMPARE(c.issue, Capture::Issue::Completee);
    QCOMPARE(c.numSoc, martin);
    // With both name fields empty, "jean.martin@" becomes "JEAN MARTIN": the dot turns into a
    // blank and the whole goes into capitals.
    QCOMPARE(nomsContacts(martin),
             (QStringList{QStringLiteral("BOULANGERIE MARTIN"), QStringLiteral("JEAN MARTIN")}));
    const qint64 jean = numContact(martin, QStringLiteral("JEAN MARTIN"));
    QCOMPARE(principale().NumContactProcessus, jean);
    // The same e-mail again adds nobody.
    c = IdentitesWeb::IntegrerIdentite(
        ligne({"Boulangerie Martin", "Martin", "jean", "", "12 rue du \"Port\"", "75009", "", "",
               "", "", "jean.martin@boulangerie.fr"}));
    // The result tells that the company was already known, even when the capture adds no contact.
    QCOMPARE(c.issue, Capture::Issue::Completee);
    QCOMPARE(nomsContacts(martin).size(), 2);
    // 0 means that no contact was created.
    QCOMPARE(c.numContact, 0);
    QCOMPARE(principale().NumContactProcessus, jean);  // kept when nobody is added
    // No names, no e-mail, a phone none of its two contacts has: "CONTACT 3".
    c = IdentitesWeb::IntegrerIdentite(ligne(
        {"Boulangerie Martin", "", "", "", "12 rue du \"Port\"", "75009", "", "01 99 99 99 99"}));
    // The number is the count of existing contacts plus one: two are there, hence 3.
    QCOMPARE(nomsContacts(martin).last(), QStringLiteral("CONTACT 3"));

    // A known company without street is completed.
    const qint64 vide =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("GARAGE DU PARC")}});
    // The stored company has only a name, so nothing contradicts the line, and its telephone and
    // town are taken over.
    c = IdentitesWeb::IntegrerIdentite(
        ligne({"Garage du Parc", "Roux", "anne-marie", "", "", "", "Lyon", "04 78 00 00 00"}));
    QCOMPARE(c.issue, Capture::Issue::Completee);
    QCOMPARE(c.numSoc, vide);
    s = societe(vide);
    QCOMPARE(s.value(QStringLiteral("Telephone")).toString(), QStringLiteral("04 78 00 00 00"));
    QCOMPARE(s.value(QStringLiteral("Ville")).toString(), QStringLiteral("Lyon"));
    const QVariantMap contact =
        Sql::ligne(QStringLiteral("SELECT Nom, Prenom FROM Contacts WHERE NumSoc = ?"), {vide});
    QCOMPARE(contact.value(QStringLiteral("Nom")).toString(), QStringLiteral("ROUX"));
    // Surname and first name are written differently: "Roux" goes into capitals, while
    // "anne-marie" gets a capital on each side of the hyphen.
    QCOMPARE(contact.value(QStringLiteral("Prenom")).toString(), QStringLiteral("Anne-Marie"));

    // Geneva with a Swiss postcode.
    c = IdentitesWeb::IntegrerIdentite(
        ligne({"Horlogerie Léman", "", "", "", "1 quai du Mont-Blanc", "1201", "Genève"}));
    s = societe(c.numSoc);
    // The four-figure 1201 given with "Genève" is stored with the prefix CH, and the country
    // follows.
    QCOMPARE(s.value(QStringLiteral("CP")).toString(), QStringLiteral("CH1201"));
    QCOMPARE(s.value(QStringLiteral("Pays")).toString(), QStringLiteral("SUISSE"));

    // A capture that fails midway leaves nothing: no company without its contact and event.
    const qint64 leman = principale().NumContactProcessus;
    QCOMPARE(leman, c.numContact);
    // Counted before the failing capture, to be compared with the count after it.
    const int contacts = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Contacts")).toInt();
    // Renaming the table makes the writing of the event fail. It is not renamed back, so no later
    // step in this test can rely on a capture that writes an event.
    QVERIFY(Sql::executer(QStringLiteral("ALTER TABLE Evenements RENAME TO EvenementsCaches"))
                .isActive());
    c = IdentitesWeb::IntegrerIdentite(
        ligne({"Plomberie Roux", "Roux", "Paul", "", "8 rue Haute", "31000", "Toulouse"}));
    QCOMPARE(c.issue, Capture::Issue::Echec);
    // Searched in capitals, the form in which a captured name is stored; the name as typed might
    // miss a row left behind.
    QVERIFY(!Sql::existe(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ?"),
                         {QStringLiteral("PLOMBERIE ROUX")}));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Contacts")).toInt(), contacts);
    // Nor a contact number that no longer exists.
    QCOMPARE(principale().NumContactProcessus, leman);

    // Lines without a company or with too few fields are left.
    QCOMPARE(IdentitesWeb::IntegrerIdentite(ligne({"", "Martin"})).issue, Capture::Issue::Ignoree);
    // Six fields only. The text is written out by hand because ligne() would pad it to full length
    // and hide the case.
    QCOMPARE(IdentitesWeb::IntegrerIdentite(QStringLiteral("Société;a;b;c;d;e")).issue,
             Capture::Issue::Ignoree);
  }
};

// Supplies main() and runs the private slots. The moc file is included after it because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstIdentitesWeb)
#include "tst_identitesweb.moc"
