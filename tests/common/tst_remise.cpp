// The hand-off of a file or an address to another program: with the opening bound to
// stand-ins, what the user is told when nothing opened the file (where it is, or the copy he
// chose); and the desktop's own opener (xdg-open) found in PATH, which answers whether a
// program took the file: a stand-in opener script that finds none, one that opens it, one
// that stays running, and no opener at all.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "common/fichiers.h"
#include "common/message.h"
#include "common/remise.h"
#include "support/environnement.h"

namespace {

QString ecrire(const QString &chemin, const QByteArray &octets) {
  QDir().mkpath(QFileInfo(chemin).absolutePath());
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(octets);
  return chemin;
}

// A folder holding only an xdg-open of the given script body, made PATH while it lives.
class OuvreurDeTest {
 public:
  OuvreurDeTest(const Support::Environnement &env, const QByteArray &corps)
      : m_ancien(qgetenv("PATH")) {
    m_dossier = env.nouveauDossier(QStringLiteral("bin"));
    if (!corps.isEmpty()) {
      const QString script = m_dossier + QStringLiteral("/xdg-open");
      ecrire(script, "#!/bin/sh\n" + corps + "\n");
      QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
    }
    qputenv("PATH", QFile::encodeName(m_dossier));
  }
  ~OuvreurDeTest() { qputenv("PATH", m_ancien); }
  QString dossier() const { return m_dossier; }

 private:
  QByteArray m_ancien;
  QString m_dossier;
};

}  // namespace

