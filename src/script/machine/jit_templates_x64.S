// Machine-code templates of the x64 code generator.
//
// Each template is a straight instruction sequence followed by one 0xC3 byte; an emitter copies the
// bytes before that 0xC3, so no body may contain 0xC3 (the four indexed struct-member loads of the
// integer form hold imul eax, ebx = 0F AF C3 and are measured to their second 0xC3).
// Placeholders, filled in the order they stand:
//   PA  0x1122334455667788  64-bit address (mov r64, imm64; mov eax/rax, [moffs64]; mov [moffs64], eax)
//   PN  0x11223344          32-bit immediate (an int, a float's bits, a size or an offset)
// Operand names in the comments follow the emitters: L, R left and right, D destination, S source,
// I index address, B data address, C pointer cell, M member address, n/o immediates.
// Registers: rax is scratch; rbx, rcx, rdx are saved around their use (one-operand imul leaves edx
// changed). Every template that works memory to memory leaves the x87 stack as it found it.

#if defined(__x86_64__)

#define PA 0x1122334455667788
#define PN 0x11223344

        .intel_syntax noprefix
        .section .rodata.yub_jit_templates, "a"

.macro TEMPLATE name
        .globl jitTpl\name
        .type jitTpl\name, @object
jitTpl\name:
.endm

// Ends a template: the terminator, then the end symbol the tests use to see what was assembled.
.macro END_TEMPLATE name
        .byte 0xC3
        .globl jitTpl\name\()End
jitTpl\name\()End:
        .size jitTpl\name, jitTpl\name\()End - jitTpl\name
.endm

// Ints in float arithmetic: the trees convert an int to a float before using it, so an int beyond
// 2^24 rounds to 24 bits first. The conversion goes through xmm0 and the scratch word below rsp
// (never used by anything else), so the x87 stack needs no extra register.
.macro INT_AS_FLOAT op, operand:vararg
        cvtsi2ss xmm0, \operand
        movss dword ptr [rsp-8], xmm0
        \op dword ptr [rsp-8]
.endm
.macro fildf operand:vararg
        INT_AS_FLOAT fld, \operand
.endm
.macro fiaddf operand:vararg
        INT_AS_FLOAT fadd, \operand
.endm
.macro fisubf operand:vararg
        INT_AS_FLOAT fsub, \operand
.endm
.macro fimulf operand:vararg
        INT_AS_FLOAT fmul, \operand
.endm
.macro fidivf operand:vararg
        INT_AS_FLOAT fdiv, \operand
.endm

// ---------------------------------------------------------------------------------------------
// Shared moves and conversions

// mov dword [D], n: constants as immediates (int, float bits), parameter kind and struct type.
TEMPLATE StoreImm                       // D, n
        movabs rax, PA
        mov dword ptr [rax], PN
END_TEMPLATE StoreImm

// Float cell to float cell through the x87 unit.
TEMPLATE FloatCopy                      // S, D
        movabs rax, PA
        fld dword ptr [rax]
        movabs rax, PA
        fstp dword ptr [rax]
END_TEMPLATE FloatCopy

// Int cell to float cell (rounded to nearest).
TEMPLATE IntToFloat                     // S, D
        movabs rax, PA
        fild dword ptr [rax]
        movabs rax, PA
        fstp dword ptr [rax]
END_TEMPLATE IntToFloat

// Float cell to int cell, truncated toward zero.
TEMPLATE FloatToInt                     // S, D
        movabs rax, PA
        fld dword ptr [rax]
        movabs rax, PA
        fisttp dword ptr [rax]
END_TEMPLATE FloatToInt

// Int cell to int cell.
TEMPLATE IntCopy                        // S, D
        push rbx
        movabs rbx, PA
        mov eax, dword ptr [rbx]
        movabs rbx, PA
        mov dword ptr [rbx], eax
        pop rbx
END_TEMPLATE IntCopy

// Pops st0 into a float cell.
TEMPLATE FloatPop                       // D
        movabs rax, PA
        fstp dword ptr [rax]
END_TEMPLATE FloatPop

// Pops st0 into an int cell, truncated.
TEMPLATE IntPop                         // D
        movabs rax, PA
        fisttp dword ptr [rax]
END_TEMPLATE IntPop

// Int remainder of [L] by [R] into [D], sign of the left value. A zero divisor gives 999999 and a
// divisor of -1 gives 0, so idiv never faults (-2147483648 % -1 included).
TEMPLATE IntRemainder                   // L, R, D
        push rbx
        push rdx
        movabs eax, dword ptr [PA]
        movabs rbx, PA
        mov edx, dword ptr [rbx]
        test edx, edx
        je 1f
        cmp edx, -1
        je 2f
        cdq
        idiv dword ptr [rbx]
        jmp 3f
1:      mov edx, 999999
        jmp 3f
2:      xor edx, edx
3:      movabs rbx, PA
        mov dword ptr [rbx], edx
        pop rdx
        pop rbx
END_TEMPLATE IntRemainder

// The same by a constant divisor |R| of 1 .. 2^31-1 (the emitter keeps 0, -1 and the others for
// IntRemainder), by multiplication: q = ([L] * m >> p) + (sign bit of [L]) is [L] / |R| truncated
// for m = floor(2^p / |R|) + 1 and p = 31 + ceil(log2 |R|) (the product fits in 64 bits), and
// [L] - q * |R| is the remainder with the sign of [L], for either sign of R.
TEMPLATE IntRemainderConst              // L, m, p, |R|, D
        push rbx
        push rcx
        push rdx
        movabs rax, PA
        movsxd rdx, dword ptr [rax]
        movabs rax, PA
        imul rax, rdx
        mov ecx, PN
        sar rax, cl
        mov ebx, edx
        shr ebx, 31
        add eax, ebx
        imul eax, eax, PN
        sub edx, eax
        movabs rax, PA
        mov dword ptr [rax], edx
        pop rdx
        pop rcx
        pop rbx
END_TEMPLATE IntRemainderConst

// [L] / R for a constant R of the same range as IntRemainderConst's, either sign: the quotient by
// |R| times s (1, or -1 for a negative R).
TEMPLATE IntDivConst                    // L, m, p, s, D
        push rbx
        push rcx
        push rdx
        movabs rax, PA
        movsxd rdx, dword ptr [rax]
        movabs rax, PA
        imul rax, rdx
        mov ecx, PN
        sar rax, cl
        shr edx, 31
        add eax, edx
        imul eax, eax, PN
        movabs rbx, PA
        mov dword ptr [rbx], eax
        pop rdx
        pop rcx
        pop rbx
END_TEMPLATE IntDivConst

// ---------------------------------------------------------------------------------------------
// Float expressions, memory form

.macro MEM_BINARY name, loadl, opr
TEMPLATE \name                          // L, R, D
        movabs rax, PA
        \loadl dword ptr [rax]
        movabs rax, PA
        \opr dword ptr [rax]
        movabs rax, PA
        fstp dword ptr [rax]
