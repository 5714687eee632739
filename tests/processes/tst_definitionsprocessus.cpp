// Process definitions: the task list's text as every reader splits it, the editor's rules
// apart from its window, and the rows of Processus on both engines (a long task list kept
// whole, a description with an apostrophe found again, an old server column widened).
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "bancprocessus.h"
#include "data/base.h"
#include "data/categories.h"
#include "data/processus.h"
#include "processes/definitionsprocessus.h"
#include "processes/saisieprocessus.h"
#include "support/data/instantane.h"
#include "support/data/restreint.h"

using namespace ModProcessus;

// Qt Test runs the private slots in turn, and a slot whose name ends in _data feeds rows to the
// slot it is named after. The first tests work on text and structures alone: slots go through
// LireTache and EcrireTaches, editor input through VerifierSaisie, DefinitionDe and SaisieDe. The
// later ones build a BancProcessus, check that its base opened, then save and read real rows. They
// share no fields, but the bench writes to the global principale(), so a test that changes the
// user or his rights does so after building its own bench.
class TstDefinitionsProcessus : public QObject {
  Q_OBJECT

 private slots:
  // --- the task list's text -------------------------------------------------------------

  void ecriture() {
    // Slot 0 only: ten free slots follow, eleven "|" in all.
    const QString s = EcrireTaches({LireTache(QStringLiteral("0;4;Relance;"))});
    // One given slot is padded with ten free ones. A free slot is written ";-1;;|", with empty
    // days and the task -1, and the "|" closes a slot instead of separating two.
    QCOMPARE(s, QStringLiteral("0;4;Relance;|") + QStringLiteral(";-1;;|").repeated(10));
    QCOMPARE(s.count(QLatin1Char('|')), 11);
    // The text ends with "|", yet reading gives 11 slots, not 12: nothing is made of the emptiness
    // after the last bar.
    QCOMPARE(LireTaches(s).size(), 11);
    // A free slot must read as -1, because 0 is itself a task number, as ChoixTache(0) shows
    // further down.
    QCOMPARE(LireTaches(s).at(1).tache(), -1);
  }

  void lecture_data() {
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("jours");
    QTest::addColumn<int>("tache");
    QTest::addColumn<QString>("param1");
    QTest::addColumn<QString>("param2");
    QTest::addColumn<bool>("quatre");
    QTest::newRow("ordinaire") << "10;5;Clients;" << 10 << 5 << "Clients"
                               << "" << true;
    // Leading digits are enough: "3 jours" counts as 3, while "trois" in the next row has none and
    // falls back to 0.
    QTest::newRow("jours en mots") << "3 jours;2;Paul;voir" << 3 << 2 << "Paul"
                                   << "voir" << true;
    QTest::newRow("jours sans chiffre") << "trois;4;A;" << 0 << 4 << "A"
                                        << "" << true;
    QTest::newRow("libre") << ";-1;;" << 0 << -1 << ""
                           << "" << true;
    QTest::newRow("J+ sans tâche") << "5;-1;;" << 5 << -1 << ""
                                   << "" << true;
    // A ";" typed inside a parameter shifts what follows: "0;4;A;B;C" gives A and B, and C is
    // lost. The flag stays true, so it means at least four fields, not exactly four.
    QTest::newRow("point-virgule décale") << "0;4;A;B;C" << 0 << 4 << "A"
                                          << "B" << true;
    // With three fields the second parameter reads as empty, and only the flag tells this apart
    // from a slot that ends in ";".
    QTest::newRow("trois champs") << "0;3;Rappel" << 0 << 3 << "Rappel"
                                  << "" << false;
  }
  void lecture() {
    QFETCH(QString, piece);
    const Tache t = LireTache(piece);
    QTEST(t.jours(), "jours");
    QTEST(t.tache(), "tache");
    QTEST(t.param1, "param1");
    QTEST(t.param2, "param2");
    QTEST(t.quatreChamps, "quatre");
  }

