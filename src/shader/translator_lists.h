#pragma once

// The translator's lists and their bookkeeping: generated lines and the two emitters, jump labels,
// macro records, parameter aliases, temporary-register release and render-state tables, and freeing
// what a translator owns.

#include "shader/translator.h"

// Generated lines. Append and prepend copy at most 255 characters (callers check lengths first).
LineListNode* shtAppendLine(LineList& list, const char* line);
LineListNode* shtPrependLine(LineList& list, const char* line);
void shtClearLineList(LineList& list);

// Starts a walk: the list's walking node becomes its first node, which is returned (null when empty).
template <class T>
ListNode<T>* shtListFirst(LinkedList<T>& list) {
    list.walk = list.first;
    return list.walk;
}

// Appends text as one statement line: "text;" while terminateLines is 1, the text unchanged
// otherwise. A line that would exceed 255 characters is not appended: the syntax error is raised
// with the text.
void shtEmitLine(ShaderTranslator& translator, LineList& list, const char* text);
// Appends text unchanged, never with ';'; over-long text as shtEmitLine.
void shtEmitRawLine(ShaderTranslator& translator, LineList& list, const char* text);
// True when a line of list assigns to temporary register n ("r3.xy = a" and "r3 = a" assign r3,
// "r30 = a" does not). Walks with the list's walking node.
bool shtIsRegisterAssigned(ShaderTranslator& translator, int32_t n, LineList& list);

// Jump labels: the node named name (at most 511 characters), appended with empty values when absent.
ListNode<JumpLabel>* shtFindOrAddName(LabelList& list, const char* name);
void shtClearLabelList(LabelList& list);

// Macro records.
ListNode<MacroRecord>* shtAppendMacroRecord(MacroList& list, const MacroRecord& record);
// Advances the walk started by shtListFirst; null past the end.
ListNode<MacroRecord>* shtMacroListNext(MacroList& list);
// Stores each definition of the expanded "[MACROS]" text ('name(parameters){body}' ...) in macros. A
// name or parameter text over 1,023 characters or a body over 9,383 raises the syntax error.
void shtStoreMacros(ShaderTranslator& translator, const char* text);

// Parameter aliases: appends a copy of record under key (at most 511 characters).
void shtAddParameterAlias(AliasList& list, const char* key, const ParameterAlias& record);
void shtClearAliasList(AliasList& list);
// Before a pass: the pass alias list emptied, no temporary held or taken, the saved base 0.
void shtClearParameterAliases(ShaderTranslator& translator);

// Statement temporaries: marks 1 from first (all for shtReleaseStatementTemps) become 0; pinned marks
// stay. shtReleaseStatementTemps returns statementRegisterBase to its saved value; shtReleaseTempsFrom
// sets it to first, and with first 32 or more changes nothing else.
void shtReleaseStatementTemps(ShaderTranslator& translator);
void shtReleaseTempsFrom(ShaderTranslator& translator, int32_t first);

// Every state unset, no texture bound.
void shtResetSlotTable(RenderStateTable& table);

// Empties the output line lists; names, tables and records stay.
void shtFreeOutputLines(ShaderTranslator& translator);
// Releases everything the translator owns; the caller then deletes it.
void shtFreeTranslator(ShaderTranslator& translator);
