#!/usr/bin/env bash
# Screenshots of the real windows for the user guide (docs/help/*/img/):
# the demo company, its General Ledger recalculated, each window at its
# opening size under a virtual X server of 1600x1000, in Ukrainian and in
# Russian; then made smaller without loss (optipng).
#
#   bash scripts/help-screenshots.sh [BUILD_DIR]
#
# BUILD_DIR is a build tree configured with -DSRW_BUILD_BENCH=ON (the bench
# preset by default): the windows are driven by bench_windows_open.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
build=${1:-$top/build/bench}
cmake --build "$build" --target bench_windows_open srwcli

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
year=$(date +%Y)
"$build/app/srwcli" -q demo "$work/demo" --year "$year" >/dev/null
"$build/app/srwcli" -q -C "$work/demo" recalc --year "$year" --from 1 --to 12
# The geometry remembered by whoever runs this stays out of the pictures.
export XDG_CONFIG_HOME=$work/config
for lang in uk ru; do
  xvfb-run -a -s "-screen 0 1600x1000x24" \
    "$build/bench/bench_windows_open" --screenshots "$top/docs/help/$lang/img" --folder "$work/demo" --lang "$lang"
done
optipng -quiet -o5 "$top"/docs/help/*/img/*.png
du -ch "$top"/docs/help/*/img/*.png | tail -1
