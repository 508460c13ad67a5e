#pragma once

// The one mesh record of the engine and its vertex and face records. The vertex and face layouts are
// fixed (the serialiser, the vertex-buffer builder and physics address them by field); the object
// record's field order follows the order the subsystems agreed on, with the rows other subsystems
// own kept under neutral names until those subsystems give them meaning.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "foundation/lists/linked_list.h"
#include "foundation/maths/mat4.h"
#include "foundation/maths/plane.h"
#include "foundation/maths/vec.h"
#include "mesh/physics_body.h"

struct PairItem;
template <class Item>
struct PairListOf;
using PairList = PairListOf<PairItem>;

struct EffectBuffer; // device-layer buffer record

// The array allocation of vertices and faces: zeroed memory from calloc, so that a large array is
// fresh zero pages the system fills as they are first written, not a memset before the work starts
// (a split of millions of faces then looks at the stop request from its first page on).
void* meshZeroedArray(size_t bytes);
void meshFreeArray(void* block) noexcept;
struct PlanarChart;  // mesh/mapping/planar_charts.h
struct NormalGrid;   // mesh/mesh_normals.cpp, alive only during one smoothing call
struct PhysicsConstraint; // physics's constraint record

inline constexpr int32_t MESH_MAX_MORPH_KEYS = 1024;
inline constexpr int32_t MESH_NAME_SIZE = 128;
inline constexpr int32_t MESH_FLAG_PHYSICS_BODY = 0x100;

struct MeshVertex {
    Vec3 position;      // local position
    Vec3 position2;     // second position slot (animation, deformation, instance transforms)
    Vec3 worldPosition;
    Vec3 normal;
    Vec3 worldNormal;
    Vec2 uv;
    Vec4 colour;           // RGBA
    int16_t blendIndices[4]; // the same 8 bytes serve as the light-map pair chartUv
    int32_t mark;          // working mark of the geometry operations
    int32_t aux;           // vertex tag / smoothing participation; kept through copies
    int16_t group;         // weld group or lattice cell
    uint32_t aux2;         // a float or an integer cell key, kept through copies

    static void* operator new[](size_t bytes) { return meshZeroedArray(bytes); }
    static void operator delete[](void* block) noexcept { meshFreeArray(block); }
}; // 108 bytes
static_assert(sizeof(MeshVertex) == 108);
static_assert(offsetof(MeshVertex, blendIndices) == 84);
static_assert(offsetof(MeshVertex, group) == 100);
static_assert(offsetof(MeshVertex, aux2) == 104);

struct MeshFace {
    int32_t v0, v1, v2;          // vertex indices in winding order
    MeshVertex* p0;              // the same vertices as pointers; rebuilt by meshRelinkFaceVertices
    MeshVertex* p1;
    MeshVertex* p2;
    Vec3 normal;
    Vec3 worldNormal;
    int32_t tag;                 // selection group
    float radius;                // radius around the face centre (scratch of several operations)
    // Corner block: one storage area seen through the accessors below. Bytes 0..23 are cornerUv[3];
    // bytes 0..11 are also neighbour[3], edgeOwner[3] or collisionCentre; bytes 12..23 are also centre
    // or halfExtent (the second half of corner 1 and all of corner 2). Writing one view destroys the
    // others.
    unsigned char corner[24];
    int16_t texture;
    int16_t texture2;
    uint8_t ref;
    uint8_t cell;                // deform-lattice cell
    int32_t origin0, origin1;    // carried from face to face by builders and tessellation
    int16_t mark;                // selection mark
    int16_t mark2;
    uint8_t faceByte;            // serialised
    uint8_t faceByte2;           // carried by the mesh builder
    int16_t savedTag;            // low 16 bits of tag while tag holds region numbers

    static void* operator new[](size_t bytes) { return meshZeroedArray(bytes); }
    static void operator delete[](void* block) noexcept { meshFreeArray(block); }
}; // 120 bytes (104 in 32 bits)
#if defined(__x86_64__)
static_assert(sizeof(MeshFace) == 120);
static_assert(offsetof(MeshFace, p0) == 16);
static_assert(offsetof(MeshFace, tag) == 64);
static_assert(offsetof(MeshFace, corner) == 72);
static_assert(offsetof(MeshFace, texture) == 96);
static_assert(offsetof(MeshFace, origin0) == 104);
static_assert(offsetof(MeshFace, savedTag) == 118);
#elif defined(__i386__)
static_assert(sizeof(MeshFace) == 104);
static_assert(offsetof(MeshFace, p0) == 12);
static_assert(offsetof(MeshFace, tag) == 48);
static_assert(offsetof(MeshFace, corner) == 56);
static_assert(offsetof(MeshFace, texture) == 80);
static_assert(offsetof(MeshFace, origin0) == 88);
static_assert(offsetof(MeshFace, savedTag) == 102);
#endif

