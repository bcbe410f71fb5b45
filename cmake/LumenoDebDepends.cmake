# Run by cpack (CPACK_PROJECT_CONFIG_FILE) before it makes a package: the
# Debian package's dependencies on the libraries the app links, from
# dpkg-shlibdeps on the built executable. CPack's own way (SHLIBDEPS) asks
# `file` about every one of the package's files, several hundred recordings
# and pictures, which takes many seconds; the app is the only binary in it.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(LUMENO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT LUMENO_DPKG_SHLIBDEPS)
  message(FATAL_ERROR "dpkg-shlibdeps not found: install the Debian package dpkg-dev")
endif()
# dpkg-shlibdeps wants to run in a source package: an empty one will do.
set(scratch "${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/shlibdeps")
file(MAKE_DIRECTORY "${scratch}/debian")
file(TOUCH "${scratch}/debian/control")
execute_process(
  COMMAND "${LUMENO_DPKG_SHLIBDEPS}" -O "${CPACK_LUMENO_EXECUTABLE}"
  WORKING_DIRECTORY "${scratch}"
  OUTPUT_VARIABLE shlibs ERROR_VARIABLE shlibs_errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT shlibs MATCHES "shlibs:Depends=([^\n]*)")
  message(FATAL_ERROR "dpkg-shlibdeps could not list the app's libraries: ${shlibs_errors}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${CMAKE_MATCH_1}")
