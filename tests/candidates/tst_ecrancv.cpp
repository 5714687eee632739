// The candidate screen driven as a recruiter does, on a seeded base of both engines:
// typing with its suggestions, Enter and the magnifier's stages, Ctrl and Shift selections,
// a drag onto a status, the pop-up menus by right and selection, the predefined filters, the
// paging labels, the statement window, the basket and the layout at 1366 x 768. The CV
// search window, the offer pane and the card are recording stand-ins. With
// TAMSROW_TEST_SHOTS set, the steps save pictures of the window there.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include "candidates/formcv.h"
#include "candidates/infobullecv.h"
#include "candidates/modelelistecv.h"
#include "candidates/reglescv.h"
#include "candidates/testcv.h"
#include "candidates/voletscv.h"
#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/environnement.h"

using namespace ArbreCV;

// The CV search window as the list uses it: its criteria and what it was asked.
class RechercheTemoin : public QWidget {
  Q_OBJECT
 public:
  QStringList appels;
  Q_INVOKABLE void ReinitialiserValeurs() {
    appels << QStringLiteral("ReinitialiserValeurs");
    for (const char *c : {"Nom", "Champ", "Condition", "Valeur", "Competences"})
      setProperty(c, QString());
  }
  Q_INVOKABLE void Soumettre() {
    appels << QStringLiteral("Soumettre ") + property("Competences").toString() +
                  QStringLiteral(" ") + property("ValDepart").toString();
  }
  Q_INVOKABLE void OublierCriteres() {
    appels << QStringLiteral("OublierCriteres");
    hide();
  }
};

using TestsCV::cliquerArbre;
using TestsCV::photo;
using TestsCV::souris;
using TestsCV::suffixe;

namespace {

RechercheTemoin *g_recherche = nullptr;

// A caption in rich text, as the user reads it.
QString lisible(const QString &texte) {
  QTextDocument d;
  d.setHtml(texte);
  return d.toPlainText();
}

qint64 ajouter(const char *nom, const char *prenom, const char *statut, const char *fonction = "") {
  return Support::AjouterCandidat({{QStringLiteral("Nom"), QString::fromUtf8(nom)},
                                   {QStringLiteral("Prenom"), QString::fromUtf8(prenom)},
                                   {QStringLiteral("StatutCV"), QString::fromUtf8(statut)},
                                   {QStringLiteral("Fonction"), QString::fromUtf8(fonction)},
                                   {QStringLiteral("DateIntegration"), QDate(2025, 1, 10)}});
}

QString statut(qint64 num) {
  return Sql::valeur(QStringLiteral("SELECT StatutCV FROM CV WHERE Num = ?"), {num}).toString();
}

QRect rectDe(FormCV &f, qint64 num) {
  const Noeud *n = f.arbre().noeud(QLatin1Char('s') + QString::number(num));
  if (!n) return {};
  const QModelIndex i = f.modele()->indexDe(n);
  f.ListeCV->scrollTo(i);
  return f.ListeCV->visualRect(i);
}

QRect rectGroupe(FormCV &f, const QString &cle) {
  const QModelIndex i = f.modele()->indexDe(f.arbre().noeud(cle));
  f.ListeCV->scrollTo(i);
  return f.ListeCV->visualRect(i);
}

}  // namespace

class TstEcranCV : public TestsCV::Banc {
  Q_OBJECT
  QList<QMenu *> m_menus;
  QStringList m_saisies;
  QList<qint64> m_cartes;

