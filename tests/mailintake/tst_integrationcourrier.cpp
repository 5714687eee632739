// The integration run on a base of each engine, over mails stored from real .eml files: a
// known contact, a company found by the guessed name, a company created from a mail, bounces of
// several mail servers, the known sources (telephone path, company name, a private person),
// an application with its CV, the processes of received mail, and two runs started together.
#include <QTimeZone>
#include <tuple>

#include "alerts/affichagealertes.h"
#include "banccourrier.h"
#include "data/visibilite.h"
#include "support/data/restreint.h"
#include "common/compterendu.h"
#include "companies/alertessocietes.h"
#include "data/processus.h"
#include "imports/repriseliste.h"
#include "mailintake/liensintegration.h"
#include "processes/definitionsprocessus.h"

using namespace CourrierRecu;
using Recu = BancCourrier::Recu;
// Lets the tests write recu(...) without the class name. The arguments run in the order fixture
// file, sender's name, sender's address, mail type, date, subject, body; trailing ones may be left
// out, and forwarding the pack leaves the bench's own function to fill them in.
template <class... A>
BancCourrier::Recu recu(A &&...a) {
  return BancCourrier::recu(std::forward<A>(a)...);
}

// The tests that need a base build their own BancCourrier, seed companies and contacts, store
// mails, run the integration and read the rows back. Three columns of a stored mail carry the
// verdict: MAJBase is 1 once the mail has been handled and 0 before; NumSoc is the company, -1
// when the mail was handled but filed nowhere, 0 when untouched or left to qualify by hand;
// ResultatMAJ is the text of what was done, empty when nothing was. Qt Test calls a slot's _data
// twin first and runs the slot once per row.
class TstIntegrationCourrier : public QObject {
  Q_OBJECT

 private slots:
  // A mail from a known contact (address in another case) is journalled on its company and
  // marks it; the row keeps the company and the result; a second run changes nothing.
  void contactConnu_data() { Support::moteurs_data(); }
  // Follows one mail through everything the run leaves behind: the counts, the account's lines,
  // the message row, the journal entry, the alert set, the progress texts and the files on disk.
  // The run is then repeated to show that a handled mail is not taken twice.
  void contactConnu() {
    BancCourrier b(Support::moteurCourant());
    // QVERIFY2 leaves the slot when it fails, so a base that did not open stops the test here with
    // the bench's own error text, before the rest can fail for a misleading reason.
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 soc = b.societe(QStringLiteral("Garage Vidal"));
    // The contact is stored as C.Vidal@Garage-Vidal.FR and the mail comes from
    // c.vidal@garage-vidal.fr, so the match holds only if the lookup ignores case.
    b.contact(soc, QStringLiteral("Vidal"), QStringLiteral("Claire"),
              QStringLiteral("C.Vidal@Garage-Vidal.FR"));
    // The alert sets are reached through a static accessor, not through the bench, so they are
    // reset before the run whose mark is looked for in ensembles().mail further down.
    AlertesSocietes::ReinitAlertes();
    const qint64 num =
        b.stocker(recu(QStringLiteral("pieces_noms.eml"), QStringLiteral("Claire Vidal"),
                       QStringLiteral("c.vidal@garage-vidal.fr"), QString()));
    QStringList infos;
    // Gathers the run's progress texts in the order they are sent; the checks below read them by
    // position.
    LiensFenetre::liens().afficherInfo = [&infos](const QString &t) { infos << t; };

    // An unattended run's account says how many mails were integrated and filed.
    CompteRendu::Ouvrir();
    // The account was opened just before and is closed only at the end of the test, so it covers
    // this run and the second one.
    const BilanIntegration bilan = ExecuterIntegration();
    // integres counts the mails the run took, classes those it filed on a company that already
    // existed. This one mail counts in both.
    QCOMPARE(bilan.integres, 1);
    QCOMPARE(bilan.classes, 1);
    // contains() compares whole lines of the account, so the two leading blanks and the exact
    // wording count. The joined lines are printed on failure to show what was written instead.
    QVERIFY2(CompteRendu::Lignes().contains(QStringLiteral(
                 "  1 e-mail(s) intégré(s), dont 1 classé(s) sur une fiche société")),
             qPrintable(CompteRendu::Lignes().join(u'|')));
    const QVariantMap m = b.message(num);
    QCOMPARE(m.value(QStringLiteral("MAJBase")).toInt(), 1);
    QCOMPARE(m.value(QStringLiteral("NumSoc")).toLongLong(), soc);
    // The result is the fixed text followed by the company's name as the base holds it, not by the
    // sender's name.
    QCOMPARE(m.value(QStringLiteral("ResultatMAJ")).toString(),
             QStringLiteral("Ajout evt. Garage Vidal"));
    const QList<QVariantMap> evts = b.evenements(soc);
    QCOMPARE(evts.size(), 1);
    const QString detail = evts.first().value(QStringLiteral("Detail")).toString();
    // The entry opens with a fixed header: sender's name and address, subject, then a ruled line,
    // separated by CR LF. The address appears as the mail gave it, in lower case, not as the
    // contact's record spells it.
    QVERIFY2(detail.startsWith(QStringLiteral(
                 "Réception E-mail de : Claire Vidal<c.vidal@garage-vidal.fr>\r\nSujet : "
                 "Documents pour le dossier\r\n ______________________________________\r\n")),
             qPrintable(detail));
    QVERIFY(detail.contains(QStringLiteral("voici les documents")));
    // The journal entry is signed "Systeme". The closing of a day and the list import sign
    // "System" without the final e, so the two spellings must not be merged.
    QCOMPARE(evts.first().value(QStringLiteral("Utilisateur")).toString(),
             QStringLiteral("Systeme"));
    // Dated when the mail was sent (16:45 +0100).
    const QDateTime envoi =
        QDateTime(QDate(2026, 3, 15), QTime(15, 45), QTimeZone::utc()).toLocalTime();
    // 16:45 at +0100 is 15:45 UTC. The expected value is built in UTC and converted to local time,
    // so the check does not depend on the time zone of the machine running it.
    QCOMPARE(Sql::lireDateHeure(evts.first().value(QStringLiteral("DateEvenement"))), envoi);
    QVERIFY(AlertesSocietes::ensembles().mail.contains(soc));
    QCOMPARE(infos.value(0), QStringLiteral("Maj base courrier (Claire Vidal)"));
    // The closing text really holds the letter n, not a number, when mails were taken. A run that
    // selects nothing ends with "(0)" instead, as horsSelection() checks.
    QCOMPARE(infos.value(1), QStringLiteral(" - Fin de MAJ Emails (n)"));
    // value() gives an empty string past the end of the list, so this passes when no third text
    // was sent.
    QCOMPARE(infos.value(2), QString());
    // The attachments filed, the body's logo left out.
    const QString dossier = QStringLiteral("S%1/").arg(soc);
    // The expected files are the raw mail, named after the message's number, and five attachments
    // in the company's folder. For company 1 the first attachment is S1/devis.pdf.
    QStringList attendus{QStringLiteral("EMails/EMail%1.eml").arg(num)};
    for (const char *n : {"devis.pdf", "etcrapport Q12026.pdf", "état des lieux signé].pdf",
                          "Note urgente .txt", "Pièce jointe"})
      attendus << dossier + QString::fromUtf8(n);
    // Comparing two lists goes element by element, so the order matters as much as the names.
    attendus.sort();
    QStringList reels = b.fichiers();
    // The mail folder may come back written Emails or EMails. Only its six letters are replaced,
    // which leaves the slash and the file name as they were: Emails/EMail4.eml becomes
    // EMails/EMail4.eml.
    for (QString &f : reels)
      if (f.startsWith(QLatin1String("Emails/"))) f.replace(0, 6, QStringLiteral("EMails"));
    QCOMPARE(reels, attendus);

    // The snapshot is taken between the runs. The second run must count no integrated mail and
    // leave the base as it was, which rules out a second journal entry as well as a rewritten
    // message row.
    const QString avant = b.instantane();
    QCOMPARE(ExecuterIntegration().integres, 0);
    QCOMPARE(b.instantane(), avant);
    // The account is still the one opened before the first run, so it now holds the lines of both;
    // this one can only come from the second.
    QVERIFY2(CompteRendu::Lignes().contains(QStringLiteral("  aucun e-mail à intégrer")),
             qPrintable(CompteRendu::Lignes().join(u'|')));
    CompteRendu::Fermer();
  }

  // Apostrophes in addresses, names and bodies reach the base as they are.
  void apostrophes_data() { Support::moteurs_data(); }
  // Puts an apostrophe in the company, the surname, the address, the subject and the body. A value
  // pasted between quotes into an SQL text would end the string early, so this holds only while
  // values travel apart from the statement.
  void apostrophes() {
    BancCourrier b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 soc = b.societe(QStringLiteral("Pub O'Brien"));
    b.contact(soc, QStringLiteral("O'Brien"), QStringLiteral("Sean"),
              QStringLiteral("s.o'brien@pub-obrien.ie"));
    // An empty fixture name builds the mail from the arguments alone, without an .eml file behind
    // it. Subject and body are then the last two arguments.
    const qint64 num = b.stocker(recu(QString(), QStringLiteral("Sean O'Brien"),
                                      QStringLiteral("s.o'brien@pub-obrien.ie"), QString(),
                                      BancCourrier::hier(), QStringLiteral("L'offre d'avril"),
                                      QStringLiteral("C'est d'accord pour l'offre.")));
    ExecuterIntegration();
    QCOMPARE(b.message(num).value(QStringLiteral("ResultatMAJ")).toString(),
             QStringLiteral("Ajout evt. Pub O'Brien"));
    QCOMPARE(b.evenements(soc).size(), 1);
    // The body is the last part of the entry, so endsWith() checks it whole: no doubled, dropped
    // or escaped apostrophe.
    QVERIFY(b.evenements(soc)
                .first()
                .value(QStringLiteral("Detail"))
                .toString()
                .endsWith(QStringLiteral("C'est d'accord pour l'offre.")));
  }

