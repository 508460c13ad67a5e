/*
 * Turns effect text into shaders and applies them pass by pass. Creation runs the text through
 * prepare, which gathers globals, textures, samplers and passes while rewriting the lines, then
 * compiles the joined lines once for each stage a pass names. Reflection tells which variables a
 * stage reads, and resolve turns those names into pointers and byte ranges once all passes exist.
 * From then on setters change the variables' values and a write count shared across the effect,
 * and Apply compares that count with each stage's own mark to decide on an upload.
 */
#include "platform/d3d10/d3dx10_effect.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/hlsl/hlsl_compiler.h"

namespace {

// A prefix, not the full name: prepare writes it bare, compileStage adds a suffix for each stage,
// and isGlobals therefore compares just the start.
constexpr const char* GLOBALS_BUFFER = "fx_globals";

// Look-ups that fail return these shared objects instead of null, so a chain such as technique,
// pass, Apply can run through and end in E_FAIL. Setters check the kind, and pass and technique
// methods check effect_, before touching anything, so the objects stay unchanged although all
// effects share them.
D3D10EffectVariable invalidVariable;
D3D10EffectPass invalidPass;
D3D10EffectTechnique invalidTechnique;

// A stage's buffer of the effect's globals (fx_globals_vs, fx_globals_ps).
bool isGlobals(const HlslConstantBuffer& buffer) { return buffer.name.rfind(GLOBALS_BUFFER, 0) == 0; }

// Anything but a matrix takes four floats an element in values_, even a plain float. resolve later
// narrows the copy to the bytes the shader's member really has.
uint32_t floatsPerElement(D3D10EffectKind kind) { return kind == D3D10EffectKind::MATRIX ? 16 : 4; }

std::string trimmed(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

// rfind with position 0 can match just at the start, so the rest of the string is not searched.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The cast matters: isalnum is undefined for negative values, which a plain char holds for bytes
// above 127 where char is signed.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The word starting at `at` (letters, digits, '_'); at moves past it.
std::string wordAt(const std::string& s, size_t& at) {
    while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at]))) ++at;
    const size_t start = at;
    while (at < s.size() && isNameChar(s[at])) ++at;
    return s.substr(start, at - start);
}

struct Global {
    std::string name;
    D3D10EffectKind kind;
    uint32_t elements;
    std::string declaration;  // as the constant buffer declares it: no initialiser
    // The initialiser's numbers in reading order, without regard to nesting; empty when there is
    // none.
    std::vector<float> initial;
};

struct Sampler {
    std::string name;
    D3D10_SAMPLER_DESC desc;
};

struct PassEntry {
    // vertex and pixel are entry point names; an empty pixel means the pass runs without a pixel
    // shader.
    std::string name, vertex, pixel;
};

// lines keeps the number and order of the text's lines, which is what keeps message lines right.
// The position of an entry in textures or samplers is also its register number, so neither list
// may be reordered.
struct Prepared {
    std::vector<std::string> lines;
    std::vector<Global> globals;
    std::vector<std::string> textures;
    std::vector<Sampler> samplers;
    std::string technique;
    std::vector<PassEntry> passes;
};

