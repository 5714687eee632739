// The finance document record on both engines: numbering (also from two workstations at
// once), the load as the window shows it, the upgrade of an older base, what a new document
// sets off, and the invoice made from a quote in one transaction.
#include <QFile>
#include <QSemaphore>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <memory>
#include <thread>

#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/processus.h"
#include "data/sql.h"
#include "data/portail.h"
#include "finance/documentfinance.h"
#include "processes/servicesprocessus.h"
#include "support/data/autreposte.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

using namespace DocumentFinance;
using ReglesFinance::Champs;

namespace {

qint64 societe(const QString &nom, const QString &ville = QStringLiteral("Lyon")) {
  return Sql::inserer(QStringLiteral("Societes"),
                      {{QStringLiteral("RaisonSociale"), nom},
                       {QStringLiteral("Adresse1"), QStringLiteral("3 rue des Lilas")},
                       {QStringLiteral("CP"), QStringLiteral("69003")},
                       {QStringLiteral("Ville"), ville}});
}

Champs nouveau(const QString &type, const QString &numero = {}) {
  Champs c;
  c[QStringLiteral("TypeDocument")] = type;
  c[QStringLiteral("DateCreation")] = QStringLiteral("16/03/2026");
  c[QStringLiteral("Utilisateur")] = QStringLiteral("Paul");
  c[QStringLiteral("Article1")] = QStringLiteral("Conseil");
  c[QStringLiteral("Quantite1")] = QStringLiteral("2");
  c[QStringLiteral("Montant1")] = QStringLiteral("100");
  c[QStringLiteral("TVA1")] = QStringLiteral("20");
  ReglesFinance::CalculerTotaux(c, QStringLiteral("20"));
  if (!numero.isEmpty()) c[QStringLiteral("Numero")] = numero;
  return c;
}

Origine origine(qint64 numSoc, qint64 source = 0) {
  Origine o;
  o.numSoc = numSoc;
  o.utilisateur = QStringLiteral("Paul");
  o.maintenant = Horloge::maintenant();
  o.sourceAcceptee = source;
  // The window's question and notices: the message box.
  o.question = Systeme::QuestionParMessage();
  o.annonce = Systeme::AnnonceParMessage();
  return o;
}

QVariantMap ligne(qint64 num) {
  return Sql::ligne(QStringLiteral("SELECT * FROM Finance WHERE Num = ?"), {num});
}

int compter(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toInt();
}

QStringList journal() {
  QFile f(principale().Chemin + QStringLiteral("/PJ/MajMaitre.txt"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList l;
  for (const QByteArray &b : f.readAll().split('\n'))
    if (!b.trimmed().isEmpty()) l << QString::fromUtf8(b.trimmed()).section(u';', 0, 2);
  return l;
}

}  // namespace

class TstDocumentFinance : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  QStringList m_logs;
  QList<QPair<qint64, QString>> m_declenchements;

  void ouvrir() {
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    principale().PosteSynchro = true;  // the deferred-write journal is written
    m_logs.clear();
    m_declenchements.clear();
    ModProcessus::EcrireLogUtilisateurs.Lier([this](const QString &t) { m_logs << t; });
    ModProcessus::LancerProcessus.Lier(
        [this](int declencheur, qint64 numSoc, qint64, const QString &valeur) {
          if (declencheur == ModProcessus::CreationElementFinancier)
            m_declenchements << qMakePair(numSoc, valeur);
        });
  }

 private slots:
  void cleanup() {
    ModProcessus::EcrireLogUtilisateurs.Delier();
    ModProcessus::LancerProcessus.Delier();
    m_base.reset();
    m_env.reset();
  }

  void numerotationEtCreation_data() { Support::moteurs_data(); }
  void numerotationEtCreation() {
    ouvrir();
    const qint64 soc = societe(QStringLiteral("Alpha SA"));
    Champs f1 = nouveau(QStringLiteral("Facture"));
    Sauvegarde s1 = Enregistrer(f1, origine(soc));
    QCOMPARE(s1.issue, Issue::Ecrit);
    QCOMPARE(f1.value("Numero"), QStringLiteral("1"));
    Champs f2 = nouveau(QStringLiteral("Facture"));
    QCOMPARE(Enregistrer(f2, origine(soc)).issue, Issue::Ecrit);
    QCOMPARE(ligne(f2.value("Num").toLongLong()).value("Numero").toInt(), 2);
    // Not numbered: the pro-forma invoice.
    Champs proforma = nouveau(QStringLiteral("Facture pro format"));
    QCOMPARE(Enregistrer(proforma, origine(soc)).issue, Issue::Ecrit);
    QVERIFY(ligne(proforma.value("Num").toLongLong()).value("Numero").isNull());
    // Credit notes run their own sequence, and never move the invoices' one.
    for (int attendu : {1, 2}) {
      Champs avoir = nouveau(QStringLiteral("Avoir"));
      QCOMPARE(Enregistrer(avoir, origine(soc)).issue, Issue::Ecrit);
      QCOMPARE(avoir.value("Numero"), QString::number(attendu));
      QCOMPARE(ligne(avoir.value("Num").toLongLong()).value("Numero").toInt(), attendu);
    }
    Champs f3 = nouveau(QStringLiteral("Facture"));
    QCOMPARE(Enregistrer(f3, origine(soc)).issue, Issue::Ecrit);
    QCOMPARE(f3.value("Numero"), QStringLiteral("3"));
    // A typed number stays.
    Champs tape = nouveau(QStringLiteral("Facture"), QStringLiteral("57"));
    QCOMPARE(Enregistrer(tape, origine(soc)).issue, Issue::Ecrit);
    QCOMPARE(ligne(tape.value("Num").toLongLong()).value("Numero").toInt(), 57);
    Champs avoir3 = nouveau(QStringLiteral("Avoir"));
    QCOMPARE(Enregistrer(avoir3, origine(soc)).issue, Issue::Ecrit);
    QCOMPARE(avoir3.value("Numero"), QStringLiteral("3"));

    // The new document's row, its event, the trigger and the journal.
    const QVariantMap r = ligne(s1.num);
    QCOMPARE(r.value("NumSoc").toLongLong(), soc);
    QCOMPARE(r.value("TotalTTC").toDouble(), 240.0);
    QCOMPARE(r.value("Quantite1").toDouble(), 2.0);
    QCOMPARE(r.value("Etat").toString(), QStringLiteral("Non réglé"));
    QVERIFY(r.value("DateReglement").isNull());
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"),
                         {s1.numEvenement})
                 .toString(),
             QStringLiteral("Saisie élément financier :\r\nFacture 240,00 € TTC"));
    QCOMPARE(m_declenchements.first(), qMakePair(soc, QStringLiteral("Facture")));
    QVERIFY(m_logs.isEmpty());  // an invoice is no proposal
    QVERIFY(journal().contains(QStringLiteral("Finance;%1;C").arg(s1.num)));
    QVERIFY(journal().contains(QStringLiteral("Evenements;%1;C").arg(s1.numEvenement)));

