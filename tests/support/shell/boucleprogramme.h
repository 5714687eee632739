// The program's end as main() has it, for the tests that end the program: the application's
// loop runs until the program's exit (QCoreApplication::exit), with a guard.
#pragma once

#include <QCoreApplication>
#include <QTimer>
#include <functional>

namespace Support {

// Runs the application's loop, `auDebut` called first inside it, until the program ends it;
// the exit code, or -1 when it did not end within `delaiMs`. An exit() that comes outside
// any loop leaves Qt's "quit now" flag set, and every later event loop of the test returns at
// once (a signal wait, a page load, a dialog); exec() clears it and ends on the next exit().
inline int boucleJusquALaFin(const std::function<void()> &auDebut = {}, int delaiMs = 10000) {
  bool delaiDepasse = false;
  QTimer garde;
  garde.setSingleShot(true);
  QObject::connect(&garde, &QTimer::timeout, [&delaiDepasse] {
    delaiDepasse = true;
    QCoreApplication::exit(-1);
  });
  if (auDebut) QTimer::singleShot(0, &garde, auDebut);
  garde.start(delaiMs);
  const int code = QCoreApplication::exec();
  return delaiDepasse ? -1 : code;
}

}  // namespace Support
