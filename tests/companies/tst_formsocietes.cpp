// The company screen driven as a user drives it, on a seeded base of both engines: the load
// (display menus, rights, alert marks, categories), clicks, Ctrl and Shift clicks, right
// clicks on a company and on groups, a large group's placeholder, files dropped onto the tree,
// the fold-away of the button bar, the magnifier and the closing. With TAMSROW_TEST_SHOTS
// set, each step saves a picture of the window there.
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "common/arbres.h"
#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "companies/alertessocietes.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "companies/reglessocietes.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "ui/controles.h"

namespace {

const QColor kGris(0xC0, 0xC0, 0xC0);
const QColor kBlanc(0xFF, 0xFF, 0xFF);

void photo(QWidget *w, const QString &nom) {
  Support::photo(w, QStringLiteral("prospect-") + nom + Support::suffixe());
}

qint64 societe(const QString &nom, const QString &categorie, const QString &telephone = {},
               const QString &email = {}) {
  return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom},
                                                   {QStringLiteral("Categorie"), categorie},
                                                   {QStringLiteral("Telephone"), telephone},
                                                   {QStringLiteral("Email"), email},
                                                   {QStringLiteral("NomContact"), QString()}});
}

qint64 contact(qint64 numSoc, const QString &nom, const QString &fonction) {
  return Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), numSoc},
                                                   {QStringLiteral("Nom"), nom},
                                                   {QStringLiteral("Prenom"), QString()},
                                                   {QStringLiteral("Fonction"), fonction}});
}

void evenement(qint64 numSoc, const QDateTime &date, const QDateTime &creation,
               const QString &detail) {
  Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("NumSoc"), numSoc},
                                              {QStringLiteral("DateEvenement"), date},
                                              {QStringLiteral("DateCreationEvt"), creation},
                                              {QStringLiteral("Detail"), detail}});
}

// `nombre` companies of one category in a few statements.
bool societesEnNombre(const QString &prefixe, const QString &categorie, int nombre) {
  Sql::Transaction t;
  for (int debut = 0; debut < nombre; debut += 500) {
    const int n = std::min(500, nombre - debut);
    QStringList lignes;
    QVariantList valeurs;
    for (int i = 0; i < n; ++i) {
      lignes << QStringLiteral("(?, ?, '')");
      valeurs << QStringLiteral("%1 %2").arg(prefixe).arg(debut + i, 5, 10, QLatin1Char('0'))
              << categorie;
    }
    if (!Support::semer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Categorie, "
                                       "NomContact) VALUES ") +
                            lignes.join(QLatin1Char(',')),
                        valeurs)
             .isActive())
      return false;
  }
  return t.valider();
}

// The seeded base of most tests: two categories, a contact, a due action and a mail.
struct Semis {
  qint64 azur = 0, bleu = 0, cyan = 0, delta = 0, echo = 0, particulier = 0;
  qint64 durand = 0, dupont = 0;
  Semis() {
    azur = societe(QStringLiteral("Azur"), QStringLiteral("Clients"), QStringLiteral("0102030405"),
                   QStringLiteral("contact@azur.fr"));
    bleu = societe(QStringLiteral("Bleu"), QStringLiteral("Clients"));
    cyan = societe(QStringLiteral("Cyan"), QStringLiteral("Clients"));
    delta = societe(QStringLiteral("Delta"), QStringLiteral("Prospects"));
    echo = societe(QStringLiteral("Echo"), QStringLiteral("Prospects"));
    particulier = societe(QStringLiteral("PARTICULIER Martin"), QStringLiteral("Particuliers"));
    durand = contact(azur, QStringLiteral("Durand"), QStringLiteral("Directeur"));
    dupont = contact(echo, QStringLiteral("Dupont"), QStringLiteral("Comptable"));
    const QDateTime maintenant = Horloge::maintenant();
    evenement(bleu, maintenant.addDays(1), maintenant.addDays(-1), QStringLiteral("Rappeler"));
    evenement(cyan, maintenant.addSecs(-600), maintenant.addSecs(-600),
              QStringLiteral("E-mail de Paul : devis"));
  }
};

// Right 1 (deletion) taken away, the others kept.
QString droitsSansSuppression() {
  QStringList d(21, QStringLiteral("1"));
  d[1] = QStringLiteral("0");
  return d.join(QLatin1Char(';'));
}

void cliquer(FormProspect *f, QTreeWidgetItem *n, Qt::MouseButton bouton = Qt::LeftButton,
             Qt::KeyboardModifiers touches = {}) {
  QVERIFY(n);
  f->liste->scrollToItem(n);
  QTest::mouseClick(f->liste->viewport(), bouton, touches, f->liste->visualItemRect(n).center());
}

