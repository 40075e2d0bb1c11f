#!/usr/bin/env bash
# Sets up and cross-builds the Windows player, build-windows/player.exe: a 64-bit program,
# linked statically and stripped, that needs no DLL beyond Windows' own.
#
# On a fresh Debian machine it installs the mingw-w64 cross compilers (posix flavour), nasm,
# dpkg-dev and wine (packages already present are skipped), adds a deb-src entry copied from the
# machine's own Debian entry when there is none, fetches Debian's sources of the six libraries
# that the Linux build uses (libsdl1.2, libjpeg-turbo, libogg, libvorbis, mpg123, libopenmpt)
# and of googletest, in the versions of the machine's Linux packages, and cross-builds them
# static into a prefix outside the checkout, under ~/.cache/orvalin (ORVALIN_CACHE overrides),
# one folder per set of versions, so that a second run reuses it.
#
#   bash tools/windows.sh           the player
#   bash tools/windows.sh --tests   the player and the tests that run under wine
#
# Runs as root or with sudo available. Prints the prefix's path last, on a line of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

with_tests=OFF
[ "${1:-}" = "--tests" ] && with_tests=ON

host=x86_64-w64-mingw32
recipe=1   # raise when the way the libraries are built changes: the cache then rebuilds

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive

# The tools. wine runs the 64-bit programs (there is no wine64 command on the PATH); the tests
# under wine look at its windows with xdotool, xwininfo and xwd.
packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  cmake ninja-build make pkg-config nasm dpkg-dev
  wine wine64 xvfb xauth xdotool x11-utils x11-apps
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
updated=no
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -q
  updated=yes
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The versions of the Linux packages: those installed, else those apt would install.
version_of() {
  local v
  v=$(dpkg-query -W -f='${Status} ${Version}' "$1" 2>/dev/null |
      awk '/install ok installed/ {print $4}')
  [ -n "$v" ] || v=$(apt-cache policy "$1" 2>/dev/null | awk '/Candidate:/ {print $2}')
  [ "$v" = "(none)" ] && v=""
  echo "$v"
}
# source package : the Linux binary package whose version it must have
sources=(
  libsdl1.2:libsdl1.2-dev libjpeg-turbo:libjpeg62-turbo-dev libogg:libogg-dev
  libvorbis:libvorbis-dev mpg123:libmpg123-dev libopenmpt:libopenmpt-dev googletest:googletest
)
versions=""
for s in "${sources[@]}"; do
  v=$(version_of "${s#*:}")
  if [ -z "$v" ] && [ "$updated" = no ]; then
    $sudo apt-get update -q
    updated=yes
    v=$(version_of "${s#*:}")
  fi
  [ -n "$v" ] || { echo "windows.sh: no version of ${s#*:} is known to apt" >&2; exit 1; }
  versions+="${s%%:*}=$v"$'\n'
done

cc="$host-gcc-posix"
cxx="$host-g++-posix"
key=$( { echo "recipe $recipe"; "$cxx" -dumpversion; printf '%s' "$versions"; } |
      sha256sum | cut -c1-12)
cache="${ORVALIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvalin}"
prefix="$cache/windows-$key"
toolchain="$PWD/cmake/mingw-w64.cmake"

# A deb-src entry for apt-get source: a copy of the machine's own Debian entries (those for
# this release's suites), with the type deb-src. Nothing is added when one exists.
add_deb_src() {
  local lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list
               /etc/apt/sources.list.d/*.sources)
  if grep -Eqs '^[[:space:]]*(deb-src[[:space:]]|Types:.*\bdeb-src\b)' "${lists[@]}"; then
    return
  fi
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  local out
  out=$(mktemp)
  # deb822 files: each stanza of type deb whose suites belong to this release.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v rel="$codename" '
      function flush() {
        if (stanza != "" && isdeb && ours) printf "%s\n", stanza
        stanza = ""; isdeb = 0; ours = 0
      }
      /^[[:space:]]*$/ { flush(); next }
      /^Types:/ { if ($0 ~ /[[:space:]]deb([[:space:]]|$)/) isdeb = 1; $0 = "Types: deb-src" }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == rel || index($i, rel "-") == 1) ours = 1 }
      { stanza = stanza $0 "\n" }
      END { flush() }' "$f" >>"$out"
  done
  local deb822=/etc/apt/sources.list.d/orvalin-deb-src.sources
  if [ -s "$out" ]; then
    $sudo cp "$out" "$deb822"
  fi
  # One-line entries.
  : >"$out"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v rel="$codename" '$1 == "deb" {
        for (i = 2; i <= NF; i++) if ($i == rel || index($i, rel "-") == 1) {
          $1 = "deb-src"; print; break } }' "$f" >>"$out"
  done
  if [ -s "$out" ]; then
    $sudo cp "$out" /etc/apt/sources.list.d/orvalin-deb-src.list
  fi
  rm -f "$out"
  if [ ! -f "$deb822" ] && [ ! -f /etc/apt/sources.list.d/orvalin-deb-src.list ]; then
    echo "windows.sh: no Debian entry of this machine to copy as deb-src" >&2
    exit 1
  fi
  $sudo apt-get update -q
}

# One apt-get source call a package: one failure makes a call unpack nothing at all. The main
# suite may lack a signature file for a package that the security suite also serves, so the
# release's security suite is tried when the plain call fails.
fetch_source() {
  local name=$1 version=$2 codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  if apt-get source -q "$name=$version" >"logs/fetch-$name.log" 2>&1; then
    return
  fi
  rm -rf "${name}"-*/ "${name}"_*
  if apt-get source -q "$name/$codename-security" >>"logs/fetch-$name.log" 2>&1 &&
     ls -d "${name}"-*/ >/dev/null 2>&1; then
    return
  fi
  echo "windows.sh: apt-get source $name failed:" >&2
  tail -20 "logs/fetch-$name.log" >&2
  return 1
}

