// Arbitrary bytes as a constraint description text read for one of three cube props of one
// environment: the first byte picks the own object, the mode and whether a merge is open, the rest is
// the text. Every record made must join bodies of the fixture and carry finite values.
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "physics/bodies/physics_props.h"
#include "physics/collision/obb_tree.h"
#include "physics/constraints/physics_constraints.h"
#include "physics/constraints/physics_link_text.h"
#include "physics/physics_world.h"
#include "player/frame/keyframe_store.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Numbers of the three props, used as indices into the scene's object and body tables and the
// keyframe store's base arrays. The fixture places nothing at 0, 3 or 4, so a text may also name a
// number below the count that has no prop. They must ascend, because the fixture derives the count
// from the last one it handles.
constexpr int32_t OBJECTS[3] = {1, 2, 5};

// Built once and shared by all inputs, so each run has to undo what its text added.
struct Fixture {
    SceneContext* scene;
    PhysicsWorld* world;
    KeyframeStore* store;
    Fixture()
    {
        physicsRegisterMeshHooks();
        physicsRegisterSceneHooks();
        scene = sceneConstruct(sceneAllocate());
        store = new KeyframeStore();
        scene->keyframes = store;
        world = physicsCreateWorld();
        scene->physicsWorlds[0] = world;
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t n = OBJECTS[i];
            MeshObject* m = new MeshObject;
            meshBuildCube(m, 2, 2, 2);
            m->position = Vec3{float(3 * i), 1, 0};
            meshUpdateWorldCoords(m);
            scene->addedObjects[n] = m;
            // One past the highest number so far: 2, then 3, then 6.
            scene->addedCount = n + 1;
            store->addedBasePosition[n] = m->position;
            store->addedBaseRotation[n] = Vec3{0, 30.0f * float(i), 0};
            if (!physicsCreatePropBody(scene, 0, n))
                std::abort();
        }
    }
};

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Compares by identity. The world anchor counts too, as a constraint may tie a prop to the world
// instead of to another prop.
bool fixtureBody(const Fixture& f, const PhysicsBody* b)
{
    if (b == &physicsWorldAnchorBody)
        return true;
    for (int32_t n : OBJECTS)
        if (f.scene->propBodies[n] == b)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture f;
    if (size < 1)
        return 0;
    // The choices share bits of one byte: 0x46 is 70, giving index 1 (object 2), mode 17 % 3 = 2
    // and an open merge.
    const int32_t own = OBJECTS[data[0] % 3];
    const int32_t mode = (data[0] >> 2) % 3;
    const bool merge = (data[0] & 0x40) != 0;
    std::vector<char> text(data + 1, data + size);
    // The parser gets no length, so the text needs its own end; a one-byte input gives an empty
    // text.
    text.push_back('\0');

    if (merge)
        physicsStartLinksMerge();
    const int32_t result = physicsParseLinkDescription(f.scene, 0, own, text.data(), 0.1f, mode, 1.5f);
    if (merge)
        physicsEndLinksMerge(f.scene, data[0] & 0x80);
    // Malformed text must also return 0.
    if (result != 0)
        std::abort();

    for (int32_t c = 0; c < f.world->constraintChainCount; ++c)
        for (const PhysicsConstraint* r = f.world->constraintChains[c]; r != nullptr; r = r->next)
            if (!fixtureBody(f, r->bodyA) || !fixtureBody(f, r->bodyB) || !finite(r->anchorA) ||
                !finite(r->anchorB) || !finite(r->worldPoint) || !finite(r->axisA) || !finite(r->axisB) ||
                !std::isfinite(r->strength))
                std::abort();

    // The fixture outlives this input: without this reset, its constraints, link chains and anchor
    // counts would carry over into the next one, and a failure would depend on earlier inputs.
    physicsReleaseConstraintChains(f.world);
    for (int32_t n : OBJECTS) {
        f.scene->addedObjects[n]->linkChain = nullptr;
        f.scene->propBodies[n]->anchorCount = 0;
    }
    return 0;
}
