// Index-checked element and member access: inside the count it behaves as the unchecked form,
// outside a read gives 0 and a store is skipped and reported through the fault routine.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "jit_runner.h"

namespace {

// The fault routine takes no arguments and returns nothing, so it reports through these globals.
// The store tests clear the counter before every run.
int faultCalls = 0;
bool faultStackAligned = false;

// Generated code calls this through its address, passed as an operand, so the calling convention
// must match what the templates use. It stays out of line to have a frame of its own.
__attribute__((noinline)) void YUB_MSABI recordFault()
{
    // The convention wants the stack 16-byte aligned at the call. The return address and the saved
    // frame pointer then take 16 bytes, so the frame address is a multiple of 16 exactly when the
    // generated code aligned its stack.
    faultStackAligned = (reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) & 15) == 0;
    ++faultCalls;
}

// Six elements in memory, of which the count cell admits four (elements) or two records of three
// words (members): an index past the count is refused although the memory would be readable.
struct Storage {
    // Seen as records of three words, member 1 of record 2 is word 2 * 3 + 1 = 7, which holds 31
    // here and -3.5 in the floats.
    int32_t ints[9] = {10, 20, -30, 40, 50, 60, 70, 31, 90};
    float floats[9] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, -3.5f, 8.5f};
    // 233 is above 127, so a load that sign-extended the byte would give -23 instead.
    unsigned char text[9] = {'a', 'b', 233, 'd', 'e', 'f', 'g', 'h', 0};
    // These cells stand for parameters that hold an array's address. They point into their own
    // object, so a copied Storage would still refer to the source's arrays; the tests construct a
    // fresh one each time.
    int32_t* intCell = ints;
    float* floatCell = floats;
    unsigned char* textCell = text;
    int32_t elementCount = 4;
    int32_t recordCount = 3;
};

// ELEM and MEMBER build the data address into the code, while PARAM, CHAR and PARAM_MEMBER load it
// from a pointer cell at run time.
enum class Base { ELEM, PARAM, CHAR, MEMBER, PARAM_MEMBER };
// STACK leaves the value on the register stack, so such a load needs a pop after it before the
// result can be seen.
enum class Dest { FLOAT, INT, STACK };

struct LoadRow {
    JitTemplateId id;
    Base base;
    bool floatData;
    Dest dest;
    double expected;  // element 2, or member 1 of record 2
};

// Rows with float data and an INT destination expect truncation toward zero: 2.5 becomes 2 and
// -3.5 becomes -3.
const LoadRow LOADS[] = {
    {JIT_MEM_INT_ELEMENT_CHECKED, Base::ELEM, false, Dest::FLOAT, -30},
    {JIT_MEM_INT_PARAM_ELEMENT_CHECKED, Base::PARAM, false, Dest::FLOAT, -30},
    {JIT_ELEMENT_COPY_CHECKED, Base::ELEM, true, Dest::FLOAT, 2.5},
    {JIT_ELEMENT_COPY_CHECKED, Base::ELEM, false, Dest::INT, -30},
    {JIT_PARAM_ELEMENT_COPY_CHECKED, Base::PARAM, true, Dest::FLOAT, 2.5},
    {JIT_MEM_CHAR_ELEMENT_CHECKED, Base::CHAR, false, Dest::FLOAT, 233},
    {JIT_STK_INT_ELEMENT_CHECKED, Base::ELEM, false, Dest::STACK, -30},
    {JIT_STK_FLOAT_ELEMENT_CHECKED, Base::ELEM, true, Dest::STACK, 2.5},
    {JIT_STK_INT_PARAM_ELEMENT_CHECKED, Base::PARAM, false, Dest::STACK, -30},
    {JIT_STK_FLOAT_PARAM_ELEMENT_CHECKED, Base::PARAM, true, Dest::STACK, 2.5},
    {JIT_STK_CHAR_ELEMENT_CHECKED, Base::CHAR, false, Dest::STACK, 233},
    {JIT_INT_FLOAT_ELEMENT_CHECKED, Base::ELEM, true, Dest::INT, 2},
    {JIT_INT_FLOAT_PARAM_ELEMENT_CHECKED, Base::PARAM, true, Dest::INT, 2},
    {JIT_INT_CHAR_ELEMENT_CHECKED, Base::CHAR, false, Dest::INT, 233},
    {JIT_MEM_INT_MEMBER_INDEXED_CHECKED, Base::MEMBER, false, Dest::FLOAT, 31},
    {JIT_MEM_FLOAT_MEMBER_INDEXED_CHECKED, Base::MEMBER, true, Dest::FLOAT, -3.5},
    {JIT_MEM_INT_PARAM_MEMBER_INDEXED_CHECKED, Base::PARAM_MEMBER, false, Dest::FLOAT, 31},
    {JIT_MEM_FLOAT_PARAM_MEMBER_INDEXED_CHECKED, Base::PARAM_MEMBER, true, Dest::FLOAT, -3.5},
    {JIT_STK_INT_MEMBER_INDEXED_CHECKED, Base::MEMBER, false, Dest::STACK, 31},
    {JIT_STK_FLOAT_MEMBER_INDEXED_CHECKED, Base::MEMBER, true, Dest::STACK, -3.5},
    {JIT_STK_INT_PARAM_MEMBER_INDEXED_CHECKED, Base::PARAM_MEMBER, false, Dest::STACK, 31},
    {JIT_STK_FLOAT_PARAM_MEMBER_INDEXED_CHECKED, Base::PARAM_MEMBER, true, Dest::STACK, -3.5},
    {JIT_INT_INT_MEMBER_INDEXED_CHECKED, Base::MEMBER, false, Dest::INT, 31},
    {JIT_INT_FLOAT_MEMBER_INDEXED_CHECKED, Base::MEMBER, true, Dest::INT, -3},
    {JIT_INT_INT_PARAM_MEMBER_INDEXED_CHECKED, Base::PARAM_MEMBER, false, Dest::INT, 31},
    {JIT_INT_FLOAT_PARAM_MEMBER_INDEXED_CHECKED, Base::PARAM_MEMBER, true, Dest::INT, -3},
};

