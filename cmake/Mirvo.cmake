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
  mirvo_use_pch(${name})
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
  mirvo_use_pch(${name}_test)
  target_compile_definitions(${name}_test PRIVATE
    MIRVO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/test/data")
  gtest_discover_tests(${name}_test
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# Precompiled headers. Parsing the Qt, standard library, JSON and GoogleTest
# headers is most of a fresh build's time; each kind of target reuses one
# header compiled once: Qt Core only, Qt Widgets, or tests. Off by default under
# a compiler launcher: ccache already caches each compile, and it does not
# cache those that read a precompiled header.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(mirvo_pch_default OFF)
else()
  set(mirvo_pch_default ON)
endif()
option(MIRVO_PCH "Precompile the Qt, standard, JSON and GoogleTest headers" ${mirvo_pch_default})

set(MIRVO_PCH_CORE
  <algorithm> <array> <chrono> <cmath> <exception> <functional> <map> <memory> <optional>
  <stdexcept> <string> <utility> <variant> <vector>
  <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QLocale> <QObject>
  <QRegularExpression> <QString> <QStringList> <QTimer> <QUrl>
  <nlohmann/json.hpp>)
set(MIRVO_PCH_WIDGETS ${MIRVO_PCH_CORE}
  <QApplication> <QColor> <QEvent> <QFont> <QFontMetrics> <QHBoxLayout> <QIcon> <QLabel> <QMouseEvent>
  <QPainter> <QPainterPath> <QPointer> <QPushButton> <QScrollBar> <QVBoxLayout> <QWidget>)
set(MIRVO_PCH_TEST ${MIRVO_PCH_WIDGETS} <QTemporaryDir> <QThread> <gtest/gtest.h>
  "${CMAKE_SOURCE_DIR}/testing/qt_printers.h")

function(mirvo_pch_producers)
  if(NOT MIRVO_PCH)
    return()
  endif()
  set(empty "${CMAKE_BINARY_DIR}/mirvo_pch.cpp")
  file(CONFIGURE OUTPUT "${empty}" CONTENT "")
  foreach(kind core widgets test)
    add_library(mirvo_pch_${kind} STATIC "${empty}")
    set_target_properties(mirvo_pch_${kind} PROPERTIES AUTOMOC OFF)
  endforeach()
  target_link_libraries(mirvo_pch_core PRIVATE Qt6::Core nlohmann_json::nlohmann_json)
  target_link_libraries(mirvo_pch_widgets PRIVATE Qt6::Widgets nlohmann_json::nlohmann_json)
  # Not Qt6::Test: it defines a folder of its own for each target, and a
  # definition that differs from the header's voids it.
  target_link_libraries(mirvo_pch_test PRIVATE Qt6::Widgets GTest::gtest nlohmann_json::nlohmann_json)
  target_precompile_headers(mirvo_pch_core PRIVATE ${MIRVO_PCH_CORE})
  target_precompile_headers(mirvo_pch_widgets PRIVATE ${MIRVO_PCH_WIDGETS})
  target_precompile_headers(mirvo_pch_test PRIVATE ${MIRVO_PCH_TEST})
endfunction()

# Whether target reaches Qt6::Widgets through what it links.
function(mirvo_links_widgets target out)
  set(todo ${target})
  set(seen "")
  set(found OFF)
  while(todo)
    list(POP_FRONT todo t)
    if(t STREQUAL "Qt6::Widgets")
      set(found ON)
      break()
    endif()
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(libs ${t} LINK_LIBRARIES)
    get_target_property(ilibs ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS libs ilibs)
      if(l AND NOT l MATCHES "NOTFOUND$" AND NOT l MATCHES "^\\$<")
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Test executables take the test headers, the rest Widgets or Core by what they link.
function(mirvo_use_pch target)
  if(NOT MIRVO_PCH)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  mirvo_links_widgets(${target} widgets)
  if(type STREQUAL "EXECUTABLE" AND target MATCHES "_test$")
    target_link_libraries(${target} PRIVATE nlohmann_json::nlohmann_json)
    target_precompile_headers(${target} REUSE_FROM mirvo_pch_test)
  elseif(widgets)
    target_link_libraries(${target} PRIVATE nlohmann_json::nlohmann_json)
    target_precompile_headers(${target} REUSE_FROM mirvo_pch_widgets)
  else()
    target_link_libraries(${target} PRIVATE nlohmann_json::nlohmann_json)
    target_precompile_headers(${target} REUSE_FROM mirvo_pch_core)
  endif()
endfunction()
