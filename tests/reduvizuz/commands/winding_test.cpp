// One winding through the commands that move faces between objects, tables and kinds: world objects of
// every kind are stored in the builders' winding (a closed solid's signed volume positive, the kind
// saying only from which side the faces are seen), added objects and bank copies the other way round
// (negative). Each result must be solid by its table's winding: its whole volume of one sign.

#include "../rz_fixture.h"

#include "mesh/mesh_bounds.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class RzWinding : public RzTest {
protected:
    MeshObject* world(int32_t i) { return scene->worldObjects[i]; }
    MeshObject* added(int32_t i) { return scene->addedObjects[i]; }
    // A solid added box (the added objects' winding).
    MeshObject* solidAdded(const char* name = "OBJ")
    {
        MeshObject* o = addAdded(name);
        meshInvertOrientation(o);
        return o;
    }
    MeshObject* worldOfKind(int32_t kind, float x)
    {
        MeshObject* o = addWorld();
        o->renderFlags0 = kind;
        o->position = {x, 0, 0};
        return o;
    }
    void focus(int32_t a, int32_t b = -1)
    {
        scene->selectedObject = a;
        scene->selectedObject2 = b < 0 ? a : b;
    }
    void takeBankOf(int32_t kind)
    {
        worldOfKind(kind, 0);
        focus(scene->worldCount - 1);
        ASSERT_TRUE(run("GETBANK 0"));
        // The source leaves the table: the result is made in slot 0.
        meshDelete(scene->worldObjects[--scene->worldCount]);
        scene->worldObjects[scene->worldCount] = nullptr;
    }
};

} // namespace

