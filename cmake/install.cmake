# Installation, package config and the Debian package.
#
#   <prefix>/bin/                   the twenty-two programs
#   <prefix>/lib/libratmat.a        the library (libratmat.so* with BUILD_SHARED_LIBS)
#   <prefix>/include/ratmat/        its public headers (not ratmat/detail/)
#   <prefix>/lib/cmake/ratmat/      ratmatConfig.cmake, ratmatConfigVersion.cmake
#   <prefix>/lib/pkgconfig/         ratmat.pc
#   <prefix>/share/man/man1/        ratmat.1.gz, the family page, and one page per
#                                   program, NAME.1.gz
#   <prefix>/share/man/man3/        ratmat.3.gz, the library's page
#   <prefix>/share/doc/ratmat/      copyright and changelog.gz

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

if(BUILD_SHARED_LIBS)
  # The installed programs find the shared library beside them.
  file(RELATIVE_PATH lib_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  set_target_properties(${RATMAT_PROGRAMS} PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_bin}")
endif()
install(TARGETS ${RATMAT_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The library for other projects (cmake --install BUILD --component library):
# the library, its headers, the exported target ratmat::ratmat and ratmat.pc.
install(TARGETS ratmat EXPORT ratmatTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT library)
# The public headers only: ratmat/detail/ is the library's own.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/ratmat/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ratmat
  COMPONENT library
  FILES_MATCHING PATTERN "*.hpp"
  PATTERN "detail" EXCLUDE)

set(RATMAT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ratmat)
install(EXPORT ratmatTargets
  NAMESPACE ratmat::
  FILE ratmatTargets.cmake
  DESTINATION ${RATMAT_CMAKE_DIR}
  COMPONENT library)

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
  DESTINATION ${RATMAT_CMAKE_DIR}
  COMPONENT library)

# ratmat.pc, written when it is installed: the prefix is known only then
# (cmake --install --prefix, or the package's /usr).
install(CODE "set(ratmat_pc_template [[${PROJECT_SOURCE_DIR}/packaging/ratmat.pc.in]])
set(ratmat_pc_file [[${PROJECT_BINARY_DIR}/pkgconfig/ratmat.pc]])
set(ratmat_pc_libdir [[${CMAKE_INSTALL_LIBDIR}]])
set(ratmat_pc_includedir [[${CMAKE_INSTALL_INCLUDEDIR}]])
set(ratmat_pc_multiarch [[${CMAKE_LIBRARY_ARCHITECTURE}]])
set(version [[${PROJECT_VERSION}]])" COMPONENT library)
install(CODE [[
set(prefix "${CMAKE_INSTALL_PREFIX}")
foreach(dir libdir includedir)
  if(IS_ABSOLUTE "${ratmat_pc_${dir}}")
    set(${dir} "${ratmat_pc_${dir}}")
  else()
    set(${dir} "\${prefix}/${ratmat_pc_${dir}}")
  endif()
endforeach()
file(READ "${ratmat_pc_template}" pc)
string(CONFIGURE "${pc}" pc @ONLY)
file(WRITE "${ratmat_pc_file}" "${pc}")
if(IS_ABSOLUTE "${ratmat_pc_libdir}")
  set(pc_dir "${ratmat_pc_libdir}/pkgconfig")
elseif(CMAKE_INSTALL_PREFIX MATCHES "^/usr/?$" AND ratmat_pc_multiarch)
  # Under /usr (the Debian package) in the architecture's own folder, where
  # pkg-config looks first, also when cross-compiling.
  set(pc_dir "/usr/lib/${ratmat_pc_multiarch}/pkgconfig")
else()
  set(pc_dir "${CMAKE_INSTALL_PREFIX}/${ratmat_pc_libdir}/pkgconfig")
endif()
file(INSTALL DESTINATION "${pc_dir}" TYPE FILE FILES "${ratmat_pc_file}")
]] COMPONENT library)

# Manual: the family page and one page per program.
include(${PROJECT_SOURCE_DIR}/man/pages.cmake)
ratmat_manual_pages(man_pages)
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The library's page, with the library.
set(library_page ${PROJECT_SOURCE_DIR}/man/ratmat.3)
if(RATMAT_GZIP)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/ratmat.3.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${RATMAT_GZIP} -9 -n -c ${library_page} > ${PROJECT_BINARY_DIR}/man/ratmat.3.gz
    DEPENDS ${library_page}
    VERBATIM)
  add_custom_target(library_page ALL DEPENDS ${PROJECT_BINARY_DIR}/man/ratmat.3.gz)
  add_dependencies(ratmat library_page)  # built with the library it is installed with
  set(library_page ${PROJECT_BINARY_DIR}/man/ratmat.3.gz)
endif()
install(FILES ${library_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT library)

# The copyright notice in Debian's machine-readable form, made from LICENSE,
# and the changelog, compressed as Debian has it.
set(RATMAT_MAINTAINER "ratmat developers <ratmat@example.org>" CACHE STRING
  "Maintainer of the Debian package and signer of its changelog: name <address> (the default is a placeholder in a domain reserved for examples)")
set(doc_dir ${PROJECT_BINARY_DIR}/doc)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "^.*\n\n(Permission)" "\\1" terms "${license}")
string(STRIP "${terms}" terms)
string(REGEX REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REGEX REPLACE "\n" "\n " terms "${terms}")
file(CONFIGURE OUTPUT ${doc_dir}/copyright CONTENT "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ratmat
Upstream-Contact: ${RATMAT_MAINTAINER}

Files: *
Copyright: ${RATMAT_COPYRIGHT}
License: Expat

License: Expat
 ${terms}
" @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${doc_dir}/changelog @ONLY)
set(doc_files ${doc_dir}/copyright)
if(RATMAT_GZIP)
  add_custom_command(OUTPUT ${doc_dir}/changelog.gz
    COMMAND ${RATMAT_GZIP} -9 -n -c ${doc_dir}/changelog > ${doc_dir}/changelog.gz
    DEPENDS ${doc_dir}/changelog
    VERBATIM)
  add_custom_target(changelog ALL DEPENDS ${doc_dir}/changelog.gz)
  list(APPEND doc_files ${doc_dir}/changelog.gz)
else()
  list(APPEND doc_files ${doc_dir}/changelog)
endif()
install(FILES ${doc_files} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/ratmat)

# Debian package: make package, or cpack -G DEB in the build folder. Only
# for this project itself, not inside another one's build.
if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ratmat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ratmat developers")
set(CPACK_PACKAGE_CONTACT "${RATMAT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "classroom demonstrations of matrix identities on exact fractions")
set(CPACK_PACKAGE_DESCRIPTION
  "Twenty-two small console programs for teaching matrix algebra. Each shows
one identity (transpose of a sum, difference, scalar multiple or product,
transpose twice, inverse of a transpose or of a product, and four identities
of the zero matrix) screen by screen on random matrices of whole numbers or
fractions. Every result is computed exactly, so both sides come out equal
and their difference is a matrix of zeros. A seed option shows a prepared
demonstration again.
Also ships ratmat, the static C++ library of exact fractions and matrices
that the programs share, with its headers, a CMake package config and a
pkg-config file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RATMAT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
