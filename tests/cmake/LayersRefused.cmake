# cmake -DSOURCE=<project> -DWORK=<scratch folder> -P LayersRefused.cmake
# Configures the two-library fixture twice: with high linking low and low
# linking high back, the configuration stops and names the cycle; without
# the link back it goes through, and the include check then refuses low's
# include of high's header.
cmake_minimum_required(VERSION 3.20)
set(fixture "${SOURCE}/tests/cmake/layers")
file(REMOVE_RECURSE "${WORK}")

execute_process(COMMAND ${CMAKE_COMMAND} -S ${fixture} -B ${WORK}/cycle -DCYCLE=ON -DORBANTA_CMAKE=${SOURCE}/cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0 OR NOT output MATCHES "Library cycle: orb_low -> orb_high -> orb_low")
  message(FATAL_ERROR "The cycle was not refused (exit ${result}):\n${output}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${fixture} -B ${WORK}/upwards -DORBANTA_CMAKE=${SOURCE}/cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The fixture without a cycle did not configure:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DLAYERS=${WORK}/upwards/layers.cmake -P ${SOURCE}/cmake/CheckIncludes.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX REPLACE "[ \n]+" " " flat "${output}")
if(result EQUAL 0 OR NOT flat MATCHES "low/Low.h includes \"high/High.h\": orb_low does not link orb_high"
   OR flat MATCHES "high/High.h includes")
  message(FATAL_ERROR "The include check did not refuse low's include of high alone (exit ${result}):\n${output}")
endif()
