#pragma once

// The bytecode tier's entries into function code generation: they decide, line by line, whether
// a line's trees can run as bytecode (the same tests as for machine code) and then build it.

struct CodeTierHooks;

// Fills `hooks` with the bytecode tier's emitters.
void installBytecodeTierHooks(CodeTierHooks* hooks);
