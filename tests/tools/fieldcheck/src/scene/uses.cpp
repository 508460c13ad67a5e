/*
 * Touches the fields of a Record through plain accesses, references, a lock guard and member
 * pointers, so that different kinds of read and write occur.
 */
#include "scene/record.h"

namespace {

void take(const int32_t&) {}
void change(int32_t& v) { v += 1; }

// The field is a template argument, so use() reaches it through the tables below without naming
// it.
template <uint8_t Record::*Field>
int32_t setSwitch(int32_t n, int32_t on) {
    if (Record* r = recordAt(n)) r->*Field = on != 0 ? 1 : 0;
    return 0;
}

template <int32_t Record::*Field>
int32_t getValue(int32_t n) {
    return recordAt(n)->*Field;
}

int32_t (*const setters[])(int32_t, int32_t) = {setSwitch<&Record::switchByPointer>};
int32_t (*const getter)(int32_t) = getValue<&Record::readByPointer>;

}  // namespace

int32_t use(Record& r, int32_t v) {
    r.writtenOnly = v;
    r.vectorAssigned = Vec{1, 2};
    r.vectorCopied.x = 1;
    const Vec copy = r.vectorCopied;
    r.compound += 2;
    take(r.constRefArg);
    change(r.mutableRefArg);
    r.array[1] = 4;
    *r.pointee = 5;
    const std::lock_guard<std::mutex> hold(r.lock);
    const Pair pair{1};
    // sizeof does not evaluate its operand, so sizeOnly is not read here.
    return int32_t(copy.x + copy.y) + int32_t(sizeof r.sizeOnly) + r.readOnly + r.defaulted + r.array[0] +
           pair.first + pair.second + setters[0](0, 1) + getter(0);
}
