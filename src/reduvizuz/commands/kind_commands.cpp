// Object kind and attribute commands: the kind of volume an object is (world objects keep it in
// renderFlags0, added objects in the low bits of renderFlags1), metaball sources, skeleton node
// renaming and the batch style of new primitives.

#include "reduvizuz/families.h"
#include "reduvizuz/reduvizuz_state.h"
#include "mesh/mesh_object.h"
#include "scene/bones/bone_tree.h"

#include <cstring>

namespace {

constexpr int32_t KIND_METABALL_POSITIVE = 666;
constexpr int32_t KIND_METABALL_NEGATIVE = 667;
constexpr int32_t ATTRIBUTE_NO_SHADOW = 8;

// The kind alone says which side of the faces is seen: every reader of a world object of non-zero
// kind (light maps, the light split's clip, the sun volumes, the drawn buffers, the culling) takes its
// stored faces as a room's of the same shape and turns them itself, and packs store them so. Turning
// the mesh here as well would leave an exterior drawn and lit inside out.
void setWorldKind(MeshObject* o, int32_t kind)
{
    o->renderFlags0 = kind;
    o->changed = 1;
}

bool setKind(RzLine& line, int32_t kind)
{
    const bool added = addedSelectionMode == 1;
    genForEachAddressed(line.scene, [&](int32_t, MeshObject* o) {
        if (added) {
            o->renderFlags1 = (o->renderFlags1 & ATTRIBUTE_NO_SHADOW) | kind;
            o->changed = 1;
        } else {
            setWorldKind(o, kind);
        }
    });
    return true;
}

void setMetaball(RzLine& line, int32_t kind)
{
    genForEachAddressed(line.scene, [&](int32_t, MeshObject* o) { o->renderFlags0 = kind; });
    metaballObjectsChanged = 1;
}

void upperCase(char* text)
{
    for (; *text != '\0'; ++text)
        if (*text >= 'a' && *text <= 'z')
            *text = char(*text - 'a' + 'A');
}

// Every capital becomes lower case, except a first letter followed by '_', which becomes a capital.
void nodeNameCase(char* text)
{
    for (char* p = text; *p != '\0'; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = char(*p - 'A' + 'a');
    if (text[0] != '\0' && text[1] == '_' && text[0] >= 'a' && text[0] <= 'z')
        text[0] = char(text[0] - 'a' + 'A');
}

int32_t nodeCount(BoneTree* tree)
{
    if (tree == nullptr || tree->root == nullptr)
        return 0;
    int32_t count = 0;
    boneTreeCountNodes(tree, tree->root, &count);
    return count;
}

} // namespace

bool rzSetEmpty(RzLine& line) { return setKind(line, 0); }
bool rzSetPlain(RzLine& line) { return setKind(line, 1); }
bool rzSetExterior(RzLine& line) { return setKind(line, 2); }

bool rzAllExterior(RzLine& line)
{
    SceneContext* s = line.scene;
    for (int32_t i = 0; i < s->worldCount && i < GEN_OBJECT_SLOTS; ++i)
        if (s->worldObjects[i] != nullptr)
            setWorldKind(s->worldObjects[i], 2);
    return true;
}

bool rzMetaballsPositive(RzLine& line)
{
    setMetaball(line, KIND_METABALL_POSITIVE);
    return false;
}

bool rzMetaballsNegative(RzLine& line)
{
    setMetaball(line, KIND_METABALL_NEGATIVE);
    return false;
}

bool rzRename(RzLine& line)
{
    char find[RZ_WORD_SIZE];
    char replacement[RZ_WORD_SIZE];
    std::strcpy(find, line.word(2));
    std::strcpy(replacement, line.word(3));
    upperCase(find);
    nodeNameCase(replacement);

    SceneContext* s = line.scene;
    if (addedSelectionMode != 0 || selectionMode != 0 || !genValidWorld(s, s->selectedObject))
        return true;
    const int32_t count = nodeCount(s->worldBoneTrees[s->selectedObject]);
    if (count <= 0)
        return true;
    for (int32_t i = 0; i < s->worldCount && i < GEN_OBJECT_SLOTS; ++i) {
        BoneTree* tree = s->worldBoneTrees[i];
        if (tree == nullptr || nodeCount(tree) != count)
            continue;
        for (int32_t j = 0; j < count; ++j) {
            BoneNode* node = nullptr;
            boneTreeFindNode(tree, tree->root, &node, j);
            if (node == nullptr)
                continue;
            char name[BONE_NAME_SIZE];
            std::memcpy(name, node->name, BONE_NAME_SIZE);
            name[BONE_NAME_SIZE - 1] = '\0';
            upperCase(name);
            if (std::strcmp(name, find) != 0)
                continue;
            // A node name holds 31 characters: a longer new name is cut.
            const size_t length = strnlen(replacement, BONE_NAME_SIZE - 1);
            std::memcpy(node->name, replacement, length);
            node->name[length] = '\0';
        }
    }
    return true;
}

bool rzStyle1(RzLine&)
{
    genAddStyle = 0;
    return true;
}

bool rzStyle2(RzLine&)
{
    genAddStyle = 1;
    return true;
}

bool rzNoEffect(RzLine&) { return true; }
bool rzGoOn(RzLine&) { return false; }
