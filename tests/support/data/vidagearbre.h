#pragma once
// A company tree written out node by node, to compare a tree put together piece by piece
// with the one a rebuild gives.
#include <QStringList>
#include <QTreeWidget>
#include <algorithm>

#include "companies/listesocietes.h"

namespace VidageArbre {

// Every node, in order: the key and the caption, children indented (the children of a group
// not opened yet are made for it).
inline QStringList vidage(const QTreeWidget *t) {
  if (const auto *liste = qobject_cast<const ListeSocietes *>(t))
    const_cast<ListeSocietes *>(liste)->ToutDevelopper();
  QStringList l;
  for (int i = 0; i < t->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *g = t->topLevelItem(i);
    l << ListeSocietes::Cle(g) + QLatin1Char('|') + g->text(0);
    for (int j = 0; j < g->childCount(); ++j)
      l << QStringLiteral("  ") + ListeSocietes::Cle(g->child(j)) + QLatin1Char('|') +
               g->child(j)->text(0);
  }
  return l;
}

// The first difference of two dumps, for a failure message.
inline QString difference(const QStringList &a, const QStringList &b) {
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
    if (a.value(i) != b.value(i))
      return QStringLiteral("ligne %1 : « %2 » au lieu de « %3 »")
          .arg(i)
          .arg(a.value(i), b.value(i));
  return {};
}

}  // namespace VidageArbre
