#!/usr/bin/env bash
# Compresses one generated set of files with the Linux quor and with quor.exe under wine, for
# every type, and checks that both wrote the same folder byte for byte. Names with letters
# outside ASCII are among the files, in the code pages that carry them.
#   scripts/compare_windows_build.sh LINUX_QUOR WINDOWS_QUOR_EXE
set -euo pipefail
linux_quor=$(realpath "$1")
windows_quor=$(realpath "$2")
wine=$(command -v wine64 || command -v wine)
export WINEARCH=win64 WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$(pwd)/build/wine}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Map-like records, noise, a long run of one byte, a bitmap header and an empty file; a few
# chunks each, and one that ends on a chunk boundary.
python3 - <<'PY'
import os, random, struct
random.seed(16)
os.makedirs("western", exist_ok=True)
os.makedirs("cyrillic", exist_ok=True)
def records(n, seed):
    r = random.Random(seed)
    streets = [b"MAIN ST", b"HIGH RD", b"OAK AVE", b"RIVER LN", b"KING ST"]
    out = bytearray()
    while len(out) < n:
        out += struct.pack("<IHH", r.randrange(1 << 20), r.randrange(900), r.randrange(60)) + r.choice(streets) + b"\0"
    return bytes(out[:n])
files = {
    "western/road.dat": records(300000, 1),
    "western/M\u00fcll.dat": records(140000, 2),
    "western/streets.idx": records(65536 * 2, 3),
    "western/noise.dat": bytes(random.getrandbits(8) for _ in range(70000)),
    "western/zeros.dat": bytes(100000),
    "western/logo.bmp": b"BM" + struct.pack("<I", 80000) + bytes(range(256)) * 312,
    "western/empty.dat": b"",
    "cyrillic/\u043a\u0430\u0440\u0442\u0430.dat": records(90000, 4),
    "cyrillic/\u0414\u043e\u0440\u043e\u0433\u0438.idx": records(50000, 5),
}
for name, data in files.items():
    with open(name, "wb") as f:
        f.write(data)
PY

# compress linux|windows FILES OUT [quor options...]: the files of the folder FILES into OUT.
compress() {
  local program=$1 files=$2 out=$3; shift 3
  if [ "$program" = windows ]; then
    "$wine" "$windows_quor" compress -q -o "$out" "$@" "$files"
  else
    "$linux_quor" compress -q -o "$out" "$@" "$files"
  fi
}

failed=0
# check DESCRIPTION FILES OUT [quor options...]
check() {
  local what=$1 files=$2 out=$3; shift 3
  compress linux "$files" "linux-$out" "$@"
  compress windows "$files" "windows-$out" "$@"
  if diff -r "linux-$out" "windows-$out" >/dev/null; then
    echo "same bytes: $what ($(find "linux-$out" -type f | wc -l) files)"
  else
    echo "DIFFERENT: $what" >&2
    diff -r "linux-$out" "windows-$out" >&2 || true
    failed=1
  fi
}
for type in 1.0 2.0 2.x; do
  check "type $type, code page 1252" western "$type-western" -t "$type"
done
check "type 2.x, code page 1251" cyrillic "2.x-cyrillic" -t 2.x --code-page 1251

if [ "$failed" -ne 0 ]; then
  echo "quor.exe and the Linux quor wrote different folders" >&2
  exit 1
fi
echo "quor.exe wrote the same folders as the Linux quor"
