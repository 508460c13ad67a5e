/*
 * Runs one command line: the text is split into words, and the first word, with argument words
 * where an entry asks for them, picks handlers from an ordered table. A handler returning true
 * ends the line; one returning false passes it on to the next matching entry. Lines that no entry
 * takes go to CREATEFACE or to a second table of numbered operations, of which only some run from
 * here. The words live in one shared table that each call overwrites, so a handler must not run
 * another line while it still needs its own words.
 */
#include "reduvizuz/interpreter.h"

#include "reduvizuz/families.h"
#include "reduvizuz/reduvizuz_install.h"
#include "reduvizuz/reduvizuz_state.h"
#include "mesh/mesh_record.h"
#include "player/window/input_state.h"
#include "shader/text/text_routines.h"

#include <cstring>
#include <iterator>

namespace {

// The chain in its test order (first match wins). A keyword listed again is tested again there, so an
// earlier entry needing particular argument words lets other lines with that keyword reach the later
// one. Entries without a handler belong to families not built yet.
RzChainEntry chain[] = {
    // Group 1.
    {"BEVEL", {}, rzBevel},
    {"ALLEXTERIOR", {}, rzAllExterior},
    {"FIT", {}, rzGoOn},
    {"METABALLS", {"POSITIVE"}, rzMetaballsPositive},
    {"METABALLS", {"NEGATIVE"}, rzMetaballsNegative},
    {"MAPXINF05", {}, rzMapXInf05},
    {"MAPXSUP05", {}, rzMapXSup05},
    {"MAPYINF05", {}, rzMapYInf05},
    {"MAPYSUP05", {}, rzMapYSup05},
    {"COOXPOS", {}, rzCooXPos},
    {"COOYPOS", {}, rzCooYPos},
    {"COOZPOS", {}, rzCooZPos},
    {"COOXNEG", {}, rzCooXNeg},
    {"COOYNEG", {}, rzCooYNeg},
    {"COOZNEG", {}, rzCooZNeg},
    {"DEGEN", {}, rzDegen},
    {"RENAME", {}, rzRename},
    {"SET", {"EMPTY"}, rzSetEmpty},
    {"SET", {"PLAIN"}, rzSetPlain},
    {"SET", {"EXTERIOR"}, rzSetExterior},
    {"SETEMPTY", {}, rzSetEmpty},
    {"SETPLAIN", {}, rzSetPlain},
    {"SETEXTERIOR", {}, rzSetExterior},
    {"OEF", {}, rzOef},
    {"MERGEVERTICES", {}, rzMergeVertices},
    {"ADDTOSELECTED", {}, rzAddToSelected},
    {"GROUND", {}, rzGround},
    {"TOP", {}, rzTop},
    {"APPLY", {"ROTATION"}, rzApplyRotation},
    {"APPLY", {}, rzApply},
    {"REPLACE1", {}, rzReplace1},
    {"REPLACE2", {}, rzReplace2},
    {"REPLACE3", {}, rzReplace3},
    {"REPLACE4", {}, rzReplace4},
    {"POS1", {}, rzNoEffect},
    {"POS2", {}, rzNoEffect},
    {"POS3", {}, rzNoEffect},
    {"STYLE1", {}, rzStyle1},
    {"STYLE2", {}, rzStyle2},
    {"REMESH", {}, rzRemesh},
    {"SORTING", {"RECURS"}, rzSortingRecurs},
    {"SORTING", {"ALEA"}, rzSortingAlea},
    {"SORTING", {}, rzSorting},
    {"SET", {"MAPPING", "FACES"}, rzSetMappingFaces},
    {"SET", {"MAPPING", "VERTICES"}, rzSetMappingVertices},
    {"COMPLETE", {}, rzComplete},
    {"TOPOLOGIZE", {}, rzNoEffect},
    {"SET", {"TO", "CALC"}, rzSetToCalc},
    {"SELECT", {"CONTOURS"}, rzSelectContours},
    {"CLOSE", {"MERGE"}, rzCloseMerge},
    {"SMOOTHNORMALS", {}, rzSmoothNormals},
    {"REPLACE", {"VEGETALS"}, rzReplaceVegetals},
    {"MAPCOORD", {"ORGANIC"}, rzMapCoordOrganic},
    {"MAPCOORD", {"SPHERE"}, rzMapCoordSphere},
    {"DISPATCHMAP", {}, rzDispatchMap},
    {"VERTICES", {"CLOSE", "FACES"}, rzVerticesCloseFaces},
    {"REPLACE", {"LIGHTS"}, rzReplaceLights},
    {"RECURS", {"MAPPING"}, rzRecursMapping},
    {"CLEAR", {"TAG", "FACES"}, rzClearTagFaces},
    {"CLEAR", {"TAG", "VERTICES"}, rzClearTagVertices},
    // Group 2.
    {"ORIENTATION", {}, rzOrientationPlane},
    {"ALTER", {}, rzAlter},
    {"QUICK", {}, rzQuick},
    {"CUT", {}, rzCut},
    {"PLANE", {}, rzPlaneApprox},
    {"BORDER", {}, rzBorderFit},
    {"INSIDE", {}, rzInsideReplicate},
    {"BORDER", {}, rzBorderSmooth},
    {"REDUCE", {}, rzReduce},
    {"LOD", {}, rzLod},
    {"LINEARMESH", {}, rzLinearMesh},
    {"LINEARAPPROX", {}, rzLinearApprox},
    {"LINEAR", {}, rzLinear},
    {"EXTRUSION", {}, rzExtrusion},
    {"TOGGLE", {}, rzToggle},
    {"SETSEL", {}, rzSetSel},
    {"WARP", {}, rzWarp},
    {"PLUME4", {}, [](RzLine& line) { return modellingToolHooks.fur(line); }},
    {"PLUME", {}, [](RzLine& line) { return modellingToolHooks.fur(line); }},
    {"CREATETAG", {}, rzCreateTag},
    {"FLATTEN", {}, rzFlatten},
    {"SMOOTHING", {}, rzSmoothing},
    {"ENVMAPPING", {}, rzEnvMapping},
    {"SETMESH", {}, rzSetMesh},
    {"SETBOX", {}, rzSetBox},
    {"SETFULLMESH", {}, rzSetFullMesh},
    {"SETSPHERE", {}, rzSetSphere},
    {"SETNAMES", {}, rzSetNames},
    {"SELECTLIGHT", {}, rzSelectLight},
    {"ADDLIGHT", {}, rzAddLight},
    {"ADD", {}, rzAdd},
    // Group 3.
    {"CONVERT_TO_WORLD", {}, rzConvertToWorld},
    {"CONVERT", {}, rzConvertWords},  // every CONVERT TO ... form
    {"CONVERT_TO_ADDED", {}, rzConvertToAdded},
    {"CONVERT", {}, nullptr},
    {"CONVERT_TO_ADDED_FIRST", {}, rzConvertToAddedFirst},
    {"CONVERT", {}, nullptr},
    {"IMPORT3D", {}, rzImport3D},
    {"BOUNDING", {}, rzBounding},
    {"CENTER", {}, rzCenter},
    {"VERTICES", {}, rzVertices},
    {"CLOSECLOSE", {}, rzCloseClose},
    {"DETACH", {}, rzDetach},
    {"CENTERSIMILI", {}, rzCenterSimili},
    {"BOUNDCENTERSIMILI", {}, rzBoundCenterSimili},
    {"EXTRACT", {}, rzExtract},
    {"LOADBANK", {}, rzLoadBank},
    {"GETBANK", {}, rzGetBank},
    {"SELECTED", {}, rzSelected},
    {"MOVETO", {}, rzMoveTo},
    {"EULERS", {}, rzEulers},
    {"BOOLEAN", {}, rzBoolean},
    {"WAZABOOL", {}, rzWazaBool},
    {"ROT", {}, rzRot},
    {"FLIP", {}, rzFlip},
    {"SCALE", {}, rzScale},
    {"VERTICES", {}, nullptr},
    {"FACES", {}, rzFaces},
    {"BROKEN", {}, rzBroken},
    {"BROKEPATCH", {}, rzBrokePatch},
    {"BROKE", {}, rzBroke},
    {"BROKEDOWN", {}, rzBrokeDown},
    {"RTPATCH", {}, rzRtPatch},
    {"RECENTERVERTICESCLOSE", {}, rzRecenterVerticesClose},
    {"RECENTERVERTICES", {}, rzRecenterVertices},
    {"DOUBLE", {}, rzDouble},
    {"DISPATCHVERTICES", {}, rzDispatchVertices},
    {"NORMALIZE", {}, rzNormalize},
    {"TESSELATECOOMAP", {}, rzTesselateCooMap},
    {"TESSELATELENGTH", {}, rzTesselateLength},
    {"TESSELATEROUND", {}, rzTesselateRound},
    {"TESSELATEBUMP", {}, rzTesselateBump},
    {"TESSELATE", {}, rzTesselate},
    {"INVNORMALS", {}, rzInvNormals},
    {"FULLTAGCLOSE", {}, rzFullTagClose},
    {"TAGCLOSE", {}, rzTagClose},
    {"TAGS", {}, rzTags},
    {"SPOSX", {}, rzSPosX},
    {"SNEGX", {}, rzSNegX},
    {"SPOSY", {}, rzSPosY},
    {"SNEGY", {}, rzSNegY},
    {"SPOSZ", {}, rzSPosZ},
    {"SNEGZ", {}, rzSNegZ},
    {"TAG", {}, rzTag},
    {"TAGALL", {}, rzTagAll},
    {"UNTAG", {}, rzUntag},
    {"ORIENTATION", {}, rzOrientationVertical},
    {"TEXTUREENV", {}, rzTextureEnv},
    {"TEXTURE", {}, rzTexture},
    {"REFLECTALL", {}, rzReflectAll},
    // Group 4.
    {"REFLECT", {}, rzReflect},
    {"MAPPER", {}, rzMapper},
    {"RANDOMIZE", {}, rzRandomize},
    {"RANDOMIZE2", {}, rzRandomize2},
    {"RANDOMIZE4", {}, rzRandomize4},
    {"RANDOMIZE05", {}, rzRandomize05},
    {"MAPPER", {}, nullptr},
    {"MAPPING", {}, rzMappingBound},
    {"MAPPER", {}, nullptr},
    {"CLOUDS", {}, rzClouds},
    {"ALPHATESSHIGH", {}, rzAlphaTessHigh},
    {"ALPHATESS", {}, rzAlphaTess},
    {"ALIGNGROUND", {}, rzAlignGround},
    {"ALIGNMX", {}, rzAlignMX},
    {"ALIGNMY", {}, rzAlignMY},
    {"ALIGNMZ", {}, rzAlignMZ},
    {"ALIGNX", {}, rzAlignX},
    {"ALIGNY", {}, rzAlignY},
    {"ALIGNZ", {}, rzAlignZ},
    {"SELECTBYNAMES", {}, rzSelectByNames},
    {"SELECTBYTEXTURE", {}, rzSelectByTexture},
    {"SELECTADDEDBASE", {}, rzSelectAddedBase},
    {"SELECTADDEDBYNAMES", {}, rzSelectAddedByNames},
    {"SELECTADDEDSTRICT", {}, rzSelectAddedStrict},
    {"SELECTADDEDBYTEXTURE", {}, rzSelectAddedByTexture},
    {"SELECTADDEDBYSCRIPT", {}, rzSelectAddedByScript},
    {"SELECTADDEDBYSCRIPTLESS", {}, rzSelectAddedByScriptLess},
    {"SELECTADDEDWITHOUTSCRIPT", {}, rzSelectAddedWithoutScript},
    {"ALLWORLD", {}, rzAllWorld},
    {"ALLEXTERIOR", {}, rzAllExterior},  // never reached: the group-1 test takes the word
    {"ALLINTERIOR", {}, rzAllInterior},
    {"ALLADDED", {}, rzAllAdded},
    {"INVSELECTION", {}, rzInvSelection},
    {"GRID", {}, rzGrid},
    {"POPULATED", {}, rzPopulated},
    {"VERTICALIMPOSTORSNOUNDER", {}, rzVerticalImpostorsNoUnder},
    {"VERTICALIMPOSTORS", {}, rzVerticalImpostors},
    {"VERTICALSINGLEIMPOSTORSNOUNDER", {}, rzVerticalSingleImpostorsNoUnder},
    {"VERTICALSINGLEIMPOSTORS", {}, rzVerticalSingleImpostors},
    {"IMPOSTORSNOUNDER", {}, rzImpostorsNoUnder},
    {"IMPOSTORS", {}, rzImpostors},
    {"FRACTAL", {}, rzFractal},
    {"BACKUPSHAPE", {}, rzBackupShape},
    {"RESTORESHAPE", {}, rzRestoreShape},
    {"RESETSHAPE", {}, rzResetShape},
    {"SHAPE", {}, rzShape},
    {"SHAPED", {}, rzShaped},
    {"SCENEDISPLACE", {}, rzSceneDisplace},
    {"MAPPERFULLSCENESCALING", {}, rzMapperFullSceneScaling},
    {"FULLSCENESCALING", {}, rzFullSceneScaling},
    {"UNLINK", {}, rzUnlink},
    {"LINK", {}, rzLink},
    {"DAYLIGHTVECTOR", {}, rzDaylightVector},
    {"DAYLIGHT", {}, rzDaylight},
    {"LIGHTCOLOR", {}, rzLightColor},
    {"AMBIENTINTERIOR", {}, rzAmbientInterior},
    {"AMBIENT", {}, rzAmbient},
    {"FACES", {}, rzFacesAttributes},
    {"XCHG", {}, rzXchg},
    {"SETTAG15", {}, rzSetTag15},
    {"SETTAG110", {}, rzSetTag110},
    {"SETTAGNORMALRADIUS", {}, rzSetTagNormalRadius},
    {"SETTAGALPHA", {}, rzSetTagAlpha},
    {"FACES", {}, nullptr},
    {"NURBSLOW", {}, rzNurbsLow},
    {"SETENVMAPPING", {}, rzSetEnvMapping},
    {"SETNONENVMAPPING", {}, rzSetNonEnvMapping},
    {"SETCASTSHADOW", {}, rzSetCastShadow},
    {"SETDONOTCASTSHADOW", {}, rzSetDoNotCastShadow},
    {"SETGLASS", {}, rzSetGlass},
    {"SETNONGLASS", {}, rzSetNonGlass},
    {"NURBS", {}, rzNurbs},
    {"WOS", {}, rzWos},
};

// The words of the line being run: one table, cleared per line as far as the previous line used it.
RedUvizuzWords lineWords;

// Compares whole words with case counting, so TAGS does not match the entry TAG. The up to three
// argument words are tested by position from word 1: SET MAPPING FACES needs MAPPING as word 1 and
// FACES as word 2. A null argument accepts whatever stands there, and extra words on the line
// don't prevent a match. An entry with arguments therefore has to stand before a plain entry of
// the same keyword, as APPLY ROTATION does before APPLY, or the plain one gets the line first.
bool matches(const RzChainEntry& entry, const RedUvizuzWords& words)
{
    if (std::strcmp(words.word[0], entry.keyword) != 0)
        return false;
    for (int32_t k = 0; k < 3; ++k)
        if (entry.args[k] != nullptr && std::strcmp(genWord(words, k + 1), entry.args[k]) != 0)
            return false;
    return true;
}

// Called before a handler runs, so it marks the objects addressed when the line starts. The mark
// is set even if the line turns out to be unknown or is refused by its handlers, and objects that
// a handler creates or selects afterwards are not covered by it.
void markAddressedChanged(SceneContext* scene)
{
    genForEachAddressed(scene, [](int32_t, MeshObject* o) { o->changed = 1; });
}

} // namespace

