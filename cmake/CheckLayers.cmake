# Fails when a folder includes a header of a folder above it. The tree is a pipeline: the
# engine's own folders from the bytes of the format up to the run, then the file list rules,
# the batch layer, and the two front ends on top. Run as: cmake -DSOURCE_DIR=... -P CheckLayers.cmake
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

set(faults "")
foreach(layer IN LISTS layers)
  separate_arguments(allowed UNIX_COMMAND "${layer}")
  list(GET allowed 0 folder)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^#include \"[a-z_/]+\\.h\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([a-z_/]+\\.h)\".*" "\\1" header "${line}")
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
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
        string(APPEND faults "  ${name} includes ${header}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that point up the pipeline:\n${faults}")
endif()
