// The job-offer record on both engines: the access rule, a new offer saved and read back
// (number, reference, its company and events), updates with their cuts and refused values,
// the company chosen before a save kept, a refused row write told, the delete with its links
// and link events; and the card's field routines.
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "offers/analyseao.h"
#include "offers/offre.h"
#include "offers/selectionsociete.h"
#include "support/data/autreposte.h"
#include "support/data/basedetest.h"
#include "support/data/restreint.h"
#include "support/environnement.h"
#include "ui/boiteconflit.h"

using ModAO::Fiche;

namespace {

// Inserts a company row directly, without the save under test, and returns its number for use as
// NumSoc. The name goes in as given, so a test can hand in a spelling that the save's own creation
// would have changed.
qint64 societe(const QString &nom, const QString &email = {}) {
  return Sql::inserer(QStringLiteral("Societes"),
                      {{QStringLiteral("RaisonSociale"), nom},
                       {QStringLiteral("Email"), email},
                       {QStringLiteral("Categorie"), QStringLiteral("CLIENT")}});
}

// Reads one value as an int, so it serves for counts and for small row numbers such as NumSoc. A
// NULL or a text that is not a number converts to 0.
int compter(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toInt();
}

// A card as it stands before its first save: it has no Num, which is what makes EnregistrerAO
// treat it as a new offer. Tests add fields to it and then pass it to the save, which changes it
// in place.
Fiche ficheNeuve(const QString &fonction) {
  Fiche f;
  // Gives each snapshot field an empty entry first. insert() replaces an existing key, so running
  // this loop after the three values below could blank them.
  for (const QString &c : ModAO::ChampsInstantane()) f.insert(c, QString());
  f.insert(QStringLiteral("Fonction"), fonction);
  f.insert(QStringLiteral("DateCreation"), QStringLiteral("16/03/2026"));
  // -1 stands for "no interlocutor chosen"; nouvelleOffre expects it back from the row unchanged.
  f.insert(QStringLiteral("NumContact"), QStringLiteral("-1"));
  return f;
}

// The analysis step handed to EnregistrerAO as a callback. It works on the card by reference, so
// what it fills in is what the save then writes.
void analyser(Fiche &f) {
  AnalyseAO::AnalyserTexteAO(f, AnalyseAO::ContexteCourant({}, {}));
}

// Makes every insert into `table` fail.
void refuserInsertions(const Support::BaseDeTest &b, const QString &table) {
  // The trigger lives in the test's own base, so it disappears with that base and no test has to
  // drop it.
  QSqlQuery q(Fonctionnel::OuvrirBase());
  // Each engine has its own way to abort an insert from a trigger: SIGNAL with an SQLSTATE for
  // MariaDB, RAISE(ABORT) for SQLite. A table name cannot be a bound value, hence arg(), which
  // replaces both %1 at once: for AO the trigger is refus_AO on AO.
  const QString sql =
      b.estMariaDB()
          ? QStringLiteral(
                "CREATE TRIGGER refus_%1 BEFORE INSERT ON %1 FOR EACH ROW SIGNAL SQLSTATE "
                "'45000' SET MESSAGE_TEXT = 'refus'")
                .arg(table)
          : QStringLiteral(
                "CREATE TRIGGER refus_%1 BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, "
                "'refus'); END")
                .arg(table);
  // QVERIFY2 returns from this helper only. The failure is recorded, but the calling test carries
  // on with its next line.
  QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
}

}  // namespace

