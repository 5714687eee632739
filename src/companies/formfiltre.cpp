/*
 * Builds the filter window and turns its fields into the filter shared through
 * principale().FiltreCourant. Applying gathers the texts with Criteres, has
 * ReglesFiltre::Construire check them and build the condition, writes the reworked values back,
 * then refreshes the company screen or the mailing campaign depending on m_quelleListe. Resetting
 * empties fields and filter and takes a similar fork. The pick lists are popups made by listeChoix
 * while the fields are laid out; BasculerListe opens them and reloads those whose items depend on
 * current data.
 */
#include "companies/formfiltre.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/formsocietes.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "data/visibilite.h"
#include "ui/controles.h"

namespace {

// A width of 0 leaves the size to the layout.
QLineEdit *champFormFiltre(QWidget *parent, const char *nom, int largeur = 0) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(nom));
  if (largeur > 0) e->setFixedWidth(largeur);
  return e;
}

QLabel *libelle(const QString &texte, QWidget *parent) {
  return new QLabel(texte, parent);
}

}  // namespace

FormFiltre::FormFiltre(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormFiltre"));
  setWindowTitle(QStringLiteral("Filtrer les contacts et sociétés"));
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(8.25);
  setFont(police);

  auto *colonnes = new QVBoxLayout(this);
  colonnes->setContentsMargins(10, 10, 10, 10);
  colonnes->setSpacing(6);

  // Top frame: owner, category, advanced criterion.
  auto *haut = new QGroupBox(this);
  auto *gh = new QGridLayout(haut);
  const auto avecImage = [this](QLineEdit *e, QToolButton **image, const char *liste,
                                const char *nomImage) {
    auto *l = new QHBoxLayout;
    l->setSpacing(0);
    l->addWidget(e, 1);
    // The button does not exist before this call, which creates it and stores it through `image`;
    // that is why the member's address is passed and why the button joins the row afterwards.
    listeChoix(e, image, liste, nomImage);
    l->addWidget(*image);
    return l;
  };
  Utilisateur = champFormFiltre(haut, "Utilisateur");
  Categorie = champFormFiltre(haut, "Categorie");
  gh->addWidget(libelle(QStringLiteral("Contacts gérés par"), haut), 0, 0);
  gh->addLayout(avecImage(Utilisateur, &Image1, "ListeUtilisateurs", "Image1"), 0, 1);
  gh->addWidget(libelle(QStringLiteral("Catégorie"), haut), 0, 2);
  gh->addLayout(avecImage(Categorie, &Image2, "ListeCategories", "Image2"), 0, 3);
  ChampAv = champFormFiltre(haut, "ChampAv");
  CondAv = champFormFiltre(haut, "CondAv", 80);
  ValeurAv = champFormFiltre(haut, "ValeurAv");
  auto *avance = new QHBoxLayout;
  avance->addLayout(avecImage(ChampAv, &Image5, "ListeChamps", "Image5"), 2);
  avance->addLayout(avecImage(CondAv, &Image4, "ListeCond", "Image4"));
  avance->addWidget(ValeurAv, 2);
  gh->addWidget(libelle(QStringLiteral("Avancé"), haut), 1, 0);
  gh->addLayout(avance, 1, 1, 1, 3);
  colonnes->addWidget(haut);

  auto *milieu = new QHBoxLayout;
  // Contacts' profile.
  auto *profil = new QGroupBox(QStringLiteral("Profil des contacts"), this);
  auto *gp = new QGridLayout(profil);
  Fonction = champFormFiltre(profil, "Fonction");
  Telephone = champFormFiltre(profil, "Telephone");
  gp->addWidget(libelle(QStringLiteral("Fonction contient :"), profil), 0, 0);
  gp->addWidget(Fonction, 0, 1);
  gp->addWidget(libelle(QStringLiteral("Téléphone :"), profil), 1, 0);
  gp->addWidget(Telephone, 1, 1);
  milieu->addWidget(profil, 1);
  // Commercial follow-up.
  auto *suivi = new QGroupBox(QStringLiteral("Suivi commercial"), this);
  auto *gs = new QGridLayout(suivi);
  DateDeb = champFormFiltre(suivi, "DateDeb", 90);
  DateFin = champFormFiltre(suivi, "DateFin", 90);
  Action = champFormFiltre(suivi, "Action");
  gs->addWidget(libelle(QStringLiteral("Date :        Entre le"), suivi), 0, 0);
  gs->addWidget(DateDeb, 0, 1);
  gs->addWidget(libelle(QStringLiteral("et le"), suivi), 0, 2);
  gs->addWidget(DateFin, 0, 3);
  gs->addWidget(libelle(QStringLiteral("Evènement contient"), suivi), 1, 0);
  gs->addWidget(Action, 1, 1, 1, 3);
  milieu->addWidget(suivi, 1);
  colonnes->addLayout(milieu);

  auto *bas = new QHBoxLayout;
  // Location.
  auto *lieu = new QGroupBox(QStringLiteral("Localisation"), this);
  auto *gl = new QGridLayout(lieu);
  Ville = champFormFiltre(lieu, "Ville");
  Departement = champFormFiltre(lieu, "Departement", 80);
  Pays = champFormFiltre(lieu, "Pays");
  Regions = new QListWidget(lieu);
  Regions->setObjectName(QStringLiteral("Regions"));
  // Each click switches one region on or off without a modifier key, so several can be combined.
  Regions->setSelectionMode(QAbstractItemView::MultiSelection);
  // Criteres later hands back these same texts, so the displayed wording is also the value the
  // filter rules receive.
  Regions->addItems(ReglesFiltre::Regions());
  Regions->setFixedHeight(150);
  gl->addWidget(libelle(QStringLiteral("Ville"), lieu), 0, 0);
  gl->addWidget(Ville, 0, 1);
  gl->addWidget(libelle(QStringLiteral("Région"), lieu), 1, 0, Qt::AlignTop);
  gl->addWidget(Regions, 1, 1);
  gl->addWidget(libelle(QStringLiteral("Département, code postal ou partie du CP"), lieu), 2, 0, 1,
                2);
  gl->addWidget(Departement, 3, 1, Qt::AlignLeft);
  gl->addWidget(libelle(QStringLiteral("Pays"), lieu), 4, 0);
  gl->addLayout(avecImage(Pays, &Image3, "ListePays", "Image3"), 4, 1);
  gl->setRowStretch(5, 1);
  bas->addWidget(lieu, 1);
  // Companies' activity.
  auto *activite = new QGroupBox(QStringLiteral("Activité sociétés"), this);
  auto *ga = new QGridLayout(activite);
  APE = champFormFiltre(activite, "APE", 90);
  Effectif0 = champFormFiltre(activite, "Effectif0", 70);
  Effectif1 = champFormFiltre(activite, "Effectif1", 70);
  CA0 = champFormFiltre(activite, "CA0", 70);
  CA1 = champFormFiltre(activite, "CA1", 70);
  // Shared row counter of this frame: the blocks below advance it as they add their fields, so the
  // order of the code is the order on screen.
  int ligne = 0;
  ga->addWidget(libelle(QStringLiteral("Code APE"), activite), ligne, 0);
  ga->addWidget(APE, ligne++, 1);
  // Adds one "from ... to" row. When a ready label is given it takes the place of `texte`, which
  // is how the last two ranges get captions read from the settings. The counter moves on with the
  // fourth widget, keeping all of them on one row.
  const auto plage = [&](const QString &texte, const QString &milieuTexte, QLineEdit *a,
                         QLineEdit *b, QLabel *etiquette = nullptr) {
    ga->addWidget(etiquette ? etiquette : libelle(texte, activite), ligne, 0);
    ga->addWidget(a, ligne, 1);
    ga->addWidget(libelle(milieuTexte, activite), ligne, 2);
    ga->addWidget(b, ligne++, 3);
  };
  plage(QStringLiteral("Effectif   de"), QStringLiteral("à"), Effectif0, Effectif1);
  plage(QStringLiteral("C.A. (k€) de"), QStringLiteral("à"), CA0, CA1);
  // Six captions are made first because two kinds of rows use them: 0 to 3 go beside the free
  // texts, 4 and 5 in front of the two ranges.
  for (int i = 0; i < 6; ++i) {
    LabelFree[size_t(i)] = new QLabel(activite);
    LabelFree[size_t(i)]->setObjectName(QStringLiteral("LabelFree%1").arg(i));
    LabelFree[size_t(i)]->setText(Parametres::Valeur(QStringLiteral("LibelleFree%1").arg(i)));
  }
  for (int i = 0; i < 4; ++i) {
    // The object name runs one ahead of the index: Free[0] is "Free1", next to LabelFree0. The
    // temporary Latin-1 bytes live until the end of the statement, and champFormFiltre has copied
    // them by then.
    Free[size_t(i)] =
        champFormFiltre(activite, QStringLiteral("Free%1").arg(i + 1).toLatin1().constData());
    ga->addWidget(LabelFree[size_t(i)], ligne, 0);
    ga->addWidget(Free[size_t(i)], ligne, 1, 1, 2);
    ga->addWidget(libelle(QStringLiteral("contient"), activite), ligne++, 3);
  }
  Free5B = champFormFiltre(activite, "Free5B", 70);
  Free5H = champFormFiltre(activite, "Free5H", 70);
  Free6B = champFormFiltre(activite, "Free6B", 70);
  Free6H = champFormFiltre(activite, "Free6H", 70);
  plage(QString(), QStringLiteral("et"), Free5B, Free5H, LabelFree[4]);
  plage(QString(), QStringLiteral("et"), Free6B, Free6H, LabelFree[5]);
  bas->addWidget(activite, 1);
  colonnes->addLayout(bas);

  auto *boutons = new QHBoxLayout;
  BoutonZel1 = new BoutonZel(QStringLiteral("Appliquer"), this);
  BoutonZel1->setObjectName(QStringLiteral("BoutonZel1"));
  BoutonZel2 = new BoutonZel(QStringLiteral("Réinitialiser"), this);
  BoutonZel2->setObjectName(QStringLiteral("BoutonZel2"));
  boutons->addStretch(1);
  boutons->addWidget(BoutonZel2);
  boutons->addWidget(BoutonZel1);
  colonnes->addLayout(boutons);
  connect(BoutonZel1, &BoutonZel::Click, this, &FormFiltre::BoutonZel1_Click);
  connect(BoutonZel2, &BoutonZel::Click, this, &FormFiltre::BoutonZel2_Click);

  // Pick lists with fixed or once-read items (the users' is read as it opens).
  ListeCond->addItems(ReglesFiltre::ListeCond());
  // ListeCond and ListeChamps are assigned by listeChoix during the layout above, so they cannot
  // be filled any earlier.
  ListeChamps->addItems(ReglesFiltre::ListeChamps());
  resize(760, 600);
}

