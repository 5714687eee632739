// The writers of the shared records with two workstations on one base, on both engines: a
// change made by the other station meanwhile is kept or told, never overwritten; a record the
// other station deleted refuses every save and every new row that would name it; the values
// compared as the engine gives them back; the question and the user's choice; the CV word
// index kept by the candidate writer.
#include <QSqlQuery>
#include <QtTest>

#include "common/message.h"
#include "data/base.h"
#include "data/conflit.h"
#include "data/ecriture.h"
#include "data/sql.h"
#include "support/data/autreposte.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "support/proxylent.h"
#include "ui/boiteconflit.h"

using Fiches::Issue;

// The data tables below carry these two enums as columns. QTest keeps each cell by its meta-type,
// which addColumn and QFETCH look up, and the macro has to stand at global scope, outside the
// anonymous namespace.
Q_DECLARE_METATYPE(Fiches::Issue)
Q_DECLARE_METATYPE(Fiches::Choix)

namespace {

// Writes a company whose starting values the expected rows count on: Ville is Paris wherever a
// save was refused, and Email starts empty so that a row can fill it. Returns the new Num; a
// refused insert gives -1, hence the num > 0 checks in callers.
qint64 societe(const QString &nom = QStringLiteral("Azur")) {
  return Fiches::Societes()
      .inserer({{QStringLiteral("RaisonSociale"), nom},
                {QStringLiteral("Telephone"), QStringLiteral("01 40 00 00 01")},
                {QStringLiteral("Ville"), QStringLiteral("Paris")},
                {QStringLiteral("Email"), QString()},
                {QStringLiteral("CA"), 1500.5},
                {QStringLiteral("DateCreation"), QDate(2020, 5, 4)}})
      .num;
}

// Reads the whole row on the connection in use, so the same call inside b.faire reads as the other
// station. The table name is joined to the SQL text as it is: pass only fixed names, while the key
// goes through a bound parameter.
QVariantMap lire(const QString &table, qint64 num) {
  return Sql::ligne(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE Num = ?"),
                    {num});
}

// Counts the whole table with no filter. That works as a check that nothing was left behind
// because each test that counts starts on a base of its own.
int compter(const QString &table) {
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

}  // namespace

// Tests that need a base build their locals in one order: the environment, the base, then the
// other station made from that base. C++ destroys them in reverse, so the station goes before the
// base it was made from. Each _data slot gives the rows of the slot named without that suffix.
class TstEcriture : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls this after each row, even when a QVERIFY left the test early. The handlers bound
  // by the CV tests capture local lists by reference, so one left bound would write into a
  // destroyed list at the next candidate save.
  void cleanup() {
    Fiches::IndexerCV.Delier();
    Fiches::RetirerCVIndex.Delier();
  }

