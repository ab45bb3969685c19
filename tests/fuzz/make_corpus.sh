#!/usr/bin/env bash
# Makes the seed corpora of the fuzz targets from real output: compresses a few small sources
# with the quor binary under every type, then cuts the output into each target's input.
#   tests/fuzz/make_corpus.sh [QUOR_BINARY]     (default: build/dev/cli/quor)
# Replaces tests/fuzz/corpus/. The sources are kept small so that the seeds stay a few KB:
# a chunk is 64 KiB, so only compressible chunks and short last chunks are used.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
quor=$(realpath "${1:-$here/../../build/dev/cli/quor}")
corpus=$here/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- Reading and writing big-endian fields ---
u32() { od -An -tu1 -j "$2" -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
u16() { od -An -tu1 -j "$2" -N2 "$1" | awk '{ print $1 * 256 + $2 }'; }
be32() { printf "\\x$(printf %02x $(($1 >> 24 & 255)))\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 & 255)))"; }
bytes() { dd if="$1" iflag=skip_bytes,count_bytes skip="$2" count="$3" bs=64K status=none; }  # FILE OFFSET COUNT
part() { be32 "$(stat -c %s "$1")"; cat "$1"; }          # a length-prefixed part (see InputParts)

# --- Sources: map-like records that compress well, a short text, random bytes ---
src=$work/src
mkdir -p "$src"
# records BYTES FIRST_KEY: fixed-width records with a rising key and a few attribute codes.
records() {
  awk -v bytes="$1" -v key="$2" 'BEGIN {
    for (i = 0; written < bytes; i++) {
      line = sprintf("ROAD %06d %c %02d\n", key + i, 65 + int(i / 50) % 7, int(i / 10) % 13)
      if (written + length(line) > bytes) line = substr(line, 1, bytes - written)
      printf "%s", line
      written += length(line)
    }
  }'
}
random() { head -c "$1" /dev/urandom; }
: > "$src/EMPTY.DAT"
records 300 0 > "$src/SHORT.KWI"                       # under 512 bytes: stored by Type 1.0
records 67536 0 > "$src/ROADS.DAT"                     # two chunks, the last one short
{ records 65536 5000; random 1500; } > "$src/MIXED.IDX"  # a compressed chunk, then a stored one
records 8000 9000 > "$src/PLACES.BMP"                  # one chunk; Type 2.X names it a BMP
random 3000 > "$src/NOISE.DAT"                         # does not get smaller: stored whole

for type in 1.0 2.0 2.x; do
  "$quor" compress -q -t "$type" -o "$work/out-$type" "$src"
done
# An index that carries the Type 1.0 entries over and adds a Type 2.X one under a folder prefix.
cp -r "$work/out-1.0" "$work/out-mixed"
"$quor" compress -q -t 2.x -o "$work/out-mixed" --open "$work/out-mixed/05.CMP" --folder COVERAGE/LEXUS "$src/PLACES.BMP"

# --- Walking an index: "NAME TYPE RECORD_OFFSET RECORD_LENGTH" per entry ---
entries() {
  local index=$1 pos=4 count
  count=$(u32 "$index" 0)
  for ((i = 0; i < count; i++)); do
    local offset type length name recordLength=0
    offset=$(u32 "$index" "$pos")
    type=$(u16 "$index" $((pos + 4)))
    length=$(u16 "$index" $((pos + 6)))
    name=$(bytes "$index" $((pos + 8)) "$length")
    if ((offset != 0)); then
      local n; n=$(u32 "$index" $((offset + 4)))
      case $type in
        1 | 2) recordLength=$((12 + 6 * n)) ;;
        *) recordLength=$((16 + 8 * $(u32 "$index" $((offset + 12))) + 2 * (n + n % 2))) ;;
      esac
    fi
    echo "$name $type $offset $recordLength"
    pos=$((pos + 8 + length + length % 2))
  done
}

rm -rf "$corpus"
mkdir -p "$corpus"/{index_reader,output_check,chunk_decoder_type1,chunk_decoder_type2,chunk_decoder_type2x,byte_pair_decoder,byte_pair_round_trip,folder_recovery}_fuzz

