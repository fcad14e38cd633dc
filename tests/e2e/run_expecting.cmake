# cmake -DPROGRAM=<path> -DEXPECT=<regex> [-DREFUSE=<regex>] [-DSTATUS=<n>]
#   [-DFRESH=<data folder>] [-DPREPARE=<program>,<argument>...] -P run_expecting.cmake
# Runs the program (environment and working folder come from the caller) and fails
# unless it exits with STATUS (0 when not given), its output matches EXPECT and, when
# given, does not match REFUSE. FRESH is emptied first; PREPARE, when given, runs after
# that (with the same environment) and must exit 0.
include(${CMAKE_CURRENT_LIST_DIR}/prepare_run.cmake)
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
set(all "${out}${err}")
message("${all}")
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
if(NOT result EQUAL STATUS)
  message(FATAL_ERROR "exit status ${result}")
endif()
if(NOT all MATCHES "${EXPECT}")
  message(FATAL_ERROR "output does not show: ${EXPECT}")
endif()
if(DEFINED REFUSE AND all MATCHES "${REFUSE}")
  message(FATAL_ERROR "output shows: ${REFUSE}")
endif()
