# Configures a copy of the engine and the batch command with Clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, builds the fuzz targets and
# runs each (tests labelled fuzz, ORDIVEX_FUZZ_SECONDS each). Warnings are
# left as warnings: this compiler is not the one the build is held to.
if(DEFINED JOBS)
  set(cores ${JOBS})
else()
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
endif()
if(NOT DEFINED SECONDS)
  set(SECONDS 30)
endif()
find_program(clang NAMES clang-14 REQUIRED)
find_program(clangxx NAMES clang++-14 REQUIRED)
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR}
          -DCMAKE_C_COMPILER=${clang} -DCMAKE_CXX_COMPILER=${clangxx}
          -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORDIVEX_FUZZ=ON -DORDIVEX_SANITIZE=ON
          -DORDIVEX_WIZARD=OFF -DORDIVEX_BENCH=OFF -DORDIVEX_SANITIZER_PASS=OFF
          -DORDIVEX_THREAD_SANITIZER_PASS=OFF -DORDIVEX_FUZZ_PASS=OFF
          -DORDIVEX_FUZZ_SECONDS=${SECONDS}
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "fuzz configure failed")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --parallel ${cores} --target ordivex_fuzz_targets
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "fuzz build failed")
endif()
set(ENV{ASAN_OPTIONS} "abort_on_error=0:halt_on_error=1:detect_leaks=1")
set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
execute_process(
  COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BINARY_DIR} --output-on-failure --parallel ${cores} -L fuzz
  RESULT_VARIABLE tested)
if(NOT tested EQUAL 0)
  message(FATAL_ERROR "a fuzz target broke its property")
endif()
