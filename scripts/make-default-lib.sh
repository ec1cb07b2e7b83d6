#!/usr/bin/env bash
# Rewrites the base gates of a library: the four gate files in Gates/ and the "Gates" tab of its
# index Lib.xml. Every other tab of the index and every other file stay as they are, and a gate
# that the library already lists keeps its key (the example circuits and components refer to the
# gates by key). A folder without an index gets a new library with the Gates tab only, under fresh
# keys. The work is done on a copy; the library is changed only when the copy passes every check.
#
# Usage: scripts/make-default-lib.sh PATH/TO/wirebook-cli [LIB_DIR]     (LIB_DIR: resources/Lib)
#
# The example components and circuits are made by the examples generator
# (`cmake --build BUILD --target examples`), which keeps the Gates tab this script writes.
set -euo pipefail
cli="$(realpath "${1:?usage: make-default-lib.sh PATH/TO/wirebook-cli [LIB_DIR]}")"
cd "$(dirname "$0")/.."
lib="$(realpath -m "${2:-resources/Lib}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
gates=(And Or Not Xor)
fail() {
  echo "make-default-lib: $*; $lib is unchanged" >&2
  exit 1
}

# The tab and class listing of a library ("Tab NAME" lines, then its classes indented).
listing() { "$cli" lib --lib "$1"; }
# The key of gate $2 as the index of library $1 lists it, empty when it does not.
listed_key() {
  awk -v want="<ClassName><![CDATA[T$2]]></ClassName>" '
    { sub(/\r$/, "") }
    /^    <Tab>$/ { intab = 1; gates = 0; next }
    /^    <\/Tab>$/ { intab = 0; next }
    intab && $0 == "      <Name><![CDATA[Gates]]></Name>" { gates = 1 }
    gates && index($0, want) { found = 1 }
    found && match($0, /<Key><!\[CDATA\[[^]]*\]\]><\/Key>/) {
      print substr($0, RSTART + 14, RLENGTH - 23); exit
    }' "$1/Lib.xml"
}

# 1. The copy to work on: the whole library, or an empty index when there is none yet (an empty
#    library gives the writer no registry records, so every gate gets a fresh key).
stage="$work/Lib"
mkdir -p "$stage"
if [ -f "$lib/Lib.xml" ]; then
  cp -a "$lib/." "$stage/"
  before="$(listing "$stage")" || fail "the library does not load"
  if grep -q '^Warning' <<<"$before"; then fail "the library loads with warnings"; fi
else
  printf '\xEF\xBB\xBF<?xml version="1.0" encoding="UTF-8"?>\r\n  <Wirebook>\r\n  </Wirebook>\r\n' \
    >"$stage/Lib.xml"
  before=""
fi
declare -A old_key
for gate in "${gates[@]}"; do old_key[$gate]="$(listed_key "$stage" "$gate")"; done

# 2. The gate files, keyed like the library's first records.
mkdir -p "$work/gates"
"$cli" gates --lib "$stage" "$work/gates" >/dev/null
mkdir -p "$stage/Gates"
declare -A key
for gate in "${gates[@]}"; do
  key[$gate]="$("$cli" info "$work/gates/T$gate.ga" | sed -n 's/^Key: //p')"
  [ -n "${key[$gate]}" ] || fail "T$gate.ga has no key"
  if [ -n "${old_key[$gate]}" ] && [ "${old_key[$gate]}" != "${key[$gate]}" ]; then
    fail "T$gate would change its key (the Gates tab must come first in the index)"
  fi
  cp "$work/gates/T$gate.ga" "$stage/Gates/T$gate.ga"
done

# 3. The index exactly as the library's index writer formats it (UTF-8 with BOM, CRLF lines): the
#    Gates tab where it was (first when there was none), every other tab copied line for line.
{
  printf '      <Name><![CDATA[Gates]]></Name>\n'
  printf '      <Show>True</Show>\n'
  for gate in "${gates[@]}"; do
    printf '      <Component>\n'
    printf '        <ClassName><![CDATA[T%s]]></ClassName>\n' "$gate"
    printf '        <Show>True</Show>\n'
    printf '        <Key><![CDATA[%s]]></Key>\n' "${key[$gate]}"
    printf '      </Component>\n'
  done
} >"$work/gates-tab"
awk -v tabfile="$work/gates-tab" '
  BEGIN { while ((getline line < tabfile) > 0) body = body line "\r\n"; RS = "\r\n"; ORS = "\r\n" }
  function gates_tab() { printf "    <Tab>\r\n%s    </Tab>\r\n", body; done = 1 }
  NR <= 2 { print; next }                                 # the byte order mark, declaration, root
  /^    <Tab>$/ { block = $0 ORS; intab = 1; isgates = 0; next }
  intab && $0 == "      <Name><![CDATA[Gates]]></Name>" { isgates = 1 }
  intab && /^    <\/Tab>$/ {
    intab = 0
    if (isgates) { if (!done) gates_tab() } else { if (!done) gates_tab(); printf "%s", block $0 ORS }
    next
  }
  intab { block = block $0 ORS; next }
  /^  <\/Wirebook>$/ { if (!done) gates_tab(); print; next }
  { print }' "$stage/Lib.xml" >"$work/Lib.xml"
mv "$work/Lib.xml" "$stage/Lib.xml"

# 4. Checks on the copy: it loads without warnings, lists the tabs it listed before (with Gates
#    first when it is new), and gives the writer back the same gate files.
after="$(listing "$stage")" || fail "the rewritten library does not load"
if grep -q '^Warning' <<<"$after"; then fail "the rewritten library loads with warnings"; fi
gates_listing="$(printf 'Tab Gates\n'; printf '  T%s\n' "${gates[@]}")"
if grep -q '^Tab Gates$' <<<"$before"; then
  expected="$before"
else
  expected="$(printf '%s\n%s' "$gates_listing" "$before" | sed '/^$/d')"
fi
[ "$after" = "$expected" ] || fail "the rewritten index lists other tabs: $(diff <(echo "$expected") <(echo "$after") || true)"
mkdir -p "$work/again"
"$cli" gates --lib "$stage" "$work/again" >/dev/null
for gate in "${gates[@]}"; do
  cmp -s "$work/again/T$gate.ga" "$stage/Gates/T$gate.ga" || fail "T$gate.ga does not read back"
done

# 5. Into the library: the gate files, then the index.
mkdir -p "$lib/Gates"
for gate in "${gates[@]}"; do cp "$stage/Gates/T$gate.ga" "$lib/Gates/T$gate.ga"; done
cp "$stage/Lib.xml" "$lib/Lib.xml.new"
mv "$lib/Lib.xml.new" "$lib/Lib.xml"
echo "$after"
