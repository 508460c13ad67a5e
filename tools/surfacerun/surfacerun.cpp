// surfacerun FORMULA [--decl TEXT] [--cell S] [--level L] [--obj OUT.obj]
// Compiles the formula (and the declarations) into a formula surface builder and polygonises it on
// the empty main scene, with the level and the cell size given (0 and 0.5 by default; the tolerance is
// the built-in's 1e-4). Prints, one fact a line (%g numbers):
//   compiled 0|1
//   cells <N^3>
//   vertices <V> faces <F> position <x y z>
// A formula that does not compile prints its errors on standard error and ends with status 1.
// --obj writes the mesh in world coordinates (v, vn, f).

#include "modelling/surface_builder.h"
#include "tool_args.h"
#include "tool_obj.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* USAGE =
    "usage: surfacerun FORMULA [--decl TEXT] [--cell S] [--level L] [--obj OUT.obj]\n"
    "Compiles and polygonises a surface formula; prints compiled 0|1, the cell count and the mesh.\n";

bool readFloat(ToolArgs& args, const char* name, float* out) {
    const char* text = args.value(name);
    if (text == nullptr) return true;
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(text, &end);
    if (end == text || *end != '\0' || errno != 0 || !std::isfinite(v)) {
        args.usageError(std::string(name) + ": not a number: " + text);
        return false;
    }
    *out = v;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    ToolArgs args("surfacerun", USAGE, {{"--decl", true}, {"--cell", true}, {"--level", true}, {"--obj", true}});
    if (!args.read(argc, argv, 1, 1)) return args.status();
    float cell = 0.5f, level = 0.0f;
    if (!readFloat(args, "--cell", &cell) || !readFloat(args, "--level", &level)) return TOOL_USAGE;
    const char* declarations = args.value("--decl");

    SurfaceBuilder* builder = surfaceCreate();
    std::vector<std::string> errors;
    const int32_t compiled = surfaceCompileFormula(builder, args.file(0), declarations ? declarations : "", &errors);
    std::printf("compiled %d\n", compiled);
    for (const std::string& e : errors) std::fprintf(stderr, "surfacerun: %s\n", e.c_str());
    int status = compiled ? TOOL_OK : TOOL_REFUSED;
    if (compiled) {
        surfaceSetLevel(builder, level, 1e-4f);
        builder->cellSize = cell;
        std::printf("cells %d\n", surfacePolygonize(builder));
        const MeshObject& m = builder->mesh;
        std::printf("vertices %d faces %d position %g %g %g\n", m.vertexCount, m.faceCount, double(m.position.x),
                    double(m.position.y), double(m.position.z));
        if (const char* out = args.value("--obj"); out != nullptr && !toolWriteObj(m, out, "Surfaces"))
            status = args.refuse(std::string("\"") + out + "\": cannot be written");
    }
    surfaceDelete(builder);
    return status;
}
