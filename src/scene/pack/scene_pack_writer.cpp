/*
 * Turns a ScenePackRecord into the bytes of a scene pack and puts them on disk. makePlan picks one
 * image per slot, refreshHeader derives which blocks the file has and in which version, and
 * PackWriter emits them in a fixed order steered by that header. Data goes either straight into
 * file_ or through section_, which flushSection packs, appends to file_ and empties, so one
 * section must be flushed before the next begins. Everything is built in memory first, then
 * written to a temporary file that is renamed over the target.
 */
#include "scene/pack/scene_pack_writer.h"

#include "foundation/packing/packed_section.h"
#include "foundation/streams/chunk_stream.h"
#include "mesh/mesh_object.h"
#include "scene/bones/bone_section.h"
#include "scene/bones/bone_tree.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Stands before each embedded file entry, where -1 ends the list instead.
constexpr int32_t EMBEDDED_FILE_MARKER = 666;
constexpr int32_t BONE_TREES_WRITTEN = 10;
// PACK files store only this many bytes of an object's name; other files store the whole name
// array.
constexpr size_t PACK_NAME_BYTES = 64;
// The largest count that fits the 16-bit fields of PACK.
constexpr int32_t PACK16_LIMIT = 0xffff;

void putInt(ChunkStream& s, int32_t v) { chunkStreamPutInt(s, v); }
void putFloats(ChunkStream& s, const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i) chunkStreamPutFloat(s, v[i]);
}
void putVec3(ChunkStream& s, const Vec3& v) { chunkStreamPutVec3(s, v); }
// Writes in pieces of at most 256 bytes, so 600 zeros go out as 256, 256 and 88. A length of 0
// writes nothing.
void putZeros(ChunkStream& s, size_t n) {
    static const uint8_t zeros[256] = {};
    while (n) {
        const size_t k = std::min(n, sizeof(zeros));
        chunkStreamPutBlock(s, zeros, k);
        n -= k;
    }
}

// A fixed-size table: the bytes the record holds, zeros after them.
void putTable(ChunkStream& s, const std::vector<uint8_t>& bytes, size_t size) {
    // The table takes exactly size bytes whatever the record holds. 3000 bytes in a table of 8192
    // are followed by 5192 zeros, and bytes beyond size are cut off.
    const size_t have = std::min(bytes.size(), size);
    chunkStreamPutBlock(s, bytes.data(), have);
    putZeros(s, size - have);
}

// Images and entries in slot order, the last record of a slot standing for it.
template <class T>
std::vector<const T*> bySlot(const std::vector<T>& records) {
    // The map both sorts and removes duplicates. Records for slots 5, 2, 5 give slot 2 and then
    // the second record for slot 5.
    std::map<int32_t, const T*> slots;
    for (const T& r : records) slots[r.slot] = &r;
    std::vector<const T*> out;
    for (const auto& entry : slots) out.push_back(entry.second);
    return out;
}

// Per-channel integer mean of five texels around the centre of an RGBA image.
uint32_t averageColour(const PackTexture& t) {
    // The caller must have checked that both sides are positive and that data holds four bytes per
    // texel. For a 16 x 16 image the samples, as row and column, are (8,8), (8,4), (8,12), (4,8)
    // and (12,8).
    const int32_t w = t.width, h = t.height;
    const int32_t at[5][2] = {{h / 2, w / 2}, {h / 2, w / 4}, {h / 2, 3 * w / 4}, {h / 4, w / 2}, {3 * h / 4, w / 2}};
    uint32_t colour = 0;
    for (int channel = 0; channel < 4; ++channel) {
        uint32_t sum = 0;
        for (const auto& p : at) sum += t.data[(size_t(p[0]) * size_t(w) + size_t(p[1])) * 4 + size_t(channel)];
        // Five bytes add up to at most 1275, so the mean never exceeds 255 and each channel stays
        // within its own eight bits. Samples of 10, 20, 30, 40 and 52 give 152 / 5 = 30.
        colour |= (sum / 5) << (8 * channel);
    }
    return colour;
}

// Everything the refreshed header and the blocks need to agree on.
struct Plan {
    int32_t flags = 0;
    bool noObjects = false;
    // These point into the record's own lists, so the record must outlive the plan and its lists
    // must not change meanwhile.
    std::vector<const PackTexture*> textures;
    std::vector<const PackBump*> bumps;
};

// When textures are left out both lists stay empty, and that alone makes refreshHeader give the
// texture and bump blocks version 0.
Plan makePlan(const ScenePackRecord& r, const ScenePackSaveOptions& options) {
    Plan plan;
    plan.flags = options.flags;
    plan.noObjects = options.flags & SCENE_PACK_SAVE_NO_OBJECTS;
    if (!(options.flags & SCENE_PACK_SAVE_NO_TEXTURES)) {
        plan.textures = bySlot(r.textures);
        plan.bumps = bySlot(r.bumps);
    }
    return plan;
}

bool hasRawTexture(const ScenePackRecord& r) {
    return std::any_of(r.textures.begin(), r.textures.end(), [](const PackTexture& t) { return t.form == PackImageForm::Raw; });
}