  std::unique_ptr<FormCV> ecran(int largeur = 1366, int hauteur = 700) {
    auto f = std::make_unique<FormCV>();
    f->resize(largeur, hauteur);
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get())) return nullptr;
    return f;
  }

 private slots:
  void init() {
    preparer(QStringLiteral("Jeanne"));
    Horloge::fixer(QDateTime(QDate(2026, 3, 3), QTime(10, 30)));
    Ecrans::Enregistrer(QStringLiteral("FormFiltreCV"), [] {
      g_recherche = new RechercheTemoin;
      return g_recherche;
    });
    m_menus.clear();
    m_cartes.clear();
    FormCV::DefinirAfficheurMenu([this](QMenu *menu, const QPoint &) { m_menus << menu; });
    FormCV::DefinirSaisie([this](const QString &, const QString &) {
      return m_saisies.isEmpty() ? QString() : m_saisies.takeFirst();
    });
    VoletsCV::AfficherCarte.Lier([this](qint64 n) {
      m_cartes << n;
      return true;
    });
  }
  void cleanup() {
    Ecrans::DechargerTout();
    g_recherche = nullptr;
    FormCV::DefinirAfficheurMenu({});
    FormCV::DefinirSaisie({});
    VoletsCV::AfficherCarte.Delier();
    VoletsCV::CreerVoletAO.Delier();
    VoletsCV::ChargerAffectations.Delier();
    Systeme::InfobulleCV.Delier();
    liberer();
  }

  // Typing shows the suggestions and the refine pane; a suggestion chosen runs the search;
  // Enter and the magnifier go through names, job titles and the full text.
  void rechercheRapide_data() { Support::moteurs_data(); }
  void rechercheRapide() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QCOMPARE(Support::SemerCandidats({120, 7, {}}), 120);
    const qint64 java = ajouter("Java", "Paul", "Vivier");
    const qint64 dev = ajouter("Martin", "Lea", "Vivier", "Développeur Java");
    auto f = ecran();
    QVERIFY(f);
    QTest::keyClicks(f->RechercheCV, QStringLiteral("d"));
    QVERIFY(f->ListeTermes->isHidden());
    QVERIFY(f->Frame6->isHidden());
    f->RechercheCV->insert(QStringLiteral("év"));
    QVERIFY(f->ListeTermes->isVisible());
    QCOMPARE(f->ListeTermes->itemAt(QPoint(3, 3))->text(), QStringLiteral("DEVELOPER"));
    QVERIFY(f->Frame6->isVisible());
    QCOMPARE(f->ToutAfficher->text(), QStringLiteral("Tout afficher"));
    photo(f.get(), QStringLiteral("ecrancv-suggestions") + suffixe());

    // Enter: names first (stage 1), then job titles (stage 2), then the full text; each
    // stage says under the box what it found and what Enter does next.
    QVERIFY(f->LibRecherche->isHidden());
    f->RechercheCV->setText(QStringLiteral("java"));
    QTest::keyClick(f->RechercheCV, Qt::Key_Return);
    QCOMPARE(f->RechercheCV->text(), QStringLiteral("java"));
    QCOMPARE(f->EtapeRecherche(), 1);
    QVERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(java)));
    QVERIFY(!f->arbre().noeud(QStringLiteral("s%1").arg(dev)));
    QCOMPARE(g_recherche->property("Nom").toString(), QStringLiteral("java"));
    QVERIFY(f->LibRecherche->isVisible());
    QCOMPARE(lisible(f->LibRecherche->text()),
             QStringLiteral("« java » : 1 candidat trouvé dans les noms. Entrée de nouveau : "
                            "chercher dans les fonctions."));
    photo(f.get(), QStringLiteral("ecrancv-noms") + suffixe());
    QTest::mouseClick(f->LoupeCV, Qt::LeftButton);
    QCOMPARE(f->EtapeRecherche(), 2);
    QVERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(dev)));
    QCOMPARE(g_recherche->property("Valeur").toString(), QStringLiteral("java"));
    QCOMPARE(g_recherche->property("Champ").toString(), QStringLiteral("Fonction"));
    // The seeded candidates hold job titles with "java" too: each one counts.
    const qint64 fonctionsJava =
        Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV WHERE LOWER(Fonction) LIKE ?"),
                    {QStringLiteral("%java%")})
            .toLongLong();
    QVERIFY(fonctionsJava > 1);
    QCOMPARE(lisible(f->LibRecherche->text()),
             QStringLiteral("« java » : %1 candidats trouvés dans les fonctions. Entrée de "
                            "nouveau : chercher dans le texte des CV.")
                 .arg(fonctionsJava));
    // The caption's link is Enter again.
    g_recherche->appels.clear();
    f->LibRecherche_Lien(QStringLiteral("#suivante"));
    QCOMPARE(f->EtapeRecherche(), 0);
    QVERIFY(g_recherche->appels.contains(QStringLiteral("Soumettre java ")));
    QVERIFY(f->Frame6->isHidden());
    // The names matched: Enter again starts over with them.
    QVERIFY2(lisible(f->LibRecherche->text())
                 .endsWith(QStringLiteral(" dans le texte des CV. Entrée de nouveau : chercher "
                                          "dans les noms.")),
             qPrintable(f->LibRecherche->text()));
    // Another text typed: the caption told of the one before and goes.
    f->RechercheCV->setText(QStringLiteral("jav"));
    QVERIFY(f->LibRecherche->isHidden());

    // A suggestion chosen completes the last word and runs the search.
    f->RechercheCV->setText(QStringLiteral("chef de proj"));
    const int i = RechercheCV::Suggestion(QStringLiteral("projet"));
    QVERIFY(i >= 0);
    g_recherche->appels.clear();
    f->ListeTermes_Click(i);
    QCOMPARE(f->RechercheCV->text(), QStringLiteral("chef de projet"));
    QVERIFY(f->ListeTermes->isHidden());
    QVERIFY(!g_recherche->appels.isEmpty());

    // An empty text is refused.
    Systeme::RepondeurEnregistreur repondeur;
    f->RechercheCV->clear();
    QTest::keyClick(f->RechercheCV, Qt::Key_Return);
    QCOMPARE(repondeur.dernier(), QStringLiteral("Veuillez saisir un terme à rechercher"));
  }

  // Clicks on candidates: shown on the card, Ctrl and Shift selections, a plain click
  // clears them; right clicks pop the menus with their items set by rights and selection.
  void selectionsEtMenus_data() { Support::moteurs_data(); }
  void selectionsEtMenus() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QList<qint64> n;
    for (const char *nom : {"Alpha", "Bravo", "Charlie", "Delta"}) n << ajouter(nom, "X", "Vivier");
    const qint64 autre = ajouter("Echo", "Y", "Placé");
    QVERIFY(Sql::modifier(QStringLiteral("CV"),
                          {{QStringLiteral("NomFichier"), QStringLiteral("cv Alpha.PDF")}},
                          Filtre(QStringLiteral("Num = ?"), {n[0]})) == 1);
    QStringList droits(21, QStringLiteral("1"));
    droits[1] = QStringLiteral("0");
    principale().Droits = droits.join(u';');
    auto f = ecran();
    QVERIFY(f);
    QTRY_VERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(n[3])));
    cliquerArbre(*f, rectDe(*f, n[0]));
    QCOMPARE(m_cartes, QList<qint64>{n[0]});
    QCOMPARE(f->Num(), n[0]);
    cliquerArbre(*f, rectDe(*f, n[2]), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(f->SelectionCV(), QStringLiteral("%1 %2 ").arg(n[0]).arg(n[2]));
    QCOMPARE(m_cartes.size(), 1);  // Ctrl never changes the candidate shown
    cliquerArbre(*f, rectDe(*f, n[3]), Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(f->SelectionCV(), QStringLiteral("%1 %2 %3 %4 %5 %6 ")
                                   .arg(n[0])
                                   .arg(n[2])
                                   .arg(n[0])
                                   .arg(n[1])
                                   .arg(n[2])
                                   .arg(n[3]));
    photo(f.get(), QStringLiteral("ecrancv-selection") + suffixe());
    // A right click keeps the selection: edit not offered; without right 1 neither the delete
    // nor the merge (which deletes one of the two) is.
    cliquerArbre(*f, rectDe(*f, n[1]), Qt::RightButton);
    QCOMPARE(m_menus, QList<QMenu *>{f->MenuCandidat});
    QVERIFY(f->ClicDroit());
    QVERIFY(!f->MenuFusionCand->isEnabled());
    QVERIFY(!f->MenuModifierCand->isEnabled());
    QVERIFY(!f->MenuSupprimerCand->isVisible());
    QVERIFY(!f->reanalPDF->isVisible());
    QCOMPARE(f->MenuStatut.size() > 0, true);
    bool coche = false;
    for (QAction *a : f->MenuStatut)
      coche |= a->isChecked() && a->text() == QStringLiteral("Vivier");
    QVERIFY(coche);
    // A plain click empties the selection and shows the clicked candidate.
    cliquerArbre(*f, rectDe(*f, autre));
    QVERIFY(f->SelectionCV().isEmpty());
    QCOMPARE(f->Num(), autre);
    QCOMPARE(f->arbre().noeud(QStringLiteral("s%1").arg(n[2]))->fond, 0xFFFFFF);
    // Right click on Alpha (a .PDF file): re-analysis offered, edit enabled.
    m_menus.clear();
    cliquerArbre(*f, rectDe(*f, n[0]), Qt::RightButton);
    QVERIFY(f->reanalPDF->isVisible());
    QVERIFY(f->MenuModifierCand->isEnabled());
    QVERIFY(!f->MenuFusionCand->isEnabled());
    // Right click on a group: its candidates; the delete item greyed without right 1.
    m_menus.clear();
    cliquerArbre(*f, rectGroupe(*f, QStringLiteral("Vivier")), Qt::RightButton);
    QCOMPARE(m_menus, QList<QMenu *>{f->MenuParent});
    QCOMPARE(f->CVDuGroupe(),
             QStringLiteral("%1,%2,%3,%4").arg(n[0]).arg(n[1]).arg(n[2]).arg(n[3]));
    QVERIFY(!f->MenuSupprimerCat->isEnabled());
    // The hover card is asked for the node under the pointer.
    QStringList survols;
    Systeme::InfobulleCV.Lier([&](int, int, int, const QString &t) { survols << t; });
    souris(f->ListeCV->viewport(), QEvent::MouseMove, rectDe(*f, n[1]).center(), Qt::NoButton,
           Qt::NoButton);
    QCOMPARE(survols.size(), 1);
    QVERIFY(survols.first().startsWith(QStringLiteral("Bravo")));
  }

  // A drag from one status onto another writes the status and moves the nodes; Annuler
  // changes nothing; "CV supprimés" asks for right 1; a file root is no target.
  void glisserSurUnStatut_data() { Support::moteurs_data(); }
  void glisserSurUnStatut() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 a = ajouter("Alpha", "X", "Vivier");
    const qint64 b = ajouter("Bravo", "X", "Vivier");
    const qint64 c = ajouter("Charlie", "X", "Vivier");
    const qint64 p = ajouter("Papa", "X", "Placé");
    ajouter("Sierra", "X", "CV supprimés");
    auto f = ecran();
    QVERIFY(f);
    QTRY_VERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(c)));
    QWidget *v = f->ListeCV->viewport();
    auto glisser = [&](qint64 source, const QRect &cible) {
      const QPoint depart = rectDe(*f, source).center();
      souris(v, QEvent::MouseMove, depart, Qt::NoButton, Qt::NoButton);
      souris(v, QEvent::MouseButtonPress, depart, Qt::LeftButton, Qt::LeftButton);
      souris(v, QEvent::MouseMove, cible.center(), Qt::NoButton, Qt::LeftButton);
      QCOMPARE(v->cursor().shape(), Qt::DragMoveCursor);
      souris(v, QEvent::MouseButtonRelease, cible.center(), Qt::LeftButton, Qt::NoButton);
      QCoreApplication::processEvents();
    };
    // Select Bravo with Ctrl, then drag Alpha onto Papa's group.
    cliquerArbre(*f, rectDe(*f, a));
    cliquerArbre(*f, rectDe(*f, b), Qt::LeftButton, Qt::ControlModifier);
    {
      Systeme::RepondeurEnregistreur repondeur(1);
      Systeme::EcrireFichier(principale().Chemin + QStringLiteral("/PJ/CacheCV- 1.txt"),
                             QStringLiteral("x"));
      glisser(a, rectDe(*f, p));
      QCOMPARE(repondeur.dernier(),
               QStringLiteral(
                   "Confirmez-vous le changement de statut de(s) CV sélectionné(s) vers Placé ?"));
    }
    QCOMPARE(statut(a), QStringLiteral("Placé"));
    QCOMPARE(statut(b), QStringLiteral("Placé"));
    QCOMPARE(statut(c), QStringLiteral("Vivier"));
    QCOMPARE(f->arbre().noeud(QStringLiteral("s%1").arg(a))->parent->texte,
             QStringLiteral("Placé"));
    QCOMPARE(f->arbre().noeud(QStringLiteral("s%1").arg(b))->parent->texte,
             QStringLiteral("Placé"));
    QVERIFY(f->SelectionCV().isEmpty());
    QVERIFY(!QFile::exists(principale().Chemin + QStringLiteral("/PJ/CacheCV- 1.txt")));
    photo(f.get(), QStringLiteral("ecrancv-glisser") + suffixe());
    {
      Systeme::RepondeurEnregistreur repondeur(2);
      glisser(c, rectDe(*f, p));
      QCOMPARE(repondeur.nombre(), 1);
    }
    QCOMPARE(statut(c), QStringLiteral("Vivier"));
    {
      // Without right 13 the drop is refused at once: no question first, nothing written.
      QStringList droits(21, QStringLiteral("1"));
      droits[13] = QStringLiteral("0");
      principale().Droits = droits.join(u';');
      Systeme::RepondeurEnregistreur repondeur(1);
      glisser(c, rectDe(*f, p));
      QCOMPARE(repondeur.textes(), QStringList{Fonctionnel::TexteSansDroits()});
      principale().Droits.clear();
    }
    QCOMPARE(statut(c), QStringLiteral("Vivier"));
    // Onto the deleted ones: right 1 needed.
    f->MenuAffCVSupprimes->trigger();
    QTRY_VERIFY(f->arbre().noeud(StatutSupprime()));
    QStringList droits(21, QStringLiteral("1"));
    droits[1] = QStringLiteral("0");
    principale().Droits = droits.join(u';');
    {
      Systeme::RepondeurEnregistreur repondeur(1);
      glisser(c, rectGroupe(*f, StatutSupprime()));
      QVERIFY(repondeur.dernier().contains(QStringLiteral("habilitations")));
    }
    QCOMPARE(statut(c), QStringLiteral("Vivier"));
    // Grouped otherwise, a release elsewhere is an ordinary click.
    f->setTri(TriDate);
    {
      Systeme::RepondeurEnregistreur repondeur(1);
      glisser(c, rectDe(*f, p));
      QCOMPARE(repondeur.nombre(), 0);
    }
    QCOMPARE(statut(c), QStringLiteral("Vivier"));
    QCOMPARE(f->Num(), p);
  }

  // A large group behind its placeholder: more than 700 asks first; Annuler loads nothing,
  // Ok loads the group in place of its placeholder.
  void groupeDiffere_data() { Support::moteurs_data(); }
  void groupeDiffere() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QCOMPARE(Support::SemerCandidats({2600, 19, {}}), 2600);
    auto f = ecran();
    QVERIFY(f);
    QTRY_VERIFY(f->arbre().nombre() > 0);
    const Noeud *attente = nullptr;
    for (int i = 1; i <= f->arbre().nombre() && !attente; ++i) {
      const Noeud *n = f->arbre().parIndex(i);
      if (n->texte.contains(QStringLiteral(" Contacts")) &&
          TraitementChaines::NombreEnTete(n->texte) > 700)
        attente = n;
    }
    QVERIFY(attente);
    const QString groupe = attente->parent->texte;
    const QString cle = attente->cle;
    {
      Systeme::RepondeurEnregistreur repondeur(2);
      cliquerArbre(*f, rectGroupe(*f, cle));
      QCOMPARE(
          repondeur.dernier(),
          QStringLiteral(
              "Le chargement de ces Contacts peut prendre un certain temps. Confirmez-vous ?"));
    }
    QVERIFY(f->arbre().noeud(cle));
    {
      Systeme::RepondeurEnregistreur repondeur(1);
      cliquerArbre(*f, rectGroupe(*f, cle));
    }
    QVERIFY(!f->arbre().noeud(cle));
    const Noeud *g = f->arbre().noeud(groupe);
    QVERIFY(g);
    QVERIFY(g->enfants.size() > 1);
    QVERIFY(f->ListeCV->isExpanded(f->modele()->indexDe(g)));
    photo(f.get(), QStringLiteral("ecrancv-groupe") + suffixe());
  }

  // The predefined filters through their menu: the condition, the rows, the grouping.
  void filtresDuMenu_data() { Support::moteurs_data(); }
  void filtresDuMenu() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QCOMPARE(Support::SemerCandidats({200, 11, QDate(2026, 3, 3)}), 200);
    const qint64 anniv =
        Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Zorro")},
                                  {QStringLiteral("StatutCV"), QStringLiteral("Vivier")},
                                  {QStringLiteral("DateNaissance"), QDate(1990, 3, 3)}});
    auto f = ecran();
    QVERIFY(f);
    // The candidates the condition lists, the hidden deleted ones left out as the counter does.
    auto compte = [](const Filtre &fl) {
      const Filtre f =
          Sql::avecCondition(QStringLiteral("SELECT COUNT(*) FROM (SELECT StatutCV FROM CV"), fl,
                             QStringLiteral(") c WHERE StatutCV IS NULL OR StatutCV <> ?"), {},
                             {QStringLiteral("CV supprimés")});
      return Sql::valeur(f.sql(), f.valeurs()).toLongLong();
    };
    f->BoutonZel3_Click();
    QCOMPARE(m_menus, QList<QMenu *>{f->MenuFiltre});
    QVERIFY(!f->MenuDerniersCV->isEnabled());
    QCOMPARE(f->MenuFiltre->defaultAction(), f->MenuCVFiltrePerso);
    f->MenuCVAniversaires->trigger();
    QCOMPARE(f->arbre().noeud(QStringLiteral("s%1").arg(anniv)) != nullptr, true);
    QCOMPARE(ReglesCV::NombreLegende(f->NbContacts->text()), compte(f->filtre()));
    // Five days back: grouped by date.
    f->MenuCVJour5->trigger();
    QCOMPARE(f->Tri(), int(TriDate));
    const qint64 recus = compte(ReglesCV::FiltreDernieresCandidatures(QDate(2026, 3, 3)));
    QVERIFY(recus > 0);
    QCOMPARE(ReglesCV::NombreLegende(f->NbContacts->text()), recus);
    photo(f.get(), QStringLiteral("ecrancv-jour5") + suffixe());
    f->MenuCVAnciens365->trigger();
    QCOMPARE(ReglesCV::NombreLegende(f->NbContacts->text()),
             compte(ReglesCV::FiltreAnciens(365, QDate(2026, 3, 3))));
    // Inactive since a date typed with dashes; a text that is no date changes nothing.
    m_saisies << QStringLiteral("31-12-2025");
    f->MenuCVInactifs->trigger();
    QCOMPARE(f->filtre(), ReglesCV::FiltreInactifs(QDate(2025, 12, 31)));
    const Filtre avant = f->filtre();
    m_saisies << QStringLiteral("demain");
    f->MenuCVInactifs->trigger();
    QCOMPARE(f->filtre(), avant);
    // Last consulted: the candidates shown on the card, in that order.
    f->AfficherItem(anniv);
    f->BoutonZel3_Click();
    QVERIFY(f->MenuDerniersCV->isEnabled());
    // The search window shown: the item hides it and drops its criteria; it stays loaded.
    QWidget *recherche = Ecrans::Devant(QStringLiteral("FormFiltreCV"));
    QVERIFY(recherche == g_recherche);
    g_recherche->appels.clear();
    f->MenuDerniersCV->trigger();
    QCOMPARE(Ecrans::SiCharge(QStringLiteral("FormFiltreCV")), recherche);
    QVERIFY(!recherche->isVisible());
    QCOMPARE(g_recherche->appels, QStringList{QStringLiteral("OublierCriteres")});
    QCOMPARE(f->filtre(),
             ReglesCV::FiltreDerniersConsultes(QString::number(anniv) + QLatin1Char(',')));
    QCOMPARE(f->NbContacts->text(), QStringLiteral("1 CV"));
    // A field grouping, then the obsolescence on an empty filter.
    f->Image5_Click();
    QVERIFY(f->MenuChampCatItem.at(16)->isEnabled());
    f->MenuChampCatItem.at(3)->trigger();
    QCOMPARE(f->Tri(), int(TriChamp));
    QCOMPARE(f->TriOption[0]->text(), QStringLiteral("Sexe"));
    recherche->show();
    g_recherche->appels.clear();
    f->ToutAfficher_Click();
    QCOMPARE(Ecrans::SiCharge(QStringLiteral("FormFiltreCV")), recherche);
    QVERIFY(!recherche->isVisible());
    QCOMPARE(g_recherche->appels.value(0), QStringLiteral("OublierCriteres"));
    QCOMPARE(f->Tri(), int(TriStatut));
    QVERIFY(f->filtre().estVide());
    QCOMPARE(f->ToutAfficher->text(), QStringLiteral("Candidats"));
    f->Image5_Click();
    QVERIFY(!f->MenuChampCatItem.at(16)->isEnabled());
    f->MenuCVAffObsolescence->trigger();
    QCOMPARE(f->filtre(), Filtre(QStringLiteral("1=1")));
    QCOMPARE(f->derniereIssue(), Constructeur::Issue::Construit);
    // The list menu's bulk items: fewer than 1,000 listed.
    f->Image8_Click();
    QVERIFY(f->MenuPnAjoutPanier->isEnabled());
  }

  // Paging labels, the statement window and the export.
  void pagesEtRequete_data() { Support::moteurs_data(); }
  void pagesEtRequete() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QCOMPARE(Support::SemerCandidats({60, 13, {}}), 60);
    auto f = ecran();
    QVERIFY(f);
    Ecrans::Obtenir(QStringLiteral("FormFiltreCV"));
    QVERIFY(g_recherche);
    f->AfficherPages(1);  // a search of a few candidates
    QCOMPARE(f->nbContactsFiltre(), QStringLiteral("1 page"));
    f->AfficherPages(3);
    QCOMPARE(f->nbContactsFiltre(), QStringLiteral("3 pages"));
    QCOMPARE(f->etat().CouleurLPage2, qint64(0x404040));
    f->LPage_Click(2);
    QCOMPARE(f->LPage[1]->text(), QStringLiteral("Page 2"));
    f->LPage_Click(1);
    QCOMPARE(f->LPage[1]->text(), QStringLiteral("Page 3"));
    f->AfficherPages(3);
    QCOMPARE(f->etat().CouleurLPage2, qint64(0x808080));
    g_recherche->appels.clear();
    f->LPage_Click(2);  // no next page: nothing
    QCOMPARE(f->LPage[1]->text(), QStringLiteral("Page 3"));
    QVERIFY(g_recherche->appels.isEmpty());
    g_recherche->setProperty("ValDepart", QStringLiteral("600"));
    f->LPage_Click(0);
    QCOMPARE(f->LPage[1]->text(), QStringLiteral("Page 1"));
    QCOMPARE(g_recherche->appels, QStringList{QStringLiteral("Soumettre  -1")});
    QCOMPARE(f->etat().CouleurLPage2, qint64(0x404040));

    // The statement window: read-only and for right 11 only.
    const int avant = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toInt();
    Systeme::RepondeurEnregistreur repondeur;
    m_saisies << QString();
    f->NbContactsFiltre_DblClick();
    QCOMPARE(repondeur.nombre(), 0);
    m_saisies << QStringLiteral("DELETE FROM CV");
    f->NbContactsFiltre_DblClick();
    QCOMPARE(repondeur.nombre(), 1);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toInt(), avant);
    m_saisies << QStringLiteral("SELECT * FROM TableAbsente");
    f->NbContactsFiltre_DblClick();
    QCOMPARE(repondeur.nombre(), 2);
    QStringList droits(21, QStringLiteral("1"));
    droits[11] = QStringLiteral("0");
    principale().Droits = droits.join(u';');
    // Refused with the one refusal before the statement is asked for.
    m_saisies << QStringLiteral("SELECT 1");
    f->NbContactsFiltre_DblClick();
    QCOMPARE(repondeur.dernier(), Fonctionnel::TexteSansDroits());
    QCOMPARE(m_saisies, QStringList{QStringLiteral("SELECT 1")});
    m_saisies.clear();

    // Above 500 listed the export asks first; "> 300 CV" reads as 0.
    principale().Droits.clear();
    const QString fichier = m_env->dossierTemp() + QStringLiteral("/Quelvar.csv");
    repondeur.vider();
    repondeur.repondre({2});
    f->NbContacts->setText(QStringLiteral("501 CV"));
    f->ExportCSV_Click();
    QCOMPARE(repondeur.dernier(), QStringLiteral("Confirmez-vous l'export des 501 CV ?"));
    QVERIFY(!QFile::exists(fichier));
    repondeur.repondre({2});
    f->ImprimerListeCV_Click();
    QCOMPARE(repondeur.dernier(), QStringLiteral("Confirmez-vous l'impression des501 CV ?"));
    repondeur.vider();
    f->NbContacts->setText(QStringLiteral("> 300 CV"));
    f->Image8_Click();
    QVERIFY(f->MenuPnEnvoiEmail->isEnabled());
    f->NbContacts->setText(QStringLiteral("1000 CV"));
    f->Image8_Click();
    QVERIFY(!f->MenuPnEnvoiEmail->isEnabled());
    QCOMPARE(repondeur.nombre(), 0);

    // The export of the list: the file of the temporary folder, one line per candidate.
    f->setFiltre(Filtre(QStringLiteral("StatutCV = ?"), {QStringLiteral("Brouillon")}));
    f->InitListeCV();
    f->ExportCSV_Click();
    const QString csv = Systeme::LireFichier(m_env->dossierTemp() + QStringLiteral("/Quelvar.csv"));
    // The columns as the query names them, capitalised as proper nouns.
    QVERIFY2(csv.contains(QStringLiteral("Nom;Prenom;Cp;Cpays;Nationalite;")),
             qPrintable(csv.left(200)));
    const int brouillons = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV WHERE StatutCV = ?"),
                                       {QStringLiteral("Brouillon")})
                               .toInt();
    QVERIFY(brouillons > 0);
    QCOMPARE(int(csv.count(QStringLiteral("\r\n"))), brouillons);
  }

  // The basket from its file, emptied; kept at the close; the offer pane docked from
  // 1,200 pixels and behind its button below; the links to offers read at the load.
  void panierEtDisposition_data() { Support::moteurs_data(); }
  void panierEtDisposition() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QCOMPARE(Support::SemerCandidats({80, 17, {}}), 80);
    const QString panier = m_env->dossierTemp() + QStringLiteral("/panier.txt");
    QVERIFY(Systeme::EcrireFichier(panier, QStringLiteral(" 4 8 15")));
    VoletsCV::CreerVoletAO.Lier([](QWidget *parent) {
      auto *l = new QLabel(QStringLiteral("Postes ouverts"), parent);
      l->setObjectName(QStringLiteral("VoletAO"));
      return static_cast<QWidget *>(l);
    });
    VoletsCV::ChargerAffectations.Lier([] {
      return VoletsCV::Affectations{QStringLiteral(" 4 "), QStringLiteral(" 8 ")};
    });
    {
      auto f = ecran(1366, 700);
      QVERIFY(f);
      QCOMPARE(f->Affectations(), QStringLiteral(" 4 "));
      QVERIFY(f->FramePanier->isVisible());
      QCOMPARE(f->LibPanier->text(), QStringLiteral("3 Candidats"));
      QVERIFY(f->CadreAO->isVisible());
      QVERIFY(f->CadreAO->findChild<QLabel *>(QStringLiteral("VoletAO")));
      QVERIFY(f->Frame7->isHidden());
      QVERIFY(f->width() <= 1366);
      photo(f.get(), QStringLiteral("ecrancv-1366") + suffixe());
      f->resize(1199, 700);
      QTRY_VERIFY(f->CadreAO->isHidden());
      QVERIFY(f->Frame7->isVisible());
      QTest::mouseClick(f->Frame7->findChild<QToolButton *>(), Qt::LeftButton);
      QVERIFY(f->CadreAO->isVisible());
      photo(f.get(), QStringLiteral("ecrancv-1199") + suffixe());
      QTest::mouseClick(f->Image7, Qt::LeftButton);
      QVERIFY(f->FramePanier->isHidden());
      QVERIFY(!QFile::exists(panier));
    }
    QVERIFY(!QFile::exists(panier));  // an empty basket is not written at the close
    {
      FormCV f;
      f.setPanier(QStringLiteral(" 16 23"));
    }
    QCOMPARE(Systeme::LireFichier(panier), QStringLiteral(" 16 23"));
  }

  // A command-line run loads the screen without its tree, basket or offers; the free-field
  // captions and the screen number still follow.
  void chargementLigneDeCommande_data() { Support::moteurs_data(); }
  void chargementLigneDeCommande() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QCOMPARE(Support::SemerCandidats({20, 3, {}}), 20);
    QVERIFY(Systeme::EcrireFichier(m_env->dossierTemp() + QStringLiteral("/panier.txt"),
                                   QStringLiteral(" 1 2")));
    Parametres::FixerValeur(QStringLiteral("LibelleFree"),
                            QStringLiteral("Permis B|Véhicule|Langue|Réf|Autre"));
    principale().Argument = QStringLiteral("Import");
    principale().EcranEnCours = QStringLiteral("0");
    int affectations = 0;
    VoletsCV::ChargerAffectations.Lier([&] {
      ++affectations;
      return VoletsCV::Affectations{};
    });
    {
      FormCV f;
      QVERIFY(!f.interactif());
      QCOMPARE(principale().EcranEnCours, QStringLiteral("5"));
      QCOMPARE(f.LibelleFree(), (QStringList{"Permis B", "Véhicule", "Langue", "Réf"}));
      QVERIFY(f.Panier().isEmpty());
      QCOMPARE(affectations, 0);
      QCOMPARE(f.arbre().nombre(), 0);
      // The import mode's call after the assistant closed still lists the day's CVs.
      f.MenuCVJour1_Click();
      QCOMPARE(f.derniereIssue(), Constructeur::Issue::Construit);
    }
    principale().Argument.clear();
    Parametres::FixerValeur(QStringLiteral("LibelleFree"), QStringLiteral("a|b"));
    FormCV g;
    QCOMPARE(g.LibelleFree(), (QStringList{"Free1", "Free2", "Free3", "Free4"}));
    QCOMPARE(g.Panier(), QStringLiteral(" 1 2"));
    QCOMPARE(affectations, 1);
  }

  // The card is saved before a press on the tree and when the screen is left.
  void carteEnregistree_data() { Support::moteurs_data(); }
  void carteEnregistree() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 a = ajouter("Alpha", "X", "Vivier");
    int sauvegardes = 0;
    VoletsCV::EnregistrerCarteSiModifiee.Lier([&] { ++sauvegardes; });
    auto f = ecran();
    QVERIFY(f);
    QTRY_VERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(a)));
    sauvegardes = 0;
    cliquerArbre(*f, rectDe(*f, a));
    QCOMPARE(sauvegardes, 1);
    f->hide();  // the card saves only fields that changed: being asked twice is harmless
    QVERIFY(sauvegardes >= 2);
    VoletsCV::EnregistrerCarteSiModifiee.Delier();
  }
};

QTEST_MAIN(TstEcranCV)
#include "tst_ecrancv.moc"
