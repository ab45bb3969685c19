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

# Names the two systems' string orders could disagree on: a few hundred mixing German, French,
# Nordic and Cyrillic letters, digits and punctuation, each an empty file. 05.CMP lists its
# entries in the list's order, so the same bytes mean the same order.
python3 - <<'PY'
import os, random
random.seed(31)
# Letters of German (with both spellings of "ss"), French, the Nordic languages, Russian and
# Ukrainian, digits, and the punctuation and symbols of the two code pages that a file name
# can hold, the micro sign, thorn, eth, the ordinals, the superscript digits and fractions
# among them, and the Cyrillic letters of Serbian, Macedonian and Belarusian.
western = ["STRASSE", "STRA\u00dfE", "Stra\u00dfe", "strasse", "SS", "\u00df", "ss", "S\u00df", "\u00dfS", "MASSE", "Ma\u00dfe",
           "M\u00fcller", "MUELLER", "Muller", "M\u00fcller-Lang", "\u00c4rger", "Aerger", "\u00f6l", "Oel", "\u00dcber", "Ueber",
           "c\u00f4te", "cote", "cot\u00e9", "c\u00f4t\u00e9", "\u00c7a", "ca", "\u00e9t\u00e9", "ete", "\u0152uvre", "oeuvre",
           "\u00e8re", "\u00eale", "No\u00ebl", "\u00e0", "\u00e2ge", "\u00eele", "h\u00f4tel", "s\u00fbr",
           "\u00e6ble", "aeble", "\u00c6RE", "\u00f8l", "\u00d8RE", "\u00e5s", "aas", "\u00c5S", "\u00d1and\u00fa", "nandu",
           "th", "d", "\u00fd", "y", "\u00ff", "\u0178", "\u0161", "\u0160", "\u017e", "z",
           "1", "2", "10", "02", "1_2", "1-2", "1 2", "1.2", "#1", "(1)", "[1]",
           "{1}", "~1", "+1", "=1", "@1", "&1", "%1", "$1", "!1", ",1", ";1", "^1", "`1", "'1",
           "\u00a7", "\u00b0", "\u00ab1\u00bb", "\u2018x\u2019", "\u201cx\u201d", "\u201ex\u201c", "\u2039x\u203a", "x\u2013y",
           "x\u2014y", "\u20ac", "\u00a3", "\u00a5", "\u00a2", "\u00a4", "\u00a9", "\u00ae", "\u2122", "\u00b1", "\u00d7",
           "\u00f7", "\u00bf", "\u00a1", "x\u00a0y", "x\u00ady", "\u2026", "\u2020", "\u2021", "\u2022", "\u2030", "\u00b7",
           "\u00a8", "\u00b4", "\u00af", "\u00b8", "\u00ac", "\u00a6", "\u00b6", "\u02dc", "\u201a",
           "\u00b5", "\u02c6", "\u00de", "\u00fe", "\u00f0", "\u00d0", "\u00aa", "\u00ba", "\u00b2", "\u00b3", "\u00b9",
           "\u00bc", "\u00bd", "\u00be", "\u0192", "TM", "\u2122"]
cyrillic = ["\u0451\u0436", "\u0435\u0436", "\u0401\u0416", "\u0415\u0416", "\u0436", "\u0437", "\u044c", "\u044a",
            "\u044b", "\u044d", "\u044e", "\u044f", "\u0430", "\u0410", "\u0431", "\u0439", "\u0438", "\u0419", "\u0448",
            "\u0449", "\u0426", "\u0447", "\u043a\u0430\u0440\u0442\u0430", "\u0434\u043e\u0440\u043e\u0433\u0430",
            "\u0457", "\u0456", "\u0406", "\u0454", "\u0404", "\u0491", "\u0490",
            "a", "A", "z", "1", "10", "2", "-", "_", " ", "'", "(", "#", "\u00a7", "\u00ab", "\u00bb", "\u2013", "\u2014",
            "\u20ac", "\u00b1", "\u2026", "\u00b6", "\u00a4", "\u00a6", "\u00a9", "\u00ae", "\u00b0", "\u2122", "\u2116",
            "\u0403", "\u0453", "\u0402", "\u0409", "\u040a", "\u040b", "\u040f", "\u040c", "\u045e", "\u0408", "\u0405",
            "\u0433", "\u0413", "\u0434", "\u043a", "\u0443", "\u0454\u0433"]
def names(pool, count, dest):
    os.makedirs(dest, exist_ok=True)
    made = set(pool)
    rng = random.Random(len(pool))
    while len(made) < count:
        made.add(rng.choice(pool) + rng.choice(pool) + ("" if rng.random() < 0.5 else rng.choice(pool)))
    entries = set()
    for n in sorted(made):
        # Windows gives no file a name that begins or ends in a blank or a dot; and one file
        # per entry name (upper case, where "\u00df" stays), so that none replaces another.
        entry = n.replace("\u00df", "\0").upper()
        if n.strip(" .") != n or entry in entries:
            continue
        entries.add(entry)
        open(os.path.join(dest, n + ".dat"), "wb").close()
names(western, 320, "names-western")
names(cyrillic, 200, "names-cyrillic")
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
check "the order of $(ls names-western | wc -l) names, code page 1252" names-western names-1252 -t 2.0
check "the order of $(ls names-cyrillic | wc -l) names, code page 1251" names-cyrillic names-1251 -t 2.0 --code-page 1251

if [ "$failed" -ne 0 ]; then
  echo "quor.exe and the Linux quor wrote different folders" >&2
  exit 1
fi
echo "quor.exe wrote the same folders as the Linux quor"
