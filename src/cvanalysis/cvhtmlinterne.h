#pragma once
// Shared by the CV renderers: the period splitter's two halves, before joining.
#include <QPair>
#include <QString>

namespace ModTamsrow::Interne {

// Date part and description of a dated line (ExtrairePeriode without the join).
QPair<QString, QString> DecouperPeriode(const QString &ligne);

}  // namespace ModTamsrow::Interne
