#!/usr/bin/env bash
# Builds and runs every test: once in a normal build, once under AddressSanitizer and
# UndefinedBehaviorSanitizer. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

# The layers run one way before anything is built.
bash scripts/check_layers.sh

# Without debug information the normal build folder stays small;
# the sanitizer build keeps line tables so that its reports name file and line.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRIN_BUILD_TESTS=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build -j"$jobs" --output-on-failure --timeout 300
# The references in docs/ are written from the bindings: they must be what the build writes
# now (`cmake --build build --target lua_api_doc` rewrites them).
references=$(mktemp -d)
build/lua_reference "$references/lua-api.md" "$references/fields.md"
diff -u docs/lua-api.md "$references/lua-api.md"
diff -u docs/fields.md "$references/fields.md"
rm -rf "$references"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DKESTRIN_SANITIZE=ON -DKESTRIN_BUILD_TESTS=ON \
  -DKESTRIN_BUILD_BENCH=OFF >/dev/null
# Only the test programs: the command-line tools add nothing the tests do not already run.
cmake --build build-sanitize -j"$jobs" --target engine_tests runtime_tests mini_tests app_tests fuzz_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize -j"$jobs" --output-on-failure --timeout 600
