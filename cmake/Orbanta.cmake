# orbanta_library(<target> [SUBDIRS <folders>...] [DEPS <targets>...])
# One static library per source folder: every .cpp of the calling folder
# and of the named subfolders (a subsystem's own parts, such as gui/fonts),
# except main.cpp. A folder without sources yet gives an interface library,
# so the dependency graph stays the same as it fills. The libraries link one
# way: once every library is declared, a cycle among them stops the
# configuration (orbanta_check_layers below).
function(orbanta_library target)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS" ${ARGN})
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(folders "${folder}")
  foreach(sub ${ARG_SUBDIRS})
    list(APPEND folders "${folder}/${sub}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ORBANTA_LIBRARIES ${target})
  set_property(GLOBAL PROPERTY ORBANTA_FOLDERS_${target} "${folders}")
  set_property(GLOBAL PROPERTY ORBANTA_DEPS_${target} "${ARG_DEPS}")
  set(patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  foreach(sub ${ARG_SUBDIRS})
    list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# orbanta_tests(<label> <library targets>... [SUBDIRS <folders>...])
# One test executable per test folder: every .cpp of the calling folder and
# of the named subfolders, linked with GoogleTest's main unless the folder
# brings its own main.cpp.
function(orbanta_tests label)
  cmake_parse_arguments(ARG "" "" "SUBDIRS" ${ARGN})
  set(patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(sub ${ARG_SUBDIRS})
    list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${label}")
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS} orb_testsupport GTest::gtest GTest::gmock)
  if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/main.cpp")
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${label})
  # A list-valued property does not survive gtest_discover_tests' argument
  # passing (it arrives split into separate arguments), so the environment is
  # set by a script included after the discovered tests.
  set(env "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ORBANTA_SEED=12345;ORBANTA_WINDOWED=1;ORBANTA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;ORBANTA_BUILD_DIR=${PROJECT_BINARY_DIR};ORBANTA_DEMO_DATA_DIR=${ORBANTA_DEMO_DATA_DIR}")
  set(env_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${env_script}"
    "foreach(t IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${t}\" PROPERTIES ENVIRONMENT [==[${env}]==])\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${env_script}")
endfunction()

# _orbanta_reach(<library> <path> <out>)
# Sets <out> to every library of the project that <library> links, directly
# or through others, from the ORBANTA_DEPS_<library> variables. <path> holds
# the libraries that led here, <library> last; a link back into it is a
# cycle, which stops the configuration with the libraries that form it.
function(_orbanta_reach library path out)
  set(reached "")
  foreach(dep IN LISTS ORBANTA_DEPS_${library})
    if(dep IN_LIST path)
      list(FIND path ${dep} at)
      list(SUBLIST path ${at} -1 cycle)
      list(APPEND cycle ${dep})
      list(JOIN cycle " -> " text)
      message(FATAL_ERROR "Library cycle: ${text}. The libraries link one way, from the rules up to the "
                          "start-up: move the code that needs the higher library up into it (or into one above "
                          "both), and take the link out.")
    endif()
    if(NOT dep IN_LIST reached)
      _orbanta_reach(${dep} "${path};${dep}" below)
      list(APPEND reached ${dep} ${below})
      list(REMOVE_DUPLICATES reached)
    endif()
  endforeach()
  set(${out} "${reached}" PARENT_SCOPE)
endfunction()

# orbanta_check_layers()
# Runs by itself at the end of the configuration of the project that
# includes this file. Stops on a cycle among the libraries made by
# orbanta_library, and writes layers.cmake into the build folder: each
# library's folders and every library it reaches, which the include check
# (cmake/CheckIncludes.cmake) holds the sources to.
function(orbanta_check_layers)
  get_property(libraries GLOBAL PROPERTY ORBANTA_LIBRARIES)
  foreach(library ${libraries})
    get_property(deps GLOBAL PROPERTY ORBANTA_DEPS_${library})
    set(ORBANTA_DEPS_${library} "")
    foreach(dep ${deps})
      if(dep IN_LIST libraries)
        list(APPEND ORBANTA_DEPS_${library} ${dep})
      endif()
    endforeach()
  endforeach()
  set(text "# Made by orbanta_check_layers: the libraries, their folders and what each reaches.\n")
  string(APPEND text "set(ORBANTA_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")\n")
  string(APPEND text "set(ORBANTA_LIBRARIES \"${libraries}\")\n")
  foreach(library ${libraries})
    _orbanta_reach(${library} "${library}" reach)
    get_property(folders GLOBAL PROPERTY ORBANTA_FOLDERS_${library})
    string(APPEND text "set(ORBANTA_FOLDERS_${library} \"${folders}\")\n")
    string(APPEND text "set(ORBANTA_REACH_${library} \"${reach}\")\n")
  endforeach()
  file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/layers.cmake" CONTENT "${text}" @ONLY)
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL orbanta_check_layers)
