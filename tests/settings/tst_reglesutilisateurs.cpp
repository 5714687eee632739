// The users page and the links page without a window, on both engines: the list and its
// caption, one user's details and rights, who may be edited, the deletion, the save of the
// edited user (rename everywhere, rights, service), and the links kept in Liens.
#include <QtTest>

#include "bancparametres.h"
#include "common/avis.h"
#include "common/message.h"
#include "data/droits.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "settings/reglesliens.h"
#include "settings/reglesparametres.h"
#include "settings/reglesutilisateurs.h"
#include "data/utilisateurs.h"
#include "support/data/instantane.h"

using namespace ReglesUtilisateurs;

namespace {

// The window's side of the rules: questions through the message box, then the rule's message
// shown, as the users page does.
Suppression supprimerFenetre(const Fiche &fiche) {
  // Supprimer asks its confirmation during the call, through the function it is given. Its closing
  // notice comes back in r.avis and is shown only after the rule has finished. A test's
  // RepondeurEnregistreur therefore records the question first, then the notice.
  const Systeme::AvisValeur<Suppression> r =
      ReglesUtilisateurs::Supprimer(fiche, Systeme::QuestionParMessage());
  Systeme::Afficher(r.avis);
  return r.valeur;
}
// ancienNom goes in and out: the caller passes the name the row was read with, and after a rename
// it holds the new one. When the name is refused it keeps its value, so a later save still
// compares with the name in the base.
FinFiche enregistrerFenetre(const Fiche &fiche, QString *ancienNom) {
  const Systeme::AvisValeur<FinFiche> r =
      ReglesUtilisateurs::Enregistrer(fiche, ancienNom, Systeme::QuestionParMessage());
  Systeme::Afficher(r.avis);
  return r.valeur;
}

// One digit per right and no separator, so a comparison checks the number of flags as well as
// their values, and a failure shows which position differs.
QString droitsDe(const QList<bool> &l) {
  QString t;
  for (bool b : l) t += b ? u'1' : u'0';
  return t;
}

// A placeholder cannot stand for a table or a column, so those two are put into the SQL text and
// must be literals of this file. The value is bound, which lets the rename test count a name
// holding quotes and an apostrophe.
qint64 compter(const QString &table, const QString &colonne, const QString &valeur) {
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, colonne),
                     {valeur})
      .toLongLong();
}

}  // namespace

