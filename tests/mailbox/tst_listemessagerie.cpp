// The mailbox list without its window: the folders' rules, the users' choice, the search and
// the page pieces; then, on both engines with a set clock, the lists built from a seeded base
// (order, day headings, same-second mails, users, search, escaping, the 500-mail bound, the
// event window and their company names).
#include <QtTest>

#include "common/horloge.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "mailbox/listemessagerie.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

using namespace ListeMessagerie;

namespace {

// The user's own address: `reglages()` gives it as MonEmail and `Banc::mail` uses it as the
// default recipient, so a mail seeded without a recipient belongs to Paul. Changing one use
// without the other empties his expected lists.
const QString kMoi = QStringLiteral("paul@societe.fr");
const QString kSociete = QStringLiteral("contact@societe.fr");
const QString kCode = QStringLiteral("pmartin");

// Settings of a user without rights: Droit11, Droit12 and ModeODBC keep the defaults of Reglages.
// `utilisateurs()` sets the two rights for its own rows, and `lister` and `pageMails` set ModeODBC
// once a base is open.
Reglages reglages() {
  Reglages r;
  r.MonEmail = kMoi;
  r.EmailSociete = kSociete;
  r.CodeUtilisateur = kCode;
  r.Utilisateur = QStringLiteral("Paul");
  r.RaisonSociale = QStringLiteral("Société Martin");
  return r;
}

// A text of exactly `n` characters holding `motif` at its start.
QString texte(int n, const QString &motif = QStringLiteral("appel ")) {
  // Pads with letters that form no keyword, so the length alone changes between two bounds:
  // `texte(1000)` is the six characters of "appel " followed by 994 times x.
  QString t = motif;
  while (t.size() < n) t += QLatin1Char('x');
  // Cuts the text when `motif` itself is longer than `n`, so the length stays exact in that case
  // too.
  return t.left(n);
}

// The program's clock, not the machine's. Seeded dates and the instant handed to `Construire` both
// come from it, so the day headings and the event window don't depend on the day the tests run.
QDateTime maintenant() {
  return Horloge::maintenant();
}
// Moves by calendar days and then sets the time, whatever the time of the clock. With the clock on
// 16 March 2026, `jour(-1, 17, 0)` is 15 March at 17:00, not 24 hours before some instant.
QDateTime jour(int decalage, int h, int m, int s = 0) {
  return QDateTime(maintenant().date().addDays(decalage), QTime(h, m, s));
}

// A base of the engine with its own folders; rows written as the mail store and the event
// card write them.
class Banc {
 public:
  // The initialisers run in the order the fields are declared, so the environment exists before
  // the base is created in it. The user's name is set last, once both are there.
  explicit Banc(Support::Moteur moteur)
      : env(std::make_unique<Support::Environnement>()),
        base(std::make_unique<Support::BaseDeTest>(moteur)) {
    principale().Utilisateur = QStringLiteral("Paul");
  }
  // The base goes before the environment it was created in. Destroying the fields in reverse order
  // would do the same; the explicit resets keep that order even if the fields are moved.
  ~Banc() {
    base.reset();
    env.reset();
  }
  // Returns the number of the new row, which the tests compare with `Resultat::numeros`. The
  // defaults describe a mail that folder 1 lists for Paul: his address, retrieved by him, an
  // ordinary type and a content that is not empty. A test then changes just the value it is about.
  qint64 mail(const QDateTime &date, const QString &sujet, const QString &type = {},
              const QString &contenu = QStringLiteral("Bonjour"),
              const QString &destinataire = kMoi,
              const QString &nom = QStringLiteral("Jean Dupont"),
              const QString &resultat = QStringLiteral("Evènement créé"),
              const QString &retirePar = QStringLiteral("Paul")) {
    // Utilisateur: the user whose retrieval stored the mail.
    return Sql::inserer(QStringLiteral("Messages"),
                        {{QStringLiteral("DateHeure"), date},
                         {QStringLiteral("Utilisateur"), retirePar},
                         {QStringLiteral("emaildestinataire"), destinataire},
                         {QStringLiteral("nomExpediteur"), nom},
                         {QStringLiteral("Sujet"), sujet},
                         {QStringLiteral("Type"), type},
                         {QStringLiteral("Contenu"), contenu},
                         {QStringLiteral("ResultatMAJ"), resultat}});
  }
  // Returns the number to pass as `numSoc` to `evenement`.
  qint64 societe(const QString &nom) {
    return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom}});
  }
  // Both date columns receive the same instant, so these tests can't tell which of the two the
  // list reads. A `numSoc` of -1 stands for an event without company.
  qint64 evenement(qint64 numSoc, const QDateTime &date, const QString &detail,
                   const QString &utilisateur = QStringLiteral("Paul")) {
    return Sql::inserer(QStringLiteral("Evenements"),
                        {{QStringLiteral("NumSoc"), numSoc},
                         {QStringLiteral("DateEvenement"), date},
                         {QStringLiteral("DateCreationEvt"), date},
                         {QStringLiteral("Detail"), detail},
                         {QStringLiteral("Utilisateur"), utilisateur}});
  }
  // Must stay declared above `base`: the constructor relies on this order to have the environment
  // ready first.
  std::unique_ptr<Support::Environnement> env;
  std::unique_ptr<Support::BaseDeTest> base;
};

// Builds a list as the window would ask for it. Needs an open base, since the engine is asked from
// Sql; a test that needs the one-line form fills its own Demande, as `pageMails` does.
Resultat lister(int dossier, const QString &recherche = {}, bool choix = false,
                const QStringList &coches = {}, const Reglages &r = reglages()) {
  Demande d;
  d.dossier = dossier;
  d.recherche = recherche;
  d.choixUtilisateurs = choix;
  d.coches = coches;
  Reglages rr = r;
  // Set on a copy, after the base is open: the settings must name the engine really in use,
  // because the two engines don't follow the same rules, as `fenetreEvenements` shows for the
  // dates.
  rr.ModeODBC = Sql::estMySQL();
  return Construire(rr, d, maintenant());
}

}  // namespace

// Qt Test runs each slot once per row of the slot of the same name ending in _data. The rules and
// page pieces are pure functions tested without a base; each test on a base creates its own Banc
// for every row, so no row sees what another one wrote.
class TstListeMessagerie : public QObject {
  Q_OBJECT

 private slots:
  // --- rules -----------------------------------------------------------------------------

