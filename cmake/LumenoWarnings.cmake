# lumeno_warnings(target): the project's warning set, errors in CI (LUMENO_WERROR).
function(lumeno_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(LUMENO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
