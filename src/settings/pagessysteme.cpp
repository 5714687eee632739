// The pages of the database, the about box, the other calendars, the recruitment groups, the
// CV layout, the system preferences and the MySQL connection.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/principale.h"
#include "settings/formparametres.h"
#include "settings/pagesparametres.h"
#include "settings/reglesparametres.h"
#include "ui/controles.h"

namespace PagesParametres {

namespace {

// The connection text as it may be shown: its password masked.
QString pagesSysteme_connexionMasquee(const QString &texte) {
  QStringList items = texte.split(QLatin1Char(';'));
  for (QString &item : items) {
    const int egal = item.indexOf(QLatin1Char('='));
    if (egal < 0) continue;
    const QString cle = item.left(egal).trimmed().toUpper();
    if ((cle == QLatin1String("PWD") || cle == QLatin1String("PASSWORD")) &&
        egal + 1 < item.size())
      item = item.left(egal + 1) + QStringLiteral("********");
  }
  return items.join(QLatin1Char(';'));
}

// A connector line of the diagram drawn at its thickness: the route in use solid green, the
// others dotted black.
void pagesSysteme_tracerLigne(QFrame *ligne, int epaisseur) {
  ligne->setFixedHeight(qMax(epaisseur, 1));
  ligne->setStyleSheet(epaisseur >= 2 ? QStringLiteral("background: #00C000; border: none;")
                                      : QStringLiteral("background: transparent; border: none; "
                                                       "border-top: 1px dotted black;"));
}

}  // namespace

// --- 8 "Connexion base de données" -------------------------------------------------------------

void PageBase(FormParametres &f, QWidget *cadre) {
  Disposition a(f, cadre);
  a.groupe(QStringLiteral("Base de données actuelle"));
  QLineEdit *actuelle = a.texte(QStringLiteral("BaseActuelle"), QString());
  actuelle->setReadOnly(true);
  QLabel *collaborative = Etiquette(QString(), cadre, "LibelleBaseCollaborative");
  a.ajouter(collaborative);
  // The diagram: the program and its three routes, the one in use pulsing.
  a.groupe(QStringLiteral("Connexion"));
  std::array<QFrame *, 3> lignes{};
  const std::array<std::pair<const char *, QString>, 3> routes{{
      {"Line10", QStringLiteral("Base collaborative")},
      {"Line8", QStringLiteral("Base MySQL")},
      {"Line5", QStringLiteral("Base locale")},
  }};
  for (size_t i = 0; i < routes.size(); ++i) {
    auto *rang = new QWidget(cadre);
    auto *h = new QHBoxLayout(rang);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Etiquette(QStringLiteral("Tamsrow"), rang));
    auto *ligne = new QFrame(rang);
    ligne->setObjectName(QString::fromLatin1(routes[i].first));
    ligne->setFixedWidth(120);
    h->addWidget(ligne, 0, Qt::AlignVCenter);
    h->addWidget(Etiquette(routes[i].second, rang));
    h->addStretch(1);
    rang->setFixedHeight(20);
    lignes[i] = ligne;
    a.ajouter(rang);
  }
  auto tracer = [&f, lignes] {
    for (size_t i = 0; i < lignes.size(); ++i)
      pagesSysteme_tracerLigne(lignes[i], f.page().Routes[i]);
  };
  QObject::connect(f.Timer1, &QTimer::timeout, cadre, tracer);
  f.AjouterRafraichissement(tracer);
  a.groupe(QStringLiteral("Historique des bases"));
  auto *liste = new QListWidget(cadre);
  liste->setObjectName(QStringLiteral("ListeBases"));
  liste->setFixedHeight(160);
  a.ajouter(liste);
  a.fin();
  f.AjouterRafraichissement([&f, collaborative, liste] {
    const ReglesParametres::Page &p = f.page();
    collaborative->setText(p.libelleBase);
    collaborative->setToolTip(p.infobulleBase);
    collaborative->setStyleSheet(p.couleurBase.isEmpty()
                                     ? QString()
                                     : QStringLiteral("color: %1;").arg(p.couleurBase));
    QStringList actuels;
    for (int i = 0; i < liste->count(); ++i) actuels << liste->item(i)->text();
    if (actuels != p.ListeBases) {
      liste->clear();
      liste->addItems(p.ListeBases);
    }
  });
}

// --- 11 "A propos" -------------------------------------------------------------------------------

void PageAPropos(FormParametres &f, QWidget *cadre) {
  Disposition a(f, cadre);
  a.groupe(QStringLiteral("Tamsrow"));
  QLabel *version = Etiquette(f.page().Version, cadre, "Version");
  version->setStyleSheet(QStringLiteral("font: bold 11pt 'Arial';"));
  a.ajouter(version);
  a.fin();
}

// --- 13 "Mise à jour autres agendas" -----------------------------------------------------------