  void regleMail_data() {
    // The column names and types must match the QFETCH calls of `regleMail`, otherwise the test
    // stops at run time. A plain string literal given to a QString column is converted by Qt Test
    // from UTF-8, accents included.
    QTest::addColumn<int>("dossier");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("contenu");
    QTest::addColumn<bool>("admis");
    const QString bonjour = QStringLiteral("Bonjour");
    QTest::newRow("reçus: mail") << 1 << "" << bonjour << true;
    QTest::newRow("reçus: candidature") << 1 << "CAND" << bonjour << true;
    QTest::newRow("reçus: type compared exactly") << 1 << "cand" << bonjour << false;
    QTest::newRow("reçus: spam") << 1 << "SPAM" << bonjour << false;
    // The word is found in the middle of a sentence and whatever its capitals, and a short text
    // holding it leaves the received mails. The row with "appeler" below shows that a longer word
    // starting the same way doesn't count.
    QTest::newRow("reçus: short call") << 1 << ""
                                       << "Suite à votre Appel hier" << false;
    // The two bounds don't meet. Folder 1 takes a call back from 1,001 characters and folder 5
    // takes it up to 999, so a call of exactly 1,000 characters is in neither; the matching row of
    // folder 5 below fixes the other side.
    QTest::newRow("reçus: call of 1,000 characters") << 1 << "" << texte(1000) << false;
    QTest::newRow("reçus: call of 1,001 characters") << 1 << "" << texte(1001) << true;
    QTest::newRow("reçus: 'appeler' is no call") << 1 << ""
                                                 << "Merci de m'appeler" << true;
    QTest::newRow("appels: call of 999 characters") << 5 << "" << texte(999) << true;
    QTest::newRow("appels: call of 1,000 characters") << 5 << "" << texte(1000) << false;
    QTest::newRow("appels: APPEL in capitals") << 5 << ""
                                               << "APPEL de 0601020304" << true;
    // Short and holding the word, but "Appel vers" is a call made, not received; such calls are
    // events, listed in folder 6.
    QTest::newRow("appels: outgoing call") << 5 << ""
                                           << "Appel vers 0601020304" << false;
    // The type comes before the text: a mail typed CAND stays out of the calls even when its
    // content reads as one, while folder 1 admits that type.
    QTest::newRow("appels: candidate's short call") << 5 << "CAND"
                                                    << "appel de" << false;
    QTest::newRow("appels: no call") << 5 << "" << bonjour << false;
    QTest::newRow("indésirables: SPAM") << 3 << "SPAM" << bonjour << true;
    QTest::newRow("indésirables: NEWS") << 3 << "NEWS" << bonjour << true;
    QTest::newRow("indésirables: DELETED") << 3 << "DELETED" << bonjour << true;
    QTest::newRow("indésirables: mail") << 3 << "" << bonjour << false;
    QTest::newRow("accusés: A/R") << 12 << "A/R" << bonjour << true;
    QTest::newRow("accusés: mail") << 12 << "" << bonjour << false;
    // Folder 2 lists events and 0 is a heading of the folder list, so the mail rule must refuse an
    // ordinary mail in both.
    QTest::newRow("event folder") << 2 << "" << bonjour << false;
    QTest::newRow("heading") << 0 << "" << bonjour << false;
  }
  void regleMail() {
    QFETCH(int, dossier);
    QFETCH(QString, type);
    QFETCH(QString, contenu);
    QFETCH(bool, admis);
    QCOMPARE(AdmetMail(dossier, type, contenu), admis);
  }

  void regleEvenement_data() {
    QTest::addColumn<int>("dossier");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("utilisateur");
    QTest::addColumn<bool>("admis");
    const QString paul = QStringLiteral("Paul");
    QTest::newRow("envoyés: e-mail") << 2 << "Envoi E-mail : Devis" << paul << true;
    // An automatic sending counts as sent once its detail says "(exécuté)". The next row has the
    // same detail without that word and is refused.
    QTest::newRow("envoyés: automatic, done")
        << 2 << "Envoi auto relance (exécuté)" << paul << true;
    QTest::newRow("envoyés: automatic, planned") << 2 << "Envoi auto relance" << paul << false;
    QTest::newRow("appels émis") << 6 << "Appel vers 0601020304" << paul << true;
    QTest::newRow("appels émis: téléphonique") << 6 << "Appel téléphonique" << paul << true;
    // "Systeme" with its capital marks the program's own events, which are no calls of a user. The
    // comparison is exact, so a user who happens to be called "systeme" keeps his calls.
    QTest::newRow("appels émis: by Systeme") << 6 << "Appel vers 0601"
                                             << "Systeme" << false;
    QTest::newRow("appels émis: 'systeme' is a user") << 6 << "Appel vers 0601"
                                                      << "systeme" << true;
    // A campaign's mails and calls, filed under the user who ran it, once done.
    QTest::newRow("envoyés: campaign mail sent")
        << 2
        << "Campagne Mailing (CPG12)\r\nA B (a@b.fr)[3]\r\nEtat : Initialisé\r\n10:00:00 : "
           "Envoi réussi"
        << paul << true;
    // The state line is the same "Initialisé" as in the mail that was sent, so it can't decide:
    // what makes the difference is the outcome line, "Envoi réussi" or a failure.
    QTest::newRow("envoyés: campaign mail failed")
        << 2 << "Campagne Mailing (CPG12)\r\nEtat : Initialisé\r\n10:00:00 : Echec d envoi" << paul
        << false;
    QTest::newRow("envoyés: campaign mail not sent")
        << 2 << "Campagne Mailing (CPG12)\r\nEtat : Initialisé" << paul << false;
    // Unlike a campaign's mail, a call changes its state line: "Appelé" admits it here, and the
    // next row, still "Initialisé", is refused.
    QTest::newRow("appels émis: campaign call made")
        << 6
        << "Campagne Phoning (CPG4)\r\nA B (01)[3]\r\nEtat : Appelé\r\n16/03/2026 10:05:00 "
           "Paul : Intéressé"
        << paul << true;
    QTest::newRow("appels émis: campaign call not made")
        << 6 << "Campagne Phoning (CPG4)\r\nEtat : Initialisé" << paul << false;
    QTest::newRow("texto émis") << 7 << "SMS envoyé au 06" << paul << true;
    QTest::newRow("texto émis: texto") << 7 << "Texto : envoi groupé" << paul << true;
    // A received text message belongs to folder 11, a sent one to folder 7. The rows for 11 below
    // check the same split from the other side, so neither message is listed twice.
    QTest::newRow("texto émis: received") << 7 << "SMS reçu" << paul << false;
    QTest::newRow("imprimés: courrier") << 8 << "Courrier de relance" << paul << true;
    QTest::newRow("imprimés: devis") << 8 << "Impression devis n°12" << paul << true;
    QTest::newRow("imprimés: facture") << 8 << "Impression facture 7" << paul << true;
    QTest::newRow("texto reçus") << 11 << "SMS reçu" << paul << true;
    QTest::newRow("texto reçus: de") << 11 << "sms de Jean" << paul << true;
    QTest::newRow("texto reçus: sent") << 11 << "SMS envoyé" << paul << false;
    // From here the folder is found by a word inside the detail and not by its beginning:
    // "proposition" leads to 15, "virement" to 13, "RDV" to 16, "colloque" to 17. The detail of
    // the row for 18 holds none of these words.
    QTest::newRow("devis by keyword") << 15 << "Envoyer la proposition" << paul << true;
    QTest::newRow("facturation by keyword") << 13 << "Relancer le virement" << paul << true;
    QTest::newRow("rendez-vous") << 16 << "RDV chez le client" << paul << true;
    QTest::newRow("évènement") << 17 << "Colloque RH" << paul << true;
    QTest::newRow("divers") << 18 << "Rien de particulier" << paul << true;
    // The marked type is no longer found in the lower-cased detail: the keywords decide.
    QTest::newRow("marked type, other folder")
        << 13 << "(Facturation / Règlement) rendez-vous" << paul << false;
    QTest::newRow("marked type, keyword folder")
        << 16 << "(Facturation / Règlement) rendez-vous" << paul << true;
    // 0, 9 and 14 are headings and list nothing, whatever the text: "Courrier" is refused under 0
    // and 9 although folder 8 admits a detail that begins with it.
    QTest::newRow("heading 14") << 14 << "Rien" << paul << false;
    QTest::newRow("heading 0") << 0 << "Courrier" << paul << false;
    QTest::newRow("heading 9") << 9 << "Courrier" << paul << false;
  }
  void regleEvenement() {
    QFETCH(int, dossier);
    QFETCH(QString, detail);
    QFETCH(QString, utilisateur);
    QFETCH(bool, admis);
    QCOMPARE(AdmetEvenement(dossier, detail, utilisateur), admis);
  }

