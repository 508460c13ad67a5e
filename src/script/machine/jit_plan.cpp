#include "script/machine/jit_plan.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/exec/exec_memory.h"
#include "script/bytecode/call_plan.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_tree.h"
#include "script/machine/jit_code_block.h"
#include "script/machine/jit_expr.h"
#include "script/machine/jit_line.h"
#include "script/run/condition_eval.h"
#include "script/run/executor.h"
#include "script/run/loop_stats.h"
#include "script/run/run_stop.h"
#include "script/run/stores.h"
#include "script/run/tree_eval.h"
#include "script/script_limits.h"
#include "script/script_program.h"
#include "script/script_records.h"

#if defined(__x86_64__)

namespace {

enum Reg : uint8_t { RAX = 0, RCX = 1, RDX = 2, RBX = 3, RSP = 4, RSI = 6, R8 = 8, R9 = 9, R12 = 12, R13 = 13, R14 = 14, R15 = 15 };
enum Cond : uint8_t {
    CC_B = 0x2,
    CC_AE = 0x3,
    CC_E = 0x4,
    CC_NE = 0x5,
    CC_BE = 0x6,
    CC_A = 0x7,
    CC_P = 0xA,
    CC_NP = 0xB,
    CC_L = 0xC,
    CC_GE = 0xD,
    CC_LE = 0xE,
    CC_G = 0xF,
};
constexpr uint8_t XMM0 = 0;
constexpr uint8_t XMM1 = 1;

// [base + disp]
struct Mem {
    uint8_t base;
    int32_t disp;
};

// A byte buffer with labels; jumps and calls inside the code are rel32.
class Assembler {
public:
    int32_t label()
    {
        labels_.push_back(-1);
        return static_cast<int32_t>(labels_.size()) - 1;
    }
    void bind(int32_t l) { labels_[static_cast<size_t>(l)] = size(); }
    int32_t size() const { return static_cast<int32_t>(code_.size()); }
    void b(uint8_t x) { code_.push_back(x); }
    void d(uint32_t x)
    {
        for (int k = 0; k < 4; ++k) {
            b(static_cast<uint8_t>(x >> (8 * k)));
        }
    }
    void q(uint64_t x)
    {
        for (int k = 0; k < 8; ++k) {
            b(static_cast<uint8_t>(x >> (8 * k)));
        }
    }
    void patch32(int32_t at, uint32_t x) { std::memcpy(&code_[static_cast<size_t>(at)], &x, 4); }

    // [prefix] [REX] opcode, ModRM with `reg` and the memory operand.
    void mem(uint8_t prefix, bool w, std::initializer_list<uint8_t> op, uint8_t reg, Mem m)
    {
        if (prefix != 0) {
            b(prefix);
        }
        const auto rex = static_cast<uint8_t>(0x40 | (w ? 8 : 0) | ((reg & 8) != 0 ? 4 : 0) | ((m.base & 8) != 0 ? 1 : 0));
        if (rex != 0x40) {
            b(rex);
        }
        for (const uint8_t x : op) {
            b(x);
        }
        const int rm = m.base & 7;
        const int mod = (m.disp == 0 && rm != 5) ? 0 : (m.disp >= -128 && m.disp <= 127) ? 1 : 2;
        b(static_cast<uint8_t>(mod << 6 | (reg & 7) << 3 | rm));
        if (rm == 4) {
            b(0x24);
        }
        if (mod == 1) {
            b(static_cast<uint8_t>(static_cast<int8_t>(m.disp)));
        } else if (mod == 2) {
            d(static_cast<uint32_t>(m.disp));
        }
    }
    // The same with a register operand.
    void reg(uint8_t prefix, bool w, std::initializer_list<uint8_t> op, uint8_t r, uint8_t rm)
    {
        if (prefix != 0) {
            b(prefix);
        }
        const auto rex = static_cast<uint8_t>(0x40 | (w ? 8 : 0) | ((r & 8) != 0 ? 4 : 0) | ((rm & 8) != 0 ? 1 : 0));
        if (rex != 0x40) {
            b(rex);
        }
        for (const uint8_t x : op) {
            b(x);
        }
        b(static_cast<uint8_t>(0xC0 | (r & 7) << 3 | (rm & 7)));
    }
    void movabs(uint8_t r, const void* p)
    {
        b(static_cast<uint8_t>(0x48 | ((r & 8) != 0 ? 1 : 0)));
        b(static_cast<uint8_t>(0xB8 | (r & 7)));
        q(reinterpret_cast<uintptr_t>(p));
    }
    void movImm32(uint8_t r, int32_t v)
    {
        if ((r & 8) != 0) {
            b(0x41);
        }
        b(static_cast<uint8_t>(0xB8 | (r & 7)));
        d(static_cast<uint32_t>(v));
    }
    void jcc(uint8_t cc, int32_t l)
    {
        b(0x0F);
        b(static_cast<uint8_t>(0x80 | cc));
        rel(l);
    }
    void jmp(int32_t l)
    {
        b(0xE9);
        rel(l);
    }
    void call(int32_t l)
    {
        b(0xE8);
        rel(l);
    }
    template <typename F>
    void callAbs(F* routine)
    {
        movabs(RAX, reinterpret_cast<const void*>(routine));
        b(0xFF);
        b(0xD0);
    }
    void push(uint8_t r)
    {
        if ((r & 8) != 0) {
            b(0x41);
        }
        b(static_cast<uint8_t>(0x50 | (r & 7)));
    }
    void pop(uint8_t r)
    {
        if ((r & 8) != 0) {
            b(0x41);
        }
        b(static_cast<uint8_t>(0x58 | (r & 7)));
    }
    // False when a jump names a label never bound.
    bool finish()
    {
        for (const auto& [at, l] : fixups_) {
            const int32_t target = labels_[static_cast<size_t>(l)];
            if (target < 0) {
                return false;
            }
            patch32(at, static_cast<uint32_t>(target - (at + 4)));
        }
        return true;
    }
    int32_t at(int32_t l) const { return labels_[static_cast<size_t>(l)]; }
    const std::vector<uint8_t>& code() const { return code_; }

    // Instructions by name.
    void load32(uint8_t r, Mem m) { mem(0, false, {0x8B}, r, m); }
    void store32(Mem m, uint8_t r) { mem(0, false, {0x89}, r, m); }
    void load64(uint8_t r, Mem m) { mem(0, true, {0x8B}, r, m); }
    void store64(Mem m, uint8_t r) { mem(0, true, {0x89}, r, m); }
    void storeZero64(Mem m)
    {
        mem(0, true, {0xC7}, 0, m);
        d(0);
    }
    void storeImm32(Mem m, int32_t v)
    {
        mem(0, false, {0xC7}, 0, m);
        d(static_cast<uint32_t>(v));
    }
    void cmpByteZero(Mem m)
    {
        mem(0, false, {0x80}, 7, m);
        b(0);
    }
    void cmpWordZero(Mem m)
    {
        mem(0x66, false, {0x83}, 7, m);
        b(0);
    }
    void cmpDwordZero(Mem m)
    {
        mem(0, false, {0x83}, 7, m);
        b(0);
    }
    void cmpQwordZero(Mem m)
    {
        mem(0, true, {0x83}, 7, m);
        b(0);
    }
    void cmpDwordImm(Mem m, int32_t v)
    {
        mem(0, false, {0x81}, 7, m);
        d(static_cast<uint32_t>(v));
    }
    void cmpRegImm(uint8_t r, int32_t v)
    {
        reg(0, false, {0x81}, 7, r);
        d(static_cast<uint32_t>(v));
    }
    void incDword(Mem m) { mem(0, false, {0xFF}, 0, m); }
    void decDword(Mem m) { mem(0, false, {0xFF}, 1, m); }
    void mov32(uint8_t dst, uint8_t src) { reg(0, false, {0x8B}, dst, src); }
    void mov64(uint8_t dst, uint8_t src) { reg(0, true, {0x8B}, dst, src); }
    void add64(uint8_t dst, uint8_t src) { reg(0, true, {0x03}, dst, src); }
    void test32(uint8_t r) { reg(0, false, {0x85}, r, r); }
    void test64(uint8_t r) { reg(0, true, {0x85}, r, r); }
    void testAl()
    {
        b(0x84);
        b(0xC0);
    }
    void zeroResults()
    {
        reg(0, false, {0x33}, RAX, RAX);       // xor eax, eax
        reg(0, false, {0x0F, 0x57}, XMM0, XMM0);  // xorps xmm0, xmm0
    }
    void imulImm(uint8_t r, int32_t v)
    {
        reg(0, false, {0x69}, r, r);
        d(static_cast<uint32_t>(v));
    }
    void movssLoad(uint8_t x, Mem m) { mem(0xF3, false, {0x0F, 0x10}, x, m); }
    void movssStore(Mem m, uint8_t x) { mem(0xF3, false, {0x0F, 0x11}, x, m); }
    void movaps(uint8_t dst, uint8_t src) { reg(0, false, {0x0F, 0x28}, dst, src); }
    void floatOp(uint8_t op, uint8_t dst, uint8_t src) { reg(0xF3, false, {0x0F, op}, dst, src); }
    void ucomiss(uint8_t l, uint8_t r) { reg(0, false, {0x0F, 0x2E}, l, r); }
    void cvttss2si(uint8_t r, uint8_t x) { reg(0xF3, false, {0x0F, 0x2C}, r, x); }
    void cvtsi2ss(uint8_t x, uint8_t r) { reg(0xF3, false, {0x0F, 0x2A}, x, r); }
    void cvtsi2ssLoad(uint8_t x, Mem m) { mem(0xF3, false, {0x0F, 0x2A}, x, m); }
    // sub/add rsp, imm32; the offset of the immediate, for the frame size known at the end.
    int32_t frameSub()
    {
        reg(0, true, {0x81}, 5, RSP);
        const int32_t where = size();
        d(0);
        return where;
    }
    int32_t frameAdd()
    {
        reg(0, true, {0x81}, 0, RSP);
        const int32_t where = size();
        d(0);
        return where;
    }

private:
    void rel(int32_t l)
    {
        fixups_.emplace_back(size(), l);
        d(0);
    }

