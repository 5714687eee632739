// The Google calendar run with "MAJOutlook" ticked, the real calendar folder behind it, on
// both engines: an event the run brings in from Google gets its appointment and its link mark,
// a second run changes no row, no file and nothing on Google, and an event deleted because
// Google cancelled it takes its appointment with it.
#include <QtTest>

#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/schema.h"
#include "data/sql.h"
#include "events/analysetexte.h"
#include "events/modevenements.h"
#include "mailfolder/dossieroutlook.h"
#include "mailfolder/evtoutlook.h"
#include "mailfolder/rdvoutlook.h"
#include "support/environnement.h"
#include "support/fauxgoogle.h"
#include "support/data/basedetest.h"
#include "sync/gcalmodule.h"
#include "sync/googleservices.h"
#include "sync/synchrogoogle.h"

namespace {

const QString kAgendaGO = QStringLiteral("bureau@group.calendar.google.com");

// Every appointment file with its bytes and time.
QMap<QString, QByteArray> googleOutlook_fichiers() {
  // Keyed by file name, so two snapshots compare whatever the order of the listing. The
  // modification time is added to the bytes so that rewriting a file with identical content still
  // counts as a change.
  QMap<QString, QByteArray> r;
  const QDir d(Outlook::DossierCalendrier());
  for (const QFileInfo &fi : d.entryInfoList({QStringLiteral("*.ics")}, QDir::Files)) {
    QFile f(fi.filePath());
    if (f.open(QIODevice::ReadOnly))
      r.insert(fi.fileName(), f.readAll() + fi.lastModified().toString(Qt::ISODateWithMs).toUtf8());
  }
  return r;
}

QList<QVariantMap> googleOutlook_lignes() {
  // The fixed order lets two snapshots compare row by row, and with dtmaj selected a write that
  // alters nothing else still shows.
  return Sql::lignes(
      QStringLiteral("SELECT Num, NumSoc, DateEvenement, Detail, Utilisateur, "
                     "dtmaj FROM Evenements ORDER BY Num"));
}

}  // namespace

