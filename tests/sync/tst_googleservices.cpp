// Google sign-in and calendar requests against the stand-in for Google's servers: the consent
// through the loopback address, the token exchange and refresh, the token test, the calendar
// list, the event requests and the removal of an event's Google copies on both engines.
// With TAMSROW_TEST_SHOTS set, the consent window is saved as a picture.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QtTest>

#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/schema.h"
#include "data/sql.h"
#include "events/modevenements.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "support/fauxgoogle.h"
#include "support/ressources.h"
#include "sync/consentgoogle.h"
#include "sync/gcalmodule.h"
#include "sync/googleservices.h"
#include "ui/controles.h"

using namespace GoogleServices;

namespace {

const QString kAgenda = QStringLiteral("agenda-1@group.calendar.google.com");

// One test's bench: its folders, the stand-in server, the settings pointing at it, a signed-in
// user and a calendar.
struct Banc {
  Support::Environnement env;
  Support::FauxGoogle google;
  Systeme::RepondeurEnregistreur messages;

  Banc() {
    Reglages &r = reglages();
    r = Reglages();
    r.ClientId = google.ClientId;
    r.ClientSecret = google.ClientSecret;
    r.AdresseConsentement = google.adresse() + QStringLiteral("/o/oauth2/auth");
    r.AdresseJeton = google.adresse() + QStringLiteral("/oauth2/v3/token");
    r.AdresseApi = google.adresse();
    r.DelaiMs = 20000;
    AuthentificationOk = ErreurAuthentification = ConsentementTermine = false;
    CodeAutorisation.clear();
    AdresseRetour.clear();
    google.Agendas = {{kAgenda, QStringLiteral("Travail"), QStringLiteral("owner")},
                      {QStringLiteral("agenda-10@group.calendar.google.com"),
                       QStringLiteral("Equipe"), QStringLiteral("reader")}};
    principale().ModeDebug = 1;
  }
  ~Banc() { DefinirNavigateur({}); }

  // A signed-in user whose token expires in an hour.
  void connecter() {
    Principale &p = principale();
    p.GoogleJetonAcces = google.emettreJeton();
    p.GoogleJetonRafraichissement = google.Rafraichissement;
    p.GoogleExpiration = Horloge::maintenant().addSecs(3600);
    p.AgendaId = kAgenda;
  }

  // Today's debug trace.
  QString trace() const {
    QFile f(Systeme::FichierLogDebug(Horloge::aujourdhui()));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

// Deletes the record's UTC text for an hour later than now.
QJsonObject evenementGoogle(const QString &titre, int heures) {
  const QDateTime d = Horloge::maintenant().toUTC().addSecs(heures * 3600);
  return QJsonObject{
      {u"summary"_qs, titre},
      {u"start"_qs, QJsonObject{{u"dateTime"_qs, d.toString(Qt::ISODate)}}},
      {u"end"_qs, QJsonObject{{u"dateTime"_qs, d.addSecs(1800).toString(Qt::ISODate)}}}};
}

}  // namespace

class TstGoogleServices : public QObject {
  Q_OBJECT

