#pragma once

// SceneContext: one whole scene with fixed capacities. Every table is indexed by object or slot
// number and never grows; the big per-object node tables are made on first use, so construction
// stays cheap. The record is plain data: the main scene lives in static storage and a secondary
// scene is value-initialised on the heap (sceneAllocate), then constructed with sceneConstruct.

#include <atomic>
#include <cstdint>

#include "device/lights/light_slots.h"
#include "foundation/lists/first_use_table.h"
#include "foundation/lists/linked_list.h"
#include "foundation/maths/mat4.h"
#include "foundation/maths/plane.h"
#include "foundation/maths/vec.h"
#include "scene/objects/clone_slots.h"
#include "scene/pack/scene_pack_header.h"
#include "scene/textures/texture_slot.h"

struct BoneNode;
struct BoneTree;
struct BspList;
struct CompiledFunction;
struct DrawHookTable;
struct EffectBuffer;
struct KeyframeStore;
struct MeshBuilder;
struct MeshObject;
struct RenderDevice;
struct SecondaryScene;
struct TextureStore;
struct VegetalModel;

inline constexpr int32_t SCENE_OBJECTS = 8192;             // world and added objects each
inline constexpr int32_t SCENE_LIGHTS = 1024;
inline constexpr int32_t SCENE_DRAW_LIST = 32768;
inline constexpr int32_t SCENE_DEFORMABLES = 1024;
inline constexpr int32_t SCENE_OBJECT_LINKS = 256;
inline constexpr int32_t SCENE_LINK_TARGETS = 32;
inline constexpr int32_t SCENE_REGISTERED_EFFECTS = 64;
inline constexpr int32_t SCENE_MATERIAL_CONTEXTS = 4096;
inline constexpr int32_t SCENE_LIGHT_GEOMETRY = 33;
inline constexpr int32_t SCENE_LIGHT_OCCLUDERS = SCENE_LIGHTS;  // one list per device light
inline constexpr int32_t SCENE_NODES_PER_OBJECT = 1024;
inline constexpr int32_t SCENE_OBJECT_JOBS = 16384;
inline constexpr int32_t SCENE_BONE_SEGMENTS = 2048;
inline constexpr int32_t SCENE_ZONE_LINKS = 64;
inline constexpr int32_t SCENE_LIGHT_CANDIDATES = 15;
inline constexpr int32_t SCENE_OCCLUDER_LEVELS = 32;
inline constexpr int32_t SCENE_LIGHTMAP_WORK_BYTES = 0x40000;
// The scene colours a new scene holds, and a pack that carries only a program.
inline constexpr float SCENE_DEFAULT_COLOUR[4] = {0.1f, 0.1f, 0.1f, 1.0f};
inline constexpr int32_t SCENE_DRAW_HOOK_TABLES = 7;
inline constexpr int32_t SCENE_RUN_OBJECTS = 4096;
inline constexpr int32_t SCENE_SETTINGS_BLOCK_BYTES = 60;

// The built-in effect slots: 128 owned (one per built-in effect), 17 role slots, then reserved ones.
// The render library names and fills them; the scene only holds them.
inline constexpr int32_t BUILTIN_EFFECT_SLOTS = 173;
inline constexpr int32_t BUILTIN_OWNED_SLOTS = 128;
inline constexpr int32_t BUILTIN_ROLE_SLOTS = 17;
// The two reserved slots each scene keeps for itself: the built-in set never fills them, so sharing
// the set leaves them alone (one read by the whole-scene renders, one by the spot-map pass).
inline constexpr int32_t BUILTIN_SLOT_SCENE_RENDER = BUILTIN_OWNED_SLOTS + BUILTIN_ROLE_SLOTS;
inline constexpr int32_t BUILTIN_SLOT_SPOT_MAP = BUILTIN_SLOT_SCENE_RENDER + 1;
inline constexpr int32_t BUILTIN_EFFECT_REFS = 128;

// A file stored inside the pack, under the name it was added with.
struct EmbeddedFile {
    char path[1024];
    uint8_t* data;   // owned (malloc)
    int32_t size;
};

// Links the modelling commands keep between objects; stored in the pack.
struct ObjectLink {
    int16_t owner;
    int16_t targets[SCENE_LINK_TARGETS];
    float points[SCENE_LINK_TARGETS][3];
    int32_t kind;    // 0 links between added objects, otherwise between world objects
    int16_t count;
};

// Records whose layouts belong to the subsystems that fill them; the scene only holds and zeroes them.
// A bone's joint and one child's joint (or the joint again for a bone without children).
struct BoneSegment {
    Vec3 start, end;
    int16_t boneIndex;
    int16_t childIndex;  // -1: the bone has no children
    float childCount;    // 1 for a bone without children
};
static_assert(sizeof(BoneSegment) == 32);
struct OcclusionRecord {
    int32_t state;   // the first int32, set to 0 by every reset
    int32_t frame;
    float values[4];
};
struct ZoneLinks {
    int16_t objects[SCENE_ZONE_LINKS];
    int8_t count;
};
struct DrawListEntry {
    float key;
    int32_t index;
};
// One distinct mirror plane of a frame: the world objects carrying it (list nodes owned), its plane
// normalised, and the blur of the plane that made the record.
struct MirrorPlane {
    IntList objects;
    Plane plane;
    int32_t blurCount;
    float blurStep;
};
inline constexpr int32_t SCENE_MIRROR_PLANES = 128;