void PageAgendas(FormParametres &f, QWidget *cadre) {
  Disposition a(f, cadre);
  a.groupe(QStringLiteral("MS Outlook"));
  a.coche(QStringLiteral("MAJOutlook"));
  a.groupe(QStringLiteral("Google Agenda"));
  a.coche(QStringLiteral("UseGoogleAccount"));
  a.texte(QStringLiteral("GoogleAccount"));
  a.texte(QStringLiteral("GooglePass"), QString(), true);
  QLabel *connexion = Etiquette(QStringLiteral("Se connecter"), cadre, "Label11");
  a.ajouter(connexion);
  connexion->hide();
  // The calendar in use, and the list of the account's calendars under it.
  auto *choisi = new QWidget(cadre);
  auto *h = new QHBoxLayout(choisi);
  h->setContentsMargins(0, 0, 0, 0);
  auto *agenda = new QLineEdit(choisi);
  agenda->setObjectName(QStringLiteral("GoogleAgenda"));
  agenda->setReadOnly(true);
  auto *bascule = new QToolButton(choisi);
  bascule->setObjectName(QStringLiteral("Image15"));
  bascule->setArrowType(Qt::DownArrow);
  bascule->setFixedSize(22, 20);
  h->addWidget(agenda, 1);
  h->addWidget(bascule);
  a.ajouterLigne(QStringLiteral("Agenda"), choisi);
  auto *liste = new QListWidget(cadre);
  liste->setObjectName(QStringLiteral("ListeAgenda"));
  liste->setFixedHeight(120);
  a.ajouter(liste);
  a.fin();
  QObject::connect(bascule, &QToolButton::clicked, &f, [&f] {
    ReglesParametres::BasculerListeAgenda(f.page());
    f.Rafraichir();
  });
  QObject::connect(liste, &QListWidget::itemClicked, &f, [&f, liste](QListWidgetItem *item) {
    ReglesParametres::ChoisirAgenda(f.page(), liste->row(item),
                                    FormParametres::verificationAgenda());
    f.Rafraichir();
  });
  f.AjouterRafraichissement([&f, choisi, agenda, liste] {
    const Principale &pr = principale();
    agenda->setText(pr.GoogleAgenda);
    choisi->setVisible(!pr.GoogleAgenda.isEmpty() || !pr.ListeAgenda.isEmpty());
    QStringList actuels;
    for (int i = 0; i < liste->count(); ++i) actuels << liste->item(i)->text();
    if (actuels != pr.ListeAgenda) {
      liste->clear();
      liste->addItems(pr.ListeAgenda);
    }
    liste->setVisible(f.page().listeAgendaVisible);
  });
}

// --- 14 "Processus de recrutement" -------------------------------------------------------------

void PageRecrutement(FormParametres &f, QWidget *cadre) {
  Disposition a(f, cadre);
  a.groupe(QStringLiteral("Catégories de rattachement des candidats aux postes à pourvoir"));
  auto *table = new QWidget(cadre);
  auto *g = new QGridLayout(table);
  g->setContentsMargins(0, 0, 0, 0);
  g->setVerticalSpacing(2);
  g->addWidget(Etiquette(QStringLiteral("Groupe"), table), 0, 0);
  g->addWidget(Etiquette(QStringLiteral("Modèle d'E-mail associé"), table), 0, 1);
  QList<QToolButton *> boutons;
  for (int i = 0; i < ReglesParametres::NbGroupes; ++i) {
    auto *groupe = new QLineEdit(table);
    f.Lier(QStringLiteral("Groupe%1").arg(i), groupe);
    auto *modele = new QLineEdit(table);
    f.Lier(QStringLiteral("ModeleEmail%1").arg(i), modele);
    auto *b = new QToolButton(table);
    b->setObjectName(QStringLiteral("BoutonListe%1").arg(i));
    b->setArrowType(Qt::DownArrow);
    b->setFixedSize(22, 20);
    boutons << b;
    g->addWidget(groupe, i + 1, 0);
    g->addWidget(modele, i + 1, 1);
    g->addWidget(b, i + 1, 2);
  }
  g->setColumnStretch(0, 2);
  g->setColumnStretch(1, 3);
  a.ajouter(table);
  a.note(QStringLiteral("Lors du passage d'un candidat vers un des groupes, l'E-mail associé est "
                        "proposé à l'envoi."));
  a.fin();
  // The template list, shown beside the row whose button was clicked.
  auto *liste = new QListWidget(cadre);
  liste->setObjectName(QStringLiteral("ListeModelesMails"));
  liste->setFixedSize(260, 150);
  liste->hide();
  for (int i = 0; i < boutons.size(); ++i)
    QObject::connect(boutons.at(i), &QToolButton::clicked, &f, [&f, i, liste] {
      ReglesParametres::BasculerListeModeles(f.page(), i);
      if (f.page().listeModelesVisible && liste->count() == 0)
        liste->addItems(ReglesParametres::ModelesEmail());
      f.Rafraichir();
    });
  QObject::connect(liste, &QListWidget::itemClicked, &f, [&f](QListWidgetItem *item) {
    ReglesParametres::ChoisirModele(f.page(), item->text());
    f.Rafraichir();
  });
  f.AjouterRafraichissement([&f, liste, boutons, cadre] {
    const ReglesParametres::Page &p = f.page();
    if (!p.listeModelesVisible || p.IndexGroupe < 0 || p.IndexGroupe >= boutons.size()) {
      liste->hide();
      return;
    }
    QToolButton *b = boutons.at(p.IndexGroupe);
    QPoint ici = b->mapTo(cadre, QPoint(b->width() - liste->width(), b->height()));
    ici.setY(qMin(ici.y(), cadre->height() - liste->height()));
    liste->move(ici);
    liste->show();
    liste->raise();
  });
}

