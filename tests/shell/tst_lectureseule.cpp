// Every card the table of rights governs, opened by a user who may see its record but not change
// it, in the real main window at 1024 x 768 with the start-up's bindings, on both engines: before
// anything is typed the card says it is read-only (its notice shown on the card), its fields
// and the command that would save it are greyed, what is typed into a field is not taken, and
// no box was asked or shown. With the right back the same card opens as usual. With
// TAMSROW_TEST_SHOTS set, each read-only card is pictured.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>
#include <functional>

#include "candidates/cartecv.h"
#include "candidates/formcv.h"
#include "candidates/formmodifcv.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "data/ecriture.h"
#include "data/sql.h"
#include "finance/formdetailfinance.h"
#include "shell/fenetreprincipale.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/data/instantane.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "support/shell/liaisonsprogramme.h"
#include "support/ui/geometrie.h"
#include "ui/lectureseule.h"

namespace {

// Record keys that semer() fills and the cards' openers read. Zero means not seeded.
struct Graines {
  qint64 societe = 0, contact = 0, candidat = 0, evenement = 0, finance = 0;
};

// Seeds one record for each kind of card. The company goes in first because the contact, the event
// and the finance document each store its key in NumSoc; the candidate stands alone. An opener can
// then use whichever key it needs from the one returned struct.
Graines semer() {
  Support::SemisDeTest semis;
  Graines g;
  g.societe = Fiches::Societes()
                  .inserer({{QStringLiteral("RaisonSociale"), QStringLiteral("DUPRE FILS")},
                            {QStringLiteral("Ville"), QStringLiteral("Lyon")},
                            {QStringLiteral("Telephone"), QStringLiteral("04 78 00 00 00")},
                            {QStringLiteral("Categorie"), QStringLiteral("CLIENTS")}})
                  .num;
  g.contact = Fiches::Contacts()
                  .inserer({{QStringLiteral("NumSoc"), g.societe},
                            {QStringLiteral("Nom"), QStringLiteral("DURAND")},
                            {QStringLiteral("Prenom"), QStringLiteral("Pierre")},
                            {QStringLiteral("Email"), QStringLiteral("pierre@dupre.fr")}})
                  .num;
  g.candidat = Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("BERTHEVIN")},
                                         {QStringLiteral("Prenom"), QStringLiteral("Anne")},
                                         {QStringLiteral("Fonction"), QStringLiteral("Comptable")},
                                         {QStringLiteral("Free1"), QStringLiteral("Lyon")}});
  g.evenement =
      Fiches::Evenements()
          .inserer({{QStringLiteral("NumSoc"), g.societe},
                    {QStringLiteral("Detail"), QStringLiteral("Rappeler M. Durand")},
                    {QStringLiteral("DateEvenement"), QDateTime(QDate(2026, 3, 20), QTime(14, 30))},
                    {QStringLiteral("DateCreationEvt"), QDateTime(QDate(2026, 3, 16), QTime(9, 0))},
                    {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}})
          .num;
  g.finance = Sql::inserer(QStringLiteral("Finance"),
                           {{QStringLiteral("NumSoc"), g.societe},
                            {QStringLiteral("TypeDocument"), QStringLiteral("Devis")},
                            {QStringLiteral("Article1"), QStringLiteral("Audit")},
                            {QStringLiteral("Quantite1"), 2},
                            {QStringLiteral("Montant1"), 1500},
                            {QStringLiteral("DateCreation"), QDate(2026, 3, 10)},
                            {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}});
  return g;
}

// Every right but `n` (the restrictions 15 to 17 off).
QString droitsSans(int n) {
  // Builds 18 flags, each followed by a semicolon, the position in the list being the number of
  // the right. With n = 2 the result is "1;1;0;", then twelve times "1;", then "0;0;0;".
  QStringList d;
  for (int i = 0; i < 18; ++i)
    d << ((i == n || i >= 15) ? QStringLiteral("0") : QStringLiteral("1"));
  return d.join(QLatin1Char(';')) + QLatin1Char(';');
}

