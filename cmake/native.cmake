# Native build: the portable core and its unit tests, with the sanitizers on.
set(SANITIZE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
target_compile_options(core PRIVATE ${SANITIZE})

find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB NATIVE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/*.cpp)
if(NATIVE_TESTS)
  add_executable(core_tests ${NATIVE_TESTS})
  target_compile_options(core_tests PRIVATE ${SANITIZE})
  target_link_options(core_tests PRIVATE ${SANITIZE})
  target_link_libraries(core_tests PRIVATE core GTest::gtest_main)
  gtest_discover_tests(core_tests PROPERTIES LABELS unit)
endif()
if(NATIVE_TESTS)
  # Real toplevel output the answer tests read (tests/native/data).
  # The standard libraries of the test toplevels, whose interfaces the doc-comment tests read:
  # scripts/test.sh builds them into the machine's cache before the native tests.
  if(DEFINED ENV{KESTRUNE_CACHE})
    set(KESTRUNE_CACHE_DIR $ENV{KESTRUNE_CACHE})
  else()
    set(KESTRUNE_CACHE_DIR /var/cache/kestrune)
  endif()
  target_compile_definitions(core_tests PRIVATE
    KESTRUNE_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/native/data"
    KESTRUNE_STDLIB_4="${KESTRUNE_CACHE_DIR}/ocaml-4.13.1-win32/lib"
    KESTRUNE_STDLIB_5="${KESTRUNE_CACHE_DIR}/ocaml-5.3.0-win64/lib/ocaml")
endif()
