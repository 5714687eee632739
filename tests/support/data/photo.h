#pragma once
// Pictures of the windows a test drives, for a person to look at: saved only when
// TAMSROW_TEST_SHOTS names a folder.
#include <QString>

#include "support/data/basedetest.h"

class QWidget;

namespace Support {

// "-mariadb" on the MariaDB engine, so that both rows of a test keep their pictures; then
// "-WxH" when the test runs once more on a screen of that size (TAMSROW_TEST_ECRAN).
QString suffixe(Moteur moteur = moteurCourant());

// With TAMSROW_TEST_SHOTS set, the picture of `w` saved there as `nom`.png (the test fails
// when it cannot be written).
void photo(QWidget *w, const QString &nom);

}  // namespace Support
