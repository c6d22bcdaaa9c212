# Tests as a user: kestrune.exe on a screen of its own, driven with xdotool. Each script
# brings up its own Xvfb, Wine prefix and wineserver, so CTest's display and prefix stay out.
# They run against KESTRUNE_OCAML when the environment names one, else the configured one.
add_test(NAME User.BackgroundColour
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/user/background_colour.sh ${CMAKE_BINARY_DIR})
set_tests_properties(User.BackgroundColour PROPERTIES
  RUN_SERIAL TRUE TIMEOUT 240 ENVIRONMENT "KESTRUNE_OCAML_DEFAULT=${KESTRUNE_OCAML}")

add_test(NAME User.TypingAndRecall
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/user/typing.sh ${CMAKE_BINARY_DIR})
set_tests_properties(User.TypingAndRecall PROPERTIES
  RUN_SERIAL TRUE TIMEOUT 240 ENVIRONMENT "KESTRUNE_OCAML_DEFAULT=${KESTRUNE_OCAML}")

add_test(NAME User.TypeAheadDuringAComputation
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/user/type_ahead.sh ${CMAKE_BINARY_DIR})
set_tests_properties(User.TypeAheadDuringAComputation PROPERTIES
  RUN_SERIAL TRUE TIMEOUT 240 ENVIRONMENT "KESTRUNE_OCAML_DEFAULT=${KESTRUNE_OCAML}")

add_test(NAME User.ToplevelCrash
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/user/crash.sh ${CMAKE_BINARY_DIR})
set_tests_properties(User.ToplevelCrash PROPERTIES
  RUN_SERIAL TRUE TIMEOUT 240 ENVIRONMENT "KESTRUNE_OCAML_DEFAULT=${KESTRUNE_OCAML}")

add_test(NAME User.ClosingTheTranscript
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/user/closing.sh ${CMAKE_BINARY_DIR})
set_tests_properties(User.ClosingTheTranscript PROPERTIES
  RUN_SERIAL TRUE TIMEOUT 240 ENVIRONMENT "KESTRUNE_OCAML_DEFAULT=${KESTRUNE_OCAML}")

add_test(NAME User.ProgramInputAndPaste
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/user/program_input_and_paste.sh ${CMAKE_BINARY_DIR})
set_tests_properties(User.ProgramInputAndPaste PROPERTIES
  RUN_SERIAL TRUE TIMEOUT 240 ENVIRONMENT "KESTRUNE_OCAML_DEFAULT=${KESTRUNE_OCAML}")

add_test(NAME User.Interrupt
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/user/interrupt.sh ${CMAKE_BINARY_DIR})
set_tests_properties(User.Interrupt PROPERTIES
  RUN_SERIAL TRUE TIMEOUT 300 ENVIRONMENT "KESTRUNE_OCAML_DEFAULT=${KESTRUNE_OCAML}")

add_test(NAME User.LongSessionSavedWhole
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/user/long_session.sh ${CMAKE_BINARY_DIR})
set_tests_properties(User.LongSessionSavedWhole PROPERTIES
  RUN_SERIAL TRUE TIMEOUT 240 ENVIRONMENT "KESTRUNE_OCAML_DEFAULT=${KESTRUNE_OCAML}")
