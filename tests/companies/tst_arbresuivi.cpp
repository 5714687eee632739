// The follow-up tree's builder without a window: which events and lines become nodes, their
// keys, texts, colours and weight, the month separators, the processes list, the walk over
// the last events, the cutting of long lines; the read of the base (the last rows only, a
// search bound as a pattern) and the registration to a collective event on both engines.
#include <QSqlQuery>
#include <QtTest>

#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/arbresuivi.h"
#include "companies/saisierapide.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

using ArbreSuivi::Genre;

namespace {

// Event texts keep CR LF line ends. Line numbers in node keys count the pieces between them, so
// tests join lines with this and not with a bare line feed.
const QString kCrLf = QStringLiteral("\r\n");

// Builds an event in memory, without the base. When `creation` is left out the event is entered at
// the moment it happens, so nothing marks it as planned ahead. Pass an earlier creation to get the
// bold, planned case.
ArbreSuivi::Evenement evt(qint64 num, const QDateTime &date, const QString &detail,
                          const QDateTime &creation = {}) {
  ArbreSuivi::Evenement e;
  e.num = num;
  e.jour = date.date();
  e.heure = date.time();
  // An invalid QDateTime stands for "not given", which is why the default argument is an empty
  // one.
  const QDateTime c = creation.isValid() ? creation : date;
  e.jourCreation = c.date();
  e.heureCreation = c.time();
  e.detail = detail;
  e.utilisateur = QStringLiteral("paul");
  return e;
}

// `n` events a day apart from 1 March 2021 at 9:00, texts "Note i" (numbers 1..n).
QList<ArbreSuivi::Evenement> serie(int n) {
  // Event i falls on 1 March plus i - 1 days, so number 10 is on 10 March. Up to 31 events stay
  // within March and bring no month separator into the tree.
  QList<ArbreSuivi::Evenement> l;
  for (int i = 1; i <= n; ++i)
    l << evt(i, QDateTime(QDate(2021, 3, 1).addDays(i - 1), QTime(9, 0)),
             QStringLiteral("Note %1").arg(i));
  return l;
}

// Inputs shared by the tests, oldest first unless `anteChrono` is set. At 110 twips a character,
// 8000 twips hold 72 characters (7920), so the short texts used here stay in one piece unless a
// test narrows the width.
ArbreSuivi::Entrees entrees(bool anteChrono = false, bool tout = false) {
  ArbreSuivi::Entrees e;
  e.numSoc = 1;
  e.anteChrono = anteChrono;
  e.toutEvenement = tout;
  e.largeurTwips = 8000;
  return e;
}

// Keeps the order of the tree, so a comparison checks both which nodes exist and how they are
// sorted.
QStringList clesDe(const ArbreSuivi::Resultat &r, Genre g) {
  QStringList c;
  for (const ArbreSuivi::Noeud &n : r.noeuds)
    if (n.genre == g) c << n.cle;
  return c;
}

// The pointer aims inside `r.noeuds`: the result must be a named variable that outlives it and is
// not changed meanwhile. A key that is absent gives null, which makes a direct `->` in a test
// crash instead of failing cleanly.
const ArbreSuivi::Noeud *noeud(const ArbreSuivi::Resultat &r, const QString &cle) {
  for (const ArbreSuivi::Noeud &n : r.noeuds)
    if (n.cle == cle) return &n;
  return nullptr;
}

// Both bounds are included: numeros(10, 30) gives the 21 keys s10 to s30. The keys rise, so tests
// with the newest first reverse the list.
QStringList numeros(int de, int a) {
  QStringList l;
  for (int i = de; i <= a; ++i) l << QStringLiteral("s%1").arg(i);
  return l;
}

// Writes one row into the opened base and returns its number, which the tests use as Num. As with
// evt(), a missing creation date takes the event's own date. ouvrir() must have succeeded first.
qint64 inserer(qint64 numSoc, const QDateTime &date, const QString &detail,
               const QDateTime &creation = {}) {
  return Sql::inserer(QStringLiteral("Evenements"),
                      {{QStringLiteral("NumSoc"), numSoc},
                       {QStringLiteral("DateEvenement"), date},
                       {QStringLiteral("DateCreationEvt"), creation.isValid() ? creation : date},
                       {QStringLiteral("Detail"), detail},
                       {QStringLiteral("Utilisateur"), QStringLiteral("paul")}});
}

}  // namespace

