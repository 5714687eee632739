#pragma once
// CV heads assembled at run time from the pieces French, Belgian, Swiss and Luxembourg
// CVs are made of (name layouts, addresses, phones in their national and international
// shapes, labels, separators, birth wordings, columns flattened by a converter), each
// with its answers. Every person, street and number is invented; the same seed gives
// the same texts.
#include <QList>
#include <QString>

namespace FormesGenerees {

struct Tete {
  QString texte;
  QString nom, prenom, email, telephone, mobile, adresse1, cp, ville, pays, naissance;
  QString description;  // the shapes used, to tell a failure's cause
};

QList<Tete> generer(int nombre, quint32 graine = 73);

}  // namespace FormesGenerees
