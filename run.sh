#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Quor Compressor window.
set -euo pipefail
cd "$(dirname "$0")"
# The window needs a display; say so before minutes of installing and building.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set) to open the window on." >&2
  echo "Start it from a desktop session, or under a virtual display: xvfb-run -a ./run.sh" >&2
  exit 1
fi
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/app/quor-compressor "$@"