# Cross builds, each into the staging prefix $stage. Static only; no debug information (with it
# a program using libopenmpt is some 100 MB before stripping).
export PKG_CONFIG_LIBDIR="" PKG_CONFIG_PATH=""
# The six builds run side by side, a few jobs each.
jobs=$(( $(nproc) / 4 ))
[ "$jobs" -ge 2 ] || jobs=2
flags="-O2"
configure_host() {
  ./configure --host="$host" --prefix="$stage" --disable-shared --enable-static \
    CC="$cc" CXX="$cxx" CFLAGS="$flags" CXXFLAGS="$flags" \
    PKG_CONFIG_LIBDIR="$stage/lib/pkgconfig" "$@"
}
build_sdl() {
  cd libsdl1.2-*/
  touch configure   # Debian's patches leave configure.in newer, and make would stall on it
  configure_host
  make -j"$jobs"
  make install
}
build_ogg_vorbis() {
  (cd libogg-*/ && configure_host && make -j"$jobs" && make install)
  cd libvorbis-*/
  configure_host --disable-examples --disable-docs --with-ogg="$stage"
  make -j"$jobs"
  make install
}
build_mpg123() {
  cd mpg123-*/
  configure_host --with-audio=dummy --disable-modules --enable-network=no
  make -j"$jobs"
  make install
}
build_jpeg() {
  cmake -S libjpeg-turbo-*/ -B jpeg-build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" \
    -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0
  cmake --build jpeg-build -j "$jobs"
  cmake --install jpeg-build
}
build_openmpt() {
  cd libopenmpt-*/
  local without=()
  for l in zlib mpg123 ogg vorbis vorbisfile portaudio portaudiocpp sndfile flac pulseaudio sdl2; do
    without+=("--without-$l")
  done
  configure_host --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
    "${without[@]}"
  make -j"$jobs"
  make install
}
build_googletest() {
  cmake -S googletest-*/ -B gtest-build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" -DBUILD_GMOCK=OFF
  cmake --build gtest-build -j "$jobs"
  cmake --install gtest-build
}

build_libraries() {
  add_deb_src
  mkdir -p "$cache"
  local work
  work=$(mktemp -d "$cache/build-XXXXXX")
  stage="$work/prefix"
  mkdir -p "$stage" "$work/logs"
  echo "windows.sh: building the libraries into $prefix (about 3 minutes)"
  local start=$SECONDS
  (
    cd "$work"
    while read -r entry; do
      [ -n "$entry" ] || continue
      fetch_source "${entry%%=*}" "${entry#*=}"
    done <<<"$versions"
    # ogg before vorbis; the rest side by side.
    local pids=() names=()
    for b in sdl ogg_vorbis mpg123 jpeg openmpt googletest; do
      ( "build_$b" ) >"logs/$b.log" 2>&1 &
      pids+=($!)
      names+=("$b")
    done
    local failed=0
    for i in "${!pids[@]}"; do
      if ! wait "${pids[$i]}"; then
        echo "windows.sh: building ${names[$i]} failed; the end of its log:" >&2
        tail -30 "logs/${names[$i]}.log" >&2
        failed=1
      fi
    done
    exit $failed
  ) || { rm -rf "$work"; exit 1; }
  printf '%s' "$versions" >"$stage/versions.txt"
  # The libraries' .pc files name the staging folder: point them at the prefix.
  grep -rl "$stage" "$stage/lib/pkgconfig" "$stage/bin" "$stage/lib/cmake" 2>/dev/null |
    xargs -r sed -i "s|$stage|$prefix|g"
  rm -rf "$prefix"
  mv "$stage" "$prefix"
  rm -rf "$work"
  echo "windows.sh: libraries built in $((SECONDS - start)) s"
}

if [ -f "$prefix/versions.txt" ]; then
  echo "windows.sh: reusing the libraries in $prefix"
else
  build_libraries
fi

cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DORVALIN_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
  -DENGINE_TESTS="$with_tests" -DENGINE_BENCH=OFF >/dev/null
cmake --build build-windows -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))"
echo "$prefix"
