# Configures, builds and tests a copy of the project with AddressSanitizer and
# UndefinedBehaviorSanitizer; any sanitizer report fails its test.
include(${CMAKE_CURRENT_LIST_DIR}/pass_steps.cmake)
pass_step("sanitized configure"
  ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR}
  -DCMAKE_BUILD_TYPE=Debug -DORDIVEX_SANITIZE=ON -DORDIVEX_SANITIZER_PASS=OFF
  -DORDIVEX_THREAD_SANITIZER_PASS=OFF -DORDIVEX_FUZZ_PASS=OFF
  -DORDIVEX_WERROR=${WERROR})
pass_step("sanitized build" ${CMAKE_COMMAND} --build ${BINARY_DIR} --parallel ${cores})
set(ENV{ASAN_OPTIONS} "abort_on_error=0:halt_on_error=1:detect_leaks=1")
set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
pass_step("sanitized tests"
  ${CMAKE_CTEST_COMMAND} --test-dir ${BINARY_DIR} --output-on-failure --parallel ${cores})
