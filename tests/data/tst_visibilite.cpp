// The one visibility condition (data/visibilite.h) and every way records leave the screen, on
// both engines.
// - regle: the condition a statement takes and the answer for one record agree, row for row,
//   for companies, candidates, offers and the rows tied to them by number, whatever the rights.
// - familles: a user of the service VENTES, his records restricted (rights 15 to 17) or not,
//   goes through every family of statements that shows, prints, exports, counts or sends
//   companies, candidates or offers, seeded with the records of two services: restricted, each
//   holds only what he may see; free, everything.
// - chemins: restricted without right 12 he extracts a candidate group, prints an offer's
//   candidate list and the recruitment situation, builds a campaign's recipients and lists his
//   mailbox after typing a colleague's address as his own.
#include <QSqlQuery>
#include <QtTest>
#include <functional>

#include "agenda/calendrierregles.h"
#include "agenda/journee.h"
#include "agenda/listeactions.h"
#include "agenda/reglesaction.h"
#include "calls/reglessms.h"
#include "mailbox/vuemessagerie.h"
#include "events/analysetexte.h"
#include "documents/fusion.h"
#include "campaigns/arbredestinataires.h"
#include "campaigns/reglescampagne.h"
#include "candidates/constructeurcv.h"
#include "candidates/contactcv.h"
#include "candidates/fichecv.h"
#include "candidates/formfiltrecvregles.h"
#include "candidates/pagecv.h"
#include "candidates/projectioncv.h"
#include "candidates/reglescv.h"
#include "candidates/statutscv.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "companies/arbresocietes.h"
#include "companies/arbresuivi.h"
#include "companies/categoriessocietes.h"
#include "companies/commandessocietes.h"
#include "companies/financesociete.h"
#include "companies/formcontactregles.h"
#include "companies/fusionfiches.h"
#include "companies/menucontact.h"
#include "companies/placementarbre.h"
#include "companies/reglesfiche.h"
#include "companies/suivicontact.h"
#include "companies/vcard.h"
#include "compose/composeregles.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/fusion.h"
#include "documents/impression.h"
#include "imports/assistimportsoc.h"
#include "mailbox/actionsmessagerie.h"
#include "mailbox/listemessagerie.h"
#include "offers/arbreao.h"
#include "offers/candidatsao.h"
#include "offers/filtresao.h"
#include "offers/listesao.h"
#include "offers/offre.h"
#include "offers/operationsao.h"
#include "offers/selectionsociete.h"
#include "processes/definitionsprocessus.h"
#include "reports/requeteexecution.h"
#include "reports/statcampagne.h"
#include "reports/tableauregles.h"
#include "shell/basdepage.h"
#include "shell/formaccueil.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "web/affectationregles.h"
#include "web/lecturerecherche.h"
#include "web/publicationpage.h"

namespace {

// Adds a user whose service is held inside the text of his Parametres column, as a line
// "MonService=VENTES" ended by CR LF, and not in a column of its own. UserName is the same name in
// lower case. The tests insert these rows before they read anything through the rule, since the
// rule of the current user depends on which users belong to his service.
void utilisateurVisi(const QString &nom, const QString &service) {
  Sql::inserer(QStringLiteral("Utilisateurs"),
               {{QStringLiteral("UserName"), nom.toLower()},
                {QStringLiteral("ComputerName"), QStringLiteral("poste")},
                {QStringLiteral("Utilisateur"), nom},
                {QStringLiteral("Parametres"),
                 QStringLiteral("MonService=") + service + QStringLiteral("\r\n")}});
}

// The first column of a statement's rows, in order.
QStringList colonneVisi(const Filtre &f) {
  // Rows keep the statement's own order, so a caller comparing the list with an expected one also
  // checks the sorting. A statement that failed gives an empty list, because next() is false on an
  // inactive query.
  QStringList l;
  QSqlQuery q = Sql::executer(f);
  while (q.next()) l << q.value(0).toString();
  return l;
}

// Rights 0 to 17, all granted but 12 and the three restrictions, which follow `restreint`.
QString droitsVisi(bool restreint) {
  // The two kinds of rights run in opposite directions: right 12 grants something, so restricting
  // sets it to 0, while rights 15 to 17 are restrictions, so restricting sets them to 1.
  // Restricted, the text is twelve 1s, a 0 for right 12, then five 1s; free, it is fifteen 1s
  // followed by three 0s. Both end with a semicolon.
  QStringList d;
  for (int i = 0; i < 18; ++i)
    d << ((i == 12) ? (restreint ? QStringLiteral("0") : QStringLiteral("1"))
          : i >= 15 ? (restreint ? QStringLiteral("1") : QStringLiteral("0"))
                    : QStringLiteral("1"));
  return d.join(QLatin1Char(';')) + QLatin1Char(';');
}

// Every column of every row of a statement, a row a line, its columns joined by "=".
QString texteVisi(const Filtre &f) {
  // Gives familles() one text to search whatever the shape of the statement. Joining the columns
  // with "=" is what lets a count be looked up as "Clients=2", the category in one column and its
  // number in the next.
  QStringList lignes;
  QSqlQuery q = Sql::executer(f);
  // A statement that cannot run returns its own SQL instead of an empty text. An empty text would
  // pass for a list with everything hidden; this way the names expected are reported missing and
  // the report shows which statement failed.
  if (!q.isActive()) return QStringLiteral("ÉCHEC ") + f.sql();
  while (q.next()) {
    QStringList c;
    for (int i = 0; i < q.record().count(); ++i) c << q.value(i).toString();
    lignes << c.join(QLatin1Char('='));
  }
  return lignes.join(QLatin1Char('\n'));
}

// The numbers a statement's first column gives.
QSet<qint64> numerosVisi(const QString &debut, const Filtre &condition) {
  // A set, because the comparisons in regle() are about which records come back, not their order
  // or how many times a number is repeated. The condition is joined to the start of the statement
  // by Sql::avecCondition, so `debut` carries no WHERE of its own.
  QSet<qint64> r;
  QSqlQuery q = Sql::executer(Sql::avecCondition(debut, condition));
  while (q.next()) r.insert(q.value(0).toLongLong());
  return r;
}

// A report of the library run as its window runs it: its rows, or why it did not run.
QString texteRapport(const QString &requete) {
  // The report's error text stands in for its rows, so a refused or failed report appears in the
  // failure message of familles(). Otherwise the first column alone is kept, one row a line.
  const Reporting::ResultatRapport r = Reporting::ExecuterRapport(requete, QString());
  if (!r.erreur.isEmpty()) return r.erreur;
  QStringList t;
  for (const QVariantList &l : r.tableau.lignes) t << l.value(0).toString();
  return t.join(QLatin1Char('\n'));
}

// A figure as the paths below write it: "[n]".
QString nombreVisi(qint64 n) {
  // The brackets make a search by contains() exact: "4" would be found in "14", but "[4]" is not
  // found in "[14]". Several figures can be written one after another, as in "[7][3]".
  return QLatin1Char('[') + QString::number(n) + QLatin1Char(']');
}

// The owners met in the base, and the categories, for the rule's agreement.
const QVariantList &proprietairesVisi() {
  // Values chosen where SQL and C++ could disagree: empty and NULL, the same name in another case,
  // a service and one below it, "VENT" which is shorter than the service, "V_NTES" and "VENTES%"
  // which hold the LIKE wildcards, and an accented letter. The list has sixteen owners, and
  // regle() gives each of them companies, a candidate and an offer.
  static const QVariantList l = {QString(),
                                 QVariant(),
                                 QStringLiteral("Tous"),
                                 QStringLiteral("tous"),
                                 QStringLiteral("Jean"),
                                 QStringLiteral("jean"),
                                 QStringLiteral("Lea"),
                                 QStringLiteral("LEA"),
                                 QStringLiteral("Marc"),
                                 QStringLiteral("VENTES"),
                                 QStringLiteral("VENTES_NORD"),
                                 QStringLiteral("ventes_nord"),
                                 QStringLiteral("VENT"),
                                 QStringLiteral("V_NTES"),
                                 QStringLiteral("VENTES%"),
                                 QStringLiteral("Zoé")};
  return l;
}

}  // namespace

// Each test opens a base of its own, then sets the current user through two pieces of shared
// state: the rights in principale() and the MonService setting. A new test has to set both before
// it reads through Visibilite, and undo them when it ends, or the next data row would start with
// the previous user's rights.
class TstVisibilite : public QObject {
  Q_OBJECT

