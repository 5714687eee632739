// Other users' changes on the open screens of the real program, started as main() starts it
// on a firm's base (the seeded big base), on SQLite and on the shared MariaDB base. Another
// copy writes through a connection of its own; the program's main timer, driven tick by tick,
// brings each change to the open screens within Changements::kPeriodeTicks ticks (one a
// second), without the refresh button: the company tree (each time the one the refresh button
// gives), the company card (unless it holds an edit), the action list's month marks whether
// the list is open or not, the candidate tree and card, the offer pane.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "agenda/cadreevt.h"
#include "agenda/formlisteactions.h"
#include "agenda/formnewcal.h"
#include "agenda/listeactions.h"
#include "candidates/arbrecv.h"
#include "candidates/cartecv.h"
#include "candidates/formcv.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "data/base.h"
#include "data/changements.h"
#include "data/connexion.h"
#include "data/parametres.h"
#include "data/postesbase.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "offers/arbreao.h"
#include "offers/cadreao.h"
#include "programme.h"
#include "shell/fenetreprincipale.h"
#include "shell/minuterie.h"
#include "support/copiesprogramme.h"
#include "support/data/autreposte.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/photo.h"
#include "support/data/vidagearbre.h"
#include "support/environnement.h"
#include "support/grandebase.h"
#include "ui/controles.h"
#include "ui/formmsgbox.h"

using Parcours::Programme;
using Parcours::Repondeur;
using VidageArbre::difference;
using VidageArbre::vidage;

namespace {

constexpr double kEchelle = 0.03;

// The other copy: a connection of its own on the program's base.
class AutrePoste : public Support::AutrePoste {
 public:
  using Support::AutrePoste::AutrePoste;
  // One statement with its values; the key of a new row.
  // Another user's copy writing in SQL of its own: not this copy's action, outside its gate.
  qint64 executer(const QString &sql, const QVariantList &valeurs = {}) {
    Support::SemisDeTest autreCopie;
    QSqlQuery q = Sql::executerSur(connexion(), sql, valeurs);
    if (!q.isActive()) {
      qWarning() << q.lastError().text() << sql;
      return -1;
    }
    return sql.startsWith(QLatin1String("INSERT")) ? q.lastInsertId().toLongLong() : 0;
  }
};

}  // namespace

