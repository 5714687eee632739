// The dashboard driven on a seeded base of each engine: its opening (key figures, the chart of
// new clients copied into "Clients", ranking lists, product list as stored, map), the indicator
// options, the product and user filters (two series), hover and click on the charts and the map
// with the pinned detail list, a detail row opening its company, a refresh picture, a key
// figure's print, and the optimised mode with its message.
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QtTest>
#include <cmath>
#include <tuple>

#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "documents/impression.h"
#include "reports/ecranstableau.h"
#include "reports/formstats.h"
#include "reports/tableaudonnees.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "tableaubanc.h"

using namespace BancTableau;

// The company window as the dashboard reaches it.
class FauxFicheSociete : public QWidget {
  Q_OBJECT
 public:
  static inline QList<qint64> affiches;
  Q_INVOKABLE void AfficherItem(qint64 num) { affiches << num; }
};

namespace {

void bouger(QWidget *w, const QPoint &pos) {
  QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

void cliquer(QWidget *w, const QPoint &pos) {
  QTest::mouseClick(w, Qt::LeftButton, {}, pos);
}

QStringList textes(QTreeWidget *t, int colonne) {
  QStringList l;
  for (int i = 0; i < t->topLevelItemCount(); ++i) l << t->topLevelItem(i)->text(colonne);
  return l;
}

void choisir(QListWidget *l, const QString &texte) {
  const QList<QListWidgetItem *> items = l->findItems(texte, Qt::MatchExactly);
  QVERIFY2(!items.isEmpty(), qPrintable(texte));
  l->scrollToItem(items.first());
  cliquer(l->viewport(), l->visualItemRect(items.first()).center());
}

}  // namespace

class TstFormStats : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  Jeu m_jeu;
  int m_impressions = 0;

  bool ouvrir() {
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    qputenv("TAMSROW_SHARE", (Support::dossierSources() + QStringLiteral("/share")).toUtf8());
    Horloge::fixer(kMaintenant);
    Parametres::InitialiserDefauts();
    Parametres::FixerValeur(QStringLiteral("PremierMois"), QStringLiteral("1"));
    principale().Utilisateur = QStringLiteral("Paul");
    principale().Droits.clear();
    FauxFicheSociete::affiches.clear();
    Ecrans::Enregistrer(QStringLiteral("FormProspect"), [] { return new FauxFicheSociete; });
    Tableau::EnregistrerEcrans();
    FormStats::DefinirGraineCarte(7);
    m_impressions = 0;
    ModImpression::DefinirApercu([this](PageWeb &) {
      ++m_impressions;
      return false;
    });
    if (!m_base->ouverte()) return false;
    // Two users named with an apostrophe on the users page: the program lists them, and their
    // copies write, with a blank in its place.
    if (Support::semerUtilisateurs(
            {QStringLiteral("Anne d'Arc"), QStringLiteral("O'Brien"), QStringLiteral("Paul")}) !=
        QStringList{QStringLiteral("Anne d Arc"), QStringLiteral("O Brien"),
                    QStringLiteral("Paul")})
      return false;
    m_jeu = semer(QStringLiteral("O Brien"));
    semerActions(m_jeu, QStringLiteral("Anne d Arc"));
    for (const auto &[nom, cp] : {std::pair{"Paris", "75011"}, std::pair{"Créteil", "94000"},
                                  std::pair{"Bordeaux", "33000"}, std::pair{"Lille", "59000"}})
      societe(QString::fromUtf8(nom), {{QStringLiteral("CP"), QString::fromLatin1(cp)},
                                       {QStringLiteral("Ville"), QString::fromUtf8(nom)},
                                       {QStringLiteral("Categorie"), QStringLiteral("CLIENT")},
                                       {QStringLiteral("DateCreation"), dh("2020-01-01 00:00")}});
    // A deleted company and a candidate's own record: neither counted nor plotted.
    for (const auto &[nom, cp, ville, categorie] :
         {std::tuple{"Supprimée", "31000", "Toulouse", "Corbeille Trash"},
          std::tuple{"PARTICULIER DUPONT Jean", "69003", "Lyon", "CANDIDATS"}})
      societe(QString::fromUtf8(nom), {{QStringLiteral("CP"), QString::fromLatin1(cp)},
                                       {QStringLiteral("Ville"), QString::fromUtf8(ville)},
                                       {QStringLiteral("Categorie"), QString::fromUtf8(categorie)},
                                       {QStringLiteral("DateCreation"), dh("2020-01-01 00:00")}});
    return true;
  }

