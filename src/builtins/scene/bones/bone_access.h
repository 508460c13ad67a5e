#pragma once

// How the bone built-ins find a world object's bone tree and its bones: the tree of a world object
// that exists and has a root (null otherwise), bones by number and by name.

#include "builtins/scene/scene_access.h"
#include "scene/bones/bone_tree.h"
#include "scene/scene_context.h"

#include <cstdio>
#include <cstring>
#include <vector>

inline bool boneKeyValid(int32_t k) { return k >= 0 && k < BONE_KEY_COUNT; }

// The Euler angles (degrees) of a bone or placement matrix.
inline Vec3 eulerDegOf(const Mat4& m) {
    Vec3 r;
    mat4ToEulerDegVec(m, r);
    return r;
}

inline BoneTree* worldTree(SceneContext* s, int32_t n) {
    if (worldAt(s, n) == nullptr) return nullptr;
    BoneTree* tree = s->worldBoneTrees[n];
    return tree != nullptr && tree->root != nullptr ? tree : nullptr;
}

inline BoneNode* findBone(BoneTree* tree, int32_t index) {
    BoneNode* found = nullptr;
    boneTreeFindNode(tree, tree->root, &found, index);
    return found;
}

// The first bone number 0 .. count - 1 whose name is exactly `name` (a bone without a name answers
// to "node<number>"); -1 when none.
inline int32_t boneNumberByName(BoneTree* tree, const char* name) {
    const std::vector<BoneNode*> bones = boneTreeBonesByIndex(tree);
    for (int32_t i = 0; i < int32_t(bones.size()); ++i) {
        if (bones[size_t(i)] == nullptr) continue;
        char fallback[BONE_NAME_SIZE];
        const char* own = bones[size_t(i)]->name;
        if (own[0] == 0) {
            std::snprintf(fallback, sizeof fallback, "node%d", i);
            own = fallback;
        }
        if (std::strcmp(own, name) == 0) return i;
    }
    return -1;
}
