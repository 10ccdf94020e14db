# Convenience front end over the CMake presets.
JOBS ?= $(shell nproc)

PREFIX ?= /usr/local

.PHONY: all build programs demo test install asan bench fuzz-build fuzz fuzz-smoke clean

all: build

build:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

# Only what the demo runs: the engine program (the test suite and the
# benchmark tools are left for make test and make bench).
programs:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target vorn vornr vorn_shared ZELK

demo: programs
	cd examples && ../build/release/bin/vorn analysis.xml
	@for f in cutsets probability importance; do \
	  echo "--- examples/analysis-$$f.txt"; cat examples/analysis-$$f.txt; done
	cd examples && ../build/release/bin/vorn uncertainty.xml
	@echo "--- examples/uncertainty-results.txt (top event)"
	@sed -n '/^top-event/,$$p' examples/uncertainty-results.txt
	cd examples && ../build/release/bin/vorn sif-analysis.xml
	@echo "--- examples/sif-unavailability.txt (first and last dates, PFDavg, low-demand SIL)"
	@sed -n '1,3p;/^8760\t/p;/^SIL/,$$p' examples/sif-unavailability.txt
	@echo "--- examples/sif-intensity.txt (last date, PFH, high-demand SIL)"
	@sed -n '1p;/^8760\t/p;/^SIL/,$$p' examples/sif-intensity.txt
	python3 tools/plot_curve.py examples/sif-unavailability.txt \
	  --title "SIF 1oo2 with quarterly proof tests: PFD over the first year"
	cd examples && ../build/release/bin/vorn station-analysis.xml
	@for f in cutsets probability; do \
	  echo "--- examples/station-$$f.txt"; cat examples/station-$$f.txt; done
	cd examples && ../build/release/bin/vorn ventilation-analysis.xml
	@echo "--- examples/ventilation-probability.txt (exact, then the clamped sum)"
	@cat examples/ventilation-probability.txt
	cd examples && ../build/release/bin/vorn demo.xml models.xml exports.xml

test: build
	ctest --preset release -j $(JOBS)

install: programs
	cmake --install build/release --prefix $(PREFIX)

asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: build
	bench/run.sh

# Fuzzing (clang, libFuzzer, the sanitizers): see fuzz/README.md. The targets
# run one at a time, each for FUZZ_SECONDS; fuzz-smoke is the short run of
# the continuous integration.
FUZZ_TARGETS = xml_reader model_analysis script quantifier exact
FUZZ_SECONDS ?= 3600
FUZZ_SMOKE_SECONDS ?= 10

fuzz-build:
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

fuzz: fuzz-build
	@for t in $(FUZZ_TARGETS); do fuzz/run.sh $$t $(FUZZ_SECONDS) || exit 1; done

# From the seeds alone, in a working corpus of its own, so that the corpus
# grown by long runs does not eat the few seconds.
fuzz-smoke: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	  rm -rf build/fuzz/smoke/$$t; \
	  fuzz/run.sh $$t $(FUZZ_SMOKE_SECONDS) $(CURDIR)/build/fuzz/smoke/$$t || exit 1; \
	done

clean:
	rm -rf build