END_TEMPLATE \name
.endm

        MEM_BINARY MemAddII, fildf, fiaddf
        MEM_BINARY MemAddIF, fildf, fadd
        MEM_BINARY MemAddFI, fld, fiaddf
        MEM_BINARY MemAddFF, fld, fadd
        MEM_BINARY MemMulII, fildf, fimulf
        MEM_BINARY MemMulIF, fildf, fmul
        MEM_BINARY MemMulFI, fld, fimulf
        MEM_BINARY MemMulFF, fld, fmul
        MEM_BINARY MemDivII, fildf, fidivf
        MEM_BINARY MemDivIF, fildf, fdiv
        MEM_BINARY MemDivFI, fld, fidivf
        MEM_BINARY MemDivFF, fld, fdiv
        // A link of a subtraction chain: [A] := [A] - [x] (operands A, x, A).
        MEM_BINARY MemSubF, fld, fsub
        MEM_BINARY MemSubI, fld, fisubf

// Int result of a handler (eax) converted into a float cell in place.
TEMPLATE MemIntResult                   // D
        push rbx
        movabs rbx, PA
        mov dword ptr [rbx], eax
        fild dword ptr [rbx]
        fstp dword ptr [rbx]
        pop rbx
END_TEMPLATE MemIntResult

.macro MEM_MATH name, load, ops:vararg
TEMPLATE \name                          // X, D
        movabs rax, PA
        \load dword ptr [rax]
        \ops
        movabs rax, PA
        fstp dword ptr [rax]
END_TEMPLATE \name
.endm

.macro TANGENT load
        fcos
        \load dword ptr [rax]
        fsin
        fdivrp st(1), st                // DE F1: st1 := st0 / st1, sine over cosine
.endm

        MEM_MATH MemIntCos, fildf, fcos
        MEM_MATH MemIntSin, fildf, fsin
        MEM_MATH MemIntTan, fildf, TANGENT fildf
        MEM_MATH MemIntAbs, fildf, fabs
        MEM_MATH MemIntSqrt, fildf, fsqrt
        MEM_MATH MemCos, fld, fcos
        MEM_MATH MemSin, fld, fsin
        MEM_MATH MemTan, fld, TANGENT fld
        MEM_MATH MemAbs, fld, fabs
        MEM_MATH MemSqrt, fld, fsqrt

// Sine and cosine approximations. Argument on st0, result on st0; every memory operand is reached
// through rax loaded just before it. Placeholders in order: [-pi/2], pi, sineTurns, sineTurns, pi,
// sineAngle, sineWork, sineAngle, sineC, sineAngle, sineB, [sineWork x3, 0.225, sineWork], sineTurns.
.macro SINE_BODY cosine, precise
.if \cosine
        movabs rax, PA                  // -pi/2
        fsub dword ptr [rax]
.endif
        movabs rax, PA                  // pi
        fdiv dword ptr [rax]
        movabs rax, PA                  // sineTurns
        fist dword ptr [rax]
        movabs rax, PA                  // sineTurns
        fisub dword ptr [rax]
        movabs rax, PA                  // pi
        fmul dword ptr [rax]
        movabs rax, PA                  // sineAngle
        fst dword ptr [rax]
        fabs
        movabs rax, PA                  // sineWork
        fst dword ptr [rax]
        movabs rax, PA                  // sineAngle
        fmul dword ptr [rax]
        movabs rax, PA                  // sineC
        fmul dword ptr [rax]
        movabs rax, PA                  // sineAngle
        fld dword ptr [rax]
        movabs rax, PA                  // sineB
        fmul dword ptr [rax]
        faddp st(1), st
.if \precise
        movabs rax, PA                  // sineWork
        fst dword ptr [rax]
        fabs
        movabs rax, PA                  // sineWork
        fmul dword ptr [rax]
        movabs rax, PA                  // sineWork
        fsub dword ptr [rax]
        movabs rax, PA                  // 0.225
        fmul dword ptr [rax]
        movabs rax, PA                  // sineWork
        fadd dword ptr [rax]
.endif
        movabs rax, PA                  // sineTurns
        and dword ptr [rax], 1
        .byte 0x74, 0x02                // je over fchs: even turns keep the sign
        fchs
.endm

.macro SINE_TEMPLATES name, cosine, precise
TEMPLATE Mem\name                       // X, ..., D
        movabs rax, PA
        fld dword ptr [rax]
        SINE_BODY \cosine, \precise
        movabs rax, PA
        fstp dword ptr [rax]
END_TEMPLATE Mem\name
TEMPLATE Stk\name
        SINE_BODY \cosine, \precise
END_TEMPLATE Stk\name
.endm

        SINE_TEMPLATES CosQuick, 1, 0
        SINE_TEMPLATES SinQuick, 0, 0
        SINE_TEMPLATES CosApprox, 1, 1
        SINE_TEMPLATES SinApprox, 0, 1

// Int element of a local, global or built-in array read as a float.
TEMPLATE MemIntElement                  // I, B, D
        push rbx
        xor rax, rax
        movabs eax, dword ptr [PA]
        movabs rbx, PA
        fild dword ptr [rbx+rax*4]
        movabs rbx, PA
        fstp dword ptr [rbx]
        pop rbx
END_TEMPLATE MemIntElement

// Int element of a parameter array (data pointer read through C) read as a float.
TEMPLATE MemIntParamElement             // C, I, D
        push rbx
        movabs rax, PA
        mov rbx, qword ptr [rax]
        xor rax, rax
        movabs eax, dword ptr [PA]
        fild dword ptr [rbx+rax*4]
        movabs rax, PA
        fstp dword ptr [rax]
        pop rbx
END_TEMPLATE MemIntParamElement

// Element bits copied: a float element into a float cell, or an int element into an int cell.
TEMPLATE ElementCopy                    // I, B, D
        push rbx
        xor rax, rax
        movabs eax, dword ptr [PA]
        movabs rbx, PA
        mov eax, dword ptr [rbx+rax*4]
        movabs dword ptr [PA], eax
        pop rbx
END_TEMPLATE ElementCopy

TEMPLATE ParamElementCopy               // C, I, D
        push rbx
        movabs rax, PA
        mov rbx, qword ptr [rax]
        xor rax, rax
        movabs eax, dword ptr [PA]
        mov eax, dword ptr [rbx+rax*4]
        movabs dword ptr [PA], eax
        pop rbx
END_TEMPLATE ParamElementCopy

// Character of a text (unsigned) converted into a float cell in place.
TEMPLATE MemCharElement                 // C, I, D
        push rbx
        movabs rbx, PA
        mov rbx, qword ptr [rbx]
        xor rax, rax
        movabs eax, dword ptr [PA]
        movzx eax, byte ptr [rbx+rax]
        movabs rbx, PA
        mov dword ptr [rbx], eax
        fild dword ptr [rbx]
        fstp dword ptr [rbx]
        pop rbx
END_TEMPLATE MemCharElement

