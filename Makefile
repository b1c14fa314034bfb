# Front door: every target wraps CMake.
BUILD    ?= build
PROGRAM  ?= flpsz
ARGS     ?=
PREFIX   ?= /usr/local
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all configure build run test bench sanitize fuzz install uninstall package clean

all: build

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Builds one program and starts it: make run PROGRAM=nulaz ARGS="2 3"
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAM)
	$(BUILD)/bin/$(PROGRAM) $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The fair benchmark, then every program against cat. Quicker (fewer rounds,
# the same operands): RATMAT_BENCH_QUICK=1 make bench. The summary as Markdown,
# for the README: make bench BENCH_ARGS=--markdown
BENCH_ARGS ?=
bench: build
	@if [ -x $(BUILD)/bench/ratmat_bench ]; then \
	  $(BUILD)/bench/ratmat_bench --commit="$$(git describe --always --dirty 2>/dev/null || echo unknown)" $(BENCH_ARGS); \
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

# install keeps its own list of what it put where (cpack and the install tests
# rewrite install_manifest.txt); uninstall removes exactly those files, then
# the folders they leave empty.
install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)"
	cp $(BUILD)/install_manifest.txt $(BUILD)/installed_files.txt

uninstall:
	@test -f $(BUILD)/installed_files.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	xargs -r -d '\n' rm -f -- < $(BUILD)/installed_files.txt
	xargs -r -d '\n' -n 1 dirname < $(BUILD)/installed_files.txt | sort -ru | \
	  xargs -r -d '\n' rmdir --ignore-fail-on-non-empty -- 2>/dev/null || true
	rm -f $(BUILD)/installed_files.txt

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz
