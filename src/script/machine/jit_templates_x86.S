// Machine-code templates of the 32-bit x86 code generator: one for each x64 template but the line
// wrappers, with the same names, families and operands in the same order.
//
// Each template is a straight instruction sequence followed by one 0xC3 byte; an emitter copies the
// bytes before it, so no body may contain 0xC3 (the four indexed struct-member loads of the integer
// form hold imul eax, ebx = 0F AF C3 and are measured to their second 0xC3). There is no line
// wrapper: a line's code is its templates and 0xC3.
// Placeholders, 4 bytes each, filled in the order they stand:
//   PX  0xFFFFFFFF  an address or an immediate; addresses are the 32-bit absolute addresses of the
//                   memory operands themselves
//   PC  0xCCCCCCCC  the handler calls' routine, records and gate
//   PP  0x55555555  the text pointer cell of a character load
//   PI  0x66666666  the index of a character load
// No other run of four 0xFF bytes may appear: immediates that the assembler would shorten to a
// sign-extended byte (cmp, add, imul with PX) are spelled out as bytes with a 32-bit field.
// Registers: eax is scratch; ebx, ecx, edx are saved around their use (one-operand imul leaves edx
// changed). Every template that works memory to memory leaves the x87 stack as it found it.
// Routines are called through jitHandlerGate, which hands them the default x87 precision.

#if defined(__i386__)

#define PX 0xFFFFFFFF
#define PC 0xCCCCCCCC
#define PP 0x55555555
#define PI 0x66666666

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

// Instructions whose 32-bit immediate is a placeholder, in their long forms.
.macro CMP_EAX_PX
        .byte 0x3D
        .long PX
.endm
.macro ADD_EAX_PX
        .byte 0x05
        .long PX
.endm
.macro ADD_EDX_PX
        .byte 0x81, 0xC2
        .long PX
.endm
.macro IMUL_EAX_PX                      // imul eax, eax, n
        .byte 0x69, 0xC0
        .long PX
.endm
.macro IMUL_EDX_PX                      // imul edx, edx, n
        .byte 0x69, 0xD2
        .long PX
.endm

// Ints in float arithmetic: the trees convert an int to a float before using it, so an int beyond
// 2^24 rounds to 24 bits first. The conversion goes through xmm0 and a word of stack taken for it
// (lea keeps the flags), so the x87 stack needs no extra register.
.macro INT_AS_FLOAT op, operand:vararg
        cvtsi2ss xmm0, \operand
        lea esp, [esp-4]
        movss dword ptr [esp], xmm0
        \op dword ptr [esp]
        lea esp, [esp+4]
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

TEMPLATE StoreImm                       // D, n
        mov dword ptr [PX], PX
END_TEMPLATE StoreImm

TEMPLATE FloatCopy                      // S, D
        fld dword ptr [PX]
        fstp dword ptr [PX]
END_TEMPLATE FloatCopy

TEMPLATE IntToFloat                     // S, D
        fild dword ptr [PX]
        fstp dword ptr [PX]
END_TEMPLATE IntToFloat

TEMPLATE FloatToInt                     // S, D
        fld dword ptr [PX]
        fisttp dword ptr [PX]
END_TEMPLATE FloatToInt

TEMPLATE IntCopy                        // S, D
        mov eax, dword ptr [PX]
        mov dword ptr [PX], eax
END_TEMPLATE IntCopy

TEMPLATE FloatPop                       // D
        fstp dword ptr [PX]
END_TEMPLATE FloatPop

TEMPLATE IntPop                         // D
        fisttp dword ptr [PX]
END_TEMPLATE IntPop

// Int remainder of [L] by [R] into [D], sign of the left value. A zero divisor gives 999999 and a
// divisor of -1 gives 0, so idiv never faults (-2147483648 % -1 included).
TEMPLATE IntRemainder                   // L, R, D
        push ebx
        push edx
        mov eax, dword ptr [PX]
        mov ebx, dword ptr [PX]
        test ebx, ebx
        je 1f
        cmp ebx, -1
        je 2f
        cdq
        idiv ebx
        jmp 3f
1:      mov edx, 999999
        jmp 3f
2:      xor edx, edx
3:      mov dword ptr [PX], edx
        pop edx
        pop ebx
END_TEMPLATE IntRemainder

// The quotient of n = [L] by a constant magnitude |R| of 1 .. 2^31-1 into edx, by multiplication:
// (n * m >> p) + (sign bit of n) with m = floor(2^p / |R|) + 1 < 2^32 and p = 31 + ceil(log2 |R|).
// mul gives the unsigned product of n and m; less m in its high half for a negative n, it is the
// signed one. p is 31 only for |R| = 1. n stays in ebx.
.macro CONST_QUOTIENT
        push ebx
        push ecx
        push edx
        mov ebx, dword ptr [PX]         // L
        mov eax, ebx
        mov ecx, PX                     // m
        mul ecx
        test ebx, ebx
        jns 1f
        sub edx, ecx
1:      mov ecx, PX                     // p
        cmp ecx, 32
        jb 2f
        sub ecx, 32
        sar edx, cl
        jmp 3f
