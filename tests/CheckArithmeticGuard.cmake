# Builds this project as the subdirectory of a parent project that adds a
# value-changing math flag with add_compile_options, which the configure-time
# check cannot see, for each flag in FLAGS in turn. Each build must fail, and every
# source of the library must stop at the compile-time guard with a message
# that names the flag.
# Arguments: SOURCE_DIR (this project), WORK_DIR, CXX_COMPILER, FLAGS.
file(GLOB_RECURSE sources "${SOURCE_DIR}/QORCloudExactPredicates/src/*.cpp")
list(LENGTH sources source_count)

# One parent, reconfigured for each flag: the compiler is detected once, and
# each source stops at its first error.
set(parent "${WORK_DIR}")
file(REMOVE_RECURSE "${parent}")
file(WRITE "${parent}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.20)
project(ArithmeticGuardParent LANGUAGES CXX)
add_compile_options(\${PARENT_FLAG})
add_subdirectory(\"${SOURCE_DIR}\" qorcld)
")

foreach(flag IN LISTS FLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${parent}" -B "${parent}/build" -G "Unix Makefiles"
            -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_CXX_FLAGS=-Wfatal-errors -DPARENT_FLAG=${flag}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${flag}: the parent project does not configure\n${output}")
  endif()
  # Keep going past the first failure, so that every source is compiled.
  execute_process(
    COMMAND ${CMAKE_COMMAND} --build "${parent}/build" --target QORCloudExactPredicatesObjects
            -- -k
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  if(status EQUAL 0)
    message(FATAL_ERROR "${flag}: the library compiled\n${output}")
  endif()
  # GCC writes 'error: #error "text"', Clang 'error: "text"'.
  string(REGEX MATCHALL "error: (#error )?\"QORCloudExactPredicates cannot be compiled with [^\n]*"
         refusals "${output}")
  set(named 0)
  foreach(refusal IN LISTS refusals)
    if(refusal MATCHES " ${flag}[ ,\"]")
      math(EXPR named "${named} + 1")
    endif()
  endforeach()
  if(NOT named EQUAL source_count)
    message(FATAL_ERROR
      "${flag}: ${named} of ${source_count} sources refused it by name\n${output}")
  endif()
  message(STATUS "${flag}: all ${source_count} sources refuse it")
endforeach()
file(REMOVE_RECURSE "${parent}")