cp "$work/out-mixed/05.CMP" "$corpus/index_reader_fuzz/mixed.cmp"
for type in 1.0 2.0 2.x; do
  out=$work/out-$type
  tag=type${type/./}
  cp "$out/05.CMP" "$corpus/index_reader_fuzz/$tag.cmp"

  # The whole folder, once without a source and once with that of PLACES.BMP, so that the
  # comparison with sources is reached too.
  for source in "" "$src/PLACES.BMP"; do
    {
      part "$out/05.CMP"
      if [ -n "$source" ]; then part "$source"; else be32 0; fi
      entries "$out/05.CMP" | while read -r name _ _ _; do part "$out/$name"; done
    } > "$corpus/output_check_fuzz/$tag${source:+-with-source}.folder"
  done

  # One input per compressed entry of this type: its record, then its data file.
  entries "$out/05.CMP" | while read -r name code offset recordLength; do
    ((offset != 0)) || continue
    case $code in 1) target=chunk_decoder_type1 ;; 2) target=chunk_decoder_type2 ;; *) target=chunk_decoder_type2x ;; esac
    record=$work/record
    bytes "$out/05.CMP" "$offset" "$recordLength" > "$record"
    { part "$record"; cat "$out/$name"; } > "$corpus/${target}_fuzz/$tag-${name//\//_}.chunks"

    # The byte-pair blocks of every coded Type 1.0 chunk: start sector and length from layout A.
    if ((code == 1)); then
      n=$(u32 "$record" 4)
      for ((k = 0; k < n; k++)); do
        coded=$(u16 "$record" $((12 + 4 * n + 2 * k)))
        ((coded != 0)) || continue
        bytes "$out/$name" $(($(u32 "$record" $((12 + 4 * k))) * 2048)) "$coded" \
          > "$corpus/byte_pair_decoder_fuzz/${name//\//_}-chunk$k.blocks"
      done
    fi
  done
done

# Round trips: a settings byte (threshold and distinct values) and a chunk.
roundTrip() { { printf "\\x$(printf %02x "$1")"; cat; } > "$corpus/byte_pair_round_trip_fuzz/$2"; }
bytes "$src/ROADS.DAT" 0 12000 | roundTrip 0 records-threshold2-80chars
records 3000 400 | roundTrip 146 records-threshold3-109chars
random 2000 | roundTrip 254 random-threshold6-130chars
head -c 10500 /dev/zero | tr '\0' 'A' | roundTrip 233 one-value-threshold5-126chars
printf '' | roundTrip 1 empty

# Crafted folders: a setup byte (what lies at the lock's name, whether IDX is a link; see
# folder_recovery_fuzz.cpp) and a commit journal, sound or turned against the folder.
name() { printf '%d %s' ${#1} "$1"; }
folder() { { printf "\\x$(printf %02x "$1")"; printf 'quor commit journal 2\ntoken 0123456789ab\n%s' "$2"; } \
  > "$corpus/folder_recovery_fuzz/$3"; }
# A move ends with the new file's size and time, which the files the fuzz target writes never match.
newData=$(name 0123456789ab-1.quor-part) newIndex=$(name 0123456789ab-index.quor-part)
folder 0 "state commit"$'\n'"- $newData $(name NEW/A.DAT) 8 0"$'\n'"+ $newIndex $(name 05.CMP) 8 0"$'\n' commit-new-folder
folder 1 "state undo"$'\n'"d $(name NEW)"$'\n'"+ $newData $(name A.DAT) 8 0"$'\n'"+ $newIndex $(name 05.CMP) 8 0"$'\n' \
  undo-dead-owner
folder 2 "state undo"$'\n'"- $(name NOPE.quor-part) $(name ../victim) 8 0"$'\n' outside-name-lock-link
folder 4 "state commit"$'\n'"- $newData $(name IDX/B.IDX) 8 0"$'\n'"- $newIndex $(name 05.CMP) 8 0"$'\n' \
  commit-into-linked-folder
folder 5 "state undo"$'\n'"- $newData $(name IDX/B.IDX) 8 0"$'\n'"- $newIndex $(name 05.CMP) 8 0"$'\n' \
  undo-linked-folder-dead-owner
folder 3 "state undo"$'\n' no-moves-lock-hard-link

du -sh "$corpus"/*
