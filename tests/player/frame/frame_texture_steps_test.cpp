/*
 * Checks where a frame and a script restart run the deferred texture steps. Both frame hooks are
 * replaced by functions that log into the fake host's event list, which the fake script also
 * writes to, so one list shows the order across them all.
 */
#include "../fake_script_host.h"
#include "../player_fixture.h"

#include "player/frame/frame_drive.h"
#include "player/frame/frame_hooks.h"
#include "player/run/main_program.h"
#include "player/run/run_control.h"
#include "player/run/script_restart.h"

#include <gtest/gtest.h>

namespace {

int32_t pendingSteps = 0;

int32_t countingStep()
{
    fakeHost.events.push_back("uploads");
    // Nonzero means a step did work. The decrement also happens on the call that returns 0,
    // leaving -1, so SetUp has to set the count again for each test.
    return pendingSteps-- > 0;
}
void countingApply() { fakeHost.events.push_back("apply"); }

class FrameTextureSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPlayerState();
        scriptHostOps = fakeScriptHostOps();
        restartPauseHook = noPause;
        frameHooks.stepDeferredTextureUploads = countingStep;
        frameHooks.applyPendingTextureSlots = countingApply;
        pendingSteps = 0;
    }
    void TearDown() override
    {
        frameHooks = frameHooksNone();
        scriptHostOps = scriptHostOpsUnavailable();
        resetPlayerState();
    }
};

TEST_F(FrameTextureSteps, UploadsBeforeTheFrameStepAndSlotsAfter)
{
    std::vector<std::string> unused;
    ASSERT_TRUE(fakeCompile("p", &unused));
    mainProgramCompiled = 1;
    runControl.running = 1;
    frameDrive();
    EXPECT_EQ(fakeHost.events, (std::vector<std::string>{"compile p", "uploads", "LOOP", "apply"}));
}

TEST_F(FrameTextureSteps, RestartRunsTheUploadsToTheirEnd)
{
    pendingSteps = 3;
    scriptRestart(0);
    int32_t uploads = 0;
    for (const std::string& e : fakeHost.events)
        uploads += e == "uploads";
    // The restart repeats the step until it returns 0: with 3 pending the calls return 1, 1, 1, 0.
    EXPECT_EQ(uploads, 4);  // three that did work and the one that found none
}

} // namespace
