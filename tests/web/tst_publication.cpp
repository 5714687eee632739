// The job-offer page and its publication, on a seeded base: the page of no offer and of
// chosen offers (summary, levels, filled offers, reply contacts, markup of an offer never
// reaching the page, Windows-1252 with entities), the CSV file, the offer list and its
// period, the selection read as numbers only; the page of the firm kept whole when a restricted
// user builds it; then the window: "Enregistrer" keeping the
// password out of the shared settings, and "Publier" to the local FTP server (the "Rep."
// cases, a wrong password, a missing directory, the missing settings), an "Adresse FTP"
// that looks like a program, and the user's own command; settings the base refuses to keep
// leaving the window open with them.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include "common/ecrans.h"
#include "common/encodage.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/secrets.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "support/serveurs.h"
#include "ui/controles.h"
#include "web/formpublicationao.h"
#include "web/publicationftp.h"
#include "web/publicationpage.h"

namespace {

// Separates the records of the CSV file, which the page test splits on it.
const QString CrLf = QStringLiteral("\r\n");

// The start of the page, written out in full because the page without offers is compared byte for
// byte. Its anchor 'debut' is the target of the links back to the top that are checked further on.
const QString Tete = QStringLiteral(
    "<HTML>\r\n<meta http-equiv='Content-Type' content='text/html; charset=iso-8859-1'>\r\n"
    "<FONT Face='Arial' size=2><A NAME='debut'></A>\r\n");

// Aims at the middle of the zone where the button draws its caption, since that zone need not be
// the middle of the whole control.
void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

// Adds an offer and returns its number. The age in days also makes the reference: an age of 20
// gives an offer created 20 days ago with the reference REF-20. Two offers of the same age would
// therefore share a reference.
qint64 offre(const QString &fonction, int ilYa, const QString &etat, const QVariantMap &plus = {}) {
  QVariantMap v{{QStringLiteral("Fonction"), fonction},
                {QStringLiteral("DateCreation"), Horloge::aujourdhui().addDays(-ilYa)},
                {QStringLiteral("EtatAO"), etat},
                {QStringLiteral("ReferenceAO"), QStringLiteral("REF-") + QString::number(ilYa)},
                {QStringLiteral("TypeContrat"), QStringLiteral("CDI")},
                {QStringLiteral("Utilisateur"), QStringLiteral("paul")}};
  // Comes after the default values so that a column given by the caller replaces them, as the
  // tests do for "Utilisateur".
  for (auto it = plus.begin(); it != plus.end(); ++it) v[it.key()] = it.value();
  return Sql::inserer(QStringLiteral("AO"), v);
}

}  // namespace

