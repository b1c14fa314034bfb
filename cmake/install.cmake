# Installation, package config and the Debian package.
#
#   <prefix>/bin/                   the twenty-two programs
#   <prefix>/lib/libratmat.a        the library
#   <prefix>/include/ratmat/        its public headers (not ratmat/detail/)
#   <prefix>/lib/cmake/ratmat/      ratmatConfig.cmake, ratmatConfigVersion.cmake
#   <prefix>/share/man/man1/        ratmat.1 and one link to it per program

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ratmat_installed_programs
  flptz flptq flpsz flpsq flpdz flpdq flpkz flpkq flppz flppq
  flprcpz flprcpq rcpprz rcpprq
  nulaz nulaq nulsz nulsq nulnz nulnq nulmz nulmq)

# Programs: each one only once its target exists.
foreach(program IN LISTS ratmat_installed_programs)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# Library, headers and the exported target ratmat::ratmat.
install(TARGETS ratmat EXPORT ratmatTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The public headers only: ratmat/detail/ is the library's own.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/ratmat/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ratmat
  FILES_MATCHING PATTERN "*.hpp"
  PATTERN "detail" EXCLUDE)

set(RATMAT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ratmat)
install(EXPORT ratmatTargets
  NAMESPACE ratmat::
  FILE ratmatTargets.cmake
  DESTINATION ${RATMAT_CMAKE_DIR})

set(config_dir ${PROJECT_BINARY_DIR}/cmake)
file(WRITE ${config_dir}/ratmatConfig.cmake.in [[
@PACKAGE_INIT@

include("${CMAKE_CURRENT_LIST_DIR}/ratmatTargets.cmake")
check_required_components(ratmat)
]])
configure_package_config_file(${config_dir}/ratmatConfig.cmake.in
  ${config_dir}/ratmatConfig.cmake
  INSTALL_DESTINATION ${RATMAT_CMAKE_DIR})
write_basic_package_version_file(${config_dir}/ratmatConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES ${config_dir}/ratmatConfig.cmake ${config_dir}/ratmatConfigVersion.cmake
  DESTINATION ${RATMAT_CMAKE_DIR})

# Manual: one page, and every program's name as a link to it.
set(man_dir ${PROJECT_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${man_dir})
set(man_links)
foreach(program IN LISTS ratmat_installed_programs)
  file(CREATE_LINK ratmat.1 ${man_dir}/${program}.1 SYMBOLIC)
  list(APPEND man_links ${man_dir}/${program}.1)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/man/ratmat.1 ${man_links}
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian package: make package, or cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ratmat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ratmat developers")
set(CPACK_PACKAGE_CONTACT "ratmat developers <ratmat@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "matrix identities demonstrated on exact fractions")
set(CPACK_PACKAGE_DESCRIPTION
  "Twenty-two small console programs that each demonstrate one identity of
matrix algebra (transpose of a sum, difference, scalar multiple or product,
transpose twice, inverse of a transpose or of a product, and four identities
of the zero matrix) on random matrices of whole numbers or fractions, every
result computed exactly and shown in lowest terms. Also ships ratmat, the
static C++ library of fractions and matrices the programs share, with its
headers and a CMake package config.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "ratmat developers <ratmat@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
