# Publishing to and pulling from a PostgreSQL server: a small library of its
# own on the engine and the PostgreSQL client library (libpq), used by the
# tool and the program.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
vorlin_add_layer(vorlin_server FOLDERS server LINKS vorlin_selection PkgConfig::LIBPQ)
