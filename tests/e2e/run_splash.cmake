# cmake -DPROGRAM=<game> -DCHECK=<checker> -DCAPTURE=<ppm> -DSPLASH=<png> [-DCHECK_MODE=dialog] -P run_splash.cmake
# Runs the game (its environment, input script and capture request come from the
# caller): it must quit by itself with status 0, then the captured frame must show the
# splash picture (with CHECK_MODE=dialog: a dialog over it).
file(REMOVE ${CAPTURE})
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
message("${out}${err}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "exit status ${result}")
endif()
if(NOT "${out}${err}" MATCHES "Frame [0-9]+ captured")
  message(FATAL_ERROR "no frame was captured")
endif()
execute_process(COMMAND ${CHECK} ${CAPTURE} ${SPLASH} ${CHECK_MODE} RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the captured frame does not show the splash picture ${CHECK_MODE}")
endif()
