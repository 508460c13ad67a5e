// formsrun union|sub A.txt B.txt
// formsrun thirds|clean A.txt
// Reads each form as one "x y" point a line (blank lines skipped; closed contours, offset (0, 0)),
// runs the operation and prints the resulting points, one "x y" a line (%g). A file that does not
// read (missing, a line that is not two numbers, more than 4096 points) is reported on standard error
// and ends with status 1.

#include "modelling/forms/form_boolean.h"
#include "modelling/forms/form_records.h"
#include "modelling/forms/form_shapes.h"
#include "tool_args.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr const char* USAGE =
    "usage: formsrun union|sub A.txt B.txt\n"
    "       formsrun thirds|clean A.txt\n"
    "Reads forms of one \"x y\" point a line and prints the result's points the same way.\n";

// A zeroed form on the heap (the record holds two 4096-entry arrays).
std::unique_ptr<Form> emptyForm() {
    auto form = std::make_unique<Form>();
    std::memset(form.get(), 0, sizeof(Form));
    return form;
}

// Fills form from the file; an error text when it does not read.
std::string readForm(const char* path, Form& form) {
    FILE* f = std::fopen(path, "r");
    if (f == nullptr) return "cannot be opened";
    char line[256];
    int32_t count = 0, number = 0;
    std::string error;
    while (error.empty() && std::fgets(line, sizeof line, f) != nullptr) {
        ++number;
        char* at = line;
        while (*at == ' ' || *at == '\t') ++at;
        if (*at == '\n' || *at == '\r' || *at == '\0') continue;
        char* end = nullptr;
        const float x = std::strtof(at, &end);
        char* end2 = nullptr;
        const float y = end != at ? std::strtof(end, &end2) : 0.0f;
        if (end == at || end2 == end) {
            error = "line " + std::to_string(number) + ": not two numbers";
            break;
        }
        while (*end2 == ' ' || *end2 == '\t' || *end2 == '\r' || *end2 == '\n') ++end2;
        if (*end2 != '\0') {
            error = "line " + std::to_string(number) + ": not two numbers";
        } else if (count == FORM_MAX_POINTS) {
            error = "more than " + std::to_string(FORM_MAX_POINTS) + " points";
        } else {
            form.points[count] = {x, y};
            form.pointLens[count] = 1.0f;
            ++count;
        }
    }
    std::fclose(f);
    form.pointCount = count;
    return error;
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("formsrun", USAGE, {});
    if (!args.read(argc, argv, 2, 3)) return args.status();
    const std::string operation = args.file(0);
    const bool binary = operation == "union" || operation == "sub";
    if (!binary && operation != "thirds" && operation != "clean") return args.usageError("unknown operation: " + operation);
    if (args.files().size() != (binary ? 3u : 2u)) return args.usageError(operation + ": wrong number of files");

    auto a = emptyForm(), b = emptyForm();
    for (size_t i = 1; i < args.files().size(); ++i) {
        const std::string error = readForm(args.file(i), i == 1 ? *a : *b);
        if (!error.empty()) return args.refuse(std::string(args.file(i)) + ": " + error);
    }
    const Form* result = &formScratch;
    auto out = emptyForm();
    if (binary) {
        formBooleanMode = operation == "union" ? 1 : 0;
        formsBoolean(*a, *b);
    } else if (operation == "thirds") {
        formSubdivideThirds(*out, *a);
        result = out.get();
    } else {
        formCleanUp(*a);
        result = a.get();
    }
    for (int32_t i = 0; i < formUsedPoints(*result); ++i)
        std::printf("%g %g\n", double(result->points[i].x), double(result->points[i].y));
    return TOOL_OK;
}
