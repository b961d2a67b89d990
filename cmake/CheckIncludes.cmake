# cmake -DLAYERS=<build>/layers.cmake -P cmake/CheckIncludes.cmake
# Every include of a library's sources names a header of the library itself
# or of one it links (directly or through others), as layers.cmake lists
# them: a header of a higher library, which would need a link back, fails
# the check with the file and the include. Includes of folders that are no
# library, and of system headers, are not looked at.
cmake_minimum_required(VERSION 3.20)
if(NOT LAYERS OR NOT EXISTS "${LAYERS}")
  message(FATAL_ERROR "CheckIncludes: no layers file (-DLAYERS=<build folder>/layers.cmake)")
endif()
include("${LAYERS}")

foreach(library ${ORBANTA_LIBRARIES})
  foreach(folder ${ORBANTA_FOLDERS_${library}})
    set("owner_${folder}" ${library})
  endforeach()
endforeach()

set(wrong "")
foreach(library ${ORBANTA_LIBRARIES})
  foreach(folder ${ORBANTA_FOLDERS_${library}})
    file(GLOB sources "${ORBANTA_SOURCE_DIR}/${folder}/*.h" "${ORBANTA_SOURCE_DIR}/${folder}/*.cpp"
                      "${ORBANTA_SOURCE_DIR}/${folder}/*.c")
    foreach(source ${sources})
      file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
      foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
        get_filename_component(dir "${header}" DIRECTORY)
        if(dir STREQUAL "" OR NOT DEFINED "owner_${dir}")
          continue()
        endif()
        set(owner "${owner_${dir}}")
        if(NOT owner STREQUAL library AND NOT owner IN_LIST ORBANTA_REACH_${library})
          file(RELATIVE_PATH name "${ORBANTA_SOURCE_DIR}" "${source}")
          list(APPEND wrong "${name} includes \"${header}\": ${library} does not link ${owner}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(wrong)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "Includes against the direction of the links:\n  ${text}\n"
                      "Move the code that needs the higher library up into it, or what it needs down.")
endif()