// A view of the table itself, not a copy: genRunLine walks the same entries, so a handler put in
// through the view is used from the next line on.
std::span<RzChainEntry> genChain() { return {chain, std::size(chain)}; }

// The position of a name is its operation number, and the numbers are written out again in the
// handler setup, in the step range and in genOpRunsAtEnd. A name inserted in the middle shifts the
// ones after it: one put before OPTIMIZE (23) would make 23 name something else while rzOptimize
// stayed there. New names therefore belong at the end, before the null that stops the lookup loop.
const char* const genOpNames[GEN_OP_COUNT + 1] = {
    "UNDO", "ADD CUBE", "ADD CYLINDER", "ADD TUNNEL", "ADD STAIRS1", "ADD STAIRS2", "ADD SPHERE", "ADD GRID",
    "ADD DISK", "ADD PRISM", "ADD ARC", "ADD SPHERETRI", "ADD ENVIRO", "ADD HALFPIPE", "ADD CONE", "ADD TORUS",
    "ADD OBJ1", "ADD OBJ2", "ADD OBJ3", "ADD OBJ4", "ADD VEGETAL", "BOOLEAN ADD", "BOOLEAN SUB", "OPTIMIZE",
    "MERGE", "MERGEADDED", "INVNORMALS", "CENTERED", "TESSELATE", "TESSELATEROUND", "TESSELATELENGTH",
    "TESSELATECOOMAP", "RTPATCH", "LINEAR", "DUPLICATE", "FACES DEL", "FACES TESSELATE", "FACES SET TEXTURE",
    "FACES SET REFLECTION", "FACES SET TEXTURE GROUND", "VERTICES MERGE SINGLE", "ROT X", "ROT Y", "ROT Z",
    "SCALE MUL", "DELETE", "SET POS1", "SET POS2", "SET POS3", "SET POS4", "GET POS1", "GET POS2", "GET POS3",
    "GET POS4", "APPLY", "TEXTURE", "REFLECTION RESET", "TAGS RESET", "IMPORT", "TPOSX", "TNEGX", "TPOSY",
    "TNEGY", "TPOSZ", "TNEGZ", "RPOSX", "RNEGX", "RPOSY", "RNEGY", "RPOSZ", "RNEGZ", "SPOSX", "SNEGX", "SPOSY",
    "SNEGY", "SPOSZ", "SNEGZ", "FACES SELECT", "VERTICES SELECT", "LIGHT SET", "LIGHT EDIT", "ADDED EDIT",
    "GREEN EDIT", "GHOST", "FULLBOOL", "NURBS", "NURBSLOW", "SETEMPTY", "SETPLAIN", "SETEXTERIOR", "ATTR",
    nullptr};

