# kv_layer(<target> DEPS <libs...>): one static library made of every .cpp under the
# calling folder. Headers are included relative to the repository root.
function(kv_layer target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# kv_test_suite(<name> [DIR <folder>] DEPS <libs...> [COST <n>]): one GoogleTest program
# test_<name> made of every .cpp under tests/<folder> (tests/<name> by default), registered
# test by test with CTest and run headless
# (tests/support/environment/test_environment.cpp sets the environment every test program starts with).
# COST tells CTest that its tests are long, so that a first run (with no timings kept
# from an earlier one) starts them early instead of leaving them for the end.
function(kv_test_suite name)
  cmake_parse_arguments(ARG "" "COST;DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${name})
  endif()
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_compile_definitions(test_${name} PRIVATE
    KV_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KV_TEST_BUILD_DIR="${CMAKE_BINARY_DIR}")
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} kv_test_support kv_test_environment GTest::gtest GTest::gtest_main)
  gtest_discover_tests(test_${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES COST ${ARG_COST})
endfunction()