// Starts from a zeroed header, so a block is absent unless a line below gives it a version.
// PackWriter::write tests these fields, and the layout inside the blocks depends on them too, so
// the header has to be finished before the first block is written.
ScenePackHeader refreshHeader(const ScenePackRecord& r, const ScenePackSaveOptions& options, const Plan& plan) {
    const ScenePackHeader& old = r.project.header;
    const int32_t flags = options.flags;
    ScenePackHeader h{};
    std::memcpy(h.headerTag, SCENE_PACK_TAG, sizeof(SCENE_PACK_TAG));
    std::string banner = "File YUB scene pack\r\nversion 6.2\r\n";
    // When both flags are set PACK32 wins, here and again for packMode below.
    if (flags & SCENE_PACK_SAVE_PACK32) banner += "PACK32!\r\n";
    else if (flags & SCENE_PACK_SAVE_PACK) banner += "PACK!\r\n";
    // Only the characters are copied; the zeros after them come from the cleared header. The text
    // has to fit the banner field.
    std::memcpy(h.banner, banner.data(), banner.size());
    if (!plan.noObjects) {
        // The versions also choose the section layout. worldRecords 3 and addedRecords 2 mean one
        // section per object, while 2 and 1 mean a single section for all of them.
        const bool single = flags & SCENE_PACK_SAVE_SINGLE_SECTIONS;
        h.worldRecords = single ? 2 : 3;
        h.addedRecords = single ? 1 : 2;
        h.lightsVersion = 5;
    }
    // Follows from the version just set: 5 gives 1, and 0 without objects gives 0.
    h.lightsFlag = h.lightsVersion & 1;
    h.embeddedFilesVersion = r.embeddedFiles.empty() ? 0 : 2;
    // Extra meshes name added objects: without objects in the file they could not load back.
    h.addedExtraMeshes = !plan.noObjects && !r.extraMeshes.empty() ? 1 : 0;
    h.reflectionParams = 1;
    h.bumpsVersion = plan.bumps.empty() ? 0 : 2;
    h.texturesVersion = plan.textures.empty() ? 0 : 2;
    // Morph keys name world objects, so they go only into a file that has objects. The same holds
    // for bone trees, node lists and weights below.
    h.worldMorphKeys = !plan.noObjects && !r.worldMorphKeys.empty() ? 1 : 0;
    h.settingsVersion = int16_t(3 + (r.settings.plantsFlag ? 1 : 0));
    // One object with a value is enough to turn the field on. worldObject then writes it for each
    // object, zeros included.
    h.worldExtraValues = std::any_of(r.worldObjects.begin(), r.worldObjects.end(),
                                     [](const PackWorldObject& o) { return o.extraValue != 0; })
                             ? 1
                             : 0;
    if (!plan.noObjects) {
        if (options.geometry) {
            h.geometryVersion = 3;
            // Version 3 stores packed light maps and version 5 plain RGB bytes. Both PACK modes
            // use the packed form even when packLightmaps is off.
            if (!(flags & SCENE_PACK_SAVE_NO_LIGHTMAPS))
                h.lightmapsVersion =
                    (flags & (SCENE_PACK_SAVE_PACK | SCENE_PACK_SAVE_PACK32)) || options.packLightmaps ? 3 : 5;
        }
        // Trees bring the weights block with them. If the record has no weights, that block is
        // just an empty list with its end mark.
        if (!r.boneTrees.empty()) {
            h.boneTreesVersion = BONE_TREES_WRITTEN;
            h.boneWeightsVersion = 2;
        }
        if (!r.nodeLists.empty()) {
            h.nodeRecords = 1;
            h.boneWeightsVersion = 2;
        }
        // Weights the record holds are kept even for an object that has neither.
        if (!r.boneWeights.empty()) h.boneWeightsVersion = 2;
    }
    h.vegetationVersion = !plan.noObjects && !r.plants.empty() ? 3 : 0;
    h.sunVersion = 3;
    h.addedFlagTable = 3;
    // These settings cannot be derived from the record's lists, so they are carried over from its
    // header, where gatherProject has put the live values.
    h.spareSetting = old.spareSetting;
    h.plantShadowMode = old.plantShadowMode;
    h.finePrecision = old.finePrecision;
    h.companionTextures = old.companionTextures;
    h.vertexFormatExtra = old.vertexFormatExtra;
    h.addedFaceExtras = 2;
    h.hasSceneText = r.project.sceneText.empty() ? 0 : 1;
    h.hasImage = r.project.image.empty() ? 0 : 1;
    // The block is written when the first text has content, or when the record's header already
    // had it, so a pack that had script texts keeps the block after the first one was emptied.
    h.scriptTextsVersion = !r.project.scriptTexts[0].empty() || old.scriptTextsVersion ? 5 : 0;
    h.animationVersion = r.animation.hasAnimation == 1 && !(flags & SCENE_PACK_SAVE_NO_ANIMATION) ? 8 : 0;
    // Mode 4 keeps counts and face indices at 32 bits, mode 3 cuts them to 16, and 0 means no PACK
    // layout.
    h.packMode = (flags & SCENE_PACK_SAVE_PACK32) ? 4 : (flags & SCENE_PACK_SAVE_PACK) ? 3 : 0;
    // Leaving the animation out also drops the table of locked world objects, which headBlocks
    // writes only when this is set.
    h.worldFlagTable = (flags & SCENE_PACK_SAVE_NO_ANIMATION) ? 0 : 2;
    h.addedStatus = 1;
    h.rawSections = (flags & SCENE_PACK_SAVE_RAW_SECTIONS) ? 1 : 0;
    h.objectLinksVersion = 2;
    // A single texture that is not PNG sets this for the whole file. Each texture's format word
    // then has to say which kind it is.
    h.texturesJ2k = std::any_of(plan.textures.begin(), plan.textures.end(),
                                [](const PackTexture* t) { return t->form != PackImageForm::Png; })
                        ? 1
                        : 0;
    h.lightmapsRgb = 1;
    h.addedPropertyTexts = std::any_of(r.addedObjects.begin(), r.addedObjects.end(),
                                       [](const PackAddedObject& o) { return !o.text.empty(); })
                               ? 1
                               : 0;
    h.filterMode = (flags & SCENE_PACK_SAVE_RAW_OBJECTS) ? 0 : 2;
    h.rawTextures = (flags & SCENE_PACK_SAVE_RAW_TEXTURES) ? 1 : 0;
    // This must stay below the two assignments it overrides. One raw texture switches the whole
    // file to the raw layout, and textures() then refuses any texture that holds no pixels.
    if (hasRawTexture(r) && !(flags & SCENE_PACK_SAVE_NO_TEXTURES)) {
        h.texturesJ2k = 0;
        h.rawTextures = 1;
    }
    h.lightingLevel = old.lightingLevel;
    h.textureSettings = old.textureSettings;
    // The reserved bytes pass through unchanged, so a load and save does not clear them.
    std::memcpy(h.reserved345, old.reserved345, sizeof(h.reserved345));
    return h;
}

// Writes the blocks into `file` (the whole pack) through `section` (one packed section at a time).
class PackWriter {
public:
    // Keeps references to the record, header and plan, so all three must live as long as the
    // writer.
    PackWriter(const ScenePackRecord& r, const ScenePackHeader& h, const Plan& plan, std::string* error)
        : r_(r), h_(h), plan_(plan), error_(error) {
        if (h.rawSections) chunkStreamNoCompress(section_);
        pack_ = h.packMode != 0;
        // PACK decides first: form_ is 2 whenever packMode is set, whatever filterMode says.
        // Without PACK it is 1 for filtered objects and 0 for raw ones.
        form_ = pack_ ? 2 : h.filterMode != 0 ? 1 : 0;
    }

    // Returns false so that a caller can report and leave in one statement. The message is dropped
    // when no error string was given.
    bool fail(const std::string& what) {
        if (error_) *error_ = "The pack cannot be written: " + what;
        return false;
    }

    bool write(std::vector<uint8_t>* out);

private:
    // The section stream goes to the file as {stored size, raw size, stored bytes}.
    bool flushSection() {
        const uint32_t rawSize = chunkStreamSize(section_);
        // The size is checked before packing, so an oversized section costs no compression work
        // and leaves nothing in file_.
        if (rawSize > PACKED_SECTION_MAX_RAW) return fail("a section of " + std::to_string(rawSize) + " bytes is too large.");
        // An empty section is just two zero sizes. Packing is skipped, because a stored size of 0
        // would have no bytes to follow it.
        if (rawSize == 0) {
            putInt(file_, 0);
            putInt(file_, 0);
        } else {
            if (plan_.flags & SCENE_PACK_SAVE_BEST_COMPRESSION) chunkStreamPack(section_);
            else chunkStreamPackFast(section_);
            const uint32_t stored = chunkStreamOutputSize(section_);
            const uint8_t* data = chunkStreamOutputData(section_);
            // Both signs of failure are tested before either size is written: no output data, and
            // the all-ones size.
            if (!data || stored == 0xFFFFFFFFu) return fail("a section could not be packed.");
            putInt(file_, int32_t(stored));
            putInt(file_, int32_t(rawSize));
            chunkStreamPutLargeBlock(file_, data, stored);
        }
        // Without this reset the next block would start with the bytes of this one.
        chunkStreamReset(section_);
        return true;
    }

    // Stores one length and then the bytes. The raw size is not stored, unlike in flushSection, so
    // it has to follow from values written earlier, such as a bump map's width and height.
    bool blob(ChunkStream& s, const std::unique_ptr<PackedSection>& packed) {
        if (!packed) return fail("a packed image could not be made.");
        putInt(s, int32_t(packed->storedSize));
        chunkStreamPutLargeBlock(s, packed->data.data(), packed->storedSize);
        return true;
    }

    // Must be called before counts(), which cuts both numbers to 16 bits in PACK mode: 70000
    // vertices would be stored as 4464. PACK32 and files without PACK pass at any size.
    bool countsFit(const char* what, size_t index, int32_t vertices, int32_t faces) {
        if (h_.packMode == 4 || !pack_ || (vertices <= PACK16_LIMIT && faces <= PACK16_LIMIT)) return true;
        return fail(std::string(what) + " " + std::to_string(index) + " has " + std::to_string(vertices) +
                    " vertices and " + std::to_string(faces) + " faces; PACK holds at most 65535 of each (PACK32 more).");
    }

    void counts(ChunkStream& s, int32_t vertices, int32_t faces) {
        if (pack_ && h_.packMode != 4) {
            chunkStreamPutShort(s, uint16_t(vertices));
            chunkStreamPutShort(s, uint16_t(faces));
        } else {
            putInt(s, vertices);
            putInt(s, faces);
        }
    }

    // 16 bits are enough for PACK because countsFit has limited the mesh to 65535 vertices, so a
    // valid index is at most 65534.
    void faceIndices(ChunkStream& s, const MeshFace& f) {
        if (pack_ && h_.packMode <= 3) {
            chunkStreamPutShort(s, uint16_t(f.v0));
            chunkStreamPutShort(s, uint16_t(f.v1));
            chunkStreamPutShort(s, uint16_t(f.v2));
        } else {
            putInt(s, f.v0);
            putInt(s, f.v1);
            putInt(s, f.v2);
        }
    }

    void name(ChunkStream& s, const MeshObject& mesh) {
        chunkStreamPutBlock(s, mesh.name, pack_ ? PACK_NAME_BYTES : sizeof(mesh.name));
    }

