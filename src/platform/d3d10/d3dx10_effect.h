#pragma once

// D3DX10's effect framework as the back end uses it, our own: an effect file (profile "fx_4_0") with
// one technique of passes, each setting a vertex and optionally a pixel shader compiled from the same
// text. Globals outside a constant buffer are the effect's variables, set by name; applying a pass
// binds its shaders and uploads the variables into each stage's constant buffer, with the textures
// and the samplers of the text's sampler blocks.
//
// The text is compiled per pass and stage through the HLSL bridge (vs_4_0 and ps_4_0 as vs_5_0 and
// ps_5_0). Before that its technique block and the bodies of its sampler blocks are blanked, its
// globals are gathered into one constant buffer on the line of the first, and its textures and
// samplers get registers, all without moving a line: messages name lines of the effect text.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d10/d3d10_device.h"
#include "platform/hlsl/hlsl_reflection.h"

// A message or data blob.
class D3D10Blob final : public D3D11Unknown {
public:
    explicit D3D10Blob(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    const void* GetBufferPointer() const { return bytes_.data(); }
    size_t GetBufferSize() const { return bytes_.size(); }

private:
    std::vector<uint8_t> bytes_;
};

class D3D10Effect;

enum class D3D10EffectKind : uint8_t { INVALID, VECTOR, MATRIX, SHADER_RESOURCE };

// One variable. A look-up of a name the effect does not declare, or a conversion to another kind,
// gives an invalid variable whose setters fail with E_FAIL and change nothing.
class D3D10EffectVariable {
public:
    D3D10EffectVariable() = default;
    D3D10EffectVariable(std::string name, D3D10EffectKind kind, uint32_t elements);

    bool IsValid() const { return kind_ != D3D10EffectKind::INVALID; }
    D3D10EffectVariable* AsVector();
    D3D10EffectVariable* AsMatrix();
    D3D10EffectVariable* AsShaderResource();

    HRESULT SetFloatVector(const float* value);
    // Elements offset .. offset + count - 1; E_INVALIDARG past the declared elements.
    HRESULT SetFloatVectorArray(const float* values, uint32_t offset, uint32_t count);
    HRESULT GetFloatVectorArray(float* values, uint32_t offset, uint32_t count) const;
    HRESULT SetMatrix(const float* value);
    HRESULT SetMatrixArray(const float* values, uint32_t offset, uint32_t count);
    HRESULT SetResource(D3D10ShaderResourceView* view);

    const std::string& name() const { return name_; }
    D3D10EffectKind kind() const { return kind_; }
    uint32_t elements() const { return elements_; }
    const std::vector<float>& values() const { return values_; }  // 4 or 16 floats an element
    D3D10ShaderResourceView* resource() const { return resource_.get(); }

private:
    friend HRESULT D3DX10CreateEffectFromMemory(const void*, size_t, const char*, const void*, void*, const char*,
                                                uint32_t, uint32_t, D3D10Device1*, void*, void*, D3D10Effect**,
                                                D3D10Blob**, HRESULT*);
    HRESULT write(D3D10EffectKind kind, const float* values, uint32_t offset, uint32_t count);

    std::string name_;
    D3D10EffectKind kind_ = D3D10EffectKind::INVALID;
    uint32_t elements_ = 0;  // 1 for a variable that is not an array
    std::vector<float> values_;
    D3D11Ref<D3D10ShaderResourceView> resource_;
    uint64_t* changes_ = nullptr;  // the effect's count of value writes
};
using D3D10EffectVectorVariable = D3D10EffectVariable;
using D3D10EffectMatrixVariable = D3D10EffectVariable;
using D3D10EffectShaderResourceVariable = D3D10EffectVariable;

struct D3D10_PASS_DESC {
    const char* Name;
    uint32_t Annotations;
    const uint8_t* pIAInputSignature;  // the vertex program, for CreateInputLayout
    size_t IAInputSignatureSize;
    uint32_t StencilRef;
    uint32_t SampleMask;
    float BlendFactor[4];
};

struct D3D10_TECHNIQUE_DESC {
    const char* Name;
    uint32_t Passes;
    uint32_t Annotations;
};

class D3D10EffectPass {
public:
    bool IsValid() const { return effect_ != nullptr; }
    HRESULT GetDesc(D3D10_PASS_DESC* desc) const;
    // Binds the pass's shaders, its stages' constant buffers filled from the variables (uploaded
    // only when a variable was written since the stage's last upload), and the textures (those with
    // a resource) and samplers its stages read. Flags must be 0.
    HRESULT Apply(uint32_t flags);

