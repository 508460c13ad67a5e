#pragma once

// The command families built so far, as chain handlers (see interpreter.h).

#include "reduvizuz/interpreter.h"

// Addressing.
bool rzToggle(RzLine& line);
bool rzSetSel(RzLine& line);

// Object kind and attribute.
bool rzSetEmpty(RzLine& line);
bool rzSetPlain(RzLine& line);
bool rzSetExterior(RzLine& line);
bool rzAllExterior(RzLine& line);
bool rzMetaballsPositive(RzLine& line);
bool rzMetaballsNegative(RzLine& line);
bool rzRename(RzLine& line);
bool rzStyle1(RzLine& line);
bool rzStyle2(RzLine& line);
bool rzNoEffect(RzLine& line);   // handled, nothing done
bool rzGoOn(RzLine& line);       // nothing done, the line goes on

// Selection.
bool rzSelectByNames(RzLine& line);
bool rzSelectAddedByNames(RzLine& line);
bool rzSelectByTexture(RzLine& line);
bool rzSelectAddedByTexture(RzLine& line);
bool rzSelectAddedStrict(RzLine& line);
bool rzSelectAddedBase(RzLine& line);
bool rzSelectAddedByScript(RzLine& line);
bool rzSelectAddedByScriptLess(RzLine& line);
bool rzSelectAddedWithoutScript(RzLine& line);
bool rzAllWorld(RzLine& line);
bool rzAllInterior(RzLine& line);
bool rzAllAdded(RzLine& line);
bool rzInvSelection(RzLine& line);
bool rzWos(RzLine& line);
bool rzXchg(RzLine& line);

// Alignment.
bool rzAlignX(RzLine& line);
bool rzAlignY(RzLine& line);
bool rzAlignZ(RzLine& line);
bool rzAlignMX(RzLine& line);
bool rzAlignMY(RzLine& line);
bool rzAlignMZ(RzLine& line);
bool rzAlignGround(RzLine& line);

// Shape list.
bool rzShape(RzLine& line);
bool rzResetShape(RzLine& line);
bool rzBackupShape(RzLine& line);
bool rzRestoreShape(RzLine& line);

// Random displacement: the table rewound, then every addressed object (factor 1, 2, 4, 0.5).
bool rzRandomize(RzLine& line);
bool rzRandomize2(RzLine& line);
bool rzRandomize4(RzLine& line);
bool rzRandomize05(RzLine& line);

// Primitive creation.
bool rzAdd(RzLine& line);
bool rzCreateTag(RzLine& line);

// Transforms and centring.
bool rzRot(RzLine& line);
bool rzFlip(RzLine& line);
bool rzScale(RzLine& line);
bool rzMoveTo(RzLine& line);
bool rzEulers(RzLine& line);
bool rzSelected(RzLine& line);
bool rzBounding(RzLine& line);
bool rzCenter(RzLine& line);
bool rzCenterSimili(RzLine& line);
bool rzBoundCenterSimili(RzLine& line);
bool rzRecenterVertices(RzLine& line);       // the line goes on
bool rzRecenterVerticesClose(RzLine& line);  // the line goes on
bool rzCloseClose(RzLine& line);

// Step transforms: the translate and rotate operations (59 to 70) and the six scale words.
bool rzStepOperation(RzLine& line);
bool rzSPosX(RzLine& line);
bool rzSNegX(RzLine& line);
bool rzSPosY(RzLine& line);
bool rzSNegY(RzLine& line);
bool rzSPosZ(RzLine& line);
bool rzSNegZ(RzLine& line);

// Attributes, names and lights.
bool rzSmoothing(RzLine& line);
bool rzEnvMapping(RzLine& line);
bool rzSetMesh(RzLine& line);
bool rzSetBox(RzLine& line);
bool rzSetFullMesh(RzLine& line);
bool rzSetSphere(RzLine& line);
bool rzSetNames(RzLine& line);
bool rzSelectLight(RzLine& line);
bool rzAddLight(RzLine& line);