inline constexpr size_t FACE_CORNER_HALF = 12; // where centre and halfExtent start in the block

inline Vec2 faceCornerUv(const MeshFace& f, int k)
{
    Vec2 v;
    std::memcpy(&v, f.corner + 8 * k, 8);
    return v;
}
inline void faceSetCornerUv(MeshFace& f, int k, const Vec2& v) { std::memcpy(f.corner + 8 * k, &v, 8); }

inline int32_t faceNeighbour(const MeshFace& f, int k)
{
    int32_t v;
    std::memcpy(&v, f.corner + 4 * k, 4);
    return v;
}
inline void faceSetNeighbour(MeshFace& f, int k, int32_t v) { std::memcpy(f.corner + 4 * k, &v, 4); }

// Collision preparation's edge flags share the neighbour bytes.
inline int32_t faceEdgeOwner(const MeshFace& f, int k) { return faceNeighbour(f, k); }
inline void faceSetEdgeOwner(MeshFace& f, int k, int32_t v) { faceSetNeighbour(f, k, v); }

inline Vec3 faceCollisionCentre(const MeshFace& f)
{
    Vec3 v;
    std::memcpy(&v, f.corner, 12);
    return v;
}
inline void faceSetCollisionCentre(MeshFace& f, const Vec3& v) { std::memcpy(f.corner, &v, 12); }

inline Vec3 faceCentre(const MeshFace& f)
{
    Vec3 v;
    std::memcpy(&v, f.corner + FACE_CORNER_HALF, 12);
    return v;
}
inline void faceSetCentre(MeshFace& f, const Vec3& v) { std::memcpy(f.corner + FACE_CORNER_HALF, &v, 12); }

inline Vec3 faceHalfExtent(const MeshFace& f) { return faceCentre(f); }
inline void faceSetHalfExtent(MeshFace& f, const Vec3& v) { faceSetCentre(f, v); }

// One entry of a morph key per vertex.
struct MorphKeyEntry {
    Vec3 position;
    Vec3 normal;
};
static_assert(sizeof(MorphKeyEntry) == 24); // the record's full key entry

// One computed light map of an object waiting for upload: sizeClass 1, 2 or 4 (a quarter, half or
// full map); pixels RGBA (malloc), owned until the upload frees them.
struct LightmapEntry {
    int32_t sizeClass;
    uint8_t* pixels;
};

// A light an object carries, read from its property text by the scene; attenuation below 0: absent.
struct ObjectLight {
    float attenuation;
    Vec3 position;        // object space
    Vec4 colour;
    float range;
    int32_t kind;         // 0 point, 1 / -1 spot, 666 / -666 projected-map spot
    uint8_t lightsOwnObject;
    uint8_t detail;       // 0 high, 1 medium, 2 low; + 8 distant
    float penumbra;
    float mapScale;
    int32_t castsShadow;
    int16_t anchor;       // 0 none, 1 top, 2 centre, 3 bottom
    int16_t penumbraIndex;
    int32_t mapTexture;
};

inline constexpr int32_t MESH_DETAIL_SLOTS = 256;

