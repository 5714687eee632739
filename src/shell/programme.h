#pragma once
// The interactive program and its modes, as main() runs them: the application, the start-up
// binding list, the main window, the start-up and the event loop. The program file itself
// (src/shell/main.cpp) links nothing but the C library: it settles the allocator's huge pages
// (starting itself again once when needed), then loads this library with every folder's and
// Qt's, and calls this, so that a start loads and binds those libraries once.
#include <QtGlobal>

// Its name is looked up by the program file: a plain C name.
extern "C" Q_DECL_EXPORT int tamsrow_programme(int argc, char *argv[]);