    std::vector<uint8_t> code_;
    std::vector<int32_t> labels_;
    std::vector<std::pair<int32_t, int32_t>> fixups_;
};

constexpr int32_t SSE_ADD = 0x58;
constexpr int32_t SSE_MUL = 0x59;
constexpr int32_t SSE_SUB = 0x5C;
constexpr int32_t SSE_DIV = 0x5E;

constexpr int32_t VARIABLE_BYTES = static_cast<int32_t>(sizeof(ScriptVariable));
constexpr int32_t PARAMS = static_cast<int32_t>(offsetof(CompiledFunction, params));
constexpr int32_t INT_VALUE = static_cast<int32_t>(offsetof(ScriptVariable, intValue));
constexpr int32_t FLOAT_VALUE = static_cast<int32_t>(offsetof(ScriptVariable, floatValue));
static_assert(FLOAT_VALUE == INT_VALUE + 4, "a value frame copies both values as one quadword");
// callPlanOf as the code does it: chunks and slots are plain pointers.
static_assert(sizeof(callPlanChunks[0]) == sizeof(void*) && sizeof(std::atomic<const CallPlan*>) == sizeof(void*));

// The frame of a body: the 32-byte home area of the routines it calls, the run's host values, a
// result kept across the end of the run, then the temporaries of expressions and calls.
constexpr int32_t HOST_SLOT = 32;
constexpr int32_t RESULT_SLOT = 40;
constexpr int32_t FIRST_TEMP = 48;

Mem field(size_t offset)
{
    return Mem{RBX, static_cast<int32_t>(offset)};
}

Mem stack(int32_t offset)
{
    return Mem{RSP, offset};
}

Mem paramField(int32_t k, int32_t offset)
{
    return Mem{RBX, PARAMS + k * VARIABLE_BYTES + offset};
}

// The frame services of a self call with locals (installed: the plan's run checked them).
bool YUB_MSABI planCodePushLocals(CompiledFunction* function)
{
    return executorHooks.pushLocalsFrame(function);
}

void YUB_MSABI planCodePopLocals(CompiledFunction* function)
{
    executorHooks.popLocalsFrame(function);
}

// `n += f(..)` / `n -= f(..)` of an int local and a float value, as the assignment handler adds it.
void YUB_MSABI loopCodeIntAddFloat(int32_t* cell, float delta, int32_t sign)
{
    *cell = scriptIntAddFloat(*cell, sign > 0 ? delta : -delta);
}

// A planned run of another script function from generated code whose registers are a plan
// body's (rbx the caller's record, r12 the stop request, r15 the nesting count, rsi the
// running-function slot), and two stack cells of its own.
struct PlannedRun {
    CompiledFunction* caller;
    CompiledFunction* callee;
    int32_t tableIndex;  // the callee's place in the caller's function table
    Mem bodyCell;        // the callee's body, once found
    Mem previousCell;    // the function running before the call
};

// How a planned run picks its callee's entry: the int or the float body, or by a test that
// `chooseEntry` emitted (the flags not-equal for the float body).
enum PlannedEntry : int32_t { ENTRY_INT = 0, ENTRY_FLOAT = 1, ENTRY_TESTED = 2 };

// The executor's planned call (planCall, runScalarCall, runPlan): the callee found in the function
// table and its plan's code (the body of the entry `chooseEntry` gives), the arguments stored, the stop check, the run counted and marked as RunScope
// does, the callee's body run, the marks put back. When the table names another function or the
// callee has no plan code, `general` runs the call; a stop skips it, the nesting bound refuses it.
template <typename ChooseEntry>
void emitPlannedRun(Assembler& as, const PlannedRun& run, ChooseEntry chooseEntry,
                    const std::function<void()>& storeArguments, const std::function<void()>& general,
                    std::vector<std::function<void()>>& cold)
{
    const int32_t generalPath = as.label();
    const int32_t skipped = as.label();
    const int32_t nestFail = as.label();
    const int32_t unscope = as.label();
    const int32_t done = as.label();
    as.load64(RAX, field(offsetof(CompiledFunction, functionTable)));
    as.test64(RAX);
    as.jcc(CC_E, generalPath);
    as.load64(RAX, Mem{RAX, static_cast<int32_t>(sizeof(CompiledFunction*)) * run.tableIndex});
    as.movabs(RCX, run.callee);
    as.reg(0, true, {0x3B}, RAX, RCX);  // cmp rax, rcx
    as.jcc(CC_NE, generalPath);
    // callPlanOf: the number, its chunk, its slot, the plan, its code, the body of the entry.
    as.load32(RAX, Mem{RCX, static_cast<int32_t>(offsetof(CompiledFunction, callPlan))});
    as.test32(RAX);
    as.jcc(CC_LE, generalPath);
    as.mov32(RDX, RAX);
    as.reg(0, false, {0xC1}, 5, RDX);  // shr edx, CHUNK_BITS
    as.b(static_cast<uint8_t>(CALL_PLAN_CHUNK_BITS));
    as.reg(0, true, {0xC1}, 4, RDX);  // shl rdx, 3
    as.b(3);
    as.movabs(R8, static_cast<const void*>(callPlanChunks));
    as.add64(R8, RDX);
    as.load64(R8, Mem{R8, 0});
    as.reg(0, false, {0x81}, 4, RAX);  // and eax, CHUNK - 1
    as.d(static_cast<uint32_t>(CALL_PLAN_CHUNK - 1));
    as.reg(0, true, {0xC1}, 4, RAX);  // shl rax, 3
    as.b(3);
    as.add64(R8, RAX);
    as.load64(R8, Mem{R8, 0});
    as.test64(R8);
    as.jcc(CC_E, generalPath);
    as.load64(R8, Mem{R8, static_cast<int32_t>(offsetof(CallPlan, machineCode))});
    as.test64(R8);
    as.jcc(CC_E, generalPath);
    constexpr auto INT_BODY = static_cast<int32_t>(offsetof(PlanMachineCode, intBody));
    constexpr auto FLOAT_BODY = static_cast<int32_t>(offsetof(PlanMachineCode, floatBody));
    const int32_t entry = chooseEntry(as);
    if (entry != ENTRY_TESTED) {
        as.load64(R8, Mem{R8, entry == ENTRY_FLOAT ? FLOAT_BODY : INT_BODY});
    } else {
        const int32_t chosen = as.label();
        const int32_t floatBody = as.label();
        as.jcc(CC_NE, floatBody);
        as.load64(R8, Mem{R8, INT_BODY});
        as.jmp(chosen);
        as.bind(floatBody);
        as.load64(R8, Mem{R8, FLOAT_BODY});
        as.bind(chosen);
    }
    as.store64(run.bodyCell, R8);

    storeArguments();

    // The run (runPlan): the stop check, the scope's nesting count and marks, the body.
    as.cmpByteZero(Mem{R12, 0});
    as.jcc(CC_NE, skipped);
    as.load64(RAX, Mem{RSI, 0});
    as.store64(run.previousCell, RAX);
    as.incDword(Mem{R15, 0});
    as.cmpDwordImm(Mem{R15, 0}, EXECUTOR_NESTING_LIMIT);
    as.jcc(CC_G, nestFail);
    const int32_t marked = as.label();
    as.movabs(RDX, run.callee);
    as.store64(Mem{RSI, 0}, RDX);
    as.load64(RAX, Mem{RDX, static_cast<int32_t>(offsetof(CompiledFunction, program))});
    as.test64(RAX);
    as.jcc(CC_E, marked);
    as.store64(Mem{RAX, static_cast<int32_t>(offsetof(ScriptProgram, runningFn))}, RDX);
    as.bind(marked);
    as.load64(RCX, field(offsetof(CompiledFunction, callerHostValues)));
    as.mov64(RBX, RDX);
    as.mem(0, false, {0xFF}, 2, run.bodyCell);  // call [body]
    as.movabs(RBX, run.caller);
    // The scope's end: the count back, the caller marked running again.
    as.bind(unscope);
    as.decDword(Mem{R15, 0});
    as.load64(RCX, run.previousCell);
    as.store64(Mem{RSI, 0}, RCX);  // moves keep the flags of the decrement
    as.jcc(CC_LE, done);
    as.test64(RCX);
    as.jcc(CC_E, done);
    as.load64(RDX, Mem{RCX, static_cast<int32_t>(offsetof(CompiledFunction, program))});
    as.test64(RDX);
    as.jcc(CC_E, done);
    as.store64(Mem{RDX, static_cast<int32_t>(offsetof(ScriptProgram, runningFn))}, RCX);
    as.bind(done);
    cold.emplace_back([&as, nestFail, unscope, skipped, done, generalPath, general] {
        as.bind(nestFail);
        as.zeroResults();
        as.jmp(unscope);
        as.bind(skipped);
        as.zeroResults();
        as.jmp(done);
        as.bind(generalPath);
        general();
        as.jmp(done);
    });
}

// eax / ecx or eax % ecx into eax as treeDivideInts gives it: a zero divisor gives its constant,
// -1 a negation or 0, so idiv never faults (edx changed).
void guardedDivision(Assembler& as, bool remainder)
{
    const int32_t nonZero = as.label();
    const int32_t divide = as.label();
    const int32_t done = as.label();
    as.test32(RCX);
    as.jcc(CC_NE, nonZero);
    as.movImm32(RAX, TREE_DIVISION_BY_ZERO);
    as.jmp(done);
    as.bind(nonZero);
    as.cmpRegImm(RCX, -1);
    as.jcc(CC_NE, divide);
    if (remainder) {
        as.reg(0, false, {0x33}, RAX, RAX);  // x % -1 is 0
    } else {
        as.reg(0, false, {0xF7}, 3, RAX);  // neg: INT32_MIN / -1 stays INT32_MIN
    }
    as.jmp(done);
    as.bind(divide);
    as.b(0x99);                        // cdq
    as.reg(0, false, {0xF7}, 7, RCX);  // idiv ecx
    if (remainder) {
        as.mov32(RAX, RDX);
    }
    as.bind(done);
}

// eax / R or eax % R into eax for a constant R the multiply form takes (rcx, rdx changed).
void constantDivision(Assembler& as, const JitConstantDivisor& c, bool remainder)
{
    as.reg(0, true, {0x63}, RDX, RAX);  // movsxd rdx, eax
    as.movabs(RCX, reinterpret_cast<const void*>(static_cast<uintptr_t>(c.multiplier)));
    as.reg(0, true, {0x0F, 0xAF}, RCX, RDX);  // imul rcx, rdx
    as.reg(0, true, {0xC1}, 7, RCX);         // sar rcx, shift
    as.b(static_cast<uint8_t>(c.shift));
    as.mov32(RAX, RDX);
    as.reg(0, false, {0xC1}, 5, RAX);  // shr eax, 31: 1 for a negative dividend
    as.b(31);
    as.reg(0, false, {0x03}, RAX, RCX);  // eax: the quotient by the magnitude
    if (remainder) {
        as.imulImm(RAX, static_cast<int32_t>(c.magnitude));
        as.reg(0, false, {0x2B}, RDX, RAX);  // sub edx, eax
        as.mov32(RAX, RDX);
    } else if (c.negative) {
        as.reg(0, false, {0xF7}, 3, RAX);  // neg eax
    }
}

// The code of one plan. Registers while a body runs: rbx the function record, r12 the stop
// request, r13 the watch countdown, r14 the source-line slot, r15 the nesting count, rsi the
// running-function slot (all but rbx the same in every plan's code on a thread, so calls keep
// them); results in eax and xmm0.
class PlanEmitter {
public:
    PlanEmitter(CompiledFunction* function, const CallPlan* plan, bool progressChecks)
        : f_(function), plan_(plan), progressChecks_(progressChecks)
    {
        // The executor's call shapes of a self call: the value frame when the function has no
        // locals and only int and float parameters, else the locals frame of the frame services.
        valueFrame_ = function->localCount == 0 && function->paramCount >= 0 && function->paramCount <= SCRIPT_PARAM_COUNT;
        for (int32_t k = 0; valueFrame_ && k < function->paramCount; ++k) {
            valueFrame_ = function->params[k].kind == VAR_INT || function->params[k].kind == VAR_FLOAT;
        }
    }

    // Builds both bodies and entries; false when the code cannot be made.
    bool build()
    {
        body_[0] = as_.label();
        body_[1] = as_.label();
        entry_[0] = as_.label();
        entry_[1] = as_.label();
        for (int fb = 0; fb < 2; ++fb) {
            emitEntry(fb != 0);
        }
        for (int fb = 0; fb < 2; ++fb) {
            emitBody(fb != 0);
        }
        // Frame: a multiple of 16 plus 8, so calls from the body find rsp 16-aligned.
        int32_t frame = FIRST_TEMP + 8 * tempMax_;
        if (frame % 16 == 0) {
            frame += 8;
        }
        for (const int32_t where : framePatches_) {
            as_.patch32(where, static_cast<uint32_t>(frame));
        }
        return as_.finish();
    }

    bool usedForeignCode() const { return foreign_; }

    // A code line's code: machine code is called straight through the line's code pointer, as the
    // loop code calls it; a bytecode line through the executor's line run.
    void lineCodeCall(const SourceLine& line)
    {
        if (line.jitCode != nullptr && line.bytecode == nullptr) {
            // A line whose code is gone runs nothing and gives 0, as lineCode does.
            const int32_t none = as_.label();
            const int32_t done = as_.label();
            as_.movabs(RAX, &line.jitCode);
            as_.load64(RAX, Mem{RAX, 0});
            as_.test64(RAX);
            as_.jcc(CC_E, none);
            as_.b(0xFF);  // call rax
            as_.b(0xD0);
            as_.bind(done);
            cold_.emplace_back([this, none, done] {
                as_.bind(none);
                as_.reg(0, false, {0x33}, RAX, RAX);  // xor eax, eax
                as_.jmp(done);
            });
        } else {
            as_.movabs(RCX, &line);
            as_.callAbs(planCodeLineCode);
        }
    }
    const std::vector<uint8_t>& code() const { return as_.code(); }
    int32_t entryOffset(bool floatEntry) const { return as_.at(entry_[floatEntry ? 1 : 0]); }
    int32_t bodyOffset(bool floatEntry) const { return as_.at(body_[floatEntry ? 1 : 0]); }

private:
    // The entry from C++ (the Windows x64 convention of generated code): rcx the host values, rdx
    // the thread's cells.
    void emitEntry(bool floatEntry)
    {
        as_.bind(entry_[floatEntry ? 1 : 0]);
        for (const uint8_t r : {RBX, RSI, R12, R13, R14, R15}) {
            as_.push(r);
        }
        as_.reg(0, true, {0x81}, 5, RSP);  // sub rsp, 8: the body's call finds rsp 16-aligned
        as_.d(8);
        as_.movabs(RBX, f_);
        as_.movabs(R12, &scriptStopRequest);
        as_.load64(R13, Mem{RDX, static_cast<int32_t>(offsetof(PlanThreadCells, watchCountdown))});
        as_.load64(R14, Mem{RDX, static_cast<int32_t>(offsetof(PlanThreadCells, sourceLine))});
        as_.load64(R15, Mem{RDX, static_cast<int32_t>(offsetof(PlanThreadCells, runNesting))});
        as_.load64(RSI, Mem{RDX, static_cast<int32_t>(offsetof(PlanThreadCells, running))});
        if (!progressChecks_) {
            as_.storeZero64(field(offsetof(CompiledFunction, progressHook)));
        }
        as_.call(body_[floatEntry ? 1 : 0]);
        as_.reg(0, true, {0x81}, 0, RSP);  // add rsp, 8
        as_.d(8);
        for (const uint8_t r : {R15, R14, R13, R12, RSI, RBX}) {
            as_.pop(r);
        }
        as_.b(0xC3);
    }

    // A run of the plan with rcx the host values: the start of the run, the lines, the end.
    void emitBody(bool floatEntry)
    {
        floatBody_ = floatEntry;
        cold_.clear();
        as_.bind(body_[floatEntry ? 1 : 0]);
        framePatches_.push_back(as_.frameSub());
        as_.store64(stack(HOST_SLOT), RCX);
        as_.store64(field(offsetof(CompiledFunction, callerHostValues)), RCX);
        clearProgressHook();
        // Host values to take in and locals to re-initialise: the executor's start of a run. A
        // function's locals are declared before its code is generated.
        const int32_t beginSlow = as_.label();
        const int32_t beginDone = as_.label();
        as_.cmpWordZero(field(offsetof(CompiledFunction, hostValueCount)));
        as_.jcc(CC_G, beginSlow);
        if (f_->localCount != 0) {
            as_.cmpDwordZero(field(offsetof(CompiledFunction, localCount)));
            as_.jcc(CC_G, beginSlow);
        }
        as_.bind(beginDone);
        cold_.emplace_back([this, beginSlow, beginDone] {
            as_.bind(beginSlow);
            as_.mov64(RCX, RBX);
            as_.load64(RDX, stack(HOST_SLOT));
            as_.callAbs(planCodeBeginRun);
            as_.jmp(beginDone);
        });

        endZero_ = as_.label();
        end_ = as_.label();
        stop_ = as_.label();
        const int32_t count = plan_->lineCount;
        lineLabels_.clear();
        for (int32_t i = 0; i < count; ++i) {
            lineLabels_.push_back(as_.label());
        }
        for (int32_t i = 0; i < count; ++i) {
            emitLine(i);
        }
        // Past the last line, or a jump outside the lines: the run ends with no value.
        as_.bind(endZero_);
        as_.zeroResults();
        as_.bind(end_);
        const int32_t endSlow = as_.label();
        const int32_t endDone = as_.label();
        as_.cmpWordZero(field(offsetof(CompiledFunction, hostValueCount)));
        as_.jcc(CC_G, endSlow);
        as_.bind(endDone);
        clearProgressHook();
        framePatches_.push_back(as_.frameAdd());
        as_.b(0xC3);

        as_.bind(endSlow);
        as_.store32(stack(RESULT_SLOT), RAX);
        as_.movssStore(stack(RESULT_SLOT + 4), XMM0);
        as_.mov64(RCX, RBX);
        as_.load64(RDX, stack(HOST_SLOT));
        as_.callAbs(planCodeEndRun);
        as_.load32(RAX, stack(RESULT_SLOT));
        as_.movssLoad(XMM0, stack(RESULT_SLOT + 4));
        as_.jmp(endDone);

        as_.bind(stop_);
        as_.callAbs(planCodeStopped);
        as_.jmp(endZero_);
        // Index loop: a cold part may add more cold parts.
        for (size_t k = 0; k < cold_.size(); ++k) {
            std::function<void()> part = std::move(cold_[k]);
            part();
        }
    }

    // Every run starts and ends with no progress hook. Without foreign code in the plan none can be
    // set during a run: the hook is cleared once, when the run from C++ starts.
    void clearProgressHook()
    {
        if (progressChecks_) {
            as_.storeZero64(field(offsetof(CompiledFunction, progressHook)));
        }
    }

    int32_t lineLabel(int32_t target) const
    {
        return target >= 0 && target < plan_->lineCount ? lineLabels_[static_cast<size_t>(target)] : endZero_;
    }

    // The progress report after a line, when a progress hook may have been set in the run.
    void progress(int32_t next)
    {
        if (!progressChecks_) {
            return;
        }
        const int32_t report = as_.label();
        const int32_t back = as_.label();
        as_.cmpQwordZero(field(offsetof(CompiledFunction, progressHook)));
        as_.jcc(CC_NE, report);
        as_.bind(back);
        cold_.emplace_back([this, report, back, next] {
            as_.bind(report);
            as_.mov64(RCX, RBX);
            as_.movImm32(RDX, next);
            as_.callAbs(planCodeProgress);
            as_.jmp(back);
        });
    }

    void goTo(int32_t target)
    {
        progress(target);
        as_.jmp(lineLabel(target));
    }

