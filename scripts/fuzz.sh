#!/usr/bin/env bash
# Fuzzes the readers (circuit files, component files, the library index, vector files, circuits
# on the clipboard, the recovery folder, pin-names files, the settings file) with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer, one after the other, each for a given number of
# seconds. After a successful read every harness goes on as the program would and checks the
# round trips there are (fuzz/Fuzz*.cpp).
#
#   bash scripts/fuzz.sh [SECONDS] [READER...]      SECONDS per reader (default 60); READER:
#                                                   circuit, component, index, vectors, clipboard,
#                                                   recovery, pins, params (default all)
#
# Needs clang (apt-get install clang). The harnesses are built in build-fuzz-clang/ (or
# $WB_FUZZ_BUILD). Seeds come from the shipped examples and library (resources/Projects/*.wbk and
# *.vec, resources/Lib/**/*.ga and *.pins, resources/Lib/Lib.xml), from files made here (recovery
# sessions of the examples, settings files) and from the kept corpus fuzz/corpus/<reader>/; what a
# campaign learns stays in <build>/fuzz-work/<reader>/ for the next one. Findings (crashes,
# leaks, timeouts, out-of-memory) are written to <build>/fuzz-work/<reader>-findings/ and make the
# script fail. Replay one with: <build>/fuzz/wb_fuzz_<reader> FILE
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
readers=("$@")
[ ${#readers[@]} -gt 0 ] ||
  readers=(circuit component index vectors clipboard recovery pins params)
build=${WB_FUZZ_BUILD:-$root/build-fuzz-clang}

command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed (apt-get install clang)" >&2; exit 1; }
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DWB_FUZZ=ON -DWB_TESTS=OFF -DWB_BENCH=OFF >/dev/null
fi
targets=()
for r in "${readers[@]}"; do targets+=("wb_fuzz_$r"); done
cmake --build "$build" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# The harnesses that write files (recovery sessions, settings, pin names, the index) write them in
# temporary folders: in memory where there is a place for it, so that syncing them costs nothing.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

# Seed files of one reader, copied into a fresh folder.
seed() {
  local reader=$1 dir=$2
  rm -rf "$dir" && mkdir -p "$dir"
  case $reader in
    circuit) cp "$root"/resources/Projects/*.wbk "$dir"/ ;;
    component) find "$root/resources/Lib" -name '*.ga' -exec cp {} "$dir"/ \; ;;
    index) cp "$root/resources/Lib/Lib.xml" "$dir"/ ;;
    vectors) cp "$root"/resources/Projects/*.vec "$dir"/ ;;
    clipboard) cp "$root"/resources/Projects/*.wbk "$dir"/ ;;
    recovery)
      # A description, a NUL, the circuit: an opened example, and the same never saved.
      local f name
      for f in "$root"/resources/Projects/*.wbk; do
        name=$(basename "$f" .wbk)
        { printf '{\n    "name": "%s",\n    "path": "/home/user/%s.wbk",\n' "$name" "$name"
          printf '    "state": "open"\n}\n\0'; cat "$f"; } >"$dir/open-$name"
        { printf '{\n    "name": "New 1",\n    "path": "",\n    "state": "new"\n}\n\0'
          cat "$f"; } >"$dir/new-$name"
      done ;;
    pins) find "$root/resources/Lib" -name '*.pins' -exec cp {} "$dir"/ \; ;;
    params)
      # As the program writes it, and as edited by hand.
      printf '[Size]\r\nWidth=1000\r\nHeight=600\r\n[Position]\r\nX=0\r\nY=0\r\n' >"$dir/written.ini"
      printf '[View]\r\nHighlightingLink=0\r\nIOLabel=1\r\nCompLabel=0\r\nMarkerValues=1\r\n' \
        >>"$dir/written.ini"
      printf '[Autosave]\r\nInterval=60\r\n' >>"$dir/written.ini"
      printf '; kept by hand\n[view]\n  iolabel = 0\n\n[Recent]\nFile1=C:\\a.wbk\n[Size]\nwidth=1280\n' \
        >"$dir/by-hand.ini" ;;
  esac
}

status=0
for r in "${readers[@]}"; do
  work=$build/fuzz-work
  mkdir -p "$work/$r" "$work/$r-findings"
  seed "$r" "$work/$r-seeds"
  dict=()
  [ -f "$root/fuzz/$r.dict" ] && dict=(-dict="$root/fuzz/$r.dict")
  echo "== $r: $seconds s"
  # The first folder receives new inputs; the others are only read.
  if ! "$build/fuzz/wb_fuzz_$r" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 "${dict[@]}" \
      -artifact_prefix="$work/$r-findings/" \
      "$work/$r" "$work/$r-seeds" "$root/fuzz/corpus/$r"; then
    echo "== $r: finding(s) in $work/$r-findings/" >&2
    status=1
  fi
done
exit $status
