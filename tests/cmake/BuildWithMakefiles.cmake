# Configures the project with CMake's default generator on Unix (Makefiles;
# the test command builds with Ninja) and builds the targets that run the
# generators' commands: Make, unlike Ninja, makes no folder for a command's
# output, so each must exist or be made by the command. The pictures and
# recordings are taken from ASSETS_FROM, so nothing is compiled and nothing
# large is made.
#
#   cmake -DSOURCE=... -DBINARY=... -DASSETS_FROM=... -P BuildWithMakefiles.cmake
foreach(var SOURCE BINARY ASSETS_FROM)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BuildWithMakefiles.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${BINARY}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BINARY}" -G "Unix Makefiles" "-DLUMENO_ASSETS_FROM=${ASSETS_FROM}"
          -DLUMENO_BUILD_BENCHMARKS=OFF -DLUMENO_FUZZ=OFF
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring with Unix Makefiles failed")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" --build "${BINARY}" -j 2
          --target lumeno_pack_fixture platform_test_fixtures lumeno_picture_fixtures lumeno_icons
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the generated files with Unix Makefiles failed")
endif()
file(REMOVE_RECURSE "${BINARY}")
