# Reads the symbol table of an object compiled for instructions that not
# every processor has, -mavx2 or -mfma (OBJECT; empty when the build has no
# such object) and fails if it defines any function that other objects can
# link to: a shared inline function compiled there could be the copy the
# linker keeps for every caller, which would then run those instructions on
# processors without them. Data (the table of entry points,
# sanitizer records) carries no instructions and may be shared.
if(OBJECT STREQUAL "")
  return()
endif()
# NM is the toolchain's own (CMAKE_NM), which reads its objects: under Clang's
# -flto they are bitcode, where GNU nm calls every symbol T.
if(NOT NM)
  find_program(NM NAMES nm REQUIRED)
endif()
execute_process(COMMAND ${NM} --defined-only --extern-only -C ${OBJECT}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${OBJECT}")
endif()
string(REGEX MATCHALL "[^\n]* [TWi] [^\n]*" functions "${symbols}")
if(functions)
  string(REPLACE ";" "\n" functions "${functions}")
  message(FATAL_ERROR "${OBJECT} defines shared functions:\n${functions}")
endif()
