// packinfo PACK [--check | --write OUT [--flags N] | --extract DIR | --script K]
// packinfo --model FILE: the format, nodes, materials and textures of a model file.
// packinfo --load PACK [--load PACK ...] [--save OUT [--flags N]]: loads the packs one after another
// into one scene on the recording device, printing "loaded true|false" (or the refusal) and the
// scene's counts after each; --save writes the scene as it stands then.
// Prints what a scene pack holds, one fact a line (%g floats, quoted names). --check only sets the
// status; --write writes the parsed pack back with the save flags N; --extract writes the embedded
// files into DIR under their base names, never over a file that exists; --script prints script
// text K. Options may follow the file names. Status 0 when the pack was read, 1 when it was missing,
// unreadable or refused or an action failed (the message on standard error, naming the file), 2 for a
// wrong command line.

#include "mesh/mesh_record.h"
#include "scene/bones/bone_tree.h"
#include "device/lights/atlas_grid.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/d3d11/device_d3d11.h"
#include "platform/d3d11/d3d11_device.h"
#include "scene/objects/model_file.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/pack/scene_pack_load.h"
#include "scene/pack/scene_project_reader.h"
#include "scene/pack/scene_pack_write.h"
#include "scene/pack/scene_pack_writer.h"
#include "tool_args.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <vector>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const USAGE =
    "usage: packinfo PACK [--check | --write OUT [--flags N] | --extract DIR | --script K]\n"
    "       packinfo --model FILE\n"
    "       packinfo --load PACK [--load PACK ...] [--save OUT [--flags N]]\n"
    "Prints what a scene pack holds, one fact a line; --check only sets the status, --write writes the\n"
    "pack back with the save flags N, --extract writes its embedded files into DIR, --script prints\n"
    "script text K. --model prints a model file's nodes, materials and textures. --load loads packs\n"
    "into one scene and prints its counts after each; --save writes that scene. Options may follow\n"
    "the file names. Status 1 when an input is refused or an action fails, 2 for a wrong command line.\n";

// A refused input's message, naming the file unless the message already does.
int refuseFile(const ToolArgs& args, const char* path, const std::string& message) {
    if (message.find(path) != std::string::npos) return args.refuse(message);
    return args.refuse(std::string("\"") + path + "\": " + message);
}

// A name between double quotes; quotes, backslashes and bytes outside printable ASCII escaped.
std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (unsigned char c : name) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof(hex), "\\x%02x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

void printHeader(const ScenePackHeader& h) {
    const struct {
        const char* name;
        int64_t value;
    } fields[] = {
        {"worldRecords", h.worldRecords},
        {"addedRecords", h.addedRecords},
        {"lightsVersion", h.lightsVersion},
        {"lightsFlag", h.lightsFlag},
        {"texturesVersion", h.texturesVersion},
        {"legacyBlock", h.legacyBlock},
        {"bumpsVersion", h.bumpsVersion},
        {"settingsVersion", h.settingsVersion},
        {"worldExtraValues", h.worldExtraValues},
        {"boneTreesVersion", h.boneTreesVersion},
        {"geometryVersion", h.geometryVersion},
        {"lightmapsVersion", h.lightmapsVersion},
        {"nodeRecords", h.nodeRecords},
        {"boneWeightsVersion", h.boneWeightsVersion},
        {"addedExtraMeshes", h.addedExtraMeshes},
        {"reflectionParams", h.reflectionParams},
        {"filterMode", h.filterMode},
        {"texturesJ2k", h.texturesJ2k},
        {"lightmapsRgb", h.lightmapsRgb},
        {"vertexFormatExtra", h.vertexFormatExtra},
        {"addedPropertyTexts", h.addedPropertyTexts},
        {"addedFlagTable", h.addedFlagTable},
        {"vegetationVersion", h.vegetationVersion},
        {"sunVersion", h.sunVersion},
        {"packMode", h.packMode},
        {"plantShadowMode", h.plantShadowMode},
        {"finePrecision", h.finePrecision},
        {"hasSceneText", h.hasSceneText},
        {"animationVersion", h.animationVersion},
        {"scriptTextsVersion", h.scriptTextsVersion},
        {"hasImage", h.hasImage},
        {"spareSetting", h.spareSetting},
        {"addedFaceExtras", h.addedFaceExtras},
        {"worldMorphKeys", h.worldMorphKeys},
        {"worldFlagTable", h.worldFlagTable},
        {"addedStatus", h.addedStatus},
        {"rawSections", h.rawSections},
        {"objectLinksVersion", h.objectLinksVersion},
        {"rawTextures", h.rawTextures},
        {"companionTextures", h.companionTextures},
        {"lightingLevel", h.lightingLevel},
        {"embeddedFilesVersion", h.embeddedFilesVersion},
        {"textureSettings", h.textureSettings},
    };
    for (const auto& f : fields)
        if (f.value != 0) std::printf("header %s %lld\n", f.name, static_cast<long long>(f.value));
}

const char* formName(PackImageForm form) {
    switch (form) {
    case PackImageForm::Raw: return "raw";
    case PackImageForm::Png: return "png";
    case PackImageForm::J2k: return "j2k";
    case PackImageForm::Packed: return "packed";
    }
    return "raw";
}

