// The pattern and impostor words: their numeric words handed to the replication patterns, the grass
// cards and the scattered copies of a bank object.

#include "reduvizuz/families.h"

#include "reduvizuz/reduvizuz_install.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replication/patterns.h"

#include <cstring>

namespace {

// A word into a parameter that keeps its value when the word does not parse.
void keep(const RzLine& line, int32_t w, int32_t& value) { genReadInt(line.word(w), value); }

// A fresh integer: 0 when the word does not parse.
int32_t fresh(const RzLine& line, int32_t w)
{
    int32_t v = 0;
    genReadInt(line.word(w), v);
    return v;
}

bool isBank(const RzLine& line) { return std::strcmp(line.word(1), "BANK") == 0; }

// The BANK forms: bank slot word 2 must hold an object.
bool scatterBank(RzLine& line, int32_t noUnder, int32_t layout)
{
    const int32_t b = fresh(line, 2);
    MeshObject* source = b >= 0 && b < GEN_BANK_SLOTS ? objectBank[b] : nullptr;
    if (source != nullptr && modellingToolHooks.scatter != nullptr)
        modellingToolHooks.scatter(line.scene, source, fresh(line, 5), fresh(line, 6), fresh(line, 7), noUnder, layout);
    return true;
}

bool grassOrScatter(RzLine& line, int32_t noUnder)
{
    if (isBank(line))
        return scatterBank(line, noUnder, 0);
    if (modellingToolHooks.grass != nullptr)
        modellingToolHooks.grass(line.scene, fresh(line, 1), fresh(line, 2), fresh(line, 3), fresh(line, 4),
                                 fresh(line, 5), fresh(line, 6), fresh(line, 7), fresh(line, 8), noUnder);
    return true;
}

// Without BANK the vertical forms do nothing and the line goes on.
bool verticalBank(RzLine& line, int32_t noUnder, int32_t layout)
{
    return isBank(line) && scatterBank(line, noUnder, layout);
}

} // namespace

bool rzGrid(RzLine& line)
{
    keep(line, 7, genPatternSourceIndex);
    genPatternGrid(line.scene, fresh(line, 2), fresh(line, 3), fresh(line, 4), fresh(line, 6), line.leftShift);
    return true;
}

bool rzFractal(RzLine& line)
{
    keep(line, 1, genFractalDepth);
    keep(line, 2, genFractalChildren);
    keep(line, 3, genFractalSpread);
    keep(line, 4, genFractalSkip);
    const int32_t wide = fresh(line, 5);
    keep(line, 6, genPatternSourceIndex);
    genPatternFractal(line.scene, wide != 0, line.leftShift);
    return true;
}

bool rzPopulated(RzLine& line)
{
    keep(line, 1, genPopulatedSpacing);
    keep(line, 2, genPopulatedSide);
    keep(line, 3, genPopulatedFill);
    keep(line, 4, genPopulatedSkip);
    keep(line, 5, genPatternSourceIndex);
    genPatternPopulated(line.scene, line.leftShift);
    return true;
}

bool rzShaped(RzLine& line)
{
    keep(line, 1, genPatternSourceIndex);
    genPatternShaped(line.scene, fresh(line, 3), fresh(line, 2), line.leftShift);
    return true;
}

bool rzImpostors(RzLine& line) { return grassOrScatter(line, 0); }
bool rzImpostorsNoUnder(RzLine& line) { return grassOrScatter(line, 1); }
bool rzVerticalImpostors(RzLine& line) { return verticalBank(line, 0, 1); }
bool rzVerticalImpostorsNoUnder(RzLine& line) { return verticalBank(line, 1, 1); }
bool rzVerticalSingleImpostors(RzLine& line) { return verticalBank(line, 0, 666); }
bool rzVerticalSingleImpostorsNoUnder(RzLine& line) { return verticalBank(line, 1, 666); }
