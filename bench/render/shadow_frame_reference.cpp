// The reference of render_frame_cost_bench: the least work a shadowed frame of the lit scenes needs,
// with SDL and OpenGL 4.5 only. It reads the triangles, the camera and the lights that the benchmark
// wrote from the loaded scene, then draws `frames` frames: for each shadow-casting light one
// depth-only pass per map (the sun one 2048 x 2048 orthographic map, a point light its four
// 1024 x 1024 face maps, a spot light one), then one lit pass into the window (the ambient colour,
// each light's diffuse term and fall-off, the depth compare against its map). No frame waits for
// the one before. The lines "startup: OPEN()" (set up), "startup: first frame presented" and
// "startup: frames ended" go to standard error, as the player's start-up trace writes them.
//   shadow_frame_reference SCENE_FILE FRAMES

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "tool_args.h"

namespace {

// These repeat the array sizes written out in LIT_PIXEL, [4] for the lights and [12] for `layers`,
// and must change together with them. Three point lights of four maps each fill the 12 layers; the
// sun uses none.
constexpr int MAX_LIGHTS = 4, MAX_LAYERS = 12;

struct Light {
    int32_t kind = 0;  // 0 the sun, 1 a point light, 2 a spot light
    float position[3], direction[3], colour[3];
    float attenuation = 0, range = 0;
    int32_t mapSize = 0;
    // The number of maps is not stored: it is the size divided by 16.
    std::vector<float> maps;  // 16 floats a map, column-major
};

struct Scene {
    int32_t width = 0, height = 0;
    float ambient = 0;
    float camera[16];
    std::vector<Light> lights;
    // Six floats a corner, three corners a triangle, with no index list.
    std::vector<float> corners;  // position and normal
};

// Reads the fields in file order, without padding and in the machine's own byte order. On false,
// `s` may be partly filled, so the caller must not use it.
bool readScene(const char* path, Scene* s) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    bool ok = true;
    // After the first short read or refused value this reads nothing more, so a run of calls needs
    // just one check at its end.
    const auto get = [&](void* p, size_t n) { ok = ok && std::fread(p, 1, n, f) == n; };
    char magic[4] = {};
    get(magic, 4);
    ok = ok && std::memcmp(magic, "SHFR", 4) == 0;
    get(&s->width, 4);
    get(&s->height, 4);
    get(&s->ambient, 4);
    get(s->camera, 64);
    int32_t count = 0;
    get(&count, 4);
    // The count is checked before it drives the loop, because main indexes arrays of MAX_LIGHTS
    // with it. Zero is accepted and gives a scene with ambient light alone.
    ok = ok && count >= 0 && count <= MAX_LIGHTS;
    for (int32_t i = 0; ok && i < count; ++i) {
        Light l;
        get(&l.kind, 4);
        get(l.position, 12);
        get(l.direction, 12);
        get(l.colour, 12);
        get(&l.attenuation, 4);
        get(&l.range, 4);
        get(&l.mapSize, 4);
        int32_t maps = 0;
        get(&maps, 4);
        // Checked before the resize, since the count comes from the file. Every light that is kept
        // has at least one matrix.
        ok = ok && maps > 0 && maps <= 4 && l.mapSize > 0 && l.mapSize <= 4096;
        if (!ok) break;
        l.maps.resize(size_t(maps) * 16);
        get(l.maps.data(), l.maps.size() * 4);
        s->lights.push_back(l);
    }
    int32_t vertices = 0;
    get(&vertices, 4);
    // An empty mesh is refused. The upper bound keeps the allocation below about 403 MB, at 24
    // bytes a corner.
    ok = ok && vertices > 0 && vertices < (1 << 24);
    if (ok) {
        s->corners.resize(size_t(vertices) * 6);
        get(s->corners.data(), s->corners.size() * 4);
    }
    std::fclose(f);
    return ok;
}

