# vorlin-web, the read-only web catalogue of a team server: a library of
# its own on the engine, the server client, an HTTP server (cpp-httplib),
# libsodium for the users' password hashes and libzip for the card
# downloads; and its tests, against the tests' PostgreSQL and in Chromium.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_package(CLI11 REQUIRED)
vorlin_add_layer(vorlin_web FOLDERS web EXCLUDE web/main.cpp
                 LINKS vorlin_server vorlin_formats PkgConfig::HTTPLIB PkgConfig::SODIUM PkgConfig::LIBZIP)
add_executable(vorlin-web web/main.cpp)
target_link_libraries(vorlin-web PRIVATE vorlin_web CLI11::CLI11)

file(GLOB WEB_TEST_SOURCES CONFIGURE_DEPENDS tests/web/*.cpp)
if(WEB_TEST_SOURCES)
  add_executable(web_tests ${WEB_TEST_SOURCES} tests/tool/TestServer.cpp tests/tool/ToolRunner.cpp)
  target_link_libraries(web_tests PRIVATE vorlin_web vorlin_engine_testing GTest::gtest_main)
  target_compile_definitions(web_tests PRIVATE VORLIN_WEB_PATH="$<TARGET_FILE:vorlin-web>"
                             VORLIN_TOOL_PATH="$<TARGET_FILE:vorlin-tool>"
                             VORLIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             VORLIN_SAMPLE_LIBRARY="${CMAKE_BINARY_DIR}/examples/sample-library")
  add_dependencies(web_tests vorlin-web vorlin-tool sample_library)
  gtest_discover_tests(web_tests DISCOVERY_TIMEOUT 120)
endif()
