#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Quor Compressor window.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/app/quor-compressor "$@"
