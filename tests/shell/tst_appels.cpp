// Dialling through the ticked methods and finding the contact that owns a number, on both
// database engines.
#include <QTemporaryDir>
#include <QtTest>

#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "data/sql.h"
#include "shell/appels.h"
#include "shell/liaisons.h"
#include "support/data/basedetest.h"
#include "support/data/restreint.h"
#include "support/environnement.h"

using ModTelephone::ChercherContactParTel;
using ModTelephone::ComposerNumero;

namespace {

struct Lancement {
  QString programme;
  QStringList arguments;
};

// Records every program the dialling starts; `reussir` says whether starting works.
struct LanceurEnregistreur {
  QList<Lancement> lancements;
  bool reussir = true;
  LanceurEnregistreur() {
    ModTelephone::DefinirLanceur([this](const QString &p, const QStringList &a, QString *e) {
      lancements.append({p, a});
      if (!reussir && e) *e = QStringLiteral("programme introuvable : ") + p;
      return reussir;
    });
  }
  ~LanceurEnregistreur() { ModTelephone::DefinirLanceur({}); }
};

qint64 societe(const QString &nom) {
  return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom}});
}
qint64 contact(qint64 numSoc, const QString &nom, const QString &tel, const QString &mobile) {
  return Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), numSoc},
                                                   {QStringLiteral("Nom"), nom},
                                                   {QStringLiteral("Prenom"), QStringLiteral("P")},
                                                   {QStringLiteral("Telephone"), tel},
                                                   {QStringLiteral("Mobile"), mobile}});
}

void cocher(const QString &reglage, const QString &valeur = QStringLiteral("1")) {
  principale().Perso.insert(reglage, valeur);
}

}  // namespace

class TstAppels : public QObject {
  Q_OBJECT

 private slots:
  void init() { ModTelephone::DefinirLangueSysteme(QLocale(QLocale::French, QLocale::France)); }
  void cleanup() { ModTelephone::DefinirLangueSysteme(std::nullopt); }

  void recherche_data() { Support::moteurs_data(); }
  void recherche() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 s1 = societe(QStringLiteral("ALPHA"));
    const qint64 s2 = societe(QStringLiteral("BETA"));
    const qint64 s3 = societe(QStringLiteral("GAMMA"));
    QVERIFY(s1 > 0 && s2 > 0 && s3 > 0);
    QVERIFY(contact(s1, QStringLiteral("DUPONT"), QStringLiteral("01 23 45 67 89"), QString()) > 0);
    // Same mobile twice: the row read last wins.
    QVERIFY(contact(s1, QStringLiteral("MARTIN"), QString(), QStringLiteral("06 11 22 33 44")) > 0);
    QVERIFY(contact(s2, QStringLiteral("DURAND"), QString(), QStringLiteral("0033611223344")) > 0);
    // A switchboard: another extension shares everything but the last two digits.
    QVERIFY(contact(s3, QStringLiteral("STANDARD"), QStringLiteral("+33 (0)4 78 90 12 00"),
                    QString()) > 0);
    // Numbers written with dots or hyphens between their pairs.
    const qint64 s4 = societe(QStringLiteral("DELTA"));
    QVERIFY(s4 > 0);
    QVERIFY(contact(s4, QStringLiteral("POINTS"), QStringLiteral("05.61.22.33.44"), QString()) > 0);
    QVERIFY(contact(s4, QStringLiteral("TIRETS"), QString(), QStringLiteral("07-88-12-34-56")) > 0);