// One light of a frame-light list: the world objects its pass draws (nodes owned) and the light (a
// device light slot, or -666 the sun).
struct FrameLight {
    IntList objects;
    int32_t light = 0;
    FrameLight* next = nullptr;
    FrameLight* prev = nullptr;
};
// The lights of one light rank; walk is the light passes' cursor.
struct FrameLightList {
    FrameLight* first = nullptr;  // owned nodes
    FrameLight* last = nullptr;
    FrameLight* walk = nullptr;
    int32_t count = 0;
};

// One of an added object's four placement records (malloc).
struct AddedPlacement {
    Vec3 position, rotation, scaling;
};
struct PackPlant;
struct OccluderEdge;
struct MethodRef;       // a script method registered on an object
struct PhysicsWorld;
struct PhysicsThreadedStep;

struct DeformableRange {
    int32_t first, end;
};

// A source's own bounding sphere for the clones that test with it: centre in the object's space.
struct ObjectSphere {
    int32_t computed;                    // 0 not yet
    float radius;
    Vec3 centre;
};

// Eight run settings that a secondary scene's open and close sequences put back: two bytes 0, then
// 10000, -1, 10000, -666, 0, 0. The render passes that read them name them.
struct SceneRunSettings {
    uint8_t bytes[2];
    float values[6];
};

