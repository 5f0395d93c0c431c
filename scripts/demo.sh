#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it on the demo
# company's data folder (made on first run). The folder is $SRW_DEMO_DIR, by
# default srw-demo in the home folder.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)

bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"

demo=${SRW_DEMO_DIR:-$HOME/srw-demo}
if [ ! -d "$demo" ]; then
  mkdir -p "$demo"
  if "$top/build/release/app/srwcli" --help | grep -q '^  demo '; then
    "$top/build/release/app/srwcli" demo "$demo"
  fi
fi
cd "$demo"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display is set: starting under a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a "$top/build/release/app/srw" "$@"
fi
exec "$top/build/release/app/srw" "$@"
