/*
 * Lets the user search a company or contact by typed text and puts the chosen one on the FormAO
 * card. Typing only moves a counter; the search itself runs from the timer, which fills the
 * visible list and m_lignes in the same order, so that a row number indexes both. A click stores
 * the row in m_choisie, its label in the text box and its numbers in two hidden boxes, and
 * validation reads those boxes back. Text edited after a click therefore no longer matches
 * m_choisie, and that comparison decides whether the pick still counts.
 */
#include "offers/formselectsoc.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "data/droits.h"
#include "offers/formao.h"
#include "ui/controles.h"
#include "ui/lectureseule.h"

namespace {
int pxSelectSoc(int twips) {
  return Systeme::TwipsEnPixels(twips);
}
}  // namespace

FormSelectSoc::FormSelectSoc(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FormSelectSoc"));
  setWindowTitle(QStringLiteral("Sélection d'une société"));
  setFixedSize(pxSelectSoc(5580), pxSelectSoc(3735));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(224, 234, 255));
  setPalette(pal);
  const QFont arial(QStringLiteral("Arial"), 8);

  auto *l =
      new QLabel(QStringLiteral("Raison sociale de la société ou nom du correspondant"), this);
  l->setObjectName(QStringLiteral("Label1"));
  l->setGeometry(pxSelectSoc(120), pxSelectSoc(90), pxSelectSoc(5300), pxSelectSoc(250));
  Libelle = new QLineEdit(this);
  Libelle->setObjectName(QStringLiteral("Libelle"));
  Libelle->setFont(arial);
  Libelle->setGeometry(pxSelectSoc(120), pxSelectSoc(360), pxSelectSoc(5300), pxSelectSoc(300));
  liste = new QListWidget(this);
  liste->setObjectName(QStringLiteral("liste"));
  liste->setFont(arial);
  liste->setGeometry(pxSelectSoc(120), pxSelectSoc(720), pxSelectSoc(5300), pxSelectSoc(2250));
  // The two hidden boxes hold the picked numbers as text and stay empty until a row is clicked.
  NumSoc = new QLineEdit(this);
  NumSoc->hide();
  NumContact = new QLineEdit(this);
  NumContact->hide();
  Valider = new BoutonZel(QStringLiteral("Valider"), this);
  Valider->setObjectName(QStringLiteral("Valider"));
  Valider->setGeometry(pxSelectSoc(2400), pxSelectSoc(3090), pxSelectSoc(1400), pxSelectSoc(420));
  Annuler = new BoutonZel(QStringLiteral("Annuler"), this);
  Annuler->setObjectName(QStringLiteral("Annuler"));
  Annuler->setGeometry(pxSelectSoc(3950), pxSelectSoc(3090), pxSelectSoc(1400), pxSelectSoc(420));

  connect(Libelle, &QLineEdit::textChanged, this, &FormSelectSoc::Libelle_Change);
  connect(liste, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *it) { liste_Click(liste->row(it)); });
  connect(Valider, &BoutonZel::Click, this, &FormSelectSoc::Valider_Click);
  connect(Annuler, &BoutonZel::Click, this, &FormSelectSoc::Annuler_Click);

  // Centred on the main window.
  if (QWidget *p = Systeme::FenetrePrincipale()) {
    // width() and height() are already final here because setFixedSize ran above; moving before it
    // would centre on the wrong size.
    const QRect r = p->geometry();
    move(r.left() + r.width() / 2 - width() / 2, r.top() + r.height() / 2 - height() / 2);
  }
  Timer1 = new QTimer(this);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &FormSelectSoc::Timer1_Timer);
  Timer1->start();
  // No signal has fired yet, so the starting state of the button has to be set by hand.
  majValider();
}

