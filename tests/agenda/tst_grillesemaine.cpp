// The week view's layout without a window: slots, pushing down, covered quarters, the
// "Hors plage horaire" lines, the filters, the recurring entries, the boxes' places and texts,
// the refresh's places, and the grid's index checks.
#include <QtTest>

#include "agenda/grillesemaine.h"
#include "agenda/grillesemainepanneau.h"
#include "events/analysetexte.h"
#include "support/environnement.h"

// QFETCH reads test data back through the metatype system, so a type used in an addColumn has to
// be known to it. These declarations must stand at global scope, outside the anonymous namespace
// below.
Q_DECLARE_METATYPE(EvenementAgenda)
Q_DECLARE_METATYPE(QList<EvenementAgenda>)

using namespace ReglesSemaine;

namespace {

// The shown week runs from Monday 13 to Sunday 19 December 2010. Columns count from Monday as 0,
// so Mercredi is column 2, the leading digit in most expected values below.
const QDate Lundi(2010, 12, 13);
const QDate Mercredi(2010, 12, 15);

// Builds the moment from hour and minute. The grid counts quarters from 08:00, so 10:00 is slot 8
// ((10 - 8) * 4) and 18:14 is slot 40.
QDateTime a(const QDate &jour, int h, int m) {
  return QDateTime(jour, QTime(h, m));
}

// A planned event (entered three days before its date) of no company.
EvenementAgenda ev(qint64 num, const QDateTime &date, const QString &detail) {
  // Fields not set here keep the defaults of EvenementAgenda. The gap of three days between
  // creation and event is what sets these rows apart from those of journal().
  EvenementAgenda e;
  e.Num = num;
  e.DateEvenement = date;
  e.DateCreationEvt = date.addDays(-3);
  e.Detail = detail;
  return e;
}

// An entry written at the moment of its exchange.
EvenementAgenda journal(qint64 num, const QDateTime &date, const QString &detail) {
  // Equal creation and event dates mark the row as a record of something that took place. The
  // filter cases rely on that equality, so both must come from the same `date`.
  EvenementAgenda e = ev(num, date, detail);
  e.DateCreationEvt = date;
  return e;
}

// Parameters shared by the layout tests. `fin` is the Monday after the week, not its Sunday, and
// the filters keep their defaults. The default window height of 9000 lies on the small side of the
// limit tested in durees_data(), where a 15-minute event takes two slots.
ParametresSemaine semaine(int hauteurFenetre = 9000) {
  ParametresSemaine p;
  p.debut = Lundi;
  p.fin = Lundi.addDays(7);
  p.utilisateurAffiche = QStringLiteral("Paul");
  p.utilisateurCourant = QStringLiteral("Paul");
  p.hauteurFenetre = hauteurFenetre;
  return p;
}

// Sets only the column places. The other fields keep their defaults, and the expected numbers rest
// on these: a grid top at 1275, a height of 5955 and quarters of 135.
GeometrieSemaine geometrieDessin() {
  GeometrieSemaine g;
  for (int d = 0; d < 7; ++d) g.colonnes[size_t(d)] = PanneauSemaine::PlaceColonne(d);
  return g;
}

// "day/slot=number" of every entry, "day/slot o" of every covered quarter.
QStringList cases(const GrilleSemaine &g, bool couvertes = false) {
  // Walks day by day, then slot by slot, so the resulting list is ordered by place and not by the
  // order of insertion. Expected lists must be written in that order. Covered quarters are left
  // out unless asked for, which keeps the placement cases short.
  QStringList r;
  for (int d = 0; d < 7; ++d)
    for (int q = 0; q < GrilleSemaine::NbQuarts; ++q) {
      const GrilleSemaine::Case c = g.cellule(d, q);
      if (c.etat == GrilleSemaine::Etat::Entree)
        r << QStringLiteral("%1/%2=%3").arg(d).arg(q).arg(c.entree.Num);
      else if (couvertes && c.etat == GrilleSemaine::Etat::Couverte)
        r << QStringLiteral("%1/%2 o").arg(d).arg(q);
    }
  return r;
}

// Flattens the seven per-day lists into one, with the column number in front of each line.
// "2:07:45 Contact téléphonique" is thus a Wednesday line whose own text starts at "07:45".
QStringList horsPlage(const SemaineDisposee &s) {
  QStringList r;
  for (int d = 0; d < 7; ++d)
    for (const QString &l : s.horsPlage[size_t(d)]) r << QString::number(d) + QLatin1Char(':') + l;
  return r;
}

// Sample details: the type stands in brackets on the first line and the duration is written in
// words. Changing a wording can change the parsed type or length, and with it the expected slots;
// textes() checks the values that matter.
const QString Appel = QStringLiteral("(Contact téléphonique)\r\nAppeler Durand");
const QString Rdv = QStringLiteral("(Rendez-vous / Entretien)\r\nRdv chez Durand pendant 1 heure");
const QString Rdv30 =
    QStringLiteral("(Rendez-vous / Entretien)\r\nRdv chez Martin pendant 30 minutes");

}  // namespace

