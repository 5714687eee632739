// The call window over the real company screen, with the shell's bindings, on both engines:
// opened from a business card's lines, a number dialled through a recording soft-phone
// command, the seconds counted by driving the window's tick, an outcome link, then the call
// filed once on the company that was shown when the card moves to another company. Then
// what must not be filed (no number, an empty summary, no company, a base that refuses) and
// the hang-up, the recorder and the dialler left unset.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "calls/ecransappels.h"
#include "calls/formappeltel.h"
#include "calls/lienappels.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "companies/fichesociete.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "shell/appels.h"
#include "shell/liaisons.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "ui/controles.h"
#include "ui/lectureseule.h"

namespace {

struct Lancement {
  QString programme;
  QStringList arguments;
};

// The soft-phone command: every program the dialling starts is recorded, never run.
struct NumeroteurEnregistreur {
  QList<Lancement> lancements;
  NumeroteurEnregistreur() {
    Parametres::FixerValeur(QStringLiteral("UtiliserXLite"), QStringLiteral("1"));
    Parametres::FixerValeur(QStringLiteral("LDCommande"),
                            QStringLiteral("softphone --appeler #numero#"));
    ModTelephone::DefinirLanceur([this](const QString &p, const QStringList &a, QString *) {
      lancements.append({p, a});
      return true;
    });
  }
  ~NumeroteurEnregistreur() { ModTelephone::DefinirLanceur({}); }
};

struct Semis {
  qint64 azur = 0, bleu = 0, paul = 0;
  Semis() {
    azur = Sql::inserer(QStringLiteral("Societes"),
                        {{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")},
                         {QStringLiteral("NomContact"), QString()},
                         {QStringLiteral("Ville"), QStringLiteral("Paris")},
                         {QStringLiteral("Telephone"), QStringLiteral("0145678900")}});
    bleu = Sql::inserer(QStringLiteral("Societes"),
                        {{QStringLiteral("RaisonSociale"), QStringLiteral("Bleu")},
                         {QStringLiteral("NomContact"), QString()}});
    paul = Sql::inserer(QStringLiteral("Contacts"),
                        {{QStringLiteral("NumSoc"), azur},
                         {QStringLiteral("Nom"), QStringLiteral("Durand")},
                         {QStringLiteral("Prenom"), QStringLiteral("Paul")},
                         {QStringLiteral("Service"), QStringLiteral("DRH")},
                         {QStringLiteral("Telephone"), QStringLiteral("0145678902")},
                         {QStringLiteral("Mobile"), QStringLiteral("0612345678")},
                         {QStringLiteral("Email"), QStringLiteral("paul@azur.fr")}});
  }
};

QList<QVariantMap> appels(qint64 numSoc) {
  return Sql::lignes(QStringLiteral("SELECT * FROM Evenements WHERE NumSoc = ? ORDER BY Num"),
                     {numSoc});
}

void cliquer(QWidget *w) {
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}
void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

}  // namespace

class TstFormAppelTel : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;

  bool ouvrir() {
    Ecrans::DechargerTout();
    m_base.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    Parametres::InitialiserDefauts();
    principale().Utilisateur = QStringLiteral("Paul Martin");
    return m_base->ouverte();
  }

  // The company screen showing company `num`; its card.
  static FicheSociete *societes(qint64 num) {
    QWidget *f = Ecrans::Obtenir(Appels::EcranSocietes());
    if (!f) return nullptr;
    f->resize(1350, 660);
    f->show();
    return afficher(num);
  }
  static FicheSociete *afficher(qint64 num) {
    QWidget *f = Ecrans::SiCharge(Appels::EcranSocietes());
    auto *carte = f ? f->findChild<FicheSociete *>() : nullptr;
    if (!carte) return nullptr;
    Ecrans::Appeler(f, "AfficherItem", QVariant(num));
    carte->FinirAnimation();
    return carte;
  }

  // The window as a business card's phone zone opens it.
  static FormAppelTel *ouvrirAppel(const QString &nom, const QString &lignes) {
    QWidget *w = Ecrans::Devant(QStringLiteral("FormAppelTel"));
    w->setProperty("Nom", nom);
    w->setProperty("Text1", lignes);
    return qobject_cast<FormAppelTel *>(w);
  }

