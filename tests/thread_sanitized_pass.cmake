# Configures and builds a copy of the engine and the batch command with
# ThreadSanitizer, then runs the tests of the threaded paths (several jobs,
# sizes and dates, the search data, the refresh), interrupted runs, and an
# eight-job run over a real tree of the system with --details --search. Any
# report of a race fails the test.
if(DEFINED JOBS)
  set(cores ${JOBS})
else()
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR}
          -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORDIVEX_SANITIZE_THREAD=ON
          -DORDIVEX_WIZARD=OFF -DORDIVEX_BENCH=OFF
          -DORDIVEX_SANITIZER_PASS=OFF -DORDIVEX_THREAD_SANITIZER_PASS=OFF
          -DORDIVEX_FUZZ=OFF -DORDIVEX_WERROR=${WERROR}
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "thread-sanitized configure failed")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --parallel ${cores}
          --target ordivex-cli engine_tests cli_tests
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "thread-sanitized build failed")
endif()
set(ENV{TSAN_OPTIONS} "halt_on_error=1:exitcode=66:second_deadlock_stack=1")
execute_process(
  COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BINARY_DIR} --output-on-failure --parallel ${cores}
          -R "Jobs|Details|Search|Index|Refresh|Replacement|Leftover|Golden"
  RESULT_VARIABLE tested)
if(NOT tested EQUAL 0)
  message(FATAL_ERROR "thread-sanitized tests failed")
endif()
# Interruptions, whose cleanup thread stops the writers: a report shows as
# something said on stderr, which that test refuses.
execute_process(
  COMMAND /usr/bin/python3 ${SOURCE_DIR}/tests/faults/interrupted_runs.py
          --cli ${BINARY_DIR}/cli/ordivex-cli --moments 4
  RESULT_VARIABLE interrupted)
if(NOT interrupted EQUAL 0)
  message(FATAL_ERROR "interrupted runs under ThreadSanitizer failed")
endif()
set(listing ${BINARY_DIR}/tree-listing)
file(REMOVE_RECURSE ${listing})
file(MAKE_DIRECTORY ${listing})
execute_process(
  COMMAND ${BINARY_DIR}/cli/ordivex-cli --quiet --jobs 8 --depth 4 --details --search
          ${TREE} ${listing} Lista
  RESULT_VARIABLE listed OUTPUT_QUIET)
file(REMOVE_RECURSE ${listing})
# 3: some folders could not be read, which a system tree may hold.
if(NOT (listed EQUAL 0 OR listed EQUAL 3))
  message(FATAL_ERROR "eight-job listing of ${TREE} under ThreadSanitizer ended with ${listed}")
endif()
