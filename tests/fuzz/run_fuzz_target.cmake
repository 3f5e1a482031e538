# Runs one libFuzzer target for SECONDS from its seed corpus SEEDS (left as it
# is); what it finds goes to WORK, with any input that broke a property as
# WORK/crash-*, which the log names. Add such an input to the seeds, as a
# case every build replays, once its fault is mended.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(
  COMMAND ${TARGET} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
          -artifact_prefix=${WORK}/ ${WORK}/corpus ${SEEDS}
  RESULT_VARIABLE found)
if(NOT found EQUAL 0)
  file(GLOB artifacts ${WORK}/crash-* ${WORK}/leak-* ${WORK}/timeout-* ${WORK}/oom-*)
  message(FATAL_ERROR "${TARGET} broke a property (${found}); the input: ${artifacts}")
endif()
