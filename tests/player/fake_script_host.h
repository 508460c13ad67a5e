#pragma once

// A script host that compiles nothing: a program text is a list of directives, one per line, and
// the host records every call the player makes.
//   loop-stop N       LOOP() sets the stop code on its Nth run
//   loop-reload N P   LOOP() asks for a reload of program file P on its Nth run
//   loop-restart N    LOOP() holds down left Shift and Tab on its Nth run since the start
//   loop-escape N     LOOP() holds down Escape on its Nth run
//   loop-press K      LOOP() holds down key K on every run
//   loop-code N C     LOOP() sets the error code C on its Nth run
//   no-open, no-close the program lacks that function
//   error TEXT        the program does not compile; TEXT is its error
//   stuck-threads     its threads never stop

#include "player/run/run_control.h"
#include "player/run/script_host_ops.h"
#include "player/window/input_state.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

struct FakeProgram {
    std::string name;  // the first word of the text
    int stopAt = -1, reloadAt = -1, restartAt = -1, escapeAt = -1, pressKey = -1, codeAt = -1, code = 0;
    std::string reloadPath;
    bool open = true, close = true, stuckThreads = false;
    int loopsSinceOpen = 0;
};

struct FakeHost {
    bool programAlive = false;
    FakeProgram program;
    std::vector<std::string> events;  // "compile NAME", "OPEN NAME", "LOOP", "CLOSE NAME", "drop", "globals", ...
    int loops = 0;
    int drops = 0;
    // Runs inside every entry, after its bookkeeping: what the script would draw (n: LOOP's number
    // since OPEN, 0 for OPEN and CLOSE).
    void (*draw)(ScriptEntry entry, int n) = nullptr;
};

inline FakeHost fakeHost;

inline bool fakeCompile(const char* text, std::vector<std::string>* errors) {
    FakeProgram p;
    std::istringstream in(text);
    in >> p.name;
    std::string word;
    while (in >> word) {
        if (word == "loop-stop") in >> p.stopAt;
        else if (word == "loop-reload") in >> p.reloadAt >> p.reloadPath;
        else if (word == "loop-restart") in >> p.restartAt;
        else if (word == "loop-escape") in >> p.escapeAt;
        else if (word == "loop-press") in >> p.pressKey;
        else if (word == "loop-code") in >> p.codeAt >> p.code;
        else if (word == "no-open") p.open = false;
        else if (word == "no-close") p.close = false;
        else if (word == "stuck-threads") p.stuckThreads = true;
        else if (word == "error") {
            std::string rest;
            std::getline(in, rest);
            errors->push_back("In line 1, \"error\" -> [" + rest.substr(1) + "]");
            fakeHost.events.push_back("compile-failed " + p.name);
            return false;
        }
    }
    fakeHost.program = p;
    fakeHost.programAlive = true;
    fakeHost.events.push_back("compile " + p.name);
    return true;
}

inline void fakeDrop() {
    if (!fakeHost.programAlive) return;
    fakeHost.programAlive = false;
    ++fakeHost.drops;
    fakeHost.events.push_back("drop " + fakeHost.program.name);
}

inline bool fakeHasEntry(ScriptEntry entry) {
    if (!fakeHost.programAlive) return false;
    return entry == SCRIPT_ENTRY_LOOP || (entry == SCRIPT_ENTRY_OPEN ? fakeHost.program.open : fakeHost.program.close);
}

inline void fakeRunEntry(ScriptEntry entry) {
    FakeProgram& p = fakeHost.program;
    if (entry == SCRIPT_ENTRY_OPEN) {
        fakeHost.events.push_back("OPEN " + p.name);
        p.loopsSinceOpen = 0;
    } else if (entry == SCRIPT_ENTRY_CLOSE) {
        fakeHost.events.push_back("CLOSE " + p.name);
    } else {
        ++fakeHost.loops;
        const int n = ++p.loopsSinceOpen;
        fakeHost.events.push_back("LOOP");
        if (n == p.stopAt) runControl.errorCode = RUN_ERROR_STOP;
        if (n == p.reloadAt) {
            std::snprintf(runControl.reloadPath, sizeof(runControl.reloadPath), "%s", p.reloadPath.c_str());
            runControl.errorCode = RUN_ERROR_RELOAD;
        }
        if (fakeHost.loops == p.restartAt) inputState.keys[160] = inputState.keys[9] = 1;
        if (fakeHost.loops >= 10000) runControl.errorCode = RUN_ERROR_STOP;  // a broken test must not hang
        if (n == p.escapeAt) inputState.keys[27] = 1;
        if (p.pressKey >= 0) inputState.keys[p.pressKey] = 1;
        if (n == p.codeAt) runControl.errorCode = p.code;
    }
    if (fakeHost.draw) fakeHost.draw(entry, entry == SCRIPT_ENTRY_LOOP ? p.loopsSinceOpen : 0);
}

inline void fakeRunFunction(CompiledFunction*) { fakeHost.events.push_back("switch"); }
inline void fakeResetGlobals() { fakeHost.events.push_back("globals"); }
inline void fakeResetRunState() {}
inline bool fakeWaitParallel(int32_t) { return true; }
inline bool fakeStopThreads(int32_t) { return !(fakeHost.programAlive && fakeHost.program.stuckThreads); }
inline void fakeInitThreads() {}

inline ScriptHostOps fakeScriptHostOps() {
    return ScriptHostOps{fakeCompile,     fakeDrop,        fakeHasEntry,     fakeRunEntry,    fakeRunFunction,
                         fakeResetGlobals, fakeResetRunState, fakeWaitParallel, fakeStopThreads, fakeInitThreads};
}

// The events with the LOOP runs counted: "LOOP x3".
inline std::vector<std::string> foldedEvents() {
    std::vector<std::string> out;
    int run = 0;
    auto flush = [&] {
        if (run) out.push_back("LOOP x" + std::to_string(run));
        run = 0;
    };
    for (const std::string& e : fakeHost.events) {
        if (e == "LOOP") {
            ++run;
            continue;
        }
        flush();
        out.push_back(e);
    }
    flush();
    return out;
}