// Runs one checked load with the given index and returns what reached the destination.
double runLoad(const LoadRow& row, int32_t index)
{
    Storage s;
    // Both outputs start at -99, so the 0 expected from a refused read must have been written by
    // the code.
    float floatOut = -99.0f;
    int32_t intOut = -99;
    // Only the character load to the register stack takes this extra cell; it is added to the
    // operands below.
    float conversion = 0;
    const uint64_t data = row.floatData ? A(s.floats) : A(s.ints);
    const uint64_t cell = row.base == Base::CHAR ? A(&s.textCell) : row.floatData ? A(&s.floatCell) : A(&s.intCell);
    const uint64_t dest = row.dest == Dest::INT ? A(&intOut) : A(&floatOut);
    JitRunner runner;
    std::vector<uint64_t> ops;
    switch (row.base) {
    case Base::ELEM: ops = {A(&index), A(&s.elementCount), data}; break;
    case Base::PARAM: ops = {A(&index), A(&s.elementCount), cell}; break;
    case Base::CHAR: ops = {A(&index), A(&s.elementCount), cell}; break;
    case Base::MEMBER:
        // The direct member form works in bytes: 12 per record, starting from the address of
        // member 1 in record 0. Index 2 gives 24 + 4 = 28 bytes, word 7.
        ops = {A(&index), A(&s.recordCount), 12, row.floatData ? A(&s.floats[1]) : A(&s.ints[1])};
        break;
    // The parameter form works in words instead: three per record plus member 1, applied to the
    // address found in the cell.
    case Base::PARAM_MEMBER: ops = {A(&index), A(&s.recordCount), 3, 1, cell}; break;
    }
    if (row.dest == Dest::STACK) {
        if (row.base == Base::CHAR) ops.push_back(A(&conversion));
    } else {
        ops.push_back(dest);
    }
    // Up to six operands: spell them out for the emitter.
    while (ops.size() < 6) ops.push_back(0);
    // The sets hold three to six operands, but the length of a braced list is fixed at compile
    // time, so shorter ones are padded with zeros.
    runner.emit(row.id, {ops[0], ops[1], ops[2], ops[3], ops[4], ops[5]});
    if (row.dest == Dest::STACK) {
        runner.emit(JIT_FLOAT_POP, {A(&floatOut)});
    }
    runner.run();
    return row.dest == Dest::INT ? intOut : floatOut;
}

