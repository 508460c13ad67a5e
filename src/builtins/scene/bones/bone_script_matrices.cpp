// Bone matrices a script function shapes, bone by bone from the root.

#include "builtins/scene/drawing/immediate_draw.h"

#include "builtins/runtime/maths/script_matrix.h"
#include "host/runtime_code.h"
#include "scene/bones/bone_tree.h"
#include "script/script_records.h"

#include <cstring>
#include <unordered_set>
#include <vector>

namespace {

// A parameter matches only when both name and kind agree, so a float called "Iter" is not found.
// The second loop bound keeps the result usable as an index into the caller's args array, which
// has SCRIPT_PARAM_COUNT elements.
int32_t paramNamed(const CompiledFunction* f, const char* name, int32_t kind) {
    for (int32_t i = 0; i < f->paramCount && i < SCRIPT_PARAM_COUNT; ++i)
        if (f->params[i].name != nullptr && std::strcmp(f->params[i].name, name) == 0 && f->params[i].kind == kind) return i;
    return -1;
}

Mat4 translation(const Vec3& v) {
    Mat4 m;
    mat4Identity(m);
    mat4AddTranslationVec(m, v);
    return m;
}

// The parent matrix is held by value, so siblings waiting on the stack each compose with the same
// finished parent.
struct Step {
    BoneNode* bone;
    int32_t depth;
    Mat4 parent;
};

}  // namespace

int32_t boneTreeMatricesFromScript(CompiledFunction* function, BoneTree* tree, const Mat4& parent) {
    if (function == nullptr || tree == nullptr || tree->root == nullptr) return -1;
    const int32_t iter = paramNamed(function, "Iter", VAR_INT);
    const int32_t num = paramNamed(function, "Num", VAR_INT);
    const int32_t mat = paramNamed(function, "Mat", VAR_STRUCT);
    if (iter < 0 || num < 0 || mat < 0) return -1;

    ScriptVariable args[SCRIPT_PARAM_COUNT];
    for (ScriptVariable& a : args) initScriptVariable(&a);
    float script[16];
    args[iter].kind = args[num].kind = VAR_INT;
    args[mat].kind = VAR_STRUCT;
    args[mat].structType = function->params[mat].structType;
    // The argument points straight at the local buffer: what the function writes to Mat is read
    // back from script after the call.
    args[mat].floatData = script;
    args[mat].intData = reinterpret_cast<int32_t*>(script);
    args[mat].count = int32_t(sizeof script);
    args[mat].elements = 16;

    std::vector<Step> work{{tree->root, 0, parent}};
    std::unordered_set<const BoneNode*> seen{tree->root};
    while (!work.empty()) {
        const Step step = work.back();
        work.pop_back();
        BoneNode* b = step.bone;
        // Reset before every call, so a bone whose Mat the function leaves alone gets identity
        // instead of the previous bone's matrix.
        Mat4 identity;
        mat4Identity(identity);
        mat4ToScriptMatrix(identity, script);
        args[iter].intValue = step.depth;
        args[num].intValue = b->index;
        runWithArguments(function, args, function->paramCount);
        Mat4 shaped;
        scriptMatrixToMat4(script, shaped);
        // The shape acts about the pivot: move the pivot to the origin, shape, move back, then add
        // the offset and the parent. With an identity shape and a zero offset the two pivot moves
        // cancel and m equals the parent.
        Mat4 m = translation({-b->pivot.x, -b->pivot.y, -b->pivot.z});
        mat4PostMultiply(m, shaped);
        mat4PostMultiply(m, translation(b->pivot));
        mat4PostMultiply(m, translation(b->offset));
        mat4PostMultiply(m, step.parent);
        if (tree->matrices != nullptr && b->index >= 0 && b->index < tree->matrixCount) tree->matrices[b->index] = m;
        // Pushed in reverse so that child 0 is popped first and its whole branch runs before child
        // 1.
        for (int32_t c = b->childCount - 1; c >= 0; --c) {
            BoneNode* child = c < BONE_MAX_CHILDREN ? b->children[c] : nullptr;
            if (child != nullptr && child != tree->root && seen.insert(child).second) work.push_back({child, step.depth + 1, m});
        }
    }
    return 0;
}
