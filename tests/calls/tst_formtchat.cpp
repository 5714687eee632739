// The chat between users: three windows of three users on one base folder, with the shell's
// message-log writer, on both engines. Public and private messages, a station writing
// before it has read the others' lines (nothing is lost from the file), what each station
// shows, a user's details, "§" as a line break, the flash, "cls", and a write that fails
// keeping the message in the input.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

#include "calls/formtchat.h"
#include "calls/reglestchat.h"
#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "shell/liaisons.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/photo.h"
#include "support/data/restreint.h"
#include "support/environnement.h"

namespace {

// Types `texte` (the test keyboard knows only ASCII: other characters are inserted), then Enter.
void envoyer(FormTchat *f, const QString &texte) {
  QLineEdit *e = f->MessageInstantane;
  e->setFocus();
  for (const QChar c : texte) {
    if (c.unicode() < 128)
      QTest::keyClick(e, c.toLatin1());
    else
      e->insert(QString(c));
  }
  QTest::keyClick(e, Qt::Key_Return);
}

void choisir(FormTchat *f, const QString &nom) {
  const QList<QListWidgetItem *> items = f->ListeUtilisateurs->findItems(nom, Qt::MatchExactly);
  QVERIFY(!items.isEmpty());
  const QRect zone = f->ListeUtilisateurs->visualItemRect(items.first());
  QTest::mouseClick(f->ListeUtilisateurs->viewport(), Qt::LeftButton, {}, zone.center());
}

QStringList lignesFichier(const QString &chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList l = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
  if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  return l;
}

}  // namespace

