# Runs the ctypes example of docs/c-api.md as it stands, its one python code
# block, against the library built here.
# Arguments: DOCUMENT, PYTHON, LIBRARY, WORK_DIR.
file(READ "${DOCUMENT}" text)
string(FIND "${text}" "```python\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "no python block in ${DOCUMENT}")
endif()
math(EXPR start "${start} + 10")
string(SUBSTRING "${text}" ${start} -1 text)
string(FIND "${text}" "\n```" end)
string(SUBSTRING "${text}" 0 ${end} example)
file(WRITE "${WORK_DIR}/ctypes_example.py" "${example}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env QORCLD_LIBRARY=${LIBRARY}
                        ${PYTHON} ${WORK_DIR}/ctypes_example.py
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the ctypes example of ${DOCUMENT} failed")
endif()
