#pragma once

// The software shader machine: programs of vector instructions over a register file modelled on
// vertex-shader assembler (inputs v0-v9, outputs oPos, oD0-1, oT0-2, constants c0-c2047, temporaries
// r0-r11, the address register a0), computed on the processor. Programs are built from assembler-style
// operand texts ("r3.xy", "c12", "-v3.w", "c[4+a0.x]"); nothing here runs them: an instruction is run
// by calling its handler with it.

#include "foundation/maths/vec.h"

#include <cstdint>

constexpr int32_t SSM_MAX_INSTRUCTIONS = 128;
constexpr int32_t SSM_CONSTANTS = 2048;
constexpr int32_t SSM_MATRICES = 2048;
constexpr int32_t SSM_TEMPORARIES = 12;
constexpr int32_t SSM_OPCODES = 28;
constexpr int32_t SSM_WORK_BUFFERS = 5;
constexpr uint32_t SSM_MASK_ALL = 15; // x 1, y 2, z 4, w 8

enum ShaderMachineOpcode : int32_t {
    SSM_MOV, SSM_ADD, SSM_SUB, SSM_MUL, SSM_RCP, SSM_RSQ, SSM_SGE, SSM_SLT, SSM_TRANSFORM4, SSM_TRANSFORM3,
    SSM_CROSS, SSM_MAX, SSM_MIN, SSM_DOT3, SSM_SIN, SSM_COS, SSM_TAN, SSM_ASIN, SSM_ACOS, SSM_ATAN,
    SSM_EXP2, SSM_LOG2, SSM_REMOVE_ALONG, SSM_TRUNCATE, SSM_LIT, SSM_PLANE_DOT, SSM_PLANE_FROM_POINT, SSM_ABS,
};

struct ShaderMachineInstruction;
using ShaderMachineHandler = void (*)(ShaderMachineInstruction& instruction);

struct ShaderMachineInstruction {
    int32_t opcode;               // 0 .. 27
    ShaderMachineHandler handler; // chosen once, from the handler table
    Vec4* dst;                    // null: names no register
    Vec4* src0;
    Vec4* src1;                   // null when the second source is a matrix
    float* matrix;                // 16 floats, row-major, of operations 8 and 9
    uint32_t dstMask;             // components of dst written
    uint32_t src0Select;          // component mask given with the first source
    uint32_t src1Select;
    int8_t indexed;               // 0 none, 1 first source indexed, 2 second source indexed
};

struct ShaderMachineProgram {
    ShaderMachineInstruction instructions[SSM_MAX_INSTRUCTIONS];
    int32_t count;                // instructions in use
    Vec4 inputRegisters[10];      // v0, v3, v5, v6, v7, v8, v9, v1, v2, v4
    Vec4 outputRegisters[7];      // oPos, one no operand names, oD0, oD1, oT0, oT1, oT2
    Vec4 addressRegister;         // a0
    float matrices[SSM_MATRICES][16];
    Vec4 constants[SSM_CONSTANTS];
    Vec4 temporaries[SSM_TEMPORARIES];
    uint8_t constantDefined[SSM_CONSTANTS]; // 1 where the constant has been given a value
    void* workBuffers[SSM_WORK_BUFFERS];    // malloc'd by ssmAllocWorkBuffers
};

// Per operation: the routine for a full mask (15), then the one for any other mask.
extern const ShaderMachineHandler handlerTable[SSM_OPCODES][2];

