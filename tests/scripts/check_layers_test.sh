#!/usr/bin/env bash
# The layer check fails, naming file, line and header, on an include that runs up the
# layers, and passes a tree whose includes all run down.
set -euo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check_layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

plant() {  # plant FILE INCLUDE...
  local file=$tree/$1
  shift
  mkdir -p "$(dirname "$file")"
  : >"$file"
  for header in "$@"; do echo "#include \"$header\"" >>"$file"; done
}

plant engine/core/a.h "engine/core/b.h" "lua.h"
plant runtime/core/log/log.h "engine/core/a.h"
plant runtime/lua/host.cpp "runtime/resources/bundles/x.h" "runtime/core/log/log.h"
plant runtime/root/root.cpp "runtime/sdk/hub/hub.h" "runtime/presentation/ui/ui.h"
plant mini_runtime/mini.cpp "runtime/root/root.h"
plant app/main.cpp "mini_runtime/mini.h"
bash "$check" "$tree" >/dev/null || { echo "a tree of downward includes was refused"; exit 1; }

plant runtime/core/log/log.cpp "runtime/root/root.h"
plant engine/core/c.cpp "runtime/core/log/log.h"
plant runtime/resources/net.cpp "mini_runtime/mini.h"
if out=$(bash "$check" "$tree"); then
  echo "upward includes passed the check"
  exit 1
fi
for expected in \
  "runtime/core/log/log.cpp:1: includes runtime/root/root.h" \
  "engine/core/c.cpp:1: includes runtime/core/log/log.h" \
  "runtime/resources/net.cpp:1: includes mini_runtime/mini.h"; do
  grep -qF "$expected" <<<"$out" || { echo "missing: $expected"; echo "$out"; exit 1; }
done

plant runtime/newfolder/x.cpp
out=$(bash "$check" "$tree") && { echo "a folder with no layer passed"; exit 1; }
grep -qF "runtime/newfolder/x.cpp: lies in no layer" <<<"$out" || { echo "$out"; exit 1; }
echo "check_layers_test: ok"
