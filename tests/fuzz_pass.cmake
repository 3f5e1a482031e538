# Configures a copy of the engine and the batch command with Clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, builds the fuzz targets and
# runs each (tests labelled fuzz, SECONDS each, 30 unless given). Warnings
# are left as warnings: this compiler is not the one the build is held to.
include(${CMAKE_CURRENT_LIST_DIR}/pass_steps.cmake)
if(NOT DEFINED SECONDS)
  set(SECONDS 30)
endif()
find_program(clang NAMES clang-14 REQUIRED)
find_program(clangxx NAMES clang++-14 REQUIRED)
pass_step("fuzz configure"
  ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR}
  -DCMAKE_C_COMPILER=${clang} -DCMAKE_CXX_COMPILER=${clangxx}
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORDIVEX_FUZZ=ON -DORDIVEX_SANITIZE=ON
  -DORDIVEX_WIZARD=OFF -DORDIVEX_BENCH=OFF -DORDIVEX_SANITIZER_PASS=OFF
  -DORDIVEX_THREAD_SANITIZER_PASS=OFF -DORDIVEX_FUZZ_PASS=OFF
  -DORDIVEX_FUZZ_SECONDS=${SECONDS})
pass_step("fuzz build" ${CMAKE_COMMAND} --build ${BINARY_DIR} --parallel ${cores} --target ordivex_fuzz_targets)
set(ENV{ASAN_OPTIONS} "abort_on_error=0:halt_on_error=1:detect_leaks=1")
set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
pass_step("a fuzz target's property"
  ${CMAKE_CTEST_COMMAND} --test-dir ${BINARY_DIR} --output-on-failure --parallel ${cores} -L fuzz)
