#!/usr/bin/env bash
# Keeps the house one-way: a file may include its own layer, the layers below it and the
# engine; the engine includes only itself. Prints every upward include as
# "<file>:<line>: includes <header> (<layer> above <layer>)" and exits 1 when there is one.
# Usage: check_layers.sh [SOURCE_ROOT]   (default: the project this script lives in)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

# Lowest first. A runtime folder that is not listed here is an error too, so that a new
# folder has to be given its place.
layers=(
  engine
  runtime/core
  runtime/resources
  runtime/lua
  runtime/presentation
  runtime/sdk
  runtime/root
  mini_runtime
  app
)

rank_of() {
  local path=$1 i
  for i in "${!layers[@]}"; do
    case "$path" in "${layers[$i]}"/*) echo "$i"; return ;; esac
  done
  echo -1
}

failures=0
while IFS= read -r file; do
  own=$(rank_of "$file")
  if [ "$own" -lt 0 ]; then
    echo "$file: lies in no layer (give its folder a place in scripts/check_layers.sh)"
    failures=$((failures + 1))
    continue
  fi
  while IFS=: read -r line header; do
    [ -n "$header" ] || continue
    target=$(rank_of "$header")
    [ "$target" -ge 0 ] || continue  # a system or library header
    if [ "$target" -gt "$own" ]; then
      echo "$file:$line: includes $header (${layers[$target]} above ${layers[$own]})"
      failures=$((failures + 1))
    fi
  done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$file" |
             sed -E 's/^([0-9]+):.*"([^"]+)"/\1:\2/')
done < <(find engine runtime mini_runtime app -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

if [ "$failures" -gt 0 ]; then
  echo "check_layers: $failures include(s) run up the layers"
  exit 1
fi
echo "check_layers: every include runs down the layers"
