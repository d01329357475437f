# SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
# SPDX-License-Identifier: GPL-2.0-or-later
# `make run` and `make test` install what is missing, build, and run the game or the tests.
# Where make itself is missing, scripts/play.sh and scripts/test.sh install it first.
.PHONY: all deps deps-test build build-sanitize run test test-windows bench package windows clean

all: build

# What building and running need; the tests' servers only for the tests, the package tools
# only for the package.
deps:
	@scripts/install-deps.sh --play

deps-test:
	@scripts/install-deps.sh

build/build.ninja: | deps
	@cmake --preset default >/dev/null

build-sanitize/build.ninja: | deps
	@cmake --preset sanitize >/dev/null

build: deps build/build.ninja
	@cmake --build --preset default

# The same suite once more with AddressSanitizer and UndefinedBehaviorSanitizer.
build-sanitize: deps build-sanitize/build.ninja
	@cmake --build --preset sanitize

run: build
	@scripts/run-game.sh build/src/garbivolta

# The Windows build is made and tested from Debian 12's packages; under Debian 13's Wine 10
# the whole game by X input does not pass yet (docs/testing.md), so there `make test-windows`
# is asked for by name.
windows_suites := $(shell . /etc/os-release && [ "$$VERSION_CODENAME" = bookworm ] && echo yes)

test: deps-test build build-sanitize
	@ctest --preset default
	@ctest --preset sanitize
	@$(if $(windows_suites),$(MAKE) --no-print-directory test-windows,echo "make test: the Windows suites are Debian 12's (make test-windows; docs/testing.md)")

# The Windows build's suites under Wine; its first build on a machine also builds Qt for Windows.
test-windows: windows
	@ctest --preset windows

bench: build
	@bench/run-bench.sh build/bench/garbivolta_bench

# The Debian package, built as Debian builds (scripts/build-package.sh): build-package/garbivolta_*.deb
package:
	@scripts/install-deps.sh --package
	@scripts/build-package.sh

# The game for 64-bit Windows, cross-built with Qt for Windows from Debian's source
# (scripts/build-windows.sh): build-windows/deploy/garbivolta.exe and what it needs, and
# packed for a school as a zip and an installer in build-windows/.
windows:
	@scripts/build-windows.sh

clean:
	rm -rf build build-sanitize build-package build-windows
