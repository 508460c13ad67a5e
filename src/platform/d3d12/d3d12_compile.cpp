// D3DCompile: the HLSL bridge with its SPIR-V output.

#include <cstring>

#include "platform/d3d12/d3d12_objects.h"
#include "platform/d3d12/d3d_compiler.h"
#include "platform/hlsl/hlsl_compiler.h"

namespace {

// Copies the bytes, so the blob no longer depends on the HlslBlobPtr that D3DCompile drops when it
// returns.
ID3DBlob* blobOf(const HlslBlob& bytes) {
    auto* blob = new D3D12Blob(bytes.bytes.size());
    std::memcpy(blob->bytes.data(), bytes.bytes.data(), bytes.bytes.size());
    return blob;
}

}  // namespace

HRESULT D3DCompile(const void* source, SIZE_T sourceSize, const char* sourceName, const D3D_SHADER_MACRO* defines,
                   ID3DInclude* include, const char* entryPoint, const char* target, UINT flags1, UINT flags2,
                   ID3DBlob** code, ID3DBlob** errors) {
    // Cleared before the check of code, so even that early return leaves no stale pointer here.
    if (errors) *errors = nullptr;
    if (!code) return E_INVALIDARG;
    *code = nullptr;
    if (defines || include) {
        d3d12Report("D3DCompile: macros and include handlers are not offered");
        return E_NOTIMPL;
    }
    HlslBlobPtr compiled, messages;
    const int32_t result = hlslCompile(static_cast<const char*>(source), sourceSize, sourceName, entryPoint, target,
                                       flags1, flags2, &compiled, &messages, HlslOutput::SPIRV);
    // Returns before the messages are copied, so *errors stays null for an invalid argument.
    if (result == HLSL_E_INVALIDARG) return E_INVALIDARG;
    // Done before the result is tested: a failed compile hands out its messages, and a successful
    // one can deliver its own as well.
    if (errors && messages) *errors = blobOf(*messages);
    if (result != HLSL_OK) return E_FAIL;
    *code = blobOf(*compiled);
    return S_OK;
}
