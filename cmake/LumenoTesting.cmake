include(GoogleTest)

# lumeno_add_test(<name> SOURCES <files...> [LIBS <libs...>] [DISPLAY] [LABELS <labels...>] [TIMEOUT <s>])
#
# A GoogleTest executable. Plain tests are registered case by case. DISPLAY
# tests need a window and a GPU: they run as one CTest entry under their own
# Xvfb (run-with-xvfb.sh) on Mesa's software renderer, with SDL's dummy audio
# driver.
function(lumeno_add_test name)
  cmake_parse_arguments(T "DISPLAY" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests"
                                             "${LUMENO_GENERATED_DIR}")
  lumeno_warnings(${name})
  if(LUMENO_SANITIZE)
    # The code under test is instrumented at -O1; the test's own code needs
    # no optimising and compiles in half the time without.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  # Where tests find the project's own fixtures and the built app.
  target_compile_definitions(${name} PRIVATE LUMENO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             LUMENO_BINARY_DIR="${CMAKE_BINARY_DIR}"
                                             LUMENO_APP_DIR="${LUMENO_APP_DIR}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(T_DISPLAY)
    add_test(NAME ${name}
             COMMAND sh "${CMAKE_SOURCE_DIR}/cmake/run-with-xvfb.sh" $<TARGET_FILE:${name}>
             WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "SDL_AUDIODRIVER=dummy;LIBGL_ALWAYS_SOFTWARE=1;GALLIUM_DRIVER=llvmpipe"
      TIMEOUT ${T_TIMEOUT} LABELS "display;${T_LABELS}")
  else()
    gtest_discover_tests(${name}
      WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT ${T_TIMEOUT} LABELS unit)
  endif()
endfunction()
