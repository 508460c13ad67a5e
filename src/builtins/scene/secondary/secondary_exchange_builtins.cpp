// What programs of different scenes share: four tables of registers every program reads and writes
// by number, and calls of a secondary scene's functions by name or by index, run inside that scene
// (its stores, placement, mode word and program) and left again the same way on every path.

#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/secondary/secondary_rows.h"
#include "builtins/scene/textures/texture_scene.h"

#include "foundation/maths/mat4.h"
#include "host/runtime_code.h"
#include "host/running_program.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_program.h"
#include "scene/secondary/secondary_scene.h"
#include "script/current_function.h"
#include "script/run/executor.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <cstring>
#include <iterator>
#include <type_traits>

namespace {

using Args = ScriptVariable*;

constexpr int32_t REGISTERS = 1024;

// Zero at start; loads and runs leave them alone.
int32_t exchangeInts[REGISTERS];
float exchangeFloats[REGISTERS];
Vec3 exchangeVectors[REGISTERS];
float exchangeMatrices[REGISTERS][16];  // the engine's matrix: the script's transposed

bool registerNumber(int32_t n) { return n >= 0 && n < REGISTERS; }

int32_t YUB_MSABI secondarySceneSetInt(Args a, int32_t*, const char*) {
    if (!registerNumber(a[0].intValue)) return -1;
    exchangeInts[a[0].intValue] = a[1].intValue;
    return 0;
}

int32_t YUB_MSABI secondarySceneGetInt(Args a, int32_t*, const char*) {
    return registerNumber(a[0].intValue) ? exchangeInts[a[0].intValue] : 0;
}

int32_t YUB_MSABI secondarySceneSetFloat(Args a, int32_t*, const char*) {
    if (!registerNumber(a[0].intValue)) return -1;
    exchangeFloats[a[0].intValue] = a[1].floatValue;
    return 0;
}

float YUB_MSABI secondarySceneGetFloat(Args a, int32_t*, const char*) {
    return registerNumber(a[0].intValue) ? exchangeFloats[a[0].intValue] : 0.0f;
}

int32_t YUB_MSABI secondarySceneSetVector(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!registerNumber(a[0].intValue) || !argVec3(a[1], v)) return -1;
    exchangeVectors[a[0].intValue] = v;
    return 0;
}

int32_t YUB_MSABI secondarySceneGetVector(Args a, int32_t*, const char*) {
    if (registerNumber(a[0].intValue)) setArgVec3(a[1], exchangeVectors[a[0].intValue]);
    return 0;
}

int32_t YUB_MSABI secondarySceneSetMatrixRegister(Args a, int32_t*, const char*) {
    Mat4 m;
    if (!registerNumber(a[0].intValue) || !argScriptMatrix(a[1], m)) return -1;
    std::memcpy(exchangeMatrices[a[0].intValue], m.m, sizeof m.m);
    return 0;
}

int32_t YUB_MSABI secondarySceneGetMatrix(Args a, int32_t*, const char*) {
    if (!registerNumber(a[0].intValue)) return 0;
    Mat4 m;
    std::memcpy(m.m, exchangeMatrices[a[0].intValue], sizeof m.m);
    setArgScriptMatrix(a[1], m);
    return 0;
}

// --- calls

// One call inside the record's scene: entered by the constructor, left by the destructor (the number
// is already pushed). The mirrored object counts stay the caller's.
class SceneCall {
public:
    explicit SceneCall(SecondaryScene* r)
        : record_(r), program_(runningProgram), scene_(currentScene), textures_(textureScene),
          texturesSlot_(textureSceneSlot), function_(currentFunction()) {
        secondarySceneSelectStores(r);
        secondarySceneApplyView(r);
        currentScene->modeWord = sceneModeWord;
        currentScene = r->scene;
        sceneModeWord = r->scene->modeWord;
        runningProgram = r->program;
    }
    ~SceneCall() {
        record_->scene->modeWord = sceneModeWord;
        secondarySceneStackPop();
        currentScene = scene_;
        textureScene = textures_;
        textureSceneSlot = texturesSlot_;
        sceneModeWord = scene_->modeWord;
        secondarySceneSaveView(record_);
        mainSceneStoresSelect();
        runningProgram = program_;
        setCurrentFunction(function_);
    }
    SceneCall(const SceneCall&) = delete;
    SceneCall& operator=(const SceneCall&) = delete;

private:
    SecondaryScene* record_;
    ScriptProgram* program_;
    SceneContext* scene_;
    SceneContext* textures_;
    int32_t texturesSlot_;
    CompiledFunction* function_;
};