    // Bounds over the positions; each coordinate is then stored quantised against them.
    struct Bounds {
        // The zeros are what a mesh without vertices gets, since boundsOf then never enters its
        // loop.
        float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    };
    // position(i) returns a pointer to three floats, which lets the same code run over mesh
    // vertices and over flat morph keys.
    template <class Position>
    static Bounds boundsOf(int32_t n, Position position) {
        Bounds b;
        for (int32_t i = 0; i < n; ++i) {
            const float* p = position(i);
            for (int a = 0; a < 3; ++a) {
                // The first vertex sets both ends. Starting from the zeros instead would give x
                // values of 5 to 9 a lower bound of 0 and waste precision.
                if (i == 0 || p[a] < b.lo[a]) b.lo[a] = p[a];
                if (i == 0 || p[a] > b.hi[a]) b.hi[a] = p[a];
            }
        }
        return b;
    }
    static void putBounds(ChunkStream& s, const Bounds& b) {
        putFloats(s, b.lo, 3);
        putFloats(s, b.hi, 3);
    }
    // int((c - min) / (max - min) * 65535.0), truncated toward zero; 0 when the extent is 0.
    static void putQuantised(ChunkStream& s, const Bounds& b, const float* p) {
        // With bounds 0 and 10, a coordinate of 2.5 gives 0.25 * 65535 = 16383.75, stored as
        // 16383. An axis with no extent stores 0, which avoids a division by zero; the bounds
        // alone then give the value.
        for (int a = 0; a < 3; ++a) {
            double q = b.hi[a] == b.lo[a] ? 0.0 : double((p[a] - b.lo[a]) / (b.hi[a] - b.lo[a])) * 65535.0;
            // Converting a NaN or an out-of-range double to uint16_t is undefined, so NaN becomes
            // 0 and the rest is clamped first.
            q = std::isnan(q) ? 0.0 : std::clamp(q, 0.0, 65535.0);
            chunkStreamPutShort(s, uint16_t(q));
        }
    }
    // Callers read three floats from this pointer, so it relies on y and z following x directly in
    // Vec3.
    static const float* positionOf(const MeshObject& m, int32_t i) { return &m.vertices[i].position.x; }

    bool worldsPresent() const { return !plan_.noObjects; }

    // Checks that an entry's owner is in the record before the owner is looked up or its index is
    // written. With three objects loaded, 0 to 2 pass; -1 and 3 fail with a message.
    bool ownerLoaded(const char* what, int32_t index, size_t loaded, const char* objects) {
        if (index >= 0 && size_t(index) < loaded) return true;
        return fail(std::string(what) + " names the " + objects + " " + std::to_string(index) + " of " +
                    std::to_string(loaded) + ".");
    }

    // Called before values are read by vertex number, because a list that is too short would be
    // read past its end.
    bool sizeMatches(const char* what, int32_t index, size_t have, size_t need) {
        if (have == need) return true;
        return fail(std::string(what) + " of world object " + std::to_string(index) + " holds " + std::to_string(have) +
                    " values where its vertices take " + std::to_string(need) + ".");
    }

    bool capacities();
    void headBlocks();
    void links();
    bool animation();
    void settings();
    void sun();
    bool vegetation();
    bool geometry();
    bool lightmaps();
    bool worldObjects();
    bool addedObjects();
    void lights();
    bool boneTrees();
    bool nodeRecords();
    bool morphKeys();
    bool extraMeshes();
    bool boneWeights();
    bool textures();
    bool bumps();
    bool embeddedFiles();
    bool trailingBlocks();
    bool worldObject(ChunkStream& s, size_t index);
    bool addedObject(ChunkStream& s, size_t index);
    // Per object one section (`worldRecords` 3) after an int32 count, or one section holding a count
    // (u16 in PACK) and every object.
    template <class One>
    bool objectList(size_t count, bool perObject, One one);

    // Entries of the morph-key and bone-weight blocks: per entry index and section (`worldRecords`
    // 3), or one section holding every entry; -1 ends the list either way.
    template <class Entry, class One>
    bool entries(const std::vector<Entry>& list, One one) {
        // With per-object sections the index stands in file_, outside the packed data, so each
        // entry is an index followed by its own section.
        const bool perObject = h_.worldRecords == 3;
        for (const Entry& entry : list) {
            putInt(perObject ? file_ : section_, entry.worldIndex);
            // one() fills the section and may fail halfway. The half-filled section does no harm,
            // because write() then returns false and its output is never handed out.
            if (!one(section_, entry) || (perObject && !flushSection())) return false;
        }
        if (perObject) {
            putInt(file_, -1);
            return true;
        }
        // In the single-section layout the end mark belongs inside the section, so it must be put
        // there before the flush.
        putInt(section_, -1);
        return flushSection();
    }

    const ScenePackRecord& r_;
    const ScenePackHeader& h_;
    const Plan& plan_;
    std::string* error_;
    bool pack_ = false;
    // 0 is the raw layout, 1 the filtered one and 2 either PACK mode. The object blocks choose
    // their fields and widths by it.
    int form_ = 1;
    ChunkStream file_;
    // Holds one section while it is being filled and is empty between blocks.
    ChunkStream section_;
};

void PackWriter::headBlocks() {
    const ScenePackProjectBlocks& p = r_.project;
    if (h_.hasSceneText) {
        // The block has a fixed size. The buffer starts as zeros and at most SCENE_TEXT_SIZE - 1
        // characters are copied, so the text stays terminated even when it is cut.
        char text[SCENE_TEXT_SIZE] = {};
        std::memcpy(text, p.sceneText.data(), std::min<size_t>(p.sceneText.size(), SCENE_TEXT_SIZE - 1));
        chunkStreamPutBlock(file_, text, sizeof(text));
    }
    if (h_.hasImage) {
        putInt(file_, int32_t(p.image.size()));
        chunkStreamPutLargeBlock(file_, p.image.data(), p.image.size());
    }
    if (h_.scriptTextsVersion) {
        // Variant 5: n counts the NUL, 0 is an empty text.
        auto text = [&](const std::string& t) {
            // For "abc" the length written is 4, followed by the three letters and the NUL. An
            // empty text is the length alone, with no bytes after it.
            if (t.empty()) {
                putInt(file_, 0);
                return;
            }
            putInt(file_, int32_t(t.size() + 1));
            chunkStreamPutLargeBlock(file_, t.c_str(), t.size() + 1);
        };
        // The values stand between the first text and the others, so the texts cannot be written
        // in one loop.
        text(p.scriptTexts[0]);
        for (int32_t v : p.scriptValues) putInt(file_, v);
        for (int i = 1; i < SCENE_SCRIPT_TEXT_COUNT; ++i) text(p.scriptTexts[i]);
    }
    if (h_.worldFlagTable) {
        putTable(file_, r_.worldObjectLocked, 8192);
    }
}

// Each record holds the owner, the number of targets, the kind, the targets, as many 16-bit zeros,
// and then three floats per target. A record with two targets takes 4 + 2 + 2 + 4 + 4 + 24 = 40
// bytes.
void PackWriter::links() {
    putInt(file_, int32_t(r_.links.size()));
    for (const PackObjectLink& link : r_.links) {
        const size_t n = link.targets.size();
        putInt(file_, link.owner);
        chunkStreamPutInt16(file_, int(n));
        chunkStreamPutInt16(file_, link.kind);
        for (int16_t t : link.targets) chunkStreamPutInt16(file_, t);
        putZeros(file_, 2 * n);
        for (size_t i = 0; i < n; ++i) {
            // A target whose three floats are not all in the record gets a zero point, so the
            // block keeps the length that n promises.
            const float zero[3] = {};
            putFloats(file_, i * 3 + 3 <= link.points.size() ? link.points.data() + i * 3 : zero, 3);
        }
    }
}

bool PackWriter::animation() {
    const PackAnimation& a = r_.animation;
    // The tag goes into file_ ahead of the section, so it is not packed. Its four bytes include
    // the closing NUL.
    chunkStreamPutBlock(file_, "ANM", 4);
    ChunkStream& s = section_;
    for (int32_t v : {a.hasAnimation, a.currentKey, a.loopCount, a.keyCount, a.playSpeed}) putInt(s, v);
    putTable(s, a.cutFlags, 8192);
    putInt(s, int32_t(a.world.size()));
    putInt(s, int32_t(a.added.size()));
    // The first setting is written last: elements 1 to 9 go out before element 0.
    putFloats(s, a.settings + 1, 9);
    putFloats(s, a.settings, 1);
    // keyCount is the index of the last key, so there is one key more. With keyCount 4 the camera
    // takes 5 * 10 floats, a world row 6 + 5 * 7 and an added row 6 + 5 * 11.
    const size_t keys = size_t(std::max(a.keyCount, 0)) + 1;
    // Writes exactly keys * width floats. Surplus values are cut and missing ones padded, four
    // zero bytes per float, because the file stores no length per row.
    auto keyed = [&](const std::vector<float>& values, size_t width) {
        // Keys the record lacks are written as zeros.
        const size_t have = std::min(values.size(), keys * width);
        putFloats(s, values.data(), have);
        putZeros(s, (keys * width - have) * 4);
    };
    keyed(a.cameraKeys, 10);
    for (const PackAnimation::Row& row : a.world) {
        putFloats(s, row.base, 6);
        keyed(row.keys, 7);
    }
    for (const PackAnimation::Row& row : a.added) {
        putFloats(s, row.base, 6);
        keyed(row.keys, 11);
    }
    return flushSection();
}

