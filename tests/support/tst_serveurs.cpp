// The private SMTP, POP3, FTP and HTTP servers, driven by real clients (libcurl, Qt
// network) through the helpers of tests/support/serveurs.h.
#include <curl/curl.h>

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "support/serveurs.h"

using namespace Support;

namespace {

// libcurl may hand over the body in several pieces, so each call appends. The return value must
// equal the bytes offered, taille * nombre: any smaller count makes libcurl stop the transfer with
// a write error.
size_t recevoir(char *donnees, size_t taille, size_t nombre, void *cible) {
  static_cast<QByteArray *>(cible)->append(donnees, qsizetype(taille * nombre));
  return taille * nombre;
}

// What an upload still has to send: the bytes before `position` have already gone to libcurl.
// Nothing rewinds `position`, so one Envoi feeds one transfer.
struct Envoi {
  QByteArray donnees;
  qsizetype position = 0;
};

// Fills libcurl's buffer with as much as fits or remains. With 300 bytes to send and room for 256,
// the calls return 256, then 44, then 0, which libcurl takes as the end of the data.
size_t envoyer(char *tampon, size_t taille, size_t nombre, void *source) {
  auto *envoi = static_cast<Envoi *>(source);
  const qsizetype n = qMin(qsizetype(taille * nombre), envoi->donnees.size() - envoi->position);
  memcpy(tampon, envoi->donnees.constData() + envoi->position, size_t(n));
  envoi->position += n;
  return size_t(n);
}

// One libcurl transfer against a local server; never through a proxy.
class Transfert {
 public:
  // libcurl copies the URL string, so the temporary may go at once. It keeps only the address of
  // m_recu, though, as it does later for m_envoi, so the object must stay in place as long as its
  // handle lives.
  explicit Transfert(const QString &url) : m_curl(curl_easy_init()) {
    curl_easy_setopt(m_curl, CURLOPT_URL, url.toUtf8().constData());
    curl_easy_setopt(m_curl, CURLOPT_NOPROXY, "*");
    // A bound on the whole transfer, in seconds: a server that stops answering fails the test
    // instead of hanging it.
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, recevoir);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &m_recu);
  }
  // The handle goes first, since libcurl uses the recipient list without copying it. Closing the
  // handle also closes its connection, with a QUIT on POP3, which pop3() relies on to have its
  // deletion carried out.
  ~Transfert() {
    curl_easy_cleanup(m_curl);
    curl_slist_free_all(m_liste);
  }
  // Optional: without this call libcurl has no account to offer, which is how smtp() sends its
  // first message without AUTH.
  Transfert &identifiants(const QString &utilisateur, const QString &motDePasse) {
    m_utilisateur = utilisateur.toUtf8();
    m_motDePasse = motDePasse.toUtf8();
    curl_easy_setopt(m_curl, CURLOPT_USERNAME, m_utilisateur.constData());
    curl_easy_setopt(m_curl, CURLOPT_PASSWORD, m_motDePasse.constData());
    return *this;
  }
  // Only prepares the upload: libcurl reads the data during executer(), so m_envoi keeps its own
  // QByteArray rather than a reference to the caller's, often a temporary.
  Transfert &televerser(const QByteArray &donnees) {
    m_envoi.donnees = donnees;
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, envoyer);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, &m_envoi);
    // curl_easy_setopt is variadic and converts nothing, so the size must be passed as exactly a
    // curl_off_t. The long casts on other options have the same reason.
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(donnees.size()));
    return *this;
  }
  // The addresses come with their angle brackets. Recipients are added to m_liste, so a second
  // call would extend the list, not replace it.
  Transfert &courriel(const QString &expediteur, const QStringList &destinataires) {
    m_expediteur = expediteur.toUtf8();
    curl_easy_setopt(m_curl, CURLOPT_MAIL_FROM, m_expediteur.constData());
    // curl_slist_append copies the text, so the temporary UTF-8 buffer may go, and returns the
    // head of the list, which starts out null.
    for (const QString &d : destinataires)
      m_liste = curl_slist_append(m_liste, d.toUtf8().constData());
    curl_easy_setopt(m_curl, CURLOPT_MAIL_RCPT, m_liste);
    return *this;
  }
  // For options that a single test needs; the object keeps ownership of the handle.
  CURL *poignee() const { return m_curl; }
  // Blocks until the transfer ends. The same object may run again, as ftp() does, but m_recu is
  // not emptied in between.
  CURLcode executer() { return curl_easy_perform(m_curl); }
  const QByteArray &recu() const { return m_recu; }

 private:
  CURL *m_curl;
  curl_slist *m_liste = nullptr;
  QByteArray m_recu, m_utilisateur, m_motDePasse, m_expediteur;
  Envoi m_envoi;
};

