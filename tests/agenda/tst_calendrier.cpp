// The agenda's views on a seeded base, on both engines: the boxes of a week and of a month,
// the reload key, the refresh of one event's box, the recurring boxes, the call point of the
// Outlook appointments and the calls asked for while a build lets events run. With
// TAMSROW_TEST_SHOTS set, the views are saved there as pictures.
#include <QLabel>
#include <QPlainTextEdit>
#include <QSet>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

#include "agenda/cadreevt.h"
#include "agenda/calendrier.h"
#include "agenda/grillesemainepanneau.h"
#include "agenda/vuemoispanneau.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "events/analysetexte.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"

namespace {

const QDate Lundi(2010, 12, 13);

QDateTime a(const QDate &jour, int h, int m) {
  return QDateTime(jour, QTime(h, m));
}

void photo(QWidget *w, const QString &nom) {
  Support::photo(w, nom + Support::suffixe());
}

qint64 societe(const QString &nom) {
  return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom}});
}

// A planned event (entered on 1 December 2010 unless said otherwise).
qint64 evenement(const QDateTime &date, const QString &detail, qint64 numSoc = -1,
                 const QString &utilisateur = QStringLiteral("Paul"),
                 const QDateTime &creation = a(QDate(2010, 12, 1), 8, 0)) {
  return Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("NumSoc"), numSoc},
                                                     {QStringLiteral("DateEvenement"), date},
                                                     {QStringLiteral("DateCreationEvt"), creation},
                                                     {QStringLiteral("Detail"), detail},
                                                     {QStringLiteral("Utilisateur"), utilisateur}});
}

bool modifier(qint64 num, const QVariantMap &colonnes) {
  return Sql::modifier(QStringLiteral("Evenements"), colonnes,
                       Filtre(QStringLiteral("Num = ?"), {num})) == 1;
}

// The month of December 2010 shown and loaded in `c`, as the agenda shows it; false when the
// window is not on screen.
bool montrerDecembre(Calendrier &c) {
  c.etat().ModeVue = EtatCalendrier::Mois;
  c.etat().JourConsulte = QDate(2010, 12, 15);
  c.show();
  if (!QTest::qWaitForWindowExposed(&c)) return false;
  c.ChargerCalendrier();
  return true;
}

// The loaded boxes of event `num`.
QList<CadreEvt *> cadresDe(const Calendrier &c, qint64 num) {
  QList<CadreEvt *> r;
  for (CadreEvt *b : c.cadres())
    if (b->Data() == num) r << b;
  return r;
}

Principale::Recurrent recurrent(qint64 num, int jourSemaine, const QDateTime &premiere,
                                const QDateTime &creation, const QString &detail) {
  Principale::Recurrent r;
  r.Num = num;
  r.Utilisateur = QStringLiteral("Paul");
  r.DateEvenement = premiere;
  r.JourSemaine = jourSemaine;
  r.DateCreationEvt = creation;
  r.Fin = Principale::FinRecurrenceOuverte();
  r.Detail = detail;
  return r;
}

const QString Rdv = QStringLiteral("(Rendez-vous / Entretien)\r\nRdv chez Durand pendant 1 heure");
const QString Rdv30 =
    QStringLiteral("(Rendez-vous / Entretien)\r\nRdv chez Martin pendant 30 minutes");
const QString Appel = QStringLiteral("(Contact téléphonique)\r\nAppeler Durand");

}  // namespace

