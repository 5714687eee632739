// Section 13 of the settings window against the stand-in for Google's servers: the account
// text and its sign-in link, the sign-in through the browser (consent, code, token) and the
// calendars the account owns, the answers without calendars, a picked calendar gone from the
// account, the window kept live while Google answers, and the link table SyncGCal made on
// both engines.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "bancparametres.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/secrets.h"
#include "data/sql.h"
#include "settings/formparametres.h"
#include "settings/pagegoogleregles.h"
#include "shell/liaisonscomptes.h"
#include "support/fauxgoogle.h"
#include "support/data/photo.h"
#include "sync/gcalhorsfenetre.h"
#include "sync/googleservices.h"

namespace {

const QString kCompte = QStringLiteral("jean.dupont@exemple.fr");

template <class T>
T *pageGoogle_controle(QWidget *w, const char *nom) {
  T *c = w->findChild<T *>(QString::fromUtf8(nom));
  if (!c) qWarning("controle absent : %s", nom);
  return c;
}

void pageGoogle_cliquer(QWidget *w) {
  QVERIFY(w && w->isVisible());
  // A box on its mark: the box may be wider than its caption.
  QTest::mouseClick(w, Qt::LeftButton, {},
                    qobject_cast<QCheckBox *>(w) ? QPoint(8, w->height() / 2) : w->rect().center());
}

void pageGoogle_cliquerLigne(QListWidget *l, const QString &texte) {
  const QList<QListWidgetItem *> items = l->findItems(texte, Qt::MatchExactly);
  QVERIFY2(items.size() == 1, qPrintable(texte));
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(items.first()).center());
}

// One test's bench: a base, the stand-in server, the Google settings pointing at it, the
// browser that follows the consent page back to the program, and the page's real services.
struct BancGoogle {
  BancParametres banc;
  Support::FauxGoogle google;
  QNetworkAccessManager navigateur;
  QList<QUrl> pagesOuvertes;

  explicit BancGoogle(Support::Moteur moteur) : banc(moteur) {
    GoogleServices::Reglages &r = GoogleServices::reglages();
    r = GoogleServices::Reglages();
    r.ClientId = google.ClientId;
    r.ClientSecret = google.ClientSecret;
    r.AdresseConsentement = google.adresse() + QStringLiteral("/o/oauth2/auth");
    r.AdresseJeton = google.adresse() + QStringLiteral("/oauth2/v3/token");
    r.AdresseApi = google.adresse();
    r.DelaiMs = 20000;
    GoogleServices::AuthentificationOk = GoogleServices::ErreurAuthentification = false;
    GoogleServices::CodeAutorisation.clear();
    google.Agendas = {
        {QStringLiteral("agenda-perso"), QStringLiteral("Personnel"), QStringLiteral("owner")},
        {QStringLiteral("agenda-equipe"), QStringLiteral("Equipe"), QStringLiteral("reader")},
        {QStringLiteral("agenda-projets"), QStringLiteral("Projets"), QStringLiteral("owner")},
        {QStringLiteral("agenda-commun"), QStringLiteral("Commun"), QStringLiteral("writer")}};
    GoogleServices::DefinirNavigateur([this](const QUrl &u) {
      pagesOuvertes << u;
      navigateur.get(QNetworkRequest(u));
    });
    Shell::LierComptes();
  }
  ~BancGoogle() {
    GoogleServices::DefinirNavigateur({});
    // No worker may outlive the server it talks to.
    QTRY_COMPARE(GCalHorsFenetre::RequetesEnCours(), 0);
  }

  // A signed-in user of kCompte whose token expires in an hour.
  void connecter() {
    Principale &p = principale();
    p.GoogleUsername = kCompte;
    p.GoogleJetonAcces = google.emettreJeton();
    p.GoogleJetonRafraichissement = google.Rafraichissement;
    p.GoogleExpiration = QDateTime::currentDateTime().addSecs(3600);
  }
};

FormParametres *pageGoogle_ouvrir() {
  Ecrans::AfficherParam(13);
  FormParametres *f = FormParametres::Instance();
  if (f && !QTest::qWaitForWindowExposed(f)) return nullptr;
  return f;
}

