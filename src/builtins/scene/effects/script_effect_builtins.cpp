// Script-created effects: the 64 slots of each scene filled from files or texts (with the
// [VERTEXFORMAT] section of their shader kind), their release, the FSR switches and the translator's
// two literals. Also the process-wide draw hooks this library keeps and their clearing.

#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/scene_handlers.h"

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/device_log.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "host/script_host_log.h"
#include "mesh/mesh_record.h"
#include "player/data_folders.h"
#include "player/frame/frame_drive.h"
#include "render/drawing/draw_device.h"
#include "render/effects/effect_registry.h"
#include "render/frame/whole_frame.h"
#include "scene/objects/object_effects.h"
#include "scene/pack/embedded_files.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_program.h"
#include "scene/secondary/secondary_scene.h"
#include "script/script_records.h"
#include "shader/shader_literals.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

int32_t fsrStage0 = 0;
int32_t fsrStage1 = 0;
ScriptEffectCompileFn scriptEffectCompile = devBufferCompileEffect;
ImmediateDrawState immediateDrawState;
CompiledFunction* vrSingleEyeDrawFunction = nullptr;
void (*scriptEffectReleasedHook)(const EffectBuffer* effect) = nullptr;

namespace {

using Args = ScriptVariable*;

// Files larger than this are not taken as effect scripts.
constexpr long LARGEST_EFFECT_FILE = 64L << 20;

// Every scene a holder may live in: the main scene, the current one and each secondary scene.
std::vector<SceneContext*> everyScene() {
    std::vector<SceneContext*> scenes{&mainScene};
    if (currentScene && currentScene != &mainScene) scenes.push_back(currentScene);
    for (SecondaryScene* r : secondarySceneTable)
        if (r && r->scene && std::find(scenes.begin(), scenes.end(), r->scene) == scenes.end())
            scenes.push_back(r->scene);
    return scenes;
}

void forgetInObject(MeshObject* o, const EffectBuffer* effect) {
    if (!o) return;
    for (int32_t k = 0; k < OBJECT_EFFECT_SLOTS; ++k) {
        const auto slot = ObjectEffectSlot(k);
        if (objectEffect(o, slot) != effect) continue;
        objectSetEffect(o, slot, nullptr);
        if (k < 9) o->shaderContextLights[k] = -1;
    }
}

// Every holder of the effect of slot n of owner lets it go.
void detach(SceneContext* owner, int32_t n, EffectBuffer* effect) {
    for (SceneContext* s : everyScene()) {
        for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
            forgetInObject(s->worldObjects[i], effect);
            forgetInObject(s->addedObjects[i], effect);
        }
        for (MeshObject* m : s->materialContexts) forgetInObject(m, effect);
        effectsForgetEffect(s, effect);
        std::replace(std::begin(s->builtinEffects), std::end(s->builtinEffects), effect, static_cast<EffectBuffer*>(nullptr));
    }
    std::replace(std::begin(owner->effectReplacements), std::end(owner->effectReplacements), n, -1);
    if (immediateDrawState.effectIndex == n) immediateDrawState.effectIndex = -1;
    if (RenderDevice* device = effect->device) {
        if (device->quadEffect == effect) device->quadEffect = nullptr;
        if (device->drawEffect == effect) device->drawEffect = nullptr;
    }
    if (scriptEffectReleasedHook) scriptEffectReleasedHook(effect);
}

// The whole text of a file: the scene's embedded file of that base name, else "%s/%s" under the
// project folder. False when neither can be read.
bool readEffectFile(SceneContext* scene, const char* name, std::string& out) {
    if (EmbeddedFile* file = sceneFindEmbeddedFile(scene, name)) {
        out.assign(reinterpret_cast<const char*>(file->data), size_t(file->size > 0 ? file->size : 0));
        return true;
    }
    char path[4096];
    std::snprintf(path, sizeof path, "%s/%s", dataFolders.projectFolder, name);
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && size <= LARGEST_EFFECT_FILE && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out.assign(size_t(size), '\0');
        ok = std::fread(out.data(), 1, out.size(), f) == out.size();
    }
    std::fclose(f);
    // The text ends at its first zero byte, as a C text would.
    if (ok) out.resize(std::strlen(out.c_str()));
    return ok;
}

// The error text replaces the log's content; an uncreatable log drops it.
void writeShaderLog(const std::string& error) {
    char path[4096];
    std::snprintf(path, sizeof path, "%s/shader_debug.log", dataFolders.projectFolder);
    if (FILE* f = std::fopen(path, "wb")) {
        std::fwrite(error.data(), 1, error.size(), f);
        std::fclose(f);
    }
}