// Reads attribute 0 only, so the depth passes can use the same vertex array as the lit pass and
// ignore the normals.
const char* const DEPTH_VERTEX =
    "#version 450\n"
    "layout(location=0) in vec3 p;\n"
    "uniform mat4 m;\n"
    "void main() { gl_Position = m * vec4(p, 1.0); }\n";
// Empty because the depth is written without it and the map framebuffers have no colour
// attachment.
const char* const DEPTH_PIXEL = "#version 450\nvoid main() {}\n";

// Position and normal pass through unchanged: the corners are already in the space of the lights,
// so there is no object matrix.
const char* const LIT_VERTEX =
    "#version 450\n"
    "layout(location=0) in vec3 p;\n"
    "layout(location=1) in vec3 n;\n"
    "uniform mat4 camera;\n"
    "out vec3 wp;\n"
    "out vec3 wn;\n"
    "void main() { wp = p; wn = n; gl_Position = camera * vec4(p, 1.0); }\n";
const char* const LIT_PIXEL =
    "#version 450\n"
    "in vec3 wp;\n"
    "in vec3 wn;\n"
    "uniform float ambient;\n"
    "uniform int lightCount;\n"
    "uniform int kind[4];\n"
    "uniform vec3 lpos[4];\n"
    "uniform vec3 ldir[4];\n"
    "uniform vec3 lcol[4];\n"
    "uniform float latt[4];\n"
    "uniform float lrange[4];\n"
    "uniform int firstLayer[4];\n"
    "uniform mat4 sunMatrix;\n"
    "uniform mat4 layers[12];\n"
    "uniform vec3 faces[4];\n"
    "layout(binding=0) uniform sampler2DShadow sunMap;\n"
    "layout(binding=1) uniform sampler2DArrayShadow faceMaps;\n"
    "layout(location=0) out vec4 o;\n"
    "vec3 mapPoint(mat4 m) {\n"
    "    vec4 c = m * vec4(wp, 1.0);\n"
    "    vec3 q = c.xyz / c.w;\n"
    "    return vec3(q.xy * 0.5 + 0.5, q.z);\n"
    "}\n"
    "bool inside(vec3 q) { return all(greaterThanEqual(q, vec3(0.0))) && all(lessThanEqual(q, vec3(1.0))); }\n"
    "void main() {\n"
    "    vec3 N = normalize(wn);\n"
    "    vec3 sum = vec3(ambient);\n"
    "    for (int i = 0; i < lightCount; ++i) {\n"
    "        if (kind[i] == 0) {\n"
    "            vec3 q = mapPoint(sunMatrix);\n"
    "            float seen = inside(q) ? texture(sunMap, vec3(q.xy, q.z - 0.002)) : 1.0;\n"
    "            sum += lcol[i] * abs(dot(N, ldir[i])) * seen;\n"
    "            continue;\n"
    "        }\n"
    "        vec3 toLight = lpos[i] - wp;\n"
    "        float r = length(toLight);\n"
    "        float fall = clamp((lrange[i] - r) / (0.3 * lrange[i]), 0.0, 1.0) / max(latt[i] * r, 1e-3);\n"
    "        float b = abs(dot(N, toLight / r));\n"
    "        int layer = firstLayer[i];\n"
    "        if (kind[i] == 1) {\n"
    "            vec3 d = -toLight;\n"
    "            int best = 0;\n"
    "            for (int k = 1; k < 4; ++k) if (dot(d, faces[k]) > dot(d, faces[best])) best = k;\n"
    "            layer += best;\n"
    "        }\n"
    "        vec3 q = mapPoint(layers[layer]);\n"
    "        float seen = inside(q) ? texture(faceMaps, vec4(q.xy, float(layer), q.z - 0.0005)) : (kind[i] == 2 ? 0.0 : 1.0);\n"
    "        sum += lcol[i] * max(2.0 * b * fall, 0.0) * seen;\n"
    "    }\n"
    "    o = vec4(min(sum, vec3(1.0)), 1.0);\n"
    "}\n";

// Returns 0 after printing the log when the text does not compile; GL never gives 0 to a real
// shader, so callers can test for it.
GLuint compile(GLenum stage, const char* text) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "%s\n", log);
        return 0;
    }
    return shader;
}