class TstCalendrier : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    principale().Utilisateur = QStringLiteral("Paul");
    principale().Recurrents.clear();
  }
  void cleanup() {
    VuesAgenda::PlacerRdvOutlook.Delier();
    principale().Recurrents.clear();
  }

  void semaine_data() { Support::moteurs_data(); }
  void semaine() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Horloge::fixer(a(QDate(2010, 12, 15), 9, 0));
    const qint64 dupont = societe(QStringLiteral("PARTICULIER DUPONT & FILS SARL"));
    const qint64 a1 = evenement(a(QDate(2010, 12, 15), 10, 0), Rdv, dupont);
    const qint64 b1 = evenement(a(QDate(2010, 12, 15), 10, 30), Rdv30, -1, QStringLiteral("Tous"));
    const qint64 tot = evenement(a(QDate(2010, 12, 16), 7, 45), Appel);
    evenement(a(QDate(2010, 12, 15), 14, 0), Appel, -1, QStringLiteral("Julie"));
    const QDateTime journal = a(QDate(2010, 12, 17), 9, 0);
    const qint64 echange = evenement(journal, QStringLiteral("(Contact E-mail)\r\nEnvoyé le devis"),
                                     -1, QStringLiteral("Paul"), journal);
    evenement(a(QDate(2010, 12, 20), 0, 0), Appel);
    evenement(a(QDate(2010, 12, 12), 23, 0), Appel);
    const qint64 inscription =
        evenement(a(QDate(2010, 12, 14), 11, 0),
                  QStringLiteral("Inscription de Jean Durand à :\r\nRéunion budget"));
    principale().Recurrents << recurrent(900, 5, a(QDate(2010, 12, 2), 9, 30),
                                         a(QDate(2010, 11, 28), 9, 0),
                                         QStringLiteral("Point équipe tous les jeudis"));
    QList<QDate> outlook;
    VuesAgenda::PlacerRdvOutlook.Lier([&](GrilleSemaine &g, const QDate &debut, const QDate &fin) {
      outlook << debut << fin;
      EntreeGrille e;
      e.Societe = QStringLiteral("[Outlook] Visite usine");
      e.Type = QStringLiteral("Divers");
      e.Titre = QStringLiteral("Visite usine");
      e.Duree = 60;
      e.Num = -1;
      if (g.libre(4, 4)) g.ecrireEntree(4, 4, e);
    });

    Calendrier c;
    c.etat().JourConsulte = QDate(2010, 12, 15);
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    c.ChargerCalendrier();
    const EtatCalendrier &e = c.etat();
    QCOMPARE(e.DebutSemaine, Lundi);
    QCOMPARE(e.FinSemaine, Lundi.addDays(7));
    QCOMPARE(e.PeriodeChargee, Lundi);
    QCOMPARE(outlook, (QList<QDate>{Lundi, Lundi.addDays(7)}));
    QCOMPARE(c.titre(), QStringLiteral("Calendrier hebdomadaire"));
    QCOMPARE(c.titrePeriode(), QStringLiteral("Semaine du 13 déc. au 19 déc. 2010"));
    QCOMPARE(c.semaine()->LabelJour(0)->text(), QStringLiteral("Lundi"));
    QCOMPARE(c.semaine()->LabelJour2(0)->text(), QStringLiteral("13 décembre"));
    QVERIFY(e.EchangesActifs);
    QVERIFY(!c.mois()->isVisible());

    // A at 10:00 pushes B (10:30) to 11:00; the recurring Thursday, the Outlook visit.
    QCOMPARE(e.NbCadres, 5);
    QCOMPARE(c.cadres().size(), 4);
    const QList<CadreEvt *> ba = cadresDe(c, a1), bb = cadresDe(c, b1);
    QCOMPARE(ba.size(), 1);
    QCOMPARE(bb.size(), 1);
    const int gauche = 1170 + 2 * 1485 + 30;
    QCOMPARE(c.placeCadre(ba.first()), QRect(gauche, 1275 + 8 * 135 + 30, 1365, 520));
    QCOMPARE(c.placeCadre(bb.first()), QRect(gauche, 1275 + 12 * 135 + 30, 1365, 250));
    QCOMPARE(ba.first()->Text(), QStringLiteral("DUPONT & FILS  - Rendez-vous / Entretien\n") +
                                     ModEvenements::ExtraireTitre(Rdv));
    QCOMPARE(ba.first()->lettre(), QStringLiteral("V"));
    QCOMPARE(bb.first()->Text(), ModEvenements::ExtraireTitre(Rdv30));
    QCOMPARE(e.Grille.cellule(2, 12).entree.Num, b1);
    const QList<CadreEvt *> rec = cadresDe(c, 900);
    QCOMPARE(rec.size(), 1);
    QCOMPARE(c.placeCadre(rec.first()).topLeft(),
             QPoint(1170 + 3 * 1485 + 30, 1275 + 6 * 135 + 30));
    QVERIFY(rec.first()->Text().startsWith(QStringLiteral("Recurrent - ")));
    const QList<CadreEvt *> visite = cadresDe(c, -1);
    QCOMPARE(visite.size(), 1);
    QCOMPARE(visite.first()->lettre(), QStringLiteral("Z"));
    QVERIFY(cadresDe(c, tot).isEmpty());
    QVERIFY(cadresDe(c, inscription).isEmpty());
    QCOMPARE(c.semaine()->texteReste(1), QString());
    QCOMPARE(c.semaine()->texteReste(3), QStringLiteral("07:45 Contact téléphonique"));
    QVERIFY(c.semaine()->Loupe(3)->isVisible());
    QVERIFY(!c.semaine()->Loupe(2)->isVisible());
    for (CadreEvt *b : c.cadres()) QVERIFY(b->isVisible());
    photo(&c, QStringLiteral("semaine"));

    // Another day of the same week rebuilds nothing; the planning view only clears the flag.
    const int constructions = c.nombreConstructions();
    c.etat().JourConsulte = QDate(2010, 12, 19).addDays(-1);
    c.ChargerCalendrier();
    QCOMPARE(c.nombreConstructions(), constructions);
    QCOMPARE(c.cadres().size(), 4);
    c.etat().CalendrierModifie = true;
    c.etat().ModeVue = EtatCalendrier::Planning;
    c.etat().PeriodeChargee = ReglesCalendrier::PeriodeForcee();
    c.ChargerCalendrier();
    QVERIFY(!e.CalendrierModifie);
    QCOMPARE(c.nombreConstructions(), constructions);
    c.etat().ModeVue = EtatCalendrier::Semaine;

    // The journal entries come in with an exchange filter; another user's agenda has no
    // Outlook appointments and no recurring entries.
    c.etat().TypesActions = {true, true, false, true, false, false};
    c.etat().UtilisateurAffiche = QStringLiteral("Julie");
    c.etat().PeriodeChargee = ReglesCalendrier::PeriodeForcee();
    outlook.clear();
    c.ChargerCalendrier();
    QVERIFY(outlook.isEmpty());
    QVERIFY(cadresDe(c, 900).isEmpty());
    QVERIFY(cadresDe(c, echange).isEmpty());
    QCOMPARE(cadresDe(c, b1).size(), 1);  // "Tous"
    c.etat().UtilisateurAffiche = QStringLiteral("Paul");
    c.etat().PeriodeChargee = ReglesCalendrier::PeriodeForcee();
    c.ChargerCalendrier();
    QCOMPARE(cadresDe(c, echange).size(), 1);
    QCOMPARE(c.placeCadre(cadresDe(c, echange).first()).left(), 1170 + 4 * 1485 + 30);
    Horloge::liberer();
  }

  // The refresh of one event in the week view.
  void majEvt_data() { Support::moteurs_data(); }
  void majEvt() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Horloge::fixer(a(QDate(2010, 12, 15), 9, 0));
    Parametres::FixerValeur(QStringLiteral("GererReccurrents"), QStringLiteral("1"));
    const qint64 dupont = societe(QStringLiteral("DUPONT CONSTRUCTIONS ET FILS"));
    const qint64 a1 = evenement(a(QDate(2010, 12, 15), 10, 0), Rdv, dupont);
    const qint64 b1 = evenement(a(QDate(2010, 12, 16), 14, 0), Appel);
    const qint64 c1 = evenement(a(QDate(2010, 12, 17), 9, 0), Appel);
    Calendrier c;
    c.etat().JourConsulte = QDate(2010, 12, 15);
    c.show();
    c.ChargerCalendrier();
    QCOMPARE(c.etat().NbCadres, 4);
    const int constructions = c.nombreConstructions();

    // Deleted: its box goes, none comes back, NbCadres stays; the print must rebuild.
    QVERIFY(Sql::supprimer(QStringLiteral("Evenements"), Filtre(QStringLiteral("Num = ?"), {a1})) ==
            1);
    c.MajEvt(a1);
    QVERIFY(cadresDe(c, a1).isEmpty());
    QCOMPARE(c.etat().NbCadres, 4);
    QVERIFY(c.etat().CalendrierModifie);

    // Re-planned in another week, or given to another user: its box goes.
    QVERIFY(modifier(b1, {{QStringLiteral("DateEvenement"), a(QDate(2010, 12, 20), 0, 0)}}));
    c.MajEvt(b1);
    QVERIFY(cadresDe(c, b1).isEmpty());
    QVERIFY(modifier(c1, {{QStringLiteral("Utilisateur"), QStringLiteral("Julie")}}));
    c.MajEvt(c1);
    QVERIFY(cadresDe(c, c1).isEmpty());
    QCOMPARE(c.etat().NbCadres, 4);

    // Re-planned within the week: one box at its new place, in the index it had.
    QVERIFY(modifier(c1, {{QStringLiteral("Utilisateur"), QStringLiteral("Paul")},
                          {QStringLiteral("DateEvenement"), a(QDate(2010, 12, 13), 0, 0)}}));
    c.MajEvt(c1);
    QCOMPARE(cadresDe(c, c1).size(), 1);
    QCOMPARE(c.etat().NbCadres, 5);
    QCOMPARE(c.placeCadre(cadresDe(c, c1).first()), QRect(1170 + 30, 1305, 1365, 300));

    // A new event of the week: a box at NbCadres, the company's whole name, a training green as
    // the whole week's build colours it; an hour's box is 582 twips high.
    const qint64 n = evenement(a(QDate(2010, 12, 14), 10, 0),
                               QStringLiteral("Formation Excel pendant 1 heure"), dupont);
    c.MajEvt(n);
    QCOMPARE(c.etat().NbCadres, 6);
    QCOMPARE(c.CadreEvt1(5)->Data(), n);
    QCOMPARE(c.placeCadre(c.CadreEvt1(5)), QRect(1170 + 1485 + 30, 2388, 1365, 582));
    QCOMPARE(c.CadreEvt1(5)->Text(),
             QStringLiteral("DUPONT CONSTRUCTIONS ET FILS - ") +
                 ModEvenements::ExtraireTitre(QStringLiteral("Formation Excel pendant 1 heure")));
    QCOMPARE(c.CadreEvt1(5)->image(), QStringLiteral("CadreVert.png"));
    // A quote refreshed alone takes the letter every view gives it: red, as billing.
    const qint64 devis = evenement(a(QDate(2010, 12, 14), 15, 0),
                                   QStringLiteral("(Bon de commande / Devis)\r\nEnvoyer"));
    c.MajEvt(devis);
    QCOMPARE(cadresDe(c, devis).first()->lettre(), QStringLiteral("R"));
    QCOMPARE(cadresDe(c, devis).first()->image(), QStringLiteral("CadreRouge.png"));

    // A recurring text reloads the recurring records.
    QVERIFY(principale().Recurrents.isEmpty());
    const qint64 r =
        evenement(a(QDate(2010, 12, 16), 9, 0), QStringLiteral("Point tous les jeudis"), -1,
                  QStringLiteral("Paul"), a(QDate(2010, 12, 10), 9, 0));
    c.MajEvt(r);
    QCOMPARE(principale().Recurrents.size(), 1);
    QCOMPARE(principale().Recurrents.first().Num, r);
    QCOMPARE(c.nombreConstructions(), constructions);
    photo(&c, QStringLiteral("semaine-rafraichie"));

    // The month view is rebuilt whole; the planning view reloads its list.
    c.etat().ModeVue = EtatCalendrier::Mois;
    c.MajEvt(n);
    QCOMPARE(c.nombreConstructions(), constructions + 1);
    int plannings = 0;
    c.ChargerPlanning = [&plannings] { ++plannings; };
    c.etat().ModeVue = EtatCalendrier::Planning;
    c.MajEvt(n);
    QCOMPARE(plannings, 1);
    QCOMPARE(c.nombreConstructions(), constructions + 1);
    Horloge::liberer();
  }

  // A rebuilt view takes the boxes of the previous build again instead of making new ones, and
  // each comes back as a new box would (text, number, colour); a full cell shows only the
  // box on top of its last place.
  void boitesReprises_data() { Support::moteurs_data(); }
  void boitesReprises() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Horloge::fixer(a(QDate(2010, 12, 15), 9, 0));
    QList<qint64> jour;
    for (int i = 0; i < 12; ++i) jour << evenement(a(QDate(2010, 12, 15), 8, i), Rdv);
    const qint64 janvier = evenement(a(QDate(2011, 1, 10), 9, 0), QStringLiteral("Note"));
    Calendrier c;
    QVERIFY(montrerDecembre(c));
    QCOMPARE(c.cadres().size(), 12);
    int visibles = 0;
    for (CadreEvt *b : c.cadres()) visibles += b->isVisible() ? 1 : 0;
    QCOMPARE(visibles, 5);  // four stacked places, then the last box loaded at the fifth
    // Latest first: the four latest stack, the earliest ends on top of the others.
    for (int i : {0, 8, 9, 10, 11}) QVERIFY(cadresDe(c, jour.at(i)).first()->isVisible());
    for (int i = 1; i < 8; ++i) QVERIFY(!cadresDe(c, jour.at(i)).first()->isVisible());
    QCOMPARE(cadresDe(c, jour.first()).first()->lettre(), QStringLiteral("V"));
    const QList<CadreEvt *> avant = c.cadres();
    const qsizetype enfants = c.findChildren<CadreEvt *>().size();

    c.etat().PeriodeChargee = ReglesCalendrier::PeriodeForcee();
    c.ChargerCalendrier();
    QCOMPARE(c.findChildren<CadreEvt *>().size(), enfants);
    for (CadreEvt *b : c.cadres()) QVERIFY(avant.contains(b));

    // The next month: one box taken from the reserve, as new.
    c.etat().JourConsulte = QDate(2011, 1, 10);
    c.ChargerCalendrier();
    QCOMPARE(c.cadres().size(), 1);
    CadreEvt *b = c.cadres().first();
    QVERIFY(avant.contains(b));
    QCOMPARE(b->Data(), janvier);
    QCOMPARE(b->Text(), ModEvenements::ExtraireTitre(QStringLiteral("Note")));
    QCOMPARE(b->Label1()->text(), b->Text());
    QVERIFY(b->isVisible());
    QCOMPARE(b->image(), QString());
    QCOMPARE(b->couleurTexte(), CadreEvt::CouleurTexteDefaut());
    QCOMPARE(c.findChildren<CadreEvt *>().size(), enfants);
    photo(&c, QStringLiteral("mois-reprise"));
    Horloge::liberer();
  }

  // A busy month (its texts typed together, on several threads): each box has the colour and
  // each day the summary its event gives alone, in the month's order.
  void moisCharge_data() { Support::moteurs_data(); }
  void moisCharge() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Horloge::fixer(a(QDate(2010, 12, 15), 9, 0));
    const QStringList textes = {
        QStringLiteral("Rdv chez Durand"),      QStringLiteral("Appeler Martin"),
        QStringLiteral("Facture à relancer"),   QStringLiteral("Congés"),
        QStringLiteral("Réunion de chantier"),  QStringLiteral("note sur le client"),
        QStringLiteral("Visite du dépôt"),      QStringLiteral("Devis à envoyer"),
        QStringLiteral("(Contact E-mail) rdv")};
    struct Prevu {
      qint64 num;
      QDateTime date;
      QString detail;
    };
    QList<Prevu> prevus;
    {
      Sql::Transaction t;
      for (int i = 0; i < 700; ++i) {
        const QDateTime date = a(QDate(2010, 12, 1 + i % 31), 8 + i % 10, (i * 7) % 60);
        const QString detail = textes.at(i % textes.size()) + QStringLiteral(" %1").arg(i);
        prevus << Prevu{evenement(date, detail, -1, QStringLiteral("Paul"),
                                  a(QDate(2010, 11, 20), 8, 0)),
                        date, detail};
      }
      QVERIFY(t.valider());
    }
    Calendrier c;
    QVERIFY(montrerDecembre(c));
    // The month's order: latest first, then by number.
    std::sort(prevus.begin(), prevus.end(), [](const Prevu &x, const Prevu &y) {
      return x.date != y.date ? x.date > y.date : x.num < y.num;
    });
    QStringList resumes(31);
    QSet<QString> lettres;
    for (const Prevu &p : std::as_const(prevus)) {
      const QString type = ModEvenements::DeterminerTypeAction(p.detail);
      const QString lettre = ReglesCalendrier::LettreCouleur(type);
      lettres << lettre;
      const QList<CadreEvt *> b = cadresDe(c, p.num);
      QCOMPARE(b.size(), 1);
      QCOMPARE(b.first()->lettre(), lettre);
      resumes[p.date.date().day() - 1] += ReglesCalendrier::LigneResume(
          ReglesCalendrier::LibelleSociete(-1, QString()), type);
    }
    QVERIFY(lettres.size() >= 3);  // the texts give several colours
    for (int jour = 1; jour <= 31; ++jour)
      QCOMPARE(c.etat().Resumes.at(jour - 1), resumes.at(jour - 1));
    Horloge::liberer();
  }

  void mois_data() { Support::moteurs_data(); }
  void mois() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Horloge::fixer(a(QDate(2010, 12, 15), 9, 0));
    const qint64 carrelages = societe(QStringLiteral("PARTICULIER CARRELAGES DU SUD-OUEST"));
    const qint64 ab = societe(QStringLiteral("A&B <Conseil>"));
    const qint64 fait = evenement(a(QDate(2010, 12, 3), 10, 0), Appel, -1, QStringLiteral("Paul"),
                                  a(QDate(2010, 12, 5), 9, 0));
    QList<qint64> six;
    for (int i = 0; i < 6; ++i) six << evenement(a(QDate(2010, 12, 15), 9 + i, 0), Appel);
    const QDateTime journal = a(QDate(2010, 12, 20), 9, 0);
    const qint64 j = evenement(journal, Appel, -1, QStringLiteral("Paul"), journal);
    const qint64 carr = evenement(a(QDate(2010, 12, 21), 10, 0), Rdv, carrelages);
    const qint64 sans = evenement(a(QDate(2010, 12, 22), 10, 0), Appel);
    evenement(a(QDate(2010, 12, 23), 10, 0), Rdv, ab);
    const qint64 julie =
        evenement(a(QDate(2010, 12, 22), 11, 0), Appel, -1, QStringLiteral("Julie"));
    const qint64 tous =
        evenement(a(QDate(2010, 12, 31), 23, 59), Appel, -1, QStringLiteral("Tous"));
    const qint64 janvier = evenement(a(QDate(2011, 1, 1), 0, 0), Appel);
    const qint64 novembre = evenement(a(QDate(2010, 11, 30), 23, 59), Appel);
    principale().Recurrents << recurrent(900, 2, a(QDate(2010, 12, 13), 9, 0),
                                         a(QDate(2010, 12, 6), 10, 0),
                                         QStringLiteral("Réunion d'équipe chaque lundi"));

    Calendrier c;
    QVERIFY(montrerDecembre(c));
    const EtatCalendrier &e = c.etat();
    QCOMPARE(e.Decalage, 2);
    QCOMPARE(c.titre(), QStringLiteral("Calendrier mensuel"));
    QCOMPARE(c.titrePeriode(), QStringLiteral("décembre 2010"));
    QVERIFY(c.mois()->isVisible());
    QVERIFY(!e.EchangesActifs);
    QCOMPARE(c.semaine()->LabelJour2(0)->text(), QString());
    QVERIFY(!c.mois()->CJ(1)->isVisible());
    QCOMPARE(c.mois()->NumJour(2)->text(), QStringLiteral("1"));
    QVERIFY(c.mois()->CJ(32)->isVisible());
    QVERIFY(!c.mois()->CJ(33)->isVisible());

    for (qint64 n : {j, julie, janvier, novembre})
      QVERIFY2(cadresDe(c, n).isEmpty(), qPrintable(QString::number(n)));
    QCOMPARE(cadresDe(c, tous).size(), 1);
    // Six boxes on the 15th (cell 16), latest first: offsets 0, 255, 510, 765, 840, 840.
    const QRect cellule = ReglesMois::PlaceCadre(c.mois()->geometrie(), 16);
    QList<int> decalages;
    for (int i = 5; i >= 0; --i) {
      const QList<CadreEvt *> b = cadresDe(c, six.at(i));
      QCOMPARE(b.size(), 1);
      QCOMPARE(c.placeCadre(b.first()).left(), cellule.left());
      QCOMPARE(c.placeCadre(b.first()).height(), 270);
      decalages << c.placeCadre(b.first()).top() - cellule.top();
      QCOMPARE(b.first()->lettre(), QStringLiteral("B"));
    }
    QCOMPARE(decalages, (QList<int>{0, 255, 510, 765, 840, 840}));
    // The fifth box loaded lies under the sixth at the same place: loaded, never seen, hidden.
    QVERIFY(!cadresDe(c, six.at(1)).first()->isVisible());
    for (int i : {0, 2, 3, 4, 5}) QVERIFY(cadresDe(c, six.at(i)).first()->isVisible());
    QCOMPARE(cadresDe(c, carr).first()->Text(),
             QStringLiteral("CARRELAGES DU  - ") + ModEvenements::ExtraireTitre(Rdv));
    QCOMPARE(e.Resumes.at(20), QStringLiteral("CARRELAGES DU  - Rendez-vous / Entretien<br>"));
    QCOMPARE(cadresDe(c, sans).first()->Text(), ModEvenements::ExtraireTitre(Appel));
    QCOMPARE(e.Resumes.at(21), QStringLiteral(" - Contact téléphonique<br>"));
    QCOMPARE(e.Resumes.at(22),
             QStringLiteral("A&amp;B &lt;Conseil&gt; - Rendez-vous / Entretien<br>"));
    QCOMPARE(e.Resumes.at(14).count(QStringLiteral("<br>")), 6);
    // The recurring Mondays: the 13th, 20th and 27th, not the 6th it was entered on.
    QList<int> jours;
    for (CadreEvt *b : cadresDe(c, 900)) {
      const QRect p = c.placeCadre(b);
      QCOMPARE(p.height(), 255);
      QCOMPARE(b->Text(), QStringLiteral("Recurrent - \nRéunion d'équipe chaque lundi"));
      QCOMPARE(b->lettre(), QStringLiteral("V"));
      for (int i = 0; i < 42; ++i)
        if (ReglesMois::PlaceCadre(c.mois()->geometrie(), i).topLeft() == p.topLeft())
          jours << i - e.Decalage + 1;
    }
    QCOMPARE(jours, (QList<int>{13, 20, 27}));
    QCOMPARE(cadresDe(c, fait).size(), 1);
    QCOMPARE(e.NbCadres, 1 + 1 + 6 + 1 + 1 + 1 + 1 + 3);
    photo(&c, QStringLiteral("mois"));

    // Done only with "Tâches réalisées"; both filters off leave the recurring boxes alone.
    c.etat().TypesActions = {false, true, false, false, false, false};
    c.etat().PeriodeChargee = ReglesCalendrier::PeriodeForcee();
    c.ChargerCalendrier();
    QVERIFY(cadresDe(c, fait).isEmpty());
    QCOMPARE(cadresDe(c, sans).size(), 1);
    c.etat().TypesActions = {true, false, false, false, false, false};
    c.etat().PeriodeChargee = ReglesCalendrier::PeriodeForcee();
    c.ChargerCalendrier();
    QCOMPARE(cadresDe(c, fait).size(), 1);
    QVERIFY(cadresDe(c, sans).isEmpty());
    c.etat().TypesActions = {false, false, false, false, false, false};
    c.etat().PeriodeChargee = ReglesCalendrier::PeriodeForcee();
    c.ChargerCalendrier();
    QCOMPARE(c.cadres().size(), 3);
    QCOMPARE(cadresDe(c, 900).size(), 3);

    // Another user's agenda never shows the current user's recurring boxes.
    c.etat().TypesActions = {true, true, false, false, false, false};
    c.etat().UtilisateurAffiche = QStringLiteral("Julie");
    c.etat().PeriodeChargee = ReglesCalendrier::PeriodeForcee();
    c.ChargerCalendrier();
    QVERIFY(cadresDe(c, 900).isEmpty());
    QCOMPARE(cadresDe(c, julie).size(), 1);
    Horloge::liberer();
  }

  // A recurring event shown on its own day and on its weekday loses both boxes; one comes back.
  void majEvtRecurrent_data() { Support::moteurs_data(); }
  void majEvtRecurrent() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 r =
        evenement(a(QDate(2010, 12, 15), 16, 0), QStringLiteral("Point tous les jeudis"));
    principale().Recurrents << recurrent(r, 5, a(QDate(2010, 12, 15), 16, 0),
                                         a(QDate(2010, 12, 1), 8, 0),
                                         QStringLiteral("Point tous les jeudis"));
    Calendrier c;
    c.etat().JourConsulte = QDate(2010, 12, 15);
    c.ChargerCalendrier();
    QCOMPARE(cadresDe(c, r).size(), 2);
    c.MajEvt(r);
    QCOMPARE(cadresDe(c, r).size(), 1);
    QCOMPARE(c.placeCadre(cadresDe(c, r).first()).left(), 1170 + 2 * 1485 + 30);
    QCOMPARE(c.etat().NbCadres, 3);
  }

  // A query that fails draws nothing and gives the pointer back.
  void requeteEchouee_data() { Support::moteurs_data(); }
  void requeteEchouee() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    evenement(a(QDate(2010, 12, 15), 10, 0), Appel);
    Calendrier c;
    c.etat().JourConsulte = QDate(2010, 12, 15);
    c.ChargerCalendrier();
    QCOMPARE(c.cadres().size(), 1);
    QVERIFY(Sql::executer(QStringLiteral("DROP TABLE Evenements")).isActive());
    for (int mode : {EtatCalendrier::Semaine, EtatCalendrier::Mois}) {
      c.etat().ModeVue = mode;
      c.etat().PeriodeChargee = ReglesCalendrier::PeriodeForcee();
      c.ChargerCalendrier();
      QVERIFY(c.cadres().isEmpty());
      QCOMPARE(c.etat().NbCadres, 1);
      QVERIFY(!QGuiApplication::overrideCursor());
    }
  }

  // A build asked for while a build lets events run is done after it, never inside it.
  void sansConstructionImbriquee_data() { Support::moteurs_data(); }
  void sansConstructionImbriquee() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 n = evenement(a(QDate(2010, 12, 22), 10, 0), Appel);
    Calendrier c;
    c.etat().JourConsulte = QDate(2010, 12, 15);
    c.show();
    QList<QDate> semaines;
    QList<bool> cadresPendant;
    connect(&c, &Calendrier::VueConstruite, &c, [&] { semaines << c.etat().DebutSemaine; });
    QTimer::singleShot(0, &c, [&] {
      c.etat().JourConsulte = QDate(2010, 12, 22);
      c.etat().PeriodeChargee = ReglesCalendrier::PeriodeForcee();
      c.ChargerCalendrier();
      c.MajEvt(n);
      cadresPendant << !cadresDe(c, n).isEmpty();
    });
    c.ChargerCalendrier();
    QCOMPARE(cadresPendant, QList<bool>{false});
    // The first build, the second, then the refresh of the event.
    QCOMPARE(semaines, (QList<QDate>{Lundi, Lundi.addDays(7), Lundi.addDays(7)}));
    QCOMPARE(c.nombreConstructions(), 2);
    QCOMPARE(cadresDe(c, n).size(), 1);
  }
};

QTEST_MAIN(TstCalendrier)
#include "tst_calendrier.moc"
