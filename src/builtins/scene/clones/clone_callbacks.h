#pragma once

// The script functions a clone record keeps (shader, shadow shader, the two pre-shaders, generate
// and method): what the clone callback rows set and what every copy of a record carries.

struct CloneSlot;
struct ScriptProgram;

// Each of the six references into the program cleared (the program is released or compiled again).
void cloneForgetProgramFunctions(CloneSlot& clone, const ScriptProgram* program);

// The clone banks (process-wide): every copy freed; every copied reference into the program cleared.
void cloneBanksFree();
void cloneBanksForgetProgram(const ScriptProgram* program);