// Each test row gets its own environment and, when the test calls ouvrir(), its own base, so
// counts such as "one company in all" can be exact. Most tests save a card through
// ModAO::EnregistrerAO, then check three things against each other: the result it returns, the
// card it changed in place and the rows left in the base.
class TstOffre : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  // Empty until ouvrir() runs; the tests of pure functions never fill it. Declared after m_env so
  // that it is also destroyed before it.
  std::unique_ptr<Support::BaseDeTest> m_base;

  // Opens the base on the engine of the current row and sets the user whose name the events and
  // the access rule use. m_base stays set when opening fails, so that the caller can still print
  // its erreur().
  bool ouvrir() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    principale().Utilisateur = QStringLiteral("Jeanne Durand");
    return m_base->ouverte();
  }

 private slots:
  // Qt Test calls init() before and cleanup() after each data row, not once per function, so
  // nothing is carried from one engine to the other.
  void init() { m_env = std::make_unique<Support::Environnement>(); }
  // Runs after a failed row too. The base goes first, while the environment it was opened in still
  // exists.
  void cleanup() {
    m_base.reset();
    m_env.reset();
  }

  // The user is always Jeanne Durand; the rows vary the offer's owner, her service and right 12.
  // Without that right, an owner matches when it is empty, "Tous", her service or her name,
  // whatever the case.
  void regleAcces_data() {
    QTest::addColumn<QString>("proprietaire");
    QTest::addColumn<bool>("droit12");
    QTest::addColumn<QString>("service");
    QTest::addColumn<bool>("voit");
    const QString u = QStringLiteral("Jeanne Durand");
    QTest::newRow("sans propriétaire") << QString() << false << QStringLiteral("Ventes") << true;
    QTest::newRow("Tous") << QStringLiteral("Tous") << false << QString() << true;
    QTest::newRow("son service") << QStringLiteral("Ventes") << false << QStringLiteral("Ventes")
                                 << true;
    QTest::newRow("son nom") << u << false << QStringLiteral("Ventes") << true;
    // The whole service name must match: "Vent" is only the start of "Ventes", so the offer is
    // hidden here. The next row changes nothing but right 12, and the offer shows.
    QTest::newRow("début du service")
        << QStringLiteral("Vent") << false << QStringLiteral("Ventes") << false;
    QTest::newRow("début du service, droit 12")
        << QStringLiteral("Vent") << true << QStringLiteral("Ventes") << true;
    QTest::newRow("casse") << QStringLiteral("ventes") << false << QStringLiteral("Ventes")
                           << true;
    QTest::newRow("son nom autre casse")
        << QStringLiteral("JEANNE DURAND") << false << QStringLiteral("Ventes") << true;
    // With an empty service, another person's offer must stay hidden: an empty service matches no
    // named owner.
    QTest::newRow("autre") << QStringLiteral("Paul") << false << QString() << false;
  }
  // Tests the rule object alone, so no base is opened and the rows need no engine.
  void regleAcces() {
    QFETCH(QString, proprietaire);
    QFETCH(bool, droit12);
    QFETCH(QString, service);
    QFETCH(bool, voit);
    // The card's rule is the rule of every list (right 12; names compare as the base compares
    // texts).
    const Visibilite::Regle regle =
        Visibilite::Regle::avec(QStringLiteral("Jeanne Durand"), service, {droit12});
    // An offer's owner is the only thing the rule looks at here; the user's side was fixed when
    // the rule was built.
    QCOMPARE(regle.offre(proprietaire), voit);
  }

  // The rule on stored rows, with the rights text of the user.
  void regleAccesBase_data() { Support::moteurs_data(); }
  void regleAccesBase() {
    QVERIFY2(ouvrir(), m_base->erreur());
    // The offer belongs to Paul while the user is Jeanne Durand, so neither emptiness nor her name
    // can open it. Only right 12 decides below.
    const qint64 n = Sql::inserer(QStringLiteral("AO"),
                                  {{QStringLiteral("Fonction"), QStringLiteral("Comptable")},
                                   {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}});
    QVERIFY(n > 0);
    // Rights are counted from 0, so right 12 is the thirteenth entry, the only 0 in this text.
    principale().Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;0;1");
    QVERIFY(!ModAO::PeutConsulter(ModAO::LireAO(n)));
    QVERIFY(!ModAO::PeutConsulter(ModAO::LireAO(n + 100)));  // no such offer
    // Same row, same user, right 12 now 1. The offer is read again and accepted, so a change of
    // rights counts at once, without a new session.
    principale().Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1");
    QVERIFY(ModAO::PeutConsulter(ModAO::LireAO(n)));
    principale().Droits.clear();  // every right
    QVERIFY(ModAO::PeutConsulter(ModAO::LireAO(n)));
  }

  // Jean of VENTES restricted (rights 15 to 17): another service's company, and its offer, are
  // out of his reach. A new offer typed with that company's name or e-mail is tied to a company
  // made for it and the hidden one is left as it was; the card of his own offer tied to the
  // hidden company shows neither its name nor its address, nor its interlocutor, and keeps the
  // interlocutor's number; the other service's offer reads as none. Free, the same typing finds
  // the company.
  void societeCachee_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("email");  // typed on the card, empty: the name alone
    // lignesMoteurs adds the row for the engines and fills the "moteur" column itself; the values
    // after the label go to the columns that follow it, in order.
    Support::lignesMoteurs("par le nom", QString());
    Support::lignesMoteurs("par l'adresse", QStringLiteral("rh@achats.fr"));
  }
  void societeCachee() {
    QFETCH(QString, email);
    QVERIFY2(ouvrir(), m_base->erreur());
    Support::UtilisateurRestreint::SemerServices();
    // The company has both the name and the e-mail that the card will carry, so each of the two
    // lookups would find it if visibility were not applied. Its owner Marc is what puts it out of
    // Jean's reach.
    const qint64 cachee =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("ACHATS ET CIE")},
                      {QStringLiteral("Email"), QStringLiteral("rh@achats.fr")},
                      {QStringLiteral("Proprietaire"), QStringLiteral("Marc")},
                      {QStringLiteral("Adresse1"), QStringLiteral("1 rue Cachée")},
                      {QStringLiteral("Ville"), QStringLiteral("Lyon")},
                      {QStringLiteral("Categorie"), QStringLiteral("CLIENT")}});
    const qint64 interlocuteur = Sql::inserer(
        QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), cachee},
                                     {QStringLiteral("Nom"), QStringLiteral("Secret")},
                                     {QStringLiteral("Email"), QStringLiteral("s@achats.fr")}});
    // Writes offers straight to the table, because the save under test would choose the company
    // itself and could not tie Jean's offer to a hidden one.
    const auto offre = [](const QString &fonction, const QString &utilisateur, qint64 soc,
                          qint64 contact) {
      return Sql::inserer(QStringLiteral("AO"), {{QStringLiteral("Fonction"), fonction},
                                                 {QStringLiteral("Utilisateur"), utilisateur},
                                                 {QStringLiteral("NumSoc"), soc},
                                                 {QStringLiteral("NumContact"), contact}});
    };
    const qint64 deMarc = offre(QStringLiteral("Acheteur"), QStringLiteral("Marc"), cachee, -1);
    // Jean's own offer on Marc's company: he may read the offer but not the company behind it,
    // which is the case checked on the card below.
    const qint64 deJean =
        offre(QStringLiteral("Vendeur"), QStringLiteral("Jean"), cachee, interlocuteur);
    // Builds a fresh card at each call. EnregistrerAO writes Num and NumSoc into the card, so
    // using the first one again would update that offer instead of searching for a company.
    const auto saisir = [&email] {
      Fiche f = ficheNeuve(QStringLiteral("Commercial"));
      f.insert(QStringLiteral("RaisonSociale"), QStringLiteral("ACHATS ET CIE"));
      f.insert(QStringLiteral("Email"), email);
      return f;
    };
    {
      // Jean is the user only while this object lives. The braces matter: the last save of the
      // test must run after he is gone.
      const Support::UtilisateurRestreint jean;
      // Eighteen entries, numbered 0 to 17, all granted. A shorter text would not reach rights 15
      // to 17.
      principale().Droits = QStringLiteral("1;").repeated(18);  // rights 15 to 17 too
      Fiche f = saisir();
      const auto r = ModAO::EnregistrerAO(f, analyser);
      QVERIFY2(r.ecrit && r.nouveau, qPrintable(r.erreur));
      const qint64 soc = f.value(QStringLiteral("NumSoc")).toLongLong();
      QVERIFY(soc > 0);
      // A new company with the same name is accepted here. Tying the offer to the hidden one would
      // tell Jean that it exists.
      QVERIFY(soc != cachee);

      // The hidden offer reads exactly like a missing one, as an empty map, and PeutConsulter
      // refuses an empty map. Callers therefore need no separate case for "hidden".
      QVERIFY(ModAO::LireAO(deMarc).isEmpty());
      QVERIFY(!ModAO::PeutConsulter(ModAO::LireAO(deMarc)));
      const QVariantMap sienne = ModAO::LireAO(deJean);
      QVERIFY(ModAO::PeutConsulter(sienne));
      // The order matters: FicheDepuisLigne brings NumSoc and NumContact from the row, and
      // CompleterSociete uses these numbers to look up the company and interlocutor fields.
      Fiche carte = ModAO::FicheDepuisLigne(sienne);
      ModAO::CompleterSociete(carte);
      for (const char *c : {"RaisonSociale", "Adresse1", "Ville", "Email", "NomContact"})
        QVERIFY2(carte.value(QString::fromLatin1(c)).isEmpty(), c);
      // The number must survive although the name is blank. Were it turned into -1, as for a
      // deleted contact, Jean's next save would cut the link to an interlocutor he simply cannot
      // see.
      QCOMPARE(carte.value(QStringLiteral("NumContact")), QString::number(interlocuteur));
      // The counts below concern rows out of Jean's reach, so they are taken while this object is
      // alive, and the block ends its effect.
      const Visibilite::LectureDeTest l;
      // The two offers inserted above, Marc's and Jean's. A third would mean that the new offer
      // had been tied to the hidden company.
      QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM AO WHERE NumSoc = ?"), {cachee}), 2);
      // Still only "Secret": the save made no interlocutor for the hidden company, and the next
      // check shows that it wrote no event on it either.
      QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"), {cachee}),
               1);
      QCOMPARE(
          compter(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE NumSoc = ?"), {cachee}), 0);
    }
    // The same typing without the restriction. The hidden company is now found, by name or by
    // e-mail according to the row, which shows that visibility alone caused the duplicate above.
    Fiche f = saisir();
    QVERIFY(ModAO::EnregistrerAO(f, analyser).ecrit);
    QCOMPARE(f.value(QStringLiteral("NumSoc")).toLongLong(), cachee);
  }

  // A new offer: its number from the insert, "AO-" + number, a company created with its
  // interlocutor and creation event, the offer's event; read back as the card shows it.
  void nouvelleOffre_data() { Support::moteurs_data(); }
  void nouvelleOffre() {
    QVERIFY2(ouvrir(), m_base->erreur());
    // The title and the company name hold apostrophes and accents, so they also test the quoting
    // and the encoding on both engines.
    Fiche f = ficheNeuve(QStringLiteral("Chef de projet d'étude"));
    f.insert(QStringLiteral("RaisonSociale"), QStringLiteral("L'Oréal Île"));
    f.insert(QStringLiteral("Email"), QStringLiteral("rh@loreal.fr"));
    f.insert(QStringLiteral("Telephone"), QStringLiteral("01 02 03 04 05"));
    f.insert(QStringLiteral("Duree"), QStringLiteral("6"));
    f.insert(QStringLiteral("Tarif"), QStringLiteral("42000,5"));
    f.insert(QStringLiteral("Competences"), QString(100, QLatin1Char('x')));
    // The save fills the card as well: Num, NumSoc and ReferenceAO are read from f below, not from
    // the result.
    const auto r = ModAO::EnregistrerAO(f, analyser);
    QVERIFY(r.ecrit && r.nouveau);
    const qint64 num = f.value(QStringLiteral("Num")).toLongLong();
    QVERIFY(num > 0);
    // The reference contains the row number, so it can only be set once the insert has given that
    // number: offer 7 becomes "AO-7". The row is checked too, since a reference set on the card
    // alone would be lost.
    QCOMPARE(f.value(QStringLiteral("ReferenceAO")), QStringLiteral("AO-%1").arg(num));
    const QVariantMap ao = ModAO::LireAO(num);
    QCOMPARE(ao.value(QStringLiteral("ReferenceAO")).toString(), QStringLiteral("AO-%1").arg(num));
    const qint64 soc = f.value(QStringLiteral("NumSoc")).toLongLong();
    QCOMPARE(ao.value(QStringLiteral("NumSoc")).toLongLong(), soc);
    const QVariantMap s = Sql::ligne(QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {soc});
    // A company created by the save gets a normalised name: capitals, no accents, the apostrophe
    // turned into a space. "L'Oréal Île" is stored as "L OREAL ILE".
    QCOMPARE(s.value(QStringLiteral("RaisonSociale")).toString(), QStringLiteral("L OREAL ILE"));
    QCOMPARE(s.value(QStringLiteral("Categorie")).toString(),
             QStringLiteral("CREEE PAR DEFINITION DE POSTE"));
    // Only a telephone and an e-mail were typed, no person, so the interlocutor gets the fallback
    // name "Contact" and the function "Ressources Humaines".
    QCOMPARE(
        compter(QStringLiteral("SELECT COUNT(*) FROM Contacts WHERE NumSoc = ? AND Nom = ? AND "
                               "Telephone = ? AND Fonction = ?"),
                {soc, QStringLiteral("Contact"), QStringLiteral("01 02 03 04 05"),
                 QStringLiteral("Ressources Humaines")}),
        1);
    // One "user|detail" string per event, ordered by Num, that is by order of writing. The
    // comparison then checks the authors, the texts and the order together.
    const QStringList details = [&] {
      QStringList d;
      for (const QVariantMap &l :
           Sql::lignes(QStringLiteral("SELECT Detail, Utilisateur FROM Evenements "
                                      "WHERE NumSoc = ? ORDER BY Num"),
                       {soc}))
        d << l.value(QStringLiteral("Utilisateur")).toString() + QLatin1Char('|') +
                 l.value(QStringLiteral("Detail")).toString();
      return d;
    }();
    // The company's event comes before the offer's and is signed "Systeme", while the offer's
    // carries the user. arg() fills both %1, so offer 7 gives "AO-7" and "Référence interne : 7".
    QCOMPARE(details,
             (QStringList{QStringLiteral("Systeme|Création société par analyse AO"),
                          QStringLiteral("Jeanne Durand|Appel d'offre référence : AO-%1 - Chef de "
                                         "projet d'étude\r\nRéférence interne : %1")
                              .arg(num)}));
    // Read back as the card shows it.
    Fiche lue = ModAO::FicheDepuisLigne(ao);
    QCOMPARE(lue.value(QStringLiteral("Fonction")), QStringLiteral("Chef de projet d'étude"));
    QCOMPARE(lue.value(QStringLiteral("DateCreation")), QStringLiteral("16/03/2026"));
    QCOMPARE(lue.value(QStringLiteral("Duree")), QStringLiteral("6"));
    // The decimal comma typed on the card comes back as a comma, although the column holds a
    // number.
    QCOMPARE(lue.value(QStringLiteral("Tarif")), QStringLiteral("42000,5"));
    QCOMPARE(lue.value(QStringLiteral("Competences")).size(), 100);
    QCOMPARE(lue.value(QStringLiteral("NumContact")), QStringLiteral("-1"));
    ModAO::CompleterSociete(lue);
    QCOMPARE(lue.value(QStringLiteral("RaisonSociale")), QStringLiteral("L OREAL ILE"));
    QCOMPARE(lue.value(QStringLiteral("NomContact")), QString());  // -1: no interlocutor

    // A second new offer for the same name reuses the company; the first save adds nothing
    // to the deferred-write journal, an update does.
    Fiche g = ficheNeuve(QStringLiteral("Comptable"));
    // Another case and no accents, yet normalisation turns it into the same "L OREAL ILE", so the
    // stored company is found.
    g.insert(QStringLiteral("RaisonSociale"), QStringLiteral("l'oreal ile"));
    QVERIFY(ModAO::EnregistrerAO(g, analyser).ecrit);
    QCOMPARE(g.value(QStringLiteral("NumSoc")).toLongLong(), soc);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes")), 1);
  }

  // The picker's new company name: nothing is stored while the offer is not saved (an
  // abandoned offer leaves no company), the save creates the "CREATION MANUELLE" company once;
  // without right 0 the picker refuses it with the one refusal text, and the base is untouched.
  void societeDuSelecteur_data() { Support::moteurs_data(); }
  void societeDuSelecteur() {
    QVERIFY2(ouvrir(), m_base->erreur());
    // Only right 0, the first entry, is withheld, so the refusal can come from nothing else.
    principale().Droits = QStringLiteral("0;1;1;1;1;1;1;1;1;1;1;1;1;1;");
    const SelectionSociete::Validation refus =
        SelectionSociete::Valider(QStringLiteral("Ateliers Nouveaux"), {}, {});
    QVERIFY(!refus.ok);
    QCOMPARE(refus.message, Fonctionnel::TexteSansDroits());
    principale().Droits.clear();
    const SelectionSociete::Validation v =
        SelectionSociete::Valider(QStringLiteral("Ateliers Nouveaux"), {}, {});
    QVERIFY2(v.ok, qPrintable(v.message));
    // cree announces a company still to be made. Valider inserts nothing, as the count of 0 after
    // AppliquerACarte proves.
    QVERIFY(v.cree);
    Fiche f = ficheNeuve(QStringLiteral("Soudeur"));
    // Puts the choice on the card, the only link between the picker and the save: the company is
    // created from what the card holds at that moment.
    SelectionSociete::AppliquerACarte(v, f);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes")), 0);  // abandoned: nothing
    QVERIFY(ModAO::EnregistrerAO(f, analyser).ecrit);
    const qint64 soc = f.value(QStringLiteral("NumSoc")).toLongLong();
    QVERIFY(soc > 0);
    // The lookup uses the normalised spelling of "Ateliers Nouveaux". The category separates a
    // company made in the picker from one typed on the card, which gets "CREEE PAR DEFINITION DE
    // POSTE".
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Categorie FROM Societes WHERE RaisonSociale = ?"),
                         {QStringLiteral("ATELIERS NOUVEAUX")})
                 .toString(),
             QStringLiteral("CREATION MANUELLE"));
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes")), 1);
    // compter reads a company number here, not a count; it shows that the row, and not just the
    // card, points to the new company.
    QCOMPARE(compter(QStringLiteral("SELECT NumSoc FROM AO WHERE Num = ?"),
                     {f.value(QStringLiteral("Num"))}),
             int(soc));
  }

  // A company chosen before the save (picker, company screen) is kept: no lookup by name,
  // so an accented name is not duplicated.
  void societeChoisieGardee_data() { Support::moteurs_data(); }
  void societeChoisieGardee() {
    QVERIFY2(ouvrir(), m_base->erreur());
    // Stored with its accents, a spelling the save never gives to a company it creates. A lookup
    // by the normalised name could miss it and add a second company.
    const qint64 soc = societe(QStringLiteral("Société Générale d'Études"));
    Fiche f = ficheNeuve(QStringLiteral("Analyste"));
    // The number is what marks the company as chosen; the name below is only what the card
    // displays.
    f.insert(QStringLiteral("NumSoc"), QString::number(soc));
    f.insert(QStringLiteral("RaisonSociale"), QStringLiteral("Société Générale d'Études"));
    QVERIFY(ModAO::EnregistrerAO(f, analyser).ecrit);
    QCOMPARE(f.value(QStringLiteral("NumSoc")).toLongLong(), soc);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes")), 1);
    QCOMPARE(compter(QStringLiteral("SELECT NumSoc FROM AO WHERE Num = ?"),
                     {f.value(QStringLiteral("Num"))}),
             int(soc));
  }

  // No company and no text: the defaults of a blank text, "INDETERMINE" created once.
  void sansSociete_data() { Support::moteurs_data(); }
  void sansSociete() {
    QVERIFY2(ouvrir(), m_base->erreur());
    // The second pass must find the "INDETERMINE" company made by the first. A single pass could
    // not show that it is reused.
    for (int i = 0; i < 2; ++i) {
      Fiche f = ficheNeuve(QStringLiteral("Vendeur"));
      // Removes the date set by ficheNeuve, so the save has to supply every default by itself.
      f.insert(QStringLiteral("DateCreation"), QString());
      QVERIFY(ModAO::EnregistrerAO(f, analyser).ecrit);
      QCOMPARE(f.value(QStringLiteral("RaisonSociale")), QStringLiteral("INDETERMINE"));
      QCOMPARE(f.value(QStringLiteral("EtatAO")), QStringLiteral("Ouvert"));
      QCOMPARE(f.value(QStringLiteral("DateLimite")), QStringLiteral("30/04/2026"));
    }
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes WHERE RaisonSociale = ?"),
                     {QStringLiteral("INDETERMINE")}),
             1);
    // The interlocutor is created along with the company, so reusing the company adds none.
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Contacts")), 1);
  }

  // Another station writes the offer while its card is open: a field it alone changed stays
  // and shows on the card; the same field is asked about; an offer deleted meanwhile refuses
  // the save with an offer's words.
  void deuxPostes_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QVariantMap>("parB");  // empty: B deletes the offer
    QTest::addColumn<int>("reponse");
    QTest::addColumn<bool>("ecrit");
    QTest::addColumn<QString>("fonction");  // afterwards
    QTest::addColumn<QString>("lieu");
    QTest::addColumn<QString>("message");
    // B changes Lieu and A changes Fonction, so both changes are kept: "Chef comptable" in "Lyon".
    // The answer 0 is never used, because no question is asked.
    Support::lignesMoteurs("champ différent", QVariantMap{{"Lieu", "Lyon"}}, 0, true,
                           QStringLiteral("Chef comptable"), QStringLiteral("Lyon"), QString());
    // Both stations change Fonction. Answer 2 takes the other station's value, so "Auditeur" wins
    // over the typed "Chef comptable", and Lieu stays "Paris".
    Support::lignesMoteurs("même champ, prendre les siennes", QVariantMap{{"Fonction", "Auditeur"}},
                           2, true, QStringLiteral("Auditeur"), QStringLiteral("Paris"),
                           QStringLiteral("Cette fiche a été modifiée par un autre poste"));
    Support::lignesMoteurs("supprimée", QVariantMap(), 0, false, QString(), QString(),
                           QStringLiteral("Cette offre a été supprimée par un autre utilisateur"));
  }
  void deuxPostes() {
    QFETCH(QVariantMap, parB);
    QFETCH(int, reponse);
    QFETCH(bool, ecrit);
    QFETCH(QString, fonction);
    QFETCH(QString, lieu);
    QFETCH(QString, message);
    QVERIFY2(ouvrir(), m_base->erreur());
    Fiche f = ficheNeuve(QStringLiteral("Comptable"));
    f.insert(QStringLiteral("RaisonSociale"), QStringLiteral("ACME"));
    f.insert(QStringLiteral("Lieu"), QStringLiteral("Paris"));
    QVERIFY(ModAO::EnregistrerAO(f, analyser).ecrit);
    const qint64 num = f.value(QStringLiteral("Num")).toLongLong();
    // The state at opening: the stored row and the card. The save compares against it to tell A's
    // changes from B's, so it must be taken before B writes and before f is edited.
    const ModAO::Depart depart{ModAO::LireAO(num), f};
    Support::AutrePoste b(*m_base);
    QVERIFY2(b.ouvert(), b.erreur());
    // B writes through its own station object, and only the fields in parB. The write must
    // succeed, otherwise there would be no conflict to test.
    QVERIFY(b.faire([&] {
               return parB.isEmpty() ? Fiches::Offres().supprimer(num)
                                     : Fiches::Offres().ecrire(num, parB);
             }).ecrit());
    f.insert(QStringLiteral("Fonction"), QStringLiteral("Chef comptable"));
    // Takes the place of the user: it records each message and gives the prepared answer. It must
    // exist before the save, which could otherwise wait on a dialog.
    Systeme::RepondeurEnregistreur dit;
    dit.repondre({reponse});
    const auto r = ModAO::EnregistrerAO(f, analyser, {}, depart, BoiteConflit::Question());
    QCOMPARE(r.ecrit, ecrit);
    if (ecrit) {
      if (message.isEmpty())
        QCOMPARE(dit.nombre(), 0);
      else
        QVERIFY2(dit.dernier().startsWith(message), qPrintable(dit.dernier()));
      const QVariantMap ao = ModAO::LireAO(num);
      QCOMPARE(ao.value(QStringLiteral("Fonction")).toString(), fonction);
      QCOMPARE(ao.value(QStringLiteral("Lieu")).toString(), lieu);
      // The card shows the row as it stands.
      QCOMPARE(f.value(QStringLiteral("Lieu")), lieu);
    } else {
      QCOMPARE(r.erreur, message);
      // The offer stays deleted: the refused save must not insert it again.
      QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM AO")), 0);
    }
  }

  // An update: cuts (told, and shown on the card as written), a cleared number cleared, the
  // deferred-write journal.
  void miseAJour_data() { Support::moteurs_data(); }
  void miseAJour() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Fiche f = ficheNeuve(QStringLiteral("Comptable"));
    f.insert(QStringLiteral("RaisonSociale"), QStringLiteral("ACME"));
    f.insert(QStringLiteral("Duree"), QStringLiteral("3"));
    QVERIFY(ModAO::EnregistrerAO(f, analyser).ecrit);
    // Switched on only after the first save, so the journal can hold nothing but the update and
    // its first line is the one checked below.
    principale().ModeSynchro = true;
    f.insert(QStringLiteral("Fonction"), QString(60, QLatin1Char('T')));
    // An emptied number must be stored as NULL, not as 0, which would read as a real duration.
    f.insert(QStringLiteral("Duree"), QString());
    // 39 characters for a limit of 30, counted in characters and not in bytes, so accents cost
    // nothing extra. "Saint-Rémy-lès-Chevreuse, Yvel" is what remains.
    f.insert(QStringLiteral("Lieu"), QStringLiteral("Saint-Rémy-lès-Chevreuse, Yvelines (78)"));
    // No starting state is passed, so this save has nothing to compare with and asks no question
    // about other stations.
    const auto r = ModAO::EnregistrerAO(f, analyser);
    QVERIFY(r.ecrit && !r.nouveau);
    const QVariantMap ao = ModAO::LireAO(f.value(QStringLiteral("Num")).toLongLong());
    QCOMPARE(ao.value(QStringLiteral("Fonction")).toString(), QString(50, QLatin1Char('T')));
    QVERIFY(ao.value(QStringLiteral("Duree")).isNull());
    QCOMPARE(ao.value(QStringLiteral("Lieu")).toString().size(), 30);
    // The card's fields hold what was written, the cut texts cut.
    QCOMPARE(f.value(QStringLiteral("Fonction")), ao.value(QStringLiteral("Fonction")).toString());
    QCOMPARE(f.value(QStringLiteral("Lieu")), ao.value(QStringLiteral("Lieu")).toString());
    // Without a label map the warnings name the raw field, "Fonction" or "Lieu". A cut is a
    // warning and the save still succeeds, unlike the values refused in valeurRefusee.
    QCOMPARE(r.avertissements,
             (QStringList{QStringLiteral("La zone « Fonction » a été tronquée à 50 caractères"),
                          QStringLiteral("La zone « Lieu » a été tronquée à 30 caractères")}));
    const QString journal = QFile::exists(principale().Chemin + QStringLiteral("/PJ/MajClient.txt"))
                                ? QStringLiteral("/PJ/MajClient.txt")
                                : QString();
    QVERIFY2(!journal.isEmpty(), "no deferred-write line");
    QFile j(principale().Chemin + journal);
    QVERIFY(j.open(QIODevice::ReadOnly));
    // The line starts with the table, the row number and M: "AO;7;M;" for offer 7.
    QVERIFY(QString::fromUtf8(j.readAll())
                .startsWith(QStringLiteral("AO;%1;M;").arg(f.value(QStringLiteral("Num")))));
  }

  // A typed value the row cannot hold refuses the save, named as the card names its field,
  // before anything is written: neither the new offer nor its company and events, nor a
  // change of a stored offer.
  void valeurRefusee_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("existante");
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("message");
    // Each bad value is tried on a new offer and on a stored one, since the two saves have
    // different things to leave untouched.
    for (bool existante : {false, true}) {
      const QByteArray quand = existante ? " (mise à jour)" : " (création)";
      // The text starts with a usable number, but the whole of it must be one: storing 45000 would
      // silently drop what the user typed after it. The joined label lives until the end of the
      // call, so constData() stays valid.
      Support::lignesMoteurs(
          (QByteArray("tarif en toutes lettres") + quand).constData(), existante,
          QStringLiteral("Tarif"), QStringLiteral("45 000 € brut annuel"),
          QStringLiteral("La zone « Tarif ou salaire » doit contenir un nombre : « 45 000 € brut "
                         "annuel »"));
      Support::lignesMoteurs(
          (QByteArray("31 février") + quand).constData(), existante, QStringLiteral("DateLimite"),
          QStringLiteral("31/02/2026"),
          QStringLiteral("La zone « Fin de consultation » doit contenir une date (jj/mm/aaaa) : "
                         "« 31/02/2026 »"));
      Support::lignesMoteurs((QByteArray("durée en lettres") + quand).constData(), existante,
                             QStringLiteral("Duree"), QStringLiteral("six"),
                             QStringLiteral("La zone « Durée (en mois) » doit contenir un nombre : "
                                            "« six »"));
      // The year has five digits. It must be refused, not shortened to 2026.
      Support::lignesMoteurs((QByteArray("an 20260") + quand).constData(), existante,
                             QStringLiteral("DateDebut"), QStringLiteral("01/01/20260"),
                             QStringLiteral("La zone « Début de mission » doit contenir une date "
                                            "(jj/mm/aaaa) : « 01/01/20260 »"));
    }
  }
  void valeurRefusee() {
    QFETCH(bool, existante);
    QFETCH(QString, champ);
    QFETCH(QString, texte);
    QFETCH(QString, message);
    QVERIFY2(ouvrir(), m_base->erreur());
    // Gives the refusal the caption shown on the card, so "Duree" is reported as "Durée (en
    // mois)". The result's champ still carries the field's own name.
    const QMap<QString, QString> libelles{
        {QStringLiteral("Tarif"), QStringLiteral("Tarif ou salaire")},
        {QStringLiteral("DateLimite"), QStringLiteral("Fin de consultation")},
        {QStringLiteral("Duree"), QStringLiteral("Durée (en mois)")},
        {QStringLiteral("DateDebut"), QStringLiteral("Début de mission")}};
    Fiche f = ficheNeuve(QStringLiteral("Comptable unique"));
    f.insert(QStringLiteral("RaisonSociale"), QStringLiteral("Dupré & Fils"));
    f.insert(QStringLiteral("Tarif"), QStringLiteral("38000"));
    if (existante) QVERIFY(ModAO::EnregistrerAO(f, analyser, libelles).ecrit);
    // Taken after the optional first save, so the later comparison counts only what the refused
    // save might add.
    const int evenements = compter(QStringLiteral("SELECT COUNT(*) FROM Evenements"));
    // A valid change next to the bad one. It must not reach the row either: the save is all or
    // nothing.
    f.insert(QStringLiteral("Lieu"), QStringLiteral("Lyon"));
    f.insert(champ, texte);
    // Copied after the bad value is typed. Comparing whole cards also catches a Num, a NumSoc or a
    // normalised company name left behind by the refused save.
    const Fiche avant = f;
    const auto r = ModAO::EnregistrerAO(f, analyser, libelles);
    QVERIFY(!r.ecrit);
    // refuse tells a value the user can correct from a failure of the base, and champ says which
    // field to go back to.
    QVERIFY(r.refuse);
    QCOMPARE(r.erreur, message);
    QCOMPARE(r.champ, champ);
    QCOMPARE(f, avant);  // the card keeps what was typed
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM AO")), existante ? 1 : 0);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes")), existante ? 1 : 0);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Evenements")), evenements);
    if (existante) {
      const QVariantMap ao = ModAO::LireAO(f.value(QStringLiteral("Num")).toLongLong());
      // The stored offer keeps its first rate, and Lieu is still empty although "Lyon" was valid.
      QCOMPARE(ao.value(QStringLiteral("Tarif")).toDouble(), 38000.0);
      QVERIFY(ao.value(QStringLiteral("Lieu")).toString().isEmpty());
    }
  }

  // What users type for a rate or a date and the row holds.
  void valeurTenue_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("relu");
    Support::lignesMoteurs("milliers séparés", QStringLiteral("Tarif"), QStringLiteral("45 000"),
                           QStringLiteral("45000"));
    // The space between thousands is dropped and the comma is read as the decimal mark. The value
    // returns as a number, so "45 000,50" loses its last zero and reads "45000,5".
    Support::lignesMoteurs("virgule", QStringLiteral("Tarif"), QStringLiteral("45 000,50"),
                           QStringLiteral("45000,5"));
    // A two-digit year is placed in the 2000s: 26 gives 2026.
    Support::lignesMoteurs("date courte", QStringLiteral("DateLimite"), QStringLiteral("31/12/26"),
                           QStringLiteral("31/12/2026"));
    Support::lignesMoteurs("date en lettres", QStringLiteral("DateLimite"),
                           QStringLiteral("1 avril 2026"), QStringLiteral("01/04/2026"));
    // 2028 is a leap year, so this date exists, whereas 31/02/2026 is refused in valeurRefusee.
    Support::lignesMoteurs("29 février bissextile", QStringLiteral("DateDebut"),
                           QStringLiteral("29/02/2028"), QStringLiteral("29/02/2028"));
  }
  void valeurTenue() {
    QFETCH(QString, champ);
    QFETCH(QString, texte);
    QFETCH(QString, relu);
    QVERIFY2(ouvrir(), m_base->erreur());
    Fiche f = ficheNeuve(QStringLiteral("Comptable unique"));
    f.insert(QStringLiteral("RaisonSociale"), QStringLiteral("ACME"));
    f.insert(champ, texte);
    const auto r = ModAO::EnregistrerAO(f, analyser);
    QVERIFY2(r.ecrit, qPrintable(r.erreur));
    // Compares a card rebuilt from the stored row, since f could still hold the text as typed.
    const Fiche lue =
        ModAO::FicheDepuisLigne(ModAO::LireAO(f.value(QStringLiteral("Num")).toLongLong()));
    QCOMPARE(lue.value(champ), relu);
  }

  // A refused row write: nothing of the new offer stays (company, contact, events) and the
  // caller is told.
  void ecritureRefusee_data() { Support::moteurs_data(); }
  void ecritureRefusee() {
    QVERIFY2(ouvrir(), m_base->erreur());
    // Only AO refuses inserts. Societes and Evenements would accept theirs, so the zero counts
    // below show that the save undoes everything together.
    refuserInsertions(*m_base, QStringLiteral("AO"));
    Fiche f = ficheNeuve(QStringLiteral("Comptable"));
    f.insert(QStringLiteral("RaisonSociale"), QStringLiteral("Nouvelle"));
    const auto r = ModAO::EnregistrerAO(f, analyser);
    QVERIFY(!r.ecrit);
    QVERIFY(!r.erreur.isEmpty());
    // The card must not keep a number for a row that does not exist, or a second try would be
    // taken for an update.
    QCOMPARE(f.value(QStringLiteral("Num")), QString());
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes")), 0);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Evenements")), 0);
  }

  // The delete takes the offer's links and its link events since the day before its
  // creation; the offer's own event and other offers' events stay.
  void suppression_data() { Support::moteurs_data(); }
  void suppression() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Fiche f = ficheNeuve(QStringLiteral("Comptable"));
    f.insert(QStringLiteral("RaisonSociale"), QStringLiteral("ACME"));
    // Places the limit for link events at the day before, 09/03/2026. The three events below lie
    // around it.
    f.insert(QStringLiteral("DateCreation"), QStringLiteral("10/03/2026"));
    QVERIFY(ModAO::EnregistrerAO(f, analyser).ecrit);
    const qint64 num = f.value(QStringLiteral("Num")).toLongLong();
    const QString m = QStringLiteral("Référence interne : ");
    // Company 99 keeps these events apart from those the save writes for ACME, so the two groups
    // can be counted separately.
    auto evenement = [](const QString &detail, const QDateTime &quand) {
      Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("NumSoc"), 99},
                                                  {QStringLiteral("DateCreationEvt"), quand},
                                                  {QStringLiteral("Detail"), detail}});
    };
    // On the day before the creation, so still inside the range: this is the one event the delete
    // must remove.
    evenement(m + QString::number(num) + QStringLiteral("\r\nAjouté aux Retenus"),
              QDateTime(QDate(2026, 3, 9), QTime(8, 0)));
    evenement(m + QString::number(num) + QStringLiteral("\r\nAjouté aux Retenus"),
              QDateTime(QDate(2026, 3, 8), QTime(23, 0)));  // before the day before: kept
    // Adding "3" turns offer 1 into 13. The number must match as a whole, or deleting offer 1
    // would take the events of offer 13 with it.
    evenement(m + QString::number(num) + QStringLiteral("3\r\nAjouté aux Retenus"),
              QDateTime(QDate(2026, 3, 12), QTime(8, 0)));  // another offer: kept
    Sql::inserer(QStringLiteral("CVAO"),
                 {{QStringLiteral("NumCV"), 5},
                  {QStringLiteral("NumAO"), num},
                  {QStringLiteral("Categorie"), QStringLiteral("Retenus")}});
    // The creation date is passed as the card's text, and the limit for the events is worked out
    // from it.
    QVERIFY(ModAO::SupprimerAO(num, f.value(QStringLiteral("DateCreation"))));
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM AO")), 0);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM CVAO")), 0);
    // The event of 8 March and the one of the other offer remain out of three.
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE NumSoc = 99")), 2);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE NumSoc = ?"),
                     {f.value(QStringLiteral("NumSoc"))}),
             2);  // creation of the company and the offer's own event
  }

  // The interlocutor block: contact found, deleted, none.
  void interlocuteur_data() { Support::moteurs_data(); }
  void interlocuteur() {
    QVERIFY2(ouvrir(), m_base->erreur());
    // The company has its own contact name, telephone and e-mail, all different from those of the
    // interlocutor, so each check below shows which of the two was used.
    const qint64 soc = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("ACME")},
                                     {QStringLiteral("NomContact"), QStringLiteral("M. Accueil")},
                                     {QStringLiteral("Telephone"), QStringLiteral("0102")},
                                     {QStringLiteral("Email"), QStringLiteral("a@acme.fr")}});
    const qint64 c = Sql::inserer(QStringLiteral("Contacts"),
                                  {{QStringLiteral("NumSoc"), soc},
                                   {QStringLiteral("Nom"), QStringLiteral("Martin")},
                                   {QStringLiteral("Prenom"), QStringLiteral("Paul")},
                                   {QStringLiteral("Telephone"), QStringLiteral(" 0142 ")},
                                   {QStringLiteral("Email"), QStringLiteral("p@acme.fr")}});
    Fiche f{{QStringLiteral("NumSoc"), QString::number(soc)},
            {QStringLiteral("NumContact"), QString::number(c)}};
    ModAO::CompleterSociete(f);
    // The first name comes before the surname, and the spaces around the stored telephone are
    // trimmed.
    QCOMPARE(f.value(QStringLiteral("NomContact")), QStringLiteral("Paul Martin"));
    QCOMPARE(f.value(QStringLiteral("Telephone")), QStringLiteral("0142"));
    QCOMPARE(f.value(QStringLiteral("Email")), QStringLiteral("p@acme.fr"));
    // No contact has this number. The card goes back to -1 and shows the company's own details;
    // compare societeCachee, where a contact that exists but is hidden keeps its number.
    f.insert(QStringLiteral("NumContact"), QString::number(c + 50));  // deleted contact
    ModAO::CompleterSociete(f);
    QCOMPARE(f.value(QStringLiteral("NumContact")), QStringLiteral("-1"));
    QCOMPARE(f.value(QStringLiteral("NomContact")), QStringLiteral("M. Accueil"));
    f.insert(QStringLiteral("NumContact"), QString());
    ModAO::CompleterSociete(f);
    QCOMPARE(f.value(QStringLiteral("Telephone")), QStringLiteral("0102"));
    // An empty number stays empty and is not turned into -1; the company's details are shown all
    // the same.
    QCOMPARE(f.value(QStringLiteral("NumContact")), QString());
  }

  void dateFin_data() {
    QTest::addColumn<QString>("debut");
    QTest::addColumn<QString>("duree");
    QTest::addColumn<QString>("fin");
    // The expected values fit a month of 30.4 days: one month is 30 days and 0.4 day, or 9 h 36
    // min, hence 31/01/2024 09:36:00.
    QTest::newRow("un mois") << "01/01/2024"
                             << "1"
                             << "31/01/2024 09:36:00";
    // Five months make exactly 152 days, which leads to 01/06/2024 with nothing left over, so no
    // time is shown.
    QTest::newRow("cinq mois") << "01/01/2024"
                               << "5"
                               << "01/06/2024";
    QTest::newRow("durée nulle") << "01/01/2024"
                                 << "0"
                                 << "";
    QTest::newRow("début court") << "1/2/3"
                                 << "1"
                                 << "";
    // The result would lie beyond any usable date; it must come back empty like the other bad
    // inputs, not as a wrapped date.
    QTest::newRow("hors des dates") << "01/01/2024"
                                    << "99999999"
                                    << "";
    QTest::newRow("durée illisible") << "01/01/2024"
                                     << "six"
                                     << "";
  }
  void dateFin() {
    QFETCH(QString, debut);
    QFETCH(QString, duree);
    QFETCH(QString, fin);
    QCOMPARE(ModAO::CalculerDateFin(debut, duree), fin);
  }

  void duree_data() {
    QTest::addColumn<QString>("fin");
    QTest::addColumn<int>("mois");
    // 46 days from 01/01/2024 divided by 30.4 give about 1.51, rounded to 2.
    QTest::newRow("46 jours") << "16/02/2024" << 2;
    QTest::newRow("30 jours") << "31/01/2024" << 1;
    // 76 days are exactly 2.5 months of 30.4 days, and 2 is expected: this half is not rounded up.
    QTest::newRow("2,5 mois") << "17/03/2024" << 2;
    QTest::newRow("avant") << "01/12/2023" << -1;
    // -99 is only this table's mark for "no result"; a real duration may be negative, as the row
    // before shows.
    QTest::newRow("pas une date") << "demain" << -99;
  }
  void duree() {
    QFETCH(QString, fin);
    QFETCH(int, mois);
    const auto d = ModAO::CalculerDuree(QStringLiteral("01/01/2024"), fin);
    // The result may hold no value, so it is tested before it is dereferenced.
    if (mois == -99)
      QVERIFY(!d);
    else
      QCOMPARE(*d, mois);
  }

  void routines() {
    const QDate j(2026, 3, 16);
    // Ten days before the reference day move the marker by 200, that is 20 per day: 4740 + 200 =
    // 4940.
    QCOMPARE(ModAO::PositionMarqueur(QStringLiteral("06/03/2026"), j, 4740, 11100), 4940);
    QCOMPARE(ModAO::PositionMarqueur(QStringLiteral("16/03/2026"), j, 5000, 11100), 5000);
    // 2191 days would give 5000 + 43820, far past the end, so the marker stops at 10800, which is
    // 300 short of the width 11100.
    QCOMPARE(ModAO::PositionMarqueur(QStringLiteral("16/03/2020"), j, 5000, 11100), 10800);
    // The text before the address is dropped, and the part after the question mark is kept.
    QCOMPARE(ModAO::AdresseWeb(QStringLiteral("Vu sur http://x.fr/o?1")),
             QStringLiteral("http://x.fr/o?1"));
    QCOMPARE(ModAO::AdresseWeb(QStringLiteral("lien https://x.fr")),
             QStringLiteral("https://x.fr"));
    // An address whose scheme is in capitals does not count as a web origin.
    QVERIFY(!ModAO::EstOrigineWeb(QStringLiteral("HTTP://X.FR")));
    // The time is passed in, so the whole line can be compared exactly.
    const QString l = ModAO::LigneJournal(ModAO::Journal::Consultation, QStringLiteral("AO-3"),
                                          QStringLiteral("Comptable"), QDateTime(j, QTime(10, 0)),
                                          QStringLiteral("Jeanne"));
    QCOMPARE(
        l, QStringLiteral("Le 16/03/2026 10:00:00 : Consultation AO reférence : AO-3 , intitulé : "
                          "Comptable par : Jeanne"));
    // The change test: an empty title never counts as changed.
    Fiche f{{QStringLiteral("Fonction"), QString()}};
    QVERIFY(!ModAO::DetecterModifications(f, QStringLiteral("x")));
    f.insert(QStringLiteral("Fonction"), QStringLiteral("A"));
    // The snapshot is the reference for later comparisons, so it must be taken before the next
    // edit. An unchanged card equals it; adding Lieu makes the test report a change.
    const QString s = ModAO::Instantane(f);
    QVERIFY(!ModAO::DetecterModifications(f, s));
    f.insert(QStringLiteral("Lieu"), QStringLiteral("Paris"));
    QVERIFY(ModAO::DetecterModifications(f, s));
  }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here, after the class.
QTEST_MAIN(TstOffre)
#include "tst_offre.moc"