  FormStats *ecran() {
    auto *f = qobject_cast<FormStats *>(Ecrans::Devant(QStringLiteral("FormStats")));
    if (f) {
      f->resize(1366, 700);
      f->show();
      DonneesTableau::AttendreTout();
    }
    return f;
  }

 private slots:
  void cleanup() {
    DonneesTableau::AttendreTout();
    Ecrans::DechargerTout();
    ModImpression::DefinirApercu({});
    FormStats::DefinirGraineCarte(std::nullopt);
  }
  void cleanupTestCase() {
    m_base.reset();
    m_env.reset();
  }

  void tableau_data() { Support::moteurs_data(); }
  void tableau() {
    QVERIFY2(ouvrir(), m_base->erreur());
    FormStats *f = ecran();
    QVERIFY(f);
    QCOMPARE(f->tachesEnCours(), 0);
    QVERIFY(!f->Progression->isVisible());
    // Key figures; "Clients" are the chart's totals of new clients.
    QStringList chiffres;
    for (QLabel *l : f->ChiffreCle) chiffres << l->text();
    // A company created or made client on the first day of a period at midnight counts in it.
    // Thousands apart, as French figures are written.
    // The turnover, and what clients owe, less the credit note of 2,50 that cancels no invoice.
    QCOMPARE(chiffres, (QStringList{"1\u00A0598", "5", "5", "1\u00A0298", "0", "1\u00A0598", "4",
                                    "2", "1\u00A0298", "0"}));
    QCOMPARE(f->Total1an->text(), QStringLiteral("5"));
    QCOMPARE(f->TotalEx->text(), QStringLiteral("2"));
    QCOMPARE(f->CadreBleu1->hauteurs(0)[0], 1.0);
    QCOMPARE(f->CadreBleu1->hauteurs(0)[3], 1.0 / 2.0);
    // The row without a figure of its own is not shown ("?").
    QVERIFY(!f->ChiffreCle[4]->isVisible() && !f->ChiffreCle[9]->isVisible());
    for (QLabel *l : f->findChildren<QLabel *>())
      QVERIFY2(!l->isVisible() || l->text() != QLatin1String("?"), "ligne « ? » montrée");
    QVERIFY(!f->ChoixProduit->isEnabled());
    // Ranking lists and the articles as stored.
    QCOMPARE(textes(f->ListView1, 0), (QStringList{"Chaise d'écolier", "Table"}));
    QCOMPARE(textes(f->ListView1, 1), (QStringList{"1\u00A0000,00", "300,50"}));
    QCOMPARE(textes(f->ListView2, 0), (QStringList{"Alpha", "Beta l'Ancienne"}));
    QVERIFY(f->ChoixProduit->findText(QStringLiteral("Chaise d'écolier")) > 0);
    QCOMPARE(f->ChoixProduit->findText(QStringLiteral("Chaise d''écolier")), -1);
    // Paris, Créteil, Bordeaux and Lille: the deleted company and the candidate's own record
    // get no marker.
    QCOMPARE(f->Image1->marqueurs().size(), 4);
    Support::photo(f, QStringLiteral("formstats-ouverture") + Support::suffixe());
    // The action types show whole in their list (no sideways scrolling), each named in full
    // in its tooltip.
    QListWidget *types = f->ListeActions;
    QVERIFY(types->count() > 5);
    QVERIFY(!types->horizontalScrollBar()->isVisible());
    const int place = types->viewport()->width() -
                      2 * types->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 4;
    for (int i = 0; i < types->count(); ++i) {
      QCOMPARE(types->item(i)->toolTip(), types->item(i)->text());
      QVERIFY2(types->fontMetrics().horizontalAdvance(types->item(i)->text()) <= place,
               qPrintable(types->item(i)->text() + QStringLiteral(" > %1").arg(place)));
    }

    // An option: the invoiced amounts, the product list enabled.
    cliquer(f->DonneeGraph[2], QPoint(8, f->DonneeGraph[2]->height() / 2));
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(f->optionChoisie(), 2);
    QVERIFY(f->ChoixProduit->isEnabled());
    QCOMPARE(f->Total1an->text(), QStringLiteral("1\u00A0598"));
    QCOMPARE(f->TotalEx->text(), QStringLiteral("1\u00A0598"));
    QCOMPARE(f->ChiffreCle[2]->text(), QStringLiteral("5"));  // only the opening copies them
    // The product with an apostrophe.
    const int chaise = f->ChoixProduit->findText(QStringLiteral("Chaise d'écolier"));
    f->ChoixProduit->setCurrentIndex(chaise);
    emit f->ChoixProduit->activated(chaise);
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(f->Total1an->text(), QStringLiteral("1\u00A0200"));
    f->ChoixProduit->setCurrentIndex(0);
    emit f->ChoixProduit->activated(0);
    QVERIFY(DonneesTableau::AttendreTout());
    // A user named with an apostrophe added to "Tous": two series, the second one all users.
    choisir(f->ChoixUtilisateurs, QStringLiteral("O Brien"));
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(f->Util1->text(), QStringLiteral("O Brien"));
    QCOMPARE(f->Util2->text(), QStringLiteral("Tous"));
    QCOMPARE(f->Total1an->text(), QStringLiteral("1\u00A0898"));  // 300 and 1 598
    QVERIFY(f->CadreBleu1->serieVisible(1));
    QCOMPARE(f->CadreBleu1->hauteurs(0)[7], 1.0);

    // Hover over February: the second series' value; a click pins the month's invoices.
    const QPoint fevrier = f->CadreBleu1->rectBarre(0, 7).center();
    bouger(f->CadreBleu1, fevrier);
    QVERIFY(f->Infobulle->isVisible());
    QCOMPARE(f->PeriodeInfobulle->text(), QStringLiteral("Février 2024"));
    QCOMPARE(f->Texte->text(), QStringLiteral("Montant des factures émises :1500"));
    QVERIFY(!f->infobulleDetail());
    cliquer(f->CadreBleu1, fevrier);
    QVERIFY(DonneesTableau::AttendreTout());
    QVERIFY(f->infobulleFigee());
    QVERIFY(f->infobulleDetail());
    QVERIFY(f->Image8->isVisible());
    QCOMPARE(textes(f->ListView3, 0), (QStringList{"10/02/2024", "20/02/2024"}));
    QCOMPARE(textes(f->ListView3, 2), (QStringList{"Alpha", "Beta l'Ancienne"}));
    // Pinned: moving over the chart or the background changes nothing.
    bouger(f->CadreBleu1, f->CadreBleu1->rectBarre(0, 2).center());
    QCOMPARE(f->PeriodeInfobulle->text(), QStringLiteral("Février 2024"));
    bouger(f, QPoint(f->width() / 2, 8));
    QVERIFY(f->Infobulle->isVisible());
    Support::photo(f, QStringLiteral("formstats-detail") + Support::suffixe());
    // The detail's export needs right 5.
    {
      principale().Droits = QStringLiteral("1;1;1;1;1;0;1;1");
      Systeme::RepondeurEnregistreur refus;
      cliquer(f->Image10, QPoint(4, 4));
      QCOMPARE(refus.textes(), QStringList{QStringLiteral(
                                   "Vous n'avez pas les habilitations pour exporter ce contenu")});
      principale().Droits.clear();
    }
    // A detail row opens its company.
    QTreeWidgetItem *ligne = f->ListView3->topLevelItem(1);
    cliquer(f->ListView3->viewport(), f->ListView3->visualItemRect(ligne).center());
    QCOMPARE(f->numSocChoisie(), m_jeu.b);
    QCOMPARE(FauxFicheSociete::affiches, QList<qint64>{m_jeu.b});
    // Closing the frame; a hover frame goes when the mouse leaves for the background.
    cliquer(f->Image9, QPoint(4, 4));
    QVERIFY(!f->Infobulle->isVisible());
    QVERIFY(!f->infobulleFigee());
    bouger(f->CadreBleu1, fevrier);
    QVERIFY(f->Infobulle->isVisible());
    bouger(f, QPoint(f->width() / 2, 8));
    QVERIFY(!f->Infobulle->isVisible());

    // Actions per user: nothing before a type is chosen, then the user's calls by month.
    choisir(f->ListeUtilisateurs, QStringLiteral("Anne d Arc"));
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(f->CadreBleu3->hauteurs(0)[11], 0.0);
    choisir(f->ListeActions, QStringLiteral("Contact téléphonique"));
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(f->nbActionsMois()[12], 2);
    QCOMPARE(f->nbActionsMois()[0], 1);
    QCOMPARE(f->CadreBleu3->hauteurs(0)[11], 0.2);
    const QPoint juin = f->CadreBleu3->rectBarre(0, 11).center();
    bouger(f->CadreBleu3, juin);
    QCOMPARE(f->PeriodeInfobulle->text(), QStringLiteral("Juin 2024"));
    QCOMPARE(f->Texte->text(), QStringLiteral("Nombre d'actions : 2"));
    cliquer(f->CadreBleu3, juin);
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(f->ListView3->topLevelItemCount(), 2);
    QVERIFY(f->Infobulle->geometry().bottom() <= f->height());
    QVERIFY(f->requeteDetail().sql().contains(QLatin1String("Societes.Num")));
    cliquer(f->CadreBleu3, juin);
    QVERIFY(!f->infobulleFigee());

    // The map plots the companies the key figures count: no marker in the cells of Toulouse
    // (the trash) and Lyon (a candidate's own record); Lille's marker is there.
    const auto marqueursDans = [f](int colonne, int ligne) {
      int n = 0;
      for (const ReglesTableau::Marqueur &m : f->Image1->marqueurs())
        n += int(std::floor(m.x)) == colonne && int(std::floor(m.y)) == ligne;
      return n;
    };
    QCOMPARE(marqueursDans(8, 14), 0);
    QCOMPARE(marqueursDans(11, 11), 0);
    QCOMPARE(marqueursDans(9, 4), 1);
    // The Paris region's cell names the region and lists the companies of all its départements.
    bouger(f, QPoint(f->width() / 2, 8));
    const QPoint paris = f->Image1->versEcran(9.5, 7.5).toPoint();
    bouger(f->Image1, paris);
    QVERIFY(f->Infobulle->isVisible());
    QCOMPARE(f->Texte->text(), QStringLiteral("Ile de France"));
    QCOMPARE(f->PeriodeInfobulle->text(), QStringLiteral("Ile de France"));
    cliquer(f->Image1, paris);
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(textes(f->ListView3, 0),
             (QStringList{QStringLiteral("Créteil"), QStringLiteral("Paris")}));
    cliquer(f->Image9, QPoint(4, 4));
    // Lille's marker shares its cell with Pas-de-Calais: the caption names both, the list
    // holds Lille.
    bouger(f, QPoint(f->width() / 2, 8));
    const QPoint lille = f->Image1->versEcran(9.5, 4.5).toPoint();
    bouger(f->Image1, lille);
    QCOMPARE(f->Texte->text(), QStringLiteral("Départements :59, 62"));
    QCOMPARE(f->PeriodeInfobulle->text(), QStringLiteral("Nord (59), Pas-de-Calais (62)"));
    cliquer(f->Image1, lille);
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(f->Texte->text(), QStringLiteral("Départements :59, 62"));
    QCOMPARE(textes(f->ListView3, 0), QStringList{QStringLiteral("Lille")});
    Support::photo(f, QStringLiteral("formstats-carte") + Support::suffixe());
    cliquer(f->Image9, QPoint(4, 4));

    // A refresh picture computes its panel again.
    societe(QStringLiteral("Nouvelle"), {{QStringLiteral("DateCreation"), dh("2024-06-14 09:00")}});
    cliquer(f->Rafraichir[0], QPoint(4, 4));
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(f->ChiffreCle[1]->text(), QStringLiteral("6"));
    QCOMPARE(f->ChiffreCle[6]->text(), QStringLiteral("5"));
    // A key figure prints its list (the page is written, then previewed when it loads in time:
    // a loaded machine may let the page component's first start run past its wait).
    QFile::remove(ModImpression::CheminPage());
    cliquer(f->ChiffreCle[1], QPoint(2, 2));
    const auto page = [] {
      QFile fichier(ModImpression::CheminPage());
      return fichier.open(QIODevice::ReadOnly) ? QString::fromUtf8(fichier.readAll()) : QString();
    };
    QVERIFY(page().contains(QLatin1String("Chiffre d affaire 365 jours glissants")));
    QVERIFY(page().contains(QLatin1String("Alpha")));
    cliquer(f->ChiffreCle[8], QPoint(2, 2));
    QVERIFY(page().contains(QStringLiteral("Créances clients")));
    // Other figures print nothing.
    QFile::remove(ModImpression::CheminPage());
    cliquer(f->ChiffreCle[5], QPoint(2, 2));
    QVERIFY(!QFile::exists(ModImpression::CheminPage()));
  }

