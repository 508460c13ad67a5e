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
