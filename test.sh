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

# The Windows checks need the cross compilers and wine; where they cannot be installed, those
# checks are skipped. Qt for Windows (about an hour of CPU time on a machine that has not built
# it yet, then cached outside the clone) builds in the background at the lowest priority from
# the start, in the time the other checks leave the processors idle.
windows=yes
if ! scripts/setup.sh --windows; then
  windows=
  echo "SKIPPED the Windows checks: the mingw-w64 and wine packages could not be installed"
fi
if [ -n "$windows" ]; then
  mkdir -p build
  # In a session of its own, so that a test run that stops early stops the build with it (the
  # next run starts it again from scratch: a cache is only written whole).
  setsid -w nice -n 19 scripts/build_qt_mingw.sh > build/qt-mingw.log 2>&1 &
  qt_build=$!
  trap 'kill -- -"$qt_build" 2>/dev/null || true' EXIT
fi

# The Windows build, its tests under wine, and the same output as the Linux build.
windows_check() {
  echo "== windows =="
  export WINEARCH=win64 WINEPREFIX="$PWD/build/wine" WINEDEBUG=-all
  cmake --preset windows >/dev/null
  cmake --build --preset windows -j "$jobs"
  # Made once, before test programs run side by side under it.
  "$(command -v wine64 || command -v wine)" wineboot -i >/dev/null 2>&1
  ctest --preset windows -j "$jobs"
  scripts/compare_windows_build.sh build/dev/cli/quor build/windows/cli/quor.exe
}

# The window for Windows against that Qt: its tests under wine, and the portable zip checked
# from an empty folder in a new wine prefix.
windows_gui_check() {
  echo "== windows-gui =="
  if ! wait "$qt_build"; then
    tail -n 40 build/qt-mingw.log
    echo "Qt for Windows did not build; its log is build/qt-mingw.log" >&2
    return 1
  fi
  grep -h "built in" build/qt-mingw.log || true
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
if [ -n "$windows" ]; then
  windows_check
  windows_gui_check
fi
echo "All tests passed."
