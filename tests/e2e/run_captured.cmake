# cmake -DPROGRAM=<game> -DCHECK=<checker> -DCAPTURE=<ppm> [-DCHECK_ARG=<file>] [-DCHECK_MODE=<word>]
#   [-DPIXELS=<pixel checks>] [-DEXPECT=<regexes joined by @@>] [-DFRESH=<data folder>]
#   [-DSAVED=<word>,<word>...] [-DPREPARE=<program>,<argument>...] -P run_captured.cmake
# Runs the game (its environment, input script and capture request come from the
# caller): it must quit by itself with status 0, capture its frame, log no error and,
# when given, print every EXPECT; then the checker must accept the captured frame.
# FRESH is emptied first, so that a player saved by an earlier run does not change
# this one; the settings files saved there must then hold each word of SAVED. PREPARE,
# when given, runs after that (with the same environment) and must exit 0.
file(REMOVE ${CAPTURE})
# Several captured frames are numbered before the extension (and may be kept as PNG):
# none may stay from a run before.
get_filename_component(capture_dir ${CAPTURE} DIRECTORY)
get_filename_component(capture_stem ${CAPTURE} NAME_WE)
file(GLOB captured_before ${capture_dir}/${capture_stem}_*.ppm ${capture_dir}/${capture_stem}_*.png)
list(FILTER captured_before INCLUDE REGEX "/${capture_stem}_[0-9]+\\.(ppm|png)$")
if(captured_before)
  file(REMOVE ${captured_before})
endif()
include(${CMAKE_CURRENT_LIST_DIR}/prepare_run.cmake)
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 200)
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
if(DEFINED SAVED)
  file(GLOB saved_files ${FRESH}/*.set)
  set(saved_text "")
  foreach(saved_file ${saved_files})
    file(STRINGS ${saved_file} saved_strings)
    string(APPEND saved_text "${saved_strings};")
  endforeach()
  string(REPLACE "," ";" saved_words "${SAVED}")
  foreach(word ${saved_words})
    if(NOT saved_text MATCHES "${word}")
      message(FATAL_ERROR "the saved settings do not hold ${word}")
    endif()
  endforeach()
endif()
