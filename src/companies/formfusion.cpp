/*
 * Builds a dialog whose two radio buttons choose which way two records are merged, then hands the
 * work to FusionFiches and brings the open screens up to date. The table name and the two numbers
 * held by the window feed both the texts shown by configfusion and the merge run by Valider_Click.
 * On success the caches are purged before the lists are reloaded, and the surviving record is
 * shown last. A refusal, a cancellation and a completed merge all end in fermer, while a failed
 * merge leaves the dialog open.
 */
#include "companies/formfusion.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "companies/fusionfiches.h"
#include "ui/controles.h"

FormFusion::FormFusion(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormFusion"));
  setWindowTitle(QStringLiteral("Fusion de sociétés"));
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(8.25);
  setFont(police);
  auto *l = new QVBoxLayout(this);
  l->setContentsMargins(14, 12, 14, 12);
  l->setSpacing(8);
  const auto etiquette = [this, l](const char *nom) {
    auto *e = new QLabel(this);
    e->setObjectName(QString::fromLatin1(nom));
    e->setWordWrap(true);
    l->addWidget(e);
    return e;
  };
  Label1 = etiquette("Label1");
  Label1->setStyleSheet(QStringLiteral("font-weight: bold;"));
  Label2 = etiquette("Label2");
  Label3 = etiquette("Label3");
  Label4 = etiquette("Label4");
  Label4->setText(QStringLiteral("Sélectionner le sens de la fusion :"));
  Label4->setStyleSheet(QStringLiteral("font-weight: bold;"));
  Option1 = new QRadioButton(this);
  Option1->setObjectName(QStringLiteral("Option1"));
  Option2 = new QRadioButton(this);
  Option2->setObjectName(QStringLiteral("Option2"));
  for (QRadioButton *o : {Option1, Option2}) {
    // Long captions wrap in a label beside the button.
    auto *ligne = new QHBoxLayout;
    auto *texte = new QLabel(this);
    texte->setWordWrap(true);
    texte->setObjectName(o->objectName() + QStringLiteral("Texte"));
    // The button keeps a pointer to its label in this property; configfusion reads it back to set
    // the caption, so the property name must be the same in both places.
    o->setProperty("texte", QVariant::fromValue<QObject *>(texte));
    ligne->addWidget(o, 0, Qt::AlignTop);
    ligne->addWidget(texte, 1);
    l->addLayout(ligne);
  }
  auto *groupe = new QButtonGroup(this);
  groupe->addButton(Option1);
  groupe->addButton(Option2);
  Option1->setChecked(true);
  auto *boutons = new QHBoxLayout;
  Valider = new BoutonZel(QStringLiteral("Valider"), this);
  Valider->setObjectName(QStringLiteral("Valider"));
  Annuler = new BoutonZel(QStringLiteral("Annuler"), this);
  Annuler->setObjectName(QStringLiteral("Annuler"));
  boutons->addStretch(1);
  boutons->addWidget(Annuler);
  boutons->addWidget(Valider);
  l->addStretch(1);
  l->addLayout(boutons);
  connect(Valider, &BoutonZel::Click, this, &FormFusion::Valider_Click);
  connect(Annuler, &BoutonZel::Click, this, &FormFusion::Annuler_Click);
  resize(620, 300);
}

// Zero in either number refuses: with 12 and 0, the message appears, m_refuse becomes true and the
// dialog closes before any record is read.
bool FormFusion::configfusion() {
  if (!m_num1 || !m_num2) {
    Systeme::AfficherMessage(
        QStringLiteral("Il faut deux entités de sélectionnées pour réaliser une fusion"));
    m_refuse = true;
    fermer();
    return false;
  }
  const QVariantMap l1 = FusionFiches::Lire(m_tableOri, m_num1);
  const QVariantMap l2 = FusionFiches::Lire(m_tableOri, m_num2);
  const FusionFiches::Textes t = FusionFiches::TextesDialogue(m_tableOri, l1, l2);
  setWindowTitle(t.titre);
  Label1->setText(t.label1);
  Label2->setText(t.label2);
  Label3->setText(t.label3);
  // The cast result is used unchecked: it relies on the constructor having stored a QLabel under
  // "texte" for both options.
  qobject_cast<QLabel *>(Option1->property("texte").value<QObject *>())->setText(t.option1);
  qobject_cast<QLabel *>(Option2->property("texte").value<QObject *>())->setText(t.option2);
  Option1->setToolTip(t.option1);
  Option2->setToolTip(t.option2);
  return true;
}

void FormFusion::Valider_Click() {
  // Ignores a second click arriving while a merge is still running.
  if (m_enCours) return;
  m_enCours = true;
  // Option2 alone gives the direction: the group is exclusive and Option1 starts checked, so false
  // means Option1.
  const FusionFiches::Resultat r =
      FusionFiches::Fusionner(m_num1, m_num2, m_tableOri, Option2->isChecked());
  m_enCours = false;
  if (!r.ok) {
    Systeme::AfficherMessage(r.message);
    return;
  }
  // Documents left behind do not undo the merge: they are only logged, and the refresh goes on.
  if (!r.restes.isEmpty())
    Systeme::LogError(QStringLiteral("FormFusion - Valider_Click"), 0,
                      QStringLiteral("Documents laissés dans le dossier de la fiche supprimée : ") +
                          r.restes.join(QStringLiteral(", ")));
  hide();
  Systeme::PurgerCacheCV();
  if (FusionFiches::EstCV(m_tableOri)) {
    Ecrans::RechargerCandidats();
    Ecrans::Devant(QStringLiteral("FormCV"));
    Ecrans::AfficherCandidat(r.survivant);
  } else {
    if (Ecrans::SiCharge(QStringLiteral("FormCV"))) Ecrans::RechargerCandidats();
    // The removed company leaves the tree at once, and its card gives way to the surviving
    // one: nothing can be typed any more on a company that no longer exists.
    Systeme::PurgerCache();
    if (QWidget *ecran = Ecrans::SiCharge(QStringLiteral("FormProspect"))) {
      Ecrans::RechargerSocietes();
      // Only a card showing the removed company changes: if 12 was merged into 7, a card on 12
      // moves to 7, and one on 30 stays.
      if (ecran->property("Num").toLongLong() == r.societeSupprimee)
        Ecrans::AfficherSociete(r.societeSurvivante);
    }
  }
  fermer();
}

void FormFusion::Annuler_Click() {
  fermer();
}

// The window must outlive this call: it is reached from a child button's click, and configfusion
// still has to return its result.
void FormFusion::fermer() {
  hide();
  Ecrans::DechargerPlusTard(QStringLiteral("FormFusion"), this);
}
