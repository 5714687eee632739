// The mail composer driven on a seeded base of each engine, opened as the company card opens it:
// a template chosen in the list (merged for the company), copies ticked through "Tous", a file
// attached, sent to the private SMTP server with a double click: one mail, one event on the
// company, the file in the company's documents, the processes fired, the window gone. A send the
// entry refuses leaves everything in place and writes nothing; a missing template hides the
// composer; the proposal lists, the reply, the signature and the group mail proposal.
// With TAMSROW_TEST_SHOTS set, the composer saves pictures of itself there.
#include <QtTest/qtestspontaneevent.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "compose/composegroupe.h"
#include "compose/composeregles.h"
#include "compose/ecranscourrier.h"
#include "compose/formenvoimail.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/processus.h"
#include "data/sql.h"
#include "documents/editeurhtml.h"
#include "events/analysetexte.h"
#include "events/vuesevenements.h"
#include "support/clientmessagerie.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "support/serveurs.h"

namespace {

void photo(QWidget *w, const QString &nom) {
  Support::photo(w, nom + (QTest::currentDataTag() ? Support::suffixe() : QString()));
}

// Runs the event loop until `fini` answers true (20 seconds at most).
bool attendre(const std::function<bool()> &fini) {
  if (fini()) return true;
  QEventLoop boucle;
  QTimer regard, limite;
  QObject::connect(&regard, &QTimer::timeout, &boucle, [&] {
    if (fini()) boucle.quit();
  });
  QObject::connect(&limite, &QTimer::timeout, &boucle, &QEventLoop::quit);
  regard.start(5);
  limite.setSingleShot(true);
  limite.start(20000);
  boucle.exec();
  return fini();
}

QString lire(FormEnvoiMail *m) {
  QString texte = QStringLiteral("<jamais lu>");
  bool lu = false;
  m->LireContenu([&](const QString &t) {
    texte = t;
    lu = true;
  });
  attendre([&] { return lu; });
  return texte;
}

void cliquerLigne(QListWidget *l, int ligne) {
  QListWidgetItem *i = l->item(ligne);
  QVERIFY(i);
  l->scrollToItem(i);
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(i).center());
}

// Ticks the check box of a line of the copy list as the user does.
void cocher(QListWidget *l, int ligne) {
  QListWidgetItem *i = l->item(ligne);
  QVERIFY(i);
  i->setCheckState(i->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

QStringList lignes(QListWidget *l) {
  QStringList t;
  for (int i = 0; i < l->count(); ++i) t << l->item(i)->text();
  return t;
}

qint64 modele(const QString &nom, const QString &sujet, const QString &contenu) {
  return Sql::inserer(QStringLiteral("Modeles"),
                      {{QStringLiteral("NomModele"), nom},
                       {QStringLiteral("TypeModele"), QStringLiteral("0")},
                       {QStringLiteral("Sujet"), sujet},
                       {QStringLiteral("Contenu"), contenu}});
}

struct Appel {
  int declencheur;
  qint64 numSoc, numContact;
  QString valeur;
};

}  // namespace

// The candidate screen as the follow-up refresh sees it: the company of the candidate shown
// and the refresh of its follow-up, counted.
class CandidatTemoin : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qint64 NumSoc MEMBER numSoc)

 public:
  qint64 numSoc = 0;
  int suivis = 0;
  Q_INVOKABLE void AfficherSuiviCV() { ++suivis; }
};

