#pragma once

// Error texts of an effect that failed to translate or compile, with the failing place given as a
// line of the effect script. Script lines are counted from 0; effect-text lines (the compiler's, once
// carried over to the effect text) from 1. Everything here keeps its line counters and buffers local,
// so failures on several compile workers can be worded at once.

#include <cstdint>
#include <string>

struct ShaderTranslator;

// The message of a failed translation (the first error flag that applies, in a fixed order), with the
// script line of the failing statement; that line is also stored in translator.errorLine.
std::string devEffectErrorText(ShaderTranslator& translator, const char* scriptText);

// The number between the first "(" and the first "," of a compiler message; -1 when either is missing
// or the "(" is not before the ",".
int32_t devErrorLine(const char* message);

// The script line of effect-text line effectLine: a user function's definition line, the pass header
// for the vertex main function, or the pass's "[SHADER]" line for the pixel main function; -1 when
// none. Completes the translator's function marks with the entry lines as it goes.
int32_t devErrorScriptLine(const char* scriptText, ShaderTranslator& translator, int32_t effectLine,
                           const char* effectText);

// Searches of the script, line by line, blanks removed, upper-cased and cut at the first "#"; a
// statement "X=X+Y" is also found as "X+=Y" (and "-" alike).
// The first line of pass `pass` (counted by lines holding "PASS", each line cut at its first "=")
// that holds text.
int32_t devFindPassScriptLine(const char* scriptText, const char* text, int32_t pass);
// The first line that holds text; else, for a statement split over two lines, the earlier line.
int32_t devFindStatementLine(const char* scriptText, const char* text);
// The first line numbered fromLine or more that holds text.
int32_t devFindLineAfter(const char* scriptText, const char* text, int32_t fromLine);

// The text with CR LF line ends; numbered: each line begins with its number counted from 1, as
// "000%d" / "00%d" / "0%d" / "%d" cut to four characters, and a tab.
std::string devNumberedText(const char* text, bool numbered);
