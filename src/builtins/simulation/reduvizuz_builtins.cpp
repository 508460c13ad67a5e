// The modelling command queue and the marching-squares built-ins: thin handlers over the bodies of
// the modelling library, with the script's own variables and the selected added object.

#include "builtins/scene/objects/added_objects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/textures/image_slots.h"
#include "builtins/simulation/simulation_handlers.h"
#include "reduvizuz/queue.h"
#include "reduvizuz/surfaces/marching_builtins.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <iterator>

namespace {

// Adapts script calls to the modelling library: commands are cleared, stored as text and run by
// separate calls, and a marching-squares object is built from a char array the script names. The
// handlers share the current scene and the selected added object; an update works on that
// selection and moves it to the result. Arguments are read by position, so a signature in the row
// table and the handler's indices must agree.
int32_t YUB_MSABI redUvizuzClean(ScriptVariable*, int32_t*, const char*)
{
    genQueueClean();
    return 0;
}

int32_t YUB_MSABI redUvizuzAdd(ScriptVariable* a, int32_t*, const char*)
{
    // Without text nothing is queued, and the script still gets 0.
    if (const char* text = scriptTextOf(a[0]))
        genQueueAdd(text);
    return 0;
}

int32_t YUB_MSABI redUvizuzDo(ScriptVariable*, int32_t*, const char*)
{
    genQueueRun();
    return 0;
}

// The named char array's bytes; absent for no such variable, another kind or no data.
ScriptBytes namedImage(const ScriptVariable& name) { return scriptBytesOfVariable(scriptVariableNamed(name)); }

int32_t YUB_MSABI newMarching(ScriptVariable* a, int32_t*, const char*)
{
    const ScriptBytes image = namedImage(a[0]);
    if (!image.present())
        return -1;
    return marchingNew(currentScene, image.data, image.size, a[1].intValue, a[2].intValue, a[3].intValue,
                       a[4].intValue, a[5].intValue);
}

int32_t YUB_MSABI updateMarching(ScriptVariable* a, int32_t*, const char*)
{
    SceneContext* s = currentScene;
    const int32_t n = selectedAddedIndex;
    // The index and the pointer must name the same object, so a slot that has since received
    // another object is refused; -666 tells this apart from the -1 for an absent image.
    if (selectedObject == nullptr || n < 0 || n >= s->addedCount || n >= SCENE_OBJECTS ||
        s->addedObjects[n] != selectedObject)
        return -666;
    const ScriptBytes image = namedImage(a[0]);
    if (!image.present())
        return -1;
    const int32_t result = marchingUpdate(s, n, image.data, image.size, a[1].intValue, a[2].intValue, a[3].intValue,
                                          a[4].intValue, a[5].intValue, sceneDropAdded);
    // A negative result leaves the selection as it was, and the script receives that number
    // unchanged.
    if (result >= 0) {
        // The selection follows its slot to the new object.
        selectedObject = s->addedObjects[result];
        selectedAddedIndex = result;
    }
    return result;
}

int32_t YUB_MSABI setMarchingFX(ScriptVariable* a, int32_t*, const char*)
{
    marchingFx = a[0].floatValue;
    return 0;
}

int32_t YUB_MSABI setMarchingOption(ScriptVariable* a, int32_t*, const char*)
{
    marchingOption = a[0].intValue;
    return 0;
}

const BuiltinIntRow reduvizuzIntRows[] = {
    {"int RedUvizuzClean()", redUvizuzClean},
    {"int RedUvizuzAdd(char *op)", redUvizuzAdd},
    {"int RedUvizuzDo()", redUvizuzDo},
    {"int newMarching(char *_ptr,int w,int h,int grid,int nt,int xy)", newMarching},
    {"int updateMarching(char *_ptr,int w,int h,int grid,int nt,int xy)", updateMarching},
    {"int setMarchingFX(float value)", setMarchingFX},
    {"int setMarchingOption(int opt)", setMarchingOption},
};

} // namespace

// The second pair is null and 0 because no handler here returns a float.
BuiltinRowList reduvizuzBuiltinRows() { return {reduvizuzIntRows, int32_t(std::size(reduvizuzIntRows)), nullptr, 0}; }
