# orbanta_library(<target> [SUBDIRS <folders>...] [DEPS <targets>...])
# One static library per source folder: every .cpp of the calling folder
# and of the named subfolders (a subsystem's own parts, such as gui/fonts),
# except main.cpp. A folder without sources yet gives an interface library,
# so the dependency graph stays the same as it fills.
function(orbanta_library target)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS" ${ARGN})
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