  // A reads the company, B saves its own change, then A saves from what it read.
  void deuxPostes_data() {
    // lignesMoteurs fills this first column itself, so the values passed in each row below start
    // at the second column, parB.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QVariantMap>("parB");
    QTest::addColumn<QVariantMap>("parA");
    QTest::addColumn<Issue>("issue");
    QTest::addColumn<QStringList>("conflits");
    QTest::addColumn<QVariantMap>("apres");  // columns of the row afterwards
    // Lets a row be written with plain literals. Keys are read as Latin-1, which suits column
    // names; a value given as a literal becomes a QString inside its QVariant.
    const auto m = [](std::initializer_list<std::pair<const char *, QVariant>> l) {
      QVariantMap r;
      for (const auto &[k, v] : l) r.insert(QString::fromLatin1(k), v);
      return r;
    };
    // Each station touched a column the other left alone, so both changes must stand: the phone
    // from B and the city from A.
    Support::lignesMoteurs("champs différents", m({{"Telephone", "02 99 00 00 02"}}),
                           m({{"Ville", "Lyon"}}), Issue::Ecrit, QStringList(),
                           m({{"Telephone", "02 99 00 00 02"}, {"Ville", "Lyon"}}));
    // B renames the company before A saves. The row is found by Num and not by its name, so A's
    // e-mail still lands, and the name and phone A read earlier are not written back over B's.
    Support::lignesMoteurs("renommage puis enregistrement",
                           m({{"RaisonSociale", "Azur Conseil"}, {"Telephone", "02 99 00 00 02"}}),
                           m({{"Email", "contact@azur.fr"}}), Issue::Ecrit, QStringList(),
                           m({{"RaisonSociale", "Azur Conseil"},
                              {"Telephone", "02 99 00 00 02"},
                              {"Email", "contact@azur.fr"}}));
    // One conflicting column refuses the whole save. A's Ville met no rival change, yet it stays
    // Paris because a save is never half written.
    Support::lignesMoteurs("même champ", m({{"Telephone", "02 99 00 00 02"}}),
                           m({{"Telephone", "03 88 00 00 03"}, {"Ville", "Lyon"}}), Issue::Conflit,
                           QStringList{QStringLiteral("Telephone")},
                           m({{"Telephone", "02 99 00 00 02"}, {"Ville", "Paris"}}));
    // Both stations went from 01 40 00 00 01 to 03 88 00 00 03. The base no longer holds what A
    // read, but it holds what A wants, so there is nothing to ask and the save counts as written.
    Support::lignesMoteurs("même valeur des deux côtés", m({{"Telephone", "03 88 00 00 03"}}),
                           m({{"Telephone", "03 88 00 00 03"}}), Issue::Ecrit, QStringList(),
                           m({{"Telephone", "03 88 00 00 03"}}));
    // Every column in conflict is told, not just the first. The test compares the list in order,
    // here CA then DateCreation, which is also the key order of a QVariantMap.
    Support::lignesMoteurs("nombre et date", m({{"CA", 2000}, {"DateCreation", QDate(2021, 1, 2)}}),
                           m({{"CA", 1750.25}, {"DateCreation", QDate(2022, 3, 4)}}),
                           Issue::Conflit,
                           QStringList{QStringLiteral("CA"), QStringLiteral("DateCreation")},
                           m({{"CA", 2000}, {"DateCreation", QDate(2021, 1, 2)}}));
  }
  void deuxPostes() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QVariantMap, parB);
    QFETCH(QVariantMap, parA);
    QFETCH(Issue, issue);
    QFETCH(QStringList, conflits);
    QFETCH(QVariantMap, apres);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::AutrePoste b(base);
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 num = societe();
    QVERIFY(num > 0);
    // Both stations read before either one writes; this is what makes A's copy out of date when
    // its turn comes.
    const QVariantMap lueParA = lire(QStringLiteral("Societes"), num);
    const QVariantMap lueParB = b.faire([&] { return lire(QStringLiteral("Societes"), num); });
    QCOMPARE(lueParB, lueParA);
    // B must save first, and successfully, or A would meet no change at all. Depuis joins each new
    // value to the value that was read, which lets modifier tell a change made meanwhile from an
    // untouched column.
    const Fiches::Resultat rb =
        b.faire([&] { return Fiches::Societes().modifier(num, Fiches::Depuis(lueParB, parB)); });
    QCOMPARE(rb.issue, Issue::Ecrit);

    const Fiches::Resultat ra = Fiches::Societes().modifier(num, Fiches::Depuis(lueParA, parA));
    QCOMPARE(ra.issue, issue);
    QStringList colonnes;
    // A divergence carries three values: what A read (depart), what A wanted (votre) and what B
    // stored (autre). They are compared with MemeValeur because an engine may give a number or a
    // date back in another form. When the save was written the loop has nothing to go through and
    // the list must be empty.
    for (const Fiches::Divergence &d : ra.conflits) {
      colonnes << d.colonne;
      QVERIFY(Fiches::MemeValeur(QStringLiteral("Societes"), d.colonne, d.depart,
                                 lueParA.value(d.colonne)));
      QVERIFY(Fiches::MemeValeur(QStringLiteral("Societes"), d.colonne, d.votre,
                                 parA.value(d.colonne)));
      QVERIFY(Fiches::MemeValeur(QStringLiteral("Societes"), d.colonne, d.autre,
                                 parB.value(d.colonne)));
    }
    QCOMPARE(colonnes, conflits);
    // The row as both stations now read it, and as the writer handed it back.
    const QVariantMap ligne = lire(QStringLiteral("Societes"), num);
    // Checks both the stored row and the row carried by the result. The second holds on a conflict
    // too: in the same-field case ra.ligne must show B's phone and Paris, not the values A tried
    // to save.
    for (auto it = apres.cbegin(); it != apres.cend(); ++it) {
      QVERIFY2(Fiches::MemeValeur(QStringLiteral("Societes"), it.key(), ligne.value(it.key()),
                                  it.value()),
               qPrintable(it.key() + QStringLiteral(" = ") + ligne.value(it.key()).toString()));
      QVERIFY2(Fiches::MemeValeur(QStringLiteral("Societes"), it.key(), ra.ligne.value(it.key()),
                                  it.value()),
               qPrintable(it.key()));
    }
    // Nothing else moved.
    QVERIFY(Fiches::MemeValeur(QStringLiteral("Societes"), QStringLiteral("Num"),
                               ligne.value(QStringLiteral("Num")), num));
    // A save must change the existing row, so the table still holds the single company made at the
    // start.
    QCOMPARE(compter(QStringLiteral("Societes")), 1);
  }

  // The user's answer to the question, then the save tried again.
  void choix_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    // The answer given to the box as a number: 1, 2 and 3 are its three choices, and 0 stands for
    // a box closed without choosing.
    QTest::addColumn<int>("reponse");
    QTest::addColumn<Fiches::Choix>("choix");
    QTest::addColumn<QString>("telephone");  // afterwards
    QTest::addColumn<QString>("ville");
    // Keeping one's own values overwrites the phone B stored, 02 becoming 03, but only after the
    // user has been shown it.
    Support::lignesMoteurs("garder les miennes", 1, Fiches::Choix::GarderLesMiennes,
                           QStringLiteral("03"), QStringLiteral("Lyon"));
    // Taking the other station's values gives up only the columns in conflict: the phone stays 02,
    // while A's Ville, which nobody else changed, is still saved as Lyon.
    Support::lignesMoteurs("prendre les siennes", 2, Fiches::Choix::PrendreLesSiennes,
                           QStringLiteral("02"), QStringLiteral("Lyon"));
    // Reopening drops all of A's changes, including the Ville that met no conflict.
    Support::lignesMoteurs("rouvrir", 3, Fiches::Choix::Rouvrir, QStringLiteral("02"),
                           QStringLiteral("Paris"));
    // Closing the box must do no more than reopening does: without a choice, nothing is written.
    Support::lignesMoteurs("boîte fermée", 0, Fiches::Choix::Aucun, QStringLiteral("02"),
                           QStringLiteral("Paris"));
  }
  void choix() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(int, reponse);
    QFETCH(Fiches::Choix, choix);
    QFETCH(QString, telephone);
    QFETCH(QString, ville);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::AutrePoste b(base);
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 num = societe();
    const QVariantMap lue = lire(QStringLiteral("Societes"), num);
    // ecrire takes bare values with no value read beside them, so it has nothing to compare. It
    // serves here to put B's change in place quickly.
    QVERIFY(b.faire([&] {
               return Fiches::Societes().ecrire(
                   num, {{QStringLiteral("Telephone"), QStringLiteral("02")}});
             }).ecrit());

    // Kept in a variable because Appliquer adjusts these changes to the user's choice before the
    // same object is saved a second time.
    Fiches::Changements ch =
        Fiches::Depuis(lue, {{QStringLiteral("Telephone"), QStringLiteral("03")},
                             {QStringLiteral("Ville"), QStringLiteral("Lyon")}});
    // Stands in for the user and has to exist, with its answer queued, before Demander runs. It
    // also records the boxes shown, which the checks below count and read.
    Systeme::RepondeurEnregistreur repondeur;
    repondeur.repondre({reponse});
    Fiches::Resultat r = Fiches::Societes().modifier(num, ch);
    QCOMPARE(r.issue, Issue::Conflit);
    // The callback turns a column name into the label the user knows. Only Telephone is in
    // conflict here, so the empty label for other columns does not show in the expected text.
    const Fiches::Choix c = BoiteConflit::Demander(r.conflits, [](const QString &col) {
      return col == QLatin1String("Telephone") ? QStringLiteral("Téléphone") : QString();
    });
    QCOMPARE(c, choix);
    QCOMPARE(repondeur.nombre(), 1);
    // The whole text is compared, line ends included. It names the phone with both values and says
    // nothing of Ville, which A changed too but which met no conflict.
    QCOMPARE(repondeur.dernier(),
             QStringLiteral("Cette fiche a été modifiée par un autre poste pendant que vous la "
                            "modifiiez :\r\n- Téléphone : vous avez saisi « 03 », l'autre poste a "
                            "enregistré « 02 »\r\n\r\nGarder vos valeurs, prendre celles de "
                            "l'autre poste, ou rouvrir la fiche telle qu'elle est enregistrée ?"));
    // Appliquer says whether a save is still wanted. For the first two choices it settles the
    // conflict inside ch, so the second modifier passes although the base still holds 02 where A
    // had read another number. For reopening or a closed box it returns false and the row stays as
    // B left it.
    if (Fiches::Appliquer(c, r.conflits, ch)) {
      r = Fiches::Societes().modifier(num, ch);
      QCOMPARE(r.issue, Issue::Ecrit);
    }
    const QVariantMap l = lire(QStringLiteral("Societes"), num);
    QCOMPARE(l.value(QStringLiteral("Telephone")).toString(), telephone);
    QCOMPARE(l.value(QStringLiteral("Ville")).toString(), ville);
  }

  // The save loop asks the window's question, without a box: the callback gets the conflicts
  // and its choice settles them; an empty question writes nothing.
  void enregistrerAvecQuestion_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("question");
    QTest::addColumn<Fiches::Choix>("reponse");
    // This differs from the answer given: once the save went through the window is told Aucun,
    // since it has nothing left to do. Only Rouvrir is passed on, because the window has to load
    // the record again.
    QTest::addColumn<Fiches::Choix>("choix");  // the choice the window is told
    QTest::addColumn<QString>("telephone");    // afterwards
    QTest::addColumn<QString>("ville");
    Support::lignesMoteurs("garder les miennes", true, Fiches::Choix::GarderLesMiennes,
                           Fiches::Choix::Aucun, QStringLiteral("03"), QStringLiteral("Lyon"));
    Support::lignesMoteurs("prendre les siennes", true, Fiches::Choix::PrendreLesSiennes,
                           Fiches::Choix::Aucun, QStringLiteral("02"), QStringLiteral("Lyon"));
    Support::lignesMoteurs("rouvrir", true, Fiches::Choix::Rouvrir, Fiches::Choix::Rouvrir,
                           QStringLiteral("02"), QStringLiteral("Paris"));
    // With no callback to ask, a conflict ends the save: B's phone stays, and A's Ville is not
    // written either.
    Support::lignesMoteurs("sans question", false, Fiches::Choix::Aucun, Fiches::Choix::Aucun,
                           QStringLiteral("02"), QStringLiteral("Paris"));
  }
  void enregistrerAvecQuestion() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, question);
    QFETCH(Fiches::Choix, reponse);
    QFETCH(Fiches::Choix, choix);
    QFETCH(QString, telephone);
    QFETCH(QString, ville);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::AutrePoste b(base);
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 num = societe();
    const QVariantMap lue = lire(QStringLiteral("Societes"), num);
    QVERIFY(b.faire([&] {
               return Fiches::Societes().ecrire(
                   num, {{QStringLiteral("Telephone"), QStringLiteral("02")}});
             }).ecrit());
    // Present only to prove a negative: had the save loop opened a message box of its own, this
    // would have counted it.
    Systeme::RepondeurEnregistreur boites;
    Fiches::Changements ch =
        Fiches::Depuis(lue, {{QStringLiteral("Telephone"), QStringLiteral("03")},
                             {QStringLiteral("Ville"), QStringLiteral("Lyon")}});
    QStringList demandes;
    // Left empty unless the row wants a question; an empty callback is itself a case under test.
    Fiches::QuestionConflit q;
    if (question)
      q = [&](const QList<Fiches::Divergence> &conflits) {
        // Notes the columns at each call. The later check for exactly one Telephone thus also
        // proves that the question was asked once, and that the retry after the answer met no
        // second conflict.
        for (const Fiches::Divergence &d : conflits) demandes << d.colonne;
        return reponse;
      };
    // Starts on a value that no row expects, so the comparison below fails if the function leaves
    // it untouched.
    Fiches::Choix vu = Fiches::Choix::GarderLesMiennes;
    const Fiches::Resultat r = Fiches::EnregistrerAvecQuestion(Fiches::Societes(), num, ch, &vu, q);
    // Ville ends as Lyon in just the rows where A's save went through, so the expected city also
    // tells whether the result must be a written one.
    QCOMPARE(r.ecrit(), ville == QLatin1String("Lyon"));
    QCOMPARE(vu, choix);
    QCOMPARE(demandes, question ? QStringList{QStringLiteral("Telephone")} : QStringList());
    QCOMPARE(boites.nombre(), 0);
    const QVariantMap l = lire(QStringLiteral("Societes"), num);
    QCOMPARE(l.value(QStringLiteral("Telephone")).toString(), telephone);
    QCOMPARE(l.value(QStringLiteral("Ville")).toString(), ville);
  }

  // B deletes the record under A's open window: A's save is refused with its kind's words.
  void supprimeParAutre_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("message");
    // Each kind has its own sentence, with the article and the agreement of its noun: "Cette
    // société a été supprimée" but "Ce contact a été supprimé".
    Support::lignesMoteurs(
        "société", QStringLiteral("Societes"), QStringLiteral("Ville"),
        QStringLiteral("Cette société a été supprimée par un autre utilisateur"));
    Support::lignesMoteurs("contact", QStringLiteral("Contacts"), QStringLiteral("Nom"),
                           QStringLiteral("Ce contact a été supprimé par un autre utilisateur"));
    Support::lignesMoteurs("évènement", QStringLiteral("Evenements"), QStringLiteral("Detail"),
                           QStringLiteral("Cet évènement a été supprimé par un autre utilisateur"));
    Support::lignesMoteurs("candidat", QStringLiteral("CV"), QStringLiteral("Nom"),
                           QStringLiteral("Ce candidat a été supprimé par un autre utilisateur"));
    Support::lignesMoteurs("offre", QStringLiteral("AO"), QStringLiteral("Fonction"),
                           QStringLiteral("Cette offre a été supprimée par un autre utilisateur"));
  }
  void supprimeParAutre() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, table);
    QFETCH(QString, colonne);
    QFETCH(QString, message);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::AutrePoste b(base);
    QVERIFY2(b.ouvert(), b.erreur());
    // Picks the writer from the table name, so one test body serves the five kinds. The pointer is
    // checked before use.
    const Fiches::Ecrivain *e = Fiches::Pour(table);
    QVERIFY(e);
    const qint64 num = e->inserer({{colonne, QStringLiteral("avant")}}).num;
    QVERIFY(num > 0);
    const QVariantMap lue = lire(table, num);
    // The same writer object serves both stations: run inside b.faire it deletes as B, and outside
    // it saves as A.
    QVERIFY(b.faire([&] { return e->supprimer(num); }).ecrit());

    const Fiches::Resultat r =
        e->modifier(num, Fiches::Depuis(lue, {{colonne, QStringLiteral("après")}}));
    QCOMPARE(r.issue, Issue::Supprime);
    // The caller's own failure text is passed in, yet the sentence about the deletion must win
    // over it. The next check gives an empty text and expects the same sentence.
    QCOMPARE(r.message(QStringLiteral("échec")), message);
    QCOMPARE(e->ecrire(num, {{colonne, QStringLiteral("après")}}).message(QString()), message);
    // Deleting a record that is already gone is reported as Supprime and not as a success, so a
    // window can tell the user someone else did it.
    QCOMPARE(e->supprimer(num).issue, Issue::Supprime);
    // A save that finds no row must not bring the record back by inserting it.
    QCOMPARE(compter(table), 0);
  }

  // A row that would name a record another station deleted is never written.
  void pasDOrphelin_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("table");
    // The parent is known by the column that names it: NumSoc points to a company, NumContact to a
    // contact. The expected sentence is the parent's, not that of the row being written.
    QTest::addColumn<QString>("parent");  // the key column, naming the deleted record
    QTest::addColumn<QString>("message");
    const QString soc = QStringLiteral("Cette société a été supprimée par un autre utilisateur");
    Support::lignesMoteurs("évènement d'une société", QStringLiteral("Evenements"),
                           QStringLiteral("NumSoc"), soc);
    Support::lignesMoteurs("contact d'une société", QStringLiteral("Contacts"),
                           QStringLiteral("NumSoc"), soc);
    Support::lignesMoteurs("offre d'une société", QStringLiteral("AO"), QStringLiteral("NumSoc"),
                           soc);
    Support::lignesMoteurs("candidat d'un contact", QStringLiteral("CV"),
                           QStringLiteral("NumContact"),
                           QStringLiteral("Ce contact a été supprimé par un autre utilisateur"));
  }
  void pasDOrphelin() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, table);
    QFETCH(QString, parent);
    QFETCH(QString, message);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::AutrePoste b(base);
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 soc = societe();
    // The contact is made under the company in every row, though only the candidate case deletes
    // it; the other cases delete the company.
    const qint64 contact = Fiches::Contacts()
                               .inserer({{QStringLiteral("NumSoc"), soc},
                                         {QStringLiteral("Nom"), QStringLiteral("DURAND")}})
                               .num;
    QVERIFY(soc > 0 && contact > 0);
    const bool parContact = parent == QLatin1String("NumContact");
    const qint64 cible = parContact ? contact : soc;
    QVERIFY(b.faire([&] {
               return (parContact ? Fiches::Contacts() : Fiches::Societes()).supprimer(cible);
             }).ecrit());
    // Counted after the deletion rather than assumed to be zero, because the setup itself wrote a
    // contact and Contacts is one of the tables tested.
    const int avant = compter(table);

    const Fiches::Ecrivain *e = Fiches::Pour(table);
    const Fiches::Resultat r = e->inserer({{parent, cible}});
    QCOMPARE(r.issue, Issue::Supprime);
    QCOMPARE(r.message(QString()), message);
    // A single insert that was refused gives -1 as its number, so a caller cannot mistake it for a
    // new row.
    QCOMPARE(r.num, qint64(-1));
    QCOMPARE(compter(table), avant);
    // A batch with one such row leaves nothing behind.
    QList<qint64> nums;
    // The first row of the batch has a good parent and would pass alone. The refusal of the second
    // must take it back, and the list of numbers must stay empty so that no caller uses a row that
    // does not exist.
    const qint64 autre = societe(QStringLiteral("Bleu"));
    QCOMPARE(e->insererLot({{{QStringLiteral("NumSoc"), autre}}, {{parent, cible}}}, &nums).issue,
             Issue::Supprime);
    QVERIFY(nums.isEmpty());
    QCOMPARE(compter(table), avant);
    // Moving a row onto the deleted record is refused too.
    if (table != QLatin1String("Contacts") || parContact) return;
    // Reached only by the case of a contact under a company, where soc is the deleted one. The
    // contact starts under Bleu, and the refused move must leave it there.
    const qint64 c2 = Fiches::Contacts().inserer({{QStringLiteral("NumSoc"), autre}}).num;
    QCOMPARE(Fiches::Contacts().ecrire(c2, {{QStringLiteral("NumSoc"), soc}}).issue,
             Issue::Supprime);
    QCOMPARE(lire(QStringLiteral("Contacts"), c2).value(QStringLiteral("NumSoc")).toLongLong(),
             autre);
  }

  // A transaction holds its lock from its start: what it read stays true until it writes.
  // Another station's write meanwhile waits (here a short while) and is refused, instead of
  // slipping in between the read and the write.
  void verrou_data() { Support::moteurs_data(); }
  void verrou() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Support::AutrePoste b(base);
    QVERIFY2(b.ouvert(), b.erreur());
    QSqlQuery attente(b.connexion());
    // B cannot get the lock while A's transaction is open, and A waits here for B's answer, so B's
    // wait can only end by running out. It is cut to 1 second on MariaDB and 200 milliseconds on
    // SQLite, on B's connection alone.
    QVERIFY(attente.exec(base.estMariaDB()
                             ? QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1")
                             : QStringLiteral("PRAGMA busy_timeout = 200")));
    const qint64 num = societe();
    {
      Sql::Transaction tx;
      QVERIFY(tx.active());
      // verrouiller reads the row and holds it, so Paris stays true for A until the commit even
      // though B tries to write Lyon in between.
      QCOMPARE(Fiches::Societes().verrouiller(num).ligne.value(QStringLiteral("Ville")).toString(),
               QStringLiteral("Paris"));
      const Fiches::Resultat rb = b.faire([&] {
        return Fiches::Societes().ecrire(num, {{QStringLiteral("Ville"), QStringLiteral("Lyon")}});
      });
      // Running out of time is a plain failure, neither a conflict nor a deletion, and the
      // engine's error text must come with it.
      QCOMPARE(rb.issue, Issue::Echec);
      QVERIFY(!rb.erreur.text().isEmpty());
      QVERIFY(Fiches::Societes()
                  .ecrire(num, {{QStringLiteral("Ville"), QStringLiteral("Nice")}})
                  .ecrit());
      // The commit comes inside the block: the checks after it need the lock released, both to
      // read the final value and to let B write at last.
      QVERIFY(tx.valider());
    }
    // Nice proves that B's refused Lyon was not merely delayed and applied after A's commit.
    QCOMPARE(lire(QStringLiteral("Societes"), num).value(QStringLiteral("Ville")).toString(),
             QStringLiteral("Nice"));
    // Once the lock is gone, the other station writes.
    QVERIFY(b.faire([&] {
               return Fiches::Societes().ecrire(
                   num, {{QStringLiteral("Ville"), QStringLiteral("Lyon")}});
             }).ecrit());
  }

  // A refused write inside a caller's transaction leaves it usable; a batch fails whole.
  void dansUneTransaction_data() { Support::moteurs_data(); }
  // Two promises are checked here: a refusal costs the caller nothing but the refused row, and a
  // batch is written whole or not at all.
  void dansUneTransaction() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 soc = societe();
    {
      Sql::Transaction tx;
      QVERIFY(tx.active());
      // soc + 100 never existed. A parent that cannot be found gets the same answer as one that
      // was deleted.
      QCOMPARE(Fiches::Evenements().inserer({{QStringLiteral("NumSoc"), soc + 100}}).issue,
               Issue::Supprime);
      // This insert, the commit and the count of 1 below show that the refusal did not spoil the
      // open transaction.
      QVERIFY(Fiches::Evenements().inserer({{QStringLiteral("NumSoc"), soc}}).ecrit());
      QVERIFY(tx.valider());
    }
    QCOMPARE(compter(QStringLiteral("Evenements")), 1);
    QList<qint64> nums;
    // The first two rows are good and the third names a column the table does not have. That is an
    // error from the engine, hence Echec and not Supprime, and rows A and B must not remain.
    const Fiches::Resultat r = Fiches::Contacts().insererLot(
        {{{QStringLiteral("NumSoc"), soc}, {QStringLiteral("Nom"), QStringLiteral("A")}},
         {{QStringLiteral("NumSoc"), soc}, {QStringLiteral("Nom"), QStringLiteral("B")}},
         {{QStringLiteral("NumSoc"), soc}, {QStringLiteral("Inconnue"), 1}}},
        &nums);
    QCOMPARE(r.issue, Issue::Echec);
    QCOMPARE(compter(QStringLiteral("Contacts")), 0);
    // The second row names no company at all, which is allowed: only a parent that is named has to
    // exist.
    QVERIFY(Fiches::Contacts()
                .insererLot({{{QStringLiteral("NumSoc"), soc},
                              {QStringLiteral("Nom"), QStringLiteral("A")}},
                             {{QStringLiteral("Nom"), QStringLiteral("B")}}},
                            &nums)
                .ecrit());
    // The list was already handed to the failed batch, so a size of exactly 2 shows it holds this
    // batch's numbers only. They follow the order of the rows given: position 1 is the contact
    // called B.
    QCOMPARE(nums.size(), 2);
    QVERIFY(nums.at(1) > nums.at(0));
    QCOMPARE(lire(QStringLiteral("Contacts"), nums.at(1)).value(QStringLiteral("Nom")).toString(),
             QStringLiteral("B"));
  }

  // A batch's parents are read a few hundred a statement: several statements' worth of
  // companies with one deleted among the last ones refuses the whole batch with its sentence.
  void parentsDUnLot_data() { Support::moteurs_data(); }
  void parentsDUnLot() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QList<QVariantMap> societes;
    // 1,100 is more than one statement's share of parents, so the company deleted at index 1050 is
    // looked up by a later statement than the first.
    for (int i = 0; i < 1100; ++i)
      societes << QVariantMap{{QStringLiteral("RaisonSociale"), QStringLiteral("S%1").arg(i)}};
    QList<qint64> nums;
    QVERIFY(Fiches::Societes().insererLot(societes, &nums).ecrit());
    QCOMPARE(nums.size(), 1100);
    QVERIFY(Fiches::Societes().supprimer(nums.at(1050)).ecrit());
    QList<QVariantMap> contacts;
    // Gives 2,200 contacts, the two for company i sitting at 2i and 2i + 1. Naming each company
    // twice checks that repeated parents do not upset the search for missing ones.
    for (const qint64 n : std::as_const(nums))  // each company twice
      contacts << QVariantMap{{QStringLiteral("NumSoc"), n}}
               << QVariantMap{{QStringLiteral("NumSoc"), n}};
    QList<qint64> numsContacts;
    const Fiches::Resultat refuse = Fiches::Contacts().insererLot(contacts, &numsContacts);
    QCOMPARE(refuse.issue, Issue::Supprime);
    // For a refused batch the number is that of the missing parent, so the caller can tell which
    // one it was, unlike the -1 of a single insert.
    QCOMPARE(refuse.num, nums.at(1050));
    QCOMPARE(refuse.message(QString()),
             QStringLiteral("Cette société a été supprimée par un autre utilisateur"));
    QVERIFY(numsContacts.isEmpty());
    QCOMPARE(compter(QStringLiteral("Contacts")), 0);
    // The contacts of the deleted company are at 2 x 1050 = 2100 and at 2101. The higher index
    // goes first, since removing 2100 would shift the other one down. This leaves 2,198 rows.
    contacts.removeAt(2101);
    contacts.removeAt(2100);
    QVERIFY(Fiches::Contacts().insererLot(contacts, &numsContacts).ecrit());
    QCOMPARE(compter(QStringLiteral("Contacts")), 2198);
  }

  // On a server, the statements of a batch: its parents read a thousand at a time, none read
  // again when the caller's transaction wrote them or holds them (Fiches::Retenues).
  void instructionsDUnLot() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    QList<QVariantMap> societes;
    for (int i = 0; i < 1500; ++i)
      societes << QVariantMap{{QStringLiteral("RaisonSociale"), QStringLiteral("S%1").arg(i)}};
    QList<qint64> anciennes, nouvelles;
    QVERIFY(Fiches::Societes().insererLot(societes, &anciennes).ecrit());
    // The proxy sits between this program and the server, with no delay added, and counts the
    // statements that pass. The companies above were written on the direct connection and are not
    // in its count.
    const Support::ServeurMariaDB serveur = Support::serveurMariaDB();
    Support::ProxyLent proxy(serveur.hote, serveur.port, 0);
    QVERIFY2(proxy.ecoute(), qPrintable(proxy.erreur()));
    QVERIFY(
        Support::ouvrirBaseDesignee(base.designation(), QStringLiteral("relais"), 0, proxy.port())
            .isOpen());
    // From here on the writers work through the proxy. The results are therefore kept in variables
    // and checked only after the switch back: a QVERIFY failing earlier would leave the test with
    // this connection still in use.
    Fonctionnel::UtiliserConnexion(QStringLiteral("relais"));
    const auto contactsDe = [](const QList<qint64> &nums) {
      QList<QVariantMap> l;
      for (const qint64 n : nums) l << QVariantMap{{QStringLiteral("NumSoc"), n}};
      return l;
    };
    // Alone: its 1,500 companies read in two statements, the contacts written in one.
    proxy.remettreAZero();
    // The null pointer says that the caller does not want the new numbers.
    const bool seul = Fiches::Contacts().insererLot(contactsDe(anciennes), nullptr).ecrit();
    const Support::ComptesProxy cSeul = proxy.comptes();
    // In a caller's transaction: the companies it wrote and those it read locked, not again.
    proxy.remettreAZero();
    bool dedans = false;
    {
      Sql::Transaction tx;
      // Reads the first 100 companies, indexes 0 to 99, with a shared lock that the server keeps
      // until the transaction ends. The lock is what makes the next step true: no other station
      // can delete these rows meanwhile.
      QSqlQuery lues = Sql::executer(
          QStringLiteral("SELECT Num FROM Societes WHERE Num <= ? LOCK IN SHARE MODE"),
          {anciennes.at(99)});
      QList<qint64> retenues;
      while (lues.next()) retenues << lues.value(0).toLongLong();
      // Tells the writers that these companies are already held, so a batch need not read them
      // again. Declare only rows that the current transaction really locked.
      Fiches::Retenues(QStringLiteral("Societes"), retenues);
      // The 500 contacts have parents of both sorts: 400 companies written just above in this
      // transaction and 100 declared as held. The chain stops at the first failure, and a single
      // flag carries the outcome past the block.
      dedans = Fiches::Societes().insererLot(societes.mid(0, 400), &nouvelles).ecrit() &&
               Fiches::Contacts()
                   .insererLot(contactsDe(nouvelles + anciennes.mid(0, 100)), nullptr)
                   .ecrit() &&
               tx.valider();
    }
    const Support::ComptesProxy cDedans = proxy.comptes();
    // Held no longer once that transaction ended: a company deleted since is seen again.
    const bool supprimee = Fiches::Societes().supprimer(nouvelles.value(0)).ecrit();
    // This company was known as good during the transaction just ended. If that knowledge outlived
    // it, the contact would be accepted under a company that is gone. value(0) is used because the
    // list may be empty when the step before failed.
    const Issue apres =
        Fiches::Contacts().insererLot(contactsDe({nouvelles.value(0)}), nullptr).issue;
    // The usual connection comes back first, so that the relay is out of use when it is removed;
    // Qt warns when a connection is removed while queries still use it.
    Fonctionnel::UtiliserConnexion(base.nomConnexion());
    QSqlDatabase::removeDatabase(QStringLiteral("relais"));
    QVERIFY(seul);
    QVERIFY(dedans);
    // 1,500 contacts from the batch alone and 500 from the one inside the transaction; the last
    // one was refused.
    QCOMPARE(compter(QStringLiteral("Contacts")), 2000);
    // BEGIN, two reads of the companies, one INSERT, COMMIT (and the connection's first look at
    // the server's settings), where each contact's company was once read by itself; the gate
    // may read the acting user's row once more (at most once a second).
    QVERIFY2(cSeul.instructions <= 9, qPrintable(QString::number(cSeul.instructions)));
    // BEGIN, the caller's read, the companies' INSERT, the contacts' INSERT, COMMIT (and that
    // row).
    QVERIFY2(cDedans.instructions <= 7, qPrintable(QString::number(cDedans.instructions)));
    QVERIFY(supprimee);
    QCOMPARE(apres, Issue::Supprime);
  }

  // A row its own transaction held, wrote or read, then deleted is no parent any more: a child
  // written after the deletion, in the same transaction, is refused (one by one, by condition).
  void supprimeeDansLaTransaction_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("parCondition");
    // Tells how the transaction came to know the company: true when it wrote the row itself, false
    // when the row was there before and was declared through Retenues.
    QTest::addColumn<bool>("ecriteDedans");
    Support::lignesMoteurs("lue, supprimée", false, false);
    Support::lignesMoteurs("lue, supprimée par condition", true, false);
    Support::lignesMoteurs("écrite, supprimée", false, true);
    Support::lignesMoteurs("écrite, supprimée par condition", true, true);
  }
  void supprimeeDansLaTransaction() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, parCondition);
    QFETCH(bool, ecriteDedans);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    // A second company that is never deleted. It shows that forgetting one parent does not make
    // the writers refuse the others.
    const qint64 gardee = societe(QStringLiteral("Gardée"));
    qint64 soc = ecriteDedans ? 0 : societe();
    Issue apres = Issue::Ecrit;
    {
      Sql::Transaction tx;
      QVERIFY(tx.active());
      if (ecriteDedans)
        soc = societe();
      else
        Fiches::Retenues(QStringLiteral("Societes"), {soc, gardee});
      QVERIFY(soc > 0);
      // Accepted while the company is still there, which proves that the later refusal comes from
      // the deletion and from nothing else.
      QVERIFY(Fiches::Contacts().inserer({{QStringLiteral("NumSoc"), soc}}).ecrit());
      // Takes the first child away so that the final count of contacts can be 0; a contact found
      // at the end could then only be the one that had to be refused.
      QVERIFY(Fiches::Contacts().supprimerTous(Filtre(QStringLiteral("NumSoc = ?"), {soc})) == 1);
      // Deleting by condition gives the writer a filter and no number, yet the company must stop
      // counting as a held parent just as when it is deleted by its Num.
      if (parCondition)
        QCOMPARE(Fiches::Societes().supprimerTous(Filtre(QStringLiteral("Num = ?"), {soc})), 1);
      else
        QVERIFY(Fiches::Societes().supprimer(soc).ecrit());
      // Only kept here and checked after the commit. The variable starts as Ecrit, so it cannot
      // pass by accident.
      apres = Fiches::Contacts().inserer({{QStringLiteral("NumSoc"), soc}}).issue;
      // The rows still there stay good parents.
      QVERIFY(Fiches::Evenements().inserer({{QStringLiteral("NumSoc"), gardee}}).ecrit());
      QVERIFY(tx.valider());
    }
    QCOMPARE(apres, Issue::Supprime);
    QCOMPARE(compter(QStringLiteral("Contacts")), 0);
    QCOMPARE(compter(QStringLiteral("Evenements")), 1);
  }

  // A writer on another connection writes there, and keeps no word index of the base in use;
  // made on the shared handle's own connection it is the usual writer.
  void surUneConnexion_data() { Support::moteurs_data(); }
  // The handler bound here serves as the witness: it must stay silent for a writer tied to another
  // connection and speak for one tied to the shared connection.
  void surUneConnexion() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Support::AutrePoste b(base);
    QVERIFY2(b.ouvert(), b.erreur());
    QStringList indexes;
    Fiches::IndexerCV.Lier(
        [&](qint64 n, const QString &, const QString &) { indexes << QString::number(n); });
    const Fiches::Ecrivain autre = Fiches::Candidats().sur(b.connexion());
    // Carries a CV text on purpose, since a text is what would make the usual candidate writer
    // call the index.
    const Fiches::Resultat r =
        autre.inserer({{QStringLiteral("Nom"), QStringLiteral("MARTIN")},
                       {QStringLiteral("ContenuCV"), QStringLiteral("soudeur")}});
    QVERIFY(r.ecrit());
    QVERIFY(indexes.isEmpty());
    // Read back through B's own connection, to show that the row went where the writer was sent.
    QSqlQuery q(b.connexion());
    QVERIFY(q.prepare(QStringLiteral("SELECT Nom FROM CV WHERE Num = ?")));
    q.addBindValue(r.num);
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("MARTIN"));
    // Ends the SELECT before the inserts that follow: on SQLite, a statement left open can keep a
    // read lock that stands in the way of a writer.
    q.finish();
    // Its parents are checked on that connection too.
    QCOMPARE(autre.inserer({{QStringLiteral("NumSoc"), 999}}).issue, Issue::Supprime);
    // The same call to sur, given the shared handle, must give back a writer that does feed the
    // index. The list then holds this one number and not MARTIN's.
    const qint64 n = Fiches::Candidats()
                         .sur(Fonctionnel::OuvrirBase())
                         .inserer({{QStringLiteral("ContenuCV"), QStringLiteral("TIG")}})
                         .num;
    QCOMPARE(indexes, QStringList{QString::number(n)});
  }

  // Values compared as the column holds them, whatever form each engine hands back.
  void memeValeur_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<bool>("meme");
    const QString s = QStringLiteral("Societes");
    // For text, NULL and empty are one value, so an empty field in a window is no change against a
    // NULL column.
    QTest::newRow("texte NULL et vide")
        << s << "Ville" << QVariant(QMetaType(QMetaType::QString)) << QVariant(QString()) << true;
    QTest::newRow("texte vide et valeur")
        << s << "Ville" << QVariant(QString()) << QVariant(QStringLiteral("Paris")) << false;
    QTest::newRow("casse") << s << "Ville" << QVariant(QStringLiteral("paris"))
                           << QVariant(QStringLiteral("Paris")) << false;
    // The longer text is compared as the column would store it: cut to the column's width,
    // 75001000012345 equals 75001000012. Otherwise a long entry would look changed again after
    // each save.
    QTest::newRow("texte coupé à la colonne") << s << "CP" << QVariant(QStringLiteral("75001000012345"))
                                              << QVariant(QStringLiteral("75001000012")) << true;
    // A date may come back as text with a midnight time; it is still the same day.
    QTest::newRow("date et texte stocké")
        << s << "DateCreation" << QVariant(QDate(2026, 3, 16))
        << QVariant(QStringLiteral("2026-03-16 00:00:00")) << true;
    // The 450 milliseconds are dropped before comparing, so 09:05:07.450 equals 09:05:07.
    QTest::newRow("date à la seconde")
        << s << "DateClient" << QVariant(QDateTime(QDate(2026, 3, 16), QTime(9, 5, 7, 450)))
        << QVariant(QDateTime(QDate(2026, 3, 16), QTime(9, 5, 7))) << true;
    QTest::newRow("autre jour") << s << "DateClient" << QVariant(QDate(2026, 3, 16))
                                << QVariant(QDate(2026, 3, 17)) << false;
    QTest::newRow("date NULL") << s << "DateClient" << QVariant() << QVariant(QDate(2026, 3, 16))
                               << false;
    // Compared as numbers and not as text, so 12.5 and 12.50 are equal.
    QTest::newRow("nombre et texte")
        << s << "CA" << QVariant(12.5) << QVariant(QStringLiteral("12.50")) << true;
    // An amount that is not known differs from an amount of zero, unlike the key in the next row,
    // where NULL and 0 both mean that no record is named.
    QTest::newRow("nombre NULL et zéro") << s << "CA" << QVariant() << QVariant(0) << false;
    QTest::newRow("clé NULL et zéro")
        << QStringLiteral("Contacts") << "NumSoc" << QVariant() << QVariant(0) << true;
    QTest::newRow("clé texte") << QStringLiteral("Contacts") << "NumSoc"
                               << QVariant(QStringLiteral("12")) << QVariant(qint64(12)) << true;
  }
  void memeValeur() {
    QFETCH(QString, table);
    QFETCH(QString, colonne);
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(bool, meme);
    // Tried both ways round, because the answer must not depend on which side came from the base
    // and which from the window.
    QCOMPARE(Fiches::MemeValeur(table, colonne, a, b), meme);
    QCOMPARE(Fiches::MemeValeur(table, colonne, b, a), meme);
  }

  // Only the fields a window changed are written, each from the value read.
  void difference() {
    // Ville is a true NULL here, while the window shows it as an empty text in avant. That gap is
    // what this test is about.
    const QVariantMap lue{{QStringLiteral("Telephone"), QStringLiteral("01")},
                          {QStringLiteral("CA"), 1500.5},
                          {QStringLiteral("Ville"), QVariant()}};
    // What the window showed turned into values: the number as typed back from its text.
    const QVariantMap avant{{QStringLiteral("Telephone"), QStringLiteral("01")},
                            {QStringLiteral("CA"), 1500.5},
                            {QStringLiteral("Ville"), QString()}};
    const QVariantMap apres{{QStringLiteral("Telephone"), QStringLiteral("01")},
                            {QStringLiteral("CA"), 1500.5},
                            {QStringLiteral("Ville"), QStringLiteral("Lyon")}};
    // avant against apres decides which columns changed, and lue gives their starting value.
    // Telephone and CA are the same in both, so they are left out.
    const Fiches::Changements ch =
        Fiches::Difference(QStringLiteral("Societes"), lue, avant, apres);
    QCOMPARE(ch.keys(), QStringList{QStringLiteral("Ville")});
    // The starting value must be the NULL that was read and not the empty text the window showed:
    // it is the base's value that a later save compares.
    QVERIFY(!ch.value(QStringLiteral("Ville")).depart.isValid());
    QCOMPARE(ch.value(QStringLiteral("Ville")).valeur.toString(), QStringLiteral("Lyon"));
  }

  // The candidate writer keeps the word index: a CV text written or deleted reaches it.
  void indexCV_data() { Support::moteurs_data(); }
  void indexCV() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QStringList appels;
    // Writes each call as number, new text and former text, to compare the whole sequence at the
    // end. The two texts go through a single arg call, so a percent sign in the first could not be
    // taken for a place to fill.
    Fiches::IndexerCV.Lier([&](qint64 n, const QString &contenu, const QString &ancien) {
      appels << QStringLiteral("%1|%2|%3").arg(n).arg(contenu, ancien);
    });
    Fiches::RetirerCVIndex.Lier([&](const QString &liste) {
      appels << QStringLiteral("retirer ") + liste;
      return true;
    });
    const qint64 num = Fiches::Candidats()
                           .inserer({{QStringLiteral("Nom"), QStringLiteral("MARTIN")},
                                     {QStringLiteral("ContenuCV"), QStringLiteral("soudeur TIG")}})
                           .num;
    QVERIFY(num > 0);
    const QVariantMap lue = lire(QStringLiteral("CV"), num);
    // Changes the first name only. The expected list has no entry for it: a save that leaves the
    // CV text alone must not cause the word index to be rebuilt.
    QVERIFY(
        Fiches::Candidats()
            .modifier(num, Fiches::Depuis(lue, {{QStringLiteral("Prenom"), QStringLiteral("Léa")}}))
            .ecrit());
    // Starts again from the row read before the first name was saved. This is no conflict, since
    // only the columns being changed are compared with what was read.
    QVERIFY(Fiches::Candidats()
                .modifier(num, Fiches::Depuis(lue, {{QStringLiteral("ContenuCV"),
                                                     QStringLiteral("soudeur TIG MIG")}}))
                .ecrit());
    QVERIFY(Fiches::Candidats().supprimer(num).ecrit());
    const QString n = QString::number(num);
    // Four writes give three calls, in this order. On insertion the former text is empty, on the
    // change it is the text being replaced, and the deletion sends the number alone, as text.
    QCOMPARE(appels, QStringList({n + QStringLiteral("|soudeur TIG|"),
                                  n + QStringLiteral("|soudeur TIG MIG|soudeur TIG"),
                                  QStringLiteral("retirer ") + n}));
  }
};

// Builds the application object and runs the slots. The class is declared in this source file, so
// its moc output has to be included at the end, after the class.
QTEST_MAIN(TstEcriture)
#include "tst_ecriture.moc"
