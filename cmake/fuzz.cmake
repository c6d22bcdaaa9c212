# Fuzz build: the portable core and one libFuzzer program per text rule, with the address and
# undefined-behaviour sanitizers, built with clang (scripts/fuzz.sh configures it).
# A new target is a file tests/fuzz/<name>_fuzz.cpp, its name in FUZZ_TARGETS and, if wanted, seed
# files in tests/fuzz/corpus/<name>/.
set(FUZZ_TARGETS
  output_scan
  error_location
  open_directive
  library_dir
  word_at_column
  line_list
  phrase_forms
  edit_decision
)

set(FUZZ_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_compile_options(core PRIVATE -fsanitize=fuzzer-no-link ${FUZZ_SANITIZE})

foreach(name ${FUZZ_TARGETS})
  add_executable(fuzz_${name} ${CMAKE_SOURCE_DIR}/tests/fuzz/${name}_fuzz.cpp)
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${FUZZ_SANITIZE})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${FUZZ_SANITIZE})
  target_link_libraries(fuzz_${name} PRIVATE core)
endforeach()

# The list, for scripts/fuzz.sh.
string(REPLACE ";" "\n" FUZZ_TARGET_LINES "${FUZZ_TARGETS}")
file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt "${FUZZ_TARGET_LINES}\n")