// Makes the popup list and the arrow button of one field and ties the three together: the button
// toggles the list, and a click on an item replaces the field's text and closes the list. Both
// widgets are children of the window, which deletes them with itself.
QListWidget *FormFiltre::listeChoix(QLineEdit *champLie, QToolButton **image, const char *nomListe,
                                    const char *nomImage) {
  auto *liste = new QListWidget(this);
  liste->setObjectName(QString::fromLatin1(nomListe));
  // As a popup the list is a window of its own despite its parent, free to overlap the frames;
  // BasculerListe therefore places it in screen coordinates.
  liste->setWindowFlags(Qt::Popup);
  liste->hide();
  // Lets eventFilter see the list lose the focus and hide it.
  liste->installEventFilter(this);
  *image = new QToolButton(this);
  (*image)->setObjectName(QString::fromLatin1(nomImage));
  (*image)->setArrowType(Qt::DownArrow);
  (*image)->setFocusPolicy(Qt::NoFocus);
  connect(*image, &QToolButton::clicked, this, [this, liste] { BasculerListe(liste); });
  connect(liste, &QListWidget::itemClicked, this, [liste, champLie](QListWidgetItem *item) {
    champLie->setText(item->text());
    liste->hide();
  });
  // BasculerListe receives the list alone and finds the field to align with through this property.
  // It is stored as QObject *, so the reader has to ask for that same type.
  liste->setProperty("champ", QVariant::fromValue<QObject *>(champLie));
  const QString nom = QString::fromLatin1(nomListe);
  // The name passed in decides which member points to the list. A new pick list needs a line here,
  // otherwise nothing but its button can reach it.
  if (nom == QLatin1String("ListeUtilisateurs")) ListeUtilisateurs = liste;
  if (nom == QLatin1String("ListeCategories")) ListeCategories = liste;
  if (nom == QLatin1String("ListePays")) ListePays = liste;
  if (nom == QLatin1String("ListeCond")) ListeCond = liste;
  if (nom == QLatin1String("ListeChamps")) ListeChamps = liste;
  return liste;
}

