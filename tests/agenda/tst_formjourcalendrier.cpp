// The day view driven as a user would, on a seeded base of both engines: the users' buttons,
// a day written by another screen with its rows, marks, bold and red rows and the current
// user's recurring rows, the previous and next days, another user's day (with and without
// the right to see it), a click on a row opening its company, the print link and the blank
// event card for the day. With TAMSROW_TEST_SHOTS set, the window is saved as a picture.
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "agenda/ecransagenda.h"
#include "agenda/formjourcalendrier.h"
#include "agenda/formlisteactions.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/principale.h"
#include "data/sql.h"
#include "events/temoinsevenements.h"
#include "support/data/instantane.h"
#include "support/data/photo.h"
#include "ui/controles.h"

namespace {

const QDate Vendredi(2024, 4, 5);

QDateTime a(const QDate &jour, int h, int m = 0) {
  return QDateTime(jour, QTime(h, m));
}

// The company screen as the day view reaches it.
class SocietesJour : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString RaisonSociale MEMBER RaisonSociale)
 public:
  SocietesJour() {
    setObjectName(ecranSocietes());
    auto *bouton = new QWidget(this);
    bouton->setObjectName(QStringLiteral("Image17"));
  }
  QString RaisonSociale = QStringLiteral("Garage Central");
  QList<qint64> affichees;
  Q_INVOKABLE void AfficherItem(qint64 n) { affichees << n; }
};

// The event card: its day field.
class FicheJour : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString JourJ MEMBER JourJ)
 public:
  QString JourJ;
};

void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

void cliquerLien(QWidget *w) {
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

}  // namespace

class TstFormJourCalendrier : public QObject {
  Q_OBJECT

  std::unique_ptr<Banc> m_banc;
  QPointer<SocietesJour> m_societes;
  QPointer<FicheJour> m_fiche;
  QList<QVariantList> m_impressions;
  qint64 m_garage = 0, m_important = 0, m_fait = 0;

  bool ouvrir() {
    m_banc = std::make_unique<Banc>(Support::moteurCourant());
    if (!m_banc->ouvert()) return false;
    Support::semerUtilisateurs(
        {QStringLiteral("Anne Roy"), QStringLiteral("Marie Dupont"), QStringLiteral("Paul")});
    Agenda::EnregistrerEcrans();
    Ecrans::Enregistrer(ecranSocietes(), [this] {
      m_societes = new SocietesJour;
      return m_societes.data();
    });
    Ecrans::Enregistrer(QStringLiteral("FormAction"), [this] {
      m_fiche = new FicheJour;
      return m_fiche.data();
    });
    Ecrans::Enregistrer(QStringLiteral("FormListeActions"), [] {
      auto *w = new QWidget;
      w->setObjectName(QStringLiteral("FormListeActions"));
      return w;
    });
    Ecrans::Obtenir(ecranSocietes());
    ListeActions::ImprimerActions.Lier([this](int p, const QString &j, const QString &u) {
      m_impressions << QVariantList{p, j, u};
    });
    m_garage = Sql::inserer(QStringLiteral("Societes"),
                            {{QStringLiteral("RaisonSociale"), QStringLiteral("Garage Central")}});
    const QDateTime avant = a(Vendredi.addDays(-3), 9);
    m_important =
        m_banc->evenement(m_garage, a(Vendredi, 9), avant, QStringLiteral("Rappeler, IMPORTANT"));
    m_fait = m_banc->evenement(m_garage, a(Vendredi, 10), avant,
                               QStringLiteral("Devis\r\nTâche exécutée le 05/04/2024 par Paul"));
    m_banc->evenement(-1, a(Vendredi, 11, 30), avant, QStringLiteral("Réunion interne"));
    m_banc->evenement(m_garage, a(Vendredi, 14), avant, QStringLiteral("RDV atelier"),
                      QStringLiteral("Marie Dupont"));
    Principale::Recurrent r;
    r.Num = 777;
    r.NumSoc = -1;
    r.Utilisateur = QStringLiteral("Paul");
    r.JourSemaine = 6;  // Friday
    r.DateEvenement = a(QDate(2024, 3, 1), 8);
    r.DateCreationEvt = a(QDate(2024, 2, 28), 8);
    r.Fin = Principale::FinRecurrenceOuverte();
    r.Detail = QStringLiteral("Le 28/02/2024 vous avez écrit :\r\nPoint hebdo");
    principale().Recurrents = {r};
    return true;
  }

  FormJourCalendrier *jour() {
    return qobject_cast<FormJourCalendrier *>(Ecrans::Devant(QStringLiteral("FormJourCalendrier")));
  }

 private slots:
  void cleanup() {
    ListeActions::ImprimerActions.Delier();
    m_impressions.clear();
    m_banc.reset();
  }

