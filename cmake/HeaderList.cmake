# vorlin_write_header_list(OUTPUT FOLDER...): writes OUTPUT, a header that
# includes every header under the folders (subfolders too), sorted, for the
# tests that compile a layer's headers together under conditions of their
# own. The glob runs again on each build, so a new header is covered at once;
# the file is rewritten only when the list changes.
function(vorlin_write_header_list output)
  list(JOIN ARGN ", " folders)
  set(text "// Written by CMake (cmake/HeaderList.cmake): every header of ${folders}.\n")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(SORT headers)
    foreach(header IN LISTS headers)
      string(APPEND text "#include \"${header}\"\n")
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT "${text}" @ONLY)
endfunction()
