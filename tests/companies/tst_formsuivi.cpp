// The company card's follow-up driven on the company screen over a seeded base: the last
// events oldest and newest first, the show-all switch, a month separator, a bold pending task,
// an undated task, a process task opening the processes panel, the three-letter search, right
// clicks and the entries they enable, double clicks, the quick entry, the new-event picture,
// the entry hint's timers and a registration to a collective event on both engines.
// With TAMSROW_TEST_SHOTS set, the steps save pictures of the screen there.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "companies/arbresocietes.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "companies/saisierapide.h"
#include "companies/suivisociete.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "ui/controles.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
Support::Moteur g_moteur = Support::Moteur::SQLite;

void photo(QWidget *w, const QString &nom) {
  Support::photo(w, QStringLiteral("suivi-") + nom + Support::suffixe(g_moteur));
}

QDateTime quand(int annee, int mois, int jour, int h, int m = 0) {
  return QDateTime(QDate(annee, mois, jour), QTime(h, m));
}

qint64 evenement(qint64 numSoc, const QDateTime &date, const QString &detail,
                 const QDateTime &creation = {}) {
  return Sql::inserer(QStringLiteral("Evenements"),
                      {{QStringLiteral("NumSoc"), numSoc},
                       {QStringLiteral("DateEvenement"), date},
                       {QStringLiteral("DateCreationEvt"), creation.isValid() ? creation : date},
                       {QStringLiteral("Detail"), detail},
                       {QStringLiteral("Utilisateur"), QStringLiteral("paul")}});
}

// The event card: what it was asked to show.
class ActionFactice : public QWidget {
  Q_OBJECT
 public:
  static inline QList<QPair<qint64, qint64>> affiches;
  Q_INVOKABLE void AfficherItem(qint64 num, qint64 numSoc) { affiches << qMakePair(num, numSoc); }
};

// The job-offer window showing offer 7.
class AOFactice : public QWidget {
  Q_OBJECT
 public:
  static inline QList<int> affiches;
  Q_INVOKABLE void AfficherAO(int num) { affiches << num; }
  Q_INVOKABLE QString LireChamp(const QString &nom) const {
    return nom == QLatin1String("Num") ? QStringLiteral("7") : QString();
  }
};

// The mail composer: the body it was given.
class ComposeurFactice : public QWidget {
  Q_OBJECT
 public:
  static inline QString corps;
  static inline QString brouillon;
  Q_INVOKABLE void AfficherCorps(const QString &html) { corps = html; }
  Q_INVOKABLE bool ReprendreBrouillon(const QString &detail) {
    brouillon = detail;
    return true;
  }
};

struct Semis {
  qint64 azur = 0, bleu = 0, zoe = 0;
  qint64 appel = 0, mail = 0, varsovie = 0, affectation = 0, rappel = 0, tache = 0, plaquette = 0;
  Semis() {
    azur = Sql::inserer(QStringLiteral("Societes"),
                        {{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")},
                         {QStringLiteral("Categorie"), QStringLiteral("Pistes")},
                         {QStringLiteral("NomContact"), QString()}});
    bleu = Sql::inserer(QStringLiteral("Societes"),
                        {{QStringLiteral("RaisonSociale"), QStringLiteral("Bleu")},
                         {QStringLiteral("Categorie"), QStringLiteral("Pistes")},
                         {QStringLiteral("NomContact"), QStringLiteral("Zoé Durand")}});
    zoe = Sql::inserer(QStringLiteral("Contacts"),
                       {{QStringLiteral("NumSoc"), bleu},
                        {QStringLiteral("Nom"), QStringLiteral("Durand")},
                        {QStringLiteral("Prenom"), QStringLiteral("Zoé")}});
    // Azur: thirty notes of January, none repeated.
    for (int i = 1; i <= 30; ++i)
      evenement(azur, quand(2026, 1, i, 9), QStringLiteral("Note %1 pour Azur").arg(i));
    // Bleu: a call, a received mail, an offer line, a placement, a pending call, a process
    // task and an undated task.
    appel = evenement(bleu, quand(2026, 2, 10, 9),
                      QStringLiteral("Appel de Paul") + kCrLf + QStringLiteral("Devis accepté"));
    mail = evenement(bleu, quand(2026, 2, 20, 11),
                     QStringLiteral("Réception E-mail de : Eve <eve@x.fr>") + kCrLf +
                         QStringLiteral("Sujet : Devis <urgent> & suite") + kCrLf +
                         QStringLiteral("Bonjour"));
    varsovie = evenement(
        bleu, quand(2026, 3, 2, 9, 30),
        QStringLiteral("Départ pour Varsovie") + kCrLf + QStringLiteral("Référence interne : 42"));
    affectation = evenement(
        bleu, quand(2026, 3, 5, 10),
        QStringLiteral("AFFECTATION du candidat Jean") + kCrLf + QStringLiteral("Mission M1"));
    rappel = evenement(bleu, quand(2026, 3, 20, 14), QStringLiteral("Rappeler Paul pour le devis"),
                       quand(2026, 3, 16, 9));
    tache = evenement(bleu, quand(2026, 3, 17, 8),
                      QStringLiteral("(PRC5)(TRC2)") + kCrLf + QStringLiteral("Relancer le devis"),
                      quand(2026, 3, 1, 8));
    plaquette = evenement(bleu, quand(2030, 1, 1, 0), QStringLiteral("Envoyer la plaquette"),
                          quand(2026, 3, 10, 15, 45));
  }
};

QStringList clesEvenements(QTreeWidget *t) {
  QStringList c;
  for (int i = 0; i < t->topLevelItemCount(); ++i) {
    const QString k = t->topLevelItem(i)->data(0, Qt::UserRole).toString();
    if (k.startsWith(QLatin1Char('s'))) c << k;
  }
  return c;
}

}  // namespace

