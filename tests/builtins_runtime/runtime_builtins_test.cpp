/*
 * Runs the runtime builtins through their table rows and checks both the answers and the global
 * state behind them. A call looks its row up by the full declaration text, fills numbered argument
 * slots and invokes the handler directly, without a compiled script. Rows must be registered
 * before a lookup, which the fixture does once for its suite and the log test does for itself. Run
 * control, input, folders, host operations and the clock are global, so the fixture resets them to
 * keep tests apart.
 */
#include "builtins/runtime/builtins_runtime.h"

#include "host/builtin_table.h"
#include "../host/builtin_call_args.h"
#include "platform/timer/perf_counter.h"
#include "player/data_folders.h"
#include "device/device_log.h"
#include "player/frame/frame_timer.h"
#include "player/window/input_state.h"
#include "player/frame/keyframe_store.h"
#include "player/run/run_control.h"
#include "player/run/script_host_ops.h"
#include "script/current_function.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

const BuiltinRow* rowOf(const char* declaration) { return builtinRowOf(declaration); }

using Args = BuiltinArgs;

// The declaration must belong to a row with an int handler, because that pointer is called
// unchecked. ASSERT cannot be used in a function that returns a value, so a missing row is
// reported by EXPECT and answered with -12345 instead of being called through null.
int32_t callInt(const char* declaration, Args args = Args()) {
    const BuiltinRow* row = rowOf(declaration);
    EXPECT_NE(row, nullptr) << declaration;
    if (!row) return -12345;
    EXPECT_FALSE(builtinRowPending(int32_t(row - builtinFunctionRow(0)))) << declaration;
    return row->intHandler(args.v, nullptr, nullptr);
}

float callFloat(const char* declaration, Args args = Args()) {
    const BuiltinRow* row = rowOf(declaration);
    EXPECT_NE(row, nullptr) << declaration;
    return row ? row->floatHandler(args.v, nullptr, nullptr) : -12345.0f;
}

// The fake clock moves only when a test changes this value, so time steps are exact.
int64_t counter = 0;
int64_t readCounter() { return counter; }
int64_t frequency() { return 6000; }  // 100 counts per sixtieth of a second

// recordRun takes the place of the host's function runner and only notes the calls, so no script
// code is run.
std::vector<CompiledFunction*> switchRuns;
void recordRun(CompiledFunction* f) { switchRuns.push_back(f); }

class RuntimeBuiltins : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(builtinsRuntimeRegister()); }
    void SetUp() override {
        runControlResetAll();
        dataFoldersReset();
        inputState = InputState{};
        switchRuns.clear();
    }
    void TearDown() override {
        runControlResetAll();
        dataFoldersReset();
        inputState = InputState{};
        // The clock source, host operations and current function may still refer to the finished
        // test, so they are taken out here.
        perfCounterSetSource(nullptr, nullptr);
        scriptHostOps = scriptHostOpsUnavailable();
        setCurrentFunction(nullptr);
    }
};

}  // namespace

TEST_F(RuntimeBuiltins, RegistersOnceAndEveryRowAnswers) {
    EXPECT_TRUE(builtinsRuntimeRegister());  // a second call registers nothing again
    for (const char* d : {"int stopYUB()", "int logs(char *str)", "float getDT()", "int keyboardGet(int key)",
                          "int Pad(int key)", "int MouseOff(int n)", "int restartEnable(int toggle)",
                          "int resetSettings()"}) {
        const BuiltinRow* row = rowOf(d);
        ASSERT_NE(row, nullptr) << d;
        EXPECT_FALSE(builtinRowPending(int32_t(row - builtinFunctionRow(0)))) << d;
    }
}

TEST_F(RuntimeBuiltins, StopFamilySetsTheStopCode) {
    for (const char* d : {"int stopYUB()", "int stopAnim()", "int StopAnim()", "int debugYUB(char *msg)"}) {
        // Cleared on each pass, so that a row which sets nothing cannot pass on the code left by
        // the one before it.
        runControl.errorCode = 0;
        EXPECT_EQ(callInt(d), 0);
        EXPECT_EQ(runControl.errorCode, RUN_ERROR_STOP) << d;
    }
}

