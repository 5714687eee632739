// The template editor and the letter window driven on a seeded base of each engine: the tree,
// a template shown, a new e-mail template made with the table maker, a merge code, the source
// view and back, a local picture kept in the saved row, the grid, the deletion; the letter
// merged for the company card, its print recorded on the card, its attachment (files or
// blobs), and the edit-template command with and without the right.
// With TAMSROW_TEST_SHOTS set, both windows save pictures of themselves there.
#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "compose/ecranscourrier.h"
#include "compose/formenvoicourrier.h"
#include "compose/formnewmodeles.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/processus.h"
#include "data/sql.h"
#include "documents/editeurhtml.h"
#include "documents/impression.h"
#include "documents/modeles.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "ui/controles.h"
#include "ui/pageweb.h"

using Support::Moteur;

namespace {

void photo(QWidget *w, const QString &nom) {
  Support::photo(w, nom + Support::suffixe());
}

qint64 modele(const QString &nom, const QString &type, const QString &contenu) {
  return Sql::inserer(QStringLiteral("Modeles"),
                      {{QStringLiteral("NomModele"), nom},
                       {QStringLiteral("TypeModele"), type},
                       {QStringLiteral("Sujet"), nom + QStringLiteral(" (sujet)")},
                       {QStringLiteral("Contenu"), contenu},
                       {QStringLiteral("Utilisateur"), QStringLiteral("System")}});
}

// Runs the program's event loop, as the user's clicks do, until `occupe` answers false
// (15 seconds at most). The web engine serves the pages meanwhile.
bool attendre(const std::function<bool()> &occupe) {
  if (!occupe()) return true;
  QEventLoop boucle;
  QTimer regard, limite;
  QObject::connect(&regard, &QTimer::timeout, &boucle, [&] {
    if (!occupe()) boucle.quit();
  });
  QObject::connect(&limite, &QTimer::timeout, &boucle, &QEventLoop::quit);
  regard.start(5);
  limite.setSingleShot(true);
  limite.start(15000);
  boucle.exec();
  return !occupe();
}

// The editing surface's text once every step before it is done.
QString lire(EditeurHtml *e) {
  QString texte;
  bool lu = false;
  e->Lire([&](const QString &t) {
    texte = t;
    lu = true;
  });
  if (!attendre([&] { return !lu; })) return QStringLiteral("<jamais lu>");
  return texte;
}

QTreeWidgetItem *noeud(QTreeWidget *t, const QString &texte) {
  const QList<QTreeWidgetItem *> l = t->findItems(texte, Qt::MatchExactly | Qt::MatchRecursive);
  return l.isEmpty() ? nullptr : l.first();
}

void cliquer(QTreeWidget *t, QTreeWidgetItem *n) {
  QVERIFY(n);
  t->scrollToItem(n);
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n).center());
}

void cliquerLigne(QListWidget *l, int ligne) {
  QListWidgetItem *i = l->item(ligne);
  QVERIFY(i);
  l->scrollToItem(i);
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(i).center());
}

}  // namespace

