#pragma once

// The player's main script program: its text, the compiled object, and the compile and drop
// requests of project load, start-up and the run function's end.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ScriptProgram;
class ScriptSourceLines;

// What the last compile request left.
enum MainProgramStatus : int32_t {
    MAIN_PROGRAM_NONE = 0,      // nothing compiled, or dropped
    MAIN_PROGRAM_COMPILED = 1,  // compiled without errors: it may run
    MAIN_PROGRAM_FAILED = 2,    // had compile errors: no program is left and nothing may run
};

// Null when there is none.
extern ScriptProgram* mainProgram;
// 1 while mainProgram holds a program that compiled; run start, the frame step and restart run its
// functions only then.
extern int32_t mainProgramCompiled;
// The source text as project load takes it from the pack; any length.
extern std::string mainProgramText;
extern MainProgramStatus mainProgramStatus;
// The compile errors of the last compile request, oldest first (empty after a good compile), as
// the compiler lists them ("In line N, ...", N counted from 0).
extern std::vector<std::string> mainProgramErrors;
// The name the messages about the main program's own lines give its file: the player sets the
// project's program file as data/player.conf names it.
extern std::string mainProgramName;

// Where each line of the program the last compile read came from (null before one), for the
// run-time messages; set by each compile of the main program, or by a tool that runs its own.
std::shared_ptr<const ScriptSourceLines> mainProgramSourceLines();
void setMainProgramSourceLines(std::shared_ptr<const ScriptSourceLines> lines);
// The lines of `text` as the compiler reads it with the installed include reader, the text named
// `name` and each included file by the name its #include gives.
std::shared_ptr<const ScriptSourceLines> scriptSourceLinesOf(const std::string& name, const std::string& text);

// Where each line of another program came from (a secondary scene's), for its run-time messages as
// the main program's; null forgets the program's lines (before it is freed).
void setProgramSourceLines(const ScriptProgram* program, std::shared_ptr<const ScriptSourceLines> lines);

// The player's run-time error writer: a fault at `line` (as the executor counts it) of a function of
// the main program's own, or of a program given its lines, is written to the log and standard error
// as "FILE:LINE: detail", with lines from 1 in the file that holds them; one in code compiled at run
// time, which stands in no file, as "In line LINE, detail".
void scriptHostRuntimeError(int32_t line, const char* detail);

// Compiles a program text as the main program is compiled (one block, against the built-in table,
// errors listed) into a new program, which the caller frees with freeCompiledProgram; the compile
// errors, oldest first, in *errors (empty after a good compile). Null when the text is too long.
ScriptProgram* compileProgramText(const std::string& text, std::vector<std::string>* errors);
// Releases a program from compileProgramText that nothing runs any more; null does nothing.
void freeCompiledProgram(ScriptProgram* program);

inline constexpr const char* MAIN_PROGRAM_FAILED_MESSAGE = "The program did not compile.";
inline constexpr const char* MAIN_PROGRAM_TOO_LONG_MESSAGE = "The program text is too long.";

// Engine steps of compiling and resetting that belong to later subsystems; each may stay null.
struct ScriptHostHooks {
    // Forget the functions the engine calls back by pointer (glow, pre-render, post-render, VR
    // single-eye draw, the executeYUB function): they point into the old program.
    void (*forgetScriptCallbacks)();
    // Free the texts scripts attached to world and added objects.
    void (*releaseObjectTexts)();
    // Every screen text shown again after a compile.
    void (*resetScreenTextStates)();
    // resetScriptHost: the program text start-up keeps (null or null result: empty).
    const char* (*startupProgramText)();
    // resetScriptHost: the main scene's camera and objects back at (or taken as) their base placement.
    void (*restoreScenePlacement)();
    // resetScriptHost: a fresh time measurement for the next frame step.
    void (*resetFrameTimer)();
};
extern ScriptHostHooks scriptHostHooks;

// Mode 0 drops the main program; any other mode compiles mainProgramText into a new one. With an
// empty text only the callbacks are forgotten and an existing program stays. A compile wraps the
// text in braces, compiles it against the built-in table and the main host value table, and
// writes every error (as "FILE:LINE: ...", see ScriptSourceLines) and MAIN_PROGRAM_FAILED_MESSAGE
// to the log and standard error; a program that
// had errors is dropped at once (status MAIN_PROGRAM_FAILED). Any compile forgets the alpha-beta
// bindings. False only for a failed compile.
bool compileMainProgram(int32_t mode);

// Clears, destroys and frees the main program; nothing when there is none.
void dropMainProgram();

// Project load's reset before a new program: the main program dropped, the start-up program text
// taken as the main text, the scene placement restored and the frame timer reset through the hooks.
void resetScriptHost();
