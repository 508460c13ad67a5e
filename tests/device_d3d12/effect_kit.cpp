/*
 * Builds effect script text section by section, repeating one pass as often as asked.
 */
#include "effect_kit.h"

std::string kitScript(const std::string& defines, const std::string& shader, const std::string& states,
                      int passes) {
    std::string text = "[VERTEXFORMAT]\n\tXYZ DIFFUSE TEX0\n[DEFINES]\n\tMATRIX PROJ;\n";
    // Starts at 1 because pass 0 multiplies by nothing: with passes = 2 only PASS1 is declared,
    // and only the second pass's shader uses it.
    for (int p = 1; p < passes; ++p) text += "\tPSVECTOR PASS" + std::to_string(p) + ";\n";
    text += defines + "[TECHNIQUE]\n";
    for (int p = 0; p < passes; ++p) {
        text += "\t[PASS" + std::to_string(p) + "]\n\t\t[POSITION]\n\t\t\toPos = iPos *4 PROJ;\n";
        text += "\t\t[DIFFUSE]\n\t\t\toDiffuse = iDiffuse;\n\t\t[MAPPING0]\n\t\t\toTexture0.xy = iTexture0.xy;\n";
        text += "\t\t[SHADER]\n\t\t\t" + shader + "\n";
        if (p > 0) text += "\t\t\tOut = Out * PASS" + std::to_string(p) + ";\n";
        if (!states.empty()) text += "\t\t[RENDER_STATE]\n" + states;
    }
    return text + "[END]\n";
}