struct MeshObject {
    char name[MESH_NAME_SIZE];   // NUL-terminated; "OBJ" for generated shapes
    // Status word: MESH_FLAG_PHYSICS_BODY (placed by its physics body, not by position and rotation);
    // low two bits 2: an added object the sun lights first.
    int32_t flags;
    int32_t vertexCount;
    int32_t faceCount;
    Vec3 position;
    Vec3 rotation;               // Euler angles in degrees
    MeshVertex* vertices;        // owned (new[])
    MeshFace* faces;             // owned (new[]); null whenever faceCount is 0
    Mat4 matrixA, matrixB;       // identity
    int32_t sceneWord1;
    float boundingRadius;        // -1 until computed
    float drawRadius;            // the radius the scene saved for its distance tests
    float boundingVolume;
    // Two object-attached light descriptions read from the property text.
    float lightA0;               // -1
    float lightA1;
    int32_t lightA2;             // 1
    float lightB0;               // -1
    float lightB1;
    int16_t notThis;
    int16_t precalcFlag;
    int16_t drawOrder;           // -1 first, 0 normal, 1 last
    PairList* edgePairs;         // owned, built by collision preparation
    void* scenePointer;
    PhysicsBody physics;
    void* userPointer;
    MeshObject* booleanSource;   // owned welded copy used as boolean operand
    MeshObject* renderCacheMesh; // owned derived sub-mesh of the frame renderer
    MeshObject* lightCacheMesh;  // owned derived sub-mesh of light assignment
    int64_t keptWords0[2];
    // -1 each. The scene keeps its light lists here: zone lights (serialised and cloned) and near
    // lights (serialised, not cloned).
    union {
        int32_t intTableA[16];
        int32_t zoneLights[16];
    };
    union {
        int32_t intTableB[16];
        int32_t nearLights[16];
    };
    Vec3 boundsMin, boundsMax;
    MorphKeyEntry* morphKeys[MESH_MAX_MORPH_KEYS]; // key k < morphKeyCount: vertexCount entries, owned
    int32_t morphKeyCount;
    int32_t morphKeyA, morphKeyB;
    float morphBlend;
    int32_t lightProperty;
    int32_t renderFlags0, renderFlags1, renderFlags2, renderFlags3, renderFlags4; // 0, 2, 0, 0, 0
    int32_t sceneLevelWord;
    float worldBounds[6];        // minX, maxX, minY, maxY, minZ, maxZ
    Plane planes[6];
    int64_t renderWords[6];
    int32_t planeCount;
    uint8_t navReady;
    int32_t lastHitFace;
    Vec3 lastHitPoint;
    float lastHitDistance;       // fraction of the segment, 0..1
    Vec3 lastHitNormal;
    unsigned char keptBlock[1024];
    MeshObject* lodMesh;         // owned level-of-detail mesh
    int64_t keptWords1[2];
    uint8_t changed;             // 1: geometry changed since the renderer's copy
    uint8_t sceneByte0;
    uint8_t renderFlagByte;      // 0 or 1, carried by serialisation and copies
    uint8_t sceneByte2;
    int32_t packWordA;
    int32_t renderWord;
    int32_t visibilityWord;      // -1
    char* text;                  // owned (C heap); with morph keys one string per key, back to back
    float sceneMarker;           // -666
    Vec3* extraVertexDataA;      // owned (new[]), one per vertex; only presence is serialised
    Vec3* extraVertexDataB;
    uint8_t* memoryPack;         // owned (C heap) while the mesh sleeps in memory
    uint8_t full;                // 1: serialisation writes every attribute
    uint8_t renderPassState[8];
    Vec3 boundsCentre;
    int32_t impostorSourceIndex; // -1 none
    int32_t classIndex;          // -1
    int32_t regionFirstFace, regionLastFace;
    int32_t packWordB;
    Mat4 matrixC, matrixD;       // identity
    int32_t lightmapWords[3];
    int32_t lightmapIndex;       // -1
    EffectBuffer* gpuBufferA;    // owned device buffers
    EffectBuffer* gpuBufferB;
    void* shaderContexts[9];
    int16_t shaderContextLights[9]; // -1 each
    int16_t drawFlat, noCollide, onlyShadow;
    int16_t renderShort;
    float renderFloat0;
    float renderFloat1;          // 1
    Vec4 vsParams, psParams;
    int64_t contextWords[4];
    float lodFactor;             // 1
    float noLodDraw;             // -1; 1 with the property "NOLODDRAW"
    int32_t normalSearchWindow;  // -1 until the first meshCalculateNormalsAll
    int32_t secondCount;         // -1
    int32_t textureUseIndex;     // -1
    float placementValue;
    Vec3 sphereCentre;
    float sphereRadius;          // -1 until computed
    NormalGrid* normalGrid;      // only during a large smoothing call
    int32_t swapIndex;           // swap file of the sleeping mesh; -1 none
    int32_t asleep;              // 1 while asleep in a swap file or a memory pack
    int32_t bumpInAlpha;
    // Kept for the scene: the added object whose geometry and buffers this one shares (-1 its own),
    // and the object's computed light maps (entries and their pixels owned by the scene's code).
    int32_t cloneSource;
    LinkedList<LightmapEntry> lightmaps;
    // Kept for the scene: light assignment, visibility marks, lighting preparation, property-text
    // lights and the detail-streamed texture slots the faces use.
    int32_t worldUnder;          // added objects: holding world object (-1 none); world: reach mark
    int32_t zoneMark;
    int32_t neighbourMark;       // 0 unmarked, else 1 + the depth the marking reached it at
    int32_t shadowMode;
    uint8_t sunTint;             // 1: a face uses a slot of tag 2
    int32_t transformMode;       // 512: placed by worldMatrix
    Mat4 worldMatrix;            // identity
    int32_t underwater;          // 1: the name contains "UNDERWATER"
    int32_t nextLightmap;        // light-map number of the next lit patch
    int32_t patchCount;
    PlanarChart* lightmapPatches; // owned (new[]) between the lighting preparation and the lighting
    ObjectLight lights[2];       // attenuation -1 each
    int32_t detailSlotCount;     // -1 until built
    int16_t detailSlots[MESH_DETAIL_SLOTS];
    // Kept for physics: the head of the object's own constraint chain (borrowed; forgotten when a prop
    // body is made again), the added object serving as its navigation mesh (-1 none), the scratch mark
    // of the move with collision's gathering, and the winding word (non-zero: a world object whose
    // faces are wound the other way; deformable bone props get 2).
    PhysicsConstraint* linkChain;
    int32_t navObject;           // -1
    int32_t gatherMark;
    int32_t meshFlags;
    // The pose a deformable's bone prop was made in, and 1 once a placement was baked into the
    // geometry (a prop bound to another object's bone with its own placement).
    Vec3 savedPosition, savedRotation;
    int32_t placementBaked;

