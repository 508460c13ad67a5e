#pragma once

// Statement sections of an effect script turned into the translator's line form: cut out of the script,
// stripped of blanks, compound assignments expanded, `else` forms and brace-less `if` bodies put in
// braces, and conditional blocks lowered into "#if(...)", "#else" and "#endif" lines, one statement per
// line. Every routine returning char* returns a new text the caller releases with free.

#include "shader/translator.h"

#include <cstdint>

// The ';'-terminated statements from cursor (just after a section header) up to the first one that,
// blanks removed, begins with '[' (the cursor is left at its start), in line form. Null with the syntax
// error raised for a statement over 256 characters, a statement without ';' at the end of the section
// or one running into a header; null when the lowering fails.
char* shtCollectSectionStatements(ShaderTranslator& translator, const char* text, int32_t& cursor);

// The user functions of a "[FUNCTIONS]" or "[PSFUNCTIONS]" section up to the next line beginning with
// '[', blanks removed, in line form; the head of each function goes to errorText when its brace opens.
// Null without an error flag when a closing brace at depth 0 has no ';' on its piece (the caller raises
// the braces error); null with the syntax error for an over-long piece, a function never closed or text
// left without ';' at the end.
char* shtCollectFunctionBodies(ShaderTranslator& translator, const char* text, int32_t& cursor);

// 'x+=y*z;' → 'x=x+y*z;', 'x*=y+z;' → 'x=x*(y+z);' ('/=' and '-=' likewise); other statements stay.
char* shtExpandCompoundAssign(ShaderTranslator& translator, const char* text);

// Every `if` and `else` body in braces: 'if(k)x=1;elsey=2;' → 'if(k){x=1;}else{y=2;}'.
char* shtRewriteElse(const char* text);

// After shtRewriteElse: "if(c){" becomes the line "#if(c)", "}else{" "#else", the '}' closing a
// condition "#endif", every ';' a line feed. A condition without '<', '=' or '>', with a ';' or with
// open parentheses, an else-if chain or a condition left open raises the condition error with the text
// in errorText and gives null; null as well when the syntax error is set.
char* shtLowerConditionals(ShaderTranslator& translator, const char* text);

// One statement of an `if` (part 1) or `else` (part 0) body recorded in the label list: a break,
// continue or discard node, or the value assigned to a name. Always true.
bool shtRewriteJumpLabels(const char* statement, LabelList& labels, int32_t part);