// A fixed block without count or section, so the order and width of each value are the format. A
// single byte stands before each camera value and before storedSettingB, and it must not be
// dropped.
void PackWriter::settings() {
    const PackSettings& s = r_.settings;
    for (int32_t v : {s.modelSettingA, s.modelSettingB, s.highQualityMode, s.storedSettingA, s.modelSettingC}) putInt(file_, v);
    chunkStreamPutByte(file_, 0);
    putInt(file_, s.cameraX);
    chunkStreamPutByte(file_, 0);
    putInt(file_, s.cameraY);
    chunkStreamPutByte(file_, 0);
    chunkStreamPutFloat(file_, s.cameraZoom);
    chunkStreamPutByte(file_, 1);
    putInt(file_, s.storedSettingB);
    putInt(file_, s.scriptSetting);
    putFloats(file_, s.modelSettingALevels, 4);
    chunkStreamPutBlock(file_, s.scriptSettingLevels, 4);
    for (int32_t v : s.visibilityLevels) putInt(file_, v);
    putInt(file_, s.sceneId);
    putInt(file_, s.targetCodeA);
    putInt(file_, s.targetCodeB);
}

// Always 22 floats, 88 bytes, written in this order with no count and no section.
void PackWriter::sun() {
    const PackSunAndSky& s = r_.sun;
    putFloats(file_, s.sceneColour, 4);
    putFloats(file_, s.sceneColour2, 4);
    putFloats(file_, s.dayLightColour, 3);
    putFloats(file_, &s.sunSpare, 1);
    putFloats(file_, s.sunSpareGroup, 4);
    putFloats(file_, s.sunDirection, 3);
    putFloats(file_, s.multiVector, 3);
}

// The whole block is one section that starts with the plant count.
bool PackWriter::vegetation() {
    ChunkStream& s = section_;
    putInt(s, int32_t(r_.plants.size()));
    for (const PackPlant& p : r_.plants) {
        putInt(s, p.kind);
        putFloats(s, p.parameters, 9);
        // The record does not keep this one as a float. The cast makes the parameters one run of
        // 17 floats: 9, this one and 7 more.
        chunkStreamPutFloat(s, float(p.parameter10));
        putFloats(s, p.parameters11to17, 7);
        for (int32_t v : p.blockA) putInt(s, v);
        for (int32_t v : p.blockB) putInt(s, v);
        putFloats(s, p.position, 3);
        putInt(s, p.buildValue);
    }
    return flushSection();
}

// Calls one(section, i) for each object in order. Per object, the count goes into file_ and a
// section follows for each; otherwise the count opens a single section that holds them all. The
// first failure stops the list.
template <class One>
bool PackWriter::objectList(size_t count, bool perObject, One one) {
    if (perObject) {
        putInt(file_, int32_t(count));
        for (size_t i = 0; i < count; ++i)
            if (!one(section_, i) || !flushSection()) return false;
        return true;
    }
    // The short count is used in both PACK modes, so PACK32 widens only the counts inside an
    // object and not this one.
    if (pack_) chunkStreamPutShort(section_, uint16_t(count));
    else putInt(section_, int32_t(count));
    for (size_t i = 0; i < count; ++i)
        if (!one(section_, i)) return false;
    return flushSection();
}

// Writes the precalculated meshes, with the light-map uv as a second pair per vertex. PACK stores
// quantised positions and column-wise faces; the other layouts store plain floats and one record
// after another per face.
bool PackWriter::geometry() {
    return objectList(r_.geometry.size(), h_.worldRecords == 3, [&](ChunkStream& s, size_t index) {
        const MeshObject& m = *r_.geometry[index];
        if (!countsFit("precalculated object", index, m.vertexCount, m.faceCount)) return false;
        counts(s, m.vertexCount, m.faceCount);
        putVec3(s, m.position);
        putVec3(s, m.rotation);
        const Bounds b = boundsOf(m.vertexCount, [&](int32_t i) { return positionOf(m, i); });
        // The bounds must come before the vertices, because a quantised position means nothing
        // without them. Plain floats need none.
        if (pack_) putBounds(s, b);
        for (int32_t i = 0; i < m.vertexCount; ++i) {
            const MeshVertex& v = m.vertices[i];
            if (pack_) putQuantised(s, b, positionOf(m, i));
            else putVec3(s, v.position);
            chunkStreamPutVec2(s, v.uv);
            float chart[2];  // the light-map uv shares the bytes of the blend indices
            // memcpy takes over the bits as they are. Assigning the indices to floats would
            // convert their values and spoil the uv.
            std::memcpy(chart, v.blendIndices, sizeof(chart));
            putFloats(s, chart, 2);
        }
        const MeshFace* faces = m.faces;
        if (pack_) {
            // Column-wise: all indices, the face words, then both light-map columns.
            for (int32_t f = 0; f < m.faceCount; ++f) faceIndices(s, faces[f]);
            // Four fields share 24 bits: texture in bits 0 to 10, tag in 11 to 13, faceByte in 14
            // and 15, faceByte2 in 16 to 19. Texture 5, tag 1, faceByte 2 and faceByte2 3 give 5 +
            // 2048 + 32768 + 196608 = 231429. The masks keep a large value from spilling into its
            // neighbour.
            for (int32_t f = 0; f < m.faceCount; ++f)
                chunkStreamPutInt24(s, int(uint32_t(faces[f].texture) & 0x7ff) | (faces[f].tag & 7) << 11 |
                                           (faces[f].faceByte & 3) << 14 | (faces[f].faceByte2 & 0xf) << 16);
            for (int32_t f = 0; f < m.faceCount; ++f) chunkStreamPutInt24(s, faces[f].origin0);
            for (int32_t f = 0; f < m.faceCount; ++f) chunkStreamPutInt24(s, faces[f].origin1);
            return true;
        }
        for (int32_t f = 0; f < m.faceCount; ++f) {
            const MeshFace& face = faces[f];
            faceIndices(s, face);
            putInt(s, face.texture);
            putInt(s, face.origin0);
            putInt(s, face.origin1);
            chunkStreamPutByte(s, face.faceByte);
            chunkStreamPutByte(s, face.faceByte2);
            // Two zero bytes fill the two single bytes up to four, which makes a face 32 bytes
            // long here.
            putZeros(s, 2);
            putInt(s, face.tag);
        }
        return true;
    });
}

bool PackWriter::lightmaps() {
    // An edge of 0 in the record means the default. The chosen value is both written and used for
    // the map sizes below, so the two always agree.
    const int32_t edge = r_.lightmapEdge ? r_.lightmapEdge : SCENE_PACK_DEFAULT_LIGHTMAP_EDGE;
    putInt(file_, edge);
    putInt(file_, int32_t(r_.lightmaps.size()));
    for (const PackLightmap& map : r_.lightmaps) {
        putInt(file_, map.sizeCode);
        // RGB texels; an RGBA map loses its alpha, a map without (enough) texels gives zeros.
        const size_t side = size_t(map.sizeCode) * size_t(edge) / 4;
        std::vector<uint8_t> rgb(side * side * 3, 0);
        const size_t stride = map.rgb ? 3 : 4;
        // Stops at the last complete texel the map holds. An RGBA map with only 10 bytes gives two
        // texels, and the rest stay black.
        for (size_t t = 0; t < side * side && (t + 1) * stride <= map.texels.size(); ++t)
            std::memcpy(rgb.data() + t * 3, map.texels.data() + t * stride, 3);
        // Version 3 stores a length and packed bytes. Version 5 stores the plain bytes with no
        // length, so their size must follow from the size code and the edge.
        if (h_.lightmapsVersion == 3) {
            if (!blob(file_, packDelta3(rgb.data(), rgb.size()))) return false;
        } else {
            chunkStreamPutLargeBlock(file_, rgb.data(), rgb.size());
        }
    }
    return true;
}