TEST(JitRunChecked, LoadsInsideTheCountReadTheElementAndOutsideReadZero)
{
    for (const LoadRow& row : LOADS) {
        SCOPED_TRACE(jitTemplate(row.id)->name);
        EXPECT_EQ(runLoad(row, 2), row.expected);
        // The index equal to the count is the first one refused. For elements that is index 4,
        // whose memory holds nonzero data, so a 0 cannot come from reading it.
        const int32_t count = row.base == Base::MEMBER || row.base == Base::PARAM_MEMBER ? 3 : 4;
        EXPECT_EQ(runLoad(row, count), 0.0);
        EXPECT_EQ(runLoad(row, -1), 0.0);
        // The largest int checks that the index is refused before it is scaled, since multiplying
        // it by an element or record size would overflow 32 bits.
        EXPECT_EQ(runLoad(row, 0x7FFFFFFF), 0.0);
    }
}

TEST(JitRunChecked, TextWithUnboundedCountReadsAnyIndex)
{
    Storage s;
    // A count of -1 admits index 7, as an unsigned comparison would, where -1 is the largest
    // value.
    int32_t unbounded = -1, index = 7, out = 0;
    JitRunner().emit(JIT_INT_CHAR_ELEMENT_CHECKED, {A(&index), A(&unbounded), A(&s.textCell), A(&out)}).run();
    EXPECT_EQ(out, 'h');
}

TEST(JitRunChecked, ElementStoresWriteInsideAndAreSkippedAndReportedOutside)
{
    const char* ops[3] = {"Set", "Add", "Sub"};
    const char* elems[3] = {"Int", "Float", "Char"};
    int tested = 0;
    // The loop relies on the checked store ids being contiguous, and it works out what each one
    // does from the template's name. A new or renamed template has to keep to that naming.
    for (int32_t id = JIT_STORE_SET_INT_INT_ADDR_CHECKED; id <= JIT_STORE_SUB_CHAR_FLOAT_RAX_CHECKED; ++id) {
        const std::string name = jitTemplate(static_cast<JitTemplateId>(id))->name;
        SCOPED_TRACE(name);
        int op = 0, elem = 0;
        for (int k = 0; k < 3; ++k) {
            if (name.find(std::string("Store") + ops[k]) != std::string::npos) op = k;
        }
        for (int k = 0; k < 3; ++k) {
            if (name.find(std::string(ops[op]) + elems[k]) != std::string::npos) elem = k;
        }
        // The source type follows the element type in the name, so the element must be found
        // first: with elem at Int, IntFloat means a float stored into an int array.
        const bool floatSource = name.find(std::string(elems[elem]) + "Float") != std::string::npos;
        const bool rax = name.find("Rax") != std::string::npos;
        ++tested;

        // One index inside the count, the first one past it, and a negative one.
        for (const int32_t index : {2, 4, -1}) {
            Storage s;
            // 300 does not fit a byte, so the character stores must wrap: set gives 44, add gives
            // 233 + 300 = 533 or 21, and subtract gives -67 or 189.
            int32_t intSource = 300;
            float floatSourceValue = 2.75f;
            int32_t convert = 0;
            const uint64_t cell = elem == 0 ? A(&s.intCell) : elem == 1 ? A(&s.floatCell) : A(&s.textCell);
            const uint64_t source = floatSource ? A(&floatSourceValue) : A(&intSource);
            std::vector<uint64_t> list;
            if (!rax) list.push_back(A(&index));
            list.push_back(A(&s.elementCount));
            list.push_back(cell);
            list.push_back(source);
            // Only a float going into an int or character element needs a cell for the conversion,
            // and it comes just ahead of the fault routine.
            if (floatSource && elem != 1) list.push_back(A(&convert));
            list.push_back(A(reinterpret_cast<void*>(&recordFault)));
            while (list.size() < 6) list.push_back(0);
            JitRunner runner;
            // The Rax forms have no index operand and take the index that this template leaves
            // behind, so it must be emitted directly before them.
            if (rax) runner.emit(JIT_INDEX_TAIL, {A(&index)});
            runner.emit(static_cast<JitTemplateId>(id), {list[0], list[1], list[2], list[3], list[4], list[5]});
            // A second Storage starts with the same contents and serves as the untouched
            // reference.
            const Storage before;
            faultCalls = 0;
            faultStackAligned = false;
            runner.run();
            if (index == 2) {
                EXPECT_EQ(faultCalls, 0);
                // A float source is truncated before it meets an int or character element, so
                // adding 2.75 to -30 gives -28. Float elements use the full 2.75.
                const double v = floatSource && elem != 1 ? 2 : floatSource ? 2.75 : 300;
                const double old = elem == 0 ? -30 : elem == 1 ? 2.5 : 233;
                double expected = op == 0 ? v : op == 1 ? old + v : old - v;
                if (elem == 2) expected = static_cast<uint8_t>(static_cast<int64_t>(expected) & 0xFF);
                if (elem == 0) {
                    EXPECT_EQ(s.ints[2], static_cast<int32_t>(expected));
                } else if (elem == 1) {
                    EXPECT_EQ(s.floats[2], static_cast<float>(expected));
                } else {
                    EXPECT_EQ(s.text[2], static_cast<unsigned char>(expected));
                }
            } else {
                // A refused store must call the routine exactly once and leave both the last valid
                // neighbour and the refused element as they were.
                EXPECT_EQ(faultCalls, 1) << index;
                EXPECT_TRUE(faultStackAligned);
                EXPECT_EQ(s.ints[2], before.ints[2]);
                EXPECT_EQ(s.ints[4], before.ints[4]);
                EXPECT_EQ(s.floats[4], before.floats[4]);
                EXPECT_EQ(s.text[4], before.text[4]);
            }
            // Eight bytes cover ints 0 and 1, so together with element 3 this shows that a store
            // to index 2 did not spill over on either side.
            EXPECT_EQ(std::memcmp(s.ints, before.ints, 8), 0);
            EXPECT_EQ(s.ints[3], before.ints[3]);
            EXPECT_EQ(s.floats[3], before.floats[3]);
        }
    }
    // Three operations, three element types, two source types and two ways to pass the index make
    // 36, so a changed id range is noticed here.
    EXPECT_EQ(tested, 36);
}

