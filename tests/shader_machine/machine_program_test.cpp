/*
 * Checks the way from register text to a runnable instruction. ssmParseRegister leaves bank, index
 * and mask in the shared ssmParse, ssmRegisterAddress turns a bank and index into a pointer into
 * the program or null, and ssmAppendInstruction stores such pointers along with the chosen
 * handler. Constants have to be set before an instruction that uses them is appended, because
 * whether a constant has a value decides between a register and a matrix operand.
 */
#include "shader/machine/shader_machine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Releases the program through ssmFreeProgram even when a failed ASSERT leaves the test early.
struct ProgramDeleter {
    void operator()(ShaderMachineProgram* program) const { ssmFreeProgram(program); }
};
using ProgramPtr = std::unique_ptr<ShaderMachineProgram, ProgramDeleter>;

TEST(MachineParse, BanksIndexesAndMasks) {
    struct Case {
        const char* text;
        int32_t bank, index;
        uint32_t mask;
    };
    // Mask bits are x=1, y=2, z=4, w=8; no suffix means 15. Repeated letters count once (.xxy is
    // 3), capitals work (.WX is 8+1 = 9), and letters outside xyzw give 0. For c[4+a0.x].yz the
    // suffix after the bracket counts, not the .x inside it. Input and output registers have a
    // bank each and so index 0, while a minus sign makes the bank negative.
    const Case cases[] = {
        {"r3.xy", 1, 3, 3},     {"oPos", 10, 0, 15},    {"-v3.w", -4, 0, 8},    {"oD1.xyz", 13, 0, 7},
        {"a0.x", 19, 0, 1},     {"v4", 20, 0, 15},      {"v0", 3, 0, 15},       {"v1", 17, 0, 15},
        {"v2", 18, 0, 15},      {"v9", 9, 0, 15},       {"v10", 0, 0, 15},      {"oT2", 16, 0, 15},
        {"oT3", 0, 0, 15},      {"c12", 2, 12, 15},     {"c[4+a0.x].yz", 2, 0, 6}, {"r2.q", 1, 2, 0},
        {"r2.rgb", 1, 2, 0},    {"r2.xxy", 1, 2, 3},    {"c5.WX", 2, 5, 9},
    };
    for (const Case& c : cases) {
        ssmParseRegister(c.text);
        EXPECT_EQ(ssmParse.lastBank, c.bank) << c.text;
        EXPECT_EQ(ssmParse.lastIndex, c.index) << c.text;
        EXPECT_EQ(ssmParse.lastMask, c.mask) << c.text;
    }
    // A register letter without a number names nothing; other letters leave the index as it was.
    for (const char* none : {"r", "c.x", "r.x", "x5", "v"}) {
        // Parsing a good register first makes bank 1 the leftover, so a 0 afterwards must come
        // from the failed parse.
        ssmParseRegister("r7");
        ssmParseRegister(none);
        EXPECT_EQ(ssmParse.lastBank, 0) << none;
    }
    ssmParseRegister("r7");
    ssmParseRegister("x5");
    EXPECT_EQ(ssmParse.lastIndex, 7);
}

TEST(MachineProgram, RegisterAddresses) {
    ProgramPtr program(ssmNewProgram());
    ShaderMachineProgram& p = *program;
    // There are 12 temporaries, so 11 is the last valid index and 12 gives null.
    EXPECT_EQ(ssmRegisterAddress(p, 1, 11), &p.temporaries[11]);
    EXPECT_EQ(ssmRegisterAddress(p, 1, 12), nullptr);
    EXPECT_EQ(ssmRegisterAddress(p, 1, -1), nullptr);
    // A constant has no address until ssmSetConstant gives it a value.
    EXPECT_EQ(ssmRegisterAddress(p, 2, 5), nullptr);
    ssmSetConstant(p, 5, 1, 2, 3, 4);
    ASSERT_EQ(ssmRegisterAddress(p, 2, 5), &p.constants[5]);
    EXPECT_EQ(p.constants[5].w, 4.0f);
    ssmSetConstant(p, 2048, 1, 1, 1, 1); // outside: ignored
    EXPECT_EQ(ssmRegisterAddress(p, 2, 2048), nullptr);
    // Banks that stand for a single fixed register ignore the index, here 77.
    EXPECT_EQ(ssmRegisterAddress(p, 3, 77), &p.inputRegisters[0]);
    EXPECT_EQ(ssmRegisterAddress(p, 20, 0), &p.inputRegisters[9]);
    EXPECT_EQ(ssmRegisterAddress(p, 10, 0), &p.outputRegisters[0]);
    // Output banks follow each other: bank 11 is output 1 and bank 16 is output 6, the bank number
    // minus 10.
    EXPECT_EQ(ssmRegisterAddress(p, 11, 0), &p.outputRegisters[1]);
    EXPECT_EQ(ssmRegisterAddress(p, 16, 0), &p.outputRegisters[6]);
    EXPECT_EQ(ssmRegisterAddress(p, 19, 0), &p.addressRegister);
    // 0 is what a failed parse leaves, -4 comes from a negated operand, and 21 lies past the
    // highest bank used here.
    for (int32_t bank : {0, -4, 21})
        EXPECT_EQ(ssmRegisterAddress(p, bank, 0), nullptr) << bank;
}

