/*
 * Creates and frees shader machine programs and turns textual operands into instructions that
 * point straight at the program's registers and matrices. ssmAppendInstruction parses one operand
 * at a time, takes the result from ssmParse and looks the register up. The lookup happens while
 * appending, so a constant must have its value by then. The order is therefore
 * ssmAllocWorkBuffers, which forgets the defined constants, then ssmSetConstant, then
 * ssmAppendInstruction. Instructions keep pointers into their program, so it has to stay at its
 * address while they are used.
 */
#include "shader/machine/shader_machine.h"

#include <cstdlib>
#include <cstring>

// One per thread, so parsing on two threads does not mix results. ssmParseRegister overwrites it,
// so its fields must be read before the next operand is parsed.
thread_local ShaderMachineParse ssmParse{};

namespace {

constexpr size_t WORK_BUFFER_SIZES[SSM_WORK_BUFFERS] = {240000, 320000, 320000, 160000, 160000};

// Registers an index moves an indexed operand by, and matrices for an indexed matrix.
constexpr int64_t INDEX_REGISTER_STEP = 16;
// The steps are 64-bit because 64 times the largest number read, 100000000, does not fit 32 bits.
constexpr int64_t INDEX_MATRIX_STEP = 64;
// Numbers are read up to this; anything larger names nothing anyway.
constexpr int32_t NUMBER_LIMIT = 100000000;

// The decimal number at text; false when it does not begin with a digit.
bool readNumber(const char* text, int32_t& number) {
    // number is left untouched on failure; bracketNumber relies on that for its 0.
    if (*text < '0' || *text > '9')
        return false;
    int64_t value = 0;
    // Once the limit is reached further digits are skipped, so a long run of them cannot overflow
    // value. "12.x" gives 12.
    for (; *text >= '0' && *text <= '9'; ++text)
        if (value < NUMBER_LIMIT)
            value = value * 10 + (*text - '0');
    number = value < NUMBER_LIMIT ? int32_t(value) : NUMBER_LIMIT;
    return true;
}

// "r0.xz" gives 1 | 4 = 5. Order and repetition of the letters are lost, so ".zx" is the same
// mask. A dot with no known letter after it gives 0, not the full mask.
uint32_t maskAfterDot(const char* part) {
    const char* dot = std::strchr(part, '.');
    if (dot == nullptr)
        return SSM_MASK_ALL;
    uint32_t mask = 0;
    for (const char* at = dot + 1; *at != '\0'; ++at) {
        switch (*at) {
        case 'x': case 'X': mask |= 1; break;
        case 'y': case 'Y': mask |= 2; break;
        case 'z': case 'Z': mask |= 4; break;
        case 'w': case 'W': mask |= 8; break;
        default: break;
        }
    }
    return mask;
}

int32_t inputBank(int32_t number) {
    static constexpr int32_t BANKS[10] = {SSM_BANK_V0, SSM_BANK_V1, SSM_BANK_V2, SSM_BANK_V3, SSM_BANK_V4,
                                          SSM_BANK_V5, SSM_BANK_V6, SSM_BANK_V7, SSM_BANK_V8, SSM_BANK_V9};
    return number >= 0 && number < 10 ? BANKS[number] : SSM_BANK_NONE;
}

int32_t outputBank(const char* name) {
    static constexpr struct {
        const char* name;
        int32_t bank;
    } OUTPUTS[] = {{"oPos", SSM_BANK_OPOS}, {"oD0", SSM_BANK_OD0}, {"oD1", SSM_BANK_OD1},
                   {"oT0", SSM_BANK_OT0},   {"oT1", SSM_BANK_OT1}, {"oT2", SSM_BANK_OT2}};
    for (const auto& output : OUTPUTS)
        if (std::strcmp(name, output.name) == 0)
            return output.bank;
    return SSM_BANK_NONE;
}

// The number at the start of an operand's bracket text, 0 when it does not begin with one.
int32_t bracketNumber(const char* text) {
    const char* open = std::strchr(text, '[');
    int32_t number = 0;
    if (open != nullptr)
        readNumber(open + 1, number);
    return number;
}

// The register index registers on from base inside its bank, or null. Only temporaries and constants
// have neighbours; a fixed register is only itself.
Vec4* movedRegister(ShaderMachineProgram& program, int32_t bank, int32_t index, int32_t steps) {
    // Index 2 moved by 3 steps is register 2 + 16 * 3 = 50. For constants, it is the base register
    // that must have a value, which the caller checks.
    const int64_t moved = int64_t(index) + INDEX_REGISTER_STEP * steps;
    if (bank == SSM_BANK_TEMPORARY)
        return moved < SSM_TEMPORARIES ? &program.temporaries[moved] : nullptr;
    if (bank == SSM_BANK_CONSTANT)
        return moved < SSM_CONSTANTS ? &program.constants[moved] : nullptr;
    return steps == 0 ? ssmRegisterAddress(program, bank, index) : nullptr;
}

float* matrixAt(ShaderMachineProgram& program, int64_t number) {
    return number >= 0 && number < SSM_MATRICES ? program.matrices[number] : nullptr;
}

} // namespace

