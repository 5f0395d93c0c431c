#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the program need.
# Runs as root; does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libqt6charts6-dev
  # Qt's own words (standard buttons, file and print dialogs) in Ukrainian
  # and Russian; the SVG plugins draw the icon theme and the program's icon;
  # Breeze is the one icon theme every window takes its icons from.
  qt6-translations-l10n libqt6svg6 breeze-icon-theme
  libgl-dev libxkbcommon-dev
  libzip-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-dbfread
  xvfb xauth
  # Screenshots of the user guide are made smaller with it (scripts/help-screenshots.sh).
  optipng
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
