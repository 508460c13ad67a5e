/*
 * Exercises the script queue: how added text is split into lines, what happens at its length and
 * line limits, and how a run passes the queued lines to the interpreter. The queue, its style and
 * its log hook are globals, so the fixture empties the queue before each test and puts the hook
 * and the current scene back afterwards. Notes the queue logs go into one list that the tests read
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/device_log.h"
#include "device/lights/device_lights.h"
#include "player/frame/frame_timer.h"
#include "player/run/run_control.h"
#include "reduvizuz/queue.h"
#include "rz_device_fixture.h"
#include "script/run/run_stop.h"

namespace {

// Kept at namespace scope because the log hook set in SetUp captures nothing and so cannot reach a
// fixture member.
std::vector<std::string> queueNotes;

class RzQueue : public RzDeviceTest {
protected:
    void SetUp() override
    {
        RzDeviceTest::SetUp();
        genQueueClean();
        queueNotes.clear();
        genQueueLog = [](const char* text) { queueNotes.emplace_back(text); };
        currentScene = scene.get();
    }
    void TearDown() override
    {
        // currentScene has to leave the fixture's scene before RzDeviceTest::TearDown runs, or it
        // could be left pointing at a destroyed object.
        currentScene = &mainScene;
        genQueueClean();
        genQueueLog = devLog;
        RzDeviceTest::TearDown();
    }
    static std::vector<std::string> lines()
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < redUvizuzQueue.count; ++i)
            out.emplace_back(redUvizuzQueue.lines[i]);
        return out;
    }
};

using Lines = std::vector<std::string>;

// Text without a newline is stored whole, leading blanks included, and even "" makes one line.
// Text with newlines has leading blanks trimmed and empty lines dropped, but "\r" counts as
// content and stays.
TEST_F(RzQueue, SplitsTextsIntoLines)
{
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"ADD CUBE", {"ADD CUBE"}},
        {"  ADD CUBE", {"  ADD CUBE"}},
        {"", {""}},
        {"ADD CUBE\n\n\t ADD SPHERE\n", {"ADD CUBE", "ADD SPHERE"}},
        {"ADD CUBE\r\nADD SPHERE  ", {"ADD CUBE\r", "ADD SPHERE  "}},
        {"\n", {}},
        {"A\n\r\n", {"A", "\r"}},
    };
    for (const auto& c : cases) {
        genQueueClean();
        genQueueAdd(c.text);
        EXPECT_EQ(lines(), c.lines) << '"' << c.text << '"';
    }
    // Appending adds to what is queued; cleaning empties the queue and the style.
    genQueueClean();
    genQueueAdd("ONE");
    genQueueAdd("TWO\nTHREE");
    EXPECT_EQ(redUvizuzQueue.count, 3);
    genAddStyle = 1;
    genQueueClean();
    EXPECT_EQ(redUvizuzQueue.count, 0);
    EXPECT_EQ(genAddStyle, 0);
    EXPECT_TRUE(queueNotes.empty());
}

TEST_F(RzQueue, NextLineReportsTheLineAndItsEnd)
{
    const char* text = "  AB\r\n\tC";
    char out[4];
    size_t cursor = 0;
    // The result is the length written without the terminator: "AB\r" gives 3 and exactly fills
    // the 4 bytes. The cursor ends at 6, just past the newline at index 5.
    EXPECT_EQ(genQueueNextLine(text, cursor, out, sizeof out), 3);
    EXPECT_STREQ(out, "AB\r");
    EXPECT_EQ(cursor, 6u);
    EXPECT_EQ(genQueueNextLine(text, cursor, out, 2), 1);  // cut to what the buffer holds
    EXPECT_STREQ(out, "C");
    EXPECT_EQ(genQueueNextLine(text, cursor, out, sizeof out), -1);
}

TEST_F(RzQueue, LongLinesAreCutAndAFullQueueDropsLines)
{
    const std::string longLine(200, 'X');
    genQueueAdd(longLine.c_str());
    genQueueAdd((longLine + "\nB\n" + longLine).c_str());
    EXPECT_EQ(lines(), (Lines{std::string(127, 'X'), std::string(127, 'X'), "B", std::string(127, 'X')}));
    // One note for each call that cut, however many lines it cut.
    ASSERT_EQ(queueNotes.size(), 2u);
    EXPECT_NE(queueNotes[1].find("2 queued line(s) cut to 127"), std::string::npos) << queueNotes[1];

    queueNotes.clear();
    std::string many;
    for (int32_t i = 0; i < 600; ++i)
        many += "L" + std::to_string(i) + "\n";
    // Four lines are already queued, so 508 of the 600 fit (L0 to L507) and 92 are dropped, which
    // makes the limit 512.
    genQueueAdd(many.c_str());
    EXPECT_EQ(redUvizuzQueue.count, RZ_QUEUE_LINES);
    EXPECT_EQ(lines().back(), "L507");  // after the four lines above
    genQueueAdd("ONE MORE");
    EXPECT_EQ(redUvizuzQueue.count, RZ_QUEUE_LINES);
    ASSERT_EQ(queueNotes.size(), 2u);
    EXPECT_NE(queueNotes[0].find("92 line(s) dropped"), std::string::npos) << queueNotes[0];
    EXPECT_NE(queueNotes[1].find("1 line(s) dropped"), std::string::npos) << queueNotes[1];
}

TEST_F(RzQueue, AnEmptyRunResetsTheStyleAndTheTimeStep)
{
    frameTimerReset();
    // Zeroed so that a non-zero count afterwards can only come from the run itself.
    frameTimer.nowCount = 0;
    genAddStyle = 1;
    timeDt() = 7.0f;
    genQueueRun();
    EXPECT_EQ(genAddStyle, 0);
    EXPECT_EQ(timeDt(), 1.0f);
    EXPECT_NE(frameTimer.nowCount, 0);  // the timer was ticked
    EXPECT_EQ(frameTimer.lastCount, frameTimer.nowCount);
}

TEST_F(RzQueue, RunsEveryLineAndKeepsThemForTheNextRun)
{
    addWorld();
    // Only leading blanks are trimmed when queueing, so the trailing tab is still there until the
    // interpreter strips it. Each run adds two cubes to the one object: 1, 3, 5.
    genQueueAdd("ADD CUBE 1 1 1\nADD CUBE 1 1 1\t\n");
    genQueueRun();
    EXPECT_EQ(scene->worldCount, 3);
    EXPECT_EQ(redUvizuzQueue.count, 2);
    // The interpreter strips the lines in place; a second run sees the stripped text.
    EXPECT_EQ(std::string(redUvizuzQueue.lines[1]).find('\t'), std::string::npos);
    genQueueRun();
    EXPECT_EQ(scene->worldCount, 5);

    // A stop request ends the run between lines.
    scriptRequestStop(STOP_USER_QUIT);
    genQueueRun();
    scriptClearStop(STOP_USER_QUIT);
    EXPECT_EQ(scene->worldCount, 5);
}

TEST_F(RzQueue, SecondarySceneKeepsTheDeviceLightsAndRefreshesNewAddedObjects)
{
    ASSERT_NE(scene.get(), &mainScene);
    devSetLight(*device, 0, {1, 2, 3}, 0.5f, 0.5f, 0.5f, 0.1f, 10.0f);
    scene->lightCount = 1;
    scene->sceneLights[0] = device->lights[0];
    // The scene's copy of the light now differs from the device's, so a run that loaded scene
    // lights into the device would show up as a changed position.
    scene->sceneLights[0].position = {7, 8, 9};
    const LightSlot before = device->lights[0];

    addAdded();
    genQueueAdd("CREATETAG 1 2 3");
    genQueueRun();
    ASSERT_EQ(scene->addedCount, 2);
    EXPECT_GT(scene->addedObjects[1]->boundingRadius, 0.0f);
    EXPECT_EQ(device->lights[0].position.x, before.position.x);
    EXPECT_EQ(device->lights[0].position.z, before.position.z);
    EXPECT_EQ(device->lights[0].range, before.range);
}

} // namespace
