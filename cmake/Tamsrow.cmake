# Helpers shared by every folder's CMakeLists.txt.

set(TAMSROW_WARNINGS -Wall -Wextra)
set(TAMSROW_PCH_HEADERS
  <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QDateTime>
  <QtCore/QHash> <QtCore/QList> <QtCore/QMap> <QtCore/QFile> <QtCore/QDir>
  <QtCore/QRegularExpression> <QtCore/QLocale> <QtCore/QDebug>
  <vector> <string> <memory> <functional> <optional>)

# Layers of the source folders. A folder's library links, and its sources include, only
# folders of lower layers (its own files aside); a call upwards goes through an operation
# declared below (common/operation.h) and bound by the shell, or through the screen registry.
set(TAMSROW_COUCHES
  "common:1" "data:2"
  "ui:3" "mailfolder:3" "events:3" "cvanalysis:3" "cvimport:3"
  "documents:4" "mail:4" "imports:4" "processes:4" "maintenance:4"
  "companies:5" "agenda:5" "candidates:5" "offers:5" "reports:5" "settings:5" "sync:5" "web:5"
  "alerts:5" "compose:5" "calls:5" "campaigns:5"
  "finance:5" "mailintake:5" "mailbox:5"
  "shell:6")
foreach(entree ${TAMSROW_COUCHES})
  string(REPLACE ":" ";" paire ${entree})
  list(GET paire 0 dossier)
  list(GET paire 1 couche)
  set(TAMSROW_COUCHE_${dossier} ${couche})
  list(APPEND TAMSROW_DOSSIERS ${dossier})
endforeach()

