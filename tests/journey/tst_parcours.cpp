// A new user's first day in the real program: the main window started as main() starts it
// (the start-up binding list, the main timer, the common start on an empty data folder), on
// an X server of 1366 x 768, driven as a user would. With TAMSROW_TEST_SHOTS set, the screen
// is saved there at each step.

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "agenda/cadreevt.h"
#include "agenda/formaction.h"
#include "agenda/formnewcal.h"
#include "candidates/formassistimport.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/instances.h"
#include "common/operation.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "companies/fichesociete.h"
#include "companies/formreprisecsv.h"
#include "companies/formsocietes.h"
#include "companies/panneaufinance.h"
#include "compose/formenvoicourrier.h"
#include "compose/formenvoimail.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/droits.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "documents/editeurhtml.h"
#include "finance/formdetailfinance.h"
#include "imports/formassistimportsoc.h"
#include "offers/cadreao.h"
#include "offers/formao.h"
#include "programme.h"
#include "settings/formparametres.h"
#include "shell/accueil.h"
#include "shell/demarrage.h"
#include "shell/fenetreprincipale.h"
#include "shell/liaisons.h"
#include "shell/menusicones.h"
#include "shell/minuterie.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "support/textepdf.h"
#include "ui/controles.h"
#include "ui/formmsgbox.h"
#include "ui/formvide.h"
#include "ui/questionenregistrer.h"

using Parcours::cliquer;
using Parcours::Programme;
using Parcours::taper;

namespace {

// The drop-down of icon `k`, opened by a click on the icon's lower part.
FormPopMenu *menuIcone(FenetrePrincipale *f, int k) {
  IconeMenu *icone = f->icone(k);
  if (!icone) return nullptr;
  const QPoint bas(icone->width() / 2, icone->height() - 4);
  QTest::mouseMove(icone, bas);
  QTest::mouseClick(icone, Qt::LeftButton, {}, bas);
  auto *menu = qobject_cast<FormPopMenu *>(Ecrans::SiCharge(QStringLiteral("FormPopMenu")));
  if (!menu || !menu->isVisible()) return nullptr;
  return menu;
}

// The windows a user could see: mapped top-level windows of the program.
QStringList fenetresVisibles() {
  QStringList l;
  for (QWindow *w : QGuiApplication::topLevelWindows())
    if (w->isVisible() && w->isExposed())
      l << QStringLiteral("%1 « %2 » %3x%4")
               .arg(QString::fromLatin1(w->metaObject()->className()), w->title())
               .arg(w->width())
               .arg(w->height());
  l.sort();
  return l;
}

// With TAMSROW_TEST_SHOTS set, the first page of a PDF saved there as a picture.
void photoPdf(const QString &fichier, const QString &nom) {
  const QString dossier = qEnvironmentVariable("TAMSROW_TEST_SHOTS");
  if (dossier.isEmpty()) return;
  QVERIFY(Support::imagePdf(fichier, dossier + QStringLiteral("/parcours-") + nom +
                                         Support::suffixe() + QStringLiteral(".png")));
}

// What the user answers to the boxes the program shows while `action` runs: the message box
// (its text recorded, "Ok" = 1 or "Annuler" = 2 clicked), the close question (its button by
// name) and the print preview (printed to the PDF file `pdf`, or closed when empty). Answers
// are taken in order; a box that comes when none is left is answered with its first button.
struct Reponse {
  enum Boite { Message, Question, Apercu } boite;
  QString choix;  // "1"/"2" for a message, the button's name for a question, the PDF file
};
struct Utilisateur {
  QList<Reponse> reponses;
  QStringList messages;
  QStringList inattendues;
  QTimer regard;

  void repondre(const std::function<void()> &action) {
    QObject::connect(&regard, &QTimer::timeout, &regard, [this] { regarder(); });
    regard.start(50);
    action();
    QTRY_VERIFY_WITH_TIMEOUT(reponses.isEmpty(), 60000);
    regard.stop();
    QObject::disconnect(&regard, nullptr, nullptr, nullptr);
  }

