# Fails when the tree's includes break its order. The tree is a pipeline: the engine's own
# folders from the bytes of the format up to the run, then the file list rules, the batch layer,
# and the two front ends on top. Refused:
#   - an include of a folder above the including one, in whatever form it is written (quotes or
#     angle brackets, indented, spaces after the #, a name with digits);
#   - an include that climbs with "..": every include of the tree names the file from the top;
#   - a cycle between files, where a header and the sources that implement it count as one
#     (a source belongs with the header of its folder whose name starts its own: lock_file.h
#     with lock_file_posix.cpp).
# Run as: cmake -DSOURCE_DIR=... -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
#
# Each entry: a folder, then the folders its files may include besides its own, separated by
# spaces. engine/error.h, the engine's one error type, is open to all.
set(layers
  "engine/format"
  "engine/text engine/format"
  "engine/storage engine/format engine/text"
  "engine/codecs engine/format engine/text engine/storage"
  "engine/index engine/format engine/text engine/storage engine/codecs"
  "engine/run engine/format engine/text engine/storage engine/codecs engine/index"
  "list engine"
  "batch engine list"
  "cli engine list batch"
  "ui engine"
  "app engine list batch ui")
# The top folders of the tree: an include whose name starts with one of them is one of its files.
set(tops engine list batch cli ui app)

# The name of the file or group that `file` (relative to SOURCE_DIR) belongs to.
function(unit_of file out)
  get_filename_component(folder "${file}" DIRECTORY)
  get_filename_component(stem "${file}" NAME_WE)
  set(unit "${folder}/${stem}")
  if(file MATCHES "\\.cpp$" AND NOT EXISTS "${SOURCE_DIR}/${folder}/${stem}.h")
    file(GLOB headers RELATIVE "${SOURCE_DIR}/${folder}" "${SOURCE_DIR}/${folder}/*.h")
    set(longest 0)
    foreach(header IN LISTS headers)
      string(REGEX REPLACE "\\.h$" "" header_stem "${header}")
      string(LENGTH "${header_stem}" length)
      string(FIND "${stem}" "${header_stem}_" at)
      if(at EQUAL 0 AND length GREATER longest)
        set(longest ${length})
        set(unit "${folder}/${header_stem}")
      endif()
    endforeach()
  endif()
  set(${out} "${unit}" PARENT_SCOPE)
endfunction()

set(faults "")
set(units "")
foreach(layer IN LISTS layers)
  separate_arguments(allowed UNIX_COMMAND "${layer}")
  list(GET allowed 0 folder)
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    get_filename_component(file_folder "${file}" DIRECTORY)
    unit_of("${file}" unit)
    string(MAKE_C_IDENTIFIER "${unit}" unit_id)
    list(APPEND units "${unit}")
    file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"]")
        string(APPEND faults "  ${file}: an include that names no file: ${line}\n")
        continue()
      endif()
      set(quoted "${CMAKE_MATCH_1}")
      set(header "${CMAKE_MATCH_2}")
      if(header MATCHES "(^|/)\\.\\.(/|$)")
        string(APPEND faults "  ${file} includes ${header}, which climbs: name it from the top of the tree\n")
        continue()
      endif()
      # A quoted name is looked for beside the including file first, as the compiler does.
      if(quoted STREQUAL "\"" AND EXISTS "${SOURCE_DIR}/${file_folder}/${header}")
        set(header "${file_folder}/${header}")
      endif()
      string(REGEX REPLACE "/.*" "" top "${header}")
      if(NOT top IN_LIST tops)
        continue()  # the system's, a library's or a generated file
      endif()
      unit_of("${header}" included)
      if(NOT included STREQUAL unit)
        list(APPEND edges_${unit_id} "${included}")
      endif()
      set(ok FALSE)
      if(header STREQUAL "engine/error.h")
        set(ok TRUE)
      endif()
      foreach(below IN LISTS allowed)
        string(FIND "${header}" "${below}/" at)
        if(at EQUAL 0)
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        string(APPEND faults "  ${file} includes ${header}, which is above it\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# Cycles: files that include nothing still waiting are taken away until none is left; what
# stays lies on a cycle or leads into one.
list(REMOVE_DUPLICATES units)
set(waiting ${units})
set(progress TRUE)
while(progress)
  set(progress FALSE)
  set(still "")
  foreach(unit IN LISTS waiting)
    string(MAKE_C_IDENTIFIER "${unit}" unit_id)
    set(blocked FALSE)
    foreach(dep IN LISTS edges_${unit_id})
      if(dep IN_LIST waiting)
        set(blocked TRUE)
        break()
      endif()
    endforeach()
    if(blocked)
      list(APPEND still "${unit}")
    else()
      set(progress TRUE)
    endif()
  endforeach()
  set(waiting ${still})
endwhile()
# Each unit left leads to a cycle; walking its includes among those left finds it.
set(reported "")
foreach(start IN LISTS waiting)
  set(path "")
  set(unit "${start}")
  while(NOT unit IN_LIST path)
    list(APPEND path "${unit}")
    string(MAKE_C_IDENTIFIER "${unit}" unit_id)
    foreach(dep IN LISTS edges_${unit_id})
      if(dep IN_LIST waiting)
        set(unit "${dep}")
        break()
      endif()
    endforeach()
  endwhile()
  list(FIND path "${unit}" first)
  list(SUBLIST path ${first} -1 cycle)
  list(SORT cycle)
  list(JOIN cycle " " key)
  if(NOT key IN_LIST reported)
    list(APPEND reported "${key}")
    list(SUBLIST path ${first} -1 cycle)
    list(APPEND cycle "${unit}")
    list(JOIN cycle " -> " text)
    string(APPEND faults "  a cycle: ${text}\n")
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that break the tree's order:\n${faults}")
endif()
