#!/usr/bin/env bash
# The window's batch as a user runs it, from a folder of the Windows build (the unpacked zip or
# the installed copy) in the wine prefix of WINEPREFIX: files given on the window's command line,
# START pressed, the output folder typed into the folder browser and the type chosen, all by
# key events on the X display (scripts/window_keys.py), until READY; the output folder must be
# the one the Linux quor writes of the same files, byte for byte. Then a second start opens that
# 05.CMP, adds a file and runs again, which must give what `quor compress --open` gives. The
# folder chosen must be stored in the registry. One of the files has a name that only
# CODE_PAGE holds of the two code pages of names (Cyrillic for 1251, an accented Latin letter
# for 1252): the window, left to its default code page, must take it, so the default must be
# CODE_PAGE (the system's ANSI code page). Needs an X display (xvfb-run gives one);
# scripts/windows_installer_check.sh runs it in each per-user install.
#   scripts/window_batch_check.sh FOLDER LINUX_QUOR WORK CODE_PAGE
set -euo pipefail
folder=$(realpath "$1")
linux_quor=$(realpath "$2")
work=$(realpath -m "$3")
code_page=$4
case $code_page in
  1251) script_name=дорога.dat ;;
  1252) script_name=café.dat ;;
  *) echo "window_batch_check.sh: code page 1251 or 1252, not $code_page" >&2; exit 2 ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
wine=$(command -v wine64 || command -v wine)

mkdir -p "$work/src"
python3 - "$work/src" "$script_name" <<'PY'
import os, random, sys
r = random.Random(35)
os.chdir(sys.argv[1])
for name, size in [("road.dat", 300000), ("streets.idx", 70000), ("extra.dat", 90000), (sys.argv[2], 40000)]:
    with open(name, "wb") as f:
        f.write(bytes(r.choice(b"MAIN ST HIGH RD 0123456789") for _ in range(size)))
PY
mkdir "$work/window-out"
win() { winepath -w "$1" 2>/dev/null; }
out=$(win "$work/window-out")

# window ITEMS... -- KEYS...: starts the window with ITEMS on its command line, works it with
# window_keys.py KEYS, and closes it as the user would (WM_CLOSE).
window() {
  local items=()
  while [ "$1" != -- ]; do items+=("$1"); shift; done
  shift
  "$wine" "$folder/quor-compressor.exe" "${items[@]}" &
  local pid=$! status=0
  /usr/bin/python3 "$here/window_keys.py" "$@" || status=$?
  "$wine" taskkill /im quor-compressor.exe >/dev/null 2>&1 || true
  wait "$pid" || true
  return "$status"
}

window "$(win "$work/src/road.dat")" "$(win "$work/src/streets.idx")" "$(win "$work/src/$script_name")" -- batch "$out" 2
"$linux_quor" compress -q -t 2.x --code-page "$code_page" -o "$work/linux-out" \
  "$work/src/road.dat" "$work/src/streets.idx" "$work/src/$script_name"
diff -r "$work/linux-out" "$work/window-out"
echo "the window's batch (Type 2.X, files from its command line, $script_name in its default code page" \
  "$code_page): the same bytes as the Linux quor"

window -- extend "$out\\05.CMP" "$(win "$work/src/extra.dat")"
"$linux_quor" compress -q -t 2.x --code-page "$code_page" -o "$work/linux-out" --open "$work/linux-out/05.CMP" \
  "$work/src/extra.dat"
diff -r "$work/linux-out" "$work/window-out"
echo "the window's extension of that 05.CMP by one file: the same bytes as quor compress --open"

"$wine" reg query 'HKCU\Software\Velmaroot' /v CmpFolder | tr -d '\r' > "$work/reg.txt"
grep -qF "REG_SZ    $out" "$work/reg.txt" ||
  { echo "the registry does not hold CmpFolder = $out:" >&2; cat "$work/reg.txt" >&2; exit 1; }
echo "CmpFolder = $out in HKCU\\Software\\Velmaroot"