void FormSelectSoc::Libelle_Change() {
  if (Libelle->text().isEmpty()) {
    // Both lists are emptied together, otherwise a row number would point at a line of an earlier
    // search.
    liste->clear();
    m_lignes.clear();
  }
  // Each keystroke counts like one tick, so typing brings the next search slightly nearer instead
  // of putting it off.
  ++m_compteur;
  majValider();
}

void FormSelectSoc::majValider() {
  // Without right 0 only a listed company may be taken: a name of no row would create one.
  const bool choisie = !NumSoc->text().isEmpty() && m_choisie.numSoc > 0 &&
                       Libelle->text() == SelectionSociete::LibelleLigne(m_choisie);
  // With right 0 the button stays usable whatever the text. Without it, clicking a row enables the
  // button and typing one more character greys it again, since the text then differs from the
  // row's label.
  LectureSeule::Appliquer(nullptr, !Fonctionnel::Droit(0) && !choisie, {Valider});
}

void FormSelectSoc::Timer1_Timer() {
  // Ten passes return here and the eleventh goes on, about 1.1 s after a reset when nothing is
  // typed.
  if (++m_compteur <= 10) return;
  const QString texte = Libelle->text();
  if (SelectionSociete::DoitChercher(texte, m_derniereRecherche)) {
    bool ok = false;
    const QList<SelectionSociete::Ligne> r = SelectionSociete::Rechercher(texte, &ok);
    // An empty result leaves the previous rows in place, but its text is still remembered below
    // for the next DoitChercher.
    if (!r.isEmpty()) {
      liste->clear();
      m_lignes = r;
      for (const SelectionSociete::Ligne &ligne : r) liste->addItem(ligne.texte);
    }
    m_derniereRecherche = texte;
  }
  m_compteur = 0;
  if (isVisible()) raise();
}

void FormSelectSoc::liste_Click(int ligne) {
  if (ligne < 0 || ligne >= m_lignes.size()) return;
  const SelectionSociete::Ligne &l = m_lignes.at(ligne);
  // Stored before setText, whose textChanged signal runs majValider at once and compares the text
  // with m_choisie.
  m_choisie = l;
  Libelle->setText(SelectionSociete::LibelleLigne(l));
  NumSoc->setText(QString::number(l.numSoc));
  NumContact->setText(QString::number(l.numContact));
  // Needed after the signal's own call: on a first click NumSoc was still empty at that moment,
  // and clicking a row whose label is already shown sends no signal.
  majValider();
}

void FormSelectSoc::Valider_Click() {
  SelectionSociete::Validation v =
      SelectionSociete::Valider(Libelle->text(), NumSoc->text(), NumContact->text());
  // The box still shows the clicked row: the card takes its names whole.
  if (v.ok && v.numSoc == m_choisie.numSoc && v.numContact == m_choisie.numContact &&
      Libelle->text() == SelectionSociete::LibelleLigne(m_choisie))
    v.ligne = m_choisie.texte;
  if (!v.ok) {
    // Drops the picked company, so another attempt goes without a company number until a row is
    // clicked again.
    NumSoc->clear();
    Systeme::AfficherMessage(v.message);
    return;
  }
  Libelle->setText(v.libelle);
  auto *carte = qobject_cast<FormAO *>(Ecrans::Obtenir(QStringLiteral("FormAO")));
  if (carte) {
    // Works on a copy of the card's current content, so what AppliquerACarte leaves alone is shown
    // again unchanged.
    ModAO::Fiche f = carte->fiche();
    SelectionSociete::AppliquerACarte(v, f);
    carte->afficherFiche(f);
  }
  Ecrans::Devant(QStringLiteral("FormAO"));
  close();
  // Unloading is put off because this runs inside the click of a button the window owns;
  // destroying both here would pull the sender from under its own signal.
  Ecrans::DechargerPlusTard(QStringLiteral("FormSelectSoc"), this);
}

void FormSelectSoc::Annuler_Click() {
  close();
  Ecrans::DechargerPlusTard(QStringLiteral("FormSelectSoc"), this);
}
