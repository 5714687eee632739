// The SMS window with the shell's bindings, on both engines: opened on a contact, its counter,
// "Envoyer" sending a real mail to the private SMTP server at the gateway address built from
// "#mobileint2#", then the event filed once on the contact's company. Then the paths that
// close the window without filing: an unknown contact, no mobile, no gateway, an empty
// message, a gateway that refuses the mail, no sender address.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include "calls/formenvoisms.h"
#include "calls/lienappels.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "mail/modemails.h"
#include "shell/liaisons.h"
#include "support/clientmessagerie.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "support/serveurs.h"
#include "ui/controles.h"

namespace {

void regler(const char *cle, const QString &valeur) {
  QVERIFY2(Parametres::FixerValeur(QString::fromLatin1(cle), valeur), cle);
}

void reglerSmtp(const Support::ServeurSmtp &s) {
  regler("TypeEnvoi", QStringLiteral("2"));
  regler("SMTP", s.hote());
  regler("PorSMTP", QString::number(s.port()));
  regler("UseSSL", QStringLiteral("0"));
  regler("CDOAuth", QStringLiteral("1"));
  regler("CodeUtilisateurOut", s.compte());
  regler("MotDePasseOut", s.motDePasse());
}

// Types `texte` (the test keyboard knows only ASCII: other characters are inserted).
void taper(QPlainTextEdit *e, const QString &texte) {
  e->setFocus();
  for (const QChar c : texte) {
    if (c.unicode() < 128)
      QTest::keyClick(e, c.toLatin1());
    else
      e->insertPlainText(QString(c));
  }
}

void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

qint64 contact(qint64 numSoc, const QString &mobile, const QString &telephone = QString()) {
  return Sql::inserer(QStringLiteral("Contacts"),
                      {{QStringLiteral("NumSoc"), numSoc},
                       {QStringLiteral("Nom"), QStringLiteral("Durand")},
                       {QStringLiteral("Prenom"), QStringLiteral("Zoé")},
                       {QStringLiteral("Telephone"), telephone},
                       {QStringLiteral("Mobile"), mobile}});
}

int evenements() {
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt();
}

}  // namespace

