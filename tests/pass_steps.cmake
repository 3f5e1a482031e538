# What the passes that build and test a second copy of the project share
# (sanitized_pass.cmake, thread_sanitized_pass.cmake, fuzz_pass.cmake).

# How many jobs the pass builds and tests with: JOBS when given, else
# CMAKE_BUILD_PARALLEL_LEVEL from the environment, else every core.
if(DEFINED JOBS)
  set(cores ${JOBS})
elseif(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  set(cores $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
else()
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
endif()

# pass_step(WHAT command args...): runs the command; a failure ends the pass
# with "WHAT failed".
function(pass_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result})")
  endif()
endfunction()
