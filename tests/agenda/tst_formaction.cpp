// The event card driven as a user would, on a seeded base of both engines: a sentence typed,
// a day clicked in the calendar, a type and a duration picked, a company chosen, "Valider";
// then a stored event shown, handed to another user and saved. With TAMSROW_TEST_SHOTS set,
// the card is saved there as a picture.
#include <QtTest/qtestspontaneevent.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include "agenda/ecransagenda.h"
#include "agenda/formaction.h"
#include "common/ecrans.h"
#include "common/editions.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "events/modevenements.h"
#include "events/temoinsevenements.h"
#include "support/data/instantane.h"
#include "support/data/photo.h"
#include "ui/controles.h"

using namespace ReglesAction;

namespace {

void photo(QWidget *w, const QString &nom) {
  Support::photo(w, nom + Support::suffixe());
}

void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

// Keys are typed without accents: the test keyboard has none.
// Clicks the line `texte` of a shown pick list.
bool choisir(QListWidget *liste, const QString &texte) {
  const QList<QListWidgetItem *> items = liste->findItems(texte, Qt::MatchExactly);
  if (items.isEmpty() || !liste->isVisible()) return false;
  QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                    liste->visualItemRect(items.first()).center());
  return true;
}

QLabel *celluleDuJour(FormAction *f, int jour) {
  for (int i = 0; i < GrilleMois::NbCellules; ++i)
    if (f->Calendrier->jour(i)->text() == QString::number(jour)) return f->Calendrier->jour(i);
  return nullptr;
}

// A fresh card, as the shell's drop-down opens it.
FormAction *ouvrirCarte(const QString &texte) {
  Ecrans::Decharger(QStringLiteral("FormAction"));
  auto *f = qobject_cast<FormAction *>(Ecrans::Devant(QStringLiteral("FormAction")));
  if (!f) return nullptr;
  f->setProperty("NumSoc", qint64(-1));
  f->setProperty("Societe", QString());
  f->setProperty("TexteAction", texte);
  return f;
}

qint64 societe(const QString &nom, const QString &contact, const QString &email) {
  return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom},
                                                   {QStringLiteral("NomContact"), contact},
                                                   {QStringLiteral("Email"), email}});
}

// The action list as the card reads it: its month caption and its cells.
class ListeActionsTemoin : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString MoisCal1 MEMBER MoisCal1)
 public:
  QString MoisCal1;
  GrilleMois::Cellules cellules;
  Q_INVOKABLE QVariant GrilleCalendrier() const { return QVariant::fromValue(cellules); }
};

}  // namespace

class TstFormAction : public QObject {
  Q_OBJECT

  std::unique_ptr<Banc> m_banc;
  QList<qint64> m_impressions;

  bool ouvrir() {
    m_banc = std::make_unique<Banc>(Support::moteurCourant());
    if (!m_banc->ouvert()) return false;
    Support::semerUtilisateurs({QStringLiteral("Paul"), QStringLiteral("Marie")});
    Agenda::EnregistrerEcrans();
    ModEvenements::ImprimerEvenement.Lier([this](qint64 n) { m_impressions << n; });
    return true;
  }

 private slots:
  void cleanup() {
    ModEvenements::ImprimerEvenement.Delier();
    m_impressions.clear();
    m_banc.reset();
  }

