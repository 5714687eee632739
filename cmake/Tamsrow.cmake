# Helpers shared by every folder's CMakeLists.txt.

set(TAMSROW_WARNINGS -Wall -Wextra)
set(TAMSROW_PCH_HEADERS
  <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QDateTime>
  <QtCore/QHash> <QtCore/QList> <QtCore/QMap> <QtCore/QFile> <QtCore/QDir>
  <QtCore/QRegularExpression> <QtCore/QLocale> <QtCore/QDebug>
  <vector> <string> <memory> <functional> <optional>)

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
  target_compile_definitions(${donor} PRIVATE ${A_DEFINITIONS})
  target_link_libraries(${donor} PRIVATE ${A_LIBS})
  target_precompile_headers(${donor} PRIVATE ${A_HEADERS})
endfunction()

# tamsrow_library(name [LIBS ...] [PUBLIC_LIBS ...])
# A static library tamsrow_<name> built from every .cpp/.h/.qrc of the calling folder
# (subfolders included). Its headers are reached as "<name>/header.h" by users.
function(tamsrow_library name)
  cmake_parse_arguments(A "" "" "LIBS;PUBLIC_LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  set(target tamsrow_${name})
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${TAMSROW_WARNINGS})
  target_compile_definitions(${target} PUBLIC QT_NO_CAST_FROM_BYTEARRAY)
  target_link_libraries(${target} PUBLIC Qt6::Core ${A_PUBLIC_LIBS} PRIVATE ${A_LIBS})
  if(NOT TARGET tamsrow_pch)
    tamsrow_pch_donor(tamsrow_pch HEADERS ${TAMSROW_PCH_HEADERS} LIBS Qt6::Core
                      DEFINITIONS QT_NO_CAST_FROM_BYTEARRAY)
  endif()
  target_precompile_headers(${target} REUSE_FROM tamsrow_pch)
  set_property(GLOBAL APPEND PROPERTY TAMSROW_LIBRARIES ${target})
endfunction()

# tamsrow_test(name SOURCES ... [LIBS ...] [DISPLAY] [MARIADB] [TIMEOUT s])
# A Qt Test executable registered with ctest. It runs offscreen with the French
# locale; DISPLAY runs it under xvfb-run instead; MARIADB marks it as needing the
# private server that ./test starts (it fails, never skips, when the server is missing).
function(tamsrow_test name)
  cmake_parse_arguments(A "DISPLAY;MARIADB" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TAMSROW_BIN_DIR})
  target_compile_options(${name} PRIVATE ${TAMSROW_WARNINGS})
  # Every test has the Qt modules QtTest's headers look for (Gui and Widgets come with
  # the common library), so that all of them take the one precompiled header.
  set(test_libs tamsrow_testsupport Qt6::Test Qt6::Widgets Qt6::Network)
  target_link_libraries(${name} PRIVATE ${test_libs} ${A_LIBS})
  if(NOT TARGET tamsrow_pch_tests)
    tamsrow_pch_donor(tamsrow_pch_tests HEADERS ${TAMSROW_PCH_HEADERS} <QtTest/QtTest>
                      LIBS ${test_libs})
  endif()
  target_precompile_headers(${name} REUSE_FROM tamsrow_pch_tests)
  if(A_DISPLAY)
    add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1600x1000x24" $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set(env "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;LC_ALL=C.UTF-8;TZ=Europe/Paris")
  if(A_DISPLAY)
    # ./test exports the offscreen platform for the rest; these need the real X server.
    set(env "QT_QPA_PLATFORM=xcb;QTWEBENGINE_DISABLE_SANDBOX=1;LC_ALL=C.UTF-8;TZ=Europe/Paris")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}"
                       WORKING_DIRECTORY ${TAMSROW_BIN_DIR})
  if(A_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT})
  else()
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  endif()
  if(A_MARIADB)
    set_tests_properties(${name} PROPERTIES LABELS mariadb)
  endif()
endfunction()

# tamsrow_benchmark(name SOURCES ... [LIBS ...]): a Google Benchmark executable
# (built, not run by ctest).
function(tamsrow_benchmark name)
  if(NOT TAMSROW_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_compile_options(${name} PRIVATE ${TAMSROW_WARNINGS})
  target_link_libraries(${name} PRIVATE tamsrow_testsupport benchmark::benchmark ${A_LIBS})
endfunction()