struct SceneContext {
    char scenePath[2048];
    Vec3 cameraEye, cameraTarget;
    int32_t frameDrawCount;
    float detailFactor;                 // 0.04
    int32_t storedSettingB, scriptSetting;
    int32_t visibilityLevels[4];        // 15 each
    uint8_t* workBuffer;                // the loader's; owned (malloc)
    BoneSegment boneSegments[SCENE_BONE_SEGMENTS];
    int32_t boneSegmentCount;
    float underwaterColour[4];          // 0.35, 0.35, 0.8, 0
    float sceneColour[4];               // 0.1, 0.1, 0.1, 1
    float sceneColour2[4];              // copy of sceneColour
    float dayLightColour[3];            // 1, 1, 0.9
    float lightingColour[4];            // start-up's lighting colour
    float sunSpare;
    Vec3 sunDirection;                  // (1.2, 1, -1.3) normalised; the way sunlight travels
    float sunSpareGroup[4];
    float lightMargin;                  // 12
    float boneMarkerSize;               // 0.3
    RenderDevice* device;               // not owned
    int32_t lightmapSize;
    int32_t targetCodeA, targetCodeB;   // 27, 35
    LinkedList<void*> objectNodeList;
    LinkedList<SecondaryScene*> secondaryScenes;  // registered for drawing with this scene
    MeshBuilder* lightGeometry[SCENE_LIGHT_GEOMETRY];  // owned; entry 0 the precalculation's builder
    ScenePackHeader packHeader;
    TextureSlot textureSlots[SCENE_TEXTURE_SLOTS], bumpSlots[SCENE_TEXTURE_SLOTS];
    uint8_t* textureSlotAux[SCENE_TEXTURE_SLOTS];
    uint8_t* bumpSlotAux[SCENE_TEXTURE_SLOTS];
    // Detail-streaming decode states of the colour and bump slots (0 idle, -1 decoding, 1 decoded),
    // handed between the main thread and the decode threads, and a third table cleared with them.
    std::atomic<int16_t> slotCountersA[SCENE_TEXTURE_SLOTS], slotCountersB[SCENE_TEXTURE_SLOTS],
        slotCountersC[SCENE_TEXTURE_SLOTS];
    TextureDecodeJob textureDecodeJobs[SCENE_TEXTURE_SLOTS];
    int32_t maxDecodeThreads, runningDecodeThreads;
    int32_t lightCount;
    int32_t worldCount;
    int32_t addedCount;
    uint8_t enviroEachDraw;             // 1
    ZoneLinks zoneLinks[SCENE_OBJECTS];
    int32_t bumpMapsEnabled;            // 1
    char* savePath;
    uint8_t saveGeometry;
    int32_t saveJ2k;
    uint8_t savePackLightmaps;
    int32_t saveFlags;
    MeshObject* materialContexts[SCENE_MATERIAL_CONTEXTS];  // owned
    // Added shown, world shown and the two explicit-draw tables (1 1 0 0); the two animated tables of
    // the same set are worldAnimMode and addedAnimMode below (1 1).
    uint8_t objectFlagsA[SCENE_OBJECTS], objectFlagsB[SCENE_OBJECTS], objectFlagsC[SCENE_OBJECTS],
        objectFlagsD[SCENE_OBJECTS];
    OcclusionRecord occlusionRecordsA[SCENE_OBJECTS], occlusionRecordsB[SCENE_OBJECTS];
    KeyframeStore* keyframes;
    // Per object, whether the key-frame playback moves it: 0 not animated, 1 animated, 111 an added
    // object animated in position only. The one animated table of each kind.
    uint8_t worldAnimMode[SCENE_OBJECTS], addedAnimMode[SCENE_OBJECTS];
    LinkedList<EmbeddedFile*> embeddedFiles;  // entries owned
    // 5 MB, made when a clone or impostor first uses a slot.
    FirstUseTable<CloneSlot, SCENE_CLONE_SLOTS, cloneSlotFirstState> cloneSlots;
    CloneSlot* propImpostors[SCENE_OBJECTS];  // owned
    EffectBuffer* registeredEffects[SCENE_REGISTERED_EFFECTS];  // not owned
    char registeredEffectNames[SCENE_REGISTERED_EFFECTS][128];
    int32_t registeredEffectCount;
    MethodRef* worldMethods[SCENE_OBJECTS];
    MethodRef* addedMethods[SCENE_OBJECTS];
    uint8_t worldObjectLocked[SCENE_OBJECTS];  // 1: not light-mapped
    uint8_t worldSmoothing[SCENE_OBJECTS];     // shading group of the whole-scene renders (0, 1)
    BoneTree* worldBoneTrees[SCENE_OBJECTS];   // owned
    BoneTree* savedBoneTrees[SCENE_OBJECTS];   // owned when set: the tree the placements saved
    Vec3 savedPositions[SCENE_OBJECTS], savedRotations[SCENE_OBJECTS];
    BoneNode** worldNodes[SCENE_OBJECTS];      // per object null or 1024 owned node pointers (new[])
    int16_t worldNodeCount[SCENE_OBJECTS];
    MeshObject* worldObjects[SCENE_OBJECTS];
    MeshObject* worldObjectsAltA[SCENE_OBJECTS];
    MeshObject* worldObjectsAltB[SCENE_OBJECTS];
    MeshObject* addedObjects[SCENE_OBJECTS];
    MeshObject* worldEnvPhysics[SCENE_OBJECTS];
    MeshObject* worldObjPhysics[SCENE_OBJECTS];
    MeshObject* addedEnvPhysics[SCENE_OBJECTS];
    MeshObject* waterVoxelPhysics;
    EffectBuffer* addedEdgeBuffers[SCENE_OBJECTS];  // a clone's is its source's
    EffectBuffer* worldBuffers[SCENE_OBJECTS];
    EffectBuffer* worldShadowBuffers[SCENE_OBJECTS];
    EffectBuffer* worldEdgeBuffers[SCENE_OBJECTS];  // may be the same buffer as worldBuffers
    EffectBuffer* addedBuffers[SCENE_OBJECTS];      // a clone's is its source's
    EffectBuffer* worldBuffers4[SCENE_OBJECTS];
    EffectBuffer* addedMorphBuffers[SCENE_OBJECTS];
    EffectBuffer* addedDiffuseBuffers[SCENE_OBJECTS];
    EffectBuffer* worldPointBuffers[SCENE_OBJECTS];
    EffectBuffer* mergedBuffers[SCENE_OBJECTS];
    EffectBuffer* mergedLitBuffers[SCENE_OBJECTS];
    uint8_t* mergedData[SCENE_OBJECTS];   // owned (malloc)
    int16_t mergedFlags[SCENE_OBJECTS];
    ObjectLink objectLinks[SCENE_OBJECT_LINKS];
    int32_t objectLinkCount;
    int32_t cleanWorld, cleanAdded, cleanLights, cleanVegetation, cleanTextures;  // 1 each
    int32_t plantShadowMode;            // a mode value, 0
    int32_t cleanEmbeddedFiles, worldDataFlag;  // 1, 1
    int32_t finePrecision;
    uint8_t addedObjectFlag[SCENE_OBJECTS];
    int32_t precalcStep;
    BspList* sunOccluders;
    BspList* lightOccluders[SCENE_LIGHT_OCCLUDERS];
    BspList* levelOccluders[SCENE_OCCLUDER_LEVELS][SCENE_LIGHT_OCCLUDERS];
    BspList* occluderSets[SCENE_OCCLUDER_LEVELS];
    LinkedList<OccluderEdge*> occluderEdges;
    uint8_t* lightmapWorkBuffer;        // owned (new[]), 0x40000 bytes
    int32_t cameraX, cameraY;           // 0, -512
    float cameraZoom;                   // 500000
    void (*loadProgress)(const char* stage, float progress);
    struct SceneWorldLookup* worldLookup;  // owned by a SceneWorldLookupScope while it lives
    void (*saveProgress)(const char* stage, float progress);
    int32_t modelSettingA, modelSettingB;  // -1, -1
    float modelSettingALevels[4];
    uint8_t scriptSettingLevels[4];
    int32_t sceneId;
    int32_t highQualityMode;
    uint8_t sceneLoaded;  // 1 once the scene loader filled the scene; SceneClean clears it
    int32_t storedSettingA, modelSettingC;
    int32_t enviroTexture;              // -1
    int32_t vertexFormatExtra;
    AddedPlacement* addedPlacements[SCENE_OBJECTS][4];  // owned
    VegetalModel* plantModels[SCENE_OBJECTS][2];
    EffectBuffer* plantBuffers[SCENE_OBJECTS];
    int32_t plantCount;
    uint8_t plantShared[SCENE_OBJECTS];  // 1: the plant's models belong to another scene
    int32_t scriptValues[16];
    float heightCurve[256];              // 50 sqrt(i / 255)
    EffectBuffer* builtinEffects[BUILTIN_EFFECT_SLOTS];
    float lightDrawMargin;               // 4
    int32_t keepTexturePixels, bumpSamplerMode;
    int32_t singleLightMode;
    int32_t emittanceEnabled;
    int32_t textureSwapMode, forceAlphaMode;
    int16_t slotAlphaOverride[SCENE_TEXTURE_SLOTS];  // 100
    int32_t flatShadowBuffers;           // 1
    DrawHookTable* drawHookTables[SCENE_DRAW_HOOK_TABLES];  // filled by the device's hook-table set-up
    int32_t reflectionPlaneFlag;
    char sceneText[4096];
    char* scriptTexts[4];                // owned (malloc)
    int32_t plantTestMode;
    uint8_t* projectImage;               // owned (malloc)
    int32_t projectImageSize;
    int32_t loadBuildsBuffers;           // 1
    int16_t lightCandidates[SCENE_OBJECTS][SCENE_LIGHT_CANDIDATES];
    int16_t lightCandidateKeys[SCENE_OBJECTS][SCENE_LIGHT_CANDIDATES];
    int8_t lightCandidateCounts[SCENE_OBJECTS];
    int16_t addedShadingClass[SCENE_OBJECTS];
    // Render settings.
    int32_t clonePassStage;              // -1
    float zfarDistance, zfarShadowDistance, zfarThirdDistance;  // 10000 each
    float particleDrawFar;               // 10000: how far from the eye particle systems are drawn
    int32_t stencilShadowMode;           // 1
    int32_t plantsFlag;                  // 1
    int32_t lightmapCounter;             // next precalculated light-map number
    float dayLightScale;                 // 1
    uint8_t isSecondary;
    int32_t cloneCount;
    int32_t cloneRowsBound;              // every clone slot bound since all were reset lies below this row
    int32_t lightingLevel, lightingLevelCopyA, lightingLevelCopyB;
    int32_t stencilCleared;              // 1: the stencil holds no marks yet, the next marking pass keeps it
    int32_t shadowMapDirty[4];           // 1 each
    float waterValues[12];               // 0.05, 0.01, 0.03, 0.015, 8, 1, 5, 5, 3, 2, 1, 10
    int32_t shadowMapPrecision;
    uint8_t dayLightEnabled;             // 1
    // The script's fixed lighting level for each frame (renderDrawChooseMethodStatic, main scene; -1
    // none); the level the light passes run with is lightingLevelOverride below.
    int32_t staticLightingLevel;         // -1
    EffectBuffer** builtinEffectRefs[BUILTIN_EFFECT_REFS];  // references to slots of builtinEffects
    // The effect each registered slot held when last saved (registry order), the built-in effects
    // this scene created itself (by owned slot; only these are ever freed with the set) and 1 once the
    // lighting-level-3 group exists.
    EffectBuffer* savedBuiltinEffects[BUILTIN_EFFECT_REFS];
    EffectBuffer* builtinEffectsCreated[BUILTIN_OWNED_SLOTS];
    uint8_t builtinEffectsComplete;
    float lightFalloff[SCENE_LIGHTS];    // 0.042
    int32_t lightValues[SCENE_LIGHTS];
    DrawListEntry* drawList;             // the light passes' draw list (new[] at first use, freed with the extras)
    int32_t slotPendingRequests[SCENE_TEXTURE_SLOTS][2];
    int32_t slotDecodeInFlight[SCENE_TEXTURE_SLOTS];
    uint8_t slotDecodeStarted[SCENE_TEXTURE_SLOTS];
    int32_t companionTextures;
    int32_t skipSunShadowMaps, lightPassMode;
    TextureStore* frameTextureStore;
    TextureStore* frameAtlasStore;
    void* frameTextureTable;
    int32_t physicsStepA[SCENE_OBJECTS], physicsStepB[SCENE_OBJECTS];  // 0
    int32_t addedPhysicsEnv[SCENE_OBJECTS];  // -666 none
    int32_t physicsLink[SCENE_OBJECTS];      // -1
    int64_t physicsWideA[SCENE_OBJECTS], physicsWideB[SCENE_OBJECTS];
    int32_t objectCollides[SCENE_OBJECTS];   // 1
    int32_t textureCollides[SCENE_OBJECTS];  // 1: faces of that texture number take part in collision tests
    FirstUseTable<LightSlot, SCENE_LIGHTS, lightSlotFirstState> sceneLights;
    float daylightMulti[3];
    EffectBuffer* probeFaceBuffers[4];
    EffectBuffer* probeEffect;
    MeshObject* probeFaceMeshes[4];
    int32_t currentClone;                // -1
    float cloneVSParams[4], clonePSParams[4];
    uint8_t cloneShadowsDrawing;
    int32_t cloneCullMode;
    // The rest of the clone walks' block: the handled clone's position and rotation, and the added
    // object the shadow walk casts in its place (-1 before each clone: the clone's own object).
    float clonePosition[3], cloneRotation[3];
    int32_t shadowMapObject;
    float reflectionOcclusion;           // 1
    MeshObject* voxelMesh;
    EffectBuffer* voxelBuffer;
    int32_t visibleLightCount;
    int32_t visibleLightIndices[SCENE_LIGHTS];
    float visibleLightEntries[SCENE_LIGHTS][4];
    int32_t keepLightsOnce;
    uint8_t boneTreeSkipped;
    int32_t textureSlotOptions[SCENE_TEXTURE_SLOTS], bumpSlotOptions[SCENE_TEXTURE_SLOTS];
    Vec3 frustumEye;
    Vec3 frustumCorners[4];
    int32_t worldTags[SCENE_OBJECTS], addedTags[SCENE_OBJECTS];
    float clipping;                      // 1
    uint8_t sameShaderForLod;            // 1
    uint8_t deferredTextures;
    int32_t textureDecodeOption;
    uint8_t probeBorrowed;               // the probe resources are another scene's
    int32_t pointCloudSize;              // 100
    int32_t pointCloudTexture;
    uint8_t hasPointClouds;
    uint8_t smoothAddedByMaterial;       // 1
    std::atomic<uint8_t> objectJobInFlight[SCENE_OBJECT_JOBS];
    int32_t objectJobCount;
    int32_t objectJobYieldEvery;         // processors + 1
    Vec3 segmentHitPoint;                // where sceneSegmentHitsFace last found a crossing

