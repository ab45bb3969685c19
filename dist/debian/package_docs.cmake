# Writes a package's Debian changelog, compressed as Debian wants it (gzip -9n: no name or
# time inside, so that the same release gives the same bytes).
#   cmake -DGZIP=... -DPACKAGE=quor -DPROJECT_VERSION=... -DRELEASE_DATE=... -DTEMPLATE=changelog.in
#         -DOUTPUT=.../changelog.gz -P package_docs.cmake
configure_file("${TEMPLATE}" "${OUTPUT}.txt" @ONLY)
execute_process(COMMAND "${GZIP}" -9nc "${OUTPUT}.txt" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed for ${OUTPUT}")
endif()