// Writes one object into s, which is section_ for the sectioned layouts and file_ itself for the
// raw one. The order of the fields is shared; form_ and pack_ decide which are present and how
// wide they are.
bool PackWriter::worldObject(ChunkStream& s, size_t index) {
    const PackWorldObject& o = r_.worldObjects[index];
    const MeshObject& m = *o.mesh;
    if (!countsFit("world object", index, m.vertexCount, m.faceCount)) return false;
    name(s, m);
    counts(s, m.vertexCount, m.faceCount);
    if (form_ != 0) {
        // Bit 0x400 of this word carries smoothByTexture. It is cleared first so that an old bit
        // in secondTexture cannot turn it on; a second texture of 3 with smoothing is stored as
        // 0x403.
        putInt(s, (o.secondTexture & ~0x400) | (o.smoothByTexture ? 0x400 : 0));
        if (h_.worldExtraValues == 1) putInt(s, o.extraValue);
    }
    putVec3(s, m.position);
    putVec3(s, m.rotation);
    if (pack_) chunkStreamPutByte(s, o.hasClippedBuffer);
    else putInt(s, o.hasClippedBuffer);
    // All planes of the array are written, whatever planeCount says; the count itself follows
    // further down.
    for (const Plane& plane : m.planes) chunkStreamPutBlock(s, &plane, sizeof(plane));
    // The raw layout has 32 zero bytes here where the others have six pairs of step and size, 48
    // bytes.
    if (form_ == 0) {
        putZeros(s, 32);
    } else {
        for (int k = 0; k < 6; ++k) {
            putInt(s, o.reflectionSteps[k]);
            chunkStreamPutFloat(s, o.reflectionStepSizes[k]);
        }
    }
    // These three words shrink to 16 bits in both PACK modes, while the mesh counts above do so
    // only in PACK.
    for (int32_t word : {m.planeCount, o.kind, o.hidden}) {
        if (pack_) chunkStreamPutShort(s, uint16_t(word));
        else putInt(s, word);
    }
    const Bounds b = boundsOf(m.vertexCount, [&](int32_t i) { return positionOf(m, i); });
    if (pack_) putBounds(s, b);
    for (int32_t i = 0; i < m.vertexCount; ++i) {
        if (pack_) putQuantised(s, b, positionOf(m, i));
        else putVec3(s, m.vertices[i].position);
        chunkStreamPutVec2(s, m.vertices[i].uv);
    }
    for (int32_t f = 0; f < m.faceCount; ++f) {
        const MeshFace& face = m.faces[f];
        faceIndices(s, face);
        if (pack_) {
            // In the PACK modes six bytes follow the three indices, which makes a face 12 bytes in
            // PACK and 18 in PACK32.
            chunkStreamPutShort(s, uint16_t(face.texture));
            chunkStreamPutByte(s, face.faceByte);
            chunkStreamPutByte(s, face.faceByte2);
            chunkStreamPutShort(s, uint16_t(face.tag));
        } else if (form_ == 1) {
            putInt(s, face.texture);
            chunkStreamPutByte(s, face.faceByte);
            chunkStreamPutByte(s, face.faceByte2);
            putZeros(s, 2);
            putInt(s, face.tag);
        } else {
            // In the raw layout texture and texture2 share the four bytes that the filtered layout
            // gives to texture alone, so a face takes 24 bytes in both.
            chunkStreamPutInt16(s, face.texture);
            chunkStreamPutInt16(s, face.texture2);
            chunkStreamPutByte(s, face.faceByte);
            chunkStreamPutByte(s, face.faceByte2);
            putZeros(s, 2);
            putInt(s, face.tag);
        }
    }
    return true;
}

// The raw layout puts the count and the objects straight into file_ with no section around them.
// The others go through objectList.
bool PackWriter::worldObjects() {
    if (form_ == 0) {
        putInt(file_, int32_t(r_.worldObjects.size()));
        for (size_t i = 0; i < r_.worldObjects.size(); ++i)
            if (!worldObject(file_, i)) return false;
        return true;
    }
    return objectList(r_.worldObjects.size(), h_.worldRecords == 3,
                      [&](ChunkStream& s, size_t index) { return worldObject(s, index); });
}

// Checks the counts and morph keys before its first byte is written, then emits the header fields,
// the optional texts, the vertices or morph keys, and the faces.
bool PackWriter::addedObject(ChunkStream& s, size_t index) {
    const PackAddedObject& o = r_.addedObjects[index];
    const MeshObject& m = *o.mesh;
    if (!countsFit("added object", index, m.vertexCount, m.faceCount)) return false;
    const size_t keys = o.morphKeys.size();
    if (keys > size_t(SCENE_PACK_MAX_MORPH_KEYS))
        return fail("added object " + std::to_string(index) + " has " + std::to_string(keys) + " morph keys, more than " +
                    std::to_string(SCENE_PACK_MAX_MORPH_KEYS) + ".");
    // The quantising loop below reads three floats per vertex from each key, so a key of another
    // length would be read past its end or leave values out.
    for (const std::vector<float>& key : o.morphKeys)
        if (key.size() != size_t(m.vertexCount) * 3)
            return fail("a morph key of added object " + std::to_string(index) + " does not match its " +
                        std::to_string(m.vertexCount) + " vertices.");
    name(s, m);
    putInt(s, o.objectStatus);
    counts(s, m.vertexCount, m.faceCount);
    if (form_ != 0) putInt(s, o.secondTexture);
    putVec3(s, m.position);
    putVec3(s, m.rotation);
    if (pack_) {
        chunkStreamPutShort(s, uint16_t(o.kind));
        chunkStreamPutShort(s, uint16_t(keys));
    } else {
        putInt(s, o.kind);
        putInt(s, int32_t(keys));
    }
    if (form_ != 0) chunkStreamPutByte(s, o.envMapped ? 1 : 0);
    if (h_.addedPropertyTexts) {
        const std::string text = o.text.substr(0, SCENE_PACK_MAX_PROPERTY_TEXT);
        chunkStreamPutString(s, text.c_str());
        // Only the placements that exist are written, each after its number, and -1 ends the list.
        // With placements 0 and 2 the block reads 0, nine floats, 2, nine floats, -1.
        for (int k = 0; k < 4; ++k) {
            if (!o.hasPlacement[k]) continue;
            putInt(s, k);
            putFloats(s, o.placements[k], 9);
        }
        putInt(s, -1);
    }
    auto uvs = [&] {
        for (int32_t i = 0; i < m.vertexCount; ++i) chunkStreamPutVec2(s, m.vertices[i].uv);
    };
    // An object with morph keys does not store its mesh positions; the keys take their place. The
    // uv does not change between keys, so one set before them is enough outside the raw layout.
    if (keys > 0) {
        if (form_ != 0) uvs();
        for (const std::vector<float>& key : o.morphKeys) {
            if (form_ == 0) uvs();  // the raw form repeats the uv before every key
            if (!pack_) {
                putFloats(s, key.data(), key.size());
                continue;
            }
            // Each key has its own bounds, so a key with small extent keeps fine steps even when
            // another key is far larger.
            const Bounds b = boundsOf(m.vertexCount, [&](int32_t i) { return key.data() + size_t(i) * 3; });
            putBounds(s, b);
            for (int32_t i = 0; i < m.vertexCount; ++i) putQuantised(s, b, key.data() + size_t(i) * 3);
        }
    } else {
        const Bounds b = boundsOf(m.vertexCount, [&](int32_t i) { return positionOf(m, i); });
        if (pack_) putBounds(s, b);
        for (int32_t i = 0; i < m.vertexCount; ++i) {
            if (pack_) putQuantised(s, b, positionOf(m, i));
            else putVec3(s, m.vertices[i].position);
            chunkStreamPutVec2(s, m.vertices[i].uv);
        }
    }
    // Outside the raw layout texture2 is stored only for an environment-mapped object. The
    // envMapped byte written earlier announces it, so both must come from the same flag.
    const bool texture2 = form_ == 0 || o.envMapped;
    for (int32_t f = 0; f < m.faceCount; ++f) {
        const MeshFace& face = m.faces[f];
        faceIndices(s, face);
        // PACK and raw files use 16 bits for the texture numbers and the filtered layout uses 32.
        if (pack_ || form_ == 0) {
            chunkStreamPutInt16(s, face.texture);
            if (texture2) chunkStreamPutInt16(s, face.texture2);
        } else {
            putInt(s, face.texture);
            if (texture2) putInt(s, face.texture2);
        }
        if (form_ != 0) chunkStreamPutByte(s, face.faceByte);
    }
    return true;
}