    // Key-frame playback guards and secondary-scene state (all zero after construction).
    uint8_t animationDisabled;                     // the time advances, nothing is placed
    uint8_t virtualized;                           // registered with another scene, its objects take no zone there
    uint8_t worldSlotKindMark[SCENE_OBJECTS];      // set by the light assignment: not key-frame animated
    uint8_t addedMorphedThisFrame[SCENE_OBJECTS];  // the morph layer blended it this frame
    uint8_t worldBoneTreeBorrowed[SCENE_OBJECTS];  // a bound prop: its tree is another row's

    // Physics environments and prop bodies. The environments belong to the simulation built-ins;
    // each prop body (with its collision copy) belongs to its added object's entry, released through
    // the physics hook of sceneHooks. The impostor instances are propImpostors.
    PhysicsWorld* physicsWorlds[SCENE_OBJECTS];  // per environment number; null none
    PhysicsBody* propBodies[SCENE_OBJECTS];      // per added object; null: not a prop
    int32_t propEnvironments[SCENE_OBJECTS];     // the environment each prop body was last made for
    uint8_t propShapes[SCENE_OBJECTS];           // prop shape code per added object
    // The rest of each environment's record, beside physicsWorlds (the simulation built-ins own it):
    // its own static collision mesh; the script function run after each step (its index in the main
    // program, -1 none); the world object whose key-frame path moves the collision mesh (-1 none, 666
    // moved by hand); the time not yet stepped in full processing; the followed path's key time; its
    // threaded step; and the collision meshes its world still lists that no table entry holds any more.
    MeshObject* envCollisionMesh[SCENE_OBJECTS];
    int32_t envCollisionFunction[SCENE_OBJECTS];     // -1
    int32_t envFollowObject[SCENE_OBJECTS];          // -1
    float envStepAccumulator[SCENE_OBJECTS];
    float envKeyTime[SCENE_OBJECTS];
    PhysicsThreadedStep* envThreadedStep[SCENE_OBJECTS];
    FirstUseTable<LinkedList<MeshObject*>, SCENE_OBJECTS> envRetiredMeshes;
    // The static-mesh slot each added object's collision copy (addedEnvPhysics) was given.
    int32_t addedCollisionSlot[SCENE_OBJECTS];
    // Deformables (bones trees made of linked sphere props): per deformable number, the half-open
    // ranges of its bone props (added objects) and of its chains in its environment.
    int32_t deformableCount;
    DeformableRange deformableProps[SCENE_DEFORMABLES];
    int32_t deformableEnvironment[SCENE_DEFORMABLES];
    int32_t deformableWorldObject[SCENE_DEFORMABLES];
    DeformableRange deformableChains[SCENE_DEFORMABLES];
    Vec3 deformableRotation[SCENE_DEFORMABLES];   // world deformables: the object's rotation when made
    int32_t deformableMode[SCENE_DEFORMABLES];
    int32_t worldObjectDeformable[SCENE_OBJECTS]; // the latest deformable of each world object
    // 1 once the scene's objects have device vertex buffers: a new added object gets its buffers at
    // once (0 after construction and a reset of the tables).
    int32_t buffersActive;

