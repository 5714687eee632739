// One event mirrored into the calendar folder, on both engines: a date-only event placed in
// the first free morning slot, a timed event whose start is taken left alone, the link mark
// written once, a second call updating the same appointment, the category of leave, the
// deletion (twice), and a missing folder that changes nothing.
#include <QtTest>

#include "common/horloge.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "events/analysetexte.h"
#include "mailfolder/dossieroutlook.h"
#include "mailfolder/evtoutlook.h"
#include "mailfolder/rdvoutlook.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

namespace {

QDateTime demain(int h = 0, int m = 0) {
  return QDateTime(Horloge::aujourdhui().addDays(1), QTime(h, m));
}

qint64 evenement(const QDateTime &date, const QString &detail, qint64 numSoc) {
  return Sql::inserer(QStringLiteral("Evenements"),
                      {{QStringLiteral("NumSoc"), numSoc},
                       {QStringLiteral("DateEvenement"), date},
                       {QStringLiteral("datecreationevt"), Horloge::maintenant()},
                       {QStringLiteral("Detail"), detail},
                       {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}});
}

QString detail(qint64 num) {
  return Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {num})
      .toString();
}

// An appointment made by hand at `debut`.
void occuper(const QDateTime &debut) {
  Outlook::NouveauRendezVous r;
  r.debut = debut;
  r.sujet = QStringLiteral("Déjà pris");
  QVERIFY(!Outlook::CreerRendezVous(r).isEmpty());
}

QStringList fichiers() {
  return QDir(Outlook::DossierCalendrier()).entryList({QStringLiteral("*.ics")}, QDir::Files);
}

