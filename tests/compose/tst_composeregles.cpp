// The mail composer's rules without its window: the proposals of contacts with the "Tous"
// entry and its ticks, the template list's group headings, the courtesy title, the reply page,
// the journal text, and on both engines the template merged for a company, the filing of a
// sent mail (dates bound, no company no row, -1 kept) and the copy of its attachments to the
// company's documents (folder or blobs); the group mail proposal's slots.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "common/plateforme.h"
#include "common/principale.h"
#include "compose/composegroupe.h"
#include "compose/composeregles.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "mail/adresses.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

using namespace ComposeMail;

namespace {

// The narrow literals are decoded as UTF-8, so accented names keep their letters. Fields not set
// here keep the defaults of ContactMail.
ContactMail contact(qint64 num, const char *nom, const char *prenom, const char *email) {
  ContactMail c;
  c.num = num;
  c.nom = QString::fromUtf8(nom);
  c.prenom = QString::fromUtf8(prenom);
  c.email = QString::fromUtf8(email);
  return c;
}

// Keeps the order of the entries, so a comparison checks order and content together. The same list
// is handed to Cocher, whose click index counts along it.
QStringList textes(const Proposition &p) {
  QStringList l;
  for (const EntreeProposee &e : p.entrees) l << e.texte;
  return l;
}

// Runs parallel to textes(): item i is the tick of label i, the "Tous" entry included when there
// is one.
QList<bool> coches(const Proposition &p) {
  QList<bool> l;
  for (const EntreeProposee &e : p.entrees) l << e.cochee;
  return l;
}

// The expected lists below rely on this order, Durand before Morel. Change a name or address here
// and the literal labels in the tests must follow.
const QList<ContactMail> kDeux = {contact(1, "Durand", "Claire", "claire@azur.fr"),
                                  contact(2, "Morel", "Marc", "marc@azur.fr")};

}  // namespace

