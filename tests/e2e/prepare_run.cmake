# Included by the run scripts: empties the data folder FRESH (when given), then runs
# PREPARE (<program>,<argument>... when given), which must exit 0.
if(DEFINED FRESH)
  file(REMOVE_RECURSE ${FRESH})
endif()
if(DEFINED PREPARE)
  string(REPLACE "," ";" prepare_command "${PREPARE}")
  execute_process(COMMAND ${prepare_command} RESULT_VARIABLE prepared)
  if(NOT prepared EQUAL 0)
    message(FATAL_ERROR "preparing the run failed: ${prepared}")
  endif()
endif()