// The caller owns the program and releases it with ssmFreeProgram.
ShaderMachineProgram* ssmNewProgram() {
    ShaderMachineProgram* program = new ShaderMachineProgram{};
    // Matrices start as identity: k % 5 == 0 picks elements 0, 5, 10 and 15, the diagonal.
    for (float(&matrix)[16] : program->matrices)
        for (int32_t k = 0; k < 16; ++k)
            matrix[k] = k % 5 == 0 ? 1.0f : 0.0f;
    return program;
}

// Accepts null. The work buffers come from malloc and the program from new, hence the two ways of
// release.
void ssmFreeProgram(ShaderMachineProgram* program) {
    if (program == nullptr)
        return;
    for (void*& buffer : program->workBuffers) {
        std::free(buffer);
        buffer = nullptr;
    }
    program->count = 0;
    delete program;
}

void ssmParseRegister(const char* text) {
    ShaderMachineParse& parse = ssmParse;
    parse.lastBank = SSM_BANK_NONE;
    if (text == nullptr) {
        parse.lastMask = SSM_MASK_ALL;
        return;
    }
    const bool negated = text[0] == '-';
    if (negated)
        ++text;
    const char* close = std::strchr(text, ']');
    // The mask is looked for after the bracket, since a dot inside it belongs to the index: in
    // "c[a0.x].y" the mask is y.
    parse.lastMask = maskAfterDot(close != nullptr ? close : text);

    char name[64];
    // The name ends before the bracket or the suffix: "c[2].x" leaves "c" and "oPos.xy" leaves
    // "oPos".
    size_t length = std::strcspn(text, close != nullptr ? "[." : ".");
    if (length >= sizeof name)
        length = sizeof name - 1; // no register name is that long; what is kept still names none
    std::memcpy(name, text, length);
    name[length] = '\0';

    int32_t bank = SSM_BANK_NONE;
    int32_t number = 0;
    switch (name[0]) {
    case 'r':
        // A register letter without a number names no register.
        if (readNumber(name + 1, number)) {
            bank = SSM_BANK_TEMPORARY;
            parse.lastIndex = number;
        }
        break;
    case 'c':
        // An indexed constant starts from c0; ssmAppendInstruction applies the number in the
        // brackets afterwards.
        if (close != nullptr) {
            bank = SSM_BANK_CONSTANT;
            parse.lastIndex = 0;
        } else if (readNumber(name + 1, number)) {
            bank = SSM_BANK_CONSTANT;
            parse.lastIndex = number;
        }
        break;
    case 'v':
        // v10 and beyond name nothing.
        if (readNumber(name + 1, number))
            bank = inputBank(number);
        parse.lastIndex = 0;
        break;
    case 'o':
        bank = outputBank(name);
        parse.lastIndex = 0;
        break;
    case 'a':
        bank = SSM_BANK_ADDRESS;
        parse.lastIndex = 0;
        break;
    default:
        break;
    }
    // A leading '-' is reported through the sign of the bank number.
    parse.lastBank = negated ? -bank : bank;
}

Vec4* ssmRegisterAddress(ShaderMachineProgram& program, int32_t bank, int32_t index) {
    switch (bank) {
    case SSM_BANK_TEMPORARY:
        return index >= 0 && index < SSM_TEMPORARIES ? &program.temporaries[index] : nullptr;
    case SSM_BANK_CONSTANT:
        // A constant without a value gives null, by which ssmAppendInstruction tells a matrix
        // number from a register.
        return index >= 0 && index < SSM_CONSTANTS && program.constantDefined[index] ? &program.constants[index]
                                                                                     : nullptr;
    // The slots do not follow the register numbers: v3 is slot 1 and v1 is slot 7. Code that fills
    // inputRegisters directly has to use this mapping.
    case SSM_BANK_V0: return &program.inputRegisters[0];
    case SSM_BANK_V3: return &program.inputRegisters[1];
    case SSM_BANK_V5: return &program.inputRegisters[2];
    case SSM_BANK_V6: return &program.inputRegisters[3];
    case SSM_BANK_V7: return &program.inputRegisters[4];
    case SSM_BANK_V8: return &program.inputRegisters[5];
    case SSM_BANK_V9: return &program.inputRegisters[6];
    case SSM_BANK_V1: return &program.inputRegisters[7];
    case SSM_BANK_V2: return &program.inputRegisters[8];
    case SSM_BANK_V4: return &program.inputRegisters[9];
    case SSM_BANK_OPOS: return &program.outputRegisters[0];
    case SSM_BANK_UNNAMED: return &program.outputRegisters[1];
    case SSM_BANK_OD0: return &program.outputRegisters[2];
    case SSM_BANK_OD1: return &program.outputRegisters[3];
    case SSM_BANK_OT0: return &program.outputRegisters[4];
    case SSM_BANK_OT1: return &program.outputRegisters[5];
    case SSM_BANK_OT2: return &program.outputRegisters[6];
    case SSM_BANK_ADDRESS: return &program.addressRegister;
    default: return nullptr;
    }
}

