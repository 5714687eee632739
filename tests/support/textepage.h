#pragma once
// A page of the program waited for as the user reads it: its text read again until it holds
// the one expected. The page answers later than it is asked, maybe after the caller returned:
// its answers go to a text that outlives the wait.
#include <QElapsedTimer>
#include <QString>
#include <QtTest>
#include <memory>

#include "ui/pageweb.h"

namespace Support {

// The text of `page` once it holds `attendu`, within `delaiMs`; the last text read otherwise.
inline QString attendreTextePage(PageWeb *page, const QString &attendu, int delaiMs = 30000) {
  const auto lu = std::make_shared<QString>();
  const auto demande = std::make_shared<bool>(false);  // a reading under way
  QElapsedTimer attente;
  attente.start();
  while (!lu->contains(attendu) && attente.elapsed() < delaiMs) {
    if (!*demande) {
      *demande = true;
      page->LireTexte([lu, demande](const QString &t) {
        *lu = t;
        *demande = false;
      });
    }
    QTest::qWait(20);
  }
  return *lu;
}

}  // namespace Support