 private slots:
  void consentement() {
    Banc b;
    QNetworkAccessManager navigateur;
    QList<QUrl> ouvertes;
    const QString dossier = qEnvironmentVariable("TAMSROW_TEST_SHOTS");
    DefinirNavigateur([&](const QUrl &u) {
      ouvertes << u;
      if (!dossier.isEmpty())
        for (QWidget *w : QApplication::topLevelWidgets())
          if (qobject_cast<Form2 *>(w) && w->isVisible()) {
            QDir().mkpath(dossier);
            w->grab().save(QDir(dossier).filePath(QStringLiteral("Form2.png")));
          }
      navigateur.get(QNetworkRequest(u));  // the browser follows Google back to the program
    });
    const QString compte = QStringLiteral("jean.dupont+agenda@exemple.fr");
    const bool consenti = DemanderConsentement(compte);
    QVERIFY(consenti);
    QCOMPARE(ouvertes.size(), 1);
    const QByteArray adresse = ouvertes.first().toEncoded();
    QVERIFY2(adresse.contains("login_hint=jean.dupont%2Bagenda%40exemple.fr"), adresse.constData());
    // The calendar only: the program reads no mail through Google.
    QVERIFY(adresse.contains("scope=https%3A%2F%2Fwww.googleapis.com%2Fauth%2Fcalendar&"));
    QVERIFY(!adresse.contains("gmail"));
    QVERIFY(adresse.contains("&response_type=code&client_id=client-essai.apps&"));
    // A proof key: its challenge at the consent, its secret at the exchange only.
    QVERIFY(adresse.contains("&code_challenge_method=S256"));
    QCOMPARE(b.google.DerniereMethodeDefi, u"S256"_qs);
    QCOMPARE(b.google.DernierDefi, DefiCode(VerificateurCode));
    QVERIFY(!adresse.contains(VerificateurCode.toLatin1()));
    QCOMPARE(b.google.DernierLoginHint, compte);
    QVERIFY(AdresseRetour.startsWith(QStringLiteral("http://127.0.0.1:")));
    QVERIFY(ConsentementTermine);
    QCOMPARE(CodeAutorisation, b.google.Code);
    const Principale &p = principale();
    QVERIFY(b.google.JetonsValides.contains(p.GoogleJetonAcces));
    QCOMPARE(p.GoogleJetonRafraichissement, b.google.Rafraichissement);
    QCOMPARE(p.GoogleExpiration, Horloge::maintenant().addSecs(3600));
    QCOMPARE(p.GoogleUsername, compte);
    QVERIFY(AuthentificationOk);
    // The exchange named the same loopback address, and the secret travelled encoded.
    const auto jetons = b.google.requetes("POST", QStringLiteral("/oauth2/v3/token"));
    QCOMPARE(jetons.size(), 1);
    QVERIFY(jetons.first().corps.contains("client_secret=secret%2Bessai%2F%3D"));
    QVERIFY(
        jetons.first().corps.contains("redirect_uri=" + QUrl::toPercentEncoding(AdresseRetour)));
    QVERIFY(jetons.first().corps.contains("code_verifier=" + VerificateurCode.toLatin1()));

    // Refused on the consent page: the window stays; "Réessayer" opens the page again; the
    // user then closes the window, and no token comes of it.
    const QString ancien = p.GoogleJetonAcces;
    b.google.RefuserConsentement = true;
    b.google.Code = QStringLiteral("4/un-autre");
    ouvertes.clear();
    DefinirNavigateur([&](const QUrl &u) {
      ouvertes << u;
      QNetworkReply *r = navigateur.get(QNetworkRequest(u));
      connect(r, &QNetworkReply::finished, [&ouvertes] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
          auto *f = qobject_cast<Form2 *>(w);
          if (!f || !f->isVisible()) continue;
          QVERIFY(!ConsentementTermine);
          QVERIFY(f->Info->text().startsWith(u"Google n'a pas donné l'autorisation."_qs));
          if (ouvertes.size() == 1)
            QTest::mouseClick(f->Command1, Qt::LeftButton, {},
                              f->Command1->zoneLegende().center());
          else
            f->close();
        }
      });
    });
    QVERIFY(!DemanderConsentement(compte));
    QCOMPARE(ouvertes.size(), 2);
    QVERIFY(ConsentementTermine);
    QVERIFY(ErreurAuthentification);
    QCOMPARE(p.GoogleJetonAcces, ancien);
  }

  // The proof key: the secret of RFC 7636's example gives its challenge; a new secret is 43
  // characters of the URL-safe alphabet, never twice the same.
  void cleDePreuve() {
    QCOMPARE(DefiCode(u"dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"_qs),
             u"E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"_qs);
    const QString a = NouveauVerificateur(), b = NouveauVerificateur();
    QCOMPARE(a.size(), 43);
    QVERIFY(a != b);
    static const QRegularExpression alphabet(u"^[A-Za-z0-9_-]+$"_qs);
    QVERIFY(alphabet.match(a).hasMatch());
  }

