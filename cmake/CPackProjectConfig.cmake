# Read by cpack for each generator. The archive is a prefix of its own (bin/quor, share/man...)
# in one folder named like the archive, where the Debian packages install under /usr.
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_QUOR_ARCHIVE_NAME}")
endif()
# Each Debian package's description begins with a summary line of its own; CPack would put the
# project's summary before both.
if(CPACK_GENERATOR STREQUAL "DEB")
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()
