# cmake -DPROGRAM=<game> -DCHECK=<checker> -DCAPTURE=<ppm> -DEXPECT=<regex> -P run_captured.cmake
# Runs the game (its environment, input script and capture request come from the
# caller): it must quit by itself with status 0 and print EXPECT, then the checker must
# accept the captured frame.
file(REMOVE ${CAPTURE})
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
message("${out}${err}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "exit status ${result}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "output does not show: ${EXPECT}")
endif()
if("${out}${err}" MATCHES "error:")
  message(FATAL_ERROR "the run logged an error")
endif()
execute_process(COMMAND ${CHECK} ${CAPTURE} RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the captured frame does not show the day")
endif()
