// The template store on each engine (checks, insert and update, long names, bound names,
// tree, deletion), the local pictures put on the FTP test server or kept as data: addresses,
// and the list of merge codes the editor offers.
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "documents/modeles.h"
#include "documents/modelesimages.h"
#include "documents/variablesmodele.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/environnement.h"
#include "support/serveurs.h"

using Support::Moteur;

namespace {

// A small PNG (1 x 1) written at `chemin`.
bool ecrirePng(const QString &chemin) {
  QImage image(1, 1, QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels, so the fill gives the file defined content before it
  // is saved.
  image.fill(Qt::red);
  return image.save(chemin, "PNG");
}

// Keeps only the rows that hold a '#', each cut from its first '#' to the end, so headings and
// blank rows drop out: "Nom destinataire\t\t\t#nom#" gives "#nom#". The order of the rows is kept,
// which lets the tests compare whole lists.
QStringList codes(const QStringList &lignes) {
  QStringList l;
  for (const QString &x : lignes)
    if (x.contains(QLatin1Char('#'))) l << x.mid(x.indexOf(QLatin1Char('#')));
  return l;
}

}  // namespace

// Both databases stay open for the whole run, and a test that needs one selects it through
// `utiliser`, which also empties the template table. The connection and the `principale()` fields
// are shared by the whole program, so what one test sets there is still in place for the next.
class TstModeles : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_sqlite, m_maria;

  // Makes one engine current for the code under test and resets what earlier runs left. The tests
  // compare absolute row counts, so they need the empty table. The user goes back to "Paul"
  // because `enregistrer` changes it to "Anne" and expects "Paul" again when it runs on the next
  // engine.
  void utiliser(Moteur m) {
    Support::BaseDeTest &b = m == Moteur::SQLite ? *m_sqlite : *m_maria;
    Fonctionnel::UtiliserConnexion(b.nomConnexion());
    principale().Chemin = b.dossier();
    principale().Utilisateur = QStringLiteral("Paul");
    // This call names no connection, so the current one has to be chosen above before the rows are
    // deleted.
    Support::semer(QStringLiteral("DELETE FROM Modeles"));
  }

  // The user is read from `principale()` at the moment of the call, so a test changes the author
  // of a save by setting `Utilisateur` beforehand. The content has a default because most checks
  // look at the name, type and subject only.
  Modeles::Saisie saisie(const QString &nom, const QString &type, const QString &sujet,
                         const QString &contenu = QStringLiteral("<html>x</html>")) {
    return Modeles::Saisie{nom, type, sujet, contenu, principale().Utilisateur};
  }

 private slots:
  // Both engines must open here: when a check fails in `initTestCase`, Qt Test runs none of the
  // test functions.
  void initTestCase() {
    m_env = std::make_unique<Support::Environnement>();
    m_sqlite = std::make_unique<Support::BaseDeTest>(Moteur::SQLite);
    QVERIFY2(m_sqlite->ouverte(), m_sqlite->erreur());
    m_maria = std::make_unique<Support::BaseDeTest>(Moteur::MariaDB);
    QVERIFY2(m_maria->ouverte(), m_maria->erreur());
  }

  void cleanupTestCase() {
    // Released in the reverse order of creation, so that the databases are gone before the
    // environment they were created in. Resetting an empty pointer does nothing, so a setup that
    // stopped halfway is covered too.
    m_maria.reset();
    m_sqlite.reset();
    m_env.reset();
  }

  // --- store -------------------------------------------------------------------------------