TEST(MachineProgram, NewProgramHasIdentityMatricesAndNothingElse) {
    ProgramPtr program(ssmNewProgram());
    EXPECT_EQ(program->count, 0);
    // The last matrix is the one examined, so an initialisation that stops early is caught.
    EXPECT_EQ(program->matrices[2047][0], 1.0f);
    EXPECT_EQ(program->matrices[2047][5], 1.0f);
    EXPECT_EQ(program->matrices[2047][1], 0.0f);
    EXPECT_EQ(program->workBuffers[0], nullptr);
    EXPECT_EQ(program->constantDefined[0], 0);
}

TEST(MachineProgram, AppendBuildsInstructions) {
    ProgramPtr program(ssmNewProgram());
    ShaderMachineProgram& p = *program;
    // Only c5 gets a value. That makes it a src1 register below, while c7 falls back to matrix 7.
    ssmSetConstant(p, 5, 1, 2, 3, 4);
    ssmAppendInstruction(p, SSM_ADD, "r2.xyzw", "v0", "c5");
    ssmAppendInstruction(p, SSM_TRANSFORM4, "r2.xyz", "v0", "c7");
    ssmAppendInstruction(p, SSM_MOV, "r1.q", "-v3", nullptr);
    ASSERT_EQ(p.count, 3);
    const ShaderMachineInstruction& add = p.instructions[0];
    EXPECT_EQ(add.dst, &p.temporaries[2]);
    EXPECT_EQ(add.handler, ssmOpAdd);
    EXPECT_EQ(add.src0, &p.inputRegisters[0]);
    EXPECT_EQ(add.src1, &p.constants[5]);
    EXPECT_EQ(add.matrix, nullptr);
    const ShaderMachineInstruction& transform = p.instructions[1];
    // The .xyz destination has mask 7, not 15, so the masked handler is stored.
    EXPECT_EQ(transform.handler, ssmOpTransform4Masked);
    EXPECT_EQ(transform.src1, nullptr);
    EXPECT_EQ(transform.matrix, p.matrices[7]); // c7 has no value: matrix 7
    const ShaderMachineInstruction& mov = p.instructions[2];
    EXPECT_EQ(mov.dstMask, 0u);
    EXPECT_EQ(mov.src0, nullptr); // a negated operand names no register
    // A null operand text leaves the select at 0.
    EXPECT_EQ(mov.src1Select, 0u);

    // Running one: the handler with the instruction.
    vec4Set(p.inputRegisters[0], 10, 20, 30, 40);
    add.handler(p.instructions[0]);
    // w is 40 from v0 plus 4 from c5.
    EXPECT_EQ(p.temporaries[2].w, 44.0f);
    p.temporaries[1] = Vec4{7, 7, 7, 7};
    ssmAppendInstruction(p, SSM_MOV, "r1.q", "v0", nullptr);
    p.instructions[3].handler(p.instructions[3]);
    EXPECT_EQ(p.temporaries[1].x, 7.0f); // mask 0 writes nothing
}

