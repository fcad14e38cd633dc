# cmake -DPROGRAM=<game> -DCHECK=<pixel checker> -DCAPTURE=<ppm> -DPIXELS=<checks> -DEXPECT=<regexes joined by @@>
#   -P run_location.cmake
#   [-DFRESH=<data folder>]
# Runs the game (environment, input script and capture request come from the caller):
# it must quit by itself with status 0, its output must show every EXPECT, and the
# captured frame must pass the pixel checks. FRESH is emptied first, so that a player
# saved by an earlier run does not change this one.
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
string(REPLACE "@@" ";" expectations "${EXPECT}")
foreach(expected IN LISTS expectations)
  if(NOT all MATCHES "${expected}")
    message(FATAL_ERROR "output does not show: ${expected}")
  endif()
endforeach()
separate_arguments(checks UNIX_COMMAND "${PIXELS}")
execute_process(COMMAND ${CHECK} ${CAPTURE} ${checks} RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the captured frame fails its pixel checks")
endif()