  // The loopback listener takes Google's answer to its own consent only: a request without
  // the window's random value, or with another, gets a refusal page and changes nothing; a
  // request line or headers past their bounds are answered at once and cut off, without
  // reading on. The right answer then ends the wait.
  void retourEtranger_data() {
    QTest::addColumn<QByteArray>("requete");
    QTest::addColumn<int>("statut");
    QTest::addColumn<QString>("page");
    const QByteArray fin = " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    QTest::newRow("sans state") << "GET /?code=4%2Fvole" + fin << 400 << u"Demande refusée"_qs;
    QTest::newRow("autre state") << "GET /?code=4%2Fvole&state=autre" + fin << 400
                                 << u"Demande refusée"_qs;
    QTest::newRow("state vide") << "GET /?code=x&state=" + fin << 400 << u"Demande refusée"_qs;
    QTest::newRow("autre chemin") << "GET /favicon.ico" + fin << 400 << u"Demande refusée"_qs;
    QTest::newRow("POST") << "POST /?code=x&state=@" + fin << 405 << u"Demande refusée"_qs;
    QTest::newRow("ligne de 8 Mo")
        << "GET /?q=" + QByteArray(8 * 1024 * 1024, 'a') + fin << 414 << u"Demande trop longue"_qs;
    QByteArray entetes = "GET /?code=x&state=@ HTTP/1.1\r\n";
    for (int i = 0; i < 5000; ++i) entetes += "X-Rempli: " + QByteArray(100, 'b') + "\r\n";
    QTest::newRow("5000 en-têtes") << entetes + "\r\n" << 431 << u"Demande trop longue"_qs;
  }
  void retourEtranger() {
    QFETCH(QByteArray, requete);
    QFETCH(int, statut);
    QFETCH(QString, page);
    Banc b;
    QList<QUrl> ouvertes;
    DefinirNavigateur([&](const QUrl &u) { ouvertes << u; });
    auto *f = new Form2;
    f->setAttribute(Qt::WA_DeleteOnClose);
    QSignalSpy fini(f, &Form2::termine);
    f->show();
    f->Form_Load();
    QCOMPARE(ouvertes.size(), 1);
    const QString etat = QUrlQuery(ouvertes.first()).queryItemValue(u"state"_qs);
    QVERIFY(!etat.isEmpty());
    const QUrl retour(f->AdresseRetour());
    requete.replace("@", QUrl::toPercentEncoding(etat));

    const Support::MesureRessources mesure;
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, quint16(retour.port()));
    QVERIFY(client.waitForConnected(5000));
    client.write(requete);
    QByteArray reponse;
    QDeadlineTimer limite(10000);
    while (client.state() == QAbstractSocket::ConnectedState && !limite.hasExpired()) {
      QTest::qWait(10);
      reponse += client.readAll();
    }
    reponse += client.readAll();
    QVERIFY2(mesure.pointeMo() < 64, qPrintable(QString::number(mesure.pointeMo())));
    QVERIFY2(reponse.startsWith("HTTP/1.1 " + QByteArray::number(statut)),
             reponse.left(100).constData());
    QVERIFY2(QString::fromUtf8(reponse).contains(page), reponse.constData());
    QVERIFY(!QString::fromUtf8(reponse).contains(u"Tamsrow a reçu l'autorisation"_qs));
    // Nothing received: the window waits on.
    QVERIFY(f->isVisible());
    QCOMPARE(fini.size(), 0);
    QVERIFY(CodeAutorisation.isEmpty());
    QVERIFY(!ConsentementTermine);