# Stops the configuration when folder `name` links or includes a folder of its own layer
# or above.
function(tamsrow_verifier_couches name srcs)
  set(couche ${TAMSROW_COUCHE_${name}})
  if(NOT couche)
    message(FATAL_ERROR "src/${name} : dossier sans couche (cmake/Tamsrow.cmake, TAMSROW_COUCHES)")
  endif()
  foreach(lib ${ARGN})
    if(lib MATCHES "^tamsrow_(.+)$" AND DEFINED TAMSROW_COUCHE_${CMAKE_MATCH_1})
      set(autre ${CMAKE_MATCH_1})
      if(NOT TAMSROW_COUCHE_${autre} LESS couche)
        message(FATAL_ERROR "src/${name} (couche ${couche}) ne peut pas lier src/${autre} "
                            "(couche ${TAMSROW_COUCHE_${autre}})")
      endif()
    endif()
  endforeach()
  foreach(src ${srcs})
    file(STRINGS ${src} inclusions REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
    foreach(ligne ${inclusions})
      if(ligne MATCHES "\"([a-z]+)/" AND DEFINED TAMSROW_COUCHE_${CMAKE_MATCH_1})
        set(autre ${CMAKE_MATCH_1})
        if(NOT autre STREQUAL name AND NOT TAMSROW_COUCHE_${autre} LESS couche)
          message(FATAL_ERROR "${src} : src/${name} (couche ${couche}) ne peut pas inclure "
                              "src/${autre} (couche ${TAMSROW_COUCHE_${autre}})")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# The precompiled headers are compiled once, each by a small target of its own, and
# reused by every library (tamsrow_pch) or every test (tamsrow_pch_tests): the compiler
# takes a precompiled header only where the macros its headers test are defined alike,
# which these targets ensure (see tamsrow_test for the tests' Qt modules).
function(tamsrow_pch_donor donor)
  cmake_parse_arguments(A "" "" "HEADERS;LIBS;DEFINITIONS" ${ARGN})
  set(src ${CMAKE_BINARY_DIR}/${donor}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "// Compiles the shared precompiled header.\n")
  add_library(${donor} OBJECT ${src})
  target_compile_options(${donor} PRIVATE ${TAMSROW_WARNINGS})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Without a time stamp inside, the compiler cache can serve the header and its users.
    target_compile_options(${donor} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
  target_compile_definitions(${donor} PRIVATE ${A_DEFINITIONS})
  target_link_libraries(${donor} PRIVATE ${A_LIBS})
  target_precompile_headers(${donor} PRIVATE ${A_HEADERS})
endfunction()

# AUTOMOC's mocs_compilation.cpp is nearly always empty for a test (it includes its own .moc):
# loading the precompiled header would cost more than compiling it. A library's holds the moc
# code of its headers' classes: under clang, which reads the header lazily, the precompiled
# header halves its compilation (measured 15.5 s -> 6.9 s over six folders); g++ maps the whole
# header, so it goes without there too.
function(tamsrow_moc_sans_pch target)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Unity build of the folders' libraries: their .cpp files are compiled TAMSROW_UNITE at a
# time as one file, so the headers they share are read once per group instead of once per
# file. Hence a file's private helpers (anonymous namespace, static) must have names no
# other file of its folder uses: prefix them with something of the file. A file that cannot
# join (a library header that clashes with Qt's macros) is left out by
# tamsrow_hors_unite(file...) in its folder's CMakeLists.txt; the GLib-based ones are
# left out here by themselves. -DTAMSROW_UNITE=1 compiles file by file.
set(TAMSROW_UNITE 8 CACHE STRING "Sources compiled together in a library's unity build (1: none)")

function(tamsrow_hors_unite)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# tamsrow_library(name [LIBS ...] [PUBLIC_LIBS ...] [SANS subfolder...])
# A shared library tamsrow_<name> built from every .cpp/.h/.qrc of the calling folder
# (subfolders included, but those named by SANS: plugins, see tamsrow_module). Its headers are reached as "<name>/header.h" by users.
# Shared, so that each test links only its own code: static libraries were copied,
# debug information included, into every test executable.
function(tamsrow_library name)
  cmake_parse_arguments(A "" "" "LIBS;PUBLIC_LIBS;SANS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  # Removed by name, not by a pattern: the checkout's path may hold "+", "(" or "[".
  foreach(sans ${A_SANS})
    file(GLOB_RECURSE sans_srcs ${CMAKE_CURRENT_SOURCE_DIR}/${sans}/*)
    if(sans_srcs)
      list(REMOVE_ITEM srcs ${sans_srcs})
    endif()
  endforeach()
  tamsrow_verifier_couches(${name} "${srcs}" ${A_LIBS} ${A_PUBLIC_LIBS})
  set(target tamsrow_${name})
  add_library(${target} SHARED ${srcs})
  set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${TAMSROW_BIN_DIR})
  # Every symbol the library uses comes from what it links (lower layers): a missing link
  # fails here rather than when a program loads it.
  # (Not in the fuzz build: the sanitizers' runtime is linked into the executables only.)
  if(NOT TAMSROW_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${TAMSROW_WARNINGS})
  target_compile_definitions(${target} PUBLIC QT_NO_CAST_FROM_BYTEARRAY)
  target_link_libraries(${target} PUBLIC Qt6::Core ${A_PUBLIC_LIBS} PRIVATE ${A_LIBS})
  if(NOT TARGET tamsrow_pch)
    tamsrow_pch_donor(tamsrow_pch HEADERS ${TAMSROW_PCH_HEADERS} LIBS Qt6::Core
                      DEFINITIONS QT_NO_CAST_FROM_BYTEARRAY)
  endif()
  target_precompile_headers(${target} REUSE_FROM tamsrow_pch)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    tamsrow_moc_sans_pch(${target})
  endif()
  if(TAMSROW_UNITE GREATER 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                                               UNITY_BUILD_BATCH_SIZE ${TAMSROW_UNITE})
    # GLib's headers (GMime, libmdb) hold a member named "signals", a Qt keyword macro that
    # an earlier file of the group would have defined.
    foreach(src ${srcs})
      if(src MATCHES "\\.cpp$")
        file(STRINGS ${src} glib REGEX "^[ \t]*#[ \t]*include[ \t]*<(gmime|glib|gio|mdbtools)")
        if(glib)
          tamsrow_hors_unite(${src})
        endif()
      endif()
    endforeach()
  endif()
  set_property(GLOBAL APPEND PROPERTY TAMSROW_LIBRARIES ${target})
endfunction()

# tamsrow_module(folder subfolder LIBS ...)
# A plugin tamsrow_<subfolder> (libtamsrow_<subfolder>.so beside the libraries, loaded with
# QPluginLoader by its folder's library), from the .cpp/.h of src/<folder>/<subfolder>, held
# to the layer rule of <folder>. No program links it: each program and test that may load it
# depends on it, and it is installed with the libraries.
function(tamsrow_module dossier nom)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${nom}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${nom}/*.h)
  tamsrow_verifier_couches(${dossier} "${srcs}" ${A_LIBS})
  set(target tamsrow_${nom})
  add_library(${target} MODULE ${srcs})
  set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${TAMSROW_BIN_DIR}
                                             AUTOMOC ON)
  if(NOT TAMSROW_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  target_compile_options(${target} PRIVATE ${TAMSROW_WARNINGS})
  target_link_libraries(${target} PRIVATE ${A_LIBS})
  set_property(GLOBAL APPEND PROPERTY TAMSROW_MODULES ${target})
endfunction()

# tamsrow_test(name SOURCES ... [LIBS ...] [DISPLAY [ECRAN WxHxD] [GESTIONNAIRE]] [MARIADB]
#              [LOCALE_C [function ...]] [TIMEOUT s])
# A Qt Test executable registered with ctest. It runs offscreen under the French locale of
# the users' desktops (fr_FR.UTF-8: decimal comma, French names); DISPLAY runs it under
# xvfb-run instead, GESTIONNAIRE there under a window manager (openbox, which frames, stacks
# and focuses the windows as a user's desktop does: scripts/with-window-manager); MARIADB marks it as needing the private server that ./test starts (it
# fails, never skips, when the server is missing). LOCALE_C runs it a second time under
# C.UTF-8 (test <name>.C, label locale-c), whole or only the test functions named, for the
# tests of numbers, dates and imports that must read and write the same under either.
function(tamsrow_test name)
  cmake_parse_arguments(A "DISPLAY;MARIADB;GESTIONNAIRE" "TIMEOUT;ECRAN" "SOURCES;LIBS;LOCALE_C"
                        ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TAMSROW_BIN_DIR})
  target_compile_options(${name} PRIVATE ${TAMSROW_WARNINGS})
  # Every test has the Qt modules QtTest's headers look for (Gui and Widgets come with
  # the common library), so that all of them take the one precompiled header.
  set(test_libs tamsrow_testsupport Qt6::Test Qt6::Widgets Qt6::Network)
  target_link_libraries(${name} PRIVATE ${test_libs} ${A_LIBS})
  # The PDF reader's child process, which any test reading a CV may start.
  if(TARGET tamsrow-lecturepdf)
    add_dependencies(${name} tamsrow-lecturepdf)
  endif()
  # The plugins the libraries load (the web engine's), which any test showing a page needs.
  get_property(modules GLOBAL PROPERTY TAMSROW_MODULES)
  if(modules)
    add_dependencies(${name} ${modules})
  endif()
  if(NOT TARGET tamsrow_pch_tests)
    tamsrow_pch_donor(tamsrow_pch_tests HEADERS ${TAMSROW_PCH_HEADERS} <QtTest/QtTest>
                      LIBS ${test_libs})
  endif()
  target_precompile_headers(${name} REUSE_FROM tamsrow_pch_tests)
  tamsrow_moc_sans_pch(${name})
  if(A_DISPLAY)
    # ECRAN: the X screen's size (a user's 1366x768x24, say); 1600x1000x24 by default.
    if(NOT A_ECRAN)
      set(A_ECRAN 1600x1000x24)
    endif()
    set(lanceur "")
    if(A_GESTIONNAIRE)
      set(lanceur ${CMAKE_SOURCE_DIR}/scripts/with-window-manager)
    endif()
    set_property(GLOBAL PROPERTY TAMSROW_LANCEUR_${name} "${lanceur}")
    set(commande xvfb-run -a -s "-screen 0 ${A_ECRAN}" ${lanceur} $<TARGET_FILE:${name}>)
    # ./test exports the offscreen platform for the rest; these need the real X server.
    set(plateforme xcb)
  else()
    set(commande ${name})
    set(plateforme offscreen)
  endif()
  if(A_TIMEOUT)
    set(delai ${A_TIMEOUT})
  else()
    set(delai 300)
  endif()
  set(noms ${name})
  if(DEFINED A_LOCALE_C OR "LOCALE_C" IN_LIST A_KEYWORDS_MISSING_VALUES)
    list(APPEND noms ${name}.C)
  endif()
  foreach(test IN LISTS noms)
    set(locale fr_FR.UTF-8)
    set(labels "")
    if(test STREQUAL "${name}.C")
      add_test(NAME ${test} COMMAND ${commande} ${A_LOCALE_C})
      set(locale C.UTF-8)
      list(APPEND labels locale-c)
    else()
      add_test(NAME ${test} COMMAND ${commande})
    endif()
    # Pages drawn by the processor, as the program draws them (PageWeb::ChoisirRendu).
    set(env "QT_QPA_PLATFORM=${plateforme};QTWEBENGINE_DISABLE_SANDBOX=1;QT_QUICK_BACKEND=software;LC_ALL=${locale};TZ=Europe/Paris")
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${env}"
                         WORKING_DIRECTORY ${TAMSROW_BIN_DIR} TIMEOUT ${delai})
    if(A_MARIADB)
      list(APPEND labels mariadb)
    endif()
    if(labels)
      set_tests_properties(${test} PROPERTIES LABELS "${labels}")
    endif()
  endforeach()
endfunction()

# tamsrow_test_ecran(name WxHxD): the DISPLAY test `name` run once more, as the test
# `name_WxH`, on an X screen of that size (with its environment, folder, time limit and
# labels, and its window manager); TAMSROW_TEST_ECRAN=WxH tells it apart, so that its pictures
# keep their own names.
function(tamsrow_test_ecran name ecran)
  string(REGEX REPLACE "x[0-9]+$" "" taille ${ecran})
  set(variante ${name}_${taille})
  get_property(lanceur GLOBAL PROPERTY TAMSROW_LANCEUR_${name})
  add_test(NAME ${variante} COMMAND xvfb-run -a -s "-screen 0 ${ecran}" ${lanceur}
                                    $<TARGET_FILE:${name}>)
  foreach(propriete ENVIRONMENT WORKING_DIRECTORY TIMEOUT LABELS)
    get_test_property(${name} ${propriete} valeur)
    if(valeur)
      set_tests_properties(${variante} PROPERTIES ${propriete} "${valeur}")
    endif()
  endforeach()
  set_property(TEST ${variante} APPEND PROPERTY ENVIRONMENT TAMSROW_TEST_ECRAN=${taille})
endfunction()

# tamsrow_benchmark(name SOURCES ... [LIBS ...]): a Google Benchmark executable in
# build/bench, not run by ctest. scripts/bench builds (target tamsrow_benchmarks) and runs
# them; the default build leaves them out unless TAMSROW_BUILD_BENCHMARKS is on.
function(tamsrow_benchmark name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  if(TAMSROW_BUILD_BENCHMARKS)
    add_executable(${name} ${A_SOURCES})
  else()
    add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES})
  endif()
  if(NOT TARGET tamsrow_benchmarks)
    add_custom_target(tamsrow_benchmarks)
  endif()
  add_dependencies(tamsrow_benchmarks ${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
                                           INSTALL_RPATH "\$ORIGIN/../bin")
  # The PDF reader's child process lies in the programs' folder, not beside the benchmarks:
  # a benchmark that reads CVs names it (cvimport/pagespdf.h, FixerLecteurPdf) to read PDFs
  # as the program does.
  if(TARGET tamsrow-lecturepdf)
    add_dependencies(${name} tamsrow-lecturepdf)
    target_compile_definitions(${name} PRIVATE
                               TAMSROW_LECTEUR_PDF="$<TARGET_FILE:tamsrow-lecturepdf>")
  endif()
  get_property(modules GLOBAL PROPERTY TAMSROW_MODULES)
  if(modules)
    add_dependencies(${name} ${modules})
  endif()
  target_compile_options(${name} PRIVATE ${TAMSROW_WARNINGS})
  target_link_libraries(${name} PRIVATE tamsrow_testsupport benchmark::benchmark ${A_LIBS})
endfunction()
