// Report queries on a seeded base, on both engines: runs with each kind of parameter, the
// result page, the refusals (non-reading statements, missing right), the engines' errors in
// French, the pages of a long result, the companies a result lists; the query check; the
// library in a folder and as a stored row; the shipped lists without the trash, and a base's
// copy of the shipped library read with the lines mended since; the builder's statement and the
// reading back of saved lines; the answers the reset accepts.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "bancrequetes.h"
#include "common/chaines.h"
#include "common/encodage.h"
#include "common/plateforme.h"
#include "data/piecesjointes.h"
#include "documents/impression.h"
#include "reports/requeteconstruction.h"
#include "reports/requeteexecution.h"
#include "reports/requetesbibliotheque.h"
#include "reports/requetetelechargement.h"
#include "reports/requetetraduction.h"
#include "support/data/instantane.h"

using namespace Reporting;

namespace {

// Reads one column of a result as text, in row order. QVariantList::value() gives an invalid
// variant for an index out of range, so a row shorter than i yields an empty string and the
// comparison fails on its values instead of stopping on an assertion.
QStringList colonne(const ResultatRapport &r, int i = 0) {
  QStringList l;
  for (const QVariantList &ligne : r.tableau.lignes) l << ligne.value(i).toString();
  return l;
}

// Fills the title, the prompt and the query; the table and condition fields keep their defaults.
// Under a title the list does not hold yet, such an entry is appended as a three-field line: "Ma
// requête", an empty prompt and "select 1 from CV" give "Ma requête;;select 1 from CV".
SaisieRequete saisie(const QString &titre, const QString &libCond, const QString &requete) {
  SaisieRequete s;
  s.titre = titre;
  s.libCond = libCond;
  s.requete = requete;
  return s;
}

// Sorts its own copy and hands it back, so two lists of company numbers compare by content
// whatever order the lookup returned them in. Duplicates are kept: a number listed twice still
// makes the comparison fail.
QList<qint64> trie(QList<qint64> l) {
  std::sort(l.begin(), l.end());
  return l;
}

}  // namespace

// Qt Test calls each private slot once per row added by the slot of the same name ending in _data,
// or once when there is none. The class holds no fields: a slot that needs a base builds its own
// BancRequetes on the stack, so no slot relies on rows or settings left by another, and the slots
// can be run singly or in a different order.
class TstRequetes : public QObject {
  Q_OBJECT

 private slots:
  // --- runs ------------------------------------------------------------------------------

