# The Windows zip, ratmat-VERSION-win64.zip (make windows-package, or
# cpack -G ZIP in the build folder), everything in one folder:
#
#   ratmat-VERSION-win64/NAME.exe       the twenty-two programs
#   ratmat-VERSION-win64/README.md
#   ratmat-VERSION-win64/LICENSE.txt
#   ratmat-VERSION-win64/ratmat.html    the manual, made by mandoc

install(TARGETS ${RATMAT_PROGRAMS} RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

# Windows has no man; the page goes in as HTML.
find_program(RATMAT_MANDOC mandoc)
if(RATMAT_MANDOC)
  set(manual_html ${PROJECT_BINARY_DIR}/ratmat.html)
  add_custom_command(OUTPUT ${manual_html}
    COMMAND ${RATMAT_MANDOC} -T html ${PROJECT_SOURCE_DIR}/man/ratmat.1 > ${manual_html}
    DEPENDS ${PROJECT_SOURCE_DIR}/man/ratmat.1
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