// The same split as for world objects, but here an addedRecords value of 2 stands for one section
// per object.
bool PackWriter::addedObjects() {
    if (form_ == 0) {
        putInt(file_, int32_t(r_.addedObjects.size()));
        for (size_t i = 0; i < r_.addedObjects.size(); ++i)
            if (!addedObject(file_, i)) return false;
        return true;
    }
    return objectList(r_.addedObjects.size(), h_.addedRecords == 2,
                      [&](ChunkStream& s, size_t index) { return addedObject(s, index); });
}

// Each light takes 44 bytes in file_: eight floats, the switch, the falloff and one more integer.
void PackWriter::lights() {
    putInt(file_, int32_t(r_.lights.size()));
    for (const PackLight& light : r_.lights) {
        putFloats(file_, light.slot, 8);
        putInt(file_, light.sceneSwitch);
        chunkStreamPutFloat(file_, light.falloff);
        putInt(file_, light.values);
    }
}

bool PackWriter::boneTrees() {
    for (const PackBoneTree& entry : r_.boneTrees) {
        if (!ownerLoaded("a bone tree", entry.worldIndex, r_.worldObjects.size(), "world object")) return false;
        // A tree the section cannot hold is left out, as the scene's writer leaves it out.
        BoneTree* tree = entry.tree.get();
        // The test comes before anything of this entry is written, so a skipped tree leaves no
        // trace in the list.
        if (!tree || !tree->root || !boneTreeCheckLimits(tree)) continue;
        putInt(file_, entry.worldIndex);
        putInt(file_, entry.boneSetting1);
        putInt(file_, entry.boneSetting2);
        const std::vector<uint8_t> bytes = boneTreeSectionBytes(tree);
        chunkStreamPutLargeBlock(file_, bytes.data(), bytes.size());
    }
    putInt(file_, -1);
    return true;
}

// Each list gives its world object and node count, then for each node the pivot, the number of
// children and their positions in this list. capacities() has already checked that each child is
// in range.
bool PackWriter::nodeRecords() {
    for (const PackNodeList& list : r_.nodeLists) {
        if (!ownerLoaded("a node list", list.worldIndex, r_.worldObjects.size(), "world object")) return false;
        if (list.nodes.size() > size_t(SCENE_PACK_MAX_NODES))
            return fail("world object " + std::to_string(list.worldIndex) + " has more than " +
                        std::to_string(SCENE_PACK_MAX_NODES) + " nodes.");
        putInt(file_, list.worldIndex);
        putInt(file_, int32_t(list.nodes.size()));
        for (const PackNodeList::Node& node : list.nodes) {
            putFloats(file_, node.pivot, 3);
            putInt(file_, int32_t(node.children.size()));
            for (int32_t child : node.children) putInt(file_, child);
        }
    }
    putInt(file_, -1);
    return true;
}

// The vertex count is taken from the world object and not from the entry, so each key is measured
// against the mesh in the same file.
bool PackWriter::morphKeys() {
    auto one = [&](ChunkStream& s, const PackMorphKeys& entry) {
        if (!ownerLoaded("world morph keys", entry.worldIndex, r_.worldObjects.size(), "world object")) return false;
        const int32_t nv = r_.worldObjects[size_t(entry.worldIndex)].mesh->vertexCount;
        putInt(s, nv);
        putInt(s, int32_t(entry.keys.size()));
        for (const std::vector<float>& key : entry.keys) {
            if (!sizeMatches("a morph key", entry.worldIndex, key.size(), size_t(nv) * 3)) return false;
            putFloats(s, key.data(), key.size());
        }
        return true;
    };
    return entries(r_.worldMorphKeys, one);
}

// Vertices and faces keep full floats and 32-bit numbers here, even in PACK files, so countsFit is
// not needed.
bool PackWriter::extraMeshes() {
    for (const PackExtraMesh& entry : r_.extraMeshes) {
        if (!ownerLoaded("an extra mesh", entry.addedIndex, r_.addedObjects.size(), "added object")) return false;
        // The flag belongs to the added object that owns the mesh. It is stored in the section and
        // decides whether each face has a texture2.
        const bool env = r_.addedObjects[size_t(entry.addedIndex)].envMapped;
        const MeshObject& m = *entry.mesh;
        putInt(file_, entry.addedIndex);
        ChunkStream& s = section_;
        putInt(s, m.vertexCount);
        putInt(s, m.faceCount);
        chunkStreamPutByte(s, env ? 1 : 0);
        for (int32_t i = 0; i < m.vertexCount; ++i) {
            putVec3(s, m.vertices[i].position);
            chunkStreamPutVec2(s, m.vertices[i].uv);
        }
        for (int32_t f = 0; f < m.faceCount; ++f) {
            const MeshFace& face = m.faces[f];
            putInt(s, face.v0);
            putInt(s, face.v1);
            putInt(s, face.v2);
            putInt(s, face.texture);
            if (env) putInt(s, face.texture2);
            chunkStreamPutByte(s, face.faceByte);
        }
        if (!flushSection()) return false;
    }
    putInt(file_, -1);
    return true;
}

// Both lists must hold four values for each vertex of the owner. A vertex takes 32 bytes: four
// integer indices, then four float weights.
bool PackWriter::boneWeights() {
    auto one = [&](ChunkStream& s, const PackBoneWeights& entry) {
        if (!ownerLoaded("bone weights", entry.worldIndex, r_.worldObjects.size(), "world object")) return false;
        const int32_t nv = r_.worldObjects[size_t(entry.worldIndex)].mesh->vertexCount;
        if (!sizeMatches("bone indices", entry.worldIndex, entry.indices.size(), size_t(nv) * 4) ||
            !sizeMatches("bone weights", entry.worldIndex, entry.weights.size(), size_t(nv) * 4))
            return false;
        putInt(s, nv);
        for (size_t v = 0; v < size_t(nv); ++v) {
            for (int k = 0; k < 4; ++k) putInt(s, entry.indices[v * 4 + size_t(k)]);
            putFloats(s, entry.weights.data() + v * 4, 4);
        }
        return true;
    };
    return entries(r_.boneWeights, one);
}

// Writes one entry per planned slot and ends with -1. The header chooses between two layouts for
// the whole file: raw pixels with a width and height, or encoded copies with a byte length.
bool PackWriter::textures() {
    for (const PackTexture* t : plan_.textures) {
        if (t->slot < 0 || t->slot >= SCENE_PACK_SLOT_COUNT)
            return fail("a texture names the slot " + std::to_string(t->slot) + ".");
        putInt(file_, t->slot);
        if (h_.rawTextures) {
            // The raw layout stores no byte length, so the data must match width * height * 4
            // exactly or the following entry would be read from the wrong place.
            if (t->form != PackImageForm::Raw || t->width < 1 || t->height < 1 ||
                t->data.size() != size_t(t->width) * size_t(t->height) * 4)
                return fail("texture slot " + std::to_string(t->slot) +
                            " holds no pixels, and raw textures store pixels only.");
            putInt(file_, t->slotTag);
            chunkStreamPutByte(file_, t->alphaPercent);
            chunkStreamPutByte(file_, t->remapMode);
            chunkStreamPutInt16(file_, t->remapParam);
            putInt(file_, t->width);
            putInt(file_, t->height);
            chunkStreamPutLargeBlock(file_, t->data.data(), t->data.size());
            continue;
        }
        // The high half of the format word names the copy; 0 leaves it to `texturesJ2k` (0: PNG).
        const int32_t kind = h_.texturesJ2k ? (t->form == PackImageForm::J2k ? 2 : 1) : 0;
        // The word carries the copy's kind above 16 bits of slotTag. A JPEG 2000 copy with tag 7
        // gives 2 * 65536 + 7 = 131079. The raw layout above has no kind and writes the tag in
        // full.
        putInt(file_, kind << 16 | (t->slotTag & 0xffff));
        chunkStreamPutByte(file_, t->alphaPercent);
        chunkStreamPutByte(file_, t->remapMode);
        chunkStreamPutInt16(file_, t->remapParam);
        putInt(file_, int32_t(t->data.size()));
        chunkStreamPutLargeBlock(file_, t->data.data(), t->data.size());
    }
    putInt(file_, -1);
    return true;
}