// A card: the right that governs it, how it opens on its record (the widget that holds its
// notice), the window to picture, its fields and the command that saves it.
struct Carte {
  // Index of the flag that droitsSans() clears, so it must stay within 0 to 14: the flags from 15
  // up are zero whatever is asked.
  int droit;
  // Loads the screen and puts the seeded record on it. A null result means the screen or its card
  // was not found, which the tests turn into a failure.
  std::function<QWidget *(const Graines &)> ouvrir;
  // Goes from the widget given by ouvrir to the one whose rectangle must hold the notice. It has
  // to be that widget or an ancestor of it, since the notice's position is mapped up to it.
  std::function<QWidget *(QWidget *)> fenetre;
  // Object names, looked up among the children of the widget that ouvrir returns.
  QStringList champs;
  QString commande;
};

QWidget *devant(const char *nom) {
  return Ecrans::Devant(QString::fromLatin1(nom));
}

// For the cards where the widget opened is also the one to measure and picture.
QWidget *lui(QWidget *w) {
  return w;
}

// The table both tests work from. Its keys serve as row names, as lookup keys and in the picture
// names, so a card added here gets its read-only rows on its own. The openers capture nothing and
// take the seeded keys as an argument, because the table is also built while the rows are listed,
// before any database is open.
QMap<QString, Carte> cartes() {
  QMap<QString, Carte> c;
  c.insert(QStringLiteral("fiche société"),
           {0,
            [](const Graines &g) -> QWidget * {
              auto *f = qobject_cast<FormProspect *>(devant("FormProspect"));
              if (!f) return nullptr;
              // Stopped before the record is shown, so that it cannot fire during the wait that
              // the test makes before measuring.
              f->Carte->Timer1->stop();
              f->AfficherItem(g.societe);
              // The notice's place is measured later; an animation still running would make that
              // place depend on timing.
              f->Carte->FinirAnimation();
              return f->Carte;
            },
            [](QWidget *w) { return w->window(); },
            {QStringLiteral("Free2"), QStringLiteral("RaisonSociale"), QStringLiteral("Telephone")},
            QStringLiteral("NouveauContact0")});
  c.insert(QStringLiteral("fenêtre contact"),
           {0,
            [](const Graines &g) -> QWidget * {
              QWidget *e = devant("FormContact");
              if (!e) return nullptr;
              // Set by name because the screen is held as a plain QWidget. Qt accepts an
              // undeclared property name without complaint, so a misspelt one would show up only
              // as a card without its record.
              e->setProperty("NumSoc", g.societe);
              e->setProperty("Num", g.contact);
              return e;
            },
            lui,
            {QStringLiteral("Nom"), QStringLiteral("Email"), QStringLiteral("Remarques")},
            QStringLiteral("BoutonZel2")});
  c.insert(QStringLiteral("fiche évènement"),
           {2,
            [](const Graines &g) -> QWidget * {
              QWidget *e = devant("FormAction");
              if (e) Ecrans::Appeler(e, "AfficherItem", QVariant(g.evenement));
              return e;
            },
            lui,
            {QStringLiteral("TexteAction"), QStringLiteral("JourJ"), QStringLiteral("Utilisateur")},
            QStringLiteral("Valider")});
  c.insert(QStringLiteral("élément financier"),
           {2,
            [](const Graines &g) -> QWidget * {
              QWidget *e = devant("FormDetailFinance");
              if (e) e->setProperty("Num", g.finance);
              return e;
            },
            lui,
            {QStringLiteral("Article1"), QStringLiteral("Quantite1"), QStringLiteral("Soc")},
            QStringLiteral("Valider")});
  c.insert(
      QStringLiteral("fiche candidat"),
      {13,
       [](const Graines &g) -> QWidget * {
         auto *f = qobject_cast<FormCV *>(devant("FormCV"));
         if (!f) return nullptr;
         f->AfficherItem(g.candidat);
         // Searched by type, without a name. If there is no such child the null goes back to the
         // test, which fails there.
         auto *carte = f->findChild<CarteCV *>();
         // The "Autres informations" panel raised: its fields are the ones typed in.
         if (carte) carte->Image1_Click();
         return carte;
       },
       [](QWidget *w) { return w->window(); },
       {QStringLiteral("Free1"), QStringLiteral("SocieteActuelle"), QStringLiteral("Mobilite")},
       QStringLiteral("Picture1")});
  c.insert(QStringLiteral("modification du CV"),
           {13,
            [](const Graines &g) -> QWidget * {
              QWidget *e = devant("FormModifCV");
              if (e) e->setProperty("Num", g.candidat);
              return e;
            },
            lui,
            {QStringLiteral("Nom"), QStringLiteral("Email"), QStringLiteral("Contenu8")},
            QStringLiteral("Valider")});
  return c;
}

