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
# Beside the stand-in: logs the bytes a real toplevel receives.
add_executable(relay tests/standin/relay.cpp)

file(GLOB WIN_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win/*.cpp)
add_executable(win_tests ${WIN_TEST_SOURCES} res/kestrune.rc)
target_link_libraries(win_tests PRIVATE kestrune_win gtest version)
add_dependencies(win_tests kestrune standin relay)
kestrune_test_paths(win_tests)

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
include(cmake/user-tests.cmake)
