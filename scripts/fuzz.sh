#!/usr/bin/env bash
# Builds the libFuzzer programs (preset fuzz: Clang with AddressSanitizer + UBSan) and runs the
# fuzz targets one after another, each for SECONDS (default 60), from its seed corpus.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (targets: the folders of tests/fuzz/corpus/)
# Inputs that reach new code are kept in build/fuzz/corpus/<target>/, so a later run goes on
# from there; the seeds in the tree stay as they are. A crash, a sanitizer report, a broken
# promise of a target or an input taking over 10 s is saved under build/fuzz/findings/<target>/
# and makes the script exit 1. Installs Clang and libFuzzer first if they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --fuzz

seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in tests/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}"

summary=()
failed=0
for target in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$target
  findings=build/fuzz/findings/$target
  log=build/fuzz/logs/$target.log
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  echo "== $target: $seconds s =="
  status=0
  "build/fuzz/tests/fuzz/$target" "$corpus" "tests/fuzz/corpus/$target" -max_total_time="$seconds" -timeout=10 \
    -dict=tests/fuzz/quor.dict -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1 || status=$?
  # libFuzzer's last status line: "#RUNS DONE cov: N ft: N corp: N/SIZE ..."
  figures=$(grep -E '^#[0-9]+' "$log" | tail -n1 | sed -E 's/^#([0-9]+)[[:space:]]+[A-Z]+[[:space:]]+/runs: \1 /')
  if [ "$status" -ne 0 ]; then
    failed=1
    figures="FOUND A FAULT (exit $status), see $log and $findings/; $figures"
    tail -n 40 "$log"
  fi
  summary+=("$target: $figures")
done

echo "== figures =="
printf '%s\n' "${summary[@]}"
exit $failed
