/*
 * Builds small bone trees in memory from a list of parent indices, so that a test needs no file,
 * and gives access to their bones and a way to apply their matrices. The returned pointer owns the
 * tree and hands it to boneTreeDelete when it goes out of scope.
 */
#pragma once

// Hand-built bone trees for the bone tests: bone i's parent is parents[i] (-1 the root), children in
// index order, one identity matrix per bone.

#include <cstring>
#include <memory>
#include <vector>

#include "scene/bones/bone_tree.h"

struct TreeDeleter {
    void operator()(BoneTree* tree) const { boneTreeDelete(tree); }
};
using TreePtr = std::unique_ptr<BoneTree, TreeDeleter>;

// Parent indices must be below parents.size(); they are not checked. Pivots may be fewer than
// bones, and the rest keep what boneNodeInit gave them.
inline TreePtr makeTree(const std::vector<int>& parents, const std::vector<Vec3>& pivots = {})
{
    TreePtr tree(new BoneTree);
    boneTreeInit(tree.get());
    const int n = int(parents.size());
    tree->ownedBones = new BoneNode*[size_t(n)];
    tree->ownedBoneCount = n;
    for (int i = 0; i < n; ++i) {
        tree->ownedBones[i] = new BoneNode;
        boneNodeInit(tree->ownedBones[i], nullptr, i);
        if (i < int(pivots.size()))
            tree->ownedBones[i]->pivot = pivots[size_t(i)];
    }
    // Links need a second pass because a parent may have a higher index than its child, as in {1,
    // -1}.
    for (int i = 0; i < n; ++i) {
        BoneNode* b = tree->ownedBones[i];
        if (parents[size_t(i)] < 0) {
            tree->root = b;
        } else {
            BoneNode* p = tree->ownedBones[parents[size_t(i)]];
            b->parent = p;
            p->children[p->childCount++] = b;
        }
    }
    tree->matrixCount = n;
    tree->matrices = new Mat4[size_t(n)];
    tree->savedMatrices = new Mat4[size_t(n)];
    for (int i = 0; i < n; ++i) {
        mat4InitIdentity(tree->matrices[i]);
        mat4InitIdentity(tree->savedMatrices[i]);
    }
    return tree;
}

inline BoneNode* bone(const TreePtr& tree, int i) { return tree->ownedBones[i]; }

// The point is a row vector with w = 1, so the translation sits in m[12..14]: with an identity
// matrix whose m[12] is 3, (1, 0, 0) becomes (4, 0, 0).
inline Vec3 transformPoint(const Vec3& p, const Mat4& m)
{
    return Vec3{p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12],
                p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
                p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]};
}