// Qt Test runs each private slot as a test. One that has a twin ending in _data runs once per row
// of it, and init() and cleanup() surround every such run, so no test may count on what an earlier
// one left in m_env.
class TstComposeRegles : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  // The new environment is built before the assignment would destroy an old one, so this relies on
  // cleanup() having emptied m_env; otherwise two would be alive at once.
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    Parametres::InitialiserDefauts();
    // The odd letter case is deliberate: ouvertureEtSignature() expects one sender function to
    // tidy it and the other to keep it.
    principale().Utilisateur = QStringLiteral("paul MARTIN");
  }
  // Runs after the test function has returned, so a local such as the database in base() is
  // destroyed before the environment it was opened in.
  void cleanup() { m_env.reset(); }

  // A proposed contact is one recipient whatever its names hold (a name taken from a received
  // mail's sender is anybody's).
  void entreeUnSeulDestinataire() {
    const QString e = contact(1, "pirate@exemple.fr;Durand", "Claire", "claire@azur.fr").entree();
    const QList<ModEmails::Adresse> lues = ModEmails::LireAdresses(e);
    // A failed QCOMPARE leaves the function, so first() below is not reached with an empty list.
    QCOMPARE(lues.size(), 1);
    QCOMPARE(lues.first().adresse, QStringLiteral("claire@azur.fr"));
    QCOMPARE(lues.first().nom, QStringLiteral("pirate@exemple.fr;Durand Claire"));
  }

  // Two contacts, one already in Copie: "Tous", both, that one ticked, "Tous" not; ticking
  // the other ticks "Tous" and writes both; unticking one clears "Tous".
  void copieAvecTous() {
    // The arguments after the contacts are the recipient, copy and hidden copy fields, then the
    // open-list flag. Claire is in the very field being filled, so she stays in the list with a
    // tick; being in another field would take her out.
    Proposition p = Proposer(ChampCopie, kDeux, QString(),
                             QStringLiteral("Durand Claire<claire@azur.fr>"), QString(), false);
    // "Tous" takes index 0 and the contacts start at 1. The click indexes given to Cocher below
    // follow this numbering.
    QCOMPARE(textes(p), (QStringList{kTous, QStringLiteral("Durand Claire<claire@azur.fr>"),
                                     QStringLiteral("Morel Marc<marc@azur.fr>")}));
    QCOMPARE(coches(p), (QList<bool>{false, true, false}));
    // Two separate facts: tous says the list has the "Tous" entry, drapeau says whether that entry
    // is ticked.
    QVERIFY(p.tous);
    QVERIFY(!p.drapeau);
    // Cocher gets the ticks as they stand after the click, the index just clicked, and the "Tous"
    // state from before it. Here Marc (2) has joined Claire (1), so no contact is left unticked
    // and "Tous" follows.
    ApresCoche r = Cocher(textes(p), {false, true, true}, 2, p.drapeau);
    QCOMPARE(r.coches, (QList<bool>{true, true, true}));
    QVERIFY(r.drapeau);
    QCOMPARE(r.champ, QStringLiteral("Durand Claire<claire@azur.fr>, Morel Marc<marc@azur.fr>"));
    // The tick of "Tous" still comes in as true. The click on index 1 is what makes Cocher clear
    // it, and the field is rewritten from the one contact left.
    r = Cocher(textes(p), {true, false, true}, 1, r.drapeau);
    QCOMPARE(r.coches, (QList<bool>{false, false, true}));
    QVERIFY(!r.drapeau);
    QCOMPARE(r.champ, QStringLiteral("Morel Marc<marc@azur.fr>"));
    // "Tous" ticked: every contact; unticked again: none.
    r = Cocher(textes(p), {true, false, true}, 0, false);
    // With index 0 clicked, the contacts' own ticks are overridden: Claire came in unticked and
    // goes out ticked.
    QCOMPARE(r.coches, (QList<bool>{true, true, true}));
    QVERIFY(r.drapeau);
    // Both contacts come in ticked, yet the change of "Tous" from true to false empties them and
    // the field.
    r = Cocher(textes(p), {false, true, true}, 0, true);
    QCOMPARE(r.coches, (QList<bool>{false, false, false}));
    QCOMPARE(r.champ, QString());
  }

  // The field is stored as an int and cast to Champ by the test. The expected list holds labels
  // only; the ticks are covered by copieAvecTous().
  void propositions_data() {
    QTest::addColumn<int>("champ");
    QTest::addColumn<QString>("destinataire");
    QTest::addColumn<QString>("copie");
    QTest::addColumn<QString>("cachee");
    QTest::addColumn<bool>("ouverte");
    QTest::addColumn<QStringList>("entrees");
    const QString claire = QStringLiteral("Durand Claire<claire@azur.fr>");
    const QString marc = QStringLiteral("Morel Marc<marc@azur.fr>");
    // Claire's bare address in the copy field is enough to remove her from the proposal, so the
    // match does not need her name.
    QTest::newRow("destinataire: ni copie ni cci")
        << 0 << QString() << QStringLiteral("claire@azur.fr") << QString() << false
        << QStringList{marc};
    // The name typed is "Claire" while the contact's label says "Durand Claire": the address alone
    // decides that she is already a recipient.
    QTest::newRow("déjà destinataire: aucune copie")
        << 7 << QStringLiteral("Claire<claire@azur.fr>") << QString() << QString() << false
        << QStringList{marc};
    // Marc is in copy, so only Claire is left for the hidden copy, and a single contact gets no
    // "Tous".
    QTest::newRow("cci sans ce qui est en copie")
        << 2 << QString() << QStringLiteral("marc@azur.fr") << QString() << false
        << QStringList{claire};
    // Same input as the row above except for the open flag: Marc comes back although he is in
    // copy, and two contacts are listed without "Tous".
    QTest::newRow("liste ouverte: champs vides, pas de Tous")
        << 2 << QString() << QStringLiteral("marc@azur.fr") << QString() << true
        << QStringList{claire, marc};
    QTest::newRow("casse comptée") << 0 << QStringLiteral("CLAIRE@AZUR.FR") << QString()
                                   << QString() << false << QStringList{claire, marc};
  }
  void propositions() {
    QFETCH(int, champ);
    QFETCH(QString, destinataire);
    QFETCH(QString, copie);
    QFETCH(QString, cachee);
    QFETCH(bool, ouverte);
    QFETCH(QStringList, entrees);
    QCOMPARE(textes(Proposer(Champ(champ), kDeux, destinataire, copie, cachee, ouverte)), entrees);
  }

  // A single contact: no "Tous"; its tick writes or empties the field.
  void copieSeule() {
    // Without "Tous", index 0 is the contact himself. The same index meant "Tous" in
    // copieAvecTous(), so Cocher cannot treat 0 as "Tous" in every list.
    const Proposition p =
        Proposer(ChampCopieCachee, {kDeux.first()}, QString(), QString(), QString(), false);
    QCOMPARE(textes(p), QStringList{QStringLiteral("Durand Claire<claire@azur.fr>")});
    QCOMPARE(Cocher(textes(p), {true}, 0, false).champ, textes(p).first());
    QCOMPARE(Cocher(textes(p), {false}, 0, false).champ, QString());
  }

  // The group is normally the first word. A two-letter first word followed by " - " is passed over
  // for the next one, so "FR - Relance" gives "Relance", while "Cand" is long enough to be the
  // group. "AB  Relance" has no dash, so "AB" stays.
  void groupes_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("groupe");
    QTest::newRow("code pays") << QStringLiteral("FR - Relance") << QStringLiteral("Relance");
    QTest::newRow("deux mots") << QStringLiteral("Cand - Rejet") << QStringLiteral("Cand");
    QTest::newRow("un mot") << QStringLiteral("Bienvenue") << QStringLiteral("Bienvenue");
    QTest::newRow("double blanc") << QStringLiteral("AB  Relance") << QStringLiteral("AB");
  }
  void groupes() {
    QFETCH(QString, nom);
    QFETCH(QString, groupe);
    QCOMPARE(GroupeModele(nom), groupe);
  }

  // 21 templates: a heading before each group; 20: none; the entries always start with eight
  // blanks.
  void titresDeModeles() {
    // Both "AB" names fall under "Relance" by the two-letter rule of GroupeModele, so the three
    // names here make two groups.
    QStringList noms{QStringLiteral("AB - Relance 1"), QStringLiteral("AB - Relance 2"),
                     QStringLiteral("Cand - Rejet")};
    // Eighteen names, "Client - Offre 00" to "17", bring the total to 3 + 18 = 21, the first count
    // that gets headings.
    for (int i = 0; i < 18; ++i)
      noms << QStringLiteral("Client - Offre %1").arg(i, 2, 10, QLatin1Char('0'));
    QList<LigneModele> l = LignesModeles(noms);
    // One line per template plus the headings RELANCE, CAND and CLIENT. They stand at 0, 3 and 5
    // because the groups before them hold two templates and one. The heading is the group in
    // capitals.
    QCOMPARE(l.size(), 21 + 3);
    QCOMPARE(l.at(0).texte, QStringLiteral("RELANCE"));
    QVERIFY(l.at(0).titre);
    QCOMPARE(l.at(1).texte, QStringLiteral("        AB - Relance 1"));
    QCOMPARE(l.at(3).texte, QStringLiteral("CAND"));
    QCOMPARE(l.at(5).texte, QStringLiteral("CLIENT"));
    // Back to 20 names, still in three groups: the number of templates, not of groups, decides
    // whether headings appear.
    noms.removeLast();
    l = LignesModeles(noms);
    QCOMPARE(l.size(), 20);
    for (const LigneModele &m : l) {
      QVERIFY(!m.titre);
      QVERIFY(m.texte.startsWith(QStringLiteral("        ")));
    }
  }

  // Each row gives the text once #TITRE# is handled, then the two values written through the
  // pointers. A row that still shows #TITRE# is one where no title could be chosen.
  void titreCourtoisie_data() {
    QTest::addColumn<QString>("destinataire");
    QTest::addColumn<QString>("corps");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");
    QTest::newRow("prénom féminin")
        << QStringLiteral("Claire Durand<claire@azur.fr>") << QStringLiteral("Madame,")
        << QStringLiteral("Claire Durand") << QStringLiteral("Claire");
    // The blank before "<" must not end up in the name.
    QTest::newRow("prénom masculin")
        << QStringLiteral("Marc Morel <marc@azur.fr>") << QStringLiteral("Monsieur,")
        << QStringLiteral("Marc Morel") << QStringLiteral("Marc");
    // A single word is taken as a name with no first name, so there is nothing to choose a title
    // from.
    QTest::newRow("un mot de six lettres")
        << QStringLiteral("Dupont<d@azur.fr>") << QStringLiteral("#TITRE#,")
        << QStringLiteral("Dupont") << QString();
    // With no name before the address, the caller's value is left alone: "nom" here is the value
    // the test put in beforehand, not a result.
    QTest::newRow("adresse seule") << QStringLiteral("<d@azur.fr>") << QStringLiteral("#TITRE#,")
                                   << QStringLiteral("nom") << QString();
    // The first of two words is returned as the first name even when it is not a known one. A
    // filled first name therefore does not mean that a title was found.
    QTest::newRow("pas un prénom")
        << QStringLiteral("Service achats<achats@azur.fr>") << QStringLiteral("#TITRE#,")
        << QStringLiteral("Service achats") << QStringLiteral("Service");
  }
  void titreCourtoisie() {
    QFETCH(QString, destinataire);
    QFETCH(QString, corps);
    QFETCH(QString, nom);
    QFETCH(QString, prenom);
    // A non-empty start value lets the address-only row tell "left alone" from "emptied".
    QString n = QStringLiteral("nom"), p;
    QCOMPARE(TitreCourtoisie(QStringLiteral("#TITRE#,"), destinataire, &n, &p), corps);
    QCOMPARE(n, nom);
    QCOMPARE(p, prenom);
  }

  void journal() {
    const QString texte = QStringLiteral("Bonjour\r\nA bientôt");
    // The copy, hidden copy and attachment lines are left out when empty, and the body follows the
    // rule of 39 underscores unchanged.
    QCOMPARE(TexteJournal(QStringLiteral("Claire<c@azur.fr>"), QStringLiteral("Devis d'avril"),
                          QString(), QString(), {}, texte),
             QStringLiteral("Envoi E-mail à Claire<c@azur.fr>\r\nDevis d'avril\r\n") +
                 QString(39, QLatin1Char('_')) + QStringLiteral("\r\n") + texte);
    // The optional lines come in a fixed order. Attachments are written with their full paths,
    // joined by ";" without a blank, and an empty body still leaves the rule and its line break.
    QCOMPARE(TexteJournal(QStringLiteral("c@azur.fr"), QStringLiteral("S"),
                          QStringLiteral("a@x.fr, b@x.fr"), QStringLiteral("z@x.fr"),
                          {QStringLiteral("/t/PjMail/a.pdf"), QStringLiteral("/t/PjMail/b c.txt")},
                          QString()),
             QStringLiteral("Envoi E-mail à c@azur.fr\r\nS\r\nCopie : a@x.fr, b@x.fr\r\nCci : "
                            "z@x.fr\r\nPJ : /t/PjMail/a.pdf;/t/PjMail/b c.txt\r\n") +
                 QString(39, QLatin1Char('_')) + QStringLiteral("\r\n"));
  }

  // A draft's text read back gives the message as it was left; a sent mail's text is no draft.
  void brouillon_data() {
    // Qt Test converts the bare literals in these rows to QString, which is why they fit QString
    // columns.
    QTest::addColumn<QString>("emetteur");
    QTest::addColumn<QString>("copie");
    QTest::addColumn<QString>("cci");
    QTest::addColumn<QStringList>("pj");
    QTest::addColumn<QString>("texte");
    QTest::newRow("simple") << QString() << QString() << QString() << QStringList() << "Bonjour";
    // The body holds a line that looks like the "Copie : " header, and a blank line. Reading back
    // must stop looking for headers where the body starts, or the copy field and the text would
    // both come out wrong.
    QTest::newRow("complet") << "Paul<p@y.fr>"
                             << "a@x.fr, b@x.fr"
                             << "z@x.fr" << QStringList{"/t/PjMail/a.pdf", "/t/PjMail/b c.txt"}
                             << "Bonjour,\r\nCopie : ceci est le texte\r\n\r\nA bientôt";
    QTest::newRow("sans texte") << "Paul<p@y.fr>" << QString() << QString() << QStringList()
                                << QString();
  }
  void brouillon() {
    QFETCH(QString, emetteur);
    QFETCH(QString, copie);
    QFETCH(QString, cci);
    QFETCH(QStringList, pj);
    QFETCH(QString, texte);
    // A round trip: the test does not fix the stored layout, only that LireBrouillon recovers each
    // of the seven values from it.
    const QString detail = TexteBrouillon(emetteur, QStringLiteral("Claire<c@azur.fr>"),
                                          QStringLiteral("Devis d'avril"), copie, cci, pj, texte);
    const std::optional<Brouillon> b = LireBrouillon(detail);
    // Checked before the optional is dereferenced below.
    QVERIFY(b);
    QCOMPARE(b->emetteur, emetteur);
    QCOMPARE(b->destinataire, QStringLiteral("Claire<c@azur.fr>"));
    QCOMPARE(b->sujet, QStringLiteral("Devis d'avril"));
    QCOMPARE(b->copie, copie);
    QCOMPARE(b->copieCachee, cci);
    QCOMPARE(b->pj, pj);
    QCOMPARE(b->texte, texte);
    // The journal text is built from much the same fields, so the reader must recognise a draft by
    // its form and answer with an empty optional for anything else.
    QVERIFY(!LireBrouillon(TexteJournal(QStringLiteral("Claire<c@azur.fr>"), QStringLiteral("S"),
                                        copie, cci, pj, texte)));
  }

  // The reply quotes the message with its header shown as text; a reply of a reply nests.
  void reponse() {
    const QString page =
        PageReponse(QStringLiteral("Eve<eve@x.fr>"), QStringLiteral("Paul<p@y.fr>"),
                    QStringLiteral("Devis <urgent>"), QStringLiteral("l1\r\nl2"));
    QVERIFY(page.startsWith(QStringLiteral("<HTML><FONT face='Arial' color='#000000' size=2>")));
    QVERIFY(page.contains(
        QStringLiteral("<B>De : </B>Eve&lt;eve@x.fr&gt;<br><B>A : </B>Paul&lt;p@y.fr&gt;")));
    QVERIFY(page.contains(QStringLiteral("<B>Objet : </B>Devis &lt;urgent&gt;</font>")));
    // Line breaks of the quoted text become <br>, and the quote has its own colour, apart from the
    // header's black.
    QVERIFY(page.endsWith(
        QStringLiteral("<FONT face='Arial' color='#113355' size=2>l1<br>l2</FONT></HTML>")));
    const QString seconde =
        PageReponse(QStringLiteral("Paul<p@y.fr>"), QStringLiteral("Eve<eve@x.fr>"),
                    QStringLiteral("Re:Devis"), page);
    // The new header must precede the quoted one. The older subject must also keep its single
    // escaping: escaped twice it would read "&amp;lt;", the search would give -1 and the check
    // would fail.
    QVERIFY(seconde.indexOf(QStringLiteral("Re:Devis")) <
            seconde.indexOf(QStringLiteral("Devis &lt;urgent")));
  }

  void ouvertureEtSignature() {
    QCOMPARE(PageOuverture(QStringLiteral("Paul\r\nCabinet")),
             QStringLiteral(
                 "<html><font face=arial color=grey><br>&nbsp;<br>Paul<br>Cabinet</font></html>"));
    // A signature typed as plain lines is inserted as it stands; one in HTML as its text.
    QCOMPARE(TexteSignature(QStringLiteral("Paul Martin\r\nCabinet")),
             QStringLiteral("Paul Martin\r\nCabinet"));
    // Only the presence of the name is checked, so the way paragraphs are turned into lines is
    // left open.
    QVERIFY(TexteSignature(QStringLiteral("<p>Paul Martin</p><p>Cabinet Conseil</p>"))
                .contains(QStringLiteral("Paul Martin")));
    principale().Utilisateur = QStringLiteral("paul MARTIN");
    // Without an address, the user's sender is an empty string rather than a name alone.
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QString());
    QCOMPARE(EmetteurUtilisateur(), QString());
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("p@cabinet.fr"));
    // The two functions differ on the name: "paul MARTIN" becomes "Paul Martin" for
    // EmetteurUtilisateur and stays as typed for EmetteurOuverture.
    QCOMPARE(EmetteurUtilisateur(), QStringLiteral("Paul Martin<p@cabinet.fr>"));
    QCOMPARE(EmetteurOuverture(), QStringLiteral("paul MARTIN<p@cabinet.fr>"));
    // No address of the user's own: the company's sender, not an empty address.
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QString());
    Parametres::FixerValeur(QStringLiteral("RaisonSociale"), QStringLiteral("Cabinet Martin"));
    Parametres::FixerValeur(QStringLiteral("EmailSociete"), QStringLiteral("contact@cabinet.fr"));
    QCOMPARE(EmetteurOuverture(), QStringLiteral("Cabinet Martin<contact@cabinet.fr>"));
    Parametres::FixerValeur(QStringLiteral("EmailSociete"), QString());
  }

  void societeDeClassement() {
    // The first number is the mail's own company, the second the card's. The first wins when
    // positive; -1 and 0 both fall back to the card.
    QCOMPARE(SocieteDeClassement(-1, 12), 12);
    QCOMPARE(SocieteDeClassement(0, 12), 12);
    // With neither known the answer is -1, not 0. The difference matters to ClasserEnvoi, which
    // writes a row for -1 and none for 0.
    QCOMPARE(SocieteDeClassement(-1, 0), -1);
    QCOMPARE(SocieteDeClassement(7, 12), 7);
    // The reply to a sender who is no contact: filed with none, whatever the card shows.
    QCOMPARE(SocieteDeClassement(-1, 12, true), -1);
    // With the flag set, 0 also turns into -1, so the mail is still filed, without a company.
    QCOMPARE(SocieteDeClassement(0, 12, true), -1);
    QCOMPARE(SocieteDeClassement(7, 12, true), 7);
  }

  // Attachments: added under their own name (a second copy replaces the first), emptied.
  void dossierPJ() {
    const QString source = m_env->nouveauDossier(QStringLiteral("src"));
    QFile f(source + QStringLiteral("/devis.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("v1");
    // Closing flushes the buffered bytes; a copy taken earlier could miss them.
    f.close();
    QVERIFY(!AjouterPJ(source + QStringLiteral("/devis.txt")).isEmpty());
    QVERIFY(QFile::remove(source + QStringLiteral("/devis.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("v2");
    f.close();
    const QString pj = AjouterPJ(source + QStringLiteral("/devis.txt"));
    // One file after two additions: the second took the place of the first instead of getting a
    // new name, and the content read below is "v2".
    QCOMPARE(FichiersPJ(), QStringList{pj});
    QFile lu(pj);
    QVERIFY(lu.open(QIODevice::ReadOnly));
    QCOMPARE(lu.readAll(), QByteArray("v2"));
    // Failure is told by an empty path, so a caller has to test the result before using it.
    QCOMPARE(AjouterPJ(source), QString());  // a folder is no attachment
    QCOMPARE(AjouterPJ(source + QStringLiteral("/absent.txt")), QString());
    QVERIFY(ViderPJ());
    QVERIFY(FichiersPJ().isEmpty());
  }

  // On each engine: contacts of the company, templates by name (a name holding a quote),
  // merged subject and body, the filing and the attachments' copy.
  void base_data() { Support::moteurs_data(); }
  void base() {
    // Opened for the engine of the current data row, and destroyed on leaving the function, before
    // cleanup() drops the environment.
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const bool blobs = base.estMariaDB();
    // This value in place of a folder path sends attachments to the Documents table. The checks at
    // the end of the test branch on the same flag.
    if (blobs) principale().ODBCcheminPJ = QStringLiteral("(MySQL)");
    const qint64 soc = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")}});
    const qint64 c1 = Sql::inserer(QStringLiteral("Contacts"),
                                   {{QStringLiteral("NumSoc"), soc},
                                    {QStringLiteral("Nom"), QStringLiteral("Durand")},
                                    {QStringLiteral("Prenom"), QStringLiteral("Claire")},
                                    {QStringLiteral("Email"), QStringLiteral("claire@azur.fr")}});
    // A contact filed under another number, so the single result below proves that the query
    // filters on the company.
    Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), soc + 1000},
                                              {QStringLiteral("Nom"), QStringLiteral("Autre")}});
    const QList<ContactMail> contacts = ContactsSociete(soc);
    QCOMPARE(contacts.size(), 1);
    QCOMPARE(contacts.first().entree(), QStringLiteral("Durand Claire<claire@azur.fr>"));
    QVERIFY(ContactsSociete(0).isEmpty());

    auto modele = [](const QString &nom, const QString &type, const QString &sujet,
                     const QString &contenu) {
      return Sql::inserer(QStringLiteral("Modeles"), {{QStringLiteral("NomModele"), nom},
                                                      {QStringLiteral("TypeModele"), type},
                                                      {QStringLiteral("Sujet"), sujet},
                                                      {QStringLiteral("Contenu"), contenu}});
    };
    // The double quotes would end a quoted literal if the name were pasted into the SQL text.
    const QString nom = QStringLiteral("Offre \"printemps\"");
    QVERIFY(modele(nom, QStringLiteral("0"), QStringLiteral("Offre #raisonsociale#"),
                   QStringLiteral("<html><meta charset=unicode>#titre# #prenom#, "
                                  "#raisonsociale#</html>")) > 0);
    // A type "2" template, there to be left out: the e-mail list below must hold only the type "0"
    // one.
    QVERIFY(modele(QStringLiteral("Lettre"), QStringLiteral("2"), QStringLiteral("L"),
                   QStringLiteral("x")) > 0);
    QCOMPARE(NomsModelesEmail(), QStringList{nom});
    // The name is passed with a trailing line break and must still find the row stored without it.
    std::optional<ModeleCharge> m = ChargerModele(nom + QStringLiteral("\r\n"), soc, c1, QString(),
                                                  QStringLiteral("nom"), QString(), {}, {});
    QVERIFY(m);
    QCOMPARE(m->sujet, QStringLiteral("Offre Azur"));
    QVERIFY2(m->corps.contains(QStringLiteral("Claire, Azur")), qPrintable(m->corps));
    // The stored page declares charset=unicode; loading rewrites the declaration.
    QVERIFY(m->corps.contains(QStringLiteral("=windows-1252")));
    // No company: the subject as stored; no contact: the title from the recipient.
    m = ChargerModele(nom, 0, 0, QStringLiteral("Claire Durand<claire@azur.fr>"),
                      QStringLiteral("nom"), QString(), {}, {});
    QVERIFY(m);
    QCOMPARE(m->sujet, QStringLiteral("Offre #raisonsociale#"));
    QVERIFY2(m->corps.contains(QStringLiteral("Madame")), qPrintable(m->corps));
    // No contact number was given, so the first name can only come from the recipient's "Claire
    // Durand".
    QCOMPARE(m->prenom, QStringLiteral("Claire"));
    QVERIFY(
        !ChargerModele(QStringLiteral("Inconnu"), 0, 0, QString(), QString(), QString(), {}, {}));

    // Filing: the row with its dates; no company: none; -1 is kept.
    const QDateTime quand(QDate(2026, 3, 16), QTime(10, 4, 5, 600));
    // The apostrophe and the line break must come back from the database unchanged.
    const QString detail = QStringLiteral("Envoi E-mail à c@azur.fr\r\nL'offre d'avril");
    const qint64 evt = ClasserEnvoi(soc, QStringLiteral("Paul"), detail, quand);
    QVERIFY(evt > 0);
    const QVariantMap ligne =
        Sql::ligne(QStringLiteral("SELECT * FROM Evenements WHERE Num = ?"), {evt});
    QCOMPARE(ligne.value(QStringLiteral("NumSoc")).toLongLong(), soc);
    QCOMPARE(ligne.value(QStringLiteral("Detail")).toString(), detail);
    QCOMPARE(ligne.value(QStringLiteral("Utilisateur")).toString(), QStringLiteral("Paul"));
    // The 600 milliseconds are dropped, not rounded: 10:04:05.600 is read back as 10:04:05.
    QCOMPARE(Sql::lireDateHeure(ligne.value(QStringLiteral("DateEvenement"))),
             QDateTime(QDate(2026, 3, 16), QTime(10, 4, 5)));
    QCOMPARE(Sql::lireDateHeure(ligne.value(QStringLiteral("DateCreationEvt"))),
             QDateTime(QDate(2026, 3, 16), QTime(10, 4, 5)));
    // Returns 0 in place of a row number, so a caller can tell that nothing was written.
    QCOMPARE(ClasserEnvoi(0, QStringLiteral("Paul"), detail, quand), 0);
    const qint64 sans = ClasserEnvoi(-1, QStringLiteral("Paul"), detail, quand);
    QVERIFY(sans > 0);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT NumSoc FROM Evenements WHERE Num = ?"), {sans})
                 .toLongLong(),
             -1);
    // Two rows for three calls: the company's and the one with -1. The call with 0 left none.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 2);

    // The attachments go to the company's documents; none without a company.
    const QString source = m_env->nouveauDossier(QStringLiteral("pj"));
    QFile f(source + QStringLiteral("/plan.pdf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 plan");
    f.close();
    // The result is the number of files copied, so a mail without a company gives 0 even though
    // the file exists.
    QCOMPARE(CopierPJSociete(-1, {f.fileName()}), 0);
    QCOMPARE(CopierPJSociete(soc, {f.fileName()}), 1);
    if (blobs) {
      // Only the file name is stored, without the folder it came from.
      QCOMPARE(
          Sql::valeur(QStringLiteral("SELECT NomDocument FROM Documents WHERE NumSoc = ?"), {soc})
              .toString(),
          QStringLiteral("plan.pdf"));
    } else {
      QVERIFY(QFile::exists(PiecesJointes::DossierSociete(soc) + QStringLiteral("/plan.pdf")));
      // The refused copy must not leave an empty folder behind for -1.
      QVERIFY(!QDir(PiecesJointes::DossierSociete(-1)).exists());
    }
    QCOMPARE(DossierInitialPJ(-1), QDir::homePath());
    // With blobs there is no company folder to open, so the home folder serves here too.
    QCOMPARE(DossierInitialPJ(soc), blobs ? QDir::homePath() : PiecesJointes::DossierSociete(soc));
    // principale() is shared by all the tests, so the MariaDB row must not leave its storage mode
    // to the next one.
    principale().ODBCcheminPJ.clear();
  }

  void groupesDeCandidats() {
    // Slots are separated by "|", and each is a group and its template separated by ";". The
    // sample includes a slot without a template, one ending in a line break, an empty one, and
    // "Convoqués" twice.
    const QString liste = QStringLiteral(
        "Rejetés;Cand - Rejet|Pressentis;|Convoqués;Cand - Convocation\r\n|CV Présentés;Client - "
        "Proposition de CV|;|Convoqués;Cand - Relance");
    QCOMPARE(ModTamsrow::ModeleDuGroupe(liste, QStringLiteral("Rejetés")),
             QStringLiteral("Cand - Rejet"));
    // A group without a template gives an empty string, the same answer as a group that is not
    // found, as the next check shows with a different letter case.
    QCOMPARE(ModTamsrow::ModeleDuGroupe(liste, QStringLiteral("Pressentis")), QString());
    QCOMPARE(ModTamsrow::ModeleDuGroupe(liste, QStringLiteral("convoqués")), QString());
    // The last matching slot stays.
    QCOMPARE(ModTamsrow::ModeleDuGroupe(liste, QStringLiteral("Convoqués")),
             QStringLiteral("Cand - Relance"));
  }
};

// Supplies main(). The moc file is included below it because the Q_OBJECT class is declared in
// this .cpp and not in a header.
QTEST_MAIN(TstComposeRegles)
#include "tst_composeregles.moc"