  void pieces() {
    // A "|" typed in a parameter splits its slot: still eleven slots at most are read.
    const QString s = QStringLiteral("0;4;A|B;|") + QStringLiteral(";-1;;|").repeated(10);
    // The typed bar makes "0;4;A" and "B;" out of one slot, so with the ten free ones there are 12
    // pieces. The limit of 11 drops the last free slot.
    QCOMPARE(PiecesTaches(s).size(), 11);
    QCOMPARE(PiecesTaches(s).at(1), QStringLiteral("B;"));
    // Empty text gives no piece at all, not one empty piece, so a caller cannot count on a first
    // slot.
    QCOMPARE(PiecesTaches(QString()).size(), 0);
    // Three filled slots and eight free ones: the largest of 0, 7 and 30 is kept, and the free
    // slots' empty days don't disturb it.
    QCOMPARE(JoursMaximum(QStringLiteral("0;4;R;|7;2;P;|30;5;C;|") +
                          QStringLiteral(";-1;;|").repeated(8)),
             30);
    // The maximum does not go below 0, even when the sole slot holds -3.
    QCOMPARE(JoursMaximum(QStringLiteral("-3;4;R;|")), 0);
  }

  void ligneAlerte() {
    QCOMPARE(LigneAlerte(LireTache(QStringLiteral("7;2;Claire;Appeler"))),
             QStringLiteral("J+7, Création d'un rappel à l'utilisateur > Claire Appeler"));
    // The day part is shown as it was stored, "3 jours", not as the number 3 that jours() reads
    // from it. An empty second parameter leaves no trailing blank.
    QCOMPARE(LigneAlerte(LireTache(QStringLiteral("3 jours;5;Clients;"))),
             QStringLiteral("J+3 jours, Passage du contact dans la catégorie > Clients"));
    // Both blanks after the comma are expected: one follows the comma, the other stands before the
    // first parameter even when label and parameter are empty.
    QCOMPARE(LigneAlerte(LireTache(QStringLiteral("5;-1;;"))), QStringLiteral("J+5,  "));
  }

  // --- the editor's rules ---------------------------------------------------------------

  void saisie() {
    // The form holds labels and the definition holds numbers, so this goes from one to the other
    // and back to show what survives the trip.
    SaisieProcessus s;
    s.declencheur = LibelleDeclencheur(PassageCategorie);
    s.description = QStringLiteral("Relance d'un client");
    s.param = QStringLiteral("Clients");
    s.lignes[0] = {QStringLiteral("0"), LibelleTache(4), QStringLiteral("Relance"), QString()};
    s.lignes[1] = {QStringLiteral("7"), LibelleTache(2), QStringLiteral("Paul"),
                   QStringLiteral("Rappeler")};
    // A label typed that matches none is stored as task -1.
    s.lignes[2] = {QStringLiteral("9"), QStringLiteral("Envoyer un fax"), QString(), QString()};
    const Definition d = DefinitionDe(s);
    QCOMPARE(d.declencheur, 3);
    // The third slot keeps its 9 days although its task became -1. Three slots in use and eight
    // free ones make the eleven.
    QCOMPARE(d.subordonne, QStringLiteral("0;4;Relance;|7;2;Paul;Rappeler|9;-1;;|") +
                               QStringLiteral(";-1;;|").repeated(8));
    const SaisieProcessus r = SaisieDe(d);
    QCOMPARE(r.lignes.at(1), s.lignes.at(1));
    // The trip loses the unknown label: -1 has no label, so the form shows an empty task and
    // "Envoyer un fax" is gone.
    QCOMPARE(r.lignes.at(2).tache, QString());
    QCOMPARE(r.declencheur, s.declencheur);

    // A short stored list: the slots beyond it come back empty.
    Definition courte = d;
    // SaisieDe must supply the rows a short text lacks, since the form is indexed by row whatever
    // the stored length.
    courte.subordonne = QStringLiteral("0;4;Relance;|");
    QCOMPARE(SaisieDe(courte).lignes.at(1), LigneSaisie{});
  }