    // Continues at the next line, which the code reaches by falling through.
    void next(int32_t i) { progress(i + 1); }

    // A test's jump to the line's jump target when it fails (`emitFail` emits the jumps to the
    // label it is given); with progress reports the jump reports first, out of line.
    template <typename EmitFail>
    void branch(int32_t target, EmitFail emitFail)
    {
        if (!progressChecks_) {
            emitFail(lineLabel(target));
            return;
        }
        const int32_t taken = as_.label();
        emitFail(taken);
        cold_.emplace_back([this, taken, target] {
            as_.bind(taken);
            goTo(target);
        });
    }

    void emitLine(int32_t i)
    {
        const PlanLine& line = plan_->planLines[i];
        as_.bind(lineLabels_[static_cast<size_t>(i)]);
        // The check of every line (the executor's runMustStop), then the source line.
        const int32_t watch = as_.label();
        const int32_t resume = as_.label();
        as_.cmpByteZero(Mem{R12, 0});
        as_.jcc(CC_NE, stop_);
        as_.decDword(Mem{R13, 0});
        as_.jcc(CC_LE, watch);
        as_.bind(resume);
        cold_.emplace_back([this, watch, resume] {
            as_.bind(watch);
            as_.callAbs(planCodeWatch);
            as_.testAl();
            as_.jcc(CC_NE, endZero_);
            as_.jmp(resume);
        });
        as_.storeImm32(Mem{R14, 0}, line.sourceLine);

        switch (line.kind) {
        case PLAN_LINE_QUICK_INT: {
            const uint8_t fail = intFailCondition(line.compare);
            const ExprNode* test = line.line->tree;
            loadInt(RAX, intOperand(static_cast<const int32_t*>(line.left), side(test, false), RAX));
            intOp(0x3B, 7, RAX, intOperand(static_cast<const int32_t*>(line.right), side(test, true), RCX));
            branch(line.jumpTarget, [&](int32_t to) {
                if (line.compare == 0) {
                    as_.jmp(to);
                } else if (fail != 0xFF) {
                    as_.jcc(fail, to);
                }
            });
            next(i);
            break;
        }
        case PLAN_LINE_QUICK_FLOAT:
            as_.movssLoad(XMM0, leaf(line.left, RAX));
            as_.movssLoad(XMM1, leaf(line.right, RCX));
            branch(line.jumpTarget, [&](int32_t to) { floatFail(line.compare, to); });
            next(i);
            break;
        case PLAN_LINE_CONDITION:
            foreign_ = true;
            as_.mov64(RCX, RBX);
            as_.movabs(RDX, line.line);
            as_.callAbs(planCodeCondition);
            as_.testAl();
            branch(line.jumpTarget, [&](int32_t to) { as_.jcc(CC_E, to); });
            next(i);
            break;
        case PLAN_LINE_CODE:
            foreign_ = true;
            lineCodeCall(*line.line);
            goTo(line.line->jumpTarget);
            break;
        case PLAN_LINE_CODE_CONDITION:
            foreign_ = true;
            lineCodeCall(*line.line);
            as_.test32(RAX);
            branch(line.jumpTarget, [&](int32_t to) { as_.jcc(CC_E, to); });
            next(i);
            break;
        case PLAN_LINE_ELSE:
            goTo(line.jumpTarget);
            break;
        case PLAN_LINE_LOOP: {
            // The loop's routine from its head (checked and marked), with the cells the plan
            // runner gives it (plan code runs with the executor's plan services); a stop it found
            // ends the run with no value.
            foreign_ = true;
            countLoopEntry();
            const int32_t cells = takeTemp();
            for (int32_t k = 1; k < 7; ++k) {
                takeTemp();
            }
            as_.store64(stack(cells + static_cast<int32_t>(offsetof(LoopRunCells, watchCountdown))), R13);
            as_.store64(stack(cells + static_cast<int32_t>(offsetof(LoopRunCells, sourceLine))), R14);
            as_.store64(stack(cells + static_cast<int32_t>(offsetof(LoopRunCells, runNesting))), R15);
            as_.store64(stack(cells + static_cast<int32_t>(offsetof(LoopRunCells, running))), RSI);
            as_.storeZero64(stack(cells + static_cast<int32_t>(offsetof(LoopRunCells, fixedEnd))));
            as_.storeImm32(stack(cells + static_cast<int32_t>(offsetof(LoopRunCells, atHead))), 1);
            as_.storeImm32(stack(cells + static_cast<int32_t>(offsetof(LoopRunCells, floatEntry))), floatBody_ ? 1 : 0);
            as_.storeImm32(stack(cells + static_cast<int32_t>(offsetof(LoopRunCells, plansDirect))), 1);
            as_.mem(0, true, {0x8D}, RCX, stack(cells));  // lea rcx, cells
            as_.callAbs(plan_->loopCode->entries[line.jumpTarget - 1]);
            for (int32_t k = 0; k < 7; ++k) {
                dropTemp();
            }
            as_.reg(0, false, {0x83}, 7, RAX);  // cmp eax, -1: the loop ended
            as_.b(0xFF);
            const int32_t returned = as_.label();
            as_.jcc(CC_L, returned);
            as_.jcc(CC_NE, endZero_);
            goTo(line.jumpTarget);
            cold_.emplace_back([this, i, returned] { emitLoopReturns(i, returned); });
            break;
        }
        case PLAN_LINE_RETURN:
            if (floatBody_) {
                emitFloat(line.floatValue);
            } else {
                emitInt(line.intValue);
            }
            as_.jmp(end_);
            break;
        case PLAN_LINE_CALL:
        case PLAN_LINE_SELF_CALL:
            if (line.intValue != nullptr && (nativeSelfCall(line.intValue) || directCallee(line.intValue) != nullptr)) {
                // A call statement takes the float entry; a self-call statement the entry of this run.
                emitCall(line.intValue, line.kind == PLAN_LINE_CALL || floatBody_, [this, &line] { emitStatement(line); });
                next(i);
                break;
            }
            [[fallthrough]];
        default:
            if (line.kind == PLAN_LINE_OTHER && planLineRunsNothing(*line.line)) {
                next(i);
                break;
            }
            emitStatement(line);
            next(i);
            break;
        }
    }

    // A loop entry counted while the loop statistics are on (one compare when they are not).
    void countLoopEntry()
    {
        const int32_t count = as_.label();
        const int32_t back = as_.label();
        as_.movabs(RAX, &loopStatsOn);
        as_.cmpByteZero(Mem{RAX, 0});
        as_.jcc(CC_NE, count);
        as_.bind(back);
        cold_.emplace_back([this, count, back] {
            as_.bind(count);
            as_.movImm32(RCX, LOOP_PATH_CODE);
            as_.callAbs(loopStatsCountCode);
            as_.jmp(back);
        });
    }

    // The return lines of the loop whose head is plan line `head`, as the routine gives them back
    // (eax loopReturned(line), the line checked and marked): each line's value, the run's end.
    void emitLoopReturns(int32_t head, int32_t returned)
    {
        as_.bind(returned);
        const int32_t after = plan_->planLines[head].jumpTarget;
        for (int32_t k = head + 1; k < after; ++k) {
            const PlanLine& line = plan_->planLines[k];
            if (line.line->type != TYPE_RETOUR) {
                continue;
            }
            const int32_t other = as_.label();
            as_.reg(0, false, {0x81}, 7, RAX);  // cmp eax, loopReturned(k)
            as_.d(static_cast<uint32_t>(loopReturned(k)));
            as_.jcc(CC_NE, other);
            if (floatBody_) {
                emitFloat(line.floatValue);
            } else {
                emitInt(line.intValue);
            }
            as_.jmp(end_);
            as_.bind(other);
        }
        as_.jmp(endZero_);
    }

    // A statement line the way the plan runner runs it.
    void emitStatement(const PlanLine& line)
    {
        foreign_ = true;
        as_.mov64(RCX, RBX);
        as_.movabs(RDX, &line);
        as_.movImm32(R8, floatBody_ ? 1 : 0);
        as_.callAbs(planCodeStatement);
    }

    // The jump of an int comparison that fails: the outcomes that pass are a mask of less (1),
    // equal (2) and greater (4). 0xFF: it never fails.
    static uint8_t intFailCondition(uint8_t mask)
    {
        switch (mask) {
        case 1: return CC_GE;
        case 3: return CC_G;
        case 2: return CC_NE;
        case 6: return CC_L;
        case 4: return CC_LE;
        case 5: return CC_E;
        case 0: return 0;
        default: return 0xFF;
        }
    }

    // xmm0 left, xmm1 right: jumps to `to` when the comparison is false (any comparison with NaN is,
    // but `!=`).
    void floatFail(uint8_t kind, int32_t to)
    {
        switch (kind) {
        case COND_GREATER:
            as_.ucomiss(XMM0, XMM1);
            as_.jcc(CC_BE, to);
            break;
        case COND_GREATER_EQUAL:
            as_.ucomiss(XMM0, XMM1);
            as_.jcc(CC_B, to);
            break;
        case COND_LESS:
            as_.ucomiss(XMM1, XMM0);
            as_.jcc(CC_BE, to);
            break;
        case COND_LESS_EQUAL:
            as_.ucomiss(XMM1, XMM0);
            as_.jcc(CC_B, to);
            break;
        case COND_EQUAL:
            as_.ucomiss(XMM0, XMM1);
            as_.jcc(CC_NE, to);
            as_.jcc(CC_P, to);
            break;
        case COND_NOT_EQUAL: {
            const int32_t pass = as_.label();
            as_.ucomiss(XMM0, XMM1);
            as_.jcc(CC_P, pass);
            as_.jcc(CC_E, to);
            as_.bind(pass);
            break;
        }
        default:
            break;
        }
    }

    // A leaf's cell: inside the function record through rbx, elsewhere through `scratch`.
    Mem leaf(const void* cell, uint8_t scratch)
    {
        const auto address = reinterpret_cast<uintptr_t>(cell);
        const auto record = reinterpret_cast<uintptr_t>(f_);
        if (address >= record && address + 4 <= record + sizeof(CompiledFunction)) {
            return Mem{RBX, static_cast<int32_t>(address - record)};
        }
        as_.movabs(scratch, cell);
        return Mem{scratch, 0};
    }

    // An int operand: the value of an int constant's node (it never changes), or its cell.
    struct IntOperand {
        bool constant;
        int32_t value;
        Mem cell;
    };
    IntOperand intOperand(const int32_t* cell, const ExprNode* node, uint8_t scratch)
    {
        if (node != nullptr && node->kind == EXPR_INT_CONST && cell == &node->index) {
            return IntOperand{true, node->index, Mem{}};
        }
        return IntOperand{false, 0, leaf(cell, scratch)};
    }
    void loadInt(uint8_t r, const IntOperand& v)
    {
        if (v.constant) {
            as_.movImm32(r, v.value);
        } else {
            as_.load32(r, v.cell);
        }
    }
    // add (0x03, /0), sub (0x2B, /5) or cmp (0x3B, /7) of the operand into `r`.
    void intOp(uint8_t opcode, uint8_t extension, uint8_t r, const IntOperand& v)
    {
        if (v.constant) {
            as_.reg(0, false, {0x81}, extension, r);
            as_.d(static_cast<uint32_t>(v.value));
        } else {
            as_.mem(0, false, {opcode}, r, v.cell);
        }
    }
    static const ExprNode* side(const ExprNode* node, bool right)
    {
        return node == nullptr ? nullptr : right ? node->right : node->left;
    }

    int32_t takeTemp()
    {
        const int32_t offset = FIRST_TEMP + 8 * tempTop_;
        ++tempTop_;
        tempMax_ = tempTop_ > tempMax_ ? tempTop_ : tempMax_;
        return offset;
    }
    void dropTemp() { --tempTop_; }

    // The int value of a step in eax.
    void emitInt(const PlanStep* step)
    {
        switch (step->op) {
        case PLAN_I_LEAF:
            loadInt(RAX, intOperand(step->intLeaf, step->node, RAX));
            break;
        case PLAN_I_ADD_LEAVES:
        case PLAN_I_SUB_LEAVES: {
            loadInt(RAX, intOperand(step->intLeaf, side(step->node, false), RAX));
            const IntOperand right = intOperand(step->rightLeaf, side(step->node, true), RCX);
            if (step->op == PLAN_I_ADD_LEAVES) {
                intOp(0x03, 0, RAX, right);
            } else {
                intOp(0x2B, 5, RAX, right);
            }
            break;
        }
        case PLAN_I_FLOAT_LEAF:
            as_.movssLoad(XMM0, leaf(step->floatLeaf, RAX));
            as_.cvttss2si(RAX, XMM0);  // NaN and values outside the int range give INT32_MIN
            break;
        case PLAN_I_ADD:
        case PLAN_I_SUB:
        case PLAN_I_MUL:
        case PLAN_I_DIV:
        case PLAN_I_REM:
            emitIntArithmetic(step);
            break;
        case PLAN_I_OF_FLOAT:
            emitFloat(step->left);
            as_.cvttss2si(RAX, XMM0);
            break;
        case PLAN_I_CALL:
            emitCall(step, false);
            break;
        default:
            foreign_ = true;
            as_.mov64(RCX, RBX);
            as_.movabs(RDX, step);
            as_.callAbs(planCodeTreeInt);
            break;
        }
    }

    // Left in eax, right in ecx; wrapping arithmetic, division as treeDivideInts.
    void emitIntArithmetic(const PlanStep* step)
    {
        emitInt(step->left);
        const ExprNode* divisor = step->right->node;
        if ((step->op == PLAN_I_DIV || step->op == PLAN_I_REM) && step->right->op == PLAN_I_LEAF && divisor != nullptr &&
            step->right->intLeaf == &divisor->index) {
            const JitConstantDivisor c = jitConstantDivisor(divisor);
            if (c.taken) {
                constantDivision(as_, c, step->op == PLAN_I_REM);
                return;
            }
        }
        if (step->right->op == PLAN_I_LEAF) {
            loadInt(RCX, intOperand(step->right->intLeaf, step->right->node, RCX));
        } else {
            const int32_t t = takeTemp();
            as_.store32(stack(t), RAX);
            emitInt(step->right);
            as_.mov32(RCX, RAX);
            as_.load32(RAX, stack(t));
            dropTemp();
        }
        switch (step->op) {
        case PLAN_I_ADD:
            as_.reg(0, false, {0x03}, RAX, RCX);
            return;
        case PLAN_I_SUB:
            as_.reg(0, false, {0x2B}, RAX, RCX);
            return;
        case PLAN_I_MUL:
            as_.reg(0, false, {0x0F, 0xAF}, RAX, RCX);
            return;
        default:
            break;
        }
        guardedDivision(as_, step->op == PLAN_I_REM);
    }

