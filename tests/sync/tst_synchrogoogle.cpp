// The two-way Google calendar run on both engines, against the stand-in for Google's servers:
// the first run (pending deletions, new and equal events both ways, the warning), a second run
// that changes nothing on either side, then changes on each side (update, deletion after the
// question, a local event deleted) and the run's refusals and early end.
#include <QtTest>

#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/analysetexte.h"
#include "events/modevenements.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/restreint.h"
#include "support/environnement.h"
#include "support/fauxgoogle.h"
#include "sync/gcalmodule.h"
#include "sync/googleservices.h"
#include "sync/synchrogoogle.h"

namespace {

const QString kAgenda = QStringLiteral("travail@group.calendar.google.com");
const QString kCRLF = QStringLiteral("\r\n");

struct Banc {
  Support::Environnement env;
  Support::BaseDeTest base;
  Support::FauxGoogle google;
  Systeme::RepondeurEnregistreur messages;
  QStringList statut;
  QList<QVariantList> outlook;
  std::function<void()> pendantOutlook;

  explicit Banc(Support::Moteur m) : base(m) {
    GoogleServices::Reglages &r = GoogleServices::reglages();
    r = GoogleServices::Reglages();
    r.ClientId = google.ClientId;
    r.ClientSecret = google.ClientSecret;
    r.AdresseJeton = google.adresse() + QStringLiteral("/oauth2/v3/token");
    r.AdresseApi = google.adresse();
    google.Agendas = {{kAgenda, QStringLiteral("Travail"), QStringLiteral("owner")}};
    Principale &p = principale();
    p.Utilisateur = QStringLiteral("Paul");
    p.AgendaId = kAgenda;
    p.GoogleJetonAcces = google.emettreJeton();
    p.GoogleJetonRafraichissement = google.Rafraichissement;
    p.GoogleExpiration = Horloge::maintenant().addSecs(600);
    Parametres::FixerValeur(QStringLiteral("UseGoogleAccount"), QStringLiteral("1"));
    Parametres::FixerValeur(QStringLiteral("MAJOutlook"), QStringLiteral("1"));
    GCalModule::DerniereSynchro = QDateTime();
    LiensFenetre::liens().afficherInfo = [this](const QString &t) { statut << t; };
    ModOutlook::MajEvtOutlook.Lier([this](qint64 n, bool supprimer, bool trois) {
      outlook << QVariantList{n, supprimer, trois};
      if (pendantOutlook) pendantOutlook();
    });
  }
  ~Banc() {
    ModOutlook::MajEvtOutlook.Delier();
    LiensFenetre::liens().afficherInfo = nullptr;
  }
  bool ouvert() const { return base.ouverte(); }

  qint64 societe(const QString &nom) {
    return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom}});
  }
  qint64 evenement(qint64 numSoc, const QDateTime &date, const QString &detail,
                   const QDateTime &dtmaj) {
    return Sql::inserer(QStringLiteral("Evenements"),
                        {{QStringLiteral("NumSoc"), numSoc},
                         {QStringLiteral("DateEvenement"), date},
                         {QStringLiteral("DateCreationEvt"), Horloge::maintenant().addDays(-5)},
                         {QStringLiteral("Detail"), detail},
                         {QStringLiteral("Utilisateur"), QStringLiteral("Paul")},
                         {QStringLiteral("dtmaj"), dtmaj}});
  }
  QJsonObject surGoogle(const QString &titre, const QString &description, const QDateTime &debut,
                        int minutes, const QJsonObject &plus = {}) {
    QJsonObject e{
        {u"summary"_qs, titre},
        {u"description"_qs, description},
        {u"start"_qs, QJsonObject{{u"dateTime"_qs, debut.toUTC().toString(Qt::ISODate)}}},
        {u"end"_qs,
         QJsonObject{{u"dateTime"_qs, debut.addSecs(minutes * 60).toUTC().toString(Qt::ISODate)}}}};
    for (auto it = plus.begin(); it != plus.end(); ++it) e.insert(it.key(), it.value());
    return google.ajouter(kAgenda, e);
  }
  QVariantMap ligne(qint64 num) {
    return Sql::ligne(QStringLiteral("SELECT Num, NumSoc, DateEvenement, DateCreationEvt, Detail, "
                                     "Utilisateur, dtmaj FROM Evenements WHERE Num = ?"),
                      {num});
  }
  // Everything of both sides, to compare two moments.
  QString etat() {
    QStringList l;
    for (const QVariantMap &r : Sql::lignes(QStringLiteral(
             "SELECT Num, NumSoc, DateEvenement, DateCreationEvt, Detail, Utilisateur, dtmaj "
             "FROM Evenements ORDER BY Num")))
      l << QStringLiteral("E ") + r.value(u"Num"_qs).toString() + QLatin1Char('|') +
               r.value(u"NumSoc"_qs).toString() + QLatin1Char('|') +
               Sql::lireDateHeure(r.value(u"DateEvenement"_qs)).toString(Qt::ISODate) +
               QLatin1Char('|') + r.value(u"Detail"_qs).toString() + QLatin1Char('|') +
               Sql::lireDateHeure(r.value(u"dtmaj"_qs)).toString(Qt::ISODate);
    for (const QVariantMap &r : Sql::lignes(QStringLiteral(
             "SELECT AgendaId, EventId, NumEvt, DtMaj, Deleted FROM SyncGCal ORDER BY EventId")))
      l << QStringLiteral("S ") + r.value(u"EventId"_qs).toString() + QLatin1Char('|') +
               r.value(u"NumEvt"_qs).toString() + QLatin1Char('|') +
               Sql::lireDateHeure(r.value(u"DtMaj"_qs)).toString(Qt::ISODate) + QLatin1Char('|') +
               QString::number(r.value(u"Deleted"_qs).toInt());
    for (const auto &evts : google.Evenements)
      for (const QJsonObject &e : evts)
        l << QStringLiteral("G ") +
                 QString::fromUtf8(QJsonDocument(e).toJson(QJsonDocument::Compact));
    return l.join(QLatin1Char('\n'));
  }
  int ecritures() const {
    return int(google.requetes("POST", u"/calendar"_qs).size() + google.requetes("PUT").size() +
               google.requetes("DELETE").size());
  }
  QString lienDe(qint64 num) {
    return Sql::valeur(QStringLiteral("SELECT EventId FROM SyncGCal WHERE NumEvt = ? AND "
                                      "Deleted = ?"),
                       {QString::number(num), false})
        .toString();
  }
  qint64 evenementDe(const QString &id) {
    return Sql::valeur(QStringLiteral("SELECT NumEvt FROM SyncGCal WHERE EventId = ?"), {id})
        .toLongLong();
  }
};

}  // namespace

class TstSynchroGoogle : public QObject {
  Q_OBJECT

 private slots:
  // A user restricted to his service (Jean of VENTES, rights 15 to 17) sends to Google his
  // events of companies he may see; his event at a company another service holds is neither
  // sent nor named, nor linked, nor changed.
  void societeCachee_data() { Support::moteurs_data(); }
  void societeCachee() {
    Banc b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.base.erreur());
    QVERIFY(Schema::creerSyncGCal(b.base.connexion()));
    const QDateTime t0 = Horloge::maintenant();
    const QDateTime j2 = QDateTime(t0.date().addDays(2), QTime(14, 0));
    qint64 vu = 0, cache = 0;
    {
      Support::SemisDeTest semis;
      Support::UtilisateurRestreint::SemerServices();
      const auto evenement = [&](const QString &societe, const QString &proprietaire,
                                 const QString &detail) {
        const qint64 n = Sql::inserer(QStringLiteral("Societes"),
                                      {{QStringLiteral("RaisonSociale"), societe},
                                       {QStringLiteral("Proprietaire"), proprietaire}});
        return Sql::inserer(QStringLiteral("Evenements"),
                            {{QStringLiteral("NumSoc"), n},
                             {QStringLiteral("DateEvenement"), j2},
                             {QStringLiteral("DateCreationEvt"), t0.addDays(-5)},
                             {QStringLiteral("Detail"), detail},
                             {QStringLiteral("Utilisateur"), QStringLiteral("Jean")},
                             {QStringLiteral("dtmaj"), t0.addSecs(-3600)}});
      };
      vu = evenement(u"Groupe Roux"_qs, u"Jean"_qs, u"Visite chez Roux"_qs);
      cache = evenement(u"Institut Martin"_qs, u"Marc"_qs, u"Visite à l'institut"_qs);
    }
    const auto lu = [&] {
      const Visibilite::LectureDeTest lectureDeTest;
      return b.ligne(cache);
    };
    const QVariantMap avant = lu();
    const Support::UtilisateurRestreint jean;
    principale().Droits = QStringList(18, QStringLiteral("1")).join(u';') + u';';
    QVERIFY(GCalModule::SynchroAgendaGoogle());
    const QList<Support::FauxGoogle::Requete> envois = b.google.requetes("POST", u"/calendar"_qs);
    QCOMPARE(envois.size(), 1);
    const QString corps = QString::fromUtf8(envois.first().corps);
    QVERIFY2(corps.contains(u"Groupe Roux"_qs) && !corps.contains(u"Martin"_qs) &&
                 !corps.contains(u"institut"_qs),
             qPrintable(corps));
    QCOMPARE(lu(), avant);
    const Visibilite::LectureDeTest lectureDeTest;
    QVERIFY(!b.lienDe(vu).isEmpty());
    QVERIFY(b.lienDe(cache).isEmpty());
  }

  void allerRetour_data() { Support::moteurs_data(); }
  void allerRetour() {
    Banc b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.base.erreur());
    QVERIFY(Schema::creerSyncGCal(b.base.connexion()));
    const QDateTime t0 = Horloge::maintenant();
    const qint64 durand = b.societe(u"Durand"_qs);
    const qint64 martin = b.societe(u"Martin SA"_qs);

    // Local side.
    const QDateTime j2 = QDateTime(t0.date().addDays(2), QTime(14, 0));
    const qint64 l1 =
        b.evenement(durand, j2, u"Visite chez Durand pendant 60 mn"_qs, t0.addSecs(-3600));
    const qint64 l2 = b.evenement(durand, j2, u"Facture à envoyer"_qs, t0.addSecs(-3600));
    const qint64 l3 = b.evenement(-1, j2, u"Rendez-vous sans tampon"_qs, QDateTime());
    const qint64 l4 = b.evenement(-1, t0.addDays(-40), u"Visite ancienne"_qs, t0.addSecs(-3600));
    const qint64 l5 =
        b.evenement(-1, t0.addDays(3), u"Session de formation Excel"_qs, t0.addSecs(-3600));
    QCOMPARE(ModEvenements::DeterminerTypeAction(u"Visite chez Durand pendant 60 mn"_qs),
             u"Rendez-vous / Entretien"_qs);
    QCOMPARE(ModEvenements::AnalyserDuree(u"Session de formation Excel"_qs), 180);
    QCOMPARE(ModEvenements::DeterminerTypeAction(u"Facture à envoyer"_qs),
             u"Facturation / Règlement"_qs);

    // Google side: a meeting of a company, a private point with attendees, the equal of l5, a
    // call, and a copy whose deletion is pending.
    const QDateTime j1 = QDateTime(t0.date().addDays(1), QTime(9, 0));
    const QString g1 = b.surGoogle(u"Martin SA : Réunion"_qs, u"Réunion budget"_qs, j1, 60,
                                   {{u"location"_qs, u"Lyon"_qs}})
                           .value(u"id"_qs)
                           .toString();
    const QString g2 =
        b.surGoogle(u"Point perso"_qs, QString(), j1.addSecs(7200), 30,
                    {{u"visibility"_qs, u"private"_qs},
                     {u"attendees"_qs, QJsonArray{QJsonObject{{u"displayName"_qs, u"Anne"_qs}},
                                                  QJsonObject{{u"displayName"_qs, u"Carl"_qs}}}}})
            .value(u"id"_qs)
            .toString();
    const QString g3 =
        b.surGoogle(u"Formation"_qs, u"Session de formation Excel"_qs, t0.addDays(4), 180)
            .value(u"id"_qs)
            .toString();
    const QString g6 = b.surGoogle(u"Appeler le fournisseur"_qs, u"Appeler le fournisseur"_qs,
                                   j1.addSecs(3600), 30)
                           .value(u"id"_qs)
                           .toString();
    const QString g4 = b.surGoogle(u"Ancien"_qs, u"Ancien"_qs, j1, 30).value(u"id"_qs).toString();
    QVERIFY(Sql::executer(u"INSERT INTO SyncGCal (AgendaId, EventId, NumEvt, DtMaj, Deleted) "
                          "VALUES (?, ?, ?, ?, ?)"_qs,
                          {kAgenda, g4, u"999"_qs, t0.addDays(-3), true})
                .isActive());

    // --- first run -----------------------------------------------------------------------
    QVERIFY(GCalModule::SynchroAgendaGoogle());
    QCOMPARE(b.statut, (QStringList{u"Synchro agenda Google"_qs, QString()}));
    QCOMPARE(b.messages.nombre(), 1);
    QVERIFY(b.messages.dernier().startsWith(
        u"Attention, les évènements créés sur l'agenda Google ne sont pas liés aux sociétés.\r\n"_qs));
    QVERIFY(Systeme::LireFichier(GCalModule::FichierSuivi())
                .endsWith(u"16/03/2026 10:00:00 : Synchronisation Agenda Google"_qs));
    // The pending deletion went first.
    QCOMPARE(b.google.Evenements.value(kAgenda).value(g4).value(u"status"_qs).toString(),
             u"cancelled"_qs);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM SyncGCal WHERE EventId = ?"_qs, {g4}).toInt(), 0);

    // Pushed: l1 only (l2 a type not sent, l3 without stamp, l4 outside the window).
    const QString idL1 = b.lienDe(l1);
    QVERIFY2(QRegularExpression(u"^[0-9a-f]{32}$"_qs).match(idL1).hasMatch(), qPrintable(idL1));
    const QJsonObject gl1 = b.google.Evenements.value(kAgenda).value(idL1);
    QCOMPARE(gl1.value(u"summary"_qs).toString(), u"Durand : Rendez-vous / Entretien"_qs);
    QCOMPARE(gl1.value(u"colorId"_qs).toString(), u"10"_qs);
    QCOMPARE(gl1.value(u"description"_qs).toString(), u"Visite chez Durand pendant 60 mn"_qs);
    QCOMPARE(gl1.value(u"start"_qs).toObject().value(u"dateTime"_qs).toString(),
             GCalEvent::TexteDateUTC(j2));
    QCOMPARE(gl1.value(u"end"_qs).toObject().value(u"dateTime"_qs).toString(),
             GCalEvent::TexteDateUTC(j2.addSecs(3600)));
    for (qint64 n : {l2, l3, l4}) QVERIFY(b.lienDe(n).isEmpty());
    QCOMPARE(b.google.requetes("POST", u"/calendar"_qs).size(), 1);

    // Pulled: the meeting with its company, no title line (the summary is the one the push
    // writes), its place and its duration.
    const qint64 n1 = b.evenementDe(g1);
    QVariantMap r1 = b.ligne(n1);
    QCOMPARE(r1.value(u"NumSoc"_qs).toLongLong(), martin);
    QCOMPARE(r1.value(u"Detail"_qs).toString(),
             u"Réunion budget\r\nLieu: Lyon\r\nDurée: pendant 60 mn"_qs);
    QCOMPARE(Sql::lireDateHeure(r1.value(u"DateEvenement"_qs)), j1);
    QCOMPARE(Sql::lireDateHeure(r1.value(u"DateCreationEvt"_qs)), t0);
    QCOMPARE(r1.value(u"Utilisateur"_qs).toString(), u"Paul"_qs);
    // The private point: its title first, its attendees, no duration line for 30 minutes.
    const qint64 n2 = b.evenementDe(g2);
    QCOMPARE(b.ligne(n2).value(u"Detail"_qs).toString(),
             u"Titre: Point perso\r\nParticipants: Anne, Carl\r\nEvènement privé"_qs);
    QCOMPARE(b.ligne(n2).value(u"NumSoc"_qs).toLongLong(), -1);
    // The equal local event is linked and takes Google's start.
    QCOMPARE(b.evenementDe(g3), l5);
    QCOMPARE(Sql::lireDateHeure(b.ligne(l5).value(u"DateEvenement"_qs)), t0.addDays(4));
    QCOMPARE(b.ligne(l5).value(u"Detail"_qs).toString(), u"Session de formation Excel"_qs);
    const qint64 n6 = b.evenementDe(g6);
    QVERIFY(n6 > 0);
    // Each event written by the pull went to Outlook.
    QCOMPARE(b.outlook.size(), 4);
    QVERIFY(b.outlook.contains(QVariantList{n1, false, true}));
    QVERIFY(b.outlook.contains(QVariantList{l5, false, true}));

    // --- a second run changes nothing on either side --------------------------------------
    Horloge::avancer(3600 * 1000);
    const QString avant = b.etat();
    const int ecritures = b.ecritures();
    b.messages.vider();
    b.outlook.clear();
    QVERIFY(GCalModule::SynchroAgendaGoogle());
    QCOMPARE(b.etat(), avant);
    QCOMPARE(b.ecritures(), ecritures);
    QCOMPARE(b.messages.nombre(), 0);  // no warning after the first run
    QVERIFY(b.outlook.isEmpty());
    // The window started one day before the latest pairing.
    QCOMPARE(GCalModule::DerniereSynchro, t0.addDays(-1));

    // --- changes on both sides ------------------------------------------------------------
    Horloge::avancer(600 * 1000);
    b.google.modifier(kAgenda, g2, {{u"summary"_qs, u"Point équipe"_qs}});
    b.google.annuler(kAgenda, g1);
    b.google.annuler(kAgenda, g6);
    QVERIFY(Sql::modifier(u"Evenements"_qs,
                          {{u"Detail"_qs, u"Visite chez Durand pendant 90 mn"_qs},
                           {u"dtmaj"_qs, Horloge::maintenant()}},
                          Filtre(u"Num = ?"_qs, {l1})) == 1);
    QVERIFY(Sql::supprimer(u"Evenements"_qs, Filtre(u"Num = ?"_qs, {l5})) == 1);
    Horloge::avancer(600 * 1000);
    // The user keeps the two events cancelled on Google.
    b.messages.repondre({2, 2});
    QVERIFY(GCalModule::SynchroAgendaGoogle());
    QCOMPARE(b.messages.nombre(), 2);
    QVERIFY(b.messages.textes().first().startsWith(
        u"L'évènement suivant a été supprimé sur l'agenda google,\r\nVoulez-vous le supprimer de votre base ?\r\n"_qs));
    QVERIFY(!b.ligne(n1).isEmpty() && !b.ligne(n6).isEmpty());
    QCOMPARE(b.lienDe(n1), g1);
    // Google's change came in: the title line now leads the text.
    QCOMPARE(b.ligne(n2).value(u"Detail"_qs).toString(),
             u"Titre: Point équipe\r\nParticipants: Anne, Carl\r\nEvènement privé"_qs);
    // The local change went out as an update.
    QCOMPARE(b.google.requetes("PUT").size(), 1);
    const QJsonObject maj = b.google.Evenements.value(kAgenda).value(idL1);
    QCOMPARE(maj.value(u"description"_qs).toString(), u"Visite chez Durand pendant 90 mn"_qs);
    QCOMPARE(maj.value(u"end"_qs).toObject().value(u"dateTime"_qs).toString(),
             GCalEvent::TexteDateUTC(j2.addSecs(90 * 60)));
    // The local event deleted in the base: its Google copy and its link are gone.
    QCOMPARE(b.google.Evenements.value(kAgenda).value(g3).value(u"status"_qs).toString(),
             u"cancelled"_qs);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM SyncGCal WHERE EventId = ?"_qs, {g3}).toInt(), 0);

    // Asked again while Google reports them; both accepted: deleted with their Outlook copies.
    Horloge::avancer(600 * 1000);
    b.messages.vider();
    b.outlook.clear();
    b.messages.repondre({1, 1});
    QVERIFY(GCalModule::SynchroAgendaGoogle());
    QCOMPARE(b.messages.nombre(), 2);
    QVERIFY(b.ligne(n1).isEmpty());
    QVERIFY(b.ligne(n6).isEmpty());
    QVERIFY(b.lienDe(n1).isEmpty() && b.lienDe(n6).isEmpty());
    QCOMPARE(b.outlook.size(), 2);  // in the order of Google's answer
    QVERIFY(b.outlook.contains(QVariantList{n1, true, true}));
    QVERIFY(b.outlook.contains(QVariantList{n6, true, true}));
    QVERIFY(!b.ligne(n2).isEmpty());

    // And quiet again.
    Horloge::avancer(600 * 1000);
    const QString fin = b.etat();
    const int ecrituresFin = b.ecritures();
    b.messages.vider();
    QVERIFY(GCalModule::SynchroAgendaGoogle());
    QCOMPARE(b.etat(), fin);
    QCOMPARE(b.ecritures(), ecrituresFin);
    QCOMPARE(b.messages.nombre(), 0);
  }

  void echecInsertion_data() { Support::moteurs_data(); }
  void echecInsertion() {
    Banc b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.base.erreur());
    QVERIFY(Schema::creerSyncGCal(b.base.connexion()));
    const QDateTime t0 = Horloge::maintenant();
    const qint64 l = b.evenement(-1, t0.addDays(1), u"Appeler Durand"_qs, t0.addSecs(-60));
    b.google.StatutsForces.insert(u"insert"_qs, 500);
    QVERIFY(GCalModule::SynchroAgendaGoogle());
    QVERIFY(b.lienDe(l).isEmpty());
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM SyncGCal"_qs).toInt(), 0);
    // Sent again at the next run, under a new id, even when Google's changes cannot be read.
    b.google.StatutsForces.clear();
    b.google.StatutsForces.insert(u"find"_qs, 503);
    Horloge::avancer(60 * 1000);
    QVERIFY(GCalModule::SynchroAgendaGoogle());
    const auto envois = b.google.requetes("POST", u"/calendar"_qs);
    QCOMPARE(envois.size(), 2);
    const QString id1 =
        QJsonDocument::fromJson(envois.at(0).corps).object().value(u"id"_qs).toString();
    const QString id2 =
        QJsonDocument::fromJson(envois.at(1).corps).object().value(u"id"_qs).toString();
    QVERIFY(id1 != id2);
    QCOMPARE(b.lienDe(l), id2);
    QCOMPARE(b.google.Evenements.value(kAgenda).value(id2).value(u"colorId"_qs).toString(),
             u"9"_qs);
  }

  // A copy whose deletion Google refused stays pending: the run does not take it in again as a
  // new event, and once it is deleted at last, the event's newer copy keeps its link.
  void suppressionEnAttente_data() { Support::moteurs_data(); }
  void suppressionEnAttente() {
    Banc b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.base.erreur());
    QVERIFY(Schema::creerSyncGCal(b.base.connexion()));
    const QDateTime t0 = Horloge::maintenant();
    const qint64 durand = b.societe(u"Durand"_qs);
    // A heading line: the text sent to Google is not the stored one.
    const qint64 l =
        b.evenement(durand, t0.addDays(2),
                    u"Programmé par Paul\r\nVisite chez Durand pendant 60 mn"_qs, t0.addSecs(-60));
    QVERIFY(GCalModule::SynchroAgendaGoogle());
    const QString ancien = b.lienDe(l);
    QVERIFY(!ancien.isEmpty());
    const qint64 avant = Sql::valeur(u"SELECT COUNT(*) FROM Evenements"_qs).toLongLong();

    // The event card's save asks for the copy's removal; Google refuses it for a while.
    b.google.StatutsForces.insert(u"delete"_qs, 500);
    GCalModule::SupprimerCopiesGoogle(QString::number(l));
    QVERIFY(b.lienDe(l).isEmpty());
    Horloge::avancer(60 * 1000);
    QVERIFY(GCalModule::SynchroAgendaGoogle());
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Evenements"_qs).toLongLong(), avant);
    const QString nouveau = b.lienDe(l);
    QVERIFY(!nouveau.isEmpty() && nouveau != ancien);

    // Google accepts the deletion at the next run: the newer copy keeps its link.
    b.google.StatutsForces.clear();
    Horloge::avancer(60 * 1000);
    QVERIFY(GCalModule::SynchroAgendaGoogle());
    QCOMPARE(b.google.Evenements.value(kAgenda).value(ancien).value(u"status"_qs).toString(),
             u"cancelled"_qs);
    QCOMPARE(b.lienDe(l), nouveau);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM SyncGCal"_qs).toInt(), 1);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Evenements"_qs).toLongLong(), avant);
    QCOMPARE(b.google.requetes("POST", u"/calendar"_qs).size(), 2);
  }

  void refus_data() { Support::moteurs_data(); }
  void refus() {
    Banc b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.base.erreur());
    // No link table: the run stops, its status line cleared; nothing sent, nothing written.
    b.evenement(-1, Horloge::maintenant().addDays(1), u"Appeler Durand"_qs,
                Horloge::maintenant().addSecs(-60));
    QVERIFY(!GCalModule::SynchroAgendaGoogle());
    QCOMPARE(b.statut, (QStringList{u"Synchro agenda Google"_qs, QString()}));
    QVERIFY(!QFile::exists(GCalModule::FichierSuivi()));
    QCOMPARE(b.ecritures(), 0);
    // Never in the hidden copy.
    QVERIFY(Schema::creerSyncGCal(b.base.connexion()));
    principale().Argument = QStringLiteral("Auto");
    QVERIFY(!GCalModule::SynchroAgendaGoogle());
    QVERIFY(b.google.Requetes.isEmpty());
    principale().Argument.clear();
    // A second start while a run is going is refused.
    b.surGoogle(u"Réunion"_qs, u"Réunion"_qs, Horloge::maintenant().addDays(1), 30);
    QList<bool> seconds;
    b.pendantOutlook = [&seconds] {
      seconds << GCalModule::SynchroEnCours() << GCalModule::SynchroAgendaGoogle();
    };
    QVERIFY(GCalModule::SynchroAgendaGoogle());
    QCOMPARE(seconds, (QList<bool>{true, false}));
    QVERIFY(!GCalModule::SynchroEnCours());
  }
};

QTEST_MAIN(TstSynchroGoogle)
#include "tst_synchrogoogle.moc"
