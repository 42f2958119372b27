# Runs a scenario script that must fail, and checks that it fails with exit code 1 at the step it names.
#   cmake -DCLIENT=hall-client -DROOT=dir -DDATA=dir -DSHOTS=dir -DSCRIPT=file -DLINE=n -P ExpectFailure.cmake
execute_process(
  COMMAND ${CLIENT} --headless --root ${ROOT} --data-dir ${DATA} --screenshot-dir ${SHOTS} --script ${SCRIPT}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(STRINGS ${SCRIPT} lines)
math(EXPR index "${LINE} - 1")
list(GET lines ${index} step)
string(STRIP "${step}" step)
if(NOT code EQUAL 1)
  message(FATAL_ERROR "exit code ${code}, not 1\n${err}")
endif()
string(FIND "${err}" "${SCRIPT}:${LINE}: ${step}: " at)
if(at EQUAL -1)
  message(FATAL_ERROR "no report of line ${LINE} (${step}):\n${err}")
endif()
