# Set-up, build and test in one place. `make play` and `make test` install what is missing.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Warnings are errors in `make test` (as in CI), not in a plain build: see VELUNOR_WERROR.
WERROR ?= OFF
# Each configuration has a folder of its own, so switching between the commands compiles only
# what changed: the plain build (make, play, check, install, bench) in build/, the one with
# warnings as errors (make test, WERROR=ON) in build-werror/, each with its browser build.
STRICT = $(if $(filter ON,$(WERROR)),-werror)
BUILD ?= build$(STRICT)
WEB_BUILD ?= build-web$(STRICT)
# --help names the manual where this prefix puts it: another prefix recompiles the help text.
PREFIX ?= $(HOME)/.local
DEB ?= build-deb
WEB_PORT ?= 8000
# Emscripten's JavaScript optimiser needs Debian's acorn.
WEB_ENV = NODE_PATH=/usr/share/nodejs
WINDOWS_BUILD ?= build-windows$(STRICT)
WINDOWS_TOOLCHAIN = cmake/mingw-w64-x86_64.cmake

# CMake's own makefiles need not tell every folder they enter and leave.
MAKEFLAGS += --no-print-directory

.PHONY: all build setup setup-test setup-bench setup-web play test check bench clean install uninstall deb \
  web web-play windows setup-windows

all: build

setup:
	@bash tools/setup-debian.sh game

setup-test:
	@bash tools/setup-debian.sh test

setup-bench:
	@bash tools/setup-debian.sh bench

setup-web:
	@bash tools/setup-debian.sh web

setup-windows:
	@bash tools/setup-debian.sh windows

# One configuration for every command on a folder. The tests are part of it when GoogleTest
# is installed (make setup-test); `make play` builds only the game whatever it holds.
CONFIGURE = cmake -S . -B $(BUILD) -DVELUNOR_WERROR=$(WERROR) -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
  -DVELUNOR_WEB_SITE=$(abspath $(WEB_BUILD))/site \
  -DVELUNOR_WINDOWS_BUILD=$(abspath $(WINDOWS_BUILD)) $(CMAKE_FLAGS)

# Everything: the game, the tests and the benchmarks.
build:
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

# The game alone, played as the installed one is: in the player's own game folder,
# $XDG_DATA_HOME/velunor, with links to the game files of the build, so the highscores outlive
# `make clean` and the build folder stays as the build left it.
play: setup
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target velunor_play
	sh $(BUILD)/play/velunor

# The whole suite, the browser and Windows builds against this one included, then again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then every reader of outside input under
# libFuzzer for a bounded time.
test: WERROR = ON
test: setup-test build web windows
	cd $(BUILD) && VELUNOR_REQUIRE_WEB=1 VELUNOR_REQUIRE_WINDOWS=1 ctest --output-on-failure -j $(JOBS)
	CMAKE_FLAGS="-DVELUNOR_WEB_SITE=$(abspath $(WEB_BUILD))/site \
	  -DVELUNOR_WINDOWS_BUILD=$(abspath $(WINDOWS_BUILD))" bash tools/ci/sanitize.sh build-asan
	bash tools/ci/fuzz.sh build-fuzz

# The suite alone, for a quick look while working.
check: setup-test build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: setup-bench build web
	WEB_SITE=$(abspath $(WEB_BUILD))/site bash bench/bench.sh $(BUILD)

# What `make play` built is what is installed: nothing more to compile. Through sudo when the
# prefix is not the player's to write.
install: setup
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target velunor_play
	@bash tools/install.sh $(BUILD) $(PREFIX)

# The browser build: $(WEB_BUILD)/site/ is the whole site. The code generators and the resource
# builder come from the native build.
web: setup-web build
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DVELUNOR_WERROR=$(WERROR) -DVELUNOR_HOST_BUILD=$(abspath $(BUILD))
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

web-play: web
	@echo "VELUNOR in the browser: open http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C ends the server)"
	python3 platform/web/serve.py $(WEB_BUILD)/site $(WEB_PORT)

# The Windows program, cross-built: build-windows/velunor-VERSION-windows-x86_64.zip. SDL2.dll is
# built once from Debian's source and kept in ~/.cache/velunor (VELUNOR_CACHE=folder for another);
# the code generators and the resource builder come from the native build.
windows: setup-windows build
	sdl2=$$(JOBS=$(JOBS) bash tools/windows/build-sdl2.sh $(WINDOWS_TOOLCHAIN)) && \
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) \
	  -DCMAKE_BUILD_TYPE=Release -DVELUNOR_WERROR=$(WERROR) -DVELUNOR_HOST_BUILD=$(abspath $(BUILD)) \
	  -DVELUNOR_SDL2_PREFIX=$$sdl2
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The Debian package, built from a copy of this tree: $(DEB)/velunor_VERSION_amd64.deb.
deb:
	@bash tools/setup-debian.sh deb
	bash tools/build-deb.sh $(DEB)

# Removes what the last install put in place (CMake lists it in install_manifest.txt) and the
# folders installs made, once empty; the players' game folders with their highscores stay.
uninstall:
	@bash tools/uninstall.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(WEB_BUILD) $(WINDOWS_BUILD) build build-werror build-web build-web-werror \
	  build-windows build-windows-werror