2:      shld edx, eax, 1
3:      mov ecx, ebx
        shr ecx, 31
        add edx, ecx
.endm

// [L] % R for a constant R (the emitter keeps 0, -1 and the others for IntRemainder): [L] - q * |R|,
// the sign of [L] for either sign of R.
TEMPLATE IntRemainderConst              // L, m, p, |R|, D
        CONST_QUOTIENT
        IMUL_EDX_PX                     // |R|
        mov eax, ebx
        sub eax, edx
        mov dword ptr [PX], eax
        pop edx
        pop ecx
        pop ebx
END_TEMPLATE IntRemainderConst

// [L] / R: the quotient by |R| times s (1, or -1 for a negative R).
TEMPLATE IntDivConst                    // L, m, p, s, D
        CONST_QUOTIENT
        IMUL_EDX_PX                     // s
        mov dword ptr [PX], edx
        pop edx
        pop ecx
        pop ebx
END_TEMPLATE IntDivConst

// ---------------------------------------------------------------------------------------------
// Float expressions, memory form

.macro MEM_BINARY name, loadl, opr
TEMPLATE \name                          // L, R, D
        \loadl dword ptr [PX]
        \opr dword ptr [PX]
        fstp dword ptr [PX]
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
        push ebx
        mov ebx, PX
        mov dword ptr [ebx], eax
        fild dword ptr [ebx]
        fstp dword ptr [ebx]
        pop ebx
END_TEMPLATE MemIntResult

.macro MEM_MATH name, load, ops:vararg
TEMPLATE \name                          // X, D
        mov eax, PX
        \load dword ptr [eax]
        \ops
        fstp dword ptr [PX]
END_TEMPLATE \name
.endm

.macro TANGENT load
        fcos
        \load dword ptr [eax]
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

// Sine and cosine approximations. Argument on st0, result on st0; every memory operand is the
// cell's own address. Placeholders in order: [-pi/2], pi, sineTurns, sineTurns, pi, sineAngle,
// sineWork, sineAngle, sineC, sineAngle, sineB, [sineWork x3, 0.225, sineWork], sineTurns.
.macro SINE_BODY cosine, precise
.if \cosine
        fsub dword ptr [PX]             // -pi/2
.endif
        fdiv dword ptr [PX]             // pi
        fist dword ptr [PX]             // sineTurns
        fisub dword ptr [PX]            // sineTurns
        fmul dword ptr [PX]             // pi
        fst dword ptr [PX]              // sineAngle
        fabs
        fst dword ptr [PX]              // sineWork
        fmul dword ptr [PX]             // sineAngle
        fmul dword ptr [PX]             // sineC
        fld dword ptr [PX]              // sineAngle
        fmul dword ptr [PX]             // sineB
        faddp st(1), st
.if \precise
        fst dword ptr [PX]              // sineWork
        fabs
        fmul dword ptr [PX]             // sineWork
        fsub dword ptr [PX]             // sineWork
        fmul dword ptr [PX]             // 0.225
        fadd dword ptr [PX]             // sineWork
.endif
        and dword ptr [PX], 1           // sineTurns
        .byte 0x74, 0x02                // je over fchs: even turns keep the sign
        fchs
.endm

.macro SINE_TEMPLATES name, cosine, precise
TEMPLATE Mem\name                       // X, ..., D
        fld dword ptr [PX]
        SINE_BODY \cosine, \precise
        fstp dword ptr [PX]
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
        mov eax, dword ptr [PX]
        fild dword ptr [PX+eax*4]
        fstp dword ptr [PX]
END_TEMPLATE MemIntElement

// Int element of a parameter array (data pointer read through C) read as a float.
TEMPLATE MemIntParamElement             // C, I, D
        push ebx
        mov ebx, dword ptr [PX]
        mov eax, dword ptr [PX]
        fild dword ptr [ebx+eax*4]
        fstp dword ptr [PX]
        pop ebx
END_TEMPLATE MemIntParamElement

// Element bits copied: a float element into a float cell, or an int element into an int cell.
TEMPLATE ElementCopy                    // I, B, D
        mov eax, dword ptr [PX]
        mov eax, dword ptr [PX+eax*4]
        mov dword ptr [PX], eax
END_TEMPLATE ElementCopy

TEMPLATE ParamElementCopy               // C, I, D
        push ebx
        mov ebx, dword ptr [PX]
        mov eax, dword ptr [PX]
        mov eax, dword ptr [ebx+eax*4]
        mov dword ptr [PX], eax
        pop ebx
END_TEMPLATE ParamElementCopy

// Character of a text (unsigned) converted into a float cell in place.
TEMPLATE MemCharElement                 // C, I, D
        push ebx
        mov ebx, dword ptr [PP]
        mov eax, dword ptr [PI]
        movzx eax, byte ptr [ebx+eax]
        mov ebx, PX
        mov dword ptr [ebx], eax
        fild dword ptr [ebx]
        fstp dword ptr [ebx]
        pop ebx
END_TEMPLATE MemCharElement