    // A saved document again: no event, no process, an "M" line; its company stays.
    const int evenements = compter(QStringLiteral("SELECT COUNT(*) FROM Evenements"));
    const qint64 autre = societe(QStringLiteral("Beta SARL"));
    Champs existant = nouveau(QStringLiteral("Facture pro format"));
    QCOMPARE(Enregistrer(existant, origine(soc)).issue, Issue::Ecrit);
    const int declenchements = int(m_declenchements.size());
    existant[QStringLiteral("TypeDocument")] = QStringLiteral("Facture");
    existant[QStringLiteral("Article1")] = QString(300, u'a');
    const Sauvegarde m = Enregistrer(existant, origine(autre));
    QCOMPARE(m.issue, Issue::Ecrit);
    QVERIFY(!m.nouveau);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Evenements")), evenements + 1);
    QCOMPARE(m_declenchements.size(), declenchements);
    QVERIFY(journal().contains(QStringLiteral("Finance;%1;M").arg(m.num)));
    const QVariantMap apres = ligne(m.num);
    QCOMPARE(apres.value("NumSoc").toLongLong(), soc);         // never moves
    QVERIFY(apres.value("Numero").isNull());                   // never numbered later
    QCOMPARE(apres.value("Article1").toString().size(), 250);  // cut to its column