// Member of an element of a local or global struct array: M + [I] * n bytes.
.macro MEM_MEMBER_INDEXED name, load
TEMPLATE \name                          // I, n, M, D
        push rdx
        movabs rax, PA
        mov edx, dword ptr [rax]
        xor rax, rax
        mov eax, PN
        imul eax, edx
        movabs rdx, PA
        \load dword ptr [rdx+rax]
        movabs rdx, PA
        fstp dword ptr [rdx]
        pop rdx
END_TEMPLATE \name
.endm
        MEM_MEMBER_INDEXED MemIntMemberIndexed, fild
        MEM_MEMBER_INDEXED MemFloatMemberIndexed, fld

// Member of an element of a parameter struct array: word [I] * n + o of the data read through C.
.macro MEM_PARAM_MEMBER_INDEXED name, load
TEMPLATE \name                          // I, n, C, o, D
        push rdx
        push rbx
        movabs rax, PA
        mov edx, dword ptr [rax]
        xor rax, rax
        mov eax, PN
        imul eax, edx
        movabs rdx, PA
        add eax, PN
        mov rbx, qword ptr [rdx]
        movabs rdx, PA
        \load dword ptr [rbx+rax*4]
        fstp dword ptr [rdx]
        pop rbx
        pop rdx
END_TEMPLATE \name
.endm
        MEM_PARAM_MEMBER_INDEXED MemIntParamMemberIndexed, fild
        MEM_PARAM_MEMBER_INDEXED MemFloatParamMemberIndexed, fld

.macro MEM_PARAM_MEMBER name, load
TEMPLATE \name                          // C, o, D
        push rbx
        movabs rax, PA
        mov rbx, qword ptr [rax]
        xor rax, rax
        mov eax, PN
        \load dword ptr [rbx+rax*4]
        movabs rax, PA
        fstp dword ptr [rax]
        pop rbx
END_TEMPLATE \name
.endm
        MEM_PARAM_MEMBER MemIntParamMember, fild
        MEM_PARAM_MEMBER MemFloatParamMember, fld

// ---------------------------------------------------------------------------------------------
// Float expressions, register-stack form

TEMPLATE StkIntLeaf                     // S
        movabs rax, PA
        fildf dword ptr [rax]
END_TEMPLATE StkIntLeaf

TEMPLATE StkFloatLeaf                   // S
        movabs rax, PA
        fld dword ptr [rax]
END_TEMPLATE StkFloatLeaf

.macro STK_MEMORY_OP name, op
TEMPLATE \name                          // R
        movabs rax, PA
        \op dword ptr [rax]
END_TEMPLATE \name
.endm
        STK_MEMORY_OP StkAddI, fiaddf
        STK_MEMORY_OP StkAddF, fadd
        STK_MEMORY_OP StkSubI, fisubf
        STK_MEMORY_OP StkSubF, fsub
        STK_MEMORY_OP StkMulI, fimulf
        STK_MEMORY_OP StkMulF, fmul
        STK_MEMORY_OP StkDivI, fidivf
        STK_MEMORY_OP StkDivF, fdiv

// Popping forms: st1 := st1 op st0, then pop (left op right).
TEMPLATE StkAddPop
        faddp st(1), st                 // DE C1
END_TEMPLATE StkAddPop
TEMPLATE StkSubPop
        fsubp st(1), st                 // DE E9
END_TEMPLATE StkSubPop
TEMPLATE StkMulPop
        fmulp st(1), st                 // DE C9
END_TEMPLATE StkMulPop
TEMPLATE StkDivPop
        fdivp st(1), st                 // DE F9
END_TEMPLATE StkDivPop

TEMPLATE StkCos
        fcos
END_TEMPLATE StkCos
TEMPLATE StkSin
        fsin
END_TEMPLATE StkSin
TEMPLATE StkAbs
        fabs
END_TEMPLATE StkAbs
TEMPLATE StkSqrt
        fsqrt
END_TEMPLATE StkSqrt

// Int result of a handler pushed through the conversion cell C (int slot 127).
TEMPLATE StkIntResult                   // C
        push rbx
        movabs rbx, PA
        mov dword ptr [rbx], eax
        fildf dword ptr [rbx]
        pop rbx
END_TEMPLATE StkIntResult

.macro STK_ELEMENT name, load
TEMPLATE \name                          // I, B
        push rbx
        xor rax, rax
        movabs eax, dword ptr [PA]
        movabs rbx, PA
        \load dword ptr [rbx+rax*4]
        pop rbx
END_TEMPLATE \name
.endm
        STK_ELEMENT StkIntElement, fildf
        STK_ELEMENT StkFloatElement, fld

.macro STK_PARAM_ELEMENT name, load
TEMPLATE \name                          // I, C
        push rbx
        xor rax, rax
        movabs eax, dword ptr [PA]
        movabs rbx, PA
        mov rbx, qword ptr [rbx]
        \load dword ptr [rbx+rax*4]
        pop rbx
END_TEMPLATE \name
.endm
        STK_PARAM_ELEMENT StkIntParamElement, fildf
        STK_PARAM_ELEMENT StkFloatParamElement, fld

// Character pushed through the float cell F, which is used without being taken.
TEMPLATE StkCharElement                 // C, I, F
        push rbx
        movabs rbx, PA
        xor rax, rax
        mov rbx, qword ptr [rbx]
        movabs eax, dword ptr [PA]
        movzx eax, byte ptr [rbx+rax]
        movabs rbx, PA
        mov dword ptr [rbx], eax
        fild dword ptr [rbx]
        pop rbx
END_TEMPLATE StkCharElement

.macro STK_MEMBER_INDEXED name, load
TEMPLATE \name                          // n, I, M
        push rbx
        xor rax, rax
        mov eax, PN
        movabs rbx, PA
        imul eax, dword ptr [rbx]
        movabs rbx, PA
        \load dword ptr [rbx+rax]
        pop rbx
END_TEMPLATE \name
.endm
        STK_MEMBER_INDEXED StkIntMemberIndexed, fildf
        STK_MEMBER_INDEXED StkFloatMemberIndexed, fld

.macro STK_PARAM_MEMBER_INDEXED name, load
TEMPLATE \name                          // n, I, C, o
        push rbx
        xor rax, rax
        mov eax, PN
        movabs rbx, PA
        imul eax, dword ptr [rbx]
        movabs rbx, PA
        mov rbx, qword ptr [rbx]
        add eax, PN
        \load dword ptr [rbx+rax*4]
        pop rbx
END_TEMPLATE \name
.endm
        STK_PARAM_MEMBER_INDEXED StkIntParamMemberIndexed, fildf
        STK_PARAM_MEMBER_INDEXED StkFloatParamMemberIndexed, fld

.macro STK_PARAM_MEMBER name, load
TEMPLATE \name                          // C, o
        push rbx
        movabs rax, PA
        mov rbx, qword ptr [rax]
        xor rax, rax
        mov eax, PN
        \load dword ptr [rbx+rax*4]
        pop rbx
END_TEMPLATE \name
.endm
        STK_PARAM_MEMBER StkIntParamMember, fildf
        STK_PARAM_MEMBER StkFloatParamMember, fld

// ---------------------------------------------------------------------------------------------
// Integer expressions

.macro INT_BINARY_II name, op
TEMPLATE \name                          // L, R, D
        push rbx
        movabs rbx, PA
        mov eax, dword ptr [rbx]
        movabs rbx, PA
        \op
        movabs rbx, PA
        mov dword ptr [rbx], eax
        pop rbx
END_TEMPLATE \name
.endm
        INT_BINARY_II IntAddII, "add eax, dword ptr [rbx]"
        INT_BINARY_II IntMulII, "imul dword ptr [rbx]"

// An int leaf with a float leaf: the float is truncated first and the arithmetic is in ints, as the
// tree evaluator does. D doubles as the conversion cell.
.macro INT_BINARY_IF name, op
TEMPLATE \name                          // L (int), R (float), D
        push rbx
        movabs rbx, PA
        mov eax, dword ptr [rbx]
        movabs rbx, PA
        fld dword ptr [rbx]
        movabs rbx, PA
        fisttp dword ptr [rbx]
        \op
        mov dword ptr [rbx], eax
        pop rbx
END_TEMPLATE \name
.endm
        INT_BINARY_IF IntAddIF, "add eax, dword ptr [rbx]"
        INT_BINARY_IF IntMulIF, "imul dword ptr [rbx]"

.macro INT_BINARY_FI name, op
TEMPLATE \name                          // L (float), R (int), D
        push rbx
        movabs rbx, PA
        fld dword ptr [rbx]
        movabs rbx, PA
        mov eax, dword ptr [rbx]
        movabs rbx, PA
        fisttp dword ptr [rbx]
        \op
        mov dword ptr [rbx], eax
        pop rbx
END_TEMPLATE \name
.endm
        INT_BINARY_FI IntAddFI, "add eax, dword ptr [rbx]"
        INT_BINARY_FI IntMulFI, "imul dword ptr [rbx]"

.macro INT_BINARY_FF name, op
TEMPLATE \name                          // L (float), R (float), D
        push rbx
        movabs rbx, PA
        fld dword ptr [rbx]
        movabs rbx, PA
        fld dword ptr [rbx]
        movabs rbx, PA
        fisttp dword ptr [rbx]
        mov eax, dword ptr [rbx]
        fisttp dword ptr [rbx]
        \op
        mov dword ptr [rbx], eax
        pop rbx
END_TEMPLATE \name
.endm
        INT_BINARY_FF IntAddFF, "add eax, dword ptr [rbx]"
        INT_BINARY_FF IntMulFF, "imul dword ptr [rbx]"

// A link of an integer subtraction chain: [A] := [A] - [X] (operands A, X, A).
TEMPLATE IntSub                         // A, X, A
        push rbx
        movabs eax, dword ptr [PA]
        movabs rbx, PA
        sub eax, dword ptr [rbx]
        movabs dword ptr [PA], eax
        pop rbx
END_TEMPLATE IntSub

// [D] := [L] / [R] truncated toward zero; a zero divisor gives 999999 and a divisor of -1 negates
// (wrapping, so -2147483648 stays itself): idiv never faults.
TEMPLATE IntDiv                         // L, R, D
        push rbx
        push rdx
        movabs eax, dword ptr [PA]
        movabs rbx, PA
        mov edx, dword ptr [rbx]
        test edx, edx
        je 1f
        cmp edx, -1
        je 2f
        cdq
        idiv dword ptr [rbx]
        jmp 3f
1:      mov eax, 999999
        jmp 3f
2:      neg eax
3:      pop rdx
        pop rbx
        movabs dword ptr [PA], eax
END_TEMPLATE IntDiv

// Int result of a handler stored into an int cell.
TEMPLATE IntResult                      // D
        push rbx
        movabs rbx, PA
        mov dword ptr [rbx], eax
        pop rbx
END_TEMPLATE IntResult

// Float element of a local, global or built-in array, truncated to int.
TEMPLATE IntFloatElement                // I, B, D
        push rbx
        xor rax, rax
        movabs eax, dword ptr [PA]
        movabs rbx, PA
        fld dword ptr [rbx+rax*4]
        movabs rbx, PA
        fisttp dword ptr [rbx]
        pop rbx
END_TEMPLATE IntFloatElement

TEMPLATE IntFloatParamElement           // C, I, D
        push rbx
        movabs rax, PA
        mov rbx, qword ptr [rax]
        xor rax, rax
        movabs eax, dword ptr [PA]
        fld dword ptr [rbx+rax*4]
        movabs rax, PA
        fisttp dword ptr [rax]
        pop rbx
END_TEMPLATE IntFloatParamElement

TEMPLATE IntCharElement                 // C, I, D
        push rbx
        movabs rbx, PA
        mov rbx, qword ptr [rbx]
        xor rax, rax
        movabs eax, dword ptr [PA]
        movzx eax, byte ptr [rbx+rax]
        movabs dword ptr [PA], eax
        pop rbx
END_TEMPLATE IntCharElement

// Members of struct array elements; imul eax, ebx encodes as 0F AF C3, so these four are measured to
// their second 0xC3.
.macro INT_MEMBER_INDEXED name, float
TEMPLATE \name                          // I, n, M, D
        push rbx
        movabs rax, PA
        xor rbx, rbx
        mov ebx, dword ptr [rax]
        xor rax, rax
        mov eax, PN
        imul eax, ebx
        movabs rbx, PA
.if \float
        fld dword ptr [rbx+rax]
        movabs rax, PA
        fisttp dword ptr [rax]
.else
        mov eax, dword ptr [rbx+rax]
        movabs dword ptr [PA], eax
.endif
        pop rbx
END_TEMPLATE \name
.endm
        INT_MEMBER_INDEXED IntIntMemberIndexed, 0
        INT_MEMBER_INDEXED IntFloatMemberIndexed, 1

.macro INT_PARAM_MEMBER_INDEXED name, float
TEMPLATE \name                          // I, n, C, o, D
        push rbx
        movabs rax, PA
        xor rbx, rbx
        mov ebx, dword ptr [rax]
        xor rax, rax
        mov eax, PN
        imul eax, ebx
        movabs rbx, PA
        mov rbx, qword ptr [rbx]
        add eax, PN
.if \float
        fld dword ptr [rbx+rax*4]
        movabs rax, PA
        fisttp dword ptr [rax]
.else
        mov eax, dword ptr [rbx+rax*4]
        movabs dword ptr [PA], eax
.endif
        pop rbx
END_TEMPLATE \name
.endm
        INT_PARAM_MEMBER_INDEXED IntIntParamMemberIndexed, 0
        INT_PARAM_MEMBER_INDEXED IntFloatParamMemberIndexed, 1

.macro INT_PARAM_MEMBER name, float
TEMPLATE \name                          // C, o, D
        push rbx
        movabs rax, PA
        mov rbx, qword ptr [rax]
        xor rax, rax
        mov eax, PN
.if \float
        fld dword ptr [rbx+rax*4]
        movabs rbx, PA
        fisttp dword ptr [rbx]
.else
        mov eax, dword ptr [rbx+rax*4]
        movabs rbx, PA
        mov dword ptr [rbx], eax
