// The current scene's clone slots to and from an open script file, field by field in the file's
// own order and widths (little-endian, no padding). A clone file is outside input: it is read
// whole into staging records and checked before any clone changes, so a damaged file leaves the
// clones as they were and answers -1.

#include "builtins/runtime/files/file_slots.h"
#include "builtins/runtime/runtime_handlers.h"

#include "foundation/maths/mat4.h"
#include "scene/bones/bone_tree.h"
#include "scene/objects/clone_slots.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "script/compile/name_lookups.h"
#include "script/current_function.h"
#include "script/script_limits.h"
#include "script/script_records.h"

#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Args = ScriptVariable*;

// How a field is held in the file: its bytes as they are, a function as its position in the
// program's function index, a float as an int32, an int64 as its low 32 bits.
enum FieldForm : uint8_t { AS_IS, FUNCTION, FLOAT_AS_INT, LOW_32_BITS };

struct CloneField {
    size_t offset;
    int32_t fileBytes;
    FieldForm form;
};

#define FIELD(name, bytes) {offsetof(CloneSlot, name), bytes, AS_IS}
#define FUNCTION_FIELD(name) {offsetof(CloneSlot, name), 4, FUNCTION}

// The fields before the pivot block, in file order.
constexpr CloneField headFields[] = {
    FIELD(position, 12), FIELD(rotation, 12), FIELD(scale, 12), FIELD(offset, 12),
    FIELD(active, 1), FIELD(visible, 1), FIELD(source, 2), FIELD(sourceKind, 1), FIELD(castsShadow, 1),
    FIELD(keyA, 2), FIELD(keyB, 2), FIELD(tPair, 4), FIELD(keyC, 2), FIELD(keyD, 2), FIELD(t2, 4), FIELD(t, 4),
    FIELD(blended, 1), FIELD(pivotFlags, 1), FIELD(onGround, 1), FIELD(shader, 2), FIELD(shadowShader, 2),
    FUNCTION_FIELD(shaderFunction), FUNCTION_FIELD(shadowShaderFunction), FUNCTION_FIELD(preShaderFunction),
    FUNCTION_FIELD(preShaderShadowFunction), FUNCTION_FIELD(generateFunction), FUNCTION_FIELD(registeredMethod),
    FIELD(worldMatrix, 64),
};

// The fields after it; the draw-environment flag is the third of the five bytes, the only-shadow
// flag the fifth.
constexpr CloneField tailFields[] = {
    FIELD(tag, 2), FIELD(firstBoneProp, 2), FIELD(deformableNumber, 2),
    FIELD(deformable, 1), FIELD(visibleFlag, 1), FIELD(inEnviroPass, 1), FIELD(shadowVisible, 1), FIELD(onlyShadow, 1),
    {offsetof(CloneSlot, forceDraw), 4, FLOAT_AS_INT}, FIELD(vsParam, 16), FIELD(psParam, 16), FIELD(values, 16),
    FIELD(floatValues, 16), {offsetof(CloneSlot, param), 4, LOW_32_BITS}, FIELD(occlusion, 4),
    FIELD(occlusionSecond, 4), FIELD(occlusionVector, 12), FIELD(height, 4),
};

#undef FIELD
#undef FUNCTION_FIELD

constexpr int32_t bytesOf(const CloneField* fields, size_t n) {
    int32_t total = 0;
    for (size_t k = 0; k < n; ++k) total += fields[k].fileBytes;
    return total;
}
constexpr int32_t HEAD_BYTES = bytesOf(headFields, std::size(headFields));
constexpr int32_t TAIL_BYTES = bytesOf(tailFields, std::size(tailFields));
static_assert(HEAD_BYTES == 169 && TAIL_BYTES == 107, "the clone record is 280 bytes without pivots");

constexpr int32_t CLONE_FILE_MATRIX_BYTES = 64;

// The bytes a field takes in the slot record.
size_t memberBytes(const CloneField& f) {
    switch (f.form) {
    case FUNCTION: return sizeof(void*);
    case FLOAT_AS_INT: return sizeof(float);
    case LOW_32_BITS: return sizeof(int64_t);
    default: return size_t(f.fileBytes);
    }
}

