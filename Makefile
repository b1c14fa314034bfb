# Front door: every target wraps CMake.
BUILD    ?= build
PROGRAM  ?= flpsz
ARGS     ?=
PREFIX   ?= /usr/local
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
WINDOWS_BUILD ?= build-windows

.PHONY: all configure build run test bench sanitize fuzz install uninstall package clean
.PHONY: windows windows-test windows-package web web-serve web-test

all: build

# Configures once; the build re-runs CMake itself when a CMakeLists.txt
# changes. CMAKE_FLAGS, or make configure, configure again.
ifeq ($(strip $(CMAKE_FLAGS)),)
CONFIGURED := $(BUILD)/CMakeCache.txt
else
CONFIGURED := configure
endif

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: $(CONFIGURED)
	cmake --build $(BUILD) -j $(JOBS)

# Builds one program and starts it: make run PROGRAM=nulaz ARGS="2 3".
# Configuring (the first time, or with CMAKE_FLAGS) and building are quiet
# unless they fail; their log is $(BUILD)/run.log. A PROGRAM that is none of
# the build's gets the list of the programs.
run: export RATMAT_RUN_PROGRAM = $(PROGRAM)
run:
	@mkdir -p $(BUILD)
	@{ $(if $(strip $(CMAKE_FLAGS)),,test -f $(BUILD)/CMakeCache.txt ||) \
	   cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS); } >$(BUILD)/run.log 2>&1 || \
	  { cat $(BUILD)/run.log; exit 1; }
	@grep -qxF -- "$$RATMAT_RUN_PROGRAM" $(BUILD)/programs.txt || \
	  { printf "make run: no program '%s'; PROGRAM is one of:\n" "$$RATMAT_RUN_PROGRAM"; \
	    xargs <$(BUILD)/programs.txt | fold -s -w 76 | sed 's/^/  /; s/ *$$//'; exit 2; } >&2
	@cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAM) >>$(BUILD)/run.log 2>&1 || \
	  { cat $(BUILD)/run.log; exit 1; }
	@$(BUILD)/bin/$(PROGRAM) $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The fair benchmark, then every program against cat. Quicker (fewer rounds,
# the same operands): RATMAT_BENCH_QUICK=1 make bench. The summary as Markdown,
# for the README: make bench BENCH_ARGS=--markdown
BENCH_ARGS ?=
# A Google Benchmark filter, for instance BENCH_FILTER=invm/whole/4/
BENCH_FILTER ?=
bench: build
	@if [ -x $(BUILD)/bench/ratmat_bench ]; then \
	  $(BUILD)/bench/ratmat_bench --commit="$$(git describe --always --dirty 2>/dev/null || echo unknown)" \
	    $(if $(BENCH_FILTER),'--benchmark_filter=$(BENCH_FILTER)') $(BENCH_ARGS); \
	else \
	  echo "ratmat_bench not built: it needs Google Benchmark and GMP (Debian packages libbenchmark-dev, libgmp-dev)"; \
	fi
	bench/programs.sh $(BUILD)/bin

sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRATMAT_SANITIZE=ON -DRATMAT_BENCH=OFF
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

fuzz:
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRATMAT_FUZZ=ON -DRATMAT_TESTS=OFF -DRATMAT_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS)
	fuzz/run.sh build-fuzz/fuzz $(FUZZ_SECONDS)

# install notes every file it puts under PREFIX and every folder it creates
# there (in $(BUILD)); uninstall removes exactly those, leaving the folders
# that were there before, and says so when nothing is installed. Both work
# under DESTDIR when it is given: make install DESTDIR=/tmp/stage.
install: build
	DESTDIR="$(DESTDIR)" tools/install-tree.sh install $(BUILD) "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" tools/install-tree.sh uninstall $(BUILD)

package: build
	cd $(BUILD) && cpack -G DEB

# The programs for 64-bit Windows, cross-built with MinGW-w64 into
# $(WINDOWS_BUILD)/bin/NAME.exe.
windows:
	cmake -S . -B $(WINDOWS_BUILD) --toolchain cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DRATMAT_TESTS=OFF -DRATMAT_BENCH=OFF -DRATMAT_LINUX_BIN_DIR=$(abspath $(BUILD))/bin
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The Windows programs under Wine against the Linux ones in $(BUILD); a test
# that fails is run once more, as Wine itself now and then ends a program
# started beside many others with status 1 and no word. Without
# MinGW-w64 it is skipped, and fails when RATMAT_REQUIRE_ALL=1.
windows-test: build
	@if command -v x86_64-w64-mingw32-g++ >/dev/null 2>&1; then \
	  $(MAKE) --no-print-directory windows && \
	  ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(JOBS) --repeat until-pass:2; \
	else \
	  echo "SKIP: needs x86_64-w64-mingw32-g++ (Debian package g++-mingw-w64-x86-64)"; \
	  test "$$RATMAT_REQUIRE_ALL" != 1; \
	fi

# $(WINDOWS_BUILD)/ratmat-VERSION-win64.zip
windows-package: windows
	cd $(WINDOWS_BUILD) && cpack -G ZIP

# The web page, with emscripten: static files in $(WEB), and the same page as
# one file that opens from disk, $(WEB)/ratmat.html. Debian's emscripten
# finds its JavaScript helpers in /usr/share/nodejs.
WEB       ?= build-web
WEB_BUILD ?= build-emscripten
WEB_PORT  ?= 8000
web: export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web:
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=MinSizeRel \
	  -DRATMAT_TESTS=OFF -DRATMAT_BENCH=OFF -DRATMAT_WEB_DIR=$(abspath $(WEB))
	cmake --build $(WEB_BUILD) -j $(JOBS) --target web

web-serve: web
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB) $(WEB_PORT)

# The page in headless Chromium and Firefox against the console programs of
# $(BUILD): the tests labelled web, the page built once and the browsers'
# parts side by side. A browser that is missing is skipped, and fails when
# RATMAT_REQUIRE_ALL=1.
web-test: build
	ctest --test-dir $(BUILD) -L web --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz $(WINDOWS_BUILD) $(WEB) $(WEB_BUILD)