.endif
        pop rbx
END_TEMPLATE \name
.endm
        INT_PARAM_MEMBER IntIntParamMember, 0
        INT_PARAM_MEMBER IntFloatParamMember, 1

// ---------------------------------------------------------------------------------------------
// Conditions and calls

.macro COND_INT_IMM name, setcc
TEMPLATE \name                          // L, n, R
        push rbx
        movabs rbx, PA
        mov eax, dword ptr [rbx]
        cmp eax, PN
        movabs rbx, PA
        \setcc byte ptr [rbx]
        pop rbx
END_TEMPLATE \name
.endm
        COND_INT_IMM CondIntImmEq, sete
        COND_INT_IMM CondIntImmGe, setge
        COND_INT_IMM CondIntImmLe, setle
        COND_INT_IMM CondIntImmGt, setg
        COND_INT_IMM CondIntImmLt, setl
        COND_INT_IMM CondIntImmNe, setne

.macro COND_INT name, setcc
TEMPLATE \name                          // L, Q, R
        push rbx
        movabs rbx, PA
        mov eax, dword ptr [rbx]
        movabs rbx, PA
        cmp eax, dword ptr [rbx]
        movabs rbx, PA
        \setcc byte ptr [rbx]
        pop rbx
END_TEMPLATE \name
.endm
        COND_INT CondIntEq, sete
        COND_INT CondIntGe, setge
        COND_INT CondIntLe, setle
        COND_INT CondIntGt, setg
        COND_INT CondIntLt, setl
        COND_INT CondIntNe, setne

// Float comparisons: st1 holds the left value, st0 the right one; both are popped. fcomip sets CF
// and ZF as for unsigned ints and all of ZF, PF, CF when a side is NaN, so seta and setae give 0
// for NaN; > and >= exchange the values first so that they test left above right. A NaN side makes
// every comparison false except !=.
.macro COND_FLOAT name, swap, setcc
TEMPLATE \name                          // R
        movabs rax, PA
.if \swap
        fxch st(1)
.endif
        fcomip st, st(1)
        \setcc byte ptr [rax]
        fstp st(0)
END_TEMPLATE \name
.endm
        COND_FLOAT CondFloatGe, 1, setae
        COND_FLOAT CondFloatLe, 0, setae
        COND_FLOAT CondFloatGt, 1, seta
        COND_FLOAT CondFloatLt, 0, seta

TEMPLATE CondFloatEq                    // R
        push rbx
        movabs rbx, PA
        fcomip st, st(1)
        fstp st(0)
        sete al
        setnp ah
        and al, ah
        mov byte ptr [rbx], al
        pop rbx
END_TEMPLATE CondFloatEq

TEMPLATE CondFloatNe                    // R
        push rbx
        movabs rbx, PA
        fcomip st, st(1)
        fstp st(0)
        setne al
        setp ah
        or al, ah
        mov byte ptr [rbx], al
        pop rbx
END_TEMPLATE CondFloatNe

.macro COND_LOGIC name, op
TEMPLATE \name                          // A, B, R
        push rbx
        movabs rbx, PA
        mov al, byte ptr [rbx]
        movabs rbx, PA
        \op al, byte ptr [rbx]
        movabs rbx, PA
        mov byte ptr [rbx], al
        pop rbx
END_TEMPLATE \name
.endm
        COND_LOGIC CondAnd, and
        COND_LOGIC CondOr, or

// The condition's byte 0 into eax.
TEMPLATE CondResult                     // A
        movabs rax, PA
        movzx eax, byte ptr [rax]
END_TEMPLATE CondResult

// A 64-bit value (a data pointer) stored into a parameter record field.
TEMPLATE CallStorePointer               // A, V
        push rbx
        movabs rax, PA
        movabs rbx, PA
        mov qword ptr [rax], rbx
        pop rbx
END_TEMPLATE CallStorePointer

// Handler calls: the parameter records are the first and only argument (rcx). push rcx makes rsp
// 16-byte aligned at the call; the line wrapper has reserved the 32-byte home area.
TEMPLATE CallIntHandler                 // handler, records
        push rcx
        movabs rax, PA
        movabs rcx, PA
        call rax
        pop rcx
END_TEMPLATE CallIntHandler

TEMPLATE CallFloatHandler               // handler, records, floatReturnCell
        push rcx
        movabs rax, PA
        movabs rcx, PA
        call rax
        movabs rcx, PA
        movss dword ptr [rcx], xmm0
        fld dword ptr [rcx]
        pop rcx
END_TEMPLATE CallFloatHandler

// ---------------------------------------------------------------------------------------------
// Element stores and compound assignments

// Int array element; A is the cell holding the data pointer, T the int conversion cell.
.macro STORE_INT_ELEMENT op, opname
TEMPLATE Store\opname\()IntIntAddr      // I, A, S
        push rdx
        xor rax, rax
        movabs eax, dword ptr [PA]
        shl rax, 2
        mov rdx, rax
        movabs rax, PA
        add rdx, qword ptr [rax]
        movabs rax, PA
        mov eax, dword ptr [rax]
        \op dword ptr [rdx], eax
        pop rdx
END_TEMPLATE Store\opname\()IntIntAddr
TEMPLATE Store\opname\()IntIntRax       // A, S
        push rdx
        mov rdx, rax
        shl rdx, 2
        movabs rax, PA
        add rdx, qword ptr [rax]
        movabs rax, PA
        mov eax, dword ptr [rax]
        \op dword ptr [rdx], eax
        pop rdx
END_TEMPLATE Store\opname\()IntIntRax
TEMPLATE Store\opname\()IntFloatAddr    // I, A, F, T, T
        push rdx
        xor rax, rax
        movabs eax, dword ptr [PA]
        mov rdx, rax
        shl rdx, 2
        movabs rax, PA
        add rdx, qword ptr [rax]
        movabs rax, PA
        fld dword ptr [rax]
        movabs rax, PA
        fisttp dword ptr [rax]
        movabs rax, PA
        mov eax, dword ptr [rax]
        \op dword ptr [rdx], eax
        pop rdx
END_TEMPLATE Store\opname\()IntFloatAddr
TEMPLATE Store\opname\()IntFloatRax     // A, F, T, T
        push rdx
        mov rdx, rax
        shl rdx, 2
        movabs rax, PA
        add rdx, qword ptr [rax]
        movabs rax, PA
        fld dword ptr [rax]
        movabs rax, PA
        fisttp dword ptr [rax]
        movabs rax, PA
        mov eax, dword ptr [rax]
        \op dword ptr [rdx], eax
        pop rdx
END_TEMPLATE Store\opname\()IntFloatRax
.endm
        STORE_INT_ELEMENT mov, Set
        STORE_INT_ELEMENT add, Add
        STORE_INT_ELEMENT sub, Sub

// Float array element: rdx is the element's address, rax the source's.
.macro FLOAT_OP_SET load
        \load dword ptr [rax]
        fstp dword ptr [rdx]