TEST_F(RuntimeBuiltins, SetParamTouchesOnlyTheEightCells) {
    const PlayerParams before = playerParams;
    // Cells 0 and 9 lie just outside the accepted numbers. The comparison covers the whole
    // structure, so a write to a neighbouring cell would show as well.
    callInt("int setParam(int n,int state)", Args().i(0, 9).i(1, 7));
    callInt("int setParam(int n,int state)", Args().i(0, 0).i(1, 7));
    callInt("int setParam(int n,int state)", Args().i(0, -3).i(1, 7));
    EXPECT_EQ(std::memcmp(&before, &playerParams, sizeof(before)), 0);
    callInt("int setParam(int n,int state)", Args().i(0, 5).i(1, 0));
    EXPECT_EQ(playerParam(PARAM_EXECUTESCRIPT), 0);
    callInt("int restartEnable(int toggle)", Args().i(0, 0));
    EXPECT_EQ(restartEnabled, 0);
    mainKeyframeStore.loopCount = 4;
    EXPECT_EQ(callInt("int getLoop()"), 4);
    mainKeyframeStore.loopCount = 0;
}

TEST_F(RuntimeBuiltins, ExecuteYUBAsksForAReloadFromTheProjectFolder) {
    folderTextSet(dataFolders.projectFolder, "/games/p");
    char name[] = "next.yub";
    EXPECT_EQ(callInt("int executeYUB(char *fname)", Args().text(0, name, sizeof(name))), 0);
    EXPECT_EQ(runControl.errorCode, RUN_ERROR_RELOAD);
    EXPECT_STREQ(runControl.reloadPath, "/games/p/next.yub");

    runControl.errorCode = 0;
    std::string longName(1100, 'a');
    EXPECT_EQ(callInt("int executeYUB(char *fname)", Args().text(0, longName.data(), int32_t(longName.size() + 1))), -1);
    // The 9 characters of "/games/p/" and these 1015 letters make 1024, and the ending zero needs
    // one byte more.
    std::string fitsAloneOnly(1015, 'b');  // fits as a name, not with the folder before it
    EXPECT_EQ(callInt("int executeYUB(char *fname)", Args().text(0, fitsAloneOnly.data(), 1016)), -1);
    EXPECT_EQ(callInt("int executeYUB(char *fname)", Args().text(0, nullptr, 0)), -1);
    // The refused calls ask for no reload, and the path of the earlier accepted call stays whole.
    EXPECT_EQ(runControl.errorCode, 0);
    EXPECT_STREQ(runControl.reloadPath, "/games/p/next.yub");
}

TEST_F(RuntimeBuiltins, SetExecuteYUBNamesAFunctionThatExecuteYUBRuns) {
    auto storage = std::make_unique<ScriptProgram>();
    ScriptProgram* program = createScriptProgram(storage.get());
    CompiledFunction* other = appendScriptFunction(program, "goNext");
    // No script is compiled here, so the function is entered in the program's index and linked
    // back to the program by hand.
    program->functionIndex[0] = other;
    program->functionIndexCount = 1;
    other->program = program;
    setCurrentFunction(other);  // the script runs in that program
    scriptHostOps.runFunction = recordRun;

    char wrong[] = "noSuchFunction";
    callInt("int setExecuteYUB(char *name)", Args().text(0, wrong, sizeof(wrong)));
    EXPECT_EQ(programSwitchFunction.load(), nullptr);
    char right[] = "goNext";
    callInt("int setExecuteYUB(char *name)", Args().text(0, right, sizeof(right)));
    EXPECT_EQ(programSwitchFunction.load(), other);

    folderTextSet(executingProgramName, "first.yub");
    char next[] = "second.yub";
    // With a switch function set, the call runs it instead of asking for a reload, so the error
    // code stays 0. The names move on too: second.yub becomes the running program and first.yub
    // the previous one.
    EXPECT_EQ(callInt("int executeYUB(char *fname)", Args().text(0, next, sizeof(next))), 0);
    EXPECT_EQ(switchRuns, std::vector<CompiledFunction*>{other});
    EXPECT_EQ(runControl.errorCode, 0);
    EXPECT_STREQ(executingProgramName, "second.yub");
    char previous[32];
    callInt("int getNamePreviousYUB(char *s)", Args().text(0, previous, sizeof(previous)));
    EXPECT_STREQ(previous, "first.yub");
    EXPECT_EQ(callInt("int cmpExecuteYUB(char *str)", Args().text(0, next, sizeof(next))), 1);
    EXPECT_EQ(callInt("int cmpExecuteYUB(char *str)", Args().text(0, right, sizeof(right))), 0);

    // Both globals refer to a function of this program, so they are cleared before it is
    // destroyed. The storage goes later, when the unique_ptr leaves its scope.
    setCurrentFunction(nullptr);
    programSwitchFunction = nullptr;
    destroyScriptProgram(program);
}

