#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, skipping those already present.
#   scripts/setup.sh            what the Linux build and its tests need
#   scripts/setup.sh --fuzz     also Clang and libFuzzer, for scripts/fuzz.sh
#   scripts/setup.sh --windows  the cross compilers, zlib for Windows and wine, for the Windows check,
#                               and what building Qt for Windows and making and checking the zip
#                               and the installer need
set -euo pipefail

if [ "${1:-}" = --windows ]; then
  # GoogleTest for Windows is built from the source libgtest-dev ships.
  packages=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 wine libgtest-dev)
  # scripts/build_qt_mingw.sh: the host tools and CMake files of the same Qt, dpkg-source to
  # unpack Debian's source, the font of the offscreen platform.
  packages+=(ninja-build qt6-base-dev qt6-base-dev-tools dpkg-dev patch perl fonts-dejavu-core)
  # The zip and the installer (makensis): Qt's Russian texts, the licence texts of CLI11, and
  # their checks on a virtual display, under a Western and a Russian system locale (localedef).
  packages+=(qt6-translations-l10n libcli11-dev nsis xvfb xauth python3-xlib locales)
else
  packages=(
    g++ cmake ninja-build pkg-config
    zlib1g-dev libdeflate-dev libcli11-dev
    qt6-base-dev libgl-dev qt6-translations-l10n qt6-tools-dev qt6-l10n-tools
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth fonts-dejavu-core
    at-spi2-core python3-pyatspi python3-xlib dbus
    help2man libicu-dev
    desktop-file-utils appstream dpkg-dev file lintian  # checks of the desktop files and the packages
    tabix  # bgzip, a baseline of the benchmarks
  )
  if [ "${1:-}" = --fuzz ]; then
    packages+=(clang libclang-rt-14-dev)
  fi
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
