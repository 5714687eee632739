// The company import assistant's rules without its window, on both engines: the pasted list
// of addresses (names guessed from the address, provider domains, "name|address", known
// addresses, the size warning, a stop), the simplified entry (analysis, creation with the
// country rule, update of an existing company, a lookup that cannot run), the day count and
// the Outlook mail analysis with recording stand-ins of the Outlook layer.
#include <QFile>
#include <QtTest>
#include <stdexcept>

#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/assistimportsoc.h"
#include "imports/listeemails.h"
#include "imports/saisiesimplifiee.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/restreint.h"
#include "support/environnement.h"

namespace {

// Reads the first value of a query as a 64-bit integer, so it serves for a row's Num or NumSoc as
// well as for counts. An invalid or non-numeric value converts to 0, which is why a number looked
// up this way is checked to be above 0 before it is relied on.
qint64 compte(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toLongLong();
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table of
// rows for the slot of the same name. init and cleanup run around every row, so no row sees the
// database, settings or bindings of the one before. Only the tests that call ouvrirBase have a
// database.
class TstAssistImportSoc : public QObject {
  Q_OBJECT

 private slots:
  // The environment comes first, since the user and the default settings are set inside it. The
  // user name matters to the results: liste expects it in brackets at the end of the event's
  // detail.
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    principale().Utilisateur = u"Claire Testeur"_qs;
    Parametres::InitialiserDefauts();
  }
  void cleanup() {
    AssistImportSoc::LireMailsOutlook.Delier();
    AssistImportSoc::MAJbaseCourrier.Delier();
    Ecrans::DechargerTout();
    // The database goes before the environment, the reverse of the order in which they were made.
    // For a test that never opened a database, m_base is empty and the reset does nothing.
    m_base.reset();
    m_env.reset();
  }

  // --- pasted list -----------------------------------------------------------------------

  void prenomNom_data() {
    QTest::addColumn<QString>("partie");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("nom");
    QTest::newRow("dot") << u"ab.cdef"_qs << u"Ab"_qs << u"Cdef"_qs;
    // The first separator ends the first name; what follows is the surname, with the other
    // separator turned into a space: "ab_cd.efgh" gives "Ab" and "Cd Efgh".
    QTest::newRow("underscore and dot") << u"ab_cd.efgh"_qs << u"Ab"_qs << u"Cd Efgh"_qs;
    // Without a separator, the leading consonants are taken as initials. After a J, two consonants
    // (p, x) give the double initial "JP."; in the next row only x stands between the J and the
    // vowel, so the J alone is the initial.
    QTest::newRow("J and two consonants") << u"jpxavo"_qs << u"JP."_qs << u"Xavo"_qs;
    QTest::newRow("J and a consonant") << u"jxavo"_qs << u"J."_qs << u"Xavo"_qs;
    QTest::newRow("two consonants") << u"pxavo"_qs << u"P."_qs << u"Xavo"_qs;
    QTest::newRow("two letters") << u"jp"_qs << u"J."_qs << u"P"_qs;
    // A vowel in second place means no initial can be told apart: the first name stays empty and
    // the whole word becomes the surname, in capitals.
    QTest::newRow("vowel second") << u"xavo"_qs << u""_qs << u"XAVO"_qs;
    QTest::newRow("one letter") << u"a"_qs << u""_qs << u"A"_qs;
    QTest::newRow("compound first name")
        << u"jean-pierre.dupont"_qs << u"Jean-Pierre"_qs << u"Dupont"_qs;
  }
  void prenomNom() {
    QFETCH(QString, partie);
    QString prenom, nom;
    ListeEmails::PrenomNom(partie, &prenom, &nom);
    QTEST(prenom, "prenom");
    QTEST(nom, "nom");
  }

  void adresses_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("adresses");
    QTest::newRow("mail header")
        << u"De : Jean Dupont <jean.dupont@acme.fr>; \"Paul\" <paul@acme.fr>"_qs
        << QStringList{u"jean.dupont@acme.fr"_qs, u"paul@acme.fr"_qs};
    // The brackets around the address and the full stop that ends the sentence are not part of it.
    QTest::newRow("sentence") << u"écrivez à (contact@acme.fr). Merci"_qs
                              << QStringList{u"contact@acme.fr"_qs};
    // A label up to the colon is dropped, whether a link scheme or a plain word, and so are quotes
    // around an address. The last row checks the other side of that rule: an apostrophe inside the
    // address stays.
    QTest::newRow("link and label") << u"mailto:a@b.fr Courriel:c@d.fr 'e@f.fr'"_qs
                                    << QStringList{u"a@b.fr"_qs, u"c@d.fr"_qs, u"e@f.fr"_qs};
    // A tab, a CR+LF pair and a lone CR each separate two addresses.
    QTest::newRow("columns pasted from a sheet")
        << u"a@b.fr\tc@d.fr\r\ne@f.fr\rg@h.fr"_qs
        << QStringList{u"a@b.fr"_qs, u"c@d.fr"_qs, u"e@f.fr"_qs, u"g@h.fr"_qs};
    QTest::newRow("apostrophe inside")
        << u"o'brien@acme.ie"_qs << QStringList{u"o'brien@acme.ie"_qs};
  }
  // Goes through the same two steps as a paste: Jetons cuts the text, then Adresse cleans one
  // piece. Pieces without "@", such as "De" or "Jean" in the header row, are passed over before
  // cleaning. The comparison also fixes the order, which is that of the text.
  void adresses() {
    QFETCH(QString, texte);
    QStringList trouvees;
    for (const QString &j : ListeEmails::Jetons(texte))
      if (j.contains(u'@')) trouvees << ListeEmails::Adresse(j);
    QTEST(trouvees, "adresses");
  }