// "float4x4 NAME;", "float4 NAME[8];", "float4 NAME = { ... };" outside any block: a variable.
bool parseGlobal(const std::string& line, Global* out) {
    // A parenthesis marks a function prototype or a call, which must stay in the text.
    if (line.empty() || line.back() != ';' || line.find('(') != std::string::npos) return false;
    size_t at = 0;
    const std::string type = wordAt(line, at);
    static const char* const VECTORS[] = {"float", "float2", "float3", "float4", "int", "int2", "int3", "int4",
                                          "bool", "uint"};
    D3D10EffectKind kind = D3D10EffectKind::INVALID;
    if (type == "float4x4") kind = D3D10EffectKind::MATRIX;
    for (const char* v : VECTORS)
        if (type == v) kind = D3D10EffectKind::VECTOR;
    if (kind == D3D10EffectKind::INVALID) return false;
    const std::string name = wordAt(line, at);
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    uint32_t elements = 1;
    std::string declaration = type + " " + name;
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    if (at < line.size() && line[at] == '[') {
        const size_t close = line.find(']', at);
        if (close == std::string::npos) return false;
        // strtol gives 0 for a size that is not a literal number, such as a named constant, so the
        // range check turns that line down as well.
        const long n = std::strtol(line.c_str() + at + 1, nullptr, 10);
        if (n < 1 || n > 65536) return false;
        elements = uint32_t(n);
        // For "float4 NAME[8];" n is 8 and the declaration is rebuilt as "float4 NAME[8]", ready
        // to stand in the constant buffer.
        declaration += "[" + std::to_string(n) + "]";
        at = close + 1;
    }
    std::vector<float> initial;
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    if (at < line.size() && line[at] == '=') {
        // Collects whatever starts like a number and steps over the rest: "{ 1.0f, -2 }" gives 1
        // and -2, with the 'f', comma and braces skipped.
        const char* p = line.c_str() + at + 1;
        const char* end = line.c_str() + line.size() - 1;  // the ';'
        while (p < end) {
            if (std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '+' || *p == '.') {
                char* next = nullptr;
                initial.push_back(std::strtof(p, &next));
                // A lone sign or dot parses as no number and leaves next at p; stepping one
                // character on keeps the loop from standing still.
                p = next > p ? next : p + 1;
            } else {
                ++p;
            }
        }
    } else if (at != line.size() - 1) {
        // Without an initialiser the ';' must follow directly. Lines such as "float a, b;" or one
        // with a register after the name are not taken as variables and stay in the text.
        return false;
    }
    *out = {name, kind, elements, declaration + ";", std::move(initial)};
    return true;
}

// Names are compared with their case, unlike in addressOf; one that is not in the table gives the
// linear filter.
uint32_t filterOf(const std::string& v) {
    static const std::pair<const char*, uint32_t> FILTERS[] = {
        {"MIN_MAG_MIP_POINT", 0x0},        {"MIN_MAG_POINT_MIP_LINEAR", 0x1}, {"MIN_POINT_MAG_LINEAR_MIP_POINT", 0x4},
        {"MIN_POINT_MAG_MIP_LINEAR", 0x5}, {"MIN_LINEAR_MAG_MIP_POINT", 0x10}, {"MIN_LINEAR_MAG_POINT_MIP_LINEAR", 0x11},
        {"MIN_MAG_LINEAR_MIP_POINT", 0x14}, {"MIN_MAG_MIP_LINEAR", 0x15},      {"ANISOTROPIC", 0x55},
    };
    for (const auto& f : FILTERS)
        if (v == f.first) return f.second;
    return D3D10_FILTER_MIN_MAG_MIP_LINEAR;
}

// Takes a copy because it lowers the case in place: "Wrap", "WRAP" and "wrap" all give 1. An
// unknown mode gives clamp.
uint32_t addressOf(std::string v) {
    for (char& c : v) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (v == "wrap") return 1;
    if (v == "mirror") return 2;
    if (v == "clamp") return 3;
    if (v == "border") return 4;
    if (v == "mirror_once" || v == "mirroronce") return 5;
    return D3D10_TEXTURE_ADDRESS_CLAMP;
}

// The state a sampler has before its block is read; settings the block leaves out keep these
// values.
D3D10_SAMPLER_DESC defaultSampler() {
    D3D10_SAMPLER_DESC d{};
    d.Filter = D3D10_FILTER_MIN_MAG_MIP_LINEAR;
    d.AddressU = d.AddressV = d.AddressW = D3D10_TEXTURE_ADDRESS_CLAMP;
    d.MaxAnisotropy = 16;
    d.ComparisonFunc = D3D10_COMPARISON_NEVER;
    // The struct starts zeroed, and a MaxLOD of 0 would hold sampling to the most detailed mip
    // level.
    d.MaxLOD = FLT_MAX;
    return d;
}