    // Frame set-up and scene passes.
    uint8_t clonesDraw;                  // 1 while the lighting renders draw the clones (whole frame)
    // Scene mode words (sceneApplyModeCommand) and the merged-geometry precalculation.
    int32_t lightingOptionB, lightingOptionC;
    int32_t renderOptionWord, renderOptionWord2;  // 1, 0
    int32_t plantShadowDetail;           // 1, 0 or -1: sizes of the plant shadow maps
    int32_t objectLightOption;
    uint8_t waterEffect[2];              // written together by the water commands
    uint8_t dayLightSpot;
    uint8_t deviceOptionByte;
    uint8_t whiteShadows;                // plant shadow textures white instead of the scene colour
    int32_t plantShadowTextureBase;      // plant p's shadow texture is this + p
    int32_t envPrecalcTexture;

    // Pack load: the values the loader resets and the pack settings it keeps for the writer.
    Mat4 lightMatrix;                    // identity after a load
    Vec3 sceneVectorA, sceneVectorB;     // (0, 0, 0) after a load
    int32_t secondaryClassA, secondaryClassB;  // -1 after a load
    uint8_t slotUploadRequests[SCENE_TEXTURE_SLOTS];
    int32_t textureFlagsSwitch;          // 1 when the pack's textureSettings is 0
    int32_t spareSetting;
    float multiVector[3];                // the renderers' shared shadow vector, from the sun block
    float animSettings[10];              // the animation block's settings 0 to 9
    PackPlant* plantRecords;             // owned (new[]): the plant descriptions as loaded
    int32_t plantRecordCount;