QString lire(const QString &chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

class TstEvtOutlook : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    Outlook::TitreEvtOutlook.Lier(&ModEvenements::ExtraireTitre);
    Outlook::TypeEvtOutlook.Lier(&ModEvenements::DeterminerTypeAction);
    Outlook::DureeEvtOutlook.Lier(&ModEvenements::AnalyserDuree);
  }

  void miroir_data() { Support::moteurs_data(); }
  void miroir() {
    QFETCH(Support::Moteur, moteur);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(),
                                    env.nouveauDossier(QStringLiteral("Messagerie"))));
    const qint64 soc =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("ACME; \"SA\"")},
                      {QStringLiteral("Adresse1"), QStringLiteral("3 rue Haute")},
                      {QStringLiteral("CP"), QStringLiteral("69001")},
                      {QStringLiteral("Ville"), QStringLiteral("Lyon")},
                      {QStringLiteral("Telephone"), QStringLiteral("04 72 00 00 00")}});
    QVERIFY(soc > 0);

    // Date-only, 08:00 and 08:30 taken: 09:00.
    occuper(demain(8, 0));
    occuper(demain(8, 30));
    const qint64 e1 =
        evenement(demain(), QStringLiteral("Rendez-vous chez le client pendant 45mn"), soc);
    Outlook::MajEvtOutlook(e1, false, false);
    const QString uid = Outlook::IdentifiantLien(detail(e1));
    QVERIFY2(!uid.isEmpty(), qPrintable(detail(e1)));
    QVERIFY(detail(e1).endsWith(QStringLiteral("\r\n(OTL") + uid + QLatin1Char(')')));
    const QString fichier = Outlook::FichierRendezVous(uid);
    QVERIFY(!fichier.isEmpty());
    QList<Outlook::RendezVous> rdv =
        Outlook::LireCalendrierIcs(lire(fichier), demain(), demain().addDays(1));
    QCOMPARE(rdv.size(), 1);
    QCOMPARE(rdv.first().debut, demain(9, 0));
    QCOMPARE(rdv.first().fin, demain(9, 45));
    QVERIFY(rdv.first().sujet.endsWith(QStringLiteral(" ACME; \"SA\"")));
    QVERIFY(lire(fichier).contains(QStringLiteral("LOCATION:3 rue Haute - 69001 Lyon")));
    QCOMPARE(fichiers().size(), 3);

    // A second call updates that appointment: a date-only event goes to midnight.
    const QString avant = detail(e1);
    Outlook::MajEvtOutlook(e1, false, false);
    QCOMPARE(fichiers().size(), 3);
    QCOMPARE(detail(e1), avant);
    rdv = Outlook::LireCalendrierIcs(lire(fichier), demain(), demain().addDays(1));
    QCOMPARE(rdv.size(), 1);
    QCOMPARE(rdv.first().debut, demain());
    QCOMPARE(rdv.first().fin, demain(0, 45));  // its length kept
    // The same update again leaves the file as it is, its time included.
    const QString octets = lire(fichier);
    const QDateTime modifie = QFileInfo(fichier).lastModified();
    QTest::qWait(20);
    Outlook::MajEvtOutlook(e1, false, false);
    QCOMPARE(lire(fichier), octets);
    QCOMPARE(QFileInfo(fichier).lastModified(), modifie);

    // A timed event whose start is taken stays unlinked; leave is yellow here.
    const qint64 e2 = evenement(demain(8, 30), QStringLiteral("Appel client"), soc);
    Outlook::MajEvtOutlook(e2, false, false);
    QCOMPARE(detail(e2), QStringLiteral("Appel client"));
    const qint64 e3 = evenement(demain(14, 0), QStringLiteral("Congés"), -1);
    Outlook::MajEvtOutlook(e3, false, false);
    const QString f3 = Outlook::FichierRendezVous(Outlook::IdentifiantLien(detail(e3)));
    QVERIFY(lire(f3).contains(QStringLiteral("CATEGORIES:Catégorie jaune")));
    QCOMPARE(Outlook::CategorieOutlook(QStringLiteral("Congés"), false), QString());

    // Every morning slot taken: nothing made.
    // (09:00 is free again: the update above moved that appointment to midnight.)
    for (int m : {9 * 60, 9 * 60 + 30, 10 * 60, 10 * 60 + 30}) occuper(demain(m / 60, m % 60));
    const int n = int(fichiers().size());
    const qint64 e4 = evenement(demain(), QStringLiteral("Relance"), soc);
    Outlook::MajEvtOutlook(e4, false, false);
    QCOMPARE(detail(e4), QStringLiteral("Relance"));
    QCOMPARE(int(fichiers().size()), n);

    // Deletion, then again: the second changes nothing; the empty mark finds nothing.
    Outlook::MajEvtOutlook(e1, true, true);
    QVERIFY(!QFile::exists(fichier));
    Outlook::MajEvtOutlook(e1, true, true);
    QCOMPARE(int(fichiers().size()), n - 1);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 4);
    const qint64 e5 = evenement(demain(16, 0), QStringLiteral("Visite\r\n(OTL)"), soc);
    Outlook::MajEvtOutlook(e5, false, false);
    QCOMPARE(detail(e5), QStringLiteral("Visite\r\n(OTL)"));
    QCOMPARE(int(fichiers().size()), n - 1);
  }

  void dossierAbsent() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(
        Parametres::FixerValeur(Outlook::CleReglage(), env.racine() + QStringLiteral("/absent")));
    QString info;
    Outlook::InfoOutlook.Lier([&](const QString &t) { info = t; });
    const qint64 e = evenement(demain(10, 0), QStringLiteral("Réunion"), -1);
    Outlook::MajEvtOutlook(e, false, false);
    Outlook::InfoOutlook.Delier();
    QCOMPARE(detail(e), QStringLiteral("Réunion"));
    QVERIFY(info.contains(QStringLiteral("n'existe pas")));
    QVERIFY(!QDir(env.racine() + QStringLiteral("/absent")).exists());
  }
};

QTEST_MAIN(TstEvtOutlook)
#include "tst_evtoutlook.moc"
