// Shape list commands (SHAPE, RESETSHAPE, BACKUPSHAPE, RESTORESHAPE) and the random position.

#include "reduvizuz/families.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/shape_random.h"
#include "foundation/maths/table_random.h"

// Adds points one at a time to a shared list and keeps a fixed-size array copy of it that can be
// poured back later. The list is the live state; the array and its count change only when a backup
// is taken.
void genShapeAppend(const Vec3& point) { listAppend(genShapePoints, point); }
void genShapeClear() { listFreeAllNodes(genShapePoints); }

void genRandomRewind() { tableRandomSetPosition(0); }
void genSetRandomPosition(int32_t position) { tableRandomSetPosition(position); }

bool rzShape(RzLine& line)
{
    // A coordinate that genReadFloat leaves unwritten stays 0.
    Vec3 p = {0.0f, 0.0f, 0.0f};
    genReadFloat(line.word(1), p.x);
    genReadFloat(line.word(2), p.y);
    genReadFloat(line.word(3), p.z);
    genShapeAppend(p);
    return true;
}

bool rzResetShape(RzLine&)
{
    genShapeClear();
    return true;
}

bool rzBackupShape(RzLine&)
{
    int32_t n = 0;
    // Copies from the front, so points beyond GEN_SHAPE_BACKUP_SIZE are left out. An empty list
    // gives count 0, and a later restore then empties the list.
    for (ListNode<Vec3>* node = genShapePoints.first; node != nullptr && n < GEN_SHAPE_BACKUP_SIZE; node = node->next)
        genShapeBackup[n++] = node->value;
    genShapeBackupCount = n;
    return true;
}

bool rzRestoreShape(RzLine&)
{
    // Clearing first makes the backup replace the current points instead of extending them.
    genShapeClear();
    for (int32_t i = 0; i < genShapeBackupCount; ++i)
        genShapeAppend(genShapeBackup[i]);
    return true;
}
