// The rules of the day view and of the agenda window apart from their widgets: the planning's
// period, kept rows, boxes (cut, lengths, continuation lines, text, colour, limit, print
// lines) and their place against the list's scroll; the events the planning reads and the
// users the current user may see, on both engines; the marks and rows of the day view; the
// agenda's fit to the main window.
#include <QtTest>

#include "agenda/calendrierregles.h"
#include "agenda/journee.h"
#include "agenda/planning.h"
#include "agenda/reglesagenda.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "events/analysetexte.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

using namespace Planning;

namespace {

const QDate Debut(2023, 12, 31);  // the period of Wednesday 10 January 2024

QDateTime le(const QDate &jour, int h = 9, int m = 0) {
  return QDateTime(jour, QTime(h, m));
}

// A planned row of company `soc` (its name `nom`), `jours` from the period's first day.
EvenementAgenda ev(qint64 num, qint64 soc, const QString &nom, int jours, const QString &detail,
                     const QString &utilisateur = QStringLiteral("Planning")) {
  EvenementAgenda e;
  e.Num = num;
  e.NumSoc = soc;
  e.RaisonSociale = nom;
  e.DateEvenement = le(Debut.addDays(jours));
  e.DateCreationEvt = le(Debut.addDays(-90));
  e.Detail = detail;
  e.Utilisateur = utilisateur;
  return e;
}

Geometrie geometrie() {
  Geometrie g;
  g.gaucheCadre = 60;
  g.hautCadre = 570;
  g.hauteurCadre = 7500;
  g.largeurListe = LargeurListe;
  g.gaucheImage2 = 60 + 15000;
  return g;
}

ParametresDessin parametres() {
  ParametresDessin p;
  p.debut = Debut;
  p.courant = QStringLiteral("Paul");
  p.filtres = {true, true, false, false, false, false};
  p.maintenant = QDateTime(QDate(2024, 1, 10), QTime(10, 0));
  p.geometrie = geometrie();
  return p;
}

// Days drawn by a box (its width less the 15 of overlap), and its first day.
int jours(const CadrePlanning &c) {
  return (c.largeur - 15) / LargeurJour;
}
int premierJour(const CadrePlanning &c) {
  return (c.gauche + 15 - 60 - LargeurListe) / LargeurJour;
}

qint64 societe(const QString &nom, const QString &categorie = QString()) {
  return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom},
                                                   {QStringLiteral("Categorie"), categorie}});
}

qint64 evenement(qint64 soc, const QDateTime &date, const QDateTime &creation,
                 const QString &detail, const QString &utilisateur) {
  return Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("NumSoc"), soc},
                                                     {QStringLiteral("DateEvenement"), date},
                                                     {QStringLiteral("DateCreationEvt"), creation},
                                                     {QStringLiteral("Detail"), detail},
                                                     {QStringLiteral("Utilisateur"), utilisateur}});
}

void utilisateur(const QString &nom, const QString &parametres) {
  Sql::inserer(QStringLiteral("Utilisateurs"), {{QStringLiteral("Utilisateur"), nom},
                                                {QStringLiteral("Parametres"), parametres}});
}

}  // namespace

class TstPlanning : public QObject {
  Q_OBJECT

 private slots:
  // --- the period --------------------------------------------------------------------------
  void periode_data() {
    QTest::addColumn<QDate>("consulte");
    QTest::addColumn<int>("nbJours");
    QTest::newRow("mercredi 10") << QDate(2024, 1, 10) << 67;
    QTest::newRow("dimanche 7") << QDate(2024, 1, 7) << 64;
    QTest::newRow("samedi 13") << QDate(2024, 1, 13) << 70;
  }
  void periode() {
    Support::Environnement env;
    QFETCH(QDate, consulte);
    QFETCH(int, nbJours);
    QCOMPARE(DebutPeriode(consulte), Debut);
    const QString n = NumJours(Debut, consulte);
    QCOMPARE(n.size(), qsizetype(3 * nbJours));
    QVERIFY(n.startsWith(QStringLiteral(" 31  1  2")));
    QCOMPARE(Legende(Debut), QStringLiteral("Du 31 déc. au 31 janv. 2024"));
    // A wide chart shows more days: the title names its last one, never fewer than 32.
    QCOMPARE(Legende(Debut, 36), QStringLiteral("Du 31 déc. au 04 févr. 2024"));
    QCOMPARE(Legende(Debut, 10), QStringLiteral("Du 31 déc. au 31 janv. 2024"));
  }
  void periodeFinit() {
    // Wednesday 10 January: the numbers run to 6 March 2024.
    QVERIFY(NumJours(Debut, QDate(2024, 1, 10)).endsWith(QStringLiteral("  5  6")));
  }