  // "manque" is the rank of the first field left blank, and the fields after it are blank too. The
  // expected answer therefore also fixes the order of the checks: trigger, description, days,
  // task.
  void verification_data() {
    QTest::addColumn<int>("manque");
    QTest::addColumn<int>("champ");
    QTest::addColumn<QString>("message");
    QTest::newRow("déclencheur") << 0 << int(ChampSaisie::Declencheur)
                                 << "Vous devez définir un déclencheur";
    QTest::newRow("description") << 1 << int(ChampSaisie::Description)
                                 << "Vous devez saisir une description";
    QTest::newRow("J+") << 2 << int(ChampSaisie::JPlus0)
                        << "Vous devez saisir le nombre de jours à partir duquel la tache "
                           "s'exécutera. Mettre '0' pour une exécution immédiate";
    QTest::newRow("tâche") << 3 << int(ChampSaisie::Tache0)
                           << "Vous devez saisir au moins une action subordonnée";
    QTest::newRow("complet") << 4 << int(ChampSaisie::Aucun) << "";
  }
  void verification() {
    QFETCH(int, manque);
    SaisieProcessus s;
    s.declencheur = LibelleDeclencheur(2);
    s.description = QStringLiteral("Appel");
    s.lignes[0] = {QStringLiteral("0"), LibelleTache(1), QString(), QString()};
    // The tests are cumulative: with 1, the trigger stays while description, days and task are
    // cleared, and the description must be the one reported. With 4 nothing is cleared and the
    // input passes.
    if (manque == 0) s.declencheur.clear();
    if (manque <= 1) s.description.clear();
    if (manque <= 2) s.lignes[0].jPlus.clear();
    if (manque <= 3) s.lignes[0].tache.clear();
    const Verification v = VerifierSaisie(s);
    QTEST(int(v.champ), "champ");
    QTEST(v.message, "message");
  }

  // What a process could not run on is refused with the slot named, not stored as nothing:
  // a trigger or a task typed that is none of the lists, a day offset that is no whole number.
  void valeursRefusees_data() {
    QTest::addColumn<QString>("declencheur");
    QTest::addColumn<QString>("jours");
    QTest::addColumn<QString>("tache");
    QTest::addColumn<int>("champ");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("message");
    const QString d = LibelleDeclencheur(2), t = LibelleTache(1);
    // An error outside the slots comes with row 0, so "ligne" has a meaning only when "champ"
    // names a slot's field.
    QTest::newRow("déclencheur inconnu")
        << QStringLiteral("Réception d'un fax") << QStringLiteral("2") << t
        << int(ChampSaisie::Declencheur) << 0
        << QStringLiteral(
               "Le déclencheur « Réception d'un fax » n'existe pas : choisissez-le dans "
               "la liste");
    QTest::newRow("jours en lettres")
        << d << QStringLiteral("deux") << t << int(ChampSaisie::JPlus) << 1
        << QStringLiteral(
               "La zone « J+ » doit contenir un nombre "
               "entier : « deux »");
    QTest::newRow("tâche inconnue")
        << d << QStringLiteral("2") << QStringLiteral("Danser") << int(ChampSaisie::Tache) << 1
        << QStringLiteral(
               "La tâche « Danser » n'existe pas : "
               "choisissez-la dans la liste");
    // Blanks around the number are tolerated: " 2 " passes where "deux" is refused.
    QTest::newRow("valeurs des listes")
        << d << QStringLiteral(" 2 ") << t << int(ChampSaisie::Aucun) << 0 << QString();
  }
  void valeursRefusees() {
    QFETCH(QString, declencheur);
    QFETCH(QString, jours);
    QFETCH(QString, tache);
    SaisieProcessus s;
    s.declencheur = declencheur;
    s.description = QStringLiteral("Relance");
    // Row 0 is valid so that the checks on the first slot pass and the refusal can only come from
    // the trigger or from row 1.
    s.lignes[0] = {QStringLiteral("0"), LibelleTache(1), QString(), QString()};
    s.lignes[1] = {jours, tache, QString(), QString()};
    const Verification v = VerifierSaisie(s);
    QTEST(int(v.champ), "champ");
    QTEST(v.ligne, "ligne");
    QTEST(v.message, "message");
  }

