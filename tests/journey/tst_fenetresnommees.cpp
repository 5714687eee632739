// The windows users found cut or covered on a small screen, in the real program started as main()
// starts it under a window manager, on a 1366 x 768 and a 1024 x 768 screen, each in the state
// the user met it: the mailbox with a company's received mail and its candidate buttons, the
// dashboard, the candidate list and its count, the company card's finance list, the mail
// composer with a template chosen, the agenda, the candidate card with its offers pane and its
// "Mobilité" list. In each, no two shown controls overlap, no text is cut or shortened with
// "…", no row of a list is cut and every button can be reached: the window tests' shared check
// (tests/support/ui/geometrie.h). With TAMSROW_TEST_SHOTS set, the screen is saved with each.
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <cstdlib>

#include "candidates/formcv.h"
#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "companies/panneaufinance.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "mailbox/formmessagerie.h"
#include "offers/matching.h"
#include "programme.h"
#include "shell/fenetreprincipale.h"
#include "support/environnement.h"
#include "support/ui/geometrie.h"
#include "ui/controles.h"
#include "ui/formvide.h"

using Parcours::Programme;

namespace {

// Every fault of the layout of `racine` on the screen `ecran`.
QStringList fautesDeDisposition(QWidget *racine, const QRect &ecran) {
  QStringList f = Support::chevauchements(racine);
  f += Support::textesCoupes(racine);
  f += Support::lignesCoupees(racine);
  f += Support::boutonsHorsDePortee(racine, ecran);
  return f;
}

// The main window maximised over the screen, as on a user's desktop once the start-up is done,
// and laid out at that size (a change of its size closes the dashboard and the agenda, which
// lay themselves out on it). Asked again here: under this window manager, the start-up's
// maximising can come while the window is still minimised, and be lost.
bool attendreFenetre(QWidget *fenetre, const QRect &ecran) {
  const auto placee = [fenetre, ecran] {
    return fenetre->isMaximized() && fenetre->windowHandle() &&
           fenetre->windowHandle()->isExposed() && fenetre->frameGeometry() == ecran;
  };
  // Asked again once if the window manager, busy on a loaded machine, let the first request go.
  bool ok = false;
  for (int essai = 0; essai < 2 && !ok; ++essai) {
    fenetre->showNormal();
    fenetre->showMaximized();
    ok = QTest::qWaitFor(placee, 8000);
  }
  // The layout the last resize asked for.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  return ok;
}

// The window as the user sees it once the screen has settled (the cover of a screen switch
// gone, the layout and paint asked for done): its picture taken, and every fault of its layout.
QStringList fautesEnVue(QWidget *racine, const QString &photo, const QRect &ecran) {
  // The cover being loaded or fading out, whichever: gone from the screen.
  (void)QTest::qWaitFor(
      [] {
        const auto fenetres = QApplication::topLevelWidgets();
        return std::none_of(fenetres.cbegin(), fenetres.cend(), [](QWidget *t) {
          return qobject_cast<FormVide *>(t) && t->isVisible();
        });
      },
      10000);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  Parcours::photoGestionnaire(photo);
  return fautesDeDisposition(racine, ecran);
}

}  // namespace

class TstFenetresNommees : public QObject {
  Q_OBJECT

