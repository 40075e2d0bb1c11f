#!/usr/bin/env bash
# Runs every fuzz target of the sanitizer build for a bounded number of runs, seeded from
# fuzz/corpus/NAME when that folder exists. Fails on any finding or a run over 5 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
builddir=build-sanitize
runs=${FUZZ_RUNS:-30000}
# A leak is a finding; tools/lsan.supp lets only system libraries' own leaks pass.
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
status=0
for fuzzer in "$builddir"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  work=$(mktemp -d)
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "== $name: $runs runs"
  if ! "$fuzzer" -runs="$runs" -max_total_time=120 -timeout=5 -rss_limit_mb=2048 \
      -artifact_prefix="$work/" "$work" "${seeds[@]}" >"$work/log" 2>&1; then
    echo "$name found a fault:"; tail -40 "$work/log"; status=1
  else
    tail -1 "$work/log"
  fi
  rm -rf "$work"
done
exit $status