// `corps` brings its own CRLF line ends, the last one included, so that the message finishes on a
// whole line and can be compared byte for byte after its journey.
QByteArray courrielDeTest(const QByteArray &sujet, const QByteArray &corps) {
  return "From: Agence <agence@exemple.test>\r\nTo: Candidat <candidat@exemple.test>\r\n"
         "Subject: " +
         sujet + "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + corps;
}

// The default value, with a status of 0, stands for no answer at all.
struct ReponseQt {
  int statut = 0;
  QByteArray type, corps;
};

// Takes ownership of `reponse` and deletes it on return, after the result has been copied out. A
// reply already finished is not waited for, since its signal would not come again. After 20
// seconds without an end the result is empty, and its status 0 fails the caller's comparison.
ReponseQt attendre(QNetworkReply *reponse) {
  std::unique_ptr<QNetworkReply> garde(reponse);
  QSignalSpy fini(reponse, &QNetworkReply::finished);
  if (!reponse->isFinished() && !fini.wait(20000)) return {};
  return {reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
          reponse->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reponse->readAll()};
}

}  // namespace

class TestServeurs : public QObject {
  Q_OBJECT
 private slots:
  // libcurl's global state is set up once before the first handle exists and released after the
  // last test.
  void initTestCase() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  void cleanupTestCase() { curl_global_cleanup(); }
  void smtp();
  void pop3();
  void ftp();
  void web();
  void serveurAbsent();
};

// Makes five deliveries, of which three must be accepted, then compares what the helper reports
// with what was sent, in sending order. `voisin` gets no mail and must report none, which shows
// that one helper does not see another's messages.
void TestServeurs::smtp() {
  ServeurSmtp serveur;
  QVERIFY2(serveur.disponible(), serveur.erreur());
  ServeurSmtp voisin;
  QVERIFY2(voisin.disponible(), voisin.erreur());

  // Without AUTH, to two addresses of the domain; a line starting with a dot survives.
  const QByteArray premier =
      courrielDeTest("Entretien", "Bonjour,\r\n.point en tête\r\n\r\nÀ bientôt\r\n");
  Transfert sansCompte(serveur.url());
  sansCompte
      .courriel(QStringLiteral("<agence@exemple.test>"),
                {QLatin1Char('<') + serveur.adresse("alice") + QLatin1Char('>'),
                 QLatin1Char('<') + serveur.adresse("bob") + QLatin1Char('>')})
      .televerser(premier);
  QCOMPARE(sansCompte.executer(), CURLE_OK);

  // With the helper's account, to an outside domain: found through the account.
  const QString dehors = QStringLiteral("quelquun@ailleurs-%1").arg(serveur.domaine());
  Transfert avecCompte(serveur.url());
  avecCompte.identifiants(serveur.compte(), serveur.motDePasse())
      .courriel(QStringLiteral("<agence@exemple.test>"),
                {QLatin1Char('<') + dehors + QLatin1Char('>')})
      .televerser(courrielDeTest("Relance", "Second message\r\n"));
  QCOMPARE(avecCompte.executer(), CURLE_OK);

  // With the account and to the domain: in both boxes, read once.
  Transfert lesDeux(serveur.url());
  lesDeux.identifiants(serveur.compte(), serveur.motDePasse())
      .courriel(QStringLiteral("<agence@exemple.test>"),
                {QLatin1Char('<') + serveur.adresse("carole") + QLatin1Char('>')})
      .televerser(courrielDeTest("Troisième", "Trois\r\n"));
  QCOMPARE(lesDeux.executer(), CURLE_OK);

  // A wrong password and a refused recipient are errors for the client, and store nothing.
  Transfert mauvaisMotDePasse(serveur.url());
  mauvaisMotDePasse.identifiants(serveur.compte(), QStringLiteral("faux"))
      .courriel(QStringLiteral("<agence@exemple.test>"),
                {QLatin1Char('<') + serveur.adresse("alice") + QLatin1Char('>')})
      .televerser(courrielDeTest("Refusé", "x\r\n"));
  QCOMPARE(mauvaisMotDePasse.executer(), CURLE_LOGIN_DENIED);
  Transfert refuse(serveur.url());
  refuse
      .courriel(QStringLiteral("<agence@exemple.test>"),
                {QLatin1Char('<') + serveur.adresseRefusee() + QLatin1Char('>')})
      .televerser(courrielDeTest("Refusé", "x\r\n"));
  // Only a failure is required here, without a particular libcurl code.
  QVERIFY(refuse.executer() != CURLE_OK);

  const QList<MessageRecu> recus = serveur.messagesRecus();
  // Five sends less the two refused. The third message matches both by account and by domain, and
  // would make this 4 if it were reported twice.
  QCOMPARE(recus.size(), 3);
  QCOMPARE(recus[0].expediteur, QStringLiteral("agence@exemple.test"));
  QCOMPARE(recus[0].destinataires, QStringList({serveur.adresse("alice"), serveur.adresse("bob")}));
  QVERIFY(recus[0].compte.isEmpty());
  // The line starting with a dot is doubled by the SMTP client and restored by the server; a
  // mistake on either side would show in this exact comparison.
  QCOMPARE(recus[0].donnees, premier);
  QCOMPARE(recus[1].destinataires, QStringList({dehors}));
  QCOMPARE(recus[1].compte, serveur.compte());
  QVERIFY(recus[1].donnees.contains("Subject: Relance"));
  QCOMPARE(recus[2].destinataires, QStringList({serveur.adresse("carole")}));
  QCOMPARE(recus[2].compte, serveur.compte());
  QVERIFY(voisin.messagesRecus().isEmpty());
}