// Member of an element of a local or global struct array: M + [I] * n bytes.
.macro MEM_MEMBER_INDEXED name, load
TEMPLATE \name                          // I, n, M, D
        mov eax, dword ptr [PX]
        IMUL_EAX_PX
        ADD_EAX_PX
        \load dword ptr [eax]
        fstp dword ptr [PX]
END_TEMPLATE \name
.endm
        MEM_MEMBER_INDEXED MemIntMemberIndexed, fild
        MEM_MEMBER_INDEXED MemFloatMemberIndexed, fld

// Member of an element of a parameter struct array: word [I] * n + o of the data read through C.
.macro MEM_PARAM_MEMBER_INDEXED name, load
TEMPLATE \name                          // I, n, C, o, D
        push ebx
        mov eax, dword ptr [PX]
        IMUL_EAX_PX
        mov ebx, dword ptr [PX]
        ADD_EAX_PX
        \load dword ptr [ebx+eax*4]
        fstp dword ptr [PX]
        pop ebx
END_TEMPLATE \name
.endm
        MEM_PARAM_MEMBER_INDEXED MemIntParamMemberIndexed, fild
        MEM_PARAM_MEMBER_INDEXED MemFloatParamMemberIndexed, fld

.macro MEM_PARAM_MEMBER name, load
TEMPLATE \name                          // C, o, D
        push ebx
        mov ebx, dword ptr [PX]
        mov eax, PX
        \load dword ptr [ebx+eax*4]
        fstp dword ptr [PX]
        pop ebx
END_TEMPLATE \name
.endm
        MEM_PARAM_MEMBER MemIntParamMember, fild
        MEM_PARAM_MEMBER MemFloatParamMember, fld

// ---------------------------------------------------------------------------------------------
// Float expressions, register-stack form

TEMPLATE StkIntLeaf                     // S
        fildf dword ptr [PX]
END_TEMPLATE StkIntLeaf

TEMPLATE StkFloatLeaf                   // S
        fld dword ptr [PX]
END_TEMPLATE StkFloatLeaf

.macro STK_MEMORY_OP name, op
TEMPLATE \name                          // R
        \op dword ptr [PX]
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

// Int result of a handler pushed (kept in the conversion cell C, int slot 127).
TEMPLATE StkIntResult                   // C
        mov dword ptr [PX], eax
        fildf eax
END_TEMPLATE StkIntResult

.macro STK_ELEMENT name, load
TEMPLATE \name                          // I, B
        mov eax, dword ptr [PX]
        \load dword ptr [PX+eax*4]
END_TEMPLATE \name
.endm
        STK_ELEMENT StkIntElement, fildf
        STK_ELEMENT StkFloatElement, fld

.macro STK_PARAM_ELEMENT name, load
TEMPLATE \name                          // I, C
        push ebx
        mov eax, dword ptr [PX]
        mov ebx, dword ptr [PX]
        \load dword ptr [ebx+eax*4]
        pop ebx
END_TEMPLATE \name
.endm
        STK_PARAM_ELEMENT StkIntParamElement, fildf
        STK_PARAM_ELEMENT StkFloatParamElement, fld

// Character pushed through the float cell F, which is used without being taken.
TEMPLATE StkCharElement                 // C, I, F
        push ebx
        mov ebx, dword ptr [PP]
        mov eax, dword ptr [PI]
        movzx eax, byte ptr [ebx+eax]
        mov ebx, PX
        mov dword ptr [ebx], eax
        fild dword ptr [ebx]
        pop ebx
END_TEMPLATE StkCharElement

.macro STK_MEMBER_INDEXED name, load
TEMPLATE \name                          // n, I, M
        mov eax, PX
        imul eax, dword ptr [PX]
        ADD_EAX_PX
        \load dword ptr [eax]
END_TEMPLATE \name
.endm
        STK_MEMBER_INDEXED StkIntMemberIndexed, fildf
        STK_MEMBER_INDEXED StkFloatMemberIndexed, fld

.macro STK_PARAM_MEMBER_INDEXED name, load
TEMPLATE \name                          // n, I, C, o
        push ebx
        mov eax, PX
        imul eax, dword ptr [PX]
        mov ebx, dword ptr [PX]
        ADD_EAX_PX
        \load dword ptr [ebx+eax*4]
        pop ebx
END_TEMPLATE \name
.endm
        STK_PARAM_MEMBER_INDEXED StkIntParamMemberIndexed, fildf
        STK_PARAM_MEMBER_INDEXED StkFloatParamMemberIndexed, fld

.macro STK_PARAM_MEMBER name, load
TEMPLATE \name                          // C, o
        push ebx
        mov ebx, dword ptr [PX]
        mov eax, PX
        \load dword ptr [ebx+eax*4]
        pop ebx
END_TEMPLATE \name
.endm
        STK_PARAM_MEMBER StkIntParamMember, fildf
        STK_PARAM_MEMBER StkFloatParamMember, fld

// ---------------------------------------------------------------------------------------------
// Integer expressions

.macro INT_BINARY_II name, op
TEMPLATE \name                          // L, R, D
        mov eax, dword ptr [PX]