  // An empty type and CAND share the label MAIL, so a candidate's mail looks like any other in the
  // list. A longer type is cut to four characters, DELETED giving DELE, and a shorter one such as
  // A/R comes whole.
  void etiquettes() {
    QCOMPARE(EtiquetteMail(QString()), QStringLiteral("MAIL"));
    QCOMPARE(EtiquetteMail(QStringLiteral("CAND")), QStringLiteral("MAIL"));
    QCOMPARE(EtiquetteMail(QStringLiteral("DELETED")), QStringLiteral("DELE"));
    QCOMPARE(EtiquetteMail(QStringLiteral("A/R")), QStringLiteral("A/R"));
  }

  void recherche_data() {
    QTest::addColumn<QString>("recherche");
    QTest::addColumn<QString>("contenu");
    QTest::addColumn<QString>("sujet");
    QTest::addColumn<bool>("trouve");
    QTest::newRow("empty search") << ""
                                  << "x"
                                  << "" << true;
    // A mail with neither content nor subject is refused even when nothing is searched. This is
    // why "vide" is missing from each expected list of `mails()`.
    QTest::newRow("empty search, empty mail") << ""
                                              << ""
                                              << "" << false;
    QTest::newRow("capitals find small letters") << "DEVIS"
                                                 << ""
                                                 << "Votre devis" << true;
    QTest::newRow("small letters find capitals") << "devis"
                                                 << ""
                                                 << "VOTRE DEVIS" << true;
    // The accents are part of the comparison: É must be lowered to é, which a conversion limited
    // to ASCII letters wouldn't do.
    QTest::newRow("accented capitals") << "ÉTÉ"
                                       << "cet été"
                                       << "" << true;
    QTest::newRow("content") << "contrat"
                             << "Le contrat signé"
                             << "Re:" << true;
    // The search reads one text, the content directly followed by the subject with no separator:
    // "la fin" and "Sujet" give "la finSujet", which holds "finsujet" once the case is ignored.
    QTest::newRow("across content and subject") << "finsujet"
                                                << "la fin"
                                                << "Sujet" << true;
    // Fixes the order of that joined text. With the subject first it would be "Sujetla fin" and
    // this search would succeed.
    QTest::newRow("not across the other way") << "sujetla"
                                              << "la fin"
                                              << "Sujet" << false;
    QTest::newRow("absent") << "facture"
                            << "Bonjour"
                            << "Devis" << false;
  }
  void recherche() {
    QFETCH(QString, recherche);
    QFETCH(QString, contenu);
    QFETCH(QString, sujet);
    QFETCH(bool, trouve);
    QCOMPARE(RechercheTrouvee(recherche, contenu, sujet), trouve);
  }

  void utilisateurs_data() {
    QTest::addColumn<QStringList>("coches");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("droits");  // 0 none, 12 right 12 only, 1112 rights 11 and 12
    QTest::addColumn<bool>("choisi");
    const QStringList paul{QStringLiteral("Paul")}, jean{QStringLiteral("Jean")};
    // A row without user belongs to nobody in particular, so it passes even when no user is
    // ticked. `pageEvenements` relies on the same rule for its event with a null user.
    QTest::newRow("empty text, nothing ticked") << QStringList() << "" << 0 << true;
    QTest::newRow("nothing ticked") << QStringList() << "Paul" << 1112 << false;
    QTest::newRow("same name") << paul << "Paul" << 0 << true;
    QTest::newRow("name compared as the base compares names") << paul << "paul" << 0 << true;
    // The whole name must match: "Paul" being the start of "Paula" isn't enough for a user without
    // the rights.
    QTest::newRow("another name") << paul << "Paula" << 0 << false;
    // Ticking the current user also selects his address, here MonEmail of `reglages()`, compared
    // without regard to capitals.
    QTest::newRow("own address of the user") << paul << "PAUL@societe.fr" << 0 << true;
    // The firm appears among the users under its RaisonSociale, and ticking it stands for the
    // firm's address. The name ticked and the address are both compared without regard to
    // capitals.
    QTest::newRow("firm's address")
        << QStringList{QStringLiteral("société martin")} << "Contact@Societe.fr" << 0 << true;
    QTest::newRow("firm's address, firm not ticked") << paul << kSociete << 0 << false;
    // With both rights, the ticked name may also begin near the start of an address. It may start
    // at positions 0 to 3: "abcjean" has it at 3 and passes, "abcdjean" has it at 4 and doesn't.
    QTest::newRow("rights: name at the start") << jean << "jean.dupont@x.fr" << 1112 << true;
    QTest::newRow("rights: name at the fourth character") << jean << "abcjean@x.fr" << 1112 << true;
    QTest::newRow("rights: name at the fifth character")
        << jean << "abcdjean@x.fr" << 1112 << false;
    // Right 12 without right 11 gives nothing more than no right at all: both are needed for the
    // search by position.
    QTest::newRow("right 12 alone: name at the start") << jean << "jean.dupont@x.fr" << 12 << false;
    QTest::newRow("no rights: name at the start") << jean << "jean.dupont@x.fr" << 0 << false;
    // The empty entry is the firm without a name: its address and the texts without user,
    // never another user's rows, whatever the rights.
    const QStringList vide{QString()};
    // An empty string is found at position 0 of any text, so applying the position rule to the
    // empty entry would select every user's rows. The entry must be left out of that rule.
    QTest::newRow("rights: the empty entry, another address")
        << vide << "autre@x.fr" << 1112 << false;
    QTest::newRow("rights: the empty entry, another user") << vide << "Anne" << 1112 << false;
    QTest::newRow("rights: the empty entry, the firm's address")
        << vide << kSociete << 1112 << true;
    QTest::newRow("the empty entry, the firm's address") << vide << kSociete << 0 << true;
    QTest::newRow("the empty entry, no user") << vide << "" << 1112 << true;
  }
  void utilisateurs() {
    QFETCH(QStringList, coches);
    QFETCH(QString, texte);
    QFETCH(int, droits);
    QFETCH(bool, choisi);
    // Starts from settings without rights and turns the column into two flags: 0 leaves both
    // false, 12 sets Droit12 alone, 1112 sets both.
    Reglages r = reglages();
    r.Droit11 = droits == 1112;
    r.Droit12 = droits != 0;
    // The list holds an empty entry only for a firm without a name.
    if (coches.contains(QString())) r.RaisonSociale.clear();
    QCOMPARE(UtilisateurSelectionne(r, coches, texte), choisi);
  }

