# The two commands: `make test` and `make run`. Both install what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# Clones in other folders share the compiler cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
# Each test program runs as this many CTest tests (0: a test per test case, for `ctest -R`). A few
# processes a program start far faster than thousands.
TEST_SHARDS ?= 4

.PHONY: test run deps bench-deps configure build x64-test tsan x86-deps x86-configure x86-build x86-test

deps:
	bash tools/setup/install-deps.sh

# What only the benchmarks use (LuaJIT for loop_shape_bench): not a dependency of the build or the tests.
bench-deps:
	bash tools/setup/install-bench-deps.sh

configure: deps
	@if [ ! -f $(BUILD_DIR)/CMakeCache.txt ]; then cmake -S . -B $(BUILD_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DYUB_TEST_SHARDS=$(TEST_SHARDS); fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Each test runs once: a failure fails. The x86 build's share follows the x64 build's tests.
test: build x86-build
	$(MAKE) --no-print-directory x64-test x86-test

x64-test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The 32-bit build (cmake/toolchain-i386.cmake). Only the x86 programs, their tools, scriptrun and
# the script, host and device tests are built and run there: the rest is architecture-neutral code
# the x64 build tests. Its end-to-end checks compare the x86 program's frames with the x64 program's.
# Its benchmark script_tier_bench builds on request (cmake --build build-x86 --target script_tier_bench).
X86_BUILD_DIR ?= build-x86
X86_TEST_SHARDS ?= 4
X86_TARGETS := player-d3d11-x86 player-d3d10-x86 make_pack examples scriptrun script_tests script_bytecode_tests \
  script_jit_tests script_tiers_tests host_tests device_d3d11_tests device_d3d10_tests
X86_TESTS := ^(script_tests|script_bytecode_tests|script_jit_tests|script_tiers_tests|host_tests|device_d3d11_tests|device_d3d10_tests)_shard_|^script_corpus[.]|^player_x86_

x86-deps:
	bash tools/setup/install-x86-deps.sh $(X86_BUILD_DIR)/i386-root

x86-configure: x86-deps
	@if [ ! -f $(X86_BUILD_DIR)/CMakeCache.txt ]; then cmake -S . -B $(X86_BUILD_DIR) $(GENERATOR) \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-i386.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DYUB_BUILD_FUZZ=OFF -DYUB_TEST_SHARDS=$(X86_TEST_SHARDS) \
	  -DYUB_X64_PLAYER=$(abspath $(BUILD_DIR))/src/apps/player-d3d11-x64; fi

x86-build: x86-configure
	cmake --build $(X86_BUILD_DIR) -j $(JOBS) --target $(X86_TARGETS)

x86-test: x86-build
	cd $(X86_BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -R '$(X86_TESTS)'

# The example to play: a folder name under examples/.
EXAMPLE ?= showcase

run: build
	bash tools/play.sh $(BUILD_DIR) $(EXAMPLE)

# The parallel-function tests, corpus programs and shader-translator thread tests under
# ThreadSanitizer (not part of CI). One target or test pattern a line.
space := $(empty) $(empty)
TSAN_TARGETS := script_tests scriptrun shader_tests shader_text_tests scene_tests physics_tests \
  net_tests platform_sockets_tests \
  builtins_simulation_tests \
  gui_tests \
  reduvizuz_tests \
  audio_tests \
  render_tests \
  builtins_scene_tests \
  builtins_runtime_tests
TSAN_TESTS := ParallelFunctions script_corpus ShaderLiterals ThreadsHaveTheirOwn GoldenTexts.TwoThreads \
  SlotTest.DeferredDecode SlotTest.ThreadedDecode DetailTest Lighting.ObjectsLitOnThreads PhysicsThreads \
  ObjectJobs SecondaryScenes SecondaryRows.Threaded PackLoad \
  Net[A-Za-z]*Test\. SocketsTest \
  SimEnvironments.Threaded SimParticleThreads \
  RzBoolean\. \
  RzFracture\. RzFractureServices\. \
  TiledJ2k GuiInstall.LoaderThread FrameWorkers\. \
  MusicMixer\. \
  OfflineRender\. \
  OggStreamTest\. \
  BuiltinCreation\. \
  TexturesImages.BackgroundLoads VideoGifFrames\. \
  ThreadedBuiltins\.

tsan: deps
	cmake -S . -B build-tsan $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYUB_TSAN=ON \
	  -DYUB_BUILD_BENCH=OFF -DYUB_BUILD_APPS=OFF -DYUB_BUILD_FUZZ=OFF
	cmake --build build-tsan -j $(JOBS) --target $(TSAN_TARGETS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) -R '$(subst $(space),|,$(strip $(TSAN_TESTS)))'
