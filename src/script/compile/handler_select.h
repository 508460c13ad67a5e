#pragma once

// Two choices code generation makes once per line and per call: which statement-handler row runs
// an assignment line, and whether a call's arguments are simple enough for the fast call path of
// generated code.

#include <cstdint>

struct CompiledFunction;
struct ExprNode;
struct SourceLine;

// Sets the line's ownerFunction and handlerRow from its operator, target, value, generated code
// and struct flag, for the tier the tier switch selects. A choice that does not apply leaves the
// row as it was.
void selectAssignmentHandler(CompiledFunction* function, SourceLine* line);

// selectAssignmentHandler, then the row's routine into the line's handler (null for no row).
void bindAssignmentHandler(CompiledFunction* function, SourceLine* line);

bool argumentsAllowFastCall(CompiledFunction* function, CompiledFunction* callee, ExprNode* arguments);

// Clears the function's `inlinable` when the tree holds a node the fast path cannot evaluate.
void scanArgumentTree(CompiledFunction* function, int32_t depth, ExprNode* node);
