#!/usr/bin/env bash
# Boot of the demo to its playing procedure with `kestrin run --fast` and no update: the
# wall time from starting the process to the "-> ProcedurePlaying" line, over RUNS runs
# (default 10), least and median. The demo's configuration server is not started, so the
# splash goes to the login as soon as its request is refused. Goal: at most 50 ms.
#
#   bash bench/demo_boot_bench.sh [RUNS]     (KESTRIN=path/to/kestrin to choose the build)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
kestrin=${KESTRIN:-$repo/build/app/kestrin}
runs=${1:-10}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# The first run packs the demo when its bundles are stale; it is not timed.
"$kestrin" run "$repo/samples/demo" --fast --frames 1 --data "$data" >/dev/null 2>&1

times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  while IFS= read -r line; do
    if [[ $line == *"-> ProcedurePlaying"* ]]; then
      times+=($((($(date +%s%N) - start) / 1000)))
      break
    fi
  done < <("$kestrin" run "$repo/samples/demo" --fast --frames 100000 --data "$data" 2>/dev/null)
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
least=$(echo "$sorted" | head -1)
median=$(echo "$sorted" | sed -n "$(((${#times[@]} + 1) / 2))p")
printf 'demo boot to ProcedurePlaying (--fast, no update), %d runs: least %d.%03d ms, median %d.%03d ms (goal <= 50 ms)\n' \
  "${#times[@]}" $((least / 1000)) $((least % 1000)) $((median / 1000)) $((median % 1000))