void printRecord(const ScenePackRecord& r, uint64_t fileSize) {
    printHeader(r.project.header);
    for (const PackBlockSpan& b : r.blocks)
        std::printf("block %d %llu %llu\n", b.number, static_cast<unsigned long long>(b.offset),
                    static_cast<unsigned long long>(b.bytes));
    for (int k = 0; k < SCENE_SCRIPT_TEXT_COUNT; ++k)
        if (!r.project.scriptTexts[k].empty()) std::printf("script %d %zu\n", k, r.project.scriptTexts[k].size());
    for (size_t i = 0; i < r.worldObjects.size(); ++i) {
        const PackMeshCounts& m = r.worldObjects[i].counts;
        std::printf("world %zu %s vertices %d faces %d kind %d\n", i, quoted(m.name).c_str(), m.vertices, m.faces,
                    r.worldObjects[i].kind);
    }
    for (size_t i = 0; i < r.addedObjects.size(); ++i) {
        const PackAddedObject& o = r.addedObjects[i];
        std::printf("added %zu %s vertices %d faces %d kind %d morphkeys %d\n", i, quoted(o.counts.name).c_str(),
                    o.counts.vertices, o.counts.faces, o.kind, o.counts.morphKeys);
    }
    for (size_t i = 0; i < r.lights.size(); ++i) {
        const float* s = r.lights[i].slot;
        std::printf("light %zu %g %g %g range %g\n", i, double(s[0]), double(s[1]), double(s[2]), double(s[7]));
    }
    for (const PackTexture& t : r.textures) {
        if (t.form == PackImageForm::Raw) std::printf("texture %d raw %dx%d\n", t.slot, t.width, t.height);
        else std::printf("texture %d %s %zu\n", t.slot, formName(t.form), t.data.size());
    }
    for (const PackBump& b : r.bumps) std::printf("bump %d %s %dx%d\n", b.slot, formName(b.form), b.width, b.height);
    for (const PackBoneTree& t : r.boneTrees)
        std::printf("bonetree %d bones %d\n", t.worldIndex, t.tree ? boneTreeBoneCount(t.tree.get()) : 0);
    for (const PackEmbeddedFile& f : r.embeddedFiles) std::printf("embedded %s %zu\n", quoted(f.name).c_str(), f.bytes.size());
    if (r.hasAnimation) std::printf("animation keys %d\n", r.animation.keyCount + 1);
    if (fileSize > r.parsedEnd) std::printf("trailing %llu\n", static_cast<unsigned long long>(fileSize - r.parsedEnd));
}

int extract(const ScenePackRecord& r, const char* folder) {
    struct stat status {};
    if (::stat(folder, &status) != 0 || !S_ISDIR(status.st_mode)) {
        std::fprintf(stderr, "packinfo: \"%s\" is not a folder\n", folder);
        return 1;
    }
    for (const PackEmbeddedFile& f : r.embeddedFiles) {
        // The parser admits base names only, so the file lands in the folder.
        const std::string path = std::string(folder) + "/" + f.name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
            std::fprintf(stderr, "packinfo: cannot create \"%s\": %s\n", path.c_str(), std::strerror(errno));
            return 1;
        }
        size_t done = 0;
        while (done < f.bytes.size()) {
            const ssize_t n = ::write(fd, f.bytes.data() + done, f.bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += size_t(n);
        }
        if (::close(fd) != 0 || done != f.bytes.size()) {
            std::fprintf(stderr, "packinfo: cannot write \"%s\"\n", path.c_str());
            return 1;
        }
    }
    return 0;
}


}  // namespace

int printModel(const ToolArgs& args, const char* path) {
    if (!toolReadableFile(args, path)) return TOOL_REFUSED;
    ModelLoader& loader = modelLoader();
    model3dLoadFile(loader, path);
    const ModelFormat format = loader.format;
    if (format == ModelFormat::None) return refuseFile(args, path, loader.message);
    std::printf("model %s\n", modelFormatName(format));
    for (const auto& node : loader.nodes) {
        const MeshObject* m = node->mesh;
        std::printf("node %d \"%s\" parent %d vertices %d faces %d morphkeys %d\n", node->id, node->name.c_str(),
                    node->parentId, m ? m->vertexCount : 0, m ? m->faceCount : 0, m ? m->morphKeyCount : 0);
    }
    for (size_t i = 0; i < loader.materials.size(); ++i)
        std::printf("material %zu texture %d texture2 %d\n", i, loader.materials[i].texture, loader.materials[i].texture2);
    for (size_t i = 0; i < loader.textures.size(); ++i)
        std::printf("texture %zu \"%s\"\n", i, loader.textures[i].fileName.c_str());
    return 0;
}

