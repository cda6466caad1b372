# Every target of ours gets the same warning set; third-party headers come in as SYSTEM.
function(tarvio_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(TARVIO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