enum class Call { Execute, Method, MethodFloat, Pointer, PointerFloat };

constexpr bool byName(Call c) { return c == Call::Execute || c == Call::Method || c == Call::MethodFloat; }

// The program of slot scn, once no compile thread works on it; null for an empty slot or none.
ScriptProgram* programOf(SecondaryScene* r) {
    if (r == nullptr || r->program == nullptr || !secondarySceneWaitProgram(r)) return nullptr;
    return r->program;
}

int32_t functionIndex(ScriptProgram* p, const ScriptVariable& name) {
    if (name.kind != VAR_TEXT || name.text == nullptr) return -1;
    return programFunctionIndex(p, name.text);
}

// The arguments after scn and the function are the callee's, bound by the host's rules.
constexpr int32_t CALL_ARGUMENTS = SCRIPT_PARAM_COUNT - 2;

// R is the result slot's type: the int forms keep the whole int result.
template <class R, Call C>
R callInScene(Args a) {
    const int32_t scn = a[0].intValue;
    SecondaryScene* r = secondarySceneRecordAt(scn);
    ScriptProgram* p = programOf(r);
    if (p == nullptr) return R{};
    const int32_t index = byName(C) ? functionIndex(p, a[1]) : a[1].intValue;
    if (index < 0) return R{};
    CompiledFunction* f = programFunctionAt(p, index);
    if (!secondarySceneStackPush(scn)) return R{};
    const SceneCall call(r);
    if (f == nullptr) return R{};
    if constexpr (C == Call::Execute) {
        runScriptFunction(f, p->hostValues, nullptr);
        return R{};
    } else if constexpr (std::is_same_v<R, float>) {
        return runWithArgumentsFloat(f, a + 2, CALL_ARGUMENTS);
    } else {
        return runWithArguments(f, a + 2, CALL_ARGUMENTS);
    }
}

template <Call C>
int32_t YUB_MSABI intCall(Args a, int32_t*, const char*) {
    return callInScene<int32_t, C>(a);
}

template <Call C>
float YUB_MSABI floatCall(Args a, int32_t*, const char*) {
    return callInScene<float, C>(a);
}

int32_t YUB_MSABI secondarySceneGetMethod(Args a, int32_t*, const char*) {
    ScriptProgram* p = programOf(secondarySceneRecordAt(a[0].intValue));
    return p != nullptr ? functionIndex(p, a[1]) : -1;
}

const BuiltinIntRow secondaryExchangeIntRows[] = {
    {"int secondarySceneSetInt(int n,int value)", secondarySceneSetInt},
    {"int secondarySceneGetInt(int n)", secondarySceneGetInt},
    {"int secondarySceneSetFloat(int n,float value)", secondarySceneSetFloat},
    {"int secondarySceneSetVector(int n,vector value)", secondarySceneSetVector},
    {"int secondarySceneGetVector(int n,vector value)", secondarySceneGetVector},
    {"int secondarySceneSetMatrix(int n,matrix value)", secondarySceneSetMatrixRegister},
    {"int secondarySceneGetMatrix(int n,matrix value)", secondarySceneGetMatrix},
    {"int secondarySceneGetMethod(int scn,char *sfn)", secondarySceneGetMethod},
    {"int secondarySceneExecute(int scn,char *sfn)", intCall<Call::Execute>},
    {"int secondarySceneExecuteMethod(...)", intCall<Call::Method>},
    {"int secondarySceneExecuteMethodPtr(...)", intCall<Call::Pointer>},
};

const BuiltinFloatRow secondaryExchangeFloatRows[] = {
    {"float secondarySceneGetFloat(int n)", secondarySceneGetFloat},
    {"float secondarySceneExecuteMethodFloat(...)", floatCall<Call::MethodFloat>},
    {"float secondarySceneExecuteMethodFloatPtr(...)", floatCall<Call::PointerFloat>},
};

}  // namespace

BuiltinRowList secondaryExchangeBuiltinRows() {
    return {secondaryExchangeIntRows, int32_t(std::size(secondaryExchangeIntRows)), secondaryExchangeFloatRows, int32_t(std::size(secondaryExchangeFloatRows))};
}
