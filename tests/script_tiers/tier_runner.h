#pragma once

// Compiles a script program in one run tier (through the compile tier test seam) and runs OPEN,
// LOOP and CLOSE, collecting what the print built-ins wrote. The tier table names every tier the
// differential tests compare against the tree tier.

#include <cstdint>
#include <string>
#include <vector>

#include "script/machine/jit_plan.h"

struct TierEntry {
    const char* name;
    int32_t tier;  // ScriptTier
};

// tree, bytecode, machine. The bytecode tier runs as trees while its emitters are not linked.
const std::vector<TierEntry>& scriptTiers();

// Whether a tier's emitters are linked (false: it runs as trees).
bool tierLinked(const TierEntry& entry);

struct TierRun {
    std::string output;                // printInt, printFloat and printText lines
    std::vector<std::string> errors;   // compile errors
    std::string runtimeError;          // the run-time error record after the run, or empty
    std::string errorReports;          // each report of a run-time error, with its line and function
    int32_t codeLines = 0;             // lines that run generated code or bytecode
    int32_t plannedFunctions = 0;      // functions that run through a call plan
    int32_t machineCodePlans = 0;      // plans that run as machine code
    int32_t machineCodeLoops = 0;      // loops that run as one routine of machine code
};

// What the checkMaps built-in saw in /proc/self/maps each time a script called it.
struct MapsReport {
    int32_t checks = 0;
    int32_t writableExecutable = 0;  // mappings writable and executable at once
    bool callerSealed = false;       // the caller lay in an anonymous read-execute mapping
};
// The report since the last take; starts a new one.
MapsReport takeMapsReport();

TierRun runProgramInTier(const std::string& source, const TierEntry& tier, int32_t frames = 1);