 private slots:
  // The condition and the answer for one record agree on every owner, category and link, on
  // each engine; the answer by number (cards) too.
  void regle_data() {
    // The values given to lignesMoteurs after the row's name fill the columns that follow
    // `moteur`, in this order: service, right 12, then restrictions 15, 16 and 17. A column added
    // here must be added to every call below in the same place.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("service");
    QTest::addColumn<bool>("autrui");
    QTest::addColumn<bool>("societes");
    QTest::addColumn<bool>("candidats");
    QTest::addColumn<bool>("offres");
    Support::lignesMoteurs("restreint, droit 12", QStringLiteral("VENTES"), true, true, true, true);
    Support::lignesMoteurs("restreint, sans droit 12", QStringLiteral("VENTES"), false, true, true,
                           true);
    // Isolates right 12: with no restriction set, its absence alone must still hide Marc's
    // companies and Lea's offer, while the candidates of both stay visible.
    Support::lignesMoteurs("sans droit 12 seul", QStringLiteral("VENTES"), false, false, false,
                           false);
    // Restriction 16 alone also reaches the companies, but just those of the category CANDIDATS:
    // Marc's "Clients" company stays visible and his "CANDIDATS" one is hidden.
    Support::lignesMoteurs("candidats seuls", QStringLiteral("VENTES"), true, false, true, false);
    // The three restrictions are set but there is no service to compare owners with, so Marc's
    // companies and candidates are expected to be visible. The missing right 12 still counts for
    // offers, and Lea's is hidden.
    Support::lignesMoteurs("sans service", QString(), false, true, true, true);
    Support::lignesMoteurs("libre", QStringLiteral("VENTES"), true, false, false, false);
  }
  // Builds the same rule in two ways, from the current user's state and from plain values, then
  // has each answer twice: in C++ for one record at a time, and in SQL for a whole table. The C++
  // answers make up the expected set and the statement must return exactly that set, so a record
  // shown by mistake fails as surely as one left out.
  void regle() {
    QFETCH(QString, service);
    QFETCH(bool, autrui);
    QFETCH(bool, societes);
    QFETCH(bool, candidats);
    QFETCH(bool, offres);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // The current user's rule, as his rights, service and the users' rows give it.
    principale().Utilisateur = QStringLiteral("Jean");
    QStringList d;
    // Right 12 and rights 15 to 17 follow the data row and the others are granted. For "candidats
    // seuls" the text has a 1 at position 12, 0 at 15, 1 at 16 and 0 at 17.
    for (int i = 0; i < 18; ++i)
      d << ((i == 12   ? autrui
             : i == 15 ? societes
             : i == 16 ? candidats
             : i == 17 ? offres
                       : true)
                ? QStringLiteral("1")
                : QStringLiteral("0"));
    principale().Droits = d.join(QLatin1Char(';')) + QLatin1Char(';');
    Parametres::FixerValeur(QStringLiteral("MonService"), service);
    // A failed QCOMPARE or QVERIFY returns from the function at once, so the clean-up hangs on the
    // scope and not on reaching the last line. Declared after `base`, the guard also runs before
    // the test base is destroyed.
    const auto retablir = qScopeGuard([] {
      Parametres::FixerValeur(QStringLiteral("MonService"), QString());
      principale().Droits.clear();
    });
    utilisateurVisi(QStringLiteral("Jean"), QStringLiteral("VENTES"));
    // VENTES_OUEST begins with Jean's service VENTES, which is what puts Lea among the users his
    // service sees. Marc, of ACHATS, is the user who must be told apart from them.
    utilisateurVisi(QStringLiteral("Lea"), QStringLiteral("VENTES_OUEST"));
    utilisateurVisi(QStringLiteral("Marc"), QStringLiteral("ACHATS"));
    // Taken once the rights, the service and the users' rows are in place. Built any earlier it
    // would reflect a user without restrictions or colleagues.
    const Visibilite::Regle regle = Visibilite::Regle::courante();
    // Every statement below is the test's own, built from the rule's conditions and read back.
    const Visibilite::LectureDeTest lectureDeTest;
    // The same rule from its values: the users the service sees are Jean and Lea.
    const Visibilite::Regle valeurs = Visibilite::Regle::avec(
        QStringLiteral("Jean"), service, {autrui, societes, candidats, offres},
        {QStringLiteral("Jean"), QStringLiteral("Lea")});

    // What was inserted, kept by number so that the C++ answer can be asked without reading the
    // record back. Owner and category are held as strings, which turns a NULL into an empty
    // string: the SQL condition has to treat the two alike to agree.
    QHash<qint64, QPair<QString, QString>> societesLues;
    QHash<qint64, QString> cvs, aos;
    // The private category and the candidates' one have expectations of their own at the end of
    // the test. The first comes in two spellings that differ by case, and NULL stands for a
    // company with no category.
    const QVariantList categories = {QStringLiteral("Clients"), QStringLiteral("Contacts PRIVES"),
                                     QStringLiteral("contacts prives"), QStringLiteral("CANDIDATS"),
                                     QVariant()};
    // Sixteen owners by five categories make 80 companies, each with one event; each owner also
    // gets one candidate and one offer, linked together in CVAO. That gives the conditions by
    // number rows to filter in Evenements and CVAO.
    for (const QVariant &o : proprietairesVisi()) {
      for (const QVariant &c : categories) {
        const qint64 n = Sql::inserer(QStringLiteral("Societes"),
                                      {{QStringLiteral("RaisonSociale"), QStringLiteral("S")},
                                       {QStringLiteral("Proprietaire"), o},
                                       {QStringLiteral("Categorie"), c}});
        // A number of zero or less would be taken further down for "no company", so a failed
        // insertion has to stop the test here instead of blurring the expected sets.
        QVERIFY(n > 0);
        societesLues.insert(n, {o.toString(), c.toString()});
        Sql::inserer(
            QStringLiteral("Evenements"),
            {{QStringLiteral("NumSoc"), n}, {QStringLiteral("Detail"), QStringLiteral("E")}});
      }
      const qint64 cv = Sql::inserer(
          QStringLiteral("CV"),
          {{QStringLiteral("Nom"), QStringLiteral("C")}, {QStringLiteral("Utilisateur"), o}});
      const qint64 ao = Sql::inserer(
          QStringLiteral("AO"),
          {{QStringLiteral("Fonction"), QStringLiteral("A")}, {QStringLiteral("Utilisateur"), o}});
      QVERIFY(cv > 0 && ao > 0);
      cvs.insert(cv, o.toString());
      aos.insert(ao, o.toString());
      Sql::inserer(QStringLiteral("CVAO"),
                   {{QStringLiteral("NumCV"), cv}, {QStringLiteral("NumAO"), ao}});
    }
    // Events of no company, and of a company that is no more.
    for (const qint64 sans : {qint64(0), qint64(-1), qint64(987654)})
      Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("NumSoc"), sans},
                                                  {QStringLiteral("Detail"), QStringLiteral("E")}});

    // The expected sets are rebuilt for each rule, since the two may differ: in the row without a
    // service, `valeurs` still receives Jean and Lea as the users seen.
    for (const Visibilite::Regle &r : {regle, valeurs}) {
      QSet<qint64> attendues, evenements, liensCV, liensAO;
      for (auto it = societesLues.cbegin(); it != societesLues.cend(); ++it) {
        const bool vue = r.societe(it.value().first, it.value().second);
        if (vue) attendues.insert(it.key());
        // SocieteVisible takes a number alone and works for the current user, so it is compared
        // with `regle` even while the loop is on `valeurs`. The same holds for CandidatVisible and
        // OffreVisible below.
        QCOMPARE(Visibilite::SocieteVisible(it.key()),
                 regle.societe(it.value().first, it.value().second));
      }
      QCOMPARE(numerosVisi(QStringLiteral("SELECT Num FROM Societes"), r.societes()), attendues);
      // The same through an alias, as the joins name it.
      QCOMPARE(numerosVisi(QStringLiteral("SELECT S.Num FROM Societes S"),
                           r.societes(QStringLiteral("S"))),
               attendues);
      // The expected events are worked out here from their company number and not by the condition
      // under test. An event of company 0 or -1 belongs to no company and is expected under every
      // rule; 987654 matches no company and is expected just when societesLibres() is true. The
      // test on societesLues keeps that last case from covering up a company that exists but is
      // hidden.
      QSqlQuery e = Sql::executer(QStringLiteral("SELECT Num, NumSoc FROM Evenements"));
      while (e.next()) {
        const qint64 soc = e.value(1).toLongLong();
        // A company that is no more is hidden while the rule hides companies.
        if (soc <= 0 || attendues.contains(soc) ||
            (r.societesLibres() && !societesLues.contains(soc)))
          evenements.insert(e.value(0).toLongLong());
      }
      QCOMPARE(numerosVisi(QStringLiteral("SELECT Num FROM Evenements"),
                           r.parSociete(QStringLiteral("NumSoc"))),
               evenements);
      // The expected candidates and offers serve twice: against their own tables, then as the
      // basis for the links of CVAO.
      QSet<qint64> cvVus, aoVus;
      for (auto it = cvs.cbegin(); it != cvs.cend(); ++it) {
        if (r.candidat(it.value())) cvVus.insert(it.key());
        QCOMPARE(Visibilite::CandidatVisible(it.key()), regle.candidat(it.value()));
      }
      for (auto it = aos.cbegin(); it != aos.cend(); ++it) {
        if (r.offre(it.value())) aoVus.insert(it.key());
        QCOMPARE(Visibilite::OffreVisible(it.key()), regle.offre(it.value()));
      }
      QCOMPARE(numerosVisi(QStringLiteral("SELECT Num FROM CV"), r.candidats()), cvVus);
      QCOMPARE(numerosVisi(QStringLiteral("SELECT Num FROM AO"), r.offres()), aoVus);
      // Each side of a link is judged alone: a candidate's number is expected as soon as the
      // candidate is visible, whatever becomes of the offer on the same row. It is parCandidat and
      // parOffre that are checked here, one column each.
      QSqlQuery l = Sql::executer(QStringLiteral("SELECT NumCV, NumAO FROM CVAO"));
      while (l.next()) {
        if (cvVus.contains(l.value(0).toLongLong())) liensCV.insert(l.value(0).toLongLong());
        if (aoVus.contains(l.value(1).toLongLong())) liensAO.insert(l.value(1).toLongLong());
      }
      QCOMPARE(numerosVisi(QStringLiteral("SELECT NumCV FROM CVAO"),
                           r.parCandidat(QStringLiteral("NumCV"))),
               liensCV);
      QCOMPARE(numerosVisi(QStringLiteral("SELECT NumAO FROM CVAO"),
                           r.parOffre(QStringLiteral("NumAO"))),
               liensAO);
    }
    // What the rights ask for, on owners the rule must tell apart.
    QCOMPARE(regle.candidat(QStringLiteral("Marc")), !(candidats && !service.isEmpty()));
    // Lea's candidate is visible in every row, either because nothing is restricted or because her
    // service lies below VENTES.
    QCOMPARE(regle.candidat(QStringLiteral("Lea")), true);
    // Offers depend on right 12 even inside the service: with it Lea's offer is visible,
    // restriction 17 or not, and without it the offer is hidden even when Jean has no service.
    QCOMPARE(regle.offre(QStringLiteral("Lea")), autrui);
    // The owner may be a service instead of a user: VENTES_NORD has no user here and its company
    // is still visible in every row.
    QCOMPARE(regle.societe(QStringLiteral("VENTES_NORD"), QStringLiteral("Clients")), true);
    // Either a missing right 12 or restriction 15 is enough to hide Marc's company, provided there
    // is a service. In "sans droit 12 seul" the expression gives false || (false && true), so the
    // company is hidden.
    QCOMPARE(regle.societe(QStringLiteral("Marc"), QStringLiteral("Clients")),
             service.isEmpty() || (autrui && !societes));
    // The empty owner normally leaves a company open to everyone; in the private category that is
    // no longer enough once restriction 15 applies with a service. Without restriction 15 it is
    // visible, even when right 12 is missing.
    QCOMPARE(regle.societe(QString(), QStringLiteral("Contacts PRIVES")),
             !(societes && !service.isEmpty()));
    // A company of the category CANDIDATS answers to restriction 16 as well as 15, so it can be
    // hidden while Marc's other companies are not, as in "candidats seuls".
    QCOMPARE(regle.societe(QStringLiteral("Marc"), QStringLiteral("CANDIDATS")),
             service.isEmpty() || (autrui && !societes && !candidats));
  }

  // Every family of statements that shows, prints, exports, counts or sends companies,
  // candidates or offers, over the records of two services: what the user of VENTES sees,
  // restricted (rights 15 to 17, right 12 held) or free.
  void familles_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("restreint");
    Support::lignesMoteurs("restreint", true);
    Support::lignesMoteurs("libre", false);
  }
  // Seeds one set of records, then runs a table of readings over it, each with the names or
  // figures it must hold. The same table serves both data rows: restricted, the hidden names must
  // be absent; free, they must be present, which proves that the seeded records do reach that
  // reading. A new screen or statement is covered by adding an entry to `chemins`.
  void familles() {
    QFETCH(bool, restreint);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Jean");
    QStringList d;
    // Right 12 stays at 1 in both rows, unlike droitsVisi(), so Lea's offers remain visible here.
    // Just rights 15 to 17 change between restricted and free.
    for (int i = 0; i < 18; ++i)
      d << (i >= 15 && !restreint ? QStringLiteral("0") : QStringLiteral("1"));
    principale().Droits = d.join(QLatin1Char(';')) + QLatin1Char(';');
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    const auto retablir = qScopeGuard([] {
      Parametres::FixerValeur(QStringLiteral("MonService"), QString());
      principale().Droits.clear();
    });
    utilisateurVisi(QStringLiteral("Jean"), QStringLiteral("VENTES"));
    utilisateurVisi(QStringLiteral("Lea"), QStringLiteral("VENTES_OUEST"));
    utilisateurVisi(QStringLiteral("Marc"), QStringLiteral("ACHATS"));
    const QDateTime maintenant = Horloge::maintenant();
    const QDate aujourdhui = Horloge::aujourdhui();

    // The two services' records. What Jean may not see, restricted, bears "Marc", "Achats" or
    // "Bravo" in its name.
    QHash<QString, qint64> soc;
    // Company, appointment and contact numbers are filed under the company's name, so a reading
    // that takes a number can be reported by the name of the company concerned.
    QHash<QString, qint64> rdv;  // Jean's appointment at each company, today at noon
    QHash<QString, qint64> contacts;
    // Gives a company all that the readings below look for: a contact, a call of campaign 7, an
    // appointment and, on request, an invoice of 100. Many of those readings only ask whether
    // something comes back, so a company seeded without one of these would look hidden when it is
    // merely empty. Returns the contact's number, which the candidates need.
    const auto societe = [&](const QString &nom, const QString &categorie,
                             const QString &proprietaire, bool facture) {
      const qint64 n = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), nom},
                                     {QStringLiteral("Categorie"), categorie},
                                     {QStringLiteral("Proprietaire"), proprietaire},
                                     {QStringLiteral("CP"), QStringLiteral("75001")},
                                     {QStringLiteral("DateCreation"), maintenant.addDays(-2)}});
      soc.insert(nom, n);
      // Everything after the first space: "Soc Jean" gives the contact ContactJean and
      // "PARTICULIER Alpha" gives ContactAlpha. "Soc Marc" and "Privee Marc" therefore both have a
      // contact named ContactMarc.
      const QString suffixe = nom.section(QLatin1Char(' '), 1);
      const qint64 c =
          Sql::inserer(QStringLiteral("Contacts"),
                       {{QStringLiteral("NumSoc"), n},
                        {QStringLiteral("Nom"), QStringLiteral("Contact") + suffixe},
                        {QStringLiteral("Telephone"), QStringLiteral("0102030405")},
                        {QStringLiteral("Email"), QStringLiteral("c%1@client.fr").arg(n)}});
      // Left out for the candidates' own companies, so the revenue is that of the seven ordinary
      // ones: 700 in all, 400 for the four Jean sees when restricted.
      if (facture)
        Sql::inserer(QStringLiteral("Finance"),
                     {{QStringLiteral("NumSoc"), n},
                      {QStringLiteral("TypeDocument"), QStringLiteral("Facture")},
                      {QStringLiteral("DateCreation"), maintenant.addDays(-10)},
                      {QStringLiteral("TotalTTC"), 100}});
      // A call of campaign 7 today, in the mailbox's calls.
      Sql::inserer(QStringLiteral("Evenements"),
                   {{QStringLiteral("NumSoc"), n},
                    {QStringLiteral("Utilisateur"), QStringLiteral("Jean")},
                    {QStringLiteral("DateEvenement"), maintenant.addSecs(-3600)},
                    {QStringLiteral("DateCreationEvt"), maintenant.addSecs(-3600)},
                    {QStringLiteral("Detail"), QStringLiteral("Appel vers ") + nom +
                                                   QStringLiteral(" (CPG7) Etat : Appelé")}});
      contacts.insert(nom, c);
      // Both events belong to Jean himself. When one disappears in the restricted row it is
      // because of its company, not because it is someone else's action.
      rdv.insert(nom, Sql::inserer(
                          QStringLiteral("Evenements"),
                          {{QStringLiteral("NumSoc"), n},
                           {QStringLiteral("Utilisateur"), QStringLiteral("Jean")},
                           {QStringLiteral("DateEvenement"), QDateTime(aujourdhui, QTime(12, 0))},
                           {QStringLiteral("DateCreationEvt"), maintenant.addDays(-5)},
                           {QStringLiteral("Detail"), QStringLiteral("Rendez-vous chez ") + nom}}));
      return c;
    };
    // Of these seven, restricted Jean sees four: his own, Lea's, the one owned by VENTES_NORD and
    // the one without an owner. Soc Marc, Soc Achats and Privee Marc are hidden. Three are in
    // Clients, of which he sees two, and the figures expected further down follow from these
    // counts.
    societe(QStringLiteral("Soc Jean"), QStringLiteral("Clients"), QStringLiteral("Jean"), true);
    societe(QStringLiteral("Soc Lea"), QStringLiteral("Clients"), QStringLiteral("Lea"), true);
    societe(QStringLiteral("Soc Ventes"), QStringLiteral("Prospects"),
            QStringLiteral("VENTES_NORD"), true);
    societe(QStringLiteral("Soc Libre"), QStringLiteral("Prospects"), QString(), true);
    societe(QStringLiteral("Soc Marc"), QStringLiteral("Clients"), QStringLiteral("Marc"), true);
    societe(QStringLiteral("Soc Achats"), QStringLiteral("Prospects"), QStringLiteral("ACHATS"),
            true);
    societe(QStringLiteral("Privee Marc"), QStringLiteral("Contacts PRIVES"),
            QStringLiteral("Marc"), true);
    // The candidates, each with his own company owned as he is.
    QHash<QString, qint64> cv;
    // Four candidates, Bravo being the one hidden when restricted. With their companies the base
    // holds eleven, of which Jean then sees seven, four ordinary and three of candidates.
    for (const auto &[nom, proprietaire] :
         {std::pair{QStringLiteral("Alpha"), QStringLiteral("Jean")},
          std::pair{QStringLiteral("Bravo"), QStringLiteral("Marc")},
          std::pair{QStringLiteral("Charlie"), QStringLiteral("Lea")},
          std::pair{QStringLiteral("Delta"), QString()}}) {
      const QString particulier = QStringLiteral("PARTICULIER ") + nom;
      // Must come before the CV is inserted: it creates the company whose number soc.value() reads
      // just below and returns the contact the CV refers to.
      const qint64 contact = societe(particulier, QStringLiteral("CANDIDATS"), proprietaire, false);
      cv.insert(nom, Sql::inserer(QStringLiteral("CV"),
                                  {{QStringLiteral("Nom"), nom},
                                   {QStringLiteral("Prenom"), QStringLiteral("P")},
                                   {QStringLiteral("StatutCV"), QStringLiteral("Groupe A")},
                                   {QStringLiteral("Utilisateur"), proprietaire},
                                   {QStringLiteral("NumSoc"), soc.value(particulier)},
                                   {QStringLiteral("NumContact"), contact},
                                   {QStringLiteral("DateIntegration"), maintenant.addDays(-1)},
                                   {QStringLiteral("DateModification"), maintenant.addDays(-1)}}));
    }
    QHash<QString, qint64> ao;
    // Each offer is attached to the company of the same user, so Marc's offer brings in both a
    // hidden offer and a hidden company.
    for (const QString &u : {QStringLiteral("Jean"), QStringLiteral("Lea"), QStringLiteral("Marc")})
      ao.insert(u, Sql::inserer(QStringLiteral("AO"),
                                {{QStringLiteral("Fonction"), QStringLiteral("Poste ") + u},
                                 {QStringLiteral("ReferenceAO"), QStringLiteral("REF-") + u},
                                 {QStringLiteral("EtatAO"), QStringLiteral("ouvert")},
                                 {QStringLiteral("Utilisateur"), u},
                                 {QStringLiteral("NumSoc"), soc.value(QStringLiteral("Soc ") + u)},
                                 {QStringLiteral("DateCreation"), maintenant.addDays(-3)}}));
    // All four candidates are on Jean's own offer, Bravo included. The offer is visible while one
    // of its candidates is not, so each list of an offer's candidates has to filter the candidates
    // themselves.
    for (auto it = cv.cbegin(); it != cv.cend(); ++it)
      Sql::inserer(QStringLiteral("CVAO"),
                   {{QStringLiteral("NumCV"), it.value()},
                    {QStringLiteral("NumAO"), ao.value(QStringLiteral("Jean"))},
                    {QStringLiteral("Categorie"), QStringLiteral("Pressentis")}});
    // The link between Alpha and Marc's offer is the reverse case, a visible candidate on a hidden
    // offer. It is what could reveal Soc Marc among Alpha's assignments, or Alpha among the
    // candidates of Marc's offer.
    for (const QString &u : {QStringLiteral("Jean"), QStringLiteral("Marc")})
      Sql::inserer(QStringLiteral("CVAO"),
                   {{QStringLiteral("NumCV"), cv.value(QStringLiteral("Alpha"))},
                    {QStringLiteral("NumAO"), ao.value(u)},
                    {QStringLiteral("Categorie"), QStringLiteral("Proposé")}});

    // The candidate list as the candidate screen builds it.
    const auto arbreCV = [](int tri, const Filtre &filtre) {
      // The state and the tree are handed to the builder and read again after InitListeCV(), which
      // fills them. Nodes are numbered from 1 up to nombre() inclusive, and the count shown with
      // the list, such as "3 CV", is added as the last line.
      ArbreCV::Etat etat;
      etat.ModeTri = tri;
      etat.filtre = filtre;
      ArbreCV::Arbre arbre;
      ArbreCV::Constructeur c(etat, arbre);
      c.InitListeCV();
      QStringList t;
      for (int i = 1; i <= arbre.nombre(); ++i) t << arbre.parIndex(i)->texte;
      return t.join(QLatin1Char('\n')) + QLatin1Char('\n') + etat.NbContacts;
    };
    const auto arbreSocietes = [](int mode, const QString &recherche) {
      // Joins the texts of the nodes built for one mode; the readings below use mode 1 for the
      // categories and mode 3 for the contacts. A search text narrows the same tree.
      ArbreSocietes::Entrees e;
      e.mode = mode;
      e.recherche = recherche;
      QStringList t;
      for (const ArbreSocietes::Noeud &n : ArbreSocietes::Construire(e).noeuds) t << n.texte;
      return t.join(QLatin1Char('\n'));
    };
    const auto parNumero = [](const QHash<QString, qint64> &numeros,
                              const std::function<bool(qint64)> &vu) {
      // Turns a yes-or-no reading into a text like the others: it lists the names whose number the
      // predicate accepts. The sort is there because a QHash has no stable order, and the text
      // goes into the failure message.
      QStringList t;
      for (auto it = numeros.cbegin(); it != numeros.cend(); ++it)
        if (vu(it.value())) t << it.key();
      t.sort();
      return t.join(QLatin1Char('\n'));
    };
    // Fragments and not full names: "Marc" catches Soc Marc, Privee Marc and ContactMarc alike. No
    // visible record may therefore contain one of these words, or the restricted row would fail
    // without cause.
    const QStringList cachesSoc = {QStringLiteral("Marc"), QStringLiteral("Achats")};
    const QStringList cachesCV = {QStringLiteral("Bravo")};
    const QStringList voitSoc = {QStringLiteral("Soc Jean"), QStringLiteral("Soc Lea"),
                                 QStringLiteral("Soc Ventes"), QStringLiteral("Soc Libre")};
    const QStringList voitCV = {QStringLiteral("Alpha"), QStringLiteral("Charlie"),
                                QStringLiteral("Delta")};
    const QStringList noms = ReglesCV::NomsChampsLibres(QString());
    const QDate debut12 = ReglesTableau::Debut12Mois(aujourdhui);

    // One reading of the program and what its text must hold. A figure is used where the output
    // names no record or where a count tells more; left empty, it is not checked.
    struct Chemin {
      const char *nom;
      std::function<QString()> lire;
      QStringList vus;                     // held in both cases
      QStringList caches;                  // held when free, never when restricted
      QString restreint = {}, libre = {};  // a figure held in each case
    };
    // Nothing is read while the list is being built: the lambdas run in the loop below. Those that
    // capture do so by reference, so the seeded maps and the dates must stay alive and unchanged
    // until then.
    const QList<Chemin> chemins = {
        {"arbre des sociétés, catégories", [&] { return arbreSocietes(1, QString()); }, voitSoc,
         cachesSoc + QStringList{QStringLiteral("Privee")}},
        {"arbre des sociétés, contacts",
         [&] { return arbreSocietes(3, QString()); },
         {QStringLiteral("ContactJean"), QStringLiteral("ContactAlpha")},
         {QStringLiteral("ContactMarc"), QStringLiteral("ContactAchats"),
          QStringLiteral("ContactBravo")}},
        {"recherche de sociétés", [&] { return arbreSocietes(1, QStringLiteral("Soc")); }, voitSoc,
         cachesSoc},
        {"export de la liste des sociétés",
         [] {
           return texteVisi(
               CommandesSocietes::RequeteExport({}, Filtre(), Visibilite::Regle::courante()));
         },
         voitSoc, cachesSoc},
        {"impression de la liste des sociétés",
         [] {
           return texteVisi(
               CommandesSocietes::RequeteImpression({}, Filtre(), Visibilite::Regle::courante()));
         },
         voitSoc, cachesSoc},
        {"nombre de sociétés par catégorie",
         [] {
           // Clients holds Jean, Lea and Marc's companies: 3 when free, 2 when restricted.
           // Contacts PRIVES has a single company, Marc's, so the category itself must vanish and
           // not stay listed with its name.
           return texteVisi(CommandesSocietes::RequeteComptage(Visibilite::Regle::courante()));
         },
         {},
         {QStringLiteral("Contacts PRIVES")},
         QStringLiteral("Clients=2"),
         QStringLiteral("Clients=3")},
        {"impression d'une catégorie",
         [] { return texteVisi(CategoriesSocietes::RequeteImpression(QStringLiteral("Clients"))); },
         {QStringLiteral("Soc Jean"), QStringLiteral("Soc Lea")},
         {QStringLiteral("Soc Marc")}},
        {"impression de toutes les catégories",
         [] { return texteVisi(CategoriesSocietes::RequeteImpressionToutes(Filtre())); },
         voitSoc + QStringList{QStringLiteral("PARTICULIER Alpha")},
         cachesSoc + QStringList{QStringLiteral("PARTICULIER Bravo")}},
        {"export d'une catégorie",
         [] { return texteVisi(CategoriesSocietes::RequeteExport(QStringLiteral("Clients"))); },
         {QStringLiteral("Soc Jean")},
         {QStringLiteral("Soc Marc")}},
        {"cartes de visite d'une catégorie",
         [] { return VCard::TexteCategorie(QStringLiteral("Clients")); },
         {QStringLiteral("ORG:Soc Jean")},
         {QStringLiteral("ORG:Soc Marc")}},
        {"fiche société", [&] { return parNumero(soc, Visibilite::SocieteVisible); },
         voitSoc + QStringList{QStringLiteral("PARTICULIER Alpha")},
         cachesSoc + QStringList{QStringLiteral("PARTICULIER Bravo")}},
        {"service d'impression",
         [] {
           // The statement is a bare one, with no condition on owners: it is RequeteVisible that
           // has to add the restriction to a text it did not write.
           QString refus;
           return texteVisi(Visibilite::RequeteVisible(
               Filtre(QStringLiteral("SELECT RaisonSociale FROM Societes ORDER BY 1")), &refus));
         },
         voitSoc, cachesSoc + QStringList{QStringLiteral("Bravo")}},
        {"liste des candidats par statut", [&] { return arbreCV(ArbreCV::TriStatut, Filtre()); },
         voitCV, cachesCV, QStringLiteral("3 CV"), QStringLiteral("4 CV")},
        {"liste des candidats par date", [&] { return arbreCV(ArbreCV::TriDate, Filtre()); },
         voitCV, cachesCV},
        {"dernières candidatures reçues",
         [&] {
           return arbreCV(ArbreCV::TriDate, ReglesCV::FiltreDernieresCandidatures(aujourdhui));
         },
         voitCV, cachesCV},
        {"recherche d'un candidat",
         [&] {
           // The search names the hidden candidate outright. No visible candidate matches it,
           // hence the empty list of expected names; the point is that knowing the name does not
           // make him appear.
           return arbreCV(ArbreCV::TriStatut, ReglesCV::FiltreNom(QStringLiteral("Bravo"), false));
         },
         {},
         cachesCV},
        {"export des candidats",
         [&] {
           return texteVisi(ReglesCV::RequeteExport(Filtre(), noms, Visibilite::Candidats()));
         },
         voitCV, cachesCV},
        {"impression des candidats",
         [] { return texteVisi(ReglesCV::RequeteImpression(Filtre(), Visibilite::Candidats())); },
         voitCV, cachesCV},
        {"nombre de CV par statut",
         [] { return texteVisi(ReglesCV::RequeteParStatut(Visibilite::Candidats())); },
         {},
         {},
         QStringLiteral("Groupe A=3"),
         QStringLiteral("Groupe A=4")},
        {"fiche candidat",
         [&] {
           // Opening the card by number must give the outcome Affiche for the visible candidates
           // and some other outcome for Bravo.
           return parNumero(
               cv, [](qint64 n) { return FicheCV::Lire(n).issue == FicheCV::Issue::Affiche; });
         },
         voitCV, cachesCV},
        {"graphique des candidats",
         [&] { return nombreVisi(ProjectionCV::CalculerProjection(Filtre(), aujourdhui).total); },
         {},
         {},
         nombreVisi(3),
         nombreVisi(4)},
        {"extraction d'un groupe de candidats",
         [] {
           // The caller's filter speaks of the group alone and no rule is passed, so the statement
           // has to bring in the visibility condition by itself.
           return texteVisi(StatutsCV::RequeteExtraire(
               Filtre(QStringLiteral("StatutCV = ?"), {QStringLiteral("Groupe A")})));
         },
         voitCV, cachesCV},
        {"arbre des postes",
         [&] {
           ArbreAO::Entrees e;
           e.utilisateur = QStringLiteral("Jean");
           e.aujourdhui = aujourdhui;
           bool ok = false;
           const QList<ArbreAO::LigneAO> l =
               ArbreAO::LireOffres(ArbreAO::Requete(ArbreAO::Tri::Societe, false, Filtre()), &ok);
           QStringList t;
           for (const ArbreAO::Noeud &n : ArbreAO::Construire(e, l).noeuds) t << n.texte;
           return t.join(QLatin1Char('\n'));
         },
         {QStringLiteral("Poste Jean"), QStringLiteral("Poste Lea")},
         {QStringLiteral("Marc")}},
        {"candidats d'un poste dans l'arbre",
         [&] {
           // The links are asked for an offer Jean may see, so it is not the offer's visibility
           // that can keep Bravo out of the answer.
           QStringList t;
           for (const ArbreAO::Lien &l :
                ArbreAO::LiensOffre(ao.value(QStringLiteral("Jean")), nullptr))
             t << l.nom;
           return t.join(QLatin1Char('\n'));
         },
         voitCV, cachesCV},
        {"candidats d'un poste sur sa fiche",
         [&] {
           // The candidates are grouped by category: Alpha is on this offer twice, under
           // Pressentis and under Proposé, and the other three under Pressentis alone. Every group
           // is gone through, so a leak in one of them is found.
           QStringList t;
           for (const CandidatsAO::Categorie &c :
                CandidatsAO::Construire(ao.value(QStringLiteral("Jean")), QString()).categories)
             for (const CandidatsAO::Candidat &x : c.candidats) t << x.texte;
           return t.join(QLatin1Char('\n'));
         },
         voitCV, cachesCV},
        {"impression des candidats d'un poste",
         [&] {
           return texteVisi(OperationsAO::RequeteCandidatsCategorie(
               ao.value(QStringLiteral("Jean")), QStringLiteral("Pressentis")));
         },
         voitCV, cachesCV},
        {"utilisateurs des postes",
         [] { return FiltresAO::Proprietaires().join(QLatin1Char('\n')); },
         {QStringLiteral("Jean"), QStringLiteral("Lea")},
         {QStringLiteral("Marc")}},
        {"liste synthétique des postes",
         [&] { return texteVisi(OperationsAO::RequeteListe(ao.values())); },
         {QStringLiteral("Poste Jean")},
         {QStringLiteral("Poste Marc")}},
        {"nombre de postes par utilisateur",
         [] { return texteVisi(OperationsAO::RequeteNombreParUtilisateur()); },
         {QStringLiteral("Jean=1")},
         {QStringLiteral("Marc=1")}},
        {"situation des recrutements",
         [] { return ModImpression::PagePostes(-1, true, QStringLiteral("Jean")); },
         {QStringLiteral("Poste Jean"), QStringLiteral("Alpha")},
         {QStringLiteral("Poste Marc"), QStringLiteral("Bravo")}},
        {"fiche poste",
         [&] {
           // The names tested are the keys of `ao`, that is the offers' users, and not the titles
           // of the offers.
           return parNumero(ao, [](qint64 n) { return ModAO::PeutConsulter(ModAO::LireAO(n)); });
         },
         {QStringLiteral("Jean"), QStringLiteral("Lea")},
         {QStringLiteral("Marc")}},
        {"affectations d'un candidat",
         [&] { return PageCV::CadreAffectations(cv.value(QStringLiteral("Alpha"))); },
         {QStringLiteral("Soc Jean")},
         {QStringLiteral("Soc Marc")}},
        {"sociétés des postes du filtre des candidats",
         [] {
           QStringList t;
           for (const auto &[nom, num] : ReglesFiltreCV::ListeSoc()) t << nom;
           return t.join(QLatin1Char('\n'));
         },
         {QStringLiteral("Soc Jean")},
         {QStringLiteral("Soc Marc")}},
        {"tableau de bord, chiffres clés",
         [&] {
           // Two of the statements are read, the first for the number of companies and the third
           // for the revenue. At 100 an invoice, four visible companies give 400 and seven give
           // 700. The four companies of candidates are in neither figure.
           const QList<Filtre> f = ReglesTableau::RequetesChiffresCles(debut12, debut12);
           return QStringLiteral("sociétés ") + texteVisi(f.at(0)) + QStringLiteral(" CA ") +
                  texteVisi(f.at(2));
         },
         {},
         {},
         QStringLiteral("sociétés 4 CA 400"),
         QStringLiteral("sociétés 7 CA 700")},
        {"tableau de bord, meilleurs clients",
         [&] { return texteVisi(ReglesTableau::RequeteTopClients(maintenant)); }, voitSoc,
         cachesSoc},
        {"tableau de bord, carte",
         [] { return texteVisi(ReglesTableau::RequeteDetailCarte({QStringLiteral("75")})); },
         voitSoc, cachesSoc},
        {"tableau de bord, CV intégrés",
         [&] {
           // The indicator spreads its count over several rows, so the second column is added up
           // over all of them. The total is the number of visible candidates, 3 or 4, whichever
           // row each falls in.
           qint64 n = 0;
           QSqlQuery q =
               Sql::executer(ReglesTableau::RequeteIndicateur(1, {}, debut12, maintenant));
           while (q.next()) n += q.value(1).toLongLong();
           return nombreVisi(n);
         },
         {},
         {},
         nombreVisi(3),
         nombreVisi(4)},
        {"statistiques de campagne",
         [] {
           // Campaign 7 is the one named by "(CPG7)" in the events of societe(), one call for each
           // company. Clients thus counts 3 calls when free and 2 when restricted, without Marc's.
           StatCampagne::Campagne c{QStringLiteral("7"), QStringLiteral("16/03/2026 08:00:00"),
                                    QStringLiteral("Phoning"), QStringLiteral("11")};
           return texteVisi(StatCampagne::Construire(c).categories);
         },
         {},
         {QStringLiteral("Contacts PRIVES")},
         QStringLiteral("Clients=2"),
         QStringLiteral("Clients=3")},
        {"destinataires d'une campagne",
         [] {
           ArbreDestinataires arbre;
           arbre.ConstruireNouvelle(Filtre(), 0);
           QStringList t;
           for (int i = 0; i < arbre.taille(); ++i) t << arbre.noeud(i).texte;
           return t.join(QLatin1Char('\n'));
         },
         {QStringLiteral("Soc Jean")},
         cachesSoc},
        {"messagerie, appels",
         [&] {
           // The ticked user is Jean, to whom all the seeded calls belong, so the choice of user
           // removes none of them. A name missing from the page has been left out because of its
           // company.
           ListeMessagerie::Demande dm;
           dm.dossier = 6;
           dm.coches = {QStringLiteral("Jean")};
           return ListeMessagerie::Construire(ListeMessagerie::Reglages::DuProgramme(), dm,
                                              maintenant)
               .page;
         },
         {QStringLiteral("Soc Jean")},
         cachesSoc + cachesCV},
        {"compteurs de l'accueil",
         [] {
           // The first count takes in the candidates' companies, unlike the dashboard: 7 + 4 = 11
           // when free, 4 + 3 = 7 when restricted. The second is the number of candidates, 4 or 3.
           return nombreVisi(FormAccueil::CompterSocietes()) +
                  nombreVisi(FormAccueil::CompterCandidatures());
         },
         {},
         {},
         QStringLiteral("[7][3]"),
         QStringLiteral("[11][4]")},
        {"recherche de société de la fiche évènement",
         [] {
           // The list is optional; when there is none, an empty list takes its place and the
           // expected companies are then reported missing.
           QStringList t;
           for (const ReglesAction::LigneListe &l :
                ReglesAction::ListeSocTapee(QStringLiteral("Soc"))
                    .value_or(QList<ReglesAction::LigneListe>()))
             t << l.texte;
           return t.join(QLatin1Char('\n'));
         },
         voitSoc, cachesSoc},
        {"association d'un message à une société",
         [] {
           // The full name of a hidden company is given, and the number of matches must be 0 when
           // restricted. A count of 1 would already tell Jean that the company exists.
           return nombreVisi(ActionsMessagerie::ChercherSociete(QStringLiteral("Soc Marc")).nombre);
         },
         {},
         {},
         nombreVisi(0),
         nombreVisi(1)},
        {"rapport sur les sociétés",
         [] {
           return texteRapport(QStringLiteral("SELECT RaisonSociale FROM Societes ORDER BY 1"));
         },
         voitSoc, cachesSoc},
        {"rapport sur les candidats",
         [] { return texteRapport(QStringLiteral("SELECT Nom FROM CV ORDER BY 1")); }, voitCV,
         cachesCV},
        {"rapport sur les contacts",
         [] { return texteRapport(QStringLiteral("SELECT Nom FROM Contacts ORDER BY 1")); },
         {QStringLiteral("ContactJean"), QStringLiteral("ContactAlpha")},
         {QStringLiteral("ContactMarc"), QStringLiteral("ContactAchats"),
          QStringLiteral("ContactBravo")}},
        {"postes à publier",
         [] {
           QStringList t;
           for (const Publication::EntreeOffre &e : Publication::ListeOffres(false, QString()))
             t << e.texte;
           return t.join(QLatin1Char('\n'));
         },
         {QStringLiteral("Poste Jean")},
         {QStringLiteral("Poste Marc")}},
        {"volet de phoning d'une campagne",
         [&] {
           // The day is taken from the moment of the seeded call, one hour back, and not from
           // today: at half past midnight the call belongs to the day before.
           const QDate jour = maintenant.addSecs(-3600).date();
           QStringList t;
           qint64 num = -1;
           // Walks the campaign's calls one by one from -1, which lies before any event. Each turn
           // hands back the number just received, and that is what moves the walk on and lets it
           // end when there is no neighbour left.
           while (const auto e = ReglesCampagne::Voisin(7, jour, num, true)) {
             num = e->num;
             t << ReglesCampagne::BlocSociete(e->numSoc, e->detail);
           }
           return t.join(QLatin1Char('\n'));
         },
         {QStringLiteral("Soc Jean")},
         cachesSoc},
        {"agenda, semaine et planning",
         [&] {
           // From yesterday to tomorrow, so that both events of each company fall inside whatever
           // the hour, even if the call an hour ago was made yesterday.
           QStringList t;
           for (const EvenementAgenda &e : DonneesCalendrier::Evenements(
                    QStringLiteral("Jean"), aujourdhui.addDays(-1), aujourdhui.addDays(1), true))
             t << e.RaisonSociale + QLatin1Char(' ') + e.Detail;
           return t.join(QLatin1Char('\n'));
         },
         voitSoc, cachesSoc},
        {"agenda, liste du jour",
         [&] {
           QStringList t;
           for (const Journee::LigneJour &l :
                Journee::Charger(QStringLiteral("Jean"), aujourdhui, QStringLiteral("Jean"), {}))
             t << l.Societe;
           return t.join(QLatin1Char('\n'));
         },
         voitSoc, cachesSoc},
        {"agenda, cartes des actions du jour",
         [&] {
           // The three groups are read together because the one an appointment falls into does not
           // matter here; the test asks only whether its company appears on any card of the day.
           const ListeActions::ActionsJour a =
               ListeActions::LireActionsJour(QStringLiteral("Jean"), aujourdhui);
           QStringList t;
           for (const auto *l : {&a.urgentes, &a.normales, &a.realisees})
             for (const ListeActions::CarteAction &c : *l) t << c.Titre + c.Texte;
           return t.join(QLatin1Char('\n'));
         },
         voitSoc, cachesSoc},
        {"agenda, fiche évènement",
         [&] {
           // These are Jean's own appointments, opened by number. The one at a hidden company must
           // still not be shown. The card and its effects are created anew for each number, so
           // nothing is carried over from the previous one.
           return parNumero(rdv, [](qint64 n) {
             ReglesAction::FicheAction f;
             ReglesAction::Effets e;
             return ReglesAction::AfficherItem(f, e, n, 0, QString()) ==
                    ReglesAction::Affichage::Montre;
           });
         },
         voitSoc, cachesSoc},
        {"fiche contact",
         [&] {
           return parNumero(contacts, [](qint64 n) { return !ReglesContact::Charger(n).manque; });
         },
         voitSoc, cachesSoc},
        {"contact de l'expéditeur d'un message",
         [&] {
           // The address is rebuilt from the company number exactly as societe() wrote it;
           // changing one without the other would make every contact look hidden.
           return parNumero(soc, [](qint64 n) {
             return ActionsMessagerie::ContactParEmail(QStringLiteral("c%1@client.fr").arg(n)) >= 0;
           });
         },
         voitSoc, cachesSoc},
        {"catégories de l'éditeur des processus",
         [] { return ModProcessus::CategoriesSocietes().join(QLatin1Char('\n')); },
         {QStringLiteral("Clients"), QStringLiteral("Prospects")},
         {QStringLiteral("Contacts PRIVES")}},
        {"catégories de l'assistant d'importation des sociétés",
         [] { return AssistImportSoc::Categories(true).join(QLatin1Char('\n')); },
         {QStringLiteral("Clients"), QStringLiteral("Prospects")},
         {QStringLiteral("Contacts PRIVES")}},
        {"codes d'une société dans un courrier",
         [&] {
           // The merge code is replaced once for each company. For a hidden one the text must not
           // contain the name, even though its number is given directly.
           QStringList t;
           for (auto it = soc.cbegin(); it != soc.cend(); ++it)
             t << TraitementChaines::RemplacerTout(
                      QStringLiteral("#raisonsociale#"),
                      Fusion::ContexteDonnees(qint32(it.value()), -2, 0));
           t.sort();
           return t.join(QLatin1Char('\n'));
         },
         voitSoc, cachesSoc},
        {"candidats d'un poste dans un courrier",
         [&] {
           Fusion::Contexte c = Fusion::ContexteDonnees(0, -2, 0);
           c.numAO = QString::number(ao.value(QStringLiteral("Jean")));
           return TraitementChaines::RemplacerTout(QStringLiteral("#CandidatsAO#"), c);
         },
         voitCV, cachesCV},
        {"codes de fusion du poste d'un autre service et de sa société",
         [&] {
           // A hidden offer is put into the context by its number. None of the three codes may
           // then give anything away: not its title, not its company, and not Alpha, although he
           // is himself visible.
           Fusion::Contexte c = Fusion::ContexteDonnees(0, -2, 0);
           c.numAO = QString::number(ao.value(QStringLiteral("Marc")));
           return TraitementChaines::RemplacerTout(
               QStringLiteral("#FonctionAO# #RaisonSocialeAO# #CandidatsAO#"), c);
         },
         {},
         {QStringLiteral("Poste Marc"), QStringLiteral("Soc Marc"), QStringLiteral("Alpha")}},
        {"fiche de placement, poste choisi",
         [&] {
           // The card starts empty with just the offer's number set. A job title filled in by
           // ReagirNumAO is the sign that the offer was read; left empty, the offer counts as
           // hidden.
           return parNumero(ao, [](qint64 n) {
             Affectation::Fiche f;
             f.NumAO = n;
             Affectation::ReagirNumAO(f);
             return !f.Fonction.isEmpty();
           });
         },
         {QStringLiteral("Jean"), QStringLiteral("Lea")},
         {QStringLiteral("Marc")}},
        {"panier de candidats",
         [&] {
           // The basket is a text of numbers separated by spaces, here one visible candidate and
           // one hidden. Alpha must remain in the caption when Bravo is dropped.
           return ContactCV::LegendePanier(QString::number(cv.value(QStringLiteral("Alpha"))) +
                                           QLatin1Char(' ') +
                                           QString::number(cv.value(QStringLiteral("Bravo"))));
         },
         {QStringLiteral("Alpha")},
         cachesCV},
        {"candidat semblable d'une page de CV du web",
         [] {
           // Only whether someone was found is kept, as [1] or [0], since the candidate's number
           // varies from one base to another.
           return nombreVisi(ModCVWeb::CandidatSimilaire(QStringLiteral("Bravo"),
                                                         QStringLiteral("P"), QString()) > 0);
         },
         {},
         {},
         nombreVisi(0),
         nombreVisi(1)},
        {"utilisateurs proposés sur la fiche poste",
         [] { return ListesAO::Valeurs(QStringLiteral("Utilisateur"), QString()).join(u'\n'); },
         {QStringLiteral("Jean"), QStringLiteral("Lea")},
         {QStringLiteral("Marc")}},
        {"dossier imprimé d'une société",
         [&] {
           return parNumero(soc, [](qint64 n) {
             return !ModImpression::PageDossierSociete(qint32(n), {}).isEmpty();
           });
         },
         voitSoc, cachesSoc},
        {"actions imprimées de la journée",
         [] { return ModImpression::PageActions(0, QString(), QStringLiteral("Jean")); }, voitSoc,
         cachesSoc},
        {"fiche imprimée d'un évènement",
         [&] {
           return parNumero(rdv, [](qint64 n) {
             QString message;
             return !ModImpression::PageEvenement(qint32(n), &message).isEmpty();
           });
         },
         voitSoc, cachesSoc},
        {"catégories et sociétés nommées d'un rapport",
         [&] {
           // Two lookups share this text: the categories offered, and the companies found by their
           // exact name. A name is kept only if it leads back to its own number, so finding
           // another company does not count.
           QStringList t = Reporting::CategoriesSocietes();
           for (auto it = soc.cbegin(); it != soc.cend(); ++it)
             if (Reporting::SocieteParNom(it.key()) == it.value()) t << it.key();
           t.sort();
           return t.join(QLatin1Char('\n'));
         },
         voitSoc + QStringList{QStringLiteral("Clients")},
         cachesSoc + QStringList{QStringLiteral("Contacts PRIVES")}},
        {"société d'un texte d'action",
         [&] {
           QStringList t;
           for (auto it = soc.cbegin(); it != soc.cend(); ++it) {
             // Recomputes the contact's name as societe() formed it. Soc Marc and Privee Marc
             // share ContactMarc, so at most one of them can match the number returned; either
             // puts "Marc" in the text, which is all the free row asks for.
             const QString contact = QStringLiteral("Contact") + it.key().section(u' ', 1);
             if (ModEvenements::TrouverSocieteTexte(QStringLiteral("Rendez-vous avec ") +
                                                    contact) == it.value())
               t << it.key();
           }
           t.sort();
           return t.join(QLatin1Char('\n'));
         },
         {QStringLiteral("Soc Jean"), QStringLiteral("Soc Lea")},
         cachesSoc},
        {"lien d'un message vers sa société",
         [&] {
           return parNumero(soc, [](qint64 n) {
             bool trouvee = false;
             VueMessagerie::RaisonSociale(n, &trouvee);
             return trouvee;
           });
         },
         voitSoc, cachesSoc},
        {"utilisateurs de la fiche évènement",
         [] { return ReglesAction::ListeUtilisateurs().join(QLatin1Char('\n')); },
         {QStringLiteral("Jean"), QStringLiteral("Lea")},
         {QStringLiteral("Marc")}},
        {"choix de la société d'un poste",
         [] {
           QStringList t;
           for (const SelectionSociete::Ligne &l :
                SelectionSociete::Rechercher(QStringLiteral("Soc")))
             t << l.texte;
           return t.join(QLatin1Char('\n'));
         },
         voitSoc, cachesSoc},
        {"fiche société, lecture de la fiche",
         [&] {
           // The rule is passed in by the caller here, as for the contact cards below. The
           // candidates' companies are checked too, Alpha's visible and Bravo's hidden.
           return parNumero(soc, [](qint64 n) {
             return ReglesFiche::LireSociete(n, Visibilite::Regle::courante()).ecrit();
           });
         },
         voitSoc + QStringList{QStringLiteral("PARTICULIER Alpha")},
         cachesSoc + QStringList{QStringLiteral("PARTICULIER Bravo")}},
        {"fiche société, cartes des contacts",
         [&] {
           // An empty list can be read as "hidden" because societe() gave each company a contact.
           // The readings below on follow-up, contacts and merging rest on the seed in the same
           // way.
           return parNumero(soc, [](qint64 n) {
             bool ok = false;
             return !ReglesFiche::LireContacts(n, &ok, nullptr, Visibilite::Regle::courante())
                         .isEmpty();
           });
         },
         voitSoc, cachesSoc},
        {"fiche société, suivi",
         [&] {
           return parNumero(soc, [](qint64 n) {
             ArbreSuivi::Entrees e;
             e.numSoc = n;
             return !ArbreSuivi::Lire(e).isEmpty();
           });
         },
         voitSoc, cachesSoc},
        {"fiche société, éléments financiers",
         [&] {
           // The candidates' companies have no invoice, so they give an empty list in both rows;
           // that is why the expected names are limited to the ordinary companies.
           return parNumero(soc, [](qint64 n) { return !FinanceSociete::Lire(n, true).isEmpty(); });
         },
         voitSoc, cachesSoc},
        {"fiche contact, suivi",
         [&] { return parNumero(soc, [](qint64 n) { return !SuiviContact::Lire(n).isEmpty(); }); },
         voitSoc, cachesSoc},
        {"fiche société, rattachement d'un contact",
         [&] {
           // Goes from the number back to the name with soc.key(), which is unambiguous because
           // each company has a name of its own, and then asks for the company by that name.
           return parNumero(
               soc, [&](qint64 n) { return ReglesMenuContact::SocieteDeNom(soc.key(n)) == n; });
         },
         voitSoc, cachesSoc},
        {"fiche société, fusion de deux fiches",
         [&] {
           return parNumero(soc, [](qint64 n) {
             return !FusionFiches::Lire(QStringLiteral("Societes"), n).isEmpty();
           });
         },
         voitSoc, cachesSoc},
        {"arbre des sociétés, place d'une société",
         [&] {
           ArbreSocietes::Entrees e;
           e.mode = 1;
           return parNumero(
               soc, [&](qint64 n) { return !ArbreSocietes::RangsSociete(e, false, n).isEmpty(); });
         },
         voitSoc, cachesSoc},
        {"recherche de sociétés par contact et par adresse",
         [&] {
           // Two searches in one: finding the company by its contact's name or by the contact's
           // address is enough to list it. When restricted, both have to miss it.
           return parNumero(soc, [&](qint64 n) {
             const QString contact =
                 QStringLiteral("Contact") + soc.key(n).section(QLatin1Char(' '), 1);
             const QString adresse = QStringLiteral("c%1@client.fr").arg(n);
             return ArbreSocietes::Rechercher(contact).numeros.contains(n) ||
                    ArbreSocietes::Rechercher(adresse).numeros.contains(n);
           });
         },
         voitSoc, cachesSoc},
        {"courrier, contacts d'une société",
         [&] {
           return parNumero(soc,
                            [](qint64 n) { return !ComposeMail::ContactsSociete(n).isEmpty(); });
         },
         voitSoc, cachesSoc},
        {"SMS à un contact",
         [&] {
           return parNumero(contacts, [](qint64 n) { return ReglesSMS::LireContact(n).trouve; });
         },
         voitSoc, cachesSoc},
        {"campagne, poste cité par un modèle",
         [&] {
           // The code is replaced for each offer by number. std::as_const keeps the loop from
           // detaching the shared hash, and the sort gives the failure message a stable order.
           QStringList t;
           for (const qint64 n : std::as_const(ao))
             t << ReglesCampagne::FusionnerOffre(QStringLiteral("[#referenceao#]"),
                                                 QString::number(n));
           t.sort();
           return t.join(QLatin1Char('\n'));
         },
         {QStringLiteral("REF-Jean"), QStringLiteral("REF-Lea")},
         {QStringLiteral("REF-Marc")}},
        {"accueil, actions des quatre semaines",
         [] {
           // Each company has two events of Jean's, a call and an appointment: 11 companies give
           // 22 when free, and the 7 visible ones give 14 when restricted.
           return nombreVisi(FormAccueil::ComptesHebdomadaires(QStringLiteral("Jean")).value(0));
         },
         {},
         {},
         nombreVisi(14),
         nombreVisi(22)},
        {"statistique des actions par sociétés",
         [] {
           // The reason for a refusal is added to the text, so if the statement is turned down the
           // failure message says why instead of showing nothing.
           QString refus;
           return texteVisi(
                      Visibilite::RequeteVisible(FormBasDePage::RequeteStatistiques(), &refus)) +
                  refus;
         },
         {QStringLiteral("Soc Ventes"), QStringLiteral("Soc Libre")},
         {QStringLiteral("Soc Achats")}},
    };

    // Faults are gathered and reported together at the end, so one run shows every reading that
    // lets a record through and not just the first.
    QStringList fautes;
    for (const Chemin &c : chemins) {
      // Run once for each entry and kept, since the names, the figure and the excerpt in the
      // message must all speak of the same answer.
      const QString texte = c.lire();
      QStringList manque;
      for (const QString &v : c.vus)
        if (!texte.contains(v)) manque << v;
      // One comparison covers both rows: a name present when restricted is a leak, and a name
      // absent when free means the reading did not reach the record at all. The word "caché"
      // before a name in the message marks the first case.
      for (const QString &v : c.caches)
        if (texte.contains(v) == restreint)
          manque << (restreint ? QStringLiteral("caché ") : QString()) + v;
      // A figure is given for both rows or for neither, so an empty one means that this entry is
      // judged on its names alone.
      const QString chiffre = restreint ? c.restreint : c.libre;
      if (!chiffre.isEmpty() && !texte.contains(chiffre)) manque << chiffre;
      if (!manque.isEmpty())
        fautes << QString::fromUtf8(c.nom) + QStringLiteral(" : ") +
                      manque.join(QStringLiteral(", ")) + QStringLiteral("\n  ") +
                      texte.left(600).replace(QLatin1Char('\n'), QStringLiteral(" | "));
    }
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
  }

  void chemins_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("restreint");
    Support::lignesMoteurs("restreint", true);
    Support::lignesMoteurs("libre", false);
  }
  // Follows four actions to their result with right 12 missing as well, which familles() does not
  // do. The visible difference is in the offers: Lea's candidates and companies remain open to
  // Jean, but her offer does not.
  void chemins() {
    QFETCH(bool, restreint);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Jean");
    principale().Droits = droitsVisi(restreint);
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    // Typed by the user in his settings: a colleague's address.
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("marc@firme.fr"));
    // MonEmail is undone too: left in place, the colleague's address would still be Jean's own in
    // the tests that follow.
    const auto retablir = qScopeGuard([] {
      Parametres::FixerValeur(QStringLiteral("MonService"), QString());
      Parametres::FixerValeur(QStringLiteral("MonEmail"), QString());
      principale().Droits.clear();
    });
    utilisateurVisi(QStringLiteral("Jean"), QStringLiteral("VENTES"));
    utilisateurVisi(QStringLiteral("Lea"), QStringLiteral("VENTES_OUEST"));
    utilisateurVisi(QStringLiteral("Marc"), QStringLiteral("ACHATS"));

    // Candidates of Jean, Lea (a service below his), Marc (another service) and nobody, one
    // group, all linked to one offer; offers of the three users.
    const QList<QPair<QString, QString>> cvs = {{QStringLiteral("Alpha"), QStringLiteral("Jean")},
                                                {QStringLiteral("Bravo"), QStringLiteral("Marc")},
                                                {QStringLiteral("Charlie"), QStringLiteral("Lea")},
                                                {QStringLiteral("Delta"), QString()}};
    // The order matters, since the offers are later picked by position: first() is Jean's, which
    // carries the candidates, and at(1) is Marc's, printed alone.
    QList<qint64> offres;
    for (const QString &u : {QStringLiteral("Jean"), QStringLiteral("Marc"), QStringLiteral("Lea")})
      offres << Sql::inserer(QStringLiteral("AO"),
                             {{QStringLiteral("Fonction"), QStringLiteral("Poste de ") + u},
                              {QStringLiteral("EtatAO"), QStringLiteral("ouvert")},
                              {QStringLiteral("Utilisateur"), u},
                              {QStringLiteral("DateCreation"), Horloge::maintenant().addDays(-3)}});
    for (const auto &[nom, proprietaire] : cvs) {
      const qint64 n = Sql::inserer(QStringLiteral("CV"),
                                    {{QStringLiteral("Nom"), nom},
                                     {QStringLiteral("StatutCV"), QStringLiteral("Groupe A")},
                                     {QStringLiteral("Utilisateur"), proprietaire}});
      Sql::inserer(QStringLiteral("CVAO"),
                   {{QStringLiteral("NumCV"), n},
                    {QStringLiteral("NumAO"), offres.first()},
                    {QStringLiteral("Categorie"), QStringLiteral("Pressentis")}});
    }
    const QStringList tousCV = {QStringLiteral("Alpha"), QStringLiteral("Bravo"),
                                QStringLiteral("Charlie"), QStringLiteral("Delta")};
    // In alphabetical order, which is also the order of insertion. The lists read back are
    // compared with it as they stand, so the statements must return the candidates in that order.
    const QStringList cvVus = restreint
                                  ? QStringList{QStringLiteral("Alpha"), QStringLiteral("Charlie"),
                                                QStringLiteral("Delta")}
                                  : tousCV;

    // The candidate group's "Extraire".
    QCOMPARE(colonneVisi(StatutsCV::RequeteExtraire(
                             Filtre(QStringLiteral("StatutCV = ?"), {QStringLiteral("Groupe A")})))
                 .size(),
             cvVus.size());
    {
      // The first column was used just for the number of rows; the name is in the second.
      // Comparing names catches a list of the right length that holds the wrong candidate.
      QStringList noms;
      QSqlQuery q = Sql::executer(StatutsCV::RequeteExtraire(
          Filtre(QStringLiteral("StatutCV = ?"), {QStringLiteral("Groupe A")})));
      while (q.next()) noms << q.value(1).toString();
      QCOMPARE(noms, cvVus);
    }
    // The offer's "Imprimer la liste" of a category.
    QCOMPARE(colonneVisi(OperationsAO::RequeteCandidatsCategorie(offres.first(),
                                                                 QStringLiteral("Pressentis"))),
             cvVus);

    // The recruitment situation of every owner ("Tout cocher").
    const QString situation = ModImpression::PagePostes(-1, true, QStringLiteral("Jean"));
    QVERIFY(situation.contains(QStringLiteral("Poste de Jean")));
    // Without right 12 another user's offer is hidden, as the offer card refuses it.
    QCOMPARE(situation.contains(QStringLiteral("Poste de Lea")), !restreint);
    // Marc's offer is hidden for the same lack of right 12; when free, both offers appear, which
    // shows that the page does cover the other owners.
    QCOMPARE(situation.contains(QStringLiteral("Poste de Marc")), !restreint);
    // The same offer printed alone.
    QCOMPARE(ModImpression::PagePostes(qint32(offres.at(1)), false, QStringLiteral("Jean"))
                 .contains(QStringLiteral("Poste de Marc")),
             !restreint);

    // A campaign's recipients: the companies the company list shows him.
    const QList<QPair<QString, QString>> societes = {
        {QStringLiteral("Soc Jean"), QStringLiteral("Jean")},
        {QStringLiteral("Soc Service"), QStringLiteral("VENTES_NORD")},
        {QStringLiteral("Soc Libre"), QString()},
        {QStringLiteral("Soc Marc"), QStringLiteral("Marc")},
        {QStringLiteral("Soc Achats"), QStringLiteral("ACHATS")}};
    // Each company gets one contact with an address, so the number of recipients equals the number
    // of visible companies. The candidates of this test have no company and add nothing to the
    // tree.
    for (const auto &[nom, proprietaire] : societes) {
      const qint64 s = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), nom},
                                     {QStringLiteral("Categorie"), QStringLiteral("Clients")},
                                     {QStringLiteral("Proprietaire"), proprietaire}});
      Sql::inserer(QStringLiteral("Contacts"),
                   {{QStringLiteral("NumSoc"), s},
                    {QStringLiteral("Nom"), QStringLiteral("Contact ") + nom},
                    {QStringLiteral("Email"), QStringLiteral("x%1@client.fr").arg(s)}});
    }
    ArbreDestinataires arbre;
    // The filter is empty, so nothing but the visibility rule can leave a company out of the new
    // campaign.
    QVERIFY(arbre.ConstruireNouvelle(Filtre(), 0));
    QStringList textes;
    for (int i = 0; i < arbre.taille(); ++i) textes << arbre.noeud(i).texte;
    const QString tous = textes.join(QLatin1Char('|'));
    for (const char *nom : {"Soc Jean", "Soc Service", "Soc Libre"})
      QVERIFY2(tous.contains(QString::fromUtf8(nom)), qPrintable(tous));
    for (const char *nom : {"Soc Marc", "Soc Achats"})
      QCOMPARE(tous.contains(QString::fromUtf8(nom)), !restreint);
    // The count completes the search by name: three recipients when restricted, for Jean, the
    // service and the company without an owner, and five when free.
    QCOMPARE(arbre.NbNoeudsDestinataires(), restreint ? 3 : 5);

    // The mailbox: Marc's mail, which Marc retrieved, addressed to the address Jean typed.
    Sql::inserer(QStringLiteral("Messages"),
                 {{QStringLiteral("DateHeure"), Horloge::maintenant().addDays(-1)},
                  {QStringLiteral("nomExpediteur"), QStringLiteral("Client")},
                  {QStringLiteral("EmailExpediteur"), QStringLiteral("client@client.fr")},
                  {QStringLiteral("emaildestinataire"), QStringLiteral("marc@firme.fr")},
                  {QStringLiteral("Sujet"), QStringLiteral("Pour Marc")},
                  {QStringLiteral("Utilisateur"), QStringLiteral("Marc")},
                  {QStringLiteral("Type"), QString()},
                  {QStringLiteral("Contenu"), QStringLiteral("Confidentiel")}});
    // And one Jean retrieved himself for that address: his.
    Sql::inserer(QStringLiteral("Messages"),
                 {{QStringLiteral("DateHeure"), Horloge::maintenant().addDays(-2)},
                  {QStringLiteral("nomExpediteur"), QStringLiteral("Client")},
                  {QStringLiteral("EmailExpediteur"), QStringLiteral("client@client.fr")},
                  {QStringLiteral("emaildestinataire"), QStringLiteral("marc@firme.fr")},
                  {QStringLiteral("Sujet"), QStringLiteral("Pour Jean")},
                  {QStringLiteral("Utilisateur"), QStringLiteral("Jean")},
                  {QStringLiteral("Type"), QString()},
                  {QStringLiteral("Contenu"), QStringLiteral("Le sien")}});
    // Read after MonEmail was set, so these settings carry the colleague's address Jean typed.
    const ListeMessagerie::Reglages r = ListeMessagerie::Reglages::DuProgramme();
    const ListeMessagerie::Resultat liste =
        ListeMessagerie::Construire(r, ListeMessagerie::Demande{}, Horloge::maintenant());
    QVERIFY(liste.ok);
    QVERIFY(liste.page.contains(QStringLiteral("Pour Jean")));
    // The two messages have the same sender and the same recipient address, and differ in who
    // retrieved them. Typing Marc's address therefore must not be enough, when restricted, to list
    // the mail Marc retrieved; when free it is listed.
    QCOMPARE(liste.page.contains(QStringLiteral("Pour Marc")), !restreint);
  }
};

// The class is declared in a source file and not in a header, so its moc file is included right
// after this line; without it the Q_OBJECT members would have no definition at link time.
QTEST_MAIN(TstVisibilite)
#include "tst_visibilite.moc"