  void regarder() {
    if (FormMsgBox *b = FormMsgBox::Instance(); b && b->isVisible() && b->estRempli()) {
      const QString texte = b->Message->text();
      if (!messages.isEmpty() && messages.last() == texte && !b->BoutonZel1->isVisible()) return;
      messages << texte;
      const bool deux = !reponses.isEmpty() && reponses.first().boite == Reponse::Message &&
                        reponses.first().choix == QLatin1String("2");
      if (reponses.isEmpty() || reponses.first().boite != Reponse::Message)
        inattendues << texte;
      else
        reponses.removeFirst();
      BoutonZel *bouton = deux ? b->BoutonZel2 : b->BoutonZel1;
      QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->zoneLegende().center());
      return;
    }
    if (QMessageBox *q = QuestionEnregistrer::BoiteOuverte(); q && q->isVisible()) {
      QString nom = QStringLiteral("Oui");
      if (!reponses.isEmpty() && reponses.first().boite == Reponse::Question)
        nom = reponses.takeFirst().choix;
      else
        inattendues << q->text();
      messages << q->text();
      photo(QStringLiteral("question-") + nom);
      if (auto *b = q->findChild<QPushButton *>(nom)) QTest::mouseClick(b, Qt::LeftButton);
      return;
    }
    if (QPrintPreviewDialog *apercu = Parcours::apercuPret()) {
      QString pdf;
      if (!reponses.isEmpty() && reponses.first().boite == Reponse::Apercu)
        pdf = reponses.takeFirst().choix;
      else
        inattendues << QStringLiteral("aperçu");
      if (!pdf.isEmpty()) photo(QStringLiteral("apercu-") + QFileInfo(pdf).baseName());
      Parcours::repondreApercu(apercu, pdf);
    }
  }

  static void photo(const QString &nom);
};

// The whole screen as the user sees it.
void photo(const QString &nom) {
  Parcours::photoEcran(QStringLiteral("parcours-") + nom);
}

void Utilisateur::photo(const QString &nom) {
  ::photo(nom);
}

}  // namespace

class TstParcours : public QObject {
  Q_OBJECT

 private slots:
  void premierJour_data() { Support::moteurs_data(); }
  void premierJour() {
    Support::Environnement env;
    m_env = &env;
    m_inattendues.clear();
    Fonctionnel::DefinirIdentite(QStringLiteral("paul"), QStringLiteral("poste1"));
    // A shared base: a new database on the private server, named in the connection file.
    QString erreur;
    const std::unique_ptr<Support::BaseMariaDB> maria = Parcours::BasePartagee(&erreur);
    QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
    Programme programme;
    QVERIFY(!principale().Terminer);
    QTRY_VERIFY(programme.fenetre->isVisible());
    QCOMPARE(Sql::estMySQL(), Support::moteurCourant() == Support::Moteur::MariaDB);
    QTest::qWait(300);
    photo(QStringLiteral("00-demarrage"));
    FenetrePrincipale *f = programme.fenetre.get();

    creerSociete(f);
    if (QTest::currentTestFailed()) return;
    saisieRapide(f);
    if (QTest::currentTestFailed()) return;
    weekEndChome();
    if (QTest::currentTestFailed()) return;
    importerCV(f);
    if (QTest::currentTestFailed()) return;
    offreEtCandidat();
    if (QTest::currentTestFailed()) return;
    lettre();
    if (QTest::currentTestFailed()) return;
    facture();
    if (QTest::currentTestFailed()) return;
    importerListe(f);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(m_inattendues, QStringList());
    fermerAvecSaisie(f, maria.get());
  }

 private:
  qint64 m_societe = 0, m_candidat = 0, m_offre = 0;
  QStringList m_inattendues;  // boxes nobody expected, with their texts
  Support::Environnement *m_env = nullptr;

  // Runs `action` while the user answers `reponses`; the boxes shown are recorded.
  QStringList repondre(const QList<Reponse> &reponses, const std::function<void()> &action) {
    Utilisateur u;
    u.reponses = reponses;
    u.repondre(action);
    m_inattendues += u.inattendues;
    return u.messages;
  }