    // Quotes, orders and proposals announce themselves in the users' log.
    for (const char *type : {"Devis", "Bon de commande", "Proposition commerciale"}) {
      Champs c = nouveau(QString::fromUtf8(type));
      QCOMPARE(Enregistrer(c, origine(soc)).issue, Issue::Ecrit);
    }
    QCOMPARE(m_logs, QStringList(3, QStringLiteral("Nouvelle proposition commerciale (Alpha SA)")));
  }

  // A date the row cannot hold, or an amount with no number in front or with figures after
  // its number, refuses the save, named, before anything is written: no row, no number taken,
  // no event; a stored document keeps its values. An amount that begins with its number and
  // ends with words or a unit is read as before.
  void dateRefusee_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("message");
    Support::lignesMoteurs("31 février", QStringLiteral("DateCreation"),
                           QStringLiteral("31/02/2026"),
                           QStringLiteral("La zone « Date » doit contenir une date (jj/mm/aaaa) : "
                                          "« 31/02/2026 »"));
    Support::lignesMoteurs("règlement en lettres", QStringLiteral("DateReglement"),
                           QStringLiteral("fin du mois"),
                           QStringLiteral("La zone « Date de règlement » doit contenir une date "
                                          "(jj/mm/aaaa) : « fin du mois »"));
    Support::lignesMoteurs("prix en lettres", QStringLiteral("Montant2"),
                           QStringLiteral("six mille"),
                           QStringLiteral("La zone « Prix Unit (ligne 2) » doit contenir un nombre "
                                          ": « six mille »"));
    Support::lignesMoteurs("prix tapé après le sien", QStringLiteral("Montant1"),
                           QStringLiteral("0.00100,50"),
                           QStringLiteral("La zone « Prix Unit (ligne 1) » doit contenir un nombre "
                                          ": « 0.00100,50 »"));
    Support::lignesMoteurs("quantité à deux virgules", QStringLiteral("Quantite1"),
                           QStringLiteral("1,5,2"),
                           QStringLiteral("La zone « Qte (ligne 1) » doit contenir un nombre "
                                          ": « 1,5,2 »"));
    Support::lignesMoteurs("réglé en lettres", QStringLiteral("MontantRegle"),
                           QStringLiteral("tout"),
                           QStringLiteral("La zone « Montant réglé » doit contenir un nombre : « "
                                          "tout »"));
  }
  void dateRefusee() {
    QFETCH(QString, colonne);
    QFETCH(QString, texte);
    QFETCH(QString, message);
    ouvrir();
    const qint64 soc = societe(QStringLiteral("Alpha SA"));
    Champs f = nouveau(QStringLiteral("Facture"));
    f[colonne] = texte;
    const Sauvegarde s = Enregistrer(f, origine(soc));
    QCOMPARE(s.issue, Issue::Refuse);
    QCOMPARE(s.message, message);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Finance")), 0);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Evenements")), 0);
    QVERIFY(f.value("Num").isEmpty());
    // A stored document: refused the same way, its row unchanged.
    Champs g = nouveau(QStringLiteral("Facture"));
    QCOMPARE(Enregistrer(g, origine(soc)).issue, Issue::Ecrit);
    const QVariantMap avant = ligne(g.value("Num").toLongLong());
    g[colonne] = texte;
    QCOMPARE(Enregistrer(g, origine(soc)).issue, Issue::Refuse);
    QCOMPARE(ligne(g.value("Num").toLongLong()), avant);
  }

  void chargement_data() { Support::moteurs_data(); }
  void chargement() {
    ouvrir();
    const qint64 soc = societe(QStringLiteral("Gamma"), QStringLiteral("Nantes"));
    const qint64 num = Sql::inserer(QStringLiteral("Finance"),
                                    {{QStringLiteral("NumSoc"), soc},
                                     {QStringLiteral("TypeDocument"), QStringLiteral("Facture")},
                                     {QStringLiteral("DateCreation"), QDate(2026, 3, 2)},
                                     {QStringLiteral("Article1"), QStringLiteral("Audit")},
                                     {QStringLiteral("Quantite1"), 3},
                                     {QStringLiteral("Montant1"), 1234.5},
                                     {QStringLiteral("TVA1"), 0},
                                     {QStringLiteral("TotalHT"), 3703.5},
                                     {QStringLiteral("TotalTTC"), 3703.5},
                                     {QStringLiteral("Etat"), QStringLiteral("Annulée")},
                                     {QStringLiteral("MontantRegle"), 3703.5},
                                     {QStringLiteral("DateReglement"), QVariant()},
                                     {QStringLiteral("Devise"), QStringLiteral("EUR")}});
    const Chargement d = Charger(num, QDate(2026, 3, 16));
    QVERIFY(d.trouve);
    QCOMPARE(d.numSoc, soc);
    // The unit price in the form of the totals.
    QCOMPARE(d.champs.value("Montant1"), QStringLiteral("1 234,50"));
    QCOMPARE(d.champs.value("TotalHT"), QStringLiteral("3 703,50"));
    QCOMPARE(d.champs.value("TotalTTC"), QStringLiteral("3 703,50"));
    QCOMPARE(d.champs.value("Quantite1"), QStringLiteral("3"));
    QCOMPARE(d.champs.value("TVA1"), QStringLiteral("0"));  // a line in use shows its rate 0
    QCOMPARE(d.champs.value("Quantite2"), QString());       // no zero shown
    QCOMPARE(d.champs.value("DateCreation"), QStringLiteral("02/03/2026"));
    // The paid amount gives today's payment date; a cancelled document stays cancelled.
    QCOMPARE(d.champs.value("Etat"), QStringLiteral("Annulée"));
    QCOMPARE(d.champs.value("DateReglement"), QStringLiteral("16/03/2026"));
    // An accepted quote keeps its state too; any other state follows the paid amount.
    for (const auto &[stocke, lu] :
         {std::pair{QStringLiteral("Accepté"), QStringLiteral("Accepté")},
          std::pair{QStringLiteral("Non réglé"), QStringLiteral("Réglé")},
          std::pair{QString(), QStringLiteral("Réglé")}}) {
      QCOMPARE(Sql::modifier(QStringLiteral("Finance"), {{QStringLiteral("Etat"), stocke}},
                             Filtre(QStringLiteral("Num = ?"), {num})),
               1);
      QCOMPARE(Charger(num, QDate(2026, 3, 16)).champs.value("Etat"), lu);
    }
    QCOMPARE(d.champs.value("Soc"), QStringLiteral("Gamma\r\n3 rue des Lilas\r\n69003 Nantes"));
    QCOMPARE(d.champs.value("Ref"), QStringLiteral("%1-%2").arg(soc).arg(num));
    QVERIFY(!Charger(num + 1000, QDate(2026, 3, 16)).trouve);

    // An empty payment date is stored as Null and comes back empty.
    Champs c = nouveau(QStringLiteral("Devis"));
    QCOMPARE(Enregistrer(c, origine(soc)).issue, Issue::Ecrit);
    QVERIFY(ligne(c.value("Num").toLongLong()).value("DateReglement").isNull());
    QCOMPARE(Charger(c.value("Num").toLongLong(), QDate(2026, 3, 16)).champs.value("DateReglement"),
             QString());
  }

  // Quantities are kept as typed, with their decimal comma, and the totals follow them; an
  // empty paid amount is no amount (Null), as the company card's quick entry stores it, and
  // reads back as an older row's 0 does.
  void quantitesEtRienDeRegle_data() { Support::moteurs_data(); }
  void quantitesEtRienDeRegle() {
    ouvrir();
    const qint64 soc = societe(QStringLiteral("Epsilon"));
    Champs c = nouveau(QStringLiteral("Facture"));
    c[QStringLiteral("Quantite1")] = QStringLiteral("2,5");
    c[QStringLiteral("Article2")] = QStringLiteral("Déplacement");
    c[QStringLiteral("Quantite2")] = QStringLiteral("0,125");
    c[QStringLiteral("Montant2")] = QStringLiteral("80");
    c[QStringLiteral("TVA2")] = QStringLiteral("5,5");
    ReglesFinance::CalculerTotaux(c, QStringLiteral("20"));
    QCOMPARE(c.value("TotalHT"), QStringLiteral("260,00"));
    QCOMPARE(c.value("TotalTTC"), QStringLiteral("310,55"));
    QCOMPARE(c.value("MontantRegle"), QString());
    QCOMPARE(Enregistrer(c, origine(soc)).issue, Issue::Ecrit);
    const qint64 num = c.value("Num").toLongLong();
    const QVariantMap l = ligne(num);
    QCOMPARE(l.value("Quantite1").toDouble(), 2.5);
    QCOMPARE(l.value("Quantite2").toDouble(), 0.125);
    QCOMPARE(l.value("TVA2").toDouble(), 5.5);
    QCOMPARE(l.value("TotalHT").toDouble(), 260.0);
    QCOMPARE(l.value("TotalTTC").toDouble(), 310.55);
    QVERIFY(l.value("MontantRegle").isNull());
    QVERIFY(l.value("DateReglement").isNull());

    // Read back: the same figures; an older row holding 0 paid reads the same.
    const Chargement d = Charger(num, QDate(2026, 3, 16));
    QCOMPARE(d.champs.value("Quantite1"), QStringLiteral("2,5"));
    QCOMPARE(d.champs.value("Quantite2"), QStringLiteral("0,125"));
    Champs relu = d.champs;
    ReglesFinance::CalculerTotaux(relu, QStringLiteral("20"));
    QCOMPARE(relu.value("TotalTTC"), QStringLiteral("310,55"));
    QCOMPARE(Sql::modifier(QStringLiteral("Finance"), {{QStringLiteral("MontantRegle"), 0.0}},
                           Filtre(QStringLiteral("Num = ?"), {num})),
             1);
    const Chargement zero = Charger(num, QDate(2026, 3, 16));
    for (const char *champ : {"MontantRegle", "DateReglement", "Etat"})
      QCOMPARE(zero.champs.value(champ), d.champs.value(champ));
    QCOMPARE(zero.champs.value("Etat"), QStringLiteral("Non réglé"));
    // Saved again with its box still empty: no amount.
    Champs z = zero.champs;
    QCOMPARE(Enregistrer(z, origine(soc)).issue, Issue::Ecrit);
    QVERIFY(ligne(num).value("MontantRegle").isNull());
    // Something paid is stored as typed.
    z[QStringLiteral("MontantRegle")] = QStringLiteral("0,50");
    QCOMPARE(Enregistrer(z, origine(soc)).issue, Issue::Ecrit);
    QCOMPARE(ligne(num).value("MontantRegle").toDouble(), 0.5);
  }

  void baseAncienne_data() { Support::moteurs_data(); }
  void baseAncienne() {
    ouvrir();
    for (const char *col : {"Objet", "Numero"})
      QVERIFY(QSqlQuery(m_base->connexion())
                  .exec(QStringLiteral("ALTER TABLE Finance DROP COLUMN ") + QLatin1String(col)));
    const qint64 soc = societe(QStringLiteral("Delta"));
    // A quote without object asks nothing and is stored.
    {
      Systeme::RepondeurEnregistreur r(2);
      Champs devis = nouveau(QStringLiteral("Devis"));
      QCOMPARE(Enregistrer(devis, origine(soc)).issue, Issue::Ecrit);
      QCOMPARE(r.nombre(), 0);
    }
    // Refused: nothing written, the fields as typed.
    {
      Systeme::RepondeurEnregistreur r(2);
      Champs f = nouveau(QStringLiteral("Facture"));
      const Champs avant = f;
      QCOMPARE(Enregistrer(f, origine(soc)).issue, Issue::Refuse);
      QCOMPARE(r.textes(), QStringList{kQuestionMiseANiveau});
      QCOMPARE(f, avant);
      QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Finance")), 1);
    }
    // Accepted: the columns come and the invoice gets number 1.
    Systeme::RepondeurEnregistreur r(1);
    Champs f = nouveau(QStringLiteral("Facture"));
    f[QStringLiteral("Objet")] = QStringLiteral("Mission de mars");
    QCOMPARE(Enregistrer(f, origine(soc)).issue, Issue::Ecrit);
    QCOMPARE(r.nombre(), 1);
    const QVariantMap l = ligne(f.value("Num").toLongLong());
    QCOMPARE(l.value("Numero").toInt(), 1);
    QCOMPARE(l.value("Objet").toString(), QStringLiteral("Mission de mars"));
  }

  void factureDuDevis_data() { Support::moteurs_data(); }
  void factureDuDevis() {
    ouvrir();
    const qint64 soc = societe(QStringLiteral("Epsilon"));
    Champs devis = nouveau(QStringLiteral("Devis"));
    devis[QStringLiteral("Conditions")] = QStringLiteral("A la commande");
    QCOMPARE(Enregistrer(devis, origine(soc)).issue, Issue::Ecrit);
    const qint64 source = devis.value("Num").toLongLong();

    // A source that cannot be marked: nothing at all is written.
    Champs rate = devis;
    rate[QStringLiteral("Num")].clear();
    rate[QStringLiteral("TypeDocument")] = QStringLiteral("Facture");
    const int avant = compter(QStringLiteral("SELECT COUNT(*) FROM Finance"));
    const int evenements = compter(QStringLiteral("SELECT COUNT(*) FROM Evenements"));
    QCOMPARE(Enregistrer(rate, origine(soc, source + 999)).issue, Issue::Echec);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Finance")), avant);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Evenements")), evenements);

    // The invoice and the accepted quote together.
    Champs facture = devis;
    facture[QStringLiteral("Num")].clear();
    facture[QStringLiteral("TypeDocument")] = QStringLiteral("Facture");
    facture[QStringLiteral("Etat")].clear();
    QCOMPARE(Enregistrer(facture, origine(soc, source)).issue, Issue::Ecrit);
    QCOMPARE(ligne(source).value("Etat").toString(), QStringLiteral("Accepté"));
    const QVariantMap f = ligne(facture.value("Num").toLongLong());
    QCOMPARE(f.value("Numero").toInt(), 1);
    QCOMPARE(f.value("Conditions").toString(), QStringLiteral("A la commande"));
    // Stored unpaid, as the window shows it once opened again, and the state handed back.
    QCOMPARE(f.value("Etat").toString(), QStringLiteral("Non réglé"));
    QCOMPARE(facture.value("Etat"), QStringLiteral("Non réglé"));
  }

  // Two workstations number invoices at the same moment: the second waits for the first and
  // takes the next number.
  void deuxPostes_data() { Support::moteurs_data(); }
  void deuxPostes() {
    ouvrir();
    const qint64 soc = societe(QStringLiteral("Zeta"));
    Champs premiere = nouveau(QStringLiteral("Facture"));
    QCOMPARE(Enregistrer(premiere, origine(soc)).issue, Issue::Ecrit);  // number 1

    QSemaphore verrouPris;
    qint64 numeroB = -1;
    bool okB = false;
    const QString nom = m_base->nomConnexion();
    std::thread posteB([&] {
      {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(nom, QStringLiteral("posteB"));
        if (db.open() && db.transaction()) {
          numeroB = ProchainNumero(db);
          verrouPris.release();
          QThread::msleep(500);  // the other workstation asks meanwhile
          // The other workstation's row, written by the test itself.
          const Support::SemisDeTest semis;
          QSqlQuery q(db);
          q.prepare(QStringLiteral(
              "INSERT INTO Finance (NumSoc, TypeDocument, Numero) VALUES (?, 'Facture', ?)"));
          q.addBindValue(soc);
          q.addBindValue(numeroB);
          okB = q.exec() && db.commit();
        } else {
          verrouPris.release();
        }
        db.close();
      }
      QSqlDatabase::removeDatabase(QStringLiteral("posteB"));
    });
    verrouPris.acquire();
    Champs a = nouveau(QStringLiteral("Facture"));
    const Sauvegarde s = Enregistrer(a, origine(soc));
    posteB.join();
    QVERIFY(okB);
    QCOMPARE(numeroB, 2);
    QCOMPARE(s.issue, Issue::Ecrit);
    QCOMPARE(a.value("Numero"), QStringLiteral("3"));
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(DISTINCT Numero) FROM Finance")), 3);
  }

  void impressionEtPeriode_data() { Support::moteurs_data(); }
  void impressionEtPeriode() {
    ouvrir();
    const qint64 soc = societe(QStringLiteral("Eta"));
    const qint64 ev =
        JournaliserImpression(soc, 12, QString(), QStringLiteral("Pa'ul"),
                              QDateTime(QDate(2026, 3, 16), QTime(14, 37, 21, 480)));
    QVERIFY(ev > 0);
    const QVariantMap e =
        Sql::ligne(QStringLiteral("SELECT * FROM Evenements WHERE Num = ?"), {ev});
    QCOMPARE(e.value("Detail").toString(), QStringLiteral("Impression élément financier No 12 "));
    QCOMPARE(e.value("Utilisateur").toString(), QStringLiteral("Pa'ul"));
    // Dated at the moment of the print (not midnight, which sorted it before the day's events).
    const QDateTime moment(QDate(2026, 3, 16), QTime(14, 37, 21));
    QCOMPARE(Sql::lireDateHeure(e.value("DateEvenement")), moment);
    QCOMPARE(Sql::lireDateHeure(e.value("DateCreationEvt")), moment);

    auto document = [&](const char *type, const QDate &jour) {
      return Sql::inserer(QStringLiteral("Finance"),
                          {{QStringLiteral("NumSoc"), soc},
                           {QStringLiteral("TypeDocument"), QString::fromUtf8(type)},
                           {QStringLiteral("DateCreation"), jour}});
    };
    const qint64 f1 = document("Facture", QDate(2026, 3, 2));
    document("Facture pro format", QDate(2026, 3, 2));
    document("Devis", QDate(2026, 3, 3));
    const qint64 f2 = document("Facture", QDate(2026, 3, 5));
    document("Facture", QDate(2026, 3, 6));
    QCOMPARE(FacturesEntre(QDate(2026, 3, 2), QDate(2026, 3, 5)), (QList<qint64>{f1, f2}));
    QCOMPARE(FacturesEntre(QDate(2026, 3, 5), QDate(2026, 3, 5)), QList<qint64>{f2});
    QVERIFY(FacturesEntre(QDate(2026, 3, 5), QDate(2026, 3, 2)).isEmpty());
  }

  // An issued invoice or credit note keeps its type, on the save (Valider, the question on
  // closing, the cancellation all write through it) and on the window's pick of a type: a
  // cancelled and credited invoice retyped as an order or a quote, an invoice turned into a
  // credit note, a credit note into an invoice are refused, named, and nothing changes. A quote
  // and an invoice not yet numbered (an older base) may change type.
  void typeFige_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("refus");
    const QString facture = QStringLiteral(
        "La facture n° 1 est émise : elle reste une facture. Pour l'annuler, créez l'avoir "
        "correspondant ; pour un autre document, créez-en un nouveau.");
    const QString avoir = QStringLiteral(
        "L'avoir n° 1 est émis : il reste un avoir. Pour le retirer, annulez-le ou "
        "supprimez-le ; pour un autre document, créez-en un nouveau.");
    Support::lignesMoteurs("facture annulée en bon de commande", u"facture créditée"_qs,
                           u"Bon de commande"_qs, facture);
    Support::lignesMoteurs("facture annulée en devis", u"facture créditée"_qs, u"Devis"_qs,
                           facture);
    Support::lignesMoteurs("facture en avoir", u"facture"_qs, u"Avoir"_qs, facture);
    Support::lignesMoteurs("avoir en facture", u"avoir"_qs, u"Facture"_qs, avoir);
    Support::lignesMoteurs("devis en bon de commande", u"devis"_qs, u"Bon de commande"_qs,
                           QString());
    Support::lignesMoteurs("facture sans numéro en devis", u"facture sans numéro"_qs,
                           u"Devis"_qs, QString());
  }
  void typeFige() {
    QFETCH(QString, document);
    QFETCH(QString, type);
    QFETCH(QString, refus);
    ouvrir();
    const qint64 soc = societe(QStringLiteral("Kappa"));
    const bool credite = document == u"facture créditée"_qs;
    Champs d = nouveau(credite || document == u"facture sans numéro"_qs ? u"Facture"_qs
                       : document == u"avoir"_qs                      ? u"Avoir"_qs
                       : document == u"devis"_qs                      ? u"Devis"_qs
                                                                      : u"Facture"_qs);
    QCOMPARE(Enregistrer(d, origine(soc)).issue, Issue::Ecrit);
    const qint64 num = d.value(QStringLiteral("Num")).toLongLong();
    if (document == u"facture sans numéro"_qs) {
      // An invoice of an older base, before invoices were numbered: the fixture's own row.
      const Portail::Semis semis;
      QVERIFY(Sql::executer(QStringLiteral("UPDATE Finance SET Numero = NULL WHERE Num = ?"), {num})
                  .isActive());
    }
    qint64 avoir = 0;
    if (credite) {
      Champs a = ReglesFinance::ChampsAvoir(Charger(num, QDate(2026, 3, 16)).champs,
                                            QDate(2026, 3, 16), QStringLiteral("20"));
      Origine o = origine(soc);
      o.sourceAnnulee = num;
      const Sauvegarde sa = Enregistrer(a, o);
      QCOMPARE(sa.issue, Issue::Ecrit);
      avoir = sa.num;
    }
    const QVariantMap avant = ligne(num);
    const Chargement chargee = Charger(num, QDate(2026, 3, 16));
    // The window's pick.
    QCOMPARE(RefusChangementType(chargee.lue, type), refus);
    // The save, as the window's pick of the type changes the fields.
    Champs c = chargee.champs;
    ReglesFinance::ChoisirType(c, type);
    Origine o = origine(soc);
    o.lue = chargee.lue;
    const Sauvegarde s = Enregistrer(c, o);
    if (refus.isEmpty()) {
      QCOMPARE(s.issue, Issue::Ecrit);
      QCOMPARE(ligne(num).value("TypeDocument").toString(), type);
      return;
    }
    QCOMPARE(s.issue, Issue::Refuse);
    QCOMPARE(s.message, refus);
    QCOMPARE(ligne(num), avant);
    if (credite) {
      QCOMPARE(ligne(num).value("Etat").toString(), QStringLiteral("Annulée"));
      QCOMPARE(ligne(avoir).value("TotalTTC").toDouble(), -240.0);
    }
  }

  // Two workstations on one invoice: the assistant's window is open on it while another user
  // makes its credit note ("Créer l'avoir correspondant": the invoice "Annulée"); the assistant
  // then types a payment of 1 000 and validates. Nothing is written over the cancellation in
  // silence: without an answer (the box closed) nothing is written and what he typed stays; he
  // may reopen it as it stands, keep his values (the invoice then counts again and its credit
  // note is deducted on its own, told), or take the other user's (the cancellation stays, his
  // payment is written). A field only the other user changed is kept whatever he answers, and
  // the next save from the same window meets no question.
  void autrePoste_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("choix");
    QTest::addColumn<int>("issue");
    QTest::addColumn<QString>("etat");
    const auto l = [](const char *nom, Fiches::Choix c, Issue i, const QString &e) {
      Support::lignesMoteurs(nom, int(c), int(i), e);
    };
    l("sans réponse", Fiches::Choix::Aucun, Issue::Conflit, u"Annulée"_qs);
    l("rouvrir", Fiches::Choix::Rouvrir, Issue::Conflit, u"Annulée"_qs);
    l("garder les miennes", Fiches::Choix::GarderLesMiennes, Issue::Ecrit,
      u"Réglé partiellement"_qs);
    l("prendre les siennes", Fiches::Choix::PrendreLesSiennes, Issue::Ecrit, u"Annulée"_qs);
  }
  void autrePoste() {
    QFETCH(int, choix);
    QFETCH(int, issue);
    QFETCH(QString, etat);
    ouvrir();
    const qint64 soc = societe(QStringLiteral("Lambda"));
    Champs f = nouveau(QStringLiteral("Facture"));  // 240,00 TTC
    f[QStringLiteral("Montant1")] = QStringLiteral("1000");
    ReglesFinance::CalculerTotaux(f, QStringLiteral("20"));  // 2 400,00 TTC
    QCOMPARE(Enregistrer(f, origine(soc)).issue, Issue::Ecrit);
    const qint64 facture = f.value(QStringLiteral("Num")).toLongLong();
    // The assistant's window reads it.
    const Chargement fenetre = Charger(facture, QDate(2026, 3, 16));
    // Another workstation makes its credit note, then changes the invoice's object.
    Support::AutrePoste autre(*m_base);
    QVERIFY2(autre.ouvert(), autre.erreur());
    autre.faire([&] {
      Champs a = ReglesFinance::ChampsAvoir(Charger(facture, QDate(2026, 3, 16)).champs,
                                            QDate(2026, 3, 16), QStringLiteral("20"));
      Origine oa = origine(soc);
      oa.sourceAnnulee = facture;
      QCOMPARE(Enregistrer(a, oa).issue, Issue::Ecrit);
      const Chargement lue = Charger(facture, QDate(2026, 3, 16));
      Champs objet = lue.champs;
      objet[QStringLiteral("Objet")] = QStringLiteral("Mission annulée");
      Origine oo = origine(soc);
      oo.lue = lue.lue;
      QCOMPARE(Enregistrer(objet, oo).issue, Issue::Ecrit);
    });
    QCOMPARE(ligne(facture).value("Etat").toString(), QStringLiteral("Annulée"));
    // The assistant types the payment and validates.
    Champs c = fenetre.champs;
    c[QStringLiteral("MontantRegle")] = QStringLiteral("1000");
    ReglesFinance::EtatReglement(c, QDate(2026, 3, 16));
    QCOMPARE(c.value(QStringLiteral("Etat")), QStringLiteral("Réglé partiellement"));
    const Champs tape = c;
    Origine o = origine(soc);
    o.lue = fenetre.lue;
    QList<Fiches::Divergence> demandes;
    if (Fiches::Choix(choix) != Fiches::Choix::Aucun)
      o.conflit = [&](const QList<Fiches::Divergence> &d) {
        demandes << d;
        return Fiches::Choix(choix);
      };
    const Sauvegarde s = Enregistrer(c, o);
    QCOMPARE(int(s.issue), issue);
    const QVariantMap l = ligne(facture);
    QCOMPARE(l.value("Etat").toString(), etat);
    QCOMPARE(l.value("Objet").toString(), QStringLiteral("Mission annulée"));
    if (Fiches::Choix(choix) != Fiches::Choix::Aucun) {
      // The question names the state, the user's and the other's.
      QCOMPARE(demandes.size(), 1);
      QCOMPARE(demandes.first().colonne, QStringLiteral("Etat"));
      QCOMPARE(demandes.first().votre.toString(), QStringLiteral("Réglé partiellement"));
      QCOMPARE(demandes.first().autre.toString(), QStringLiteral("Annulée"));
    }
    if (s.issue == Issue::Conflit) {
      // Nothing written, nothing typed lost.
      QCOMPARE(l.value("MontantRegle").toDouble(), 0.0);
      QCOMPARE(c.value(QStringLiteral("MontantRegle")), tape.value(QStringLiteral("MontantRegle")));
      QCOMPARE(s.rouvrir, Fiches::Choix(choix) == Fiches::Choix::Rouvrir);
      QCOMPARE(s.message.isEmpty(), s.rouvrir);
      if (!s.rouvrir)
        QVERIFY2(s.message.startsWith(QStringLiteral(
                     "Cet élément financier a été modifié par un autre poste")),
                 qPrintable(s.message));
      return;
    }
    QCOMPARE(l.value("MontantRegle").toDouble(), 1000.0);
    QCOMPARE(c.value(QStringLiteral("Objet")), QStringLiteral("Mission annulée"));
    QCOMPARE(s.avis.contains(QStringLiteral("L'avoir fait pour cette facture ne crédite plus")),
             etat != u"Annulée"_qs);
    // The window's next save starts from what it wrote: no question.
    o.lue = s.lue;
    o.conflit = [](const QList<Fiches::Divergence> &) {
      qWarning("question inattendue");
      return Fiches::Choix::Aucun;
    };
    c[QStringLiteral("Reference")] = QStringLiteral("Relancé");
    QCOMPARE(Enregistrer(c, o).issue, Issue::Ecrit);
  }

  // An invoice cancelled by the credit note made from it counts again, in the same writing,
  // once no credit note credits its whole total: the credit note edited to part of it, its link
  // removed from its payment terms, deleted or cancelled, or the invoice's own total changed. Its state then
  // follows its payment (400 paid of 240: "Réglé"; nothing paid: "Non réglé") and the writing
  // says so. The credit note saved unchanged, or its object changed, leaves the invoice
  // cancelled and says nothing.
  void factureRendue_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("geste");
    QTest::addColumn<bool>("paye");
    QTest::addColumn<QString>("etat");
    for (const char *geste : {"inchangé", "objet changé", "avoir partiel", "lien retiré",
                              "avoir supprimé", "avoir annulé", "facture changée",
                              "facture supprimée"})
      for (const bool paye : {false, true}) {
        const QString etat = QString::fromUtf8(geste) == u"inchangé"_qs ||
                                     QString::fromUtf8(geste) == u"objet changé"_qs
                                 ? QStringLiteral("Annulée")
                             : QString::fromUtf8(geste) == u"facture supprimée"_qs ? QString()
                             : paye ? QStringLiteral("Réglé partiellement")
                                    : QStringLiteral("Non réglé");
        Support::lignesMoteurs((QByteArray(geste) + (paye ? " payée en partie" : "")).constData(),
                               QString::fromUtf8(geste), paye, etat);
      }
  }
  void factureRendue() {
    QFETCH(QString, geste);
    QFETCH(bool, paye);
    QFETCH(QString, etat);
    ouvrir();
    const qint64 soc = societe(QStringLiteral("Iota"));
    Champs f = nouveau(QStringLiteral("Facture"));  // 2 x 100 at 20 %: 240,00
    if (paye) f[QStringLiteral("MontantRegle")] = QStringLiteral("100");
    QCOMPARE(Enregistrer(f, origine(soc)).issue, Issue::Ecrit);
    const qint64 facture = f.value(QStringLiteral("Num")).toLongLong();
    Chargement chargee = Charger(facture, QDate(2026, 3, 16));
    Champs a = ReglesFinance::ChampsAvoir(chargee.champs, QDate(2026, 3, 16), QStringLiteral("20"));
    Origine o = origine(soc);
    o.sourceAnnulee = facture;
    const Sauvegarde cree = Enregistrer(a, o);
    QCOMPARE(cree.issue, Issue::Ecrit);
    QCOMPARE(cree.avis, QString());
    QCOMPARE(ligne(facture).value("Etat").toString(), QStringLiteral("Annulée"));
    const qint64 avoir = cree.num;

    QString avis;
    if (geste == u"avoir supprimé"_qs) {
      QVERIFY(Supprimer(avoir, nullptr, &avis));
    } else if (geste == u"facture supprimée"_qs) {
      // Its credit note stands for nothing any more: deducted, and said.
      QVERIFY(Supprimer(facture, nullptr, &avis));
      QCOMPARE(avis, QStringLiteral("L'avoir fait pour cette facture ne crédite plus aucune "
                                    "facture : il est déduit du chiffre d'affaires et des "
                                    "créances pour son montant."));
      QVERIFY(ligne(facture).isEmpty());
      return;
    } else {
      const qint64 num = geste == u"facture changée"_qs ? facture : avoir;
      Champs c = Charger(num, QDate(2026, 3, 16)).champs;
      if (geste == u"objet changé"_qs) c[QStringLiteral("Objet")] = QStringLiteral("Geste");
      if (geste == u"avoir partiel"_qs) c[QStringLiteral("Quantite1")] = QStringLiteral("1");
      if (geste == u"lien retiré"_qs) c[QStringLiteral("Conditions")] = QStringLiteral("Remboursé");
      // "Annuler l'élément financier" on the credit note: one rule with its deletion.
      if (geste == u"avoir annulé"_qs) c[QStringLiteral("Etat")] = QStringLiteral("Annulée");
      if (geste == u"facture changée"_qs) c[QStringLiteral("Montant1")] = QStringLiteral("110");
      const Sauvegarde s = Enregistrer(c, origine(soc));
      QCOMPARE(s.issue, Issue::Ecrit);
      avis = s.avis;
      // The invoice saved is shown with the state written.
      if (num == facture) QCOMPARE(c.value(QStringLiteral("Etat")), etat);
    }
    QCOMPARE(ligne(facture).value("Etat").toString(), etat);
    if (etat == u"Annulée"_qs) {
      QCOMPARE(avis, QString());
    } else {
      QVERIFY2(avis.startsWith(QStringLiteral("La facture n° 1 (")) &&
                   avis.contains(QStringLiteral("n'est plus annulée")) &&
                   avis.contains(QStringLiteral("« ") + etat + QStringLiteral(" »")),
               qPrintable(avis));
    }
  }
};

QTEST_MAIN(TstDocumentFinance)
#include "tst_documentfinance.moc"
