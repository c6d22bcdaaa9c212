# Windows tests: GoogleTest built from Debian's sources with the cross compiler, test
# programs run by CTest through Wine (the emulator of the toolchain file).
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(KESTRUNE_GTEST_SOURCE /usr/src/googletest CACHE PATH
  "GoogleTest's source folder, built here with the cross compiler")
add_subdirectory(${KESTRUNE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

add_executable(standin tests/standin/standin.cpp)

# A library whose initialisation leaves a trace, compiled by Debian's OCaml 4.13.1, whose
# bytecode and interfaces are those of the Windows 4.13.1 toplevel's: a findlib package (its
# META beside it) for the tests of what the assistant runs. Without ocamlc those tests skip.
find_program(KESTRUNE_OCAMLC ocamlc)
set(TRACELIB_DIR ${CMAKE_BINARY_DIR}/tracelib)
if(KESTRUNE_OCAMLC)
  file(MAKE_DIRECTORY ${TRACELIB_DIR})
  add_custom_command(
    OUTPUT ${TRACELIB_DIR}/tracelib.cmo ${TRACELIB_DIR}/tracelib.cmi ${TRACELIB_DIR}/META
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/tests/fixtures/tracelib/tracelib.ml
      ${CMAKE_SOURCE_DIR}/tests/fixtures/tracelib/META ${TRACELIB_DIR}
    COMMAND ${KESTRUNE_OCAMLC} -c tracelib.ml
    WORKING_DIRECTORY ${TRACELIB_DIR}
    DEPENDS tests/fixtures/tracelib/tracelib.ml tests/fixtures/tracelib/META)
  add_custom_target(tracelib ALL DEPENDS ${TRACELIB_DIR}/tracelib.cmo)
else()
  set(TRACELIB_DIR "")
endif()
# Beside the stand-in: logs the bytes a real toplevel receives.
add_executable(relay tests/standin/relay.cpp)

file(GLOB WIN_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win/*.cpp)
add_executable(win_tests ${WIN_TEST_SOURCES} res/kestrune.rc)
target_link_libraries(win_tests PRIVATE kestrune_win gtest version)
add_dependencies(win_tests kestrune standin relay)
kestrune_test_paths(win_tests)
target_compile_definitions(win_tests PRIVATE KESTRUNE_TRACELIB_DIR="${TRACELIB_DIR}")
if(KESTRUNE_OCAMLC)
  add_dependencies(win_tests tracelib)
endif()

# Every test program runs in a sandbox of its own (scripts/wine-run.sh): its own prefix, Xvfb
# and wineserver, so the tests run side by side with `ctest -j`. The fixture makes the prefix
# templates before the first test needs one, and ends and deletes what a test killed at its
# timeout left behind (scripts/ctest-wine.sh).
add_test(NAME WineSetup COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/ctest-wine.sh setup
  ${CMAKE_BINARY_DIR})
add_test(NAME WineCleanup COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/ctest-wine.sh cleanup
  ${CMAKE_BINARY_DIR})
set_tests_properties(WineSetup PROPERTIES FIXTURES_SETUP Wine LABELS wine)
set_tests_properties(WineCleanup PROPERTIES FIXTURES_CLEANUP Wine LABELS wine)

gtest_discover_tests(win_tests
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS wine TIMEOUT 120 FIXTURES_REQUIRED Wine)
# A test whose work follows the machine's speed (its waits follow the progress, not a clock)
# gets the time a busy 2-core machine needs. Read after the discovered tests, which CTest
# lists first.
file(WRITE ${CMAKE_BINARY_DIR}/long-tests.cmake
  "set_tests_properties(\"Faults.LargePhraseOfManyDefinitionsIsAnsweredWhileTheWindowAnswers\"\n"
  "  PROPERTIES TIMEOUT 400)\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/long-tests.cmake)
include(cmake/user-tests.cmake)
