/*
 * Calls built-in handlers directly, finding each table row by its declaration text, and records
 * the render states they set off. A global test environment runs the player's static setup once
 * before the first test. The watch shares one string across the whole program: watchStates clears
 * it and installs or removes the observer, record appends to it while handlers run, and takeStates
 * hands it over and leaves it empty. Turning the watch off clears it too, so take first.
 */
#include "scene_test_support.h"

#include "apps/player_setup.h"
#include "render/drawing/render_states.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Registration : ::testing::Environment {
    void SetUp() override {
        ASSERT_TRUE(playerStaticSetup());
    }
};
const auto* registration = ::testing::AddGlobalTestEnvironment(new Registration);

std::string seen;

void record(int32_t kind, int32_t value) {
    if (!seen.empty()) seen += ' ';
    seen += kind == RENDER_FLUSHED ? std::string("F") : std::to_string(kind) + "," + std::to_string(value);
}

}  // namespace

int32_t callInt(const char* declaration, const BuiltinArgs& args) {
    const BuiltinRow* row = builtinRowOf(declaration);
    EXPECT_TRUE(row && row->intHandler) << declaration;
    // EXPECT_TRUE does not leave the function, so a missing handler has to return here before it
    // is called.
    if (!row || !row->intHandler) return -12345;
    BuiltinArgs copy = args;
    return row->intHandler(copy.v, nullptr, nullptr);
}

float callFloat(const char* declaration, const BuiltinArgs& args) {
    const BuiltinRow* row = builtinRowOf(declaration);
    EXPECT_TRUE(row && row->floatHandler) << declaration;
    if (!row || !row->floatHandler) return -12345.0f;
    BuiltinArgs copy = args;
    return row->floatHandler(copy.v, nullptr, nullptr);
}

void expectRowsRegistered(const char* declaration) {
    int32_t rows = 0;
    for (int32_t r = 0; r < BUILTIN_FUNCTION_ROWS; ++r) {
        const BuiltinRow* row = builtinFunctionRow(r);
        if (!row->text || std::strcmp(row->text, declaration) != 0) continue;
        ++rows;
        EXPECT_FALSE(builtinRowPending(r)) << declaration;
    }
    EXPECT_GE(rows, 1) << declaration;
}

void watchStates(bool on) {
    seen.clear();
    renderStateObserver = on ? record : nullptr;
}

std::string takeStates() {
    std::string out;
    out.swap(seen);
    return out;
}