void FormFiltre::BasculerListe(QListWidget *liste) {
  // A call on an open list closes it and reloads nothing.
  if (liste->isVisible()) {
    liste->hide();
    return;
  }
  if (liste == ListeCategories) {
    // The company screen's categories, copied afresh each time.
    liste->clear();
    // Without the company screen loaded there is nothing to copy, and the list opens empty.
    if (QWidget *p = Ecrans::SiCharge(QStringLiteral("FormProspect")))
      liste->addItems(p->property("ListeCategories").toStringList());
  }
  if (liste == ListeUtilisateurs) {
    // The users as the base holds them now: one come, deleted or renamed since is followed.
    liste->clear();
    liste->addItems(Visibilite::UtilisateursVisibles(Fonctionnel::RelireUtilisateurs()));
  }
  if (liste == ListePays) {
    // The countries of the companies the user may see, as they stand now.
    liste->clear();
    const Filtre pays =
        Sql::avecCondition(QStringLiteral("SELECT DISTINCT Pays FROM Societes"),
                           Visibilite::Societes(QString()), QStringLiteral("ORDER BY 1"));
    // The visibility condition brings its own bound values, which must go with its SQL text.
    for (const QVariantMap &l : Sql::lignes(pays.sql(), pays.valeurs())) {
      const QVariant v = l.value(QStringLiteral("Pays"));
      // A Null country adds no item, while an empty text would add a blank one.
      if (!v.isNull()) liste->addItem(v.toString());
    }
  }
  auto *lie = qobject_cast<QWidget *>(liste->property("champ").value<QObject *>());
  if (lie) {
    // The list is 20 wider than its field and at least 160.
    liste->setFixedWidth(std::max(lie->width() + 20, 160));
    // About 18 per item plus 20 for the frame: 5 items give 110, 12 would give 236 and are held to
    // 220, the rest being scrolled. An empty list keeps the height of one item, 38.
    liste->setFixedHeight(std::min(220, 20 + 18 * std::max(1, liste->count())));
    // Puts the list's top left corner just under the field's.
    liste->move(lie->mapToGlobal(QPoint(0, lie->height())));
  }
  liste->show();
  // The list must hold the focus for its loss to reach eventFilter later.
  liste->setFocus();
}