    // The float value of a step in xmm0.
    void emitFloat(const PlanStep* step)
    {
        switch (step->op) {
        case PLAN_F_LEAF:
            as_.movssLoad(XMM0, leaf(step->floatLeaf, RAX));
            break;
        case PLAN_F_INT_LEAF:
            as_.cvtsi2ssLoad(XMM0, leaf(step->intLeaf, RAX));
            break;
        case PLAN_F_ADD:
        case PLAN_F_SUB:
        case PLAN_F_MUL:
        case PLAN_F_DIV: {
            emitFloat(step->left);
            if (step->right->op == PLAN_F_LEAF) {
                as_.movssLoad(XMM1, leaf(step->right->floatLeaf, RAX));
            } else {
                const int32_t t = takeTemp();
                as_.movssStore(stack(t), XMM0);
                emitFloat(step->right);
                as_.movaps(XMM1, XMM0);
                as_.movssLoad(XMM0, stack(t));
                dropTemp();
            }
            const uint8_t op = step->op == PLAN_F_ADD   ? SSE_ADD
                               : step->op == PLAN_F_SUB ? SSE_SUB
                               : step->op == PLAN_F_MUL ? SSE_MUL
                                                        : SSE_DIV;
            as_.floatOp(op, XMM0, XMM1);
            break;
        }
        case PLAN_F_OF_INT:
            emitInt(step->left);
            as_.cvtsi2ss(XMM0, RAX);
            break;
        case PLAN_F_CALL:
            emitCall(step, true);
            break;
        default:
            foreign_ = true;
            as_.mov64(RCX, RBX);
            as_.movabs(RDX, step);
            as_.callAbs(planCodeTreeFloat);
            break;
        }
    }

    // A self call the code makes itself: the function binds its int and float parameters through
    // the value frame (no locals, no other parameter kinds).
    bool nativeSelfCall(const PlanStep* step) const
    {
        const ExprNode* node = step->node;
        return node != nullptr && node->kind == EXPR_SELF_CALL && functionTableEntry(f_, node->index) == f_ &&
               bindsShortWay(f_, step);
    }

    // A call of `callee` binds the short way: a script function, not variadic, with no text
    // parameters to copy back, and an int or float parameter for every argument.
    static bool bindsShortWay(const CompiledFunction* callee, const PlanStep* step)
    {
        if (callee->nativeMode != NATIVE_SCRIPT || callee->variadic != 0 || callee->copyBackStrings != 0 ||
            step->argCount < 0 || step->argCount > SCRIPT_PARAM_COUNT) {
            return false;
        }
        for (int32_t k = 0; k < step->argCount; ++k) {
            if (callee->params[k].kind != VAR_INT && callee->params[k].kind != VAR_FLOAT) {
                return false;
            }
        }
        return true;
    }

    // The callee of a call of another script function whose arguments bind the short way (int and
    // float parameters), or null. Its plan and code are looked up when the call runs.
    CompiledFunction* directCallee(const PlanStep* step) const
    {
        const ExprNode* node = step->node;
        if (node == nullptr || node->kind != EXPR_CALL) {
            return nullptr;
        }
        CompiledFunction* callee = functionTableEntry(f_, node->index);
        return callee != nullptr && callee != f_ && bindsShortWay(callee, step) ? callee : nullptr;
    }

    // The value of a call step; `fallback` emits what the plan runner does when the call cannot be
    // made here (the call step's own routine when null).
    void emitCall(const PlanStep* step, bool floatEntry, const std::function<void()>& fallback = nullptr)
    {
        const std::function<void()> general = fallback ? fallback : [this, step, floatEntry] {
            foreign_ = true;
            as_.mov64(RCX, RBX);
            as_.movabs(RDX, step);
            if (floatEntry) {
                as_.callAbs(planCodeCallFloat);
            } else {
                as_.callAbs(planCodeCallInt);
            }
        };
        if (nativeSelfCall(step)) {
            emitSelfCall(step, floatEntry);
        } else if (CompiledFunction* callee = directCallee(step); callee != nullptr) {
            emitDirectCall(step, floatEntry, callee, general);
        } else {
            general();
        }
    }

    // The arguments of a call, all read before any is stored, stored into the callee's parameter
    // records (its int or float value by the parameter's kind).
    void emitArguments(const PlanStep* step, CompiledFunction* callee)
    {
        const int32_t count = step->argCount;
        std::vector<int32_t> temps;
        for (int32_t k = 0; k < count; ++k) {
            const bool isInt = callee->params[k].kind == VAR_INT;
            if (isInt) {
                emitInt(step->intArguments[k]);
            } else {
                emitFloat(step->floatArguments[k]);
            }
            if (k + 1 < count) {
                temps.push_back(takeTemp());
                if (isInt) {
                    as_.store32(stack(temps.back()), RAX);
                } else {
                    as_.movssStore(stack(temps.back()), XMM0);
                }
            }
        }
        uint8_t base = RBX;
        if (callee != f_ && count > 0) {
            base = R9;
            as_.movabs(R9, callee);
        }
        for (int32_t k = 0; k < count; ++k) {
            const bool isInt = callee->params[k].kind == VAR_INT;
            const bool last = k + 1 == count;
            const Mem value{base, PARAMS + k * VARIABLE_BYTES + (isInt ? INT_VALUE : FLOAT_VALUE)};
            if (isInt) {
                if (!last) {
                    as_.load32(RDX, stack(temps[static_cast<size_t>(k)]));
                }
                as_.store32(value, last ? RAX : RDX);
            } else {
                if (!last) {
                    as_.movssLoad(XMM1, stack(temps[static_cast<size_t>(k)]));
                }
                as_.movssStore(value, last ? XMM0 : XMM1);
            }
        }
        for (size_t k = 0; k < temps.size(); ++k) {
            dropTemp();
        }
    }

    // The executor's planned call of another function (planCall, runScalarCall, runPlan), with
    // this plan's entry kind and its arguments stored once the callee's code is found.
    void emitDirectCall(const PlanStep* step, bool floatEntry, CompiledFunction* callee,
                        const std::function<void()>& general)
    {
        const int32_t body = takeTemp();
        const int32_t previous = takeTemp();
        const PlannedRun run{f_, callee, step->node->index, stack(body), stack(previous)};
        emitPlannedRun(as_, run, [floatEntry](Assembler&) { return floatEntry ? ENTRY_FLOAT : ENTRY_INT; },
                       [this, step, callee] { emitArguments(step, callee); }, general, cold_);
        dropTemp();
        dropTemp();
    }

    // The executor's planned self call: the depth bound, the frame saved (the parameters' values,
    // or the locals and parameters through the frame services), the arguments all read before any
    // is stored, the stop check and the nesting bound of the nested run, the run, the frame put
    // back. A refused call gives 0 with nothing saved.
    void emitSelfCall(const PlanStep* step, bool floatEntry)
    {
        const int32_t params = f_->paramCount;
        const int32_t refused = as_.label();
        const int32_t skipped = as_.label();
        const int32_t nestFail = as_.label();
        const int32_t restore = as_.label();
        const int32_t done = as_.label();
        const int32_t saved = takeTemp();
        as_.load32(RAX, field(offsetof(CompiledFunction, recursionDepth)));
        as_.cmpRegImm(RAX, SCRIPT_RECURSION_LIMIT);
        as_.jcc(CC_AE, refused);  // unsigned: a depth below 0 is refused too
        if (f_->localCount > 0) {
            as_.cmpDwordZero(field(offsetof(CompiledFunction, localCount)));
            const int32_t noLocals = as_.label();
            as_.jcc(CC_LE, noLocals);
            as_.cmpQwordZero(field(offsetof(CompiledFunction, recursionLocals)));
            as_.jcc(CC_E, refused);
            as_.bind(noLocals);
        }
        if (params > 0) {
            as_.load64(RCX, field(offsetof(CompiledFunction, recursionParams)));
            as_.test64(RCX);
            as_.jcc(CC_E, refused);
        }
        if (valueFrame_) {
            if (params > 0) {
                as_.imulImm(RAX, params * VARIABLE_BYTES);
                as_.add64(RCX, RAX);
                as_.store64(stack(saved), RCX);
                // The values only: the kind of an int or float parameter of a function that is not
                // variadic never changes.
                for (int32_t k = 0; k < params; ++k) {
                    as_.load64(RDX, paramField(k, INT_VALUE));
                    as_.store64(Mem{RCX, k * VARIABLE_BYTES + INT_VALUE}, RDX);
                }
            }
            as_.incDword(field(offsetof(CompiledFunction, recursionDepth)));
        } else {
            // A frame the services refuse: the call gives 0 with nothing to put back.
            as_.mov64(RCX, RBX);
            as_.callAbs(planCodePushLocals);
            as_.testAl();
            as_.jcc(CC_E, refused);
        }
        emitArguments(step, f_);

        // The nested run (the executor's runSelfPlan).
        as_.cmpByteZero(Mem{R12, 0});
        as_.jcc(CC_NE, skipped);
        as_.incDword(Mem{R15, 0});
        as_.cmpDwordImm(Mem{R15, 0}, EXECUTOR_NESTING_LIMIT);
        as_.jcc(CC_G, nestFail);
        as_.load64(RCX, field(offsetof(CompiledFunction, callerHostValues)));
        as_.call(body_[floatEntry ? 1 : 0]);
        as_.decDword(Mem{R15, 0});
        as_.bind(restore);
        if (valueFrame_) {
            as_.decDword(field(offsetof(CompiledFunction, recursionDepth)));
            if (params > 0) {
                as_.load64(RCX, stack(saved));
                for (int32_t k = 0; k < params; ++k) {
                    as_.load64(RDX, Mem{RCX, k * VARIABLE_BYTES + INT_VALUE});
                    as_.store64(paramField(k, INT_VALUE), RDX);
                }
            }
        } else {
            as_.store32(stack(saved), RAX);
            as_.movssStore(stack(saved + 4), XMM0);
            as_.mov64(RCX, RBX);
            as_.callAbs(planCodePopLocals);
            as_.load32(RAX, stack(saved));
            as_.movssLoad(XMM0, stack(saved + 4));
        }
        as_.bind(done);
        dropTemp();
        // Out of line: a refused call gives 0 with nothing saved; a run that did not start gives 0
        // with the frame put back.
        cold_.emplace_back([this, nestFail, skipped, restore, refused, done] {
            as_.bind(nestFail);
            as_.decDword(Mem{R15, 0});
            as_.bind(skipped);
            as_.zeroResults();
            as_.jmp(restore);
            as_.bind(refused);
            as_.zeroResults();
            as_.jmp(done);
        });
    }

    CompiledFunction* f_;
    const CallPlan* plan_;
    bool progressChecks_;
    bool valueFrame_ = false;
    bool foreign_ = false;
    bool floatBody_ = false;
    Assembler as_;
    int32_t body_[2] = {};
    int32_t entry_[2] = {};
    int32_t endZero_ = 0;
    int32_t end_ = 0;
    int32_t stop_ = 0;
    int32_t tempTop_ = 0;
    int32_t tempMax_ = 0;
    std::vector<int32_t> lineLabels_;
    std::vector<int32_t> framePatches_;
    std::vector<std::function<void()>> cold_;
};

// Generated code larger than this stays on the plan runner.
constexpr size_t PLAN_CODE_LIMIT = size_t{1} << 22;

}  // namespace

void attachPlanMachineCode(CompiledFunction* function)
{
    const CallPlan* plan = function != nullptr ? callPlanOf(function) : nullptr;
    if (plan == nullptr || plan->machineCode != nullptr || plan->lineCount <= 0) {
        return;
    }
    // Without foreign code in the plan no progress hook can be set during a run: its start and
    // every nested run's end clear it, so the reports after each line are left out.
    PlanEmitter first(function, plan, false);
    if (!first.build()) {
        return;
    }
    PlanEmitter checked(function, plan, true);
    PlanEmitter* emitter = &first;
    if (first.usedForeignCode()) {
        if (!checked.build()) {
            return;
        }
        emitter = &checked;
    }
    const std::vector<uint8_t>& code = emitter->code();
    if (code.empty() || code.size() > PLAN_CODE_LIMIT) {
        return;
    }
    uint8_t* block = execMemoryAlloc(code.size());
    if (block == nullptr) {
        return;
    }
    std::memcpy(block, code.data(), code.size());
    if (!execMemorySeal(block, code.size())) {
        execMemoryFree(block, code.size());
        return;
    }
    auto* machine = new PlanMachineCode;
    machine->block = block;
    machine->size = static_cast<int32_t>(code.size());
    machine->intEntry = reinterpret_cast<PlanIntEntry>(block + emitter->entryOffset(false));
    machine->floatEntry = reinterpret_cast<PlanFloatEntry>(block + emitter->entryOffset(true));
    machine->intBody = block + emitter->bodyOffset(false);
    machine->floatBody = block + emitter->bodyOffset(true);
    const_cast<CallPlan*>(plan)->machineCode = machine;
}

void releasePlanMachineCode(const PlanMachineCode* code)
{
    if (code == nullptr) {
        return;
    }
    execMemoryFree(code->block, static_cast<size_t>(code->size));
    delete code;
}