 private slots:
  // The mailbox as a received mail of a company shows it: the candidate buttons beside the
  // links to the company and the contact, whose names are long.
  void messagerieMailDUneSociete() {
    Support::Environnement env;
    Programme programme({1, 0});
    QVERIFY(!principale().Terminer);
    Parcours::Repondeur repondeur;
    FenetrePrincipale *fenetre = programme.fenetre.get();
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(attendreFenetre(fenetre, ecran));
    // The user's address given in the settings, as the mailbox asks first.
    QVERIFY(Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("paul@cabinet.fr")));
    const qint64 soc = Fiches::Societes()
                           .inserer({{QStringLiteral("RaisonSociale"),
                                      QStringLiteral("ATELIERS MÉCANIQUES DE SAINT-ÉTIENNE")}})
                           .num;
    QVERIFY(soc > 0);
    const qint64 mail = Sql::inserer(
        QStringLiteral("Messages"),
        {{QStringLiteral("DateHeure"), Horloge::maintenant().addDays(-1)},
         {QStringLiteral("nomExpediteur"), QStringLiteral("Virginie Blanc")},
         {QStringLiteral("EmailExpediteur"), QStringLiteral("virginie.blanc@ateliers-mse.fr")},
         {QStringLiteral("NomDestinataire"), principale().Utilisateur},
         {QStringLiteral("emaildestinataire"), QStringLiteral("paul@cabinet.fr")},
         {QStringLiteral("Sujet"), QStringLiteral("Candidature : trésorière")},
         {QStringLiteral("Utilisateur"), principale().Utilisateur},
         {QStringLiteral("Contenu"), QStringLiteral("Bonjour, veuillez trouver mon CV ci-joint.")},
         {QStringLiteral("MAJBase"), true},
         {QStringLiteral("NumSoc"), soc},
         {QStringLiteral("ResultatMAJ"), QStringLiteral("Intégré")}});
    QVERIFY(mail > 0);
    auto *m =
        qobject_cast<FormMessagerie *>(fenetre->AmenerDevant(QStringLiteral("FormMessagerie")));
    QVERIFY(m);
    QVERIFY(QMetaObject::invokeMethod(m, "LibDossiers_Click", Q_ARG(int, 1)));
    m->ListeMails_Marqueur(QString::number(mail));
    QTRY_VERIFY(m->findChild<BoutonZel *>(QStringLiteral("BoutonZel1"))->isVisible());
    const QStringList fautes =
        fautesEnVue(m, QStringLiteral("fenetresnommees-messagerie-mail"), ecran);
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
  }

  // The dashboard: its nine indicators, its lists of users and action types.
  void tableauDeBord() {
    Support::Environnement env;
    Programme programme({1, 0});
    QVERIFY(!principale().Terminer);
    Parcours::Repondeur repondeur;
    FenetrePrincipale *fenetre = programme.fenetre.get();
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(attendreFenetre(fenetre, ecran));
    principale().ListeUtilisateurs = {QStringLiteral("Paul"), QStringLiteral("Assistante")};
    QPointer<QWidget> t = fenetre->AmenerDevant(QStringLiteral("FormStats"));
    QVERIFY(t);
    QTest::qWait(300);
    QVERIFY2(t, "le tableau de bord s'est fermé");
    Parcours::photoGestionnaire(QStringLiteral("fenetresnommees-tableau"));
    QStringList fautes = fautesDeDisposition(t, ecran);
    // The action types are a short list: all in sight, the last one whole, with no scrolling.
    for (const char *nom : {"ListeUtilisateurs", "ListeActions"}) {
      auto *l = t->findChild<QListWidget *>(QLatin1String(nom));
      QVERIFY(l && l->count() > 0);
      const QRect derniere = l->visualItemRect(l->item(l->count() - 1));
      if (!l->viewport()->rect().contains(derniere))
        fautes << QStringLiteral("%1 : « %2 » hors de vue")
                      .arg(QLatin1String(nom), l->item(l->count() - 1)->text());
    }
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
  }

  // The candidate screen's list with its count, a candidate chosen.
  void listeDesCandidats() {
    Support::Environnement env;
    Programme programme({1, 0});
    QVERIFY(!principale().Terminer);
    Parcours::Repondeur repondeur;
    FenetrePrincipale *fenetre = programme.fenetre.get();
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(attendreFenetre(fenetre, ecran));
    for (const char *nom : {"BLANC", "MARTIN", "DUPRÉ"})
      QVERIFY(Fiches::Candidats()
                  .inserer({{QStringLiteral("Nom"), QString::fromUtf8(nom)},
                            {QStringLiteral("Prenom"), QStringLiteral("Claire")},
                            {QStringLiteral("Fonction"), QStringLiteral("Comptable")},
                            {QStringLiteral("StatutCV"), QStringLiteral("Brouillon")}})
                  .num > 0);
    auto *cv = qobject_cast<FormCV *>(fenetre->AmenerDevant(QStringLiteral("FormCV")));
    QVERIFY(cv);
    cv->InitListeCV();
    QTRY_VERIFY(!cv->NbContacts->text().isEmpty());
    // A base of thousands as the list shows it: its count over 300, in pages.
    cv->NbContacts->setText(QStringLiteral("> 300 CV"));
    cv->AfficherPages(334);
    const QStringList fautes = fautesEnVue(cv, QStringLiteral("fenetresnommees-candidats"), ecran);
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
  }

  // The candidate search window, made at its first use by the candidate screen's "Filtre
  // personnalisé", placed once laid out and framed: its frame centred across the main window's
  // (its title bar counted once), whole on the screen, and above the list's "Page suivante" and
  // count, which stay in sight. Made by "Filtres" > "Filtre personnalisé", or by an offer's
  // "Rechercher CV".
  void rechercheDeCandidats_data() {
    QTest::addColumn<bool>("offre");
    QTest::newRow("Filtre personnalisé") << false;
    QTest::newRow("Rechercher CV") << true;
  }
  void rechercheDeCandidats() {
    QFETCH(bool, offre);
    Support::Environnement env;
    Programme programme({1, 0});
    QVERIFY(!principale().Terminer);
    Parcours::Repondeur repondeur;
    FenetrePrincipale *fenetre = programme.fenetre.get();
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(attendreFenetre(fenetre, ecran));
    QVERIFY(Fiches::Candidats()
                .inserer({{QStringLiteral("Nom"), QStringLiteral("BLANC")},
                          {QStringLiteral("Prenom"), QStringLiteral("Claire")},
                          {QStringLiteral("StatutCV"), QStringLiteral("Brouillon")}})
                .num > 0);
    auto *cv = qobject_cast<FormCV *>(fenetre->AmenerDevant(QStringLiteral("FormCV")));
    QVERIFY(cv);
    cv->InitListeCV();
    QTRY_VERIFY(!cv->NbContacts->text().isEmpty());
    cv->NbContacts->setText(QStringLiteral("> 300 CV"));
    cv->AfficherPages(334);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormFiltreCV")));
    if (offre) {
      const qint64 ao = Fiches::Offres()
                            .inserer({{QStringLiteral("Fonction"), QStringLiteral("Comptable")},
                                      {QStringLiteral("ReferenceAO"), QStringLiteral("AO-1")}})
                            .num;
      QVERIFY(ao > 0);
      MatchingAO::Matching(ao);
    } else {
      cv->MenuCVFiltrePerso->trigger();
    }
    QWidget *f = Ecrans::SiCharge(QStringLiteral("FormFiltreCV"));
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    // Framed by the window manager, and placed again once framed.
    QTRY_VERIFY(f->frameGeometry() != f->geometry());
    // The placement once framed may come late on a loaded machine: waited for, not slept on.
    QTRY_VERIFY_WITH_TIMEOUT(
        ecran.contains(f->frameGeometry()) &&
            std::abs(f->frameGeometry().center().x() - fenetre->frameGeometry().center().x()) <= 1,
        10000);
    QTest::qWait(200);
    QCoreApplication::processEvents();
    const QRect cadre = f->frameGeometry(), principal = fenetre->frameGeometry();
    Parcours::photoGestionnaire(offre ? QStringLiteral("fenetresnommees-recherche-cv-offre")
                                      : QStringLiteral("fenetresnommees-recherche-candidats"));
    const QString vu =
        QStringLiteral("fenêtre %1,%2 %3x%4 (intérieur en %5,%6), principale %7,%8 %9x%10")
            .arg(cadre.x())
            .arg(cadre.y())
            .arg(cadre.width())
            .arg(cadre.height())
            .arg(f->geometry().x())
            .arg(f->geometry().y())
            .arg(principal.x())
            .arg(principal.y())
            .arg(principal.width())
            .arg(principal.height());
    QVERIFY2(ecran.contains(cadre), qPrintable(vu));
    QVERIFY2(std::abs(cadre.center().x() - principal.center().x()) <= 1, qPrintable(vu));
    // Centred, or higher when the list's paging would be under it; never lower.
    QVERIFY2(cadre.top() <= principal.top() + (principal.height() - cadre.height()) / 2 + 1,
             qPrintable(vu));
    for (QWidget *w :
         {static_cast<QWidget *>(cv->LPage[2]), static_cast<QWidget *>(cv->NbContacts)}) {
      QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
      const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
      QVERIFY2(!cadre.intersects(r),
               qPrintable(w->objectName() + QStringLiteral(" couvert : ") + vu));
    }
  }

  // The company card's finance panel with a quote and an invoice: every column of the list,
  // "Etat" included, in sight.
  void financeDeLaCarte() {
    Support::Environnement env;
    Programme programme({1, 0});
    QVERIFY(!principale().Terminer);
    Parcours::Repondeur repondeur;
    FenetrePrincipale *fenetre = programme.fenetre.get();
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(attendreFenetre(fenetre, ecran));
    const qint64 soc = Fiches::Societes()
                           .inserer({{QStringLiteral("RaisonSociale"), QStringLiteral("MORVAN")}})
                           .num;
    QVERIFY(soc > 0);
    for (const auto &[type, etat] :
         {std::pair{"Devis", "Accepté"}, std::pair{"Facture", "Non réglé"}})
      QVERIFY(Sql::inserer(QStringLiteral("Finance"),
                           {{QStringLiteral("NumSoc"), soc},
                            {QStringLiteral("TypeDocument"), QString::fromUtf8(type)},
                            {QStringLiteral("DateCreation"), Horloge::aujourdhui()},
                            {QStringLiteral("TotalHT"), 3999.0},
                            {QStringLiteral("TotalTTC"), 4798.8},
                            {QStringLiteral("Etat"), QString::fromUtf8(etat)}}) > 0);
    auto *societes =
        qobject_cast<FormProspect *>(fenetre->AmenerDevant(QStringLiteral("FormProspect")));
    QVERIFY(societes);
    societes->AfficherItem(soc);
    societes->Carte->BoutonFinance->Cliquer();
    QTRY_COMPARE(societes->Finance->ListeFinance->count(), 2);
    QStringList fautes = fautesEnVue(societes->Finance->CadreFinance,
                                     QStringLiteral("fenetresnommees-finance"), ecran);
    // The header's words stand over their columns: the list needs no sideways scroll.
    if (societes->Finance->ListeFinance->horizontalScrollBar()->isVisible())
      fautes << QStringLiteral("liste des éléments financiers plus large que son cadre");
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
  }

  // The mail composer with its templates.
  void composeur() {
    Support::Environnement env;
    Programme programme({1, 0});
    QVERIFY(!principale().Terminer);
    Parcours::Repondeur repondeur;
    FenetrePrincipale *fenetre = programme.fenetre.get();
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(attendreFenetre(fenetre, ecran));
    for (const char *nom : {"Cand - Convocation à un entretien", "Relance devis"})
      QVERIFY(Sql::inserer(QStringLiteral("Modeles"),
                           {{QStringLiteral("NomModele"), QString::fromUtf8(nom)},
                            {QStringLiteral("TypeModele"), QStringLiteral("0")},
                            {QStringLiteral("Sujet"), QStringLiteral("Votre candidature")},
                            {QStringLiteral("Contenu"), QStringLiteral("<p>Bonjour,</p>")}}) > 0);
    QWidget *c = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
    QVERIFY(c);
    QVERIFY(QTest::qWaitForWindowExposed(c));
    // A template chosen from its list: its name shows in "Modèle".
    auto *modeles = c->findChild<QListWidget *>(QStringLiteral("ListeModeles"));
    QVERIFY(modeles && modeles->count() > 0);
    QListWidgetItem *choisi = modeles->item(0);
    for (int i = 0; i < modeles->count(); ++i)
      if (modeles->item(i)->text().size() > choisi->text().size()) choisi = modeles->item(i);
    QTest::mouseClick(modeles->viewport(), Qt::LeftButton, {},
                      modeles->visualItemRect(choisi).center());
    auto *nom = c->findChild<QLineEdit *>(QStringLiteral("Text1"));
    QVERIFY(nom);
    QTRY_COMPARE(nom->text(), choisi->text().trimmed());
    const QStringList fautes = fautesEnVue(c, QStringLiteral("fenetresnommees-composeur"), ecran);
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
  }

  // The agenda: its action types, the last one included, and its users.
  void agenda() {
    Support::Environnement env;
    Programme programme({1, 0});
    QVERIFY(!principale().Terminer);
    Parcours::Repondeur repondeur;
    FenetrePrincipale *fenetre = programme.fenetre.get();
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(attendreFenetre(fenetre, ecran));
    QWidget *a = fenetre->AmenerDevant(QStringLiteral("FormNewCal"));
    QVERIFY(a);
    const QStringList fautes = fautesEnVue(a, QStringLiteral("fenetresnommees-agenda"), ecran);
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
  }

  // The candidate card with its offers pane, its "Mobilité" field chosen: the arrow of its
  // list stands beside the field, not over its text.
  void carteCandidatMobilite() {
    Support::Environnement env;
    Programme programme({1, 0});
    QVERIFY(!principale().Terminer);
    Parcours::Repondeur repondeur;
    FenetrePrincipale *fenetre = programme.fenetre.get();
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(attendreFenetre(fenetre, ecran));
    const qint64 num =
        Fiches::Candidats()
            .inserer({{QStringLiteral("Nom"), QStringLiteral("BLANC")},
                      {QStringLiteral("Prenom"), QStringLiteral("Virginie")},
                      {QStringLiteral("Mobilite"), QStringLiteral("Auvergne-Rhône-Alpes")}})
            .num;
    QVERIFY(num > 0);
    auto *cv = qobject_cast<FormCV *>(fenetre->AmenerDevant(QStringLiteral("FormCV")));
    QVERIFY(cv);
    cv->AfficherItem(num);
    QTest::qWait(200);
    auto *volet = cv->findChild<QWidget *>(QStringLiteral("CadreAO"));
    QVERIFY(volet);
    if (!volet->isVisible()) {
      auto *fleche = cv->findChild<QToolButton *>(QStringLiteral("Image2_6"));
      QVERIFY(fleche && fleche->isVisible());
      fleche->click();
      QTest::qWait(200);
    }
    auto *mobilite = cv->findChild<QLineEdit *>(QStringLiteral("Mobilite"));
    QVERIFY(mobilite && mobilite->isVisible());
    QVERIFY(Parcours::clicEcran(mobilite->mapToGlobal(mobilite->rect().center())));
    QTRY_VERIFY(cv->findChild<QToolButton *>(QStringLiteral("Picture1"))->isVisible());
    Parcours::photoGestionnaire(QStringLiteral("fenetresnommees-carte-mobilite"));
    const QStringList fautes = fautesDeDisposition(cv, ecran);
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
  }
};

QTEST_MAIN(TstFenetresNommees)
#include "tst_fenetresnommees.moc"