// Scene lighting and links.
bool rzAmbient(RzLine& line);
bool rzAmbientInterior(RzLine& line);
bool rzDaylight(RzLine& line);
bool rzDaylightVector(RzLine& line);
bool rzLightColor(RzLine& line);
bool rzLink(RzLine& line);
bool rzUnlink(RzLine& line);

// Face and vertex marks (first group): markers, clearing, mapping and normal passes.
bool rzMapXInf05(RzLine& line);  // the markers let the line go on
bool rzMapXSup05(RzLine& line);
bool rzMapYInf05(RzLine& line);
bool rzMapYSup05(RzLine& line);
bool rzCooXPos(RzLine& line);
bool rzCooYPos(RzLine& line);
bool rzCooZPos(RzLine& line);
bool rzCooXNeg(RzLine& line);
bool rzCooYNeg(RzLine& line);
bool rzCooZNeg(RzLine& line);
bool rzClearTagFaces(RzLine& line);
bool rzClearTagVertices(RzLine& line);
bool rzDispatchMap(RzLine& line);      // the line goes on
bool rzMapCoordOrganic(RzLine& line);  // the line goes on
bool rzMapCoordSphere(RzLine& line);   // the line goes on
bool rzSetMappingFaces(RzLine& line);
bool rzSetMappingVertices(RzLine& line);
bool rzRecursMapping(RzLine& line);
bool rzComplete(RzLine& line);
bool rzSelectContours(RzLine& line);
bool rzSetToCalc(RzLine& line);
bool rzCloseMerge(RzLine& line);
bool rzVerticesCloseFaces(RzLine& line);
bool rzSmoothNormals(RzLine& line);

// Face ordering.
bool rzSortingRecurs(RzLine& line);
bool rzSortingAlea(RzLine& line);
bool rzSorting(RzLine& line);

// Vertex and face marking and editing (third group).
bool rzVerticesSelect(RzLine& line);
bool rzFacesSelect(RzLine& line);
bool rzVertices(RzLine& line);  // SELECT, MERGE, SPLIT, DUPLICATE; other words go on
bool rzFaces(RzLine& line);     // SELECT, DEL, TESSELATE; other words go on
bool rzTag(RzLine& line);
bool rzTagAll(RzLine& line);
bool rzUntag(RzLine& line);
bool rzTags(RzLine& line);
bool rzTagClose(RzLine& line);
bool rzFullTagClose(RzLine& line);
bool rzDouble(RzLine& line);             // the line goes on
bool rzDispatchVertices(RzLine& line);   // the line goes on
bool rzOrientationVertical(RzLine& line);  // other words go on
bool rzTexture(RzLine& line);
bool rzTextureEnv(RzLine& line);
bool rzReflectAll(RzLine& line);

// Tessellation and surface commands.
bool rzTesselate(RzLine& line);
bool rzTesselateLength(RzLine& line);
bool rzTesselateRound(RzLine& line);
bool rzTesselateCooMap(RzLine& line);
bool rzTesselateBump(RzLine& line);
bool rzFacesTesselate(RzLine& line);
bool rzRtPatch(RzLine& line);
bool rzNormalize(RzLine& line);  // the line goes on
bool rzInvNormals(RzLine& line);

// Reduction, detail and welding.
bool rzReduce(RzLine& line);
bool rzLod(RzLine& line);  // DELETEALL, and the reductions in selection mode, go on
bool rzLinearMesh(RzLine& line);
bool rzLinearApprox(RzLine& line);
bool rzLinear(RzLine& line);

// Object rebuild and placement.
bool rzBevel(RzLine& line);
bool rzOef(RzLine& line);
bool rzRemesh(RzLine& line);
bool rzMergeVertices(RzLine& line);
bool rzAddToSelected(RzLine& line);
bool rzGround(RzLine& line);  // the line goes on
bool rzTop(RzLine& line);     // the line goes on
bool rzApplyRotation(RzLine& line);
bool rzApply(RzLine& line);
bool rzReplace1(RzLine& line);
bool rzReplace2(RzLine& line);
bool rzReplace3(RzLine& line);
bool rzReplace4(RzLine& line);