  // The CV assistant from the recruitment drop-down ("Intégrer de nouveaux CV"): allowed on
  // the first day, a PDF chosen, the candidate created.
  void importerCV(FenetrePrincipale *f) {
    const QString cv = m_env->nouveauDossier(QStringLiteral("cv")) + QStringLiteral("/cv05.pdf");
    QVERIFY(QFile::copy(Support::fixture(QStringLiteral("cvintake/cv05.pdf")), cv));
    FormAssistImport::ChoisirFichiers = [cv] { return QStringList{cv}; };  // the file dialog
    FormPopMenu *menu = menuIcone(f, 5);
    QVERIFY(menu);
    QStringList vus = repondre({}, [&] { QTest::mouseClick(menu->Menu(19), Qt::LeftButton); });
    QVERIFY2(!vus.contains(Fonctionnel::TexteSansDroits()), qPrintable(vus.join(u'|')));
    auto *a =
        qobject_cast<FormAssistImport *>(Ecrans::SiCharge(QStringLiteral("FormAssistImport")));
    QVERIFY(a);
    QTRY_VERIFY(a->isVisible());
    photo(QStringLiteral("03-cv-assistant"));
    QSignalSpy fin(a, &FormAssistImport::runTermine);
    vus = repondre({{Reponse::Message, QStringLiteral("1")}}, [&] {
      cliquer(a->BoutonZel2);
      QVERIFY(fin.count() || fin.wait(120000));
    });
    QVERIFY2(vus.contains(QStringLiteral("Intégration terminée")), qPrintable(vus.join(u'|')));
    const QVariantMap c =
        Sql::ligne(QStringLiteral("SELECT * FROM CV WHERE Nom = ?"), {QStringLiteral("BERTHEVIN")});
    QVERIFY2(!c.isEmpty(), "le candidat n'est pas créé");
    m_candidat = c.value(QStringLiteral("Num")).toLongLong();
    photo(QStringLiteral("03-cv-integre"));
    cliquer(a->BoutonZel1);
  }

