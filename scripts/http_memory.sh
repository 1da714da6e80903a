#!/usr/bin/env bash
# Memory figures of the HTTP layer under a hostile server: runs each case of
# bench/http_hostile_bench in a process of its own under /usr/bin/time and prints its
# peak resident memory beside the longest frame.
# Usage: scripts/http_memory.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail

build="${1:-build}"
bench="$build/bench/http_hostile_bench"
if [ ! -x "$bench" ]; then
  echo "no $bench: build the target http_hostile_bench first" >&2
  exit 1
fi

cases=$("$bench" --benchmark_list_tests)
printf '%-60s %12s %18s\n' "case" "peak RSS MiB" "longest frame ms"
for name in $cases; do
  filter="^${name%%/iterations*}/"
  report=$(mktemp)
  /usr/bin/time -v -o "$report" "$bench" --benchmark_filter="$filter" --benchmark_format=json >"$report.json" 2>/dev/null
  rss_kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$report")
  frame=$(grep -o '"longest_frame_ms": [0-9.e+-]*' "$report.json" | head -1 | awk '{print $2}')
  printf '%-60s %12.1f %18.2f\n' "$name" "$(awk -v k="$rss_kib" 'BEGIN {print k / 1024}')" "${frame:-0}"
  rm -f "$report" "$report.json"
done
