#pragma once

// Generated machine code follows the Windows x64 calling convention (first argument in rcx, a
// 32-byte shadow area). Every C++ function that generated code calls, built-in handlers included,
// carries this attribute; g++ then refuses to store a function without it in such a pointer.
#if defined(__x86_64__)
#define YUB_MSABI __attribute__((ms_abi))
#else
#define YUB_MSABI
#endif
