// Mail sending: the entry's checks, the SMTP path against the private server (what it
// received, read back with a MIME parser), the local mail folder's outbox and the
// desktop mail client's arguments through a recording program.
// clang-format off
#include <gmime/gmime.h>
// clang-format on

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QWidget>
#include <QtTest>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "mail/adresses.h"
#include "mail/envoismtp.h"
#include "mail/mimemail.h"
#include "mail/modemails.h"
#include "mailfolder/dossieroutlook.h"
#include "support/environnement.h"
#include "support/serveurs.h"

using namespace ModEmails;

namespace {

// A parsed message, released with the object.
class Recu {
 public:
  // The message is built once and kept for all the readers. The parser and the stream can be
  // released straight away, as GMime objects are reference counted and the message keeps what it
  // still needs. When the data cannot be parsed, m_message stays null, and valide() is the
  // accessor that may be called then.
  explicit Recu(const QByteArray &donnees) : m_donnees(donnees) {
    GMimeStream *flux =
        g_mime_stream_mem_new_with_buffer(m_donnees.constData(), size_t(m_donnees.size()));
    GMimeParser *p = g_mime_parser_new_with_stream(flux);
    m_message = g_mime_parser_construct_message(p, nullptr);
    g_object_unref(p);
    g_object_unref(flux);
  }
  ~Recu() {
    if (m_message) g_object_unref(m_message);
  }
  bool valide() const { return m_message != nullptr; }
  // GMime returns the subject with its encoded words already decoded, so tests compare it with
  // plain accented text.
  QString sujet() const { return QString::fromUtf8(g_mime_message_get_subject(m_message)); }
  // An absent header gives an empty string, so tests can check for absence and for a value through
  // the same call.
  QString entete(const char *nom) const {
    const char *v = g_mime_object_get_header(GMIME_OBJECT(m_message), nom);
    return v ? QString::fromUtf8(v) : QString();
  }
  // Each address is written as "Name <address>", or bare when there is no name, so that a whole
  // header compares with one list of strings. A missing header may give no list, which is why the
  // loop tests the pointer. An entry that is not a mailbox, such as a group, has an empty address.
  QStringList adresses(GMimeAddressType type) const {
    QStringList l;
    InternetAddressList *liste = g_mime_message_get_addresses(m_message, type);
    for (int i = 0; liste && i < internet_address_list_length(liste); ++i) {
      InternetAddress *a = internet_address_list_get_address(liste, i);
      const char *nom = internet_address_get_name(a);
      const QString adresse =
          INTERNET_ADDRESS_IS_MAILBOX(a)
              ? QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)))
              : QString();
      l << (nom && *nom ? QString::fromUtf8(nom) + QStringLiteral(" <") + adresse + QLatin1Char('>')
                        : adresse);
    }
    return l;
  }
  // One leaf of the message as the recipient would see it. The contents are the bytes after the
  // transfer encoding is undone, so they compare directly with the file or text that was sent.
  struct Partie {
    QString type, nom, cid, disposition, charset;
    QByteArray contenu;
  };
  // The leaf parts, in order, and the content types of the multiparts.
  QList<Partie> parties() const {
    QList<Partie> l;
    collecter(g_mime_message_get_mime_part(m_message), &l);
    return l;
  }
  // The outermost type tells how the mail was assembled: related for HTML with embedded images,
  // mixed with attachments. GMime allocates this string for the caller, hence the g_free.
  QString typeRacine() const {
    GMimeContentType *t = g_mime_object_get_content_type(g_mime_message_get_mime_part(m_message));
    char *s = g_mime_content_type_get_mime_type(t);
    const QString r = QString::fromUtf8(s);
    g_free(s);
    return r;
  }

 private:
  // Walks the tree depth first. A multipart adds nothing itself and hands its children on in
  // order, so the body comes before the images or files attached after it, and tests can rely on
  // positions in the list.
  static void collecter(GMimeObject *o, QList<Partie> *l) {
    if (GMIME_IS_MULTIPART(o)) {
      for (int i = 0; i < g_mime_multipart_get_count(GMIME_MULTIPART(o)); ++i)
        collecter(g_mime_multipart_get_part(GMIME_MULTIPART(o), i), l);
      return;
    }
    // Any other object, such as an embedded message, is left out of the list.
    if (!GMIME_IS_PART(o)) return;
    Partie p;
    char *type = g_mime_content_type_get_mime_type(g_mime_object_get_content_type(o));
    p.type = QString::fromUtf8(type);
    g_free(type);
    const char *nom = g_mime_part_get_filename(GMIME_PART(o));
    p.nom = QString::fromUtf8(nom ? nom : "");
    const char *cid = g_mime_object_get_content_id(o);
    p.cid = QString::fromUtf8(cid ? cid : "");
    const char *disp = g_mime_object_get_disposition(o);
    p.disposition = QString::fromUtf8(disp ? disp : "");
    const char *cs = g_mime_object_get_content_type_parameter(o, "charset");
    // Charset names are case-insensitive, so they are brought to lower case and tests can compare
    // with "utf-8".
    p.charset = QString::fromUtf8(cs ? cs : "").toLower();
    GMimeStream *sortie = g_mime_stream_mem_new();
    // Writing the content wrapper to a stream decodes base64 or quoted-printable on the way.
    // Reading the part's raw stream would give the encoded text.
    g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(GMIME_PART(o)), sortie);
    GByteArray *octets = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(sortie));
    // The byte array belongs to the memory stream, so its bytes are copied before the stream is
    // released on the next line.
    p.contenu = QByteArray(reinterpret_cast<const char *>(octets->data), qsizetype(octets->len));
    g_object_unref(sortie);
    l->append(p);
  }
  QByteArray m_donnees;
  GMimeMessage *m_message = nullptr;
};

// Creates the missing folders on the way and returns the path, so that a call can stand directly
// where a test needs a file name. If the file cannot be opened the result is empty. The data
// reaches the disk when f is destroyed on return.
QString ecrire(const QString &chemin, const QByteArray &contenu) {
  QDir().mkpath(QFileInfo(chemin).path());
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(contenu);
  return chemin;
}

// A port nothing listens on.
int portFerme() {
  QTcpServer s;
  // Without a port number the system picks a free one. The server object is destroyed on return,
  // which closes that port again, so a connection to it is refused at once and the test need not
  // wait for a timeout.
  s.listen(QHostAddress::LocalHost);
  return s.serverPort();
}

// Kept as decoded bytes because the same image is used in three ways: written to a file, encoded
// again into a data: address, and compared with the parts that arrive.
const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGD4DwABBAEAwS2OUAAAAABJRU5ErkJggg"
    "==");

}  // namespace