// Qt Test runs each private slot between init() and cleanup(), once per row of its `_data` twin
// when there is one. The tests up to largeurCoteACote() work on lists built in memory. Those after
// it call ouvrir() first, to replace the environment and get a fresh base on the current engine.
class TstArbreSuivi : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  // Declared after m_env so that it is destroyed before it: members go in reverse order of
  // declaration, and cleanup() follows the same order by hand.
  std::unique_ptr<Support::BaseDeTest> m_base;

  // Prepares a base test: new environment, new base, default parameters, user "paul" and an empty
  // rights string. It returns whether the base opened; callers stop with m_base->erreur() if not.
  bool ouvrir() {
    // Both old objects must go before the new ones are made. A plain assignment from make_unique
    // would build the new environment while the old one still lives, and the old destructor would
    // then run last.
    m_base.reset();
    m_env.reset();  // the clock is fixed by the new environment only
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    Parametres::InitialiserDefauts();
    principale().Utilisateur = QStringLiteral("paul");
    // With an empty rights string the registration goes through, as inscription() shows, so tests
    // set a string only when they want a refusal.
    principale().Droits.clear();
    return m_base->ouverte();
  }

 private slots:
  // Enough for the tests without a base; ouvrir() throws this environment away and makes its own.
  void init() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanup() {
    m_base.reset();
    m_env.reset();
  }

  // The cutting of a line by the tree's width (110 twips a character).
  void decouper_data() {
    // `morceaux` holds the expected pieces and `mots` the word index each piece ends on, counted
    // from 0. When words are left over after the last full piece, the final index is the number of
    // words instead: five words cut at 1100 twips give 1, 3, then 5 for " midi".
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<QStringList>("morceaux");
    QTest::addColumn<QList<int>>("mots");
    const QString l27 = QStringLiteral("Rappeler Paul vers 14 heure");     // 27 characters
    const QString l30 = QStringLiteral("Rappeler Paul Durand vers midi");  // 30 characters
    QTest::newRow("27 caractères tiennent") << l27 << 3000 << QStringList{l27} << QList<int>{0};
    // 27 characters times 110 make exactly 2970 twips: a line as wide as the tree is not cut.
    QTest::newRow("juste la largeur") << l27 << 2970 << QStringList{l27} << QList<int>{0};
    // 30 characters need 3300 twips, so the line is cut, yet it comes out as a single piece: with
    // its leading space it passes 3000 only on the last word, and a piece keeps the word that
    // makes it overflow.
    QTest::newRow("30 caractères coupés")
        << l30 << 3000 << QStringList{QStringLiteral(" Rappeler Paul Durand vers midi")}
        << QList<int>{4};
    // 1100 twips are 10 characters. " Rappeler" has 9 and goes on, " Rappeler Paul" has 14 and
    // closes the piece on word 1; " Durand vers" closes on word 3.
    QTest::newRow("morceaux de mots")
        << l30 << 1100
        << QStringList{QStringLiteral(" Rappeler Paul"), QStringLiteral(" Durand vers"),
                       QStringLiteral(" midi")}
        << QList<int>{1, 3, 5};
    // A word is never split here: 25 letters pass 1000 twips at once and make a piece alone,
    // ending on word 0.
    QTest::newRow("mot plus long que l'arbre")
        << QStringLiteral("Anticonstitutionnellement oui") << 1000
        << QStringList{QStringLiteral(" Anticonstitutionnellement"), QStringLiteral(" oui")}
        << QList<int>{0, 2};
    // The double space yields an empty word 1, so "deux" is word 2. 880 twips are 8 characters: "
    // un  deux" has 9 and closes there, " trois quatre" closes on word 4.
    QTest::newRow("blancs doubles gardés comme mots vides")
        << QStringLiteral("un  deux trois quatre") << 880
        << QStringList{QStringLiteral(" un  deux"), QStringLiteral(" trois quatre")}
        << QList<int>{2, 4};
    // " abcd efgh" is 10 characters, exactly 1100 twips, and does not close the piece; "ijk" does,
    // and being the last word it leaves nothing for a second piece.
    QTest::newRow("dernier mot fait déborder")
        << QStringLiteral("abcd efgh ijk") << 1100 << QStringList{QStringLiteral(" abcd efgh ijk")}
        << QList<int>{2};
  }
  void decouper() {
    QFETCH(QString, ligne);
    QFETCH(int, largeur);
    QFETCH(QStringList, morceaux);
    QFETCH(QList<int>, mots);
    bool coupee = false;
    const QList<ArbreSuivi::Morceau> m = ArbreSuivi::DecouperLigne(ligne, largeur, &coupee);
    QStringList textes;
    QList<int> js;
    for (const ArbreSuivi::Morceau &x : m) {
      textes << x.texte;
      js << x.j;
    }
    QCOMPARE(textes, morceaux);
    QCOMPARE(js, mots);
    // The flag follows the raw line, without the added leading space, and the comparison is
    // strict: 2970 against 2970 is not a cut.
    QCOMPARE(coupee, ligne.size() * 110 > largeur);
    if (coupee)
      for (const QString &t : textes) QVERIFY(t.startsWith(QLatin1Char(' ')));
  }

  // Line keys, piece keys and the event number read back from any key.
  void cles() {
    // At 3000 twips the first line (27 characters, 2970) stays whole and the second (30
    // characters, 3300) is cut, so one event gives both forms of key.
    ArbreSuivi::Entrees e = entrees();
    e.largeurTwips = 3000;
    const ArbreSuivi::Resultat r =
        ArbreSuivi::Construire(e, {evt(12, QDateTime(QDate(2021, 3, 4), QTime(9, 0)),
                                       QStringLiteral("Rappeler Paul vers 14 heure") + kCrLf +
                                           QStringLiteral("Rappeler Paul Durand vers midi"))});
    QVERIFY(noeud(r, QStringLiteral("s12 L 0")));
    const ArbreSuivi::Noeud *morceau = noeud(r, QStringLiteral("s12L 1  4"));
    QVERIFY(morceau);
    QCOMPARE(morceau->parent, QStringLiteral("s12"));
    QCOMPARE(morceau->couleur, QColor(Qt::black));
    for (const char *k : {"s12", "s12 L 0", "s12L 1  4", "s12 L 13"})
      QCOMPARE(ArbreSuivi::NumeroEvenement(QString::fromLatin1(k)), 12);
    // Keys of the end node and of separators carry no event and give 0, even when they contain
    // digits as "Avril 2021" does.
    QCOMPARE(ArbreSuivi::NumeroEvenement(QStringLiteral("Vide")), 0);
    QCOMPARE(ArbreSuivi::NumeroEvenement(QStringLiteral("Avril 2021")), 0);
    QCOMPARE(ArbreSuivi::NumeroEvenement(QString()), 0);
  }

  // Nothing read: the end node alone, no switch, no search box.
  void vide() {
    // Both orders are tried because the end node is placed at opposite ends of the tree in each;
    // with no event it must appear once either way.
    for (bool ante : {false, true}) {
      const ArbreSuivi::Resultat r = ArbreSuivi::Construire(entrees(ante), {});
      QCOMPARE(r.noeuds.size(), 1);
      QCOMPARE(r.noeuds.at(0).cle, QStringLiteral("Vide"));
      QCOMPARE(r.noeuds.at(0).texte, QStringLiteral(" "));
      QVERIFY(!r.toutAfficherVisible);
      QVERIFY(!r.rechercheVisible);
      QVERIFY(r.cleSelection.isEmpty());
    }
  }

  // Which of the last events are shown and when the show-all switch appears.
  void marche_data() {
    QTest::addColumn<int>("nombre");
    QTest::addColumn<bool>("ante");
    QTest::addColumn<bool>("tout");
    QTest::addColumn<int>("premier");
    QTest::addColumn<int>("dernier");
    QTest::addColumn<bool>("interrupteur");
    // The switch appears from 20 events, even though all 20 are then shown. Past that the walk
    // keeps the last 21 oldest first (10 to 30 of 30) but 22 newest first (9 to 30), and the rows
    // pin down both limits.
    QTest::newRow("19 du plus ancien") << 19 << false << false << 1 << 19 << false;
    QTest::newRow("20 du plus ancien") << 20 << false << false << 1 << 20 << true;
    QTest::newRow("30 du plus ancien: les 21 derniers") << 30 << false << false << 10 << 30 << true;
    QTest::newRow("30 du plus récent: les 22 derniers") << 30 << true << false << 9 << 30 << true;
    QTest::newRow("21 du plus récent") << 21 << true << false << 1 << 21 << true;
    // Showing everything leaves the switch visible, so that the user can go back to the short
    // view.
    QTest::newRow("30, tout afficher") << 30 << false << true << 1 << 30 << true;
    QTest::newRow("30 du plus récent, tout") << 30 << true << true << 1 << 30 << true;
  }
  void marche() {
    QFETCH(int, nombre);
    QFETCH(bool, ante);
    QFETCH(bool, tout);
    QFETCH(int, premier);
    QFETCH(int, dernier);
    QFETCH(bool, interrupteur);
    const QList<ArbreSuivi::Evenement> l = serie(nombre);
    const ArbreSuivi::Resultat r = ArbreSuivi::Construire(entrees(ante, tout), l);
    QStringList attendus = numeros(premier, dernier);
    if (ante) std::reverse(attendus.begin(), attendus.end());
    QCOMPARE(clesDe(r, Genre::Evenement), attendus);
    QCOMPARE(r.toutAfficherVisible, interrupteur);
    // Newest first the end node comes first; oldest first it closes the tree.
    QCOMPARE(r.noeuds.first().genre == Genre::Fin, ante);
    QCOMPARE(r.noeuds.last().genre == Genre::Fin, !ante);
    // Oldest first, the last event shown is the one selected.
    QCOMPARE(r.cleSelection, ante ? QString() : QStringLiteral("s%1").arg(dernier));
    // The tail the base gives without show-all builds the same tree as the whole journal.
    if (!tout) {
      // Cuts the list as the base read does: 30 events less the limit of 22 leave numbers 9 to 30.
      // qMax keeps the start at 0 for shorter lists. If the limit fell below what the walk needs,
      // the trees would differ here.
      const QList<ArbreSuivi::Evenement> fin =
          l.mid(qMax(0, l.size() - ArbreSuivi::MaxLusSansTout));
      const ArbreSuivi::Resultat r2 = ArbreSuivi::Construire(entrees(ante, tout), fin);
      QCOMPARE(clesDe(r2, Genre::Evenement), clesDe(r, Genre::Evenement));
      QCOMPARE(clesDe(r2, Genre::Separateur), clesDe(r, Genre::Separateur));
      // The count read must agree as well, since a full journal and its tail have to look alike to
      // the caller.
      QCOMPARE(r2.lus, r.lus);
      QCOMPARE(r2.toutAfficherVisible, r.toutAfficherVisible);
    }
  }

  // Texts, colours, weight, separators, repeats, hidden parts and the processes list.
  void contenu() {
    // Each event below exercises a rule of its own, and all go through a single build, because
    // repeats, separators and selection depend on the neighbours.
    ArbreSuivi::Entrees e = entrees();
    e.nomActionPerso = QStringLiteral("Visite usine");
    principale().Public.insert(QStringLiteral("NomActionPerso"), e.nomActionPerso);
    principale().Public.insert(QStringLiteral("TermesActions"), QStringLiteral("usine"));
    const QDateTime mars(QDate(2021, 3, 10), QTime(14, 30));
    const QDateTime avril(QDate(2021, 4, 2), QTime(0, 0));
    const QDateTime creation(QDate(2021, 2, 1), QTime(8, 15, 20));
    // Marked with both (PRC7) and (TRC3), this event goes to the processes list and gets no node
    // in the tree. Its second line is the title shown in the list.
    const QString tache =
        QStringLiteral("(PRC7)(TRC3)") + kCrLf + QStringLiteral("Relancer le devis");
    // Events 1 and 2 repeat one text on one day. Events 4 and 5 differ by the word "rappel".
    // Events 8 and 9, dated 1 January 2030 at midnight, are undated tasks, the second one done.
    // Event 10 has no text and gives no node.
    const QList<ArbreSuivi::Evenement> l{
        evt(1, mars,
            QStringLiteral("(Contact téléphonique)") + kCrLf + QStringLiteral("Appel de Paul")),
        evt(2, mars,
            QStringLiteral("(Contact téléphonique)") + kCrLf + QStringLiteral("Appel de Paul")),
        evt(3, mars.addSecs(60),
            QStringLiteral("(Réunion)") + kCrLf + QStringLiteral("  ") + kCrLf +
                QStringLiteral("Processus (relance)") + kCrLf +
                QStringLiteral("Salle B(OTL00AB12)") + kCrLf + QStringLiteral("secret")),
        evt(4, mars.addSecs(120),
            QStringLiteral("(PRC7) Relance devis") + kCrLf + QStringLiteral("étape")),
        evt(5, mars.addSecs(180),
            QStringLiteral("(PRC7) rappel client") + kCrLf + QStringLiteral("étape")),
        evt(6, mars.addSecs(240), tache, creation),
        evt(7, avril, QStringLiteral("(Visite usine)") + kCrLf + QStringLiteral("Lyon"), creation),
        evt(8, QDateTime(QDate(2030, 1, 1), QTime(0, 0)), QStringLiteral("Envoyer la plaquette"),
            creation),
        evt(9, QDateTime(QDate(2030, 1, 1), QTime(0, 0)),
            QStringLiteral("Envoyer le tarif") + kCrLf +
                QStringLiteral("Tâche exécutée le 02/02/2021 par paul"),
            creation),
        evt(10, avril, QString()),
    };
    const ArbreSuivi::Resultat r = ArbreSuivi::Construire(e, l);
    // The same text on the same day shows once; process steps without "rappel" are left out.
    QCOMPARE(clesDe(r, Genre::Evenement),
             (QStringList{QStringLiteral("s1"), QStringLiteral("s3"), QStringLiteral("s5"),
                          QStringLiteral("s7"), QStringLiteral("s8"), QStringLiteral("s9")}));
    // No separator before the first month, one before April (the undated tasks of 2030 too).
    QCOMPARE(clesDe(r, Genre::Separateur),
             (QStringList{QStringLiteral("Avril 2021"), QStringLiteral("Janvier 2030")}));
    // The separator's text ends with its own key, so the month is readable in both.
    QCOMPARE(noeud(r, QStringLiteral("Avril 2021"))->texte,
             QStringLiteral("-------------------------- Avril 2021"));
    QCOMPARE(noeud(r, QStringLiteral("Avril 2021"))->couleur, QColor(0xA0, 0xA0, 0xA0));

    // The title takes the type from the first line without its parentheses, then the user in
    // square brackets.
    const ArbreSuivi::Noeud *appel = noeud(r, QStringLiteral("s1"));
    QCOMPARE(appel->texte, QStringLiteral("10/03/2021 14:30 Contact téléphonique [paul]"));
    // The program's own events, stored "System" or "Systeme", read "Système".
    for (const char *systeme : {"System", "Systeme"}) {
      // Built alone and under another number, so the repeat rule cannot hide it behind event 1,
      // which has the same day and type.
      ArbreSuivi::Evenement importe = evt(20, mars, QStringLiteral("(Contact téléphonique)"));
      importe.utilisateur = QString::fromLatin1(systeme);
      const ArbreSuivi::Resultat ri = ArbreSuivi::Construire(e, {importe});
      QCOMPARE(noeud(ri, QStringLiteral("s20"))->texte,
               QStringLiteral("10/03/2021 14:30 Contact téléphonique [Système]"));
    }
    QCOMPARE(appel->couleur, QColor(0x33, 0x55, 0xCC));
    QVERIFY(!appel->gras);
    QCOMPARE(noeud(r, QStringLiteral("s3"))->couleur, QColor(0, 0xC0, 0));
    // Blank lines and "Processus (" lines add nothing; the Outlook part is never shown.
    QStringList lignes3;
    for (const ArbreSuivi::Noeud &n : r.noeuds)
      if (n.parent == QLatin1String("s3")) lignes3 << n.cle + QLatin1Char('=') + n.texte;
    QCOMPARE(lignes3,
             (QStringList{QStringLiteral("s3 L 0=(Réunion)"), QStringLiteral("s3 L 3=Salle B")}));
    // The custom type, planned after its entry: bold, at midnight the date alone.
    const ArbreSuivi::Noeud *visite = noeud(r, QStringLiteral("s7"));
    QCOMPARE(visite->texte, QStringLiteral("02/04/2021 Visite usine [paul]"));
    QCOMPARE(visite->couleur, QColor(0xFF, 0x01, 0x01));
    QVERIFY(visite->gras);
    // An undated task shows its entry date and stays bold until done.
    QVERIFY(noeud(r, QStringLiteral("s8"))->texte.startsWith(QStringLiteral("01/02/2021 08:15 ")));
    // Events 8 and 9 share date and entry; the line starting "Tâche exécutée le" in event 9 is
    // what takes the bold away.
    QVERIFY(noeud(r, QStringLiteral("s8"))->gras);
    QVERIFY(!noeud(r, QStringLiteral("s9"))->gras);

    // Processes: the run's title after its ")", a task with its title line; a task to do
    // opens the panel.
    QCOMPARE(r.processus, (QStringList{QStringLiteral("000004N 10/03/2021 Relance devis"),
                                       QStringLiteral("000005N 10/03/2021 rappel client"),
                                       QStringLiteral("000006N") + QString(15, u' ') +
                                           QStringLiteral("10/03/2021") + QString(14, u' ') +
                                           QStringLiteral("Relancer le devis")}));
    // Event 6 has no "Tâche exécutée" line yet, so it counts as waiting. The list above also keeps
    // event 4, although the tree leaves it out.
    QVERIFY(r.processusEnAttente);
    // Event 10 comes last in the list but has no node, so the selection falls on the last event
    // shown.
    QCOMPARE(r.cleSelection, QStringLiteral("s9"));
    QVERIFY(r.rechercheVisible);

    // Done, the task no longer opens the panel and reads "Réalisé".
    QList<ArbreSuivi::Evenement> fait{
        evt(6, mars, tache + kCrLf + QStringLiteral("Tâche exécutée le 02/02/2021 par paul"))};
    const ArbreSuivi::Resultat r2 = ArbreSuivi::Construire(e, fait);
    // The same task with its done line added: the flag drops but the entry stays in the list, now
    // marked "Réalisé".
    QVERIFY(!r2.processusEnAttente);
    QCOMPARE(r2.processus, QStringList{QStringLiteral("000006N") + QString(15, u' ') +
                                       QStringLiteral("10/03/2021 Réalisé Relancer le devis")});
    // A task without its title line is not listed; the build goes on.
    const ArbreSuivi::Resultat r3 =
        ArbreSuivi::Construire(e, {evt(6, mars, QStringLiteral("(PRC7)(TRC3)"))});
    // No title means no entry in the list, and the task gets no node either, so the end node is
    // alone.
    QVERIFY(r3.processus.isEmpty());
    QCOMPARE(r3.noeuds.size(), 1);
  }

  // The menu's entries by node: e-mail event, its lines, bold, right 3.
  void menu() {
    using ArbreSuivi::PreparerMenu;
    const QString evtMail = QStringLiteral("10/03/2021 Contact E-mail [paul]");
    const QString l0 = QStringLiteral("Réception E-mail de : Paul <paul@azur.fr>");
    // The fourth argument is the node's bold state, the fifth the previous state of the "done"
    // entry and the last is right 3. For an event node the bold state decides `effectue`: true
    // here although the previous state is false.
    auto m = PreparerMenu(evtMail, true, l0, true, false, true);
    QVERIFY(m.ouvrirEmail);
    QVERIFY(m.effectue);
    QVERIFY(m.supprimer);
    m = PreparerMenu(l0, false, {}, false, true, false);  // its first line
    QVERIFY(m.ouvrirEmail);
    QVERIFY(m.effectue);  // a line keeps the previous state
    QVERIFY(!m.supprimer);
    // Another line of the mail does not open it: only the "Réception E-mail de" line or the event
    // node does in these cases. `effectue` stays false because the previous state was false.
    m = PreparerMenu(QStringLiteral("Sujet : devis"), false, {}, false, false, true);
    QVERIFY(!m.ouvrirEmail);
    QVERIFY(!m.effectue);
    m = PreparerMenu(QStringLiteral("10/03/2021 Divers [paul]"), true, QStringLiteral("Note"),
                     false, true, true);
    QVERIFY(!m.ouvrirEmail);
    QVERIFY(!m.effectue);  // a plain event disables it
  }

  // The mail page: the text escaped before its line ends become <br>.
  void pageEmail() {
    // The text mixes a CR LF and a bare line feed; the checks below want one <br> for each, with
    // no stray carriage return between the parts.
    const QString page = ArbreSuivi::PageEmail(
        QStringLiteral("Réception E-mail de : \"Eve\" <eve@x.fr>") + kCrLf +
        QStringLiteral("Sujet : <script>alert(1)</script> & co") + QStringLiteral("\nfin"));
    QVERIFY(
        page.startsWith(QStringLiteral("<html><head><meta charset=\"utf-8\"></head><font "
                                       "face=arial color=grey>")));
    QVERIFY(page.endsWith(QStringLiteral("</font></html>")));
    QVERIFY(!page.contains(QStringLiteral("<script>")));
    QVERIFY(page.contains(QStringLiteral("&lt;eve@x.fr&gt;<br>Sujet : &lt;script&gt;")));
    QVERIFY(page.contains(QStringLiteral("&amp; co<br>fin")));
  }

  // The collective event's text shortened for a registration.
  void texteCollectif_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    // The opening "vous avez écrit" line is dropped and the next one kept, with the line feed left
    // from its CR LF. inscription() finds that same line feed in the stored text.
    QTest::newRow("saisie rapide")
        << QStringLiteral("Le 16/03/2026 vous avez écrit :\r\nRéunion du club mardi\r\nsalle B")
        << QStringLiteral("\nRéunion du club mardi");
    // A first line of 24 characters says enough and stands alone, while "(Réunion)", 9 characters,
    // is too short and keeps the rest of the text with it.
    QTest::newRow("première ligne longue") << QStringLiteral("Formation Excel niveau 2\r\nsalle B")
                                           << QStringLiteral("Formation Excel niveau 2");
    QTest::newRow("première ligne courte gardée entière")
        << QStringLiteral("(Réunion)\r\nClub des DRH")
        << QStringLiteral("(Réunion)\r\nClub des DRH");
    QTest::newRow("une seule ligne") << QStringLiteral("Colloque") << QStringLiteral("Colloque");
  }
  void texteCollectif() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(SaisieRapide::TexteCollectifCourt(texte), attendu);
  }

  // 20000 less 6000 leaves 14000, and a further 200 are kept free, hence 13800.
  void largeurCoteACote() { QCOMPARE(SaisieRapide::LargeurCoteACote(20000, 6000), 13800); }

  // The base gives the last rows only; the walk over them equals the walk over all of them.
  void lecture_data() { Support::moteurs_data(); }
  void lecture() {
    QVERIFY2(ouvrir(), m_base->erreur());
    // 30 events, two of them on the same instant (ordered by number), and one of another company.
    const QDateTime debut(QDate(2021, 3, 1), QTime(9, 0));
    // Index i holds the number of "Note i", counted from 0 here, unlike serie().
    QList<qint64> nums;
    for (int i = 0; i < 30; ++i)
      nums << inserer(5, debut.addDays(i < 29 ? i : 28), QStringLiteral("Note %1").arg(i));
    // This is the newest row of all, so a read that forgot the company would end with it instead
    // of nums.at(29).
    inserer(6, debut.addDays(40), QStringLiteral("Autre société"));
    for (bool ante : {false, true}) {
      ArbreSuivi::Entrees e = entrees(ante);
      e.numSoc = 5;
      bool ok = false;
      const QList<ArbreSuivi::Evenement> lus = ArbreSuivi::Lire(e, &ok);
      QVERIFY(ok);
      // 30 rows less the 22 read start at index 8. Rows come oldest first in both display orders;
      // the last two share 29 March 9:00 and are told apart by their number.
      QCOMPARE(lus.size(), ArbreSuivi::MaxLusSansTout);
      QCOMPARE(lus.first().num, nums.at(8));
      QCOMPARE(lus.last().num, nums.at(29));
      QCOMPARE(lus.at(lus.size() - 2).num, nums.at(28));
      e.toutEvenement = true;
      const QList<ArbreSuivi::Evenement> tous = ArbreSuivi::Lire(e, &ok);
      QCOMPARE(tous.size(), 30);
      QCOMPARE(tous.at(8).num, nums.at(8));
      e.toutEvenement = false;
      // Without a list, Construire reads the base itself; the second call gets the whole journal.
      // Both must give the same tree.
      const ArbreSuivi::Resultat partiel = ArbreSuivi::Construire(e);
      const ArbreSuivi::Resultat complet = ArbreSuivi::Construire(e, tous);
      QCOMPARE(clesDe(partiel, Genre::Evenement), clesDe(complet, Genre::Evenement));
      QCOMPARE(partiel.lus, complet.lus);
      QCOMPARE(partiel.toutAfficherVisible, complet.toutAfficherVisible);
      // Oldest first the walk shows 21 events, one fewer than were read, so the tree begins at
      // index 9, on 10 March. Newest first it shows all 22, and the first event is node 1, behind
      // the end node.
      QCOMPARE(clesDe(partiel, Genre::Evenement).size(), ante ? 22 : 21);
      QCOMPARE(partiel.noeuds.at(ante ? 1 : 0).texte.left(16),
               ante ? QStringLiteral("29/03/2021 09:00") : QStringLiteral("10/03/2021 09:00"));
    }
  }

  // The search text is bound as a pattern: wildcards and quotes taken as typed, case ignored
  // (accented capitals too).
  void recherche_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("trouves");
    // The base also holds "Remise de 50 € accordée", which a % acting as a wildcard would find.
    // "code axb" and "note importante" play the same part for the underscore and the star.
    Support::lignesMoteurs("pourcent", QStringLiteral("50%"),
                           QStringList{QStringLiteral("Remise de 50% accordée")});
    Support::lignesMoteurs("souligné", QStringLiteral("a_b"),
                           QStringList{QStringLiteral("code a_b")});
    Support::lignesMoteurs("apostrophe", QStringLiteral("l'appel"),
                           QStringList{QStringLiteral("Suite à l'appel de Zoé")});
    // Case is ignored but accents count: "ÉCOLE" finds "Visite de l'école" and not "Visite de
    // l'ecole".
    Support::lignesMoteurs("majuscules accentuées", QStringLiteral("ÉCOLE"),
                           QStringList{QStringLiteral("Visite de l'école")});
    Support::lignesMoteurs("étoile littérale", QStringLiteral("*"),
                           QStringList{QStringLiteral("note * importante")});
  }
  void recherche() {
    QFETCH(QString, texte);
    QFETCH(QStringList, trouves);
    QVERIFY2(ouvrir(), m_base->erreur());
    const QDateTime d(QDate(2021, 3, 1), QTime(9, 0));
    int i = 0;
    for (const char *t : {"Remise de 50% accordée", "Remise de 50 € accordée", "code a_b",
                          "code axb", "Suite à l'appel de Zoé", "Visite de l'école",
                          "Visite de l'ecole", "note * importante", "note importante"})
      inserer(5, d.addDays(i++), QString::fromUtf8(t));
    // Show-all is on, so the limit on rows read plays no part in what the search finds.
    ArbreSuivi::Entrees e = entrees(false, true);
    e.numSoc = 5;
    e.recherche = texte;
    const ArbreSuivi::Resultat r = ArbreSuivi::Construire(e);
    QVERIFY(r.lecture);
    // These one-line texts have no type in parentheses, so each event found gives one line node
    // carrying its whole text.
    QStringList lignes;
    for (const ArbreSuivi::Noeud &n : r.noeuds)
      if (n.genre == Genre::Ligne) lignes << n.texte;
    QCOMPARE(lignes, trouves);
  }

  // A statement that cannot run gives the end node alone.
  void echec_data() { Support::moteurs_data(); }
  void echec() {
    QVERIFY2(ouvrir(), m_base->erreur());
    inserer(5, QDateTime(QDate(2021, 3, 1), QTime(9, 0)), QStringLiteral("Note"));
    // Dropping the table after a successful insert makes the read itself fail, on an open
    // connection. `lecture` then tells this apart from a search that found nothing.
    QVERIFY(Sql::executer(QStringLiteral("DROP TABLE Evenements")).isActive());
    ArbreSuivi::Entrees e = entrees();
    e.numSoc = 5;
    const ArbreSuivi::Resultat r = ArbreSuivi::Construire(e);
    QVERIFY(!r.lecture);
    QCOMPARE(r.noeuds.size(), 1);
    QCOMPARE(r.noeuds.at(0).cle, QStringLiteral("Vide"));
  }

  // A registration: the participant line, the company's event on the day, right 2, a vanished
  // event, and both rows or neither.
  void inscription_data() { Support::moteurs_data(); }
  void inscription() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 soc = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")},
                                     {QStringLiteral("NomContact"), QString()}});
    const qint64 zoe = Sql::inserer(QStringLiteral("Contacts"),
                                    {{QStringLiteral("NumSoc"), soc},
                                     {QStringLiteral("Nom"), QStringLiteral("Durand")},
                                     {QStringLiteral("Prenom"), QStringLiteral("Zoé")}});
    const QString texteE = QStringLiteral("Le 16/03/2026 vous avez écrit :") + kCrLf +
                           QStringLiteral("Réunion du club jeudi 19") + kCrLf +
                           QStringLiteral("salle B");
    // The event belongs to company 0, not to the participant's, so it does not count among the
    // rows of inscriptions().
    const qint64 collectif = inserer(0, QDateTime(QDate(2026, 3, 19), QTime(18, 0)), texteE,
                                     QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    // Reads the text again from the base each time, so the checks see what was really stored.
    const auto detailDe = [](qint64 n) {
      return Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {n})
          .toString();
    };
    const auto inscriptions = [soc] {
      return Sql::lignes(QStringLiteral("SELECT * FROM Evenements WHERE NumSoc = ?"), {soc});
    };
    // Records the messages shown during the calls; vider() empties it before a step so that an old
    // message cannot pass for a new one.
    Systeme::RepondeurEnregistreur messages;

    // Without right 2: told, nothing written.
    principale().Droits = QStringLiteral("1;1;0;1");
    QCOMPARE(SaisieRapide::InscrireCollectif(zoe, collectif, soc, QStringLiteral("Azur")),
             SaisieRapide::Inscription::SansDroit);
    QCOMPARE(messages.dernier(),
             QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action"));
    QCOMPARE(detailDe(collectif), texteE);
    QVERIFY(inscriptions().isEmpty());
    principale().Droits.clear();

    // A second write that fails leaves the first undone.
    const QString declencheur =
        m_base->estMariaDB()
            ? QStringLiteral(
                  "CREATE TRIGGER refus BEFORE INSERT ON Evenements FOR EACH ROW BEGIN "
                  "IF NEW.Detail LIKE 'Inscription de%' THEN SIGNAL SQLSTATE '45000' "
                  "SET MESSAGE_TEXT = 'refus'; END IF; END")
            : QStringLiteral(
                  "CREATE TRIGGER refus BEFORE INSERT ON Evenements WHEN NEW.Detail "
                  "LIKE 'Inscription de%' BEGIN SELECT RAISE(ABORT, 'refus'); END");
    QVERIFY(Sql::executer(declencheur).isActive());
    messages.vider();
    QCOMPARE(SaisieRapide::InscrireCollectif(zoe, collectif, soc, QStringLiteral("Azur")),
             SaisieRapide::Inscription::Echec);
    QCOMPARE(messages.dernier(), QStringLiteral("Cette inscription n'a pas pu être enregistrée"));
    QCOMPARE(detailDe(collectif), texteE);
    QVERIFY(inscriptions().isEmpty());
    // Without this the successful registration below would be refused too.
    QVERIFY(Sql::executer(QStringLiteral("DROP TRIGGER refus")).isActive());

    // The registration.
    messages.vider();
    QCOMPARE(SaisieRapide::InscrireCollectif(zoe, collectif, soc, QStringLiteral("Azur")),
             SaisieRapide::Inscription::Faite);
    QVERIFY(messages.textes().isEmpty());
    QCOMPARE(detailDe(collectif),
             texteE + kCrLf + QStringLiteral("Participant : Zoé DURAND - Azur"));
    // The new row takes the day of the collective event but not its 18:00, the fixed clock's
    // instant as its entry date, and the current user.
    const QList<QVariantMap> l = inscriptions();
    QCOMPARE(l.size(), 1);
    QCOMPARE(l.at(0).value(QStringLiteral("Detail")).toString(),
             QStringLiteral("Inscription de Zoé DURAND à :") + kCrLf +
                 QStringLiteral("\nRéunion du club jeudi 19"));
    QCOMPARE(Sql::lireDateHeure(l.at(0).value(QStringLiteral("DateEvenement"))),
             QDateTime(QDate(2026, 3, 19), QTime(0, 0)));
    QCOMPARE(Sql::lireDateHeure(l.at(0).value(QStringLiteral("DateCreationEvt"))),
             Support::instantDeReference());
    QCOMPARE(l.at(0).value(QStringLiteral("Utilisateur")).toString(), QStringLiteral("paul"));

    // An unknown contact writes nothing; a vanished event is told and the menu reloaded.
    QCOMPARE(SaisieRapide::InscrireCollectif(zoe + 1000, collectif, soc, QStringLiteral("Azur")),
             SaisieRapide::Inscription::SansContact);
    QCOMPARE(inscriptions().size(), 1);
    // The menu's state is filled with the vanished number first, so that its absence afterwards
    // shows that the list was rebuilt.
    principale().Collectifs = QStringLiteral(" %1").arg(collectif + 1000);
    principale().MenuEvenementCollectif = {QStringLiteral("19/03 - Réunion")};
    QCOMPARE(SaisieRapide::InscrireCollectif(zoe, collectif + 1000, soc, QStringLiteral("Azur")),
             SaisieRapide::Inscription::EvenementSupprime);
    QCOMPARE(messages.dernier(), QStringLiteral("Cet évènement a été supprimé"));
    QVERIFY(!principale().Collectifs.contains(QString::number(collectif + 1000)));
    QCOMPARE(inscriptions().size(), 1);
  }
};

// Supplies main(). The class with Q_OBJECT lives in this .cpp, so its generated moc code has to be
// included below, after the class is complete.
QTEST_MAIN(TstArbreSuivi)
#include "tst_arbresuivi.moc"
