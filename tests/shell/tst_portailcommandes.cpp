// Every user command that writes a governed record, through the rule its window calls, run
// by a user holding no right: the base is unchanged row for row (and nothing is filed in the
// company's folder); run again with every right, it writes. Both engines.
#include <QDir>
#include <QtTest>
#include <functional>

#include "calls/reglesappel.h"
#include "campaigns/reglescampagne.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "companies/documentssociete.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "events/modevenements.h"
#include "imports/assistimport.h"
#include "imports/reprisebase.h"
#include "mailbox/actionsmessagerie.h"
#include "offers/offre.h"
#include "offers/selectionsociete.h"
#include "settings/reglesutilisateurs.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

namespace {

// Refusal has to be spelled out as zeros: an empty rights string stands for every right, as the
// second half of the test uses it.
const QString kAucunDroit = QStringLiteral("0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;");

// What the commands act on: a company, a received mail, a campaign with its journal line, a
// second user; all seeded as fixtures.
struct Decor {
  // Zero means not seeded; the test requires each number to be above zero before it runs a
  // command.
  qint64 soc = 0, mail = 0, campagne = 0, autreUtilisateur = 0;
};

// The order counts: the journal line takes both the company's number and the campaign's label, so
// those two rows come first. `semis` lives until the return and so spans all the inserts.
Decor semer() {
  Support::SemisDeTest semis;
  Decor d;
  d.soc = Fiches::Societes()
              .inserer({{QStringLiteral("RaisonSociale"), QStringLiteral("ACME")},
                        {QStringLiteral("Categorie"), QStringLiteral("CLIENT")}})
              .num;
  d.mail = Sql::inserer(QStringLiteral("Messages"),
                        {{QStringLiteral("Sujet"), QStringLiteral("Devis")},
                         {QStringLiteral("EmailExpediteur"), QStringLiteral("a@b.fr")},
                         {QStringLiteral("Contenu"), QStringLiteral("Bonjour")}});
  d.campagne = Sql::inserer(QStringLiteral("Campagnes"),
                            {{QStringLiteral("Utilisateur"), QStringLiteral("paul")},
                             {QStringLiteral("DateCampagne"), Horloge::maintenant()}});
  // The campaign is tied to this line by its label inside the text, built by the same rule the
  // program uses rather than written out here.
  Fiches::Evenements().inserer(
      {{QStringLiteral("NumSoc"), d.soc},
       {QStringLiteral("Detail"),
        QStringLiteral("Envoi ") + ReglesCampagne::Etiquette(d.campagne)}});
  // Named differently from "jean", who runs the commands, so that saving this record is a change
  // to somebody else's.
  d.autreUtilisateur = Sql::inserer(QStringLiteral("Utilisateurs"),
                                    {{QStringLiteral("UserName"), QStringLiteral("paul")},
                                     {QStringLiteral("ComputerName"), QStringLiteral("poste2")},
                                     {QStringLiteral("Utilisateur"), QStringLiteral("paul")},
                                     {QStringLiteral("Droits"), QStringLiteral("1;1;1;")}});
  return d;
}

using Commande = std::function<void(const Decor &)>;

// Each key is both the test row's name and the way back to its command, so it must be unique: a
// second insert under the same key would silently replace the first. Results and error texts are
// ignored on purpose, since etat() is the judge.
QMap<QString, Commande> commandes() {
  QMap<QString, Commande> c;
  c.insert(QStringLiteral("saisie rapide de la fiche société"), [](const Decor &d) {
    ModEvenements::CreerEvenementAction(QStringLiteral("Appeler M. Durand"), d.soc, QString());
  });
  c.insert(QStringLiteral("saisie rapide du phoning"), [](const Decor &d) {
    ReglesCampagne::SaisieRapide(d.soc, QStringLiteral("Rappeler le 20/03"), Horloge::maintenant(),
                                 QStringLiteral("jean"));
  });
  c.insert(QStringLiteral("classer un appel"), [](const Decor &d) {
    QString erreur;
    ReglesAppel::Classer(d.soc, QStringLiteral("Intéressé"), QStringLiteral("90"), &erreur, {});
  });
  c.insert(QStringLiteral("associer un message"), [](const Decor &d) {
    ActionsMessagerie::Associer(d.mail, QStringLiteral("ACME"), QStringLiteral("jean"));
  });
  c.insert(QStringLiteral("supprimer une campagne"),
           [](const Decor &d) { ReglesCampagne::Supprimer(d.campagne); });
  c.insert(QStringLiteral("ouvrir un CV avec le programme"), [](const Decor &) {
    AssistImport::IntegrerFichierCV(Support::fixture(QStringLiteral("cv/cv01.txt")));
  });
  c.insert(QStringLiteral("société créée par le sélecteur de l'offre"), [](const Decor &) {
    const SelectionSociete::Validation v =
        SelectionSociete::Valider(QStringLiteral("Ateliers Nouveaux"), {}, {});
    // A refused validation ends the command here. That suits the run without rights, but with
    // every right it would leave the base unchanged and fail the test.
    if (!v.ok) return;
    ModAO::Fiche f;
    SelectionSociete::AppliquerACarte(v, f);
    f.insert(QStringLiteral("Fonction"), QStringLiteral("Soudeur"));
    f.insert(QStringLiteral("DateCreation"), QStringLiteral("16/03/2026"));
    ModAO::EnregistrerAO(f, {});
  });
  c.insert(QStringLiteral("ajouter un document à une société"), [](const Decor &d) {
    // The source file is written on both runs, rights or not, so it must stay outside the folder
    // etat() lists, or the first comparison would fail.
    const QString f = Plateforme::DossierTemp() + QStringLiteral("/devis.txt");
    Systeme::EcrireFichier(f, QStringLiteral("devis"));
    DocumentsSociete::AjouterFichier(d.soc, f);
  });
  c.insert(QStringLiteral("enregistrer un autre utilisateur"), [](const Decor &d) {
    // Starts from the stored record, so that the fields not set below keep their values.
    ReglesUtilisateurs::Fiche f = ReglesUtilisateurs::Lire(d.autreUtilisateur);
    f.NomUtilisateur = QStringLiteral("Paul Martin");
    f.droits = ReglesUtilisateurs::DroitsAffiches(QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;"));
    f.droitsModifiables = true;
    QString ancien = QStringLiteral("paul");
    ReglesUtilisateurs::Enregistrer(f, &ancien, {});
  });
  return c;
}

// The base and the company's folder of documents.
QStringList etat(const Decor &d) {
  QStringList e = Support::instantaneBase();
  // Names only, without subfolders: a file overwritten under the same name would not show. A
  // folder that does not exist yet adds nothing to the list.
  e << QDir(PiecesJointes::DossierSociete(d.soc)).entryList(QDir::Files);
  return e;
}

}  // namespace

class TstPortailCommandes : public QObject {
  Q_OBJECT

