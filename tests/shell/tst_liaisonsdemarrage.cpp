// What the program does through calls that the start-up binding list ties, each run with the
// bindings main() makes (Shell::LierDemarrage) and the real screens: the quick event entry's
// company, the "Auto" and "Import" runs' last steps, the offer tree's state file, the icon
// bar and menus after a change of rights, the country of the candidate card.
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

#include "agenda/formaction.h"
#include "campaigns/arbredestinataires.h"
#include "campaigns/formmailing.h"
#include "candidates/formassistimport.h"
#include "candidates/formcv.h"
#include "candidates/formfiltrecv.h"
#include "candidates/recherchemotscles.h"
#include "candidates/reglescv.h"
#include "candidates/voletscv.h"
#include "common/arbres.h"
#include "common/avis.h"
#include "common/chaines.h"
#include "common/compterendu.h"
#include "common/ecrans.h"
#include "common/ecranscomposeur.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/operation.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "companies/formsocietes.h"
#include "cvanalysis/modtamsrow.h"
#include "data/base.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/exportcsv.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "events/modevenements.h"
#include "offers/cadreao.h"
#include "offers/formao.h"
#include "shell/fenetreprincipale.h"
#include "shell/liaisons.h"
#include "shell/menusicones.h"
#include "shell/modes.h"
#include "shell/ouverture.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/data/instantane.h"
#include "support/environnement.h"
#include "support/shell/liaisonsprogramme.h"

namespace {

void reglerPerso(const char *cle, const char *valeur) {
  principale().Perso.insert(QString::fromLatin1(cle), QString::fromLatin1(valeur));
}

qint64 societe(const QString &nom) {
  return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom}});
}

qint64 offre(qint64 numSoc, const char *reference, const char *fonction) {
  return Sql::inserer(
      QStringLiteral("AO"),
      {{QStringLiteral("NumSoc"), numSoc},
       {QStringLiteral("ReferenceAO"), QString::fromUtf8(reference)},
       {QStringLiteral("Fonction"), QString::fromUtf8(fonction)},
       {QStringLiteral("EtatAO"), QStringLiteral("Ouvert")},
       {QStringLiteral("Utilisateur"), principale().Utilisateur},
       {QStringLiteral("DateCreation"), QDateTime(QDate(2026, 3, 2), QTime(9, 0))}});
}

QStringList clesArbre(const CadreAO *c) {
  QStringList cles;
  for (QTreeWidgetItemIterator it(c->ListeAO); *it; ++it) cles << c->cle(*it);
  return cles;
}

// Rights text of 18 flags, every right granted but those listed.
QString droitsSauf(std::initializer_list<int> refuses) {
  QStringList d;
  for (int i = 0; i < 18; ++i)
    d << (std::find(refuses.begin(), refuses.end(), i) != refuses.end() ? QStringLiteral("0")
                                                                        : QStringLiteral("1"));
  return d.join(QLatin1Char(';')) + QLatin1Char(';');
}

}  // namespace

class TstLiaisonsDemarrage : public QObject {
  Q_OBJECT

