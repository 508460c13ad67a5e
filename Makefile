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

.PHONY: test run deps configure build tsan

deps:
	bash tools/setup/install-deps.sh

configure: deps
	@if [ ! -f $(BUILD_DIR)/CMakeCache.txt ]; then cmake -S . -B $(BUILD_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DYUB_TEST_SHARDS=$(TEST_SHARDS); fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Each test runs once: a failure fails.
test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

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
  builtins_scene_tests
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
  TexturesImages.BackgroundLoads VideoGifFrames\.

tsan: deps
	cmake -S . -B build-tsan $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYUB_TSAN=ON \
	  -DYUB_BUILD_BENCH=OFF -DYUB_BUILD_APPS=OFF -DYUB_BUILD_FUZZ=OFF
	cmake --build build-tsan -j $(JOBS) --target $(TSAN_TARGETS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) -R '$(subst $(space),|,$(strip $(TSAN_TESTS)))'