.endm
.macro FLOAT_OP_ADD load
        \load dword ptr [rax]
        fadd dword ptr [rdx]
        fstp dword ptr [rdx]
.endm
.macro FLOAT_OP_SUB load
        fld dword ptr [rdx]
.ifc \load, fld
        fsub dword ptr [rax]
.else
        fisubf dword ptr [rax]
.endif
        fstp dword ptr [rdx]
.endm

.macro STORE_FLOAT_ELEMENT opmacro, opname
TEMPLATE Store\opname\()FloatFloatAddr  // I, A, F
        push rdx
        movabs rax, PA
        xor rdx, rdx
        mov edx, dword ptr [rax]
        shl rdx, 2
        movabs rax, PA
        add rdx, qword ptr [rax]
        movabs rax, PA
        \opmacro fld
        pop rdx
END_TEMPLATE Store\opname\()FloatFloatAddr
TEMPLATE Store\opname\()FloatFloatRax   // A, F
        push rdx
        mov rdx, rax
        shl rdx, 2
        movabs rax, PA
        add rdx, qword ptr [rax]
        movabs rax, PA
        \opmacro fld
        pop rdx
END_TEMPLATE Store\opname\()FloatFloatRax
TEMPLATE Store\opname\()FloatIntAddr    // I, A, S
        push rdx
        xor rdx, rdx
        movabs rax, PA
        mov edx, dword ptr [rax]
        shl rdx, 2
        movabs rax, PA
        add rdx, qword ptr [rax]
        movabs rax, PA
        \opmacro fildf
        pop rdx
END_TEMPLATE Store\opname\()FloatIntAddr
TEMPLATE Store\opname\()FloatIntRax     // A, S
        push rdx
        mov rdx, rax
        shl rdx, 2
        movabs rax, PA
        add rdx, qword ptr [rax]
        movabs rax, PA
        \opmacro fildf
        pop rdx
END_TEMPLATE Store\opname\()FloatIntRax
.endm
        STORE_FLOAT_ELEMENT FLOAT_OP_SET, Set
        STORE_FLOAT_ELEMENT FLOAT_OP_ADD, Add
        STORE_FLOAT_ELEMENT FLOAT_OP_SUB, Sub

// Character of a text: the low byte of the source, wrapping modulo 256.
.macro STORE_CHAR_ELEMENT op, opname
TEMPLATE Store\opname\()CharIntAddr     // A, I, S
        push rdx
        movabs rax, PA
        mov rdx, qword ptr [rax]
        xor rax, rax
        movabs eax, dword ptr [PA]
        add rdx, rax
        movabs rax, PA
        mov al, byte ptr [rax]
        \op byte ptr [rdx], al
        pop rdx
END_TEMPLATE Store\opname\()CharIntAddr
TEMPLATE Store\opname\()CharIntRax      // A, S
        push rdx
        mov rdx, rax
        movabs rax, PA
        add rdx, qword ptr [rax]
        movabs rax, PA
        mov al, byte ptr [rax]
        \op byte ptr [rdx], al
        pop rdx
END_TEMPLATE Store\opname\()CharIntRax
TEMPLATE Store\opname\()CharFloatAddr   // A, I, F, T, T
        push rdx
        movabs rax, PA
        mov rdx, qword ptr [rax]
        xor rax, rax
        movabs eax, dword ptr [PA]
        add rdx, rax
        movabs rax, PA
        fld dword ptr [rax]
        movabs rax, PA
        fisttp dword ptr [rax]
        movabs rax, PA
        mov al, byte ptr [rax]
        \op byte ptr [rdx], al
        pop rdx
END_TEMPLATE Store\opname\()CharFloatAddr
TEMPLATE Store\opname\()CharFloatRax    // A, F, T, T
        push rdx
        mov rdx, rax
        movabs rax, PA
        add rdx, qword ptr [rax]
        movabs rax, PA
        fld dword ptr [rax]
        movabs rax, PA
        fisttp dword ptr [rax]
        movabs rax, PA
        mov al, byte ptr [rax]
        \op byte ptr [rdx], al
        pop rdx
END_TEMPLATE Store\opname\()CharFloatRax
.endm
        STORE_CHAR_ELEMENT mov, Set
        STORE_CHAR_ELEMENT add, Add
        STORE_CHAR_ELEMENT sub, Sub

// Member of a struct array element, index in rax: rdx := M + 4 * n * index, in 64 bits.
.macro MEMBER_ADDRESS
        push rdx
        xor rdx, rdx
        mov edx, PN
        imul rdx, rax
        shl rdx, 2
.endm

TEMPLATE StoreSetFloatMember            // n, V, M
        MEMBER_ADDRESS
        movabs rax, PA
        fld dword ptr [rax]
        movabs rax, PA
        add rdx, rax
        fstp dword ptr [rdx]
        pop rdx
END_TEMPLATE StoreSetFloatMember

TEMPLATE StoreSetIntMember              // n, V, M
        MEMBER_ADDRESS
        movabs rax, PA
        fld dword ptr [rax]
        movabs rax, PA
        add rdx, rax
        fisttp dword ptr [rdx]
        pop rdx
END_TEMPLATE StoreSetIntMember

TEMPLATE StoreAddFloatMember            // n, V, M
        MEMBER_ADDRESS
        movabs rax, PA
        fld dword ptr [rax]
        movabs rax, PA
        add rdx, rax
        fadd dword ptr [rdx]
        fstp dword ptr [rdx]
        pop rdx
END_TEMPLATE StoreAddFloatMember

TEMPLATE StoreSubFloatMember            // n, M, V
        MEMBER_ADDRESS
        movabs rax, PA
        add rdx, rax
        fld dword ptr [rdx]
        movabs rax, PA
        fsub dword ptr [rax]
        fstp dword ptr [rdx]
        pop rdx
END_TEMPLATE StoreSubFloatMember

// Int members under += and -= add the truncated value in int arithmetic (wrapping), never through
// a float; T is the int conversion cell.
.macro STORE_INT_MEMBER_COMPOUND name, op
TEMPLATE \name                          // n, V, M, T
        MEMBER_ADDRESS
        movabs rax, PA
        fld dword ptr [rax]
        movabs rax, PA
        add rdx, rax
        movabs rax, PA
        fisttp dword ptr [rax]
        mov eax, dword ptr [rax]
        \op dword ptr [rdx], eax
        pop rdx
END_TEMPLATE \name
.endm
        STORE_INT_MEMBER_COMPOUND StoreAddIntMember, add
        STORE_INT_MEMBER_COMPOUND StoreSubIntMember, sub

// Compound assignment to a plain variable T with the value on st0.
TEMPLATE AddFloatVar                    // T
        movabs rax, PA
        fadd dword ptr [rax]
        fstp dword ptr [rax]
END_TEMPLATE AddFloatVar

TEMPLATE SubFloatVar                    // T
        movabs rax, PA
        fsubr dword ptr [rax]           // T - value
        fstp dword ptr [rax]
END_TEMPLATE SubFloatVar

