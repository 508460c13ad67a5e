// The input as a font in memory, opened the way the 3D-text font opens a file (face 0 at the
// 128-pixel em); glyph solids, plain and bevelled, for characters taken from the input. Every face
// of a solid names vertices of its own mesh and no vertex is NaN.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "gui/fonts/text3d_font.h"
#include "mesh/mesh_record.h"

namespace {

void check(const MeshObject* m)
{
    if (m == nullptr)
        return;
    for (int32_t f = 0; f < m->faceCount; ++f) {
        const MeshFace& face = m->faces[f];
        if (face.v0 < 0 || face.v1 < 0 || face.v2 < 0 || face.v0 >= m->vertexCount || face.v1 >= m->vertexCount ||
            face.v2 >= m->vertexCount)
            std::abort();
    }
    for (int32_t v = 0; v < m->vertexCount; ++v)
        if (std::isnan(m->vertices[v].position.x) || std::isnan(m->vertices[v].position.z))
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Text3DFont* font = [] {
        auto* f = new Text3DFont;
        font3dInitFont(*f);
        font3dResetFont(*f);
        return f;
    }();
    if (size < 4 || !font3dOpenMemoryFace(*font, data, int64_t(size)))
        return 0;
    // Characters from the bytes at the end (glyph tables sit early in a font), plus a few letters.
    const uint8_t letters[] = {'A', 'O', '8', 'i', ' '};
    for (int k = 0; k < 8; ++k) {
        const int32_t ch = k < 5 ? letters[k] : data[size - 1 - size_t(k - 5) % size];
        for (int32_t mode : {0, 2}) {
            font3dBuildGlyphMesh(*font, ch, 2, mode);
            check(font->glyphMeshes[ch]);
        }
    }
    font3dFreeFont(*font);
    // The face reads the caller's bytes: it goes before they do.
    FT_Done_Face(font->face);
    font->face = nullptr;
    return 0;
}