    // Google's own answer still comes through.
    QNetworkAccessManager navigateur;
    QNetworkRequest q(QUrl(retour.toString() + u"?code=4%2Fbon&state="_qs +
                           QString::fromLatin1(QUrl::toPercentEncoding(etat))));
    QNetworkReply *r = navigateur.get(q);
    QTRY_COMPARE_WITH_TIMEOUT(fini.size(), 1, 10000);
    QCOMPARE(CodeAutorisation, u"4/bon"_qs);
    QVERIFY(ConsentementTermine);
    QTRY_VERIFY_WITH_TIMEOUT(r->isFinished(), 10000);
    QVERIFY(
        QString::fromUtf8(r->readAll()).contains(u"Tamsrow a reçu l'autorisation de Google"_qs));
    r->deleteLater();
  }

  void reglagesFichier() {
    Support::Environnement env;
    QDir().mkpath(QFileInfo(FichierReglages()).path());
    QFile f(FichierReglages());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Google]\nClientId=123-abc.apps.googleusercontent.com\nClientSecret=s3cr3t\n"
            "AdresseApi=http://127.0.0.1:9\nDelaiMs=5000\n");
    f.close();
    ChargerReglages();
    const Reglages &r = reglages();
    QCOMPARE(r.ClientId, u"123-abc.apps.googleusercontent.com"_qs);
    QCOMPARE(r.ClientSecret, u"s3cr3t"_qs);
    QCOMPARE(r.AdresseApi, u"http://127.0.0.1:9"_qs);
    QCOMPARE(r.DelaiMs, 5000);
    // Keys left out keep Google's own addresses.
    QCOMPARE(r.AdresseConsentement, u"https://accounts.google.com/o/oauth2/auth"_qs);
    QCOMPARE(r.AdresseJeton, u"https://www.googleapis.com/oauth2/v3/token"_qs);
  }

  void jetons() {
    Banc b;
    b.connecter();
    Principale &p = principale();
    const QString premier = p.GoogleJetonAcces;
    QVERIFY(JetonValide());
    // The expiry instant itself is expired.
    Horloge::fixer(p.GoogleExpiration);
    QVERIFY(!JetonValide());
    // A refresh keeps the refresh token and counts the expiry from the answer.
    QVERIFY(getAuthToken(true));
    QVERIFY(p.GoogleJetonAcces != premier);
    QCOMPARE(p.GoogleJetonRafraichissement, b.google.Rafraichissement);
    QCOMPARE(p.GoogleExpiration, Horloge::maintenant().addSecs(3600));
    QCOMPARE(p.GoogleTypeJeton, u"Bearer"_qs);
    QVERIFY(JetonValide());
    // A refused refresh keeps every token held and says the sign-in is needed.
    const QString deuxieme = p.GoogleJetonAcces;
    b.google.StatutsForces.insert(u"jeton"_qs, 400);
    ErreurAuthentification = false;
    QVERIFY(!getAuthToken(true));
    QVERIFY(ErreurAuthentification);
    QVERIFY(!AuthentificationOk);
    QCOMPARE(p.GoogleJetonAcces, deuxieme);
    QCOMPARE(p.GoogleJetonRafraichissement, b.google.Rafraichissement);
    // Nothing secret in the trace: neither the token, the secret nor the form.
    const QString trace = b.trace();
    QVERIFY2(trace.contains(
                 u"Erreur lors de l'obtention du jeton Google Calendar: 400:invalid_grant"_qs),
             qPrintable(trace));
    for (const QString &secret : {deuxieme, b.google.Rafraichissement, b.google.ClientSecret,
                                  QStringLiteral("secret%2Bessai")})
      QVERIFY2(!trace.contains(secret), qPrintable(secret));
    // An exchange with a code Google does not know fails the same way.
    b.google.StatutsForces.clear();
    CodeAutorisation = QStringLiteral("4/perime");
    QVERIFY(!getAuthToken(false));
    // The server gone: no answer.
    reglages().AdresseJeton = QStringLiteral("http://127.0.0.1:1/oauth2/v3/token");
    QVERIFY(!getAuthToken(true));
    // Forgetting the token.
    EffacerJeton();
    QVERIFY(p.GoogleJetonAcces.isEmpty() && p.GoogleJetonRafraichissement.isEmpty());
    QCOMPARE(p.GoogleExpiration, ExpirationVide());
    QVERIFY(!JetonValide());
    Horloge::fixer(Support::instantDeReference());
  }

  void testJeton_data() {
    QTest::addColumn<int>("statut");
    QTest::addColumn<bool>("erreurAvant");
    QTest::addColumn<bool>("resultat");
    QTest::addColumn<bool>("erreurApres");
    QTest::addColumn<bool>("okApres");
    QTest::newRow("accepté") << 0 << true << true << false << true;
    QTest::newRow("400 laisse l'erreur") << 400 << false << false << false << false;
    QTest::newRow("401 la met") << 401 << false << false << true << false;
    QTest::newRow("autre statut: drapeaux inchangés") << 503 << true << false << true << true;
  }
  void testJeton() {
    QFETCH(int, statut);
    QFETCH(bool, erreurAvant);
    QFETCH(bool, resultat);
    QFETCH(bool, erreurApres);
    QFETCH(bool, okApres);
    Banc b;
    b.connecter();
    if (statut) b.google.StatutsForces.insert(u"liste"_qs, statut);
    ErreurAuthentification = erreurAvant;
    AuthentificationOk = okApres && statut != 0;
    QCOMPARE(checkAuth(), resultat);
    QCOMPARE(ErreurAuthentification, erreurApres);
    QCOMPARE(AuthentificationOk, okApres);
    // The token travels in the header only.
    const auto listes = b.google.requetes("GET", u"/calendar/v3/users/me/calendarList"_qs);
    QCOMPARE(listes.size(), 1);
    QCOMPARE(listes.first().entetes.value("authorization"),
             "Bearer " + principale().GoogleJetonAcces.toUtf8());
    QVERIFY(listes.first().parametres.isEmpty());
  }

  void preparationAuth() {
    Banc b;
    // No refresh token: a sign-in is needed, nothing is asked.
    principale().GoogleJetonAcces = QStringLiteral("x");
    principale().GoogleJetonRafraichissement.clear();
    GCalModule::VerifierAuthGoogle();
    QVERIFY(ErreurAuthentification);
    QVERIFY(!AuthentificationOk);
    QVERIFY(b.google.Requetes.isEmpty());
    // An expired token is refreshed before the test.
    b.connecter();
    Horloge::fixer(Horloge::maintenant().addSecs(7200));
    GCalModule::VerifierAuthGoogle();
    QVERIFY(!ErreurAuthentification);
    QVERIFY(AuthentificationOk);
    QCOMPARE(b.google.requetes("POST").size(), 1);
    Horloge::fixer(Support::instantDeReference());
  }

  void listeAgendas() {
    Banc b;
    b.connecter();
    // A refused list still counts as received, its body kept.
    b.google.StatutsForces.insert(u"liste"_qs, 401);
    QVERIFY(GCalModule::CalendarListReq().recue);
    QVERIFY(GCalModule::ListeRecue);
    QVERIFY(GCalModule::ReponseListe.contains(u"forced"_qs));
    QVERIFY(!GCalModule::AgendaDansListe(kAgenda));
    b.google.StatutsForces.clear();
    // Only an exact id: a piece of another id, or nothing, is no calendar.
    QVERIFY(GCalModule::AgendaDansListe(kAgenda));
    QVERIFY(GCalModule::AgendaDansListe(u"agenda-10@group.calendar.google.com"_qs));
    QVERIFY(!GCalModule::AgendaDansListe(u"agenda-1"_qs));
    QVERIFY(!GCalModule::AgendaDansListe(u"group.calendar.google.com"_qs));
    QVERIFY(!GCalModule::AgendaDansListe(u"owner"_qs));
    QVERIFY(!GCalModule::AgendaDansListe(QString()));
    QVERIFY(GCalModule::ListeRecue);
    // The server gone: not received, the last body kept.
    const QString corps = GCalModule::ReponseListe;
    reglages().AdresseApi = QStringLiteral("http://127.0.0.1:1");
    QVERIFY(!GCalModule::AgendaDansListe(kAgenda));
    QVERIFY(!GCalModule::ListeRecue);
    QCOMPARE(GCalModule::ReponseListe, corps);
  }

  void recherche() {
    Banc b;
    b.connecter();
    for (int i = 0; i < 5; ++i) {
      QJsonObject e = evenementGoogle(QStringLiteral("E%1").arg(i), i);
      if (i == 3)
        e.insert(u"extendedProperties"_qs,
                 QJsonObject{{u"private"_qs, QJsonObject{{u"NumLoc"_qs, u"42"_qs}}}});
      b.google.ajouter(kAgenda, e);
    }
    // One old change, outside the 28 days.
    QJsonObject vieux = evenementGoogle(u"vieux"_qs, 0);
    vieux.insert(u"updated"_qs, Horloge::maintenant().toUTC().addDays(-40).toString(Qt::ISODate));
    b.google.ajouter(kAgenda, vieux);
    b.google.TaillePage = 2;
    // Every page is read.
    auto r = GCalModule::findEvents(QString(), Horloge::maintenant().addMonths(-2));
    QVERIFY(r.has_value());
    QCOMPARE(r->value(u"items"_qs).toArray().size(), 5);
    const auto pages = b.google.requetes("GET", u"/calendar/v3/calendars/"_qs);
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages.at(0).cheminBrut,
             u"/calendar/v3/calendars/agenda-1%40group.calendar.google.com/events/"_qs);
    // Two months ago asks for the last 28 days only.
    QCOMPARE(pages.at(0).parametres.queryItemValue(u"updatedMin"_qs, QUrl::FullyDecoded),
             GCalEvent::TexteDateUTC(Horloge::maintenant().addDays(-28)));
    QCOMPARE(pages.at(2).parametres.queryItemValue(u"pageToken"_qs), u"p4"_qs);
    // Since yesterday: since yesterday; the private property filter.
    b.google.Requetes.clear();
    r = GCalModule::findEvents(u"42"_qs, Horloge::maintenant().addDays(-1));
    QVERIFY(r.has_value());
    QCOMPARE(r->value(u"items"_qs).toArray().size(), 1);
    QCOMPARE(
        b.google.Requetes.first().parametres.queryItemValue(u"updatedMin"_qs, QUrl::FullyDecoded),
        GCalEvent::TexteDateUTC(Horloge::maintenant().addDays(-1)));
    QCOMPARE(b.google.Requetes.first().parametres.queryItemValue(u"privateExtendedProperty"_qs,
                                                                 QUrl::FullyDecoded),
             u"NumLoc=42"_qs);
    // A page that fails: no answer at all, rather than the first pages alone.
    b.google.StatutsForces.insert(u"find"_qs, 500);
    QVERIFY(!GCalModule::findEvents(QString(), QDateTime()).has_value());
    // No valid token and a failed refresh: the user is told, the request still goes.
    b.google.StatutsForces.insert(u"jeton"_qs, 400);
    principale().GoogleExpiration = Horloge::maintenant().addSecs(-1);
    b.messages.vider();
    GCalModule::findEvents(QString(), QDateTime());
    QCOMPARE(b.messages.textes(), QStringList{u"Erreur connexion Google Calendar"_qs});
  }

  void requetesEvenement() {
    Banc b;
    b.connecter();
    GCalEvent e;
    e.id = QStringLiteral("0123456789abcdef0123456789abcdef");
    e.Titre = QStringLiteral("Rdv");
    e.dateheureDebut = Horloge::maintenant().addDays(1);
    e.dateheureFin = e.dateheureDebut.addSecs(3600);
    e.created = e.updated = Horloge::maintenant();
    GCalModule::postEvent(e, QString());
    QCOMPARE(GCalModule::StatutRequete, u"200"_qs);
    QVERIFY(b.google.Evenements.value(kAgenda).contains(e.id));
    QCOMPARE(GCalModule::MiseAJourGoogle, Horloge::maintenant());
    // The same id again: Google's status as text.
    GCalModule::postEvent(e, QString());
    QCOMPARE(GCalModule::StatutRequete, u"409"_qs);
    // An update.
    e.Titre = QStringLiteral("Rdv déplacé");
    GCalModule::postEvent(e, e.id);
    QCOMPARE(GCalModule::StatutRequete, u"200"_qs);
    QCOMPARE(b.google.Evenements.value(kAgenda).value(e.id).value(u"summary"_qs).toString(),
             e.Titre);
    // Read, delete (204), delete again (410), update of a deleted event (404).
    auto lu = GCalModule::getdelEvent(e.id, false);
    QVERIFY(lu.has_value());
    QCOMPARE(lu->Titre, e.Titre);
    QVERIFY(!GCalModule::getdelEvent(e.id, true).has_value());
    QCOMPARE(GCalModule::StatutRequete, u"204"_qs);
    GCalModule::getdelEvent(e.id, true);
    QCOMPARE(GCalModule::StatutRequete, u"410"_qs);
    GCalModule::postEvent(e, e.id);
    QCOMPARE(GCalModule::StatutRequete, u"404"_qs);
    b.google.StatutsForces.insert(u"update"_qs, 500);
    GCalModule::postEvent(e, e.id);
    QCOMPARE(GCalModule::StatutRequete, u"erreur"_qs);
    // A start in the hour daylight time skips: nothing is sent.
    const int avant = int(b.google.Requetes.size());
    GCalEvent saute = e;
    saute.id = QStringLiteral("fedcba9876543210fedcba9876543210");
    saute.dateheureDebut = QDateTime(QDate(2026, 3, 29), QTime(2, 30));
    GCalModule::postEvent(saute, QString());
    QCOMPARE(GCalModule::StatutRequete, u"erreur date"_qs);
    GCalModule::postEvent(saute, saute.id);
    QCOMPARE(GCalModule::StatutRequete, u"erreur date"_qs);
    QCOMPARE(b.google.Requetes.size(), avant);
    // No server.
    reglages().AdresseApi = QStringLiteral("http://127.0.0.1:1");
    GCalModule::postEvent(e, QString());
    QCOMPARE(GCalModule::StatutRequete, u"erreur réponse vide"_qs);
    GCalModule::getdelEvent(e.id, true);
    QCOMPARE(GCalModule::StatutRequete, QString());
  }

  void lireParametres() {
    Banc b;
    b.connecter();
    Parametres::FixerValeur(u"UseGoogleAccount"_qs, u"1"_qs);
    const QString jeton = principale().GoogleJetonAcces;
    LireParamGoogle(QString());
    QCOMPARE(principale().GoogleJetonAcces, jeton);
    QCOMPARE(principale().AgendaId, kAgenda);
    LireParamGoogle(u"MonService=Ventes\r\nAgendaId=autre@group\r\nUseGoogleAccount=0\r\n"_qs);
    QVERIFY(principale().GoogleJetonAcces.isEmpty());
    QCOMPARE(principale().AgendaId, u"autre@group"_qs);
    QVERIFY(!Parametres::Coche(u"UseGoogleAccount"_qs));
    QCOMPARE(principale().GoogleExpiration, ExpirationVide());
    LireParamGoogle(
        u"UseGoogleAccount=1\r\nGTokenAccess=a;;;r;;;2026-03-16 12:00:00;;;Bearer;;;"_qs);
    QVERIFY(Parametres::Coche(u"UseGoogleAccount"_qs));
    QCOMPARE(principale().GoogleJetonAcces, u"a"_qs);
    QCOMPARE(principale().GoogleExpiration, QDateTime(QDate(2026, 3, 16), QTime(12, 0)));
  }

  void suppressionCopies_data() { Support::moteurs_data(); }
  void suppressionCopies() {
    Banc b;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    GCalModule::SupprimerCopiesGoogle(u"5"_qs);  // no link table: nothing, not a request
    QVERIFY(b.google.Requetes.isEmpty());
    QVERIFY(Schema::creerSyncGCal(base.connexion()));
    b.connecter();
    Parametres::FixerValeur(u"UseGoogleAccount"_qs, u"1"_qs);
    const QString autre = QStringLiteral("agenda-de-julie@group.calendar.google.com");
    b.google.Agendas << Support::FauxGoogle::Agenda{autre, u"Julie"_qs, u"owner"_qs};
    const QString mien =
        b.google.ajouter(kAgenda, evenementGoogle(u"A"_qs, 2)).value(u"id"_qs).toString();
    const QString sien =
        b.google.ajouter(autre, evenementGoogle(u"A"_qs, 2)).value(u"id"_qs).toString();
    const QDateTime avant = Horloge::maintenant().addDays(-2);
    auto lien = [&](const QString &agenda, const QString &id, const QString &num) {
      QVERIFY(Sql::inserer(u"SyncGCal"_qs, {{u"AgendaId"_qs, agenda},
                                            {u"EventId"_qs, id},
                                            {u"NumEvt"_qs, num},
                                            {u"DtMaj"_qs, avant}}) >= 0);
    };
    lien(kAgenda, mien, u"5"_qs);
    lien(autre, sien, u"5"_qs);
    lien(kAgenda, u"x6"_qs, u"6"_qs);
    GCalModule::SupprimerCopiesGoogle(u"5"_qs);
    // Mine is gone on Google and its link with it; Julie's waits for her run.
    QCOMPARE(b.google.Evenements.value(kAgenda).value(mien).value(u"status"_qs).toString(),
             u"cancelled"_qs);
    QCOMPARE(b.google.Evenements.value(autre).value(sien).value(u"status"_qs).toString(),
             u"confirmed"_qs);
    QCOMPARE(b.google.requetes("DELETE").size(), 1);
    auto lignes = Sql::lignes(
        u"SELECT AgendaId, EventId, NumEvt, DtMaj, Deleted FROM SyncGCal "
        "ORDER BY NumEvt, EventId"_qs);
    QCOMPARE(lignes.size(), 2);
    QCOMPARE(lignes.at(0).value(u"EventId"_qs).toString(), sien);
    QVERIFY(lignes.at(0).value(u"Deleted"_qs).toBool());
    QCOMPARE(Sql::lireDateHeure(lignes.at(0).value(u"DtMaj"_qs)), Horloge::maintenant());
    QVERIFY(!lignes.at(1).value(u"Deleted"_qs).toBool());  // another event untouched
    // A deletion that fails marks the live links.
    b.google.StatutsForces.insert(u"delete"_qs, 500);
    GCalModule::SupprimerCopiesGoogle(u"6"_qs);
    QVERIFY(Sql::valeur(u"SELECT Deleted FROM SyncGCal WHERE NumEvt = ?"_qs, {u"6"_qs}).toBool());
    QCOMPARE(principale().AgendaId, kAgenda);
    // Bound to the event operations' declaration, as the shell does.
    GCalModule::SupprEvtGoogle.Lier(
        [](qint64 n) { GCalModule::SupprimerCopiesGoogle(QString::number(n)); });
    lien(kAgenda, u"x7"_qs, u"7"_qs);
    GCalModule::SupprEvtGoogle(7);
    QVERIFY(Sql::valeur(u"SELECT Deleted FROM SyncGCal WHERE NumEvt = ?"_qs, {u"7"_qs}).toBool());
    GCalModule::SupprEvtGoogle.Delier();
  }
};

QTEST_MAIN(TstGoogleServices)
#include "tst_googleservices.moc"