// Lists, reads, then deletes through real POP3 sessions, checking the mailbox from the helper's
// side as well. `voisine` holds one message of its own, to show that the two boxes stay apart.
void TestServeurs::pop3() {
  BoitePop3 boite;
  QVERIFY2(boite.disponible(), boite.erreur());
  BoitePop3 voisine;
  QVERIFY2(voisine.disponible(), voisine.erreur());
  const QList<QByteArray> messages = {courrielDeTest("Un", "Premier\r\n"),
                                      courrielDeTest("Deux", "Second\r\n.ligne pointée\r\n"),
                                      courrielDeTest("Trois", "Troisième\r\n")};
  for (const QByteArray &m : messages) QVERIFY2(boite.deposer(m), boite.erreur());
  QVERIFY(voisine.deposer(courrielDeTest("Ailleurs", "Pas pour toi\r\n")));

  // With no message number after the slash, libcurl asks for the list of messages instead of
  // fetching one.
  Transfert liste(boite.url() + QLatin1Char('/'));
  liste.identifiants(boite.utilisateur(), boite.motDePasse());
  QCOMPARE(liste.executer(), CURLE_OK);
  // Trimming first removes the last line end, which would otherwise give an empty fourth entry.
  // The inner lines keep their CR, hence the second trimming below.
  const QList<QByteArray> lignes = liste.recu().trimmed().split('\n');
  QCOMPARE(lignes.size(), 3);
  // A list line is the message number and its size. The size counts bytes of the message as
  // deposited: "é" counts for two, and the dot doubled in transit is not included.
  QCOMPARE(lignes[1].trimmed(), "2 " + QByteArray::number(messages[1].size()));

  // Messages keep the order they were put in.
  for (int i = 0; i < messages.size(); ++i) {
    // POP3 numbers messages from 1, while the list counts from 0.
    Transfert retr(boite.url() + QLatin1Char('/') + QString::number(i + 1));
    retr.identifiants(boite.utilisateur(), boite.motDePasse());
    QCOMPARE(retr.executer(), CURLE_OK);
    QCOMPARE(retr.recu(), messages[i]);
  }

  {
    // The block sets the moment when `dele` is destroyed, which ends its session. The box is
    // checked once inside, while the session is open, and once after it.
    Transfert dele(boite.url() + QStringLiteral("/1"));
    dele.identifiants(boite.utilisateur(), boite.motDePasse());
    curl_easy_setopt(dele.poignee(), CURLOPT_CUSTOMREQUEST, "DELE");
    // The answer to DELE is a single status line; without this option libcurl would go on to wait
    // for a message body.
    curl_easy_setopt(dele.poignee(), CURLOPT_NOBODY, 1L);
    QCOMPARE(dele.executer(), CURLE_OK);
    QCOMPARE(boite.messagesRestants().size(), 3);  // deleted at QUIT only
  }
  QCOMPARE(boite.messagesRestants(), messages.mid(1));

  Transfert mauvais(boite.url() + QLatin1Char('/'));
  mauvais.identifiants(boite.utilisateur(), QStringLiteral("faux"));
  QCOMPARE(mauvais.executer(), CURLE_LOGIN_DENIED);
  Transfert autreBoite(voisine.url() + QLatin1Char('/'));
  autreBoite.identifiants(voisine.utilisateur(), voisine.motDePasse());
  QCOMPARE(autreBoite.executer(), CURLE_OK);
  QCOMPARE(autreBoite.recu().trimmed().split('\n').size(), 1);
}

