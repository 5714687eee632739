// The Outlook layer's contacts into companies and contacts, on both engines.
#include <QDir>
#include <QtTest>

#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "imports/contactsoutlook.h"
#include "mailfolder/dossieroutlook.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

namespace {

// The table name is joined into the SQL text, since an identifier cannot be a bound value. Callers
// pass fixed names from this code, never data.
qint64 contactsOutlookTest_compte(const QString &table) {
  return Sql::valeur(u"SELECT COUNT(*) FROM "_qs + table).toLongLong();
}

}  // namespace

// Each import test opens its own base, sets the root folder of the Outlook layer as a parameter,
// runs ImporterOutlook and reads the tables back. Many then run it again on the same base to check
// that cards already imported are found rather than added. The reading and key tests need no base.
class TstContactsOutlook : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test and each data row. The user name matters to the results: import()
  // expects it back as the Proprietaire of the created company.
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    principale().Utilisateur = u"Claire Testeur"_qs;
    principale().vServicepourCV = 0;
  }
  // The folder chooser outlives a single test, so it is unbound here; otherwise the handler of
  // choix() or absent() would still answer in the next test. The base goes before the environment,
  // the reverse of the order in which they were made.
  void cleanup() {
    ContactsOutlook::ChoixDossier.Lier({});
    m_base.reset();
    m_env.reset();
  }

  // Reading: folded lines, quoted-printable UTF-8, types, user properties.
  void lecture() {
    QFile f(Support::fixture(u"mailfolder-contacts/Contacts/dupond.vcf"_qs));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<ContactsOutlook::Contact> l = ContactsOutlook::LireContacts(f.readAll());
    // The size is checked before first(), which must not be called on an empty list; a failed
    // QCOMPARE leaves the test at once.
    QCOMPARE(l.size(), 1);
    const ContactsOutlook::Contact &c = l.first();
    QCOMPARE(c.LastName, u"Dupond"_qs);
    QCOMPARE(c.FirstName, u"Hélène"_qs);
    QCOMPARE(c.Title, u"Mme"_qs);
    QCOMPARE(c.CompanyName, u"Acme SA"_qs);
    // The two street lines arrive in one field joined by CRLF. import() finds the same text split
    // over Adresse1 and Adresse2.
    QCOMPARE(c.BusinessStreet, u"12 rue de l’Église\r\nBâtiment B"_qs);
    QCOMPARE(c.BusinessFax, u"01 42 00 00 02"_qs);
    QCOMPARE(c.MobileTelephone, u"06 12 34 56 78"_qs);
    QCOMPARE(c.Email2, u"h.dupond@gmail.com"_qs);
    QCOMPARE(c.Body, u"Cliente fidèle depuis 2019, très exigeante"_qs);
    // Two user properties, kept in order as name and value pairs. import() shows what becomes of
    // them: lines in Free4 and a date in DateClient.
    QCOMPARE(c.Proprietes.size(), 2);
    QCOMPARE(c.Proprietes.at(1).first, u"Date Renouvellement"_qs);
  }

  // No engine column here: the key is worked out from the card alone, so these rows run once,
  // without a base.
  void cles_data() {
    QTest::addColumn<QString>("societe");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("cle");
    QTest::newRow("nom") << u"Acme SA"_qs << QString() << u"ACME SA"_qs;
    // A one-letter company name gives way to the e-mail domain: "ateliers-renard.com" loses its
    // ending, the dash becomes a blank and the rest is put in capitals.
    QTest::newRow("domaine") << u"X"_qs << u"jean@ateliers-renard.com"_qs << u"ATELIERS RENARD"_qs;
    // With neither company nor address, the key is "Particulier " and the full name, whose case is
    // kept, unlike the two other forms.
    QTest::newRow("particulier") << QString() << QString() << u"Particulier Jean Neuf"_qs;
  }
  void cles() {
    QFETCH(QString, societe);
    QFETCH(QString, email);
    QFETCH(QString, cle);
    ContactsOutlook::Contact c;
    c.CompanyName = societe;
    c.Email1 = email;
    // Set for every row, though only the last one uses it: the first two show that a company name
    // or a domain comes before it.
    c.FullName = u"Jean Neuf"_qs;
    QCOMPARE(ContactsOutlook::CleSociete(c), cle);
  }

  // The default folder, then a second run that changes nothing.
  void import_data() { Support::moteurs_data(); }
  void import() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(
        Parametres::FixerValeur(Outlook::CleReglage(), Support::fixture(u"mailfolder-contacts"_qs)));
    // Made before the import so that its count covers the whole run: the outcome must come back in
    // r.avis and not through a message box.
    Systeme::RepondeurEnregistreur messages;
    QString dossier = u"Contacts"_qs;
    const ContactsOutlook::Resultat r = ContactsOutlook::ImporterOutlook(dossier, {});
    QVERIFY(r.lu);
    QCOMPARE(r.elements, 2);  // the sub-folder is another contacts folder
    QCOMPARE(r.echecs, 0);
    QVERIFY(r.avis.ok);
    QCOMPARE(r.avis.message, u"Traitement terminé"_qs);
    QCOMPARE(messages.nombre(), 0);  // the assistant shows it

    // Looked up by its key: the card says "Acme SA", the company is stored in capitals.
    const QVariantMap s =
        Sql::ligne(u"SELECT * FROM Societes WHERE RaisonSociale = ?"_qs, {u"ACME SA"_qs});
    QVERIFY(!s.isEmpty());
    QCOMPARE(s.value(u"Adresse1"_qs).toString(), u"12 rue de l’Église"_qs);
    QCOMPARE(s.value(u"Adresse2"_qs).toString(), u"Bâtiment B"_qs);
    QCOMPARE(s.value(u"CP"_qs).toString(), u"75001"_qs);
    QCOMPARE(s.value(u"Ville"_qs).toString(), u"Paris"_qs);
    QCOMPARE(s.value(u"Email"_qs).toString(), u"helene.dupond@acme.fr"_qs);
    QCOMPARE(s.value(u"Categorie"_qs).toString(), u"CLIENTS ILE DE FRANCE"_qs);
    QCOMPARE(s.value(u"Proprietaire"_qs).toString(), u"Claire Testeur"_qs);
    // One "name : value" line for each user property, in the card's order, the last one also
    // ending with CRLF.
    QCOMPARE(s.value(u"Free4"_qs).toString(),
             u"Secteur : Industrie\r\nDate Renouvellement : 15/03/2027\r\n"_qs);
    // The same day as the "Date Renouvellement" property: 15/03/2027 is read day first.
    QCOMPARE(s.value(u"DateClient"_qs).toDate(), QDate(2027, 3, 15));
    const QVariantMap k =
        Sql::ligne(u"SELECT * FROM Contacts WHERE NumSoc = ?"_qs, {s.value(u"Num"_qs)});
    QCOMPARE(k.value(u"Nom"_qs).toString(), u"Dupond"_qs);
    QCOMPARE(k.value(u"Prenom"_qs).toString(), u"Hélène"_qs);
    QCOMPARE(k.value(u"Fonction"_qs).toString(), u"Directrice des achats"_qs);
    // The card's title, followed by a semicolon, goes to the contact's remarks.
    QCOMPARE(k.value(u"Remarques"_qs).toString(), u"Mme;"_qs);

    // No company name: the domain less its last three characters; a home address; the last
    // name that is a known first name swaps with the first name.
    const QVariantMap s2 =
        Sql::ligne(u"SELECT * FROM Societes WHERE RaisonSociale = ?"_qs, {u"ATELIERS RENARD"_qs});
    QVERIFY(!s2.isEmpty());
    QCOMPARE(s2.value(u"Ville"_qs).toString(), u"Lyon"_qs);
    QCOMPARE(s2.value(u"Adresse1"_qs).toString(), u"3 place Bellecour"_qs);
    const QVariantMap k2 =
        Sql::ligne(u"SELECT * FROM Contacts WHERE NumSoc = ?"_qs, {s2.value(u"Num"_qs)});
    QCOMPARE(k2.value(u"Prenom"_qs).toString(), u"Pierre"_qs);
    QCOMPARE(k2.value(u"Nom"_qs).toString(), u"Martin"_qs);
    QCOMPARE(k2.value(u"Remarques"_qs).toString(), u"M.;"_qs);
    // Its notes as dated events: the undated start on 1 January 1970, the ":" removed, "Le "
    // dropped, an undated line added to the event before it.
    const QList<QVariantMap> evts = Sql::lignes(
        u"SELECT DateEvenement, Detail, Utilisateur FROM Evenements WHERE NumSoc = ? "
        "ORDER BY Num"_qs,
        {s2.value(u"Num"_qs)});
    // Sorted by Num and not by date, so the event of 2021 stands before the one of 2020.
    QCOMPARE(evts.size(), 3);
    QCOMPARE(evts.at(0).value(u"DateEvenement"_qs).toDate(), QDate(1970, 1, 1));
    QCOMPARE(evts.at(0).value(u"Detail"_qs).toString(), u"Client fidèle"_qs);
    QCOMPARE(evts.at(0).value(u"Utilisateur"_qs).toString(), u"Reprise"_qs);
    QCOMPARE(evts.at(1).value(u"DateEvenement"_qs).toDate(), QDate(2021, 3, 12));
    QCOMPARE(evts.at(1).value(u"Detail"_qs).toString(), u"rappel à 1430"_qs);
    QCOMPARE(evts.at(2).value(u"DateEvenement"_qs).toDate(), QDate(2020, 6, 5));
    QCOMPARE(evts.at(2).value(u"Detail"_qs).toString(), u"appel\r\nà rappeler"_qs);

    const qint64 societes = contactsOutlookTest_compte(u"Societes"_qs);
    const qint64 contacts = contactsOutlookTest_compte(u"Contacts"_qs);
    QCOMPARE(societes, 2);
    QCOMPARE(contacts, 2);
    // Whole rows are kept, not just counts: a second run that rewrote a column of an existing
    // contact would leave the counts equal but fail the comparison below.
    const QList<QVariantMap> avant = Sql::lignes(u"SELECT * FROM Contacts ORDER BY Num"_qs);
    const qint64 evenements = contactsOutlookTest_compte(u"Evenements"_qs);
    const ContactsOutlook::Resultat r2 = ContactsOutlook::ImporterOutlook(dossier, {});
    // Neither count can be negative, so a sum of zero means that both are zero.
    QCOMPARE(r2.societesCreees + r2.contactsCrees, 0);
    QCOMPARE(contactsOutlookTest_compte(u"Societes"_qs), societes);
    QCOMPARE(Sql::lignes(u"SELECT * FROM Contacts ORDER BY Num"_qs), avant);
    QCOMPARE(contactsOutlookTest_compte(u"Evenements"_qs), evenements);
  }

  // A picked sub-folder: its name goes back into the box; quotes in names are bound values.
  void choix_data() { Support::moteurs_data(); }
  void choix() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(
        Parametres::FixerValeur(Outlook::CleReglage(), Support::fixture(u"mailfolder-contacts"_qs)));
    // An existing company of that name: found, not duplicated, its town serves the contact.
    Sql::inserer(u"Societes"_qs,
                 {{u"RaisonSociale"_qs, u"LES VINS D ETE"_qs}, {u"Ville"_qs, u"Rennes"_qs}});
    // Stands for the user's pick: the handler receives the root folder and returns the full path
    // of the one chosen.
    ContactsOutlook::ChoixDossier.Lier(
        [](const QString &racine) { return racine + u"/Clients"_qs; });
    Systeme::RepondeurEnregistreur messages;
    // Left empty so that the import asks the chooser; import() gives "Contacts" and needs no
    // handler.
    QString dossier;
    const ContactsOutlook::Resultat r = ContactsOutlook::ImporterOutlook(dossier, {});
    // The box receives the folder's own name, not the full path the handler returned.
    QCOMPARE(dossier, u"Clients"_qs);
    QCOMPARE(r.elements, 1);
    QCOMPARE(r.societesCreees, 0);
    QCOMPARE(contactsOutlookTest_compte(u"Societes"_qs), 1);
    const QVariantMap k = Sql::ligne(u"SELECT * FROM Contacts WHERE Nom = ?"_qs, {u"O'Brien"_qs});
    QCOMPARE(k.value(u"Prenom"_qs).toString(), u"Seán"_qs);
    QCOMPARE(k.value(u"Fonction"_qs).toString(), u"Gérant de cave"_qs);
  }

  // Addresses written in long notes become contacts of the company: an initial for a name
  // that makes no syllable, the closing punctuation left out, the address just recorded and
  // a lone "@" passed over, an address a contact already bears (another company) left. A
  // second run makes nothing and changes no row.
  void contactsDesNotes_data() { Support::moteurs_data(); }
  void contactsDesNotes() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), Support::fixture(u"mailfolder-notes"_qs)));
    // Its number is kept because the expected list checks that Paul Martin still belongs to this
    // company.
    const qint64 autre = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"AUTRE"_qs}});
    QVERIFY(autre > 0);
    QVERIFY(Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, autre},
                                          {u"Nom"_qs, u"Martin"_qs},
                                          {u"Prenom"_qs, u"Paul"_qs},
                                          {u"Email"_qs, u"paul.martin@autre.fr"_qs}}) > 0);
    Systeme::RepondeurEnregistreur messages;
    QString dossier = u"Contacts"_qs;
    const ContactsOutlook::Resultat r = ContactsOutlook::ImporterOutlook(dossier, {});
    QCOMPARE(r.echecs, 0);
    QCOMPARE(r.societesCreees, 1);
    // Marie Lefèvre, whose card it is, and three people found through addresses in the notes. With
    // Paul Martin, there before the run, the table holds five rows.
    QCOMPARE(r.contactsCrees, 4);
    const qint64 num =
        Sql::valeur(u"SELECT Num FROM Societes WHERE RaisonSociale = ?"_qs, {u"BUREAU LEFEVRE"_qs})
            .toLongLong();
    QVERIFY(num > 0);
    QStringList obtenus;
    for (const QVariantMap &k :
         Sql::lignes(u"SELECT NumSoc, Nom, Prenom, Email, Telephone FROM Contacts ORDER BY Num"_qs))
      obtenus << k.value(u"NumSoc"_qs).toString() + u'|' + k.value(u"Nom"_qs).toString() + u'|' +
                     k.value(u"Prenom"_qs).toString() + u'|' + k.value(u"Email"_qs).toString() +
                     u'|' + k.value(u"Telephone"_qs).toString();
    const QString n = QString::number(num);
    // In order of creation: the earlier contact, the card's own, then those of the notes.
    // "jdupont" gives the initial "J." as Nom and "Dupont" as Prenom, "jean.dupont" splits at the
    // dot, and "compta" fills Nom alone. The closing bar of each row shows an empty telephone.
    QCOMPARE(obtenus,
             (QStringList{QString::number(autre) + u"|Martin|Paul|paul.martin@autre.fr|"_qs,
                          n + u"|Lefèvre|Marie|marie.lefevre@lefevre.fr|"_qs,
                          n + u"|J.|Dupont|jdupont@lefevre.fr|"_qs,
                          n + u"|Dupont|Jean|jean.dupont@lefevre.fr|"_qs,
                          n + u"|Compta||compta@lefevre.fr|"_qs}));

    // The three tables are compared row for row after the second run, so an event written twice or
    // a company updated again would show as well as a new contact.
    const QList<QVariantMap> avant = Sql::lignes(u"SELECT * FROM Contacts ORDER BY Num"_qs);
    const QList<QVariantMap> societes = Sql::lignes(u"SELECT * FROM Societes ORDER BY Num"_qs);
    const QList<QVariantMap> evts = Sql::lignes(u"SELECT * FROM Evenements ORDER BY Num"_qs);
    const ContactsOutlook::Resultat r2 = ContactsOutlook::ImporterOutlook(dossier, {});
    QCOMPARE(r2.echecs, 0);
    QCOMPARE(r2.societesCreees + r2.contactsCrees, 0);
    QCOMPARE(Sql::lignes(u"SELECT * FROM Contacts ORDER BY Num"_qs), avant);
    QCOMPARE(Sql::lignes(u"SELECT * FROM Societes ORDER BY Num"_qs), societes);
    QCOMPARE(Sql::lignes(u"SELECT * FROM Evenements ORDER BY Num"_qs), evts);
  }

  // Values longer than their columns are not stored, on either engine, and the lookups use
  // what was stored: a private person's long key (cut to the company name's 50 characters)
  // and a last name too long for its column find their rows again on a second run.
  void longueurs_data() { Support::moteurs_data(); }
  void longueurs() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const QString racine = m_env->nouveauDossier(u"Longs"_qs);
    // The sub-folder must bear the name given to the import below, which looks for "Contacts"
    // under the root.
    QVERIFY(QDir().mkpath(racine + u"/Contacts"_qs));
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), racine));
    QFile f(racine + u"/Contacts/long.vcf"_qs);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(
        "BEGIN:VCARD\r\nVERSION:3.0\r\n"
        "N:Van der Berghe-Oudenaarde de la Tour d'Auvergne;Marie;;;\r\n"
        "FN:Marie Van der Berghe-Oudenaarde de la Tour d'Auvergne\r\n"
        "TITLE:Responsable des relations institutionnelles et des partenariats\r\n"
        "TEL;TYPE=WORK:01 23 45 67 89\r\nEND:VCARD\r\n");
    // Closed before the import so that the buffered text is on disk when the card is read.
    f.close();
    Systeme::RepondeurEnregistreur messages;
    QString dossier = u"Contacts"_qs;
    const ContactsOutlook::Resultat r = ContactsOutlook::ImporterOutlook(dossier, {});
    QCOMPARE(r.echecs, 0);
    QCOMPARE(r.societesCreees, 1);
    QCOMPARE(r.contactsCrees, 1);
    const QVariantMap s = Sql::ligne(u"SELECT * FROM Societes"_qs);
    // Exactly 50 characters, the final blank included: "Particulier " takes 12, "Marie " brings it
    // to 18, and the cut falls just after "la ". Trimming the stored name would break this
    // comparison.
    QCOMPARE(s.value(u"RaisonSociale"_qs).toString(),
             u"Particulier Marie Van der Berghe-Oudenaarde de la "_qs);
    QCOMPARE(s.value(u"NomContact"_qs).toString(), QString());  // 56 characters for 50
    const QVariantMap k = Sql::ligne(u"SELECT * FROM Contacts"_qs);
    // Left empty, not cut: the last name has 47 characters. Only the company's name is shortened
    // to fit; the first name, which fits, is stored as usual.
    QCOMPARE(k.value(u"Nom"_qs).toString(), QString());
    QCOMPARE(k.value(u"Prenom"_qs).toString(), u"Marie"_qs);
    QCOMPARE(k.value(u"Fonction"_qs).toString(), QString());
    // The link to the company holds although its name was cut and the contact has no last name.
    QCOMPARE(k.value(u"NumSoc"_qs).toLongLong(), s.value(u"Num"_qs).toLongLong());

    const ContactsOutlook::Resultat r2 = ContactsOutlook::ImporterOutlook(dossier, {});
    QCOMPARE(r2.echecs, 0);
    QCOMPARE(r2.societesCreees + r2.contactsCrees, 0);
    QCOMPARE(contactsOutlookTest_compte(u"Societes"_qs), 1);
    QCOMPARE(contactsOutlookTest_compte(u"Contacts"_qs), 1);
  }

  // The assistant's progress bar and label follow the run through its callbacks, and its stop
  // button ends the run before the next file.
  void suivi_data() { Support::moteurs_data(); }
  void suivi() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(
        Parametres::FixerValeur(Outlook::CleReglage(), Support::fixture(u"mailfolder-contacts"_qs)));
    Systeme::RepondeurEnregistreur messages;
    QList<int> barre;
    QStringList infos;
    AssistImportSoc::SuiviOutlook s;
    // The callbacks write into barre and infos by reference, so both lists must outlive every run
    // given s.
    s.Progression = [&barre](int v) { barre << v; };
    s.Info = [&infos](const QString &t) { infos << t; };
    QString dossier = u"Contacts"_qs;
    ContactsOutlook::ImporterOutlook(dossier, s);
    // One step after each of the two files, as a percentage: 1 of 2 gives 50, 2 of 2 gives 100.
    QCOMPARE(barre, (QList<int>{50, 100}));
    QCOMPARE(infos, QStringList{u"2 contacts lus, 2 sociétés et 2 contacts créés"_qs});

    // Emptied so that the next run has something to create; with the rows still there, the count
    // of companies would say nothing about where it stopped. Contacts go first, as they refer to
    // companies through NumSoc.
    QVERIFY(Support::semer(u"DELETE FROM Contacts"_qs).isActive());
    QVERIFY(Support::semer(u"DELETE FROM Societes"_qs).isActive());
    barre.clear();
    // Asks for the stop as soon as one progress value has come in. barre must be cleared first:
    // with the values of the first run still in it, the stop would be asked from the start.
    s.Arret = [&barre] { return !barre.isEmpty(); };
    const ContactsOutlook::Resultat r = ContactsOutlook::ImporterOutlook(dossier, s);
    QCOMPARE(barre, QList<int>{50});
    // The first file is finished and counted, the second never begun, hence a single company
    // below.
    QCOMPARE(r.elements, 1);
    QCOMPARE(contactsOutlookTest_compte(u"Societes"_qs), 1);
  }

  // No folder set, a cancelled pick, a pick outside the layer: the message, nothing written.
  void absent_data() { Support::moteurs_data(); }
  void absent() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const QString attendu =
        u"Le dossier que vous avez sélectionné n'est pas un dossier de Contacts"_qs;
    Systeme::RepondeurEnregistreur messages;
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), QString()));
    QString dossier = u"Contacts"_qs;
    QStringList dits;
    // Keeps the message of each refused run. dossier is captured by reference, so what one run
    // leaves in it is what the next one starts from.
    auto importer = [&dossier, &dits] {
      const ContactsOutlook::Resultat r = ContactsOutlook::ImporterOutlook(dossier, {});
      if (!r.avis.ok) dits << r.avis.message;
      return r;
    };
    QVERIFY(!importer().lu);
    QCOMPARE(dits, QStringList{attendu});
    // The refused run empties the box, and this sets up the next two: with no name given, they go
    // through the chooser.
    QVERIFY(dossier.isEmpty());

    QVERIFY(
        Parametres::FixerValeur(Outlook::CleReglage(), Support::fixture(u"mailfolder-contacts"_qs)));
    // An empty path is how the chooser reports that the user cancelled.
    ContactsOutlook::ChoixDossier.Lier([](const QString &) { return QString(); });
    QVERIFY(!importer().lu);
    const QString dehors = QDir::tempPath();
    // dehors is captured by copy because the handler stays bound until cleanup(), after this
    // function's locals are gone.
    ContactsOutlook::ChoixDossier.Lier([dehors](const QString &) { return dehors; });
    QVERIFY(!importer().lu);
    // One message for each of the three refusals: no folder set, cancelled pick, folder outside
    // the root.
    QCOMPARE(dits.size(), 3);
    QCOMPARE(dits.last(), attendu);
    QCOMPARE(messages.nombre(), 0);
    QCOMPARE(contactsOutlookTest_compte(u"Societes"_qs), 0);
    QCOMPARE(contactsOutlookTest_compte(u"Contacts"_qs), 0);
  }

 private:
  // Opens a new base on the engine of the current data row, so a test that calls it needs the
  // engine rows of moteurs_data(). On failure m_base is still set, which lets the caller read its
  // error.
  bool ouvrirBase() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    return m_base->ouverte();
  }
  // Declared before the base so that, if cleanup() has not run, the base is still destroyed first.
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
};

QTEST_MAIN(TstContactsOutlook)
#include "tst_contactsoutlook.moc"