TEST_F(RuntimeBuiltins, WaitParallelsReturnsOnceTheProgramsSlotsAreIdle) {
    auto storage = std::make_unique<ScriptProgram>();
    ScriptProgram* program = createScriptProgram(storage.get());
    CompiledFunction* caller = appendScriptFunction(program, "caller");
    caller->program = program;
    setCurrentFunction(caller);
    // Slot 2 is marked busy before the thread starts; otherwise the wait could find the slots idle
    // and return at once.
    program->parallelSlots[2].store(1);
    std::atomic<bool> freed{false};
    std::thread run([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Set before the slot is released, so a wait that returns because of the slot sees it as
        // true.
        freed.store(true);
        program->parallelSlots[2].store(0);
    });
    EXPECT_EQ(callInt("int waitParallels()"), 0);
    EXPECT_TRUE(freed.load());
    // The thread uses the program and the locals by reference, so it has to end before they go.
    run.join();
    setCurrentFunction(nullptr);
    destroyScriptProgram(program);
}

TEST_F(RuntimeBuiltins, NamesAreCutToTheirDestination) {
    folderTextSet(dataFolders.programName, "a_long_program_name.yub");
    // Six bytes hold five letters and the zero.
    char small[6] = "#####";
    callInt("int getNameYUB(char *s)", Args().text(0, small, sizeof(small)));
    EXPECT_STREQ(small, "a_lon");
    EXPECT_EQ(callInt("int getNameYUB(char *s)", Args().text(0, nullptr, 0)), 0);
}

TEST_F(RuntimeBuiltins, Clocks) {
    perfCounterSetSource(readCounter, frequency);
    counter = 1000;
    timeDt() = 7.0f;
    EXPECT_EQ(callInt("int resetTimer()"), 0);
    EXPECT_EQ(timeDt(), 1.0f);
    counter += 300;
    EXPECT_FLOAT_EQ(frameTimerTick(), 3.0f);
    // These 500 counts would be 5 steps, but the reset moves the starting point, so the next tick
    // sees only the 100 counts after it.
    counter += 500;
    callInt("int resetTIMEDT()");  // the next step counts from here
    EXPECT_EQ(timeDt(), 1.0f);
    counter += 100;
    EXPECT_FLOAT_EQ(frameTimerTick(), 1.0f);

    elapsedTimer.frequency = 6000;
    // The first call only sets the starting point, so its answer is ignored. 3000 counts at 6000 a
    // second are then 500 milliseconds, and a repeat with no new counts gives 0 because each call
    // measures from the last.
    callFloat("float GetElapsedTime()");
    counter += 3000;
    EXPECT_FLOAT_EQ(callFloat("float GetElapsedTime()"), 500.0f);
    EXPECT_FLOAT_EQ(callFloat("float GetElapsedTime()"), 0.0f);

    callInt("int setDT(float value)", Args().f(0, 3.5f));
    EXPECT_EQ(callFloat("float getDT()"), 3.5f);
    threadWorkerCount = 6;
    EXPECT_EQ(callInt("int nbThreads()"), 6);
    EXPECT_EQ(callInt("int waitMS(int ms)", Args().i(0, -5)), 0);
}