namespace {

// Body lines a generated loop takes at most; a longer body keeps its loop runner.
constexpr int32_t LOOP_CODE_LINES = 256;

bool isForHead(uint8_t type)
{
    return type == TYPE_FORFAST || type == TYPE_FORFASTFIXED;
}

bool isForEnd(uint8_t type)
{
    return type == TYPE_NEXT || type == TYPE_NEXTFAST || type == TYPE_NEXTFASTFIXED;
}

bool isWhileHead(uint8_t type)
{
    return type == TYPE_WHILE || type == TYPE_WHILEQ || type == TYPE_WHILEQF;
}

bool isWhileEnd(uint8_t type)
{
    return type == TYPE_ENDWHILE || type == TYPE_ENDWHILEQ || type == TYPE_ENDWHILEQF;
}

// Two int leaves of a quick test, or false.
bool intLeaves(const ExprNode* test)
{
    return test != nullptr && test->left != nullptr && test->right != nullptr && test->left->intLeaf != nullptr &&
           test->right->intLeaf != nullptr;
}

bool floatLeaves(const ExprNode* test)
{
    return test != nullptr && test->left != nullptr && test->right != nullptr && test->left->floatLeaf != nullptr &&
           test->right->floatLeaf != nullptr;
}

// A quick for head as the line loop finds it: an int counter tested `<` against an int bound.
bool quickForHead(const SourceLine& line)
{
    const ExprNode* test = line.tree3;
    return isForHead(line.type) && line.tree != nullptr && line.tree->intLeaf != nullptr && test != nullptr &&
           test->kind == COND_LESS && test->right != nullptr && test->right->intLeaf != nullptr;
}

// The int outcomes (1 less, 2 equal, 4 greater) as the condition that jumps when one of them holds;
// 0xFF: every outcome passes, 0xFE: none does.
uint8_t passCondition(uint8_t mask)
{
    switch (mask & 7) {
    case 1: return CC_L;
    case 2: return CC_E;
    case 3: return CC_LE;
    case 4: return CC_G;
    case 5: return CC_NE;
    case 6: return CC_GE;
    case 7: return 0xFF;
    default: return 0xFE;
    }
}

// The frame of a loop routine above the home area: the run's entry kind (int or float, for the
// statements it runs) and the end value each for loop level read at its head.
constexpr int32_t LOOP_FLOAT_ENTRY_SLOT = 32;
constexpr int32_t LOOP_PLANS_SLOT = 36;  // whether planned callees may be run straight
constexpr int32_t LOOP_FIXED_END_SLOT = 40;
constexpr int32_t LOOP_BODY_SLOT = 64;      // a planned callee's body (PlannedRun)
constexpr int32_t LOOP_PREVIOUS_SLOT = 72;  // the function running before it
constexpr int32_t LOOP_BEFORE_SLOT = 80;    // a planned assignment's target read before its call
// Six registers pushed: a frame of 16n + 8 leaves the calls it makes 16-aligned.
constexpr int32_t LOOP_FRAME = 88;
static_assert(LOOP_FIXED_END_SLOT + 4 * (LOOP_CODE_NESTING + 1) <= LOOP_BODY_SLOT);
static_assert(LOOP_PREVIOUS_SLOT + 8 <= LOOP_BEFORE_SLOT && LOOP_BEFORE_SLOT + 8 <= LOOP_FRAME && LOOP_FRAME % 16 == 8);

// The routine of one loop (LoopEntry), entered at its head or at its body: its lines as the line
// loop and the loop runners run them. Lines of machine code are called; quick int and float tests
// are compared in place; nested for and while loops, switches and breaks are jumps in the code;
// any other statement or test calls the executor's routine for that line. Every line checks the
// stop request and marks its source line, every loop end also counts the watch down, and once a
// statement may have set a progress hook every line reports its progress as the line loop would.
// A call statement of a planned function runs its plan's code straight, as plan code calls it.
// Registers: those of a plan body (rbx the function record, r12 the stop request, r13 the watch
// countdown, r14 the source-line slot, r15 the nesting count, rsi the running-function slot).
class LoopEmitter {
public:
    LoopEmitter(Assembler& as, CompiledFunction* function) : as_(as), f_(function), lines_(function->lines) {}

    // Whether the loop from `head` to its end `end` is one the code takes: every line a kind it
    // runs, every jump landing on a line of its own block, nested blocks within the nesting bound.
    bool takes(int32_t head, int32_t end)
    {
        foreign_ = false;
        refused_ = head;
        blocks_.clear();
        blocks_.push_back(end);
        const bool ok = headTaken(lines_[head]) && takesRegion(head + 1, end, 0);
        blocks_.clear();
        return ok;
    }

    // The line at which takes() last refused its loop.
    int32_t refusedLine() const { return refused_; }

    // The routine of the loop (takes() holds for it).
    void emit(int32_t head, int32_t endLine, bool reports)
    {
        labels_.assign(static_cast<size_t>(endLine - head + 2), -1);
        head_ = head;
        progressChecks_ = foreign_ || reports;
        for (const uint8_t r : {RBX, RSI, R12, R13, R14, R15}) {
            as_.push(r);
        }
        as_.reg(0, true, {0x83}, 5, RSP);  // sub rsp, LOOP_FRAME
        as_.b(LOOP_FRAME);
        as_.load64(R13, Mem{RCX, static_cast<int32_t>(offsetof(LoopRunCells, watchCountdown))});
        as_.load64(R14, Mem{RCX, static_cast<int32_t>(offsetof(LoopRunCells, sourceLine))});
        as_.load64(R15, Mem{RCX, static_cast<int32_t>(offsetof(LoopRunCells, runNesting))});
        as_.load64(RSI, Mem{RCX, static_cast<int32_t>(offsetof(LoopRunCells, running))});
        as_.load32(RAX, Mem{RCX, static_cast<int32_t>(offsetof(LoopRunCells, floatEntry))});
        as_.store32(stack(LOOP_FLOAT_ENTRY_SLOT), RAX);
        as_.load32(RAX, Mem{RCX, static_cast<int32_t>(offsetof(LoopRunCells, plansDirect))});
        as_.store32(stack(LOOP_PLANS_SLOT), RAX);
        as_.movabs(RBX, f_);
        as_.movabs(R12, &scriptStopRequest);
        exit_ = as_.label();
        done_ = as_.label();
        const int32_t atHead = as_.label();
        as_.cmpDwordZero(Mem{RCX, static_cast<int32_t>(offsetof(LoopRunCells, atHead))});
        as_.jcc(CC_NE, atHead);
        // Entered at the body: a for loop's end value as its runner read it at the head.
        if (lines_[head].type == TYPE_FORFASTFIXED) {
            as_.load64(RAX, Mem{RCX, static_cast<int32_t>(offsetof(LoopRunCells, fixedEnd))});
            as_.load32(RAX, Mem{RAX, 0});
            as_.store32(stack(LOOP_FIXED_END_SLOT), RAX);
        }
        as_.jmp(labelOf(head + 1));
        // Entered at the head: the line loop checked and marked it.
        as_.bind(atHead);
        loop(head, endLine, 0, done_);
        as_.bind(done_);
        as_.movImm32(RAX, LOOP_DONE);
        as_.bind(exit_);
        as_.reg(0, true, {0x83}, 0, RSP);  // add rsp, LOOP_FRAME
        as_.b(LOOP_FRAME);
        for (const uint8_t r : {R15, R14, R13, R12, RSI, RBX}) {
            as_.pop(r);
        }
        as_.b(0xC3);
        for (size_t k = 0; k < cold_.size(); ++k) {
            std::function<void()> part = std::move(cold_[k]);
            part();
        }
        cold_.clear();
    }

private:
    static bool machineLine(const SourceLine& line) { return line.jitCode != nullptr && line.bytecode == nullptr; }

    bool headTaken(const SourceLine& line) const
    {
        if (isForHead(line.type)) {
            return quickForHead(line) && isForEnd(lines_[line.jumpTarget - 1].type);
        }
        return isWhileHead(line.type) && isWhileEnd(lines_[line.jumpTarget - 1].type);
    }

    // A head's test as code when its leaves allow it (else the executor's test runs).
    bool headTestCalls(const SourceLine& line) const
    {
        return !(line.type == TYPE_WHILEQ && intLeaves(line.tree)) && !(line.type == TYPE_WHILEQF && floatLeaves(line.tree));
    }

    // The end of the switch at line k, found as the line loop finds it; -1 when it has none.
    int32_t switchEnd(int32_t k, int32_t limit) const
    {
        int32_t nested = 0;
        for (int32_t j = k + 1; j < limit; ++j) {
            if (lines_[j].type == TYPE_SWITCH) {
                ++nested;
            } else if (lines_[j].type == TYPE_ENDSWITCH) {
                if (nested == 0) {
                    return j;
                }
                --nested;
            }
        }
        return -1;
    }

    bool refuse(int32_t k)
    {
        refused_ = k;
        return false;
    }

    // `starts`, when given, receives which lines of the region start one (its end included).
    bool takesRegion(int32_t start, int32_t end, int32_t nesting, std::vector<bool>* starts = nullptr)
    {
        std::vector<int32_t> targets;
        std::vector<bool> emitted(static_cast<size_t>(end - start + 1), false);
        emitted.back() = true;
        int32_t k = start;
        while (k < end) {
            const SourceLine& line = lines_[k];
            emitted[static_cast<size_t>(k - start)] = true;
            switch (line.type) {
            case TYPE_OPGENERATED:
                if (line.jumpTarget <= k) {
                    return refuse(k);
                }
                foreign_ = foreign_ || !machineLine(line);
                targets.push_back(line.jumpTarget);
                k = line.jumpTarget;
                break;
            case TYPE_CONDITIONCODE:
                foreign_ = foreign_ || !machineLine(line);
                targets.push_back(line.jumpTarget);
                ++k;
                break;
            case TYPE_CONDITIONQ:
            case TYPE_CONDITIONQF:
            case TYPE_CONDITION:
                foreign_ = foreign_ || line.type == TYPE_CONDITION ||
                           !(line.type == TYPE_CONDITIONQ ? intLeaves(line.tree) : floatLeaves(line.tree));
                targets.push_back(line.jumpTarget);
                ++k;
                break;
            case TYPE_ELSE:
                targets.push_back(line.jumpTarget);
                ++k;
                break;
            case TYPE_FINCONDITION:
            case TYPE_CASE:
            case TYPE_RETOUR:  // the routine gives the line back; its caller takes the value
                ++k;
                break;
            case TYPE_BREAK:
                // Only a break of the innermost block: the line loop pops exactly that one.
                if (blocks_.empty() || line.jumpTarget != blocks_.back()) {
                    return refuse(k);
                }
                ++k;
                break;
            case TYPE_SWITCH: {
                const int32_t e = switchEnd(k, end);
                if (nesting >= LOOP_CODE_NESTING || e < 0 || line.tree == nullptr) {
                    return refuse(k);
                }
                foreign_ = true;
                blocks_.push_back(e);
                std::vector<bool> bodyStarts;
                const bool ok = takesRegion(k + 1, e, nesting + 1, &bodyStarts);
                blocks_.pop_back();
                // The switch goes on after a matching case line, or past its end: each case's next
                // line starts a line of the switch's own block or is its end.
                int32_t depth = 0;
                for (int32_t j = k + 1; ok && j < e; ++j) {
                    const uint8_t t = lines_[j].type;
                    depth += t == TYPE_SWITCH ? 1 : t == TYPE_ENDSWITCH ? -1 : 0;
                    if (t == TYPE_CASE && depth == 0 && !bodyStarts[static_cast<size_t>(j + 1 - (k + 1))]) {
                        return refuse(j);
                    }
                }
                if (!ok) {
                    return false;  // refused inside
                }
                k = e + 1;
                break;
            }
            default:
                if (isForHead(line.type) || isWhileHead(line.type)) {
                    const int32_t e = line.jumpTarget - 1;
                    if (nesting >= LOOP_CODE_NESTING || e <= k || e >= end || !headTaken(line)) {
                        return refuse(k);
                    }
                    if (isForHead(line.type)) {
                        foreign_ = foreign_ || (line.type == TYPE_FORFAST && line.tree2 != nullptr);
                    } else {
                        foreign_ = foreign_ || headTestCalls(line);
                    }
                    blocks_.push_back(e);
                    const bool ok = takesRegion(k + 1, e, nesting + 1);
                    blocks_.pop_back();
                    if (!ok) {
                        return false;  // refused inside
                    }
                    k = e + 1;
                    break;
                }
                if (planLineRunsNothing(line)) {
                    return refuse(k);
                }
                foreign_ = true;
                ++k;
                break;
            }
        }
        if (k != end) {
            return refuse(k < end ? k : start - 1);
        }
        for (const int32_t t : targets) {
            if (t <= start || t > end || !emitted[static_cast<size_t>(t - start)]) {
                return refuse(start - 1);
            }
        }
        if (starts != nullptr) {
            *starts = std::move(emitted);
        }
        return true;
    }

    int32_t labelOf(int32_t k)
    {
        int32_t& l = labels_[static_cast<size_t>(k - head_)];
        if (l < 0) {
            l = as_.label();
        }
        return l;
    }

    void jumpOn(uint8_t cc, int32_t to)
    {
        if (cc == 0xFF) {
            as_.jmp(to);
        } else if (cc != 0xFE) {
            as_.jcc(cc, to);
        }
    }

    void stopAt(int32_t line)
    {
        as_.movImm32(RAX, line);
        as_.jmp(exit_);
    }

    // The progress report of going on at line `next`, when a statement may have set a hook.
    void progress(int32_t next)
    {
        if (!progressChecks_ || next < 0) {
            return;
        }
        const int32_t report = as_.label();
        const int32_t back = as_.label();
        as_.movabs(RAX, &f_->progressHook);
        as_.cmpQwordZero(Mem{RAX, 0});
        as_.jcc(CC_NE, report);
        as_.bind(back);
        cold_.emplace_back([this, report, back, next] {
            as_.bind(report);
            as_.movabs(RCX, f_);
            as_.movImm32(RDX, next);
            as_.callAbs(planCodeProgress);
            as_.jmp(back);
        });
    }

    // Goes on at line `target` (its label `to`), reporting it first.
    void goTo(int32_t target, int32_t to)
    {
        // (progress passes over a negative line)
        progress(target);
        as_.jmp(to);
    }

    // The jump on `cc` to line `target` (label `to`), reporting it first; the next line's report
    // follows on the way that falls through. A negative line is not reported.
    void branch(uint8_t cc, int32_t target, int32_t to, int32_t next)
    {
        if (cc == 0xFE) {
            progress(next);
            return;
        }
        if (!progressChecks_) {
            jumpOn(cc, to);
            return;
        }
        if (cc == 0xFF) {
            goTo(target, to);
            return;
        }
        if (target < 0) {
            as_.jcc(cc, to);
            progress(next);
            return;
        }
        const int32_t taken = as_.label();
        as_.jcc(cc, taken);
        progress(next);
        cold_.emplace_back([this, taken, target, to] {
            as_.bind(taken);
            goTo(target, to);
        });
    }

    // A line's check inside the loop (the stop request) and its mark.
    void lineCheck(int32_t k)
    {
        const int32_t stop = as_.label();
        cold_.emplace_back([this, stop, k] {
            as_.bind(stop);
            as_.callAbs(planCodeStopped);
            stopAt(k);
        });
        as_.cmpByteZero(Mem{R12, 0});
        as_.jcc(CC_NE, stop);
        as_.storeImm32(Mem{R14, 0}, lines_[k].sourceLine);
    }

    // A loop end's check (the stop request and the watch countdown) and its mark.
    void loopEndCheck(int32_t k)
    {
        const int32_t watch = as_.label();
        const int32_t resume = as_.label();
        lineCheck(k);
        as_.decDword(Mem{R13, 0});
        as_.jcc(CC_LE, watch);
        as_.bind(resume);
        cold_.emplace_back([this, watch, resume, k] {
            const int32_t go = as_.label();
            as_.bind(watch);
            as_.callAbs(planCodeWatch);
            as_.testAl();
            as_.jcc(CC_E, go);
            stopAt(k);
            as_.bind(go);
            as_.jmp(resume);
        });
    }

    void callCode(const SourceLine& line)
    {
        if (machineLine(line)) {
            as_.movabs(RAX, &line.jitCode);
            as_.mem(0, false, {0xFF}, 2, Mem{RAX, 0});  // call [rax]
        } else {
            as_.movabs(RCX, &line);
            as_.callAbs(planCodeLineCode);
        }
    }

    // The executor's test of a line: al 1 when it passes.
    void callCondition(const SourceLine& line)
    {
        as_.movabs(RCX, f_);
        as_.movabs(RDX, &line);
        as_.callAbs(loopCodeCondition);
        as_.testAl();
    }

