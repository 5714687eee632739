// The merge's context taken from the shown screens through the registry: stand-in screens give
// their parts the way the company card, event card, candidate window, finance window and letter
// window do; a placeholder or a hidden screen gives none. The finance question and the wait on
// the finance window. Both engines.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/sql.h"
#include "documents/fusion.h"
#include "semis.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

using Support::Moteur;

namespace {

QLineEdit *champ(QWidget *parent, const char *nom, const QString &texte) {
  auto *e = new QLineEdit(texte, parent);
  e->setObjectName(QString::fromLatin1(nom));
  return e;
}

// The screens' context as a window takes it, asking and telling through the message box.
Fusion::Contexte ecrans(qint32 numSoc, qint32 numContact, qint32 numCV) {
  return Fusion::ContexteEcrans(numSoc, numContact, numCV, Systeme::QuestionParMessage(),
                                Systeme::AnnonceParMessage());
}

}  // namespace

// The company card: company 1 with an address typed over two lines and not saved.
class FicheSociete : public QWidget {
  Q_OBJECT
 public:
  FicheSociete() {
    champ(this, "Num", QStringLiteral("1"));
    champ(this, "RaisonSociale", QStringLiteral("Pelmatic"));
    auto *adresse = new QPlainTextEdit(QStringLiteral("8 quai Ouest\nEntrée C"), this);
    adresse->setObjectName(QStringLiteral("Adresse1"));
    champ(this, "Ville", QStringLiteral("Nantes <44>"));
  }
  Q_INVOKABLE QVariantMap PartieFusion() const {
    return {{"Num", findChild<QLineEdit *>(QStringLiteral("Num"))->text()},
            {"Controles", Fusion::ControlesDe(this)}};
  }
};

// The candidate window showing candidate A, its page highlighted at first.
class FenetreCV : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString MotsEnGras MEMBER motsEnGras)
 public:
  QString motsEnGras = QStringLiteral("EXCEL");
  QString page = QStringLiteral("<p><span class=surligne>Excel</span></p>");
  int dessins = 0;

  FenetreCV() {
    champ(this, "Nom", QStringLiteral("Martin"));
    champ(this, "Email", QStringLiteral("alice@example.com"));
  }
  Q_INVOKABLE QVariantMap PartieFusion() const {
    return {{"Num", "1"},
            {"NumSoc", "3"},
            {"NumContact", "6"},
            {"ContenuCV", Semis::contenuA()},
            {"MotsEnGras", motsEnGras},
            {"PageHtml", page},
            {"Controles", Fusion::ControlesDe(this)}};
  }
  Q_INVOKABLE void AfficherImageCV() {
    ++dessins;
    page = motsEnGras.isEmpty() ? QStringLiteral("<p>Excel</p>") : page;
  }
};

class FicheAction : public QWidget {
  Q_OBJECT
 public:
  Q_INVOKABLE QVariantMap PartieFusion() const {
    return {{"JourJ", "02/04/2026"},
            {"Heure", "16:45"},
            {"TypedAction", "Réunion"},
            {"TexteAction", "Revue"}};
  }
};

class FenetreCourrier : public QWidget {
  Q_OBJECT
 public:
  Q_INVOKABLE QVariantMap PartieFusion() const { return {{"NomModele", "Devis"}}; }
};

// The finance window: once shown, the user saves a document for the company and closes it.
class FenetreFinance : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Soc READ soc WRITE fixerSoc)
 public:
  static inline qint64 societe = 0;
  static inline bool enregistrer = true;
  static inline int attenteImbriquee = -1;  // what a second wait answered during the first

  FenetreFinance() { m_soc = champ(this, "Soc", QString()); }
  QString soc() const { return m_soc->text(); }
  void fixerSoc(const QString &s) { m_soc->setText(s); }
  Q_INVOKABLE QVariantMap PartieFusion() const {
    return {{"Controles", Fusion::ControlesDe(this)}};
  }

 protected:
  void showEvent(QShowEvent *e) override {
    QWidget::showEvent(e);
    QTimer::singleShot(0, this, [this] {
      attenteImbriquee = Fusion::AttendreDocumentFinance(QStringLiteral("autre")) ? 1 : 0;
      if (enregistrer)
        Sql::inserer(QStringLiteral("Finance"),
                     {{"NumSoc", societe},
                      {"TypeDocument", "Devis"},
                      {"DateCreation", QDateTime(QDate(2026, 3, 16), QTime(11, 0))},
                      {"TotalHT", 300},
                      {"TotalTTC", 360},
                      {"Remise", 0},
                      {"Reference", soc()}});
      hide();
    });
  }

 private:
  QLineEdit *m_soc;
};