// Height maps have one byte per texel. They are stored as raw heights, as packed heights or as a
// JPEG 2000 copy, depending on the header and on the form the record holds.
bool PackWriter::bumps() {
    for (const PackBump* b : plan_.bumps) {
        if (b->slot < 0 || b->slot >= SCENE_PACK_SLOT_COUNT)
            return fail("a bump map names the slot " + std::to_string(b->slot) + ".");
        // Raw and Packed both mean plain height bytes in the record; the second is packed only
        // while it is being written.
        const bool heights = b->form == PackImageForm::Raw || b->form == PackImageForm::Packed;
        const size_t texels = size_t(b->width) * size_t(b->height);
        if (heights && b->data.size() != texels)
            return fail("bump slot " + std::to_string(b->slot) + " holds " + std::to_string(b->data.size()) +
                        " height values for " + std::to_string(texels) + " texels.");
        // As with textures, the raw layout has no byte length. The size check above makes sure
        // that width and height describe the data.
        if (h_.rawTextures) {
            if (!heights)
                return fail("bump slot " + std::to_string(b->slot) +
                            " holds only a JPEG 2000 copy, and raw bump maps store height values only.");
            putInt(file_, b->slot);
            putInt(file_, b->width);
            putInt(file_, b->height);
            chunkStreamPutLargeBlock(file_, b->data.data(), b->data.size());
            continue;
        }
        if (h_.texturesJ2k) {
            // Only maps of at least 32 texels on a side go in this form; smaller ones are left out.
            if (b->width < 32 && b->height < 32) continue;
            // Reached only by maps with a side of 32 or more, since smaller ones were skipped just
            // before. A small map without a JPEG 2000 copy therefore does not stop the save.
            if (heights)
                return fail("bump slot " + std::to_string(b->slot) +
                            " has no JPEG 2000 copy, which files with JPEG 2000 textures need.");
        }
        putInt(file_, b->slot);
        putInt(file_, b->width);
        putInt(file_, b->height);
        if (!heights) {
            // 2 marks a JPEG 2000 copy and 1 packed heights. Both are followed by a length and the
            // bytes.
            putInt(file_, 2);
            putInt(file_, int32_t(b->data.size()));
            chunkStreamPutLargeBlock(file_, b->data.data(), b->data.size());
        } else {
            putInt(file_, 1);
            if (!blob(file_, packDelta1(b->data.data(), b->data.size()))) return false;
        }
    }
    putInt(file_, -1);
    return true;
}

bool PackWriter::embeddedFiles() {
    for (const PackEmbeddedFile& f : r_.embeddedFiles) {
        // The text after the last separator.
        const size_t cut = f.name.find_last_of("/\\");
        const std::string name = cut == std::string::npos ? f.name : f.name.substr(cut + 1);
        if (!scenePackEmbeddedNameValid(name))
            return fail("the embedded file \"" + f.name + "\" has no base name a pack can hold.");
        // The entry (name, size and bytes) is one length-prefixed block, capped like the project image.
        if (f.bytes.size() > sceneEmbeddedFileMaxBytes(name.size()))
            return fail("the embedded file \"" + name + "\" is larger than a pack entry holds.");
        putInt(file_, EMBEDDED_FILE_MARKER);
        // The length covers the name with its NUL, the four-byte size and the data, but not
        // itself. The name "a.txt" with 10 bytes of data gives 5 + 1 + 4 + 10 = 20.
        putInt(file_, int32_t(name.size() + 1 + 4 + f.bytes.size()));
        chunkStreamPutString(file_, name.c_str());
        putInt(file_, int32_t(f.bytes.size()));
        chunkStreamPutLargeBlock(file_, f.bytes.data(), f.bytes.size());
    }
    putInt(file_, -1);
    return true;
}

// Writes the colour of each texture slot, then the point clouds. Both blocks are in every file; a
// file without objects has an empty point list.
bool PackWriter::trailingBlocks() {
    putInt(file_, SCENE_PACK_SLOT_COLOURS_MARKER);
    putInt(file_, SCENE_PACK_SLOT_COUNT);
    std::vector<uint32_t> colours(SCENE_PACK_SLOT_COUNT, SCENE_PACK_UNUSED_SLOT_COLOUR);
    // The record's table is used only when it has the full length. Otherwise each slot starts with
    // the unused colour.
    if (r_.hasSlotColours && r_.slotColours.size() == colours.size()) colours = r_.slotColours;
    if (!(plan_.flags & SCENE_PACK_SAVE_NO_TEXTURES)) {
        // Recomputed for slots in use whose pixels are at hand; an encoded copy keeps its stored colour.
        std::vector<bool> used(SCENE_PACK_SLOT_COUNT, false);
        for (const PackTexture* t : plan_.textures) {
            if (t->slot < 0 || t->slot >= SCENE_PACK_SLOT_COUNT) continue;
            used[size_t(t->slot)] = true;
            // averageColour does not check its input, so the size is tested here before it reads
            // any texel.
            if (t->form == PackImageForm::Raw && t->width > 0 && t->height > 0 &&
                t->data.size() == size_t(t->width) * size_t(t->height) * 4)
                colours[size_t(t->slot)] = averageColour(*t);
        }
        // A slot without a texture in this file loses the colour the record gave it. When textures
        // are left out on purpose this step is skipped too, and the record's colours are kept.
        for (size_t i = 0; i < colours.size(); ++i)
            if (!used[i]) colours[i] = SCENE_PACK_UNUSED_SLOT_COLOUR;
    }
    for (uint32_t c : colours) putInt(file_, int32_t(c));
    putInt(file_, SCENE_PACK_POINT_DATA_MARKER);
    putInt(file_, r_.pointCloudSize);
    // Point clouds: every world object without faces, with its normal and colour per vertex.
    for (size_t i = 0; worldsPresent() && i < r_.worldObjects.size(); ++i) {
        const MeshObject& m = *r_.worldObjects[i].mesh;
        if (m.faceCount != 0) continue;
        putInt(file_, int32_t(i));
        const PackPointData* stored = nullptr;
        // The search does not stop at the first hit, so the last entry for an object counts, as
        // with slots in bySlot.
        for (const PackPointData& p : r_.pointData)
            if (p.worldIndex == int32_t(i)) stored = &p;
        if (stored && !sizeMatches("point data", int32_t(i), stored->values.size(), size_t(m.vertexCount) * 7))
            return false;
        for (int32_t v = 0; v < m.vertexCount; ++v) {
            // A record without stored values falls back to the mesh's own normals and colours, in
            // the same seven-float order.
            if (stored) {
                putFloats(file_, stored->values.data() + size_t(v) * 7, 7);
            } else {
                putVec3(file_, m.vertices[v].normal);
                putFloats(file_, &m.vertices[v].colour.x, 4);
            }
        }
    }
    putInt(file_, -1);
    return true;
}