class TstCourrier : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;

  bool ouvrir() {
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    qputenv("TAMSROW_SHARE", (Support::dossierSources() + QStringLiteral("/share")).toUtf8());
    Parametres::InitialiserDefauts();
    principale().Utilisateur = QStringLiteral("Paul");
    principale().Droits.clear();
    ModProcessus::LancerProcessus.Lier([](int, qint64, qint64, const QString &) {});
    Courrier::EnregistrerEcrans();
    return m_base->ouverte();
  }

 private slots:
  void cleanup() {
    Ecrans::DechargerTout();
    ModImpression::DefinirApercu({});
    FormNewModeles::dialogues().fichierImage = {};
    FormEnvoiCourrier::ouvrirWord() = [](const QString &) { return false; };
  }
  void cleanupTestCase() {
    m_base.reset();
    m_env.reset();
  }

  void editeur_data() { Support::moteurs_data(); }
  void editeur() {
    QVERIFY2(ouvrir(), m_base->erreur());
    modele(QStringLiteral("Bienvenue"), QStringLiteral("0"),
           QStringLiteral("<html><body><p>Bonjour</p></body></html>"));
    modele(QStringLiteral("Lettre"), QStringLiteral("2"),
           QStringLiteral("<html><body><p>Madame #nom#</p></body></html>"));
    modele(QStringLiteral("Ancien"), QStringLiteral("1"),
           QStringLiteral("<html><body><p>Vieux</p></body></html>"));
    Systeme::RepondeurEnregistreur messages;

    auto *f = Ecrans::Ecran<FormNewModeles>(QStringLiteral("FormNewModeles"));
    QVERIFY(f);
    f->show();
    QVERIFY(attendre([f] { return f->occupe(); }));
    // The tree: one node per type, templates of types "1" then "2" under "Documents".
    QCOMPARE(f->ListeModeles->topLevelItemCount(), 2);
    QTreeWidgetItem *documents = noeud(f->ListeModeles, QStringLiteral("Documents"));
    QVERIFY(documents);
    QCOMPARE(documents->childCount(), 2);
    QCOMPARE(documents->child(0)->text(0), QStringLiteral("Ancien"));
    QCOMPARE(documents->foreground(0).color(), QColor(238, 96, 0));
    // The merge codes: the full list (the base holds the candidate table) and a final blank.
    QCOMPARE(f->ListeVariables->count(), 223);

    // A type node loads nothing; a document shows with its subject, option and preview label.
    cliquer(f->ListeModeles, documents);
    QVERIFY(f->Modele->text().isEmpty());
    cliquer(f->ListeModeles, noeud(f->ListeModeles, QStringLiteral("Ancien")));
    QCOMPARE(f->Modele->text(), QStringLiteral("Ancien"));
    QCOMPARE(f->Sujet->text(), QStringLiteral("Ancien (sujet)"));
    QVERIFY(f->TypesDeModeles[2]->isChecked());
    QCOMPARE(f->typeModele(), QStringLiteral("1"));
    QVERIFY(f->PrevisuImp->isVisibleTo(f));
    QVERIFY(lire(f->HTMLED).contains(QStringLiteral("<p>Vieux</p>")));
    // Saved again, a letter of the older version keeps its type.
    QTest::mouseClick(f->ValiderOk, Qt::LeftButton);
    QVERIFY(attendre([f] { return f->occupe(); }));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT TypeModele FROM Modeles WHERE NomModele = ?"),
                         {QStringLiteral("Ancien")})
                 .toString(),
             QStringLiteral("1"));
    cliquer(f->ListeModeles, noeud(f->ListeModeles, QStringLiteral("Bienvenue")));
    QVERIFY(f->TypesDeModeles[0]->isChecked());
    QVERIFY(!f->PrevisuImp->isVisibleTo(f));

    // A new e-mail template: name, subject, a 3-column table with a grey border, a merge
    // code, a paragraph typed in the source view, a local picture.
    QTest::mouseClick(f->Nouveau, Qt::LeftButton);
    QVERIFY(f->Modele->text().isEmpty());
    QTest::keyClicks(f->Modele, QStringLiteral("Relance \"printemps\""));
    QTest::keyClicks(f->Sujet, QStringLiteral("Nos offres"));
    QTest::mouseClick(f->MEF.value(11), Qt::LeftButton);
    QVERIFY(f->FrameTableau->isVisible());
    f->NbCols->clear();
    QTest::keyClicks(f->NbCols, QStringLiteral("3"));
    QTest::mouseClick(f->Couleur[3], Qt::LeftButton);
    QCOMPARE(f->couleurb->text(), QStringLiteral("808080"));
    QTest::mouseClick(f->BoutonZel1, Qt::LeftButton, {}, f->BoutonZel1->zoneLegende().center());
    QVERIFY(!f->FrameTableau->isVisible());
    QVERIFY(attendre([f] { return f->occupe(); }));
    QString html = lire(f->HTMLED);
    QCOMPARE(html.count(QStringLiteral("<td")), 6);
    QVERIFY2(html.contains(QStringLiteral("bgcolor=\"808080\"")), qPrintable(html));

    f->RechercheVar->setText(QStringLiteral("nom dest"));
    // Heading, blank, "Nom destinataire", "Prénom destinataire", final blank.
    QCOMPARE(f->ListeVariables->count(), 5);
    QCOMPARE(f->ligneVariable(0), QStringLiteral("\tDESTINATAIRE ET CONTACT"));
    QVERIFY(f->ligneVariable(2).endsWith(QStringLiteral("\t#nom#")));
    cliquerLigne(f->ListeVariables, 2);
    QTest::mouseDClick(f->ListeVariables->viewport(), Qt::LeftButton, {},
                       f->ListeVariables->visualItemRect(f->ListeVariables->item(2)).center());
    QVERIFY(lire(f->HTMLED).contains(QStringLiteral("#nom#")));

    const QString image =
        m_env->nouveauDossier(QStringLiteral("images")) + QStringLiteral("/logo.png");
    QImage png(2, 2, QImage::Format_RGB32);
    png.fill(Qt::blue);
    QVERIFY(png.save(image));
    FormNewModeles::dialogues().fichierImage = [image] { return image; };
    QTest::mouseClick(f->MEF.value(16), Qt::LeftButton);
    QVERIFY(lire(f->HTMLED).contains(QStringLiteral("logo.png")));

    QTest::mouseClick(f->VisuHTML, Qt::LeftButton);
    QVERIFY(attendre([f] { return f->occupe(); }));
    QCOMPARE(f->Vues->currentWidget(), f->SourceHTML);
    QString source = f->SourceHTML->toPlainText();
    QVERIFY(source.contains(QStringLiteral("<table")));
    source.replace(QStringLiteral("</body>"), QStringLiteral("<p>Ajout du source</p></body>"));
    f->SourceHTML->setPlainText(source);
    QTest::mouseClick(f->VisuConstruction, Qt::LeftButton);
    QVERIFY(f->vueConstruction());
    QVERIFY(lire(f->HTMLED).contains(QStringLiteral("Ajout du source")));
    QTest::mouseClick(f->MEF.value(24), Qt::LeftButton);  // grid on
    QVERIFY(lire(f->HTMLED).contains(QStringLiteral("border=\"1\"")));
    photo(f, QStringLiteral("modeles"));

    // Saved: no image server is set, so the picture lives in the row as a data: address.
    QTest::mouseClick(f->ValiderOk, Qt::LeftButton);
    QVERIFY(attendre([f] { return f->occupe(); }));
    QVERIFY2(messages.textes().isEmpty(), qPrintable(messages.textes().join(u'|')));
    const QVariantMap r = Sql::ligne(QStringLiteral("SELECT * FROM Modeles WHERE NomModele = ?"),
                                     {QStringLiteral("Relance \"printemps\"")});
    QCOMPARE(r.value(QStringLiteral("TypeModele")).toString(), QStringLiteral("0"));
    QCOMPARE(r.value(QStringLiteral("Sujet")).toString(), QStringLiteral("Nos offres"));
    QCOMPARE(r.value(QStringLiteral("Utilisateur")).toString(), QStringLiteral("Paul"));
    const QString contenu = r.value(QStringLiteral("Contenu")).toString();
    QVERIFY(contenu.contains(QStringLiteral("#nom#")));
    QVERIFY(contenu.contains(QStringLiteral("Ajout du source")));
    QVERIFY(contenu.contains(QStringLiteral("src=\"data:image/png;base64,")));
    QVERIFY(!contenu.contains(QStringLiteral("logo.png")));
    QVERIFY(noeud(f->ListeModeles, QStringLiteral("Relance \"printemps\"")));
    // Saved again: the same row.
    QTest::mouseClick(f->MEF.value(1), Qt::LeftButton);
    QVERIFY(attendre([f] { return f->occupe(); }));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Modeles")).toInt(), 4);

    // Deleted after confirmation; the window empties.
    messages.repondre({1});
    QTest::mouseClick(f->MEF.value(30), Qt::LeftButton);
    QCOMPARE(messages.dernier(), QStringLiteral("Confirmez-vous la suppression de ce modèle ?"));
    QVERIFY(!Sql::existe(QStringLiteral("SELECT 1 FROM Modeles WHERE NomModele = ?"),
                         {QStringLiteral("Relance \"printemps\"")}));
    QVERIFY(f->Modele->text().isEmpty());
    QVERIFY(!noeud(f->ListeModeles, QStringLiteral("Relance \"printemps\"")));

    // Opened from elsewhere for phoning scripts: the option follows, no type node stays open
    // (the phoning node is "Support de phoning").
    Systeme::OuvrirModeles(QStringLiteral("Phoning"));
    QVERIFY(f->TypesDeModeles[3]->isChecked());
    QCOMPARE(f->typeModele(), QStringLiteral("3"));
    for (int i = 0; i < f->ListeModeles->topLevelItemCount(); ++i)
      QVERIFY(!f->ListeModeles->topLevelItem(i)->isExpanded());
    Systeme::OuvrirModeles(QStringLiteral("Documents"));
    QVERIFY(noeud(f->ListeModeles, QStringLiteral("Documents"))->isExpanded());

    // The checks of the save.
    QTest::mouseClick(f->ValiderOk, Qt::LeftButton);
    QCOMPARE(messages.dernier(), QStringLiteral("Veuillez saisir un sujet"));
    QTest::keyClicks(f->Sujet, QStringLiteral("Objet"));
    QTest::mouseClick(f->ValiderOk, Qt::LeftButton);
    QCOMPARE(messages.dernier(), QStringLiteral("Veuillez saisir un nom de modèle"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Modeles")).toInt(), 3);
  }

  void courrier_data() { Support::moteurs_data(); }
  void courrier() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const bool blobs = Support::moteurCourant() == Moteur::MariaDB;
    if (blobs) principale().ODBCcheminPJ = QStringLiteral("(MySQL)");
    const qint64 soc =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("Pelmatic")},
                      {QStringLiteral("Categorie"), QStringLiteral("Clients")},
                      {QStringLiteral("NomContact"), QStringLiteral("Claire Durand")}});
    const qint64 contact = Sql::inserer(QStringLiteral("Contacts"),
                                        {{QStringLiteral("NumSoc"), soc},
                                         {QStringLiteral("Nom"), QStringLiteral("Durand")},
                                         {QStringLiteral("Prenom"), QStringLiteral("Claire")}});
    modele(
        QStringLiteral("Lettre"), QStringLiteral("2"),
        QStringLiteral("<html><body><p>Chère #prenom# #nom#, #raisonsociale#</p></body></html>"));
    modele(QStringLiteral("Ancien"), QStringLiteral("1"),
           QStringLiteral("<html><body>Vieux</body></html>"));
    modele(QStringLiteral("Courriel"), QStringLiteral("0"),
           QStringLiteral("<html><body>x</body></html>"));

    Societes::EnregistrerEcrans();
    auto *fiche = Ecrans::Ecran<FormProspect>(QStringLiteral("FormProspect"));
    QVERIFY(fiche);
    fiche->resize(1350, 700);
    fiche->show();
    fiche->Carte->Timer1->stop();
    fiche->AfficherItem(soc);
    fiche->Carte->FinirAnimation();
    fiche->setProperty("NumContact", QString::number(contact));

    Systeme::RepondeurEnregistreur messages;
    // "Contacter par courrier postal" with the contact chosen on the card: the letter is his.
    fiche->MenuContactCourrier_Click();
    QCOMPARE(fiche->property("NumContact").toString(), QString::number(contact));
    auto *c =
        qobject_cast<FormEnvoiCourrier *>(Ecrans::SiCharge(QStringLiteral("FormEnvoiCourrier")));
    QVERIFY(c);
    c->show();
    QCOMPARE(c->ListeModeles->count(), 2);
    QCOMPARE(c->ListeModeles->item(0)->text(), QStringLiteral("Ancien"));
    cliquerLigne(c->ListeModeles, 1);
    QCOMPARE(c->Text1->text(), QStringLiteral("Lettre"));
    const QString lettre = lire(c->HTMLED);
    QVERIFY2(lettre.contains(QStringLiteral("Chère Claire Durand, Pelmatic")), qPrintable(lettre));
    QCOMPARE(c->PartieFusion().value(QStringLiteral("NomModele")).toString(),
             QStringLiteral("Lettre"));
    photo(c, QStringLiteral("courrier"));
    // Chosen by name from another screen (letter case aside); an unknown name changes nothing.
    c->SelectModele(QStringLiteral("inconnu"));
    QCOMPARE(c->Text1->text(), QStringLiteral("Lettre"));
    c->SelectModele(QStringLiteral("ANCIEN"));
    QVERIFY(attendre([c] { return c->occupe(); }));
    QCOMPARE(c->Text1->text(), QStringLiteral("Ancien"));
    QVERIFY(lire(c->HTMLED).contains(QStringLiteral("Vieux")));
    c->SelectModele(QStringLiteral("Lettre"));
    QVERIFY(attendre([c] { return c->occupe(); }));

    // Printed from the preview: an event of the company; closed without printing: none.
    bool imprime = false;
    ModImpression::DefinirApercu([&imprime](PageWeb &) { return imprime; });
    auto evenements = [soc] {
      return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE NumSoc = ? AND "
                                        "Detail LIKE ?"),
                         {soc, QStringLiteral("Impression courrier postal%")})
          .toInt();
    };
    QTest::mouseClick(c->Imprimer, Qt::LeftButton);
    QVERIFY(attendre([c] { return c->occupe(); }));
    QCOMPARE(evenements(), 0);

    imprime = true;
    QTest::mouseClick(c->Imprimer, Qt::LeftButton);
    QVERIFY(attendre([c] { return c->occupe(); }));
    QVERIFY2(evenements() == 1,
             qPrintable(messages.textes().join(u'|') + QStringLiteral(" / ") +
                        Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toString() +
                        Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements")).toString()));
    const QString detail =
        Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE NumSoc = ?"), {soc})
            .toString();
    QVERIFY2(detail.contains(QStringLiteral("Modèle : Lettre")), qPrintable(detail));
    QVERIFY2(detail.contains(QStringLiteral("Claire Durand")), qPrintable(detail));

    // Opened in the word processor: the print page; a page that cannot be written stops the
    // action after its message (no page of an earlier action is used).
    // The word processor reads its page later: a page of its own, which the next print's
    // page does not overwrite.
    QStringList ouverts;
    FormEnvoiCourrier::ouvrirWord() = [&ouverts](const QString &chemin) {
      ouverts << chemin;
      return true;
    };
    QTest::mouseClick(c->Envoyer, Qt::LeftButton);
    QVERIFY(attendre([c] { return c->occupe(); }));
    QCOMPARE(ouverts.size(), 1);
    QVERIFY(QFileInfo(ouverts.first()).absoluteFilePath() !=
            QFileInfo(ModImpression::CheminPage()).absoluteFilePath());
    QVERIFY(ModImpression::EcrirePage(QStringLiteral("<html>Une autre impression</html>")));
    QVERIFY(Systeme::LireTexte(ouverts.first()).contains(QStringLiteral("Chère Claire Durand")));
    QVERIFY(QFile::remove(ModImpression::CheminPage()));
    QVERIFY(QDir().mkpath(ModImpression::CheminPage() + QStringLiteral("/occupe")));
    messages.vider();
    QTest::mouseClick(c->Envoyer, Qt::LeftButton);
    QVERIFY(attendre([c] { return c->occupe(); }));
    QCOMPARE(messages.textes(),
             QStringList{QStringLiteral("Le fichier d'impression est en cours d'utilisation")});
    QCOMPARE(ouverts.size(), 1);
    QVERIFY(QDir(ModImpression::CheminPage()).removeRecursively());

    // Kept as an attachment of the company, twice under one name.
    messages.vider();
    QTest::mouseClick(c->ConvertirPDF, Qt::LeftButton);
    QVERIFY(attendre([c] { return c->occupe(); }));
    QCOMPARE(messages.dernier(),
             QStringLiteral("Sauvegarde du fichier effectuée sous le nom de PJ-Lettre dans le "
                            "dossier des documents joints"));
    if (blobs) {
      const QVariantMap d =
          Sql::ligne(QStringLiteral("SELECT * FROM Documents WHERE NumSoc = ?"), {soc});
      QCOMPARE(d.value(QStringLiteral("NomDocument")).toString(), QStringLiteral("PJ-Lettre.html"));
    } else {
      const QString pj = PiecesJointes::DossierSociete(soc) + QStringLiteral("/PJ-Lettre.html");
      QVERIFY(QFile::exists(pj));
      QVERIFY(Systeme::LireTexte(pj).contains(QStringLiteral("Chère Claire Durand")));
      QTest::mouseClick(c->ConvertirPDF, Qt::LeftButton);
      QVERIFY(attendre([c] { return c->occupe(); }));
      QCOMPARE(PiecesJointes::DocumentsDuDossier(PiecesJointes::DossierSociete(soc)),
               QStringList{QStringLiteral("PJ-Lettre.html")});
    }

    // Edit the template: refused without right 8; with it, the editor shows the template and
    // the letter window goes.
    principale().Droits = QStringLiteral("1;1;1;1;1;1;1;1;0;1;1;1;1;1;1;0;0;0;0;0;0");
    QTest::mouseClick(c->MEF.value(13), Qt::LeftButton);
    QCOMPARE(messages.dernier(), QStringLiteral("Vous n'avez pas les habilitations suffisantes "
                                                "pour accéder à cette fonction"));
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormEnvoiCourrier")));
    principale().Droits.clear();
    QPointer<FormEnvoiCourrier> garde(c);
    QTest::mouseClick(c->MEF.value(13), Qt::LeftButton);
    auto *f = Ecrans::Ecran<FormNewModeles>(QStringLiteral("FormNewModeles"));
    QVERIFY(f);
    QCOMPARE(f->Modele->text(), QStringLiteral("Lettre"));
    QCOMPARE(f->ListeModeles->currentItem()->text(0), QStringLiteral("Lettre"));
    QVERIFY(attendre([&garde] { return !garde.isNull(); }));
    QVERIFY(lire(f->HTMLED).contains(QStringLiteral("#raisonsociale#")));
  }

  // A letter to a company's contact, the window closed; then a candidate's letter, as the
  // candidate screen leaves the card (his own record and contact): the window shows, prints
  // and records the candidate's letter, not the contact's. Left open while the card changes,
  // the print is again the letter of the record it is recorded on.
  void courrierDuCandidatApresUnContact_data() { Support::moteurs_data(); }
  void courrierDuCandidatApresUnContact() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 societe =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("Pelmatic")},
                      {QStringLiteral("NomContact"), QStringLiteral("Claire Durand")}});
    const qint64 claire = Sql::inserer(QStringLiteral("Contacts"),
                                       {{QStringLiteral("NumSoc"), societe},
                                        {QStringLiteral("Nom"), QStringLiteral("Durand")},
                                        {QStringLiteral("Prenom"), QStringLiteral("Claire")}});
    const qint64 particulier = Sql::inserer(
        QStringLiteral("Societes"),
        {{QStringLiteral("RaisonSociale"), QStringLiteral("PARTICULIER CAMILLE MOREAU")},
         {QStringLiteral("Categorie"), QStringLiteral("CANDIDATS")}});
    const qint64 camille = Sql::inserer(QStringLiteral("Contacts"),
                                        {{QStringLiteral("NumSoc"), particulier},
                                         {QStringLiteral("Nom"), QStringLiteral("Moreau")},
                                         {QStringLiteral("Prenom"), QStringLiteral("Camille")}});
    modele(QStringLiteral("Lettre"), QStringLiteral("2"),
           QStringLiteral("<html><body><p>Pour #prenom# #nom#.</p></body></html>"));
    Societes::EnregistrerEcrans();
    auto *fiche = Ecrans::Ecran<FormProspect>(QStringLiteral("FormProspect"));
    QVERIFY(fiche);
    fiche->resize(1350, 700);
    fiche->show();
    fiche->Carte->Timer1->stop();
    const auto montrer = [fiche](qint64 soc, qint64 contact) {
      fiche->AfficherItem(soc);
      fiche->Carte->FinirAnimation();
      fiche->setProperty("NumContact", QString::number(contact));
    };
    montrer(societe, claire);

    Systeme::RepondeurEnregistreur messages;
    fiche->MenuContactCourrier_Click();
    auto *c =
        qobject_cast<FormEnvoiCourrier *>(Ecrans::SiCharge(QStringLiteral("FormEnvoiCourrier")));
    QVERIFY(c);
    c->show();
    cliquerLigne(c->ListeModeles, 0);
    QVERIFY(attendre([c] { return c->occupe(); }));
    QVERIFY(lire(c->HTMLED).contains(QStringLiteral("Pour Claire Durand.")));
    c->close();
    QVERIFY(!c->isVisible());

    // The candidate's "Courrier", the candidate screen in front.
    principale().EcranEnCours = QStringLiteral("5");
    montrer(particulier, camille);
    QCOMPARE(fiche->property("Num").toLongLong(), particulier);
    QCOMPARE(Ecrans::Devant(QStringLiteral("FormEnvoiCourrier")), c);
    QVERIFY(attendre([c] { return c->occupe(); }));
    QCOMPARE(c->Text1->text(), QStringLiteral("Lettre"));
    QString lettre = lire(c->HTMLED);
    QVERIFY2(lettre.contains(QStringLiteral("Pour Camille Moreau.")) &&
                 !lettre.contains(QStringLiteral("Claire")),
             qPrintable(lettre));
    ModImpression::DefinirApercu([](PageWeb &) { return true; });
    const auto impressions = [](qint64 soc) {
      return Sql::lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE NumSoc = ? AND "
                                        "Detail LIKE ?"),
                         {soc, QStringLiteral("Impression courrier postal%")});
    };
    QTest::mouseClick(c->Imprimer, Qt::LeftButton);
    QVERIFY(attendre([c] { return c->occupe(); }));
    QString page = Systeme::LireTexte(ModImpression::CheminPage());
    QVERIFY2(page.contains(QStringLiteral("Pour Camille Moreau.")) &&
                 !page.contains(QStringLiteral("Claire")),
             qPrintable(page));
    QCOMPARE(impressions(particulier).size(), 1);
    QCOMPARE(impressions(societe).size(), 0);

    // Left open, the card back on the company's contact: the print is hers, recorded on her
    // company.
    montrer(societe, claire);
    QTest::mouseClick(c->Imprimer, Qt::LeftButton);
    QVERIFY(attendre([c] { return c->occupe(); }));
    page = Systeme::LireTexte(ModImpression::CheminPage());
    QVERIFY2(page.contains(QStringLiteral("Pour Claire Durand.")) &&
                 !page.contains(QStringLiteral("Camille")),
             qPrintable(page));
    QCOMPARE(impressions(societe).size(), 1);
    QCOMPARE(impressions(particulier).size(), 1);
    QVERIFY2(messages.textes().isEmpty(), qPrintable(messages.textes().join(u'|')));
  }

  // The letter window merges only the template the user picks (the focus alone picks none);
  // a quote template is refused for a private person's card, and a letter never shows a code
  // that nothing filled.
  void choixDuModele_data() { Support::moteurs_data(); }
  void choixDuModele() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 particulier = Sql::inserer(
        QStringLiteral("Societes"),
        {{QStringLiteral("RaisonSociale"), QStringLiteral("PARTICULIER CAMILLE MOREAU")},
         {QStringLiteral("Categorie"), QStringLiteral("CANDIDATS")}});
    const qint64 societe =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("Pelmatic")}});
    const qint64 camille = Sql::inserer(QStringLiteral("Contacts"),
                                        {{QStringLiteral("NumSoc"), particulier},
                                         {QStringLiteral("Nom"), QStringLiteral("Moreau")},
                                         {QStringLiteral("Prenom"), QStringLiteral("Camille")}});
    QVERIFY(particulier > 0 && societe > 0 && camille > 0);
    modele(QStringLiteral("Devis"), QStringLiteral("2"),
           QStringLiteral("<p>#raisonsociale# TotalHT #TotalHT# TVA #TotalTVA#</p>"));
    modele(QStringLiteral("Lettre"), QStringLiteral("2"),
           QStringLiteral("<p>#raisonsociale# [#NomCV#] #titrelong#</p>"));
    Societes::EnregistrerEcrans();
    auto *fiche = Ecrans::Ecran<FormProspect>(QStringLiteral("FormProspect"));
    QVERIFY(fiche);
    fiche->resize(1350, 700);
    fiche->show();
    fiche->Carte->Timer1->stop();
    // As the candidate screen leaves it: his own record and his contact.
    fiche->AfficherItem(particulier);
    fiche->Carte->FinirAnimation();
    fiche->setProperty("NumContact", QString::number(camille));

    Systeme::RepondeurEnregistreur messages(1);
    auto *c =
        qobject_cast<FormEnvoiCourrier *>(Ecrans::Devant(QStringLiteral("FormEnvoiCourrier")));
    QVERIFY(c);
    c->show();
    // The list takes the focus: its first row (the quote) becomes current, nothing is merged.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(c->ListeModeles, &focus);
    QVERIFY(attendre([c] { return c->occupe(); }));
    QCOMPARE(c->ListeModeles->item(0)->text(), QStringLiteral("Devis"));
    QCOMPARE(c->Text1->text(), QString());
    QVERIFY(messages.textes().isEmpty());
    // The quote picked for the private person: refused, nothing asked, nothing merged.
    cliquerLigne(c->ListeModeles, 0);
    QVERIFY(attendre([c] { return c->occupe(); }));
    QCOMPARE(messages.textes().size(), 1);
    QVERIFY(messages.dernier().startsWith(QStringLiteral("Ce modèle présente un élément")));
    QCOMPARE(c->Text1->text(), QString());
    QVERIFY(c->ListeModeles->selectedItems().isEmpty());
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormDetailFinance")));
    // The letter: no company name for a private person, no code left as typed.
    cliquerLigne(c->ListeModeles, 1);
    QVERIFY(attendre([c] { return c->occupe(); }));
    QCOMPARE(c->Text1->text(), QStringLiteral("Lettre"));
    QString lettre = lire(c->HTMLED);
    QVERIFY2(!lettre.contains(u'#') && !lettre.contains(QStringLiteral("PARTICULIER")) &&
                 lettre.contains(QStringLiteral("[] Madame")),
             qPrintable(lettre));

    // For a company, the quote merges its latest document; without one, "Annuler" leaves
    // its codes empty, never printed raw.
    fiche->AfficherItem(societe);
    fiche->Carte->FinirAnimation();
    fiche->setProperty("NumContact", QString());
    messages.repondre({2});
    cliquerLigne(c->ListeModeles, 0);
    QVERIFY(attendre([c] { return c->occupe(); }));
    QCOMPARE(c->Text1->text(), QStringLiteral("Devis"));
    lettre = lire(c->HTMLED);
    QVERIFY2(lettre.contains(QStringLiteral("Pelmatic TotalHT  TVA ")) && !lettre.contains(u'#'),
             qPrintable(lettre));
  }
};

QTEST_MAIN(TstCourrier)
#include "tst_courrier.moc"
