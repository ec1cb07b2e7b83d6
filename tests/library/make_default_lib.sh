#!/usr/bin/env bash
# scripts/make-default-lib.sh against copies of the shipped library:
#  - run on the shipped library it changes no byte (the Examples tab, its files and the gate keys
#    the example circuits refer to all stay);
#  - a folder without a library gets the Gates tab alone, which loads and is rewritten unchanged;
#  - when the gates would get other keys (their tab is not first), it refuses and changes nothing.
#
#   make_default_lib.sh PATH/TO/wirebook-cli SOURCE_DIR
set -euo pipefail
cli=${1:?usage: make_default_lib.sh CLI SOURCE_DIR}
src=${2:?usage: make_default_lib.sh CLI SOURCE_DIR}
script="$src/scripts/make-default-lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. The shipped library: unchanged, byte for byte.
cp -a "$src/resources/Lib" "$work/shipped"
bash "$script" "$cli" "$work/shipped" >"$work/out1"
diff -r "$src/resources/Lib" "$work/shipped" || fail "the shipped library changed"
grep -qx 'Tab Examples' "$work/out1" || fail "the listing has no Examples tab"

# 2. A new library: the Gates tab alone with the four gates, loading without warnings; a second
#    run keeps every byte (the keys are kept).
bash "$script" "$cli" "$work/new" >/dev/null
listing=$("$cli" lib --lib "$work/new")
[ "$listing" = "$(printf 'Tab Gates\n  TAnd\n  TOr\n  TNot\n  TXor')" ] || fail "new library lists: $listing"
for g in And Or Not Xor; do
  "$cli" info "$work/new/Gates/T$g.ga" | grep -qx "Class name: $g" || fail "T$g.ga is not the $g gate"
done
cp -a "$work/new" "$work/again"
bash "$script" "$cli" "$work/again" >/dev/null
diff -r "$work/new" "$work/again" || fail "a second run changed the new library"
[ "$(sed -n 's/^Key: //p' <("$cli" info "$work/new/Gates/TAnd.ga"))" != \
  "$(sed -n 's/^Key: //p' <("$cli" info "$src/resources/Lib/Gates/TAnd.ga"))" ] ||
  fail "a new library reused the shipped keys"

# 3. The Examples tab moved before the Gates tab: the writer would key the gates like the
#    examples' records, so the script refuses and leaves the library as it was.
cp -a "$src/resources/Lib" "$work/swapped"
awk 'BEGIN { RS = "\r\n"; ORS = "\r\n" }
     /^    <Tab>$/ { n++ }
     n == 0 || /^  <\/Wirebook>$/ { if (/Wirebook>$/ && n) printf "%s%s", tab[2], tab[1]; print; next }
     { tab[n] = tab[n] $0 ORS }' "$src/resources/Lib/Lib.xml" >"$work/swapped/Lib.xml"
[ "$("$cli" lib --lib "$work/swapped" | head -n 1)" = "Tab Examples" ] || fail "the tabs were not swapped"
cp -a "$work/swapped" "$work/swapped-before"
if bash "$script" "$cli" "$work/swapped" 2>"$work/err3" >/dev/null; then fail "the swapped library was rewritten"; fi
grep -q "would change its key" "$work/err3" || fail "unexpected refusal: $(cat "$work/err3")"
diff -r "$work/swapped-before" "$work/swapped" || fail "a refused run changed the library"
echo "make-default-lib: all cases passed"
