# Two commands do everything on a fresh Debian 12 machine: `make run` and `make test`.
.PHONY: all deps build run test bench clean

all: build

deps:
	@scripts/install-deps.sh

build/build.ninja: | deps
	@cmake --preset default >/dev/null

build: deps build/build.ninja
	@cmake --build --preset default

run: build
	@scripts/run-game.sh build/src/garbivolta

test: build
	@ctest --preset default

clean:
	rm -rf build build-sanitize