TEST(JitRunChecked, MemberStoresWriteInsideAndAreSkippedAndReportedOutside)
{
    struct Row {
        JitTemplateId id;
        bool intMember;
        // The templates use their cells in different orders. Layout 1 has the member address ahead
        // of the value, and layout 2 adds a conversion cell before the fault routine.
        int layout;  // 0: N n V M R, 1: N n M V R, 2: N n V M T R
        double expected;
    };
    // The value is 2.75 throughout. Float members start at -3.5, giving -0.75 and -6.25; int
    // members start at 31 and use the truncated 2, giving 33 and 29.
    const Row rows[] = {
        {JIT_STORE_SET_FLOAT_MEMBER_CHECKED, false, 0, 2.75}, {JIT_STORE_ADD_FLOAT_MEMBER_CHECKED, false, 0, -0.75},
        {JIT_STORE_SUB_FLOAT_MEMBER_CHECKED, false, 1, -6.25}, {JIT_STORE_SET_INT_MEMBER_CHECKED, true, 0, 2},
        {JIT_STORE_ADD_INT_MEMBER_CHECKED, true, 2, 33},       {JIT_STORE_SUB_INT_MEMBER_CHECKED, true, 2, 29},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(jitTemplate(row.id)->name);
        for (const int32_t index : {2, 3, -1}) {
            Storage s;
            JitRunner runner;
            CompiledFunction* fn = runner.function();
            fn->valueCell = 2.75f;
            // This is member 1 of record 0; the code adds index times three words, so index 2
            // lands on word 7.
            const uint64_t member = row.intMember ? A(&s.ints[1]) : A(&s.floats[1]);
            const uint64_t fault = A(reinterpret_cast<void*>(&recordFault));
            runner.emit(JIT_INDEX_TAIL, {A(&index)});
            if (row.layout == 0) {
                runner.emit(row.id, {A(&s.recordCount), 3, A(&fn->valueCell), member, fault});
            } else if (row.layout == 1) {
                runner.emit(row.id, {A(&s.recordCount), 3, member, A(&fn->valueCell), fault});
            } else {
                runner.emit(row.id, {A(&s.recordCount), 3, A(&fn->valueCell), member, A(&fn->intConvertCell), fault});
            }
            faultCalls = 0;
            runner.run();
            if (index == 2) {
                EXPECT_EQ(faultCalls, 0);
                if (row.intMember) {
                    EXPECT_EQ(s.ints[7], static_cast<int32_t>(row.expected));
                } else {
                    EXPECT_EQ(s.floats[7], static_cast<float>(row.expected));
                }
            } else {
                // Record 3 is the first outside the count, so for it and for -1 the routine runs
                // once and word 7 keeps its starting value.
                EXPECT_EQ(faultCalls, 1);
                EXPECT_EQ(s.ints[7], 31);
                EXPECT_EQ(s.floats[7], -3.5f);
            }
        }
    }
}

} // namespace
