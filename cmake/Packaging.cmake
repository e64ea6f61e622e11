# Installation and the Debian package.
#
# `cmake --install` puts the program and its manual page (as written) under the
# prefix; nothing else of the build is installed. The Debian package is made
# from its own set of components: the program, and the page and changelog
# compressed as Debian wants them (gzip -9n), which a plain install never sees.
include(GNUInstallDirs)

install(TARGETS tolv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
# A stripped program (cmake --install --strip, and the package) also loses
# the compilers' notes in .comment, which nothing reads at run time.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tolv\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()" COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/doc/tolv.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT manual)

# The package carries the page and its changelog compressed as Debian wants
# them; -n leaves the name and time stamp out of the header, so the same text
# always gives the same bytes.
set(TOLV_MANUAL_GZ ${PROJECT_BINARY_DIR}/doc/tolv.1.gz)
set(TOLV_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/doc/changelog.gz)
foreach(name IN ITEMS tolv.1 changelog)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/doc/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/doc/${name} ${PROJECT_BINARY_DIR}/doc/${name}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/doc/${name}
    COMMENT "Compressing doc/${name} for the package"
    VERBATIM)
endforeach()
add_custom_target(tolv_package_docs ALL DEPENDS ${TOLV_MANUAL_GZ} ${TOLV_CHANGELOG_GZ})
install(FILES ${TOLV_MANUAL_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${TOLV_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

# The licence in the machine-readable form Debian reads: LICENSE's
# copyright line and terms, each line of the terms indented by a blank and an
# empty one written as " .". MIT's terms are what Debian calls Expat.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE TOLV_LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${TOLV_LICENSE}")
set(TOLV_COPYRIGHT_HOLDERS "${CMAKE_MATCH_1}")
string(FIND "${TOLV_LICENSE}" "Permission is hereby granted" terms_start)
if(NOT TOLV_COPYRIGHT_HOLDERS OR terms_start EQUAL -1)
  message(FATAL_ERROR "LICENSE: no copyright line or no MIT terms")
endif()
string(SUBSTRING "${TOLV_LICENSE}" ${terms_start} -1 terms)
string(STRIP "${terms}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
set(TOLV_COPYRIGHT_FILE ${PROJECT_BINARY_DIR}/doc/copyright)
file(WRITE ${TOLV_COPYRIGHT_FILE}
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: tolv\n"
  "\n"
  "Files: *\n"
  "Copyright: ${TOLV_COPYRIGHT_HOLDERS}\n"
  "License: Expat\n"
  "\n"
  "License: Expat\n"
  " ${terms}\n")
install(FILES ${TOLV_COPYRIGHT_FILE} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_NAME tolv)
set(CPACK_PACKAGE_VENDOR "tolv developers")
set(CPACK_PACKAGE_CONTACT "tolv developers <dev@tolv.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rate of return of an investment-fund account")
set(CPACK_PACKAGE_DESCRIPTION
  "tolv is a full-screen terminal program that computes the rate of
return of an investment-fund account. In each session the user edits
a title and answers six prompts (initial balance, purchases,
redemptions, distributions, current value and months held); tolv shows
the period's percent profit (simple Dietz) and the compound annualized
rate, and prints the session report through the print system or writes
it to a file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# One package holding the program and the compressed documents only.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL program debian)

set(CPACK_DEBIAN_PACKAGE_NAME tolv)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends come from the libraries the program is linked with. The print
# system's library is loaded only when printing, and the sound library on the
# first sound (without it the terminal bell rings), so both are recommended
# rather than required.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2, libcups2")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)

# The install, the manual page and the package, checked from the outside.
if(TOLV_TESTS)
  set(TOLV_INSTALL_TESTS ${PROJECT_SOURCE_DIR}/tests/install)
  add_test(NAME install.tree
    COMMAND sh ${TOLV_INSTALL_TESTS}/install_tree.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
  add_test(NAME manual.lint COMMAND sh ${TOLV_INSTALL_TESTS}/manual_lint.sh ${PROJECT_SOURCE_DIR}/doc/tolv.1)
  add_test(NAME manual.help_is_synopsis
    COMMAND sh ${TOLV_INSTALL_TESTS}/help_synopsis.sh $<TARGET_FILE:tolv> ${PROJECT_SOURCE_DIR}/doc/tolv.1)
  add_test(NAME manual.command_line
    COMMAND sh ${TOLV_INSTALL_TESTS}/command_line.sh $<TARGET_FILE:tolv> ${PROJECT_VERSION})
  add_test(NAME package.debian
    COMMAND sh ${TOLV_INSTALL_TESTS}/debian_package.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
  set_tests_properties(install.tree PROPERTIES LABELS install RESOURCE_LOCK tolv_install)
  set_tests_properties(manual.lint manual.help_is_synopsis manual.command_line PROPERTIES LABELS manual)
  set_tests_properties(package.debian PROPERTIES LABELS package RESOURCE_LOCK tolv_install)
endif()