    // Compares the two int leaves of a quick test (eax left, the flags set).
    void compareLeaves(const ExprNode* test)
    {
        as_.movabs(RCX, test->left->intLeaf);
        as_.load32(RAX, Mem{RCX, 0});
        as_.movabs(RCX, test->right->intLeaf);
        as_.mem(0, false, {0x3B}, RAX, Mem{RCX, 0});  // cmp eax, [rcx]
    }

    // xmm0 left, xmm1 right: the condition that jumps when the comparison of kind `kind` fails
    // (any comparison with NaN does, but `!=`), 0xFE when it never fails. Equality takes two jumps:
    // the parity jump is emitted here, to `to`.
    uint8_t floatFailCondition(uint8_t kind, int32_t to)
    {
        switch (kind) {
        case COND_GREATER: as_.ucomiss(XMM0, XMM1); return CC_BE;
        case COND_GREATER_EQUAL: as_.ucomiss(XMM0, XMM1); return CC_B;
        case COND_LESS: as_.ucomiss(XMM1, XMM0); return CC_BE;
        case COND_LESS_EQUAL: as_.ucomiss(XMM1, XMM0); return CC_B;
        case COND_EQUAL:
            as_.ucomiss(XMM0, XMM1);
            as_.jcc(CC_P, to);
            return CC_NE;
        case COND_NOT_EQUAL: {
            as_.ucomiss(XMM0, XMM1);
            const int32_t pass = as_.label();
            as_.jcc(CC_P, pass);
            fixups_.push_back(pass);
            return CC_E;
        }
        default: return 0xFE;
        }
    }

    void loadFloatLeaves(const ExprNode* test)
    {
        as_.movabs(RCX, test->left->floatLeaf);
        as_.movssLoad(XMM0, Mem{RCX, 0});
        as_.movabs(RCX, test->right->floatLeaf);
        as_.movssLoad(XMM1, Mem{RCX, 0});
    }

    // A float test's jump to line `target` (label `to`) when it fails; then the next line's report.
    void floatBranch(const ExprNode* test, uint8_t kind, int32_t target, int32_t to, int32_t next)
    {
        loadFloatLeaves(test);
        if (!progressChecks_) {
            const uint8_t cc = floatFailCondition(kind, to);
            jumpOn(cc, to);
        } else {
            const int32_t taken = as_.label();
            const uint8_t cc = floatFailCondition(kind, taken);
            jumpOn(cc, taken);
            cold_.emplace_back([this, taken, target, to] {
                as_.bind(taken);
                goTo(target, to);
            });
        }
        bindFixups();
        progress(next);
    }

    void bindFixups()
    {
        for (const int32_t l : fixups_) {
            as_.bind(l);
        }
        fixups_.clear();
    }

    // A while test, jumping to `to` (line `target`) when it fails: in place for two leaves of its
    // quick kind, else the executor's test of the head line.
    void whileTest(const SourceLine& line, int32_t target, int32_t to, int32_t next)
    {
        if (line.type == TYPE_WHILEQ && intLeaves(line.tree)) {
            compareLeaves(line.tree);
            branch(passCondition(static_cast<uint8_t>(~intCompareMask(line.tree->kind))), target, to, next);
        } else if (line.type == TYPE_WHILEQF && floatLeaves(line.tree)) {
            floatBranch(line.tree, line.tree->kind, target, to, next);
        } else {
            callCondition(line);
            branch(CC_E, target, to, next);
        }
    }

    Mem stack(int32_t offset) const { return Mem{RSP, offset}; }
    Mem fixedEnd(int32_t level) const { return stack(LOOP_FIXED_END_SLOT + 4 * level); }

    // The case lines of the switch at line k (ending at e) that are its own, in order.
    std::vector<int32_t> ownCases(int32_t k, int32_t e) const
    {
        std::vector<int32_t> cases;
        int32_t depth = 0;
        for (int32_t j = k + 1; j < e; ++j) {
            const uint8_t t = lines_[j].type;
            depth += t == TYPE_SWITCH ? 1 : t == TYPE_ENDSWITCH ? -1 : 0;
            if (t == TYPE_CASE && depth == 0) {
                cases.push_back(j);
            }
        }
        return cases;
    }

    // A case value that is an int constant: its node's own value (which its leaf, if any, reads).
    static bool constantCase(const SourceLine& line)
    {
        const ExprNode* v = line.tree;
        return v != nullptr && v->kind == EXPR_INT_CONST && v->floatLeaf == nullptr &&
               (v->intLeaf == nullptr || v->intLeaf == &v->index);
    }

    // The jump of the switch at line k to the line after its first case of the switch's value,
    // leaving past its end when none matches. With constant cases and the executor's evaluators
    // the value is computed by code of its own (the int value rule of an index) and compared in
    // place; otherwise the executor finds the line.
    void switchDispatch(int32_t k, int32_t e)
    {
        const std::vector<int32_t> cases = ownCases(k, e);
        bool constants = true;
        for (const int32_t j : cases) {
            constants = constants && constantCase(lines_[j]);
        }
        if (constants && registerInt(lines_[k].tree, 0)) {
            const int32_t slow = as_.label();
            as_.cmpDwordZero(stack(LOOP_PLANS_SLOT));
            as_.jcc(CC_E, slow);
            emitRegisterInt(lines_[k].tree);
            for (const int32_t j : cases) {
                as_.cmpRegImm(RAX, lines_[j].tree->index);
                branch(CC_E, j + 1, labelOf(j + 1), -1);  // no case matched yet: no report
            }
            goTo(e + 1, labelOf(e + 1));
            as_.bind(slow);
            constants = false;
        }
        // On the heap: every thread's static thread storage counts against the stacks it may make.
        std::vector<uint8_t> work(constants ? JIT_WORK_BUFFER : 0);
        const int32_t size = constants ? jitIndexCode(f_, lines_[k].tree, work.data(), JIT_WORK_BUFFER) : 0;
        if (size > 0 && size + JIT_WRAPPER_BYTES <= JIT_WORK_BUFFER) {
            std::vector<uint8_t> wrapped(static_cast<size_t>(size + JIT_WRAPPER_BYTES));
            jitWrapLineCode(work.data(), size, wrapped.data());
            const int32_t slow = as_.label();
            const int32_t value = as_.label();
            as_.cmpDwordZero(stack(LOOP_PLANS_SLOT));
            as_.jcc(CC_E, slow);
            as_.call(value);
            for (const int32_t j : cases) {
                as_.cmpRegImm(RAX, lines_[j].tree->index);
                branch(CC_E, j + 1, labelOf(j + 1), -1);  // no case matched yet: no report
            }
            goTo(e + 1, labelOf(e + 1));
            cold_.emplace_back([this, value, code = std::move(wrapped)] {
                as_.bind(value);
                for (const uint8_t byte : code) {
                    as_.b(byte);
                }
            });
            as_.bind(slow);
        }
        as_.movabs(RCX, f_);
        as_.movImm32(RDX, k);
        as_.callAbs(loopCodeSwitch);
        for (const int32_t j : cases) {
            as_.cmpRegImm(RAX, j + 1);
            branch(CC_E, j + 1, labelOf(j + 1), -1);
        }
    }

    // Trees the loop code computes in registers, at most a few levels deep (no calls, so nothing
    // in them writes or reports): int leaves and constants, character and int element reads with
    // the wrapping + - * and the / and % of the int trees, or (asFloat) float and int leaves with + - * / and
    // every node in float, as the tree evaluates a float tree (a node at depth d uses xmm d, so the
    // tree stays within the six scratch registers). A - chain as the trees take it: the left side
    // less each link's left, then the last link's right added or taken off.
    bool registerTree(const ExprNode* n, int32_t depth, bool asFloat) const
    {
        if (n == nullptr || depth > (asFloat ? 5 : 6)) {
            return false;
        }
        if (jitIsIntLeaf(n) || (asFloat && jitIsFloatLeaf(n))) {
            return true;
        }
        if (!asFloat && n->valueKind == EXPR_VALUE_FLOAT_PARTS) {
            return false;
        }
        if (!asFloat && registerElement(n)) {
            return registerTree(n->next, depth + 1, false);
        }
        switch (n->kind) {
        case EXPR_REM:
            return !asFloat && registerTree(n->left, depth + 1, asFloat) && registerTree(n->right, depth + 1, asFloat);
        case EXPR_ADD:
        case EXPR_MUL:
        case EXPR_DIV:
            return registerTree(n->left, depth + 1, asFloat) && registerTree(n->right, depth + 1, asFloat);
        case EXPR_SUB: {
            const ExprNode* last = n;
            if (!registerTree(n->left, depth + 1, asFloat)) {
                return false;
            }
            for (const ExprNode* link = n->next; link != nullptr; link = link->next) {
                if (!registerTree(link->left, depth + 1, asFloat)) {
                    return false;
                }
                last = link;
            }
            return registerTree(last->right, depth + 1, asFloat);
        }
        default:
            return false;
        }
    }
    bool registerInt(const ExprNode* n, int32_t depth) const { return registerTree(n, depth, false); }

    // An int read of a character of a text or an element of a one-dimensional int array of fixed
    // place (not a parameter), tested against the count as the line code tests it: outside, 0.
    bool registerElement(const ExprNode* n) const
    {
        if (n->kind != EXPR_CHAR_LOCAL && n->kind != EXPR_CHAR_GLOBAL && n->kind != EXPR_INT_ELEMENT_LOCAL &&
            n->kind != EXPR_INT_ELEMENT_GLOBAL) {
            return false;
        }
        const ElementAccess a = jitElementAccess(f_, n);
        return a.family == ELEMENT_CHAR || (a.family == ELEMENT_INT && !a.parameter);
    }

    // The element's value into eax (its index computed first; rcx, rdx changed).
    void emitRegisterElement(const ExprNode* n)
    {
        const ElementAccess a = jitElementAccess(f_, n);
        emitRegisterInt(n->next);
        as_.mov32(RAX, RAX);  // the index zero-extended
        const int32_t outside = as_.label();
        const int32_t done = as_.label();
        as_.movabs(RCX, a.count);
        as_.mem(0, false, {0x3B}, RAX, Mem{RCX, 0});  // cmp eax, [count]
        as_.jcc(CC_AE, outside);
        if (a.family == ELEMENT_CHAR) {
            as_.movabs(RCX, reinterpret_cast<const void*>(static_cast<uintptr_t>(a.base)));
            as_.load64(RCX, Mem{RCX, 0});  // the text pointer
            as_.add64(RCX, RAX);
            as_.mem(0, false, {0x0F, 0xB6}, RAX, Mem{RCX, 0});  // movzx eax, byte [rcx]
        } else {
            as_.reg(0, true, {0xC1}, 4, RAX);  // shl rax, 2
            as_.b(2);
            as_.movabs(RCX, reinterpret_cast<const void*>(static_cast<uintptr_t>(a.base)));
            as_.add64(RCX, RAX);
            as_.load32(RAX, Mem{RCX, 0});
        }
        as_.jmp(done);
        as_.bind(outside);
        as_.reg(0, false, {0x33}, RAX, RAX);  // xor eax, eax
        as_.bind(done);
    }

    // An int leaf into `r`: a constant's own value as an immediate, else its cell.
    void loadIntLeaf(uint8_t r, const ExprNode* n)
    {
        if (n->intLeaf == &n->index) {
            as_.movImm32(r, n->index);
        } else {
            as_.movabs(r, n->intLeaf);
            as_.load32(r, Mem{r, 0});
        }
    }

    // A registerInt tree's value into eax (rcx, rdx changed; partial values pushed and popped).
    void emitRegisterInt(const ExprNode* n)
    {
        if (jitIsIntLeaf(n)) {
            loadIntLeaf(RAX, n);
            return;
        }
        if (registerElement(n)) {
            emitRegisterElement(n);
            return;
        }
        auto right = [this](const ExprNode* r) {  // into ecx, eax kept
            if (jitIsIntLeaf(r)) {
                loadIntLeaf(RCX, r);
                return;
            }
            as_.push(RAX);
            emitRegisterInt(r);
            as_.mov32(RCX, RAX);
            as_.pop(RAX);
        };
        emitRegisterInt(n->left);
        switch (n->kind) {
        case EXPR_ADD:
            right(n->right);
            as_.reg(0, false, {0x03}, RAX, RCX);
            return;
        case EXPR_MUL:
            right(n->right);
            as_.reg(0, false, {0x0F, 0xAF}, RAX, RCX);
            return;
        case EXPR_DIV:
        case EXPR_REM: {
            const JitConstantDivisor c = jitConstantDivisor(n->right);
            if (c.taken) {
                constantDivision(as_, c, n->kind == EXPR_REM);
            } else {
                right(n->right);
                guardedDivision(as_, n->kind == EXPR_REM);
            }
            return;
        }
        default: {
            const ExprNode* last = n;
            for (const ExprNode* link = n->next; link != nullptr; link = link->next) {
                right(link->left);
                as_.reg(0, false, {0x2B}, RAX, RCX);
                last = link;
            }
            right(last->right);
            as_.reg(0, false, {static_cast<uint8_t>(last->kind == EXPR_ADD ? 0x03 : 0x2B)}, RAX, RCX);
            return;
        }
        }
    }

    // A code line that is one int assignment (=, += or -=) of a registerInt tree to an int
    // variable: the loop code does its work in registers, with the line code's results.
    bool registerAssignment(const SourceLine& line, int32_t k, int32_t& op) const
    {
        return machineLine(line) && line.jumpTarget == k + 1 && registerAssignmentShape(line, op);
    }

    bool registerAssignmentShape(const SourceLine& line, int32_t& op) const
    {
        const ExprNode* target = line.tree3;
        op = jitAssignOperator(line.expression);
        return op >= 0 && jitIsIntLeaf(target) && target->intLeaf != &target->index && line.tree != nullptr &&
               line.tree->kind != EXPR_CALL && registerInt(line.tree, 0);
    }

    // A plain `=` of such a tree (float-valued: an int-valued one is computed in ints) to a float
    // variable.
    bool floatAssignmentShape(const SourceLine& line) const
    {
        const ExprNode* target = line.tree3;
        const ExprNode* value = line.tree;
        return jitAssignOperator(line.expression) == JIT_ASSIGN_SET && jitIsFloatLeaf(target) &&
               target->floatLeaf != &target->floatConst && value != nullptr && !jitIsIntLeaf(value) &&
               !jitIsFloatLeaf(value) && !treeIsIntValued(value) && registerTree(value, 0, true);
    }

    // A leaf's value into xmm x: an int converted as the tree converts it (the register cleared
    // first, so the conversion waits on nothing before it).
    void loadFloatLeaf(uint8_t x, const ExprNode* n)
    {
        if (jitIsIntLeaf(n)) {
            as_.movabs(RCX, n->intLeaf);
            as_.reg(0, false, {0x0F, 0x57}, x, x);  // xorps
            as_.cvtsi2ssLoad(x, Mem{RCX, 0});
        } else {
            as_.movabs(RCX, n->floatLeaf);
            as_.movssLoad(x, Mem{RCX, 0});
        }
    }