class TstFusionEcrans : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_sqlite, m_maria;

  void utiliser(Moteur m) {
    Support::BaseDeTest &b = m == Moteur::SQLite ? *m_sqlite : *m_maria;
    Fonctionnel::UtiliserConnexion(b.nomConnexion());
    principale().Chemin = b.dossier();
  }

  static void enregistrer() {
    Ecrans::Enregistrer(QStringLiteral("FormProspect"), [] { return new FicheSociete; });
    Ecrans::Enregistrer(QStringLiteral("FormCV"), [] { return new FenetreCV; });
    Ecrans::Enregistrer(QStringLiteral("FormAction"), [] { return new FicheAction; });
    Ecrans::Enregistrer(QStringLiteral("FormEnvoiCourrier"), [] { return new FenetreCourrier; });
    Ecrans::Enregistrer(QStringLiteral("FormDetailFinance"), [] { return new FenetreFinance; });
  }

 private slots:
  void initTestCase() {
    m_env = std::make_unique<Support::Environnement>();
    QString erreur;
    for (Moteur m : {Moteur::SQLite, Moteur::MariaDB}) {
      auto &b = m == Moteur::SQLite ? m_sqlite : m_maria;
      b = std::make_unique<Support::BaseDeTest>(m);
      QVERIFY2(b->ouverte(), b->erreur());
      QVERIFY2(Semis::semer(&erreur), qPrintable(erreur));
      for (const char *f : {"/PJ/S3/PhotoIdentite.bmp", "/PJ/Photos/P7.bmp"}) {
        const QString chemin = b->dossier() + QLatin1String(f);
        QVERIFY(QDir().mkpath(QFileInfo(chemin).path()));
        QFile photo(chemin);
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write("BM");
      }
    }
  }

  void cleanup() { Ecrans::DechargerTout(); }

  void cleanupTestCase() {
    Ecrans::DechargerTout();
    m_maria.reset();
    m_sqlite.reset();
    m_env.reset();
  }

  // Before the screens are built: a placeholder candidate window gives no part, and without a
  // finance window of its own the letter window's merge asks nothing.
  void ecransAbsents_data() { Support::moteurs_data(); }
  void ecransAbsents() {
    utiliser(Support::moteurCourant());
    QVERIFY(!Ecrans::EstEnregistre(QStringLiteral("FormCV")));
    Ecrans::Devant(QStringLiteral("FormCV"));
    QVERIFY(Systeme::FeuilleVisible(QStringLiteral("FormCV")));
    QVERIFY(!ecrans(0, -2, 0).candidat);
    QCOMPARE(TraitementChaines::RemplacerTout(QStringLiteral("#PrenomCV#"), ecrans(0, 7, 0)),
             QStringLiteral("Bruno"));

    Ecrans::Enregistrer(QStringLiteral("FormEnvoiCourrier"), [] { return new FenetreCourrier; });
    Ecrans::Devant(QStringLiteral("FormEnvoiCourrier"));
    Systeme::RepondeurEnregistreur repondeur(1);
    const QString modele = QStringLiteral("TotalHT #TotalHT#");
    const Fusion::Contexte c = ecrans(6, -2, 0);
    QVERIFY(c.courrier && !c.creerDocumentFinance);
    QCOMPARE(TraitementChaines::RemplacerTout(modele, c), modele);
    QCOMPARE(repondeur.nombre(), 0);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormDetailFinance")));
  }

  // A mailing to candidate B's contact while candidate A's window is shown: the screens'
  // context gives A (what the letter window wants), a context without screen parts gives B.
  void candidatDuDestinataire_data() { Support::moteurs_data(); }
  void candidatDuDestinataire() {
    utiliser(Support::moteurCourant());
    enregistrer();
    Ecrans::Devant(QStringLiteral("FormCV"));
    const QString modele =
        QStringLiteral("#PrenomCV# #NomCV#|#Age#|#reste#|#mobileCV#|#Photographie#|#contenucv#");
    const QString dossier = principale().Chemin;

    const QString a = TraitementChaines::RemplacerTout(modele, ecrans(0, 7, 0));
    QCOMPARE(a.section(u'|', 0, 4),
             QStringLiteral("Alice Martin|36 ans|Références sur demande&nbsp;|07 33 33 33 33|"
                            "<IMG border=3 WIDTH=100px style='border-color:#000000' align=right "
                            "SRC='file://") +
                 dossier + QStringLiteral("/PJ/S3/PhotoIdentite.bmp'>"));
    QCOMPARE(a.section(u'|', 5), QStringLiteral("<p>Excel</p>"));

    const QString b = TraitementChaines::RemplacerTout(modele, Fusion::ContexteDonnees(0, 7, 0));
    QCOMPARE(b.section(u'|', 0, 4),
             QStringLiteral("Bruno Lefort|41 ans|Néant&nbsp;|07 33 33 33 33|"
                            "<IMG border=3 WIDTH=100px style='border-color:#000000' align=right "
                            "SRC='file://") +
                 dossier + QStringLiteral("/PJ/Photos/P7.bmp'>"));
    const QString pageB = b.section(u'|', 5);
    QVERIFY2(pageB.contains(QLatin1String("Lefort")) && !pageB.contains(QLatin1String("Martin")),
             qPrintable(pageB));
  }

  // The candidate window's page is drawn again without highlighting before it is merged.
  void pageSansSurlignage_data() { Support::moteurs_data(); }
  void pageSansSurlignage() {
    utiliser(Support::moteurCourant());
    enregistrer();
    auto *cv = qobject_cast<FenetreCV *>(Ecrans::Devant(QStringLiteral("FormCV")));
    QVERIFY(cv);
    Systeme::RepondeurEnregistreur repondeur;
    QCOMPARE(TraitementChaines::RemplacerTout(QStringLiteral("#contenucv#"), ecrans(0, -2, 0)),
             QStringLiteral("<p>Excel</p>"));
    QCOMPARE(cv->motsEnGras, QString());
    QCOMPARE(cv->dessins, 1);
    QCOMPARE(repondeur.nombre(), 0);
    // The window shows the follow-up: merged as shown, with a warning.
    cv->page = QStringLiteral("<h3>SUIVI DU CANDIDAT</h3>");
    QCOMPARE(TraitementChaines::RemplacerTout(QStringLiteral("#contenucv#"), ecrans(0, -2, 0)),
             QStringLiteral("<h3>SUIVI DU CANDIDAT</h3>"));
    QCOMPARE(repondeur.nombre(), 1);
    QVERIFY(repondeur.dernier().startsWith(QStringLiteral("Le CV associé à ce message")));
    // The merge itself shows nothing: the notice goes to the window's own.
    QStringList annonces;
    const Fusion::Contexte c =
        Fusion::ContexteEcrans(0, -2, 0, {}, [&annonces](const QString &t) { annonces << t; });
    QCOMPARE(TraitementChaines::RemplacerTout(QStringLiteral("#contenucv#"), c),
             QStringLiteral("<h3>SUIVI DU CANDIDAT</h3>"));
    QCOMPARE(repondeur.nombre(), 1);
    QCOMPARE(annonces.size(), 1);
    QVERIFY(annonces.first().startsWith(QStringLiteral("Le CV associé à ce message")));
  }

  // Which screens give a part: the company card when loaded, the others only when shown; a
  // placeholder never.
  void partiesDesEcrans_data() { Support::moteurs_data(); }
  void partiesDesEcrans() {
    utiliser(Support::moteurCourant());
    enregistrer();
    Ecrans::Obtenir(QStringLiteral("FormProspect"));  // loaded, not shown
    Ecrans::Obtenir(QStringLiteral("FormCV"));
    Ecrans::Obtenir(QStringLiteral("FormAction"));
    Fusion::Contexte c = ecrans(1, -2, 0);
    QVERIFY(c.fiche && !c.candidat && !c.action && !c.finance && !c.courrier);
    QVERIFY(c.demander && c.annoncer);
    // The card's unsaved fields, lines joined by "<br>", values escaped.
    QCOMPARE(
        TraitementChaines::RemplacerTout(QStringLiteral("#raisonsociale#, #adresse1#, #ville#"), c),
        QStringLiteral("Pelmatic, 8 quai Ouest<br>Entrée C, Nantes &lt;44&gt;"));

    Ecrans::Devant(QStringLiteral("FormAction"));
    Ecrans::Devant(QStringLiteral("FormEnvoiCourrier"));
    c = ecrans(1, -2, 0);
    QVERIFY(c.action && c.courrier);
    QCOMPARE(c.courrier->nomModele, QStringLiteral("Devis"));
    QCOMPARE(TraitementChaines::RemplacerTout(QStringLiteral("#JourJ# #Heure# #TypedAction#"), c),
             QStringLiteral("02 avril 2026 16:45 Réunion"));
    // A context without screen parts ignores them all.
    c = Fusion::ContexteDonnees(1, -2, 0);
    QVERIFY(!c.fiche && !c.action && !c.courrier && !c.demander && !c.annoncer);
    QCOMPARE(TraitementChaines::RemplacerTout(QStringLiteral("#ville# #adresse1# #JourJ#"), c),
             QStringLiteral("Paris 12 rue des Lilas 18 mars 2026"));
  }

  // From the letter window, a company without finance document: the question, the finance
  // window with the company's name, the wait on its closing, then the merge again with the
  // document saved. A second wait during the first is refused.
  void documentCree_data() { Support::moteurs_data(); }
  void documentCree() {
    utiliser(Support::moteurCourant());
    enregistrer();
    Ecrans::Devant(QStringLiteral("FormEnvoiCourrier"));
    FenetreFinance::societe = 6;
    FenetreFinance::enregistrer = true;
    FenetreFinance::attenteImbriquee = -1;
    Systeme::RepondeurEnregistreur repondeur(1);
    const QString r = TraitementChaines::RemplacerTout(
        QStringLiteral("TotalHT #TotalHT# #TotalTTC# #Reference# #raisonsociale#"),
        ecrans(6, -2, 0));
    QCOMPARE(r, QStringLiteral("TotalHT 300,00 360,00 Sans contact Sans contact"));
    QCOMPARE(repondeur.nombre(), 1);
    QVERIFY(repondeur.questions().value(0));
    QCOMPARE(repondeur.dernier(),
             QStringLiteral("Ce modèle fait référence à un élément financier. Souhaitez-vous en "
                            "créer un pour ce contact ?"));
    QCOMPARE(FenetreFinance::attenteImbriquee, 0);
    QVERIFY(!Systeme::FeuilleVisible(QStringLiteral("FormDetailFinance")));
    QCOMPARE(Sql::supprimer(QStringLiteral("Finance"), Filtre(QStringLiteral("NumSoc = ?"), {6})),
             1);
  }

  // "Annuler", or a context that may not ask: no window, the codes stay.
  void documentNonCree_data() { Support::moteurs_data(); }
  void documentNonCree() {
    utiliser(Support::moteurCourant());
    const QString modele = QStringLiteral("TotalHT #TotalHT#");
    enregistrer();
    Ecrans::Devant(QStringLiteral("FormEnvoiCourrier"));
    {
      Systeme::RepondeurEnregistreur repondeur(2);
      QCOMPARE(TraitementChaines::RemplacerTout(modele, ecrans(6, -2, 0)), modele);
      QCOMPARE(repondeur.nombre(), 1);
      QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormDetailFinance")));
    }
    {
      Systeme::RepondeurEnregistreur repondeur(1);
      QCOMPARE(TraitementChaines::RemplacerTout(
                   modele, Fusion::ContexteEcrans(6, -2, 0, {}, Systeme::AnnonceParMessage())),
               modele);
      QCOMPARE(repondeur.nombre(), 0);
    }
  }
};

QTEST_MAIN(TstFusionEcrans)
#include "tst_fusionecrans.moc"
