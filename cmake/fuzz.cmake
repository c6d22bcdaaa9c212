# Fuzz build: the portable core and one libFuzzer program per text rule, with the address and
# undefined-behaviour sanitizers, built with clang (the `fuzz` preset). Each program is also a
# CTest test labelled `fuzz`, a run of KESTRUNE_FUZZ_SECONDS (60 unless the environment says),
# so `ctest -L fuzz -j N` (scripts/fuzz.sh) runs them all at once.
# A new target is a file tests/fuzz/<name>_fuzz.cpp, its name in FUZZ_TARGETS and, if wanted, seed
# files in tests/fuzz/corpus/<name>/.
set(FUZZ_TARGETS
  output_scan
  error_location
  open_directive
  library_dir
  phrase_forms
  edit_decision
  utf8
  text_search
  opam_files
  history_file
  settings
  toplevel_answer
  output_style
  code_style
  ocaml_lex
  style_palette
  doc_comments
  top_phrase
  file_report
  editor_file
)

set(FUZZ_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_compile_options(core PRIVATE -fsanitize=fuzzer-no-link ${FUZZ_SANITIZE})

foreach(name ${FUZZ_TARGETS})
  add_executable(fuzz_${name} ${CMAKE_SOURCE_DIR}/tests/fuzz/${name}_fuzz.cpp)
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${FUZZ_SANITIZE})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${FUZZ_SANITIZE})
  target_link_libraries(fuzz_${name} PRIVATE core)
  add_test(NAME Fuzz.${name}
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/fuzz-run.sh ${name} $<TARGET_FILE:fuzz_${name}>
      ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  # libFuzzer's own limit ends a run; this one only catches a hung program.
  set_tests_properties(Fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 7200)
endforeach()
