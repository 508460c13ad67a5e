// Tests of the current rule line ("conditions:actions") against the registered conditions and
// actions.

#include "builtins/runtime/maths/rule_line_builtins.h"

#include "builtins/runtime/runtime_handlers.h"

#include "scene/objects/object_script_cursor.h"
#include "script/script_records.h"
#include "shader/text/text_routines.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr size_t RULE_PART_BYTES = 1024;

RuleTablesView tables;

struct RuleParts {
    char conditions[RULE_PART_BYTES];
    char actions[RULE_PART_BYTES];
};

// Cuts the current line at its first colon (so a second test finds none) and copies both parts.
// False when there is no current line or no colon.
bool splitCurrentLine(RuleParts& parts) {
    // The line lives in this thread's line buffer, which the line reader lets its users change.
    char* line = const_cast<char*>(objectScriptCursor.lineText);
    if (!line) return false;
    char* colon = std::strchr(line, ':');
    if (!colon) return false;
    *colon = '\0';
    std::snprintf(parts.conditions, sizeof parts.conditions, "%s", line);
    std::snprintf(parts.actions, sizeof parts.actions, "%s", colon + 1);
    return true;
}

bool conditionRegistered(const char* field) {
    const int32_t count = tables.conditionCount ? tables.conditionCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        const char* text = tables.conditionAt ? tables.conditionAt(i) : nullptr;
        if (text && std::strcmp(text, field) == 0) return true;
    }
    return false;
}

// The number of the last registered action whose text the action part lacks; `start` when it holds
// them all.
int32_t actionNumber(const char* actions, int32_t start) {
    int32_t result = start;
    const int32_t count = tables.actionCount ? tables.actionCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        const RuleAction a = tables.actionAt ? tables.actionAt(i) : RuleAction{nullptr, 0};
        if (a.text && !std::strstr(actions, a.text)) result = a.number;
    }
    return result;
}

int32_t YUB_MSABI testInit(ScriptVariable*, int32_t*, const char*) {
    RuleParts parts;
    if (!splitCurrentLine(parts) || !std::strstr(parts.conditions, "INIT")) return -1;
    return actionNumber(parts.actions, -1);
}

int32_t YUB_MSABI testCase(ScriptVariable*, int32_t*, const char*) {
    RuleParts parts;
    if (!splitCurrentLine(parts)) return -1;
    int32_t cursor = 0;
    while (const char* piece = txtNextField(parts.conditions, cursor, ' ')) {
        char field[TXT_PIECE_MAX + 1];
        std::snprintf(field, sizeof field, "%s", piece);
        txtStripBlanks(field);
        if (!conditionRegistered(field)) return 0;
    }
    return actionNumber(parts.actions, 1);
}

const RuntimeIntRow ruleLineIntRows[] = {
    {"int testInit()", testInit},
    {"int testCase()", testCase},
};

}  // namespace

void ruleTablesInstall(const RuleTablesView& view) { tables = view; }

RuntimeRowList ruleLineBuiltinRows() { return {ruleLineIntRows, int32_t(std::size(ruleLineIntRows)), nullptr, 0}; }
