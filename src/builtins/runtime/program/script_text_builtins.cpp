// Line-based script texts: the chosen added object's property text read line by line, labels found
// in it, and the search of string arrays for the next line of code.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"
#include "builtins/runtime/text/text_routines.h"

#include "mesh/mesh_record.h"
#include "scene/objects/object_script_cursor.h"
#include "scene/scene_context.h"
#include "script/script_records.h"
#include "shader/text/text_routines.h"

#include <cstring>
#include <iterator>
#include <string>

namespace {

constexpr size_t LABEL_MAX = 509;

// The chosen object's property text; null when none is chosen (or it has none).
const char* chosenText() {
    const int32_t object = objectScriptCursor.object;
    SceneContext* scene = currentScene;
    if (!scene || object < 0 || object >= SCENE_OBJECTS) return nullptr;
    const MeshObject* mesh = scene->addedObjects[object];
    return mesh ? mesh->text : nullptr;
}

bool chosen() { return objectScriptCursor.object >= 0; }

int32_t YUB_MSABI gotoLabel(ScriptVariable* args, int32_t*, const char*) {
    if (!chosen()) return 0;
    const RuntimeText label = runtimeText(&args[0]);
    std::string marker = "[";
    if (label.readable()) marker.append(label.text, std::min<size_t>(size_t(label.length()), LABEL_MAX));
    marker += "]";
    const char* text = chosenText();
    int32_t count = 0;
    int32_t cursor = 0;
    // Lines are read into this thread's line buffer; the found one is flattened there.
    while (const char* line = text ? txtNextLine(text, cursor) : nullptr) {
        if (std::strstr(line, marker.c_str())) {
            char* kept = const_cast<char*>(line);
            textFlattenLines(kept);
            objectScriptCursor.line = count;
            objectScriptCursor.lineText = kept;
            return count;
        }
        ++count;
    }
    objectScriptCursor.line = -1;
    objectScriptCursor.lineText = nullptr;
    return count;
}

int32_t YUB_MSABI getNbLine(ScriptVariable*, int32_t*, const char*) {
    if (!chosen()) return -1;
    const char* text = chosenText();
    int32_t count = 0;
    int32_t cursor = 0;
    while (text && txtNextLine(text, cursor)) ++count;
    objectScriptCursor.lineCount = count;
    return count;
}

int32_t YUB_MSABI nextcodeline(ScriptVariable* args, int32_t*, const char*) {
    const RuntimeText code = runtimeText(&args[0]);
    const int32_t line = args[1].intValue;
    const int32_t sizeline = args[2].intValue;
    const int32_t nblinemax = args[3].intValue;
    if (!code.present() || sizeline <= 0 || nblinemax < 0 || !runtimeElementsInside(code, sizeline, nblinemax))
        return -1;
    for (int64_t i = int64_t(line) + 1; i < nblinemax; ++i)
        if (i >= 0 && code.text[i * sizeline] != '\0') return int32_t(i);
    return -1;
}

// Line `line` of the chosen text, read from the start, flattened in this thread's line buffer.
int32_t YUB_MSABI setLine(ScriptVariable* args, int32_t*, const char*) {
    const int32_t line = args[0].intValue;
    if (!chosen()) return 0;
    objectScriptCursor.lineText = nullptr;
    if (line >= objectScriptCursor.lineCount) {
        objectScriptCursor.line = -1;
        return 0;
    }
    objectScriptCursor.line = line;
    if (line < 0) return 0;
    const char* text = chosenText();
    const char* read = nullptr;
    int32_t cursor = 0;
    for (int32_t k = 0; text && k <= line; ++k) read = txtNextLine(text, cursor);
    if (read) {
        char* kept = const_cast<char*>(read);
        textFlattenLines(kept);
        objectScriptCursor.lineText = kept;
    }
    return line + 1;
}

const RuntimeIntRow scriptTextIntRows[] = {
    {"int setLine(int line)", setLine},
    {"int gotoLabel(char *label)", gotoLabel},
    {"int getNbLine()", getNbLine},
    {"int nextcodeline(char * _code,int line,int sizeline,int nblinemax)", nextcodeline},
};

}  // namespace

RuntimeRowList scriptTextBuiltinRows() { return {scriptTextIntRows, int32_t(std::size(scriptTextIntRows)), nullptr, 0}; }
