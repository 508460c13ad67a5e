#pragma once

// The calling convention generated code uses for what it calls. Every C++ function that generated
// code calls, built-in handlers included, carries this attribute; g++ then refuses to store a
// function without it in such a pointer.
// x64: the Windows x64 convention (first argument in rcx, a 32-byte shadow area).
// i386: fastcall (first argument in ecx); generated code leaves the stack unaligned, so each such
// function realigns its own.
#if defined(__x86_64__)
#define YUB_MSABI __attribute__((ms_abi))
#elif defined(__i386__)
#define YUB_MSABI __attribute__((fastcall, force_align_arg_pointer))
#else
#define YUB_MSABI
#endif
