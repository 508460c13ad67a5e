#pragma once

// A formula builder per test and helpers to compile and evaluate formulas with it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelling/modelling_install.h"
#include "modelling/surface_builder.h"

struct FormulaTest : ::testing::Test {
    SurfaceBuilder* builder = surfaceCreate();
    std::vector<std::string> errors;

    static void SetUpTestSuite() { modellingInstall(); }
    ~FormulaTest() override { surfaceDelete(builder); }

    bool compile(const std::string& formula, const std::string& declarations = "") {
        errors.clear();
        return surfaceCompileFormula(builder, formula.c_str(), declarations.c_str(), &errors) == 1;
    }
    // Compiles and evaluates at a point; NaN when the formula does not compile.
    float value(const std::string& formula, Vec3 p = {0, 0, 0}, const std::string& declarations = "") {
        if (!compile(formula, declarations)) {
            ADD_FAILURE() << formula << ": " << (errors.empty() ? "" : errors[0]);
            return __builtin_nanf("");
        }
        return surfaceEvaluate(builder, p);
    }
};
