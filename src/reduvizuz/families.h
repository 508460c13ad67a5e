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
