// The words a user reads on every screen of the registry, shown in the real main window with
// the start-up's bindings: captions, buttons, titles, tips, menu entries, list headers and
// choices. None may carry an internal name, a column name, English where French is meant, or
// a known typo, and a heading stands once on its screen. One row per wrong word; each names
// the screens and the texts where it stands.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QTreeWidget>
#include <QtTest>

#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "shell/fenetreprincipale.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "support/shell/liaisonsprogramme.h"
#include "ui/controles.h"

namespace {

// A caption written as rich text is read as the user sees it.
QString lisible(const QString &texte) {
  if (!Qt::mightBeRichText(texte)) return texte;
  QTextDocument d;
  d.setHtml(texte);
  return d.toPlainText();
}

// Every text of `w` and its children that the user reads.
QStringList textesLus(QWidget *w) {
  QStringList l;
  auto ajouter = [&l](const QString &t) {
    const QString s = lisible(t).trimmed();
    if (!s.isEmpty()) l << s;
  };
  ajouter(w->window()->windowTitle());
  QList<QWidget *> tous = w->findChildren<QWidget *>();
  tous.prepend(w);
  for (QWidget *c : tous) {
    ajouter(c->toolTip());
    if (auto *x = qobject_cast<QLabel *>(c)) ajouter(x->text());
    if (auto *x = qobject_cast<QAbstractButton *>(c)) ajouter(x->text());
    if (auto *x = qobject_cast<BoutonZel *>(c)) ajouter(x->Libelle());
    if (auto *x = qobject_cast<QGroupBox *>(c)) ajouter(x->title());
    if (auto *x = qobject_cast<QLineEdit *>(c)) ajouter(x->placeholderText());
    if (auto *x = qobject_cast<QTabBar *>(c))
      for (int i = 0; i < x->count(); ++i) ajouter(x->tabText(i));
    if (auto *x = qobject_cast<QComboBox *>(c))
      for (int i = 0; i < x->count(); ++i) ajouter(x->itemText(i));
    if (auto *x = qobject_cast<QHeaderView *>(c); x && x->model() && !x->isHidden())
      for (int i = 0; i < x->count(); ++i)
        ajouter(x->model()->headerData(i, x->orientation()).toString());
    for (QAction *a : c->actions()) {
      if (!a->isVisible()) continue;
      ajouter(a->text());
      ajouter(a->toolTip() == a->text() ? QString() : a->toolTip());
    }
  }
  for (QMenu *m : w->findChildren<QMenu *>()) {
    ajouter(m->title());
    for (QAction *a : m->actions())
      if (a->isVisible()) ajouter(a->text());
  }
  return l;
}

// The headings shown on `w`: its bold captions and the titles of its frames.
QStringList titresLus(QWidget *w) {
  QStringList l;
  for (QLabel *x : w->findChildren<QLabel *>()) {
    if (!x->isVisibleTo(w)) continue;
    x->ensurePolished();
    const QString t = lisible(x->text()).trimmed();
    if (x->font().bold() && t.size() > 3) l << t;
  }
  for (QGroupBox *g : w->findChildren<QGroupBox *>())
    if (g->isVisibleTo(w) && !g->title().trimmed().isEmpty()) l << g->title().trimmed();
  return l;
}

}  // namespace

class TstMotsEcrans : public QObject {
  Q_OBJECT

  // Screen name -> the texts read on it, and its headings, gathered once.
  QMap<QString, QStringList> m_textes, m_titres;

 private slots:
  void initTestCase() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    Support::LiaisonsProgramme demarrage;
    Systeme::RepondeurEnregistreur messages(1);
    FenetrePrincipale fenetre;
    fenetre.resize(1366, 735);
    fenetre.show();
    principale().Visible = true;
    m_textes.insert(QStringLiteral("FenetrePrincipale"), textesLus(&fenetre));
    for (const QString &nom : Ecrans::Enregistres()) {
      QWidget *w = Ecrans::Devant(nom);
      QCoreApplication::processEvents();
      if (w && Ecrans::EstCharge(nom)) {
        m_textes.insert(nom, textesLus(w));
        m_titres.insert(nom, titresLus(w));
      }
      // The company screen titles its list again with each order chosen.
      if (w && nom == QLatin1String("FormProspect"))
        for (QRadioButton *tri : w->findChildren<QRadioButton *>()) {
          if (!tri->objectName().startsWith(QLatin1String("Tri"))) continue;
          tri->click();
          QCoreApplication::processEvents();
          m_textes[nom] << textesLus(w);
        }
      Ecrans::DechargerTout();
      QCoreApplication::processEvents();
    }
    // The tour saw the screens a user meets first.
    for (const char *nom : {"FormProspect", "FormCV", "FormModifCV", "FormParametres",
                            "FormMessagerie", "FormDetailFinance", "FormEnvoiCourrier"})
      QVERIFY2(m_textes.contains(QLatin1String(nom)), nom);
  }

  void motsFautifs_data() {
    QTest::addColumn<QString>("motif");
    // Column names the user should never read, as words.
    QTest::newRow("Prenom") << "\\bPrenom\\b";
    QTest::newRow("Categorie") << "\\bCategorie\\b";
    QTest::newRow("Societes") << "\\bSocietes\\b";
    // Internal names of the program.
    QTest::newRow("Zel5") << "Zel5";
    QTest::newRow("Quelvar") << "CRM Quelvar|depuis Quelvar|Quelvar (n'arrive|doit|est)";
    // A product the program does not drive: its local mail folder stands in for it.
    QTest::newRow("MS Outlook") << "MS Outlook";
    // Typos and abbreviations.
    QTest::newRow("ds Word") << "\\bds\\b";
    QTest::newRow("post it") << "(?i)\\bpost it\\b";
    QTest::newRow("indsponible") << "indsponible";
    QTest::newRow("n'avez les") << "n'avez les";
  }
  void motsFautifs() {
    QFETCH(QString, motif);
    const QRegularExpression re(motif);
    QVERIFY(re.isValid());
    QStringList fautes;
    for (auto it = m_textes.cbegin(); it != m_textes.cend(); ++it)
      for (const QString &t : it.value())
        if (re.match(t).hasMatch()) fautes << it.key() + QStringLiteral(" : « ") + t + u'»';
    fautes.removeDuplicates();
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(u'\n')));
  }

  // A heading stands once on its screen: the fields it heads stand together under it.
  void titresUneFois_data() {
    QTest::addColumn<QString>("ecran");
    QTest::addColumn<QString>("titre");
    QTest::newRow("conditions de l'offre") << "FormAO"
                                           << "Informations contractuelles";
    QTest::newRow("description de l'offre") << "FormAO"
                                            << "Description du poste";
  }
  void titresUneFois() {
    QFETCH(QString, ecran);
    QFETCH(QString, titre);
    QVERIFY2(m_titres.contains(ecran), qPrintable(ecran));
    QCOMPARE(m_titres.value(ecran).count(titre), 1);
  }
};

QTEST_MAIN(TstMotsEcrans)
#include "tst_motsecrans.moc"