QColor fond(const QTreeWidgetItem *n) {
  const QVariant v = n->data(0, Qt::BackgroundRole);
  return v.isValid() ? v.value<QBrush>().color() : kBlanc;
}

int image(const QTreeWidgetItem *n) {
  return n->data(0, Fonctionnel::RoleImageNoeud).toInt();
}

}  // namespace

class TstFormProspect : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;

  // A fresh environment and base of the current engine, seeded by the caller.
  bool ouvrir(Support::Moteur moteur) {
    m_base.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(moteur);
    Parametres::InitialiserDefauts();
    AlertesSocietes::ReinitAlertes();
    return m_base->ouverte();
  }

  FormProspect *ecran() {
    Societes::EnregistrerEcrans();
    auto *f = qobject_cast<FormProspect *>(Ecrans::Obtenir(QStringLiteral("FormProspect")));
    if (!f) return nullptr;
    f->resize(1300, 700);
    f->show();
    return f;
  }

 private slots:
  void cleanup() {
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
  }

  // The load: display menus ticked from the settings, menus by right 1, the one-shot help,
  // the marks painted at the end of the build, the category submenu.
  void chargement_data() { Support::moteurs_data(); }
  void chargement() {
    QVERIFY2(ouvrir(Support::moteurCourant()), m_base->erreur());
    const Semis s;
    Parametres::FixerValeur(QStringLiteral("JoursAlertes"), QStringLiteral("100"));
    Parametres::FixerValeur(QStringLiteral("LibelleFree3"), QStringLiteral("Effectif"));
    Parametres::FixerValeur(QStringLiteral("RaisonSociale"), QStringLiteral("Quelvar Conseil"));
    principale().Droits = droitsSansSuppression();
    principale().EcranEnCours = QStringLiteral("5");
    FormProspect *f = ecran();
    QVERIFY(f);
    QVERIFY(f->Charge());
    photo(f, QStringLiteral("chargement"));

    QVERIFY(f->MenuSY[3]->isChecked());  // "Toutes"
    QVERIFY(!f->MenuSY[1]->isChecked());
    QVERIFY(f->MenuMR[0]->isChecked());  // JoursMails at its default 0
    QVERIFY(!f->MenuSupprimer->isEnabled());
    QVERIFY(!f->MenuImprimerProspect->isEnabled());
    QVERIFY(!f->MenuSupprimerCat->isEnabled());
    QVERIFY(f->ValiderSaisie->isVisibleTo(f));  // right 2
    QCOMPARE(f->LabelFree[0]->text(), QStringLiteral("Domaine d'activité"));
    QCOMPARE(f->LabelFree[3]->text(), QStringLiteral("Effectif"));
    QCOMPARE(f->Label5_6->text(), QStringLiteral("Informations spécifiques Quelvar Conseil"));
    QVERIFY(f->Label1->text().isEmpty());
    QCOMPARE(Parametres::Valeur(QStringLiteral("DejaVu")), QString());  // more than 4 nodes
    QCOMPARE(principale().EcranEnCours, QStringLiteral("0"));
    QCOMPARE(f->Num(), 0);
    QCOMPARE(f->ListeCategories(),
             (QStringList{QStringLiteral("Clients"), QStringLiteral("Particuliers"),
                          QStringLiteral("Prospects")}));
    QCOMPARE(f->MenuCatItem.size(), 3);
    QCOMPARE(f->MenuCatItem.at(2)->text(), QStringLiteral("Prospects"));
    const QList<QAction *> sousMenu = f->MenuCategorieSoc->actions();
    QCOMPARE(sousMenu.indexOf(f->MenuNewCat), 4);  // after the items and their separator
    QVERIFY(f->NbContacts->text().contains(QStringLiteral("occurrences")));

    // Marks: a due action (Bleu), a received mail (Cyan); the group shows its last mark.
    QTreeWidgetItem *bleu = f->liste->Noeud(QStringLiteral("s%1").arg(s.bleu));
    QTreeWidgetItem *cyan = f->liste->Noeud(QStringLiteral("s%1").arg(s.cyan));
    QCOMPARE(image(bleu), AlertesSocietes::ImageAction);
    QCOMPARE(image(cyan), AlertesSocietes::ImageMail);
    QCOMPARE(image(f->liste->Noeud(QStringLiteral("s%1").arg(s.azur))),
             AlertesSocietes::ImageNoeud);
    QCOMPARE(image(bleu->parent()), AlertesSocietes::ImageGroupeMail);
    QCOMPARE(image(f->liste->Noeud(QStringLiteral("PROSPECTS"))), AlertesSocietes::ImageGroupe);
    QCOMPARE(bleu->icon(0).cacheKey(), f->liste->Image(AlertesSocietes::ImageAction).cacheKey());

    // In the "Sociétés" mode a due action marks the letter group, not the company.
    f->Tri[2]->click();
    photo(f, QStringLiteral("societes"));
    bleu = f->liste->Noeud(QStringLiteral("s%1").arg(s.bleu));
    QCOMPARE(image(bleu), AlertesSocietes::ImageNoeud);
    QCOMPARE(image(bleu->parent()), AlertesSocietes::ImageAction);
    // The list keeps the title the screen opens with.
    QCOMPARE(f->LibProspects->text(), QStringLiteral("Sociétés"));

    // A display menu stores its value, ticks itself alone and repaints at once.
    f->MenuSY[0]->trigger();
    QCOMPARE(Parametres::Valeur(QStringLiteral("JoursAlertes")), QStringLiteral("1"));
    QVERIFY(f->MenuSY[0]->isChecked() && !f->MenuSY[3]->isChecked());
    f->MenuMR[2]->trigger();
    QCOMPARE(Parametres::Valeur(QStringLiteral("JoursMails")), QStringLiteral("5"));
    QVERIFY(f->MenuMR[2]->isChecked() && !f->MenuMR[0]->isChecked());
  }

  // A large tree: the marks of the companies of a group not opened yet go on its nodes and its
  // picture; a click on the group's row opens it, its items showing their marks.
  void marquesGroupeFerme_data() { Support::moteurs_data(); }
  void marquesGroupeFerme() {
    QVERIFY2(ouvrir(Support::moteurCourant()), m_base->erreur());
    const Semis s;
    {
      Sql::Transaction t;
      for (int i = 0; i < 120; ++i) {
        societe(QStringLiteral("Client %1").arg(i, 3, 10, QLatin1Char('0')),
                QStringLiteral("Clients"));
        societe(QStringLiteral("Prospect %1").arg(i, 3, 10, QLatin1Char('0')),
                QStringLiteral("Prospects"));
      }
      QVERIFY(t.valider());
    }
    Parametres::FixerValeur(QStringLiteral("JoursAlertes"), QStringLiteral("100"));
    principale().Droits = droitsSansSuppression();
    FormProspect *f = ecran();
    QVERIFY(f);
    QVERIFY(f->Charge());
    QTreeWidgetItem *clients = nullptr;
    for (int i = 0; i < f->liste->topLevelItemCount(); ++i)
      if (f->liste->topLevelItem(i)->text(0) == QStringLiteral("Clients"))
        clients = f->liste->topLevelItem(i);
    QVERIFY(clients);
    QCOMPARE(clients->childCount(), 0);  // not made yet
    QCOMPARE(f->liste->NombreEnfants(clients), 123);
    QCOMPARE(image(clients), AlertesSocietes::ImageGroupeMail);
    const auto imageEnAttente = [&](qint64 num) {
      for (const ArbreSocietes::Noeud *n : f->liste->EnfantsEnAttente(clients))
        if (n->cle == QStringLiteral("s%1").arg(num)) return n->image;
      return -1;
    };
    QCOMPARE(imageEnAttente(s.bleu), AlertesSocietes::ImageAction);
    QCOMPARE(imageEnAttente(s.cyan), AlertesSocietes::ImageMail);
    QCOMPARE(imageEnAttente(s.azur), AlertesSocietes::ImageNoeud);

    cliquer(f, clients);
    QVERIFY(clients->isExpanded());
    QCOMPARE(clients->childCount(), 123);
    QCOMPARE(f->Num(), 0);  // a group's row names no company
    QTreeWidgetItem *bleu = f->liste->Noeud(QStringLiteral("s%1").arg(s.bleu));
    QCOMPARE(bleu->parent(), clients);
    QCOMPARE(image(bleu), AlertesSocietes::ImageAction);
    QCOMPARE(bleu->icon(0).cacheKey(), f->liste->Image(AlertesSocietes::ImageAction).cacheKey());
    QCOMPARE(image(f->liste->Noeud(QStringLiteral("s%1").arg(s.cyan))), AlertesSocietes::ImageMail);
    QCOMPARE(image(f->liste->Noeud(QStringLiteral("s%1").arg(s.azur))),
             AlertesSocietes::ImageNoeud);
    // A company of the group clicked: its card.
    cliquer(f, bleu);
    QCOMPARE(f->Num(), s.bleu);
  }

  // A nearly empty base: the first company click shows the quick-entry help once.
  void aideSaisie() {
    QVERIFY2(ouvrir(Support::Moteur::SQLite), m_base->erreur());
    const qint64 azur = societe(QStringLiteral("Azur"), QStringLiteral("Clients"));
    FormProspect *f = ecran();
    QCOMPARE(Parametres::Valeur(QStringLiteral("DejaVu")), QStringLiteral("Saisie"));
    cliquer(f, f->liste->Noeud(QStringLiteral("s%1").arg(azur)));
    QCOMPARE(Parametres::Valeur(QStringLiteral("DejaVu")), QString());
    QCOMPARE(f->Num(), azur);
  }

  // Click, Ctrl-click, Shift-click, plain clicks that clear, the card's company shown.
  void selection_data() { Support::moteurs_data(); }
  void selection() {
    QVERIFY2(ouvrir(Support::moteurCourant()), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    const auto noeud = [&](qint64 n) { return f->liste->Noeud(QStringLiteral("s%1").arg(n)); };

    cliquer(f, noeud(s.azur));
    QCOMPARE(f->Num(), s.azur);
    QCOMPARE(f->RaisonSociale(), QStringLiteral("Azur"));
    QCOMPARE(f->liste->currentItem(), noeud(s.azur));
    QVERIFY(f->Identite->text().contains(QStringLiteral("contact@azur.fr")));
    QVERIFY(f->SelectionMultiple().isEmpty());
    QVERIFY(!f->ClicEnCours());
    QCOMPARE(f->GroupeOuvert(), ArbreSocietes::GroupeFerme());

    // The first Ctrl-click starts with the company on the card.
    cliquer(f, noeud(s.delta), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(f->SelectionMultiple(), QStringLiteral("%1 %2 ").arg(s.azur).arg(s.delta));
    QCOMPARE(fond(noeud(s.azur)), kGris);
    QCOMPARE(fond(noeud(s.delta)), kGris);
    QCOMPARE(f->Num(), s.delta);  // the click shows the company too
    photo(f, QStringLiteral("ctrl-clic"));

    // A plain right click keeps the selection: the menu acts on it.
    cliquer(f, noeud(s.echo), Qt::RightButton);
    QVERIFY(f->MenuProspect->isVisible());
    QVERIFY(!f->MenuModifier->isEnabled());
    QVERIFY(!f->MenuSocCreerAO->isEnabled());
    QVERIFY(!f->MenuImprimerProspect->isEnabled());
    QVERIFY(f->MenuProspectMail->isEnabled());  // Echo has no e-mail
    QVERIFY(f->MenuProspectTel->isEnabled());
    QVERIFY(!f->ClicDroit());
    QCOMPARE(f->SelectionMultiple(), QStringLiteral("%1 %2 ").arg(s.azur).arg(s.delta));
    f->MenuProspect->hide();

    // A plain left click clears it and whitens the tree.
    cliquer(f, noeud(s.bleu));
    QVERIFY(f->SelectionMultiple().isEmpty());
    QCOMPARE(fond(noeud(s.azur)), kBlanc);
    QCOMPARE(fond(noeud(s.delta)), kBlanc);
    QVERIFY(!f->MenuProspect->isVisible());

    // Shift: from the company on the card to the pressed one, in tree order.
    cliquer(f, noeud(s.azur));
    cliquer(f, noeud(s.cyan), Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(f->SelectionMultiple(),
             QStringLiteral("%1 %2 %3 ").arg(s.azur).arg(s.bleu).arg(s.cyan));
    QCOMPARE(fond(noeud(s.bleu)), kGris);
    // Shift on the company shown adds it alone.
    cliquer(f, noeud(s.echo));
    cliquer(f, noeud(s.echo), Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(f->SelectionMultiple(), QStringLiteral("%1 ").arg(s.echo));
    photo(f, QStringLiteral("shift-clic"));

    // Ctrl and Shift together pick nothing.
    cliquer(f, noeud(s.azur));
    cliquer(f, noeud(s.bleu), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(f->SelectionMultiple().isEmpty());

    // A contact node (mode "Contacts") adds its company's number and shows that company.
    f->ChoisirTri(3);
    QTreeWidgetItem *durand = f->liste->Noeud(QStringLiteral("s%1 %2").arg(s.azur).arg(s.durand));
    QVERIFY(durand);
    cliquer(f, f->liste->Noeud(QStringLiteral("s%1 %2").arg(s.echo).arg(s.dupont)));
    QCOMPARE(f->Num(), s.echo);
    cliquer(f, durand, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(f->SelectionMultiple(), QStringLiteral("%1 %2 ").arg(s.echo).arg(s.azur));
    QCOMPARE(f->Num(), s.azur);
  }

  // Right clicks on groups, the rules of the company menu, a group opened and closed.
  void clicsDroits_data() { Support::moteurs_data(); }
  void clicsDroits() {
    QVERIFY2(ouvrir(Support::moteurCourant()), m_base->erreur());
    const Semis s;
    Parametres::FixerValeur(QStringLiteral("MailFax"), QStringLiteral("fax@passerelle.fr"));
    FormProspect *f = ecran();
    QList<QMenu *> montres;
    f->DefinirMontreur([&](QMenu *m, const QPoint &) { montres << m; });

    // A category root with the right button: the category menu, the group left as it was.
    QTreeWidgetItem *clients = f->liste->Noeud(QStringLiteral("CLIENTS"));
    QVERIFY(clients->isExpanded());
    cliquer(f, clients, Qt::RightButton);
    QCOMPARE(montres, QList<QMenu *>{f->MenuCategorie});
    QCOMPARE(f->NodeSel(), QStringLiteral("Clients"));
    QVERIFY(clients->isExpanded());
    QVERIFY(!f->ClicDroit());
    // With the left button the group closes, then opens again.
    cliquer(f, clients);
    QVERIFY(!clients->isExpanded());
    cliquer(f, clients);
    QVERIFY(clients->isExpanded());

    // The company menu after the company is shown: rules of the company on the card.
    cliquer(f, f->liste->Noeud(QStringLiteral("s%1").arg(s.azur)), Qt::RightButton);
    QCOMPARE(montres.last(), f->MenuProspect);
    QCOMPARE(f->Num(), s.azur);
    QVERIFY(f->MenuModifier->isEnabled());
    QVERIFY(f->MenuProspectTel->isEnabled());
    QVERIFY(f->MenuSupprimer->isEnabled());
    QVERIFY(!f->MenuContactFAX->isEnabled());  // no fax number
    QVERIFY(!f->MenuOuvrirZel->isEnabled());
    cliquer(f, f->liste->Noeud(QStringLiteral("s%1").arg(s.bleu)), Qt::RightButton);
    QVERIFY(!f->MenuProspectTel->isEnabled());
    QVERIFY(!f->MenuProspectMail->isEnabled());
    // A private person's company offers its CV.
    cliquer(f, f->liste->Noeud(QStringLiteral("s%1").arg(s.particulier)), Qt::RightButton);
    QVERIFY(f->MenuOuvrirZel->isEnabled());
    QVERIFY(f->MenuSupprimer->isEnabled());
    const qsizetype nbMenus = montres.size();

    // In the "Sociétés" mode a letter group only opens or closes, and leaves no right button
    // pending for the next click.
    f->ChoisirTri(2);
    QTreeWidgetItem *a = f->liste->Noeud(QStringLiteral("A"));
    QVERIFY(a);
    const bool ouvert = a->isExpanded();
    cliquer(f, a, Qt::RightButton);
    QCOMPARE(montres.size(), nbMenus);
    QCOMPARE(a->isExpanded(), !ouvert);
    QVERIFY(!f->ClicDroit());
    cliquer(f, f->liste->Noeud(QStringLiteral("s%1").arg(s.bleu)));
    QCOMPARE(montres.size(), nbMenus);

    // The filter button and the list settings image open their menus.
    QTest::mouseClick(f->BoutonZel3, Qt::LeftButton, {}, f->BoutonZel3->zoneLegende().center());
    QCOMPARE(montres.last(), f->MenuFiltres);
    QCOMPARE(f->MenuFiltres->defaultAction(), f->MenuFiltrePerso);
    QTest::mouseClick(f->Image26, Qt::LeftButton);
    QCOMPARE(montres.last(), f->MenuParamProspect);

    // The real pop-up, as the user sees it.
    f->DefinirMontreur({});
    f->ChoisirTri(1);
    cliquer(f, f->liste->Noeud(QStringLiteral("s%1").arg(s.cyan)), Qt::RightButton);
    QVERIFY(f->MenuProspect->isVisible());
    photo(f->MenuProspect, QStringLiteral("menu-societe"));
    f->MenuProspect->hide();
    cliquer(f, f->liste->Noeud(QStringLiteral("PROSPECTS")), Qt::RightButton);
    QVERIFY(f->MenuCategorie->isVisible());
    photo(f->MenuCategorie, QStringLiteral("menu-categorie"));
    f->MenuCategorie->hide();
  }

  // A large group waits behind its placeholder; over 7,000 rows the load asks first.
  void grandGroupe_data() { Support::moteurs_data(); }
  void grandGroupe() {
    QVERIFY2(ouvrir(Support::moteurCourant()), m_base->erreur());
    QVERIFY(societesEnNombre(QStringLiteral("Prospect"), QStringLiteral("Prospects"), 7001));
    QVERIFY(societesEnNombre(QStringLiteral("Client"), QStringLiteral("Clients"), 301));
    const qint64 azur = societe(QStringLiteral("Azur"), QStringLiteral("Partenaires"));
    FormProspect *f = ecran();
    QTreeWidgetItem *prospects = f->liste->Noeud(QStringLiteral("PROSPECTS"));
    QVERIFY(prospects);
    QCOMPARE(prospects->childCount(), 1);
    prospects->setExpanded(true);
    QTreeWidgetItem *attente = prospects->child(0);
    QCOMPARE(attente->text(0), QStringLiteral(" 7001 Contacts"));
    photo(f, QStringLiteral("grand-groupe"));

    Systeme::RepondeurEnregistreur messages(1);
    messages.repondre({2});
    cliquer(f, attente);
    QCOMPARE(messages.textes(), QStringList{ReglesProspect::QuestionGroupe()});
    QVERIFY(messages.questions().first());
    QCOMPARE(f->liste->Noeud(QStringLiteral("PROSPECTS"))->childCount(), 1);  // unchanged
    QVERIFY(!f->ClicEnCours());

    cliquer(f, f->liste->Noeud(QStringLiteral("PROSPECTS"))->child(0));
    QCOMPARE(messages.nombre(), 2);
    prospects = f->liste->Noeud(QStringLiteral("PROSPECTS"));
    QCOMPARE(prospects->childCount(), 7001);
    QVERIFY(prospects->isExpanded());
    QCOMPARE(f->GroupeOuvert(), QStringLiteral("Prospects"));

    // A group of 301 rows loads without a question.
    QTreeWidgetItem *clients = f->liste->Noeud(QStringLiteral("CLIENTS"));
    QCOMPARE(clients->childCount(), 1);
    clients->setExpanded(true);
    cliquer(f, clients->child(0));
    QCOMPARE(messages.nombre(), 2);
    QCOMPARE(f->liste->Noeud(QStringLiteral("CLIENTS"))->childCount(), 301);
    photo(f, QStringLiteral("grand-groupe-ouvert"));

    // With 200 entries or more listed, the sets are painted as they stand: a due action
    // removed by SupprAlerte leaves its company's node at the next paint.
    QVERIFY(azur > 0);
    QVERIFY(Ecrans::AppelerEcran(QStringLiteral("FormProspect"), "SupprAlerte", {azur}));
    AlertesSocietes::ensembles().alerte.insert(azur);
    f->AfficherSymboles();
    QTreeWidgetItem *noeud = f->liste->Noeud(QStringLiteral("s%1").arg(azur));
    QCOMPARE(image(noeud), AlertesSocietes::ImageAction);
    QCOMPARE(image(noeud->parent()), AlertesSocietes::ImageGroupeAction);
    QVERIFY(Ecrans::AppelerEcran(QStringLiteral("FormProspect"), "SupprAlerte", {azur}));
    f->AfficherSymboles();
    QCOMPARE(image(noeud), AlertesSocietes::ImageNoeud);
    QCOMPARE(image(noeud->parent()), AlertesSocietes::ImageGroupe);
  }

  // Childless roots: the private contacts' group loads them (the previous company's windows
  // stay open); any other names a company (an apostrophe in the name is bound, not quoted).
  void racinesSansEnfant_data() { Support::moteurs_data(); }
  void racinesSansEnfant() {
    QVERIFY2(ouvrir(Support::moteurCourant()), m_base->erreur());
    const Semis s;
    const qint64 oreal = societe(QStringLiteral("L'Horizon"), QStringLiteral("Clients"));
    FormProspect *f = ecran();
    for (const char *nom : {"FormContact", "FormEnvoiSMS", "FormDetailFinance"})
      Ecrans::Enregistrer(QString::fromLatin1(nom), [] { return new QWidget; });
    const auto fenetres = [] {
      int n = 0;
      for (const char *nom : {"FormContact", "FormEnvoiSMS", "FormDetailFinance"})
        n += Ecrans::EstCharge(QString::fromLatin1(nom));
      return n;
    };
    const auto ouvrirFenetres = [] {
      for (const char *nom : {"FormContact", "FormEnvoiSMS", "FormDetailFinance"})
        Ecrans::Obtenir(QString::fromLatin1(nom))->show();
    };
    const auto racine = [&](const QString &texte) {
      auto *n = new QTreeWidgetItem(QStringList{texte});
      n->setData(0, Fonctionnel::RoleCleNoeud, texte);
      f->liste->addTopLevelItem(n);
      return n;
    };

    cliquer(f, f->liste->Noeud(QStringLiteral("s%1").arg(s.bleu)));
    ouvrirFenetres();
    cliquer(f, racine(ReglesProspect::ContactsPrives()));
    QCOMPARE(f->GroupeOuvert(), ReglesProspect::ContactsPrives());
    QVERIFY(!f->liste->Noeud(ReglesProspect::ContactsPrives()));  // the tree was rebuilt
    QCOMPARE(fenetres(), 3);
    QVERIFY(!f->ClicEnCours());

    cliquer(f, racine(QStringLiteral("L'Horizon")));
    QCOMPARE(f->Num(), oreal);
    QCOMPARE(f->RaisonSociale(), QStringLiteral("L'Horizon"));
    QCOMPARE(fenetres(), 0);  // the common end closes them

    // No company of that name: the company on the card is shown again.
    cliquer(f, racine(QStringLiteral("Inconnue")));
    QCOMPARE(f->Num(), oreal);
  }

  // Files dropped onto the tree: the first local file imported, the tree rebuilt; a drop
  // without a file, or a file that cannot be read, tells so and keeps the tree.
  void depotVCard_data() { Support::moteurs_data(); }
  void depotVCard() {
    QVERIFY2(ouvrir(Support::moteurCourant()), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    const QString carte =
        m_env->nouveauDossier(QStringLiteral("cartes")) + QStringLiteral("/Jean Martin.vcf");
    {
      QFile fichier(carte);
      QVERIFY(fichier.open(QIODevice::WriteOnly));
      fichier.write(
          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jean Martin\r\nORG:Carte SARL\r\nEND:VCARD\r\n");
    }
    QStringList importes;
    bool reussite = true;
    Fonctionnel::ImporterVCard.Lier(
        [&](const QString &chemin, QObject *, const std::function<void(bool)> &fin) {
          importes << chemin;
          if (reussite)
            societe(QStringLiteral("Carte SARL"), QStringLiteral("DRAG AND DROP VCARD"));
          fin(reussite);
        });
    const auto deposer = [&](QMimeData *donnees) {
      const QPoint p = f->liste->viewport()->rect().center();
      QDragEnterEvent entree(p, Qt::CopyAction, donnees, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(f->liste->viewport(), &entree);
      QVERIFY(entree.isAccepted());
      QDropEvent depot(QPointF(p), Qt::CopyAction, donnees, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(f->liste->viewport(), &depot);
    };
    Systeme::RepondeurEnregistreur messages;

    QMimeData fichiers;
    fichiers.setUrls({QUrl(QStringLiteral("https://exemple.fr/carte.vcf")),
                      QUrl::fromLocalFile(carte),
                      QUrl::fromLocalFile(carte + QStringLiteral("2"))});
    deposer(&fichiers);
    QCOMPARE(importes, QStringList{carte});
    QVERIFY(messages.textes().isEmpty());
    QVERIFY(f->liste->Noeud(QStringLiteral("DRAG AND DROP VCARD")));
    // Its stored category keeps its name; the tree says it in French.
    QCOMPARE(f->liste->Noeud(QStringLiteral("DRAG AND DROP VCARD"))->text(0),
             QStringLiteral("Cartes de visite déposées"));
    photo(f, QStringLiteral("depot-vcard"));

    QMimeData texte;
    texte.setText(QStringLiteral("Jean Martin"));
    deposer(&texte);
    QCOMPARE(messages.textes(), QStringList{ReglesProspect::MessageVCard()});
    QCOMPARE(importes.size(), 1);

    reussite = false;
    const int noeuds = f->liste->topLevelItemCount();
    deposer(&fichiers);
    QCOMPARE(messages.nombre(), 2);
    QCOMPARE(messages.dernier(), ReglesProspect::MessageVCard());
    QCOMPARE(f->liste->topLevelItemCount(), noeuds);
    Fonctionnel::ImporterVCard.Delier();
    Q_UNUSED(s);
  }

  // The card: a company outside the user's service, a company gone since the build, a number
  // of 0 or less, the save of pending edits; the magnifier; the closing's tree state file.
  void fiche_data() { Support::moteurs_data(); }
  void fiche() {
    QVERIFY2(ouvrir(Support::moteurCourant()), m_base->erreur());
    const Semis s;
    Sql::modifier(QStringLiteral("Societes"),
                  {{QStringLiteral("Proprietaire"), QStringLiteral("ACHATS")}},
                  Filtre(QStringLiteral("Num = ?"), {s.delta}));
    FormProspect *f = ecran();

    f->AfficherItem(s.azur);
    f->ToutEvenement->setChecked(true);
    f->AfficherItem(-1);
    QVERIFY(!f->ToutEvenement->isChecked());
    QCOMPARE(f->Num(), s.azur);

    // Right 15 with a service: a company of another service is refused.
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    principale().Utilisateur = QStringLiteral("Paul");
    // The refusal's message lets events run: a click meanwhile is not handled inside this one.
    QStringList refus;
    Systeme::DefinirRepondeur([&](const QString &texte, bool) {
      refus << texte;
      cliquer(f, f->liste->Noeud(QStringLiteral("s%1").arg(s.cyan)));
      return 1;
    });
    cliquer(f, f->liste->Noeud(QStringLiteral("s%1").arg(s.delta)));
    Systeme::DefinirRepondeur({});
    QCOMPARE(refus, QStringList{ReglesProspect::MessageService()});
    QCOMPARE(f->Num(), s.azur);
    QVERIFY(!f->ClicEnCours());
    cliquer(f, f->liste->Noeud(QStringLiteral("s%1").arg(s.cyan)));
    QCOMPARE(f->Num(), s.cyan);
    f->AfficherItem(s.azur);
    Parametres::FixerValeur(QStringLiteral("MonService"), QString());

    // A company deleted since the build: the tree is rebuilt without it.
    Sql::supprimer(QStringLiteral("Societes"), Filtre(QStringLiteral("Num = ?"), {s.echo}));
    QVERIFY(f->liste->Noeud(QStringLiteral("s%1").arg(s.echo)));
    cliquer(f, f->liste->Noeud(QStringLiteral("s%1").arg(s.echo)));
    QVERIFY(!f->liste->Noeud(QStringLiteral("s%1").arg(s.echo)));
    QCOMPARE(f->Num(), s.azur);

    // Pending edits are saved before a left press moves to another company.
    f->AfficherItem(s.bleu);
    // (an identity field marks nothing: the pending edit is seen all the same)
    f->Carte->Champ(QStringLiteral("Ville"))->setText(QStringLiteral("Lyon"));
    cliquer(f, f->liste->Noeud(QStringLiteral("s%1").arg(s.cyan)));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Ville FROM Societes WHERE Num = ?"), {s.bleu})
                 .toString(),
             QStringLiteral("Lyon"));
    QVERIFY(!f->FicheModifiee());

    // The magnifier rebuilds with the search text.
    f->Recherche->setText(QStringLiteral("Azur"));
    QTest::mouseClick(f->Loupe, Qt::LeftButton);
    QVERIFY(f->liste->Noeud(QStringLiteral("s%1").arg(s.azur)));
    QVERIFY(!f->liste->Noeud(QStringLiteral("s%1").arg(s.bleu)));
    QVERIFY(f->ToutAfficher->isVisible());
    photo(f, QStringLiteral("recherche"));
    // "Tout afficher" drops the search.
    QTest::mouseClick(f->ToutAfficher, Qt::LeftButton);
    QVERIFY(f->Recherche->text().isEmpty());
    QVERIFY(f->liste->Noeud(QStringLiteral("s%1").arg(s.bleu)));
    f->Recherche->setText(QStringLiteral("Azur"));
    QTest::keyClick(f->Recherche, Qt::Key_Return);
    QVERIFY(!f->liste->Noeud(QStringLiteral("s%1").arg(s.bleu)));

    // Closing saves the pending edits, then writes the tree state with the search text.
    f->AfficherItem(s.azur);
    f->Carte->Champ(QStringLiteral("Ville"))->setText(QStringLiteral("Nantes"));
    f->close();
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Ville FROM Societes WHERE Num = ?"), {s.azur})
                 .toString(),
             QStringLiteral("Nantes"));
    QFile etat(Plateforme::DossierTemp() + QStringLiteral("/ListeSoc.txt"));
    QVERIFY(etat.open(QIODevice::ReadOnly));
    const QString contenu = QString::fromUtf8(etat.readAll());
    QVERIFY(contenu.startsWith(QStringLiteral("Recherche:Azur\r\n")));
    QVERIFY(contenu.contains(QStringLiteral(",s%1,Azur,").arg(s.azur)));
  }

  // The button bar folds away on a mouse move over the tree, through its three frames; with
  // the bar out of sight a move changes nothing.
  void boutons() {
    QVERIFY2(ouvrir(Support::Moteur::SQLite), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    const int parque = f->FrameBoutons->y();
    QVERIFY(parque < 0);
    QTest::mouseMove(f->liste->viewport(), f->liste->viewport()->rect().center());
    QCOMPARE(f->FrameBoutons->y(), parque);

    f->FrameBoutons->move(f->FrameBoutons->x(), 40);
    const QPixmap repos = f->Boutons->pixmap();
    QTest::mouseMove(f->liste->viewport(), f->liste->viewport()->rect().center() + QPoint(3, 3));
    QVERIFY(f->FrameBoutons->y() > 0);  // the frames play first
    QVERIFY(f->Boutons->pixmap().cacheKey() != repos.cacheKey());
    QTRY_COMPARE(f->FrameBoutons->y(), parque);
    QVERIFY(!f->OuvertureBoutons());
    QCOMPARE(f->CarteBoutons(), -1);

    // Activation parks it too and sets the filter window on the company list.
    Ecrans::Enregistrer(QStringLiteral("FormFiltre"), [] { return new QWidget; });
    QWidget *filtre = Ecrans::Obtenir(QStringLiteral("FormFiltre"));
    filtre->show();
    f->FrameBoutons->move(f->FrameBoutons->x(), 40);
    f->Form_Activate();
    QCOMPARE(f->FrameBoutons->y(), parque);
    QCOMPARE(filtre->property("QuelleListe").toString(), QStringLiteral("0"));
    Q_UNUSED(s);
  }
};

QTEST_MAIN(TstFormProspect)
#include "tst_formsocietes.moc"