// Covers upload, listing, download, a refused login, TLS and the separation of two accounts, each
// with its own transfer. The later steps read entree/cv.txt, so it must be deposited before them.
void TestServeurs::ftp() {
  CompteFtp compte;
  QVERIFY2(compte.disponible(), compte.erreur());
  CompteFtp voisin;
  QVERIFY2(voisin.disponible(), voisin.erreur());

  QByteArray pdf("%PDF-1.4\n");
  // After the 9 bytes of the header come all 256 byte values, NUL, CR and LF among them: a
  // transfer in text mode or a string cut at NUL would change the content.
  for (int i = 0; i < 256; ++i) pdf.append(char(i));
  Transfert envoi(compte.url(QStringLiteral("rapports/mars 2026.pdf")));
  envoi.identifiants(compte.utilisateur(), compte.motDePasse()).televerser(pdf);
  // The folder "rapports" does not exist yet; without this option libcurl would fail to enter it.
  curl_easy_setopt(envoi.poignee(), CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR));
  QCOMPARE(envoi.executer(), CURLE_OK);
  QCOMPARE(compte.fichiers(), QStringList({QStringLiteral("rapports/mars 2026.pdf")}));
  QCOMPARE(compte.contenu(QStringLiteral("rapports/mars 2026.pdf")), pdf);

  QVERIFY2(compte.deposer(QStringLiteral("entree/cv.txt"), "Jean Dupont\r\n"), compte.erreur());
  // The final slash makes libcurl list the folder rather than fetch a file.
  Transfert dossier(compte.url(QStringLiteral("entree/")));
  dossier.identifiants(compte.utilisateur(), compte.motDePasse());
  // Asks for bare names; the default listing has a server-formatted line for each file and could
  // not be compared with "cv.txt".
  curl_easy_setopt(dossier.poignee(), CURLOPT_DIRLISTONLY, 1L);
  QCOMPARE(dossier.executer(), CURLE_OK);
  QCOMPARE(dossier.recu().trimmed(), QByteArray("cv.txt"));
  Transfert lecture(compte.url(QStringLiteral("entree/cv.txt")));
  lecture.identifiants(compte.utilisateur(), compte.motDePasse());
  QCOMPARE(lecture.executer(), CURLE_OK);
  QCOMPARE(lecture.recu(), QByteArray("Jean Dupont\r\n"));

  Transfert mauvais(compte.url());
  mauvais.identifiants(compte.utilisateur(), QStringLiteral("faux"));
  QCOMPARE(mauvais.executer(), CURLE_LOGIN_DENIED);
  // AUTH TLS on the server's port, with its own certificate; none on the other listener.
  Transfert chiffre(compte.url(QStringLiteral("entree/cv.txt")));
  chiffre.identifiants(compte.utilisateur(), compte.motDePasse());
  // Requires TLS on both the control and data connections: if the server cannot provide it, the
  // transfer fails rather than going on in clear.
  curl_easy_setopt(chiffre.poignee(), CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
  const QByteArray autorite = QFile::encodeName(compte.certificat());
  // Names the helper's certificate as the authority, so libcurl's verification stays on and still
  // accepts this server.
  curl_easy_setopt(chiffre.poignee(), CURLOPT_CAINFO, autorite.constData());
  QCOMPARE(chiffre.executer(), CURLE_OK);
  QCOMPARE(chiffre.recu(), QByteArray("Jean Dupont\r\n"));
  QVERIFY(compte.portSansTls() > 0 && compte.portSansTls() != compte.port());
  // The colon and slash around the port keep the replacement from touching the same digits
  // elsewhere: ":2121/" becomes ":2122/".
  Transfert clair(QString(compte.url(QStringLiteral("entree/cv.txt")))
                      .replace(QStringLiteral(":%1/").arg(compte.port()),
                               QStringLiteral(":%1/").arg(compte.portSansTls())));
  clair.identifiants(compte.utilisateur(), compte.motDePasse());
  QCOMPARE(clair.executer(), CURLE_OK);
  // The same transfer has just succeeded in clear, so the failure that follows comes from the
  // demand for TLS alone.
  curl_easy_setopt(clair.poignee(), CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
  QCOMPARE(clair.executer(), CURLE_USE_SSL_FAILED);
  // Each account is shut in its own home folder.
  Transfert sortie(
      voisin.url(QStringLiteral("../") + compte.utilisateur() + QStringLiteral("/entree/cv.txt")));
  sortie.identifiants(voisin.utilisateur(), voisin.motDePasse());
  // libcurl would otherwise resolve the "../" itself, and the server would never be asked to leave
  // the home folder.
  curl_easy_setopt(sortie.poignee(), CURLOPT_PATH_AS_IS, 1L);
  QVERIFY(sortie.executer() != CURLE_OK);
  QVERIFY(voisin.fichiers().isEmpty());
}

// Registers the answers first, then sends six requests to `web` and one to `voisin`, and finally
// checks the log of each. The indexes used on the log depend on the order of the requests.
void TestServeurs::web() {
  ServeurWeb web;
  QVERIFY2(web.disponible(), web.erreur());
  ServeurWeb voisin;
  QVERIFY2(voisin.disponible(), voisin.erreur());
  const QByteArray page = "<html><body><h1>Société Dupont</h1></body></html>";
  QVERIFY(web.repondrePage(QStringLiteral("/societe.html"), page));
  QVERIFY(web.repondreJson(QStringLiteral("/token"), R"({"access_token":"a1","expires_in":3600})",
                           200, "POST"));
  // Answers in turn, the last one repeating: an expired token, then events.
  QVERIFY(web.repondreJson(QStringLiteral("/calendar/v3/*"), R"({"error":"expired"})", 401));
  QVERIFY(web.repondreJson(QStringLiteral("/calendar/v3/*"), R"({"items":[]})"));

  QNetworkAccessManager reseau;
  // Keeps the application's or system's proxy settings from coming between the test and the local
  // servers.
  reseau.setProxy(QNetworkProxy::NoProxy);
  const ReponseQt lue =
      attendre(reseau.get(QNetworkRequest(QUrl(web.url(QStringLiteral("/societe.html?x=1"))))));
  QCOMPARE(lue.statut, 200);
  QCOMPARE(lue.type, QByteArray("text/html; charset=utf-8"));
  QCOMPARE(lue.corps, page);

  QNetworkRequest demande(QUrl(web.url(QStringLiteral("/token"))));
  demande.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
  demande.setRawHeader("X-Essai", "oui");
  // The escaped bytes must reach the log as sent, not decoded.
  const QByteArray formulaire = "grant_type=refresh_token&refresh_token=r%C3%A9";
  const ReponseQt jeton = attendre(reseau.post(demande, formulaire));
  QCOMPARE(jeton.statut, 200);
  QCOMPARE(jeton.corps, QByteArray(R"({"access_token":"a1","expires_in":3600})"));
  // "/token" was registered for POST only, so a GET on the same path finds nothing.
  QCOMPARE(attendre(reseau.get(QNetworkRequest(QUrl(web.url(QStringLiteral("/token")))))).statut,
           404);

  const QString agenda =
      web.url(QStringLiteral("/calendar/v3/calendars/primary/events?maxResults=10"));
  // Three identical requests walk through the two registered answers: 401, then the events, then
  // the events again.
  QCOMPARE(attendre(reseau.get(QNetworkRequest(QUrl(agenda)))).statut, 401);
  QCOMPARE(attendre(reseau.get(QNetworkRequest(QUrl(agenda)))).corps,
           QByteArray(R"({"items":[]})"));
  QCOMPARE(attendre(reseau.get(QNetworkRequest(QUrl(agenda)))).statut, 200);
  QCOMPARE(attendre(reseau.get(QNetworkRequest(QUrl(voisin.url(QStringLiteral("/societe.html"))))))
               .statut,
           404);

  const QList<RequeteRecue> requetes = web.requetes();
  // One page, two requests to "/token" and three to the calendar. The one answered 404 is logged
  // too, so the first calendar request is at index 3.
  QCOMPARE(requetes.size(), 6);
  QCOMPARE(requetes[0].methode, QByteArray("GET"));
  QCOMPARE(requetes[0].chemin, QStringLiteral("/societe.html?x=1"));
  QCOMPARE(requetes[1].methode, QByteArray("POST"));
  QCOMPARE(requetes[1].chemin, QStringLiteral("/token"));
  QCOMPARE(requetes[1].entete("content-type"), QByteArray("application/x-www-form-urlencoded"));
  // Sent as "X-Essai" and asked for in capitals: header names are looked up without regard to
  // case.
  QCOMPARE(requetes[1].entete("X-ESSAI"), QByteArray("oui"));
  QCOMPARE(requetes[1].corps, formulaire);
  QCOMPARE(requetes[3].chemin,
           QStringLiteral("/calendar/v3/calendars/primary/events?maxResults=10"));
  // Its only request had no registered answer, and is logged nonetheless.
  QCOMPARE(voisin.requetes().size(), 1);
}

// Without the environment that ./test sets, every helper reports the server missing, so
// that tests fail rather than pass on nothing.
void TestServeurs::serveurAbsent() {
  // Clearing these variables affects the whole process, so their values are saved first and put
  // back at the end for whatever runs next.
  const QByteArray gardes[] = {"TAMSROW_TEST_SMTP_PORT", "TAMSROW_TEST_POP3_PORT",
                               "TAMSROW_TEST_FTP_PORT", "TAMSROW_TEST_HTTP_PORT"};
  QList<QByteArray> valeurs;
  for (const QByteArray &nom : gardes) {
    valeurs.append(qgetenv(nom.constData()));
    qunsetenv(nom.constData());
  }
  // A failed QVERIFY returns from the function at once; the guard restores the variables on that
  // path too. A variable that was unset or empty is left unset.
  const auto restaurer = qScopeGuard([&] {
    for (int i = 0; i < valeurs.size(); ++i)
      if (!valeurs[i].isEmpty()) qputenv(gardes[i].constData(), valeurs[i]);
  });
  ServeurSmtp smtp;
  BoitePop3 pop3;
  CompteFtp ftp;
  ServeurWeb web;
  QVERIFY(!smtp.disponible() && !pop3.disponible() && !ftp.disponible() && !web.disponible());
  QVERIFY(QByteArray(smtp.erreur()).contains("./test"));
  QVERIFY(QByteArray(web.erreur()).contains("TAMSROW_TEST_HTTP"));
  // Calls on a missing server must report failure through their result, so a test that checks only
  // the deposit fails as well.
  QVERIFY(!pop3.deposer("x") && !ftp.deposer(QStringLiteral("a"), "x") &&
          !web.repondrePage(QStringLiteral("/"), "x"));
}

// Provides a main with a QCoreApplication, whose event loop attendre() and the network manager
// need, but no display.
QTEST_GUILESS_MAIN(TestServeurs)
#include "tst_serveurs.moc"
