# Configures, builds and tests a copy of the project with AddressSanitizer and
# UndefinedBehaviorSanitizer; any sanitizer report fails its test.
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR}
          -DCMAKE_BUILD_TYPE=Debug -DORDIVEX_SANITIZE=ON -DORDIVEX_SANITIZER_PASS=OFF
          -DORDIVEX_WERROR=${WERROR}
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "sanitized configure failed")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --parallel ${cores}
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "sanitized build failed")
endif()
set(ENV{ASAN_OPTIONS} "abort_on_error=0:halt_on_error=1:detect_leaks=1")
set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
execute_process(
  COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BINARY_DIR} --output-on-failure --parallel ${cores}
  RESULT_VARIABLE tested)
if(NOT tested EQUAL 0)
  message(FATAL_ERROR "sanitized tests failed")
endif()
