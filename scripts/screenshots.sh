#!/usr/bin/env bash
# Builds the window if needed and saves PNG pictures of it, in English and Russian, under Xvfb.
#   scripts/screenshots.sh [FOLDER]     (default: screenshots/ at the project root)
# QUOR_SCREENSHOTS_BINARY=path/to/quor_screenshots skips the build and uses that program instead.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-screenshots}
binary=${QUOR_SCREENSHOTS_BINARY:-}
if [ -z "$binary" ]; then
  scripts/setup.sh
  # The picturing program is one of the tests' programs, built with them.
  cmake --preset dev >/dev/null
  cmake --build --preset dev --target quor_screenshots
  binary=build/dev/tests/gui/quor_screenshots
fi

if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "screenshots.sh: xvfb-run is missing; scripts/setup.sh installs it (package xvfb)" >&2
  exit 1
fi

# Qt complains on stderr when the session has no runtime folder; give it a private one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

mkdir -p "$out"
# The window's own display settings must not leak in: always a fresh virtual screen.
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24" "$binary" "$out"
echo "Screenshots are in $out/"
