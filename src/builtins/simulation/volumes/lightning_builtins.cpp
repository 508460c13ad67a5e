// The lightning built-ins: bolts of the current bank made, rewritten, read, faded and deleted, the
// bank emptied and switched. The store and its drawing are the renderer's. Bolt numbers must be live
// (thunderSet: any record 0..511) and banks 0..15; otherwise -1 (0.0 for the alpha) and nothing
// written.

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/scene/scene_access.h"
#include "render/features/lightning.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

// Lets scripts drive the renderer's lightning store: each handler takes its arguments from a[],
// checks the bolt number or vectors where it has them, and passes the call on. No bolt data is
// held here; what lasts between calls, the bolts and the current bank, lives behind the lightning
// functions. The two row tables at the end tie script signatures to handlers, and
// lightningBuiltinRows hands both out.
constexpr int32_t LIGHTNING_REFUSED = -1;

// Tested against the count at the time of the call, so a number that was good before a delete, a
// reset or a bank switch can be refused after it.
bool live(int32_t n) { return n >= 0 && n < lightningCount(); }

int32_t YUB_MSABI boltNew(Args a, int32_t*, const char*) {
    Vec3 p, q;
    if (!argVec3(a[0], p) || !argVec3(a[1], q)) return LIGHTNING_REFUSED;
    return lightningNew(p, q, a[2].intValue);
}

int32_t YUB_MSABI boltSet(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    Vec3 p, q;
    // The range is the bank's capacity, not live(), so a record at or past the present count can
    // be written too. Both vectors must be readable before anything is stored.
    if (n < 0 || n >= LIGHTNING_BANK_BOLTS || !argVec3(a[1], p) || !argVec3(a[2], q)) return LIGHTNING_REFUSED;
    return lightningSet(n, p, q, a[3].intValue);
}

template <bool Start>
int32_t YUB_MSABI boltEnd(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    if (!live(n)) return LIGHTNING_REFUSED;
    setArgVec3(a[1], Start ? lightningGetA(n) : lightningGetB(n));
    return 0;
}

int32_t YUB_MSABI lightningBuiltinsSetAlpha(Args a, int32_t*, const char*) {
    if (!live(a[0].intValue)) return LIGHTNING_REFUSED;
    lightningSetAlpha(a[0].intValue, a[1].floatValue);
    return 0;
}

// The 0.0 of a refused number looks the same as a bolt whose alpha is 0; a script tells them apart
// with thunderNB.
float YUB_MSABI getAlpha(Args a, int32_t*, const char*) { return live(a[0].intValue) ? lightningGetAlpha(a[0].intValue) : 0.0f; }

int32_t YUB_MSABI boltDelete(Args a, int32_t*, const char*) {
    if (!live(a[0].intValue)) return LIGHTNING_REFUSED;
    lightningDelete(a[0].intValue);
    return 0;
}

int32_t YUB_MSABI lightningReset(Args, int32_t*, const char*) {
    lightningClearCurrent();
    return 0;
}

int32_t YUB_MSABI count(Args, int32_t*, const char*) { return lightningCount(); }

int32_t YUB_MSABI switchBank(Args a, int32_t*, const char*) { return lightningSwitchBank(a[0].intValue) ? 0 : LIGHTNING_REFUSED; }

int32_t YUB_MSABI getBank(Args, int32_t*, const char*) { return lightningBankIndex; }

const BuiltinIntRow lightningIntRows[] = {
    {"int thunderNew(vector a,vector b,int nt)", boltNew},
    {"int thunderSet(int n,vector a,vector b,int nt)", boltSet},
    {"int thunderGetA(int n,vector v)", boltEnd<true>},
    {"int thunderGetB(int n,vector v)", boltEnd<false>},
    {"int thunderSetAlpha(int n,float alpha)", lightningBuiltinsSetAlpha},
    {"int thunderDelete(int n)", boltDelete},
    {"int thunderReset()", lightningReset},
    {"int thunderNB()", count},
    {"int thunderSwitchBank(int bank)", switchBank},
    {"int thunderGetBank()", getBank},
};

const BuiltinFloatRow lightningFloatRows[] = {
    {"float thunderGetAlpha(int n)", getAlpha},
};

}  // namespace

BuiltinRowList lightningBuiltinRows() {
    return {lightningIntRows, int32_t(std::size(lightningIntRows)), lightningFloatRows, int32_t(std::size(lightningFloatRows))};
}