// The line an effect error's first line names, counted from 0 in the text the compile was given:
// "Error in line (owner script) : N" or a translation message's "... in line : N ...". -1 when it
// names none (or names -1: no statement was found).
int32_t effectErrorLine(const char* error) {
    const std::string first(error, std::strcspn(error, "\r\n"));
    for (const char* marker : {"in line (owner script) : ", "in line : "}) {
        const size_t at = first.find(marker);
        if (at == std::string::npos) continue;
        const char* number = first.c_str() + at + std::strlen(marker);
        char* end = nullptr;
        const long line = std::strtol(number, &end, 10);
        return end != number && line >= 0 && line <= INT32_MAX ? int32_t(line) : -1;
    }
    return -1;
}

// Where an effect error stands for the user, as the program's own errors are named: "NAME:LINE",
// the line counted from 1 in the effect's own text (the [VERTEXFORMAT] lines a kind puts before it
// are not the user's), or "NAME" for an error tied to no line of it.
std::string effectErrorPlace(const char* error, const std::string& prefixed, const std::string& text,
                             const char* shownName) {
    const int32_t prefixLines = int32_t(std::count(prefixed.begin(), prefixed.end() - ptrdiff_t(text.size()), '\n'));
    const int32_t line = effectErrorLine(error);
    if (line < prefixLines) return shownName;
    return std::string(shownName) + ":" + std::to_string(line - prefixLines + 1);
}

void setText(char* field, size_t size, const char* text) { std::snprintf(field, size, "%s", text); }

// A failed compile leaves its whole error text in shader_debug.log and its first line in the log
// and on standard error, each after the place it names (effectErrorPlace; shownName is the file's
// or the pack entry's name, or the string's slot name).
int32_t compileInto(SceneContext* scene, int32_t n, const std::string& text, int32_t kind, const char* ownName,
                    const char* slotName, const char* shownName) {
    scriptEffectFree(scene, n);
    EffectBuffer* effect = constructEffectBuffer(new EffectBuffer);
    scene->registeredEffects[n] = effect;
    effect->translatorOptions[0] = fsrStage0;
    effect->translatorOptions[1] = fsrStage1;
    devBufferAttach(*effect, drawDevice());
    devBufferUnitMesh(*effect);
    const size_t length = std::strlen(ownName);
    setText(effect->name, sizeof effect->name, length >= sizeof effect->name ? ownName + length - (sizeof effect->name - 1) : ownName);
    const std::string prefixed = scriptEffectText(text.c_str(), kind);
    if (char* error = scriptEffectCompile(*effect, prefixed.c_str(), kind)) {
        const std::string place = effectErrorPlace(error, prefixed, text, shownName);
        writeShaderLog(place + ": " + error);
        const std::string line = place + ": " + std::string(error, std::strcspn(error, "\r\n")) + " (script effect " +
                                 std::to_string(n) + " did not compile; shader_debug.log holds the whole error)";
        std::free(error);
        scriptHostLog(line.c_str());
        return -1;
    }
    setText(scene->registeredEffectNames[n], sizeof scene->registeredEffectNames[n], slotName);
    devBufferDefaultConstants(*effect);
    return 1;
}

bool slotInRange(int32_t n) { return n >= 0 && n < SCENE_REGISTERED_EFFECTS; }

const char* textArg(const ScriptVariable& a) { return a.kind == VAR_TEXT && a.text ? a.text : nullptr; }

template <int32_t Kind>
int32_t YUB_MSABI createFromFile(Args a, int32_t*, const char*) {
    const char* name = textArg(a[1]);
    return name ? compileShaderFile(currentScene, a[0].intValue, name, Kind) : -1;
}

template <int32_t Kind>
int32_t YUB_MSABI createFromString(Args a, int32_t*, const char*) {
    const char* text = textArg(a[1]);
    return text ? compileShaderString(currentScene, a[0].intValue, text, Kind) : -1;
}

int32_t YUB_MSABI freeShader(Args a, int32_t*, const char*) {
    if (!slotInRange(a[0].intValue)) return -1;
    scriptEffectFree(currentScene, a[0].intValue);
    return 0;
}

int32_t YUB_MSABI freeAllShaders(Args, int32_t*, const char*) {
    scriptEffectsFreeAll(currentScene);
    return 0;
}

int32_t YUB_MSABI fsrShader(Args a, int32_t*, const char*) {
    if (a[0].intValue == 0) fsrStage0 = a[1].intValue;
    if (a[0].intValue == 1) fsrStage1 = a[1].intValue;
    return 0;
}

int32_t YUB_MSABI fsrShaderSharpness(Args a, int32_t*, const char*) {
    shtFormatSharpnessLiteral(a[0].floatValue);
    return 0;
}

int32_t YUB_MSABI shaderSampleBumpy(Args a, int32_t*, const char*) {
    shtFormatBumpyLiteral(a[0].floatValue);
    return 0;
}