// One "Key = Value;" line of a sampler block.
void samplerSetting(const std::string& line, D3D10_SAMPLER_DESC& d) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return;
    // "Filter = MIN_MAG_MIP_POINT;" splits into "Filter" and "MIN_MAG_MIP_POINT;", then loses the
    // ';'. The second trim catches blanks that stood before it. Keys other than the five below are
    // ignored.
    const std::string key = trimmed(std::string_view(line).substr(0, eq));
    std::string value = trimmed(std::string_view(line).substr(eq + 1));
    if (!value.empty() && value.back() == ';') value.pop_back();
    value = trimmed(value);
    if (key == "Filter") d.Filter = filterOf(value);
    if (key == "AddressU") d.AddressU = addressOf(value);
    if (key == "AddressV") d.AddressV = addressOf(value);
    if (key == "AddressW") d.AddressW = addressOf(value);
    if (key == "MaxAnisotropy") d.MaxAnisotropy = uint32_t(std::strtoul(value.c_str(), nullptr, 10));
}

// The entry point of "SetVertexShader(CompileShader(vs_4_0, NAME()));"; empty for NULL.
std::string entryOf(const std::string& line) {
    // The name follows the first comma and ends at its '(' because that is no name character.
    // "SetPixelShader(NULL);" has no comma and so gives the empty name.
    const size_t comma = line.find(',');
    if (comma == std::string::npos) return {};
    size_t at = comma + 1;
    return wordAt(line, at);
}

// Adds the line's net count, so a block opened and closed on one line leaves depth as it was.
void braces(const std::string& line, int& depth) {
    for (char c : line) depth += c == '{' ? 1 : c == '}' ? -1 : 0;
}

// Walks the text line by line and recognises declarations by how a line starts, at brace depth 0.
// A line that is consumed is rewritten or emptied but never removed. Registers are handed out in
// the order the declarations come.
Prepared prepare(const std::string& text) {
    Prepared p;
    size_t start = 0;
    // The <= lets a text that ends in a newline yield a last empty line, so joined gives back
    // exactly the same text when nothing was changed.
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        p.lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    int depth = 0;
    int firstGlobal = -1;
    std::vector<std::string> prefixes(p.lines.size());
    for (size_t i = 0; i < p.lines.size(); ++i) {
        std::string t = trimmed(p.lines[i]);
        // Static statements put in front of a line (a loop counter, input statics) stay; the rest is read as
        // the line.
        while (depth == 0 && startsWith(t, "static ")) {
            const size_t semi = t.find(';');
            // Stops when nothing follows the ';', or when a brace comes before it, as the ';' may
            // then belong to a body. "static int i; float4 x;" leaves "static int i; " as the
            // prefix and "float4 x;" to be read as the line.
            if (semi == std::string::npos || semi + 1 >= t.size() || t.find('{') < semi) break;
            prefixes[i] += t.substr(0, semi + 1) + " ";
            t = trimmed(t.substr(semi + 1));
        }
        // Inside a function, struct or cbuffer lines just move the depth, so locals and members
        // are not mistaken for globals.
        if (depth != 0) {
            braces(t, depth);
            continue;
        }
        if (startsWith(t, "technique10 ") || startsWith(t, "technique ")) {
            size_t at = t.find(' ');
            const std::string name = wordAt(t, at);
            // The first technique supplies the name and passes; a later one is blanked without
            // being read.
            const bool first = p.technique.empty();
            if (first) p.technique = name;
            int inner = 0;
            // Needed because the '{' may stand on a later line: until it is seen, inner is 0 and
            // would look like the end of the block.
            bool opened = false;
            // Starts again at the header line itself, so a '{' on that line is counted too. The
            // shared index i leaves the outer loop to go on after the closing brace.
            for (; i < p.lines.size(); ++i) {
                const std::string u = trimmed(p.lines[i]);
                if (first) {
                    size_t w = 0;
                    if (startsWith(u, "pass ")) {
                        w = 4;
                        p.passes.push_back({wordAt(u, w), {}, {}});
                    } else if (!p.passes.empty() && startsWith(u, "SetVertexShader(")) {
                        p.passes.back().vertex = entryOf(u);
                    } else if (!p.passes.empty() && startsWith(u, "SetPixelShader(")) {
                        p.passes.back().pixel = entryOf(u);
                    }
                }
                braces(u, inner);
                opened |= u.find('{') != std::string::npos;
                p.lines[i].clear();
                if (opened && inner <= 0) break;
            }
            continue;
        }
        if (startsWith(t, "SamplerState ")) {
            // The length of "SamplerState", so that wordAt starts at the blank before the name.
            size_t at = 12;
            const std::string name = wordAt(t, at);
            Sampler s{name, defaultSampler()};
            // The sampler is added to the list further down, so the size here is still its own
            // index: the first gets s0, the second s1.
            p.lines[i] = prefixes[i] + "SamplerState " + name + " : register(s" + std::to_string(p.samplers.size()) + ");";
            if (t.back() != ';') {
                // The settings block: read and blanked.
                int inner = 0;
                bool opened = false;
                for (++i; i < p.lines.size(); ++i) {
                    const std::string u = trimmed(p.lines[i]);
                    if (opened && u.find('=') != std::string::npos) samplerSetting(u, s.desc);
                    braces(u, inner);
                    opened |= u.find('{') != std::string::npos;
                    p.lines[i].clear();
                    if (opened && inner <= 0) break;
                }
            }
            p.samplers.push_back(s);
            continue;
        }
        // A declaration with a ':' brings its own register and is left in the text as written; it
        // does not become a variable.
        if (startsWith(t, "Texture2D ") && t.back() == ';' && t.find(':') == std::string::npos) {
            size_t at = 9;
            const std::string name = wordAt(t, at);
            // A repeated texture is blanked, since the first declaration already gave the name its
            // register.
            const bool known = std::find(p.textures.begin(), p.textures.end(), name) != p.textures.end();
            p.lines[i] = prefixes[i] + (known ? "" : "Texture2D " + name + " : register(t" +
                                                         std::to_string(p.textures.size()) + ");");
            if (!known) p.textures.push_back(name);
            continue;
        }
        Global g;
        // Remaining static declarations belong to the shader and are not settable from outside.
        // For a name declared twice, the kind, size and initial values of the first hold.
        if (!startsWith(t, "static") && parseGlobal(t, &g)) {
            // A name declared again (the pixel vectors of each pass) is one variable.
            const bool known = std::any_of(p.globals.begin(), p.globals.end(),
                                           [&](const Global& o) { return o.name == g.name; });
            if (!known) p.globals.push_back(std::move(g));
            if (firstGlobal < 0) firstGlobal = int(i);
            p.lines[i] = prefixes[i];
            continue;
        }
        // Any other line stays as it is, but its braces must be counted here so that the body it
        // opens is skipped.
        braces(t, depth);
    }
    // Has to wait until the loop ends, as the block lists all globals. It goes on the first one's
    // line, ahead of later code that uses them: "cbuffer fx_globals : register(b0) { float4x4 A;
    // float4 B[8]; }".
    if (firstGlobal >= 0) {
        std::string block = std::string("cbuffer ") + GLOBALS_BUFFER + " : register(b0) {";
        for (const Global& g : p.globals) block += " " + g.declaration;
        p.lines[size_t(firstGlobal)] = prefixes[size_t(firstGlobal)] + block + " }";
    }
    return p;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (i + 1 < lines.size()) out += '\n';
    }
    return out;
}

HRESULT answer(HRESULT hr, HRESULT* hresult) {
    if (hresult) *hresult = hr;
    return hr;
}

D3D10Blob* messageBlob(const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // The closing zero lets callers read the buffer as a C string; it is included in the blob's
    // size.
    bytes.push_back(0);
    return new D3D10Blob(std::move(bytes));
}

}  // namespace

D3D10EffectVariable::D3D10EffectVariable(std::string name, D3D10EffectKind kind, uint32_t elements)
    : name_(std::move(name)), kind_(kind), elements_(elements) {
    // Values start at zero, which is what a variable without an initialiser keeps until it is set.
    // A shader resource has no values at all, so code that copies values must leave that kind out.
    if (kind != D3D10EffectKind::SHADER_RESOURCE) values_.assign(size_t(elements) * floatsPerElement(kind), 0.0f);
}