  // The day closed by an event of the user "System" at 00:00, or an empty body: no journal
  // entry, and the mail is written back without a company.
  void journalFerme_data() {
    // The engine is the first column because lignesMoteurs() supplies it; the values given after
    // the row's name fill the remaining columns in order.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("fermeture");
    QTest::addColumn<QString>("contenu");
    Support::lignesMoteurs("jour fermé", true, QStringLiteral("Bonjour"));
    Support::lignesMoteurs("corps vide", false, QString());
  }
  // Two separate reasons lead to the same outcome here. In both rows the sender is a known
  // contact, so the missing journal entry comes from the closed day or the empty body and not from
  // an unknown address.
  void journalFerme() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, fermeture);
    QFETCH(QString, contenu);
    BancCourrier b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 soc = b.societe(QStringLiteral("Garage Vidal"));
    b.contact(soc, QStringLiteral("Vidal"), QStringLiteral("Claire"),
              QStringLiteral("c.vidal@garage-vidal.fr"));
    // Closes yesterday for this company: the event stands at midnight, is signed "System" and
    // carries the closing mark as its text. importDuJour() shows that the date and the user
    // without the mark are not enough.
    if (fermeture)
      Sql::inserer(
          QStringLiteral("Evenements"),
          {{QStringLiteral("NumSoc"), soc},
           {QStringLiteral("DateEvenement"), QDateTime(BancCourrier::hier().date(), QTime(0, 0))},
           {QStringLiteral("Utilisateur"), QStringLiteral("System")},
           {QStringLiteral("Detail"), CourrierRecu::kMarqueCloture}});
    Recu r = recu(QString(), QStringLiteral("Claire Vidal"),
                  QStringLiteral("c.vidal@garage-vidal.fr"), QString());
    r.sujet = QStringLiteral("Bonjour");
    // Body and subject are set on the finished mail, so the row decides the body alone. The empty
    // one is the second case.
    r.contenu = contenu;
    const qint64 num = b.stocker(r);
    ExecuterIntegration();
    // In the closed row the single event is the closing itself, inserted above; in the other row
    // there is none. Either way the mail added nothing.
    QCOMPARE(b.evenements(soc).size(), fermeture ? 1 : 0);
    const QVariantMap m = b.message(num);
    QCOMPARE(m.value(QStringLiteral("NumSoc")).toLongLong(), -1);
    QCOMPARE(m.value(QStringLiteral("ResultatMAJ")).toString(), QString());
    // The mail is marked as handled even though it was filed nowhere, so a later run will not pick
    // it up again.
    QCOMPARE(m.value(QStringLiteral("MAJBase")).toInt(), 1);
  }

  // Mails received today from the contacts of companies a list import made today are filed:
  // the import's own events of "System" at 00:00 do not close the day; only the closing mark
  // does.
  void importDuJour_data() { Support::moteurs_data(); }
  // Runs a real list import first, then one mail of today for each imported contact. The third
  // company alone gets the closing mark, so the same run shows both outcomes side by side.
  void importDuJour() {
    BancCourrier b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const QString chemin =
        b.env->nouveauDossier(QStringLiteral("liste")) + QStringLiteral("/prospects.csv");
    {
      // The inner block ends the life of the QFile, which flushes and closes it. Without that the
      // import could read an empty or partial file.
      QFile f(chemin);
      QVERIFY(f.open(QIODevice::WriteOnly));
      // The header's accents are written as UTF-8 bytes. A hexadecimal escape runs on as long as
      // hexadecimal digits follow; here the next characters are t, ; and n, so the literals need
      // no splitting.
      f.write(
          "Soci\xC3\xA9t\xC3\xA9;Nom;Pr\xC3\xA9nom;Email\r\n"
          "Garage Vidal;Vidal;Claire;c.vidal@garage-vidal.fr\r\n"
          "Atelier Roux;Roux;Marc;marc@atelier-roux.fr\r\n"
          "Forges Lenoir;Lenoir;Anne;anne@forges-lenoir.fr\r\n");
    }
    RepriseListe::EtatReprise etat;
    // Initialiser() comes first because it prepares the state; the path is set after it and before
    // AnalyserFichier(), which is given nothing but that state. Integrer() then works from what
    // the analysis left there.
    RepriseListe::Initialiser(etat, {});
    etat.Fic = chemin;
    RepriseListe::AnalyserFichier(etat);
    RepriseListe::Integrer(etat, {});
    // The join gives one line per contact, thus three for three companies of one contact each. The
    // order by company number makes the positions below repeatable.
    const QList<QVariantMap> societes =
        Sql::lignes(QStringLiteral("SELECT s.Num AS Num, c.Email AS Email FROM Societes s, "
                                   "Contacts c WHERE c.NumSoc = s.Num ORDER BY s.Num"));
    QCOMPARE(societes.size(), 3);
    // The import's journal entries stand at 00:00 today, by "System".
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE Utilisateur = ? "
                                        "AND DateEvenement = ?"),
                         {QStringLiteral("System"), Horloge::aujourdhui().startOfDay()})
                 .toInt(),
             3);
    // The third company's day is closed by its mark.
    const qint64 close = societes.at(2).value(QStringLiteral("Num")).toLongLong();
    // This event differs from the import's own only by its text. inserer() returns the new row's
    // number, so a result above zero proves the mark is in place.
    QVERIFY(Sql::inserer(QStringLiteral("Evenements"),
                         {{QStringLiteral("NumSoc"), close},
                          {QStringLiteral("DateEvenement"), Horloge::aujourdhui().startOfDay()},
                          {QStringLiteral("Utilisateur"), QStringLiteral("System")},
                          {QStringLiteral("Detail"), CourrierRecu::kMarqueCloture}}) > 0);
    // Filled in the order of societes, so the mail and the company of one position belong together
    // in the checks below.
    QList<qint64> mails;
    for (const QVariantMap &l : societes) {
      Recu r =
          recu(QString(), QStringLiteral("Client"), l.value(QStringLiteral("Email")).toString(),
               QString(), QDateTime(Horloge::aujourdhui(), QTime(9, 15)));
      r.sujet = QStringLiteral("Commande");
      r.contenu = QStringLiteral("Bonjour, voici notre commande.");
      mails << b.stocker(r);
    }
    ExecuterIntegration();
    for (int i = 0; i < 3; ++i) {
      const qint64 soc = societes.at(i).value(QStringLiteral("Num")).toLongLong();
      const QVariantMap m = b.message(mails.at(i));
      // Counts only the entries made for a received mail, since each company already has the
      // import's event and the third its closing too. The percent sign stays a wildcard for LIKE
      // although the text is a bound value.
      const int recus =
          Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE NumSoc = ? AND "
                                     "Detail LIKE ?"),
                      {soc, QStringLiteral("Réception E-mail de : %")})
              .toInt();
      // On the closed company the mail is handled but filed nowhere; on the two others it is filed
      // and journalled once, in spite of the import's events of the same day.
      if (soc == close) {
        QCOMPARE(m.value(QStringLiteral("NumSoc")).toLongLong(), -1);
        QCOMPARE(recus, 0);
      } else {
        QCOMPARE(m.value(QStringLiteral("NumSoc")).toLongLong(), soc);
        QVERIFY(m.value(QStringLiteral("ResultatMAJ"))
                    .toString()
                    .startsWith(QStringLiteral("Ajout evt. ")));
        QCOMPARE(recus, 1);
      }
    }
  }

  // A company bearing the guessed name gets the sender as a contact (the initial glued to the
  // surname written "P. Durand"), without the creation setting.
  void societeDevinee_data() {
    // The rows change the address and the names expected from it. The mail's display name is
    // "Durand" in all of them, so "Marie Lenoir" and "Martin" can only have come from the part
    // before the @.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("nom");
    Support::lignesMoteurs("initiale", QStringLiteral("pdurand@dupont-freres.fr"),
                           QStringLiteral("P."), QStringLiteral("Durand"));
    Support::lignesMoteurs("initiale et point", QStringLiteral("p.durand@dupont-freres.fr"),
                           QStringLiteral("P."), QStringLiteral("Durand"));
    Support::lignesMoteurs("prénom et nom", QStringLiteral("Marie.Lenoir@dupont-freres.fr"),
                           QStringLiteral("Marie"), QStringLiteral("Lenoir"));
    Support::lignesMoteurs("un mot", QStringLiteral("martin@dupont-freres.fr"), QString(),
                           QStringLiteral("Martin"));
  }
  // The domain dupont-freres.fr, with its hyphen read as a blank, gives the name of the one
  // company in the base. The sender is then added there as a contact and the mail journalled.
  void societeDevinee() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, adresse);
    QFETCH(QString, prenom);
    QFETCH(QString, nom);
    BancCourrier b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    // With the setting at 0 no company may be created. Adding a contact to a company that exists
    // is not held back by it, which is what the checks below rely on.
    BancCourrier::regler("CreactionProspect", QStringLiteral("0"));
    const qint64 soc = b.societe(QStringLiteral("DUPONT FRERES"));
    const qint64 num = b.stocker(recu(QStringLiteral("inconnu_signature.eml"),
                                      QStringLiteral("Durand"), adresse, QString()));
    ExecuterIntegration();
    const QVariantMap c = Sql::ligne(
        QStringLiteral("SELECT Num, Nom, Prenom, Email FROM Contacts WHERE NumSoc = ?"), {soc});
    QCOMPARE(c.value(QStringLiteral("Prenom")).toString(), prenom);
    QCOMPARE(c.value(QStringLiteral("Nom")).toString(), nom);
    // The address is kept in lower case whatever the mail wrote: Marie.Lenoir@dupont-freres.fr is
    // stored as marie.lenoir@dupont-freres.fr.
    QCOMPARE(c.value(QStringLiteral("Email")).toString(), adresse.toLower());
    const QVariantMap m = b.message(num);
    QCOMPARE(m.value(QStringLiteral("NumSoc")).toLongLong(), soc);
    // For a one-word address there is no first name, and the blank put between the two would
    // remain in front: " Martin" is trimmed to "Martin".
    QCOMPARE(m.value(QStringLiteral("ResultatMAJ")).toString(),
             QStringLiteral("Ajout contact ") + (prenom + u' ' + nom).trimmed() +
                 QStringLiteral(" dans la société DUPONT FRERES"));
    QCOMPARE(b.evenements(soc).size(), 1);
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Societes")), 1);
  }

  // A new person at a known customer joins it, found by the sender's domain: its web site
  // (another site that merely ends with the same words is not it) or its contacts' addresses.
  // A provider's domain (outlook.fr, icloud.com) names no company: each sender gets a private
  // company of their own. The contact's first name and accents come from the display name. The
  // account counts the mails filed on a known company apart from those that made one.
  void domaineExpediteur_data() { Support::moteurs_data(); }
  // Five mails go through a single run: two from the domains of known customers, two from
  // providers, and one application. The counts, the rows and the private companies are then
  // checked against one another.
  void domaineExpediteur() {
    BancCourrier b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    BancCourrier::regler("CreactionProspect", QStringLiteral("1"));
    // A local helper is used because the test needs the web site column, which b.societe() is not
    // given.
    auto societe = [](const QString &nom, const QString &site) {
      return Sql::inserer(QStringLiteral("Societes"),
                          {{QStringLiteral("RaisonSociale"), nom},
                           {QStringLiteral("Categorie"), QStringLiteral("Clients")},
                           {QStringLiteral("SiteWeb"), site}});
    };
    // Its site ends with the same letters as the bakery's, and it is inserted first. A lookup
    // comparing only the end of the address could stop here; the domain has to match from its
    // beginning.
    const qint64 voisine =
        societe(QStringLiteral("AX BOULANGERIE"), QStringLiteral("www.ax-boulangerie-lemaitre.fr"));
    // The site carries a scheme, the www prefix, capitals and a final slash. All of that has to be
    // set aside before it equals the sender's boulangerie-lemaitre.fr.
    const qint64 boulangerie = societe(QStringLiteral("BOULANGERIE LEMAITRE SARL"),
                                       QStringLiteral("http://www.Boulangerie-Lemaitre.fr/"));
    // This company has no site at all, so the only road to it is the domain of its contact's
    // address, written with capitals.
    const qint64 garage = societe(QStringLiteral("Vidal Automobiles"), QString());
    b.contact(garage, QStringLiteral("Vidal"), QStringLiteral("Claire"),
              QStringLiteral("Claire.Vidal@Garage-Vidal.fr"));
    const QString corps = QStringLiteral("Bonjour,\r\nPouvez-vous me rappeler ?\r\n");
    auto mail = [&](const QString &nom, const QString &adresse) {
      return b.stocker(recu(QString(), nom, adresse, QString(), BancCourrier::hier(),
                            QStringLiteral("Demande"), corps));
    };
    const qint64 m1 =
        mail(QStringLiteral("Hélène Dupré"), QStringLiteral("h.dupre@boulangerie-lemaitre.fr"));
    // The address jl@ tells nothing about the name, so first name and surname come from the
    // display name. It is written surname first, in capitals, and must still be split the right
    // way round.
    const qint64 m2 = mail(QStringLiteral("LEMAÎTRE Jérôme"), QStringLiteral("jl@garage-vidal.fr"));
    const qint64 m3 =
        mail(QStringLiteral("Élodie Lefèvre"), QStringLiteral("elodie.lefevre@outlook.fr"));
    const qint64 m4 = mail(QStringLiteral("Benoît Carré"), QStringLiteral("bcarre@icloud.com"));
    // An application written from a known customer's domain is not filed on that customer.
    const qint64 m5 = b.stocker(recu(
        QString(), QStringLiteral("Anne Roux"), QStringLiteral("a.roux@boulangerie-lemaitre.fr"),
        QStringLiteral("CAND"), BancCourrier::hier(), QStringLiteral("Candidature"), corps));

    CompteRendu::Ouvrir();
    const BilanIntegration bilan = ExecuterIntegration();
    // All five mails are integrated. Two join known companies (the first and second), two create
    // private ones (the third and fourth), and the application counts in neither figure.
    QCOMPARE(bilan.integres, 5);
    QCOMPARE(bilan.classes, 2);
    QCOMPARE(bilan.creees, 2);
    QVERIFY2(CompteRendu::Lignes().contains(QStringLiteral(
                 "  5 e-mail(s) intégré(s), dont 2 classé(s) sur une fiche société, 2 société(s) "
                 "créée(s)")),
             qPrintable(CompteRendu::Lignes().join(u'|')));
    // Only the wrong outcome is excluded here: the application must not land on the customer whose
    // domain it was written from.
    QVERIFY(b.message(m5).value(QStringLiteral("NumSoc")).toLongLong() != boulangerie);

    // Ordered by number, so last() is the contact added most recently.
    auto contactDe = [](qint64 soc) {
      return Sql::lignes(
          QStringLiteral("SELECT Prenom, Nom, Email FROM Contacts WHERE NumSoc = ? ORDER BY Num"),
          {soc});
    };
    QCOMPARE(b.message(m1).value(QStringLiteral("NumSoc")).toLongLong(), boulangerie);
    QCOMPARE(
        b.message(m1).value(QStringLiteral("ResultatMAJ")).toString(),
        QStringLiteral("Ajout contact Hélène Dupré dans la société BOULANGERIE LEMAITRE SARL"));
    const QList<QVariantMap> cb = contactDe(boulangerie);
    // The bakery had no contact before the run, so the single one found is the sender.
    QCOMPARE(cb.size(), 1);
    QCOMPARE(cb.first().value(QStringLiteral("Prenom")).toString(), QStringLiteral("Hélène"));
    QCOMPARE(cb.first().value(QStringLiteral("Nom")).toString(), QStringLiteral("Dupré"));
    QCOMPARE(b.evenements(boulangerie).size(), 1);
    // The neighbour with the longer domain must have gained nobody.
    QVERIFY(contactDe(voisine).isEmpty());

    QCOMPARE(b.message(m2).value(QStringLiteral("NumSoc")).toLongLong(), garage);
    const QList<QVariantMap> cg = contactDe(garage);
    // Claire Vidal was there before; the second contact is the sender found by her domain.
    QCOMPARE(cg.size(), 2);
    QCOMPARE(cg.last().value(QStringLiteral("Prenom")).toString(), QStringLiteral("Jérôme"));
    QCOMPARE(cg.last().value(QStringLiteral("Nom")).toString(), QStringLiteral("LEMAÎTRE"));

    // No company of a provider's name; each sender on a private company of their own.
    QCOMPARE(BancCourrier::compte(QStringLiteral(
                 "SELECT COUNT(*) FROM Societes WHERE RaisonSociale IN ('OUTLOOK', 'ICLOUD')")),
             0);
    const qint64 s3 = b.message(m3).value(QStringLiteral("NumSoc")).toLongLong();
    const qint64 s4 = b.message(m4).value(QStringLiteral("NumSoc")).toLongLong();
    // Numbers above that of the last seeded company show that both rows were added by the run, and
    // they also rule out 0 and -1. The two must differ, since sharing a provider does not make two
    // people one company.
    QVERIFY(s3 > garage && s4 > garage && s3 != s4);
    // The three elements have the same types in both tuples, which lets the braces form a list the
    // loop can walk.
    for (const auto &[soc, prenom, nom] :
         {std::tuple{s3, QStringLiteral("Élodie"), QStringLiteral("Lefèvre")},
          std::tuple{s4, QStringLiteral("Benoît"), QStringLiteral("Carré")}}) {
      const QVariantMap s = Sql::ligne(
          QStringLiteral("SELECT RaisonSociale, SiteWeb FROM Societes WHERE Num = ?"), {soc});
      QVERIFY2(s.value(QStringLiteral("RaisonSociale"))
                   .toString()
                   .startsWith(QStringLiteral("PARTICULIER ")),
               qPrintable(s.value(QStringLiteral("RaisonSociale")).toString()));
      // The provider's domain is no site of the person's, so the field stays empty. In
      // creationAuto() a firm's own domain does become the site.
      QCOMPARE(s.value(QStringLiteral("SiteWeb")).toString(), QString());
      const QList<QVariantMap> c = contactDe(soc);
      QCOMPARE(c.size(), 1);
      QCOMPARE(c.first().value(QStringLiteral("Prenom")).toString(), prenom);
      QCOMPARE(c.first().value(QStringLiteral("Nom")).toString(), nom);
    }
    // Three seeded companies and two private ones make five: neither the application nor the two
    // customers' mails created another.
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Societes")), 5);
  }

  // An unknown sender with a signature becomes a new company with its contact and event when the
  // setting allows it; never for an automatic answer or with the setting unticked.
  void creationAuto_data() {
    // The first two rows differ only by the setting, the first and third only by the address, so
    // each refusal has a single cause. The automatic sender is written No-Reply, with capitals.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<bool>("reglage");
    QTest::addColumn<bool>("cree");
    Support::lignesMoteurs("créé", QStringLiteral("jean.martin@acme-industrie.fr"), true, true);
    Support::lignesMoteurs("réglage décoché", QStringLiteral("jean.martin@acme-industrie.fr"),
                           false, false);
    Support::lignesMoteurs("réponse automatique", QStringLiteral("No-Reply@acme-industrie.fr"),
                           true, false);
  }
  // Either nothing at all is created, and the test ends early, or one company, one contact and one
  // event are, and their fields are checked one by one.
  void creationAuto() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, adresse);
    QFETCH(bool, reglage);
    QFETCH(bool, cree);
    BancCourrier b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    BancCourrier::regler("CreactionProspect", reglage ? QStringLiteral("1") : QStringLiteral("0"));
    const qint64 num = b.stocker(recu(QStringLiteral("inconnu_signature.eml"),
                                      QStringLiteral("Jean Martin"), adresse, QString()));
    ExecuterIntegration();
    const QVariantMap m = b.message(num);
    if (!cree) {
      QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Societes")), 0);
      QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Evenements")), 0);
      // The mail was examined all the same: -1 says handled and filed nowhere, where an untouched
      // row would still hold 0.
      QCOMPARE(m.value(QStringLiteral("NumSoc")).toLongLong(), -1);
      QCOMPARE(m.value(QStringLiteral("ResultatMAJ")).toString(), QString());
      return;
    }
    // The base held no company before the run, so a query without a condition returns the one just
    // created.
    const QVariantMap s = Sql::ligne(QStringLiteral("SELECT * FROM Societes"));
    const qint64 soc = s.value(QStringLiteral("Num")).toLongLong();
    QCOMPARE(s.value(QStringLiteral("RaisonSociale")).toString(), QStringLiteral("ACME INDUSTRIE"));
    QCOMPARE(s.value(QStringLiteral("Categorie")).toString(), QStringLiteral("PROSPECTS AUTO"));
    QCOMPARE(s.value(QStringLiteral("SiteWeb")).toString(),
             QStringLiteral("www.acme-industrie.fr"));
    // The call gave only a name and an address, so the street, the postcode, the town and the
    // contact's function have to come from the mail file.
    QCOMPARE(s.value(QStringLiteral("Adresse1")).toString(), QStringLiteral("12 rue des Lilas"));
    QCOMPARE(s.value(QStringLiteral("CP")).toString(), QStringLiteral("69003"));
    QCOMPARE(s.value(QStringLiteral("Ville")).toString(), QStringLiteral("Lyon"));
    QCOMPARE(s.value(QStringLiteral("Email")).toString(), adresse);
    QCOMPARE(s.value(QStringLiteral("NomContact")).toString(), QStringLiteral("Jean Martin"));
    QCOMPARE(s.value(QStringLiteral("Proprietaire")).toString(), QStringLiteral("Paul"));
    QCOMPARE(Sql::lireDate(s.value(QStringLiteral("DateCreation"))), Horloge::aujourdhui());
    const QVariantMap c =
        Sql::ligne(QStringLiteral("SELECT * FROM Contacts WHERE NumSoc = ?"), {soc});
    QCOMPARE(c.value(QStringLiteral("Prenom")).toString(), QStringLiteral("Jean"));
    QCOMPARE(c.value(QStringLiteral("Nom")).toString(), QStringLiteral("Martin"));
    QCOMPARE(c.value(QStringLiteral("Fonction")).toString(),
             QStringLiteral("Directeur commercial"));
    QCOMPARE(m.value(QStringLiteral("NumSoc")).toLongLong(), soc);
    QCOMPARE(m.value(QStringLiteral("ResultatMAJ")).toString(),
             QStringLiteral("Creation ACME INDUSTRIE"));
    const QList<QVariantMap> evts = b.evenements(soc);
    QCOMPARE(evts.size(), 1);
    // A company born of a mail gets its own opening words, "Creation auto par E-mail de", where a
    // known one gets "Réception E-mail de". The rest of the header has the same form.
    QVERIFY(evts.first()
                .value(QStringLiteral("Detail"))
                .toString()
                .startsWith(QStringLiteral("Creation auto par E-mail de : Jean "
                                           "Martin<jean.martin@acme-industrie.fr>\r\nSujet : "
                                           "Demande de documentation\r\n")));
    // The repeated run would now find the company and its contact. It must still change nothing,
    // because the mail itself is already marked as handled.
    const QString avant = b.instantane();
    ExecuterIntegration();
    QCOMPARE(b.instantane(), avant);
  }

  // Bounces from several mail servers are marked "Mail invalide", whether the body says so
  // (a wrapped line too) or only the delivery report; a delay warning (whatever its text says)
  // and a read receipt are only marked integrated. None is journalled.
  void accuses_data() {
    // An empty expected result stands for notices that fail nothing: they are marked as handled
    // and carry no text.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<QString>("resultat");
    const QString invalide = QStringLiteral("Mail invalide");
    Support::lignesMoteurs("postfix", QStringLiteral("echec_postfix.eml"),
                           QStringLiteral("MAILER-DAEMON@mail.societe.fr"), invalide);
    Support::lignesMoteurs("gmail, rapport seul", QStringLiteral("echec_gmail.eml"),
                           QStringLiteral("mailer-daemon@googlemail.com"), invalide);
    Support::lignesMoteurs("qmail, texte seul", QStringLiteral("echec_qmail.eml"),
                           QStringLiteral("MAILER-DAEMON@mx.hebergeur-exemple.net"), invalide);
    Support::lignesMoteurs("retard", QStringLiteral("retard_exchange.eml"),
                           QStringLiteral("postmaster@groupe-exemple.com"), QString());
    // Its text says "could not be delivered for more than 4 hour(s)": the report says delayed.
    Support::lignesMoteurs("retard postfix", QStringLiteral("retard_postfix.eml"),
                           QStringLiteral("MAILER-DAEMON@mail.societe.fr"), QString());
    // The read receipt comes from the seeded contact's own address. An ordinary mail from there
    // would be journalled on her company, so the type has to be looked at before the sender.
    Support::lignesMoteurs("accusé de lecture", QStringLiteral("accuse_lecture.eml"),
                           QStringLiteral("c.vidal@garage-vidal.fr"), QString());
  }
  // The mail is stored with the type A/R given by hand, so this test covers the integration alone.
  // avisRemise() leaves it to the store to recognise the type.
  void accuses() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, fixture);
    QFETCH(QString, adresse);
    QFETCH(QString, resultat);
    BancCourrier b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 soc = b.societe(QStringLiteral("Garage Vidal"));
    b.contact(soc, QStringLiteral("Vidal"), QStringLiteral("Claire"),
              QStringLiteral("c.vidal@garage-vidal.fr"));
    const qint64 num = b.stocker(
        recu(fixture, QStringLiteral("Mail Delivery System"), adresse, QStringLiteral("A/R")));
    ExecuterIntegration();
    const QVariantMap m = b.message(num);
    QCOMPARE(m.value(QStringLiteral("MAJBase")).toInt(), 1);
    QCOMPARE(m.value(QStringLiteral("ResultatMAJ")).toString(), resultat);
    QCOMPARE(m.value(QStringLiteral("NumSoc")).toLongLong(), -1);
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Evenements")), 0);
    // The seeded contact must remain the only one: the mail servers' addresses in these rows are
    // not people to record.
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Contacts")), 1);
  }

  // Delivery notices through the real store, with company creation allowed: a qmail failure
  // notice and a failure report are bounces ("Mail invalide"); a delay report (Exchange, in
  // English or French, Postfix, whose text says "could not be delivered for 4 hours") is an
  // automatic reply that fails nothing. None creates a company or a contact after the mail
  // host, none is journalled.
  void avisRemise_data() {
    // No address column is needed here, since the whole mail, sender included, is read from the
    // file.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("resultat");
    const QString invalide = QStringLiteral("Mail invalide");
    Support::lignesMoteurs("qmail", QStringLiteral("echec_qmail.eml"), invalide);
    Support::lignesMoteurs("postfix, échec", QStringLiteral("echec_postfix.eml"), invalide);
    Support::lignesMoteurs("exchange, retard", QStringLiteral("retard_exchange.eml"), QString());
    Support::lignesMoteurs("exchange, remise différée", QStringLiteral("retard_exchange_fr.eml"),
                           QString());
    Support::lignesMoteurs("postfix, retard", QStringLiteral("retard_postfix.eml"), QString());
  }
  // Goes the way a collected mail goes: the file is loaded, analysed and stored with the type
  // found for it, then integrated. Creation is switched on so that an address such as a mail
  // server's has every chance to make a company, and still must not.
  void avisRemise() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, fixture);
    QFETCH(QString, resultat);
    BancCourrier b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    BancCourrier::regler("CreactionProspect", QStringLiteral("1"));
    Releve::Email email;
    QVERIFY(email.ChargerFichier(Support::fixture(QStringLiteral("mailintake/") + fixture)));
    const StockMails::Resultat res = StockMails::AnalyserDonnees(email, QString());
    // The two enumerators are compared as integers so that a failure prints their values.
    QCOMPARE(int(res.issue), int(StockMails::Issue::Stocke));
    // The rest depends on this: it is the type A/R that sends the mail down the path of notices.
    QCOMPARE(res.type, QStringLiteral("A/R"));
    ExecuterIntegration();
    const QVariantMap m = b.message(res.num);
    QCOMPARE(m.value(QStringLiteral("MAJBase")).toInt(), 1);
    QCOMPARE(m.value(QStringLiteral("Type")).toString(), QStringLiteral("A/R"));
    QCOMPARE(m.value(QStringLiteral("ResultatMAJ")).toString(), resultat);
    QCOMPARE(m.value(QStringLiteral("NumSoc")).toLongLong(), -1);
    // Nothing was seeded, so all three tables must still be empty. The name is joined into the
    // text because SQL does not accept a table name as a bound value.
    for (const char *table : {"Societes", "Contacts", "Evenements"})
      QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM ") +
                                    QString::fromLatin1(table)),
               0);
  }

  // The bounce phrases as written (case counts), a line wrapped inside one counting as a blank.
  void texteEchec_data() {
    // These rows need no engine, as the function under test works on a text alone. Qt Test turns
    // the plain literals streamed into a QString column into strings.
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("echec");
    // The CR LF falls between "not" and "be". Read as a single blank it gives "could not be
    // delivered", which is one of the phrases.
    QTest::newRow("ligne coupée") << "your message could not\r\nbe delivered to" << true;
    QTest::newRow("tabulation") << "550 mailbox\tunavailable" << true;
    QTest::newRow("qmail") << "This is a permanent error; I've given up." << true;
    QTest::newRow("capitales") << "MESSAGE COULD NOT BE DELIVERED" << false;
    // Together with the qmail row this shows that case counts: "permanent error" is a failure,
    // "Permanent error" is not.
    QTest::newRow("majuscule initiale") << "Permanent error" << false;
    QTest::newRow("remis") << "Votre message a été remis" << false;
  }
  void texteEchec() {
    QFETCH(QString, texte);
    QFETCH(bool, echec);
    QCOMPARE(EstTexteEchec(texte), echec);
  }

  // Blob mode: the delivery report is read from the raw mail's PjMails row (its key and
  // ".eml"); the returned original beside it is an attachment, a forwarded mail of its own.
  void accusesBlob() {
    // Has no _data twin, so it runs once, on MariaDB; the second argument of the bench turns on
    // the storage of files in the base.
    BancCourrier b(Support::Moteur::MariaDB, true);
    QVERIFY2(b.ouvert(), b.erreur());
    // Name and address are left empty although a mail without a sender's address is not selected.
    // They therefore have to be taken from the mail file for the run below to reach this one.
    const qint64 num = b.stocker(
        recu(QStringLiteral("echec_gmail.eml"), QString(), QString(), QStringLiteral("A/R")));
    QVERIFY(num > 0);
    // The raw mail's row is named after this key, so the key is read back first. It is checked for
    // emptiness next, as otherwise the search would be for the bare name ".eml".
    const QString source =
        Sql::valeur(QStringLiteral("SELECT Source FROM Messages WHERE Num = ?"), {num}).toString();
    QVERIFY(!source.isEmpty());
    QCOMPARE(
        BancCourrier::compte(
            QStringLiteral("SELECT COUNT(*) FROM PjMails WHERE NumMsg = ? AND NomDocument = ?"),
            {num, source + QStringLiteral(".eml")}),
        1);
    // The returned original is kept under its subject as a row of its own. Two rows of one message
    // thus end in .eml, and only the one named after the key holds the report.
    QCOMPARE(
        BancCourrier::compte(
            QStringLiteral("SELECT COUNT(*) FROM PjMails WHERE NumMsg = ? AND NomDocument = ?"),
            {num, QStringLiteral("Relance de notre rencontre.eml")}),
        1);
    ExecuterIntegration();
    QCOMPARE(b.message(num).value(QStringLiteral("ResultatMAJ")).toString(),
             QStringLiteral("Mail invalide"));
  }

  // Rows the run never takes: spam, newsletters, deleted mail, no sender address.
  void horsSelection_data() { Support::moteurs_data(); }
  // Five mails are stored, four set aside by their type and one by its missing address. None may
  // even be selected, which is stricter than being selected and filed nowhere.
  void horsSelection() {
    BancCourrier b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    QList<qint64> nums;
    for (const char *type : {"SPAM", "NEWS", "DELETED", "VIRUS"})
      nums << b.stocker(recu(QString(), QStringLiteral("X"), QStringLiteral("x@exemple-pub.fr"),
                             QString::fromLatin1(type), BancCourrier::hier(),
                             QStringLiteral("Promo"), QStringLiteral("Texte")));
    nums << b.stocker(recu(QString(), QStringLiteral("Y"), QString(), QString(),
                           BancCourrier::hier(), QStringLiteral("Sans adresse"),
                           QStringLiteral("Texte")));
    QStringList infos;
    LiensFenetre::liens().afficherInfo = [&infos](const QString &t) { infos << t; };
    QCOMPARE(ExecuterIntegration().selectionnes, 0);
    // The closing text is the first one received, so no progress text for a mail came before it.
    QCOMPARE(infos.value(0), QStringLiteral(" - Fin de MAJ Emails (0)"));
    // MAJBase stays at 0: the rows are left alone, not marked as handled. A mail whose type were
    // changed later could still be taken.
    for (qint64 n : nums) QCOMPARE(b.message(n).value(QStringLiteral("MAJBase")).toInt(), 0);
  }

  // Known sources: the telephone path (a known number, an unknown one), a body giving a company
  // name (matched by that name, a contact "Non précisé" added), and a person without a company
  // created under her private company's name.
  void sourcesConnues_data() { Support::moteurs_data(); }
  // Four mails from two known sources go through one run, each taking a different branch: a known
  // number, an unknown number, a company name, and a person alone. Creation is on, so the second
  // one shows a case where it is not used.
  void sourcesConnues() {
    BancCourrier b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    // A source is a pair of settings sharing a number: EmailConnu holds the address, Anal the tick
    // that makes it count.
    BancCourrier::regler("EmailConnu1", QStringLiteral("messages@permanence-accueil.fr"));
    BancCourrier::regler("Anal1", QStringLiteral("1"));
    // Written with capitals in the setting and without them in the mail below, so the two are
    // compared regardless of case.
    BancCourrier::regler("EmailConnu2", QStringLiteral("Formulaire@Societe.fr"));
    BancCourrier::regler("Anal2", QStringLiteral("1"));
    BancCourrier::regler("CreactionProspect", QStringLiteral("1"));
    const qint64 girard = b.societe(QStringLiteral("Transports Girard"));
    b.contact(girard, QStringLiteral("Girard"), QStringLiteral("Luc"),
              QStringLiteral("luc@girard.fr"), QStringLiteral("04 78 12 34 56"));
    const qint64 atelier = b.societe(QStringLiteral("Atelier Morel"));
    b.contact(atelier, QStringLiteral("Morel"), QStringLiteral("Anne"),
              QStringLiteral("anne@atelier.fr"));
    const QString service = QStringLiteral("messages@permanence-accueil.fr");

    const qint64 tel = b.stocker(recu(QStringLiteral("permanence_telephone.eml"),
                                      QStringLiteral("Permanence Accueil"), service, QString()));
    // Same mail file and sender as the first, but the body is replaced so that the telephone
    // number belongs to no contact of the base.
    Recu inconnu = recu(QStringLiteral("permanence_telephone.eml"),
                        QStringLiteral("Permanence Accueil"), service, QString());
    inconnu.contenu = QStringLiteral("Bonjour,\r\nTél : 01 99 88 77 66\r\n");
    const qint64 telInconnu = b.stocker(inconnu);
    const qint64 nomSociete =
        b.stocker(recu(QStringLiteral("permanence_societe.eml"),
                       QStringLiteral("Permanence Accueil"), service, QString()));
    const qint64 particulier = b.stocker(recu(QStringLiteral("formulaire_particulier.eml"),
                                              QStringLiteral("Formulaire du site"),
                                              QStringLiteral("formulaire@societe.fr"), QString()));
    ExecuterIntegration();

    // A known number: journalled at today's midnight on the contact's company.
    QVariantMap m = b.message(tel);
    QCOMPARE(m.value(QStringLiteral("NumSoc")).toLongLong(), girard);
    // On the telephone path the person is named, surname first, and two blanks follow "evt."; on
    // the company path below there is one blank and the company's name.
    QCOMPARE(m.value(QStringLiteral("ResultatMAJ")).toString(),
             QStringLiteral("Ajout evt.  Girard Luc"));
    const QList<QVariantMap> evtGirard = b.evenements(girard);
    QCOMPARE(evtGirard.size(), 1);
    QCOMPARE(Sql::lireDateHeure(evtGirard.first().value(QStringLiteral("DateEvenement"))),
             QDateTime(Horloge::aujourdhui(), QTime(0, 0)));
    // The contact found by the number is added on a line of its own after the message, since the
    // mail's sender is only the telephone service.
    QVERIFY(evtGirard.first()
                .value(QStringLiteral("Detail"))
                .toString()
                .endsWith(QStringLiteral("livraison d'hier.\r\n  Girard Luc")));
    m = b.message(telInconnu);
    // The 0, and not -1, sets this mail apart: its number is unknown and the text asks the user to
    // qualify it by hand, even though creation is allowed.
    QCOMPARE(m.value(QStringLiteral("NumSoc")).toLongLong(), 0);
    QCOMPARE(m.value(QStringLiteral("ResultatMAJ")).toString(),
             QStringLiteral("No inconnu, cliquer pour qualifier"));

    // A company name and a telephone: matched by the name, the caller added.
    m = b.message(nomSociete);
    QCOMPARE(m.value(QStringLiteral("NumSoc")).toLongLong(), atelier);
    QCOMPARE(m.value(QStringLiteral("ResultatMAJ")).toString(),
             QStringLiteral("Ajout evt. Atelier Morel"));
    QCOMPARE(b.evenements(atelier).size(), 1);
    // Leaves out the contact seeded above, so the line found is the caller added by the run.
    const QVariantMap nonPrecise = Sql::ligne(
        QStringLiteral("SELECT Nom, Telephone FROM Contacts WHERE NumSoc = ? AND Nom <> 'Morel'"),
        {atelier});
    QCOMPARE(nonPrecise.value(QStringLiteral("Nom")).toString(), QStringLiteral("Non précisé"));
    // French numbers are held with 0033 in place of the leading 0 and without blanks: 04 78 98 76
    // 54 becomes 0033478987654.
    QCOMPARE(nonPrecise.value(QStringLiteral("Telephone")).toString(),
             QStringLiteral("0033478987654"));

    // No company name: the person's private company, never an empty name.
    m = b.message(particulier);
    // The name is read through the company number the mail was given, which checks the link and
    // the new company at once.
    const QString raison =
        Sql::valeur(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?"),
                    {m.value(QStringLiteral("NumSoc"))})
            .toString();
    QCOMPARE(raison, QStringLiteral("Particulier Fontaine"));
    QCOMPARE(m.value(QStringLiteral("ResultatMAJ")).toString(),
             QStringLiteral("Creation ") + raison);
    const QVariantMap c =
        Sql::ligne(QStringLiteral("SELECT Nom, Prenom, Email, Mobile FROM Contacts "
                                  "WHERE NumSoc = ?"),
                   {m.value(QStringLiteral("NumSoc"))});
    QCOMPARE(c.value(QStringLiteral("Nom")).toString(), QStringLiteral("Fontaine"));
    QCOMPARE(c.value(QStringLiteral("Prenom")).toString(), QStringLiteral("Gérard"));
    QCOMPARE(c.value(QStringLiteral("Email")).toString(),
             QStringLiteral("gerard.fontaine@gmail.com"));
    // TRIM also catches a name made of blanks, which a plain comparison with an empty text could
    // let through on some engines.
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Societes WHERE "
                                                 "TRIM(RaisonSociale) = ''")),
             0);
  }

  // A known source's body names a company the base writes otherwise (apostrophes, accents,
  // hyphens, case): the mail goes to that company and no other is created.
  void sourceConnueSocieteEcriteAutrement_data() {
    // The first text is the name as stored, the second as the mail writes it. In the last row both
    // the hyphen and the accent of Saint-Éloi are missing from the mail.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("enregistree");
    QTest::addColumn<QString>("dansLeMail");
    Support::lignesMoteurs("apostrophes", QStringLiteral("L'Atelier d'Anne"),
                           QStringLiteral("L'Atelier d'Anne"));
    Support::lignesMoteurs("accents et casse", QStringLiteral("Boulangerie Hélène"),
                           QStringLiteral("BOULANGERIE HELENE"));
    Support::lignesMoteurs("trait d'union", QStringLiteral("Transports Saint-Éloi"),
                           QStringLiteral("Transports Saint Eloi"));
  }
  // Creation is on and the sender is only the telephone service, so a name that failed to match
  // would show at once as a second company.
  void sourceConnueSocieteEcriteAutrement() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, enregistree);
    QFETCH(QString, dansLeMail);
    BancCourrier b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    const QString service = QStringLiteral("messages@permanence-accueil.fr");
    BancCourrier::regler("EmailConnu1", service);
    BancCourrier::regler("Anal1", QStringLiteral("1"));
    BancCourrier::regler("CreactionProspect", QStringLiteral("1"));
    const qint64 soc = b.societe(enregistree);
    b.contact(soc, QStringLiteral("Roux"), QStringLiteral("Anne"), QStringLiteral("anne@roux.fr"));
    Recu r = recu(QStringLiteral("permanence_societe.eml"), QStringLiteral("Permanence Accueil"),
                  service, QString());
    // The body keeps the labelled lines the source is read by, "Société :" and "Tél :", and only
    // the name varies from row to row.
    r.contenu = QStringLiteral("Message pris par votre permanence\r\n\r\nSociété : ") + dansLeMail +
                QStringLiteral("\r\nTél : 04 78 98 76 54\r\nSouhaite un devis.\r\n");
    const qint64 num = b.stocker(r);
    ExecuterIntegration();
    const QVariantMap m = b.message(num);
    QCOMPARE(m.value(QStringLiteral("NumSoc")).toLongLong(), soc);
    // The result quotes the stored spelling, not the mail's: BOULANGERIE HELENE in the body gives
    // "Ajout evt. Boulangerie Hélène".
    QCOMPARE(m.value(QStringLiteral("ResultatMAJ")).toString(),
             QStringLiteral("Ajout evt. ") + enregistree);
    QCOMPARE(b.evenements(soc).size(), 1);
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Societes")), 1);
  }

  // Which sources count: ticked ones only, compared with the sender's address; source 4 never
  // for an application.
  void sourceReconnue_data() {
    // The configured address is the same in all rows; the source's number, its tick, the mail's
    // type and the sender vary.
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("cochee");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expediteur");
    QTest::addColumn<bool>("connue");
    QTest::newRow("source 1") << 1 << true << QString() << "fax@fax-net.fr" << true;
    QTest::newRow("casse et blancs") << 1 << true << QString() << " FAX@Fax-Net.fr " << true;
    QTest::newRow("non cochée") << 1 << false << QString() << "fax@fax-net.fr" << false;
    QTest::newRow("autre adresse") << 2 << true << QString() << "autre@fax-net.fr" << false;
    QTest::newRow("CAND source 3") << 3 << true << "CAND"
                                   << "fax@fax-net.fr" << true;
    // The same mail is accepted for source 3 in the row above, so the refusal comes from the
    // number 4 and the type CAND together, not from the type alone.
    QTest::newRow("CAND source 4") << 4 << true << "CAND"
                                   << "fax@fax-net.fr" << false;
    QTest::newRow("source 4") << 4 << true << QString() << "fax@fax-net.fr" << true;
  }
  // Calls the analysis directly on a message filled by hand, which is never stored. A base is
  // still opened, because the sources are read from the settings.
  void sourceReconnue() {
    QFETCH(int, source);
    QFETCH(bool, cochee);
    QFETCH(QString, type);
    QFETCH(QString, expediteur);
    QFETCH(bool, connue);
    BancCourrier b(Support::Moteur::SQLite);
    QVERIFY2(b.ouvert(), b.erreur());
    const QByteArray n = QByteArray::number(source);
    // The temporary byte array lives until the end of the full statement, so the pointer from
    // constData() stays valid for the whole call.
    BancCourrier::regler(QByteArray("EmailConnu" + n).constData(),
                         QStringLiteral("fax@fax-net.fr"));
    BancCourrier::regler(QByteArray("Anal" + n).constData(),
                         cochee ? QStringLiteral("1") : QStringLiteral("0"));
    MessageRecu m;
    m.EmailExpediteur = expediteur;
    m.Type = type;
    // One body serves all the rows, so that only the address, the tick and the type can change the
    // answer.
    m.Contenu =
        QStringLiteral("Télécopie de : Durand SA\r\nMME Sophie Durand\r\nTél : 01 42 68 53 10");
    EtatIntegration e = DebuterEtat(m);
    // The state has to be begun from the message before it is handed over; the analysis answers
    // through its SourceConnue field.
    AnalyserSourceConnue(m, e);
    QCOMPARE(e.SourceConnue, connue);
  }

  // A known source's identity without a company name: the company is created under the
  // person's private company name; without any name nothing is created (never an empty name).
  void sourceSansSociete_data() {
    // An empty expected name marks the case in which nothing may be created.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("raison");
    // The private company's name is the word PARTICULIER followed by the surname and then the
    // first name, those two in the spelling received.
    Support::lignesMoteurs("nom et prénom", QStringLiteral("Fontaine"), QStringLiteral("Gérard"),
                           QStringLiteral("PARTICULIER Fontaine Gérard"));
    Support::lignesMoteurs("prénom seul", QString(), QStringLiteral("Gérard"),
                           QStringLiteral("PARTICULIER Gérard"));
    Support::lignesMoteurs("aucun nom", QString(), QString(), QString());
    // A first name typed with both cases is kept as typed.
    Support::lignesMoteurs("prénom à capitale interne", QStringLiteral("Kenzie"),
                           QStringLiteral("McKenzie"),
                           QStringLiteral("PARTICULIER Kenzie McKenzie"));
  }
  // Skips the reading of a body and puts straight into the state what a recognised source would
  // have given, then runs the two stages that follow: attaching to a known company, and creating
  // one.
  void sourceSansSociete() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, nom);
    QFETCH(QString, prenom);
    QFETCH(QString, raison);
    BancCourrier b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    BancCourrier::regler("CreactionProspect", QStringLiteral("1"));
    MessageRecu m;
    // The mail is really stored so that the stages have a row number to work with. The message is
    // then filled with the same values by hand instead of being read back.
    m.Num = b.stocker(recu(QString(), QStringLiteral("Formulaire du site"),
                           QStringLiteral("formulaire@societe.fr"), QString(), BancCourrier::hier(),
                           QStringLiteral("Demande"), QStringLiteral("Rappeler")));
    m.EmailExpediteur = QStringLiteral("formulaire@societe.fr");
    m.nomExpediteur = QStringLiteral("Formulaire du site");
    m.DateHeure = BancCourrier::hier();
    m.Contenu = QStringLiteral("Rappeler");
    EtatIntegration e = DebuterEtat(m);
    e.SourceConnue = true;
    // The list needs all its FicheNombre places from the start: assigning through an index is only
    // valid for an element that exists. Fields left alone stay empty.
    e.Fiche = QStringList(FicheNombre, QString());
    e.Fiche[FicheNom] = nom;
    e.Fiche[FichePrenom] = prenom;
    e.Fiche[FicheTelephone] = QStringLiteral("0033612345678");
    e.Fiche[FicheEmail] = QStringLiteral("g.fontaine@gmail.com");
    // The address becomes the person's own from here on; the form's address belongs to the site
    // that sent the mail.
    e.AdresseExpediteur = e.Fiche[FicheEmail];
    // Emptied so that no company name guessed beforehand remains, and the name can only be built
    // from the person.
    e.SocieteDevinee.clear();
    // Attaching comes first and creating second. societeImporteeRetrouvee() relies on the same
    // order: once a company has been found, the second call makes no other.
    RattacherMail(m, e);
    CreerDepuisMail(m, e);
    if (raison.isEmpty()) {
      QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Societes")), 0);
      QCOMPARE(e.NumSoc, -1);
      return;
    }
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?"), {e.NumSoc})
            .toString(),
        raison);
    QCOMPARE(e.ResultatMAJ, QStringLiteral("Creation ") + raison);
    QVERIFY(e.NumContact > 0);
    // The contact keeps the first name as typed: McKenzie must not come back as Mckenzie.
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT Prenom FROM Contacts WHERE Num = ?"), {e.NumContact})
            .toString(),
        prenom);
  }

  // A known source's mail names a company a list import stored folded ("Müller & Söhne" as
  // MULLER SOHNE): the mail finds it by the one name key and no second company is made.
  void societeImporteeRetrouvee_data() { Support::moteurs_data(); }
  // Feeds the identity in by hand as sourceSansSociete() does, this time with a company name. The
  // stored name has neither accents nor the ampersand, so the two match only when both are reduced
  // to the same key.
  void societeImporteeRetrouvee() {
    QFETCH(Support::Moteur, moteur);
    BancCourrier b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    BancCourrier::regler("CreactionProspect", QStringLiteral("1"));
    const qint64 muller = b.societe(QStringLiteral("MULLER SOHNE"));
    MessageRecu m;
    m.Num = b.stocker(recu(QString(), QStringLiteral("Formulaire du site"),
                           QStringLiteral("formulaire@societe.fr"), QString(), BancCourrier::hier(),
                           QStringLiteral("Demande"), QStringLiteral("Rappeler")));
    m.EmailExpediteur = QStringLiteral("formulaire@societe.fr");
    m.nomExpediteur = QStringLiteral("Formulaire du site");
    m.DateHeure = BancCourrier::hier();
    m.Contenu = QStringLiteral("Rappeler");
    EtatIntegration e = DebuterEtat(m);
    e.SourceConnue = true;
    e.Fiche = QStringList(FicheNombre, QString());
    e.Fiche[FicheNom] = QStringLiteral("Weber");
    e.Fiche[FicheSociete] = QStringLiteral("Müller & Söhne");
    e.Fiche[FicheAdresse] = QStringLiteral("Hauptstraße 1");
    // With no address left, neither a contact's address nor a domain can lead to the company. Only
    // the name is tested.
    e.AdresseExpediteur.clear();
    e.SocieteDevinee = e.Fiche[FicheSociete];
    RattacherMail(m, e);
    CreerDepuisMail(m, e);
    // One company in all, and the next check shows that it is the seeded one; with a single row
    // that query needs no condition.
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Societes")), 1);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Num FROM Societes")).toLongLong(), muller);
  }

  // A mail from Müller & Söhne's buyer (his signature names the company, his address is on the
  // company's transliterated domain) while the base holds the company as a list import stored it
  // (MULLER SOHNE): the run files it there, with the creation of companies allowed, and makes no
  // second company, whether the domain glues the words or joins them with a hyphen.
  void societeTranslitteree_data() {
    // The domain writes ü as ue and ö as oe, where the stored name has a plain U and O. Dropping
    // accents is therefore not enough: muellersoehne and MULLER SOHNE still differ by two letters
    // and a blank.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("adresse");
    Support::lignesMoteurs("domaine collé", QStringLiteral("k.weber@muellersoehne.de"));
    Support::lignesMoteurs("domaine avec tiret", QStringLiteral("k.weber@mueller-soehne.de"));
  }
  // Unlike the previous test this goes through the whole run, from a stored mail with a signature.
  // Since the sender is no known contact and the company has no site, the name is what must link
  // them.
  void societeTranslitteree() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, adresse);
    BancCourrier b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    BancCourrier::regler("CreactionProspect", QStringLiteral("1"));
    const qint64 muller = b.societe(QStringLiteral("MULLER SOHNE"));
    const QString signature =
        QStringLiteral(
            "Bonjour,\r\nmerci de me rappeler pour le devis.\r\n\r\nKarl Weber\r\n"
            "Einkaufsleiter\r\nMüller & Söhne\r\nHauptstraße 1\r\n10115 Berlin\r\n"
            "Tél : +49 30 9876543\r\n") +
        adresse + QStringLiteral("\r\n");
    const qint64 num = b.stocker(recu(QString(), QStringLiteral("Karl Weber"), adresse, QString(),
                                      BancCourrier::hier(), QStringLiteral("Devis"), signature));
    ExecuterIntegration();
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Societes")), 1);
    QCOMPARE(b.message(num).value(QStringLiteral("NumSoc")).toLongLong(), muller);
    // Checks that the mail was also journalled there, not merely linked by its number.
    QVERIFY(!b.evenements(muller).isEmpty());
  }

  // An application: never a company created; a private company bearing the sender's name gets
  // the sender and the CV; the CV integration of the end steps makes the candidate.
  void candidature_data() {
    // The rows differ only by whether a private company of the sender's name is already in the
    // base.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("societePrivee");
    Support::lignesMoteurs("sans société", false);
    Support::lignesMoteurs("société privée", true);
  }
  // The mail passes through two hands in one run: the integration files it, or leaves it unfiled,
  // and the end steps turn the CV into a candidate. The message is read after both.
  void candidature() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, societePrivee);
    BancCourrier b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    BancCourrier::regler("CreactionProspect", QStringLiteral("1"));
    // The 0 is only a placeholder for the row without a company, which returns before the value is
    // used.
    const qint64 prive = societePrivee ? b.societe(QStringLiteral("PARTICULIER QUINTARD MARC")) : 0;
    const qint64 num =
        b.stocker(recu(QStringLiteral("candidature_cv.eml"), QStringLiteral("Quintard, Marc"),
                       QStringLiteral("marc.quintard@gmail.com"), QStringLiteral("CAND")));
    ExecuterIntegration();
    const QVariantMap m = b.message(num);
    // The emptied type and the mark in the body are the traces of the second stage, and hold in
    // both rows: a candidate is made whether or not a company was found.
    QCOMPARE(m.value(QStringLiteral("Type")).toString(), QString());  // done by the CV integration
    QVERIFY(m.value(QStringLiteral("Contenu"))
                .toString()
                .contains(QStringLiteral("CANDIDATURE TRAITEE")));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Nom FROM CV")).toString(),
             QStringLiteral("QUINTARD"));
    // The two adjacent pieces are joined into 'PROSPECTS AUTO', the category given to companies
    // created from a mail. None may appear, although creation is switched on.
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Societes WHERE Categorie = "
                                                 "'PROS"
                                                 "PECTS AUTO'")),
             0);
    if (!societePrivee) {
      QCOMPARE(m.value(QStringLiteral("NumSoc")).toLongLong(), -1);
      return;
    }
    QCOMPARE(m.value(QStringLiteral("NumSoc")).toLongLong(), prive);
    // The display name is "Quintard, Marc" and the company bears the surname first, yet the
    // contact is named first name first. The match must not depend on that order.
    QCOMPARE(
        m.value(QStringLiteral("ResultatMAJ")).toString(),
        QStringLiteral("Ajout contact Marc Quintard dans la société PARTICULIER QUINTARD MARC"));
    // The CV has to be on disk in the company's folder as well as recorded as a candidate.
    QVERIFY(QFileInfo::exists(PiecesJointes::DossierSociete(prive) +
                              QStringLiteral("/CV Quintard.docx")));
  }

  // A candidate made from a mail whose CV writes the name without its accents keeps the
  // sender's display name's spelling ("Bénédicte Carré" for "CARRE Benedicte").
  void candidatureAccents_data() { Support::moteurs_data(); }
  // No name or address is passed, so both come from the mail file; the display name in it holds
  // the accents that the CV lacks.
  void candidatureAccents() {
    BancCourrier b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 num = b.stocker(recu(QStringLiteral("candidature_accents.eml"), QString(),
                                      QString(), QStringLiteral("CAND")));
    QVERIFY(num > 0);
    ExecuterIntegration();
    QVERIFY(b.message(num)
                .value(QStringLiteral("Contenu"))
                .toString()
                .contains(QStringLiteral("CANDIDATURE TRAITEE")));
    const QVariantMap cv = Sql::ligne(QStringLiteral("SELECT Nom, Prenom FROM CV"));
    QCOMPARE(cv.value(QStringLiteral("Prenom")).toString(), QStringLiteral("Bénédicte"));
    // The surname is put in capitals and keeps its accent, É and not E.
    QCOMPARE(cv.value(QStringLiteral("Nom")).toString(), QStringLiteral("CARRÉ"));
  }

  // The processes of received mail start for the mails of yesterday and later, each with its
  // own company, contact and subject (up to its ";").
  void processus_data() { Support::moteurs_data(); }
  // Three mails for three companies, of which one alone meets both conditions: recent enough, and
  // the word in the part of the subject that counts.
  void processus() {
    BancCourrier b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    // The definition starts on a received mail and looks for the word "devis" in the subject. Its
    // task is read from text and written back to text, so that it is stored in the form the module
    // itself produces.
    ModProcessus::Definition d;
    d.description = QStringLiteral("Suivi des devis");
    d.declencheur = ModProcessus::ReceptionEmail;
    d.param = QStringLiteral("devis");
    d.actif = true;
    d.subordonne =
        ModProcessus::EcrireTaches({ModProcessus::LireTache(QStringLiteral("2;2;Paul;Rappeler"))});
    QVERIFY(ModProcessus::EnregistrerDefinition(d));
    const qint64 recent = b.societe(QStringLiteral("Garage Vidal"));
    const qint64 contactRecent =
        b.contact(recent, QStringLiteral("Vidal"), QStringLiteral("Claire"),
                  QStringLiteral("c.vidal@garage-vidal.fr"));
    const qint64 ancien = b.societe(QStringLiteral("Transports Girard"));
    b.contact(ancien, QStringLiteral("Girard"), QStringLiteral("Luc"),
              QStringLiteral("luc@girard.fr"));
    const qint64 autre = b.societe(QStringLiteral("Pub O'Brien"));
    b.contact(autre, QStringLiteral("O'Brien"), QStringLiteral("Sean"),
              QStringLiteral("sean@pub.ie"));
    // The subject is cut at the semicolon, leaving "Votre devis", which holds the word. This is
    // the mail expected to start the process.
    b.stocker(recu(QString(), QStringLiteral("Claire Vidal"),
                   QStringLiteral("c.vidal@garage-vidal.fr"), QString(), BancCourrier::hier(),
                   QStringLiteral("Votre devis; merci"), QStringLiteral("Bien reçu.")));
    // Two days old. Its subject has the word, so only the date keeps it out.
    b.stocker(recu(QString(), QStringLiteral("Luc Girard"), QStringLiteral("luc@girard.fr"),
                   QString(), BancCourrier::hier().addDays(-1), QStringLiteral("Devis signé"),
                   QStringLiteral("Ci-joint.")));
    // Recent enough, but once cut the subject is just "Merci".
    b.stocker(recu(QString(), QStringLiteral("Sean"), QStringLiteral("sean@pub.ie"), QString(),
                   BancCourrier::hier(), QStringLiteral("Merci; votre devis"),
                   QStringLiteral("Ok.")));
    const BilanIntegration bilan = ExecuterIntegration();
    // Three mails were integrated and two are listed: the date decides who enters the list. The
    // word is looked for afterwards, which is why the third company is listed and still gets no
    // process event.
    QCOMPARE(bilan.processus.size(), 2);
    QCOMPARE(bilan.processus.first().Sujet, QStringLiteral("Votre devis"));
    QCOMPARE(bilan.processus.first().NumContact, contactRecent);
    const auto entetes = [](qint64 soc) {
      return BancCourrier::compte(
          QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE NumSoc = ? AND "
                         "Detail LIKE 'Processus automatique%'"),
          {soc});
    };
    QCOMPARE(entetes(recent), 1);
    QCOMPARE(entetes(ancien), 0);  // the day before yesterday
    QCOMPARE(entetes(autre), 0);   // "devis" only after the ";"
    // The event names the contact by number, so the process was started for the sender and not
    // only for the company.
    QVERIFY(
        Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE NumSoc = ? AND Detail LIKE "
                                   "'Processus automatique%'"),
                    {recent})
            .toString()
            .contains(QStringLiteral("Destinataire :  %1").arg(contactRecent)));
  }

  // Two runs started together (another copy selecting the same rows while this one works):
  // every mail is integrated once, one company created and one event each.
  void deuxExecutions_data() { Support::moteurs_data(); }
  // Stages the two runs in one thread: the progress text sent by the first is used to start the
  // second in the middle of it. The first has by then chosen its rows but claimed only one.
  void deuxExecutions() {
    BancCourrier b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    BancCourrier::regler("CreactionProspect", QStringLiteral("1"));
    const qint64 soc = b.societe(QStringLiteral("Garage Vidal"));
    b.contact(soc, QStringLiteral("Vidal"), QStringLiteral("Claire"),
              QStringLiteral("c.vidal@garage-vidal.fr"));
    for (int i = 0; i < 3; ++i)
      b.stocker(recu(QString(), QStringLiteral("Claire Vidal"),
                     QStringLiteral("c.vidal@garage-vidal.fr"), QString(), BancCourrier::hier(),
                     QStringLiteral("Mail %1").arg(i), QStringLiteral("Texte %1").arg(i)));
    b.stocker(recu(QStringLiteral("inconnu_signature.eml"), QStringLiteral("Jean Martin"),
                   QStringLiteral("jean.martin@acme-industrie.fr"), QString()));
    // The second run starts once the first has taken its first mail.
    BilanIntegration seconde;
    // Both runs send their texts to the same function. Without this flag the second run's first
    // text would start a third, and so on.
    bool lancee = false;
    LiensFenetre::liens().afficherInfo = [&](const QString &t) {
      if (lancee || !t.startsWith(QLatin1String("Maj base courrier"))) return;
      // Set before the call and not after it, since the nested run comes back through here before
      // it returns.
      lancee = true;
      seconde = ExecuterIntegration();
    };
    const BilanIntegration premiere = ExecuterIntegration();
    QVERIFY(lancee);
    // The first run chose all four rows, the three known sender's mails and the unknown one,
    // before the second began.
    QCOMPARE(premiere.selectionnes, 4);
    QCOMPARE(premiere.integres + seconde.integres, 4);
    // The first keeps the single mail it had claimed; the nested run takes the other three, and
    // the first then finds them gone and skips them. Hence 1 and 3, with a sum of 4.
    QCOMPARE(premiere.integres, 1);
    QCOMPARE(b.evenements(soc).size(), 3);
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Societes WHERE Categorie = "
                                                 "'PROS"
                                                 "PECTS AUTO'")),
             1);
    // Three entries for the known company and one for the created company. A mail handled twice
    // would give a fifth.
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Evenements")), 4);
    // Within one copy the public entry refuses a second run under way.
    QStringList textes;
    // Replaces the function above. It now calls the public entry from within its own run, which
    // would go on without end if that entry did not refuse.
    LiensFenetre::liens().afficherInfo = [&](const QString &t) {
      textes << t;
      MAJbaseCourrier();
    };
    MAJbaseCourrier();
    // All mails are handled by now, so a run ends with "(0)". Seeing that text once shows that the
    // nested calls did not run.
    QCOMPARE(textes.count(QStringLiteral(" - Fin de MAJ Emails (0)")), 1);
  }

  // A row is claimed and written back by its number alone: another mail with the same (empty)
  // body stays to integrate; a row claimed once cannot be claimed again.
  void reclamation_data() { Support::moteurs_data(); }
  // Takes one mail by hand through the steps of a run: claim, read, begin the state, treat. The
  // second mail has the same subject, the same empty body and no date either, so a row picked out
  // by its contents instead of its number would be hit too.
  void reclamation() {
    BancCourrier b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 premier =
        b.stocker(recu(QString(), QStringLiteral("A"), QStringLiteral("a@alpha.fr"), QString(),
                       QDateTime(), QStringLiteral("Sujet"), QString()));
    const qint64 second =
        b.stocker(recu(QString(), QStringLiteral("B"), QStringLiteral("b@beta.fr"), QString(),
                       QDateTime(), QStringLiteral("Sujet"), QString()));
    QVERIFY(Reclamer(premier));
    // The claim answers whether this caller obtained the row. The second refusal is what keeps two
    // runs from treating one mail.
    QVERIFY(!Reclamer(premier));
    MessageRecu m = LireMessage(premier);
    EtatIntegration e = DebuterEtat(m);
    TraiterMessage(m, e);
    QCOMPARE(b.message(premier).value(QStringLiteral("ResultatMAJ")).toString(), QString());
    // An empty body is not journalled, so the mail ends as handled and filed nowhere.
    QCOMPARE(b.message(premier).value(QStringLiteral("NumSoc")).toLongLong(), -1);
    QCOMPARE(b.message(second).value(QStringLiteral("MAJBase")).toInt(), 0);
    // The 0 shows a row not yet touched, in contrast with the -1 of the first.
    QCOMPARE(b.message(second).value(QStringLiteral("NumSoc")).toLongLong(), 0);
    // The run finds only the second mail, as the one treated by hand no longer counts as waiting.
    QCOMPARE(ExecuterIntegration().integres, 1);
  }

  // Run by a user restricted to his service, the intake files no mail on a company he may not
  // see, names none and adds it no contact, nor makes a second contact or company for its
  // sender: a mail of its contact stays filed nowhere. A mail of one of his companies is filed
  // as usual. The "Auto" copy's unattended intake files the firm's mail on any company.
  void restreint_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("copieAuto");
    Support::lignesMoteurs("utilisateur restreint", false);
    Support::lignesMoteurs("copie Auto", true);
  }
  // Two companies, one of another user and one of the restricted user's own, each receive a mail
  // from their contact. The same two mails are treated in both rows; only the program's argument
  // changes.
  void restreint() {
    QFETCH(bool, copieAuto);
    BancCourrier b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    BancCourrier::regler("CreactionProspect", QStringLiteral("1"));
    Support::UtilisateurRestreint jean;
    Support::UtilisateurRestreint::SemerServices();
    const auto societe = [](const QString &nom, const QString &proprietaire) {
      return Sql::inserer(QStringLiteral("Societes"),
                          {{QStringLiteral("RaisonSociale"), nom},
                           {QStringLiteral("Categorie"), QStringLiteral("Clients")},
                           {QStringLiteral("Proprietaire"), proprietaire}});
    };
    const qint64 cachee = societe(QStringLiteral("Garage Vidal"), QStringLiteral("Marc"));
    b.contact(cachee, QStringLiteral("Vidal"), QStringLiteral("Claire"),
              QStringLiteral("c.vidal@garage-vidal.fr"));
    const qint64 sienne = societe(QStringLiteral("Boulangerie Lemaitre"), QStringLiteral("Jean"));
    b.contact(sienne, QStringLiteral("Dupré"), QStringLiteral("Hélène"),
              QStringLiteral("h.dupre@boulangerie-lemaitre.fr"));
    const QString corps = QStringLiteral("Bonjour,\r\nPouvez-vous me rappeler ?\r\n");
    const qint64 deCachee =
        b.stocker(recu(QString(), QStringLiteral("Claire Vidal"),
                       QStringLiteral("c.vidal@garage-vidal.fr"), QString(), BancCourrier::hier(),
                       QStringLiteral("Demande"), corps));
    const qint64 deSienne =
        b.stocker(recu(QString(), QStringLiteral("Hélène Dupré"),
                       QStringLiteral("h.dupre@boulangerie-lemaitre.fr"), QString(),
                       BancCourrier::hier(), QStringLiteral("Commande"), corps));
    qint64 societes = 0;
    {
      // Counts with the restriction lifted, since the hidden company would otherwise be missing
      // from the figure. The block ends before the mails are treated, so that the intake itself
      // runs under the restriction.
      const Visibilite::LectureDeTest lecture;
      societes = BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Societes"));
    }
    // Set only after the seeding and the count, so it bears on nothing but the treatment of the
    // mails.
    if (copieAuto) principale().Argument = QStringLiteral("Auto");
    // A failed check leaves the slot at once. The guard clears the argument on that way out too,
    // so the next test does not inherit it.
    const auto retablir = qScopeGuard([] { principale().Argument.clear(); });
    // The mails through the stages as the run takes them (its end steps, the candidates' mails
    // and the processes, are other folders' work).
    for (const qint64 num : {deCachee, deSienne}) {
      QVERIFY(Reclamer(num));
      const MessageRecu m = LireMessage(num);
      // Shows that the row was really found before its contents are treated.
      QCOMPARE(m.Num, num);
      EtatIntegration e = DebuterEtat(m);
      TraiterMessage(m, e);
    }
    // Cleared at once, without waiting for the guard, so that the checks below run without the
    // argument; clearing it again later changes nothing.
    principale().Argument.clear();

    // Lifts the restriction until the end of the slot. Without it the checks could pass merely
    // because the hidden company's rows are not shown.
    const Visibilite::LectureDeTest lecture;
    QCOMPARE(b.message(deSienne).value(QStringLiteral("NumSoc")).toLongLong(), sienne);
    QCOMPARE(b.evenements(sienne).size(), 1);
    const QVariantMap m = b.message(deCachee);
    if (copieAuto) {
      QCOMPARE(m.value(QStringLiteral("NumSoc")).toLongLong(), cachee);
      QCOMPARE(m.value(QStringLiteral("ResultatMAJ")).toString(),
               QStringLiteral("Ajout evt. Garage Vidal"));
      QCOMPARE(b.evenements(cachee).size(), 1);
      return;
    }
    // Accepts both 0 and -1: what matters is that no company is given.
    QVERIFY(m.value(QStringLiteral("NumSoc")).toLongLong() <= 0);
    // The text is visible to the restricted user, so neither the hidden company's name nor its
    // contact's may appear in it. "Vidal" is part of both.
    QVERIFY2(!m.value(QStringLiteral("ResultatMAJ")).toString().contains(QStringLiteral("Vidal")),
             qPrintable(m.value(QStringLiteral("ResultatMAJ")).toString()));
    QVERIFY(b.evenements(cachee).isEmpty());
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Contacts WHERE Email = ?"),
                                  {QStringLiteral("c.vidal@garage-vidal.fr")}),
             1);
    // Compared with the count taken before the treatment: being unable to use the hidden company
    // must not lead to a second one.
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Societes")), societes);
  }

  // The "Auto" copy's progress lines and the start-up binding of the run.
  void auto_() {
    // The slot's name ends with an underscore because auto is a reserved word. It has no _data
    // twin and runs once, on SQLite.
    BancCourrier b(Support::Moteur::SQLite);
    QVERIFY2(b.ouvert(), b.erreur());
    principale().Argument = QStringLiteral("Auto");
    b.stocker(recu(QString(), QStringLiteral("Claire Vidal"),
                   QStringLiteral("c.vidal@garage-vidal.fr"), QString(),
                   QDateTime(QDate(2026, 3, 15), QTime(9, 5, 7)), QStringLiteral("Bonjour"),
                   QStringLiteral("Texte")));
    // Checks that the operation is bound before calling it. The run is started through this
    // binding and not by its own function, so a binding lost at start-up would be noticed here.
    QVERIFY(Modes::operations().MAJbaseCourrier);
    Modes::operations().MAJbaseCourrier();
    principale().Argument.clear();
    // With the argument "Auto" the progress goes to this text file in the temporary folder, which
    // is read back once the run is over.
    QFile f(Plateforme::DossierTemp() + QStringLiteral("/SuiviProcessVyn.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString suivi = QString::fromUtf8(f.readAll());
    QVERIFY2(suivi.contains(QStringLiteral("16/03/2026 10:00:00 : MAJ LIST\r\n")),
             qPrintable(suivi));
    // The line holds two times: first that of the run, 10:00:00 on 16 March 2026, then the mail's
    // own, with hours, minutes and seconds on two digits (9:05:07 gives 09:05:07). The CR LF is
    // part of the match, so nothing may follow the subject.
    QVERIFY2(
        suivi.contains(QStringLiteral(
            "16/03/2026 10:00:00 : MAJBD Email 15/03/2026 09:05:07 Claire Vidal : Bonjour\r\n")),
        qPrintable(suivi));
  }
};

// Supplies main() and runs the slots. The .moc file is included after the class because Q_OBJECT
// stands in a source file, so the generated code has to be compiled in this same unit, where the
// class is known.
QTEST_MAIN(TstIntegrationCourrier)
#include "tst_integrationcourrier.moc"
