// The link-joint merge of the constraint description texts: between the two calls every constraint
// that a link text makes joins one chain.

#include "builtins/simulation/simulation_handlers.h"

#include "physics/physics_deformables.h"
#include "physics/physics_link_text.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <iterator>

namespace {

int32_t YUB_MSABI startLinksJointsMerge(ScriptVariable*, int32_t*, const char*) { return physicsStartLinksMerge(); }

int32_t YUB_MSABI endLinksJointsMerge(ScriptVariable*, int32_t*, const char*)
{
    return physicsEndLinksMerge(currentScene, deformableSettings.relaxLinks);
}

const BuiltinIntRow intRows[] = {
    {"int startLinksJointsMerge()", startLinksJointsMerge},
    {"int endLinksJointsMerge()", endLinksJointsMerge},
};

} // namespace

BuiltinRowList linkBuiltinRows() { return {intRows, int32_t(std::size(intRows)), nullptr, 0}; }
