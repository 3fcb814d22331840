# cmake -DLAYERS=<file> -DSOURCE_DIR=<dir> -P CheckLayerIncludes.cmake
#
# The libraries stand in layers, in the order they are defined (LAYERS sets
# VYX_LAYER_ORDER and each library's VYX_LAYER_<name>_DIRS and _EXCLUDE_DIRS).
# Fails when
# - a file of a library includes a header of a folder owned by a library
#   defined after it, or of a folder no library owns (tests, the program);
# - the libraries of one top folder (platform/, engine/, controls/ ...) do not
#   follow each other: a folder split around another one stands both below
#   and above it.
include(${LAYERS})
get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)

set(owners)  # "dir|library" pairs
set(layer 0)
foreach(lib ${VYX_LAYER_ORDER})
  set(layer_${lib} ${layer})
  math(EXPR layer "${layer} + 1")
  foreach(d ${VYX_LAYER_${lib}_DIRS})
    list(APPEND owners "${d}|${lib}")
  endforeach()
endforeach()

# The library owning a source-relative path: the longest folder that holds it.
function(owner_of path out)
  set(best "")
  set(bestLength 0)
  foreach(pair ${owners})
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 d)
    list(GET parts 1 lib)
    string(LENGTH "${d}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${d}/" AND n GREATER bestLength)
      set(excluded OFF)
      foreach(x ${VYX_LAYER_${lib}_EXCLUDE_DIRS})
        string(LENGTH "${x}/" xn)
        string(SUBSTRING "${path}" 0 ${xn} xhead)
        if(xhead STREQUAL "${x}/")
          set(excluded ON)
        endif()
      endforeach()
      if(NOT excluded)
        set(best ${lib})
        set(bestLength ${n})
      endif()
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(faults 0)

# One top folder, one run of layers.
set(lastTop "")
set(seenTops)
foreach(lib ${VYX_LAYER_ORDER})
  set(tops)
  foreach(d ${VYX_LAYER_${lib}_DIRS})
    string(REGEX REPLACE "/.*" "" top "${d}")
    list(APPEND tops ${top})
  endforeach()
  list(REMOVE_DUPLICATES tops)
  foreach(top ${tops})
    list(FIND seenTops ${top} seen)
    if(seen GREATER -1 AND NOT top STREQUAL lastTop)
      message("layer order: ${top}/ (in ${lib}) is split around ${lastTop}/")
      math(EXPR faults "${faults} + 1")
    endif()
    list(APPEND seenTops ${top})
    set(lastTop ${top})
  endforeach()
endforeach()

foreach(lib ${VYX_LAYER_ORDER})
  set(files)
  foreach(d ${VYX_LAYER_${lib}_DIRS})
    file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR}
         ${SOURCE_DIR}/${d}/*.cpp ${SOURCE_DIR}/${d}/*.c ${SOURCE_DIR}/${d}/*.h ${SOURCE_DIR}/${d}/*.inc)
    list(APPEND files ${found})
  endforeach()
  foreach(f ${files})
    owner_of(${f} own)
    if(NOT own STREQUAL lib)
      continue()  # a folder of another library below this one's
    endif()
    file(STRINGS ${SOURCE_DIR}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      get_filename_component(here ${f} DIRECTORY)
      if(EXISTS ${SOURCE_DIR}/${here}/${header} AND NOT EXISTS ${SOURCE_DIR}/${header})
        set(header "${here}/${header}")
      elseif(NOT EXISTS ${SOURCE_DIR}/${header})
        continue()  # not one of ours
      endif()
      owner_of(${header} theirs)
      if(theirs STREQUAL "")
        message("${f} (${lib}) includes ${header}, which no library owns")
        math(EXPR faults "${faults} + 1")
      elseif(layer_${theirs} GREATER layer_${lib})
        message("${f} (${lib}) includes ${header} of ${theirs}, a layer above")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} fault(s) against the layer order")
endif()
list(LENGTH VYX_LAYER_ORDER n)
message("includes follow the layer order of ${n} libraries")
