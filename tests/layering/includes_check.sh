#!/usr/bin/env bash
# The include check itself: it passes a tree that keeps the floors and stops at each kind of
# include that breaks them, naming the file and the line.
set -euo pipefail
script="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/src/model" "$tmp/src/compiler" "$tmp/src/editing" "$tmp/src/history"
printf '#include "model/LinkNode.h"\n#include "library/Lib.h"\n#include <vector>\n' > "$tmp/src/model/A.cpp"
printf '#include "model/Circuit.h"\n#include "compiler/Code.h"\n' > "$tmp/src/compiler/B.cpp"
printf '#include "model/Circuit.h"\n#include "files/DocTree.h"\n' > "$tmp/src/editing/G.cpp"
cmake -DSRC="$tmp/src" -P "$script" || { echo "a tree that keeps the floors was refused"; exit 1; }
for bad in 'model/C.h:#include "compiler/Code.h"' 'model/D.cpp:  #  include "history/History.h"' \
           'compiler/E.cpp:#include "shell/Main.h"' 'compiler/F.h:#include "editing/X.h"' \
           'editing/H.cpp:#include "document/CrcDoc.h"' 'editing/I.h:#include "history/History.h"' \
           'compiler/J.cpp:#include "document/CrcDoc.h"' 'history/K.cpp:#include "document/CrcDoc.h"'; do
  file="${bad%%:*}"
  line="${bad#*:}"
  printf '%s\n' "$line" > "$tmp/src/$file"
  if out=$(cmake -DSRC="$tmp/src" -P "$script" 2>&1); then
    echo "not refused: $file with $line"; exit 1
  fi
  grep -qF "$file" <<<"$out" || { echo "the message does not name $file: $out"; exit 1; }
  rm "$tmp/src/$file"
done
echo ok
