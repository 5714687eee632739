// The offer pane inside the candidate screen and the job-offer card's candidate tree, driven
// as a recruiter does on a seeded base of both engines: a candidate dragged from the
// candidate list onto a category (confirmed, then refused), an offer expanded, the search
// box, the reset, "Clos" and the owner entries, "Rechercher CV", duplicate, close and delete
// from the offer menu, the mission entries of the candidate menu, and on the card a right click and
// the drag of a candidate to another category. With TAMSROW_TEST_SHOTS set, the steps save pictures
// of the windows there.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

#include "candidates/formcv.h"
#include "candidates/modelelistecv.h"
#include "candidates/testcv.h"
#include "candidates/voletscv.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "cvanalysis/modtamsrow.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "offers/arbreao.h"
#include "offers/cadreao.h"
#include "offers/formao.h"
#include "offers/liens.h"
#include "offers/servicesao.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/environnement.h"

using TestsCV::photo;
using TestsCV::souris;
using TestsCV::suffixe;

namespace {

// Binds the hooks through which the candidate side reaches the offer pane. Apart from the creation
// hook, each lambda asks for CadreAO::instance() when it is called and not when it is bound, so
// init can bind them before a pane exists. A hook added here needs its release in delierVolet, or
// it outlives the test.
void lierVolet() {
  VoletsCV::CreerVoletAO.Lier([](QWidget *parent) -> QWidget * { return new CadreAO(parent); });
  VoletsCV::InitListeAO.Lier([] { CadreAO::instance()->InitListeAO(); });
  VoletsCV::ToutAfficherAO.Lier([] { CadreAO::instance()->ToutAfficherAO_Click(); });
  VoletsCV::ChargerUtilisateursAO.Lier([] { CadreAO::instance()->ChargerUtilisateursAO(); });
  VoletsCV::InitGroupesAffectation.Lier([] { CadreAO::instance()->InitGroupesAffectation(); });
  // Answers from the tree as it stands at the call: one top-level node is enough for true, an
  // empty list gives false.
  VoletsCV::ExisteNoeudAO.Lier(
      [] { return CadreAO::instance()->ListeAO->topLevelItemCount() > 0; });
  VoletsCV::MarquerOffresCV.Lier([](qint64 n) { CadreAO::instance()->MarquerOffresCV(n); });
}

// Undoes lierVolet hook by hook. cleanup calls it after the screens are unloaded, so a screen
// still finds its hooks while it closes.
void delierVolet() {
  // The braced list needs pointers of one type, so only the hooks without argument or result go
  // through the loop. The three others have signatures of their own and are released one by one
  // below.
  for (auto *o : {&VoletsCV::InitListeAO, &VoletsCV::ToutAfficherAO,
                  &VoletsCV::ChargerUtilisateursAO, &VoletsCV::InitGroupesAffectation})
    o->Delier();
  VoletsCV::CreerVoletAO.Delier();
  VoletsCV::ExisteNoeudAO.Delier();
  VoletsCV::MarquerOffresCV.Delier();
}

// Gives the middle of a node in viewport coordinates. The scroll comes first because
// visualItemRect depends on the current scroll position and gives no usable rectangle for a node
// that is out of sight. A point kept across a later scroll may no longer lie on its node.
QPoint centre(QTreeWidget *t, QTreeWidgetItem *i) {
  t->scrollToItem(i);
  return t->visualItemRect(i).center();
}

// A drop of `donnees` on node `i` of the tree, as the end of a drag makes it.
void deposer(QTreeWidget *t, QTreeWidgetItem *i, QMimeData *donnees) {
  // Qt's drag events only borrow the mime data, so this function takes ownership of what the
  // caller passes and frees it on return, once both events and the pending ones are handled. The
  // caller must not use the pointer afterwards.
  std::unique_ptr<QMimeData> garde(donnees);
  const QPoint p = centre(t, i);
  // Both events go to the viewport, the widget that receives a view's drag and mouse input, and in
  // the order of a real drag: the entry, then the drop at the same point.
  QDragEnterEvent entree(p, Qt::CopyAction, donnees, Qt::LeftButton, {});
  QCoreApplication::sendEvent(t->viewport(), &entree);
  QDropEvent depot(QPointF(p), Qt::CopyAction, donnees, Qt::LeftButton, {});
  QCoreApplication::sendEvent(t->viewport(), &depot);
  // Runs what the drop may have queued, so that the callers can check the base and the tree at
  // once.
  QCoreApplication::processEvents();
}

// Sends only a press and a release, no context menu event, so the menus the tests expect have to
// come from these mouse events. The last argument is the set of buttons still held, hence none at
// the release.
void clicDroit(QTreeWidget *t, QTreeWidgetItem *i) {
  const QPoint p = centre(t, i);
  souris(t->viewport(), QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
  souris(t->viewport(), QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
}

}  // namespace

// Each test has a _data twin that supplies its rows from Support::moteurs_data, and ouvrir then
// opens the base for the engine of the current row. Qt Test uses one object for the whole run, so
// init and cleanup must rebuild and drop everything a test shares with the next.
class TstCadreAO : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  // Declared after m_env so that it is also destroyed before it, the same order as in cleanup.
  std::unique_ptr<Support::BaseDeTest> m_base;
  // Menus the screens asked to show, oldest first. The pointers are borrowed: they are valid only
  // while the screen that owns the menu is loaded, and init empties the list.
  QList<QMenu *> m_menus;
  // Numbers of the seeded rows, written again by each call of ouvrir. A test must call it before
  // reading them, otherwise they are 0 or left from the test before.
  qint64 m_soc = 0, m_ao1 = 0, m_ao2 = 0, m_ao3 = 0, m_lea = 0, m_paul = 0;

  // Opens the base of the current engine and seeds one company, three offers owned by Jeanne and
  // two candidates. False means that the base did not open or that the first offer or a candidate
  // got no number; the callers then report m_base->erreur().
  bool ouvrir() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    if (!m_base->ouverte()) return false;
    m_soc = Sql::inserer(QStringLiteral("Societes"),
                         {{QStringLiteral("RaisonSociale"), QStringLiteral("ALPHA INDUSTRIE")}});
    // Inserts an offer of Jeanne's created `jours` days before 16 March 2026 at nine o'clock: 10
    // gives 6 March, 40 gives 4 February. Returns the number of the new row.
    auto offre = [this](const char *ref, const char *fonction, const char *etat, int jours,
                        const QVariantMap &autres = {}) {
      QVariantMap c{{QStringLiteral("NumSoc"), m_soc},
                    {QStringLiteral("ReferenceAO"), QString::fromUtf8(ref)},
                    {QStringLiteral("Fonction"), QString::fromUtf8(fonction)},
                    {QStringLiteral("EtatAO"), QString::fromUtf8(etat)},
                    {QStringLiteral("Utilisateur"), QStringLiteral("Jeanne")},
                    {QStringLiteral("DateCreation"),
                     QDateTime(QDate(2026, 3, 16).addDays(-jours), QTime(9, 0))}};
      // insert replaces a value already under that key, so a column given in `autres` wins over
      // the defaults above.
      for (auto it = autres.begin(); it != autres.end(); ++it) c.insert(it.key(), it.value());
      return Sql::inserer(QStringLiteral("AO"), c);
    };
    // The place and the skill serve menuOffre: "Rechercher CV" has to turn them, with the
    // function, into its search criteria.
    m_ao1 = offre("AO-1", "Soudeur", "Ouvert", 10,
                  {{QStringLiteral("Lieu"), QStringLiteral("IDF")},
                   {QStringLiteral("Competences"), QStringLiteral("TIG")}});
    m_ao2 = offre("AO-2", "Comptable", "Ouvert", 5);
    // The one closed offer of the seed. The pane leaves it out by default, which is why the tests
    // start from "2 postes" and not three.
    m_ao3 = offre("AO-3", "Acheteur", "Clos", 40);
    // Léa and Paul share the status "A traiter", hence one group in the candidate list.
    // clicCandidatOffre changes Paul's status before opening the screen because it needs Léa alone
    // in hers.
    m_lea = Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Durand")},
                                      {QStringLiteral("Prenom"), QStringLiteral("Léa")},
                                      {QStringLiteral("Fonction"), QStringLiteral("Soudeuse")},
                                      {QStringLiteral("StatutCV"), QStringLiteral("A traiter")},
                                      {QStringLiteral("DateIntegration"), QDate(2026, 3, 1)}});
    m_paul = Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Martin")},
                                       {QStringLiteral("Prenom"), QStringLiteral("Paul")},
                                       {QStringLiteral("Fonction"), QStringLiteral("Comptable")},
                                       {QStringLiteral("StatutCV"), QStringLiteral("A traiter")},
                                       {QStringLiteral("DateIntegration"), QDate(2026, 3, 2)}});
    return m_ao1 > 0 && m_lea > 0 && m_paul > 0;
  }

  // Loads and shows the candidate screen, then waits up to five seconds for Léa's node, the sign
  // that the list is filled. Null if the screen is of another type, is not exposed or never lists
  // her. ouvrir must have run, since the node's key is made from m_lea; rows a test wants in the
  // list are best inserted before this call.
  FormCV *ecranCV() {
    auto *f = qobject_cast<FormCV *>(Ecrans::Obtenir(QStringLiteral("FormCV")));
    if (!f) return nullptr;
    f->resize(1340, 700);
    f->show();
    if (!QTest::qWaitForWindowExposed(f)) return nullptr;
    const QString cle = QLatin1Char('s') + QString::number(m_lea);
    return QTest::qWaitFor([f, cle] { return f->arbre().noeud(cle) != nullptr; }, 5000) ? f
                                                                                        : nullptr;
  }

  // The menu asked for last, or null if none was, so that a comparison fails cleanly instead of
  // reading an empty list.
  QMenu *dernierMenu() { return m_menus.isEmpty() ? nullptr : m_menus.last(); }

 private slots:
  // Qt Test calls this before each row of each test. The hooks are bound and the screens
  // registered before a test opens one, because loading the candidate screen is what creates the
  // pane.
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    principale().Utilisateur = QStringLiteral("Jeanne");
    Offres::EnregistrerEcrans();
    Candidats::EnregistrerEcrans();
    lierVolet();
    m_menus.clear();
    // The three screens hand their menu to a collector instead of popping it up: the test is not
    // held by an open menu and can trigger the entries itself.
    CadreAO::DefinirAfficheurMenu([this](QMenu *m, const QPoint &) { m_menus << m; });
    FormAO::DefinirAfficheurMenu([this](QMenu *m, const QPoint &) { m_menus << m; });
    FormCV::DefinirAfficheurMenu([this](QMenu *m, const QPoint &) { m_menus << m; });
  }
  // Runs after a failed test too. The screens go first, while the hooks and the base they may use
  // still exist; then the menu collectors, which capture this object; then the base, and last the
  // environment it was opened in.
  void cleanup() {
    Ecrans::DechargerTout();
    delierVolet();
    CadreAO::DefinirAfficheurMenu({});
    FormAO::DefinirAfficheurMenu({});
    FormCV::DefinirAfficheurMenu({});
    m_base.reset();
    m_env.reset();
  }

  // An offer created from the pane's "Nouveau poste" is in the list once "Création effectuée"
  // is said, without a reset.
  void nouveauPosteDansLaListe_data() { Support::moteurs_data(); }
  void nouveauPosteDansLaListe() {
    const QString utilisateur = QStringLiteral("Jeanne");
    QVERIFY2(ouvrir(), m_base->erreur());
    // Records the text of each message and answers it with 1, the confirming button, unless
    // repondre has set another answer. Without it a question would wait for a user.
    Systeme::RepondeurEnregistreur messages(1);
    FormCV *f = ecranCV();
    QVERIFY(f);
    CadreAO *volet = CadreAO::instance();
    QVERIFY(volet);
    QCOMPARE(volet->NbAO->text(), QStringLiteral("2 postes"));
    volet->NouveauPoste_Click();
    auto *carte = qobject_cast<FormAO *>(Ecrans::SiCharge(QStringLiteral("FormAO")));
    QVERIFY(carte);
    // The card may become visible only once the event loop has run, hence a check that retries.
    QTRY_VERIFY(carte->isVisible());
    carte->Fonction->setText(QStringLiteral("Magasinier"));
    carte->BoutonZel1_Click();
    QVERIFY2(messages.textes().contains(QStringLiteral("Création effectuée")),
             qPrintable(messages.textes().join(u'|')));
    // The three offers seeded by ouvrir and the new one. The count also shows that the save
    // inserted a single row.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM AO")).toInt(), 4);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Utilisateur FROM AO WHERE Fonction = ?"),
                         {QStringLiteral("Magasinier")})
                 .toString(),
             utilisateur);
    QCOMPARE(volet->NbAO->text(), QStringLiteral("3 postes"));
    // An offer's node is keyed by "s" and its number, so offer 4 is "s4". The number is read back
    // from the base, as the card created the row.
    QVERIFY(volet->noeud(QStringLiteral("s%1").arg(
        Sql::valeur(QStringLiteral("SELECT Num FROM AO WHERE Fonction = ?"),
                    {QStringLiteral("Magasinier")})
            .toLongLong())));
  }

  // A user who owns no offer yet, the pane set back to its default ("Réinitialiser": "Tous /
  // Sans Resp." and the user's own entry, which he has none of): his first offer is listed once
  // created, the owners' menu giving him his entry.
  void premierPosteDUnResponsable_data() { Support::moteurs_data(); }
  void premierPosteDUnResponsable() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Systeme::RepondeurEnregistreur messages(1);
    // Set before the screen is opened, so that the pane is built for a user who owns nothing. The
    // next init puts Jeanne back.
    principale().Utilisateur = QStringLiteral("Zoé");
    FormCV *f = ecranCV();
    QVERIFY(f);
    CadreAO *volet = CadreAO::instance();
    QVERIFY(volet);
    volet->ToutAfficherAO_Click();
    // All the seeded offers are Jeanne's, so the owner filter leaves none for Zoé.
    QCOMPARE(volet->NbAO->text(), QStringLiteral("0 poste"));
    volet->NouveauPoste_Click();
    auto *carte = qobject_cast<FormAO *>(Ecrans::SiCharge(QStringLiteral("FormAO")));
    QVERIFY(carte);
    QTRY_VERIFY(carte->isVisible());
    carte->Fonction->setText(QStringLiteral("Cariste"));
    carte->BoutonZel1_Click();
    QVERIFY2(messages.textes().contains(QStringLiteral("Création effectuée")),
             qPrintable(messages.textes().join(u'|')));
    const qint64 num = Sql::valeur(QStringLiteral("SELECT Num FROM AO WHERE Fonction = ?"),
                                   {QStringLiteral("Cariste")})
                           .toLongLong();
    // A query without a row converts to 0; stopping here avoids looking for a node "s0" and
    // blaming the pane for an offer that was not written.
    QVERIFY(num > 0);
    QCOMPARE(volet->NbAO->text(), QStringLiteral("1 poste"));
    QVERIFY(volet->noeud(QStringLiteral("s%1").arg(num)));
  }

  // A candidate of the list dropped on a category, confirmed; then one refused.
  void glisserDepuisListe_data() { Support::moteurs_data(); }
  void glisserDepuisListe() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Systeme::RepondeurEnregistreur messages(1);
    FormCV *f = ecranCV();
    QVERIFY(f);
    CadreAO *volet = CadreAO::instance();
    QVERIFY(volet);
    QVERIFY(volet->noeud(QStringLiteral("s%1").arg(m_ao1)));
    QVERIFY(volet->noeud(QStringLiteral("s%1").arg(m_ao2)));
    QVERIFY(!volet->noeud(QStringLiteral("s%1").arg(m_ao3)));  // closed
    QCOMPARE(volet->NbAO->text(), QStringLiteral("2 postes"));
    // The mission entries follow the list: one for each of the two offers shown, none for the
    // closed one.
    QCOMPARE(volet->MenuMission.size(), 2);

    // The offer expanded: it becomes the current offer.
    volet->noeud(QStringLiteral("s%1").arg(m_ao1))->setExpanded(true);
    QCOMPARE(principale().NumAO, QString::number(m_ao1));
    QVERIFY2(principale().LibelleMissionX.startsWith(QStringLiteral("Affecter à ")) &&
                 principale().LibelleMissionX.endsWith(QStringLiteral(" (AO-1) dans ")),
             qPrintable(principale().LibelleMissionX));

    // Press on Léa in the candidate list, then the drop on "Convoqués" of the first offer.
    const ArbreCV::Noeud *n = f->arbre().noeud(QLatin1Char('s') + QString::number(m_lea));
    // The view shows rows of a model, so the node is first turned into its index. The scroll
    // precedes visualRect for the same reason as in centre().
    const QModelIndex i = f->modele()->indexDe(n);
    f->ListeCV->scrollTo(i);
    // The press alone is enough for the screen to note which candidate is being dragged. No move
    // follows, as a real drag would start a loop of its own; deposer plays the end of it.
    souris(f->ListeCV->viewport(), QEvent::MouseButtonPress, f->ListeCV->visualRect(i).center(),
           Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(f->NumCVGlisse(), m_lea);
    // A category's key joins the offer's key, the category name and " Cat": for offer 1 it is
    // "s1Convoqués Cat".
    QTreeWidgetItem *convoques = volet->noeud(QStringLiteral("s%1Convoqués Cat").arg(m_ao1));
    QVERIFY(convoques);
    deposer(volet->ListeAO, convoques,
            CadreAO::DonneesGlisse(f->NumCVGlisse(), f->SelectionCV(), QStringLiteral("liste")));
    QCOMPARE(messages.textes().size(), 1);
    const QString libelle = volet->noeud(QStringLiteral("s%1").arg(m_ao1))->text(0);
    QVERIFY(libelle.endsWith(QStringLiteral(" (AO-1)")));
    // The expected question is built from the node's own label, so the test does not depend on how
    // the pane composes it beyond the reference at its end.
    QCOMPARE(messages.dernier(), QStringLiteral("confirmez-vous l'affectation de(s) 1 CV sur ce "
                                                "poste :\r\n") +
                                     libelle + QStringLiteral(" ?"));
    const QVariantMap lien =
        Sql::ligne(QStringLiteral("SELECT * FROM CVAO WHERE NumCV = ?"), {m_lea});
    QCOMPARE(lien.value(QStringLiteral("NumAO")).toLongLong(), m_ao1);
    QCOMPARE(lien.value(QStringLiteral("Categorie")).toString(), QStringLiteral("Convoqués"));
    QCOMPARE(lien.value(QStringLiteral("Utilisateur")).toString(), QStringLiteral("Jeanne"));
    // Follow-up events hang on the NumSoc of the candidate's CV row and not on the candidate's
    // number, hence the inner SELECT.
    const QString detail =
        Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE NumSoc = (SELECT NumSoc "
                                   "FROM CV WHERE Num = ?)"),
                    {m_lea})
            .toString();
    QVERIFY2(detail.contains(QStringLiteral("Ajouté aux Convoqués de la mission ") + libelle +
                             QStringLiteral(" par Jeanne")),
             qPrintable(detail));
    // The linked numbers are held in one text, separated by spaces. The space on both sides of the
    // number sought keeps candidate 1 from being found inside 12.
    QVERIFY(f->Affectations().contains(QStringLiteral(" %1 ").arg(m_lea)));
    QCOMPARE(f->arbre().noeud(QLatin1Char('s') + QString::number(m_lea))->image,
             int(ArbreCV::ImageAffecte));
    // Read through the pointer taken before the drop: the refresh must update the category node in
    // place, not replace it, and add the count to its label.
    QCOMPARE(convoques->text(0), QStringLiteral("Convoqués (1)"));
    QVERIFY(volet->noeud(QStringLiteral("s%1Det").arg(m_lea)));
    photo(f, QStringLiteral("cadreao-depot") + suffixe());

    // Paul dropped on the second offer, "Annuler": nothing written.
    messages.repondre({2});
    // The answer 2 serves for this question only. The identical drop further down is confirmed
    // again by the recorder's default, which shows that a refusal leaves nothing behind that
    // blocks a second try.
    deposer(volet->ListeAO, volet->noeud(QStringLiteral("s%1").arg(m_ao2)),
            CadreAO::DonneesGlisse(m_paul, QString(), QStringLiteral("liste")));
    QCOMPARE(messages.textes().size(), 2);
    QVERIFY(!Sql::existe(QStringLiteral("SELECT NumCV FROM CVAO WHERE NumCV = ?"), {m_paul}));
    // Confirmed on the offer node itself: "Pressentis".
    deposer(volet->ListeAO, volet->noeud(QStringLiteral("s%1").arg(m_ao2)),
            CadreAO::DonneesGlisse(m_paul, QString(), QStringLiteral("liste")));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Categorie FROM CVAO WHERE NumCV = ?"), {m_paul})
                 .toString(),
             QStringLiteral("Pressentis"));
    QVERIFY(f->AffectationsPressenties().contains(QStringLiteral(" %1 ").arg(m_paul)));
  }

  // The search box, the reset, "Clos" and the owner entries.
  void filtres_data() { Support::moteurs_data(); }
  void filtres() {
    QVERIFY2(ouvrir(), m_base->erreur());
    // An offer of another owner, inserted without a state. It is not counted among the user's own,
    // but must appear once every owner is ticked.
    Sql::inserer(QStringLiteral("AO"),
                 {{QStringLiteral("NumSoc"), m_soc},
                  {QStringLiteral("ReferenceAO"), QStringLiteral("AO-9")},
                  {QStringLiteral("Fonction"), QStringLiteral("Cariste")},
                  {QStringLiteral("Utilisateur"), QStringLiteral("Paul Leroy")}});
    FormCV *f = ecranCV();
    QVERIFY(f);
    CadreAO *volet = CadreAO::instance();
    QCOMPARE(volet->NbAO->text(), QStringLiteral("2 postes"));  // the user's own offers
    QCOMPARE(volet->MenuAOUtilisateur.size(), 3);               // entry 0, Jeanne, Paul Leroy
    // The sort options read as French words.
    QCOMPARE(volet->TriAO[0]->text(), QStringLiteral("Société"));
    QCOMPARE(volet->TriAO[1]->text(), QStringLiteral("État"));

    // Typing leaves the list as it was; the search starts with the Return key sent below.
    QTest::keyClicks(volet->RechercheAO, QStringLiteral("comptable"));
    QCOMPARE(volet->NbAO->text(), QStringLiteral("2 postes"));  // nothing before Enter
    QTest::keyClick(volet->RechercheAO, Qt::Key_Return);
    QCOMPARE(volet->NbAO->text(), QStringLiteral("1 poste"));
    QVERIFY(volet->noeud(QStringLiteral("s%1").arg(m_ao2)));
    QVERIFY(volet->noeud(QStringLiteral("AOroot0")));
    photo(f, QStringLiteral("cadreao-recherche") + suffixe());

    volet->ToutAfficherAO_Click();
    QVERIFY(volet->RechercheAO->text().isEmpty());
    QCOMPARE(volet->NbAO->text(), QStringLiteral("2 postes"));
    // The reset has just put the default filters back, so this one trigger adds the closed offers
    // to the open ones.
    volet->MenuAOClos->trigger();
    QVERIFY(volet->noeud(QStringLiteral("s%1").arg(m_ao3)));
    // Four is the three offers of Jeanne, the closed one included since "Clos" is still on, and
    // the one of Paul Leroy.
    volet->MenuAOTous->trigger();  // every owner
    QCOMPARE(volet->NbAO->text(), QStringLiteral("4 postes"));
    QCOMPARE(volet->MenuAOTous->text(), QStringLiteral("Tout décocher"));
    // The same entry ticks every owner or none in turn, and its text tells what the next trigger
    // will do.
    volet->MenuAOTous->trigger();                              // none
    QCOMPARE(volet->NbAO->text(), QStringLiteral("0 poste"));  // none and one: singular
    volet->TriAO[2]->click();                                  // by owner
    // The sort was changed on an empty list. Ticking every owner fills it again, now with a group
    // node whose key is the owner's name.
    volet->MenuAOTous->trigger();
    QVERIFY(volet->noeud(QStringLiteral("Paul Leroy")));
  }

  // An administrator restricts Jeanne (VENTES) to her service's candidates and offers while
  // the candidate screen and its offer pane are open, every owner's offers shown: at the notice
  // the tree, its count and its owners' menu, the candidate list and an offer's candidates hold
  // nothing more of Marc's (ACHATS).
  void droitRetire_data() { Support::moteurs_data(); }
  void droitRetire() {
    QVERIFY2(ouvrir(), m_base->erreur());
    // A restriction to one's service needs to know the service of each owner. These rows give it,
    // as a "MonService=" line inside the Parametres text of each user.
    for (const auto &[nom, service] :
         {std::pair{QStringLiteral("Jeanne"), QStringLiteral("VENTES")},
          std::pair{QStringLiteral("Marc"), QStringLiteral("ACHATS")}})
      QVERIFY(Sql::inserer(QStringLiteral("Utilisateurs"),
                           {{QStringLiteral("UserName"), nom.toLower()},
                            {QStringLiteral("ComputerName"), QStringLiteral("poste")},
                            {QStringLiteral("Utilisateur"), nom},
                            {QStringLiteral("Parametres"), QStringLiteral("MonService=") + service +
                                                               QStringLiteral("\r\n")}}) > 0);
    // Every right but the three restrictions (15 to 17): she sees every service's records.
    principale().Droits = QStringLiteral("1;").repeated(15) + QStringLiteral("0;0;0;");
    // The session's own service, stored as a parameter beside Jeanne's row in Utilisateurs. It
    // only matters once the restrictions are switched on further down.
    QVERIFY(Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES")));
    // QVERIFY and QCOMPARE leave the function on failure. The guard puts the rights and the
    // service back on that path too, as both are shared by the whole program and would change the
    // tests that follow.
    const auto retablir = qScopeGuard([] {
      Parametres::FixerValeur(QStringLiteral("MonService"), QString());
      principale().Droits.clear();
    });
    // Open, so that the owner filter and the rights are the only things that can hide it.
    const qint64 aoMarc = Sql::inserer(QStringLiteral("AO"),
                                       {{QStringLiteral("NumSoc"), m_soc},
                                        {QStringLiteral("ReferenceAO"), QStringLiteral("AO-9")},
                                        {QStringLiteral("Fonction"), QStringLiteral("Cariste")},
                                        {QStringLiteral("EtatAO"), QStringLiteral("Ouvert")},
                                        {QStringLiteral("Utilisateur"), QStringLiteral("Marc")}});
    const qint64 bravo =
        Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Bravo")},
                                  {QStringLiteral("Prenom"), QStringLiteral("Marc")},
                                  {QStringLiteral("Fonction"), QStringLiteral("Soudeur")},
                                  {QStringLiteral("StatutCV"), QStringLiteral("A traiter")},
                                  {QStringLiteral("Utilisateur"), QStringLiteral("Marc")},
                                  {QStringLiteral("DateIntegration"), QDate(2026, 3, 3)}});
    // Marc's candidate and Léa are linked to the same offer in the same category. One has to
    // disappear and the other to stay, so neither an emptied list nor an unfiltered one can pass.
    for (const qint64 cv : {bravo, m_lea})
      QVERIFY(Sql::inserer(QStringLiteral("CVAO"),
                           {{QStringLiteral("NumCV"), cv},
                            {QStringLiteral("NumAO"), m_ao1},
                            {QStringLiteral("Categorie"), QStringLiteral("Pressentis")}}) >= 0);
    FormCV *f = ecranCV();
    QVERIFY(f);
    CadreAO *volet = CadreAO::instance();
    volet->ToutAfficherAO_Click();
    volet->MenuAOTous->trigger();  // every owner
    const QString cleMarc = ArbreAO::CleOffre(aoMarc);
    // Reads the entries anew at each call, because the menu may be rebuilt at the notice; action
    // pointers kept from before could be dangling.
    const auto proprietaires = [volet] {
      QStringList l;
      for (const QAction *a : std::as_const(volet->MenuAOUtilisateur)) l << a->text();
      return l;
    };
    QVERIFY(volet->noeud(cleMarc));
    // The number before the space in the count: "3 postes" gives 3, here AO-1, AO-2 and Marc's
    // AO-9, the closed offer being hidden. After the notice it has to be 2.
    const int avant = volet->NbAO->text().section(QLatin1Char(' '), 0, 0).toInt();
    QVERIFY(proprietaires().contains(QStringLiteral("Marc")));
    QVERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(bravo)));

    // The rights are a list separated by semicolons and counted from 0. Eighteen ones turn entries
    // 15 to 17 on and leave the fifteen before them as they were.
    principale().Droits = QStringLiteral("1;").repeated(18);  // rights 15 to 17
    // Changing the text above tells the open screens nothing; this signal does. The refresh may
    // come later through the event loop, so the two checks that follow retry before the plain
    // ones.
    emit Portail::SuiviDroits::instance().VisibiliteChangee();
    QTRY_VERIFY(!volet->noeud(cleMarc));
    QTRY_VERIFY(!f->arbre().noeud(QStringLiteral("s%1").arg(bravo)));
    QCOMPARE(volet->NbAO->text().section(QLatin1Char(' '), 0, 0).toInt(), avant - 1);
    QVERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(m_lea)));
    QVERIFY(volet->noeud(ArbreAO::CleOffre(m_ao1)));
    QVERIFY(!proprietaires().contains(QStringLiteral("Marc")));
    QVERIFY(proprietaires().contains(QStringLiteral("Jeanne")));
    // Asks for the offer's links directly and not through the tree. The test deletes no row of
    // CVAO, so Bravo's absence comes from the rights alone.
    QStringList lies;
    for (const ArbreAO::Lien &l : ArbreAO::LiensOffre(m_ao1, nullptr)) lies << l.nom;
    QCOMPARE(lies, QStringList{QStringLiteral("Durand")});
    photo(f, QStringLiteral("cadreao-droit-retire") + suffixe());
  }

  // Nodes of one picture share one icon, the expanded categories' too: the style decodes a
  // picture on each request, and a tree of thousands of nodes held as many copies.
  void iconesPartagees_data() { Support::moteurs_data(); }
  void iconesPartagees() {
    QVERIFY2(ouvrir(), m_base->erreur());
    // A placement gives the opened category a picture of its own; without it the tree would have
    // fewer kinds of icon to compare.
    Sql::inserer(QStringLiteral("CVAO"),
                 {{QStringLiteral("NumCV"), m_lea},
                  {QStringLiteral("NumAO"), m_ao1},
                  {QStringLiteral("Categorie"), QStringLiteral("Candidats Placés")},
                  {QStringLiteral("DateLien"), QDateTime(QDate(2026, 3, 2), QTime(8, 0))}});
    QVERIFY(ecranCV());
    CadreAO *volet = CadreAO::instance();
    // Calls the expansion handler directly, so that the category nodes exist before the tree is
    // walked.
    volet->ListeAO_Expand(volet->noeud(QStringLiteral("s%1").arg(m_ao1)));
    // The picture each image number shows.
    const auto image = [](int n) {
      // Groups the image numbers that show the same picture: 6 and 16 give 0, 15 and 17 give 1,
      // and a number not named gives 4. It has to agree with the pane. Two pictures merged here
      // break the comparison inside the loop; one picture split in two breaks the final comparison
      // of sizes.
      return n == 6 || n == 16    ? 0
             : n == 15 || n == 17 ? 1
             : n == 18            ? 2
             : n == 11 || n == 12 ? 3
                                  : 4;
    };
    // For each picture, the cache key of the icon met with it. `toutes` gathers the keys whatever
    // the picture.
    QHash<int, qint64> cles;
    QSet<qint64> toutes;
    int noeuds = 0;
    // The iterator walks the whole tree, children of collapsed nodes included.
    for (QTreeWidgetItemIterator it(volet->ListeAO); *it; ++it, ++noeuds) {
      const int i = image((*it)->data(0, CadreAO::RoleImage).toInt());
      const qint64 cle = (*it)->icon(0).cacheKey();
      QVERIFY(!(*it)->icon(0).isNull());
      // On the first node of a picture the default makes this compare the key with itself; from
      // the second node on it demands the key already stored. QIcon copies share a cache key,
      // separately built icons do not.
      QCOMPARE(cles.value(i, cle), cle);
      cles.insert(i, cle);
      toutes.insert(cle);
    }
    // Guards against a tree too small to prove anything, where hardly any icon would be used
    // twice.
    QVERIFY(noeuds > 10);
    QVERIFY(cles.contains(1));  // the category opened holds a placement
    // The loop proved one key for each picture; equal sizes prove the converse, that no two
    // pictures share an icon.
    QCOMPARE(toutes.size(), cles.size());
  }

  // "Rechercher CV" on an offer, then duplicate, close and delete from the offer menu.
  void menuOffre_data() { Support::moteurs_data(); }
  void menuOffre() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Systeme::RepondeurEnregistreur messages(1);
    // CVs of the word index: the list shows the one with both words of the offer in its place.
    const auto cv = [](const char *nom, const char *cp, const char *texte) {
      const qint64 n = Support::AjouterCandidat({{QStringLiteral("Nom"), QString::fromUtf8(nom)},
                                                 {QStringLiteral("CP"), QString::fromUtf8(cp)},
                                                 {QStringLiteral("StatutCV"), QStringLiteral("Actif")},
                                                 {QStringLiteral("ContenuCV"), QString::fromUtf8(texte)}});
      if (n > 0) ModTamsrow::MAJLexiqueCV(QString::fromUtf8(texte), n, QString());
      return n;
    };
    // The only one to meet all the criteria of AO-1: Girard has the postcode but "MIG" in place of
    // "TIG", and Perrin has both words but a postcode in 69.
    const qint64 tig = cv("Lefort", "75012", "Soudeur TIG, chaudronnerie");
    QVERIFY(cv("Girard", "75015", "Soudeur MIG") > 0);
    QVERIFY(cv("Perrin", "69003", "Soudeur TIG") > 0);
    FormCV *f = ecranCV();
    QVERIFY(f);
    CadreAO *volet = CadreAO::instance();
    clicDroit(volet->ListeAO, volet->noeud(QStringLiteral("s%1").arg(m_ao1)));
    QCOMPARE(dernierMenu(), volet->MenuAO);
    // The right click also fixes the offer the menu's entries act on, until another right click.
    QCOMPARE(volet->NumNoeudAO(), m_ao1);
    volet->MenuAORechCV->trigger();
    QCOMPARE(TestsCV::lignes(f->filtre()), QList<qint64>{tig});
    QWidget *recherche = Ecrans::SiCharge(QStringLiteral("FormFiltreCV"));
    QVERIFY(recherche);
    // Read through Qt's property system, so the test needs only a QWidget and not the class of the
    // search screen. The text is the offer's function followed by its skill.
    QCOMPARE(recherche->property("Competences").toString(), QStringLiteral("Soudeur TIG"));
    // The offer's place, "IDF", has been turned into departments, among them 75.
    QVERIFY(recherche->property("Departements").toString().contains(QStringLiteral("75")));
    QCOMPARE(principale().NumAO, QString::number(m_ao1));
    // The search makes the offer the current one, as an expansion does, but its wording ends in
    // "en tant que" where the expansion's ends in "dans".
    QVERIFY(principale().LibelleMissionX.endsWith(QStringLiteral(" (AO-1) en tant que ")));
    photo(recherche, QStringLiteral("cadreao-rechercher-cv") + suffixe());

    volet->MenuAODupAvec[1]->trigger();
    // The copy is the row inserted last, so it has the highest number. Its reference is made from
    // that number: copy 4 is "AO-4".
    const qint64 copie = Sql::valeur(QStringLiteral("SELECT MAX(Num) FROM AO")).toLongLong();
    QCOMPARE(messages.dernier(),
             QStringLiteral("Le poste a été dupliqué sous la référence : AO-%1").arg(copie));
    QVERIFY(volet->noeud(QStringLiteral("s%1").arg(copie)));
    // No right click came in between, so this closes AO-1, the offer under the menu, and not the
    // copy just made.
    volet->MenuCloreAO->trigger();
    QVERIFY(!volet->noeud(QStringLiteral("s%1").arg(m_ao1)));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT EtatAO FROM AO WHERE Num = ?"), {m_ao1}).toString(),
             QStringLiteral("Clos"));
    // Moves the target of the menu to the copy before the deletion; otherwise the entry would
    // still aim at AO-1.
    clicDroit(volet->ListeAO, volet->noeud(QStringLiteral("s%1").arg(copie)));
    volet->MenuSupprimerAO->trigger();
    QVERIFY(
        messages.dernier().startsWith(QStringLiteral("Confirmez-vous la suppression de ce poste")));
    QVERIFY(!Sql::existe(QStringLiteral("SELECT Num FROM AO WHERE Num = ?"), {copie}));
    QVERIFY(!volet->noeud(QStringLiteral("s%1").arg(copie)));
    // No offer may stay current after the deletion, or a later link could be made to a row that is
    // gone.
    QVERIFY(principale().NumAO.isEmpty());
  }

  // The mission entries of the candidate menu: a category of the current offer, "Pressentis"
  // of another offer, then the detachment.
  void missions_data() { Support::moteurs_data(); }
  void missions() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Systeme::RepondeurEnregistreur messages(1);
    FormCV *f = ecranCV();
    QVERIFY(f);
    CadreAO *volet = CadreAO::instance();
    // Puts Léa on the card, as the mission entries act on the candidate shown.
    f->AfficherItem(m_lea);
    QTreeWidgetItem *offre1 = volet->noeud(QStringLiteral("s%1").arg(m_ao1));
    offre1->setExpanded(true);
    const QString libelle = offre1->text(0);
    QCOMPARE(volet->MenuCatMissionX.size(), 8);
    QVERIFY(f->MenuMissionX->menu());
    QCOMPARE(f->MenuMissionX->menu()->actions().size(), 8);
    // The linking entry gets its text when the menu is about to open. The menu is not opened here,
    // so the signal is sent by hand.
    emit f->MenuCandidat->aboutToShow();
    QCOMPARE(f->MenuMissionX->text(),
             QStringLiteral("Affecter à ") + libelle + QStringLiteral(" dans "));

    // Entries count from 0 and follow the order of the categories, so 4 is the fifth one.
    volet->MenuCatMissionX.at(4)->trigger();  // "Convoqués"
    const QVariantMap lien =
        Sql::ligne(QStringLiteral("SELECT * FROM CVAO WHERE NumCV = ?"), {m_lea});
    QCOMPARE(lien.value(QStringLiteral("Categorie")).toString(), QStringLiteral("Convoqués"));
    // The link carries the day alone, with the time at midnight. That day is the one from which
    // ouvrir counts back its creation dates.
    QCOMPARE(Sql::lireDateHeure(lien.value(QStringLiteral("DateLien"))),
             QDateTime(QDate(2026, 3, 16), QTime(0, 0)));
    // Keeps only the events that carry the "Référence interne" line and leaves out others the
    // candidate may have. The order by number makes the first row the first link and the last row
    // the newest.
    const QString requeteDetail = QStringLiteral(
        "SELECT Detail FROM Evenements WHERE NumSoc = (SELECT NumSoc FROM CV WHERE Num = ?) "
        "AND Detail LIKE '%interne%' ORDER BY Num");
    QCOMPARE(
        Sql::valeur(requeteDetail, {m_lea}).toString(),
        QStringLiteral("Référence interne : %1\r\nAjouté aux Convoqués de la mission %2 par Jeanne")
            .arg(m_ao1)
            .arg(libelle));
    // Linking folds the offer and tints its node, and does so on the node the test already holds.
    QVERIFY(!offre1->isExpanded());
    QCOMPARE(offre1->background(0).color(), QColor(255, 230, 200));
    QVERIFY(f->Affectations().contains(QStringLiteral(" %1 ").arg(m_lea)));

    // "Pressentis" of the second offer (mission entry of that offer).
    const int i = int(volet->NumAOMissions().indexOf(m_ao2));
    QVERIFY(i >= 0);
    volet->MenuMission.at(i)->trigger();
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Categorie FROM CVAO WHERE NumCV = ? AND NumAO = ?"),
                         {m_lea, m_ao2})
                 .toString(),
             QStringLiteral("Pressentis"));
    // A link to a second offer opens an event of its own instead of adding to the first.
    QCOMPARE(Sql::lignes(requeteDetail, {m_lea}).size(), 2);
    QVERIFY(Sql::lignes(requeteDetail, {m_lea})
                .last()
                .value(QStringLiteral("Detail"))
                .toString()
                .endsWith(QStringLiteral("Associé à la mission ") +
                          volet->noeud(QStringLiteral("s%1").arg(m_ao2))->text(0)));

    // Detached from the current offer after the question.
    f->MenuDetacherMission->trigger();
    QCOMPARE(messages.dernier(),
             QStringLiteral("Confirmez-vous le détachement de ce candidat à cette mission ?"));
    // The detachment removes the link with AO-1 although the last link made was to AO-2: an entry
    // of the mission menu links without changing the current offer.
    QVERIFY(!Sql::existe(QStringLiteral("SELECT NumCV FROM CVAO WHERE NumCV = ? AND NumAO = ?"),
                         {m_lea, m_ao1}));
    // The query's first row is the event of the first offer, so the detachment is added to the
    // event of the link it ends.
    QVERIFY(Sql::valeur(requeteDetail, {m_lea})
                .toString()
                .contains(QStringLiteral("\r\nDétaché(e) de la mission par Jeanne le 16/03/2026")));
  }

  // The card's tree: a right click on a candidate, his drag to another category.
  void arbreCarte_data() { Support::moteurs_data(); }
  void arbreCarte() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Systeme::RepondeurEnregistreur messages(1);
    // "Suivi client" is not among the configured categories, so Paul's link tests that the card
    // still shows a category known only from a link.
    for (const auto &[cv, cat] :
         {std::pair<qint64, const char *>{m_lea, "Convoqués"}, {m_paul, "Suivi client"}})
      Sql::inserer(QStringLiteral("CVAO"),
                   {{QStringLiteral("NumCV"), cv},
                    {QStringLiteral("NumAO"), m_ao1},
                    {QStringLiteral("Categorie"), QString::fromUtf8(cat)},
                    {QStringLiteral("DateLien"), QDateTime(QDate(2026, 3, 2), QTime(8, 0))}});
    // Léa's link event, which the drag extends.
    Sql::inserer(QStringLiteral("Evenements"),
                 {{QStringLiteral("NumSoc"),
                   Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {m_lea})},
                  {QStringLiteral("Detail"),
                   QStringLiteral("Référence interne : %1\r\nAjouté aux Convoqués").arg(m_ao1)}});
    auto *carte = qobject_cast<FormAO *>(Ecrans::Obtenir(QStringLiteral("FormAO")));
    QVERIFY(carte);
    // Stops the card's timer so that it cannot fire in the middle of the steps; the offer is then
    // displayed by the explicit call below.
    carte->Timer1->stop();
    carte->AfficherAO(int(m_ao1));
    QVERIFY(QTest::qWaitForWindowExposed(carte));
    QTreeWidget *t = carte->ListeCandidats;
    // The configured categories take positions 0 to 7, so the extra one lands at 8.
    QCOMPARE(t->topLevelItemCount(), 9);  // eight configured, one a link only names
    QCOMPARE(t->topLevelItem(8)->text(0), QStringLiteral("Suivi client"));
    QCOMPARE(t->topLevelItem(8)->childCount(), 1);
    QTreeWidgetItem *lea = t->topLevelItem(4)->child(0);
    QCOMPARE(lea->text(0), QStringLiteral("Durand Léa - Soudeuse"));

    clicDroit(t, lea);
    QCOMPARE(dernierMenu(), carte->MenuListeAO);
    QCOMPARE(carte->NumCVSel, m_lea);
    // The menu ticks the category the candidate is in. Its entries are in the order of the tree's
    // nodes, 4 for "Convoqués" and 2 for "Retenus".
    QVERIFY(carte->MenuAOCatItem.at(4)->isChecked());
    QVERIFY(!carte->MenuAOCatItem.at(2)->isChecked());
    photo(carte, QStringLiteral("cadreao-carte") + suffixe());

    // Dragged onto "Retenus".
    QTreeWidgetItem *retenus = t->topLevelItem(2);
    const QPoint depart = centre(t, lea), arrivee = centre(t, retenus);
    // Here the drag is played with mouse events alone, not with the drag events deposer sends. The
    // moves name no button of their own but report the left one as held, and the first, of 4
    // pixels, stays close to the press.
    souris(t->viewport(), QEvent::MouseButtonPress, depart, Qt::LeftButton, Qt::LeftButton);
    souris(t->viewport(), QEvent::MouseMove, depart + QPoint(4, 0), Qt::NoButton, Qt::LeftButton);
    souris(t->viewport(), QEvent::MouseMove, arrivee, Qt::NoButton, Qt::LeftButton);
    souris(t->viewport(), QEvent::MouseButtonRelease, arrivee, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Categorie FROM CVAO WHERE NumCV = ?"), {m_lea})
                 .toString(),
             QStringLiteral("Retenus"));
    // The moved candidate must appear under the same category node, which was looked up before the
    // drag.
    QCOMPARE(retenus->childCount(), 1);
    const QString detail =
        Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE NumSoc = (SELECT NumSoc "
                                   "FROM CV WHERE Num = ?)"),
                    {m_lea})
            .toString();
    // The move is added to the end of the link event seeded above, on a new line with the user and
    // the day.
    QVERIFY2(detail.endsWith(QStringLiteral("\r\n Ajouté aux Retenus par Jeanne le 16/03/2026")),
             qPrintable(detail));

    // The category menu detaches a whole category after the question.
    clicDroit(t, t->topLevelItem(8));
    // A right click on a category opens another menu than on a candidate, and notes the category's
    // name for the entries.
    QCOMPARE(dernierMenu(), carte->MenuCatAO);
    QCOMPARE(carte->CategorieSel, QStringLiteral("Suivi client"));
    carte->MenuAODetacher->trigger();
    QVERIFY(!Sql::existe(QStringLiteral("SELECT NumCV FROM CVAO WHERE NumCV = ?"), {m_paul}));
    // With its last link gone nothing names "Suivi client" any more, so its node goes and the
    // configured eight remain.
    QCOMPARE(t->topLevelItemCount(), 8);
  }

  // A left click on a candidate of the offer tree: the card shows him, the candidate list
  // drops its selection, opens his status group, selects his node and, alone in the group,
  // paints it grey.
  void clicCandidatOffre_data() { Support::moteurs_data(); }
  void clicCandidatOffre() {
    QVERIFY2(ouvrir(), m_base->erreur());
    // Done before the screen is loaded, so that the list is built with Paul in another group and
    // Léa alone in hers. The result is the number of rows changed, which must be exactly one.
    QVERIFY(Sql::modifier(QStringLiteral("CV"),
                          {{QStringLiteral("StatutCV"), QStringLiteral("Vivier")}},
                          Filtre(QStringLiteral("Num = ?"), {m_paul})) == 1);
    QVERIFY(Sql::inserer(QStringLiteral("CVAO"),
                         {{QStringLiteral("NumCV"), m_lea},
                          {QStringLiteral("NumAO"), m_ao1},
                          {QStringLiteral("Categorie"), QStringLiteral("Convoqués")}}) >= 0);
    FormCV *f = ecranCV();
    QVERIFY(f);
    CadreAO *volet = CadreAO::instance();
    // Paul on the card, Léa and Paul selected in the list.
    QVERIFY(TestsCV::cliquerCandidat(*f, m_paul));
    QVERIFY(TestsCV::cliquerCandidat(*f, m_lea, Qt::ControlModifier));
    // The selection keeps the order of the clicks, each number followed by a space: if Paul is 2
    // and Léa 1, it reads "2 1 ".
    QCOMPARE(f->SelectionCV(), QStringLiteral("%1 %2 ").arg(m_paul).arg(m_lea));
    ArbreCV::Noeud *lea = f->arbre().noeud(QLatin1Char('s') + QString::number(m_lea));
    ArbreCV::Noeud *paul = f->arbre().noeud(QLatin1Char('s') + QString::number(m_paul));
    // Folds Léa's group so that the later check proves that the click in the offer tree unfolds
    // it.
    f->arbre().deplier(lea->parent, false);
    QCOMPARE(paul->fond, qint64(0xC0C0C0));

    // Expanding the offer brings its candidates into the tree; Léa's node is looked up only after
    // that.
    volet->noeud(QStringLiteral("s%1").arg(m_ao1))->setExpanded(true);
    QTreeWidgetItem *n = volet->noeud(ArbreAO::CleCandidat(m_lea));
    QVERIFY(n);
    const QPoint p = centre(volet->ListeAO, n);
    souris(volet->ListeAO->viewport(), QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    souris(volet->ListeAO->viewport(), QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    // The card may change after the click has returned, hence the retry. Once it shows Léa, the
    // list's state is checked without further waiting.
    QTRY_COMPARE(f->Num(), m_lea);
    QVERIFY(f->SelectionCV().isEmpty());
    // Paul's node goes back to white: his grey came from the selection that has just been dropped.
    QCOMPARE(paul->fond, qint64(0xFFFFFF));
    QVERIFY(lea->parent->deplie);
    QCOMPARE(f->ListeCV->currentIndex(), f->modele()->indexDe(lea));
    QCOMPARE(lea->fond, qint64(0xC0C0C0));  // alone in "A traiter"
    photo(f, QStringLiteral("cadreao-clic-candidat") + suffixe());
  }

  // "Proposer une mission" on the candidate shown: the composer on the offer's template, and
  // the linking entry renamed after that offer, so that the category menu links to it.
  void proposerMission_data() { Support::moteurs_data(); }
  void proposerMission() {
    QVERIFY2(ouvrir(), m_base->erreur());
    FormCV *f = ecranCV();
    QVERIFY(f);
    CadreAO *volet = CadreAO::instance();
    f->AfficherItem(m_lea);
    volet->noeud(QStringLiteral("s%1").arg(m_ao1))->setExpanded(true);
    emit f->MenuCandidat->aboutToShow();
    const QString libelle1 = volet->noeud(QStringLiteral("s%1").arg(m_ao1))->text(0);
    QCOMPARE(f->MenuMissionX->text(),
             QStringLiteral("Affecter à ") + libelle1 + QStringLiteral(" dans "));

    const int i = int(volet->NumAOMissions().indexOf(m_ao2));
    // MenuMission2 is indexed like NumAOMissions too. The upper bound is checked as well, because
    // at() aborts or misbehaves beyond the end.
    QVERIFY(i >= 0 && i < volet->MenuMission2.size());
    volet->MenuMission2.at(i)->trigger();
    QWidget *mail = Ecrans::SiCharge(QStringLiteral("FormEnvoiMail"));
    QVERIFY(mail);
    // The recipient is written as name then address in angle brackets. The comparison stops at the
    // opening bracket and leaves the address out.
    QVERIFY(mail->property("Destinataire").toString().startsWith(QStringLiteral("Léa Durand<")));
    // Proposing a mission makes its offer the current one, which the plain linking entries tested
    // in missions() do not do.
    QCOMPARE(principale().NumAO, QString::number(m_ao2));
    const QString libelle2 = volet->noeud(QStringLiteral("s%1").arg(m_ao2))->text(0);
    emit f->MenuCandidat->aboutToShow();
    QCOMPARE(f->MenuMissionX->text(),
             QStringLiteral("Affecter à ") + libelle2 + QStringLiteral(" dans "));

    volet->MenuCatMissionX.at(4)->trigger();  // "Convoqués"
    // Léa has this one link. Had the menu kept the offer expanded earlier, its number would be
    // m_ao1.
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT NumAO FROM CVAO WHERE NumCV = ?"), {m_lea}).toLongLong(),
        m_ao2);
    // Newest event first, so the text read is that of the link just made, whatever was logged
    // before it.
    QVERIFY(
        Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE NumSoc = (SELECT NumSoc "
                                   "FROM CV WHERE Num = ?) ORDER BY Num DESC"),
                    {m_lea})
            .toString()
            .contains(QStringLiteral("Ajouté aux Convoqués de la mission ") + libelle2));
  }

  // A link the base refuses (the candidate deleted by another user while his card is shown)
  // writes nothing in the follow-up, proposes no mail and says so: from the candidate menu's
  // category, its association and the offer card's menu.
  void lienRefuse_data() { Support::moteurs_data(); }
  void lienRefuse() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Systeme::RepondeurEnregistreur messages(1);
    QStringList proposes;
    // Stands in for the group mail service and notes each request as number and category. It holds
    // a reference to `proposes`, so the guard below must release it before that list is destroyed;
    // being declared later, the guard runs first.
    ServicesAO::ProposerCourrierGroupe.Lier(
        [&](qint64 n, const QString &cat) { proposes << QString::number(n) + u' ' + cat; });
    const auto delier = qScopeGuard([] { ServicesAO::ProposerCourrierGroupe.Delier(); });
    FormCV *f = ecranCV();
    QVERIFY(f);
    CadreAO *volet = CadreAO::instance();
    f->AfficherItem(m_lea);
    volet->noeud(QStringLiteral("s%1").arg(m_ao1))->setExpanded(true);
    emit f->MenuCandidat->aboutToShow();
    // Read before the deletion: afterwards the CV row is gone and the inner SELECT used elsewhere
    // would find nothing.
    const qint64 socLea =
        Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {m_lea}).toLongLong();
    const int evenements = int(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE "
                                                          "NumSoc = ?"),
                                           {socLea})
                                   .toLongLong());
    // Deletes the row straight in the base without telling the screen, so the card goes on showing
    // a candidate who no longer exists.
    QVERIFY(Sql::supprimer(QStringLiteral("CV"), Filtre(QStringLiteral("Num = ?"), {m_lea})) > 0);

    volet->MenuCatMissionX.at(4)->trigger();  // "Convoqués"
    QCOMPARE(messages.dernier(), ModLiensAO::MessageLienRefuse());
    const int i = int(volet->NumAOMissions().indexOf(m_ao2));
    QVERIFY(i >= 0);
    // Emptied before each attempt. The expected text is the same every time, so one left from the
    // step before would let a silent refusal pass.
    messages.vider();
    volet->MenuMission.at(i)->trigger();
    QCOMPARE(messages.dernier(), ModLiensAO::MessageLienRefuse());

    auto *carte = qobject_cast<FormAO *>(Ecrans::Obtenir(QStringLiteral("FormAO")));
    QVERIFY(carte);
    carte->Timer1->stop();
    carte->AfficherAO(int(m_ao1));
    // Set by hand in place of a right click, since the deleted candidate cannot be counted on to
    // have a node on the card.
    carte->NumCVSel = m_lea;
    messages.vider();
    carte->MenuAOCatItem.at(2)->trigger();
    QCOMPARE(messages.dernier(), ModLiensAO::MessageLienRefuse());

    QVERIFY(!Sql::existe(QStringLiteral("SELECT NumCV FROM CVAO WHERE NumCV = ?"), {m_lea}));
    // The same number of events as before the three attempts: a refused link must not leave a line
    // that tells of a link never made.
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE NumSoc = ?"), {socLea})
            .toLongLong(),
        evenements);
    // The joined list is only the failure text; it shows which candidate and category a mail was
    // proposed for.
    QVERIFY2(proposes.isEmpty(), qPrintable(proposes.join(u", ")));
  }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TstCadreAO)
#include "tst_cadreao.moc"
