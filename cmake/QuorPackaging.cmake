# Packages made from an install: `cpack -G DEB` gives quor and quor-compressor, which apt
# installs with the libraries they need (found by dpkg-shlibdeps), and `cpack -G TGZ` one archive
# of everything; for Windows a portable zip (below). Made from a release build: cmake --preset
# release && cmake --build --preset release && (cd build/release && cpack -G DEB).
# No summary is set for all: each Debian package's description begins with its own.
set(CPACK_PACKAGE_NAME quor)
set(CPACK_PACKAGE_VENDOR Velmaroot)
set(CPACK_PACKAGE_CONTACT "Velmaroot <quor@velmaroot.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY quor)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_COMPONENTS_ALL cli)
set(CPACK_COMPONENT_CLI_DISPLAY_NAME "quor")
set(CPACK_COMPONENT_CLI_DESCRIPTION "The quor command line: compress, list, verify and extract")
if(TARGET quor-compressor)
  list(APPEND CPACK_COMPONENTS_ALL window)
  set(CPACK_COMPONENT_WINDOW_DISPLAY_NAME "Quor Compressor")
  set(CPACK_COMPONENT_WINDOW_DESCRIPTION "The Quor Compressor window")
  set(CPACK_COMPONENT_WINDOW_DEPENDS cli)
endif()

# Debian: one package per component, their dependencies from the libraries the programs link.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_CLI_PACKAGE_NAME quor)
# ICU is loaded while running, not linked, so dpkg-shlibdeps cannot see it: named by hand.
if(ICU_VERSION)
  string(REGEX MATCH "^[0-9]+" icuMajor "${ICU_VERSION}")
  set(CPACK_DEBIAN_CLI_PACKAGE_DEPENDS "libicu${icuMajor}")
endif()
# A description is its package's summary line, then lines of at most 80 columns.
set(CPACK_DEBIAN_CLI_DESCRIPTION "prepare map-data files for in-car navigation units
The command line quor cuts files into 64 KiB chunks, compresses them as
Type 1.0, 2.0 or 2.X into sector-aligned data files with a 05.CMP index,
and lists, verifies and extracts such folders.")
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME quor-compressor)
set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_WINDOW_DESCRIPTION "window to prepare map-data files for in-car navigation units
The Quor Compressor window lists the files dropped on it and compresses
them as quor does, showing the progress of every file.")

# The archive: everything in one, named with the system and processor it runs on, and laid out
# as a prefix (bin/, share/) in one folder of its name, which can be used where it is unpacked or
# copied into /usr/local (see CPackProjectConfig.cmake).
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" quorPlatform)
set(CPACK_QUOR_ARCHIVE_NAME quor-${PROJECT_VERSION}-${quorPlatform})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake)

# For Windows (the windows-gui build) a portable zip, a folder of the same name inside, and an
# installer of the same files: `cpack` there makes quor-<version>-windows-x86_64.zip and
# quor-<version>-windows-x86_64.exe (makensis of Debian's nsis; the installer's script is
# dist/windows/NSIS.template.in).
if(WIN32)
  set(CPACK_GENERATOR ZIP NSIS)
  set(CPACK_PACKAGE_FILE_NAME quor-${PROJECT_VERSION}-windows-x86_64)
  set(CPACK_PACKAGING_INSTALL_PREFIX "")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  # One set of files, as the zip has them, not a choice of components.
  set(CPACK_MONOLITHIC_INSTALL ON)
  unset(CPACK_COMPONENTS_ALL)
  set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/dist/windows)
  set(CPACK_NSIS_PACKAGE_NAME "Quor Compressor")
  # The same key for every version, so that an installation finds the one it replaces.
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY QuorCompressor)
  set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/dist/windows/quor-compressor.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/dist/windows/quor-compressor.ico)
endif()

include(CPack)
