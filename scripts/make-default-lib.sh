#!/usr/bin/env bash
# Regenerates the default library in resources/Lib: the four base gate files under fresh keys
# and the index Lib.xml naming them on one shown tab "Gates".
# Usage: scripts/make-default-lib.sh PATH/TO/wirebook-cli
set -euo pipefail
cli="$(realpath "$1")"
cd "$(dirname "$0")/.."
lib=resources/Lib
boot="$(mktemp -d)"
trap 'rm -rf "$boot"' EXIT

# An empty library gives the writer no registry records, so every gate gets a fresh key.
printf '\xEF\xBB\xBF<?xml version="1.0" encoding="UTF-8"?>\r\n  <Wirebook>\r\n  </Wirebook>\r\n' \
  >"$boot/Lib.xml"
mkdir -p "$lib/Gates"
"$cli" gates --lib "$boot" "$lib/Gates" >/dev/null

# The index exactly as the library's index writer formats it: UTF-8 with BOM, CRLF lines.
{
  printf '\xEF\xBB\xBF<?xml version="1.0" encoding="UTF-8"?>\r\n'
  printf '  <Wirebook>\r\n'
  printf '    <Tab>\r\n'
  printf '      <Name><![CDATA[Gates]]></Name>\r\n'
  printf '      <Show>True</Show>\r\n'
  for gate in And Or Not Xor; do
    key="$("$cli" info "$lib/Gates/T$gate.ga" | sed -n 's/^Key: //p')"
    printf '      <Component>\r\n'
    printf '        <ClassName><![CDATA[T%s]]></ClassName>\r\n' "$gate"
    printf '        <Show>True</Show>\r\n'
    printf '        <Key><![CDATA[%s]]></Key>\r\n' "$key"
    printf '      </Component>\r\n'
  done
  printf '    </Tab>\r\n'
  printf '  </Wirebook>\r\n'
} >"$lib/Lib.xml"

# The library must load without warnings and give the writer back the same keys.
listing="$("$cli" lib --lib "$lib")"
echo "$listing"
if grep -q '^Warning' <<<"$listing"; then exit 1; fi
"$cli" gates --lib "$lib" "$boot"
for gate in And Or Not Xor; do cmp "$boot/T$gate.ga" "$lib/Gates/T$gate.ga"; done
