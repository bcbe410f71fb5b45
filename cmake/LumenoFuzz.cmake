# Fuzz targets: built by clang++ (libFuzzer and its sanitizers are clang's)
# straight from the project's pure sources, apart from the project's own
# compiler, and run for a bounded time as a test (label "fuzz").
# LUMENO_FUZZ=AUTO builds them where clang++ can link such a program (the
# runtimes come in libclang-rt-dev), ON stops the configure step where it
# cannot, OFF leaves them out; a target that is not built is listed as a
# test that did not run.
#
# lumeno_add_fuzz_target(<name> SOURCES <files...> [DEPENDS <files...>]
#                        [DICT <file>] [CORPUS <folder>] [SECONDS <s>])
#   builds <name>-fuzzer in the current binary folder and adds the test
#   <name>_fuzz, which runs it for SECONDS (default 20) from the committed
#   seeds in CORPUS; new inputs go to the build tree, crashes beside them.
#   DEPENDS lists the headers whose change rebuilds it.

set(LUMENO_FUZZ_FLAGS -std=c++20 -O1 -g -fno-omit-frame-pointer
                      -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)

# Checked on every configure (a third of a second), so installing or removing
# the runtimes is noticed without clearing the cache.
set(LUMENO_FUZZ_MISSING "")
if(NOT LUMENO_FUZZ STREQUAL "OFF")
  find_program(LUMENO_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
  if(NOT LUMENO_CLANGXX)
    set(LUMENO_FUZZ_MISSING "clang++ not found (install clang)")
  else()
    set(probe_dir "${CMAKE_BINARY_DIR}/fuzz-link-check")
    file(WRITE "${probe_dir}/probe.cpp"
         "#include <cstddef>\n#include <cstdint>\n"
         "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
    execute_process(COMMAND "${LUMENO_CLANGXX}" ${LUMENO_FUZZ_FLAGS} probe.cpp -o probe
                    WORKING_DIRECTORY "${probe_dir}"
                    RESULT_VARIABLE probe_result OUTPUT_VARIABLE probe_log ERROR_VARIABLE probe_log)
    file(WRITE "${probe_dir}/link.log" "${probe_log}")
    if(NOT probe_result EQUAL 0)
      set(LUMENO_FUZZ_MISSING
          "${LUMENO_CLANGXX} cannot link -fsanitize=fuzzer,address (install libclang-rt-dev; see ${probe_dir}/link.log)")
    endif()
  endif()
  if(LUMENO_FUZZ_MISSING AND LUMENO_FUZZ STREQUAL "ON")
    message(FATAL_ERROR "LUMENO_FUZZ=ON: ${LUMENO_FUZZ_MISSING}")
  elseif(LUMENO_FUZZ_MISSING)
    message(STATUS "Fuzz targets not built: ${LUMENO_FUZZ_MISSING}")
  endif()
endif()

function(lumeno_add_fuzz_target name)
  cmake_parse_arguments(F "" "DICT;CORPUS;SECONDS" "SOURCES;DEPENDS" ${ARGN})
  if(LUMENO_FUZZ STREQUAL "OFF" OR LUMENO_FUZZ_MISSING)
    # Listed but never run, so the test run names it among the tests that did
    # not run instead of leaving it out silently.
    add_test(NAME ${name}_fuzz COMMAND "${CMAKE_COMMAND}" -E false)
    set_tests_properties(${name}_fuzz PROPERTIES DISABLED TRUE LABELS "fuzz")
    return()
  endif()
  if(NOT F_SECONDS)
    set(F_SECONDS 20)
  endif()
  set(fuzzer "${CMAKE_CURRENT_BINARY_DIR}/${name}-fuzzer")
  add_custom_command(
    OUTPUT "${fuzzer}"
    COMMAND "${LUMENO_CLANGXX}" ${LUMENO_FUZZ_FLAGS} -I "${CMAKE_SOURCE_DIR}/src" ${F_SOURCES} -o "${fuzzer}"
    DEPENDS ${F_SOURCES} ${F_DEPENDS}
    COMMENT "Building the ${name} fuzz target with clang++ (libFuzzer, AddressSanitizer)"
    VERBATIM)
  add_custom_target(${name}_fuzz ALL DEPENDS "${fuzzer}")
  set(work "${CMAKE_CURRENT_BINARY_DIR}/${name}-fuzz-corpus")
  file(MAKE_DIRECTORY "${work}")
  set(run "${fuzzer}" -max_total_time=${F_SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
          "-artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${name}-")
  if(F_DICT)
    list(APPEND run "-dict=${F_DICT}")
  endif()
  list(APPEND run "${work}")
  if(F_CORPUS)
    list(APPEND run "${F_CORPUS}")
  endif()
  add_test(NAME ${name}_fuzz COMMAND ${run})
  math(EXPR limit "${F_SECONDS} + 100")
  set_tests_properties(${name}_fuzz PROPERTIES TIMEOUT ${limit} LABELS "fuzz")
endfunction()
