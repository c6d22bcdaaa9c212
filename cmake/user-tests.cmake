# Tests as a user: kestrune.exe on a screen of its own, driven with xdotool. Each script
# brings up its own sandbox (Xvfb, Wine prefix and wineserver, see scripts/wine-env.sh), so
# they run side by side with each other and with the GoogleTest tests.
# They run against KESTRUNE_OCAML when the environment names one, else the configured one.
# Labelled `user`: `ctest -L user` runs them alone.
function(kestrune_user_test name script timeout)
  add_test(NAME User.${name}
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/user/${script} ${CMAKE_BINARY_DIR})
  set_tests_properties(User.${name} PROPERTIES
    LABELS user TIMEOUT ${timeout} FIXTURES_REQUIRED Wine
    ENVIRONMENT "KESTRUNE_OCAML_DEFAULT=${KESTRUNE_OCAML}")
endfunction()

kestrune_user_test(BackgroundColour background_colour.sh 240)
kestrune_user_test(TypingAndRecall typing.sh 240)
kestrune_user_test(TypeAheadDuringAComputation type_ahead.sh 240)
kestrune_user_test(ToplevelCrash crash.sh 240)
kestrune_user_test(ClosingTheTranscript closing.sh 240)
kestrune_user_test(ProgramInputAndPaste program_input_and_paste.sh 240)
kestrune_user_test(Interrupt interrupt.sh 300)
kestrune_user_test(LongSessionSavedWhole long_session.sh 240)
kestrune_user_test(LongLineTypedWhole long_line.sh 240)
kestrune_user_test(CompletionList completion.sh 240)
kestrune_user_test(RecallAndPaste recall_and_paste.sh 240)
kestrune_user_test(FindAndHistorySearch find_and_search.sh 240)
kestrune_user_test(UnicodeTyping unicode_typing.sh 240)
kestrune_user_test(ScrollSelectAndCopy scroll_and_select.sh 240)
kestrune_user_test(ColoursSquigglesAndTips colours.sh 240)
kestrune_user_test(EditorFiles editor_files.sh 240)
kestrune_user_test(RunFileAndSendPhrase run_and_send.sh 240)
