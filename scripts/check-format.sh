#!/usr/bin/env bash
# Fails when a C++ source differs from what clang-format makes of it with the repository's
# .clang-format, and names the files. `scripts/check-format.sh --fix` formats them instead.
# The sources are the tracked .cpp and .h files (every .cpp and .h outside build folders when
# this is not a git checkout).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is missing: run scripts/install-deps.sh" >&2; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
  mapfile -d '' files < <(find src tests bench fuzz resources -name '*.cpp' -print0 -o -name '*.h' -print0)
fi
if [ "${1:-}" = "--fix" ]; then
  clang-format --style=file -i "${files[@]}"
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  clang-format --style=file "$f" | cmp -s - "$f" || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "Not formatted by $(clang-format --version) (run scripts/check-format.sh --fix):" >&2
  for f in "${bad[@]}"; do
    echo "  $f" >&2
    diff -u "$f" <(clang-format --style=file "$f") | sed -n '3,12p' | sed 's/^/    /' >&2
  done
  exit 1
fi
echo "${#files[@]} sources formatted as .clang-format says"
