// BROKEN, BROKE, BROKEDOWN and BROKEPATCH: world objects broken by the fracture driver. A command that
// broke something turns the new pieces' mark 2 into 1, turns selection mode on and ends the line; a
// refused one lets the line go on (BROKEN keeps the level count it stored).

#include "reduvizuz/families.h"

#include "mesh/mesh_record.h"
#include "reduvizuz/fracture/driver.h"
#include "reduvizuz/interpreter.h"
#include "reduvizuz/reduvizuz_state.h"
#include "scene/scene_context.h"

#include <algorithm>

namespace {

void setLevels(int32_t n) { fractureLevels = std::clamp(n, -1, FRACTURE_MAX_LEVEL); }

bool breakable(SceneContext* s, int32_t i) { return genValidWorld(s, i) && s->worldObjects[i]->renderFlags0 != 0; }

bool finish(SceneContext* s)
{
    const int32_t count = std::min(s->worldCount, GEN_OBJECT_SLOTS);
    for (int32_t i = 0; i < count; ++i)
        if (selectionMarks[i] == 2)
            selectionMarks[i] = 1;
    selectionMode = 1;
    return true;
}

bool breakOne(RzLine& line, int32_t down)
{
    SceneContext* s = line.scene;
    const int32_t i = rzIntWord(line, 1);
    if (addedSelectionMode == 1 || !breakable(s, i))
        return false;
    setLevels(rzIntWord(line, 2));
    genFractureRun(s, i, down);
    return finish(s);
}

} // namespace

bool rzBroken(RzLine& line)
{
    SceneContext* s = line.scene;
    setLevels(rzIntWord(line, 1));
    if (addedSelectionMode == 1)
        return false;
    if (selectionMode != 1) {
        if (!breakable(s, s->selectedObject))
            return false;
        genFractureObject(s, s->selectedObject);
        return finish(s);
    }
    bool broke = false;
    int32_t i = 0;
    // The run moves the last world object, with its mark, into the broken one's slot: test it again.
    while (i < s->worldCount && i < GEN_OBJECT_SLOTS) {
        if (selectionMarks[i] == 1 && breakable(s, i)) {
            genFractureObject(s, i);
            broke = true;
        } else {
            ++i;
        }
    }
    return broke ? finish(s) : false;
}

bool rzBroke(RzLine& line) { return breakOne(line, 0); }
bool rzBrokeDown(RzLine& line) { return breakOne(line, 1); }

bool rzBrokePatch(RzLine& line)
{
    SceneContext* s = line.scene;
    if (addedSelectionMode == 1)
        return false;
    const int32_t i = rzIntWord(line, 1);
    fracturePatchSource = i;
    fracturePatchTarget = rzIntWord(line, 2);
    if (!breakable(s, i)) {
        fracturePatchSource = fracturePatchTarget = -1;
        return false;
    }
    setLevels(rzIntWord(line, 3));
    genFractureRun(s, i, 0);
    return finish(s);
}