.ifc \op, add
        add eax, dword ptr [PX]
.else
        imul dword ptr [PX]
.endif
        mov dword ptr [PX], eax
END_TEMPLATE \name
.endm
        INT_BINARY_II IntAddII, add
        INT_BINARY_II IntMulII, imul

// An int leaf with a float leaf: the float is truncated first and the arithmetic is in ints, as the
// tree evaluator does. D doubles as the conversion cell.
.macro INT_BINARY_IF name, op
TEMPLATE \name                          // L (int), R (float), D
        push ebx
        mov eax, dword ptr [PX]
        fld dword ptr [PX]
        mov ebx, PX
        fisttp dword ptr [ebx]
        \op
        mov dword ptr [ebx], eax
        pop ebx
END_TEMPLATE \name
.endm
        INT_BINARY_IF IntAddIF, "add eax, dword ptr [ebx]"
        INT_BINARY_IF IntMulIF, "imul dword ptr [ebx]"

.macro INT_BINARY_FI name, op
TEMPLATE \name                          // L (float), R (int), D
        push ebx
        fld dword ptr [PX]
        mov eax, dword ptr [PX]
        mov ebx, PX
        fisttp dword ptr [ebx]
        \op
        mov dword ptr [ebx], eax
        pop ebx
END_TEMPLATE \name
.endm
        INT_BINARY_FI IntAddFI, "add eax, dword ptr [ebx]"
        INT_BINARY_FI IntMulFI, "imul dword ptr [ebx]"

.macro INT_BINARY_FF name, op
TEMPLATE \name                          // L (float), R (float), D
        push ebx
        fld dword ptr [PX]
        fld dword ptr [PX]
        mov ebx, PX
        fisttp dword ptr [ebx]
        mov eax, dword ptr [ebx]
        fisttp dword ptr [ebx]
        \op
        mov dword ptr [ebx], eax
        pop ebx
END_TEMPLATE \name
.endm
        INT_BINARY_FF IntAddFF, "add eax, dword ptr [ebx]"
        INT_BINARY_FF IntMulFF, "imul dword ptr [ebx]"

// A link of an integer subtraction chain: [A] := [A] - [X] (operands A, X, A).
TEMPLATE IntSub                         // A, X, A
        mov eax, dword ptr [PX]
        sub eax, dword ptr [PX]
        mov dword ptr [PX], eax
END_TEMPLATE IntSub

// [D] := [L] / [R] truncated toward zero; a zero divisor gives 999999 and a divisor of -1 negates
// (wrapping, so -2147483648 stays itself): idiv never faults.
TEMPLATE IntDiv                         // L, R, D
        push ebx
        push edx
        mov eax, dword ptr [PX]
        mov ebx, dword ptr [PX]
        test ebx, ebx
        je 1f
        cmp ebx, -1
        je 2f
        cdq
        idiv ebx
        jmp 3f
1:      mov eax, 999999
        jmp 3f
2:      neg eax
3:      pop edx
        pop ebx
        mov dword ptr [PX], eax
END_TEMPLATE IntDiv

// Int result of a handler stored into an int cell.
TEMPLATE IntResult                      // D
        mov dword ptr [PX], eax
END_TEMPLATE IntResult

// Float element of a local, global or built-in array, truncated to int.
TEMPLATE IntFloatElement                // I, B, D
        mov eax, dword ptr [PX]
        fld dword ptr [PX+eax*4]
        fisttp dword ptr [PX]
END_TEMPLATE IntFloatElement

TEMPLATE IntFloatParamElement           // C, I, D
        push ebx
        mov ebx, dword ptr [PX]
        mov eax, dword ptr [PX]
        fld dword ptr [ebx+eax*4]
        fisttp dword ptr [PX]
        pop ebx
END_TEMPLATE IntFloatParamElement

TEMPLATE IntCharElement                 // C, I, D
        push ebx
        mov ebx, dword ptr [PP]
        mov eax, dword ptr [PI]
        movzx eax, byte ptr [ebx+eax]
        mov dword ptr [PX], eax
        pop ebx
END_TEMPLATE IntCharElement

// Members of struct array elements; imul eax, ebx encodes as 0F AF C3, so these four are measured to
// their second 0xC3.
.macro INT_MEMBER_INDEXED name, float
TEMPLATE \name                          // I, n, M, D
        push ebx
        mov ebx, dword ptr [PX]
        mov eax, PX
        imul eax, ebx
        ADD_EAX_PX
.if \float
        fld dword ptr [eax]
        fisttp dword ptr [PX]
.else
        mov eax, dword ptr [eax]
        mov dword ptr [PX], eax
.endif
        pop ebx
END_TEMPLATE \name
.endm
        INT_MEMBER_INDEXED IntIntMemberIndexed, 0
        INT_MEMBER_INDEXED IntFloatMemberIndexed, 1

.macro INT_PARAM_MEMBER_INDEXED name, float
TEMPLATE \name                          // I, n, C, o, D
        push ebx
        mov ebx, dword ptr [PX]
        mov eax, PX
        imul eax, ebx
        mov ebx, dword ptr [PX]
        ADD_EAX_PX
