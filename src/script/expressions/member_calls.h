#pragma once

// Member calls of the built-in struct types (m.Rotation(0,90,0), v.Zero(), p.Blt(...)) and the two
// questions code generation asks about each side of an assignment: does it use a whole struct
// value, and does it use a struct value other than a vector, matrix or pixel.
//
// Coded member call: letter ("M" matrix, "H" pixel, "N" vector Zero/Init, "L" pixel Zero/Init),
// 128 + operation number, ":", object code, "(", coded arguments, ")".

struct CompiledFunction;

inline constexpr const char* NOT_A_STRUCTURE_MESSAGE = "float/int used as structure.";

// The coded member call in the function's lineText (valid until the next member call), or null when
// the text is no member call the object's type allows.
const char* translateMemberCall(CompiledFunction* function, const char* statement);

bool usesWholeStruct(CompiledFunction* function, const char* expression);
bool usesOtherStruct(CompiledFunction* function, const char* expression);