class TstFormTchat : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { Shell::LierOperations(); }
  void cleanup() { Ecrans::DechargerTout(); }

  void echanges_data() { Support::moteurs_data(); }
  void echanges() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Parametres::InitialiserDefauts();
    Parametres::FixerValeur(QStringLiteral("RaisonSociale"), QStringLiteral("Azur SA"));
    principale().Utilisateur = QStringLiteral("Paul Durand");
    QStringList droits(21, QStringLiteral("1"));
    QVERIFY(Sql::inserer(QStringLiteral("Utilisateurs"),
                         {{QStringLiteral("Utilisateur"), QStringLiteral("Paul Durand")},
                          {QStringLiteral("ComputerName"), QStringLiteral("poste-paul")},
                          {QStringLiteral("Droits"), droits.join(QLatin1Char(';'))}}) >= 0);
    Support::semerUtilisateurs({QStringLiteral("Carl Roux"), QStringLiteral("Systeme"),
                                QStringLiteral("Zoé Martin"), QStringLiteral("Azur SA")});
    QVERIFY(Sql::inserer(
                QStringLiteral("Evenements"),
                {{QStringLiteral("NumSoc"), 1},
                 {QStringLiteral("DateEvenement"), Support::instantDeReference().addSecs(-600)},
                 {QStringLiteral("DateCreationEvt"), Support::instantDeReference().addSecs(-590)},
                 {QStringLiteral("Detail"), QStringLiteral("Appel téléphonique\r\nx")},
                 {QStringLiteral("Utilisateur"), QStringLiteral("Paul Durand")}}) > 0);
    Systeme::RepondeurEnregistreur r;

    // The registry gives the current user's window.
    auto *paul = qobject_cast<FormTchat *>(Ecrans::Obtenir(QStringLiteral("FormTchat")));
    QVERIFY(paul);
    auto zoe = std::make_unique<FormTchat>(QStringLiteral("Zoé Martin"));
    auto carl = std::make_unique<FormTchat>(QStringLiteral("Carl Roux"));
    for (FormTchat *f : {paul, zoe.get(), carl.get()}) {
      f->Rafraichissement->stop();  // the test refreshes itself
      f->show();
    }
    const QString chemin = principale().Chemin + QStringLiteral("/Marbec.dat");
    QCOMPARE(paul->CheminTchat(), chemin);
    QCOMPARE(paul->ListeUtilisateurs->count(), 4);
    QCOMPARE(paul->ListeUtilisateurs->item(0)->text(), QStringLiteral("Tous"));
    QCOMPARE(paul->Label5->text(), QStringLiteral("Vous écrivez à : Tous"));

    envoyer(paul, QStringLiteral("Bonjour à tous"));
    QCOMPARE(paul->Historique(), QStringLiteral("10:00 PD : Bonjour à tous\r\n"));
    QVERIFY(paul->MessageInstantane->text().isEmpty());

    // Zoé reads it, picks Paul and writes to him alone.
    Horloge::avancer(60000);
    zoe->Rafraichissement_Timer();
    QCOMPARE(zoe->Historique(), QStringLiteral("10:00 PD : Bonjour à tous\r\n"));
    QVERIFY(zoe->flashEnCours());
    choisir(zoe.get(), QStringLiteral("Paul Durand"));
    QCOMPARE(zoe->Label5->text(), QStringLiteral("Vous écrivez à : Paul Durand"));
    QCOMPARE(zoe->Ordinateur->text(), QStringLiteral("Connecté sur poste-paul"));
    QCOMPARE(zoe->Profil->text(), QStringLiteral("Administrateur"));
    QVERIFY(zoe->DerniereAction->text().startsWith(QStringLiteral("Dernière action à 09:50, ")));
    envoyer(zoe.get(), QStringLiteral("Rendez-vous à 11h ?"));

    // Carl has read nothing yet and writes: the others' lines stay in the file.
    Horloge::avancer(60000);
    envoyer(carl.get(), QStringLiteral("Je pars§à midi"));
    QCOMPARE(lignesFichier(chemin),
             QStringList({QStringLiteral("10:00 PD : Bonjour à tous"),
                          QStringLiteral("10:01 ZM : Paul Durand > Rendez-vous à 11h ?"),
                          QStringLiteral("10:02 CR : Je pars§à midi")}));
    // Carl's window shows the file as a refresh does: the private line is not his.
    QCOMPARE(carl->Historique(),
             QStringLiteral("10:00 PD : Bonjour à tous\r\n10:02 CR : Je pars\r\nà midi\r\n"));
    paul->Rafraichissement_Timer();
    QCOMPARE(paul->Historique(),
             QStringLiteral("10:00 PD : Bonjour à tous\r\n10:01 ZM : Paul Durand > Rendez-vous à "
                            "11h ?\r\n10:02 CR : Je pars\r\nà midi\r\n"));
    zoe->Rafraichissement_Timer();
    QCOMPARE(zoe->Historique(), paul->Historique());

    // Paul answers Zoé, whose row another computer's users page deleted meanwhile (his list,
    // read at its load, still names her); a refresh with nothing new changes nothing.
    Support::semer(QStringLiteral("DELETE FROM Utilisateurs WHERE Utilisateur = ?"),
                   {QStringLiteral("Zoé Martin")});
    choisir(paul, QStringLiteral("Zoé Martin"));
    QCOMPARE(paul->Profil->text(), QStringLiteral("Utilisateur non enregistré"));
    envoyer(paul, QStringLiteral("Oui"));
    carl->Rafraichissement_Timer();
    QVERIFY(!carl->Historique().contains(QLatin1String("Oui")));
    zoe->Rafraichissement_Timer();
    QVERIFY(zoe->Historique().endsWith(QStringLiteral("10:02 PD : Zoé Martin > Oui\r\n")));
    const QString vu = zoe->Historique();
    zoe->Rafraichissement_Timer();
    QCOMPARE(zoe->Historique(), vu);
    QCOMPARE(lignesFichier(chemin).size(), 4);
    QTRY_VERIFY(!zoe->flashEnCours());
    QCOMPARE(zoe->Log->palette().color(QPalette::Base), QColor(Qt::white));
    Support::photo(zoe.get(), QStringLiteral("tchat") + Support::suffixe());
    QVERIFY(zoe->width() <= 1366 && zoe->height() <= 768);

    // A write that fails keeps the message in the input and says so.
    QVERIFY(QFile::remove(chemin));
    QVERIFY(QDir().mkdir(chemin));
    r.vider();
    envoyer(paul, QStringLiteral("Perdu ?"));
    QCOMPARE(paul->MessageInstantane->text(), QStringLiteral("Perdu ?"));
    QCOMPARE(r.nombre(), 1);
    QVERIFY(r.dernier().startsWith(QStringLiteral("Le message n'a pas pu être écrit")));
    QVERIFY(QDir().rmdir(chemin));
    QTest::keyClick(paul->MessageInstantane, Qt::Key_Return);
    QVERIFY(paul->MessageInstantane->text().isEmpty());
    QCOMPARE(lignesFichier(chemin), QStringList{QStringLiteral("10:02 PD : Zoé Martin > Perdu ?")});

    // "CLS" clears the file and this station's history; the others keep theirs until the
    // file changes again.
    envoyer(carl.get(), QStringLiteral("CLS"));
    QVERIFY(!QFile::exists(chemin));
    QVERIFY(carl->Historique().isEmpty());
    QVERIFY(carl->Log->toPlainText().isEmpty());
    const QString avant = zoe->Historique();
    zoe->Rafraichissement_Timer();
    QCOMPARE(zoe->Historique(), avant);
    // " cls" is a message; an empty input writes the bare line.
    envoyer(carl.get(), QStringLiteral(" cls"));
    carl->setFocus();
    QTest::keyClick(carl->MessageInstantane, Qt::Key_Return);
    QCOMPARE(lignesFichier(chemin),
             QStringList({QStringLiteral("10:02 CR :  cls"), QStringLiteral("10:02 CR : ")}));
    QCOMPARE(r.nombre(), 1);
  }

  // A user restricted to his service lists only the users he may read (his service's); when
  // an administrator restricts him while the window is open, its list follows.
  void utilisateursVisibles_data() { Support::moteurs_data(); }
  void utilisateursVisibles() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Parametres::InitialiserDefauts();
    Support::UtilisateurRestreint::SemerServices();
    Sql::inserer(QStringLiteral("Utilisateurs"),
                 {{QStringLiteral("UserName"), QStringLiteral("lea")},
                  {QStringLiteral("ComputerName"), QStringLiteral("poste-lea")},
                  {QStringLiteral("Utilisateur"), QStringLiteral("Lea")},
                  {QStringLiteral("Parametres"), QStringLiteral("MonService=VENTES/OUEST\r\n")}});
    principale().Utilisateur = QStringLiteral("Jean");
    const auto noms = [](FormTchat *f) {
      QStringList l;
      for (int i = 0; i < f->ListeUtilisateurs->count(); ++i)
        l << f->ListeUtilisateurs->item(i)->text();
      l.sort();
      return l;
    };
    auto *f = qobject_cast<FormTchat *>(Ecrans::Obtenir(QStringLiteral("FormTchat")));
    QVERIFY(f);
    f->Rafraichissement->stop();
    const QStringList tous{QStringLiteral("Jean"), QStringLiteral("Lea"), QStringLiteral("Marc"),
                           QStringLiteral("Tous")};
    QCOMPARE(noms(f), tous);
    const Support::UtilisateurRestreint jean;
    emit Portail::SuiviDroits::instance().VisibiliteChangee();
    QTRY_COMPARE(noms(f), QStringList({QStringLiteral("Jean"), QStringLiteral("Lea"),
                                       QStringLiteral("Tous")}));
  }
};

QTEST_MAIN(TstFormTchat)
#include "tst_formtchat.moc"
