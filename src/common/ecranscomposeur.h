#pragma once
// The mail composer, reached from every folder without its header: a new message prepared,
// a template or a body put in. Each acts on the composer when it is loaded (callers bring it
// to the front first) and does nothing otherwise. Bound by the shell to FormEnvoiMail
// (src/shell/liaisons.cpp).
#include <QString>

#include "common/operation.h"

namespace Ecrans {

extern Operation<void()> ComposerNouveau;
extern Operation<void(const QString &modele)> ComposerModele;
extern Operation<void(const QString &html)> ComposerCorps;

}  // namespace Ecrans
