// The agenda window's mouse and navigation rules apart from the window: the point-to-date
// rule of both views, the drag step, the 200-twip threshold, the overlap pass, the menu's
// enabling, the texts of the hover frame, the question and the new action, the arrows'
// dates, the slide back, the re-plan written to the base (both engines) and the placing of
// the calendar folder's appointments in the week grid.
#include <QtTest>

#include "agenda/grillesemainepanneau.h"
#include "agenda/interactionagenda.h"
#include "agenda/vuemoispanneau.h"
#include "common/principale.h"
#include "data/sql.h"
#include "mailfolder/rdvoutlook.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

using namespace InteractionAgenda;

namespace {

const QDate Lundi(2010, 12, 13);

// The design geometry of the views (twips of the widget holding them).
GeometrieSemaine geoSemaine() {
  GeometrieSemaine g;
  for (int d = 0; d < 7; ++d) g.colonnes[size_t(d)] = PanneauSemaine::PlaceColonne(d);
  return g;
}

GeometrieMois geoMois() {
  GeometrieMois g;
  g.cadre = PanneauMois::PlaceCadre();
  for (int i = 0; i < ReglesMois::NbCellules; ++i)
    g.cellules[size_t(i)] = PanneauMois::PlaceCellule(i);
  return g;
}

// The height in twips of the week columns at `heure` h `minute` (from the columns' top).
int hauteurA(int heure, int minute) {
  const QRect c = PanneauSemaine::PlaceColonne(0);
  return c.top() + int(std::ceil(c.height() * ((heure - 8) * 60 + minute) / 660.0));
}

Outlook::RendezVous rdv(const QDateTime &debut, int minutes, const QString &sujet,
                        bool journee = false) {
  Outlook::RendezVous v;
  v.debut = debut;
  v.fin = debut.addSecs(60 * minutes);
  v.sujet = sujet;
  v.journee = journee;
  return v;
}

}  // namespace