void ssmOpMov(ShaderMachineInstruction& i);
void ssmOpMovMasked(ShaderMachineInstruction& i);
void ssmOpAdd(ShaderMachineInstruction& i);
void ssmOpAddMasked(ShaderMachineInstruction& i);
void ssmOpSub(ShaderMachineInstruction& i);
void ssmOpSubMasked(ShaderMachineInstruction& i);
void ssmOpMul(ShaderMachineInstruction& i);
void ssmOpMulMasked(ShaderMachineInstruction& i);
void ssmOpRcp(ShaderMachineInstruction& i);
void ssmOpRcpMasked(ShaderMachineInstruction& i);
void ssmOpRsq(ShaderMachineInstruction& i);
void ssmOpRsqMasked(ShaderMachineInstruction& i);
void ssmOpSge(ShaderMachineInstruction& i);
void ssmOpSgeMasked(ShaderMachineInstruction& i);
void ssmOpSlt(ShaderMachineInstruction& i);
void ssmOpSltMasked(ShaderMachineInstruction& i);
void ssmOpTransform4(ShaderMachineInstruction& i);
void ssmOpTransform4Masked(ShaderMachineInstruction& i);
void ssmOpTransform3(ShaderMachineInstruction& i);
void ssmOpTransform3Masked(ShaderMachineInstruction& i);
void ssmOpCross(ShaderMachineInstruction& i);
void ssmOpCrossMasked(ShaderMachineInstruction& i);
void ssmOpMax(ShaderMachineInstruction& i);
void ssmOpMaxMasked(ShaderMachineInstruction& i);
void ssmOpMin(ShaderMachineInstruction& i);
void ssmOpMinMasked(ShaderMachineInstruction& i);
void ssmOpDot3(ShaderMachineInstruction& i);
void ssmOpDot3Masked(ShaderMachineInstruction& i);
// One routine each, honouring dstMask; they read the select's last component (w before z before y
// before x; x for 15 or a select naming none).
void ssmOpSin(ShaderMachineInstruction& i);
void ssmOpCos(ShaderMachineInstruction& i);
void ssmOpTan(ShaderMachineInstruction& i);
void ssmOpAsin(ShaderMachineInstruction& i);
void ssmOpAcos(ShaderMachineInstruction& i);
void ssmOpAtan(ShaderMachineInstruction& i);
void ssmOpExp2(ShaderMachineInstruction& i);
void ssmOpLog2(ShaderMachineInstruction& i);        // -1e9 for a w of 0 or not a number
void ssmOpRemoveAlong(ShaderMachineInstruction& i);
void ssmOpTruncate(ShaderMachineInstruction& i);
// These four write all four components whatever the mask.
void ssmOpLit(ShaderMachineInstruction& i);
void ssmOpPlaneDot(ShaderMachineInstruction& i);
void ssmOpPlaneFromPoint(ShaderMachineInstruction& i);
void ssmOpAbs(ShaderMachineInstruction& i);

// What the last ssmParseRegister of this thread found.
struct ShaderMachineParse {
    int32_t lastBank;   // bank code, negative for a negated operand, 0 for no register
    int32_t lastIndex;
    uint32_t lastMask;  // components named after the '.', 15 without one
};
extern thread_local ShaderMachineParse ssmParse;

// Bank codes of the operand names.
enum ShaderMachineBank : int32_t {
    SSM_BANK_NONE = 0, SSM_BANK_TEMPORARY = 1, SSM_BANK_CONSTANT = 2,
    SSM_BANK_V0 = 3, SSM_BANK_V3, SSM_BANK_V5, SSM_BANK_V6, SSM_BANK_V7, SSM_BANK_V8, SSM_BANK_V9,
    SSM_BANK_OPOS = 10, SSM_BANK_UNNAMED, SSM_BANK_OD0, SSM_BANK_OD1, SSM_BANK_OT0, SSM_BANK_OT1, SSM_BANK_OT2,
    SSM_BANK_V1 = 17, SSM_BANK_V2, SSM_BANK_ADDRESS, SSM_BANK_V4,
};

// A new program: every matrix the identity, no instruction, no constant defined, no work buffer.
ShaderMachineProgram* ssmNewProgram();
// Frees the work buffers and the program.
void ssmFreeProgram(ShaderMachineProgram* program);

// Parses one operand text into ssmParse.
void ssmParseRegister(const char* text);
// The register of bank and index, or null: temporaries r0-r11, constants that have a value, the fixed
// registers of banks 3 to 20 whatever the index.
Vec4* ssmRegisterAddress(ShaderMachineProgram& program, int32_t bank, int32_t index);
// Appends one instruction of opcode with its destination, first and optional second source (null
// when the operation has one). A second source naming no register names the matrix of its number
// ("c7" without a value is matrix 7). An indexed operand ("c[n+a0.x]") is placed 16 n registers (for a
// matrix 64 n matrices) on, and names nothing when that leaves its bank. A full program, or an opcode
// outside 0 to 27, is left unchanged.
void ssmAppendInstruction(ShaderMachineProgram& program, int32_t opcode, const char* dst, const char* src0,
                          const char* src1);
// Gives the program its five work buffers and marks every constant undefined again.
void ssmAllocWorkBuffers(ShaderMachineProgram& program);
// Stores (x, y, z, w) in constant n and marks it defined; n outside 0 to 2047 is ignored.
void ssmSetConstant(ShaderMachineProgram& program, int32_t n, float x, float y, float z, float w);
