#!/usr/bin/env bash
# Drives the window through its accessibility tree (AT-SPI) on a virtual display with a session
# bus of its own; see scripts/a11y_check.py for what it checks.
#   scripts/a11y_check.sh [WINDOW_PROGRAM [QUOR_PROGRAM]]   (default: the dev build's)
set -euo pipefail
cd "$(dirname "$0")/.."

window=${1:-build/dev/app/quor-compressor}
quor=${2:-build/dev/cli/quor}
for tool in xvfb-run dbus-run-session; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "a11y_check.sh: $tool is missing; scripts/setup.sh installs it" >&2
    exit 1
  fi
done
if ! /usr/bin/python3 -c "import pyatspi" 2>/dev/null; then
  echo "a11y_check.sh: python3-pyatspi is missing; scripts/setup.sh installs it" >&2
  exit 1
fi
if ! /usr/bin/python3 -c "import Xlib" 2>/dev/null; then
  echo "a11y_check.sh: python3-xlib is missing; scripts/setup.sh installs it" >&2
  exit 1
fi

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
# The buses' own chatter (activations, fd limits) is not the check's business.
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24" \
  dbus-run-session -- /usr/bin/python3 scripts/a11y_check.py "$window" "$quor" 2> >(grep -v '^dbus-daemon' >&2)
