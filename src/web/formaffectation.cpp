/*
 * Edits one placement through a record, m_fiche, and the widgets that mirror it. Most number
 * setters read the widgets into the record, store the number, let the Affectation rules react and
 * write the record back to the widgets. Writing back also takes a fresh imprint of the fields,
 * against which EditionEnCours tells whether something has changed since. Valider_Click stores
 * through EnregistrerEdition; a successful save or deletion ends in fermer, which has the window
 * unloaded.
 */
#include "web/formaffectation.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "data/droits.h"
#include "ui/controles.h"

namespace {

QLabel *formAffectation_indication(const QString &texte, QWidget *parent) {
  auto *l = new QLabel(texte, parent);
  l->setStyleSheet(QStringLiteral("color: #707070; font-size: 8pt;"));
  return l;
}

}  // namespace

FormAffectation::FormAffectation(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormAffectation"));
  setWindowTitle(QStringLiteral("  Affectation"));
  // Closing hides the window without deleting it; fermer hands the unloading to Ecrans.
  setAttribute(Qt::WA_DeleteOnClose, false);
  resize(720, 430);

  auto *racine = new QHBoxLayout(this);

  // The period and the mission.
  auto *periode = new QGroupBox(QStringLiteral("Période - Dates"), this);
  auto *g = new QGridLayout(periode);
  int ligne = 0;
  // Fills the member passed by reference and moves ligne on by one row, or two with a hint: Début
  // takes row 0, Fin row 1, its hint row 2, Type de contrat row 3.
  auto champ = [&](const QString &libelle, QLineEdit *&e, const QString &indication = {}) {
    e = new QLineEdit(periode);
    g->addWidget(new QLabel(libelle, periode), ligne, 0);
    g->addWidget(e, ligne, 1);
    if (!indication.isEmpty())
      g->addWidget(formAffectation_indication(indication, periode), ++ligne, 1);
    ++ligne;
  };
  champ(QStringLiteral("Début"), DateDebChamp);
  champ(QStringLiteral("Fin"), DateFin, QStringLiteral("Laisser à blanc pour un CDI"));
  champ(QStringLiteral("Type de contrat"), TypeContrat);
  champ(QStringLiteral("Nature des travaux"), Fonction, QStringLiteral("(fonction)"));
  champ(QStringLiteral("Lieu d'affectation"), RaisonSociale, QStringLiteral("(raison sociale)"));
  champ(QStringLiteral("Lieu d'exécution"), Lieu);
  champ(QStringLiteral("Cond. financières"), Montant,
        QStringLiteral("(Salaire négocié ou tarif journalier)"));
  champ(QStringLiteral("Référence mission"), ReferenceAO);
  Renouvelable = new QCheckBox(QStringLiteral("Renouvelable par tacite reconduction"), periode);
  g->addWidget(Renouvelable, ligne++, 0, 1, 2);
  g->setRowStretch(ligne, 1);
  racine->addWidget(periode, 3);

  // Who and for whom, then the buttons.
  auto *droite = new QVBoxLayout;
  // Makes four labels from index premier, the first in bold. The calls with 0 and 4 together fill
  // Libelles 0 to 7, which afficherFiche writes without a null test.
  auto panneau = [&](const QString &titre, int premier) {
    auto *b = new QGroupBox(titre, this);
    auto *v = new QVBoxLayout(b);
    for (int i = premier; i < premier + 4; ++i) {
      Libelles[i] = new QLabel(b);
      Libelles[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
      Libelles[i]->setWordWrap(true);
      if (i == premier) Libelles[i]->setStyleSheet(QStringLiteral("font-weight: bold;"));
      v->addWidget(Libelles[i]);
    }
    droite->addWidget(b);
  };
  panneau(QStringLiteral("Concernant"), 0);
  panneau(QStringLiteral("Pour le compte de"), 4);
  droite->addStretch(1);
  auto *boutons = new QHBoxLayout;
  Valider = new BoutonZel(QStringLiteral("Valider"), this);
  Supprimer = new BoutonZel(QStringLiteral("Supprimer"), this);
  for (BoutonZel *b : {Valider, Supprimer}) {
    b->setFixedSize(110, 30);
    boutons->addWidget(b);
  }
  droite->addLayout(boutons);
  racine->addLayout(droite, 2);

  connect(Valider, &BoutonZel::Click, this, &FormAffectation::Valider_Click);
  connect(Supprimer, &BoutonZel::Click, this, &FormAffectation::Supprimer_Click);
}

void FormAffectation::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // Placed at the first show only, so a window the user has moved stays put when shown again.
  if (m_place) return;
  m_place = true;
  // In the middle of the main window across, of the screen down.
  const QRect ecran = screen() ? screen()->availableGeometry() : QRect(0, 0, 1366, 768);
  int x = ecran.center().x() - width() / 2;
  // A main window at x 100 and 1000 wide puts this one, 720 wide, at 100 + 500 - 360 = 240.
  if (QWidget *p = Systeme::FenetrePrincipale(); p && p != this)
    x = p->x() + p->width() / 2 - width() / 2;
  move(x, ecran.center().y() - height() / 2);
}