class TstAutresPostes : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseMariaDB> m_maria;
  std::unique_ptr<Repondeur> m_repondeur;
  std::unique_ptr<Programme> m_programme;
  std::unique_ptr<AutrePoste> m_autre;

  // The program on the seeded base of the row's engine, its timer left to the test.
  bool demarrer() {
    m_env = std::make_unique<Support::Environnement>();
    Fonctionnel::DefinirIdentite(QStringLiteral("jdurand"), QStringLiteral("poste1"));
    GrandeBase::Options o;
    o.echelle = kEchelle;
    QString erreur;
    if (Support::moteurCourant() == Support::Moteur::MariaDB) {
      m_maria = std::make_unique<Support::BaseMariaDB>();
      if (!m_maria->ouverte() || !Schema::creerTables(m_maria->connexion()) ||
          !GrandeBase::Ecrire(m_maria->connexion(), o, &erreur) ||
          !Parcours::NommerBasePartagee(*m_maria))
        return false;
    }
    if (!GrandeBase::Installer(o, Plateforme::DossierTamsrowV5(), &erreur)) return false;
    m_repondeur = std::make_unique<Repondeur>();
    m_programme = std::make_unique<Programme>();
    if (principale().Terminer) return false;
    m_programme->fenetre->Timer1->stop();
    m_autre = std::make_unique<AutrePoste>(Fonctionnel::OuvrirBase());
    return m_autre->ouvert();
  }

  void arreter() {
    m_autre.reset();
    m_programme.reset();
    m_repondeur.reset();
    m_maria.reset();
    m_env.reset();
  }

  // The main timer's ticks that a change waits for at most.
  void attendreLesTicks() {
    for (int i = 0; i < Changements::kPeriodeTicks; ++i) m_programme->minuterie->Tick();
  }

  static FormProspect *ecranSocietes() {
    auto *s = qobject_cast<FormProspect *>(Ecrans::Devant(QStringLiteral("FormProspect")));
    for (int i = 0; s && s->liste->EnConstruction() && i < 400; ++i) QTest::qWait(50);
    return s;
  }

  // The refresh button's tree is the one shown.
  void verifierCommeReconstruit(FormProspect *s, const char *etape) {
    const QStringList place = vidage(s->liste);
    const QString legende = s->NbContacts->text();
    s->InitListe();
    const QStringList reconstruit = vidage(s->liste);
    QVERIFY2(place == reconstruit, qPrintable(QString::fromUtf8(etape) + QStringLiteral(" : ") +
                                              difference(place, reconstruit)));
    QCOMPARE(legende, s->NbContacts->text());
  }

  // A company shown as a leaf in a group of a few, not the trash.
  static qint64 societeEnFeuille(const QTreeWidget *t, QString *groupe) {
    vidage(t);  // every group's children made
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
      const QTreeWidgetItem *g = t->topLevelItem(i);
      if (g->childCount() < 2 || g->childCount() > 200) continue;
      const QString cle = ListeSocietes::Cle(g->child(0));
      if (!cle.startsWith(u's') || cle.contains(u' ')) continue;
      *groupe = g->text(0);
      return cle.mid(1).toLongLong();
    }
    return 0;
  }

 private slots:
  void cleanup() { arreter(); }

  // The company screen: a rename (with a change of phone), a company added in a small group
  // and in a large one, a deletion, the card's own company deleted; an edit under way on the
  // card is left alone.
  void societes_data() { Support::moteurs_data(); }
  void societes() {
    QVERIFY2(demarrer(), "le programme n'a pas démarré sur la base d'essai");
    FormProspect *s = ecranSocietes();
    QVERIFY(s && !s->liste->EnConstruction());
    QString categorie;
    const qint64 num = societeEnFeuille(s->liste, &categorie);
    QVERIFY2(num > 0, "aucune société en feuille");
    s->AfficherItem(num);
    s->Carte->FinirAnimation();
    QCOMPARE(s->Num(), num);
    const int occurrences = s->NbContacts->text().trimmed().section(u' ', 0, 0).toInt();

    // Renamed, with a new phone: the card and the node follow, nothing else moves.
    QCOMPARE(m_autre->executer(
                 QStringLiteral("UPDATE Societes SET RaisonSociale = ?, Telephone = ? "
                                "WHERE Num = ?"),
                 {QStringLiteral("Zénith Conseil"), QStringLiteral("01 02 03 04 05"), num}),
             0);
    attendreLesTicks();
    QCOMPARE(s->Carte->Champ(QStringLiteral("RaisonSociale"))->text(),
             QStringLiteral("Zénith Conseil"));
    QCOMPARE(s->Carte->Champ(QStringLiteral("Telephone"))->text(),
             QStringLiteral("01 02 03 04 05"));
    QVERIFY(!s->Carte->ModificationsEnAttente());
    QTreeWidgetItem *noeud = s->liste->Noeud(QStringLiteral("s%1").arg(num));
    QVERIFY(noeud);
    QVERIFY2(noeud->text(0).startsWith(QStringLiteral("Zénith Conseil")),
             qPrintable(noeud->text(0)));
    QCOMPARE(noeud->parent()->text(0), categorie);
    Support::photo(m_programme->fenetre.get(),
                   QStringLiteral("autrespostes-renommee") + Support::suffixe());
    verifierCommeReconstruit(s, "renommage");
    if (QTest::currentTestFailed()) return;
    s->AfficherItem(num);
    s->Carte->FinirAnimation();

    // An edit under way on the card: the other's change waits for the save's check.
    QLineEdit *fax = s->Carte->Champ(QStringLiteral("Fax"));
    const QString faxAvant = fax->text();
    fax->setText(QStringLiteral("09 99 99 99 99"));
    QVERIFY(s->Carte->ModificationsEnAttente());
    QCOMPARE(m_autre->executer(QStringLiteral("UPDATE Societes SET Telephone = ? WHERE Num = ?"),
                               {QStringLiteral("04 04 04 04 04"), num}),
             0);
    attendreLesTicks();
    QCOMPARE(fax->text(), QStringLiteral("09 99 99 99 99"));
    QCOMPARE(s->Carte->Champ(QStringLiteral("Telephone"))->text(),
             QStringLiteral("01 02 03 04 05"));
    fax->setText(faxAvant);
    QVERIFY(!s->Carte->ModificationsEnAttente());

    // A company added in the card's category, then one in the largest category.
    const qint64 petite = m_autre->executer(
        QStringLiteral(
            "INSERT INTO Societes (RaisonSociale, Categorie, CP, Ville) VALUES (?, ?, ?, ?)"),
        {QStringLiteral("Atelier Ébène"), categorie, QStringLiteral("69002"),
         QStringLiteral("Lyon")});
    QVERIFY(petite > 0);
    const qint64 grande = m_autre->executer(
        QStringLiteral("INSERT INTO Societes (RaisonSociale, Categorie) VALUES (?, ?)"),
        {QStringLiteral("Alpha Prospect"), GrandeBase::GrandeCategorie()});
    QVERIFY(grande > 0);
    attendreLesTicks();
    noeud = s->liste->Noeud(QStringLiteral("s%1").arg(petite));
    QVERIFY2(noeud, "la société de l'autre poste n'est pas dans l'arbre");
    QCOMPARE(noeud->parent()->text(0), categorie);
    QCOMPARE(s->NbContacts->text().trimmed(),
             QStringLiteral("%1 occurrences").arg(occurrences + 2));
    verifierCommeReconstruit(s, "ajouts");
    if (QTest::currentTestFailed()) return;

    // Deleted by the other copy: the node goes.
    QCOMPARE(m_autre->executer(QStringLiteral("DELETE FROM Societes WHERE Num IN (?, ?)"),
                               {petite, grande}),
             0);
    attendreLesTicks();
    QVERIFY(!s->liste->Noeud(QStringLiteral("s%1").arg(petite)));
    QCOMPARE(s->NbContacts->text().trimmed(), QStringLiteral("%1 occurrences").arg(occurrences));
    verifierCommeReconstruit(s, "suppressions");
    if (QTest::currentTestFailed()) return;

    // This copy's own rename comes back through the journal too: the tree stays the one the
    // refresh button gives (nothing placed twice).
    s->AfficherItem(num);
    s->Carte->FinirAnimation();
    QLineEdit *nom = s->Carte->Champ(QStringLiteral("RaisonSociale"));
    nom->setText(QStringLiteral("Abeille Conseil"));
    s->Carte->Valider_Click();
    QCOMPARE(s->liste->Noeud(QStringLiteral("s%1").arg(num))->parent()->text(0), categorie);
    attendreLesTicks();
    verifierCommeReconstruit(s, "renommage de ce poste");
    if (QTest::currentTestFailed()) return;

    // The contacts mode: a contact added to a company by the other copy gets its leaf, and
    // loses it when the other copy deletes it.
    s->ChoisirTri(3);
    for (int i = 0; s->liste->EnConstruction() && i < 400; ++i) QTest::qWait(50);
    const qint64 contact = m_autre->executer(
        QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom, Fonction) VALUES (?, ?, ?, ?)"),
        {num, QStringLiteral("Zidane"), QStringLiteral("Yazid"), QStringLiteral("Gérant")});
    QVERIFY(contact > 0);
    attendreLesTicks();
    QVERIFY2(s->liste->Noeud(QStringLiteral("s%1 %2").arg(num).arg(contact)),
             "le contact de l'autre poste n'est pas dans l'arbre");
    verifierCommeReconstruit(s, "contact ajouté");
    if (QTest::currentTestFailed()) return;
    QCOMPARE(m_autre->executer(QStringLiteral("DELETE FROM Contacts WHERE Num = ?"), {contact}), 0);
    attendreLesTicks();
    QVERIFY(!s->liste->Noeud(QStringLiteral("s%1 %2").arg(num).arg(contact)));
    verifierCommeReconstruit(s, "contact supprimé");
    if (QTest::currentTestFailed()) return;
    s->ChoisirTri(1);
    for (int i = 0; s->liste->EnConstruction() && i < 400; ++i) QTest::qWait(50);

    // The card's own company deleted: an empty card that says why, no node.
    s->AfficherItem(num);
    s->Carte->FinirAnimation();
    QVERIFY(m_autre->executer(QStringLiteral("DELETE FROM Contacts WHERE NumSoc = ?"), {num}) >= 0);
    QVERIFY(m_autre->executer(QStringLiteral("DELETE FROM Societes WHERE Num = ?"), {num}) >= 0);
    attendreLesTicks();
    QCOMPARE(s->Num(), 0);
    QCOMPARE(s->Carte->Resume[0]->text(), QStringLiteral("Supprimée par un autre utilisateur"));
    QVERIFY(s->Carte->Champ(QStringLiteral("RaisonSociale"))->text().isEmpty());
    QVERIFY(!s->liste->Noeud(QStringLiteral("s%1").arg(num)));
    // No other company takes the highlight of the one gone.
    QVERIFY(!s->liste->currentItem());
    Support::photo(m_programme->fenetre.get(),
                   QStringLiteral("autrespostes-supprimee") + Support::suffixe());
    verifierCommeReconstruit(s, "fiche supprimée");
    QVERIFY2(m_repondeur->textes.isEmpty(), qPrintable(m_repondeur->textes.join(u'\n')));
  }

  // The action list's month marks: an event another user plans for this user in the month
  // shown marks its day at once; in a month whose marks wait in a file while the list is
  // closed, the file goes and the month read again marks the day.
  void marquesDuMois_data() { Support::moteurs_data(); }
  void marquesDuMois() {
    QVERIFY2(demarrer(), "le programme n'a pas démarré sur la base d'essai");
    const QString moi = principale().Utilisateur;
    QVERIFY(!moi.isEmpty());
    auto *liste =
        qobject_cast<FormListeActions *>(Ecrans::Devant(QStringLiteral("FormListeActions")));
    QVERIFY(liste);
    const QString fichierMars = ListeActions::FichierCacheCal(moi, QDate(2026, 3, 16));
    QVERIFY(QFile::exists(fichierMars));
    // A day of the month with nothing planned for this user.
    int libre = 0;
    for (int j = 28; j >= 17 && !libre; --j)
      if (!ListeActions::JourListe(liste->joursMarques().prevus, j)) libre = j;
    QVERIFY2(libre > 0, "aucun jour libre dans le mois");
    QVERIFY(m_autre->executer(
                QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, "
                               "Detail, Utilisateur) VALUES (1, ?, ?, ?, ?)"),
                {Sql::valeurDate(QDateTime(QDate(2026, 3, libre), QTime(14, 0))),
                 Sql::valeurDate(QDateTime(QDate(2026, 3, 16), QTime(10, 0))),
                 QStringLiteral("Rendez-vous : point avec le client"), moi}) > 0);
    attendreLesTicks();
    QVERIFY2(ListeActions::JourListe(liste->joursMarques().prevus, libre),
             qPrintable(liste->joursMarques().prevus));
    QVERIFY(ListeActions::JourListe(Systeme::LireFichier(fichierMars), libre));
    Support::photo(m_programme->fenetre.get(),
                   QStringLiteral("autrespostes-marques") + Support::suffixe());

    // The agenda's week: an event the other copy plans this week gets its box, and loses it
    // when the other copy deletes it.
    auto *agenda = qobject_cast<FormNewCal *>(Ecrans::Devant(QStringLiteral("FormNewCal")));
    QVERIFY(agenda);
    QTRY_VERIFY(agenda->etat().DebutSemaine.isValid());
    const QString affiche = agenda->etat().UtilisateurAffiche;
    const qint64 rdv = m_autre->executer(
        QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Detail, "
                       "Utilisateur) VALUES (1, ?, ?, ?, ?)"),
        {Sql::valeurDate(QDateTime(agenda->etat().DebutSemaine.addDays(2), QTime(11, 0))),
         Sql::valeurDate(QDateTime(QDate(2026, 3, 16), QTime(10, 0))),
         QStringLiteral("Rendez-vous : visite du chantier"), affiche});
    QVERIFY(rdv > 0);
    const auto boite = [&] {
      for (const CadreEvt *c : agenda->findChildren<CadreEvt *>())
        if (c->Data() == rdv && c->isVisible()) return true;
      return false;
    };
    QVERIFY(!boite());
    attendreLesTicks();
    QVERIFY2(boite(), qPrintable(QStringLiteral("aucune boîte pour l'événement de ") + affiche));
    Support::photo(m_programme->fenetre.get(),
                   QStringLiteral("autrespostes-semaine") + Support::suffixe());
    QCOMPARE(m_autre->executer(QStringLiteral("DELETE FROM Evenements WHERE Num = ?"), {rdv}), 0);
    attendreLesTicks();
    QVERIFY(!boite());
    Ecrans::Decharger(QStringLiteral("FormNewCal"));

    // April's marks kept in their file; the list closed.
    const QDate avril(2026, 4, 1);
    ListeActions::ChargerJoursMarques(moi, avril, Parametres::Coche(QStringLiteral("ModeRapide")),
                                      principale().Recurrents);
    const QString fichierAvril = ListeActions::FichierCacheCal(moi, avril);
    QVERIFY(QFile::exists(fichierAvril));
    Ecrans::Decharger(QStringLiteral("FormListeActions"));
    QVERIFY(m_autre->executer(
                QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, "
                               "Detail, Utilisateur) VALUES (1, ?, ?, ?, ?)"),
                {Sql::valeurDate(QDateTime(QDate(2026, 4, 29), QTime(9, 0))),
                 Sql::valeurDate(QDateTime(QDate(2026, 3, 16), QTime(10, 0))),
                 QStringLiteral("Rendez-vous : signature"), moi}) > 0);
    attendreLesTicks();
    QVERIFY(!QFile::exists(fichierAvril));
    const ListeActions::JoursMarques j = ListeActions::ChargerJoursMarques(
        moi, avril, Parametres::Coche(QStringLiteral("ModeRapide")), principale().Recurrents);
    QVERIFY2(ListeActions::JourListe(j.prevus, 29), qPrintable(j.prevus));
    QVERIFY2(m_repondeur->textes.isEmpty(), qPrintable(m_repondeur->textes.join(u'\n')));
  }

  // The candidate screen: the card's candidate renamed by the other copy, then deleted; the
  // tree follows; the offer pane lists an offer the other copy adds.
  void candidats_data() { Support::moteurs_data(); }
  void candidats() {
    QVERIFY2(demarrer(), "le programme n'a pas démarré sur la base d'essai");
    auto *cv = qobject_cast<FormCV *>(Ecrans::Devant(QStringLiteral("FormCV")));
    QVERIFY(cv);
    QTRY_VERIFY_WITH_TIMEOUT(!cv->constructeur().enCours() && cv->arbre().nombre() > 0, 20000);
    // A candidate shown in the tree.
    qint64 num = 0;
    for (int i = 1; i <= cv->arbre().nombre() && !num; ++i) {
      const ArbreCV::Noeud *n = cv->arbre().parIndex(i);
      if (n->enfants.isEmpty() && n->parent && n->cle.startsWith(u's') &&
          !n->texte.contains(QLatin1String(" Contacts")))
        num = n->cle.mid(1).toLongLong();
    }
    QVERIFY2(num > 0, "aucun candidat dans l'arbre");
    cv->AfficherItem(num);
    auto *carte = qobject_cast<CarteCV *>(cv->carte());
    QVERIFY(carte);
    QTRY_COMPARE(carte->Num(), num);
    const QString groupe = cv->arbre().noeud(QStringLiteral("s%1").arg(num))->parent->cle;

    QCOMPARE(m_autre->executer(QStringLiteral("UPDATE CV SET Nom = ?, Prenom = ? WHERE Num = ?"),
                               {QStringLiteral("Zéphyr"), QStringLiteral("Anaïs"), num}),
             0);
    attendreLesTicks();
    const ArbreCV::Noeud *n = cv->arbre().noeud(QStringLiteral("s%1").arg(num));
    QVERIFY(n);
    QVERIFY2(n->texte.startsWith(QStringLiteral("Zéphyr Anaïs")), qPrintable(n->texte));
    QCOMPARE(n->parent->cle, groupe);
    QTRY_COMPARE(carte->Champ(QStringLiteral("Nom")), QStringLiteral("Zéphyr"));
    Support::photo(m_programme->fenetre.get(),
                   QStringLiteral("autrespostes-candidat") + Support::suffixe());

    // An offer for everyone added by the other copy shows in the pane.
    CadreAO *ao = CadreAO::instance();
    QVERIFY(ao);
    ao->InitListeAO();  // the pane's list as the user opens it
    const qint64 offre = m_autre->executer(
        QStringLiteral("INSERT INTO AO (NumSoc, ReferenceAO, Fonction, EtatAO, DateCreation, "
                       "Utilisateur) VALUES (1, ?, ?, ?, ?, ?)"),
        {QStringLiteral("REF-ZEPHYR"), QStringLiteral("Chef de projet"), QStringLiteral("Ouvert"),
         Sql::valeurDate(QDate(2026, 3, 16)), QStringLiteral("Tous")});
    QVERIFY(offre > 0);
    attendreLesTicks();
    QVERIFY2(ao->noeud(ArbreAO::CleOffre(offre)),
             "l'offre de l'autre poste n'est pas dans la liste");
    Support::photo(m_programme->fenetre.get(),
                   QStringLiteral("autrespostes-offre") + Support::suffixe());

    // Deleted by the other copy: the node goes, the card says so.
    QCOMPARE(m_autre->executer(QStringLiteral("DELETE FROM CV WHERE Num = ?"), {num}), 0);
    attendreLesTicks();
    QVERIFY(!cv->arbre().noeud(QStringLiteral("s%1").arg(num)));
    QCOMPARE(carte->Identite[0]->text(),
             QStringLiteral("Ce candidat a été supprimé par un autre utilisateur"));
    QVERIFY2(m_repondeur->textes.isEmpty(), qPrintable(m_repondeur->textes.join(u'\n')));
  }

  // Two copies of the program on one local base of one computer: the real program started
  // with a CV file integrates it while this one holds the base open, and this one shows the
  // candidate. A copy on another computer (its fresh mark beside the base) is refused, the
  // base left alone, and the user told; an old mark of a computer that stopped does not count.
  void deuxCopiesSurUneBaseLocale_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::newRow("sqlite") << Support::Moteur::SQLite;
  }
  void deuxCopiesSurUneBaseLocale() {
    QVERIFY2(demarrer(), "le programme n'a pas démarré sur la base d'essai");
    auto *cv = qobject_cast<FormCV *>(Ecrans::Devant(QStringLiteral("FormCV")));
    QVERIFY(cv);
    QTRY_VERIFY_WITH_TIMEOUT(!cv->constructeur().enCours() && cv->arbre().nombre() > 0, 20000);
    // The drafts, where an integrated CV goes, opened as a click on their group opens them.
    cv->setGroupeAOuvrir(QStringLiteral("Brouillon"));
    cv->InitListeCV();
    QTRY_VERIFY_WITH_TIMEOUT(!cv->constructeur().enCours(), 20000);
    QVERIFY(cv->arbre().noeud(QStringLiteral("Brouillon")));
    QVERIFY(!cv->arbre().noeud(QStringLiteral("sBrouillon")));
    const auto nombre = [] {
      return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toInt();
    };
    const int avant = nombre();

    QCOMPARE(lancerCopie(QStringLiteral("Ferrandier")), 0);
    QCOMPARE(nombre(), avant + 1);
    const qint64 num = Sql::valeur(QStringLiteral("SELECT MAX(Num) FROM CV")).toLongLong();
    attendreLesTicks();
    QVERIFY2(cv->arbre().noeud(QStringLiteral("s%1").arg(num)),
             "le candidat de l'autre copie n'est pas dans l'arbre");
    QVERIFY2(m_repondeur->textes.isEmpty(), qPrintable(m_repondeur->textes.join(u'\n')));

    // Another computer's copy holds the base: the other copy refuses it, writes nothing, and
    // tells whoever started it that it did not start.
    const QString marques = PostesBase::DossierMarques(Plateforme::DossierTamsrowV5());
    const QString marque = marques + QStringLiteral("/autre-poste@4242");
    QVERIFY(Systeme::EcrireFichier(marque, QStringLiteral("autre-poste\n4242")));
    QCOMPARE(lancerCopie(QStringLiteral("Guillemin")), 1);
    QCOMPARE(nombre(), avant + 1);
    QVERIFY2(journalDesCopies().contains(PostesBase::MessageRefus(QStringLiteral("autre-poste"))),
             qPrintable(journalDesCopies().right(400)));
    // The same, started as the user starts it: the message says so and stays on the screen
    // while the main timer ticks and the main window lays itself out, until the user answers;
    // then the program ends.
    m_programme.reset();
    m_repondeur->regard.stop();
    QStringList lus;
    int dispositions = 0;
    QElapsedTimer vu;
    QTimer lecteur;
    QObject::connect(&lecteur, &QTimer::timeout, &lecteur, [&] {
      FormMsgBox *b = FormMsgBox::Instance();
      if (!b || !b->isVisible() || !b->estRempli() ||
          b->Message->text().startsWith(QStringLiteral("Pour fonctionner correctement l'écran")))
        return;
      if (!vu.isValid()) vu.start();
      if (auto *f = qobject_cast<FenetrePrincipale *>(Systeme::FenetrePrincipale())) {
        f->Retailler();
        ++dispositions;
      }
      // Read for more than three ticks of the main timer.
      if (vu.elapsed() < 3500) return;
      lus << b->Message->text();
      QTest::mouseClick(b->BoutonZel1, Qt::LeftButton, {}, b->BoutonZel1->zoneLegende().center());
    });
    lecteur.start(100);
    m_programme = std::make_unique<Programme>();
    lecteur.stop();
    m_repondeur->regard.start(50);
    QVERIFY(principale().Terminer);
    QCOMPARE(lus, QStringList(PostesBase::MessageRefus(QStringLiteral("autre-poste"))));
    QVERIFY(dispositions > 10);
    QVERIFY2(m_repondeur->textes.isEmpty(), qPrintable(m_repondeur->textes.join(u'\n')));
    QVERIFY(m_programme->finir() >= 0);
    m_programme.reset();
    principale().Terminer = false;

    // A mark not refreshed for minutes: that computer stopped; the base is this one's again.
    QFile f(marque);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(
        f.setFileTime(QDateTime::currentDateTime().addSecs(-PostesBase::kFraicheurSecondes - 60),
                      QFileDevice::FileModificationTime));
    f.close();
    QCOMPARE(lancerCopie(QStringLiteral("Guillemin")), 0);
    QCOMPARE(nombre(), avant + 2);
  }

 private:
  // The real program started with a CV file of a candidate named `nom` on the test's folders,
  // as the desktop starts it on a document; its exit code.
  int lancerCopie(const QString &nom) {
    const QString cv = m_env->dossierTemp() + QStringLiteral("/CV ") + nom + QStringLiteral(".txt");
    if (!Systeme::EcrireFichier(cv, QStringLiteral("Paul %1\r\n12 rue des Lilas 69003 Lyon\r\n"
                                                   "paul.%2@exemple.fr\r\n06 12 34 56 78\r\n"
                                                   "Technicien de maintenance\r\nExpérience\r\n"
                                                   "2018-2024 : technicien chez Alpha\r\n")
                                        .arg(nom, nom.toLower())))
      return -1;
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("TAMSROW_DATA"), m_env->dossierDonnees());
    e.insert(QStringLiteral("TAMSROW_TEMP"), m_env->dossierTemp());
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessChannelMode(QProcess::MergedChannels);
    Support::lancerProgramme(p, {cv}, e);
    if (!p.waitForStarted(10000)) return -100;
    // Events run meanwhile: this copy holds the base open as the other one works.
    for (int i = 0; i < 1200 && p.state() != QProcess::NotRunning; ++i) QTest::qWait(50);
    if (p.state() != QProcess::NotRunning) {
      p.kill();
      p.waitForFinished();
      return -200;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -300;
  }

  // Every error log of the copies of this test.
  QString journalDesCopies() const {
    QString t;
    const QDir d(Systeme::DossierLog());
    for (const QString &f : d.entryList(QDir::Files)) t += Systeme::LireFichier(d.filePath(f));
    return t;
  }
};

QTEST_MAIN(TstAutresPostes)
#include "tst_autrespostes.moc"
