# The commands a newcomer uses. Each installs what is missing first.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# CI builds fail on a warning; set both ways, so a build folder never keeps a stale choice.
WERROR := -DBRENVALE_WERROR=$(if $(CI),ON,OFF)

.PHONY: deps configure build run test test-sanitize bench assets format clean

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

bench: build
	@$(BUILD)/brenvale_bench

# Redraws the sample content (catalog, pictures, documents) into assets/.
assets: configure
	@cmake --build $(BUILD) -j $(JOBS) --target brenvale_assets
	@$(BUILD)/brenvale_assets assets

format:
	@find src tests bench tools -name '*.cpp' -o -name '*.hpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