  // A new event typed, completed with the pickers and saved.
  void saisie_data() { Support::moteurs_data(); }
  void saisie() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    const qint64 garage = societe(QStringLiteral("Garage Central"), QStringLiteral("M. Legrand"),
                                  QStringLiteral("legrand@garage.fr"));
    societe(QStringLiteral("Garnier"), QString(), QString());
    FormAction *f = ouvrirCarte(QStringLiteral("Rappeler "));
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QStringLiteral("Evènement / Action"));
    QVERIFY(f->Frame1->isVisible());
    QCOMPARE(f->Calendrier->legende(), QStringLiteral("Mars 2026"));
    QVERIFY(f->JourJ->text().isEmpty());  // the starting text is not analysed

    QTest::keyClicks(f->TexteAction, QStringLiteral("Legrand demain 15h"));
    QVERIFY(f->modifie());
    QVERIFY(!f->Frame1->isVisible());
    QCOMPARE(f->JourJ->text(), QStringLiteral("17/03/2026"));
    QCOMPARE(f->Heure->text(), QStringLiteral("15:00"));
    QCOMPARE(f->Utilisateur->text(), QStringLiteral("Paul"));
    QVERIFY(f->NatureEvenement[ActionIndividuelle]->isChecked());
    QVERIFY(f->Image2->isVisible());
    QCOMPARE(f->fond(f->JourJ), CouleurFlash());
    // Six ticks fade it to white; a new flash during the fade starts again from orange.
    for (int i = 0; i < 3; ++i) f->Timer1_Timer();
    QCOMPARE(f->fond(f->JourJ), QColor(255, 187, 153));
    QTest::mouseClick(f->findChild<QLabel *>(QStringLiteral("Label2")), Qt::LeftButton);
    QCOMPARE(f->fond(f->JourJ), CouleurFlash());
    for (int i = 0; i < 6; ++i) f->Timer1_Timer();
    QCOMPARE(f->fond(f->JourJ), QColor(Qt::white));
    QCOMPARE(f->JourJ->palette().color(QPalette::Base), QColor(Qt::white));

    // Without a day in the text, the day clicked in the calendar stands.
    f->TexteAction->clear();
    QTest::keyClicks(f->TexteAction, QStringLiteral("Rappeler Legrand 15h"));
    QLabel *jour20 = celluleDuJour(f, 20);
    QVERIFY(jour20);
    QTest::mouseClick(jour20, Qt::LeftButton);
    QCOMPARE(f->JourJ->text(), QStringLiteral("20/03/2026"));
    QCOMPARE(jour20->palette().color(QPalette::Window), GrilleMois::OrangeCarte());
    QTest::keyClicks(f->TexteAction, QStringLiteral(" au garage"));
    QCOMPARE(f->JourJ->text(), QStringLiteral("20/03/2026"));

    // A type and a duration from their lists.
    QTest::mouseClick(f->Image1[0], Qt::LeftButton);
    QVERIFY(choisir(f->ListeActions, QStringLiteral("Contact téléphonique")));
    QVERIFY(!f->ListeActions->isVisible());
    QCOMPARE(f->TypedAction->text(), QStringLiteral("Contact téléphonique"));
    QTest::mouseClick(f->Duree, Qt::LeftButton);
    QVERIFY(choisir(f->ListeDuree, QStringLiteral("1h30")));
    QCOMPARE(
        f->TexteAction->toPlainText(),
        QStringLiteral("Pendant 1h30, Rappeler Legrand 15h au garage\n(Contact téléphonique)"));
    QCOMPARE(f->Duree->text(), QStringLiteral("90 mn"));

    // The company typed ahead and picked.
    f->Societe->setFocus();
    QTest::keyClicks(f->Societe, QStringLiteral("Gar"));
    QVERIFY(f->ListeSoc->isVisible());
    QCOMPARE(f->ListeSoc->count(), 2);
    QVERIFY(choisir(f->ListeSoc, QStringLiteral("Garage Central")));
    QCOMPARE(f->numSoc(), garage);
    photo(f, QStringLiteral("formaction-saisie"));

    cliquer(f->Valider);
    QTest::qWait(0);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormAction")));
    const QVariantMap r = Sql::ligne(
        QStringLiteral("SELECT NumSoc, DateEvenement, Detail, Utilisateur FROM Evenements"));
    QCOMPARE(r.value("NumSoc").toLongLong(), garage);
    QCOMPARE(Sql::lireDateHeure(r.value("DateEvenement")),
             QDateTime(QDate(2026, 3, 20), QTime(15, 0)));
    QCOMPARE(
        r.value("Detail").toString(),
        QStringLiteral("Le 16/03/2026 vous avez écrit :\r\nPendant 1h30, Rappeler Legrand 15h au "
                       "garage\r\n(Contact téléphonique)"));
    QCOMPARE(r.value("Utilisateur").toString(), QStringLiteral("Paul"));
  }

  // Weekends worked: a Sunday typed stays a Sunday and the card says so, with the remark the
  // quick entries give for the same sentence (ModEvenements::RemarqueJour).
  void dimancheTravaille_data() { Support::moteurs_data(); }
  void dimancheTravaille() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    QVERIFY(Parametres::FixerValeur(QStringLiteral("WE"), QStringLiteral("0")));
    FormAction *f = ouvrirCarte(QString());
    QVERIFY(f);
    QTest::keyClicks(f->TexteAction, QStringLiteral("RDV Legrand le 5 a 14h"));
    QCOMPARE(f->JourJ->text(), QStringLiteral("05/04/2026"));
    QVERIFY(f->NoteJour->isVisible());
    QCOMPARE(f->NoteJour->text(),
             QStringLiteral("L'action est placée un dimanche, le 5 avril 2026."));
    photo(f, QStringLiteral("formaction-dimanche"));
  }

  // Weekends not worked (the box as the settings window stores it): a Sunday typed lands on
  // the Monday and the card says so while that Monday stands; another day chosen drops the
  // note; the save keeps the Monday without a second word.
  void jourChome_data() { Support::moteurs_data(); }
  void jourChome() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    QVERIFY(Parametres::FixerValeur(QStringLiteral("WE"), QStringLiteral("1")));
    Systeme::RepondeurEnregistreur &messages = m_banc->messages;
    FormAction *f = ouvrirCarte(QString());
    QVERIFY(f);
    QVERIFY(!f->NoteJour->isVisible());
    QTest::keyClicks(f->TexteAction, QStringLiteral("RDV Legrand le 5 a 14h"));
    QCOMPARE(f->JourJ->text(), QStringLiteral("06/04/2026"));
    QVERIFY(f->NoteJour->isVisible());
    QCOMPARE(f->NoteJour->text(),
             QStringLiteral("Le dimanche 5 avril 2026 est chômé (samedi et dimanche chômés dans "
                            "vos préférences) : l'action est placée le lundi 6 avril 2026."));
    photo(f, QStringLiteral("formaction-jour-chome"));
    QLabel *jour8 = celluleDuJour(f, 8);
    QVERIFY(jour8);
    QTest::mouseClick(jour8, Qt::LeftButton);
    QCOMPARE(f->JourJ->text(), QStringLiteral("08/04/2026"));
    QVERIFY(!f->NoteJour->isVisible());
    f->TexteAction->clear();
    QTest::keyClicks(f->TexteAction, QStringLiteral("RDV Legrand le 4 a 14h"));
    QCOMPARE(f->JourJ->text(), QStringLiteral("06/04/2026"));
    QVERIFY(f->NoteJour->text().startsWith(QStringLiteral("Le samedi 4 avril 2026 est chômé")));
    cliquer(f->Valider);
    QTest::qWait(0);
    QCOMPARE(messages.textes(), QStringList());
    QCOMPARE(
        Sql::lireDateHeure(Sql::valeur(QStringLiteral("SELECT DateEvenement FROM Evenements"))),
        QDateTime(QDate(2026, 4, 6), QTime(14, 0)));
  }

  // A stored event shown, handed to Marie, saved; then "Information" and the other buttons.
  void enregistre_data() { Support::moteurs_data(); }
  void enregistre() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    regler("MAJOutlook", true);
    const qint64 garage = societe(QStringLiteral("Garage Central"), QStringLiteral("M. Legrand"),
                                  QStringLiteral("legrand@garage.fr"));
    const QDateTime creation(QDate(2026, 3, 10), QTime(9, 0));
    const qint64 n = m_banc->evenement(garage, QDateTime(QDate(2026, 3, 24), QTime(14, 30)),
                                       creation, QStringLiteral("Visite atelier\r\n(OTL4411)"));
    Ecrans::Decharger(QStringLiteral("FormAction"));
    QWidget *w = Ecrans::Devant(QStringLiteral("FormAction"));
    QVERIFY(Ecrans::Appeler(w, "AfficherItem", QVariantList{n, QString()}));
    auto *f = qobject_cast<FormAction *>(w);
    QVERIFY(f);
    QCOMPARE(f->TexteAction->toPlainText(), QStringLiteral("Visite atelier"));
    QCOMPARE(f->JourJ->text(), QStringLiteral("24/03/2026"));
    QCOMPARE(f->Heure->text(), QStringLiteral("14:30"));
    QCOMPARE(f->Societe->text(), QStringLiteral("Garage Central"));
    QCOMPARE(f->Utilisateur->text(), QStringLiteral("Paul"));
    QCOMPARE(f->CreeLe->text(), QStringLiteral("Créé le 10/03/2026 09:00:00"));
    QVERIFY(f->Supprimer->isVisible() && f->BoutonImprimer->isVisible() && f->Realise->isVisible());
    QCOMPARE(f->Calendrier->legende(), QStringLiteral("Mars 2026"));
    QCOMPARE(f->property("JourJ").toString(), QStringLiteral("24/03/2026"));
    QVERIFY(!f->modifie());
    photo(f, QStringLiteral("formaction-evenement"));

    QTest::mouseClick(f->BoutonImprimer, Qt::LeftButton);
    QCOMPARE(m_impressions, QList<qint64>{n});
    // The confirmation mail goes to the company's contact.
    QVERIFY(f->Image2->isVisible());
    QTest::mouseClick(f->Image2, Qt::LeftButton);
    QWidget *mail = Ecrans::SiCharge(QStringLiteral("FormEnvoiMail"));
    QVERIFY(mail);
    QCOMPARE(mail->property("Destinataire").toString(),
             QStringLiteral("M. Legrand<legrand@garage.fr>"));
    QCOMPARE(mail->property("NumSoc").toLongLong(), garage);
    QCOMPARE(principale().NumEvt, QString::number(n));

    QTest::mouseClick(f->Image1[1], Qt::LeftButton);
    QVERIFY(choisir(f->ListeUtilisateurs, QStringLiteral("Marie")));
    QCOMPARE(f->Utilisateur->text(), QStringLiteral("Marie"));
    cliquer(f->Valider);
    QTest::qWait(0);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormAction")));
    QVariantMap r = m_banc->ligne(n);
    QCOMPARE(r.value("Utilisateur").toString(), QStringLiteral("Marie"));
    QCOMPARE(r.value("Detail").toString(), QStringLiteral("Visite atelier"));  // link gone
    QCOMPARE(m_banc->outlook, (QList<QVariantList>{{n, true, false}}));

    // "Information": dated at its entry.
    w = Ecrans::Devant(QStringLiteral("FormAction"));
    f = qobject_cast<FormAction *>(w);
    f->AfficherItem(n);
    // On the option's circle: the rest of its row takes no click.
    QRadioButton *information = f->NatureEvenement[Information];
    QTest::mouseClick(information, Qt::LeftButton, {}, QPoint(8, information->height() / 2));
    QCOMPARE(f->JourJ->text(), QStringLiteral("16/03/2026"));
    QVERIFY(f->NatureEvenement[Information]->isChecked());
    QCOMPARE(f->fond(f->JourJ), CouleurFlash());
    cliquer(f->Valider);
    QTest::qWait(0);
    QCOMPARE(Sql::lireDateHeure(m_banc->ligne(n).value("DateEvenement")), creation);
  }

  // The program's own events show their owner as "Système", in the field and the pick list,
  // and keep their stored name when saved: "Systeme" chosen back from the list, "System"
  // (imports) untouched.
  void auteurSysteme_data() { Support::moteurs_data(); }
  void auteurSysteme() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    Support::semerUtilisateurs({QStringLiteral("Systeme")});
    const QDateTime creation(QDate(2026, 3, 10), QTime(9, 0));
    const QDateTime date(QDate(2026, 3, 24), QTime(14, 30));
    const qint64 lettre = m_banc->evenement(-1, date, creation, QStringLiteral("Courrier"),
                                            QStringLiteral("Systeme"));
    const qint64 import =
        m_banc->evenement(-1, date, creation, QStringLiteral("Import"), QStringLiteral("System"));
    Ecrans::Decharger(QStringLiteral("FormAction"));
    auto *f = qobject_cast<FormAction *>(Ecrans::Devant(QStringLiteral("FormAction")));
    QVERIFY(f);
    f->AfficherItem(lettre);
    QCOMPARE(f->Utilisateur->text(), QStringLiteral("Système"));
    QTest::mouseClick(f->Image1[1], Qt::LeftButton);
    QVERIFY(f->ListeUtilisateurs->findItems(QStringLiteral("Systeme"), Qt::MatchExactly).isEmpty());
    QVERIFY(choisir(f->ListeUtilisateurs, QStringLiteral("Marie")));
    QTest::mouseClick(f->Image1[1], Qt::LeftButton);
    QVERIFY(choisir(f->ListeUtilisateurs, QStringLiteral("Système")));
    QCOMPARE(f->Utilisateur->text(), QStringLiteral("Système"));
    cliquer(f->Valider);
    QTest::qWait(0);
    QCOMPARE(m_banc->ligne(lettre).value("Utilisateur").toString(), QStringLiteral("Systeme"));

    f = qobject_cast<FormAction *>(Ecrans::Devant(QStringLiteral("FormAction")));
    QVERIFY(f);
    f->AfficherItem(import);
    QCOMPARE(f->Utilisateur->text(), QStringLiteral("Système"));
    QTest::keyClicks(f->TexteAction, QStringLiteral(" du jour"));
    cliquer(f->Valider);
    QTest::qWait(0);
    QCOMPARE(m_banc->ligne(import).value("Utilisateur").toString(), QStringLiteral("System"));
    QCOMPARE(m_banc->ligne(import).value("Detail").toString(), QStringLiteral("Import du jour"));
  }

  // Nothing saved keeps the card open with its text; no row closes it.
  void echecs_data() { Support::moteurs_data(); }
  void echecs() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    principale().Droits = QStringLiteral("1;1;0;1");
    FormAction *f = ouvrirCarte(QString());
    QTest::keyClicks(f->TexteAction, QStringLiteral("Appeler Legrand demain"));
    QVERIFY(!f->Valider->isVisible());  // no right to create
    f->Valider_Click();
    QTest::qWait(0);
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormAction")));
    QVERIFY(f->isVisible());
    QCOMPARE(f->TexteAction->toPlainText(), QStringLiteral("Appeler Legrand demain"));
    QCOMPARE(m_banc->nombreLignes(), 0);

    f->AfficherItem(4242);
    QTest::qWait(0);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormAction")));
  }

  // Closed by its frame with a text typed and not saved: "Enregistrer les modifications ?";
  // Annuler keeps the card and its text, Non drops it, Oui saves it. A card shown and left
  // untouched closes without a question.
  void fermetureParLeCadre_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("reponse");
    QTest::addColumn<bool>("resteOuverte");
    QTest::addColumn<int>("lignes");
    Support::lignesMoteurs("annuler", 3, true, 0);
    Support::lignesMoteurs("non", 2, false, 0);
    Support::lignesMoteurs("oui", 1, false, 1);
  }
  void fermetureParLeCadre() {
    QFETCH(int, reponse);
    QFETCH(bool, resteOuverte);
    QFETCH(int, lignes);
    QVERIFY2(ouvrir(), m_banc->erreur());
    const auto fermerParLeCadre = [](QWidget *w) {
      QCloseEvent e;
      // As the window manager's close button sends it (sendEvent would make it the program's).
      QSpontaneKeyEvent::setSpontaneous(&e);
      QApplication::instance()->notify(w, &e);
      QTest::qWait(0);
    };
    FormAction *f = ouvrirCarte(QString());
    QTest::keyClicks(f->TexteAction, QStringLiteral("Appeler Legrand demain"));
    Systeme::RepondeurEnregistreur r;
    r.repondre({reponse});
    fermerParLeCadre(f);
    QCOMPARE(r.textes(), QStringList{QStringLiteral("Enregistrer les modifications ?")});
    QCOMPARE(Ecrans::EstCharge(QStringLiteral("FormAction")), resteOuverte);
    if (resteOuverte) {
      QVERIFY(f->isVisible());
      QCOMPARE(f->TexteAction->toPlainText(), QStringLiteral("Appeler Legrand demain"));
    }
    QCOMPARE(m_banc->nombreLignes(), lignes);

    // A stored event shown and left as it is: no question.
    if (lignes == 0) return;
    Ecrans::Decharger(QStringLiteral("FormAction"));
    auto *g = qobject_cast<FormAction *>(Ecrans::Devant(QStringLiteral("FormAction")));
    QVERIFY(g);
    const qint64 n = Sql::valeur(QStringLiteral("SELECT MAX(Num) FROM Evenements")).toLongLong();
    g->AfficherItem(n);
    r.vider();
    fermerParLeCadre(g);
    QCOMPARE(r.nombre(), 0);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormAction")));
  }

  // The action list's bold days are copied while it shows the same month; "Aide" opens the
  // guide's section and closes the card.
  void calendrierEtAide() {
    Support::Environnement env;
    Agenda::EnregistrerEcrans();
    principale().Utilisateur = QStringLiteral("Paul");
    auto *liste = new ListeActionsTemoin;
    liste->MoisCal1 = QStringLiteral("Mars 2026");
    liste->cellules = GrilleMois::DessinCarte(QDate(2026, 3, 1));
    liste->cellules[24].gras = true;  // the 19th of March 2026
    Ecrans::Enregistrer(QStringLiteral("FormListeActions"), [liste] { return liste; });
    Ecrans::Devant(QStringLiteral("FormListeActions"));
    QStringList sections;
    Ecrans::AfficherSectionGuide.Lier([&](const QString &s) { sections << s; });

    FormAction *f = ouvrirCarte(QString());
    QCOMPARE(f->Calendrier->jour(24)->text(), QStringLiteral("19"));
    QVERIFY(f->Calendrier->cellules()[24].gras);
    QCOMPARE(f->Calendrier->cellules()[21].fond, GrilleMois::OrangeCarte());  // today, the 16th
    QTest::mouseClick(f->Calendrier->fleche(1), Qt::LeftButton);
    QCOMPARE(f->Calendrier->legende(), QStringLiteral("Avril 2026"));
    for (const GrilleMois::Cellule &c : f->Calendrier->cellules()) QVERIFY(!c.gras);

    QTest::mouseClick(f->Label4, Qt::LeftButton);
    QCOMPARE(sections, QStringList{QStringLiteral("rSR")});
    QTest::qWait(0);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormAction")));
    Ecrans::AfficherSectionGuide.Delier();
    Ecrans::DechargerTout();
  }

  // The analysis switch: off, the boxes take typing and the text only shows the button.
  void analyseDesactivee() {
    Support::Environnement env;
    Agenda::EnregistrerEcrans();
    principale().Utilisateur = QStringLiteral("Paul");
    principale().vEvtAnalSem = 1;
    FormAction *f = ouvrirCarte(QString());
    QVERIFY(f->Image6->isVisible());
    QVERIFY(!f->Image7->isVisible());
    QCOMPARE(f->Infos->text(), QStringLiteral("Analyse sémantique désactivée"));
    QVERIFY(!f->JourJ->isReadOnly());
    QTest::keyClicks(f->TexteAction, QStringLiteral("Reunion demain"));
    QVERIFY(f->JourJ->text().isEmpty());
    QTest::keyClicks(f->JourJ, QStringLiteral("02/04/2026"));
    QCOMPARE(f->jourJ(), QStringLiteral("02/04/2026"));
    QCOMPARE(f->Calendrier->legende(), QStringLiteral("Avril 2026"));
    QTest::mouseClick(f->Calendrier->fleche(1), Qt::LeftButton);
    QCOMPARE(f->Calendrier->legende(), QStringLiteral("Mai 2026"));
    QCOMPARE(f->jourJ(), QStringLiteral("02/04/2026"));  // the arrows move the calendar only
    // The captions of the deduced boxes: blue while they take typing, grey once deduced.
    const auto couleursLegendes = [f] {
      QMap<QString, QString> c;
      for (QLabel *l : f->findChildren<QLabel *>(QStringLiteral("Label2")))
        if (l->text() == QStringLiteral("Heure") || l->text() == QStringLiteral("Durée") ||
            l->text() == QStringLiteral("Date de fin"))
          c.insert(l->text(), l->styleSheet());
      return c;
    };
    const QString bleu = QStringLiteral("QLabel { color: #3355AA; }");
    const QString gris = QStringLiteral("QLabel { color: #808080; }");
    QCOMPARE(couleursLegendes().keys(), (QStringList{"Date de fin", "Durée", "Heure"}));
    QTest::mouseClick(f->Image6, Qt::LeftButton);
    QVERIFY(f->Image7->isVisible());
    QVERIFY(f->JourJ->isReadOnly());
    QCOMPARE(f->jourJ(), QStringLiteral("17/03/2026"));
    QCOMPARE(couleursLegendes().values(), (QStringList{gris, gris, gris}));
    QTest::mouseClick(f->Image7, Qt::LeftButton);
    QVERIFY(!f->JourJ->isReadOnly());
    QCOMPARE(couleursLegendes().values(), (QStringList{bleu, bleu, bleu}));
    Ecrans::DechargerTout();
  }
  // A stored event shown to a user without the right to change events: its text takes no
  // typing, neither a right-click nor a key brings "Valider", "Marquer comme effectué" is not
  // offered; the save reached anyway (the title bar's question answered "Oui") is refused with
  // the refusal text and the row stays.
  void evenementEnLecture_data() { Support::moteurs_data(); }
  void evenementEnLecture() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    const QDateTime creation(QDate(2026, 3, 10), QTime(9, 0));
    const qint64 n = m_banc->evenement(-1, QDateTime(QDate(2026, 3, 20), QTime(10, 0)), creation,
                                       QStringLiteral("Visite atelier"), QStringLiteral("Marie"));
    principale().Droits = QStringLiteral("1;1;0;1;1;1;1;1;1;1;1;1;1;1;1;0;0;0;0;0;0");
    Ecrans::Decharger(QStringLiteral("FormAction"));
    auto *f = qobject_cast<FormAction *>(Ecrans::Devant(QStringLiteral("FormAction")));
    QVERIFY(f);
    f->AfficherItem(n);
    QVERIFY(f->TexteAction->isReadOnly());
    QVERIFY(!f->Realise->isVisible());
    QTest::mouseClick(f->TexteAction->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    QVERIFY(!f->Valider->isVisible());
    f->TexteAction->setFocus();
    QTest::keyClicks(f->TexteAction, QStringLiteral("fait"));
    QCOMPARE(f->TexteAction->toPlainText(), QStringLiteral("Visite atelier"));
    photo(f, QStringLiteral("formaction-lecture"));

    const QVariantMap avant = m_banc->ligne(n);
    Systeme::RepondeurEnregistreur messages;
    // Keys in the text are no edit: the title bar's close asks nothing.
    QVERIFY(!f->EditionEnCours());
    // Nothing else on the card edits it either: no owner, company or duration typed or
    // picked, no picker, nature, day or analysis switch offered.
    QTest::mouseClick(f->Utilisateur, Qt::LeftButton);
    QTest::mouseClick(f->Duree, Qt::LeftButton);
    for (QLineEdit *c : {f->Utilisateur, f->Societe, f->JourJ, f->Heure, f->Duree, f->DateFin})
      QVERIFY2(c->isReadOnly(), qPrintable(c->objectName()));
    for (QWidget *w : std::initializer_list<QWidget *>{f->Image1[0], f->Image1[1], f->Image1[2],
                                                       f->Image5, f->Image6, f->Image7,
                                                       f->Calendrier, f->NatureEvenement[0]})
      QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    for (QListWidget *l : {f->ListeSoc, f->ListeUtilisateurs, f->ListeActions, f->ListeDuree})
      QVERIFY2(!l->isVisible(), qPrintable(l->objectName()));
    QVERIFY(!f->EditionEnCours());
    // The title bar's close asks nothing and the row stays.
    QVERIFY(Editions::Conclure(f));
    QCOMPARE(messages.nombre(), 0);
    QCOMPARE(m_banc->ligne(n), avant);
    principale().Droits.clear();
  }
  // With the right the same card takes its edits (the read-only state is the rights' alone).
  void evenementModifiable_data() { Support::moteurs_data(); }
  void evenementModifiable() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    const QDateTime creation(QDate(2026, 3, 10), QTime(9, 0));
    const qint64 n = m_banc->evenement(-1, QDateTime(QDate(2026, 3, 20), QTime(10, 0)), creation,
                                       QStringLiteral("Visite atelier"), QStringLiteral("Marie"));
    principale().Droits.clear();
    Ecrans::Decharger(QStringLiteral("FormAction"));
    auto *f = qobject_cast<FormAction *>(Ecrans::Devant(QStringLiteral("FormAction")));
    QVERIFY(f);
    f->AfficherItem(n);
    QVERIFY(!f->TexteAction->isReadOnly());
    for (QLineEdit *c : {f->Utilisateur, f->Societe})
      QVERIFY2(!c->isReadOnly(), qPrintable(c->objectName()));
    for (QWidget *w : std::initializer_list<QWidget *>{f->Image1[0], f->Image5, f->Calendrier,
                                                       f->NatureEvenement[0]})
      QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    QTest::mouseClick(f->Utilisateur, Qt::LeftButton);
    QVERIFY(f->EditionEnCours());
    f->AbandonnerEdition();
  }
};

QTEST_MAIN(TstFormAction)
#include "tst_formaction.moc"
