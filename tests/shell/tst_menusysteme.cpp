// The system menu without a display: the greying by rights and modes, the choice between
// the "Import" copy and the assistant in this copy, the help viewer and remote access.
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QtTest>

#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/liensfenetre.h"
#include "data/sql.h"
#include "imports/formassistimportsoc.h"
#include "shell/basdepage.h"
#include "shell/menusysteme.h"
#include "shell/modes.h"
#include "shell/navigation.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"

namespace {

QString droitsSauf(std::initializer_list<int> refuses) {
  QStringList d;
  for (int n = 0; n < 21; ++n)
    d << (std::find(refuses.begin(), refuses.end(), n) != refuses.end() ? QStringLiteral("0")
                                                                        : QStringLiteral("1"));
  return d.join(QLatin1Char(';'));
}

MenuSysteme::Etat etatComplet() {
  MenuSysteme::Etat e;
  e.droit = [](int) { return true; };
  e.cvVisible = true;
  e.modeRapide = false;
  e.baseAvecCV = true;
  e.modeSynchro = false;
  e.accesDistant = true;
  return e;
}

}  // namespace

class TstMenuSysteme : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_messages.clear();
    m_lances.clear();
    Systeme::DefinirRepondeur([this](const QString &t, bool) {
      m_messages << t;
      return 1;
    });
    Shell::lanceur() = [this](const QString &programme, const QStringList &arguments) {
      m_lances << (QStringList{programme} + arguments).join(QLatin1Char(' '));
      return true;
    };
    // No base is opened by these tests.
    Modes::operations().BaseAvecCV = [] { return true; };
  }
  void cleanup() {
    Systeme::DefinirRepondeur({});
    Shell::lanceur() = {};
    Ecrans::DechargerTout();
    Modes::ReinitialiserOperations();
  }

  void grisage_data() {
    QTest::addColumn<int>("cas");
    QTest::addColumn<QList<int>>("grises");
    QTest::newRow("tout permis") << 0 << QList<int>{};
    QTest::newRow("sans droit 13") << 1 << QList<int>{0, 21, 23};
    QTest::newRow("mode synchronisé") << 2 << QList<int>{0, 1, 4, 8, 12, 21, 24};
    QTest::newRow("écran CV fermé") << 3 << QList<int>{4, 21, 23};
    QTest::newRow("sans table CV, mode normal") << 4 << QList<int>{4, 21, 23};
    QTest::newRow("sans table CV, mode rapide") << 5 << QList<int>{};
    QTest::newRow("sans commande d'accès distant") << 6 << QList<int>{2};
    QTest::newRow("sans droits 5 8 11 12 0") << 7 << QList<int>{1, 2, 4, 7, 8, 12, 16, 24};
    QTest::newRow("sans droit 7 (statistiques)") << 8 << QList<int>{26};
  }
  void grisage() {
    QFETCH(int, cas);
    QFETCH(QList<int>, grises);
    MenuSysteme::Etat e = etatComplet();
    switch (cas) {
      case 1:
        e.droit = [](int n) { return n != 13; };
        break;
      case 2:
        e.modeSynchro = true;
        break;
      case 3:
        e.cvVisible = false;
        break;
      case 4:
        e.baseAvecCV = false;
        break;
      case 5:
        e.baseAvecCV = false;
        e.modeRapide = true;
        break;
      case 6:
        e.accesDistant = false;
        break;
      case 7:
        e.droit = [](int n) { return !QList<int>{0, 5, 8, 11, 12}.contains(n); };
        break;
      case 8:
        e.droit = [](int n) { return n != 7; };
        break;
      default:
        break;
    }
    QList<int> obtenu = MenuSysteme::Grises(e).values();
    std::sort(obtenu.begin(), obtenu.end());
    QCOMPARE(obtenu, grises);
    // Headings are never greyed.
    for (int titre : {25, 5, 15, 9, 22, 20}) QVERIFY(!MenuSysteme::Grises(e).contains(titre));
  }

  // The panel itself greys from the current user's rights and the settings.
  void panneauSelonDroits() {
    Support::Environnement env;
    principale().Droits = droitsSauf({13});
    principale().Perso.insert(MenuSysteme::CleAccesDistant(), QStringLiteral("/bin/true"));
    Modes::operations().BaseAvecCV = [] { return true; };
    MenuSysteme menu;
    QVERIFY(!menu.TexteMenu(23)->isEnabled());  // also: the candidate screen is not shown
    QVERIFY(!menu.TexteMenu(0)->isEnabled());
    QVERIFY(menu.TexteMenu(1)->isEnabled());
    QVERIFY(menu.TexteMenu(2)->isEnabled());
    QCOMPARE(menu.TexteMenu(14)->text(), QStringLiteral("Aide en ligne"));
    principale().Perso.remove(MenuSysteme::CleAccesDistant());
    menu.Griser(MenuSysteme::EtatCourant());
    QVERIFY(!menu.TexteMenu(2)->isEnabled());
  }

  // "Import de cartes de visite (vCard)": the chosen cards become contacts of their companies,
  // the counts go to the status line; a file that cannot be read is named in a message and
  // the others are imported all the same.
  void cartesDeVisite_data() { Support::moteurs_data(); }
  void cartesDeVisite() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Jeanne");
    const QString dossier = env.nouveauDossier(QStringLiteral("cartes"));
    QFile carte(dossier + QStringLiteral("/lea.vcf"));
    QVERIFY(carte.open(QIODevice::WriteOnly));
    carte.write(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roux;L\xC3\xA9"
        "a\r\nORG:L'Atelier d'Anne\r\n"
        "EMAIL:lea@atelier-anne.fr\r\nEND:VCARD\r\n");
    carte.close();
    const QString absente = dossier + QStringLiteral("/absente.vcf");
    const auto choix = FormAssistImportSoc::ChoisirVCards;
    FormAssistImportSoc::ChoisirVCards = [&] { return QStringList{carte.fileName(), absente}; };
    MenuSysteme menu;
    QVERIFY(menu.TexteMenu(24)->isEnabled());
    QCOMPARE(menu.TexteMenu(24)->text(), QStringLiteral("Import de cartes de visite (vCard)"));
    Support::photo(&menu, QStringLiteral("menusysteme") + Support::suffixe());
    menu.Action(24);
    FormAssistImportSoc::ChoisirVCards = choix;
    // The files are read on a worker: the cards are written once the event loop hands the
    // reading back.
    QTRY_COMPARE(m_messages.size(), 1);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Prenom FROM Contacts WHERE Email = ?"),
                         {QStringLiteral("lea@atelier-anne.fr")})
                 .toString(),
             QStringLiteral("Léa"));
    // Filed on the company the card names (the vCard import writes the name's key).
    const QString societe =
        Sql::valeur(QStringLiteral("SELECT s.RaisonSociale FROM Societes s, Contacts c "
                                   "WHERE c.NumSoc = s.Num AND c.Email = ?"),
                    {QStringLiteral("lea@atelier-anne.fr")})
            .toString();
    QCOMPARE(TraitementChaines::NormaliserChaine(societe), QStringLiteral("L ATELIER D ANNE"));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(
        m_messages.first().startsWith(QStringLiteral("Erreur lors de l'import de cette carte")));
    QVERIFY(m_messages.first().contains(QStringLiteral("absente.vcf")));
  }

  // The same import on a full disk: the box says why, and the status line no longer says
  // that the cards are being read once the import has ended.
  void cartesDeVisiteDisquePlein_data() { Support::moteurs_data(); }
  void cartesDeVisiteDisquePlein() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Jeanne");
    // The base as a full disk leaves it: every new company refused with the engine's words.
    QVERIFY(Sql::executer(base.estMariaDB()
                              ? QStringLiteral("CREATE TRIGGER disque_plein BEFORE INSERT ON "
                                               "Societes FOR EACH ROW SIGNAL SQLSTATE 'HY000' SET "
                                               "MESSAGE_TEXT = 'The table ''Societes'' is full', "
                                               "MYSQL_ERRNO = 1114")
                              : QStringLiteral("CREATE TRIGGER disque_plein BEFORE INSERT ON "
                                               "Societes BEGIN SELECT RAISE(ABORT, 'database or "
                                               "disk is full'); END"))
                .isActive());
    const QString dossier = env.nouveauDossier(QStringLiteral("cartes"));
    QFile carte(dossier + QStringLiteral("/lea.vcf"));
    QVERIFY(carte.open(QIODevice::WriteOnly));
    carte.write(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roux;Lea\r\nORG:Atelier Anne\r\n"
        "EMAIL:lea@atelier-anne.fr\r\nEND:VCARD\r\n");
    carte.close();
    FormBasDePage bande;
    bande.show();
    // The status line as the program binds it.
    LiensFenetre::liens().afficherInfo.Lier(
        [](const QString &t) { FormBasDePage::AfficherInfo(t); });
    const auto delier = qScopeGuard([] { LiensFenetre::liens().afficherInfo.Delier(); });
    const auto choix = FormAssistImportSoc::ChoisirVCards;
    FormAssistImportSoc::ChoisirVCards = [&] { return QStringList{carte.fileName()}; };
    MenuSysteme menu;
    menu.Action(24);
    FormAssistImportSoc::ChoisirVCards = choix;
    QCOMPARE(bande.InfoSysteme->text(), QStringLiteral("Lecture des cartes de visite en cours..."));
    QTRY_COMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains(QStringLiteral("le disque est plein")),
             qPrintable(m_messages.first()));
    QVERIFY(!Sql::existe(QStringLiteral("SELECT 1 FROM Contacts WHERE Email = ?"),
                         {QStringLiteral("lea@atelier-anne.fr")}));
    QVERIFY2(!bande.InfoSysteme->text().contains(QStringLiteral("en cours")),
             qPrintable(bande.InfoSysteme->text()));
  }

  void copieImport_data() {
    QTest::addColumn<bool>("synchro");
    QTest::addColumn<int>("nb");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<bool>("copie");
    QTest::newRow("réseau, 2 candidats") << false << 2 << "/srv/partage/base" << true;
    QTest::newRow("réseau, 1 candidat") << false << 1 << "/srv/partage/base" << false;
    QTest::newRow("lecteur C") << false << 10 << "C:/Tamsrow" << false;
    QTest::newRow("lecteur D") << false << 10 << "D:/Tamsrow" << false;
    QTest::newRow("c minuscule") << false << 10 << "c:/Tamsrow" << true;
    QTest::newRow("synchronisé") << true << 10 << "/srv/partage/base" << false;
  }
  void copieImport() {
    QFETCH(bool, synchro);
    QFETCH(int, nb);
    QFETCH(QString, chemin);
    QFETCH(bool, copie);
    QCOMPARE(MenuSysteme::LancerCopieImport(synchro, nb, chemin), copie);
  }

  // "Création reprise de CV" starts this program with "Import" (no shell), or opens the
  // assistant here; "Reprise d'une base Tamsrow V4" picks the V4 source of the assistant.
  void repriseCV() {
    Support::Environnement env;
    Principale &p = principale();
    p.CheminInitial = env.nouveauDossier(QStringLiteral("programme"));
    p.Chemin = QStringLiteral("/srv/partage/base");
    QWidget *cv = Ecrans::Obtenir(QStringLiteral("FormCV"));
    cv->setProperty("NbContacts", QStringLiteral("12 candidats"));
    QCOMPARE(MenuSysteme::NbCandidatsListes(), 12);
    Ecrans::Enregistrer(QStringLiteral("MenuSysteme"), [] { return new MenuSysteme; });
    auto *panneau = qobject_cast<MenuSysteme *>(Ecrans::Obtenir(QStringLiteral("MenuSysteme")));
    QVERIFY(panneau);
    panneau->TexteMenu_Click(23);
    QCOMPARE(m_lances, QStringList{p.CheminInitial + QStringLiteral("/tamsrow Import")});
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("MenuSysteme")));  // unloaded after the entry

    cv->setProperty("NbContacts", QStringLiteral("1 candidat"));
    MenuSysteme menu;
    menu.Action(21);
    QCOMPARE(m_lances.size(), 1);
    QWidget *assistant = Ecrans::SiCharge(QStringLiteral("FormAssistImport"));
    QVERIFY(assistant);
    QCOMPARE(assistant->property("SourceCV").toInt(), 4);
  }

  // "Aide en ligne": the message when the help viewer is missing, else it starts without
  // argument.
  void aide() {
    Support::Environnement env;
    principale().CheminInitial = env.nouveauDossier(QStringLiteral("programme"));
    MenuSysteme menu;
    menu.Action(14);
    QCOMPARE(m_messages, QStringList{QStringLiteral(
                             "Impossible de lancer l'aide. Exécuter à nouveau le fichier "
                             "d'installation de Tamsrow")});
    QVERIFY(m_lances.isEmpty());
    QFile aide(MenuSysteme::ProgrammeAide());
    QVERIFY(aide.open(QIODevice::WriteOnly));
    aide.close();
    menu.Action(14);
    QCOMPARE(m_lances, QStringList{MenuSysteme::ProgrammeAide()});
    QCOMPARE(m_messages.size(), 1);
  }

  // Remote access: the command of the settings, split into program and arguments (never a
  // shell); a start that fails is reported.
  void accesDistant() {
    Support::Environnement env;
    principale().Perso.insert(MenuSysteme::CleAccesDistant(),
                              QStringLiteral("\"/opt/acces distant/client\" --id 42; rm -rf x"));
    MenuSysteme menu;
    menu.Action(2);
    QCOMPARE(m_lances, QStringList{QStringLiteral("/opt/acces distant/client --id 42; rm -rf x")});
    Shell::lanceur() = [this](const QString &, const QStringList &args) {
      m_args = args;
      return false;
    };
    menu.Action(2);
    QCOMPARE(m_args, (QStringList{"--id", "42;", "rm", "-rf", "x"}));
    QCOMPARE(m_messages,
             QStringList{QStringLiteral("Impossible de lancer /opt/acces distant/client")});
    // Without right 12 nothing starts.
    m_messages.clear();
    principale().Droits = droitsSauf({12});
    m_lances.clear();
    menu.Action(2);
    QVERIFY(m_messages.isEmpty());
  }

  // Settings pages: the entry hands its page number to the settings window.
  void pagesParametres_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("page");
    QTest::newRow("Import - Reprise des données") << 25 << 6;
    QTest::newRow("Analyse des E-mails reçus") << 8 << 10;
    QTest::newRow("Paramètres et préférences") << 10 << 0;
    QTest::newRow("Gestion des utilisateurs") << 12 << 18;
    QTest::newRow("Mise en réseau") << 13 << 8;
    QTest::newRow("A propos de Tamsrow") << 19 << 11;
  }
  void pagesParametres() {
    QFETCH(int, index);
    QFETCH(int, page);
    Support::Environnement env;
    MenuSysteme menu;
    menu.Action(index);
    QWidget *parametres = Ecrans::SiCharge(QStringLiteral("FormParametres"));
    QVERIFY(parametres);
    QCOMPARE(parametres->property("PageAffichee").toInt(), page);
  }

  void surlignage() {
    Support::Environnement env;
    MenuSysteme menu;
    const int depart = menu.ImageSel()->y();
    menu.TexteMenu_MouseMove(25);  // a heading: nothing moves
    QCOMPARE(menu.ImageSel()->y(), depart);
    menu.TexteMenu_MouseMove(14);
    QCOMPARE(menu.ImageSel()->y(), menu.TexteMenu(14)->y() - Systeme::TwipsEnPixels(50));
  }

 private:
  QStringList m_messages, m_lances, m_args;
};

QTEST_MAIN(TstMenuSysteme)
#include "tst_menusysteme.moc"
