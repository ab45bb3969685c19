# The compiler's runtime DLLs that a mingw-w64 program linked against them needs beside it (the
# build with the window, whose Qt DLLs link them): QUOR_MINGW_RUNTIME_DLLS, full paths, for the
# tests under wine and for the Windows zip.
set(QUOR_MINGW_RUNTIME_DLLS "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  # The compiler prints the bare name of a file it does not have.
  if(NOT IS_ABSOLUTE "${path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has no ${dll}")
  endif()
  get_filename_component(path "${path}" REALPATH)
  list(APPEND QUOR_MINGW_RUNTIME_DLLS "${path}")
endforeach()