    Vec3 baseRotation, baseTranslation;            // degrees; the pack loader zeroes them
    float baseMatrix[16];                          // identity; stored transposed against a script matrix
    int32_t modeWord;                              // the per-scene mode word while another scene is current
    float animationTime;                           // the scene's own key-frame time between visits
    int32_t animationPause;
    int32_t savedAddedCount;                       // the added count the loader keeps for refreshes
    uint8_t runByte;                               // cleared by open, set by the loaders' end
    int32_t runWord;                               // 2 after open, close and load
    // Non-zero once sceneConstruct has run: until then the record holds only the zeros its storage
    // starts with, and a construction need not write its zero tables again.
    uint8_t constructed;
    int32_t addedMethodsSwitch, worldMethodsSwitch;  // 0 off, 258 all objects, else visible ones
    int32_t clonesOfAddedMethods, clonesOfWorldMethods;
    int32_t cloneMethodsOn;

    // The player's run steps.
    uint8_t placementRestoreMark;  // a load brought an animation: the script host's reset keeps its placement

    // Script runs: the render and lighting settings block (copied by sceneCopySettings, kept across a
    // secondary scene's run by its record), the objects a run makes (freed by the open and close
    // sequences and with the scene), the settings a run starts from, and the camera focus.
    uint8_t settingsBlock[SCENE_SETTINGS_BLOCK_BYTES];
    MeshObject* runObjects[SCENE_RUN_OBJECTS];    // owned, each with its physics body
    MeshObject* runExtraMesh;                     // owned, with its physics body
    EffectBuffer* runExtraBuffer;                 // owned
    SceneRunSettings runSettings;
    uint8_t dynamicLightVarsSwitch;               // 1: multiVector holds the scene's own MULTI values
    int32_t waterDetailPair[2];                   // -6, SECONDARY6 after an open
    int32_t reflectionDetailPair[2];

    // Render: the view the scene was last drawn with and the selection the camera and overlays read.
    Mat4 sceneView;                               // look-at x viewTransform (setSceneViewMatrices)
    Mat4 viewTransform;                           // identity; applied after every look-at of the scene
    int32_t selectedObject, selectedObject2;      // world or added object by addedSelectionMode

    // The modelling commands' addressing besides the selected pair: the face and vertex edit modes,
    // and the layer given to new objects.
    int32_t genFacesMarked, genVertexSelectMode;
    int32_t genCurrentLayer;

    // 1 (after construction): the clone pass tests clone visibility with the tighter radius.
    uint8_t occlusionAggressive;
    // Own spheres of clone sources: world objects 0 .. 8191, then added objects; cleared with the
    // tables.
    ObjectSphere objectSphereCache[2 * SCENE_OBJECTS];

