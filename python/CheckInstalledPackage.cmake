# Installs the build into a fresh prefix and into a fresh virtual environment, and imports
# qorcld from each, away from the build tree: the package must find its shared library
# wherever the prefix is.
# Inputs: BUILD_DIR, WORK_DIR, PYTHON, PACKAGE_DIR (relative to a prefix).
set(check [=[
import sys, qorcld
assert qorcld.__file__.startswith(sys.argv[1]), qorcld.__file__
assert qorcld.orient2d((0.0, 0.0), (1.0, 0.0), (0.0, 1.0)) == 1.0
]=])

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE result)
  if(result)
    message(FATAL_ERROR "failed (${result}): ${ARGN}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
run(${CMAKE_COMMAND} -E env PYTHONPATH=${prefix}/${PACKAGE_DIR}
    ${PYTHON} -c "${check}" ${prefix})

# --system-site-packages: the environment takes NumPy from the system.
set(venv ${WORK_DIR}/venv)
run(${PYTHON} -m venv --system-site-packages ${venv})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${venv})
run(${CMAKE_COMMAND} -E env --unset=PYTHONPATH ${venv}/bin/python -c "${check}" ${venv})
