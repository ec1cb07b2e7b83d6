#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Wirebook and starts the editor.
set -euo pipefail
# Files named on the command line are taken relative to the folder the script was started from.
args=()
for a in "$@"; do
  case "$a" in
    /*) args+=("$a") ;;
    *) args+=("$PWD/$a") ;;
  esac
done
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DWB_TESTS=OFF -DWB_BENCH=OFF >/dev/null
cmake --build build --target wirebook wirebook-cli
exec build/bin/wirebook "${args[@]}"