void ssmAppendInstruction(ShaderMachineProgram& program, int32_t opcode, const char* dst, const char* src0,
                          const char* src1) {
    // A full program or an opcode out of range drops the instruction without a report. The opcode
    // test also keeps the handlerTable index in range.
    if (program.count >= SSM_MAX_INSTRUCTIONS || opcode < 0 || opcode >= SSM_OPCODES)
        return;
    const ShaderMachineParse& parse = ssmParse;
    ShaderMachineInstruction& instruction = program.instructions[program.count];
    // Resets the slot, so nothing from an earlier use remains in fields not set below.
    instruction = ShaderMachineInstruction{};
    instruction.opcode = opcode;

    ssmParseRegister(dst);
    instruction.dst = ssmRegisterAddress(program, parse.lastBank, parse.lastIndex);
    instruction.dstMask = parse.lastMask;

    ssmParseRegister(src0);
    instruction.src0 = ssmRegisterAddress(program, parse.lastBank, parse.lastIndex);
    instruction.src0Select = parse.lastMask;
    // The base register must resolve first. For "c[2]" that means c0 has a value, and the source
    // becomes constant 0 + 16 * 2 = 32.
    if (src0 != nullptr && std::strchr(src0, '[') != nullptr) {
        instruction.indexed = 1;
        instruction.src0 = instruction.src0 != nullptr
                               ? movedRegister(program, parse.lastBank, parse.lastIndex, bracketNumber(src0))
                               : nullptr;
    }

    if (src1 != nullptr) {
        ssmParseRegister(src1);
        Vec4* reg = ssmRegisterAddress(program, parse.lastBank, parse.lastIndex);
        instruction.src1Select = parse.lastMask;
        // The same text can name two things here: with c0 defined "c[2]" is constant 32, without
        // it matrix 64 * 2 = 128, or null when there is no such matrix.
        if (std::strchr(src1, '[') != nullptr) {
            instruction.indexed = 2;
            const int32_t steps = bracketNumber(src1);
            if (reg != nullptr)
                instruction.src1 = movedRegister(program, parse.lastBank, parse.lastIndex, steps);
            else
                instruction.matrix = matrixAt(program, INDEX_MATRIX_STEP * steps + parse.lastIndex);
        } else if (reg != nullptr) {
            instruction.src1 = reg;
        } else {
            // How the transforms receive their matrix: "c7" without a value is matrix 7.
            instruction.matrix = matrixAt(program, parse.lastIndex);
        }
    }

    // A destination "r0.xyz" has mask 7 and gets the masked handler; one without a suffix gets the
    // full one.
    instruction.handler = handlerTable[opcode][instruction.dstMask == SSM_MASK_ALL ? 0 : 1];
    ++program.count;
}

// Can be called again on the same program, since the old buffers are freed first. Their contents
// are not carried over.
void ssmAllocWorkBuffers(ShaderMachineProgram& program) {
    for (int32_t k = 0; k < SSM_WORK_BUFFERS; ++k) {
        std::free(program.workBuffers[k]);
        program.workBuffers[k] = std::malloc(WORK_BUFFER_SIZES[k]);
    }
    // Constants keep their numbers but count as undefined until ssmSetConstant sets them again.
    std::memset(program.constantDefined, 0, sizeof program.constantDefined);
}

// An n out of range is ignored. The flag set here is what lets ssmRegisterAddress return the
// constant, even when its value is all zeros.
void ssmSetConstant(ShaderMachineProgram& program, int32_t n, float x, float y, float z, float w) {
    if (n < 0 || n >= SSM_CONSTANTS)
        return;
    vec4Set(program.constants[n], x, y, z, w);
    program.constantDefined[n] = 1;
}
