/*
 * Eight threads compile a mix of vertex and pixel programs at once, and their GLSL is then
 * compared with that of single compiles made afterwards. One compile out of the 24 is meant to
 * fail.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "hlsl_test_programs.h"

// Effects are compiled on many workers at once, the first ones before anything else in the process
// has compiled; each compile must come out as it does alone.
TEST(HlslThreads, EightThreadsCompilingAtOnceAllSucceed) {
  std::string broken = PIXEL_PROGRAM;
  broken.replace(broken.find("n = 0;"), 6, "n = nowhere;");

  constexpr int THREADS = 8, ROUNDS = 3;
  // Holds each worker until all eight have arrived, so that their first compiles overlap.
  std::latch start(THREADS);
  std::atomic<int> failedAsExpected{0}, wrong{0};
  // Sized up front and never resized: each compile writes a slot of its own, so the strings need
  // no lock.
  std::vector<std::string> glsl(THREADS * ROUNDS);
  std::vector<std::thread> workers;
  for (int t = 0; t < THREADS; ++t) {
    // t is captured by value because the loop goes on changing it; the rest is by reference and
    // outlives the workers, which are joined below.
    workers.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int round = 0; round < ROUNDS; ++round) {
        HlslBlobPtr code, errors;
        HlslReflection r;
        // Slot 7 * 3 + 1 = 22 stays empty, and the comparison below skips it.
        if (t == 7 && round == 1) {
          // A failure on one worker while the others succeed.
          int32_t hr = hlslCompile(broken.data(), broken.size(), nullptr, "RenderPassPS0", "ps_5_0", PS_FLAGS, 0, &code, &errors);
          std::string text = hlslBlobText(errors.get());
          bool ok = hr == HLSL_E_FAIL && text.find("'nowhere'") != std::string::npos;
          ++(ok ? failedAsExpected : wrong);
          continue;
        }
        // Neighbouring threads compile different stages in the same round. The comparison below
        // repeats this formula, so the two must change together.
        const bool vertex = (t + round) % 2 == 0;
        const std::string& text = vertex ? VERTEX_PROGRAM : PIXEL_PROGRAM;
        int32_t hr = hlslCompile(text.data(), text.size(), nullptr, vertex ? "RenderPassVS0" : "RenderPassPS0",
                                 vertex ? "vs_5_0" : "ps_5_0", vertex ? VS_FLAGS : PS_FLAGS, 0, &code, &errors);
        bool ok = hr == HLSL_OK && code != nullptr && hlslReflectionRead(code->bytes.data(), code->bytes.size(), r);
        if (!ok) ++wrong;
        glsl[t * ROUNDS + round] = r.glsl;
      }
    });
  }
  for (std::thread& w : workers) w.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(failedAsExpected.load(), 1);

  // The reference compiles must come after the threads: done earlier, they would take away the
  // workers' chance to be the first in the process.
  const CompileResult vsAlone = compileProgram(VERTEX_PROGRAM, "RenderPassVS0", "vs_5_0", VS_FLAGS);
  const CompileResult psAlone = compileProgram(PIXEL_PROGRAM, "RenderPassPS0", "ps_5_0", PS_FLAGS);
  ASSERT_EQ(vsAlone.hr, HLSL_OK);
  ASSERT_EQ(psAlone.hr, HLSL_OK);
  for (int t = 0; t < THREADS; ++t) {
    for (int round = 0; round < ROUNDS; ++round) {
      if (t == 7 && round == 1) continue;
      const bool vertex = (t + round) % 2 == 0;
      EXPECT_EQ(glsl[t * ROUNDS + round], (vertex ? vsAlone : psAlone).reflection.glsl) << t << " " << round;
    }
  }
}
