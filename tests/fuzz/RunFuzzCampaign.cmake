# Fuzzes one target for QORCLD_FUZZ_SECONDS seconds (from the environment;
# 60 when unset), starting from its committed corpus, and fails on any
# finding; the input that found it is left in WORK_DIR.
# Arguments: FUZZER, CORPUS, WORK_DIR.
set(seconds 60)
if(DEFINED ENV{QORCLD_FUZZ_SECONDS})
  set(seconds $ENV{QORCLD_FUZZ_SECONDS})
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/corpus")
# New inputs go to the scratch corpus, never into the repository. A slow
# input (10 s) or a large heap (2 GB) is a finding too. The targets' standard
# output (the intervals' "Min > Max" on inverted operands) is closed.
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${seconds} -timeout=10 -rss_limit_mb=2048 -max_len=1024
          -close_fd_mask=1 -print_final_stats=1 -artifact_prefix=${WORK_DIR}/
          "${WORK_DIR}/corpus" "${CORPUS}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
get_filename_component(name "${FUZZER}" NAME)
string(REGEX MATCH "stat::number_of_executed_units: *([0-9]+)" executed "${output}")
set(executed "${CMAKE_MATCH_1}")
# The last progress line holds the final coverage.
string(REGEX MATCHALL "cov: [0-9]+ ft: [0-9]+ corp: [0-9]+" progress "${output}")
list(POP_BACK progress coverage)
if(NOT status EQUAL 0)
  string(LENGTH "${output}" length)
  if(length GREATER 20000)
    math(EXPR start "${length} - 20000")
    string(SUBSTRING "${output}" ${start} -1 output)
  endif()
  message(FATAL_ERROR "${name}: finding after ${seconds} s (input saved in ${WORK_DIR})\n${output}")
endif()
message(STATUS "${name}: ${executed} executions in ${seconds} s, ${coverage}")
