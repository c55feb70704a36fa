# Publishing to and pulling from a PostgreSQL server: a small library of its
# own on the engine and the PostgreSQL client library (libpq), used by the
# tool and the program.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
file(GLOB SERVER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/server/*.cpp)
add_library(vorlin_server STATIC ${SERVER_SOURCES})
target_link_libraries(vorlin_server PUBLIC vorlin_engine PkgConfig::LIBPQ)