void pageGoogle_taperCompte(FormParametres *f, const QString &texte) {
  auto *compte = pageGoogle_controle<QLineEdit>(f, "GoogleAccount");
  QVERIFY(compte);
  compte->setFocus();
  compte->selectAll();
  QTest::keyClick(compte, Qt::Key_Delete);
  QTest::keyClicks(compte, texte);
}

// The account as saved, edited without ever losing the address shape: "Se connecter" shows
// and the token is kept.
void pageGoogle_retoucherCompte(FormParametres *f) {
  auto *compte = pageGoogle_controle<QLineEdit>(f, "GoogleAccount");
  QVERIFY(compte);
  compte->setFocus();
  compte->end(false);
  QTest::keyClick(compte, Qt::Key_X);
  QTest::keyClick(compte, Qt::Key_Backspace);
  QCOMPARE(compte->text(), kCompte);
}

bool pageGoogle_libre(FormParametres *f) {
  return pageGoogle_controle<QLabel>(f, "EtatGoogle")->text().isEmpty() ||
         !pageGoogle_controle<QLabel>(f, "EtatGoogle")->text().endsWith(QLatin1String("..."));
}

}  // namespace

class TstPageGoogle : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Parametrage::EnregistrerEcrans([](const QString &, const QStringList &) { return true; });
  }
  void cleanup() {
    Ecrans::DechargerTout();
    principale().reinitialiser();
  }

  void adresse_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("adresse");
    QTest::newRow("adresse") << "jean.dupont@exemple.fr" << true;
    QTest::newRow("point après l'arobase") << "a@b.c" << true;
    QTest::newRow("seul point avant l'arobase") << "jean.dupont@exemple" << false;
    QTest::newRow("sans arobase") << "jean.dupont.fr" << false;
    QTest::newRow("vide") << "" << false;
  }
  void adresse() {
    QFETCH(QString, texte);
    QFETCH(bool, adresse);
    QCOMPARE(PageGoogle::AdresseGoogle(texte), adresse);
  }

  // Typing a new address: the first keystroke that breaks the address shape forgets the token
  // and the calendar; "Se connecter" shows once the text looks like an address again.
  void saisieDuCompte() {
    BancGoogle b(Support::Moteur::SQLite);
    b.connecter();
    Principale &p = principale();
    p.AgendaId = QStringLiteral("agenda-perso");
    p.GoogleAgenda = QStringLiteral("Personnel");
    FormParametres *f = pageGoogle_ouvrir();
    QVERIFY(f);
    auto *lien = pageGoogle_controle<QLabel>(f, "Label11");
    QVERIFY(!lien->isVisible());
    auto *compte = pageGoogle_controle<QLineEdit>(f, "GoogleAccount");
    compte->setFocus();
    compte->setText(kCompte);
    compte->end(false);
    QTest::keyClick(compte, Qt::Key_A);  // still an address
    QVERIFY(lien->isVisible());
    QVERIFY(!p.GoogleJetonAcces.isEmpty());
    QCOMPARE(p.AgendaId, QStringLiteral("agenda-perso"));
    pageGoogle_taperCompte(f, QStringLiteral("paul@exemple"));
    QVERIFY(!lien->isVisible());
    QVERIFY(p.GoogleJetonAcces.isEmpty());
    QVERIFY(p.GoogleJetonRafraichissement.isEmpty());
    QVERIFY(p.AgendaId.isEmpty());
    QVERIFY(p.GoogleAgenda.isEmpty());
    QVERIFY(!pageGoogle_controle<QLineEdit>(f, "GoogleAgenda")->isVisible());
    QTest::keyClicks(compte, QStringLiteral(".fr"));
    QVERIFY(lien->isVisible());
    QCOMPARE(f->page().valeur(QStringLiteral("GoogleAccount")), QStringLiteral("paul@exemple.fr"));
  }

  // No token: "Se connecter" opens the consent page in the browser for the account; the code
  // comes back to the loopback address, is exchanged, and the calendars the account owns are
  // listed, the first one selected. The window is live all along.
  void connexion() {
    BancGoogle b(Support::Moteur::SQLite);
    Systeme::RepondeurEnregistreur r;
    FormParametres *f = pageGoogle_ouvrir();
    QVERIFY(f);
    pageGoogle_taperCompte(f, kCompte);
    pageGoogle_cliquer(pageGoogle_controle<QLabel>(f, "Label11"));
    // Back from the click before Google said anything.
    QVERIFY(!pageGoogle_controle<QLabel>(f, "EtatGoogle")->text().isEmpty());
    QVERIFY(principale().GoogleJetonAcces.isEmpty());
    QTRY_COMPARE(principale().ListeAgenda,
                 (QStringList{QStringLiteral("Personnel"), QStringLiteral("Projets")}));
    QTRY_VERIFY(pageGoogle_libre(f));
    QCOMPARE(b.pagesOuvertes.size(), 1);
    QCOMPARE(b.google.DernierLoginHint, kCompte);
    const Principale &p = principale();
    QCOMPARE(p.ListeAgendasIds,
             (QStringList{QStringLiteral("agenda-perso"), QStringLiteral("agenda-projets")}));
    QCOMPARE(p.AgendaId, QStringLiteral("agenda-perso"));
    QCOMPARE(p.GoogleUsername, kCompte);
    QVERIFY(!p.GoogleJetonAcces.isEmpty());
    QCOMPARE(p.GoogleJetonRafraichissement, b.google.Rafraichissement);
    auto *agenda = pageGoogle_controle<QLineEdit>(f, "GoogleAgenda");
    QVERIFY(agenda->isVisible());
    QCOMPARE(agenda->text(), QStringLiteral("Personnel"));
    QCOMPARE(pageGoogle_controle<QLabel>(f, "Label11")->text(), QStringLiteral("Se connecter"));
    QTest::mouseClick(pageGoogle_controle<QWidget>(f, "Image15"), Qt::LeftButton);
    auto *liste = pageGoogle_controle<QListWidget>(f, "ListeAgenda");
    QVERIFY(liste->isVisible());
    QCOMPARE(liste->count(), 2);
    QCOMPARE(r.nombre(), 0);
    Support::photo(f,
                   QStringLiteral("parametres-google") + Support::suffixe(Support::Moteur::SQLite));

    // Signed in: "Se connecter" again asks for no consent.
    pageGoogle_cliquer(pageGoogle_controle<QLabel>(f, "Label11"));
    QTRY_VERIFY(pageGoogle_libre(f));
    QCOMPARE(b.pagesOuvertes.size(), 1);
  }

  // Without the installation's client id and secret, "Se connecter" says so in French and
  // opens no browser. Typed on the page they serve the sign-in at once; once applied, the id
  // is a shared setting and the secret lies in the Secrets store, never in the base.
  void clientDeLInstallation() {
    BancGoogle b(Support::Moteur::SQLite);
    GoogleServices::Reglages &rg = GoogleServices::reglages();
    rg.ClientId.clear();
    rg.ClientSecret.clear();
    Systeme::RepondeurEnregistreur r;
    FormParametres *f = pageGoogle_ouvrir();
    QVERIFY(f);
    pageGoogle_taperCompte(f, kCompte);
    auto *lien = pageGoogle_controle<QLabel>(f, "Label11");
    pageGoogle_cliquer(lien);
    QCOMPARE(r.nombre(), 1);
    QVERIFY(r.dernier().startsWith(QStringLiteral("La connexion à Google n'est pas configurée")));
    QCOMPARE(pageGoogle_controle<QLabel>(f, "EtatGoogle")->text(),
             QStringLiteral("ID client et code secret Google non renseignés."));
    QVERIFY(b.pagesOuvertes.isEmpty());
    QVERIFY(principale().GoogleJetonAcces.isEmpty());
    Support::photo(f, QStringLiteral("parametres-google-sans-client"));

    for (const auto &[cle, valeur] : {std::pair{"GoogleClientId", b.google.ClientId},
                                      std::pair{"GoogleClientSecret", b.google.ClientSecret}}) {
      auto *champ = pageGoogle_controle<QLineEdit>(f, cle);
      QVERIFY(champ);
      champ->setFocus();
      QTest::keyClicks(champ, valeur);
    }
    QCOMPARE(pageGoogle_controle<QLineEdit>(f, "GoogleClientSecret")->echoMode(),
             QLineEdit::Password);
    pageGoogle_cliquer(lien);
    QTRY_COMPARE(principale().ListeAgenda,
                 (QStringList{QStringLiteral("Personnel"), QStringLiteral("Projets")}));
    QCOMPARE(b.pagesOuvertes.size(), 1);
    QCOMPARE(r.nombre(), 1);

    pageGoogle_cliquer(pageGoogle_controle<QWidget>(f, "BoutonZel2"));  // "Appliquer..."
    const QString partage =
        Sql::valeur(QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE UserName = ?"),
                    {QStringLiteral("Systeme")})
            .toString();
    QVERIFY(partage.contains(QStringLiteral("GoogleClientId=") + b.google.ClientId));
    QVERIFY(partage.contains(QStringLiteral("GoogleClientSecret=\r\n")));
    QVERIFY(!partage.contains(b.google.ClientSecret));
    bool rangee = false;
    for (const QString &cle : Secrets::Cles())
      if (cle.endsWith(QStringLiteral("|GoogleClientSecret")))
        rangee = Secrets::Lire(cle) == b.google.ClientSecret;
    QVERIFY(rangee);
  }

  // The consent never comes back: the wait ends at its time-out, or at once on "Annuler la
  // connexion"; no token, no list, nothing else changed.
  void consentementAbandonne_data() {
    QTest::addColumn<bool>("annuler");
    QTest::newRow("délai dépassé") << false;
    QTest::newRow("annulé") << true;
  }
  void consentementAbandonne() {
    QFETCH(bool, annuler);
    BancGoogle b(Support::Moteur::SQLite);
    GoogleServices::DefinirNavigateur([](const QUrl &) {});  // the browser never answers
    const int delai = PageGoogle::DelaiConsentementMs();
    PageGoogle::DelaiConsentementMs() = annuler ? 60000 : 300;
    FormParametres *f = pageGoogle_ouvrir();
    QVERIFY(f);
    pageGoogle_taperCompte(f, kCompte);
    auto *lien = pageGoogle_controle<QLabel>(f, "Label11");
    pageGoogle_cliquer(lien);
    QTRY_COMPARE(lien->text(), QStringLiteral("Annuler la connexion"));
    if (annuler) pageGoogle_cliquer(lien);
    QTRY_COMPARE(lien->text(), QStringLiteral("Se connecter"));
    PageGoogle::DelaiConsentementMs() = delai;
    QVERIFY(!pageGoogle_controle<QLabel>(f, "EtatGoogle")->text().isEmpty());
    QVERIFY(principale().GoogleJetonAcces.isEmpty());
    QVERIFY(principale().ListeAgenda.isEmpty());
    QVERIFY(b.google.requetes("POST", QStringLiteral("/oauth2")).isEmpty());
  }

  // Answers without a calendar to keep: only other access roles, no "items" member, an empty
  // "items" array (the calendar in use stays), an error answer (the lists stay).
  void listesSansAgenda_data() {
    QTest::addColumn<QString>("cas");
    QTest::addColumn<QStringList>("liste");
    QTest::addColumn<QString>("agendaId");
    QTest::newRow("autres rôles") << "roles" << QStringList() << "";
    QTest::newRow("sans items") << "sansitems" << QStringList() << "";
    QTest::newRow("items vide") << "vide" << QStringList() << "agenda-ancien";
    QTest::newRow("erreur") << "erreur" << QStringList{QStringLiteral("Ancien")} << "agenda-ancien";
  }
  void listesSansAgenda() {
    QFETCH(QString, cas);
    QFETCH(QStringList, liste);
    QFETCH(QString, agendaId);
    BancGoogle b(Support::Moteur::SQLite);
    b.connecter();
    Principale &p = principale();
    p.ListeAgenda = {QStringLiteral("Ancien")};
    p.ListeAgendasIds = {QStringLiteral("agenda-ancien")};
    p.AgendaId = QStringLiteral("agenda-ancien");
    p.GoogleAgenda = QStringLiteral("Ancien");
    if (cas == QLatin1String("roles"))
      b.google.Agendas = {
          {QStringLiteral("agenda-equipe"), QStringLiteral("Equipe"), QStringLiteral("reader")},
          {QStringLiteral("agenda-commun"), QStringLiteral("Commun"), QStringLiteral("writer")}};
    else if (cas == QLatin1String("sansitems"))
      b.google.ListeSansItems = true;
    else if (cas == QLatin1String("vide"))
      b.google.Agendas.clear();
    Parametres::FixerValeur(QStringLiteral("GoogleAccount"), kCompte);
    FormParametres *f = pageGoogle_ouvrir();
    QVERIFY(f);
    pageGoogle_retoucherCompte(f);
    QCOMPARE(p.AgendaId, QStringLiteral("agenda-ancien"));
    if (cas == QLatin1String("erreur")) {
      // Signed in, then Google fails on the list.
      b.google.StatutsForces.insert(QStringLiteral("liste"), 500);
    }
    pageGoogle_cliquer(pageGoogle_controle<QLabel>(f, "Label11"));
    QTRY_VERIFY(!b.google.requetes("GET", QStringLiteral("/calendar")).isEmpty());
    QTRY_VERIFY2(pageGoogle_libre(f),
                 qPrintable(pageGoogle_controle<QLabel>(f, "EtatGoogle")->text()));
    QCOMPARE(p.ListeAgenda, liste);
    QCOMPARE(p.AgendaId, agendaId);
    QCOMPARE(pageGoogle_controle<QListWidget>(f, "ListeAgenda")->count(), int(liste.size()));
    QVERIFY(b.pagesOuvertes.isEmpty());
  }

  // A calendar picked in the list is checked on Google first, the window live meanwhile: a
  // calendar still there is taken; one gone gives the message and the list read again; no
  // answer gives its message and changes nothing.
  void choixAgenda_data() {
    QTest::addColumn<QString>("cas");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("agendaId");
    QTest::addColumn<QStringList>("liste");
    const QStringList deux{QStringLiteral("Personnel"), QStringLiteral("Projets")};
    QTest::newRow("présent") << "present"
                             << ""
                             << "agenda-projets" << deux;
    QTest::newRow("disparu") << "disparu"
                             << "Cet agenda n'existe plus, veuillez en sélectionner un autre."
                             << "agenda-perso" << QStringList{QStringLiteral("Personnel")};
    QTest::newRow("sans réponse") << "erreur"
                                  << "Pas de réponse du serveur Google."
                                  << "agenda-perso" << deux;
  }
  void choixAgenda() {
    QFETCH(QString, cas);
    QFETCH(QString, message);
    QFETCH(QString, agendaId);
    QFETCH(QStringList, liste);
    BancGoogle b(Support::Moteur::SQLite);
    Systeme::RepondeurEnregistreur r;
    b.connecter();
    Principale &p = principale();
    p.ListeAgenda = {QStringLiteral("Personnel"), QStringLiteral("Projets")};
    p.ListeAgendasIds = {QStringLiteral("agenda-perso"), QStringLiteral("agenda-projets")};
    p.AgendaId = QStringLiteral("agenda-perso");
    p.GoogleAgenda = QStringLiteral("Personnel");
    FormParametres *f = pageGoogle_ouvrir();
    QVERIFY(f);
    QTest::mouseClick(pageGoogle_controle<QWidget>(f, "Image15"), Qt::LeftButton);
    auto *l = pageGoogle_controle<QListWidget>(f, "ListeAgenda");
    QVERIFY(l->isVisible());
    if (cas == QLatin1String("disparu"))
      b.google.Agendas.removeAt(2);  // "Projets" deleted on Google meanwhile
    else if (cas == QLatin1String("erreur"))
      b.google.StatutsForces.insert(QStringLiteral("liste"), 503);
    pageGoogle_cliquerLigne(l, QStringLiteral("Projets"));
    // The check runs while the window goes on: nothing taken yet, the list waits.
    QCOMPARE(p.AgendaId, QStringLiteral("agenda-perso"));
    QVERIFY(!l->isEnabled());
    QTRY_VERIFY(l->isEnabled());
    QTRY_VERIFY(pageGoogle_libre(f));
    QCOMPARE(r.dernier(), message);
    QCOMPARE(r.nombre(), message.isEmpty() ? 0 : 1);
    QCOMPARE(p.AgendaId, agendaId);
    QCOMPARE(p.ListeAgenda, liste);
    QCOMPARE(pageGoogle_controle<QLineEdit>(f, "GoogleAgenda")->text(),
             p.ListeAgenda.value(p.ListeAgendasIds.indexOf(agendaId)));
    QCOMPARE(l->isVisible(), cas == QLatin1String("erreur"));
    const int lectures =
        int(b.google.requetes("GET", QStringLiteral("/calendar/v3/users/me")).size());
    QCOMPARE(lectures, cas == QLatin1String("disparu") ? 2 : 1);
  }

  // Ticking UseGoogleAccount makes the link table on both engines; a row without Deleted
  // reads as not deleted. Ticking again does nothing; a base that refuses the table gives the
  // message once and the box stays ticked.
  void tableSyncGCal_data() { Support::moteurs_data(); }
  void tableSyncGCal() {
    BancGoogle b(Support::moteurCourant());
    QVERIFY2(b.banc.ouvert(), b.banc.erreur());
    Systeme::RepondeurEnregistreur r;
    if (Fonctionnel::TableExiste(QStringLiteral("SyncGCal")))
      QVERIFY(QSqlQuery(Fonctionnel::OuvrirBase()).exec(QStringLiteral("DROP TABLE SyncGCal")));
    FormParametres *f = pageGoogle_ouvrir();
    QVERIFY(f);
    auto *utiliser = pageGoogle_controle<QCheckBox>(f, "UseGoogleAccount");
    QVERIFY(!utiliser->isChecked());
    pageGoogle_cliquer(utiliser);
    QVERIFY(utiliser->isChecked());
    QVERIFY(Fonctionnel::TableExiste(QStringLiteral("SyncGCal")));
    QCOMPARE(r.nombre(), 0);
    QVERIFY(
        !Sql::executer(
             QStringLiteral("INSERT INTO SyncGCal (AgendaId, EventId, NumEvt) VALUES (?, ?, ?)"),
             {QStringLiteral("agenda-perso"), QStringLiteral("evt-1"), QStringLiteral("12")})
             .lastError()
             .isValid());
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM SyncGCal WHERE Deleted = ?"), {false})
                 .toInt(),
             1);
    pageGoogle_cliquer(utiliser);  // unticked: nothing made nor removed
    pageGoogle_cliquer(utiliser);
    QVERIFY(Fonctionnel::TableExiste(QStringLiteral("SyncGCal")));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM SyncGCal")).toInt(), 1);
    QCOMPARE(r.nombre(), 0);

    if (Support::moteurCourant() != Support::Moteur::SQLite) return;
    // A base that takes no new table.
    QSqlQuery q(Fonctionnel::OuvrirBase());
    QVERIFY(q.exec(QStringLiteral("DROP TABLE SyncGCal")));
    QVERIFY(q.exec(QStringLiteral("PRAGMA query_only = ON")));
    pageGoogle_cliquer(utiliser);
    pageGoogle_cliquer(utiliser);
    QVERIFY(utiliser->isChecked());
    QVERIFY(q.exec(QStringLiteral("PRAGMA query_only = OFF")));
    QCOMPARE(r.textes(),
             QStringList{QStringLiteral("Echec de la création de la table 'SyncGCal'.")});
    QVERIFY(!Fonctionnel::TableExiste(QStringLiteral("SyncGCal")));
  }
};

QTEST_MAIN(TstPageGoogle)
#include "tst_pagegoogle.moc"
