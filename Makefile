# ZQV — `make run` plays, `make test` builds and runs the tests. Both install what they need
# from Debian's packages first (apt-get, with sudo when not root), so they work on a fresh
# Debian machine: `make run` only what building and running the game needs, `make test` the
# test tools as well. NO_APT=1 installs nothing and names the packages that are missing.

BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# Building and running the game.
RUN_PACKAGES  := cmake make g++ pkg-config libsqlite3-dev rapidjson-dev libsdl2-dev libsdl2-image-dev \
                 libsdl2-mixer-dev libpixman-1-dev
# The tests, benchmarks and CI: GoogleTest, Benchmark, a virtual display and a window driver.
TEST_PACKAGES := $(RUN_PACKAGES) libgtest-dev libgmock-dev libbenchmark-dev python3 xvfb xdotool
# The balance report's plot.
BALANCE_PACKAGES := python3 python3-matplotlib
# The content generator (sox renders the placeholder sounds when their recipes change).
CONTENT_PACKAGES := python3 sox libsox-fmt-base
# The browser build (`make web`): emscripten, and what makes SQLite's amalgamation (tcl) and
# fetches Debian's source packages of its libraries (dpkg-dev); its browser test: Chromium, and
# npm for puppeteer-core (a node of one's own with its npm is used when there is one).
WEB_PACKAGES      := cmake make emscripten tcl dpkg-dev rapidjson-dev
WEB_TEST_PACKAGES := $(WEB_PACKAGES) chromium python3 $(if $(shell command -v npm),,npm)
WEB_BUILD  ?= build-web
# emscripten's optimiser needs Debian's node modules.
WEB_ENV    := NODE_PATH=/usr/share/nodejs
PACKAGES   := $(TEST_PACKAGES)
ZQV        := $(BUILD)/game/zqv
PREFIX     ?= /usr/local

.PHONY: all deps deps-run deps-content deps-web deps-web-test build build-run test run demo install sanitize tsan fuzz \
        content-check web web-test bench bench-window autoplay-matrix balance format format-check clean

all: build

# $(call apt,PACKAGES): installs those of PACKAGES that are missing (with NO_APT=1 only names them).
define apt
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$(NO_APT)" ]; then \
	  echo "NO_APT is set, nothing installed. Debian packages needed: $(strip $(1))"; \
	  [ -z "$$missing" ] || echo "missing:$$missing"; \
	elif [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo -n"; fi; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call apt,$(TEST_PACKAGES))

deps-run:
	$(call apt,$(RUN_PACKAGES))

deps-content:
	$(call apt,$(CONTENT_PACKAGES))

deps-web:
	$(call apt,$(WEB_PACKAGES))
	@[ -n "$(NO_APT)" ] || tools/web/apt-sources.sh

deps-web-test: deps-web
	$(call apt,$(WEB_TEST_PACKAGES))

# Configured anew each time (cheap), so tools installed since are found.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

# Only the game (with the content pack beside it): what `make run` needs.
build-run: deps-run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS) --target zqv

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# A window when a display can be opened (zqv exits with 3 when it cannot), else the headless demo.
run: build-run
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] && ldd $(ZQV) | grep -q libSDL2; then \
	  $(ZQV); code=$$?; \
	  if [ $$code -eq 3 ]; then echo "the display cannot be opened: running the headless demo"; $(ZQV) --demo; \
	  else exit $$code; fi; \
	else \
	  echo "no display: running the headless demo"; $(ZQV) --demo; \
	fi

demo: build-run
	$(ZQV) --demo

# The autoplayer's win matrix: every level with every character at the recommended upgrades, a
# lost cell played again on the next seeds (as .ci/run does).
autoplay-matrix: build-run
	tools/autoplay_matrix.sh $(ZQV) --jobs $(JOBS) --tries 3

# The autoplay win matrix at the none, recommended and max upgrade plans: a table and a plot in
# balance-report/.
balance: build-run
	$(call apt,$(BALANCE_PACKAGES))
	tools/balance_report.py $(ZQV) --out balance-report --jobs $(JOBS)

# PREFIX (default /usr/local) and DESTDIR (staging) as usual.
install: build-run
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The tests again under AddressSanitizer and UndefinedBehaviorSanitizer (clang).
sanitize: deps
	@command -v clang++ >/dev/null || { if [ "$$(id -u)" = 0 ]; then S=""; else S="sudo -n"; fi; $$S apt-get install -y -qq clang; }
	CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZQV_SANITIZE=ON -DZQV_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/platform_sdl/lsan.supp ZQV_SOFTWARE_RENDER=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

# The tests of the engine and the game under ThreadSanitizer (clang), then those that start the
# loader thread (armature loading, the loading scene) TSAN_REPEATS times each: one of its races
# showed only once in thousands of plain runs, and the repeats under the sanitizer find it.
TSAN_LOADER_TESTS ?= ArmatureAsyncTest|ArmatureRegistrationTest|LoadingTest
TSAN_REPEATS      ?= 100
tsan: deps
	@command -v clang++ >/dev/null || { if [ "$$(id -u)" = 0 ]; then S=""; else S="sudo -n"; fi; $$S apt-get install -y -qq clang; }
	CC=clang CXX=clang++ cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQV_TSAN=ON -DZQV_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j$(JOBS) --target engine_tests game_tests
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --test-dir $(TSAN_BUILD) --output-on-failure -j$(JOBS) -L '^(engine|game)$$'
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --test-dir $(TSAN_BUILD) --output-on-failure -j$(JOBS) -L '^(engine|game)$$' -R '$(TSAN_LOADER_TESTS)' --repeat until-fail:$(TSAN_REPEATS)

# Every loader under libFuzzer for FUZZ_SECONDS each (clang).
fuzz: deps
	@command -v clang++ >/dev/null || { if [ "$$(id -u)" = 0 ]; then S=""; else S="sudo -n"; fi; $$S apt-get install -y -qq clang; }
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQV_FUZZ=ON -DZQV_BENCH=OFF -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_BUILD) -j$(JOBS)
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The content pack is what its manifest says, and complete.
content-check: deps-content
	python3 tools/content/generate.py --check
	python3 tools/content/check.py
	python3 -m unittest discover -s tools/content -p 'test_*.py'

# The game as a web page in $(WEB_BUILD)/ (zqv.html, .js, .wasm, .data): SDL2, SDL2_image,
# SDL2_mixer, pixman and SQLite built from Debian's sources once (tools/web/deps.sh caches them).
web: deps-web
	@prefix=$$(JOBS=$(JOBS) $(WEB_ENV) tools/web/deps.sh) && \
	  $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DZQV_WEB_PREFIX="$$prefix" \
	    -DBUILD_TESTING=OFF -DZQV_BENCH=OFF && \
	  $(WEB_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)

# The page in headless Chromium: through the title to a battle by touch, a reload keeping the
# saved progress, the frame rate.
web-test: deps-web-test web
	tools/web/ci.sh $(WEB_BUILD)

bench: build
	$(BUILD)/bench/zqv_bench --benchmark_counters_tabular=true

# The game in a real window under Xvfb beside a bare-SDL floor: CPU %, RSS, launch time.
BENCH_SECONDS ?= 20
BENCH_RUNS    ?= 3
bench-window: build
	tools/bench_window.sh $(BUILD) $(BENCH_SECONDS) $(BENCH_RUNS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails when a file is not formatted (changes nothing).
format-check:
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
