# cmake -DPROGRAM=<game> -DCHECK=<checker> -DCAPTURE=<ppm> [-DCHECK_ARG=<file>] [-DCHECK_MODE=<word>]
#   [-DPIXELS=<pixel checks>] [-DEXPECT=<regexes joined by @@>] [-DFRESH=<data folder>]
#   -P run_captured.cmake
# Runs the game (its environment, input script and capture request come from the
# caller): it must quit by itself with status 0, capture its frame, log no error and,
# when given, print every EXPECT; then the checker must accept the captured frame.
# FRESH is emptied first, so that a player saved by an earlier run does not change
# this one.
file(REMOVE ${CAPTURE})
if(DEFINED FRESH)
  file(REMOVE_RECURSE ${FRESH})
endif()
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
set(all "${out}${err}")
message("${all}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "exit status ${result}")
endif()
if(NOT all MATCHES "Frame [0-9]+ captured")
  message(FATAL_ERROR "no frame was captured")
endif()
if(DEFINED EXPECT)
  string(REPLACE "@@" ";" expectations "${EXPECT}")
  foreach(expected IN LISTS expectations)
    if(NOT all MATCHES "${expected}")
      message(FATAL_ERROR "output does not show: ${expected}")
    endif()
  endforeach()
endif()
if(all MATCHES "error:")
  message(FATAL_ERROR "the run logged an error")
endif()
separate_arguments(pixels UNIX_COMMAND "${PIXELS}")
execute_process(COMMAND ${CHECK} ${CAPTURE} ${CHECK_ARG} ${CHECK_MODE} ${pixels} RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the checker refused the captured frame")
endif()
