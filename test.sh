#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole project, then every test
# again under AddressSanitizer + UBSan, then those that start threads under ThreadSanitizer,
# then the Windows build under wine, and the window for Windows with its portable zip and its
# installer. Each stage's time is printed when it ends, and all of them at the end.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)

# Every stage's wall time, printed when it ends and all together at the end.
times=()
took() {
  local name=$1 seconds=$2
  times+=("$(printf '%-16s %3d min %02d s' "$name" $((seconds / 60)) $((seconds % 60)))")
  echo "-- $name: $((seconds / 60)) min $((seconds % 60)) s"
}
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name =="
  "$@"
  took "$name" $((SECONDS - start))
}
run_preset() {
  local preset=$1; shift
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
  # next run starts it again from scratch: a cache is only written whole). Where the kernel
  # groups the processes of a session for scheduling (autogroup), a nice value counts only
  # within the group, so the group itself is put at the lowest priority as well.
  setsid -w bash -c 'echo 19 > /proc/self/autogroup 2>/dev/null || true; exec nice -n 19 scripts/build_qt_mingw.sh' \
    > build/qt-mingw.log 2>&1 &
  qt_build=$!
  qt_start=$SECONDS
  trap 'kill -- -"$qt_build" 2>/dev/null || true' EXIT
fi

# The Windows build, its tests under wine, and the same output as the Linux build.
windows_check() {
  export WINEARCH=win64 WINEPREFIX="$PWD/build/wine" WINEDEBUG=-all
  cmake --preset windows >/dev/null
  cmake --build --preset windows -j "$jobs"
  # Made once, before test programs run side by side under it.
  "$(command -v wine64 || command -v wine)" wineboot -i >/dev/null 2>&1
  ctest --preset windows -j "$jobs"
  scripts/compare_windows_build.sh build/dev/cli/quor build/windows/cli/quor.exe
}

# Qt for Windows, built in the background since the start: how long it took (the stage's own
# time is how long the window's checks waited for it).
qt_for_windows() {
  if ! wait "$qt_build"; then
    tail -n 40 build/qt-mingw.log
    echo "Qt for Windows did not build; its log is build/qt-mingw.log" >&2
    return 1
  fi
  grep -h "built in" build/qt-mingw.log || echo "Qt for Windows: from the cache"
  # Its wall time from the start of the test run to its end, the other stages beside it.
  took "Qt for Windows" $((SECONDS - qt_start))
}

# The window for Windows against that Qt: its tests under wine.
windows_gui_check() {
  QUOR_QT_MINGW=$(scripts/build_qt_mingw.sh --print)
  export QUOR_QT_MINGW
  cmake --preset windows-gui >/dev/null
  cmake --build --preset windows-gui -j "$jobs"
  ctest --preset windows-gui -j "$jobs"
}

# The portable zip and the installer, made together and checked side by side (each in new wine
# prefixes on a virtual display of its own, mostly waiting for wine): the zip from an empty
# folder, the installer installed, run and uninstalled.
packages_check() {
  local start=$SECONDS status=0 zip installer name
  (cd build/windows-gui && cpack >/dev/null)
  took "cpack" $((SECONDS - start))
  zip=$(echo build/windows-gui/quor-*-windows-x86_64.zip)
  installer=$(echo build/windows-gui/quor-*-windows-x86_64.exe)
  # check NAME DISPLAY SCRIPT ARGUMENTS...: its output and its time in files; the virtual
  # display's number from DISPLAY up, so that two started at once do not take the same.
  check() {
    local name=$1 display=$2 start=$SECONDS
    shift 2
    xvfb-run -a -n "$display" -s "-screen 0 1280x1024x24" "$@" > "build/windows-gui/$name-check.log" 2>&1
    echo $((SECONDS - start)) > "build/windows-gui/$name-check.seconds"
  }
  rm -f build/windows-gui/*-check.seconds
  check zip 140 scripts/windows_zip_check.sh "$zip" build/dev/cli/quor build/windows-gui/zip-screenshots &
  local zip_check=$!
  check installer 160 scripts/windows_installer_check.sh "$installer" "$zip" build/dev/cli/quor &
  local installer_check=$!
  wait "$zip_check" || status=1
  wait "$installer_check" || status=1
  for name in zip installer; do
    echo "== $name =="
    cat "build/windows-gui/$name-check.log"
    if [ -e "build/windows-gui/$name-check.seconds" ]; then
      took "$name" "$(cat "build/windows-gui/$name-check.seconds")"
    fi
  done
  return "$status"
}

start=$SECONDS
stage dev run_preset dev
# The packaging test (cmake --install, cpack, lintian) checks what the dev build installs; under
# the sanitizers it would only check the same files again, slower.
stage asan run_preset asan -LE install
stage tsan run_preset tsan -L threads
if [ -n "$windows" ]; then
  stage windows windows_check
  stage "Qt wait" qt_for_windows
  stage windows-gui windows_gui_check
  stage "zip, installer" packages_check
fi
echo "== times =="
printf '%s\n' "${times[@]}"
took "all" $((SECONDS - start))
echo "All tests passed."
