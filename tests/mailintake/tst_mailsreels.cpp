// Mails as other programs write them (fixtures mail-real/, and the crafted ones of email/)
// read by the three readers of mail: the mail object of the retrieval and the store, the local
// mail folder's reader and the integration's raw-mail reading. Each must give the fields
// mail-real/attendus.json holds (date, sender, subject, start of the body, attachments) and
// the same attachment bytes as the others.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "mailintake/mailbrut.h"
#include "mail/relevemail.h"
#include "mailfolder/lecturemail.h"
#include "support/environnement.h"

namespace {

QJsonObject attendus() {
  QFile f(Support::fixture(QStringLiteral("mail-real/attendus.json")));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(f.readAll()).object();
}

QString dateUtc(const QDateTime &d) {
  return d.isValid() ? d.toUTC().toString(Qt::ISODate) : QString();
}

// The start of a body as the expectations hold it: blanks collapsed.
QString debut(const QString &corps, qsizetype longueur) {
  QString t = corps;
  t.replace(QChar(0x00A0), QLatin1Char(' '));
  return t.simplified().left(longueur).trimmed();
}

QStringList noms(const QJsonArray &a) {
  QStringList r;
  for (const QJsonValue &v : a) r << v.toString();
  return r;
}

}  // namespace

class TstMailsReels : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void init() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanup() { m_env.reset(); }

  void troisLecteurs_data() {
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QJsonObject>("attendu");
    const QJsonObject tout = attendus();
    QVERIFY2(tout.size() >= 40, "mail-real/attendus.json illisible");
    for (auto it = tout.begin(); it != tout.end(); ++it)
      QTest::newRow(qPrintable(it.key())) << it.key() << it.value().toObject();
  }
  void troisLecteurs() {
    QFETCH(QString, fichier);
    QFETCH(QJsonObject, attendu);
    const QString chemin = Support::fixture(fichier);
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    const QString date = attendu.value(QStringLiteral("date")).toString();
    const QString nom = attendu.value(QStringLiteral("nom")).toString();
    const QString adresse = attendu.value(QStringLiteral("adresse")).toString();
    const QString sujet = attendu.value(QStringLiteral("sujet")).toString();
    const QString corps = attendu.value(QStringLiteral("corps")).toString();
    const QStringList pieces = noms(attendu.value(QStringLiteral("pieces")).toArray());

    // The mail object (POP3 retrieval, store, mailbox view).
    Releve::Email e;
    QVERIFY2(e.ChargerMime(octets), qPrintable(e.DerniereErreur()));
    QCOMPARE(dateUtc(e.DateLocale()), date);
    QCOMPARE(e.NomExpediteur(), nom);
    QCOMPARE(e.AdresseExpediteur(), adresse);
    QCOMPARE(e.Sujet(), sujet);
    const QString texte = !e.Texte().isEmpty() ? e.Texte() : Releve::HtmlVersTexte(e.Html());
    QCOMPARE(debut(texte, corps.size()), corps);
    QStringList nomsObjet;
    for (int i = 0; i < e.NbPiecesJointes(); ++i) nomsObjet << e.NomPieceJointe(i);
    QCOMPARE(nomsObjet, pieces);

    // The local mail folder's reader.
    const Outlook::MailLu lu = Outlook::LireMail(chemin);
    QVERIFY(lu.ok);
    QCOMPARE(dateUtc(lu.recu), date);
    QCOMPARE(lu.nomExpediteur, nom);
    QCOMPARE(lu.expediteur, adresse);
    QCOMPARE(lu.sujet, sujet);
    QCOMPARE(debut(lu.corps, corps.size()), corps);
    QStringList nomsDossier;
    for (const Outlook::PieceJointe &p : lu.pieces) nomsDossier << p.nom;
    QCOMPARE(nomsDossier, pieces);

    // The integration's raw-mail reading.
    const CourrierRecu::MailBrut brut = CourrierRecu::LireMailBrut(octets);
    QVERIFY(brut.ok);
    QStringList nomsIntegration;
    for (const CourrierRecu::PieceRecue &p : brut.pieces) nomsIntegration << p.nom;
    QCOMPARE(nomsIntegration, pieces);

    // The same bytes for each attachment, whoever reads it.
    const QString dossier = m_env->nouveauDossier(QStringLiteral("pieces"));
    for (int i = 0; i < pieces.size(); ++i) {
      const QString ecrit = e.EnregistrerPieceJointe(i, dossier);
      QVERIFY2(!ecrit.isEmpty(), qPrintable(e.DerniereErreur()));
      QFile p(ecrit);
      QVERIFY(p.open(QIODevice::ReadOnly));
      const QByteArray contenu = p.readAll();
      QCOMPARE(e.TaillePieceJointe(i), contenu.size());
      QCOMPARE(lu.pieces.at(i).contenu, contenu);
      QCOMPARE(brut.pieces.at(i).contenu, contenu);
    }
  }

  // A forwarded mail is filed whole: its .eml reads back as the mail it was, with its subject
  // and text.
  void mailTransfereEntier_data() {
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("sujet");
    QTest::addColumn<QString>("texte");
    QTest::newRow("nommé") << "email/transfere-nomme.eml"
                           << "Candidature au poste de technicien"
                           << "veuillez trouver ma candidature.";
    QTest::newRow("sans nom") << "email/transfere-sans-nom.eml"
                              << "Candidature au poste de technicien"
                              << "veuillez trouver ma candidature.";
    QTest::newRow("encodé en base64") << "mail-real/rfc-message-joint-nomme.eml"
                                      << "HTML test"
                                      << "This is an *HTML* test message";
  }
  void mailTransfereEntier() {
    QFETCH(QString, fichier);
    QFETCH(QString, sujet);
    QFETCH(QString, texte);
    const CourrierRecu::MailBrut brut = CourrierRecu::LireFichierMail(Support::fixture(fichier));
    QVERIFY(brut.ok);
    QCOMPARE(brut.pieces.size(), 1);
    QVERIFY(brut.pieces.at(0).nom.endsWith(QLatin1String(".eml")));
    Releve::Email transfere;
    QVERIFY(transfere.ChargerMime(brut.pieces.at(0).contenu));
    QCOMPARE(transfere.Sujet(), sujet);
    QVERIFY2(transfere.Texte().contains(texte), qPrintable(transfere.Texte()));
  }
};

QTEST_MAIN(TstMailsReels)
#include "tst_mailsreels.moc"
