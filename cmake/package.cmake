# The release: install rules for the program, its README, the user's guide and the console
# control's licence, and CPack's two packages, a zip to unpack anywhere and a Windows installer
# made with NSIS (makensis) from our own script, cmake/nsis/NSIS.template.in. `cpack` in the
# Windows build folder makes both:
#   kestrune-<name>-win32.zip   kestrune-<name>-win32.exe
# The version is the project's; the name users see, KESTRUNE_VERSION_NAME, is the one the
# title bar and the About box show (cmake/version.cmake).
install(TARGETS kestrune RUNTIME DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION .)

# The user's guide, docs/guide.md as one HTML page that needs nothing else (its picture
# inside it), its first heading the page's title, with the version under it and the sections
# listed; Help > User's guide opens it from beside the program. It is made in a folder
# of its own, so that the build's kestrune.exe, which the tests run, has no guide beside it.
find_program(KESTRUNE_PANDOC pandoc)
if(KESTRUNE_PANDOC)
  set(KESTRUNE_GUIDE ${CMAKE_BINARY_DIR}/guide/guide.html)
  add_custom_command(OUTPUT ${KESTRUNE_GUIDE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/guide
    COMMAND ${KESTRUNE_PANDOC} --from gfm --to html5 --standalone --self-contained --toc
      --shift-heading-level-by=-1 --metadata "subtitle=Kestrune ${KESTRUNE_VERSION_NAME}"
      --resource-path ${CMAKE_SOURCE_DIR}/docs
      --output ${KESTRUNE_GUIDE} ${CMAKE_SOURCE_DIR}/docs/guide.md
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/guide.md ${CMAKE_SOURCE_DIR}/docs/kestrune.png
    COMMENT "The user's guide as HTML"
    VERBATIM)
  add_custom_target(users_guide ALL DEPENDS ${KESTRUNE_GUIDE})
  install(FILES ${KESTRUNE_GUIDE} DESTINATION .)
else()
  message(WARNING "No pandoc (scripts/install-deps.sh installs it): the packages will lack "
    "the user's guide")
endif()
# Scintilla's and Lexilla's licence asks for its notice beside the program that carries them.
install(FILES ${KESTRUNE_SCINTILLA}/License.txt DESTINATION . RENAME Scintilla-License.txt)

set(CPACK_PACKAGE_NAME Kestrune)
set(CPACK_PACKAGE_VENDOR Kestrune)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A graphical console for the OCaml toplevel")
set(CPACK_PACKAGE_VERSION ${KESTRUNE_VERSION_NAME})
set(CPACK_PACKAGE_VERSION_MAJOR ${PROJECT_VERSION_MAJOR})
set(CPACK_PACKAGE_VERSION_MINOR ${PROJECT_VERSION_MINOR})
set(CPACK_PACKAGE_VERSION_PATCH ${PROJECT_VERSION_PATCH})
# For the installer's own version resource.
set(CPACK_KESTRUNE_COPYRIGHT "${KESTRUNE_COPYRIGHT}")
set(CPACK_PACKAGE_FILE_NAME kestrune-${KESTRUNE_VERSION_NAME}-win32)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Kestrune)
set(CPACK_GENERATOR ZIP NSIS)
# The debug information stays in the build folder's copy.
set(CPACK_STRIP_FILES ON)

# The installer's script is ours, so that it writes exactly what its uninstaller removes.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/nsis)
set(CPACK_NSIS_DISPLAY_NAME "Kestrune ${KESTRUNE_VERSION_NAME}")
set(CPACK_NSIS_PACKAGE_NAME "Kestrune ${KESTRUNE_VERSION_NAME}")
set(CPACK_NSIS_MUI_ICON ${CMAKE_SOURCE_DIR}/res/kestrune.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_SOURCE_DIR}/res/kestrune.ico)
include(CPack)
