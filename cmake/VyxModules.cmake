# The standard headers nearly every test includes, parsed once into the test
# programs' precompiled header.
set(VYX_STD_PCH <algorithm> <cstdint> <functional> <map> <memory> <optional> <string> <string_view> <vector>)

# The libraries' sources are compiled in batches (unity builds): the headers,
# inline code and templates a folder's files share are parsed once a batch.
option(VYX_UNITY "Compile the libraries' sources in batches" ON)
set(VYX_UNITY_LIBRARY_BATCH 8 CACHE STRING "Library sources of one folder compiled as one")

# vyx_library(name DIRS d1 d2 ... [EXCLUDE f1 ...] [EXCLUDE_DIRS d ...] [DEPS t1 ...])
# Collects the .cpp files below each folder (less EXCLUDE_DIRS, which belong to
# other libraries) into one static library.
function(vyx_library name)
  cmake_parse_arguments(V "" "" "DIRS;EXCLUDE;EXCLUDE_DIRS;DEPS" ${ARGN})
  # The libraries' order is their layering: vyx_write_layers hands it to the include check.
  set_property(GLOBAL APPEND PROPERTY VYX_LAYER_ORDER ${name})
  set_property(GLOBAL PROPERTY VYX_LAYER_${name}_DIRS ${V_DIRS})
  set_property(GLOBAL PROPERTY VYX_LAYER_${name}_EXCLUDE_DIRS ${V_EXCLUDE_DIRS})
  set(srcs)
  foreach(d ${V_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.c)
    list(APPEND srcs ${found})
  endforeach()
  foreach(xd ${V_EXCLUDE_DIRS})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${xd}/")
  endforeach()
  foreach(x ${V_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${x})
  endforeach()
  # A folder without sources yet gives no library: the name only passes its
  # dependencies on, until the first source lands.
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    if(V_DEPS)
      target_link_libraries(${name} INTERFACE ${V_DEPS})
    endif()
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  if(VYX_UNITY)
    # A batch holds files of one folder only: a file added to a folder
    # regroups that folder's batches and no other.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    foreach(src ${srcs})
      get_filename_component(dir ${src} DIRECTORY)
      file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR} ${dir})
      string(MAKE_C_IDENTIFIER "${dir}" key)
      if(NOT DEFINED count_${key})
        set(count_${key} 0)
      endif()
      math(EXPR batch "${count_${key}} / ${VYX_UNITY_LIBRARY_BATCH}")
      math(EXPR count_${key} "${count_${key}} + 1")
      set_source_files_properties(${src} PROPERTIES UNITY_GROUP "${key}_${batch}")
    endforeach()
  endif()
  if(VYX_FUZZ)
    # The fuzz build makes only what its targets link.
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(V_DEPS)
    target_link_libraries(${name} PUBLIC ${V_DEPS})
  endif()
endfunction()

# Writes the libraries defined so far, in their order, with their folders, as
# a script that cmake/CheckLayerIncludes.cmake reads.
function(vyx_write_layers file)
  get_property(order GLOBAL PROPERTY VYX_LAYER_ORDER)
  set(text "set(VYX_LAYER_ORDER ${order})\n")
  foreach(lib ${order})
    get_property(dirs GLOBAL PROPERTY VYX_LAYER_${lib}_DIRS)
    get_property(excluded GLOBAL PROPERTY VYX_LAYER_${lib}_EXCLUDE_DIRS)
    string(APPEND text "set(VYX_LAYER_${lib}_DIRS ${dirs})\nset(VYX_LAYER_${lib}_EXCLUDE_DIRS ${excluded})\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
