#!/usr/bin/env bash
# Checks the portable Windows zip as a user gets it: unpacked into an empty folder and run in a
# new wine prefix, with nothing of the build on the DLL path. quor.exe compresses and verifies
# from it and writes the same bytes as the Linux quor; the window starts in English, writes its
# settings into the registry when closed, and starts again in Russian from the registry's value.
# Pictures of both windows go into SHOTS. Needs an X display (xvfb-run gives one).
#   scripts/windows_zip_check.sh ZIP LINUX_QUOR SHOTS
set -euo pipefail
zip=$(realpath "$1")
linux_quor=$(realpath "$2")
shots=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)
wine=$(command -v wine64 || command -v wine)

work=$(mktemp -d)
export WINEARCH=win64 WINEDEBUG=-all WINEPREFIX=$work/prefix
unset WINEPATH
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/unpacked" "$work/files"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
folder=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d)
echo "unpacked: $(basename "$folder"), $(find "$folder" -type f | wc -l) files"
# Without .NET and the HTML engine, whose installers would ask on the display.
WINEDLLOVERRIDES="mscoree=;mshtml=" "$wine" wineboot -i >/dev/null 2>&1

# The command line, from the unpacked folder.
python3 - "$work/files" <<'PY'
import os, random, sys
r = random.Random(25)
os.chdir(sys.argv[1])
for name, size in [("road.dat", 200000), ("streets.idx", 70000), ("\u043a\u0430\u0440\u0442\u0430.dat", 30000)]:
    with open(name, "wb") as f:
        f.write(bytes(r.choice(b"MAIN ST HIGH RD 0123456789") for _ in range(size)))
PY
(cd "$folder" && "$wine" quor.exe compress -q -o "$work/windows-out" -t 2.x --code-page 1251 "$work/files")
(cd "$folder" && "$wine" quor.exe verify -q --code-page 1251 -s "$work/files" "$work/windows-out")
"$linux_quor" compress -q -o "$work/linux-out" -t 2.x --code-page 1251 "$work/files"
diff -r "$work/linux-out" "$work/windows-out"
echo "quor.exe from the zip: compressed and verified, the same bytes as the Linux quor"

# window LANGUAGE: starts the window, takes its picture and closes it as the user would
# (WM_CLOSE), then checks the language value the window left in the registry.
window() {
  local language=$1 value=$2
  "$wine" "$folder/quor-compressor.exe" &
  local pid=$!
  # Debian's python, which has python3-xlib.
  if ! /usr/bin/python3 "$here/x_window_shot.py" "Quor Compressor" "$shots/zip-window-$language.png" 90; then
    kill "$pid" 2>/dev/null || true
    return 1
  fi
  "$wine" taskkill /im quor-compressor.exe >/dev/null 2>&1
  wait "$pid"
  "$wine" reg query 'HKCU\Software\Velmaroot' /v Language | tr -d '\r' | tee "$work/reg.txt" | grep -q "REG_DWORD[[:space:]]*$value\$" ||
    { echo "the registry does not hold Language = $value:" >&2; cat "$work/reg.txt" >&2; return 1; }
  echo "window in $language: closed, Language = $value in HKCU\\Software\\Velmaroot"
}
mkdir -p "$shots"
# A new prefix has no key: English, and the close writes 0.
window en 0x0
# Russian as the language menu leaves it, from the next start on.
"$wine" reg add 'HKCU\Software\Velmaroot' /v Language /t REG_DWORD /d 1 /f >/dev/null
window ru 0x1
echo "The Windows zip works from an empty folder; pictures in $shots"
