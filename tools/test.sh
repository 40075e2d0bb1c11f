#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize the build uses clang with
# AddressSanitizer and UndefinedBehaviorSanitizer and also builds the fuzz targets.
# Starts its own Xvfb when no display is set. With --windows it builds the Windows player and
# tests (tools/windows.sh) and runs them under wine, on an X server and a wine prefix of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

variant=plain
[ "${1:-}" = "--sanitize" ] && variant=sanitize
[ "${1:-}" = "--windows" ] && variant=windows

bash tools/setup.sh

# An X server of the run's own (-noreset: SDL 1.2 fails at random against a server that resets
# when its last client leaves); DISPLAY names it once the whole display number is written.
xvfb_pid=""
start_xvfb() {
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 7 -screen 0 1024x768x24 -nolisten tcp -noreset 7>"$fdfile" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 600); do [ -s "$fdfile" ] && [ -z "$(tail -c1 "$fdfile")" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
}

if [ "$variant" = windows ]; then
  jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
  # The Linux player and tests: the end-to-end tests compare the two players from this side.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$jobs"
  bash tools/windows.sh --tests

  # A wine prefix of the run's own, in a virtual desktop (SDL's video quit stalls without
  # one), and an X server of its own.
  export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  }
  trap cleanup EXIT
  start_xvfb
  if [ ! -f "$WINEPREFIX/.orvalin-ready" ]; then
    rm -rf "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.orvalin-ready"
  fi
  # A persistent wineserver, warmed up once: CTest would otherwise wait for a lingering one
  # at the end of every test.
  wineserver -p
  wine build-windows/tests/test_vector.exe --gtest_list_tests >/dev/null

  status=0
  (cd build-windows && ctest --output-on-failure -j "$jobs" --timeout 300) || status=1
  # From the Linux side: player.exe under wine beside the Linux player.
  (cd build && ORVALIN_WINE_TESTS=1 ctest --output-on-failure -R '^Wine\.' --no-tests=error \
    --timeout 300) || status=1
  exit $status
fi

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

cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  start_xvfb
fi

cd "$builddir"
LD_PRELOAD=${lsan_preload:-} ctest --output-on-failure -j "$(nproc)" --timeout 300