class TstRemise : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    Remise::OuvrirFichierBureau.Delier();
    Remise::OuvrirAdresseBureau.Delier();
    Remise::EmplacementCopie.Delier();
  }

  // What the user reads, by what the opener and the save dialog answer.
  void fichier_data() {
    QTest::addColumn<bool>("ouvert");       // the program took the file
    QTest::addColumn<bool>("proposer");     // a copy is offered
    QTest::addColumn<QString>("choix");     // the save dialog's answer ("" declined, "-" unbound)
    QTest::addColumn<QString>("message");   // "" none, "dossier", "copie"
    QTest::newRow("ouvert") << true << true << QString() << QString();
    QTest::newRow("rien, dit") << false << false << QStringLiteral("copies/a.pdf")
                               << QStringLiteral("dossier");
    QTest::newRow("rien, copie choisie") << false << true << QStringLiteral("copies/a.pdf")
                                         << QStringLiteral("copie");
    QTest::newRow("rien, copie déclinée") << false << true << QString()
                                          << QStringLiteral("dossier");
    QTest::newRow("rien, personne à qui demander") << false << true << QStringLiteral("-")
                                                   << QStringLiteral("dossier");
  }
  void fichier() {
    QFETCH(bool, ouvert);
    QFETCH(bool, proposer);
    QFETCH(QString, choix);
    QFETCH(QString, message);
    Support::Environnement env;
    Systeme::RepondeurEnregistreur repondeur;
    const QString pdf =
        ecrire(env.dossierTemp() + QStringLiteral("/FC-12-3.pdf"), QByteArrayLiteral("%PDF-1.4"));
    QVERIFY(!pdf.isEmpty());
    QStringList ouverts;
    Remise::OuvrirFichierBureau.Lier([&](const QString &c, Remise::Programme p) {
      ouverts << c;
      return ouvert && p == Remise::Programme::Bureau;
    });
    const QString copie = QDir(env.dossierDonnees()).filePath(choix);
    QStringList proposes;
    if (choix != QLatin1String("-"))
      Remise::EmplacementCopie.Lier([&](const QString &titre, const QString &nom) {
        proposes << titre + QLatin1Char('|') + nom;
        if (choix.isEmpty()) return QString();
        QDir().mkpath(QFileInfo(copie).absolutePath());
        return copie;
      });
    const Remise::Issue issue = Remise::RemettreFichier(
        pdf, Remise::Programme::Bureau,
        proposer ? Remise::SiRienNeLOuvre::ProposerCopie : Remise::SiRienNeLOuvre::Dire);
    QCOMPARE(ouverts, QStringList{pdf});
    QCOMPARE(issue.ouvert, ouvert);
    const bool demande = !ouvert && proposer && choix != QLatin1String("-");
    QCOMPARE(proposes, demande ? QStringList{Remise::kTitreCopie + QStringLiteral("|FC-12-3.pdf")}
                               : QStringList());
    if (message.isEmpty()) {
      QCOMPARE(repondeur.nombre(), 0);
      QCOMPARE(issue.chemin, pdf);
    } else if (message == QLatin1String("dossier")) {
      QCOMPARE(repondeur.textes(),
               QStringList{QStringLiteral("Aucun programme n'a ouvert le fichier « FC-12-3.pdf ».\r\n"
                                          "Il se trouve dans le dossier : ") +
                           QDir::toNativeSeparators(env.dossierTemp())});
      QCOMPARE(issue.chemin, pdf);
      QVERIFY(!QFileInfo::exists(copie) || choix.isEmpty() || choix == QLatin1String("-") ||
              !proposer);
    } else {
      QCOMPARE(repondeur.textes(),
               QStringList{QStringLiteral("Aucun programme n'a ouvert le fichier « FC-12-3.pdf ».\r\n"
                                          "Il est enregistré sous : ") +
                           QDir::toNativeSeparators(copie)});
      QCOMPARE(issue.chemin, copie);
      QFile f(copie);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QCOMPARE(f.readAll(), QByteArrayLiteral("%PDF-1.4"));
    }
    // The file itself stays where it was written.
    QVERIFY(QFileInfo::exists(pdf));
  }

  // A copy that cannot be written is told, with where the file still is.
  void copieImpossible() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur repondeur;
    const QString pdf = ecrire(env.dossierTemp() + QStringLiteral("/a.pdf"), "x");
    Remise::OuvrirFichierBureau.Lier([](const QString &, Remise::Programme) { return false; });
    const QString copie = env.dossierDonnees() + QStringLiteral("/absent/a.pdf");
    Remise::EmplacementCopie.Lier([&](const QString &, const QString &) { return copie; });
    const Remise::Issue issue = Remise::RemettreFichier(pdf, Remise::Programme::Bureau,
                                                        Remise::SiRienNeLOuvre::ProposerCopie);
    QVERIFY(!issue.ouvert);
    QCOMPARE(issue.chemin, pdf);
    QCOMPARE(repondeur.textes(),
             QStringList{QStringLiteral("Aucun programme n'a ouvert le fichier « a.pdf ».\r\n"
                                        "Il n'a pas pu être enregistré sous : ") +
                         QDir::toNativeSeparators(copie) +
                         QStringLiteral("\r\nIl se trouve dans le dossier : ") +
                         QDir::toNativeSeparators(env.dossierTemp())});
  }

  // A missing file is never handed over; unbound, the desktop's own opener is used: none here.
  void absentEtNonLie() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur repondeur;
    const QString absent = env.dossierTemp() + QStringLiteral("/absent.xlsx");
    int appels = 0;
    Remise::OuvrirFichierBureau.Lier([&](const QString &, Remise::Programme) {
      ++appels;
      return true;
    });
    QVERIFY(!Remise::RemettreFichier(absent, Remise::Programme::Tableur).ouvert);
    QCOMPARE(appels, 0);
    QCOMPARE(repondeur.textes(),
             QStringList{QStringLiteral("Le fichier ") + QDir::toNativeSeparators(absent) +
                         QStringLiteral(" est introuvable.")});
    repondeur.vider();
    Remise::OuvrirFichierBureau.Delier();
    OuvreurDeTest sansOuvreur(env, QByteArray());
    const QString page = ecrire(env.dossierTemp() + QStringLiteral("/page.html"), "<p>x</p>");
    QVERIFY(!Remise::RemettreFichier(page, Remise::Programme::Tableur).ouvert);
    QCOMPARE(repondeur.textes(), QStringList{Remise::TexteAucunProgramme(page)});
  }

  void adresse() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur repondeur;
    QList<QUrl> vues;
    bool ouvre = true;
    Remise::OuvrirAdresseBureau.Lier([&](const QUrl &u) {
      vues << u;
      return ouvre;
    });
    const QUrl page(QStringLiteral("https://exemple.fr/offre?id=4"));
    QVERIFY(Remise::RemettreAdresse(page));
    QCOMPARE(repondeur.nombre(), 0);
    ouvre = false;
    QVERIFY(!Remise::RemettreAdresse(page));
    QCOMPARE(repondeur.textes(),
             QStringList{QStringLiteral(
                 "Aucun programme n'a ouvert l'adresse https://exemple.fr/offre?id=4.")});
    QCOMPARE(vues, (QList<QUrl>{page, page}));
    // An invalid address is neither handed over nor told.
    repondeur.vider();
    QVERIFY(!Remise::RemettreAdresse(QUrl()));
    QCOMPARE(repondeur.nombre(), 0);
  }

  // The desktop's opener: its status says whether a program took the file.
  void ouvreurDuBureau_data() {
    QTest::addColumn<QByteArray>("script");  // empty: no xdg-open at all
    QTest::addColumn<bool>("ouvert");
    // xdg-open's own answer when no program is found for the type.
    QTest::newRow("aucun programme") << QByteArray("echo \"xdg-open: no method available\" >&2\n"
                                                   "exit 3")
                                     << false;
    QTest::newRow("ouvert") << QByteArray("/usr/bin/touch \"$1.vu\"\nexit 0") << true;
    // A bare session: the opener runs the program itself and stays.
    QTest::newRow("programme qui reste") << QByteArray("/usr/bin/touch \"$1.vu\"\nexec /bin/sleep 30") << true;
    QTest::newRow("pas d'ouvreur") << QByteArray() << false;
  }
  void ouvreurDuBureau() {
    QFETCH(QByteArray, script);
    QFETCH(bool, ouvert);
    Support::Environnement env;
    const QString doc = ecrire(env.dossierTemp() + QStringLiteral("/lettre.odt"), "x");
    OuvreurDeTest ouvreur(env, script);
    QCOMPARE(Systeme::OuvrirDocument(doc), ouvert);
    if (!script.isEmpty()) QCOMPARE(QFileInfo::exists(doc + QStringLiteral(".vu")), ouvert);
    // The spreadsheet falls back on the desktop's program when LibreOffice is not in PATH, and
    // an address goes through the same opener.
    QCOMPARE(Systeme::OuvrirExcel(doc), ouvert);
    if (!script.isEmpty())
      QCOMPARE(Systeme::OuvrirAdresse(QUrl(QStringLiteral("https://exemple.fr/"))), ouvert);
  }

  // The office suite watched as the desktop's opener is: one that ends at once with an error
  // took nothing (the desktop's program is tried next, and the hand-off then offers the file);
  // one that hands the file on at once, or stays, took it.
  void bureautique_data() {
    QTest::addColumn<QByteArray>("soffice");
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<bool>("ouvert");
    const QByteArray refus("echo \"Error: source file could not be loaded\" >&2\nexit 1");
    QTest::newRow("erreur, aucun autre") << refus << QByteArray("exit 3") << false;
    QTest::newRow("erreur, le bureau l'ouvre")
        << refus << QByteArray("/usr/bin/touch \"$1.vu\"\nexit 0") << true;
    QTest::newRow("passé à l'instance ouverte")
        << QByteArray("/usr/bin/touch \"$2.calc\"\nexit 0") << QByteArray("exit 3") << true;
    QTest::newRow("reste ouvert") << QByteArray("/usr/bin/touch \"$2.calc\"\nexec /bin/sleep 30")
                                  << QByteArray("exit 3") << true;
  }
  void bureautique() {
    QFETCH(QByteArray, soffice);
    QFETCH(QByteArray, xdg);
    QFETCH(bool, ouvert);
    Support::Environnement env;
    const QString doc = ecrire(env.dossierTemp() + QStringLiteral("/rapport.html"), "<p>x</p>");
    OuvreurDeTest ouvreur(env, xdg);
    const QString script = ouvreur.dossier() + QStringLiteral("/soffice");
    ecrire(script, "#!/bin/sh\n" + soffice + "\n");
    QFile::setPermissions(script,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(Systeme::OuvrirExcel(doc), ouvert);

    // Through the hand-off: nothing took it, so the copy is offered and the user told.
    Systeme::RepondeurEnregistreur repondeur;
    const QString choisi = env.dossierTemp() + QStringLiteral("/gardé.html");
    QStringList proposes;
    Remise::EmplacementCopie.Lier([&](const QString &, const QString &nom) {
      proposes << nom;
      return choisi;
    });
    const Remise::Issue issue = Remise::RemettreFichier(doc, Remise::Programme::Tableur,
                                                        Remise::SiRienNeLOuvre::ProposerCopie);
    QCOMPARE(issue.ouvert, ouvert);
    if (ouvert) {
      QCOMPARE(repondeur.nombre(), 0);
      QVERIFY(proposes.isEmpty());
    } else {
      QCOMPARE(proposes, QStringList{QStringLiteral("rapport.html")});
      QCOMPARE(repondeur.textes(), QStringList{Remise::TexteCopieEnregistree(doc, choisi)});
      QVERIFY(QFileInfo::exists(choisi));
    }
  }
};

QTEST_MAIN(TstRemise)
#include "tst_remise.moc"