// Each command's result against the volume of the boxes it holds, with the sign of its table.
TEST_F(RzWinding, EveryTransferLeavesTheResultSolid)
{
    struct Row {
        const char* what;
        bool added;
        double boxes;
        std::function<const MeshObject*()> make;
    };
    const std::vector<Row> rows = {
        {"MERGE kind 0 and kind 2", false, 2,
         [&] {
             worldOfKind(0, -3), worldOfKind(2, 3), focus(0, 1);
             run("MERGE");
             return world(0);
         }},
        {"MERGE two plain", false, 2,
         [&] {
             worldOfKind(1, -3), worldOfKind(1, 3), focus(0, 1);
             run("MERGE");
             return world(0);
         }},
        {"MERGEADDED", true, 2,
         [&] {
             solidAdded()->position = {-3, 0, 0};
             solidAdded()->position = {3, 0, 0};
             focus(0, 1);
             run("MERGEADDED");
             return added(0);
         }},
        {"ADDTOSELECTED kind 0 into an exterior", false, 2,
         [&] {
             worldOfKind(2, 0), worldOfKind(0, 3), focus(0, 1);
             run("ADDTOSELECTED");
             return world(0);
         }},
        {"ADDTOSELECTED exterior into kind 0", false, 2,
         [&] {
             worldOfKind(0, 0), worldOfKind(2, 3), focus(0, 1);
             run("ADDTOSELECTED");
             return world(0);
         }},
        {"REPLACE1 of a kind-0 copy onto an exterior", false, 1,
         [&] {
             takeBankOf(0);
             worldOfKind(2, 0), focus(0);
             run("REPLACE1");
             return world(0);
         }},
        {"REPLACE1 of an exterior copy onto kind 0", false, 1,
         [&] {
             takeBankOf(2);
             worldOfKind(0, 0), focus(0);
             run("REPLACE1");
             return world(0);
         }},
        {"REPLACE1 of an exterior copy onto an added object", true, 1,
         [&] {
             takeBankOf(2);
             solidAdded(), focus(0);
             addedSelectionMode = 1;
             run("REPLACE1");
             return added(0);
         }},
        {"ADD OBJ1 of an added object's copy", false, 1,
         [&] {
             solidAdded(), focus(0);
             addedSelectionMode = 1;
             run("GETBANK 0");
             addedSelectionMode = 0;
             run("ADD OBJ1");
             return world(0);
         }},
        {"CONVERT_TO_ADDED of an exterior", true, 1,
         [&] {
             worldOfKind(2, 0), focus(0);
             run("CONVERT_TO_ADDED");
             return added(0);
         }},
        {"CONVERT_TO_ADDED of kind 0", true, 1,
         [&] {
             worldOfKind(0, 0), focus(0);
             run("CONVERT_TO_ADDED");
             return added(0);
         }},
        {"CONVERT_TO_ADDED_FIRST of an exterior", true, 1,
         [&] {
             solidAdded("before");
             worldOfKind(2, 0), focus(0);
             run("CONVERT_TO_ADDED_FIRST");
             return added(0);
         }},
        {"CONVERT TO ADDED of a selected plain object", true, 1,
         [&] {
             worldOfKind(1, 0);
             selectionMode = 1;
             selectionMarks[0] = 1;
             run("CONVERT TO ADDED");
             return added(0);
         }},
        {"CONVERT_TO_WORLD", false, 1,
         [&] {
             solidAdded(), focus(0);
             run("CONVERT_TO_WORLD");
             return world(0);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        const MeshObject* o = row.make();
        ASSERT_NE(o, nullptr);
        EXPECT_NEAR(meshSignedVolume(o), (row.added ? -1.0 : 1.0) * row.boxes, 1e-4);
    }
    meshDelete(objectBank[0]);
    objectBank[0] = nullptr;
}

// DETACH from an added object: the part that goes to the world table takes the world's winding, the
// part left behind keeps the added one.
TEST_F(RzWinding, DetachedPartsAreSolidInTheirTables)
{
    // Two boxes in one added object; the second box's faces are marked.
    MeshObject* o = solidAdded();
    MeshObject* second = box("second");
    meshInvertOrientation(second);
    for (int32_t i = 0; i < second->vertexCount; ++i)
        second->vertices[i].position.x += 3;
    meshAppend(o, second);
    meshDelete(second);
    for (int32_t f = 0; f < o->faceCount; ++f)
        o->faces[f].mark = f >= 12 ? 1 : 0;
    focus(0);
    addedSelectionMode = 1;
    ASSERT_TRUE(run("DETACH"));
    ASSERT_EQ(scene->worldCount, 1);
    EXPECT_NEAR(meshSignedVolume(world(0)), 1.0, 1e-4);
    EXPECT_NEAR(meshSignedVolume(added(0)), -1.0, 1e-4);
}

// BOOLEAN ADD and SUB of two overlapping boxes give the same solids whatever the kinds: the two
// results of ADD close the union (1 + 1 - 0.125), those of SUB the common part (0.125).
TEST_F(RzWinding, BooleansTakeEveryKindAsTheSameSolid)
{
    for (const auto& [ka, kb] : {std::pair{0, 0}, {2, 2}, {1, 2}, {2, 0}})
        for (const auto& [line, volume] : {std::pair{"BOOLEAN ADD", 1.875}, {"BOOLEAN SUB", 0.125}}) {
            SCOPED_TRACE(std::string(line) + " of kinds " + std::to_string(ka) + ", " + std::to_string(kb));
            TearDown();
            SetUp();
            worldOfKind(ka, 0);
            worldOfKind(kb, 0.5f)->position = {0.5f, 0.5f, 0.5f};
            focus(0, 1);
            ASSERT_TRUE(run(line));
            double sum = 0;
            for (int32_t i = 0; i < scene->worldCount; ++i) {
                MeshObject* o = world(i);
                meshUpdateWorldCoords(o);
                for (int32_t f = 0; f < o->faceCount; ++f) {
                    const Vec3 &a = o->faces[f].p0->worldPosition, &b = o->faces[f].p1->worldPosition,
                               &c = o->faces[f].p2->worldPosition;
                    sum += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) +
                            double(a.y) * (double(b.z) * c.x - double(b.x) * c.z) +
                            double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) / 6.0;
                }
            }
            EXPECT_NEAR(sum, volume, 1e-4);
        }
}
