# Runs the tests of a build under valgrind's memcheck and fails on any failed
# test or memory error: ctest -DBUILD_DIR=<build> [-DJOBS=<n>] -S this file.
# Left out by label: tests that observe the rounding direction through results
# (valgrind's SSE arithmetic rounds to nearest whatever the direction) and the
# CMake scripts, which run none of the library's code; by name, the Python
# tests, which would check the interpreter. The differential tests run a
# twentieth of their cases unless QORCLD_TEST_DIVISOR says otherwise.
if(NOT BUILD_DIR)
  message(FATAL_ERROR "usage: ctest -DBUILD_DIR=<build> [-DJOBS=<n>] -S ${CMAKE_CURRENT_LIST_FILE}")
endif()
if(NOT JOBS)
  set(JOBS 2)
endif()
if(NOT DEFINED ENV{QORCLD_TEST_DIVISOR})
  set(ENV{QORCLD_TEST_DIVISOR} 20)
endif()
get_filename_component(CTEST_SOURCE_DIRECTORY "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
get_filename_component(CTEST_BINARY_DIRECTORY "${BUILD_DIR}" ABSOLUTE)
find_program(CTEST_MEMORYCHECK_COMMAND valgrind REQUIRED)
set(CTEST_MEMORYCHECK_TYPE Valgrind)
# nouserintercepts keeps the tests' own operator new (AllocationCounter.h)
# instead of replacing it with valgrind's, which would count nothing.
set(CTEST_MEMORYCHECK_COMMAND_OPTIONS
  "--tool=memcheck --leak-check=full --num-callers=30 --soname-synonyms=somalloc=nouserintercepts")
ctest_start(Experimental QUIET)
ctest_memcheck(EXCLUDE_LABEL "observes-rounding-direction|cmake-script" EXCLUDE "^python_"
  PARALLEL_LEVEL ${JOBS}
  RETURN_VALUE failed DEFECT_COUNT defects)
if(NOT failed EQUAL 0 OR NOT defects EQUAL 0)
  file(GLOB logs "${CTEST_BINARY_DIRECTORY}/Testing/Temporary/MemoryChecker.*.log")
  foreach(log IN LISTS logs)
    file(READ "${log}" text)
    if(text MATCHES "[A-Za-z]")
      message("${log}:\n${text}")
    endif()
  endforeach()
  message(FATAL_ERROR "under valgrind: failed tests or ${defects} memory errors")
endif()
message("every test of ${CTEST_BINARY_DIRECTORY} that valgrind can run passed, no memory error")