class TstInteractionAgenda : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  // Week view: the day under x (Monday when none), the time rounded down to the quarter.
  void positionSemaine_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("attendu");
    const int mercredi = PanneauSemaine::PlaceColonne(2).left() + 100;
    const QRect c0 = PanneauSemaine::PlaceColonne(0);
    QTest::newRow("10:14 gives 10:00") << mercredi << hauteurA(10, 14) << "15/12/2010 10:00";
    QTest::newRow("10:15 exactly") << mercredi << hauteurA(10, 15) << "15/12/2010 10:15";
    QTest::newRow("above the columns: 08:00") << mercredi << c0.top() - 500 << "15/12/2010 08:00";
    QTest::newRow("foot of the columns: 19:00")
        << mercredi << c0.top() + c0.height() << "15/12/2010 19:00";
    QTest::newRow("over the out-of-range row: 18:45")
        << mercredi << c0.top() + c0.height() + 600 << "15/12/2010 18:45";
    QTest::newRow("left of Monday: Monday") << 200 << hauteurA(14, 0) << "13/12/2010 14:00";
    QTest::newRow("Sunday") << PanneauSemaine::PlaceColonne(6).left() + 1400 << hauteurA(9, 30)
                            << "19/12/2010 09:30";
    QTest::newRow("between two columns: Monday")
        << PanneauSemaine::PlaceColonne(3).left() - 30 << hauteurA(9, 0) << "13/12/2010 09:00";
  }
  void positionSemaine() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, attendu);
    Position p;
    p.modeVue = VueSemaine;
    p.debutSemaine = Lundi;
    p.semaine = geoSemaine();
    QCOMPARE(DeterminerDatePosition(p, x, y), attendu);
    QCOMPARE(LireDatePosition(attendu).toString(QStringLiteral("dd/MM/yyyy HH:mm")), attendu);
  }

  // Month (and planning) view: the cell's day of the consulted month, "" outside it.
  void positionMois_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("cellule");
    QTest::addColumn<QString>("attendu");
    // March 2011 starts on a Tuesday: day 1 in cell 1, day 31 in cell 31.
    QTest::newRow("cell before day 1") << VueMois << 0 << "";
    QTest::newRow("day 1") << VueMois << 1 << "01/03/2011";
    QTest::newRow("day 31") << VueMois << 31 << "31/03/2011";
    QTest::newRow("after the last day") << VueMois << 32 << "";
    QTest::newRow("last cell") << VueMois << 41 << "";
    QTest::newRow("planning: the hidden cells count") << VuePlanning << 15 << "15/03/2011";
  }
  void positionMois() {
    QFETCH(int, mode);
    QFETCH(int, cellule);
    QFETCH(QString, attendu);
    Position p;
    p.modeVue = mode;
    p.jourConsulte = QDate(2011, 3, 20);
    p.decalage = ReglesMois::Decalage(p.jourConsulte);
    QCOMPARE(p.decalage, 1);
    p.mois = geoMois();
    const QRect c = PanneauMois::PlaceCellule(cellule);
    const QPoint dans = PanneauMois::PlaceCadre().topLeft() + c.topLeft() + QPoint(60, 60);
    QCOMPARE(DeterminerDatePosition(p, dans.x(), dans.y()), attendu);
    // Between two cells nothing is found.
    const QPoint entre = PanneauMois::PlaceCadre().topLeft() + c.topLeft() + QPoint(-30, 60);
    QCOMPARE(DeterminerDatePosition(p, entre.x(), entre.y()), QString());
  }

  // One drag step: vertical moves free within limits, one column per step once the pointer
  // left the box by 100 twips, never past Monday or Sunday.
  void pasGlisse_data() {
    QTest::addColumn<int>("colonne");
    QTest::addColumn<int>("haut");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("colonneAttendue");
    QTest::addColumn<int>("hautAttendu");
    const int t = PanneauSemaine::PlaceColonne(0).top();
    QTest::newRow("down 300") << 2 << 3000 << 500.0 << 400.0 << 2 << 3300;
    QTest::newRow("up 200") << 2 << 3000 << 500.0 << -100.0 << 2 << 2800;
    QTest::newRow("no higher than the columns") << 2 << t + 40 << 500.0 << -100.0 << 2 << t + 40;
    QTest::newRow("no lower than 1000 below") << 2 << 7900 << 500.0 << 400.0 << 2 << 7900;
    QTest::newRow("right") << 2 << 3000 << 1500.0 << 100.0 << 3 << 3000;
    QTest::newRow("right within 100: stays") << 2 << 3000 << 1400.0 << 100.0 << 2 << 3000;
    QTest::newRow("right from Sunday: stays") << 6 << 3000 << 1500.0 << 100.0 << 6 << 3000;
    QTest::newRow("left") << 2 << 3000 << -150.0 << 100.0 << 1 << 3000;
    QTest::newRow("left from Monday: stays") << 0 << 3000 << -150.0 << 100.0 << 0 << 3000;
    QTest::newRow("left from Sunday") << 6 << 3000 << -150.0 << 100.0 << 5 << 3000;
  }
  void pasGlisse() {
    QFETCH(int, colonne);
    QFETCH(int, haut);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, colonneAttendue);
    QFETCH(int, hautAttendu);
    const GeometrieSemaine g = geoSemaine();
    const QRect place(g.colonnes[size_t(colonne)].left() + 30, haut, 1365, 520);
    const QRect r = PasGlisse(place, x, y, 100.0, g);
    QCOMPARE(r.left(), g.colonnes[size_t(colonneAttendue)].left() + 30);
    QCOMPARE(r.top(), hautAttendu);
    QCOMPARE(r.size(), place.size());
  }

  void assezDeplace_data() {
    QTest::addColumn<QPoint>("deplacement");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("200 down") << QPoint(0, 200) << false;
    QTest::newRow("201 down") << QPoint(0, 201) << true;
    QTest::newRow("200 up, 200 left") << QPoint(-200, -200) << false;
    QTest::newRow("201 right") << QPoint(201, 0) << true;
  }
  void assezDeplace() {
    QFETCH(QPoint, deplacement);
    QFETCH(bool, attendu);
    const QRect depart(3000, 3000, 1365, 520);
    QCOMPARE(AssezDeplace(depart, depart.translated(deplacement)), attendu);
  }

  void deplacable_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("an event") << "DUPONT - Rdv\nVisite" << VueSemaine << true;
    QTest::newRow("month recurring occurrence")
        << "Recurrent - \nPoint tous les jeudis" << VueMois << true;
    QTest::newRow("recurring") << "Evènement récurrent : point" << VueSemaine << false;
    QTest::newRow("done") << "Appel Tâche exécutée le 12/12/2010" << VueMois << false;
    QTest::newRow("planning") << "DUPONT - Mission" << VuePlanning << false;
  }
  void deplacable() {
    QFETCH(QString, texte);
    QFETCH(int, mode);
    QFETCH(bool, attendu);
    QCOMPARE(Deplacable(texte, mode), attendu);
  }

  // The overlap pass: boxes of the dropped box's column that it covers, or that cover its
  // top, start just below it; one pass in index order; other columns and holes untouched.
  void chevauchements_data() {
    QTest::addColumn<QList<QRect>>("places");
    QTest::addColumn<int>("i");
    QTest::addColumn<QList<int>>("hauts");
    const QRect trou;
    const QRect deposee(1200, 3000, 1365, 600);
    QTest::newRow("covered below") << QList<QRect>{trou, deposee, QRect(1200, 3200, 1365, 300)} << 1
                                   << QList<int>{0, 3000, 3600};
    QTest::newRow("covering its top") << QList<QRect>{trou, QRect(1200, 2800, 1365, 400), deposee}
                                      << 2 << QList<int>{0, 3600, 3000};
    QTest::newRow("touching, not covering")
        << QList<QRect>{trou, deposee, QRect(1200, 3600, 1365, 300)} << 1
        << QList<int>{0, 3000, 3600};
    QTest::newRow("another column") << QList<QRect>{trou, deposee, QRect(2685, 3200, 1365, 300)}
                                    << 1 << QList<int>{0, 3000, 3200};
    QTest::newRow("a hole passed over")
        << QList<QRect>{trou, deposee, trou, QRect(1230, 3100, 1365, 300)} << 1
        << QList<int>{0, 3000, 0, 3600};
    // Box 2 moved below box 1 comes to cover box 3: one pass leaves them so.
    QTest::newRow("one pass") << QList<QRect>{trou, deposee, QRect(1200, 3100, 1365, 300),
                                              QRect(1200, 3700, 1365, 300)}
                              << 1 << QList<int>{0, 3000, 3600, 3700};
  }
  void chevauchements() {
    QFETCH(QList<QRect>, places);
    QFETCH(int, i);
    QFETCH(QList<int>, hauts);
    Chevauchements(places, i);
    QList<int> r;
    for (const QRect &p : places) r << (p.isNull() ? 0 : p.top());
    QCOMPARE(r, hauts);
  }

  // The menu: "Marquer comme réalisé" greyed for a done task (the marker looked for after the
  // first line, or from the second character), "Consulter la société" for a company label
  // of three characters at least.
  void menu_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("realise");
    QTest::addColumn<bool>("societe");
    QTest::newRow("company of three letters") << "ABC - Rdv\nVisite" << true << true;
    QTest::newRow("company of two letters") << "AB - Rdv\nVisite" << true << false;
    QTest::newRow("no company") << "Appeler Durand" << true << false;
    QTest::newRow("done on the second line")
        << "DUPONT - Appel\nAppeler Tâche exécutée le 10/12/2010" << false << true;
    QTest::newRow("done, CR LF") << "DUPONT - Appel\r\nTâche exécutée" << false << true;
    QTest::newRow("marker only on the first line") << "Tâche exécutée\nDUPONT" << true << false;
    QTest::newRow("one line, marker from its start") << "Tâche exécutée le 10/12" << true << false;
    QTest::newRow("one line, marker after") << "XTâche exécutée" << false << false;
  }
  void menu() {
    QFETCH(QString, texte);
    QFETCH(bool, realise);
    QFETCH(bool, societe);
    const EtatMenu m = MenuCadre(texte);
    QCOMPARE(m.marquerRealise, realise);
    QCOMPARE(m.consulterSociete, societe);
  }

  void textes() {
    // The hover frame.
    Detail d = TexteDetail(QStringLiteral("DUPONT - Rendez-vous / Entretien\nVisite"));
    QCOMPARE(d.label3, QStringLiteral("DUPONT "));
    QCOMPARE(d.label2, QStringLiteral("Rendez-vous / Entretien\nVisite"));
    d = TexteDetail(QStringLiteral("Appeler Durand au téléphone"));
    QCOMPARE(d.label3, QStringLiteral("Contact téléphonique"));
    QCOMPARE(d.label2, QStringLiteral("Appeler Durand au téléphone"));
    // The double click's head.
    QCOMPARE(TeteDoubleClic(QStringLiteral("DUPONT - Rdv"), VueSemaine, QStringLiteral("X")),
             QStringLiteral("DUPONT "));
    QCOMPARE(
        TeteDoubleClic(QStringLiteral("Mission\nSuite"), VuePlanning, QStringLiteral("DURAND")),
        QStringLiteral("DURAND"));
    QCOMPARE(TeteDoubleClic(QStringLiteral("Mission\nSuite"), VueSemaine, QString()),
             QStringLiteral("Mission\n"));
    QCOMPARE(TeteDoubleClic(QStringLiteral("Mission"), VueMois, QString()), QString());
    // The question, week and month.
    QCOMPARE(TexteConfirmation(QDateTime(QDate(2010, 12, 14), QTime(10, 30)), true),
             QStringLiteral("Confirmez-vous la modification de la planification de cet évènement ?"
                            "\r\n\r\nNouvelle planification : mardi 14 décembre à 10:30"));
    QVERIFY(TexteConfirmation(QDateTime(QDate(2010, 12, 14), QTime(0, 0)), false)
                .endsWith(QStringLiteral("Nouvelle planification : mardi 14 décembre")));
    // The new action.
    QCOMPARE(TexteNouvelleAction(QStringLiteral("14/12/2010 10:30")),
             QStringLiteral("Le 14/12/2010 à 10H30, "));
    QCOMPARE(TexteNouvelleAction(QStringLiteral("14/12/2010")), QStringLiteral("Le 14/12/2010, "));
    QCOMPARE(TexteNouvelleAction(QString()), QStringLiteral("Le , "));
  }

  // The arrows: a week in the week and planning views, a calendar month (day clamped) in the
  // month view.
  void jourVoisin_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<int>("sens");
    QTest::addColumn<QDate>("attendu");
    QTest::newRow("month: 31 January, next")
        << VueMois << QDate(2011, 1, 31) << 1 << QDate(2011, 2, 28);
    QTest::newRow("month: 1 January, next")
        << VueMois << QDate(2011, 1, 1) << 1 << QDate(2011, 2, 1);
    QTest::newRow("month: 31 March, back")
        << VueMois << QDate(2011, 3, 31) << -1 << QDate(2011, 2, 28);
    QTest::newRow("month: leap year") << VueMois << QDate(2012, 1, 30) << 1 << QDate(2012, 2, 29);
    QTest::newRow("month: December, next")
        << VueMois << QDate(2010, 12, 15) << 1 << QDate(2011, 1, 15);
    QTest::newRow("week: next") << VueSemaine << QDate(2010, 12, 31) << 1 << QDate(2011, 1, 7);
    QTest::newRow("planning: back") << VuePlanning << QDate(2011, 3, 1) << -1 << QDate(2011, 2, 22);
  }
  void jourVoisin() {
    QFETCH(int, mode);
    QFETCH(QDate, jour);
    QFETCH(int, sens);
    QFETCH(QDate, attendu);
    QCOMPARE(JourVoisin(jour, mode, sens), attendu);
  }

  void retour() {
    const QRect depart(1200, 3000, 1365, 520), place(4170, 4200, 1365, 520);
    const QList<QRect> pas = Retour(place, depart);
    QCOMPARE(pas.size(), 21);
    QCOMPARE(pas.first().topLeft(), QPoint(4170 - 495, 4200 - 200));
    for (int i = 1; i < 20; ++i) QVERIFY(pas.at(i).top() <= pas.at(i - 1).top());
    QVERIFY(pas.at(19).top() - depart.top() < 40);  // about 2.6 % of the way left
    QCOMPARE(pas.last(), depart);
  }

  // The re-plan in the base: one line at the head once, the date (the month keeps the time
  // of day), the other columns as they were.
  void replanifier_data() { Support::moteurs_data(); }
  void replanifier() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QDateTime creation(QDate(2010, 12, 1), QTime(8, 0));
    auto evenement = [&](const QVariant &detail) {
      return Sql::inserer(
          QStringLiteral("Evenements"),
          {{QStringLiteral("NumSoc"), 7},
           {QStringLiteral("DateEvenement"), QDateTime(QDate(2010, 12, 15), QTime(10, 0))},
           {QStringLiteral("DateCreationEvt"), creation},
           {QStringLiteral("Detail"), detail},
           {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}});
    };
    auto lire = [](qint64 num) {
      return Sql::ligne(QStringLiteral("SELECT NumSoc, DateEvenement, DateCreationEvt, Detail, "
                                       "Utilisateur FROM Evenements WHERE Num = ?"),
                        {num});
    };
    const qint64 n = evenement(QStringLiteral("(Rendez-vous / Entretien)\r\nVisite"));
    Replanification r = Replanifier(n, QDateTime(QDate(2010, 12, 16), QTime(14, 30)), false,
                                    QStringLiteral("Jean O'Hara"));
    QVERIFY(r.trouve && r.ok);
    QCOMPARE(r.numSoc, qint64(7));
    QVariantMap l = lire(n);
    QCOMPARE(Sql::lireDateHeure(l.value(QStringLiteral("DateEvenement"))),
             QDateTime(QDate(2010, 12, 16), QTime(14, 30)));
    const QString attendu = QStringLiteral(
        "Planification modifiée par Jean O'Hara\r\n(Rendez-vous / Entretien)\r\nVisite");
    QCOMPARE(l.value(QStringLiteral("Detail")).toString(), attendu);
    QCOMPARE(l.value(QStringLiteral("Utilisateur")).toString(), QStringLiteral("Paul"));
    QCOMPARE(Sql::lireDateHeure(l.value(QStringLiteral("DateCreationEvt"))), creation);
    // A second re-plan (month view) changes the day only, keeping the time of day.
    r = Replanifier(n, QDateTime(QDate(2010, 12, 20), QTime(0, 0)), true, QStringLiteral("Marie"));
    QVERIFY(r.ok);
    l = lire(n);
    QCOMPARE(Sql::lireDateHeure(l.value(QStringLiteral("DateEvenement"))),
             QDateTime(QDate(2010, 12, 20), QTime(14, 30)));
    QCOMPARE(l.value(QStringLiteral("Detail")).toString(), attendu);
    // A text that is NULL gets the line alone.
    const qint64 vide = evenement(QVariant());
    QVERIFY(Replanifier(vide, QDateTime(QDate(2010, 12, 17), QTime(9, 0)), false,
                        QStringLiteral("Paul"))
                .ok);
    QCOMPARE(lire(vide).value(QStringLiteral("Detail")).toString(),
             QStringLiteral("Planification modifiée par Paul\r\n"));
    // A row gone: nothing found, nothing written.
    r = Replanifier(n + 1000, QDateTime(QDate(2010, 12, 17), QTime(9, 0)), false,
                    QStringLiteral("Paul"));
    QVERIFY(!r.trouve);
    QVERIFY(!r.ok);
  }

  // The calendar folder's appointments in the week grid: free start cells only, the
  // following free quarters covered, an appointment outside the grid left out without
  // ending the walk.
  void rendezVous() {
    GrilleSemaine g;
    EntreeGrille stocke;
    stocke.Societe = QStringLiteral("DUPONT");
    stocke.Num = 12;
    g.ecrireEntree(1, 9, stocke);  // Tuesday 10:15, an event of the base
    const QList<Outlook::RendezVous> liste{
        rdv(QDateTime(Lundi, QTime(7, 0)), 60, QStringLiteral("Trop tôt")),
        rdv(QDateTime(Lundi.addDays(1), QTime(9, 30)), 90, QStringLiteral("Réunion; budget")),
        rdv(QDateTime(Lundi.addDays(1), QTime(10, 15)), 30, QStringLiteral("Même place")),
        rdv(QDateTime(Lundi.addDays(2), QTime(20, 0)), 30, QStringLiteral("Trop tard")),
        rdv(QDateTime(Lundi.addDays(3), QTime(0, 0)), 1440, QStringLiteral("Congés"), true),
        rdv(QDateTime(Lundi.addDays(4), QTime(16, 0)), 15, QStringLiteral("Appeler Durand")),
    };
    PlacerRendezVous(g, Lundi, liste);
    // Tuesday 09:30 (slot 6): the entry; slots 7 and 8 covered; 9 kept; 10 and 11 covered.
    QVERIFY(g.estEntree(1, 6));
    const EntreeGrille e = g.cellule(1, 6).entree;
    QCOMPARE(e.Societe, QStringLiteral("[Outlook] Réunion  budget"));
    QCOMPARE(e.Titre, QStringLiteral("Réunion  budget"));
    QCOMPARE(e.Type, QStringLiteral("Réunion"));
    QCOMPARE(e.Duree, 90);
    QCOMPARE(e.Num, -1);
    QCOMPARE(g.cellule(1, 7).etat, GrilleSemaine::Etat::Couverte);
    QCOMPARE(g.cellule(1, 8).etat, GrilleSemaine::Etat::Couverte);
    QCOMPARE(g.cellule(1, 9).entree.Num, 12);
    QCOMPARE(g.cellule(1, 10).etat, GrilleSemaine::Etat::Couverte);
    QCOMPARE(g.cellule(1, 11).etat, GrilleSemaine::Etat::Couverte);
    QCOMPARE(g.cellule(1, 12).etat, GrilleSemaine::Etat::Libre);
    // The day without time at the top of Thursday; Friday's call after the late one.
    QCOMPARE(g.cellule(3, 0).entree.Societe, QStringLiteral("[Outlook] Congés"));
    QCOMPARE(g.cellule(4, 32).entree.Societe, QStringLiteral("[Outlook] Appeler Durand"));
    QCOMPARE(g.cellule(4, 32).entree.Type, QStringLiteral("Contact téléphonique"));
    QCOMPARE(g.cellule(4, 33).etat, GrilleSemaine::Etat::Libre);
    // Nothing else on Monday and Wednesday.
    for (int q = 0; q < GrilleSemaine::NbQuarts; ++q) {
      QVERIFY(g.libre(0, q));
      QVERIFY(g.libre(2, q));
    }
  }
};

QTEST_MAIN(TstInteractionAgenda)
#include "tst_interactionagenda.moc"
