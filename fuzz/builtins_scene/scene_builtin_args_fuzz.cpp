// The object and frame built-ins with arbitrary argument records: the input picks (two bytes) a row of the scene
// library's object families or of the video and GIF frame rows and fills each of its records with a value of a chosen class (-1, the count, an
// empty slot, INT_MIN, NaN, infinities, small numbers, vectors and matrices of input floats, texts
// naming no variable, structs without a buffer), then runs it on a small scene on the recording
// device, with a video and a GIF loaded in slot 1 and texture and bump slots 1 and 4 of the scene in use.
// Every call must stay inside the scene's tables and the records' buffers.
#include "builtins/scene/textures/frame_rows.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/texture_scene.h"
#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "device/d3d11/device_d3d11.h"
#include "gui/images/frame_video.h"
#include "gui/images/gif_codec.h"
#include "gui/images/j2k_codec.h"
#include "mesh/mesh_object.h"
#include "render/drawing/draw_device.h"
#include "mesh/mesh_record.h"
#include "platform/d3d11/d3d11_device.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

RenderDevice* sharedDevice() {
    static std::unique_ptr<RenderDevice> device = [] {
        devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
        auto made = std::make_unique<RenderDevice>();
        if (devCreateOrResize(*made, 16, 16) != 1) std::abort();
        return made;
    }();
    return device.get();
}

struct Row {
    IntHandler intHandler;
    FloatHandler floatHandler;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> all = [] {
        std::vector<Row> out;
        for (const BuiltinRowList& list : {placementBuiltinRows(), nameTagBuiltinRows(), boundsBuiltinRows(), queryBuiltinRows(),
                                           vertexBuiltinRows(), worldCoordBuiltinRows(), videoFrameBuiltinRows(),
                                           gifFrameBuiltinRows()}) {
            for (int32_t i = 0; i < list.intCount; ++i) out.push_back({list.intRows[i].handler, nullptr});
            for (int32_t i = 0; i < list.floatCount; ++i) out.push_back({nullptr, list.floatRows[i].handler});
        }
        return out;
    }();
    return all;
}

MeshObject* shape(const char* name, int32_t vertices, int32_t keys) {
    MeshObject* o = meshObjectInit(new MeshObject);
    std::strcpy(o->name, name);
    if (vertices > 0) meshAllocArrays(o, vertices, 0);
    for (int32_t i = 0; i < vertices; ++i) o->vertices[i].position = {float(i), float(2 * i), -float(i)};
    o->morphKeyCount = keys;
    for (int32_t k = 0; k < keys; ++k) o->morphKeys[k] = new MorphKeyEntry[size_t(vertices)]();
    return o;
}

// World: an object with a face, an empty slot, an empty object. Added: an object with keys and a marker text,
// its impostor, an empty slot, an impostor of a source outside the table.
void fill(SceneContext* s) {
    s->worldObjects[0] = shape("rock", 4, 0);
    s->worldObjects[0]->faces = new MeshFace[1]();
    s->worldObjects[0]->faces[0] = MeshFace{};
    s->worldObjects[0]->faces[0].v1 = 1;
    s->worldObjects[0]->faces[0].v2 = 3;
    s->worldObjects[0]->faceCount = 1;
    meshRelinkFaceVertices(s->worldObjects[0]);
    for (int k = 0; k < 6; ++k) s->worldObjects[0]->worldBounds[k] = k % 2 ? 8.0f : -8.0f;
    s->worldObjects[1] = nullptr;
    s->worldObjects[2] = shape("rock", 0, 0);
    s->worldCount = 3;
    s->addedObjects[0] = shape("TAG", 3, 2);
    s->addedObjects[0]->text = static_cast<char*>(std::malloc(16));
    std::strcpy(s->addedObjects[0]->text, "door3\nopen\n");
    s->addedObjects[1] = shape("imp", 0, 0);
    s->addedObjects[1]->impostorSourceIndex = 0;
    s->addedObjects[2] = nullptr;
    s->addedObjects[3] = shape("lost", 0, 0);
    s->addedObjects[3]->impostorSourceIndex = 7000;
    s->addedCount = 4;
    for (int32_t i = 0; i < 4; ++i) s->objectFlagsA[i] = s->objectFlagsB[i] = 1;
}

