/*
 * Rewrites a SPIR-V module so that shadow maps are read through point-filtered samplers. A first
 * walk checks instruction lengths and collects names, bindings, variables and loads; a second
 * copies the functions and, before each matching pairing of image and sampler, inserts a load of a
 * twin sampler. The module is then put together again as header, old globals with the twins'
 * decorations and variables added, and the new functions. The input is replaced only at the very
 * end, so a return of false leaves it unchanged.
 */
#include "platform/d3d12/d3d12_shadow_maps.h"

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "platform/hlsl/hlsl_reflection.h"

namespace {

// Header word 3 is the id bound: the module's ids are all below it, so the bound itself is the
// first free id.
constexpr uint32_t HEADER_WORDS = 5, BOUND_WORD = 3;
constexpr uint32_t OP_NAME = 5, OP_FUNCTION = 54, OP_VARIABLE = 59, OP_LOAD = 61, OP_DECORATE = 71,
                   OP_SAMPLED_IMAGE = 86;
constexpr uint32_t DECORATION_BINDING = 33, DECORATION_DESCRIPTOR_SET = 34;

// The first word of an instruction has its length in words, itself included, in the high half and
// the opcode in the low half: a load of 4 words is 0x0004003D.
uint32_t instruction(uint32_t op, uint32_t words) { return words << 16 | op; }

}  // namespace

bool d3d12PointSampleShadowMaps(std::vector<uint32_t>& spirv) {
    if (spirv.size() < HEADER_WORDS) return false;
    struct Load {
        uint32_t type, pointer;
    };
    std::set<uint32_t> maps;                     // the shadow maps' variables
    std::map<uint32_t, Load> loads;              // result -> what it loaded
    std::map<uint32_t, uint32_t> variableTypes;  // variable -> its pointer type
    std::map<uint32_t, uint32_t> bindings;       // variable -> its binding
    // Offset 0 lies in the header, so 0 can stand for "not found".
    size_t firstDecoration = 0, firstFunction = 0;
    for (size_t i = HEADER_WORDS; i < spirv.size();) {
        const uint32_t words = spirv[i] >> 16, op = spirv[i] & 0xFFFFu;
        if (words == 0 || i + words > spirv.size()) return false;  // malformed: left as it is
        if (op == OP_NAME && words > 2) {
            const char* text = reinterpret_cast<const char*>(&spirv[i + 2]);
            if (hlslShadowMapName(std::string(text, strnlen(text, (words - 2) * 4)))) maps.insert(spirv[i + 1]);
        } else if (op == OP_DECORATE && words > 2) {
            if (!firstDecoration) firstDecoration = i;
            if (words == 4 && spirv[i + 2] == DECORATION_BINDING) bindings[spirv[i + 1]] = spirv[i + 3];
        } else if (op == OP_VARIABLE && words > 3) {
            variableTypes[spirv[i + 2]] = spirv[i + 1];
        } else if (op == OP_LOAD && words > 3) {
            loads[spirv[i + 2]] = {spirv[i + 1], spirv[i + 3]};
        } else if (op == OP_FUNCTION && !firstFunction) {
            firstFunction = i;
        }
        i += words;
    }
    if (maps.empty() || !firstDecoration || !firstFunction) return false;

    // One twin variable per sampler a shadow map is read through, made on first use.
    struct Twin {
        uint32_t variable, samplerType, pointerType, binding;
    };
    std::map<uint32_t, Twin> twins;  // sampler variable -> its twin
    uint32_t bound = spirv[BOUND_WORD];
    std::vector<uint32_t> out(spirv.begin(), spirv.begin() + HEADER_WORDS);
    std::vector<uint32_t> body;  // the functions, with the rewritten reads
    for (size_t i = firstFunction; i < spirv.size();) {
        const uint32_t words = spirv[i] >> 16, op = spirv[i] & 0xFFFFu;
        std::vector<uint32_t> copy(spirv.begin() + long(i), spirv.begin() + long(i + words));
        i += words;
        if (op != OP_SAMPLED_IMAGE || words != 5) {
            body.insert(body.end(), copy.begin(), copy.end());
            continue;
        }
        const auto image = loads.find(copy[3]), sampler = loads.find(copy[4]);
        // A read is rewritten only when both operands come straight from loads, the image from a
        // shadow map and the sampler from a variable with a known binding; others are copied
        // unchanged.
        if (image == loads.end() || !maps.count(image->second.pointer) || sampler == loads.end() ||
            !variableTypes.count(sampler->second.pointer) || !bindings.count(sampler->second.pointer)) {
            body.insert(body.end(), copy.begin(), copy.end());
            continue;
        }
        const uint32_t original = sampler->second.pointer;
        auto twin = twins.find(original);
        if (twin == twins.end()) {
            // With a bound of 50, the first read through a sampler makes twin 50 and load 51, the
            // next through the same sampler only load 52, and the bound ends at 53. A sampler at
            // binding 1 gets its twin at 17.
            twin = twins
                       .emplace(original, Twin{bound++, sampler->second.type, variableTypes[original],
                                               bindings[original] + D3D12_POINT_SAMPLER_SHIFT})
                       .first;
        }
        const uint32_t loaded = bound++;
        body.insert(body.end(), {instruction(OP_LOAD, 4), twin->second.samplerType, loaded, twin->second.variable});
        copy[4] = loaded;
        body.insert(body.end(), copy.begin(), copy.end());
    }
    if (twins.empty()) return false;

    constexpr uint32_t STORAGE_UNIFORM_CONSTANT = 0;
    for (size_t i = HEADER_WORDS; i < firstFunction;) {
        const uint32_t words = spirv[i] >> 16;
        // SPIR-V fixes the order of a module's sections, so the new decorations go in just before
        // the first existing one.
        if (i == firstDecoration) {
            for (const auto& [original, twin] : twins) {
                out.insert(out.end(), {instruction(OP_DECORATE, 4), twin.variable, DECORATION_DESCRIPTOR_SET, 0});
                out.insert(out.end(), {instruction(OP_DECORATE, 4), twin.variable, DECORATION_BINDING, twin.binding});
            }
        }
        out.insert(out.end(), spirv.begin() + long(i), spirv.begin() + long(i + words));
        i += words;
    }
    // After every type and global, before the first function.
    for (const auto& [original, twin] : twins)
        out.insert(out.end(), {instruction(OP_VARIABLE, 4), twin.pointerType, twin.variable, STORAGE_UNIFORM_CONSTANT});
    out.insert(out.end(), body.begin(), body.end());
    out[BOUND_WORD] = bound;
    spirv = std::move(out);
    return true;
}