class TstGoogleOutlook : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    Outlook::TitreEvtOutlook.Lier(&ModEvenements::ExtraireTitre);
    Outlook::TypeEvtOutlook.Lier(&ModEvenements::DeterminerTypeAction);
    Outlook::DureeEvtOutlook.Lier(&ModEvenements::AnalyserDuree);
    // Ties the synchronisation's hook to the real appointment code, so that a run writes actual
    // files.
    ModOutlook::MajEvtOutlook.Lier(&Outlook::MajEvtOutlook);
  }
  void cleanupTestCase() { ModOutlook::MajEvtOutlook.Delier(); }

  void copiesOutlook_data() { Support::moteurs_data(); }
  void copiesOutlook() {
    QFETCH(Support::Moteur, moteur);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(Schema::creerSyncGCal(base.connexion()));
    Support::FauxGoogle google;
    Systeme::RepondeurEnregistreur messages;
    GoogleServices::Reglages &r = GoogleServices::reglages();
    // The settings are shared, so they are reset first to keep nothing from the previous engine's
    // pass.
    r = GoogleServices::Reglages();
    r.ClientId = google.ClientId;
    r.ClientSecret = google.ClientSecret;
    // Token and calendar requests both go to the local fake server.
    r.AdresseJeton = google.adresse() + QStringLiteral("/oauth2/v3/token");
    r.AdresseApi = google.adresse();
    google.Agendas = {{kAgendaGO, QStringLiteral("Bureau"), QStringLiteral("owner")}};
    Principale &p = principale();
    p.Utilisateur = QStringLiteral("Paul");
    p.AgendaId = kAgendaGO;
    p.GoogleJetonAcces = google.emettreJeton();
    p.GoogleJetonRafraichissement = google.Rafraichissement;
    // The access token is good for 600 seconds, enough for the first run only.
    p.GoogleExpiration = Horloge::maintenant().addSecs(600);
    QVERIFY(Parametres::FixerValeur(QStringLiteral("UseGoogleAccount"), QStringLiteral("1")));
    QVERIFY(Parametres::FixerValeur(QStringLiteral("MAJOutlook"), QStringLiteral("1")));
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(),
                                    env.nouveauDossier(QStringLiteral("Messagerie"))));
    // This static value outlives a pass; clearing it makes each engine start as if no run had
    // taken place.
    GCalModule::DerniereSynchro = QDateTime();

    // Tomorrow by the test's own clock, which keeps the event in the future whatever the day the
    // test runs.
    const QDateTime j1(Horloge::aujourdhui().addDays(1), QTime(9, 0));
    const QString g1 =
        google
            .ajouter(
                kAgendaGO,
                QJsonObject{
                    {u"summary"_qs, u"Réunion budget"_qs},
                    {u"description"_qs, u"Réunion budget"_qs},
                    {u"start"_qs, QJsonObject{{u"dateTime"_qs, j1.toUTC().toString(Qt::ISODate)}}},
                    {u"end"_qs, QJsonObject{{u"dateTime"_qs,
                                             j1.addSecs(3600).toUTC().toString(Qt::ISODate)}}}})
            .value(u"id"_qs)
            .toString();

    // First run: the event brought in from Google is mirrored and linked.
    messages.repondre({1});
    QVERIFY(GCalModule::SynchroAgendaGoogle());
    // SyncGCal pairs Google's identifier with the local event number. No row gives 0, which the
    // next check refuses.
    const qint64 n1 =
        Sql::valeur(u"SELECT NumEvt FROM SyncGCal WHERE EventId = ?"_qs, {g1}).toLongLong();
    QVERIFY(n1 > 0);
    const QString detail =
        Sql::valeur(u"SELECT Detail FROM Evenements WHERE Num = ?"_qs, {n1}).toString();
    // The link to the appointment is carried inside the event's Detail text and leads to the
    // file's path.
    const QString uid = Outlook::IdentifiantLien(detail);
    QVERIFY2(!uid.isEmpty(), qPrintable(detail));
    const QString fichier = Outlook::FichierRendezVous(uid);
    QVERIFY(!fichier.isEmpty());
    // A window of a day on either side, so a duplicate or a copy shifted by a few hours would make
    // the count differ from 1.
    const QList<Outlook::RendezVous> rdv = Outlook::RendezVousEntre(j1.addDays(-1), j1.addDays(1));
    QCOMPARE(rdv.size(), 1);
    QCOMPARE(rdv.first().debut, j1);
    QCOMPARE(rdv.first().fin, j1.addSecs(3600));  // "pendant 60 mn" of the event's text

    // Second run: no row, no appointment file and nothing on Google changes.
    Horloge::avancer(3600 * 1000);
    const QList<QVariantMap> lignes = googleOutlook_lignes();
    const QMap<QString, QByteArray> fichiers = googleOutlook_fichiers();
    // The first run may have written to Google, so only an increase counts. POST is limited to
    // calendar paths because token requests, sent to another path of the same server, are not
    // calendar writes.
    const qsizetype ecritures =
        google.requetes("POST", u"/calendar"_qs).size() + google.requetes("PUT").size();
    messages.vider();
    QVERIFY(GCalModule::SynchroAgendaGoogle());
    QCOMPARE(googleOutlook_lignes(), lignes);
    QCOMPARE(googleOutlook_fichiers(), fichiers);
    QCOMPARE(google.requetes("POST", u"/calendar"_qs).size() + google.requetes("PUT").size(),
             ecritures);

    // Cancelled on Google and the deletion accepted: the event goes, its appointment too.
    Horloge::avancer(600 * 1000);
    // The cancellation is made on Google's side only; the run has to discover it and carry it to
    // the row and the file.
    google.annuler(kAgendaGO, g1);
    messages.repondre({1});
    QVERIFY(GCalModule::SynchroAgendaGoogle());
    QVERIFY(Sql::ligne(u"SELECT Num FROM Evenements WHERE Num = ?"_qs, {n1}).isEmpty());
    // The path was noted during the first run, since the event's text that held the link is gone
    // by now.
    QVERIFY(!QFile::exists(fichier));
    // The folder must be empty as a whole: no second copy may remain under another name.
    QVERIFY(googleOutlook_fichiers().isEmpty());

    Parametres::FixerValeur(QStringLiteral("UseGoogleAccount"), QStringLiteral("0"));
    Parametres::FixerValeur(QStringLiteral("MAJOutlook"), QStringLiteral("0"));
  }
};

QTEST_MAIN(TstGoogleOutlook)
#include "tst_googleoutlook.moc"