bool FormFiltre::eventFilter(QObject *objet, QEvent *e) {
  // Hides a pick list when it loses the focus. Regions is left out because it is a permanent part
  // of the window, and a Close event changes nothing here. The event is passed on in every case,
  // so the list still handles it itself.
  if (e->type() == QEvent::FocusOut || e->type() == QEvent::Close)
    if (auto *l = qobject_cast<QListWidget *>(objet);
        l && l != Regions && l->isVisible() && e->type() == QEvent::FocusOut)
      l->hide();
  return QWidget::eventFilter(objet, e);
}

QString FormFiltre::FonctionSaisie() const {
  return Fonction->text();
}

// Copies the texts exactly as typed, with no trimming or checking; that work belongs to
// ReglesFiltre::Construire.
ReglesFiltre::Criteres FormFiltre::Criteres() const {
  ReglesFiltre::Criteres c;
  c.Utilisateur = Utilisateur->text();
  c.Categorie = Categorie->text();
  c.ChampAv = ChampAv->text();
  c.CondAv = CondAv->text();
  c.ValeurAv = ValeurAv->text();
  c.Fonction = Fonction->text();
  c.Telephone = Telephone->text();
  c.DateDeb = DateDeb->text();
  c.DateFin = DateFin->text();
  c.Action = Action->text();
  c.Ville = Ville->text();
  c.Departement = Departement->text();
  c.Pays = Pays->text();
  c.APE = APE->text();
  c.Effectif0 = Effectif0->text();
  c.Effectif1 = Effectif1->text();
  c.CA0 = CA0->text();
  c.CA1 = CA1->text();
  for (int i = 0; i < 4; ++i) c.Free[size_t(i)] = Free[size_t(i)]->text();
  c.Free5B = Free5B->text();
  c.Free5H = Free5H->text();
  c.Free6B = Free6B->text();
  c.Free6H = Free6H->text();
  // Selected regions are collected in list order, whatever order they were clicked in.
  for (int i = 0; i < Regions->count(); ++i)
    if (Regions->item(i)->isSelected()) c.Regions << Regions->item(i)->text();
  return c;
}

