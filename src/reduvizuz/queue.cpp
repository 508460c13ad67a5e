/*
 * Stores command lines in a fixed global table and runs them in order against the current scene.
 * Appending splits a text into lines, cuts or drops what does not fit and reports that once per
 * call. Running leaves the table as it is, so the same lines can run again until the queue is
 * cleaned.
 */
#include "reduvizuz/queue.h"

#include "device/device_log.h"
#include "player/frame/frame_timer.h"
#include "player/run/run_control.h"
#include "reduvizuz/interpreter.h"
#include "reduvizuz/reduvizuz_state.h"
#include "scene/lighting/light_assignment.h"
#include "scene/scene_context.h"
#include "scene/scene_housekeeping.h"
#include "script/run/run_stop.h"

#include <cstdio>
#include <cstring>

RedUvizuzQueue redUvizuzQueue;
void (*genQueueLog)(const char* text) = devLog;

namespace {

void note(const char* text)
{
    // A null hook silences the notes.
    if (genQueueLog != nullptr)
        genQueueLog(text);
}

// What one append call met, noted once each at its end.
struct AddNotes {
    int32_t cut = 0;
    int32_t dropped = 0;
};

void queueLine(const char* line, size_t length, AddNotes& notes)
{
    RedUvizuzQueue& q = redUvizuzQueue;
    // Fullness is tested first, so an over-long line that finds no room counts as dropped and not
    // also as cut.
    if (q.count >= RZ_QUEUE_LINES) {
        ++notes.dropped;
        return;
    }
    if (length > size_t(RZ_QUEUE_LINE_SIZE - 1)) {
        length = RZ_QUEUE_LINE_SIZE - 1;
        ++notes.cut;
    }
    std::memcpy(q.lines[q.count], line, length);
    q.lines[q.count][length] = '\0';
    ++q.count;
}

} // namespace

int64_t genQueueNextLine(const char* text, size_t& cursor, char* out, size_t capacity)
{
    if (capacity > 0)
        out[0] = '\0';
    if (text[cursor] == '\0')
        return -1;
    size_t at = cursor;
    // Line feeds are skipped as well, so blank lines never come out as lines. For a line feed, two
    // blanks, "ab", a line feed and "cd", the first call returns 2 and leaves the cursor at 6.
    while (text[at] == '\t' || text[at] == '\n' || text[at] == ' ')
        ++at;
    const size_t start = at;
    while (text[at] != '\0' && text[at] != '\n')
        ++at;
    const size_t length = at - start;
    if (capacity > 0) {
        const size_t copied = length < capacity - 1 ? length : capacity - 1;
        std::memcpy(out, text + start, copied);
        out[copied] = '\0';
    }
    // At the text's end the cursor stays on the terminator, which makes the next call return -1.
    cursor = text[at] == '\n' ? at + 1 : at;
    return int64_t(length);
}

void genQueueClean()
{
    redUvizuzQueue.count = 0;
    genAddStyle = 0;
}

void genQueueAdd(const char* text)
{
    if (text == nullptr)
        return;
    AddNotes notes;
    if (std::strchr(text, '\n') == nullptr) {
        // Leading blanks survive on this path, and an empty text queues an empty line.
        queueLine(text, std::strlen(text), notes);
    } else {
        // One byte more than a queue line holds tells a cut line from a full one.
        static char work[RZ_QUEUE_LINE_SIZE + 1];
        size_t cursor = 0;
        while (text[cursor] != '\0') {
            const int64_t length = genQueueNextLine(text, cursor, work, sizeof work);
            // The length is 0 when only blanks were left in the text.
            if (length > 0)
                queueLine(work, size_t(length), notes);
        }
    }
    char line[128];
    if (notes.cut > 0) {
        std::snprintf(line, sizeof line, "RedUvizuz: %d queued line(s) cut to %d characters", notes.cut,
                      RZ_QUEUE_LINE_SIZE - 1);
        note(line);
    }
    if (notes.dropped > 0) {
        std::snprintf(line, sizeof line, "RedUvizuz: the queue holds %d lines; %d line(s) dropped", RZ_QUEUE_LINES,
                      notes.dropped);
        note(line);
    }
}

void genQueueRun()
{
    SceneContext* scene = currentScene;
    // Taken before the first line runs, so the refresh below can start at the objects the lines
    // add.
    const int32_t noted = scene != nullptr ? scene->addedCount : 0;
    RedUvizuzQueue& q = redUvizuzQueue;
    for (int32_t i = 0; i < q.count && i < RZ_QUEUE_LINES; ++i) {
        // A stop skips the remaining lines only; the resets and the refresh below still happen.
        if (scriptStopRequested())
            break;
        genRunLine(q.lines[i], currentScene);
    }
    genAddStyle = 0;
    scene = currentScene;
    if (scene != nullptr) {
        const bool secondary = scene != &mainScene;
        // The scene's lights must be in place before the refresh and are swapped back after it.
        if (secondary)
            sceneLightTableToBackup(scene);
        if (scene->addedCount != noted)
            sceneRefreshAddedFrom(scene, noted);
        if (secondary)
            sceneLightTableFromBackup();
    }
    frameTimerTick();
    // Set after the tick, so that 1 is the value that remains.
    timeDt() = 1.0f;
}