  // --- page pieces ------------------------------------------------------------------------

  void pieces_data() {
    QTest::addColumn<int>("vueEnLigne");
    QTest::addColumn<QString>("attendu");
    // The whole row is compared, down to its quotes and line ends. The links matter beyond the
    // looks: '#42' is the mail's number, and the right click adds "contextmenu" to it so that the
    // window can tell the two clicks apart.
    QTest::newRow("three lines")
        << 0
        << QStringLiteral(
               "<TR onMouseover=\"this.bgColor='#FFDDAA'\" onMouseOut=\"this.bgColor='FFFFFF'\" "
               "onclick=\"javascript:document.location.replace('#42')\" "
               "oncontextmenu=\"javascript:document.location.replace('#42contextmenu')\">\r\n"
               "<TD style='BORDER-BOTTOM: #E0E0E0 1pt solid' VALIGN='TOP'><FONT SIZE=1 "
               "FACE='ARIAL' COLOR=#FF1010>MAIL</FONT><FONT SIZE=1 FACE='ARIAL'><br>05/03<br>"
               "09:07</FONT></TD>\r\n"
               "<TD style='BORDER-BOTTOM: #E0E0E0 1pt solid'><FONT  SIZE=2 FACE='ARIAL'><B>"
               "Devis &lt;urgent&gt; &amp; suite</B><br><FONT COLOR=#A0A0A0>Jean &lt;jean@acme.fr"
               "&gt;<br><FONT SIZE=1 COLOR=#01A001>Lié &lt;ACME&gt;&nbsp;</FONT></FONT></TD>\r\n"
               "</TR>\r\n");
    // The same row with its breaks turned into "&nbsp;", so that date, time, subject, sender and
    // result stay on one line. The links and the escaping must not change with the form.
    QTest::newRow("one line")
        << 1
        << QStringLiteral(
               "<TR onMouseover=\"this.bgColor='#FFDDAA'\" onMouseOut=\"this.bgColor='FFFFFF'\" "
               "onclick=\"javascript:document.location.replace('#42')\" "
               "oncontextmenu=\"javascript:document.location.replace('#42contextmenu')\">\r\n"
               "<TD style='BORDER-BOTTOM: #E0E0E0 1pt solid' VALIGN='TOP'><FONT SIZE=1 "
               "FACE='ARIAL' COLOR=#FF1010>MAIL</FONT><FONT SIZE=1 FACE='ARIAL'>&nbsp;05/03"
               "&nbsp;09:07</FONT></TD>\r\n"
               "<TD style='BORDER-BOTTOM: #E0E0E0 1pt solid'><FONT  SIZE=2 FACE='ARIAL'><B>"
               "Devis &lt;urgent&gt; &amp; suite&nbsp;</B><FONT COLOR=#A0A0A0>Jean &lt;"
               "jean@acme.fr&gt;&nbsp;<FONT SIZE=1 COLOR=#01A001>Lié &lt;ACME&gt;&nbsp;</FONT>"
               "</FONT></TD>\r\n"
               "</TR>\r\n");
  }
  void pieces() {
    QFETCH(int, vueEnLigne);
    QFETCH(QString, attendu);
    // The values go in unescaped and come out escaped, so callers must not escape them first. The
    // 59 seconds given are dropped rather than rounded: 09:07:59 shows as 09:07.
    QCOMPARE(
        LigneMail(42, QStringLiteral("MAIL"), QDate(2026, 3, 5), QTime(9, 7, 59),
                  QStringLiteral("Devis <urgent> & suite"), QStringLiteral("Jean <jean@acme.fr>"),
                  QStringLiteral("Lié <ACME>"), vueEnLigne),
        attendu);
  }

