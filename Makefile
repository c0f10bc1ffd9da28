# Rovanta — top-level entry points.
#   make        build into build/
#   make run    install what is missing, build the viewer alone, start it with the sample track
#   make check  install what is missing, build, run every test (again under ASan/UBSan);
#               its fuzz stage runs each fuzzer over its seeds and regression
#               inputs plus CHECK_FUZZ_SECONDS (default 5) of new inputs
#   make soak   random X input into the demo and the viewer, SOAK_EVENTS
#               (default 1500) each, seed SOAK_SEED, on the sanitizer build and
#               on the optimised build (faults there hide under the sanitizers)
#   make bench  build and run the benchmarks, then the end-to-end gesture harness
#   make fuzz   run every fuzzer for FUZZ_SECONDS (default 20) each, JOBS at a time:
#               the longer search
#   make install    build, then install under PREFIX (default /usr/local),
#                   staged below DESTDIR when given
#   make uninstall  remove what the last install put there

BUILD       ?= build
BUILD_ASAN  ?= build-asan
BUILD_FUZZ  ?= build-fuzz
JOBS        ?= $(shell nproc)
# make check builds with warnings as errors; a plain build only reports them.
WERROR      ?= OFF
FUZZ_SECONDS ?= 20
CHECK_FUZZ_SECONDS ?= 5
SOAK_EVENTS ?= 1500
SOAK_SEED   ?= 20261221
PREFIX      ?= /usr/local
DESTDIR     ?=

.PHONY: all configure build viewer deps run check test asan-build test-asan soak fuzz bench install uninstall clean

all: build
	@echo "Built $(abspath $(BUILD))/rovanta.bin"
	@echo "Built $(abspath $(BUILD))/rovanta-info"

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROVANTA_WERROR=$(WERROR)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# What the window needs and nothing more: no tests, no benchmarks.
viewer: configure
	cmake --build $(BUILD) -j $(JOBS) --target rovanta.bin

deps:
	sh tools/install-deps.sh

run: deps viewer
	$(BUILD)/rovanta.bin

check: WERROR = ON
check: FUZZ_SECONDS = $(CHECK_FUZZ_SECONDS)
check: deps build fuzz test test-asan soak

test: build
	sh tools/with-xvfb.sh ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

asan-build:
	cmake -S . -B $(BUILD_ASAN) -DCMAKE_BUILD_TYPE=Debug -DROVANTA_SANITIZE=ON -DROVANTA_BENCH=OFF -DROVANTA_WERROR=$(WERROR)
	cmake --build $(BUILD_ASAN) -j $(JOBS)

# The unit suites, and at the same time the window suites on a private X
# server: those run one at a time and use about one core, the unit suites
# take the others. Mesa's software driver is preloaded for the window suites
# so it stays mapped until the leak check at exit (see tools/lsan.supp);
# preloaded ahead of the sanitizer runtime, it needs the runtime's check of
# the library order switched off. Each run's report follows when both are done.
# The suites are listed once first (ctest -N): both runs then read the lists
# instead of writing them at the same time.
SANITIZER_ENV = UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp
SWRAST_DRIVER = $(firstword $(wildcard /usr/lib/*/dri/swrast_dri.so))
test-asan: asan-build
	$(SANITIZER_ENV) ctest --test-dir $(BUILD_ASAN) -N >/dev/null
	$(SANITIZER_ENV) ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 LD_PRELOAD=$(SWRAST_DRIVER) \
	  sh tools/with-xvfb.sh ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS) -L window --timeout 300 \
	  >$(BUILD_ASAN)/window-tests.log 2>&1 & window=$$!; \
	$(SANITIZER_ENV) ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS) -L unit \
	  >$(BUILD_ASAN)/unit-tests.log 2>&1; unit=$$?; \
	wait $$window; window=$$?; \
	cat $(BUILD_ASAN)/unit-tests.log $(BUILD_ASAN)/window-tests.log; \
	[ $$unit -eq 0 ] && [ $$window -eq 0 ]

# The input is paced, not the machine: both builds are soaked at once, each on
# an X server of its own, and each build's report follows when both are done.
soak: asan-build build
	pids=""; \
	for b in $(BUILD_ASAN) $(BUILD); do \
	  for p in corvelgui-demo rovanta.bin; do \
	    sh tools/with-xvfb.sh python3 tools/soak/monkey.py --events $(SOAK_EVENTS) --seed $(SOAK_SEED) \
	      $$b/$$p || exit 1; \
	  done >$$b/soak.log 2>&1 & pids="$$pids $$!"; \
	done; \
	status=0; for pid in $$pids; do wait $$pid || status=1; done; \
	cat $(BUILD_ASAN)/soak.log $(BUILD)/soak.log; exit $$status

fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROVANTA_FUZZ=ON
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzzers
	sh tools/run-fuzzers.sh $(BUILD_FUZZ)/fuzz $(FUZZ_SECONDS) $(JOBS)

bench: build
	for b in $(BUILD)/bench/*; do [ -x "$$b" ] && sh tools/with-xvfb.sh "$$b"; done
	sh tools/with-xvfb.sh python3 tools/gestures/gestures.py --peer viking $(BUILD)/rovanta.bin

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" cmake --build $(BUILD) --target uninstall

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ)
