# Runs the generator into OUTPUT and fails unless the result equals COMMITTED.
execute_process(COMMAND "${GENERATOR}" "${OUTPUT}" RESULT_VARIABLE generated)
if(NOT generated EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}" "${COMMITTED}" RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} differs from what glibc's converter gives (${OUTPUT})")
endif()