  void verifications_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("sujet");
    QTest::addColumn<int>("issue");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("sujetFinal");
    // With both fields empty the expected outcome is the missing subject, so that check takes
    // precedence over the one on the name.
    QTest::newRow("rien") << ""
                          << "" << int(Modeles::Issue::SujetManquant) << "Veuillez saisir un sujet"
                          << "";
    // A subject does not stand in for a name. The reverse does work, as the next row shows: a name
    // alone passes and is copied into the subject.
    QTest::newRow("sujet seul") << ""
                                << "Objet" << int(Modeles::Issue::NomManquant)
                                << "Veuillez saisir un nom de modèle"
                                << "Objet";
    QTest::newRow("nom seul") << "Relance"
                              << "" << int(Modeles::Issue::Ajoute) << ""
                              << "Relance";
  }
  void verifications() {
    QFETCH(QString, nom);
    QFETCH(QString, sujet);
    QFETCH(int, issue);
    QFETCH(QString, message);
    QFETCH(QString, sujetFinal);
    const Modeles::Resultat r = Modeles::Verifier(saisie(nom, QString(), sujet));
    QCOMPARE(int(r.issue), issue);
    QCOMPARE(r.message, message);
    QCOMPARE(r.sujet, sujetFinal);
    // Each row passes a null type, so "0" here is the default that `Verifier` fills in.
    QCOMPARE(r.type, QStringLiteral("0"));
  }

  // Provides the `moteur` column that the test fetches; the body runs once for each row.
  void enregistrer_data() { Support::moteurs_data(); }
  // The steps build on each other: the name is what identifies a template, so saving it a second
  // time has to reach the row of the first save, and the counts of 1 and then 2 rows show that no
  // duplicate was added.
  void enregistrer() {
    QFETCH(Moteur, moteur);
    utiliser(moteur);
    // A new template without type nor subject: type "0", the name as subject.
    Modeles::Resultat r = Modeles::Enregistrer(saisie(QStringLiteral("Relance \"vive\""), {}, {}));
    QCOMPARE(int(r.issue), int(Modeles::Issue::Ajoute));
    QVERIFY(r.num > 0);
    auto m = Modeles::Lire(QStringLiteral("Relance \"vive\""));
    // Checked before the first dereference, since `Lire` gives an empty result for an unknown
    // name, as the check after the deletion shows.
    QVERIFY(m);
    QCOMPARE(m->type, QStringLiteral("0"));
    QCOMPARE(m->sujet, QStringLiteral("Relance \"vive\""));
    QCOMPARE(m->utilisateur, QStringLiteral("Paul"));
    // Saved again: the same row changes (subject, type, content, user).
    principale().Utilisateur = QStringLiteral("Anne");
    r = Modeles::Enregistrer(saisie(QStringLiteral("Relance \"vive\""), QStringLiteral("1"),
                                    QStringLiteral("Autre"), QStringLiteral("<p>neuf</p>")));
    QCOMPARE(int(r.issue), int(Modeles::Issue::Modifie));
    m = Modeles::Lire(QStringLiteral("Relance \"vive\""));
    // An update also returns a row number: that of the existing row it changed.
    QCOMPARE(m->num, r.num);
    QCOMPARE(m->type, QStringLiteral("1"));
    QCOMPARE(m->contenu, QStringLiteral("<p>neuf</p>"));
    QCOMPARE(m->utilisateur, QStringLiteral("Anne"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Modeles")).toInt(), 1);

    // A name over 50 characters and a subject over 250: the second save updates the first row,
    // and the subject is cut on the update too.
    const QString longNom = QString(60, QLatin1Char('N'));
    const QString longSujet = QString(300, QLatin1Char('s'));
    // The 60-character name is stored as 50 characters. The second save has to look it up in its
    // cut form; searching for all 60 would miss the row and insert another, giving 3 rows instead
    // of 2.
    r = Modeles::Enregistrer(saisie(longNom, QStringLiteral("2"), longSujet));
    QCOMPARE(int(r.issue), int(Modeles::Issue::Ajoute));
    // The added 't' is character 301, beyond the cut at 250, so the stored subject is expected to
    // be the same 250 letters as after the first save.
    r = Modeles::Enregistrer(saisie(longNom, QStringLiteral("2"), longSujet + QLatin1Char('t')));
    QCOMPARE(int(r.issue), int(Modeles::Issue::Modifie));
    // The read is given the full 60 characters and still finds the row, so `Lire` has to apply the
    // same limit as the save.
    m = Modeles::Lire(longNom);
    QVERIFY(m);
    QCOMPARE(m->nom, longNom.left(50));
    QCOMPARE(m->sujet, longSujet.left(250));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Modeles")).toInt(), 2);

    // Deleting a name holding a quote removes that row only.
    QVERIFY(Modeles::Supprimer(QStringLiteral("Relance \"vive\"")));
    QVERIFY(!Modeles::Lire(QStringLiteral("Relance \"vive\"")));
    QVERIFY(Modeles::Lire(longNom));
  }

  // The table of templates cannot be read: the save writes nothing and says why in French.
  void tableIllisible_data() { Support::moteurs_data(); }
  void tableIllisible() {
    QFETCH(Moteur, moteur);
    utiliser(moteur);
    Support::BaseDeTest &b = moteur == Moteur::SQLite ? *m_sqlite : *m_maria;
    // The renaming goes through the test database's own connection, so the table disappears under
    // the name the template store uses while the database itself stays open.
    QSqlQuery q(b.connexion());
    QVERIFY2(q.exec(QStringLiteral("ALTER TABLE Modeles RENAME TO ModelesAilleurs")),
             qPrintable(q.lastError().text()));
    const Modeles::Resultat r =
        Modeles::Enregistrer(saisie(QStringLiteral("Relance"), {}, QStringLiteral("Objet")));
    // The table gets its name back before the result is compared. A failed comparison returns from
    // the function at once, and the later tests on this engine would then find no `Modeles` table.
    QVERIFY2(q.exec(QStringLiteral("ALTER TABLE ModelesAilleurs RENAME TO Modeles")),
             qPrintable(q.lastError().text()));
    QCOMPARE(int(r.issue), int(Modeles::Issue::Erreur));
    QCOMPARE(r.message, QStringLiteral("Problème lors de l'enregistrement du modèle. Lecture de la "
                                       "table des modèles impossible."));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Modeles")).toInt(), 0);
  }

  void arbre_data() { Support::moteurs_data(); }
  void arbre() {
    QFETCH(Moteur, moteur);
    utiliser(moteur);
    // The names are inserted out of alphabetical order, so the order read back has to come from a
    // sort. "Bizarre" has type "7", which belongs to no branch: it must neither add a fourth one
    // nor appear among the e-mails or documents.
    for (const auto &[nom, type] : QList<QPair<QString, QString>>{{"Zèbre", "2"},
                                                                  {"Ancien", "1"},
                                                                  {"Bienvenue", "0"},
                                                                  {"Appel", "3"},
                                                                  {"Accord", "2"},
                                                                  {"Bizarre", "7"},
                                                                  {"Offre", "0"}})
      QCOMPARE(int(Modeles::Enregistrer(saisie(nom, type, QStringLiteral("s"))).issue),
               int(Modeles::Issue::Ajoute));
    const QList<Modeles::Branche> a = Modeles::Arbre();
    // Four known types make three branches, because types "1" and "2" share "Documents".
    QCOMPARE(a.size(), 3);
    QCOMPARE(a.at(0).libelle, QStringLiteral("E-mails"));
    QCOMPARE(a.at(1).libelle, QStringLiteral("Documents"));
    QCOMPARE(a.at(2).libelle, QStringLiteral("Support de phoning"));
    QStringList documents;
    // The second member of each pair is the template's name.
    for (const auto &p : a.at(1).modeles) documents << p.second;
    // Type "1" first, then type "2", each by name.
    QCOMPARE(documents, (QStringList{"Ancien", "Accord", "Zèbre"}));
    // "Bienvenue" and "Offre", the two templates of type "0".
    QCOMPARE(a.at(0).modeles.size(), 2);
    // This flat list is sorted by name alone, so "Accord" (type "2") comes before "Ancien" (type
    // "1"), the opposite of their order in the tree.
    QCOMPARE(Modeles::NomsDocuments(), (QStringList{"Accord", "Ancien", "Zèbre"}));
  }

  void nomTypeModele() {
    QCOMPARE(Modeles::NomTypeModele(0), QStringLiteral("E-mails"));
    QCOMPARE(Modeles::NomTypeModele(1), QStringLiteral("Documents"));
    QCOMPARE(Modeles::NomTypeModele(2), QStringLiteral("Documents"));
    QCOMPARE(Modeles::NomTypeModele(3), QStringLiteral("Support de phoning"));
    // A number outside 0 to 3 has no label and gives an empty string.
    QCOMPARE(Modeles::NomTypeModele(4), QString());
    QCOMPARE(Modeles::ValeurType(QStringLiteral("0")), 0);
    // Text without a leading number falls back to 0, the e-mail type, while "3x" below keeps the
    // digits it starts with.
    QCOMPARE(Modeles::ValeurType(QStringLiteral("abc")), 0);
    QCOMPARE(Modeles::ValeurType(QStringLiteral("3x")), 3);
  }

  // --- pictures ------------------------------------------------------------------------------

  void nomDistant() {
    const QDateTime t(QDate(2026, 3, 7), QTime(14, 5, 9));
    // The name is the day, hour, minute and second on two digits each, then the counter, then the
    // last four characters of the path: 07, 14, 05, 09, 132 and ".png". For "photo.jpeg" those
    // four characters are "jpeg", without the dot. Month and year are not part of it, so the
    // counter has to separate files sent at the same second.
    QCOMPARE(ImagesModeles::NomDistant(QStringLiteral("/tmp/logo.png"), 132, t),
             QStringLiteral("07140509132.png"));
    QCOMPARE(ImagesModeles::NomDistant(QStringLiteral("/tmp/photo.jpeg"), 5, t),
             QStringLiteral("071405095jpeg"));
  }

  // Two of the six addresses count as local pictures. Tag and attribute match in any case and with
  // either kind of quote; http, data: and "//" addresses are left out, and so is a `src=` written
  // as plain text outside an img tag.
  void imagesLocales() {
    const QString html = QStringLiteral(
        "<html><body><IMG alt=\"x\" SRC=\"/a/un.png\"><img src='file:///a/deux%20x.png'>"
        "<img src=\"http://ailleurs/trois.png\"><img src=\"data:image/png;base64,AA\">"
        "<img src=\"//cdn/quatre.png\"><p>src=\"/a/texte.png\"</p></body></html>");
    const QList<ImagesModeles::ImageLocale> l = ImagesModeles::ImagesLocales(html);
    QCOMPARE(l.size(), 2);
    QCOMPARE(l.at(0).chemin, QStringLiteral("/a/un.png"));
    QCOMPARE(l.at(1).valeur, QStringLiteral("file:///a/deux%20x.png"));
    QCOMPARE(l.at(1).chemin, QStringLiteral("/a/deux x.png"));
    // `position` is the offset of the raw value in the page, so a replacement can cut out exactly
    // that many characters. Using the length of `chemin` would be wrong as soon as an address is
    // encoded.
    QCOMPARE(html.mid(l.at(0).position, l.at(0).valeur.size()), l.at(0).valeur);
  }

  // Without a server each existing picture becomes a data: address; a missing file stays.
  void sansServeur() {
    const QString dossier = m_env->nouveauDossier(QStringLiteral("images"));
    const QString png = dossier + QStringLiteral("/logo.png");
    QVERIFY(ecrirePng(png));
    const QString absent = dossier + QStringLiteral("/absent.png");
    const QString html =
        QStringLiteral("<img src=\"%1\"><br><img src=\"%1\"><img src=\"%2\">").arg(png, absent);
    // Starts at -1 so that the later check for a positive value proves that the call wrote the
    // counter.
    int compteur = -1;
    const QString r = ImagesModeles::RemplacerImagesLocales(html, {}, &compteur, {});
    // The same picture is used twice, and both addresses have to be replaced.
    QCOMPARE(r.count(QStringLiteral("src=\"data:image/png;base64,")), 2);
    QVERIFY(r.contains(absent));
    QVERIFY(!r.contains(png));
    QVERIFY(compteur > 0);
    // Having no server is not an error: the path comes back unchanged with a successful notice and
    // no text. A failed upload also returns the path, so a caller has to look at `avis.ok` to tell
    // the two apart.
    const Systeme::AvisValeur<QString> sansServeur = ImagesModeles::UploadFic(png, 1, {});
    QCOMPARE(sansServeur.valeur, png);
    QVERIFY(sansServeur.avis.ok && sansServeur.avis.message.isEmpty());
  }

  // With the test FTP server: the file is put under its remote name and the template gets
  // the public address; a refused login keeps the path and shows a message without the password.
  void serveurFtp() {
    Support::CompteFtp ftp;
    QVERIFY2(ftp.disponible(), ftp.erreur());
    // Names the certificate of the test server for the encrypted connection. The guard on the next
    // line removes the variable on every way out of the function, including the early return of a
    // failed check.
    qputenv("TAMSROW_CA_BUNDLE", QFile::encodeName(ftp.certificat()));
    const auto finCertificat = qScopeGuard([] { qunsetenv("TAMSROW_CA_BUNDLE"); });
    // The remote name contains the time, so a fixed clock makes its "07140509" part predictable.
    Horloge::fixer(QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)));
    const QString dossier = m_env->nouveauDossier(QStringLiteral("ftp"));
    const QString png = dossier + QStringLiteral("/logo.png");
    QVERIFY(ecrirePng(png));
    ImagesModeles::Serveur s;
    // The port travels inside the host setting, as "host:port".
    s.hote = QStringLiteral("%1:%2").arg(ftp.hote()).arg(ftp.port());
    s.compte = ftp.utilisateur();
    s.motDePasse = ftp.motDePasse();
    // The address written into the template is built from this setting and not from the FTP host,
    // so files can be served from elsewhere than where they are sent.
    s.adressePublique = QStringLiteral("https://images.example/modeles");
    const QString html = QStringLiteral("<p>a</p><img src=\"%1\">").arg(png);
    int compteur = 0;
    QStringList annonces;
    const auto annoncer = [&annonces](const QString &t) { annonces << t; };
    const QString r = ImagesModeles::RemplacerImagesLocales(html, s, &compteur, annoncer);
    // The counter is read after the call, because the function sets it and uses that value in the
    // remote name.
    const QString nom = QStringLiteral("07140509%1.png").arg(compteur);
    QCOMPARE(r, QStringLiteral("<p>a</p><img src=\"https://images.example/modeles/%1\">").arg(nom));
    QCOMPARE(ftp.fichiers(), QStringList{nom});
    QFile f(png);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Compares the bytes received with those on disk, so a transfer that altered the binary
    // content would fail here.
    QCOMPARE(ftp.contenu(nom), f.readAll());

    // A successful upload does not use the callback; only failures are announced.
    QVERIFY(annonces.isEmpty());
    // The upload shows nothing itself: it returns the reason the editor shows.
    Systeme::RepondeurEnregistreur rep;
    s.motDePasse = QStringLiteral("mauvais-secret");
    Systeme::AvisValeur<QString> envoi = ImagesModeles::UploadFic(png, 3, s);
    QCOMPARE(envoi.valeur, png);
    QVERIFY(!envoi.avis.ok);
    QVERIFY2(envoi.avis.message.contains(QStringLiteral("refusé")), qPrintable(envoi.avis.message));
    QVERIFY(!envoi.avis.message.contains(QStringLiteral("mauvais-secret")));
    // When the upload fails the whole page comes back identical, with its local path still usable,
    // and the reason goes once to the callback for the single picture.
    QCOMPARE(ImagesModeles::RemplacerImagesLocales(html, s, &compteur, annoncer), html);
    QCOMPARE(annonces.size(), 1);
    QVERIFY2(annonces.first().contains(QStringLiteral("refusé")), qPrintable(annonces.first()));
    // Counts the messages shown since `rep` was created: neither function may open one, even after
    // two refused logins.
    QCOMPARE(rep.nombre(), 0);

    // A server without TLS: the password is not sent, the picture stays local, the user is
    // told why; with clear FTP allowed, it goes.
    s.motDePasse = ftp.motDePasse();
    s.hote = QStringLiteral("%1:%2").arg(ftp.hote()).arg(ftp.portSansTls());
    envoi = ImagesModeles::UploadFic(png, 4, s);
    QCOMPARE(envoi.valeur, png);
    QVERIFY(!envoi.avis.ok);
    QVERIFY2(envoi.avis.message.contains(QStringLiteral("n'accepte pas de connexion chiffrée")),
             qPrintable(envoi.avis.message));
    // Still only the first upload: the refused attempts left nothing on the server.
    QCOMPARE(ftp.fichiers(), QStringList{nom});
    s.enClair = true;
    // The clock is still fixed, so the counter passed here is the only part of the remote name
    // that can differ from the first upload's.
    envoi = ImagesModeles::UploadFic(png, 5, s);
    QVERIFY(envoi.avis.ok);
    const QString adresse = envoi.valeur;
    QVERIFY2(adresse.startsWith(QStringLiteral("https://images.example/modeles/")),
             qPrintable(adresse));
    QCOMPARE(ftp.fichiers().size(), 2);
    Horloge::liberer();
  }

  // The server's settings: the password goes to the Secrets store, never to the settings text.
  void reglages() {
    Parametres::InitialiserDefauts();
    QVERIFY(Parametres::FixerValeur(ImagesModeles::kCleServeur, QStringLiteral("ftp.example")));
    QVERIFY(Parametres::FixerValeur(ImagesModeles::kCleMotDePasse, QStringLiteral("secret-x")));
    QVERIFY(Parametres::EstSecret(ImagesModeles::kCleMotDePasse));
    QVERIFY(!Parametres::Texte(Parametres::Moitie::Public).contains(QStringLiteral("secret-x")));
    // Reads the settings back as the program does, with the password joined again from its
    // separate store.
    const ImagesModeles::Serveur s = ImagesModeles::Serveur::duProgramme();
    QVERIFY(s.defini());
    QCOMPARE(s.motDePasse, QStringLiteral("secret-x"));
    // The setting holds the bare host; the scheme is added and the space in the file name is
    // encoded as "%20".
    QCOMPARE(s.url(QStringLiteral("a b.png")), QStringLiteral("ftp://ftp.example/a%20b.png"));
    // Emptying the host is enough to make the server undefined, even though the password is still
    // set, and the program is then in the state that `sansServeur` describes.
    QVERIFY(Parametres::FixerValeur(ImagesModeles::kCleServeur, QString()));
    QVERIFY(!ImagesModeles::Serveur::duProgramme().defini());
  }

  // --- merge codes ---------------------------------------------------------------------------

  void listes() {
    const QStringList &complete = VariablesModele::ListeComplete();
    // The 222 rows count headings and blank rows as well; 196 of them carry a code, which leaves
    // 26 without. Adding a code to the list changes both figures.
    QCOMPARE(complete.size(), 222);
    QCOMPARE(VariablesModele::ListeCourte().size(), 82);
    QCOMPARE(complete.first(), QStringLiteral("\tMISE EN PAGE"));
    QVERIFY(complete.last().endsWith(QStringLiteral("#Sociétéstransports#")));
    QCOMPARE(codes(complete).size(), 196);
    // Every code row: label, one to five tabs, the code.
    static const QRegularExpression re(QStringLiteral("^[^\\t#][^#]*\\t{1,5}#[^#\\t]+#$"));
    // Headings start with a tab and are skipped along with the blank rows. In the others nothing
    // may follow the closing '#', which is what allows `codes` to take everything from the first
    // '#' as the code.
    for (const QString &l : complete + VariablesModele::ListeCourte())
      if (!l.isEmpty() && !l.startsWith(QLatin1Char('\t')))
        QVERIFY2(re.match(l).hasMatch(), qPrintable(l));
    // With the candidate table, an empty search gives the whole list and one final blank row.
    const QStringList tout = VariablesModele::Filtrer(complete, QString(), true);
    // The 222 rows of the list plus the blank one added at the end.
    QCOMPARE(tout.size(), 223);
    QCOMPARE(tout.last(), QString());
  }

  void recherche_data() {
    QTest::addColumn<QString>("recherche");
    QTest::addColumn<bool>("recrutement");
    QTest::addColumn<QStringList>("attendu");
    // The codes outside recruitment that match "nom", in list order. The first row searches in
    // capitals and the second in small letters, so the search has to ignore case.
    const QStringList cinq{"#nom#", "#nommaj#", "#prenom#", "#monnom#", "#monprenom#"};
    QTest::newRow("nom avec CV") << "NOM" << true
                                 << cinq + QStringList{"#NomCV#",        "#PrenomCV#",
                                                       "#NomFichierCV#", "#NomContactAO#",
                                                       "#NomCAO#",       "#PrenomCAO#"};
    QTest::newRow("nom sans CV") << "nom" << false << cinq;
    // A search that matches nothing gives a truly empty list, without even the final blank row.
    QTest::newRow("rien") << "introuvable" << true << QStringList();
  }
  void recherche() {
    QFETCH(QString, recherche);
    QFETCH(bool, recrutement);
    QFETCH(QStringList, attendu);
    const QStringList l =
        VariablesModele::Filtrer(VariablesModele::ListeComplete(), recherche, recrutement);
    QCOMPARE(codes(l), attendu);
    if (attendu.isEmpty()) {
      QVERIFY(l.isEmpty());
      return;
    }
    // Under their headings only, each section with its blank rows, one final blank row.
    QCOMPARE(l.first(), QStringLiteral("\tDESTINATAIRE ET CONTACT"));
    QCOMPARE(l.last(), QString());
    for (qsizetype i = 0; i < l.size(); ++i)
      if (l.at(i).startsWith(QLatin1Char('\t'))) {
        // `value` returns an empty string past the end where `at` would assert. A heading left at
        // the very end therefore fails the next check, which wants a code two rows below, instead
        // of stopping the program.
        QCOMPARE(l.value(i + 1), QString());
        QVERIFY(l.value(i + 2).contains(QLatin1Char('#')));
      }
  }

  // Without the candidate table any search leaves out the recruitment rows: the cross-data
  // section shows its rows without a recruitment word, the short list's sections are gone.
  void sansRecrutement() {
    // A single common letter matches rows in many sections, so what is absent from the result was
    // removed by the recruitment filter and not by a narrow search.
    const QStringList l =
        VariablesModele::Filtrer(VariablesModele::ListeComplete(), QStringLiteral("s"), false);
    const QStringList c = codes(l);
    QVERIFY(l.contains(QStringLiteral("\tDONNEES CROISEES")));
    QVERIFY(c.contains(QStringLiteral("#Certifications#")));
    QVERIFY(c.contains(QStringLiteral("#Loisirs#")));
    QVERIFY(!c.contains(QStringLiteral("#IntégrationdesCV#")));
    QVERIFY(!l.contains(QStringLiteral("\tORGANIGRAMME")));
    QVERIFY(!c.contains(QStringLiteral("#free1#")));
    // Headings are let through by their leading tab; the test for recruitment words applies to the
    // code rows and the blank ones.
    for (const QString &x : l)
      QVERIFY2(x.startsWith(QLatin1Char('\t')) || !VariablesModele::EstRecrutement(x),
               qPrintable(x));
  }

  void codeAInserer() {
    // The inserted code is followed by a space, so text typed next does not stick to it. A heading
    // or an empty row has no code and gives an empty string, so choosing one inserts nothing.
    QCOMPARE(VariablesModele::CodeAInserer(QStringLiteral("Nom destinataire\t\t\t#nom#")),
             QStringLiteral("#nom# "));
    QCOMPARE(VariablesModele::CodeAInserer(QStringLiteral("\tMISE EN PAGE")), QString());
    QCOMPARE(VariablesModele::CodeAInserer(QString()), QString());
  }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated .moc file has to be included after
// it; without it the meta-object that Qt Test uses to find the slots would be undefined.
QTEST_MAIN(TstModeles)
#include "tst_modeles.moc"