void printScene(const SceneContext& s) {
    int32_t textures = 0, bumps = 0, embedded = 0, lightmaps = 0, buffers = 0;
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        textures += s.textureSlots[i].inUse != 0;
        bumps += s.bumpSlots[i].inUse != 0;
    }
    for (ListNode<EmbeddedFile*>* n = s.embeddedFiles.first; n != nullptr; n = n->next) ++embedded;
    if (s.device != nullptr && s.device->atlasList != nullptr)
        for (ListNode<AtlasEntry>* n = s.device->atlasList->first; n != nullptr; n = n->next) ++lightmaps;
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) buffers += (s.worldBuffers[i] != nullptr) + (s.addedBuffers[i] != nullptr);
    std::printf("scene worlds %d added %d lights %d textures %d bumps %d embedded %d lightmaps %d buffers %d\n",
                s.worldCount, s.addedCount, s.lightCount, textures, bumps, embedded, lightmaps, buffers);
}

int loadScenes(ToolArgs& args) {
    const std::vector<const char*> packs = args.values("--load");
    const char* out = args.value("--save");
    long flags = 0;
    if (!args.files().empty()) return args.usageError("--load takes its packs as its values");
    if (args.has("--check") || args.has("--write") || args.has("--extract") || args.has("--script") ||
        args.has("--model"))
        return args.usageError("--load goes with --save and --flags only");
    if (args.has("--flags") && !out) return args.usageError("--flags goes with --write or --save");
    if (!args.number("--flags", LONG_MIN, LONG_MAX, &flags)) return TOOL_USAGE;
    devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
    auto device = std::make_unique<RenderDevice>();
    if (devCreateOrResize(*device, 64, 64) != 1) {
        std::fprintf(stderr, "packinfo: no recording device\n");
        return 1;
    }
    SceneContext* scene = sceneConstruct(sceneAllocate());
    scene->device = device.get();
    int status = 0;
    bool precalculated = true;
    for (const char* pack : packs) {
        std::string refusal;
        // A scene to be saved keeps its textures' pixels for the writer.
        const bool loaded = out ? scenePackLoadToSave(scene, pack, 0, &refusal) : scenePackLoad(scene, pack, 0, &refusal);
        precalculated = precalculated && loaded;
        if (refusal.empty()) {
            std::printf("loaded %s\n", loaded ? "true" : "false");
        } else {
            // The report keeps its line; standard error says it too, naming the pack.
            std::printf("%s\n", refusal.c_str());
            std::fflush(stdout);
            refuseFile(args, pack, refusal);
            status = 1;
        }
        printScene(*scene);
    }
    if (out) {
        // The scene is saved as the player would play it: the project load precalculates what the
        // packs did not carry, and only geometry that a load or that precalculation built is written
        // (the player trusts precalculated blocks as they stand).
        scenePrepareLoadedLighting(scene, precalculated);
        ScenePackSaveRequest request;
        request.flags = int32_t(flags);
        request.geometry = scene->highQualityMode == 1;
        std::string error;
        if (!scenePackWrite(scene, out, request, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            status = 1;
        }
    }
    sceneClear(scene);
    sceneFreeObjects(scene, 1);
    sceneDestroyExtras(scene);
    delete scene;
    return status;
}

int main(int argc, char** argv) {
    ToolArgs args("packinfo", USAGE,
                  {{"--check", false}, {"--write", true}, {"--flags", true}, {"--extract", true}, {"--script", true},
                   {"--model", false}, {"--load", true}, {"--save", true}});
    if (!args.read(argc, argv, 0, -1)) return args.status();
    if (args.has("--load")) return loadScenes(args);
    if (args.has("--save")) return args.usageError("--save goes with --load");
    if (args.files().size() != 1) return args.usageError("one pack or model file, please");
    const char* path = args.file(0);
    const int actions = int(args.has("--check")) + int(args.has("--write")) + int(args.has("--extract")) +
                        int(args.has("--script")) + int(args.has("--model"));
    if (actions > 1) return args.usageError("one of --check, --write, --extract, --script and --model at a time");
    if (args.has("--flags") && !args.has("--write")) return args.usageError("--flags goes with --write or --save");
    if (args.has("--model")) return printModel(args, path);
    long flags = 0, script = 0;
    if (!args.number("--flags", LONG_MIN, LONG_MAX, &flags) ||
        !args.number("--script", 0, SCENE_SCRIPT_TEXT_COUNT - 1, &script))
        return TOOL_USAGE;

    if (!toolReadableFile(args, path)) return TOOL_REFUSED;
    struct stat status {};
    ::stat(path, &status);
    ScenePackRecord record;
    std::string error;
    // The report and the checks read counts only: the objects' arrays are dropped as they are met.
    const bool summary = !args.has("--write") && !args.has("--extract");
    if (!(summary ? scenePackParseSummary : scenePackParse)(path, &record, &error)) return refuseFile(args, path, error);
    if (args.has("--check")) return 0;
    if (args.has("--script")) {
        const std::string& text = record.project.scriptTexts[script];
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (args.has("--extract")) return extract(record, args.value("--extract"));
    if (args.has("--write")) {
        ScenePackSaveOptions options;
        options.flags = int32_t(flags);
        options.geometry = !record.geometry.empty();
        options.packLightmaps = record.project.header.lightmapsVersion == 3;
        if (!scenePackWriteRecord(record, args.value("--write"), options, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    printRecord(record, uint64_t(status.st_size));
    return 0;
}