const BuiltinIntRow scriptEffectIntRows[] = {
    {"int createShader(int n,char *_filename)", createFromFile<-1>},
    {"int createShaderNormal(int n,char *_filename)", createFromFile<0>},
    {"int createShaderMorph(int n,char *_filename)", createFromFile<1>},
    {"int createShaderTree(int n,char *_filename)", createFromFile<2>},
    {"int createShaderQuads(int n,char *_filename)", createFromFile<55>},
    {"int createShaderFromString(int n,char *_script)", createFromString<-1>},
    {"int createShaderFromStringNormal(int n,char *_script)", createFromString<0>},
    {"int createShaderFromStringMorph(int n,char *_script)", createFromString<1>},
    {"int createShaderFromStringTree(int n,char *_script)", createFromString<2>},
    {"int createShaderFromStringQuads(int n,char *_script)", createFromString<55>},
    {"int freeShader(int n)", freeShader},
    {"int freeAllShaders()", freeAllShaders},
    {"int FSRShader(int level,int onoff)", fsrShader},
    {"int FSRShaderSharpness(float shrp)", fsrShaderSharpness},
    {"int ShaderSampleBumpy(float nz)", shaderSampleBumpy},
};

// A hook naming a function of the program, cleared.
void forget(CompiledFunction*& hook, const ScriptProgram* program) {
    if (hook && hook->program == program) hook = nullptr;
}
void forget(MethodRef*& method, const ScriptProgram* program) {
    if (method && method->function && method->function->program == program) method = nullptr;
}

}  // namespace

EffectBuffer* scriptEffectAt(const SceneContext* scene, int32_t n) {
    return scene && slotInRange(n) ? scene->registeredEffects[n] : nullptr;
}

EffectBuffer* currentSceneScriptEffect(int32_t n) { return scriptEffectAt(currentScene, n); }

std::string scriptEffectText(const char* text, int32_t kind) {
    const char* format = kind == 0    ? "XYZ NORMAL TEX0"
                         : kind == 1  ? "MORPH"
                         : kind == 2  ? "XYZ NORMAL BLEND TEX0"
                         : kind == 55 ? "XYZ DIFFUSE TEX0"
                                      : nullptr;
    if (!format) return text;
    return std::string("[VERTEXFORMAT]\n\t") + format + "\n" + text;
}

int32_t compileShaderFile(SceneContext* scene, int32_t n, const char* name, int32_t kind) {
    if (!scene || !name || !slotInRange(n)) return -1;
    devLog(name);
    std::string text;
    if (!readEffectFile(scene, name, text)) {
        const std::string line = "script effect " + std::to_string(n) + " (" + name + ") could not be read";
        devLog(line.c_str());
        return -1;
    }
    // An embedded file is named as the pack stores it, a file on disk as the script names it.
    const EmbeddedFile* embedded = sceneFindEmbeddedFile(scene, name);
    return compileInto(scene, n, text, kind, name, name, embedded ? embedded->path : name);
}

int32_t compileShaderString(SceneContext* scene, int32_t n, const char* text, int32_t kind) {
    if (!scene || !text || !slotInRange(n)) return -1;
    char slotName[32];
    std::snprintf(slotName, sizeof slotName, "ShaderString%d", n);
    return compileInto(scene, n, text, kind, "Shader from String", slotName, slotName);
}

void scriptEffectsFreeAll(SceneContext* scene) {
    for (int32_t n = 0; n < SCENE_REGISTERED_EFFECTS; ++n) scriptEffectFree(scene, n);
}

void scriptEffectFree(SceneContext* scene, int32_t n) {
    EffectBuffer* effect = scriptEffectAt(scene, n);
    if (!effect) return;
    detach(scene, n, effect);
    scene->registeredEffects[n] = nullptr;
    scene->registeredEffectNames[n][0] = 0;
    devDeferRelease(effect);
}

void scriptHooksForgetProgram(const ScriptProgram* program) {
    if (!program) return;
    forget(preRenderFunction, program);
    forget(postRenderFunction, program);
    forget(vrSingleEyeDrawFunction, program);
    forget(glowSettings.function, program);
    forget(immediateDrawState.effectCallback, program);
    for (SceneContext* s : everyScene()) {
        for (CompiledFunction** hook :
             {&s->scriptPreShaderExterior, &s->scriptPreShaderLighting, &s->scriptPreShaderDynamic,
              &s->scriptPreShaderAfterTime, &s->scriptAfterShaderExterior, &s->scriptAfterShaderLighting,
              &s->scriptAfterShaderDynamic, &s->afterClonesFunction, &s->interiorReflectionFunction})
            forget(*hook, program);
        for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
            forget(s->worldMethods[i], program);
            forget(s->addedMethods[i], program);
        }
    }
}

void scriptEffectsRunStartReset() {
    fsrStage0 = fsrStage1 = 0;
    glowSettings.function = nullptr;
    preRenderFunction = postRenderFunction = nullptr;
    vrSingleEyeDrawFunction = nullptr;
}

BuiltinRowList scriptEffectBuiltinRows() { return {scriptEffectIntRows, int32_t(std::size(scriptEffectIntRows)), nullptr, 0}; }
