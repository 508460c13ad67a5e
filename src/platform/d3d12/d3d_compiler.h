#pragma once

// The HLSL compile of the Direct3D 12 program, our own shape of it: the bridge's SPIR-V output with
// its reflection in the blob, which CreateGraphicsPipelineState reads back. Safe on many threads.

#include "platform/d3d12/d3d12_headers.h"

inline constexpr UINT D3DCOMPILE_SKIP_OPTIMIZATION = 1u << 2;
inline constexpr UINT D3DCOMPILE_PACK_MATRIX_ROW_MAJOR = 1u << 3;
inline constexpr UINT D3DCOMPILE_ALL_RESOURCES_BOUND = 1u << 21;

// Targets "vs_5_0" and "ps_5_0". S_OK with *code set (and *errors with any warnings), or E_FAIL with
// *errors holding lines "(line,col): error: ...", lines counted in the text as given. Macros and an
// include handler are not offered (E_NOTIMPL); E_INVALIDARG for a missing text, entry, target or code.
HRESULT D3DCompile(const void* source, SIZE_T sourceSize, const char* sourceName, const D3D_SHADER_MACRO* defines,
                   ID3DInclude* include, const char* entryPoint, const char* target, UINT flags1, UINT flags2,
                   ID3DBlob** code, ID3DBlob** errors);
