# Window layers on Qt 6: the framework, the program's resources and user
# interface, and their tests. Included by the top-level CMakeLists.txt.

find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Network Test Charts Svg)
find_package(X11 QUIET)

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
# Resources (tables and bitmaps), views, dialogs, documents, the property
# sheet and the application; later folders join by adding files.
file(GLOB UI_SOURCES CONFIGURE_DEPENDS
     res/*.cpp res/*.h res/*.qrc
     views/*.cpp views/*.h
     document/*.cpp document/*.h
     sheet/*.cpp sheet/*.h
     app/*.cpp app/*.h
     dialogs/*.cpp dialogs/*.h)
list(FILTER UI_SOURCES EXCLUDE REGEX ".*/app/main\\.cpp$")
if(UI_SOURCES)
  add_library(vorlin_ui STATIC ${UI_SOURCES})
  set_target_properties(vorlin_ui PROPERTIES AUTOMOC ON AUTORCC ON)
  # Qt Charts draws the property chart (and makes the project GPL-3.0-or-later).
  target_link_libraries(vorlin_ui PUBLIC vorlin_formats vorlin_framework vorlin_server Qt6::Charts Qt6::Svg)
endif()

# ---------------------------------------------------------------- the program
# The desktop program, with its help document where it looks for it: the
# Help folder beside the program.
if(TARGET vorlin_ui AND EXISTS ${CMAKE_SOURCE_DIR}/app/main.cpp)
  add_executable(vorlin app/main.cpp)
  target_link_libraries(vorlin PRIVATE vorlin_ui)
  add_custom_command(TARGET vorlin POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different
                             ${CMAKE_SOURCE_DIR}/res/help/LIBRARY.HLP $<TARGET_FILE_DIR:vorlin>/Help/LIBRARY.HLP)
endif()

# The property chart drawn offscreen into a picture, for `vorlin-tool chart
# --output FILE.png`: the tool stays free of Qt and runs this from its folder.
if(TARGET vorlin_ui AND EXISTS ${CMAKE_SOURCE_DIR}/app/chart/main.cpp)
  add_executable(vorlin-chart app/chart/main.cpp)
  target_link_libraries(vorlin-chart PRIVATE vorlin_ui)
endif()

# ---------------------------------------------------------------- tests
# Window tests bring their own main: Qt needs a QApplication before any widget.
file(GLOB FRAMEWORK_TEST_SOURCES CONFIGURE_DEPENDS tests/framework/*.cpp)
if(FRAMEWORK_TEST_SOURCES)
  add_executable(framework_tests ${FRAMEWORK_TEST_SOURCES})
  target_link_libraries(framework_tests PRIVATE vorlin_framework_testing)
  gtest_discover_tests(framework_tests DISCOVERY_TIMEOUT 120
                       PROPERTIES ENVIRONMENT "${VORLIN_TEST_ENV}")
endif()

file(GLOB UI_TEST_SOURCES CONFIGURE_DEPENDS tests/ui/*.cpp)
if(UI_TEST_SOURCES AND TARGET vorlin_ui)
  # With the tool tests' PostgreSQL fixture, for Open from Server and Publish.
  add_executable(ui_tests ${UI_TEST_SOURCES} ${CMAKE_SOURCE_DIR}/tests/tool/TestServer.cpp)
  target_include_directories(ui_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/tool)
  target_link_libraries(ui_tests PRIVATE vorlin_ui vorlin_framework_testing vorlin_engine_testing)
  target_compile_definitions(ui_tests PRIVATE VORLIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             VORLIN_LOCK_HOLDER_PATH="$<TARGET_FILE:lock_holder>")
  add_dependencies(ui_tests lock_holder)
  gtest_discover_tests(ui_tests DISCOVERY_TIMEOUT 120
                       PROPERTIES ENVIRONMENT "${VORLIN_TEST_ENV}")
endif()

# ---------------------------------------------------------------- window benchmarks
# The window layers measured against the engine. Their files live in
# bench/ui/, apart from the engine's benchmarks, which need no Qt.
file(GLOB UI_BENCH_SOURCES CONFIGURE_DEPENDS bench/ui/*.cpp)
find_package(benchmark QUIET)
if(UI_BENCH_SOURCES AND TARGET vorlin_ui AND benchmark_FOUND)
  add_executable(vorlin_ui_bench ${UI_BENCH_SOURCES} ${CMAKE_SOURCE_DIR}/bench/BenchLibrary.cpp)
  target_link_libraries(vorlin_ui_bench PRIVATE vorlin_ui benchmark::benchmark)
endif()

# The tool's PNG charts are drawn by vorlin-chart; its tests run it.
if(TARGET tool_tests AND TARGET vorlin-chart)
  add_dependencies(tool_tests vorlin-chart)
endif()