 private slots:
  void initTestCase() {
    ModTelephone::DefinirLangueSysteme(QLocale(QLocale::French, QLocale::France));
    Shell::LierOperations();
  }
  void cleanup() {
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
  }

  void appelClasseSurLaSociete_data() { Support::moteurs_data(); }
  void appelClasseSurLaSociete() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    NumeroteurEnregistreur numeroteur;
    Systeme::RepondeurEnregistreur r;
    FicheSociete *c = societes(s.azur);
    QVERIFY(c);
    QVERIFY(!c->DetailVCard.isEmpty());

    FormAppelTel *a = ouvrirAppel(c->NomVcard.at(0)->text(), c->DetailVCard.at(0)->text());
    QVERIFY(a);
    QVERIFY(a->isVisible());
    QCOMPARE(a->Nom->text(), c->NomVcard.at(0)->text());
    QCOMPARE(a->NumTel[0]->text(), QStringLiteral("+33(0)1 45 67 89 02"));
    QCOMPARE(a->NumTel[1]->text(), QStringLiteral("+33(0)6 12 34 56 78"));
    QCOMPARE(a->NumTel[2]->text(), QStringLiteral("+33(0)1 45 67 89 00"));
    QCOMPARE(a->Resume[0]->text(), c->Resume[0]->text());
    QCOMPARE(a->Label1[1]->palette().color(QPalette::WindowText), QColor(51, 85, 204));
    QVERIFY(a->Duree->text().isEmpty());

    // Dial the mobile: the soft-phone command gets the international number as one argument.
    cliquer(a->NumTel[1]);
    QCOMPARE(numeroteur.lancements.size(), 1);
    QCOMPARE(numeroteur.lancements.at(0).programme, QStringLiteral("softphone"));
    QCOMPARE(numeroteur.lancements.at(0).arguments,
             QStringList({QStringLiteral("--appeler"), QStringLiteral("0033612345678")}));
    QCOMPARE(a->TexteResume(), QStringLiteral("Appel vers le +33(0)6 12 34 56 78 (") +
                                   a->Nom->text() + QStringLiteral(")\r\nDébut : 10H00"));
    QVERIFY(a->Timer1->isActive());
    QCOMPARE(a->Timer1->interval(), 1000);
    for (int i = 0; i < 85; ++i) a->Timer1_Timer();
    QCOMPARE(a->Duree->text(), QStringLiteral("85"));

    // A pause on the counter, then the outcome link stops it for good.
    cliquer(a->Duree);
    QVERIFY(!a->Timer1->isActive());
    a->Timer1_Timer();
    QCOMPARE(a->Duree->text(), QStringLiteral("85"));
    cliquer(a->Duree);
    for (int i = 0; i < 5; ++i) a->Timer1_Timer();
    cliquer(a->Label5[6]);
    a->Timer1_Timer();
    QCOMPARE(a->Duree->text(), QStringLiteral("90"));
    QVERIFY(a->TexteResume().endsWith(QStringLiteral("\r\nMessage laissé sur répondeur")));
    a->TexteSaisi->moveCursor(QTextCursor::End);
    QTest::keyClick(a->TexteSaisi, Qt::Key_Return);
    QTest::keyClicks(a->TexteSaisi, QStringLiteral("Rappeler l'apr"));
    a->TexteSaisi->insertPlainText(QStringLiteral("è"));
    QTest::keyClicks(a->TexteSaisi, QStringLiteral("s-midi"));
    a->adjustSize();
    QVERIFY(a->width() <= 1366 && a->height() <= 768);
    Support::photo(a, QStringLiteral("appel-en-cours") + Support::suffixe());

    // The card moves to another company: the call is filed on the one shown before.
    const QString resume = a->TexteResume();
    afficher(s.bleu);
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormAppelTel")));
    const QList<QVariantMap> azur = appels(s.azur);
    QCOMPARE(azur.size(), 1);
    QCOMPARE(azur.at(0).value(QStringLiteral("Detail")).toString(),
             QStringLiteral("Appel téléphonique\r\n") + resume +
                 QStringLiteral("\r\nDurée :1,50 minute(s)"));
    QCOMPARE(azur.at(0).value(QStringLiteral("Utilisateur")).toString(),
             QStringLiteral("Paul Martin"));
    QCOMPARE(Sql::lireDateHeure(azur.at(0).value(QStringLiteral("DateEvenement"))),
             Support::instantDeReference());
    QVERIFY(appels(s.bleu).isEmpty());
    QVERIFY(resume.contains(QStringLiteral("Rappeler l'après-midi")));
    QCOMPARE(r.nombre(), 0);