.if \float
        fld dword ptr [ebx+eax*4]
        fisttp dword ptr [PX]
.else
        mov eax, dword ptr [ebx+eax*4]
        mov dword ptr [PX], eax
.endif
        pop ebx
END_TEMPLATE \name
.endm
        INT_PARAM_MEMBER_INDEXED IntIntParamMemberIndexed, 0
        INT_PARAM_MEMBER_INDEXED IntFloatParamMemberIndexed, 1

.macro INT_PARAM_MEMBER name, float
TEMPLATE \name                          // C, o, D
        push ebx
        mov ebx, dword ptr [PX]
        mov eax, PX
.if \float
        fld dword ptr [ebx+eax*4]
        fisttp dword ptr [PX]
.else
        mov eax, dword ptr [ebx+eax*4]
        mov dword ptr [PX], eax
.endif
        pop ebx
END_TEMPLATE \name
.endm
        INT_PARAM_MEMBER IntIntParamMember, 0
        INT_PARAM_MEMBER IntFloatParamMember, 1

// ---------------------------------------------------------------------------------------------
// Conditions and calls

.macro COND_INT_IMM name, setcc
TEMPLATE \name                          // L, n, R
        mov eax, dword ptr [PX]
        CMP_EAX_PX
        \setcc byte ptr [PX]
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
        mov eax, dword ptr [PX]
        cmp eax, dword ptr [PX]
        \setcc byte ptr [PX]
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
.if \swap
        fxch st(1)
.endif
        fcomip st, st(1)
        \setcc byte ptr [PX]
        fstp st(0)
END_TEMPLATE \name
.endm
        COND_FLOAT CondFloatGe, 1, setae
        COND_FLOAT CondFloatLe, 0, setae
        COND_FLOAT CondFloatGt, 1, seta
        COND_FLOAT CondFloatLt, 0, seta

TEMPLATE CondFloatEq                    // R
        fcomip st, st(1)
        fstp st(0)
        sete al
        setnp ah
        and al, ah
        mov byte ptr [PX], al
END_TEMPLATE CondFloatEq

TEMPLATE CondFloatNe                    // R
        fcomip st, st(1)
        fstp st(0)
        setne al
        setp ah
        or al, ah
        mov byte ptr [PX], al
END_TEMPLATE CondFloatNe

.macro COND_LOGIC name, op
TEMPLATE \name                          // A, B, R
        mov al, byte ptr [PX]
        \op al, byte ptr [PX]
        mov byte ptr [PX], al
END_TEMPLATE \name
.endm
        COND_LOGIC CondAnd, and
        COND_LOGIC CondOr, or

// The condition's byte 0 into eax.
TEMPLATE CondResult                     // A
        movzx eax, byte ptr [PX]
END_TEMPLATE CondResult

// A pointer (a data pointer) stored into a parameter record field.
TEMPLATE CallStorePointer               // A, V
        mov dword ptr [PX], PX
END_TEMPLATE CallStorePointer

// Handler calls: the routine in edx, the parameter records in ecx (its first fastcall argument),
// called through the gate G. An int result comes back in eax, a float result on st0.
TEMPLATE CallIntHandler                 // handler, records, G
        mov edx, PC
        mov ecx, PC
        mov eax, PC
        call eax
END_TEMPLATE CallIntHandler

TEMPLATE CallFloatHandler               // handler, records, G
        mov edx, PC
        mov ecx, PC
        mov eax, PC
        call eax
END_TEMPLATE CallFloatHandler

// ---------------------------------------------------------------------------------------------
// Element stores and compound assignments

// Int array element; A is the cell holding the data pointer, T the int conversion cell. edx is the
// element's address.
.macro STORE_INT_ELEMENT op, opname
TEMPLATE Store\opname\()IntIntAddr      // I, A, S
        push edx
        mov edx, dword ptr [PX]
        shl edx, 2
        add edx, dword ptr [PX]
        mov eax, dword ptr [PX]
        \op dword ptr [edx], eax
        pop edx
END_TEMPLATE Store\opname\()IntIntAddr
TEMPLATE Store\opname\()IntIntRax       // A, S
        push edx
        mov edx, eax
        shl edx, 2
        add edx, dword ptr [PX]
        mov eax, dword ptr [PX]
        \op dword ptr [edx], eax
        pop edx
END_TEMPLATE Store\opname\()IntIntRax
TEMPLATE Store\opname\()IntFloatAddr    // I, A, F, T, T
        push edx
        mov edx, dword ptr [PX]
        shl edx, 2
        add edx, dword ptr [PX]
        fld dword ptr [PX]
        fisttp dword ptr [PX]
        mov eax, dword ptr [PX]
        \op dword ptr [edx], eax
        pop edx
END_TEMPLATE Store\opname\()IntFloatAddr
TEMPLATE Store\opname\()IntFloatRax     // A, F, T, T
        push edx
        mov edx, eax
        shl edx, 2
        add edx, dword ptr [PX]
        fld dword ptr [PX]
        fisttp dword ptr [PX]
        mov eax, dword ptr [PX]
        \op dword ptr [edx], eax
        pop edx