  // The program's own user ("Systeme" in the base) reads "Système" in both user lists and
  // in the legend; choosing it counts the actions stored under its stored name.
  // The first month of the financial year: "3abc" counts from March and stays as typed; a text
  // that names no month becomes "1".
  void premierMois_data() { Support::moteurs_data(); }
  void premierMois() {
    QVERIFY2(ouvrir(), m_base->erreur());
    for (const auto &[texte, garde] : {std::pair{"3abc", "3abc"}, std::pair{"abc", "1"}}) {
      Ecrans::DechargerTout();
      QVERIFY(Parametres::FixerValeur(QStringLiteral("PremierMois"), QString::fromLatin1(texte)));
      QVERIFY(ecran());
      QCOMPARE(Parametres::Valeur(QStringLiteral("PremierMois")), QString::fromLatin1(garde));
    }
  }

  void utilisateurSysteme_data() { Support::moteurs_data(); }
  void utilisateurSysteme() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Support::semerUtilisateurs({QStringLiteral("Systeme")});
    BancTableau::evenement(m_jeu.a, QStringLiteral("Systeme"), "2024-06-12 09:00",
                           QStringLiteral("(Contact téléphonique)"));
    FormStats *f = ecran();
    QVERIFY(f);
    // The clients' ranking heads its column with what its rows are.
    QCOMPARE(f->ListView2->headerItem()->text(0), QStringLiteral("Client"));
    QCOMPARE(f->ListView1->headerItem()->text(0), QStringLiteral("Article"));
    for (QListWidget *l : {f->ListeUtilisateurs, f->ChoixUtilisateurs}) {
      QVERIFY(l->findItems(QStringLiteral("Systeme"), Qt::MatchExactly).isEmpty());
      QCOMPARE(l->findItems(QStringLiteral("Système"), Qt::MatchExactly).size(), 1);
    }
    choisir(f->ChoixUtilisateurs, QStringLiteral("Système"));
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(f->Util1->text(), QStringLiteral("Système"));
    choisir(f->ListeUtilisateurs, QStringLiteral("Système"));
    choisir(f->ListeActions, QStringLiteral("Contact téléphonique"));
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(f->nbActionsMois()[12], 1);
  }

  // A user restricted to his service: the user lists hold only the users it sees, the figures
  // only his companies; an administrator's change of his rights reads them all again.
  void restreint_data() { Support::moteurs_data(); }
  void restreint() {
    QVERIFY2(ouvrir(), m_base->erreur());
    for (const auto &[nom, service] :
         {std::pair{"Paul", "VENTES"}, std::pair{"Anne d'Arc", "VENTES_NORD"},
          std::pair{"O'Brien", "ACHATS"}})
      QVERIFY(Support::semer(QStringLiteral("UPDATE Utilisateurs SET Parametres = ? WHERE "
                                            "Utilisateur = ?"),
                             {QStringLiteral("MonService=%1\r\n").arg(QLatin1String(service)),
                              QString::fromLatin1(nom)})
                  .isActive());
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    const auto retablir =
        qScopeGuard([] { Parametres::FixerValeur(QStringLiteral("MonService"), QString()); });
    principale().Droits = QStringLiteral("1;").repeated(18);  // rights 15 to 17 held
    FormStats *f = ecran();
    QVERIFY(f);
    const auto noms = [](const QListWidget *l) {
      QStringList t;
      for (int i = 0; i < l->count(); ++i) t << l->item(i)->text();
      return t;
    };
    QCOMPARE(noms(f->ListeUtilisateurs), (QStringList{"Anne d Arc", "Paul"}));
    QCOMPARE(noms(f->ChoixUtilisateurs), (QStringList{"Tous", "Anne d Arc", "Paul"}));
    // O Brien's client is no client of his.
    QCOMPARE(textes(f->ListView2, 0), QStringList{"Alpha"});

    // The administrator lifts the restriction: the window reads everything again.
    principale().Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;0;0;0;");
    emit Portail::SuiviDroits::instance().VisibiliteChangee();
    QTRY_COMPARE(noms(f->ListeUtilisateurs), (QStringList{"Anne d Arc", "O Brien", "Paul"}));
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(noms(f->ChoixUtilisateurs), (QStringList{"Tous", "Anne d Arc", "O Brien", "Paul"}));
    QCOMPARE(textes(f->ListView2, 0), (QStringList{"Alpha", "Beta l'Ancienne"}));
    QVERIFY(f->ChoixProduit->findText(QStringLiteral("Chaise d'écolier")) > 0);
  }

  void modeOptimise_data() { Support::moteurs_data(); }
  void modeOptimise() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Parametres::FixerValeur(QStringLiteral("ModeRapide"), QStringLiteral("1"));
    Systeme::RepondeurEnregistreur messages;
    FormStats *f = ecran();
    QVERIFY(f);
    QTRY_COMPARE(messages.textes().size(), 1);
    QVERIFY(messages.textes().first().startsWith(QStringLiteral("Vous êtes en mode optimisé.")));
    for (QLabel *l : f->ChiffreCle) QCOMPARE(l->text(), QStringLiteral("0"));
    QCOMPARE(f->ListView1->topLevelItemCount(), 0);
    QCOMPARE(f->Image1->marqueurs().size(), 0);
    QCOMPARE(f->Total1an->text(), QStringLiteral("0"));
    // The chart's refresh fills it, not the "Clients" figures.
    cliquer(f->Rafraichir[1], QPoint(4, 4));
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(f->Total1an->text(), QStringLiteral("5"));
    QCOMPARE(f->ChiffreCle[2]->text(), QStringLiteral("0"));
    cliquer(f->Rafraichir[3], QPoint(4, 4));
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(f->Image1->marqueurs().size(), 4);
    // A work stopped before its end leaves its panel as it was.
    cliquer(f->Rafraichir[0], QPoint(4, 4));
    QVERIFY(f->BoutonArreter->isVisibleTo(f));
    f->Arreter();
    QCOMPARE(f->tachesEnCours(), 0);
    QVERIFY(!f->BoutonArreter->isVisibleTo(f));
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(f->ChiffreCle[0]->text(), QStringLiteral("0"));
    QCOMPARE(f->Message->text(), QStringLiteral("Calcul interrompu"));
  }
};

QTEST_MAIN(TstFormStats)
#include "tst_formstats.moc"
