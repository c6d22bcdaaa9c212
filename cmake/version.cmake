# The one version of the program: the project's (CMakeLists.txt). The name users see writes
# its patch number as a letter: 2.0.3 is "2.0c", 2.1.0 is "2.1". Everything that shows a
# version takes it from here: the configured header res/version.h (the title bar, the About
# box, the version resource and the tests) and the packages (package.cmake).
if(PROJECT_VERSION_PATCH GREATER 26)
  message(FATAL_ERROR "a patch number above 26 has no letter: ${PROJECT_VERSION}")
endif()
if(PROJECT_VERSION_PATCH GREATER 0)
  math(EXPR letter_index "${PROJECT_VERSION_PATCH} - 1")
  string(SUBSTRING "abcdefghijklmnopqrstuvwxyz" ${letter_index} 1 letter)
  set(KESTRUNE_VERSION_NAME "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}${letter}")
else()
  set(KESTRUNE_VERSION_NAME "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
endif()
set(KESTRUNE_COPYRIGHT "Copyright (C) 2026 the Kestrune developers")
configure_file(${CMAKE_SOURCE_DIR}/res/version.h.in ${CMAKE_BINARY_DIR}/res/version.h @ONLY)