END_TEMPLATE Store\opname\()IntFloatRax
.endm
        STORE_INT_ELEMENT mov, Set
        STORE_INT_ELEMENT add, Add
        STORE_INT_ELEMENT sub, Sub

// Float array element: edx is the element's address, eax the source's.
.macro FLOAT_OP_SET load
        \load dword ptr [eax]
        fstp dword ptr [edx]
.endm
.macro FLOAT_OP_ADD load
        \load dword ptr [eax]
        fadd dword ptr [edx]
        fstp dword ptr [edx]
.endm
.macro FLOAT_OP_SUB load
        fld dword ptr [edx]
.ifc \load, fld
        fsub dword ptr [eax]
.else
        fisubf dword ptr [eax]
.endif
        fstp dword ptr [edx]
.endm

.macro STORE_FLOAT_ELEMENT opmacro, opname
TEMPLATE Store\opname\()FloatFloatAddr  // I, A, F
        push edx
        mov edx, dword ptr [PX]
        shl edx, 2
        add edx, dword ptr [PX]
        mov eax, PX
        \opmacro fld
        pop edx
END_TEMPLATE Store\opname\()FloatFloatAddr
TEMPLATE Store\opname\()FloatFloatRax   // A, F
        push edx
        mov edx, eax
        shl edx, 2
        add edx, dword ptr [PX]
        mov eax, PX
        \opmacro fld
        pop edx
END_TEMPLATE Store\opname\()FloatFloatRax
TEMPLATE Store\opname\()FloatIntAddr    // I, A, S
        push edx
        mov edx, dword ptr [PX]
        shl edx, 2
        add edx, dword ptr [PX]
        mov eax, PX
        \opmacro fildf
        pop edx
END_TEMPLATE Store\opname\()FloatIntAddr
TEMPLATE Store\opname\()FloatIntRax     // A, S
        push edx
        mov edx, eax
        shl edx, 2
        add edx, dword ptr [PX]
        mov eax, PX
        \opmacro fildf
        pop edx
END_TEMPLATE Store\opname\()FloatIntRax
.endm
        STORE_FLOAT_ELEMENT FLOAT_OP_SET, Set
        STORE_FLOAT_ELEMENT FLOAT_OP_ADD, Add
        STORE_FLOAT_ELEMENT FLOAT_OP_SUB, Sub

// Character of a text: the low byte of the source, wrapping modulo 256.
.macro STORE_CHAR_ELEMENT op, opname
TEMPLATE Store\opname\()CharIntAddr     // A, I, S
        push edx
        mov edx, dword ptr [PX]
        add edx, dword ptr [PX]
        mov al, byte ptr [PX]
        \op byte ptr [edx], al
        pop edx
END_TEMPLATE Store\opname\()CharIntAddr
TEMPLATE Store\opname\()CharIntRax      // A, S
        push edx
        mov edx, eax
        add edx, dword ptr [PX]
        mov al, byte ptr [PX]
        \op byte ptr [edx], al
        pop edx
END_TEMPLATE Store\opname\()CharIntRax
TEMPLATE Store\opname\()CharFloatAddr   // A, I, F, T, T
        push edx
        mov edx, dword ptr [PX]
        add edx, dword ptr [PX]
        fld dword ptr [PX]
        fisttp dword ptr [PX]
        mov al, byte ptr [PX]
        \op byte ptr [edx], al
        pop edx
END_TEMPLATE Store\opname\()CharFloatAddr
TEMPLATE Store\opname\()CharFloatRax    // A, F, T, T
        push edx
        mov edx, eax
        add edx, dword ptr [PX]
        fld dword ptr [PX]
        fisttp dword ptr [PX]
        mov al, byte ptr [PX]
        \op byte ptr [edx], al
        pop edx
END_TEMPLATE Store\opname\()CharFloatRax
.endm
        STORE_CHAR_ELEMENT mov, Set
        STORE_CHAR_ELEMENT add, Add
        STORE_CHAR_ELEMENT sub, Sub

// Member of a struct array element, index in eax: edx := 4 * n * index, M added by the template.
.macro MEMBER_ADDRESS
        push edx
        mov edx, PX
        imul edx, eax
        shl edx, 2
.endm

TEMPLATE StoreSetFloatMember            // n, V, M
        MEMBER_ADDRESS
        fld dword ptr [PX]
        ADD_EDX_PX
        fstp dword ptr [edx]
        pop edx
END_TEMPLATE StoreSetFloatMember

TEMPLATE StoreSetIntMember              // n, V, M
        MEMBER_ADDRESS
        fld dword ptr [PX]
        ADD_EDX_PX
        fisttp dword ptr [edx]
        pop edx
END_TEMPLATE StoreSetIntMember

TEMPLATE StoreAddFloatMember            // n, V, M
        MEMBER_ADDRESS
        fld dword ptr [PX]
        ADD_EDX_PX
        fadd dword ptr [edx]
        fstp dword ptr [edx]
        pop edx
