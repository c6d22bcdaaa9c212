# Bench programs: Windows programs that drive the real console and print figures. Run them
# with scripts/bench.sh (see bench/README.md); they are not tests and assert nothing.
if(NOT TARGET standin)
  add_executable(standin tests/standin/standin.cpp)
endif()
add_executable(console_bench bench/console_bench.cpp tests/win/program.cpp
  tests/win/harness.cpp res/kestrune.rc)
target_link_libraries(console_bench PRIVATE kestrune_win)
add_dependencies(console_bench standin)

add_executable(phrase_bench bench/phrase_bench.cpp tests/win/program.cpp
  tests/win/harness.cpp res/kestrune.rc)
target_link_libraries(phrase_bench PRIVATE kestrune_win)

add_executable(input_bench bench/input_bench.cpp tests/win/program.cpp tests/win/harness.cpp
  tests/win/typing.cpp res/kestrune.rc)
target_link_libraries(input_bench PRIVATE kestrune_win)

add_executable(session_bench bench/session_bench.cpp tests/win/program.cpp
  tests/win/harness.cpp res/kestrune.rc)
target_link_libraries(session_bench PRIVATE kestrune_win psapi)
add_dependencies(session_bench standin)

# Opening and typing in an editor window, beside a plain Scintilla.
add_executable(editor_bench bench/editor_bench.cpp tests/win/program.cpp tests/win/harness.cpp
  res/kestrune.rc)
target_link_libraries(editor_bench PRIVATE kestrune_win)

# Run file of a 2,000-line file beside the same #use typed.
add_executable(run_file_bench bench/run_file_bench.cpp tests/win/program.cpp
  tests/win/harness.cpp res/kestrune.rc)
target_link_libraries(run_file_bench PRIVATE kestrune_win)

foreach(bench console_bench phrase_bench input_bench session_bench editor_bench run_file_bench)
  kestrune_test_paths(${bench})
endforeach()

# The visible window driven from outside: kestrune.exe and a reference window of this program
# run as processes of their own.
add_executable(visible_bench bench/visible_bench.cpp tests/win/harness.cpp)
target_include_directories(visible_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(visible_bench PRIVATE kestrune_win psapi)
kestrune_test_paths(visible_bench)

# The cost of one change of the console's control, beside its scroll bars' and the old EDIT's.
add_executable(change_cost_bench bench/change_cost_bench.cpp)
target_include_directories(change_cost_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(change_cost_bench PRIVATE kestrune_win)

# What colouring costs: two kestrune.exe of this build, one with colouring off, side by side.
add_executable(colour_bench bench/colour_bench.cpp tests/win/harness.cpp)
target_include_directories(colour_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(colour_bench PRIVATE kestrune_win)
kestrune_test_paths(colour_bench)