// Reads the campaign type from the mailing window through a property. A window that is not loaded
// counts like a type not chosen: the user is told, and the caller must not reload the campaign.
bool FormFiltre::verifierCampagne() {
  QWidget *mailing = Ecrans::SiCharge(QStringLiteral("FormMailing"));
  const QString type = mailing ? mailing->property("TypeCampagne").toString() : QString();
  if (type.isEmpty()) {
    Systeme::AfficherMessage(QStringLiteral("Veuillez choisir le type de campagne"));
    return false;
  }
  return true;
}

void FormFiltre::BoutonZel1_Click() {
  auto *prospect = qobject_cast<FormProspect *>(Ecrans::SiCharge(QStringLiteral("FormProspect")));
  // The quick search is emptied before the criteria are checked, so it is gone even when they are
  // refused below.
  if (prospect) prospect->Recherche->clear();
  const ReglesFiltre::Criteres c = Criteres();
  const ReglesFiltre::Resultat r = ReglesFiltre::Construire(c);
  // Written back ahead of the message test, so the user sees the values as Construire returned
  // them even when it refuses the criteria.
  Telephone->setText(r.telephone);
  CA0->setText(r.ca0);
  CA1->setText(r.ca1);
  DateDeb->setText(r.dateDeb);
  DateFin->setText(r.dateFin);
  if (!r.message.isEmpty()) {
    Systeme::AfficherMessage(r.message);
    return;
  }
  // Criteria that give no condition leave the current filter in place; emptying it is done by
  // BoutonZel2_Click.
  if (!r.filtre.estVide()) principale().FiltreCourant = r.filtre;
  // 0 stands for the company screen and 1 for the mailing campaign. A value that does not convert
  // to a number also reads as 0.
  if (m_quelleListe.toInt() == 0) {
    if (!prospect) return;
    // A contact's function or telephone needs the contacts mode, where the condition reaches
    // the contact's row; leaving it for the categories mode would run a condition on a column
    // Societes lacks.
    const bool contacts = !c.Fonction.isEmpty() || !c.Telephone.isEmpty();
    // A function typed in mode 1 switches to mode 3; typed in mode 3 it falls through to
    // InitListe, which refreshes without changing mode. An event or one of the first two free
    // texts, without function or telephone, leads to mode 1 in the same way. A town alone keeps
    // the mode in use, and with nothing entered the list is not touched.
    if (contacts && prospect->ModeListe() != 3)
      prospect->ChoisirTri(3);
    else if (!contacts && (!c.Action.isEmpty() || !c.Free[0].isEmpty() || !c.Free[1].isEmpty()) &&
             prospect->ModeListe() != 1)
      prospect->ChoisirTri(1);
    else if (!r.filtre.estVide() || !c.Fonction.isEmpty())
      prospect->InitListe();
    return;
  }
  // The filter is already stored at this point, so a missing campaign type prevents the reload but
  // not the change of filter.
  if (m_quelleListe.toInt() == 1 && verifierCampagne()) Ecrans::RechargerCampagne();
}

void FormFiltre::BoutonZel2_Click() {
  // The search goes down through the frames, so every text field of the window is cleared and one
  // added later needs nothing here. The region list is no text field and is handled on the next
  // line.
  for (QLineEdit *e : findChildren<QLineEdit *>()) e->clear();
  Regions->clearSelection();
  // Replaced without condition, before any screen is looked for, so the reset holds even if the
  // company screen is not loaded.
  principale().FiltreCourant = Filtre();
  if (m_quelleListe.toInt() == 0) {
    auto *prospect = qobject_cast<FormProspect *>(Ecrans::SiCharge(QStringLiteral("FormProspect")));
    if (!prospect) return;
    // The list goes back to mode 1. When it is there already a refresh is enough, otherwise the
    // change of mode is requested.
    if (prospect->ModeListe() == 1)
      prospect->InitListe();
    else
      prospect->ChoisirTri(1);
    return;
  }
  // As when applying, a missing campaign type brings the message and no reload; the filter stays
  // emptied.
  if (verifierCampagne()) Ecrans::RechargerCampagne();
}
