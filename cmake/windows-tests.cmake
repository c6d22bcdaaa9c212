# Windows tests: GoogleTest built from Debian's sources with the cross compiler, test
# programs run by CTest through Wine (the emulator of the toolchain file).
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

add_executable(standin tests/standin/standin.cpp)

# Paths the tests need, as Unix paths (the harness maps them onto Wine's drive Z:), handed
# in through the emulator so that test discovery and every test see them. The toplevel and
# its version are defaults: KESTRUNE_OCAML and KESTRUNE_OCAML_VERSION in the environment of
# ctest win, so one build runs against either toplevel.
set(KESTRUNE_OCAML "" CACHE FILEPATH "The Windows ocaml.exe the tests run")
set(KESTRUNE_OCAML_VERSION "4.13.1" CACHE STRING "Its version, for the texts that differ")
set(CMAKE_CROSSCOMPILING_EMULATOR env
  KESTRUNE_EXE=${CMAKE_BINARY_DIR}/kestrune.exe
  KESTRUNE_STANDIN=${CMAKE_BINARY_DIR}/standin.exe
  KESTRUNE_OCAML_DEFAULT=${KESTRUNE_OCAML}
  KESTRUNE_OCAML_VERSION_DEFAULT=${KESTRUNE_OCAML_VERSION}
  ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh)

file(GLOB WIN_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win/*.cpp)
add_executable(win_tests ${WIN_TEST_SOURCES} res/kestrune.rc)
target_link_libraries(win_tests PRIVATE kestrune_win gtest)
add_dependencies(win_tests kestrune standin)

# One prefix and one registry for all: the tests run one after the other.
gtest_discover_tests(win_tests
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 60
  PROPERTIES RUN_SERIAL TRUE TIMEOUT 120)
include(cmake/user-tests.cmake)
