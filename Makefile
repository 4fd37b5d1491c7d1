# Convenience targets over CMake.
#   make            builds the program (no GoogleTest needed), in build/
#   make demo       builds the program alone, in build-demo/, and shows the
#                   table it makes from the bundled season example
#   make check      builds and runs every test; fails when no test ran
#   make install    installs into $(DESTDIR)$(PREFIX) what `make` built,
#                   building it first if need be; make uninstall removes it
#   make dist       the source archive, release/rating-VERSION.tar.gz
#                   (packaging/dist.sh, given the version and date by CMake)
#   make release    every release file, in release/ (packaging/release.sh)
BUILD ?= build
DEMO_BUILD ?= build-demo
DIST_BUILD ?= build-dist
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all demo check check-sanitize install uninstall dist release clean bench

all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRATING_TESTS=AUTO $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target rating

demo:
	cmake -S . -B $(DEMO_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRATING_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(DEMO_BUILD) -j $(JOBS) --target rating
	rm -rf $(DEMO_BUILD)/demo && mkdir -p $(DEMO_BUILD)/demo
	cp examples/season/rating.ini examples/season/turn15.rep examples/season/turn14.rep $(DEMO_BUILD)/demo/
	cd $(DEMO_BUILD)/demo && ../rating turn15.rep turn14.rep
	iconv -f CP866 -t UTF-8 $(DEMO_BUILD)/demo/rating.txt | tr -d '\r'

check:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRATING_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

check-sanitize:
	$(MAKE) check BUILD=build-sanitize CMAKE_FLAGS="-DRATING_SANITIZE=ON $(CMAKE_FLAGS)"

install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

uninstall:
	cmake -DBUILD=$(BUILD) -P cmake/uninstall.cmake

dist:
	cmake -S . -B $(DIST_BUILD) -DRATING_TESTS=OFF >/dev/null
	cmake --build $(DIST_BUILD) --target dist

release:
	packaging/release.sh

clean:
	rm -rf build build-sanitize build-demo build-dist build-release release

bench:
	python3 bench/run_bench.py