    // Render passes: the broadcasts' state and the frame visibility's results.
    // Which lighting cell the broadcasts read: 2 lightingLevelCopyA (whole-scene render), 1
    // lightingLevelCopyB (dynamic lights, frame set-up), 0 lightingLevel.
    int32_t passKind;
    uint8_t multiOverride;               // setVarsLights: x and z of MULTI come from the two below
    float multiOverrideX, multiOverrideZ;
    char shadowMapSizeName[128];         // empty: no size broadcast
    int32_t shadowMapOneSize, shadowMapFourtySize;  // -1 after construction
    uint8_t sunPassNeeded;
    int32_t spotPassKind;                // 0 point-light passes, 1 spot light, 2 spot map
    int32_t multiLightShadows;
    // Navigation markers ("NAV" objects) show by the bits of the current mask (15 after construction).
    int32_t navigationMasks[256];
    int32_t navigationIndex;
    float lodDistance;                   // -1 off: beyond it objects draw their level-of-detail alternates
    // What the environment-mapped draws contribute: 0 ambient, 1 light, 2 light with the basic effect.
    int32_t envLightMode;
    // Set by the whole-scene renders at their entry: the sun drawn in passes of its own, apart from the
    // ambient draw; and 1 when some world object has render kind 2, so the sun occlusion data is tested.
    uint8_t multiPassLighting;
    int32_t sunTestDataPresent;
    // The live environment target a glass object's draw renders its surroundings into first (50038
    // after construction), and its texture code while a script keeps it live (-666 after construction:
    // none, so no environment texture matches it).
    int32_t environmentTarget;
    int32_t environmentTargetTexture;
    uint8_t onlyShadowsHonoured;         // set: objects marked only-shadows (onlyShadow 1) are not drawn
    // Script-created effects and the hooks of the scene's renders. Per built-in effect reference, the
    // script slot put there (-1 none; every refresh of the reference table sets -1 again); the aspect
    // vector (setAspect and the frame driver); the shadow-map matrices the renders keep (REF and REF1
    // to REF4); the script functions run before and after the light passes (null none) and what the
    // renders tell them; the function run after the clone light pass and the interior reflection draw.
    int32_t effectReplacements[BUILTIN_EFFECT_REFS];
    Vec3 aspectVector;
    Mat4 shadowViewProj;
    Mat4 faceMapViewProj[4];
    CompiledFunction* scriptPreShaderExterior;
    CompiledFunction* scriptPreShaderLighting;
    CompiledFunction* scriptPreShaderDynamic;
    CompiledFunction* scriptPreShaderAfterTime;
    CompiledFunction* scriptAfterShaderExterior;
    CompiledFunction* scriptAfterShaderLighting;
    CompiledFunction* scriptAfterShaderDynamic;
    CompiledFunction* afterClonesFunction;
    CompiledFunction* interiorReflectionFunction;
    int32_t preShaderLightIndex, preShaderShadowing, preShaderDetails, preShaderLightType;
    // Clone walks: drawn at all (1 after construction), and only while the frame set-up or a loader
    // made the scene ready. The current-clone block's object to draw (the clone's source before its
    // pre-shader; negative afterwards means the source) and its draw byte (0 vetoes the draw).
    uint8_t clonesEnabled;
    uint8_t sceneReady;
    // Clones in the single-map and the four-cascade shadow passes (1 each after construction), in
    // the render in front of a reflection plane (non-zero draws them), and the self-shadow setting
    // scripts keep (stored only).
    uint8_t drawClonesInShadows, drawClonesInShadowsFourty;
    int32_t drawClonesInReflections;
    int32_t selfShadowedClones;
    int32_t drawObject;
    uint8_t draw;
    // Shadow-map draws: the level-of-detail alternates for the sun's and the lights' casters; the
    // current shadow view's origin, normalised view direction and range.
    uint8_t shadowsLodForSun, shadowsLodForLights;
    Vec3 shadowOrigin, shadowViewDirection;
    float shadowRange;

    // The light and shadow built-ins' settings: the point and spot passes draw objects within
    // min(threshold / attenuation, range) (4.9); the passes of the scene's own lights on (1); the added objects a dynamic light reaches; the levels whose built-in
    // effects were made; the one-map pass keeping its map (1) and its least extent (-1 none); the
    // texture of the last shadow map (a surface as -k: -9 after construction).
    float lightDrawThreshold;
    uint8_t lightPassEnabled;
    uint8_t lightTouchMarks[SCENE_OBJECTS];
    uint8_t lightingLevelsBuilt[4];
    float forcedShadowMapDistance;
    int32_t shadowMapSurfaceBase;
    // 1 while the glow textures (device textures 2048 + i of the used slots) exist.
    uint8_t glowTexturesMade;
    // The glow field: the script's GLOW names the main scene's; the frame's glow takes it while
    // setGlow's value is negative.
    int32_t glow;

    // The reflection and water built-ins' values the reflection and water passes read: the last
    // reflection plane (a, b, c, d normalised), the world object whose reflection is drawn, the bounds
    // and the active byte while a culled plane is set, the reflection image mode (1), exterior
    // reflections off, reflections with dynamic lights (1) and with secondary scenes, and the water
    // aspect (1, 1, 1), scaling, level of detail and level (-666: none).
    float reflectionPlane[4];
    int32_t reflectingObject;
    Vec3 reflectionBoundsMin, reflectionBoundsMax;
    uint8_t reflectionPlaneActive;
    int32_t reflectionEffectMode;
    int32_t exteriorReflectionsOff;
    int32_t reflectionsWithDynamicLights, reflectionsWithSecondaries;
    Vec3 waterAspect;
    int32_t waterScaling;
    uint8_t waterLod;
    float waterLevel;
    // 1: the light passes of clones and objects also apply environment mapping (0 after construction
    // and restart).
    uint8_t envMappingInLight;

    // Shadow-map passes. Per light number the four-map precision of its maps (0 after construction).
    // The current map: its surface's target code (map k of a four-map set at + k) and texture code
    // (at - k), the direction given to the pass, the orthographic width (0 perspective) and the camera
    // view the pass was given. The last sun map (view, origin, the shadow far distance it was drawn
    // with, its result), kept while exterior shadows are frozen (calculateExteriorShadows(0)). Per four-map surface whether the
    // scene passes and the light passes drew into it since its last clear (1 after construction).
    // The script switches: the forced sun-map width, clones in the sun map and in the four maps, the
    // four-map views' angle and aspect (135 and 1), water-reflecting world objects out of the maps,
    // and the one added object that casts in a light's maps (-1 every object).
    int32_t lightShadowPrecision[SCENE_LIGHTS];
    int32_t shadowRenderTarget, shadowMapTarget;
    Vec3 shadowDirection;
    float shadowOrthoSize;
    Mat4 savedCameraView;
    Mat4 sunShadowView;
    Vec3 sunShadowOrigin;
    float savedShadowFarDistance;
    int32_t lastSunShadowResult;
    int32_t exteriorShadowsFrozen;
    int32_t faceMapDirty[4], lightFaceMapDirty[4];
    float fourtyAngle, fourtyAspect;
    int32_t shadowOnlyObject;