// Every test sends through EnvoyerMail or EnvoyerMailTest, or calls a helper of that path
// directly. The TypeEnvoi parameter chooses the route: 0 or empty for the local folder, 1 for the
// desktop client, 2 for SMTP. The result is then read where that route leaves it: the outbox
// files, the recorded program arguments or the messages held by the test server. Status texts
// arrive in m_infos and m_statuts through the links set in init().
class TstEnvoiMail : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Support::Environnement> m_env;
  // m_infos receives what the code sends through afficherInfo, such as the start and end of a
  // sending; m_statuts receives the infoSysteme texts, such as "Email incorrect". They are kept
  // apart because the tests expect each text on a particular one.
  QStringList m_infos, m_statuts;

  // Points the settings at the test server, in clear. The account and password are stored even
  // without authentication, so that a test can show that the CDOAuth setting, and not the presence
  // of an account, decides whether to log in. Tests that need another port or TLS overwrite single
  // values afterwards.
  void reglerSmtp(const Support::ServeurSmtp &s, bool authentification) {
    Parametres::FixerValeur(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
    Parametres::FixerValeur(QStringLiteral("SMTP"), s.hote());
    Parametres::FixerValeur(QStringLiteral("PorSMTP"), QString::number(s.port()));
    Parametres::FixerValeur(QStringLiteral("UseSSL"), QStringLiteral("0"));
    Parametres::FixerValeur(QStringLiteral("CDOAuth"),
                            authentification ? QStringLiteral("1") : QStringLiteral("0"));
    Parametres::FixerValeur(QStringLiteral("CodeUtilisateurOut"), s.compte());
    Parametres::FixerValeur(QStringLiteral("MotDePasseOut"), s.motDePasse());
  }

  // A folder holding a recording `nom` program, put first on PATH; each call writes its
  // arguments, NUL-separated, to a file of its own in <folder>/appels.
  QString programmeEnregistreur(const QString &nom) {
    const QString dossier = m_env->nouveauDossier(QStringLiteral("bin-") + nom);
    const QString appels = dossier + QStringLiteral("/appels");
    QDir().mkpath(appels);
    const QString script = dossier + QLatin1Char('/') + nom;
    // $$ is the process number of the shell, which gives each call its own file. The arguments are
    // written under .tmp and renamed to .args once complete, so a test counting *.args files
    // cannot read one that is half written. The NUL after each argument keeps blanks, quotes and
    // line breaks inside it intact.
    ecrire(script,
           QStringLiteral("#!/bin/sh\nf='%1'/$$\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done "
                          "> \"$f.tmp\" && mv \"$f.tmp\" \"$f.args\"\n")
               .arg(appels)
               .toUtf8());
    // Without the execute right the search along PATH would pass over the script.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The saved PATH is appended, not the current one, so a second recorder in the same test does
    // not pile up entries. It has to stay reachable because the script itself calls mv.
    qputenv("PATH", (dossier + QLatin1Char(':')).toUtf8() + m_chemin);
    return appels;
  }
  static QStringList fichiersAppels(const QString &appels) {
    QStringList l;
    for (const QString &f : QDir(appels).entryList({QStringLiteral("*.args")}))
      l << appels + QLatin1Char('/') + f;
    return l;
  }
  // A launched program may finish after EnvoyerMail has returned, so tests that expect a call wait
  // for this count with QTRY_COMPARE.
  static int nombreAppels(const QString &appels) { return int(fichiersAppels(appels).size()); }
  // The arguments of the only call.
  static QStringList argumentsEnregistres(const QString &appels) {
    const QStringList fichiers = fichiersAppels(appels);
    // With no call or several, the result is a text giving the number of files, so the comparison
    // in the test fails and shows that number at the same time.
    if (fichiers.size() != 1) return {QStringLiteral("appels : %1").arg(fichiers.size())};
    QFile f(fichiers.first());
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList l = QString::fromUtf8(f.readAll()).split(QChar(0));
    // Each argument ends with a NUL, so splitting leaves one empty element too many: "a", NUL,
    // "b", NUL gives a, b and an empty string. Only that one is removed, and an empty last
    // argument that was really passed is kept.
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
  }
  // Read when the test object is built, before any test changes PATH. It is what cleanup()
  // restores.
  QByteArray m_chemin = qgetenv("PATH");

 private slots:
  // GMime must be initialised before the first parser or message is created, and once is enough
  // for the whole run.
  void initTestCase() { g_mime_init(); }

  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_infos.clear();
    m_statuts.clear();
    // Both links capture this object, so cleanup() has to cut them again. They replace the window
    // that would normally show these texts.
    LiensFenetre::liens().afficherInfo = [this](const QString &t) { m_infos << t; };
    LiensFenetre::liens().infoSysteme = [this](const QString &t) { m_statuts << t; };
    // Argument belongs to a global object that survives the test: without this line, "Auto" set by
    // one test would silence the status line in the following ones.
    principale().Argument.clear();
    // No question is bound by default; the test about the sender's address binds its own.
    SaisieAdresse.Lier({});
  }
  // Restores what lives outside the environment object: the links, the question, PATH and the
  // certificate variable. It is done here and not at the end of each test because a failed check
  // returns from the test at once, while cleanup() still runs.
  void cleanup() {
    LiensFenetre::Delier();
    SaisieAdresse.Lier({});
    qputenv("PATH", m_chemin);
    qunsetenv("TAMSROW_CA_BUNDLE");
    m_env.reset();
  }

  // --- the entry ----------------------------------------------------------------------

  void entreeChoisitLeCheminEtVerifie_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expediteur");
    QTest::addColumn<QString>("monEmail");
    QTest::addColumn<QString>("destinataire");
    QTest::addColumn<QString>("chemin");   // "outlook", "client" or "" (nothing handed over)
    QTest::addColumn<QString>("message");  // message box, status box or "" for none

    const QString a = QStringLiteral("dest@exemple.fr");
    // The setting is read as a number, so "1.0" must mean the same as "1".
    QTest::newRow("1.0 : client de messagerie") << "1.0"
                                                << "moi@exemple.fr"
                                                << "" << a << "client"
                                                << "";
    QTest::newRow("vide : dossier local") << ""
                                          << "moi@exemple.fr"
                                          << "" << a << "outlook"
                                          << "";
    // No path: the caller is told why, and so is the status line.
    QTest::newRow("3 : aucun chemin") << "3"
                                      << "moi@exemple.fr"
                                      << "" << a << ""
                                      << "Mode d'envoi des e-mails inconnu : 3";
    // Three characters are too few for an address, so the sender is replaced by the user's own.
    QTest::newRow("expéditeur court remplacé") << "1"
                                               << "moi"
                                               << "perso@exemple.fr" << a << "client"
                                               << "";
    QTest::newRow("expéditeur vide remplacé") << "1"
                                              << ""
                                              << "perso@exemple.fr" << a << "client"
                                              << "";
    // With eight characters this sender is long enough not to be replaced, even though a usable
    // address is configured. It then fails the check for @, and the caller gets the reason.
    QTest::newRow("expéditeur sans @ refusé") << "1"
                                              << "moi-meme"
                                              << "perso@exemple.fr" << a << ""
                                              << "Adresse e-mail de l'expéditeur non valide";
    // A name without an address (a composer opened before the user's address was set): the
    // user's address, not a refusal.
    QTest::newRow("expéditeur sans adresse remplacé") << ""
                                                      << "Paul<>"
                                                      << "perso@exemple.fr" << a << "outlook"
                                                      << "";
    // The recipient check looks for a point, and "dest@localhost" has none. The next row has the
    // same address with "M." in front, whose point is enough to let it through.
    QTest::newRow("destinataire sans point") << "1"
                                             << "moi@exemple.fr"
                                             << ""
                                             << "dest@localhost"
                                             << ""
                                             << "Email incorrect";
    QTest::newRow("un point suffit n'importe où") << "1"
                                                  << "moi@exemple.fr"
                                                  << ""
                                                  << "M. Dupont<dest@localhost>"
                                                  << "client"
                                                  << "";
  }
  void entreeChoisitLeCheminEtVerifie() {
    QFETCH(QString, type);
    QFETCH(QString, expediteur);
    QFETCH(QString, monEmail);
    QFETCH(QString, destinataire);
    QFETCH(QString, chemin);
    QFETCH(QString, message);
    // Takes the place of message boxes for the duration of the test and counts them. A box opened
    // by mistake thus shows as a count other than 0 and does not block the run.
    Systeme::RepondeurEnregistreur boites;
    const QString dossierLocal = m_env->nouveauDossier(QStringLiteral("Messagerie"));
    Parametres::FixerValeur(Outlook::CleReglage(), dossierLocal);
    Parametres::FixerValeur(QStringLiteral("TypeEnvoi"), type);
    Parametres::FixerValeur(QStringLiteral("MonEmail"), monEmail);
    // Direct sending only drops the file in the outbox; otherwise the local-folder rows would also
    // open it in a desktop program.
    principale().EnvoiDirectOutlook = 1;
    // The recorder is installed for every row, including those that should not use the client, so
    // that a launch by the wrong route is counted.
    const QString args = programmeEnregistreur(QStringLiteral("xdg-email"));

    Mail m;
    m.Expediteur = expediteur;
    m.Destinataire = destinataire;
    m.Sujet = QStringLiteral("Sujet");
    m.TexteBrut = QStringLiteral("Bonjour");
    m.HTML = QStringLiteral("Bonjour");
    const Systeme::Avis envoi = EnvoyerMail(m);
    const bool envoye = envoi.ok;
    // A route is expected exactly when the sending should succeed, so one column describes both.
    QCOMPARE(envoye, !chemin.isEmpty());
    QCOMPARE(boites.nombre(), 0);  // the caller shows the message
    if (chemin == QLatin1String("client")) {
      QTRY_COMPARE(nombreAppels(args), 1);
      // The client gets bare addresses: "M. Dupont<dest@localhost>" must arrive without its name.
      QVERIFY(argumentsEnregistres(args).contains(QStringLiteral("dest@localhost")) ||
              argumentsEnregistres(args).contains(QStringLiteral("dest@exemple.fr")));
    } else {
      QCOMPARE(nombreAppels(args), 0);
    }
    const QStringList eml = QDir(Outlook::DossierEnvoi()).entryList({QStringLiteral("*.eml")});
    // The outbox is checked for the other routes too, where it has to stay empty.
    QCOMPARE(eml.size(), chemin == QLatin1String("outlook") ? 1 : 0);
    if (chemin == QLatin1String("outlook")) {
      QFile f(Outlook::DossierEnvoi() + QLatin1Char('/') + eml.first());
      QVERIFY(f.open(QIODevice::ReadOnly));
      Recu r(f.readAll());
      // The same rule as the data rows: a sender of fewer than five characters, or a name with
      // empty brackets, gives way to MonEmail. "Paul<>" has six characters, so it is the brackets
      // and not the length that count there.
      const QString attendu =
          expediteur.size() < 5 || expediteur.endsWith(QLatin1String("<>")) ? monEmail : expediteur;
      QCOMPARE(r.adresses(GMIME_ADDRESS_TYPE_FROM), QStringList{attendu});
    }
    // A wrong recipient is told on the status line alone, and the returned message stays empty so
    // that the caller has nothing more to show.
    if (message == QLatin1String("Email incorrect")) {
      QVERIFY(m_statuts.contains(message));
      QCOMPARE(envoi.message, QString());
    } else {
      QCOMPARE(envoi.message, message);
    }
    // value() returns an empty string when nothing was recorded, so a missing status text fails
    // the comparison and does not read outside the list.
    if (type == QLatin1String("3"))
      QCOMPARE(m_infos.value(m_infos.size() - 1),
               QStringLiteral("L'envoi du message a échoué : ") + message);
    // The interactive copy tells the start and the end on the status line.
    if (message.isEmpty() || message == QLatin1String("Email incorrect")) {
      if (message.isEmpty()) {
        QCOMPARE(m_infos.first(), QStringLiteral("Envoi Email : ") + destinataire);
        // The desktop mail client only shows the mail: handed over, not sent.
        QCOMPARE(m_infos.last(),
                 !envoye                            ? QStringLiteral("L'envoi du message a échoué")
                 : chemin == QLatin1String("client") ? QStringLiteral(
                                                           "Message remis au client de messagerie")
                                                     : QStringLiteral("Envoi message terminé"));
      }
    }
    // The flag has to tell apart a mail handed to the client from one that was really sent, and to
    // stay false after a failure.
    QCOMPARE(DernierEnvoiRemisAuClient(), envoye && chemin == QLatin1String("client"));
  }

  void copieCommandeSansLigneDeStatut() {
    // Marks a copy run by command, where nobody watches the status line. The start and end texts
    // seen in the previous test must not appear.
    principale().Argument = QStringLiteral("Auto");
    // Mode 3 has no route, so the first sending fails late, after the address checks. The second,
    // to "dest", fails at the recipient check itself.
    Parametres::FixerValeur(QStringLiteral("TypeEnvoi"), QStringLiteral("3"));
    Mail m;
    m.Expediteur = QStringLiteral("moi@exemple.fr");
    m.Destinataire = QStringLiteral("dest@exemple.fr");
    QVERIFY(!EnvoyerMail(m));
    m.Destinataire = QStringLiteral("dest");
    QVERIFY(!EnvoyerMail(m));
    QVERIFY(m_infos.isEmpty());
    // The single entry comes from the second sending: a wrong address is still reported in this
    // mode, even though m_infos stays empty.
    QCOMPARE(m_statuts, QStringList{QStringLiteral("Email incorrect")});
  }

  void adresseDemandeeUneFoisEtGardee() {
    Parametres::FixerValeur(QStringLiteral("TypeEnvoi"), QStringLiteral("1"));
    const QString args = programmeEnregistreur(QStringLiteral("xdg-email"));
    QStringList questions;
    QString reponse;
    // The answer is captured by reference, so the test changes it between sendings without binding
    // the question again. While it is empty, it stands for a cancelled question.
    SaisieAdresse.Lier([&](const QString &invite) {
      questions << invite;
      return reponse;
    });
    // The mail has no sender and MonEmail is empty as well, which is what makes the question
    // necessary.
    Mail m;
    m.Destinataire = QStringLiteral("dest@exemple.fr");
    // Cancelled: false, no message, nothing kept.
    Systeme::RepondeurEnregistreur boites;
    const Systeme::Avis annule = EnvoyerMail(m);
    QVERIFY(!annule.ok);
    QCOMPARE(annule.message, QString());
    QCOMPARE(boites.nombre(), 0);
    QCOMPARE(Parametres::Valeur(QStringLiteral("MonEmail")), QString());
    // Answered: the address is the sender and the user's from now on.
    reponse = QStringLiteral("  nouvelle@exemple.fr ");
    // The answer has blanks on both sides; the stored address checked below has none.
    QVERIFY(EnvoyerMail(m));
    QCOMPARE(Parametres::Valeur(QStringLiteral("MonEmail")), QStringLiteral("nouvelle@exemple.fr"));
    QVERIFY(EnvoyerMail(m));
    // Three sendings, two questions: one cancelled and one answered. The third finds the address
    // kept from the second.
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions.first(),
             QStringLiteral("Afin que votre destinataire puisse vous répondre, merci de préciser "
                            "votre adresse E-mail"));
    // The cancelled sending launched nothing, so two calls are expected for three attempts.
    QTRY_COMPARE(nombreAppels(args), 2);
  }

  void listesDAdresses_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("attendu");
    QTest::newRow("simple") << "a@x.fr" << QStringList{"a@x.fr"};
    // Both separators may be mixed in one list, with or without a blank after them.
    QTest::newRow("point-virgule et virgule")
        << "a@x.fr; b@y.fr,c@z.fr" << QStringList{"a@x.fr", "b@y.fr", "c@z.fr"};
    QTest::newRow("nom sans blanc") << "Jean Dupont<j@x.fr>" << QStringList{"Jean Dupont <j@x.fr>"};
    // A comma also separates addresses, but here what stands before it is no address, so it
    // belongs to the name. It is dropped from the result: "Dupont, Jean" becomes "Dupont Jean" and
    // the entry is not split.
    QTest::newRow("virgule dans le nom")
        << "Dupont, Jean <j@x.fr>;b@y.fr" << QStringList{"Dupont Jean <j@x.fr>", "b@y.fr"};
    // Two addresses with a mere blank between them are still two recipients.
    QTest::newRow("virgule devenue blanc") << "a@x.fr b@y.fr" << QStringList{"a@x.fr", "b@y.fr"};
    // Inside quotes a semicolon is part of the name, and the quotes themselves are removed.
    QTest::newRow("guillemets") << "\"Martin; Paul\" <p@x.fr>"
                                << QStringList{"Martin; Paul <p@x.fr>"};
    // A separator at the end must not add an empty recipient.
    QTest::newRow("point-virgule final") << "a@x.fr;" << QStringList{"a@x.fr"};
    // A missing closing bracket is tolerated and the address is read up to the end of the text.
    QTest::newRow("chevron non fermé") << "Nom <a@x.fr" << QStringList{"Nom <a@x.fr>"};
  }
  void listesDAdresses() {
    QFETCH(QString, texte);
    QFETCH(QStringList, attendu);
    QStringList lu;
    // Rebuilds each pair as one string, with a blank before the bracket, in the form used by the
    // expected lists.
    for (const Adresse &a : LireAdresses(texte))
      lu << (a.nom.isEmpty() ? a.adresse
                             : a.nom + QStringLiteral(" <") + a.adresse + QLatin1Char('>'));
    QCOMPARE(lu, attendu);
  }

  // --- SMTP --------------------------------------------------------------------------------

  void smtpHtmlAvecImagesEtAccents() {
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    reglerSmtp(serveur, true);
    // The blank and the accents in the name matter: the image is named once as an encoded file
    // address and once as a plain path, and both have to lead to this file.
    const QString image = ecrire(m_env->racine() + QStringLiteral("/logo été.png"), kPng);
    Mail m;
    m.Expediteur = QStringLiteral("Hélène Mérieux<") + serveur.adresse(QStringLiteral("helene")) +
                   QLatin1Char('>');
    m.Destinataire = QStringLiteral("Amélie Bézier<") + serveur.adresse(QStringLiteral("amelie")) +
                     QStringLiteral(">;") + serveur.adresse(QStringLiteral("bob"));
    m.Copie = serveur.adresse(QStringLiteral("copie"));
    m.CopieCachee = serveur.adresse(QStringLiteral("cachee"));
    // The line break followed by "Bcc:" must not become a header of its own. CR and LF each turn
    // into a blank, which with the blank already there gives the three blanks expected in the
    // subject below.
    m.Sujet = QStringLiteral("Réunion à Noël : ça démarre ! \r\nBcc: intrus@exemple.fr");
    m.HTML = QStringLiteral(
                 "perdu avant<HTML><body><p>Chère Amélie, voilà l'été.</p>"
                 "<img src=\"file://%1\"><img src='%2'>"
                 "<img src=\"data:image/png;base64,%3\"><img src=\"https://exemple.fr/x.png\">"
                 "</body></html>")
                 .arg(QString::fromUtf8(QUrl::fromLocalFile(image).toEncoded()).mid(7), image,
                      QString::fromLatin1(kPng.toBase64()));
    // The three flags each add a header checked further down: X-Priority, Return-Receipt-To and
    // Disposition-Notification-To, the last two naming the sender.
    m.Priorite = true;
    m.AccuseReception = true;
    m.AvisLecture = true;
    QVERIFY2(EnvoyerMail(m), qPrintable(DerniereErreur()));
    QCOMPARE(m_infos.last(), QStringLiteral("Envoi message terminé"));

    const QList<Support::MessageRecu> recus = serveur.messagesRecus();
    QCOMPARE(recus.size(), 1);
    const Support::MessageRecu &e = recus.first();
    QCOMPARE(e.compte, serveur.compte());
    // The envelope carries the bare address, whereas the From header checked below keeps the name.
    QCOMPARE(e.expediteur, serveur.adresse(QStringLiteral("helene")));
    QStringList envoyes = e.destinataires;
    // Both lists are sorted before comparing, so the test requires all four recipients in the
    // envelope without fixing the order in which they are announced.
    envoyes.sort();
    QStringList attendus{
        serveur.adresse(QStringLiteral("amelie")), serveur.adresse(QStringLiteral("bob")),
        serveur.adresse(QStringLiteral("copie")), serveur.adresse(QStringLiteral("cachee"))};
    attendus.sort();
    QCOMPARE(envoyes, attendus);

    Recu r(e.donnees);
    QVERIFY(r.valide());
    QCOMPARE(r.sujet(), QStringLiteral("Réunion à Noël : ça démarre !   Bcc: intrus@exemple.fr"));
    QVERIFY(!e.donnees.contains("\nBcc:"));  // blind copies travel in the envelope only
    QVERIFY(!e.donnees.contains("cachee"));
    QCOMPARE(r.adresses(GMIME_ADDRESS_TYPE_FROM),
             QStringList{QStringLiteral("Hélène Mérieux <") +
                         serveur.adresse(QStringLiteral("helene")) + QLatin1Char('>')});
    QCOMPARE(r.adresses(GMIME_ADDRESS_TYPE_TO),
             (QStringList{QStringLiteral("Amélie Bézier <") +
                              serveur.adresse(QStringLiteral("amelie")) + QLatin1Char('>'),
                          serveur.adresse(QStringLiteral("bob"))}));
    QCOMPARE(r.adresses(GMIME_ADDRESS_TYPE_CC),
             QStringList{serveur.adresse(QStringLiteral("copie"))});
    QCOMPARE(r.entete("X-Priority"), QStringLiteral("1"));
    QVERIFY(r.entete("Return-Receipt-To").contains(serveur.adresse(QStringLiteral("helene"))));
    QVERIFY(r.entete("Disposition-Notification-To")
                .contains(serveur.adresse(QStringLiteral("helene"))));
    QVERIFY(!r.entete("Message-Id").isEmpty());
    // Headers are 7-bit: accents are encoded words.
    const QByteArray entetes = e.donnees.left(e.donnees.indexOf("\r\n\r\n"));
    for (const char c : entetes) QVERIFY(uchar(c) < 0x80);

    // Related, not mixed: the images belong to the HTML and are no attachments.
    QCOMPARE(r.typeRacine(), QStringLiteral("multipart/related"));
    const QList<Recu::Partie> parties = r.parties();
    QCOMPARE(parties.size(), 3);  // the file once (named twice), the data: image
    QCOMPARE(parties.at(0).type, QStringLiteral("text/html"));
    QCOMPARE(parties.at(0).charset, QStringLiteral("utf-8"));
    const QString html = QString::fromUtf8(parties.at(0).contenu);
    QVERIFY(html.startsWith(QStringLiteral("<HTML><body><p>Chère Amélie, voilà l'été.</p>")));
    // A remote image keeps its address and is not fetched or embedded, so it adds no part.
    QVERIFY(html.contains(QStringLiteral("https://exemple.fr/x.png")));
    // Part 0 is the HTML. Each image after it must hold the original bytes and have an identifier
    // that the HTML really refers to; otherwise the recipient would see a broken image.
    for (int i = 1; i < 3; ++i) {
      QCOMPARE(parties.at(i).type, QStringLiteral("image/png"));
      QCOMPARE(parties.at(i).contenu, kPng);
      QVERIFY(!parties.at(i).cid.isEmpty());
      QVERIFY(html.contains(QStringLiteral("cid:") + parties.at(i).cid));
    }
    // The file was named in two ways but attached once, so both tags have to refer to the same
    // identifier.
    QCOMPARE(html.count(QStringLiteral("cid:") + parties.at(1).cid), 2);
    QCOMPARE(parties.at(1).nom, QStringLiteral("logo été.png"));
  }

  void smtpTexteBrutEtPiecesJointes() {
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    reglerSmtp(serveur, false);
    // Control bytes and 0xFF are not valid text, so the attachment arrives unchanged only if it is
    // treated as binary from end to end.
    const QByteArray pdf("%PDF-1.4\n\x01\x02\xff binaire\n");
    // The accent, the semicolon and the degree sign all need proper encoding in the file name
    // parameter; a bare semicolon would end the parameter early.
    const QString p1 = ecrire(m_env->racine() + QStringLiteral("/Devis été; n°2.pdf"), pdf);
    const QString p2 = ecrire(m_env->racine() + QStringLiteral("/notes.txt"), "ligne\r\n");
    Mail m;
    m.Expediteur = serveur.adresse(QStringLiteral("moi"));
    m.Destinataire = serveur.adresse(QStringLiteral("sms"));
    m.Sujet = QStringLiteral("Rappel");
    // The HTML field holds plain text with < and > used as signs. It must be recognised as text
    // and sent as text/plain, without escaping or loss, as the comparison of the contents below
    // shows.
    m.HTML = QStringLiteral("RDV demain à 9h, 3 < 5 et 7 > 2 ; à bientôt");
    m.PJ = {p1, p2};
    QVERIFY2(EnvoyerMail(m), qPrintable(DerniereErreur()));
    const QList<Support::MessageRecu> recus = serveur.messagesRecus();
    QCOMPARE(recus.size(), 1);
    QVERIFY(recus.first().compte.isEmpty());  // no authentication asked
    Recu r(recus.first().donnees);
    QCOMPARE(r.typeRacine(), QStringLiteral("multipart/mixed"));
    const QList<Recu::Partie> parties = r.parties();
    QCOMPARE(parties.size(), 3);
    QCOMPARE(parties.at(0).type, QStringLiteral("text/plain"));
    QCOMPARE(parties.at(0).charset, QStringLiteral("utf-8"));
    QCOMPARE(QString::fromUtf8(parties.at(0).contenu), m.HTML);
    QCOMPARE(parties.at(1).nom, QStringLiteral("Devis été; n°2.pdf"));
    QCOMPARE(parties.at(1).disposition, QStringLiteral("attachment"));
    QCOMPARE(parties.at(1).contenu, pdf);
    QCOMPARE(parties.at(2).nom, QStringLiteral("notes.txt"));
    // A text file is also carried byte for byte: its CR LF is neither doubled nor shortened.
    QCOMPARE(parties.at(2).contenu, QByteArray("ligne\r\n"));
  }

  // The message column is a part of the reason given to the caller, and the statut column the
  // beginning of the last status text. An empty statut means that it is not checked, as for the
  // address that is turned down.
  void smtpEchecs_data() {
    QTest::addColumn<QString>("cas");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("statut");
    QTest::newRow("mot de passe refusé") << "login"
                                         << "mot de passe"
                                         << "Echec de l'envoi.";
    QTest::newRow("destinataire refusé") << "refus"
                                         << "destinataire"
                                         << "Echec de l'envoi.";
    QTest::newRow("serveur arrêté") << "arret"
                                    << "ne répond pas"
                                    << "Echec de connexion SMTP.";
    QTest::newRow("pièce jointe absente") << "piece"
                                          << "Pièce jointe introuvable"
                                          << "Echec du chargement du MIME.";
    QTest::newRow("adresse dangereuse") << "adresse"
                                        << "Adresse de destinataire non valide"
                                        << "";
  }
  void smtpEchecs() {
    QFETCH(QString, cas);
    QFETCH(QString, message);
    QFETCH(QString, statut);
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    reglerSmtp(serveur, true);
    Mail m;
    m.Expediteur = serveur.adresse(QStringLiteral("moi"));
    m.Destinataire = serveur.adresse(QStringLiteral("toi"));
    m.Sujet = QStringLiteral("Objet");
    m.HTML = QStringLiteral("<p>Corps</p>");
    // A distinctive wrong password, so that the search through the log at the end cannot meet it
    // by chance.
    if (cas == QLatin1String("login"))
      Parametres::FixerValeur(QStringLiteral("MotDePasseOut"), QStringLiteral("mauvais-secret-42"));
    // The first recipient stays valid, which shows that one refusal stops the mail for everybody:
    // the server must hold no message at the end.
    if (cas == QLatin1String("refus"))
      m.Destinataire += QLatin1Char(';') + serveur.adresseRefusee();
    if (cas == QLatin1String("arret"))
      Parametres::FixerValeur(QStringLiteral("PorSMTP"), QString::number(portFerme()));
    if (cas == QLatin1String("piece")) m.PJ = {m_env->racine() + QStringLiteral("/absent.pdf")};
    // The address holds a line break followed by an SMTP command. It has to be turned down as an
    // address, before it could reach the dialogue with the server.
    if (cas == QLatin1String("adresse")) m.Copie = QStringLiteral("Nom <x@y.fr\r\nRCPT TO:z@w.fr>");
    const Systeme::Avis envoi = EnvoyerMail(m);
    QVERIFY(!envoi.ok);
    QVERIFY2(DerniereErreur().contains(message), qPrintable(DerniereErreur()));
    if (!statut.isEmpty())
      QVERIFY2(!m_statuts.isEmpty() && m_statuts.last().startsWith(statut),
               qPrintable(m_statuts.join('|')));
    // The caller gets the reason to show, and the status line says it after the failure.
    QCOMPARE(envoi.message, DerniereErreur());
    QCOMPARE(m_infos.last(), QStringLiteral("L'envoi du message a échoué : ") + DerniereErreur());
    // A refused recipient is named, with what the refusal means and the server's own words.
    if (cas == QLatin1String("refus"))
      QCOMPARE(envoi.message,
               QStringLiteral("Le serveur SMTP a refusé le destinataire %1 : boîte aux lettres "
                              "inconnue (réponse du serveur : « 550 5.1.1 <%1>: Recipient address "
                              "rejected: User unknown »).")
                   .arg(serveur.adresseRefusee()));
    QVERIFY(serveur.messagesRecus().isEmpty());
    // The reason is in the log, the password never.
    QFile log(Systeme::FichierLogErreurs(QDate::currentDate()));
    const QString journal =
        log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    // The log is named after a date, and the program's clock may differ from the system's. Both
    // files are read and joined for the checks, so the test does not depend on which date was
    // used.
    QFile log2(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
    const QString journal2 =
        log2.open(QIODevice::ReadOnly) ? QString::fromUtf8(log2.readAll()) : QString();
    QVERIFY2((journal + journal2).contains(message), qPrintable(journal + journal2));
    // Neither the mistyped password nor the server's real one may be in the log, whichever case
    // has just run.
    QVERIFY(!(journal + journal2).contains(QStringLiteral("mauvais-secret-42")));
    QVERIFY(!(journal + journal2).contains(serveur.motDePasse()));
  }

  void sensDesRefus_data() {
    QTest::addColumn<QString>("reponse");
    QTest::addColumn<QString>("sens");
    QTest::newRow("code étendu connu") << "550 5.2.2 Mailbox full"
                                       << "boîte aux lettres pleine";
    // The detail 5.7.99 is not known, so the meaning falls back to the middle number: subject 7
    // stands for security.
    QTest::newRow("détail inconnu : son sujet") << "550 5.7.99 Blocked by policy"
                                                << "refus pour raison de sécurité";
    // Without an extended code, the basic three-digit code gives the meaning.
    QTest::newRow("sans code étendu") << "553 sorry, that domain isn't allowed"
                                      << "adresse non autorisée";
    // A code starting with 4 is a temporary refusal, so the text also advises trying again later.
    QTest::newRow("refus passager") << "452 4.3.1 Insufficient system storage"
                                    << "espace insuffisant sur le serveur, réessayez plus tard";
    QTest::newRow("passager sans code étendu") << "421 Service not available"
                                               << "service indisponible, réessayez plus tard";
    // Neither an extended code nor a known basic one is left here, and the first digit alone gives
    // a permanent refusal.
    QTest::newRow("code inconnu") << "571 Go away"
                                  << "refus définitif du serveur";
  }
  void sensDesRefus() {
    QFETCH(QString, reponse);
    QFETCH(QString, sens);
    QCOMPARE(SensRefusSmtp(reponse), sens);
  }

  void testDesParametres() {
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    // The record holds something else: the test uses the typed values only.
    Parametres::FixerValeur(QStringLiteral("SMTP"), QStringLiteral("smtp.ailleurs.fr"));
    // These are the values as typed in the settings screen, passed to the test sending without
    // being saved.
    ReglagesEnvoi r;
    r.TypeEnvoi = QStringLiteral("2");
    r.SMTP = serveur.hote();
    r.PorSMTP = QString::number(serveur.port());
    r.CDOAuth = QStringLiteral("1");
    r.CodeUtilisateur = serveur.compte();
    r.MotDePasse = serveur.motDePasse();
    QStringList affiches;
    // The callback receives each text shown during the attempt, while trace.texte() gives what is
    // on display at the end. The two are not the same, so both are checked.
    TraceEnvoi trace([&](const QString &t) { affiches << t; });
    QVERIFY2(EnvoyerMailTest(serveur.adresse(QStringLiteral("moi")), r, &trace),
             qPrintable(DerniereErreur()));
    QCOMPARE(trace.texte(), QStringLiteral("Tentative d'envoi\r\nEnvoi OK\r\n"));
    // The authentication step was shown along the way but is no longer in the final text, so it
    // has to be looked for among the texts received by the callback.
    QVERIFY(affiches.contains(QStringLiteral("Authentification réussie\r\n")));
    // A trial must leave the saved settings as they were, even when it succeeds.
    QCOMPARE(Parametres::Valeur(QStringLiteral("SMTP")), QStringLiteral("smtp.ailleurs.fr"));
    const QList<Support::MessageRecu> recus = serveur.messagesRecus();
    QCOMPARE(recus.size(), 1);
    Recu recu(recus.first().donnees);
    QCOMPARE(recu.sujet(), QStringLiteral("Email de test Tamsrow"));

    // The same trace serves again, and the exact comparison below shows that each attempt starts
    // it afresh without the text of the one before.
    r.MotDePasse = QStringLiteral("faux");
    QVERIFY(!EnvoyerMailTest(serveur.adresse(QStringLiteral("moi")), r, &trace));
    QCOMPARE(trace.texte(),
             QStringLiteral("Echec de l'authentification.\r\nVeuillez vérifier le nom "
                            "d'utilisateur et le mot de passe de connexion au serveur SMTP.\r\n"));
    // The password is still wrong, but the connection fails first, so the text must speak of the
    // server's address and port and not of the account.
    r.PorSMTP = QString::number(portFerme());
    QVERIFY(!EnvoyerMailTest(serveur.adresse(QStringLiteral("moi")), r, &trace));
    QVERIFY(trace.texte().startsWith(
        QStringLiteral("Affectation CDO\r\nEtablissement d'une connexion avec le "
                       "serveur\r\nEchec de la connexion avec le serveur SMTP.\r\n"
                       "Veuillez vérifier l'adresse et le port du serveur.\r\n")));
    // The one message is that of the first attempt; the two failures have delivered nothing.
    QCOMPARE(serveur.messagesRecus().size(), 1);
  }

  void smtpChiffre_data() {
    QTest::addColumn<QString>("port");      // "tls", "starttls" or "clair"
    QTest::addColumn<QString>("securite");  // "" (none), "SSL/TLS" or "StartTLS"
    QTest::addColumn<bool>("autorite");     // the test certificate is trusted
    QTest::addColumn<QString>("erreur");    // "" when the mail must arrive
    QTest::newRow("TLS dès le premier octet") << "tls"
                                              << "SSL/TLS" << true << "";
    QTest::newRow("STARTTLS") << "starttls"
                              << "StartTLS" << true << "";
    // The certificate variable is left unset in this row, so the server cannot be verified and the
    // sending must stop.
    QTest::newRow("certificat inconnu") << "tls"
                                        << "SSL/TLS" << false << "certificat";
    // When StartTLS is asked for and the server does not offer it, the sending has to fail and not
    // continue in clear.
    QTest::newRow("STARTTLS absent du serveur") << "clair"
                                                << "StartTLS" << true << "StartTLS";
    // The reverse case: nothing is encrypted on our side, and the server itself refuses to go on.
    QTest::newRow("serveur qui exige STARTTLS") << "starttls"
                                                << "" << true << "refusé";
  }
  void smtpChiffre() {
    QFETCH(QString, port);
    QFETCH(QString, securite);
    QFETCH(bool, autorite);
    QFETCH(QString, erreur);
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    QVERIFY(serveur.portTls() > 0 && serveur.portStartTls() > 0);
    reglerSmtp(serveur, true);
    // One server listens on three ports, and the choice of port decides how it expects the
    // encryption to begin.
    const int numero = port == QLatin1String("tls")        ? serveur.portTls()
                       : port == QLatin1String("starttls") ? serveur.portStartTls()
                                                           : serveur.port();
    Parametres::FixerValeur(QStringLiteral("PorSMTP"), QString::number(numero));
    // UseSSL only says that encryption is wanted; vEnvoiSecur, set just below, says which kind.
    // They have to agree, so both follow from the same column.
    Parametres::FixerValeur(QStringLiteral("UseSSL"),
                            securite.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    principale().vEnvoiSecur = securite;
    // cleanup() removes this variable, so the row with an unknown certificate is not helped by the
    // rows before it.
    if (autorite) qputenv("TAMSROW_CA_BUNDLE", serveur.certificat().toUtf8());
    Mail m;
    m.Expediteur = serveur.adresse(QStringLiteral("moi"));
    m.Destinataire = serveur.adresse(QStringLiteral("toi"));
    m.Sujet = QStringLiteral("Chiffré");
    m.HTML = QStringLiteral("Bonjour");
    const bool envoye = EnvoyerMail(m).ok;
    QCOMPARE(envoye, erreur.isEmpty());
    if (erreur.isEmpty()) {
      QCOMPARE(serveur.messagesRecus().size(), 1);
      // Beyond the arrival of the mail, this shows that the login took place over the encrypted
      // connection.
      QCOMPARE(serveur.messagesRecus().first().compte, serveur.compte());
    } else {
      QVERIFY2(DerniereErreur().contains(erreur), qPrintable(DerniereErreur()));
      QVERIFY(serveur.messagesRecus().isEmpty());
    }
  }

  void tunnelVersLeServeurReel() {
    // The tunnel's section for the configured port names the real server: it is reached
    // directly over TLS and becomes the user's server.
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    reglerSmtp(serveur, false);
    // Address and port are those of the accept line in the file written below; it is by them that
    // the section is found. The mail itself goes to the port of the connect line.
    Parametres::FixerValeur(QStringLiteral("SMTP"), QStringLiteral("127.0.0.1"));
    Parametres::FixerValeur(QStringLiteral("PorSMTP"), QStringLiteral("25"));
    qputenv("TAMSROW_CA_BUNDLE", serveur.certificat().toUtf8());
    // The program's folder is set before FichierTunnel() is asked for its path, so that the file
    // is written to the test's own folder.
    principale().CheminInitial = m_env->nouveauDossier(QStringLiteral("programme"));
    ecrire(FichierTunnel(),
           QStringLiteral("[ssmtp]\r\naccept = 127.0.0.1:25\r\nconnect = 127.0.0.1:%1\r\n")
               .arg(serveur.portTls())
               .toUtf8());
    Mail m;
    m.Expediteur = serveur.adresse(QStringLiteral("moi"));
    m.Destinataire = serveur.adresse(QStringLiteral("toi"));
    m.HTML = QStringLiteral("Bonjour");
    QVERIFY2(EnvoyerMail(m), qPrintable(DerniereErreur()));
    QCOMPARE(serveur.messagesRecus().size(), 1);
    // The address is the same by coincidence, the real server being local too. The change shows in
    // the next two values: the port goes from 25 to the TLS port, and UseSSL from 0 to 1.
    QCOMPARE(Parametres::Valeur(QStringLiteral("SMTP")), QStringLiteral("127.0.0.1"));
    QCOMPARE(Parametres::Valeur(QStringLiteral("PorSMTP")), QString::number(serveur.portTls()));
    QCOMPARE(Parametres::Valeur(QStringLiteral("UseSSL")), QStringLiteral("1"));
  }

  void tunnel_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("hote");
    QTest::addColumn<int>("portDistant");
    // Two sections in one text, with uneven blanks around the equals signs, so that a reader has
    // to take the connect line of the right section and trim the values.
    const QString conf = QStringLiteral(
        "; tunnel\r\n[pop3s]\r\naccept = 127.0.0.1:110\r\nconnect = pop.exemple.fr:995\r\n"
        "[ssmtp]\r\naccept  =  127.0.0.1:25\r\nconnect = smtp.exemple.fr:465\r\n");
    QTest::newRow("section du port") << conf << "25"
                                     << "smtp.exemple.fr" << 465;
    QTest::newRow("autre section") << conf << "110"
                                   << "pop.exemple.fr" << 995;
    QTest::newRow("port absent") << conf << "587"
                                 << "" << 0;
    // The port must be compared as a whole: 25 is the beginning of 250 but not the same port.
    QTest::newRow("port plus long") << QStringLiteral("accept=250\nconnect=a.fr:465\n") << "25"
                                    << "" << 0;
    // Neither a section title nor an address before the port is required, and the keys are read
    // without regard to case.
    QTest::newRow("forme courte") << QStringLiteral("accept=2525\nCONNECT=b.fr:587\n") << "2525"
                                  << "b.fr" << 587;
    // Without a remote port the line cannot be used, so the whole lookup fails; no default port is
    // assumed.
    QTest::newRow("connect sans port") << QStringLiteral("accept=25\nconnect=b.fr\n") << "25"
                                       << "" << 0;
  }
  void tunnel() {
    QFETCH(QString, texte);
    QFETCH(QString, port);
    QFETCH(QString, hote);
    QFETCH(int, portDistant);
    QString h;
    int p = 0;
    // The return value says whether a complete server was found, and h and p are read only in that
    // case.
    QCOMPARE(LireTunnel(texte, QStringLiteral("127.0.0.1"), port, &h, &p), !hote.isEmpty());
    if (!hote.isEmpty()) {
      QCOMPARE(h, hote);
      QCOMPARE(p, portDistant);
    }
  }

  void serveurLocalSansTunnel() {
    // 127.0.0.1 is an ordinary server unless the tunnel file names it.
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    reglerSmtp(serveur, false);
    Parametres::FixerValeur(QStringLiteral("SMTP"), QStringLiteral("127.0.0.1"));
    // The folder is new and empty, so the first sending runs without any tunnel file.
    principale().CheminInitial = m_env->nouveauDossier(QStringLiteral("programme"));
    Mail m;
    m.Expediteur = serveur.adresse(QStringLiteral("moi"));
    m.Destinataire = serveur.adresse(QStringLiteral("toi"));
    m.HTML = QStringLiteral("Bonjour");
    QVERIFY2(EnvoyerMail(m), qPrintable(DerniereErreur()));
    // A file without a section for this port changes nothing either.
    ecrire(FichierTunnel(),
           "[pop3s]\r\naccept = 127.0.0.1:110\r\nconnect = pop.exemple.fr:995\r\n");
    QVERIFY2(EnvoyerMail(m), qPrintable(DerniereErreur()));
    // Two sendings have arrived: one without the file and one with a file that names another port.
    QCOMPARE(serveur.messagesRecus().size(), 2);
    // A section for this port: the real server named there is tried over TLS from the first
    // byte; the test server speaks no TLS, so the user is told to check it, nothing is sent
    // and the settings stay.
    ecrire(FichierTunnel(),
           QStringLiteral("[ssmtp]\r\naccept = 127.0.0.1:%1\r\nconnect = 127.0.0.1:%1\r\n")
               .arg(serveur.port())
               .toUtf8());
    Systeme::RepondeurEnregistreur boites;
    const Systeme::Avis envoi = EnvoyerMail(m);
    QVERIFY(!envoi.ok);
    QCOMPARE(envoi.message, QStringLiteral("Vérifier l'adresse du serveur SMTP."));
    QCOMPARE(boites.nombre(), 0);
    // UseSSL is still 0: the switch to the real server is saved only after a sending that worked,
    // as in the previous test.
    QCOMPARE(Parametres::Valeur(QStringLiteral("UseSSL")), QStringLiteral("0"));
    QCOMPARE(serveur.messagesRecus().size(), 2);
  }

  // --- the local mail folder ------------------------------------------------------------------

  void dossierLocalBoiteDEnvoi_data() {
    QTest::addColumn<bool>("direct");
    QTest::newRow("envoi direct") << true;
    QTest::newRow("montré à l'utilisateur") << false;
  }
  void dossierLocalBoiteDEnvoi() {
    QFETCH(bool, direct);
    const QString racine = m_env->nouveauDossier(QStringLiteral("Messagerie"));
    Parametres::FixerValeur(Outlook::CleReglage(), racine);
    Parametres::FixerValeur(QStringLiteral("TypeEnvoi"), QStringLiteral("0"));
    // 1 leaves the mail in the outbox without a word; 0 also opens it for the user to check.
    principale().EnvoiDirectOutlook = direct ? 1 : 0;
    // The recorder stands in for the program that opens files on the desktop, so no window appears
    // and the path it was given can be checked.
    const QString ouvert = programmeEnregistreur(QStringLiteral("xdg-open"));
    const QString pj = ecrire(m_env->racine() + QStringLiteral("/cv.pdf"), "%PDF");
    Mail m;
    m.Expediteur = QStringLiteral("Moi<moi@exemple.fr>");
    m.Destinataire = QStringLiteral("a@exemple.fr;b@exemple.fr");
    m.CopieCachee = QStringLiteral("secret@exemple.fr");
    m.Sujet = QStringLiteral("Candidature été");
    m.HTML = QStringLiteral("<html><BODY>Madame, veuillez trouver mon CV.</body></html>");
    m.PJ = {pj};
    QVERIFY(EnvoyerMail(m));
    const QStringList eml =
        QDir(racine + QStringLiteral("/Outbox")).entryList({QStringLiteral("*.eml")});
    QCOMPARE(eml.size(), 1);
    const QString chemin = racine + QStringLiteral("/Outbox/") + eml.first();
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::ReadOnly));
    Recu r(f.readAll());
    QCOMPARE(r.sujet(), m.Sujet);
    QCOMPARE(r.adresses(GMIME_ADDRESS_TYPE_TO), (QStringList{"a@exemple.fr", "b@exemple.fr"}));
    // Unlike the SMTP route, the blind copy stays in the headers here: there is no envelope, and
    // the file is the one place where the recipients are written.
    QCOMPARE(r.adresses(GMIME_ADDRESS_TYPE_BCC), QStringList{"secret@exemple.fr"});
    const QList<Recu::Partie> parties = r.parties();
    QCOMPARE(parties.size(), 2);
    QCOMPARE(parties.at(0).type, QStringLiteral("text/html"));
    // The HTML body starts with a line break (CR LF in a mail file).
    QVERIFY2(parties.at(0).contenu.startsWith("\r\n<html><BODY>Madame"),
             parties.at(0).contenu.constData());
    QCOMPARE(parties.at(1).nom, QStringLiteral("cv.pdf"));
    // X-Unsent marks the file as a draft still to be sent. It may be there only when the mail is
    // shown to the user, and not for direct sending.
    QCOMPARE(r.entete("X-Unsent") == QLatin1String("1"), !direct);
    if (!direct) {
      QTRY_COMPARE(nombreAppels(ouvert), 1);
      QCOMPARE(argumentsEnregistres(ouvert), QStringList{chemin});
    } else {
      QCOMPARE(nombreAppels(ouvert), 0);
    }
    // A second mail takes a name of its own.
    QVERIFY(EnvoyerMail(m));
    // The second mail has the same contents, subject and recipients, so a file name made from
    // those alone would overwrite the first.
    QCOMPARE(QDir(racine + QStringLiteral("/Outbox")).entryList({QStringLiteral("*.eml")}).size(),
             2);
    if (!direct) QTRY_COMPARE(nombreAppels(ouvert), 2);
  }

  void dossierLocalAbsent() {
    Parametres::FixerValeur(QStringLiteral("TypeEnvoi"), QStringLiteral("0"));
    // The folder is named but not created, which is the failure wanted here.
    Parametres::FixerValeur(Outlook::CleReglage(), m_env->racine() + QStringLiteral("/absent"));
    Systeme::RepondeurEnregistreur boites;
    Mail m;
    m.Expediteur = QStringLiteral("moi@exemple.fr");
    m.Destinataire = QStringLiteral("a@exemple.fr");
    const Systeme::Avis envoi = EnvoyerMail(m);
    QVERIFY(!envoi.ok);
    QCOMPARE(boites.nombre(), 0);
    // Only the beginning and the end are compared, because the text between the brackets may vary.
    // The error has to come back as a message to the caller, with no box opened on the way.
    QVERIFY2(envoi.message.startsWith(QStringLiteral("Error 429 (")) &&
                 envoi.message.endsWith(
                     QStringLiteral(") in Sub EnvoyerParOutlook of Module ModEmails")),
             qPrintable(envoi.message));
  }

  // --- the desktop mail client -------------------------------------------------------------

  void clientDeMessagerieArguments() {
    Parametres::FixerValeur(QStringLiteral("TypeEnvoi"), QStringLiteral("1"));
    const QString args = programmeEnregistreur(QStringLiteral("xdg-email"));
    // The semicolon, the blank and the accent must all stay within one argument, as a separator in
    // the name would cut the path in two.
    const QString pj = ecrire(m_env->racine() + QStringLiteral("/a;b é.pdf"), "%PDF");
    Mail m;
    m.Expediteur = QStringLiteral("moi@exemple.fr");
    m.Destinataire = QStringLiteral("Jean<jean@exemple.fr>; paul@exemple.fr");
    m.Copie = QStringLiteral("c1@exemple.fr,c2@exemple.fr");
    m.CopieCachee = QStringLiteral("bcc@exemple.fr");
    // Characters with a meaning for a shell have to arrive as they are, which shows that the
    // program is started with a list of arguments and not through a command line. The line break
    // becomes two blanks.
    m.Sujet = QStringLiteral("Objet $(rm -rf /) ; `id`\r\nsuite");
    // One line break goes from each end, the double blank becomes a single one, and the break
    // between the two lines is doubled, which gives the body expected below.
    m.TexteBrut = QStringLiteral("\r\nBonjour  Jean,\r\nÀ demain.\r\n");
    m.PJ = {pj};
    QVERIFY2(EnvoyerMail(m), qPrintable(DerniereErreur()));
    QTRY_COMPARE(nombreAppels(args), 1);
    // The exact order is checked: options first, one for each address or file, and then the main
    // recipients, without their names, as the last arguments.
    QCOMPARE(argumentsEnregistres(args),
             (QStringList{"--utf8", "--cc", "c1@exemple.fr", "--cc", "c2@exemple.fr", "--bcc",
                          "bcc@exemple.fr", "--subject", "Objet $(rm -rf /) ; `id`  suite",
                          "--body", "Bonjour Jean,\n\nÀ demain.", "--attach", pj, "jean@exemple.fr",
                          "paul@exemple.fr"}));
    // An address the program would take for an option: refused, nothing launched.
    Mail option = m;
    // This text holds both an @ and a point, so the simple recipient check lets it through. It is
    // the leading hyphens that must get it refused.
    option.Destinataire += QStringLiteral(";--attach=/etc/passwd@x.fr");
    QVERIFY(!EnvoyerMail(option));
    QVERIFY(DerniereErreur().contains(QStringLiteral("--attach=/etc/passwd@x.fr")));
    // The count still stands at the one call made by the first sending.
    QCOMPARE(nombreAppels(args), 1);
    // No client at all: false, told to the log.
    qputenv("PATH", m_env->nouveauDossier(QStringLiteral("vide")).toUtf8());
    const Systeme::Avis sansClient = EnvoyerMail(m);
    QVERIFY(!sansClient.ok);
    // No composer is open, so the caller is given no text to show; the reason is kept in
    // DerniereErreur().
    QCOMPARE(sansClient.message, QString());
    QVERIFY(DerniereErreur().contains(QStringLiteral("xdg-email")));
    // The same while the composer is shown: its user is to be told why.
    Ecrans::Enregistrer(QStringLiteral("FormEnvoiMail"), [] { return new QWidget; });
    // A bare widget under the composer's name is enough, as what counts here is that this screen
    // is shown at the time of sending.
    Ecrans::Obtenir(QStringLiteral("FormEnvoiMail"))->show();
    const Systeme::Avis composeur = EnvoyerMail(m);
    // The screens are closed before the checks, so that a failed check does not leave the window
    // open for the next test.
    Ecrans::DechargerTout();
    QVERIFY(!composeur.ok);
    QCOMPARE(composeur.message, DerniereErreur());
    QVERIFY(composeur.message.contains(QStringLiteral("xdg-email")));
  }

  void texteDuClient_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    // A text without any empty line gets one between its lines.
    QTest::newRow("lignes espacées") << "a\r\nb"
                                     << "a\n\nb";
    // An empty line is already there, so the author's spacing is respected and the single break
    // before c is not doubled.
    QTest::newRow("ligne vide gardée") << "a\r\n\r\nb\r\nc"
                                       << "a\n\nb\nc";
    // Of the two breaks at each end, one is removed. No empty line is left after that, so the
    // remaining ones are doubled, and two are found again at each end.
    QTest::newRow("un saut de chaque bout") << "\r\n\r\na\r\n\r\n"
                                            << "\n\na\n\n";
    QTest::newRow("blancs réduits") << "a          b"
                                    << "a b";
  }
  void texteDuClient() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(TexteMessageClient(texte), attendu);
  }
};

// A full application and not a core one, because the test of the desktop client shows a real
// widget.
QTEST_MAIN(TstEnvoiMail)
#include "tst_envoimail.moc"