  // A job offer typed on its card ("Nouveau poste"): a rate in words refused and named, then
  // created; the candidate put into its group "Convoqués", which opens the composer with the
  // shipped template "Cand - Convocation" merged for her.
  void offreEtCandidat() {
    QVERIFY(Ecrans::AppelerEcran(QStringLiteral("FormCV"), "AfficherItem", {m_candidat}));
    auto *cadre = Ecrans::SiCharge(QStringLiteral("FormCV"))->findChild<CadreAO *>();
    QVERIFY(cadre);
    cadre->NouveauPoste_Click();
    auto *carte = qobject_cast<FormAO *>(Ecrans::SiCharge(QStringLiteral("FormAO")));
    QVERIFY(carte);
    QTRY_VERIFY(carte->isVisible());
    carte->Fonction->setFocus();
    taper(carte->Fonction, QStringLiteral("Comptable unique"));
    QLineEdit *tarif = carte->champ(QStringLiteral("Tarif"));
    tarif->setFocus();
    taper(tarif, QStringLiteral("45 000 € brut annuel"));
    QLineEdit *limite = carte->champ(QStringLiteral("DateLimite"));
    limite->setFocus();
    taper(limite, QStringLiteral("30/04/2026"));
    QStringList vus =
        repondre({{Reponse::Message, QStringLiteral("1")}}, [&] { cliquer(carte->BoutonZel1); });
    QCOMPARE(vus, QStringList{QStringLiteral("La zone « Tarif ou salaire » doit contenir un "
                                             "nombre : « 45 000 € brut annuel »")});
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM AO")).toInt(), 0);
    photo(QStringLiteral("04-offre-refus"));
    // The refused field has the focus with its text selected: typing replaces it.
    QTRY_VERIFY(tarif->hasFocus());
    taper(tarif, QStringLiteral("45000"));
    QCOMPARE(tarif->text(), QStringLiteral("45000"));
    vus = repondre({{Reponse::Message, QStringLiteral("1")}}, [&] { cliquer(carte->BoutonZel1); });
    QCOMPARE(vus, QStringList{QStringLiteral("Création effectuée")});
    const QVariantMap ao = Sql::ligne(QStringLiteral("SELECT * FROM AO"));
    m_offre = ao.value(QStringLiteral("Num")).toLongLong();
    QVERIFY(m_offre > 0);
    QCOMPARE(ao.value(QStringLiteral("Tarif")).toDouble(), 45000.0);
    QCOMPARE(Sql::lireDate(ao.value(QStringLiteral("DateLimite"))), QDate(2026, 4, 30));
    photo(QStringLiteral("04-offre-creee"));

    // The candidate into the group "Convoqués" of the offer (the candidate menu's entry).
    QAction *convoques = nullptr;
    for (QAction *a : Ecrans::SiCharge(QStringLiteral("FormCV"))->findChildren<QAction *>())
      if (a->objectName().startsWith(QLatin1String("MenuCatMissionX")) &&
          a->text() == QStringLiteral("Convoqués"))
        convoques = a;
    QVERIFY(convoques);
    convoques->trigger();
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Categorie FROM CVAO WHERE NumCV = ? AND NumAO = ?"),
                         {m_candidat, m_offre})
                 .toString(),
             QStringLiteral("Convoqués"));
    auto *mail = qobject_cast<FormEnvoiMail *>(Ecrans::SiCharge(QStringLiteral("FormEnvoiMail")));
    QVERIFY(mail);
    QTRY_VERIFY(mail->isVisible());
    QTRY_VERIFY(!mail->occupe());
    QCOMPARE(mail->Sujet->text(), QStringLiteral("Proposition d'entretien"));
    QString corps;
    bool lu = false;
    mail->HTMLED->Lire([&](const QString &t) {
      corps = t;
      lu = true;
    });
    QTRY_VERIFY(lu);
    QVERIFY2(corps.contains(QStringLiteral("Comptable unique")) &&
                 corps.contains(QStringLiteral("BERTHEVIN")),
             qPrintable(corps));
    QVERIFY2(!corps.contains(QStringLiteral("#")), qPrintable(corps));
    photo(QStringLiteral("04-convocation"));
    mail->close();
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")));
    if (Ecrans::EstCharge(QStringLiteral("FormAO"))) carte->close();
  }

  // The letter window from the company's menu (a letter to the company): the shipped letter
  // merged for it, printed from the preview to a PDF; no window left behind.
  void lettre() {
    auto *societes = qobject_cast<FormProspect *>(Ecrans::Devant(QStringLiteral("FormProspect")));
    QVERIFY(societes);
    societes->AfficherItem(m_societe);
    societes->MenuContactCourrier_Click();
    auto *l =
        qobject_cast<FormEnvoiCourrier *>(Ecrans::SiCharge(QStringLiteral("FormEnvoiCourrier")));
    QVERIFY(l);
    QString texte;
    Parcours::choisirModeleCourrier(l, QStringLiteral("Lettre - Présentation de nos services"),
                                    &texte);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(texte.contains(QStringLiteral("DUPRE FILS")) &&
                 texte.contains(QStringLiteral("3 quai Perrache")) && !texte.contains(u'#'),
             qPrintable(texte));
    photo(QStringLiteral("05-lettre"));
    const QStringList avant = fenetresVisibles();
    const QString pdf = m_env->dossierTemp() + QStringLiteral("/lettre.pdf");
    repondre({{Reponse::Apercu, pdf}}, [&] { l->Imprimer_Click(); });
    QTRY_VERIFY(!l->occupe());
    QVERIFY2(Support::textePdf(pdf).contains(QStringLiteral("présentation de nos services")),
             qPrintable(Support::textePdf(pdf)));
    photoPdf(pdf, QStringLiteral("05-lettre-pdf"));
    QTest::qWait(300);
    QCOMPARE(fenetresVisibles(), avant);
    l->close();
  }

  // A new invoice from the company card: its type picked, a line typed over the pre-filled
  // quantity and price, printed from the preview to a PDF that holds its total as text; then
  // an edit left unsaved and "Fermer": "Annuler" keeps the window, "Non" closes it.
  void facture() {
    auto *societes = qobject_cast<FormProspect *>(Ecrans::Devant(QStringLiteral("FormProspect")));
    QVERIFY(societes);
    FormDetailFinance *w = nullptr;
    Parcours::saisirElementFinancier(societes, QStringLiteral("Facture"),
                                     QStringLiteral("Audit de recrutement"), QStringLiteral("2"),
                                     QStringLiteral("3000"), &w);
    if (QTest::currentTestFailed()) return;
    QTRY_COMPARE(w->Champ(QStringLiteral("TotalHT"))->text(), QStringLiteral("6 000,00"));
    const QString ttc = w->Champ(QStringLiteral("TotalTTC"))->text();
    photo(QStringLiteral("06-facture"));
    const QStringList avant = fenetresVisibles();
    const QString pdf = m_env->dossierTemp() + QStringLiteral("/facture.pdf");
    // The identity question of a first invoice ("Annuler": printed as it is), the preview.
    const QStringList vus =
        repondre({{Reponse::Message, QStringLiteral("2")}, {Reponse::Apercu, pdf}},
                 [&] { QTest::mouseClick(w->Imprimer, Qt::LeftButton); });
    QVERIFY2(vus.first().startsWith(QStringLiteral("Afin que votre document soit complet")),
             qPrintable(vus.join(u'|')));
    const QString texte = Support::textePdf(pdf);
    QVERIFY2(texte.contains(ttc) && texte.contains(QStringLiteral("Audit de recrutement")) &&
                 texte.contains(QStringLiteral("DUPRE FILS")),
             qPrintable(texte));
    // Text, not pictures of the pages.
    QVERIFY2(QFileInfo(pdf).size() < 200000, qPrintable(QString::number(QFileInfo(pdf).size())));
    photoPdf(pdf, QStringLiteral("06-facture-pdf"));
    QTest::qWait(300);
    QCOMPARE(fenetresVisibles(), avant);
    photo(QStringLiteral("06-facture-imprimee"));

    // An edit not saved, then "Fermer".
    QLineEdit *objet = w->Champ(QStringLiteral("Objet"));
    QTest::mouseClick(objet, Qt::LeftButton);
    taper(objet, QStringLiteral("Mission de mars"));
    repondre({{Reponse::Question, QStringLiteral("Annuler")}}, [&] { cliquer(w->Fermer); });
    QTest::qWait(100);
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormDetailFinance")));
    QCOMPARE(objet->text(), QStringLiteral("Mission de mars"));
    repondre({{Reponse::Question, QStringLiteral("Non")}}, [&] { cliquer(w->Fermer); });
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormDetailFinance")));
    QVERIFY(Sql::valeur(QStringLiteral("SELECT Objet FROM Finance")).toString().isEmpty());
  }

  // The day ends with the company card changed and not validated: the main window's close
  // button first lets the card save, then closes the base; the town is in the base after.
  void fermerAvecSaisie(FenetrePrincipale *f, Support::BaseMariaDB *maria) {
    auto *societes = qobject_cast<FormProspect *>(Ecrans::Devant(QStringLiteral("FormProspect")));
    QVERIFY(societes);
    societes->AfficherItem(m_societe);
    QLineEdit *ville = societes->Carte->Champ(QStringLiteral("Ville"));
    QVERIFY(ville);
    QTest::mouseClick(ville, Qt::LeftButton);
    ville->selectAll();
    taper(ville, QStringLiteral("Villeurbanne"));
    photo(QStringLiteral("08-ville-saisie"));
    repondre({}, [&] { f->close(); });
    QTRY_VERIFY(principale().Terminer);
    QVERIFY(!f->isVisible());
    // Read back on a connection of its own: the program's handle is closed now.
    const QString nom = QStringLiteral("relecture");
    {
      QSqlDatabase db =
          maria ? QSqlDatabase::cloneDatabase(maria->connexion(), nom)
                : Support::ouvrirSqlite(principale().Chemin + QStringLiteral("/Quelvar.dat"), nom);
      QVERIFY(db.isOpen() || db.open());
      QSqlQuery q(db);
      QVERIFY(q.prepare(QStringLiteral("SELECT Ville FROM Societes WHERE Num = ?")));
      q.addBindValue(m_societe);
      QVERIFY(q.exec() && q.next());
      QCOMPARE(q.value(0).toString(), QStringLiteral("Villeurbanne"));
    }
    QSqlDatabase::removeDatabase(nom);
  }

  // "Intégrer un fichier de contacts": a semicolon list of 20 companies with accents, asked
  // for while the campaign screen is in front; that screen stays there.
  void importerListe(FenetrePrincipale *f) {
    QWidget *campagnes = Ecrans::Devant(QStringLiteral("FormMailing"));
    QVERIFY(campagnes);
    QTRY_VERIFY(campagnes->isVisible());
    FormPopMenu *menu = menuIcone(f, 0);
    QVERIFY(menu);
    QTest::mouseClick(menu->Menu(0), Qt::LeftButton);
    auto *w = qobject_cast<FormRepriseCSV *>(Ecrans::SiCharge(QStringLiteral("FormRepriseCSV")));
    QVERIFY(w);
    QTRY_VERIFY(w->isVisible());
    const QString fichier = Support::fixture(QStringLiteral("journey/clients-20.csv"));
    w->choisirFichier = [fichier] { return fichier; };  // the file dialog
    cliquer(w->BoutonZel1);
    QCOMPARE(w->Fic->text(), fichier);
    // The mapping names the fields of the base in French; the run keeps their names.
    QCOMPARE(w->Mappage->item(0)->text(),
             QStringLiteral("Société").leftJustified(28) + QStringLiteral("Raison sociale"));
    QCOMPARE(w->Etat().ChampColonne.at(0), QStringLiteral("RAISONSOCIALE"));
    photo(QStringLiteral("07-liste-analyse"));
    const int avant = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).toInt();
    repondre({{Reponse::Message, QStringLiteral("1")}}, [&] { cliquer(w->Integrer); });
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).toInt(), avant + 20);
    QVERIFY(Sql::existe(QStringLiteral("SELECT Num FROM Contacts WHERE Prenom = ?"),
                        {QStringLiteral("Hélène")}));
    photo(QStringLiteral("07-liste-integree"));
    cliquer(w->Annuler);
    QTRY_VERIFY(!w->isVisible());
    campagnes = Ecrans::SiCharge(QStringLiteral("FormMailing"));
    QVERIFY2(campagnes, "l'écran des campagnes est déchargé");
    QTRY_VERIFY(campagnes->isVisible());
    QVERIFY(f->isAncestorOf(campagnes));
    photo(QStringLiteral("07-liste-campagnes"));
  }

  // "Créer une société" in the companies' drop-down: the boxes typed, "Suivant" saves the
  // company with its contact; the company tree shows it at once.
  void creerSociete(FenetrePrincipale *f) {
    FormPopMenu *menu = menuIcone(f, 0);
    QVERIFY(menu);
    QTest::mouseClick(menu->Menu(1), Qt::LeftButton);
    auto *a = qobject_cast<FormAssistImportSoc *>(
        Ecrans::SiCharge(QStringLiteral("FormAssistImportSoc")));
    QVERIFY(a);
    QTRY_VERIFY(a->isVisible());
    for (const auto &[boite, texte] : {std::pair{"RaisonSociale", "Dupré & Fils"},
                                       {"Nom", "Durand"},
                                       {"Prenom", "Pierre"},
                                       {"Fonction", "Directeur général"},
                                       {"Adresse1", "3 quai Perrache"},
                                       {"CP", "69002"},
                                       {"Ville", "Lyon"},
                                       {"Telephone", "04 78 12 34 56"},
                                       {"Email", "p.durand@dupre-fils.fr"}}) {
      QLineEdit *e = a->boite(QString::fromLatin1(boite));
      QVERIFY2(e, boite);
      e->setFocus();
      taper(e, QString::fromUtf8(texte));
    }
    photo(QStringLiteral("01-societe-saisie"));
    cliquer(a->BoutonZel2);
    const QVariantMap soc = Sql::ligne(QStringLiteral("SELECT * FROM Societes WHERE Ville = ?"),
                                       {QStringLiteral("Lyon")});
    QVERIFY2(!soc.isEmpty(), "la société n'est pas enregistrée");
    m_societe = soc.value(QStringLiteral("Num")).toLongLong();
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Nom FROM Contacts WHERE NumSoc = ?"), {m_societe})
                 .toString(),
             QStringLiteral("DURAND"));
    auto *societes = qobject_cast<FormProspect *>(Ecrans::SiCharge(QStringLiteral("FormProspect")));
    QVERIFY(societes);
    QTRY_VERIFY(societes->liste->Noeud(QStringLiteral("s%1").arg(m_societe)));
    QTRY_COMPARE(societes->Num(), m_societe);
    photo(QStringLiteral("01-societe-creee"));
  }

  // "Samedi et dimanche chômés" ticked in the settings window and applied; then a Sunday
  // typed on the company card's quick entry: the action goes to the Monday and the user is
  // told so.
  void weekEndChome() {
    Ecrans::AfficherParam(7);
    FormParametres *p = FormParametres::Instance();
    QVERIFY(p);
    QTRY_VERIFY(p->isVisible());
    QCheckBox *we = nullptr;
    for (QCheckBox *c : p->findChildren<QCheckBox *>())
      if (c->text() == QStringLiteral("Samedi et dimanche chômés")) we = c;
    QVERIFY(we);
    QTRY_VERIFY(we->isVisible());
    QVERIFY(!we->isChecked());
    QTest::mouseClick(we, Qt::LeftButton, {}, QPoint(8, we->height() / 2));
    QVERIFY(we->isChecked());
    photo(QStringLiteral("02-week-end-chome"));
    QStringList vus =
        repondre({{Reponse::Message, QStringLiteral("1")}}, [&] { cliquer(p->BoutonZel2); });
    QCOMPARE(vus, QStringList{QStringLiteral("Enregistrement effectué")});
    cliquer(p->BoutonZel1);
    QTRY_VERIFY(!FormParametres::Instance());

    auto *societes = qobject_cast<FormProspect *>(Ecrans::Devant(QStringLiteral("FormProspect")));
    QVERIFY(societes);
    societes->AfficherItem(m_societe);
    FicheSociete *c = societes->Carte;
    QTRY_VERIFY(c->TexteSaisi->isVisible());
    QTest::mouseClick(c->TexteSaisi, Qt::LeftButton);
    taper(c->TexteSaisi, QStringLiteral("RDV avec M. Durand le 22 à 11h"));
    vus = repondre({{Reponse::Message, QStringLiteral("1")}},
                   [&] { QTest::mouseClick(c->ValiderSaisie, Qt::LeftButton); });
    QCOMPARE(vus, QStringList{QStringLiteral(
                      "Le dimanche 22 mars 2026 est chômé (samedi et dimanche chômés dans vos "
                      "préférences) : l'action est placée le lundi 23 mars 2026.")});
    const QVariantMap evt =
        Sql::ligne(QStringLiteral("SELECT * FROM Evenements WHERE NumSoc = ? AND Detail LIKE ?"),
                   {m_societe, QStringLiteral("%RDV avec M. Durand le 22%")});
    QVERIFY2(!evt.isEmpty(), "l'évènement n'est pas enregistré");
    QCOMPARE(Sql::lireDateHeure(evt.value(QStringLiteral("DateEvenement"))),
             QDateTime(QDate(2026, 3, 23), QTime(11, 0)));
    photo(QStringLiteral("02-week-end-saisie"));
  }

  // "rappeler M. Durand mardi prochain à 14h30" typed in the agenda drop-down, then
  // "Valider" on the event card: the event of Durand's company, found in the week view.
  void saisieRapide(FenetrePrincipale *f) {
    FormPopMenu *menu = menuIcone(f, 1);
    QVERIFY(menu);
    menu->Text2()->setFocus();
    taper(menu->Text2(), QStringLiteral("rappeler M. Durand mardi prochain à 14h30"));
    QTest::keyClick(menu->Text2(), Qt::Key_Return);
    auto *carte = qobject_cast<FormAction *>(Ecrans::SiCharge(QStringLiteral("FormAction")));
    QVERIFY(carte);
    QTRY_VERIFY(carte->isVisible());
    QCOMPARE(carte->property("NumSoc").toLongLong(), m_societe);
    photo(QStringLiteral("02-evenement-carte"));
    cliquer(carte->Valider);
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormAction")));
    const QVariantMap evt =
        Sql::ligne(QStringLiteral("SELECT * FROM Evenements WHERE NumSoc = ? AND Detail LIKE ?"),
                   {m_societe, QStringLiteral("%rappeler%")});
    QVERIFY2(!evt.isEmpty(), "l'évènement n'est pas enregistré");
    const QDateTime quand = Sql::lireDateHeure(evt.value(QStringLiteral("DateEvenement")));
    // Monday 16 March 2026: next Tuesday, at 14:30.
    QCOMPARE(quand.date().dayOfWeek(), 2);
    QVERIFY(quand.date() > QDate(2026, 3, 16) && quand.date() <= QDate(2026, 3, 24));
    QCOMPARE(quand.time(), QTime(14, 30));

    menu = menuIcone(f, 1);
    QVERIFY(menu);
    QTest::mouseClick(menu->Menu(4), Qt::LeftButton);
    auto *agenda = qobject_cast<FormNewCal *>(Ecrans::SiCharge(QStringLiteral("FormNewCal")));
    QVERIFY(agenda);
    QTRY_VERIFY(agenda->isVisible());
    agenda->setDateConsult(quand.date().toString(QStringLiteral("dd/MM/yyyy")));
    const qint64 num = evt.value(QStringLiteral("Num")).toLongLong();
    CadreEvt *boite = nullptr;
    QTRY_VERIFY([&] {
      for (CadreEvt *c : agenda->calendrier()->cadres())
        if (c->Data() == num && c->isVisibleTo(agenda)) boite = c;
      return boite != nullptr;
    }());
    QVERIFY2(boite->Text().contains(QStringLiteral("rappeler")), qPrintable(boite->Text()));
    photo(QStringLiteral("02-evenement-semaine"));
  }
};

QTEST_MAIN(TstParcours)
#include "tst_parcours.moc"
