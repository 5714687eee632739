/*
 * Keeps one live instance per screen name, built on demand by a registered factory or replaced by
 * a placeholder, and lets callers reach a screen by name or through operations bound elsewhere.
 * Obtenir creates and records a screen; Devant also brings it forward, through the bound placer if
 * there is one. Decharger takes the screen out of the registry at once, but while a handler waits
 * in a nested event loop it only hides the widget and queues it, and a timer destroys it later.
 * Appeler invokes a slot by name through Qt's meta-object system, so the caller needs no screen
 * header.
 */
#include "common/ecrans.h"

#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QMetaMethod>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "common/attentemessage.h"
#include "common/ecranscomposeur.h"
#include "common/ecransfiches.h"
#include "common/gardesecrans.h"
#include "common/message.h"

namespace {

// Instances are held by QPointer, so a screen destroyed by other means reads as null instead of
// dangling. Its name may then linger in ordre until the screen is created again or unloaded.
struct Registre {
  QHash<QString, Ecrans::Fabrique> fabriques;
  QHash<QString, QPointer<QWidget>> instances;
  QStringList ordre;
  // Unloaded while a message box waited: destroyed once no box waits.
  QList<QPointer<QWidget>> differes;
  bool detruireArme = false;
};

// Built on the first call, so a factory can be registered during static initialisation, whatever
// the order of the source files.
Registre &registre() {
  static Registre r;
  return r;
}

QWidget *creerSubstitut(const QString &nom) {
  auto *w = new QWidget;
  w->setObjectName(nom);
  w->setWindowTitle(nom);
  auto *l = new QVBoxLayout(w);
  l->addWidget(
      new QLabel(QStringLiteral("%1 : écran non disponible dans cette version.").arg(nom), w));
  // Marks the widget as a placeholder, to tell it from a real screen.
  w->setProperty("substitut", true);
  return w;
}

// The list is emptied before the loop, so a handler run by hide() or by a destructor can queue
// another screen without changing the list being walked. Each pointer is read again after hide(),
// which may itself have led to the widget's end.
void detruireDifferes() {
  Registre &r = registre();
  const QList<QPointer<QWidget>> l = std::exchange(r.differes, {});
  for (const QPointer<QWidget> &w : l) {
    if (w) w->hide();
    delete w.data();
  }
}

// Whether a handler waits under the events now run: a box waiting for its answer, or any
// wait that runs events (a dialog, a transfer's wait) nested in the program's own loop.
bool attenteEnCours() {
  return Systeme::MessagesEnAttente() > 0 || QThread::currentThread()->loopLevel() > 1;
}

// A box's wait runs events under the handler that showed it: the screen it belongs to is
// destroyed only once every box has its answer and the handler has returned.
void armerDestruction() {
  Registre &r = registre();
  if (r.detruireArme || !QCoreApplication::instance()) return;
  r.detruireArme = true;
  QTimer::singleShot(50, QCoreApplication::instance(), [] {
    registre().detruireArme = false;
    if (attenteEnCours())
      armerDestruction();
    else
      detruireDifferes();
  });
}

}  // namespace