// Counts past what a reader takes would give a file that is refused on loading.
bool PackWriter::capacities() {
    // Accepts a count equal to the limit and fails above it, naming both numbers in the message.
    auto within = [&](const char* what, size_t n, size_t limit) {
        if (n <= limit) return true;
        return fail(std::string(what) + ": " + std::to_string(n) + ", more than the " + std::to_string(limit) +
                    " a pack holds.");
    };
    if (!within("world objects", r_.worldObjects.size(), SCENE_PACK_MAX_OBJECTS) ||
        !within("added objects", r_.addedObjects.size(), SCENE_PACK_MAX_OBJECTS) ||
        !within("precalculated objects", r_.geometry.size(), SCENE_PACK_MAX_OBJECTS) ||
        !within("lights", r_.lights.size(), SCENE_PACK_MAX_LIGHTS) ||
        !within("plants", r_.plants.size(), SCENE_PACK_MAX_PLANTS) ||
        !within("link records", r_.links.size(), SCENE_PACK_MAX_LINK_RECORDS) ||
        !within("animation world rows", r_.animation.world.size(), SCENE_PACK_MAX_OBJECTS) ||
        !within("animation added rows", r_.animation.added.size(), SCENE_PACK_MAX_OBJECTS))
        return false;
    // Checked only when the animation block will be written, so a bad key number does not stop a
    // save that leaves the animation out.
    if (h_.animationVersion && (r_.animation.keyCount < 0 || r_.animation.keyCount > SCENE_PACK_MAX_LAST_KEY))
        return fail("the animation's last key " + std::to_string(r_.animation.keyCount) + " is not 0 to " +
                    std::to_string(SCENE_PACK_MAX_LAST_KEY) + ".");
    for (const PackObjectLink& link : r_.links)
        if (!within("links of a record", link.targets.size(), SCENE_PACK_MAX_LINKS)) return false;
    for (const PackNodeList& list : r_.nodeLists)
        for (const PackNodeList::Node& node : list.nodes) {
            // A child is a position in the same list: a list of three nodes accepts 0, 1 and 2.
            // nodeRecords writes these numbers without another look.
            if (!within("children of a node", node.children.size(), SCENE_PACK_MAX_NODE_CHILDREN)) return false;
            for (int32_t child : node.children)
                if (child < 0 || size_t(child) >= list.nodes.size())
                    return fail("a node of world object " + std::to_string(list.worldIndex) + " names the child " +
                                std::to_string(child) + " of " + std::to_string(list.nodes.size()) + ".");
        }
    for (const PackMorphKeys& keys : r_.worldMorphKeys)
        if (!within("morph keys of a world object", keys.keys.size(), SCENE_PACK_MAX_MORPH_KEYS)) return false;
    // Only the planned images are checked. One that a later record for the same slot replaces is
    // never written, so its size does not matter.
    for (const PackTexture* t : plan_.textures) {
        if (!within("bytes of a texture", t->data.size(), SCENE_IMAGE_LIMIT)) return false;
        if (t->form == PackImageForm::Raw && (t->width > SCENE_PACK_MAX_SIDE || t->height > SCENE_PACK_MAX_SIDE))
            return fail("texture slot " + std::to_string(t->slot) + " is wider or taller than " +
                        std::to_string(SCENE_PACK_MAX_SIDE) + ".");
    }
    // Negative sides have to be refused here, because bumps() turns width and height into size_t,
    // where they would become huge. This message replaces the one that within() may have set.
    for (const PackBump* b : plan_.bumps)
        if (b->width < 0 || b->height < 0 || b->width > SCENE_PACK_MAX_SIDE || b->height > SCENE_PACK_MAX_SIDE ||
            !within("bytes of a bump map", b->data.size(), SCENE_IMAGE_LIMIT))
            return fail("bump slot " + std::to_string(b->slot) + " has sides outside 0 to " +
                        std::to_string(SCENE_PACK_MAX_SIDE) + " or more bytes than a pack holds.");
    return true;
}

// Emits the blocks in the one order the format knows. The file has no table of offsets, so the
// place of a block depends on the blocks before it, and each optional one must be written exactly
// when its header field says so.
bool PackWriter::write(std::vector<uint8_t>* out) {
    if (!capacities()) return false;
    uint8_t header[SCENE_PACK_HEADER_SIZE];
    scenePackWriteHeader(h_, header);
    chunkStreamPutBlock(file_, header, sizeof(header));
    headBlocks();
    if (h_.objectLinksVersion) links();
    if (h_.animationVersion && !animation()) return false;
    settings();
    sun();
    if (h_.vegetationVersion && !vegetation()) return false;
    if (h_.geometryVersion && !geometry()) return false;
    if (h_.lightmapsVersion && !lightmaps()) return false;
    if (h_.worldRecords && !worldObjects()) return false;
    if (h_.addedRecords && !addedObjects()) return false;
    // This table and the settings, sun and trailing blocks are written in every file, so they have
    // no header test.
    putTable(file_, r_.addedFlags, 8192);
    if (h_.lightsVersion) lights();
    if (h_.boneTreesVersion && !boneTrees()) return false;
    if (h_.nodeRecords && !nodeRecords()) return false;
    if (h_.worldMorphKeys && !morphKeys()) return false;
    if (h_.addedExtraMeshes && !extraMeshes()) return false;
    if (h_.boneWeightsVersion && !boneWeights()) return false;
    if (h_.texturesVersion && !textures()) return false;
    if (h_.bumpsVersion && !bumps()) return false;
    if (h_.embeddedFilesVersion && !embeddedFiles()) return false;
    if (!trailingBlocks()) return false;
    // The stream is joined into one run of bytes before it is copied. out is assigned only here,
    // so after a failure it still holds what it held before.
    const uint8_t* flat = chunkStreamFlatten(file_);
    out->assign(flat, flat + chunkStreamSize(file_));
    return true;
}

}  // namespace

// Builds a record with no objects or textures, just one script text and start values for the
// settings and the sun. Whatever is not set here keeps the default of the record's own types.
ScenePackRecord scenePackProgramRecord(const std::string& script) {
    ScenePackRecord r;
    r.project.scriptTexts[0] = script;
    PackSettings& s = r.settings;
    s.modelSettingA = s.modelSettingB = 0;
    s.cameraZoom = 15.0f;
    s.hasStoredSettingB = true;
    for (int32_t& level : s.visibilityLevels) level = 15;
    s.targetCodeA = s.targetCodeB = 0;
    PackSunAndSky& sun = r.sun;
    // A script that never sets its ambient sees a new scene's colours, not white: once the lighting
    // renders are on, the scene colour is the ambient term of every lit draw.
    for (int i = 0; i < 4; ++i) sun.sceneColour[i] = sun.sceneColour2[i] = SCENE_DEFAULT_COLOUR[i];
    for (float& c : sun.dayLightColour) c = 1.0f;
    sun.sunDirection[1] = -1.0f;
    sun.hasMultiVector = true;
    r.hasSettings = r.hasSun = true;
    return r;
}

// Gives the same header that scenePackRecordBytes writes for the same record and options, since
// both go through makePlan and refreshHeader. The plan lives only for this call, and the header
// keeps no pointer into it.
ScenePackHeader scenePackRefreshHeader(const ScenePackRecord& record, const ScenePackSaveOptions& options) {
    return refreshHeader(record, options, makePlan(record, options));
}

bool scenePackRecordBytes(const ScenePackRecord& record, const ScenePackSaveOptions& options,
                          std::vector<uint8_t>* out, std::string* error) {
    const Plan plan = makePlan(record, options);
    const ScenePackHeader h = refreshHeader(record, options, plan);
    // The writer refers to plan and h, so both have to be local variables that outlive it and not
    // temporaries.
    PackWriter writer(record, h, plan, error);
    // Raw object records leave the loader reading every block raw: geometry, packed light maps and
    // encoded bump maps would then be misread.
    if (h.filterMode == 0 && h.geometryVersion)
        return writer.fail("save flag 0x20 (raw objects) cannot carry the precalculated geometry.");
    // Raw textures are exempt because the bump maps are then stored as plain heights and not
    // encoded.
    if (h.filterMode == 0 && h.bumpsVersion && !h.rawTextures)
        return writer.fail("save flag 0x20 (raw objects) cannot carry encoded bump maps.");
    return writer.write(out);
}

// Builds all bytes before it touches the disk, so a record the writer refuses creates no file and
// leaves the old pack in place.
bool scenePackWriteRecord(const ScenePackRecord& record, const char* path, const ScenePackSaveOptions& options,
                          std::string* error) {
    std::vector<uint8_t> bytes;
    if (!scenePackRecordBytes(record, options, &bytes, error)) return false;
    // A temporary file beside the target, renamed over it once everything is written.
    std::string temp = std::string(path) + ".XXXXXX";
    // mkstemp replaces the six X characters inside temp with the name it chose, so temp is the
    // name to use from here on. Being in the target's directory, the file can be renamed without
    // crossing to another file system.
    const int fd = ::mkstemp(temp.data());
    auto failed = [&](const char* what) {
        if (error) *error = "The pack \"" + std::string(path) + "\" cannot be " + what + ": " + std::strerror(errno) + ".";
        return false;
    };
    if (fd < 0) return failed("created");
    size_t done = 0;
    // write may take fewer bytes than offered, so the loop goes on from the part already done. An
    // interrupted call is simply repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // close and unlink may change errno, and failed() reads it for the message, so it is
            // saved and put back. A write that returned 0 without an error code is reported as
            // EIO.
            const int saved = errno ? errno : EIO;
            ::close(fd);
            ::unlink(temp.c_str());
            errno = saved;
            return failed("written");
        }
        done += size_t(n);
    }
    // Some write errors show up only on closing, so this result has to be checked before the old
    // file is replaced.
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return failed("written");
    }
    // mkstemp makes the file private; a pack is an ordinary document.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temp.c_str(), 0666 & ~mask);
    // rename puts the finished file in place in one step, so a reader sees either the old pack or
    // the new one. The mode was set before this; with a mask of 022 it is 0644. On failure only
    // the temporary file is removed.
    if (std::rename(temp.c_str(), path) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return failed("replaced");
    }
    return true;
}