 private slots:
  void sansDroitRienAvecDroitEcrit_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("commande");
    // Only the name travels in the row; the test looks the function up again. The UTF-8 bytes are
    // a temporary, valid until the end of this statement.
    for (const QString &c : commandes().keys()) Support::lignesMoteurs(c.toUtf8().constData(), c);
  }
  void sansDroitRienAvecDroitEcrit() {
    QFETCH(QString, commande);
    // Declared before the base, so it is destroyed after it.
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur r;
    principale().Utilisateur = QStringLiteral("jean");
    const Decor d = semer();
    // Without this check, a failed seeding could leave a command nothing to act on, and
    // "unchanged" would prove nothing.
    QVERIFY(d.soc > 0 && d.mail > 0 && d.campagne > 0 && d.autreUtilisateur > 0);
    const Commande faire = commandes().value(commande);

    principale().Droits = kAucunDroit;
    // Taken after the seeding, so the fixtures are part of both sides of the comparison.
    const QStringList avant = etat(d);
    faire(d);
    QCOMPARE(etat(d), avant);

    // The control run: it shows that the command does write when allowed, so the equality above
    // was due to the rights. The same rows and the same `avant` still serve, as the first run
    // changed nothing.
    principale().Droits.clear();  // every right
    faire(d);
    QVERIFY2(etat(d) != avant, qPrintable(commande));
  }

  // The old-base takeover, from whichever screen: refused before the old base is read.
  void repriseSansDroit_data() { Support::moteurs_data(); }
  void repriseSansDroit() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur r;
    principale().Droits = kAucunDroit;
    const QStringList avant = Support::instantaneBase();
    RepriseBase::Parametres p;
    // Nothing here creates this file. Getting SansDroits rather than an error about the file shows
    // that the rights are looked at first.
    p.CheminZel = Plateforme::DossierTemp() + QStringLiteral("/Tamsrow.mde");
    // Every option is on, so the refusal cannot be put down to having nothing to take over.
    p.Options.fill(true);
    QStringList messages;
    RepriseBase::Suivi s;
    // Holds `messages` by reference, so the list is declared before `s` and outlives it.
    s.Message = [&messages](const QString &m) { messages << m; };
    QCOMPARE(RepriseBase::RepriseZel(p, s), RepriseBase::Fin::SansDroits);
    // Compares the whole list: the refusal is told once, with no progress message before or after
    // it.
    QCOMPARE(messages, QStringList{Fonctionnel::TexteSansDroits()});
    QCOMPARE(Support::instantaneBase(), avant);
    // The second entry point to the takeover must refuse with the same words.
    QCOMPARE(Fonctionnel::RepriseAncienneBase(p.CheminZel).message, Fonctionnel::TexteSansDroits());
  }
};

QTEST_MAIN(TstPortailCommandes)
#include "tst_portailcommandes.moc"