D3D10EffectVariable* D3D10EffectVariable::AsVector() {
    return kind_ == D3D10EffectKind::VECTOR ? this : &invalidVariable;
}
D3D10EffectVariable* D3D10EffectVariable::AsMatrix() {
    return kind_ == D3D10EffectKind::MATRIX ? this : &invalidVariable;
}
D3D10EffectVariable* D3D10EffectVariable::AsShaderResource() {
    return kind_ == D3D10EffectKind::SHADER_RESOURCE ? this : &invalidVariable;
}

HRESULT D3D10EffectVariable::write(D3D10EffectKind kind, const float* values, uint32_t offset, uint32_t count) {
    if (kind_ != kind || !values) return E_FAIL;
    // Compares by subtraction because offset + count could wrap around. With 8 elements, offset 6
    // and count 3 fail since 3 > 2, while offset 8 and count 0 pass and copy nothing.
    if (offset > elements_ || count > elements_ - offset) return E_INVALIDARG;
    const uint32_t n = floatsPerElement(kind);
    std::memcpy(values_.data() + size_t(offset) * n, values, size_t(count) * n * sizeof(float));
    // Makes the next Apply of each stage with a constant buffer upload again. The pointer is null
    // for a variable that belongs to no effect.
    if (changes_) ++*changes_;
    return S_OK;
}

// Reads four floats from value even when the variable was declared with fewer components, and
// writes the first element of an array.
HRESULT D3D10EffectVariable::SetFloatVector(const float* value) { return write(D3D10EffectKind::VECTOR, value, 0, 1); }

HRESULT D3D10EffectVariable::SetFloatVectorArray(const float* values, uint32_t offset, uint32_t count) {
    return write(D3D10EffectKind::VECTOR, values, offset, count);
}

HRESULT D3D10EffectVariable::GetFloatVectorArray(float* values, uint32_t offset, uint32_t count) const {
    if (kind_ != D3D10EffectKind::VECTOR || !values) return E_FAIL;
    if (offset > elements_ || count > elements_ - offset) return E_INVALIDARG;
    std::memcpy(values, values_.data() + size_t(offset) * 4, size_t(count) * 4 * sizeof(float));
    return S_OK;
}

HRESULT D3D10EffectVariable::SetMatrix(const float* value) { return write(D3D10EffectKind::MATRIX, value, 0, 1); }

HRESULT D3D10EffectVariable::SetMatrixArray(const float* values, uint32_t offset, uint32_t count) {
    return write(D3D10EffectKind::MATRIX, values, offset, count);
}

HRESULT D3D10EffectVariable::SetResource(D3D10ShaderResourceView* view) {
    if (kind_ != D3D10EffectKind::SHADER_RESOURCE) return E_FAIL;
    // Does not raise the write count: resources are not part of the constant buffer, and Apply
    // binds them afresh each time.
    resource_.share(view);
    return S_OK;
}

// The name and vertex program pointers lead into the pass itself, so they hold as long as the
// effect lives.
HRESULT D3D10EffectPass::GetDesc(D3D10_PASS_DESC* desc) const {
    if (!desc || !effect_) return E_FAIL;
    *desc = {name_.c_str(), 0, vertexCode.data(), vertexCode.size(), 0, 0xFFFFFFFFu, {0, 0, 0, 0}};
    return S_OK;
}