  // Gives one row per database engine; ouvrirBase then opens the engine of the current row.
  void liste_data() { Support::moteurs_data(); }
  void liste() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const QString texte =
        u"Jean Dupont <jean.dupont@acme-industrie.fr>; paul.martin@ACME-industrie.fr\r\n"
        u"marie.curie@gmail.com, contact|info@boulangerie-paul.fr sans arobase @nodot\n"
        u"|vide@fromagerie.fr"_qs;
    QStringList infos;
    ListeEmails::Suivi suivi;
    suivi.Info = [&](const QString &t) { infos << t; };
    const ListeEmails::Resultat r =
        ListeEmails::ImporterListeEmails(texte, u"Clients à relancer"_qs, suivi);
    QCOMPARE(r.nombre, 5);
    QCOMPARE(r.texte, u"traitement terminé 5 Contacts intégrés"_qs);
    // The category typed by the user comes back in capitals without accents, and it is this form
    // that the companies store.
    QCOMPARE(r.categorie, u"CLIENTS A RELANCER"_qs);
    QCOMPARE(infos.last(), u"Traitement terminé"_qs);
    QVERIFY(infos.contains(u"Reprise E-mail :0"_qs));

    const QVariantMap acme =
        Sql::ligne(u"SELECT * FROM Societes WHERE RaisonSociale = ?"_qs, {u"ACME INDUSTRIE"_qs});
    QCOMPARE(acme.value(u"SiteWeb"_qs).toString(), u"www.acme-industrie.fr"_qs);
    QCOMPARE(acme.value(u"Categorie"_qs).toString(), u"CLIENTS A RELANCER"_qs);
    // The company's own contact field takes the part before the "@" with a capital first letter,
    // not split into names as in the Contacts row. It stays that of the first address, though
    // Paul's joins the same company afterwards.
    QCOMPARE(acme.value(u"NomContact"_qs).toString(), u"Jean.dupont"_qs);
    QCOMPARE(Sql::lireDate(acme.value(u"DateCreation"_qs)), Horloge::aujourdhui());
    const qint64 numAcme = acme.value(u"Num"_qs).toLongLong();
    // The second address of the domain adds a contact and no event.
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {numAcme}), 2);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements WHERE NumSoc = ?"_qs, {numAcme}), 1);
    QCOMPARE(Sql::valeur(u"SELECT Prenom FROM Contacts WHERE Email = ?"_qs,
                         {u"paul.martin@ACME-industrie.fr"_qs})
                 .toString(),
             u"Paul"_qs);
    const QVariantMap evt = Sql::ligne(u"SELECT * FROM Evenements WHERE NumSoc = ?"_qs, {numAcme});
    QCOMPARE(evt.value(u"Utilisateur"_qs).toString(), u"Reprise"_qs);
    QCOMPARE(evt.value(u"Detail"_qs).toString(),
             u"Création du contact par copier/coller d'une liste. (Claire Testeur)"_qs);
    // The event is dated at the start of the day, without the time of the import.
    QCOMPARE(Sql::lireDateHeure(evt.value(u"DateEvenement"_qs)),
             Horloge::aujourdhui().startOfDay());

    // A provider's domain: the company bears the person's name and no web site.
    const QVariantMap curie =
        Sql::ligne(u"SELECT * FROM Societes WHERE RaisonSociale = ?"_qs, {u"MARIE CURIE"_qs});
    QVERIFY(!curie.isEmpty());
    QCOMPARE(curie.value(u"SiteWeb"_qs).toString(), QString());
    // "name|address": the name as written before "|".
    const QVariantMap k =
        Sql::ligne(u"SELECT * FROM Contacts WHERE Email = ?"_qs, {u"info@boulangerie-paul.fr"_qs});
    QCOMPARE(k.value(u"Nom"_qs).toString(), u"CONTACT"_qs);
    // An empty name before "|": the company and its event, no contact.
    const qint64 fromagerie =
        compte(u"SELECT Num FROM Societes WHERE RaisonSociale = ?"_qs, {u"FROMAGERIE"_qs});
    QVERIFY(fromagerie > 0);
    // The company number handed back is that of the last address in the text.
    QCOMPARE(r.numSocSaisie, fromagerie);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {fromagerie}), 0);
    // Five addresses but four events: an event goes with the creation of a company, and the two
    // Acme addresses share one, the capitals in the second domain making no difference.
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements"_qs), 4);

    // Pasted again: the known addresses are passed over; the address of the company left
    // without contact now gets one.
    const ListeEmails::Resultat r2 = ListeEmails::ImporterListeEmails(texte, QString());
    // Only the Fromagerie address is still unknown, since no contact holds it after the first run.
    // It joins the existing company through its domain, so the number of companies stays at four.
    QCOMPARE(r2.nombre, 1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {fromagerie}), 1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 4);
  }

  // A pasted address of a known customer's domain (its site, or its contacts' addresses)
  // joins that customer, never a new company named after the domain.
  void listeDomaineConnu_data() { Support::moteurs_data(); }
  void listeDomaineConnu() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    // This company can be reached by its web site only: its name ends in SARL, so it is not the
    // name that would be made from the domain.
    const qint64 boulangerie =
        Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"BOULANGERIE LEMAITRE SARL"_qs},
                                      {u"SiteWeb"_qs, u"www.boulangerie-lemaitre.fr"_qs}});
    // This one has no web site. The only link to the domain is the address of its contact,
    // inserted just below.
    const qint64 garage = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"Vidal Auto"_qs}});
    Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, garage},
                                  {u"Nom"_qs, u"Vidal"_qs},
                                  {u"Email"_qs, u"claire@garage-vidal.fr"_qs}});
    const ListeEmails::Resultat r = ListeEmails::ImporterListeEmails(
        u"h.dupre@boulangerie-lemaitre.fr jl@garage-vidal.fr"_qs, QString());
    QCOMPARE(r.nombre, 2);
    // Still the two companies seeded above: both addresses found theirs, and neither domain gave
    // rise to a new one.
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 2);
    QCOMPARE(compte(u"SELECT NumSoc FROM Contacts WHERE Email = ?"_qs,
                    {u"h.dupre@boulangerie-lemaitre.fr"_qs}),
             boulangerie);
    QCOMPARE(compte(u"SELECT NumSoc FROM Contacts WHERE Email = ?"_qs, {u"jl@garage-vidal.fr"_qs}),
             garage);
  }

  // A user restricted to his service (Jean of VENTES, rights 15 to 17) pastes addresses of the
  // domains of companies another service holds: no contact is written there (nor elsewhere for
  // the address a hidden contact holds), the address is logged as not integrated, and no
  // company is named to him.
  void listeDomaineCache_data() { Support::moteurs_data(); }
  void listeDomaineCache() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    {
      // The inner block bounds the life of this object: seeding is over before the restricted user
      // takes effect below.
      Support::SemisDeTest semis;
      Support::UtilisateurRestreint::SemerServices();
      Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"BOULANGERIE LEMAITRE SARL"_qs},
                                    {u"SiteWeb"_qs, u"www.boulangerie-lemaitre.fr"_qs},
                                    {u"Proprietaire"_qs, u"Marc"_qs}});
      const qint64 garage = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"Vidal Auto"_qs},
                                                          {u"Proprietaire"_qs, u"Marc"_qs}});
      Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, garage},
                                    {u"Nom"_qs, u"Vidal"_qs},
                                    {u"Email"_qs, u"claire@garage-vidal.fr"_qs}});
    }
    // Takes whole rows of both tables, in the order of Num, so that comparing two readings shows a
    // changed column as well as an added or missing row. The lectureDeTest object lasts only for
    // the reading, so the import itself runs without it.
    const auto lus = [] {
      const Visibilite::LectureDeTest lectureDeTest;
      return Sql::lignes(u"SELECT * FROM Societes ORDER BY Num"_qs) +
             Sql::lignes(u"SELECT * FROM Contacts ORDER BY Num"_qs);
    };
    // Must be read before the restricted user is declared, to hold the state that the import may
    // not alter.
    const QList<QVariantMap> avant = lus();
    // Lives until the end of the test, so both the import and the second reading take place while
    // this user is in effect.
    const Support::UtilisateurRestreint jean;
    // Eighteen entries, indexes 0 to 17, each followed by a semicolon: join puts 17 between them
    // and the last is added by hand. The rights 15 to 17 are thus the last three.
    principale().Droits = QStringList(18, u"1"_qs).join(u';') + u';';
    const ListeEmails::Resultat r = ListeEmails::ImporterListeEmails(
        u"h.dupre@boulangerie-lemaitre.fr claire@garage-vidal.fr"_qs, QString());
    QCOMPARE(r.nombre, 0);
    QCOMPARE(r.texte, u"traitement terminé 0 Contacts intégrés"_qs);
    QCOMPARE(lus(), avant);
    // If the log cannot be opened, the text read is empty and the check for the logged address
    // fails. That check has to come before the ones on the company names, which an empty text
    // would pass without proving anything.
    QFile journal(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
    const QString lu =
        journal.open(QIODevice::ReadOnly) ? QString::fromUtf8(journal.readAll()) : QString();
    QVERIFY2(lu.contains(u"Adresse non intégrée : h.dupre@boulangerie-lemaitre.fr"_qs),
             qPrintable(lu));
    // The companies' names, never (the addresses are the user's own text).
    for (const QString &cache : {u"BOULANGERIE LEMAITRE"_qs, u"Vidal Auto"_qs})
      QVERIFY2(!lu.contains(cache, Qt::CaseInsensitive) && !r.texte.contains(cache),
               qPrintable(lu));
  }

  void listeLimites_data() { Support::moteurs_data(); }
  void listeLimites() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    // Records the messages raised while it is alive, to show that an empty list is reported
    // through the result alone: vide is set and avis carries the text, but no message is raised by
    // the import.
    Systeme::RepondeurEnregistreur messages;
    const ListeEmails::Resultat vide = ListeEmails::ImporterListeEmails(QString(), QString());
    QVERIFY(vide.vide);
    QVERIFY(!vide.avis.ok);
    QCOMPARE(vide.avis.message, ListeEmails::MessageVide());
    QCOMPARE(messages.nombre(), 0);  // the assistant shows it
    // The warning starts above 64,000 characters.
    ListeEmails::Resultat r =
        ListeEmails::ImporterListeEmails(QString(ListeEmails::TailleMax, u'x'), QString());
    // Exactly TailleMax characters give the plain closing text; one more, in the next call, gives
    // a text that ends with the request to submit the rest again. The letters hold no "@", so
    // nothing is written in either case.
    QCOMPARE(r.texte, u"traitement terminé 0 Contacts intégrés"_qs);
    r = ListeEmails::ImporterListeEmails(QString(ListeEmails::TailleMax + 1, u'x'), QString());
    QVERIFY(r.texte.endsWith(u"Veuillez soumettre à nouveau la fin de votre document."_qs));
    // A stop before the second address.
    ListeEmails::Suivi suivi;
    int tours = 0;
    suivi.Arret = [&] { return ++tours > 1; };
    r = ListeEmails::ImporterListeEmails(u"a@un.fr b@deux.fr c@trois.fr"_qs, QString(), suivi);
    QVERIFY(r.interrompu);
    QCOMPARE(r.nombre, 1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 1);
  }

  // --- simplified entry ----------------------------------------------------------------

  void analyse() {
    SaisieSimplifiee::Saisie s;
    s.Fax = u"99"_qs;
    s.Adresse2 = u"Bâtiment C"_qs;
    s.Naf = u"4711D"_qs;
    // A single word is not enough to be recognised as a signature: the call returns false and the
    // fields already typed stay as they were.
    QVERIFY(!SaisieSimplifiee::AnalyserTexte(u"Dupont"_qs, &s));
    QCOMPARE(s.Fax, u"99"_qs);
    const QString signature =
        u"Jean Martin\r\nDirecteur commercial\r\nSARL Dupont et Fils\r\n12 rue des Lilas\r\n"
        u"75011 Paris\r\nTél : 01 43 55 66 77\r\njean.martin@dupont-fils.fr\r\n"
        u"www.dupont-fils.fr"_qs;
    QVERIFY(SaisieSimplifiee::AnalyserTexte(signature, &s));
    QVERIFY(!s.RaisonSociale.isEmpty());
    QCOMPARE(s.CP, u"75011"_qs);
    QCOMPARE(s.Email, u"jean.martin@dupont-fils.fr"_qs);
    // A successful analysis replaces the fields it deals with even when the text has nothing for
    // them, so the old fax "99" is emptied. Adresse2 and Naf are outside its reach and keep what
    // was typed.
    QCOMPARE(s.Fax, QString());
    QCOMPARE(s.Adresse2, u"Bâtiment C"_qs);
    QCOMPARE(s.Naf, u"4711D"_qs);
  }

  // A person's line keeps its typed accents and is split as the manual entry would write it.
  void analysePersonne_data() {
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("nom");
    QTest::newRow("accented first name, surname in capitals")
        << u"Élodie MARTIN"_qs << u"Élodie"_qs << u"MARTIN"_qs;
    // A surname typed without capitals is put in capitals. One that already has some is kept as
    // typed, which is what preserves the small d of "d'ARVIEUX" in the next row.
    QTest::newRow("all in lower case") << u"élodie martin"_qs << u"Élodie"_qs << u"MARTIN"_qs;
    QTest::newRow("particle as typed") << u"Jérôme d'ARVIEUX"_qs << u"Jérôme"_qs << u"d'ARVIEUX"_qs;
  }
  void analysePersonne() {
    QFETCH(QString, ligne);
    SaisieSimplifiee::Saisie s;
    // Only the first line varies. The address starts with "contact", so the names expected can
    // come from nowhere but the person's line.
    const QString texte =
        ligne +
        u"\r\nDirectrice commerciale\r\nSARL Dupont et Fils\r\n12 rue des Lilas\r\n"
        u"75011 Paris\r\ncontact@dupont-fils.fr"_qs;
    QVERIFY(SaisieSimplifiee::AnalyserTexte(texte, &s));
    QTEST(s.Prenom, "prenom");
    QTEST(s.Nom, "nom");
  }

  void pays_data() {
    QTest::addColumn<QString>("cp");
    QTest::addColumn<QString>("ville");
    QTest::addColumn<QString>("cpAttendu");
    QTest::addColumn<QString>("pays");
    // Four-digit codes alone do not tell these countries apart, so the town decides, whatever its
    // case, and the code gets the country's prefix.
    QTest::newRow("Geneva") << u"1201"_qs << u"Genève"_qs << u"CH1201"_qs << u"SUISSE"_qs;
    QTest::newRow("Brussels") << u"1000"_qs << u"Bruxelles"_qs << u"BE1000"_qs << u"BELGIQUE"_qs;
    QTest::newRow("Luxembourg") << u"1234"_qs << u"luxembourg"_qs << u"LU1234"_qs
                                << u"LUXEMBOURG"_qs;
    // Five digits are enough for France: the town is not consulted, even when it is Genève. With
    // four digits and a town that is not recognised, the last row, the code stays bare and the
    // country empty.
    QTest::newRow("French") << u"75011"_qs << u"Genève"_qs << u"75011"_qs << u"FRANCE"_qs;
    QTest::newRow("4 digits elsewhere") << u"1234"_qs << u"Paris"_qs << u"1234"_qs << u""_qs;
  }
  void pays() {
    QFETCH(QString, cp);
    QFETCH(QString, ville);
    QString pays;
    // The code is passed by address and rewritten in place, so cp holds the prefixed form when it
    // is compared.
    SaisieSimplifiee::PaysDepuisCP(&cp, ville, &pays);
    QTEST(cp, "cpAttendu");
    QTEST(pays, "pays");
  }

  void creation_data() { Support::moteurs_data(); }
  void creation() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    SaisieSimplifiee::Saisie s;
    s.RaisonSociale = u"Société des Eaux de Genève"_qs;
    s.CP = u"1201"_qs;
    s.Ville = u"Genève"_qs;
    s.Fax = u"01.23 45.67.89"_qs;
    s.Effectif = u" 12 salariés"_qs;
    s.Telephone = u"+41 22 123 45 67 89"_qs;
    s.Nom = u"martin"_qs;
    s.Prenom = u"jean-pierre"_qs;
    s.Email = u"jp.martin@eaux-geneve.ch"_qs;
    s.Categorie = u"CREATION MANUELLE"_qs;
    s.TexteAction = u"Vu au salon"_qs;
    // The entry passed in is itself rewritten in its stored form: s.Nom and s.Prenom are checked
    // below in the caller's object, not only in the database.
    const SaisieSimplifiee::Resultat r = SaisieSimplifiee::Enregistrer(s);
    QVERIFY(r.ok);
    QVERIFY(r.creation);
    // The telephone cut to its 15 characters is said.
    QCOMPARE(r.texte, u"Création effectuée\r\nLa zone « Tel » a été tronquée à 15 caractères"_qs);
    QCOMPARE(s.Nom, u"MARTIN"_qs);
    QCOMPARE(s.Prenom, u"Jean-Pierre"_qs);
    const QVariantMap soc = Sql::ligne(u"SELECT * FROM Societes WHERE Num = ?"_qs, {r.numSoc});
    QCOMPARE(soc.value(u"RaisonSociale"_qs).toString(), u"SOCIETE DES EAUX DE GENEVE"_qs);
    QCOMPARE(soc.value(u"CP"_qs).toString(), u"CH1201"_qs);
    QCOMPARE(soc.value(u"Pays"_qs).toString(), u"SUISSE"_qs);
    QCOMPARE(soc.value(u"Fax"_qs).toString(), u"0123456789"_qs);
    // The number typed has 19 characters and the company's column keeps 15, the cut falling after
    // the first 6 of "67". The contact's row, checked further down, keeps all 19.
    QCOMPARE(soc.value(u"Telephone"_qs).toString(), u"+41 22 123 45 6"_qs);
    QCOMPARE(soc.value(u"Effectif"_qs).toDouble(), 12.0);
    QCOMPARE(soc.value(u"CA"_qs).toDouble(), 0.0);
    QCOMPARE(soc.value(u"NomContact"_qs).toString(), u"MARTIN Jean-Pierre"_qs);
    // Built from the company's name and the contact's, in capitals, without accents and with the
    // hyphen of the first name turned into a space.
    QCOMPARE(soc.value(u"Remarques"_qs).toString(),
             u"SOCIETE DES EAUX DE GENEVE MARTIN JEAN PIERRE"_qs);
    QCOMPARE(soc.value(u"Categorie"_qs).toString(), u"CREATION MANUELLE"_qs);
    const QVariantMap k = Sql::ligne(u"SELECT * FROM Contacts WHERE Num = ?"_qs, {r.numContact});
    QCOMPARE(k.value(u"NumSoc"_qs).toLongLong(), r.numSoc);
    QCOMPARE(k.value(u"Nom"_qs).toString(), u"MARTIN"_qs);
    QCOMPARE(k.value(u"Telephone"_qs).toString(), u"+41 22 123 45 67 89"_qs);
    const QVariantMap e = Sql::ligne(u"SELECT * FROM Evenements WHERE NumSoc = ?"_qs, {r.numSoc});
    QCOMPARE(e.value(u"Detail"_qs).toString(),
             u"Création société par saisie simplifiée :\r\nVu au salon"_qs);
    QCOMPARE(e.value(u"Utilisateur"_qs).toString(), u"System"_qs);
    // Exact equality holds only if the clock gives the same instant at the save and here.
    QCOMPARE(Sql::lireDateHeure(e.value(u"DateCreationEvt"_qs)), Horloge::maintenant());

    // Only an address: the contact is named after it. Neither name nor address: no contact.
    SaisieSimplifiee::Saisie a;
    a.RaisonSociale = u"Achats Unis"_qs;
    a.Email = u"contact.achats@achats-unis.fr"_qs;
    a.RaisonSociale += QString(480, u'x');  // a 500-character name: cut to 50, and said
    const SaisieSimplifiee::Resultat ra = SaisieSimplifiee::Enregistrer(a);
    QCOMPARE(ra.texte,
             u"Création effectuée\r\nLa zone « Raison sociale » a été tronquée à 50 "
             u"caractères"_qs);
    QCOMPARE(Sql::valeur(u"SELECT RaisonSociale FROM Societes WHERE Num = ?"_qs, {ra.numSoc})
                 .toString()
                 .size(),
             50);
    // The whole part before the "@" goes into the surname, its dot turned into a space. It is not
    // split into first name and surname as the pasted list would do.
    QCOMPARE(Sql::valeur(u"SELECT Nom FROM Contacts WHERE Num = ?"_qs, {ra.numContact}).toString(),
             u"CONTACT ACHATS"_qs);
    // A first name alone does not make a contact: numContact stays 0 and no row is written, yet
    // the company and its creation event are.
    SaisieSimplifiee::Saisie b;
    b.RaisonSociale = u"Sans Contact"_qs;
    b.Prenom = u"Luc"_qs;
    const SaisieSimplifiee::Resultat rb = SaisieSimplifiee::Enregistrer(b);
    QVERIFY(rb.ok);
    QCOMPARE(rb.numContact, 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {rb.numSoc}), 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements WHERE NumSoc = ?"_qs, {rb.numSoc}), 1);
  }

  // The turnover and the staff typed with decimals keep them, after a comma (the French
  // keyboard's main keys) as after a point (its numeric keypad), under any locale.
  void decimales_data() {
    // The columns must follow the order of the values given to lignesMoteurs, with the engine
    // first. The test does not fetch that column, as ouvrirBase obtains the engine itself.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("ca");
    QTest::addColumn<QString>("effectif");
    QTest::addColumn<double>("caStocke");
    QTest::addColumn<double>("effectifStocke");
    // The space between thousands and the unit are dropped without any scaling: "1 250,75 k€" is
    // stored as 1250.75.
    Support::lignesMoteurs("virgule", u"1 250,75 k€"_qs, u"12,5 salariés"_qs, 1250.75, 12.5);
    Support::lignesMoteurs("point", u"1250.75"_qs, u"12.5"_qs, 1250.75, 12.5);
    Support::lignesMoteurs("entiers", u"980"_qs, u" 12 salariés"_qs, 980.0, 12.0);
  }
  void decimales() {
    QFETCH(QString, ca);
    QFETCH(QString, effectif);
    QFETCH(double, caStocke);
    QFETCH(double, effectifStocke);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    SaisieSimplifiee::Saisie s;
    s.RaisonSociale = u"Atelier Martin"_qs;
    s.CA = ca;
    s.Effectif = effectif;
    const SaisieSimplifiee::Resultat r = SaisieSimplifiee::Enregistrer(s);
    QVERIFY2(r.ok, qPrintable(r.message));
    const QVariantMap soc = Sql::ligne(u"SELECT * FROM Societes WHERE Num = ?"_qs, {r.numSoc});
    // 1250.75 and 12.5 have exact binary forms, so a difference here means lost decimals and not
    // rounding.
    QCOMPARE(soc.value(u"CA"_qs).toDouble(), caStocke);
    QCOMPARE(soc.value(u"Effectif"_qs).toDouble(), effectifStocke);
  }

  // A company keeps a name, and its figures are numbers: a name of blanks (with a contact
  // typed beside it) or a turnover in words is refused with its message, nothing written.
  void refus_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("raison");
    QTest::addColumn<QString>("ca");
    QTest::addColumn<QString>("message");
    Support::lignesMoteurs("nom de blancs", u"   "_qs, QString(),
                           u"Veuillez saisir la raison sociale de la société"_qs);
    // A name made only of punctuation counts as empty, just like blanks.
    Support::lignesMoteurs("nom de ponctuation", u" - "_qs, QString(),
                           u"Veuillez saisir la raison sociale de la société"_qs);
    Support::lignesMoteurs("chiffre d'affaires en lettres", u"Dupont"_qs, u"un million"_qs,
                           u"La zone « C.A. » doit contenir un nombre : « un million »"_qs);
  }
  void refus() {
    QFETCH(QString, raison);
    QFETCH(QString, ca);
    QFETCH(QString, message);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    SaisieSimplifiee::Saisie s;
    s.RaisonSociale = raison;
    s.CA = ca;
    // A usable contact goes with every refused company, to show that the refusal comes before any
    // writing: otherwise a contact could be left without its company.
    s.Nom = u"martin"_qs;
    s.Prenom = u"paul"_qs;
    const SaisieSimplifiee::Resultat r = SaisieSimplifiee::Enregistrer(s);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    QCOMPARE(r.numSoc, 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 0);
  }

  void miseAJour_data() { Support::moteurs_data(); }
  void miseAJour() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 oreal = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"L OREAL"_qs},
                                                       {u"Adresse1"_qs, u"1 rue Royale"_qs}});
    // The second company holds the address that the entry below repeats in other capitals. The
    // address is recognised across companies and regardless of case, so Durand is not added a
    // second time under the first company.
    const qint64 autre = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"AUTRE"_qs}});
    Sql::inserer(
        u"Contacts"_qs,
        {{u"NumSoc"_qs, autre}, {u"Nom"_qs, u"DURAND"_qs}, {u"Email"_qs, u"durand@autre.fr"_qs}});
    SaisieSimplifiee::Saisie s;
    s.RaisonSociale = u"L'Oréal"_qs;  // the stored key is found from the name as typed
    s.Adresse1 = u"14 rue Neuve"_qs;
    s.Telephone = u"0102030405060708"_qs;
    s.Nom = u"Durand"_qs;
    s.Email = u"DURAND@autre.fr"_qs;
    SaisieSimplifiee::Resultat r = SaisieSimplifiee::Enregistrer(s);
    QVERIFY(r.ok);
    QVERIFY(!r.creation);
    QCOMPARE(r.numSoc, oreal);
    QCOMPARE(r.texte, u"Mise à jour effectuée."_qs);
    const QVariantMap soc = Sql::ligne(u"SELECT * FROM Societes WHERE Num = ?"_qs, {oreal});
    // An update only fills what is empty: the address on record stays, while the missing telephone
    // is taken from the entry, its 16 digits cut to 15.
    QCOMPARE(soc.value(u"Adresse1"_qs).toString(), u"1 rue Royale"_qs);
    QCOMPARE(soc.value(u"Telephone"_qs).toString(), u"010203040506070"_qs);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 1);
    // Unlike a creation, the update adds no event.
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements"_qs), 0);
    // A new surname without address is added to the company found.
    s.Email.clear();
    // With the address cleared above, only the surname can identify the contact. Nobody is called
    // Petit, so one is created for the company found.
    s.Nom = u"Petit"_qs;
    r = SaisieSimplifiee::Enregistrer(s);
    QVERIFY(r.numContact > 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {oreal}), 1);

    // A lookup that cannot run stops the save; no company number of the earlier save.
    QVERIFY(Sql::executer(u"DROP TABLE Contacts"_qs).isActive());
    s.Nom = u"Nouveau"_qs;
    r = SaisieSimplifiee::Enregistrer(s);
    QVERIFY(!r.ok);
    QCOMPARE(r.numSoc, 0);
    QVERIFY(!r.message.isEmpty());
    QVERIFY(Sql::executer(u"DROP TABLE Societes"_qs).isActive());
    s.RaisonSociale = u"Tout Neuf"_qs;
    r = SaisieSimplifiee::Enregistrer(s);
    QVERIFY(!r.ok);
    QCOMPARE(r.numSoc, 0);
  }

  // --- Outlook sources --------------------------------------------------------------

  void nbJours_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("jours");
    QTest::newRow("2") << u"2"_qs << 2;
    QTest::newRow("0") << u"0"_qs << 0;
    QTest::newRow("blanks") << u" 7 "_qs << 7;
    // An expected value of -1 stands for a refusal: the text "-1" is rejected, not read as -1.
    // Zero is a valid number of days and blanks around the digits are ignored.
    QTest::newRow("negative") << u"-1"_qs << -1;
    QTest::newRow("decimal") << u"2,5"_qs << -1;
    QTest::newRow("word") << u"deux"_qs << -1;
    QTest::newRow("empty") << u""_qs << -1;
    QTest::newRow("too large") << u"40000"_qs << -1;
  }
  void nbJours() {
    QFETCH(QString, texte);
    QFETCH(int, jours);
    int lu = -1;
    QString message;
    const bool ok = AssistImportSoc::LireNbJours(texte, &lu, &message);
    // The value read is compared only when the text is accepted; for a refusal, the message must
    // ask for a whole number.
    QCOMPARE(ok, jours >= 0);
    if (ok)
      QCOMPARE(lu, jours);
    else
      QVERIFY(message.contains(u"nombre entier"_qs));
  }

  // Automatic creation is on for the run while the mailbox is closed, and put back after,
  // also when reading fails; with the mailbox shown the user's setting holds.
  void analyseMails() {
    QStringList appels;
    QString pendant;
    AssistImportSoc::LireMailsOutlook.Lier(
        [&](int jours, const QString &dossier, const AssistImportSoc::SuiviOutlook &suivi) {
          // Notes the setting as it stands during the reading, which cannot be seen from outside
          // since it is put back before the call returns.
          pendant = Parametres::Valeur(AssistImportSoc::CleCreationAuto());
          appels << u"Lire %1 %2"_qs.arg(jours).arg(dossier);
          // The later calls pass an empty follow-up, so Info may be unset and is tested before
          // use.
          if (suivi.Info) suivi.Info(u"lecture"_qs);
        });
    AssistImportSoc::MAJbaseCourrier.Lier([&] { appels << u"MAJ"_qs; });
    QVERIFY(Parametres::FixerValeur(AssistImportSoc::CleCreationAuto(), u"0"_qs));
    QVERIFY(Parametres::FixerValeur(u"RecupPJ"_qs, u"0"_qs));
    QStringList infos;
    AssistImportSoc::SuiviOutlook suivi;
    suivi.Info = [&](const QString &t) { infos << t; };
    AssistImportSoc::AnalyserMailsOutlook(3, u"Boîte de réception"_qs, suivi,
                                          [&] { appels << u"après"_qs; });
    // The order is part of the contract: the reading, then the caller's callback, then the update
    // of the mail base.
    QCOMPARE(appels, (QStringList{u"Lire 3 Boîte de réception"_qs, u"après"_qs, u"MAJ"_qs}));
    QCOMPARE(pendant, u"1"_qs);
    QCOMPARE(infos, QStringList{u"lecture"_qs});
    QCOMPARE(Parametres::Valeur(AssistImportSoc::CleCreationAuto()), u"0"_qs);

    AssistImportSoc::MAJbaseCourrier.Lier([] { throw std::runtime_error("boîte illisible"); });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             AssistImportSoc::AnalyserMailsOutlook(1, QString(), {}));
    QCOMPARE(Parametres::Valeur(AssistImportSoc::CleCreationAuto()), u"0"_qs);

    AssistImportSoc::MAJbaseCourrier.Delier();
    QWidget *messagerie = Ecrans::Obtenir(u"FormMessagerie"_qs);
    messagerie->show();
    AssistImportSoc::AnalyserMailsOutlook(1, QString(), {});
    // The previous runs left "1" here, so "0" shows both that the reading took place again and
    // that the user's setting was left alone.
    QCOMPARE(pendant, u"0"_qs);
  }

 private:
  // Creates a new database for the engine of the current row, replacing any earlier one. It
  // returns the outcome instead of checking it, because a failed QVERIFY only leaves the function
  // it is written in: each test must do the check in its own body.
  bool ouvrirBase() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    return m_base->ouverte();
  }

  // Declared before m_base, so that the default destruction too releases the database before the
  // environment.
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
};

// The application object this creates is needed for the window shown in analyseMails. The moc file
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstAssistImportSoc)
#include "tst_assistimportsoc.moc"