// Both shaders are compiled before either is tested, so errors in both are printed in one run. A
// failed link gives 0 as well.
GLuint link(const char* vertex, const char* pixel) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex), ps = compile(GL_FRAGMENT_SHADER, pixel);
    if (!vs || !ps) return 0;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, ps);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked ? program : 0;
}

// `layers` counts only for the array target; a plain 2D texture ignores it.
GLuint depthTexture(GLenum target, int size, int layers) {
    GLuint t = 0;
    glCreateTextures(target, 1, &t);
    if (target == GL_TEXTURE_2D_ARRAY)
        glTextureStorage3D(t, 1, GL_DEPTH_COMPONENT24, size, size, layers);
    else
        glTextureStorage2D(t, 1, GL_DEPTH_COMPONENT24, size, size);
    // With nearest filtering each lookup is a single compare that gives 0 or 1, so shadow edges
    // are hard.
    glTextureParameteri(t, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTextureParameteri(t, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTextureParameteri(t, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTextureParameteri(t, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The shadow samplers in LIT_PIXEL need this mode. A lookup gives 1 when the point's depth is
    // at most the stored depth, which means nothing nearer to the light covers it.
    glTextureParameteri(t, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTextureParameteri(t, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    return t;
}

// A negative `layer` attaches the whole texture, as the sun's map needs; otherwise that one layer
// of the array is attached.
GLuint depthTarget(GLuint texture, int layer) {
    GLuint fb = 0;
    glCreateFramebuffers(1, &fb);
    if (layer >= 0)
        glNamedFramebufferTextureLayer(fb, GL_DEPTH_ATTACHMENT, texture, 0, layer);
    else
        glNamedFramebufferTexture(fb, GL_DEPTH_ATTACHMENT, texture, 0);
    glNamedFramebufferDrawBuffer(fb, GL_NONE);
    glNamedFramebufferReadBuffer(fb, GL_NONE);
    return fb;
}

// `matrix` points into the `maps` of a light in the scene, so the scene's lights must stay
// unchanged for as long as the passes are used.
struct DepthPass {
    GLuint framebuffer;
    int size;
    const float* matrix;
};

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("shadow_frame_reference",
                  "usage: shadow_frame_reference SCENE_FILE FRAMES\n"
                  "Draws the shadowed frame of a scene file of render_frame_cost_bench FRAMES times with SDL and\n"
                  "OpenGL 4.5 alone, the benchmark's reference.\n",
                  {});
    if (!args.read(argc, argv, 2, 2)) return args.status();
    Scene scene;
    if (!readScene(args.file(0), &scene))
        return args.refuse(std::string("\"") + args.file(0) + "\" is not a scene file of render_frame_cost_bench");
    const int frames = std::atoi(args.file(1));
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("reference", 0, 0, scene.width, scene.height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    // A failed window leaves the context null too, so the one test below covers both.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no OpenGL 4.5 context: %s\n", SDL_GetError());
        return 1;
    }
    // Without this a swap could wait for the display's refresh, and the frame times would show the
    // refresh rate instead of the work.
    SDL_GL_SetSwapInterval(0);
    const GLuint depthProgram = link(DEPTH_VERTEX, DEPTH_PIXEL), litProgram = link(LIT_VERTEX, LIT_PIXEL);
    if (!depthProgram || !litProgram) {
        std::fprintf(stderr, "the programs did not compile\n");
        return 1;
    }

    GLuint array = 0, buffer = 0;
    glCreateVertexArrays(1, &array);
    glCreateBuffers(1, &buffer);
    glNamedBufferStorage(buffer, GLsizeiptr(scene.corners.size() * 4), scene.corners.data(), 0);
    // The stride of 24 bytes is one corner of six floats, with the position at byte 0 and the
    // normal at byte 12.
    glVertexArrayVertexBuffer(array, 0, buffer, 0, 24);
    glVertexArrayAttribFormat(array, 0, 3, GL_FLOAT, GL_FALSE, 0);
    glVertexArrayAttribFormat(array, 1, 3, GL_FLOAT, GL_FALSE, 12);
    glVertexArrayAttribBinding(array, 0, 0);
    glVertexArrayAttribBinding(array, 1, 0);
    glEnableVertexArrayAttrib(array, 0);
    glEnableVertexArrayAttrib(array, 1);
    const GLsizei corners = GLsizei(scene.corners.size() / 6);

    // The maps: the sun's own texture, every other light's maps as layers of one array.
    int layerCount = 0;
    // Counted before the array is created because its storage cannot grow afterwards. A sun, two
    // point lights of four maps and a spot light of one give 9 layers.
    for (const Light& l : scene.lights)
        if (l.kind != 0) layerCount += int(l.maps.size() / 16);
    if (layerCount > MAX_LAYERS) return 1;
    const GLuint sunMap = depthTexture(GL_TEXTURE_2D, 2048, 1);
    // A texture array cannot have zero layers, so one is made even when no light needs it.
    const GLuint faceMaps = depthTexture(GL_TEXTURE_2D_ARRAY, 1024, layerCount > 0 ? layerCount : 1);
    std::vector<DepthPass> passes;
    // Zeroed because all MAX_LIGHTS entries are uploaded whatever the light count.
    int firstLayer[MAX_LIGHTS] = {}, kinds[MAX_LIGHTS] = {};
    float positions[MAX_LIGHTS * 3] = {}, directions[MAX_LIGHTS * 3] = {}, colours[MAX_LIGHTS * 3] = {};
    float attenuations[MAX_LIGHTS] = {}, ranges[MAX_LIGHTS] = {};
    std::vector<float> layerMatrices;
    const float* sunMatrix = nullptr;
    int layer = 0;
    for (size_t i = 0; i < scene.lights.size(); ++i) {
        const Light& l = scene.lights[i];
        kinds[i] = l.kind;
        std::memcpy(&positions[i * 3], l.position, 12);
        std::memcpy(&directions[i * 3], l.direction, 12);
        std::memcpy(&colours[i * 3], l.colour, 12);
        attenuations[i] = l.attenuation;
        ranges[i] = l.range;
        // The layer where this light's maps begin. The sun does not advance it, so a sun, a
        // four-map point light and a spot light get 0, 0 and 4.
        firstLayer[i] = layer;
        for (size_t m = 0; m < l.maps.size() / 16; ++m) {
            const float* matrix = &l.maps[m * 16];
            if (l.kind == 0) {
                passes.push_back({depthTarget(sunMap, -1), 2048, matrix});
                sunMatrix = matrix;
            } else {
                // The framebuffers are made once here, so the frame loop only binds them.
                passes.push_back({depthTarget(faceMaps, layer), l.mapSize, matrix});
                // Appended in step with `layer`, so that layers[k] in the shader is the matrix
                // that layer k of the texture was drawn with.
                layerMatrices.insert(layerMatrices.end(), matrix, matrix + 16);
                ++layer;
            }
        }
    }
    // Four unit vectors towards the corners of a tetrahedron (0.57735 is 1/√3), in the order of a
    // point light's maps. The shader takes the one with the largest dot product: straight down,
    // (0, -1, 0), ties entries 1 and 3 at 0.577, and the strict compare keeps entry 1.
    static const float FACES[12] = {0.57735f,  0.57735f, 0.57735f,  0.57735f,  -0.57735f, -0.57735f,
                                    -0.57735f, 0.57735f, -0.57735f, -0.57735f, -0.57735f, 0.57735f};
    // glUniform calls write to the program in use, so this must come first. The program keeps the
    // values, so the frame loop does not send them again.
    glUseProgram(litProgram);
    const auto at = [&](const char* name) { return glGetUniformLocation(litProgram, name); };
    glUniformMatrix4fv(at("camera"), 1, GL_FALSE, scene.camera);
    glUniform1f(at("ambient"), scene.ambient);
    glUniform1i(at("lightCount"), GLint(scene.lights.size()));
    glUniform1iv(at("kind"), MAX_LIGHTS, kinds);
    glUniform3fv(at("lpos"), MAX_LIGHTS, positions);
    glUniform3fv(at("ldir"), MAX_LIGHTS, directions);
    glUniform3fv(at("lcol"), MAX_LIGHTS, colours);
    glUniform1fv(at("latt"), MAX_LIGHTS, attenuations);
    glUniform1fv(at("lrange"), MAX_LIGHTS, ranges);
    glUniform1iv(at("firstLayer"), MAX_LIGHTS, firstLayer);
    glUniform3fv(at("faces"), 4, FACES);
    // Skipped without a sun; the shader reads this matrix only for a light of kind 0.
    if (sunMatrix) glUniformMatrix4fv(at("sunMatrix"), 1, GL_FALSE, sunMatrix);
    if (layer > 0) glUniformMatrix4fv(at("layers"), layer, GL_FALSE, layerMatrices.data());
    const GLint depthMatrix = glGetUniformLocation(depthProgram, "m");

    // Clip depth runs from 0 to 1 instead of -1 to 1. That is why mapPoint rescales only x and y
    // and inside() can test z as it is; the matrices in the scene file have to suit this range.
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    glBindVertexArray(array);
    // The unit numbers match the binding= values in LIT_PIXEL. The textures can stay bound while
    // the depth passes draw into them, because the depth program samples nothing.
    glBindTextureUnit(0, sunMap);
    glBindTextureUnit(1, faceMaps);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClearColor(0, 0, 0, 1);
    std::fprintf(stderr, "startup: OPEN()\n");
    for (int f = 0; f < frames; ++f) {
        glUseProgram(depthProgram);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths away from the light, more on steep slopes, so that a surface
        // does not shadow itself. The shader's small subtractions from q.z work to the same end.
        glPolygonOffset(2.0f, 4.0f);
        for (const DepthPass& p : passes) {
            glBindFramebuffer(GL_FRAMEBUFFER, p.framebuffer);
            glViewport(0, 0, p.size, p.size);
            // Clears the framebuffer just bound, so it has to follow the bind; otherwise the map
            // would keep the depths of the previous frame.
            glClear(GL_DEPTH_BUFFER_BIT);
            glUniformMatrix4fv(depthMatrix, 1, GL_FALSE, p.matrix);
            glDrawArrays(GL_TRIANGLES, 0, corners);
        }
        // The offset is for the maps alone; the window's own depths are drawn without it.
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The map passes left the viewport at a map's size, so it is set back for the window.
        glViewport(0, 0, scene.width, scene.height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(litProgram);
        glDrawArrays(GL_TRIANGLES, 0, corners);
        // An off-screen window's swap sends nothing to be drawn: the flush does.
        glFlush();
        SDL_GL_SwapWindow(window);
        if (f == 0) std::fprintf(stderr, "startup: first frame presented\n");
    }
    // With a count of zero or less the loop draws nothing, and this line is left out as well.
    if (frames > 0) std::fprintf(stderr, "startup: frames ended\n");
    if (const char* capture = std::getenv("SHADOW_FRAME_CAPTURE")) {
        // The last frame as a binary PPM, for looking at by eye.
        std::vector<uint8_t> rgb(size_t(scene.width) * scene.height * 3);
        // The default alignment of 4 would pad the rows: at width 642 a row is 1926 bytes and
        // would take 1928, more than `rgb` has room for.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, scene.width, scene.height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        if (std::FILE* out = std::fopen(capture, "wb")) {
            std::fprintf(out, "P6\n%d %d\n255\n", scene.width, scene.height);
            // GL returns the bottom row first and a PPM starts at the top, so the rows are written
            // in reverse.
            for (int y = scene.height - 1; y >= 0; --y) std::fwrite(&rgb[size_t(y) * scene.width * 3], 1, size_t(scene.width) * 3, out);
            std::fclose(out);
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
