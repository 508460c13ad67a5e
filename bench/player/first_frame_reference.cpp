// The start-up reference of the player benchmark: the least a program can do to show the player's
// first picture. It opens the same window through SDL, makes the same OpenGL 4.5 core context,
// compiles one vertex and one pixel program, presents one cleared frame and says so on standard
// error ("startup: first frame presented"). Then it draws `frames` frames of `quads` quads each,
// one draw per quad as the player's 2D calls do, says so ("startup: frames ended") and ends.
//   first_frame_reference [frames] [quads]

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include "tool_args.h"

namespace {

const char* const VERTEX_TEXT =
    "#version 450\n"
    "layout(location=0) in vec2 p;\n"
    "uniform vec4 place;\n"
    "void main() { gl_Position = vec4(place.xy + p * place.zw, 0.0, 1.0); }\n";
const char* const PIXEL_TEXT =
    "#version 450\n"
    "uniform vec4 colour;\n"
    "layout(location=0) out vec4 o;\n"
    "void main() { o = colour; }\n";

GLuint compile(GLenum stage, const char* text) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("first_frame_reference",
                  "usage: first_frame_reference [FRAMES [QUADS]]\n"
                  "A minimal SDL and OpenGL 4.5 program: a window of the desktop's size, its first frame presented,\n"
                  "then FRAMES frames (0) of QUADS quads (0) each; the player's start-up benchmark times it.\n",
                  {});
    if (!args.read(argc, argv, 0, 2)) return args.status();
    const int frames = args.file(0) ? std::atoi(args.file(0)) : 0;
    const int quads = args.file(1) ? std::atoi(args.file(1)) : 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) mode.w = 1024, mode.h = 768;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("reference", 0, 0, mode.w, mode.h, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no OpenGL 4.5 context: %s\n", SDL_GetError());
        return 1;
    }
    const GLuint vs = compile(GL_VERTEX_SHADER, VERTEX_TEXT), ps = compile(GL_FRAGMENT_SHADER, PIXEL_TEXT);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, ps);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!vs || !ps || !linked) {
        std::fprintf(stderr, "the programs did not compile\n");
        return 1;
    }
    glViewport(0, 0, mode.w, mode.h);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    std::fprintf(stderr, "startup: first frame presented\n");

    static const float UNIT_QUAD[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    GLuint array = 0, buffer = 0;
    glCreateVertexArrays(1, &array);
    glCreateBuffers(1, &buffer);
    glNamedBufferData(buffer, sizeof(UNIT_QUAD), UNIT_QUAD, GL_STATIC_DRAW);
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glUseProgram(program);
    const GLint place = glGetUniformLocation(program, "place"), colour = glGetUniformLocation(program, "colour");
    for (int f = 0; f < frames; ++f) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int q = 0; q < quads; ++q) {
            glUniform4f(place, -0.9f + 0.1f * float(q % 16), 0.8f - 0.1f * float(q / 16 % 16), 0.08f, 0.08f);
            glUniform4f(colour, float(q & 1), float(f & 1), 1.0f, 1.0f);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        // A window's swap sends the frame's work to be drawn; under a driver whose windows are
        // off-screen buffers the swap does nothing, and a frame not sent is never drawn.
        glFlush();
        SDL_GL_SwapWindow(window);
    }
    if (frames > 0) std::fprintf(stderr, "startup: frames ended\n");
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