  // The task "Passage du contact dans la catégorie >" never names the trash: its name, in any
  // case, with blanks or characters one cannot see, is refused on the task's parameter with
  // the trash's sentence; another category is stored without those characters.
  void categorieCorbeille_data() {
    QTest::addColumn<QString>("categorie");
    QTest::addColumn<bool>("refusee");
    QTest::addColumn<QString>("stockee");
    QTest::newRow("nom lu avec blancs") << QStringLiteral(" corbeille ") << true << QString();
    QTest::newRow("nom stocké") << QStringLiteral("Corbeille Trash") << true << QString();
    // U+200B takes no room on screen, so this name looks just like the trash's. Trimming ordinary
    // blanks would not remove it.
    QTest::newRow("espace de largeur nulle")
        << QStringLiteral("Corbeille\u200B") << true << QString();
    QTest::newRow("autre catégorie invisible")
        << QStringLiteral("Prospects\u200B\u2060") << false << QStringLiteral("Prospects");
  }
  void categorieCorbeille() {
    QFETCH(QString, categorie);
    QFETCH(bool, refusee);
    QFETCH(QString, stockee);
    SaisieProcessus s;
    s.declencheur = LibelleDeclencheur(2);
    s.description = QStringLiteral("Relance");
    s.lignes[0] = {QStringLiteral("0"), LibelleTache(1), QString(), QString()};
    s.lignes[1] = {QStringLiteral("3"), LibelleTache(kTacheCategorie), categorie, QString()};
    const Verification v = VerifierSaisie(s);
    if (refusee) {
      QCOMPARE(int(v.champ), int(ChampSaisie::Param1));
      QCOMPARE(v.ligne, 1);
      // The sentence is compared with the one Categories gives for the same text, so both places
      // must go on refusing in the same words.
      QCOMPARE(v.message, Categories::RefusNomCategorie(categorie));
      // Guards the comparison above, which would also hold if both sentences were empty.
      QVERIFY(v.message.contains(QStringLiteral("corbeille")));
      return;
    }
    QCOMPARE(int(v.champ), int(ChampSaisie::Aucun));
    // The form still holds the invisible characters, and the name is checked once it has gone
    // through DefinitionDe and back. value(1) gives an empty task if the list is too short, so the
    // test fails instead of stopping on an index.
    QCOMPARE(LireTaches(DefinitionDe(s).subordonne).value(1).param1, stockee);
  }

  // Deleting a row moves the later ones up by one and adds an empty one at the end, so the list
  // keeps its eleven rows. Row 10 is filled to show that the shift reaches the end.
  void suppressionLigne() {
    QList<LigneSaisie> l(kNbTaches);
    l[0] = {QStringLiteral("0"), LibelleTache(4), QStringLiteral("A"), QString()};
    l[1] = {QStringLiteral("5"), LibelleTache(2), QStringLiteral("Paul"), QStringLiteral("x")};
    l[2] = {QStringLiteral("9"), LibelleTache(3), QString(), QStringLiteral("note")};
    l[10] = {QStringLiteral("40"), LibelleTache(5), QStringLiteral("C"), QString()};
    const LigneSaisie troisieme = l[2];
    SupprimerLigne(l, 1);
    QCOMPARE(l.at(1), troisieme);
    QCOMPARE(l.at(9).jPlus, QStringLiteral("40"));
    QCOMPARE(l.at(10), LigneSaisie{});
    // A row is open when the one before it is filled. After the deletion row 1 holds the old third
    // row, so row 2 is open. Row 2 is empty, so row 3 is closed although row 9 is filled. Row 0
    // has no row before it and is open.
    QVERIFY(LigneAutorisee(l, 2));
    QVERIFY(!LigneAutorisee(l, 3));
    QVERIFY(LigneAutorisee(l, 0));
  }

