# LUMENO_SANITIZE=ON: every target of the build is compiled and linked with
# AddressSanitizer (leak reports included) and UndefinedBehaviorSanitizer,
# and every program carries the sanitizers' settings
# (sanitizers/SanitizerDefaults.cpp), with the leak suppressions of
# sanitizers/lsan.supp. The test command makes such a build in a folder of
# its own and runs the unit and display tests in it; the first report of
# either sanitizer fails the test.
#
# The cost is kept low for CI's two cores: the project's code at -O1 (quick
# enough to run, and it still finds what -O0 finds), the tests' own code at
# -O0 (lumeno_add_test), line tables only for the reports' file and line,
# frame pointers for whole stacks. The data checks of the generated assets
# and the checks of the build settings run no code of ours and are left out
# of this build (tests/CMakeLists.txt).
#
# lumeno_sanitized_programs(), called once every target exists, adds the
# settings to each executable of the build.

option(LUMENO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(LUMENO_SANITIZE)
  set(lumeno_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${lumeno_sanitizer_flags} -O1 -g1)
  add_link_options(${lumeno_sanitizer_flags})
endif()

function(lumeno_sanitized_programs)
  if(NOT LUMENO_SANITIZE)
    return()
  endif()
  set(defaults "${CMAKE_SOURCE_DIR}/cmake/sanitizers/SanitizerDefaults.cpp")
  set(suppressions "LUMENO_LSAN_SUPPRESSIONS=\"${CMAKE_SOURCE_DIR}/cmake/sanitizers/lsan.supp\"")
  set(folders "${CMAKE_SOURCE_DIR}")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(children DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${children})
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_sources(${target} PRIVATE "${defaults}")
        set_source_files_properties("${defaults}" TARGET_DIRECTORY ${target} PROPERTIES COMPILE_DEFINITIONS
                                    "${suppressions}")
      endif()
    endforeach()
  endwhile()
endfunction()
