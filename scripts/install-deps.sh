#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Wirebook need.
# Idempotent and quiet: does nothing when every package is already there. Needs root.
set -euo pipefail
# xvfb, xauth and xdotool: the test that kills the real editor and starts it again.
# gtkwave: its converters (vcd2fst, fst2vcd) read the waveforms back in the tests.
# iverilog and yosys read the Verilog export, rsvg-convert (librsvg2-bin) and pdftoppm
# (poppler-utils) the SVG and PDF pictures; qt6-svg-dev writes the SVG.
# clang-format checks the formatting of the sources before the build.
packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth xdotool
          gtkwave iverilog yosys librsvg2-bin poppler-utils qt6-svg-dev clang-format)
if [ "${1:-}" = "--gui-tools" ]; then
  packages+=(imagemagick)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}; run this script as root to install them." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
