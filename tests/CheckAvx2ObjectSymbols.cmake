# Reads the symbol table of the object compiled with -mavx2 (OBJECT; empty
# when the build has no AVX2 path) and fails if it defines any global or weak
# symbol but its table of entry points: a shared inline function compiled
# there could be the copy the linker keeps for every caller, which would then
# run AVX2 instructions on processors without them.
if(OBJECT STREQUAL "")
  return()
endif()
find_program(NM NAMES nm REQUIRED)
execute_process(COMMAND ${NM} --defined-only --extern-only -C ${OBJECT}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${OBJECT}")
endif()
string(REGEX REPLACE "[^\n]* qorcld::kAvx2StageA\n" "" others "${symbols}")
if(NOT others STREQUAL "")
  message(FATAL_ERROR "the AVX2 object defines shared symbols:\n${others}")
endif()
