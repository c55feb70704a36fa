# Window layers on Qt 6: the framework, the program's resources and user
# interface, and their tests. Included by the top-level CMakeLists.txt.

find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Network Test Charts Svg)
find_package(X11 QUIET)
include(cmake/HeaderList.cmake)

# ---------------------------------------------------------------- framework
# Window machinery of our own on Qt; knows nothing of materials.
file(GLOB FRAMEWORK_SOURCES CONFIGURE_DEPENDS framework/*.cpp framework/*.h)
add_library(vorlin_framework STATIC ${FRAMEWORK_SOURCES})
set_target_properties(vorlin_framework PROPERTIES AUTOMOC ON)
target_include_directories(vorlin_framework PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vorlin_framework PUBLIC Qt6::Widgets Qt6::PrintSupport Qt6::Network)
# The lock keys' lights come from the X server where there is one.
if(X11_FOUND AND X11_Xkblib_INCLUDE_PATH)
  target_compile_definitions(vorlin_framework PRIVATE VORLIN_HAVE_X11)
  target_link_libraries(vorlin_framework PRIVATE X11::X11)
endif()

# Modal hosts and helpers for window tests (scripted answers, key events, screenshots).
file(GLOB FRAMEWORK_TESTING_SOURCES CONFIGURE_DEPENDS framework/testing/*.cpp framework/testing/*.h)
add_library(vorlin_framework_testing STATIC ${FRAMEWORK_TESTING_SOURCES})
set_target_properties(vorlin_framework_testing PROPERTIES AUTOMOC ON)
target_link_libraries(vorlin_framework_testing PUBLIC vorlin_framework Qt6::Test GTest::gtest)

# ---------------------------------------------------------------- user interface
# Resources, dialogs, the document, the property sheet, the views and the
# application, each on the layers below it as scripts/check-layers.sh maps
# them (the sheet and the views may include each other; today only the
# views include the sheet).
vorlin_add_layer(vorlin_res FOLDERS res LINKS vorlin_framework)
vorlin_add_layer(vorlin_dialogs FOLDERS dialogs LINKS vorlin_res vorlin_selection)
vorlin_add_layer(vorlin_document FOLDERS document LINKS vorlin_dialogs vorlin_formats vorlin_server)
vorlin_add_layer(vorlin_sheet FOLDERS sheet LINKS vorlin_document)
# Qt Charts draws the property chart (and makes the project GPL-3.0-or-later).
vorlin_add_layer(vorlin_views FOLDERS views LINKS vorlin_sheet vorlin_document Qt6::Charts Qt6::Svg)
# The program's own entry points are programs of their own, below.
vorlin_add_layer(vorlin_app FOLDERS app EXCLUDE app/main.cpp LINKS vorlin_views)
foreach(layer vorlin_res vorlin_dialogs vorlin_document vorlin_sheet vorlin_views vorlin_app)
  set_target_properties(${layer} PROPERTIES AUTOMOC ON AUTORCC ON)
endforeach()

# ---------------------------------------------------------------- the program
# The desktop program, with its help document where it looks for it: the
# Help folder beside the program.
if(EXISTS ${CMAKE_SOURCE_DIR}/app/main.cpp)
  add_executable(vorlin app/main.cpp)
  target_link_libraries(vorlin PRIVATE vorlin_app)
  add_custom_command(TARGET vorlin POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different
                             ${CMAKE_SOURCE_DIR}/res/help/LIBRARY.HLP $<TARGET_FILE_DIR:vorlin>/Help/LIBRARY.HLP)
endif()

# The property chart drawn offscreen into a picture, for `vorlin-tool chart
# --output FILE.png`: the tool stays free of Qt and runs this from its folder.
if(EXISTS ${CMAKE_SOURCE_DIR}/app/chart/main.cpp)
  add_executable(vorlin-chart app/chart/main.cpp)
  target_link_libraries(vorlin-chart PRIVATE vorlin_views)
endif()

# ---------------------------------------------------------------- tests
# Window tests bring their own main: Qt needs a QApplication before any widget.
file(GLOB FRAMEWORK_TEST_SOURCES CONFIGURE_DEPENDS tests/framework/*.cpp)
if(FRAMEWORK_TEST_SOURCES)
  add_executable(framework_tests ${FRAMEWORK_TEST_SOURCES})
  target_link_libraries(framework_tests PRIVATE vorlin_framework_testing)
  # The Windows-macro guard compiles every header of the framework.
  vorlin_write_header_list(${CMAKE_BINARY_DIR}/generated/AllFrameworkHeaders.h framework)
  target_include_directories(framework_tests PRIVATE ${CMAKE_BINARY_DIR}/generated)
  gtest_discover_tests(framework_tests DISCOVERY_TIMEOUT 120
                       PROPERTIES ENVIRONMENT "${VORLIN_TEST_ENV}")
endif()

file(GLOB UI_TEST_SOURCES CONFIGURE_DEPENDS tests/ui/*.cpp)
if(UI_TEST_SOURCES)
  # With the tool tests' PostgreSQL fixture, for Open from Server and Publish.
  add_executable(ui_tests ${UI_TEST_SOURCES} ${CMAKE_SOURCE_DIR}/tests/tool/TestServer.cpp)
  target_include_directories(ui_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/tool)
  target_link_libraries(ui_tests PRIVATE vorlin_app vorlin_framework_testing vorlin_engine_testing)
  # The Windows-macro guard compiles every header of the program's folders.
  vorlin_write_header_list(${CMAKE_BINARY_DIR}/generated/AllProgramHeaders.h res dialogs document sheet views app)
  target_include_directories(ui_tests PRIVATE ${CMAKE_BINARY_DIR}/generated)
  target_compile_definitions(ui_tests PRIVATE VORLIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             VORLIN_LOCK_HOLDER_PATH="$<TARGET_FILE:lock_holder>")
  add_dependencies(ui_tests lock_holder)
  # Libraries the program wrote are read back with vorlin-tool.
  if(TARGET vorlin-tool)
    target_sources(ui_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/tool/ToolRunner.cpp)
    target_compile_definitions(ui_tests PRIVATE VORLIN_TOOL_PATH="$<TARGET_FILE:vorlin-tool>")
    add_dependencies(ui_tests vorlin-tool)
  endif()
  gtest_discover_tests(ui_tests DISCOVERY_TIMEOUT 120
                       PROPERTIES ENVIRONMENT "${VORLIN_TEST_ENV}")
endif()

# ---------------------------------------------------------------- window benchmarks
# The window layers measured against the engine. Their files live in
# bench/ui/, apart from the engine's benchmarks, which need no Qt.
file(GLOB UI_BENCH_SOURCES CONFIGURE_DEPENDS bench/ui/*.cpp)
find_package(benchmark QUIET)
if(UI_BENCH_SOURCES AND benchmark_FOUND)
  add_executable(vorlin_ui_bench ${UI_BENCH_SOURCES} ${CMAKE_SOURCE_DIR}/bench/BenchLibrary.cpp)
  target_link_libraries(vorlin_ui_bench PRIVATE vorlin_app benchmark::benchmark)
endif()

# The tool's PNG charts are drawn by vorlin-chart; its tests run it.
if(TARGET tool_tests AND TARGET vorlin-chart)
  add_dependencies(tool_tests vorlin-chart)
endif()