class TstFormEnvoiMail : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  QList<Appel> m_processus;
  qint64 m_soc = 0, m_claire = 0;

  bool ouvrir() {
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(
        QTest::currentDataTag() ? Support::moteurCourant() : Support::Moteur::SQLite);
    qputenv("TAMSROW_SHARE", (Support::dossierSources() + QStringLiteral("/share")).toUtf8());
    Parametres::InitialiserDefauts();
    principale().Utilisateur = QStringLiteral("paul martin");
    principale().Droits.clear();
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("paul@cabinet.fr"));
    m_processus.clear();
    ModProcessus::LancerProcessus.Lier([this](int d, qint64 s, qint64 c, const QString &v) {
      m_processus << Appel{d, s, c, v};
    });
    Courrier::EnregistrerEcrans();
    return m_base->ouverte();
  }

  void reglerSmtp(const Support::ServeurSmtp &s) {
    Parametres::FixerValeur(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
    Parametres::FixerValeur(QStringLiteral("SMTP"), s.hote());
    Parametres::FixerValeur(QStringLiteral("PorSMTP"), QString::number(s.port()));
    Parametres::FixerValeur(QStringLiteral("UseSSL"), QStringLiteral("0"));
    Parametres::FixerValeur(QStringLiteral("CDOAuth"), QStringLiteral("0"));
  }

  // A company with three contacts on the company card.
  QWidget *semer(const Support::ServeurSmtp &s) {
    m_soc = Sql::inserer(QStringLiteral("Societes"),
                         {{QStringLiteral("RaisonSociale"), QStringLiteral("Pelmatic")},
                          {QStringLiteral("Categorie"), QStringLiteral("Clients")}});
    auto contact = [&](const char *nom, const char *prenom, const char *boite) {
      return Sql::inserer(QStringLiteral("Contacts"),
                          {{QStringLiteral("NumSoc"), m_soc},
                           {QStringLiteral("Nom"), QString::fromUtf8(nom)},
                           {QStringLiteral("Prenom"), QString::fromUtf8(prenom)},
                           {QStringLiteral("Email"), s.adresse(QString::fromUtf8(boite))}});
    };
    m_claire = contact("Durand", "Claire", "claire");
    contact("Morel", "Marc", "marc");
    contact("Petit", "Léa", "lea");
    Societes::EnregistrerEcrans();
    QWidget *fiche = Ecrans::Obtenir(ModEvenements::Vues::ecranSocietes());
    auto *carte = fiche ? fiche->findChild<FicheSociete *>() : nullptr;
    if (!carte) return nullptr;
    fiche->resize(1350, 700);
    fiche->show();
    carte->Timer1->stop();
    Ecrans::Appeler(fiche, "AfficherItem", QVariant(m_soc));
    carte->FinirAnimation();
    return fiche;
  }

  // The composer as the company card's business card opens it.
  FormEnvoiMail *ouvrirCommeLaCarte(const QString &destinataire, const QString &nom) {
    QWidget *w = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
    if (!w) return nullptr;
    Ecrans::Appeler(w, "AfficherRepondre");
    w->setProperty("Destinataire", destinataire);
    w->setProperty("Nom", nom);
    w->setProperty("NumSoc", m_soc);
    auto *m = qobject_cast<FormEnvoiMail *>(w);
    attendre([m] { return !m->occupe(); });
    return m;
  }

  QString fichier(const QString &nom, const QByteArray &contenu) {
    const QString d = m_env->nouveauDossier(QStringLiteral("docs-") + nom);
    QFile f(d + QLatin1Char('/') + nom);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(contenu);
    return f.fileName();
  }

 private slots:
  void cleanup() {
    Ecrans::DechargerTout();
    FormEnvoiMail::choisirFichiers() = [](const QString &) { return QStringList(); };
    ModProcessus::LancerProcessus.Delier();
    principale().ODBCcheminPJ.clear();
  }
  void cleanupTestCase() {
    m_base.reset();
    m_env.reset();
  }

  void envoi_data() { Support::moteurs_data(); }
  void envoi() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    reglerSmtp(serveur);
    const bool blobs = Support::moteurCourant() == Support::Moteur::MariaDB;
    if (blobs) principale().ODBCcheminPJ = QStringLiteral("(MySQL)");
    modele(QStringLiteral("Relance - Printemps"), QStringLiteral("Relance #raisonsociale#"),
           QStringLiteral("<html><body><p>Bonjour #prenom#, l\u2019offre de #raisonsociale# vous "
                          "attend.</p></body></html>"));
    modele(QStringLiteral("Cand - Rejet"), QStringLiteral("Votre candidature"),
           QStringLiteral("<html><body>Non</body></html>"));
    QVERIFY(semer(serveur));
    Systeme::RepondeurEnregistreur messages;

    const QString claire =
        QStringLiteral("Claire Durand<%1>").arg(serveur.adresse(QStringLiteral("claire")));
    FormEnvoiMail *m = ouvrirCommeLaCarte(claire, QStringLiteral("Claire Durand"));
    QVERIFY(m);
    QVERIFY(m->width() <= 1366 && m->frameGeometry().height() <= 768);
    QCOMPARE(m->windowTitle(), QStringLiteral("Message"));
    QCOMPARE(m->Emetteur->text(), QStringLiteral("Paul Martin<paul@cabinet.fr>"));
    QVERIFY(!m->Outlookavantenvoi->isVisibleTo(m));
    QCOMPARE(lignes(m->ListeModeles), (QStringList{QStringLiteral("        Cand - Rejet"),
                                                   QStringLiteral("        Relance - Printemps")}));

    // The template, merged for the company on the card and its contact.
    QVERIFY(m->setProperty("NumContact", m_claire));
    cliquerLigne(m->ListeModeles, 1);
    QCOMPARE(m->Text1->text(), QStringLiteral("Relance - Printemps"));
    QCOMPARE(m->Sujet->text(), QStringLiteral("Relance Pelmatic"));
    QVERIFY(attendre([m] { return !m->occupe(); }));
    const QString corps = lire(m);
    QVERIFY2(corps.contains(QStringLiteral("Bonjour Claire, l\u2019offre de Pelmatic")),
             qPrintable(corps));

    // The recipient's list offers the two others; the copy list "Tous" and both.
    QTest::mouseClick(m->Image1.value(0), Qt::LeftButton);
    QVERIFY(m->List1->isVisible());
    QCOMPARE(m->List1->count(), 2);
    QTest::mouseClick(m->Image1.value(0), Qt::LeftButton);
    QVERIFY(!m->List1->isVisible());
    QTest::mouseClick(m->Image1.value(7), Qt::LeftButton);
    QVERIFY(m->List2->isVisible());
    QCOMPARE(
        lignes(m->List2),
        (QStringList{QStringLiteral("Tous"),
                     QStringLiteral("Morel Marc<%1>").arg(serveur.adresse(QStringLiteral("marc"))),
                     QStringLiteral("Petit Léa<%1>").arg(serveur.adresse(QStringLiteral("lea")))}));
    cocher(m->List2, 0);
    QCOMPARE(m->Copie->text(), QStringLiteral("Morel Marc<%1>, Petit Léa<%2>")
                                   .arg(serveur.adresse(QStringLiteral("marc")),
                                        serveur.adresse(QStringLiteral("lea"))));
    QCOMPARE(m->List2->item(2)->checkState(), Qt::Checked);
    QTest::mouseClick(m->Image1.value(7), Qt::LeftButton);
    QVERIFY(!m->List2->isVisible());

    // A file attached through the add button; the dialog starts in the company's folder.
    const QString plan = fichier(QStringLiteral("plan d'accès.pdf"), "%PDF-1.4 plan");
    QString dossierInitial;
    FormEnvoiMail::choisirFichiers() = [&](const QString &d) {
      dossierInitial = d;
      return QStringList{plan};
    };
    QTest::mouseClick(m->AjouterPJ, Qt::LeftButton);
    QCOMPARE(dossierInitial, blobs ? QDir::homePath() : PiecesJointes::DossierSociete(m_soc));
    QCOMPARE(lignes(m->File1), QStringList{QStringLiteral("plan d'accès.pdf")});
    m->HautePriorite->setChecked(true);
    photo(m, QStringLiteral("composeur"));

    // Sent with a double click: one mail, one event, the window gone.
    QTest::mouseClick(m->ImageBouton[0], Qt::LeftButton);
    QTest::mouseClick(m->ImageBouton[0], Qt::LeftButton);
    QVERIFY(attendre([] { return !Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")); }));
    QVERIFY2(messages.textes().isEmpty(), qPrintable(messages.textes().join(u'|')));
    const QList<Support::MessageRecu> recus = serveur.messagesRecus();
    QCOMPARE(recus.size(), 1);
    QCOMPARE(recus.first().expediteur, QStringLiteral("paul@cabinet.fr"));
    QStringList destinataires = recus.first().destinataires;
    destinataires.sort();
    QCOMPARE(destinataires, (QStringList{serveur.adresse(QStringLiteral("claire")),
                                         serveur.adresse(QStringLiteral("lea")),
                                         serveur.adresse(QStringLiteral("marc"))}));
    const QByteArray donnees = recus.first().donnees;
    QVERIFY(donnees.contains("Relance Pelmatic"));
    QVERIFY(donnees.contains("plan"));
    const QList<QVariantMap> evts = Sql::lignes(
        QStringLiteral("SELECT NumSoc, Detail, Utilisateur FROM Evenements ORDER BY Num"));
    QCOMPARE(evts.size(), 1);
    QCOMPARE(evts.first().value(QStringLiteral("NumSoc")).toLongLong(), m_soc);
    const QString detail = evts.first().value(QStringLiteral("Detail")).toString();
    QVERIFY2(detail.startsWith(QStringLiteral("Envoi E-mail à ") + claire +
                               QStringLiteral("\r\nRelance Pelmatic\r\nCopie : Morel Marc<")),
             qPrintable(detail));
    QVERIFY2(detail.contains(QStringLiteral("\r\nPJ : ") + ComposeMail::DossierPJ() +
                             QStringLiteral("/plan d'accès.pdf\r\n")),
             qPrintable(detail));
    QVERIFY2(detail.contains(QStringLiteral("l'offre de Pelmatic")), qPrintable(detail));
    QCOMPARE(evts.first().value(QStringLiteral("Utilisateur")).toString(),
             QStringLiteral("paul martin"));
    if (blobs)
      QCOMPARE(
          Sql::valeur(QStringLiteral("SELECT NomDocument FROM Documents WHERE NumSoc = ?"), {m_soc})
              .toString(),
          QStringLiteral("plan d'accès.pdf"));
    else
      QVERIFY(QFile::exists(PiecesJointes::DossierSociete(m_soc) +
                            QStringLiteral("/plan d'accès.pdf")));
    QCOMPARE(m_processus.size(), 1);
    QCOMPARE(m_processus.first().declencheur, 1);
    QCOMPARE(m_processus.first().numSoc, m_soc);
    QCOMPARE(m_processus.first().valeur, QStringLiteral("Relance - Printemps"));
  }

  // Sent through the desktop mail client, which only shows the mail (the user sends it there,
  // or gives it up): the follow-up says the mail was handed to the client, not sent.
  void envoiParLeClient() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Support::ServeurSmtp serveur;  // its addresses only: nothing goes through it
    QVERIFY2(serveur.disponible(), serveur.erreur());
    modele(QStringLiteral("Relance"), QStringLiteral("Relance #raisonsociale#"),
           QStringLiteral("<html><body><p>Bonjour #prenom#</p></body></html>"));
    QVERIFY(semer(serveur));
    Parametres::FixerValeur(QStringLiteral("TypeEnvoi"), QStringLiteral("1"));
    Support::ClientMessagerieTemoin client(m_env->nouveauDossier(QStringLiteral("bin")));
    QVERIFY(client.pret());
    Systeme::RepondeurEnregistreur messages;
    const QString claire =
        QStringLiteral("Claire Durand<%1>").arg(serveur.adresse(QStringLiteral("claire")));
    FormEnvoiMail *m = ouvrirCommeLaCarte(claire, QStringLiteral("Claire Durand"));
    QVERIFY(m);
    QVERIFY(m->setProperty("NumContact", m_claire));
    cliquerLigne(m->ListeModeles, 0);
    QVERIFY(attendre([m] { return !m->occupe(); }));
    QTest::mouseClick(m->ImageBouton[0], Qt::LeftButton);
    const bool ferme = attendre([] { return !Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")); });
    client.retirer();
    QVERIFY(ferme);
    QVERIFY2(messages.textes().isEmpty(), qPrintable(messages.textes().join(u'|')));
    QTRY_VERIFY(client.appele());
    QVERIFY(client.appels().contains(serveur.adresse(QStringLiteral("claire"))));
    QVERIFY(serveur.messagesRecus().isEmpty());
    const QString detail =
        Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE NumSoc = ?"), {m_soc})
            .toString();
    QVERIFY2(detail.startsWith(QStringLiteral("Envoi E-mail à ") + claire +
                               QStringLiteral(" remis au client de messagerie (envoi non "
                                              "confirmé)\r\nRelance Pelmatic\r\n")),
             qPrintable(detail));
  }

  // A send the entry refuses: the composer stays as the user left it, nothing is written.
  void envoiRefuse_data() { Support::moteurs_data(); }
  void envoiRefuse() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    reglerSmtp(serveur);
    QVERIFY(semer(serveur));
    Systeme::RepondeurEnregistreur messages;
    FormEnvoiMail *m =
        ouvrirCommeLaCarte(QStringLiteral("Claire<pas-une-adresse>"), QStringLiteral("Claire"));
    QVERIFY(m);
    m->Sujet->setText(QStringLiteral("Essai"));
    m->Copie->setText(QStringLiteral("%1;%2").arg(serveur.adresse(QStringLiteral("marc")),
                                                  serveur.adresse(QStringLiteral("lea"))));
    QVERIFY(m->AjouterFichiers({fichier(QStringLiteral("note.txt"), "note")}) == 1);
    QTest::mouseClick(m->ImageBouton[0], Qt::LeftButton);
    QVERIFY(attendre([m] { return !m->occupe(); }));
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")));
    QVERIFY(m->isVisible());
    QCOMPARE(m->Copie->text(), QStringLiteral("%1,%2").arg(serveur.adresse(QStringLiteral("marc")),
                                                           serveur.adresse(QStringLiteral("lea"))));
    QCOMPARE(lignes(m->File1), QStringList{QStringLiteral("note.txt")});
    QVERIFY(serveur.messagesRecus().isEmpty());
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 0);
    QVERIFY(m_processus.isEmpty());
    QVERIFY(!QDir(PiecesJointes::DossierSociete(m_soc)).exists(QStringLiteral("note.txt")));

    // Closed after the failed send, though nothing was typed by hand: the message is not
    // dropped without a word. "Annuler" keeps it on screen, "Oui" keeps it as a draft in the
    // company's follow-up: its addressee, subject, text and attachment.
    const auto fermerParLeCadre = [m] {
      QCloseEvent e;
      QSpontaneKeyEvent::setSpontaneous(&e);
      QApplication::instance()->notify(m, &e);
    };
    messages.vider();
    messages.repondre({3});
    fermerParLeCadre();
    QCOMPARE(messages.textes(), QStringList{QStringLiteral(
                                    "Ce message n'a pas été envoyé. Souhaitez-vous le garder en "
                                    "brouillon ?")});
    QVERIFY(m->isVisible());
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 0);
    // The candidate of that company shown: its follow-up lists the draft at once.
    Ecrans::Enregistrer(QStringLiteral("FormCV"), [] { return new CandidatTemoin; });
    auto *candidat = qobject_cast<CandidatTemoin *>(Ecrans::Devant(QStringLiteral("FormCV")));
    QVERIFY(candidat);
    candidat->numSoc = m_soc;
    candidat->show();
    messages.repondre({1});
    fermerParLeCadre();
    QVERIFY(attendre([] { return !Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")); }));
    QCOMPARE(candidat->suivis, 1);
    const QList<QVariantMap> brouillons =
        Sql::lignes(QStringLiteral("SELECT NumSoc, Detail FROM Evenements"));
    QCOMPARE(brouillons.size(), 1);
    QCOMPARE(brouillons.first().value(QStringLiteral("NumSoc")).toLongLong(), m_soc);
    const QString detail = brouillons.first().value(QStringLiteral("Detail")).toString();
    // A draft is no contact made: not a "Contact E-mail" of the follow-ups.
    QCOMPARE(ModEvenements::DeterminerTypeAction(detail), QStringLiteral("Divers"));
    QVERIFY2(detail.startsWith(QStringLiteral("Brouillon d'E-mail à Claire<pas-une-adresse>\r\n"
                                              "Essai\r\nCopie : ")),
             qPrintable(detail));
    QVERIFY2(detail.contains(QStringLiteral("note.txt")), qPrintable(detail));
    // Opened again from the follow-up: the message as it was left, to finish and send.
    auto *repris = qobject_cast<FormEnvoiMail *>(Ecrans::Devant(QStringLiteral("FormEnvoiMail")));
    QVERIFY(repris);
    QVERIFY(Ecrans::Appeler(repris, "ReprendreBrouillon", QVariantList{detail}));
    QCOMPARE(repris->Destinataire->text(), QStringLiteral("Claire<pas-une-adresse>"));
    QCOMPARE(repris->Sujet->text(), QStringLiteral("Essai"));
    QCOMPARE(repris->Copie->text(),
             QStringLiteral("%1,%2").arg(serveur.adresse(QStringLiteral("marc")),
                                         serveur.adresse(QStringLiteral("lea"))));
    QVERIFY(!repris->ReprendreBrouillon(QStringLiteral("Envoi E-mail à Claire\r\nEssai")));
    QCOMPARE(repris->Sujet->text(), QStringLiteral("Essai"));
  }

  // A draft is no mail sent: kept as an event of the company's follow-up, it asks the right to
  // write events (right 2) of the one who acts. Without it "Oui" says the refusal and where
  // the message stays: the composer, open, with all that was typed; nothing is written. Once
  // the right is given back, the same "Oui" files it.
  void brouillonSansDroit2_data() { Support::moteurs_data(); }
  void brouillonSansDroit2() {
    QVERIFY2(ouvrir(), m_base->erreur());
    m_soc = Sql::inserer(QStringLiteral("Societes"),
                         {{QStringLiteral("RaisonSociale"), QStringLiteral("Pelmatic")},
                          {QStringLiteral("Categorie"), QStringLiteral("Clients")}});
    QVERIFY(m_soc > 0);
    const auto retablir = qScopeGuard([] { principale().Droits.clear(); });
    QStringList droits(21, QStringLiteral("1"));
    droits[2] = QStringLiteral("0");
    principale().Droits = droits.join(u';');
    FormEnvoiMail *m =
        ouvrirCommeLaCarte(QStringLiteral("Claire<claire@pelmatic.fr>"), QStringLiteral("Claire"));
    QVERIFY(m);
    QTest::keyClicks(m->Sujet, QStringLiteral("Devis revu"));
    const auto fermerParLeCadre = [m] {
      QCloseEvent e;
      QSpontaneKeyEvent::setSpontaneous(&e);
      QApplication::instance()->notify(m, &e);
    };
    Systeme::RepondeurEnregistreur messages;
    messages.repondre({1});
    fermerParLeCadre();
    QTest::qWait(50);
    const QStringList textes = messages.textes();
    QCOMPARE(textes.size(), 2);
    QCOMPARE(textes.value(0), QStringLiteral("Ce message n'a pas été envoyé. Souhaitez-vous le "
                                             "garder en brouillon ?"));
    QVERIFY2(textes.value(1).startsWith(Fonctionnel::TexteSansDroits()),
             qPrintable(textes.value(1)));
    QVERIFY2(textes.value(1).contains(QStringLiteral("reste ouvert dans cette fenêtre")),
             qPrintable(textes.value(1)));
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")));
    QVERIFY(m->isVisible());
    QCOMPARE(m->Sujet->text(), QStringLiteral("Devis revu"));
    QCOMPARE(m->brouillon(), 0);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 0);

    // The right given back (by an administrator meanwhile): asked again as the draft is filed.
    principale().Droits.clear();
    messages.vider();
    messages.repondre({1});
    fermerParLeCadre();
    QVERIFY(attendre([] { return !Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")); }));
    const QList<QVariantMap> brouillons =
        Sql::lignes(QStringLiteral("SELECT NumSoc, Detail FROM Evenements"));
    QCOMPARE(brouillons.size(), 1);
    QCOMPARE(brouillons.first().value(QStringLiteral("NumSoc")).toLongLong(), m_soc);
    QVERIFY(brouillons.first()
                .value(QStringLiteral("Detail"))
                .toString()
                .startsWith(QStringLiteral("Brouillon d'E-mail à Claire<claire@pelmatic.fr>")));
  }

  // An address the server refuses: the composer says why, in the server's refusal of that
  // address, and stays as the user left it; nothing is written.
  void refusDuServeur_data() { Support::moteurs_data(); }
  void refusDuServeur() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    reglerSmtp(serveur);
    QVERIFY(semer(serveur));
    Systeme::RepondeurEnregistreur messages;
    FormEnvoiMail *m = ouvrirCommeLaCarte(serveur.adresseRefusee(), QStringLiteral("Claire"));
    QVERIFY(m);
    m->Sujet->setText(QStringLiteral("Essai"));
    QTest::mouseClick(m->ImageBouton[0], Qt::LeftButton);
    QVERIFY(attendre([m] { return !m->occupe(); }));
    QCOMPARE(messages.textes(),
             QStringList{QStringLiteral("Le serveur SMTP a refusé le destinataire %1 : boîte aux "
                                        "lettres inconnue (réponse du serveur : « 550 5.1.1 <%1>: "
                                        "Recipient address rejected: User unknown »).")
                             .arg(serveur.adresseRefusee())});
    QVERIFY(m->isVisible());
    QCOMPARE(m->Sujet->text(), QStringLiteral("Essai"));
    QVERIFY(serveur.messagesRecus().isEmpty());
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 0);
  }

  // A missing template: the question, the composer hidden (kept), the editor on "Ok".
  void modeleAbsent() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Systeme::RepondeurEnregistreur messages(2);
    auto *m = Ecrans::Ecran<FormEnvoiMail>(QStringLiteral("FormEnvoiMail"));
    QVERIFY(m);
    m->show();
    m->AfficherModele(QStringLiteral("Cand - Inconnu"));
    QCOMPARE(messages.dernier(), QStringLiteral("Le modèle Cand - Inconnu n'existe pas. Souhaitez "
                                                "vous le créer maintenant ?"));
    QVERIFY(!m->isVisible());
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormNewModeles")));
    messages.repondre({1});
    m->show();
    m->AfficherModele(QStringLiteral("Cand - Inconnu"));
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormNewModeles")));
    QCOMPARE(Ecrans::SiCharge(QStringLiteral("FormNewModeles"))->property("Modele").toString(),
             QStringLiteral("Cand - Inconnu"));
  }

  // Closed by the user with a message being written: the user is asked first; "Annuler" keeps
  // it as written, "Non" drops it (no draft). A composer left as it was opened closes at once. The
  // template editor opened from the composer leaves the composer open behind it.
  void fermetureEtEditeur() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const auto fermerParLeCadre = [](QWidget *w) {
      QCloseEvent e;
      QSpontaneKeyEvent::setSpontaneous(&e);  // the window manager's close button
      QApplication::instance()->notify(w, &e);
    };
    const QString question =
        QStringLiteral("Ce message n'a pas été envoyé. Souhaitez-vous le garder en brouillon ?");
    modele(QStringLiteral("Relance"), QStringLiteral("Relance"), QStringLiteral("<p>Bonjour</p>"));
    auto *m = qobject_cast<FormEnvoiMail *>(Ecrans::Devant(QStringLiteral("FormEnvoiMail")));
    QVERIFY(m);
    QVERIFY(attendre([m] { return !m->occupe(); }));
    // Untouched: no question.
    Systeme::RepondeurEnregistreur messages(2);
    fermerParLeCadre(m);
    QVERIFY(attendre([] { return !Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")); }));
    QCOMPARE(messages.nombre(), 0);

    // A subject typed, or a body written: the question; "Annuler" keeps all, "Non" drops it.
    for (bool corps : {false, true}) {
      m = qobject_cast<FormEnvoiMail *>(Ecrans::Devant(QStringLiteral("FormEnvoiMail")));
      QVERIFY(m);
      m->AfficherModele(QStringLiteral("Relance"));
      QVERIFY(attendre([m] { return !m->occupe(); }));
      if (corps)
        m->HTMLED->InsererTexte(QStringLiteral("Merci pour votre retour."));
      else
        QTest::keyClicks(m->Sujet, QStringLiteral(" rapide"));
      messages.vider();
      messages.repondre({3});
      fermerParLeCadre(m);
      QVERIFY(attendre([&] { return messages.nombre() == 1; }));
      QCOMPARE(messages.dernier(), question);
      QTest::qWait(50);
      QVERIFY(Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")));
      if (corps) QVERIFY(lire(m).contains(QStringLiteral("Merci pour votre retour.")));
      messages.repondre({2});
      fermerParLeCadre(m);
      QVERIFY(attendre([] { return !Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")); }));
      QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 0);
    }

    // "Modifier le modèle": the editor comes, the composer stays with its message.
    m = qobject_cast<FormEnvoiMail *>(Ecrans::Devant(QStringLiteral("FormEnvoiMail")));
    QVERIFY(m);
    m->AfficherModele(QStringLiteral("Relance"));
    m->Text1->setText(QStringLiteral("Relance"));
    QVERIFY(attendre([m] { return !m->occupe(); }));
    QTest::keyClicks(m->Sujet, QStringLiteral(" urgente"));
    m->MEF_Click(13);
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormNewModeles")));
    QTest::qWait(50);
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")));
    QCOMPARE(m->Sujet->text(), QStringLiteral("Relance urgente"));
    Ecrans::Decharger(QStringLiteral("FormNewModeles"));
    QTest::qWait(50);
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")));
  }

  // The reply quotes the message, answers its sender, and "Re:" the subject; the signature
  // button asks when there is none; "Email société" is offered only with a company address.
  void reponseEtSignature() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Parametres::FixerValeur(QStringLiteral("EmailSociete"), QStringLiteral("contact@cabinet.fr"));
    Parametres::FixerValeur(QStringLiteral("RaisonSociale"), QStringLiteral("Cabinet Martin"));
    Systeme::RepondeurEnregistreur messages(2);
    auto *m = qobject_cast<FormEnvoiMail *>(Ecrans::Devant(QStringLiteral("FormEnvoiMail")));
    QVERIFY(m);
    QVERIFY(m->UtiliserMailSoc->isVisibleTo(m));
    m->AfficherCorps(QStringLiteral("<html><body><p>Premier message</p></body></html>"));
    m->Emetteur->setText(QStringLiteral("Eve<eve@x.fr>"));
    m->Destinataire->setText(QStringLiteral("Paul<paul@cabinet.fr>"));
    m->Sujet->setText(QStringLiteral("Devis"));
    QTest::mouseClick(m->ImageBouton[1], Qt::LeftButton);
    QVERIFY(attendre([m] { return !m->occupe(); }));
    QCOMPARE(m->Destinataire->text(), QStringLiteral("Eve<eve@x.fr>"));
    QCOMPARE(m->Sujet->text(), QStringLiteral("Re:Devis"));
    QCOMPARE(m->Emetteur->text(), QStringLiteral("Paul Martin<paul@cabinet.fr>"));
    const QString page = lire(m);
    QVERIFY2(page.contains(QStringLiteral("Eve&lt;eve@x.fr&gt;")), qPrintable(page));
    QVERIFY(page.contains(QStringLiteral("Premier message")));
    photo(m, QStringLiteral("composeur-reponse"));

    m->InsererSignature();
    QCOMPARE(messages.dernier(), QStringLiteral("Vous n'avez pas défini de signature. "
                                                "Souhaitez-vous le faire maintenant ?"));
    Parametres::FixerValeur(QStringLiteral("MaSignature"),
                            QStringLiteral("Paul Martin\r\nCabinet"));
    m->InsererSignature();
    QVERIFY(attendre([m] { return !m->occupe(); }));
    QVERIFY(lire(m).contains(QStringLiteral("Paul Martin")));

    emit m->UtiliserMailSoc->linkActivated(QStringLiteral("#"));
    QCOMPARE(m->Emetteur->text(), QStringLiteral("Cabinet Martin<contact@cabinet.fr>"));
  }

  // The options the mail path offers: "Ouvrir dans Outlook avant envoi" with the local mail
  // folder sent at once (its tick read by the send), no priority nor receipt with the desktop
  // mail client.
  void optionsDuChemin() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Parametres::FixerValeur(QStringLiteral("TypeEnvoi"), QStringLiteral("0"));
    principale().EnvoiDirectOutlook = 1;
    auto *m = qobject_cast<FormEnvoiMail *>(Ecrans::Devant(QStringLiteral("FormEnvoiMail")));
    QVERIFY(m);
    QVERIFY(m->Outlookavantenvoi->isVisibleTo(m));
    QCOMPARE(m->property("OutlookEnvoiIndirect").toInt(), 0);
    QTest::mouseClick(m->Outlookavantenvoi, Qt::LeftButton);
    QCOMPARE(m->property("OutlookEnvoiIndirect").toInt(), 1);
    Ecrans::Decharger(QStringLiteral("FormEnvoiMail"));
    Parametres::FixerValeur(QStringLiteral("TypeEnvoi"), QStringLiteral("1"));
    m = qobject_cast<FormEnvoiMail *>(Ecrans::Devant(QStringLiteral("FormEnvoiMail")));
    QVERIFY(m);
    QVERIFY(!m->Outlookavantenvoi->isVisibleTo(m));
    QVERIFY(!m->HautePriorite->isEnabled());
    QVERIFY(!m->AccuseReception->isEnabled());
    QVERIFY(m->AvisLecture->isEnabled());
    principale().EnvoiDirectOutlook = 0;
  }

  // The candidate put into a group: the composer on the group's template, addressed to the
  // candidate's contact; a client template leaves the recipient to the user; nothing is sent.
  void courrierDeGroupe_data() { Support::moteurs_data(); }
  void courrierDeGroupe() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Systeme::RepondeurEnregistreur messages;
    const qint64 soc =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("CANDIDATS")}});
    const qint64 contact = Sql::inserer(QStringLiteral("Contacts"),
                                        {{QStringLiteral("NumSoc"), soc},
                                         {QStringLiteral("Nom"), QStringLiteral("Bernard")},
                                         {QStringLiteral("Prenom"), QStringLiteral("Luc")},
                                         {QStringLiteral("Email"), QStringLiteral("b@x.fr")}});
    const qint64 cv =
        Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("NumSoc"), soc},
                                            {QStringLiteral("NumContact"), contact},
                                            {QStringLiteral("Nom"), QStringLiteral("Bernard")}});
    modele(QStringLiteral("Cand - Convocation"), QStringLiteral("Convocation"),
           QStringLiteral("<html>Venez</html>"));
    // A template for a client, by the mark in its name.
    const QString client = QStringLiteral("Prospect - Proposition de CV");
    modele(client, QStringLiteral("Un profil"), QStringLiteral("<html>Profil</html>"));
    Parametres::FixerValeur(QStringLiteral("ListeGroupes"),
                            QStringLiteral("Convoqués;Cand - Convocation|CV Présentés;") + client +
                                QStringLiteral("|Pressentis;"));
    ModTamsrow::ProposerCourrierGroupe(cv, QStringLiteral("Pressentis"));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")));
    ModTamsrow::ProposerCourrierGroupe(cv, QStringLiteral("Convoqués"));
    auto *m = Ecrans::Ecran<FormEnvoiMail>(QStringLiteral("FormEnvoiMail"));
    QVERIFY(m);
    QVERIFY(m->isVisible());
    // The candidate by first name and name, as every window addresses a contact.
    QCOMPARE(m->Destinataire->text(), QStringLiteral("Luc Bernard<b@x.fr>"));
    QCOMPARE(m->property("NumSoc").toLongLong(), soc);
    QCOMPARE(m->property("NumContact").toLongLong(), contact);
    QCOMPARE(m->Sujet->text(), QStringLiteral("Convocation"));
    ModTamsrow::ProposerCourrierGroupe(cv, QStringLiteral("CV Présentés"));
    QCOMPARE(m->Destinataire->text(), QString());
    QCOMPARE(m->property("NumSoc").toLongLong(), -1);
    QCOMPARE(m->Sujet->text(), QStringLiteral("Un profil"));
    QCOMPARE(principale().NumContact, QStringLiteral("-1"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 0);
  }
};

QTEST_MAIN(TstFormEnvoiMail)
#include "tst_formenvoimail.moc"
