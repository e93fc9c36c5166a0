# ZQV — `make run` plays, `make test` builds and runs the tests. Both install what the build
# needs from Debian's packages first (apt-get, with sudo when not root), so they work on a fresh
# Debian machine.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES   := cmake make g++ pkg-config libsqlite3-dev rapidjson-dev libgtest-dev libgmock-dev \
              libbenchmark-dev libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libpixman-1-dev python3 \
              xvfb xdotool
ZQV        := $(BUILD)/game/zqv

.PHONY: all deps build test run demo sanitize fuzz content-check bench bench-window format clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo -n"; fi; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# A window when a display exists, else the headless demo.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] && ldd $(ZQV) | grep -q libSDL2; then \
	  $(ZQV); \
	else \
	  echo "no display: running the headless demo"; $(ZQV) --demo; \
	fi

demo: build
	$(ZQV) --demo

# The tests again under AddressSanitizer and UndefinedBehaviorSanitizer (clang).
sanitize: deps
	@command -v clang++ >/dev/null || { if [ "$$(id -u)" = 0 ]; then S=""; else S="sudo -n"; fi; $$S apt-get install -y -qq clang; }
	CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZQV_SANITIZE=ON -DZQV_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/platform_sdl/lsan.supp ZQV_SOFTWARE_RENDER=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

# Every loader under libFuzzer for FUZZ_SECONDS each (clang).
fuzz: deps
	@command -v clang++ >/dev/null || { if [ "$$(id -u)" = 0 ]; then S=""; else S="sudo -n"; fi; $$S apt-get install -y -qq clang; }
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQV_FUZZ=ON -DZQV_BENCH=OFF -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_BUILD) -j$(JOBS)
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The content pack is what its manifest says, and complete.
content-check:
	python3 tools/content/generate.py --check
	python3 tools/content/check.py
	python3 -m unittest discover -s tools/content -p 'test_*.py'

bench: build
	$(BUILD)/bench/zqv_bench --benchmark_counters_tabular=true

# The game in a real window under Xvfb beside a bare-SDL floor: CPU %, RSS, launch time.
BENCH_SECONDS ?= 20
BENCH_RUNS    ?= 3
bench-window: build
	tools/bench_window.sh $(BUILD) $(BENCH_SECONDS) $(BENCH_RUNS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