class TstFormSuivi : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  QList<QMenu *> m_menus;

  bool ouvrir(bool lignes = true) {
    g_moteur = lignes ? Support::moteurCourant() : Support::Moteur::SQLite;
    m_base.reset();
    m_env.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(g_moteur);
    Parametres::InitialiserDefauts();
    Parametres::FixerValeur(QStringLiteral("AnteChrono"), QStringLiteral("0"));
    principale().Utilisateur = QStringLiteral("paul");
    principale().Droits.clear();
    ActionFactice::affiches.clear();
    AOFactice::affiches.clear();
    m_menus.clear();
    ModProcessus::LancerProcessus.Lier([](int, qint64, qint64, const QString &) {});
    Ecrans::Enregistrer(QStringLiteral("FormAction"), [] { return new ActionFactice; });
    Ecrans::Enregistrer(QStringLiteral("FormAO"), [] { return new AOFactice; });
    ComposeurFactice::corps.clear();
    Ecrans::Enregistrer(QStringLiteral("FormEnvoiMail"), [] { return new ComposeurFactice; });
    return m_base->ouverte();
  }

  FormProspect *ecran() {
    Societes::EnregistrerEcrans();
    auto *f = qobject_cast<FormProspect *>(Ecrans::Obtenir(QStringLiteral("FormProspect")));
    if (!f) return nullptr;
    f->resize(1350, 700);
    f->show();
    f->Carte->Timer1->stop();
    f->DefinirMontreur([this](QMenu *m, const QPoint &) { m_menus << m; });
    return f;
  }

  static void montrer(FormProspect *f, qint64 num) {
    f->AfficherItem(num);
    f->Carte->FinirAnimation();
  }

  static QPoint centre(QTreeWidget *t, QTreeWidgetItem *n) {
    t->scrollToItem(n);
    return t->visualItemRect(n).center();
  }

  static void clic(QTreeWidget *t, QTreeWidgetItem *n, Qt::MouseButton b = Qt::LeftButton) {
    QVERIFY(n);
    QTest::mouseClick(t->viewport(), b, {}, centre(t, n));
  }

  static void doubleClic(QTreeWidget *t, QTreeWidgetItem *n) {
    QVERIFY(n);
    const QPoint p = centre(t, n);
    QTest::mousePress(t->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, p);
  }

 private slots:
  void cleanup() {
    Ecrans::DechargerTout();
    ModProcessus::LancerProcessus.Delier();
    Ecrans::AfficherSectionGuide.Delier();
    m_base.reset();
    m_env.reset();
  }

  // Thirty events: the last 21 oldest first, the newest 22 newest first, all with the switch.
  void derniers_data() { Support::moteurs_data(); }
  void derniers() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    SuiviSociete *suivi = f->Suivi;
    QTreeWidget *t = f->Carte->ListeSuivi;
    f->setGroupeOuvert(QStringLiteral("PISTES"));
    montrer(f, s.azur);
    // The company tree's next build opens no group.
    QCOMPARE(f->GroupeOuvert(), ArbreSocietes::GroupeFerme());
    QStringList c = clesEvenements(t);
    QCOMPARE(c.size(), 21);
    QVERIFY(t->topLevelItem(0)->text(0).startsWith(QStringLiteral("10/01/2026 09:00 ")));
    QCOMPARE(t->topLevelItem(t->topLevelItemCount() - 1)->data(0, Qt::UserRole).toString(),
             QStringLiteral("Vide"));
    QVERIFY(suivi->ImageToutAfficher->isVisible());
    QVERIFY(f->Carte->RechercheS->isVisible());
    QVERIFY(suivi->LoupeRechS->isVisible());
    // The last event is selected and closed.
    QTreeWidgetItem *dernier = t->topLevelItem(t->topLevelItemCount() - 2);
    QCOMPARE(t->currentItem(), dernier);
    QVERIFY(!dernier->isExpanded());
    photo(f, QStringLiteral("derniers"));

    Parametres::FixerValeur(QStringLiteral("AnteChrono"), QStringLiteral("1"));
    f->InitSuivi();
    c = clesEvenements(t);
    QCOMPARE(c.size(), 22);
    QCOMPARE(t->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("Vide"));
    QVERIFY(t->topLevelItem(1)->text(0).startsWith(QStringLiteral("30/01/2026 09:00 ")));

    // The switch reads every event; again, the last ones.
    QTest::mouseClick(suivi->ImageToutAfficher, Qt::LeftButton);
    QVERIFY(f->ToutEvenement->isChecked());
    QCOMPARE(clesEvenements(t).size(), 30);
    QTest::mouseClick(suivi->ImageToutAfficher, Qt::LeftButton);
    QCOMPARE(clesEvenements(t).size(), 22);
    // Expand all, then fold all.
    QTest::mouseClick(suivi->ImageListeDeroulante3, Qt::LeftButton);
    QVERIFY(t->topLevelItem(1)->isExpanded());
    QTest::mouseClick(suivi->ImageListeDeroulante3, Qt::LeftButton);
    QVERIFY(!t->topLevelItem(1)->isExpanded());
    // Another company shown: switch off, search box empty; without events, the end node
    // alone, nothing selected, neither the switch nor the search box.
    f->Carte->RechercheS->setText(QStringLiteral("Note"));
    const qint64 sansEvenement = Sql::inserer(
        QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), QStringLiteral("Calme")},
                                     {QStringLiteral("NomContact"), QString()}});
    montrer(f, sansEvenement);
    QVERIFY(!f->ToutEvenement->isChecked());
    QVERIFY(f->Carte->RechercheS->text().isEmpty());
    QCOMPARE(t->topLevelItemCount(), 1);
    QCOMPARE(t->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("Vide"));
    QVERIFY(!t->currentItem());
    QVERIFY(!suivi->ImageToutAfficher->isVisible());
    QVERIFY(!f->Carte->RechercheS->isVisible());
    QVERIFY(!suivi->LoupeRechS->isVisible());
    QVERIFY(!suivi->ShapeRechercheS->isVisible());
  }

  // Separators, weight, the undated task, the processes panel, the search and its marks.
  void contenu() {
    QVERIFY2(ouvrir(false), m_base->erreur());
    const Semis s;
    Ecrans::Obtenir(QStringLiteral("FormAccueil"));  // the home screen is loaded
    FormProspect *f = ecran();
    SuiviSociete *suivi = f->Suivi;
    QTreeWidget *t = f->Carte->ListeSuivi;
    montrer(f, s.bleu);
    QCOMPARE(clesEvenements(t),
             (QStringList{
                 QStringLiteral("s%1").arg(s.appel), QStringLiteral("s%1").arg(s.mail),
                 QStringLiteral("s%1").arg(s.varsovie), QStringLiteral("s%1").arg(s.affectation),
                 QStringLiteral("s%1").arg(s.rappel), QStringLiteral("s%1").arg(s.plaquette)}));
    QTreeWidgetItem *mars = suivi->Noeud(QStringLiteral("Mars 2026"));
    QVERIFY(mars);
    QCOMPARE(mars->text(0), QStringLiteral("-------------------------- Mars 2026"));
    QCOMPARE(mars->foreground(0).color(), QColor(0xA0, 0xA0, 0xA0));
    QVERIFY(!suivi->Noeud(QStringLiteral("Février 2026")));
    QVERIFY(suivi->Noeud(QStringLiteral("s%1").arg(s.rappel))->font(0).bold());
    QVERIFY(!suivi->Noeud(QStringLiteral("s%1").arg(s.appel))->font(0).bold());
    QTreeWidgetItem *plaquette = suivi->Noeud(QStringLiteral("s%1").arg(s.plaquette));
    QVERIFY(plaquette->text(0).startsWith(QStringLiteral("10/03/2026 15:45 ")));
    QVERIFY(plaquette->font(0).bold());
    // The process task: absent from the tree, listed, its panel open, the home screen gone.
    QVERIFY(!suivi->Noeud(QStringLiteral("s%1").arg(s.tache)));
    QCOMPARE(suivi->ListeOpportunites->count(), 1);
    QVERIFY(
        suivi->ListeOpportunites->item(0)->text().endsWith(QStringLiteral("Relancer le devis")));
    QVERIFY(f->Carte->CadreOpportunites->isVisible());
    QVERIFY(!f->Carte->CadreAutres->isVisible());
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormAccueil")));
    QVERIFY(!suivi->ImageToutAfficher->isVisible());
    photo(f, QStringLiteral("contenu"));

    // Two letters mark nothing; three mark the events one of whose lines holds them, never a
    // separator whose month holds them.
    QLineEdit *r = f->Carte->RechercheS;
    const QColor marque(0xFF, 0xEE, 0xAA);
    r->setFocus();
    QTest::keyClicks(r, QStringLiteral("ar"));
    for (int i = 0; i < t->topLevelItemCount(); ++i)
      QVERIFY(t->topLevelItem(i)->background(0).color() != marque);
    QTest::keyClicks(r, QStringLiteral("s"));
    QCOMPARE(suivi->Noeud(QStringLiteral("s%1").arg(s.varsovie))->background(0).color(), marque);
    QVERIFY(mars->background(0).color() != marque);
    QVERIFY(suivi->Noeud(QStringLiteral("s%1").arg(s.appel))->background(0).color() != marque);
    photo(f, QStringLiteral("recherche"));
    // Enter reads every matching event and marks them.
    r->clear();
    QTest::keyClicks(r, QStringLiteral("DEVIS"));
    QTest::keyClick(r, Qt::Key_Return);
    QVERIFY(f->ToutEvenement->isChecked());
    QCOMPARE(clesEvenements(t),
             (QStringList{QStringLiteral("s%1").arg(s.appel), QStringLiteral("s%1").arg(s.mail),
                          QStringLiteral("s%1").arg(s.rappel)}));
    QCOMPARE(suivi->Noeud(QStringLiteral("s%1").arg(s.appel))->background(0).color(), marque);
  }

  // The search box emptied with Backspace takes the marks off the tree.
  void rechercheEffacee() {
    QVERIFY2(ouvrir(false), m_base->erreur());
    const Semis s;
    // Two contacts: the cards can mark a contact's events.
    Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), s.bleu},
                                              {QStringLiteral("Nom"), QStringLiteral("Martin")},
                                              {QStringLiteral("Prenom"), QStringLiteral("Luc")}});
    auto *f = ecran();
    QTreeWidget *t = f->Carte->ListeSuivi;
    montrer(f, s.bleu);
    QVERIFY(f->Carte->NbCartes > 1);
    const QColor marque(0xFF, 0xEE, 0xAA);
    const auto marques = [t, &marque] {
      int n = 0;
      for (int i = 0; i < t->topLevelItemCount(); ++i)
        if (t->topLevelItem(i)->background(0).color() == marque) ++n;
      return n;
    };
    QLineEdit *r = f->Carte->RechercheS;
    r->setFocus();
    QTest::keyClicks(r, QStringLiteral("devis"));
    QVERIFY(marques() > 0);
    for (int i = 0; i < 5; ++i) QTest::keyClick(r, Qt::Key_Backspace);
    QVERIFY(r->text().isEmpty());
    QCOMPARE(marques(), 0);
  }

  // Right clicks: the entries each kind of node and the rights enable; the entries' actions.
  void menu() {
    QVERIFY2(ouvrir(false), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    SuiviSociete *suivi = f->Suivi;
    QTreeWidget *t = f->Carte->ListeSuivi;
    montrer(f, s.bleu);
    const auto noeud = [&](qint64 n) { return suivi->Noeud(QStringLiteral("s%1").arg(n)); };

    clic(t, suivi->Noeud(QStringLiteral("Mars 2026")), Qt::RightButton);
    QVERIFY(m_menus.isEmpty());
    clic(t, noeud(s.mail), Qt::RightButton);
    QCOMPARE(m_menus.size(), 1);
    QCOMPARE(m_menus.at(0), suivi->MenuEvenements);
    QCOMPARE(f->NodeSel(), QStringLiteral("s%1").arg(s.mail));
    QVERIFY(suivi->MenuRepondre->isEnabled());
    QVERIFY(!suivi->MenuEvtTE->isEnabled());
    QVERIFY(suivi->MenuSupprEvenement->isEnabled());
    QCOMPARE(suivi->MenuEvenements->defaultAction(), suivi->MenuEditEvenement);
    clic(t, noeud(s.mail)->child(1), Qt::RightButton);
    QVERIFY(!suivi->MenuRepondre->isEnabled());
    clic(t, noeud(s.rappel), Qt::RightButton);
    QVERIFY(suivi->MenuEvtTE->isEnabled());
    clic(t, noeud(s.appel)->child(0), Qt::RightButton);
    QVERIFY(suivi->MenuEvtTE->isEnabled());  // a line leaves it as it was
    principale().Droits = QStringLiteral("1;1;1;0");
    clic(t, noeud(s.appel), Qt::RightButton);
    QVERIFY(!suivi->MenuEvtTE->isEnabled());
    QVERIFY(!suivi->MenuSupprEvenement->isEnabled());
    principale().Droits.clear();
    QCOMPARE(m_menus.size(), 5);
    photo(f, QStringLiteral("menu"));

    // "Modifier" hands the event and the company to the event card.
    suivi->MenuEditEvenement->trigger();
    QCOMPARE(ActionFactice::affiches, (QList<QPair<qint64, qint64>>{{s.appel, s.bleu}}));

    // "Ouvrir l'E-mail": the composer gets the sender and subject, the page the escaped text.
    clic(t, noeud(s.mail), Qt::RightButton);
    suivi->MenuRepondre->trigger();
    QWidget *composeur = Ecrans::SiCharge(QStringLiteral("FormEnvoiMail"));
    QVERIFY(composeur);
    QCOMPARE(composeur->property("Emetteur").toString(), QStringLiteral(" Eve <eve@x.fr>"));
    QCOMPARE(composeur->property("Sujet").toString(), QStringLiteral(" Devis <urgent> & suite"));
    QCOMPARE(composeur->property("Destinataire").toString(), QString());
    QCOMPARE(composeur->property("NumSoc").toLongLong(), s.bleu);
    const QString page = ComposeurFactice::corps;
    QVERIFY(page.contains(QStringLiteral("Sujet : Devis &lt;urgent&gt; &amp; suite<br>Bonjour")));
    QVERIFY(!page.contains(QStringLiteral("<urgent>")));
    // A left double click on the same event opens the event card, not the composer.
    ActionFactice::affiches.clear();
    Ecrans::Decharger(QStringLiteral("FormEnvoiMail"));
    doubleClic(t, noeud(s.mail));
    QCOMPARE(ActionFactice::affiches, (QList<QPair<qint64, qint64>>{{s.mail, s.bleu}}));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")));

    // "Marquer comme effectué" on the pending call: no longer bold after the refresh.
    clic(t, noeud(s.rappel), Qt::RightButton);
    suivi->MenuEvtTE->trigger();
    QVERIFY(Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {s.rappel})
                .toString()
                .contains(QStringLiteral("Tâche exécutée le 16/03/2026")));
    QVERIFY(!noeud(s.rappel)->font(0).bold());

    // "Supprimer" declined deletes nothing and says nothing more; confirmed, the node goes.
    Systeme::RepondeurEnregistreur messages(2);
    clic(t, noeud(s.appel), Qt::RightButton);
    suivi->MenuSupprEvenement->trigger();
    QCOMPARE(messages.textes(),
             QStringList{QStringLiteral("Confirmez-vous la suppression de cet évènement ?")});
    QVERIFY(noeud(s.appel));
    messages.repondre({1});
    suivi->MenuSupprEvenement->trigger();
    QVERIFY(!noeud(s.appel));
    QVERIFY(!Sql::existe(QStringLiteral("SELECT Num FROM Evenements WHERE Num = ?"), {s.appel}));
    // On the end node (event 0): the delete says the event is not valid; the print cannot
    // read it.
    messages.vider();
    clic(t, suivi->Noeud(QStringLiteral("Vide")), Qt::RightButton);
    suivi->MenuSupprEvenement->trigger();
    QCOMPARE(
        messages.textes(),
        (QStringList{QStringLiteral("Cet évènement n'est pas valide, il ne peut être supprimé"),
                     QStringLiteral("Cet évènement n'a pas pu être supprimé")}));
    messages.vider();
    suivi->MenuImprimerEvt->trigger();
    QCOMPARE(messages.textes(), QStringList{QStringLiteral("Problème d'accès à cet évènement.")});

    // A message kept unsent: "Ouvrir l'E-mail" hands it whole to the composer, to finish.
    const QString texteBrouillon =
        QStringLiteral("Brouillon d'E-mail à Zoé<zoe@x.fr>") + kCrLf + QStringLiteral("Relance") +
        kCrLf + QString(39, QLatin1Char('_')) + kCrLf + QStringLiteral("Bonjour");
    const qint64 brouillon = evenement(s.bleu, quand(2026, 3, 2, 9), texteBrouillon);
    montrer(f, s.azur);
    montrer(f, s.bleu);
    QVERIFY(noeud(brouillon));
    clic(t, noeud(brouillon), Qt::RightButton);
    QVERIFY(suivi->MenuRepondre->isEnabled());
    ComposeurFactice::corps.clear();
    suivi->MenuRepondre->trigger();
    QCOMPARE(ComposeurFactice::brouillon, texteBrouillon);
    QVERIFY(ComposeurFactice::corps.isEmpty());
    QCOMPARE(Ecrans::SiCharge(QStringLiteral("FormEnvoiMail"))->property("NumSoc").toLongLong(),
             s.bleu);
    Ecrans::Decharger(QStringLiteral("FormEnvoiMail"));
  }

  // Left clicks and double clicks: the offer line, the placement, a separator, a line, the end.
  void clics() {
    QVERIFY2(ouvrir(false), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    SuiviSociete *suivi = f->Suivi;
    QTreeWidget *t = f->Carte->ListeSuivi;
    montrer(f, s.bleu);
    QTreeWidgetItem *varsovie = suivi->Noeud(QStringLiteral("s%1").arg(s.varsovie));
    clic(t, varsovie->child(1));
    QCOMPARE(AOFactice::affiches, QList<int>{42});
    QVERIFY(Ecrans::SiCharge(QStringLiteral("FormAO"))->isVisible());

    const QString nodeSel = f->NodeSel();
    doubleClic(t, suivi->Noeud(QStringLiteral("Mars 2026")));
    QCOMPARE(f->NodeSel(), nodeSel);
    QVERIFY(ActionFactice::affiches.isEmpty());
    doubleClic(t, varsovie->child(0));
    QCOMPARE(ActionFactice::affiches, (QList<QPair<qint64, qint64>>{{s.varsovie, s.bleu}}));
    doubleClic(t, suivi->Noeud(QStringLiteral("Vide")));
    QCOMPARE(ActionFactice::affiches.last(), qMakePair(qint64(0), s.bleu));

    ActionFactice::affiches.clear();
    doubleClic(t, suivi->Noeud(QStringLiteral("s%1").arg(s.affectation))->child(1));
    QWidget *placement = Ecrans::SiCharge(QStringLiteral("FormAffectation"));
    QVERIFY(placement);
    QCOMPARE(placement->property("NumEvt").toLongLong(), s.affectation);
    QCOMPARE(placement->property("Label1").toString(), QStringLiteral("Zoé Durand"));
    QVERIFY(ActionFactice::affiches.isEmpty());
  }

  // The quick entry: its messages, a stored sentence, the right; the new-event picture.
  void saisie() {
    QVERIFY2(ouvrir(false), m_base->erreur());
    Systeme::RepondeurEnregistreur messages;
    FormProspect *f = ecran();
    QLineEdit *saisie = f->TexteSaisi;
    // An empty base, then a base with companies but none shown.
    QTest::keyClicks(saisie, QStringLiteral("Appeler Paul"));
    QTest::keyClick(saisie, Qt::Key_Return);
    QCOMPARE(messages.dernier(), QStringLiteral("Votre base est actuellement vide"));
    QVERIFY(saisie->text().isEmpty());
    const Semis s;
    Systeme::PurgerCache();
    f->InitListe();
    f->setProperty("TexteSaisi", QStringLiteral("Appeler Paul"));
    QVERIFY(Ecrans::Appeler(f, "ValiderSaisie_Click"));
    QCOMPARE(messages.dernier(), QStringLiteral("Veuillez sélectionner un contact"));
    QTest::mouseClick(f->Carte->Image18, Qt::LeftButton);
    QCOMPARE(messages.dernier(),
             QStringLiteral(
                 "Pour saisir un nouvel évènement, veuillez d'abord sélectionner un contact"));

    montrer(f, s.bleu);
    messages.vider();
    f->Carte->RechercheS->setFocus();
    QTest::keyClick(saisie, Qt::Key_Return);
    QCOMPARE(messages.textes(), QStringList{QStringLiteral("Veuillez saisir un texte")});
    QCOMPARE(f->window()->focusWidget(), saisie);
    // A sentence becomes an event of the company, shown in the tree; the box is emptied.
    saisie->setText(QStringLiteral("Appeler Paul demain à 14h"));
    QTest::mouseClick(f->ValiderSaisie, Qt::LeftButton);
    QVERIFY(saisie->text().isEmpty());
    const QVariantMap l = Sql::ligne(QStringLiteral("SELECT * FROM Evenements WHERE NumSoc = ? AND "
                                                    "Detail LIKE ?"),
                                     {s.bleu, QStringLiteral("%Appeler Paul demain%")});
    QVERIFY(!l.isEmpty());
    QCOMPARE(Sql::lireDateHeure(l.value(QStringLiteral("DateEvenement"))),
             QDateTime(QDate(2026, 3, 17), QTime(14, 0)));
    QVERIFY(f->Suivi->Noeud(QStringLiteral("s") + l.value(QStringLiteral("Num")).toString()));
    // A day that does not exist is refused by name, nothing written, the sentence kept; a day
    // that is a Sunday is said once the action is stored.
    const qint64 avant =
        Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toLongLong();
    messages.vider();
    saisie->setText(QStringLiteral("Entretien avec Paul le 31 novembre à 10h"));
    QTest::mouseClick(f->ValiderSaisie, Qt::LeftButton);
    QCOMPARE(messages.textes(),
             QStringList{QStringLiteral(
                 "La date « 31 novembre » n'existe pas : l'action n'a pas été enregistrée.")});
    QCOMPARE(saisie->text(), QStringLiteral("Entretien avec Paul le 31 novembre à 10h"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toLongLong(), avant);
    messages.vider();
    saisie->setText(QStringLiteral("RDV le 3 mai à 10h30"));
    QTest::mouseClick(f->ValiderSaisie, Qt::LeftButton);
    QCOMPARE(messages.textes(),
             QStringList{QStringLiteral("L'action est placée un dimanche, le 3 mai 2026.")});
    QVERIFY(saisie->text().isEmpty());
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toLongLong(),
             avant + 1);
    // Without right 2 the sentence is refused and kept.
    principale().Droits = QStringLiteral("1;1;0;1");
    messages.vider();
    QTest::keyClicks(saisie, QStringLiteral("Rappeler Eve"));
    QTest::keyClick(saisie, Qt::Key_Return);
    QCOMPARE(messages.textes(),
             QStringList{QStringLiteral(
                 "Vous n'avez pas les droits suffisants pour effectuer cette action")});
    QCOMPARE(saisie->text(), QStringLiteral("Rappeler Eve"));
    QTest::mouseClick(f->Carte->Image18, Qt::LeftButton);
    QCOMPARE(messages.nombre(), 2);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormAction")));
    principale().Droits.clear();
    // The new-event picture: a fresh event card for the company.
    QWidget *ancienne = Ecrans::Obtenir(QStringLiteral("FormAction"));
    ancienne->setProperty("NumSoc", qint64(999));
    QPointer<QWidget> suivieAncienne(ancienne);
    QTest::mouseClick(f->Carte->Image18, Qt::LeftButton);
    QVERIFY(!suivieAncienne);
    QWidget *fiche = Ecrans::SiCharge(QStringLiteral("FormAction"));
    QVERIFY(fiche && fiche->isVisible());
    QCOMPARE(fiche->property("NumSoc").toLongLong(), s.bleu);
    QCOMPARE(fiche->property("Societe").toString(), QStringLiteral("Bleu"));
  }

  // The hint: a wait, then four sweeps ending white; a click while it runs starts it again;
  // nothing while the composer is shown. The process links.
  void indication() {
    QVERIFY2(ouvrir(false), m_base->erreur());
    FormProspect *f = ecran();
    SuiviSociete *suivi = f->Suivi;
    const auto fond = [f] { return f->TexteSaisi->palette().color(QPalette::Base); };
    Parametres::FixerValeur(QStringLiteral("DejaVu"), QStringLiteral("Saisie"));
    QTest::mouseClick(suivi->InfoSaisie, Qt::LeftButton);
    QVERIFY(Parametres::Valeur(QStringLiteral("DejaVu")).isEmpty());
    QVERIFY(suivi->AttenteSaisie->isActive());
    QVERIFY(!suivi->Clignotement->isActive());
    suivi->FinAttenteSaisie();
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormAccueil")));
    QVERIFY(suivi->Clignotement->isActive());
    suivi->EtapeClignotement();
    QCOMPARE(fond(), QColor(255, 255, 255));
    suivi->EtapeClignotement();
    QCOMPARE(fond(), QColor(255, 245, 245));
    for (int i = 2; i < 16; ++i) suivi->EtapeClignotement();
    QCOMPARE(fond(), QColor(255, 105, 105));
    suivi->EtapeClignotement();
    QCOMPARE(fond(), QColor(255, 100, 100));
    // A click in the middle: back to the wait, the sweep stopped, the box white.
    QTest::mouseClick(suivi->Image13, Qt::LeftButton);
    QVERIFY(suivi->AttenteSaisie->isActive());
    QVERIFY(!suivi->Clignotement->isActive());
    QCOMPARE(fond(), QColor(Qt::white));
    suivi->FinAttenteSaisie();
    int etapes = 0;
    while (suivi->Clignotement->isActive() && etapes < 1000) {
      suivi->EtapeClignotement();
      ++etapes;
    }
    QCOMPARE(etapes, 4 * 32 + 1);
    QCOMPARE(fond(), QColor(Qt::white));
    // The composer shown: nothing.
    Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
    suivi->InfoSaisie_Click();
    QVERIFY(!suivi->ClignotementEnCours());

    // The process links (the panel opens for a company shown): the guide's section, the
    // processes window.
    const Semis s;
    montrer(f, s.azur);
    QStringList sections;
    Ecrans::AfficherSectionGuide.Lier([&](const QString &a) { sections << a; });
    f->Carte->CadreBleu1->show();
    suivi->Opportunites_Click();
    QVERIFY(suivi->InfoProcess->isVisible());
    QTest::mouseClick(suivi->InfoProcess, Qt::LeftButton);
    QCOMPARE(sections, QStringList{QStringLiteral("rG")});
    QVERIFY(f->Carte->CadreAutres->isVisible());
    QVERIFY(!f->Carte->CadreBleu1->isVisible());
    suivi->Opportunites_Click();
    QTest::mouseClick(suivi->Label2, Qt::LeftButton);
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormProcessus")));
    emit f->Carte->Image17->Click();
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormListeActions")));
  }

  // A contact registered from the menu of collective events, on both engines.
  void inscription_data() { Support::moteurs_data(); }
  void inscription() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    const qint64 club =
        evenement(0, quand(2026, 3, 26, 18),
                  QStringLiteral("Réunion du club des DRH") + kCrLf + QStringLiteral("salle B"),
                  quand(2026, 3, 2, 9));
    principale().Collectifs = QStringLiteral(" 999999 %1").arg(club);
    principale().MenuEvenementCollectif = {QStringLiteral("20/03 - Réunion"),
                                           QStringLiteral("26/03 - Réunion")};
    FormProspect *f = ecran();
    montrer(f, s.bleu);
    QVERIFY(Ecrans::Appeler(f, "MenuEvenementCollectif_Click", QVariantList{1, s.zoe}));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {club})
                 .toString(),
             QStringLiteral("Réunion du club des DRH") + kCrLf + QStringLiteral("salle B") + kCrLf +
                 QStringLiteral("Participant : Zoé DURAND - Bleu"));
    const QVariantMap l = Sql::ligne(
        QStringLiteral("SELECT Num, Detail FROM Evenements WHERE NumSoc = ? AND Detail LIKE ?"),
        {s.bleu, QStringLiteral("Inscription de%")});
    QCOMPARE(l.value(QStringLiteral("Detail")).toString(),
             QStringLiteral("Inscription de Zoé DURAND à :") + kCrLf +
                 QStringLiteral("Réunion du club des DRH"));
    QTreeWidgetItem *n =
        f->Suivi->Noeud(QStringLiteral("s") + l.value(QStringLiteral("Num")).toString());
    QVERIFY(n);
    QVERIFY(n->text(0).startsWith(QStringLiteral("26/03/2026 ")));
    QVERIFY(n->font(0).bold());  // on a later day than its entry
    photo(f, QStringLiteral("inscription"));
    // Item 0 names an event deleted meanwhile: told, nothing written.
    Systeme::RepondeurEnregistreur messages;
    QVERIFY(Ecrans::Appeler(f, "MenuEvenementCollectif_Click", QVariantList{0, s.zoe}));
    QCOMPARE(messages.textes(), QStringList{QStringLiteral("Cet évènement a été supprimé")});
    // An item beyond the list does nothing.
    QVERIFY(Ecrans::Appeler(f, "MenuEvenementCollectif_Click", QVariantList{5, s.zoe}));
    QCOMPARE(messages.nombre(), 1);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE Detail LIKE ?"),
                         {QStringLiteral("Inscription de%")})
                 .toInt(),
             1);
  }
};

QTEST_MAIN(TstFormSuivi)
#include "tst_formsuivi.moc"