    // Kept for the scene: the object fields a scene pack stores with the mesh (the kind is
    // renderFlags0) and the state of the object's buffers. Copies do not carry them.
    int32_t objectStatus;        // 2
    int32_t reflectionSteps[6];
    float reflectionStepSizes[6];
    int32_t hidden;              // the pack's word: the plain display leaves depth and blending off after a non-zero one
    int32_t extraValue;
    int32_t boneSetting1, boneSetting2;
    int32_t visited;
    int32_t secondTexture;       // world objects: the second texture number of every face
    int16_t smoothByTexture;     // world objects: normals smoothed per texture number
    uint8_t envMapped;           // added objects: environment-mapped
    uint8_t envSettingsChanged;  // set by every setEnvMap call
    uint8_t smoothedByTexture;   // the normals are currently smoothed per texture number
    MeshObject* extraMesh;       // added objects: the alternate mesh; owned, freed with this one
    MeshObject* shadowCaster;    // the object itself while it owns an edge buffer, else null
    int32_t hasClippedBuffer;    // world objects: 1 while a buffer of the part above planes[0] exists

    // Kept for the modelling commands: the morph key whose positions the vertices show.
    int32_t currentKey;
    // Kept for the object copy: the reflection clipping switch, the depth-test switch and the pass
    // skip word the copy carries to other programs (0 unless set).
    int32_t reflectionClipped, noDepthTest, passSkip;

    // Kept for the plain display: the scene id the object was made under (drawn by the scene's
    // visibility masks), the transparent added object's switch.
    int32_t sceneId;
    uint8_t transparent;

    // Kept for the render passes, rewritten by the frame visibility: visible with a doubled radius
    // (also read for shadows); the nearest world object of an added object lit by the sun (-1 none);
    // the hidden and forced-draw words the scripts set; a navigation marker's kind (0 to 3).
    int32_t nearView;
    int32_t nearestWorld;        // -1
    int16_t hiddenWord, forcedDraw;
    int32_t navigationKind;
    // Kept for the render passes: an added object the sunlit draw handled this frame (the whole-scene
    // render's sun passes draw it), and a skinned world object's environment reflection strength,
    // 0 to 255 (0 after construction: no reflection).
    uint8_t drawnSkinned;
    int32_t environmentFactor;
    // Kept for the whole-scene renders: per rank (0 to 2) the object already took that light this
    // frame, so each object takes each of its lights at most once.
    uint8_t lightApplied[3];
    // Kept for the shadow maps: an added object near enough to the light of the current four maps.
    int32_t inLightRange;

    MeshObject();
};
// Copies into a caller's record (meshCloneInto) move the record's bytes.
static_assert(std::is_trivially_copyable_v<MeshObject>);

struct IntArray {
    int32_t* data; // owned (new[])
    int32_t count;
};

// The key lists of a model file's animation record: nine groups of 32 lists of 8-byte values.
struct ModelKeyTables {
    LinkedList<int64_t> lists[9][32];
};