// Int variables: the value is truncated through the conversion cell C and added in int arithmetic.
.macro INT_VAR_COMPOUND name, op
TEMPLATE \name                          // C, T
        movabs rax, PA
        fisttp dword ptr [rax]
        mov eax, dword ptr [rax]
        push rdx
        movabs rdx, PA
        \op dword ptr [rdx], eax
        pop rdx
END_TEMPLATE \name
.endm
        INT_VAR_COMPOUND AddIntVar, add
        INT_VAR_COMPOUND SubIntVar, sub

// End of index code: the index from int slot 0, zero-extended into rax.
TEMPLATE IndexTail                      // K0
        xor rax, rax
        movabs eax, dword ptr [PA]
END_TEMPLATE IndexTail

// ---------------------------------------------------------------------------------------------
// Index-checked element and member access
//
// The same accesses with the index tested against a count read when the code runs: N is the address
// of an int32 holding the number of elements (records for struct members; a text's byte count, where
// -1 means unbounded). The test is unsigned, so a negative index is outside. A read outside gives 0;
// a store outside is skipped and the routine R (no arguments, the Windows x64 convention) is called
// to record it. Operands: the index first, then N, then those of the unchecked form, then R.

// Loads. base: elem (B, data address), param (C, pointer cell), member (n, M), parammember (n, o, C).
// load: fild/fld onto the x87 stack, bits (mov eax), byte (movzx eax). dest: float (fstp D), stack
// (left on st0), int (fisttp D), bits (mov [D], eax), bytefloat (through D into a float), bytestack
// (through F onto st0).
.macro CHECKED_LOAD name, base, load, dest
TEMPLATE \name
        push rbx
.ifc \base, member
        movabs rbx, PA                  // I
        mov eax, dword ptr [rbx]
.else
.ifc \base, parammember
        movabs rbx, PA                  // I
        mov eax, dword ptr [rbx]
.else
        xor rax, rax
        movabs eax, dword ptr [PA]      // I
.endif
.endif
        movabs rbx, PA                  // N
        cmp eax, dword ptr [rbx]
        jae 1f
.ifc \base, elem
        movabs rbx, PA                  // B
        CHECKED_LOAD_FROM \load, rbx+rax*4
.endif
.ifc \base, param
        movabs rbx, PA                  // C
        mov rbx, qword ptr [rbx]
.ifc \load, byte
        CHECKED_LOAD_FROM \load, rbx+rax
.else
        CHECKED_LOAD_FROM \load, rbx+rax*4
.endif
.endif
.ifc \base, member
        imul eax, eax, PN               // n: record bytes
        movabs rbx, PA                  // M
        CHECKED_LOAD_FROM \load, rbx+rax
.endif
.ifc \base, parammember
        imul eax, eax, PN               // n: record words
        add eax, PN                     // o
        movabs rbx, PA                  // C
        mov rbx, qword ptr [rbx]
        CHECKED_LOAD_FROM \load, rbx+rax*4
.endif
.ifc \dest, float
        movabs rbx, PA                  // D
        fstp dword ptr [rbx]
.endif
.ifc \dest, int
        movabs rbx, PA                  // D
        fisttp dword ptr [rbx]
.endif
.ifc \dest, bits
        movabs dword ptr [PA], eax      // D
.endif
.ifc \dest, bytefloat
        movabs rbx, PA                  // D
        mov dword ptr [rbx], eax
        fild dword ptr [rbx]
        fstp dword ptr [rbx]
.endif
.ifc \dest, bytestack
        movabs rbx, PA                  // F
        mov dword ptr [rbx], eax
        fild dword ptr [rbx]
.endif
        pop rbx
END_TEMPLATE \name
.endm

// The read inside the range, or 0 outside it (label 1).
.macro CHECKED_LOAD_FROM load, address
.ifc \load, bits
        mov eax, dword ptr [\address]
        jmp 2f
1:      xor eax, eax
2:
.else
.ifc \load, byte
        movzx eax, byte ptr [\address]
        jmp 2f
1:      xor eax, eax
2:
.else
        \load dword ptr [\address]
        jmp 2f
1:      fldz
2:
.endif
.endif
.endm

        CHECKED_LOAD MemIntElementChecked, elem, fild, float
        CHECKED_LOAD MemIntParamElementChecked, param, fild, float
        CHECKED_LOAD ElementCopyChecked, elem, bits, bits
        CHECKED_LOAD ParamElementCopyChecked, param, bits, bits
        CHECKED_LOAD MemCharElementChecked, param, byte, bytefloat
        CHECKED_LOAD StkIntElementChecked, elem, fildf, stack
        CHECKED_LOAD StkFloatElementChecked, elem, fld, stack
        CHECKED_LOAD StkIntParamElementChecked, param, fildf, stack
        CHECKED_LOAD StkFloatParamElementChecked, param, fld, stack
        CHECKED_LOAD StkCharElementChecked, param, byte, bytestack
        CHECKED_LOAD IntFloatElementChecked, elem, fld, int
        CHECKED_LOAD IntFloatParamElementChecked, param, fld, int
        CHECKED_LOAD IntCharElementChecked, param, byte, bits
        CHECKED_LOAD MemIntMemberIndexedChecked, member, fild, float
        CHECKED_LOAD MemFloatMemberIndexedChecked, member, fld, float
        CHECKED_LOAD MemIntParamMemberIndexedChecked, parammember, fild, float
        CHECKED_LOAD MemFloatParamMemberIndexedChecked, parammember, fld, float
        CHECKED_LOAD StkIntMemberIndexedChecked, member, fildf, stack
        CHECKED_LOAD StkFloatMemberIndexedChecked, member, fld, stack
        CHECKED_LOAD StkIntParamMemberIndexedChecked, parammember, fildf, stack
        CHECKED_LOAD StkFloatParamMemberIndexedChecked, parammember, fld, stack
        CHECKED_LOAD IntIntMemberIndexedChecked, member, bits, bits
        CHECKED_LOAD IntFloatMemberIndexedChecked, member, fld, int
        CHECKED_LOAD IntIntParamMemberIndexedChecked, parammember, bits, bits
        CHECKED_LOAD IntFloatParamMemberIndexedChecked, parammember, fld, int

// The store path skipped (label 8) calls R with rsp 16-byte aligned and a fresh 32-byte home area
// (rdx, pushed by the template, sits just above it).
.macro CHECKED_STORE_END
        jmp 9f
8:      sub rsp, 32
        movabs rax, PA                  // R
        call rax
        add rsp, 32
9:      pop rdx
.endm

// Element stores. elem: int, float or char; src: int (S) or float (F, truncated through T for int
// and char elements); index: addr (I) or rax. Operands: [I], N, A, S or F, [T], R.
.macro CHECKED_STORE name, elem, src, index, op, iop
TEMPLATE \name
        push rdx
.ifc \index, addr
        xor rax, rax
        movabs eax, dword ptr [PA]      // I
.endif
        movabs rdx, PA                  // N
        cmp eax, dword ptr [rdx]
        jae 8f
        mov rdx, rax
.ifnc \elem, char
        shl rdx, 2