namespace Ecrans {

// Replacing a factory leaves an instance already loaded as it is; the new one serves from the next
// creation.
void Enregistrer(const QString &nom, Fabrique fabrique) {
  registre().fabriques.insert(nom, std::move(fabrique));
}

bool EstEnregistre(const QString &nom) {
  return registre().fabriques.contains(nom);
}

QStringList Enregistres() {
  QStringList noms = registre().fabriques.keys();
  noms.sort();
  return noms;
}

// Null both for a name never loaded and for a screen whose widget has since been destroyed.
QWidget *SiCharge(const QString &nom) {
  auto it = registre().instances.constFind(nom);
  return it == registre().instances.constEnd() ? nullptr : it->data();
}

bool EstCharge(const QString &nom) {
  return SiCharge(nom) != nullptr;
}

// The screen is recorded only after its factory returns, so a factory must not ask for its own
// screen by name. Returns null when the user's rights refuse the screen, so callers must test the
// result.
QWidget *Obtenir(const QString &nom) {
  Registre &r = registre();
  if (QWidget *w = SiCharge(nom)) return w;
  // A screen its right guards is not created for a user without that right.
  if (const QString refus = Refus(nom); !refus.isEmpty()) {
    Systeme::AfficherMessage(refus);
    return nullptr;
  }
  const auto f = r.fabriques.constFind(nom);
  QWidget *w = f != r.fabriques.constEnd() ? (*f)() : creerSubstitut(nom);
  if (w->objectName().isEmpty()) w->setObjectName(nom);
  r.instances.insert(nom, w);
  // The name may remain from an instance destroyed outside Decharger; removing it first avoids a
  // duplicate and puts the new one last.
  r.ordre.removeAll(nom);
  r.ordre.append(nom);
  return w;
}

void Decharger(const QString &nom) {
  Registre &r = registre();
  // Taken out before anything is hidden or destroyed, so handlers that run meanwhile no longer
  // find this instance by name.
  QPointer<QWidget> w = r.instances.take(nom);
  r.ordre.removeAll(nom);
  if (!w) return;
  if (attenteEnCours()) {
    w->hide();
    r.differes << w;
    armerDestruction();
    return;
  }
  // Hidden first, while the whole screen still exists: the focus leaves its field there
  // (an editing-finished handler runs on it), not inside QWidget's destructor, after the
  // screen's own members are gone.
  w->hide();
  delete w.data();
}

void DechargerTout() {
  // A copy, because Decharger edits the registry's own list. Walked backwards, so the last screen
  // created goes first.
  const QStringList noms = registre().ordre;
  for (auto it = noms.crbegin(); it != noms.crend(); ++it) Decharger(*it);
  registre().instances.clear();
  // With no wait under way, the queued screens go now instead of at the next timer tick.
  if (!attenteEnCours()) detruireDifferes();
}

bool EnDestruction(const QWidget *w) {
  if (!w) return false;
  for (const QPointer<QWidget> &d : std::as_const(registre().differes))
    if (d.data() == w) return true;
  return false;
}

QStringList Charges() {
  QStringList noms;
  for (const QString &n : registre().ordre)
    if (EstCharge(n)) noms << n;
  return noms;
}

Operation<QWidget *(const QString &)> PlaceurEcrans(
    "Ecrans::Placeur", nullptr,
    Optionnelle{"the main window binds it while it exists; without it a screen is shown and "
                "raised"});

void DefinirPlaceur(Placeur placeur) {
  PlaceurEcrans.Lier(std::move(placeur));
}

QWidget *Devant(const QString &nom) {
  if (PlaceurEcrans) return PlaceurEcrans(nom);
  QWidget *w = Obtenir(nom);
  if (w) {
    w->show();
    w->raise();
  }
  return w;
}

namespace {

// Searched from the end, where the most derived class has its methods, so a screen's own version
// is found before an inherited one. Signals are skipped because invoking one would emit it.
// Overloads are told apart by argument count alone, not by type.
int indexOperation(const QObject *ecran, const char *operation, int nbArguments) {
  const QMetaObject *mo = ecran->metaObject();
  for (int i = mo->methodCount() - 1; i >= 0; --i) {
    const QMetaMethod m = mo->method(i);
    if (m.methodType() == QMetaMethod::Signal) continue;
    if (m.name() == operation && m.parameterCount() == nbArguments) return i;
  }
  return -1;
}

}  // namespace

// The limit of six matches the argument slots passed to invoke. The call is direct, so it has
// finished on return.
bool Appeler(QWidget *ecran, const char *operation, const QVariantList &arguments,
             QVariant *retour) {
  if (!ecran || arguments.size() > 6) return false;
  const int i = indexOperation(ecran, operation, int(arguments.size()));
  if (i < 0) return false;
  const QMetaMethod m = ecran->metaObject()->method(i);
  // The converted copies must stay alive until the call ends, since each QGenericArgument only
  // points at its value.
  QVariantList valeurs = arguments;
  QGenericArgument a[6];
  for (int k = 0; k < valeurs.size(); ++k) {
    if (!valeurs[k].convert(m.parameterMetaType(k))) return false;
    a[k] = QGenericArgument(m.parameterMetaType(k).name(), valeurs[k].constData());
  }
  QVariant resultat;
  QGenericReturnArgument r;
  if (m.returnMetaType().isValid() && m.returnMetaType().id() != QMetaType::Void) {
    // A default value of the return type gives the call storage to write its result into.
    resultat = QVariant(m.returnMetaType());
    r = QGenericReturnArgument(m.returnMetaType().name(), resultat.data());
  }
  const bool ok = m.invoke(ecran, Qt::DirectConnection, r, a[0], a[1], a[2], a[3], a[4], a[5]);
  if (ok && retour) *retour = resultat;
  return ok;
}

bool AppelerEcran(const QString &nom, const char *operation, const QVariantList &arguments,
                  QVariant *retour) {
  // A screen refused by Obtenir arrives as null, and Appeler then returns false.
  return Appeler(Obtenir(nom), operation, arguments, retour);
}

void DechargerPlusTard(const QString &nom, QWidget *ecran) {
  if (!ecran) return;
  ecran->hide();
  QPointer<QWidget> p(ecran);
  // With the screen as context, the timer is dropped if the screen dies first. The name is checked
  // again because another instance may have taken it by then, and that one must stay.
  QTimer::singleShot(0, ecran, [nom, p] {
    if (p && SiCharge(nom) == p) Decharger(nom);
  });
}

// Defined here and bound elsewhere, so callers need only the operation headers, not those of the
// screens.
Operation<void(const QString &)> AfficherSectionGuide("Ecrans::AfficherSectionGuide");
Operation<void(qint64)> AfficherSociete("Ecrans::AfficherSociete");
Operation<void(qint64)> AfficherCandidat("Ecrans::AfficherCandidat");
Operation<void()> RechargerSocietes("Ecrans::RechargerSocietes");
Operation<void()> RechargerCandidats("Ecrans::RechargerCandidats");
Operation<void()> RafraichirSuiviSociete("Ecrans::RafraichirSuiviSociete");
Operation<void()> RafraichirAlertesSociete("Ecrans::RafraichirAlertesSociete");
Operation<void()> RafraichirFinanceSociete("Ecrans::RafraichirFinanceSociete");
Operation<void()> RechargerAffectationsCandidats("Ecrans::RechargerAffectationsCandidats");
Operation<void(qint64, bool)> MarquerAffectationCandidat("Ecrans::MarquerAffectationCandidat");
Operation<void()> RechargerCampagne("Ecrans::RechargerCampagne");
Operation<void()> ReinitialiserFiltreCandidats("Ecrans::ReinitialiserFiltreCandidats");
Operation<bool(qint64)> AfficherOffre("Ecrans::AfficherOffre");
Operation<void(qint64, qint64)> AfficherEvenement("Ecrans::AfficherEvenement");
Operation<qint64()> OffreAffichee("Ecrans::OffreAffichee");
Operation<bool()> CampagneEnCours("Ecrans::CampagneEnCours");
Operation<void()> ComposerNouveau("Ecrans::ComposerNouveau");
Operation<void(const QString &)> ComposerModele("Ecrans::ComposerModele");
Operation<void(const QString &)> ComposerCorps("Ecrans::ComposerCorps");

void AfficherParam(int page) {
  QWidget *parametres = Devant(QStringLiteral("FormParametres"));
  // When the window has no such operation, as with a placeholder, the page is kept as a property
  // instead. Null means the screen was refused, and nothing is done.
  if (!Appeler(parametres, "AfficherParam", QVariant(page)) && parametres)
    parametres->setProperty("PageAffichee", page);
}

}  // namespace Ecrans
