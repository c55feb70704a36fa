# Installing Vorlin and packing it as a Debian package. Included at the end
# of the top-level CMakeLists.txt, once every program's target exists.
#
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
#   cmake --build build-release && (cd build-release && cpack -G DEB)
#
# Below the prefix: vorlin and vorlin-tool in bin/; the helper programs that
# vorlin-tool starts (vorlin-tool-server, vorlin-tool-interchange,
# vorlin-chart) in lib/vorlin/; the
# help file and the sample library in share/vorlin/; the desktop entry, the
# MIME type, the icons, the AppStream metadata, the manual pages and the
# bash completion where a desktop and a shell look for them.

include(GNUInstallDirs)

set(VORLIN_INSTALL_HELPERDIR "lib/vorlin")
set(VORLIN_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/vorlin")
# The Debian package installs under /usr, whatever CMAKE_INSTALL_PREFIX says.
set(VORLIN_PACKAGE_PREFIX "/usr")

# The programs find these folders from their own, so that an installation
# works under any prefix: paths relative to bin/.
cmake_path(RELATIVE_PATH VORLIN_INSTALL_HELPERDIR BASE_DIRECTORY "${CMAKE_INSTALL_BINDIR}"
           OUTPUT_VARIABLE VORLIN_HELPERS_FROM_BIN)
cmake_path(RELATIVE_PATH VORLIN_INSTALL_DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_BINDIR}"
           OUTPUT_VARIABLE VORLIN_DATA_FROM_BIN)
set_property(SOURCE tool/HelperProgram.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS VORLIN_INSTALLED_HELPER_FOLDER="${VORLIN_HELPERS_FROM_BIN}")
set_property(SOURCE app/InstallPath.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS VORLIN_INSTALLED_DATA_FOLDER="${VORLIN_DATA_FROM_BIN}")
if(TARGET tool_tests)
  target_compile_definitions(tool_tests PRIVATE VORLIN_INSTALLED_HELPER_FOLDER="${VORLIN_HELPERS_FROM_BIN}")
endif()
if(TARGET ui_tests)
  target_compile_definitions(ui_tests PRIVATE VORLIN_INSTALLED_DATA_FOLDER="${VORLIN_DATA_FROM_BIN}")
endif()

# The package needs the desktop program; without it there is nothing to pack.
if(NOT TARGET vorlin OR NOT TARGET vorlin-tool)
  message(STATUS "Package: not without the desktop program and vorlin-tool")
  return()
endif()

