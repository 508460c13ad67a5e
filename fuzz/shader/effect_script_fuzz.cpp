// Effect-script text as scripts hand it to the translator: prepared for every effect kind, cut with
// every cursor reader, and its first line read as a user-function head.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shader/effect_source.h"
#include "shader/text/text_routines.h"

namespace {

using Reader = const char* (*)(const char*, int32_t&);

const char* nextField(const char* text, int32_t& cursor) { return txtNextField(text, cursor, ','); }
const char* nextArgument(const char* text, int32_t& cursor) { return txtNextArgument(text, cursor, ','); }

// Every piece also goes through the searches and extractors the translator applies to pieces.
void examine(const char* piece) {
    std::string copy = piece;
    txtStripBlanks(copy.data());
    txtToUpper(copy.data());
    txtIsBalanced(piece);
    txtIsParenthesized(piece);
    txtIndexOfCharOutsideParens(piece, ',');
    txtInsideBrackets(piece);
    txtInsideParentheses(piece);
    txtInsideQuotes(piece);
    txtAbbreviateCall(piece);
    float a = 0, b = 0, c = 0;
    txtScanThreeFloats(piece, a, b, c);
}

void readAll(const char* text, Reader reader) {
    int32_t cursor = 0;
    while (const char* piece = reader(text, cursor))
        examine(piece);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const char* text = input.c_str();
    for (int32_t kind : {EFFECT_BUILT_IN, EFFECT_RIGID, EFFECT_MORPHED, EFFECT_SKINNED, EFFECT_COLOURED})
        std::free(shtPrepareEffectSource(text, kind));

    for (Reader reader : {nextField, nextArgument, txtNextLine, txtNextLineQuiet, txtNextStatement,
                          txtNextStatementInLine, txtNextWord})
        readAll(text, reader);
    examine(text);

    int32_t cursor = 0;
    if (const char* line = txtNextLineQuiet(text, cursor)) {
        std::string head = line;
        std::string parameters = txtInsideParentheses(line);
        UserFunction* record = new UserFunction{};
        shtParseReturnType(*record, head.data());
        shtParseParameterTypes(*record, parameters.data());
        delete record;
    }
    return 0;
}
