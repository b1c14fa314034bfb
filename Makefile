# Front door: every target wraps CMake.
BUILD    ?= build
PROGRAM  ?= flpsz
ARGS     ?=
PREFIX   ?= /usr/local
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all configure build run test bench sanitize fuzz install uninstall package clean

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

# Builds one program and starts it: make run PROGRAM=nulaz ARGS="2 3". The
# build is quiet unless it fails; its log is $(BUILD)/run.log.
run: $(CONFIGURED)
	@cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAM) >$(BUILD)/run.log 2>&1 || \
	  { cat $(BUILD)/run.log; exit 1; }
	@$(BUILD)/bin/$(PROGRAM) $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/ratmat_bench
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
# that were there before.
install: build
	tools/install-tree.sh install $(BUILD) "$(PREFIX)"

uninstall:
	tools/install-tree.sh uninstall $(BUILD)

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz
