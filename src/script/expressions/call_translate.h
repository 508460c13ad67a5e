#pragma once

// Call translation: argument lists of calls, string functions and pixel reads; argument checks
// against the callee's parameters when the tree is built; argument nodes of variadic calls built
// at run time; "did you mean" suggestions for unknown names.

#include <cstdint>

struct CompiledFunction;
struct ExprNode;

inline constexpr const char* PARAMETER_COUNT_MESSAGE = "invalid call of function, invalid number of parameters...";
inline constexpr const char* PARAMETER_DOES_NOT_MATCH = "Parameter does not match";
inline constexpr const char* PARAMETER_DO_NOT_MATCH = "Parameter do not match";
inline constexpr const char* PARAMETER_ERROR = "Parameter error";
inline constexpr const char* PARAMETER_INVALID = "Parameter invalid";
inline constexpr const char* NEEDS_STRING_DETAIL = "Needs a string or $name$ pointer.";
inline constexpr const char* NEEDS_STRING_FIELD_DETAIL = "Needs a string field.";
// Reported when more argument lists are open at once than the translate buffers hold.
inline constexpr const char* CALLS_NESTED_TOO_DEEP = "calls nested too deeply...";

// Index of a string-literal argument node.
inline constexpr int32_t STRING_LITERAL_ARGUMENT = -666;

// The coded argument list of `arguments` (the text between a call's parentheses), in the
// function's translate buffer of the current depth, valid until the next list of that depth.
// A callee number >= 0 checks the argument count against the callee's parameter count.
char* translateArgumentList(CompiledFunction* function, int32_t callee, const char* arguments);
char* translateArgumentListUnchecked(CompiledFunction* function, int32_t callee, const char* arguments);
// As the unchecked form; marks the function as using string functions.
char* translateStringArguments(CompiledFunction* function, int32_t callee, const char* arguments);

// Argument nodes of a call of `callee` (linked through next), tested against its parameters with
// reported messages; null for an empty text.
ExprNode* checkBuiltinArguments(CompiledFunction* function, CompiledFunction* caller, CompiledFunction* callee,
                                const char* codedArguments);

// Argument nodes of a variadic call with their 16 argument records in the head's argRecords;
// kinds guessed from the text, nothing reported. Null for an empty text.
ExprNode* buildVariadicArguments(CompiledFunction* function, CompiledFunction* caller, CompiledFunction* callee,
                                 const char* codedArguments);

// The message with a "did you mean" suggestion appended (or the message alone), in the function's
// suggestionText until the next suggestion. A function suggestion names the function, of a name
// at most 2 characters longer or shorter, that the fewest edits turn into the typed name (the later
// one on a tie); none when every name needs edits to more than half the typed characters.
const char* suggestFunctionName(CompiledFunction* function, const char* message, const char* text);
const char* suggestVariableName(CompiledFunction* function, const char* message, const char* text);
const char* suggestStructVariableName(CompiledFunction* function, const char* message, const char* text);
