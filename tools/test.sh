#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize the build uses clang with
# AddressSanitizer and UndefinedBehaviorSanitizer and also builds the fuzz targets.
# Starts its own Xvfb when no display is set.
set -euo pipefail
cd "$(dirname "$0")/.."

variant=plain
[ "${1:-}" = "--sanitize" ] && variant=sanitize

bash tools/setup.sh

if [ "$variant" = sanitize ]; then
  builddir=build-sanitize
  cmake -S . -B "$builddir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENGINE_SANITIZE=ON -DENGINE_FUZZ=ON -DENGINE_BENCH=OFF >/dev/null
  # Leaks fail the run; tools/lsan.supp names the system libraries whose own leaks are let
  # pass. Mesa unloads its driver when a display closes (the player's SDL_Quit), which would
  # hide its leaks from those suppressions, so the driver stays loaded from the start.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
  lsan_preload=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n1 || true)
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  builddir=build
  cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$builddir" -j "$(nproc)"

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  fdfile=$(mktemp)
  Xvfb -displayfd 7 -screen 0 1024x768x24 -nolisten tcp -noreset 7>"$fdfile" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$fdfile" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
fi

cd "$builddir"
LD_PRELOAD=${lsan_preload:-} ctest --output-on-failure -j "$(nproc)" --timeout 300
