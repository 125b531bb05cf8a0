# The two commands: `make run` starts the program, `make test` runs every test.
# Both install the Debian packages they need first (scripts/install-deps.sh): `make run`
# only what building and running takes, `make test` the test tools as well.
# `make install` (PREFIX, default /usr/local; DESTDIR honoured), `make package` (a .deb) and
# `make windows` (the 64- and 32-bit Windows programs, cross-built).
# Configuring and building the Linux program need no network (the Wayland protocol XML is
# kept in protocols/). Only the targets that install the test tools (`make test`, `windows`,
# `fuzz`, `bench`, `bench-windows`, `test-deps`) add a deb-src entry to the system's apt
# sources: the Windows libraries are built from Debian's source packages.
# `make test` also builds and tests the Linux program in a Debian 13 system made under
# DEBIAN13 (scripts/debian13.sh, which needs root: sudo is used otherwise), the build with
# no network; `make test-debian13` runs that stage alone.
# `make test-forky` runs the wlroots suites on Debian forky's sway 1.12 (ext-image-copy-capture)
# in a forky root made under FORKY; it is not part of `make test`.
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
PREFIX ?= /usr/local
WIN64_BUILD ?= build-win64
WIN32_BUILD ?= build-win32
# Debian source packages of the Windows libraries, unpacked once for both builds.
WIN_SOURCES ?= build-win-sources
# The Debian 13 root (DEBIAN13/root) and its results.
DEBIAN13 ?= build-debian13
# The Debian forky root (FORKY/root), with only what the wlroots suites need.
FORKY ?= build-forky
# The roots are made and entered as root (debootstrap, chroot, mounts).
AS_ROOT = $(if $(filter 0,$(shell id -u)),,sudo)
DEBIAN13_SCRIPT = $(AS_ROOT) bash scripts/debian13.sh $(DEBIAN13)

.PHONY: run test test-debian13 debian13-start test-forky bench fuzz deps test-deps configure build install package windows bench-windows clean

deps:
	@bash scripts/install-deps.sh run

test-deps:
	@bash scripts/install-deps.sh test

# Tests and benchmarks are built when their frameworks are installed (always after `make test`).
configure = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(1) >/dev/null

build: deps
	@$(call configure)
	@cmake --build $(BUILD)

run: build
	@bash scripts/run.sh $(BUILD)

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	@cd $(BUILD) && cpack -G DEB

# Windows: a 64-bit and a 32-bit release cross-built with mingw-w64 (TRIPLET, BUILD folder).
define windows_build
	@cmake -S . -B $(2) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchains/mingw-w64-$(1).cmake \
	  -DVANTORA_DEPS_SOURCES=$(CURDIR)/$(WIN_SOURCES) >/dev/null
	@cmake --build $(2)
endef

windows: export CMAKE_C_COMPILER_LAUNCHER ?= ccache
windows: export CMAKE_CXX_COMPILER_LAUNCHER ?= ccache
windows: test-deps
	$(call windows_build,x86_64,$(WIN64_BUILD))
	$(call windows_build,i686,$(WIN32_BUILD))

# The Windows suites of both builds run under Wine. The Linux build's tests include the
# suites that run each Windows build's programs under Wine. (A machine whose kernel runs no
# 32-bit code reports the 32-bit ones as skipped, with the reason.) The Debian 13 root is
# made in the background from the start (it waits mostly on the network and the disk);
# its build and suites run before the Debian 12 Linux suites, and a failure there does not
# stop them: the closing line counts it and fails make test.
test:
	@$(DEBIAN13_SCRIPT) start
	@$(MAKE) --no-print-directory windows
	@$(call configure,-DVANTORA_TESTS=ON -DVANTORA_BENCH=ON -DVANTORA_WINDOWS_BUILD=$(CURDIR)/$(WIN64_BUILD) \
	  -DVANTORA_WINDOWS_BUILD32=$(CURDIR)/$(WIN32_BUILD))
	@cmake --build $(BUILD)
	@# The Linux suites run last, so the log's last ctest report is the one that holds
	@# nearly every test (the 32-bit Windows run may hold only its skipped marker).
	@cd $(WIN32_BUILD) && ctest --output-on-failure -j2 --output-junit results.xml
	@cd $(WIN64_BUILD) && ctest --output-on-failure -j2 --output-junit results.xml
	@$(MAKE) --no-print-directory fuzz
	-@$(DEBIAN13_SCRIPT) all
	@cd $(BUILD) && ctest --output-on-failure -j2 --output-junit results.xml
	@bash scripts/test-summary.sh $(FUZZ_BUILD)/results \
	  $(BUILD)/results.xml $(WIN64_BUILD)/results.xml $(WIN32_BUILD)/results.xml $(DEBIAN13)/results.xml

# The Linux program built and tested with Debian 13's compilers, Qt and desktops, in a
# Debian 13 root.
test-debian13:
	@$(DEBIAN13_SCRIPT) all

debian13-start:
	@$(DEBIAN13_SCRIPT) start

# The wlroots suites on sway 1.12, the first Debian sway to offer ext-image-copy-capture,
# in a Debian forky root with their packages alone; only their targets are built.
FORKY_SCRIPT = $(AS_ROOT) env DEBIAN_RELEASE=forky DEBIAN_DEPS=wlroots bash scripts/debian13.sh $(FORKY)
test-forky:
	@$(FORKY_SCRIPT) make
	@$(FORKY_SCRIPT) build wayland_tests wayland_window_tests extcopy_tests
	@$(FORKY_SCRIPT) test -L wlroots

fuzz: test-deps
	@bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: test-deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build-bench
	@bash scripts/bench.sh build-bench

# Under Wine, each build: hotkey-to-file of a 1920x1080 PNG against the encoder alone, and
# the desktop copy against a bare BitBlt + GetDIBits.
bench-windows: windows
	@bash scripts/bench-windows.sh $(WIN64_BUILD) /usr/lib/wine/wine64
	@bash scripts/bench-windows.sh $(WIN32_BUILD) /usr/lib/wine/wine

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) build-bench $(WIN64_BUILD) $(WIN32_BUILD) $(WIN_SOURCES) $(DEBIAN13)