void putInt32(std::string& out, int32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

void writeFields(std::string& out, const CloneSlot& c, const CloneField* fields, size_t n, CompiledFunction* program) {
    const char* base = reinterpret_cast<const char*>(&c);
    for (size_t k = 0; k < n; ++k) {
        const CloneField& f = fields[k];
        const char* at = base + f.offset;
        if (f.form == FUNCTION) {
            const void* function = nullptr;
            std::memcpy(&function, at, sizeof function);
            putInt32(out, function ? findFunctionPosition(program, static_cast<const CompiledFunction*>(function)) : -1);
        } else if (f.form == FLOAT_AS_INT) {
            float v;
            std::memcpy(&v, at, 4);
            putInt32(out, int32_t(v));
        } else if (f.form == LOW_32_BITS) {
            int64_t v;
            std::memcpy(&v, at, 8);
            putInt32(out, int32_t(uint32_t(uint64_t(v))));
        } else {
            out.append(at, size_t(f.fileBytes));
        }
    }
}

// The function at position k of the program's function index (the order findFunctionPosition
// counts in); null when the position lies outside it.
CompiledFunction* functionAt(CompiledFunction* program, int32_t k) {
    if (!program || k < 0) return nullptr;
    if (program->functionTable) return k < SCRIPT_FUNCTION_LIMIT ? program->functionTable[k] : nullptr;
    CompiledFunction* f = program->chainHead;
    for (int32_t i = 0; f && i < k; ++i) f = f->next;
    return f;
}

// Decodes fields from bytes into the staging record; false for a function position that names no
// function of the program.
bool readFields(const uint8_t* bytes, CloneSlot& c, const CloneField* fields, size_t n, CompiledFunction* program) {
    char* base = reinterpret_cast<char*>(&c);
    for (size_t k = 0; k < n; ++k) {
        const CloneField& f = fields[k];
        char* at = base + f.offset;
        int32_t v = 0;
        if (f.form != AS_IS) std::memcpy(&v, bytes, 4);
        if (f.form == FUNCTION) {
            CompiledFunction* function = v == -1 ? nullptr : functionAt(program, v);
            if (v != -1 && !function) return false;
            std::memcpy(at, &function, sizeof function);
        } else if (f.form == FLOAT_AS_INT) {
            const float value = float(v);
            std::memcpy(at, &value, 4);
        } else if (f.form == LOW_32_BITS) {
            const int64_t value = v;
            std::memcpy(at, &value, 8);
        } else {
            std::memcpy(at, bytes, size_t(f.fileBytes));
        }
        bytes += f.fileBytes;
    }
    return true;
}

void copyFields(CloneSlot& to, const CloneSlot& from, const CloneField* fields, size_t n) {
    for (size_t k = 0; k < n; ++k)
        std::memcpy(reinterpret_cast<char*>(&to) + fields[k].offset,
                    reinterpret_cast<const char*>(&from) + fields[k].offset, memberBytes(fields[k]));
}

// The bone tree of a clone's source world object, null when it has none.
BoneTree* sourceTree(SceneContext* scene, const CloneSlot& c) {
    if (c.sourceKind > 1 || c.source < 0 || c.source >= SCENE_OBJECTS) return nullptr;
    return scene->worldBoneTrees[c.source];
}

int32_t boneCount(BoneTree* tree) {
    int32_t n = 0;
    if (tree && tree->root) boneTreeCountNodes(tree, tree->root, &n);
    return n;
}

std::string cloneFileBytes(SceneContext* scene, CompiledFunction* program) {
    std::string out;
    const int32_t count = std::clamp(scene->cloneCount, 0, SCENE_CLONE_SLOTS);
    putInt32(out, count);
    for (int32_t k = 0; k < count; ++k) {
        const CloneSlot& c = scene->cloneSlots[k];
        writeFields(out, c, headFields, std::size(headFields), program);
        BoneTree* tree = c.pivots ? sourceTree(scene, c) : nullptr;
        if (tree) {
            // As many matrices as the block holds; identity for bones past it.
            const int32_t n = boneCount(tree);
            const int32_t held = int32_t(malloc_usable_size(c.pivots) / sizeof(Mat4));
            putInt32(out, n);
            for (int32_t b = 0; b < n; ++b) {
                Mat4 m;
                if (b < held) m = static_cast<const Mat4*>(c.pivots)[b];
                else mat4InitIdentity(m);
                out.append(reinterpret_cast<const char*>(&m), CLONE_FILE_MATRIX_BYTES);
            }
        } else {
            putInt32(out, -1);
        }
        writeFields(out, c, tailFields, std::size(tailFields), program);
    }
    return out;
}

struct StagedClone {
    CloneSlot fields;
    int32_t pivotCount = -1;
    std::vector<Mat4> pivots;
};

// The whole clone data, checked; false at the first fault.
bool stageCloneFile(ScriptFileSlot* slot, SceneContext* scene, CompiledFunction* program, std::vector<StagedClone>* staged) {
    int32_t count = 0;
    if (!fileSlotTake(slot, &count, 4) || count < 0 || count > SCENE_CLONE_SLOTS) return false;
    staged->resize(size_t(count));
    uint8_t head[HEAD_BYTES], tail[TAIL_BYTES];
    for (StagedClone& s : *staged) {
        std::memset(static_cast<void*>(&s.fields), 0, sizeof s.fields);
        if (!fileSlotTake(slot, head, HEAD_BYTES) || !readFields(head, s.fields, headFields, std::size(headFields), program))
            return false;
        if (!fileSlotTake(slot, &s.pivotCount, 4)) return false;
        if (s.pivotCount >= 0) {
            if (s.pivotCount > boneCount(sourceTree(scene, s.fields))) return false;
            if (int64_t(s.pivotCount) * CLONE_FILE_MATRIX_BYTES > fileSlotRemaining(slot)) return false;
            s.pivots.resize(size_t(s.pivotCount));
            if (!fileSlotTake(slot, s.pivots.data(), int64_t(s.pivotCount) * CLONE_FILE_MATRIX_BYTES)) return false;
        }
        if (!fileSlotTake(slot, tail, TAIL_BYTES) || !readFields(tail, s.fields, tailFields, std::size(tailFields), program))
            return false;
    }
    return true;
}

int32_t YUB_MSABI fileWriteClonesData(Args a, int32_t*, const char*) {
    ScriptFileSlot* slot = fileSlotAt(a[0].intValue);
    if (!slot || !currentScene) return -1;
    const std::string bytes = cloneFileBytes(currentScene, currentFunction());
    fileSlotWrite(slot, bytes.data(), int64_t(bytes.size()));
    return 1;
}

int32_t YUB_MSABI fileReadClonesData(Args a, int32_t*, const char*) {
    ScriptFileSlot* slot = fileSlotAt(a[0].intValue);
    SceneContext* scene = currentScene;
    if (!slot || !scene) return -1;
    std::vector<StagedClone> staged;
    if (!stageCloneFile(slot, scene, currentFunction(), &staged)) return -1;
    clonesResetAll(scene);
    for (size_t k = 0; k < staged.size(); ++k) {
        CloneSlot& c = scene->cloneSlots[k];
        copyFields(c, staged[k].fields, headFields, std::size(headFields));
        copyFields(c, staged[k].fields, tailFields, std::size(tailFields));
        if (staged[k].pivotCount > 0) {
            c.pivots = std::malloc(sizeof(Mat4) * staged[k].pivots.size());
            std::memcpy(c.pivots, staged[k].pivots.data(), sizeof(Mat4) * staged[k].pivots.size());
        }
    }
    clonesSetBoundCount(scene, int32_t(staged.size()));
    return scene->cloneCount;
}

const RuntimeIntRow cloneFileIntRows[] = {
    {"int fileWriteClonesData(int file)", fileWriteClonesData},
    {"int fileReadClonesData(int file)", fileReadClonesData},
};

}  // namespace

RuntimeRowList cloneFileBuiltinRows() { return {cloneFileIntRows, int32_t(std::size(cloneFileIntRows)), nullptr, 0}; }
