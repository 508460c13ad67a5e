// Bytes as glyph-like outlines: a point table (repeated, collinear and non-finite points come from the
// bytes) and outlines of indices into it, some out of range. Triangulation, the orientation test and
// the clean-up must end, and every output triangle must index the output vertices.
#include "mesh/mesh_record.h"
#include "mesh/topology/coplanar_simplify.h"
#include "mesh/topology/polygon_triangulate.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t next() { return at < size ? data[at++] : 0; }
    float coordinate()
    {
        const uint8_t kind = next();
        if (kind == 255) {
            float f;
            uint8_t raw[4] = {next(), next(), next(), next()};
            std::memcpy(&f, raw, 4);
            return f; // any bit pattern, NaN and infinities included
        }
        return float(kind) / 16.0f;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes in{data, size};
    const int32_t pointCount = in.next() % 48;
    std::vector<MeshVertex> points(static_cast<size_t>(pointCount));
    for (MeshVertex& p : points)
        p.position = {in.coordinate(), in.coordinate(), 0.0f};
    const OutlineSource source{points.data(), pointCount};
    const Vec3 n{0, 0, in.next() % 2 == 0 ? 1.0f : -1.0f};
    OutlineList list{};
    const int32_t outlines = in.next() % 5;
    for (int32_t k = 0; k < outlines; ++k) {
        Outline* o = outlineListAppendNew(list);
        const int32_t length = in.next() % 40;
        for (int32_t i = 0; i < length; ++i)
            intListAppend(o->points, int32_t(in.next()) - 4); // some below 0, some past the table
    }
    for (ListNode<Outline*>* node = list.first; node != nullptr; node = node->next) {
        outlineTurnsWith(*node->value, 1, source, n);
        IntList inRange{};
        for (IntListNode* i = node->value->points.first; i != nullptr; i = i->next)
            if (i->value >= 0 && i->value < pointCount)
                intListAppend(inRange, i->value);
        meshCleanOutline(inRange, points.data());
        listFreeAllNodes(inRange);
    }
    TriangulationOutput out;
    polygonTriangulate(source, list, n, out, 0, 0, 0, 0);
    if (list.count != 0)
        std::abort();
    for (const TriangleRecord& t : out.triangles)
        for (int32_t i : {t.i0, t.i1, t.i2})
            if (i < 0 || size_t(i) >= out.vertices.size())
                std::abort();
    if (out.vertices.size() > points.size())
        std::abort();
    return 0;
}