TEST_F(RuntimeBuiltins, KeyAndButtonIndexesAreChecked) {
    inputState.keys[65] = 1;
    inputState.leftButton = 1;
    // The whole state is compared, so a bad index that changes a button or flag is caught as well
    // as one that hits the keys.
    const InputState before = inputState;
    for (int32_t bad : {-1, 1026, 5000, INT32_MIN}) {
        EXPECT_EQ(callInt("int keyState(int num)", Args().i(0, bad)), 0) << bad;
        EXPECT_EQ(callInt("int keyboardGet(int key)", Args().i(0, bad)), 0) << bad;
        callInt("int keyboardSet(int key,int value)", Args().i(0, bad).i(1, 9));
        callInt("int mouseOff(int n)", Args().i(0, bad));
        EXPECT_EQ(callInt("int pad(int key)", Args().i(0, bad)), 0);
        callInt("int unPad(int key)", Args().i(0, bad));
        EXPECT_EQ(callInt("int joystick(int btn)", Args().i(0, bad)), 0);
        EXPECT_EQ(callInt("int gamerPad(int key)", Args().i(0, bad)), 0);
    }
    EXPECT_EQ(std::memcmp(&before, &inputState, sizeof(before)), 0);
    EXPECT_EQ(callInt("int keyState(int num)", Args().i(0, 65)), 1);
    EXPECT_EQ(callInt("int keyboardGet(int key)", Args().i(0, 1024)), 1);  // the left button
    callInt("int keyboardSet(int key,int value)", Args().i(0, 1023).i(1, 5));
    EXPECT_EQ(inputState.keys[1023], 5);
}

TEST_F(RuntimeBuiltins, MouseReaders) {
    inputState.mouseX = 100;
    inputState.mouseY = 50;
    inputState.virtualMouseX = 10.5f;
    inputState.rightButton = 1;
    inputState.scroll = -1;
    // 100 plus the virtual offset of 10.5 is cut to 110.
    EXPECT_EQ(callInt("int xMouse()"), 110);
    EXPECT_EQ(callInt("int yMouse()"), 50);
    EXPECT_EQ(callInt("int mouseButton(int n)", Args().i(0, 1)), 1);
    EXPECT_EQ(callInt("int MouseButton(int n)", Args().i(0, -1)), -1);
    EXPECT_EQ(callInt("int mouseButton(int n)", Args().i(0, 2)), 0);
    EXPECT_EQ(callInt("int mouseWheel()"), -1);
    callInt("int MouseOff(int n)", Args().i(0, 1));
    EXPECT_EQ(inputState.rightButton, 0);
    // The distance is taken from the plain position (100, 50), without the virtual offset: 3
    // across and 4 down give 5. That is inside radius 6 but not radius 5, so the edge itself does
    // not count.
    EXPECT_EQ(callInt("int testMouse(int x,int y,int R)", Args().i(0, 103).i(1, 54).i(2, 6)), 1);
    EXPECT_EQ(callInt("int testMouse(int x,int y,int R)", Args().i(0, 103).i(1, 54).i(2, 5)), 0);
}

