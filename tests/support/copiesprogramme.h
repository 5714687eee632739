#pragma once
// The program started as a process of its own by the tests: the tests' build of it
// (bin/tamsrow-essai, tests/support/programmeessai_main.cpp), the same program whose tripwires of
// writes and reads (data/portail.h, data/visibilite.h) are armed as the in-process tests' are,
// and whose rings come back to the test that started it:
//
//   QProcess p;
//   QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
//   e.insert("TAMSROW_DATA", env.dossierDonnees());
//   Support::lancerProgramme(p, {"Auto"}, e);
//   p.waitForFinished(60000);  // each ring the copy reported fails the current test
//
// The copies the program starts in turn (the hidden "Auto" copy, a new window) are that build
// too and report into the same file. Rings read nowhere else are read when the copy ends, when
// a Support::Environnement ends and when the next copy starts: a ring never passes unseen.
// The shipped program holds none of this: only the tests' build arms anything.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

namespace Support {

// The tests' build of the program, beside the tests.
QString programmeEssai();

// Starts `p` on the tests' build of the program with `arguments` and the environment `e`, to
// which it adds the file its tripwires report into; the rings it reported are read, and fail the
// current test, when it ends. Check p.waitForStarted() as for any process.
void lancerProgramme(QProcess &p, const QStringList &arguments,
                     QProcessEnvironment e = QProcessEnvironment::systemEnvironment());

// The same for a test's own program that runs the program's code as another copy would (a test
// executable started again in a mode of its own): it arms its tripwires with armerFilsDeCopie.
void lancerCopie(QProcess &p, const QString &programme, const QStringList &arguments,
                 QProcessEnvironment e = QProcessEnvironment::systemEnvironment());

// The rings the copies reported since the last look (each: what rang, the table, the statement,
// the copy's argument, who acted, its stack), taken away.
QStringList sonneriesDesCopies();
// Fails the current test with them (outside a test function, stops the run); true when there
// were none.
bool releverCopies();

// --- in the copy --------------------------------------------------------------------------
// The environment variable naming the report file.
inline constexpr char kVariableRapport[] = "TAMSROW_ESSAI_FILS";
// Arms both tripwires of this process: each ring is appended to the file the test named (one
// line of JSON, written at once, so copies writing together do not mix their lines), or written
// to the error output when none is named. `contexte` tells who acts at the moment of the ring.
void armerFilsDeCopie(std::function<QString()> contexte = {});

}  // namespace Support