// Reads a field's text whatever its editor. QPlainTextEdit does not derive from QTextEdit, so each
// needs its own cast; any other kind of widget gives a null string.
QString texteDe(const QWidget *w) {
  if (auto *e = qobject_cast<const QLineEdit *>(w)) return e->text();
  if (auto *t = qobject_cast<const QPlainTextEdit *>(w)) return t->toPlainText();
  if (auto *t = qobject_cast<const QTextEdit *>(w)) return t->toPlainText();
  return {};
}

}  // namespace

// Two data-driven tests over the same table of cards: one looks at the company card's side
// commands, the other takes every card through its notice, fields and saving command. Each opens
// the card first without the right, then with it.
class TstLectureSeule : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each row; the object behind principale() outlives a row, so the flag
  // is put back.
  void init() { principale().Terminer = false; }

  // The company card's commands that write another record are greyed by the right of that
  // record before anything is typed or chosen: the finance quick entry and a new finance
  // document (right 2), an attachment (right 0); with the right, offered.
  void commandesDeLaFiche_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("droit");
    QTest::addColumn<QStringList>("commandes");
    // The values after the row name fill the columns that follow "moteur", in the order they were
    // added. The test takes the engine from moteurCourant().
    Support::lignesMoteurs("finance sans droit 2", 2,
                           QStringList{QStringLiteral("TypeDocument"), QStringLiteral("TotalHT"),
                                       QStringLiteral("TotalTTC"), QStringLiteral("ValiderFinance"),
                                       QStringLiteral("NouvelElementFinancier")});
    Support::lignesMoteurs("pièce jointe sans droit 0", 0, QStringList{QStringLiteral("AjoutPJ")});
  }
  void commandesDeLaFiche() {
    QFETCH(int, droit);
    QFETCH(QStringList, commandes);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    principale().Visible = true;
    const Graines g = semer();
    // In place before any card opens, so that a box raised by the opening itself is recorded; the
    // list must still be empty at the end.
    Systeme::RepondeurEnregistreur repondeur(2);
    Support::LiaisonsProgramme demarrage;
    const Carte c = cartes().value(QStringLiteral("fiche société"));
    for (const bool avec : {false, true}) {
      // Set before the opening, since the card has to be right as soon as it shows, with no later
      // refresh.
      principale().Droits = avec ? QString() : droitsSans(droit);
      QWidget *w = c.ouvrir(g);
      QVERIFY(w);
      for (const QString &nom : commandes) {
        // Searched from the whole window, as a command need not be a child of the card widget that
        // the opener returns.
        const QWidget *commande = w->window()->findChild<QWidget *>(nom);
        QVERIFY2(commande, qPrintable(nom));
        // One comparison serves both passes: greyed must be true without the right and false with
        // it.
        QVERIFY2(LectureSeule::Grise(commande) == !avec, qPrintable(nom));
      }
    }
    QVERIFY2(repondeur.textes().isEmpty(), qPrintable(repondeur.textes().join(u'\n')));
  }

  void lectureSeuleAvantSaisie_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("carte");
    // keys() returns its own list, so the loop stays valid once the temporary table is gone. The
    // names hold accents, hence the UTF-8 conversion.
    for (const QString &c : cartes().keys()) Support::lignesMoteurs(c.toUtf8().constData(), c);
  }
  void lectureSeuleAvantSaisie() {
    QFETCH(QString, carte);
    const Carte c = cartes().value(carte);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    principale().Visible = true;
    const Graines g = semer();
    Systeme::RepondeurEnregistreur repondeur(2);
    Support::LiaisonsProgramme demarrage;
    FenetrePrincipale fenetre;
    fenetre.setObjectName(QStringLiteral("Principale"));
    fenetre.setGeometry(0, 0, 1024, 768);
    fenetre.show();
    // The later visibility checks need a window really on screen: isVisible() is false as long as
    // an ancestor is hidden.
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));

    for (const bool droit : {false, true}) {
      principale().Droits = droit ? QString() : droitsSans(c.droit);
      QWidget *w = c.ouvrir(g);
      QVERIFY2(w, qPrintable(carte));
      QWidget *f = c.fenetre(w);
      // Lets the event loop run, so that pending layout and paint work is done before positions
      // are read.
      QTest::qWait(50);
      // The notice must exist in both passes; with the right back it is hidden, not absent.
      auto *avis = w->findChild<QLabel *>(QStringLiteral("AvisLectureSeule"));
      QVERIFY(avis);
      QCOMPARE(avis->isVisible(), !droit);
      if (!droit) {
        // On the card, in sight, whole: its place lies within the window shown.
        QVERIFY2(
            avis->text() == LectureSeule::Texte() || avis->text() == LectureSeule::TexteCourt(),
            qPrintable(avis->text()));
        // Rectangle of the notice in the window's coordinates. In a window 768 high, a notice 20
        // high placed at y = 750 would end below the edge and fail.
        const QRect place(avis->mapTo(f, QPoint(0, 0)), avis->size());
        QVERIFY2(f->rect().contains(place), qPrintable(carte));
        // Neither over another control nor cut.
        QStringList fautes = Support::chevauchements(w) + Support::textesCoupes(w);
        // Keeps only the faults that name the notice; those between other controls do not count
        // here.
        fautes.removeIf([](const QString &l) { return !l.contains(u"AvisLectureSeule"_qs); });
        QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(u'\n')));
        // The name is copied because replace() works in place. "fiche candidat" gives
        // "lecture-seule-fiche-candidat" and the suffix.
        Support::photo(f, QStringLiteral("lecture-seule-") + QString(carte).replace(u' ', u'-') +
                              Support::suffixe());
      }
      for (const QString &nom : c.champs) {
        auto *champ = w->findChild<QWidget *>(nom);
        QVERIFY2(champ, qPrintable(nom));
        QCOMPARE(LectureSeule::Grise(champ), !droit);
        if (droit) {
          // With the right back, being enabled is enough: nothing is typed, so the record is left
          // unmodified.
          QVERIFY2(champ->isEnabled(), qPrintable(nom));
          continue;
        }
        // Nothing typed is taken.
        const QString avant = texteDe(champ);
        // The keys are sent even though the field is greyed: a field that only looked grey would
        // turn "Audit" into a text two letters longer.
        champ->setFocus();
        QTest::keyClicks(champ, QStringLiteral("zz"));
        QCOMPARE(texteDe(champ), avant);
      }
      // Without the right the command may be either disabled or hidden; with it, only being
      // enabled is required.
      auto *commande = w->findChild<QWidget *>(c.commande);
      QVERIFY2(commande, qPrintable(c.commande));
      if (!droit)
        QVERIFY2(!commande->isEnabled() || !commande->isVisible(), qPrintable(c.commande));
      else
        QVERIFY2(commande->isEnabled(), qPrintable(c.commande));
      // Opening told nothing and asked nothing.
      QVERIFY2(repondeur.textes().isEmpty(),
               qPrintable(QString::number(droit) + repondeur.textes().join(u'|')));
      // Unloads the screens so that the second pass builds the card anew under the new rights. The
      // widget pointers of this pass must not be used after it.
      Ecrans::DechargerTout();
    }
  }
};

QTEST_MAIN(TstLectureSeule)
#include "tst_lectureseule.moc"