  void piecesEvenementEtJour() {
    // Removing "PARTICULIER" leaves the space that followed it, hence "<BR> Jean". The name passes
    // through two functions and must be escaped once in all. An event row has no right-click link,
    // unlike a mail row.
    QCOMPARE(LigneEvenement(7, QDate(2026, 12, 1), QTime(14, 5), QStringLiteral("Divers"),
                            NomSocieteEvenement(QStringLiteral("PARTICULIER Jean <Dupont>")),
                            QStringLiteral("Paul & Co")),
             QStringLiteral(
                 "<TR onMouseover=\"this.bgColor='#FFDDAA'\" onMouseOut=\"this.bgColor='FFFFFF'\" "
                 "onclick=\"javascript:document.location.replace('#7')\">\r\n"
                 "<TD VALIGN='TOP'><FONT SIZE=1 FACE='ARIAL' COLOR=#FF1010>EVNT</FONT><FONT "
                 "SIZE=1 FACE='ARIAL'><br>01/12<br>14:05</FONT></TD>\r\n"
                 "<TD><FONT  SIZE=2 FACE='ARIAL'><B>Divers<BR> Jean &lt;Dupont&gt;</B><br><FONT "
                 "COLOR=#A0A0A0>Paul &amp; Co</FONT></FONT></TD>\r\n</TR>\r\n"));
    // The program's own events read in French.
    QVERIFY(LigneEvenement(8, QDate(2026, 12, 1), QTime(14, 5), QStringLiteral("Divers"),
                           QStringLiteral("ACME"), QStringLiteral("Systeme"))
                .contains(QStringLiteral("<FONT COLOR=#A0A0A0>Système</FONT>")));
    // The heading has French day and month names and a day of two digits, and no year.
    QCOMPARE(EnteteJour(QDate(2026, 3, 5)),
             QStringLiteral("<TR><TD COLSPAN=2><FONT SIZE=1 FACE='ARIAL' COLOR=#808080><br>"
                            "jeudi 05 mars<hr></TD></TR>\r\n"));
    // Just the word in capitals is removed, and even inside a longer one: "Particulier" stays,
    // while "PARTICULIERS" loses its first eleven letters and leaves "S".
    QCOMPARE(NomSocieteEvenement(QStringLiteral("Particulier PARTICULIERS")),
             QStringLiteral("Particulier S"));
    QVERIFY(DebutPage().startsWith(QStringLiteral("<HTML>")));
    // The body cancels the browser's own menu, while the mail rows handle the right click
    // themselves. The table opened here is closed by `FinPage`, so the two must be changed
    // together.
    QVERIFY(DebutPage().endsWith(
        QStringLiteral("<BODY oncontextmenu=\"return false\"><TABLE width=100%>\r\n")));
    QCOMPARE(FinPage(), QStringLiteral("</TABLE></BODY></HTML>"));
  }

  // --- mail folders on a base -------------------------------------------------------------

