#pragma once
// Shared by the company identity reader and its listing scan.
#include <QtGlobal>

namespace AnalyseDesContenus::Interne {

// Lets pending window events run now and then while a long page is read (interface
// thread only; elsewhere it does nothing).
void laisserVivre(qsizetype ligne);

}  // namespace AnalyseDesContenus::Interne