// Must run once, after the effect's variables and samplers are in their maps: it appends, and a
// second run would double the entries. The pointers it stores stay good because the effect owns
// the variables and sampler states.
void D3D10EffectPass::resolve() {
    for (Stage& stage : stages) {
        // Each member takes its variable's elements, as far as both reach.
        for (const HlslConstantBuffer& buffer : stage.reflection.constantBuffers) {
            // Constant buffers the text declares itself are not filled by the effect.
            if (!isGlobals(buffer)) continue;
            for (const HlslConstantMember& m : buffer.members) {
                const auto found = effect_->byName_.find(m.name);
                if (found == effect_->byName_.end() || found->second->kind() == D3D10EffectKind::SHADER_RESOURCE)
                    continue;
                const D3D10EffectVariable& v = *found->second;
                const size_t elementBytes = floatsPerElement(v.kind()) * sizeof(float);
                // A lone float3 has size 12 against 16 stored bytes, so 12 are copied; 16 would
                // overwrite a scalar packed right behind it. A float4x4 array of 8 gives stride
                // 64, 64 bytes and 8 elements. A member that is no array reports 0 elements and
                // counts as 1.
                stage.members.push_back({&v, m.offset, m.elements ? m.arrayStride : elementBytes,
                                         std::min(elementBytes, m.elements ? size_t(m.arrayStride) : size_t(m.size)),
                                         std::min(std::max(m.elements, 1u), v.elements())});
            }
        }
        for (const HlslTextureBinding& t : stage.reflection.textures) {
            const auto found = effect_->byName_.find(t.name);
            if (found != effect_->byName_.end()) stage.textures.emplace_back(t.textureRegister, found->second);
        }
        for (const HlslSamplerBinding& b : stage.reflection.samplers) {
            // A sampler name the effect does not know is kept with null, so Apply binds null to
            // that register instead of leaving the earlier binding.
            const auto found = effect_->samplers_.find(b.name);
            stage.samplers.emplace_back(b.samplerRegister,
                                        found == effect_->samplers_.end() ? nullptr : found->second.get());
        }
    }
}

HRESULT D3D10EffectPass::Apply(uint32_t flags) {
    if (!effect_ || flags != 0) return E_FAIL;
    D3D10Device1* device = effect_->device();
    device->VSSetShader(vertexShader.get());
    // Without a pixel shader this passes null, so the one from an earlier pass does not stay
    // bound.
    device->PSSetShader(pixelShader.get());
    for (int s = 0; s < 2; ++s) {
        Stage& stage = stages[s];
        if (s == 1 && !pixelShader) break;
        // The mark starts at UINT64_MAX and the effect's count at 0, so the first Apply uploads
        // even if nothing was set and the initial values reach the shader.
        if (stage.constants) {
            // The buffer already holds these values when no variable was written since.
            if (stage.uploadedChanges != effect_->changes_) {
                for (const Member& m : stage.members) {
                    const size_t elementFloats = floatsPerElement(m.variable->kind());
                    for (uint32_t e = 0; e < m.elements; ++e) {
                        const size_t at = m.offset + e * m.stride;
                        // Offsets grow with e, so once an element does not fit in the image no
                        // later one will.
                        if (at + m.bytes > stage.image.size()) break;
                        std::memcpy(stage.image.data() + at, m.variable->values().data() + e * elementFloats, m.bytes);
                    }
                }
                device->UpdateSubresource(stage.constants.get(), 0, nullptr, stage.image.data(), 0, 0);
                stage.uploadedChanges = effect_->changes_;
            }
            D3D10Buffer* buffer = stage.constants.get();
            if (s == 0)
                device->VSSetConstantBuffers(stage.constantsRegister, 1, &buffer);
            else
                device->PSSetConstantBuffers(stage.constantsRegister, 1, &buffer);
        }
        // A texture variable without a resource leaves the register's binding as it is, as the
        // Direct3D 11 program's effects do, so both programs draw alike.
        for (const auto& [textureRegister, variable] : stage.textures) {
            D3D10ShaderResourceView* view = variable->resource();
            if (!view) continue;
            if (s == 0)
                device->VSSetShaderResources(textureRegister, 1, &view);
            else
                device->PSSetShaderResources(textureRegister, 1, &view);
        }
        for (const auto& [samplerRegister, state] : stage.samplers) {
            D3D10SamplerState* bound = state;
            if (s == 0)
                device->VSSetSamplers(samplerRegister, 1, &bound);
            else
                device->PSSetSamplers(samplerRegister, 1, &bound);
        }
    }
    return S_OK;
}

HRESULT D3D10EffectTechnique::GetDesc(D3D10_TECHNIQUE_DESC* desc) const {
    if (!desc || !effect_) return E_FAIL;
    *desc = {name_.c_str(), uint32_t(passes_.size()), 0};
    return S_OK;
}

D3D10EffectPass* D3D10EffectTechnique::GetPassByIndex(uint32_t index) {
    return effect_ && index < passes_.size() ? passes_[index].get() : &invalidPass;
}

