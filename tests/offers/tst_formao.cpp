// The job-offer card driven as a user on a seeded base of both engines: an advertisement
// pasted from the clipboard and read after ten ticks, saved, closed and reopened; a company
// picked in the picker and saved with the offer; a pick list; an offer the user may not see;
// documents added through the documents page in blob mode.
// With TAMSROW_TEST_SHOTS set, each step saves a picture of the window there.
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtTest>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/pagepj.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "offers/formao.h"
#include "offers/formselectsoc.h"
#include "offers/listesao.h"
#include "offers/selectionsociete.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "ui/controles.h"
#include "ui/selectionfocus.h"

namespace {

void photo(QWidget *w, const QString &nom) {
  Support::photo(w, nom + Support::suffixe());
}

void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}
void cliquer(QWidget *w) {
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

QStringList lignesJournal() {
  QFile f(principale().Chemin + QStringLiteral("/PJ/LogSecu.txt"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

const QString kAnnonce = QStringLiteral(
    "Chef de projet informatique (H/F) - Lyon\n"
    "Référence : PX-2231\n"
    "Notre client, acteur de la banque, recrute en CDI un chef de projet.\n"
    "Profil : BAC+5, anglais courant.\n"
    "Salaire :\n"
    "55 KEUR\n"
    "Candidatures : recrutement@banque-alpine.fr\n");

}  // namespace

class TstFormAO : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  qint64 m_soc = 0, m_contact = 0;

  bool ouvrir() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    if (!m_base->ouverte()) return false;
    principale().Utilisateur = QStringLiteral("Jeanne Durand");
    m_soc = Sql::inserer(
        QStringLiteral("Societes"),
        {{QStringLiteral("RaisonSociale"), QStringLiteral("Société Générale d'Études")},
         {QStringLiteral("Ville"), QStringLiteral("Lyon")}});
    m_contact = Sql::inserer(QStringLiteral("Contacts"),
                             {{QStringLiteral("NumSoc"), m_soc},
                              {QStringLiteral("Nom"), QStringLiteral("Martin")},
                              {QStringLiteral("Prenom"), QStringLiteral("Paul")},
                              {QStringLiteral("Fonction"), QStringLiteral("DRH")},
                              {QStringLiteral("Email"), QStringLiteral("p.martin@sge.fr")}});
    const qint64 autre =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("PARTICULIER Socrate")}});
    Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), autre},
                                              {QStringLiteral("Nom"), QStringLiteral("Socrate")}});
    for (const char *u : {"Jeanne Durand", "Paul Leroy", "Systeme"})
      Sql::inserer(QStringLiteral("Utilisateurs"),
                   {{QStringLiteral("Utilisateur"), QString::fromUtf8(u)}});
    return m_soc > 0 && m_contact > 0;
  }

  FormAO *carte() {
    auto *f = qobject_cast<FormAO *>(Ecrans::Obtenir(QStringLiteral("FormAO")));
    if (f) {
      f->choisirFichiers = [](bool) { return QStringList(); };
      f->Timer1->stop();  // the test counts the ticks itself
      f->show();
    }
    return f;
  }

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    Offres::EnregistrerEcrans();
  }
  void cleanup() {
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
  }

  // An ad that gives no duration, study level or rate: the analysis leaves those fields empty,
  // the save stores them empty (NULL, no 0 that the card would show and the offer list offer as
  // a study level), and the reopened card shows them empty.
  void champsNonDonnesVides_data() { Support::moteurs_data(); }
  void champsNonDonnesVides() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Systeme::RepondeurEnregistreur messages(1);
    FormAO *f = carte();
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    f->TexteOriginal->setPlainText(
        QStringLiteral("Commercial sédentaire H/F\nCDI à Lyon\nContact : rh@negoce-lyon.fr"));
    for (int i = 0; i < 10; ++i) f->Timer1_Timer();
    QVERIFY(!f->Fonction->text().isEmpty());  // analysed
    for (const char *c : {"Duree", "NiveauEtude", "Tarif"})
      QVERIFY2(f->champ(QString::fromLatin1(c))->text().isEmpty(), c);
    cliquer(f->BoutonZel1);
    QCOMPARE(messages.dernier(), QStringLiteral("Création effectuée"));
    const QString num = f->champ(QStringLiteral("Num"))->text();
    const QVariantMap ao = Sql::ligne(QStringLiteral("SELECT * FROM AO WHERE Num = ?"), {num});
    for (const char *c : {"Duree", "NiveauEtude", "Tarif"})
      QVERIFY2(ao.value(QString::fromLatin1(c)).isNull(), c);
    QVERIFY(!ListesAO::ValeursBase(QStringLiteral("NiveauEtude"), QString())
                 .valeurs.contains(QStringLiteral("0")));
    cliquer(f->BoutonZel2);
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormAO")));
    f = carte();
    f->AfficherAO(num.toInt());
    for (const char *c : {"Duree", "NiveauEtude", "Tarif"})
      QVERIFY2(f->champ(QString::fromLatin1(c))->text().isEmpty(), c);
  }

  void collerEnregistrerRouvrir_data() { Support::moteurs_data(); }
  void collerEnregistrerRouvrir() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Systeme::RepondeurEnregistreur messages(1);
    FormAO *f = carte();
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QVERIFY(f->width() <= 1366 && f->frameGeometry().height() <= 768);
    f->AfficherInvitationColler();
    QVERIFY(f->Frame2->isVisible());
    // The hint is drawn whole inside its frame.
    for (QLabel *l : f->Frame2->findChildren<QLabel *>()) {
      QVERIFY2(f->Frame2->rect().contains(l->geometry()), qPrintable(l->text()));
      QVERIFY2(l->wordWrap() ? l->heightForWidth(l->width()) <= l->height()
                             : l->fontMetrics().horizontalAdvance(l->text()) <= l->width(),
               qPrintable(l->text()));
    }
    QCOMPARE(f->champ(QStringLiteral("DateCreation"))->text(), QStringLiteral("16/03/2026"));
    photo(f, QStringLiteral("formao-nouveau"));

    // Paste: the clipboard's text into the full text, read once it has rested ten ticks.
    QApplication::clipboard()->setText(kAnnonce);
    cliquer(f->Label3);
    QVERIFY(!f->Frame2->isVisible());
    QCOMPARE(f->TexteOriginal->toPlainText(), kAnnonce);
    for (int i = 0; i < 9; ++i) f->Timer1_Timer();
    QCOMPARE(f->champ(QStringLiteral("Tarif"))->text(), QString());
    f->Timer1_Timer();
    QCOMPARE(f->champ(QStringLiteral("Tarif"))->text(), QStringLiteral("55 KEUR"));
    QCOMPARE(f->champ(QStringLiteral("TypeContrat"))->text(), QStringLiteral("CDI"));
    QCOMPARE(f->champ(QStringLiteral("NiveauEtude"))->text(), QStringLiteral("5"));
    QCOMPARE(f->champ(QStringLiteral("Langues"))->text(), QStringLiteral("Anglais"));
    QCOMPARE(f->champ(QStringLiteral("EtatAO"))->text(), QStringLiteral("Ouvert"));
    QCOMPARE(f->libelle(QStringLiteral("Email"))->text(),
             QStringLiteral("recrutement@banque-alpine.fr"));
    QCOMPARE(f->libelle(QStringLiteral("RaisonSociale"))->text(), QStringLiteral("BANQUE ALPINE"));
    QVERIFY2(!f->Fonction->text().isEmpty() && !f->Fonction->text().contains(QLatin1String("H/F")),
             qPrintable(f->Fonction->text()));
    // Further ticks without a change analyse nothing more.
    f->champ(QStringLiteral("Tarif"))->setText(QStringLiteral("60 KEUR"));
    for (int i = 0; i < 20; ++i) f->Timer1_Timer();
    QCOMPARE(f->champ(QStringLiteral("Tarif"))->text(), QStringLiteral("60 KEUR"));
    photo(f, QStringLiteral("formao-analyse"));

    // Save: "selon profil" is no number the offer can hold: refused, named, nothing written,
    // the rate field takes the focus and keeps its text.
    f->champ(QStringLiteral("Tarif"))->setText(QStringLiteral("selon profil"));
    f->activateWindow();
    cliquer(f->BoutonZel1);
    QCOMPARE(
        messages.dernier(),
        QStringLiteral("La zone « Tarif ou salaire » doit contenir un nombre : « selon profil »"));
    QVERIFY(!messages.textes().contains(QStringLiteral("Création effectuée")));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM AO")).toInt(), 0);
    QCOMPARE(f->champ(QStringLiteral("Num"))->text(), QString());
    QCOMPARE(lignesJournal(), QStringList());  // nothing written, nothing journaled
    QCOMPARE(f->champ(QStringLiteral("Tarif"))->text(), QStringLiteral("selon profil"));
    QTRY_COMPARE(QApplication::focusWidget(), f->champ(QStringLiteral("Tarif")));
    photo(f, QStringLiteral("formao-refus"));

    // Created once the rate is a number (the program's one reader takes "60 KEUR" as the
    // analysis writes it), with its number, reference and the company found in the e-mail.
    f->champ(QStringLiteral("Tarif"))->setText(QStringLiteral("60 KEUR"));
    cliquer(f->BoutonZel1);
    QCOMPARE(messages.dernier(), QStringLiteral("Création effectuée"));
    const QString num = f->champ(QStringLiteral("Num"))->text();
    QVERIFY(num.toLongLong() > 0);
    const QVariantMap ao = Sql::ligne(QStringLiteral("SELECT * FROM AO WHERE Num = ?"), {num});
    QCOMPARE(ao.value(QStringLiteral("ReferenceAO")).toString(),
             f->champ(QStringLiteral("ReferenceAO"))->text());
    QVERIFY(!ao.value(QStringLiteral("ReferenceAO")).toString().isEmpty());
    QCOMPARE(ao.value(QStringLiteral("Tarif")).toDouble(), 60000.0);
    QCOMPARE(ao.value(QStringLiteral("TexteOriginal")).toString(), kAnnonce);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?"),
                         {ao.value(QStringLiteral("NumSoc"))})
                 .toString(),
             QStringLiteral("BANQUE ALPINE"));
    QCOMPARE(principale().NumAO, num);
    QVERIFY(principale().LibelleMissionX.startsWith(QStringLiteral("Affecter à ")));
    QVERIFY(f->Supprimer->isVisible());
    QVERIFY(lignesJournal().last().contains(QStringLiteral(" : Modification AO reférence : ")));
    photo(f, QStringLiteral("formao-enregistre"));

    // Closed unchanged: no question; the card is unloaded.
    messages.vider();
    cliquer(f->BoutonZel2);
    QCOMPARE(messages.nombre(), 0);
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormAO")));

    // Reopened: the stored offer, one consultation line however often it is asked.
    f = carte();
    f->AfficherAO(num.toInt());
    f->AfficherAO(num.toInt());
    QCOMPARE(f->champ(QStringLiteral("Num"))->text(), num);
    QCOMPARE(f->champ(QStringLiteral("TypeContrat"))->text(), QStringLiteral("CDI"));
    QCOMPARE(f->libelle(QStringLiteral("RaisonSociale"))->text(), QStringLiteral("BANQUE ALPINE"));
    QCOMPARE(f->TexteOriginal->toPlainText(), kAnnonce);
    QVERIFY(!f->DetecterModifications());
    const QStringList journal = lignesJournal();
    QCOMPARE(journal.filter(QStringLiteral(" : Consultation AO reférence : ")).size(), 1);
    for (int i = 0; i < 12; ++i) f->Timer1_Timer();  // a loaded text is never analysed
    QVERIFY(!f->DetecterModifications());

    // The company picker: three letters list the contacts of the company (not the
    // candidates' own rows); a row chosen and validated goes into the card.
    cliquer(f->Image4);
    auto *s = qobject_cast<FormSelectSoc *>(Ecrans::SiCharge(QStringLiteral("FormSelectSoc")));
    QVERIFY(s);
    s->Timer1->stop();
    // Without right 0 a typed name (which would create a company) cannot be validated; a
    // listed company can.
    QStringList sans0(21, QStringLiteral("1"));
    sans0[0] = QStringLiteral("0");
    principale().Droits = sans0.join(u';');
    QTest::keyClicks(s->Libelle, QStringLiteral("So"));
    for (int i = 0; i < 11; ++i) s->Timer1_Timer();
    QCOMPARE(s->liste->count(), 0);
    QVERIFY(!s->Valider->isEnabled());
    QTest::keyClicks(s->Libelle, QStringLiteral("c"));
    for (int i = 0; i < 11; ++i) s->Timer1_Timer();
    QCOMPARE(s->liste->count(), 1);
    photo(s, QStringLiteral("formselectsoc"));
    const QRect r = s->liste->visualItemRect(s->liste->item(0));
    QTest::mouseClick(s->liste->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(s->NumSoc->text(), QString::number(m_soc));
    QCOMPARE(s->NumContact->text(), QString::number(m_contact));
    QVERIFY(s->Valider->isEnabled());
    principale().Droits.clear();
    cliquer(s->Valider);
    QCOMPARE(f->champ(QStringLiteral("NumSoc"))->text(), QString::number(m_soc));
    QCOMPARE(f->libelle(QStringLiteral("RaisonSociale"))->text(),
             QStringLiteral("Société Générale d'Études"));
    QVERIFY(
        f->libelle(QStringLiteral("NomContact"))->text().startsWith(QStringLiteral("Martin Paul")));
    QCOMPARE(f->libelle(QStringLiteral("Email"))->text(), QString());
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormSelectSoc")));
    messages.vider();
    cliquer(f->BoutonZel1);
    QCOMPARE(messages.dernier(), QStringLiteral("Mise à jour effectuée"));
    const QVariantMap apres =
        Sql::ligne(QStringLiteral("SELECT NumSoc, NumContact FROM AO WHERE Num = ?"), {num});
    QCOMPARE(apres.value(QStringLiteral("NumSoc")).toLongLong(), m_soc);
    QCOMPARE(apres.value(QStringLiteral("NumContact")).toLongLong(), m_contact);
    photo(f, QStringLiteral("formao-societe"));
  }

  // The pick list serves the field beside which its image stands.
  // The age marker travels above the strip, under its captions: at no age does it cover
  // "Consultation" or "Réalisation", and the captions are shown whole.
  void marqueurDAge_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("age");
    QTest::newRow("neuve") << Support::Moteur::SQLite << 0;
    QTest::newRow("sous Consultation") << Support::Moteur::SQLite << 20;
    QTest::newRow("au milieu") << Support::Moteur::SQLite << 150;
  }
  void marqueurDAge() {
    QFETCH(int, age);
    QVERIFY2(ouvrir(), m_base->erreur());
    FormAO *f = carte();
    QVERIFY(f);
    f->champ(QStringLiteral("DateCreation"))
        ->setText(Horloge::localeFr().toString(Horloge::aujourdhui().addDays(-age),
                                               QStringLiteral("dd/MM/yyyy")));
    const QRect marqueur = f->Image3->geometry();
    QCOMPARE(marqueur.x(), Systeme::TwipsEnPixels(4740 + 20 * age));
    const auto *barre = f->findChild<QWidget *>(QStringLiteral("BarreAge"));
    QVERIFY(barre);
    QVERIFY(marqueur.bottom() < barre->y());
    for (const char *nom : {"LegendeConsultation", "LegendeRealisation"}) {
      const auto *l = f->findChild<QLabel *>(QString::fromLatin1(nom));
      QVERIFY2(l, nom);
      QVERIFY2(!l->geometry().intersects(marqueur), nom);
      QVERIFY(l->fontMetrics().height() <= l->height());
      QVERIFY(l->fontMetrics().horizontalAdvance(l->text()) <= l->width());
    }
    QVERIFY(f->Image3->fontMetrics().tightBoundingRect(f->Image3->text()).height() <=
            marqueur.height());
  }

  void listes_data() { Support::moteurs_data(); }
  void listes() {
    QVERIFY2(ouvrir(), m_base->erreur());
    FormAO *f = carte();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QFocusEvent entree(QEvent::FocusIn);
    QApplication::sendEvent(f->champ(QStringLiteral("EtatAO")), &entree);
    cliquer(f->ImageListe);
    QCOMPARE(f->ChampListe(), QStringLiteral("EtatAO"));
    QCOMPARE(f->ListeValeurs->count(), 7);
    QVERIFY(f->ListeValeurs->isVisible());
    photo(f, QStringLiteral("formao-liste"));
    const QRect r = f->ListeValeurs->visualItemRect(f->ListeValeurs->item(5));
    QTest::mouseClick(f->ListeValeurs->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(f->champ(QStringLiteral("EtatAO"))->text(), QStringLiteral("Clos gagné"));
    QVERIFY(!f->ListeValeurs->isVisible());

    // Users but "Systeme", then "Tous"; focus on the sector field keeps an open list.
    QApplication::sendEvent(f->champ(QStringLiteral("Utilisateur")), &entree);
    cliquer(f->ImageListe);
    QStringList vus;
    for (int i = 0; i < f->ListeValeurs->count(); ++i) vus << f->ListeValeurs->item(i)->text();
    QCOMPARE(vus, (QStringList{QStringLiteral("Jeanne Durand"), QStringLiteral("Paul Leroy"),
                               QStringLiteral("Tous")}));
    QApplication::sendEvent(f->champ(QStringLiteral("DomaineAO")), &entree);
    QVERIFY(f->ListeValeurs->isVisible());
    cliquer(f->ImageListe);  // closes
    QVERIFY(!f->ListeValeurs->isVisible());
    cliquer(f->ImageListe);  // opens beside the sector field
    QCOMPARE(f->ChampListe(), QStringLiteral("DomaineAO"));
    QCOMPARE(f->ListeValeurs->count(), 24);
    QCOMPARE(f->ListeValeurs->item(5)->text(), QStringLiteral("BÂTIMENT ET TRAVAUX PUBLICS"));
    QCOMPARE(f->ListeValeurs->height(), Systeme::TwipsEnPixels(3000));

    // A typed diploma sets an empty level.
    QTest::keyClicks(f->champ(QStringLiteral("Diplome")), QStringLiteral("Diplome d'ingenieur"));
    QCOMPARE(f->champ(QStringLiteral("NiveauEtude"))->text(), QStringLiteral("5"));
  }

  // Closing a changed offer asks; a new offer read from the web closes without a question;
  // the web origin shows its address; the delete asks, then takes the offer and its links.
  void fermetureEtSuppression_data() { Support::moteurs_data(); }
  void fermetureEtSuppression() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Systeme::RepondeurEnregistreur messages(2);
    FormAO *f = carte();
    QVERIFY(!f->Supprimer->isVisible());  // shown once an offer is loaded
    f->Supprimer_Click();
    QCOMPARE(messages.dernier(), QStringLiteral("Ce poste n'est pas encore créé"));
    f->Fonction->setText(QStringLiteral("Magasinier"));
    f->Remarques->setPlainText(QStringLiteral("Annonce vue sur https://emplois.example/o/12"));
    QVERIFY(f->LienAdrUrl->text() == QStringLiteral("https://emplois.example/o/12"));
    QCOMPARE(f->LibelleRemarques->text(), QStringLiteral("Origine de l'annonce"));
    photo(f, QStringLiteral("formao-web"));
    messages.vider();
    cliquer(f->BoutonZel2);
    QCOMPARE(messages.nombre(), 0);
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormAO")));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM AO")).toInt(), 0);

    const qint64 n = Sql::inserer(QStringLiteral("AO"),
                                  {{QStringLiteral("Fonction"), QStringLiteral("Comptable")},
                                   {QStringLiteral("NumSoc"), m_soc},
                                   {QStringLiteral("DateCreation"), QDate(2026, 3, 1)}});
    Sql::inserer(QStringLiteral("CVAO"),
                 {{QStringLiteral("NumCV"), 3},
                  {QStringLiteral("NumAO"), n},
                  {QStringLiteral("Categorie"), QStringLiteral("Retenus")}});
    f = carte();
    f->AfficherAO(int(n));
    f->champ(QStringLiteral("Lieu"))->setText(QStringLiteral("Lyon"));
    f->close();  // the close box: the question, answered "Non", changes nothing
    QCOMPARE(
        messages.dernier(),
        QStringLiteral("Des modifications ont été apportées. Souhaitez-vous les enregistrer ?"));
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormAO")));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Lieu FROM AO WHERE Num = ?"), {n}).toString(),
             QString());

    f = carte();
    f->AfficherAO(int(n));
    messages.repondre({2});
    cliquer(f->Supprimer);
    QCOMPARE(messages.dernier(), QStringLiteral("Confirmez-vous la suppression de ce poste ?"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM AO")).toInt(), 1);
    messages.repondre({1});
    cliquer(f->Supprimer);
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormAO")));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM AO")).toInt(), 0);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CVAO")).toInt(), 0);
  }

  // Each pre-filled date of the card is typed over as a user does (a click, then the keys):
  // the keys are kept while typing and the new date is saved; "Début de consultation"
  // emptied comes back to today's date once left, and a text that is no date is refused by
  // the save with its field named.
  void datesTapees_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("champ");
    Support::lignesMoteurs("début de consultation", QStringLiteral("DateCreation"));
    Support::lignesMoteurs("fin de consultation", QStringLiteral("DateLimite"));
    Support::lignesMoteurs("début de mission", QStringLiteral("DateDebut"));
  }
  void datesTapees() {
    QFETCH(QString, champ);
    QVERIFY2(ouvrir(), m_base->erreur());
    SelectionAuFocus::Installer();
    const qint64 n = Sql::inserer(QStringLiteral("AO"),
                                  {{QStringLiteral("Fonction"), QStringLiteral("Comptable")},
                                   {QStringLiteral("NumSoc"), m_soc},
                                   {QStringLiteral("DateCreation"), QDate(2026, 3, 2)},
                                   {QStringLiteral("DateLimite"), QDate(2026, 4, 16)},
                                   {QStringLiteral("DateDebut"), QDate(2026, 5, 4)}});
    Systeme::RepondeurEnregistreur messages(1);
    FormAO *f = carte();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    f->AfficherAO(int(n));
    QLineEdit *e = f->champ(champ);
    QVERIFY(!e->text().isEmpty());
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 3, e->height() / 2));
    QTRY_COMPARE(e->selectedText(), e->text());
    QTest::keyClicks(e, QStringLiteral("05/01/2027"));
    QCOMPARE(e->text(), QStringLiteral("05/01/2027"));
    cliquer(f->BoutonZel1);
    QCOMPARE(messages.dernier(), QStringLiteral("Mise à jour effectuée"));
    QCOMPARE(Sql::lireDate(
                 Sql::valeur(QStringLiteral("SELECT %1 FROM AO WHERE Num = ?").arg(champ), {n})),
             QDate(2027, 1, 5));
    if (champ != QLatin1String("DateCreation")) return;

    // Emptied and left: today's date again. Mistyped: the save says so and writes nothing.
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QCOMPARE(e->text(), QString());
    f->champ(QStringLiteral("Lieu"))->setFocus();
    QTRY_COMPARE(e->text(), QStringLiteral("16/03/2026"));
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("prochainement"));
    QCOMPARE(e->text(), QStringLiteral("prochainement"));
    messages.vider();
    cliquer(f->BoutonZel1);
    QCOMPARE(messages.textes(),
             QStringList{QStringLiteral("La zone « Début de consultation » doit contenir une date "
                                        "(jj/mm/aaaa) : « prochainement »")});
    QCOMPARE(Sql::lireDate(
                 Sql::valeur(QStringLiteral("SELECT DateCreation FROM AO WHERE Num = ?"), {n})),
             QDate(2027, 1, 5));
  }

  // The offer's rate and duration keep their decimals: shown with the French comma, typed
  // back with the comma of the main keys or the point of the numeric keypad, stored and
  // shown again whole, under any locale.
  void valeursDecimales_data() { Support::moteurs_data(); }
  void valeursDecimales() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 n = Sql::inserer(QStringLiteral("AO"),
                                  {{QStringLiteral("Fonction"), QStringLiteral("Comptable")},
                                   {QStringLiteral("NumSoc"), m_soc},
                                   {QStringLiteral("DateCreation"), QDate(2026, 3, 2)},
                                   {QStringLiteral("Tarif"), 450.5},
                                   {QStringLiteral("Duree"), 2.5}});
    Systeme::RepondeurEnregistreur messages(1);
    FormAO *f = carte();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    f->AfficherAO(int(n));
    QLineEdit *tarif = f->champ(QStringLiteral("Tarif"));
    QLineEdit *duree = f->champ(QStringLiteral("Duree"));
    QCOMPARE(tarif->text(), QStringLiteral("450,5"));
    QCOMPARE(duree->text(), QStringLiteral("2,5"));
    tarif->clear();
    QTest::keyClicks(tarif, QStringLiteral("512,75"));
    duree->clear();
    QTest::keyClick(duree, Qt::Key_1);
    QTest::keyClick(duree, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(duree, Qt::Key_5);
    QCOMPARE(duree->text(), QStringLiteral("1.5"));
    cliquer(f->BoutonZel1);
    QCOMPARE(messages.dernier(), QStringLiteral("Mise à jour effectuée"));
    const QVariantMap ao = Sql::ligne(QStringLiteral("SELECT * FROM AO WHERE Num = ?"), {n});
    QCOMPARE(ao.value(QStringLiteral("Tarif")).toDouble(), 512.75);
    QCOMPARE(ao.value(QStringLiteral("Duree")).toDouble(), 1.5);
    // Opened again: the stored values shown with their decimals.
    Ecrans::DechargerTout();
    f = carte();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    f->AfficherAO(int(n));
    QCOMPARE(f->champ(QStringLiteral("Tarif"))->text(), QStringLiteral("512,75"));
    QCOMPARE(f->champ(QStringLiteral("Duree"))->text(), QStringLiteral("1,5"));
  }

  // A new offer typed by hand (no company, no pasted text) whose row the base refuses: the
  // card keeps what the user typed (the title with its "H/F", the empty duration and study
  // level, the empty text) and nothing is left written; once the base takes it, the save runs
  // the analysis of a blank text as before.
  void refusGardeLaSaisie_data() { Support::moteurs_data(); }
  void refusGardeLaSaisie() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 societes =
        Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).toLongLong();
    {
      QSqlQuery q(m_base->connexion());
      const QString sql =
          m_base->estMariaDB()
              ? QStringLiteral(
                    "CREATE TRIGGER refus_AO BEFORE INSERT ON AO FOR EACH ROW SIGNAL "
                    "SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'")
              : QStringLiteral(
                    "CREATE TRIGGER refus_AO BEFORE INSERT ON AO BEGIN SELECT "
                    "RAISE(ABORT, 'refus'); END");
      QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }
    Systeme::RepondeurEnregistreur messages(1);
    FormAO *f = carte();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    f->activateWindow();
    f->Fonction->setFocus();
    QTest::keyClicks(f->Fonction, QStringLiteral("Comptable H/F"));
    f->champ(QStringLiteral("Lieu"))->setText(QStringLiteral("Rennes"));
    cliquer(f->BoutonZel1);
    QVERIFY2(
        messages.dernier().startsWith(QStringLiteral("Le poste n'a pas pu être enregistré : ")),
        qPrintable(messages.dernier()));
    QVERIFY(!messages.textes().contains(QStringLiteral("Création effectuée")));
    QCOMPARE(f->Fonction->text(), QStringLiteral("Comptable H/F"));
    QCOMPARE(f->champ(QStringLiteral("Duree"))->text(), QString());
    QCOMPARE(f->champ(QStringLiteral("NiveauEtude"))->text(), QString());
    QCOMPARE(f->champ(QStringLiteral("Tarif"))->text(), QString());
    QCOMPARE(f->champ(QStringLiteral("Lieu"))->text(), QStringLiteral("Rennes"));
    QCOMPARE(f->champ(QStringLiteral("Num"))->text(), QString());
    QCOMPARE(f->champ(QStringLiteral("NumSoc"))->text(), QString());
    QCOMPARE(f->TexteOriginal->toPlainText(), QString());
    QCOMPARE(f->texteLibelle(QStringLiteral("RaisonSociale")), QString());
    QVERIFY(f->DetecterModifications());  // still to save
    // The company "INDETERMINE" went back with the refused offer.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).toLongLong(), societes);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM AO")).toInt(), 0);
    photo(f, QStringLiteral("formao-ecriture-refusee"));

    // The base takes it: created, with the defaults of a blank text's analysis; the title typed
    // keeps its "H/F" (the analysis cleans only the title it takes from a text).
    {
      QSqlQuery q(m_base->connexion());
      QVERIFY2(q.exec(QStringLiteral("DROP TRIGGER refus_AO")), qPrintable(q.lastError().text()));
    }
    messages.vider();
    cliquer(f->BoutonZel1);
    QCOMPARE(messages.dernier(), QStringLiteral("Création effectuée"));
    const QVariantMap ao = Sql::ligne(QStringLiteral("SELECT * FROM AO"));
    QCOMPARE(ao.value(QStringLiteral("Fonction")).toString(), QStringLiteral("Comptable H/F"));
    QCOMPARE(ao.value(QStringLiteral("Lieu")).toString(), QStringLiteral("Rennes"));
    QCOMPARE(f->texteLibelle(QStringLiteral("RaisonSociale")), QStringLiteral("INDETERMINE"));
  }

  // The rate typed as users write amounts: read by the program's one reader of typed numbers,
  // stored whole.
  void tarifTape_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<double>("stocke");
    Support::lignesMoteurs("euros", QStringLiteral("450 €"), 450.0);
    Support::lignesMoteurs("milliers et centimes", QStringLiteral("1 200,50 €"), 1200.5);
    Support::lignesMoteurs("milliers à l'anglaise", QStringLiteral("1,234.5"), 1234.5);
    Support::lignesMoteurs("k€", QStringLiteral("45 K€"), 45000.0);
  }
  void tarifTape() {
    QFETCH(QString, texte);
    QVERIFY2(ouvrir(), m_base->erreur());
    Systeme::RepondeurEnregistreur messages(1);
    FormAO *f = carte();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    f->activateWindow();
    f->Fonction->setFocus();
    QTest::keyClicks(f->Fonction, QStringLiteral("Comptable"));
    f->champ(QStringLiteral("Tarif"))->setFocus();
    // Typed key by key, "€" and the no-break blank as the keyboard gives them.
    for (const QChar c : texte)
      QTest::sendKeyEvent(
          QTest::Click, f->champ(QStringLiteral("Tarif")),
          c.unicode() < 128 ? Qt::Key(QChar(c).toUpper().unicode()) : Qt::Key_unknown, QString(c),
          Qt::NoModifier);
    cliquer(f->BoutonZel1);
    QCOMPARE(messages.dernier(), QStringLiteral("Création effectuée"));
    QTEST(Sql::valeur(QStringLiteral("SELECT Tarif FROM AO")).toDouble(), "stocke");
  }

  // The card closed while the save's message about a cut title waits for its answer: the
  // save has written, so no question about unsaved changes is asked behind the message (a
  // "Non" there would contradict the "Création effectuée" that follows); the card closes once
  // the save is done.
  void fermeturePendantEnregistrement_data() { Support::moteurs_data(); }
  void fermeturePendantEnregistrement() {
    QVERIFY2(ouvrir(), m_base->erreur());
    FormAO *f = carte();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QStringList textes;
    const QPointer<FormAO> garde(f);
    Systeme::DefinirRepondeur([&](const QString &texte, bool) {
      textes << texte;
      // The user closes the card while this message waits; any question is answered "Non".
      if (texte.contains(QStringLiteral("tronquée")) && garde) garde->close();
      return texte.startsWith(QStringLiteral("Des modifications")) ? 2 : 1;
    });
    f->Fonction->setText(
        QStringLiteral("Responsable administratif et financier filiale lyonnaise"));
    f->champ(QStringLiteral("Lieu"))->setText(QStringLiteral("Lyon"));
    cliquer(f->BoutonZel1);
    QVERIFY2(textes.size() == 2, qPrintable(textes.join(u'|')));
    QCOMPARE(textes.first(),
             QStringLiteral("La zone « Intitulé du poste » a été tronquée à 50 caractères"));
    QCOMPARE(textes.last(), QStringLiteral("Création effectuée"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM AO")).toInt(), 1);
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormAO")));
    Systeme::DefinirRepondeur({});
  }

  // A title (50) and a place (30) longer than their columns are not cut in silence: the save
  // says so and the base holds their first characters. The notice comes once the card holds
  // what was saved: while it waits, closing the card has nothing left to ask. Then the card
  // shows what the base holds, on a new offer and on a stored one, and the next save starts
  // from it: nothing more to cut, nothing to write back.
  void titreTropLong_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("existante");
    Support::lignesMoteurs("nouvelle", false);
    Support::lignesMoteurs("enregistrée", true);
  }
  void titreTropLong() {
    QFETCH(bool, existante);
    QVERIFY2(ouvrir(), m_base->erreur());
    FormAO *f = carte();
    QStringList textes;
    bool aEnregistrerPendantAvis = true;
    Systeme::DefinirRepondeur([&](const QString &texte, bool) {
      textes << texte;
      if (texte.contains(QStringLiteral("tronquée"))) aEnregistrerPendantAvis = f->EditionEnCours();
      return 1;
    });
    const auto sansRepondeur = qScopeGuard([] { Systeme::DefinirRepondeur({}); });
    f->resize(std::min(f->width(), 1024), std::min(f->height(), 768 - 40));
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QLineEdit *lieu = f->champ(QStringLiteral("Lieu"));
    if (existante) {
      f->Fonction->setText(QStringLiteral("Comptable"));
      lieu->setText(QStringLiteral("Lyon"));
      cliquer(f->BoutonZel1);
      QCOMPARE(textes, QStringList{QStringLiteral("Création effectuée")});
      textes.clear();
    }
    const QString titre =
        QStringLiteral("Responsable administratif et financier filiale lyonnaise");  // 56
    const QString ville = QStringLiteral("Saint-Rémy-lès-Chevreuse-Yvelines-78");    // 36
    QVERIFY(titre.size() > 50 && ville.size() > 30);
    f->Fonction->setText(titre);
    lieu->setText(ville);
    cliquer(f->BoutonZel1);
    // One notice for both cuts.
    const QStringList coupes = textes.filter(QStringLiteral("tronquée"));
    QCOMPARE(coupes.size(), 1);
    QVERIFY2(coupes.first().startsWith(
                 QStringLiteral("La zone « Intitulé du poste » a été tronquée à 50 caractères")),
             qPrintable(coupes.first()));
    QVERIFY2(coupes.first().endsWith(QStringLiteral(" a été tronquée à 30 caractères")),
             qPrintable(coupes.first()));
    QVERIFY(!aEnregistrerPendantAvis);
    QCOMPARE(textes.last(), existante ? QStringLiteral("Mise à jour effectuée")
                                      : QStringLiteral("Création effectuée"));
    const QVariantMap ao = Sql::ligne(QStringLiteral("SELECT Fonction, Lieu FROM AO"));
    const QString stocke = ao.value(QStringLiteral("Fonction")).toString();
    QCOMPARE(stocke.size(), 50);
    QVERIFY2(titre.startsWith(stocke, Qt::CaseInsensitive), qPrintable(stocke));
    QCOMPARE(ao.value(QStringLiteral("Lieu")).toString(), ville.left(30));
    // The card reads as the base: the cut texts, nothing left to save.
    QCOMPARE(f->Fonction->text(), stocke);
    QCOMPARE(lieu->text(), ville.left(30));
    QVERIFY(!f->EditionEnCours());
    photo(f, existante ? QStringLiteral("formao-coupe-existante")
                       : QStringLiteral("formao-coupe-nouvelle"));

    // Another field changed and saved: the cut texts go as they stand, nothing more is cut.
    textes.clear();
    f->champ(QStringLiteral("Duree"))->setText(QStringLiteral("6"));
    cliquer(f->BoutonZel1);
    QCOMPARE(textes, QStringList{QStringLiteral("Mise à jour effectuée")});
    QCOMPARE(Sql::ligne(QStringLiteral("SELECT Fonction, Lieu FROM AO")), ao);
    QCOMPARE(f->Fonction->text(), stocke);
  }

  // The company picker finds a word inside a company's name ("berthon" in "Ateliers
  // Berthon", "études" after the apostrophe of "d'Études") as well as its beginning; a
  // piece inside a word finds nothing. The chosen interlocutor and his function reach the
  // card whole, cut with "…" only where the label is too narrow, the whole in the tooltip.
  void selectionParMot_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QStringList>("societes");
    const QStringList berthon{QStringLiteral("Ateliers Berthon")};
    Support::lignesMoteurs("début du nom", QStringLiteral("ateliers"), berthon);
    Support::lignesMoteurs("mot dans le nom", QStringLiteral("berthon"), berthon);
    Support::lignesMoteurs("mot en capitales", QStringLiteral("BERTH"), berthon);
    Support::lignesMoteurs("après un trait d'union", QStringLiteral("Vilaine"),
                           QStringList{QStringLiteral("Transports Ille-Vilaine")});
    Support::lignesMoteurs("après une apostrophe", QStringLiteral("Études"),
                           QStringList{QStringLiteral("Société Générale d'Études")});
    Support::lignesMoteurs("nom du contact", QStringLiteral("Lefèvre"), berthon);
    Support::lignesMoteurs("milieu d'un mot", QStringLiteral("rthon"), QStringList());
    Support::lignesMoteurs("joker tapé", QStringLiteral("%thon"), QStringList());
  }
  void selectionParMot() {
    QFETCH(QString, tape);
    QFETCH(QStringList, societes);
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 berthon =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("Ateliers Berthon")}});
    const qint64 claire = Sql::inserer(
        QStringLiteral("Contacts"),
        {{QStringLiteral("NumSoc"), berthon},
         {QStringLiteral("Nom"), QStringLiteral("Lefèvre")},
         {QStringLiteral("Prenom"), QStringLiteral("Claire")},
         {QStringLiteral("Fonction"), QStringLiteral("Directeur administratif et financier")}});
    const qint64 transports = Sql::inserer(
        QStringLiteral("Societes"),
        {{QStringLiteral("RaisonSociale"), QStringLiteral("Transports Ille-Vilaine")}});
    Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), transports},
                                              {QStringLiteral("Nom"), QStringLiteral("Morvan")}});
    Systeme::RepondeurEnregistreur messages(1);
    FormAO *f = carte();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    cliquer(f->Image4);
    auto *s = qobject_cast<FormSelectSoc *>(Ecrans::SiCharge(QStringLiteral("FormSelectSoc")));
    QVERIFY(s);
    s->Timer1->stop();
    s->Libelle->setText(tape);  // as typed (keyClicks sends no accented letters)
    for (int i = 0; i < 11; ++i) s->Timer1_Timer();
    QStringList trouvees;
    for (const SelectionSociete::Ligne &l : s->lignes())
      trouvees << l.texte.section(QStringLiteral(" - "), 0, 0);
    trouvees.removeDuplicates();
    QCOMPARE(trouvees, societes);
    if (!societes.contains(QStringLiteral("Ateliers Berthon"))) return;

    // The interlocutor chosen and validated: his whole line on the card.
    QCOMPARE(s->liste->count(), 1);
    const QRect r = s->liste->visualItemRect(s->liste->item(0));
    QTest::mouseClick(s->liste->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(s->NumContact->text(), QString::number(claire));
    QCOMPARE(s->Libelle->text().size(), 50);  // the box shows the row's first 50 characters
    cliquer(s->Valider);
    const QString contact = QStringLiteral("Lefèvre Claire, Directeur administratif et financier");
    QCOMPARE(f->texteLibelle(QStringLiteral("NomContact")), contact);
    QCOMPARE(f->fiche().value(QStringLiteral("NomContact")), contact);
    QCOMPARE(f->texteLibelle(QStringLiteral("RaisonSociale")), QStringLiteral("Ateliers Berthon"));
    QApplication::processEvents();
    for (QSize taille : {QSize(1366, 768), QSize(1024, 768)}) {
      f->resize(std::min(f->width(), taille.width()), std::min(f->height(), taille.height() - 40));
      QApplication::processEvents();
      QLabel *l = f->libelle(QStringLiteral("NomContact"));
      const QString montre = l->text();
      QVERIFY2(l->fontMetrics().horizontalAdvance(montre) <= l->contentsRect().width(),
               qPrintable(montre));
      if (montre != contact) {
        QVERIFY2(montre.endsWith(QChar(0x2026)), qPrintable(montre));
        QVERIFY2(contact.startsWith(montre.chopped(1)), qPrintable(montre));
        QCOMPARE(l->toolTip(), contact);
      }
      QVERIFY2(!montre.endsWith(QStringLiteral("administ")), qPrintable(montre));
      photo(f, QStringLiteral("formao-interlocuteur-%1").arg(taille.width()));
    }
    // Saved: the offer keeps the chosen company and contact.
    f->Fonction->setText(QStringLiteral("Comptable"));
    cliquer(f->BoutonZel1);
    QCOMPARE(messages.dernier(), QStringLiteral("Création effectuée"));
    const QVariantMap ao = Sql::ligne(QStringLiteral("SELECT NumSoc, NumContact FROM AO"));
    QCOMPARE(ao.value(QStringLiteral("NumContact")).toLongLong(), claire);
  }

  void accesRefuse_data() { Support::moteurs_data(); }
  void accesRefuse() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 n = Sql::inserer(QStringLiteral("AO"),
                                  {{QStringLiteral("Fonction"), QStringLiteral("Comptable")},
                                   {QStringLiteral("Utilisateur"), QStringLiteral("Paul Leroy")}});
    principale().Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;0;1");
    Systeme::RepondeurEnregistreur messages(1);
    FormAO *f = carte();
    f->AfficherAO(int(n));
    QCOMPARE(messages.dernier(), QStringLiteral("Vous ne pouvez consulter cet appel d'offre"));
    QVERIFY(!f->isVisible());
    QCOMPARE(f->champ(QStringLiteral("Num"))->text(), QString());
    QVERIFY(lignesJournal().isEmpty());
  }

  // Documents stored in the shared base: a document added through the page's link is stored
  // and the page the link wrote is shown as it is; a page that cannot be written is told once.
  void documentsAjoutes() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::Moteur::MariaDB);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    principale().ODBCcheminPJ = m_base->dossier() + QStringLiteral("/pj(MySQL)");
    QVERIFY(ModFicODBC::EstModeMySQL());
    const qint64 n = Sql::inserer(QStringLiteral("AO"),
                                  {{QStringLiteral("Fonction"), QStringLiteral("Comptable")}});
    const QString source = m_env->nouveauDossier(QStringLiteral("source"));
    QString choisi;
    for (const char *nom : {"fiche de poste.txt", "contrat.txt"}) {
      QFile doc(source + QLatin1Char('/') + QString::fromUtf8(nom));
      QVERIFY(doc.open(QIODevice::WriteOnly) && doc.write(nom) > 0);
    }
    Systeme::RepondeurEnregistreur messages(1);
    FormAO *f = carte();
    f->choisirFichiers = [&choisi](bool) { return QStringList{choisi}; };
    f->AfficherAO(int(n));
    QCOMPARE(messages.nombre(), 0);

    choisi = source + QStringLiteral("/fiche de poste.txt");
    f->WebBrowser1_Marqueur(QStringLiteral("file:///x/ficpjao.html#pjAdd"));
    QCOMPARE(messages.nombre(), 0);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM DocumentsAo WHERE NumAo = ?"), {n})
                 .toInt(),
             1);
    const QString page = ModFicODBC::FichierPagePJ(ModFicODBC::PagePJ::AppelOffre);
    QFile lue(page);
    QVERIFY(lue.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(lue.readAll()).contains(QStringLiteral("fiche de poste.txt")));
    lue.close();

    // The page's place taken by a folder: the page cannot be written.
    QVERIFY(QFile::remove(page));
    QVERIFY(QDir().mkpath(page));
    choisi = source + QStringLiteral("/contrat.txt");
    f->WebBrowser1_Marqueur(QStringLiteral("file:///x/ficpjao.html#pjAdd"));
    QCOMPARE(messages.textes(),
             QStringList{QStringLiteral("Problème de génération de la liste des fichiers")});
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM DocumentsAo WHERE NumAo = ?"), {n})
                 .toInt(),
             2);
    QVERIFY(QDir().rmdir(page));
  }
};

QTEST_MAIN(TstFormAO)
#include "tst_formao.moc"