// --- 15 "Mise en forme des paragraphes des CV" -------------------------------------------------

void PageMiseEnFormeCV(FormParametres &f, QWidget *cadre) {
  Disposition a(f, cadre);
  a.groupe(QStringLiteral("Découpage en périodes"));
  QButtonGroup *modeles = a.options(QStringLiteral("ChoixMEF"));
  for (QAbstractButton *b : modeles->buttons())
    b->setObjectName(QStringLiteral("OptionChoixMef%1").arg(modeles->id(b) + 1));
  a.groupe(QStringLiteral("Couleur de déclinaison"));
  a.texte(QStringLiteral("CouleurCV"), QStringLiteral("Couleur"));
  BoutonZel *modifier = a.bouton("Label1", QStringLiteral("Modifier..."));
  QObject::connect(modifier, &BoutonZel::Click, &f, [&f] {
    const QColor initiale = ReglesParametres::CouleurEchantillons(f.page());
    const QColor c = FormParametres::dialogues().couleur
                         ? FormParametres::dialogues().couleur(initiale)
                         : QColor();
    if (!ReglesParametres::ChoisirCouleur(f.page(), c)) {
      f.Rafraichir();
      return;
    }
    f.Rafraichir();
    Ecrans::Appeler(Systeme::FeuilleChargee(QStringLiteral("FormCV")), "AfficherImageCV");
  });
  a.fin();
  // The samples take the colour of the CV text.
  const QList<QAbstractButton *> echantillons = modeles->buttons();
  f.AjouterRafraichissement([&f, echantillons] {
    const QColor c = ReglesParametres::CouleurEchantillons(f.page());
    if (!c.isValid()) return;
    for (QAbstractButton *b : echantillons)
      b->setStyleSheet(QStringLiteral("color: %1;").arg(c.name()));
  });
}

// --- 16 "Système et maintenance" ---------------------------------------------------------------

void PageSysteme(FormParametres &f, QWidget *cadre) {
  auto *h = new QHBoxLayout(cadre);
  h->setContentsMargins(0, 0, 0, 0);
  auto *g = new QWidget(cadre);
  auto *d = new QWidget(cadre);
  h->addWidget(g, 1);
  h->addWidget(d, 1);
  Disposition a(f, g);
  a.groupe(QStringLiteral("Préférences"));
  for (const char *cle : {"GererReccurrents", "SaisiePredictive", "ControleMAJ", "CVMAJOK",
                          "TousAO", "Pagination", "NePasExecuterProcessus", "ModeRapide"})
    a.coche(QString::fromLatin1(cle));
  a.note(QStringLiteral("Les traitements \"lourds\" sont désactivés : Tâches récurrentes, "
                        "évènements collectifs."));
  a.coche(QStringLiteral("ModeSynchro"));
  a.coche(QStringLiteral("chkDebug"));
  a.fin();
  Disposition b(f, d);
  b.groupe(QStringLiteral("Infobulles"));
  QButtonGroup *bulles = b.options(QStringLiteral("Infobulles"));
  for (QAbstractButton *bt : bulles->buttons())
    bt->setObjectName(QStringLiteral("ChoixInfobulle%1").arg(bulles->id(bt)));
  b.groupe(QStringLiteral("Candidats"));
  b.liste(QStringLiteral("AffichageInitialCV"), true)
      ->setObjectName(QStringLiteral("AffichageInitialCV"));
  b.fin();
}

// --- 19: the MySQL connection -------------------------------------------------------------------

void PageMySQL(FormParametres &f, QWidget *cadre) {
  Disposition a(f, cadre);
  a.groupe(QStringLiteral("Base de données MySQL"));
  // Shown only: the connection is described and switched by its own commands.
  auto *connexion = new QLineEdit(cadre);
  connexion->setObjectName(QStringLiteral("ODBCconnexionAffichee"));
  connexion->setReadOnly(true);
  a.ajouterLigne(QStringLiteral("Connexion"), connexion);
  QLineEdit *chemin = a.texte(QStringLiteral("ODBCcheminPJ"));
  a.fin();
  f.AjouterRafraichissement([&f, connexion, chemin] {
    connexion->setText(pagesSysteme_connexionMasquee(principale().ODBCconnexion));
    const QString &couleur = f.page().couleurCheminPJ;
    chemin->setStyleSheet(couleur.isEmpty() ? QString()
                                            : QStringLiteral("color: %1;").arg(couleur));
  });
}

}  // namespace PagesParametres