    // Light passes: the lighting level a pass runs with instead of the dynamic cell (-1 none; the
    // main scene's is renderDrawChooseMethodDynamic's) (the reach past which added objects are not
    // lit is lightDrawThreshold); the probe surface the four maps are composed into (a target code,
    // 0 none; activateFourtyProbe); the draw list's length (the list is drawList, SCENE_DRAW_LIST
    // entries, made at a pass's first use).
    int32_t lightingLevelOverride;
    int32_t fourtyProbeTarget;
    int32_t drawListCount;

    // The frame's dynamic lights (the lights added objects carry): drawn while dynamicLightsOn is set
    // (1 after construction); the zone marking around the camera's holders off (the full draw of
    // setFullDrawDynamicLight), and its depth (2, setNiterRecursDynamicLight);
    // what the before-light and after-light functions read about the light being drawn (type 2 point,
    // 3 spot, 4 spot map). The plane pre-pass's saved render target (the reflection blur restores it).
    int32_t dynamicLightsOn;
    uint8_t zonesOff;
    int32_t zoneDepth;
    int32_t currentLightSlot, currentLightOwner, currentLightKind, currentLightType;
    int32_t savedTarget;
    // The whole-scene renders: 1 when their opaque pass leaves the sun out (ambient effects only); the
    // frame's distinct mirror planes; the order the added objects are drawn in this frame.
    uint8_t sunDeferred;
    MirrorPlane mirrorPlanes[SCENE_MIRROR_PLANES];
    int32_t mirrorPlaneCount;
    DrawListEntry addedDrawList[SCENE_OBJECTS];
    int32_t addedDrawCount;
    // The opaque pass (its added objects' sun passes run while renderOptionWord is set): some object
    // can take the sun's shadow this frame, per light (0 the sun, L + 1 device light L) drawn by a light
    // pass, per added object -1 when its buffer is drawn with its own or transparent effect, and the
    // added objects of the secondary scene being drawn, keyed by distance.
    int32_t sunShadowWanted;
    int32_t lightDrawn[SCENE_OBJECTS];
    int16_t addedSpecialDraw[SCENE_OBJECTS];
    DrawListEntry secondaryDrawList[SCENE_OBJECTS];
    int32_t secondaryDrawCount;
    // The light step: one list per light rank (empty outside it) and whether the added-object passes
    // take the objects' assigned lights. (The next stencil-marking pass may skip clearing the
    // stencil while stencilCleared, above, is 1: the light step sets it as the passes read it.)
    FrameLightList frameLights[3];
    int32_t useAssignedLights;
    // 2 while a device light's four maps are drawn in the light step, else 0.
    int32_t shadowRefMode;
};

// The water reflection is drawn into its own surface and blurred (mode commands 30 and 36).
inline bool sceneWaterReflections(const SceneContext* scene) { return scene->waterEffect[0] != 0; }

extern SceneContext mainScene;          // constructed by the player's static set-up
extern SceneContext* currentScene;      // the scene the built-ins act on; the main scene by default

// A zero-filled record on the heap, for a secondary scene; construct it next.
SceneContext* sceneAllocate();
SceneContext* sceneConstruct(SceneContext* scene);
void sceneClear(SceneContext* scene);
void sceneDestroyExtras(SceneContext* scene);
void sceneShareBuiltinEffects(SceneContext* destination, const SceneContext* source);
void sceneBorrowProbeResources(SceneContext* destination, const SceneContext* source);
void sceneResetObjectJobs(SceneContext* scene);
void sceneReleaseRenderer(SceneContext* scene);
// The SceneClean built-in: each argument 1 keeps that part; the clean flags are 1 again afterwards.
int32_t sceneCleanKeeping(SceneContext* scene, int32_t world, int32_t added, int32_t vegetation, int32_t textures,
                          int32_t lights);

// The fallback light maps: atlas entries 0 to 7; lightmapCounter 8.
void sceneCreateDefaultLightmaps(SceneContext* scene);

// Forget the released tables' pointers and free the occluder lists (after sceneResetTables).
void sceneResetBookkeeping(SceneContext* scene);
void sceneClearEffectRegistry(SceneContext* scene);
void sceneResetPlantThresholds(SceneContext* scene);
// The three per-slot detail-state tables set to 0.
void sceneClearSlotStates(SceneContext* scene);
// Frees the light-geometry records, each with its two buffers.
void sceneFreeLightGeometry(SceneContext* scene);

// The world objects the tables hold: worldCount, at most SCENE_OBJECTS.
inline int32_t sceneWorldCount(const SceneContext* s) { return s->worldCount < SCENE_OBJECTS ? s->worldCount : SCENE_OBJECTS; }