  void execution_data() {
    // The engine column comes first and the calls below pass no value for it: lignesMoteurs
    // supplies it, then the values in the order of the addColumn calls. A new column must
    // therefore be added both here and at the same place in each call.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("requete");
    QTest::addColumn<QString>("parametre");
    QTest::addColumn<QStringList>("premiereColonne");
    // The parameter stands between stars inside a quoted text, the "contains" form. The value
    // typed for this row holds an apostrophe: pasted in as it is, it would close the literal after
    // its first letter and break the statement, so the row passes only if the apostrophe reaches
    // the engine as part of the value.
    const char *texte =
        "Select raisonsociale, ville from societes where raisonsociale like '*parametre*' "
        "order by raisonsociale";
    Support::lignesMoteurs("texte avec apostrophe", QString::fromLatin1(texte),
                           QStringLiteral("L'Atel"),
                           QStringList{QStringLiteral("L'Atelier <Bleu> & Co")});
    // The same quoted placeholder without stars is a plain equality: Lyon must bring back the two
    // companies of that town and nothing that merely contains the word.
    Support::lignesMoteurs(
        "texte exact",
        QStringLiteral("select RaisonSociale from societes where Ville = "
                       "'parametre' order by RaisonSociale"),
        QStringLiteral("Lyon"),
        QStringList{QStringLiteral("L'Atelier <Bleu> & Co"), QStringLiteral("Lyonnaise des Bois")});
    // A placeholder between # signs takes a date typed day first, so 01/03/2026 is the first of
    // March. The older event that the last row of this table finds before 25 February must not
    // come back here.
    Support::lignesMoteurs(
        "date",
        QStringLiteral("Select Detail from evenements where DateEvenement >= "
                       "#parametre# order by DateEvenement"),
        QStringLiteral("01/03/2026"),
        QStringList{QStringLiteral("Rendez-vous"), QStringLiteral("Devis envoyé")});
    // A bare placeholder is a number and is compared as one. The third finance row is not above
    // 1000; listeLivree runs a shipped query with 500 and does find that company.
    Support::lignesMoteurs(
        "nombre",
        QStringLiteral("Select Societes.RaisonSociale, Finance.TotalHT from Societes,Finance "
                       "where (Societes.num = Finance.NumSoc)  and Finance.TotalHT > parametre "
                       "order by Finance.TotalHT"),
        QStringLiteral("1000"),
        QStringList{QStringLiteral("L'Atelier <Bleu> & Co"), QStringLiteral("Nord Transports")});
    // A date written in the query itself is read month first, unlike a typed parameter:
    // #02/25/2026# can only be 25 February, as there is no month 25. The table name in capitals
    // must also reach the right table on both engines, and the empty parameter is harmless since
    // the text has no placeholder.
    Support::lignesMoteurs("date littérale de l'ancienne base",
                           QStringLiteral("select detail from EVENEMENTS where dateevenement < "
                                          "#02/25/2026#"),
                           QString(), QStringList{QStringLiteral("Ancien appel")});
  }
  void execution() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, requete);
    QFETCH(QString, parametre);
    QFETCH(QStringList, premiereColonne);
    BancRequetes b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    BancRequetes::semer();
    // The error is tested before the rows, so a refused or failing query shows its own message in
    // the log rather than a bare difference between two lists.
    const ResultatRapport r = ExecuterRapport(requete, parametre);
    QVERIFY2(r.erreur.isEmpty(), qPrintable(r.erreur));
    QCOMPARE(colonne(r), premiereColonne);
  }

  // The shipped reports count the companies every report counts (no trash, no candidate's
  // own record) and list every received mail, the first one of a sender the mail created too
  // and a candidate's mail in the journal of the candidate's own record.
  void rapportsLivres_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QStringList>("premiereColonne");
    // Five companies are created by the test. The one in the trash and the candidate's own record
    // must be missing here, while the one without a category must stay: in SQL a comparison with
    // NULL is not true, so a bare "Categorie <> ..." filter would silently drop it.
    Support::lignesMoteurs("sociétés créées", QStringLiteral("Sociétés créées depuis le"),
                           QStringList{QStringLiteral("NOUVELLE"), QStringLiteral("SANS CATEGORIE"),
                                       QStringLiteral("VRAIE")});
    // Three wordings count as a received mail: "Réception E-mail de", "Creation auto par E-mail
    // de" and "Réception Email". The trashed company has only a phone call, which is why it is
    // absent.
    Support::lignesMoteurs(
        "emails reçus", QStringLiteral("Emails reçus depuis le"),
        QStringList{QStringLiteral("NOUVELLE"), QStringLiteral("PARTICULIER MOREAU"),
                    QStringLiteral("VRAIE")});
  }
  // Takes the query out of the shipped file itself, then runs it on companies and events made
  // here. semer() is not called, so the expected lists name nothing but the rows created below.
  void rapportsLivres() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, titre);
    BancRequetes b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    QFile f(FichierParDefaut());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QString requete;
    // section with a start of 2 and no end keeps the text from the third field to the end of the
    // line: "Title;Prompt;Select ..." gives "Select ...". That is the query alone as long as the
    // shipped line has three fields. The loop does not stop at a match, so of two lines with the
    // same title the last would count.
    for (const QString &l : LireLignes(f.readAll()))
      if (PorteTitre(l, titre)) requete = l.section(u';', 2);
    QVERIFY2(!requete.isEmpty(), qPrintable(titre));
    // Nine days after the date given to the report, so the date condition excludes none of the
    // rows below and the differences come from the category and the event's text.
    const QDateTime jour(QDate(2026, 3, 10), QTime(9, 0));
    // The category is a QVariant, not a QString, so that a company can be created with no value at
    // all in that column, as is done for the second one.
    const auto societe = [&](const char *nom, const QVariant &categorie) {
      return Sql::inserer(QStringLiteral("Societes"),
                          {{QStringLiteral("RaisonSociale"), QString::fromUtf8(nom)},
                           {QStringLiteral("Categorie"), categorie},
                           {QStringLiteral("DateCreation"), jour}});
    };
    const qint64 vraie = societe("VRAIE", QStringLiteral("PROSPECTS"));
    societe("SANS CATEGORIE", QVariant());
    const qint64 corbeille = societe("JETEE", QStringLiteral("Corbeille Trash"));
    const qint64 candidat = societe("PARTICULIER MOREAU", QStringLiteral("CANDIDATS"));
    const qint64 nouvelle = societe("NOUVELLE", QStringLiteral("PROSPECTS AUTO"));
    // Each event is placed a few minutes after the companies' creation, with a different number
    // for each, so no two share the same moment: the first call below, with 2, is dated 09:02.
    const auto evenement = [&](qint64 soc, const QString &detail, int minutes) {
      QVERIFY(Sql::inserer(QStringLiteral("Evenements"),
                           {{QStringLiteral("NumSoc"), soc},
                            {QStringLiteral("DateEvenement"), jour.addSecs(60 * minutes)},
                            {QStringLiteral("Detail"), detail}}) > 0);
    };
    evenement(vraie, QStringLiteral("Réception E-mail de : Paul<paul@vraie.fr>"), 2);
    evenement(nouvelle, QStringLiteral("Creation auto par E-mail de : Anne<anne@nouvelle.fr>"), 3);
    evenement(corbeille, QStringLiteral("Appel"), 1);
    // A candidate's application mail, as the CV integration journals it.
    evenement(candidat, QStringLiteral("Réception Email : \r\nBonjour, voici mon CV."), 4);
    const ResultatRapport r = ExecuterRapport(requete, QStringLiteral("01/03/2026"));
    QVERIFY2(r.erreur.isEmpty(), qPrintable(r.erreur));
    QStringList premiere = colonne(r);
    // The report's own order is not under test: the names are sorted here, and the expected lists
    // in the data slot must therefore be written in sorted order.
    premiere.sort();
    // QTEST compares with the data column of that name directly, which is why premiereColonne is
    // not fetched at the top.
    QTEST(premiere, "premiereColonne");
  }

  void page_data() { Support::moteurs_data(); }
  void page() {
    BancRequetes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const auto g = BancRequetes::semer();
    // The first column is named rupture, which the page turns into a group heading. The query
    // returns neither NumSoc nor Num, so the companies can be recognised by their names alone, as
    // the last checks of this slot confirm.
    const ResultatRapport r = ExecuterRapport(
        QStringLiteral("select Categorie as rupture, RaisonSociale, Ville from Societes where "
                       "Ville = 'parametre' order by 1, 2"),
        QStringLiteral("Lyon"));
    QVERIFY(r.erreur.isEmpty());
    // The title carries angle brackets and an apostrophe on purpose: it is typed by the user, like
    // the values, and must be escaped in the same way. The last argument is the page number,
    // counted from 0.
    const QString page = PageRapport(QStringLiteral("Clients <lyonnais> d'abord"), r, 0);
    // Values and title escaped; the company names are links to "#" and the name.
    QVERIFY(page.contains(QStringLiteral("L&#39;Atelier &lt;Bleu&gt; &amp; Co")));
    // Looks through the whole page, so the raw name may not slip in by the link either.
    QVERIFY(!page.contains(QStringLiteral("<Bleu>")));
    QVERIFY(page.contains(QStringLiteral("Reporting. Clients &lt;lyonnais&gt; d&#39;abord")));
    // The name is written in two ways: HTML entities in the visible text, percent codes in the
    // link. There the apostrophe becomes %27, which matters because the Href itself is delimited
    // by apostrophes and a raw one would cut the link short.
    QVERIFY(page.contains(QStringLiteral("<A Href='#L%27Atelier%20%3CBleu%3E%20%26%20Co'>")));
    // The page's own wording keeps its plain apostrophe; the escaping seen above applies to the
    // title and the values.
    QVERIFY(page.contains(QStringLiteral("Nombre d'occurrences : 2")));
    QVERIFY(page.contains(QStringLiteral("CLIENTS")));  // the group-break heading
    QVERIFY(r.parNoms);  // named by the companies' names: looked up when asked
    QVERIFY(r.numSoc.isEmpty());
    // Without numbers in the result, SocietesDuResultat goes back to the base with the names. This
    // must also work for the name that holds an apostrophe and an ampersand, so it needs the raw
    // value and not the escaped one.
    QCOMPARE(trie(SocietesDuResultat(r)), trie({g.atelier, g.lyon}));
  }

  void refus_data() { Support::moteurs_data(); }
  void refus() {
    BancRequetes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    BancRequetes::semer();
    // The third statement begins with a valid select and hides the delete after a semicolon:
    // looking at the first word would let it through, so the whole text has to be examined.
    for (const char *sql : {"delete from Societes", "update Societes set Ville = 'X'",
                            "select * from Societes; delete from Societes", "drop table Finance"}) {
      const ResultatRapport r = ExecuterRapport(QString::fromLatin1(sql), QString());
      QCOMPARE(r.erreur, kMessageSelectSeul);
      QVERIFY(r.tableau.lignes.isEmpty());
    }
    // The message alone would not prove that nothing ran. The four companies and three finance
    // rows of the seed are still there, and the second count would itself fail had the table been
    // dropped.
    QCOMPARE(BancRequetes::nombre("Societes"), 4);
    QCOMPARE(BancRequetes::nombre("Finance"), 3);

    // Without right 5 nothing runs.
    BancRequetes::droitExport(false);
    // This statement is one the reports accept, so the refusal can come from the right alone. It
    // is told by the refuse flag as well as by the message, and no column comes back.
    const ResultatRapport r = ExecuterRapport(QStringLiteral("select * from Societes"), QString());
    QVERIFY(r.refuse);
    QCOMPARE(r.erreur, kMessageHabilitations);
    QVERIFY(r.tableau.colonnes.isEmpty());
    // The check made on a query refuses for the same reason and with the same words as the run, on
    // the same harmless statement.
    QCOMPARE(ControlerRequete(QStringLiteral("select * from Societes")).message,
             kMessageHabilitations);
  }

  void erreurs_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("requete");
    QTest::addColumn<QString>("parametre");
    QTest::addColumn<QString>("erreur");
    // The two engines word this error differently, yet one text is expected for both: the message
    // must be rebuilt in French around the name at fault, here the column Villes, written as the
    // user typed it.
    Support::lignesMoteurs("colonne inconnue", QStringLiteral("select Villes from Societes"),
                           QString(),
                           QStringLiteral("Erreur dans la requête : Colonne inconnue : Villes"));
    Support::lignesMoteurs("table inconnue", QStringLiteral("select * from Societe"), QString(),
                           QStringLiteral("Erreur dans la requête : Table inconnue : Societe"));
    // No "Erreur dans la requête" in front here: the fault lies in what was typed, not in the
    // query. The message quotes the value and gives the form expected.
    Support::lignesMoteurs(
        "valeur qui n'est pas une date",
        QStringLiteral("select * from Evenements where DateEvenement > #parametre#"),
        QStringLiteral("bientôt"),
        QStringLiteral("« bientôt » n'est pas une date : ce rapport attend une date en "
                       "paramètre (jj/mm/aaaa)."));
  }
  void erreurs() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, requete);
    QFETCH(QString, parametre);
    QFETCH(QString, erreur);
    BancRequetes b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    // The base is open but not seeded: these errors come from names or from the parameter, and
    // none of them needs a row.
    const ResultatRapport r = ExecuterRapport(requete, parametre);
    // The message must match to the letter. For the page it is converted first: toHtmlEscaped()
    // leaves the apostrophe alone while the page writes it as &#39;, hence the extra replacement
    // on the expected text, without which "n'est pas une date" would not be found.
    QCOMPARE(r.erreur, erreur);
    // The page tells it.
    QVERIFY(
        PageRapport(QStringLiteral("x"), r, 0)
            .contains(erreur.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"))));
  }

  void controle_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("requete");
    QTest::addColumn<QString>("message");
    // An empty message means accepted. The one query carries the three forms a placeholder can
    // take: bare for a number, between # signs for a date, quoted for a text, so each must be
    // given a value of its own kind before the check can succeed.
    Support::lignesMoteurs("acceptée avec ses trois emplacements",
                           QStringLiteral("select * from Finance where NumSoc > parametre and "
                                          "DateCreation > #parametre# and Utilisateur like "
                                          "'*parametre*'"),
                           QString());
    // The word is refused even inside a quoted value of a plain select: the check looks at the
    // text, not at what the statement would do.
    Support::lignesMoteurs("mot DELETED",
                           QStringLiteral("select * from CV where StatutCV <> "
                                          "'DELETED'"),
                           QStringLiteral("Requête non autorisée"));
    Support::lignesMoteurs("référentiel", QStringLiteral("select * from referentiel"),
                           QStringLiteral("Requête non autorisée"));
    Support::lignesMoteurs("deux instructions",
                           QStringLiteral("select * from Societes; drop table Finance"),
                           kMessageSelectSeul);
    // Just the beginning of the message is given, up to the opening quotation mark: what follows
    // quotes the query near the fault, and the test does not fix that part.
    Support::lignesMoteurs("syntaxe", QStringLiteral("select * fromm Societes"),
                           QStringLiteral("Erreur de syntaxe dans la requête : Erreur de syntaxe "
                                          "près de « "));
  }
  void controle() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, requete);
    QFETCH(QString, message);
    BancRequetes b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    // The day is passed in, so the outcome does not depend on the date the tests are run.
    const Controle c = ControlerRequete(requete, QDate(2026, 3, 16));
    QCOMPARE(c.ok, message.isEmpty());
    // The comparison is on the start of the message, which the syntax row needs. With the accepted
    // row the expected text is empty and any message would start with it, so there it is the line
    // above that decides.
    QVERIFY2(c.message.startsWith(message), qPrintable(c.message));
  }

  void pages_data() { Support::moteurs_data(); }
  void pages() {
    BancRequetes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    {
      // The inserts, a little over two thousand, go through one transaction, which spares a commit
      // for each. valider() must succeed before the block ends, since the query that follows
      // counts on these rows.
      Sql::Transaction t;
      // Two full pages and five rows more. The number is padded to five digits so that sorting by
      // name is sorting by number: without the zeros, 10 would come before 2.
      for (int i = 1; i <= 2 * kLignesParPage + 5; ++i)
        BancRequetes::societe(QStringLiteral("Société %1").arg(i, 5, 10, QLatin1Char('0')),
                              QStringLiteral("Nantes"), QStringLiteral("Pistes"));
      QVERIFY(t.valider());
    }
    const ResultatRapport r = ExecuterRapport(
        QStringLiteral("select Num, RaisonSociale from Societes order by RaisonSociale"), {});
    QCOMPARE(r.tableau.lignes.size(), 2 * kLignesParPage + 5);
    // With 1000 rows a page, the 2005 rows make pages of 1000, 1000 and 5: the remainder needs a
    // page of its own.
    QCOMPARE(r.pages(), 3);
    // Num selected from Societes is taken as the company's number, so one is kept for each row of
    // the whole result and not just for the page shown.
    QCOMPARE(r.numSoc.size(), 2 * kLignesParPage + 5);
    // Page 2 is the third and last one, rows 2001 to 2005. The names looked for are written out in
    // full, so they hold for a page size of 1000 and must be changed along with kLignesParPage.
    const QString derniere = PageRapport(QStringLiteral("Tout"), r, 2);
    QVERIFY(derniere.contains(QStringLiteral("Société 02005")));
    QVERIFY(!derniere.contains(QStringLiteral("Société 00001")));
    // On this page the count is that of the rows it shows, 5, not the 2005 of the result.
    QVERIFY(derniere.contains(QStringLiteral("Nombre d'occurrences : 5")));
    // Only the first digit of the row range is checked, 2 for row 2001.
    QVERIFY(derniere.contains(QStringLiteral("lignes 2")));
    QVERIFY(PageRapport(QStringLiteral("Tout"), r, 0).contains(QStringLiteral("Société 00001")));
  }

  void societes_data() { Support::moteurs_data(); }
  void societes() {
    BancRequetes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const auto g = BancRequetes::semer();
    // The result's company numbers, by its NumSoc column, its Num on Societes, or its names.
    const auto numeros = [](const char *sql) {
      return trie(SocietesDuResultat(ExecuterRapport(QString::fromLatin1(sql), {})));
    };
    // The seed holds at least three events, shared between two companies, and the expected list
    // has each number once: repeated rows of one company must be merged.
    QCOMPARE(numeros("select NumSoc, Detail from Evenements"), trie({g.atelier, g.lyon}));
    QCOMPARE(numeros("select Num, Ville from Societes where Ville = 'Lyon'"),
             trie({g.atelier, g.lyon}));
    // Neither NumSoc nor Num here: the company names in the second column are what leads back to
    // the numbers.
    QCOMPARE(numeros("select Contacts.Nom, Societes.RaisonSociale from Contacts, Societes where "
                     "Contacts.NumSoc = Societes.Num and Contacts.Nom <> 'Petit'"),
             trie({g.atelier, g.lyon}));
    // A Num that belongs to another table is a contact's number, not a company's. Taking it would
    // list unrelated companies that happen to have the same number, so the result must be empty.
    QVERIFY(numeros("select Num, Nom from Contacts").isEmpty());
    // The company list gets them as bound numbers.
    const Filtre f = FiltreSocietes({g.atelier, g.nord});
    QCOMPARE(f.sql(), QStringLiteral("Societes.Num IN (?,?)"));
    QCOMPARE(Sql::lignes(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE ") + f.sql() +
                             QStringLiteral(" ORDER BY RaisonSociale"),
                         f.valeurs())
                 .size(),
             2);
    // The company link of the page: the name looked up as a bound value.
    QCOMPARE(SocieteParNom(QStringLiteral("L'Atelier <Bleu> & Co")), g.atelier);
    // Pasted between quotes, this name would read = 'Inconnue' OR '1'='1', a condition true for
    // each row, and some company would be found. Bound, it is just a name nobody has, and 0 says
    // that no company was found.
    QCOMPARE(SocieteParNom(QStringLiteral("Inconnue' OR '1'='1")), qint64(0));
  }

  void defauts() {
    Support::Environnement env;
    const QStringList cat = {QStringLiteral("Clients"), QStringLiteral("Pistes")};
    const QDate j(2026, 3, 16);
    // The prompt decides the value offered. A month gives 1 whatever the day passed in, which is
    // in March, whereas "Période" a few lines below does follow that day and gives 03/2026.
    QCOMPARE(ParametreParDefaut(QStringLiteral("Mois"), cat, j), QStringLiteral("1"));
    QCOMPARE(ParametreParDefaut(QStringLiteral("Département"), cat, j), QStringLiteral("75"));
    // The prompt is recognised in lower case as well.
    QCOMPARE(ParametreParDefaut(QStringLiteral("département"), cat, j), QStringLiteral("75"));
    QCOMPARE(ParametreParDefaut(QStringLiteral("Fonction"), cat, j), QStringLiteral("PDG"));
    QCOMPARE(ParametreParDefaut(QStringLiteral("Période"), cat, j), QStringLiteral("03/2026"));
    // Of the two categories passed in, the second is offered.
    QCOMPARE(ParametreParDefaut(QStringLiteral("Catégorie"), cat, j), QStringLiteral("Pistes"));
    // A prompt that matches none of the known words gives an empty value, left for the user to
    // fill.
    QCOMPARE(ParametreParDefaut(QStringLiteral("Nom"), cat, j), QString());
    // Both mois and département: the run takes the first, the export the last.
    QCOMPARE(ParametreParDefaut(QStringLiteral("Mois par département"), cat, j),
             QStringLiteral("1"));
    // The export's version takes no date. For this same prompt the run answers 1 and the export
    // 75, so the two functions cannot be swapped.
    QCOMPARE(ParametreParDefautExport(QStringLiteral("Mois par département"), cat),
             QStringLiteral("75"));
  }

  // --- the library -----------------------------------------------------------------------

  void lignesEtArbre() {
    Support::Environnement env;
    // Windows-1252 bytes, CR LF and LF, an empty line.
    const QByteArray octets = Systeme::VersCp1252(QStringLiteral(
        "Sociétés;;select * from Societes\r\n\r\nOffres;;Select * FROM ao\nListe CV;;select Nom "
        "from CV\r\nFinance des clients;;select * from Societes\r\nEmails et finance;;select * "
        "from Evenements\r\nContacts;;select Nom from contacts\r\nSociétés 2;;SELECT * from "
        "societes where 1=1\r\nsans point-virgule\r\nActions;;select * from Evenements\r\n"));
    const QStringList lignes = LireLignes(octets);
    // Ten: the empty line counts as one, both kinds of line ending separate, and the break that
    // closes the text does not open an eleventh.
    QCOMPARE(lignes.size(), 10);
    QCOMPARE(lignes.at(0), QStringLiteral("Sociétés;;select * from Societes"));
    QVERIFY(lignes.at(1).isEmpty());
    // An old file thus becomes UTF-8 the first time it is saved, without a change to its lines.
    QCOMPARE(LireLignes(EcrireLignes(lignes)), lignes);  // written in UTF-8, read back alike
    QVERIFY(Systeme::EstUtf8Valide(EcrireLignes(lignes)));

    // Groups come in order of first appearance. The title can outweigh the table: "Finance des
    // clients" reads societes but goes under Finance, and "Emails et finance" reads Evenements but
    // goes under Emails. Otherwise the table decides, as ao gives POSTES À POURVOIR, whatever the
    // case of the query. The line without a semicolon still gets a group, POINT, so it can be
    // reached in the tree.
    const QList<GroupeBibliotheque> g = ArbreBibliotheque(lignes);
    QStringList noms;
    for (const GroupeBibliotheque &x : g) noms << x.nom;
    // Captions with their accents.
    QCOMPARE(noms, QStringList({QStringLiteral("SOCIÉTÉS"), QStringLiteral("POSTES À POURVOIR"),
                                QStringLiteral("CANDIDATS"), QStringLiteral("Finance"),
                                QStringLiteral("Emails"), QStringLiteral("CONTACTS"),
                                QStringLiteral("POINT"), QStringLiteral("ÉVÉNEMENTS")}));
    // The tree holds positions in the list, not copies of the lines. Skipping the empty line in
    // the count would shift what follows and open the wrong query: "Sociétés 2" is at 7, not 6.
    QCOMPARE(g.at(0).lignes, QList<int>({0, 7}));  // one node, the empty line 1 counted
    // A line with no separator is all title.
    QCOMPARE(TitreLigne(lignes.at(8)), QStringLiteral("sans point-virgule"));

    // Saving: a known title in place with nine fields, a new one appended with three.
    SaisieRequete s;
    s.titre = QStringLiteral("Offres");
    s.libCond = QStringLiteral("Etat");
    // The library keeps one query per line, so a line break inside the text has to go before it is
    // written. Here the CR LF becomes one space, "AO where"; kept, it would cut the entry in two.
    s.requete = QStringLiteral("Select * from AO\r\nwhere EtatAO like '*parametre*'");
    s.table1 = QStringLiteral("AO");
    s.champCond1 = QStringLiteral("EtatAO");
    bool remplace = false;
    QStringList apres = AppliquerEnregistrement(lignes, s, &remplace);
    QVERIFY(remplace);
    QCOMPARE(apres.size(), lignes.size());
    // The nine fields are the title, the prompt, the query, then an empty one, the table at index
    // 4, the condition field at 6 and the prompt again at 8. The fields left empty still keep
    // their semicolons, since ChargerLigne finds the values by position.
    QCOMPARE(apres.at(2), QStringLiteral("Offres;Etat;Select * from AO where EtatAO like "
                                         "'*parametre*';;AO;;EtatAO;;Etat"));
    s.titre = QStringLiteral("Offres ouvertes");
    // The new title begins like the existing one. Titles are compared whole, so the line is added
    // at the end and "Offres" is not overwritten.
    apres = AppliquerEnregistrement(apres, s, &remplace);
    QVERIFY(!remplace);
    QCOMPARE(apres.last(), QStringLiteral("Offres ouvertes;Etat;Select * from AO where EtatAO "
                                          "like '*parametre*'"));
    QCOMPARE(apres.at(2).section(QLatin1Char(';'), 0, 0), QStringLiteral("Offres"));
    // Exactly one line goes: "Offres ouvertes" is not taken for "Offres" on deletion either.
    QCOMPARE(AppliquerSuppression(apres, QStringLiteral("Offres")).size(), apres.size() - 1);
    // A semicolon separates the fields, so one inside the title would shift those after it when
    // the line is read back. ChampRefuse answers with a text that names the field at fault.
    s.titre = QStringLiteral("A;B");
    QVERIFY(ChampRefuse(s).contains(QStringLiteral("l'intitulé")));
  }

  void bibliothequeDossier_data() { Support::moteurs_data(); }
  void bibliothequeDossier() {
    BancRequetes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    QVERIFY(!BibliothequeEnBase());
    // A base without its own list gets the shipped one.
    QVERIFY2(QFile::exists(FichierParDefaut()), qPrintable(FichierParDefaut()));
    // Checked before the load, because the load itself creates the file: a base that has no list
    // yet receives a copy of the shipped one, and that copy is what is read and changed
    // afterwards.
    QVERIFY(!QFile::exists(FichierBibliotheque()));
    Chargement c = ChargerBibliotheque();
    QVERIFY(c.ok);
    QVERIFY(c.lignes.size() >= 10);
    QVERIFY(QFile::exists(FichierBibliotheque()));
    QVERIFY(c.lignes.first().startsWith(QStringLiteral("Liste des sociétés par responsable;")));
    // Every shipped query passes the check on this engine.
    for (const QString &l : c.lignes) {
      // Here section is given an end as well, so exactly the third field is taken, even from a
      // line with nine.
      const Controle k = ControlerRequete(l.section(QLatin1Char(';'), 2, 2), QDate(2026, 3, 16));
      QVERIFY2(k.ok, qPrintable(l + QStringLiteral(" : ") + k.message));
    }
    // Saved and read back.
    SaisieRequete s =
        saisie(QStringLiteral("Ma requête"), QString(), QStringLiteral("select 1 from CV"));
    QString erreur;
    // Saving takes the whole list and not one entry: the change is applied to the lines just
    // loaded and the result replaces the file. Passing a partial list would drop the rest.
    QVERIFY(EcrireBibliotheque(AppliquerEnregistrement(c.lignes, s), &erreur));
    c = ChargerBibliotheque();
    QCOMPARE(c.lignes.last(), QStringLiteral("Ma requête;;select 1 from CV"));
    // A base folder where nothing can be written: told, nothing lost.
    const QString chemin = principale().Chemin;
    // A plain file is put where the base's folder should be. No file can be created beneath it,
    // whatever the rights of the account that runs the tests, so the save is bound to fail on each
    // platform.
    QFile bloc(b.env->racine() + QStringLiteral("/fichier"));
    QVERIFY(bloc.open(QIODevice::WriteOnly));
    bloc.close();
    principale().Chemin = bloc.fileName();
    QVERIFY(!EcrireBibliotheque({QStringLiteral("x;;select 1")}, &erreur));
    QVERIFY(erreur.startsWith(QStringLiteral("La liste des requêtes n'a pu être enregistrée")));
    // The folder must be put back before the reload, which looks for the library through this same
    // setting. The list then found is the one saved earlier, with "Ma requête" still at its end.
    principale().Chemin = chemin;
    QCOMPARE(ChargerBibliotheque().lignes, c.lignes);
  }

  // The shipped queries count what the key figures count: "Sociétés par catégorie" leaves
  // out the candidates' own records and the trash; the invoices above an amount name each
  // invoice by its number and leave a cancelled one out.
  void listeLivree_data() { Support::moteurs_data(); }
  void listeLivree() {
    BancRequetes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const auto g = BancRequetes::semer();
    BancRequetes::societe(QStringLiteral("PARTICULIER DUPONT Jean"), QStringLiteral("Lyon"),
                          QStringLiteral("CANDIDATS"));
    BancRequetes::societe(QStringLiteral("Ancienne SARL"), QStringLiteral("Toulouse"),
                          QStringLiteral("Corbeille Trash"));
    // The column is not mentioned at all, so the company has no category. It must be counted all
    // the same, where a filter that forgets NULL would lose it.
    const qint64 sansCategorie =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("Zeta sans catégorie")}});
    QVERIFY(sansCategorie > 0);
    // The seeded invoices are given distinct numbers, 12 and 13, so the second column of the
    // report can be told apart from the amounts and the companies. isActive() says that the update
    // did run.
    QVERIFY(Support::semer(QStringLiteral("UPDATE Finance SET Numero = ? WHERE NumSoc = ?"),
                           {12, g.atelier})
                .isActive());
    QVERIFY(Support::semer(QStringLiteral("UPDATE Finance SET Numero = ? WHERE NumSoc = ?"),
                           {13, g.lyon})
                .isActive());
    // At 9000 the amount is far above the 500 asked for below, so if this invoice is missing from
    // the report it is for being cancelled and not for its amount.
    const qint64 annulee = BancRequetes::finance(g.nord, QStringLiteral("Facture"), 9000);
    // modifier() returns the number of rows changed: 1 makes sure the invoice really is cancelled
    // before the report is run.
    QCOMPARE(Sql::modifier(QStringLiteral("Finance"),
                           {{QStringLiteral("Etat"), QStringLiteral("Annulée")},
                            {QStringLiteral("Numero"), 14}},
                           Filtre(QStringLiteral("Num = ?"), {annulee})),
             1);
    Chargement c = ChargerBibliotheque();
    QVERIFY(c.ok);
    // Returns the query of the first line with this title, or an empty string, which the callers
    // test so that a renamed report fails here and not as an odd SQL error.
    const auto requete = [&c](const QString &titre) {
      for (const QString &l : c.lignes)
        if (PorteTitre(l, titre)) return l.section(QLatin1Char(';'), 2);
      return QString();
    };

    const QString categories = requete(QStringLiteral("Sociétés par catégorie"));
    QVERIFY(!categories.isEmpty());
    ResultatRapport r = ExecuterRapport(categories, QString());
    QVERIFY2(r.erreur.isEmpty(), qPrintable(r.erreur));
    // The four seeded companies and the one without a category, five in all, the same figure the
    // page must print. The two added just above in the excluded categories are missing.
    QCOMPARE(trie(SocietesDuResultat(r)),
             trie({g.atelier, g.dupont, g.lyon, g.nord, sansCategorie}));
    QVERIFY(!colonne(r).contains(QStringLiteral("CANDIDATS")));
    QVERIFY(!colonne(r).contains(QStringLiteral("Corbeille Trash")));
    QVERIFY(PageRapport(QStringLiteral("Sociétés par catégorie"), r, 0)
                .contains(QStringLiteral("Nombre d'occurrences : 5")));

    const QString factures = requete(QStringLiteral("Factures au-delà d'un montant HT"));
    QVERIFY(!factures.isEmpty());
    r = ExecuterRapport(factures, QStringLiteral("500"));
    QVERIFY2(r.erreur.isEmpty(), qPrintable(r.erreur));
    QCOMPARE(colonne(r), (QStringList{QStringLiteral("L'Atelier <Bleu> & Co"),
                                      QStringLiteral("Lyonnaise des Bois")}));
    // The second column is the invoice number, compared as text. Cancelled invoice 14 is absent.
    QCOMPARE(colonne(r, 1), (QStringList{QStringLiteral("12"), QStringLiteral("13")}));
  }

  // The shipped lists of companies and contacts leave the trash out (and the candidates' own
  // records where the company list does): one of each, run as the window runs it.
  void listesLivreesSansCorbeille_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("parametre");
    QTest::addColumn<QStringList>("noms");
    // Names are listed in sorted order, as the test sorts what it reads. Five companies match the
    // parameter and two remain: the trash and the candidate's record are left out.
    Support::lignesMoteurs(
        "par responsable", QStringLiteral("Liste des sociétés par responsable"),
        QStringLiteral("Paul"),
        QStringList{QStringLiteral("Lyonnaise des Bois"), QStringLiteral("Villeurbanne SARL")});
    Support::lignesMoteurs(
        "d'un département", QStringLiteral("Sociétés d'un département"), QStringLiteral("69"),
        QStringList{QStringLiteral("Lyonnaise des Bois"), QStringLiteral("Villeurbanne SARL")});
    // One name more than in the two rows above: the contact list leaves out the trash but keeps
    // the candidate's own record.
    Support::lignesMoteurs(
        "contacts par fonction", QStringLiteral("Contacts par fonction"), QStringLiteral("Gérant"),
        QStringList{QStringLiteral("Lyonnaise des Bois"), QStringLiteral("PARTICULIER DUPONT Jean"),
                    QStringLiteral("Villeurbanne SARL")});
  }
  void listesLivreesSansCorbeille() {
    QFETCH(QString, titre);
    QFETCH(QString, parametre);
    QFETCH(QStringList, noms);
    BancRequetes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    // Companies made here share the postcode, the owner and the contact's function, so the
    // parameter of each row matches the five of them. The category is the one thing that can keep
    // a company out of a list.
    const auto societe = [](const char *nom, const QString &categorie) {
      const qint64 n = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QString::fromUtf8(nom)},
                                     {QStringLiteral("CP"), QStringLiteral("69003")},
                                     {QStringLiteral("Categorie"), categorie},
                                     {QStringLiteral("Proprietaire"), QStringLiteral("Paul")}});
      BancRequetes::contact(n, QStringLiteral("Contact"), QStringLiteral("Gérant"));
      return n;
    };
    societe("Lyonnaise des Bois", QStringLiteral("Clients"));
    societe("Villeurbanne SARL", QString());
    societe("Ancienne SARL", QStringLiteral("Corbeille Trash"));
    // The same category in small letters must be recognised as the trash too, on both engines.
    societe("Jetée Aussi", QStringLiteral("corbeille trash"));
    societe("PARTICULIER DUPONT Jean", QStringLiteral("CANDIDATS"));
    QFile f(FichierParDefaut());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QString requete;
    for (const QString &l : LireLignes(f.readAll()))
      if (PorteTitre(l, titre)) requete = l.section(u';', 2);
    QVERIFY2(!requete.isEmpty(), qPrintable(titre));
    const ResultatRapport r = ExecuterRapport(requete, parametre);
    QVERIFY2(r.erreur.isEmpty(), qPrintable(r.erreur));
    // The three queries do not put the company name in the same place, so its column is found by
    // its heading, whatever the case. Staying at -1 means the report no longer returns it, and the
    // test stops there.
    int col = -1;
    for (int i = 0; i < r.tableau.colonnes.size(); ++i)
      if (r.tableau.colonnes.at(i).nom.compare(QLatin1String("RaisonSociale"),
                                               Qt::CaseInsensitive) == 0)
        col = i;
    QVERIFY(col >= 0);
    QStringList lus = colonne(r, col);
    lus.sort();
    QCOMPARE(lus, noms);
  }

  // A base keeps the copy of the shipped list it was given: the lines the program has mended
  // since are read mended when the base still holds them as they were shipped, in their
  // place; a line the user changed, his own queries and a title no longer shipped stay.
  void livreesMisesAJour_data() { Support::moteurs_data(); }
  void livreesMisesAJour() {
    BancRequetes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    // A file that cannot be opened gives an empty list. The list of replaced lines is tested for
    // that just below, since nothing would be mended with it empty.
    const auto lire = [](const QString &chemin) {
      QFile f(chemin);
      return f.open(QIODevice::ReadOnly) ? LireLignes(f.readAll()) : QStringList();
    };
    const QStringList livrees = lire(FichierParDefaut());
    const QStringList remplacees = lire(FichierRemplacees());
    QVERIFY(!remplacees.isEmpty());
    const auto livree = [&livrees](const QString &titre) {
      for (const QString &l : livrees)
        if (PorteTitre(l, titre)) return l;
      return QString();
    };
    const QString ancienne = QStringLiteral(
        "Liste des sociétés par responsable;propriétaire;Select * from societes where "
        "proprietaire like '*parametre*' order by raisonsociale");
    // Makes sure the old text is still known to the program to the letter. Mending rests on the
    // exact line, so if one character differed it would be taken for the user's own and kept.
    QVERIFY(remplacees.contains(ancienne));
    // The title is a shipped one but the query was changed: comparing titles alone would overwrite
    // the user's work.
    const QString modifiee = QStringLiteral(
        "Sociétés d'un département;Département;Select RaisonSociale, CP from "
        "Societes where CP like 'parametre*' order by CP");
    const QString sienne =
        QStringLiteral("Mes pistes;;select RaisonSociale from Societes where Categorie = 'Pistes'");
    const QString retiree =
        QStringLiteral("Ancienne requête;;Select RaisonSociale from Societes order by 1");
    QString erreur;
    // Six lines: an old shipped one, a changed one, a personal one, then another old one placed
    // both before and after a title no longer shipped. The repeated line shows that each
    // occurrence is mended at its own place and that none is moved or merged.
    QVERIFY(EcrireBibliotheque(
        {ancienne, modifiee, sienne, remplacees.value(3), retiree, remplacees.value(3)}, &erreur));
    const QString titre3 = TitreLigne(remplacees.value(3));
    const Chargement c = ChargerBibliotheque();
    QVERIFY(c.ok);
    QCOMPARE(c.lignes, (QStringList{livree(QStringLiteral("Liste des sociétés par responsable")),
                                    modifiee, sienne, livree(titre3), retiree, livree(titre3)}));
    // Without this, the comparison above would also pass if the shipped line were still the old
    // one, with nothing mended at all.
    QVERIFY(c.lignes.first() != ancienne);
    // A shipped line replaced whose title the program no longer ships stays as it is.
    QCOMPARE(LivreesAJour({retiree}, livrees, {retiree}), QStringList{retiree});

    // The mended query, run from the library, lists no trashed company.
    BancRequetes::societe(QStringLiteral("Jetée SARL"), QStringLiteral("Lyon"),
                          QStringLiteral("Corbeille Trash"));
    BancRequetes::societe(QStringLiteral("Gardée SARL"), QStringLiteral("Lyon"),
                          QStringLiteral("Clients"));
    const ResultatRapport r =
        ExecuterRapport(c.lignes.first().section(u';', 2), QStringLiteral("Paul"));
    QVERIFY2(r.erreur.isEmpty(), qPrintable(r.erreur));
    const QString page = PageRapport(QStringLiteral("Liste"), r, 0);
    QVERIFY(page.contains(QStringLiteral("Gardée SARL")));
    QVERIFY(!page.contains(QStringLiteral("Jetée SARL")));
  }

  // The shared base keeping its documents as rows: the library is the row of company -3.
  void bibliothequeEnBase() {
    BancRequetes b(Support::Moteur::MariaDB);
    QVERIFY2(b.ouvert(), b.erreur());
    // This setting is what makes BibliothequeEnBase() true; it must be in place before the first
    // load, which otherwise would use the list in the base's folder.
    principale().ODBCcheminPJ = QStringLiteral("(MySQL)");
    QVERIFY(BibliothequeEnBase());
    Chargement c = ChargerBibliotheque();
    QVERIFY(c.ok);
    QVERIFY(c.lignes.isEmpty());  // the shipped list is not used here
    QString erreur;
    SaisieRequete s = saisie(QStringLiteral("Clients"), QStringLiteral("Ville"),
                             QStringLiteral("select * from Societes where Ville = 'parametre'"));
    QVERIFY(EcrireBibliotheque(AppliquerEnregistrement(c.lignes, s), &erreur));
    s.titre = QStringLiteral("Pistes");
    // The list is loaded again before the second entry is added. Starting from c.lignes, still
    // empty here, would write "Pistes" alone and lose "Clients".
    QVERIFY(EcrireBibliotheque(AppliquerEnregistrement(ChargerBibliotheque().lignes, s), &erreur));
    const auto stockees = [] {
      return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Documents WHERE NumSoc = -3"))
          .toInt();
    };
    // Two saves and still one row: a save replaces the library's row instead of adding a second
    // one.
    QCOMPARE(stockees(), 1);
    // Read back from the row, not from the working copy.
    QVERIFY(QFile::remove(FichierBibliotheque()));
    c = ChargerBibliotheque();
    QCOMPARE(c.lignes, QStringList({QStringLiteral("Clients;Ville;select * from Societes where "
                                                   "Ville = 'parametre'"),
                                    QStringLiteral("Pistes;Ville;select * from Societes where "
                                                   "Ville = 'parametre'")}));
    // A deletion replaces the stored row too.
    QVERIFY(EcrireBibliotheque(AppliquerSuppression(c.lignes, QStringLiteral("Clients")), &erreur));
    QVERIFY(QFile::remove(FichierBibliotheque()));
    QCOMPARE(ChargerBibliotheque().lignes.size(), 1);
    QCOMPARE(stockees(), 1);
    // A row holding a shipped line as an earlier version shipped it reads it mended.
    const QString ancienne = QStringLiteral(
        "Sociétés par catégorie;;Select Categorie as rupture, RaisonSociale, CP, Ville from "
        "Societes order by 1, 2");
    // Replaces the whole library by this single line, so the load that follows can return nothing
    // else.
    QVERIFY(EcrireBibliotheque({ancienne}, &erreur));
    QVERIFY(QFile::remove(FichierBibliotheque()));
    c = ChargerBibliotheque();
    QCOMPARE(c.lignes.size(), 1);
    QVERIFY(PorteTitre(c.lignes.first(), QStringLiteral("Sociétés par catégorie")));
    // The old text has no mention of the trash, so finding it in the query proves that the mended
    // line was read, with its title unchanged.
    QVERIFY2(c.lignes.first().contains(QStringLiteral("Corbeille Trash")),
             qPrintable(c.lignes.first()));
  }

  // --- the builder -----------------------------------------------------------------------

  void construction_data() {
    QTest::addColumn<QString>("t1");
    QTest::addColumn<QStringList>("cols1");
    QTest::addColumn<QString>("t2");
    QTest::addColumn<QStringList>("cols2");
    QTest::addColumn<QString>("cond1");
    QTest::addColumn<QString>("cond2");
    QTest::addColumn<int>("operateur");
    QTest::addColumn<QString>("rupture");
    QTest::addColumn<QString>("requete");
    const QString s = QStringLiteral("Societes");
    // The group-break field goes first under the name rupture, and "order by 1" sorts on it so
    // that the rows of a group stay together. With one table the columns carry no table name. The
    // final space belongs to the text: the comparison is exact.
    QTest::newRow("une table et une rupture")
        << s << QStringList{QStringLiteral("RaisonSociale"), QStringLiteral("Ville")} << QString()
        << QStringList() << QString() << QString() << 0 << QStringLiteral("Categorie")
        << "Select Categorie as rupture, RaisonSociale, Ville from Societes order by 1 ";
    // With two tables each column is prefixed, as a name may exist in both, and the join comes
    // first in the condition. Operator 3 is "contains" and puts the stars around a text
    // placeholder.
    QTest::newRow("deux tables, contient")
        << s << QStringList{QStringLiteral("RaisonSociale")} << QStringLiteral("Contacts")
        << QStringList{QStringLiteral("Nom")} << QStringLiteral("Ville") << QString() << 3
        << QString()
        << "Select Societes.RaisonSociale, Contacts.Nom from Societes,Contacts where "
           "(Societes.num = Contacts.NumSoc)  and Societes.Ville like '*parametre*'";
    // CV and AO have no direct link: CVAO, which the user did not choose, is added to the tables
    // and joins the two. No condition follows, so the text ends with the join.
    QTest::newRow("CV et AO") << QStringLiteral("CV") << QStringList{QStringLiteral("Nom")}
                              << QStringLiteral("AO") << QStringList{QStringLiteral("Fonction")}
                              << QString() << QString() << 0 << QString()
                              << "Select CV.Nom, AO.Fonction from CV,AO,CVAO where (CV.Num = "
                                 "CVAO.NumCV and CVAO.NumAO = AO.Num) ";
    // No join is known between these two tables, so none is written and the condition follows
    // "where" directly. The condition field is on the second table, and operator 4 is the negative
    // of "contains".
    QTest::newRow("sans jointure")
        << QStringLiteral("Finance") << QStringList{QStringLiteral("TotalHT")}
        << QStringLiteral("Contacts") << QStringList() << QString() << QStringLiteral("Nom") << 4
        << QString()
        << "Select Finance.TotalHT from Finance,Contacts where Contacts.Nom not like "
           "'*parametre*'";
    // A number column gets a bare placeholder, with operator 1 for "greater than". The condition
    // is prefixed by its table even when the selected columns are not.
    QTest::newRow("nombre") << s << QStringList{QStringLiteral("Ville")} << QString()
                            << QStringList() << QStringLiteral("NumSoc") << QString() << 1
                            << QString()
                            << "Select Ville from Societes where Societes.NumSoc > parametre";
    // A date keeps its # signs with "contains" too, without stars. Both condition fields are
    // filled here and the first one wins: Nom does not appear in the query.
    QTest::newRow("date contient")
        << s << QStringList{QStringLiteral("Ville")} << QString() << QStringList()
        << QStringLiteral("DateCreation") << QStringLiteral("Nom") << 3 << QString()
        << "Select Ville from Societes where Societes.DateCreation like #parametre#";
  }
  void construction() {
    QFETCH(QString, t1);
    QFETCH(QStringList, cols1);
    QFETCH(QString, t2);
    QFETCH(QStringList, cols2);
    QFETCH(QString, cond1);
    QFETCH(QString, cond2);
    QFETCH(int, operateur);
    QFETCH(QString, rupture);
    QFETCH(QString, requete);
    EtatConstructeur e;
    e.table1 = t1;
    e.table2 = t2;
    for (const QString &c : cols1) e.colonnes1.append({c, true});
    // An unticked column is added in each case: it must never reach the query, and no expected
    // text mentions it.
    e.colonnes1.append({QStringLiteral("NonCochee"), false});
    for (const QString &c : cols2) e.colonnes2.append({c, true});
    e.champCond1 = cond1;
    e.champCond2 = cond2;
    e.condition = operateur;
    e.champRupture = rupture;
    // Must run before the next line: building the query also writes the prompt into e.libCond,
    // taken from the condition field used.
    QCOMPARE(ConstruireRequete(e), requete);
    QCOMPARE(e.libCond, cond1.isEmpty() ? cond2 : cond1);
    // What the builder writes runs once translated (a value for each kind).
    QVERIFY(TraduireRequete(requete, QString(), true).ok);
  }

  // The builder's captions and the names they stand for.
  void libelles_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("libelle");
    QTest::newRow("sociétés") << QStringLiteral("Societes") << QStringLiteral("Sociétés");
    QTest::newRow("événements") << QStringLiteral("Evenements") << QStringLiteral("Événements");
    QTest::newRow("finance") << QStringLiteral("Finance") << QStringLiteral("Éléments financiers");
    QTest::newRow("offres") << QStringLiteral("AO") << QStringLiteral("Offres");
    QTest::newRow("candidats") << QStringLiteral("CV") << QStringLiteral("Candidats");
    QTest::newRow("candidats des offres")
        << QStringLiteral("CVAO") << QStringLiteral("Candidats des offres");
    QTest::newRow("contacts") << QStringLiteral("Contacts") << QStringLiteral("Contacts");
  }
  void libelles() {
    QFETCH(QString, table);
    QFETCH(QString, libelle);
    // The caption and the table name must lead to each other without loss, because the table is
    // found again from the caption shown. AO gives "Offres", and "OFFRES" or "ao" gives AO back.
    QCOMPARE(LibelleTable(table), libelle);
    // Back from the caption, typed in any case or without its accents, and from the name.
    QCOMPARE(TableDuLibelle(libelle), table);
    QCOMPARE(TableDuLibelle(libelle.toUpper()), table);
    QCOMPARE(TableDuLibelle(TraitementChaines::SansAccents(libelle)), table);
    QCOMPARE(TableDuLibelle(table.toLower()), table);
  }
  void libellesColonnes() {
    QCOMPARE(LibelleColonne(QStringLiteral("Prenom")), QStringLiteral("Prénom"));
    QCOMPARE(LibelleColonne(QStringLiteral("DateCreation")), QStringLiteral("Date de création"));
    QCOMPARE(LibelleColonne(QStringLiteral("RaisonSociale")), QStringLiteral("Raison sociale"));
    // A column the reports take for their group break keeps its name.
    QCOMPARE(LibelleColonne(QStringLiteral("Rupture")), QStringLiteral("Rupture"));
    const QStringList colonnes{QStringLiteral("Num"), QStringLiteral("Nom"),
                               QStringLiteral("Prenom"), QStringLiteral("DateCreation")};
    // The caption is looked up among the columns passed in, and the name returned is spelled as in
    // that list.
    QCOMPARE(ColonneDuLibelle(QStringLiteral("Prénom"), colonnes), QStringLiteral("Prenom"));
    QCOMPARE(ColonneDuLibelle(QStringLiteral("prenom"), colonnes), QStringLiteral("Prenom"));
    QCOMPARE(ColonneDuLibelle(QStringLiteral("date de création"), colonnes),
             QStringLiteral("DateCreation"));
    // A caption that matches no column comes back as it was given rather than empty; the two lines
    // below ask the same of tables.
    QCOMPARE(ColonneDuLibelle(QStringLiteral("Ville"), colonnes), QStringLiteral("Ville"));
    QCOMPARE(TableDuLibelle(QStringLiteral("Inconnue")), QStringLiteral("Inconnue"));
    QCOMPARE(LibelleTable(QStringLiteral("Inconnue")), QStringLiteral("Inconnue"));
  }

  void chargement_data() { Support::moteurs_data(); }
  void chargement() {
    BancRequetes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const QDate j(2026, 3, 16);
    // A three-field line: its table and condition found from the text.
    ChargementLigne c = ChargerLigne(
        QStringLiteral("Liste des sociétés par responsable;propriétaire;Select * from societes "
                       "where proprietaire like '*parametre*' order by raisonsociale")
            .split(QLatin1Char(';')),
        5, &ColonnesDeLaBase, QStringLiteral("Paul"), j);
    QVERIFY(c.ok);
    QCOMPARE(c.etat.table1, QStringLiteral("Societes"));
    QCOMPARE(c.etat.colonnes1.first().nom, QStringLiteral("Num"));
    QVERIFY(c.etat.colonnes1.size() > 20);
    QCOMPARE(c.etat.champCond1, QStringLiteral("Proprietaire"));
    // "Select *" names no column, so none is ticked although the whole list of the table is
    // offered.
    QVERIFY(std::none_of(c.etat.colonnes1.cbegin(), c.etat.colonnes1.cend(),
                         [](const ColonneConstructeur &x) { return x.cochee; }));
    QCOMPARE(c.etat.condition, 5);       // no operator in the text: the previous one stays
    QCOMPARE(c.tablesInaccessibles, 0);  // ORDER is no table
    QCOMPARE(c.libelleParam, QStringLiteral("propriétaire"));

    // Two tables written by the builder: both found, their columns ticked, the join's column
    // taken as the condition; "=" found in the join.
    c = ChargerLigne(QStringLiteral("Contacts de la ville;Ville;Select Societes.RaisonSociale, "
                                    "Contacts.Nom from Societes,Contacts where (Societes.num = "
                                    "Contacts.NumSoc)  and Societes.Ville like '*parametre*'")
                         .split(QLatin1Char(';')),
                     4, &ColonnesDeLaBase, QStringLiteral("Paul"), j);
    QCOMPARE(c.etat.table2, QStringLiteral("Contacts"));
    QCOMPARE(c.etat.champCond1, QStringLiteral("Num"));
    QCOMPARE(c.etat.condition, 0);
    QStringList cochees;
    // The two lists are joined first table first, hence the order of the names expected.
    for (const auto &x : c.etat.colonnes1 + c.etat.colonnes2)
      if (x.cochee) cochees << x.nom;
    QCOMPARE(cochees, QStringList({QStringLiteral("RaisonSociale"), QStringLiteral("Nom")}));

    // A nine-field line: its fields as saved; a date prompt pre-fills five days back.
    c = ChargerLigne(QStringLiteral("Actions;Depuis le;Select Detail from Evenements where "
                                    "Evenements.DateEvenement <> #parametre#;;Evenements;;"
                                    "DateEvenement;;Depuis le")
                         .split(QLatin1Char(';')),
                     0, &ColonnesDeLaBase, QStringLiteral("Paul"), j);
    QCOMPARE(c.etat.table1, QStringLiteral("Evenements"));
    QCOMPARE(c.etat.champCond1, QStringLiteral("DateEvenement"));
    QCOMPARE(c.etat.condition, 7);
    QCOMPARE(c.parametre, QStringLiteral("11/03/2026"));
    QVERIFY(std::any_of(
        c.etat.colonnes1.cbegin(), c.etat.colonnes1.cend(),
        [](const ColonneConstructeur &x) { return x.nom == QLatin1String("Detail") && x.cochee; }));

    // A table this base does not have.
    c = ChargerLigne(QStringLiteral("X;;select * from Inconnue").split(QLatin1Char(';')), 0,
                     &ColonnesDeLaBase, QString(), j);
    QCOMPARE(c.tablesInaccessibles, 1);
    QVERIFY(c.etat.colonnes1.isEmpty());
    // Fewer than three fields: nothing.
    QVERIFY(!ChargerLigne({QStringLiteral("X"), QString()}, 0, &ColonnesDeLaBase, {}, j).ok);
  }

  // --- the reset -------------------------------------------------------------------------

  void reponses_data() {
    QTest::addColumn<int>("statut");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<bool>("acceptee");
    // The one row accepted: status 200, plain text, and a line with its separators.
    QTest::newRow("liste") << 200 << QByteArray("text/plain") << QByteArray("A;;select 1\r\n")
                           << true;
    QTest::newRow("introuvable") << 404 << QByteArray("text/plain") << QByteArray("A;;x") << false;
    // A portal may answer an error page with status 200, so the status alone is not enough: taken
    // as a list, this HTML would replace the user's queries.
    QTest::newRow("page d'erreur")
        << 200 << QByteArray("text/html") << QByteArray("<html>Portail</html>") << false;
    // Plain text and status 200 again, but nothing in it except a line break: accepting it would
    // empty the library.
    QTest::newRow("vide") << 200 << QByteArray("text/plain") << QByteArray("\r\n") << false;
  }
  void reponses() {
    QFETCH(int, statut);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, corps);
    QFETCH(bool, acceptee);
    QStringList lignes;
    QString erreur;
    QCOMPARE(ReponseAcceptee(statut, type, corps, &lignes, &erreur), acceptee);
    // An error text is given exactly when the answer is refused: an accepted one leaves it empty,
    // and a refusal always has something to show the user.
    QCOMPARE(erreur.isEmpty(), acceptee);
  }
};

// Supplies main() and runs the class. As the class with Q_OBJECT is declared in a .cpp, the code
// moc generates for it has to be included below, after the declaration; without it the program
// would not link.
QTEST_MAIN(TstRequetes)
#include "tst_requetes.moc"