// A two-frame video of 4 x 4 frames and a 1 x 1 GIF, loaded into slot 1 again whenever a row freed them.
void loadFrames() {
    static const std::vector<uint8_t> video = [] {
        std::vector<uint8_t> out = {'V', 'I', 'D', 'E', 'O', 2, 0, 0, 0};
        std::vector<uint8_t> rgba(4 * 4 * 4, 200);
        ImageRecord r;
        r.pixels = rgba.data();
        r.width = r.height = 4;
        r.hasAlpha = 1;
        for (int f = 0; f < 2; ++f) {
            std::vector<uint8_t> block;
            if (!j2kEncode(r, 100, block)) std::abort();
            for (int k = 0; k < 4; ++k) out.push_back(uint8_t(block.size() >> (8 * k)));
            out.insert(out.end(), block.begin(), block.end());
        }
        return out;
    }();
    static const uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 255, 255, 255, 0, 0, 0,
                                  0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B};
    if (videoSlots[1].frameCount.load() == 0) imgVideoLoadMemory(1, video.data(), video.size());
    if (gifSlots[1] == nullptr) gifSlots[1] = imgDecodeGif(gif, sizeof gif);
}

void useSlots(SceneContext* s) {
    for (int32_t n : {1, 4}) {
        for (TextureSlot* slot : {&s->textureSlots[n], &s->bumpSlots[n]}) {
            slot->inUse = 1;
            slot->width = slot->height = 4;
            slot->pixels = static_cast<uint8_t*>(std::calloc(4 * 4 * 4, 1));
        }
        if (!devTextureExists(*s->device, n)) devTextureSet(*s->device, n, 4, 4, s->textureSlots[n].pixels, 4, 4, 1);
    }
}

void releaseSlots(SceneContext* s) {
    for (int32_t n = 0; n < SCENE_TEXTURE_SLOTS; ++n)
        for (TextureSlot* slot : {&s->textureSlots[n], &s->bumpSlots[n]}) {
            std::free(slot->pixels);
            slot->pixels = nullptr;
        }
}

struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    uint8_t byte() { return at < size ? data[at++] : 0; }
    float real() {
        float f = 0;
        if (at + 4 <= size) std::memcpy(&f, data + at, 4);
        at += 4;
        return f;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    const std::vector<Row>& table = rows();
    const size_t pick = size_t(in.byte()) | size_t(in.byte()) << 8;  // two bytes: more than 256 rows
    const Row row = table[pick % table.size()];

    SceneContext* scene = sceneConstruct(sceneAllocate());
    scene->device = sharedDevice();
    drawDeviceUse(scene->device);
    fill(scene);
    currentScene = scene;
    textureScene = scene;
    textureSceneSlot = -2;
    loadFrames();
    useSlots(scene);

    ScriptVariable args[8];
    float floats[8][16];
    char texts[8][32];
    for (int k = 0; k < 8; ++k) {
        ScriptVariable& a = args[k];
        initScriptVariable(&a);
        a.kind = VAR_INT;
        const uint8_t pick = in.byte();
        switch (pick % 12) {
            case 0: a.intValue = -1; break;
            case 1: a.intValue = scene->addedCount; break;
            case 2: a.intValue = 1 + int32_t(pick / 12 % 2); break;  // empty slots
            case 3: a.intValue = INT_MIN; break;
            case 4: a.kind = VAR_FLOAT; a.floatValue = std::numeric_limits<float>::quiet_NaN(); a.intValue = INT_MIN; break;
            case 5: a.kind = VAR_FLOAT; a.floatValue = (pick & 16) ? INFINITY : -INFINITY; a.intValue = INT_MIN; break;
            case 6: a.intValue = int32_t(in.byte() % 8) - 2; a.floatValue = float(a.intValue); break;
            case 7:
            case 8:
                for (float& f : floats[k]) f = in.real();
                a.kind = VAR_STRUCT;
                a.floatData = floats[k];
                a.intData = reinterpret_cast<int32_t*>(floats[k]);
                a.count = pick % 12 == 7 ? 12 : 64;
                break;
            case 9: {  // a text naming no variable: capacity unknown, or the buffer's own
                const uint8_t n = in.byte() % 31;
                for (uint8_t i = 0; i < n; ++i) texts[k][i] = char(in.byte() | 1);
                texts[k][n] = 0;
                a.kind = VAR_TEXT;
                a.text = texts[k];
                a.count = (pick & 16) ? 32 : 0;
                break;
            }
            case 10: a.kind = VAR_STRUCT; break;  // a struct of another kind: no buffer
            default: a.kind = VAR_TEXT; break;    // a text record without storage
        }
    }
    if (row.intHandler) row.intHandler(args, nullptr, nullptr);
    else row.floatHandler(args, nullptr, nullptr);

    imgWaitFrameWorkers(5000);  // no frame worker writes into the scene once it goes
    textureScene = &mainScene;
    textureSceneSlot = -1;
    releaseSlots(scene);
    heightmapEffectRelease();  // made on the drawing device by the height map; not kept between inputs
    selectedObject = nullptr;  // the selection must not outlive the scene
    selectedAddedIndex = selectedWorldIndex = -1;
    currentScene = &mainScene;
    sceneClear(scene);
    sceneFreeObjects(scene, 1);
    sceneDestroyExtras(scene);
    delete scene;
    return 0;
}