// An effect holds a single technique, so this is one comparison and not a search. A null name
// gives the invalid technique.
D3D10EffectTechnique* D3D10Effect::GetTechniqueByName(const char* name) {
    return name && technique_.effect_ && technique_.name_ == name ? &technique_ : &invalidTechnique;
}

D3D10EffectVariable* D3D10Effect::GetVariableByName(const char* name) {
    // The null test comes first because building the map's string key from a null pointer is
    // undefined.
    const auto found = name ? byName_.find(name) : byName_.end();
    return found == byName_.end() ? &invalidVariable : found->second;
}

std::string d3dx10PreparedEffectText(const std::string& text) { return joined(prepare(text).lines); }

namespace {

// One stage of one pass: compiled, its shader made, its constant buffer sized from the reflection.
// Messages, when the compile fails, are appended to messages.
bool compileStage(D3D10Device1* device, const std::string& source, const std::string& entry, bool vertex,
                  D3D10EffectPass::Stage& stage, std::vector<uint8_t>* vertexCode, D3D11Ref<D3D10VertexShader>* vs,
                  D3D11Ref<D3D10PixelShader>* ps, std::string& messages) {
    HlslBlobPtr code, errors;
    // Row-major packing puts each row of a matrix in one register, so the first four floats of a
    // matrix variable become its first row and Apply can copy without transposing.
    const uint32_t flags = HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR | (vertex ? 0u : HLSL_COMPILE_SKIP_OPTIMIZATION);
    // Each stage names its globals' buffer apart: each keeps only the members it reads, and a GL
    // program refuses two blocks of one name that differ.
    std::string text = source;
    const std::string block = std::string("cbuffer ") + GLOBALS_BUFFER + " ";
    const size_t at = text.find(block);
    // The search text ends in a blank and the suffix goes in just before it, giving "cbuffer
    // fx_globals_vs : register(b0) {". No line is added, so message lines stay right.
    if (at != std::string::npos) text.insert(at + block.size() - 1, vertex ? "_vs" : "_ps");
    const int32_t hr = hlslCompile(text.data(), text.size(), nullptr, entry.c_str(), vertex ? "vs_5_0" : "ps_5_0",
                                   flags, 0, &code, &errors);
    if (hr != HLSL_OK || !code) {
        messages += errors ? hlslBlobText(errors.get()) : "(1,1): error: the program could not be compiled\n";
        return false;
    }
    // The reflection has to be read before the loop below, which sizes the buffer from it, and
    // resolve uses it again later.
    if (!hlslReflectionRead(code->bytes.data(), code->bytes.size(), stage.reflection)) {
        messages += "(1,1): error: unreadable program for " + entry + "\n";
        return false;
    }
    HRESULT made = vertex ? device->CreateVertexShader(code->bytes.data(), code->bytes.size(), vs->put())
                          : device->CreatePixelShader(code->bytes.data(), code->bytes.size(), ps->put());
    if (FAILED(made)) {
        messages += "(1,1): error: no shader object for " + entry + "\n";
        return false;
    }
    if (vertex) vertexCode->assign(code->bytes.begin(), code->bytes.end());
    for (const HlslConstantBuffer& buffer : stage.reflection.constantBuffers) {
        if (!isGlobals(buffer) || buffer.size == 0) continue;
        // Direct3D wants constant buffer sizes in multiples of 16: 68 bytes become 80, and 64 stay
        // 64.
        const D3D10_BUFFER_DESC desc{(buffer.size + 15u) & ~15u, D3D10_USAGE_DEFAULT, D3D10_BIND_CONSTANT_BUFFER, 0, 0};
        if (FAILED(device->CreateBuffer(&desc, nullptr, stage.constants.put()))) {
            messages += "(1,1): error: no constant buffer for " + entry + "\n";
            return false;
        }
        stage.constantsRegister = buffer.bufferRegister;
        // As large as the buffer itself, because UpdateSubresource without a box reads the full
        // width. Bytes that no variable covers stay zero.
        stage.image.assign(desc.ByteWidth, 0);
    }
    return true;
}

}  // namespace

