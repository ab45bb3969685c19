#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole project, then every test
# again under AddressSanitizer + UBSan, then those that start threads under ThreadSanitizer,
# then the Windows build under wine, and the window for Windows with its portable zip.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
run_preset() {
  local preset=$1; shift
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" "$@"
}

# The Windows build, its tests under wine, and the same output as the Linux build. Skipped
# where the cross packages cannot be installed.
windows_check() {
  echo "== windows =="
  if ! scripts/setup.sh --windows; then
    echo "SKIPPED the Windows check: the mingw-w64 and wine packages could not be installed"
    return 0
  fi
  export WINEARCH=win64 WINEPREFIX="$PWD/build/wine" WINEDEBUG=-all
  cmake --preset windows >/dev/null
  cmake --build --preset windows -j "$jobs"
  # Made once, before test programs run side by side under it.
  "$(command -v wine64 || command -v wine)" wineboot -i >/dev/null 2>&1
  ctest --preset windows -j "$jobs"
  scripts/compare_windows_build.sh build/dev/cli/quor build/windows/cli/quor.exe
  windows_gui_check
}

# The window for Windows: Qt built once per machine into a cache outside the clone (about an
# hour of CPU time the first time), the window's tests under wine, and the portable zip checked
# from an empty folder in a new wine prefix.
windows_gui_check() {
  echo "== windows-gui =="
  nice -n 19 scripts/build_qt_mingw.sh
  QUOR_QT_MINGW=$(scripts/build_qt_mingw.sh --print)
  export QUOR_QT_MINGW
  cmake --preset windows-gui >/dev/null
  cmake --build --preset windows-gui -j "$jobs"
  ctest --preset windows-gui -j "$jobs"
  (cd build/windows-gui && cpack >/dev/null)
  xvfb-run -a -s "-screen 0 1280x1024x24" scripts/windows_zip_check.sh \
    build/windows-gui/quor-*-windows-x86_64.zip build/dev/cli/quor build/windows-gui/zip-screenshots
}

run_preset dev
run_preset asan
run_preset tsan -L threads
windows_check
echo "All tests passed."