  // --- lengths and cuts ----------------------------------------------------------------------
  void joursDeMinutes_data() {
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("attendu");
    QTest::newRow("720") << 720 << 0;
    QTest::newRow("1440") << 1440 << 1;
    QTest::newRow("2160") << 2160 << 2;
    QTest::newRow("3600") << 3600 << 2;
    QTest::newRow("5040") << 5040 << 4;
    QTest::newRow("6480") << 6480 << 4;
    QTest::newRow("30") << 30 << 0;
  }
  void joursDeMinutes() {
    QFETCH(int, minutes);
    QFETCH(int, attendu);
    QCOMPARE(JoursDeMinutes(minutes), attendu);
  }

  // A box's first day and length from its start and its text; -1 when it gets no box.
  void cadres_data() {
    QTest::addColumn<int>("depart");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("premier");
    QTest::addColumn<int>("longueur");
    QTest::newRow("720 mn") << 4 << "pendant 720 minutes" << 4 << 1;
    QTest::newRow("2160 mn") << 4 << "pendant 2160 minutes" << 4 << 2;
    QTest::newRow("3600 mn") << 4 << "pendant 3600 minutes" << 4 << 2;
    QTest::newRow("6480 mn") << 4 << "pendant 6480 minutes" << 4 << 4;
    QTest::newRow("-3, 5 jours") << -3 << "pendant 5 jours" << 0 << 2;
    QTest::newRow("-3, 3 jours") << -3 << "pendant 3 jours" << 0 << 1;
    QTest::newRow("-5, 3 jours") << -5 << "pendant 3 jours" << -1 << -1;
  }
  void cadres() {
    Support::Environnement env;
    QFETCH(int, depart);
    QFETCH(QString, texte);
    QFETCH(int, premier);
    QFETCH(int, longueur);
    const Dessin d = Dessiner({ev(1, 10, QStringLiteral("Alpha"), depart, texte)}, parametres());
    // The company's line comes even when its event gets no box.
    QCOMPARE(d.lignes.size(), qsizetype(1));
    QCOMPARE(d.lignes.at(0).texte, QStringLiteral("Alpha"));
    if (premier < 0) {
      QVERIFY(d.cadres.isEmpty());
      return;
    }
    QCOMPARE(d.cadres.size(), qsizetype(1));
    QCOMPARE(premierJour(d.cadres.at(0)), premier);
    QCOMPARE(jours(d.cadres.at(0)), longueur);
  }

  // An event begun before the period is printed with its real start, end and length; one
  // inside it with the days drawn.
  void lignesImpression() {
    Support::Environnement env;
    const Dessin d =
        Dessiner({ev(1, 10, QStringLiteral("PARTICULIER Alpha"), -3, QStringLiteral("pendant 5 jours")),
                  ev(2, 11, QStringLiteral("Beta"), 8, QStringLiteral("pendant 720 minutes"))},
                 parametres());
    QCOMPARE(d.lignesImpression,
             QStringList({QStringLiteral("Alpha;28/12/2023 09:00:00;02/01/2024 09:00:00;5"),
                          QStringLiteral("Beta;08/01/2024 09:00:00;09/01/2024 09:00:00;1")}));
    QCOMPARE(d.lignes.at(0).texte, QStringLiteral("Alpha"));
  }

