#!/usr/bin/env bash
# Builds the libraries the Windows build links and its tests decode with, once per build
# tree: libjpeg (6b API, with its SIMD code) from Debian's libjpeg-turbo source package,
# libpng and giflib from theirs, GoogleTest from Debian's googletest sources. zlib is
# Debian's mingw-w64 build and needs nothing here.
#   windows-deps.sh TOOLCHAIN_FILE PREFIX SOURCES_DIR
# Installs into PREFIX; a stamp in PREFIX makes later runs return at once.
set -euo pipefail
toolchain=$1
prefix=$2
sources=$3
here=$(cd "$(dirname "$0")/.." && pwd)
stamp="$prefix/.vantora-deps-1"
[ -f "$stamp" ] && exit 0

mkdir -p "$prefix" "$sources"
work="$prefix/.work"
rm -rf "$work"
mkdir -p "$work"

# Unpacks Debian's source package $1 into $sources once; prints its folder. The newest
# version the index names may not be on the mirror yet, so older ones are tried next.
fetch() {
  local package=$1 folder
  folder=$(find "$sources" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n1)
  if [ -z "$folder" ]; then
    local versions version
    versions=$(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -rV)
    for version in "" $versions; do
      if (cd "$sources" && apt-get source -qq -o APT::Sandbox::User=root \
            "$package${version:+=$version}" >/dev/null 2>&1); then
        break
      fi
    done
    folder=$(find "$sources" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n1)
  fi
  [ -n "$folder" ] || { echo "windows-deps: cannot fetch the source of $package" >&2; exit 1; }
  echo "$folder"
}

# cmake_install NAME SOURCE_DIR [CACHE_ARGS...]: configure, build and install one library.
cmake_install() {
  local name=$1 source=$2
  shift 2
  local start=$SECONDS
  cmake -S "$source" -B "$work/$name" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/$name" --target install >>"$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; exit 1; }
  echo "windows-deps: $name built in $((SECONDS - start)) s" >&2
}

jpeg=$(fetch libjpeg-turbo)
png=$(fetch libpng1.6)
gif=$(fetch giflib)

cmake_install libjpeg "$jpeg" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_JPEG8=OFF \
  -DWITH_JPEG7=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON -DWITH_TURBOJPEG=OFF
cmake_install libpng "$png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF
cmake_install giflib "$here/cmake/deps/giflib" -DGIFLIB_SOURCE_DIR="$gif"
cmake_install googletest /usr/src/googletest -DBUILD_GMOCK=ON -Dgtest_force_shared_crt=ON

rm -rf "$work"
touch "$stamp"