END_TEMPLATE StoreAddFloatMember

TEMPLATE StoreSubFloatMember            // n, M, V
        MEMBER_ADDRESS
        ADD_EDX_PX
        fld dword ptr [edx]
        fsub dword ptr [PX]
        fstp dword ptr [edx]
        pop edx
END_TEMPLATE StoreSubFloatMember

// Int members under += and -= add the truncated value in int arithmetic (wrapping), never through
// a float; T is the int conversion cell.
.macro STORE_INT_MEMBER_COMPOUND name, op
TEMPLATE \name                          // n, V, M, T
        MEMBER_ADDRESS
        fld dword ptr [PX]
        ADD_EDX_PX
        mov eax, PX
        fisttp dword ptr [eax]
        mov eax, dword ptr [eax]
        \op dword ptr [edx], eax
        pop edx
END_TEMPLATE \name
.endm
        STORE_INT_MEMBER_COMPOUND StoreAddIntMember, add
        STORE_INT_MEMBER_COMPOUND StoreSubIntMember, sub

// Compound assignment to a plain variable T with the value on st0.
TEMPLATE AddFloatVar                    // T
        mov eax, PX
        fadd dword ptr [eax]
        fstp dword ptr [eax]
END_TEMPLATE AddFloatVar

TEMPLATE SubFloatVar                    // T
        mov eax, PX
        fsubr dword ptr [eax]           // T - value
        fstp dword ptr [eax]
END_TEMPLATE SubFloatVar

// Int variables: the value is truncated through the conversion cell C and added in int arithmetic.
.macro INT_VAR_COMPOUND name, op
TEMPLATE \name                          // C, T
        mov eax, PX
        fisttp dword ptr [eax]
        mov eax, dword ptr [eax]
        \op dword ptr [PX], eax
END_TEMPLATE \name
.endm
        INT_VAR_COMPOUND AddIntVar, add
        INT_VAR_COMPOUND SubIntVar, sub

// End of index code: the index from int slot 0 in eax.
TEMPLATE IndexTail                      // K0
        mov eax, dword ptr [PX]
END_TEMPLATE IndexTail

// ---------------------------------------------------------------------------------------------
// Index-checked element and member access
//
// The same accesses with the index tested against a count read when the code runs: N is the address
// of an int32 holding the number of elements (records for struct members; a text's byte count, where
// -1 means unbounded). The test is unsigned, so a negative index is outside. A read outside gives 0;
// a store outside is skipped and the routine R (no arguments) is called to record it. Operands: the
// index first, then N, then those of the unchecked form, then R.

// Loads. base: elem (B, data address), param (C, pointer cell), member (n, M), parammember (n, o, C).
// load: fild/fld onto the x87 stack, bits (mov eax), byte (movzx eax). dest: float (fstp D), stack
// (left on st0), int (fisttp D), bits (mov [D], eax), bytefloat (through D into a float), bytestack
// (through F onto st0). Character loads mark the index PI and the pointer cell PP.
.macro CHECKED_LOAD name, base, load, dest, index=PX, cell=PX
TEMPLATE \name
        push ebx
        mov eax, dword ptr [\index]     // I
        cmp eax, dword ptr [PX]         // N
        jae 1f
.ifc \base, elem
        CHECKED_LOAD_FROM \load, PX+eax*4   // B
.endif
.ifc \base, param
        mov ebx, dword ptr [\cell]      // C
.ifc \load, byte
        CHECKED_LOAD_FROM \load, ebx+eax
.else
        CHECKED_LOAD_FROM \load, ebx+eax*4
.endif
.endif
.ifc \base, member
        IMUL_EAX_PX                     // n: record bytes
        ADD_EAX_PX                      // M
        CHECKED_LOAD_FROM \load, eax
.endif
.ifc \base, parammember
        IMUL_EAX_PX                     // n: record words
        ADD_EAX_PX                      // o
        mov ebx, dword ptr [PX]         // C
        CHECKED_LOAD_FROM \load, ebx+eax*4
.endif
.ifc \dest, float
        fstp dword ptr [PX]             // D
.endif
.ifc \dest, int
        fisttp dword ptr [PX]           // D
.endif
.ifc \dest, bits
        mov dword ptr [PX], eax         // D
.endif
.ifc \dest, bytefloat
        mov ebx, PX                     // D
        mov dword ptr [ebx], eax
        fild dword ptr [ebx]
        fstp dword ptr [ebx]
.endif
.ifc \dest, bytestack
        mov ebx, PX                     // F
        mov dword ptr [ebx], eax
        fild dword ptr [ebx]
.endif
        pop ebx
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
        CHECKED_LOAD MemCharElementChecked, param, byte, bytefloat, PI, PP
        CHECKED_LOAD StkIntElementChecked, elem, fildf, stack
        CHECKED_LOAD StkFloatElementChecked, elem, fld, stack
        CHECKED_LOAD StkIntParamElementChecked, param, fildf, stack
        CHECKED_LOAD StkFloatParamElementChecked, param, fld, stack
        CHECKED_LOAD StkCharElementChecked, param, byte, bytestack, PI, PP
        CHECKED_LOAD IntFloatElementChecked, elem, fld, int
        CHECKED_LOAD IntFloatParamElementChecked, param, fld, int
        CHECKED_LOAD IntCharElementChecked, param, byte, bits, PI, PP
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