.endif
        movabs rax, PA                  // A
        add rdx, qword ptr [rax]
.ifc \elem, float
        movabs rax, PA                  // S or F
.ifc \src, float
        FLOAT_OP_\op fld
.else
        FLOAT_OP_\op fildf
.endif
.else
        movabs rax, PA                  // S or F
.ifc \src, float
        fld dword ptr [rax]
        movabs rax, PA                  // T
        fisttp dword ptr [rax]
.endif
.ifc \elem, int
        mov eax, dword ptr [rax]
        \iop dword ptr [rdx], eax
.else
        mov al, byte ptr [rax]
        \iop byte ptr [rdx], al
.endif
.endif
        CHECKED_STORE_END
END_TEMPLATE \name
.endm

.macro CHECKED_STORES op, opname, iop
        CHECKED_STORE Store\opname\()IntIntAddrChecked, int, int, addr, \op, \iop
        CHECKED_STORE Store\opname\()IntIntRaxChecked, int, int, rax, \op, \iop
        CHECKED_STORE Store\opname\()IntFloatAddrChecked, int, float, addr, \op, \iop
        CHECKED_STORE Store\opname\()IntFloatRaxChecked, int, float, rax, \op, \iop
        CHECKED_STORE Store\opname\()FloatFloatAddrChecked, float, float, addr, \op, \iop
        CHECKED_STORE Store\opname\()FloatFloatRaxChecked, float, float, rax, \op, \iop
        CHECKED_STORE Store\opname\()FloatIntAddrChecked, float, int, addr, \op, \iop
        CHECKED_STORE Store\opname\()FloatIntRaxChecked, float, int, rax, \op, \iop
        CHECKED_STORE Store\opname\()CharIntAddrChecked, char, int, addr, \op, \iop
        CHECKED_STORE Store\opname\()CharIntRaxChecked, char, int, rax, \op, \iop
        CHECKED_STORE Store\opname\()CharFloatAddrChecked, char, float, addr, \op, \iop
        CHECKED_STORE Store\opname\()CharFloatRaxChecked, char, float, rax, \op, \iop
.endm
        CHECKED_STORES SET, Set, mov
        CHECKED_STORES ADD, Add, add
        CHECKED_STORES SUB, Sub, sub

// Struct-array member stores, index in rax; N counts records. Operands: N, then those of the
// unchecked form, then R.
.macro CHECKED_MEMBER_START
        push rdx
        movabs rdx, PA                  // N
        cmp eax, dword ptr [rdx]
        jae 8f
        xor rdx, rdx
        mov edx, PN                     // n
        imul rdx, rax
        shl rdx, 2
.endm

TEMPLATE StoreSetFloatMemberChecked     // N, n, V, M, R
        CHECKED_MEMBER_START
        movabs rax, PA
        fld dword ptr [rax]
        movabs rax, PA
        add rdx, rax
        fstp dword ptr [rdx]
        CHECKED_STORE_END
END_TEMPLATE StoreSetFloatMemberChecked

TEMPLATE StoreSetIntMemberChecked       // N, n, V, M, R
        CHECKED_MEMBER_START
        movabs rax, PA
        fld dword ptr [rax]
        movabs rax, PA
        add rdx, rax
        fisttp dword ptr [rdx]
        CHECKED_STORE_END
END_TEMPLATE StoreSetIntMemberChecked

TEMPLATE StoreAddFloatMemberChecked     // N, n, V, M, R
        CHECKED_MEMBER_START
        movabs rax, PA
        fld dword ptr [rax]
        movabs rax, PA
        add rdx, rax
        fadd dword ptr [rdx]
        fstp dword ptr [rdx]
        CHECKED_STORE_END
END_TEMPLATE StoreAddFloatMemberChecked

TEMPLATE StoreSubFloatMemberChecked     // N, n, M, V, R
        CHECKED_MEMBER_START
        movabs rax, PA
        add rdx, rax
        fld dword ptr [rdx]
        movabs rax, PA
        fsub dword ptr [rax]
        fstp dword ptr [rdx]
        CHECKED_STORE_END
END_TEMPLATE StoreSubFloatMemberChecked

.macro CHECKED_INT_MEMBER_COMPOUND name, op
TEMPLATE \name                          // N, n, V, M, T, R
        CHECKED_MEMBER_START
        movabs rax, PA
        fld dword ptr [rax]
        movabs rax, PA
        add rdx, rax
        movabs rax, PA
        fisttp dword ptr [rax]
        mov eax, dword ptr [rax]
        \op dword ptr [rdx], eax
        CHECKED_STORE_END
END_TEMPLATE \name
.endm
        CHECKED_INT_MEMBER_COMPOUND StoreAddIntMemberChecked, add
        CHECKED_INT_MEMBER_COMPOUND StoreSubIntMemberChecked, sub

// ---------------------------------------------------------------------------------------------
// Line wrapper: 32 bytes of home area for handler calls, rsp 16-byte aligned inside.

TEMPLATE LineEnter
        sub rsp, 32
END_TEMPLATE LineEnter

// Its terminator is the line's own ret.
TEMPLATE LineLeave
        add rsp, 32
END_TEMPLATE LineLeave

// The same wrapper with the x87 precision control set to single precision (24-bit significands)
// while the line runs, so that every x87 add, subtract, multiply, divide and square root rounds as
// float arithmetic does, also for partial results kept on the register stack. The caller's control
// word is kept at [rsp+32], above the home area, and restored on the way out; 48 bytes keep rsp
// 8 bytes off a multiple of 16 like the plain wrapper.
// The control word is loaded only when the precision is not single already: the executor keeps it
// single while a function with code runs, and loading it costs more than the rest of a short line.
TEMPLATE LineEnterSingle
        sub rsp, 48
        fnstcw word ptr [rsp+32]
        movzx eax, word ptr [rsp+32]
        test ah, 0x03                   // precision control bits 8-9: 00 single
        jz 1f
        and ah, 0xFC
        mov word ptr [rsp+34], ax
        fldcw word ptr [rsp+34]
1:
END_TEMPLATE LineEnterSingle

TEMPLATE LineLeaveSingle
        test byte ptr [rsp+33], 0x03
        jz 1f
        fldcw word ptr [rsp+32]
1:
        add rsp, 48
END_TEMPLATE LineLeaveSingle

// ---------------------------------------------------------------------------------------------
// Float constants the sine and cosine templates address.

        .section .rodata.yub_jit_constants, "a"
        .balign 4
        .globl jitConstPi
        .type jitConstPi, @object
        .size jitConstPi, 4
jitConstPi:
        .long 0x40490FDB                // 3.14159274
        .globl jitConstMinusHalfPi
        .type jitConstMinusHalfPi, @object
        .size jitConstMinusHalfPi, 4
jitConstMinusHalfPi:
        .long 0xBFC90FDB                // -1.57079637
        .globl jitConstSineRefine
        .type jitConstSineRefine, @object
        .size jitConstSineRefine, 4
jitConstSineRefine:
        .long 0x3E666666                // 0.225

#endif

        .section .note.GNU-stack, "", @progbits
