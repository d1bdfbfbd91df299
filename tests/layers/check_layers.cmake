# cmake -DROOT=DIR -P check_layers.cmake: fails when a source file includes a
# header of a folder above its own. The folders stand in layers, each of which
# may include only its own layer and those below it (docs/architecture.md):
# host/ (with its subfolders) only host/; the game from profile/ up to scenes/;
# the entry points last. A folder cycle can only stand inside one layer, and
# only level/ and arena/ share one. Tests, benchmarks and fuzz targets may
# include anything and are not read.
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=DIR -P check_layers.cmake")
endif()

set(layer_host 0)
set(layer_profile 1)
set(layer_level 2)
set(layer_arena 2)
set(layer_menus 3)
set(layer_boss 4)
set(layer_scenes 5)
set(layer_bot 6)
set(layer_app 7)
set(folders host profile level arena menus boss scenes bot app)

set(faults "")
set(read 0)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.in)
  foreach(file IN LISTS files)
    math(EXPR read "${read} + 1")
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
      string(REGEX REPLACE "/.*$" "" target "${header}")
      if(target STREQUAL header OR NOT DEFINED layer_${target})
        # A header named without its folder, or outside every folder of the
        # game: only host/ must say which of its own it means.
        if(folder STREQUAL "host")
          list(APPEND faults "${file} includes \"${header}\", which is not a header of host/")
        endif()
        continue()
      endif()
      if(layer_${target} GREATER layer_${folder})
        list(APPEND faults "${file} includes \"${header}\": ${target}/ stands above ${folder}/")
      elseif(folder STREQUAL "host" AND NOT target STREQUAL "host")
        list(APPEND faults "${file} includes \"${header}\": host/ includes only host/")
      endif()
    endforeach()
  endforeach()
endforeach()

if(read EQUAL 0)
  message(FATAL_ERROR "no source files under ${ROOT}")
endif()
if(faults)
  list(LENGTH faults n)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${n} include(s) against the layers:\n  ${text}")
endif()
message(STATUS "${read} files read; every include points down the layers")