// Reads the widget, not m_fiche, so a date typed since the last lireChamps is seen.
QString FormAffectation::DateDeb() const {
  return DateDebChamp->text();
}

// Takes only what can be typed or ticked; the record numbers, Label1 and Detail keep their values.
void FormAffectation::lireChamps() {
  m_fiche.TypeContrat = TypeContrat->text();
  m_fiche.DateDeb = DateDebChamp->text();
  m_fiche.DateFin = DateFin->text();
  m_fiche.Lieu = Lieu->text();
  m_fiche.Fonction = Fonction->text();
  m_fiche.RaisonSociale = RaisonSociale->text();
  m_fiche.Montant = Montant->text();
  m_fiche.ReferenceAO = ReferenceAO->text();
  m_fiche.Renouvelable = Renouvelable->isChecked();
}

void FormAffectation::afficherFiche() {
  TypeContrat->setText(m_fiche.TypeContrat);
  DateDebChamp->setText(m_fiche.DateDeb);
  DateFin->setText(m_fiche.DateFin);
  Lieu->setText(m_fiche.Lieu);
  Fonction->setText(m_fiche.Fonction);
  RaisonSociale->setText(m_fiche.RaisonSociale);
  Montant->setText(m_fiche.Montant);
  ReferenceAO->setText(m_fiche.ReferenceAO);
  Renouvelable->setChecked(m_fiche.Renouvelable);
  for (int i = 0; i < 8; ++i) Libelles[i]->setText(m_fiche.Label1[size_t(i)]);
  // Comes last, once the widgets are filled: the imprint then matches the loaded values, and the
  // load does not pass for an edit.
  marquerLu();
}

Affectation::Fiche FormAffectation::fiche() const {
  // The record must be refreshed even from a const getter. The imprint is left alone, so reading
  // the form does not hide an edit.
  auto *moi = const_cast<FormAffectation *>(this);
  moi->lireChamps();
  return m_fiche;
}

void FormAffectation::setNumCV(const QList<qint64> &v) {
  // Needed before the rules run: afficherFiche rewrites the fields from the record, so typed text
  // not read here would be replaced by older values.
  lireChamps();
  m_fiche.NumCV = v;
  const bool trouve = Affectation::ReagirNumCV(m_fiche);
  afficherFiche();
  if (!trouve) Systeme::AfficherMessage(QStringLiteral("Erreur sur ce CV"));
}

void FormAffectation::setNumContact(qint64 v) {
  lireChamps();
  m_fiche.NumContact = v;
  Affectation::ReagirNumContact(m_fiche);
  afficherFiche();
}

// Only stores the number: no rule runs and nothing is redrawn.
void FormAffectation::setNumSoc(qint64 v) {
  m_fiche.NumSoc = v;
}