    // A new window on the next company, empty summary: the card changes, nothing is filed.
    FormAppelTel *b = ouvrirAppel(QStringLiteral("Standard"), QStringLiteral("0299887766"));
    afficher(s.azur);
    QVERIFY(Ecrans::SiCharge(QStringLiteral("FormAppelTel")) == b && b->isVisible());
    QCOMPARE(appels(s.azur).size(), 1);
    QVERIFY(appels(s.bleu).isEmpty());
  }

  // Nothing to dial, nothing to file: the window says so and keeps the summary.
  void refus_data() { Support::moteurs_data(); }
  void refus() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    NumeroteurEnregistreur numeroteur;
    Systeme::RepondeurEnregistreur r;

    // No number in the lines and no company card: the message, then the window goes.
    ouvrirAppel(QStringLiteral("Zoé"), QStringLiteral("Comptable\r\n\r\n\r\nzoe@azur.fr"));
    QCOMPARE(r.textes(),
             QStringList{QStringLiteral("Ce contact ne possède pas de numéro de téléphone")});
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormAppelTel")));

    // A second opener fills only what its lines hold.
    FormAppelTel *a =
        ouvrirAppel(QStringLiteral("Paul"), QStringLiteral("0145678902\r\n0612345678"));
    a->setProperty("Text1", QStringLiteral("06 99 88 77 66"));
    QCOMPARE(a->NumTel[0]->text(), QStringLiteral("+33(0)1 45 67 89 02"));
    QCOMPARE(a->NumTel[1]->text(), QStringLiteral("+33(0)6 99 88 77 66"));
    QVERIFY(a->NumTel[2]->text().isEmpty());
    QCOMPARE(a->Label1[2]->palette().color(QPalette::WindowText), QColor(192, 192, 192));

    // Empty summary: "Valider" does nothing; the recorder asks for a call first.
    r.vider();
    cliquer(a->Ok);
    QCOMPARE(r.nombre(), 0);
    QVERIFY(a->isVisible());
    cliquer(a->Image2);
    QCOMPARE(r.dernier(), QStringLiteral("Veuillez d'abord établir la communication"));

    // An outcome before any dial, then no company on the card: nothing written, still open.
    cliquer(a->Label5[3]);
    QCOMPARE(a->TexteResume(), QStringLiteral("Paul : \r\nLigne occupée"));
    cliquer(a->Image2);
    QCOMPARE(r.dernier(), QStringLiteral("Impossible de lancer l'enregistreur de son"));
    cliquer(a->Ok);
    QVERIFY(r.dernier().startsWith(QStringLiteral("Aucune société")));
    QVERIFY(a->isVisible());
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 0);

    // A base that refuses the row: the window and its summary stay for another try.
    QVERIFY(societes(s.azur));
    QVERIFY(a->isVisible());
    QVERIFY(Sql::executer(QStringLiteral("DROP TABLE Evenements")).isActive() ||
            !Sql::existe(QStringLiteral("SELECT 1 FROM Evenements")));
    r.vider();
    a->Ok_Click();
    QCOMPARE(r.nombre(), 1);
    QVERIFY(r.dernier().startsWith(QStringLiteral("L'appel n'a pas pu être enregistré")));
    QVERIFY(a->isVisible());
    QCOMPARE(a->TexteResume(), QStringLiteral("Paul : \r\nLigne occupée"));
    QVERIFY(numeroteur.lancements.isEmpty());
  }

  // Without right 2 the call may be made but its summary not filed: the summary, its outcomes
  // and Valider are greyed as the window opens, and closing it asks nothing.
  void sansDroit2_data() { Support::moteurs_data(); }
  void sansDroit2() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    Systeme::RepondeurEnregistreur r;
    QStringList d(21, QStringLiteral("1"));
    d[2] = QStringLiteral("0");
    principale().Droits = d.join(u';');
    FormAppelTel *a = ouvrirAppel(QStringLiteral("Paul"), QStringLiteral("0145678902"));
    QVERIFY(a);
    for (QWidget *w : std::initializer_list<QWidget *>{a->TexteSaisi, a->Ok, a->Label5[3],
                                                       a->Label5[7], a->Label5[8]})
      QVERIFY2(LectureSeule::Grise(w), qPrintable(w->objectName()));
    QTest::keyClicks(a->TexteSaisi, QStringLiteral("zz"));
    QVERIFY(a->TexteResume().isEmpty());
    a->TexteSaisi->setPlainText(QStringLiteral("Appel vers le 01"));  // as a dial writes it
    QVERIFY(!a->EditionEnCours());
    a->close();
    QVERIFY(r.textes().isEmpty());
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 0);
    principale().Droits.clear();
  }

  // A synchronised copy whose journal of deferred writes cannot be written: the call is filed
  // all the same and the window closes; the user is told once, in the message box. A MySQL
  // base keeps no such journal.
  void journalIllisible_data() { Support::moteurs_data(); }
  void journalIllisible() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    NumeroteurEnregistreur numeroteur;
    Systeme::RepondeurEnregistreur r;
    QVERIFY(societes(s.azur));
    FormAppelTel *a = ouvrirAppel(QStringLiteral("Paul"), QStringLiteral("0145678902"));
    cliquer(a->Label5[3]);
    principale().ModeSynchro = true;
    const auto retablir = qScopeGuard([] { principale().ModeSynchro = false; });
    QVERIFY(QDir(principale().Chemin + QStringLiteral("/PJ")).removeRecursively());
    a->Ok_Click();
    QCOMPARE(r.textes(),
             Support::moteurCourant() == Support::Moteur::SQLite
                 ? QStringList{QStringLiteral("Problème de mise à jour en écriture différée")}
                 : QStringList());
    QCOMPARE(appels(s.azur).size(), 1);
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormAppelTel")));
  }

  // The modem line: "Raccrocher" shown; hanging up a free line says so and the count never
  // resumes, even after a new dial. Without any dialling path, the question and no count.
  void raccrocher_data() { Support::moteurs_data(); }
  void raccrocher() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Systeme::RepondeurEnregistreur r(2);
    FormAppelTel *a = ouvrirAppel(QStringLiteral("Paul"), QStringLiteral("0145678902"));
    QVERIFY(a->Raccrocher->isHidden());
    cliquer(a->NumTel[0]);
    QCOMPARE(r.textes(), QStringList{QStringLiteral(
                             "Vous n'avez pas configuré le numéroteur téléphonique. Souhaitez "
                             "vous le faire maintenant ?")});
    QVERIFY(a->TexteResume().isEmpty());
    QVERIFY(!a->Timer1->isActive());
    Ecrans::Decharger(QStringLiteral("FormAppelTel"));

    NumeroteurEnregistreur numeroteur;
    Parametres::FixerValeur(QStringLiteral("UtiliserFixe"), QStringLiteral("1"));
    Parametres::FixerValeur(QStringLiteral("PortCOM"),
                            m_env->racine() + QStringLiteral("/pas-de-modem"));
    a = ouvrirAppel(QStringLiteral("Paul"), QStringLiteral("0145678902"));
    QVERIFY(!a->Raccrocher->isHidden());
    cliquer(a->Label1[0]);
    QVERIFY(a->Timer1->isActive());
    a->Timer1_Timer();
    r.vider();
    cliquer(a->Raccrocher);
    QCOMPARE(r.textes(), QStringList{QStringLiteral("La ligne est déjà libérée")});
    cliquer(a->Image1);
    QCOMPARE(numeroteur.lancements.size(), 2);
    QVERIFY(a->TexteResume().startsWith(QLatin1String("Appel vers le +33(0)1 45 67 89 02")));
    cliquer(a->Duree);
    a->Timer1_Timer();
    QVERIFY(!a->Timer1->isActive());
    QCOMPARE(a->Duree->text(), QStringLiteral("1"));
    Support::photo(a, QStringLiteral("appel-modem") + Support::suffixe());
    // "Annuler" drops the call.
    cliquer(a->BoutonZel1);
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormAppelTel")));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 0);
  }
};

QTEST_MAIN(TstFormAppelTel)
#include "tst_formappeltel.moc"