// Operation-table commands.
bool rzOptimize(RzLine& line);
bool rzDuplicate(RzLine& line);
// Object transfer: conversions, bank copy, EXTRACT / DETACH, the boolean lines.
bool rzConvertToWorld(RzLine& line);
bool rzConvertToAdded(RzLine& line);
bool rzConvertToAddedFirst(RzLine& line);
bool rzConvertWords(RzLine& line);
bool rzGetBank(RzLine& line);
// Cutting and single-object shape commands.
bool rzOrientationPlane(RzLine& line);
bool rzQuick(RzLine& line);
bool rzCut(RzLine& line);
bool rzPlaneApprox(RzLine& line);
bool rzBorderFit(RzLine& line);
bool rzBorderSmooth(RzLine& line);
bool rzInsideReplicate(RzLine& line);
bool rzExtrusion(RzLine& line);
bool rzImport3D(RzLine& line);
bool rzLoadBank(RzLine& line);
bool rzExtract(RzLine& line);
bool rzDetach(RzLine& line);
bool rzBoolean(RzLine& line);
bool rzWazaBool(RzLine& line);
bool rzMerge(RzLine& line);
bool rzMergeAdded(RzLine& line);
bool rzDelete(RzLine& line);
bool rzGhost(RzLine& line);
bool rzFullBool(RzLine& line);
bool rzAttr(RzLine& line);
bool rzCreateFace(RzLine& line);

// Pattern, impostor and smoothing words.
bool rzGrid(RzLine& line);
bool rzFractal(RzLine& line);
bool rzPopulated(RzLine& line);
bool rzShaped(RzLine& line);
bool rzImpostors(RzLine& line);
bool rzImpostorsNoUnder(RzLine& line);
bool rzVerticalImpostors(RzLine& line);             // without BANK the line goes on
bool rzVerticalImpostorsNoUnder(RzLine& line);
bool rzVerticalSingleImpostors(RzLine& line);
bool rzVerticalSingleImpostorsNoUnder(RzLine& line);
bool rzNurbs(RzLine& line);
bool rzNurbsLow(RzLine& line);

// Scene-wide transforms.
bool rzSceneDisplace(RzLine& line);
bool rzFullSceneScaling(RzLine& line);

// Plant and light conversion.
bool rzReplaceVegetals(RzLine& line);  // the line goes on
bool rzReplaceLights(RzLine& line);

// Texture mapping (ALL, THIS, CLOSE and PLANAR without RADIAL go on), MAPPING BOUND, scene-wide
// texture scaling.
bool rzMapper(RzLine& line);
bool rzMappingBound(RzLine& line);
bool rzMapperFullSceneScaling(RzLine& line);

// Face and material attributes (the SETTAG markers go on; FACES words other than these go on).
bool rzReflect(RzLine& line);
bool rzSetTag15(RzLine& line);
bool rzSetTag110(RzLine& line);
bool rzSetTagNormalRadius(RzLine& line);
bool rzSetTagAlpha(RzLine& line);
bool rzFacesAttributes(RzLine& line);
bool rzSetEnvMapping(RzLine& line);
bool rzSetNonEnvMapping(RzLine& line);
bool rzSetGlass(RzLine& line);
bool rzSetNonGlass(RzLine& line);
bool rzSetCastShadow(RzLine& line);
bool rzSetDoNotCastShadow(RzLine& line);
bool rzAlphaTess(RzLine& line);
bool rzAlphaTessHigh(RzLine& line);

// Warp along the shape path (the line goes on), random alteration, flattening, degenerate faces.
bool rzWarp(RzLine& line);
bool rzAlter(RzLine& line);
bool rzFlatten(RzLine& line);
bool rzDegen(RzLine& line);

// Fracture (refused lines go on).
bool rzBroken(RzLine& line);
bool rzBroke(RzLine& line);
bool rzBrokeDown(RzLine& line);
bool rzBrokePatch(RzLine& line);

// Cloud height field (the line goes on).
bool rzClouds(RzLine& line);