  // The opening lists one button per user; the day written by the opener fills the list.
  void jourEcrit_data() { Support::moteurs_data(); }
  void jourEcrit() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    FormJourCalendrier *f = jour();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QStringLiteral("Détail journée"));
    QCOMPARE(f->Util[0]->text(), QStringLiteral("AR"));
    QCOMPARE(f->Util[1]->text(), QStringLiteral("MD"));
    QCOMPARE(f->Util[2]->text(), QStringLiteral("PA"));
    QVERIFY(f->Util[2]->isVisible());
    QVERIFY(!f->Util[3]->isVisible());
    QCOMPARE(f->utilisateurChoisi(), 2);
    QCOMPARE(f->NouvelleAction->text(), QStringLiteral("Evènement Garage Central"));

    // The longest titles show whole in the title's place.
    for (const char *jour : {"16/12/2026", "20/09/2028"}) {
      f->setProperty("Dt", QString::fromLatin1(jour));
      const QString titre = f->DateJour->text();
      QVERIFY(titre == QStringLiteral("mercredi 16 décembre 2026") ||
              titre == QStringLiteral("mercredi 20 septembre 2028"));
      QVERIFY2(f->DateJour->fontMetrics().horizontalAdvance(titre) <= f->DateJour->width(),
               qPrintable(titre));
      QVERIFY(f->DateJour->geometry().left() >= 0);
    }
    Support::photo(f, QStringLiteral("formjourcalendrier-titre") + Support::suffixe());
    f->setProperty("Dt", QStringLiteral("05/04/2024"));
    QCOMPARE(f->DateJour->text(), QStringLiteral("vendredi 05 avril 2024"));
    QCOMPARE(f->LibUtilisateur->text(), QStringLiteral("Paul"));
    QCOMPARE(f->NbLignes(), 4);
    QCOMPARE(f->ligne(0),
             QStringList({"09:00:00", "Paul", "Garage Central", "Contact téléphonique", "+"}));
    QCOMPARE(f->ligne(1).at(4), QStringLiteral("Ok"));
    QCOMPARE(f->ligne(2).mid(0, 3), QStringList({"11:30:00", "Paul", ""}));
    QCOMPARE(f->ligne(3),
             QStringList({"01/03/2024 08:00:00", "Paul", "Récurrent", "Point hebdo", ""}));
    QCOMPARE(f->cle(0), QString::number(m_garage) + QStringLiteral("n 1"));
    QCOMPARE(f->cle(2), QStringLiteral("-1n 3"));
    // Rows to do are bold; the important one red; the done one plain.
    const QTreeWidgetItem *important = f->ListView1->topLevelItem(0);
    QVERIFY(important->font(1).bold());
    QCOMPARE(important->foreground(2).color(), QColor(250, 50, 50));
    QVERIFY(!f->ListView1->topLevelItem(1)->font(1).bold());
    QVERIFY(f->ListView1->topLevelItem(2)->font(3).bold());
    QVERIFY(f->ListView1->topLevelItem(2)->foreground(3).color() != QColor(250, 50, 50));
    Support::photo(f, QStringLiteral("formjourcalendrier") + Support::suffixe());

    // Writing the same day again changes nothing; a refresh reads the base again.
    m_banc->evenement(m_garage, a(Vendredi, 16), a(Vendredi.addDays(-1), 9),
                      QStringLiteral("Visite"));
    f->setProperty("Dt", QStringLiteral("05/04/2024"));
    QCOMPARE(f->NbLignes(), 4);
    QVERIFY(Ecrans::Appeler(f, "ActualiserActions"));
    QCOMPARE(f->NbLignes(), 5);
  }

  // "Suivant" and "Précédent" step one day for the same user; the 1st of March steps back to
  // the last day of February.
  void jours_data() { Support::moteurs_data(); }
  void jours() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    FormJourCalendrier *f = jour();
    f->setProperty("Dt", QStringLiteral("05/04/2024"));
    cliquer(f->BoutonZel1);
    QCOMPARE(f->dt(), QStringLiteral("06/04/2024"));
    QCOMPARE(f->NbLignes(), 0);
    QCOMPARE(f->DateJour->text(), QStringLiteral("samedi 06 avril 2024"));
    cliquer(f->BoutonZel2);
    QCOMPARE(f->dt(), QStringLiteral("05/04/2024"));
    QCOMPARE(f->NbLignes(), 4);
    f->setProperty("Dt", QStringLiteral("01/03/2024"));
    QCOMPARE(f->NbLignes(), 1);  // a Friday: only the recurring row
    cliquer(f->BoutonZel2);
    QCOMPARE(f->dt(), QStringLiteral("29/02/2024"));
  }

  // Another user's day, with the right to see it: his rows only, none of the current user's
  // recurring rows. Without the right, every button says so and the day stays.
  void autreUtilisateur_data() { Support::moteurs_data(); }
  void autreUtilisateur() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    FormJourCalendrier *f = jour();
    f->setProperty("Dt", QStringLiteral("05/04/2024"));
    QTest::mouseClick(f->Util[1], Qt::LeftButton);
    QCOMPARE(f->LibUtilisateur->text(), QStringLiteral("Marie Dupont"));
    QCOMPARE(f->NbLignes(), 1);
    QCOMPARE(f->ligne(0).mid(0, 3), QStringList({"14:00:00", "Marie Dupont", "Garage Central"}));
    // The print is the current user's list of the day, whoever is shown.
    cliquerLien(f->Label2);
    QCOMPARE(m_impressions, QList<QVariantList>({{0, QStringLiteral("05/04/2024"), QString()}}));

    QTest::mouseClick(f->Util[2], Qt::LeftButton);
    QCOMPARE(f->NbLignes(), 4);
    QStringList droits(21, QStringLiteral("1"));
    droits[12] = QStringLiteral("0");
    principale().Droits = droits.join(QLatin1Char(';'));
    for (int b : {1, 2}) {
      QTest::mouseClick(f->Util[size_t(b)], Qt::LeftButton);
      QCOMPARE(m_banc->messages.dernier(),
               QStringLiteral("Vous ne pouvez consulter que vos évènements"));
      QCOMPARE(f->LibUtilisateur->text(), QStringLiteral("Paul"));
    }
    QCOMPARE(m_banc->messages.nombre(), 2);
  }

  // The program's own account reads "Système" on its button, above the list and in its rows,
  // while its day is read under the stored name.
  void utilisateurSysteme_data() { Support::moteurs_data(); }
  void utilisateurSysteme() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    Support::semerUtilisateurs({QStringLiteral("Systeme")});
    m_banc->evenement(m_garage, a(Vendredi, 15), a(Vendredi.addDays(-3), 9),
                      QStringLiteral("Courrier imprimé"), QStringLiteral("Systeme"));
    FormJourCalendrier *f = jour();
    QVERIFY(f);
    f->setProperty("Dt", QStringLiteral("05/04/2024"));
    QVERIFY(f->Util[3]->isVisible());
    QCOMPARE(f->Util[3]->toolTip(), QStringLiteral("Système"));
    QTest::mouseClick(f->Util[3], Qt::LeftButton);
    QCOMPARE(f->LibUtilisateur->text(), QStringLiteral("Système"));
    QCOMPARE(f->NbLignes(), 1);
    QCOMPARE(f->ligne(0).mid(0, 3), QStringList({"15:00:00", "Système", "Garage Central"}));
  }

  // A click on a row opens its company and brings the company screen, the action list and the
  // day view forward; a row without company does nothing. The new-event link opens a blank
  // card on the day.
  void clics_data() { Support::moteurs_data(); }
  void clics() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    FormJourCalendrier *f = jour();
    f->setProperty("Dt", QStringLiteral("05/04/2024"));
    principale().EcranEnCours = QStringLiteral("1");
    QTest::mouseClick(f->ListView1->viewport(), Qt::LeftButton, {},
                      f->ListView1->visualItemRect(f->ListView1->topLevelItem(2)).center());
    QVERIFY(m_societes->affichees.isEmpty());
    QCOMPARE(principale().EcranEnCours, QStringLiteral("1"));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormListeActions")));
    QTest::mouseClick(f->ListView1->viewport(), Qt::LeftButton, {},
                      f->ListView1->visualItemRect(f->ListView1->topLevelItem(0)).center());
    QCOMPARE(m_societes->affichees, QList<qint64>({m_garage}));
    QCOMPARE(principale().EcranEnCours, QStringLiteral("0"));
    QVERIFY(Systeme::FeuilleVisible(QStringLiteral("FormListeActions")));

    m_fiche = nullptr;
    Ecrans::Obtenir(QStringLiteral("FormAction"))->setProperty("JourJ", QStringLiteral("x"));
    cliquerLien(f->NouvelleAction);
    QVERIFY(m_fiche);
    QCOMPARE(m_fiche->JourJ, QStringLiteral("05/04/2024"));
    QVERIFY(m_fiche->isVisible());
  }

  // Only fifteen users get a button; the current user keeps his day though he has none.
  void quinzeBoutons() {
    m_banc = std::make_unique<Banc>(Support::Moteur::SQLite);
    QVERIFY2(m_banc->ouvert(), m_banc->erreur());
    QStringList noms;
    for (char c = 'A'; c <= 'P'; ++c) noms << QStringLiteral("Agent ") + QLatin1Char(c);
    noms << QStringLiteral("Paul");
    Support::semerUtilisateurs(noms);
    Agenda::EnregistrerEcrans();
    FormJourCalendrier *f = jour();
    QCOMPARE(f->utilisateurs().size(), qsizetype(17));
    for (int i = 0; i < FormJourCalendrier::NbBoutons; ++i)
      QVERIFY(f->Util[size_t(i)]->isVisible());
    QCOMPARE(f->Util[14]->text(), QStringLiteral("AO"));
    QCOMPARE(f->utilisateurChoisi(), 16);
    f->setProperty("Dt", QStringLiteral("05/04/2024"));
    QCOMPARE(f->LibUtilisateur->text(), QStringLiteral("Paul"));
    // The column of buttons fits in the window, left of the list and of the print link.
    QVERIFY(f->Util[14]->geometry().bottom() < f->height());
    QVERIFY(f->Util[14]->geometry().right() < f->ImageImprimer->x());
    Support::photo(f, QStringLiteral("formjourcalendrier-quinze"));
  }
};

QTEST_MAIN(TstFormJourCalendrier)
#include "tst_formjourcalendrier.moc"