TEST(MachineProgram, IndexedOperandsStayInsideTheirBanks) {
    ProgramPtr program(ssmNewProgram());
    ShaderMachineProgram& p = *program;
    // Constant 0 undefined: an indexed second source names matrix 64 n.
    ssmAppendInstruction(p, SSM_TRANSFORM4, "r0", "v0", "c[2+a0.x]");
    // indexed is 1 when the first source has brackets and 2 when the second has. When both have
    // them, as in the add further down, it is 2 and not 3.
    EXPECT_EQ(p.instructions[0].indexed, 2);
    // The leading 2 gives 64*2 = 128; a0.x plays no part in the stored address.
    EXPECT_EQ(p.instructions[0].matrix, p.matrices[128]);
    ssmAppendInstruction(p, SSM_TRANSFORM4, "r0", "v0", "c[900]");
    // 64*900 is far beyond the last matrix, 2047, so the operand becomes null instead of pointing
    // outside the program.
    EXPECT_EQ(p.instructions[1].matrix, nullptr);
    EXPECT_EQ(p.instructions[1].src1, nullptr);

    // Giving constant 0 a value switches bracketed operands from matrices to constants, in steps
    // of 16: c[3+a0.x] is constant 48.
    ssmSetConstant(p, 0, 1, 1, 1, 1);
    ssmAppendInstruction(p, SSM_ADD, "r0", "c[3+a0.x]", "c[900]");
    EXPECT_EQ(p.instructions[2].indexed, 2);
    EXPECT_EQ(p.instructions[2].src0, &p.constants[48]);
    EXPECT_EQ(p.instructions[2].src1, nullptr);
    EXPECT_EQ(p.instructions[2].matrix, nullptr);
    ssmAppendInstruction(p, SSM_MOV, "r0", "c[127]", nullptr);
    // 16*127 = 2032 still lies inside the bank; 16*128 = 2048 is one past its end and gives null.
    EXPECT_EQ(p.instructions[3].src0, &p.constants[2032]);
    ssmAppendInstruction(p, SSM_MOV, "r0", "c[128]", nullptr);
    EXPECT_EQ(p.instructions[4].src0, nullptr);
    ssmAppendInstruction(p, SSM_MOV, "r0", "c[a0.x+4]", nullptr); // no leading number: 0
    EXPECT_EQ(p.instructions[5].indexed, 1);
    EXPECT_EQ(p.instructions[5].src0, &p.constants[0]);
    ssmAppendInstruction(p, SSM_MOV, "r0", "v0[1]", nullptr); // a fixed register has no neighbours
    EXPECT_EQ(p.instructions[6].src0, nullptr);
    // The number does not fit in 32 bits and must not wrap round to a valid index.
    ssmAppendInstruction(p, SSM_MOV, "r0", "c[99999999999999]", nullptr);
    EXPECT_EQ(p.instructions[7].src0, nullptr);
}

TEST(MachineProgram, AProgramHoldsAtMost128Instructions) {
    ProgramPtr program(ssmNewProgram());
    for (int i = 0; i < 128; ++i)
        ssmAppendInstruction(*program, SSM_MOV, "r0", "r1", nullptr);
    EXPECT_EQ(program->count, 128);
    // Copied by value, so the comparison below would notice if the refused append had overwritten
    // the last slot.
    const ShaderMachineInstruction last = program->instructions[127];
    ssmAppendInstruction(*program, SSM_ADD, "r5", "r6", "r7");
    EXPECT_EQ(program->count, 128);
    EXPECT_EQ(program->instructions[127].opcode, last.opcode);
    EXPECT_EQ(program->instructions[127].dst, last.dst);
    ProgramPtr other(ssmNewProgram());
    // Opcodes outside the handler table are refused without using up a slot.
    ssmAppendInstruction(*other, 28, "r0", "r1", nullptr);
    ssmAppendInstruction(*other, -1, "r0", "r1", nullptr);
    EXPECT_EQ(other->count, 0);
}

TEST(MachineProgram, WorkBuffersClearTheConstants) {
    ProgramPtr program(ssmNewProgram());
    ssmSetConstant(*program, 3, 1, 2, 3, 4);
    ssmAllocWorkBuffers(*program);
    for (void* buffer : program->workBuffers)
        EXPECT_NE(buffer, nullptr);
    // The constant set above has lost its definition, so constants have to be set after the
    // buffers are allocated.
    EXPECT_EQ(ssmRegisterAddress(*program, 2, 3), nullptr);
    ssmAllocWorkBuffers(*program); // again: the old buffers are released, not leaked
}

} // namespace