    // Where one variable's elements go in a stage's constant buffer.
    struct Member {
        const D3D10EffectVariable* variable;
        size_t offset, stride, bytes;  // bytes copied an element
        uint32_t elements;
    };
    struct Stage {
        HlslReflection reflection;
        D3D11Ref<D3D10Buffer> constants;  // null when the stage reads no variable
        uint32_t constantsRegister = 0;
        std::vector<uint8_t> image;
        // The reflection's names resolved once the effect is made.
        std::vector<Member> members;
        std::vector<std::pair<uint32_t, const D3D10EffectVariable*>> textures;  // register, variable
        std::vector<std::pair<uint32_t, D3D10SamplerState*>> samplers;          // register, state or null
        uint64_t uploadedChanges = UINT64_MAX;                                  // never uploaded
    };

private:
    friend class D3D10Effect;
    friend HRESULT D3DX10CreateEffectFromMemory(const void*, size_t, const char*, const void*, void*, const char*,
                                                uint32_t, uint32_t, D3D10Device1*, void*, void*, D3D10Effect**,
                                                D3D10Blob**, HRESULT*);
    // Fills the stages' members, textures and samplers from the effect's variables and samplers.
    void resolve();

    D3D10Effect* effect_ = nullptr;
    std::string name_;
    std::vector<uint8_t> vertexCode;
    D3D11Ref<D3D10VertexShader> vertexShader;
    D3D11Ref<D3D10PixelShader> pixelShader;
    Stage stages[2];  // vertex, pixel
};

class D3D10EffectTechnique {
public:
    bool IsValid() const { return effect_ != nullptr; }
    HRESULT GetDesc(D3D10_TECHNIQUE_DESC* desc) const;
    // The pass, or an invalid pass past the last.
    D3D10EffectPass* GetPassByIndex(uint32_t index);

private:
    friend class D3D10Effect;
    friend HRESULT D3DX10CreateEffectFromMemory(const void*, size_t, const char*, const void*, void*, const char*,
                                                uint32_t, uint32_t, D3D10Device1*, void*, void*, D3D10Effect**,
                                                D3D10Blob**, HRESULT*);
    D3D10Effect* effect_ = nullptr;
    std::string name_;
    std::vector<std::unique_ptr<D3D10EffectPass>> passes_;
};

class D3D10Effect final : public D3D11Unknown {
public:
    // The technique or variable of that exact name, or an invalid one.
    D3D10EffectTechnique* GetTechniqueByName(const char* name);
    D3D10EffectVariable* GetVariableByName(const char* name);

    D3D10Device1* device() const { return device_.get(); }
    uint32_t hlslFlags() const { return hlslFlags_; }  // as the effect was compiled
    // The variables in declaration order (tests look at them).
    const std::vector<std::unique_ptr<D3D10EffectVariable>>& variables() const { return variables_; }

private:
    friend HRESULT D3DX10CreateEffectFromMemory(const void*, size_t, const char*, const void*, void*, const char*,
                                                uint32_t, uint32_t, D3D10Device1*, void*, void*, D3D10Effect**,
                                                D3D10Blob**, HRESULT*);
    friend class D3D10EffectPass;

    D3D11Ref<D3D10Device1> device_;
    uint32_t hlslFlags_ = 0;
    std::vector<std::unique_ptr<D3D10EffectVariable>> variables_;
    std::map<std::string, D3D10EffectVariable*> byName_;
    std::map<std::string, D3D11Ref<D3D10SamplerState>> samplers_;
    D3D10EffectTechnique technique_;
    uint64_t changes_ = 0;  // value writes to any variable so far
};

inline constexpr uint32_t D3D10_SHADER_ENABLE_STRICTNESS = 0x800;
inline constexpr uint32_t D3D10_SHADER_PREFER_FLOW_CONTROL = 0x400;

// Compiles the effect text (length characters) for profile "fx_4_0" on the device. hlslFlags are
// taken (strictness and flow control change nothing here); the pool and thread pump must be null.
// On success *effect holds the effect and *errors the warnings or null; on failure E_FAIL, *effect
// null and *errors the messages, "(line,col): error: ..." with lines of the effect text. Safe on many
// threads at once. hresult, when given, receives the result too.
HRESULT D3DX10CreateEffectFromMemory(const void* data, size_t length, const char* sourceName, const void* defines,
                                     void* include, const char* profile, uint32_t hlslFlags, uint32_t fxFlags,
                                     D3D10Device1* device, void* pool, void* pump, D3D10Effect** effect,
                                     D3D10Blob** errors, HRESULT* hresult);

// The text the bridge compiles for an effect text, for tests and tools: same lines, technique and
// sampler bodies blank, globals in one constant buffer, registers given.
std::string d3dx10PreparedEffectText(const std::string& text);
