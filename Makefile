# Front door: `make test` installs what is missing, builds and runs every test headless.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
export SDL_VIDEODRIVER ?= dummy
export SDL_AUDIODRIVER ?= dummy

.PHONY: deps build test test-asan test-fuzz fuzz bench run screenshots clean install uninstall web web-test

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQW_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@scripts/check-layers
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-fuzz
	@$(MAKE) --no-print-directory test-web

# The parsers and decoders again under AddressSanitizer and UBSan.
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQW_SANITIZE=ON -DQW_WERROR=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target qw_sanitized_tests
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# A short smoke run of every libFuzzer target.
test-fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQW_FUZZ=ON -DQW_WERROR=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/fuzz-smoke $(FUZZ_BUILD)/bin

# Every libFuzzer target for FUZZ_SECONDS each (default 300), with the seed corpora.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQW_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/fuzz-long $(FUZZ_BUILD)/bin

bench: build
	@$(BUILD)/bin/quillwort-bench

# The reader on the demo magazine, which the build generates into $(BUILD)/demo/magazine: read there
# unpacked, as an editor's folder is, so an edit of demo/magazine shows after `make run` alone. The
# notes its EXE: links open lie beside the archive, so they are put beside the tree too.
# ARGS go to the reader. It opens a real window and plays sound: the headless drivers chosen above
# for the tests are dropped, while drivers set in the environment are kept.
run: build
	@cd $(BUILD)/demo/magazine && cp -f ../quillwort-notes.txt . && env $(if $(filter file,$(origin SDL_VIDEODRIVER)),-u SDL_VIDEODRIVER) \
	  $(if $(filter file,$(origin SDL_AUDIODRIVER)),-u SDL_AUDIODRIVER) ../../bin/quillwort $(ARGS)

# The README's pictures: demo/screenshots.txt played on the demo magazine by quillwort-tool shot;
# the editors' reference's pictures: its examples drawn by scripts/doc-examples.
screenshots: build
	@mkdir -p docs/screenshots
	@cd $(BUILD)/demo && ../bin/quillwort-tool shot $(CURDIR)/demo/screenshots.txt $(CURDIR)/docs/screenshots
	@scripts/doc-examples docs/editing.md $(BUILD)/bin/quillwort-tool $(BUILD)/demo/data.rs docs/editing

# Both programs, the demo magazine, the desktop entry, metadata, icons and man pages under
# $(DESTDIR)$(PREFIX); uninstall removes exactly the files the last install of $(BUILD) put there.
PREFIX ?= /usr/local
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	@DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(BUILD)/install_manifest.txt -P cmake/uninstall.cmake

# The web edition in $(WEB_OUT): the reader compiled for the browser (quillwort.js, quillwort.wasm),
# the demo magazine's data.rs and the page (web/). The first run installs emscripten and builds the
# C libraries for wasm into $(WEB_DEPS); later runs only rebuild the project.
WEB_DEPS  ?= $(BUILD)/web-deps
WEB_BUILD ?= $(BUILD)/web-build
WEB_OUT   ?= $(BUILD)/web
WEB_JOBS  ?= $(JOBS)
web: deps
	@JOBS=$(WEB_JOBS) scripts/install-web-deps $(WEB_DEPS)
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQW_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target demo
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DQW_WERROR=ON -DQW_WEB_DEPS=$(abspath $(WEB_DEPS))/prefix >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)
	@mkdir -p $(WEB_OUT)
	@cp $(WEB_BUILD)/bin/quillwort.js $(WEB_BUILD)/bin/quillwort.wasm $(BUILD)/demo/data.rs \
	  $(BUILD)/demo/quillwort-notes.txt $(WEB_OUT)/
	@if [ -d web ]; then cp -R web/. $(WEB_OUT)/; fi
	@echo "web: $(WEB_OUT) is ready"

# The unit tests of the floors below the shell, compiled for WebAssembly and run under node (the
# files with death tests and the folders whose tests start programs stay with the desktop).
WEB_TESTS_BUILD ?= $(BUILD)/web-tests
web-test: deps
	@WEB_TESTS=1 JOBS=$(WEB_JOBS) scripts/install-web-deps $(WEB_DEPS)
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_TESTS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DQW_WERROR=ON -DQW_WEB_TESTS=ON -DQW_WEB_DEPS=$(abspath $(WEB_DEPS))/prefix >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_TESTS_BUILD) -j $(JOBS)
	@cd $(WEB_TESTS_BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

# The web edition: `make web` builds $(BUILD)/web; these serve it, test it in a browser and measure it.
PORT ?= 8080
.PHONY: serve test-web web-figures

# Serves $(BUILD)/web on http://127.0.0.1:$(PORT)/ with the page's security policy (make web first).
serve:
	@scripts/web-serve $(BUILD)/web --port $(PORT)

# The web edition in headless chromium: its pictures against quillwort-tool shot's, music, history,
# and the page's messages for magazines that do not load.
test-web: web build
	@scripts/install-web-test
	@BUILD=$(abspath $(BUILD)) node --test --test-reporter=spec tests/web/webTest.mjs

# Start-up time, page size and pictures per second of the web edition in headless chromium.
web-figures: web
	@scripts/install-web-test
	@BUILD=$(abspath $(BUILD)) scripts/web-figures
