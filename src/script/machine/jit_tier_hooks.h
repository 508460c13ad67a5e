#pragma once

// The machine-code tier's part of function code generation: assignment, condition and call lines
// get generated code, consecutive plain code lines are joined into one run, and the function's code
// is gathered into its executable block at the end.

// Installs the emitters into machineTierHooks. On a processor without SSE3 (generated code converts
// with fisttp) nothing is installed and a notice says so once on standard error; scripts then run as
// trees. Returns whether the hooks are installed.
bool jitInstallTierHooks();

// The notice given when the processor lacks SSE3.
inline constexpr const char* JIT_NO_SSE3_MESSAGE =
    "generated machine code needs a processor with SSE3: scripts run as expression trees";
// The compile error of a function whose code block could not be made executable.
inline constexpr const char* JIT_NO_EXEC_MEMORY_MESSAGE = "executable memory not available...";