  // --- rows of Processus ----------------------------------------------------------------

  void enregistrement_data() { Support::moteurs_data(); }
  void enregistrement() {
    BancProcessus b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    // Eleven slots with long parameters: well beyond 255 characters, kept whole.
    QStringList taches;
    // A slot is "0;2;Paul;" (9 characters), six times "Rappeler " (54) and the bar, so 64. Ten of
    // these and the last one, whose number has two digits, make 705.
    for (int i = 0; i < kNbTaches; ++i)
      taches << QStringLiteral("%1;2;Paul;%2").arg(i).arg(QStringLiteral("Rappeler ").repeated(6));
    const QString description = QStringLiteral("Relance l'après-vente");
    const qint64 n = b.processus(description, PassageCategorie, QStringLiteral("Clients"), taches);
    QVERIFY(n > 0);
    const std::optional<Definition> d = LireDefinition(description);
    QVERIFY(d.has_value());
    QCOMPARE(d->num, n);
    QVERIFY(d->subordonne.size() > 600);
    QCOMPARE(LireTaches(d->subordonne).size(), kNbTaches);
    // The last slot is where a cut would show first. The expected text ends with a blank, so a
    // trimmed parameter would fail too.
    QCOMPARE(LireTaches(d->subordonne).at(10).param2, QStringLiteral("Rappeler ").repeated(6));
    // Stored as typed, found by its exact text only.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Description FROM Processus WHERE Num = ?"), {n})
                 .toString(),
             description);
    // A server collation that ignores case would find the row by its upper-case text, so the
    // lookup has to be exact on both engines.
    QVERIFY(!LireDefinition(description.toUpper()).has_value());

    // An update rewrites the same row.
    Definition e = *d;
    e.actif = false;
    e.param = QStringLiteral("Anciens clients");
    // The definition read back carries its row number, which makes this save an update. The count
    // of 1 below shows that no second row was added.
    QVERIFY(EnregistrerDefinition(e));
    QCOMPARE(e.num, n);
    QCOMPARE(NombreDefinitions(), 1);
    QCOMPARE(LireDefinition(n)->param, QStringLiteral("Anciens clients"));
    // The process still has this trigger but is inactive now, so it must not come up to be run.
    QVERIFY(DefinitionsActives(PassageCategorie).isEmpty());

