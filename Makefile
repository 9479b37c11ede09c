# Front door: `make test` installs what is missing, builds and runs every test headless.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
export SDL_VIDEODRIVER ?= dummy
export SDL_AUDIODRIVER ?= dummy

.PHONY: deps build test test-asan test-fuzz fuzz bench run screenshots clean install uninstall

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

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
