#include "common/ecrans.h"

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

struct Registre {
  QHash<QString, Ecrans::Fabrique> fabriques;
  QHash<QString, QPointer<QWidget>> instances;
  QStringList ordre;
};

Registre &registre() {
  static Registre r;
  return r;
}

QWidget *creerSubstitut(const QString &nom) {
  auto *w = new QWidget;
  w->setObjectName(nom);
  w->setWindowTitle(nom);
  auto *l = new QVBoxLayout(w);
  l->addWidget(new QLabel(QStringLiteral("%1 : écran non disponible dans cette version.").arg(nom), w));
  w->setProperty("substitut", true);
  return w;
}

}  // namespace

namespace Ecrans {

void Enregistrer(const QString &nom, Fabrique fabrique) {
  registre().fabriques.insert(nom, std::move(fabrique));
}

bool EstEnregistre(const QString &nom) { return registre().fabriques.contains(nom); }

QWidget *SiCharge(const QString &nom) {
  auto it = registre().instances.constFind(nom);
  return it == registre().instances.constEnd() ? nullptr : it->data();
}

bool EstCharge(const QString &nom) { return SiCharge(nom) != nullptr; }

QWidget *Obtenir(const QString &nom) {
  Registre &r = registre();
  if (QWidget *w = SiCharge(nom)) return w;
  const auto f = r.fabriques.constFind(nom);
  QWidget *w = f != r.fabriques.constEnd() ? (*f)() : creerSubstitut(nom);
  if (w->objectName().isEmpty()) w->setObjectName(nom);
  r.instances.insert(nom, w);
  r.ordre.removeAll(nom);
  r.ordre.append(nom);
  return w;
}

void Decharger(const QString &nom) {
  Registre &r = registre();
  QPointer<QWidget> w = r.instances.take(nom);
  r.ordre.removeAll(nom);
  delete w.data();
}

void DechargerTout() {
  const QStringList noms = registre().ordre;
  for (auto it = noms.crbegin(); it != noms.crend(); ++it) Decharger(*it);
  registre().instances.clear();
}

QStringList Charges() {
  QStringList noms;
  for (const QString &n : registre().ordre)
    if (EstCharge(n)) noms << n;
  return noms;
}

}  // namespace Ecrans
