#pragma once

// Writers of the four model-file formats for tests and the fuzz corpora.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/packing/packed_section.h"

struct ModelBytes {
    std::vector<uint8_t> b;
    ModelBytes& raw(const void* p, size_t n)
    {
        const auto* c = static_cast<const uint8_t*>(p);
        b.insert(b.end(), c, c + n);
        return *this;
    }
    ModelBytes& tag(const char* t) { return raw(t, 4); }
    ModelBytes& text(const char* t) { return raw(t, std::strlen(t)); }
    ModelBytes& str(const std::string& t) { return raw(t.c_str(), t.size() + 1); }
    ModelBytes& i32(int32_t v) { return raw(&v, 4); }
    ModelBytes& u16(uint16_t v) { return raw(&v, 2); }
    ModelBytes& f32(float v) { return raw(&v, 4); }
    ModelBytes& f32s(std::initializer_list<float> v)
    {
        for (float f : v)
            f32(f);
        return *this;
    }
    ModelBytes& zeros(size_t n)
    {
        b.insert(b.end(), n, 0);
        return *this;
    }
    // Node record: name, parent, position, rotation x y z w, scale, then the pivot defaults.
    ModelBytes& node(const std::string& name, int32_t parent, std::initializer_list<float> rotationXyzw = {0, 0, 0, 1})
    {
        str(name).i32(parent).f32s({1, 2, 3}).f32s(rotationXyzw).f32s({1, 1, 1});
        return f32s({0, 0, 0}).f32s({0, 0, 0, 1}).f32s({1, 1, 1});
    }
};

// "3Dv1.1": the chunk stream packed into section A; section B empty unless given.
inline std::vector<uint8_t> model3dv11File(const std::vector<uint8_t>& a, const std::vector<uint8_t>& bPart = {})
{
    ModelBytes f;
    f.text("xyz3Dv1.1").zeros(28);
    for (const std::vector<uint8_t>* part : {&a, &bPart}) {
        if (part->empty()) {
            f.i32(0).i32(0);
            continue;
        }
        auto packed = packZlibDefault(part->data(), part->size());
        f.i32(int32_t(packed->storedSize)).i32(int32_t(packed->rawSize)).raw(packed->data.data(), packed->storedSize);
    }
    return f.b;
}

// A "MESH" chunk of a triangle (faces tagged 1, material 0), optionally skinned with `influences`
// weights per vertex.
inline ModelBytes& modelMeshChunk(ModelBytes& s, int32_t id, const std::string& name, int32_t influences = -1)
{
    s.tag("MESH").i32(influences >= 0 ? 4 : 0).i32(id).node(name, -1);
    s.i32(3).i32(1);
    s.f32s({0, 0, 0, 0, 0}).f32s({1, 0, 0, 1, 0}).f32s({0, 1, 0, 0, 1});
    s.i32(0).i32(1).i32(2).i32(1).i32(0);
    if (influences >= 0) {
        s.i32(0);
        for (int v = 0; v < 3; ++v) {
            s.i32(influences);
            for (int k = 0; k < influences; ++k)
                s.f32s({float(k), 0, 0});
            for (int k = 0; k < influences; ++k)
                s.i32(k).i32(k + 10).f32(1.0f / float(influences));
        }
        s.i32(2).zeros(16);
    }
    return s;
}
