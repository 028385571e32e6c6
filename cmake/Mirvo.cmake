# mirvo_add_package(<name> [DEPS <targets>...])
#   One static library from packages/<name>/src/**.cpp. Sources include each
#   other as "pkg_x/src/folder/file.h", so the include root is packages/.
function(mirvo_add_package name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/src/*.h")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/packages" "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# mirvo_add_tests(<name> [DEPS <targets>...])
#   One GoogleTest executable <name>_test from test/**.cpp, linked with the
#   package and a main that makes an offscreen QApplication.
function(mirvo_add_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/test/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/test/*.h")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}_test ${srcs})
  target_link_libraries(${name}_test PRIVATE ${name} mirvo_testing ${ARG_DEPS})
  target_compile_definitions(${name}_test PRIVATE
    MIRVO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/test/data")
  gtest_discover_tests(${name}_test
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