TEST_F(RuntimeBuiltins, TypedCharactersAndPads) {
    inputState.charCode = 'a';
    inputState.charPending = 1;
    // isKeyDown and isKeyEdit leave the character pending. The first number() takes it and answers
    // 97 - 48 = 49, so the second finds nothing and answers -1.
    EXPECT_EQ(callInt("int isKeyDown()"), 1);
    EXPECT_EQ(callInt("int isKeyEdit()"), 'a');
    EXPECT_EQ(callInt("int number()"), 49);  // no digit test
    EXPECT_EQ(callInt("int number()"), -1);
    inputState.charCode = '#';
    inputState.charPending = 1;
    // A refused character is used up all the same.
    EXPECT_EQ(callInt("int alphaNum()"), -1);
    EXPECT_EQ(inputState.charPending, 0);
    inputState.charCode = 0xE9;
    // isKeyEdit reads the code even though nothing is pending any more; it answers 0 for 0xE9 but
    // passes 0xA9 through.
    EXPECT_EQ(callInt("int isKeyEdit()"), 0);
    inputState.charCode = 0xA9;
    EXPECT_EQ(callInt("int isKeyEdit()"), 0xA9);
    // Only the low byte counts: 'A' + 256 is treated as 'A'.
    EXPECT_EQ(callInt("int downChar(int c)", Args().i(0, 'A' + 256)), 'a');
    // 0xE9 is not changed to upper case; as a signed byte it comes back as 233 - 256 = -23.
    EXPECT_EQ(callInt("int upChar(int c)", Args().i(0, 0xE9)), -23);

    inputState.keys[40] = 1;  // Down arrow: pad code 3 with the S flag
    inputState.keyS = 1;
    inputState.charPending = 1;
    EXPECT_EQ(callInt("int Pad(int key)", Args().i(0, 3)), 1);
    EXPECT_EQ(callInt("int gamerPad(int key)", Args().i(0, 3)), 1);
    // Releasing code 3 clears both the arrow key and the S flag, and drops the typed character.
    callInt("int unPad(int key)", Args().i(0, 3));
    EXPECT_EQ(inputState.keys[40], 0);
    EXPECT_EQ(inputState.keyS, 0);
    EXPECT_EQ(inputState.charPending, 0);
    inputState.keys[49] = 1;  // "1": pad code 8 keeps the typed flag
    inputState.charPending = 1;
    callInt("int unPad(int key)", Args().i(0, 8));
    EXPECT_EQ(inputState.keys[49], 0);
    EXPECT_EQ(inputState.charPending, 1);
    EXPECT_EQ(callInt("int pad(int key)", Args().i(0, 33)), 0);
    inputState.keys[165] = 1;
    EXPECT_EQ(callInt("int pad(int key)", Args().i(0, 33)), 1);
    inputState.padButtons[12] = 1;
    EXPECT_EQ(callInt("int joystick(int btn)", Args().i(0, 12)), 1);
    inputState.keys[7] = 1;
    // Key 600 lies outside the part that freeKeyboard clears, so it stays down.
    inputState.keys[600] = 1;
    callInt("int freeKeyboard()");
    EXPECT_EQ(inputState.keys[7], 0);
    EXPECT_EQ(inputState.keys[600], 1);
}

TEST(RuntimeLogBuiltins, LinesGoToTheLogFileWhileTheSwitchIsOn) {
    ASSERT_TRUE(builtinsRuntimeRegister());
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("runtime_log_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    { std::ofstream(DEVICE_LOG_PATH) << "old run\n"; }
    // The restart empties the log, which is why "old run" is absent from the text expected below.
    devLogRestart();
    char text[] = "hello";
    callInt("int logs(char *str)", Args().text(0, text, sizeof(text)));
    char unended[3] = {'a', 'b', 'c'};  // no NUL within its size
    // The given size of 2 bounds the read, so only "ab" is logged.
    callInt("int logs(char *str)", Args().text(0, unended, 2));
    callInt("int logi(int n)", Args().i(0, -42));
    // Each number becomes one mark: 1 is o, -1 is x, and both 0 and 2 are dots.
    callInt("int logi8(int n1,int n2,int n3,int n4,int n5,int n6,int n7,int n8)",
            Args().i(0, 1).i(1, -1).i(2, 0).i(3, 0).i(4, 0).i(5, 0).i(6, 2).i(7, 1));
    // With the switch off, the 7 must not reach the file; the switch goes on again at once for
    // later tests.
    deviceLogEnabled = false;
    callInt("int logi(int n)", Args().i(0, 7));
    deviceLogEnabled = true;
    std::ifstream in(DEVICE_LOG_PATH);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(log, "hello\nab\n(-42)\n|ox.....o|\n");
    // The working directory is moved back before the folder is deleted, so the process does not
    // stay in a removed one.
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);
    devLogRestart();
}
