#include "common/editions.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>
#include <QTextEdit>
#include <QWidget>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/journal.h"
#include "common/message.h"

FenetreEdition::~FenetreEdition() = default;

QString FenetreEdition::QuestionSortie() const {
  return Systeme::kQuestionEnregistrer;
}

namespace Editions {

namespace {

bool g_conclusion = false;

// The windows whose save is under way (how deep), and those asked to close meanwhile.
QHash<const FenetreEdition *, int> &editions_enregistrements() {
  static QHash<const FenetreEdition *, int> h;
  return h;
}
QSet<const FenetreEdition *> &editions_fermeturesDifferees() {
  static QSet<const FenetreEdition *> s;
  return s;
}

QString nomFenetre(FenetreEdition *e) {
  const auto *w = dynamic_cast<const QWidget *>(e);
  if (!w) return QStringLiteral("?");
  const QWidget *f = w->window();
  return f->windowTitle().trimmed().isEmpty() ? f->objectName() : f->windowTitle().trimmed();
}

// The window of `e` in front of the user before it asks.
void montrer(FenetreEdition *e, const QString &ecran) {
  auto *w = dynamic_cast<QWidget *>(e);
  if (!w) return;
  if (!w->isVisible() && !ecran.isEmpty()) Ecrans::Devant(ecran);
  QWidget *f = w->window();
  // A window system without a stack of windows (offscreen) has nothing to raise.
  if (!f->isVisible() || QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  if (f->isMinimized()) f->showNormal();
  f->raise();
  f->activateWindow();
}

struct Trouvee {
  FenetreEdition *edition;
  QString ecran;
};

QList<Trouvee> trouver() {
  QList<Trouvee> l;
  QList<const QWidget *> vues;
  for (const QString &nom : Ecrans::Charges()) {
    QWidget *ecran = Ecrans::SiCharge(nom);
    if (!ecran) continue;
    QList<QWidget *> widgets{ecran};
    widgets += ecran->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
      auto *e = dynamic_cast<FenetreEdition *>(w);
      if (!e || vues.contains(w)) continue;
      vues << w;
      l.append({e, nom});
    }
  }
  return l;
}

bool conclure(FenetreEdition *e, Facon facon, const QString &ecran) {
  if (!e) return true;
  // A save under way tells its own outcome: no question behind its message, the close waits
  // for its end.
  if (EnregistrementEnCours(e)) {
    if (facon == Facon::SansQuestion) return true;
    editions_fermeturesDifferees().insert(e);
    return false;
  }
  if (!e->EditionEnCours()) return true;
  if (facon == Facon::SansQuestion) {
    if (e->EnregistrerEdition()) return true;
    Systeme::LogError(QStringLiteral("Editions - fin de session"), 0,
                      QStringLiteral("Modifications non enregistrées : ") + nomFenetre(e));
    return true;
  }
  const QScopedValueRollback garde(g_conclusion, true);
  if (e->RegleSortie() == FenetreEdition::Regle::Enregistrer && e->EnregistrerEdition())
    return true;
  // An edit to ask about, or an autosave the base refused (the window said why): its window
  // in front, the question over it, whatever window is closing.
  montrer(e, ecran);
  auto *w = dynamic_cast<QWidget *>(e);
  const Systeme::Demandeuse demandeuse(w ? w->window() : nullptr);
  switch (Systeme::DemanderEnregistrement(e->QuestionSortie())) {
    case Systeme::ChoixFermeture::Enregistrer:
      return e->EnregistrerEdition();
    case Systeme::ChoixFermeture::Abandonner:
      e->AbandonnerEdition();
      return true;
    case Systeme::ChoixFermeture::Annuler:
      break;
  }
  return false;
}

}  // namespace

Enregistrement::Enregistrement(FenetreEdition *edition) : m_edition(edition) {
  if (m_edition) ++editions_enregistrements()[m_edition];
}

Enregistrement::~Enregistrement() {
  if (!m_edition) return;
  auto &h = editions_enregistrements();
  if (--h[m_edition] > 0) return;
  h.remove(m_edition);
  if (!editions_fermeturesDifferees().remove(m_edition)) return;
  // The close asked during the save: done now that nothing is left to ask about; a failed
  // save keeps the window with what was typed (it said why).
  if (m_edition->EditionEnCours()) return;
  if (auto *w = dynamic_cast<QWidget *>(m_edition)) {
    const QPointer<QWidget> fenetre = w->window();
    QMetaObject::invokeMethod(
        fenetre,
        [fenetre] {
          if (fenetre) fenetre->close();
        },
        Qt::QueuedConnection);
  }
}

bool EnregistrementEnCours(const FenetreEdition *edition) {
  return editions_enregistrements().value(edition) > 0;
}

bool FermetureDifferee(const FenetreEdition *edition) {
  return editions_fermeturesDifferees().contains(edition);
}

bool Conclure(FenetreEdition *edition, Facon facon) {
  if (g_conclusion && facon == Facon::Utilisateur) return false;
  return conclure(edition, facon, QString());
}

bool Fermeture(FenetreEdition *edition, QCloseEvent *evenement) {
  const bool libre = Conclure(edition);
  evenement->setAccepted(libre);
  return libre;
}

bool ConclureToutes(Facon facon) {
  if (g_conclusion && facon == Facon::Utilisateur) return false;
  for (const Trouvee &t : trouver()) {
    // A window closed by an earlier answer is no longer asked about.
    if (!Ouvertes().contains(t.edition)) continue;
    if (!conclure(t.edition, facon, t.ecran)) return false;
  }
  return true;
}

QList<FenetreEdition *> Ouvertes() {
  QList<FenetreEdition *> l;
  for (const Trouvee &t : trouver()) l << t.edition;
  return l;
}

QList<FenetreEdition *> EnCours() {
  QList<FenetreEdition *> l;
  for (FenetreEdition *e : Ouvertes())
    if (e->EditionEnCours()) l << e;
  return l;
}

QString Empreinte(const QWidget *racine) {
  if (!racine) return QString();
  QString e;
  auto ajouter = [&e](const QObject *o, const QString &valeur) {
    e += o->objectName() + QLatin1Char('=') + valeur + QChar(0x1F);
  };
  QList<const QWidget *> widgets{racine};
  for (const QWidget *w : racine->findChildren<QWidget *>()) widgets << w;
  for (const QWidget *w : widgets) {
    if (const auto *l = qobject_cast<const QLineEdit *>(w)) {
      // A spin box's own line edit is read through the spin box.
      if (!l->isReadOnly() && !qobject_cast<const QAbstractSpinBox *>(l->parentWidget()) &&
          !qobject_cast<const QComboBox *>(l->parentWidget()))
        ajouter(l, l->text());
    } else if (const auto *p = qobject_cast<const QPlainTextEdit *>(w)) {
      if (!p->isReadOnly()) ajouter(p, p->toPlainText());
    } else if (const auto *t = qobject_cast<const QTextEdit *>(w)) {
      if (!t->isReadOnly()) ajouter(t, t->toHtml());
    } else if (const auto *c = qobject_cast<const QComboBox *>(w)) {
      ajouter(c, c->currentText());
    } else if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w)) {
      if (!s->isReadOnly()) ajouter(s, s->text());
    } else if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
      if (b->isCheckable()) ajouter(b, b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
  }
  return e;
}

}  // namespace Editions
