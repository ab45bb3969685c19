#!/bin/sh
# Instructions per input byte of the production byte-pair encoder, per kind of data.
# Unlike a timing, the count is the same on a busy machine as on a quiet one, so it shows
# whether a small change to the encoder does less work. It is not a speed: a change can
# save instructions and still lose time (a longer chain of dependent loads, say), so confirm
# with bench_byte_pair.
#
#   bench/count_instructions.sh [path/to/bench_byte_pair]     (needs valgrind)
#
# The count of a run that only makes the data is subtracted from each kind's count.
set -eu

bench=${1:-build/dev/bench/bench_byte_pair}
mib=2
command -v valgrind >/dev/null || { echo "count_instructions: valgrind is not installed" >&2; exit 2; }
[ -x "$bench" ] || { echo "count_instructions: $bench not found; build the dev preset first" >&2; exit 2; }

# Instructions of one run of the bench, as cachegrind counts them.
instructions() {
  valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null \
    "$bench" --mib "$mib" "$@" 2>&1 >/dev/null | sed -n 's/.*I *refs: *//p' | tr -d ,
}

printf '%-8s %s\n' kind "instructions per byte"
for kind in index road text bitmap random; do
  base=$(instructions --encoder none --kind "$kind")
  total=$(instructions --encoder production --kind "$kind")
  echo "$kind $base $total $mib" | awk '{ printf "%-8s %.1f\n", $1, ($3 - $2) / ($4 * 1048576) }'
done