class TstReglesUtilisateurs : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this after each data row, even one that stopped at a failed check, so what a test
  // leaves in principale() does not reach the next one.
  void cleanup() { principale().reinitialiser(); }

  void droitsAffiches_data() {
    QTest::addColumn<QString>("droits");
    QTest::addColumn<QString>("ticks");
    // No rights stored at all means the default: the first seventeen granted, the eighteenth not.
    QTest::newRow("vide") << "" << "111111111111111110";
    QTest::newRow("18") << "1;0;1;0;1;0;1;0;1;0;1;0;1;0;1;0;1;0;" << "101010101010101010";
    // The eighteenth flag is read and the nineteenth dropped: the list keeps its fixed length
    // whatever the text holds.
    QTest::newRow("19 drapeaux") << "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;1;1;" << "000000000000000001";
    // Once one flag is stored the default no longer applies: the sixteen missing flags read as
    // refused.
    QTest::newRow("courte") << "1;1;" << "110000000000000000";
    // A flag counts when its semicolon follows it, so the third 1 is ignored and two rights
    // remain.
    QTest::newRow("sans dernier ;") << "1;1;1" << "110000000000000000";
    // Just the exact text 1 grants a right; 2 and -1 are read as refused, not as true numbers.
    QTest::newRow("autre que 1") << "1;2;-1;" << "100000000000000000";
  }
  void droitsAffiches() {
    QFETCH(QString, droits);
    QFETCH(QString, ticks);
    QCOMPARE(droitsDe(DroitsAffiches(droits)), ticks);
    // Written back, each flag gets its closing semicolon, the last one included. Without it the
    // reading above would lose the eighteenth right.
    QCOMPARE(TexteDroits(DroitsAffiches(droits)).count(u';'), NbDroits);
  }

  // The three places a key can be in the settings text: absent, it is added at the end; present,
  // its line is replaced where it stands and the lines around it are kept.
  void mettreAJourCle_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("absente") << "WE=1\r\n" << "WE=1\r\nMonService=Ventes\r\n";
    QTest::newRow("présente") << "WE=1\r\nMonService=achats\r\nTVA=5\r\n"
                               << "WE=1\r\nMonService=VENTES\r\nTVA=5\r\n";
    // The text stops without a line end, as a stored value may: the key is still found, and the
    // line rewritten is closed with \r\n.
    QTest::newRow("dernière ligne") << "WE=1\r\nMonService=achats"
                                     << "WE=1\r\nMonService=VENTES\r\n";
  }
  void mettreAJourCle() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    // The last argument is true in all three rows, yet the value is put in capitals only when it
    // replaces one: a key just added keeps the case typed.
    QCOMPARE(MettreAJourCle(texte, QStringLiteral("MonService="), QStringLiteral("Ventes"), true),
             attendu);
  }

  // --- list and details --------------------------------------------------------------------

  void liste_data() { Support::moteurs_data(); }
  void liste() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    // The bench comes with users of its own, such as jean. Removing all but the shared row makes
    // the counts below start from zero.
    QVERIFY(Support::semer(QStringLiteral("DELETE FROM Utilisateurs WHERE UserName <> ?"),
                           {QStringLiteral("Systeme")})
                .isActive());
    Liste l = Charger();
    // An empty list is still a successful read: ok tells the two apart, so it is checked before
    // the count.
    QVERIFY(l.ok);
    // The shared-settings row alone: no user, none listed.
    QCOMPARE(l.legende, QStringLiteral("Utilisateurs identifiés (0)"));
    QVERIFY(l.lignes.isEmpty());
    // The same name on two computers makes two rows, each listed and counted, hence 3 in the
    // caption for two names.
    BancParametres::utilisateur(QStringLiteral("paul"), QStringLiteral("PC-1"), QStringLiteral("Paul"));
    BancParametres::utilisateur(QStringLiteral("paul"), QStringLiteral("PC-2"), QStringLiteral("Paul"));
    BancParametres::utilisateur(QStringLiteral("anne"), QString(), QStringLiteral("Anne"));
    l = Charger();
    QCOMPARE(l.legende, QStringLiteral("Utilisateurs identifiés (3)"));
    // Anne is added last but listed first: the lines are sorted by their text, not by row number.
    // The computer is added after the name only when the row has one, so Anne stands alone.
    QStringList textes;
    for (const Ligne &x : l.lignes) textes << x.texte;
    QCOMPARE(textes, (QStringList{QStringLiteral("Anne"), QStringLiteral("Paul sur PC-1"),
                                  QStringLiteral("Paul sur PC-2")}));
  }

  void fiche_data() { Support::moteurs_data(); }
  void fiche() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    // The rights are left null to get the default ones, and the service key sits between others
    // with a blank in its value: the whole rest of the line must be read.
    const qint64 paul = BancParametres::utilisateur(
        QStringLiteral("paul"), QStringLiteral("PC-1"), QStringLiteral("Paul"), QString(),
        QStringLiteral("WE=1\r\nMonService=Ventes Est\r\nCalendrierMasquéPourAutrui=1\r\nTVA=5\r\n"));
    // Two flags and a settings text without a final line end: the service is read all the same,
    // and the missing calendar key means not hidden.
    const qint64 anne = BancParametres::utilisateur(QStringLiteral("anne"), QStringLiteral("PC-2"),
                                                    QStringLiteral("Anne"), QStringLiteral("0;1;"),
                                                    QStringLiteral("MonService=Achats"));
    Fiche f = Lire(paul);
    QCOMPARE(f.NomUtilisateur, QStringLiteral("Paul"));
    QCOMPARE(f.Service, QStringLiteral("Ventes Est"));
    QVERIFY(f.CalendrierMasque);
    QCOMPARE(droitsDe(f.droits), QStringLiteral("111111111111111110"));
    QVERIFY(f.droitsModifiables);
    f = Lire(anne);
    QCOMPARE(f.Service, QStringLiteral("Achats"));
    QVERIFY(!f.CalendrierMasque);
    QCOMPARE(droitsDe(f.droits), QStringLiteral("010000000000000000"));
    // One's own row and the shared row: neither rights nor service edited.
    QVERIFY(!Lire(BancParametres::numDe(QStringLiteral("jean"))).droitsModifiables);
    QVERIFY(!Lire(BancParametres::numDe(QStringLiteral("Systeme"))).droitsModifiables);
    // An unknown number gives an empty Fiche, not an error: a caller has to ask selectionne()
    // before using it.
    QVERIFY(!Lire(999999).selectionne());
  }

  // --- deletion ------------------------------------------------------------------------------

  void supprimer_data() { Support::moteurs_data(); }
  void supprimer() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    const qint64 paul =
        BancParametres::utilisateur(QStringLiteral("paul"), QStringLiteral("PC-1"), QStringLiteral("Paul"));
    // An event in Paul's name, counted again at the end: removing a user must leave his records
    // alone.
    QVERIFY(Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("Utilisateur"), QStringLiteral("Paul")},
                                                         {QStringLiteral("Detail"), QStringLiteral("Appel")}}) > 0);
    // Taken with Paul already in the list. The same number is expected after the cancelled, the
    // refused and the successful deletion, as the row is never taken out of the table.
    const int avant = Charger().lignes.size();
    // With nobody selected the rule stops without a word: no question, no notice.
    QCOMPARE(supprimerFenetre(Fiche{}), Suppression::SansSelection);
    QVERIFY(r.textes().isEmpty());
    QCOMPARE(supprimerFenetre(Lire(BancParametres::numDe(QStringLiteral("jean")))),
             Suppression::Refusee);
    QCOMPARE(supprimerFenetre(Lire(BancParametres::numDe(QStringLiteral("Systeme")))),
             Suppression::Refusee);
    QCOMPARE(r.textes(), (QStringList{QStringLiteral("Vous ne pouvez pas vous supprimer."),
                                      QStringLiteral("Vous ne pouvez pas vous supprimer.")}));
    r.vider();
    // Answer 2 cancels. This single queued answer is used up by the next call; the deletion that
    // succeeds further down runs with none queued, which the recorder takes as a yes.
    r.repondre({2});
    QCOMPARE(supprimerFenetre(Lire(paul)), Suppression::Annulee);
    QCOMPARE(r.dernier(), QStringLiteral("Confirmez-vous la suppression de cet Utilisateur ?"));
    // Right 11 of the current user is what allows removing someone else. It is given back at once,
    // since the steps below need it.
    BancParametres::droit11(false);
    QCOMPARE(supprimerFenetre(Lire(paul)), Suppression::SansDroit);
    BancParametres::droit11(true);
    QCOMPARE(Charger().lignes.size(), avant);
    // Read just before the deletion, so that a different caption afterwards can come only from
    // Paul no longer being counted.
    const QString legende = Charger().legende;
    QCOMPARE(supprimerFenetre(Lire(paul)), Suppression::Faite);
    // His row stays, marked removed: he is refused at his next start instead of coming back
    // with the default rights; the list shows him so, and counts him no more.
    QCOMPARE(BancParametres::ligne(paul).value(QStringLiteral("Droits")).toString(),
             Fonctionnel::DroitsRetire());
    QVERIFY(Lire(paul).retire);
    QCOMPARE(Charger().lignes.size(), avant);
    QVERIFY(Charger().legende != legende);
    // Stays false if no line bears Paul's number, so the check after the loop catches a missing
    // line as well as a wrong text.
    bool trouve = false;
    for (const Ligne &l : Charger().lignes)
      if (l.num == paul) trouve = l.texte == QStringLiteral("Paul sur PC-1 (retiré)");
    QVERIFY(trouve);
    QVERIFY(!Fonctionnel::RelireUtilisateurs().contains(QStringLiteral("Paul")));
    // The records keep his name.
    QCOMPARE(compter(QStringLiteral("Evenements"), QStringLiteral("Utilisateur"), QStringLiteral("Paul")), 1);
    // Removed once: a second removal says so and changes nothing.
    r.vider();
    QCOMPARE(supprimerFenetre(Lire(paul)), Suppression::Refusee);
    QVERIFY(r.dernier().startsWith(QStringLiteral("Cet utilisateur est déjà retiré")));
    // An administrator gives him rights again: he is back.
    Fiche f = Lire(paul);
    // One ticked right is enough: the save writes the list of flags over the removal mark in
    // Droits, and the row then reads as an ordinary user's again.
    f.droits[0] = true;
    QString ancien = f.NomUtilisateur;
    QCOMPARE(enregistrerFenetre(f, &ancien), FinFiche::Suite);
    QVERIFY(!Lire(paul).retire);
    QVERIFY(Fonctionnel::RelireUtilisateurs().contains(QStringLiteral("Paul")));
  }

  // A user's name is who he is to the rights and the visibility: a rename onto another
  // account's name (as the base compares names: case, accents, blanks) is refused and
  // changes nothing, whoever saves it; the same account on another computer may share it. A
  // character one cannot see is dropped before the check and the store: it hides no colleague's
  // name, nor stays in the name stored.
  void nomDUnAutre_data() {
    // The engine is the first column because lignesMoteurs receives just the values of the columns
    // after it.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("nouveau");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QString>("stocke");
    Support::lignesMoteurs("nom d'un autre", QStringLiteral("Marie"), true, QString());
    Support::lignesMoteurs("autre casse et blancs", QStringLiteral(" MARIE "), true, QString());
    Support::lignesMoteurs("accent", QStringLiteral("Marié"), true, QString());
    // U+200B has no width: on screen this name looks exactly like Marie, while a plain comparison
    // would find it different.
    Support::lignesMoteurs("espace de largeur nulle", QStringLiteral("Ma\u200Brie"), true,
                           QString());
    Support::lignesMoteurs("nom réservé", QStringLiteral("Tous"), true, QString());
    Support::lignesMoteurs("vide", QStringLiteral(" "), true, QString());
    // Paulo is already taken, but by the row of the same login, paul, on PC-2: that is the same
    // account, so the name is accepted.
    Support::lignesMoteurs("son nom sur un autre poste", QStringLiteral("Paulo"), false,
                           QStringLiteral("Paulo"));
    Support::lignesMoteurs("nom libre", QStringLiteral("Pierre"), false, QStringLiteral("Pierre"));
    Support::lignesMoteurs("nom libre et invisible", QStringLiteral("Pier\u200Bre\u2060"), false,
                           QStringLiteral("Pierre"));
  }
  void nomDUnAutre() {
    QFETCH(QString, nouveau);
    QFETCH(bool, refuse);
    QFETCH(QString, stocke);
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    const qint64 paul = BancParametres::utilisateur(QStringLiteral("paul"), QStringLiteral("PC-1"),
                                                    QStringLiteral("Paul"));
    BancParametres::utilisateur(QStringLiteral("paul"), QStringLiteral("PC-2"),
                                QStringLiteral("Paulo"));
    const qint64 marie = BancParametres::utilisateur(
        QStringLiteral("marie"), QStringLiteral("PC-3"), QStringLiteral("Marie"));
    // A company owned by Paul shows whether a refused rename went half way: it must still be his
    // when the row keeps its name.
    QVERIFY(Sql::inserer(QStringLiteral("Societes"),
                         {{QStringLiteral("Proprietaire"), QStringLiteral("Paul")}}) > 0);
    Fiche f = Lire(paul);
    QString ancien = f.NomUtilisateur;
    f.NomUtilisateur = nouveau;
    // The rename question would be answered Ok, so a name that is not stored was refused by the
    // rule and not cancelled by the user.
    r.repondre({1});
    // Suite comes back for a refusal as for a success. The outcome has to be read in the row and
    // in ancien.
    QCOMPARE(enregistrerFenetre(f, &ancien), FinFiche::Suite);
    if (refuse) {
      QCOMPARE(BancParametres::colonne(paul, "Utilisateur"), QStringLiteral("Paul"));
      QCOMPARE(ancien, QStringLiteral("Paul"));
      QCOMPARE(compter(QStringLiteral("Societes"), QStringLiteral("Proprietaire"),
                       QStringLiteral("Paul")),
               1);
      QVERIFY(!r.dernier().isEmpty());
      // The last message must be the reason for the refusal, not the rename question, which begins
      // with these words.
      QVERIFY2(!r.dernier().startsWith(QStringLiteral("Vous avez changé")), qPrintable(r.dernier()));
    } else {
      QCOMPARE(BancParametres::colonne(paul, "Utilisateur"), stocke);
    }
    // Checked in both cases: whatever Paul's row becomes, Marie's is not touched.
    QCOMPARE(BancParametres::colonne(marie, "Utilisateur"), QStringLiteral("Marie"));
  }

  // A save of a user's row that only ticks a right (the users page writes the service in
  // capitals) changes nothing of what he sees: his service's records, whatever their case.
  void droitsSeulsMemeVisibilite_data() { Support::moteurs_data(); }
  void droitsSeulsMemeVisibilite() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    const qint64 lea = BancParametres::utilisateur(
        QStringLiteral("lea"), QStringLiteral("PC-4"), QStringLiteral("Lea"),
        QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;0;1;1;1;1;0;0;"), QStringLiteral("MonService=Lyon\r\n"));
    // One company for each case: the exact service, a service starting the same way in another
    // case, her own name, and Paris, which she must not see.
    for (const char *p : {"Lyon", "lyon-nord", "Lea", "Paris"})
      QVERIFY(Sql::inserer(QStringLiteral("Societes"),
                           {{QStringLiteral("RaisonSociale"), QString::fromLatin1(p)},
                            {QStringLiteral("Proprietaire"), QString::fromLatin1(p)}}) > 0);
    // What Lea sees, as her row gives her service now.
    const auto vues = [lea] {
      // The service is read from the row at each call, not captured once: the second call must
      // work with what the save has written.
      const QString service =
          Parametres::EnTable(BancParametres::colonne(lea, "Parametres")).value(QStringLiteral("MonService"));
      const Visibilite::Regle regle = Visibilite::Regle::avec(
          QStringLiteral("Lea"), service, {false, true}, {QStringLiteral("Lea")});
      const Filtre f = regle.societes();
      QStringList l;
      // The filter's text holds placeholders, so its values are passed along with it. The order
      // expected below is the same whether the engine sorts with or without regard to case.
      QSqlQuery q = Sql::executer(
          QStringLiteral("SELECT RaisonSociale FROM Societes WHERE ") + f.sql() +
              QStringLiteral(" ORDER BY RaisonSociale"),
          f.valeurs());
      while (q.next()) l << q.value(0).toString();
      return l;
    };
    const QStringList avant = vues();
    QCOMPARE(avant, (QStringList{QStringLiteral("Lea"), QStringLiteral("Lyon"),
                                 QStringLiteral("lyon-nord")}));
    Fiche f = Lire(lea);
    QCOMPARE(f.Service, QStringLiteral("Lyon"));
    // One flag is flipped and nothing else; the service goes back exactly as it was read.
    f.droits[2] = !f.droits[2];
    QString ancien = f.NomUtilisateur;
    QCOMPARE(enregistrerFenetre(f, &ancien), FinFiche::Suite);
    // Shows that the save did rewrite the service in capitals. Without this the comparison that
    // follows could pass with nothing changed.
    QVERIFY(BancParametres::colonne(lea, "Parametres").contains(QStringLiteral("MonService=LYON")));
    QCOMPARE(vues(), avant);
  }

  // A delete the base refuses is told and changes nothing.
  void supprimerEchec() {
    // SQLite alone, as the trigger below uses its RAISE(ABORT).
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    const qint64 paul =
        BancParametres::utilisateur(QStringLiteral("paul"), QStringLiteral("PC-1"), QStringLiteral("Paul"));
    // The trigger blocks UPDATE and not DELETE, because removing a user marks his row instead of
    // deleting it.
    QVERIFY(Sql::executer(QStringLiteral("CREATE TRIGGER refus BEFORE UPDATE ON Utilisateurs BEGIN "
                                         "SELECT RAISE(ABORT, 'refus'); END"))
                .isActive());
    QCOMPARE(supprimerFenetre(Lire(paul)), Suppression::Echec);
    QVERIFY(r.dernier().startsWith(QStringLiteral("La suppression de l'utilisateur a échoué")));
    QVERIFY(!Lire(paul).retire);
  }

  // --- save of the edited user ------------------------------------------------------------

  // Renamed everywhere (Ok) or only the row (Annuler), in one go; a name holding a double
  // quote or an apostrophe is written as it is. The mail he retrieved follows his name either
  // way (his mailbox lists his mail by who retrieved it), unless his row on another computer
  // still bears the old name.
  void renommer_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("reponse");
    QTest::addColumn<QString>("nouveau");
    QTest::addColumn<bool>("autrePoste");
    Support::lignesMoteurs("ok", 1, QStringLiteral("Paul \"Le Grand\" d'Arc"), false);
    Support::lignesMoteurs("annuler", 2, QStringLiteral("Paulo"), false);
    // The row on PC-2 still bears the name Paul, so the mail may be that one's too and stays under
    // the old name.
    Support::lignesMoteurs("annuler, autre poste", 2, QStringLiteral("Paulo"), true);
  }
  void renommer() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(int, reponse);
    QFETCH(QString, nouveau);
    QFETCH(bool, autrePoste);
    BancParametres banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    const qint64 paul = BancParametres::utilisateur(QStringLiteral("paul"), QStringLiteral("PC-1"),
                                                    QStringLiteral("Paul"), QStringLiteral("1;1;"),
                                                    QStringLiteral("WE=1\r\n"));
    if (autrePoste)
      BancParametres::utilisateur(QStringLiteral("paul"), QStringLiteral("PC-2"),
                                  QStringLiteral("Paul"));
    const QString p = QStringLiteral("Paul");
    QVERIFY(Sql::inserer(QStringLiteral("Messages"), {{QStringLiteral("Utilisateur"), p},
                                                      {QStringLiteral("emaildestinataire"),
                                                       QStringLiteral("paul@exemple.fr")}}) > 0);
    // Mail retrieved by somebody else, as a control: it must keep its name through each rename.
    QVERIFY(Sql::inserer(
                QStringLiteral("Messages"),
                {{QStringLiteral("Utilisateur"), QStringLiteral("Pierre")},
                 {QStringLiteral("emaildestinataire"), QStringLiteral("pierre@exemple.fr")}}) > 0);
    QVERIFY(Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("Utilisateur"), p}}) > 0);
    QVERIFY(Sql::inserer(QStringLiteral("AO"), {{QStringLiteral("Utilisateur"), p}}) > 0);
    QVERIFY(Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("Utilisateur"), p}}) > 0);
    QVERIFY(Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("Proprietaire"), p}}) > 0);
    Fiche f = Lire(paul);
    QString ancien = f.NomUtilisateur;
    f.NomUtilisateur = nouveau;
    // Indexes start at 0, so these are the twelfth and the eighteenth rights. The stored "1;1;" is
    // completed with zeros, giving 1;1;0;0;0;0;0;0;0;0;0;1;0;0;0;0;0;1; in the row.
    f.droits[11] = true;
    f.droits[17] = true;
    f.Service = QStringLiteral("Ventes");
    r.repondre({reponse});
    QCOMPARE(enregistrerFenetre(f, &ancien), FinFiche::Suite);
    // The administrator (jean) renames another user: told whose name it is.
    QVERIFY(r.textes().first().startsWith(QStringLiteral("Vous avez changé le nom de cet utilisateur.")));
    QVERIFY(r.textes().first().endsWith(QStringLiteral("\r\nAncien nom : Paul\r\nNouveau nom : ") + nouveau));
    // ancien follows on Annuler too, since the row itself is renamed whatever the answer.
    // Otherwise the second save below would take the name for a new change and ask again.
    QCOMPARE(ancien, nouveau);
    QCOMPARE(BancParametres::colonne(paul, "Utilisateur"), nouveau);
    QCOMPARE(BancParametres::colonne(paul, "Droits"), QStringLiteral("1;1;0;0;0;0;0;0;0;0;0;1;0;0;0;0;0;1;"));
    // Neither key was in the settings, so both are added after WE, the service in the case typed
    // and the calendar as 0.
    QCOMPARE(BancParametres::colonne(paul, "Parametres"),
             QStringLiteral("WE=1\r\nMonService=Ventes\r\nCalendrierMasquéPourAutrui=0\r\n"));
    // The answer decides for the records: 1 moves them to the new name, 2 leaves them under Paul.
    const QString reste = reponse == 1 ? nouveau : p;
    QCOMPARE(compter(QStringLiteral("Evenements"), QStringLiteral("Utilisateur"), reste), 1);
    QCOMPARE(compter(QStringLiteral("AO"), QStringLiteral("Utilisateur"), reste), 1);
    QCOMPARE(compter(QStringLiteral("CV"), QStringLiteral("Utilisateur"), reste), 1);
    QCOMPARE(compter(QStringLiteral("Societes"), QStringLiteral("Proprietaire"), reste), 1);
    // Mail does not depend on the answer, but on whether another row still bears the old name.
    QCOMPARE(compter(QStringLiteral("Messages"), QStringLiteral("Utilisateur"),
                     autrePoste ? p : nouveau),
             1);
    QCOMPARE(compter(QStringLiteral("Messages"), QStringLiteral("Utilisateur"),
                     QStringLiteral("Pierre")),
             1);
    // A second save asks nothing again; the key present is written in upper case.
    r.vider();
    // Read again so that the service key is now present: this save replaces the value instead of
    // adding it, and Ventes becomes VENTES.
    f = Lire(paul);
    QCOMPARE(enregistrerFenetre(f, &ancien), FinFiche::Suite);
    QVERIFY(r.textes().isEmpty());
    QVERIFY(BancParametres::colonne(paul, "Parametres").contains(QStringLiteral("MonService=VENTES\r\n")));
  }

  void refus_data() {
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("fin");
    // The rows set the limit of the rule: a service beginning with a number is refused even with
    // text after it, while a digit after a letter passes, and so does 0.
    QTest::newRow("12") << "12" << "Le service de rattachement ne peut être un nombre" << 1;
    QTest::newRow("3 B") << "3 B" << "Le service de rattachement ne peut être un nombre" << 1;
    QTest::newRow("A12") << "A12" << "" << 0;
    QTest::newRow("0") << "0" << "" << 0;
  }
  void refus() {
    QFETCH(QString, service);
    QFETCH(QString, message);
    QFETCH(int, fin);
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    const qint64 paul = BancParametres::utilisateur(QStringLiteral("paul"), QStringLiteral("PC-1"),
                                                    QStringLiteral("Paul"));
    Fiche f = Lire(paul);
    f.Service = service;
    QString ancien = f.NomUtilisateur;
    // The data table holds the result as an int, hence the cast: 0 for the accepted services, 1
    // for the refused ones.
    QCOMPARE(int(enregistrerFenetre(f, &ancien)), fin);
    // An empty expected message also checks that an accepted service shows nothing.
    QCOMPARE(r.dernier(), message);
    // Paul starts with no service key, so one comparison covers both cases: the key is written
    // exactly when no message was given.
    QCOMPARE(BancParametres::colonne(paul, "Parametres").contains(QStringLiteral("MonService=")),
             message.isEmpty());
  }

  // Nobody selected, the shared row, another user's row without right 11: nothing written.
  void sansEcriture() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    QString ancien;
    // The three refusals of this test all return Suite, so the message is what tells them apart.
    QCOMPARE(enregistrerFenetre(Fiche{}, &ancien), FinFiche::Suite);
    QCOMPARE(r.dernier(), QStringLiteral("Veuillez d'abord sélectionner un Utilisateur"));
    Fiche systeme = Lire(BancParametres::numDe(QStringLiteral("Systeme")));
    // A change made in the Fiche alone, to give the save something to write; the rule must refuse
    // the shared row even so.
    systeme.ComputerName = QStringLiteral("serveur");  // as if typed
    QCOMPARE(enregistrerFenetre(systeme, &ancien), FinFiche::Suite);
    QCOMPARE(r.dernier(), QStringLiteral("Vous ne pouvez pas prendre ce nom"));
    const qint64 paul = BancParametres::utilisateur(QStringLiteral("paul"), QStringLiteral("PC-1"),
                                                    QStringLiteral("Paul"), QStringLiteral("1;"));
    // Taken away after Paul is created and before the save, as the right is that of the user who
    // saves, not of the one edited.
    BancParametres::droit11(false);
    Fiche f = Lire(paul);
    f.droits[5] = true;
    ancien = f.NomUtilisateur;
    QCOMPARE(enregistrerFenetre(f, &ancien), FinFiche::Suite);
    QCOMPARE(r.dernier(), Fonctionnel::TexteSansDroits());
    // Still the two characters stored at the start: a save would have completed them to eighteen
    // flags, so this shows the row was not even rewritten.
    QCOMPARE(BancParametres::colonne(paul, "Droits"), QStringLiteral("1;"));
  }

  // --- links -------------------------------------------------------------------------------

  void liens_data() { Support::moteurs_data(); }
  void liens() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    using namespace ReglesLiens;
    // Each half missing in turn: a link needs both its title and its address.
    for (const auto &[titre, lien] : {std::pair{QString(), QStringLiteral("http://a")},
                                      std::pair{QStringLiteral("Société"), QString()}}) {
      const Systeme::AvisValeur<Resultat> incomplet = ValiderLien(titre, lien);
      QCOMPARE(incomplet.valeur, Resultat::Incomplet);
      QCOMPARE(incomplet.avis.message, QStringLiteral("Veuillez saisir titre et lien"));
    }
    // ValiderLien hands its notice back without showing it, so the recorder has seen nothing.
    QCOMPARE(r.nombre(), 0);
    QCOMPARE(ValiderLien(QStringLiteral("Société générale"),
                         QStringLiteral("https://annuaire.fr/?q=#raisonsociale#"))
                 .valeur,
             Resultat::Enregistre);
    // The title is stored as a key, in capitals and without accents, and a line joins it to the
    // address with three tabs. TitreDeLigne and LienDeLigne take the two apart again.
    QCOMPARE(ChargerLiens(), QStringList{QStringLiteral(
                                 "SOCIETE GENERALE\t\t\thttps://annuaire.fr/?q=#raisonsociale#")});
    // The same key replaces the address of its row; a long address is cut.
    const QString longue = QStringLiteral("https://x.fr/") + QString(300, u'a');
    // Another case and a double blank give the same key, SOCIETE GENERALE, so the row is updated
    // and the list keeps one line. The address is 13 + 300 = 313 characters long and is stored as
    // its first 250.
    QCOMPARE(ValiderLien(QStringLiteral("société  Générale"), longue).valeur, Resultat::Enregistre);
    QStringList l = ChargerLiens();
    QCOMPARE(l.size(), 1);
    QCOMPARE(LienDeLigne(l.first()), longue.left(250));
    QCOMPARE(TitreDeLigne(l.first()), QStringLiteral("SOCIETE GENERALE"));
    // A title holding an apostrophe is stored and deleted (bound values).
    QCOMPARE(ValiderLien(QStringLiteral("L'annuaire"), QStringLiteral("https://b.fr")).valeur,
             Resultat::Enregistre);
    QCOMPARE(ChargerLiens().size(), 2);
    QCOMPARE(SupprimerLien(QStringLiteral("L'annuaire")), 0);  // compared as typed: not the key
    // In the key the apostrophe has become a blank. The result is the number of rows deleted: 1
    // here, 0 for the title as typed.
    QCOMPARE(SupprimerLien(QStringLiteral("L ANNUAIRE")), 1);
    // The title taken from a listed line is the stored key itself, so it finds its row.
    QCOMPARE(SupprimerLien(TitreDeLigne(ChargerLiens().first())), 1);
    QVERIFY(ChargerLiens().isEmpty());
    QVERIFY(TexteInfoLiens().endsWith(QStringLiteral("\r\n\t#nom#\r\n\t#prenom#")));
  }
};

// No graphical application is created, so the tests run without a display. The .moc file is
// included because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TstReglesUtilisateurs)
#include "tst_reglesutilisateurs.moc"