    // xmm x op= the value of `r` (a float leaf straight from its cell, else through xmm x + 1).
    void applyFloat(uint8_t op, uint8_t x, const ExprNode* r)
    {
        if (jitIsFloatLeaf(r)) {
            as_.movabs(RCX, r->floatLeaf);
            as_.mem(0xF3, false, {0x0F, op}, x, Mem{RCX, 0});
            return;
        }
        emitRegisterFloat(static_cast<uint8_t>(x + 1), r);
        as_.floatOp(op, x, static_cast<uint8_t>(x + 1));
    }

    // A float registerTree tree's value into xmm x (rcx changed).
    void emitRegisterFloat(uint8_t x, const ExprNode* n)
    {
        if (jitIsIntLeaf(n) || jitIsFloatLeaf(n)) {
            loadFloatLeaf(x, n);
            return;
        }
        emitRegisterFloat(x, n->left);
        switch (n->kind) {
        case EXPR_ADD:
            applyFloat(SSE_ADD, x, n->right);
            return;
        case EXPR_MUL:
            applyFloat(SSE_MUL, x, n->right);
            return;
        case EXPR_DIV:
            applyFloat(SSE_DIV, x, n->right);
            return;
        default: {
            const ExprNode* last = n;
            for (const ExprNode* link = n->next; link != nullptr; link = link->next) {
                applyFloat(SSE_SUB, x, link->left);
                last = link;
            }
            applyFloat(last->kind == EXPR_ADD ? SSE_ADD : SSE_SUB, x, last->right);
            return;
        }
        }
    }

    void emitFloatAssignment(const SourceLine& line)
    {
        emitRegisterFloat(XMM0, line.tree);
        as_.movabs(RCX, line.tree3->floatLeaf);
        as_.movssStore(Mem{RCX, 0}, XMM0);
    }

    // One line of a register run: an int or a float assignment.
    bool runLineShape(const SourceLine& line) const
    {
        int32_t op = -1;
        return registerAssignmentShape(line, op) || floatAssignmentShape(line);
    }

    void emitRunLine(const SourceLine& line)
    {
        int32_t op = -1;
        if (registerAssignmentShape(line, op)) {
            emitRegisterAssignment(line, op);
        } else {
            emitFloatAssignment(line);
        }
    }

    // A run of code lines joined into its head's code (the head, then lines of TYPE_MERGED up to
    // its jump target) whose every line is such an assignment: each runs in registers, the joined
    // lines marked as the joined code marks them.
    bool registerRun(const SourceLine& line, int32_t k) const
    {
        if (!machineLine(line) || line.jumpTarget <= k + 1 || !runLineShape(line)) {
            return false;
        }
        for (int32_t j = k + 1; j < line.jumpTarget; ++j) {
            if (lines_[j].type != TYPE_MERGED || lines_[j].jumpTarget != j + 1 || !runLineShape(lines_[j])) {
                return false;
            }
        }
        return true;
    }

    void emitRegisterRun(const SourceLine& line, int32_t k)
    {
        emitRunLine(line);
        for (int32_t j = k + 1; j < line.jumpTarget; ++j) {
            as_.storeImm32(Mem{R14, 0}, lines_[j].sourceLine);
            emitRunLine(lines_[j]);
        }
    }

    // A code condition that is one comparison of two int trees of leaves, which the tree compares
    // as ints (both sides int-valued: a quotient is compared as a float, so none is taken): the
    // comparison in registers.
    bool registerCondition(const SourceLine& line) const
    {
        const ExprNode* test = line.tree;
        return machineLine(line) && test != nullptr && test->kind >= EXPR_EQUAL && test->kind <= EXPR_NOT_EQUAL &&
               test->left != nullptr && test->right != nullptr && treeIsIntValued(test->left) &&
               treeIsIntValued(test->right) && registerInt(test->left, 0) && registerInt(test->right, 0);
    }

    // The comparison's flags: eax the left side, ecx the right.
    void emitRegisterComparison(const ExprNode* test)
    {
        emitRegisterInt(test->right);
        as_.push(RAX);
        emitRegisterInt(test->left);
        as_.pop(RCX);
        as_.reg(0, false, {0x3B}, RAX, RCX);  // cmp eax, ecx
    }

    void emitRegisterAssignment(const SourceLine& line, int32_t op)
    {
        emitRegisterInt(line.tree);
        as_.movabs(RCX, line.tree3->intLeaf);
        const uint8_t opcode = op == JIT_ASSIGN_SET ? 0x89 : op == JIT_ASSIGN_ADD ? 0x01 : 0x29;
        as_.mem(0, false, {opcode}, RAX, Mem{RCX, 0});  // mov, add or sub [rcx], eax
    }

    // A statement line as the line loop runs it.
    void statement(const SourceLine& line)
    {
        as_.movabs(RCX, f_);
        as_.movabs(RDX, &line);
        as_.load32(R8, stack(LOOP_FLOAT_ENTRY_SLOT));
        as_.callAbs(loopCodeStatement);
    }

    // The callee of a call statement whose code stores its arguments (the executor then runs the
    // callee), when it may run straight: another script function of fixed parameters, called from
    // a function that keeps the single precision its plan code needs. Whether it has a plan with
    // code is looked at when the call runs.
    CompiledFunction* plannedCallee(const SourceLine& line) const
    {
        if (line.type != TYPE_ACTIONCODE || line.tree == nullptr || line.tree->kind != EXPR_CALL ||
            f_->codeBlock == nullptr) {
            return nullptr;
        }
        CompiledFunction* callee = functionTableEntry(f_, line.tree->index);
        return callee != nullptr && callee != f_ && callee->nativeMode == NATIVE_SCRIPT && callee->variadic == 0 &&
                       callee->parallel == 0
                   ? callee
                   : nullptr;
    }

    // The call statement: its arguments stored by its code, then the callee's planned run with
    // this run's entry kind; the line loop's way when the plan services are not the executor's
    // or the callee has no plan code.
    void plannedCall(const SourceLine& line, CompiledFunction* callee)
    {
        const int32_t general = as_.label();
        const int32_t after = as_.label();
        as_.cmpDwordZero(stack(LOOP_PLANS_SLOT));
        as_.jcc(CC_E, general);
        const PlannedRun run{f_, callee, line.tree->index, stack(LOOP_BODY_SLOT), stack(LOOP_PREVIOUS_SLOT)};
        emitPlannedRun(
            as_, run,
            [this](Assembler& as) {
                as.cmpDwordZero(stack(LOOP_FLOAT_ENTRY_SLOT));
                return ENTRY_TESTED;
            },
            [this, &line] { callCode(line); }, [this, &line] { statement(line); }, cold_);
        as_.bind(after);
        cold_.emplace_back([this, general, after, &line] {
            as_.bind(general);
            statement(line);
            as_.jmp(after);
        });
    }

    // An assignment of an int or float local whose value is a call of a planned function, added
    // to or taken from the local (`v = f(..)`, `v = v + f(..)`, `v = v - f(..)`, `v += f(..)`,
    // `v -= f(..)`): the arguments computed in registers (int trees of leaves for int parameters,
    // float leaves for float ones), the callee's planned run with the entry of its return type, as
    // the tree evaluator calls it, then the arithmetic of the assignment handler on its result
    // (plannedCallAssignment). A callee that reaches the caller again changes its locals, so the
    // tree form (`v = v + f(..)`) reads the target before the call, as the tree evaluator does;
    // the compound form reads it after, as the assignment handler does.
    bool plannedAssignment(const SourceLine& line, int32_t k, PlannedCallAssignment& out) const
    {
        PlannedCallAssignment shape;
        if (f_->codeBlock == nullptr || !plannedCallAssignment(f_, line, k, shape)) {
            return false;
        }
        if (!registerArguments(shape.call, shape.callee)) {
            return false;
        }
        out = shape;
        return true;
    }

    // The planned run's result (eax for the int entry, xmm0 for the float one) into the target;
    // the tree form's earlier value is in LOOP_BEFORE_SLOT.
    void emitAssignmentResult(const PlannedCallAssignment& a)
    {
        const bool before = a.sign != 0 && !a.compound;
        if (a.floatTarget != nullptr) {
            if (a.intCall) {
                as_.cvtsi2ss(XMM0, RAX);
            }
            as_.movabs(RCX, a.floatTarget);
            if (a.sign == 0) {
                as_.movssStore(Mem{RCX, 0}, XMM0);
            } else {
                as_.movssLoad(XMM1, before ? stack(LOOP_BEFORE_SLOT) : Mem{RCX, 0});
                as_.floatOp(a.sign > 0 ? 0x58 : 0x5C, XMM1, XMM0);  // addss or subss
                as_.movssStore(Mem{RCX, 0}, XMM1);
            }
            return;
        }
        if (a.intCall) {
            as_.movabs(RCX, a.intTarget);
            if (before) {
                as_.load32(RDX, stack(LOOP_BEFORE_SLOT));
                as_.reg(0, false, {static_cast<uint8_t>(a.sign > 0 ? 0x01 : 0x29)}, RAX, RDX);  // add or sub edx, eax
                as_.store32(Mem{RCX, 0}, RDX);
                return;
            }
            const uint8_t opcode = a.sign == 0 ? 0x89 : a.sign > 0 ? 0x01 : 0x29;
            as_.mem(0, false, {opcode}, RAX, Mem{RCX, 0});  // mov, add or sub [rcx], eax
            return;
        }
        if (a.sign != 0 && a.compound) {
            as_.movaps(XMM1, XMM0);
            as_.movabs(RCX, a.intTarget);
            as_.movImm32(R8, a.sign);
            as_.callAbs(loopCodeIntAddFloat);
            return;
        }
        // Truncated as scriptFloatToInt does: out of range and NaN give 0x80000000.
        as_.movabs(RCX, a.intTarget);
        if (a.sign != 0) {
            as_.cvtsi2ssLoad(XMM1, stack(LOOP_BEFORE_SLOT));
            as_.floatOp(a.sign > 0 ? 0x58 : 0x5C, XMM1, XMM0);
            as_.movaps(XMM0, XMM1);
        }
        as_.cvttss2si(RAX, XMM0);
        as_.store32(Mem{RCX, 0}, RAX);
    }

    // Whether every argument of the call is one the planned run's arguments take in registers: an
    // int tree of leaves for an int parameter, a float leaf for a float one.
    bool registerArguments(const ExprNode* call, const CompiledFunction* callee) const
    {
        int32_t n = 0;
        for (const ExprNode* a = call->next; a != nullptr; a = a->next, ++n) {
            if (n >= callee->paramCount || a->right == nullptr) {
                return false;
            }
            const int32_t kind = callee->params[n].kind;
            if (!(kind == VAR_INT && registerInt(a->right, 0)) && !(kind == VAR_FLOAT && jitIsFloatLeaf(a->right))) {
                return false;
            }
        }
        return true;
    }

    // The call's arguments computed and stored into the callee's parameter records.
    void emitCallArguments(const ExprNode* call, CompiledFunction* callee)
    {
        int32_t k = 0;
        for (const ExprNode* arg = call->next; arg != nullptr; arg = arg->next, ++k) {
            ScriptVariable* p = &callee->params[k];
            if (p->kind == VAR_INT) {
                emitRegisterInt(arg->right);
                as_.movabs(RCX, &p->intValue);
                as_.store32(Mem{RCX, 0}, RAX);
            } else {
                as_.movabs(RCX, arg->right->floatLeaf);
                as_.movssLoad(XMM0, Mem{RCX, 0});
                as_.movabs(RCX, &p->floatValue);
                as_.movssStore(Mem{RCX, 0}, XMM0);
            }
        }
    }

    // An int assignment (`=`) whose value is an int tree with one call of a planned int function
    // below its top (plannedCallInIntTree), every other operand and every argument a register tree.
    // The operand on the call's left is read into LOOP_BEFORE_SLOT before the call.
    bool callInIntTree(const SourceLine& line, int32_t k, PlannedCallAssignment& out) const
    {
        PlannedCallAssignment shape;
        if (f_->codeBlock == nullptr || !plannedCallInIntTree(f_, line, k, shape) ||
            !registerArguments(shape.call, shape.callee)) {
            return false;
        }
        for (int32_t i = 0; i < shape.depth; ++i) {
            const ExprNode* n = shape.path[i];
            if (!registerInt(i == shape.readBefore ? n->left : n->right, 1)) {
                return false;
            }
        }
        out = shape;
        return true;
    }

    // eax op= ecx for an int node of the path.
    void intPathOperation(const ExprNode* n)
    {
        switch (n->kind) {
        case EXPR_ADD: as_.reg(0, false, {0x03}, RAX, RCX); break;
        case EXPR_SUB: as_.reg(0, false, {0x2B}, RAX, RCX); break;
        case EXPR_MUL: as_.reg(0, false, {0x0F, 0xAF}, RAX, RCX); break;
        default: guardedDivision(as_, n->kind == EXPR_REM); break;
        }
    }

    void emitCallInIntAssignment(const SourceLine& line, const PlannedCallAssignment& t)
    {
        const int32_t general = as_.label();
        const int32_t after = as_.label();
        as_.cmpDwordZero(stack(LOOP_PLANS_SLOT));
        as_.jcc(CC_E, general);
        if (t.readBefore >= 0) {
            emitRegisterInt(t.path[t.readBefore]->left);
            as_.store32(stack(LOOP_BEFORE_SLOT), RAX);
        }
        const PlannedRun run{f_, t.callee, t.call->index, stack(LOOP_BODY_SLOT), stack(LOOP_PREVIOUS_SLOT)};
        // The general way runs the whole line, as the line loop would (the read before has no effect).
        emitPlannedRun(
            as_, run, [](Assembler&) { return ENTRY_INT; }, [this, &t] { emitCallArguments(t.call, t.callee); },
            [this, &line, after] {
                statement(line);
                as_.jmp(after);
            },
            cold_);
        // eax holds the call's value; the path is computed from the call's parent up.
        for (int32_t i = t.depth - 1; i >= 0; --i) {
            const ExprNode* n = t.path[i];
            if (i == t.readBefore) {
                as_.mov32(RCX, RAX);
                as_.load32(RAX, stack(LOOP_BEFORE_SLOT));
                intPathOperation(n);
                continue;
            }
            const JitConstantDivisor c = (n->kind == EXPR_DIV || n->kind == EXPR_REM) ? jitConstantDivisor(n->right)
                                                                                        : JitConstantDivisor{};
            if (c.taken) {
                constantDivision(as_, c, n->kind == EXPR_REM);
                continue;
            }
            if (jitIsIntLeaf(n->right)) {
                loadIntLeaf(RCX, n->right);
            } else {
                as_.push(RAX);
                emitRegisterInt(n->right);
                as_.mov32(RCX, RAX);
                as_.pop(RAX);
            }
            intPathOperation(n);
        }
        as_.movabs(RCX, line.tree3->intLeaf);
        as_.store32(Mem{RCX, 0}, RAX);
        as_.bind(after);
        cold_.emplace_back([this, general, after, &line] {
            as_.bind(general);
            statement(line);
            as_.jmp(after);
        });
    }

