#pragma once

// A created script program on the heap, cleared and destroyed at the end of the test.

#include <memory>

#include "script/script_program.h"

struct ProgramHolder {
    ProgramHolder()
        : storage(static_cast<ScriptProgram*>(::operator new(sizeof(ScriptProgram)))),
          program(createScriptProgram(storage))
    {
    }
    ~ProgramHolder()
    {
        clearScriptProgram(program);
        destroyScriptProgram(program);
        ::operator delete(storage);
    }
    ProgramHolder(const ProgramHolder&) = delete;
    ProgramHolder& operator=(const ProgramHolder&) = delete;

    ScriptProgram* storage;
    ScriptProgram* program;
};
