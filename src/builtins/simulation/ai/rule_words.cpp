// The registered condition and action words of rule lines ("conditions:actions") and the tests of
// the current rule line, or of an object's whole property text, for a word. The words are copied
// (they outlive the program that passed them); the rule-line tests of the runtime library read them
// through a read-only view.

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/runtime/maths/rule_line_builtins.h"
#include "builtins/scene/scene_access.h"
#include "host/builtin_text.h"
#include "mesh/mesh_record.h"
#include "scene/objects/object_script_cursor.h"
#include "scene/scene_context.h"
#include "script/run/runtime_error.h"
#include "script/script_records.h"
#include "shader/text/text_routines.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;

constexpr int32_t RULE_WORDS = 32;
constexpr size_t WORD_BYTES = 128;  // the longest word the word test matches, and its terminator
constexpr size_t PART_BYTES = 1024;
constexpr size_t LINE_BYTES = 4096;

struct Word {
    char text[WORD_BYTES];
    int32_t number;
};

Word conditionWords[RULE_WORDS];
int32_t conditionCount = 0;
Word actionWords[RULE_WORDS];
int32_t actionCount = 0;

// The current rule line (the line reader's buffer of this thread, which its users may change), or
// null when there is none.
char* currentRuleLine() { return const_cast<char*>(objectScriptCursor.lineText); }

// Appends a copy of the word; the count, unchanged when the list is full or the word is absent.
int32_t addWord(Word* words, int32_t& count, const char* text, int32_t number) {
    if (text == nullptr || count >= RULE_WORDS) return count;
    Word& w = words[count];
    const size_t length = strnlen(text, WORD_BYTES - 1);
    std::memcpy(w.text, text, length);
    w.text[length] = '\0';
    w.number = number;
    return ++count;
}

int32_t YUB_MSABI addCondition(Args a, int32_t*, const char*) {
    return addWord(conditionWords, conditionCount, a[0].text, 0);
}

int32_t YUB_MSABI resetConditions(Args, int32_t*, const char*) {
    conditionCount = 0;
    return 0;
}

int32_t YUB_MSABI addAction(Args a, int32_t*, const char*) {
    return addWord(actionWords, actionCount, a[1].text, a[0].intValue);
}

int32_t YUB_MSABI resetActions(Args, int32_t*, const char*) {
    actionCount = 0;
    return 0;
}

int32_t YUB_MSABI testString(Args a, int32_t*, const char*) {
    const char* line = currentRuleLine();
    return line != nullptr && txtContains(line, a[0].text) ? 1 : 0;
}

// Cuts the current line at its first ':' (later tests of the line find none) and tests the part
// before it (conditions) or after it.
template <bool Conditions>
int32_t YUB_MSABI testPart(Args a, int32_t*, const char*) {
    char* line = currentRuleLine();
    char* colon = line != nullptr ? std::strchr(line, ':') : nullptr;
    if (colon == nullptr) return 0;
    *colon = '\0';
    char part[PART_BYTES];
    std::snprintf(part, sizeof part, "%s", Conditions ? line : colon + 1);
    return txtContains(part, a[0].text) ? 1 : 0;
}

int32_t YUB_MSABI testStringScript(Args a, int32_t*, const char*) {
    const MeshObject* mesh = addedAt(currentScene, a[0].intValue);
    const char* text = mesh != nullptr ? mesh->text : nullptr;
    if (text == nullptr || text[0] == '\0' || text[1] == '\0') return 0;
    return txtContains(text, a[1].text) ? 1 : 0;
}

// Writes the text into the script's variable, cut at its storage (the cut is reported).
void writePart(ScriptVariable& target, const char* text) {
    if (target.textBorrow == TEXT_READ_ONLY) return;
    const size_t length = std::strlen(text);
    const int32_t written = runtimeTextWriteAt(target.text, runtimeTextCapacity(&target), 0, text, int64_t(length));
    if (written >= 0 && size_t(written) < length) reportIndexOutOfBounds();
}

int32_t YUB_MSABI getStringsActionCondition(Args a, int32_t*, const char*) {
    const char* line = currentRuleLine();
    if (line == nullptr) return 0;
    char copy[LINE_BYTES];
    std::snprintf(copy, sizeof copy, "%s", line);
    char* colon = std::strchr(copy, ':');
    if (colon == nullptr) {
        writePart(a[0], copy);
        writePart(a[1], "NONE");
        return 0;
    }
    *colon = '\0';
    writePart(a[0], copy);
    writePart(a[1], colon + 1);
    return 0;
}

const BuiltinIntRow ruleWordsIntRows[] = {
    {"int addCondition(char *cond)", addCondition},
    {"int resetConditions()", resetConditions},
    {"int addAction(int n,char *action)", addAction},
    {"int resetActions()", resetActions},
    {"int testString(char *s)", testString},
    {"int testStringCondition(char *s)", testPart<true>},
    {"int testStringAction(char *s)", testPart<false>},
    {"int testStringScript(int add,char *s)", testStringScript},
    {"int getStringsActionCondition(char *cond,char *act)", getStringsActionCondition},
};

int32_t viewConditionCount() { return conditionCount; }
const char* viewConditionAt(int32_t i) { return i >= 0 && i < conditionCount ? conditionWords[i].text : nullptr; }
int32_t viewActionCount() { return actionCount; }
RuleAction viewActionAt(int32_t i) {
    if (i < 0 || i >= actionCount) return {nullptr, 0};
    return {actionWords[i].text, actionWords[i].number};
}

}  // namespace

BuiltinRowList ruleWordBuiltinRows() { return {ruleWordsIntRows, int32_t(std::size(ruleWordsIntRows)), nullptr, 0}; }

void ruleWordsShareTables() {
    ruleTablesInstall({viewConditionCount, viewConditionAt, viewActionCount, viewActionAt});
}