    void emitPlannedAssignment(const SourceLine& line, const PlannedCallAssignment& a)
    {
        const int32_t general = as_.label();
        const int32_t after = as_.label();
        as_.cmpDwordZero(stack(LOOP_PLANS_SLOT));
        as_.jcc(CC_E, general);
        if (a.sign != 0 && !a.compound) {
            as_.movabs(RCX, a.floatTarget != nullptr ? static_cast<void*>(a.floatTarget) : a.intTarget);
            as_.load32(RAX, Mem{RCX, 0});
            as_.store32(stack(LOOP_BEFORE_SLOT), RAX);
        }
        const PlannedRun run{f_, a.callee, a.call->index, stack(LOOP_BODY_SLOT), stack(LOOP_PREVIOUS_SLOT)};
        const auto storeArguments = [this, &a] { emitCallArguments(a.call, a.callee); };
        // The general way runs the whole line, as the line loop would.
        const bool intEntry = a.intCall;
        emitPlannedRun(
            as_, run, [intEntry](Assembler&) { return intEntry ? ENTRY_INT : ENTRY_FLOAT; }, storeArguments,
            [this, &line, after] {
                statement(line);
                as_.jmp(after);
            },
            cold_);
        emitAssignmentResult(a);
        as_.bind(after);
        cold_.emplace_back([this, general, after, &line] {
            as_.bind(general);
            statement(line);
            as_.jmp(after);
        });
    }

    // A loop of level `level` from its head `head` (already checked and marked) to its end `end`;
    // `out` is where it goes on once it ended.
    void loop(int32_t head, int32_t end, int32_t level, int32_t out)
    {
        const SourceLine& line = lines_[head];
        const int32_t body = labelOf(head + 1);
        const int32_t after = end + 1;
        // The outermost loop's runner reports its own way on past the loop; a nested one's is here.
        const int32_t afterReport = level > 0 ? after : -1;
        blocks_.push_back(end);
        exits_.push_back(out);
        if (isForHead(line.type)) {
            // The head as the line loop runs it: the counter set, the end read, the first test.
            int32_t* counter = line.tree->intLeaf;
            const int32_t* bound = line.tree3->right->intLeaf;
            if (line.type == TYPE_FORFASTFIXED && line.tree2 != nullptr) {
                as_.movabs(RCX, counter);
                as_.storeImm32(Mem{RCX, 0}, line.tree2->index);
            } else if (line.tree2 != nullptr) {
                as_.movabs(RCX, f_);
                as_.movabs(RDX, line.tree2);
                as_.callAbs(loopCodeTreeInt);
                as_.movabs(RCX, counter);
                as_.store32(Mem{RCX, 0}, RAX);
            }
            as_.movabs(RCX, bound);
            as_.load32(RDX, Mem{RCX, 0});
            as_.store32(fixedEnd(level), RDX);
            as_.movabs(RCX, counter);
            as_.mem(0, false, {0x39}, RDX, Mem{RCX, 0});  // cmp [counter], edx
            branch(CC_GE, afterReport, out, head + 1);
            region(head + 1, end, level);
            // The loop end: the full check, its mark, the step and the test against the end.
            as_.bind(labelOf(end));
            loopEndCheck(end);
            as_.movabs(RCX, counter);
            as_.load32(RAX, Mem{RCX, 0});
            as_.reg(0, false, {0x81}, 0, RAX);  // add eax, step (wrapping)
            as_.d(static_cast<uint32_t>(line.step));
            if (line.type == TYPE_FORFASTFIXED) {
                as_.mem(0, false, {0x3B}, RAX, fixedEnd(level));  // cmp eax, [fixed end]
            } else {
                as_.movabs(RDX, bound);
                as_.mem(0, false, {0x3B}, RAX, Mem{RDX, 0});  // cmp eax, [bound]
            }
            const int32_t leave = as_.label();
            as_.jcc(CC_GE, leave);
            as_.store32(Mem{RCX, 0}, RAX);
            goTo(head + 1, body);
            as_.bind(leave);
        } else {
            whileTest(line, afterReport, out, head + 1);
            region(head + 1, end, level);
            as_.bind(labelOf(end));
            loopEndCheck(end);
            const int32_t leave = as_.label();
            whileTest(line, -1, leave, head + 1);
            as_.jmp(body);
            as_.bind(leave);
        }
        goTo(afterReport, out);
        exits_.pop_back();
        blocks_.pop_back();
    }

    void region(int32_t start, int32_t end, int32_t level)
    {
        int32_t k = start;
        while (k < end) {
            const SourceLine& line = lines_[k];
            as_.bind(labelOf(k));
            lineCheck(k);
            switch (line.type) {
            case TYPE_OPGENERATED: {
                int32_t op = -1;
                if (registerAssignment(line, k, op)) {
                    emitRegisterAssignment(line, op);
                } else if (machineLine(line) && line.jumpTarget == k + 1 && floatAssignmentShape(line)) {
                    emitFloatAssignment(line);
                } else if (registerRun(line, k)) {
                    emitRegisterRun(line, k);
                } else {
                    callCode(line);
                }
                if (line.jumpTarget != k + 1) {
                    goTo(line.jumpTarget, labelOf(line.jumpTarget));
                } else {
                    progress(k + 1);
                }
                k = line.jumpTarget;
                break;
            }
            case TYPE_CONDITIONCODE:
                if (registerCondition(line)) {
                    emitRegisterComparison(line.tree);
                    branch(passCondition(static_cast<uint8_t>(~intCompareMask(line.tree->kind))), line.jumpTarget,
                           labelOf(line.jumpTarget), k + 1);
                } else {
                    callCode(line);
                    as_.test32(RAX);
                    branch(CC_E, line.jumpTarget, labelOf(line.jumpTarget), k + 1);
                }
                ++k;
                break;
            case TYPE_CONDITIONQ:
                if (intLeaves(line.tree)) {
                    compareLeaves(line.tree);
                    branch(passCondition(static_cast<uint8_t>(~intCompareMask(line.tree->kind))), line.jumpTarget,
                           labelOf(line.jumpTarget), k + 1);
                } else {
                    callCondition(line);
                    branch(CC_E, line.jumpTarget, labelOf(line.jumpTarget), k + 1);
                }
                ++k;
                break;
            case TYPE_CONDITIONQF:
                if (floatLeaves(line.tree)) {
                    floatBranch(line.tree, line.tree->kind, line.jumpTarget, labelOf(line.jumpTarget), k + 1);
                } else {
                    callCondition(line);
                    branch(CC_E, line.jumpTarget, labelOf(line.jumpTarget), k + 1);
                }
                ++k;
                break;
            case TYPE_CONDITION:
                callCondition(line);
                branch(CC_E, line.jumpTarget, labelOf(line.jumpTarget), k + 1);
                ++k;
                break;
            case TYPE_ELSE:
                goTo(line.jumpTarget, labelOf(line.jumpTarget));
                ++k;
                break;
            case TYPE_RETOUR:
                // Checked and marked: the run that entered the loop gives this line's value.
                as_.movImm32(RAX, loopReturned(k));
                as_.jmp(exit_);
                ++k;
                break;
            case TYPE_BREAK:
                // The innermost block ends: a loop goes on past its end, a switch past its end line.
                if (lines_[line.jumpTarget].type == TYPE_ENDSWITCH) {
                    goTo(line.jumpTarget + 1, labelOf(line.jumpTarget + 1));
                } else if (exits_.size() == 1) {
                    as_.jmp(exits_.back());
                } else {
                    goTo(line.jumpTarget + 1, exits_.back());
                }
                ++k;
                break;
            case TYPE_SWITCH: {
                const int32_t e = switchEnd(k, end);
                switchDispatch(k, e);
                goTo(e + 1, labelOf(e + 1));
                blocks_.push_back(e);
                region(k + 1, e, level);
                blocks_.pop_back();
                as_.bind(labelOf(e));
                lineCheck(e);
                progress(e + 1);
                k = e + 1;
                break;
            }
            default:
                if (isForHead(line.type) || isWhileHead(line.type)) {
                    const int32_t e = line.jumpTarget - 1;
                    loop(k, e, level + 1, labelOf(e + 1));
                    k = e + 1;
                    break;
                }
                PlannedCallAssignment assignment;
                PlannedCallAssignment inTree;
                if (CompiledFunction* callee = plannedCallee(line); callee != nullptr) {
                    plannedCall(line, callee);
                } else if (plannedAssignment(line, k, assignment)) {
                    emitPlannedAssignment(line, assignment);
                } else if (callInIntTree(line, k, inTree)) {
                    emitCallInIntAssignment(line, inTree);
                } else if (!planLineRunsNothing(line)) {
                    statement(line);
                }
                // Any other line here (the end of a condition, a case) runs nothing.
                progress(k + 1);
                ++k;
                break;
            }
        }
    }

    Assembler& as_;
    CompiledFunction* f_;
    const SourceLine* lines_;
    std::vector<int32_t> labels_;
    int32_t head_ = 0;
    int32_t exit_ = -1;
    int32_t done_ = -1;
    bool foreign_ = false;
    bool progressChecks_ = false;
    int32_t refused_ = -1;
    std::vector<int32_t> blocks_;  // the end lines of the blocks around the line
    std::vector<int32_t> exits_;   // where each loop around the line goes on once it ended
    std::vector<int32_t> fixups_;
    std::vector<std::function<void()>> cold_;
};

}  // namespace

void attachLoopMachineCode(CompiledFunction* function)
{
    if (function == nullptr || function->callPlan != 0) {
        return;
    }
    if (const LoopMachineCode* loops = makeLoopMachineCode(function, false); loops != nullptr) {
        attachLoopCode(function, loops);
    }
}

namespace {

// Whether a line may call foreign code, which may set the running function's progress hook: as
// LoopEmitter counts its loops' lines, a loop head or end by its test and every other kind of line
// that runs something.
bool maySetProgressHook(const SourceLine& line)
{
    const bool machine = line.jitCode != nullptr && line.bytecode == nullptr;
    switch (line.type) {
    case TYPE_OPGENERATED:
    case TYPE_CONDITIONCODE: return !machine;
    case TYPE_CONDITIONQ: return !intLeaves(line.tree);
    case TYPE_CONDITIONQF: return !floatLeaves(line.tree);
    case TYPE_WHILEQ: return !intLeaves(line.tree);
    case TYPE_WHILEQF: return !floatLeaves(line.tree);
    case TYPE_FORFAST:
    case TYPE_FORFASTFIXED: return !quickForHead(line) || (line.type == TYPE_FORFAST && line.tree2 != nullptr);
    case TYPE_ELSE:
    case TYPE_FINCONDITION:
    case TYPE_CASE:
    case TYPE_BREAK:
    case TYPE_NEXTFAST:
    case TYPE_NEXTFASTFIXED:
    case TYPE_ENDWHILEQ:
    case TYPE_ENDWHILEQF: return false;
    case TYPE_SWITCH:
    case TYPE_FOR:
    case TYPE_NEXT:
    case TYPE_WHILE:
    case TYPE_ENDWHILE: return true;
    default: return !planLineRunsNothing(line);
    }
}

}  // namespace

const LoopMachineCode* makeLoopMachineCode(CompiledFunction* function, bool reports)
{
    if (function == nullptr || function->lines == nullptr || function->lineCount <= 0 ||
        function->nativeMode != NATIVE_SCRIPT) {
        return nullptr;
    }
    const SourceLine* lines = function->lines;
    const int32_t lineCount = function->lineCount;
    Assembler as;
    std::vector<std::pair<int32_t, int32_t>> made;  // loop-end line, entry offset
    std::vector<int32_t> starts;
    // A plan's lines only jump forward: a hook can be set at a loop's head only by a line before it.
    bool hookBefore = false;
    for (int32_t head = 0; head < lineCount; ++head) {
        const SourceLine& line = lines[head];
        const bool hookHere = hookBefore;
        hookBefore = hookBefore || maySetProgressHook(line);
        if (!isForHead(line.type) && !isWhileHead(line.type)) {
            continue;
        }
        const int32_t n = line.jumpTarget - 1;
        if (n <= head || n >= lineCount || n - head - 1 > LOOP_CODE_LINES) {
            continue;
        }
        LoopEmitter emitter(as, function);
        if (!emitter.takes(head, n)) {
            continue;
        }
        while (as.size() % 16 != 0) {
            as.b(0xCC);
        }
        made.emplace_back(n, as.size());
        starts.push_back(head + 1);
        emitter.emit(head, n, reports && hookHere);
    }
    if (made.empty() || !as.finish() || static_cast<size_t>(as.size()) > PLAN_CODE_LIMIT) {
        return nullptr;
    }
    const std::vector<uint8_t>& code = as.code();
    uint8_t* block = execMemoryAlloc(code.size());
    if (block == nullptr) {
        return nullptr;
    }
    std::memcpy(block, code.data(), code.size());
    if (!execMemorySeal(block, code.size())) {
        execMemoryFree(block, code.size());
        return nullptr;
    }
    auto* loops = new LoopMachineCode;
    loops->block = block;
    loops->size = static_cast<int32_t>(code.size());
    loops->lineCount = lineCount;
    loops->entries = new LoopEntry[static_cast<size_t>(lineCount)]();
    loops->bodyStarts = new int32_t[static_cast<size_t>(lineCount)]();
    for (size_t m = 0; m < made.size(); ++m) {
        loops->entries[made[m].first] = reinterpret_cast<LoopEntry>(block + made[m].second);
        loops->bodyStarts[made[m].first] = starts[m];
    }
    return loops;
}

int32_t loopCodeRefusedLine(CompiledFunction* function, int32_t head)
{
    if (function == nullptr || function->lines == nullptr || head < 0 || head >= function->lineCount) {
        return head;
    }
    const SourceLine& line = function->lines[head];
    const int32_t n = line.jumpTarget - 1;
    if ((!isForHead(line.type) && !isWhileHead(line.type)) || n <= head || n >= function->lineCount ||
        n - head - 1 > LOOP_CODE_LINES) {
        return head;
    }
    Assembler as;
    LoopEmitter emitter(as, function);
    return emitter.takes(head, n) ? -1 : emitter.refusedLine();
}

void releaseLoopMachineCode(const LoopMachineCode* code)
{
    if (code == nullptr) {
        return;
    }
    execMemoryFree(code->block, static_cast<size_t>(code->size));
    delete[] code->entries;
    delete[] code->bodyStarts;
    delete code;
}

#else

void attachPlanMachineCode(CompiledFunction*) {}

void releasePlanMachineCode(const PlanMachineCode* code)
{
    delete code;
}

void attachLoopMachineCode(CompiledFunction*) {}

const LoopMachineCode* makeLoopMachineCode(CompiledFunction*, bool)
{
    return nullptr;
}

int32_t loopCodeRefusedLine(CompiledFunction*, int32_t head)
{
    return head;
}

void releaseLoopMachineCode(const LoopMachineCode* code)
{
    delete code;
}

#endif