void FormAffectation::setNumAO(qint64 v) {
  lireChamps();
  m_fiche.NumAO = v;
  Affectation::ReagirNumAO(m_fiche);
  afficherFiche();
}

void FormAffectation::setNumSocDest(qint64 v) {
  lireChamps();
  m_fiche.NumSocDest = v;
  Affectation::ReagirNumSocDest(m_fiche);
  afficherFiche();
}

void FormAffectation::setNumEvt(qint64 v) {
  lireChamps();
  m_fiche.NumEvt = v;
  Affectation::ReagirNumEvt(m_fiche);
  afficherFiche();
}

void FormAffectation::setLabel1(const QString &v) {
  // Kept in the record too, or the next afficherFiche would put the former name back.
  m_fiche.Label1[0] = v;
  Libelles[0]->setText(v);
}

void FormAffectation::setDateDeb(const QString &v) {
  DateDebChamp->setText(v);
  m_fiche.DateDeb = v;
  // A date preset by a caller joins the baseline, so it does not count as an edit.
  marquerLu();
}

void FormAffectation::fermer() {
  // Put off because the callers include this window's own handlers, still running at this point.
  Ecrans::DechargerPlusTard(QStringLiteral("FormAffectation"), this);
}

void FormAffectation::Valider_Click() {
  EnregistrerEdition();
}

void FormAffectation::closeEvent(QCloseEvent *e) {
  // The title bar: a placement typed is asked about; the window opens afresh next time.
  if (Editions::Fermeture(this, e)) fermer();
}

bool FormAffectation::EnregistrerEdition() {
  lireChamps();
  const Affectation::Resultat r = Affectation::Valider(m_fiche);
  switch (r.issue) {
    case Affectation::Issue::Rien:
      // No candidate's company to place: nothing stored, the form stays open as typed.
      return false;
    case Affectation::Issue::Refuse:
    case Affectation::Issue::DateInvalide:
    case Affectation::Issue::Echec:
      Systeme::AfficherMessage(r.message);
      if (r.issue == Affectation::Issue::DateInvalide) DateDebChamp->setFocus();
      return false;
    case Affectation::Issue::Enregistre:
      break;
  }
  // The stored text becomes the baseline before the window goes, so it is no longer a pending
  // edit.
  marquerLu();
  // The offer card of the client shows the candidate's new state.
  if (Systeme::FeuilleVisible(QStringLiteral("FormAO"))) {
    if (QWidget *ao = Ecrans::SiCharge(QStringLiteral("FormAO"))) {
      QVariant numSoc;
      // Called by name, so this code needs no FormAO header. The list is refreshed only when the
      // card shows the client of this placement, its NumSoc text being trimmed and compared as a
      // number.
      if (Ecrans::Appeler(ao, "LireChamp", {QStringLiteral("NumSoc")}, &numSoc) &&
          numSoc.toString().trimmed().toLongLong() == m_fiche.NumSocDest)
        Ecrans::Appeler(ao, "InitListeCandidats");
    }
  }
  fermer();
  return true;
}

void FormAffectation::Supprimer_Click() {
  if (!Fonctionnel::Droit(3)) {
    Systeme::AfficherMessage(Affectation::MessageDroits());
    return;
  }
  if (Systeme::AfficherMessage(QStringLiteral("Confirmez-vous la suppression de cet évènement ?"),
                               true) != 1)
    return;
  // The record goes as it stands, without lireChamps, so text typed since is not part of it.
  const Affectation::Resultat r = Affectation::Supprimer(m_fiche);
  if (r.issue != Affectation::Issue::Enregistre) {
    Systeme::AfficherMessage(r.message);
    return;
  }
  Systeme::AfficherMessage(QStringLiteral("Evènement supprimé"));
  fermer();
}

namespace Affectation {

void EnregistrerEcran() {
  // Passes a factory: the window is built when that function is called, not at registration.
  Ecrans::Enregistrer(QStringLiteral("FormAffectation"), [] { return new FormAffectation; });
}

}  // namespace Affectation