// The store path skipped (label 8) calls R; edx, pushed by the template, is popped after it.
.macro CHECKED_STORE_END
        jmp 9f
8:      mov eax, PX                     // R
        call eax
9:      pop edx
.endm

// Element stores. elem: int, float or char; src: int (S) or float (F, truncated through T for int
// and char elements); index: addr (I) or rax (in eax). Operands: [I], N, A, S or F, [T], R.
.macro CHECKED_STORE name, elem, src, index, op, iop
TEMPLATE \name
        push edx
.ifc \index, addr
        mov eax, dword ptr [PX]         // I
.endif
        cmp eax, dword ptr [PX]         // N
        jae 8f
        mov edx, eax
.ifnc \elem, char
        shl edx, 2
.endif
        add edx, dword ptr [PX]         // A
.ifc \elem, float
        mov eax, PX                     // S or F
.ifc \src, float
        FLOAT_OP_\op fld
.else
        FLOAT_OP_\op fildf
.endif
.else
        mov eax, PX                     // S or F
.ifc \src, float
        fld dword ptr [eax]
        mov eax, PX                     // T
        fisttp dword ptr [eax]
.endif
.ifc \elem, int
        mov eax, dword ptr [eax]
        \iop dword ptr [edx], eax
.else
        mov al, byte ptr [eax]
        \iop byte ptr [edx], al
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

// Struct-array member stores, index in eax; N counts records. Operands: N, then those of the
// unchecked form, then R.
.macro CHECKED_MEMBER_START
        push edx
        cmp eax, dword ptr [PX]         // N
        jae 8f
        mov edx, PX                     // n
        imul edx, eax
        shl edx, 2
.endm

TEMPLATE StoreSetFloatMemberChecked     // N, n, V, M, R
        CHECKED_MEMBER_START
        fld dword ptr [PX]
        ADD_EDX_PX
        fstp dword ptr [edx]
        CHECKED_STORE_END
END_TEMPLATE StoreSetFloatMemberChecked

TEMPLATE StoreSetIntMemberChecked       // N, n, V, M, R
        CHECKED_MEMBER_START
        fld dword ptr [PX]
        ADD_EDX_PX
        fisttp dword ptr [edx]
        CHECKED_STORE_END
END_TEMPLATE StoreSetIntMemberChecked

TEMPLATE StoreAddFloatMemberChecked     // N, n, V, M, R
        CHECKED_MEMBER_START
        fld dword ptr [PX]
        ADD_EDX_PX
        fadd dword ptr [edx]
        fstp dword ptr [edx]
        CHECKED_STORE_END
END_TEMPLATE StoreAddFloatMemberChecked

TEMPLATE StoreSubFloatMemberChecked     // N, n, M, V, R
        CHECKED_MEMBER_START
        ADD_EDX_PX
        fld dword ptr [edx]
        fsub dword ptr [PX]
        fstp dword ptr [edx]
        CHECKED_STORE_END
END_TEMPLATE StoreSubFloatMemberChecked

.macro CHECKED_INT_MEMBER_COMPOUND name, op
TEMPLATE \name                          // N, n, V, M, T, R
        CHECKED_MEMBER_START
        fld dword ptr [PX]
        ADD_EDX_PX
        mov eax, PX
        fisttp dword ptr [eax]
        mov eax, dword ptr [eax]
        \op dword ptr [edx], eax
        CHECKED_STORE_END
END_TEMPLATE \name
.endm
        CHECKED_INT_MEMBER_COMPOUND StoreAddIntMemberChecked, add
        CHECKED_INT_MEMBER_COMPOUND StoreSubIntMemberChecked, sub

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

// ---------------------------------------------------------------------------------------------
// The gate of every routine generated code calls: edx the routine, ecx its first argument. Generated
// code runs with the x87 precision at single; the routine gets the process default (extended, which
// the C library's x87 maths needs) and the line's word is back when it returns. Fastcall routines of
// three arguments take the third from the stack and pop it: a null text is pushed for them, and the
// frame restores esp whatever the routine popped. An int result in eax and a float result on st0
// pass through.

        .text
        .globl jitHandlerGate
        .type jitHandlerGate, @function
jitHandlerGate:
        push ebp
        mov ebp, esp
        sub esp, 8
        fnstcw word ptr [ebp-4]
        movzx eax, word ptr [ebp-4]
        or ah, 0x03
        mov word ptr [ebp-2], ax
        fldcw word ptr [ebp-2]
        push 0
        call edx
        fldcw word ptr [ebp-4]
        mov esp, ebp
        pop ebp
        ret
        .globl jitHandlerGateEnd
jitHandlerGateEnd:
        .size jitHandlerGate, . - jitHandlerGate

#endif

        .section .note.GNU-stack, "", @progbits
