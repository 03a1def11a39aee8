# The commands a newcomer uses. Each installs what is missing first.
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
LINT_BUILD ?= build-lint
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# CI builds fail on a warning; set both ways, so a build folder never keeps a stale choice.
WERROR := -DBRENVALE_WERROR=$(if $(CI),ON,OFF)

.PHONY: deps configure build run test test-sanitize test-tsan bench fuzz lint assets format format-check clean

deps:
	@./scripts/install-deps $(if $(CI),--ci,)

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./scripts/run-app $(BUILD)/brenvale

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBRENVALE_SANITIZE=ON -DBRENVALE_BENCH=OFF $(WERROR) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The suite under ThreadSanitizer; the suppressions cover only the uninstrumented cpp-httplib.
test-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRENVALE_TSAN=ON -DBRENVALE_BENCH=OFF $(WERROR) >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS)
	@cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan.supp" ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/brenvale_bench

# The libFuzzer targets of fuzz/, built by clang in a folder of their own, each run for
# FUZZ_SECONDS (default 20); fails when one finds a fault.
fuzz:
	@./scripts/install-deps --fuzz
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DBRENVALE_FUZZ=ON -DBRENVALE_TESTS=OFF -DBRENVALE_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@./fuzz/run $(FUZZ_BUILD)

# clang-tidy over src/ and tests/ with the checks of .clang-tidy; fails on any warning. It needs
# only the compile commands of a configured folder (Debug: the analyzer sees the asserts), not
# a build. The g++-only warning flags there are unknown to clang and left aside.
lint: SHELL := /bin/bash
lint: .SHELLFLAGS := -o pipefail -c
lint:
	@./scripts/install-deps --lint
	@cmake -S . -B $(LINT_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBRENVALE_BENCH=OFF \
	  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	@run-clang-tidy -p $(LINT_BUILD) -j $(JOBS) -quiet -extra-arg=-Wno-unknown-warning-option \
	  -header-filter='^$(CURDIR)/(src|tests)/' '^$(CURDIR)/(src|tests)/' 2>&1 \
	  | sed -u -e '/^clang-tidy.* -quiet /d' -e '/warnings\? generated\.$$/d'
	@echo "lint: no warnings"

# Redraws the sample content (catalog, pictures, documents) into assets/; the mascots come
# from the game-icons.net set, fetched once through npm into tools/packages/ (git ignores it).
assets: configure
	@./tools/fetch-game-icons
	@cmake --build $(BUILD) -j $(JOBS) --target brenvale_assets
	@$(BUILD)/brenvale_assets assets

SOURCES = find src tests bench tools fuzz -name '*.cpp' -o -name '*.hpp'

format:
	@$(SOURCES) | xargs clang-format -i

# Fails, naming the lines, when a file is not as clang-format would write it.
format-check: deps
	@$(SOURCES) | xargs clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(LINT_BUILD)