// Most tests follow one path: rows built by ev() or journal() go through Disposer with the
// parameters of semaine(), and the resulting grid and out-of-hours lists are turned into strings
// by cases() and horsPlage() for comparison. Box tests carry on from the grid to Cadres with the
// geometry of geometrieDessin(). QtTest runs each function once per row of its `_data` partner,
// and each run builds its own grid, so no layout is carried from one case to the next.
class TstGrilleSemaine : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this once before the other slots, so a single environment serves the whole class.
  // A test that altered shared state in it would affect those that run later.
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  // The fixtures' texts give the types and durations the cases rely on.
  void textes() {
    QCOMPARE(ModEvenements::AnalyserDuree(Rdv), 60);
    QCOMPARE(ModEvenements::AnalyserDuree(Rdv30), 30);
    QCOMPARE(ModEvenements::DeterminerTypeAction(Appel), QStringLiteral("Contact téléphonique"));
  }

  void disposition_data() {
    QTest::addColumn<QList<EvenementAgenda>>("lignes");
    QTest::addColumn<QStringList>("entrees");
    QTest::addColumn<QStringList>("lignesHorsPlage");
    // The typed parameters let the braces below turn into lists, which a plain `<<` could not
    // deduce. The order of streaming must match the three addColumn calls.
    auto l = [](const char *nom, QList<EvenementAgenda> e, QStringList c, QStringList h) {
      QTest::newRow(nom) << e << c << h;
    };
    // Slot -1 (07:45) has no place in the grid, so the entry goes to the day's list with its time
    // and type.
    l("07:45 hors plage", {ev(1, a(Mercredi, 7, 45), Appel)}, {}, {"2:07:45 Contact téléphonique"});
    // The last minute that still falls in slot 40. One minute later the event belongs to slot 41
    // and is listed instead, as the next case shows, although the grid itself has further slots.
    l("18:14 au quart 40", {ev(1, a(Mercredi, 18, 14), Appel)}, {"2/40=1"}, {});
    l("18:15 hors plage", {ev(1, a(Mercredi, 18, 15), Appel)}, {},
      {"2:18:15 Contact téléphonique"});
    l("23:00 hors de la grille", {ev(1, a(Mercredi, 23, 0), Appel)}, {},
      {"2:23:00 Contact téléphonique"});
    // Midnight is not treated as an hour outside the range: it lands in the first slot, while
    // 07:45 is listed.
    l("minuit au quart 0", {ev(1, a(Mercredi, 0, 0), Appel)}, {"2/0=1"}, {});
    l("dimanche en colonne 6", {ev(1, a(Lundi.addDays(6), 9, 0), Appel)}, {"6/4=1"}, {});
    // The first appointment takes slots 8 to 11 (60 minutes, four quarters), so the second moves
    // down to slot 12, the first free one.
    l("deux rendez-vous à 10:00", {ev(1, a(Mercredi, 10, 0), Rdv), ev(2, a(Mercredi, 10, 0), Rdv)},
      {"2/8=1", "2/12=2"}, {});
    // The rows come in reverse order of time. Entry 2 starts at 10:30, slot 10, which entry 1
    // covers from 10:00, so it still ends up at slot 12 and the result does not follow the order
    // of the input.
    l("B repoussé par A", {ev(2, a(Mercredi, 10, 30), Rdv30), ev(1, a(Mercredi, 10, 0), Rdv)},
      {"2/8=1", "2/12=2"}, {});
    // The list shows a shortened label, "BDC / Devis", in place of the type written in the detail.
    l("bon de commande hors plage",
      {ev(1, a(Lundi, 19, 30), QStringLiteral("(Bon de commande / Devis)\r\nEnvoyer"))}, {},
      {"0:19:30 BDC / Devis"});
    // A later entry that the earlier event would cover is listed, not lost.
    l("entrée recouverte en fin de journée",
      {ev(2, a(Mercredi, 18, 0), Rdv30), ev(1, a(Mercredi, 17, 45), Rdv)}, {"2/39=1"},
      {"2:18:00 Rendez-vous / Entretien"});
    // Both rows are missing from the grid and from the list, even the one at 07:00 that would
    // otherwise be listed. The second one in capitals shows that letter case does not matter. The
    // case after this one has the same opening words but no "à" after the name, and is shown.
    l("inscription jamais montrée",
      {ev(1, a(Mercredi, 10, 0),
          QStringLiteral("Inscription de Jean Durand à :\r\nRéunion budget")),
       ev(2, a(Mercredi, 7, 0), QStringLiteral("INSCRIPTION DE Paul à la réunion d'équipe"))},
      {}, {});
    l("inscription d'un autre type",
      {ev(1, a(Mercredi, 10, 0), QStringLiteral("Inscription de Jean : appeler le client"))},
      {"2/8=1"}, {});
  }
  void disposition() {
    QFETCH(QList<EvenementAgenda>, lignes);
    QFETCH(QStringList, entrees);
    QFETCH(QStringList, lignesHorsPlage);
    const SemaineDisposee s = Disposer(lignes, {}, semaine());
    QCOMPARE(cases(s.grille), entrees);
    QCOMPARE(horsPlage(s), lignesHorsPlage);
  }

  // The quarters an event covers, and its box's height on the design columns.
  void durees_data() {
    // The box height does not simply follow the slots taken. On quarters of 135 it is the quarters
    // times 135 less 20, counting at least two: 2 * 135 - 20 = 250, 3 * 135 - 20 = 385, 4 * 135 -
    // 20 = 520.
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("hauteurFenetre");
    QTest::addColumn<QStringList>("occupees");
    QTest::addColumn<int>("hauteurCadre");
    const QString quinze = QStringLiteral("Point pendant 15 minutes");
    // The window height decides how many slots a 15-minute event takes: two at 11985, one at
    // 12000. The box is 250 high in both cases.
    QTest::newRow("15 min, petite fenêtre")
        << quinze << 11985 << QStringList{"2/8=1", "2/9 o"} << 250;
    QTest::newRow("15 min, grande fenêtre") << quinze << 12000 << QStringList{"2/8=1"} << 250;
    // 20 minutes takes one slot even in a small window, fewer than 15 minutes does there; the
    // extra slot belongs to the 15-minute case and not to short events in general.
    QTest::newRow("20 min") << QStringLiteral("Point pendant 20 minutes") << 9000
                            << QStringList{"2/8=1"} << 250;
    QTest::newRow("45 min") << QStringLiteral("Point pendant 45 minutes") << 9000
                            << QStringList{"2/8=1", "2/9 o", "2/10 o"} << 385;
    QTest::newRow("60 min") << Rdv << 9000 << QStringList{"2/8=1", "2/9 o", "2/10 o", "2/11 o"}
                            << 520;
    // A whole day of 1440 minutes is laid out like 15 minutes, with the same dependence on the
    // window height, instead of filling the column.
    QTest::newRow("1440 min, petite fenêtre") << QStringLiteral("Point pendant 1440 minutes")
                                              << 9000 << QStringList{"2/8=1", "2/9 o"} << 250;
    QTest::newRow("1440 min, grande fenêtre")
        << QStringLiteral("Point pendant 1440 minutes") << 15000 << QStringList{"2/8=1"} << 250;
  }
  void durees() {
    QFETCH(QString, detail);
    QFETCH(int, hauteurFenetre);
    QFETCH(QStringList, occupees);
    QFETCH(int, hauteurCadre);
    const SemaineDisposee s =
        Disposer({ev(1, a(Mercredi, 10, 0), detail)}, {}, semaine(hauteurFenetre));
    // Covered quarters are included here, since they are the only trace of the duration in the
    // grid.
    QCOMPARE(cases(s.grille, true), occupees);
    const QList<CadreSemaine> c = Cadres(s.grille, geometrieDessin());
    QCOMPARE(c.size(), 1);
    QCOMPARE(c.first().place.height(), hauteurCadre);
  }

  // Which rows the ticked type filters let through.
  void filtres_data() {
    // The six ticks are, in order: done, to do, phone, e-mail, other, process. The first two
    // concern tasks; the last four let journal rows through.
    QTest::addColumn<QList<bool>>("coches");
    QTest::addColumn<EvenementAgenda>("ligne");
    QTest::addColumn<bool>("montree");
    const QDateTime d = a(Mercredi, 10, 0);
    const EvenementAgenda mail =
        journal(1, d, QStringLiteral("(Contact E-mail)\r\nEnvoyé le devis"));
    const EvenementAgenda mailing = journal(1, d, QStringLiteral("(Mailing)\r\nCampagne de mars"));
    const EvenementAgenda tel =
        journal(1, d, QStringLiteral("(Contact téléphonique)\r\nEu Durand"));
    const EvenementAgenda autre = journal(1, d, QStringLiteral("Réunion de service"));
    // A planned row counts as done through the words "Tâche exécutée" in its detail, not through
    // its dates. The next row has them in capitals, accents included, and must be recognised as
    // well.
    const EvenementAgenda fait =
        ev(1, d, QStringLiteral("Appeler Durand\r\nTâche exécutée le 15/12/2010 par Paul"));
    const EvenementAgenda faitCasse = ev(1, d, QStringLiteral("Appeler Durand TÂCHE EXÉCUTÉE"));
    const EvenementAgenda aFaire = ev(1, d, QStringLiteral("Appeler Durand"));
    const QList<bool> email{false, false, false, true, false, false};
    QTest::newRow("Email: contact e-mail") << email << mail << true;
    QTest::newRow("Email: mailing") << email << mailing << false;
    QTest::newRow("Email: à faire") << email << aFaire << false;
    QTest::newRow("tel: contact téléphonique")
        << QList<bool>{false, false, true, false, false, false} << tel << true;
    QTest::newRow("tel: e-mail") << QList<bool>{false, false, true, false, false, false} << mail
                                 << false;
    QTest::newRow("autre: réunion")
        << QList<bool>{false, false, false, false, true, false} << autre << true;
    QTest::newRow("autre: mailing")
        << QList<bool>{false, false, false, false, true, false} << mailing << false;
    QTest::newRow("processus seul")
        << QList<bool>{false, false, false, false, false, true} << autre << false;
    QTest::newRow("à faire: fait")
        << QList<bool>{false, true, false, false, false, false} << fait << false;
    QTest::newRow("réalisées: fait")
        << QList<bool>{true, false, false, false, false, false} << fait << true;
    QTest::newRow("réalisées: casse ignorée")
        << QList<bool>{true, false, false, false, false, false} << faitCasse << true;
    QTest::newRow("réalisées: à faire")
        << QList<bool>{true, false, false, false, false, false} << aFaire << false;
    // With only the two task filters ticked, a journal row stays hidden.
    QTest::newRow("défaut: journal")
        << QList<bool>{true, true, false, false, false, false} << mail << false;
  }
  void filtres() {
    QFETCH(QList<bool>, coches);
    QFETCH(EvenementAgenda, ligne);
    QFETCH(bool, montree);
    Filtres f{};
    for (int i = 0; i < 6; ++i) f[size_t(i)] = coches.at(i);
    QCOMPARE(Montre(ligne, ModEvenements::DeterminerTypeAction(ligne.Detail), f), montree);
    ParametresSemaine p = semaine();
    p.filtres = f;
    // The same answer is checked twice, from Montre alone and through the full layout, where a row
    // at 10:00 on Wednesday must fill column 2, slot 8 only if it passes. AvecJournal must be true
    // as soon as one tick from index 2 onwards is set.
    QCOMPARE(Disposer({ligne}, {}, p).grille.estEntree(2, 8), montree);
    QCOMPARE(AvecJournal(f), coches.mid(2).contains(true));
  }

  // Recurring records: the filter "Tâches à faire", created before the week, ending after
  // it, on the weekday the record names, at its time.
  void recurrents_data() {
    QTest::addColumn<bool>("aFaire");
    QTest::addColumn<QDateTime>("creation");
    QTest::addColumn<QDate>("fin");
    QTest::addColumn<QString>("utilisateur");
    QTest::addColumn<QStringList>("entrees");
    const QDateTime avant = a(QDate(2010, 12, 1), 9, 0);
    const QDate ouverte = Principale::FinRecurrenceOuverte();
    // "3/6=9" is Thursday at 09:30: column 3, slot 6, record number 9.
    QTest::newRow("montré") << true << avant << ouverte << "Paul" << QStringList{"3/6=9"};
    QTest::newRow("sans tâches à faire") << false << avant << ouverte << "Paul" << QStringList{};
    // Creation on the Monday of the week itself is too late, while the Sunday before is early
    // enough.
    QTest::newRow("créé dans la semaine")
        << true << a(Lundi, 8, 0) << ouverte << "Paul" << QStringList{};
    QTest::newRow("créé la semaine d'avant")
        << true << a(Lundi.addDays(-1), 8, 0) << ouverte << "Paul" << QStringList{"3/6=9"};
    // The end must lie beyond the Monday after the week: that Monday itself hides the record, the
    // Tuesday shows it.
    QTest::newRow("fin au lundi suivant")
        << true << avant << Lundi.addDays(7) << "Paul" << QStringList{};
    QTest::newRow("fin après") << true << avant << Lundi.addDays(8) << "Paul"
                               << QStringList{"3/6=9"};
    QTest::newRow("autre agenda") << true << avant << ouverte << "Julie" << QStringList{};
  }
  void recurrents() {
    QFETCH(bool, aFaire);
    QFETCH(QDateTime, creation);
    QFETCH(QDate, fin);
    QFETCH(QString, utilisateur);
    QFETCH(QStringList, entrees);
    Principale::Recurrent r;
    r.Num = 9;
    r.NumSoc = 4;
    r.Utilisateur = QStringLiteral("Paul");
    r.DateEvenement = a(QDate(2010, 12, 6), 9, 30);  // a Monday; the record recurs on Thursdays
    // Weekdays are counted here from Sunday as 1, so 5 is Thursday, column 3. The weekday comes
    // from this field, and DateEvenement supplies only the time of day.
    r.JourSemaine = 5;
    r.DateCreationEvt = creation;
    r.Fin = fin;
    r.Detail = QStringLiteral("Point, équipe tous les jeudis");
    ParametresSemaine p = semaine();
    p.filtres[1] = aFaire;
    p.utilisateurAffiche = utilisateur;
    const SemaineDisposee s = Disposer({}, {r}, p);
    QCOMPARE(cases(s.grille), entrees);
    if (entrees.isEmpty()) return;
    const EntreeGrille e = s.grille.cellule(3, 6).entree;
    QCOMPARE(e.Societe, QStringLiteral("Recurrent"));
    QCOMPARE(e.NumSoc, 4);
    // The whole detail serves as the title, comma included, and the fixed word "Recurrent" stands
    // where a company name would be.
    QCOMPARE(TexteCadre(e),
             QStringLiteral("Recurrent - ") + e.Type + QStringLiteral("\n") + r.Detail);
  }

  // A recurring entry takes the next free slot, up to 19:00 where it replaces what stands
  // there (that one is listed); the Outlook call point runs between the rows and them.
  void recurrentEnFinDeJournee() {
    Principale::Recurrent r;
    r.Num = 9;
    r.Utilisateur = QStringLiteral("Paul");
    r.DateEvenement = a(QDate(2010, 12, 6), 18, 45);
    r.JourSemaine = 2;
    r.DateCreationEvt = a(QDate(2010, 11, 1), 9, 0);
    r.Fin = Principale::FinRecurrenceOuverte();
    r.Detail = QStringLiteral("Point chaque lundi");
    QStringList appels;
    // The callback fills Monday's slots 43 (18:45) and 44 (19:00) before recurring entries are
    // placed. The record, due at slot 43, moves to 44, can go no further and takes that place; the
    // entry it displaces is listed under its own time, 18:45.
    const SemaineDisposee s = Disposer({}, {r}, semaine(), [&](GrilleSemaine &g) {
      appels << cases(g).join(QLatin1Char(','));
      EntreeGrille outlook;
      outlook.Societe = QStringLiteral("[Outlook] Visite");
      outlook.Type = QStringLiteral("Divers");
      outlook.Date = a(Lundi, 18, 45);
      outlook.Num = -1;
      g.ecrireEntree(0, 43, outlook);
      g.ecrireEntree(0, 44, outlook);
    });
    // A list holding one empty string proves two things: the callback ran exactly once, and the
    // grid held no entry at that point.
    QCOMPARE(appels, QStringList{QString()});
    QCOMPARE(cases(s.grille), (QStringList{"0/43=-1", "0/44=9"}));
    QCOMPARE(horsPlage(s), QStringList{"0:18:45 Divers"});
  }

  // Boxes: places on the design columns, text, colour letter; a box at slot 43 is cut to the
  // room left, one at slot 44 keeps its height.
  void cadres() {
    SemaineDisposee s;
    EntreeGrille e;
    e.Societe = QStringLiteral("DUPONT SA");
    e.Type = QStringLiteral("Réunion");
    e.Titre = QStringLiteral("Budget 2011");
    e.Duree = 60;
    e.Num = 5;
    // The same `e` is reused for the next entries, so title and duration carry over and every box
    // starts from 60 minutes.
    s.grille.ecrireEntree(1, 8, e);
    e.Societe.clear();
    e.Type = QStringLiteral("Divers");
    e.Num = 6;
    s.grille.ecrireEntree(6, 43, e);
    e.Num = 7;
    s.grille.ecrireEntree(5, 44, e);
    e.Num = 8;
    s.grille.ecrireEntree(4, 45, e);  // below the last slot: no box
    const QList<CadreSemaine> c = Cadres(s.grille, geometrieDessin());
    QCOMPARE(c.size(), 3);
    // Left is 1170 plus one column of 1485 plus a margin of 30; top is 1275 plus eight quarters
    // plus the same margin. The width of 1365 is the column less 120.
    QCOMPARE(c.at(0).place, QRect(1170 + 1485 + 30, 1275 + 8 * 135 + 30, 1365, 520));
    QCOMPARE(c.at(0).texte, QStringLiteral("DUPONT SA - Réunion\nBudget 2011"));
    QCOMPARE(c.at(0).lettre, QStringLiteral("V"));
    // Boxes come out by column, not in the order written: entry 7 in column 5 precedes entry 6 in
    // column 6.
    QCOMPARE(c.at(1).entree.Num, 7);
    QCOMPARE(c.at(1).place.height(), 520);
    QCOMPARE(c.at(2).entree.Num, 6);
    QCOMPARE(c.at(2).place.top(), 1275 + 43 * 135 + 30);
    QCOMPARE(c.at(2).place.height(), 90);
    // Without a company name the type is dropped too, leaving the title alone.
    QCOMPARE(c.at(2).texte, QStringLiteral("Budget 2011"));
    QCOMPARE(c.at(2).lettre, QStringLiteral("Z"));
  }

  void hauteurQuart_data() {
    // The height is divided by 44 and a half goes to the even neighbour: 110 / 44 = 2.5 gives 2,
    // 154 / 44 = 3.5 gives 4. Ordinary rounding would give 3 for the first.
    QTest::addColumn<int>("hauteur");
    QTest::addColumn<int>("quart");
    QTest::newRow("dessin") << 5955 << 135;
    QTest::newRow("demi vers le pair bas") << 110 << 2;
    QTest::newRow("demi vers le pair haut") << 154 << 4;
    QTest::newRow("au-dessus de la demie") << 155 << 4;
  }
  void hauteurQuart() {
    QFETCH(int, hauteur);
    QFETCH(int, quart);
    QCOMPARE(HauteurQuart(hauteur), quart);
  }

  // The refresh of one box: quarter height not rounded, height / 42 plus 15, at least 300.
  void placeRafraichie_data() {
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<int>("duree");
    QTest::addColumn<QRect>("place");
    const int gauche = 1170 + 2 * 1485 + 30;
    // The top uses 5955 / 44 = 135.34 per quarter: 1305 + 8 * 135.34 = 2388. The height uses 5955
    // / 42 = 141.79: four quarters plus 15 make 582. Thirty minutes would give 298.6 and so is
    // raised to 300.
    QTest::newRow("60 min à 10:00") << a(Mercredi, 10, 0) << 60 << QRect(gauche, 2388, 1365, 582);
    QTest::newRow("15 min") << a(Mercredi, 10, 0) << 15 << QRect(gauche, 2388, 1365, 300);
    QTest::newRow("minuit en haut") << a(Mercredi, 0, 0) << 30 << QRect(gauche, 1305, 1365, 300);
    // Slot -4 is computed like any other and gives a top above the grid (1305 - 4 * 135.34 = 764).
    // Unlike the full layout, the refresh does not divert such an hour to a list.
    QTest::newRow("07:00 au-dessus") << a(Mercredi, 7, 0) << 30 << QRect(gauche, 764, 1365, 300);
    QTest::newRow("18:30 au pied") << a(Mercredi, 18, 30) << 30 << QRect(gauche, 6989, 1365, 300);
  }
  void placeRafraichie() {
    QFETCH(QDateTime, date);
    QFETCH(int, duree);
    QFETCH(QRect, place);
    QCOMPARE(PlaceRafraichie(geometrieDessin(), ColonneJour(date.date()), QuartDebut(date), duree),
             place);
  }

  // Unlike a laid-out box, the refreshed text has no type and no line break after the heading:
  // company, dash, title. With no company name only the title remains, even though NumSoc is still
  // set.
  void texteRafraichi() {
    EvenementAgenda e = ev(1, a(Mercredi, 10, 0), QStringLiteral("Rdv chez\r\nDurand; bureau"));
    e.NumSoc = 4;
    e.RaisonSociale = QStringLiteral("PARTICULIER CARRELAGES DU SUD-OUEST");
    QCOMPARE(TexteRafraichi(e), QStringLiteral("PARTICULIER CARRELAGES DU SUD-OUEST - ") +
                                    ModEvenements::ExtraireTitre(e.Detail));
    e.RaisonSociale = QString();  // company row missing
    QCOMPARE(TexteRafraichi(e), ModEvenements::ExtraireTitre(e.Detail));
  }

  void libelles() {
    // The title runs to the sixth day after the given Monday and shows the year once, at the end.
    QCOMPARE(TitreSemaine(Lundi), QStringLiteral("Semaine du 13 déc. au 19 déc. 2010"));
    QCOMPARE(NomJour(Lundi), QStringLiteral("Lundi"));
    QCOMPARE(DateJour(Lundi), QStringLiteral("13 décembre"));
    QCOMPARE(NomJour(Lundi.addDays(6)), QStringLiteral("Dimanche"));
  }

  // Every index is checked: nothing is written outside the grid, nothing read there is taken.
  void bornes() {
    GrilleSemaine g;
    EntreeGrille e;
    e.Num = 1;
    QVERIFY(!g.ecrireEntree(-1, 0, e));
    QVERIFY(!g.ecrireEntree(0, -1, e));
    QVERIFY(!g.ecrireEntree(7, 0, e));
    QVERIFY(!g.ecrireEntree(0, 46, e));
    QVERIFY(g.ecrireEntree(6, 45, e));
    // A place outside the grid reads as free, so `libre` alone does not say that a slot can be
    // written; the result of ecrireEntree does.
    QVERIFY(g.libre(0, 46));
    QVERIFY(g.libre(-1, 3));
    QVERIFY(g.estEntree(6, 45));
    SemaineDisposee s;
    PlacerRecurrent(s, 0, 45, e);
    PlacerRecurrent(s, 0, -1, e);
    PlacerEvenement(s, 7, 3, e);
    PlacerEvenement(s, -1, 3, e);
    QCOMPARE(cases(s.grille, true), QStringList{});
    // A long event at the foot of a full day: out of range, covers what the grid holds.
    for (int q = 0; q < 41; ++q) PlacerEvenement(s, 1, q, e);
    // Slots 0 to 40 are taken, so the event finds no room from slot 39 and is listed at its own
    // time. Its 100000 minutes would span over 6600 quarters, but the covering stops at slot 44
    // and slot 45 stays free.
    e.Duree = 100000;
    e.Date = a(Lundi, 17, 45);
    e.Type = QStringLiteral("Divers");
    PlacerEvenement(s, 1, 39, e);
    QCOMPARE(s.horsPlage[1], QStringList{"17:45 Divers"});
    QCOMPARE(s.grille.cellule(1, 44).etat, GrilleSemaine::Etat::Couverte);
    QVERIFY(s.grille.libre(1, 45));
    // What a push moves past the last slot is listed, not lost.
    SemaineDisposee p;
    // Fills Wednesday from slot 9 to the last slot, 45, each entry numbered by its slot and dated
    // to match, so that any shift can be read from the numbers.
    for (int q = 9; q < GrilleSemaine::NbQuarts; ++q) {
      EntreeGrille x;
      x.Num = q;
      x.Type = QStringLiteral("Divers");
      x.Date = a(Mercredi, 8, 0).addSecs(q * 900);
      p.grille.ecrireEntree(2, q, x);
    }
    EntreeGrille y;
    y.Num = 100;
    y.Duree = 30;
    // The new entry takes slots 8 and 9, which moves the rest down by one: 9 goes to slot 10 and
    // 44 to slot 45. Entry 45 has nowhere to go and is listed at 8:00 plus 45 quarters, 19:15.
    PlacerEvenement(p, 2, 8, y);
    QCOMPARE(p.grille.cellule(2, 8).entree.Num, 100);
    QCOMPARE(p.grille.cellule(2, 9).etat, GrilleSemaine::Etat::Couverte);
    QCOMPARE(p.grille.cellule(2, 10).entree.Num, 9);
    QCOMPARE(p.grille.cellule(2, 45).entree.Num, 44);
    QCOMPARE(p.horsPlage[2], QStringList{"19:15 Divers"});
    g.vider();
    QVERIFY(g.libre(6, 45));
  }

 private:
  std::unique_ptr<Support::Environnement> m_env;
};

// Supplies the program's main function. The include after it is needed because a Q_OBJECT class
// declared in a .cpp has its generated code compiled along with that same file.
QTEST_MAIN(TstGrilleSemaine)
#include "tst_grillesemaine.moc"