  // The box cut at the chart's right edge, and hidden beyond it.
  void bordDroit() {
    Support::Environnement env;
    ParametresDessin p = parametres();
    p.geometrie.gaucheImage2 = 60 + LargeurListe + LargeurJour * 10;
    const Dessin d = Dessiner({ev(1, 10, QStringLiteral("A"), 8, QStringLiteral("pendant 5 jours")),
                               ev(2, 11, QStringLiteral("B"), 12, QStringLiteral("pendant 1 jours"))},
                              p);
    QCOMPARE(d.cadres.size(), qsizetype(2));
    QCOMPARE(d.cadres.at(0).gauche + d.cadres.at(0).largeur, p.geometrie.gaucheImage2);
    QVERIFY(d.cadres.at(0).avantImage2);
    QVERIFY(!d.cadres.at(1).avantImage2);
  }

  // Lines: consecutive days stay on one line; a start on the last day of the previous event
  // goes on a continuation line, which the next boxes of the company follow; two companies of
  // one name share the first one's line.
  void lignes() {
    Support::Environnement env;
    const Dessin d = Dessiner(
        {ev(1, 10, QStringLiteral("Alpha"), 2, QStringLiteral("pendant 1 jours")),
         ev(2, 10, QStringLiteral("Alpha"), 3, QStringLiteral("pendant 2 jours")),
         ev(3, 10, QStringLiteral("Alpha"), 4, QStringLiteral("pendant 1 jours")),
         ev(4, 10, QStringLiteral("Alpha"), 9, QStringLiteral("pendant 1 jours")),
         ev(5, 11, QStringLiteral("Beta"), 2, QStringLiteral("pendant 1 jours")),
         ev(6, 12, QStringLiteral("Beta"), 6, QStringLiteral("pendant 1 jours"))},
        parametres());
    QStringList textes;
    for (const LignePlanning &l : d.lignes) textes << l.texte + QLatin1Char('/') + QString::number(l.numSoc);
    QCOMPARE(textes, QStringList({"Alpha/10", "Alpha/10", "Beta/11"}));
    QList<int> lignesCadres;
    for (const CadrePlanning &c : d.cadres) lignesCadres << c.ligne;
    QCOMPARE(lignesCadres, QList<int>({0, 0, 1, 1, 2, 2}));
  }

  // A one-day box shows its text from its second line, except the drawing's last box; a
  // quick-entry text shows its second and third lines.
  void textes() {
    Support::Environnement env;
    const QString saisie = QStringLiteral(
        "Le 02/01/2024 vous avez écrit :\r\nformation Excel\r\npendant 1 jours\r\nsuite");
    const Dessin d = Dessiner({ev(1, 10, QStringLiteral("A"), 2, QStringLiteral("Congés pendant 1 jours")),
                               ev(2, 11, QStringLiteral("B"), 2, saisie)},
                              parametres());
    QCOMPARE(d.cadres.at(0).texte, QStringLiteral("\r\nCongés pendant 1 jours"));
    QCOMPARE(d.cadres.at(1).texte, QStringLiteral("formation Excel\r\npendant 1 jours"));
    QCOMPARE(d.cadres.at(0).lettre, QStringLiteral("J"));
    QCOMPARE(d.cadres.at(1).lettre, QStringLiteral("V"));
    QCOMPARE(TexteCadre(QStringLiteral("Le 02/01 vous avez écrit :\r\nappel")), QStringLiteral("appel"));
  }