// Starts out with null everywhere and is filled while this file's static objects are initialised.
// A slot left null makes genRunLine report the line as not run.
RzHandler genOpHandlers[GEN_OP_COUNT] = {};
// Held in a variable so that it can be exchanged; with null here, CREATEFACE lines return false.
RzHandler genCreateFaceHandler = rzCreateFace;

namespace {

// Both ends are included: twelve operations share rzStepOperation, which can tell them apart by
// the opIndex in its context.
constexpr int32_t OP_STEPS_FIRST = 59, OP_STEPS_LAST = 70;  // TPOSX .. RNEGZ

// The variable exists only so that the lambda runs once at program start; its value is not read.
// Each number set here also has to be accepted by genOpRunsAtEnd, or its handler is not reached
// from a command line.
[[maybe_unused]] const bool opHandlersSet = [] {
    for (int32_t i = OP_STEPS_FIRST; i <= OP_STEPS_LAST; ++i)
        genOpHandlers[i] = rzStepOperation;
    genOpHandlers[23] = rzOptimize;
    genOpHandlers[24] = rzMerge;
    genOpHandlers[25] = rzMergeAdded;
    genOpHandlers[34] = rzDuplicate;
    genOpHandlers[45] = rzDelete;
    genOpHandlers[83] = rzGhost;
    genOpHandlers[84] = rzFullBool;
    genOpHandlers[90] = rzAttr;
    return true;
}();

} // namespace

