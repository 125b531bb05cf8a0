#!/usr/bin/env bash
# Builds and tests the Linux program in a Debian 13 (trixie) system made in a folder: Debian
# 13's compilers and Qt, and its desktops (sway 1.10, GNOME 48, Plasma 6), on any Debian
# machine. Needs root (debootstrap, chroot, mounts).
#
# Another release in the same way: DEBIAN_RELEASE names it (default trixie), DEBIAN_DEPS the
# install-deps.sh mode installed in it (default linux). make test-forky: Debian forky
# (testing) with only the wlroots suites' packages (sway 1.12, which offers
# ext-image-copy-capture), DEBIAN_RELEASE=forky DEBIAN_DEPS=wlroots.
#
#   debian13.sh DIR make         DIR/root: a minimal Debian 13 made with debootstrap (Debian's
#                                package unpacked into DIR when the machine has none), then
#                                `install-deps.sh linux` run inside (no recommends, nothing
#                                for Windows); does only what is missing
#   debian13.sh DIR build [TGT..] copies this checkout to /vantora/src inside (files
#                                changed since the last copy only rebuild) and configures
#                                and builds it in /vantora/build with the tests (or only the
#                                targets named) with no network, as distributions build:
#                                a build that reaches for it fails
#   debian13.sh DIR test [ARG..] runs the suites inside (ctest ARGs), JUnit results in
#                                DIR/results.xml
#   debian13.sh DIR run CMD..    runs CMD inside, as root, in /vantora/build
#   debian13.sh DIR start        `make` in the background (log in DIR/make.log)
#   debian13.sh DIR all          make (after waiting for a `start`), build and test (make
#                                test's Debian 13 stage)
# DIR is a folder of the build tree, e.g. build-debian13. One suite, or one case:
#   bash scripts/debian13.sh build-debian13 test -R 'Gnome'
#   bash scripts/debian13.sh build-debian13 run tests/portal/gnome_window_tests --gtest_filter='Gnome*'
# (after `make` and `build`, or `build portal_window_tests` for that suite alone; `run
# bash` gives a shell inside).
#
# Each command inside runs in a mount and PID namespace of its own: /proc, /sys, /dev (with
# /dev/pts and /dev/shm) and a /run are mounted for it there and vanish with it, whichever
# way it ends, with every process it left behind; nothing is ever mounted under DIR on the
# machine itself, so removing DIR is safe at any time. The build also gets a network
# namespace of its own, with nothing in it but a loopback interface that is down. The
# checkout and the build are readable by all: the suites run their compositors as the
# unprivileged user nobody.
set -euo pipefail
umask 022
[ $# -ge 2 ] || { sed -n '2,/^set -e/p' "$0" | sed '$d' >&2; exit 2; }
release=${DEBIAN_RELEASE:-trixie}
deps=${DEBIAN_DEPS:-linux}
# The messages' prefix: debian13 for Debian 13, the release's name for another.
name=debian13 label="Debian 13"
[ "$release" = trixie ] || name=$release label="Debian $release"
[ "$(id -u)" -eq 0 ] || { echo "$name: needs root (debootstrap, chroot and mounts)" >&2; exit 1; }
dir=$(realpath -m "$1")
command=$2
shift 2
root=$dir/root
checkout=$(cd "$(dirname "$0")/.." && pwd)
ready=$root/.vantora-base

# Debian's mirror, as the machine's own apt sources name it: the first http(s) address
# ending in /debian of a deb line or a URIs field.
mirror() {
  local found
  found=$(sed -nE 's,^(URIs:[[:space:]]*|deb[[:space:]]+(\[[^]]*\][[:space:]]+)?)(https?://[^[:space:]]+/debian)/?([[:space:]].*)?$,\3,p' \
    /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n1)
  [ -n "$found" ] || {
    echo "$name: no Debian mirror in this machine's apt sources: looked for a 'deb' line or a" \
         "'URIs:' field with an http(s) address ending in /debian in /etc/apt/sources.list," \
         "/etc/apt/sources.list.d/*.list and /etc/apt/sources.list.d/*.sources" >&2
    exit 1
  }
  echo "$found"
}

# Runs a command (words) in the root, as root, with a clean environment.
inside() { in_root "" "$@"; }
# The same with no network: a network namespace of its own, with a loopback interface
# that is down.
offline() { in_root --net "$@"; }

in_root() { # $1: unshare's extra option (or ""), then the command
  local net=$1
  shift
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # unshare's child is the namespace's first process: when it ends, the kernel ends every
  # process in the namespace and its mounts go with it. unshare itself ignores INT and
  # TERM, so this script ends that process when it gets them.
  unshare --mount --propagation private --pid ${net:+"$net"} --fork --kill-child -- bash -euc '
    root=$1
    shift
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=755 tmpfs "$root/run"
    mkdir -p "$root/run/lock"
    exec chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" DEBIAN_FRONTEND=noninteractive "$@"
  ' bash "$root" "$@" <&0 &
  local unshare=$!
  # shellcheck disable=SC2064 # this call's unshare
  trap "pkill -KILL -P $unshare; exit 143" INT TERM HUP
  local status=0
  wait "$unshare" || status=$?
  trap - INT TERM HUP
  return $status
}

make_root() {
  if [ ! -f "$ready" ]; then
    local started=$SECONDS
    rm -rf "$root"
    mkdir -p "$dir"
    local debootstrap=(debootstrap) scripts=/usr/share/debootstrap/scripts
    if ! command -v debootstrap >/dev/null; then
      echo "$name: unpacking Debian's debootstrap package"
      rm -rf "$dir/debootstrap"
      mkdir -p "$dir/debootstrap"
      # make test starts this beside install-deps.sh, whose apt-get update may be replacing
      # the package lists at that moment: a failed download is tried again a little later.
      local attempt
      for attempt in 1 2 3 4; do
        (cd "$dir/debootstrap" && apt-get download -q debootstrap >"$dir/debootstrap/download.log" 2>&1) && break
        [ "$attempt" -lt 4 ] || { cat "$dir/debootstrap/download.log" >&2; echo "$name: apt-get download debootstrap failed" >&2; exit 1; }
        sleep 20
      done
      dpkg-deb -x "$dir"/debootstrap/debootstrap_*.deb "$dir/debootstrap/tree"
      export DEBOOTSTRAP_DIR=$dir/debootstrap/tree/usr/share/debootstrap
      debootstrap=(bash "$dir/debootstrap/tree/usr/sbin/debootstrap")
      scripts=$DEBOOTSTRAP_DIR/scripts
    fi
    # A debootstrap older than the release has no script of its name (Debian 12's knows no
    # forky): every release after Debian 12 is made as sid is.
    local script=()
    [ -e "$scripts/$release" ] || script=(sid)
    local mirror_url
    mirror_url=$(mirror)
    echo "$name: making the $label root in $root from $mirror_url"
    if ! "${debootstrap[@]}" --variant=minbase "$release" "$root" "$mirror_url" "${script[@]}" \
        >"$dir/debootstrap.log" 2>&1; then
      tail -n 20 "$dir/debootstrap.log" >&2
      echo "$name: debootstrap failed (the whole log: $dir/debootstrap.log)" >&2
      exit 1
    fi
    touch "$ready"
    echo "$name: root made in $((SECONDS - started)) s"
  fi
  local started=$SECONDS
  # The lists of a release still in the making (forky) are valid for a week from their
  # signing: a mirror that serves older ones is still the mirror the machine trusts (the
  # signatures are checked all the same).
  echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/80vantora-mirror"
  mkdir -p "$root/vantora/scripts"
  cp "$checkout/scripts/install-deps.sh" "$root/vantora/scripts/"
  inside bash /vantora/scripts/install-deps.sh "$deps"
  # The downloaded packages are not needed once installed (a fifth of the root's disk).
  inside apt-get clean
  echo "$name: packages in place in $((SECONDS - started)) s; the root takes $(du -sh "$root" | cut -f1)"
}

build() {
  [ -f "$ready" ] || { echo "$name: no root in $dir: run 'debian13.sh $dir make' first (DEBIAN_RELEASE=$release)" >&2; exit 1; }
  local started=$SECONDS
  # The checkout's files as git knows them (tracked, and new ones not ignored). A file
  # whose content is what the previous copy held keeps that copy's time; a changed or new
  # one takes the time of this copy. So the root's build folder rebuilds exactly what
  # changed, whatever times the checkout's files carry (an older file of other content
  # would otherwise pass for built).
  local src=$root/vantora/src previous=$root/vantora/src.previous
  rm -rf "$previous"
  if [ -d "$src" ]; then mv "$src" "$previous"; fi
  mkdir -p "$src"
  (cd "$checkout" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null -T - -cf -) | tar -C "$src" -m -xf -
  if [ -d "$previous" ]; then
    (cd "$src" && find . -type f -print0) | while IFS= read -r -d '' file; do
      if cmp -s "$src/$file" "$previous/$file"; then touch -r "$previous/$file" "$src/$file"; fi
    done
    rm -rf "$previous"
  fi
  chmod -R a+rX "$root/vantora"
  # Configure and build with no network: a step that needs it fails here, not on a
  # distribution's build machine. The namespace is checked first (/proc/net/dev lists its
  # interfaces), so that a build that ran online cannot pass as offline.
  offline bash -c '
    if tail -n +3 /proc/net/dev | grep -qv "^ *lo:"; then
      echo "the build namespace has a network interface besides loopback:" >&2
      cat /proc/net/dev >&2
      exit 1
    fi
    cmake -S /vantora/src -B /vantora/build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVANTORA_TESTS=ON >/dev/null && cmake --build /vantora/build -j2 ${1:+--target "$@"}' bash "$@" ||
    { echo "$name: the build failed (it runs with no network: configure and build must need none)" >&2; exit 1; }
  echo "$name: built with no network in $((SECONDS - started)) s"
}

test_suites() {
  local started=$SECONDS status=0
  rm -f "$dir/results.xml" "$root/vantora/build/results.xml"
  inside bash -c 'cd /vantora/build && ctest --output-on-failure -j2 --output-junit results.xml "$@"' bash "$@" ||
    status=$?
  [ -f "$root/vantora/build/results.xml" ] && cp "$root/vantora/build/results.xml" "$dir/results.xml"
  echo "$name: tested in $((SECONDS - started)) s"
  return $status
}

# The root made in the background while the machine does other work (make test starts it
# first: it waits mostly on the network and the disk); `all` waits for it.
start_making() {
  mkdir -p "$dir"
  rm -f "$dir/make.status"
  (
    status=0
    make_root || status=$?
    echo $status >"$dir/make.status"
  ) </dev/null >"$dir/make.log" 2>&1 &
  echo $! >"$dir/make.pid"
  echo "$name: making the $label root in the background (log: $dir/make.log)"
}

# Waits for a `start` at most DEBIAN13_MAKE_MINUTES (45) from its beginning: a mirror that
# slow would keep make test from ending inside CI's time, so it is ended as a failure.
wait_for_making() {
  [ -f "$dir/make.pid" ] || return 0
  local pid deadline
  pid=$(cat "$dir/make.pid")
  deadline=$(($(stat -c %Y "$dir/make.pid") + ${DEBIAN13_MAKE_MINUTES:-45} * 60))
  while [ ! -f "$dir/make.status" ] && kill -0 "$pid" 2>/dev/null; do
    if [ "$(date +%s)" -ge "$deadline" ]; then
      pkill -TERM -P "$pid" 2>/dev/null || true
      kill -TERM "$pid" 2>/dev/null || true
      rm -f "$dir/make.pid"
      cat "$dir/make.log"
      echo "debian13: making the root took over ${DEBIAN13_MAKE_MINUTES:-45} minutes; ended" >&2
      exit 1
    fi
    sleep 5
  done
  rm -f "$dir/make.pid"
  cat "$dir/make.log"
  [ "$(cat "$dir/make.status" 2>/dev/null)" = 0 ] || { echo "$name: making the root failed" >&2; exit 1; }
}

case "$command" in
  make) make_root ;;
  start) start_making ;;
  build) build "$@" ;;
  test) test_suites "$@" ;;
  run) inside bash -c 'cd /vantora/build 2>/dev/null || cd /; exec "$@"' bash "$@" ;;
  all)
    # A report left by an earlier run must never stand for this one.
    rm -f "$dir/results.xml"
    wait_for_making
    make_root
    build
    test_suites "$@"
    ;;
  *) echo "$name: unknown command $command (make, start, build, test, run, all)" >&2; exit 2 ;;
esac
