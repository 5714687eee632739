// Section 17 "Liens Internet": the web links the cards offer, and the web search strategy of
// CVs.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "settings/formparametres.h"
#include "settings/pagesparametres.h"
#include "settings/reglesliens.h"
#include "ui/controles.h"

namespace PagesParametres {

// The upper group does not go through f.Lier(): its buttons call ReglesLiens directly and then
// f.ChargerLiens(). The lower groups are bound to settings keys by Disposition, like the other
// pages.
void PageLiens(FormParametres &f, QWidget *cadre) {
  auto *v = new QVBoxLayout(cadre);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(6);

  auto *groupe = new QGroupBox(QStringLiteral("Liens Internet"), cadre);
  auto *h = new QHBoxLayout(groupe);
  auto *gauche = new QVBoxLayout;
  auto *liste = new QListWidget(groupe);
  liste->setObjectName(QStringLiteral("ListeLiens"));
  gauche->addWidget(liste, 1);
  gauche->addWidget(Etiquette(QStringLiteral("Titre et Adresse du lien URL"), groupe));
  auto *titre = new QLineEdit(groupe);
  titre->setObjectName(QStringLiteral("TitreLien"));
  auto *lien = new QLineEdit(groupe);
  lien->setObjectName(QStringLiteral("Lien"));
  gauche->addWidget(titre);
  gauche->addWidget(lien);
  gauche->addWidget(Etiquette(QStringLiteral("Actions sur les liens Internet"), groupe));
  auto *boutons = new QHBoxLayout;
  auto *nouveau = new BoutonZel(QStringLiteral("Nouveau"), groupe);
  nouveau->setObjectName(QStringLiteral("Nouveau"));
  auto *supprimer = new BoutonZel(QStringLiteral("Supprimer"), groupe);
  supprimer->setObjectName(QStringLiteral("Supprimer"));
  auto *valider = new BoutonZel(QStringLiteral("Valider"), groupe);
  valider->setObjectName(QStringLiteral("Valider"));
  for (BoutonZel *b : {nouveau, supprimer, valider}) {
    b->setFixedSize(110, 24);
    boutons->addWidget(b);
  }
  boutons->addStretch(1);
  gauche->addLayout(boutons);
  h->addLayout(gauche, 3);
  auto *info = new QPlainTextEdit(ReglesLiens::TexteInfoLiens(), groupe);
  info->setObjectName(QStringLiteral("Textinfoliens"));
  info->setReadOnly(true);
  info->setTabStopDistance(16);
  info->setFixedWidth(210);
  h->addWidget(info);
  v->addWidget(groupe, 1);

  auto *bas = new QWidget(cadre);
  // Disposition installs its own layout on the frame it is given, and `cadre` already has one, so
  // the lower part needs a widget of its own.
  Disposition a(f, bas);
  v->addWidget(bas);
  a.groupe(QStringLiteral("Recherche des CV sur Internet"));
  QButtonGroup *strategie = a.options(QStringLiteral("StrategieWeb"), true);
  // options() names the buttons after the key and the choice's index. They are renamed here with
  // the same index: StrategieWeb_0 becomes StrategieCVWeb0.
  for (QAbstractButton *b : strategie->buttons())
    b->setObjectName(QStringLiteral("StrategieCVWeb%1").arg(strategie->id(b)));
  a.groupe(QStringLiteral("Navigateur et publication des offres"));
  a.texte(QStringLiteral("AccueilWeb"));
  a.texte(QStringLiteral("CommandePublication"))
      ->setToolTip(QStringLiteral("Programme lancé pour publier les offres, sans interpréteur de "
                                  "commandes"));

  // A row holds title and address in one text; the two rules split it again into the fields that
  // "Valider" and "Supprimer" read.
  QObject::connect(liste, &QListWidget::itemClicked, &f, [titre, lien](QListWidgetItem *item) {
    titre->setText(ReglesLiens::TitreDeLigne(item->text()));
    lien->setText(ReglesLiens::LienDeLigne(item->text()));
  });
  // Only empties the fields: nothing is recorded before "Valider".
  QObject::connect(nouveau, &BoutonZel::Click, &f, [titre, lien] {
    titre->clear();
    lien->clear();
  });
  QObject::connect(valider, &BoutonZel::Click, &f, [&f, titre, lien] {
    const Systeme::AvisValeur<ReglesLiens::Resultat> r =
        ReglesLiens::ValiderLien(titre->text(), lien->text());
    Systeme::Afficher(r.avis);
    // The list is reloaded only after a recording. In the other cases the fields keep what was
    // typed, so that it can be corrected and validated again.
    if (r.valeur == ReglesLiens::Resultat::Enregistre) f.ChargerLiens();
  });
  QObject::connect(supprimer, &BoutonZel::Click, &f, [&f, titre, lien] {
    // The title alone designates the link to delete, so it has to be read before the fields are
    // cleared. It comes from the field, not from the selected row: a title typed by hand works
    // too.
    ReglesLiens::SupprimerLien(titre->text());
    titre->clear();
    lien->clear();
    f.ChargerLiens();
  });
}

}  // namespace PagesParametres