HRESULT D3DX10CreateEffectFromMemory(const void* data, size_t length, const char*, const void*, void*,
                                     const char* profile, uint32_t hlslFlags, uint32_t, D3D10Device1* device, void* pool,
                                     void* pump, D3D10Effect** effect, D3D10Blob** errors, HRESULT* hresult) {
    // Cleared before the arguments are checked, so callers find null in both after any failure
    // that has no messages.
    if (effect) *effect = nullptr;
    if (errors) *errors = nullptr;
    if (!data || !device || !effect || pool || pump || !profile || std::strcmp(profile, "fx_4_0") != 0)
        return answer(E_INVALIDARG, hresult);
    // The text ends at length or at the first zero byte, whichever comes first, so data need not
    // be terminated.
    const std::string text(static_cast<const char*>(data), strnlen(static_cast<const char*>(data), length));
    const Prepared p = prepare(text);
    const std::string source = joined(p.lines);
    std::string messages;
    // Errors are gathered and the work goes on, so one call can report the faults of several
    // passes.
    if (p.technique.empty()) messages += "(1,1): error: the effect has no technique\n";

    D3D11Ref<D3D10Effect> made(new D3D10Effect());
    made->device_.share(device);
    made->hlslFlags_ = hlslFlags;
    for (const Global& g : p.globals) {
        auto v = std::make_unique<D3D10EffectVariable>(g.name, g.kind, g.elements);
        // Surplus numbers are dropped and missing ones leave zeros: a float4 with { 1, 2 } starts
        // as 1, 2, 0, 0.
        std::copy_n(g.initial.begin(), std::min(g.initial.size(), v->values_.size()), v->values_.begin());
        // The initial values above do not count as a write. The effect lives on the heap and is
        // not moved, so the address of its counter stays good.
        v->changes_ = &made->changes_;
        made->byName_[g.name] = v.get();
        made->variables_.push_back(std::move(v));
    }
    for (const std::string& t : p.textures) {
        auto v = std::make_unique<D3D10EffectVariable>(t, D3D10EffectKind::SHADER_RESOURCE, 1);
        made->byName_[t] = v.get();
        made->variables_.push_back(std::move(v));
    }
    for (const Sampler& s : p.samplers)
        if (FAILED(device->CreateSamplerState(&s.desc, made->samplers_[s.name].put())))
            messages += "(1,1): error: no sampler state for " + s.name + "\n";
    made->technique_.effect_ = made.get();
    made->technique_.name_ = p.technique;
    for (const PassEntry& entry : p.passes) {
        auto pass = std::make_unique<D3D10EffectPass>();
        // A plain pointer without a reference, as the effect owns its passes and a counted one
        // would form a cycle. Passes, techniques and variables must not be used after the effect
        // is released.
        pass->effect_ = made.get();
        pass->name_ = entry.name;
        // A pass must have a vertex shader; its pixel shader is compiled only if the vertex stage
        // succeeded.
        if (entry.vertex.empty()) {
            messages += "(1,1): error: pass " + entry.name + " sets no vertex shader\n";
        } else if (compileStage(device, source, entry.vertex, true, pass->stages[0], &pass->vertexCode,
                                &pass->vertexShader, nullptr, messages) &&
                   !entry.pixel.empty()) {
            compileStage(device, source, entry.pixel, false, pass->stages[1], nullptr, nullptr, &pass->pixelShader,
                         messages);
        }
        made->technique_.passes_.push_back(std::move(pass));
    }
    // Comes after all passes are built and before the effect is handed out, since Apply relies on
    // the resolved lists.
    for (const auto& pass : made->technique_.passes_) pass->resolve();
    if (messages.find("error") != std::string::npos) {
        if (errors) *errors = messageBlob(messages);
        return answer(E_FAIL, hresult);
    }
    if (errors && !messages.empty()) *errors = messageBlob(messages);
    *effect = made.get();
    // The local reference is dropped on return, so the caller gets one of its own. On the failure
    // path no such reference is added and the half-made effect goes away.
    made->AddRef();
    return answer(S_OK, hresult);
}
