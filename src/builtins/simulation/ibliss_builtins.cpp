// The potential-field built-ins over eight slots. A slot number outside 0 .. 7, K outside 1 .. 64,
// a D that is not finite or not above 0, a point index outside the field, a 65th source and K1 or
// K2 of 0 are refused with -1 (iblissGetD 0.0) before anything is drawn from the random table. An
// empty slot makes every built-in but the creators do nothing and return 0.

#include "builtins/simulation/simulation_handlers.h"

#include "physics/particles/ibliss_field.h"
#include "script/script_records.h"

#include <cmath>
#include <iterator>
#include <memory>

namespace {

constexpr int32_t IBLISS_REFUSED = -1;
constexpr int32_t IBLISS_SLOTS = 8;

std::unique_ptr<IblissField> slots[IBLISS_SLOTS];

bool validSlot(int32_t i) { return i >= 0 && i < IBLISS_SLOTS; }

// The field of slot i; `refused` when the number is outside the slots.
IblissField* fieldAt(int32_t i, bool& refused) {
    refused = !validSlot(i);
    return refused ? nullptr : slots[i].get();
}

// Creators: a new field in an empty slot, then `seed` on it.
template <class Seed>
int32_t create(int32_t i, Seed seed) {
    if (!validSlot(i) || slots[i]) return IBLISS_REFUSED;
    std::unique_ptr<IblissField> field = iblissCreate();
    if (!field) return IBLISS_REFUSED;
    seed(*field);
    slots[i] = std::move(field);
    return 0;
}

int32_t YUB_MSABI iblissNew(ScriptVariable* a, int32_t*, const char*) {
    return create(a[0].intValue, [](IblissField&) {});
}

int32_t YUB_MSABI iblissNewCia(ScriptVariable* a, int32_t*, const char*) {
    return create(a[0].intValue, [](IblissField& f) { iblissSeedCia(f); });
}

int32_t YUB_MSABI iblissNewWith(ScriptVariable* a, int32_t*, const char*) {
    const int32_t k = a[1].intValue;
    const float d = a[2].floatValue;
    if (!iblissValidKD(k, d)) return IBLISS_REFUSED;
    return create(a[0].intValue, [k, d](IblissField& f) { iblissSeedWith(f, k, d); });
}

int32_t YUB_MSABI iblissSetKDHandler(ScriptVariable* a, int32_t*, const char*) {
    bool refused;
    IblissField* f = fieldAt(a[0].intValue, refused);
    if (refused) return IBLISS_REFUSED;
    if (!f) return 0;
    return iblissSetKD(*f, a[1].intValue, a[2].floatValue) ? 0 : IBLISS_REFUSED;
}

int32_t YUB_MSABI iblissGetK(ScriptVariable* a, int32_t*, const char*) {
    bool refused;
    IblissField* f = fieldAt(a[0].intValue, refused);
    if (refused) return IBLISS_REFUSED;
    return f ? f->halfCount : 0;
}

float YUB_MSABI iblissGetD(ScriptVariable* a, int32_t*, const char*) {
    bool refused;
    IblissField* f = fieldAt(a[0].intValue, refused);
    return f ? f->spacing : 0.0f;
}

int32_t YUB_MSABI iblissAdd(ScriptVariable* a, int32_t*, const char*) {
    bool refused;
    IblissField* f = fieldAt(a[0].intValue, refused);
    if (refused) return IBLISS_REFUSED;
    if (!f) return 0;
    return iblissAddSource(*f, a[1].floatValue, a[2].floatValue, a[3].floatValue, a[4].floatValue) ? 0 : IBLISS_REFUSED;
}

int32_t YUB_MSABI iblissZero(ScriptVariable* a, int32_t*, const char*) {
    bool refused;
    IblissField* f = fieldAt(a[0].intValue, refused);
    if (refused) return IBLISS_REFUSED;
    if (f) f->sourceCount = 0;
    return 0;
}

int32_t YUB_MSABI iblissCalc(ScriptVariable* a, int32_t*, const char*) {
    bool refused;
    IblissField* f = fieldAt(a[0].intValue, refused);
    if (refused || !std::isfinite(a[3].floatValue)) return IBLISS_REFUSED;
    if (!f) return 0;
    return iblissStepField(*f, a[1].intValue, a[2].intValue, a[3].floatValue) ? 0 : IBLISS_REFUSED;
}

// The point named by arguments 1 .. 3 and the script vector of argument 4, or a refusal.
int32_t pointAccess(ScriptVariable* a, Vec3*& point, float*& vector) {
    bool refused;
    IblissField* f = fieldAt(a[0].intValue, refused);
    point = nullptr;
    vector = a[4].floatData;
    if (refused) return IBLISS_REFUSED;
    if (!f) return 0;
    point = iblissPoint(*f, a[1].intValue, a[2].intValue, a[3].intValue);
    return point && vector ? 0 : IBLISS_REFUSED;
}

int32_t YUB_MSABI iblissGet(ScriptVariable* a, int32_t*, const char*) {
    Vec3* p;
    float* v;
    const int32_t result = pointAccess(a, p, v);
    if (result == 0 && p) {
        v[0] = p->x;
        v[1] = p->y;
        v[2] = p->z;
    }
    return result;
}

int32_t YUB_MSABI iblissSet(ScriptVariable* a, int32_t*, const char*) {
    Vec3* p;
    float* v;
    const int32_t result = pointAccess(a, p, v);
    if (result == 0 && p) *p = Vec3{v[0], v[1], v[2]};
    return result;
}

int32_t YUB_MSABI iblissReset(ScriptVariable*, int32_t*, const char*) {
    iblissResetSlots();
    return 0;
}

const BuiltinIntRow iblissIntRows[] = {
    {"int iblissNew(int i)", iblissNew},
    {"int iblissNewCia(int i)", iblissNewCia},
    {"int iblissNewWith(int i,int K,float D)", iblissNewWith},
    {"int iblissSetKD(int i,int K,float D)", iblissSetKDHandler},
    {"int iblissGetK(int i)", iblissGetK},
    {"int iblissAdd(int i,float x,float y,float z,float R)", iblissAdd},
    {"int iblissZero(int i)", iblissZero},
    {"int iblissCalc(int i,int K1,int K2,float dt)", iblissCalc},
    {"int iblissGet(int i,int x,int y,int z,vector p)", iblissGet},
    {"int iblissSet(int i,int x,int y,int z,vector p)", iblissSet},
    {"int iblissReset()", iblissReset},
};

const BuiltinFloatRow iblissFloatRows[] = {
    {"float iblissGetD(int i)", iblissGetD},
};

}  // namespace

void iblissResetSlots() {
    for (auto& slot : slots) slot.reset();
}

BuiltinRowList iblissBuiltinRows() {
    return {iblissIntRows, int32_t(std::size(iblissIntRows)), iblissFloatRows, int32_t(std::size(iblissFloatRows))};
}
