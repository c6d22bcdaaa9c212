# Windows build (MinGW-w64, i686): the program, the stand-in interpreter and the Windows
# tests, which CTest runs through Wine. Everything is linked statically: no extra DLLs.
set(WIN_LIBS comctl32 comdlg32 gdi32 user32 kernel32 advapi32 winspool shell32)
add_link_options(-static -static-libgcc -static-libstdc++)

list(FILTER WIN_SOURCES EXCLUDE REGEX "shell/main_win\\.cpp$")
add_library(kestrune_win STATIC ${WIN_SOURCES})
target_link_libraries(kestrune_win PUBLIC core ${WIN_LIBS})

# The console's control: Scintilla and Lexilla, built for Windows from Debian's sources by
# scripts/build-scintilla-windows.sh into the machine's cache, linked statically.
set(KESTRUNE_SCINTILLA "" CACHE PATH
  "Scintilla and Lexilla for Windows: include/ and lib/ (scripts/build-scintilla-windows.sh)")
if(NOT EXISTS "${KESTRUNE_SCINTILLA}/lib/libscintilla.a")
  message(FATAL_ERROR "KESTRUNE_SCINTILLA: no lib/libscintilla.a in '${KESTRUNE_SCINTILLA}'; "
    "run scripts/build-scintilla-windows.sh and pass the folder it prints")
endif()
target_include_directories(kestrune_win PUBLIC ${KESTRUNE_SCINTILLA}/include)
target_link_libraries(kestrune_win PUBLIC ${KESTRUNE_SCINTILLA}/lib/libscintilla.a
  ${KESTRUNE_SCINTILLA}/lib/liblexilla.a imm32 ole32 uuid oleaut32 msimg32)

# The application manifest carries the project's version; the resource script finds it on
# its include path.
configure_file(res/kestrune.manifest.in ${CMAKE_BINARY_DIR}/res/kestrune.manifest @ONLY)
set_property(SOURCE res/kestrune.rc APPEND PROPERTY INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/res)
set_property(SOURCE res/kestrune.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_BINARY_DIR}/res/kestrune.manifest ${CMAKE_SOURCE_DIR}/res/kestrune.ico)

add_executable(kestrune WIN32 shell/main_win.cpp res/kestrune.rc)
target_link_libraries(kestrune PRIVATE kestrune_win)

# Paths that the test, probe and bench programs read through tests/win/harness.cpp, built in
# as Unix paths (the harness maps them onto Wine's drive Z:). The toplevel and its version
# are defaults: KESTRUNE_OCAML and KESTRUNE_OCAML_VERSION in the environment override them at
# run time, so one build runs against either toplevel.
set(KESTRUNE_OCAML "" CACHE FILEPATH "The Windows ocaml.exe the tests run")
set(KESTRUNE_OCAML_VERSION "4.13.1" CACHE STRING "Its version, for the texts that differ")
function(kestrune_test_paths target)
  target_compile_definitions(${target} PRIVATE
    KESTRUNE_EXE_PATH="$<TARGET_FILE:kestrune>"
    KESTRUNE_STANDIN_PATH="$<TARGET_FILE:standin>"
    KESTRUNE_OCAML_DEFAULT="${KESTRUNE_OCAML}"
    KESTRUNE_OCAML_VERSION_DEFAULT="${KESTRUNE_OCAML_VERSION}")
endfunction()

# Reads the console of a running Kestrune from outside (run command, keyboard tests).
add_executable(probe tests/probe/probe.cpp tests/win/harness.cpp)
target_include_directories(probe PRIVATE ${CMAKE_SOURCE_DIR} ${KESTRUNE_SCINTILLA}/include)
target_link_libraries(probe PRIVATE core ${WIN_LIBS})
kestrune_test_paths(probe)

# Test programs, only when the tests are wanted (they need GoogleTest's sources).
option(KESTRUNE_WINDOWS_TESTS "Build the Windows tests" ON)
if(KESTRUNE_WINDOWS_TESTS)
  include(cmake/windows-tests.cmake)
endif()
include(cmake/bench.cmake)
include(cmake/package.cmake)
