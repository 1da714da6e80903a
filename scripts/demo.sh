#!/usr/bin/env bash
# Builds the `kestrin` command and runs the demo game. Extra arguments go to `kestrin run`
# (default: 600 frames, ten seconds at the demo's 60 frames per second).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target kestrin
if [ $# -eq 0 ]; then set -- --frames 600; fi
exec ./build/app/kestrin run samples/demo "$@"