class TstFormEnvoiSMS : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  qint64 m_soc = 0;

  bool ouvrir() {
    Ecrans::DechargerTout();
    m_base.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    Parametres::InitialiserDefauts();
    principale().Utilisateur = QStringLiteral("paul MARTIN");
    ModEmails::SaisieAdresse.Lier([](const QString &) { return QString(); });
    if (!m_base->ouverte()) return false;
    m_soc = Sql::inserer(QStringLiteral("Societes"),
                         {{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")},
                          {QStringLiteral("NomContact"), QString()}});
    return m_soc > 0;
  }

  static FormEnvoiSMS *ouvrirSms(qint64 numContact) {
    QWidget *w = Ecrans::Devant(QStringLiteral("FormEnvoiSMS"));
    w->setProperty("NumContact", numContact);
    return qobject_cast<FormEnvoiSMS *>(w);
  }

 private slots:
  void initTestCase() {
    ModTelephone::DefinirLangueSysteme(QLocale(QLocale::French, QLocale::France));
    Shell::LierOperations();
  }
  void cleanup() {
    ModEmails::SaisieAdresse.Lier({});
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
  }

  // Sent through the desktop mail client (its stand-in records the call): the text was only
  // handed over, and the window and the follow-up say so rather than "sent".
  void envoiParLeClient_data() { Support::moteurs_data(); }
  void envoiParLeClient() {
    QVERIFY2(ouvrir(), m_base->erreur());
    regler("TypeEnvoi", QStringLiteral("1"));
    regler("EmailSMS", QStringLiteral("#mobileint2#@sms.exemple.fr"));
    regler("MonEmail", QStringLiteral("paul@exemple.fr"));
    Support::ClientMessagerieTemoin client(m_env->nouveauDossier(QStringLiteral("bin")));
    QVERIFY(client.pret());
    const qint64 zoe = contact(m_soc, QStringLiteral("06 12 34 56 78"));
    Systeme::RepondeurEnregistreur r;
    FormEnvoiSMS *f = ouvrirSms(zoe);
    QVERIFY(f);
    const QString message = QStringLiteral("Rendez-vous confirmé");
    taper(f->Text1, message);
    cliquer(f->BoutonZel1);
    client.retirer();
    QCOMPARE(r.textes(),
             QStringList{QStringLiteral("SMS remis au client de messagerie (envoi non confirmé)")});
    // The client is started detached: its record comes when it has run.
    QTRY_VERIFY(client.appels().contains(QStringLiteral("@sms.exemple.fr")));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements")).toString(),
             QStringLiteral("Envoi SMS remis au client de messagerie (envoi non confirmé)\r\n") +
                 message);
  }

  void envoiParLaPasserelle_data() { Support::moteurs_data(); }
  void envoiParLaPasserelle() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    reglerSmtp(serveur);
    regler("EmailSMS", QStringLiteral("#mobileint2#@") + serveur.domaine());
    regler("ObjetSMS", QStringLiteral("SMS pour #mobile#"));
    regler("MonEmail", serveur.adresse(QStringLiteral("paul")));
    const qint64 zoe = contact(m_soc, QStringLiteral("06 12 34 56 78"));
    Systeme::RepondeurEnregistreur r;

    FormEnvoiSMS *f = ouvrirSms(zoe);
    QVERIFY(f && f->isVisible());
    QCOMPARE(f->windowTitle(), QStringLiteral("Envoi SMS à Zoé Durand (0612345678)"));
    QCOMPARE(f->NumSoc->text(), QString::number(m_soc));
    QVERIFY(f->Label1->text().isEmpty());
    const QString message = QStringLiteral("J'arrive à 10h, gardez-moi l'échantillon n°2");
    taper(f->Text1, message);
    QCOMPARE(f->Label1->text(),
             QStringLiteral("Caractères restants : %1").arg(160 - message.size()));
    QVERIFY(f->width() <= 1366 && f->height() <= 768);
    Support::photo(f, QStringLiteral("sms") + Support::suffixe());

    cliquer(f->BoutonZel1);
    QCOMPARE(r.textes(), QStringList{QStringLiteral("SMS envoyé")});
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormEnvoiSMS")));

    const QList<Support::MessageRecu> recus = serveur.messagesRecus();
    QCOMPARE(recus.size(), 1);
    QCOMPARE(recus.at(0).destinataires,
             QStringList{QStringLiteral("+33612345678@") + serveur.domaine()});
    QCOMPARE(recus.at(0).expediteur, serveur.adresse(QStringLiteral("paul")));
    const QString donnees = QString::fromUtf8(recus.at(0).donnees);
    QVERIFY2(donnees.contains(QLatin1String("Subject: SMS pour 0612345678")), qPrintable(donnees));
    QVERIFY(donnees.contains(QLatin1String("Paul Martin")));

    const QList<QVariantMap> l = Sql::lignes(QStringLiteral("SELECT * FROM Evenements"));
    QCOMPARE(l.size(), 1);
    QCOMPARE(l.at(0).value(QStringLiteral("NumSoc")).toLongLong(), m_soc);
    QCOMPARE(l.at(0).value(QStringLiteral("Detail")).toString(),
             QStringLiteral("Envoi SMS \r\n") + message);
    QCOMPARE(l.at(0).value(QStringLiteral("Utilisateur")).toString(),
             QStringLiteral("paul MARTIN"));
    QCOMPARE(Sql::lireDateHeure(l.at(0).value(QStringLiteral("DateEvenement"))),
             Support::instantDeReference());
  }

  // The gateway's address refused by the server: the window says why, in the server's words,
  // and files nothing.
  void passerelleRefusee_data() { Support::moteurs_data(); }
  void passerelleRefusee() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    reglerSmtp(serveur);
    regler("EmailSMS", QStringLiteral("refuse#mobileint2#@") + serveur.domaine());
    regler("MonEmail", serveur.adresse(QStringLiteral("paul")));
    const qint64 zoe = contact(m_soc, QStringLiteral("06 12 34 56 78"));
    Systeme::RepondeurEnregistreur r;
    FormEnvoiSMS *f = ouvrirSms(zoe);
    QVERIFY(f);
    taper(f->Text1, QStringLiteral("Rendez-vous confirmé"));
    cliquer(f->BoutonZel1);
    const QString adresse = QStringLiteral("refuse+33612345678@") + serveur.domaine();
    QCOMPARE(r.textes(),
             QStringList{QStringLiteral("Le serveur SMTP a refusé le destinataire %1 : boîte aux "
                                        "lettres inconnue (réponse du serveur : « 550 5.1.1 <%1>: "
                                        "Recipient address rejected: User unknown »).")
                             .arg(adresse)});
    QVERIFY(serveur.messagesRecus().isEmpty());
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 0);
  }

  // The company list closes the window while the mail path waits for the server: the text
  // that left is filed all the same, and nothing touches the window that is gone.
  void fermeePendantEnvoi_data() { Support::moteurs_data(); }
  void fermeePendantEnvoi() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    reglerSmtp(serveur);
    regler("EmailSMS", QStringLiteral("#mobile#@") + serveur.domaine());
    regler("MonEmail", serveur.adresse(QStringLiteral("paul")));
    Systeme::RepondeurEnregistreur r;
    QPointer<FormEnvoiSMS> f = ouvrirSms(contact(m_soc, QStringLiteral("0612345678")));
    taper(f->Text1, QStringLiteral("Bonjour"));
    // Called directly: the unload must come from inside the send's wait, not before it.
    QTimer::singleShot(0, [] { Ecrans::Decharger(QStringLiteral("FormEnvoiSMS")); });
    f->BoutonZel1_Click();
    QVERIFY(!f);
    QCOMPARE(r.textes(), QStringList{QStringLiteral("SMS envoyé")});
    QCOMPARE(serveur.messagesRecus().size(), 1);
    QCOMPARE(evenements(), 1);
  }

  // Every failing path sends no mail and files no event; the window closes, but for a
  // gateway not set yet, where it keeps the text typed.
  void sansEnvoi_data() { Support::moteurs_data(); }
  void sansEnvoi() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    reglerSmtp(serveur);
    regler("MonEmail", serveur.adresse(QStringLiteral("paul")));
    const qint64 zoe = contact(m_soc, QStringLiteral("0612345678"));
    const qint64 fixe = contact(m_soc, QString(), QStringLiteral("0145678902"));
    const qint64 parFixe = contact(m_soc, QString(), QStringLiteral("+336 99 88 77 66"));
    Systeme::RepondeurEnregistreur r(2);
    auto ferme = [] { return !Ecrans::EstCharge(QStringLiteral("FormEnvoiSMS")); };

    ouvrirSms(zoe + 1000);
    QCOMPARE(r.dernier(), QStringLiteral("Problème d'accès à ce contact"));
    QTRY_VERIFY(ferme());
    ouvrirSms(fixe);
    QCOMPARE(r.dernier(),
             QStringLiteral("Ce contact ne possède pas de numéro de téléphone mobile"));
    QTRY_VERIFY(ferme());
    // A French mobile stored as the main phone serves.
    QCOMPARE(ouvrirSms(parFixe)->Mobile(), QStringLiteral("0699887766"));
    Ecrans::Decharger(QStringLiteral("FormEnvoiSMS"));

    // No gateway: the question ("Annuler"); the window stays with the text typed, nothing
    // sent, and closes by its own "Annuler".
    r.vider();
    FormEnvoiSMS *f = ouvrirSms(zoe);
    taper(f->Text1, QStringLiteral("Bonjour"));
    cliquer(f->BoutonZel1);
    QCOMPARE(r.textes(), QStringList{QStringLiteral("Vous n'avez pas configuré l'envoi des SMS. "
                                                    "Souhaitez vous le faire maintenant ?")});
    QTest::qWait(100);
    QVERIFY(!ferme());
    QVERIFY(f->isVisible());
    QCOMPARE(f->Text1->toPlainText(), QStringLiteral("Bonjour"));
    QCOMPARE(serveur.messagesRecus().size(), 0);
    cliquer(f->BoutonZel2);
    QTRY_VERIFY(ferme());

    // An empty message: closed without a word.
    regler("EmailSMS", QStringLiteral("#mobile#@") + serveur.domaine());
    r.vider();
    f = ouvrirSms(zoe);
    cliquer(f->BoutonZel1);
    QCOMPARE(r.nombre(), 0);
    QTRY_VERIFY(ferme());

    // The gateway refuses the mail: the mail path reports it, nothing is filed.
    regler("EmailSMS", serveur.adresseRefusee());
    f = ouvrirSms(zoe);
    taper(f->Text1, QStringLiteral("Bonjour"));
    cliquer(f->BoutonZel1);
    QVERIFY(!r.textes().contains(QStringLiteral("SMS envoyé")));
    QTRY_VERIFY(ferme());

    // No sender at all: the question about the user's address, then the mail path asks for
    // one; no answer, no mail.
    regler("EmailSMS", QStringLiteral("#mobile#@") + serveur.domaine());
    regler("MonEmail", QString());
    regler("EmailSociete", QString());
    r.vider();
    f = ouvrirSms(zoe);
    taper(f->Text1, QStringLiteral("Bonjour"));
    cliquer(f->BoutonZel1);
    QVERIFY(r.textes().contains(QStringLiteral(
        "Vous n'avez pas renseigné votre e-mail pour pouvoir émettre et recevoir des Messages. "
        "Souhaitez-vos le faire maintenant ?")));
    QTRY_VERIFY(ferme());

    QCOMPARE(evenements(), 0);
    QVERIFY(serveur.messagesRecus().isEmpty());
  }
};

QTEST_MAIN(TstFormEnvoiSMS)
#include "tst_formenvoisms.moc"
