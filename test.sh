#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole project, then every test
# again under AddressSanitizer + UBSan, then those that start threads under ThreadSanitizer.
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

run_preset dev
run_preset asan
run_preset tsan -L threads
echo "All tests passed."
