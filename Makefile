# Convenience targets over CMake. `make demo` builds the program alone (in its
# own folder, without the tests, so it needs no GoogleTest) and shows the table
# it makes from the bundled season example; `make check` builds and runs every
# test.
BUILD ?= build
DEMO_BUILD ?= build-demo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all demo check check-sanitize clean

all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

demo:
	cmake -S . -B $(DEMO_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRATING_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(DEMO_BUILD) -j $(JOBS) --target rating
	rm -rf $(DEMO_BUILD)/demo && mkdir -p $(DEMO_BUILD)/demo
	cp examples/season/rating.ini examples/season/turn15.rep examples/season/turn14.rep $(DEMO_BUILD)/demo/
	cd $(DEMO_BUILD)/demo && ../rating turn15.rep turn14.rep
	iconv -f CP866 -t UTF-8 $(DEMO_BUILD)/demo/rating.txt | tr -d '\r'

check: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

check-sanitize:
	$(MAKE) check BUILD=build-sanitize CMAKE_FLAGS="-DRATING_SANITIZE=ON $(CMAKE_FLAGS)"

clean:
	rm -rf build build-sanitize build-demo

.PHONY: bench
bench:
	python3 bench/run_bench.py
