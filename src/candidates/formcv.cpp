#include "candidates/formcv.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "candidates/groupescv.h"
#include "candidates/modelelistecv.h"
#include "common/ecrans.h"
#include "common/fenetres.h"

FormCV::FormCV(QWidget *parent) : QWidget(parent), m_constructeur(m_etat, m_arbre) {
  setObjectName(QStringLiteral("FormCV"));
  setWindowTitle(QStringLiteral("Gestion du recrutement"));
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(8.25);
  setFont(police);
  resize(1100, 640);

  CadreCV = new QFrame(this);
  CadreCV->setObjectName(QStringLiteral("CadreCV"));
  CadreCV->setFixedWidth(330);
  CadreCV->setStyleSheet(QStringLiteral("QFrame#CadreCV { background: #E0EAFF; }"));
  auto *colonne = new QVBoxLayout(CadreCV);
  colonne->setContentsMargins(6, 6, 6, 6);
  colonne->setSpacing(4);

  RechercheCV = new QLineEdit(CadreCV);
  RechercheCV->setObjectName(QStringLiteral("RechercheCV"));
  RechercheCV->setPlaceholderText(QStringLiteral("Rechercher un candidat"));
  colonne->addWidget(RechercheCV);

  auto *options = new QHBoxLayout;
  options->setSpacing(2);
  auto *groupe = new QButtonGroup(this);
  const QStringList legendes = {m_etat.LegendeTri0, QStringLiteral("Statut"),
                                QStringLiteral("Secteur"), QStringLiteral("Dpt"),
                                QStringLiteral("Date")};
  for (int i = 0; i < 5; ++i) {
    TriOption[size_t(i)] = new QRadioButton(legendes.at(i), CadreCV);
    TriOption[size_t(i)]->setObjectName(QStringLiteral("Tri%1").arg(i));
    groupe->addButton(TriOption[size_t(i)], i);
    options->addWidget(TriOption[size_t(i)]);
  }
  TriOption[size_t(m_etat.ModeTri)]->setChecked(true);
  connect(groupe, &QButtonGroup::idClicked, this, [this](int i) { setTri(i); });
  colonne->addLayout(options);

  auto *titre = new QHBoxLayout;
  ToutAfficher = new QLabel(m_etat.ToutAfficher, CadreCV);
  ToutAfficher->setObjectName(QStringLiteral("ToutAfficher"));
  ToutAfficher->setStyleSheet(QStringLiteral("color: #3344BB; font-weight: bold;"));
  NbContacts = new QLabel(CadreCV);
  NbContacts->setObjectName(QStringLiteral("NbContacts"));
  NbContacts->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  titre->addWidget(ToutAfficher);
  titre->addStretch(1);
  titre->addWidget(NbContacts);
  colonne->addLayout(titre);

  ListeCV = new VueListeCV(CadreCV);
  ListeCV->setObjectName(QStringLiteral("ListeCV"));
  m_modele = new ModeleListeCV(m_arbre, &m_constructeur, this);
  ListeCV->setModel(m_modele);
  colonne->addWidget(ListeCV, 1);

  auto *lignes = new QHBoxLayout(this);
  lignes->setContentsMargins(0, 0, 0, 0);
  lignes->setSpacing(0);
  lignes->addWidget(CadreCV);
  lignes->addStretch(1);

  ArbreCV::Constructeur::Crochets c;
  c.laisserEvenements = [] { QCoreApplication::processEvents(); };
  c.sablier = [this](bool actif) {
    if (actif == m_sablier || !qobject_cast<QApplication *>(QCoreApplication::instance())) return;
    m_sablier = actif;
    if (actif)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  m_constructeur.definirCrochets(std::move(c));
}

FormCV::~FormCV() {
  if (m_sablier) QApplication::restoreOverrideCursor();
}

QString FormCV::NormaliserFonction(const QString &texte) {
  return ArbreCV::NormaliserFonction(texte);
}

void FormCV::setTri(int mode) {
  if (mode < 0 || mode > 4) return;
  m_etat.ModeTri = mode;
  if (!TriOption[size_t(mode)]->isChecked()) TriOption[size_t(mode)]->setChecked(true);
  InitListeCV();
}

void FormCV::definirColonneTri0(const QString &colonne) {
  m_etat.LegendeTri0 = colonne;
  TriOption[0]->setText(colonne);
}

void FormCV::InitListeCV() {
  // The inputs as the screen holds them now (a call made during a running build is taken
  // by that build, which starts over with them).
  m_etat.RechercheCV = RechercheCV->text();
  m_etat.EcranVisible = isVisible();
  m_etat.RechercheCVVisible = Systeme::FeuilleVisible(QStringLiteral("FormFiltreCV"));
  m_etat.Competences.clear();
  if (m_etat.RechercheCVVisible)
    if (QWidget *r = Ecrans::SiCharge(QStringLiteral("FormFiltreCV")))
      m_etat.Competences = r->property("Competences").toString();
  m_construit = true;
  const auto issue = m_constructeur.InitListeCV();
  if (issue == ArbreCV::Constructeur::Issue::Relancee) return;
  m_issue = issue;
  afficherEtat();
}

void FormCV::afficherEtat() {
  RechercheCV->setText(m_etat.RechercheCV);
  ToutAfficher->setText(m_etat.ToutAfficher);
  QFont f = ToutAfficher->font();
  f.setUnderline(m_etat.ToutAfficherSouligne);
  ToutAfficher->setFont(f);
  NbContacts->setText(m_etat.NbContacts);
  ListeCV->setVisible(m_etat.ListeVisible);
  if (m_etat.NoeudAMontrer > 0)
    if (const ArbreCV::Noeud *n = m_arbre.parIndex(m_etat.NoeudAMontrer))
      ListeCV->scrollTo(m_modele->indexDe(n));
  ListeCV->chargerSuitesVisibles();
}

void FormCV::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  if (!m_construit) InitListeCV();
}

// --- registration and bindings -----------------------------------------------------------

namespace Candidats {

void EnregistrerEcrans() {
  Ecrans::Enregistrer(QStringLiteral("FormCV"), [] { return new FormCV; });
}

ArbreCV::Constructeur::Issue InitListeCVSansFenetre() {
  ArbreCV::Etat etat;
  ArbreCV::Arbre arbre;
  ArbreCV::Constructeur c(etat, arbre);
  return c.InitListeCV();
}

void RechargerListeCV(const Filtre &filtre) {
  auto *cv = qobject_cast<FormCV *>(Ecrans::Obtenir(QStringLiteral("FormCV")));
  if (!cv) return;
  cv->setFiltre(filtre);
  cv->InitListeCV();
}

}  // namespace Candidats