// Some tests call the Publication functions directly and read what they return; the others open
// the window, fill its fields, click and then look at the temporary file, the base or the FTP
// server. Both kinds call preparer() first. A window test stores its selection before the window
// is opened, because the window reads it as it loads.
class TstPublication : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  // Declared after the environment, so it is also destroyed before it if a test object goes away
  // without cleanup().
  std::unique_ptr<Support::BaseDeTest> m_base;

  // The environment is made before the base that lives in it. User and rights belong to an object
  // shared by the whole program, so they are set again here and a test never inherits the rights
  // of the one before. The result is false when the base did not open, and callers then print its
  // error.
  bool preparer(Support::Moteur moteur) {
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(moteur);
    principale().Utilisateur = QStringLiteral("Paul");
    principale().Droits.clear();
    return m_base->ouverte();
  }

 private slots:
  // Goes in the reverse order of preparer(), with the windows first: they still use the base while
  // they are being unloaded.
  void cleanup() {
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
  }

  void page_data() { Support::moteurs_data(); }
  // One long scenario on a single base. The options object is changed as it goes, and offers a and
  // b are used again down to the list at the end, so a step moved or an offer added changes the
  // counts that follow.
  void page() {
    QVERIFY2(preparer(Support::moteurCourant()), m_base->erreur());
    // A user's settings are one text of name=value lines, and the address is read from its
    // MonEmail line.
    Sql::inserer(QStringLiteral("Utilisateurs"),
                 {{QStringLiteral("UserName"), QStringLiteral("paul")},
                  {QStringLiteral("Utilisateur"), QStringLiteral("Paul")},
                  {QStringLiteral("Parametres"),
                   QStringLiteral("Utilisateur=Paul\r\nMonEmail=paul@cabinet.fr\r\n")}});
    // This row holds the settings common to all users. It has an address too, but it is not a
    // person, so it must not be among those who can answer: the count below stays at 1.
    Sql::inserer(
        QStringLiteral("Utilisateurs"),
        {{QStringLiteral("UserName"), QStringLiteral("Systeme")},
         {QStringLiteral("Parametres"), QStringLiteral("MonEmail=commun@cabinet.fr\r\n")}});
    const QList<Publication::Responsable> resp = Publication::ChargerResponsables();
    QCOMPARE(resp.size(), 1);
    QCOMPARE(resp.first().email, QStringLiteral("paul@cabinet.fr"));

    Publication::Options o;
    // The tags in the name let the test see that the firm's name is written as text in the page.
    o.raisonSociale = QStringLiteral("Cabinet <b>Alpha</b>");
    // No offer.
    QByteArray vide = Publication::GenererContenu({}, o, resp);
    // With no offer the page still has its head, title and end, around a sentence saying so.
    QCOMPARE(vide, (Tete + QStringLiteral("<b>NOS POSTES A POURVOIR</B><BR><BR>\r\n<BR><BR>\r\n"
                                          "Aucune offre actuellement\r\n</FONT></HTML>\r\n\r\n"))
                       .toLatin1());
    o.format = Publication::Format::Csv;
    // With no offer there is no header line either, just one line break.
    QCOMPARE(Publication::GenererContenu({}, o, resp), QByteArray("\r\n"));
    // A number that matches no offer is ignored, and the result is the same as for an empty
    // selection.
    QCOMPARE(Publication::GenererContenu({424242}, o, resp), QByteArray("\r\n"));
    o.format = Publication::Format::Html;

    // The state "Clos gagné" must appear as "Pourvu". The skills hold a semicolon and quotes,
    // which matter only for the CSV part further on.
    const qint64 a =
        offre(QStringLiteral("<script>alert(1)</script>Soudeur"), 10, QStringLiteral("Clos gagné"),
              {{QStringLiteral("NiveauEtude"), 3},
               {QStringLiteral("Lieu"), QStringLiteral("Lyon")},
               {QStringLiteral("Competences"), QStringLiteral("TIG; \"MIG\"")}});
    const qint64 b = offre(QStringLiteral("Comptable"), 20, QStringLiteral("Annulé"),
                           {{QStringLiteral("TexteOriginal"),
                             QStringLiteral("Ligne 1\r\n<img src=x onerror=alert(1)>")}});
    // The page is produced as Windows-1252 bytes, so it is decoded before being searched.
    const QString page = Systeme::DepuisCp1252(Publication::GenererContenu({a, b}, o, resp));
    QVERIFY(!page.contains(QStringLiteral("<script>")));
    QVERIFY(
        page.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;Soudeur</FONT>"
                                     "&nbsp;&nbsp;<font color=#DD8010>Pourvu</font>")));
    // Level 3 is shown as Bac+3. The diploma was not given, and its label stays with nothing after
    // it.
    QVERIFY(page.contains(QStringLiteral("Formation : Bac+3<br>Dipl&ocirc;mes : <br>")));
    QVERIFY(page.contains(QStringLiteral("<A HREF='#debut' TARGET='_self'>D&eacute;but</A>")));
    QVERIFY(
        page.contains(QStringLiteral("La soci&eacute;t&eacute; Cabinet &lt;b&gt;Alpha&lt;/b&gt; "
                                     "recherche un Comptable")));
    // The subject of the mail is part of a link, so its blanks become %20 and its comma %2C. The
    // reference is REF-20 because the offer was created 20 days ago.
    QVERIFY(
        page.contains(QStringLiteral("envoyer votre candidature &agrave; Paul par Email &agrave; "
                                     "<A href='mailto:paul@cabinet.fr?subject=Candidature%20poste"
                                     "%20de%20Comptable%2C%20reference%20REF-20'>paul@cabinet.fr"
                                     "</a><br>")));
    // The reply fields left blank: the user in charge of the offer answers.
    QVERIFY(page.contains(QStringLiteral("Votre contact : Paul<br>")));
    // The summary, in the selection's order; the cancelled offer is published as open.
    const QString jourA = Horloge::aujourdhui().addDays(-10).toString(QStringLiteral("dd MM yyyy"));
    // The offer chosen first is given the anchor r1. The date in the summary is separated by
    // blanks, unlike the one in the window's list, which uses slashes.
    QVERIFY(
        page.contains(jourA + QStringLiteral("<b>   <A HREF='#r1' TARGET='_self'>&lt;script&gt;")));
    QVERIFY(
        page.contains(QStringLiteral("Comptable</a></b> <font size=1>(ref REF-20)</font><br>")));
    // The page ends with one empty line after its closing tag.
    QVERIFY(page.endsWith(QStringLiteral("</FONT></HTML>\r\n\r\n")));

    // The detailed level keeps the offer's lines, as text.
    o.niveau = Publication::Niveau::Detaillees;
    // A typed name and address replace those of the user in charge, who answered in the page
    // above.
    o.nomContact = QStringLiteral("Léa");
    o.emailReponse = QStringLiteral("rh@cabinet.fr");
    const QByteArray octets = Publication::GenererContenu({b}, o, resp);
    const QString detail = Systeme::DepuisCp1252(octets);
    // The line break of the offer's text becomes a br tag, while the tag typed in that text is
    // shown as characters.
    QVERIFY(detail.contains(QStringLiteral("Ligne 1<br>&lt;img src=x onerror=alert(1)&gt;<br>")));
    QVERIFY(detail.contains(QStringLiteral("Votre contact : L&eacute;a<br>")));
    QVERIFY(detail.contains(QStringLiteral("mailto:rh@cabinet.fr?subject=")));

    // The CSV: every column of AO, values without quotes nor semicolons.
    o.format = Publication::Format::Csv;
    // The options still hold the detailed level and the typed contact, which the CSV checks below
    // do not look at.
    const QStringList lignes =
        Systeme::DepuisCp1252(Publication::GenererContenu({a}, o, resp)).split(CrLf);
    QVERIFY(lignes.at(0).startsWith(QStringLiteral("Num;NumSoc;NumContact;ReferenceAO;Fonction;")));
    // The value was TIG; "MIG". The semicolon would start a new column and the quotes would end
    // the value, so both are removed and the pair around the result is the file's own.
    QVERIFY(lignes.at(1).contains(QStringLiteral("\"TIG MIG\"")));
    QCOMPARE(lignes.size(), 4);  // header, one offer, the final empty line twice over
    QVERIFY(lignes.at(2).isEmpty() && lignes.at(3).isEmpty());
    // A text a spreadsheet would run as a formula is written as text (the file is public).
    const qint64 formules = offre(QStringLiteral("=HYPERLINK(lien)"), 5, QStringLiteral("Ouvert"),
                                  {{QStringLiteral("Competences"), QStringLiteral("\t=1+1")},
                                   {QStringLiteral("Lieu"), QStringLiteral("@SOMME(A1)")},
                                   {QStringLiteral("Diplome"), QStringLiteral("-12,5")}});
    const QString csv = Systeme::DepuisCp1252(Publication::GenererContenu({formules}, o, resp));
    // A value starting with =, @ or a tab gets an apostrophe in front. "-12,5" also starts with a
    // sign a spreadsheet may compute, but it is a plain number and is left as it is.
    for (const char *attendu :
         {"\"'=HYPERLINK(lien)\"", "\"'\t=1+1\"", "\"'@SOMME(A1)\"", "\"-12,5\""})
      QVERIFY2(csv.contains(QString::fromUtf8(attendu)), qPrintable(csv));
    // This offer is only 5 days old and would be at the top of the list below, so it is removed
    // before the entries are counted.
    QCOMPARE(Sql::supprimer(QStringLiteral("AO"), Filtre(QStringLiteral("Num = ?"), {formules})),
             1);

    // The list: 360 days at most, 90 with the switch; the selection read as numbers only.
    const qint64 vieille = offre(QStringLiteral("Ancienne"), 100, QStringLiteral("Ouvert"));
    // Its 400 days put it beyond the 360-day limit, so it must be missing even without the 90-day
    // switch.
    offre(QStringLiteral("Trop ancienne"), 400, QStringLiteral("Ouvert"));
    // The stored form of a selection: offer numbers separated by blanks.
    const QString selection = QStringLiteral("%1 %2").arg(a).arg(vieille);
    QList<Publication::EntreeOffre> l = Publication::ListeOffres(false, selection);
    // The three entries are 10, 20 and 100 days old, newest first. The first and the last are in
    // the selection and come ticked.
    QCOMPARE(l.size(), 3);
    QCOMPARE(l.at(0).num, a);
    QVERIFY(l.at(0).coche && !l.at(1).coche && l.at(2).coche);
    // The list shows the offer's title as it was typed, tags included, because it is a text for
    // the window and not for the page.
    QCOMPARE(l.at(0).texte,
             Horloge::aujourdhui().addDays(-10).toString(QStringLiteral("dd/MM/yyyy")) +
                 QStringLiteral(" <script>alert(1)</script>Soudeur (paul)"));
    l = Publication::ListeOffres(true, selection);
    // The offer of 100 days drops out although it is in the selection: the period comes before the
    // ticks.
    QCOMPARE(l.size(), 2);
    // The text is cut at blanks, and a piece counts only if the whole of it is a number: "15)" and
    // "1=1" are left out, 12 and 18 are kept, and the second 12 is dropped as a duplicate.
    QCOMPARE(Publication::LireSelection(QStringLiteral("12 15) OR 1=1 -- 18 x 12")),
             (QList<qint64>{12, 18}));
  }

  // The page is the firm's, whoever builds it. Paul (service VENTES) and Marc (ACHATS) each
  // publish an offer. Paul restricted (rights 15 to 17, no right 12) lists and ticks only his
  // own; whatever he ticks, Marc's published offer stays on the page and in the stored
  // selection, through the window's load, its ticks, its period and "Enregistrer". The period
  // leaves an offer out for every user alike. Paul free lists both, and his ticks decide.
  void pageDeLaSociete_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("restreint");
    QTest::addColumn<QString>("decocher");  // the listed offer Paul unticks, empty: none
    QTest::addColumn<bool>("troisMois");
    QTest::addColumn<int>("ageMarc");           // days since Marc's offer was created
    QTest::addColumn<QStringList>("listees");   // Paul's list
    QTest::addColumn<QStringList>("publiees");  // the page's offers, in its order
    const QString paul = QStringLiteral("Poste Paul"), marc = QStringLiteral("Poste Marc");
    // The helper fills the engine column itself, so the values given here start at the second
    // column.
    Support::lignesMoteurs("restreint, rien de changé", true, QString(), false, 10,
                           QStringList{paul}, QStringList{paul, marc});
    // Paul removes his own offer and Marc's stays, although Paul cannot see it in his list.
    Support::lignesMoteurs("restreint, la sienne retirée", true, paul, false, 10, QStringList{paul},
                           QStringList{marc});
    // At 100 days Marc's offer is outside the 90-day period, so it leaves the page even though
    // Paul never had it to untick.
    Support::lignesMoteurs("restreint, l'autre hors période", true, QString(), true, 100,
                           QStringList{paul}, QStringList{paul});
    // The counterpart of the restricted rows: a user who can see Marc's offer can also take it off
    // the page.
    Support::lignesMoteurs("libre, l'autre retirée", false, marc, false, 10,
                           QStringList{paul, marc}, QStringList{paul});
    Support::lignesMoteurs("libre, rien de changé", false, QString(), false, 10,
                           QStringList{paul, marc}, QStringList{paul, marc});
  }
  void pageDeLaSociete() {
    QFETCH(bool, restreint);
    QFETCH(QString, decocher);
    QFETCH(bool, troisMois);
    QFETCH(int, ageMarc);
    QFETCH(QStringList, listees);
    QFETCH(QStringList, publiees);
    QVERIFY2(preparer(Support::moteurCourant()), m_base->erreur());
    // Each user's settings name a different service, and this is what separates Paul's offers from
    // Marc's when the rights are restricted.
    for (const auto &[nom, service] : {std::pair{QStringLiteral("Paul"), QStringLiteral("VENTES")},
                                       std::pair{QStringLiteral("Marc"), QStringLiteral("ACHATS")}})
      QVERIFY(Sql::inserer(QStringLiteral("Utilisateurs"),
                           {{QStringLiteral("UserName"), nom.toLower()},
                            {QStringLiteral("ComputerName"), QStringLiteral("poste")},
                            {QStringLiteral("Utilisateur"), nom},
                            {QStringLiteral("Parametres"), QStringLiteral("MonService=") + service +
                                                               QStringLiteral("\r\n")}}) > 0);
    QHash<QString, qint64> num;
    // The user is written "Paul", as in the users table, and not "paul" as offre() would put by
    // default.
    num.insert(QStringLiteral("Poste Paul"),
               offre(QStringLiteral("Poste Paul"), 5, QStringLiteral("Ouvert"),
                     {{QStringLiteral("Utilisateur"), QStringLiteral("Paul")}}));
    num.insert(QStringLiteral("Poste Marc"),
               offre(QStringLiteral("Poste Marc"), ageMarc, QStringLiteral("Ouvert"),
                     {{QStringLiteral("Utilisateur"), QStringLiteral("Marc")}}));
    // Both offers are published before the window opens, so an offer missing later was lost by the
    // window or removed by the period or a tick.
    Parametres::FixerValeur(
        QStringLiteral("AOPublic"),
        Publication::EcrireSelection(
            {num.value(QStringLiteral("Poste Paul")), num.value(QStringLiteral("Poste Marc"))}));
    // Sets the service of the user who is running the program; the rows added above only describe
    // the services of the owners of the offers.
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    QStringList d;
    // Builds the 18 rights, numbered 0 to 17. For the restricted user number 12 is 0 and numbers
    // 15 to 17 are 1; for the free user it is the reverse. The others are always 1, so nothing
    // else differs between the two.
    for (int i = 0; i < 18; ++i)
      d << ((i == 12) ? (restreint ? QStringLiteral("0") : QStringLiteral("1"))
            : i >= 15 ? (restreint ? QStringLiteral("1") : QStringLiteral("0"))
                      : QStringLiteral("1"));
    // The rights are stored as one text with a semicolon after each value, the last one included.
    principale().Droits = d.join(QLatin1Char(';')) + QLatin1Char(';');
    // A failed check leaves the method at once, so the service and the rights are restored by a
    // guard, which runs on every way out and while the base is still open.
    const auto retablir = qScopeGuard([] {
      Parametres::FixerValeur(QStringLiteral("MonService"), QString());
      principale().Droits.clear();
    });
    // Collects the message boxes instead of showing them, so the test neither waits for a click
    // nor misses an unexpected message.
    Systeme::RepondeurEnregistreur messages;

    // The comma operator registers the window first, then brings it up by its name. The cast gives
    // null if what comes back is not this window, and the check below stops the test there.
    auto *f = qobject_cast<FormPublicationAO *>(
        (Publication::EnregistrerEcran(), Ecrans::Devant(QStringLiteral("FormPublicationAO"))));
    QVERIFY(f);
    // Keeps the window within 1024 by 728, the height being 768 less 40.
    f->resize(std::min(f->width(), 1024), std::min(f->height(), 768 - 40));
    // An entry reads "dd/MM/yyyy Poste Paul (Paul)". Cut at blanks, its parts 1 and 2 are the two
    // words of the title. This works because both titles used here have exactly two words.
    const auto listees_ = [f] {
      QStringList l;
      for (int i = 0; i < f->List1->count(); ++i)
        l << f->List1->item(i)->text().section(QLatin1Char(' '), 1, 2);
      return l;
    };
    QCOMPARE(listees_(), listees);
    // The window's load rebuilt the page: nothing of the firm's was lost by it.
    QCOMPARE(Publication::LireSelection(f->AOPublic()).size(), 2);
    // No row both changes the period and unticks an offer, so the two effects are seen separately.
    if (troisMois) f->mois3->setChecked(true);
    // Finds the offer by its title in the entry's text. An offer missing from the list is simply
    // not found, and nothing is unticked.
    for (int i = 0; i < f->List1->count(); ++i)
      if (!decocher.isEmpty() && f->List1->item(i)->text().contains(decocher))
        f->List1->item(i)->setCheckState(Qt::Unchecked);
    // This click stores the selection and writes the page; both are read back below.
    cliquer(f->Generer);

    // The stored selection and the page hold the same offers, in the list's order.
    QList<qint64> attendues;
    // The offers are numbered by the base, so the expected titles are turned into numbers through
    // the table filled at their creation.
    for (const QString &p : publiees) attendues << num.value(p);
    QCOMPARE(Publication::LireSelection(Parametres::Valeur(QStringLiteral("AOPublic"))), attendues);
    // The page is read from the file on disk, the same one that "Publier" sends.
    QFile page(Publication::FichierTemporaire());
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString texte = Systeme::DepuisCp1252(page.readAll());
    QStringList surLaPage;
    // The font tag in front of the title belongs to the offer's own block, so a title present only
    // in the summary is not counted.
    for (const QString &p : {QStringLiteral("Poste Paul"), QStringLiteral("Poste Marc")})
      if (texte.contains(QStringLiteral("size=4 color=#0>") + p)) surLaPage << p;
    // The loop above always finds Paul before Marc. Sorting by the place of each title in the page
    // brings back the page's real order, without which the comparison could not notice a wrong
    // one.
    std::sort(surLaPage.begin(), surLaPage.end(), [&texte](const QString &a, const QString &b) {
      return texte.indexOf(a) < texte.indexOf(b);
    });
    QCOMPARE(surLaPage, publiees);
    // What Paul sees stays his: his list, and his ticks only.
    QCOMPARE(listees_(), troisMois ? QStringList{QStringLiteral("Poste Paul")} : listees);
    // Saving must be silent for a restricted user too: no box tells him about offers he does not
    // see.
    QCOMPARE(messages.textes(), QStringList());
    // The row's name becomes part of the picture's name, with hyphens for blanks and no commas. It
    // is read as UTF-8 because some names have accents.
    Support::photo(
        f, QStringLiteral("publication-page-") + QString::fromUtf8(QTest::currentDataTag())
                                                     .replace(QLatin1Char(' '), QLatin1Char('-'))
                                                     .remove(QLatin1Char(',')));
  }

  // Who answers the candidates, for each way of filling the two reply fields: a field left
  // blank is taken from the user in charge of the offer; what nobody gives is left out, never
  // shown as an empty contact or an empty mailto: link.
  void reponse_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("utilisateur");  // the offer's user
    QTest::addColumn<QString>("contact");      // the "Votre contact" shown, empty: no line
    QTest::addColumn<QString>("adresse");      // the mailto: address, empty: no link
    // The variables paul and Paul are the login and the name shown to candidates. The page writes
    // the é of Léa as an entity, hence the separate expected form.
    const QString paul = QStringLiteral("paul"), rh = QStringLiteral("rh@cabinet.fr"),
                  mel = QStringLiteral("paul@cabinet.fr"), lea = QStringLiteral("Léa"),
                  leaHtml = QStringLiteral("L&eacute;a"), Paul = QStringLiteral("Paul");
    Support::lignesMoteurs("champs vides", QString(), QString(), paul, Paul, mel);
    // Both fields are filled, so nothing comes from the user in charge.
    Support::lignesMoteurs("champs tapés", lea, rh, paul, leaHtml, rh);
    // The two fields are completed one by one: here the address is the typed one and the name
    // comes from the user. The next row is the reverse.
    Support::lignesMoteurs("adresse seule", QString(), rh, paul, Paul, rh);
    Support::lignesMoteurs("nom seul", lea, QString(), paul, leaHtml, mel);
    // Fields holding nothing but blanks count as empty.
    Support::lignesMoteurs("blancs", QStringLiteral("  "), QStringLiteral(" "), paul, Paul, mel);
    // "Tous" is the login of no user in the base, so there is nobody to complete the empty fields.
    Support::lignesMoteurs("responsable inconnu", QString(), QString(), QStringLiteral("Tous"),
                           QString(), QString());
  }
  void reponse() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, nom);
    QFETCH(QString, email);
    QFETCH(QString, utilisateur);
    QFETCH(QString, contact);
    QFETCH(QString, adresse);
    QVERIFY2(preparer(moteur), m_base->erreur());
    Sql::inserer(QStringLiteral("Utilisateurs"),
                 {{QStringLiteral("UserName"), QStringLiteral("paul")},
                  {QStringLiteral("Utilisateur"), QStringLiteral("Paul")},
                  {QStringLiteral("Parametres"),
                   QStringLiteral("Utilisateur=Paul\r\nMonEmail=paul@cabinet.fr\r\n")}});
    // The age of 5 days gives the reference REF-5 looked for when there is no address.
    const qint64 a = offre(QStringLiteral("Soudeur"), 5, QStringLiteral("Ouvert"),
                           {{QStringLiteral("Utilisateur"), utilisateur}});
    Publication::Options o;
    o.raisonSociale = QStringLiteral("Cabinet Alpha");
    o.nomContact = nom;
    o.emailReponse = email;
    const QString page = Systeme::DepuisCp1252(
        Publication::GenererContenu({a}, o, Publication::ChargerResponsables()));
    // These three checks hold for every row. They look for what an empty name or address would
    // leave behind: a label with nothing after it, a link with no address, and two blanks where
    // the name should be.
    QVERIFY2(!page.contains(QStringLiteral("Votre contact : <br>")), qPrintable(page));
    QVERIFY2(!page.contains(QStringLiteral("mailto:?")), qPrintable(page));
    QVERIFY2(!page.contains(QStringLiteral("&agrave;  par")), qPrintable(page));
    // With no name the contact line disappears altogether; with one, the name stands both in that
    // line and in the sentence asking for the application.
    if (contact.isEmpty()) {
      QVERIFY2(!page.contains(QStringLiteral("Votre contact")), qPrintable(page));
    } else {
      QVERIFY2(page.contains(QStringLiteral("Votre contact : ") + contact + QStringLiteral("<br>")),
               qPrintable(page));
      QVERIFY2(page.contains(QStringLiteral("envoyer votre candidature &agrave; ") + contact),
               qPrintable(page));
    }
    // Without an address there must be no mail link at all, but the candidate is still asked to
    // quote the reference.
    if (adresse.isEmpty()) {
      QVERIFY2(!page.contains(QStringLiteral("mailto:")), qPrintable(page));
      QVERIFY2(page.contains(QStringLiteral("en rappelant la r&eacute;f&eacute;rence REF-5")),
               qPrintable(page));
    } else {
      QVERIFY2(
          page.contains(QStringLiteral("<A href='mailto:") + adresse + QStringLiteral("?subject=")),
          qPrintable(page));
    }
  }

  // The format is given as a number: the default names show that 0 is the HTML page and 1 the CSV
  // file. It matters only when the text names no file.
  void cibles_data() {
    QTest::addColumn<QString>("rep");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("repertoire");
    QTest::addColumn<QString>("nom");
    // A file name typed by the user is kept as it is, even when its ending does not fit the
    // format: here .htm with the CSV format.
    QTest::newRow("dossier et fichier") << "www/emplois/offres.htm" << 1 << "www/emplois/"
                                        << "offres.htm";
    QTest::newRow("racine") << "/offres.html" << 0 << "/"
                            << "offres.html";
    QTest::newRow("majuscules") << "www/OFFRES.HTML" << 0 << "www/"
                                << "OFFRES.HTML";
    // Without a slash the text is taken as a directory, even if it looks like a file, and the
    // default name is used. In publier() this same text fails because the server has no such
    // directory.
    QTest::newRow("sans barre") << "offres.html" << 0 << "offres.html"
                                << "annonces.html";
    // A slash is there, but the name after it is too short to be taken for a file, so the whole
    // text is the directory.
    QTest::newRow("nom court") << "www/ab.html" << 0 << "www/ab.html"
                               << "annonces.html";
    // With two parts that look like files the text is not split, and the whole of it is again the
    // directory.
    QTest::newRow("deux fichiers") << "www/aaa.html/bbb.csv" << 1 << "www/aaa.html/bbb.csv"
                                   << "annonces.csv";
    QTest::newRow("vide") << "" << 1 << ""
                          << "annonces.csv";
  }
  void cibles() {
    QFETCH(QString, rep);
    QFETCH(int, format);
    QFETCH(QString, repertoire);
    QFETCH(QString, nom);
    // The number is turned into the format here; the rows give 0 or 1 and nothing else.
    const Publication::Cible c = Publication::AnalyserRepFTP(rep, Publication::Format(format));
    QCOMPARE(c.repertoire, repertoire);
    QCOMPARE(c.nom, nom);
    // A command is recognised by its ending, even when arguments follow it, and the ending counts
    // in small letters only, as the third check shows.
    QVERIFY(Publication::EstCommande(QStringLiteral("C:\\Outils\\publier.bat")));
    QVERIFY(Publication::EstCommande(QStringLiteral("publier.exe ftp.site.fr")));
    QVERIFY(!Publication::EstCommande(QStringLiteral("PUBLIER.EXE")));
  }

  void publier_data() {
    QTest::addColumn<QString>("rep");
    QTest::addColumn<QString>("motDePasse");  // empty: the account's
    QTest::addColumn<QString>("fichier");     // where it lands, empty: nowhere
    QTest::addColumn<QString>("erreur");      // a word of the error line
    QTest::addColumn<bool>("sansTls");        // the server's listener that knows no TLS
    QTest::addColumn<bool>("enClair");        // "FTP sans chiffrement" ticked
    // The file column has two uses: it says where the page must land, and when empty it marks a
    // row that must fail with the word given in the next column.
    QTest::newRow("dossier et fichier") << "www/emplois/offres.htm"
                                        << ""
                                        << "www/emplois/offres.htm"
                                        << "" << false << false;
    QTest::newRow("racine") << "/offres.html"
                            << ""
                            << "offres.html"
                            << "" << false << false;
    // A directory alone gets the default name: "www" becomes www/annonces.html, although no slash
    // was typed at its end.
    QTest::newRow("dossier") << "www"
                             << ""
                             << "www/annonces.html"
                             << "" << false << false;
    QTest::newRow("vide") << ""
                          << ""
                          << "annonces.html"
                          << "" << false << false;
    QTest::newRow("sans barre") << "offres.html"
                                << ""
                                << ""
                                << "répertoire" << false << false;
    QTest::newRow("dossier absent") << "www/absent/offres.htm"
                                    << ""
                                    << ""
                                    << "répertoire" << false << false;
    QTest::newRow("mauvais mot de passe") << "www"
                                          << "faux-secret-42"
                                          << ""
                                          << "refusée" << false << false;
    // A server that knows no TLS never gets the password, unless clear FTP is allowed.
    QTest::newRow("serveur sans TLS") << "www"
                                      << ""
                                      << ""
                                      << "n'accepte pas de connexion chiffrée" << true << false;
    // The same server as in the row above. Ticking the box is the only difference, and it turns
    // the refusal into a success.
    QTest::newRow("serveur sans TLS, FTP en clair permis") << "www"
                                                           << ""
                                                           << "www/annonces.html"
                                                           << "" << true << true;
  }
  void publier() {
    QFETCH(QString, rep);
    QFETCH(QString, motDePasse);
    QFETCH(QString, fichier);
    QFETCH(QString, erreur);
    QFETCH(bool, sansTls);
    QFETCH(bool, enClair);
    QVERIFY2(preparer(Support::Moteur::SQLite), m_base->erreur());
    Support::CompteFtp ftp;
    // Without a running server the rows could only fail for the wrong reason, so the test stops
    // here with the server's own error.
    QVERIFY2(ftp.disponible(), ftp.erreur());
    // The local server has its own certificate, given to the program through this variable for the
    // length of the test.
    qputenv("TAMSROW_CA_BUNDLE", QFile::encodeName(ftp.certificat()));
    // The variable belongs to the whole process, so a guard removes it even when a check fails
    // halfway.
    const auto finCertificat = qScopeGuard([] { qunsetenv("TAMSROW_CA_BUNDLE"); });
    // Leaving a file there creates www/emplois, which the first row needs. It is also the witness:
    // after a failure it must be the only file on the server.
    QVERIFY(ftp.deposer(QStringLiteral("www/emplois/lisez-moi.txt"), "x"));
    const qint64 a = offre(QStringLiteral("Soudeur"), 5, QStringLiteral("Ouvert"));
    // Stored before the window is opened, so that the offer is already ticked when the list is
    // filled.
    Parametres::FixerValeur(QStringLiteral("AOPublic"), QString::number(a));
    Systeme::RepondeurEnregistreur messages;

    auto *f = qobject_cast<FormPublicationAO *>(
        (Publication::EnregistrerEcran(), Ecrans::Devant(QStringLiteral("FormPublicationAO"))));
    QVERIFY(f);
    QCOMPARE(f->List1->count(), 1);
    QCOMPARE(f->List1->item(0)->checkState(), Qt::Checked);
    f->envoi()->setIntervalle(20);
    // The port chooses between the server's two listeners; the address and the account are the
    // same for both.
    f->AdresseFTP->setText(
        QStringLiteral("127.0.0.1:%1").arg(sansTls ? ftp.portSansTls() : ftp.port()));
    f->FtpEnClair->setChecked(enClair);
    f->LoginFTP->setText(ftp.utilisateur());
    // The account's real password is used unless the row gives another one.
    f->PasswordFTP->setText(motDePasse.isEmpty() ? ftp.motDePasse() : motDePasse);
    f->RepFTP->setText(rep);
    // Set up before the click, so the signal cannot be missed.
    QSignalSpy fin(f, &FormPublicationAO::PublicationTerminee);
    cliquer(f->BoutonPublier);
    // The wait sees only signals sent after it begins, so the click must return before the
    // publication ends. A transfer that gives no answer within 30 seconds fails here.
    QVERIFY(fin.wait(30000));
    const QString reponse = f->ReponseFTP->toPlainText();
    // Checked before the result is looked at, so it holds for successes and failures alike: the
    // password must never be copied into the text shown.
    QVERIFY2(!reponse.contains(f->PasswordFTP->text()), qPrintable(reponse));
    if (fichier.isEmpty()) {
      QCOMPARE(fin.first().first().toBool(), false);
      QVERIFY2(reponse.contains(erreur), qPrintable(reponse));
      // The count of bytes is shown even after a failure.
      QVERIFY(reponse.contains(QStringLiteral(" octets envoyés")));
      // The user reads French only: neither the library's nor the server's English words.
      for (const char *anglais :
           {"bytes", "Access denied", "Login denied", "Couldn't", "Failed", "server", "denied"})
        QVERIFY2(!reponse.contains(QLatin1String(anglais), Qt::CaseInsensitive),
                 qPrintable(reponse));
      // A refused publication must leave nothing on the server, not even an empty or partial file.
      QCOMPARE(ftp.fichiers(), QStringList{QStringLiteral("www/emplois/lisez-moi.txt")});
      // A failure is told in the window's reply field and not in a box.
      QCOMPARE(messages.nombre(), 0);
    } else {
      QCOMPARE(fin.first().first().toBool(), true);
      QFile local(Publication::FichierTemporaire());
      QVERIFY(local.open(QIODevice::ReadOnly));
      const QByteArray envoye = local.readAll();
      // The file on the server must equal the local one byte for byte, so a transfer that changed
      // line breaks or accents would fail.
      QCOMPARE(ftp.contenu(fichier), envoye);
      QVERIFY(Systeme::DepuisCp1252(envoye).contains(QStringLiteral("Soudeur")));
      // The reply starts with the exact size of the file, so a page of 1500 bytes would give "1500
      // Octets envoyés" on its first line.
      QVERIFY2(
          reponse.startsWith(QString::number(envoye.size()) + QStringLiteral(" Octets envoyés\n")),
          qPrintable(reponse));
      QVERIFY(reponse.endsWith(QStringLiteral(" Ko/sec")));
      // Clear FTP ticked: the warning stands under the box.
      const auto *avertissement = f->findChild<QLabel *>(QStringLiteral("AvertissementFtpEnClair"));
      QVERIFY(avertissement);
      // Visibility is asked relative to the window, so the answer depends on the label and its
      // parents up to the window, and not on whether the window itself is shown.
      QCOMPARE(avertissement->isVisibleTo(f), enClair);
      // One box, naming the page as it stands on the server.
      QCOMPARE(messages.textes(), QStringList{QStringLiteral("Le fichier des annonces est en "
                                                             "ligne : ") +
                                              fichier.section(QLatin1Char('/'), -1)});
    }
    Support::photo(
        f, QStringLiteral("publication-") + QString::fromLatin1(QTest::currentDataTag())
                                                .replace(QLatin1Char(' '), QLatin1Char('-')));
  }

  // A transfer the server refuses for another reason (the file's name is a folder there)
  // is told in French; the server's answer goes to the error log.
  void transfertRefuse() {
    QVERIFY2(preparer(Support::Moteur::SQLite), m_base->erreur());
    Support::CompteFtp ftp;
    QVERIFY2(ftp.disponible(), ftp.erreur());
    qputenv("TAMSROW_CA_BUNDLE", QFile::encodeName(ftp.certificat()));
    const auto finCertificat = qScopeGuard([] { qunsetenv("TAMSROW_CA_BUNDLE"); });
    // Putting a file under www/offres.htm makes a folder of that name, and the server then cannot
    // store a file under it.
    QVERIFY(ftp.deposer(QStringLiteral("www/offres.htm/lisez-moi.txt"), "x"));
    const qint64 a = offre(QStringLiteral("Soudeur"), 5, QStringLiteral("Ouvert"));
    Parametres::FixerValeur(QStringLiteral("AOPublic"), QString::number(a));
    Systeme::RepondeurEnregistreur messages;
    auto *f = qobject_cast<FormPublicationAO *>(
        (Publication::EnregistrerEcran(), Ecrans::Devant(QStringLiteral("FormPublicationAO"))));
    QVERIFY(f);
    f->envoi()->setIntervalle(20);
    f->AdresseFTP->setText(QStringLiteral("127.0.0.1:%1").arg(ftp.port()));
    f->LoginFTP->setText(ftp.utilisateur());
    f->PasswordFTP->setText(ftp.motDePasse());
    // This text is split into the directory www/ and the file offres.htm. The directory exists, so
    // the failure comes from the transfer itself and not from the directory as in publier().
    f->RepFTP->setText(QStringLiteral("www/offres.htm"));
    QSignalSpy fin(f, &FormPublicationAO::PublicationTerminee);
    cliquer(f->BoutonPublier);
    QVERIFY(fin.wait(30000));
    // The publication must still announce its end, with false, so the window does not wait for an
    // answer that will not come.
    QCOMPARE(fin.first().first().toBool(), false);
    const QString reponse = f->ReponseFTP->toPlainText();
    QVERIFY2(reponse.contains(QStringLiteral("Échec du transfert FTP")), qPrintable(reponse));
    // The server's own answer (English) is kept for the error log, not shown.
    QVERIFY2(!reponse.contains(QStringLiteral(" : ")), qPrintable(reponse));
    QVERIFY2(!reponse.contains(f->PasswordFTP->text()), qPrintable(reponse));
    // The folder and its file are as they were before the attempt.
    QCOMPARE(ftp.fichiers(), QStringList{QStringLiteral("www/offres.htm/lisez-moi.txt")});
    Support::photo(f, QStringLiteral("publication-transfert-refuse"));
  }

  // What "Publier" does not send: missing settings, an address that looks like a program;
  // the user's own command; "Enregistrer" keeping the password in the secrets store.
  void reglages() {
    // The steps build on one another in a single window: each one completes or replaces the fields
    // left by the one before, so their order counts.
    QVERIFY2(preparer(Support::Moteur::SQLite), m_base->erreur());
    Systeme::RepondeurEnregistreur messages;
    Publication::EnregistrerEcran();
    auto *f =
        qobject_cast<FormPublicationAO *>(Ecrans::Devant(QStringLiteral("FormPublicationAO")));
    QVERIFY(f);
    // Address and login are filled but not the password, so one missing setting is enough to stop
    // the publication.
    f->AdresseFTP->setText(QStringLiteral("ftp.cabinet.fr"));
    f->LoginFTP->setText(QStringLiteral("cabinet"));
    cliquer(f->BoutonPublier);
    QCOMPARE(messages.dernier(),
             QStringLiteral("Veuillez d'abord saisir les paramètres de publication"));
    // The refusal comes before anything is started: no transfer is under way when the click
    // returns.
    QVERIFY(!f->envoi()->enCours());

    // The password is filled as well this time, so the click gets past the check on missing
    // settings and reaches the one on the address.
    f->AdresseFTP->setText(QStringLiteral("C:\\Outils\\publier.exe"));
    f->PasswordFTP->setText(QStringLiteral("s3cret-ftp"));
    cliquer(f->BoutonPublier);
    QVERIFY(f->ReponseFTP->toPlainText().contains(QStringLiteral("n'est pas lancée")));
    QVERIFY(!f->envoi()->enCours());

    // The file that the user's command is expected to create, named after the temporary page.
    const QString temoin = Publication::FichierTemporaire() + QStringLiteral("-publie");
    // In the command %f stands for the path of the page, so touch creates that path with "-publie"
    // added. The file appears only if the command ran and the path was put in. The quotes keep a
    // path with blanks in one piece.
    Parametres::FixerValeur(QStringLiteral("CommandePublication"),
                            QStringLiteral("/usr/bin/touch \"%f-publie\""));
    // The address still looks like a program, but the user's own command is now set and goes
    // first.
    cliquer(f->BoutonPublier);
    QCOMPARE(f->ReponseFTP->toPlainText(), QStringLiteral("Shell OK"));
    // "Shell OK" says the command was started, not that it has finished, so its file is waited
    // for, up to 10 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(temoin), 10000);

    f->AdresseFTP->setText(QStringLiteral("ftp.cabinet.fr"));
    f->RepFTP->setText(QStringLiteral("www/emplois"));
    cliquer(f->Generer);
    // The common settings are read straight from the base, as the text that other users' programs
    // would read too.
    const QString commun = Sql::valeur(QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE "
                                                      "UserName = 'Systeme'"))
                               .toString();
    QVERIFY2(commun.contains(QStringLiteral("AdresseFTP=ftp.cabinet.fr")), qPrintable(commun));
    QVERIFY(commun.contains(QStringLiteral("RepFTP=www/emplois")));
    // The password is searched for in the whole text, so it would be found under any name it had
    // been saved with.
    QVERIFY(!commun.contains(QStringLiteral("s3cret-ftp")));
    // The store's key may hold more than the field's name, so the keys are searched for that part.
    // Comparing the whole list also proves there is just one such entry.
    QStringList gardes;
    for (const QString &cle : Secrets::Cles())
      if (cle.contains(QStringLiteral("PasswordFTP"))) gardes << Secrets::Lire(cle);
    QCOMPARE(gardes, QStringList{QStringLiteral("s3cret-ftp")});
    Support::photo(f, QStringLiteral("publication"));
  }

  // Settings the base refuses to keep: the window left with "Oui" stays open with what was
  // typed, still changed, never closed as if it had been saved.
  void enregistrementRefuse() {
    QVERIFY2(preparer(Support::Moteur::SQLite), m_base->erreur());
    Systeme::RepondeurEnregistreur messages;
    Publication::EnregistrerEcran();
    auto *f =
        qobject_cast<FormPublicationAO *>(Ecrans::Devant(QStringLiteral("FormPublicationAO")));
    QVERIFY(f);
    // Typing in one field is enough for the window to count as changed, which is what makes it ask
    // a question on closing.
    f->AdresseFTP->setText(QStringLiteral("ftp.cabinet.fr"));
    QVERIFY(f->EditionEnCours());
    // The settings are kept in this table, so without it the save has to fail. It is dropped after
    // the window has loaded, which needs the table.
    QVERIFY(Sql::executer(QStringLiteral("DROP TABLE Utilisateurs")).isActive());
    // The answer is queued before the close, because the question is asked and answered inside it.
    messages.repondre({1});
    // close() returns false when the window refuses to close, which is how the failed save shows
    // here.
    QVERIFY(!f->close());
    // value(0) gives an empty text if no box was shown, so the comparison fails cleanly instead of
    // reading past the end of the list.
    QCOMPARE(messages.textes().value(0), QStringLiteral("Enregistrer les modifications ?"));
    QVERIFY(f->isVisible());
    // The window must also still be the one registered under its name, and not a hidden leftover.
    // The cast gives both sides of the comparison the same pointer type.
    QCOMPARE(Ecrans::SiCharge(QStringLiteral("FormPublicationAO")), static_cast<QWidget *>(f));
    // Still being marked as changed means that the next attempt to close will ask again.
    QVERIFY(f->EditionEnCours());
    QCOMPARE(f->AdresseFTP->text(), QStringLiteral("ftp.cabinet.fr"));
  }
};

// These tests create windows, so they need the main function with a full graphical application.
QTEST_MAIN(TstPublication)
#include "tst_publication.moc"