    const QString n1 = QString::number(s1), n2 = QString::number(s2), n3 = QString::number(s3);
    QCOMPARE(ChercherContactParTel(QStringLiteral("0123456789")), n1 + " DUPONT P");
    QCOMPARE(ChercherContactParTel(QStringLiteral("+33 1 23 45 67 89")), n1 + " DUPONT P");
    QCOMPARE(ChercherContactParTel(QStringLiteral("06.11.22.33.44")), n2 + " DURAND P");
    QCOMPARE(ChercherContactParTel(QStringLiteral("04 78 90 12 34")), n3 + " No intra-entreprise");
    QCOMPARE(ChercherContactParTel(QStringLiteral("04 78 90 12 00")), n3 + " STANDARD P");
    const QString n4 = QString::number(s4);
    QCOMPARE(ChercherContactParTel(QStringLiteral("0561223344")), n4 + " POINTS P");
    QCOMPARE(ChercherContactParTel(QStringLiteral("05 61 22 33 44")), n4 + " POINTS P");
    QCOMPARE(ChercherContactParTel(QStringLiteral("+33 7 88 12 34 56")), n4 + " TIRETS P");
    // A switchboard line written with dots is found for another extension.
    QCOMPARE(ChercherContactParTel(QStringLiteral("05 61 22 33 01")), n4 + " No intra-entreprise");
    QCOMPARE(ChercherContactParTel(QStringLiteral("05 55 55 55 55")),
             QStringLiteral("Inconnu 0033555555555"));
    QCOMPARE(ChercherContactParTel(QStringLiteral("12345")), QString());
    // The number is a bound value: quotes and wildcards are only characters.
    QCOMPARE(ChercherContactParTel(QStringLiteral("0'%_%%' OR 1=1")).left(8),
             QStringLiteral("Inconnu "));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Contacts")).toInt(), 6);
  }

  // A restricted user's look-up finds no contact of a company he may not see: neither its
  // number nor its name comes back (the company search, the mail intake and the candidate
  // criteria take their company from it).
  void rechercheRestreinte_data() { Support::moteurs_data(); }
  void rechercheRestreinte() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Support::UtilisateurRestreint::SemerServices();
    const auto avecProprietaire = [](const QString &nom, const QString &proprietaire) {
      return Sql::inserer(
          QStringLiteral("Societes"),
          {{QStringLiteral("RaisonSociale"), nom}, {QStringLiteral("Proprietaire"), proprietaire}});
    };
    const qint64 cachee = avecProprietaire(QStringLiteral("ACHATS"), QStringLiteral("Marc"));
    const qint64 vue = avecProprietaire(QStringLiteral("VENTES"), QStringLiteral("Jean"));
    QVERIFY(contact(cachee, QStringLiteral("ROUX"), QStringLiteral("01 23 45 67 89"), QString()) >
            0);
    QVERIFY(contact(vue, QStringLiteral("BLANC"), QString(), QStringLiteral("06 11 22 33 44")) > 0);
    const Support::UtilisateurRestreint jean;
    QCOMPARE(ChercherContactParTel(QStringLiteral("0123456789")),
             QStringLiteral("Inconnu 0033123456789"));
    // Another extension of its switchboard names it no more.
    QCOMPARE(ChercherContactParTel(QStringLiteral("01 23 45 67 00")).left(8),
             QStringLiteral("Inconnu "));
    QCOMPARE(ChercherContactParTel(QStringLiteral("06 11 22 33 44")),
             QString::number(vue) + QStringLiteral(" BLANC P"));
  }

  void nomDeContact() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur repondeur;
    LanceurEnregistreur lanceur;
    QString numero = QStringLiteral("service achats");
    QVERIFY(ComposerNumero(numero));
    QCOMPARE(numero, QStringLiteral("service_achats"));
    QCOMPARE(lanceur.lancements.size(), 1);
    QCOMPARE(lanceur.lancements[0].programme, QStringLiteral("xdg-open"));
    QCOMPARE(lanceur.lancements[0].arguments, QStringList{"callto:service_achats"});
    QCOMPARE(repondeur.nombre(), 0);

    // "(0)1 23 45 67 89" reads as 0: a name as well.
    lanceur.reussir = false;
    numero = QStringLiteral("(0)1 23 45 67 89");
    QVERIFY(!ComposerNumero(numero));
    QCOMPARE(lanceur.lancements.last().arguments, QStringList{"callto:(0)1_23_45_67_89"});
    QCOMPARE(repondeur.dernier(), QStringLiteral("Impossible de lancer votre logiciel de "
                                                 "téléphonie. Vérifiez qu'il est bien actif sur "
                                                 "votre poste"));
  }

  void rienDeConfigure() {
    Support::Environnement env;
    // A base as the program always has one: the rights, read again at most once a second as a
    // command is asked, are read there (without one, a slow run would be told the base is out
    // of reach).
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    LanceurEnregistreur lanceur;
    // The settings window as the program registers it.
    Shell::LierOperations();
    repondeur.repondre({2, 1});
    QString numero = QStringLiteral("01 23 45 67 89");
    QVERIFY(!ComposerNumero(numero));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormParametres")));  // "Annuler" opens nothing
    QVERIFY(!ComposerNumero(numero));
    QWidget *parametres = Ecrans::SiCharge(QStringLiteral("FormParametres"));
    QVERIFY(parametres);
    QCOMPARE(parametres->property("PageAffichee").toInt(), 5);  // the telephony section
    Ecrans::DechargerTout();
    QCOMPARE(repondeur.dernier(),
             QStringLiteral("Vous n'avez pas configuré le numéroteur "
                            "téléphonique. Souhaitez vous le faire maintenant ?"));
    QCOMPARE(repondeur.questions(), (QList<bool>{true, true}));
    QVERIFY(lanceur.lancements.isEmpty());
  }

  void softphones() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur repondeur;
    LanceurEnregistreur lanceur;
    cocher(QStringLiteral("UtiliserSkype"));
    cocher(QStringLiteral("UtiliserXLite"));
    principale().Perso.insert(QStringLiteral("LDCommande"),
                              QStringLiteral("\"/opt/mon phone/phone\" --dial=#numero# -x"));
    QString numero = QStringLiteral("01 23 45 67 89");
    QVERIFY(ComposerNumero(numero));
    QCOMPARE(numero, QStringLiteral("0033123456789"));
    QCOMPARE(lanceur.lancements.size(), 2);
    QCOMPARE(lanceur.lancements[0].programme, QStringLiteral("xdg-open"));
    QCOMPARE(lanceur.lancements[0].arguments, QStringList{"callto:+33123456789"});
    QCOMPARE(lanceur.lancements[1].programme, QStringLiteral("/opt/mon phone/phone"));
    QCOMPARE(lanceur.lancements[1].arguments, (QStringList{"--dial=0033123456789", "-x"}));
    QCOMPARE(repondeur.nombre(), 0);

    // Without a command line, the desktop's SIP handler places the call.
    principale().Perso.insert(QStringLiteral("LDCommande"), QString());
    principale().Perso.insert(QStringLiteral("UtiliserSkype"), QStringLiteral("0"));
    numero = QStringLiteral("022 123 45 67");
    QVERIFY(ComposerNumero(numero));
    QCOMPARE(lanceur.lancements.last().arguments, QStringList{"sip:+33221234567"});

    // A command that cannot start makes the result false even after a method that worked.
    principale().Perso.insert(QStringLiteral("UtiliserSkype"), QStringLiteral("1"));
    principale().Perso.insert(QStringLiteral("LDCommande"), QStringLiteral("absent #numero#"));
    lanceur.reussir = false;
    QVERIFY(!ComposerNumero(numero));
    QCOMPARE(
        repondeur.dernier(),
        QStringLiteral("Erreur lors du lancement de la commande programme introuvable : absent"));
  }

  void numeroteurWindowsAbsent() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur repondeur;
    LanceurEnregistreur lanceur;
    cocher(QStringLiteral("Numeroteur"));
    QString numero = QStringLiteral("01 23 45 67 89");
    QVERIFY(!ComposerNumero(numero));
    QCOMPARE(repondeur.nombre(), 1);
    QVERIFY(repondeur.dernier().startsWith(QStringLiteral("Le numéroteur Windows n'existe pas")));
    QVERIFY(lanceur.lancements.isEmpty());
  }

  // A real program started with the number as one argument, no shell between.
  void commandeReelleSansShell() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur repondeur;
    QTemporaryDir dossier;
    const QString script = dossier.filePath(QStringLiteral("phone.sh"));
    const QString sortie = dossier.filePath(QStringLiteral("args.txt"));
    QFile f(script);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$OUT\"\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("OUT", QFile::encodeName(sortie));
    cocher(QStringLiteral("UtiliserXLite"));
    principale().Perso.insert(QStringLiteral("LDCommande"), script + QStringLiteral(" #numero#"));
    QString numero = QStringLiteral("01 23 45 67 89;*$HOME");
    QVERIFY(ComposerNumero(numero));
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(sortie).size() > 0; }, 5000));
    QFile lu(sortie);
    QVERIFY(lu.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(lu.readAll()), QStringLiteral("1\n123456789;*$HOME\n"));
    QCOMPARE(repondeur.nombre(), 0);
  }
};

QTEST_MAIN(TstAppels)
#include "tst_appels.moc"