  // The planning's boxes take the colour letter every view gives the event's type: a quote is
  // red, as billing.
  void lettres_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("lettre");
    QTest::newRow("tel") << "(Contact téléphonique)\r\nAppeler"
                         << "B";
    QTest::newRow("devis") << "(Bon de commande / Devis)\r\nEnvoyer"
                           << "R";
    QTest::newRow("facture") << "(Facturation / Règlement)\r\nRelancer"
                             << "R";
    QTest::newRow("conges") << "Congés pendant 1 jours"
                            << "J";
    QTest::newRow("rdv") << "(Rendez-vous / Entretien)\r\nVisite"
                         << "V";
    QTest::newRow("reunion") << "Réunion d'équipe"
                             << "V";
    QTest::newRow("formation") << "formation Excel"
                               << "V";
    QTest::newRow("divers") << "Penser au classement"
                            << "";
  }
  void lettres() {
    QFETCH(QString, texte);
    QFETCH(QString, lettre);
    Support::Environnement env;
    const Dessin d = Dessiner({ev(1, 10, QStringLiteral("A"), 2, texte)}, parametres());
    QCOMPARE(d.cadres.size(), qsizetype(1));
    QCOMPARE(d.cadres.at(0).lettre, lettre);
    QCOMPARE(ReglesCalendrier::LettreCouleur(ModEvenements::DeterminerTypeAction(texte)), lettre);
  }

  // Which rows are drawn, for the user at the keyboard "Paul".
  void garder_data() {
    QTest::addColumn<QString>("utilisateur");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("realisees");
    QTest::addColumn<bool>("aFaire");
    QTest::addColumn<bool>("processus");
    QTest::addColumn<bool>("garde");
    QTest::newRow("planning") << "Planning" << "Mission" << true << true << false << true;
    QTest::newRow("privé d'un autre") << "Marie" << "RDV\r\nEvènement privé" << true << true << false << false;
    QTest::newRow("privé de Planning") << "Planning" << "Evènement privé" << true << true << false << false;
    QTest::newRow("privé à soi") << "Paul" << "RDV\r\nEvènement privé" << true << true << false << true;
    QTest::newRow("fait, filtre décoché") << "Paul" << "Appel\r\nTâche exécutée le" << false << true << false << false;
    QTest::newRow("à faire, filtre décoché") << "Paul" << "Appel" << true << false << false << false;
    QTest::newRow("rien coché, Planning") << "Planning" << "Mission" << false << false << false << true;
    QTest::newRow("rien coché, Paul") << "Paul" << "Appel" << false << false << false << false;
    QTest::newRow("tâche PRC sans processus") << "Paul" << "Tâche (PRC3)" << true << true << false << false;
    QTest::newRow("processus, déclencheur") << "Systeme" << "(PRC3) Déclencheur : x Durée de 2 jours" << true << true << true << true;
    QTest::newRow("processus, sans déclencheur") << "Systeme" << "(PRC3) Durée de 2 jours" << true << true << true << false;
  }
  void garder() {
    QFETCH(QString, utilisateur);
    QFETCH(QString, detail);
    QFETCH(bool, realisees);
    QFETCH(bool, aFaire);
    QFETCH(bool, processus);
    QFETCH(bool, garde);
    EvenementAgenda e = ev(1, 10, QStringLiteral("A"), 3, detail, utilisateur);
    const Filtres f{realisees, aFaire, false, false, false, processus};
    QCOMPARE(Garder(e, f, QStringLiteral("Paul"), Debut), garde);
    e.NumSocNul = true;
    QVERIFY(!Garder(e, f, QStringLiteral("Paul"), Debut));
  }

  // The undated tasks (1 January 2030) are left out while the current date is before
  // 7 April 2027; an event without a company row goes on a line "Indéterminé".
  void millejours_data() {
    QTest::addColumn<QDateTime>("maintenant");
    QTest::addColumn<int>("cadres");
    QTest::newRow("6 avril 2027") << QDateTime(QDate(2027, 4, 6), QTime(23, 0)) << 0;
    QTest::newRow("8 avril 2027") << QDateTime(QDate(2027, 4, 8), QTime(0, 0)) << 1;
  }
  void millejours() {
    Support::Environnement env;
    QFETCH(QDateTime, maintenant);
    QFETCH(int, cadres);
    ParametresDessin p = parametres();
    p.maintenant = maintenant;
    EvenementAgenda e = ev(1, 10, QString(), 0, QStringLiteral("Appel"), QStringLiteral("Paul"));
    e.DateEvenement = QDateTime(QDate(2030, 1, 1), QTime(0, 0));
    const Dessin d = Dessiner({e}, p);
    QCOMPARE(d.cadres.size(), qsizetype(cadres));
    QCOMPARE(d.lignes.size(), qsizetype(cadres));
    if (cadres) QCOMPARE(d.lignes.at(0).texte, QStringLiteral("Indéterminé"));
  }

  // The drawing stops at the 200th box, even when no row is left.
  void limite_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("cadres");
    QTest::addColumn<bool>("limite");
    QTest::newRow("199") << 199 << 199 << false;
    QTest::newRow("200") << 200 << 200 << true;
    QTest::newRow("250") << 250 << 200 << true;
  }
  void limite() {
    Support::Environnement env;
    QFETCH(int, n);
    QFETCH(int, cadres);
    QFETCH(bool, limite);
    QList<EvenementAgenda> evs;
    for (int i = 0; i < n; ++i)
      evs << ev(i + 1, 100 + i, QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')), 2,
                QStringLiteral("pendant 1 jours"));
    const Dessin d = Dessiner(evs, parametres());
    QCOMPARE(d.cadres.size(), qsizetype(cadres));
    QCOMPARE(d.lignesImpression.size(), qsizetype(cadres));
    QCOMPARE(d.limite, limite);
  }

  // A box stays level with its line whatever the list's first line; it shows only strictly
  // inside the frame less 200 at either end.
  void placeCadre() {
    const Geometrie g = geometrie();
    QCOMPARE(HautCadre(g, 0, 0), 570 + 315);  // the first line of the list
    QCOMPARE(HautCadre(g, 5, 3), 570 + 315 + 2 * HauteurLigne);
    QVERIFY(!CadreVisible(g, 570 + 200, true));
    QVERIFY(CadreVisible(g, 570 + 201, true));
    QVERIFY(!CadreVisible(g, 570 + 7500 - 200, true));
    QVERIFY(!CadreVisible(g, 570 + 1000, false));
  }

  // --- reading, on both engines -------------------------------------------------------------
  // A "Planning" row is read when it lies strictly within 60 days of the first day, or after
  // the first day and after its entry; another user's rows are not read; with "Processus" the
  // process account's rows within 60 days come too.
  void lecture_data() { Support::moteurs_data(); }
  void lecture() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 s = societe(QStringLiteral("Alpha"));
    const QDateTime tard = le(Debut.addDays(200));  // entered after: a history entry
    const QString P = QStringLiteral("Planning");
    const qint64 bordAvant = evenement(s, QDateTime(Debut.addDays(-60), QTime(0, 0)), tard, "a", P);
    const qint64 dedansAvant = evenement(s, QDateTime(Debut.addDays(-60), QTime(0, 1)), tard, "b", P);
    const qint64 bordApres = evenement(s, QDateTime(Debut.addDays(60), QTime(0, 0)), tard, "c", P);
    const qint64 dedansApres = evenement(s, le(Debut.addDays(59), 23, 59), tard, "d", P);
    const qint64 prevuLoin = evenement(s, le(Debut.addDays(90)), le(Debut), "e", P);
    const qint64 paulPrevu = evenement(s, le(Debut.addDays(2)), le(Debut), "f", QStringLiteral("Paul"));
    const qint64 paulPasse = evenement(s, le(Debut.addDays(-2)), le(Debut.addDays(-9)), "g",
                                       QStringLiteral("Paul"));
    const qint64 marie = evenement(s, le(Debut.addDays(3)), le(Debut), "h", QStringLiteral("Marie"));
    const qint64 systeme = evenement(s, le(Debut.addDays(-10)), tard, "i", QStringLiteral("Systeme"));
    bool ok = false;
    QList<qint64> lus;
    for (const EvenementAgenda &e : LireEvenements(QStringLiteral("Paul"), Debut, false, &ok))
      lus << e.Num;
    QVERIFY(ok);
    QCOMPARE(lus, QList<qint64>({dedansAvant, paulPrevu, dedansApres, prevuLoin}));
    lus.clear();
    for (const EvenementAgenda &e : LireEvenements(QStringLiteral("Paul"), Debut, true, &ok))
      lus << e.Num;
    QCOMPARE(lus, QList<qint64>({dedansAvant, systeme, paulPrevu, dedansApres}));
    Q_UNUSED(bordAvant);
    Q_UNUSED(bordApres);
    Q_UNUSED(paulPasse);
    Q_UNUSED(marie);
  }

  // --- users ---------------------------------------------------------------------------------
  void service_data() {
    QTest::addColumn<QString>("parametres");
    QTest::addColumn<bool>("sansCasse");
    QTest::addColumn<QString>("service");
    QTest::newRow("milieu") << "A=1\r\nMonService=Ventes\r\nB=2" << false << "Ventes";
    QTest::newRow("fin") << "A=1\r\nMonService=Ventes Nord" << false << "Ventes Nord";
    QTest::newRow("absent") << "A=1" << false << "";
    QTest::newRow("casse, agenda") << "monservice=Achats\r\n" << false << "";
    QTest::newRow("casse, journée") << "monservice=Achats\r\n" << true << "Achats";
  }
  void service() {
    QFETCH(QString, parametres);
    QFETCH(bool, sansCasse);
    QFETCH(QString, service);
    QCOMPARE(ReglesAgenda::ServiceDeParametres(parametres, sansCasse), service);
  }

  // Without a service, every user of the main list; with one, the users without a service and
  // those whose service holds it (case ignored), in the table's order, twice for two rows.
  // Restricted to his service (rights 15 to 17), he gets no other name than those the
  // visibility rule lets him read.
  void visibles_data() { Support::moteurs_data(); }
  void visibles() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    principale().Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;0;0;0;");
    utilisateur(QStringLiteral("Zoé"), QStringLiteral("A=1"));
    utilisateur(QStringLiteral("Paul"), QStringLiteral("MonService=Ventes\r\n"));
    utilisateur(QStringLiteral("Marc"), QStringLiteral("MonService=ACHATS\r\n"));
    utilisateur(QStringLiteral("Anne"), QStringLiteral("X=2\r\nMonService=ventes nord"));
    utilisateur(QStringLiteral("Zoé"), QStringLiteral("A=1"));
    utilisateur(QStringLiteral("Luc"), QStringLiteral("monservice=Achats"));
    const QStringList liste = {QStringLiteral("Anne"), QStringLiteral("Marc")};
    QCOMPARE(ReglesAgenda::UtilisateursVisibles(QString(), liste, false), liste);
    QVERIFY(Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("Ventes")));
    bool ok = false;
    QCOMPARE(ReglesAgenda::UtilisateursVisibles(QStringLiteral("Ventes"), liste, false, &ok),
             QStringList({"Zoé", "Paul", "Anne", "Zoé", "Luc"}));
    QVERIFY(ok);
    // The day view finds the key whatever its case.
    QCOMPARE(ReglesAgenda::UtilisateursVisibles(QStringLiteral("Ventes"), liste, true),
             QStringList({"Zoé", "Paul", "Anne", "Zoé"}));
    // Restricted: himself and the users whose service his own holds.
    principale().Droits = QStringLiteral("1;").repeated(18);
    QCOMPARE(ReglesAgenda::UtilisateursVisibles(QStringLiteral("Ventes"), liste, false),
             QStringList({"Paul", "Anne"}));
    QCOMPARE(ReglesAgenda::UtilisateursVisibles(QString(), liste, false), QStringList{"Anne"});
  }

  void icones_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("icone");
    QTest::addColumn<QString>("initiales");
    QTest::newRow("Systeme") << "Systeme" << 3 << "SY";
    QTest::newRow("Reprise") << "Reprise" << 3 << "RE";
    QTest::newRow("systeme") << "systeme" << 1 << "SY";
    QTest::newRow("Marie Dupont") << "Marie Dupont" << 2 << "MD";
    QTest::newRow("Dupont Marie") << "Dupont Marie" << 2 << "DM";
    QTest::newRow("Paul Martin") << "Paul Martin" << 1 << "PM";
    QTest::newRow("Émilie") << "Émilie" << 2 << "EM";
  }
  void icones() {
    QFETCH(QString, nom);
    QFETCH(int, icone);
    QFETCH(QString, initiales);
    QCOMPARE(ReglesAgenda::IconeUtilisateur(nom), icone);
    QCOMPARE(ReglesAgenda::InitialesUtilisateur(nom), initiales);
  }

  // --- the agenda's fit -------------------------------------------------------------------------
  void echelle_data() {
    QTest::addColumn<int>("largeur");
    QTest::addColumn<int>("liste");
    QTest::addColumn<int>("largeurFenetre");
    QTest::addColumn<int>("points");
    QTest::newRow("15200 sans liste") << 15200 << -1 << 15000 << 11;
    QTest::newRow("11200 sans liste") << 11200 << -1 << 11000 << 8;
    QTest::newRow("20490 avec liste") << 20490 << 2790 << 17500 << 12;
  }
  void echelle() {
    QFETCH(int, largeur);
    QFETCH(int, liste);
    QFETCH(int, largeurFenetre);
    QFETCH(int, points);
    ReglesAgenda::MesuresPrincipale m;
    m.largeur = largeur;
    m.hauteur = 11000;
    m.barre = 1200;
    m.basDePage = 600;
    m.listeActions = liste;
    const ReglesAgenda::Echelle e = ReglesAgenda::CalculerEchelle(m);
    QCOMPARE(e.largeur, largeurFenetre);
    QCOMPARE(e.hauteur, 11000 - 1200 - 600 - 400);
    QCOMPARE(e.taillePoliceLegendes(), points);
    const double rH = liste < 0 ? 15000.0 / largeur : 15000.0 / (largeur - liste - 100);
    QCOMPARE(e.rH, rH);
    QCOMPARE(e.rV, 9200.0 / 9200.0);
    // Every design place shrinks or grows by the two ratios.
    const QRect r = e.adapter(QRect(3000, 920, 1500, 460));
    QCOMPARE(r, QRect(qRound(3000 / rH), 920, qRound(1500 / rH), 460));
  }

  // --- the day view's rows ------------------------------------------------------------------------
  void marques_data() {
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QDateTime>("creation");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("marque");
    const QDateTime d(QDate(2024, 4, 5), QTime(14, 23));
    QTest::newRow("à faire") << d << d.addDays(-3) << "Appel" << "";
    QTest::newRow("important") << d << d.addDays(-3) << "Appel important" << "+";
    QTest::newRow("fait") << d << d.addDays(-3) << "Appel\r\ntâche exécutée le" << "Ok";
    QTest::newRow("fait et important") << d << d.addDays(-3) << "IMPORTANT\r\nTâche exécutée" << "Ok";
    QTest::newRow("saisi après") << d << d.addDays(1) << "Appel" << "Ok";
    QTest::newRow("saisi après, important") << d << d.addDays(1) << "IMPORTANT" << "+";
    QTest::newRow("même minute, important") << d << d << "IMPORTANT" << "Ok";
    QTest::newRow("même dizaine") << d << d.addSecs(-180) << "IMPORTANT" << "Ok";
    QTest::newRow("dizaine voisine") << d << d.addSecs(-240) << "Appel" << "";
    QTest::newRow("minuit et 00:05") << QDateTime(QDate(2024, 4, 5), QTime(0, 0))
                                     << QDateTime(QDate(2024, 4, 4), QTime(0, 5)) << "Appel" << "";
    QTest::newRow("minuit et minuit") << QDateTime(QDate(2024, 4, 5), QTime(0, 0))
                                      << QDateTime(QDate(2024, 4, 5), QTime(0, 0)) << "IMPORTANT" << "Ok";
  }
  void marques() {
    QFETCH(QDateTime, date);
    QFETCH(QDateTime, creation);
    QFETCH(QString, detail);
    QFETCH(QString, marque);
    QCOMPARE(Journee::Marque(date, creation, detail), marque);
    QCOMPARE(Journee::EnGras(marque), marque != QLatin1String("Ok"));
    QCOMPARE(Journee::EnRouge(marque), marque == QLatin1String("+"));
  }

  void cles() {
    QCOMPARE(Journee::Cle(-1, 3), QStringLiteral("-1n 3"));
    QCOMPARE(Journee::SocieteDeCle(QStringLiteral("-1n 3")), -1);
    QCOMPARE(Journee::SocieteDeCle(QStringLiteral("42n 7")), 42);
    QCOMPARE(Journee::HeureEvenement(QDateTime(QDate(2024, 4, 5), QTime(0, 0))), QString());
    QCOMPARE(Journee::HeureEvenement(QDateTime(QDate(2024, 4, 5), QTime(9, 5, 7))),
             QStringLiteral("09:05:07"));
    QCOMPARE(Journee::TexteRecurrent(QStringLiteral("Le 02/04/2024 vous avez écrit :\r\nPoint hebdo")),
             QStringLiteral("Point hebdo"));
    QCOMPARE(Journee::TexteRecurrent(QStringLiteral("Point hebdo")), QStringLiteral("Point hebdo"));
    QCOMPARE(Journee::Genre(QStringLiteral("Processus automatique (PRC2)")).right(12),
             QStringLiteral(" (Processus)"));
  }

  // A day of 350 events gives 301 rows, then the current user's recurring rows; another
  // user's day gets no recurring row.
  void jour_data() { Support::moteurs_data(); }
  void jour() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QDate vendredi(2024, 4, 5);
    const qint64 s = societe(QStringLiteral("Garage"));
    QVariantList lignes;
    Sql::Transaction t;
    for (int i = 0; i < 350; ++i)
      evenement(i % 2 ? s : -1, QDateTime(vendredi, QTime(8, 0)).addSecs(60 * i),
                le(vendredi.addDays(-2)), QStringLiteral("Appel %1").arg(i), QStringLiteral("Paul"));
    evenement(s, le(vendredi, 10), le(vendredi.addDays(-2)), QStringLiteral("RDV"),
              QStringLiteral("Marie"));
    evenement(s, le(vendredi.addDays(1), 0), le(vendredi.addDays(-2)), QStringLiteral("Demain"),
              QStringLiteral("Paul"));
    QVERIFY(t.valider());
    QList<Principale::Recurrent> recs;
    for (int i = 0; i < 3; ++i) {
      Principale::Recurrent r;
      r.Num = 900 + i;
      r.NumSoc = i == 0 ? s : -1;
      r.Utilisateur = QStringLiteral("Paul");
      r.JourSemaine = 6;  // Friday
      r.DateEvenement = le(QDate(2024, 3, 1), 9 + i);
      r.DateCreationEvt = le(QDate(2024, 3, 1));
      r.Fin = Principale::FinRecurrenceOuverte();
      r.Detail = QStringLiteral("Le 01/03/2024 vous avez écrit :\r\nPoint %1").arg(i);
      recs << r;
    }
    bool ok = false;
    const QList<Journee::LigneJour> l =
        Journee::Charger(QStringLiteral("Paul"), vendredi, QStringLiteral("Paul"), recs, &ok);
    QVERIFY(ok);
    QCOMPARE(l.size(), qsizetype(304));
    QCOMPARE(l.at(0).Heure, QStringLiteral("08:00:00"));
    QCOMPARE(l.at(0).Societe, QString());
    QCOMPARE(l.at(1).Societe, QStringLiteral("Garage"));
    QCOMPARE(l.at(300).Heure, QStringLiteral("13:00:00"));
    QCOMPARE(l.at(301).Societe, QStringLiteral("Récurrent"));
    QCOMPARE(l.at(301).Heure, QStringLiteral("01/03/2024 09:00:00"));
    QCOMPARE(l.at(301).Detail, QStringLiteral("Point 0"));
    QCOMPARE(l.at(301).NumSoc, s);
    // Marie's day: her own row only, none of Paul's recurring rows.
    const QList<Journee::LigneJour> m =
        Journee::Charger(QStringLiteral("Marie"), vendredi, QStringLiteral("Paul"), recs, &ok);
    QCOMPARE(m.size(), qsizetype(1));
    QCOMPARE(m.at(0).Utilisateur, QStringLiteral("Marie"));
    // A day without events shows only its recurring rows.
    QCOMPARE(Journee::Charger(QStringLiteral("Paul"), vendredi.addDays(7), QStringLiteral("Paul"),
                              recs)
                 .size(),
             3);
  }
};

QTEST_GUILESS_MAIN(TstPlanning)
#include "tst_planning.moc"
