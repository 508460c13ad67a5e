#pragma once

// DirectX-Headers' Direct3D 12 structures, enumerations and interfaces, with the Linux stubs they
// need first and the interface IDs that __uuidof and IID_PPV_ARGS read. The stubs define
// Windows-style macros (TRUE, FALSE, interface, IN, OUT, CONST): include this only where the
// Direct3D 12 shapes are used.

#include <wsl/winadapter.h>

#include <directx/d3d12.h>
#include <dxguids/dxguids.h>

__CRT_UUID_DECL(ID3D10Blob, 0x8ba5fb08, 0x5195, 0x40e2, 0xac, 0x58, 0x0d, 0x98, 0x9c, 0x3a, 0x01, 0x02)