    // B is saved before A so that the sorted list cannot come from the order of insertion.
    b.processus(QStringLiteral("B"), PassageCategorie, QString(), {QStringLiteral("0;1;;")});
    b.processus(QStringLiteral("A"), PassageCategorie, QString(), {QStringLiteral("0;1;;")});
    b.processus(QStringLiteral("Jamais"), -1, QString(), {QStringLiteral("0;1;;")});
    // The list of descriptions takes inactive processes and those with trigger -1 as well, unlike
    // DefinitionsActives. That one finds just A and B.
    QCOMPARE(ListerDescriptions(), QStringList({QStringLiteral("A"), QStringLiteral("B"),
                                                QStringLiteral("Jamais"), description}));
    QCOMPARE(DefinitionsActives(PassageCategorie).size(), 2);
    QVERIFY(SupprimerDefinition(n));
    QVERIFY(!LireDefinition(n).has_value());
  }

  // A process names the user its tasks act for: the last who saved it. A base made before that
  // column gets it at the first save; its rows saved before read with nobody.
  void auteur_data() { Support::moteurs_data(); }
  void auteur() {
    BancProcessus b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    {
      QSqlQuery q(Fonctionnel::OuvrirBase());
      // Dropping the column puts the fresh base back in the state of an old one. The row is then
      // inserted in plain SQL, because a save through EnregistrerDefinition would bring the column
      // back.
      QVERIFY2(q.exec(QStringLiteral("ALTER TABLE Processus DROP COLUMN Utilisateur")),
               qPrintable(q.lastError().text()));
      const Support::SemisDeTest semis;
      QVERIFY(q.exec(QStringLiteral("INSERT INTO Processus (Description, Actif, Declencheur) "
                                    "VALUES ('Ancien', 1, 3)")));
    }
    // Reading must cope with the missing column: the row is found and its user is empty. Nothing
    // has been saved through the module yet.
    QCOMPARE(LireDefinition(QStringLiteral("Ancien"))->utilisateur, QString());
    const qint64 n = b.processus(QStringLiteral("Relance"), PassageCategorie,
                                 QStringLiteral("Clients"), {QStringLiteral("0;5;PROSPECTS;")});
    QVERIFY(n > 0);
    QCOMPARE(LireDefinition(n)->utilisateur, QStringLiteral("Paul"));
    // Adding the column must not credit old rows to the user who happens to save first.
    QCOMPARE(LireDefinition(QStringLiteral("Ancien"))->utilisateur, QString());
    principale().Utilisateur = QStringLiteral("Léa");
    Definition d = *LireDefinition(n);
    d.param = QStringLiteral("Anciens clients");
    // The definition still carries "Paul" from the reading. The save replaces it with the current
    // user, both in the structure passed in and in the row.
    QVERIFY(EnregistrerDefinition(d));
    QCOMPARE(d.utilisateur, QStringLiteral("Léa"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Utilisateur FROM Processus WHERE Num = ?"), {n})
                 .toString(),
             QStringLiteral("Léa"));
  }

  // A server base made when the task list was a short text gets its column widened at the
  // first save, and nothing is cut.
  void colonneElargie() {
    // Only the server engine is used, so this test has no _data slot.
    BancProcessus b(Support::Moteur::MariaDB);
    QVERIFY2(b.ouvert(), b.erreur());
    QSqlQuery q(Fonctionnel::OuvrirBase());
    QVERIFY(q.exec(QStringLiteral("ALTER TABLE `Processus` MODIFY `Subordonne` VARCHAR(255)")));
    QStringList taches;
    // arg() fills both %1 of the text. Ten slots of 32 characters and one of 34 make 354, so at
    // 255 the cut would fall in the eighth slot and the last one, read below, would be lost.
    for (int i = 0; i < kNbTaches; ++i)
      taches << QStringLiteral("%1;4;Modèle de relance numéro %1;").arg(i);
    const qint64 n = b.processus(QStringLiteral("Long"), PassageCategorie, QString(), taches);
    QVERIFY(n > 0);
    QCOMPARE(LireTaches(LireDefinition(n)->subordonne).at(10).param1,
             QStringLiteral("Modèle de relance numéro 10"));
  }

  void choix_data() { Support::moteurs_data(); }
  void choix() {
    BancProcessus b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    b.societe(QStringLiteral("A"), {}, {}, QStringLiteral("Clients"));
    b.societe(QStringLiteral("B"), {}, {}, QStringLiteral("CANDIDATS"));
    b.societe(QStringLiteral("C"), {}, {}, QStringLiteral("Pistes"));
    b.societe(QStringLiteral("D"), {}, {}, QStringLiteral("Clients"));
    b.modele(QStringLiteral("Relance"), QStringLiteral("0"), {}, {});
    b.modele(QStringLiteral("Accueil"), QStringLiteral("0"), {}, {});
    b.modele(QStringLiteral("Lettre"), QStringLiteral("1"), {}, {});
    // "Clients" is borne by two companies and offered once. "CANDIDATS" is left out of the
    // categories offered.
    QCOMPARE(ChoixDeclencheur(PassageCategorie).choix,
             QStringList({QStringLiteral("Clients"), QStringLiteral("Pistes")}));
    // Only the templates stored with type "0" are offered here, in alphabetical order; the one of
    // type "1" goes to task 6 below.
    QCOMPARE(ChoixDeclencheur(EmissionEmailModele).choix,
             QStringList({QStringLiteral("Accueil"), QStringLiteral("Relance")}));
    QCOMPARE(ChoixDeclencheur(CreationElementFinancier).choix, ListeTypeDoc());
    // A trigger without parameter answers with a sentence to show instead of a list.
    QCOMPARE(ChoixDeclencheur(AppelIdentifie).message,
             QStringLiteral("Pas de paramètre pour ce type de déclencheur"));
    QVERIFY(ChoixDeclencheur(SaisieRapide).choix.isEmpty());
    QCOMPARE(ChoixTache(6), QStringList({QStringLiteral("Lettre")}));
    QCOMPARE(ChoixTache(2), principale().ListeUtilisateurs);
    QVERIFY(ChoixTache(3).isEmpty());
  }

  // The editor of a user restricted to his service (VENTES, rights 15 to 17) offers the
  // categories of the companies, the statuses of the candidates and the names of the users he
  // may see: none only another service's records or users bear.
  void choixRestreint_data() { Support::moteurs_data(); }
  void choixRestreint() {
    BancProcessus b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    {
      Support::SemisDeTest semis;
      Support::UtilisateurRestreint::SemerServices();
      // One company belongs to Jean, one to Marc and one to the service itself. The third shows
      // that a record owned by the service's name is visible too.
      for (const auto &[nom, categorie, proprietaire] :
           {std::tuple{"A", "Clients", "Jean"}, std::tuple{"B", "Partenaires Achats", "Marc"},
            std::tuple{"C", "Pistes", "VENTES"}}) {
        const qint64 n = b.societe(QString::fromUtf8(nom), {}, {}, QString::fromUtf8(categorie));
        // societe() takes no owner, so it is set afterwards on the row just created.
        Sql::modifier(QStringLiteral("Societes"),
                      {{QStringLiteral("Proprietaire"), QString::fromUtf8(proprietaire)}},
                      Filtre(QStringLiteral("Num = ?"), {n}));
      }
      for (const auto &[statut, utilisateur] :
           {std::pair{"Brouillon", "Jean"}, std::pair{"Vivier Achats", "Marc"}})
        Sql::inserer(QStringLiteral("CV"),
                     {{QStringLiteral("Nom"), QStringLiteral("X")},
                      {QStringLiteral("StatutCV"), QString::fromUtf8(statut)},
                      {QStringLiteral("Utilisateur"), QString::fromUtf8(utilisateur)}});
    }
    // The rows are seeded in the block above, before this object exists, so they are not written
    // as the restricted user. It lasts until the end of the test.
    const Support::UtilisateurRestreint jean;
    // Eighteen entries of "1", each closed by ";", so that positions 0 to 17 are filled and rights
    // 15 to 17 are among them.
    principale().Droits = QStringList(18, QStringLiteral("1")).join(u';') + u';';
    QCOMPARE(ChoixDeclencheur(PassageCategorie).choix,
             QStringList({QStringLiteral("Clients"), QStringLiteral("Pistes")}));
    // The task's list must be filtered like the trigger's: "Partenaires Achats" is borne only by
    // Marc's company and would reveal it.
    QCOMPARE(ChoixTache(5), QStringList({QStringLiteral("Clients"), QStringLiteral("Pistes")}));
    QCOMPARE(ChoixDeclencheur(PassageStatutCandidat).choix,
             QStringList{QStringLiteral("Brouillon")});
    // In the test above task 2 offered the whole ListeUtilisateurs; here the names are cut down to
    // those the user may see.
    QCOMPARE(ChoixTache(2), QStringList{QStringLiteral("Jean")});
    QCOMPARE(ChoixTache(0), QStringList{QStringLiteral("Jean")});
  }
};

// Supplies main() and runs the slots. The .moc file is included after it because a class with
// Q_OBJECT declared in a .cpp needs its generated code in the same unit.
QTEST_MAIN(TstDefinitionsProcessus)
#include "tst_definitionsprocessus.moc"
