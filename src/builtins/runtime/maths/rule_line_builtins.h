#pragma once

// The registered conditions and actions the rule-line tests read. The library that keeps the tables
// installs a read-only view; until then there are none.

#include <cstdint>

struct RuleAction {
    const char* text;
    int32_t number;
};

struct RuleTablesView {
    int32_t (*conditionCount)() = nullptr;
    const char* (*conditionAt)(int32_t index) = nullptr;
    int32_t (*actionCount)() = nullptr;
    RuleAction (*actionAt)(int32_t index) = nullptr;
};

void ruleTablesInstall(const RuleTablesView& view);
