# Configures and builds a copy of the engine and the batch command with
# ThreadSanitizer, then runs the tests of the threaded paths (several jobs,
# sizes and dates, the search data, the refresh), interrupted runs, and an
# eight-job run over a real tree of the system (TREE) with --details
# --search. Any report of a race fails the test.
include(${CMAKE_CURRENT_LIST_DIR}/pass_steps.cmake)
pass_step("thread-sanitized configure"
  ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR}
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORDIVEX_SANITIZE_THREAD=ON
  -DORDIVEX_WIZARD=OFF -DORDIVEX_BENCH=OFF
  -DORDIVEX_SANITIZER_PASS=OFF -DORDIVEX_THREAD_SANITIZER_PASS=OFF
  -DORDIVEX_FUZZ_PASS=OFF -DORDIVEX_WERROR=${WERROR})
pass_step("thread-sanitized build"
  ${CMAKE_COMMAND} --build ${BINARY_DIR} --parallel ${cores} --target ordivex-cli engine_tests cli_tests)
set(ENV{TSAN_OPTIONS} "halt_on_error=1:exitcode=66:second_deadlock_stack=1")
pass_step("thread-sanitized tests"
  ${CMAKE_CTEST_COMMAND} --test-dir ${BINARY_DIR} --output-on-failure --parallel ${cores}
  -R "Jobs|Details|Search|Index|Refresh|Replacement|Leftover|Golden")
# Interruptions, whose cleanup thread stops the writers: a report shows as
# something said on stderr, which that test refuses.
pass_step("interrupted runs under ThreadSanitizer"
  /usr/bin/python3 ${SOURCE_DIR}/tests/faults/interrupted_runs.py
  --cli ${BINARY_DIR}/cli/ordivex-cli --moments 4)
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
