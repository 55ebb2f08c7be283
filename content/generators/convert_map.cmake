# Converts one editor map with Trevisk in a working folder of its own, which
# holds a copy of the map's WAD3 archive. Fails when the converter fails or
# writes any error line, so a broken map stops the build.
file(MAKE_DIRECTORY ${WORK})
get_filename_component(level_dir ${LEVEL} DIRECTORY)
file(MAKE_DIRECTORY ${level_dir})
file(COPY ${WAD} DESTINATION ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${TREVISK} ${MAP} ${LEVEL}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
file(WRITE ${WORK}/trevisk.log "${output}")
if(NOT status EQUAL 0)
  file(REMOVE ${LEVEL})
  message(FATAL_ERROR "Trevisk failed on ${MAP} (${status}):\n${output}")
endif()
string(REGEX MATCH "[Ee]rror|Unable|less than 3|Expected" bad "${output}")
if(bad)
  file(REMOVE ${LEVEL})
  message(FATAL_ERROR "Trevisk reported a problem with ${MAP}:\n${output}")
endif()