  void mails_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("dossier");
    QTest::addColumn<QString>("recherche");
    QTest::addColumn<bool>("choix");
    QTest::addColumn<QStringList>("coches");
    QTest::addColumn<QStringList>("attendus");
    const QStringList rien;
    // Seeded below: demain, meme1 and meme2 (the same second), spam8 then ok8 at 08:00, hier,
    // majuscules (recipient in capitals), societe (firm's address), login, vide (empty),
    // autre (another recipient), appel, spam, ar.
    Support::lignesMoteurs(
        "reçus", 1, QString(), false, rien,
        QStringList{"demain", "meme2", "meme1", "ok8", "majuscules", "societe", "login", "hier"});
    // Two other seeded mails have "Devis" in their subject and must not appear: "autre" has
    // another recipient and "anne" was retrieved by another user. The search narrows the user's
    // list and never widens it.
    Support::lignesMoteurs("reçus, search in capitals", 1, QStringLiteral("DEVIS"), false, rien,
                           QStringList{"meme1", "hier"});
    // "Jean Dupont" is the default sender of all the seeded mails, so one match on the sender
    // would list something here.
    Support::lignesMoteurs("reçus, search never reads the sender", 1, QStringLiteral("Dupont"),
                           false, rien, QStringList{});
    // Compared with the first list, "societe" and "login" are gone: ticking Paul keeps the mails
    // to his address, in capitals or not, but not those to the firm's address nor to his login
    // code.
    Support::lignesMoteurs("reçus, users chosen: Paul", 1, QString(), true, QStringList{"Paul"},
                           QStringList{"demain", "meme2", "meme1", "ok8", "majuscules", "hier"});
    Support::lignesMoteurs("reçus, users chosen: the firm", 1, QString(), true,
                           QStringList{"Société Martin"}, QStringList{"societe"});
    // Once the choice of users is on, ticking nobody means nobody. The first rows also tick nobody
    // but have the choice off, and there the ticks don't matter.
    Support::lignesMoteurs("reçus, users chosen: none", 1, QString(), true, rien, QStringList{});
    Support::lignesMoteurs("appels reçus", 5, QString(), false, rien, QStringList{"appel"});
    Support::lignesMoteurs("indésirables", 3, QString(), false, rien, QStringList{"spam8", "spam"});
    Support::lignesMoteurs("accusés", 12, QString(), false, rien, QStringList{"ar"});
  }
  // Seeds the same mails for each row of the table and changes just the request. Each number is
  // translated back to a nickname, so a failure names the mail that is extra, missing or out of
  // place.
  void mails() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(int, dossier);
    QFETCH(QString, recherche);
    QFETCH(bool, choix);
    QFETCH(QStringList, coches);
    QFETCH(QStringList, attendus);
    Banc b(moteur);
    QVERIFY2(b.base->ouverte(), b.base->erreur());
    // A number that was not seeded gives an empty name, which matches no expected entry, so a
    // stray row fails the comparison too.
    QHash<qint64, QString> noms;
    auto m = [&](const char *nom, const QDateTime &date, const QString &sujet,
                 const QString &type = {}, const QString &contenu = QStringLiteral("Bonjour"),
                 const QString &dest = kMoi) {
      noms.insert(b.mail(date, sujet, type, contenu, dest), QString::fromLatin1(nom));
    };
    // The mails are not inserted in the order of their dates: "hier" comes first here and last in
    // the folder's list. An order by number alone would therefore fail.
    m("hier", jour(-1, 17, 0), QStringLiteral("Devis accepté"), QStringLiteral("CAND"));
    m("ok8", jour(0, 8, 0), QStringLiteral("Rendez-vous"));
    // Same second as "ok8" with a higher number, so it is met first and refused by folder 1. "ok8"
    // must still be listed after it: a refused mail must not hide its neighbour of the same
    // second.
    m("spam8", jour(0, 8, 0), QStringLiteral("Promo"), QStringLiteral("SPAM"));
    m("meme1", jour(0, 9, 30), QStringLiteral("Votre devis"));
    m("meme2", jour(0, 9, 30), QStringLiteral("Autre sujet"));
    m("majuscules", jour(0, 7, 0), QStringLiteral("Relance"), {}, QStringLiteral("Bonjour"),
      kMoi.toUpper());
    m("societe", jour(0, 6, 0), QStringLiteral("Commande"), {}, QStringLiteral("Bonjour"),
      kSociete);
    m("login", jour(0, 5, 0), QStringLiteral("Login"), {}, QStringLiteral("Bonjour"), kCode);
    // Addressed to Paul and of an ordinary type, so its empty subject and content are the sole
    // reason for leaving it out.
    m("vide", jour(0, 4, 0), QString(), {}, QString());
    m("autre", jour(0, 3, 0), QStringLiteral("Devis"), {}, QStringLiteral("x"),
      QStringLiteral("autre@societe.fr"));
    // A short call to Paul's address: it must leave folder 1 and be the one mail of folder 5.
    m("appel", jour(-2, 11, 0), QStringLiteral("Message vocal"), {},
      QStringLiteral("Appel de 0601020304"));
    m("spam", jour(-3, 11, 0), QStringLiteral("Gagnez"), QStringLiteral("SPAM"));
    m("ar", jour(-3, 10, 0), QStringLiteral("Lu"), QStringLiteral("A/R"));
    m("demain", jour(1, 9, 0), QStringLiteral("Demain"));
    // Addressed to Paul's address but retrieved by Anne (who typed it as hers): never listed
    // for Paul without rights 11 and 12, nor Paul's own mail for her.
    noms.insert(b.mail(jour(0, 10, 0), QStringLiteral("Devis d'Anne"), {},
                       QStringLiteral("Bonjour"), kMoi, QStringLiteral("Jean Dupont"),
                       QStringLiteral("Evènement créé"), QStringLiteral("Anne")),
                QStringLiteral("anne"));
    // "meme2" and "meme1" share their second: both are listed, the newer number first.
    const Resultat r = lister(dossier, recherche, choix, coches);
    QVERIFY(r.ok);
    // True even where the expected list is empty: rows were read and then refused. That is what
    // separates this case from `dossierVide`, whose first requests read no row and give no page at
    // all.
    QVERIFY(r.lignesLues);
    QStringList listes;
    for (qint64 n : r.numeros) listes << noms.value(n);
    QCOMPARE(listes, attendus);
    QVERIFY(!r.tronquee);
    if (attendus.isEmpty()) QCOMPARE(r.page, DebutPage() + FinPage());
  }

  // Same-second mails, day headings and the page itself, in both forms.
  void pageMails_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("vueEnLigne");
    Support::lignesMoteurs("three lines", 0);
    Support::lignesMoteurs("one line", 1);
  }
  // Compares the complete page with one put together from `EnteteJour` and `LigneMail`. Those
  // pieces are checked against literal text elsewhere, so what is tested here is their order, the
  // headings and the values passed to them.
  void pageMails() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(int, vueEnLigne);
    Banc b(moteur);
    QVERIFY2(b.base->ouverte(), b.base->erreur());
    const qint64 demain = b.mail(jour(1, 9, 0), QStringLiteral("Demain"));
    // Subject, sender and result all hold characters that mean something in HTML, so each of the
    // three cells shows whether its value was escaped.
    const qint64 a1 =
        b.mail(jour(0, 9, 30, 15), QStringLiteral("<script>alert(1)</script>"),
               QStringLiteral("CAND"), QStringLiteral("Bonjour"), kMoi,
               QStringLiteral("Jean <jean@acme.fr>"), QStringLiteral("Lié à \"ACME & Fils\""));
    const qint64 a2 = b.mail(jour(0, 9, 30, 15), QStringLiteral("Second"));
    const qint64 hier = b.mail(jour(-1, 8, 5), QStringLiteral("Hier"));
    // Filled here because `lister` has no argument for the form of the rows; the other fields keep
    // their defaults.
    Demande d;
    d.vueEnLigne = vueEnLigne;
    Reglages r = reglages();
    r.ModeODBC = Sql::estMySQL();
    const Resultat res = Construire(r, d, maintenant());
    // a2 has the same second as a1 and comes first (newer number): both are listed.
    QCOMPARE(res.numeros, (QList<qint64>{demain, a2, a1, hier}));
    // A heading is written when the day differs from that of the row above, the comparison
    // starting from today. Tomorrow's mail therefore gets a heading, and today's rows need one
    // because they follow it.
    const QString page =
        DebutPage() + EnteteJour(maintenant().date().addDays(1)) +
        LigneMail(demain, QStringLiteral("MAIL"), maintenant().date().addDays(1), QTime(9, 0),
                  QStringLiteral("Demain"), QStringLiteral("Jean Dupont"),
                  QStringLiteral("Evènement créé"), vueEnLigne) +
        EnteteJour(maintenant().date()) +
        LigneMail(a2, QStringLiteral("MAIL"), maintenant().date(), QTime(9, 30),
                  QStringLiteral("Second"), QStringLiteral("Jean Dupont"),
                  QStringLiteral("Evènement créé"), vueEnLigne) +
        LigneMail(a1, EtiquetteMail(QStringLiteral("CAND")), maintenant().date(), QTime(9, 30),
                  QStringLiteral("<script>alert(1)</script>"),
                  QStringLiteral("Jean <jean@acme.fr>"), QStringLiteral("Lié à \"ACME & Fils\""),
                  vueEnLigne) +
        EnteteJour(maintenant().date().addDays(-1)) +
        LigneMail(hier, QStringLiteral("MAIL"), maintenant().date().addDays(-1), QTime(8, 5),
                  QStringLiteral("Hier"), QStringLiteral("Jean Dupont"),
                  QStringLiteral("Evènement créé"), vueEnLigne) +
        FinPage();
    QCOMPARE(res.page, page);
    // The expected page was made with the same `EnteteJour`, so a wrong date could agree with
    // itself. These literal headings tie the test to the clock's real day.
    QVERIFY(res.page.contains(QStringLiteral("lundi 16 mars")));
    QVERIFY(res.page.contains(QStringLiteral("mardi 17 mars")));

    // Without the tomorrow's mail, today's first rows have no heading; the values written
    // are escaped.
    Sql::supprimer(QStringLiteral("Messages"), Filtre(QStringLiteral("Num = ?"), {demain}));
    // This one goes too, so that "a1", the mail with the characters to escape, becomes the first
    // row of the page.
    Sql::supprimer(QStringLiteral("Messages"), Filtre(QStringLiteral("Num = ?"), {a2}));
    const Resultat sans = Construire(r, d, maintenant());
    QCOMPARE(sans.numeros, (QList<qint64>{a1, hier}));
    QVERIFY(sans.page.startsWith(DebutPage() + QStringLiteral("<TR onMouseover")));
    QVERIFY(!sans.page.contains(QStringLiteral("<script>")));
    QVERIFY(sans.page.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
    QVERIFY(sans.page.contains(QStringLiteral("Jean &lt;jean@acme.fr&gt;")));
    QVERIFY(sans.page.contains(QStringLiteral("Lié à &quot;ACME &amp; Fils&quot;")));
    // One rule line for one heading, yesterday's: today's row is now first and has none.
    QCOMPARE(sans.page.count(QStringLiteral("<hr>")), 1);
  }

  // 600 admitted mails: the 500 newest, and a note that the list is cut.
  void cinqCents_data() { Support::moteurs_data(); }
  void cinqCents() {
    QFETCH(Support::Moteur, moteur);
    Banc b(moteur);
    QVERIFY2(b.base->ouverte(), b.base->erreur());
    // Groups the 600 insertions into one commit instead of 600. It must be validated before the
    // list is read and checked.
    Sql::Transaction t;
    QList<qint64> nums;
    // Mail i is dated 600 - i minutes before now: the first is ten hours old, the last one minute.
    // Adding each number at the front leaves `nums` newest first, the order of `numeros`.
    for (int i = 0; i < 600; ++i)
      nums.prepend(b.mail(maintenant().addSecs(-60 * (600 - i)), QStringLiteral("Mail %1").arg(i)));
    QVERIFY(t.valider());
    const Resultat r = lister(1);
    QCOMPARE(r.numeros.size(), kMaxMails);
    // The size alone wouldn't show which end was cut: the 100 mails missing must be the oldest.
    QCOMPARE(r.numeros, nums.mid(0, kMaxMails));
    QVERIFY(r.tronquee);
    QVERIFY(r.page.contains(QStringLiteral("Seuls les 500 éléments les plus récents")));
    // Exactly 500 admitted: nothing is cut.
    Sql::supprimer(QStringLiteral("Messages"), Filtre(QStringLiteral("Num <= ?"), {nums.at(500)}));
    // Index 500 is the 501st newest mail, so deleting up to its number removed the 100 oldest and
    // left 500. The bound is reached but nothing is left over, and the note must not appear.
    const Resultat juste = lister(1);
    QCOMPARE(juste.numeros.size(), kMaxMails);
    QVERIFY(!juste.tronquee);
    QVERIFY(!juste.page.contains(QStringLiteral("Seuls les")));
  }

  // A query without rows gives an empty page (the file then holds a line break only); rows
  // none of which is admitted give the page's two pieces.
  void dossierVide_data() { Support::moteurs_data(); }
  void dossierVide() {
    QFETCH(Support::Moteur, moteur);
    Banc b(moteur);
    QVERIFY2(b.base->ouverte(), b.base->erreur());
    Resultat r = lister(1);
    QVERIFY(r.ok);
    QVERIFY(!r.lignesLues);
    QCOMPARE(r.page, QString());
    // The same check on the other table: folder 2 reads the events, and none has been written yet.
    r = lister(2);
    QVERIFY(r.ok);
    QCOMPARE(r.page, QString());
    // One row in each table, neither of which belongs to the folder asked for next: an ordinary
    // mail for the receipts, and an event that was not sent for folder 2.
    b.mail(jour(0, 9, 0), QStringLiteral("Hors dossier"));
    b.evenement(-1, jour(0, 9, 0), QStringLiteral("Rien"));
    r = lister(12);
    QVERIFY(r.numeros.isEmpty());
    r = lister(2);
    // The event was read and then refused, so the page now has its beginning and end, unlike the
    // empty text returned before the row existed.
    QVERIFY(r.lignesLues);
    QVERIFY(r.numeros.isEmpty());
    QCOMPARE(r.page, DebutPage() + FinPage());
  }

  // --- event folders on a base -------------------------------------------------------------

  // The window: 15 days back to one day ahead of now on the local base; from midnight
  // 15 days back to the end of today on the server.
  void fenetreEvenements_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<bool>("liste");
    // This slot runs before the test creates its Banc, so the dates are taken from the reference
    // instant and not from `maintenant()`. The two must agree for the bounds below to hold.
    const QDateTime m = Support::instantDeReference();  // Monday 16 March 2026, 10:00
    // Adds one row per engine for the same date, each with its own expected answer, since the two
    // windows differ.
    const auto deux = [](const char *nom, const QDateTime &d, bool sqlite, bool maria) {
      QTest::newRow(QByteArray("sqlite ").append(nom).constData())
          << Support::Moteur::SQLite << d << sqlite;
      QTest::newRow(QByteArray("mariadb ").append(nom).constData())
          << Support::Moteur::MariaDB << d << maria;
    };
    deux("15 days back plus a minute", m.addDays(-15).addSecs(60), true, true);
    // 1 March at 09:59. The local window begins at 10:00 that day and misses it by a minute; the
    // server's begins at midnight and has it.
    deux("15 days back less a minute", m.addDays(-15).addSecs(-60), false, true);
    // 28 February at 23:59, one minute before the server's window opens, so both engines leave it
    // out.
    deux("the day before the 15th day back", QDateTime(m.date().addDays(-16), QTime(23, 59)), false,
         false);
    deux("now", m, true, true);
    deux("today 23:59", QDateTime(m.date(), QTime(23, 59)), true, true);
    // 17 March at 09:59. The local window runs until 10:00 that day, while the server's closed at
    // the end of the 16th.
    deux("tomorrow 09:59", m.addDays(1).addSecs(-60), true, false);
    deux("tomorrow 10:01", m.addDays(1).addSecs(60), false, false);
  }
  void fenetreEvenements() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QDateTime, date);
    QFETCH(bool, liste);
    Banc b(moteur);
    QVERIFY2(b.base->ouverte(), b.base->erreur());
    // The detail belongs to folder 17 and the user is ticked in the request below, so the date
    // alone decides whether the event is listed.
    const qint64 n = b.evenement(-1, date, QStringLiteral("Colloque RH"));
    const Resultat r = lister(17, {}, false, {QStringLiteral("Paul")});
    QVERIFY(r.ok);
    QCOMPARE(r.numeros.contains(n), liste);
  }

  void pageEvenements_data() { Support::moteurs_data(); }
  void pageEvenements() {
    QFETCH(Support::Moteur, moteur);
    Banc b(moteur);
    QVERIFY2(b.base->ouverte(), b.base->erreur());
    const qint64 acme = b.societe(QStringLiteral("ACME <SA> & Fils"));
    const qint64 particulier = b.societe(QStringLiteral("PARTICULIER Jean Dupont"));
    const qint64 supprimee = b.societe(QStringLiteral("Supprimée"));
    // Deleted before its event is written, so that event points to a company number that no longer
    // exists. The event must stay in the list with an empty name instead of disappearing with its
    // company.
    Sql::supprimer(QStringLiteral("Societes"), Filtre(QStringLiteral("Num = ?"), {supprimee}));
    const qint64 e1 = b.evenement(acme, jour(0, 9, 0), QStringLiteral("Appel vers 0601"));
    const qint64 e2 = b.evenement(particulier, jour(-1, 15, 30), QStringLiteral("Appel vers 0602"));
    const qint64 e3 = b.evenement(-1, jour(-2, 11, 0), QStringLiteral("Appel vers 0603"));
    const qint64 e4 = b.evenement(supprimee, jour(-3, 11, 0), QStringLiteral("Appel vers 0604"));
    // Its number is not kept because it must not be listed; it would show as an extra entry in the
    // comparison below.
    b.evenement(acme, jour(-3, 10, 0), QStringLiteral("Appel vers 0605"),
                QStringLiteral("Systeme"));
    const qint64 e6 = b.evenement(acme, jour(-3, 9, 0), QStringLiteral("Appel télé"), QString());
    b.evenement(acme, jour(-3, 8, 0), QStringLiteral("Appel vers 0607"), QStringLiteral("Marie"));
    // A letter, so folder 6 must leave it out; it serves the requests on folder 8 further down.
    const qint64 e8 = b.evenement(acme, jour(-4, 8, 0), QStringLiteral("Courrier de relance"));

    // For the event folders the ticks count even though the choice of users is off: Marie's call
    // is filtered out here and comes back once she is ticked too.
    Resultat r = lister(6, {}, false, {QStringLiteral("Paul")});
    QVERIFY(r.ok);
    // "Systeme" is never in "Appels émis"; an event without a user is always listed; Marie is
    // not ticked.
    QCOMPARE(r.numeros, (QList<qint64>{e1, e2, e3, e4, e6}));
    // The bold text is the event's type and not its detail, "Appel vers 0601" being shown as
    // "Contact téléphonique". The company's name is escaped.
    QVERIFY(
        r.page.contains(QStringLiteral("<B>Contact téléphonique<BR>ACME &lt;SA&gt; &amp; "
                                       "Fils</B><br><FONT COLOR=#A0A0A0>Paul</FONT>")));
    QVERIFY(r.page.contains(QStringLiteral("<BR> Jean Dupont</B>")));
    QCOMPARE(r.page.count(QStringLiteral("<BR></B>")), 2);  // no company, deleted company
    // Today's first row has no heading; each earlier day one.
    QVERIFY(r.page.startsWith(DebutPage() + QStringLiteral("<TR onMouseover")));
    // Five rows on four days: today's has no heading, and the two events of three days back share
    // one.
    QCOMPARE(r.page.count(QStringLiteral("<hr>")), 3);
    // A right click on an event must give nothing that the window could take for a mail's menu.
    QVERIFY(!r.page.contains(QStringLiteral("contextmenu')")));

    r = lister(6, {}, false, {QStringLiteral("Paul"), QStringLiteral("Marie")});
    // Marie's call joins the five others. The one by "Systeme" still doesn't, so ticking more
    // users can't bring it in.
    QCOMPARE(r.numeros.size(), 6);
    r = lister(8, {}, false, {QStringLiteral("Paul")});
    QCOMPARE(r.numeros, (QList<qint64>{e8}));
    // The search box has no effect on the event folders.
    r = lister(8, QStringLiteral("introuvable"), false, {QStringLiteral("Paul")});
    QCOMPARE(r.numeros, (QList<qint64>{e8}));
  }

  // A firm's journal of sixteen days holding more calls than a page can show: the newest
  // 1,000, and the note.
  void milleEvenements_data() { Support::moteurs_data(); }
  void milleEvenements() {
    QFETCH(Support::Moteur, moteur);
    Banc b(moteur);
    QVERIFY2(b.base->ouverte(), b.base->erreur());
    const int total = kMaxEvenements + 20;
    // Four statements of 255 rows, which makes 1,020 events; with two dates per row each statement
    // binds 510 values. The inner loop stops at `total`, so a different total would just shorten
    // the last batch.
    for (int debut = 0; debut < total; debut += 255) {
      QStringList lignes;
      QVariantList v;
      for (int i = debut; i < std::min(total, debut + 255); ++i) {
        lignes << QStringLiteral("(-1, ?, ?, 'Appel vers 0601', 'Paul')");
        // Event i is i minutes old, so the first inserted is the newest, the reverse of
        // `cinqCents`. The oldest is 1,019 minutes back, about 17 hours, well inside the window:
        // nothing but the bound can remove an event.
        v << maintenant().addSecs(-60 * i) << maintenant().addSecs(-60 * i);
      }
      QVERIFY(Support::semer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, "
                                            "DateCreationEvt, Detail, Utilisateur) VALUES ") +
                                 lignes.join(QLatin1Char(',')),
                             v)
                  .isActive());
    }
    const Resultat r = lister(6, {}, false, {QStringLiteral("Paul")});
    QCOMPARE(r.numeros.size(), kMaxEvenements);
    QVERIFY(r.tronquee);
    // The text searched starts after the thousands digit, so the test doesn't depend on what
    // separates the 1 from the zeros.
    QVERIFY(r.page.contains(QStringLiteral("000 éléments les plus récents sont affichés.")));
    // The highest number belongs to the event inserted last, which here has the oldest date.
    const qint64 plusRecent =
        Sql::valeur(QStringLiteral("SELECT MAX(Num) FROM Evenements")).toLongLong();
    // The lowest number has the newest date and must come first. A list ordered by number would
    // put the other end first and cut the wrong events.
    QCOMPARE(r.numeros.first(),
             Sql::valeur(QStringLiteral("SELECT MIN(Num) FROM Evenements")).toLongLong());
    QVERIFY(!r.numeros.contains(plusRecent));  // the oldest are left out
  }

  // An event whose detail marks its type shows that type on its row, while the keywords
  // of the lower-cased detail choose its folder.
  void typeMarque_data() { Support::moteurs_data(); }
  void typeMarque() {
    QFETCH(Support::Moteur, moteur);
    Banc b(moteur);
    QVERIFY2(b.base->ouverte(), b.base->erreur());
    const qint64 e =
        b.evenement(-1, jour(0, 9, 0), QStringLiteral("(Facturation / Règlement) rendez-vous"));
    // The type written in the detail is that of folder 13, yet the event isn't there:
    // "rendez-vous", further on in the text, sends it to 16.
    QVERIFY(lister(13, {}, false, {QStringLiteral("Paul")}).numeros.isEmpty());
    const Resultat r = lister(16, {}, false, {QStringLiteral("Paul")});
    QCOMPARE(r.numeros, (QList<qint64>{e}));
    QVERIFY(r.page.contains(QStringLiteral("<B>Facturation / Règlement<BR>")));
  }
};

// Provides the main function that creates the application and runs the slots. The class is
// declared in this source file, so its moc output has to be included after it, or the program
// won't link.
QTEST_MAIN(TstListeMessagerie)
#include "tst_listemessagerie.moc"