// Compares the full name, so TPOSX gives 59, while FACES alone finds nothing although several
// names begin with it. Null and unknown texts both give GEN_OP_NONE.
int32_t genOpLookup(const char* text)
{
    if (text == nullptr)
        return GEN_OP_NONE;
    for (int32_t i = 0; genOpNames[i] != nullptr; ++i)
        if (std::strcmp(genOpNames[i], text) == 0)
            return i;
    return GEN_OP_NONE;
}

// Mirrors the slots filled at start-up. The other names have a number but do not run from the end
// of the chain: INVNORMALS (26), for example, is handled by its chain entry, and if that declines,
// the line fails.
bool genOpRunsAtEnd(int32_t index)
{
    return index == 23 || index == 24 || index == 25 || index == 34 || index == 45 ||
           (index >= 59 && index <= 70) || index == 83 || index == 84 || index == 90;
}

// Returns true when a handler took the line, and false for a null argument, an unknown command or
// a line that its handlers all declined. The text is passed on as a writable buffer, so the caller
// should not count on it staying unchanged.
bool genRunLine(char* line, SceneContext* scene)
{
    if (line == nullptr || scene == nullptr)
        return false;
    txtStripControls(line);
    genSplitWords(line, lineWords);
    markAddressedChanged(scene);

    // Chain handlers see no operation number, a step factor of 1 and control off; those three are
    // worked out only after the chain. Shift is the state of the left key at this moment, not
    // something read from the line.
    RzLine context{scene, &lineWords, GEN_OP_NONE, 1.0f, false, inputState.keys[INPUT_KEY_LEFT_SHIFT] != 0};
    // Goes on after a false result, which is what makes repeated keywords work: ORIENTATION
    // reaches rzOrientationVertical only when rzOrientationPlane has declined, and BORDER reaches
    // rzBorderSmooth after rzBorderFit. The handlers get the same context by reference, so
    // whatever a declining one changes in it is seen by the next. Entries with a null handler are
    // passed over.
    for (RzChainEntry& entry : chain) {
        if (entry.handler == nullptr || !matches(entry, lineWords))
            continue;
        if (entry.handler(context))
            return true;
    }

    // End of the chain.
    if (std::strcmp(lineWords.word[0], "CREATEFACE") == 0)
        return genCreateFaceHandler != nullptr && genCreateFaceHandler(context);
    // Only the first word is looked up. MERGE, for instance, has no chain entry of its own, so it
    // arrives here, gets 24 and runs rzMerge.
    const int32_t index = genOpLookup(lineWords.word[0]);
    const char* w1 = context.word(1);
    // Word 1 alone sets the step, while CTRL may be word 1 or word 2, so both can be given
    // together: TPOSX ++ CTRL has factor 10 with control on, TPOSX CTRL has factor 1 with control
    // on, and plain TPOSX has factor 1 with control off.
    context.stepFactor = std::strcmp(w1, "++") == 0 || std::strcmp(w1, "SPACE") == 0 ? 10.0f : 1.0f;
    context.control = std::strcmp(w1, "CTRL") == 0 || std::strcmp(context.word(2), "CTRL") == 0;
    context.opIndex = index;
    // The order of the two tests matters: genOpRunsAtEnd turns away GEN_OP_NONE and the numbers
    // without a handler, and only then is the index used on the array.
    if (!genOpRunsAtEnd(index) || genOpHandlers[index] == nullptr)
        return false;
    return genOpHandlers[index](context);
}
