# The Windows zip, ratmat-VERSION-win64.zip (make windows-package, or
# cpack -G ZIP in the build folder), everything in one folder:
#
#   ratmat-VERSION-win64/NAME.exe       the twenty-two programs, each with its
#                                       version information
#   ratmat-VERSION-win64/README.txt     for the user: starting a program, keys,
#                                       options, statuses
#   ratmat-VERSION-win64/LICENSE.txt
#   ratmat-VERSION-win64/ratmat.html    the manual with Windows commands, made
#                                       by mandoc

# Every program's version information, from one template.
foreach(name IN LISTS RATMAT_PROGRAMS)
  set(rc ${PROJECT_BINARY_DIR}/version/${name}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in ${rc} @ONLY)
  target_sources(${name} PRIVATE ${rc})
endforeach()

# Text files as Windows keeps them: each line ended by CR LF.
function(ratmat_windows_text source destination)
  file(READ ${source} text)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${destination}.new "${text}")
  configure_file(${destination}.new ${destination} COPYONLY)
endfunction()
set(text_dir ${PROJECT_BINARY_DIR}/text)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${text_dir}/README.txt.in @ONLY)
ratmat_windows_text(${text_dir}/README.txt.in ${text_dir}/README.txt)
ratmat_windows_text(${PROJECT_SOURCE_DIR}/LICENSE ${text_dir}/LICENSE.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

install(TARGETS ${RATMAT_PROGRAMS} RUNTIME DESTINATION .)
install(FILES ${text_dir}/README.txt ${text_dir}/LICENSE.txt DESTINATION .)

# Windows has no man; the page goes in as HTML, with the register windows
# set, which gives its examples as Windows commands.
find_program(RATMAT_MANDOC mandoc)
if(RATMAT_MANDOC)
  set(page ${PROJECT_SOURCE_DIR}/man/ratmat.1)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
  file(READ ${page} text)
  string(FIND "${text}" "\n.nr windows 0\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "${page}: no line '.nr windows 0' to set for Windows")
  endif()
  string(REPLACE "\n.nr windows 0\n" "\n.nr windows 1\n" text "${text}")
  set(windows_page ${PROJECT_BINARY_DIR}/man/ratmat-windows.1)
  file(WRITE ${windows_page}.new "${text}")
  configure_file(${windows_page}.new ${windows_page} COPYONLY)
  set(manual_html ${PROJECT_BINARY_DIR}/ratmat.html)
  add_custom_command(OUTPUT ${manual_html}
    COMMAND ${RATMAT_MANDOC} -T html ${windows_page} > ${manual_html}
    DEPENDS ${windows_page}
    COMMENT "Manual as HTML"
    VERBATIM)
  add_custom_target(manual_html ALL DEPENDS ${manual_html})
  install(FILES ${manual_html} DESTINATION .)
else()
  install(CODE [[message(FATAL_ERROR "the manual needs mandoc (Debian package mandoc)")]])
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ratmat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ratmat developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "matrix identities demonstrated on exact fractions")
set(CPACK_PACKAGE_FILE_NAME ratmat-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
