# Set-up, build and test in one place. `make play` and `make test` install what is missing.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= $(HOME)/.local
DEB ?= $(BUILD)-deb

.PHONY: all build setup play test check bench clean install deb

all: build

setup:
	@bash tools/setup-debian.sh

build:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

play: setup build
	cd $(BUILD)/game && ./velunor

# The whole suite, then again under AddressSanitizer and UndefinedBehaviorSanitizer, then
# every reader of outside input under libFuzzer for a bounded time.
test: setup build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	bash tools/ci/sanitize.sh $(BUILD)-asan
	bash tools/ci/fuzz.sh $(BUILD)-fuzz

# The suite alone, for a quick look while working.
check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: setup build
	bash tools/bench.sh $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, built from a copy of this tree: $(DEB)/velunor_VERSION_amd64.deb.
deb:
	@bash tools/setup-debian.sh deb
	bash tools/build-deb.sh $(DEB)

clean:
	rm -rf $(BUILD)