# ---------------------------------------------------------------- release
# packaging/changelog is the package's Debian changelog; its newest entry
# names this version and gives the release date.
set(VORLIN_CHANGELOG ${CMAKE_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VORLIN_CHANGELOG})
file(STRINGS ${VORLIN_CHANGELOG} VORLIN_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT VORLIN_CHANGELOG_TOP MATCHES "^vorlin \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: its newest entry is not version ${PROJECT_VERSION}: ${VORLIN_CHANGELOG_TOP}")
endif()
file(STRINGS ${VORLIN_CHANGELOG} VORLIN_CHANGELOG_SIGNED REGEX "^ -- " LIMIT_COUNT 1)
if(NOT VORLIN_CHANGELOG_SIGNED MATCHES ", ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: no date in the newest entry's trailer line")
endif()
set(VORLIN_RELEASE_DAY ${CMAKE_MATCH_1})
set(VORLIN_RELEASE_YEAR ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} VORLIN_RELEASE_MONTH)
math(EXPR VORLIN_RELEASE_MONTH "${VORLIN_RELEASE_MONTH} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH ${VORLIN_RELEASE_MONTH} month_digits)
if(month_digits EQUAL 1)
  set(VORLIN_RELEASE_MONTH 0${VORLIN_RELEASE_MONTH})
endif()
set(VORLIN_RELEASE_DATE ${VORLIN_RELEASE_YEAR}-${VORLIN_RELEASE_MONTH}-${VORLIN_RELEASE_DAY})

# ---------------------------------------------------------------- made by the build
set(VORLIN_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(VORLIN_METAINFO ${VORLIN_PACKAGING_OUT}/com.corvane.vorlin.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/packaging/vorlin.metainfo.xml.in ${VORLIN_METAINFO} @ONLY)

set(VORLIN_MANPAGES ${VORLIN_PACKAGING_OUT}/man/vorlin.1.gz ${VORLIN_PACKAGING_OUT}/man/vorlin-tool.1.gz)
add_custom_command(
  OUTPUT ${VORLIN_MANPAGES}
  COMMAND sh ${CMAKE_SOURCE_DIR}/packaging/make-manpages.sh $<TARGET_FILE:vorlin-tool> ${CMAKE_SOURCE_DIR}/docs
          ${VORLIN_PACKAGING_OUT}/man ${PROJECT_VERSION} ${VORLIN_RELEASE_DATE}
          ${VORLIN_PACKAGE_PREFIX}/${VORLIN_INSTALL_DATADIR}
  DEPENDS vorlin-tool ${CMAKE_SOURCE_DIR}/packaging/make-manpages.sh ${CMAKE_SOURCE_DIR}/docs/tool.md
          ${CMAKE_SOURCE_DIR}/docs/user-guide.md
  COMMENT "Writing the manual pages from vorlin-tool --help and docs/"
  VERBATIM)
# Debian's changelog, compressed as Debian wants it (-n: the same bytes each time).
set(VORLIN_CHANGELOG_GZ ${VORLIN_PACKAGING_OUT}/changelog.gz)
add_custom_command(
  OUTPUT ${VORLIN_CHANGELOG_GZ}
  COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${VORLIN_CHANGELOG} ${VORLIN_CHANGELOG_GZ}
  DEPENDS ${VORLIN_CHANGELOG}
  VERBATIM)
add_custom_target(vorlin_packaging_files ALL DEPENDS ${VORLIN_MANPAGES} ${VORLIN_CHANGELOG_GZ})

# ---------------------------------------------------------------- install rules
install(TARGETS vorlin vorlin-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(program IN ITEMS vorlin-web)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(TARGETS vorlin-tool-server vorlin-tool-interchange vorlin-chart RUNTIME DESTINATION ${VORLIN_INSTALL_HELPERDIR})

install(FILES ${CMAKE_SOURCE_DIR}/res/help/LIBRARY.HLP DESTINATION ${VORLIN_INSTALL_DATADIR}/Help)
if(TARGET sample_library)
  install(FILES ${SAMPLE_BASE}.idx ${SAMPLE_BASE}.mat DESTINATION ${VORLIN_INSTALL_DATADIR})
endif()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/vorlin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vorlin.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${VORLIN_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${VORLIN_MANPAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vorlin-tool.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vorlin-tool)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${VORLIN_CHANGELOG_GZ}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vorlin)

# ---------------------------------------------------------------- the Debian package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Corvane, Inc.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${VORLIN_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(VORLIN_PACKAGE_MAINTAINER "Vorlin maintainers <vorlin@corvane.example>"
    CACHE STRING "The Debian package's maintainer, name and mail address")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VORLIN_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for libraries of engineering materials")
# The summary comes first; CPack indents these lines as Debian wants them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vorlin keeps a library of engineering materials: a tree of categories,
material types with a description and eight property values (modulus of
elasticity, Poisson's ratio, mass density, thermal expansion and four
strengths), stored in SI units and shown in one of five unit systems.

The desktop program edits libraries, finds materials by their values and
draws property charts; vorlin-tool checks, compacts, exports (CSV, JSON,
MatML, FreeCAD cards, CalculiX) and imports them, and shares them with a
team through a PostgreSQL server.")
include(CPack)

# ---------------------------------------------------------------- tests
# The package built into a scratch folder and checked with its validators;
# the completion run against the tool just built.
add_test(NAME Package.BuildsAndPassesItsValidators
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/package-test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
                 ${CMAKE_CPACK_COMMAND})
add_test(NAME Package.BashCompletionFollowsTheToolsHelp
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/completion-test.sh
                 ${CMAKE_SOURCE_DIR}/packaging/vorlin-tool.bash-completion $<TARGET_FILE:vorlin-tool>)
