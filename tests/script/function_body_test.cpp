#include <gtest/gtest.h>

#include "compile_fixture.h"

using Lines = std::vector<std::string>;

TEST(FunctionBody, SimpleStatements)
{
    CompiledProgram p("void OPEN() {}\nvoid CLOSE() {}\nvoid LOOP()\n{\n  x = 1;\n  y += 2;\n  z++;\n  print(x, y);\n  return;\n}\n");
    EXPECT_EQ(p.errors, Lines{});
    EXPECT_EQ(describeLines(p.function("LOOP")),
              (Lines{"OPERATION x|=|1", "OPERATION y|+=|2", "OPERATION z|++|", "ACTION -|  print(x, y);|-", "RETOUR -|-|"}));
}