 private slots:
  // Enter in the icon bar's event box: the event card takes the text and the company the
  // event analysis finds in it (none: -1 and no name).
  void saisieRapideSociete_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("trouvee");
    Support::lignesMoteurs("nommée", QStringLiteral("rdv chez Pelmatic demain 10h"), true);
    Support::lignesMoteurs("aucune", QStringLiteral("rappeler demain 10h"), false);
  }
  void saisieRapideSociete() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, texte);
    QFETCH(bool, trouvee);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    principale().Utilisateur = QStringLiteral("Jeanne");
    const qint64 num = societe(QStringLiteral("Pelmatic"));
    QVERIFY(num > 0);
    Support::LiaisonsProgramme demarrage;
    auto *menu = qobject_cast<FormPopMenu *>(Ecrans::Obtenir(QStringLiteral("FormPopMenu")));
    QVERIFY(menu);
    menu->Text2()->setPlainText(texte);
    menu->Text2_Entree();
    QWidget *action = Ecrans::SiCharge(QStringLiteral("FormAction"));
    QVERIFY(action);
    QCOMPARE(action->metaObject()->className(), "FormAction");  // the real card
    QCOMPARE(action->property("TexteAction").toString(), texte);
    QCOMPARE(action->property("NumSoc").toLongLong(), trouvee ? num : qint64(-1));
    QCOMPARE(action->property("Societe").toString(),
             trouvee ? QStringLiteral("Pelmatic") : QString());
  }

  // "Auto" with a folder of CVs waiting: their integration, then the import assistant closed.
  void autoFermeAssistant_data() { Support::moteurs_data(); }
  void autoFermeAssistant() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    Principale &p = principale();
    p.Utilisateur = QStringLiteral("Jeanne");
    p.Argument = QStringLiteral("Auto");
    for (const char *cle : {"InterroPOP3", "InterroMSO", "MAJOutlook", "ModeRapide"})
      reglerPerso(cle, "0");
    reglerPerso("NePasExecuterProcessus", "1");
    QVERIFY(QDir().mkpath(p.Chemin + QStringLiteral("/PJ/CVaIntegrer")));
    Support::LiaisonsProgramme demarrage;
    QVERIFY(Ecrans::Obtenir(QStringLiteral("FormAssistImport")));
    Modes::ExecuterAuto();
    QVERIFY(p.Terminer);
    QVERIFY(Systeme::LireFichier(Modes::FichierSuivi())
                .contains(QStringLiteral(" : Intégration des CVaIntegrer")));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormAssistImport")));
    // The run's account says which steps the settings left out and what each step found.
    const QStringList compte = CompteRendu::Lignes();
    QVERIFY2(compte.contains(QStringLiteral("Relève des e-mails POP3 : non lancée (case « "
                                            "Interrogation du compte de messagerie POP3 » des "
                                            "paramètres)")),
             qPrintable(compte.join(QLatin1Char('\n'))));
    QVERIFY(compte.contains(QStringLiteral("CV déposés dans PJ/CVaIntegrer")));
    QCOMPARE(compte.last(), QStringLiteral("Fin : toutes les étapes ont abouti"));
    QCOMPARE(Modes::CodeSortie(), 0);
  }

  // An export no program can open: the program's own dialog asks where to keep the file
  // (the user's documents proposed), the file goes there and the user reads where.
  void exportSansProgramme() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(societe(QStringLiteral("Alpha")) > 0);
    Support::LiaisonsProgramme demarrage;
    Systeme::RepondeurEnregistreur repondeur;
    // The desktop has no program for CSV files here.
    LiensFenetre::liens().ouvrirFichier = [](const QString &) { return false; };
    const QString cible =
        env.nouveauDossier(QStringLiteral("documents")) + QStringLiteral("/ventes.csv");
    QString propose;
    QTimer regard;
    QObject::connect(&regard, &QTimer::timeout, [&] {
      auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
      if (!d) return;
      regard.stop();
      propose = d->selectedFiles().value(0);
      // Typed in the name box, as the user does (a selection may be undone by the folder's read).
      if (auto *nom = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        nom->setText(cible);
      else
        d->selectFile(cible);
      QMetaObject::invokeMethod(d, "accept");
    });
    regard.start(20);
    const Systeme::AvisValeur<QString> r =
        Fonctionnel::ExporterCSV(QStringLiteral("SELECT RaisonSociale FROM Societes"));
    Systeme::Afficher(r.avis);  // as the windows do
    const QString chemin = r.valeur;
    QCOMPARE(chemin, cible);
    // The name proposed says what is exported, not the working file's name.
    QVERIFY2(propose.endsWith(QStringLiteral("/Sociétés.csv")), qPrintable(propose));
    QVERIFY(QFileInfo(cible).size() > 0);
    QCOMPARE(repondeur.textes(), QStringList{QStringLiteral("Le fichier CSV est enregistré dans ") +
                                             QDir::toNativeSeparators(cible)});
  }

  // A document given to the program: the CV integrated without any window, its candidate
  // handed back; a file without text is said so in the error log, and nothing is written.
  void documentIntegre_data() { Support::moteurs_data(); }
  void documentIntegre() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    Principale &p = principale();
    p.Utilisateur = QStringLiteral("Jeanne");
    Support::LiaisonsProgramme demarrage;
    const QString cv = env.dossierTemp() + QStringLiteral("/cv dupont.txt");
    QVERIFY(QFile::copy(Support::fixture(QStringLiteral("cv/cv01.txt")), cv));
    p.Argument = cv;
    const AssistImport::Resultat cree = Modes::ExecuterDocument(cv);
    QVERIFY(p.Terminer);
    QCOMPARE(cree.Statut, QStringLiteral("Créé"));
    QVERIFY(cree.Erreur.isEmpty());
    const qint64 num = cree.NumCandidat;
    QVERIFY(num > 0);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toInt(), 1);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Num FROM CV")).toLongLong(), num);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormAssistImport")));

    const QString vide = env.dossierTemp() + QStringLiteral("/vide.txt");
    QVERIFY(Systeme::EcrireFichier(vide, QStringLiteral("   ")));
    const AssistImport::Resultat r = Modes::ExecuterDocument(vide);
    QCOMPARE(r.NumCandidat, qint64(0));
    QCOMPARE(r.Erreur, QStringLiteral("Aucun texte lisible dans le document : vide.txt"));
    QVERIFY(
        Systeme::LireFichier(Systeme::FichierLogErreurs(Horloge::aujourdhui())).contains(r.Erreur));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toInt(), 1);
    QCOMPARE(Modes::ExecuterDocument(env.dossierTemp() + QStringLiteral("/absent.pdf")).Erreur,
             QStringLiteral("Fichier introuvable : absent.pdf"));
  }

  // A document opened with the program by a user without right 13: nothing is written, and
  // the refusal comes in the box (no main window is shown) as well as in the error log.
  void documentRefuse_data() { Support::moteurs_data(); }
  void documentRefuse() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Principale &p = principale();
    p.Utilisateur = QStringLiteral("Jeanne");
    Support::LiaisonsProgramme demarrage;
    QStringList boites;
    Systeme::AfficheurMessage.Lier([&boites](const QString &texte, bool) {
      boites << texte;
      return 1;
    });
    const auto delier = qScopeGuard([] { Systeme::AfficheurMessage.Delier(); });
    QStringList d(21, QStringLiteral("1"));
    d[13] = QStringLiteral("0");
    p.Droits = d.join(u';');
    QVERIFY(!p.Visible);
    const QString cv = env.dossierTemp() + QStringLiteral("/cv dupont.txt");
    QVERIFY(QFile::copy(Support::fixture(QStringLiteral("cv/cv01.txt")), cv));
    p.Argument = cv;
    const AssistImport::Resultat r = Modes::ExecuterDocument(cv);
    QCOMPARE(r.Erreur, Fonctionnel::TexteSansDroits());
    QCOMPARE(boites, QStringList{Fonctionnel::TexteSansDroits()});
    QVERIFY(Systeme::LireFichier(Systeme::FichierLogErreurs(Horloge::aujourdhui()))
                .contains(Fonctionnel::TexteSansDroits()));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toInt(), 0);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).toInt(), 0);
  }

  // The record screens any folder opens by number, bound as the program binds them: the
  // company and the candidate shown on their real screens, their lists built again with a
  // record written since.
  void fichesParNumero_data() { Support::moteurs_data(); }
  void fichesParNumero() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    principale().Utilisateur = QStringLiteral("Jeanne");
    const qint64 soc = societe(QStringLiteral("Pelmatic"));
    const qint64 cv = Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Peeters")},
                                                {QStringLiteral("Prenom"), QStringLiteral("An")}});
    QVERIFY(soc > 0 && cv > 0);
    Support::LiaisonsProgramme demarrage;
    Ecrans::AfficherSociete(soc);
    QWidget *societes = Ecrans::SiCharge(QStringLiteral("FormProspect"));
    QVERIFY(qobject_cast<FormProspect *>(societes));
    QCOMPARE(societes->property("Num").toLongLong(), soc);
    Ecrans::AfficherCandidat(cv);
    auto *ecranCV = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")));
    QVERIFY(ecranCV);
    QCOMPARE(ecranCV->property("Num").toLongLong(), cv);

    const auto nombre = [](QWidget *ecran) {
      const auto *nb = ecran->findChild<QLabel *>(QStringLiteral("NbContacts"));
      return nb ? TraitementChaines::NombreEnTete(nb->text()) : -1.0;
    };
    Ecrans::RechargerSocietes();
    QTRY_VERIFY(nombre(societes) > 0);
    const double societesAvant = nombre(societes);
    QVERIFY(societe(QStringLiteral("Alpha")) > 0);
    Ecrans::RechargerSocietes();
    QTRY_COMPARE(nombre(societes), societesAvant + 1);
    Ecrans::RechargerCandidats();
    QTRY_VERIFY(nombre(ecranCV) > 0);
    const double candidatsAvant = nombre(ecranCV);
    QVERIFY(Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Martin")}}) > 0);
    Ecrans::RechargerCandidats();
    QTRY_COMPARE(nombre(ecranCV), candidatsAvant + 1);
  }

  // The refresh operations reach only a loaded screen: none loads one; on the real candidate
  // screen a candidate marked as placed shows in its set until the links are read again.
  void rafraichissementsSiCharges_data() { Support::moteurs_data(); }
  void rafraichissementsSiCharges() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    principale().Utilisateur = QStringLiteral("Jeanne");
    const qint64 cv =
        Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Peeters")}});
    QVERIFY(cv > 0);
    Support::LiaisonsProgramme demarrage;
    Ecrans::RafraichirSuiviSociete();
    Ecrans::RafraichirAlertesSociete();
    Ecrans::RafraichirFinanceSociete();
    Ecrans::RechargerAffectationsCandidats();
    Ecrans::MarquerAffectationCandidat(cv, false);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormProspect")));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormCV")));

    Ecrans::AfficherCandidat(cv);
    auto *ecranCV = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")));
    QVERIFY(ecranCV);
    const QString marque = QLatin1Char(' ') + QString::number(cv) + QLatin1Char(' ');
    Ecrans::MarquerAffectationCandidat(cv, false);
    QVERIFY(ecranCV->Affectations().contains(marque));
    QVERIFY(!ecranCV->AffectationsPressenties().contains(marque));
    Ecrans::MarquerAffectationCandidat(cv, true);
    QVERIFY(ecranCV->AffectationsPressenties().contains(marque));
    Ecrans::RechargerAffectationsCandidats();
    QVERIFY(!ecranCV->Affectations().contains(marque));
    QVERIFY(!ecranCV->AffectationsPressenties().contains(marque));
  }

  // An event saved for the candidate on the real candidate screen (as the event card and the
  // agenda save it): the screen knows his company row, shows his follow-up again and notes the
  // event in his fourth free field when its caption asks for notes and it begins with a number.
  void evenementDuCandidatAffiche_data() { Support::moteurs_data(); }
  void evenementDuCandidatAffiche() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    principale().Utilisateur = QStringLiteral("Jeanne");
    Horloge::fixer(QDateTime(QDate(2026, 3, 17), QTime(10, 0)));
    const auto horloge = qScopeGuard([] { Horloge::liberer(); });
    Parametres::FixerValeur(QStringLiteral("LibelleFree"),
                            QStringLiteral("Permis|Véhicule|Langue|Notes internes"));
    const qint64 cv =
        Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Peeters")},
                                  {QStringLiteral("Free4"), QStringLiteral("02/03/2026 : vu")}});
    const qint64 autre = Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Bos")}});
    QVERIFY(cv > 0 && autre > 0);
    const qint64 soc =
        Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {cv}).toLongLong();
    const qint64 socAutre =
        Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {autre}).toLongLong();
    QVERIFY(soc > 0 && socAutre > 0 && soc != socAutre);
    Support::LiaisonsProgramme demarrage;
    Ecrans::AfficherCandidat(cv);
    auto *ecran = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")));
    QVERIFY(ecran);
    ecran->show();
    QTRY_VERIFY(ecran->isVisible());
    QCOMPARE(ecran->property("NumSoc").toLongLong(), soc);
    QCOMPARE(ecran->property("Free4").toString(), QStringLiteral("02/03/2026 : vu"));

    // Another candidate's event leaves the card as it is.
    QVERIFY(ModEvenements::CreerEvenementAction(QStringLiteral("Appel de Bos"), socAutre, QString())
                .valeur > 0);
    QCOMPARE(ecran->property("Free4").toString(), QStringLiteral("02/03/2026 : vu"));
    QVERIFY(ModEvenements::CreerEvenementAction(QStringLiteral("Entretien téléphonique"), soc,
                                                QString())
                .valeur > 0);
    QCOMPARE(ecran->property("Free4").toString(),
             QStringLiteral("17/03/2026 : Entretien téléphonique"));
  }

  // The composer operations act on the real composer only once it is loaded: a new message
  // for a user without an address asks to fill it in (answered no here).
  void composeurSiCharge_data() { Support::moteurs_data(); }
  void composeurSiCharge() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur(2);
    principale().Utilisateur = QStringLiteral("Jeanne");
    Support::LiaisonsProgramme demarrage;
    Ecrans::ComposerNouveau();
    Ecrans::ComposerModele(QStringLiteral("Cand - Proposition de poste"));
    Ecrans::ComposerCorps(QStringLiteral("<p>Bonjour</p>"));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")));
    QCOMPARE(repondeur.nombre(), 0);
    QVERIFY(Ecrans::Devant(QStringLiteral("FormEnvoiMail")));
    repondeur.vider();
    Ecrans::ComposerNouveau();
    QCOMPARE(repondeur.nombre(), 1);
    QVERIFY(repondeur.dernier().startsWith(
        QStringLiteral("Vous n'avez pas renseigné votre e-mail pour pouvoir émettre")));
  }

  // The campaign list and the candidate filter are reached on the real screens, loaded when
  // absent and left behind the current one.
  void campagneEtFiltreCharges_data() { Support::moteurs_data(); }
  void campagneEtFiltreCharges() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    principale().Utilisateur = QStringLiteral("Jeanne");
    Support::LiaisonsProgramme demarrage;
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormMailing")));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormFiltreCV")));
    Ecrans::RechargerCampagne();
    QVERIFY(qobject_cast<FormMailing *>(Ecrans::SiCharge(QStringLiteral("FormMailing"))));
    Ecrans::ReinitialiserFiltreCandidats();
    QVERIFY(qobject_cast<FormFiltreCV *>(Ecrans::SiCharge(QStringLiteral("FormFiltreCV"))));
  }

  // The offer card reached by number on the real screen: no offer shown while it is not
  // loaded, an offer shown once asked (the card loaded), and the offer it shows read back.
  void offreParNumero_data() { Support::moteurs_data(); }
  void offreParNumero() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    principale().Utilisateur = QStringLiteral("Jeanne");
    const qint64 soc = societe(QStringLiteral("Azur"));
    const qint64 soudeur = offre(soc, "REF-1", "Soudeur"), peintre = offre(soc, "REF-2", "Peintre");
    Support::LiaisonsProgramme demarrage;
    QCOMPARE(Ecrans::OffreAffichee(), qint64(0));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormAO")));
    QVERIFY(Ecrans::AfficherOffre(soudeur));
    auto *carte = qobject_cast<FormAO *>(Ecrans::SiCharge(QStringLiteral("FormAO")));
    QVERIFY(carte);
    QCOMPARE(carte->LireChamp(QStringLiteral("Fonction")), QStringLiteral("Soudeur"));
    QCOMPARE(Ecrans::OffreAffichee(), soudeur);
    QVERIFY(Ecrans::AfficherOffre(peintre));
    QCOMPARE(carte->LireChamp(QStringLiteral("Fonction")), QStringLiteral("Peintre"));
    QCOMPARE(Ecrans::OffreAffichee(), peintre);
    QCOMPARE(repondeur.nombre(), 0);
  }

  // The event card reached by number on the real screen: loaded when absent, the event shown.
  void evenementParNumero_data() { Support::moteurs_data(); }
  void evenementParNumero() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    principale().Utilisateur = QStringLiteral("Jeanne");
    const qint64 soc = societe(QStringLiteral("Azur"));
    const qint64 evt = Sql::inserer(
        QStringLiteral("Evenements"),
        {{QStringLiteral("NumSoc"), soc},
         {QStringLiteral("DateEvenement"), QDateTime(QDate(2026, 3, 17), QTime(9, 0))},
         {QStringLiteral("DateCreationEvt"), QDateTime(QDate(2026, 3, 16), QTime(9, 0))},
         {QStringLiteral("Detail"), QStringLiteral("Rappeler Azur pour le devis")},
         {QStringLiteral("Utilisateur"), QStringLiteral("Jeanne")}});
    QVERIFY(evt > 0);
    Support::LiaisonsProgramme demarrage;
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormAction")));
    Ecrans::AfficherEvenement(evt, soc);
    auto *carte = qobject_cast<FormAction *>(Ecrans::SiCharge(QStringLiteral("FormAction")));
    QVERIFY(carte);
    QCOMPARE(carte->num(), evt);
    QVERIFY2(carte->texteAction().contains(QStringLiteral("Rappeler Azur pour le devis")),
             qPrintable(carte->texteAction()));
    QCOMPARE(repondeur.nombre(), 0);
  }

  // Whether a campaign is being sent, asked of the real campaign screen: no while it is not
  // loaded (and asking does not load it) or idle, yes while its run sends.
  void campagneEnCours_data() { Support::moteurs_data(); }
  void campagneEnCours() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    principale().Utilisateur = QStringLiteral("Paul");
    Parametres::FixerValeur(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("paul@agence.fr"));
    const qint64 soc = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("Alpha")},
                                     {QStringLiteral("Categorie"), QStringLiteral("CLIENT")}});
    QVERIFY(Sql::inserer(QStringLiteral("Contacts"),
                         {{QStringLiteral("NumSoc"), soc},
                          {QStringLiteral("Prenom"), QStringLiteral("Anne")},
                          {QStringLiteral("Nom"), QStringLiteral("Roy")},
                          {QStringLiteral("Email"), QStringLiteral("anne@alpha.fr")}}) > 0);
    QVERIFY(Sql::inserer(QStringLiteral("Modeles"),
                         {{QStringLiteral("NomModele"), QStringLiteral("Offre")},
                          {QStringLiteral("TypeModele"), QStringLiteral("0")},
                          {QStringLiteral("Sujet"), QStringLiteral("Offre")},
                          {QStringLiteral("Contenu"), QStringLiteral("<p>Bonjour #prenom#</p>")},
                          {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}}) > 0);
    Support::LiaisonsProgramme demarrage;
    QVERIFY(!Ecrans::CampagneEnCours());
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormMailing")));

    principale().FiltreCourant = Filtre(QStringLiteral("Societes.Num = ?"), {soc});
    auto *f = qobject_cast<FormMailing *>(Ecrans::Devant(QStringLiteral("FormMailing")));
    QVERIFY(f);
    f->TypeMail();
    f->arbre()->Cocher(f->arbre()->indexDe(QStringLiteral("CLIENT")), true);
    const QList<QListWidgetItem *> modeles =
        f->Modele->findItems(QStringLiteral("Offre"), Qt::MatchExactly);
    QCOMPARE(modeles.size(), 1);
    f->Modele->setCurrentItem(modeles.first());
    f->ImageSave_Click();
    QVERIFY2(f->NumCampagne->text().toLongLong() > 0, qPrintable(repondeur.dernier()));
    QVERIFY(!Ecrans::CampagneEnCours());

    QList<bool> pendantEnvoi;
    FormMailing::envoi() = [&pendantEnvoi](const ModEmails::Mail &) {
      pendantEnvoi << Ecrans::CampagneEnCours();
      return Systeme::Avis::Reussite();
    };
    f->ImageStart_Click();
    QVERIFY(Ecrans::CampagneEnCours());
    QTRY_VERIFY_WITH_TIMEOUT(!f->enExecution(), 10000);
    FormMailing::envoi() = ExecutionCampagne::EnvoiProgramme();
    QCOMPARE(pendantEnvoi, QList<bool>{true});
    QVERIFY(!Ecrans::CampagneEnCours());
  }

  // "Import": once the user closed the assistant, the candidate list shows the candidates
  // integrated today.
  void importCVDuJour_data() { Support::moteurs_data(); }
  void importCVDuJour() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    Principale &p = principale();
    p.Utilisateur = QStringLiteral("Jeanne");
    p.Argument = QStringLiteral("Import");
    Support::LiaisonsProgramme demarrage;
    // The user closes the assistant as soon as it shows.
    QTimer ferme;
    QObject::connect(&ferme, &QTimer::timeout, [] {
      if (QWidget *a = Ecrans::SiCharge(QStringLiteral("FormAssistImport")); a && a->isVisible())
        a->close();
    });
    ferme.start(10);
    Modes::ExecuterImport();
    QVERIFY(p.Terminer);
    auto *cv = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")));
    QVERIFY(cv);
    QCOMPARE(cv->filtre(), ReglesCV::FiltreIntegresAujourdhui(
                               p.Utilisateur, Parametres::Valeur(QStringLiteral("MonService")),
                               Horloge::aujourdhui()));
  }

  // The candidate writer keeps the word index through the program's bindings: a CV written
  // puts its words there, a new text adds its own, a deleted candidate leaves it, on the local
  // base and on the shared one alike.
  void indexCandidat_data() { Support::moteurs_data(); }
  void indexCandidat() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Support::LiaisonsProgramme demarrage;
    const auto avec = [](const char *mot) {
      QStringList nums;
      for (const QVariantMap &l :
           Sql::lignes(QStringLiteral("SELECT NumCV FROM Lexique WHERE Mot = ?"),
                       {QString::fromLatin1(mot)}))
        nums << l.value(QStringLiteral("NumCV")).toString().split(u' ', Qt::SkipEmptyParts);
      return nums;
    };
    const qint64 num = Fiches::Candidats()
                           .inserer({{QStringLiteral("Nom"), QStringLiteral("MARTIN")},
                                     {QStringLiteral("ContenuCV"), QStringLiteral("soudeur TIG")}})
                           .num;
    QVERIFY(num > 0);
    const QString n = QString::number(num);
    QVERIFY(avec("SOUDEUR").contains(n));
    const QVariantMap lue = Sql::ligne(QStringLiteral("SELECT * FROM CV WHERE Num = ?"), {num});
    QVERIFY(Fiches::Candidats()
                .modifier(num, Fiches::Depuis(lue, {{QStringLiteral("ContenuCV"),
                                                     QStringLiteral("soudeur TIG chaudronnier")}}))
                .ecrit());
    QVERIFY(avec("CHAUDRONNIER").contains(n));
    // The import assistant, when shown, says how far the words of a CV are; the status line
    // says which CV leaves the index, then is cleared.
    auto *assistant =
        qobject_cast<FormAssistImport *>(Ecrans::Devant(QStringLiteral("FormAssistImport")));
    QVERIFY(assistant && QTest::qWaitForWindowExposed(assistant));
    assistant->Label1->clear();
    QStringList etats;
    LiensFenetre::liens().afficherInfo = [&](const QString &t) { etats << t; };
    const QString mots = QStringLiteral(
        "soudeur TIG chaudronnier tuyauteur monteur régleur "
        "usineur fraiseur tourneur ajusteur mécanicien");
    QVERIFY(
        Fiches::Candidats()
            .modifier(num, Fiches::Depuis(
                               Sql::ligne(QStringLiteral("SELECT * FROM CV WHERE Num = ?"), {num}),
                               {{QStringLiteral("ContenuCV"), mots}}))
            .ecrit());
    QCOMPARE(assistant->Label1->text(), QStringLiteral("MAJ Lexique 100 %"));
    QVERIFY(Fiches::Candidats().supprimer(num).ecrit());
    const qsizetype i = etats.indexOf(QStringLiteral("Suppression ") + n);
    QVERIFY2(i >= 0 && i + 1 < etats.size() && etats.at(i + 1).isEmpty(),
             qPrintable(etats.join(u'|')));
    QVERIFY(!avec("SOUDEUR").contains(n));
    QVERIFY(!avec("CHAUDRONNIER").contains(n));
  }

  // The offer tree's state: written when the candidate screen closes on the pane's default
  // offers with an empty search box, and read back into the tree with its search line.
  void etatListeAO_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("recherche");
    QTest::addColumn<bool>("ecrit");
    Support::lignesMoteurs("offres par défaut", QString(), true);
    Support::lignesMoteurs("recherche en cours", QStringLiteral("Soudeur"), false);
  }
  void etatListeAO() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, recherche);
    QFETCH(bool, ecrit);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    principale().Utilisateur = QStringLiteral("Jeanne");
    const qint64 soc = societe(QStringLiteral("ALPHA INDUSTRIE"));
    QVERIFY(offre(soc, "AO-1", "Soudeur") > 0);
    QVERIFY(offre(soc, "AO-2", "Comptable") > 0);
    Support::LiaisonsProgramme demarrage;
    QVERIFY(Ecrans::Obtenir(QStringLiteral("FormCV")));
    CadreAO *c = CadreAO::instance();
    QVERIFY(c);
    const QStringList cles = clesArbre(c);
    QVERIFY(cles.size() >= 3);  // the company and its two offers
    const QList<Fonctionnel::NoeudArbre> noeuds = Fonctionnel::NoeudsDeLArbre(c->ListeAO);
    c->RechercheAO->setText(recherche);
    const QString fichier = Fonctionnel::CheminArbre(QStringLiteral("listeao.txt"));
    QVERIFY(!QFileInfo::exists(fichier));
    Ecrans::Decharger(QStringLiteral("FormCV"));
    QCOMPARE(QFileInfo::exists(fichier), ecrit);
    if (!ecrit) return;
    QVERIFY(Systeme::LireFichier(fichier).startsWith(QStringLiteral("RechercheAO:\r\n")));

    // The next load takes the tree back from the file.
    QVERIFY(Ecrans::Obtenir(QStringLiteral("FormCV")));
    c = CadreAO::instance();
    c->ListeAO->clear();
    c->RechercheAO->setText(QStringLiteral("reste"));
    QVERIFY(VoletsCV::RestaurerVoletAO());
    QCOMPARE(clesArbre(c), cles);
    // Texts, pictures, colours and bold as they were; each node with its picture.
    QCOMPARE(Fonctionnel::NoeudsDeLArbre(c->ListeAO), noeuds);
    for (QTreeWidgetItemIterator it(c->ListeAO); *it; ++it) QVERIFY(!(*it)->icon(0).isNull());
    QCOMPARE(c->RechercheAO->text(), QString());
    QVERIFY(c->ExisteNoeudAO(cles.first()));
    for (const QString &cle : cles)
      if (!cle.startsWith(QLatin1Char('s')) && c->noeud(cle)->childCount() > 0)
        QVERIFY2(c->noeud(cle)->isExpanded(), qPrintable(cle));
  }

  // A change of rights read again (as after a switch of base or user): the icon bar greys the
  // functions refused and hides recruitment on a base without candidates; the company screen's
  // category menus follow the rights.
  void droitsRelus_data() { Support::moteurs_data(); }
  void droitsRelus() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    Fonctionnel::DefinirIdentite(QStringLiteral("jean"), QStringLiteral("poste1"));
    QVERIFY(Sql::inserer(QStringLiteral("Utilisateurs"),
                         {{QStringLiteral("UserName"), QStringLiteral("jean")},
                          {QStringLiteral("ComputerName"), QStringLiteral("poste1")},
                          {QStringLiteral("Utilisateur"), QStringLiteral("Jean")},
                          {QStringLiteral("Droits"), droitsSauf({})}}) > 0);
    Support::LiaisonsProgramme demarrage;
    Fonctionnel::OuvrirUtilisateur();
    FenetrePrincipale fenetre;
    Fonctionnel::InitIconesMenu();
    QCOMPARE(fenetre.imageIcone(2), QStringLiteral("Menu2.bmp"));
    QVERIFY(!fenetre.icone(5)->isHidden());
    auto *soc = qobject_cast<FormProspect *>(Ecrans::Obtenir(QStringLiteral("FormProspect")));
    QVERIFY(soc);
    QVERIFY(soc->MenuSupprimerCat->isEnabled());
    QVERIFY(soc->ImprimerCategorie->isEnabled());

    // Rights 1 (deletions), 4 (category prints) and 6 (campaigns) taken away, the candidate
    // table gone.
    QVERIFY(Support::semer(QStringLiteral("UPDATE Utilisateurs SET Droits = ? WHERE UserName = ?"),
                           {droitsSauf({1, 4, 6}), QStringLiteral("jean")})
                .isActive());
    QVERIFY(Sql::executer(QStringLiteral("DROP TABLE CV")).isActive());
    Fonctionnel::OuvrirUtilisateur();
    Fonctionnel::InitIconesMenu();
    QCOMPARE(fenetre.imageIcone(2), QStringLiteral("Menu2D.bmp"));
    QCOMPARE(fenetre.imageIcone(1), QStringLiteral("Menu1.bmp"));
    QVERIFY(fenetre.icone(5)->isHidden());
    QVERIFY(fenetre.libelle(5)->isHidden());
    QVERIFY(!soc->MenuSupprimerCat->isEnabled());
    QVERIFY(!soc->ImprimerCategorie->isEnabled());
  }

  // With the candidate screen in front, a number without prefix takes the country of the
  // candidate on the card.
  void paysCarteCV_data() { Support::moteurs_data(); }
  void paysCarteCV() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    ModTelephone::DefinirLangueSysteme(QLocale(QLocale::French, QLocale::France));
    principale().Utilisateur = QStringLiteral("Jeanne");
    const qint64 num = Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Peeters")},
                                                 {QStringLiteral("Prenom"), QStringLiteral("An")},
                                                 {QStringLiteral("CPays"), QStringLiteral("BE")}});
    QVERIFY(num > 0);
    Support::LiaisonsProgramme demarrage;
    auto *cv = qobject_cast<FormCV *>(Ecrans::Obtenir(QStringLiteral("FormCV")));
    QVERIFY(cv);
    principale().FormCVPremPlan = true;
    QCOMPARE(ModTelephone::PaysCourant(), QStringLiteral("FR"));  // no candidate shown
    cv->AfficherItem(num);
    QCOMPARE(ModTelephone::PaysCourant(), QStringLiteral("BE"));
    principale().FormCVPremPlan = false;
    ModTelephone::DefinirLangueSysteme(std::nullopt);
  }

  // The opening of the interactive copy on a server base of an older version, which kept no
  // word index: the index is built there once, its progress on the splash, and the keyword
  // search finds the CVs written before.
  void indexServeurALOuverture() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(Sql::executer(QStringLiteral("ALTER TABLE Lexique DROP INDEX IX_Lexique_Mot_Place, "
                                         "DROP COLUMN AvecPlace"))
                .isActive());
    principale().Utilisateur = QStringLiteral("Jeanne");
    QList<qint64> avecSap;
    for (int i = 0; i < 30; ++i) {
      const qint64 n = Support::AjouterCandidat(
          {{QStringLiteral("Nom"), QStringLiteral("N%1").arg(i)},
           {QStringLiteral("ContenuCV"),
            QStringLiteral("Comptable, SAP et Excel") +
                (i % 3 ? QString() : QStringLiteral(", consolidation IFRS"))}});
      QVERIFY(n > 0);
      if (i % 3 == 0) avecSap << n;
    }
    QVERIFY(!ModTamsrow::IndexTenu());
    Support::LiaisonsProgramme demarrage;
    QStringList splash;
    Ouverture::Interface ui;
    ui.infoSplash = [&splash](const QString &t) { splash << t; };
    Ouverture::Executer(QString(), ui);
    QVERIFY(ModTamsrow::IndexTenu());
    QVERIFY2(splash.contains(QStringLiteral("Construction de l'index des CV : 30 / 30")),
             qPrintable(splash.join(u'|')));
    MoteurRechercheCV m;
    CriteresCV c;
    c.Competences = QStringLiteral("consolidation comptable");
    m.NouvelleRecherche(true);
    QList<qint64> trouves;
    QSqlQuery q = Sql::executerFiltre(QStringLiteral("SELECT Num FROM CV"), m.Soumettre(c).filtre,
                                      QStringLiteral("ORDER BY Num"));
    while (q.next()) trouves << q.value(0).toLongLong();
    QCOMPARE(trouves, avecSap);
    // Another opening finds it built: nothing more on the splash.
    splash.clear();
    Ouverture::Executer(QString(), ui);
    QVERIFY(!splash.join(u'|').contains(QLatin1String("Construction de l'index")));
    Ecrans::DechargerTout();
  }
};

QTEST_MAIN(TstLiaisonsDemarrage)
#include "tst_liaisonsdemarrage.moc"
